// The goods-out record's dates against python's calendar, on both
// databases: a lot's expiry against the program clock's day across leap
// days, month ends and year ends, and the order dates a screen may type, as
// they are stored and read back.
#include "goodsout_fixture.h"
#include "python_answers.h"

#include <sstream>

namespace goodsout {
namespace {

using namespace goodsout::testing;

using Dates = GoodsOutTest<Dialect>;

// Per day: the day before and after, a year before and after (by 365 days,
// so that leap years move the date), each as an expiry "yyyymmdd" with 1
// when it lies before that day.
const char* const kPythonExpiries = R"(import sys
from datetime import date, timedelta
for line in sys.stdin:
    today = date.fromisoformat(line.strip())
    periods = [today + timedelta(days=n) for n in (-1, 0, 1, -365, 365)]
    print(' '.join('%s:%d' % (p.strftime('%Y%m%d'), p < today) for p in periods))
)";

const std::vector<std::string> kToday = {
    "2024-02-29", "2024-03-01", "2023-03-01", "2000-03-01", "2100-03-01",
    "2025-12-31", "2026-01-01", "2026-05-01", "2026-01-31",
};

TEST_P(Dates, AnExpiryIsPastWhenPythonsCalendarSaysSo)
{
    const std::vector<std::string> answers = frame::testing::pythonAnswers(kPythonExpiries, kToday);
    ASSERT_EQ(answers.size(), kToday.size()) << "python3 is needed (scripts/deps)";
    for (std::size_t i = 0; i < kToday.size(); ++i) {
        const int y = std::stoi(kToday[i].substr(0, 4)), m = std::stoi(kToday[i].substr(5, 2)),
                  d = std::stoi(kToday[i].substr(8, 2));
        // The last second of the day: the day counts, not the time.
        clock_.set(platform::makeLocalTime(y, m, d, 23, 59, 59));
        std::istringstream cases(answers[i]);
        for (std::string pair; cases >> pair;) {
            const std::string period = pair.substr(0, 8);
            db_->exec("UPDATE t_detail SET period = '" + period + "' WHERE lotno = 'L1'");
            EXPECT_EQ(out_->IsPeriodOutdate(), pair.substr(9) == "1") << "today " << kToday[i] << ", expiry " << period;
        }
    }
    db_->exec("UPDATE t_detail SET period = '' WHERE lotno = 'L1'");
    EXPECT_FALSE(out_->IsPeriodOutdate()) << "a lot without expiry never expires";
}

// What a typed order date becomes: the form python makes of it, or no line
// at all for a date the calendar does not have.
const std::vector<std::string> kOrderDates = {
    "2024/2/29",  "2024-02-29 23:59:59", "2023/02/29", "1900-02-29", "2000-02-29 00:00",
    "2026/04/31", "2025/12/31 23:59:59", "2026/1/1",   "2026-13-01", "",
};

TEST_P(Dates, AnOrderDateIsStoredAsPythonReadsIt)
{
    const std::vector<std::string> expected =
        frame::testing::pythonAnswers(frame::testing::kPythonBoundDate, kOrderDates);
    ASSERT_EQ(expected.size(), kOrderDates.size()) << "python3 is needed (scripts/deps)";
    for (std::size_t i = 0; i < kOrderDates.size(); ++i) {
        db_->exec("DELETE FROM t_output");
        out_->OrderDate = kOrderDates[i];
        const bool refused = expected[i] == "refused";
        if (refused) boxes_.then(std::nullopt);
        EXPECT_EQ(out_->AddNew(false), refused ? 0 : 1) << "[" << kOrderDates[i] << "]";
        EXPECT_EQ(count("t_output"), refused ? "0" : "1") << "[" << kOrderDates[i] << "]";
        EXPECT_EQ(out_->GetOrdDate(), refused || expected[i] == "null" ? "" : expected[i])
            << "[" << kOrderDates[i] << "]";
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, Dates, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace goodsout
