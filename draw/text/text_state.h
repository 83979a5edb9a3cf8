// What the text drawers share inside the library: the attribute table of
// the text being drawn with its flags, the font stack of the user fonts and
// the caption mode, and the steps of tag removal and line breaking.
#pragma once

#include "core/drawing.h"

#include <array>
#include <cstdint>
#include <string_view>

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

}  // namespace yvdrw::text

namespace yvdrw::text {
// size x zoom x density x 0.0353: the font cell height in dots.
double nominalHeight(const TextObjectRec& rec);
// GetStringSizeFnPT on a text whose buffer holds sourceSize bytes: nothing
// beyond them is read (they measure as NUL).
YvPoint stringSize(YvHDC dc, const TextObjectRec& rec, const char* source, bool fontFlag, int lines,
                   std::size_t sourceSize);
}  // namespace yvdrw::text

namespace yvdrw::text {
// Moves the record's anchor along its text direction.
void moveAlong(TextObjectRec& rec, std::int32_t by);
}  // namespace yvdrw::text
