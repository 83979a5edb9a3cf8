// Results and lot results run through RunCommand on SQLite and PostgreSQL,
// with requests laid out by the terminal simulator. After each road the
// stock rows must equal what an independent set-based query makes of the
// stock the test seeded and the lot rows of the lines that were booked.
#include "databases.h"
#include "sim/result_requests.h"
#include "sim/terminal_sim.h"

#include "commands/booking.h"
#include "commands/order_relation.h"
#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "platform/text.h"
#include "terminalserver/dispatch.h"
#include "terminalserver/replies.h"
#include "terminalserver/statement_faults.h"

#include <gtest/gtest.h>

#include <functional>

namespace terminalserver {
namespace {

using platform::testing::Dialect;
using Rows = std::vector<std::vector<std::string>>;

// A stock row the road starts from: cell, item, lot, quantity.
struct Seed {
    const char* cell;
    const char* item;
    const char* lot;
    const char* quantity;
};

// One request of the road and the result code its reply must carry.
struct Step {
    std::string code;
    std::string fields;
    int result = 0;
};

struct Road {
    std::string name;
    std::vector<Seed> stock = {};
    std::vector<Step> steps = {};
    std::string operFlag = "111111";
    std::string mixflag = "2";
};
WMS_CASE_PRINTS_NAME(Road)

sim::LotFields lot(const char* order, long index, const char* cell, const char* lotNo, long sub, long quantity)
{
    sim::LotFields f;
    f.itemCode = "P1";
    f.itemType = "A";
    f.orderNo = order;
    f.indexNo = index;
    f.cellNo = cell;
    f.lotNo = lotNo;
    f.subindex = sub;
    f.period = "20270101";
    f.quantity = quantity;
    return f;
}
Step addLot(const char* code, const char* order, long index, const char* cell, const char* lotNo, long sub,
            long quantity, int result = 0)
{
    return {code, sim::lotFields(lot(order, index, cell, lotNo, sub, quantity)), result};
}
Step changeLot(const char* code, const char* order, long index, const char* cell, const char* lotNo, long sub,
               long quantity)
{
    sim::LotFields f = lot(order, index, cell, lotNo, sub, quantity);
    f.action = sim::LotAction::Change;
    return {code, sim::lotFields(f), 0};
}
Step deleteLot(const char* code, const char* order, long index, long sub)
{
    sim::LotFields f = lot(order, index, "", "", sub, 0);
    f.action = sim::LotAction::Delete;
    return {code, sim::lotFields(f), 0};
}
sim::ResultFields resultOf(const char* order, long index, long quantity, const char* cell = "")
{
    sim::ResultFields f;
    f.itemCode = "P1";
    f.itemType = "A";
    f.orderNo = order;
    f.indexNo = index;
    f.quantity = quantity;
    f.cellNo = cell;
    f.reasonCode = "1001";
    f.partnerCode = "D01";
    return f;
}
Step result(const char* code, const char* order, long index, long quantity, int expected = 0, const char* cell = "",
            bool inspected = false)
{
    sim::ResultFields f = resultOf(order, index, quantity, cell);
    f.inspected = inspected;
    return {code, sim::resultFields(f), expected};
}

// A count of P1's lot L1 in C1.
Step count(const char* code, const char* order, long index, long quantity)
{
    sim::CountFields f;
    f.cellNo = "C1";
    f.itemCode = "P1";
    f.itemType = "A";
    f.lotNo = "L1";
    f.orderNo = order;
    f.indexNo = index;
    f.quantity = quantity;
    return {code, sim::countFields(f), 0};
}

// OUT1's line closed after its inspection, and an inspected lot row of it.
Step inspectionClose()
{
    sim::InspectResultFields f;
    f.itemCode = "P1";
    f.itemType = "A";
    f.orderNo = "OUT1";
    f.indexNo = 1;
    f.quantity = 300;
    f.groupNo = 4;
    return {"0017", sim::inspectResultFields(f), 0};
}
Step inspectedLot(char action, long sub)
{
    sim::LotInspectFields f;
    f.itemCode = "P1";
    f.itemType = "A";
    f.orderNo = "OUT1";
    f.indexNo = 1;
    f.cellNo = "C1";
    f.lotNo = "L1";
    f.subindex = sub;
    f.action = action;
    f.quantity = 300;
    return {"0060", sim::lotInspectFields(f), 0};
}

// IN1's line with more lot rows than a page of them holds (ten), every
// one of them booked by its result; and OUT1's with a page exactly full.
std::vector<Step> lotsPastAPage()
{
    std::vector<Step> steps;
    long in = 0, out = 0;
    for (long sub = 1; sub <= 12; ++sub) {
        const std::string lot = "L" + std::to_string(sub);
        steps.push_back(addLot("0043", "IN1", 1, sub % 2 ? "C1" : "C2", lot.c_str(), sub, 100 * sub));
        in += 100 * sub;
    }
    steps.push_back(result("0011", "IN1", 1, in));
    for (long sub = 1; sub <= 10; ++sub) {
        const std::string lot = "L" + std::to_string(sub);
        steps.push_back(addLot("0044", "OUT1", 1, sub % 2 ? "C1" : "C2", lot.c_str(), sub, 10 * sub));
        out += 10 * sub;
    }
    steps.push_back(result("0013", "OUT1", 1, out));
    return steps;
}

// Orders IN1 and OUT1 have line 1 out on a terminal; UI1 and UO1 are the
// urgent entries' orders, without lines until their result.
const std::vector<Road> kRoads{
    {.name = "GoodsInTwoLotsAndOneOfNothing",
     .steps = {addLot("0043", "IN1", 1, "C1", "L1", 1, 500), addLot("0043", "IN1", 1, "C1", "L1", 2, 0),
               addLot("0043", "IN1", 1, "C2", "L3", 3, 300), result("0011", "IN1", 1, 800)}},
    {.name = "GoodsInOntoAStockRow",
     .stock = {{"C1", "P1", "L1", "10"}},
     .steps = {addLot("0043", "IN1", 1, "C1", "L1", 1, 500), result("0011", "IN1", 1, 500)}},
    {.name = "GoodsOutOfAStockRow",
     .stock = {{"C1", "P1", "L1", "10"}},
     .steps = {addLot("0044", "OUT1", 1, "C1", "L1", 1, 425), result("0013", "OUT1", 1, 425)}},
    {.name = "GoodsOutOfMissingStock",
     .steps = {addLot("0044", "OUT1", 1, "C1", "L9", 1, 200), result("0013", "OUT1", 1, 200)}},
    {.name = "UrgentGoodsInTakesThePendingCell",
     .steps = {addLot("0043", "UI1", 1, "C3", "L5", 1, 700), result("0012", "UI1", 1, 700)}},
    {.name = "UrgentGoodsOut",
     .stock = {{"C2", "P1", "L2", "3"}},
     .steps = {addLot("0044", "UO1", 1, "C2", "L2", 1, 300), result("0014", "UO1", 1, 300, 0, "C2")}},
    {.name = "LotsChangedAndDeletedBeforeTheResult",
     .steps = {addLot("0043", "IN1", 1, "C1", "L1", 1, 500), addLot("0043", "IN1", 1, "C2", "L2", 2, 100),
               changeLot("0043", "IN1", 1, "C2", "L7", 2, 250), addLot("0043", "IN1", 1, "C1", "L1", 3, 100),
               deleteLot("0043", "IN1", 1, 3), result("0011", "IN1", 1, 750)}},
    {.name = "ResultSentTwiceIsBookedOnce",
     .steps = {addLot("0043", "IN1", 1, "C1", "L1", 1, 500), result("0011", "IN1", 1, 500),
               result("0011", "IN1", 1, 500), addLot("0044", "OUT1", 1, "C1", "L1", 1, 100),
               result("0013", "OUT1", 1, 100), result("0013", "OUT1", 1, 100),
               addLot("0043", "UI1", 1, "C2", "L2", 1, 100), result("0012", "UI1", 1, 100, 0, "C2"),
               result("0012", "UI1", 1, 100, 0, "C2")}},
    {.name = "LotAddSentTwiceIsOneRow",
     .steps = {addLot("0043", "IN1", 1, "C1", "L1", 1, 500), addLot("0043", "IN1", 1, "C1", "L1", 1, 500),
               result("0011", "IN1", 1, 500)}},
    {.name = "GoodsInWithBookingSwitchedOff",
     .steps = {addLot("0043", "IN1", 1, "C1", "L1", 1, 500), result("0011", "IN1", 1, 500),
               addLot("0044", "OUT1", 1, "C1", "L1", 1, 100), result("0013", "OUT1", 1, 100)},
     .operFlag = "011111"},
    {.name = "InspectedGoodsInBooksNothing",
     .steps = {addLot("0043", "IN1", 1, "C1", "L1", 1, 500), result("0011", "IN1", 1, 500, 0, "", true)}},
    {.name = "ResultForAnUnknownLine",
     .steps = {result("0011", "IN9", 1, 500, 101), result("0013", "OUT1", 2, 5, 101)}},
    {.name = "UrgentGoodsInWithoutACellToTake", .steps = {result("0012", "UI1", 1, 500, 111)}},
    {.name = "LotIntoAnUnknownCell", .steps = {addLot("0043", "IN1", 1, "C7", "L1", 1, 500, 111)}},
    {.name = "LotBesideAnotherItem",
     .stock = {{"C1", "P2", "L1", "4"}},
     .steps = {addLot("0043", "IN1", 1, "C1", "L1", 1, 500, 112), addLot("0044", "OUT1", 1, "C1", "L1", 1, 5, 112)}},
    {.name = "LotBesideAnotherLotOfOneLotCells",
     .stock = {{"C1", "P1", "L1", "4"}},
     .steps = {addLot("0043", "IN1", 1, "C1", "L2", 1, 500, 112), addLot("0043", "IN1", 1, "C1", "L1", 1, 500)},
     .mixflag = "0"},
    {.name = "MixedCellsTakeAnything",
     .stock = {{"C1", "P2", "L1", "4"}},
     .steps = {addLot("0043", "IN1", 1, "C1", "L1", 1, 500), result("0011", "IN1", 1, 500)},
     .mixflag = "1"},
    {.name = "LotRowsPastAPageAreEachBooked", .steps = lotsPastAPage()},
    {.name = "LotWithoutACellGoesWhereTheItemLies",
     .stock = {{"C2", "P1", "L0", "1"}},
     .steps = {addLot("0043", "IN1", 1, "", "L1", 1, 500), result("0011", "IN1", 1, 500)}},
};

std::string frameOf(const Step& s)
{
    return sim::request(3, s.code, s.fields);
}

// The result code of the command's own reply; -1 for the error reply
// (1099), whose digits at that place are no result code.
int resultCode(const std::string& reply)
{
    sim::Reply r{reply};
    EXPECT_EQ(sim::check(r), "") << reply;
    if (r.code() == "1099") return -1;
    return std::stoi(r.data().substr(2, 3));
}

// The typeflags of the lines whose lots were booked, by OPERFLAG.
std::string bookedKinds(const std::string& operFlag, std::size_t instruction, std::size_t urgent)
{
    std::string kinds = "'x'";
    if (operFlag[instruction] != '0') kinds += ", '0'";
    if (operFlag[urgent] != '0') kinds += ", '2'";
    return kinds;
}

const char* kStockNow =
    "SELECT stock_no, cellno, item_code, item_type, lotno, CAST(round(realnum * 1000) AS INTEGER), "
    "CAST(round(coalesce(innum, 0) * 1000) AS INTEGER), CAST(round(coalesce(outnum, 0) * 1000) AS INTEGER) "
    "FROM t_detail ORDER BY 1, 2, 3, 4, 5";

// The seeded stock plus the lots of every finished goods-in line, less
// those of every finished goods-out line, summed per stock row.
std::string oracleSql(const std::string& operFlag)
{
    const std::string side =
        " l JOIN {d} d ON d.stock_no = l.stock_no AND d.orderno = l.orderno AND "
        "d.indexno = l.indexno WHERE l.status = '3' AND d.realnum <> 0 AND l.typeflag IN ";
    auto of = [&](const char* lines, const char* detail, const std::string& kinds) {
        std::string s = side;
        s.replace(s.find("{d}"), 3, detail);
        return std::string(" FROM ") + lines + s + "(" + kinds + ")";
    };
    return "SELECT stock_no, cellno, item_code, item_type, lotno, CAST(round(sum(q) * 1000) AS INTEGER), "
           "CAST(round(sum(i) * 1000) AS INTEGER), CAST(round(sum(o) * 1000) AS INTEGER) FROM ("
           "SELECT stock_no, cellno, item_code, item_type, lotno, realnum AS q, 0 AS i, 0 AS o FROM seed_detail "
           "UNION ALL SELECT l.stock_no, d.cell_no, l.item_code, l.item_type, d.lotno, d.realnum, d.realnum, 0" +
           of("t_input", "t_input_detail", bookedKinds(operFlag, 0, 1)) +
           " UNION ALL SELECT l.stock_no, d.cell_no, l.item_code, l.item_type, d.lotno, -d.realnum, 0, d.realnum" +
           of("t_output", "t_output_detail", bookedKinds(operFlag, 2, 3)) +
           ") x GROUP BY stock_no, cellno, item_code, item_type, lotno ORDER BY 1, 2, 3, 4, 5";
}

// A warehouse 01 with cells C1-C3 and mixing of one item's lots, lines
// IN1/1 and OUT1/1 out on terminal 3.
template <class Case>
class ResultDatabase : public testing_db::OnBothDatabasesOf<std::tuple<Dialect, Case>> {
protected:
    const Case& param() const { return std::get<1>(this->GetParam()); }

