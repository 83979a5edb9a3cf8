// The few pieces of the drawing library's frame that symbol drawing uses:
// head density, display zoom, repeat parameters, the last error code, the
// conversion of stored lengths to dots and the repeat blit. Kept minimal
// here until the frame's own state takes their place.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstdint>

namespace draw::symbols::frame {

struct RepeatParams {
    std::uint16_t count = 0;
    std::int16_t pitch = 0;  // 0.1 mm
    std::uint16_t direction = 0;
    std::uint32_t grey = 0;
};

struct Settings {
    double dotsPerMm = 0.0;
    double zoom = 0.0;
    RepeatParams repeat;
    std::uint16_t errorCode = 0;
};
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
// 1 to count - 1 at their repeat offsets.
bool bltUser(const Blit& blit);

}  // namespace draw::symbols::frame
