// Line and box objects: straight, slanted and thick lines, box outlines with
// square or rounded corners, filled boxes, and the caption along the line.
#include "shapes/shape_common.h"
#include "text/text_state.h"

#include "common/yvlib.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace yvdrw::shapes {
namespace {

// Position, signed extents, line width and corner radius of one shape in device dots. dx and dy
// may be negative, so code that needs ordered edges calls normalised first.
struct Geometry {
    std::int32_t x, y, dx, dy, w, r;
};

struct Box {
    std::int32_t left, top, right, bottom;
};
Box normalised(const Geometry& g)
{
    return {std::min(g.x, g.x + g.dx), std::min(g.y, g.y + g.dy), std::max(g.x, g.x + g.dx), std::max(g.y, g.y + g.dy)};
}

void straightLine(YvHDC dc, const Geometry& g)
{
    if (g.w == 1) {
        line(dc, g.x, g.y, g.x + g.dx, g.y + g.dy);
        return;
    }
    if (g.dx != 0 && g.dy != 0) return;  // thick slanted lines are shape 2
    // The width is built from parallel 1-dot lines, so the caller selects a 1-dot pen. Width 3
    // runs k from -1 to 1 and width 4 from -2 to 1: the extra line of an even width lies left of
    // or above the axis.
    for (std::int32_t k = -(g.w / 2); k <= (g.w + 1) / 2 - 1; ++k) {
        if (g.dx == 0)
            line(dc, g.x + k, g.y, g.x + k, g.y + g.dy);
        else
            line(dc, g.x, g.y + k, g.x + g.dx, g.y + k);
    }
}

// w parallel 1-dot lines of a box that has collapsed to a line.
void collapsedBox(YvHDC dc, const Box& b, std::int32_t w, bool vertical)
{
    // lo + hi is w - 1: width 4 gives lo 1 and hi 2, so four lines from -1 to +2. The same values
    // lengthen the ends past the collapsed corners.
    const std::int32_t lo = (w - 1) / 2, hi = w / 2;
    for (std::int32_t j = 0; j < w; ++j) {
        if (vertical)
            line(dc, b.left - lo + j, b.top - lo, b.left - lo + j, b.bottom + hi);
        else
            line(dc, b.left - lo, b.top - lo + j, b.right + hi, b.top - lo + j);
    }
}

// The edges run clockwise, each starting at the corner dot that the edge before it leaves out,
// because line does not draw its end point. Reversing one edge or dropping the lo and hi
// extensions would leave notches in the corners.
void squareOutline(YvHDC dc, const Geometry& g)
{
    const Box b = normalised(g);
    const std::int32_t lo = (g.w - 1) / 2, hi = g.w / 2;
    for (std::int32_t k = -lo; k <= hi; ++k) {
        line(dc, b.left - lo, b.top + k, b.right + hi, b.top + k);
        line(dc, b.right + k, b.top - lo, b.right + k, b.bottom + hi);
        line(dc, b.right + hi, b.bottom + k, b.left - lo, b.bottom + k);
        line(dc, b.left + k, b.bottom + hi, b.left + k, b.top - lo);
    }
}

// Each edge stops r short of both corners to leave room for cornerArcs. A positive k moves edges
// right or down, not outwards from the box.
void shortenedEdges(YvHDC dc, const Box& b, std::int32_t r, std::int32_t k)
{
    line(dc, b.left + r, b.top + k, b.right - r, b.top + k);
    line(dc, b.right + k, b.top + r, b.right + k, b.bottom - r);
    line(dc, b.right - r, b.bottom + k, b.left + r, b.bottom + k);
    line(dc, b.left + k, b.bottom - r, b.left + k, b.top + r);
}

// Each corner is a quarter of a circle of diameter 2r. The last two points of each call run
// counterclockwise, GDI's default arc direction; swapping them would draw the other three
// quarters.
void cornerArcs(YvHDC dc, const Box& b, std::int32_t r)
{
    const std::int32_t d = 2 * r;
    gdi::arc(dc, b.left, b.top, b.left + d, b.top + d, b.left + r, b.top, b.left, b.top + r);
    gdi::arc(dc, b.right - d, b.top, b.right, b.top + d, b.right, b.top + r, b.right - r, b.top);
    gdi::arc(dc, b.right - d, b.bottom - d, b.right, b.bottom, b.right - r, b.bottom, b.right, b.bottom - r);
    gdi::arc(dc, b.left, b.bottom - d, b.left + d, b.bottom, b.left, b.bottom - r, b.left + r, b.bottom);
}

struct PenChoice {
    int style;
    gdi::COLORREF colour;
    bool grey;
    bool printed;
};

void boxOutline(YvHDC dc, const Geometry& g, const PenChoice& pc)
{
    // A zero side gets here at a zoom of exactly one; at other zooms DrawLineBoxFnSW has already
    // raised it to 1 dot.
    const bool flat = g.dx == 0 || g.dy == 0;
    if (g.r == 0 && g.w == 1) {
        if (flat) {
            line(dc, g.x, g.y, g.x + g.dx, g.y + g.dy);
            return;
        }
        const gdi::Point path[] = {
            {g.x, g.y}, {g.x + g.dx, g.y}, {g.x + g.dx, g.y + g.dy}, {g.x, g.y + g.dy}, {g.x, g.y}};
        gdi::polyline(dc, path, 5);
        return;
    }
    if (flat) {
        if (g.w == 1)
            line(dc, g.x, g.y, g.x + g.dx, g.y + g.dy);
        else
            collapsedBox(dc, normalised(g), g.w, g.dx == 0);
        return;
    }
    if (g.r == 0) {
        squareOutline(dc, g);
        return;
    }
    Box b = normalised(g);
    for (std::int32_t k = -((g.w - 1) / 2); k <= g.w / 2; ++k) shortenedEdges(dc, b, g.r, g.w == 1 ? 0 : k);
    if (g.w > 1) b = {b.left + 1, b.top + 1, b.right + 1, b.bottom + 1};
    // An arc is a single stroke, so it needs a pen of the full width, unlike the edges. Style 0
    // keeps the corners solid even when the edges are dashed.
    Selected arcPen(dc, outlinePen(0, g.w, pc.colour, pc.grey, pc.printed), nullptr);
    cornerArcs(dc, b, g.r);
}

struct DashPattern {
    std::int32_t gap, dash, dot;
};

// One thick slanted line as quadrilaterals, one per dash.
void slantedSegments(YvHDC dc, const Geometry& g, int style, gdi::Point offset)
{
    const double L = std::sqrt(double(g.dx) * g.dx + double(g.dy) * g.dy);
    // (ox, -oy) is at right angles to the line and (w - 1) / 2 long: dx = 30, dy = 40 and w = 11
    // give L = 50, ox = 4 and oy = 3. The quadrilateral is w - 1 across, and the 1-dot pen round
    // it adds the last dot.
    const double ox = g.dy * (g.w - 1) / L / 2, oy = g.dx * (g.w - 1) / L / 2;
    const DashPattern p{tenthMmToDot(3), tenthMmToDot(14), tenthMmToDot(2)};
    // Without a positive period (a density too low for the dashes) the line is solid.
    if (style > 3 || (style == 1 && p.dash + p.gap <= 0) || (style == 2 && p.gap + p.dot <= 0) ||
        (style == 3 && p.dash + p.dot + 2 * p.gap <= 0))
        style = 0;
    const std::int32_t x = g.x + offset.x, y = g.y + offset.y;
    // The loop has no bound of its own. It ends when a dash would start past the line's end, which
    // is why the period must be positive, or after the one quadrilateral of a solid line.
    for (int m = 0;; ++m) {
        // Starts are computed from m and not summed, so rounding does not build up along the line.
        // At 10 dots per mm style 3 has dash 14, gap 3 and dot 2, a period of 22, and its pieces
        // start at 0, 17, 22 and 39.
        const double distance = style == 0   ? 0
                                : style == 1 ? m * (p.dash + p.gap)
                                : style == 2 ? m * (p.gap + p.dot)
                                             : (m / 2) * (p.dash + p.dot + 2 * p.gap) + (p.dash + p.gap) * (m % 2);
        const auto sx = std::int32_t(x + g.dx * distance / L), sy = std::int32_t(y + g.dy * distance / L);
        if (std::abs(sx - x) > std::abs(g.dx) || std::abs(sy - y) > std::abs(g.dy)) break;
        const double length = style == 0 ? L : style == 1 ? p.dash : style == 2 ? p.dot : (m % 2 ? p.dot : p.dash);
        auto ex = sx + std::int32_t(g.dx * length / L), ey = sy + std::int32_t(g.dy * length / L);
        if (std::abs(ex - x) > std::abs(g.dx)) ex = x + g.dx;
        if (std::abs(ey - y) > std::abs(g.dy)) ey = y + g.dy;
        const gdi::Point quad[] = {{std::int32_t(sx - ox), std::int32_t(sy + oy)},
                                   {std::int32_t(sx + ox), std::int32_t(sy - oy)},
                                   {std::int32_t(ex + ox), std::int32_t(ey - oy)},
                                   {std::int32_t(ex - ox), std::int32_t(ey + oy)}};
        gdi::polygon(dc, quad, 4);
        if (style == 0) break;
    }
}

Geometry moved(Geometry g, gdi::Point d)
{
    g.x += d.x;
    g.y += d.y;
    return g;
}

// Works in three steps: a font turned to the line's angle, a text record passed through the tag
// parser, then one character at a time at distance s from the line's start.
void drawCaption(YvHDC dc, const Geometry& g, const LineCaptionRec& caption, const char* captionText)
{
    std::string text(captionText ? captionText : "");
    const int n = btom(text.c_str(), int(text.size()), caption.charSet);
    if (n == 0) return;
    // dy is negated because y grows downwards on the device: dx = 10 with dy = -10 is a line
    // rising at 45 degrees.
    const double phi = std::atan2(-double(g.dy), double(g.dx));
    const auto escapement = std::int32_t((caption.orientation * 90 + phi * 180 / M_PI + 0.5) * 10);
    gdi::LogFont lf;
    lf.height = std::int32_t(caption.size * settings().zoom * settings().dotsPerMm * 0.0353);
    lf.escapement = lf.orientation = escapement;
    lf.weight = (caption.style & 0x80) ? gdi::FW_BOLD : gdi::FW_NORMAL;
    lf.italic = (caption.style & 0x100) != 0;
    lf.charSet = caption.charSet;
    lf.quality = 2;
    lf.faceName.assign(caption.faceName, std::size_t(text::boundedLength(caption.faceName, 31)));
    gdi::HFONT font = gdi::createFontIndirect(lf);
    if (!font) return;
    gdi::HFONT oldFont = gdi::selectObject(dc, font);
    const int oldMode = gdi::setBkMode(dc, gdi::TRANSPARENT);
    const gdi::COLORREF oldColour = gdi::setTextColor(dc, caption.color & 0xFFFFFF);
    TextObjectRec rec = captionRecord(caption);
    text::tags().clear();
    // This state outlives the call, so it is set before the parse and the drawing and switched off
    // at the end.
    text::captionMode() = {true, std::int16_t(escapement)};
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    text::parseTagString(buffer.data(), rec);
    const char* t = buffer.data();
    const int length = rec.length;
    const double L = std::sqrt(double(g.dx) * g.dx + double(g.dy) * g.dy);
    const std::int32_t W = gdi::textExtent(dc, std::string_view(t, std::size_t(length))).cx;
    // At least 1, because the slot width and the start of spread text divide by it.
    const int chars = std::max(text::charCount(t, length, rec.charSet), 1);
    const int placement = caption.style & 0x1C;
    const bool spread = placement == 0 || placement == 16;
    const double slot = L / chars;
    // With L = 100, W = 40 and 5 characters, centred text (8) starts at 30, text set to the end
    // (12) at 60 and spread text at 6. Spread characters then follow every 20 dots, each with
    // about half its spare room in front.
    double s = placement == 4    ? 0
               : placement == 8  ? std::int32_t(L - W + 0.5) / 2
               : placement == 12 ? std::int32_t(L) - W
                                 : std::int32_t(L - W + 0.5) / chars / 2;
    const double c = std::cos(phi), sn = std::sin(phi);
    for (int i = 0; i < length;) {
        // A two-byte character is drawn as one unit. A lead byte that ends the text counts as a
        // single byte, so the loop does not step past length.
        const int k = nthctype_ex(t, std::uint16_t(i), rec.charSet) == 1 && i + 1 < length ? 2 : 1;
        const auto px = std::int32_t(g.x + s * c), py = std::int32_t(g.y - s * sn);
        std::int32_t cx = 0, cy = 0;
        GetCharCellFnV(dc, t + i, k, &cx, &cy, &rec);
        double dx = 0, dy = 0;
        // On a level line orientation 0 lifts the point by the cell height, so the text stands
        // above the line. Orientation 2 moves it one cell width along, because text turned by 180
        // degrees runs back towards the start.
        switch (caption.orientation) {
            case 0:
                dx = -cy * sn, dy = -cy * c;
                break;
            case 2:
                dx = cx * c, dy = -cx * sn;
                break;
            case 3:
                dx = cx * c - cy * sn, dy = -cx * sn - cy * c;
                break;
            default:
                break;
        }
        DrawTagCharFnV(dc, std::int32_t(px + dx), std::int32_t(py + dy), cx, cy, t, i, k, &rec);
        s += spread ? std::trunc(slot) : (caption.orientation % 2 == 0 ? cx : cy);
        i += k;
    }
    // The font has to leave the DC before it is deleted, since GDI does not delete a selected
    // object.
    gdi::selectObject(dc, oldFont);
    gdi::deleteObject(font);
    gdi::setBkMode(dc, oldMode);
    gdi::setTextColor(dc, oldColour);
    text::captionMode().on = false;
}

}  // namespace
}  // namespace yvdrw::shapes

