/*
 * Keeps the canvas shapes, which are measured in dots, in step with the object records, which are
 * measured in tenths of a millimetre. Selection functions mark rows, then aligning, reordering or
 * deleting works on the marked rows. Aligning moves the shapes first and writes each one back
 * through ApplyObjectRectFnV, the step that turns dots into record fields. That function only sets
 * the document's changed mark, so a caller finishes a whole batch with one call of finishChange.
 * The density has to be set before anything here converts a length.
 */
#include "designer/arrange.h"

#include "labelformat/kinds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace designer {

using labelformat::FmtObjectEntry;

namespace {

// Adding or subtracting a half before the cast, which cuts towards zero, sends halves away from
// zero: 2.5 becomes 3 and -2.5 becomes -3. The rounded value has to fit sixteen bits.
std::int16_t roundAway(double v)
{
    return static_cast<std::int16_t>(v < 0 ? v - 0.5 : v + 0.5);
}

// The two corners of a shape may stand in either order, so the lower coordinate has to be looked
// for rather than read from x1.
std::int32_t lowX(const CanvasShapeRec& s)
{
    return std::min(s.x1, s.x2);
}
std::int32_t lowY(const CanvasShapeRec& s)
{
    return std::min(s.y1, s.y2);
}

// The grid pitch is in tenths of a millimetre, so the position goes to that unit, is rounded to
// the nearest grid line and comes back as dots. With pitch 50, 130 becomes 155, divides to 3 and
// gives 150. A negative value is pushed down by half a pitch instead, so -130 gives -150 and both
// sides of zero behave alike.
std::int16_t snap(const Workspace& w, std::int16_t dots, std::uint16_t pitch)
{
    if (!w.grid.snapping() || pitch == 0) return dots;
    int m = DotToMmFnSW(dots, w.density);
    m = m > 0 ? m + pitch / 2 : m - pitch / 2;
    m = (m / pitch) * pitch;
    return MmToDotFnSW(static_cast<std::int16_t>(m), w.density);
}

// False for a row past the last object, so loops that walk along a sub-label may test the row
// after the end.
bool isMember(const Workspace& w, std::size_t row)
{
    return row < w.doc.count() && w.doc.entries()[row].kind() == labelformat::kKindSubLabelMember;
}

bool isCode(std::uint8_t kind)
{
    return kind == labelformat::kKindBarcode || kind == labelformat::kKindQrCode || kind == labelformat::kKindPdf417 ||
           kind == labelformat::kKindDataMatrix;
}

}  // namespace

// The label size in dots is derived from the sheet size and the density, so it is out of date
// after a change of either until this runs again. Centring on the label and the sheet's place in
// the window both read it.
void Workspace::labelSizeFromSheet()
{
    labelWidthDots = MmToDotFnSW(static_cast<std::int16_t>(doc.header().sheetWidth), density);
    labelHeightDots = MmToDotFnSW(static_cast<std::int16_t>(doc.header().sheetHeight), density);
}

// Without attached screens a change ends silently and records no undo step. The screens hear of
// the changed objects before the undo step is asked for.
void Workspace::finishChange()
{
    if (!screens) return;
    screens->objectsChanged();
    screens->undoStep();
}

// Density counts dots per 10 mm, hence the division by 100 for tenths: at density 80, a length of
// 25 tenths is 20 dots.
std::int16_t MmToDotFnSW(std::int16_t tenthsMm, std::uint16_t density)
{
    return roundAway(static_cast<double>(tenthsMm) * density / 100.0);
}

// The way back from dots can lose detail. At density 240 one dot is about 0.42 tenths and rounds
// to 0, so a value should not be sent back and forth more often than needed. Density 0 gives 0
// instead of a division by zero.
std::int16_t DotToMmFnSW(std::int16_t dots, std::uint16_t density)
{
    if (density == 0) return 0;
    return roundAway(static_cast<double>(dots) / density * 100.0);
}

std::int16_t SnapXFnSW(const Workspace& w, std::int16_t dots)
{
    return snap(w, dots, w.grid.pitchX);
}

std::int16_t SnapYFnSW(const Workspace& w, std::int16_t dots)
{
    return snap(w, dots, w.grid.pitchY);
}

