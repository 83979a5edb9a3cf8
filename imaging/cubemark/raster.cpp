#include "cubemark/raster.h"

#include "platform/gdi/dib.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace cubemark {
namespace {

namespace gdi = platform::gdi;

// One byte per pixel, 1 = dark, rows top-down.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> dark;
    std::uint8_t& at(int x, int y) { return dark[std::size_t(y) * std::size_t(width) + x]; }
};

Pixels paint(const ModuleMatrix& m, const RasterSpec& spec)
{
    Pixels p;
    p.width = std::accumulate(spec.columnDots.begin(), spec.columnDots.end(), 0);
    p.height = std::accumulate(spec.rowDots.begin(), spec.rowDots.end(), 0);
    p.dark.assign(std::size_t(p.width) * std::size_t(p.height), 0);
    std::vector<std::uint8_t> line(std::size_t(p.width));
    int y = 0;
    for (int r = 0; r < m.rows(); ++r) {
        int x = 0;
        for (int c = 0; c < m.columns; ++c) {
            std::fill_n(line.begin() + x, spec.columnDots[c], m.at(r, c) ? 1 : 0);
            x += spec.columnDots[c];
        }
        for (int i = 0; i < spec.rowDots[r]; ++i, ++y)
            std::copy(line.begin(), line.end(), p.dark.begin() + std::ptrdiff_t(y) * p.width);
    }
    return p;
}

// Grows every dark run by a dots towards its end (a > 0) or takes a dots
// off it (a < 0), along rows (step 1) or columns (step = width). The
// picture gets a pixels longer in that direction.
void adjustRuns(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out, int lines, int length, int a,
                bool alongRows, int outWidth)
{
    const int outLength = length + a;
    for (int l = 0; l < lines; ++l) {
        auto src = [&](int i) -> std::uint8_t {
            if (i < 0 || i >= length) return 0;
            return alongRows ? in[std::size_t(l) * length + i] : in[std::size_t(i) * lines + l];
        };
        for (int i = 0; i < outLength; ++i) {
            bool dark;
            if (a >= 0) {  // dark when any of i - a .. i is dark
                dark = false;
                for (int k = 0; k <= a && !dark; ++k) dark = src(i - k) != 0;
            } else {  // dark when all of i .. i + |a| are dark
                dark = true;
                for (int k = 0; k <= -a && dark; ++k) dark = src(i + k) != 0;
            }
            if (alongRows)
                out[std::size_t(l) * outWidth + i] = dark;
            else
                out[std::size_t(i) * outWidth + l] = dark;
        }
    }
}

Pixels adjusted(Pixels p, int a)
{
    if (a == 0) return p;
    Pixels h{p.width + a, p.height, std::vector<std::uint8_t>(std::size_t(p.width + a) * p.height)};
    adjustRuns(p.dark, h.dark, p.height, p.width, a, true, h.width);
    Pixels v{h.width, h.height + a, std::vector<std::uint8_t>(std::size_t(h.width) * (h.height + a))};
    adjustRuns(h.dark, v.dark, h.width, h.height, a, false, v.width);
    return v;
}

Pixels turned(const Pixels& p, int quarters)
{
    quarters &= 3;
    if (quarters == 0) return p;
    Pixels t;
    t.width = quarters == 2 ? p.width : p.height;
    t.height = quarters == 2 ? p.height : p.width;
    t.dark.resize(p.dark.size());
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            int tx, ty;
            if (quarters == 1)
                tx = p.height - 1 - y, ty = x;  // clockwise
            else if (quarters == 2)
                tx = p.width - 1 - x, ty = p.height - 1 - y;
            else
                tx = y, ty = p.width - 1 - x;
            t.dark[std::size_t(ty) * t.width + tx] = p.dark[std::size_t(y) * p.width + x];
        }
    return t;
}

}  // namespace

RasterSpec uniformRaster(const ModuleMatrix& matrix, int moduleDots)
{
    RasterSpec spec;
    spec.columnDots.assign(std::size_t(matrix.columns), moduleDots);
    for (float h : matrix.rowHeights) spec.rowDots.push_back(std::max(1, int(std::lround(h * float(moduleDots)))));
    return spec;
}

