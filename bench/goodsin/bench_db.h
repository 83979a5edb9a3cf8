// The goods-in benchmarks reach the warehouse benchmarks' database fixture
// under the name they have always used.
#pragma once

#include "../support/warehouse_db.h"

namespace goodsin_bench {
using namespace bench_db;
}  // namespace goodsin_bench
