// Block moves and stretches checked against a plain, pixel-by-pixel model
// of the same rules written here: which source pixels land on each
// destination pixel, how their values turn into the destination's, how a
// shrink combines them and how the raster operation mixes brush, source
// and destination. Every case compares the destination's bytes exactly.
#include "platform/gdi/gdi.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

using namespace platform::gdi;

namespace {

// ---- the model ----

std::vector<RgbQuad> tableFor(unsigned bpp)
{
    // Depths above 8 bits hold their colour in the pixel itself, so they get an empty table.
    // colourOf and valueOf test the depth before they look one up.
    if (bpp > 8) return {};
    std::vector<RgbQuad> colors(std::size_t(1) << bpp);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // An even grey ramp from black at index 0 to white at the last index: 0 and 255 for 1 bit,
        // steps of 17 for 4 bits, the index itself for 8 bits. The division needs at least two
        // entries, so bpp must not be 0.
        const auto v = std::uint8_t(i * 255 / (colors.size() - 1));
        colors[i] = {v, v, v, 0};
    }
    return colors;
}

// Rows are padded to whole 32-bit units, as a DIB's are. A 1-bit row of 141 pixels takes (141 +
// 31) / 32 = 5 units, so 20 bytes; a 24-bit row of 17 pixels has 408 bits, which takes 13 units or
// 52 bytes.
std::size_t rowBytesOf(std::int32_t width, unsigned bpp)
{
    return std::size_t((std::int64_t(width) * bpp + 31) / 32 * 4);
}

// The value of pixel x in a row, and writing one, as the DIB layout has it.
std::uint32_t readPixel(const std::uint8_t* row, unsigned bpp, std::int32_t x)
{
    const std::int64_t bit = std::int64_t(x) * bpp;
    // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 0 is shifted down by
    // 4 and x = 1 by 0, so the high nibble comes first.
    if (bpp < 8) return (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1u);
    std::uint32_t v = 0;
    // Bytes are joined lowest first, which gives 0xRRGGBB from the blue, green, red order in
    // memory. The fourth byte of a 32-bit pixel is left out, so it plays no part in a value.
    for (unsigned i = 0; i < std::min(bpp / 8, 3u); ++i) v |= std::uint32_t(row[bit / 8 + i]) << (8 * i);
    return v;
}

// The counterpart of readPixel, with the same bit and byte order. Neither checks x against the
// row's width; the callers keep it in range.
void writePixel(std::uint8_t* row, unsigned bpp, std::int32_t x, std::uint32_t v)
{
    const std::int64_t bit = std::int64_t(x) * bpp;
    if (bpp < 8) {
        const unsigned shift = unsigned(8 - bpp - bit % 8), mask = ((1u << bpp) - 1u) << shift;
        // Only the pixel's own bits change. Its neighbours in the byte are kept, and bits of v
        // above the depth are cut off by the mask.
        row[bit / 8] = std::uint8_t((row[bit / 8] & ~mask) | ((v << shift) & mask));
        return;
    }
    // The fourth byte of a 32-bit pixel is written as 0 whatever it held before. The final
    // comparison takes in that byte too, so this is part of the expected result.
    for (unsigned i = 0; i < bpp / 8; ++i) row[bit / 8 + i] = i < 3 ? std::uint8_t(v >> (8 * i)) : 0;
}

// For depths up to 8 the value is an index and must be below 2^bpp, as the table is read without a
// check. Above that, red is in bits 16 to 23 and blue in the lowest byte.
COLORREF colourOf(unsigned bpp, std::uint32_t v)
{
    if (bpp > 8) return rgb(std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v));
    const RgbQuad q = tableFor(bpp)[v];
    return rgb(q.red, q.green, q.blue);
}

// The nearest table entry, the first of equals.
std::uint32_t valueOf(unsigned bpp, COLORREF c)
{
    // Packs the channels in the order colourOf unpacks them, so a colour passes between 24 and 32
    // bits unchanged.
    if (bpp > 8) return (std::uint32_t(redOf(c)) << 16) | (std::uint32_t(greenOf(c)) << 8) | blueOf(c);
    const std::vector<RgbQuad> table = tableFor(bpp);
    std::uint32_t best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (std::uint32_t i = 0; i < table.size(); ++i) {
        const long dr = long(table[i].red) - redOf(c), dg = long(table[i].green) - greenOf(c),
                   db = long(table[i].blue) - blueOf(c);
        // The strict comparison is what keeps the first of equal entries. At 4 bits rgb(18, 52,
        // 86) gets index 3, grey 51, at a squared distance of 1089 + 1 + 1225 = 2315; its
        // neighbours, greys 34 and 68, come to 3284 and 3080.
        if (dr * dr + dg * dg + db * db < bestDistance) bestDistance = dr * dr + dg * dg + db * db, best = i;
    }
    return best;
}

