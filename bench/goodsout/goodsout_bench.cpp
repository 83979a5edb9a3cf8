// Goods-out at its busiest: 1 000 issued lots, each confirmed in a scope of
// its own (the lot row, the line, the stock booked out), as the result entry
// screen does (goal: under 5 s for the 1 000 on each database); and the
// first row of a lot in picking order among 100 000 stock rows (goal: under
// 20 ms a call). PostgreSQL runs when the test environment names a server
// (scripts/test's variables).
// One core for the benchmark's thread (SQLite inside it; PostgreSQL's server
// works beside it).
#include "platform/ui/message.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/users/person.h"
#include "warehouse_db.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace bench_db;

constexpr int kLots = 1000;
constexpr int kStockRows = 100000;

void fill(TestDatabase& db)
{
    db.exec(
        "INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, fifoflag, flag1, callout) "
        "VALUES ('01', '部品倉庫', '2', '1', '0', '0', '0', '11')");
    db.exec(
        "INSERT INTO t_item (code, type, name, stock_no, cellno, deleteflag) VALUES ('P1', 'A', 'x', '01', '', '0')");
}

void issueLots(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    platform::ui::ScriptedResponder boxes;
    users::loginUser() = {"bench", "", "1"};
    for (auto _ : state) {
        state.PauseTiming();
        f->db->exec("DELETE FROM t_output_detail");
        f->db->exec("DELETE FROM t_output");
        f->db->exec("DELETE FROM t_detail");
        f->db->exec(
            "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, outnum) "
            "SELECT '01', '010101', 'P1', 'A', 'L' || n, 100000, 0 FROM (SELECT 0 AS n UNION ALL SELECT 1 UNION ALL "
            "SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) x");
        goodsout::Cls_Output out;
        out.OrderNo = "B1";
        out.IIndex = 1;
        out.Item_Code = "P1";
        out.Item_Type = "A";
        out.StockNo = "01";
        out.CellNo = "010101";
        out.RealDate = "2026-02-03 09:00:00";
        out.Status = "3";
        out.AddNew(false);
        state.ResumeTiming();
        for (int n = 1; n <= kLots; ++n) {
            frame::TransactionScope scope(out.connection());
            out.LotNo = "L" + std::to_string(n % 5);
            out.subindex = static_cast<std::int16_t>(n);
            out.RealNum = 2;
            if (out.AddNew_B(false) != 1 || out.Update(2) != 1 || out.TotalUpd() != 1 || !scope.Commit()) {
                state.SkipWithError("an issue failed");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kLots);
}

void firstInPickingOrder(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    platform::ui::ScriptedResponder boxes;
    f->db->exec("DELETE FROM t_detail");
    // 100 000 rows: 1 000 lots of P1 in 100 cells, first-in dates spread.
    std::string values;
    for (int n = 0; n < kStockRows; ++n) {
        if (!values.empty()) values += ", ";
        values += "('01', 'C" + std::to_string(n % 100) + "', 'P1', 'A', 'K" + std::to_string(n / 100) +
                  "', 1, '2026-01-" + std::to_string(10 + n % 19) + " 00:00:00')";
        if (values.size() > 200000 || n + 1 == kStockRows) {
            f->db->exec(
                "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, firstindate) VALUES " +
                values);
            values.clear();
        }
    }
    goodsout::Cls_Output out;
    out.TargetNo = "0";
    out.Item_Code = "P1";
    out.Item_Type = "A";
    int lot = 0;
    for (auto _ : state) {
        out.LotNo = "K" + std::to_string(lot++ % 1000);
        if (out.GetPeriodData(false, false).empty()) {
            state.SkipWithError("no first row");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

[[maybe_unused]] const bool kIssueLots = onBothDatabases("IssueLots", issueLots);
[[maybe_unused]] const bool kFirstInPickingOrder = onBothDatabases("FirstInPickingOrder", firstInPickingOrder);

}  // namespace

BENCHMARK_MAIN();
