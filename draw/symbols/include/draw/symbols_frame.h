// What symbol drawing uses of the drawing library's frame: its settings
// (head density, display zoom, repeat parameters, last error code), the
// conversion of stored lengths to dots and the repeat blit, in the form
// the symbol drawers call them.
#pragma once

#include "core/drawing.h"
#include "platform/gdi/gdi.h"

#include <cstdint>

namespace draw::symbols::frame {

// The drawing library's own settings and conversions.
using Settings = yvdrw::Settings;
Settings& settings();

// value in 10^-decimals mm to dots, halves away from zero.
std::int16_t unitToDots(std::int16_t value, std::uint8_t decimals);
std::int16_t tenthMmToDots(std::int16_t value);

enum class BlitKind : int { Copy = 1, Stretch = 2, Bits = 3 };
struct Blit {
    platform::gdi::HDC target = nullptr;
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    platform::gdi::HDC source = nullptr;
    std::int32_t sourceWidth = 0, sourceHeight = 0;
    BlitKind kind = BlitKind::Copy;
    const void* bits = nullptr;
    const platform::gdi::BitmapInfo* info = nullptr;
};
// One blit by AND at (x, y), or with a repeat count of 2 or more the copies
// 1 to count - 1 at their repeat offsets (the frame's BltUserFnBL with the
// current repeat parameters).
bool bltUser(const Blit& blit);

}  // namespace draw::symbols::frame
