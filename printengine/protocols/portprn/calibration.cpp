/*
 * Measures how fast the processor runs an empty loop, turns that into a delay count, then times a
 * burst of loops of that count to get a rate for printer types 3, 6 and 9. calibrateByLoop drives
 * both measurements through one LoopClock and stores count and rate in the printer record. The
 * count has to come first, since it sets the length of the burst.
 */
#include "printengine/protocols/portprn/calibration.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace printengine::protocols::portprn {
namespace {

constexpr std::array<CalibrationTarget, 3> kTargets = {{
    {.type = 3, .cycles = 1500 * 640, .base = 1500, .highestRate = 165},
    {.type = 6, .cycles = 800 * 2304, .base = 800, .highestRate = 88},
    {.type = 9, .cycles = 1200 * 640, .base = 1200, .highestRate = 132},
}};

class SteadyLoopClock final : public LoopClock {
public:
    // Must stay in step with counter(), which counts nanoseconds: delayCountFromLoop divides one
    // by the other.
    std::uint64_t frequency() const override { return 1'000'000'000; }
    std::uint64_t counter() const override { return nanoseconds(); }
    std::uint64_t tickMs() const override { return nanoseconds() / 1'000'000; }
    void spin(std::uint64_t steps) override
    {
        // The count lives in memory, as the delay loop's does, so that a
        // step costs what a delay step costs.
        volatile std::uint64_t i = 0;
        while (i < steps) i = i + 1;
    }

private:
    static std::uint64_t nanoseconds()
    {
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
    }
};

}  // namespace

const CalibrationTarget* calibrationTargetOf(std::uint16_t type)
{
    const auto* row = std::find_if(kTargets.begin(), kTargets.end(), [&](const auto& t) { return t.type == type; });
    return row == kTargets.end() ? nullptr : row;
}

std::uint16_t delayCountFromLoop(std::uint64_t frequency, std::uint64_t elapsedCounts)
{
    // 100 is kLoopSpeedSteps over a million, so this is steps per microsecond: at 1 GHz,
    // 200,000,000 counts give 500 + 1 = 501.
    return static_cast<std::uint16_t>(frequency * 100 / std::max<std::uint64_t>(elapsedCounts, 1) + 1);
}

std::uint16_t rateByTicks(std::uint16_t base, std::uint64_t elapsedMs)
{
    return static_cast<std::uint16_t>(std::uint64_t{base} * 1000 / std::max<std::uint64_t>(elapsedMs, 1));
}

LoopClock& steadyLoopClock()
{
    static SteadyLoopClock clock;
    return clock;
}

std::uint16_t measureLoopRate(std::uint16_t type, std::int16_t d, LoopClock& clock)
{
    const CalibrationTarget* t = calibrationTargetOf(type);
    if (!t || d < 0) return 0;
    // Only the burst runs between the two tick readings; for type 3, 10,000 ms give 1500 x 1000 /
    // 10,000 = 150.
    const std::uint64_t t0 = clock.tickMs();
    // Two loops of 3 x d steps a cycle, run as one: the same steps.
    clock.spin(std::uint64_t{t->cycles} * 2 * 3 * static_cast<std::uint64_t>(d));
    return rateByTicks(t->base, clock.tickMs() - t0);
}

void calibrateByLoop(YvPrPrintData& record, LoopClock& clock)
{
    if (!calibrationTargetOf(record.type)) return;
    const std::uint64_t c0 = clock.counter();
    clock.spin(kLoopSpeedSteps);
    const std::uint16_t d = delayCountFromLoop(clock.frequency(), clock.counter() - c0);
    // A count above 32767 turns negative in the cast and gives rate 0, yet its bytes are still
    // stored below.
    record.highestSpeed = measureLoopRate(record.type, static_cast<std::int16_t>(d), clock);
    // A count of 501 is stored as 245 here and 1 in printerNo.
    record.address = static_cast<std::uint8_t>(d & 0xFF);
    record.printerNo = static_cast<std::uint8_t>(d >> 8);
}

}  // namespace printengine::protocols::portprn
