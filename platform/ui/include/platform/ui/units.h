// Screen units and colours as the warehouse screens write them: positions
// and sizes in twips, colours as &HBBGGRR with the system colours from
// &H80000000 up.
#pragma once

#include <QColor>
#include <QRect>
#include <cstdint>

namespace platform::ui {

// 1440 twips an inch at 96 pixels an inch.
constexpr int kTwipsPerPixel = 15;
constexpr int pixelsFromTwips(int twips)
{
    return twips / kTwipsPerPixel;
}
constexpr int twipsFromPixels(int pixels)
{
    return pixels * kTwipsPerPixel;
}

// The dialog templates' units: two pixels each way.
constexpr int kPixelsPerDialogUnit = 2;
constexpr QRect pixelsFromDialogUnits(const QRect& units)
{
    return {units.x() * kPixelsPerDialogUnit, units.y() * kPixelsPerDialogUnit, units.width() * kPixelsPerDialogUnit,
            units.height() * kPixelsPerDialogUnit};
}

using VbColor = std::uint32_t;

constexpr VbColor kSystemColorBase = 0x80000000u;
// Windows' system colour indexes that the screens name.
constexpr VbColor kWindowBackground = kSystemColorBase + 5;
constexpr VbColor kWindowFrame = kSystemColorBase + 6;
constexpr VbColor kWindowText = kSystemColorBase + 8;
constexpr VbColor kButtonFace = kSystemColorBase + 15;
// The back colour of an entry box that has the keyboard focus.
constexpr VbColor kFocusColor = 0xFFE0C8;

constexpr VbColor vbRgb(int red, int green, int blue)
{
    return static_cast<VbColor>(blue << 16 | green << 8 | red);
}

// &HBBGGRR or a system colour; an unknown system index is black.
QColor toQColor(VbColor color);
// The &HBBGGRR form of a colour (never a system colour).
VbColor fromQColor(const QColor& color);

}  // namespace platform::ui