// Undoes the canvas mapping in reverse order: scroll and offset come off first, then the zoom is
// divided out, so the zoom must not be 0. At zoom 2 a point 31 pixels into the sheet is dot 15,
// which then goes to the grid.
std::int16_t SnapXFromPixelFnSW(const Workspace& w, int pixel)
{
    return SnapXFnSW(w, static_cast<std::int16_t>((pixel + w.scrollX - kCanvasOffset) / w.zoom));
}

std::int16_t SnapYFromPixelFnSW(const Workspace& w, int pixel)
{
    return SnapYFnSW(w, static_cast<std::int16_t>((pixel + w.scrollY - kCanvasOffset) / w.zoom));
}

void ClearSelectionFnV(Workspace& w)
{
    // The bound includes the row just past the last object, because that row can be current and
    // selected when no object is, as after a deletion at the end.
    for (std::size_t row = 0; row <= w.doc.count() && row < w.shapes.size(); ++row) w.select(row, false);
}

void SetCurrentObjectFnV(Workspace& w, std::size_t row)
{
    // Clearing has to come first, or it would take away the mark the next call sets.
    ClearSelectionFnV(w);
    SelectRowFnV(w, row);
}

// Adds the row to the selection and makes it current; rows selected before stay selected.
void SelectRowFnV(Workspace& w, std::size_t row)
{
    w.doc.setCurrentRow(row);
    w.select(row, true);
}

void SelectAllFnV(Workspace& w)
{
    for (std::size_t row = w.doc.shownFirst(); row < w.doc.shownEnd(); ++row) w.select(row, true);
    // The first shown row becomes current even when the shown range is empty and nothing was
    // selected.
    w.doc.setCurrentRow(w.doc.shownFirst());
}

// Adds each shown object that lies wholly within the band, borders included, to what is already
// selected. With a band from 0 to 100 across, a shape from 40 to 100 is taken and one from 40 to
// 101 is not. The band may be drawn in any direction, since its corners are put in order first.
void selectInBand(Workspace& w, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    std::optional<std::size_t> first;
    for (std::size_t row = w.doc.shownFirst(); row < w.doc.shownEnd(); ++row) {
        const CanvasShapeRec& s = w.shapes[row];
        // A row with shape 0 has no outline, so its coordinates mean nothing and could fall inside
        // the band by chance.
        if (s.shape == 0) continue;
        if (lowX(s) < x1 || std::max(s.x1, s.x2) > x2 || lowY(s) < y1 || std::max(s.y1, s.y2) > y2) continue;
        w.select(row, true);
        if (!first) first = row;
    }
    // The first enclosed row becomes current; if the band caught nothing, row 0 does, though it is
    // not selected.
    w.doc.setCurrentRow(first.value_or(0));
}

// Corners come in dots and are stored in the order given, because that order carries the
// orientation. The line width alone comes in tenths of a millimetre and is converted. A row beyond
// the shape table is ignored.
void SetShapeRecFnV(Workspace& w, std::size_t row, std::uint8_t shape, std::int32_t x1, std::int32_t y1,
                    std::int32_t x2, std::int32_t y2, std::int16_t lineWidth, std::uint16_t vertexCount)
{
    if (row >= w.shapes.size()) return;
    CanvasShapeRec& s = w.shapes[row];
    s.shape = shape;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    s.lineWidth = static_cast<std::uint16_t>(MmToDotFnSW(lineWidth, w.density));
    s.vertexCount = vertexCount;
}

