// The image drawer on the drawing library's frame: its settings, the
// 0.1 mm conversion and the repeating blit.
#include "draw/bitmap.h"

namespace draw::bitmap {

FrameState& frame()
{
    return yvdrw::settings();
}

void setLastError(std::uint16_t code)
{
    yvdrw::setError(code);
}

std::int16_t tenthMmToDot(std::int16_t value)
{
    return yvdrw::tenthMmToDot(value);
}

int bltUser(platform::gdi::HDC target, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
            const BlitSource& source, std::int32_t srcX, std::int32_t srcY, std::int32_t srcWidth,
            std::int32_t srcHeight, int kind, const RepeatParams& repeat)
{
    return BltUserFnBL(target, x, y, width, height, source.dc, srcX, srcY, srcWidth, srcHeight, platform::gdi::SRCAND,
                       kind, repeat.count, repeat.pitch, repeat.direction, repeat.grey, 0, source.bits, source.info,
                       platform::gdi::DIB_RGB_COLORS);
}

}  // namespace draw::bitmap
