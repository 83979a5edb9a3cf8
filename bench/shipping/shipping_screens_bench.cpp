// The shipping screens at a plant's size: the progress monitor's refresh
// over 100 000 planned goods-out lines (it runs on the user-interface
// thread every 10 seconds), an order of 2 000 lines in 50 destinations
// loaded into the shipping sort screen and every destination opened, and
// all rows of 1 000 allocated orders of five lots each opened in the
// allocation list.
// Goals (goal_ms, beside the time): the refresh under 200 ms on each
// database (its own time per refresh beside it as ms, and of_goal, their
// ratio: under 1 meets it), the order under 0.5 s, the allocation list
// under 2 s.
// The refresh runs over three days of 100 000 lines, whose shapes set how
// many rows the monitor shows: 50 sort orders of 2 000 lines for all 50
// destinations (2 500 rows), 10 000 slips of 10 lines for one destination
// each (10 000 rows), and 1 000 slips of 100 lines spread over all 50
// destinations, two lines to each (50 000 rows).
// Runs on the offscreen platform; PostgreSQL when the environment names a
// server.
// One core: the user-interface thread, offscreen.
#include "../support/goal.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "platform/ui/flex_grid.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/controls.h"
#include "warehouse/shipping/frm_allowance.h"
#include "warehouse/shipping/frm_omng.h"
#include "warehouse/shipping/frm_omoniter.h"
#include "warehouse_db.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QComboBox>

#include <memory>
#include <string>

