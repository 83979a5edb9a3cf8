// The host's stock, parts, recipe and mixing files: a stock file of 50 000
// lines imported after the clearing, each line a new stock row booked at
// its cell (goal: under 20 s on either database); a parts file of 10 000
// new parts, each given the first free cell of its fixed-location
// warehouse, a device number and its mixed-load slot (goal: under 20 s on
// either database); a recipe file of 20 000 lines (1 000 products of 20
// materials) replacing every recipe (goal: under 10 s on either database);
// a mixing file of 5 000 lines (250 orders of 20 materials), each line a
// mixing line and its goods-out demand, the order's lock, next line number
// and product read once a block, units, part names and material locations
// once a run, then the case allocation of the open goods-out lines (goal:
// under 15 s on either database). Each file is
// written as one transaction, a savepoint a line, or in blocks of 500
// lines. One thread against the database's server; the figure is wall
// time, the commit's disk sync included.
// One core: the import's thread (the database's server works beside it).
#include "../support/warehouse_db.h"
#include "platform/text.h"
#include "platform/ui/message.h"
#include "warehouse/import/combi_import.h"
#include "warehouse/import/item_import.h"
#include "warehouse/import/relation_import.h"
#include "warehouse/import/stock_import.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using namespace bench_db;

constexpr int kStockLines = 50000;
constexpr int kStockCells = 500;
constexpr int kStockParts = 100;
constexpr int kParts = 10000;
constexpr int kRecipeProducts = 1000;
constexpr int kRecipeMaterials = 20;
constexpr int kMixingOrders = 250;
constexpr int kMixingMaterials = 20;

void fill(TestDatabase& db)
{
    db.exec("INSERT INTO t_stock (stockno, type, maxmix, cellflag, mixflag, fifoflag, flag1) VALUES "
            "('01', '2', 3, '0', '0', '0', '0'), ('02', '2', 3, '1', '1', '0', '0')");
    db.exec(numbers(kStockCells) + "INSERT INTO t_total (stock_no, cellno, mixno) SELECT '02', 'C' || i, '1' FROM n");
    db.exec(numbers(kParts) + "INSERT INTO t_total (stock_no, cellno, mixno) SELECT '01', 'F' || (100000 + i), '1' FROM n");
    db.exec(numbers(kStockParts) +
            "INSERT INTO t_item (code, type, stock_no, cellno, deleteflag) SELECT 'S' || i, '', '02', '', '0' FROM n");
    db.exec("INSERT INTO t_goods (code, symbol, name, scale_mode) VALUES ('G1', 'S', '製品', '0')");
}

void writeSettings(const Fixture& f)
{
    const std::string text = "[SYSTEM]\r\nSKIPSET=1\r\n[MEMOSET]\r\nITEMCODE=品番\r\nITEMTYPE=型式\r\n[CSV_COL]\r\n"
                             "INQUIRY_GET_COL=1,2,3,4,5,7\r\nITEM_COL=1,2,3,22\r\nINT_RELATION_COL=1,2,3\r\n"
                             "INT_COMBINATION_COL=1,2,8,11\r\n[SET]\r\nSENDSET6=0\r\nSENDSET7=0\r\nSENDSET18=0\r\n"
                             "SENDSET19=0\r\n[FACTGETSET]\r\nCIPMODE=0\r\n[PATH]\r\nIINQUIRY=" +
                             (f.root.dat() / "stock.csv").string() + "\r\nITEMPATH=" + (f.root.dat() / "items.csv").string() +
                             "\r\nRELATION=" + (f.root.dat() / "relation.csv").string() +
                             "\r\nCOMBINATION=" + (f.root.dat() / "combination.csv").string() + "\r\n";
    bench_db::writeSettings(f, text);
}

std::string stockFile()
{
    std::string text = "倉庫,棚,品番,型式,ロット,数量\r\n";
    for (int i = 0; i < kStockLines; ++i)
        text += "02,C" + std::to_string(i % kStockCells + 1) + ",S" + std::to_string(i / kStockCells % kStockParts + 1) +
                ",,L" + std::to_string(i % 7) + "," + std::to_string(i % 90 + 1) + "\r\n";
    return platform::text::cp932(text);
}

std::string partsFile()
{
    std::string text = "品番,型式,名称,倉庫\r\n";
    for (int i = 0; i < kParts; ++i) text += "P" + std::to_string(i) + ",T,部品" + std::to_string(i) + ",01\r\n";
    return platform::text::cp932(text);
}

