// Shipping inspection at the terminals through RunCommand on SQLite and
// PostgreSQL, with requests laid out by the terminal simulator: the line
// taken for inspection with its first lot row, the inspected lot rows and
// the line's close, as the lines, lot rows and stock rows keep them.
#include "command_run.h"
#include "databases.h"
#include "sim/result_requests.h"
#include "sim/terminal_sim.h"

#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "terminalserver/dispatch.h"
#include "terminalserver/statement_faults.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace terminalserver {
namespace {

using platform::testing::Dialect;
using testing_run::errors;
using testing_run::frame;
using Rows = std::vector<std::vector<std::string>>;

// Order SO1 of warehouse 01, all of item P1: line 1 sent to D1 with two
// lot rows, 2 done for D1 without lot rows, 3 sent to D2, 4 untouched,
// 5 being inspected with one lot row, 6 inspected. Stock of P1 in C1/L1
// (7) and C2/L2 (1); P2 lies in C3.
template <class Param>
class InspectionDatabase : public testing_db::OnBothDatabasesOf<Param> {
protected:
    // Runs before each test, so every test starts from the same rows and may change them freely.
    // The cases below count on these exact numbers; a changed quantity here has to be carried into
    // the expected rows and replies.
    void SetUp() override
    {
        testing_db::OnBothDatabasesOf<Param>::SetUp();
        // A skip or fatal failure in the base SetUp only returns to this one and does not end it.
        // Without the check the code would go on to open a session on a database that may not be
        // there.
        if (this->HasFatalFailure() || this->IsSkipped()) return;
        session = std::make_unique<platform::testing::TestDatabase::Session>(*this->db);
        data.warehouses[1] = {"倉庫一", "01", "1", "1", "0", "0", "2", true};
        slot.number = 3;
        for (const char* cell : {"C1", "C2", "C3"})
            exec("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', '" + std::string(cell) + "', '00')");
        exec("INSERT INTO t_item (code, type, name) VALUES ('P1', 'A', '部品一')");
        exec(
            "INSERT INTO t_output (stock_no, orderno, indexno, item_code, item_type, cell_no, dest_code, status, "
            "procflag, typeflag, denotenum, realnum) VALUES ('01', 'SO1', 1, 'P1', 'A', 'C1', 'D1', '1', '1', '0', "
            "5, 5), ('01', 'SO1', 2, 'P1', 'A', 'C1', 'D1', '3', '1', '0', 1, 1), ('01', 'SO1', 3, 'P1', 'A', 'C2', "
            "'D2', '1', '1', '0', 1, 1), ('01', 'SO1', 4, 'P1', 'A', 'C1', 'D1', '0', '1', '0', 1, 0), ('01', "
            "'SO1', 5, 'P1', 'A', 'C1', 'D1', '4', '1', '0', 3, 3), ('01', 'SO1', 6, 'P1', 'A', 'C1', 'D1', '5', "
            "'1', '0', 1, 1)");
        exec(
            "INSERT INTO t_output_detail (stock_no, orderno, indexno, subindex, item_code, item_type, cell_no, lotno, "
            "realnum, checknum) VALUES ('01', 'SO1', 1, 2, 'P1', 'A', 'C2', 'L2', 2, 0), ('01', 'SO1', 1, 1, 'P1', "
            "'A', 'C1', 'L1', 3, 0), ('01', 'SO1', 3, 1, 'P1', 'A', 'C2', 'L2', 1, 0), ('01', 'SO1', 5, 1, 'P1', "
            "'A', 'C1', 'L1', 3, 0)");
        // P1's stock is 7 + 1 = 8 over two cells, the total the inspection reply shows. P2 alone
        // lies in C3, which makes that cell the one where a lot of P1 stands beside another item.
        exec(
            "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, innum, outnum) VALUES "
            "('01', 'C1', 'P1', 'A', 'L1', 7, 0, 0), ('01', 'C2', 'P1', 'A', 'L2', 1, 0, 0), "
            "('01', 'C3', 'P2', 'A', 'L3', 4, 0, 0)");
    }
    void exec(const std::string& sql) { session->exec(sql); }
    Rows query(const std::string& sql) { return platform::testing::oracleQuery(this->root, *this->db, sql); }
    // Sends one request as terminal 3, the number the slot carries too. A null slot stands for a
    // terminal that is not configured. The character in own comes back in the reply, so a test
    // that passes its own must expect the same one in frame().
    CommandRun run(const std::string& code, const std::string& fields, char own = 'h')
    {
        const RequestFrame request(sim::request(3, code, fields, own));
        return RunCommand(request, data, configured ? &slot : nullptr, clock, this->connection.get());
    }

