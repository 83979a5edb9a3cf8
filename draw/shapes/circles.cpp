// Circle objects: ellipses, arcs, pies and chords with outline, fill and a
// caption around the curve.
#include "shapes/shape_common.h"
#include "text/text_state.h"

#include "common/yvlib.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace yvdrw::shapes {
namespace {

// Selects the GDI call that DrawCircleFnSW makes for the curve; curvedCaption places its text
// without looking at it.
enum class Form { Ellipse, Arc, Pie, Chord };

// The order of the tests settles overlapping bits: 0x24 is an ellipse although 0x20 is set, and
// 0x28 is an arc, not a pie. With 0x20 clear, both 0 and 0xC in the masked bits end up as a chord.
Form formOf(std::uint32_t flags)
{
    if ((flags & 0xC) == 4) return Form::Ellipse;
    if (flags & 0x20) return Form::Arc;
    if ((flags & 0xC) == 8) return Form::Pie;
    return Form::Chord;
}

// The point of the ellipse at angle a (tenths of a degree, counter-clockwise
// from 3 o'clock, y down) relative to the centre.
gdi::Point radialPoint(int a, std::int32_t w, std::int32_t h)
{
    // The tangent has no usable value straight up and straight down, so these two angles are
    // answered directly.
    if (a == 900) return {0, -h / 2};
    if (a == 2700) return {0, h / 2};
    const double t = std::tan(a * M_PI / 1800);
    // Half of w*h / sqrt(t²w² + h²) is the distance from the vertical axis, without a sign. For w
    // = h = 200 and a = 450 it is 70.71, cut to 70.
    const auto u = std::int32_t(w * double(h) / std::sqrt(t * t * w * w + double(h) * h) * 0.5);
    // The tangent repeats every half turn, so the left half is told apart by the angle itself. At
    // 1350, t is about -1 and x is -70, which makes y negative, above the centre.
    const std::int32_t x = a > 900 && a < 2700 ? -u : u;
    return {x, std::int32_t(-t * x)};
}

// Bounding box in zoomed dots. The width and height may be negative until DrawCircleFnSW has
// normalized them; radialPoint and curvedCaption are given the normalized box.
struct Curve {
    std::int32_t x, y, w, h;
};

// A font that is selected into the device context, with the one it replaced. Whoever receives it
// selects old again and then deletes font; when font is null there is nothing to undo.
struct CharFont {
    gdi::HFONT font = nullptr;
    gdi::HFONT old = nullptr;
};

// The font of one caption character, turned to its place on the curve.
CharFont characterFont(YvHDC dc, const LineCaptionRec& caption, std::uint16_t attr, double rotation)
{
    // Turns tenths of a point into dots, 0.1 point being about 0.0353 mm. Size 100 at 8 dots per
    // mm and zoom 1 gives a height of 28.
    const double k = settings().zoom * settings().dotsPerMm * 0.0353;
    int size = caption.size, wp = caption.widthPercent, hp = caption.heightPercent;
    // A face name starting with '@' is a vertical face, whose glyphs lie on their side, so the
    // width and height percentages change places.
    const bool vface = std::uint8_t(caption.faceName[0]) == 0x40;
    if (vface) std::swap(wp, hp);
    // Both the size and the percentages shrink to three quarters, and the two multiply: at 100
    // percent the character gets about 9/16 of the full height.
    if (attr & (text::kAttrRaised | text::kAttrLowered)) {
        size = size * 3 / 4;
        wp = wp * 3 / 4;
        hp = hp * 3 / 4;
    }
    gdi::LogFont lf;
    lf.height = std::int32_t(size * k + 0.5);
    lf.charSet = caption.charSet;
    lf.pitchAndFamily = 4;
    lf.faceName.assign(caption.faceName, std::size_t(text::boundedLength(caption.faceName, 31)));
    // A first font, made from the height alone, is needed only for its metrics. The percentages
    // are then applied to its measured height and average width to describe the real font.
    gdi::HFONT first = gdi::createFontIndirect(lf);
    if (!first) return {};
    gdi::HFONT old = gdi::selectObject(dc, first);
    gdi::TextMetric tm;
    gdi::getTextMetrics(dc, &tm);
    // Kept at 1 or more, since a height of 0 asks GDI for a default size.
    lf.height = std::max(std::int32_t(hp / 100.0 * tm.height + 0.5), 1);
    lf.width = std::int32_t(wp / 100.0 * tm.aveCharWidth + 0.5);
    // Rotation 90 stands for an upright character, and GDI wants tenths of a degree
    // counter-clockwise: 180 becomes 905.
    lf.escapement = lf.orientation = std::int32_t((rotation - 90 + 0.5) * 10);
    lf.weight = ((caption.style & 0x80) || (attr & text::kAttrBold)) ? gdi::FW_BOLD : gdi::FW_NORMAL;
    lf.italic = (caption.style & 0x100) || (attr & text::kAttrItalic);
    lf.underline = (caption.style & 0x1000) || (attr & text::kAttrUnderline);
    lf.quality = 2;
    gdi::HFONT font = gdi::createFontIndirect(lf);
    // The measuring font has to leave the device context before it is deleted. If the second font
    // failed, the caller's font goes back in and the empty result is correct.
    gdi::selectObject(dc, font ? font : old);
    gdi::deleteObject(first);
    if (!font) return {};
    return {font, old};
}

// Where one character goes, seen from the centre of the curve. The angle moves it along the curve
// while the rotation turns the glyph, so the caption's orientation can change one without the
// other.
struct Placement {
    double angle;     // degrees, counter-clockwise
    double rotation;  // degrees of the character
    double radial;    // distance from the centre
};

// Finds the corner from which textOut must start so that the middle of the turned cell lands at
// the given angle and radius. The half diagonal D/2 is swung round by beta: a 20 by 40 cell at
// rotation 90 starts 9.5 dots left of that point and 19.5 above it.
void drawCaptionChar(YvHDC dc, const char* t, int i, int k, const LineCaptionRec& caption, std::uint16_t attr,
                     const Placement& p, gdi::Point centre)
{
    // Byte offsets past the tag table get no font of their own and are drawn with the one already
    // selected. The cell is measured after this, so it has the size of the character's own font.
    CharFont f = i < text::kTableSize ? characterFont(dc, caption, attr, p.rotation) : CharFont{};
    gdi::Size cell = gdi::textExtent(dc, std::string_view(t + i, std::size_t(k)));
    const double D = std::sqrt(double(cell.cx) * cell.cx + double(cell.cy) * cell.cy);
    const double beta = std::atan2(cell.cx ? double(cell.cy) / cell.cx : 0.0, 1.0) - p.rotation * M_PI / 180;
    const double theta = p.angle * M_PI / 180;
    // A lowered character moves towards the centre by half its diagonal; a raised one keeps its
    // radius.
    const double r = p.radial - ((attr & text::kAttrLowered) ? D / 2 : 0);
    const auto x = std::int32_t(centre.x + (D * std::sin(beta) + 1) * 0.5 + r * std::cos(theta));
    const auto y = std::int32_t(centre.y - r * std::sin(theta) - D * std::cos(beta) * 0.5 + 0.5);
    gdi::textOut(dc, x, y, t + i, k);
    if (f.font) {
        gdi::selectObject(dc, f.old);
        gdi::deleteObject(f.font);
    }
}

// Works in angles: measure the text, find the angles of the first and last character, then step
// evenly between them. It expects a box with positive sides and the record's angles as stored.
void curvedCaption(YvHDC dc, const Curve& c, const ShapeObjectRec& rec, const LineCaptionRec& caption,
                   const char* captionText)
{
    // Parsing is given a private writable copy. The attribute table is shared, so it is cleared
    // first to keep attributes of an earlier text away from this caption.
    std::vector<char> buffer(captionText, captionText + std::strlen(captionText));
    buffer.push_back(0);
    TextObjectRec trec = captionRecord(caption);
    text::tags().clear();
    text::parseTagString(buffer.data(), trec);
    const char* t = buffer.data();
    const int length = trec.length;
    const int n = text::charCount(t, length, caption.charSet);
    // Leaves before the device context is touched. The checks also protect the reads of the first
    // and last character and the divisions by the radii below.
    if (n == 0 || c.w == 0 || c.h == 0) return;
    const int oldMode = gdi::setBkMode(dc, gdi::TRANSPARENT);
    const gdi::COLORREF oldColour = gdi::setTextColor(dc, caption.color & 0xFFFFFF);
    const bool vface = std::uint8_t(caption.faceName[0]) == 0x40;
    const double base = (vface ? caption.orientation - 1 : caption.orientation) * 90.0;
    std::int32_t textW = 0, firstW = 0, lastW = 0;
    {
        // Measured upright and without tag attributes. The last character is classified by
        // position in the string, because in CP932 a trail byte can have the value of a
        // single-byte character.
        CharFont m = characterFont(dc, caption, 0, 90);
        textW = gdi::textExtent(dc, std::string_view(t, std::size_t(length))).cx;
        const int firstK = text::isLead(std::uint8_t(t[0]), caption.charSet) && length > 1 ? 2 : 1;
        const int lastK = length > 1 && nthctype_ex(t, std::uint16_t(length - 1), caption.charSet) == 2 ? 2 : 1;
        firstW = gdi::textExtent(dc, std::string_view(t, std::size_t(firstK))).cx;
        lastW = gdi::textExtent(dc, std::string_view(t + length - lastK, std::size_t(lastK))).cx;
        if (m.font) {
            gdi::selectObject(dc, m.old);
            gdi::deleteObject(m.font);
        }
    }
    const bool circle = c.w == c.h;
    const double a = c.w / 2.0, b = c.h / 2.0;
    const gdi::Point centre{c.x + c.w / 2, c.y + c.h / 2};
    // Record angles run clockwise from 9 o'clock, these counter-clockwise from 3 o'clock. 37800 is
    // ten full turns plus 180 degrees: a stored 900 gives 3690, the same direction as 90. Circles
    // drop the fraction of a degree, ellipses keep it.
    double A1 = circle ? (37800 - rec.radius) / 10 : 180 - rec.radius * 0.1;
    double A2 = circle ? (37800 - rec.angle2) / 10 : 180 - rec.angle2 * 0.1;
    // Distance from the centre to the curve at angle phi. For an ellipse both coordinates are
    // rounded to dots first: half axes 100 and 50 give 100 at phi 0.
    auto rho = [&](double phi) {
        if (circle) return a;
        const double tn = std::tan(phi * M_PI / 180), q = a * a * tn * tn + b * b;
        const double X = std::trunc(std::sqrt(a * a * b * b / q) + 0.5);
        const double Y = std::trunc(std::sqrt(b * b * a * a * tn * tn / q) + 0.5);
        return std::sqrt(X * X + Y * Y);
    };
    const double towards = A2 >= A1 ? 1 : -1;
    // Half a character's width as an angle, so that the outer edge of the end characters, not
    // their middle, meets the end of the curve. A width of 20 at radius 100 gives 6.23 degrees,
    // cut to 6 on a circle.
    const double h1 = (firstW / 2.0 * 180) / M_PI / rho(A1) + 0.5;
    const double h2 = (lastW / 2.0 * 180) / M_PI / rho(A2) + 0.5;
    A1 += towards * (circle ? std::trunc(h1) : h1);
    A2 -= towards * (circle ? std::trunc(h2) : h2);
    if (circle) {
        const double T = textW * 180 / M_PI / a;
        const double span = std::abs(A2 - A1);
        const int placement = caption.style & 0x1C;
        // Only text shorter than the span is gathered at the start (4), centre (8) or end (12);
        // other placements, longer texts and ellipses spread over the whole span. Width 100 at
        // radius 100 takes 57.3 degrees, so centring in 180 moves both ends in by 61.35.
        if (T < span) {
            if (placement == 4) A2 = A1 + towards * T;
            if (placement == 8) {
                A1 += towards * (span - T) / 2;
                A2 -= towards * (span - T) / 2;
            }
            if (placement == 12) A1 = A2 - towards * T;
        }
    }
    // i counts bytes, to match the tag table, and index counts characters, to share out the angle.
    // A single character stays at A1, which avoids dividing by n - 1 = 0.
    for (int i = 0, index = 0; i < length; ++index) {
        const int k = text::isLead(std::uint8_t(t[i]), caption.charSet) && i + 1 < length ? 2 : 1;
        const std::uint16_t attr = text::tags().at(i);
        const double phi = n == 1 ? A1 : A1 + (A2 - A1) * index / (n - 1);
        gdi::Size cell = gdi::textExtent(dc, std::string_view(t + i, std::size_t(k)));
        Placement p{phi, 0, 0};
        if (circle) {
            p.rotation = std::trunc(phi) + base;
            p.radial = std::int32_t(a) - cell.cy / 2;
        } else {
            const double tn = std::tan(phi * M_PI / 180), q = a * a * tn * tn + b * b;
            // The square roots lose the quadrant, so the signs are put back from the cosine and
            // sine. Y points up here.
            const double X = std::trunc(std::sqrt(a * a * b * b / q) + 0.5) * (std::cos(phi * M_PI / 180) < 0 ? -1 : 1);
            const double Y =
                std::trunc(std::sqrt(b * b * a * a * tn * tn / q) + 0.5) * (std::sin(phi * M_PI / 180) < 0 ? -1 : 1);
            // The character follows the tangent of the ellipse, not the line to the centre. At the
            // top, X is 0 and the result is base + 90, the same as for a circle.
            p.rotation = std::atan2(-b * b * X, a * a * Y) * 180 / M_PI + base + 90;
            p.radial = std::sqrt(X * X + Y * Y) - cell.cy / 2;
        }
        drawCaptionChar(dc, t, i, k, caption, attr, p, centre);
        i += k;
    }
    gdi::setBkMode(dc, oldMode);
    gdi::setTextColor(dc, oldColour);
}

}  // namespace
}  // namespace yvdrw::shapes