// The truth table of a ternary operation, one bit at a time.
std::uint32_t ternary(std::uint32_t rop, std::uint32_t p, std::uint32_t s, std::uint32_t d)
{
    // Of the operation code only bits 16 to 23 matter here: they are the result for each of the
    // eight combinations of brush, source and destination bit.
    const unsigned table = (rop >> 16) & 0xFF;
    std::uint32_t out = 0;
    for (unsigned bit = 0; bit < 24; ++bit) {
        // The brush bit weighs 4, the source bit 2 and the destination bit 1. With the table byte
        // 0xB8, brush 1, source 0, destination 0 gives index 4, and bit 4 of 0xB8 is 1. Going
        // through all eight, a source bit of 0 yields the brush bit and a source bit of 1 yields
        // the destination bit.
        const unsigned index = ((p >> bit) & 1u) << 2 | ((s >> bit) & 1u) << 1 | ((d >> bit) & 1u);
        out |= ((table >> index) & 1u) << bit;
    }
    return out;
}

// A picture in plain memory, in the same layout as the DIB section it stands beside, so that the
// two can be copied and compared as bytes. Copying it copies the pixels, which gives the test its
// separate expected picture.
struct Picture {
    std::int32_t width = 0, height = 0;
    unsigned bpp = 1;
    bool bottomUp = false;
    std::vector<std::uint8_t> bytes;
    std::uint8_t* row(std::int32_t y)
    {
        // y counts from the top in both layouts. In a bottom-up picture of 20 rows, y = 0 is the
        // last row in memory and y = 19 the first.
        return bytes.data() + rowBytesOf(width, bpp) * std::size_t(bottomUp ? height - 1 - y : y);
    }
    // No range check: sourceRun and the loop bounds in modelMove keep x and y inside the picture.
    std::uint32_t at(std::int32_t x, std::int32_t y) { return readPixel(row(y), bpp, x); }
};

// The source pixels destination index i along one axis takes: the run
// from i * n / count on, a single pixel unless a combining shrink, read
// backwards when mirrored; empty (first > last) outside the source.
std::pair<std::int32_t, std::int32_t> sourceRun(std::int32_t i, std::int32_t count, std::int32_t start, std::int32_t n,
                                                bool mirror, std::int32_t limit, bool combining)
{
    // Worked in 64 bits and rounded down. count must be above 0, which holds because the caller
    // has turned negative sizes round and its loops do not run for a size of 0.
    const std::int64_t a = std::int64_t(i) * n / count;
    // A combining run ends just before the next index's run begins, so the runs neither overlap
    // nor leave gaps in a shrink. With n = 95 and count = 41, index 0 takes 0 to 1 and index 1
    // takes 2 to 3. The max keeps at least one pixel in the run.
    std::int64_t b = combining ? std::max(a, std::int64_t(i + 1) * n / count - 1) : a;
    // Mirroring counts from the far end and swaps the two ends of the run, so first still comes
    // before last. With start = 0, n = 80 and count = 35, index 0 takes 78 to 79.
    std::int64_t first = mirror ? start + n - 1 - b : start + a, last = mirror ? start + n - 1 - a : start + b;
    // The run is cut to the source and not moved into it, so a run partly outside combines just
    // the pixels that exist. With start = -5, n = 20, count = 30 and limit = 20, index 0 becomes 0
    // to -5, which is empty, while index 8 takes pixel 0.
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, limit - 1);
    return {std::int32_t(first), std::int32_t(last)};
}

// The two rectangles in the order stretchBlt takes them. A negative width or height is allowed in
// either and means that the rectangle extends left or up from its corner.
struct Move {
    std::int32_t x, y, width, height;
    std::int32_t srcX, srcY, srcWidth, srcHeight;
};

// text and background stand for the 0 and 1 pixels of a context-coloured source. sourceBackground
// decides which colours become 1 when a deeper source goes to a 1-bit destination. brush is the
// solid brush selected into the destination.
struct Colours {
    COLORREF text = rgb(0, 0, 0), background = rgb(255, 255, 255);  // of the destination context
    COLORREF sourceBackground = rgb(255, 255, 255);
    COLORREF brush = rgb(0, 0, 0);
};