    std::unique_ptr<platform::testing::TestDatabase::Session> session;
    ServerData data;
    TerminalSlot slot;
    bool configured = true;
    platform::FixedClock clock{platform::makeLocalTime(2026, 12, 28, 10, 30, 15)};
};

// All six lines are read, not just the one asked for, so a status changed on a neighbouring line
// fails the test as well.
const char* const kLineStatuses = "SELECT indexno, status FROM t_output ORDER BY indexno";

// ---- The inspection request -------------------------------------------------

class InspectRequests : public InspectionDatabase<Dialect> {};

TEST_P(InspectRequests, TheLowestLineOfTheItemAndDestinationComesWithItsFirstLot)
{
    const CommandRun r = run("0008", sim::inspectFields({"SO1", "P1", "D1"}));
    const sim::Reply reply{r.reply};
    ASSERT_EQ(sim::check(reply), "") << r.reply;
    const std::optional<sim::LineShown> line = sim::readLine(reply);
    // Stops the test here when the reply cannot be read as a line, because the optional is
    // dereferenced right below.
    ASSERT_TRUE(line) << r.reply;
    EXPECT_EQ(line->warehouse, "01");
    EXPECT_EQ(line->index, 1);
    EXPECT_EQ(line->orderNo, "SO1");
    EXPECT_EQ(line->itemCode, "P1");
    EXPECT_EQ(line->totalStock, "00000800");
    EXPECT_EQ(line->total, 0);
    EXPECT_EQ(line->finished, 0);
    EXPECT_EQ(line->lotNo, "L1") << "the lot row with the lowest row number";
    EXPECT_EQ(line->lotQuantity, "00000300");
    EXPECT_EQ(line->cell, "C1");
    EXPECT_EQ(errors(r), "");
    EXPECT_EQ(query(kLineStatuses), (Rows{{"1", "4"}, {"2", "3"}, {"3", "1"}, {"4", "0"}, {"5", "4"}, {"6", "5"}}));
}

TEST_P(InspectRequests, ADoneLineWithoutLotRowsIsNotLeftBeingInspected)
{
    ASSERT_EQ(sim::Reply{run("0008", sim::inspectFields({"SO1", "P1", "D1"}), 'a').reply}.code(), "1042");
    // Line 2 is next: done, but without a lot row to show.
    const CommandRun r = run("0008", sim::inspectFields({"SO1", "P1", "D1"}), 'b');
    EXPECT_EQ(r.reply, frame("1048", "03" + std::string(24, ' '), 'b'));
    EXPECT_EQ(errors(r), "IODetail取得失敗");
    EXPECT_EQ(query(kLineStatuses), (Rows{{"1", "4"}, {"2", "3"}, {"3", "1"}, {"4", "0"}, {"5", "4"}, {"6", "5"}}));
}

// One request that is turned down. The reply is the same 1048 for each of them, so the log text is
// what tells an unconfigured terminal from keys without a line.
struct InspectRefusal {
    const char* name;
    bool configured;
    sim::InspectFields fields;
    const char* log;
};
const InspectRefusal kInspectRefusals[] = {
    {"NotConfigured", false, {"SO1", "P1", "D1"}, "検品要求受信、HT機械号設定エラー"},
    {"AnotherItem", true, {"SO1", "P9", "D1"}, "指示明細なし"},
    {"AnotherDestination", true, {"SO1", "P1", "D9"}, "指示明細なし"},
    {"AnotherOrder", true, {"SO9", "P1", "D1"}, "指示明細なし"},
};

TEST_P(InspectRequests, LinesNotSentOrDoneAndOtherKeysAnswer1048)
{
    // Kept for comparison after the loop: a refused request may not mark a line.
    const Rows before = query(kLineStatuses);
    for (const InspectRefusal& c : kInspectRefusals) {
        SCOPED_TRACE(c.name);
        configured = c.configured;
        const CommandRun r = run("0008", sim::inspectFields(c.fields));
        EXPECT_EQ(r.reply, frame("1048", "03" + std::string(24, ' ')));
        EXPECT_EQ(errors(r), c.log);
    }
    EXPECT_EQ(query(kLineStatuses), before);
    // Only lines 4 (untouched), 5 (being inspected) and 6 (inspected) are
    // left for D1 once 1 and 3 are taken: none of them comes.
    configured = true;
    exec("UPDATE t_output SET status = '4' WHERE indexno IN (1, 2)");
    const CommandRun r = run("0008", sim::inspectFields({"SO1", "P1", "D1"}));
    EXPECT_EQ(sim::Reply{r.reply}.code(), "1048");
    EXPECT_EQ(errors(r), "指示明細なし");
    // The other destination's line still comes.
    const std::optional<sim::LineShown> d2 =
        sim::readLine(sim::Reply{run("0008", sim::inspectFields({"SO1", "P1", "D2"}), 'z').reply});
    ASSERT_TRUE(d2);
    EXPECT_EQ(d2->index, 3);
}

TEST_P(InspectRequests, EachFailingStatementAnswers1048AndLeavesTheLineAsItWas)
{
    const Rows before = query(kLineStatuses);
    // The line, the total, the mark, the first lot row.
    const char* const logs[] = {"指示明細なし", "在庫数取得失敗", "明細更新失敗", "IODetail取得失敗"};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        PlantStatementFault({n, StatementFault::Refused});
        const CommandRun r = run("0008", sim::inspectFields({"SO1", "P1", "D1"}));
        // Shows that the request really got as far as statement n. Without this, a request that
        // ended earlier for another reason could pass for the planted failure.
        EXPECT_TRUE(StatementFaultStruck());
        // Removed before the next round plants its own, and before anything else is run.
        ClearStatementFault();
        EXPECT_EQ(r.reply, frame("1048", "03" + std::string(24, ' ')));
        EXPECT_TRUE(r.failed);
        // Looks for the text within the log instead of comparing the whole, since a failed
        // statement may log more than this message.
        EXPECT_NE(errors(r).find(logs[n - 1]), std::string::npos) << errors(r);
        // The fourth round is the telling one: the mark has already been made when reading the lot
        // row fails, so the status has to be taken back from 4 to 1.
        EXPECT_EQ(query(kLineStatuses), before);
    }
}

