// Polygon objects: a closed outline through up to 30 points, optionally
// filled with a colour or a pattern.
#include "shapes/shape_common.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// The drawer holds at most 30 points; a count beyond that draws the first 30.
constexpr int kMaxPoints = 30;
}  // namespace

using namespace yvdrw;
using namespace yvdrw::shapes;

extern "C" std::int16_t DrawPolygonFnSW(YvHDC dc, ShapeObjectRec* rec, const YvPoint16* points, int patternSet,
                                        int grey, int printed)
{
    if (!dc || !rec) return 0;
    // Polygon copies move by whole dots; the line and box drawer keeps the fraction of the step.
    const auto step = std::int32_t(std::trunc(repeatStep()));
    // The grey goes into the record because fillBrush reads its colour there, so both exits below
    // must put the stored colour back.
    const std::uint32_t ownColour = rec->color;
    if (settings().rep.grey) rec->color = kRepeatGrey;
    if (rec->lineWidth == 0) {
        rec->color = ownColour;
        return 0;
    }
    // For polygons the radius field holds the number of points. Without points nothing is drawn,
    // but the line width is still written back in dots.
    const int count = points ? std::min<int>(rec->radius, kMaxPoints) : 0;
    std::vector<gdi::Point> pts;
    for (int i = 0; i < count; ++i) pts.push_back({tenthMmToDot(points[i].x), tenthMmToDot(points[i].y)});
    std::int32_t w = lineWidthDots(rec->lineWidth);
    // A zoom within a narrow band around one counts as one: at 1.000005 the points stay unscaled.
    if (!zoomInOneBand()) {
        for (gdi::Point& p : pts) p = {zoomed(p.x), zoomed(p.y)};
        w = std::int32_t(std::trunc(w * settings().zoom + 0.5));
    }
    if (w <= 0) w = 1;
    rec->lineWidth = std::uint16_t(w);
    const int oldRop = gdi::setROP2(dc, gdi::R2_COPYPEN);
    const gdi::COLORREF colour = rec->color & 0xFFFFFF;
    const bool filled = (rec->flags & 2) && !grey;
    {
        Selected s(dc, outlinePen(rec->penStyle, w, colour, grey, printed),
                   filled ? fillBrush(dc, *rec, patternSet != 0, PatternScale::Whole) : nullptr);
        // Selected leaves the brush alone when given null, so an unfilled polygon needs the null
        // brush selected here, or the DC's current brush would fill it. It stays selected
        // afterwards.
        if (!filled) gdi::selectObject(dc, gdi::stockBrush(gdi::NULL_BRUSH));
        const std::uint16_t direction = settings().rep.direction;
        forEachCopy([&](int i) { return wholeStepOffset(i, step, direction); },
                    [&](gdi::Point d) {
                        std::vector<gdi::Point> moved = pts;
                        for (gdi::Point& p : moved) p = {p.x + d.x, p.y + d.y};
                        if (!moved.empty()) gdi::polygon(dc, moved.data(), int(moved.size()));
                    });
    }
    gdi::setROP2(dc, oldRop);
    rec->color = ownColour;
    return 0;
}
