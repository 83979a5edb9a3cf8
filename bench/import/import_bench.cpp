// The host imports: a goods-in instruction file of 10 000 lines (twenty
// lines an order, alternating two items) imported into each database, every
// line checked and numbered, in blocks of 500 lines a transaction: an
// order's first line of a block in a savepoint of its own (it reads the
// order's lock and highest line), the lines after it checked from what the
// run has read and inserted together, a savepoint and a few statements for
// many lines (goal: under 3 s on either database); and the two line
// splitters over 100 000 CP932 lines each (goal: under 0.5 s). The import
// runs on one thread against the database's server; the figure is wall
// time, the disk syncs of the commits included. Each file is a new one: the
// lines go into emptied tables, numbered afresh.
// One core: the import's thread (the database's server works beside it).
#include "../support/warehouse_db.h"
#include "platform/text.h"
#include "platform/ui/message.h"
#include "warehouse/import/guide_import.h"
#include "warehouse/import/splitters.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using namespace bench_db;

constexpr int kFileLines = 10000;
constexpr int kSplitLines = 100000;

void fill(TestDatabase& db)
{
    db.exec("INSERT INTO t_item (code, type, supply_code, stock_no, cellno, deleteflag) VALUES "
            "('P1', 'T1', 'S1', '01', 'A1', '0'), ('P2', 'T1', '', '02', '', '0')");
    db.exec("INSERT INTO t_stock (stockno, type, maxmix, cellflag, mixflag, fifoflag, flag1) VALUES "
            "('01', '2', 3, '0', '1', '0', '1'), ('02', '1', 9, '1', '1', '0', '1')");
}

std::string hostFile()
{
    std::string text = "伝票番号,明細,品番,型式,倉庫,棚番,数量,備考\r\n";
    for (int i = 0; i < kFileLines; ++i)
        text += "O" + std::to_string(i / 20) + ",," + (i % 2 ? "P1" : "P2") + ",T1,,," + std::to_string(i % 7 + 1) +
                ",入荷予定\r\n";
    return platform::text::cp932(text);
}

void writeSettings(const Fixture& f)
{
    const std::string text = "[SYSTEM]\r\nSKIPSET=1\r\n[FACTGETSET]\r\nIIPMODE=0\r\n[CSV_COL]\r\n"
                             "INPLAN_COL=1,3,8,9,10,11,13,17\r\n[SET]\r\nSENDSET4=0\r\n[PATH]\r\nIDESIGNATION=" +
                             (f.root.dat() / "in.csv").string() + "\r\n";
    bench_db::writeSettings(f, text);
}

void importGoodsIn(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    writeSettings(*f);
    const std::string file = hostFile();
    platform::ui::ScriptedResponder boxes;
    hostimport::GuideImport import;
    for (auto _ : state) {
        state.PauseTiming();
        f->db->exec("DELETE FROM t_input");
        std::ofstream(f->root.dat() / "in.csv", std::ios::binary) << file;
        state.ResumeTiming();
        if (!import.InGuideGet(true, hostimport::kPartsData) || import.inCounts().added != kFileLines) {
            state.SkipWithError("the import refused lines");
            return;
        }
    }
    const auto rows = f->db->query("SELECT count(DISTINCT orderno || '/' || indexno) FROM t_input");
    if (rows.empty() || rows[0][0] != std::to_string(kFileLines)) state.SkipWithError("lines missing or numbered twice");
    state.counters["lines"] = kFileLines;
    state.counters["goal_ms"] = 3000;
}

[[maybe_unused]] const bool kImport = onBothDatabases("GoodsInFileOfTenThousandLines", importGoodsIn);

std::vector<std::string> splitLines(bool csv)
{
    std::vector<std::string> lines;
    lines.reserve(kSplitLines);
    for (int i = 0; i < kSplitLines; ++i) {
        const std::string n = std::to_string(i);
        lines.push_back(platform::text::cp932(
            csv ? "ORD" + n + ",\"東京, 第" + n + "倉庫\",P-" + n + ",型式A,01,A-01-02,12.5,入荷予定"
                : "ORD" + std::string(8 - std::min<std::size_t>(8, n.size()), '0') + n + "東京第一倉庫P-100   型式A 01A-01-0212.5 "));
    }
    return lines;
}

void BM_SplitCsvLines(benchmark::State& state)
{
    const std::vector<std::string> lines = splitLines(true);
    std::size_t fields = 0;
    for (auto _ : state)
        for (const std::string& line : lines) fields += hostimport::ReadALineFromCSV(line, false).size();
    benchmark::DoNotOptimize(fields);
    state.counters["lines"] = kSplitLines;
    state.counters["goal_ms"] = 500;
}
BENCHMARK(BM_SplitCsvLines)->Unit(benchmark::kMillisecond);

void BM_CutFixedWidthLines(benchmark::State& state)
{
    const std::vector<std::string> lines = splitLines(false);
    const std::vector<int> widths = {11, 12, 8, 6, 2, 8, 5};
    std::size_t fields = 0;
    for (auto _ : state)
        for (const std::string& line : lines) fields += hostimport::ReadALineFromLength(line, widths, false).size();
    benchmark::DoNotOptimize(fields);
    state.counters["lines"] = kSplitLines;
    state.counters["goal_ms"] = 500;
}
BENCHMARK(BM_CutFixedWidthLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
