// The colour-pattern popup: where it opens beside its button, which cell a
// point of it names, and its picture: 24 patterns tinted with the object's
// colour and, when the format prints in colour, 24 more below them, each
// cell filled by the drawing library as it fills a label's box.
#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>
#include <optional>

namespace designer {

inline constexpr int kPatternPopupWidth = 222, kPatternPopupHeightColour = 304, kPatternPopupHeightMono = 150;
inline constexpr int kPatternColumns = 6, kPatternRowsEach = 4;

// The popup's rectangle for the button's (screen coordinates) on the
// desktop.
QRect OpenClrPtnPopupFnV(const QRect& button, const QRect& desktop, bool colourOutput);
// The pattern index (row x 6 + column) of a point of the popup's client
// area; none outside every cell.
std::optional<int> patternCellAt(QPoint p, bool colourOutput);
// The 30 x 30 hover rectangle of a cell.
QRect patternHoverRect(int index);
// The popup's picture, with the hover rectangle on the cell hover.
QImage PaintClrPtnFnV(std::uint32_t colour, bool colourOutput, int hover);

}  // namespace designer
