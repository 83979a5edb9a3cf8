// The base-generation text drawer: tags removed, lines split, the block
// measured and placed by the alignment bits, every line drawn, and the
// drawn size written back into the record.
#include "text/text_state.h"

#include "common/yvlib.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace yvdrw::text {

// Horizontal lines are placed alike by every generation.
constexpr BlockTerms kHorizontalRows[4] = {
    {0, 0, 0, 0, 0, 0},
    {1, 1, -1, 0, 0, 0, 2},
    {1, 1, -1, 0, 0, 0},
    {0, 1, -1, 0, 1, 0, 2, true},
};

const Placement kBasePlacement{
    {kHorizontalRows[0], kHorizontalRows[1], kHorizontalRows[2], kHorizontalRows[3]},
    {{1, 1, -1, 0, 0, 0}, {1, 1, -1, 0, 0, 1, 2}, {0, 0, 0, 0, 0, 1}, {0, 1, -1, 0, 1, 0, 2, false, true}},
    true,
};

// v is both input and output: a spread row widens the line step before the sum uses it. With E
// 100, m 3, v 20 and lp 4, g is (100 - 48) / 3 = 17 and v becomes 33. Without spread, weights of 1
// for lp and E, -1 for vm and a divisor of 2 give (104 - 60) / 2 = 22, half the free room. m must
// not be 0.
std::int32_t blockShift(const BlockTerms& row, int m, std::int32_t& v, std::int32_t E, std::int32_t H, std::int32_t lp)
{
    std::int32_t g = 0;
    if (row.g != 0 || row.spread) g = (E - m * (v - lp)) / m;
    if (row.spread) v = v + g - lp;
    std::int32_t s = (row.lp * lp + row.E * E + row.vm * v * m + row.v * v + row.g * g + row.H * H) / row.divisor;
    if (row.hPerLine) s += H / m;
    return s;
}

std::int16_t roundHalfAway(double v)
{
    // A pitch scaled past the record's 16 bits (a corrupt or absurd format)
    // stops at the nearest value the record holds.
    const double r = v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5);
    // The negated comparison also catches a NaN, which would fail both range tests and reach the
    // cast.
    if (!(r > std::numeric_limits<std::int16_t>::min())) return std::numeric_limits<std::int16_t>::min();
    if (r >= std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
    return std::int16_t(r);
}

// The block's extent across the lines (the one in which lines follow each
// other): the width when an odd rotation and vertical writing differ.
std::int16_t& acrossExtent(TextObjectRec& rec)
{
    return ((rec.rotation & 1) != 0) != isVerticalWriting(rec) ? rec.width : rec.height;
}

