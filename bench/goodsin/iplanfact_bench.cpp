// The urgent goods-in result screen at a plant's size: an urgent order of
// 500 finished lot-managed lines with 2 000 received lots loaded into the
// grid and every line opened on its lots (F9) (goal: under 500 ms). Runs on
// the offscreen platform; PostgreSQL when the environment names a server.
// One core: the user-interface thread, offscreen.
#include "urgent_screen_runs.h"
#include "warehouse/goodsin/frm_iplanfact.h"
#include "warehouse_db.h"

namespace {

using namespace bench_db;

constexpr int kLines = 500;
constexpr int kLotsPerLine = 4;

void fill(TestDatabase& db)
{
    db.exec("INSERT INTO t_supply (code, name) VALUES ('S1', 'supplier')");
    fillFinishedUrgentOrder(db, {.lines = "t_input", .lots = "t_input_detail", .partnerCol = "supply_code", .partner = "S1"},
                            kLines, kLotsPerLine);
}

void loadAndOpenAll(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fill)) return;
    timeLoadAndOpenAll<goodsin::Frm_IPlanFact>(state, "U-BENCH", 1 + kLines * (1 + kLotsPerLine) + 1);
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["goal_ms"] = 500;
}

const bool registered = onBothDatabases("IPlanFactLoadAndOpenAll", &loadAndOpenAll);

}  // namespace
