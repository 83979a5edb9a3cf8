// Stocktaking at the terminals through RunCommand on SQLite and PostgreSQL,
// with requests laid out by the terminal simulator: the lines of an order
// handed out once each in the warehouse's order, the replies byte for
// byte, and the counts as the stocktaking lines and stock rows keep them.
#include "command_run.h"
#include "databases.h"
#include "sim/result_requests.h"
#include "sim/terminal_sim.h"

#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "terminalserver/dispatch.h"
#include "terminalserver/statement_faults.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace terminalserver {
namespace {

using platform::testing::Dialect;
using testing_run::errors;
using testing_run::frame;
using Rows = std::vector<std::vector<std::string>>;

// Order CK1 of warehouse 01: lines 1, 2 and 5 untouched, 3 out on a
// terminal, 4 counted; line 6 lies in warehouse 02, which terminal 3 does
// not work in. Stock of P1 in C2/L1 (10) and C3/L9 (2.5).
template <class Param>
class StocktakingDatabase : public testing_db::OnBothDatabasesOf<Param> {
protected:
    void SetUp() override
    {
        testing_db::OnBothDatabasesOf<Param>::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that call, so this one has
        // to look for itself; otherwise it would seed through a database that may not be there.
        if (this->HasFatalFailure() || this->IsSkipped()) return;
        // Seeding goes through a session of its own, apart from the connection that RunCommand
        // works on.
        session = std::make_unique<platform::testing::TestDatabase::Session>(*this->db);
        data.warehouses[1] = {"倉庫一", "01", "1", "1", "0", "0", "2", true};
        slot.number = 3;
        slot.warehouseList = "01";
        // These three cells of warehouse 01 are the only ones there are. A count into C9 is
        // therefore refused as an unknown cell.
        for (const char* cell : {"C1", "C2", "C3"})
            exec("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', '" + std::string(cell) + "', '00')");
        exec(
            "INSERT INTO t_item (code, type, name, weight, content) VALUES ('P1', 'A', '部品一', 1.5, 12), "
            "('P2', 'A', '部品二', 0, 0)");
        exec(
            "INSERT INTO t_check (orderno, indexno, item_code, item_type, stock_no, cell_no, lotno, status, procflag) "
            "VALUES ('CK1', 1, 'P1', 'A', '01', 'C2', 'L1', '0', '1'), ('CK1', 2, 'P2', 'A', '01', 'C1', 'L2', '0', "
            "'1'), ('CK1', 3, 'P1', 'A', '01', 'C3', 'L3', '1', '1'), ('CK1', 4, 'P1', 'A', '01', 'C1', 'L4', '3', "
            "'1'), ('CK1', 5, 'P2', 'A', '01', 'C3', 'L5', '0', '1'), ('CK1', 6, 'P1', 'A', '02', 'C1', 'L6', '0', "
            "'1')");
        exec(
            "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, innum, outnum, oldnum, "
            "period) VALUES ('01', 'C2', 'P1', 'A', 'L1', 10, 4, 1, 7, '20270101'), "
            "('01', 'C3', 'P1', 'A', 'L9', 2.5, 0, 0, 0, '20270202')");
    }
    void exec(const std::string& sql) { session->exec(sql); }
    Rows query(const std::string& sql) { return platform::testing::oracleQuery(this->root, *this->db, sql); }
    // Sends one request as terminal 3 and runs it to the end on the fixture's connection. The slot
    // and data outlive the call, so an order remembered by one request is there for the next. The
    // own character goes into the request frame, and callers that send several requests change it
    // each time.
    CommandRun run(const std::string& code, const std::string& fields, char own = 'h')
    {
        const RequestFrame request(sim::request(3, code, fields, own));
        return RunCommand(request, data, configured ? &slot : nullptr, clock, this->connection.get());
    }

