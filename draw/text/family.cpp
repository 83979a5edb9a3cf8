// Steps of the later text generations: the text copy and its split, the
// block and line measures, line alignment and the character loop, and the
// block of lines laid out by the generation's placement table.
#include "text/family.h"

#include "common/yvlib.h"

#include <algorithm>
#include <cstring>

namespace yvdrw::text {
namespace {

// A lead byte with nothing after it counts as one byte, so loops stepping by this result neither
// run past the text nor stand still.
int charBytes(const char* p, int remaining, int charSet)
{
    return remaining >= 2 && isLead(std::uint8_t(*p), charSet) ? 2 : 1;
}

// Clamping keeps a negative or oversized extent from spilling into the other half. 300 x 40 packs
// to 0x0028012C.
std::uint32_t pack(std::int32_t w, std::int32_t h)
{
    const auto clamp = [](std::int32_t v) { return std::uint32_t(std::clamp(v, 0, 0xFFFF)); };
    return clamp(w) | (clamp(h) << 16);
}

// The extra dots of n gaps, and of one gap, at the generation's pitch unit.
std::int32_t gaps(const Generation& g, std::int32_t pitch, int n)
{
    // Multiplying before dividing keeps the fractions of a dot: three gaps of 15 tenths give 4
    // dots, not 3.
    return pitch * n / g.pitchUnit;
}

void moveAlongLine(const Generation& g, TextObjectRec& rec, std::int32_t s)
{
    if (isVerticalWriting(rec))
        g.move(rec, 0, s);
    else
        g.move(rec, s, 0);
}

// Offset from the block's top-left corner to where the text frame starts. At rotation 1 the text
// runs upwards, so it starts at the bottom left.
gdi::Point corner(const TextObjectRec& rec)
{
    const gdi::Point corners[4] = {{0, 0}, {0, rec.height}, {rec.width, rec.height}, {rec.width, 0}};
    return corners[rec.rotation & 3];
}

struct Extent {
    std::int32_t w, h;
};

// Sizes the frame from one sample character and the record's counts, without looking at the text.
// The result is in the text frame; extentOf turns it to the page.
Extent sampleBlock(const Generation& g, YvHDC dc, const TextObjectRec& rec, bool doubleByte)
{
    const bool vertical = isVerticalWriting(rec);
    std::int32_t cw = 0, ch = 0;
    cellOf(g, dc, doubleByte ? "\x8F\x41" : vertical ? "W" : "A", doubleByte ? 2 : 1, rec, cw, ch);
    if (vertical && isVerticalFace(rec)) std::swap(cw, ch);
    const int k = rec.charsPerLine;
    // A partly filled last line counts as a line: length 10 at 4 per line gives 3. With no line
    // length set there is one line.
    const int o = k ? (rec.length + k - 1) / k : 1;
    int n = k ? k : rec.length;
    // The counts are bytes, so they are halved, rounding up, to get two-byte cells.
    if (doubleByte) n = (n + 1) / 2;
    const std::int32_t lp = rec.linePitch, p = rec.charPitch;
    if (!vertical) return {n * cw + gaps(g, p, n - 1), o * ch + (o - 1) * lp};
    return {o * cw + (o - 1) * lp, n * ch + gaps(g, p, n - 1)};
}

// Measures the text as a single line, ignoring charsPerLine. Horizontal text is measured in one
// call plus its inner gaps; vertical text is summed character by character, the widest one giving
// the width across.
Extent textBlock(const Generation& g, YvHDC dc, const TextObjectRec& rec, const char* text)
{
    const int length = boundedLength(text, rec.length);
    const std::int32_t p = rec.charPitch;
    if (!isVerticalWriting(rec)) {
        std::int32_t cw = 0, ch = 0;
        cellOf(g, dc, text, length, rec, cw, ch);
        return {cw + gaps(g, p, charCount(text, length, rec.charSet) - 1), ch};
    }
    const bool vface = isVerticalFace(rec);
    std::int32_t along = 0, across = 0;
    for (int i = 0; i < length;) {
        const int k = charBytes(text + i, length - i, rec.charSet);
        std::int32_t cw = 0, ch = 0;
        cellOf(g, dc, text + i, k, rec, cw, ch);
        if (vface) std::swap(cw, ch);
        along += ch + gaps(g, p, 1);
        across = std::max(across, cw);
        i += k;
    }
    // The loop adds a gap after every character, so the one after the last is taken off; an empty
    // text has none to take.
    return {across, length > 0 ? along - gaps(g, p, 1) : 0};
}

// One release is matched by one creation, which keeps the count balanced for the releaseTo at the
// end of drawString.
void recreateFont(const Generation& g, YvHDC dc, const TextObjectRec& rec)
{
    g.fonts().release(dc);
    createUserFont(dc, rec, g.font, g.fonts());
}

// blockSize answers in page directions, so the half that runs along the line depends on rotation
// and writing direction.
std::int32_t lineExtent(const Generation& g, YvHDC dc, const TextObjectRec& rec, const char* text)
{
    const std::uint32_t s = blockSize(g, dc, rec, text);
    return std::int32_t(alongIsWidth(rec) ? s & 0xFFFF : s >> 16);
}

// Leaves in charPitch the total for the whole line rather than one gap; drawTagLine tells
// pitchSteps so through alignment 16.
void justify(const Generation& g, TextObjectRec& rec, const char* text, std::int32_t room)
{
    const int n = std::max(charCount(text, rec.length, rec.charSet), 1);
    // The measured extent already contains the old pitch, so it is added back to get all the space
    // not taken by cells. A negative result goes wholly into the pitch and pulls the characters
    // together.
    const std::int32_t f = room + gaps(g, rec.charPitch, n - 1);
    if (f < 1) {
        rec.charPitch = std::int16_t(f * g.pitchUnit);
        return;
    }
    // Half a share goes before the first character and half after the last. With 20 free dots, 5
    // characters and no pitch, s is 2 and the remaining 16 dots make 4 gaps of 4.
    const std::int32_t s = f / n / 2;
    moveAlongLine(g, rec, s);
    rec.charPitch = std::int16_t((f - 2 * s) * g.pitchUnit);
}

}  // namespace

const GlyphForms kLaterForms{
    {{{0, 0, 1}, {0, 0, 1}}, {{'a', 1, 5}, {0, 0, 1}}, {{'a', 1, 10}, {'c', 2, 5}}},
    {{{'c', 1, 1}, {0, 0, 1}}, {{'c', 1, 1}, {'a', 1, 5}}, {{'c', 3, 5}, {'a', 1, 10}}},
    true,
};

void writeGlyph(YvHDC dc, std::int32_t x, std::int32_t y, const char* bytes, int count, const TextObjectRec&)
{
    gdi::textOut(dc, x, y, bytes, count);
}

void TaggedText::load(const char* input, const TextObjectRec& rec)
{
    std::size_t n = std::strlen(input);
    // The limit applies before the tags are removed, so tags use up part of the 603 bytes. A lead
    // byte left at the cut is dropped as well.
    if (n > kTextBytes) {
        n = kTextBytes;
        if (nthctype_ex(input, std::uint16_t(n - 1), rec.charSet) == 1) --n;
    }
    std::memcpy(bytes.data(), input, n);
    bytes[n] = 0;
    length = parseTags(bytes.data(), rec, kSixTags);
}

bool nothingToDraw(const TextObjectRec& rec, const TaggedText& text)
{
    return rec.length == 0 || rec.size == 0 || (rec.length == 1 && isLead(std::uint8_t(text.bytes[0]), rec.charSet));
}

LineSplit splitLines(TextObjectRec& rec, const TaggedText& text)
{
    LineSplit s;
    // Saved before charsPerLine may be zeroed below, so the caller can put the record back.
    s.length = rec.length;
    s.charsPerLine = rec.charsPerLine;
    if (rec.charsPerLine >= rec.length) rec.charsPerLine = 0;
    if (rec.charsPerLine != 0) {
        s.lines = splitLinesEvenly(rec, text.bytes.data(), text.length, s.table.data(), kMaxLines);
        // Comes from the record's length, not from the text: length 20 at 5 per line is a frame of
        // 4 lines even if the text fills only 2.
        s.frameLines = std::max(rec.length / rec.charsPerLine, 1);
    }
    return s;
}

void cellOf(const Generation& g, YvHDC dc, const char* bytes, int count, const TextObjectRec& rec, std::int32_t& w,
            std::int32_t& h)
{
    charCell(dc, bytes, count, &w, &h, rec, g.widenBoldCell);
}

namespace {

Extent extentOf(const Generation& g, YvHDC dc, const TextObjectRec& rec, const char* source)
{
    const auto tag = reinterpret_cast<std::uintptr_t>(source);
    // The pointer doubles as a selector: values 0 and 1 pick a sample frame and are not
    // dereferenced.
    Extent e = tag > 1 ? textBlock(g, dc, rec, source) : sampleBlock(g, dc, rec, tag == 1);
    // Must precede the swap, since bold widens the text frame's width whatever the rotation. 105
    // dots become 115.
    if (g.widenBoldBlock && (rec.flags & kTextBold)) e.w = e.w * 11 / 10;
    if (rec.rotation & 1) std::swap(e.w, e.h);
    return e;
}

}  // namespace

std::uint32_t blockSize(const Generation& g, YvHDC dc, const TextObjectRec& rec, const char* source)
{
    const Extent e = extentOf(g, dc, rec, source);
    return pack(e.w, e.h);
}

bool measureInto(const Generation& g, YvHDC dc, TextObjectRec& rec, const TaggedText& text, bool fixedText,
                 bool doubleByteCells)
{
    const char* source = fixedText ? text.bytes.data() : reinterpret_cast<const char*>(std::uintptr_t(doubleByteCells));
    const Extent e = extentOf(g, dc, rec, source);
    // Checked before narrowing, because a larger extent would wrap in the record's 16-bit fields.
    const bool fits = e.w <= kLargestExtent && e.h <= kLargestExtent;
    rec.width = std::int16_t(fits ? std::max(e.w, 0) : 0);
    rec.height = std::int16_t(fits ? std::max(e.h, 0) : 0);
    return fits;
}

std::int16_t drawLine(const Generation& g, YvHDC dc, TextObjectRec& rec, const char* text)
{
    if (!dc || !text) return 0;
    const LineFields saved(rec);
    rec.length = std::uint16_t(boundedLength(text, rec.length));
    if (rec.flags & kTextAlignMask) {
        const int skip = dropLeadingBlanks(text, rec.length, rec.charSet);
        text += skip;
        // Attributes are looked up by position in the whole text, so the offset has to advance
        // with the text pointer or they would land on the wrong characters.
        tags().lineOffset = std::int16_t(tags().lineOffset + skip);
        rec.length = std::uint16_t(rec.length - skip);
    }
    const int trail = trailingStart(text, rec.length, rec.charSet);
    // A result of 0 leaves the length alone, so such a line is still painted.
    if (trail > 0) rec.length = std::uint16_t(trail);
    if (rec.length == 0) {
        saved.restore(rec);
        return 0;
    }
    const std::int32_t box = alongIsWidth(rec) ? rec.width : rec.height;
    std::int32_t extent = lineExtent(g, dc, rec, text);
    // A line longer than its box is switched to justified whatever its alignment was, so that
    // justify squeezes it: box 94 and extent 100 put -6 dots into the gaps.
    auto roomLeft = [&] {
        const std::int32_t room = box - extent;
        if (room < 0) rec.flags = (rec.flags & ~kTextAlignMask) | 16;
        return room;
    };
    std::int32_t room = roomLeft();
    bool refitted = false;
    if ((rec.flags & kTextStretch) && extent > 0) {
        // The ratio is in tenths: box 300 over extent 200 gives 15, turning 100 percent into 150.
        // Less than a tenth of spare room changes nothing, and the factor stops at double.
        const std::int32_t t = box * 10 / extent;
        if (t >= 11) {
            std::uint16_t& percent = isVerticalWriting(rec) ? rec.heightPercent : rec.widthPercent;
            percent = std::uint16_t(percent * std::min(t, 20) / 10);
            recreateFont(g, dc, rec);
            refitted = true;
            // The new font has new widths, so the room must be measured again before the line is
            // aligned.
            extent = lineExtent(g, dc, rec, text);
            room = roomLeft();
        }
    }
    // With 30 dots of room, 8 centres the line by moving it 15, 12 moves it the full 30 to the far
    // end, and 16 spreads the room between characters.
    switch (rec.flags & kTextAlignMask) {
        case 8:
            moveAlongLine(g, rec, room / 2);
            break;
        case 12:
            moveAlongLine(g, rec, room);
            break;
        case 16:
            justify(g, rec, text, room);
            break;
        default:
            break;
    }
    g.paintLine(dc, rec, text);
    // Has to come before the font is remade, which reads the record's percentages.
    saved.restore(rec);
    // The next line is drawn in the object's own font again.
    if (refitted) recreateFont(g, dc, rec);
    return 0;
}

void drawTagLine(const Generation& g, YvHDC dc, TextObjectRec& rec, const char* text, gdi::COLORREF colour)
{
    if (!dc || !text) return;
    const int length = boundedLength(text, rec.length);
    const gdi::COLORREF oldColour = gdi::setTextColor(dc, colour);
    const int oldMode = gdi::setBkMode(dc, gdi::TRANSPARENT);
    const int n = charCount(text, length, rec.charSet);
    PitchSteps steps = pitchSteps(rec.charPitch, n, (rec.flags & kTextAlignMask) == 16, g.pitchUnit);
    const int r = rec.rotation & 3;
    const bool vertical = isVerticalWriting(rec);
    const bool vface = isVerticalFace(rec);
    const gdi::Point c = corner(rec), at = g.position(rec);
    const gdi::Point along = vertical ? kFrameY[r] : kFrameX[r];
    // The record's position plus the starting corner gives a fixed page origin; each glyph is then
    // placed by its distance along the line, so rotation enters only through the axis.
    const gdi::Point origin{c.x + at.x, c.y + at.y};
    constexpr std::uint16_t kSmall = kAttrRaised | kAttrLowered;
    std::int32_t distance = 0;
    for (int i = 0; i < length;) {
        const int k = charBytes(text + i, length - i, rec.charSet);
        std::int32_t cw = 0, ch = 0;
        cellOf(g, dc, text + i, k, rec, cw, ch);
        const std::int32_t q = steps.next();
        drawGlyph(dc, origin.x + distance * along.x, origin.y + distance * along.y, cw, ch, text, i, k, rec, *g.glyphs);
        // In a vertical face the measured width is what runs down the line, so only other faces
        // advance by the height.
        const std::int32_t cell = vertical && !vface ? ch : cw;
        const bool last = i + k >= length;
        // Two neighbouring raised or lowered characters advance by half: a cell of 20 with a step
        // of 4 moves 12 instead of 24. A small character next to a normal one keeps the full step.
        const bool small =
            (tags().at(tags().lineOffset + i) & kSmall) && (tags().at(tags().lineOffset + i + k) & kSmall) && !last;
        distance += small ? cell / 2 + q / 2 : cell + q;
        i += k;
    }
    gdi::setBkMode(dc, oldMode);
    gdi::setTextColor(dc, oldColour);
}

bool drawLines(const Generation& g, YvHDC dc, TextObjectRec& rec, TaggedText& text, const LineSplit& split,
               bool fixedText, bool doubleByteCells)
{
    if (rec.charsPerLine == 0) {
        drawLine(g, dc, rec, text.bytes.data());
        return true;
    }
    const int m = split.lines, o = split.frameLines;
    // Also guards the division by m below.
    if (m == 0) return false;
    const bool vertical = isVerticalWriting(rec);
    const std::int32_t lp = rec.linePitch;
    const std::int32_t E = acrossExtent(rec);
    // The frame holds o lines and o - 1 pitches, so adding one pitch makes it divide evenly: 4
    // lines of 30 with pitch 10 are 150 high, and 160 / 4 gives an advance of 40.
    std::int32_t v = (E + lp) / o;
    if (m < o && (rec.flags & kTextEnlarge)) {
        // Fewer lines than the frame holds may grow to fill it: 3 lines in a frame of 4 give 13
        // tenths, so 100 percent becomes 130, with double as the limit.
        const int r = std::min(o * 10 / m, 20);
        std::uint16_t& percent = vertical ? rec.widthPercent : rec.heightPercent;
        percent = std::uint16_t(percent * r / 10);
        recreateFont(g, dc, rec);
        // The bitmap keeps the frame; only the line advance grows.
        TextObjectRec again = rec;
        measureInto(g, dc, again, text, fixedText, doubleByteCells);
        v = (acrossExtent(again) + lp) / o;
    }
    const int row = int((rec.flags & kTextBlockMask) >> 13);
    if (!vertical) {
        g.move(rec, 0, blockShift(g.placement.horizontal[row], m, v, E, 0, lp));
    } else {
        g.move(rec, blockShift(g.placement.vertical[row], m, v, E, 0, lp), 0);
        // Lines step left by v, so the first must start furthest right: with 3 lines and v = 40
        // they stand at 80, 40 and 0.
        if (g.placement.verticalToFirstLine) g.move(rec, (m - 1) * v, 0);
    }
    int offset = 0;
    for (int i = 0; i < m && offset < text.length; ++i) {
        const int n = std::min<int>(split.table[std::size_t(i)], text.length - offset);
        const char* line = text.bytes.data() + offset;
        // Overwrites the object's length for each line; drawString puts it back from the split.
        rec.length = std::uint16_t(n);
        // Set afresh for each line because drawLine adds the blanks it skips to it.
        tags().lineOffset = std::int16_t(offset);
        drawLine(g, dc, rec, line);
        offset += n;
        if (vertical)
            g.move(rec, -v, 0);
        else
            g.move(rec, 0, v);
    }
    return true;
}

// The signed extents point from the anchor to the opposite corner: 40 x 120 at rotation 1 becomes
// 40 and -120. Call it after drawing, which works with positive extents.
void signByRotation(TextObjectRec& rec)
{
    const int r = rec.rotation & 3;
    if (r == 1 || r == 2) rec.height = std::int16_t(-rec.height);
    if (r == 2 || r == 3) rec.width = std::int16_t(-rec.width);
}

}  // namespace yvdrw::text
