// The recipe tree at a plant's size. The build of "全部": 1 000 products
// with 20 lines each over 3 levels (2 semi-products and 2 parts below a
// product, 2 semi-products and 2 parts below each of those, 2 parts below
// each semi-product of the second level), 21 000 nodes, read a level at a
// time (goal: under 2 s). The refresh of a changed line: every node of one
// line in a tree of 100 000 nodes, the line shown under 5 000 occurrences
// (goal: under 50 ms). PostgreSQL runs when the test environment names a
// server (scripts/test's variables). One core for the benchmark's thread
// (SQLite inside it; PostgreSQL's server works beside it).
#include "platform/ui/message.h"
#include "warehouse/frame/program.h"
#include "warehouse/products/recipe_tree.h"
#include "warehouse_db.h"

#include <benchmark/benchmark.h>

namespace {

using namespace bench_db;

constexpr int kProducts = 1000;
constexpr int kNodes = kProducts * 21;

void fillPlant(TestDatabase& db)
{
    db.exec(numbers(kProducts) + "INSERT INTO t_goods (code, symbol, name) SELECT 'G' || i, '', 'goods' FROM n");
    db.exec(numbers(2 * kProducts) + "INSERT INTO t_semigoods (code, symbol, name) SELECT 'A' || i, '', 'a' FROM n");
    db.exec(numbers(4 * kProducts) + "INSERT INTO t_semigoods (code, symbol, name) SELECT 'B' || i, '', 'b' FROM n");
    const std::string columns =
        "INSERT INTO t_relation (parent_cd, parent_tp, sub_cd, sub_tp, relation_flg, order_flg, mode_flg, memo1, num, "
        "max_num, min_num) ";
    const auto lines = [&](int n, const char* parent, const char* child, const char* kind) {
        db.exec(numbers(n) + columns + "SELECT '" + parent + "' || ((i - 1) / 2 + 1), '', '" + child + "' || i, '', '" +
                kind + "', i, '0', '', 1.5, 0, 0 FROM n");
    };
    lines(2 * kProducts, "G", "A", "1");
    lines(2 * kProducts, "G", "P", "2");
    lines(4 * kProducts, "A", "B", "3");
    lines(4 * kProducts, "A", "Q", "4");
    lines(8 * kProducts, "B", "R", "4");
}

void buildAll(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fillPlant);
    if (!f) return;
    platform::ui::ScriptedResponder boxes;
    for (auto _ : state) {
        products::cls_StockClass top;
        top.GetTvwData1(products::kAllClasses, "", "", products::TopItems::Products);
        std::vector<products::RecipeTopRow> rows;
        for (const std::string& l : frame::QueryResultLines(frame::program().paths.queryResultFile))
            rows.push_back(products::RecipeTopRowOf(l));
        products::RecipeNodeList tree;
        const products::RecipeTreeBuild built = products::BuildRecipeTree(tree, rows, products::TopItems::Products);
        if (!built.ok || tree.count() != kNodes) state.SkipWithError("the tree lacks nodes");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kNodes);
}

[[maybe_unused]] const bool kBuild = onBothDatabases("RecipeTreeBuildAll", buildAll);

// 5 000 products, each with semi-product S1 holding the changed line S1 >
// P1 among 18 other lines.
void refreshLine(benchmark::State& state)
{
    products::RecipeNodeList tree;
    for (int g = 1; g <= 5000; ++g) {
        const products::RecipeTopRow top{.code = "G" + std::to_string(g),
                                         .model = "",
                                         .name = "goods",
                                         .classCode = "",
                                         .stdValue = 1,
                                         .unitName = ""};
        const int t = tree.add(0, products::RecipeNodeKey(top, g, products::TopItems::Products), top.code, 1, 0);
        products::RecipeLineRow line{.parentCode = top.code,
                                     .parentType = "",
                                     .subCode = "S1",
                                     .subType = "",
                                     .linkKind = 1,
                                     .order = "1",
                                     .num = 1,
                                     .classCode = "",
                                     .itemName = "",
                                     .partName = "",
                                     .semiName = "semi",
                                     .modeFlg = "0",
                                     .memo = "",
                                     .unitName = "",
                                     .indexNo = std::to_string(g)};
        const int s = tree.add(t, products::RecipeNodeKey(line, t), "S1", 2, 1);
        for (int p = 1; p <= 18; ++p) {
            line.parentCode = "S1";
            line.subCode = "P" + std::to_string(p);
            line.linkKind = 4;
            line.indexNo = std::to_string(100000 + p);
            tree.add(s, products::RecipeNodeKey(line, s), line.subCode, 3, 1);
        }
    }
    if (tree.count() != 100000) state.SkipWithError("the tree is not of 100 000 nodes");
    double quantity = 1;
    for (auto _ : state) {
        quantity += 1;
        products::RefreshLineNodes(tree, "S1", "", "P1", "", 4, quantity, "part", "kg", 100001);
    }
    int refreshed = 0;
    for (int i = 1; i <= tree.count(); ++i) refreshed += tree.tag(i) == quantity;
    if (refreshed != 5000) state.SkipWithError("not every node of the line was refreshed");
}

BENCHMARK(refreshLine)->Name("RecipeTreeRefreshLine")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
