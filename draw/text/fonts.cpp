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

// Fonts selected before each user font, innermost last: releasing a
// character font reselects the object font, releasing that the font the
// device context had before.
std::vector<gdi::HFONT>& savedFonts()
{
    static std::vector<gdi::HFONT> stack;
    return stack;
}

std::string faceOf(const TextObjectRec& rec)
{
    return std::string(rec.faceName, std::size_t(boundedLength(rec.faceName, 31)));
}

gdi::LogFont baseFont(const TextObjectRec& rec)
{
    gdi::LogFont f;
    f.weight = gdi::FW_NORMAL;
    f.charSet = rec.charSet;
    f.quality = kProofQuality;
    f.pitchAndFamily = 4;
    f.faceName = faceOf(rec);
    return f;
}

}  // namespace

double nominalHeight(const TextObjectRec& rec)
{
    return rec.size * settings().zoom * settings().dotsPerMm * kMmPerTenthPoint;
}

}  // namespace yvdrw::text

using namespace yvdrw;
using namespace yvdrw::text;

extern "C" {

std::int16_t CreateUserFontFnSW(YvHDC dc, const TextObjectRec* rec)
{
    if (!dc || !rec) return -1;
    gdi::LogFont probe = baseFont(*rec);
    probe.height = std::int32_t(nominalHeight(*rec) + 0.5);
    gdi::HFONT probeFont = gdi::createFontIndirect(probe);
    if (!probeFont) return -1;
    gdi::HFONT previous = gdi::selectObject(dc, probeFont);
    gdi::TextMetric tm;
    if (!gdi::getTextMetrics(dc, &tm)) {
        gdi::selectObject(dc, previous);
        gdi::deleteObject(probeFont);
        return -1;
    }
    const bool vertical = isVerticalFace(*rec);
    const double fh = (vertical ? rec->widthPercent : rec->heightPercent) / 100.0;
    const double fw = (vertical ? rec->heightPercent : rec->widthPercent) / 100.0;
    gdi::LogFont final = baseFont(*rec);
    if (captionMode().on) {
        final.height = std::int32_t(nominalHeight(*rec));
        final.width = 0;
        final.escapement = final.orientation = captionMode().angle;
        final.pitchAndFamily = 0;
    } else {
        final.height = std::int32_t(tm.height * fh + 0.5);
        final.width = std::int32_t(tm.aveCharWidth * fw + 0.5);
        final.escapement = (vertical ? int(rec->rotation) - 1 : int(rec->rotation)) * 900;
        final.orientation = 0;
    }
    if (final.height == 0) final.height = 1;
    final.weight = (rec->flags & kTextBold) ? gdi::FW_BOLD : gdi::FW_NORMAL;
    final.italic = (rec->flags & kTextItalic) != 0;
    gdi::HFONT font = gdi::createFontIndirect(final);
    if (!font) {
        // Leave the context as it was, so that the releases stay paired.
        gdi::selectObject(dc, previous);
        gdi::deleteObject(probeFont);
        return -1;
    }
    gdi::selectObject(dc, font);
    gdi::deleteObject(probeFont);
    savedFonts().push_back(previous);
    return 0;
}

void DeleteUserFontFnV(YvHDC dc)
{
    if (!dc || savedFonts().empty()) return;
    gdi::HFONT previous = savedFonts().back();
    savedFonts().pop_back();
    gdi::HFONT current = gdi::selectObject(dc, previous);
    if (current != previous) gdi::deleteObject(current);
}

void GetCharCellFnV(YvHDC dc, const char* bytes, int count, std::int32_t* width, std::int32_t* height,
                    const TextObjectRec* rec)
{
    if (!dc || !bytes || !width || !height || !rec || count < 0) return;
    gdi::Size s;
    if (!gdi::getTextExtentPoint32(dc, bytes, count, &s)) return;
    std::int32_t w = s.cx;
    if (rec->flags & kTextBold) w = w * 12 / 10;
    if (rec->flags & kTextItalic) w += charCount(bytes, count, rec->charSet) * (s.cy / 4);
    if (tags().hasBoldItalic) w = w * 12 / 10;
    *width = w;
    *height = s.cy;
}

std::int16_t SetCharFontFnSW(YvHDC dc, int index, const TextObjectRec* rec)
{
    TagState& st = tags();
    if (!st.hasTags) return 1;
    const int at = st.lineOffset + index;
    if (at >= kTableSize || at < 0) return -1;
    const std::uint16_t e = st.at(at);
    TextObjectRec copy = *rec;
    bool changed = false;
    auto follow = [&](std::uint32_t flag, std::uint16_t attr) {
        if (rec->flags & flag) return;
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
    if (!(rec->flags & kTextStrike) && (e & kAttrStrike)) {
        copy.flags |= kTextStrike;
        changed = true;
    }
    if (e & (kAttrRaised | kAttrLowered)) {
        copy.size = std::uint16_t(rec->size * 3 / 4);
        copy.widthPercent = std::uint16_t(rec->widthPercent * 3 / 4);
        copy.heightPercent = std::uint16_t(rec->heightPercent * 3 / 4);
        changed = true;
    }
    if (!changed) return -1;
    return CreateUserFontFnSW(dc, &copy);
}

void DrawTagCharFnV(YvHDC dc, std::int32_t x, std::int32_t y, std::int32_t a, std::int32_t c, const char* text,
                    int index, int byteCount, const TextObjectRec* rec)
{
    if (!dc || !text || !rec) return;
    const int r = rec->rotation;
    if (r > 3) return;
    const std::int16_t fontResult = SetCharFontFnSW(dc, index, rec);
    const std::uint16_t e = tags().at(tags().lineOffset + index);
    const int kind = (e & kAttrRaised) ? 1 : (e & kAttrLowered) ? 2 : 0;
    const std::int32_t a10 = a / 10;
    const auto c25 = std::int32_t(2 * c * 0.2);
    const auto c35 = std::int32_t(3 * c * 0.2);
    // Along the line and across it for each rotation: (along, across)
    // become page offsets through the rotation's two unit vectors.
    static constexpr int kAlong[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    static constexpr int kAcross[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    std::int32_t along = 0, across = 0;
    if (!isVerticalFace(*rec)) {
        const std::int32_t alongOf[3] = {0, a10, a10};
        const std::int32_t acrossOf[3] = {0, 0, c25};
        along = alongOf[kind];
        across = acrossOf[kind];
    } else {
        // A vertical face turns the cell: its reference point lies on the
        // far side of the column, and the small forms move along it.
        const std::int32_t alongOf[3] = {c, c, c35};
        const std::int32_t acrossOf[3] = {0, a10, a10};
        along = alongOf[kind];
        across = acrossOf[kind];
    }
    const std::int32_t px = x + along * kAlong[r][0] + across * kAcross[r][0];
    const std::int32_t py = y + along * kAlong[r][1] + across * kAcross[r][1];
    const RepPara& rep = settings().rep;
    RepeatTextOutFnBL(dc, px, py, text + index, byteCount, rep.count, rep.pitch, rep.direction, rep.grey,
                      rec->flags & kTextInverse);
    if (fontResult == 0) DeleteUserFontFnV(dc);
}

int RepeatTextOutFnBL(YvHDC dc, std::int32_t x, std::int32_t y, const char* bytes, int count, std::uint16_t repeatCount,
                      std::int16_t pitch, std::uint16_t direction, std::uint32_t grey, std::uint32_t inverse)
{
    if (repeatCount < 2) {
        gdi::textOut(dc, x, y, bytes, count);
        return 1;
    }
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
