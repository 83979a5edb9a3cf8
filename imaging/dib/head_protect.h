// Head protection's steps, for the module and its tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace imaging::dib {

// [Maintenance] RZ7_SW_TUNE: "enable limit unused" as three whole numbers;
// what the text leaves out keeps its default. Limit is the longest run of
// clear dots left alone.
struct HeadTune {
    int enable = 1;
    int limit = 2;
};
HeadTune parseHeadTune(const char* text);

// A run of clear dots starts at a random phase, so that the set dots of
// neighbouring columns do not line up across the head.
inline constexpr std::size_t kPhaseCount = 119;
// 64 bits wide, as the counters are: a limit may be any int, and a run
// counts on past it.
using Phases = std::array<std::int64_t, kPhaseCount>;
// The phase of a random value (0 to 32767): its share of limit + 1, so 0
// to limit + 1.
std::int64_t phaseOf(std::uint32_t random, int limit);
// The next table of phases from the module's generator, which is seeded
// once per process; seedHeadProtection fixes its seed (tests).
Phases drawPhases(int limit);
void seedHeadProtection(std::uint32_t seed);

// Sets one bit of every run of clear bits down a column every limit + 1
// rows, in the first 512 bytes of each row. A dot of the last row is never
// set: no row follows to tell whether its run goes on.
void protectRows(std::uint8_t* bits, std::int32_t rows, std::size_t rowBytes, int limit, const Phases& phases);

}  // namespace imaging::dib
