/*
 * Draws the label into an off-screen image and works out what the window shows around and on top
 * of it. Canvas::redraw renews the image when objects change; painting the window then adds the
 * surround, the non-printing parts and the inverted margin and gap bands. Selection outlines,
 * handles and the crosshair are returned as a list of items instead of being drawn here. Places in
 * dots reach the window through windowX and windowY, so these parts stay aligned at each zoom and
 * scroll position.
 */
#include "designer/canvas.h"

#include "designer/arrange.h"
#include "draw/yvdrw.h"
#include "labelformat/format_document.h"
#include "labelformat/kinds.h"

#include <algorithm>

namespace designer {
namespace gdi = platform::gdi;

namespace {

constexpr gdi::COLORREF kCyan = gdi::rgb(0, 255, 255), kBlack = gdi::rgb(0, 0, 0), kRed = gdi::rgb(255, 0, 0),
                        kBandGrey = gdi::rgb(100, 100, 100);
constexpr int kShadow = 4, kHandle = 3;
// This row of the shape table holds the outline being dragged out, not an object, so it gets an
// outline but no handles.
constexpr std::size_t kRubberBandRow = 999;

// The zoom is applied before scroll and offset, which are already in pixels. At zoom 2 and scroll
// 30, dot 100 lies at 170 plus the canvas offset. The mouse functions SnapXFromPixelFnSW and
// SnapYFromPixelFnSW do the reverse, so both have to change together.
std::int32_t windowX(const Workspace& w, std::int64_t dot)
{
    return static_cast<std::int32_t>(dot * w.zoom) - w.scrollX + kCanvasOffset;
}
std::int32_t windowY(const Workspace& w, std::int64_t dot)
{
    return static_cast<std::int32_t>(dot * w.zoom) - w.scrollY + kCanvasOffset;
}
gdi::Point toWindow(const Workspace& w, std::int64_t x, std::int64_t y)
{
    return {windowX(w, x), windowY(w, y)};
}

void fillSolid(gdi::HDC dc, const gdi::Rect& r, gdi::COLORREF colour)
{
    // An empty or reversed rectangle paints nothing, so callers may pass bands that have shrunk to
    // nothing. The brush lives only for this call.
    if (r.right <= r.left || r.bottom <= r.top) return;
    gdi::HBRUSH brush = gdi::createSolidBrush(colour);
    gdi::fillRect(dc, r, brush);
    gdi::deleteObject(brush);
}

void line(gdi::HDC dc, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    gdi::moveToEx(dc, x1, y1, nullptr);
    gdi::lineTo(dc, x2, y2);
}

// Pixels dots of the header field in window pixels at the zoom.
std::int32_t zoomedDots(const Workspace& w, int tenths)
{
    // Rounds to whole dots before zooming, the way object positions are rounded, so a margin's
    // edge meets an object placed on it.
    return static_cast<std::int32_t>(MmToDotFnSW(static_cast<std::int16_t>(tenths), w.density) * w.zoom);
}

// The vertices of a polygon row in image dots (margins added).
std::vector<gdi::Point> polygonDots(const Workspace& w, std::size_t row)
{
    std::vector<gdi::Point> points;
    // Other kinds and rows past the last object give an empty list, which callers can loop over
    // without a test of their own.
    if (row >= w.doc.count() || w.doc.entries()[row].kind() != labelformat::kKindPolygon) return points;
    const labelformat::RecordView r = w.doc.record(row);
    const std::size_t room = r.size() > 64 ? (r.size() - 64) / 4 : 0;
    // The stored count is limited to the points that fit in the record after its first 64 bytes.
    const std::size_t count = std::min<std::size_t>(r.u16(16), room);
    const labelformat::FmtHeader& h = w.doc.header();
    for (std::size_t i = 0; i < count; ++i)
        points.push_back({MmToDotFnSW(static_cast<std::int16_t>(r.i16(64 + 4 * i) + h.leftMargin), w.density),
                          MmToDotFnSW(static_cast<std::int16_t>(r.i16(64 + 4 * i + 2) + h.topMargin), w.density)});
    return points;
}

void addHandle(std::vector<OverlayItem>& out, gdi::Point p)
{
    // The square reaches 3 pixels to each side of the point: a handle at (50, 50) spans 47 to 53.
    // Its size does not depend on the zoom.
    out.push_back({OverlayItem::Handle, kBlack, {{p.x - kHandle, p.y - kHandle}, {p.x + kHandle, p.y + kHandle}}});
}

// Adds the marks of one row: during a drag a red outline in its present place, otherwise the black
// handles. Rows with shape 0 have no place and add nothing.
void outlineOf(const Workspace& w, const CanvasOverlay& state, std::size_t row, std::vector<OverlayItem>& out)
{
    const CanvasShapeRec& s = w.shapes[row];
    if (s.shape == 0) return;
    const gdi::Point a = toWindow(w, s.x1, s.y1), b = toWindow(w, s.x2, s.y2);
    const bool polygon = s.shape == labelformat::kKindPolygon;
    if (state.moved) {
        if (polygon) {
            std::vector<gdi::Point> path;
            // These points form an open path in the order they are held. The record's own vertices
            // follow as a second line, shifted by the drag offset.
            for (const gdi::Point& d : state.polygonPoints) path.push_back(toWindow(w, d.x, d.y));
            if (!path.empty()) out.push_back({OverlayItem::Polyline, kRed, path});
            std::vector<gdi::Point> closed;
            for (const gdi::Point& d : polygonDots(w, row))
                closed.push_back(toWindow(w, d.x + state.polygonOffset.x, d.y + state.polygonOffset.y));
            if (!closed.empty()) {
                // A polyline does not close itself, so the first vertex is repeated at the end.
                closed.push_back(closed.front());
                out.push_back({OverlayItem::Polyline, kRed, closed});
            }
        } else if (s.shape == labelformat::kKindLine || s.x1 == s.x2 || s.y1 == s.y2) {
            // A shape without width or height is drawn as a line, since a rectangle or ellipse
            // would have no area to show.
            out.push_back({OverlayItem::Line, kRed, {a, b}});
        } else {
            out.push_back(
                {s.shape == labelformat::kKindCircle ? OverlayItem::Ellipse : OverlayItem::Rectangle, kRed, {a, b}});
        }
        return;
    }
    if (row >= kRubberBandRow) return;
    if (polygon) {
        for (const gdi::Point& d : polygonDots(w, row)) addHandle(out, toWindow(w, d.x, d.y));
        return;
    }
    // The number of handles depends on the form: two for a line, three for a flat shape with one
    // in the middle, and eight for a box, at its corners and the middles of its sides.
    const gdi::Point middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
    if (s.shape == labelformat::kKindLine) {
        addHandle(out, a);
        addHandle(out, b);
    } else if (s.x1 == s.x2 || s.y1 == s.y2) {
        addHandle(out, a);
        addHandle(out, middle);
        addHandle(out, b);
    } else {
        for (const gdi::Point& p : {a, gdi::Point{b.x, a.y}, b, gdi::Point{a.x, b.y}, gdi::Point{middle.x, a.y},
                                    gdi::Point{middle.x, b.y}, gdi::Point{a.x, middle.y}, gdi::Point{b.x, middle.y}})
            addHandle(out, p);
    }
}

}  // namespace

// Brings the label image up to date and returns true only if it was drawn. The bitmap is kept
// while its shape stays the same, so most redraws just clear and repaint it.
bool Canvas::redraw()
{
    const LabelImageShape wanted = labelImageShape(w_);
    if (wanted.bytes == 0) {
        // No sheet yet (a new format before its size is set): nothing to
        // show, and nothing wrong.
        image_.FreeLabelBitmapFnV();
        return false;
    }
    if (!image_.valid() || image_.shape() != wanted) {
        // A shape whose creation failed is remembered, and the same one is not tried again on each
        // redraw. A different shape gets a new attempt, and a success clears the memory.
        if (refused_ == wanted && !image_.valid()) return false;
        image_.folder = folder;
        if (!image_.CreateLabelBitmapFnBL(w_, messages_)) {
            refused_ = wanted;
            return false;
        }
        refused_ = {};
    }
    // The image keeps its old content between redraws, so it is cleared before the objects are
    // painted, or moved and deleted ones would remain visible.
    image_.ClearLabelImageFnV(w_, imageZoom());
    Painting p = painting(image_.dc());
    RedrawLabelFnV(p, 0);
    ++redraws_;
    return true;
}

// Gathers the settings that the image and the window painting share, so both use the same sample
// time, stretch and preview choice. Only the device context differs, and the caller may change the
// copy it gets.
Painting Canvas::painting(gdi::HDC dc)
{
    return Painting{.w = w_,
                    .dc = dc,
                    .messages = messages_,
                    .sampleTime = sampleTime,
                    .stretch = stretch,
                    .printing = false,
                    .overlay = false,
                    .renderPreview = renderPreview,
                    .previewFolder = folder};
}

// Left and top become negative once the sheet is scrolled out of the window, and right and bottom
// may lie beyond the client area. Callers have to clip where it matters.
gdi::Rect sheetWindowRect(const Workspace& w)
{
    return {windowX(w, 0), windowY(w, 0), windowX(w, w.labelWidthDots), windowY(w, w.labelHeightDots)};
}

// Paints only outside the sheet, so the label image is not covered. Each band is filled before its
// own frame line is drawn, because the fills run the full height or width and would wipe out a
// line drawn earlier at the corners.
void paintSheetSurround(gdi::HDC dc, const Workspace& w, ClientSize client)
{
    const gdi::Rect s = sheetWindowRect(w);
    const std::int32_t L = s.left, T = s.top, R = s.right, B = s.bottom;
    const std::int32_t bottom = std::min(B, client.cy), right = std::min(R, client.cx);
    gdi::HPEN pen = gdi::createPen(gdi::PS_SOLID, 1, kBlack);
    gdi::HPEN old = gdi::selectObject(dc, pen);
    // Each band with its side of the frame, when it shows at all (a line
    // leaves out its end point).
    if (L > 0) {
        fillSolid(dc, {0, 0, L, client.cy}, kCyan);
        line(dc, L - 1, T - 1, L - 1, bottom);
    }
    if (T > 0) {
        fillSolid(dc, {0, 0, client.cx, T}, kCyan);
        line(dc, L - 1, T - 1, right, T - 1);
    }
    if (R < client.cx) {
        fillSolid(dc, {R, 0, client.cx, client.cy}, kCyan);
        line(dc, R, T - 1, R, bottom);
    }
    if (B < client.cy) {
        fillSolid(dc, {0, B, client.cx, client.cy}, kCyan);
        line(dc, L - 1, B, right, B);
    }
    // The old pen goes back first, since a pen still selected into a device context must not be
    // deleted.
    gdi::selectObject(dc, old);
    gdi::deleteObject(pen);
    // The shadows follow after all bands, which would otherwise cover them. For a sheet with top
    // 10, right 200 and bottom 110, the right shadow spans 201 to 205 across and 14 to 115 down.
    if (R < client.cx) fillSolid(dc, {R + 1, T + kShadow, R + 1 + kShadow, T + kShadow + (B - T + 1)}, kBlack);
    if (B < client.cy) fillSolid(dc, {L + kShadow, B + 1, L + kShadow + (R - L + 1), B + 1 + kShadow}, kBlack);
}

// The bands must not overlap, because they are painted by inversion and a second pass would
// restore the picture. Top and bottom therefore take the full width, and left and right only the
// height between them.
std::vector<gdi::Rect> marginBands(const Workspace& w)
{
    const labelformat::FmtHeader& h = w.doc.header();
    const gdi::Rect s = sheetWindowRect(w);
    const std::int32_t left = zoomedDots(w, h.leftMargin), top = zoomedDots(w, h.topMargin),
                       right = zoomedDots(w, h.rightMargin), bottom = zoomedDots(w, h.bottomMargin);
    std::vector<gdi::Rect> bands;
    if (top > 0) bands.push_back({s.left, s.top, s.right, s.top + top});
    if (bottom > 0) bands.push_back({s.left, s.bottom - bottom, s.right, s.bottom});
    if (left > 0) bands.push_back({s.left, s.top + top, s.left + left, s.bottom - bottom});
    if (right > 0) bands.push_back({s.right - right, s.top + top, s.right, s.bottom - bottom});
    return bands;
}

std::vector<gdi::Rect> gapBands(const Workspace& w)
{
    const SheetCells c = sheetCells(w, w.zoom);
    std::vector<gdi::Rect> bands;
    // A single label has no gaps, and labels without spacing have nothing to mark.
    if ((c.columns == 1 && c.rows == 1) || (c.gapX == 0 && c.gapY == 0)) return bands;
    const gdi::Point o = toWindow(w, 0, 0);
    const std::int32_t left = o.x + c.left, top = o.y + c.top, right = o.x + c.right;
    // Column gaps are cut into one piece per row and leave out the crossings, which belong to the
    // row gaps running the full width below. This keeps the crossings from being inverted twice.
    if (c.gapX > 0)
        for (int i = 1; i < c.columns; ++i)
            for (int j = 0; j < c.rows; ++j) {
                // Gap i starts after i cells and i - 1 earlier gaps: with cells of 100 and gaps of
                // 8, the second starts at 208. Multiplying before the cut to whole pixels keeps
                // the error from adding up over many cells.
                const std::int32_t x = left + static_cast<std::int32_t>(i * c.cellWidth) + (i - 1) * c.gapX;
                const std::int32_t y = top + static_cast<std::int32_t>(j * c.cellHeight) + j * c.gapY;
                bands.push_back({x, y, x + c.gapX, y + static_cast<std::int32_t>(c.cellHeight)});
            }
    if (c.gapY > 0)
        for (int i = 1; i < c.rows; ++i) {
            const std::int32_t y = top + static_cast<std::int32_t>(i * c.cellHeight) + (i - 1) * c.gapY;
            bands.push_back({left, y, right, y + c.gapY});
        }
    return bands;
}

void paintOverImage(gdi::HDC dc, Canvas& canvas)
{
    Workspace& w = canvas.workspace();
    Painting p = canvas.painting(dc);
    // Painting the window reports nothing: a picture that cannot be read
    // would otherwise show its message on every repaint.
    p.messages = nullptr;
    paintNonPrinting(p, canvas.showNonPrinting);
    // The painters set the library's zoom for the window; the image's
    // zoom comes back for the next redraw.
    SetDispRateFnV(canvas.imageZoom());
    gdi::HBRUSH grey = gdi::createSolidBrush(kBandGrey);
    gdi::HBRUSH old = gdi::selectObject(dc, grey);
    // PATINVERT combines the brush with the pixels by exclusive or, so the label stays readable
    // under a band: white 255 becomes 155 and black becomes 100.
    for (const std::vector<gdi::Rect>& set : {marginBands(w), gapBands(w)})
        for (const gdi::Rect& r : set)
            gdi::patBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, gdi::PATINVERT);
    gdi::selectObject(dc, old);
    gdi::deleteObject(grey);
}

