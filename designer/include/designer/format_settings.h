// The format-level settings behind the counter, grid and print-method
// dialogs, apart from their widgets: the two format counters of the header
// and their checks, the grid pitches and move step with their limits, and
// the print method's bits as one table of controls.
#pragma once

#include "designer/workspace.h"
#include "labelformat/fmt.h"

#include <array>
#include <cstdint>
#include <span>

namespace designer {

// One format counter: value, step, minimum and maximum.
struct FormatCounter {
    std::int32_t value = 0, step = 0, minimum = 0, maximum = 0;
};
struct FormatCounters {
    std::array<FormatCounter, 2> counters{};
    std::array<bool, 2> options{};  // format flags bits 4 and 5
};
FormatCounters countersOf(const labelformat::FmtHeader& h);

// The first refusal of the typed counters: 40023 a maximum below its
// minimum, 40024 a value outside them; which counter (0 or 1) it names.
struct CounterRefusal {
    std::uint16_t message = 0;  // 0: both counters pass
    int counter = 0;
};
CounterRefusal CheckCountersFnST(const FormatCounters& typed);
// Stores both counters and their options; true when anything changed. The
// caller checks them first: nothing is stored of a refused pair.
bool storeCounters(labelformat::FmtHeader& h, const FormatCounters& typed);

// Grid pitches and the move step take 1 to 100 (0.1 mm).
inline constexpr int kGridLeast = 1, kGridMost = 100;
inline constexpr std::uint16_t kGridShown = 0x1, kGridSnapping = 0x2;
struct GridTyped {
    int pitchX = 0, pitchY = 0, moveStep = 0;
    bool shown = false, snapping = false;
};
// A pitch outside the limits leaves the old one; the flags are rebuilt
// from the two boxes.
GridSettings acceptGrid(const GridSettings& old, const GridTyped& typed);
bool moveStepAccepted(int value);

// The print method's bits: a check box sets its bit, a radio pair sets it
// with its first button and clears it with its second.
struct MethodBit {
    std::uint32_t bit;
    bool pair;
};
std::span<const MethodBit> printMethodBits();
// The bits of the table a format's flags word holds; OK rebuilds them
// from the controls and keeps every other bit.
std::uint32_t methodFlags(std::uint32_t old, std::span<const bool> set);

}  // namespace designer
