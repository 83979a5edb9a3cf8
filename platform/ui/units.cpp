#include "platform/ui/units.h"

#include <array>

namespace platform::ui {
namespace {

// The classic Windows values of the system colours, by index, so that a
// screen looks the same whatever desktop theme runs it.
constexpr std::array<VbColor, 25> kSystemColors = {
    vbRgb(212, 208, 200),  // 0 scroll bar
    vbRgb(58, 110, 165),   // 1 desktop
    vbRgb(10, 36, 106),    // 2 active caption
    vbRgb(128, 128, 128),  // 3 inactive caption
    vbRgb(212, 208, 200),  // 4 menu
    vbRgb(255, 255, 255),  // 5 window background
    vbRgb(0, 0, 0),        // 6 window frame
    vbRgb(0, 0, 0),        // 7 menu text
    vbRgb(0, 0, 0),        // 8 window text
    vbRgb(255, 255, 255),  // 9 caption text
    vbRgb(212, 208, 200),  // 10 active border
    vbRgb(212, 208, 200),  // 11 inactive border
    vbRgb(128, 128, 128),  // 12 application workspace
    vbRgb(10, 36, 106),    // 13 highlight
    vbRgb(255, 255, 255),  // 14 highlight text
    vbRgb(212, 208, 200),  // 15 button face
    vbRgb(128, 128, 128),  // 16 button shadow
    vbRgb(128, 128, 128),  // 17 grey text
    vbRgb(0, 0, 0),        // 18 button text
    vbRgb(212, 208, 200),  // 19 inactive caption text
    vbRgb(255, 255, 255),  // 20 button highlight
    vbRgb(64, 64, 64),     // 21 3-D dark shadow
    vbRgb(212, 208, 200),  // 22 3-D light
    vbRgb(0, 0, 0),        // 23 tooltip text
    vbRgb(255, 255, 225),  // 24 tooltip background
};

}  // namespace

QColor toQColor(VbColor color)
{
    if (color >= kSystemColorBase) {
        const VbColor index = color - kSystemColorBase;
        color = index < kSystemColors.size() ? kSystemColors[index] : 0;
    }
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>(color >> 8 & 0xFF),
                  static_cast<int>(color >> 16 & 0xFF));
}

VbColor fromQColor(const QColor& color)
{
    return vbRgb(color.red(), color.green(), color.blue());
}

}  // namespace platform::ui