    void SetUp() override
    {
        testing_db::OnBothDatabasesOf<std::tuple<Dialect, Case>>::SetUp();
        if (this->HasFatalFailure() || this->IsSkipped()) return;
        session = std::make_unique<platform::testing::TestDatabase::Session>(*this->db);
        data.warehouses[1] = {"倉庫一", "01", "1", "1", "0", "0", "2", true};
        slot.number = 3;
        seedLines();
    }
    void seedLines()
    {
        for (const char* cell : {"C1", "C2", "C3"})
            exec("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', '" + std::string(cell) + "', '00')");
        exec(
            "INSERT INTO t_input (stock_no, orderno, indexno, item_code, item_type, status, procflag, typeflag, "
            "denotenum) VALUES ('01', 'IN1', 1, 'P1', 'A', '1', '1', '0', 8)");
        exec(
            "INSERT INTO t_output (stock_no, orderno, indexno, item_code, item_type, status, procflag, "
            "typeflag, denotenum) VALUES ('01', 'OUT1', 1, 'P1', 'A', '4', '1', '0', 8)");
    }
    // On one connection kept open: a test seeds many rows.
    void exec(const std::string& sql) { session->exec(sql); }
    void seedStock(const Seed& s)
    {
        exec(
            "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, innum, outnum) "
            "VALUES ('01', '" +
            std::string(s.cell) + "', '" + s.item + "', 'A', '" + s.lot + "', " + s.quantity + ", 0, 0)");
    }
    Rows query(const std::string& sql) { return platform::testing::oracleQuery(this->root, *this->db, sql); }

