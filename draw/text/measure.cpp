// Measures of text blocks: the nominal block of an object (its text or the
// frame it reserves, from a sample character) in a measuring font of its
// own, and the real extent of a line as the line drawer draws it.
#include "text/text_state.h"

#include "common/yvlib.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace yvdrw::text {
namespace {

// stringSize turns cells measured at this height into dots through kScalePerMeasureUnit, whose
// divisor is the same 20, so the two constants must change together.
constexpr int kMeasureHeight = 20;
constexpr double kScalePerMeasureUnit = 0.001765;  // 0.0353 / 20
constexpr double kLargestMm = 5000.0;

struct Cell {
    std::int32_t w = 0;
    std::int32_t h = 0;
};

Cell cellOf(YvHDC dc, const char* bytes, int count, const TextObjectRec& rec)
{
    Cell c;
    GetCharCellFnV(dc, bytes, count, &c.w, &c.h, &rec);
    return c;
}

// A lead byte with nothing after it counts as one byte, so callers stepping by this result never
// pass the end of their count.
int charBytes(const char* p, int remaining, int charSet)
{
    return remaining >= 2 && isLead(std::uint8_t(*p), charSet) ? 2 : 1;
}

// The font of height 20 that nominal measures are taken in.
class MeasuringFont {
public:
    // The font stays selected in dc for the object's lifetime, so cells must be measured while it
    // exists. A face name that fills its field without a terminator is cut at 31 bytes.
    MeasuringFont(YvHDC dc, const TextObjectRec& rec) : dc_(dc)
    {
        gdi::LogFont f;
        f.height = kMeasureHeight;
        f.weight = (rec.flags & kTextBold) ? gdi::FW_BOLD : gdi::FW_NORMAL;
        f.italic = (rec.flags & kTextItalic) != 0;
        f.charSet = rec.charSet;
        f.quality = 2;
        f.pitchAndFamily = 4;
        f.faceName.assign(rec.faceName, std::size_t(boundedLength(rec.faceName, 31)));
        font_ = gdi::createFontIndirect(f);
        if (font_) previous_ = gdi::selectObject(dc, font_);
    }
    // The earlier font goes back first, because GDI does not delete a font that is still selected.
    // If creation failed, nothing was selected and nothing is undone.
    ~MeasuringFont()
    {
        if (!font_) return;
        gdi::selectObject(dc_, previous_);
        gdi::deleteObject(font_);
    }
    MeasuringFont(const MeasuringFont&) = delete;
    MeasuringFont& operator=(const MeasuringFont&) = delete;
    bool ok() const { return font_ != nullptr; }

private:
    YvHDC dc_;
    gdi::HFONT font_ = nullptr;
    gdi::HFONT previous_ = nullptr;
};

// When off, values pass unscaled and lose their fraction; when on, they are scaled and rounded: 25
// at kx 0.5 gives 12.5, stored as 13.
struct Scale {
    double kx = 1.0;
    double ky = 1.0;
    bool on = false;
    std::int32_t x(double v) const { return on ? std::int32_t(v * kx + 0.5) : std::int32_t(v); }
    std::int32_t y(double v) const { return on ? std::int32_t(v * ky + 0.5) : std::int32_t(v); }
};

YvPoint textBlock(YvHDC dc, const TextObjectRec& rec, const char* text, std::size_t available, const Scale& k)
{
    const int cpl = rec.charsPerLine;
    const int length = rec.length;
    // The line count rounds up: 25 bytes at 10 per line give 3 lines, and e then runs 10, 10, 5.
    // Zero per line means a single line of the whole length.
    const int g = cpl ? (length + cpl - 1) / cpl : 1;
    int e = cpl ? cpl : length;
    const bool vertical = isVerticalWriting(rec);
    const bool vface = isVerticalFace(rec);
    std::int32_t longest = 0, sum = 0, widestAcross = 0;
    int done = 0;
    for (int line = 0; line < g && e > 0; ++line) {
        const std::size_t start = std::size_t(line) * std::size_t(cpl);
        // Only bytes present before the terminator are measured, while e keeps the line's nominal
        // length for the pitch below.
        const int bytes =
            start < available ? boundedLength(text + start, int(std::min<std::size_t>(e, available - start))) : 0;
        const char* p = start < available ? text + start : "";
        if (!vertical) {
            const Cell c = cellOf(dc, p, bytes, rec);
            // charPitch is in tenths of a dot: 10 bytes at pitch 5 add 9 * 0.5 = 4.5. Unscaled
            // measures take the bare cell width.
            const std::int32_t len = k.on ? std::int32_t((e - 1) * rec.charPitch * 0.1 + c.w * k.kx + 0.5) : c.w;
            longest = std::max(longest, len);
            sum += k.y(c.h) + rec.linePitch;
        } else {
            std::int32_t column = 0;
            for (int i = 0; i < bytes;) {
                const int n = charBytes(p + i, bytes - i, rec.charSet);
                const Cell c = cellOf(dc, p + i, n, rec);
                // A vertical face's cell lies on its side, so its width runs down the column and
                // its height across it. The pitch added after the last character is taken off
                // again below.
                column += k.y(vface ? c.w : c.h) + rec.charPitch / 10;
                widestAcross = std::max(widestAcross, k.x(vface ? c.h : c.w));
                i += n;
            }
            longest = std::max(longest, std::int32_t(column - rec.charPitch / 10));
        }
        ++done;
        const int remaining = length - cpl * (line + 1);
        e = remaining > cpl ? cpl : remaining;
    }
    if (!vertical) return {longest, sum - rec.linePitch};
    // Every column counts as wide as the widest cell: 3 columns of 12 with line pitch 4 give 36 +
    // 8 = 44.
    return {std::int32_t(g * widestAcross + rec.linePitch * (g - 1) + 0.5), longest};
}

// One sample cell is multiplied up to the frame's characters and lines, so the object's text plays
// no part in the result.
YvPoint sampleBlock(YvHDC dc, const TextObjectRec& rec, bool doubleByte, int lines, const Scale& k)
{
    const bool vertical = isVerticalWriting(rec);
    const char* sample = doubleByte ? "\x8F\x41" : (vertical && !isVerticalFace(rec)) ? "W" : "A";
    Cell c = cellOf(dc, sample, doubleByte ? 2 : 1, rec);
    if (vertical && isVerticalFace(rec)) std::swap(c.w, c.h);
    const double fx = k.on ? c.w * k.kx : c.w;
    const double fy = k.on ? c.h * k.ky : c.h;
    int g = rec.charsPerLine ? rec.charsPerLine : rec.length;
    // The record counts bytes, so double-byte frames halve it, rounding up: 7 bytes need 4
    // characters.
    if (doubleByte) g = (g + 1) / 2;
    const int a = lines;
    const double pitch = (g - 1) * rec.charPitch * 0.1;
    if (vertical) return {std::int32_t((a - 1) * rec.linePitch + a * fx + 0.5), std::int32_t(pitch + g * fy + 0.5)};
    return {std::int32_t(pitch + g * fx + 0.5), std::int32_t((a - 1) * rec.linePitch + a * fy + 0.5)};
}

}  // namespace