ON_BOTH_DATABASES(InspectRequests);

// ---- Inspection results ------------------------------------------------------

sim::LotInspectFields lotOf(long index, long sub, char action, const char* cell, const char* lot, long quantity)
{
    // The quantity is in hundredths while the roads compare thousandths: 300 sent here is 3 pieces
    // and shows as 3000 in the tables. In the roads, action 1 records the inspected quantity of a
    // picked row, 0 adds a row and 2 removes an added one.
    sim::LotInspectFields f;
    f.itemCode = "P1";
    f.itemType = "A";
    f.orderNo = "SO1";
    f.indexNo = index;
    f.cellNo = cell;
    f.lotNo = lot;
    f.period = "20270101";
    f.subindex = sub;
    f.action = action;
    f.quantity = quantity;
    return f;
}
// The close of a line, with the quantity in hundredths as in lotOf. The group number is stored as
// text of at least three digits: 7 becomes 007, 12 becomes 012 and 1234 stays as it is.
sim::InspectResultFields closeOf(long index, long quantity, long group = 7)
{
    sim::InspectResultFields f;
    f.itemCode = "P1";
    f.itemType = "A";
    f.orderNo = "SO1";
    f.indexNo = index;
    f.quantity = quantity;
    f.groupNo = group;
    return f;
}
// A request and the result code its reply must carry; 0 means it was accepted.
struct InspectStep {
    std::string code, fields;
    int result = 0;
};
InspectStep lotStep(const sim::LotInspectFields& f, int result = 0)
{
    return {"0060", sim::lotInspectFields(f), result};
}
InspectStep closeStep(const sim::InspectResultFields& f, int result = 0)
{
    return {"0017", sim::inspectResultFields(f), result};
}

// A sequence of requests and the whole state expected after the last one. Tables are compared at
// the end only, while each step's reply is checked as it comes.
struct InspectRoad {
    std::string name;
    std::vector<InspectStep> steps;
    Rows stock;  // cell, lot, realnum, outnum (thousandths) of P1's rows
    Rows lots;   // indexno, subindex, cell, lot, realnum, checknum of SO1's lot rows
    Rows lines;  // indexno, status, realnum, groupno of SO1's lines 1 and 5
    std::string log = "";
};
WMS_CASE_PRINTS_NAME(InspectRoad)

