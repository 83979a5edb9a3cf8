// The highest contrast a port printer model allows at a print speed: the
// tables by head density and extra value, the RZ8 heads' bracket formula
// and the RZ7 600 limits a settings key may replace. Pure.
#pragma once

#include "printengine/protocols/portprn/params.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace printengine::protocols::portprn {

// The four limits of the 24-dot card models at speeds 70, 80, 90, 100.
using Limits600 = std::array<int, 4>;
inline constexpr Limits600 kDefaultLimits600 = {68, 73, 77, 81};
inline constexpr const char* kLimits600Key = "RZ7_600_CONTRAST_LIMITATION";

// The key's four numbers ("%i %i %i %i") when they read and rise to at
// most 100; nothing otherwise (the defaults stay).
std::optional<Limits600> limits600Of(std::string_view text);

struct ContrastInputs {
    int type = 3;
    int res = 80;   // dots per 10 mm
    int extra = 0;  // the printer data's extra value: the tables' column, the 16-dot head value
    std::uint32_t options = 0;
    Tuning tuning;
    Limits600 limits600 = kDefaultLimits600;
};

std::uint16_t ContrastLimitFnUW(const ContrastInputs& in, int speed);

}  // namespace printengine::protocols::portprn
