// The third text generation: drawn straight onto the target in the
// record's colour, the inverse block as a rectangle of that colour under
// text in the complementary colour, a grey shadow pass and the pattern
// fill, with the character pitch in tenths of a dot.
#include "text/family.h"

#include <algorithm>
#include <cmath>

namespace yvdrw::text {
namespace {

constexpr double kMmPerTenthPoint = 0.0353;
constexpr gdi::COLORREF kShadowGrey = gdi::rgb(128, 128, 128);
// The shadow lies this far to the lower right of its line.
constexpr std::int32_t kShadowOffset = 3;

// The zoom is part of the height because the glyphs go straight onto the target. Size 100 at 8
// dots per mm and zoom 1 gives 28.24 + 0.5, cut to 28; the lower bound of 1 keeps a tiny zoom from
// giving a height of 0.
std::int32_t probeHeight(const TextObjectRec& rec)
{
    const double h = rec.size * settings().zoom * settings().dotsPerMm * kMmPerTenthPoint + 0.5;
    return std::max(std::int32_t(h), std::int32_t(1));
}

// Rounds where the second generation truncates: a metric of 25 at 50 percent gives 13 here and 12
// there.
std::int32_t scale(std::int32_t metric, std::uint16_t percent)
{
    return std::int32_t(metric * (percent * 0.01) + 0.5);
}

FontMemory& fonts()
{
    static FontMemory memory;
    return memory;
}

// A pattern fill that could not be made during the current object.
bool& fillFailed()
{
    // Outlives the call on purpose: paint returns nothing, so patternFill leaves its failure here,
    // and drawString clears it on entry and reads it on return.
    static bool failed = false;
    return failed;
}

// The record's position is the block's top-left corner on the page.
gdi::Point position(const TextObjectRec& rec)
{
    return {rec.x, rec.y};
}

// Turns a step in the text frame into a page step. At rotation 1 a move of (10, 0) takes 10 off y,
// and a move of (0, 10) adds 10 to x.
void move(TextObjectRec& rec, std::int32_t dx, std::int32_t dy)
{
    const int r = rec.rotation & 3;
    rec.x = std::int16_t(rec.x + dx * kFrameX[r].x + dy * kFrameY[r].x);
    rec.y = std::int16_t(rec.y + dx * kFrameX[r].y + dy * kFrameY[r].y);
}

// Declared ahead because kThird holds the address of paint, while paint itself draws with kThird.
void paint(YvHDC dc, TextObjectRec& rec, const char* text);

const GlyphRules kGlyphs{&kLaterForms, CreateUserFontFnSW_V2, DeleteUserFontFnV_V2, writeGlyph};

// Vertical lines are shifted to the block's start, then the anchor moves
// to the first line.
const Generation kThird{
    .font = {.probeHeight = probeHeight,
             .scale = scale,
             .recordCharSet = true,
             .pitchAndFamily = 4,
             .underline = true,
             .captionMode = false},
    .fonts = fonts,
    .widenBoldCell = false,
    .widenBoldBlock = false,
    .pitchUnit = 10,
    .placement = {{kBasePlacement.horizontal[0], kBasePlacement.horizontal[1], kBasePlacement.horizontal[2],
                   kBasePlacement.horizontal[3]},
                  {{1, 1, -1, 0, 0, 0}, {1, 1, -1, 0, 0, 0, 2}, {0, 0, 0, 0, 0, 0}, {0, 1, -1, 0, 1, 0, 2, true}},
                  true},
    .glyphs = &kGlyphs,
    .position = position,
    .move = move,
    .paintLine = paint,
};

// Only the low 24 bits count as colour. An inverse object gets the complement, 0x0000FF becoming
// 0xFFFF00, which stands out from the block drawString has filled with the record's own colour.
gdi::COLORREF textColour(const TextObjectRec& rec)
{
    const gdi::COLORREF c = rec.color & 0xFFFFFF;
    return (rec.flags & kTextInverse) ? (c ^ 0xFFFFFF) : c;
}

void patternFill(YvHDC dc, TextObjectRec& rec, const char* text, std::int32_t bw, std::int32_t bh)
{
    const std::int32_t T = patternCell(dc);
    gdi::HBITMAP tile = patternTile(dc, kPatternStripFixed, rec.fillPattern, T, nullptr);
    const bool inverse = rec.flags & kTextInverse;
    const GlyphFill box{bw, bh, {rec.x, rec.y}, inverse, rec.color & 0xFFFFFF};
    const bool filled = fillGlyphs(dc, tile, T, box, [&](YvHDC mask) {
        // The mask takes the line at its own origin, since box already carries the page position;
        // the copy leaves the caller's record where it was.
        TextObjectRec local = rec;
        local.x = local.y = 0;
        drawTagLine(kThird, mask, local, text, gdi::rgb(0, 0, 0));
    });
    if (!filled) fillFailed() = true;
}

void paint(YvHDC dc, TextObjectRec& rec, const char* text)
{
    // A record that has been through signByRotation can carry negative extents, while the fill box
    // needs plain sizes.
    std::int32_t bw = std::abs(rec.width), bh = std::abs(rec.height);
    if (rec.flags & kTextShadow) {
        // The shadow goes down first, so that the text covers it where they overlap. It is drawn
        // from a copy, so the text keeps its place.
        TextObjectRec shadow = rec;
        shadow.x = std::int16_t(rec.x + kShadowOffset);
        shadow.y = std::int16_t(rec.y + kShadowOffset);
        drawTagLine(kThird, dc, shadow, text, kShadowGrey);
        // Only the pattern fill uses the enlarged box: 200 x 40 becomes 203 x 43.
        bw += kShadowOffset;
        bh += kShadowOffset;
    }
    if (rec.flags & kTextPattern)
        patternFill(dc, rec, text, bw, bh);
    else
        drawTagLine(kThird, dc, rec, text, textColour(rec));
}

std::int16_t drawString(YvHDC dc, TextObjectRec& rec, const char* input, bool fixedText, bool doubleByteCells)
{
    // Shared state is reset before the text is loaded; a fill failure left by an earlier object
    // would otherwise make this one return -1.
    tags().clear();
    captionMode().on = false;
    fillFailed() = false;
    TaggedText text;
    text.load(input, rec);
    rec.width = rec.height = 0;
    if (nothingToDraw(rec, text)) return 0;
    const std::int16_t x0 = tenthMmToDot(rec.x), y0 = tenthMmToDot(rec.y);
    rec.x = x0;
    rec.y = y0;
    rec.linePitch = tenthMmToDot(rec.linePitch);
    // Tenths of a millimetre times dots per millimetre are tenths of a dot, matching pitchUnit 10:
    // a pitch of 5 at 8 dots per mm is 40, or 4 dots.
    rec.charPitch = roundHalfAway(rec.charPitch * settings().dotsPerMm);
    const LineSplit split = splitLines(rec, text);
    // The position goes back in dots at zoom 1, not in the units it came in. Length and
    // charsPerLine come from the split because splitLines and drawLines overwrite them.
    auto restore = [&] {
        rec.x = x0;
        rec.y = y0;
        rec.length = split.length;
        rec.charsPerLine = split.charsPerLine;
    };
    const double zoom = settings().zoom;
    // Nothing is visible at a zoom of 0, and the extents could not be given
    // back at zoom 1.
    if (!(zoom > 0)) {
        restore();
        return 0;
    }
    if (!zoomIsExactlyOne()) {
        // From here to restore() the record is in zoomed target dots, so font, measures and
        // drawing agree.
        rec.x = zoomed(rec.x);
        rec.y = zoomed(rec.y);
        rec.linePitch = zoomed(rec.linePitch);
        rec.charPitch = roundHalfAway(rec.charPitch * zoom);
    }
    // Taken before the object's font is made, so that releaseTo below knows how far to go back.
    const std::size_t depth = fonts().depth();
    CreateUserFontFnSW_V2(dc, &rec);
    const bool fits = measureInto(kThird, dc, rec, text, fixedText, doubleByteCells);
    const std::int32_t w = rec.width, h = rec.height;
    std::int16_t result = 0;
    if (!fits) {
        setError(kYvDrwTooLarge);
        result = -1;
    } else if (w <= 0 || h <= 0) {
        rec.width = rec.height = 0;
    } else {
        const int r = rec.rotation & 3;
        // Moves the anchor to the block's top-left corner, which position() expects. At rotation 1
        // the text runs up the page: anchor (100, 200) with a 40 x 120 block becomes (100, 80).
        if (r == 1 || r == 2) rec.y = std::int16_t(rec.y - h);
        if (r == 2 || r == 3) rec.x = std::int16_t(rec.x - w);
        // The block must be filled before any line is drawn, or it would cover the text.
        if (rec.flags & kTextInverse) {
            gdi::HBRUSH brush = gdi::createSolidBrush(rec.color & 0xFFFFFF);
            gdi::fillRect(dc, gdi::Rect{rec.x, rec.y, rec.x + w, rec.y + h}, brush);
            gdi::deleteObject(brush);
        }
        if (isVerticalWriting(rec))
            verticalDashes(text.bytes.data(), std::min<int>(rec.length, text.length), rec.charSet);
        const bool drawn = drawLines(kThird, dc, rec, text, split, fixedText, doubleByteCells);
        rec.width = std::int16_t(drawn ? w : 0);
        rec.height = std::int16_t(drawn ? h : 0);
    }
    fonts().releaseTo(dc, depth);
    restore();
    if (!zoomIsExactlyOne()) {
        // Extents are given back at zoom 1 with the fraction cut: 151 dots at zoom 1.5 become 100.
        rec.width = std::int16_t(std::trunc(rec.width / zoom));
        rec.height = std::int16_t(std::trunc(rec.height / zoom));
    }
    signByRotation(rec);
    // The engine stops on -1: a label must not go out with a line missing.
    return fillFailed() ? std::int16_t(-1) : result;
}

}  // namespace
}  // namespace yvdrw::text

