// The bands in which a label image differs from the one before, so that a
// printer link sends only those: the images are compared in cells of 8 x 8
// pixels, changed cells are grown into rectangles that stay at least one
// fifth changed, touching rectangles are merged, and the rectangles are
// widened to whole 16-pixel steps for the printer's row transfer.
#include "imaging/dib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

namespace gdi = platform::gdi;

namespace imaging::dib {
namespace {

constexpr int kCellPixels = 8;
// More changed cells than this and the whole label is cheaper to send.
constexpr std::size_t kMostChangedCells = 10000;

// A bitmap's rows top-down, each as long as the layer's bitmap rows.
struct Rows {
    std::int32_t width = 0;
    std::int32_t height = 0;
    unsigned bitsPixel = 0;
    std::size_t rowBytes = 0;
    std::vector<std::uint8_t> bytes;
    const std::uint8_t* row(std::int32_t y) const { return bytes.data() + std::size_t(y) * rowBytes; }
};

std::optional<Rows> readRows(gdi::HBITMAP bitmap)
{
    gdi::BitmapDesc d;
    if (!bitmap || !gdi::getBitmap(bitmap, &d) || d.width <= 0 || d.height <= 0) return std::nullopt;
    Rows r{d.width, d.height, d.bitsPixel, gdi::bitmapRowBytes(d.width, d.bitsPixel), {}};
    r.bytes.resize(r.rowBytes * std::size_t(r.height));
    gdi::getBitmapBits(bitmap, long(r.bytes.size()), r.bytes.data());
    return r;
}

// Cells in a rectangle, x and width in columns, y and height in rows.
struct CellRect {
    std::int32_t x, y, width, height;
};

// One byte per cell, column by column; a prefix sum answers how many cells
// of a rectangle changed in four look-ups while rectangles grow.
class ChangeGrid {
public:
    ChangeGrid(std::int32_t columns, std::int32_t rows)
        : columns_(columns), rows_(rows), marks_(std::size_t(columns) * std::size_t(rows), 0)
    {
    }
    std::int32_t columns() const { return columns_; }
    std::int32_t rows() const { return rows_; }
    bool marked(std::int32_t i, std::int32_t j) const { return marks_[index(i, j)] != 0; }
    // True the first time a cell is marked.
    bool mark(std::int32_t i, std::int32_t j)
    {
        std::uint8_t& m = marks_[index(i, j)];
        const bool fresh = m == 0;
        m = 1;
        return fresh;
    }
    void sum()
    {
        const std::size_t stride = std::size_t(rows_) + 1;
        sums_.assign((std::size_t(columns_) + 1) * stride, 0);
        for (std::int32_t i = 0; i < columns_; ++i)
            for (std::int32_t j = 0; j < rows_; ++j)
                sums_[(i + 1) * stride + j + 1] = sums_[i * stride + j + 1] + sums_[(i + 1) * stride + j] -
                                                  sums_[i * stride + j] + marks_[index(i, j)];
    }
    std::int32_t count(const CellRect& r) const
    {
        const std::size_t stride = std::size_t(rows_) + 1;
        const std::size_t x0 = std::size_t(r.x), x1 = std::size_t(r.x + r.width);
        const std::size_t y0 = std::size_t(r.y), y1 = std::size_t(r.y + r.height);
        return sums_[x1 * stride + y1] - sums_[x0 * stride + y1] - sums_[x1 * stride + y0] + sums_[x0 * stride + y0];
    }

private:
    std::size_t index(std::int32_t i, std::int32_t j) const { return std::size_t(i) * std::size_t(rows_) + j; }
    std::int32_t columns_, rows_;
    std::vector<std::uint8_t> marks_;
    std::vector<std::int32_t> sums_;
};

// Marks the cells whose bytes differ. Cell column i owns bytes i x bits
// per pixel onwards (8 pixels of b bits are b bytes); the last column of a
// width that is no multiple of 8 owns the rest of the row, padding too.
// False when more than kMostChangedCells differ.
bool markChanges(const Rows& a, const Rows& b, ChangeGrid& grid)
{
    const std::size_t cellBytes = a.bitsPixel;
    const bool ragged = a.width % kCellPixels != 0;
    const auto lastColumn = std::size_t(grid.columns() - 1);
    std::size_t changed = 0;
    for (std::int32_t y = 0; y < a.height; ++y) {
        const std::uint8_t* p = a.row(y);
        const std::uint8_t* q = b.row(y);
        if (std::memcmp(p, q, a.rowBytes) == 0) continue;
        for (std::size_t k = 0; k < a.rowBytes; ++k) {
            if (p[k] == q[k]) continue;
            std::size_t i = k / cellBytes;
            if (i > lastColumn) {
                if (!ragged) break;
                i = lastColumn;
            }
            if (grid.mark(std::int32_t(i), y / kCellPixels) && ++changed > kMostChangedCells) return false;
        }
    }
    return true;
}

// The rectangle takes a step only while at least a fifth of its cells
// changed after it.
bool step(const ChangeGrid& grid, CellRect& r, const CellRect& stepped)
{
    if (std::int64_t(grid.count(stepped)) * 5 < std::int64_t(stepped.width) * stepped.height) return false;
    r = stepped;
    return true;
}

// Grows a rectangle from the seed cell: wider to the right, taller
// downwards, moved one column to the left, pass after pass while any step
// is taken. Moving left never goes below column 1; the seed column stays
// covered.
CellRect grow(const ChangeGrid& grid, std::int32_t seedColumn, std::int32_t seedRow)
{
    CellRect r{seedColumn, seedRow, 1, 1};
    for (bool kept = true; kept;) {
        kept = false;
        if (r.x + r.width < grid.columns()) kept |= step(grid, r, {r.x, r.y, r.width + 1, r.height});
        if (r.y + r.height < grid.rows()) kept |= step(grid, r, {r.x, r.y, r.width, r.height + 1});
        if (r.x > 1) kept |= step(grid, r, {r.x - 1, r.y, r.width, r.height});
    }
    if (r.x + r.width < seedColumn + 1) r.width = seedColumn + 1 - r.x;
    return r;
}

// Every changed cell that no rectangle made so far covers seeds one,
// column by column.
std::vector<CellRect> growRects(const ChangeGrid& grid)
{
    std::vector<CellRect> rects;
    std::vector<std::uint8_t> covered(std::size_t(grid.columns()) * std::size_t(grid.rows()), 0);
    for (std::int32_t i = 0; i < grid.columns(); ++i)
        for (std::int32_t j = 0; j < grid.rows(); ++j) {
            if (!grid.marked(i, j) || covered[std::size_t(i) * std::size_t(grid.rows()) + j]) continue;
            const CellRect r = grow(grid, i, j);
            for (std::int32_t x = r.x; x < r.x + r.width; ++x)
                std::fill_n(covered.begin() + std::ptrdiff_t(std::size_t(x) * std::size_t(grid.rows()) + r.y), r.height,
                            std::uint8_t(1));
            rects.push_back(r);
        }
    return rects;
}

// Two rectangles overlap or touch on an axis when their starts lie no
// further apart than the extent of the one that starts first.
bool near(std::int32_t a, std::int32_t aExtent, std::int32_t b, std::int32_t bExtent)
{
    return std::abs(a - b) <= (a <= b ? aExtent : bExtent);
}

CellRect bounds(const CellRect& a, const CellRect& b)
{
    const std::int32_t x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

// Each rectangle takes in, from the last one back, those that touch it; a
// merged one's place goes to the last rectangle.
void merge(std::vector<CellRect>& rects)
{
    for (std::size_t a = 1; a < rects.size(); ++a)
        for (std::size_t b = rects.size() - 1; b >= a; --b) {
            CellRect& first = rects[a - 1];
            const CellRect other = rects[b];
            if (!near(first.x, first.width, other.x, other.width) ||
                !near(first.y, first.height, other.y, other.height))
                continue;
            first = bounds(first, other);
            if (b != rects.size() - 1) rects[b] = rects.back();
            rects.pop_back();
        }
}

// In pixels: x on an even column, an odd width one column wider (to the
// left at the last column, never before the image's edge), clipped to the
// image at the last column and row.
ChangedRect toPixels(CellRect r, const ChangeGrid& grid, std::int32_t width, std::int32_t height)
{
    if (r.x % 2 != 0) {
        --r.x;
        ++r.width;
    }
    ChangedRect p{r.x * kCellPixels, r.y * kCellPixels, r.width * kCellPixels, r.height * kCellPixels};
    const bool lastColumn = r.x + r.width == grid.columns();
    if (r.width % 2 != 0 && lastColumn) p.x = std::max(0, p.x - kCellPixels);
    if (lastColumn)
        p.width = width - p.x;
    else if (r.width % 2 != 0)
        p.width += kCellPixels;
    if (r.y + r.height == grid.rows()) p.height = height - p.y;
    return p;
}

std::int16_t compare(gdi::HBITMAP previous, gdi::HBITMAP next, ChangedRect** result)
{
    const auto a = readRows(previous);
    const auto b = readRows(next);
    if (!result || !a || !b || a->width != b->width || a->height != b->height || a->bitsPixel != b->bitsPixel)
        return -1;
    ChangeGrid grid((a->width + kCellPixels - 1) / kCellPixels, (a->height + kCellPixels - 1) / kCellPixels);
    if (!markChanges(*a, *b, grid)) return -1;
    grid.sum();
    std::vector<CellRect> rects = growRects(grid);
    if (rects.empty()) return 0;
    merge(rects);
    auto* out = static_cast<ChangedRect*>(std::malloc(rects.size() * sizeof(ChangedRect)));
    if (!out) return -1;
    for (std::size_t n = 0; n < rects.size(); ++n) out[n] = toPixels(rects[n], grid, a->width, a->height);
    *result = out;
    return std::int16_t(rects.size());
}

}  // namespace
}  // namespace imaging::dib

extern "C" std::int16_t CompareBitmapFnSW(gdi::HBITMAP previous, gdi::HBITMAP next, ChangedRect** rects)
{
    try {
        return imaging::dib::compare(previous, next, rects);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}
