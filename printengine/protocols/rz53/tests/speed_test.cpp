/*
 * Checks RzSpeedFactor against factors worked out by hand, one table row per case. Each case
 * starts from fresh default port settings, overwrites parameters 1 and 0 with its T1 and history
 * flag, then compares the returned factor. No state passes from one case to the next, so rows can
 * be added or reordered freely.
 */
#include "printengine/protocols/rz53/speed.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

namespace printengine::protocols::rz53 {
namespace {

struct SpeedCase {
    const char* name;
    int speed;
    std::uint32_t mode;
    int rank;
    // Sets the divisor (50 - T1) x 2: 15 gives 70, 40 gives 20 and 50 gives 0.
    int t1;
    bool history;
    std::uint16_t factor;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in SpeedCase's namespace;
// without it a failing case would be printed as raw bytes.
void PrintTo(const SpeedCase& c, std::ostream* os)
{
    *os << c.name;
}

class SpeedFactors : public ::testing::TestWithParam<SpeedCase> {};

// Expected factors worked by hand from the tables: base x 10 / ((50 - T1) x 2).
TEST_P(SpeedFactors, FollowTheTables)
{
    const SpeedCase& c = GetParam();
    Rz53Settings s = RzDefaultPortSettings();
    s.setParam(1, c.t1);
    s.setParam(0, c.history ? 1 : 0);
    EXPECT_EQ(RzSpeedFactor(c.speed, c.mode, c.rank, s), c.factor);
}

// Quotients are cut, not rounded: 6070 / 70 is 86.7 and 86 is expected. The last case has a
// divisor of zero and expects 99, the same value as the upper limit.
INSTANTIATE_TEST_SUITE_P(Rz53, SpeedFactors,
                         ::testing::Values(
                             // A[0][0] = 518, not in 91..149: 5180 / 70 = 74.
                             SpeedCase{"TableAFastest", 150, 1, 0, 15, true, 74},
                             // A[1][7] = 616 - 9 = 607: 6070 / 70 = 86.
                             SpeedCase{"TableAMiddleLessNine", 140, 1, 7, 15, true, 86},
                             // B[8][3] = 51 x 10 = 510: 5100 / 70 = 72.
                             SpeedCase{"TableBSlowest", 70, 0, 3, 15, true, 72},
                             // Without history control 510 / 10 = 51: 510 / 70 = 7.
                             SpeedCase{"NoHistoryControl", 75, 0, 3, 15, false, 7},
                             // A[0][7] = 637: 6370 / 20 = 318, held to 99.
                             SpeedCase{"LargeHeldTo99", 155, 1, 7, 40, true, 99},
                             // 200 mm/s takes row 0 (B[0][0] = 540): 5400 / 70 = 77.
                             SpeedCase{"FasterThanTheTablesTakesRowZero", 200, 0, 0, 15, true, 77},
                             // 30 mm/s takes row 8 (B[8][0] = 460): 4600 / 70 = 65.
                             SpeedCase{"SlowerThanTheTablesTakesRowEight", 30, 0, 0, 15, true, 65},
                             // Rank 9 counts as 7 (B[4][7] = 610): 6100 / 70 = 87.
                             SpeedCase{"RankAboveSevenCountsAsSeven", 110, 0, 9, 15, true, 87},
                             SpeedCase{"T1OfFiftyLeavesNoDivisor", 100, 0, 0, 50, true, 99}),
                         platform::testing::CaseName());

}  // namespace
}  // namespace printengine::protocols::rz53