using namespace yvdrw;
using namespace yvdrw::text;

extern "C" {

std::int16_t DrawStringFnSW_V2(YvHDC dc, TextObjectRec* rec, const char* text, std::int32_t fixedText,
                               std::int32_t doubleByteCells)
{
    if (!dc || !rec || !text) return -1;
    return drawString(dc, *rec, text, fixedText != 0, doubleByteCells != 0);
}

// Takes the record as it stands, with no conversion or zoom: positions and extents in target dots,
// the character pitch in tenths of a dot. No font is made first, unlike in drawString.
std::int16_t DrawLineStringFnSW_V2(YvHDC dc, TextObjectRec* rec, const char* text)
{
    return rec ? drawLine(kThird, dc, *rec, text) : std::int16_t(0);
}

// The text is not tested for null, because a null pointer asks for the single-byte sample block
// and the value 1 for the double-byte one.
std::uint32_t GetStringSizeFnDW_V2(YvHDC dc, const TextObjectRec* rec, const char* text)
{
    return dc && rec ? blockSize(kThird, dc, *rec, text) : 0;
}

std::int16_t CreateUserFontFnSW_V2(YvHDC dc, const TextObjectRec* rec)
{
    return rec ? createUserFont(dc, *rec, kThird.font, fonts()) : std::int16_t(-1);
}

// Works on this generation's own font memory, so it pairs with CreateUserFontFnSW_V2 and not with
// the second generation's call.
void DeleteUserFontFnV_V2(YvHDC dc)
{
    fonts().release(dc);
}

std::uint16_t GetTagStringLengthFnUW_V2(const char* text)
{
    return GetTagStringLengthFnUW_V1(text);
}

}  // extern "C"
