/*
 * Places, paints and hit-tests the popup grid from which a fill pattern is picked. Painting and
 * hit test number the cells alike, row times columns plus column, so the index found under the
 * mouse can go straight back in as the hover index. The colour output setting selects the height
 * in placement, painting and hit test, and must be the same in all three calls.
 */
#include "designer/pattern_popup.h"

#include "draw/yvdrw.h"
#include "drawn_image.h"

#include <QPainter>

#include <cstring>

namespace designer {

namespace gdi = platform::gdi;

namespace {

// Cells repeat every 36 pixels: an edge of 34 and 2 pixels between neighbours. The second block of
// rows sits 10 pixels lower.
constexpr int kCell = 36, kFirst = 4, kBlockGap = 10, kLastRow = 2 * kPatternRowsEach - 1;

int cellTop(int row)
{
    return kFirst + kCell * row + (row >= kPatternRowsEach ? kBlockGap : 0);
}

// One cell's 32 x 32 pattern, filled by the drawing library as a box of a
// label (its display set, tinted with the colour below 24) at one dot per
// 0.1 mm and no outline.
QImage patternCell(int index, std::uint32_t colour)
{
    constexpr int kSide = 32;
    return drawnImage(kSide, kSide, [&](gdi::HDC dc) {
        SetHeadDpmFnV(100);
        SetDispRateFnV(1.0);
        ShapeObjectRec rec;
        // The fields that are not set below must be zero, since the record goes to the drawing
        // library by address.
        std::memset(&rec, 0, sizeof rec);
        rec.flags = 3;                // a filled box
        rec.dx = rec.dy = kSide + 1;  // without an outline the right and bottom edges stay out
        rec.fillPattern = static_cast<std::uint8_t>(index);
        rec.lineWidth = 1;
        rec.color = colour;
        DrawLineBoxFnSW(dc, &rec, nullptr, "", 0, 0, 0);
    });
}

// Grey is drawn first, so white covers the corners that both share, at bottom left and top right.
void sunkenEdge(QPainter& p, const QRect& r)
{
    p.setPen(QColor(128, 128, 128));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(Qt::white);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

// Opens to the right of the button, or to its left where the desktop has too little room. If the
// popup would pass the lower end of the desktop, its bottom is lined up with the button's instead
// of its top.
QRect OpenClrPtnPopupFnV(const QRect& button, const QRect& desktop, bool colourOutput)
{
    const int height = colourOutput ? kPatternPopupHeightColour : kPatternPopupHeightMono;
    // Windows rectangles: right and bottom lie outside.
    const int right = button.x() + button.width(), bottom = button.y() + button.height();
    const int deskRight = desktop.x() + desktop.width(), deskBottom = desktop.y() + desktop.height();
    const int x = right + kPatternPopupWidth <= deskRight ? right + 1 : button.x() - 223;
    const int y = button.y() + height > deskBottom ? bottom - height : button.y();
    return {x, y, kPatternPopupWidth, height};
}

std::optional<int> patternCellAt(QPoint p, bool colourOutput)
{
    const int height = colourOutput ? kPatternPopupHeightColour : kPatternPopupHeightMono;
    if (p.x() < 0 || p.y() < 0 || p.x() >= kPatternPopupWidth || p.y() >= height) return std::nullopt;
    // Divisions as the window procedure makes them, toward zero.
    const int column = (p.x() - kFirst) / kCell;
    // A y of 0 gives -4 / 36 = 0, so the margin above the first row belongs to row 0. The left
    // margin falls to column 0 in the same way.
    int row = (p.y() - kFirst) / kCell;
    // Below the first block the gap is taken off and the row worked out again. A point inside the
    // gap thereby falls back to the last row of the first block.
    if (row >= kPatternRowsEach) row = (p.y() - kFirst - kBlockGap) / kCell;
    if (column >= kPatternColumns || row > kLastRow) return std::nullopt;
    return row * kPatternColumns + column;
}

// Lies one pixel inside the 32 x 32 pattern: cell 0 has its pattern at 5, 5 and its hover mark at
// 6, 6.
QRect patternHoverRect(int index)
{
    const int row = index / kPatternColumns, column = index % kPatternColumns;
    return {6 + kCell * column, cellTop(row) + 2, 30, 30};
}

QImage PaintClrPtnFnV(std::uint32_t colour, bool colourOutput, int hover)
{
    const int height = colourOutput ? kPatternPopupHeightColour : kPatternPopupHeightMono;
    QImage image(kPatternPopupWidth, height, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter p(&image);
    // The raised frame.
    p.setPen(Qt::white);
    p.drawLine(0, 0, kPatternPopupWidth - 1, 0);
    p.drawLine(0, 0, 0, height - 1);
    p.setPen(Qt::black);
    p.drawLine(0, height - 1, kPatternPopupWidth - 1, height - 1);
    p.drawLine(kPatternPopupWidth - 1, 0, kPatternPopupWidth - 1, height - 1);
    const int rows = colourOutput ? 2 * kPatternRowsEach : kPatternRowsEach;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < kPatternColumns; ++column) {
            const QRect edge(kFirst + kCell * column, cellTop(row), 34, 34);
            sunkenEdge(p, edge);
            const int index = row * kPatternColumns + column;
            // The first 24 patterns take the chosen colour, the later ones are drawn with colour
            // 0.
            p.drawImage(edge.topLeft() + QPoint(1, 1), patternCell(index, index < 24 ? colour : 0));
        }
    // The groove is 6 pixels high and lies wholly within the space between the two blocks.
    if (colourOutput) sunkenEdge(p, QRect(kFirst, cellTop(kPatternRowsEach) - 8, 6 * kCell - 2, 6));
    if (hover >= 0 && hover < rows * kPatternColumns) {
        // White under exclusive or inverts the pixels beneath. An index outside the painted rows,
        // such as -1, draws no mark.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        // A one-pixel outline reaches one pixel beyond the rectangle's size, so it is shrunk to
        // cover 30 x 30.
        p.drawRect(patternHoverRect(hover).adjusted(0, 0, -1, -1));
    }
    return image;
}

}  // namespace designer
