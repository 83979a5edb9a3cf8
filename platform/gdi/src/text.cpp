// Text output and measuring on device contexts.
#include "font_engine.h"
#include "internal.h"
#include "raster.h"

#include "platform/text.h"

#include <cmath>

namespace platform::gdi {

namespace {

const LogFont& logFontOf(const DeviceContext& dc)
{
    const Font* f = dc.state.font ? dc.state.font : stockFont(SYSTEM_FONT);
    return f->log;
}

// The drawers measure and draw a character at a time, each call asking for
// the context's font again: the font last realised on this thread is kept
// with what it was realised for (the font by its serial, as a deleted
// font's address may come back for another, and the mapping's scale).
// Valid until the next call on the same thread.
RealFont& fontOf(const DeviceContext& dc, const Mapping& m)
{
    struct Last {
        std::uint64_t serial = 0;
        double sx = 0, sy = 0;
        std::shared_ptr<RealFont> font;
    };
    thread_local Last last;
    const Font* f = dc.state.font ? dc.state.font : stockFont(SYSTEM_FONT);
    const double sx = std::fabs(m.sx), sy = std::fabs(m.sy);
    if (!last.font || last.serial != f->serial || last.sx != sx || last.sy != sy)
        last = {f->serial, sx, sy, realiseFont(f->log, f->log.height * sy, f->log.width * sx)};
    return *last.font;
}

// The characters of a text, in a buffer of the thread's that the next
// call fills again.
const std::vector<TextChar>& charsOf(const char* text, int count)
{
    thread_local std::vector<TextChar> chars;
    decodeCp932(std::string_view(text ? text : "", std::size_t(count)), chars);
    return chars;
}

struct FPoint {
    double x, y;
};

// A band along the base line, u along it and v across it (down positive).
void fillBand(DeviceContext& dc, FPoint origin, FPoint dir, FPoint down, double u0, double u1, double v0, double v1,
              COLORREF color)
{
    Bitmap* s = dc.surface();
    if (!s || u1 <= u0 || v1 <= v0) return;
    auto at = [&](double u, double v) {
        return Point{std::int32_t(std::lround(origin.x + u * dir.x + v * down.x)),
                     std::int32_t(std::lround(origin.y + u * dir.y + v * down.y))};
    };
    std::vector<Point> corners{at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)};
    // Scan conversion without a pen, through a context of our own state.
    SpanSet spans;
    std::int32_t top = corners[0].y, bottom = corners[0].y;
    for (const Point& p : corners) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    for (std::int32_t y = top; y < bottom; ++y) {
        double lo = 1e300, hi = -1e300;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Point a = corners[i], b = corners[(i + 1) % corners.size()];
            if (a.y == b.y || y < std::min(a.y, b.y) || y >= std::max(a.y, b.y)) continue;
            const double x = a.x + double(y - a.y) * (b.x - a.x) / double(b.y - a.y);
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        if (lo <= hi) spans.add(y, std::int32_t(std::ceil(lo - 1e-9)), std::int32_t(std::ceil(hi - 1e-9)) - 1);
    }
    paintSpans(*s, drawableRect(dc), spans, colorPaint(*s, color), R2_COPYPEN);
}

}  // namespace

