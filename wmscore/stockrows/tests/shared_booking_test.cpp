// The same stock rows booked through the office's record classes and
// through the shared statements on a connection of its own, as the
// terminal server runs them: on both databases the stock of each row is
// the sum of what the steps booked, summed here from the steps themselves.
#include "office_booking.h"
#include "record_fixture.h"

#include "platform/test_cases.h"
#include "wmscore/stockrows/stock_rows.h"

#include <dbbridge/odbc_connection.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace stockrows {
namespace {

using records::testing::Dialect;
using records::testing::DialectCaseName;
using records::testing::onBothDatabases;

enum class Via { Office, Shared };
enum class Move { Receipt, Issue };

struct Step {
    Via via;
    Move move;
    const char* lot;
    // At most three decimals, because the expected sums are kept in thousandths.
    const char* quantity;  // exact decimal text
};

struct BookingCase {
    std::string name;
    std::vector<Step> steps;
};
WMS_CASE_PRINTS_NAME(BookingCase)

constexpr const char* kNow = "2026-02-03 09:00:00";

// terminal_ is a second connection to the fixture's own data source, so what it commits lands in
// the database that db_ queries at the end.
class SharedBooking : public records::testing::RecordDbTest<std::tuple<Dialect, BookingCase>> {
protected:
    void SetUp() override
    {
        // The base comes first: db_ must stand before its dsn can be read.
        RecordDbTest::SetUp();
        std::string error;
        terminal_ = dbbridge::odbc::Connection::open({db_->dsn(), "", "", {}}, &error);
        ASSERT_TRUE(terminal_) << error;
    }
    void TearDown() override
    {
        // Closed in the reverse order of SetUp, so that the second connection does not outlive the
        // fixture's database.
        terminal_.reset();
        RecordDbTest::TearDown();
    }
    // Must name the same row as fillOfficeRow; with any other value the two writers would book
    // into different rows and no sum would come out.
    StockKey key(const char* lot) const { return {"01", "010101", "P1", "A", lot}; }

    // The record classes take a double. The quantities in kBookings are multiples of 0.125, which
    // a double holds exactly.
    void bookInOffice(const Step& s) { testing::bookInOffice(s.move == Move::Receipt, s.lot, std::stod(s.quantity)); }
    void bookShared(const Step& s)
    {
        // The issue time is the one the office's issue gives as RealDate, while kNow becomes the
        // row's update time.
        const Statement st = s.move == Move::Receipt
                                 ? addToRow(key(s.lot), s.quantity, kNow)
                                 : issueFromRow(key(s.lot), s.quantity, "2026-02-02 15:30:00", kNow);
        // Each shared step commits before the next step starts, so the writers take turns on the
        // row and never wait for each other here.
        const auto report = terminal_->transaction([&](dbbridge::odbc::Connection& c) {
            dbbridge::odbc::Statement run(c.env(), c.dbc(), "shared booking");
            return run.run(st.text, st.params) ? dbbridge::odbc::WorkOutcome{}
                                               : dbbridge::odbc::WorkOutcome::failed(run);
        });
        // A failed assertion leaves only this helper, not the test: the remaining steps still run
        // and the sums at the end fail as well.
        ASSERT_EQ(report.result, dbbridge::odbc::TransactionResult::Committed) << report.last.message;
    }

    std::unique_ptr<dbbridge::odbc::Connection> terminal_;
};

// Thousandths, so that the expected sums are exact.
long long thousandths(const char* decimal)
{
    // Rounded, not cut, since a product can fall just below its whole number. "3.25" gives 3250
    // and "-2" gives -2000.
    return std::llround(std::stod(decimal) * 1000);
}

std::string asDecimal(long long milli)
{
    char buf[32];
    // Expected and stored numbers both pass through here, so a database that answers 6.75 and one
    // that answers 6.750 compare alike.
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(milli) / 1000);
    return buf;
}