// What the move does to dest, in device units with no mapping; clip is the
// part of the destination that may change.
void modelMove(Picture& dest, Picture& src, bool srcIsDdb, const Move& m, std::uint32_t rop, int mode,
               const Colours& colours, const Rect& clip)
{
    std::int32_t x = m.x, y = m.y, w = m.width, h = m.height, sx = m.srcX, sy = m.srcY, sw = m.srcWidth,
                 sh = m.srcHeight;
    bool mirrorX = false, mirrorY = false;
    // A negative size is turned into the same area with a positive one: x = 45 with width -40
    // becomes x = 5 with width 40, covering columns 5 to 44.
    if (w < 0) x += w, w = -w, mirrorX = true;
    if (h < 0) y += h, h = -h, mirrorY = true;
    // The source flips the flag where the destination sets it, so that two negative sizes on one
    // axis cancel and the picture comes out unmirrored.
    if (sw < 0) sx += sw, sw = -sw, mirrorX = !mirrorX;
    if (sh < 0) sy += sh, sh = -sh, mirrorY = !mirrorY;
    const bool combines = mode == BLACKONWHITE || mode == WHITEONBLACK;
    // Turns a source value into a destination value, and the order of the tests matters: a
    // context-coloured source must be caught before its bits are taken for table indices.
    const auto convert = [&](std::uint32_t v) {
        if (src.bpp == 1 && srcIsDdb) return valueOf(dest.bpp, v ? colours.background : colours.text);
        const COLORREF c = colourOf(src.bpp, v);
        // Going from colour to 1 bit asks for an exact match with the source context's background,
        // not for the nearest of black and white. A light colour that is not the background
        // therefore becomes 0.
        if (dest.bpp == 1 && src.bpp != 1) return c == colours.sourceBackground ? 1u : 0u;
        return valueOf(dest.bpp, c);
    };
    const std::uint32_t brush = valueOf(dest.bpp, colours.brush);
    // ternary works on 24 bits whatever the depth, and an operation that inverts, such as
    // NOTSRCCOPY, sets bits above a shallow pixel. This mask brings the result back to the depth.
    const std::uint32_t mask = dest.bpp > 8 ? 0xFFFFFFu : (1u << dest.bpp) - 1u;
    // The rows common to the move, the clip and the destination. They go from top to bottom, and
    // that order shows when a picture is its own source: enlarging 7 rows to 28 in place, row 1
    // reads source row 0, which has already been written.
    for (std::int32_t py = std::max({y, clip.top, 0}); py < std::min({y + h, clip.bottom, dest.height}); ++py) {
        // Each axis combines by itself and only if it shrinks. A move of 90 by 5 onto 30 by 15
        // merges three columns into one, but still repeats single rows.
        const auto rows = sourceRun(py - y, h, sy, sh, mirrorY, src.height, combines && sh > h);
        // Destination pixels whose source lies outside the picture are left as they are; no
        // operation is applied to them, even one that would not need the source.
        if (rows.first > rows.second) continue;
        // The whole row is read before any of it is written, as a move
        // within one picture needs.
        std::vector<std::pair<std::int32_t, std::uint32_t>> line;
        for (std::int32_t px = std::max({x, clip.left, 0}); px < std::min({x + w, clip.right, dest.width}); ++px) {
            const auto cols = sourceRun(px - x, w, sx, sw, mirrorX, src.width, combines && sw > w);
            if (cols.first > cols.second) continue;
            // Pixels are converted before they are combined, so the AND or OR acts on destination
            // values: table indices up to 8 bits, packed channels above. Starting from the run's
            // first pixel is harmless, as combining it with itself again changes nothing.
            std::uint32_t v = convert(src.at(cols.first, rows.first));
            for (std::int32_t r = rows.first; r <= rows.second; ++r)
                for (std::int32_t c = cols.first; c <= cols.second; ++c)
                    v = mode == BLACKONWHITE   ? v & convert(src.at(c, r))
                        : mode == WHITEONBLACK ? v | convert(src.at(c, r))
                                               : v;
            line.emplace_back(px, v);
        }
        // The destination pixel is fetched just before it is overwritten, so the operation sees
        // its old value. Each px occurs once in the line, so no write here disturbs another
        // pixel's input.
        for (const auto& [px, v] : line)
            writePixel(dest.row(py), dest.bpp, px, ternary(rop, brush, v, dest.at(px, py)) & mask);
    }
}

// ---- the cases ----

struct BlitCase {
    const char* name;
    unsigned srcBpp, destBpp;
    std::int32_t srcWidth, srcHeight, destWidth, destHeight;
    Move move;
    std::uint32_t rop = SRCCOPY;
    // Neither of the two combining modes, so a case that does not set it takes a single source
    // pixel for each destination pixel.
    int mode = COLORONCOLOR;
    bool srcDdb = false;   // a 1-bit source that paints in the context's colours
    bool clipped = false;  // a clip rectangle inside the destination
    // Applies to both pictures of the case.
    bool bottomUp = false;
    // The source surface is still built and filled, but the move reads from the destination.
    // Source coordinates then refer to the destination's picture.
    bool inPlace = false;    // the destination is its own source
    bool rowsAlike = false;  // the source's rows in runs of three alike, as a barcode's bars
};
WMS_CASE_PRINTS_NAME(BlitCase)

// PSDPxax: the source picks the brush where it is 1 and keeps the
// destination where it is 0.
constexpr std::uint32_t kSourceSelectsBrush = 0x00B8074A;

