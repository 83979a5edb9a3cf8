// The goods-in monitor and result inquiry at a plant's size.
// The monitor's refresh over 100 000 planned goods-in lines of 5 000
// orders, each order's lines in two of three warehouses, grouped by
// warehouse: 10 000 rows shown (goal: under 200 ms; it runs on the
// user-interface thread every 10 seconds). A month of 20 000 confirmed
// lines with 100 000 received lots (five a line, 1 000 lines a day over
// twenty days) searched and filled into the inquiry's grid (goal: under
// 1 s).
// Runs on the offscreen platform; PostgreSQL when the environment names a
// server.
// One core: the user-interface thread, offscreen, and the database beside it.
#include "../support/goal.h"
#include "platform/text.h"
#include "platform/ui/flex_grid.h"
#include "warehouse/goodsin/frm_imoniter.h"
#include "warehouse/goodsin/frm_isearch.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "result_month.h"
#include "screen_steps.h"
#include "warehouse_db.h"

#include <QApplication>
#include <QDate>

#include <memory>

namespace {

using namespace bench_db;

constexpr int kMonitorLines = 100000;
constexpr int kMonitorRows = 10000;  // 5 000 orders in two warehouses each
constexpr int kLines = kResultLines;

void fillMonitor(TestDatabase& db)
{
    db.exec("INSERT INTO t_stock (stockno, name, type) VALUES ('01', '部品倉庫', '2'), ('02', '製品倉庫', '2'), "
            "('03', '半製品倉庫', '2')");
    // Order (i - 1) / 20: lines 1 to 10 in '01', the others in '02' or '03'
    // by the order; every status.
    db.exec(numbers(kMonitorLines) +
            "INSERT INTO t_input (orderno, indexno, typeflag, status, item_code, item_type, stock_no, supply_code, "
            "denotenum, realnum) SELECT 'R' || ((i - 1) / 20), (i - 1) % 20 + 1, '0', CAST(i % 6 AS varchar(1)), "
            "'P1', 'A', CASE WHEN (i - 1) % 20 < 10 THEN '01' WHEN (i - 1) / 20 % 2 = 0 THEN '02' ELSE '03' END, "
            "'S1', 5, i % 6 FROM n");
    db.exec("ANALYZE");
}

void fillMonth(TestDatabase& db)
{
    fillResultMonth(db, kGoodsInResults);
}

template <class Screen>
std::unique_ptr<Screen> openScreen()
{
    // Three decimals; no progress window, so that the work is what counts.
    return bench_screens::shownScreen<Screen>("[SYSTEM]\r\nNUMPRECISION=3\r\nDEBUG=1\r\n");
}

void monitorRefresh(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fillMonitor)) return;
    auto screen = openScreen<goodsin::Frm_IMoniter>();
    bench_goal::Stopwatch watch;
    for (auto _ : state) {
        watch.time([&] { screen->SearchBTN_Click(); });
        if (screen->grid()->rows() != kMonitorRows + 2) {
            state.SkipWithError(("the monitor shows " + std::to_string(screen->grid()->rows()) + " rows").c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kMonitorLines);
    state.counters["rows"] = kMonitorRows;
    watch.report(state, 200);
}

void searchMonth(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fillMonth)) return;
    auto screen = openScreen<goodsin::Frm_ISearch>();
    kit::Control<kit::DatePicker>(*screen, "DTP_ZsDate")->setDate(QDate(2026, 2, 1));
    kit::Control<kit::DatePicker>(*screen, "DTP_zsDate2")->setDate(QDate(2026, 2, 28));
    bench_goal::Stopwatch watch;
    for (auto _ : state) {
        watch.time([&] { screen->SearchBTN_Click(); });
        if (screen->vsFG().rows() != kLines + 1) {
            state.SkipWithError(("the search listed " + std::to_string(screen->vsFG().rows() - 1)).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    watch.report(state, 1000);
}

const bool registered =
    onBothDatabases("IMoniterRefresh", &monitorRefresh) && onBothDatabases("ISearchMonth", &searchMonth);

}  // namespace