TEST_P(SharedBooking, StockIsTheSumOfBothWritersBookings)
{
    const BookingCase& c = std::get<1>(GetParam());
    // Both maps are keyed by lot alone, as the rest of the stock key is the same in every step.
    std::map<std::string, long long> stock, issued;
    for (const Step& s : c.steps) {
        if (s.via == Via::Office)
            bookInOffice(s);
        else
            bookShared(s);
        // The quantity keeps its own sign: in NegativeReceiptTakesBack, 5 - 2 - 4 leaves -1, and
        // the stock is expected to go below zero.
        stock[s.lot] += (s.move == Move::Receipt ? 1 : -1) * thousandths(s.quantity);
        // Only issues count here; a negative receipt lowers the stock without raising the issued
        // quantity.
        if (s.move == Move::Issue) issued[s.lot] += thousandths(s.quantity);
    }
    std::string expected, got;
    for (const auto& [lot, milli] : stock) {
        // A lot without an issue gets 0 from the map, matching the coalesce in the query. The
        // first case gives "L1=6.750/3.250;".
        expected += lot + "=" + asDecimal(milli) + "/" + asDecimal(issued[lot]) + ";";
        const auto rows = db_->query(
            "SELECT realnum, coalesce(outnum, 0) FROM t_detail WHERE stock_no = '01' AND "
            "cellno = '010101' AND item_code = 'P1' AND item_type = 'A' AND lotno = '" +
            lot + "'");
        // Guards the rows[0] below, and catches a lot whose bookings made no row, as an issue on a
        // missing row would.
        ASSERT_EQ(rows.size(), 1u) << lot;
        got += lot + "=" + asDecimal(std::llround(std::stod(rows[0][0]) * 1000)) + "/" +
               asDecimal(std::llround(std::stod(rows[0][1]) * 1000)) + ";";
    }
    // Compared as one text, so that a failure shows all lots side by side.
    EXPECT_EQ(got, expected);
    // Finds rows booked under another key, which the query by lot above would not see.
    EXPECT_EQ(count("t_detail"), std::to_string(stock.size()));
    EXPECT_TRUE(boxTexts().empty());
}

// A lot's first step is a receipt, because the shared issue makes no row. In LotsKeepTheirOwnRows,
// L2 ends at 0 and its row must still be there.
const BookingCase kBookings[] = {
    {"OfficeReceivesTerminalIssues",
     {{Via::Office, Move::Receipt, "L1", "10"}, {Via::Shared, Move::Issue, "L1", "3.25"}}},
    {"TerminalReceivesOfficeIssues",
     {{Via::Shared, Move::Receipt, "L1", "7.5"}, {Via::Office, Move::Issue, "L1", "2.125"}}},
    {"BothReceiveIntoOneRow",
     {{Via::Office, Move::Receipt, "L1", "1.5"},
      {Via::Shared, Move::Receipt, "L1", "2.25"},
      {Via::Office, Move::Receipt, "L1", "0.125"},
      {Via::Shared, Move::Issue, "L1", "1"}}},
    {"LotsKeepTheirOwnRows",
     {{Via::Shared, Move::Receipt, "L1", "4"},
      {Via::Office, Move::Receipt, "L2", "6"},
      {Via::Office, Move::Issue, "L1", "1.5"},
      {Via::Shared, Move::Issue, "L2", "6"}}},
    {"NegativeReceiptTakesBack",
     {{Via::Office, Move::Receipt, "L1", "5"},
      {Via::Shared, Move::Receipt, "L1", "-2"},
      {Via::Shared, Move::Issue, "L1", "4"}}},
};
INSTANTIATE_TEST_SUITE_P(Dialects, SharedBooking, onBothDatabases(kBookings), DialectCaseName());

// The order lock is the server's alone; the file database's writer holds
// the database's write lock instead.
TEST(OrderLock, OnlyTheServerTakesAnAdvisoryLock)
{
    const auto server = lockOrder(dbbridge::odbc::Dialect::Server, "t_input", "A1");
    ASSERT_TRUE(server);
    // The order of the values matters: the table's name is hashed into the lock's first key and
    // the order number into its second.
    EXPECT_EQ(server->params, (dbbridge::odbc::Parameters{"t_input", "A1"}));
    EXPECT_FALSE(lockOrder(dbbridge::odbc::Dialect::File, "t_input", "A1"));
}

// The order's, a line's and a cell's locks are keys of their own: none of
// them holds another's, not even where the texts agree.
TEST(OrderLock, LinesAndCellsHaveKeysOfTheirOwn)
{
    using dbbridge::odbc::Dialect;
    // Neighbours differ in one part only: the index, the table or the warehouse. The first line
    // lock binds "t_input line A1" and "1", the first cell lock "t_detail cell 01" and "A1".
    const std::vector<std::optional<Statement>> locks{
        lockOrder(Dialect::Server, "t_input", "A1"),   lockLine(Dialect::Server, "t_input", "A1", 1),
        lockLine(Dialect::Server, "t_input", "A1", 2), lockLine(Dialect::Server, "t_input_detail", "A1", 1),
        lockCell(Dialect::Server, "01", "A1"),         lockCell(Dialect::Server, "02", "A1")};
    for (std::size_t i = 0; i < locks.size(); ++i) {
        ASSERT_TRUE(locks[i]) << i;
        EXPECT_EQ(locks[i]->text, locks[0]->text) << "one statement takes them all";
        // Compares the bound texts, not their hashes; texts that differ could still hash alike,
        // which costs a wait and nothing more.
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(locks[i]->params, locks[j]->params) << i << " and " << j;
    }
    EXPECT_FALSE(lockLine(Dialect::File, "t_input", "A1", 1));
    EXPECT_FALSE(lockCell(Dialect::File, "01", "A1"));
}

}  // namespace
}  // namespace stockrows
