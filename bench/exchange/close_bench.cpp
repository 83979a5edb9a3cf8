// The whole daily close of a large day on each database: 100 000 finished
// goods-in and goods-out lines with a lot each, sent to local files, copied
// into the work history and cleaned out of the working tables (goal: under
// 30 s). The day is filled again, untimed, before every run.
// One core for the benchmark's thread (SQLite inside it; PostgreSQL's server
// works beside it).
#include "../support/warehouse_db.h"
#include "platform/text.h"
#include "platform/ui/message.h"
#include "warehouse/exchange/day_close.h"
#include "warehouse/exchange/export.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/stock/total.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using namespace bench_db;

// Times a day's close from filled tables to cleaned ones. The last line hands closeTheDay to both
// databases; it gets a fixture filled by fill, writes the settings the exports read, then in each
// turn exports goods-in and goods-out, archives them and cleans up. The order matters, as cleanup
// is given the record that the history step returned. After the loop, row counts show whether the
// last turn did all its work.
constexpr int kLines = 100000;

// Can be repeated: it empties the four working tables and the history before filling them. The
// item master is left alone.
void fillDay(TestDatabase& db)
{
    for (const auto& [lines, lots, partner] : {std::tuple{"t_input", "t_input_detail", "supply_code"},
                                               std::tuple{"t_output", "t_output_detail", "dest_code"}}) {
        db.exec(std::string("DELETE FROM ") + lines);
        db.exec(std::string("DELETE FROM ") + lots);
        const std::string columns = std::string(
                                        "item_code, item_type, lotno, stock_no, cell_no, denotenum, realnum, "
                                        "status, typeflag, orderdate, realdate, ") +
                                    partner;
        // Ten lines share an order: i = 57 gives order O5, index 8, lot L57. Both inserts use the
        // same expressions, so each line has exactly one lot, with subindex 1, under the same
        // order and index.
        const std::string values =
            "'P1', 'A', 'L' || CAST(i AS varchar(10)), '01', '010101', 4, 4, '3', '0', '2026-02-01 00:00:00', "
            "'2026-02-02 15:00:00', 'S1' FROM n";
        db.exec(std::string("INSERT INTO ") + lines + " (orderno, indexno, " + columns + ") " + numbers(kLines) +
                "SELECT 'O' || CAST(i / 10 AS varchar(10)), i % 10 + 1, " + values);
        db.exec(std::string("INSERT INTO ") + lots + " (orderno, indexno, subindex, " + columns + ") " +
                numbers(kLines) + "SELECT 'O' || CAST(i / 10 AS varchar(10)), i % 10 + 1, 1, " + values);
    }
    // Without this the archived count after the loop would add up over several turns.
    db.exec("DELETE FROM t_history");
    // Refreshes the planner's statistics after the bulk load, which would otherwise describe the
    // table contents from before it.
    if (db.dialect() == Dialect::PostgreSQL) db.exec("ANALYZE");
}

void fill(TestDatabase& db)
{
    // Inserted here and not in fillDay, because refills keep this row and all lines refer to P1.
    db.exec("INSERT INTO t_item (code, type, name, deleteflag) VALUES ('P1', 'A', '部品一', '0')");
    fillDay(db);
}

void writeSettings(const Fixture& f)
{
    std::string captions;
    for (int i = 1; i <= 30; ++i) captions += (i > 1 ? ",項目" : "項目") + std::to_string(i);
    const std::string text =
        "[SYSTEM]\r\nNUMPRECISION=2\r\nFACTFROMIODETAIL=0\r\n[FACTGETSET]\r\nMETHODOUT=2\r\n"
        "OIWRMODE=1\r\nOOWRMODE=1\r\n[PATH]\r\nIOPERATE=" +
        (f.root.dat() / "IOPERATE.txt").string() + "\r\nOOPERATE=" + (f.root.dat() / "OOPERATE.txt").string() +
        "\r\n[SET]\r\n3SETDATA=" + captions + "\r\n4SETDATA=" + captions +
        "\r\n[CSV_COL]\r\nINFACT_COL=1,3,8,13,14\r\nOUTFACT_COL=1,3,8,13,14\r\n";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the settings are loaded. Binary mode keeps the line ends as written.
    std::ofstream(f.root.ini() / "KSB.ini", std::ios::binary) << platform::text::cp932(text);
    frame::program().settings.load(frame::program().paths.settingsFile);
}

void closeTheDay(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    writeSettings(*f);
    platform::ui::ScriptedResponder boxes;
    goodsin::Cls_Input input;
    goodsout::Cls_Output output;
    stock::Cls_Total total;
    exchange::NoMixingResultsYet mixingResults;
    exchange::ResultSources results{input, output, total, mixingResults};
    exchange::NoMixingCloseYet mixing;
    exchange::NoStocktakingLinesYet stocktaking;
    exchange::DayCloseSources sources{input, output, mixing, stocktaking};
    bool first = true;
    for (auto _ : state) {
        // Later turns find the tables cleaned out by the one before, so they are refilled with the
        // clock stopped.
        if (!first) {
            state.PauseTiming();
            fillDay(*f->db);
            state.ResumeTiming();
        }
        first = false;
        // Kind 1 goes with the goods-in columns and kind 2 with the goods-out ones; both keys must
        // exist in the CSV_COL section written above.
        for (const auto& [kind, key] : {std::pair{1, "INFACT_COL"}, std::pair{2, "OUTFACT_COL"}})
            if (exchange::ExportResults(static_cast<std::int16_t>(kind), "CSV_COL", key, results) !=
                exchange::ExportOutcome::Written) {
                state.SkipWithError("the result send failed");
                return;
            }
        const exchange::DayCloseRecord history = exchange::DayCloseHistory(false, 1, sources);
        // The || keeps cleanup from running when the history step failed, so lines that were not
        // archived stay in the working tables.
        if (!history.ok() || !exchange::DayCloseCleanup(false, 1, sources, history).ok()) {
            state.SkipWithError("the close failed");
            return;
        }
    }
    // Every line and lot reached the history and left the working tables.
    const auto left = f->db->query("SELECT (SELECT count(*) FROM t_input) + (SELECT count(*) FROM t_output_detail)");
    const auto archived = f->db->query("SELECT count(*) FROM t_history");
    // Two line tables and two lot tables of 100 000 rows each make 400 000 history rows. An empty
    // result is tested first, before its first cell is read.
    if (left.empty() || left[0][0] != "0" || archived.empty() || archived[0][0] != std::to_string(4 * kLines))
        state.SkipWithError("the close left lines or archived too few");
    state.counters["lines"] = 2 * kLines;
    state.counters["goal_ms"] = 30000;
}

// Initialising this constant makes the call before main starts, so the benchmarks are known when
// BENCHMARK_MAIN runs them.
[[maybe_unused]] const bool kClose = onBothDatabases("DayCloseOfAHundredThousandLines", closeTheDay);

}  // namespace

BENCHMARK_MAIN();
