// What the text drawers share inside the library: the attribute table of
// the text being drawn with its flags, the font stack of the user fonts and
// the caption mode, and the steps of tag removal and line breaking.
#pragma once

#include "core/drawing.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace yvdrw::text {

// Attribute bits of the table, one entry per byte of the tag-free text.
enum : std::uint16_t {
    kAttrBold = 0x0001,
    kAttrItalic = 0x0002,
    kAttrUnderline = 0x0004,
    kAttrRaised = 0x0008,
    kAttrLowered = 0x0010,
    kAttrBreak = 0x0020,
    kAttrStrike = 0x0040,
    kAttrDouble = 0x0080,
    kAttrBox = 0x0100,
    kAttrInverse = 0x0200,
    kAttrHalf = 0x0400,
    kAttrBreakCount = 0xF000,
};

inline constexpr int kTableSize = 600;

// The table keeps its 600 entries: reads beyond it give 0 and writes beyond
// it are dropped, so texts of any length never reach past it.
struct TagState {
    std::array<std::uint16_t, kTableSize> table{};
    std::int16_t lineOffset = 0;
    std::int16_t indexBase = 0;
    bool hasTags = false;
    bool hasBoldItalic = false;

    std::uint16_t at(int index) const
    {
        return index >= 0 && index < kTableSize ? table[std::size_t(index)] : std::uint16_t(0);
    }
    void set(int index, std::uint16_t value)
    {
        if (index >= 0 && index < kTableSize) table[std::size_t(index)] = value;
    }
    void clear()
    {
        table.fill(0);
        lineOffset = 0;
        indexBase = 0;
        hasTags = false;
        hasBoldItalic = false;
    }
};
TagState& tags();

struct CaptionMode {
    bool on = false;
    std::int16_t angle = 0;  // tenths of a degree
};
CaptionMode& captionMode();

// ---- tags and line breaking ----
// The tag language of a generation: its letters and what each does to the
// running attribute word.
struct TagRules {
    std::string_view letters;
    void (*apply)(std::uint16_t& attributes, char letter, std::uint32_t objectFlags);
    bool doubledCaretIsOne;  // "^^" stands for one caret; else the second caret may open a tag
    bool objectAttributes;   // the object's box, strike, underline and inverse start every character
    bool breakAppliesOnce;   // the break bits belong to the next character only
};
extern const TagRules kBaseTags;
extern const TagRules kSixTags;  // the second and third generations

bool isLead(std::uint8_t byte, int charSet);
// Removes the tags in place and fills the attribute table; the stripped
// length is returned, the record's length is left alone.
int parseTags(char* text, const TextObjectRec& rec, const TagRules& rules);
void parseTagString(char* text, TextObjectRec& rec);
bool hasTag(const char* text, int charSet, bool boldItalicOnly = false);
// The length that tag removal leaves.
std::uint16_t tagFreeLength(const char* text, int charSet, const TagRules& rules);
std::uint16_t breakCount(int index);
bool isBreakBefore(int index);
int trimLength(const char* text, int charSet);
bool isDoubleByteText(const char* text, int charSet);
bool isNoEndChar(std::uint8_t c);
bool isVowel(std::uint8_t c);
std::uint16_t splitLinesByCount(TextObjectRec& rec, const char* text, std::uint16_t* table, int capacity);
// Lines of characters-per-line bytes, a double-byte character never split;
// the record's length becomes whole lines.
std::uint16_t splitLinesEvenly(TextObjectRec& rec, const char* text, int length, std::uint16_t* table, int capacity);
// textCapacity bounds the hyphens that the wrap inserts into text.
std::int16_t wrapLinesByWidth(YvHDC dc, const TextObjectRec& rec, char* text, std::size_t textCapacity,
                              std::uint16_t* table, int capacity);
int findWordEnd(const char* text, int position, int& end);
int findLineEnd(YvHDC dc, const char* text, const TextObjectRec& rec, int start, int& lineEnd, std::int32_t limit);
int fitWordPart(YvHDC dc, const TextObjectRec& rec, const char* word, int length, std::int32_t limit);

