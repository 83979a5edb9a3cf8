// The recipe walk at its size in production: a product of three levels and
// 2 000 lines (20 semi-products, 180 below them, 1 800 parts) expanded
// depth first, one listing per item (goal: under 200 ms). PostgreSQL runs
// when the test environment names a server (scripts/test's variables).
#include "platform/ui/message.h"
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

}  // namespace

BENCHMARK_MAIN();
