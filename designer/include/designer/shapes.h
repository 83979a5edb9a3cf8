// Boxes, lines, circles and polygons: their 64-byte fixed part, the
// 128-byte caption a line or circle may carry, the openers that make a new
// shape from what the canvas drew (or load an existing one), run its
// dialog and write it back, the splitting of a new box into a grid of line
// objects, the OK rules the shape dialogs share, and the defaults a new
// format starts from.
#pragma once

#include "designer/edit.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace designer {

struct ShapeObjectRec {
    std::uint32_t flags = 0;
    std::int16_t x = 0, y = 0;
    std::int16_t width = 0, height = 0;  // end minus start, signed
    std::uint8_t lineType = 0;           // 0 solid
    std::uint8_t pattern = 0;
    std::int16_t lineWidth = 0;  // 0.1 mm
    std::int16_t value16 = 0;    // corner radius, start angle or point count
    std::int16_t endAngle = 3600;
    std::uint32_t colour = 0;
    std::uint8_t reserved24[4] = {};
    std::uint8_t madeByDialog = 0;  // 1: the grid values below are valid
    std::uint8_t rows = 0, columns = 0;
    std::uint8_t reserved31[33] = {};
};
static_assert(sizeof(ShapeObjectRec) == 64);

struct CaptionTextRec {
    std::uint16_t word = 0;  // 1 in bits 0-4, the source in bits 5-7
    std::uint16_t size = 0;  // 0.1 point
    std::uint16_t entryFlags = 0;
    std::uint16_t textFlags = 0;
    char face[32] = {};
    std::uint32_t colour = 0;
    std::uint8_t reserved44[4] = {};
    std::uint16_t scaleX = 100, scaleY = 100;
    std::int16_t pitch = 0;
    std::uint16_t dataLength = 0;
    std::uint8_t fontBytes[20] = {};
    std::uint16_t rotation = 0;
    std::uint8_t pattern = 0;
    std::uint8_t charset = 0;
    std::uint8_t reserved80[48] = {};
};
static_assert(sizeof(CaptionTextRec) == 128);

inline constexpr std::size_t kShapeBytes = 64, kCaptionBytes = 128;
// Shape flags.
inline constexpr std::uint32_t kShapeTypeMask = 3, kShapeStraight = 0, kShapeBox = 1, kShapeLine = 2;
inline constexpr std::uint32_t kShapeTrueCircle = 1, kShapeFill = 2, kCircleStyleMask = 0xC, kShapeCaption = 0x10,
                               kCircleOpenArc = 0x20;
inline constexpr int kMostSplit = 50;
inline constexpr std::size_t kMostPolygonPoints = 32;

// The records at their offsets, field by field (little-endian).
ShapeObjectRec decodeShape(std::string_view bytes);
std::string encodeShape(const ShapeObjectRec& s);
CaptionTextRec decodeCaption(std::string_view bytes);
std::string encodeCaption(const CaptionTextRec& c);

// The shape and caption working copies of a new format.
void InitShapeDefaultsFnV(ShapeObjectRec& s);
void InitCaptionDefaultsFnV(CaptionTextRec& c, const FontLists& fonts);

// What a shape dialog works on: the session's working copy is the shape
// part, the caption and, for a polygon, the point list in dots.
struct ShapeWork {
    ShapeObjectRec shape;
    CaptionTextRec caption;
    std::vector<DotPoint> points;
};
ShapeWork shapeWork(const EditSession& s);
void setShapeWork(EditSession& s, const ShapeWork& work);

// The OK rules of the shape dialogs, apart from their controls. Each
// gives the message it showed (0 none).
struct LineBoxTyped {
    int radius = 0;  // 0.1 mm as typed
    int lineType = 0, lineWidth = 1;
    int rows = 1, columns = 1;
    bool fill = false;
};
std::uint16_t acceptLineBox(ShapeObjectRec& s, bool isBox, const LineBoxTyped& typed,
                            labelformat::FormatMessages& messages);
struct CircleTyped {
    int style = 0;  // 0-2 full, sector, chord; 3 open arc
    int lineType = 0, lineWidth = 1;
    int startAngle = 0, endAngle = 3600;
    bool fill = false, trueCircle = false, caption = false;
};
std::uint16_t acceptCircle(ShapeObjectRec& s, const CircleTyped& typed, labelformat::FormatMessages& messages);
struct PolygonTyped {
    int lineType = 0, lineWidth = 1;
    bool fill = false;
};
std::uint16_t acceptPolygon(ShapeObjectRec& s, const PolygonTyped& typed, labelformat::FormatMessages& messages);
// The caption dialog's OK: false when a data length of 0 was not confirmed.
bool acceptCaptionLength(std::uint16_t length, labelformat::FormatMessages& messages);

// The openers (0 written, -1 cancelled or refused).
int EditLineBoxObjectFnSW(EditProtocol& p, std::size_t row, bool isNew, bool isBox);
int EditCircleObjectFnSW(EditProtocol& p, std::size_t row, bool isNew);
int EditPolygonObjectFnSW(EditProtocol& p, std::size_t row, bool isNew);

}  // namespace designer
