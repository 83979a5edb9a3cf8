// Which object part lies under a point of the label image: handles of the
// selected objects first, then the drawn body of each shape within half
// its line width (at least the handle tolerance).
#include "designer/arrange.h"
#include "designer/gestures.h"
#include "labelformat/fmt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

namespace designer {

namespace {

using labelformat::kKindBox;
using labelformat::kKindCircle;
using labelformat::kKindLine;
using labelformat::kKindPolygon;

// Where the circle painter leaves the arc's end points (i16 dots from the
// centre), and where the angles and the point list lie.
constexpr std::size_t kArcEnds = 28, kStartAngle = 16, kEndAngle = 18, kPointCount = 16, kPoints = 64;
constexpr std::uint32_t kCircleStyleMask = 0xC, kCircleEllipse = 4, kCirclePie = 8, kCircleOpenArc = 0x20;

struct Handle {
    int part;
    bool right, bottom, middleX, middleY;
};
// The order in which a selected box's handles are tried.
constexpr Handle kHandles[] = {
    {kHitTop, false, false, true, false},        {kHitBottom, false, true, true, false},
    {kHitLeft, false, false, false, true},       {kHitRight, true, false, false, true},
    {kHitTopLeft, false, false, false, false},   {kHitBottomRight, true, true, false, false},
    {kHitBottomLeft, false, true, false, false}, {kHitTopRight, true, false, false, false},
};

struct Probe {
    const Workspace& w;
    CanvasPoint p;
    int t;
};

std::optional<int> handleAt(const Probe& pr, const CanvasShapeRec& s)
{
    const std::int32_t cx = (s.x1 + s.x2) / 2, cy = (s.y1 + s.y2) / 2;
    for (const Handle& h : kHandles) {
        const std::int32_t hx = h.middleX ? cx : (h.right ? s.x2 : s.x1);
        const std::int32_t hy = h.middleY ? cy : (h.bottom ? s.y2 : s.y1);
        if (IsNearPointFnBL(pr.t, pr.p.x, pr.p.y, hx, hy)) return h.part;
    }
    return std::nullopt;
}

struct Box {
    std::int32_t left, top, right, bottom;
};
Box normalised(const CanvasShapeRec& s)
{
    return {std::min(s.x1, s.x2), std::min(s.y1, s.y2), std::max(s.x1, s.x2), std::max(s.y1, s.y2)};
}

bool inRange(std::int32_t v, std::int32_t low, std::int32_t high)
{
    return v >= low && v <= high;
}

bool onFrame(CanvasPoint p, const Box& b, int q)
{
    const bool acrossEdge = inRange(p.x, b.left - q, b.right + q);
    const bool downEdge = inRange(p.y, b.top - q, b.bottom + q);
    return (acrossEdge && (std::abs(p.y - b.top) <= q || std::abs(p.y - b.bottom) <= q)) ||
           (downEdge && (std::abs(p.x - b.left) <= q || std::abs(p.x - b.right) <= q));
}

labelformat::RecordView recordOf(const Workspace& w, std::size_t row)
{
    return w.doc.record(row);
}

// Within q of the ellipse across or down: at the curve's steep ends (left
// and right) the distance down alone would miss points on the drawn line,
// at its flat ends (top and bottom) the distance across would.
bool nearCurve(std::int32_t along, std::int32_t across, std::int32_t low, std::int32_t high, std::int32_t acrossLow,
               std::int32_t acrossHigh, int q)
{
    const std::int32_t extent = high - low;
    if (extent == 0 || !inRange(along, low, high)) return false;
    const double g = 2.0 * along - low - high;
    const double h = std::sqrt(std::fabs(1.0 - g * g / (double(extent) * extent))) * (acrossHigh - acrossLow) / 2;
    const double d = std::fabs(across - (acrossLow + acrossHigh) / 2.0);
    return d >= h - q && d <= h + q;
}

bool onEllipseLine(CanvasPoint p, const Box& b, int q)
{
    return nearCurve(p.x, p.y, b.left, b.right, b.top, b.bottom, q) ||
           nearCurve(p.y, p.x, b.top, b.bottom, b.left, b.right, q);
}

// The circle's drawn curve and, by the form the painter draws, its radii
// or its chord. An open arc draws neither, and a record without a style
// is drawn as a chord, so those are what is hit.
bool onCircle(const Probe& pr, const CanvasShapeRec& s, std::size_t row, int q)
{
    const Box b = normalised(s);
    const labelformat::RecordView r = recordOf(pr.w, row);
    if (r.size() < kArcEnds + 8) return false;
    const std::uint32_t flags = r.u32(0);
    const std::int32_t cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    if (onEllipseLine(pr.p, b, q)) {
        if ((flags & kCircleStyleMask) == kCircleEllipse) return true;
        if (onDrawnArc(pointAngle(pr.p.x, pr.p.y, cx, cy), r.i16(kStartAngle), r.i16(kEndAngle))) return true;
    }
    if ((flags & kCircleStyleMask) == kCircleEllipse || (flags & kCircleOpenArc)) return false;
    const DotPoint a{cx + r.i16(kArcEnds), cy + r.i16(kArcEnds + 2)};
    const DotPoint e{cx + r.i16(kArcEnds + 4), cy + r.i16(kArcEnds + 6)};
    auto near = [&](DotPoint u, DotPoint v) { return IsNearSegmentFnBL(pr.p.x, pr.p.y, u.x, u.y, v.x, v.y, q); };
    if ((flags & kCircleStyleMask) == kCirclePie) return near({cx, cy}, a) || near({cx, cy}, e);
    return near(a, e);
}

}  // namespace

std::vector<DotPoint> polygonVertexDots(const Workspace& w, std::size_t row)
{
    const labelformat::RecordView r = recordOf(w, row);
    std::vector<DotPoint> out;
    if (r.size() < kPoints) return out;
    const int n = std::min<int>(r.u16(kPointCount), (static_cast<int>(r.size()) - static_cast<int>(kPoints)) / 4);
    const auto& h = w.doc.header();
    for (int i = 0; i < n; ++i) {
        const std::size_t at = kPoints + 4u * static_cast<std::size_t>(i);
        out.push_back({MmToDotFnSW(static_cast<std::int16_t>(r.i16(at) + h.leftMargin), w.density),
                       MmToDotFnSW(static_cast<std::int16_t>(r.i16(at + 2) + h.topMargin), w.density)});
    }
    return out;
}

namespace {

std::optional<int> polygonPart(const Probe& pr, std::size_t row, bool selected, int q)
{
    const std::vector<DotPoint> v = polygonVertexDots(pr.w, row);
    if (v.empty()) return std::nullopt;
    if (selected)
        for (std::size_t i = 0; i < v.size(); ++i)
            if (IsNearPointFnBL(pr.t, pr.p.x, pr.p.y, v[i].x, v[i].y)) return kHitVertex + static_cast<int>(i);
    for (std::size_t i = 0; i < v.size(); ++i) {
        const DotPoint a = v[i], b = v[(i + 1) % v.size()];
        if (IsNearSegmentFnBL(pr.p.x, pr.p.y, a.x, a.y, b.x, b.y, q)) return kHitBody;
    }
    return std::nullopt;
}

std::optional<int> partOf(const Probe& pr, std::size_t row)
{
    const CanvasShapeRec& s = pr.w.shapes[row];
    const bool selected = s.flags & kShapeSelected;
    const int q = std::max((s.lineWidth + 1) / 2, pr.t);
    switch (s.shape) {
        case 0:
            return std::nullopt;
        case kKindLine:
            if (selected && IsNearPointFnBL(pr.t, pr.p.x, pr.p.y, s.x1, s.y1)) return kHitLineStart;
            if (selected && IsNearPointFnBL(pr.t, pr.p.x, pr.p.y, s.x2, s.y2)) return kHitLineEnd;
            if (IsNearSegmentFnBL(pr.p.x, pr.p.y, s.x1, s.y1, s.x2, s.y2, q)) return kHitBody;
            return std::nullopt;
        case kKindPolygon:
            return polygonPart(pr, row, selected, q);
        default:
            break;
    }
    if (selected)
        if (const auto h = handleAt(pr, s)) return h;
    const Box b = normalised(s);
    if (s.shape == kKindBox) return onFrame(pr.p, b, q) ? std::optional<int>(kHitBody) : std::nullopt;
    if (s.shape == kKindCircle) return onCircle(pr, s, row, q) ? std::optional<int>(kHitBody) : std::nullopt;
    if (inRange(pr.p.x, b.left, b.right) && inRange(pr.p.y, b.top, b.bottom)) return kHitBody;
    return std::nullopt;
}

}  // namespace

int handleTolerance(double zoom)
{
    return zoom > 0 ? static_cast<int>(3 / zoom + 0.5) : 3;
}

bool IsNearPointFnBL(int tolerance, std::int32_t x, std::int32_t y, std::int32_t px, std::int32_t py)
{
    return std::abs(x - px) <= tolerance && std::abs(y - py) <= tolerance;
}

bool IsNearSegmentFnBL(std::int32_t x, std::int32_t y, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                       std::int32_t y2, int g)
{
    const std::int32_t xa = std::min(x1, x2), xb = std::max(x1, x2), ya = std::min(y1, y2), yb = std::max(y1, y2);
    if (x1 == x2 || y1 == y2) return inRange(x, xa - g, xb + g) && inRange(y, ya - g, yb + g);
    // Whole numbers in 64 bits: the products of two image extents pass 32.
    if (xb - xa < yb - ya) {
        if (!inRange(y, ya - g, yb + g)) return false;
        const auto xs = static_cast<std::int32_t>(x1 + std::int64_t{x2 - x1} * (y - y1) / (y2 - y1));
        return inRange(x, xs - g, xs + g);
    }
    if (!inRange(x, xa - g, xb + g)) return false;
    const auto ys = static_cast<std::int32_t>(y1 + std::int64_t{y2 - y1} * (x - x1) / (x2 - x1));
    return inRange(y, ys - g, ys + g);
}

int pointAngle(std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy)
{
    if (x == cx) return y <= cy ? 900 : 2700;
    int a = static_cast<int>(std::lround(std::atan2(double(cy - y), double(x - cx)) * 1800 / std::numbers::pi));
    if (a < 0) a += 3600;
    return a % 3600;
}

bool onDrawnArc(int angle, std::int16_t startAngle, std::int16_t endAngle)
{
    // The painter turns the stored angles round (1800 minus each) and runs
    // counter-clockwise from the turned larger one to the turned smaller
    // one; equal ends draw the whole curve.
    const int from = (37800 - std::max(startAngle, endAngle)) % 3600;
    const int to = (37800 - std::min(startAngle, endAngle)) % 3600;
    if (from == to) return true;
    const int extent = (to - from + 3600) % 3600;
    const int offset = ((angle - from) % 3600 + 3600) % 3600;
    return offset <= extent;
}

Hit HitTestObjectFnSW(const Workspace& w, CanvasPoint p, bool topFirst)
{
    if (!p.inside) return {};
    const Probe pr{w, p, handleTolerance(w.zoom)};
    const std::size_t first = w.doc.shownFirst(), end = std::min(w.doc.shownEnd(), w.shapes.size());
    for (const bool selectedPass : {true, false}) {
        for (std::size_t i = 0; i < end - std::min(first, end); ++i) {
            const std::size_t row = topFirst ? end - 1 - i : first + i;
            if (w.selected(row) != selectedPass) continue;
            if (const auto part = partOf(pr, row)) return {static_cast<int>(row), *part};
        }
    }
    return {};
}

}  // namespace designer
