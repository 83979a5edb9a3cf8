#include "cubemark/raster.h"

#include "platform/gdi/dib.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace cubemark {

RasterSpec uniformRaster(const ModuleMatrix& matrix, int moduleDots)
{
    RasterSpec spec;
    spec.columnDots.assign(std::size_t(matrix.columns), moduleDots);
    for (float h : matrix.rowHeights) spec.rowDots.push_back(std::max(1, int(std::lround(h * float(moduleDots)))));
    return spec;
}

namespace {

namespace gdi = platform::gdi;

// Modules and the dots of each column and row, one byte a module, 1 =
// dark. The picture is made from this at every step: the dot adjustment
// and the turn give another grid, and only packing it writes dots, a run
// of dark modules at a time and a dot row at a time.
struct Grid {
    std::vector<int> columnDots, rowDots;
    std::vector<std::uint8_t> dark;
    int rows() const { return int(rowDots.size()); }
    int columns() const { return int(columnDots.size()); }
    std::uint8_t at(int row, int column) const { return dark[std::size_t(row) * std::size_t(columns()) + column]; }
};

std::vector<int> reversed(std::vector<int> v)
{
    std::reverse(v.begin(), v.end());
    return v;
}

// Columns and rows that hold no dots leave no trace in the picture; the
// dot adjustment below takes ranges of modules, so they go first.
Grid withoutEmptyModules(const Grid& g)
{
    std::vector<int> keptColumns, keptRows;
    for (int c = 0; c < g.columns(); ++c)
        if (g.columnDots[std::size_t(c)] > 0) keptColumns.push_back(c);
    for (int r = 0; r < g.rows(); ++r)
        if (g.rowDots[std::size_t(r)] > 0) keptRows.push_back(r);
    if (int(keptColumns.size()) == g.columns() && int(keptRows.size()) == g.rows()) return g;
    Grid out;
    for (int c : keptColumns) out.columnDots.push_back(g.columnDots[std::size_t(c)]);
    for (int r : keptRows) out.rowDots.push_back(g.rowDots[std::size_t(r)]);
    out.dark.reserve(keptColumns.size() * keptRows.size());
    for (int r : keptRows)
        for (int c : keptColumns) out.dark.push_back(g.at(r, c));
    return out;
}

// Dots of the adjusted picture along one direction that all look at the
// same modules, first..last (none when last < first).
struct Stretch {
    int dots;
    int first;
    int last;
};

// The dot adjustment a along one direction: dot i of the result is dark
// when any of the dots i - a .. i was (a > 0, dots before the start count
// as light), or when all of i .. i + |a| were (a < 0); the length grows by
// a. The modules that window takes in change only where one of its ends
// crosses a module edge, so the result is at most 2n + 1 stretches of n
// modules, each found once. Every module here holds dots.
std::vector<Stretch> stretches(const std::vector<int>& dots, int a)
{
    const int n = int(dots.size());
    std::vector<int> start(std::size_t(n) + 1, 0);
    for (int i = 0; i < n; ++i) start[std::size_t(i) + 1] = start[std::size_t(i)] + dots[std::size_t(i)];
    const int length = start[std::size_t(n)], outLength = length + a;
    std::vector<Stretch> out;
    if (n == 0) {
        if (outLength > 0) out.push_back({outLength, 0, -1});
        return out;
    }
    const int behind = std::max(a, 0), ahead = std::max(-a, 0);
    int first = 0, last = 0;
    for (int p = 0; p < outLength;) {
        const int lo = std::max(0, p - behind), hi = std::min(length - 1, p + ahead);
        while (start[std::size_t(first) + 1] <= lo) ++first;
        while (start[std::size_t(last) + 1] <= hi) ++last;
        int next = outLength;
        if (first + 1 < n) next = std::min(next, start[std::size_t(first) + 1] + behind);
        if (last + 1 < n) next = std::min(next, start[std::size_t(last) + 1] - ahead);
        out.push_back({next - p, first, last});
        p = next;
    }
    return out;
}

std::vector<int> dotsOf(const std::vector<Stretch>& s)
{
    std::vector<int> dots;
    dots.reserve(s.size());
    for (const Stretch& x : s) dots.push_back(x.dots);
    return dots;
}

// Growing (any dark) or shrinking (all dark) over a stretch's modules, from
// the count of dark ones among the first k of a line in sums[k].
std::uint8_t adjustedModule(const std::vector<int>& sums, const Stretch& s, bool grow)
{
    const int darkModules = sums[std::size_t(s.last) + 1] - sums[std::size_t(s.first)];
    return grow ? darkModules > 0 : darkModules == s.last - s.first + 1;
}

// The dot adjustment along the rows and then along the columns, as a
// grid: every dot of a stretch of columns crossed with a stretch of rows
// looks at the same block of modules, so the cost follows the modules and
// not the dots.
Grid adjusted(const Grid& given, int a)
{
    const Grid g = withoutEmptyModules(given);
    const std::vector<Stretch> across = stretches(g.columnDots, a), down = stretches(g.rowDots, a);
    const bool grow = a > 0;
    const std::size_t width = across.size();

    std::vector<std::uint8_t> rowsDone(std::size_t(g.rows()) * width);
    std::vector<int> sums(std::size_t(std::max(g.columns(), g.rows())) + 1, 0);
    for (int r = 0; r < g.rows(); ++r) {
        for (int c = 0; c < g.columns(); ++c) sums[std::size_t(c) + 1] = sums[std::size_t(c)] + g.at(r, c);
        for (std::size_t k = 0; k < width; ++k)
            rowsDone[std::size_t(r) * width + k] = adjustedModule(sums, across[k], grow);
    }

    Grid out{dotsOf(across), dotsOf(down), std::vector<std::uint8_t>(down.size() * width)};
    for (std::size_t k = 0; k < width; ++k) {
        for (int r = 0; r < g.rows(); ++r)
            sums[std::size_t(r) + 1] = sums[std::size_t(r)] + rowsDone[std::size_t(r) * width + k];
        for (std::size_t j = 0; j < down.size(); ++j) out.dark[j * width + k] = adjustedModule(sums, down[j], grow);
    }
    return out;
}

// Turning clockwise makes the rows, bottom first, the columns, and the
// columns the rows.
Grid turned(Grid g, int quarters)
{
    const int q = quarters & 3;
    if (q == 0) return g;
    Grid t;
    switch (q) {
        case 1:
            t.columnDots = reversed(g.rowDots), t.rowDots = g.columnDots;
            break;
        case 2:
            t.columnDots = reversed(g.columnDots), t.rowDots = reversed(g.rowDots);
            break;
        default:
            t.columnDots = g.rowDots, t.rowDots = reversed(g.columnDots);
            break;
    }
    const int R = g.rows(), C = g.columns();
    t.dark.reserve(g.dark.size());
    for (int r = 0; r < t.rows(); ++r)
        for (int c = 0; c < t.columns(); ++c)
            t.dark.push_back(q == 1 ? g.at(R - 1 - c, r) : q == 2 ? g.at(R - 1 - r, C - 1 - c) : g.at(c, C - 1 - r));
    return t;
}

// Dark modules as 0 bits on white 1 bits, a module row made once (a run of
// dark modules as one span) and copied to each of its dot rows.
void packRows(const Grid& t, std::uint8_t* bits, std::uint32_t rowBytes, int height)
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

bool anyNegative(const std::vector<int>& dots)
{
    return std::any_of(dots.begin(), dots.end(), [](int d) { return d < 0; });
}

}  // namespace