    CommandRun run(const std::string& frame)
    {
        const RequestFrame request(frame);
        return RunCommand(request, data, &slot, clock, this->connection.get());
    }

    std::unique_ptr<platform::testing::TestDatabase::Session> session;
    ServerData data;
    TerminalSlot slot;
    platform::FixedClock clock{platform::makeLocalTime(2026, 12, 28, 10, 30, 15)};
};

class ResultRoads : public ResultDatabase<Road> {
protected:
    const Road& road() const { return param(); }
    void SetUp() override
    {
        ResultDatabase::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        data.warehouses[1].mixflag = road().mixflag;
        data.operFlag = road().operFlag;
        for (const Seed& s : road().stock) seedStock(s);
        exec("CREATE TABLE seed_detail AS SELECT * FROM t_detail");
    }
};

TEST_P(ResultRoads, StockEqualsTheBookedLots)
{
    for (std::size_t i = 0; i < road().steps.size(); ++i) {
        const Step& s = road().steps[i];
        const CommandRun r = run(frameOf(s));
        EXPECT_EQ(resultCode(r.reply), s.result) << "step " << i << " (" << s.code << ")";
        EXPECT_FALSE(r.failed) << "step " << i;
    }
    EXPECT_EQ(query(kStockNow), query(oracleSql(road().operFlag)));
}
ON_BOTH_DATABASES_WITH(ResultRoads, kRoads);

// A goods-in lot makes its stock row with the lot's expiry; a row that is
// there keeps its own, whichever writer made it.
struct ExpiryCase {
    std::string name;
    std::optional<std::string> rowExpiry;  // the row before the receipt; nothing: no row
    std::string after;
};
WMS_CASE_PRINTS_NAME(ExpiryCase)

const std::vector<ExpiryCase> kExpiries{
    {"ANewRowTakesTheLotsExpiry", std::nullopt, "20270101"},
    {"ARowThereKeepsItsOwn", "20261231", "20261231"},
    {"ARowWithoutAnExpiryKeepsNone", "", ""},
};

class ReceiptExpiry : public ResultDatabase<ExpiryCase> {};

TEST_P(ReceiptExpiry, IsTheLotsOnlyForARowTheReceiptMakes)
{
    if (const auto& e = param().rowExpiry)
        exec(
            "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, innum, period) VALUES "
            "('01', 'C1', 'P1', 'A', 'L1', 2, 0, " +
            (e->empty() ? std::string("NULL") : "'" + *e + "'") + ")");
    for (const Step& s : {addLot("0043", "IN1", 1, "C1", "L1", 1, 500), result("0011", "IN1", 1, 500)}) {
        const CommandRun r = run(frameOf(s));
        ASSERT_EQ(resultCode(r.reply), 0) << r.reply;
    }
    EXPECT_EQ(query("SELECT coalesce(period, ''), CAST(round(realnum * 100) AS INTEGER), "
                    "CAST(round(innum * 100) AS INTEGER) FROM t_detail"),
              (Rows{{param().after, param().rowExpiry ? "700" : "500", "500"}}));
}
ON_BOTH_DATABASES_WITH(ReceiptExpiry, kExpiries);

// A statement of the command that the database refuses: an injected
// trigger fails the first write that meets its condition (written in
// SQLite's words; PostgreSQL's are made from them).
struct Fault {
    std::string name;
    std::string table, event, condition;
    Step step;  // with the code its reply must carry
};
WMS_CASE_PRINTS_NAME(Fault)

const std::vector<Fault> kFaults{
    {"StockRowUpsert", "t_detail", "INSERT", "1", result("0011", "IN1", 1, 800, 108)},
    {"StockRowCount", "t_detail", "UPDATE", "NEW.innum IS NOT OLD.innum", result("0011", "IN1", 1, 800, 108)},
    {"LastInDate", "t_detail", "UPDATE", "NEW.lastindate IS NOT OLD.lastindate", result("0011", "IN1", 1, 800, 109)},
    {"FirstInDate", "t_detail", "UPDATE", "NEW.firstindate IS NOT OLD.firstindate", result("0011", "IN1", 1, 800, 110)},
    {"LineUpdate", "t_input", "UPDATE", "NEW.status IS NOT OLD.status", result("0011", "IN1", 1, 800, 102)},
    {"StockRowIssue", "t_detail", "UPDATE", "NEW.outnum IS NOT OLD.outnum", result("0013", "OUT1", 1, 100, 108)},
    {"OutLineUpdate", "t_output", "UPDATE", "NEW.status IS NOT OLD.status", result("0013", "OUT1", 1, 100, 102)},
    {"UrgentInLineInsert", "t_input", "INSERT", "1", result("0012", "UI1", 1, 100, 104, "C2")},
    {"UrgentOutLineInsert", "t_output", "INSERT", "1", result("0014", "UO1", 1, 100, 102, "C2")},
    {"LotRowInsert", "t_input_detail", "INSERT", "1", addLot("0043", "IN1", 1, "C1", "L1", 9, 100, 105)},
    {"LotRowChange",
     "t_input_detail",
     "UPDATE",
     "1",
     {changeLot("0043", "IN1", 1, "C1", "L1", 1, 100).code, changeLot("0043", "IN1", 1, "C1", "L1", 1, 100).fields,
      105}},
    {"OutLotRowDelete",
     "t_output_detail",
     "DELETE",
     "1",
     {deleteLot("0044", "OUT1", 1, 1).code, deleteLot("0044", "OUT1", 1, 1).fields, 105}},
};

std::string pgCondition(std::string c)
{
    if (c == "1") return "true";
    for (std::size_t at; (at = c.find(" IS NOT ")) != std::string::npos;) c.replace(at, 8, " IS DISTINCT FROM ");
    return c;
}

// Everything a result or lot can change, as the client shows it.
const char* const kSnapshots[] = {
    "SELECT * FROM t_detail ORDER BY cellno, lotno",
    "SELECT * FROM t_input ORDER BY orderno, indexno",
    "SELECT * FROM t_output ORDER BY orderno, indexno",
    "SELECT * FROM t_input_detail ORDER BY orderno, indexno, subindex",
    "SELECT * FROM t_output_detail ORDER BY orderno, indexno, subindex",
    "SELECT * FROM t_check ORDER BY orderno, indexno",
};

// Lines IN1, OUT1 and the urgent UI1 and UO1 with a lot row each, stock
// under OUT1's lot, cells that take anything.
template <class Case>
class FaultLines : public ResultDatabase<Case> {
protected:
    void SetUp() override
    {
        ResultDatabase<Case>::SetUp();
        if (this->HasFatalFailure() || this->IsSkipped()) return;
        seedFaultLines();
        this->data.warehouses[1].mixflag = "1";
    }
    void seedFaultLines()
    {
        this->seedStock({"C1", "P1", "L1", "10"});
        const char* lots[][5] = {
            {"IN1", "1", "C1", "L1", "5"}, {"IN1", "2", "C2", "L2", "3"}, {"UI1", "1", "C2", "L2", "1"}};
        for (auto& l : lots)
            exec(std::string("INSERT INTO t_input_detail (stock_no, orderno, indexno, subindex, cell_no, lotno, "
                             "realnum, item_code) VALUES ('01', '") +
                 l[0] + "', 1, " + l[1] + ", '" + l[2] + "', '" + l[3] + "', " + l[4] + ", 'P1')");
        for (const char* order : {"OUT1", "UO1"})
            exec(std::string("INSERT INTO t_output_detail (stock_no, orderno, indexno, subindex, cell_no, lotno, "
                             "realnum) VALUES ('01', '") +
                 order + "', 1, 1, 'C1', 'L1', 1)");
        // A stocktaking line of the stock row out on the terminal.
        exec(
            "INSERT INTO t_check (stock_no, orderno, indexno, item_code, item_type, cell_no, lotno, status, procflag) "
            "VALUES ('01', 'CK1', 1, 'P1', 'A', 'C1', 'L1', '1', '1')");
    }
    std::vector<Rows> snapshot()
    {
        std::vector<Rows> all;
        for (const char* q : kSnapshots) all.push_back(this->query(q));
        return all;
    }
    void exec(const std::string& sql) { ResultDatabase<Case>::exec(sql); }
};

class ResultFaults : public FaultLines<Fault> {
protected:
    void SetUp() override
    {
        FaultLines::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        const Fault& f = param();
        if (db->dialect() == Dialect::SQLite) {
            exec("CREATE TRIGGER injected BEFORE " + f.event + " ON " + f.table + " WHEN " + f.condition +
                 " BEGIN SELECT RAISE(ABORT, 'injected fault'); END");
        } else {
            exec(
                "CREATE FUNCTION injected() RETURNS trigger LANGUAGE plpgsql AS "
                "$$BEGIN RAISE EXCEPTION 'injected fault'; END$$");
            exec("CREATE TRIGGER injected BEFORE " + f.event + " ON " + f.table + " FOR EACH ROW WHEN (" +
                 pgCondition(f.condition) + ") EXECUTE FUNCTION injected()");
        }
    }
};

TEST_P(ResultFaults, ARefusedStatementKeepsNothingAndAnswersItsCode)
{
    const std::vector<Rows> before = snapshot();
    const CommandRun r = run(frameOf(param().step));
    EXPECT_EQ(resultCode(r.reply), param().step.result);
    EXPECT_TRUE(r.failed);
    EXPECT_TRUE(r.triggerFiles.empty());
    EXPECT_EQ(snapshot(), before);
}
ON_BOTH_DATABASES_WITH(ResultFaults, kFaults);

// Every statement of a command failing in turn, planted in the statement
// layer: the code its reply must carry when statement n (from 1) fails.
struct SeamCase {
    std::string name;
    Step step;  // the request, with the code of a run without a fault
    std::vector<int> codes;
    // On PostgreSQL, where they differ: the server's commands also take
    // the locks that the file database's single writer needs not.
    std::vector<int> serverCodes = {};
    const std::vector<int>& on(Dialect d) const
    {
        return d == Dialect::PostgreSQL && !serverCodes.empty() ? serverCodes : codes;
    }
};
WMS_CASE_PRINTS_NAME(SeamCase)

const std::vector<SeamCase> kSeams{
    // The line and its mark, the reason, the line's lot rows (a page that
    // is not full is the last), then per lot row its stock row, its upsert
    // and totals (a receipt's upsert counts its own) and its dates. IN1 has
    // two lot rows, the others one.
    {"GoodsInResult",
     result("0011", "IN1", 1, 800),
     {101, 102, 106, 106, 107, 108, 109, 110, 107, 108, 109, 110}},
    {"GoodsOutResult", result("0013", "OUT1", 1, 100), {101, 102, 106, 106, 107, 108, 108, 109}},
    // The urgent ones look for their line (on the server under its lock)
    // and insert it after the booking.
    {"UrgentGoodsInResult",
     result("0012", "UI1", 1, 100, 0, "C2"),
     {104, 106, 106, 107, 108, 109, 110, 104},
     {104, 104, 106, 106, 107, 108, 109, 110, 104}},
    {"UrgentGoodsOutResult",
     result("0014", "UO1", 1, 100, 0, "C2"),
     {102, 106, 106, 107, 108, 108, 109, 102},
     {102, 102, 106, 106, 107, 108, 108, 109, 102}},
    // The cell check, then the row replaced (on the server under the
    // line's lock). A cell check that could not read the cell found out
    // nothing: its failed statement answers (ErrorReply, -1), no "cell
    // does not exist".
    {"LotIn", addLot("0043", "IN1", 1, "C1", "L1", 9, 100), {-1, 105, 105}, {-1, 105, 105, 105}},
    {"LotOut", addLot("0044", "OUT1", 1, "C1", "L1", 9, 100), {-1, 105, 105}, {-1, 105, 105, 105}},
    {"LotChange", changeLot("0043", "IN1", 1, "C2", "L2", 1, 700), {105}},
    {"LotDelete", deleteLot("0044", "OUT1", 1, 1), {105}},
    // The line's state and its confirmation, the row read and replaced,
    // the quantity it held into the line.
    {"CountResult", count("0015", "CK1", 1, 700), {101, 102, 107, 108, 102}},
    // The row read and replaced, the highest line (on the server under the
    // order's lock), the new line.
    {"UrgentCountResult", count("0016", "UC1", 0, 700), {107, 108, 102, 102}, {107, 108, 102, 102, 102}},
    // The line's state (on the server under its lock) and its close, its
    // lot row booked as for a goods-out result but without dates, the
    // issued quantities made the inspected ones.
    {"InspectionClose",
     inspectionClose(),
     {101, 102, 106, 107, 108, 108, 102},
     {101, 101, 102, 106, 107, 108, 108, 102}},
    // The cell check, then the row.
    {"InspectedLotAdded", inspectedLot('0', 9), {-1, 105}},
    {"InspectedLotChanged", inspectedLot('1', 1), {105}},
};

class StatementFaults : public FaultLines<SeamCase> {
protected:
    void TearDown() override { ClearStatementFault(); }
    // Back to the lines and stock the test began with.
    void reseed()
    {
        for (const char* table :
             {"t_total", "t_detail", "t_input", "t_output", "t_input_detail", "t_output_detail", "t_check"})
            exec(std::string("DELETE FROM ") + table);
        seedLines();
        seedFaultLines();
    }
    void reopen()
    {
        std::string error;
        connection.reset();
        connection = dbbridge::odbc::Connection::open({db->dsn(), "", "", {}}, &error);
        ASSERT_TRUE(connection) << error;
    }
};

TEST_P(StatementFaults, EachFailingStatementKeepsNothingAndAnswersItsCode)
{
    const SeamCase& c = param();
    const std::vector<int>& codes = c.on(db->dialect());
    const std::string frame = frameOf(c.step);
    const std::vector<Rows> before = snapshot();
    const CommandRun clean = run(frame);
    ASSERT_EQ(resultCode(clean.reply), c.step.result);
    ASSERT_FALSE(clean.failed);
    const std::vector<Rows> kept = snapshot();
    ASSERT_NE(kept, before) << "the command changes nothing";
    std::vector<StatementFault> kinds{StatementFault::Refused};
    // Only a server has a link to lose.
    if (db->dialect() == Dialect::PostgreSQL) kinds.push_back(StatementFault::LinkLost);
    for (StatementFault kind : kinds) {
        for (std::size_t n = 1; n <= codes.size() + 1; ++n) {
            SCOPED_TRACE((kind == StatementFault::Refused ? "refused statement " : "link lost at statement ") +
                         std::to_string(n));
            reseed();
            PlantStatementFault({int(n), kind});
            const CommandRun r = run(frame);
            if (n > codes.size()) {
                // The command has no more statements: it ran whole.
                EXPECT_FALSE(StatementFaultStruck());
                ClearStatementFault();
                EXPECT_EQ(resultCode(r.reply), c.step.result);
                EXPECT_EQ(snapshot(), kept);
                continue;
            }
            EXPECT_TRUE(StatementFaultStruck());
            EXPECT_EQ(resultCode(r.reply), codes[n - 1]);
            EXPECT_TRUE(r.failed);
            EXPECT_TRUE(r.triggerFiles.empty());
            EXPECT_EQ(snapshot(), before);
            // The same request once more on a new connection, as the worker
            // runs it after a failure: answered and kept as without a fault.
            reopen();
            const CommandRun again = run(frame);
            EXPECT_EQ(resultCode(again.reply), c.step.result);
            EXPECT_FALSE(again.failed);
            EXPECT_EQ(snapshot(), kept);
        }
    }
}
ON_BOTH_DATABASES_WITH(StatementFaults, kSeams);

}  // namespace
}  // namespace terminalserver