using namespace yvdrw;
using namespace yvdrw::shapes;

// Converts the record to dots, draws the curve, writes the two radial points back and adds the
// caption. The result is 0 on every path, including the early returns.
extern "C" std::int16_t DrawCircleFnSW(YvHDC dc, ShapeObjectRec* rec, const LineCaptionRec* caption,
                                       const char* captionText, int patternSet, int grey, int printed)
{
    if (!dc || !rec) return 0;
    const double step = repeatStep();
    if (settings().rep.grey) rec->color = kRepeatGrey;
    // Checked before the conversion, so a rejected record still holds 0.1 mm values. A zero line
    // width suppresses the fill as well.
    if (rec->lineWidth == 0 || rec->dx == 0 || rec->dy == 0) return 0;
    rec->x = tenthMmToDot(rec->x);
    rec->y = tenthMmToDot(rec->y);
    rec->dx = tenthMmToDot(rec->dx);
    rec->dy = tenthMmToDot(rec->dy);
    rec->lineWidth = std::uint16_t(lineWidthDots(rec->lineWidth));
    // A circle takes its height from the width but keeps the direction of dy: dx -80 with dy 50
    // gives dy 80.
    if (rec->flags & 1) rec->dy = std::int16_t(rec->dy < 0 ? -std::abs(rec->dx) : std::abs(rec->dx));
    const ShapeObjectRec kept = *rec;
    const auto first = std::int16_t(rec->radius), second = std::int16_t(rec->angle2);
    // The smaller stored angle gives a1, the larger a2, in tenths counter-clockwise from 3
    // o'clock. Stored 0 becomes 1800, and 2700 becomes 35100 % 3600 = 2700.
    const auto a1 = std::uint16_t(37800 - std::min(first, second)) % 3600;
    const auto a2 = std::uint16_t(37800 - std::max(first, second)) % 3600;
    Curve c{rec->x, rec->y, rec->dx, rec->dy};
    std::int32_t w = rec->lineWidth;
    if (!zoomIsExactlyOne()) {
        c = {zoomed(c.x), zoomed(c.y), zoomed(c.w), zoomed(c.h)};
        w = std::int32_t(std::trunc(w * settings().zoom + 0.5));
        // A small zoom can round a size to nothing; one dot is kept for the line and for each
        // side.
        if (w == 0) w = 1;
        if (c.w == 0) c.w = 1;
        if (c.h == 0) c.h = 1;
    }
    const int oldRop = gdi::setROP2(dc, gdi::R2_COPYPEN);
    const gdi::COLORREF colour = rec->color & 0xFFFFFF;
    const bool filled = (rec->flags & 2) && !grey;
    Curve n = c;
    // Moves the corner so that both sides are positive: x 100 with width -40 becomes x 60 with
    // width 40. A negative side would mirror the points from radialPoint.
    if (n.w < 0) n = {n.x + n.w, n.y, -n.w, n.h};
    if (n.h < 0) n = {n.x, n.y + n.h, n.w, -n.h};
    const gdi::Point S = radialPoint(a1, n.w, n.h), E = radialPoint(a2, n.w, n.h);
    {
        Selected s(dc, outlinePen(rec->penStyle, w, colour, grey, printed),
                   filled ? fillBrush(dc, *rec, patternSet != 0, PatternScale::Whole) : nullptr);
        // Without a fill the interior must stay untouched, so the null brush replaces whatever
        // brush was selected.
        if (!filled) gdi::selectObject(dc, gdi::stockBrush(gdi::NULL_BRUSH));
        const std::uint16_t direction = settings().rep.direction;
        const auto whole = std::int32_t(std::trunc(step));
        auto copies = [&](const std::function<void(gdi::Point)>& draw) {
            forEachCopy([&](int i) { return wholeStepOffset(i, whole, direction); }, draw);
        };
        const Form form = formOf(rec->flags);
        if (form == Form::Ellipse) {
            copies([&](gdi::Point d) { gdi::ellipse(dc, n.x + d.x, n.y + d.y, n.x + d.x + n.w, n.y + d.y + n.h); });
        } else if (form == Form::Arc) {
            const gdi::Point m{n.x + n.w / 2, n.y + n.h / 2};
            // GDI draws counter-clockwise from the first radial point to the second. The stored
            // angles run clockwise, so the point of the larger one, E, goes first.
            gdi::arc(dc, n.x, n.y, n.x + n.w, n.y + n.h, m.x + E.x, m.y + E.y, m.x + S.x, m.y + S.y);
        } else {
            const bool pie = form == Form::Pie;
            copies([&](gdi::Point d) {
                const std::int32_t x = n.x + d.x, y = n.y + d.y;
                // The pie's centre is worked out from the side less one: for a width of 100 it
                // lies at 49, the chord's at 50.
                const gdi::Point m =
                    pie ? gdi::Point{x + (n.w - 1) / 2, y + (n.h - 1) / 2} : gdi::Point{x + n.w / 2, y + n.h / 2};
                if (pie)
                    gdi::pie(dc, x, y, x + n.w, y + n.h, m.x + E.x, m.y + E.y, m.x + S.x, m.y + S.y);
                else
                    gdi::chord(dc, x, y, x + n.w, y + n.h, m.x + E.x, m.y + E.y, m.x + S.x, m.y + S.y);
            });
        }
    }
    // The radial points are relative to the centre and are divided by the zoom, so the record
    // receives them at zoom 1.
    const double z = settings().zoom;
    rec->startX = std::int16_t(std::trunc(S.x / z + 0.5));
    rec->startY = std::int16_t(std::trunc(S.y / z + 0.5));
    rec->endX = std::int16_t(std::trunc(E.x / z + 0.5));
    rec->endY = std::int16_t(std::trunc(E.y / z + 0.5));
    if (captionShown(*rec, caption, grey) && captionText) curvedCaption(dc, n, kept, *caption, captionText);
    gdi::setROP2(dc, oldRop);
    // Position and size go back as dots at zoom 1, while the line width returned is the drawn one,
    // with zoom and minimum applied.
    rec->x = kept.x;
    rec->y = kept.y;
    rec->dx = kept.dx;
    rec->dy = kept.dy;
    rec->lineWidth = std::uint16_t(w);
    return 0;
}
