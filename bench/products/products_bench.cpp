// The recipe walk at its size in production: a product of three levels and
// 2 000 lines (20 semi-products, 180 below them, 1 800 parts) expanded
// depth first (goal: under 200 ms); and a host import's received goods-in
// lines, 10 000 written one by one, each in its own transaction with its
// order's lock and next line index (goal: under 10 s). PostgreSQL runs
// when the test environment names a server (scripts/test's variables).
// One core for the benchmark's thread (SQLite inside it; PostgreSQL's server
// works beside it).
#include "platform/ui/message.h"
#include "warehouse/exchange/get_data.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/products/products.h"
#include "warehouse_db.h"

#include <benchmark/benchmark.h>

namespace {

using namespace bench_db;

constexpr std::size_t kLines = 2000;

void fillRecipe(TestDatabase& db)
{
    db.exec(numbers(200) +
            "INSERT INTO t_semigoods (code, symbol, name) SELECT CASE WHEN i <= 20 THEN 'S' || i ELSE 'T' || (i - "
            "20) END, '', 'semi' FROM n");
    const std::string columns =
        "INSERT INTO t_relation (parent_cd, parent_tp, sub_cd, sub_tp, relation_flg, order_flg, mode_flg, memo1, num, "
        "max_num, min_num) ";
    db.exec(numbers(20) + columns + "SELECT 'G1', '', 'S' || i, '', '1', i, '0', '', 2, 0, 0 FROM n");
    db.exec(numbers(180) + columns +
            "SELECT 'S' || ((i - 1) / 9 + 1), '', 'T' || i, '', '3', i, '0', '', 3, 0, 0 FROM n");
    db.exec(numbers(1800) + columns +
            "SELECT 'T' || ((i - 1) / 10 + 1), '', 'P' || i, '', '4', i, '0', '', 0.5, 0, 0 FROM n");
}

void walkRecipe(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fillRecipe);
    if (!f) return;
    platform::ui::ScriptedResponder boxes;
    for (auto _ : state) {
        const products::RecipeWalk walk = products::WalkRealRecipe("G1", 0);
        if (!walk.ok || walk.steps.size() != kLines) state.SkipWithError("the walk did not meet every line");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kLines));
}

[[maybe_unused]] const bool kWalk = onBothDatabases("RecipeWalk", walkRecipe);

constexpr int kOrders = 100;
constexpr int kLinesPerOrder = 100;

void noFill(TestDatabase&) {}

void importLines(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, noFill);
    if (!f) return;
    platform::ui::ScriptedResponder boxes;
    for (auto _ : state) {
        state.PauseTiming();
        f->db->exec("DELETE FROM t_input");
        state.ResumeTiming();
        exchange::Cls_GetData line;
        goodsin::Cls_Input order;
        line.OrderDate = "2026/02/03";
        line.Item_Type = "T";
        line.Stock_No = "01";
        line.Number = "12.5";
        line.ProcFlag = "1";
        // Lines of the orders in turn, as a file of mixed orders brings them.
        for (int n = 0; n < kOrders * kLinesPerOrder; ++n) {
            line.OrderNo = order.OrderNo = "R" + std::to_string(n % kOrders);
            line.Item_Code = "P" + std::to_string(n);
            frame::TransactionScope scope(f->connection, frame::Claim::Write);
            line.Index = std::to_string(order.GetMaxIndex());
            if (line.AddNew("0", false) != 1 || !scope.Commit()) {
                state.SkipWithError("a received line was not written");
                return;
            }
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kOrders * kLinesPerOrder);
}

[[maybe_unused]] const bool kImport = onBothDatabases("ReceivedLinesAddNew", importLines);

}  // namespace

BENCHMARK_MAIN();