namespace {

// The matrix and its dots as they lie after the turn, one byte a module.
struct Turned {
    std::vector<int> columnDots, rowDots;
    std::vector<std::uint8_t> dark;
    int rows() const { return int(rowDots.size()); }
    int columns() const { return int(columnDots.size()); }
};

std::vector<int> reversed(std::vector<int> v)
{
    std::reverse(v.begin(), v.end());
    return v;
}

// Turning clockwise makes the rows, bottom first, the columns, and the
// columns the rows.
Turned turnedMatrix(const ModuleMatrix& m, const RasterSpec& spec)
{
    const int q = spec.quarterTurnsClockwise & 3;
    if (q == 0) return {spec.columnDots, spec.rowDots, m.dark};
    Turned t;
    switch (q) {
        case 1:
            t.columnDots = reversed(spec.rowDots), t.rowDots = spec.columnDots;
            break;
        case 2:
            t.columnDots = reversed(spec.columnDots), t.rowDots = reversed(spec.rowDots);
            break;
        default:
            t.columnDots = spec.rowDots, t.rowDots = reversed(spec.columnDots);
            break;
    }
    const int R = m.rows(), C = m.columns;
    t.dark.reserve(m.dark.size());
    for (int r = 0; r < t.rows(); ++r)
        for (int c = 0; c < t.columns(); ++c)
            t.dark.push_back(q == 1 ? m.at(R - 1 - c, r) : q == 2 ? m.at(R - 1 - r, C - 1 - c) : m.at(c, C - 1 - r));
    return t;
}

// Dark modules as 0 bits on white 1 bits, a module row made once (a run of
// dark modules as one span) and copied to each of its dot rows: the same
// picture as painting, turning and packing it dot by dot, without the dot
// adjustment.
void packRows(const Turned& t, std::uint8_t* bits, std::uint32_t rowBytes, int height)
{
    // Plain pointers: the bytes written into the line could alias the
    // vectors' own fields, which the compiler would then read again for
    // every module.
    std::vector<std::uint8_t> buffer(rowBytes);
    std::uint8_t* const line = buffer.data();
    const int rows = t.rows(), columns = t.columns();
    const int* const widths = t.columnDots.data();
    const std::uint8_t* dark = t.dark.data();
    int y = 0;
    for (int r = 0; r < rows; ++r, dark += columns) {
        std::memset(line, 0xFF, rowBytes);
        int x = 0, runStart = -1;
        for (int c = 0; c < columns; ++c) {
            if (dark[c] && runStart < 0) runStart = x;
            if (!dark[c] && runStart >= 0) gdi::clearBits(line, runStart, x), runStart = -1;
            x += widths[c];
        }
        if (runStart >= 0) gdi::clearBits(line, runStart, x);
        for (int i = 0; i < t.rowDots[std::size_t(r)]; ++i, ++y)
            std::memcpy(bits + std::size_t(height - 1 - y) * rowBytes, line, rowBytes);  // bottom-up
    }
}

void packPixels(const Pixels& p, std::uint8_t* bits, std::uint32_t rowBytes)
{
    for (int y = 0; y < p.height; ++y) {
        std::uint8_t* row = bits + std::size_t(p.height - 1 - y) * rowBytes;  // bottom-up
        std::memset(row, 0xFF, rowBytes);
        const std::uint8_t* src = p.dark.data() + std::size_t(y) * p.width;
        for (int x = 0; x < p.width; ++x)
            if (src[x]) row[x >> 3] &= std::uint8_t(~(0x80 >> (x & 7)));
    }
}

// A one-bit packed DIB of width x height, its colour table filled and its
// rows left to the caller; null when memory is short.
platform::HGLOBAL monoDib(int width, int height, int dotsPerInch, std::uint8_t*& bits)
{
    gdi::BitmapInfoHeader h;
    h.width = width;
    h.height = height;
    h.bitCount = 1;
    h.clrUsed = 2;
    h.sizeImage = gdi::dibRowBytes(width, 1) * std::uint32_t(height);
    if (dotsPerInch > 0) h.xPelsPerMeter = h.yPelsPerMeter = std::int32_t(std::lround(dotsPerInch / 0.0254));
    const std::size_t tableBytes = 2 * 4;
    platform::HGLOBAL block = platform::globalAlloc(platform::kGlobalMoveable | platform::kGlobalZeroInit,
                                                    gdi::kInfoHeaderSize + tableBytes + h.sizeImage);
    if (!block) return nullptr;
    auto* out = static_cast<std::uint8_t*>(platform::globalLock(block));
    gdi::writeInfoHeader(out, h);
    // Entry 0 black (the dark modules), entry 1 white, as a monochrome
    // bitmap of the device-context layer has them.
    std::uint8_t* table = out + gdi::kInfoHeaderSize;
    std::memset(table + 4, 0xFF, 3);
    bits = table + tableBytes;
    return block;
}

std::int64_t sum(const std::vector<int>& dots)
{
    return std::accumulate(dots.begin(), dots.end(), std::int64_t{0});
}

}  // namespace

platform::HGLOBAL rasterPackedDib(const ModuleMatrix& matrix, const RasterSpec& spec)
{
    if (int(spec.columnDots.size()) != matrix.columns || int(spec.rowDots.size()) != matrix.rows()) return nullptr;
    // The picture's size before anything of it is made: the dot adjustment
    // adds its dots to both sides, a turn only swaps them.
    const std::int64_t width = sum(spec.columnDots) + spec.dotAdjust, height = sum(spec.rowDots) + spec.dotAdjust;
    if (width <= 0 || height <= 0 || width * height > kMaxSymbolDots) return nullptr;
    std::uint8_t* bits = nullptr;
    if (spec.dotAdjust == 0) {
        const Turned t = turnedMatrix(matrix, spec);
        const int w = int(sum(t.columnDots)), h = int(sum(t.rowDots));
        platform::HGLOBAL block = monoDib(w, h, spec.dotsPerInch, bits);
        if (block) packRows(t, bits, gdi::dibRowBytes(w, 1), h);
        if (block) platform::globalUnlock(block);
        return block;
    }
    const Pixels p = turned(adjusted(paint(matrix, spec), spec.dotAdjust), spec.quarterTurnsClockwise);
    platform::HGLOBAL block = monoDib(p.width, p.height, spec.dotsPerInch, bits);
    if (!block) return nullptr;
    packPixels(p, bits, gdi::dibRowBytes(p.width, 1));
    platform::globalUnlock(block);
    return block;
}

}  // namespace cubemark