namespace terminalserver {
namespace {

// The label a committed result asks for, by its command and line.
struct LabelCase {
    std::string name;
    std::vector<Step> steps;  // the last one's request is checked
    std::vector<TriggerRequest> files;
    bool refusedName = false;  // an "ER" line for a name that is no file name
};
WMS_CASE_PRINTS_NAME(LabelCase)

const std::vector<LabelCase> kLabels{
    {"GoodsIn", {result("0011", "IN1", 1, 100)}, {{LabelSwitch::InLabel, "NYIN1.001"}}},
    {"GoodsOut", {result("0013", "OUT1", 1, 100)}, {{LabelSwitch::OutLabel, "SHOUT1.001"}}},
    {"UrgentGoodsIn", {result("0012", "UI1", 7, 100, 0, "C1")}, {{LabelSwitch::InLabel, "ENUI1.007"}}},
    {"UrgentGoodsOut", {result("0014", "UO1", 1234, 100, 0, "C1")}, {{LabelSwitch::OutLabel, "ESUO1.1234"}}},
    {"RepeatedResultPrintsOnce", {result("0011", "IN1", 1, 100), result("0011", "IN1", 1, 100)}, {}},
    {"InspectedUrgentLineWritesNothing", {result("0012", "UI1", 1, 100, 0, "C1", true)}, {}},
    {"UnknownLine", {result("0011", "IN9", 1, 100, 101)}, {}},
    {"OrderThatNamesAnotherFolder", {result("0012", "../x", 1, 100, 0, "C1")}, {}, true},
};

class ResultLabels : public ResultDatabase<LabelCase> {};

TEST_P(ResultLabels, CommittedResultsAskForTheirLabel)
{
    CommandRun r;
    for (const Step& s : param().steps) r = run(frameOf(s));
    EXPECT_EQ(resultCode(r.reply), param().steps.back().result);
    EXPECT_EQ(r.triggerFiles, param().files);
    bool refused = false;
    for (const TraceLine& l : r.trace) refused = refused || (l.tag == "ER" && l.text.find("../x") != std::string::npos);
    EXPECT_EQ(refused, param().refusedName);
}
ON_BOTH_DATABASES_WITH(ResultLabels, kLabels);

}  // namespace
}  // namespace terminalserver

