// The office program and a terminal book the same stock rows: goods-in and
// goods-out through the office's record classes on the program's
// connection, and through the terminal commands (lots, then the line's
// result) on a connection of the server's kind. On both databases each
// row's stock and issued quantity are the sums of what the steps booked,
// whichever side booked them.
#include "office_booking.h"
#include "record_fixture.h"
#include "sim/result_requests.h"
#include "sim/terminal_sim.h"

#include "dbbridge/odbc_connection.h"
#include "terminalserver/dispatch.h"
#include "warehouse/stocktaking/check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace terminalserver {
namespace {

using records::testing::Dialect;

enum class Via { Office, Terminal };
enum class Move { Receipt, Issue };

// The quantity is positive in both directions; the move alone decides whether it is added or
// taken. 325 means 3.25: the terminal sends the whole number, the office books the decimal.
struct Step {
    Via via;
    Move move;
    const char* lot;
    long hundredths;  // the quantity, as a terminal with two places sends it
};
struct SameRowsCase {
    std::string name;
    std::vector<Step> steps;
};
// GoogleTest finds this overload through the type's namespace and prints the case by name in a
// failure message.
void PrintTo(const SameRowsCase& c, std::ostream* os)
{
    *os << c.name;
}

// The stock query in HoldTheSumOfBothSidesBookings spells this cell out as a literal, so the two
// must change together.
constexpr const char* kCell = "010101";

// The office on the program's connection, the terminal on one of the
// server's kind.
template <class Case>
class OfficeAndTerminal : public records::testing::RecordDbTest<std::tuple<Dialect, Case>> {
    using Base = records::testing::RecordDbTest<std::tuple<Dialect, Case>>;

protected:
    void SetUp() override
    {
        Base::SetUp();
        // The base may return without a database; going on would dereference the empty pointer.
        if (!this->db_) return;
        std::string error;
        // A second session on the same database, so neither side can lean on the other's
        // connection state: what they share passes through the tables.
        terminal_ = dbbridge::odbc::Connection::open({this->db_->dsn(), "", "", {}}, &error);
        ASSERT_TRUE(terminal_) << error;
        // Isolated as the server's workers are.
        ASSERT_TRUE(terminal_->isolate(dbbridge::odbc::Isolation::ReadCommitted, &error)) << error;
        this->db_->exec(std::string("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', '") + kCell +
                        "', '00')");
        // Index 1 goes with the stock number '01' that the inserted rows carry.
        data_.warehouses[1] = {"倉庫一", "01", "1", "1", "0", "0", "1", true};
        // The same terminal number that the frames are built with in sim::request(3, ...).
        slot_.number = 3;
    }
    void TearDown() override
    {
        // The second connection is released before the base class takes down its own part of the
        // fixture.
        terminal_.reset();
        Base::TearDown();
    }

    void bookInOffice(const Step& s)
    {
        // The cast comes before the division: 325 becomes 3.25, where whole-number division would
        // give 3.
        stockrows::testing::bookInOffice(s.move == Move::Receipt, s.lot, double(s.hundredths) / 100);
    }
    // A line of its own for each terminal step, out on the terminal.
    void bookOnTerminal(const Step& s, int n)
    {
        const bool in = s.move == Move::Receipt;
        // The caller counts n up for each terminal step, so orders run T1, T2 and so on, and no
        // step reports on a line that an earlier one has already used.
        const std::string order = "T" + std::to_string(n);
        this->db_->exec(
            std::string("INSERT INTO ") + (in ? "t_input" : "t_output") +
            " (stock_no, orderno, indexno, item_code, item_type, status, procflag, typeflag) VALUES ('01', '" + order +
            "', 1, 'P1', 'A', '1', '1', '0')");
        // Item, order and line number must match the row just inserted. The lot and the result
        // carry the same quantity, so this one lot accounts for the whole line.
        sim::LotFields lot;
        lot.itemCode = "P1";
        lot.itemType = "A";
        lot.orderNo = order;
        lot.indexNo = 1;
        lot.cellNo = kCell;
        lot.lotNo = s.lot;
        lot.subindex = 1;
        lot.quantity = s.hundredths;
        sim::ResultFields result;
        result.itemCode = "P1";
        result.itemType = "A";
        result.orderNo = order;
        result.indexNo = 1;
        result.quantity = s.hundredths;
        // The order matters: the lot is sent first, then the result for the line it belongs to.
        // Each frame runs as a command of its own on the terminal's connection.
        for (const std::string& frame : {sim::request(3, in ? "0043" : "0044", sim::lotFields(lot)),
                                         sim::request(3, in ? "0011" : "0013", sim::resultFields(result))}) {
            const RequestFrame request(frame);
            const CommandRun r = RunCommand(request, data_, &slot_, terminalClock_, terminal_.get());
            ASSERT_FALSE(r.failed) << r.reply;
            ASSERT_EQ(sim::Reply{r.reply}.data().substr(2, 3), "000") << r.reply;
        }
    }

