// One line of a text object: blanks trimmed, aligned or justified within
// the line's extent, stretched, then drawn character by character with its
// pitch, its tag attributes, the grey shadow and the pattern fill.
#include "text/text_state.h"

#include "common/yvlib.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace yvdrw::text {
namespace {

// Unit vectors along and across a line for each rotation: horizontal text
// runs +x at rotation 0 with lines following +y; vertical writing runs +y
// with its column reaching +x.
constexpr gdi::Point kAlongH[4] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
constexpr gdi::Point kAcrossH[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
constexpr gdi::Point kAlongV[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
constexpr gdi::Point kAcrossV[4] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};

// Turns distances along and across the line into device points, so that drawing code needs no case
// per rotation. Horizontal text at rotation 1 with its origin at (100, 200) puts at(10, 5) on
// (105, 190).
struct Frame {
    gdi::Point origin;
    gdi::Point along;
    gdi::Point across;
    gdi::Point at(std::int32_t a, std::int32_t c) const
    {
        return {origin.x + a * along.x + c * across.x, origin.y + a * along.y + c * across.y};
    }
};

Frame frameOf(const TextObjectRec& rec, std::int32_t x, std::int32_t y)
{
    const int r = rec.rotation & 3;
    return isVerticalWriting(rec) ? Frame{{x, y}, kAlongV[r], kAcrossV[r]} : Frame{{x, y}, kAlongH[r], kAcrossH[r]};
}

// A lead byte with no byte after it counts as a single character. The loops therefore stay within
// the length and move on by at least one byte each time.
int charBytes(const char* p, int remaining, int charSet)
{
    return remaining >= 2 && isLead(std::uint8_t(*p), charSet) ? 2 : 1;
}

}  // namespace

// The extent along the line is the width for horizontal text at even
// rotations and for vertical writing at odd ones.
bool alongIsWidth(const TextObjectRec& rec)
{
    return isVerticalWriting(rec) == ((rec.rotation & 1) != 0);
}

namespace {
// Hands out a reference into the record, so assigning to the result would change its width or
// height.
std::int16_t& alongExtent(TextObjectRec& rec)
{
    return alongIsWidth(rec) ? rec.width : rec.height;
}
std::int32_t acrossCell(const TextObjectRec& rec)
{
    return alongIsWidth(rec) ? rec.height : rec.width;
}

bool isBlankAt(const char* text, int i, int length, int charSet)
{
    if (text[i] == ' ') return true;
    const std::uint16_t blank = fullWidthBlank(charSet);
    return i + 1 < length && ((std::uint8_t(text[i]) << 8) | std::uint8_t(text[i + 1])) == blank;
}

void line(YvHDC dc, gdi::Point a, gdi::Point b)
{
    gdi::moveToEx(dc, a.x, a.y, nullptr);
    gdi::lineTo(dc, b.x, b.y);
}

// Rotated frames deliver the two corners in any order, so they are sorted here. The current pen
// and brush do the drawing, and the right and bottom edges are left out as GDI does for
// rectangles.
void filledRect(YvHDC dc, gdi::Point a, gdi::Point b)
{
    gdi::rectangle(dc, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// The attribute figures (inverse background, underline, strike, box) of
// one character. Along the line a figure runs from the character's start
// to `ext`; joined figures reach over the gap to the next character.
struct CharFigures {
    YvHDC dc;
    const TextObjectRec& rec;
    Frame f;
    std::int32_t p;  // line cell across
    std::int32_t w;  // width of the character's own figures along
    // The base and rest of the line's pitch steps. A joined figure adds both to the character's
    // width, which carries it over the widest gap.
    std::int32_t E, D;
    // Attributes of this character, of the one after it and of the one before it. The last two
    // decide whether a figure goes on across the boundary.
    std::uint16_t A, N, previous;
    bool last;
    bool pass1Inverse;  // pass 1 of an inverse character: its background only
    gdi::COLORREF c, cInverse;

    // The last character never joins, because the attribute after it may already belong to the
    // next line.
    bool joined(std::uint16_t attr) const { return (N & attr) && !last; }

    void drawHorizontal() const
    {
        const bool r0 = (rec.rotation & 3) == 0;
        const bool even = (rec.rotation & 1) == 0;
        if (pass1Inverse) {
            // Joined with w = 12, E = 4 and D = 3, the background reaches 18. Standing alone it
            // reaches 13 at even rotations and 12 at odd ones.
            const std::int32_t ext = joined(kAttrInverse) && E >= 1 ? E + D + w - 1 : w + (even ? 1 : 0);
            filledRect(dc, f.at(0, 0), f.at(ext, p));
            return;
        }
        // LineTo leaves out its end point, so one dot more is asked for to paint dots 0 to w.
        const std::int32_t lineExt = w + 1;
        if (A & kAttrUnderline) line(dc, f.at(0, p), f.at(joined(kAttrUnderline) && E >= 1 ? D + w + E : lineExt, p));
        if (A & kAttrStrike) strike(f.at(0, p / 2), f.at(joined(kAttrStrike) && E >= 1 ? D + w + E : lineExt, p / 2));
        if (A & kAttrBox) {
            const std::int32_t one = r0 ? 1 : 0;
            // Boxed neighbours share one frame: the first side is drawn only where the run begins
            // and the closing side only where it ends, or at the end of the line.
            if (!(previous & kAttrBox)) line(dc, f.at(one, 0), f.at(one, p));
            if (!(N & kAttrBox) || last) line(dc, f.at(w + one, 0), f.at(w + one, p));
            const std::int32_t ext = joined(kAttrBox) && E > 0 ? w + E + D : w + one;
            line(dc, f.at(0, p), f.at(ext, p));
            line(dc, f.at(0, 0), f.at(ext, 0));
        }
    }

    // Vertical writing: the column spans [a0, a0 + b] across, the cell s along.
    void drawVertical(std::int32_t s, std::int32_t a0, std::int32_t b) const
    {
        auto ext = [&](std::uint16_t attr) { return joined(attr) && E >= 1 ? D + E + s : s; };
        if (pass1Inverse) {
            filledRect(dc, f.at(0, a0), f.at(ext(kAttrInverse), a0 + b));
            return;
        }
        if (A & kAttrUnderline) line(dc, f.at(0, a0 + b), f.at(ext(kAttrUnderline), a0 + b));
        if (A & kAttrStrike) strike(f.at(0, a0 + b / 2), f.at(ext(kAttrStrike), a0 + b / 2));
        if (A & kAttrBox) {
            if (!(previous & kAttrBox)) line(dc, f.at(0, a0), f.at(0, a0 + b));
            if (!(N & kAttrBox) || last) line(dc, f.at(s, a0), f.at(s, a0 + b));
            line(dc, f.at(0, a0), f.at(ext(kAttrBox), a0));
            line(dc, f.at(0, a0 + b), f.at(ext(kAttrBox), a0 + b));
        }
    }

    // On an inverse character the background already has the text colour, so the stroke needs a
    // pen in the complement to show up.
    void strike(gdi::Point a, gdi::Point b) const
    {
        if (!(A & kAttrInverse)) {
            line(dc, a, b);
            return;
        }
        gdi::HPEN pen = gdi::createPen(gdi::PS_SOLID, penWidth(), cInverse);
        gdi::HPEN old = gdi::selectObject(dc, pen);
        line(dc, a, b);
        gdi::selectObject(dc, old);
        gdi::deleteObject(pen);
    }
    // A nominal height of 45 gives 3 dots. Below 15 the result is 0, which GDI draws as a line one
    // pixel wide.
    std::int32_t penWidth() const { return std::int32_t(nominalHeight(rec) / 15); }
};

// Walks the line once, drawing figures and, in the final pass, the glyphs. With two passes, the
// first lays the inverse backgrounds and the second writes all characters over them, so that a
// background reaching over a gap cannot cover a neighbour's glyph. It overwrites rec.charPitch as
// it goes, and the caller has to put that back before the next pass.
void drawPass(YvHDC dc, TextObjectRec& rec, const char* text, int length, int pass, int passes)
{
    const int n = charCount(text, length, rec.charSet);
    const bool justify = (rec.flags & kTextAlignMask) == 16;
    // For justified text charPitch holds the slack of the whole line, otherwise the pitch of each
    // gap, both in tenths of a dot.
    PitchSteps steps = pitchSteps(rec.charPitch, n, justify, 10);
    const std::int32_t E = steps.base, D = steps.rest;
    const bool vertical = isVerticalWriting(rec);
    const bool vface = isVerticalFace(rec);
    const bool odd = rec.rotation & 1;
    std::int32_t H = 0;
    if (vertical) {
        H = GetTagExtentFnSW(dc, &rec, text);
        if (!vface) {
            const YvPoint real = GetStringRealSizeFnPT(dc, &rec, text, 1, 0);
            // For upright characters in vertical writing, H is the whole column at odd rotations
            // and half of it at even ones, where b doubles it again below. A tag extent of 4 and a
            // real size of 20 give a column of 24 either way.
            H = odd ? H + real.y : (H + real.x) / 2;
        }
    }
    const gdi::COLORREF c = rec.color & 0xFFFFFF;
    const gdi::COLORREF cInverse = ~c & 0xFFFFFF;
    gdi::Point at{rec.x, rec.y};
    const int lo = tags().lineOffset;
    std::uint16_t previous = 0;
    for (int i = 0; i < length;) {
        const int k = charBytes(text + i, length - i, rec.charSet);
        const std::uint16_t A = tags().at(lo + i);
        const std::uint16_t N = tags().at(lo + i + k);
        // GetCharCellFnV writes nothing when it fails, so a cell that cannot be measured counts as
        // 0 by 0.
        std::int32_t cw = 0, ch = 0;
        GetCharCellFnV(dc, text + i, k, &cw, &ch, &rec);
        const std::int32_t p = acrossCell(rec);
        // Taken exactly once per character, since each call moves the distribution of the
        // remainder on.
        const std::int32_t q = steps.next();
        rec.charPitch = std::int16_t(q);
        const bool last = i + k >= length;
        const bool inverseChar = A & kAttrInverse;
        // The figure width goes in as 0 because it depends on the width attribute, and is set just
        // below. The first character gets an empty predecessor.
        CharFigures fig{dc,
                        rec,
                        frameOf(rec, at.x, at.y),
                        p,
                        0,
                        E,
                        D,
                        A,
                        N,
                        i == 0 ? std::uint16_t(0) : previous,
                        last,
                        pass == 1 && passes == 2 && inverseChar,
                        c,
                        cInverse};
        const double f = (A & kAttrHalf) ? 0.5 : (A & kAttrDouble) ? 2.0 : 1.0;
        fig.w = std::int32_t(cw * f);
        // The cell along the line: the measured width for horizontal text and vertical faces, but
        // the line's cell size for upright characters stacked in a column.
        const std::int32_t s = !vertical ? cw : vface ? cw : p;
        // A character without figures (most of them) draws none: no pen for it.
        if (fig.pass1Inverse || (A & (kAttrUnderline | kAttrStrike | kAttrBox))) {
            gdi::HPEN pen = gdi::createPen(gdi::PS_SOLID, fig.penWidth(), c);
            gdi::HBRUSH brush = fig.pass1Inverse ? gdi::createSolidBrush(c) : nullptr;
            gdi::HPEN oldPen = gdi::selectObject(dc, pen);
            gdi::HBRUSH oldBrush = brush ? gdi::selectObject(dc, brush) : nullptr;
            if (!vertical) {
                fig.drawHorizontal();
            } else {
                // With a vertical face, a tag extent H of 1 or more makes the column lie evenly
                // around the line, from -H to H. Without one it spans 0 to p.
                const std::int32_t a0 = vface && H >= 1 ? -H : 0;
                const std::int32_t b = vface ? (H < 1 ? p : 2 * H) : (odd ? H : 2 * H);
                fig.drawVertical(s, a0, b);
            }
            // Pen and brush leave the context before they are deleted, as GDI does not delete a
            // selected pen or brush.
            gdi::selectObject(dc, oldPen);
            gdi::deleteObject(pen);
            if (brush) {
                gdi::selectObject(dc, oldBrush);
                gdi::deleteObject(brush);
            }
        }
        if (pass == passes) {
            // The complement is used only with two passes, that is when the first pass has laid a
            // background beneath the character.
            gdi::setTextColor(dc, inverseChar && passes == 2 ? cInverse : c);
            DrawTagCharFnV(dc, at.x, at.y, cw, p, text, i, k, &rec);
        }
        std::int32_t advance = s + q;
        if (!last) {
            // With s = 12 and q = 3, a doubled character advances 27 and a halved one 9. Two
            // raised or lowered ones in a row advance 6 + 1 = 7; the last of such a run takes a
            // full step, as what follows it is not small. Vertical writing ignores doubled and
            // halved widths here, because they do not lengthen the column.
            const std::uint16_t small = kAttrRaised | kAttrLowered;
            if ((A & small) && (N & small))
                advance = s / 2 + q / 2;
            else if (A & kAttrDouble)
                advance = vertical ? s + q : 2 * s + q;
            else if (A & kAttrHalf)
                advance = vertical ? s + q : s / 2 + q;
        }
        const gdi::Point dir = fig.f.along;
        at.x += advance * dir.x;
        at.y += advance * dir.y;
        previous = A;
        i += k;
    }
}

// A memory context holding a new bitmap compatible with dc.
struct Surface {
    Surface(YvHDC dc, std::int32_t w, std::int32_t h)
    {
        // The bitmap is made compatible with dc and not with the new memory context, which starts
        // out monochrome. Sizes below 1 are raised to 1 so that an empty box still yields a
        // bitmap.
        bitmap = gdi::createCompatibleBitmap(dc, std::max(w, 1), std::max(h, 1));
        mem = gdi::createCompatibleDC(dc);
        if (bitmap && mem) old = gdi::selectObject(mem, bitmap);
    }
    // The old bitmap goes back first, then the context is deleted and the bitmap last, because a
    // bitmap still selected cannot be deleted.
    ~Surface()
    {
        if (mem) {
            if (old) gdi::selectObject(mem, old);
            gdi::deleteDC(mem);
        }
        if (bitmap) gdi::deleteObject(bitmap);
    }
    // Each surface owns its handles; a copy would free them a second time.
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    bool ok() const { return bitmap && mem && old; }
    gdi::HBITMAP bitmap = nullptr;
    gdi::HDC mem = nullptr;
    gdi::HBITMAP old = nullptr;
};

// The base generation's tile: coloured patterns below 24 from their strip
// in the text colour, the fixed ones from theirs as they are.
gdi::HBITMAP baseTile(YvHDC dc, int pattern, std::int32_t T, gdi::COLORREF colour)
{
    const bool coloured = pattern < kColouredPatterns;
    // Each strip numbers its patterns from 0, so the count of coloured ones is taken off before
    // the fixed strip is asked.
    return coloured ? patternTile(dc, kPatternStripColoured, pattern, T, &colour)
                    : patternTile(dc, kPatternStripFixed, pattern - kColouredPatterns, T, nullptr);
}

// Draws the line into a bitmap of its own and lays the pattern through the glyphs. The start point
// o is the corner where the rotation begins, such as (0, height) for rotation 1, and the bitmap is
// placed at the record's position less o, so glyphs land where direct drawing would put them.
void patternFill(YvHDC dc, TextObjectRec& rec, const char* text, std::int32_t bw, std::int32_t bh)
{
    const int r = rec.rotation & 3;
    const gdi::Point o = r == 0   ? gdi::Point{0, 0}
                         : r == 1 ? gdi::Point{0, rec.height}
                         : r == 2 ? gdi::Point{rec.width, rec.height}
                                  : gdi::Point{rec.width, 0};
    const std::int32_t T = patternCell(dc);
    const bool inverse = rec.flags & kTextInverse;
    const gdi::COLORREF colour = rec.color & 0xFFFFFF;
    // A cell size of 0 or less gives no tile, and fillGlyphs then stops with an error before its
    // tiling loops, which would not end with such a step.
    gdi::HBITMAP tile = T > 0 ? baseTile(dc, rec.fillPattern, T, colour) : nullptr;
    const GlyphFill fill{bw, bh, {rec.x - o.x, rec.y - o.y}, inverse, colour};
    fillGlyphs(dc, tile, T, fill, [&](YvHDC mask) {
        // The mask is drawn from a copy, so the caller's position and colour stay as they are.
        TextObjectRec local = rec;
        local.x = std::int16_t(o.x);
        local.y = std::int16_t(o.y);
        local.color = inverse ? gdi::rgb(255, 255, 255) : gdi::rgb(0, 0, 0);
        DrawTagLineFnV(mask, &local, text);
    });
}

}  // namespace

// Leading blanks dropped: the text and its attributes move on together.
int dropLeadingBlanks(const char* text, int length, int charSet)
{
    int i = 0;
    while (i < length && isBlankAt(text, i, length, charSet)) i += text[i] == ' ' ? 1 : 2;
    // The number of bytes skipped, equal to length if all is blank. The caller must move both the
    // text and the tags' line offset by it, or the attributes slip against their characters.
    return i;
}

// Scans forward by whole characters, since going back from the end could mistake the second byte
// of one character and the first of the next for a full-width blank. Any other character resets
// the start: "a b " gives 3, a line without trailing blanks gives its length and one of blanks
// only gives 0.
int trailingStart(const char* text, int length, int charSet)
{
    int start = length;
    for (int i = 0; i < length;) {
        const int k = charBytes(text + i, length - i, charSet);
        if (isBlankAt(text, i, length, charSet)) {
            if (start == length) start = i;
        } else {
            start = length;
        }
        i += k;
    }
    return start;
}

namespace {

// The room left in the line, negative when the text is too long: an extent of 200 with e1 = 11 and
// a real width of 150 leaves 39.
std::int32_t slack(const TextObjectRec& rec, std::int32_t L, std::int32_t e1, YvPoint real)
{
    return L - e1 - (alongIsWidth(rec) ? real.x : real.y);
}

}  // namespace

// Cuts one 64 by 64 cell out of a vertical strip and scales it to T by T. The caller owns the
// returned bitmap; a bad index or a missing strip gives null.
gdi::HBITMAP patternTile(YvHDC dc, std::uint16_t strip, int index, std::int32_t T, const gdi::COLORREF* colour)
{
    if (index < 0 || index >= (strip == kPatternStripColoured ? kColouredPatterns : kFixedPatterns)) return nullptr;
    gdi::HBITMAP stripBitmap = loadResourceBitmap(strip);
    if (!stripBitmap) return nullptr;
    gdi::HDC stripDC = gdi::createCompatibleDC(dc);
    gdi::HBITMAP oldStrip = gdi::selectObject(stripDC, stripBitmap);
    if (colour) {
        // This mode ORs the pen and brush colour into the cell: black pixels take the colour and
        // white ones stay white.
        gdi::setROP2(stripDC, gdi::R2_MERGEPEN);
        gdi::HPEN pen = gdi::createPen(gdi::PS_SOLID, 1, *colour);
        gdi::HBRUSH brush = gdi::createSolidBrush(*colour);
        gdi::HPEN op = gdi::selectObject(stripDC, pen);
        gdi::HBRUSH ob = gdi::selectObject(stripDC, brush);
        gdi::rectangle(stripDC, 0, 64 * index, 64, 64 * index + 64);
        gdi::selectObject(stripDC, op);
        gdi::selectObject(stripDC, ob);
        gdi::deleteObject(pen);
        gdi::deleteObject(brush);
    }
    gdi::HBITMAP tile = gdi::createCompatibleBitmap(dc, T, T);
    gdi::HDC tileDC = gdi::createCompatibleDC(dc);
    gdi::HBITMAP oldTile = tile ? gdi::selectObject(tileDC, tile) : nullptr;
    if (tile) {
        gdi::setStretchBltMode(tileDC, gdi::COLORONCOLOR);
        gdi::stretchBlt(tileDC, 0, 0, T, T, stripDC, 0, 64 * index, 64, 64, gdi::SRCCOPY);
        // A bitmap can be selected into only one context at a time, so the tile has to be free
        // before the caller selects it elsewhere.
        gdi::selectObject(tileDC, oldTile);
    }
    gdi::deleteDC(tileDC);
    gdi::selectObject(stripDC, oldStrip);
    gdi::deleteDC(stripDC);
    gdi::deleteObject(stripBitmap);
    return tile;
}

std::int32_t patternCell(YvHDC dc)
{
    // On a raster printer the cell grows with the resolution: 24 dots per mm give 24 * 64 / 12 =
    // 128 dots. Elsewhere the cell keeps its 64 dots.
    return isRasterPrinter(dc) ? std::int32_t(settings().dotsPerMm * 64 / 12 + 0.5) : 64;
}

// Takes over the tile and deletes it on every path, so the caller must not use it afterwards.
// Without inverse, black glyphs on white are ORed with the tile, which leaves white around them
// and the pattern inside them; ANDing that onto the target then keeps the surroundings as they
// were.
bool fillGlyphs(YvHDC dc, gdi::HBITMAP tile, std::int32_t T, const GlyphFill& box,
                const std::function<void(YvHDC mask)>& drawGlyphs)
{
    const std::int32_t bw = box.width, bh = box.height;
    Surface image(dc, bw, bh), result(dc, bw, bh);
    gdi::HDC tileDC = tile ? gdi::createCompatibleDC(dc) : nullptr;
    if (!tile || !tileDC || !image.ok() || !result.ok()) {
        setError(kYvDrwNoResource);
        if (tileDC) gdi::deleteDC(tileDC);
        if (tile) gdi::deleteObject(tile);
        return false;
    }
    gdi::HBITMAP oldTile = gdi::selectObject(tileDC, tile);
    gdi::patBlt(image.mem, 0, 0, bw, bh, gdi::WHITENESS);
    gdi::patBlt(result.mem, 0, 0, bw, bh, gdi::WHITENESS);
    // A new memory context holds the system font, so the font selected in dc is lent to it while
    // the glyphs are drawn and taken back before the surface goes.
    gdi::HFONT oldFont = gdi::selectObject(image.mem, gdi::currentFont(dc));
    gdi::setBkMode(image.mem, gdi::TRANSPARENT);
    drawGlyphs(image.mem);
    gdi::selectObject(image.mem, oldFont);
    if (box.inverse) {
        gdi::patBlt(tileDC, 0, 0, T, T, gdi::DSTINVERT);
        gdi::HBRUSH brush = gdi::createSolidBrush(box.colour);
        gdi::HBRUSH ob = gdi::selectObject(result.mem, brush);
        gdi::bitBlt(result.mem, 0, 0, bw, bh, image.mem, 0, 0, gdi::PSNOTOR);
        gdi::selectObject(result.mem, ob);
        gdi::deleteObject(brush);
    }
    for (std::int32_t ty = 0; ty < bh; ty += T)
        for (std::int32_t tx = 0; tx < bw; tx += T) gdi::bitBlt(image.mem, tx, ty, T, T, tileDC, 0, 0, gdi::SRCPAINT);
    gdi::bitBlt(result.mem, 0, 0, bw, bh, image.mem, 0, 0, box.inverse ? gdi::SRCAND : gdi::SRCCOPY);
    const std::uint32_t rop = box.inverse ? gdi::SRCPAINT : gdi::SRCAND;
    if (isRasterPrinter(dc)) {
        // The bitmap must not be selected in a context while its bits are read out. Clearing old
        // tells the destructor that there is nothing left to put back.
        gdi::selectObject(result.mem, result.old);
        result.old = nullptr;
        platform::HGLOBAL dib = gdi::bitmapToPackedDib(result.bitmap);
        if (dib) {
            const void* p = platform::globalLock(dib);
            if (auto view = gdi::parsePackedDib(p, platform::globalSize(dib)))
                gdi::stretchDIBits(dc, box.at.x, box.at.y, bw, bh, 0, 0, bw, bh, view->bits, view->info,
                                   gdi::DIB_RGB_COLORS, rop);
            platform::globalUnlock(dib);
            platform::globalFree(dib);
        }
    } else {
        gdi::bitBlt(dc, box.at.x, box.at.y, bw, bh, result.mem, 0, 0, rop);
    }
    gdi::selectObject(tileDC, oldTile);
    gdi::deleteDC(tileDC);
    gdi::deleteObject(tile);
    return true;
}

// Positive distances follow the reading direction: 10 at rotation 1 of horizontal text takes 10
// from y.
void moveAlong(TextObjectRec& rec, std::int32_t by)
{
    const gdi::Point d = frameOf(rec, 0, 0).along;
    rec.x = std::int16_t(rec.x + by * d.x);
    rec.y = std::int16_t(rec.y + by * d.y);
}

namespace {

// AdjustCharPitchFnUW on cells already summed.
std::uint16_t adjustCharPitch(YvHDC dc, TextObjectRec* rec, const char* text, const LineCells& cells)
{
    const YvPoint real = realSize(*rec, cells, 1);
    const std::int32_t e = GetTagExtentFnSW(dc, rec, text);
    const bool odd = rec->rotation & 1;
    const bool vertical = isVerticalWriting(*rec);
    // The extent to be reached, against which d below holds what cells, tags and present pitch add
    // up to.
    const std::int32_t a = vertical ? (odd ? real.x : real.y) + 2 * e : (odd ? real.y : real.x) + e;
    const int length = boundedLength(text, rec->length);
    std::int32_t cw = 0, ch = 0;
    GetCharCellFnV(dc, text, length, &cw, &ch, rec);
    const int chars = charCount(text, length, rec->charSet);
    std::int32_t d = vertical && !isVerticalFace(*rec) ? chars * ch : cw;
    d += e;
    if (rec->charPitch != 0) d += (chars - 1) * rec->charPitch / 10;
    const int n = std::max(chars, 1);
    // The difference is shared out in tenths of a dot per character. With 5 characters, a pitch of
    // 20, a = 118 and d = 100 + 4 * 2 = 108, the pitch rises by 10 * 10 / 5 to 40.
    rec->charPitch = std::int16_t(rec->charPitch + (a - d) * 10 / n);
    return std::uint16_t(n);
}

}  // namespace

}  // namespace yvdrw::text

using namespace yvdrw;
using namespace yvdrw::text;

extern "C" {

std::int16_t DrawLineStringFnSW(YvHDC dc, TextObjectRec* rec, const char* text)
{
    return DrawLineStringExFnSW(dc, rec, text, 0, 1);
}

// Trims, fits, aligns and paints one line. The record serves as working storage for length,
// position, pitch, flags and percentages, so every return after the saving has to restore it. The
// caller's font must come from CreateUserFontFnSW, because stretching replaces the top of that
// font stack.
std::int16_t DrawLineStringExFnSW(YvHDC dc, TextObjectRec* rec, const char* text, int lineIndex, int lineCount)
{
    if (!dc || !rec || !text) return 0;
    const LineFields saved(*rec);
    rec->length = std::uint16_t(boundedLength(text, rec->length));
    // Text without an alignment keeps its leading blanks, which then act as an indent.
    if (rec->flags & kTextAlignMask) {
        const int skip = dropLeadingBlanks(text, rec->length, rec->charSet);
        text += skip;
        tags().lineOffset = std::int16_t(tags().lineOffset + skip);
        rec->length = std::uint16_t(rec->length - skip);
    }
    const int trail = trailingStart(text, rec->length, rec->charSet);
    // A line of blanks only has a trailing start of 0 and keeps its length here; only an aligned
    // one has already been cut to nothing above.
    if (trail > 0) rec->length = std::uint16_t(trail);
    // Only the last line may clear the attribute behind its end. On an earlier line that place can
    // belong to the following one.
    if (lineCount == 0 || lineIndex + 1 == lineCount) tags().set(tags().lineOffset + rec->length, 0);
    if (rec->length == 0) {
        saved.restore(*rec);
        return 0;
    }
    // The cells are summed once for the pitch adjustments below; only a
    // new font (stretched) sums them again.
    LineCells cells = lineCells(dc, *rec, text, 1, 0);
    YvPoint real = realSize(*rec, cells, 1);
    const std::int32_t e1 = GetTagExtentFnSW(dc, rec, text) + 1;
    if (real.x == 0 && real.y == 0) {
        saved.restore(*rec);
        return 0;
    }
    const std::int32_t L = alongExtent(*rec);
    auto justifyIfLong = [&](std::int32_t t) {
        // A line that does not fit is treated as justified whatever its alignment, so that its
        // negative slack is spread over the gaps.
        if (t < 0) rec->flags = (rec->flags & ~kTextAlignMask) | 16;
    };
    std::int32_t t = slack(*rec, L, e1, real);
    justifyIfLong(t);
    adjustCharPitch(dc, rec, text, cells);
    if (rec->flags & kTextStretch) {
        const std::int32_t extent = alongIsWidth(*rec) ? real.x : real.y;
        // The ratio counts in tenths: an extent of 300 for text of 200 gives 15, and 100 percent
        // becomes 150. Values up to 10 do not stretch, and 20 is the limit, a doubling.
        const std::int32_t ratio = L * 10 / std::max(e1 + extent, 1);
        if (ratio > 10) {
            const std::int32_t r = std::min(ratio, 20);
            std::uint16_t& percent = isVerticalWriting(*rec) ? rec->heightPercent : rec->widthPercent;
            percent = std::uint16_t(percent * r / 10);
            // Deleting before creating keeps the font stack at the same depth. The cells and the
            // slack measured with the old font are void after this and are taken again.
            DeleteUserFontFnV(dc);
            CreateUserFontFnSW(dc, rec);
            cells = lineCells(dc, *rec, text, 1, 0);
            real = isVerticalWriting(*rec) ? GetStringSizeFnPT(dc, rec, text, 0, 0) : realSize(*rec, cells, 1);
            t = slack(*rec, L, e1, real);
            justifyIfLong(t);
        }
    }
    // 8 centres by moving half the slack, 12 moves by all of it to the far end, and 16 justifies.
    switch (rec->flags & kTextAlignMask) {
        case 8:
            moveAlong(*rec, t / 2);
            break;
        case 12:
            moveAlong(*rec, t);
            break;
        case 16: {
            const int n = std::max(charCount(text, rec->length, rec->charSet), 1);
            // Adds the pitch already given to the gaps back to the slack. With t = 20, 6
            // characters and a pitch of 10 this is 20 + 5 = 25.
            const std::int32_t t2 = t + (n - 1) * rec->charPitch / 10;
            if (t2 <= 0) {
                rec->charPitch = std::int16_t(t2 * 10);
            } else {
                // Half of one character's share stays free at the start and as much at the end: 25
                // / 6 / 2 is 2, so the line moves by 2 and 21 dots go to the gaps. The pitch now
                // stands for the whole line, the way pitchSteps reads it when justifying.
                const std::int32_t s = (t2 / n) / 2;
                moveAlong(*rec, s);
                rec->charPitch = std::int16_t((t2 - 2 * s) * 10);
            }
            break;
        }
        default:
            break;
    }
    adjustCharPitch(dc, rec, text, cells);
    PaintLineStringFnV(dc, rec, text);
    saved.restore(*rec);
    // Only after the restore does the record describe the caller's font again, so the stretched
    // font is replaced here and not earlier.
    if (saved.rec.flags & kTextStretch) {
        DeleteUserFontFnV(dc);
        CreateUserFontFnSW(dc, rec);
    }
    return 0;
}

// Sums what doubled and halved widths add to a line: two doubled cells of 10 and a halved one give
// 20 - 5 = 15. In vertical writing the widths lie across the column, so the largest doubled cell
// counts instead of the sum. The tags' line offset must already match the text.
std::int16_t GetTagExtentFnSW(YvHDC dc, const TextObjectRec* rec, const char* text)
{
    if (!dc || !rec || !text) return 0;
    const int length = boundedLength(text, rec->length);
    const bool vertical = isVerticalWriting(*rec);
    std::int32_t extent = 0;
    for (int i = 0; i < length;) {
        const int k = charBytes(text + i, length - i, rec->charSet);
        const std::uint16_t a = tags().at(tags().lineOffset + i);
        if (a & (kAttrDouble | kAttrHalf)) {
            std::int32_t cw = 0, ch = 0;
            GetCharCellFnV(dc, text + i, k, &cw, &ch, rec);
            if (!vertical) {
                if (a & kAttrDouble) extent += cw;
                if (a & kAttrHalf) extent -= cw / 2;
            } else if (a & kAttrDouble) {
                extent = std::max(extent, isVerticalFace(*rec) ? ch : cw);
            }
        }
        i += k;
    }
    return std::int16_t(extent);
}

std::uint16_t AdjustCharPitchFnUW(YvHDC dc, TextObjectRec* rec, const char* text)
{
    if (!dc || !rec || !text) return 1;
    return adjustCharPitch(dc, rec, text, lineCells(dc, *rec, text, 1, 0));
}

// Paints a finished line: the shadow first, so that the text covers it, then the text plain or
// through its pattern. Colour and background mode are as before on return.
void PaintLineStringFnV(YvHDC dc, TextObjectRec* rec, const char* text)
{
    if (!dc || !rec || !text) return;
    const gdi::COLORREF colour = rec->color;
    const int oldMode = gdi::setBkMode(dc, gdi::TRANSPARENT);
    std::int32_t bw = std::abs(rec->width), bh = std::abs(rec->height);
    if (rec->flags & kTextShadow) {
        // The shadow lies 3 dots to the lower right of the line; the pattern
        // bitmap grows by as much to hold it.
        TextObjectRec shadow = *rec;
        shadow.color = gdi::rgb(128, 128, 128);
        shadow.x = std::int16_t(rec->x + 3);
        shadow.y = std::int16_t(rec->y + 3);
        DrawTagLineFnV(dc, &shadow, text);
        bw += 3;
        bh += 3;
    }
    if (rec->flags & kTextPattern)
        patternFill(dc, *rec, text, bw, bh);
    else
        DrawTagLineFnV(dc, rec, text);
    rec->color = colour;
    gdi::setBkMode(dc, oldMode);
}

// Looks for inverse characters first, since a single one calls for the pass that lays the
// backgrounds.
void DrawTagLineFnV(YvHDC dc, TextObjectRec* rec, const char* text)
{
    if (!dc || !rec || !text) return;
    const int length = boundedLength(text, rec->length);
    const gdi::COLORREF oldColour = gdi::setTextColor(dc, rec->color & 0xFFFFFF);
    const int oldMode = gdi::setBkMode(dc, gdi::TRANSPARENT);
    bool anyInverse = false;
    for (int i = 0; i < length; ++i) anyInverse |= (tags().at(tags().lineOffset + i) & kAttrInverse) != 0;
    const int passes = anyInverse ? 2 : 1;
    const std::int16_t pitch = rec->charPitch;
    for (int pass = 1; pass <= passes; ++pass) {
        // The pass before has left the last character's step in charPitch. Both passes need the
        // same starting pitch, or backgrounds and glyphs would drift apart.
        rec->charPitch = pitch;
        drawPass(dc, *rec, text, length, pass, passes);
    }
    rec->charPitch = pitch;
    gdi::setBkMode(dc, oldMode);
    gdi::setTextColor(dc, oldColour);
}

}  // extern "C"
