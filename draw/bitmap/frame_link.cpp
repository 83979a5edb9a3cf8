// The few settings and routines of the drawing library's frame that the
// image drawer stands on: library-wide state, the 0.1 mm conversion and
// the repeating blit.
#include "draw/bitmap.h"

#include <cmath>

namespace draw::bitmap {

namespace gdi = platform::gdi;

FrameState& frame()
{
    static FrameState state;
    return state;
}

void setLastError(std::uint16_t code)
{
    frame().lastError = code;
}

std::int16_t tenthMmToDot(std::int16_t value)
{
    const double half = value < 0 ? -0.5 : 0.5;
    return static_cast<std::int16_t>(std::trunc(value / 10.0 * frame().headDpm + half));
}

namespace {

bool blitOnce(gdi::HDC target, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
              const BlitSource& source, std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth,
              std::int32_t srcHeight, int kind)
{
    switch (kind) {
        case 1:
            return gdi::bitBlt(target, x, y, width, height, source.dc, srcX, srcY, gdi::SRCAND);
        case 2:
            return gdi::stretchBlt(target, x, y, width, height, source.dc, srcX, srcY, srcWidth, srcHeight,
                                   gdi::SRCAND);
        case 3:
            return source.info && gdi::stretchDIBits(target, x, y, width, height, srcX, srcY, srcWidth, srcHeight,
                                                     source.bits, *source.info, gdi::DIB_RGB_COLORS, gdi::SRCAND);
        default:
            return false;
    }
}

}  // namespace

int bltUser(gdi::HDC target, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
            const BlitSource& source, std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth,
            std::int32_t srcHeight, int kind, const RepeatParams& repeat)
{
    if (repeat.count < 2) {
        blitOnce(target, x, y, width, height, source, srcX, srcY, srcWidth, srcHeight, kind);
        return 1;
    }
    if (kind < 1 || kind > 3) return 0;
    // The copy at the object's own place is drawn by the caller's pass.
    const double step = tenthMmToDot(repeat.pitch) * frame().zoom;
    for (unsigned i = 1; i < repeat.count; ++i) {
        const auto d = static_cast<std::uint16_t>(static_cast<std::int64_t>(i * step));
        std::int32_t dx = 0, dy = 0;
        switch (repeat.direction) {
            case 1:
                dx = d;
                break;
            case 2:
                dy = -d;
                break;
            case 3:
                dx = -d;
                break;
            default:
                dy = d;
                break;
        }
        blitOnce(target, x + dx, y + dy, width, height, source, srcX, srcY, srcWidth, srcHeight, kind);
    }
    return 1;
}

}  // namespace draw::bitmap
