// The goods lines' date expressions and the reports' shares on both
// databases, and the date parameters the program binds.
#include "frame_fixture.h"
#include "python_answers.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>
#include <optional>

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
    std::string out;
    RunSql(program().DbConnection, "SELECT k, " + forms().dateKey("a") + " FROM stamps ORDER BY k", {}, out,
           kPlainBuffer);
    EXPECT_EQ(out, "n\t20260131\np\t20260201\ns\t20260131\nz\t");
}

TEST_P(SqlDates, DaysCompareByTheCalendarNotByTheClock)
{
    EXPECT_EQ(where(forms().sameDay("a", "b")), "s");
    EXPECT_EQ(where(forms().notBefore("a", "b")), "n\ns");
    // "now" comes bound, from the program's clock
    EXPECT_EQ(where(forms().sameDay("a", "?"), {SqlValue::timestamp("2026-01-31 08:00:00")}), "n\ns");
    EXPECT_EQ(where(forms().notBefore("?", "a"), {SqlValue::timestamp("2026-02-01 12:00:00")}), "p");
}

// Pairs of times across the calendar's edges: leap days (2024, 2000 and
// the 1900 that has none), month ends of 28, 30 and 31 days, year ends both
// ways, a day whose second time is the earlier, and NULL.
const std::vector<std::pair<std::string, std::string>> kEdgeStamps = {
    {"2024-02-28 23:59:59", "2024-02-29 00:00:00"}, {"2024-02-29 12:00:00", "2024-02-29 23:59:59"},
    {"2024-02-29 00:00:00", "2024-03-01 00:00:00"}, {"2023-02-28 23:59:59", "2023-03-01 00:00:00"},
    {"2000-02-29 08:00:00", "2000-03-01 00:00:00"}, {"1900-02-28 23:59:59", "1900-03-01 00:00:00"},
    {"2025-12-31 23:59:59", "2026-01-01 00:00:00"}, {"2026-01-01 00:00:00", "2025-12-31 23:59:59"},
    {"2026-04-30 23:59:59", "2026-05-01 00:00:00"}, {"2026-01-31 10:00:00", "2026-01-31 09:00:00"},
    {"2099-12-31 23:59:59", "2100-03-01 00:00:00"}, {"", "2026-01-01 00:00:00"},
};

// Per pair: the day key, the date text of the dialect (date and time on the
// server, the date alone on the file database; empty for NULL), same day,
// and "b not before a", both by calendar day.
const char* const kPythonFragments = R"(import sys
from datetime import datetime
def parse(t): return datetime.fromisoformat(t) if t else None
for line in sys.stdin:
    dialect, a, b = line.rstrip('\n').split('|')
    a, b = parse(a), parse(b)
    key = a.strftime('%Y%m%d') if a else ''
    text = (a.isoformat(' ') if dialect == 'server' else a.date().isoformat()) if a else ''
    same = int(bool(a and b and a.date() == b.date()))
    not_before = int(bool(a and b and b.date() >= a.date()))
    print('|'.join([key, text, str(same), str(not_before)]))
)";

TEST_P(SqlDates, FragmentsAgreeWithPythonAcrossTheCalendarsEdges)
{
    const std::string dialect = program().serverDialect() ? "server" : "file";
    std::vector<std::string> input;
    for (std::size_t i = 0; i < kEdgeStamps.size(); ++i) {
        const auto& [a, b] = kEdgeStamps[i];
        input.push_back(dialect + "|" + a + "|" + b);
        RunSql(program().DbConnection, "INSERT INTO stamps VALUES (?, ?, ?)",
               {"e" + std::string(1, static_cast<char>('a' + i)), a.empty() ? std::nullopt : std::optional(a), b},
               kExecuteOnly, kFixedResult);
    }
    const std::vector<std::string> expected = pythonAnswers(kPythonFragments, input);
    ASSERT_EQ(expected.size(), kEdgeStamps.size()) << "python3 is needed (scripts/deps)";
    std::string rows;
    RunSql(program().DbConnection,
           "SELECT " + forms().dateKey("a") + ", " + forms().dateText("a") + ", CASE WHEN " +
               forms().sameDay("a", "b") + " THEN 1 ELSE 0 END, CASE WHEN " + forms().notBefore("a", "b") +
               " THEN 1 ELSE 0 END FROM stamps WHERE k LIKE 'e%' ORDER BY k",
           {}, rows, kPlainBuffer);
    std::vector<std::string> got;
    for (std::size_t from = 0; from <= rows.size();) {
        std::size_t to = rows.find('\n', from);
        if (to == std::string::npos) to = rows.size();
        std::string row = rows.substr(from, to - from);
        for (char& c : row)
            if (c == '\t') c = '|';
        got.push_back(row);
        from = to + 1;
    }
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], expected[i]) << kEdgeStamps[i].first << " / " << kEdgeStamps[i].second;
}

INSTANTIATE_TEST_SUITE_P(Dialects, SqlDates, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// A count's share of its total as the reports show it: exact decimal
// arithmetic rounded half up to two decimals, then "%".
const char* const kPythonShares = R"(import sys
from decimal import Decimal, ROUND_HALF_UP
for line in sys.stdin:
    n, t = line.split()
    if n == 'null':
        print('null')
        continue
    share = (Decimal(100) * int(n) / int(t)).quantize(Decimal('0.01'), rounding=ROUND_HALF_UP)
    print(str(share) + '%')
)";

class SqlShares : public FrameDbTest<Dialect> {
protected:
    void SetUp() override
    {
        FrameDbTest<Dialect>::SetUp();
        if (!db_) return;
        db_->exec("CREATE TABLE shares (k integer, n integer, t integer)");
        connect();
    }
};

