// The expansion of a day's production: 50 orders of one product of 30
// materials in 20 batches each (30 000 mixing lines and the materials'
// goods-out demand, merged per order), each order in its own transaction
// under its lock (goal: under 5 s). The mixing lines are kept in memory
// here, so the figure is the expansion and its demand without the mixing
// table's own inserts. PostgreSQL runs when the test environment names a
// server (scripts/test's variables).
#include "platform/ui/message.h"
#include "warehouse/production/produce.h"
#include "warehouse_db.h"

#include <benchmark/benchmark.h>

#include <map>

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
    std::int64_t NextManageId() override { return manage++; }
    bool Insert(const production::MixingLine& line) override
    {
        highest[line.designationid] = line.indexno;
        ++written;
        return true;
    }
    bool HasOrder(const std::string& orderNo) override { return highest.count(orderNo) > 0; }
};

void expandOrders(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fillOrders);
    if (!f) return;
    platform::ui::ScriptedResponder boxes;
    for (auto _ : state) {
        state.PauseTiming();
        f->db->exec("DELETE FROM t_output");
        f->db->exec("DELETE FROM t_lack");
        f->db->exec("UPDATE t_product SET status = '0'");
        CountedMixing mixing;
        production::Cls_produce order;
        order.setMixingLines(&mixing);
        order.OrderDate = "2026/02/03";
        state.ResumeTiming();
        for (int n = 1; n <= kOrders; ++n)
            if (order.Export("P" + std::to_string(n), "2026-02-03") != 1) {
                state.SkipWithError("an order was not expanded");
                return;
            }
        if (mixing.written != static_cast<std::size_t>(kOrders * kMaterials * kBatches))
            state.SkipWithError("not every mixing line was written");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kOrders * kMaterials * kBatches);
}

[[maybe_unused]] const bool kExpand = onBothDatabases("ExpandOrders", expandOrders);

}  // namespace

BENCHMARK_MAIN();