    std::unique_ptr<dbbridge::odbc::Connection> terminal_;
    ServerData data_;
    TerminalSlot slot_;
    platform::FixedClock terminalClock_{platform::makeLocalTime(2026, 2, 3, 9, 0)};
};

class SameStockRows : public OfficeAndTerminal<SameRowsCase> {};

// Going through a number makes "6.5" and "6.50" equal, however a database writes its decimals.
// Rounding is needed because 0.29 * 100 falls just below 29 in floating point and would be cut to
// 28. Empty text counts as 0; other text that is no number makes stod throw.
long long hundredthsOf(const std::string& decimal)
{
    return decimal.empty() ? 0 : std::llround(std::stod(decimal) * 100);
}

TEST_P(SameStockRows, HoldTheSumOfBothSidesBookings)
{
    const SameRowsCase& c = std::get<1>(GetParam());
    // Kept in whole hundredths, so the sums are exact and owe nothing to the code under test.
    std::map<std::string, std::pair<long long, long long>> expected;  // lot: stock, issued
    int n = 0;
    for (const Step& s : c.steps) {
        if (s.via == Via::Office)
            bookInOffice(s);
        else
            bookOnTerminal(s, ++n);
        // A fatal assertion inside a booking helper only leaves the helper; without this check the
        // later steps would run on a failed booking.
        if (HasFatalFailure()) return;
        // The first mention of a lot creates its entry at 0 and 0, and the references write
        // straight into the map.
        auto& [stock, issued] = expected[s.lot];
        stock += s.move == Move::Receipt ? s.hundredths : -s.hundredths;
        if (s.move == Move::Issue) issued += s.hundredths;
    }
    std::map<std::string, std::pair<long long, long long>> got;
    // A null outnum reads as nothing issued. Rows are not added up per lot: a second row of the
    // same lot would replace the first in the map.
    for (const auto& row : db_->query("SELECT lotno, realnum, coalesce(outnum, 0) FROM t_detail WHERE stock_no = "
                                      "'01' AND cellno = '010101' AND item_code = 'P1' AND item_type = 'A'"))
        got[row[0]] = {hundredthsOf(row[1]), hundredthsOf(row[2])};
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(boxTexts().empty());
}

// Each case receives enough before it issues, so stock never falls below zero.
// BothReceiveIntoOneRow ends at 150 + 225 + 12 - 100 = 287 with 100 issued. In
// LotsKeepTheirOwnRows, L2 ends at 600 - 600 = 0 with 600 issued, and its row must still be there,
// because the expected map keeps the lot.
const SameRowsCase kSameRows[] = {
    {"OfficeReceivesTerminalIssues",
     {{Via::Office, Move::Receipt, "L1", 1000}, {Via::Terminal, Move::Issue, "L1", 325}}},
    {"TerminalReceivesOfficeIssues",
     {{Via::Terminal, Move::Receipt, "L1", 750}, {Via::Office, Move::Issue, "L1", 212}}},
    {"BothReceiveIntoOneRow",
     {{Via::Office, Move::Receipt, "L1", 150},
      {Via::Terminal, Move::Receipt, "L1", 225},
      {Via::Office, Move::Receipt, "L1", 12},
      {Via::Terminal, Move::Issue, "L1", 100}}},
    {"LotsKeepTheirOwnRows",
     {{Via::Terminal, Move::Receipt, "L1", 400},
      {Via::Office, Move::Receipt, "L2", 600},
      {Via::Office, Move::Issue, "L1", 150},
      {Via::Terminal, Move::Issue, "L2", 600}}},
};
INSTANTIATE_TEST_SUITE_P(Dialects, SameStockRows, records::testing::onBothDatabases(kSameRows),
                         records::testing::DialectCaseName());

// A count of one stock row, confirmed at the office (the results screen's
// confirmation) or sent by a terminal for the line it was handed: the row
// is left the same either way, holding the count as its new starting point.
struct SameCountCase {
    std::string name;
    Via via;
};
void PrintTo(const SameCountCase& c, std::ostream* os)
{
    *os << c.name;
}

class SameCount : public OfficeAndTerminal<SameCountCase> {};

TEST_P(SameCount, LeavesTheRowAsTheOfficesConfirmationDoes)
{
    const Via via = std::get<1>(GetParam()).via;
    // The row adds up: 7 at the start, 4 in and 1 out give 10. None of the four numbers equals its
    // expected result, so a column left untouched shows.
    db_->exec(std::string("INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, innum, "
                          "outnum, oldnum) VALUES ('01', '") +
              kCell + "', 'P1', 'A', 'L1', 10, 4, 1, 7)");
    // The line starts as '0' for the office and as '1', out on a terminal, for the other side;
    // both must end at '3'.
    db_->exec(std::string("INSERT INTO t_check (orderno, indexno, item_code, item_type, stock_no, cell_no, lotno, "
                          "status, procflag) VALUES ('S1', 1, 'P1', 'A', '01', '") +
              kCell + "', 'L1', '" + (via == Via::Office ? "0" : "1") + "', '1')");
    if (via == Via::Office) {
        stocktaking::Cls_Check check;
        check.OrderNo = "S1";
        check.IIndex = 1;
        check.Item_Code = "P1";
        check.Item_Type = "A";
        check.StockNo = "01";
        check.CellNo = kCell;
        check.LotNo = "L1";
        check.RealNum = 6.5;
        // The office states the quantity the row held. The terminal branch sets no such field, so
        // there the 10 expected in t_check has to come from the command itself.
        check.OldNum = 10;
        check.RealDate = "2026-02-03 09:00:00";
        ASSERT_EQ(check.ConfirmLine(), stocktaking::ConfirmResult::Confirmed);
    } else {
        sim::CountFields f;
        f.cellNo = kCell;
        f.itemCode = "P1";
        f.itemType = "A";
        f.lotNo = "L1";
        f.orderNo = "S1";
        f.indexNo = 1;
        // The same count as the office's 6.5, in hundredths.
        f.quantity = 650;
        const RequestFrame request(sim::request(3, "0015", sim::countFields(f)));
        const CommandRun r = RunCommand(request, data_, &slot_, terminalClock_, terminal_.get());
        ASSERT_FALSE(r.failed) << r.reply;
        ASSERT_EQ(sim::Reply{r.reply}.data().substr(2, 3), "000") << r.reply;
    }
    const auto rows =
        db_->query("SELECT realnum, oldnum, innum, outnum, checkdate IS NOT NULL FROM t_detail WHERE lotno = 'L1'");
    ASSERT_EQ(rows.size(), 1u);
    // Both sides are held to the same fixed numbers, not to each other. With 6.5 as the new start
    // and nothing in or out since, the row adds up again: 6.5 + 0 - 0 = 6.5.
    EXPECT_EQ(hundredthsOf(rows[0][0]), 650);
    EXPECT_EQ(hundredthsOf(rows[0][1]), 650);
    EXPECT_EQ(hundredthsOf(rows[0][2]), 0);
    EXPECT_EQ(hundredthsOf(rows[0][3]), 0);
    EXPECT_EQ(hundredthsOf(db_->query("SELECT oldnum FROM t_check")[0][0]), 1000) << "the quantity it held";
    EXPECT_EQ(db_->query("SELECT status FROM t_check")[0][0], "3");
    EXPECT_TRUE(boxTexts().empty());
}

const SameCountCase kSameCounts[] = {{"AtTheOffice", Via::Office}, {"FromATerminal", Via::Terminal}};
INSTANTIATE_TEST_SUITE_P(Dialects, SameCount, records::testing::onBothDatabases(kSameCounts),
                         records::testing::DialectCaseName());

}  // namespace
}  // namespace terminalserver