namespace terminalserver {
namespace {

// Paging through an item's stock lots: the pages, joined, are the rows an
// independent query gives in the warehouse's picking order.
struct PageCase {
    std::string name;
    std::string fifoflag;
    std::string order;  // the picking order, in SQL
    std::vector<std::size_t> pages;
};
WMS_CASE_PRINTS_NAME(PageCase)

const std::vector<PageCase> kPages{
    {"OldestFirst", "0", "firstindate IS NOT NULL ORDER BY firstindate, cellno, lotno", {10, 10, 0}},
    {"NewestFirst", "1", "firstindate IS NOT NULL ORDER BY firstindate DESC, cellno, lotno", {10, 10, 0}},
    {"ByCell", "2", "1 = 1 ORDER BY cellno, lotno", {10, 10, 5, 0}},
};

std::string trimmed(std::string s)
{
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

class LotPages : public ResultDatabase<PageCase> {
protected:
    void SetUp() override
    {
        ResultDatabase::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        data.warehouses[1].fifoflag = param().fifoflag;
        exec("INSERT INTO t_item (code, type, name, content, stock_no) VALUES ('P1', 'A', '部品一', 12, '01')");
        for (int i = 0; i < 25; ++i) {
            char row[256];
            const std::string date = i % 5 == 0 ? "NULL" : "'2026-12-0" + std::to_string(1 + i % 4) + " 08:00:00'";
            std::snprintf(row, sizeof row,
                          "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, firstindate) "
                          "VALUES ('01', 'C%02d', 'P1', 'A', 'L%02d', %d, %s)",
                          i % 7, i, i + 1, date.c_str());
            exec(row);
        }
        exec(
            "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, firstindate) VALUES "
            "('01', 'C00', 'P1', 'A', 'L99', 0, '2026-12-01 08:00:00')");
    }
};

TEST_P(LotPages, GoOnAfterTheLastRowShownInPickingOrder)
{
    sim::LotPageFields f;
    f.itemCode = "P1";
    f.itemType = "A";
    Rows shown;
    std::vector<std::size_t> sizes;
    for (std::size_t page = 0; page < param().pages.size(); ++page) {
        const CommandRun r = run(sim::request(3, "0045", sim::lotPageFields(f)));
        sim::Reply reply{r.reply};
        ASSERT_EQ(sim::check(reply), "") << r.reply;
        ASSERT_EQ(reply.code(), "1046");
        const std::string d = reply.data();
        EXPECT_EQ(platform::text::utf8(trimmed(d.substr(48, 56))), "部品一") << "the name in CP932";
        EXPECT_EQ(d.substr(104, 8), "00001200") << "the case quantity";
        const std::size_t n = std::stoul(d.substr(114, 2));
        sizes.push_back(n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::string row = d.substr(116 + i * 75, 75);
            shown.push_back({trimmed(row.substr(0, 10)), trimmed(row.substr(10, 16))});
            f.lastCell = shown.back()[0];
            f.lastLot = shown.back()[1];
            f.lastFirstIn = trimmed(row.substr(34, 24));
        }
    }
    EXPECT_EQ(sizes, param().pages);
    EXPECT_EQ(shown,
              query("SELECT cellno, lotno FROM t_detail WHERE item_code = 'P1' AND realnum <> 0 AND " + param().order));
}
ON_BOTH_DATABASES_WITH(LotPages, kPages);

// A refused read of the lots: the page goes on without them, and the reads
// after it in the same transaction are refused on both databases alike,
// as PostgreSQL refuses every statement after a refused one (the file
// database would run them and answer the item's name and case quantity).
class LotPageAfterARefusal : public LotPages {
protected:
    void TearDown() override { ClearStatementFault(); }
};

TEST_P(LotPageAfterARefusal, AnswersAlikeOnBothDatabases)
{
    sim::LotPageFields f;
    f.itemCode = "P1";
    f.itemType = "A";
    PlantStatementFault({1, StatementFault::Refused});
    const CommandRun r = run(sim::request(3, "0045", sim::lotPageFields(f)));
    EXPECT_TRUE(StatementFaultStruck());
    EXPECT_TRUE(r.failed);
    const std::string d = sim::Reply{r.reply}.data();
    ASSERT_GE(d.size(), 116u) << r.reply;
    EXPECT_EQ(trimmed(d.substr(48, 56)), "") << "no name read after the refusal";
    EXPECT_NE(d.substr(104, 8), "00001200") << "no case quantity read after the refusal";
    EXPECT_EQ(d.substr(114, 2), "00") << "no lot rows";
    std::vector<std::string> errors;
    for (const TraceLine& line : r.trace)
        if (line.tag == "ER") errors.push_back(line.text);
    for (const char* refused : {"ロット明細データ取得失敗", "部品名称取得失敗", "入り数取得失敗"})
        EXPECT_NE(std::find(errors.begin(), errors.end(), refused), errors.end()) << refused;
}
ON_BOTH_DATABASES_WITH(LotPageAfterARefusal, std::span(kPages).first(1));

class InspectPages : public ResultDatabase<PageCase> {};

TEST_P(InspectPages, GoOnAfterTheLastLotRowShown)
{
    for (int sub = 12; sub >= 1; --sub)
        exec(
            "INSERT INTO t_output_detail (stock_no, orderno, indexno, subindex, cell_no, lotno, realnum, "
            "item_code, item_type) VALUES ('01', 'OUT1', 1, " +
            std::to_string(sub * 2) + ", 'C1', 'L" + std::to_string(sub) + "', 1.5, 'P1', 'A')");
    sim::InspectPageFields f;
    f.itemCode = "P1";
    f.itemType = "A";
    f.orderNo = "OUT1";
    f.indexNo = 1;
    std::vector<std::string> shown;
    std::vector<std::size_t> sizes;
    for (int page = 0; page < 3; ++page) {
        const CommandRun r = run(sim::request(3, "0047", sim::inspectPageFields(f)));
        sim::Reply reply{r.reply};
        ASSERT_EQ(sim::check(reply), "") << r.reply;
        ASSERT_EQ(reply.code(), "1044");
        const std::string d = reply.data();
        const std::size_t n = std::stoul(d.substr(50, 2));
        sizes.push_back(n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::string row = d.substr(52 + i * 57, 57);
            EXPECT_EQ(row.substr(42, 6), "000150") << "1.5 with two places";
            shown.push_back(row.substr(48, 8));
            f.lastSubindex = std::stol(shown.back());
        }
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{10, 2, 0}));
    Rows expected = query("SELECT subindex FROM t_output_detail ORDER BY subindex");
    std::vector<std::string> subs;
    for (const auto& row : expected) subs.push_back(std::string(8 - row[0].size(), '0') + row[0]);
    EXPECT_EQ(shown, subs);
}
const std::vector<PageCase> kInspectPages{{"TwelveRows", "0", "", {}}};
ON_BOTH_DATABASES_WITH(InspectPages, kInspectPages);

}  // namespace
}  // namespace terminalserver

