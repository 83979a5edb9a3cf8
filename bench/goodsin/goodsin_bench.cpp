// Goods-in confirms at their busiest: 1 000 received lots, each confirmed in
// a scope of its own (the lot row, then its stock booking), as the result
// entry screen and the urgent result screen do (goal: under 5 s for the
// 1 000 on each database). PostgreSQL runs when the test environment names
// a server (scripts/test's variables).
// One core for the benchmark's thread (SQLite inside it; PostgreSQL's server
// works beside it).
#include "../support/warehouse_db.h"
#include "platform/ui/message.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/users/person.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace bench_db;

constexpr int kLots = 1000;

void fill(TestDatabase& db)
{
    db.exec("INSERT INTO t_stock (stockno, name, type, flag1, callout) VALUES ('01', '部品倉庫', '2', '0', '11')");
}

void confirmLots(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    platform::ui::ScriptedResponder boxes;
    users::loginUser() = {"bench", "", "1"};
    for (auto _ : state) {
        state.PauseTiming();
        f->db->exec("DELETE FROM t_input_detail");
        f->db->exec("DELETE FROM t_detail");
        goodsin::Cls_Input in;
        in.OrderNo = "B1";
        in.IIndex = 1;
        in.Item_Code = "P1";
        in.Item_Type = "A";
        in.StockNo = "01";
        in.CellNo = "010101";
        in.RealDate = "2026-02-03 09:00:00";
        state.ResumeTiming();
        for (int n = 1; n <= kLots; ++n) {
            frame::TransactionScope scope(in.connection());
            in.LotNo = "L" + std::to_string(n % 50);
            in.sub_index = static_cast<std::int16_t>(n);
            in.RealNum = 2;
            if (in.AddNew_B(false) != 1 || in.TotalUpd() != 1 || !scope.Commit()) {
                state.SkipWithError("a confirm failed");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kLots);
}

[[maybe_unused]] const bool kConfirmLots = onBothDatabases("ConfirmLots", confirmLots);

}  // namespace

BENCHMARK_MAIN();