// source is either a text or a tag: 0 asks for the single-byte sample, 1 for the double-byte one.
// A result of {0, 0} means no dc, no font or a block too large. Without fontFlag the font already
// selected in dc is used, unscaled.
YvPoint stringSize(YvHDC dc, const TextObjectRec& rec, const char* source, bool fontFlag, int lines,
                   std::size_t sourceSize)
{
    if (!dc) return {0, 0};
    Scale k;
    std::optional<MeasuringFont> font;
    if (fontFlag) {
        font.emplace(dc, rec);
        if (!font->ok()) return {0, 0};
        const double base = rec.size * settings().zoom * settings().dotsPerMm * kScalePerMeasureUnit;
        k = {base * rec.widthPercent / 100.0, base * rec.heightPercent / 100.0, true};
    }
    const auto tag = reinterpret_cast<std::uintptr_t>(source);
    YvPoint p = tag > 1 ? textBlock(dc, rec, source, sourceSize, k) : sampleBlock(dc, rec, tag == 1, lines, k);
    if (rec.rotation & 1) std::swap(p.x, p.y);
    // The dc gets its own font back before the error call below, not only at return.
    font.reset();
    const double largest = settings().dotsPerMm * kLargestMm;
    if (p.x >= largest || p.y >= largest) {
        ErrorMessageNFnV(nullptr, kYvDrwTooLarge, 0);
        return {0, 0};
    }
    return p;
}