namespace terminalserver {
namespace {

// A product's recipe expanded into urgent goods-out lines of order HT01,
// which already has line 4: the lines must be the materials an independent
// recursive query finds, depth first in recipe order, numbered on from 5.
struct RecipeLine {
    const char* parent;
    const char* sub;
    const char* flag;
    const char* num;
    int order;
};
struct RecipeCase {
    std::string name;
    std::vector<RecipeLine> recipe;
    std::vector<std::pair<const char*, const char*>> items;  // code, warehouse
    int result = 1;
};
WMS_CASE_PRINTS_NAME(RecipeCase)

const std::vector<RecipeCase> kRecipes{
    {"MaterialsAndASemiFinishedProduct",
     {{"PROD", "M1", "2", "2", 1}, {"PROD", "S1", "1", "1.5", 2}, {"S1", "M2", "2", "2", 1}, {"S1", "M3", "4", "1", 2}},
     {{"M1", "01"}, {"M2", "01"}, {"M3", "01"}}},
    {"ItemsOutsideTheTerminalsWarehousesAreSkipped",
     {{"PROD", "M1", "5", "1", 3}, {"PROD", "M2", "2", "1", 1}, {"PROD", "M3", "2", "0", 2}},
     {{"M1", "01"}, {"M2", "07"}, {"M3", "01"}}},
    {"SemiFinishedTwoLevelsDown",
     {{"PROD", "S1", "3", "2", 1}, {"S1", "S2", "1", "2", 1}, {"S2", "M1", "2", "0.5", 1}, {"PROD", "M2", "2", "1", 2}},
     {{"M1", "01"}, {"M2", "01"}}},
    {"NoMaterialInTheTerminalsWarehouses", {{"PROD", "M1", "2", "1", 1}}, {{"M1", "07"}}, kNothingIssued},
    {"ARecipeThatContainsItselfStops",
     {{"PROD", "M1", "2", "1", 1}, {"PROD", "S1", "1", "1", 2}, {"S1", "PROD", "1", "1", 1}},
     {{"M1", "01"}},
     0},
};

int gExpanded = -1;
void expandThreeProducts(CommandContext& c)
{
    gExpanded = ExpandOrderRelation(c, "PROD", 3, "HT01", "U7");
    BuildAckReply(c.reply);
}

class OrderRelation : public ResultDatabase<RecipeCase> {
protected:
    void SetUp() override
    {
        ResultDatabase::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        data.warehouses[7] = {"倉庫七", "01", "1", "1", "0", "0", "2", true};
        slot.warehouseList = "01";
        for (const RecipeLine& l : param().recipe)
            exec(std::string("INSERT INTO t_relation (parent_cd, sub_cd, relation_flg, num, order_flg) VALUES ('") +
                 l.parent + "', '" + l.sub + "', '" + l.flag + "', " + l.num + ", " + std::to_string(l.order) + ")");
        for (const auto& [code, stock] : param().items)
            exec(std::string("INSERT INTO t_item (code, type, stock_no, cellno) VALUES ('") + code + "', 'T" + code +
                 "', '" + stock + "', 'K" + code + "')");
        exec(
            "INSERT INTO t_output (stock_no, orderno, indexno, item_code, item_type, status, typeflag) VALUES "
            "('01', 'HT01', 4, 'X', 'X', '0', '2')");
    }
    // The materials of three products, depth first in recipe order, of the
    // items in warehouse 01.
    std::string expectedSql() const
    {
        const bool lite = db->dialect() == Dialect::SQLite;
        const std::string key = lite ? "printf('%05d', order_flg)" : "lpad(order_flg::text, 5, '0')";
        const std::string subKey = lite ? "printf('%05d', r.order_flg)" : "lpad(r.order_flg::text, 5, '0')";
        return "WITH RECURSIVE walk(sub, flg, qty, path) AS (SELECT sub_cd, relation_flg, num * 3, " + key +
               " FROM t_relation WHERE parent_cd = 'PROD' AND num > 0 UNION ALL SELECT r.sub_cd, r.relation_flg, "
               "r.num * w.qty, w.path || " +
               subKey +
               " FROM t_relation r JOIN walk w ON r.parent_cd = w.sub WHERE w.flg NOT IN ('2', '4', '5') AND "
               "r.num > 0 AND length(w.path) < 50) SELECT w.sub, 'T' || w.sub, 'K' || w.sub, "
               "CAST(round(w.qty * 1000) AS INTEGER) FROM walk w WHERE w.flg IN ('2', '4', '5') AND EXISTS "
               "(SELECT 1 FROM t_item i WHERE i.code = w.sub AND i.stock_no = '01') ORDER BY w.path";
    }
};

TEST_P(OrderRelation, InsertsTheRecipesMaterialsInOrder)
{
    const std::array<CommandEntry, 1> table{
        {{"0042", "ProductUrgentOutResult", "", Effect::Changes, &expandThreeProducts}}};
    gExpanded = -1;
    const RequestFrame request(sim::request(3, "0042"));
    const CommandRun r = RunCommand(request, data, &slot, clock, connection.get(), table);
    ASSERT_EQ(gExpanded, param().result);
    EXPECT_FALSE(r.failed);
    const Rows lines = query(
        "SELECT item_code, item_type, cell_no, CAST(round(denotenum * 1000) AS INTEGER), indexno, typeflag, "
        "status, operateid FROM t_output WHERE orderno = 'HT01' AND indexno > 4 ORDER BY indexno");
    if (param().result == 0) {
        bool logged = false;
        for (const TraceLine& l : r.trace) logged = logged || l.text.find("循環") != std::string::npos;
        EXPECT_TRUE(logged);
        ASSERT_EQ(lines.size(), 1u) << "the line before the loop stays";
        EXPECT_EQ(lines[0][0], "M1");
        return;
    }
    const Rows expected = query(expectedSql());
    // Nothing to issue is said apart from lines written.
    ASSERT_EQ(expected.empty(), param().result == kNothingIssued);
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(Rows::value_type(lines[i].begin(), lines[i].begin() + 4), expected[i]) << "line " << i;
        EXPECT_EQ(lines[i][4], std::to_string(5 + i));
        EXPECT_EQ((Rows::value_type(lines[i].begin() + 5, lines[i].end())), (Rows::value_type{"2", "0", "U7"}));
    }
}
ON_BOTH_DATABASES_WITH(OrderRelation, kRecipes);

}  // namespace
}  // namespace terminalserver