// Helpers shared by the drawers.
inline bool isVerticalFace(const TextObjectRec& rec)
{
    return std::uint8_t(rec.faceName[0]) == 0x40;
}
inline bool isVerticalWriting(const TextObjectRec& rec)
{
    return (rec.flags & kTextVertical) != 0;
}
// Bytes of the text before a NUL, at most limit.
int boundedLength(const char* text, int limit);
// Characters of the first length bytes, a double-byte character once.
int charCount(const char* text, int length, int charSet);
// The full-width blank of a character set, lead byte first.
std::uint16_t fullWidthBlank(int charSet);
// The extent along a line is the width for horizontal text at even
// rotations and for vertical writing at odd ones.
bool alongIsWidth(const TextObjectRec& rec);
// The block's extent across its lines.
std::int16_t& acrossExtent(TextObjectRec& rec);
// Bytes of leading blanks (single-byte and full-width).
int dropLeadingBlanks(const char* text, int length, int charSet);
// Where a run of trailing blanks starts (length when there is none).
int trailingStart(const char* text, int length, int charSet);
// Vertical writing draws the long dash 0x81 0x7C as the vertical bar 0x81 0x5C.
void verticalDashes(char* text, int length, int charSet);
std::int16_t roundHalfAway(double v);

}  // namespace yvdrw::text

namespace yvdrw::text {
// size x zoom x density x 0.0353: the font cell height in dots.
double nominalHeight(const TextObjectRec& rec);

// How a generation turns a record into its object font: a probe font of
// the nominal height, then the percentages applied to the probe's cell.
struct FontRules {
    std::int32_t (*probeHeight)(const TextObjectRec& rec);
    // A probe metric (cell height or average width) by a percentage.
    std::int32_t (*scale)(std::int32_t metric, std::uint16_t percent);
    bool recordCharSet;  // else the default character set
    std::uint8_t pitchAndFamily;
    bool underline;    // the font itself underlines (flag 0x1000)
    bool captionMode;  // the caption of a shape may ask for its angle
};
extern const FontRules kBaseFontRules;

// The fonts that were selected before each user font of one generation,
// innermost last: releasing a character font reselects the object font,
// releasing that the font the device context had before.
class FontMemory {
public:
    void remember(gdi::HFONT previous) { saved_.push_back(previous); }
    void release(YvHDC dc);
    std::size_t depth() const { return saved_.size(); }
    // Releases down to an earlier depth, whatever fonts failed in between.
    void releaseTo(YvHDC dc, std::size_t depth)
    {
        while (dc && saved_.size() > depth) release(dc);
    }

private:
    std::vector<gdi::HFONT> saved_;
};
FontMemory& baseFonts();
std::int16_t createUserFont(YvHDC dc, const TextObjectRec& rec, const FontRules& rules, FontMemory& memory);

// A character cell: the text extent widened for italic and bold tags, and
// for a bold object when the generation says so.
void charCell(YvHDC dc, const char* bytes, int count, std::int32_t* width, std::int32_t* height,
              const TextObjectRec& rec, bool widenBold);

// Where a character is written relative to its cell: a fraction of the
// character's width (a) or of the cell across the line (c), at rotation 0.
struct GlyphTerm {
    char of;  // 'a', 'c', or 0 for none
    std::int8_t numerator;
    std::int8_t denominator;
};
struct GlyphOffset {
    GlyphTerm dx, dy;
};
struct GlyphForms {
    GlyphOffset horizontal[3];  // plain, raised, lowered
    GlyphOffset vertical[3];    // in a vertical face
    bool bothFormsTwice;        // raised and lowered together write the character twice
};
struct GlyphRules {
    const GlyphForms* forms;
    std::int16_t (*createFont)(YvHDC, const TextObjectRec*);
    void (*deleteFont)(YvHDC);
    void (*write)(YvHDC, std::int32_t x, std::int32_t y, const char* bytes, int count, const TextObjectRec& rec);
};
// The character's own font from its attributes: 1 without tags, -1 when
// nothing changes (or past the table), else createFont's result.
std::int16_t charFont(YvHDC dc, int index, const TextObjectRec& rec, const GlyphRules& rules);
void drawGlyph(YvHDC dc, std::int32_t x, std::int32_t y, std::int32_t a, std::int32_t c, const char* text, int index,
               int byteCount, const TextObjectRec& rec, const GlyphRules& rules);

// The extra dots after each character of a line, from a pitch in 1/unit of
// a dot: justified lines spread the pitch over their gaps, others let the
// fractions add up to whole dots.
struct PitchSteps {
    std::int32_t base = 0;
    std::int32_t rest = 0;
    std::int32_t divisor = 1;
    std::int32_t acc = 0;
    std::int32_t next()
    {
        const std::int32_t q = acc / divisor + base;
        acc = acc % divisor + rest;
        return q;
    }
};
PitchSteps pitchSteps(std::int32_t pitch, int chars, bool justify, int unit);
// GetStringSizeFnPT on a text whose buffer holds sourceSize bytes: nothing
// beyond them is read (they measure as NUL).
YvPoint stringSize(YvHDC dc, const TextObjectRec& rec, const char* source, bool fontFlag, int lines,
                   std::size_t sourceSize);
// GetStringRealSizeFnPT in two steps: the character cells summed (which
// the pitch leaves alone, so that a line drawer that changes only the
// pitch sums them once), and the extent they make at the record's pitch.
struct LineCells {
    std::int32_t longest = 0;  // along the longest line
    std::int32_t total = 0;    // across the lines
    int mostChars = 0;
};
LineCells lineCells(YvHDC dc, TextObjectRec& rec, const char* text, std::uint16_t lines, int split);
YvPoint realSize(const TextObjectRec& rec, const LineCells& cells, std::uint16_t lines);
}  // namespace yvdrw::text