platform::HGLOBAL rasterPackedDib(const ModuleMatrix& matrix, const RasterSpec& spec)
{
    if (int(spec.columnDots.size()) != matrix.columns || int(spec.rowDots.size()) != matrix.rows()) return nullptr;
    if (matrix.dark.size() != std::size_t(matrix.columns) * std::size_t(matrix.rows())) return nullptr;
    if (anyNegative(spec.columnDots) || anyNegative(spec.rowDots)) return nullptr;
    // The picture's size before anything of it is made: the dot adjustment
    // adds its dots to both sides, a turn only swaps them.
    const std::int64_t width = sum(spec.columnDots) + spec.dotAdjust, height = sum(spec.rowDots) + spec.dotAdjust;
    if (width <= 0 || height <= 0 || width * height > kMaxSymbolDots) return nullptr;
    Grid g{spec.columnDots, spec.rowDots, matrix.dark};
    if (spec.dotAdjust != 0) g = adjusted(g, spec.dotAdjust);
    const Grid t = turned(std::move(g), spec.quarterTurnsClockwise);
    const int w = int(sum(t.columnDots)), h = int(sum(t.rowDots));
    std::uint8_t* bits = nullptr;
    platform::HGLOBAL block = monoDib(w, h, spec.dotsPerInch, bits);
    if (!block) return nullptr;
    packRows(t, bits, gdi::dibRowBytes(w, 1), h);
    platform::globalUnlock(block);
    return block;
}

}  // namespace cubemark