using namespace yvdrw;
using namespace yvdrw::shapes;

// Converts the record in place from 0.1 mm to dots and returns 0 whether or not it drew. After
// drawing, x, y, dx and dy hold unzoomed dots but lineWidth and radius zoomed ones, so a second
// call needs a fresh record.
extern "C" std::int16_t DrawLineBoxFnSW(YvHDC dc, ShapeObjectRec* rec, const LineCaptionRec* caption,
                                        const char* captionText, int patternSet, int grey, int printed)
{
    if (!dc || !rec || rec->lineWidth == 0) return 0;
    rec->x = tenthMmToDot(rec->x);
    rec->y = tenthMmToDot(rec->y);
    // A record of zero size leaves here with x and y already in dots, while one of zero width has
    // left untouched.
    if (rec->dx == 0 && rec->dy == 0) return 0;
    rec->dx = tenthMmToDot(rec->dx);
    rec->dy = tenthMmToDot(rec->dy);
    // With printed == 2 the width counts as dots already: it is neither converted here nor zoomed
    // below.
    if (printed != 2) rec->lineWidth = std::uint16_t(lineWidthDots(rec->lineWidth));
    rec->radius = std::uint16_t(tenthMmToDot(std::int16_t(rec->radius)));
    const ShapeObjectRec unzoomed = *rec;
    const int shape = rec->flags & 3;
    Geometry g{rec->x, rec->y, rec->dx, rec->dy, rec->lineWidth, rec->radius};
    if (!zoomIsExactlyOne()) {
        g = {zoomed(g.x), zoomed(g.y), zoomed(g.dx), zoomed(g.dy), g.w, zoomed(g.r)};
        if (printed != 2) g.w = std::int32_t(std::trunc(g.w * settings().zoom + 0.5));
        if (g.w == 0) g.w = 1;
        if (shape == 1 || shape == 3) {
            if (g.dx == 0) g.dx = 1;
            if (g.dy == 0) g.dy = 1;
        }
    }
    if (g.w <= 0) g.w = 1;
    const double step = repeatStep();
    if (settings().rep.grey) rec->color = kRepeatGrey;
    const gdi::COLORREF colour = rec->color & 0xFFFFFF;
    const int oldRop = gdi::setROP2(dc, gdi::R2_COPYPEN);
    const PenChoice pc{rec->penStyle, colour, grey != 0, printed != 0};
    auto repeat = [&](const std::function<void(const Geometry&)>& draw) {
        forEachRepeat(step, [&](gdi::Point d) { draw(moved(g, d)); });
    };
    switch (shape) {
        case 0: {
            Selected s(dc, outlinePen(rec->penStyle, 1, colour, grey, printed), nullptr);
            repeat([&](const Geometry& at) { straightLine(dc, at); });
            break;
        }
        case 1: {
            Selected s(dc, outlinePen(rec->penStyle, 1, colour, grey, printed), gdi::stockBrush(gdi::NULL_BRUSH));
            repeat([&](const Geometry& at) { boxOutline(dc, at, pc); });
            break;
        }
        case 2:
            // The grey form is one stroke of a wide pen at the object's own place, without the
            // repeat copies.
            if (grey) {
                Selected s(dc, makePen(rec->penStyle, g.w, kRepeatGrey), nullptr);
                line(dc, g.x, g.y, g.x + g.dx, g.y + g.dy);
            } else if (g.w == 1) {
                Selected s(dc, outlinePen(rec->penStyle, 1, colour, false, printed), nullptr);
                repeat([&](const Geometry& at) { line(dc, at.x, at.y, at.x + at.dx, at.y + at.dy); });
            } else {
                // Without printed both objects are null ones and nothing shows. With it, pen and
                // brush share one colour, so outline and filling merge.
                Selected s(dc, printed ? gdi::createPen(gdi::PS_SOLID, 1, colour) : gdi::stockPen(gdi::NULL_PEN),
                           printed ? gdi::createSolidBrush(colour) : gdi::stockBrush(gdi::NULL_BRUSH));
                forEachRepeat(step, [&](gdi::Point d) { slantedSegments(dc, g, rec->penStyle, d); });
            }
            break;
        default:
            if (grey) {
                Selected s(dc, makePen(rec->penStyle, g.w, kRepeatGrey), gdi::stockBrush(gdi::NULL_BRUSH));
                Geometry thin = g;
                thin.w = 1;
                boxOutline(dc, thin, {rec->penStyle, kRepeatGrey, true, true});
            } else {
                Selected s(dc, outlinePen(rec->penStyle, g.w, colour, false, printed),
                           fillBrush(dc, *rec, patternSet != 0, PatternScale::Quarter));
                repeat([&](const Geometry& at) {
                    if (at.r)
                        gdi::roundRect(dc, at.x, at.y, at.x + at.dx, at.y + at.dy, at.r, at.r);
                    else
                        gdi::rectangle(dc, at.x, at.y, at.x + at.dx, at.y + at.dy);
                });
            }
            break;
    }
    // The caption is drawn once, along the zoomed shape at its own place, and not for each copy.
    if (captionShown(*rec, caption, grey)) drawCaption(dc, g, *caption, captionText);
    gdi::setROP2(dc, oldRop);
    rec->x = unzoomed.x;
    rec->y = unzoomed.y;
    rec->dx = unzoomed.dx;
    rec->dy = unzoomed.dy;
    rec->lineWidth = std::uint16_t(g.w);
    rec->radius = std::uint16_t(g.r);
    return 0;
}