namespace {

using platform::testing::Dialect;

// The rows of 1 to n as "n", in each database's form.
std::string series(Dialect d, int n)
{
    return d == Dialect::PostgreSQL ? "SELECT g AS n FROM generate_series(1, " + std::to_string(n) + ") g"
                                    : "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < " +
                                          std::to_string(n) + ") SELECT n FROM s";
}

std::string padded(Dialect d, const std::string& e, int width)
{
    return d == Dialect::PostgreSQL ? "lpad((" + e + ")::text, " + std::to_string(width) + ", '0')"
                                    : "printf('%0" + std::to_string(width) + "d', " + e + ")";
}

// 50 destinations; 1 000 planned slips of 100 lines over two warehouses,
// in every status; the order "BIG" of 2 000 lines, 40 for each
// destination; 1 000 allocated orders, each an order line and five lots.
void fill(platform::testing::TestDatabase& db, Dialect d)
{
    db.exec("INSERT INTO t_stock (stockno, name, type) VALUES ('01', '部品倉庫', '2'), ('02', '製品倉庫', '2')");
    db.exec("INSERT INTO t_dest (code, name) SELECT 'D' || " + padded(d, "n", 3) + ", '出荷先' || n FROM (" +
            series(d, 50) + ") x");
    db.exec("INSERT INTO t_item (code, type, name, stock_no, cellno) SELECT 'P' || " + padded(d, "n", 4) +
            ", 'A', '部品' || n, '01', 'C1' FROM (" + series(d, 200) + ") x");
    db.exec(
        "INSERT INTO t_output (orderno, indexno, groupno, orderdate, dest_code, stock_no, cell_no, item_code, "
        "item_type, lotno, denotenum, realnum, status, typeflag, procflag) SELECT 'S' || " +
        padded(d, "n / 100", 4) + ", n % 100 + 1, '1', '2026-02-01 00:00:00', 'D' || " + padded(d, "n % 50 + 1", 3) +
        ", CASE WHEN n % 3 = 0 THEN '02' ELSE '01' END, 'C1', 'P' || " + padded(d, "n % 200 + 1", 4) +
        ", 'A', '', 5, n % 6, CAST(n % 6 AS varchar(1)), '0', '0' FROM (" + series(d, 100000) + ") x");
    db.exec(
        "INSERT INTO t_output (orderno, indexno, groupno, orderdate, dest_code, stock_no, cell_no, item_code, "
        "item_type, lotno, denotenum, realnum, status, typeflag, procflag) SELECT 'BIG', n, CAST(n % 7 AS "
        "varchar(2)), '2026-02-01 00:00:00', 'D' || " +
        padded(d, "n % 50 + 1", 3) + ", '01', 'C1', 'P' || " + padded(d, "n % 200 + 1", 4) +
        ", 'A', '', 3, 0, '0', '0', '0' FROM (" + series(d, 2000) + ") x");
    db.exec(
        "INSERT INTO t_lack (orderno, indexno, subindexno, item_code, item_type, stock_no, cell_no, lotno, "
        "denotenum, realnum, lacknum, realdate, status) SELECT 'A' || " +
        padded(d, "(n - 1) / 6", 4) + ", 1, (n - 1) % 6, 'P' || " + padded(d, "(n - 1) / 6 % 200 + 1", 4) +
        ", 'A', '01', 'C1', 'L' || n, 5, 1, 4, '2026/02/01', '2' FROM (" + series(d, 6000) + ") x");
    if (d == Dialect::PostgreSQL) db.exec("ANALYZE");
}
void fillFile(platform::testing::TestDatabase& db)
{
    fill(db, Dialect::SQLite);
}
void fillServer(platform::testing::TestDatabase& db)
{
    fill(db, Dialect::PostgreSQL);
}

// A day of 100 000 planned lines in slips of the same size, each for
// perSlip of the 50 destinations in turn, in every status, two warehouses.
template <Dialect D, int Slips, int PerSlip>
void fillMonitorDay(platform::testing::TestDatabase& db)
{
    constexpr int kLines = 100000, kPerSlip = kLines / Slips;
    db.exec("INSERT INTO t_stock (stockno, name, type) VALUES ('01', '部品倉庫', '2'), ('02', '製品倉庫', '2')");
    db.exec("INSERT INTO t_dest (code, name) SELECT 'D' || " + padded(D, "n", 3) + ", '出荷先' || n FROM (" +
            series(D, 50) + ") x");
    const std::string slip = "(n - 1) / " + std::to_string(kPerSlip);
    db.exec(
        "INSERT INTO t_output (orderno, indexno, groupno, orderdate, dest_code, stock_no, cell_no, item_code, "
        "item_type, lotno, denotenum, realnum, status, typeflag, procflag) SELECT 'S' || " +
        padded(D, slip, 5) + ", (n - 1) % " + std::to_string(kPerSlip) + " + 1, '1', '2026-02-01 00:00:00', 'D' || " +
        padded(D, "(" + slip + " + n % " + std::to_string(PerSlip) + ") % 50 + 1", 3) +
        ", CASE WHEN n % 3 = 0 THEN '02' ELSE '01' END, 'C1', 'P' || " + padded(D, "n % 200 + 1", 4) +
        ", 'A', '', 5, n % 6, CAST(n % 6 AS varchar(1)), '0', '0' FROM (" + series(D, kLines) + ") x");
    if (D == Dialect::PostgreSQL) db.exec("ANALYZE");
}

// The shipping screens' database of the dialect, filled once; nullptr
// (the benchmark skipped) when there is none.
bench_db::Fixture* database(benchmark::State& state, Dialect d, bench_db::Fill fill = nullptr)
{
    if (!fill) fill = d == Dialect::PostgreSQL ? fillServer : fillFile;
    bench_db::Fixture* f = bench_db::fixtureOrSkip(state, d, fill);
    if (!f) return nullptr;
    frame::InstallBridgeMessages();
    // Three decimals; no progress window, so that the work is what counts.
    frame::Program& p = frame::program();
    platform::testing::writeFile(p.paths.settingsFile,
                                 platform::text::cp932("[SYSTEM]\r\nNUMPRECISION=3\r\nDEBUG=1\r\n"));
    p.settings.load(p.paths.settingsFile);
    return f;
}

template <class Screen>
std::unique_ptr<Screen> openScreen()
{
    kit::ScreenContext context;
    context.userLevel = "0";
    auto screen = std::make_unique<Screen>(context);
    screen->resize(1280, 800);
    screen->show();
    return screen;
}

// A day's shape: its slips, the destinations of each, its fill per database.
struct MonitorDay {
    int slips, perSlip;
    bench_db::Fill file, server;
};
template <int Slips, int PerSlip>
constexpr MonitorDay day()
{
    return {Slips, PerSlip, fillMonitorDay<Dialect::SQLite, Slips, PerSlip>,
            fillMonitorDay<Dialect::PostgreSQL, Slips, PerSlip>};
}
constexpr MonitorDay kSortOrders = day<50, 50>();
constexpr MonitorDay kOneDestSlips = day<10000, 1>();
constexpr MonitorDay kSpreadSlips = day<1000, 50>();

// The monitor's refresh over a day of the shape; rows: the rows it shows
// besides the header and the totals.
void monitorRefresh(benchmark::State& state, Dialect d, const MonitorDay& day)
{
    if (!database(state, d, d == Dialect::PostgreSQL ? day.server : day.file)) return;
    auto screen = openScreen<shipping::Frm_OMoniter>();
    const int rows = day.slips * day.perSlip;
    bench_goal::Stopwatch watch;
    for (auto _ : state) {
        watch.time([&] { screen->SearchBTN_Click(); });
        if (screen->grid()->rows() != rows + 2) state.SkipWithError("the monitor shows other rows");
    }
    state.SetItemsProcessed(state.iterations() * 100000);
    state.counters["rows"] = rows;
    watch.report(state, 200);
}

void orderLoadedAndOpened(benchmark::State& state, Dialect d)
{
    if (!database(state, d)) return;
    auto screen = openScreen<shipping::Frm_OMng>();
    for (auto _ : state) {
        screen->ShowOrder("BIG");
        platform::ui::FlexGrid& g = *screen->grid();
        // From the bottom up, so that the rows put in move no head still to
        // come.
        for (int r = g.rows() - 1; r >= 1; --r) screen->vsFG_Click(r, shipping::kSoMark);
        if (g.rows() != 1 + 50 + 2000) state.SkipWithError("not every line was opened");
    }
    state.SetItemsProcessed(state.iterations() * 2000);
    state.counters["goal_ms"] = 500;
}

void allocationAllRows(benchmark::State& state, Dialect d)
{
    if (!database(state, d)) return;
    auto screen = openScreen<shipping::Frm_Allowance>();
    for (auto _ : state) {
        // A fresh search each time: the lots are fetched as the user meets
        // them after a search.
        state.PauseTiming();
        screen->SearchBTN_Click();
        state.ResumeTiming();
        screen->cmd_AllExpand_Click();
        if (screen->grid()->rows() != 1 + 1000 * 6) state.SkipWithError("not every lot was opened");
    }
    state.SetItemsProcessed(state.iterations() * 5000);
    state.counters["goal_ms"] = 2000;
}

// clang-format off
BENCHMARK_CAPTURE(monitorRefresh, SortOrders/SQLite, Dialect::SQLite, kSortOrders)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(monitorRefresh, SortOrders/PostgreSQL, Dialect::PostgreSQL, kSortOrders)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(monitorRefresh, OneDestSlips/SQLite, Dialect::SQLite, kOneDestSlips)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(monitorRefresh, OneDestSlips/PostgreSQL, Dialect::PostgreSQL, kOneDestSlips)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(monitorRefresh, SpreadSlips/SQLite, Dialect::SQLite, kSpreadSlips)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(monitorRefresh, SpreadSlips/PostgreSQL, Dialect::PostgreSQL, kSpreadSlips)->Unit(benchmark::kMillisecond)->UseRealTime();
// clang-format on
BENCHMARK_CAPTURE(orderLoadedAndOpened, SQLite, Dialect::SQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(orderLoadedAndOpened, PostgreSQL, Dialect::PostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(allocationAllRows, SQLite, Dialect::SQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(allocationAllRows, PostgreSQL, Dialect::PostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
