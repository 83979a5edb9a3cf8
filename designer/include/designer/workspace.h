// What the designer's parts share beside the format document: the drawn
// shape of every object row, the head density that turns 0.1 mm into dots,
// the grid, the label size in dots and the canvas's zoom and scroll
// position. The canvas fills the shape rows; arranging, undo, the edit
// protocol and the view read and change them here, apart from any widget.
#pragma once

#include "labelformat/format_document.h"

#include <array>
#include <cstdint>
#include <vector>

namespace designer {

// One object's drawn box in dots of the label image (margins included).
// x2 may lie left of x1 and y2 above y1 when the object is turned.
struct CanvasShapeRec {
    std::uint8_t shape = 0;  // 0: nothing drawn
    std::uint8_t flags = 0;  // bit 7 selected
    std::uint16_t lineWidth = 0;
    std::uint16_t vertexCount = 0;
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
inline constexpr std::uint8_t kShapeSelected = 0x80;

// The grid of FmtWin: pitches in 0.1 mm, bit 0 shown, bit 1 snapping.
struct GridSettings {
    std::uint16_t pitchX = 10;
    std::uint16_t pitchY = 10;
    std::uint16_t flags = 0;
    bool snapping() const { return flags & 2; }
};

// The fixed offsets that every placed object's record starts with.
inline constexpr std::size_t kRecX = 4, kRecY = 6, kRecWidth = 8, kRecHeight = 10;

// Where the canvas draws label dot 0 at scroll position 0.
inline constexpr int kCanvasOffset = 12;

// A point of the label image in dots (margins included).
struct DotPoint {
    std::int32_t x = 0, y = 0;
    bool operator==(const DotPoint&) const = default;
};

// What the canvas drew for the next new object: the start point and the
// signed extent in dots (a click leaves the extent 0), and a polygon's
// vertices. The shape openers take their geometry from here; placed says
// the canvas gave the point (a new object made from the menu has none and
// starts at the margins), and the next new object uses it up.
struct DrawnShape {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    std::vector<DotPoint> points = {};
    bool placed = false;
};

class Workspace {
public:
    explicit Workspace(labelformat::FormatDocument& document) : doc(document), shapes(labelformat::kMaxObjects + 1) {}

    labelformat::FormatDocument& doc;
    // Rows 0 to the object count (the row behind the last object is a new
    // object's place).
    std::vector<CanvasShapeRec> shapes;
    std::uint16_t density = 80;  // dots per 10 mm
    GridSettings grid;
    std::int32_t labelWidthDots = 0, labelHeightDots = 0;
    double zoom = 0.5;
    std::int32_t scrollX = 0, scrollY = 0;
    std::int32_t scrollRangeX = 0, scrollRangeY = 0;
    // The current printer type draws in colour (largest zoom 100 %).
    bool colourOutput = false;
    DrawnShape NewShapeRect;
    // The screens: redraw, object list and the undo ring.
    labelformat::FormatObserver* screens = nullptr;

    // The end of every change: redraw, refresh and one undo step.
    void finishChange();

    bool selected(std::size_t row) const { return row < shapes.size() && (shapes[row].flags & kShapeSelected); }
    void select(std::size_t row, bool on)
    {
        if (row >= shapes.size()) return;
        if (on)
            shapes[row].flags |= kShapeSelected;
        else
            shapes[row].flags &= static_cast<std::uint8_t>(~kShapeSelected);
    }
    // The label size in dots from the sheet size in 0.1 mm.
    void labelSizeFromSheet();
};

}  // namespace designer