namespace {

// One axis of the alignment: the box's first and second coordinate.
struct Axis {
    std::int32_t CanvasShapeRec::*a;
    std::int32_t CanvasShapeRec::*b;
};
constexpr Axis kAcross{&CanvasShapeRec::x1, &CanvasShapeRec::x2};
constexpr Axis kDown{&CanvasShapeRec::y1, &CanvasShapeRec::y2};

// Moving both coordinates by the same amount keeps the width and also its sign.
void shift(CanvasShapeRec& s, Axis ax, std::int32_t d)
{
    s.*ax.a += d;
    s.*ax.b += d;
}

// Sets one edge (the low one, or the high one) keeping width and orientation.
void setEdge(CanvasShapeRec& s, Axis ax, std::int32_t edge, bool high)
{
    // The edge is found by value, not by field. For a = 90 and b = 40, setting the low edge to 10
    // shifts both by -30 to 60 and 10, so the corners remain reversed.
    const std::int32_t lo = std::min(s.*ax.a, s.*ax.b), hi = std::max(s.*ax.a, s.*ax.b);
    shift(s, ax, high ? edge - hi : edge - lo);
}

// The cell of a label across (or down) the sheet: start and width in dots.
std::pair<std::int32_t, std::int32_t> labelCell(const Workspace& w, bool across)
{
    const labelformat::FmtHeader& h = w.doc.header();
    const std::int32_t first = MmToDotFnSW(across ? h.leftMargin : h.topMargin, w.density);
    const std::int32_t last = MmToDotFnSW(across ? h.rightMargin : h.bottomMargin, w.density);
    const std::int32_t gap = MmToDotFnSW(static_cast<std::int16_t>(across ? h.columnGap : h.rowGap), w.density);
    // At least one cell, so that a header with 0 columns or rows does not lead to a division by
    // zero.
    const std::int32_t cells = std::max<std::int32_t>(1, across ? h.columns : h.rows);
    const std::int32_t whole = across ? w.labelWidthDots : w.labelHeightDots;
    // Takes both margins and the gaps between cells off the whole length and shares out the rest.
    // For 800 dots, margins of 20, a gap of 10 and two cells, each gets (800 - 20 - 10 - 20) / 2 =
    // 375. The start returned is that of the first cell.
    return {first, (whole - last - gap * (cells - 1) - first) / cells};
}

}  // namespace

// Codes 0 and 1 centre the group as a whole in the first label cell, 2 and 3 centre each object on
// the group's middle, 4 and 6 line up the low edges, 5 and 7 the high edges, and 8 and 9 spread
// the objects with equal gaps. Codes 0, 2, 4, 5 and 8 work across, the others down. Any other code
// does nothing.
void AlignObjectsFnV(Workspace& w, int code)
{
    if (code < 0 || code > 9) return;
    std::vector<std::size_t> rows;
    for (std::size_t row = w.doc.shownFirst(); row < w.doc.shownEnd(); ++row)
        if (w.selected(row)) rows.push_back(row);
    // Centring on each other and spreading mean nothing for a single object, and the spread
    // divides by the number of objects less one.
    const bool needsTwo = code == 2 || code == 3 || code == 8 || code == 9;
    if (rows.empty() || (needsTwo && rows.size() < 2)) return;

    const bool across = code == 0 || code == 2 || code == 4 || code == 5 || code == 8;
    const Axis ax = across ? kAcross : kDown;
    std::int32_t lo = INT32_MAX, hi = INT32_MIN;
    for (std::size_t row : rows) {
        const CanvasShapeRec& s = w.shapes[row];
        lo = std::min({lo, s.*ax.a, s.*ax.b});
        hi = std::max({hi, s.*ax.a, s.*ax.b});
    }
    const std::int32_t extent = hi - lo;
    auto width = [&](const CanvasShapeRec& s) { return std::abs(s.*ax.b - s.*ax.a); };

    switch (code) {
        case 0:
        case 1: {
            auto [start, cell] = labelCell(w, across);
            // One distance for all rows keeps their places relative to each other. With a cell
            // starting at 20 and 375 wide, a group from 100 to 200 moves by 20 + 137 - 100 = 57.
            const std::int32_t d = start + (cell - extent) / 2 - lo;
            for (std::size_t row : rows) shift(w.shapes[row], ax, d);
            break;
        }
        case 2:
        case 3:
            for (std::size_t row : rows) {
                CanvasShapeRec& s = w.shapes[row];
                // The width keeps its sign so that reversed corners stay reversed. In a group from
                // 0 to 100, corners 20 and 0 have width -20 and become 60 and 40.
                const std::int32_t signedWidth = s.*ax.b - s.*ax.a;
                s.*ax.a = lo + (extent - signedWidth) / 2;
                s.*ax.b = lo + (extent + signedWidth) / 2;
            }
            break;
        case 4:
        case 6:
            for (std::size_t row : rows) setEdge(w.shapes[row], ax, lo, false);
            break;
        case 5:
        case 7:
            for (std::size_t row : rows) setEdge(w.shapes[row], ax, hi, true);
            break;
        default: {
            // The rows were collected in document order, but the spread has to follow their places
            // on the label. Objects with equal low edges keep their document order.
            std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
                return std::min(w.shapes[a].*ax.a, w.shapes[a].*ax.b) < std::min(w.shapes[b].*ax.a, w.shapes[b].*ax.b);
            });
            std::int32_t sum = 0;
            for (std::size_t row : rows) sum += width(w.shapes[row]);
            // The gap is what the widths leave of the extent: widths 20, 30 and 10 in 100 dots
            // leave two gaps of 20. It turns negative when the objects are wider together than the
            // extent, and they then overlap evenly. The division drops a remainder, so the last
            // object may end a few dots before the old high edge.
            const std::int32_t gap = (extent - sum) / static_cast<std::int32_t>(rows.size() - 1);
            std::int32_t at = lo;
            for (std::size_t row : rows) {
                setEdge(w.shapes[row], ax, at, false);
                at += width(w.shapes[row]) + gap;
            }
            break;
        }
    }
    // The shapes already hold the new places; now the records follow. Passing moveOnly leaves the
    // sizes in the records alone, so aligning does not change them through rounding.
    for (std::size_t row : rows) {
        const CanvasShapeRec& s = w.shapes[row];
        ApplyObjectRectFnV(w, row, {s.x1, s.y1, s.x2, s.y2}, true);
    }
    w.finishChange();
}

