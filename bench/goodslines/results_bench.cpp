// The confirmation of an order's results through the record, as the result
// screens and the imports call it: 1 000 saved lines of one lot each,
// every lot checked (goods-out: in stock, not expired, enough of it), then
// in one transaction its lot row, its planned row, its line and its stock
// booking written (goal: under 1 s on SQLite, under 2 s on PostgreSQL, on
// each side). Data: one part in one cell, 1 000 lots of it in stock, the
// order's lines saved before the clock runs. PostgreSQL runs when the
// test environment names a server (scripts/test's variables).
// One core for the benchmark's thread (SQLite inside it; PostgreSQL's server
// works beside it).
#include "platform/ui/message.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/users/person.h"
#include "confirm_runs.h"
#include "warehouse_db.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace bench_db;
using goodslines::EnteredLine;
using goodslines::EnteredResults;
using goodslines::GoodsLine;
using goodslines::GoodsSide;

constexpr int kLots = 1000;

void fill(TestDatabase& db)
{
    db.exec(
        "INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1, fifoflag, callout) VALUES ('01', "
        "'部品倉庫', '2', '0', '1', '0', '0', '11')");
    db.exec(
        "INSERT INTO t_item (code, type, name, stock_no, cellno, trackflag, deleteflag) VALUES ('P1', 'A', "
        "'lot part', '01', 'A1', '1', '0')");
    db.exec("INSERT INTO t_dest (code, name) VALUES ('D1', 'dest')");
    db.exec("INSERT INTO t_supply (code, name) VALUES ('S1', 'supplier')");
    // Stock enough for every iteration's issue.
    db.exec(numbers(kLots) +
            "INSERT INTO t_detail (stock_no, cellno, mixno, item_code, item_type, lotno, period, realnum) SELECT "
            "'01', 'A1', '1', 'P1', 'A', 'L' || i, '20991231', 1000000 FROM n");
}

// The side's record, its saved lines of order number and their results.
struct Side {
    const GoodsSide& side;
    const char* partner;
    const char* partnerCode;
    // Shared, so that the record is deleted as its own class.
    std::shared_ptr<GoodsLine> (*make)();
};
const Side kIn{goodslines::kGoodsInSide, "supply_code", "S1",
               [] { return std::shared_ptr<GoodsLine>(std::make_shared<goodsin::Cls_Input>()); }};
const Side kOut{goodslines::kGoodsOutSide, "dest_code", "D1",
                [] { return std::shared_ptr<GoodsLine>(std::make_shared<goodsout::Cls_Output>()); }};

EnteredResults savedOrder(TestDatabase& db, const Side& s, const std::string& number)
{
    db.exec(numbers(kLots) + "INSERT INTO " + s.side.lines +
            " (orderno, indexno, orderdate, item_code, item_type, stock_no, cell_no, mix_no, denotenum, realnum, "
            "status, procflag, typeflag, lotno, period, " +
            s.partner + ") SELECT '" + number +
            "', i, '2026-02-01 00:00:00', 'P1', 'A', '01', 'A1', '1', 5, 5, '2', '1', '0', 'L' || i, '20991231', '" +
            s.partnerCode + "' FROM n");
    EnteredResults results{.orderNo = number, .realDate = "2026-02-03 00:00:00", .lines = {}};
    for (int i = 1; i <= kLots; ++i) {
        const std::string lot = "L" + std::to_string(i);
        EnteredLine line{.no = std::to_string(i),
                         .line = static_cast<std::int16_t>(i),
                         .itemCode = "P1",
                         .itemType = "A",
                         .partner = s.partnerCode,
                         .orderDate = "2026-02-01 00:00:00",
                         .stockNo = "01",
                         .cellNo = "A1",
                         .mixNo = "1",
                         .period = "20991231",
                         .procFlag = "1",
                         .denote = 5,
                         .real = 5,
                         .status = "2",
                         .tracked = true,
                         .lotRows = true};
        line.lots.push_back({.lotNo = lot,
                             .ticked = true,
                             .denote = 5,
                             .real = 5,
                             .period = "20991231",
                             .status = "2",
                             .stockNo = "01",
                             .cellNo = "A1",
                             .mixNo = "1",
                             .procFlag = "1"});
        results.lines.push_back(std::move(line));
    }
    return results;
}

void confirmLots(benchmark::State& state, Dialect d, const Side* s)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    platform::ui::ScriptedResponder boxes;
    users::loginUser() = {"bench", "", "1"};
    timeConfirms(state, *f, "B-", s->side.lots, kLots, [f, s](const std::string& number) {
        return [results = savedOrder(*f->db, *s, number), record = s->make()] {
            return record->ConfirmResults(results);
        };
    });
    state.SetItemsProcessed(state.iterations() * kLots);
    state.counters["goal_ms"] = d == Dialect::SQLite ? 1000 : 2000;
}

const bool registeredIn = onBothDatabases("GoodsInConfirmResults", &confirmLots, &kIn);
const bool registeredOut = onBothDatabases("GoodsOutConfirmResults", &confirmLots, &kOut);

}  // namespace

BENCHMARK_MAIN();
