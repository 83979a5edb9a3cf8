/*
 * Forwards the symbol drawers' calls to the drawing library's own settings, conversions and blit,
 * so both sides share one set of settings.
 */
#include "draw/symbols_frame.h"

namespace draw::symbols::frame {

Settings& settings()
{
    return yvdrw::settings();
}

std::int16_t unitToDots(std::int16_t value, std::uint8_t decimals)
{
    return yvdrw::unitToDot(value, decimals);
}

std::int16_t tenthMmToDots(std::int16_t value)
{
    return yvdrw::tenthMmToDot(value);
}

bool bltUser(const Blit& b)
{
    // Read afresh for each blit, so changed repeat parameters apply from the next one.
    const yvdrw::RepPara& r = settings().rep;
    return BltUserFnBL(b.target, b.x, b.y, b.width, b.height, b.source, 0, 0, b.sourceWidth, b.sourceHeight,
                       platform::gdi::SRCAND, static_cast<int>(b.kind), r.count, r.pitch, r.direction, r.grey, 0,
                       b.bits, b.info, platform::gdi::DIB_RGB_COLORS) != 0;
}

}  // namespace draw::symbols::frame