// Fields left out take the defaults of BlitCase, and designated fields must follow its declaration
// order. A new case has to change at least one byte of the destination, since the test fails one
// that moves nothing.
const BlitCase kBlits[] = {
    // Bars onto a label: the source's rows repeat, the move starts and
    // ends inside a byte, at every offset of source to destination.
    {.name = "bars_and_onto_label",
     .srcBpp = 1,
     .destBpp = 1,
     .srcWidth = 141,
     .srcHeight = 12,
     .destWidth = 200,
     .destHeight = 16,
     .move = {13, 2, 141, 12, 0, 0, 141, 12},
     .rop = SRCAND,
     .rowsAlike = true},
    {.name = "bars_and_shifted_back",
     .srcBpp = 1,
     .destBpp = 1,
     .srcWidth = 141,
     .srcHeight = 12,
     .destWidth = 200,
     .destHeight = 16,
     .move = {3, 1, 120, 11, 19, 1, 120, 11},
     .rop = SRCAND,
     .rowsAlike = true},
    {.name = "bars_paint_clipped",
     .srcBpp = 1,
     .destBpp = 1,
     .srcWidth = 90,
     .srcHeight = 12,
     .destWidth = 100,
     .destHeight = 14,
     .move = {-5, -1, 90, 12, 0, 0, 90, 12},
     .rop = SRCPAINT,
     .clipped = true,
     .rowsAlike = true},
    {.name = "bars_within_one_byte",
     .srcBpp = 1,
     .destBpp = 1,
     .srcWidth = 16,
     .srcHeight = 6,
     .destWidth = 24,
     .destHeight = 6,
     .move = {9, 0, 5, 6, 3, 0, 5, 6},
     .rop = SRCAND,
     .rowsAlike = true},
    {.name = "bars_brush_selects",
     .srcBpp = 1,
     .destBpp = 1,
     .srcWidth = 141,
     .srcHeight = 12,
     .destWidth = 200,
     .destHeight = 16,
     .move = {21, 2, 141, 12, 0, 0, 141, 12},
     .rop = kSourceSelectsBrush,
     .srcDdb = true,
     .rowsAlike = true},
    // Copies of the same size, onto every depth.
    {.name = "copy_1_to_1_unaligned",
     .srcBpp = 1,
     .destBpp = 1,
     .srcWidth = 77,
     .srcHeight = 9,
     .destWidth = 90,
     .destHeight = 12,
     .move = {5, 2, 70, 9, 3, 0, 70, 9}},
    {.name = "copy_8_to_8",
     .srcBpp = 8,
     .destBpp = 8,
     .srcWidth = 21,
     .srcHeight = 7,
     .destWidth = 25,
     .destHeight = 9,
     .move = {1, 1, 21, 7, 0, 0, 21, 7}},
    {.name = "copy_32_to_32",
     .srcBpp = 32,
     .destBpp = 32,
     .srcWidth = 13,
     .srcHeight = 5,
     .destWidth = 13,
     .destHeight = 5,
     .move = {0, 0, 13, 5, 0, 0, 13, 5}},
    // Enlargements.
    {.name = "enlarge_1_to_1_by_3",
     .srcBpp = 1,
     .destBpp = 1,
     .srcWidth = 23,
     .srcHeight = 7,
     .destWidth = 75,
     .destHeight = 22,
     .move = {2, 1, 69, 21, 0, 0, 23, 7}},
    {.name = "enlarge_1_to_32_odd",
     .srcBpp = 1,
     .destBpp = 32,
     .srcWidth = 11,
     .srcHeight = 5,
     .destWidth = 40,
     .destHeight = 20,
     .move = {3, 2, 29, 17, 0, 0, 11, 5}},
    {.name = "enlarge_4_to_8",
     .srcBpp = 4,
     .destBpp = 8,
     .srcWidth = 9,
     .srcHeight = 4,
     .destWidth = 31,
     .destHeight = 13,
     .move = {0, 0, 31, 13, 0, 0, 9, 4}},
    {.name = "enlarge_24_to_32",
     .srcBpp = 24,
     .destBpp = 32,
     .srcWidth = 7,
     .srcHeight = 6,
     .destWidth = 20,
     .destHeight = 20,
     .move = {1, 1, 17, 19, 0, 0, 7, 6}},
    {.name = "enlarge_32_to_4",
     .srcBpp = 32,
     .destBpp = 4,
     .srcWidth = 6,
     .srcHeight = 6,
     .destWidth = 19,
     .destHeight = 15,
     .move = {0, 0, 19, 15, 0, 0, 6, 6}},
    // Shrinks, dropping pixels and combining them.
    {.name = "shrink_1_to_1_drops",
     .srcBpp = 1,
     .destBpp = 1,
     .srcWidth = 101,
     .srcHeight = 37,
     .destWidth = 60,
     .destHeight = 20,
     .move = {1, 1, 50, 18, 0, 0, 101, 37}},
    {.name = "shrink_1_to_1_black_on_white_by_srcand",
     .srcBpp = 1,
     .destBpp = 1,
     .srcWidth = 250,
     .srcHeight = 50,
     .destWidth = 130,
     .destHeight = 30,
     .move = {3, 2, 125, 25, 0, 0, 250, 50},
     .rop = SRCAND,
     .mode = BLACKONWHITE},
    {.name = "shrink_1_to_1_black_on_white_odd",
     .srcBpp = 1,
     .destBpp = 1,
     .srcWidth = 97,
     .srcHeight = 31,
     .destWidth = 50,
     .destHeight = 20,
     .move = {0, 0, 41, 13, 2, 1, 95, 29},
     .mode = BLACKONWHITE},
    {.name = "shrink_1_to_1_white_on_black",
     .srcBpp = 1,
     .destBpp = 1,
     .srcWidth = 64,
     .srcHeight = 64,
     .destWidth = 30,
     .destHeight = 30,
     .move = {0, 0, 27, 23, 0, 0, 64, 64},
     .mode = WHITEONBLACK},
    {.name = "shrink_wide_only_black_on_white",
     .srcBpp = 1,
     .destBpp = 1,
     .srcWidth = 90,
     .srcHeight = 5,
     .destWidth = 40,
     .destHeight = 20,
     .move = {0, 0, 30, 15, 0, 0, 90, 5},
     .mode = BLACKONWHITE},
    {.name = "shrink_tall_only_white_on_black",
     .srcBpp = 1,
     .destBpp = 1,
     .srcWidth = 5,
     .srcHeight = 90,
     .destWidth = 20,
     .destHeight = 40,
     .move = {0, 0, 15, 30, 0, 0, 5, 90},
     .mode = WHITEONBLACK},
    {.name = "shrink_1_to_32_black_on_white",
     .srcBpp = 1,
     .destBpp = 32,
     .srcWidth = 40,
     .srcHeight = 30,
     .destWidth = 20,
     .destHeight = 20,
     .move = {0, 0, 17, 13, 0, 0, 40, 30},
     .mode = BLACKONWHITE},
    {.name = "shrink_8_to_8_black_on_white",
     .srcBpp = 8,
     .destBpp = 8,
     .srcWidth = 33,
     .srcHeight = 21,
     .destWidth = 15,
     .destHeight = 10,
     .move = {0, 0, 15, 10, 0, 0, 33, 21},
     .mode = BLACKONWHITE},
    {.name = "shrink_32_to_24_white_on_black",
     .srcBpp = 32,
     .destBpp = 24,
     .srcWidth = 30,
     .srcHeight = 30,
     .destWidth = 12,
     .destHeight = 12,
     .move = {1, 1, 11, 11, 0, 0, 30, 30},
     .mode = WHITEONBLACK},
    {.name = "shrink_32_to_1_by_background",
     .srcBpp = 32,
     .destBpp = 1,
     .srcWidth = 30,
     .srcHeight = 20,
     .destWidth = 20,
     .destHeight = 10,
     .move = {0, 0, 14, 9, 0, 0, 30, 20},
     .mode = BLACKONWHITE},
    // Past each edge of the destination and of the source.
    {.name = "past_left_and_top",
     .srcBpp = 1,
     .destBpp = 1,
     .srcWidth = 40,
     .srcHeight = 20,
     .destWidth = 30,
     .destHeight = 15,
     .move = {-9, -5, 60, 30, 0, 0, 40, 20}},
    {.name = "past_right_and_bottom",
     .srcBpp = 8,
     .destBpp = 32,
     .srcWidth = 20,
     .srcHeight = 20,
     .destWidth = 30,
     .destHeight = 15,
     .move = {17, 6, 40, 30, 0, 0, 20, 20}},
    {.name = "past_every_edge_shrinking",
     .srcBpp = 1,
     .destBpp = 1,
     .srcWidth = 120,
     .srcHeight = 80,
     .destWidth = 30,
     .destHeight = 20,
     .move = {-7, -3, 50, 33, 0, 0, 120, 80},
     .rop = SRCAND,
     .mode = BLACKONWHITE},
    {.name = "source_past_left_and_top",
     .srcBpp = 1,
     .destBpp = 8,
     .srcWidth = 20,
     .srcHeight = 10,
     .destWidth = 30,
     .destHeight = 20,
     .move = {0, 0, 30, 20, -5, -4, 20, 12}},
    {.name = "source_past_right_and_bottom",
     .srcBpp = 32,
     .destBpp = 32,
     .srcWidth = 20,
     .srcHeight = 10,
     .destWidth = 30,
     .destHeight = 20,
     .move = {0, 0, 25, 17, 8, 3, 20, 12}},
    {.name = "source_past_every_edge_combining",
     .srcBpp = 1,
     .destBpp = 1,
     .srcWidth = 50,
     .srcHeight = 40,
     .destWidth = 30,
     .destHeight = 20,
     .move = {0, 0, 25, 17, -10, -8, 70, 60},
     .mode = BLACKONWHITE},
    {.name = "clip_rectangle",
     .srcBpp = 1,
     .destBpp = 1,
     .srcWidth = 70,
     .srcHeight = 30,
     .destWidth = 80,
     .destHeight = 40,
     .move = {0, 0, 80, 40, 0, 0, 70, 30},
     .clipped = true},
    {.name = "clip_rectangle_combining",
     .srcBpp = 8,
     .destBpp = 32,
     .srcWidth = 90,
     .srcHeight = 60,
     .destWidth = 40,
     .destHeight = 30,
     .move = {0, 0, 40, 30, 0, 0, 90, 60},
     .mode = BLACKONWHITE,
     .clipped = true},
    // Mirrored by either rectangle.
    {.name = "mirror_across",
     .srcBpp = 1,
     .destBpp = 1,
     .srcWidth = 37,
     .srcHeight = 11,
     .destWidth = 50,
     .destHeight = 15,
     .move = {45, 1, -40, 11, 0, 0, 37, 11}},
    {.name = "mirror_down",
     .srcBpp = 32,
     .destBpp = 32,
     .srcWidth = 9,
     .srcHeight = 11,
     .destWidth = 20,
     .destHeight = 25,
     .move = {2, 24, 18, -22, 0, 0, 9, 11}},
    {.name = "mirror_by_the_source",
     .srcBpp = 8,
     .destBpp = 8,
     .srcWidth = 30,
     .srcHeight = 20,
     .destWidth = 20,
     .destHeight = 20,
     .move = {0, 0, 20, 20, 29, 19, -25, -18},
     .mode = BLACKONWHITE},
    {.name = "mirror_both_ways_twice_shrinking",
     .srcBpp = 1,
     .destBpp = 1,
     .srcWidth = 80,
     .srcHeight = 60,
     .destWidth = 40,
     .destHeight = 30,
     .move = {38, 28, -35, -25, 79, 59, -80, -60},
     .rop = SRCAND,
     .mode = BLACKONWHITE},
    // Operations with a brush or the destination.
    {.name = "srcpaint_4_to_4",
     .srcBpp = 4,
     .destBpp = 4,
     .srcWidth = 15,
     .srcHeight = 9,
     .destWidth = 30,
     .destHeight = 20,
     .move = {1, 2, 27, 17, 0, 0, 15, 9},
     .rop = SRCPAINT},
    {.name = "srcinvert_24_to_24",
     .srcBpp = 24,
     .destBpp = 24,
     .srcWidth = 10,
     .srcHeight = 10,
     .destWidth = 17,
     .destHeight = 17,
     .move = {0, 0, 17, 17, 0, 0, 10, 10},
     .rop = SRCINVERT},
    {.name = "notsrccopy_1_to_1_enlarge",
     .srcBpp = 1,
     .destBpp = 1,
     .srcWidth = 13,
     .srcHeight = 7,
     .destWidth = 40,
     .destHeight = 20,
     .move = {0, 0, 39, 20, 0, 0, 13, 7},
     .rop = NOTSRCCOPY},
    {.name = "mergecopy_8_to_32",
     .srcBpp = 8,
     .destBpp = 32,
     .srcWidth = 12,
     .srcHeight = 12,
     .destWidth = 20,
     .destHeight = 20,
     .move = {0, 0, 20, 20, 0, 0, 12, 12},
     .rop = MERGECOPY},
    {.name = "brush_where_source_1_to_32",
     .srcBpp = 1,
     .destBpp = 32,
     .srcWidth = 30,
     .srcHeight = 15,
     .destWidth = 25,
     .destHeight = 25,
     .move = {0, 0, 25, 25, 0, 0, 30, 15},
     .rop = kSourceSelectsBrush,
     .mode = BLACKONWHITE},
    {.name = "brush_where_source_1_to_1",
     .srcBpp = 1,
     .destBpp = 1,
     .srcWidth = 30,
     .srcHeight = 15,
     .destWidth = 50,
     .destHeight = 25,
     .move = {3, 0, 45, 25, 0, 0, 30, 15},
     .rop = kSourceSelectsBrush},
    // Context-coloured 1-bit sources and a bottom-up picture.
    {.name = "ddb_source_in_context_colours",
     .srcBpp = 1,
     .destBpp = 32,
     .srcWidth = 20,
     .srcHeight = 10,
     .destWidth = 30,
     .destHeight = 15,
     .move = {0, 0, 30, 15, 0, 0, 20, 10},
     .srcDdb = true},
    {.name = "ddb_source_combining",
     .srcBpp = 1,
     .destBpp = 8,
     .srcWidth = 60,
     .srcHeight = 40,
     .destWidth = 30,
     .destHeight = 20,
     .move = {0, 0, 25, 15, 0, 0, 60, 40},
     .mode = WHITEONBLACK,
     .srcDdb = true},
    // Within one picture: later rows read what earlier rows wrote.
    {.name = "in_place_enlarge_downwards",
     .srcBpp = 1,
     .destBpp = 1,
     .srcWidth = 40,
     .srcHeight = 30,
     .destWidth = 40,
     .destHeight = 30,
     .move = {0, 0, 40, 28, 0, 0, 40, 7},
     .rop = SRCINVERT,
     .inPlace = true},
    {.name = "in_place_shrink_combining",
     .srcBpp = 8,
     .destBpp = 8,
     .srcWidth = 30,
     .srcHeight = 30,
     .destWidth = 30,
     .destHeight = 30,
     .move = {1, 1, 20, 20, 0, 0, 30, 30},
     .mode = BLACKONWHITE,
     .inPlace = true},
    {.name = "in_place_mono_combining",
     .srcBpp = 1,
     .destBpp = 1,
     .srcWidth = 60,
     .srcHeight = 40,
     .destWidth = 60,
     .destHeight = 40,
     .move = {0, 0, 30, 30, 0, 0, 60, 10},
     .rop = SRCAND,
     .mode = BLACKONWHITE,
     .inPlace = true},
    {.name = "bottom_up_pictures",
     .srcBpp = 1,
     .destBpp = 1,
     .srcWidth = 70,
     .srcHeight = 20,
     .destWidth = 40,
     .destHeight = 16,
     .move = {0, 0, 33, 11, 0, 0, 70, 20},
     .mode = BLACKONWHITE,
     .bottomUp = true},
};

