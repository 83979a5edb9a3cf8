// Typed dates completed against a fixed today (2026/02/03).
#include "warehouse/values/dates.h"
#include "platform/test_cases.h"
#include "values_fixture.h"

namespace values {
namespace {

// One typed text and what the call must leave in its place; expected is empty for a refused date.
struct DateCase {
    std::string name;
    std::string typed;
    bool valid;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(DateCase)

class Dates : public ::testing::TestWithParam<DateCase> {
protected:
    // Built anew for each case, so the boxes counted below belong to that case alone.
    testing::KitEnv env;
};

TEST_P(Dates, Normalise)
{
    const DateCase& c = GetParam();
    // The function rewrites its argument, so it works on a copy of the constant case.
    std::string text = c.typed;
    EXPECT_EQ(NormalizeDateText(text, true), c.valid);
    EXPECT_EQ(text, c.expected);
    if (c.valid) {
        EXPECT_TRUE(env.boxes.shown().empty());
    } else {
        // Must stop the test on a mismatch, as the next line reads the first box.
        ASSERT_EQ(env.boxes.shown().size(), 1u);
        EXPECT_EQ(env.boxes.shown()[0].text, "日付に不正な文字が含まれています！");
    }
}

// With three digits the leading one decides: "025" is month 02 and day 5, "315" is month 3 and day
// 15. A day alone takes the current month, so "30" is refused because February 2026 has 28 days.
// Two-digit years go to either century: 26 becomes 2026 and 99 becomes 1999.
INSTANTIATE_TEST_SUITE_P(
    Typed, Dates,
    ::testing::Values(DateCase{"Day", "5", true, "2026/02/05"}, DateCase{"TwoDigitDay", "28", true, "2026/02/28"},
                      DateCase{"DayPastTheMonth", "30", false, ""}, DateCase{"Mmd", "025", true, "2026/02/05"},
                      DateCase{"Mdd", "315", true, "2026/03/15"}, DateCase{"MSlashD", "3/5", true, "2026/03/05"},
                      DateCase{"Mmdd", "1225", true, "2026/12/25"}, DateCase{"MmSlashD", "12/5", true, "2026/12/05"},
                      DateCase{"MDashDd", "3-15", true, "2026/03/15"}, DateCase{"MmAnyDd", "12.25", true, "2026/12/25"},
                      DateCase{"SixDigitsGetTheFullYear", "261225", true, "2026/12/25"},
                      DateCase{"SixDigitsLastCentury", "991231", true, "1999/12/31"},
                      DateCase{"EightDigits", "20261225", true, "2026/12/25"},
                      DateCase{"IsoDate", "2026-12-25", true, "2026/12/25"},
                      DateCase{"ShortSlashes", "2026/1/5", true, "2026/01/05"},
                      DateCase{"ThirtiethOfFebruary", "0230", false, ""}, DateCase{"Letters", "abc", false, ""},
                      DateCase{"LeapDay", "20240229", true, "2024/02/29"}, DateCase{"NoLeapDay", "20250229", false, ""},
                      DateCase{"SevenCharacters", "2026125", false, ""}),
    platform::testing::CaseName{});

// Blanks count as no date: they are valid and stay as typed. A bad text is cleared even when the
// warning is switched off, so the return value is then the only sign of the refusal.
TEST(DatesQuiet, EmptyIsValidAndNoWarningWithoutWarn)
{
    testing::KitEnv env;
    std::string blank = "   ";
    EXPECT_TRUE(NormalizeDateText(blank, true));
    EXPECT_EQ(blank, "   ");
    std::string bad = "xx";
    EXPECT_FALSE(NormalizeDateText(bad, false));
    EXPECT_EQ(bad, "");
    EXPECT_TRUE(env.boxes.shown().empty());
}

}  // namespace
}  // namespace values
