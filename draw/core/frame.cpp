// The library-wide settings, the conversion of stored lengths to dots and
// the shared blit routine with repetition.
#include "core/drawing.h"

#include <cmath>
#include <cstdint>

namespace yvdrw {

Settings& settings()
{
    static Settings s;
    return s;
}

void setError(std::uint16_t code)
{
    settings().lastError = code;
}

namespace {

// Dots are 16-bit in every record and drawing call. A length beyond that
// range (a position of 2 m at 24 dots/mm) stands at the range's end, off
// the label, instead of converting out of range, which C++ leaves
// undefined.
std::int16_t dotsOf(double dots)
{
    if (!(dots > INT16_MIN)) return dots < 0 ? INT16_MIN : 0;
    if (dots >= INT16_MAX) return INT16_MAX;
    return std::int16_t(std::trunc(dots));
}

}  // namespace

std::int16_t unitToDot(std::int16_t value, std::uint8_t decimals)
{
    const double p = std::pow(10.0, decimals);
    double half = 5.0 / p;
    if (value < 0) half = -half;
    return dotsOf(value / p * settings().dotsPerMm + half);
}

std::int16_t tenthMmToDot(std::int16_t value)
{
    return unitToDot(value, 1);
}

std::int16_t zoomed(std::int32_t dots)
{
    return dotsOf(dots * settings().zoom);
}

std::int16_t zoomedWidth(std::int32_t dots)
{
    const std::int16_t w = dotsOf(dots * settings().zoom + 0.5);
    return w == 0 ? std::int16_t(1) : w;
}

double repeatStep()
{
    return tenthMmToDot(settings().rep.pitch) * settings().zoom;
}

namespace {

gdi::Point offsetBy(std::int16_t d, std::uint16_t direction)
{
    switch (direction) {
        case 1:
            return {d, 0};
        case 2:
            return {0, -d};
        case 3:
            return {-d, 0};
        default:
            return {0, d};
    }
}

}  // namespace

// The distance is kept as the 16-bit value the record fields hold, so that
// a negative pitch wraps as the 16-bit positions do.
gdi::Point repeatOffset(int i, double step, std::uint16_t direction)
{
    const auto d = std::uint16_t(std::int32_t(std::trunc(i * step)));
    return offsetBy(std::int16_t(d), direction);
}

gdi::Point wholeStepOffset(int i, std::int32_t step, std::uint16_t direction)
{
    return offsetBy(std::int16_t(i * step), direction);
}

bool isRasterPrinter(YvHDC dc)
{
    return gdi::getDeviceCaps(dc, gdi::TECHNOLOGY) == gdi::DT_RASPRINTER;
}

namespace {

bool blitOnce(const gdi::Rect& to, YvHDC target, YvHDC src, const gdi::Rect& from, int kind, const void* bits,
              const gdi::BitmapInfo* info, unsigned colorUse)
{
    const std::int32_t w = to.right, h = to.bottom;
    switch (kind) {
        case 1:
            return gdi::bitBlt(target, to.left, to.top, w, h, src, from.left, from.top, gdi::SRCAND);
        case 2:
            return gdi::stretchBlt(target, to.left, to.top, w, h, src, from.left, from.top, from.right, from.bottom,
                                   gdi::SRCAND);
        case 3:
            return info && bits &&
                   gdi::stretchDIBits(target, to.left, to.top, w, h, from.left, from.top, from.right, from.bottom, bits,
                                      *info, colorUse, gdi::SRCAND) != 0;
        default:
            return false;
    }
}

}  // namespace

}  // namespace yvdrw

using namespace yvdrw;

extern "C" {

void SetHeadDpmFnV(std::uint16_t dotsPer10Mm)
{
    settings().dotsPerMm = dotsPer10Mm * 0.1;
}

void SetDispRateFnV(double zoom)
{
    settings().zoom = zoom;
}

std::uint16_t GetErrorCodeFnUW(void)
{
    return settings().lastError;
}

void RepParaSetFnV(std::uint16_t count, std::int16_t pitch, std::uint16_t direction, std::uint32_t grey)
{
    settings().rep = {count, pitch, direction, grey};
}

void SetDrawVersionFnV(std::uint32_t)
{
    // No drawing depends on the caller's version.
}

int BltUserFnBL(YvHDC target, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, YvHDC src,
                std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth, std::int32_t srcHeight, std::uint32_t,
                int kind, std::uint16_t count, std::int16_t pitch, std::uint16_t direction, std::uint32_t,
                std::uint32_t, const void* bits, const platform::gdi::BitmapInfo* info, unsigned colorUse)
{
    const gdi::Rect from{srcX, srcY, srcWidth, srcHeight};
    if (count < 2) {
        blitOnce({x, y, width, height}, target, src, from, kind, bits, info, colorUse);
        return 1;
    }
    if (kind < 1 || kind > 3) return 0;
    const double step = tenthMmToDot(pitch) * settings().zoom;
    for (int i = 1; i < count; ++i) {
        const gdi::Point d = repeatOffset(i, step, direction);
        blitOnce({x + d.x, y + d.y, width, height}, target, src, from, kind, bits, info, colorUse);
    }
    return 1;
}

}  // extern "C"