// Pixel values from a fixed sequence. Colour sources take a few colours,
// one of them the source's background, so that a colour-to-monochrome move
// meets both outcomes.
class Values {
public:
    // Each call advances the state, so the pixels depend on how many values were drawn before.
    // Changing the order or size of the fills changes the data of a case.
    std::uint32_t next(unsigned bpp)
    {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        // Takes the upper 31 bits, since the low bits of a generator of this kind repeat after
        // short periods. The multiplication above wraps at 64 bits, which is well defined for
        // unsigned values.
        const auto r = std::uint32_t(state_ >> 33);
        if (bpp <= 8) return r & ((1u << bpp) - 1u);
        static const std::uint32_t kColours[] = {0x000000, 0xFFFFFF, 0x123456, 0xA0B0C0};
        // Bit 3 chooses between an arbitrary colour and the short list, and the two lowest bits
        // choose within the list. About one pixel in eight is thus 0x123456, which the test sets
        // as the source's background.
        return (r & 8) ? r & 0xFFFFFF : kColours[r & 3];
    }

private:
    std::uint64_t state_ = 0x2545F4914F6CDD1Dull;
};

// A DIB section of one depth and the context it is selected into.
struct Surface {
    // Builds the context and the bitmap and records their shape in picture, but puts no pixels in
    // it; fill must follow before picture or bytes() is used.
    Surface(std::int32_t width, std::int32_t height, unsigned bpp, bool bottomUp, bool ddb)
    {
        picture.width = width, picture.height = height, picture.bpp = bpp, picture.bottomUp = bottomUp;
        info.header.width = width;
        // In a bitmap header a negative height means that the top row comes first, which has to
        // agree with picture.bottomUp for the raw bytes to match.
        info.header.height = bottomUp ? height : -height;
        info.header.bitCount = std::uint16_t(bpp);
        info.colors = tableFor(bpp);
        dc = createCompatibleDC(nullptr);
        if (ddb) {
            // This bitmap is 1 bit deep whatever bpp says, so a case with srcDdb must also have
            // srcBpp = 1. It gives no pointer to its pixels, and bits stays null.
            bitmap = createBitmap(width, height, 1, 1, nullptr);
        } else {
            void* p = nullptr;
            bitmap = createDIBSection(nullptr, info, DIB_RGB_COLORS, &p);
            bits = static_cast<std::uint8_t*>(p);
        }
        old = selectObject(dc, bitmap);
    }
    ~Surface()
    {
        // The bitmap is taken out of the context before it is deleted, as GDI does not allow
        // deleting one that is still selected; the context goes last.
        selectObject(dc, old);
        deleteObject(bitmap);
        deleteDC(dc);
    }
    // A copy would hold the same handles and release them a second time.
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Writes the pixels to picture first and then the same bytes to the bitmap, so both start out
    // equal. With rowsAlike, rows 0, 3, 6 and so on draw new values and the two below each repeat
    // it, without drawing from the sequence.
    void fill(Values& values, bool rowsAlike = false)
    {
        // Zeroes the row padding as well, which writePixel never reaches and the byte comparison
        // at the end includes.
        picture.bytes.assign(rowBytesOf(picture.width, picture.bpp) * std::size_t(picture.height), 0);
        for (std::int32_t y = 0; y < picture.height; ++y)
            for (std::int32_t x = 0; x < picture.width; ++x)
                writePixel(
                    picture.row(y), picture.bpp, x,
                    rowsAlike && y % 3 ? readPixel(picture.row(y - 1), picture.bpp, x) : values.next(picture.bpp));
        // A section's memory has the layout of picture and can be copied whole. A bitmap without a
        // pointer gets its rows through setDIBits, with info describing how they are laid out.
        if (bits)
            std::memcpy(bits, picture.bytes.data(), picture.bytes.size());
        else
            setDIBits(dc, bitmap, 0, unsigned(picture.height), picture.bytes.data(), info, DIB_RGB_COLORS);
    }
    // Needs a DIB section, as bits is null otherwise, and an earlier fill, as the length comes
    // from picture. The test calls it on the destination, which is created as a section.
    std::vector<std::uint8_t> bytes() const { return {bits, bits + picture.bytes.size()}; }

