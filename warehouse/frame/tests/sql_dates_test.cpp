// The goods lines' date expressions on both databases, and the date
// parameters the program binds.
#include "frame_fixture.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

namespace frame {
namespace {

using namespace frame::testing;

class SqlDates : public FrameDbTest<Dialect> {
protected:
    void SetUp() override
    {
        FrameDbTest<Dialect>::SetUp();
        if (!db_) return;
        db_->exec("CREATE TABLE stamps (k varchar(2), a timestamp, b timestamp)");
        db_->exec("INSERT INTO stamps VALUES ('s', '2026-01-31 23:59:59', '2026-01-31 00:00:00')");
        db_->exec("INSERT INTO stamps VALUES ('n', '2026-01-31 23:59:59', '2026-02-01 00:00:01')");
        db_->exec("INSERT INTO stamps VALUES ('p', '2026-02-01 00:00:00', '2026-01-31 23:59:59')");
        db_->exec("INSERT INTO stamps VALUES ('z', NULL, NULL)");
        connect();
    }
    // The keys of the rows where the condition holds, in key order.
    std::string where(const std::string& condition, const SqlParams& params = {})
    {
        std::string out;
        RunSql(program().DbConnection, "SELECT k FROM stamps WHERE " + condition + " ORDER BY k", params, out,
               kPlainBuffer);
        return out;
    }
};

TEST_P(SqlDates, DayKeyIsEightDigitsAndNullStaysNull)
{
    if (!db_) return;
    std::string out;
    RunSql(program().DbConnection, "SELECT k, " + SqlDateKey("a") + " FROM stamps ORDER BY k", {}, out, kPlainBuffer);
    EXPECT_EQ(out, "n\t20260131\np\t20260201\ns\t20260131\nz\t");
}

TEST_P(SqlDates, DaysCompareByTheCalendarNotByTheClock)
{
    if (!db_) return;
    EXPECT_EQ(where(SqlSameDay("a", "b")), "s");
    EXPECT_EQ(where(SqlNotBefore("a", "b")), "n\ns");
    // "now" comes bound, from the program's clock
    EXPECT_EQ(where(SqlSameDay("a", SqlTimeMarker()), {"2026-01-31 08:00:00"}), "n\ns");
    EXPECT_EQ(where(SqlNotBefore(SqlTimeMarker(), "a"), {"2026-02-01 12:00:00"}), "p");
}

INSTANTIATE_TEST_SUITE_P(Dialects, SqlDates, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

struct DateCase {
    std::string name;
    std::string text;
    std::optional<std::string> bound;
    bool refused;
};
WMS_CASE_PRINTS_NAME(DateCase)

class BoundDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(BoundDates, TakeTheFormsTheScreensHold)
{
    const DateCase& c = GetParam();
    if (c.refused) {
        EXPECT_THROW(BoundDateTime(c.text), std::invalid_argument);
        return;
    }
    EXPECT_EQ(BoundDateTime(c.text), c.bound);
}

const DateCase kDateCases[] = {
    {"DateAloneIsMidnight", "2026-02-03", "2026-02-03 00:00:00", false},
    {"SlashesAsTheScreensWrite", "2026/2/3", "2026-02-03 00:00:00", false},
    {"TimeWithSeconds", "2026-02-03 09:05:07", "2026-02-03 09:05:07", false},
    {"TimeWithoutSeconds", "2026/02/03 9:05", "2026-02-03 09:05:00", false},
    {"TwoBlanksBeforeTheTimeReadAsOne", "2026-02-03  09:05:07", "2026-02-03 09:05:07", false},
    {"BlankBindsNull", "  ", std::nullopt, false},
    {"LeapDay", "2024-02-29", "2024-02-29 00:00:00", false},
    {"NoLeapDay", "2026-02-29", std::nullopt, true},
    {"MixedSeparators", "2026-02/03", std::nullopt, true},
    {"HourOutOfRange", "2026-02-03 24:00", std::nullopt, true},
    {"TrailingText", "2026-02-03 09:05 x", std::nullopt, true},
    {"NotADate", "yesterday", std::nullopt, true},
};
INSTANTIATE_TEST_SUITE_P(Texts, BoundDates, ::testing::ValuesIn(kDateCases), platform::testing::CaseName());

TEST(NowText, ComesFromTheProgramClock)
{
    platform::testing::TempRoot root;
    platform::FixedClock clock{platform::makeLocalTime(2026, 2, 3, 9, 4, 5)};
    resetProgram(root, clock);
    EXPECT_EQ(NowText(), "2026-02-03 09:04:05");
}

}  // namespace
}  // namespace frame