// Every count of small totals (halves, quarters and eighths of a
// hundredth among them), the edges and thirds of large ones, and a count
// that is NULL.
TEST_P(SqlShares, RoundHalfUpToTwoDecimalsAsPythonsDecimalDoes)
{
    std::vector<std::pair<std::optional<int>, int>> cases;
    for (int t : {1, 2, 3, 7, 8, 40})
        for (int n = 0; n <= t; ++n) cases.emplace_back(n, t);
    for (int t : {200, 400, 800, 1600, 3000, 32767, 99999})
        for (int n : {0, 1, 3, t / 8, t / 3, t / 2, 2 * t / 3, t - 1, t}) cases.emplace_back(n, t);
    cases.emplace_back(std::nullopt, 3);
    std::vector<std::string> input;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& [n, t] = cases[i];
        input.push_back((n ? std::to_string(*n) : "null") + " " + std::to_string(t));
        RunSql(program().DbConnection, "INSERT INTO shares VALUES (?, ?, ?)",
               {SqlValue::integer(static_cast<std::int64_t>(i)), n ? SqlValue::integer(*n) : SqlValue(std::nullopt),
                SqlValue::integer(t)},
               kExecuteOnly, kFixedResult);
    }
    const std::vector<std::string> expected = pythonAnswers(kPythonShares, input);
    ASSERT_EQ(expected.size(), cases.size()) << "python3 is needed (scripts/deps)";
    std::string rows;
    ASSERT_EQ(RunSql(program().DbConnection,
                     "SELECT coalesce(" + forms().percentText("n", "t") + ", 'null') FROM shares ORDER BY k", {},
                     rows, kPlainBuffer),
              static_cast<std::int32_t>(cases.size()));
    std::vector<std::string> got;
    for (std::size_t from = 0; from <= rows.size();) {
        std::size_t to = rows.find('\n', from);
        if (to == std::string::npos) to = rows.size();
        got.push_back(rows.substr(from, to - from));
        from = to + 1;
    }
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << input[i];
}

// The one-argument form takes the group's rows as the total; a count or a
// total may be an expression of its own.
TEST_P(SqlShares, OfTheGroupsRowsOrOfAnExpression)
{
    for (int n : {1, 1, 0})
        RunSql(program().DbConnection, "INSERT INTO shares VALUES (?, ?, 3)", {SqlValue::integer(n), SqlValue::integer(n)},
               kExecuteOnly, kFixedResult);
    std::string rows;
    RunSql(program().DbConnection,
           "SELECT " + forms().percentText("sum(n)") + ", " + forms().percentText("count(*) - sum(n)") + ", " +
               forms().percentText("sum(n)", "count(*) - 1") + " FROM shares",
           {}, rows, kPlainBuffer);
    EXPECT_EQ(rows, "66.67%\t33.33%\t100.00%");
}

INSTANTIATE_TEST_SUITE_P(Dialects, SqlShares, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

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

// The texts a screen may hold, by python's reading of the same rule: the
// calendar's edges, times at their limits, forms that are not dates.
const std::vector<std::string> kTypedDates = {
    "2024-02-29",
    "2024/2/29 23:59",
    "2023-02-29",
    "2000/02/29",
    "1900-02-29",
    "2100-02-29",
    "2400-02-29 00:00:00",
    "2025-12-31 23:59:59",
    "2026-01-01 00:00:00",
    "2026-04-31",
    "2026-06-30",
    "2026-12-32",
    "2026-13-01",
    "2026-00-10",
    "2026-01-00",
    "99-1-1",
    "0-01-01",
    "2026-02-03 24:00",
    "2026-02-03 23:60",
    "2026-02-03 23:59:60",
    "2026-02-03  9:5:7",
    "2026-02-03 09:05:",
    "2026-02/03",
    "20260203",
    "2026-02-03x",
    "  2026/02/03  ",
    "",
    "yesterday",
};

// Every day number from 0 to 32 of every month number from 0 to 13, in
// common, leap and century years.
std::vector<std::string> everyDayNumber()
{
    std::vector<std::string> texts;
    for (int year : {1900, 2000, 2023, 2024, 2100})
        for (int month = 0; month <= 13; ++month)
            for (int day = 0; day <= 32; ++day)
                texts.push_back(std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day));
    return texts;
}

struct DateTexts {
    std::string name;
    std::vector<std::string> texts;
};
WMS_CASE_PRINTS_NAME(DateTexts)

class DatesAgainstPython : public ::testing::TestWithParam<DateTexts> {};

TEST_P(DatesAgainstPython, BindAsPythonsCalendarReadsThem)
{
    const std::vector<std::string>& texts = GetParam().texts;
    const std::vector<std::string> expected = pythonAnswers(kPythonBoundDate, texts);
    ASSERT_EQ(expected.size(), texts.size()) << "python3 is needed (scripts/deps)";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string got;
        try {
            const auto bound = BoundDateTime(texts[i]);
            got = bound ? *bound : "null";
        } catch (const std::invalid_argument&) {
            got = "refused";
        }
        EXPECT_EQ(got, expected[i]) << "[" << texts[i] << "]";
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, DatesAgainstPython,
                         ::testing::Values(DateTexts{"TypedForms", kTypedDates},
                                           DateTexts{"EveryDayNumber", everyDayNumber()}),
                         platform::testing::CaseName());

TEST(NowText, ComesFromTheProgramClock)
{
    platform::testing::TempRoot root;
    platform::FixedClock clock{platform::makeLocalTime(2026, 2, 3, 9, 4, 5)};
    resetProgram(root, clock);
    EXPECT_EQ(NowText(), "2026-02-03 09:04:05");
}

}  // namespace
}  // namespace frame
