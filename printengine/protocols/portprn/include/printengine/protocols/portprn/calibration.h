// The parallel printers' delay count, measured where the RZ53S driver owns
// the port: the processor's loop speed gives the count, and a burst of
// delay loops of that count gives the rate the printer type is checked
// against. Time comes through a clock the caller hands in, so that the
// arithmetic can be driven step by step.
#pragma once

#include "printengine/records.h"

#include <cstdint>

namespace printengine::protocols::portprn {

// What one parallel type's measurement runs and accepts.
struct CalibrationTarget {
    std::uint16_t type;
    std::uint32_t cycles;       // delay pairs per measurement
    std::uint16_t base;         // the rate's numerator, per second
    std::uint16_t highestRate;  // the fastest the printer accepts
};

// The row of a parallel type (3, 6, 9); nothing for the others.
const CalibrationTarget* calibrationTargetOf(std::uint16_t type);

// The loop steps per microsecond plus 1, from the counter's frequency and
// the counts an empty loop of kLoopSpeedSteps took; kept as 16 bits.
inline constexpr std::uint64_t kLoopSpeedSteps = 100'000'000;
std::uint16_t delayCountFromLoop(std::uint64_t frequency, std::uint64_t elapsedCounts);

// base x 1000 / elapsed tick milliseconds; a burst quicker than the tick
// counts as one millisecond rather than dividing by zero.
std::uint16_t rateByTicks(std::uint16_t base, std::uint64_t elapsedMs);

// The clock and loop of a measurement: a high-resolution counter, the
// millisecond tick and an empty loop of a number of steps.
class LoopClock {
public:
    virtual ~LoopClock() = default;
    virtual std::uint64_t frequency() const = 0;
    virtual std::uint64_t counter() const = 0;
    virtual std::uint64_t tickMs() const = 0;
    virtual void spin(std::uint64_t steps) = 0;
};

// The steady clock and a loop the compiler may not shorten.
LoopClock& steadyLoopClock();

// The rate of the type's burst with delay count d: each cycle runs two
// empty loops of 3 x d steps. 0 for a negative count or a type that is
// not calibrated (the caller says 40031 for the first).
std::uint16_t measureLoopRate(std::uint16_t type, std::int16_t d, LoopClock& clock);

// Calibrates the record of a parallel type: the count from the loop speed
// into bytes 16-17 (low byte first: address, printerNo), the rate it gives
// into the word at offset 8. Other types are left as they are.
void calibrateByLoop(YvPrPrintData& record, LoopClock& clock);

}  // namespace printengine::protocols::portprn