const Rows kStockAsSeeded{{"C1", "L1", "7000", "0"}, {"C2", "L2", "1000", "0"}};
const Rows kLotsAsSeeded{{"1", "1", "C1", "L1", "3000", "0"},
                         {"1", "2", "C2", "L2", "2000", "0"},
                         {"3", "1", "C2", "L2", "1000", "0"},
                         {"5", "1", "C1", "L1", "3000", "0"}};
const Rows kLinesAsSeeded{{"1", "1", "5000", ""}, {"5", "4", "3000", ""}};

// A lot result writes only checknum; the close copies it to realnum and books the difference. With
// 3 picked and 2 inspected, 1 returns: stock goes from 7 to 8 and outnum from 0 to -1. A lot added
// with 0.5 had nothing picked, so C2 falls from 1 to 0.5. These entries copy the seeded rows when
// the program starts, so those constants must stay defined above.
const std::vector<InspectRoad> kRoads{
    {"InspectedAsPickedBooksNothing",
     {lotStep(lotOf(5, 1, '1', "C1", "L1", 300)), closeStep(closeOf(5, 300))},
     kStockAsSeeded,
     {kLotsAsSeeded[0], kLotsAsSeeded[1], kLotsAsSeeded[2], {"5", "1", "C1", "L1", "3000", "3000"}},
     {kLinesAsSeeded[0], {"5", "5", "3000", "007"}}},
    {"LessInspectedThanPickedGoesBackIntoStock",
     {lotStep(lotOf(5, 1, '1', "C1", "L1", 200)), closeStep(closeOf(5, 200, 12))},
     {{"C1", "L1", "8000", "-1000"}, {"C2", "L2", "1000", "0"}},
     {kLotsAsSeeded[0], kLotsAsSeeded[1], kLotsAsSeeded[2], {"5", "1", "C1", "L1", "2000", "2000"}},
     {kLinesAsSeeded[0], {"5", "5", "2000", "012"}}},
    {"ALotFoundThatWasNotPickedIsBookedOutWhole",
     {lotStep(lotOf(5, 1, '1', "C1", "L1", 300)), lotStep(lotOf(5, 9, '0', "C2", "L2", 50)),
      closeStep(closeOf(5, 350, 1234))},
     {{"C1", "L1", "7000", "0"}, {"C2", "L2", "500", "500"}},
     {kLotsAsSeeded[0],
      kLotsAsSeeded[1],
      kLotsAsSeeded[2],
      {"5", "1", "C1", "L1", "3000", "3000"},
      {"5", "9", "C2", "L2", "500", "500"}},
     {kLinesAsSeeded[0], {"5", "5", "3500", "1234"}}},
    {"APickedRowIsNotDeleted", {lotStep(lotOf(5, 1, '9', "", "", 0))}, kStockAsSeeded, kLotsAsSeeded, kLinesAsSeeded},
    {"AnAddedRowIsDeleted",
     {lotStep(lotOf(5, 9, '0', "C2", "L2", 50)), lotStep(lotOf(5, 9, '2', "", "", 0))},
     kStockAsSeeded,
     kLotsAsSeeded,
     kLinesAsSeeded},
    {"ALotBesideAnotherItemIsRefused",
     {lotStep(lotOf(5, 9, '0', "C3", "L3", 50), 112)},
     kStockAsSeeded,
     kLotsAsSeeded,
     kLinesAsSeeded,
     "ロット実績受信、棚番重複。"},
    {"TheCloseOfALineNotBeingInspectedBooksNothing",
     {lotStep(lotOf(1, 1, '1', "C1", "L1", 100)), closeStep(closeOf(1, 100))},
     kStockAsSeeded,
     {{"1", "1", "C1", "L1", "3000", "1000"}, kLotsAsSeeded[1], kLotsAsSeeded[2], kLotsAsSeeded[3]},
     kLinesAsSeeded},
    {"TheCloseSentAgainBooksOnce",
     {lotStep(lotOf(5, 1, '1', "C1", "L1", 100)), closeStep(closeOf(5, 100)), closeStep(closeOf(5, 100))},
     {{"C1", "L1", "9000", "-2000"}, {"C2", "L2", "1000", "0"}},
     {kLotsAsSeeded[0], kLotsAsSeeded[1], kLotsAsSeeded[2], {"5", "1", "C1", "L1", "1000", "1000"}},
     {kLinesAsSeeded[0], {"5", "5", "1000", "007"}}},
    {"TheCloseOfAnUnknownLine",
     {closeStep(closeOf(9, 100), 101)},
     kStockAsSeeded,
     kLotsAsSeeded,
     kLinesAsSeeded,
     "検品実績受信、指示なし。"},
};