LineCells lineCells(YvHDC dc, TextObjectRec& rec, const char* text, std::uint16_t lines, int split)
{
    const int available = int(std::strlen(text));
    const int lengthAtEntry = rec.length;
    const int cpl = rec.charsPerLine;
    const bool vertical = isVerticalWriting(rec);
    const bool vface = isVerticalFace(rec);
    LineCells cells;
    int offset = 0;
    for (int line = 0; line < lines; ++line) {
        // With split, each line takes its share of the entry length: 25 at 10 per line gives 10,
        // 10, 5, then 0. The record keeps the last share on return.
        if (split && cpl) rec.length = std::uint16_t(std::max(0, std::min(cpl, lengthAtEntry - cpl * line)));
        const int bytes = std::max(0, std::min<int>(rec.length, available - offset));
        const char* p = text + std::min(offset, available);
        std::int32_t along = 0, across = 0, lastHeight = 0;
        int chars = 0;
        for (int i = 0; i < bytes;) {
            const int n = charBytes(p + i, bytes - i, rec.charSet);
            std::int32_t w = 0, h = 0;
            GetCharCellFnV(dc, p + i, n, &w, &h, &rec);
            if (!vertical) {
                along += w;
                lastHeight = h;
            } else {
                along += vface ? w : h;
                across = std::max(across, vface ? h : w);
            }
            ++chars;
            i += n;
        }
        cells.longest = std::max(cells.longest, along);
        cells.total += vertical ? across : lastHeight;
        cells.mostChars = std::max(cells.mostChars, chars);
        offset += rec.length;
    }
    return cells;
}

// The longest line and the highest character count may come from different lines. Five characters
// at charPitch 15 add 4 * 1.5 = 6 dots.
YvPoint realSize(const TextObjectRec& rec, const LineCells& cells, std::uint16_t lines)
{
    const bool vertical = isVerticalWriting(rec);
    const double pitch = (cells.mostChars - 1) * rec.charPitch * 0.1;
    const double lineGaps = rec.linePitch * (lines - 1);
    YvPoint p = vertical
                    ? YvPoint{std::int32_t(cells.total + lineGaps + 0.5), std::int32_t(cells.longest + pitch + 0.5)}
                    : YvPoint{std::int32_t(cells.longest + pitch + 0.5), std::int32_t(cells.total + lineGaps + 0.5)};
    if (rec.rotation & 1) std::swap(p.x, p.y);
    return p;
}

}  // namespace yvdrw::text

using namespace yvdrw;
using namespace yvdrw::text;

extern "C" {

YvPoint GetStringSizeFnPT(YvHDC dc, const TextObjectRec* rec, const char* source, int fontFlag, std::uint16_t lines)
{
    if (!rec) return {0, 0};
    const auto tag = reinterpret_cast<std::uintptr_t>(source);
    // strlen must not run on the tag values 0 and 1, which are no addresses. The size includes the
    // terminator.
    const std::size_t size = tag > 1 ? std::strlen(source) + 1 : 0;
    return stringSize(dc, *rec, source, fontFlag != 0, lines, size);
}

YvPoint GetStringRealSizeFnPT(YvHDC dc, TextObjectRec* rec, const char* text, std::uint16_t lines, int split)
{
    if (!dc || !rec || !text) return {0, 0};
    return realSize(*rec, lineCells(dc, *rec, text, lines, split), lines);
}

}  // extern "C"
