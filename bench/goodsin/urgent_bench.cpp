// The confirm of new urgent goods-in lines through the record, as the urgent
// result screen calls it: 100 new lot-managed lines of 5 lots each, every
// line checked, then in one transaction per line its number taken under the
// order's lock, its lot rows with their stock bookings and its own row
// (goal: under 1 s on each database). Data: one part, a free-location
// warehouse, each iteration a new order. PostgreSQL runs when the test
// environment names a server (scripts/test's variables). One core for the
// benchmark's thread (SQLite inside it; PostgreSQL's server works beside
// it).
#include "platform/ui/message.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/users/person.h"
#include "confirm_runs.h"
#include "warehouse_db.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace bench_db;

constexpr int kLines = 100;
constexpr int kLotsPerLine = 5;

void fill(TestDatabase& db)
{
    db.exec(
        "INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1, fifoflag, callout) VALUES ('02', "
        "'自由倉庫', '2', '1', '1', '0', '0', '11')");
    db.exec(
        "INSERT INTO t_item (code, type, name, stock_no, cellno, trackflag, deleteflag) VALUES ('P1', 'A', "
        "'lot part', '02', 'A1', '1', '0')");
    db.exec("INSERT INTO t_supply (code, name) VALUES ('S1', 'supplier')");
}

void confirmNewLines(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    platform::ui::ScriptedResponder boxes;
    users::loginUser() = {"bench", "", "1"};
    timeConfirms(state, *f, "U-", "t_input_detail", kLines * kLotsPerLine, [](const std::string& number) {
        return [results = urgentOrder(number, "S1", kLines, kLotsPerLine)] { return goodsin::Cls_Input().ConfirmUrgentLines(results); };
    });
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["goal_ms"] = 1000;
}

const bool registered = onBothDatabases("GoodsInConfirmUrgentLines", &confirmNewLines);

}  // namespace

BENCHMARK_MAIN();
