// The later text generations: six tags, lines split by a count of bytes,
// a font of their own and the line and block steps below, which differ
// only by a generation's rules and by its road to the target (an object
// bitmap of its own, or the target itself).
#pragma once

#include "text/text_state.h"

#include <array>

namespace yvdrw::text {

// Text-frame axes on the page for each rotation: x along horizontal lines,
// y down them.
inline constexpr gdi::Point kFrameX[4] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
inline constexpr gdi::Point kFrameY[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

// The small forms of these generations sit a fifth of the width along, and
// a character both raised and lowered is written at both places.
extern const GlyphForms kLaterForms;
void writeGlyph(YvHDC dc, std::int32_t x, std::int32_t y, const char* bytes, int count, const TextObjectRec& rec);

struct Generation {
    FontRules font;
    FontMemory& (*fonts)();
    bool widenBoldCell;   // the cell of a bold object is 12/10 wide
    bool widenBoldBlock;  // and its block 11/10
    int pitchUnit;        // the character pitch in 1/unit of a dot while drawing
    Placement placement;
    const GlyphRules* glyphs;
    // The road: the page point of the record's position, a move in the text
    // frame (x along horizontal lines, y down them), and the line painter.
    gdi::Point (*position)(const TextObjectRec& rec);
    void (*move)(TextObjectRec& rec, std::int32_t dx, std::int32_t dy);
    void (*paintLine)(YvHDC dc, TextObjectRec& rec, const char* text);
};

// The drawer's copy of a text: at most 603 bytes (cut before a character
// that would not fit whole), tags removed.
inline constexpr std::size_t kTextBytes = 603;
inline constexpr int kMaxLines = 600;
struct TaggedText {
    std::array<char, kTextBytes + 1> bytes{};
    int length = 0;
    void load(const char* input, const TextObjectRec& rec);
};

struct LineSplit {
    std::array<std::uint16_t, kMaxLines> table{};
    int lines = 0;                               // m
    int frameLines = 1;                          // o
    std::uint16_t length = 0, charsPerLine = 0;  // as the record had them
};
// Characters per line of the length or more mean one line; else the text
// is split and the frame's line count taken from the whole-line length.
LineSplit splitLines(TextObjectRec& rec, const TaggedText& text);

// Nothing to draw: no length, no size, or a lone lead byte.
bool nothingToDraw(const TextObjectRec& rec, const TaggedText& text);

void cellOf(const Generation& g, YvHDC dc, const char* bytes, int count, const TextObjectRec& rec, std::int32_t& w,
            std::int32_t& h);
// The block extent, width low and height high; source is a text, or 0 / 1
// for the single- and double-byte sample frames.
std::uint32_t blockSize(const Generation& g, YvHDC dc, const TextObjectRec& rec, const char* source);
// The block measured into the record's width and height; false (extents
// 0) when it is too large for them.
bool measureInto(const Generation& g, YvHDC dc, TextObjectRec& rec, const TaggedText& text, bool fixedText,
                 bool doubleByteCells);
std::int16_t drawLine(const Generation& g, YvHDC dc, TextObjectRec& rec, const char* text);
void drawTagLine(const Generation& g, YvHDC dc, TextObjectRec& rec, const char* text, gdi::COLORREF colour);
// The lines of the block from the record's position; false when the text
// holds no line to draw.
bool drawLines(const Generation& g, YvHDC dc, TextObjectRec& rec, TaggedText& text, const LineSplit& split,
               bool fixedText, bool doubleByteCells);
// Signs of the written-back extent by rotation.
void signByRotation(TextObjectRec& rec);

// The second generation takes a dot off both pitches of small double-byte
// cells when the settings ask for it.
struct Compensation {
    bool doubleByteCells;
    bool windowsNT;
    std::uint16_t size;
    int (*setting)();  // [System Data] Compensate, read only when the rest holds
};
bool pitchCompensates(const Compensation& c);
// Where the setting comes from; tests put a source of their own in.
int (*&compensateSetting())();

// A block too large for the record's 16-bit extents cannot be drawn.
inline constexpr std::int32_t kLargestExtent = 0x7FFF;

}  // namespace yvdrw::text
