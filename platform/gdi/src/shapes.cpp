// Lines, rectangles, ellipses, arcs, chords, pies and polygons with GDI's
// pixel rules.
//
// Figures are computed as sets of pixels first and painted once, so that an
// XOR pen or brush never hits a pixel twice. A one-dot ("cosmetic") pen
// paints the figure's boundary pixels; a wider pen paints every pixel whose
// centre lies within half its width of the outline, with round ends and
// joins; dash styles exist only for one-dot pens. Without a pen a filled
// figure is one dot narrower and lower, as in GDI.
#include "internal.h"
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace platform::gdi {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct FPoint {
    double x;
    double y;
};

// ---- pens ----

struct PenUse {
    enum class Kind { None, Cosmetic, Wide } kind = Kind::None;
    int style = PS_SOLID;
    std::int32_t width = 1;
    COLORREF color = 0;
};

PenUse penOf(const DeviceContext& dc)
{
    PenUse use;
    const Pen* pen = dc.state.pen;
    if (!pen || pen->style == PS_NULL) return use;
    use.color = pen->color;
    const auto w = std::int32_t(std::lround(mappingOf(dc).lengthX(pen->width)));
    if (w <= 1) {
        use.kind = PenUse::Kind::Cosmetic;
        use.style = pen->style;
    } else {
        use.kind = PenUse::Kind::Wide;
        use.width = w;
    }
    return use;
}

// On and off runs of the dash styles, in dots along the line.
struct DashPattern {
    int count;
    int runs[6];
};
const DashPattern kDashes[] = {
    {0, {}},                  // solid
    {2, {18, 6}},             // dash
    {2, {3, 3}},              // dot
    {4, {9, 6, 3, 6}},        // dash-dot
    {6, {9, 3, 3, 3, 3, 3}},  // dash-dot-dot
};

bool dashOn(int style, unsigned phase)
{
    if (style <= PS_SOLID || style > PS_DASHDOTDOT) return true;
    const DashPattern& p = kDashes[style];
    int period = 0;
    for (int i = 0; i < p.count; ++i) period += p.runs[i];
    int at = int(phase % unsigned(period));
    for (int i = 0; i < p.count; ++i) {
        if (at < p.runs[i]) return i % 2 == 0;
        at -= p.runs[i];
    }
    return true;
}

// ---- one-dot lines ----

// Lines are walked dot by dot; one that reaches further than this beyond
// the drawable area is first cut back to that reach, so that a wild
// coordinate costs nothing. Within the reach the dots and the dash phase
// are exactly those of the whole line.
constexpr std::int64_t kLineReach = 1 << 16;

bool clipToReach(Point& a, Point& b, const Rect& area)
{
    const double l = double(area.left) - kLineReach, r = double(area.right) + kLineReach;
    const double t = double(area.top) - kLineReach, bo = double(area.bottom) + kLineReach;
    auto inside = [&](Point p) { return p.x >= l && p.x <= r && p.y >= t && p.y <= bo; };
    if (inside(a) && inside(b)) return true;
    // Liang-Barsky.
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - l, r - a.x, a.y - t, bo - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double u = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, u);
        else
            t1 = std::min(t1, u);
    }
    if (t0 > t1) return false;
    const Point na{std::int32_t(std::lround(a.x + t0 * dx)), std::int32_t(std::lround(a.y + t0 * dy))};
    const Point nb{std::int32_t(std::lround(a.x + t1 * dx)), std::int32_t(std::lround(a.y + t1 * dy))};
    a = na;
    b = nb;
    return true;
}

// The pixels of a line from a to b without b, in drawing order.
void linePixels(Point a, Point b, const Rect& area, std::vector<Point>& out)
{
    if (!clipToReach(a, b, area)) return;
    const std::int64_t dx = std::abs(std::int64_t(b.x) - a.x), dy = std::abs(std::int64_t(b.y) - a.y);
    const std::int32_t sx = b.x >= a.x ? 1 : -1, sy = b.y >= a.y ? 1 : -1;
    std::int32_t x = a.x, y = a.y;
    if (dx >= dy) {
        std::int64_t err = dx / 2;
        for (std::int64_t i = 0; i < dx; ++i) {
            out.push_back({x, y});
            x += sx;
            err -= dy;
            if (err < 0) {
                y += sy;
                err += dx;
            }
        }
    } else {
        std::int64_t err = dy / 2;
        for (std::int64_t i = 0; i < dy; ++i) {
            out.push_back({x, y});
            y += sy;
            err -= dx;
            if (err < 0) {
                x += sx;
                err += dy;
            }
        }
    }
}

