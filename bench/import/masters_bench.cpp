// The host's stock, parts, recipe and mixing files, each kind at 10 000 and
// at 50 000 lines: a stock file imported after the clearing, each line a
// new stock row booked at its cell (goal: under 20 s on either database);
// a parts file of new parts, each given the first free cell of its
// fixed-location warehouse, a device number and its mixed-load slot (goal:
// under 20 s on either database); a recipe file (products of 20
// materials) replacing every recipe (goal: under 10 s on either database);
// a mixing file (orders of 20 materials), each line a mixing line and its
// goods-out demand, the order's lock, next line number and product read
// once a block, units, part names and material locations once a run, then
// the case allocation of the open goods-out lines (goal: under 15 s on
// either database). The goal is the same at both sizes. Each file is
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

// The two sizes of every file kind, in lines.
constexpr int kSizes[] = {10000, 50000};
constexpr int kMostLines = 50000;
constexpr int kStockCells = 500;
constexpr int kStockParts = 100;
constexpr int kRecipeMaterials = 20;
constexpr int kMixingMaterials = 20;

void fill(TestDatabase& db)
{
    db.exec(
        "INSERT INTO t_stock (stockno, type, maxmix, cellflag, mixflag, fifoflag, flag1) VALUES "
        "('01', '2', 3, '0', '0', '0', '0'), ('02', '2', 3, '1', '1', '0', '0')");
    db.exec(numbers(kStockCells) + "INSERT INTO t_total (stock_no, cellno, mixno) SELECT '02', 'C' || i, '1' FROM n");
    db.exec(numbers(kMostLines) +
            "INSERT INTO t_total (stock_no, cellno, mixno) SELECT '01', 'F' || (100000 + i), '1' FROM n");
    db.exec(numbers(kStockParts) +
            "INSERT INTO t_item (code, type, stock_no, cellno, deleteflag) SELECT 'S' || i, '', '02', '', '0' FROM n");
    db.exec("INSERT INTO t_goods (code, symbol, name, scale_mode) VALUES ('G1', 'S', '製品', '0')");
}

void writeSettings(const Fixture& f)
{
    const std::string text =
        "[SYSTEM]\r\nSKIPSET=1\r\n[MEMOSET]\r\nITEMCODE=品番\r\nITEMTYPE=型式\r\n[CSV_COL]\r\n"
        "INQUIRY_GET_COL=1,2,3,4,5,7\r\nITEM_COL=1,2,3,22\r\nINT_RELATION_COL=1,2,3\r\n"
        "INT_COMBINATION_COL=1,2,8,11\r\n[SET]\r\nSENDSET6=0\r\nSENDSET7=0\r\nSENDSET18=0\r\n"
        "SENDSET19=0\r\n[FACTGETSET]\r\nCIPMODE=0\r\n[PATH]\r\nIINQUIRY=" +
        (f.root.dat() / "stock.csv").string() + "\r\nITEMPATH=" + (f.root.dat() / "items.csv").string() +
        "\r\nRELATION=" + (f.root.dat() / "relation.csv").string() +
        "\r\nCOMBINATION=" + (f.root.dat() / "combination.csv").string() + "\r\n";
    bench_db::writeSettings(f, text);
}

std::string stockFile(int lines)
{
    std::string text = "倉庫,棚,品番,型式,ロット,数量\r\n";
    for (int i = 0; i < lines; ++i)
        text += "02,C" + std::to_string(i % kStockCells + 1) + ",S" +
                std::to_string(i / kStockCells % kStockParts + 1) + ",,L" + std::to_string(i % 7) + "," +
                std::to_string(i % 90 + 1) + "\r\n";
    return platform::text::cp932(text);
}

std::string partsFile(int parts)
{
    std::string text = "品番,型式,名称,倉庫\r\n";
    for (int i = 0; i < parts; ++i) text += "P" + std::to_string(i) + ",T,部品" + std::to_string(i) + ",01\r\n";
    return platform::text::cp932(text);
}

void importStock(benchmark::State& state, Dialect d, int lines)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    writeSettings(*f);
    const std::string file = stockFile(lines);
    platform::ui::ScriptedResponder boxes;
    hostimport::StockImport import;
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(f->root.dat() / "stock.csv", std::ios::binary) << file;
        state.ResumeTiming();
        if (!import.TotalGuideGet(true) || import.counts().added != lines) {
            state.SkipWithError("the import refused lines");
            return;
        }
    }
    const auto rows = f->db->query("SELECT count(*) FROM t_detail");
    if (rows.empty() || rows[0][0] != std::to_string(lines)) state.SkipWithError("stock rows missing");
    state.counters["lines"] = lines;
    state.counters["goal_ms"] = 20000;
}

void importParts(benchmark::State& state, Dialect d, int parts)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    writeSettings(*f);
    const std::string file = partsFile(parts);
    platform::ui::ScriptedResponder boxes;
    hostimport::ItemImport import;
    for (auto _ : state) {
        state.PauseTiming();
        f->db->exec("DELETE FROM t_item WHERE stock_no = '01'");
        std::ofstream(f->root.dat() / "items.csv", std::ios::binary) << file;
        state.ResumeTiming();
        if (!import.ItemGet() || import.counts().added != parts) {
            state.SkipWithError("the import refused parts");
            return;
        }
    }
    const auto rows = f->db->query("SELECT count(DISTINCT cellno) FROM t_item WHERE stock_no = '01'");
    if (rows.empty() || rows[0][0] != std::to_string(parts)) state.SkipWithError("parts missing or sharing cells");
    state.counters["parts"] = parts;
    state.counters["goal_ms"] = 20000;
}

std::string recipeFile(int lines)
{
    std::string text = "製品,原材料,数量\r\n";
    for (int p = 0; p < lines / kRecipeMaterials; ++p)
        for (int m = 0; m < kRecipeMaterials; ++m)
            text += "G" + std::to_string(p) + ",S" + std::to_string(m + 1) + "," + std::to_string(m % 9 + 1) + ".5\r\n";
    return platform::text::cp932(text);
}

void importRecipes(benchmark::State& state, Dialect d, int lines)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    writeSettings(*f);
    const std::string file = recipeFile(lines);
    platform::ui::ScriptedResponder boxes;
    hostimport::RelationImport import;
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

std::string mixingFile(int lines)
{
    std::string text = "伝票番号,製品,原材料,指示数\r\n";
    for (int o = 0; o < lines / kMixingMaterials; ++o)
        for (int m = 0; m < kMixingMaterials; ++m)
            text += "C" + std::to_string(o) + ",G1,S" + std::to_string(m + 1) + "," + std::to_string(m + 1) + "\r\n";
    return platform::text::cp932(text);
}

void importMixing(benchmark::State& state, Dialect d, int lines)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    writeSettings(*f);
    const std::string file = mixingFile(lines);
    platform::ui::ScriptedResponder boxes;
    hostimport::CombiImport import;
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* table : {"t_combination", "t_output", "t_lack"})
            f->db->exec(std::string("DELETE FROM ") + table);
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

// Each kind at each size, as BM_<Kind><lines>Lines<how>SQLite and
// ...PostgreSQL.
[[maybe_unused]] const bool kRegistered = [] {
    for (const int lines : kSizes) {
        const std::string n = std::to_string(lines) + "Lines";
        onBothDatabases("StockFileOf" + n + "AfterTheClearing", importStock, lines);
        onBothDatabases("PartsFileOf" + n + "GivenDefaultCells", importParts, lines);
        onBothDatabases("RecipeFileOf" + n, importRecipes, lines);
        onBothDatabases("MixingFileOf" + n + "WithTheirDemand", importMixing, lines);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
