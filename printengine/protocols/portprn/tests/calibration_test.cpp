// The loop-speed calibration on a stepped clock: the processor's speed is
// a number of loop steps a microsecond the clock turns steps into, so the
// count and the rate follow from the rules with nothing measured.
#include "printengine/protocols/portprn/calibration.h"

#include <gtest/gtest.h>

#include <string>

namespace printengine::protocols::portprn {
namespace {

// A counter of one count a microsecond and a millisecond tick, both moved
// only by the loop: stepsPerUs steps make a microsecond.
class SteppedClock final : public LoopClock {
public:
    explicit SteppedClock(std::uint64_t stepsPerUs) : stepsPerUs_(stepsPerUs) {}
    std::uint64_t frequency() const override { return 1'000'000; }
    std::uint64_t counter() const override { return steps_ / stepsPerUs_; }
    std::uint64_t tickMs() const override { return steps_ / stepsPerUs_ / 1000; }
    void spin(std::uint64_t steps) override
    {
        steps_ += steps;
        ++spins_;
    }
    int spins() const { return spins_; }

private:
    std::uint64_t stepsPerUs_;
    std::uint64_t steps_ = 0;
    int spins_ = 0;
};

struct LoopCase {
    std::string name;
    std::uint16_t type;
    std::uint64_t stepsPerUs;
    std::uint16_t count;  // steps a microsecond plus 1
    std::uint16_t rate;   // base x 1000 / ms of cycles x 6 x count steps
};
void PrintTo(const LoopCase& c, std::ostream* os)
{
    *os << c.name;
}

// Worked by hand: type 3 at 50 steps/us: d = 51; 960000 x 6 x 51 steps =
// 293,760,000 steps = 5875.2 ms, ticks 5875; 1500000 / 5875 = 255.
const LoopCase kLoops[] = {
    {"rz53_50_steps", 3, 50, 51, 255},
    // 1843200 x 6 x 51 / 50 = 11,280,384 us: 11280 ms; 800000 / 11280 = 70.
    {"rz72_50_steps", 6, 50, 51, 70},
    // 768000 x 6 x 201 / 200 = 4,631,040 us: 4631 ms; 1200000 / 4631 = 259.
    {"rz53r_200_steps", 9, 200, 201, 259},
    // 960000 x 6 x 2 / 1 = 11,520,000 us: 11520 ms; 1500000 / 11520 = 130.
    {"rz53_slow_pc", 3, 1, 2, 130},
};

class LoopCalibration : public ::testing::TestWithParam<LoopCase> {};

TEST_P(LoopCalibration, TheCountAndTheRateAtOffset8FollowFromTheLoopSpeed)
{
    const LoopCase& c = GetParam();
    SteppedClock clock(c.stepsPerUs);
    YvPrPrintData record{};
    record.type = c.type;
    record.lowestSpeed = 7;
    calibrateByLoop(record, clock);
    EXPECT_EQ(record.address | record.printerNo << 8, c.count) << "bytes 16-17, low byte first";
    EXPECT_EQ(record.highestSpeed, c.rate) << "offset 8";
    EXPECT_EQ(record.lowestSpeed, 7) << "nothing else changes";
    EXPECT_EQ(clock.spins(), 2) << "the loop speed, then one burst";
}
INSTANTIATE_TEST_SUITE_P(Rz53s, LoopCalibration, ::testing::ValuesIn(kLoops),
                         [](const auto& info) { return info.param.name; });

TEST(LoopCalibration, TypesThatAreNotParallelAreLeftAlone)
{
    for (const std::uint16_t type : {0, 4, 8, 13, 128}) {
        SteppedClock clock(50);
        YvPrPrintData record{};
        record.type = type;
        record.highestSpeed = 123;
        calibrateByLoop(record, clock);
        EXPECT_EQ(record.highestSpeed, 123) << type;
        EXPECT_EQ(record.address | record.printerNo, 0) << type;
        EXPECT_EQ(clock.spins(), 0) << type;
        EXPECT_EQ(measureLoopRate(type, 10, clock), 0) << type;
    }
}

TEST(LoopCalibration, ANegativeCountMeasuresNothing)
{
    SteppedClock clock(50);
    EXPECT_EQ(measureLoopRate(3, -1, clock), 0);
    EXPECT_EQ(clock.spins(), 0);
}

struct RateCase {
    std::string name;
    std::uint16_t base;
    std::uint64_t ms;
    std::uint16_t rate;
};
void PrintTo(const RateCase& c, std::ostream* os)
{
    *os << c.name;
}
const RateCase kRates[] = {
    {"rz53_at_the_limit", 1500, 9091, 164},  // 1500000 / 9091 = 164.99: truncated
    {"rz53_just_over", 1500, 9090, 165},
    {"rz72_one_second", 800, 1000, 800},
    {"quicker_than_a_tick", 1200, 0, 20352},  // as one millisecond, not a division by zero: 1200000 & 0xFFFF
};
class TickRate : public ::testing::TestWithParam<RateCase> {};
TEST_P(TickRate, IsTheBaseTimesAThousandByTheMilliseconds)
{
    const RateCase& c = GetParam();
    EXPECT_EQ(rateByTicks(c.base, c.ms), c.rate);
}
INSTANTIATE_TEST_SUITE_P(Rates, TickRate, ::testing::ValuesIn(kRates),
                         [](const auto& info) { return info.param.name; });

struct CountCase {
    std::string name;
    std::uint64_t frequency, elapsed;
    std::uint16_t count;
};
void PrintTo(const CountCase& c, std::ostream* os)
{
    *os << c.name;
}
const CountCase kCounts[] = {
    {"microsecond_counter", 1'000'000, 2'000'000, 51},        // 1e8 / 2e6 + 1
    {"nanosecond_counter", 1'000'000'000, 400'000'000, 251},  // 1e11 / 4e8 + 1
    {"an_instant_loop", 1'000'000, 0, 57601},                 // as one count: (1e8 + 1) & 0xFFFF
    {"a_slow_loop_stays_1", 1'000'000, 200'000'000, 1},       // 1e8 / 2e8 = 0, + 1
};
class LoopCount : public ::testing::TestWithParam<CountCase> {};
TEST_P(LoopCount, IsTheStepsAMicrosecondPlusOne)
{
    const CountCase& c = GetParam();
    EXPECT_EQ(delayCountFromLoop(c.frequency, c.elapsed), c.count);
}
INSTANTIATE_TEST_SUITE_P(Counts, LoopCount, ::testing::ValuesIn(kCounts),
                         [](const auto& info) { return info.param.name; });

TEST(CalibrationTargets, TheThreeParallelTypesAndNoOther)
{
    for (const std::uint16_t type : {3, 6, 9}) {
        const CalibrationTarget* t = calibrationTargetOf(type);
        ASSERT_NE(t, nullptr) << type;
        EXPECT_EQ(t->cycles % t->base, 0u) << "base x burst length";
    }
    EXPECT_EQ(calibrationTargetOf(3)->cycles, 960000u);
    EXPECT_EQ(calibrationTargetOf(6)->highestRate, 88);
    EXPECT_EQ(calibrationTargetOf(9)->base, 1200);
    for (const std::uint16_t type : {0, 1, 4, 5, 7, 8, 10, 11, 12, 13}) EXPECT_EQ(calibrationTargetOf(type), nullptr);
}

}  // namespace
}  // namespace printengine::protocols::portprn
