// A result file of 10 000 lines imported, on each database (goal: under
// 10 s a file): every line completes one of 10 000 open goods-in lines of
// 100 orders, its part looked up in a master of 1 000 parts in a
// fixed-location warehouse, with the look-ups, checks and write of the
// import's own run; the file then goes to the day's backup. The lines are
// opened again between runs, outside the measured time. One core.
#include "../support/warehouse_db.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "warehouse/frame/program.h"
#include "warehouse/unattended/result_import.h"
#include "warehouse/users/person.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

using namespace bench_db;
namespace fs = std::filesystem;

constexpr int kLines = 10000;
constexpr int kParts = 1000;

void fill(TestDatabase& db)
{
    db.exec("INSERT INTO t_stock (stockno, type, maxmix, cellflag) VALUES ('01', '1', 3, '0')");
    db.exec(numbers(kParts) +
            "INSERT INTO t_item (code, type, name, stock_no, cellno, supply_code) SELECT 'P' || i, 'A', 'part', '01', "
            "substr('000000' || i, length('000000' || i) - 5, 6), 'S1' FROM n");
    // Each part's cell, which a result line's cell is checked against.
    db.exec(
        numbers(kParts) +
        "INSERT INTO t_total (stock_no, cellno, mixno) SELECT '01', substr('000000' || i, length('000000' || i) - 5, "
        "6), '1' FROM n");
    db.exec(numbers(kLines) +
            "INSERT INTO t_input (orderno, indexno, lotno, typeflag, item_code, item_type, stock_no, cell_no, mix_no, "
            "denotenum, realnum, status) SELECT 'O' || (i / 100), i % 100 + 1, '', '0', 'P' || (i % 1000 + 1), 'A', "
            "'01', substr('000000' || (i % 1000 + 1), length('000000' || (i % 1000 + 1)) - 5, 6), '1', 5, 0, '0' FROM n");
}

std::string resultFile()
{
    std::string text;
    for (int i = 1; i <= kLines; ++i)
        text += "O" + std::to_string(i / 100) + "," + std::to_string(i % 100 + 1) + ",P" + std::to_string(i % 1000 + 1) +
                ",A,4\r\n";
    return text;
}

void importResultFile(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    const fs::path file = f->root.dat() / "INFACT.CSV";
    platform::testing::writeFile(f->root.ini() / "KSB.ini",
                                 "[PATH]\r\nGIOPERATE=" + file.string() + "\r\n[CSV_COL]\r\nINFACT_GET_COL=1,3,8,9,13\r\n");
    frame::program().settings.load(frame::program().paths.settingsFile);
    users::loginUser().id = "bench";
    const std::string lines = resultFile();
    unattended::ResultImport import;
    for (auto _ : state) {
        state.PauseTiming();
        f->db->exec("UPDATE t_input SET status = '0', realnum = 0");
        platform::testing::writeFile(file, lines);
        state.ResumeTiming();
        if (!import.ImportInResults()) state.SkipWithError("the result file was not read");
    }
    if (f->db->query("SELECT count(*) FROM t_input WHERE status = '2'")[0][0] != std::to_string(kLines))
        state.SkipWithError("not every line was completed");
    state.counters["goal_ms"] = 10000;
}

[[maybe_unused]] const bool kImport = onBothDatabases("ResultFileOf10000LinesImported", importResultFile);

}  // namespace