// Paints pixels in order with the pen's dash pattern; gaps take the
// background colour when the background mode is opaque.
void paintPenPixels(DeviceContext& dc, const std::vector<Point>& pixels, const PenUse& pen)
{
    Bitmap* s = dc.surface();
    if (!s || pixels.empty()) return;
    const Rect clip = drawableRect(dc);
    const Paint on = colorPaint(*s, pen.color);
    const Paint off = colorPaint(*s, dc.state.bkColor);
    const bool solid = pen.style == PS_SOLID;
    for (std::size_t i = 0; i < pixels.size();) {
        const bool isOn = solid || dashOn(pen.style, dc.dashPhase);
        // Runs of neighbouring pixels on one row with the same dash state.
        std::size_t j = i + 1;
        while (j < pixels.size() && pixels[j].y == pixels[i].y && pixels[j].x == pixels[j - 1].x + 1 &&
               (solid || dashOn(pen.style, dc.dashPhase + unsigned(j - i)) == isOn))
            ++j;
        if (isOn || dc.state.bkMode == OPAQUE)
            paintSpan(*s, clip, pixels[i].y, pixels[i].x, pixels[j - 1].x, isOn ? on : off, dc.state.rop2);
        dc.dashPhase += unsigned(j - i);
        i = j;
    }
}

// ---- wide strokes ----

struct Interval {
    double lo = 1.0;
    double hi = 0.0;
    bool empty() const { return lo > hi; }
};

Interval intersect(Interval a, Interval b)
{
    return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
}

// {x : lo <= k x <= hi}
Interval solveLinear(double k, double lo, double hi)
{
    if (std::fabs(k) < 1e-12) return (lo <= 1e-9 && hi >= -1e-9) ? Interval{-1e300, 1e300} : Interval{};
    return k > 0 ? Interval{lo / k, hi / k} : Interval{hi / k, lo / k};
}

// A span's end in dots. An end without bound (a stroke that runs nearly
// along a row) is the lowest dot, as the processor's own conversion gives
// it: an end on the left reaches past the surface, one on the right leaves
// the span empty.
std::int32_t spanEnd(double x)
{
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    return x >= kLowest && x < -kLowest ? std::int32_t(x) : std::numeric_limits<std::int32_t>::min();
}

// The pixels within r of the segment a-b (round ends), on the rows from
// top to bottom - 1.
void addCapsule(SpanSet& set, FPoint a, FPoint b, double r, std::int32_t top, std::int32_t bottom)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy, len = std::sqrt(len2);
    const auto y0 = std::int32_t(std::max<double>(std::floor(std::min(a.y, b.y) - r), top));
    const auto y1 = std::int32_t(std::min<double>(std::ceil(std::max(a.y, b.y) + r), bottom - 1));
    for (std::int32_t y = y0; y <= y1; ++y) {
        Interval all;
        auto take = [&](Interval i) {
            if (i.empty()) return;
            if (all.empty())
                all = i;
            else
                all = {std::min(all.lo, i.lo), std::max(all.hi, i.hi)};
        };
        for (const FPoint& c : {a, b}) {
            const double q = r * r - (y - c.y) * (y - c.y);
            if (q >= 0) take({c.x - std::sqrt(q), c.x + std::sqrt(q)});
        }
        if (len > 0) {
            const double ry = y - a.y;
            Interval along = solveLinear(dx, -ry * dy, len2 - ry * dy);
            Interval across = solveLinear(dy, ry * dx - r * len, ry * dx + r * len);
            Interval strip = intersect(along, across);
            if (!strip.empty()) take({strip.lo + a.x, strip.hi + a.x});
        }
        if (!all.empty()) set.add(y, spanEnd(std::ceil(all.lo - 1e-9)), spanEnd(std::floor(all.hi + 1e-9)));
    }
}

