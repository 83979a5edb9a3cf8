#include "draw/symbols_frame.h"

#include <cmath>

namespace draw::symbols::frame {

namespace gdi = platform::gdi;

Settings& settings()
{
    static Settings s;
    return s;
}

std::int16_t unitToDots(std::int16_t value, std::uint8_t decimals)
{
    const double p = std::pow(10.0, decimals);
    const double half = value < 0 ? -5.0 / p : 5.0 / p;
    return std::int16_t(std::trunc(value / p * settings().dotsPerMm + half));
}

std::int16_t tenthMmToDots(std::int16_t value)
{
    return unitToDots(value, 1);
}

namespace {

bool blitOnce(const Blit& b, std::int32_t x, std::int32_t y)
{
    switch (b.kind) {
        case BlitKind::Copy:
            return gdi::bitBlt(b.target, x, y, b.width, b.height, b.source, 0, 0, gdi::SRCAND);
        case BlitKind::Stretch:
            return gdi::stretchBlt(b.target, x, y, b.width, b.height, b.source, 0, 0, b.sourceWidth, b.sourceHeight,
                                   gdi::SRCAND);
        case BlitKind::Bits:
            return b.info && gdi::stretchDIBits(b.target, x, y, b.width, b.height, 0, 0, b.sourceWidth, b.sourceHeight,
                                                b.bits, *b.info, gdi::DIB_RGB_COLORS, gdi::SRCAND) > 0;
    }
    return false;
}

}  // namespace

bool bltUser(const Blit& b)
{
    const RepeatParams& r = settings().repeat;
    if (r.count < 2) {
        blitOnce(b, b.x, b.y);
        return true;
    }
    const double step = tenthMmToDots(r.pitch) * settings().zoom;
    for (int i = 1; i < r.count; ++i) {
        const std::uint16_t d = std::uint16_t(std::int32_t(std::trunc(i * step)));
        std::int32_t x = b.x, y = b.y;
        switch (r.direction) {
            case 1:
                x += d;
                break;
            case 2:
                y -= d;
                break;
            case 3:
                x -= d;
                break;
            default:
                y += d;
                break;
        }
        blitOnce(b, x, y);
    }
    return true;
}

}  // namespace draw::symbols::frame
