// The production benchmarks, each on both databases (PostgreSQL when the
// test environment names a server, scripts/test's variables):
// - the expansion of a day's production: 50 orders of one product of 30
//   materials in 20 batches each (30 000 mixing lines and the materials'
//   goods-out demand, merged per order), each order in its own transaction
//   under its lock (goal: under 5 s); once with the mixing lines kept in
//   memory (the expansion and its demand alone), once into the mixing
//   table through its record class;
// - a daily close cycle of the mixing lines over 100 000 lines and 90 000
//   results: copy, export rows, history copy and clean-up (goal: under
//   10 s);
// - the mixing progress count over 100 000 lines (goal: under 200 ms).
// One core for the benchmark's thread (SQLite inside it; PostgreSQL's server
// works beside it).
#include "platform/ui/message.h"
#include "warehouse/production/combination.h"
#include "warehouse/production/produce.h"
#include "warehouse_db.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <type_traits>

namespace {

using namespace bench_db;

constexpr int kOrders = 50;
constexpr int kMaterials = 30;
constexpr int kBatches = 20;

// 30 materials of 10 each (F 300), batch weight 0.3 (per-batch target 10)
// and quantity 20: B is 20.
void fillOrders(TestDatabase& db)
{
    db.exec("INSERT INTO t_goods (code, symbol, name, std_value, scale_mode) VALUES ('G1', 'S', 'product', 1, '0')");
    db.exec(numbers(kMaterials) +
            "INSERT INTO t_item (code, type, name, unit_code, stock_no, cellno, tare, scaleno) SELECT 'M' || i, 'T', "
            "'material', '01', '01', 'A1', 0, '1' FROM n");
    db.exec(numbers(kMaterials) +
            "INSERT INTO t_relation (parent_cd, parent_tp, sub_cd, sub_tp, relation_flg, order_flg, mode_flg, memo1, "
            "num, max_num, min_num) SELECT 'G1', '', 'M' || i, 'T', '2', i, '0', '', 10, 11, 9 FROM n");
    db.exec(numbers(kOrders) +
            "INSERT INTO t_product (orderno, indexno, product_code, orderdate, denotenum, lotno, batchweight, status) "
            "SELECT 'P' || i, 1, 'G1', '2026-02-03 00:00:00', 20, 'L' || i, 0.3, '0' FROM n");
}

class CountedMixing : public production::MixingLines {
public:
    std::map<std::string, std::int32_t> highest;
    std::int64_t manage = 0;
    std::size_t written = 0;
    std::int32_t NextLineNo(const std::string& orderNo) override { return highest[orderNo] + 1; }
    std::int64_t NextManageId() override { return manage; }
    bool Insert(const std::vector<production::MixingLine>& lines) override
    {
        for (const production::MixingLine& line : lines) {
            highest[line.designationid] = line.indexno;
            manage = std::max(manage, line.manageid + 1);
        }
        written += lines.size();
        return true;
    }
    bool HasOrder(const std::string& orderNo) override { return highest.count(orderNo) > 0; }
};

// The day's expansion, its mixing lines kept by Mixing: counted in memory,
// or written into the mixing table by its record class.
template <class Mixing>
void expandOrders(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fillOrders);
    if (!f) return;
    platform::ui::ScriptedResponder boxes;
    for (auto _ : state) {
        state.PauseTiming();
        f->db->exec("DELETE FROM t_output");
        f->db->exec("DELETE FROM t_lack");
        f->db->exec("DELETE FROM t_combination");
        f->db->exec("UPDATE t_product SET status = '0'");
        Mixing mixing;
        production::Cls_produce order;
        order.setMixingLines(&mixing);
        order.OrderDate = "2026/02/03";
        state.ResumeTiming();
        for (int n = 1; n <= kOrders; ++n)
            if (order.Export("P" + std::to_string(n), "2026-02-03") != 1) {
                state.SkipWithError("an order was not expanded");
                return;
            }
        state.PauseTiming();
        std::size_t written = 0;
        if constexpr (std::is_same_v<Mixing, CountedMixing>) {
            written = mixing.written;
        } else {
            const auto rows = f->db->query("SELECT count(*) FROM t_combination");
            written = rows.empty() ? 0 : std::stoul(rows[0][0]);
        }
        state.ResumeTiming();
        if (written != static_cast<std::size_t>(kOrders * kMaterials * kBatches)) {
            state.SkipWithError("not every mixing line was written");
            return;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kOrders * kMaterials * kBatches);
}

[[maybe_unused]] const bool kExpand = onBothDatabases("ExpandOrders", expandOrders<CountedMixing>);
[[maybe_unused]] const bool kExpandIntoTable =
    onBothDatabases("ExpandOrdersIntoTheTable", expandOrders<production::Cls_Combination>);

// 1000 orders of 5 batches of 20 lines: 100 000 lines. Every batch but the
// last of each order is finished, and every finished line has one result
// (80 000); the last batch has one line under way.
constexpr int kMixOrders = 1000;
constexpr int kMixBatches = 5;
constexpr int kMixLines = 20;
constexpr int kMixRows = kMixOrders * kMixBatches * kMixLines;

void fillMixing(TestDatabase& db)
{
    db.exec(numbers(kMixRows) +
            "INSERT INTO t_combination (designationid, indexno, currentnum, totalnum, orderflg, maketime, artcd, "
            "artname, artbatch, artbatch2, stockcd, stockname, stockunit, designation, maximum, minimum, tare, "
            "weight1, status, stockbatch, workno) SELECT 'D' || ((i - 1) / 100), ((i - 1) % 100) + 1, "
            "(((i - 1) % 100) / 20) + 1, 5, ((i - 1) % 20) + 1, '2026-02-03 08:00:00', 'G1', 'product', 'L', 'S', "
            "'M' || ((i - 1) % 20), 'material', '01', 10, 11, 9, 0, 0, CASE WHEN ((i - 1) % 100) = 99 THEN '1' ELSE '2' END, 'B', "
            "'op' FROM n");
    db.exec("UPDATE t_combination SET weight1 = 10 WHERE status = '2'");
    db.exec(
        "INSERT INTO t_combination_detail (designationid, indexno, subindexno, orderflg, currentnum, totalnum, "
        "artcd, artname, artbatch, artbatch2, stockcd, stockname, designation, maximum, minimum, tare, stockbatch, "
        "weight1, workno, workflg, maketime) SELECT designationid, indexno, 1, orderflg, currentnum, totalnum, "
        "artcd, artname, artbatch, artbatch2, stockcd, stockname, designation, maximum, minimum, tare, stockbatch, "
        "weight1, workno, '0', maketime FROM t_combination WHERE currentnum < 5");
    // The close deletes what it closes: the benchmark puts it back from a
    // copy of its own.
    db.exec("CREATE TABLE bench_lines AS SELECT * FROM t_combination");
    db.exec("CREATE TABLE bench_results AS SELECT * FROM t_combination_detail");
}

void closeCycle(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fillMixing);
    if (!f) return;
    platform::ui::ScriptedResponder boxes;
    for (auto _ : state) {
        state.PauseTiming();
        f->db->exec("DELETE FROM t_combination");
        f->db->exec("DELETE FROM t_combination_detail");
        f->db->exec("DELETE FROM t_history");
        f->db->exec("INSERT INTO t_combination SELECT * FROM bench_lines");
        f->db->exec("INSERT INTO t_combination_detail SELECT * FROM bench_results");
        production::Cls_Combination mixing;
        state.ResumeTiming();
        const std::int32_t exported = mixing.GetDataForExport(1);
        const std::int32_t copied = mixing.BackToHistory(2);
        const std::int32_t deleted = mixing.DeleteDataForReport(2);
        const std::int32_t finished = kMixOrders * (kMixBatches - 1) * kMixLines;
        if (exported != finished || copied != 2 * finished || deleted != 2 * finished) {
            state.SkipWithError("the cycle did not close the finished batches");
            return;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kMixRows);
}

[[maybe_unused]] const bool kClose = onBothDatabases("MixingCloseCycle", closeCycle);

void progressCount(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fillMixing);
    if (!f) return;
    f->db->exec("DELETE FROM t_combination");
    f->db->exec("INSERT INTO t_combination SELECT * FROM bench_lines");
    production::Cls_Combination mixing;
    for (auto _ : state)
        if (mixing.GetODayNumRepo("", true, false) != kMixOrders) {
            state.SkipWithError("not every order was counted");
            return;
        }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kMixRows);
}

[[maybe_unused]] const bool kProgress = onBothDatabases("MixingProgressCount", progressCount);

}  // namespace

BENCHMARK_MAIN();