namespace terminalserver {
namespace {

// The memo fields a result carries in its send list's part, and a terminal
// that is not configured.
struct MemoCase {
    std::string name;
    Step step;
    int listKind;  // the send list that describes the field part
    SendFieldList list;
    std::string fieldPart;
    std::string linesTable, orderNo;
    std::vector<std::string> memos;  // memo1-4 afterwards
};
WMS_CASE_PRINTS_NAME(MemoCase)

const std::vector<MemoCase> kMemos{
    {"InstructionLineTakesTheListsMemos",
     result("0011", "IN1", 1, 100),
     1,
     {{"item_code", 16}, {"put_memo2", 10}, {"put_memo1", 8}},
     "P1              memo-two  m1      ",
     "t_input",
     "IN1",
     {"m1", "memo-two", "keep3", "keep4"}},
    {"UrgentGoodsOutLineTakesThem",
     result("0014", "UO1", 1, 100, 0, "C1"),
     4,
     {{"put_memo4", 6}, {"put_memo3", 4}},
     "fourththrd",
     "t_output",
     "UO1",
     {"", "", "thrd", "fourth"}},
    {"AListWithoutMemosWritesNone",
     result("0013", "OUT1", 1, 100),
     3,
     {{"item_code", 16}},
     "P1              ",
     "t_output",
     "OUT1",
     {"keep1", "keep2", "keep3", "keep4"}},
};

class ResultMemos : public ResultDatabase<MemoCase> {};

TEST_P(ResultMemos, KeepTheColumnsTheListDoesNotCarry)
{
    exec("UPDATE t_input SET memo1 = 'keep1', memo2 = 'keep2', memo3 = 'keep3', memo4 = 'keep4'");
    exec("UPDATE t_output SET memo1 = 'keep1', memo2 = 'keep2', memo3 = 'keep3', memo4 = 'keep4'");
    data.sendLists.kinds[std::size_t(param().listKind - 1)] = param().list;
    const Step& s = param().step;
    const CommandRun r = run(sim::request(3, s.code, s.fields + param().fieldPart));
    EXPECT_EQ(resultCode(r.reply), 0);
    const Rows memos = query("SELECT memo1, memo2, memo3, memo4 FROM " + param().linesTable + " WHERE orderno = '" +
                             param().orderNo + "'");
    ASSERT_EQ(memos.size(), 1u);
    EXPECT_EQ(memos[0], param().memos);
}
ON_BOTH_DATABASES_WITH(ResultMemos, kMemos);

// Each command of the family refuses a terminal without a slot.
TEST(UnconfiguredTerminal, GetsResultCode100AndALogLine)
{
    const ServerData data;
    const platform::FixedClock clock;
    const struct {
        const char* code;
        const char* logName;
    } commands[] = {{"0011", "入庫実績受信"},     {"0012", "緊急入庫実績受信"},   {"0013", "出庫実績受信"},
                    {"0014", "緊急出庫実績受信"}, {"0043", "ロット入庫実績受信"}, {"0044", "ロット出庫実績受信"}};
    for (const auto& c : commands) {
        const RequestFrame request(sim::request(11, c.code, sim::resultFields({})));
        const CommandRun r = RunCommand(request, data, nullptr, clock, nullptr);
        EXPECT_EQ(resultCode(r.reply), 100) << c.code;
        ASSERT_EQ(r.trace.size(), 1u) << c.code;
        EXPECT_EQ(r.trace[0].text, std::string(c.logName) + "、HT機械号設定エラー");
    }
}

}  // namespace
}  // namespace terminalserver