// Pixels of a wide stroke along a path. Even widths sit half a dot up and
// left, so that a width of w covers exactly w rows of a horizontal line.
SpanSet strokePath(const DeviceContext& dc, const std::vector<FPoint>& path, bool closed, std::int32_t width)
{
    SpanSet set;
    const Rect clip = drawableRect(dc);
    const double shift = width % 2 == 0 ? -0.5 : 0.0;
    const double r = width / 2.0;
    auto at = [&](std::size_t i) { return FPoint{path[i].x + shift, path[i].y + shift}; };
    auto add = [&](FPoint a, FPoint b) { addCapsule(set, a, b, r, clip.top, clip.bottom); };
    if (path.size() == 1) add(at(0), at(0));
    for (std::size_t i = 0; i + 1 < path.size(); ++i) add(at(i), at(i + 1));
    if (closed && path.size() > 2) add(at(path.size() - 1), at(0));
    return set;
}

// ---- span arithmetic ----

SpanSet subtract(const SpanSet& from, const SpanSet& cut)
{
    SpanSet out;
    for (std::int32_t i = 0; i < from.rowCount(); ++i) {
        const std::int32_t y = from.top() + i;
        const std::int32_t ci = y - cut.top();
        const std::span<const Run> holes = ci >= 0 && ci < cut.rowCount() ? cut.row(ci) : std::span<const Run>{};
        for (const Run& r : from.row(i)) {
            std::int32_t start = r.x0;
            for (const Run& h : holes) {
                if (h.x1 < start || h.x0 > r.x1) continue;
                if (h.x0 > start) out.add(y, start, h.x0 - 1);
                start = std::max(start, h.x1 + 1);
            }
            if (start <= r.x1) out.add(y, start, r.x1);
        }
    }
    return out;
}

// ---- figures ----

struct Box {
    std::int32_t l, t, r, b;  // r and b outside
    // A box may span the whole coordinate range (a figure from -2e9 to 2e9
    // whose visible part is drawn), so its sides are measured in 64 bits.
    std::int64_t w() const { return std::int64_t(r) - l; }
    std::int64_t h() const { return std::int64_t(b) - t; }
    bool empty() const { return w() <= 0 || h() <= 0; }
    // One dot narrower and lower, as figures are drawn without a pen; an
    // empty box stays empty.
    Box withoutPen() const { return empty() ? *this : Box{l, t, r - 1, b - 1}; }
};