class InspectRoads : public InspectionDatabase<std::tuple<Dialect, InspectRoad>> {
protected:
    const InspectRoad& road() const { return std::get<1>(GetParam()); }
};

// Plays a road's steps in order on one database, then compares stock, lot rows and lines, so a
// booking made in the wrong place or made twice shows up.
TEST_P(InspectRoads, LeaveLinesLotRowsAndStockAsInspected)
{
    std::string log;
    char own = 'a';
    for (const InspectStep& s : road().steps) {
        // Each step gets a fresh character, so a repeated close arrives as a new request and not
        // as a copy of the last one. The increment is done by the time the reply is compared,
        // hence own - 1 below.
        const CommandRun r = run(s.code, s.fields, own++);
        char data[32];
        // The result fills three digits between 03 and 01: 0 gives 0300001 and 112 gives 0311201.
        std::snprintf(data, sizeof data, "03%03d01", s.result);
        EXPECT_EQ(r.reply, frame("1053", data + std::string(19, ' '), own - 1)) << s.code;
        // Not every refusal counts as a failed run: the unknown line's 101 does not, the cell
        // shared with another item, 112, does.
        EXPECT_EQ(r.failed, s.result > 105) << s.code;
        log += errors(r);
    }
    // The logs of all steps are joined, so a road without a log text also demands that none of its
    // steps logged anything.
    EXPECT_EQ(log, road().log);
    // Whole thousandths make both databases give the same text for a quantity. Rounding comes
    // before the cast because a cast alone may cut 2999.9999 down to 2999.
    EXPECT_EQ(query("SELECT cellno, lotno, CAST(round(realnum * 1000) AS INTEGER), CAST(round(coalesce(outnum, 0) * "
                    "1000) AS INTEGER) FROM t_detail WHERE item_code = 'P1' ORDER BY 1, 2"),
              road().stock);
    EXPECT_EQ(query("SELECT indexno, subindex, cell_no, lotno, CAST(round(realnum * 1000) AS INTEGER), "
                    "CAST(round(coalesce(checknum, 0) * 1000) AS INTEGER) FROM t_output_detail ORDER BY 1, 2"),
              road().lots);
    // The group number is null until a close sets it, and coalesce turns that into the empty text
    // of the seeded rows.
    EXPECT_EQ(query("SELECT indexno, status, CAST(round(realnum * 1000) AS INTEGER), coalesce(groupno, '') FROM "
                    "t_output WHERE indexno IN (1, 5) ORDER BY 1"),
              road().lines);
}
ON_BOTH_DATABASES_WITH(InspectRoads, kRoads);

class InspectReplies : public InspectionDatabase<Dialect> {};

TEST_P(InspectReplies, ATerminalNotConfiguredAnswers100)
{
    configured = false;
    const std::pair<std::string, std::string> requests[] = {
        {"0017", sim::inspectResultFields(closeOf(5, 300))},
        {"0060", sim::lotInspectFields(lotOf(5, 1, '1', "C1", "L1", 300))}};
    const char* const logs[] = {"検品実績受信、HT機械号設定エラー", "ロット検品実績受信、HT機械号設定エラー"};
    for (std::size_t i = 0; i < 2; ++i) {
        const CommandRun r = run(requests[i].first, requests[i].second);
        EXPECT_EQ(r.reply, frame("1053", "0310001" + std::string(19, ' ')));
        EXPECT_EQ(errors(r), logs[i]);
    }
    EXPECT_EQ(query("SELECT count(*) FROM t_output_detail WHERE checknum <> 0"), (Rows{{"0"}}));
}
ON_BOTH_DATABASES(InspectReplies);

}  // namespace
}  // namespace terminalserver