namespace {
// The width at even rotations, the height at odd ones.
std::int16_t& evenWidth(TextObjectRec& rec)
{
    return (rec.rotation & 1) ? rec.height : rec.width;
}
std::int16_t& evenHeight(TextObjectRec& rec)
{
    return (rec.rotation & 1) ? rec.width : rec.height;
}

// Moves the record's origin by s dots along one page axis; the table row for the rotation, modulo
// 4, gives the axis and the sign.
void shift(TextObjectRec& rec, std::int32_t s, const int (&sign)[4][2])
{
    const int r = rec.rotation & 3;
    rec.x = std::int16_t(rec.x + s * sign[r][0]);
    rec.y = std::int16_t(rec.y + s * sign[r][1]);
}
// Horizontal text: lines follow +y at rotation 0; vertical writing: lines
// follow -x (right to left), so the block shifts +x towards its start.
constexpr int kLinesH[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
// Each pair is the negative of kNextV in drawLines, so the two tables must change together.
constexpr int kShiftV[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};

// Measures the block (frame or text) with the rotation's bit 0 cleared and
// stores it crosswise for odd rotations, as extents along the page's axes.
void measureBlock(YvHDC dc, TextObjectRec& rec, const char* text, std::size_t size, bool fixed, bool sample, int lines)
{
    // The bit is cleared on a copy, so stringSize does not swap the axes and the exchange below is
    // the only one.
    TextObjectRec upright = rec;
    upright.rotation &= std::uint16_t(~1u);
    const char* source = fixed ? text : reinterpret_cast<const char*>(std::uintptr_t(sample ? 1 : 0));
    // The line count matters only to the sample measure; a real text derives its lines from
    // charsPerLine.
    const YvPoint p = stringSize(dc, upright, source, true, fixed ? 0 : lines, size);
    const bool odd = rec.rotation & 1;
    rec.width = std::int16_t(odd ? p.y : p.x);
    rec.height = std::int16_t(odd ? p.x : p.y);
}

void placeBlock(TextObjectRec& rec, std::int32_t& v, int m, std::int32_t E, std::int32_t H, std::int32_t lp)
{
    const int row = int((rec.flags & kTextBlockMask) >> 13);
    if (!isVerticalWriting(rec)) {
        shift(rec, blockShift(kBasePlacement.horizontal[row], m, v, E, H, lp), kLinesH);
        return;
    }
    shift(rec, blockShift(kBasePlacement.vertical[row], m, v, E, H, lp), kShiftV);
    // Columns are drawn from the right, so the origin moves on to the first one: 3 columns with a
    // step of 20 move it 40. This must follow blockShift, which may have changed v.
    shift(rec, (m - 1) * v, kShiftV);
}

}  // namespace

// Vertical writing draws the long dash 0x81 0x7C as the vertical bar 0x81 0x5C.
void verticalDashes(char* text, int length, int charSet)
{
    for (int i = 0; i + 1 < length; ++i) {
        if (!isLead(std::uint8_t(text[i]), charSet)) continue;
        if (std::uint8_t(text[i]) == 0x81 && std::uint8_t(text[i + 1]) == 0x7C) text[i + 1] = 0x5C;
        // Steps over the trail byte, so that it is never taken for a lead byte itself.
        ++i;
    }
}

namespace {

// Ties the user font to a scope, so that each early return of drawString and an exception both
// delete it.
class ObjectFont {
public:
    ObjectFont(YvHDC dc, const TextObjectRec& rec) : dc_(dc) { CreateUserFontFnSW(dc, &rec); }
    ~ObjectFont() { DeleteUserFontFnV(dc_); }
    void recreate(const TextObjectRec& rec)
    {
        DeleteUserFontFnV(dc_);
        CreateUserFontFnSW(dc_, &rec);
    }
    ObjectFont(const ObjectFont&) = delete;
    ObjectFont& operator=(const ObjectFont&) = delete;

private:
    YvHDC dc_;
};

// Uses the record as a cursor: length, position and extents change with each line. Only the
// extents are put back here, because writeBack still needs them; it restores the rest itself.
void drawLines(YvHDC dc, TextObjectRec& rec, const char* text, const std::uint16_t* table, int m, std::int32_t v)
{
    const bool vertical = isVerticalWriting(rec);
    const int r = rec.rotation & 3;
    const std::int16_t w0 = rec.width, h0 = rec.height;
    int offset = 0;
    for (int i = 0; i < m; ++i) {
        rec.length = table[i];
        // The calls below receive only the line's own bytes, so its start in the whole text is
        // passed through the shared tag state.
        tags().lineOffset = std::int16_t(offset);
        const std::int32_t Hl = isVerticalFace(rec) ? GetTagExtentFnSW(dc, &rec, text + offset) : 0;
        // The line's step replaces the block's extent in the record, and the move to the next line
        // below reads it back from there.
        if (vertical)
            evenWidth(rec) = std::int16_t(v + Hl);
        else
            evenHeight(rec) = std::int16_t(v);
        DrawLineStringExFnSW(dc, &rec, text + offset, i, m);
        static constexpr int kNextH[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        static constexpr int kNextV[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
        const auto& next = vertical ? kNextV : kNextH;
        rec.x = std::int16_t(rec.x + next[r][0] * rec.width);
        rec.y = std::int16_t(rec.y + next[r][1] * rec.height);
        offset += table[i];
    }
    rec.width = w0;
    rec.height = h0;
}

void drawOneLine(YvHDC dc, TextObjectRec& rec, const char* text)
{
    tags().lineOffset = 0;
    const std::int16_t e = GetTagExtentFnSW(dc, &rec, text);
    evenWidth(rec) = std::int16_t(evenWidth(rec) + e);
    // The block has grown by e across the column, so its origin moves by the same amount.
    if (isVerticalFace(rec)) shift(rec, e, kShiftV);
    DrawLineStringFnSW(dc, &rec, text);
}

// Holds the position in dots before zoom, and the length and characters per line from before the
// splitting changes them.
struct Restore {
    std::int16_t x0, y0;
    std::uint16_t length, cpl;
};

// Sizes return to unzoomed dots, cut towards zero: 100 at zoom 1.5 becomes 66. The signs then tell
// on which side of the origin the block lies, so rotation 2 makes both negative.
void writeBack(TextObjectRec& rec, const Restore& k)
{
    rec.x = k.x0;
    rec.y = k.y0;
    rec.length = k.length;
    rec.charsPerLine = k.cpl;
    if (!zoomIsExactlyOne()) {
        rec.width = std::int16_t(std::trunc(rec.width / settings().zoom));
        rec.height = std::int16_t(std::trunc(rec.height / settings().zoom));
    }
    const int r = rec.rotation & 3;
    if (r == 1 || r == 2) rec.height = std::int16_t(-rec.height);
    if (r == 2 || r == 3) rec.width = std::int16_t(-rec.width);
}

// Returns 0 when the text was drawn or there was nothing to draw, and -1 when the block could not
// be measured. The record changes its units on the way, so the order of the steps matters.
std::int16_t drawString(YvHDC dc, TextObjectRec& rec, const char* input, bool fixed, std::uint32_t entryFlags)
{
    // The buffer holds the whole text whatever the record's length says,
    // with room for the characters-per-line padding of the measure.
    const std::size_t textLength = std::strlen(input);
    const std::size_t size = std::max<std::size_t>(rec.length, textLength) + rec.charsPerLine + 16;
    std::vector<char> buffer(size, 0);
    std::vector<std::uint16_t> table(size, 0);
    char* text = buffer.data();
    std::memcpy(text, input, textLength);
    const bool sample = entryFlags & 0x20;
    tags().clear();
    captionMode().on = false;
    const std::uint16_t L0 = rec.length;
    parseTagString(text, rec);
    // Parsing sets the length to that of the tag-free text; a frame that is not measured from its
    // text keeps the length it reserves.
    if (!fixed) rec.length = L0;
    rec.width = rec.height = 0;
    if (rec.length == 0 || (rec.length == 1 && nthctype_ex(text, 0, rec.charSet) == 1) || text[0] == 0) return 0;
    const Restore keep{tenthMmToDot(rec.x), tenthMmToDot(rec.y), rec.length, rec.charsPerLine};
    rec.x = keep.x0;
    rec.y = keep.y0;
    rec.linePitch = tenthMmToDot(rec.linePitch);
    rec.charPitch = roundHalfAway(rec.charPitch * settings().dotsPerMm);
    // One line is enough here, but splitLinesByCount sets charsPerLine again if tags break the
    // text. That is why cpl is read only after it.
    if (rec.charsPerLine >= rec.length) rec.charsPerLine = 0;
    int m = splitLinesByCount(rec, text, table.data(), int(table.size()));
    const int cpl = rec.charsPerLine;
    const int o = cpl ? (rec.length + cpl - 1) / cpl : 1;
    if (!zoomIsExactlyOne()) {
        rec.x = zoomed(rec.x);
        rec.y = zoomed(rec.y);
        rec.linePitch = zoomed(rec.linePitch);
        rec.charPitch = roundHalfAway(rec.charPitch * settings().zoom);
    }
    const std::int32_t lp = rec.linePitch;
    ObjectFont font(dc, rec);
    measureBlock(dc, rec, text, size, fixed, sample, o);
    if (rec.width == 0 || rec.height == 0) return -1;
    // E refers to a field of the record, so each write goes both ways. For vertical writing it is
    // the same field as evenWidth, and adding H there later enlarges E too.
    std::int16_t& E = acrossExtent(rec);
    const int zeros = int(std::count(table.begin(), table.begin() + m, std::uint16_t(0)));
    const int k = zeros - 1;
    // Empty lines beyond the first enlarge the block: with m 5, three empty lines and E 90, k is 2
    // and E becomes 90 + 2 * 30 = 150.
    if (k > 0 && k != m) E = std::int16_t(E + k * (E / (m - k)));
    std::int32_t D = 0;
    if ((entryFlags & 0x60) == 0 && cpl != 0 && !isDoubleByteText(text, rec.charSet)) {
        const std::int16_t wrapped = wrapLinesByWidth(dc, rec, text, size, table.data(), int(table.size()));
        if (wrapped != -1) {
            m = wrapped;
            // Extra lines keep the thickness the frame planned: with E 90, o 3 and m 5, D is 30 -
            // 18 = 12, which brings the step of 18 back to 30.
            if (m > o && !isVerticalWriting(rec)) D = E / o - E / m;
        }
    }
    const int C = std::max(o, m);
    if (isVerticalWriting(rec)) verticalDashes(text, rec.length, rec.charSet);
    if (cpl == 0) {
        drawOneLine(dc, rec, text);
        writeBack(rec, keep);
        return 0;
    }
    // E lacks the pitch after its last line, so adding one lp makes whole steps: 3 lines of 20
    // with lp 4 give (4 + 68) / 3 = 24.
    std::int32_t v = (lp + E) / C + D;
    if (m == 0) return 0;
    if (m < o && (rec.flags & kTextEnlarge)) {
        // The factor is in tenths and stops at double size: 4 planned lines and 3 real ones give
        // 13, so 100 percent becomes 130.
        const int r = std::min(o * 10 / m, 20);
        std::uint16_t& percent = isVerticalWriting(rec) ? rec.widthPercent : rec.heightPercent;
        percent = std::uint16_t(percent * r / 10);
        font.recreate(rec);
        const YvPoint S =
            stringSize(dc, rec, reinterpret_cast<const char*>(std::uintptr_t(sample ? 1 : 0)), true, C, 0);
        v = ((&E == &rec.width ? S.x : S.y) + lp) / C;
    }
    std::int32_t H = 0;
    // The offset must advance before i does, since it adds the length of the line just measured.
    for (int i = 0, offset = 0; i < m; offset += table[std::size_t(i)], ++i) {
        rec.length = table[std::size_t(i)];
        tags().lineOffset = std::int16_t(offset);
        const std::int32_t e = GetTagExtentFnSW(dc, &rec, text + offset);
        H = isVerticalWriting(rec) ? H + e : std::max(H, e);
    }
    evenWidth(rec) = std::int16_t(evenWidth(rec) + H);
    // Without a vertical face the tags' extra room is shared evenly among the columns. H is then
    // cleared so that placeBlock does not count it again.
    if (isVerticalWriting(rec) && !isVerticalFace(rec)) {
        v += H / m;
        H = 0;
    }
    // More lines than planned select row 3 in placeBlock, whatever alignment the object has.
    if (m > o) rec.flags |= kTextBlockMask;
    placeBlock(rec, v, m, E, H, lp);
    drawLines(dc, rec, text, table.data(), m, v);
    writeBack(rec, keep);
    return 0;
}

}  // namespace
}  // namespace yvdrw::text

extern "C" std::int16_t DrawStringFnSW(YvHDC dc, TextObjectRec* rec, const char* text, std::int32_t fixedText,
                                       std::int32_t entryFlags)
{
    if (!dc || !rec || !text) return -1;
    try {
        return yvdrw::text::drawString(dc, *rec, text, fixedText != 0, std::uint32_t(entryFlags));
    } catch (const std::bad_alloc&) {
        return -1;
    }
}