Box deviceBox(const DeviceContext& dc, std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
{
    const Mapping m = mappingOf(dc);
    const Point p = m.toDevice({l, t}), q = m.toDevice({r, b});
    return {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
}

FPoint centreOf(const Box& box)
{
    return {box.l + (box.w() - 1) / 2.0, box.t + (box.h() - 1) / 2.0};
}

// The dots a figure may reach: the drawable rectangle and one more dot on
// each side, so that boundaries come out right at the edge. Nothing is
// computed beyond, however large a figure is asked for: a run is cut to
// the window when it is added, so that later passes that walk a figure
// dot by dot (dashed outlines, pie sweeps) stay within the drawable size.
struct Window {
    std::int32_t left = 0, top = 0;
    std::int32_t right = 0, bottom = 0;  // outside

    void add(SpanSet& set, std::int32_t y, std::int32_t x0, std::int32_t x1) const
    {
        x0 = std::max(x0, left);
        x1 = std::min(x1, right - 1);
        if (x0 <= x1) set.add(y, x0, x1);
    }
};

Window windowOf(const DeviceContext& dc)
{
    const Rect r = drawableRect(dc);
    return {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
}

// Span of row y of the ellipse inscribed in the box: pixels whose centres
// lie inside it, the top and bottom rows at least their middle pixel and
// the middle rows the full width, so that the figure touches every side of
// its box.
Run ellipseRow(const Box& box, std::int32_t y)
{
    const FPoint c = centreOf(box);
    const double dy = y - c.y;
    if (std::fabs(dy) < 1.0) return {box.l, box.r - 1};
    const double bb = box.h() / 2.0;
    const double q = std::max(0.0, 1.0 - (dy / bb) * (dy / bb));
    const double hw = box.w() / 2.0 * std::sqrt(q);
    auto x0 = std::int32_t(std::max<double>(std::ceil(c.x - hw - 1e-9), box.l));
    auto x1 = std::int32_t(std::min<double>(std::floor(c.x + hw + 1e-9), box.r - 1));
    if (x0 > x1) {
        x0 = std::int32_t(std::floor(c.x));
        x1 = std::int32_t(std::ceil(c.x));
    }
    return {x0, x1};
}

Run rectRow(const Box& box, std::int32_t)
{
    return {box.l, box.r - 1};
}

// A round rectangle's corner ellipse along one side: at most the side, and
// within 32 bits whatever the caller asked.
std::int32_t cornerExtent(std::int32_t e, std::int64_t side)
{
    return std::int32_t(std::min({std::abs(std::int64_t(e)), side, std::int64_t(INT32_MAX)}));
}

Run roundRectRow(const Box& box, std::int32_t ew, std::int32_t eh, std::int32_t y)
{
    ew = cornerExtent(ew, box.w());
    eh = cornerExtent(eh, box.h());
    if (ew < 2 || eh < 2) return rectRow(box, y);
    const std::int64_t fromTop = std::int64_t(y) - box.t, fromBottom = std::int64_t(box.b) - 1 - y;
    std::int32_t k = -1;  // the row of the corner ellipse, which is within 32 bits
    if (fromTop < eh / 2)
        k = std::int32_t(fromTop);
    else if (fromBottom < eh / 2)
        k = std::int32_t(eh - 1 - fromBottom);
    if (k < 0) return {box.l, box.r - 1};
    const Run c = ellipseRow({0, 0, ew, eh}, k);
    return {box.l + c.x0, box.r - 1 - (ew - 1 - c.x1)};
}

template <class RowOf>
SpanSet rowsToSet(const Box& box, Window window, RowOf rowOf)
{
    SpanSet s;
    if (box.empty()) return s;
    for (std::int32_t y = std::max(box.t, window.top); y < std::min(box.b, window.bottom); ++y) {
        const Run r = rowOf(box, y);
        window.add(s, y, r.x0, r.x1);
    }
    return s;
}

double angleOf(FPoint c, double x, double y)
{
    double a = std::atan2(-(y - c.y), x - c.x);
    if (a < 0) a += kTwoPi;
    return a;
}

// Counter-clockwise sweep from the start ray to the end ray, tested by
// cross products with the rays' directions (y up).
struct Sweep {
    double start = 0;
    double extent = kTwoPi;
    double sx = 1, sy = 0, ex = 1, ey = 0;

    // Whether the direction (dx, dy), y down, lies in the sweep (its edges
    // included).
    bool contains(double dx, double dy) const
    {
        if (extent >= kTwoPi) return true;
        const double vx = dx, vy = -dy;
        const double eps = 1e-9 * (std::fabs(vx) + std::fabs(vy));
        if (extent <= std::numbers::pi) return sx * vy - sy * vx >= -eps && vx * ey - vy * ex >= -eps;
        return !(ex * vy - ey * vx > eps && vx * sy - vy * sx > eps);
    }
};

Sweep sweepOf(FPoint c, Point s, Point e)
{
    Sweep sw;
    sw.start = angleOf(c, s.x, s.y);
    double d = angleOf(c, e.x, e.y) - sw.start;
    while (d <= 0) d += kTwoPi;
    sw.extent = d >= kTwoPi - 1e-12 ? kTwoPi : d;
    sw.sx = std::cos(sw.start);
    sw.sy = std::sin(sw.start);
    sw.ex = std::cos(sw.start + sw.extent);
    sw.ey = std::sin(sw.start + sw.extent);
    return sw;
}

FPoint ellipsePoint(FPoint c, double a, double b, double angle)
{
    const double ca = std::cos(angle), sa = std::sin(angle);
    const double den = std::sqrt(b * ca * b * ca + a * sa * a * sa);
    const double r = den > 0 ? a * b / den : 0;
    return {c.x + r * ca, c.y - r * sa};
}

std::vector<FPoint> ellipsePath(FPoint c, double a, double b, double from, double extent)
{
    // About one segment per 4 dots of curve, at most 4096 for any size.
    const int n = int(std::clamp(std::ceil((a + b) * extent / 4.0), 8.0, 4096.0));
    std::vector<FPoint> path;
    for (int i = 0; i <= n; ++i) path.push_back(ellipsePoint(c, a, b, from + extent * i / n));
    return path;
}

// Keeps the pixels of a set that pass a test.
template <class Test>
SpanSet filter(const SpanSet& set, Test keep)
{
    SpanSet out;
    for (std::int32_t i = 0; i < set.rowCount(); ++i) {
        const std::int32_t y = set.top() + i;
        for (const Run& r : set.row(i)) {
            std::int32_t start = r.x0;
            bool in = false;
            for (std::int32_t x = r.x0; x <= r.x1 + 1; ++x) {
                const bool k = x <= r.x1 && keep(x, y);
                if (k && !in) start = x;
                if (!k && in) out.add(y, start, x - 1);
                in = k;
            }
        }
    }
    return out;
}

// Pixels of a figure's boundary in the order a dashed pen walks them.
std::vector<Point> boundaryInAngleOrder(const SpanSet& boundary, FPoint c, double from)
{
    std::vector<std::pair<double, Point>> keyed;
    for (std::int32_t i = 0; i < boundary.rowCount(); ++i)
        for (const Run& r : boundary.row(i))
            for (std::int32_t x = r.x0; x <= r.x1; ++x) {
                double d = angleOf(c, x, boundary.top() + i) - from;
                while (d < 0) d += kTwoPi;
                keyed.push_back({d, {x, boundary.top() + i}});
            }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Point> out;
    for (const auto& k : keyed) out.push_back(k.second);
    return out;
}

struct Figure {
    SpanSet withPen;           // the figure's pixels when a pen outlines it
    SpanSet withoutPen;        // one dot narrower and lower
    std::vector<FPoint> path;  // the outline for wide pens
    bool closedPath = true;
    bool fill = true;
    FPoint centre{0, 0};
    double dashFrom = 0;                 // where a dashed pen starts, by angle
    std::vector<Point> orderedBoundary;  // for dashed pens, when known
};

void paintFigure(DeviceContext& dc, Figure& fig)
{
    Bitmap* s = dc.surface();
    if (!s) return;
    const Rect clip = drawableRect(dc);
    const PenUse pen = penOf(dc);
    dc.dashPhase = 0;
    std::optional<Paint> brush;
    if (fig.fill) brush = brushPaint(dc, *s, dc.state.brush);
    const int rop2 = dc.state.rop2;

    if (pen.kind == PenUse::Kind::None) {
        if (brush) paintSpans(*s, clip, fig.withoutPen, *brush, rop2);
        return;
    }
    if (pen.kind == PenUse::Kind::Wide) {
        const SpanSet stroke = strokePath(dc, fig.path, fig.closedPath, pen.width);
        if (brush) paintSpans(*s, clip, subtract(fig.withPen, stroke), *brush, rop2);
        paintSpans(*s, clip, stroke, colorPaint(*s, pen.color), rop2);
        return;
    }
    SpanSet boundary, interior;
    if (fig.fill)
        fig.withPen.splitBoundary(boundary, interior);
    else
        boundary = fig.withPen;  // an open curve is all outline
    if (brush) paintSpans(*s, clip, interior, *brush, rop2);
    if (pen.style == PS_SOLID) {
        paintSpans(*s, clip, boundary, colorPaint(*s, pen.color), rop2);
        return;
    }
    paintPenPixels(
        dc,
        fig.orderedBoundary.empty() ? boundaryInAngleOrder(boundary, fig.centre, fig.dashFrom) : fig.orderedBoundary,
        pen);
}

// A figure that fills its box row by row: with a pen in the box, without
// one in the box one dot narrower and lower.
template <class RowOf>
Figure boxFigure(const Box& box, Window window, RowOf rowOf)
{
    Figure fig;
    fig.withPen = rowsToSet(box, window, rowOf);
    fig.withoutPen = rowsToSet(box.withoutPen(), window, rowOf);
    fig.centre = centreOf(box);
    return fig;
}

std::vector<FPoint> boxPath(const Box& b)
{
    const double l = b.l, t = b.t, r = b.r - 1.0, bottom = b.b - 1.0;
    return {{l, t}, {r, t}, {r, bottom}, {l, bottom}};
}

std::vector<Point> closedOutline(const std::vector<Point>& corners, const Rect& area)
{
    std::vector<Point> pixels;
    for (std::size_t i = 0; i < corners.size(); ++i)
        linePixels(corners[i], corners[(i + 1) % corners.size()], area, pixels);
    return pixels;
}

enum class ArcKind { Arc, Chord, Pie };

bool drawArcFigure(HDC dc, ArcKind kind, std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b,
                   std::int32_t xs, std::int32_t ys, std::int32_t xe, std::int32_t ye)
{
    if (!dc) return false;
    const Box box = deviceBox(*dc, l, t, r, b);
    if (box.empty()) return true;
    const Mapping m = mappingOf(*dc);
    const FPoint c = centreOf(box);
    const Sweep sweep = sweepOf(c, m.toDevice({xs, ys}), m.toDevice({xe, ye}));
    const double a = (box.w() - 1) / 2.0, bb = (box.h() - 1) / 2.0;
    const FPoint p0 = ellipsePoint(c, a, bb, sweep.start);
    const FPoint p1 = ellipsePoint(c, a, bb, sweep.start + sweep.extent);
    const FPoint mid = ellipsePoint(c, a, bb, sweep.start + sweep.extent / 2);
    const bool full = sweep.extent >= kTwoPi;
    const Window window = windowOf(*dc);

    auto region = [&](const Box& bx) {
        const FPoint cc = centreOf(bx);
        SpanSet whole = rowsToSet(bx, window, ellipseRow);
        if (full) return whole;
        if (kind == ArcKind::Chord) {
            // The side of the chord that holds the arc, the chord included.
            const double side = (p1.x - p0.x) * (mid.y - p0.y) - (p1.y - p0.y) * (mid.x - p0.x);
            return filter(whole, [&](std::int32_t x, std::int32_t y) {
                const double s = (p1.x - p0.x) * (y - p0.y) - (p1.y - p0.y) * (x - p0.x);
                return s * side >= -1e-9 * std::fabs(side) || std::fabs(s) < 0.5 * std::hypot(p1.x - p0.x, p1.y - p0.y);
            });
        }
        return filter(whole, [&](std::int32_t x, std::int32_t y) {
            return (std::fabs(x - cc.x) < 1 && std::fabs(y - cc.y) < 1) || sweep.contains(x - cc.x, y - cc.y);
        });
    };

    Figure fig;
    fig.centre = c;
    fig.dashFrom = sweep.start;
    fig.path = ellipsePath(c, a, bb, sweep.start, sweep.extent);
    if (kind == ArcKind::Arc) {
        fig.fill = false;
        fig.closedPath = full;
        SpanSet boundary, interior;
        rowsToSet(box, window, ellipseRow).splitBoundary(boundary, interior);
        fig.withPen =
            full ? boundary
                 : filter(boundary, [&](std::int32_t x, std::int32_t y) { return sweep.contains(x - c.x, y - c.y); });
    } else {
        if (kind == ArcKind::Pie && !full) fig.path.insert(fig.path.begin(), c);
        fig.withPen = region(box);
        fig.withoutPen = region(box.withoutPen());
    }
    paintFigure(*dc, fig);
    return true;
}

// Scan conversion of a polygon: pixel (x, y) is inside when the point
// (x, y) is, with left and top edges in and right and bottom edges out.
SpanSet polygonSpans(const std::vector<Point>& pts, int fillMode, Window window)
{
    SpanSet set;
    if (pts.size() < 3) return set;
    std::int32_t y0 = pts[0].y, y1 = pts[0].y;
    for (const Point& p : pts) {
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    y0 = std::max(y0, window.top);
    y1 = std::min(y1, window.bottom);
    struct Crossing {
        double x;
        int dir;
    };
    std::vector<Crossing> xs;
    for (std::int32_t y = y0; y < y1; ++y) {
        xs.clear();
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Point a = pts[i], b = pts[(i + 1) % pts.size()];
            if (a.y == b.y) continue;
            const std::int32_t lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
            if (y < lo || y >= hi) continue;
            // In doubles: the corners may lie 4e9 dots apart.
            const double x = a.x + (double(y) - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
            xs.push_back({x, b.y > a.y ? 1 : -1});
        }
        std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        int winding = 0;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            winding += fillMode == WINDING ? xs[i].dir : 1;
            const bool inside = fillMode == WINDING ? winding != 0 : (winding % 2) == 1;
            if (!inside) continue;
            const auto from = std::int32_t(std::ceil(xs[i].x - 1e-9));
            const auto to = std::int32_t(std::ceil(xs[i + 1].x - 1e-9)) - 1;
            window.add(set, y, from, to);
        }
    }
    return set;
}

std::vector<Point> devicePoints(const DeviceContext& dc, const Point* points, int count)
{
    const Mapping m = mappingOf(dc);
    std::vector<Point> out;
    out.reserve(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) out.push_back(m.toDevice(points[i]));
    return out;
}

std::vector<FPoint> toPath(const std::vector<Point>& pts)
{
    std::vector<FPoint> path;
    for (const Point& p : pts) path.push_back({double(p.x), double(p.y)});
    return path;
}

// An open or closed run of lines with the current pen.
void strokeLines(DeviceContext& dc, const std::vector<Point>& pts, bool closed)
{
    Bitmap* s = dc.surface();
    const PenUse pen = penOf(dc);
    if (!s || pen.kind == PenUse::Kind::None || pts.empty()) return;
    if (pen.kind == PenUse::Kind::Wide) {
        paintSpans(*s, drawableRect(dc), strokePath(dc, toPath(pts), closed, pen.width), colorPaint(*s, pen.color),
                   dc.state.rop2);
        return;
    }
    std::vector<Point> pixels;
    const Rect area = drawableRect(dc);
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) linePixels(pts[i], pts[i + 1], area, pixels);
    if (closed && pts.size() > 1) linePixels(pts.back(), pts.front(), area, pixels);
    paintPenPixels(dc, pixels, pen);
}

}  // namespace

bool moveToEx(HDC dc, std::int32_t x, std::int32_t y, Point* old)
{
    if (!dc) return false;
    if (old) *old = dc->state.position;
    dc->state.position = {x, y};
    dc->dashPhase = 0;
    return true;
}

Point currentPosition(HDC dc)
{
    return dc ? dc->state.position : Point{};
}

// A level or upright line from a to b (without b) cut to the area: its
// pixels there are those of the whole line, and the count of the pixels
// cut off its start moves a dashed pen's phase on as drawing them would.
// False when the line was neither level nor upright.
bool cutAxisLine(Point& a, Point& b, const Rect& area, std::int64_t& skipped)
{
    skipped = 0;
    if (a.x != b.x && a.y != b.y) return false;
    const bool level = a.y == b.y;
    std::int32_t& from = level ? a.x : a.y;
    std::int32_t& to = level ? b.x : b.y;
    const std::int32_t across = level ? a.y : a.x;
    const std::int32_t lo = level ? area.left : area.top, hi = level ? area.right : area.bottom;
    const std::int32_t acrossLo = level ? area.top : area.left, acrossHi = level ? area.bottom : area.right;
    const std::int64_t length = std::abs(std::int64_t(to) - from);
    if (across < acrossLo || across >= acrossHi) {
        skipped = length;
        to = from;
        return true;
    }
    if (from <= to) {
        const std::int32_t start = std::max(from, lo), end = std::min(to, hi);
        skipped = start >= end ? length : std::int64_t(start) - from;
        from = start >= end ? to : start;
        if (start < end) to = end;
    } else {
        const std::int32_t start = std::min(from, hi - 1), end = std::max(to, lo - 1);
        skipped = start <= end ? length : std::int64_t(from) - start;
        from = start <= end ? to : start;
        if (start > end) to = end;
    }
    return true;
}

bool lineTo(HDC dc, std::int32_t x, std::int32_t y)
{
    if (!dc) return false;
    const Mapping m = mappingOf(*dc);
    Point a = m.toDevice(dc->state.position), b = m.toDevice({x, y});
    const PenUse pen = penOf(*dc);
    if (pen.kind == PenUse::Kind::Cosmetic && dc->surface()) {
        std::vector<Point> pixels;
        const Rect area = drawableRect(*dc);
        // The thick outlines are many level and upright lines: only what
        // falls on the surface is walked.
        std::int64_t skipped = 0;
        if (cutAxisLine(a, b, area, skipped)) dc->dashPhase += unsigned(skipped);
        linePixels(a, b, area, pixels);
        paintPenPixels(*dc, pixels, pen);  // keeps the dash phase running
    } else {
        strokeLines(*dc, {a, b}, false);
    }
    dc->state.position = {x, y};
    return true;
}

bool polyline(HDC dc, const Point* points, int count)
{
    if (!dc || !points || count < 2) return false;
    dc->dashPhase = 0;
    strokeLines(*dc, devicePoints(*dc, points, count), false);
    return true;
}

bool polygon(HDC dc, const Point* points, int count)
{
    if (!dc || !points || count < 2) return false;
    Bitmap* s = dc->surface();
    if (!s) return true;
    const std::vector<Point> pts = devicePoints(*dc, points, count);
    const PenUse pen = penOf(*dc);
    SpanSet fill = polygonSpans(pts, dc->state.polyFillMode, windowOf(*dc));
    if (auto brush = brushPaint(*dc, *s, dc->state.brush)) {
        SpanSet outline;
        if (pen.kind == PenUse::Kind::Wide) {
            outline = strokePath(*dc, toPath(pts), true, pen.width);
        } else if (pen.kind == PenUse::Kind::Cosmetic) {
            for (const Point& p : closedOutline(pts, drawableRect(*dc))) outline.add(p.y, p.x, p.x);
        }
        paintSpans(*s, drawableRect(*dc), subtract(fill, outline), *brush, dc->state.rop2);
    }
    dc->dashPhase = 0;
    strokeLines(*dc, pts, true);
    return true;
}

bool rectangle(HDC dc, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    if (!dc) return false;
    const Box box = deviceBox(*dc, left, top, right, bottom);
    Figure fig = boxFigure(box, windowOf(*dc), rectRow);
    fig.path = boxPath(box);
    // A dashed pen walks the box's edges from its top-left corner.
    const PenUse pen = penOf(*dc);
    if (pen.kind == PenUse::Kind::Cosmetic && pen.style != PS_SOLID && !box.empty()) {
        if (box.w() == 1 || box.h() == 1)
            linePixels({box.l, box.t}, box.w() == 1 ? Point{box.l, box.b} : Point{box.r, box.t}, drawableRect(*dc),
                       fig.orderedBoundary);
        else
            fig.orderedBoundary = closedOutline(
                {{box.l, box.t}, {box.r - 1, box.t}, {box.r - 1, box.b - 1}, {box.l, box.b - 1}}, drawableRect(*dc));
    }
    paintFigure(*dc, fig);
    return true;
}

bool roundRect(HDC dc, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
               std::int32_t ellipseWidth, std::int32_t ellipseHeight)
{
    if (!dc) return false;
    const Box box = deviceBox(*dc, left, top, right, bottom);
    const Mapping m = mappingOf(*dc);
    const auto ew = std::int32_t(std::lround(m.lengthX(ellipseWidth)));
    const auto eh = std::int32_t(std::lround(m.lengthY(ellipseHeight)));
    Figure fig =
        boxFigure(box, windowOf(*dc), [&](const Box& b, std::int32_t y) { return roundRectRow(b, ew, eh, y); });
    // Wide pens follow the corners' quarter ellipses.
    const double rx = cornerExtent(ew, box.w()) / 2.0, ry = cornerExtent(eh, box.h()) / 2.0;
    const double l = box.l + rx, r = box.r - 1.0 - rx, t = box.t + ry, b = box.b - 1.0 - ry;
    const double hp = std::numbers::pi / 2;
    for (const auto& [cx, cy, from] : {std::tuple{r, t, 0.0}, {l, t, hp}, {l, b, 2 * hp}, {r, b, 3 * hp}}) {
        auto quarter = ellipsePath({cx, cy}, rx, ry, from, hp);
        fig.path.insert(fig.path.end(), quarter.begin(), quarter.end());
    }
    paintFigure(*dc, fig);
    return true;
}

bool ellipse(HDC dc, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    if (!dc) return false;
    const Box box = deviceBox(*dc, left, top, right, bottom);
    Figure fig = boxFigure(box, windowOf(*dc), ellipseRow);
    fig.path = ellipsePath(fig.centre, (box.w() - 1) / 2.0, (box.h() - 1) / 2.0, 0, kTwoPi);
    paintFigure(*dc, fig);
    return true;
}

bool arc(HDC dc, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, std::int32_t xStart,
         std::int32_t yStart, std::int32_t xEnd, std::int32_t yEnd)
{
    return drawArcFigure(dc, ArcKind::Arc, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

bool chord(HDC dc, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, std::int32_t xStart,
           std::int32_t yStart, std::int32_t xEnd, std::int32_t yEnd)
{
    return drawArcFigure(dc, ArcKind::Chord, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

bool pie(HDC dc, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, std::int32_t xStart,
         std::int32_t yStart, std::int32_t xEnd, std::int32_t yEnd)
{
    return drawArcFigure(dc, ArcKind::Pie, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

}  // namespace platform::gdi
