// The mixing screens at a plant's size: the progress monitor's refresh over
// 100 000 mixing lines of 2 000 orders (goal: under 200 ms) and an order of
// 2 000 lines loaded into the instruction screen (goal: under 0.5 s), and
// the results inquiry's expand-all of 1 000 head rows with 30 results each
// (goal: under 2 s), each head row's results read at its opening. Runs
// on the offscreen platform; PostgreSQL when the environment names a
// server.
// One core: the user-interface thread, offscreen.
#include "platform/text.h"
#include "platform/ui/flex_grid.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/production/screens/frm_hmoniter.h"
#include "warehouse/production/screens/frm_hplan.h"
#include "warehouse/production/screens/frm_hsearch.h"
#include "screen_steps.h"
#include "warehouse_db.h"

#include <QApplication>

namespace {

using namespace bench_db;

constexpr int kOrders = 2000;
constexpr int kLinesPerOrder = 50;
constexpr int kLines = kOrders * kLinesPerOrder;
constexpr int kBigOrderLines = 2000;

// Every order of 50 lines in 5 batches, a fifth of them weighed; order
// BIG holds 2 000 lines in 100 batches.
void fill(TestDatabase& db)
{
    db.exec(bench_db::numbers(kLines) +
            "INSERT INTO t_combination (designationid, indexno, currentnum, totalnum, orderflg, maketime, artcd, "
            "artname, artbatch, stockcd, stockname, designation, weight1, status, workflg) SELECT 'H' || "
            "CAST(100000 + (i - 1) / 50 AS varchar(8)), (i - 1) % 50 + 1, ((i - 1) % 50) / 10 + 1, 5, (i - 1) % 10 + "
            "1, '2026-02-03 08:00:00', 'G1', 'product', 'L1', 'M' || CAST((i - 1) % 10 AS varchar(4)), 'material', "
            "100, CASE WHEN i % 5 = 0 THEN 99 ELSE 0 END, CASE WHEN i % 5 = 0 THEN '2' ELSE '0' END, '0' FROM n");
    db.exec(bench_db::numbers(kBigOrderLines) +
            "INSERT INTO t_combination (designationid, indexno, currentnum, totalnum, orderflg, maketime, artcd, "
            "artname, artbatch, stockcd, stockname, designation, weight1, status, workflg) SELECT 'BIG', i, (i - 1) "
            "/ 20 + 1, 100, (i - 1) % 20 + 1, '2026-02-03 08:00:00', 'G1', 'product', 'L1', 'M1', 'material', 100, "
            "0, '0', '0' FROM n");
}

constexpr int kHeads = 1000;
constexpr int kResultsPerHead = 30;

// 1 000 orders of one batch, each with 30 weighed results.
void fillResults(TestDatabase& db)
{
    db.exec(bench_db::numbers(kHeads * kResultsPerHead) +
            "INSERT INTO t_combination_detail (designationid, indexno, subindexno, orderflg, currentnum, totalnum, "
            "artcd, artname, artbatch, stockcd, stockname, stockbatch, designation, weight1, workno, workflg, "
            "maketime) SELECT 'R' || CAST(100000 + (i - 1) / 30 AS varchar(8)), (i - 1) % 30 + 1, 1, (i - 1) % 30 + "
            "1, 1, 1, 'G1', 'product', 'L1', 'M' || CAST((i - 1) % 30 AS varchar(4)), 'material', 'S1', 100, 99, "
            "'w1', '0', '2026-02-03 10:00:00' FROM n");
}

template <class Screen>
std::unique_ptr<Screen> openScreen()
{
    return bench_screens::shownScreen<Screen>("[SYSTEM]\r\nNUMPRECISION=2\r\nGOODSNUMPRECISION=2\r\nDEBUG=1\r\n");
}

// One tick of the monitor: the counts read and the grid rebuilt.
void monitorRefresh(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fill)) return;
    auto screen = openScreen<production::Frm_HMoniter>();
    const platform::ui::FlexGrid& g = *kit::Control<platform::ui::FlexGrid>(*screen, "vsFG");
    for (auto _ : state) {
        screen->Timer1_Timer();
        // Every order, BIG and the totals row below the header.
        if (g.rows() != kOrders + 3) state.SkipWithError("the orders were not all listed");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void loadOrder(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fill)) return;
    auto screen = openScreen<production::Frm_HPlan>();
    const platform::ui::FlexGrid& g = *kit::Control<platform::ui::FlexGrid>(*screen, "vsFG");
    for (auto _ : state) {
        screen->LoadOrder("BIG");
        if (g.rows() != kBigOrderLines + 2) state.SkipWithError("the lines were not all loaded");
    }
    state.SetItemsProcessed(state.iterations() * kBigOrderLines);
}

// Expand-all after a search: every head row's results read and shown.
void expandAll(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fillResults)) return;
    auto screen = openScreen<production::Frm_HSearch>();
    for (const char* day : {"DTP_ZsDate", "DTP_zsDate2"})
        kit::Control<kit::DatePicker>(*screen, day)->setChecked(false);
    const platform::ui::FlexGrid& g = *kit::Control<platform::ui::FlexGrid>(*screen, "vsFG");
    for (auto _ : state) {
        state.PauseTiming();
        screen->SearchBTN_Click();
        if (g.rows() != kHeads + 1) state.SkipWithError("the head rows were not all listed");
        state.ResumeTiming();
        screen->cmd_AllExpand_Click();
        if (g.rows() != kHeads * (kResultsPerHead + 1) + 1) state.SkipWithError("the results were not all shown");
    }
    state.SetItemsProcessed(state.iterations() * kHeads * kResultsPerHead);
}

const bool registered = onBothDatabases("HMoniterRefresh", &monitorRefresh) &&
                        onBothDatabases("HPlanLoadOrder", &loadOrder) && onBothDatabases("HSearchExpandAll", &expandAll);

}  // namespace
