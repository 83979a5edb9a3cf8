// The font of a text object, the fonts of single characters that their tag
// attributes ask for, character cells and character output with repeats.
#include "text/text_state.h"

#include "common/yvlib.h"

#include <cmath>
#include <string>
#include <vector>

namespace yvdrw::text {
namespace {

constexpr std::uint8_t kProofQuality = 2;
constexpr double kMmPerTenthPoint = 0.0353;

std::string faceOf(const TextObjectRec& rec)
{
    return std::string(rec.faceName, std::size_t(boundedLength(rec.faceName, 31)));
}

gdi::LogFont fontOf(const TextObjectRec& rec, const FontRules& rules)
{
    gdi::LogFont f;
    f.weight = gdi::FW_NORMAL;
    f.charSet = rules.recordCharSet ? rec.charSet : std::uint8_t(gdi::DEFAULT_CHARSET);
    f.quality = kProofQuality;
    f.pitchAndFamily = rules.pitchAndFamily;
    f.faceName = faceOf(rec);
    return f;
}

std::int32_t baseProbeHeight(const TextObjectRec& rec)
{
    return std::int32_t(nominalHeight(rec) + 0.5);
}

// Takes a percentage of a measured font size and rounds by adding a half before the cast cuts the
// fraction off: a metric of 21 at 150 percent gives 31.5, then 32.
std::int32_t baseScale(std::int32_t metric, std::uint16_t percent)
{
    return std::int32_t(metric * (percent / 100.0) + 0.5);
}

}  // namespace

const FontRules kBaseFontRules{baseProbeHeight, baseScale, true, 4, false, true};

// The unrounded height in dots that the other sizes start from. A size of 120 at zoom 1 and 4 dots
// per mm gives 120 * 4 * 0.0353 = 16.944; the base probe rounds that to 17, while caption mode
// cuts it to 16.
double nominalHeight(const TextObjectRec& rec)
{
    return rec.size * settings().zoom * settings().dotsPerMm * kMmPerTenthPoint;
}

// The one stack of replaced fonts behind CreateUserFontFnSW and DeleteUserFontFnV, built on the
// first call. It is shared by whatever contexts pass through these two functions.
FontMemory& baseFonts()
{
    static FontMemory memory;
    return memory;
}

// Undoes the latest successful createUserFont: the font it replaced goes back into the context and
// the created one is deleted. The stack keeps fonts but not their contexts, so creates and
// releases must nest, each release getting the context of its create. An empty stack makes this a
// no-op.
void FontMemory::release(YvHDC dc)
{
    if (!dc || saved_.empty()) return;
    gdi::HFONT previous = saved_.back();
    saved_.pop_back();
    gdi::HFONT current = gdi::selectObject(dc, previous);
    // The created font may be deleted only now that it is no longer selected. If the context
    // already held the previous font, that font is still in use and must survive.
    if (current != previous) gdi::deleteObject(current);
}

// Works in two steps: a probe font at the nominal height is selected and measured, then the final
// font is built from the measured height and average width, scaled by the record's percentages. On
// 0 the new font is selected and the caller owes one release on the same memory; on -1 nothing is
// remembered and there is nothing to release.
std::int16_t createUserFont(YvHDC dc, const TextObjectRec& rec, const FontRules& rules, FontMemory& memory)
{
    if (!dc) return -1;
    gdi::LogFont probe = fontOf(rec, rules);
    probe.height = rules.probeHeight(rec);
    gdi::HFONT probeFont = gdi::createFontIndirect(probe);
    if (!probeFont) return -1;
    gdi::HFONT previous = gdi::selectObject(dc, probeFont);
    gdi::TextMetric tm;
    if (!gdi::getTextMetrics(dc, &tm)) {
        gdi::selectObject(dc, previous);
        gdi::deleteObject(probeFont);
        return -1;
    }
    // A vertical face lies on its side, so the height and width percentages change places, and its
    // angle below starts a quarter turn earlier.
    const bool vertical = isVerticalFace(rec);
    const std::uint16_t fh = vertical ? rec.widthPercent : rec.heightPercent;
    const std::uint16_t fw = vertical ? rec.heightPercent : rec.widthPercent;
    gdi::LogFont final = fontOf(rec, rules);
    if (rules.captionMode && captionMode().on) {
        final.height = std::int32_t(nominalHeight(rec));
        final.width = 0;
        final.escapement = final.orientation = captionMode().angle;
        final.pitchAndFamily = 0;
    } else {
        final.height = rules.scale(tm.height, fh);
        final.width = rules.scale(tm.aveCharWidth, fw);
        // Escapement counts tenths of a degree, so a quarter turn is 900. Rotation 1 gives 900 for
        // an ordinary face and 0 for a vertical one.
        final.escapement = (vertical ? int(rec.rotation) - 1 : int(rec.rotation)) * 900;
        final.orientation = 0;
    }
    // Height 0 would make GDI pick its default size, so a size scaled down to nothing becomes 1
    // instead.
    if (final.height == 0) final.height = 1;
    final.weight = (rec.flags & kTextBold) ? gdi::FW_BOLD : gdi::FW_NORMAL;
    final.italic = (rec.flags & kTextItalic) != 0;
    final.underline = rules.underline && (rec.flags & kTextUnderline) != 0;
    gdi::HFONT font = gdi::createFontIndirect(final);
    if (!font) {
        // Leave the context as it was, so that the releases stay paired.
        gdi::selectObject(dc, previous);
        gdi::deleteObject(probeFont);
        return -1;
    }
    gdi::selectObject(dc, font);
    gdi::deleteObject(probeFont);
    // Remembered only once nothing can fail any more, which keeps the stack in step with the fonts
    // that are really selected.
    memory.remember(previous);
    return 0;
}

// Measures with the font now selected in the context, then adds room for styles. On a failed check
// or measurement the outputs stay untouched, so callers set them beforehand.
void charCell(YvHDC dc, const char* bytes, int count, std::int32_t* width, std::int32_t* height,
              const TextObjectRec& rec, bool widenBold)
{
    if (!dc || !bytes || !width || !height || count < 0) return;
    gdi::Size s;
    if (!gdi::getTextExtentPoint32(dc, bytes, count, &s)) return;
    std::int32_t w = s.cx;
    // The order of these steps matters. One bold italic character of 100 by 20 goes to 120, then
    // 125 with a quarter of the height for the slant, and to 150 if the tags hold bold italic.
    if (widenBold && (rec.flags & kTextBold)) w = w * 12 / 10;
    if (rec.flags & kTextItalic) w += charCount(bytes, count, rec.charSet) * (s.cy / 4);
    if (tags().hasBoldItalic) w = w * 12 / 10;
    *width = w;
    *height = s.cy;
}

// Returns 0 only when a font for this character was created and selected, and the caller must then
// delete it. The results 1 (no tags) and -1 (index outside the table, nothing to change or a
// failed create) leave the line's font in place.
std::int16_t charFont(YvHDC dc, int index, const TextObjectRec& rec, const GlyphRules& rules)
{
    TagState& st = tags();
    if (!st.hasTags) return 1;
    const int at = st.lineOffset + index;
    if (at >= kTableSize || at < 0) return -1;
    const std::uint16_t e = st.at(at);
    TextObjectRec copy = rec;
    bool changed = false;
    auto follow = [&](std::uint32_t flag, std::uint16_t attr) {
        // A style the whole record already has is not the tags' business; the attribute counts
        // only where the record lacks the style.
        if (rec.flags & flag) return;
        if (e & attr) {
            copy.flags |= flag;
            changed = true;
        } else {
            copy.flags &= ~flag;
        }
    };
    follow(kTextBold, kAttrBold);
    follow(kTextItalic, kAttrItalic);
    follow(kTextUnderline, kAttrUnderline);
    if (e & kAttrDouble) {
        copy.widthPercent = std::uint16_t(copy.widthPercent * 2);
        changed = true;
    }
    if (e & kAttrHalf) {
        copy.widthPercent = std::uint16_t(copy.widthPercent / 2);
        changed = true;
    }
    if (!(rec.flags & kTextStrike) && (e & kAttrStrike)) {
        copy.flags |= kTextStrike;
        changed = true;
    }
    if (e & (kAttrRaised | kAttrLowered)) {
        // These start from rec and not from copy, so a doubled or halved width set above is
        // dropped. Size and percentages shrink together: under the base rules the probe is already
        // at 3/4 and is scaled by 75 of 100 again, about 56 percent of the full height.
        copy.size = std::uint16_t(rec.size * 3 / 4);
        copy.widthPercent = std::uint16_t(rec.widthPercent * 3 / 4);
        copy.heightPercent = std::uint16_t(rec.heightPercent * 3 / 4);
        changed = true;
    }
    if (!changed) return -1;
    return rules.createFont(dc, &copy);
}

namespace {

// Multiplies before dividing so that small fractions keep their dots: 2/5 of a c of 24 is 48 / 5 =
// 9. A term that names neither 'a' nor 'c' is 0, but its denominator must still not be 0.
std::int32_t termOf(const GlyphTerm& t, std::int32_t a, std::int32_t c)
{
    const std::int32_t v = t.of == 'a' ? a : t.of == 'c' ? c : 0;
    return v * t.numerator / t.denominator;
}

// Rotation r turns the offset (dx, dy) of rotation 0 a quarter at a time:
// along the line and across it through the rotation's two unit vectors.
constexpr gdi::Point kAlong[4] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
constexpr gdi::Point kAcross[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

}  // namespace

// Picks the character's own font, places it by the form table and releases the font again. The
// forms are indexed 0 for plain, 1 for raised and 2 for lowered; with both attributes set only the
// raised one is written, unless the rules ask for both.
void drawGlyph(YvHDC dc, std::int32_t x, std::int32_t y, std::int32_t a, std::int32_t c, const char* text, int index,
               int byteCount, const TextObjectRec& rec, const GlyphRules& rules)
{
    if (!dc || !text) return;
    const int r = rec.rotation;
    if (r > 3) return;
    const std::int16_t fontResult = charFont(dc, index, rec, rules);
    const std::uint16_t e = tags().at(tags().lineOffset + index);
    const GlyphOffset* forms = isVerticalFace(rec) ? rules.forms->vertical : rules.forms->horizontal;
    auto writeAt = [&](const GlyphOffset& o) {
        const std::int32_t dx = termOf(o.dx, a, c), dy = termOf(o.dy, a, c);
        rules.write(dc, x + dx * kAlong[r].x + dy * kAcross[r].x, y + dx * kAlong[r].y + dy * kAcross[r].y,
                    text + index, byteCount, rec);
    };
    const bool raised = e & kAttrRaised, lowered = e & kAttrLowered;
    if (raised) writeAt(forms[1]);
    if (lowered && (!raised || rules.forms->bothFormsTwice)) writeAt(forms[2]);
    if (!raised && !lowered) writeAt(forms[0]);
    // Only a result of 0 put a font on the stack. Releasing after any other result would take away
    // the font of the whole line.
    if (fontResult == 0) rules.deleteFont(dc);
}

// Splits a pitch into a whole base and a remainder, so no dots are lost to rounding. Justified,
// the pitch is the total for the line: 230 in units of 10 over 6 characters is 23 dots in 5 gaps,
// base 4 and rest 3. Otherwise it belongs to each gap: 25 gives base 2 and rest 5 of 10. Fewer
// than two characters have no gap to divide by.
PitchSteps pitchSteps(std::int32_t pitch, int chars, bool justify, int unit)
{
    if (chars < 2) return {};
    if (justify) {
        const std::int32_t p = pitch / unit;
        return {p / (chars - 1), p % (chars - 1), chars};
    }
    return {pitch / unit, pitch % unit, unit};
}

namespace {

void repeatWrite(YvHDC dc, std::int32_t x, std::int32_t y, const char* bytes, int count, const TextObjectRec& rec)
{
    const RepPara& rep = settings().rep;
    RepeatTextOutFnBL(dc, x, y, bytes, count, rep.count, rep.pitch, rep.direction, rep.grey, rec.flags & kTextInverse);
}

// The base generation's small forms sit a tenth of the width along.
const GlyphForms kBaseForms{
    {{{0, 0, 1}, {0, 0, 1}}, {{'a', 1, 10}, {0, 0, 1}}, {{'a', 1, 10}, {'c', 2, 5}}},
    {{{'c', 1, 1}, {0, 0, 1}}, {{'c', 1, 1}, {'a', 1, 10}}, {{'c', 3, 5}, {'a', 1, 10}}},
    false,
};
// The create and delete functions must be a pair on the same font stack, since drawGlyph releases
// through the second what charFont made through the first.
const GlyphRules kBaseGlyphs{&kBaseForms, CreateUserFontFnSW, DeleteUserFontFnV, repeatWrite};

}  // namespace
}  // namespace yvdrw::text

using namespace yvdrw;
using namespace yvdrw::text;

extern "C" {

std::int16_t CreateUserFontFnSW(YvHDC dc, const TextObjectRec* rec)
{
    if (!rec) return -1;
    return createUserFont(dc, *rec, kBaseFontRules, baseFonts());
}

void DeleteUserFontFnV(YvHDC dc)
{
    baseFonts().release(dc);
}

void GetCharCellFnV(YvHDC dc, const char* bytes, int count, std::int32_t* width, std::int32_t* height,
                    const TextObjectRec* rec)
{
    if (rec) charCell(dc, bytes, count, width, height, *rec, true);
}

std::int16_t SetCharFontFnSW(YvHDC dc, int index, const TextObjectRec* rec)
{
    return rec ? charFont(dc, index, *rec, kBaseGlyphs) : std::int16_t(-1);
}

void DrawTagCharFnV(YvHDC dc, std::int32_t x, std::int32_t y, std::int32_t a, std::int32_t c, const char* text,
                    int index, int byteCount, const TextObjectRec* rec)
{
    if (rec) drawGlyph(dc, x, y, a, c, text, index, byteCount, *rec, kBaseGlyphs);
}

int RepeatTextOutFnBL(YvHDC dc, std::int32_t x, std::int32_t y, const char* bytes, int count, std::uint16_t repeatCount,
                      std::int16_t pitch, std::uint16_t direction, std::uint32_t grey, std::uint32_t inverse)
{
    if (repeatCount < 2) {
        gdi::textOut(dc, x, y, bytes, count);
        return 1;
    }
    // The step stays fractional and is handed over with the index, so rounding errors do not add
    // up from copy to copy.
    const double step = tenthMmToDot(pitch) * settings().zoom;
    const gdi::COLORREF old = gdi::getTextColor(dc);
    if (grey) gdi::setTextColor(dc, inverse ? gdi::rgb(255, 255, 255) : kRepeatGrey);
    for (int i = 1; i < repeatCount; ++i) {
        const gdi::Point d = repeatOffset(i, step, direction);
        gdi::textOut(dc, x + d.x, y + d.y, bytes, count);
    }
    if (grey) gdi::setTextColor(dc, old);
    return 1;
}

}  // extern "C"
