#include "sheet_preview.h"

#include "text_helpers.h"

#include <algorithm>
#include <array>
#include <utility>

namespace printengine {
namespace gdi = platform::gdi;
namespace {

std::int32_t dots(std::int32_t tenthsMm)
{
    return PrtMmToDotFnSW(static_cast<std::int16_t>(tenthsMm));
}

// Forward: the new left margin is the old top, the new top the old right,
// the new right the old bottom, the new bottom the old left.
void turnOnce(SheetGeometry& g)
{
    std::swap(g.width, g.length);
    std::swap(g.rows, g.columns);
    std::swap(g.columnGap, g.rowGap);
    const SheetGeometry old = g;
    g.left = old.top;
    g.top = old.right;
    g.right = old.bottom;
    g.bottom = old.left;
    g.corner = (g.corner + 1) & 3;
}

// Diagonal lines, one dot in four: the hatch of used positions.
gdi::HBRUSH hatchBrush()
{
    std::array<std::uint8_t, 16> rows{};  // 8 rows of one 16-bit word
    for (int y = 0; y < 8; ++y) rows[std::size_t(y) * 2] = static_cast<std::uint8_t>(~(0x88u >> (y & 3)));
    gdi::HBITMAP pattern = gdi::createBitmap(8, 8, 1, 1, rows.data());
    gdi::HBRUSH brush = gdi::createPatternBrush(pattern);
    gdi::deleteObject(pattern);
    return brush;
}

struct Cells {
    double width, length;  // of one label
};

Cells cellsOf(const SheetGeometry& g)
{
    const double across = g.width - g.right - g.left - double(g.columnGap) * (g.columns - 1);
    const double down = g.length - g.bottom - g.top - double(g.rowGap) * (g.rows - 1);
    return {across / g.columns, down / g.rows};
}

gdi::Rect cellRect(const SheetGeometry& g, const Cells& c, std::int32_t row, std::int32_t column)
{
    const double x = g.left + column * (c.width + g.columnGap);
    const double y = g.top + row * (c.length + g.rowGap);
    return {std::int32_t(x), std::int32_t(y), std::int32_t(x + c.width), std::int32_t(y + c.length)};
}

// The n-th position in fill order as (row, column) of the picture.
std::pair<std::int32_t, std::int32_t> nthPosition(const SheetGeometry& g, unsigned n, bool byColumns)
{
    const std::int32_t along = byColumns ? g.rows : g.columns;
    std::int32_t row = byColumns ? std::int32_t(n % along) : std::int32_t(n / along);
    std::int32_t column = byColumns ? std::int32_t(n / along) : std::int32_t(n % along);
    const bool fromBottom = g.corner == 1 || g.corner == 2;
    const bool fromRight = g.corner == 2 || g.corner == 3;
    if (fromBottom) row = g.rows - 1 - row;
    if (fromRight) column = g.columns - 1 - column;
    return {row, column};
}

void gapLines(gdi::HDC dc, const SheetGeometry& g, const Cells& c)
{
    gdi::HPEN pen = gdi::createPen(gdi::PS_DOT, 1, gdi::rgb(0, 0, 0));
    gdi::HPEN old = gdi::selectObject(dc, pen);
    for (std::int32_t f = 1; f < g.columns; ++f) {
        const auto x = std::int32_t(g.left + f * c.width + (f - 1) * g.columnGap + g.columnGap / 2.0);
        gdi::moveToEx(dc, x, g.top, nullptr);
        gdi::lineTo(dc, x, g.length - g.bottom);
    }
    for (std::int32_t f = 1; f < g.rows; ++f) {
        const auto y = std::int32_t(g.top + f * c.length + (f - 1) * g.rowGap + g.rowGap / 2.0);
        gdi::moveToEx(dc, g.left, y, nullptr);
        gdi::lineTo(dc, g.width - g.right, y);
    }
    gdi::selectObject(dc, old);
    gdi::deleteObject(pen);
}

}  // namespace

SheetGeometry turnedSheet(const labelformat::FmtHeader& h, unsigned turns)
{
    SheetGeometry g;
    g.width = dots(h.sheetWidth);
    g.length = dots(h.sheetHeight);
    g.left = dots(h.leftMargin);
    g.top = dots(h.topMargin);
    g.right = dots(h.rightMargin);
    g.bottom = dots(h.bottomMargin);
    g.columnGap = dots(h.columnGap);
    g.rowGap = dots(h.rowGap);
    g.rows = std::max<std::int32_t>(h.rows, 1);
    g.columns = std::max<std::int32_t>(h.columns, 1);
    // The format's fill order (flags & 0xC: left to right from the top,
    // right to left from the top, left to right from the bottom, right to
    // left from the bottom) as the corner where filling starts.
    static constexpr unsigned kCornerOfOrder[4] = {0, 3, 1, 2};
    g.corner = kCornerOfOrder[(h.formatFlags >> 2) & 3];
    for (unsigned i = 0; i < (turns & 3); ++i) turnOnce(g);
    return g;
}

void PaintSheetPreviewFnV(gdi::HDC dc, const SheetGeometry& g, unsigned used, bool byColumns)
{
    if (g.rows * g.columns <= 1) return;
    const Cells cells = cellsOf(g);
    gdi::HBRUSH hatch = hatchBrush();
    const unsigned positions = unsigned(g.rows * g.columns);
    for (unsigned n = 0; n < std::min(used, positions); ++n) {
        const auto [row, column] = nthPosition(g, n, byColumns);
        gdi::fillRect(dc, cellRect(g, cells, row, column), hatch);
    }
    gdi::deleteObject(hatch);
    gapLines(dc, g, cells);
}

}  // namespace printengine
