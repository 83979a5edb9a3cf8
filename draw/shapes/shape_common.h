// What the line, circle and polygon drawers share: pens, the fill brush
// from the pattern sets, the repeat loop and the caption's text record.
#pragma once

#include "core/drawing.h"

#include <functional>

namespace yvdrw::shapes {

// A pen of the record's style (0 solid, 1 dash, 2 dot, 3 dash-dot).
gdi::HPEN makePen(int style, std::int32_t width, gdi::COLORREF colour);
// The outline pen: grey when grey is set, the colour when printed, else null.
gdi::HPEN outlinePen(int style, std::int32_t width, gdi::COLORREF colour, bool grey, bool printed);

enum class PatternScale { Quarter, Whole };
// The fill brush of a shape (null when no brush can be made).
gdi::HBRUSH fillBrush(YvHDC dc, const ShapeObjectRec& rec, bool printSet, PatternScale scale);

// Selects objects for one drawing and deletes what it made afterwards.
class Selected {
public:
    Selected(YvHDC dc, gdi::HPEN pen, gdi::HBRUSH brush);
    ~Selected();
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    YvHDC dc_;
    gdi::HPEN pen_, oldPen_;
    gdi::HBRUSH brush_, oldBrush_;
};

// Runs draw once at the object's place when the repeat count is below 2,
// else once per copy 1 .. count - 1 with the copy's offset.
void forEachCopy(const std::function<gdi::Point(int)>& offset, const std::function<void(gdi::Point)>& draw);
void forEachRepeat(double step, const std::function<void(gdi::Point)>& draw);

// The text record that a caption hands to the text drawers.
TextObjectRec captionRecord(const LineCaptionRec& caption);
bool captionShown(const ShapeObjectRec& rec, const LineCaptionRec* caption, bool grey);

void line(YvHDC dc, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// A record's line width (0.1 mm) in dots, held to the 0.1 to 99.9 mm that
// the designer lets a line have: a width from a damaged record would
// otherwise draw tens of thousands of lines.
std::int32_t lineWidthDots(std::uint16_t tenthMm);

}  // namespace yvdrw::shapes