namespace terminalserver {
namespace {

// The booking routines that other commands call (inspection, stocktaking,
// moves, line requests), each run as a command of its own.
struct RoutineCase {
    std::string name;
    std::vector<Seed> stock;
    std::string mixflag, fifoflag;
    std::function<int(CommandContext&)> call;
    int result;
    Rows stockAfter;  // cell, item, lot, thousandths
    std::string logged = {};
    bool datedRows = false;  // the proposals' rows on three days, stock not checked
};
WMS_CASE_PRINTS_NAME(RoutineCase)

StockPlace placeOf(const char* cell, const char* lot)
{
    return {"01", cell, "P1", "A", lot, "20270101"};
}
BookedLine outLine()
{
    return {"P1", "A", "01", "OUT1", 1, ""};
}

// The lot ProposeOutLot gave, checked against what the case names.
std::function<int(CommandContext&)> propose(std::string given, std::string cell, std::string lotNo)
{
    return [=](CommandContext& c) {
        LotRow lot;
        lot.lotNo = given;
        const int r = ProposeOutLot(c, "P1", "A", "01", lot);
        EXPECT_EQ(lot.cellNo, cell);
        EXPECT_EQ(lot.lotNo, lotNo);
        EXPECT_EQ(lot.itemName, "部品一");
        return r;
    };
}

const std::vector<RoutineCase> kRoutines{
    {"InspectionBooksTheDifference",
     {{"C1", "P1", "L1", "10"}},
     "2",
     "0",
     [](CommandContext& c) { return BookInspectionLots(c, outLine()); },
     0,
     {{"C1", "P1", "L1", "8000"}, {"C2", "P1", "L2", "-500"}}},
    {"CountOnARow",
     {{"C1", "P1", "L1", "10"}},
     "2",
     "0",
     [](CommandContext& c) {
         Quantity before;
         const int r = BookCheckCount(c, placeOf("C1", "L1"), *Quantity::parse("7.25"), before);
         EXPECT_EQ(before, Quantity::whole(10));
         return r;
     },
     0,
     {{"C1", "P1", "L1", "7250"}}},
    {"CountOfANewLotBesideAnotherItem",
     {{"C1", "P2", "L1", "4"}},
     "0",
     "0",
     [](CommandContext& c) {
         Quantity before;
         return BookCheckCount(c, placeOf("C1", "L9"), Quantity::whole(3), before);
     },
     112,
     {{"C1", "P2", "L1", "4000"}},
     "ロット実績受信、棚番重複。"},
    {"MoveEmptiesTheSource",
     {{"C1", "P1", "L1", "1.5"}},
     "2",
     "0",
     [](CommandContext& c) {
         const int r = MoveStockQuantity(c, placeOf("C2", "L1"), 150);
         return r ? r : MoveStockQuantity(c, placeOf("C1", "L1"), -150);
     },
     0,
     {{"C2", "P1", "L1", "1500"}}},
    {"MoveIntoAnUnknownCell",
     {{"C1", "P1", "L1", "1.5"}},
     "2",
     "0",
     [](CommandContext& c) { return MoveStockQuantity(c, placeOf("C9", "L1"), 150); },
     111,
     {{"C1", "P1", "L1", "1500"}},
     "ロット実績受信、棚番不存在。"},
    {"ProposalTakesTheOldestDay", {}, "2", "0", propose("", "C2", "L2"), 1, {}, "", true},
    {"ProposalTakesTheNewestDay", {}, "2", "1", propose("", "C1", "L1"), 1, {}, "", true},
    {"ProposalByCell", {}, "2", "2", propose("", "C0", "L0"), 1, {}, "", true},
    {"ProposalOfAGivenLotWithoutRow", {}, "2", "0", propose("L7", "", "L7"), 1, {}, "ロット情報なし。", true},
};

std::function<int(CommandContext&)> gRoutine;
int gRoutineResult = -99;
void runRoutine(CommandContext& c)
{
    gRoutineResult = gRoutine(c);
    BuildAckReply(c.reply);
}

class BookingRoutines : public ResultDatabase<RoutineCase> {
protected:
    void SetUp() override
    {
        ResultDatabase::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        data.warehouses[1].mixflag = param().mixflag;
        data.warehouses[1].fifoflag = param().fifoflag;
        exec("INSERT INTO t_item (code, type, name, stock_no) VALUES ('P1', 'A', '部品一', '01')");
        for (const Seed& s : param().stock) seedStock(s);
        if (param().datedRows) {
            // Two days in C1/C2, a row without a date in C0, one of nothing.
            exec(
                "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, firstindate) VALUES "
                "('01', 'C1', 'P1', 'A', 'L1', 2, '2026-12-20 08:00:00'), "
                "('01', 'C2', 'P1', 'A', 'L2', 2, '2026-12-10 08:00:00'), "
                "('01', 'C0', 'P1', 'A', 'L0', 2, NULL), "
                "('01', 'C0', 'P1', 'A', 'L3', 0, '2026-12-01 08:00:00')");
        }
        exec(
            "INSERT INTO t_output_detail (stock_no, orderno, indexno, subindex, cell_no, lotno, realnum, checknum) "
            "VALUES ('01', 'OUT1', 1, 1, 'C1', 'L1', 3, 5), ('01', 'OUT1', 1, 2, 'C2', 'L2', 0, 0.5), "
            "('01', 'OUT1', 1, 3, 'C3', 'L3', 4, 4)");
    }
};

TEST_P(BookingRoutines, BookAndAnswerAsTheyShould)
{
    gRoutine = param().call;
    gRoutineResult = -99;
    const std::array<CommandEntry, 1> table{{{"0061", "MoveResult", "", Effect::Changes, &runRoutine}}};
    const RequestFrame request(sim::request(3, "0061"));
    const CommandRun r = RunCommand(request, data, &slot, clock, connection.get(), table);
    EXPECT_EQ(gRoutineResult, param().result);
    EXPECT_FALSE(r.failed);
    if (!param().datedRows) {
        EXPECT_EQ(query("SELECT cellno, item_code, lotno, CAST(round(realnum * 1000) AS INTEGER) FROM t_detail "
                        "ORDER BY cellno, lotno"),
                  param().stockAfter);
    }
    bool logged = false;
    for (const TraceLine& l : r.trace) logged = logged || l.text == param().logged;
    EXPECT_EQ(logged, !param().logged.empty());
}
ON_BOTH_DATABASES_WITH(BookingRoutines, kRoutines);

}  // namespace
}  // namespace terminalserver
