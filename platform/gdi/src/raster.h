// The raster core: sets of pixels, painting them with a pen colour or a
// brush through a binary raster operation, and moving blocks of pixels
// through a ternary one.
#pragma once

#include "internal.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform::gdi {

// Bitwise truth tables: every bit of the values is combined on its own, as
// GDI combines the stored pixel values.
inline std::uint64_t applyRop2(int rop2, std::uint64_t p, std::uint64_t d)
{
    const unsigned t = unsigned(rop2 - 1) & 15u;  // bit (P*2 + D)
    std::uint64_t r = 0;
    if (t & 1u) r |= ~p & ~d;
    if (t & 2u) r |= ~p & d;
    if (t & 4u) r |= p & ~d;
    if (t & 8u) r |= p & d;
    return r;
}
inline std::uint64_t applyRop3(std::uint8_t t, std::uint64_t p, std::uint64_t s, std::uint64_t d)
{
    std::uint64_t r = 0;  // bit (P*4 + S*2 + D)
    if (t & 0x01) r |= ~p & ~s & ~d;
    if (t & 0x02) r |= ~p & ~s & d;
    if (t & 0x04) r |= ~p & s & ~d;
    if (t & 0x08) r |= ~p & s & d;
    if (t & 0x10) r |= p & ~s & ~d;
    if (t & 0x20) r |= p & ~s & d;
    if (t & 0x40) r |= p & s & ~d;
    if (t & 0x80) r |= p & s & d;
    return r;
}
constexpr bool ropUsesSource(std::uint8_t t)
{
    return ((t >> 2) & 0x33) != (t & 0x33);
}
constexpr bool ropUsesPattern(std::uint8_t t)
{
    return (t >> 4) != (t & 0x0F);
}

struct Run {
    std::int32_t x0;
    std::int32_t x1;  // inclusive
};

// Pixels as runs per row, in device units. Runs are collected in any
// order and sorted and merged once, when the set is first read.
class SpanSet {
public:
    void add(std::int32_t y, std::int32_t x0, std::int32_t x1);
    bool empty() const { return pending_.empty() && runs_.empty(); }
    bool contains(std::int32_t x, std::int32_t y) const;
    std::int32_t top() const;
    std::int32_t rowCount() const;
    std::span<const Run> row(std::int32_t index) const;
    // Pixels of this set that have a 4-neighbour outside it, and the rest.
    void splitBoundary(SpanSet& boundary, SpanSet& interior) const;

private:
    struct Item {
        std::int32_t y;
        Run run;
    };
    void settle() const;
    mutable std::vector<Item> pending_;
    mutable std::int32_t y0_ = 0;
    mutable std::vector<Run> runs_;
    mutable std::vector<std::uint32_t> rowStart_;  // rowCount + 1 entries into runs_
};

// What a span is painted with, already in the surface's pixel values.
struct Paint {
    std::uint32_t value = 0;
    std::vector<std::uint32_t> pattern;  // width x height values, row-major
    std::int32_t patternWidth = 0;
    std::int32_t patternHeight = 0;
    Point origin;
    bool solid() const { return pattern.empty(); }
    std::uint32_t at(std::int32_t x, std::int32_t y) const;
};
Paint colorPaint(const Bitmap& surface, COLORREF color);
// Null when the brush paints nothing.
std::optional<Paint> brushPaint(const DeviceContext& dc, const Bitmap& surface, const Brush* brush);

void paintSpan(Bitmap& surface, const Rect& clip, std::int32_t y, std::int32_t x0, std::int32_t x1, const Paint& paint,
               int rop2);
void paintSpans(Bitmap& surface, const Rect& clip, const SpanSet& spans, const Paint& paint, int rop2);
// The runs of one row moved dx along, as paintSpan paints each (a glyph's
// row: the row clipped once for all its runs).
void paintRuns(Bitmap& surface, const Rect& clip, std::int32_t y, std::int32_t dx, std::span<const Run> runs,
               const Paint& paint, int rop2);
// A row of bits (the first pixel in the high bit of the first byte, the
// bits past the row's pixels 0) painted from x on with the copy pen in
// pixel value p, on a 1-bit picture; the row lies wholly inside it.
void paintMonoBits(Bitmap& surface, std::int32_t y, std::int32_t x, std::span<const std::uint8_t> bits,
                   std::uint32_t p);

// A block move. The destination rectangle is in device units and may have
// negative width or height (mirroring); the source rectangle is in the
// source bitmap's pixels. Mono sources of DDB kind paint in the
// destination's text (0 bits) and background (1 bits) colours; colour
// sources onto a monochrome destination give white where they match the
// source's background colour.
struct BlitRequest {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    std::int32_t srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
    std::uint32_t rop = SRCCOPY;
    int stretchMode = COLORONCOLOR;
    COLORREF srcBkColor = rgb(255, 255, 255);
    bool sourceIsDib = false;  // colours come from the table, not the DC
};
void blit(DeviceContext& dest, const Bitmap* source, const BlitRequest& request);

}  // namespace platform::gdi