    // The pixels as filled. A blit changes the bitmap and not this copy, so it remains the state
    // before the move.
    Picture picture;
    BitmapInfo info;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HBITMAP old = nullptr;
    // Points into the bitmap's own memory and is valid only while the bitmap exists.
    std::uint8_t* bits = nullptr;
};

class ScaledBlits : public ::testing::TestWithParam<BlitCase> {};

// Runs the move once through stretchBlt and once through modelMove from equal starting pixels,
// then compares the results pixel by pixel and byte by byte.
TEST_P(ScaledBlits, AgreeWithThePixelModel)
{
    const BlitCase& c = GetParam();
    Surface src(c.srcWidth, c.srcHeight, c.srcBpp, c.bottomUp, c.srcDdb);
    Surface dest(c.destWidth, c.destHeight, c.destBpp, c.bottomUp, false);
    Values values;
    // Both fills draw from one sequence, the source first, so the two pictures differ in content
    // yet are the same in every run.
    src.fill(values, c.rowsAlike);
    dest.fill(values);

    Colours colours;
    colours.text = rgb(255, 0, 0);
    colours.background = rgb(0, 0, 255);
    colours.sourceBackground = rgb(0x12, 0x34, 0x56);
    // White is the last table entry, so up to 8 bits the brush value has all its bits set. Deeper
    // destinations get a brush with both set and clear bits in each channel.
    colours.brush = c.destBpp > 8 ? rgb(0x5A, 0x3C, 0xC3) : rgb(255, 255, 255);
    setTextColor(dest.dc, colours.text);
    setBkColor(dest.dc, colours.background);
    // This one belongs to the source context, since a colour source is compared with its own
    // background. The other colours, the brush and the stretch mode are set on the destination.
    setBkColor(src.dc, colours.sourceBackground);
    HBRUSH brush = createSolidBrush(colours.brush);
    HBRUSH oldBrush = selectObject(dest.dc, brush);
    setStretchBltMode(dest.dc, c.mode);
    Rect clip{0, 0, c.destWidth, c.destHeight};
    if (c.clipped) {
        // A destination of 100 by 14 gives the clip 20, 3, 93, 11: columns 20 to 92 and rows 3 to
        // 10, as right and bottom are exclusive. Both side edges then fall inside a byte of a
        // 1-bit row.
        clip = {c.destWidth / 5, c.destHeight / 4, c.destWidth - 7, c.destHeight - 3};
        intersectClipRect(dest.dc, clip.left, clip.top, clip.right, clip.bottom);
    }

    const Move& m = c.move;
    const HDC from = c.inPlace ? dest.dc : src.dc;
    ASSERT_TRUE(stretchBlt(dest.dc, m.x, m.y, m.width, m.height, from, m.srcX, m.srcY, m.srcWidth, m.srcHeight, c.rop));
    Picture expected = dest.picture;
    // For an in-place case the same picture is passed as destination and source, so the model
    // reads its own earlier writes just as the call does within one bitmap.
    modelMove(expected, c.inPlace ? expected : src.picture, c.srcDdb, m, c.rop, c.mode, colours, clip);
    // Without this a case whose rectangles miss each other, or whose operation has no effect,
    // would pass without testing anything.
    ASSERT_NE(expected.bytes, dest.picture.bytes) << "the case moves nothing";

    const std::vector<std::uint8_t> got = dest.bytes();
    std::size_t differ = 0;
    std::string where;
    for (std::int32_t y = 0; y < expected.height; ++y)
        for (std::int32_t x = 0; x < expected.width; ++x) {
            // The offset of the row within the expected bytes serves for the actual ones too, as
            // both have the same layout, bottom-up included.
            const std::size_t offset = std::size_t(expected.row(y) - expected.bytes.data());
            const std::uint32_t want = expected.at(x, y), have = readPixel(got.data() + offset, c.destBpp, x);
            // The count goes up for every differing pixel, but only the first five are written
            // into the message.
            if (want != have && differ++ < 5)
                where += " (" + std::to_string(x) + "," + std::to_string(y) + ") " + std::to_string(have) + " not " +
                         std::to_string(want);
        }
    EXPECT_EQ(differ, 0u) << "pixels differ, first:" << where;
    EXPECT_EQ(got, expected.bytes);  // the unused byte of 32-bit pixels and row padding too

    // The old brush goes back into the context before the test's own is deleted, for the same
    // reason as the bitmap in the destructor of Surface.
    selectObject(dest.dc, oldBrush);
    deleteObject(brush);
}

INSTANTIATE_TEST_SUITE_P(Gdi, ScaledBlits, ::testing::ValuesIn(kBlits), platform::testing::CaseName{});

}  // namespace