void importStock(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    writeSettings(*f);
    const std::string file = stockFile();
    platform::ui::ScriptedResponder boxes;
    hostimport::StockImport import;
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(f->root.dat() / "stock.csv", std::ios::binary) << file;
        state.ResumeTiming();
        if (!import.TotalGuideGet(true) || import.counts().added != kStockLines) {
            state.SkipWithError("the import refused lines");
            return;
        }
    }
    const auto rows = f->db->query("SELECT count(*) FROM t_detail");
    if (rows.empty() || rows[0][0] != std::to_string(kStockLines)) state.SkipWithError("stock rows missing");
    state.counters["lines"] = kStockLines;
    state.counters["goal_ms"] = 20000;
}

[[maybe_unused]] const bool kStock = onBothDatabases("StockFileOfFiftyThousandLinesAfterTheClearing", importStock);

void importParts(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    writeSettings(*f);
    const std::string file = partsFile();
    platform::ui::ScriptedResponder boxes;
    hostimport::ItemImport import;
    for (auto _ : state) {
        state.PauseTiming();
        f->db->exec("DELETE FROM t_item WHERE stock_no = '01'");
        std::ofstream(f->root.dat() / "items.csv", std::ios::binary) << file;
        state.ResumeTiming();
        if (!import.ItemGet() || import.counts().added != kParts) {
            state.SkipWithError("the import refused parts");
            return;
        }
    }
    const auto rows = f->db->query("SELECT count(DISTINCT cellno) FROM t_item WHERE stock_no = '01'");
    if (rows.empty() || rows[0][0] != std::to_string(kParts)) state.SkipWithError("parts missing or sharing cells");
    state.counters["parts"] = kParts;
    state.counters["goal_ms"] = 20000;
}

[[maybe_unused]] const bool kParts_ = onBothDatabases("PartsFileOfTenThousandPartsGivenDefaultCells", importParts);

std::string recipeFile()
{
    std::string text = "製品,原材料,数量\r\n";
    for (int p = 0; p < kRecipeProducts; ++p)
        for (int m = 0; m < kRecipeMaterials; ++m)
            text += "G" + std::to_string(p) + ",S" + std::to_string(m + 1) + "," + std::to_string(m % 9 + 1) + ".5\r\n";
    return platform::text::cp932(text);
}

void importRecipes(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    writeSettings(*f);
    const std::string file = recipeFile();
    platform::ui::ScriptedResponder boxes;
    hostimport::RelationImport import;
    constexpr int lines = kRecipeProducts * kRecipeMaterials;
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(f->root.dat() / "relation.csv", std::ios::binary) << file;
        state.ResumeTiming();
        if (!import.RelationGet() || import.counts().added != lines) {
            state.SkipWithError("the import refused recipe lines");
            return;
        }
    }
    const auto rows = f->db->query("SELECT count(*), max(order_flg) FROM t_relation");
    if (rows.empty() || rows[0][0] != std::to_string(lines) || rows[0][1] != std::to_string(kRecipeMaterials))
        state.SkipWithError("recipe lines missing or misnumbered");
    state.counters["lines"] = lines;
    state.counters["goal_ms"] = 10000;
}

[[maybe_unused]] const bool kRecipes = onBothDatabases("RecipeFileOfTwentyThousandLines", importRecipes);

std::string mixingFile()
{
    std::string text = "伝票番号,製品,原材料,指示数\r\n";
    for (int o = 0; o < kMixingOrders; ++o)
        for (int m = 0; m < kMixingMaterials; ++m)
            text += "C" + std::to_string(o) + ",G1,S" + std::to_string(m + 1) + "," + std::to_string(m + 1) + "\r\n";
    return platform::text::cp932(text);
}

void importMixing(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    writeSettings(*f);
    const std::string file = mixingFile();
    platform::ui::ScriptedResponder boxes;
    hostimport::CombiImport import;
    constexpr int lines = kMixingOrders * kMixingMaterials;
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* table : {"t_combination", "t_output", "t_lack"}) f->db->exec(std::string("DELETE FROM ") + table);
        std::ofstream(f->root.dat() / "combination.csv", std::ios::binary) << file;
        state.ResumeTiming();
        if (!import.CombiGuideGet() || import.counts().added != lines) {
            state.SkipWithError("the import refused mixing lines");
            return;
        }
    }
    const auto rows = f->db->query("SELECT count(*) FROM t_lack");
    if (rows.empty() || rows[0][0] != std::to_string(lines)) state.SkipWithError("goods-out demand missing");
    state.counters["lines"] = lines;
    state.counters["goal_ms"] = 15000;
}

[[maybe_unused]] const bool kMixing = onBothDatabases("MixingFileOfFiveThousandLinesWithTheirDemand", importMixing);

}  // namespace

BENCHMARK_MAIN();