namespace {

// Factor of a resize along one side: 1 below 0.4 mm of change.
double factor(int now, int stored)
{
    if (stored == 0 || std::abs(now - stored) < 4) return 1.0;
    return static_cast<double>(now) / stored;
}

// A module size in micrometres after scaling, kept to whole dots of the
// head and at most 3 mm (and a PDF417 limit of 25 dots).
std::uint16_t scaledModule(double micrometres, std::uint16_t density, bool pdf)
{
    if (density == 0) return static_cast<std::uint16_t>(micrometres);
    // Adding 9999 rounds up to the next whole dot. At density 80 a dot is 125 micrometres, so 300
    // becomes 3 dots and is returned as 375, while 250 stays at 2 dots. The 3 mm limit is 24 dots
    // there.
    std::int64_t dots = (static_cast<std::int64_t>(micrometres) * density + 9999) / 10000;
    dots = std::min<std::int64_t>(dots, density * 3 / 10);
    if (pdf) dots = std::min<std::int64_t>(dots, 25);
    return static_cast<std::uint16_t>(dots * 10000 / density);
}

// Whether the first corner is the anchor of the rotation (0 right and
// below, 1 right and above, 2 left and above, 3 left and below).
bool anchorMatches(int rotation, int x1, int y1, int x2, int y2)
{
    // Dots grow downwards, so "above" means a smaller y. For rotation 1, corners (10, 50) and (60,
    // 20) match. Equal coordinates satisfy either direction.
    switch (rotation & 3) {
        case 0:
            return x2 >= x1 && y2 >= y1;
        case 1:
            return x2 >= x1 && y2 <= y1;
        case 2:
            return x2 <= x1 && y2 <= y1;
        default:
            return x2 <= x1 && y2 >= y1;
    }
}

// Fits a code to a new box by changing its module sizes, comparing the box with the size stored in
// the record. A stored side of 0 gives no ratio, so such a record is left as it is. On odd
// rotations the code's own width runs down the label, so the two factors change places.
void scaleCode(labelformat::Record& r, std::uint8_t kind, int rotation, int newW, int newH, std::uint16_t density)
{
    const int storedW = r.i16(kRecWidth), storedH = r.i16(kRecHeight);
    if (storedW == 0 || storedH == 0) return;
    const double fx = factor(newW, storedW), fy = factor(newH, storedH);
    const bool odd = rotation & 1;
    constexpr std::size_t kModule = 20, kSecond = 22;
    const double module = r.u16(kModule);
    switch (kind) {
        case labelformat::kKindBarcode: {
            r.setU16(kModule, scaledModule(module * (odd ? fy : fx), density, false));
            // The second field of a barcode grows by the difference in tenths, not by a factor,
            // and stops at 0. With rotation 0, a box going from 100 to 150 high adds 50.
            const int grow = odd ? newW - storedW : newH - storedH;
            r.setU16(kSecond, static_cast<std::uint16_t>(std::max(0, r.u16(kSecond) + grow)));
            break;
        }
        case labelformat::kKindPdf417:
            r.setU16(kModule, scaledModule(module * (odd ? fy : fx), density, true));
            r.setU16(kSecond, scaledModule(r.u16(kSecond) * (odd ? fx : fy), density, true));
            break;
        default: {
            // These codes have a single module size for both directions. If either side grew, the
            // larger factor wins; otherwise the smaller does. Factors 1.5 and 0.8 give 1.5, and
            // 0.9 and 0.5 give 0.5.
            const double f = (fx > 1 || fy > 1) ? std::max(fx, fy) : std::min(fx, fy);
            r.setU16(kModule, scaledModule(module * f, density, false));
            break;
        }
    }
}

void scaleText(labelformat::Record& r, int rotation, int newW, int newH)
{
    const int storedW = r.i16(kRecWidth), storedH = r.i16(kRecHeight);
    if (storedW == 0 || storedH == 0) return;
    const double fx = factor(newW, storedW), fy = factor(newH, storedH);
    constexpr std::size_t kFontSize = 44, kScaleX = 56, kScaleY = 58;
    // When both sides changed by at least 4 tenths, the font size is scaled and the stretch stays.
    // A size of 120 at factor 1.5 becomes 180, and results below 51 are set to 50.
    if (std::abs(newW - storedW) >= 4 && std::abs(newH - storedH) >= 4) {
        const double f = (fx <= 1 && fy <= 1) ? std::min(fx, fy) : std::max(fx, fy);
        int size = static_cast<int>(r.u16(kFontSize) * f);
        r.setU16(kFontSize, static_cast<std::uint16_t>(size < 51 ? 50 : size));
        return;
    }
    // With only one side changed, the text is stretched in that direction. From 200 by 50 to 300
    // by 51 the factors are 1.5 and 1, so a horizontal stretch of 100 becomes 150. Odd rotations
    // exchange the directions, and 5 is the smallest stretch.
    const bool odd = rotation & 1;
    auto scaled = [](int percent, double f) {
        const int v = static_cast<int>(percent * f);
        return static_cast<std::uint16_t>(v < 6 ? 5 : v);
    };
    r.setU16(kScaleX, scaled(r.u16(kScaleX), odd ? fy : fx));
    r.setU16(kScaleY, scaled(r.u16(kScaleY), odd ? fx : fy));
}

void movePolygon(labelformat::Record& r, int dx, int dy)
{
    constexpr std::size_t kPoints = 64, kPointCount = 16;
    // The count in the record is limited to the points that fit behind the 64 leading bytes, four
    // bytes each: a record of 84 bytes has room for 5.
    const int n = std::min<int>(r.u16(kPointCount), (static_cast<int>(r.size()) - 64) / 4);
    int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    for (int i = 0; i < n; ++i) {
        const std::size_t at = kPoints + 4u * static_cast<std::size_t>(i);
        const int x = r.i16(at) + dx, y = r.i16(at + 2) + dy;
        r.setI16(at, static_cast<std::int16_t>(x));
        r.setI16(at + 2, static_cast<std::int16_t>(y));
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    if (n == 0) return;
    // The box is built anew from the moved points, so position and size in the record keep
    // matching the vertices.
    r.setI16(kRecX, static_cast<std::int16_t>(minX));
    r.setI16(kRecY, static_cast<std::int16_t>(minY));
    r.setI16(kRecWidth, static_cast<std::int16_t>(maxX - minX));
    r.setI16(kRecHeight, static_cast<std::int16_t>(maxY - minY));
}

}  // namespace

// Writes a box in dots into an object's record and returns false, leaving the record untouched,
// when the row or the box does not suit the object. With moveOnly just the position changes. A
// polygon is only ever moved here, whatever moveOnly says. The undo step is left to the caller.
bool ApplyObjectRectFnV(Workspace& w, std::size_t row, const DotRect& box, bool moveOnly)
{
    using namespace labelformat;
    if (row >= w.doc.count()) return false;
    const FmtObjectEntry& e = w.doc.entries()[row];
    const std::uint8_t kind = e.kind();
    const bool shapeLike =
        kind == kKindBox || kind == kKindImage || kind == kKindLine || kind == kKindCircle || kind == kKindPolygon;
    if (!(e.flags & kEntryDrawn) && !shapeLike) return false;
    // The corners are converted first and the size is taken from the results, so position plus
    // size meets the converted second corner exactly.
    const int X1 = DotToMmFnSW(static_cast<std::int16_t>(box.x1), w.density);
    const int Y1 = DotToMmFnSW(static_cast<std::int16_t>(box.y1), w.density);
    const int X2 = DotToMmFnSW(static_cast<std::int16_t>(box.x2), w.density);
    const int Y2 = DotToMmFnSW(static_cast<std::int16_t>(box.y2), w.density);
    const int newW = std::abs(X2 - X1), newH = std::abs(Y2 - Y1);
    Record r = w.doc.record(row);
    const KindInfo& info = kindInfo(kind);
    const int rotation = info.rotationAt >= 0 ? r.u16(static_cast<std::size_t>(info.rotationAt)) & 3 : 0;
    // These objects grow from a fixed corner that depends on their rotation, so a box pulled over
    // to the other side is refused instead of being stored mirrored.
    const bool anchored = isCode(kind) || kind == kKindImage || GetFontKindFnSW(kind) == 1;
    if (anchored && !anchorMatches(rotation, X1, Y1, X2, Y2)) return false;

    // Records count from the margins, the canvas from the sheet's edge. With a left margin of 20,
    // an X1 of 150 is stored as 130.
    const int x = X1 - w.doc.header().leftMargin, y = Y1 - w.doc.header().topMargin;
    if (kind == kKindPolygon) {
        movePolygon(r, x - r.i16(kRecX), y - r.i16(kRecY));
        w.doc.SetChangedFnV(true);
        return true;
    }
    if (!moveOnly) {
        if (isCode(kind)) scaleCode(r, kind, rotation, newW, newH, w.density);
        if (GetFontKindFnSW(kind) == 1) scaleText(r, rotation, newW, newH);
    }
    r.setI16(kRecX, static_cast<std::int16_t>(x));
    r.setI16(kRecY, static_cast<std::int16_t>(y));
    if (!moveOnly) {
        switch (kind) {
            case kKindBox: {
                // The sides are stored with their sign, which keeps the direction the box was
                // drawn in. A corner radius may be at most half the shorter side: a box of 100 by
                // 60 cuts a radius of 40 to 30.
                const int bw = X2 - X1, bh = Y2 - Y1;
                r.setI16(kRecWidth, static_cast<std::int16_t>(bw));
                r.setI16(kRecHeight, static_cast<std::int16_t>(bh));
                constexpr std::size_t kRadius = 16;
                const int half = std::min(std::abs(bw), std::abs(bh)) / 2;
                if ((r.u32(0) & 1) && r.i16(kRadius) > half) r.setI16(kRadius, static_cast<std::int16_t>(half));
                break;
            }
            case kKindImage:
                r.setI16(kRecWidth, static_cast<std::int16_t>(X2 - X1));
                r.setI16(kRecHeight, static_cast<std::int16_t>(Y2 - Y1));
                // The fields at 12 and 14 hold the unsigned size as seen before rotation. An image
                // turned once that covers 200 by 100 stores 100 and 200 there.
                r.setI16(12, static_cast<std::int16_t>(rotation & 1 ? newH : newW));
                r.setI16(14, static_cast<std::int16_t>(rotation & 1 ? newW : newH));
                break;
            case kKindLine:
            case kKindCircle:
                r.setI16(kRecWidth, static_cast<std::int16_t>(X2 - X1));
                r.setI16(kRecHeight, static_cast<std::int16_t>(Y2 - Y1));
                break;
            // The remaining kinds keep the width and height already in the record; their new size
            // is expressed by the scaled fields above.
            default:
                break;
        }
    }
    w.doc.SetChangedFnV(true);
    return true;
}

namespace {

// A selected sub-label takes its members along; a selected member its
// sub-label and the sub-label's other members.
void completeSelection(Workspace& w)
{
    const std::size_t n = w.doc.count();
    for (std::size_t row = 0; row < n; ++row) {
        if (!w.selected(row)) continue;
        std::size_t head = row;
        // Walks back to the row in front of the run of members. If that row is no sub-label, the
        // run has no head to move with and its selection stays as it is.
        if (isMember(w, row)) {
            while (head > 0 && isMember(w, head)) --head;
            if (w.doc.entries()[head].kind() != labelformat::kKindSubLabel) continue;
        } else if (w.doc.entries()[row].kind() != labelformat::kKindSubLabel) {
            continue;
        }
        w.select(head, true);
        for (std::size_t m = head + 1; m < n && isMember(w, m); ++m) w.select(m, true);
    }
}

// Moves the shape row along with its object (from before to).
void moveShape(Workspace& w, std::size_t from, std::size_t to)
{
    // The target is a gap before row "to", as in the document's own move. Moving row 1 to 4 turns
    // rows 1, 2, 3 into 2, 3, 1, so the shape lands on row 3. Moving row 4 to 1 lands it on row 1
    // and pushes the rows between down by one.
    auto& s = w.shapes;
    if (to > from)
        std::rotate(s.begin() + static_cast<std::ptrdiff_t>(from), s.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                    s.begin() + static_cast<std::ptrdiff_t>(to));
    else
        std::rotate(s.begin() + static_cast<std::ptrdiff_t>(to), s.begin() + static_cast<std::ptrdiff_t>(from),
                    s.begin() + static_cast<std::ptrdiff_t>(from) + 1);
}

}  // namespace

// Gathers the selected objects in front of the target row. i is the place for the next object and
// a is the start of the gathered block. For A B C D with A and D selected and target 2, A moves
// first and gives B A C D with a = 1, then D gives B A D C with i = 3. Rows 1 and 2 are selected
// at the end.
void moveSelectedToRow(Workspace& w, std::size_t target)
{
    if (target > w.doc.count()) return;
    completeSelection(w);
    std::size_t i = target, a = target;
    for (;;) {
        std::optional<std::size_t> j;
        for (std::size_t row = 0; row < w.doc.count(); ++row)
            if (row != i && w.selected(row)) {
                j = row;
                break;
            }
        if (!j) break;
        // Taking the mark off before anything else lets the loop end, as each round uses up one
        // selected row even when the object is not moved.
        w.select(*j, false);
        // Nothing is put in front of a member row, since that would split a sub-label from its
        // members.
        if (isMember(w, i)) continue;
        if (w.doc.moveObject(*j, i) != 0) break;
        moveShape(w, *j, i);
        // An object from above the target leaves a hole, so it lands on i - 1 and the block starts
        // one row earlier. One from below lands on i, and the next place is one further.
        if (*j < i) {
            w.select(i - 1, false);
            --a;
        } else {
            w.select(i, false);
            ++i;
        }
    }
    w.doc.UpdateObjectRangeFnV();
    ClearSelectionFnV(w);
    for (std::size_t row = a; row < i; ++row) w.select(row, true);
    w.doc.SetChangedFnV(true);
    w.finishChange();
}

void DeleteSelectedFnV(Workspace& w)
{
    // Going from the last row to the first keeps the rows still to be visited at their old
    // numbers. Members are passed over because they are removed with their sub-label.
    for (std::size_t row = w.doc.count(); row-- > 0;) {
        if (isMember(w, row) || !w.selected(row)) continue;
        const std::size_t before = w.doc.count();
        if (w.doc.DeleteObjectFnSW(row, false) != 0) continue;
        // One deletion can remove several rows, so the shapes to erase are counted from the
        // document. The table is then filled up to its fixed length again, which other code
        // indexes into.
        const std::size_t gone = before - w.doc.count();
        auto first = w.shapes.begin() + static_cast<std::ptrdiff_t>(row);
        w.shapes.erase(first, first + static_cast<std::ptrdiff_t>(gone));
        w.shapes.resize(labelformat::kMaxObjects + 1);
    }
    // The current row may equal the count, meaning that it stands past the last object.
    const std::size_t current = std::min(w.doc.currentRow(), w.doc.count());
    SetCurrentObjectFnV(w, current);
    w.finishChange();
}

MirrorMarks UpdateMirrorMenuFnV(const Workspace& w)
{
    const std::uint32_t flags = w.doc.header().formatFlags;
    return {.leftRight = (flags & 1) != 0, .upsideDown = (flags & 2) != 0};
}

bool HasColorFnBL(std::uint8_t kind)
{
    // Each set bit names a kind without colour: 0, 2, 6, 14, 16 and 20 to 31. The test for 32
    // comes first because shifting a 32-bit value that far is undefined.
    constexpr std::uint32_t kWithout = (1u << 0) | (1u << 2) | (1u << 6) | (1u << 14) | (1u << 16) | 0xFFF00000u;
    return kind < 32 && !(kWithout & (1u << kind));
}

int GetFontKindFnSW(std::uint8_t kind)
{
    // Kinds 1, 4, 5, 7 to 13 and 19 count as text and give 1; ApplyObjectRectFnV scales their font
    // and ties them to a rotation anchor.
    constexpr std::uint32_t kTextLike = (1u << 1) | (1u << 4) | (1u << 5) | (0x7Fu << 7) | (1u << 19);
    if (kind < 32 && (kTextLike & (1u << kind))) return 1;
    if (kind == labelformat::kKindLine || kind == labelformat::kKindCircle) return 2;
    return 0;
}

}  // namespace designer
