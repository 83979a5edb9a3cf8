// Peeling on the parallel-port and card printers: each copy waits until
// the label before it has been taken (four clear readings of the
// printer's peel sensor in a row), at no more than speed 100 with the
// contrast that speed allows; a stop asks first (50011).
#pragma once

#include "road.h"

#include <array>
#include <optional>

namespace printengine {

inline constexpr std::uint16_t kOptionPeel = 1u << 4, kOptionPeelSensor = 1u << 8;

struct PeelSteps {
    // One copy of the label: 0 or -1.
    std::int16_t (*sendOne)(RoadContext&, platform::gdi::HBITMAP label);
    // The printer's eight status words; nothing when they cannot be read.
    std::optional<std::array<std::int16_t, 8>> (*statusWords)(RoadContext&);
    // Waits until the copy sent is out; its message (0 none).
    std::uint16_t (*waitFinished)(RoadContext&);
};

std::int16_t peelPrint(RoadContext& c, std::uint16_t copies, platform::gdi::HBITMAP label, const PeelSteps& steps);

}  // namespace printengine