// Returns true only when the visibility changed, which tells the caller whether there is something
// to repaint. In area mode, or when the state is already as asked, the stored position is not
// updated either.
bool ToggleCrosshairFnV(CanvasOverlay& state, bool show, Pixel at)
{
    if (state.areaMode || state.crosshair == show) return false;
    state.crosshair = show;
    state.crosshairAt = at;
    return true;
}

// Each colour other than 0 turns black, not just white, so switching twice does not bring back a
// red.
std::uint32_t toggledMonochromeColour(std::uint32_t colour)
{
    return colour != 0 ? 0 : gdi::rgb(255, 255, 255);
}

// Builds the marks for the present state without changing it. Selected rows outside the shown
// range add nothing, and the crosshair comes last in the list.
std::vector<OverlayItem> overlayItems(const Workspace& w, const CanvasOverlay& state, ClientSize client)
{
    std::vector<OverlayItem> out;
    const labelformat::FormatDocument& doc = w.doc;
    const ShownRange range = shownRange(doc);
    for (std::size_t row = range.first; row < range.end && row < w.shapes.size(); ++row)
        if (w.selected(row)) outlineOf(w, state, row, out);
    if (state.rubberBand && w.shapes.size() > kRubberBandRow) {
        // The rubber band is shown through a copy marked as moved, because outlineOf draws an
        // outline only in that mode and the caller's state must stay as it is.
        CanvasOverlay dragging = state;
        dragging.moved = true;
        outlineOf(w, dragging, kRubberBandRow, out);
    }
    if (state.crosshair) {
        // Parts 10 and 11 drop the horizontal line and parts 8 and 9 the vertical one; with other
        // parts both lines cross the whole client area.
        if (state.hitPart != 10 && state.hitPart != 11)
            out.push_back({OverlayItem::CrossLine, kRed, {{0, state.crosshairAt.y}, {client.cx, state.crosshairAt.y}}});
        if (state.hitPart != 8 && state.hitPart != 9)
            out.push_back({OverlayItem::CrossLine, kRed, {{state.crosshairAt.x, 0}, {state.crosshairAt.x, client.cy}}});
    }
    return out;
}

}  // namespace designer