namespace yvdrw::text {
// The fields a line drawer changes and gives back, with the line offset.
struct LineFields {
    explicit LineFields(const TextObjectRec& r) : rec(r), lineOffset(tags().lineOffset) {}
    void restore(TextObjectRec& r) const
    {
        r.x = rec.x;
        r.y = rec.y;
        r.width = rec.width;
        r.height = rec.height;
        r.charPitch = rec.charPitch;
        r.widthPercent = rec.widthPercent;
        r.heightPercent = rec.heightPercent;
        r.length = rec.length;
        r.flags = rec.flags;
        tags().lineOffset = lineOffset;
    }
    TextObjectRec rec;
    std::int16_t lineOffset;
};

// Moves the record's anchor along its text direction.
void moveAlong(TextObjectRec& rec, std::int32_t by);

// The pattern fill of a line's glyphs: the glyphs drawn into a mask take
// the tile, the background stays white, and the result is combined with
// the target at the box's place (AND, or OR for an inverse object).
struct GlyphFill {
    std::int32_t width, height;
    gdi::Point at;
    bool inverse;
    gdi::COLORREF colour;
};
// The tile T x T from the strip's 64 x 64 square number index, in colour
// when one is given; null when the strip has no such square.
gdi::HBITMAP patternTile(YvHDC dc, std::uint16_t strip, int index, std::int32_t T, const gdi::COLORREF* colour);
// 64, or the same size in print dots on a raster printer.
std::int32_t patternCell(YvHDC dc);
// Takes the tile; false (error 40003 set, nothing drawn) when the tile or
// a bitmap cannot be had.
bool fillGlyphs(YvHDC dc, gdi::HBITMAP tile, std::int32_t T, const GlyphFill& box,
                const std::function<void(YvHDC mask)>& drawGlyphs);
}  // namespace yvdrw::text

namespace yvdrw::text {
// The placement of a block of m lines across the frame E, by the flags
// 0x6000 (one row each): s = (lp x lp + E x E + vm x v x m + v x v + g x g
// + H x H) / divisor, plus H / m with hPerLine. A spreading row first
// computes g = (E - m x (v - lp)) / m and widens v to v + g - lp.
struct BlockTerms {
    std::int8_t lp, E, vm, v, g, H;
    std::int8_t divisor = 1;
    bool spread = false;
    bool hPerLine = false;
};
struct Placement {
    BlockTerms horizontal[4];
    BlockTerms vertical[4];
    // Vertical writing: the shift reaches the block's start, the first
    // line lies (m - 1) x v further on.
    bool verticalToFirstLine;
};
extern const Placement kBasePlacement;
// The shift s of the row for flags; v may change.
std::int32_t blockShift(const BlockTerms& row, int m, std::int32_t& v, std::int32_t E, std::int32_t H, std::int32_t lp);
}  // namespace yvdrw::text