    std::unique_ptr<platform::testing::TestDatabase::Session> session;
    ServerData data;
    TerminalSlot slot;
    // When false, run passes a null slot, which is how RunCommand sees a terminal that is not
    // configured.
    bool configured = true;
    platform::FixedClock clock{platform::makeLocalTime(2026, 12, 28, 10, 30, 15)};
};

// ---- Line requests --------------------------------------------------------

struct OrderCase {
    std::string name;
    std::string callout;
    std::vector<long> lines;  // in the order they come
};
WMS_CASE_PRINTS_NAME(OrderCase)

const std::vector<OrderCase> kOrders{
    {"ByLineNumber", "11", {1, 2, 5}},
    {"ByItemCode", "12", {5, 1, 2}},
    {"ByCell", "13", {2, 1, 5}},
    // Only the goods-out character orders the lines.
    {"ByItemCodeWhateverGoodsInSays", "32", {5, 1, 2}},
    {"AnyOtherByCell", "1 ", {2, 1, 5}},
};

class CheckLineOrder : public StocktakingDatabase<std::tuple<Dialect, OrderCase>> {};

TEST_P(CheckLineOrder, EachUntouchedLineComesOnceInTheWarehousesOrder)
{
    const OrderCase& c = std::get<1>(GetParam());
    data.warehouses[1].callout = c.callout;
    // Line 5 of item P0: the item order differs from the line order.
    exec("UPDATE t_check SET item_code = 'P0' WHERE orderno = 'CK1' AND indexno = 5");
    exec("INSERT INTO t_item (code, type, name) VALUES ('P0', 'A', '部品〇')");
    std::vector<long> taken;
    char own = 'a';
    // The scan names the order. The 0005 requests in the loop carry no fields and go on with the
    // order remembered in the slot.
    CommandRun r = run("0035", sim::checkLineFields("CK1"), own++);
    while (sim::Reply{r.reply}.code() == "1045") {
        const sim::Reply reply{r.reply};
        ASSERT_EQ(sim::check(reply), "") << r.reply;
        const std::optional<sim::CheckLineShown> line = sim::readCheckLine(reply);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->total, 5) << "the lines of the terminal's warehouses";
        EXPECT_EQ(line->finished, 1);
        taken.push_back(line->index);
        // Three lines are expected, so the fifth one taken stops the test. Without this bound a
        // server that kept repeating a line would keep the loop running for ever.
        ASSERT_LT(taken.size(), 5u) << "a line came twice";
        r = run("0005", "", own++);
    }
    EXPECT_EQ(sim::Reply{r.reply}.code(), "1047");
    EXPECT_EQ(errors(r), "指示倉庫なし");
    EXPECT_EQ(taken, c.lines);
    EXPECT_EQ(query("SELECT indexno, status FROM t_check ORDER BY indexno"),
              (Rows{{"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "3"}, {"5", "1"}, {"6", "0"}}));
}
ON_BOTH_DATABASES_WITH(CheckLineOrder, kOrders);

class CheckLineReplies : public StocktakingDatabase<Dialect> {};

// The data part of a reply of the given length, filled field by field.
struct Data {
    std::string d;
    // Starts as blanks, so a field the test does not set is expected to be blank in the reply.
    explicit Data(std::size_t n) : d(n, ' ') {}
    // Overwrites in place and returns the object for chaining. The length stays the same as long
    // as offset plus value fits within it; a longer value would make the data grow.
    Data& at(std::size_t offset, const std::string& value)
    {
        d.replace(offset, value.size(), value);
        return *this;
    }
};

TEST_P(CheckLineReplies, TheLineAndItsStockRowByteForByte)
{
    data.warehouses[1].callout = "11";
    const CommandRun r = run("0035", sim::checkLineFields("CK1"));
    // Line 1: P1 in C2/L1, whose row holds 10 of the item's 12.5.
    const std::string item = "部品一";
    // Quantities stand in hundredths: the item's 12.5 in all is 00001250 at 165, its content of 12
    // is 00001200 at 173, and the 10 of the stock row is 00001000 at 268. The row also gives the
    // expiry at 223.
    Data d(278);
    d.at(0, "01").at(2, "C2").at(12, "P1").at(28, "A").at(60, "0");
    d.at(121, std::string(28, ' ')).at(149, "00001.50").at(157, "001000").at(163, "00");
    d.at(165, "00001250").at(173, "00001200").at(181, "00").at(183, "00000001").at(191, "CK1");
    d.at(223, "20270101").at(239, "000005").at(245, "000001").at(251, "1").at(252, "L1");
    d.at(268, "00001000").at(276, " ").at(277, "\n");
    std::string expected = frame("1045", d.d);
    // The item name in CP932 at 61.
    const std::string cp932Name = "\x95\x94\x95\x69\x88\xea";
    // The data starts 12 bytes into the frame. The three characters take two bytes each in CP932,
    // so six bytes replace six blanks and the frame keeps its length.
    expected.replace(12 + 61, cp932Name.size(), cp932Name);
    EXPECT_EQ(r.reply, expected);
    EXPECT_EQ(errors(r), "");
    // The scanned order is kept in the slot, where a following 0005 request finds it.
    EXPECT_EQ(slot.checkOrder, "CK1");
}

TEST_P(CheckLineReplies, ALineWithoutAStockRowShowsNoneOfIt)
{
    data.warehouses[1].callout = "13";  // line 2 (C1) first
    const CommandRun r = run("0035", sim::checkLineFields("CK1"));
    const std::optional<sim::CheckLineShown> line = sim::readCheckLine(sim::Reply{r.reply});
    ASSERT_TRUE(line) << r.reply;
    EXPECT_EQ(line->index, 2);
    EXPECT_EQ(line->rowQuantity, "00000000");
    EXPECT_EQ(line->rowExpiry, "");
    EXPECT_EQ(sim::Reply{r.reply}.data().substr(157, 6), "000000");
}

struct RefusalCase {
    std::string name;
    bool configured;
    std::string code, fields;
    std::string log;
};
// The cases run one after another on the same fixture and slot. NoOrderYet has to stand before the
// scans of a configured terminal, so that the slot has not yet been given any order.
const std::vector<RefusalCase> kRefusals{
    {"NotConfiguredPlain", false, "0005", "", "棚卸指示受信、HT機械号設定エラー"},
    {"NotConfiguredScan", false, "0035", sim::checkLineFields("CK1"), "BCR棚卸指示受信、HT機械号設定エラー"},
    {"NoOrderYet", true, "0005", "", "伝票なし。"},
    {"UnknownOrder", true, "0035", sim::checkLineFields("CK9"), "指示倉庫なし"},
    {"EmptyScan", true, "0035", sim::checkLineFields(""), "指示倉庫なし"},
};

TEST_P(CheckLineReplies, RefusalsAnswer1047AndChangeNothing)
{
    const Rows before = query("SELECT * FROM t_check ORDER BY indexno");
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(c.name);
        configured = c.configured;
        const CommandRun r = run(c.code, c.fields);
        EXPECT_EQ(r.reply, frame("1047", "03" + std::string(24, ' ')));
        EXPECT_EQ(errors(r), c.log);
        // A refusal is an ordinary answer, not a failed command. A failing statement gets the same
        // 1047 reply but sets failed, as the next test expects.
        EXPECT_FALSE(r.failed);
    }
    EXPECT_EQ(query("SELECT * FROM t_check ORDER BY indexno"), before);
}

TEST_P(CheckLineReplies, EachFailingStatementAnswers1047AndKeepsTheLineUntouched)
{
    const Rows before = query("SELECT * FROM t_check ORDER BY indexno");
    std::vector<StatementFault> kinds{StatementFault::Refused};
    // The lost link is tried only on PostgreSQL; the refused statement is tried on both databases.
    if (db->dialect() == Dialect::PostgreSQL) kinds.push_back(StatementFault::LinkLost);
    // The warehouse, the counts, the line, the total, the mark, the row.
    const char* const logs[] = {"指示倉庫なし",   "指示個数不明", "指示明細なし",
                                "在庫数取得失敗", "明細更新失敗", "在庫数取得失敗"};
    for (StatementFault kind : kinds)
        for (int n = 1; n <= 6; ++n) {
            SCOPED_TRACE(n);
            // Makes the nth statement of the request fail. n counts from 1, hence logs[n - 1]
            // below: with n = 5 the mark on the line fails and the log has to hold 明細更新失敗.
            PlantStatementFault({n, kind});
            const CommandRun r = run("0035", sim::checkLineFields("CK1"));
            // Makes sure that the planted fault was really met; without this, a round whose fault
            // was never reached would say nothing about that statement.
            EXPECT_TRUE(StatementFaultStruck());
            ClearStatementFault();
            EXPECT_EQ(r.reply, frame("1047", "03" + std::string(24, ' ')));
            EXPECT_TRUE(r.failed);
            EXPECT_NE(errors(r).find(logs[n - 1]), std::string::npos) << errors(r);
            // The sixth statement comes after the line has been marked as out, so an unchanged
            // table in that round shows that the mark was taken back.
            EXPECT_EQ(query("SELECT * FROM t_check ORDER BY indexno"), before);
            if (kind == StatementFault::LinkLost) {
                std::string error;
                // The old connection is of no use after a lost link, so the next round gets a
                // fresh one.
                connection = dbbridge::odbc::Connection::open({db->dsn(), "", "", {}}, &error);
                ASSERT_TRUE(connection) << error;
            }
        }
    // A seventh statement is never reached and the line goes out normally. This shows that the six
    // rounds above cover the whole request; a statement added to it makes this check fail until
    // the loop and logs are extended.
    PlantStatementFault({7, StatementFault::Refused});
    EXPECT_EQ(sim::Reply{run("0035", sim::checkLineFields("CK1")).reply}.code(), "1045");
    EXPECT_FALSE(StatementFaultStruck());
    ClearStatementFault();
}

ON_BOTH_DATABASES(CheckLineReplies);

// ---- Counts ---------------------------------------------------------------

sim::CountFields countOf(long index, const char* cell, const char* item, const char* lot, long quantity,
                         const char* order = "CK1")
{
    sim::CountFields f;
    f.cellNo = cell;
    f.itemCode = item;
    f.itemType = "A";
    f.indexNo = index;
    f.orderNo = order;
    // In hundredths, while the expected rows are in thousandths: 750 is 7.5 and reads back as
    // 7500.
    f.quantity = quantity;
    f.lotNo = lot;
    f.period = "20271231";
    f.reasonCode = "R1";
    return f;
}
struct CountStep {
    std::string code;
    sim::CountFields fields;
    // Zero stands for an accepted count and is expected as "000" in the reply; the refusals are
    // three digits already.
    int result = 0;
};

struct CountCase {
    std::string name;
    std::vector<CountStep> steps;
    // Sorted by cell and then lot, as the query returns them.
    Rows stock;  // cell, lot, realnum, oldnum, innum, outnum of t_detail (thousandths)
    Rows lines;  // orderno, indexno, cell, lot, realnum, oldnum, status of the counted lines
    // The fifth character switches stock updates for 0015 counts and the sixth those for 0016, as
    // the cases with 111101 and 111110 show.
    std::string operFlag = "111111";
    // The messages of all steps joined together; empty when no step logs anything.
    std::string log = "";
};
WMS_CASE_PRINTS_NAME(CountCase)

const Rows kStockAsSeeded{{"C2", "L1", "10000", "7000", "4000", "1000"}, {"C3", "L9", "2500", "0", "0", "0"}};

const std::vector<CountCase> kCounts{
    {"ACountReplacesTheRowAndKeepsWhatItHeld",
     {{"0015", countOf(3, "C3", "P1", "L9", 750)}},
     {{"C2", "L1", "10000", "7000", "4000", "1000"}, {"C3", "L9", "7500", "7500", "0", "0"}},
     {{"CK1", "3", "C3", "L3", "7500", "2500", "3"}}},
    {"ACountOfALotWithoutARowMakesIt",
     {{"0015", countOf(3, "C1", "P1", "L7", 300)}},
     {{"C1", "L7", "3000", "3000", "0", "0"},
      {"C2", "L1", "10000", "7000", "4000", "1000"},
      {"C3", "L9", "2500", "0", "0", "0"}},
     {{"CK1", "3", "C3", "L3", "3000", "0", "3"}}},
    {"ACountWithStockSwitchedOff",
     {{"0015", countOf(3, "C3", "P1", "L9", 750)}},
     kStockAsSeeded,
     {{"CK1", "3", "C3", "L3", "7500", "0", "3"}},
     "111101"},
    {"ACountSentAgainReplacesNothingAgain",
     {{"0015", countOf(3, "C3", "P1", "L9", 750)}, {"0015", countOf(3, "C3", "P1", "L9", 100)}},
     {{"C2", "L1", "10000", "7000", "4000", "1000"}, {"C3", "L9", "7500", "7500", "0", "0"}},
     {{"CK1", "3", "C3", "L3", "7500", "2500", "3"}}},
    {"ACountOfALineNotOutChangesNothing",
     {{"0015", countOf(1, "C2", "P1", "L1", 750)}, {"0015", countOf(4, "C2", "P1", "L1", 750)}},
     kStockAsSeeded,
     {}},
    {"ACountOfAnUnknownLine",
     {{"0015", countOf(9, "C2", "P1", "L1", 750), 101}},
     kStockAsSeeded,
     {},
     "111111",
     "棚卸実績受信、指示なし。"},
    {"ACountIntoAnUnknownCellKeepsTheLineOut",
     {{"0015", countOf(3, "C9", "P1", "L9", 750), 111}},
     kStockAsSeeded,
     {},
     "111111",
     "ロット実績受信、棚番不存在。"},
    {"UrgentCountsNumberTheirLinesOneByOne",
     {{"0016", countOf(77, "C2", "P1", "L1", 900, "UC1")}, {"0016", countOf(77, "C1", "P2", "L2", 50, "UC1")}},
     {{"C1", "L2", "500", "500", "0", "0"},
      {"C2", "L1", "9000", "9000", "0", "0"},
      {"C3", "L9", "2500", "0", "0", "0"}},
     {{"UC1", "1", "C2", "L1", "9000", "10000", "3"}, {"UC1", "2", "C1", "L2", "500", "0", "3"}}},
    {"UrgentCountWithStockSwitchedOff",
     {{"0016", countOf(0, "C2", "P1", "L1", 900, "UC1")}},
     kStockAsSeeded,
     {{"UC1", "1", "C2", "L1", "9000", "0", "3"}},
     "111110"},
    {"UrgentCountBesideAnotherItem",
     {{"0016", countOf(0, "C2", "P2", "L1", 900, "UC1"), 112}},
     kStockAsSeeded,
     {},
     "111111",
     "ロット実績受信、棚番重複。"},
};

class Counts : public StocktakingDatabase<std::tuple<Dialect, CountCase>> {
protected:
    const CountCase& param() const { return std::get<1>(GetParam()); }
};

TEST_P(Counts, LeaveTheLinesAndStockRowsAsCounted)
{
    data.operFlag = param().operFlag;
    // Line 3 is out on this terminal; UC1 is an urgent order without lines.
    std::string log;
    char own = 'a';
    for (const CountStep& s : param().steps) {
        const CommandRun r = run(s.code, sim::countFields(s.fields), own++);
        const std::string result = s.result ? std::to_string(s.result) : "000";
        // own was already stepped on by the call above, so own - 1 is the character this request
        // carried, and the reply has to carry it too.
        EXPECT_EQ(r.reply, frame("1055", "03" + result + "01" + std::string(19, ' '), own - 1)) << s.code;
        // A refusal of the stock row takes the command back.
        EXPECT_EQ(r.failed, s.result > 105) << s.code;
        log += errors(r);
    }
    EXPECT_EQ(log, param().log);
    // Rounding to whole thousandths lets both databases return the same text for a quantity. The
    // coalesce calls make a column left NULL, as in a newly made row, compare as 0.
    EXPECT_EQ(query("SELECT cellno, lotno, CAST(round(realnum * 1000) AS INTEGER), "
                    "CAST(round(coalesce(oldnum, 0) * 1000) AS INTEGER), CAST(round(coalesce(innum, 0) * 1000) AS "
                    "INTEGER), CAST(round(coalesce(outnum, 0) * 1000) AS INTEGER) FROM t_detail ORDER BY 1, 2"),
              param().stock);
    EXPECT_EQ(query("SELECT orderno, indexno, cell_no, lotno, CAST(round(realnum * 1000) AS INTEGER), "
                    "CAST(round(oldnum * 1000) AS INTEGER), status FROM t_check WHERE realdate IS NOT NULL "
                    "ORDER BY 1, 2"),
              param().lines);
    // The lines no count confirmed are as seeded.
    Rows untouched;
    for (const Rows::value_type& seeded :
         Rows{{"1", "0"}, {"2", "0"}, {"3", "1"}, {"4", "3"}, {"5", "0"}, {"6", "0"}}) {
        bool counted = false;
        for (const auto& line : param().lines) counted = counted || (line[0] == "CK1" && line[1] == seeded[0]);
        if (!counted) untouched.push_back(seeded);
    }
    EXPECT_EQ(query("SELECT indexno, status FROM t_check WHERE orderno = 'CK1' AND realdate IS NULL ORDER BY 1"),
              untouched);
    // A case in which nothing was counted has no rows to look at, and the query would return none.
    if (!param().lines.empty()) {
        // A single distinct row means that all counted lines carry the same two values.
        EXPECT_EQ(query("SELECT DISTINCT operateid, procflag FROM t_check WHERE realdate IS NOT NULL"),
                  (Rows{{"U1", "1"}}));
    }
}
ON_BOTH_DATABASES_WITH(Counts, kCounts);

class CountReplies : public StocktakingDatabase<Dialect> {};

TEST_P(CountReplies, ATerminalNotConfiguredAnswers100)
{
    configured = false;
    for (const char* code : {"0015", "0016"}) {
        const CommandRun r = run(code, sim::countFields(countOf(3, "C3", "P1", "L9", 750)));
        EXPECT_EQ(r.reply, frame("1055",
                                 "03100"
                                 "01" +
                                     std::string(19, ' ')));
        // Turning the literal into a std::string compares the text; two plain character pointers
        // would compare addresses.
        EXPECT_EQ(errors(r),
                  std::string(code == std::string("0015") ? "" : "緊急") + "棚卸実績受信、HT機械号設定エラー");
    }
    EXPECT_EQ(query("SELECT count(*) FROM t_check WHERE status = '3'"), (Rows{{"1"}}));
}
ON_BOTH_DATABASES(CountReplies);

// ---- Many terminals at once --------------------------------------------------

class ManyTerminals : public StocktakingDatabase<Dialect> {};

// Twenty terminals asking for lines of one order at once, each on its own
// connection as the pool's workers are: every line goes out once.
TEST_P(ManyTerminals, NeverGetOneLineTwice)
{
    if (db->dialect() != Dialect::PostgreSQL) GTEST_SKIP() << "one writer at a time on the file database";
    // Removes the seeded lines so that BIG is the only order and the whole table is being fought
    // over.
    exec("DELETE FROM t_check");
    std::string values;
    for (int i = 1; i <= 60; ++i)
        values += (i > 1 ? ", " : "") + std::string("('BIG', ") + std::to_string(i) + ", 'P1', 'A', '01', 'C" +
                  std::to_string(i % 3 + 1) + "', 'L" + std::to_string(i) + "', '0', '1')";
    exec(
        "INSERT INTO t_check (orderno, indexno, item_code, item_type, stock_no, cell_no, lotno, status, procflag) "
        "VALUES " +
        values);
    constexpr int kTerminals = 20;
    // Each thread appends only to its own element and the outer vector is never resized, so no
    // lock is needed.
    std::vector<std::vector<long>> taken(kTerminals);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kTerminals; ++t)
        threads.emplace_back([&, t] {
            std::string error;
            auto conn = dbbridge::odbc::Connection::open({db->dsn(), "", "", {}}, &error);
            // A thread that cannot connect or set the isolation level adds to failures and ends;
            // the total is checked after the join.
            if (!conn || !conn->isolate(dbbridge::odbc::Isolation::ReadCommitted, &error)) {
                ++failures;
                return;
            }
            // Slot and connection belong to the thread, as the remembered order is the terminal's
            // own. data and clock are shared by all threads, and the test does not touch them
            // while the threads run.
            TerminalSlot own;
            own.number = t + 1;
            // The first request scans the order and the following ones ask for the next line,
            // until a reply shows no line.
            for (char byte = 'a';; ++byte) {
                const RequestFrame ask(sim::request(t + 1, byte == 'a' ? "0035" : "0005",
                                                    byte == 'a' ? sim::checkLineFields("BIG") : "", byte));
                const CommandRun r = RunCommand(ask, data, &own, clock, conn.get());
                const std::optional<sim::CheckLineShown> line = sim::readCheckLine(sim::Reply{r.reply});
                if (!line) {
                    // 1047 is the normal end, when no line is left for this terminal. Any other
                    // reply without a line counts as a failure.
                    if (sim::Reply{r.reply}.code() != "1047") ++failures;
                    return;
                }
                taken[std::size_t(t)].push_back(line->index);
            }
        });
    // taken may be read only after every thread has ended.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    // A multiset keeps duplicates, which a set would hide: a line handed out twice gives 61
    // entries instead of 60, and a line never handed out gives 59.
    std::multiset<long> all;
    for (const auto& lines : taken) all.insert(lines.begin(), lines.end());
    std::multiset<long> expected;
    for (long i = 1; i <= 60; ++i) expected.insert(i);
    EXPECT_EQ(all, expected);
}
ON_BOTH_DATABASES(ManyTerminals);

}  // namespace
}  // namespace terminalserver
