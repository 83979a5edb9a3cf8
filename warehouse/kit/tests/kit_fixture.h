// The kit's tests stand on the values' fixture: the program's values
// pointed at a fresh installation root, message boxes answered.
#pragma once

#include "values_fixture.h"

namespace kit::testing {

using values::testing::KitEnv;
using values::testing::Unconnected;

}  // namespace kit::testing