bool textOut(HDC dc, std::int32_t x, std::int32_t y, const char* text, int count)
{
    if (!dc || (!text && count > 0) || count < 0) return false;
    const std::vector<TextChar>& chars = charsOf(text, count);
    const Mapping m = mappingOf(*dc);
    RealFont& font = fontOf(*dc, m);
    const TextMetric& tm = font.metrics();
    const LogFont& log = logFontOf(*dc);

    thread_local std::vector<std::int32_t> advances;
    advances.clear();
    double total = 0;
    for (const TextChar& c : chars) {
        advances.push_back(font.advance(c));
        total += advances.back();
    }
    // The line's direction of the last escapement drawn on this thread: a
    // text is drawn a character at a time.
    struct Turn {
        double th = 0, cos = 1, sin = 0;
    };
    thread_local Turn last;
    Turn& turn = last;
    if (const double th = font.escapement(); th != turn.th) turn = {th, std::cos(th), std::sin(th)};
    const FPoint dir{turn.cos, -turn.sin};
    const FPoint down{turn.sin, turn.cos};
    const unsigned align = dc->state.textAlign;
    const Point ref = m.toDevice((align & TA_UPDATECP) ? dc->state.position : Point{x, y});
    double along = 0;
    if ((align & TA_CENTER) == TA_CENTER)
        along = -total / 2;
    else if (align & TA_RIGHT)
        along = -total;
    double across = tm.ascent;
    if ((align & TA_BASELINE) == TA_BASELINE)
        across = 0;
    else if (align & TA_BOTTOM)
        across = -tm.descent;
    const FPoint origin{ref.x + along * dir.x + across * down.x, ref.y + along * dir.y + across * down.y};

    Bitmap* s = dc->surface();
    if (s) {
        if (dc->state.bkMode == OPAQUE)
            fillBand(*dc, origin, dir, down, 0, total, -tm.ascent, tm.descent, dc->state.bkColor);
        const Rect clip = drawableRect(*dc);
        const Paint ink = colorPaint(*s, dc->state.textColor);
        double u = 0;
        for (std::size_t i = 0; i < chars.size(); ++i) {
            const GlyphMask& g = font.glyph(chars[i]);
            const auto px = std::int32_t(std::lround(origin.x + u * dir.x));
            const auto py = std::int32_t(std::lround(origin.y + u * dir.y));
            const std::int32_t gx = px + g.left, gy = py + g.top;
            const auto rows = std::int32_t(g.rows.size());
            if (s->bpp == 1 && gx >= clip.left && gx + g.width <= clip.right && gy >= clip.top &&
                gy + rows <= clip.bottom) {
                // Wholly inside: the glyph's bits straight into the rows.
                for (std::int32_t r = 0; r < rows; ++r)
                    paintMonoBits(*s, gy + r, gx, {g.bits.data() + std::size_t(r) * g.pitch, g.pitch}, ink.value);
            } else {
                for (std::int32_t r = 0; r < rows; ++r)
                    paintRuns(*s, clip, gy + r, gx, g.rows[std::size_t(r)], ink, R2_COPYPEN);
            }
            u += advances[i];
        }
        if (log.underline) {
            const LineGeometry l = font.underline();
            fillBand(*dc, origin, dir, down, 0, total, l.offset, l.offset + l.thickness, dc->state.textColor);
        }
        if (log.strikeOut) {
            const LineGeometry l = font.strikeOut();
            fillBand(*dc, origin, dir, down, 0, total, l.offset, l.offset + l.thickness, dc->state.textColor);
        }
    }
    if (align & TA_UPDATECP) {
        const Point end{std::int32_t(std::lround(ref.x + total * dir.x)),
                        std::int32_t(std::lround(ref.y + total * dir.y))};
        dc->state.position = m.toLogical(end);
    }
    return true;
}

bool textOut(HDC dc, std::int32_t x, std::int32_t y, std::string_view text)
{
    return textOut(dc, x, y, text.data(), int(text.size()));
}

bool getTextExtentPoint32(HDC dc, const char* text, int count, Size* size)
{
    if (!dc || !size || count < 0 || (!text && count > 0)) return false;
    const Mapping m = mappingOf(*dc);
    RealFont& font = fontOf(*dc, m);
    double total = 0;
    forEachChar(std::string_view(text ? text : "", std::size_t(count)),
                [&](const TextChar& c) { total += font.advance(c); });
    // Without a scale the sums are whole dots already: no rounding to do.
    const double kx = std::fabs(m.sx), ky = std::fabs(m.sy);
    size->cx = kx == 1.0 ? std::int32_t(total) : std::int32_t(std::lround(total / kx));
    size->cy = ky == 1.0 ? font.metrics().height : std::int32_t(std::lround(font.metrics().height / ky));
    return true;
}

Size textExtent(HDC dc, std::string_view text)
{
    Size s;
    getTextExtentPoint32(dc, text.data(), int(text.size()), &s);
    return s;
}

bool getTextMetrics(HDC dc, TextMetric* metric)
{
    if (!dc || !metric) return false;
    const Mapping m = mappingOf(*dc);
    TextMetric t = fontOf(*dc, m).metrics();
    const double kx = std::fabs(m.sx), ky = std::fabs(m.sy);
    if (kx != 1.0 || ky != 1.0) {
        auto y = [&](std::int32_t v) { return std::int32_t(std::lround(v / ky)); };
        auto x = [&](std::int32_t v) { return std::int32_t(std::lround(v / kx)); };
        t.height = y(t.height);
        t.ascent = y(t.ascent);
        t.descent = t.height - t.ascent;
        t.internalLeading = y(t.internalLeading);
        t.externalLeading = y(t.externalLeading);
        t.aveCharWidth = x(t.aveCharWidth);
        t.maxCharWidth = x(t.maxCharWidth);
    }
    *metric = t;
    return true;
}

std::string textFace(HDC dc)
{
    return dc ? logFontOf(*dc).faceName : std::string{};
}

std::string textFamily(HDC dc)
{
    return dc ? fontOf(*dc, mappingOf(*dc)).family() : std::string{};
}

}  // namespace platform::gdi
