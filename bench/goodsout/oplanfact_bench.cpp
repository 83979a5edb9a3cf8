// The urgent goods-out result screen at a plant's size: an urgent order of
// 500 finished lot-managed lines with 2 000 issued lots loaded into the grid
// and every line opened on its lots (F9) (goal: under 500 ms). Runs on the
// offscreen platform; PostgreSQL when the environment names a server.
// One core: the user-interface thread, offscreen.
#include "urgent_screen_runs.h"
#include "warehouse/goodsout/frm_oplanfact.h"
#include "warehouse_db.h"

namespace {

using namespace bench_db;
using goodsout::Frm_OPlanFact;

constexpr int kLines = 500;
constexpr int kLotsPerLine = 4;

void fill(TestDatabase& db)
{
    db.exec("INSERT INTO t_dest (code, name) VALUES ('D1', 'dest')");
    fillFinishedUrgentOrder(db, {.lines = "t_output", .lots = "t_output_detail", .partnerCol = "dest_code", .partner = "D1"},
                            kLines, kLotsPerLine);
}

void loadAndOpenAll(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fill)) return;
    timeLoadAndOpenAll<Frm_OPlanFact>(state, "U-BENCH", 1 + kLines * (1 + kLotsPerLine) + 1);
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["goal_ms"] = 500;
}

const bool registered = onBothDatabases("OPlanFactLoadAndOpenAll", &loadAndOpenAll);

}  // namespace
