/*
 * Turns mouse and key events on the canvas into edits of the label's objects. Moving the mouse
 * finds the row hot_ and its part_; with the button down, dragStep then changes the shapes on
 * screen alone, and the release writes the result to the document and pushes an undo step. The
 * creating and area tools draw in the spare row kRubberBandRow instead, and end in a posted
 * command or a new selection. In move and resize mode the arrow keys write to the records at once
 * and leave the undo step to the end of the burst.
 */
#include "designer/gestures.h"
#include "designer/arrange.h"
#include "designer/text_object.h"
#include "labelformat/fmt.h"

#include <algorithm>
#include <cstdlib>

namespace designer {

namespace {

using labelformat::kKindBox;
using labelformat::kKindCircle;
using labelformat::kKindImage;
using labelformat::kKindLine;
using labelformat::kKindPolygon;

// Byte offsets in a polygon's record: the corner count, and the first corner. Each corner takes
// four bytes, x then y in 16 bits.
constexpr std::size_t kPointCount = 16, kPoints = 64;
// The text record's character scales and the image's set size.
constexpr std::size_t kTextScaleX = 56, kTextScaleY = 58, kImageSetWidth = 12, kImageSetHeight = 14;

// Which corners a dragged part moves: per axis the first (x1, y1) or the
// second (x2, y2) coordinate, or both for the body.
struct PartMove {
    int part;
    bool x1, y1, x2, y2;
};
constexpr PartMove kPartMoves[] = {
    {kHitBody, true, true, true, true},          {kHitLineStart, true, true, false, false},
    {kHitTopLeft, true, true, false, false},     {kHitLineEnd, false, false, true, true},
    {kHitBottomRight, false, false, true, true}, {kHitTopRight, false, true, true, false},
    {kHitBottomLeft, true, false, false, true},  {kHitTop, false, true, false, false},
    {kHitBottom, false, false, false, true},     {kHitLeft, true, false, false, false},
    {kHitRight, false, false, true, false},
};

const PartMove* partMove(int part)
{
    for (const PartMove& m : kPartMoves)
        if (m.part == part) return &m;
    return nullptr;
}

// The sizing cursor of a corner handle depends on which way the box runs.
int cornerCursor(const CanvasShapeRec& s, bool falling)
{
    // Both axes must run the same way, forward or backward. From (10, 20) to (50, 80) the box runs
    // down and its top-left handle gets the NW-SE cursor; from (50, 20) to (10, 80) that handle
    // gets NE-SW.
    const bool runsDown = (s.x2 >= s.x1 && s.y2 >= s.y1) || (s.x1 >= s.x2 && s.y1 >= s.y2);
    return runsDown == falling ? kCursorSizeNwSe : kCursorSizeNeSw;
}

bool textLike(std::uint8_t kind)
{
    return GetFontKindFnSW(kind) == 1 && kind != labelformat::kKindScale;
}

bool signedExtents(std::uint8_t kind)
{
    return kind == kKindBox || kind == kKindLine || kind == kKindCircle;
}

// The scale that follows a size change (both in the units of the record).
std::uint16_t followingScale(int oldSize, int newSize, int oldScale, bool growing)
{
    // With no old size or scale there is no ratio to keep: growing adds one to the scale and
    // shrinking sets 0.
    if (oldSize == 0 || oldScale == 0) return static_cast<std::uint16_t>(growing ? oldScale + 1 : 0);
    int scale = static_cast<int>(static_cast<long long>(newSize) * oldScale / oldSize);
    // A small step can round back to the same scale, and the text would not follow. From 100 to
    // 104 at scale 20 the ratio gives 2080 / 100 = 20, so growing makes it 21.
    if (scale == oldScale) scale = growing ? oldScale + 1 : std::max(oldScale - 1, 0);
    return static_cast<std::uint16_t>(std::max(scale, 0));
}

}  // namespace

CanvasGestures::State CanvasGestures::state() const
{
    // The tools are asked first, because they set buttonDown_ and moved_ too.
    if (area_) return State::AreaSelection;
    if (creating_) return State::Creating;
    if (buttonDown_ && hot_ >= 0) return moved_ ? (copying_ ? State::Copying : State::Dragging) : State::Pressed;
    return part_ != kHitNone ? State::Hovering : State::Idle;
}

DotPoint CanvasGestures::snapped(CanvasPoint p) const
{
    return {SnapXFnSW(w_, static_cast<std::int16_t>(p.x)), SnapYFnSW(w_, static_cast<std::int16_t>(p.y))};
}

// The capture follows part_: taken on any part and given back at kHitNone. Callers set part_ and
// hot_ first.
void CanvasGestures::setCursorForPart()
{
    if (part_ == kHitNone) {
        sink_.cursor(kCursorClass);
        sink_.help(kHelpCleared);
        sink_.capture(false);
        return;
    }
    sink_.capture(true);
    if (part_ == kHitBody) {
        sink_.cursor(kCursorMove);
        sink_.help(kHelpOverBody);
        return;
    }
    if (part_ == kHitLineStart || part_ == kHitLineEnd || part_ >= kHitVertex) {
        sink_.cursor(kCursorVertex);
        return;
    }
    const CanvasShapeRec& s = w_.shapes[static_cast<std::size_t>(std::max(hot_, 0))];
    int cursor = kCursorSizeWe;
    if (part_ == kHitTopLeft || part_ == kHitBottomRight) cursor = cornerCursor(s, true);
    if (part_ == kHitTopRight || part_ == kHitBottomLeft) cursor = cornerCursor(s, false);
    if (part_ == kHitTop || part_ == kHitBottom) cursor = kCursorSizeNs;
    sink_.cursor(cursor);
    sink_.help(kHelpOverHandle);
}

void CanvasGestures::hover(CanvasPoint p)
{
    const Hit h = HitTestObjectFnSW(w_, p, true);
    // Passing from the body of one object to that of another changes hot_ alone; cursor and help
    // stay as they are.
    const bool changed = h.part != part_;
    hot_ = h.row;
    part_ = h.part;
    if (changed) setCursorForPart();
}

void CanvasGestures::CanvasMouseMoveFnV(CanvasPoint p)
{
    const DotPoint at = snapped(p);
    if (creating_ || area_) {
        last_ = at;
        sink_.position(at);
        const bool banded = area_ || tool_ == kKindBox || tool_ == kKindLine || tool_ == kKindCircle;
        if (tool_ == kKindPolygon && clicks_ > 0) {
            // The slot behind the clicked corners follows the pointer. clicks_ above 0 means
            // leftDownCreating has already sized polygon_.
            polygon_[static_cast<std::size_t>(clicks_)] = at;
            moved_ = true;
            sink_.overlay();
        } else if (banded && buttonDown_) {
            // The corner where the button went down stays put, so x2 can end up left of x1 and y2
            // above y1.
            CanvasShapeRec& band = w_.shapes[kRubberBandRow];
            band.x2 = at.x;
            band.y2 = at.y;
            moved_ = true;
            sink_.overlay();
        }
        return;
    }
    if (!buttonDown_) {
        sink_.position(at);
        // The hit test takes the pointer's own position, not the snapped one, so an object off the
        // grid can still be hit.
        hover(p);
        return;
    }
    if (hot_ < 0) {
        sink_.position(at);
        return;
    }
    dragStep(at);
}

void CanvasGestures::snapshot()
{
    before_.clear();
    for (std::size_t row = w_.doc.shownFirst(); row < w_.doc.shownEnd(); ++row)
        if (w_.selected(row)) before_.emplace_back(row, w_.shapes[row]);
}

void CanvasGestures::restoreSnapshot()
{
    for (const auto& [row, shape] : before_)
        if (row < w_.shapes.size()) w_.shapes[row] = shape;
    before_.clear();
}

void CanvasGestures::loadPolygon(std::size_t row)
{
    polygon_ = polygonVertexDots(w_, row);
}

void CanvasGestures::dragStep(DotPoint p)
{
    // moved_ is still false on the first step only, so the shapes are saved once and before
    // anything changes them. Later in the same step it becomes true.
    if (!moved_) {
        snapshot();
        if (part_ >= kHitVertex) loadPolygon(static_cast<std::size_t>(hot_));
    }
    const std::int32_t dx = p.x - last_.x, dy = p.y - last_.y;
    if (part_ >= kHitVertex) {
        const auto i = static_cast<std::size_t>(part_ - kHitVertex);
        if (i < polygon_.size()) polygon_[i] = p;
        vertexDrag_ = true;
    } else if (const PartMove* m = partMove(part_)) {
        for (std::size_t row = w_.doc.shownFirst(); row < w_.doc.shownEnd(); ++row) {
            if (!w_.selected(row)) continue;
            CanvasShapeRec& s = w_.shapes[row];
            const CanvasShapeRec was = s;
            // The distance to the snap point is added to the move, which brings an object that lay
            // off the grid onto it. If 103 snaps to 100, the correction is -3 and a step of 10
            // leads to 110; on the next step it is 0.
            const std::int32_t sx1 = SnapXFnSW(w_, static_cast<std::int16_t>(s.x1)) - s.x1;
            const std::int32_t sy1 = SnapYFnSW(w_, static_cast<std::int16_t>(s.y1)) - s.y1;
            const std::int32_t sx2 = SnapXFnSW(w_, static_cast<std::int16_t>(s.x2)) - s.x2;
            const std::int32_t sy2 = SnapYFnSW(w_, static_cast<std::int16_t>(s.y2)) - s.y2;
            if (part_ == kHitBody) {
                // Both corners take the first corner's correction, so the size is kept: 103 to 158
                // becomes 110 to 165. With sx2 in its place the width could change with the grid.
                s.x1 += dx + sx1, s.x2 += dx + sx1, s.y1 += dy + sy1, s.y2 += dy + sy1;
            } else {
                if (m->x1) s.x1 += dx + sx1;
                if (m->y1) s.y1 += dy + sy1;
                if (m->x2) s.x2 += dx + sx2;
                if (m->y2) s.y2 += dy + sy2;
            }
            const bool endDrag = part_ == kHitLineStart || part_ == kHitLineEnd;
            // The row and size tests must come before u32(0) reads four bytes of the record. The
            // last two tests pass over a line that is still level or upright after the step.
            if (endDrag && s.shape == kKindLine && row < w_.doc.count() && w_.doc.record(row).size() >= 4 &&
                w_.doc.record(row).u32(0) == 0 && s.x1 != s.x2 && s.y1 != s.y2) {
                // A straight line stays straight: vertical when it was, else
                // horizontal.
                const bool start = part_ == kHitLineStart;
                std::int32_t& mx = start ? s.x1 : s.x2;
                std::int32_t& my = start ? s.y1 : s.y2;
                // Judged by the shape before this step, since s is already slanted. A line from
                // (50, 10) to (50, 90) whose end goes to (60, 100) was vertical, so x2 is set back
                // to 50 and the end lands at (50, 100).
                const bool wasVertical = was.x1 == was.x2;
                if (wasVertical)
                    mx = start ? s.x2 : s.x1;
                else
                    my = start ? s.y2 : s.y1;
            }
        }
    }
    if (!moved_) {
        moved_ = true;
        sink_.help(copying_ ? kHelpCopying : kHelpMoving);
    }
    sink_.overlay();
    const CanvasShapeRec& h = w_.shapes[static_cast<std::size_t>(hot_)];
    // The position reported is that of the dragged corner in the shape. An edge handle moves one
    // coordinate, so the other comes from the pointer; a polygon corner reports p.
    DotPoint ref = p;
    switch (part_) {
        case kHitBody:
        case kHitLineStart:
        case kHitTopLeft:
            ref = {h.x1, h.y1};
            break;
        case kHitLineEnd:
        case kHitBottomRight:
            ref = {h.x2, h.y2};
            break;
        case kHitTopRight:
            ref = {h.x2, h.y1};
            break;
        case kHitBottomLeft:
            ref = {h.x1, h.y2};
            break;
        case kHitTop:
            ref = {p.x, h.y1};
            break;
        case kHitBottom:
            ref = {p.x, h.y2};
            break;
        case kHitLeft:
            ref = {h.x1, p.y};
            break;
        case kHitRight:
            ref = {h.x2, p.y};
            break;
        default:
            break;
    }
    sink_.position(ref);
    last_ = p;
}

void CanvasGestures::takeSelection(int row, bool shift)
{
    const auto r = static_cast<std::size_t>(row);
    if (shift) {
        SelectRowFnV(w_, r);
    } else {
        SetCurrentObjectFnV(w_, r);
    }
    sink_.selectionChanged();
    sink_.overlay();
    sink_.showFont(r);
}

void CanvasGestures::CanvasLeftDownFnV(CanvasPoint p)
{
    // Arrow-key changes still waiting for their undo step get it now, before the mouse changes
    // anything.
    endKeyBurst();
    const DotPoint at = snapped(p);
    if (creating_ || area_) return leftDownCreating(p, at);
    last_ = at;
    vertexDrag_ = false;
    sink_.focus();
    buttonDown_ = true;
    moved_ = false;
    if (hot_ < 0) {
        // The nothing row behind the shown range becomes the current one.
        ClearSelectionFnV(w_);
        w_.doc.setCurrentRow(w_.doc.shownEnd());
        sink_.selectionChanged();
        sink_.overlay();
        return;
    }
    // A press on a selected object leaves the selection as it is, so that several objects can be
    // dragged together.
    if (w_.selected(static_cast<std::size_t>(hot_))) return;
    takeSelection(hot_, shift_);
}

void CanvasGestures::CanvasRightDownFnV(CanvasPoint p)
{
    endKeyBurst();
    if (creating_ || area_ || buttonDown_) return;
    const Hit h = HitTestObjectFnSW(w_, p, false);
    if (h.row < 0) return;
    hot_ = h.row;
    part_ = h.part;
    if (w_.selected(static_cast<std::size_t>(hot_))) return;
    takeSelection(hot_, shift_);
}

void CanvasGestures::CanvasDoubleClickFnV()
{
    if (hot_ < 0) return;
    const auto row = static_cast<std::size_t>(hot_);
    // hot_ is cleared before editObject, so a release arriving afterwards finds no object and
    // finishes no drag.
    hot_ = -1;
    part_ = kHitNone;
    sink_.capture(false);
    sink_.editObject(row);
}

void CanvasGestures::CanvasLeftUpFnV(CanvasPoint p)
{
    const DotPoint at = snapped(p);
    if (creating_ || area_) return leftUpCreating(at);
    if (!buttonDown_) return;
    buttonDown_ = false;
    if (hot_ < 0) return;
    if (!moved_) {
        sink_.cursor(kCursorArrow);
        return;
    }
    finishDrag();
}

void CanvasGestures::writeDraggedPolygon()
{
    const auto row = static_cast<std::size_t>(hot_);
    labelformat::Record r = w_.doc.record(row);
    // The smallest of the stored count, the corners the record has room for and those in polygon_
    // keeps reads and writes in bounds: 80 bytes leave room for (80 - 64) / 4 = 4.
    const int n = std::min<int>({r.u16(kPointCount), (static_cast<int>(r.size()) - static_cast<int>(kPoints)) / 4,
                                 static_cast<int>(polygon_.size())});
    if (n <= 0) return;
    const auto& h = w_.doc.header();
    int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    for (int i = 0; i < n; ++i) {
        const DotPoint d = polygon_[static_cast<std::size_t>(i)];
        const int x = DotToMmFnSW(static_cast<std::int16_t>(d.x), w_.density) - h.leftMargin;
        const int y = DotToMmFnSW(static_cast<std::int16_t>(d.y), w_.density) - h.topMargin;
        const std::size_t at = kPoints + 4u * static_cast<std::size_t>(i);
        r.setI16(at, static_cast<std::int16_t>(x));
        r.setI16(at + 2, static_cast<std::int16_t>(y));
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    // The record's rectangle is worked out anew from the corners and must enclose them: x values
    // of 20, 50 and 35 give x 20 and width 30.
    r.setI16(kRecX, static_cast<std::int16_t>(minX));
    r.setI16(kRecY, static_cast<std::int16_t>(minY));
    r.setI16(kRecWidth, static_cast<std::int16_t>(maxX - minX));
    r.setI16(kRecHeight, static_cast<std::int16_t>(maxY - minY));
    w_.doc.SetChangedFnV(true);
}

void CanvasGestures::copySelected()
{
    // The rows are listed before the first copy is made, because copies become selected as they
    // are added and a running scan could copy them again.
    std::vector<std::size_t> rows;
    for (std::size_t row = w_.doc.shownFirst(); row < w_.doc.shownEnd(); ++row)
        if (w_.selected(row)) rows.push_back(row);
    // The copies go behind the shown range; the rows copied lie before it,
    // so their numbers stay.
    for (const std::size_t row : rows) {
        // Taken by value, because the insert below can move the vector's contents.
        const CanvasShapeRec dragged = w_.shapes[row];
        const std::size_t at = w_.doc.shownEnd();
        w_.select(row, false);
        if (w_.doc.DuplicateObjectFnSW(at, row) != 0) continue;
        w_.shapes.insert(w_.shapes.begin() + static_cast<std::ptrdiff_t>(at), dragged);
        w_.shapes.resize(labelformat::kMaxObjects + 1);
        w_.select(at, true);
        ApplyObjectRectFnV(w_, at, {dragged.x1, dragged.y1, dragged.x2, dragged.y2}, true);
    }
    // The originals are drawn where they were.
    for (const auto& [row, shape] : before_) {
        // before_ holds the rows whose copy failed too, so they go back as well.
        w_.shapes[row] = shape;
        w_.select(row, false);
    }
    sink_.refreshList();
}

// Control sets copying_ for a body drag, which leaves vertexDrag_ false, so the branches do not
// compete. The undo step is pushed after the document has the new values.
void CanvasGestures::finishDrag()
{
    sink_.position(last_);
    if (copying_) {
        copySelected();
    } else if (vertexDrag_) {
        writeDraggedPolygon();
    } else {
        for (std::size_t row = w_.doc.shownFirst(); row < w_.doc.shownEnd(); ++row) {
            if (!w_.selected(row)) continue;
            const CanvasShapeRec& s = w_.shapes[row];
            ApplyObjectRectFnV(w_, row, {s.x1, s.y1, s.x2, s.y2}, part_ == kHitBody);
        }
    }
    before_.clear();
    sink_.pushUndo();
    moved_ = false;
    copying_ = false;
    vertexDrag_ = false;
    sink_.redraw();
    sink_.capture(false);
    hot_ = -1;
    part_ = kHitNone;
    sink_.help(kHelpCleared);
}

void CanvasGestures::startTool(std::uint8_t kind)
{
    // Must come before creating_ is set, since cancelling a running tool clears that flag.
    CancelCanvasGestureFnV();
    creating_ = true;
    tool_ = kind;
    clicks_ = 0;
    polygon_.clear();
    const bool drawn = kind == kKindBox || kind == kKindLine || kind == kKindCircle || kind == kKindPolygon;
    sink_.cursor(kCursorToolFirst + kind);
    sink_.help(drawn ? kHelpDrawTool : kHelpPlace);
    sink_.capture(true);
}

void CanvasGestures::startAreaSelection()
{
    CancelCanvasGestureFnV();
    area_ = true;
    tool_ = kKindBox;
    sink_.cursor(kCursorArea);
    sink_.help(kHelpDrawTool);
    sink_.capture(true);
}

// This is the normal end of a tool as well as its cancel. It empties the band, polygon_ and area_,
// so the callers copy what they need beforehand.
void CanvasGestures::cancelCreation()
{
    sink_.capture(false);
    creating_ = false;
    area_ = false;
    hot_ = -1;
    buttonDown_ = false;
    moved_ = false;
    clicks_ = 0;
    polygon_.clear();
    w_.shapes[kRubberBandRow] = {};
    sink_.help(kHelpCleared);
    sink_.overlay();
}

void CanvasGestures::leftDownCreating(CanvasPoint p, DotPoint at)
{
    if (!p.inside) return cancelCreation();
    last_ = at;
    if (area_ || tool_ == kKindBox || tool_ == kKindLine || tool_ == kKindCircle) {
        w_.shapes[kRubberBandRow] = {.shape = tool_, .x1 = at.x, .y1 = at.y, .x2 = at.x, .y2 = at.y};
        sink_.help(kHelpDrawing);
        buttonDown_ = true;
        moved_ = false;
        sink_.overlay();
        return;
    }
    if (tool_ == kKindPolygon) {
        // One slot more than the clicks allowed, for the corner that follows the pointer. The
        // first click fills slot 0 and, as a start for that corner, slot 1; the second click fixes
        // slot 1 and opens slot 2.
        polygon_.resize(kMostPolygonClicks + 1);
        polygon_[static_cast<std::size_t>(clicks_)] = at;
        ++clicks_;
        polygon_[static_cast<std::size_t>(clicks_)] = at;
        w_.shapes[kRubberBandRow] = {.shape = tool_, .vertexCount = static_cast<std::uint16_t>(clicks_)};
        sink_.help(kHelpPolygonPoint);
        buttonDown_ = true;
        moved_ = true;
        sink_.overlay();
        return;
    }
    const std::uint8_t kind = tool_;
    cancelCreation();
    w_.NewShapeRect = {.x = at.x, .y = at.y, .placed = true};
    sink_.post(kCreateCommandBase + kind);
}

void CanvasGestures::leftUpCreating(DotPoint at)
{
    if (!buttonDown_) return;
    if (tool_ == kKindPolygon && !area_) {
        buttonDown_ = false;
        if (clicks_ < 2) return;
        const DotPoint rubber = polygon_[static_cast<std::size_t>(clicks_)];
        const int t = handleTolerance(w_.zoom);
        if (!IsNearPointFnBL(t, rubber.x, rubber.y, polygon_[0].x, polygon_[0].y) && clicks_ < kMostPolygonClicks)
            return;
        // The last click served to close the shape and is left out: three corners and a click on
        // the first again make clicks_ 4 and three vertices.
        std::vector<DotPoint> vertices(polygon_.begin(), polygon_.begin() + (clicks_ - 1));
        cancelCreation();
        // Braced initialisers are evaluated in order, so x and y are read before points takes the
        // vector over.
        w_.NewShapeRect = {.x = vertices[0].x, .y = vertices[0].y, .points = std::move(vertices), .placed = true};
        sink_.post(kCreateCommandBase + kKindPolygon);
        return;
    }
    const CanvasShapeRec band = w_.shapes[kRubberBandRow];
    const bool area = area_;
    const std::uint8_t kind = tool_;
    cancelCreation();
    if (area) {
        ClearSelectionFnV(w_);
        selectInBand(w_, band.x1, band.y1, at.x, at.y);
        sink_.selectionChanged();
        sink_.overlay();
        return;
    }
    // Dragging left or up gives a negative size: from x 80 to x 30 the width is -50.
    w_.NewShapeRect = {.x = band.x1, .y = band.y1, .width = at.x - band.x1, .height = at.y - band.y1, .placed = true};
    sink_.post(kCreateCommandBase + kind);
}

// A cancelled drag needs only its shapes back, since the document is written on release. With no
// tool and no drag running, the call does nothing and leaves the help text standing.
void CanvasGestures::CancelCanvasGestureFnV()
{
    if (creating_ || area_) {
        cancelCreation();
    } else if (moved_ && buttonDown_) {
        restoreSnapshot();
        moved_ = false;
        copying_ = false;
        vertexDrag_ = false;
        polygon_.clear();
        sink_.overlay();
        buttonDown_ = false;
        hover({last_.x, last_.y, true});
        // hover sets the cursor only when the part changes, but the drag may have left the copy
        // cursor showing.
        setCursorForPart();
    } else {
        return;
    }
    sink_.help(kHelpCleared);
}

void CanvasGestures::SetArrowKeyModeFnV(int command)
{
    // The three commands give 0 for scrolling, 1 for moving and 2 for resizing; others leave the
    // mode as it was.
    if (command < kArrowModeCommandFirst || command > kArrowModeCommandFirst + 2) return;
    arrowMode_ = command - kArrowModeCommandFirst;
}

void CanvasGestures::scrollKey(CanvasKey key)
{
    switch (key) {
        case CanvasKey::PageUp:
            // The first argument is true for sideways scrolling, so Shift turns the page keys
            // sideways.
            return sink_.scroll(shift_, kPageUp);
        case CanvasKey::PageDown:
            return sink_.scroll(shift_, kPageDown);
        case CanvasKey::Left:
            return sink_.scroll(true, kLineUp);
        case CanvasKey::Right:
            return sink_.scroll(true, kLineDown);
        case CanvasKey::Up:
            return sink_.scroll(false, kLineUp);
        case CanvasKey::Down:
            return sink_.scroll(false, kLineDown);
        default:
            return;
    }
}

void CanvasGestures::CanvasKeyDownFnV(CanvasKey key)
{
    const bool arrow =
        key == CanvasKey::Left || key == CanvasKey::Right || key == CanvasKey::Up || key == CanvasKey::Down;
    if (!arrow) endKeyBurst();
    switch (key) {
        case CanvasKey::Shift:
            shift_ = true;
            return;
        case CanvasKey::Control:
            // Control turns a running body drag into a copy; nothing is duplicated until the
            // button is released.
            if (!copying_ && buttonDown_ && part_ == kHitBody && hot_ >= 0) {
                copying_ = true;
                sink_.cursor(kCursorCopy);
                sink_.help(kHelpCopying);
            }
            ctrl_ = true;
            return;
        case CanvasKey::Escape:
            return CancelCanvasGestureFnV();
        default:
            break;
    }
    // Shift, Control and Escape are dealt with above; an arrow key could change the records in the
    // middle of a drag.
    if (buttonDown_) return sink_.beep();
    if (key == CanvasKey::PageUp || key == CanvasKey::PageDown || arrowMode_ == 0) {
        scrollKey(key);
    } else {
        using Fn = void (CanvasGestures::*)();
        // Left, right, up, down in move and in resize mode.
        constexpr Fn kMove[] = {&CanvasGestures::MoveSelectedLeftFnV, &CanvasGestures::MoveSelectedRightFnV,
                                &CanvasGestures::MoveSelectedUpFnV, &CanvasGestures::MoveSelectedDownFnV};
        constexpr Fn kResize[] = {&CanvasGestures::NarrowSelectedFnV, &CanvasGestures::WidenSelectedFnV,
                                  &CanvasGestures::ShortenSelectedFnV, &CanvasGestures::LengthenSelectedFnV};
        // CanvasKey must list Left, Right, Up and Down in this order without gaps: Down gives 3,
        // the last slot.
        const auto i = static_cast<std::size_t>(static_cast<int>(key) - static_cast<int>(CanvasKey::Left));
        (this->*(arrowMode_ == 1 ? kMove : kResize)[i])();
    }
    // Scrolling or moving may have put something else under the resting pointer.
    hover({last_.x, last_.y, true});
    setCursorForPart();
}

void CanvasGestures::CanvasKeyUpFnV(CanvasKey key)
{
    switch (key) {
        case CanvasKey::Shift:
            shift_ = false;
            return;
        case CanvasKey::Control:
            if (copying_) {
                copying_ = false;
                if (hot_ >= 0) sink_.cursor(kCursorArrow);
                if (buttonDown_) sink_.help(kHelpMoving);
            }
            ctrl_ = false;
            return;
        case CanvasKey::Left:
        case CanvasKey::Right:
        case CanvasKey::Up:
        case CanvasKey::Down:
            return endKeyBurst();
        default:
            return;
    }
}

// A held arrow key sends many presses and one release, so its whole run becomes one undo step. A
// second call does nothing.
void CanvasGestures::endKeyBurst()
{
    if (!burst_) return;
    burst_ = false;
    sink_.pushUndo();
}

void CanvasGestures::keyChanged()
{
    sink_.redraw();
    w_.doc.SetChangedFnV(true);
    burst_ = true;
}

// dx and dy count steps of moveStep_: -1 with a step of 2 takes x from 40 to 38. The scan covers
// the whole document, not just the shown range.
void CanvasGestures::keyMove(int dx, int dy)
{
    bool any = false;
    for (std::size_t n = w_.doc.count(); n-- > 0;) {
        if (!w_.selected(n) || !(w_.doc.entries()[n].flags & labelformat::kEntryDrawn)) continue;
        labelformat::Record r = w_.doc.record(n);
        if (r.size() < kRecY + 2) continue;
        const int ddx = dx * moveStep_, ddy = dy * moveStep_;
        r.setI16(kRecX, static_cast<std::int16_t>(r.i16(kRecX) + ddx));
        r.setI16(kRecY, static_cast<std::int16_t>(r.i16(kRecY) + ddy));
        // A polygon's corners have their own coordinates and must shift with the rectangle, or the
        // two would part.
        if (w_.doc.entries()[n].kind() == kKindPolygon && r.size() >= kPoints) {
            const int points =
                std::min<int>(r.u16(kPointCount), (static_cast<int>(r.size()) - static_cast<int>(kPoints)) / 4);
            for (int i = 0; i < points; ++i) {
                const std::size_t at = kPoints + 4u * static_cast<std::size_t>(i);
                r.setI16(at, static_cast<std::int16_t>(r.i16(at) + ddx));
                r.setI16(at + 2, static_cast<std::int16_t>(r.i16(at + 2) + ddy));
            }
        }
        any = true;
    }
    if (any) keyChanged();
}

void CanvasGestures::keyResize(bool vertical, int sign)
{
    const int pitch = vertical ? w_.grid.pitchY : w_.grid.pitchX;
    // A fifth of the grid pitch, at least 1: a pitch of 10 gives 2, a pitch of 3 gives 1.
    const int step = std::max(pitch / 5, 1);
    const bool growing = sign > 0;
    const std::size_t sizeAt = vertical ? kRecHeight : kRecWidth;
    bool any = false;
    for (std::size_t n = w_.doc.count(); n-- > 0;) {
        if (!w_.selected(n) || !(w_.doc.entries()[n].flags & labelformat::kEntryDrawn)) continue;
        const std::uint8_t kind = w_.doc.entries()[n].kind();
        labelformat::Record r = w_.doc.record(n);
        if (r.size() < kRecHeight + 2) continue;
        const int old = r.i16(sizeAt);
        int size = old + sign * step;
        // Kinds other than box, line and circle stop at 0; those three may go on into negative
        // sizes.
        if (!growing && size < 0 && !signedExtents(kind)) size = 0;
        r.setI16(sizeAt, static_cast<std::int16_t>(size));
        const std::size_t scaleAt = vertical ? kTextScaleY : kTextScaleX;
        if (textLike(kind) && r.size() >= scaleAt + 2)
            r.setU16(scaleAt, followingScale(old, size, r.u16(scaleAt), growing));
        const std::size_t setAt = vertical ? kImageSetHeight : kImageSetWidth;
        // An image has its size in a second place, which takes the same step; INT16_MIN as the
        // floor means no lower limit when growing.
        if (kind == kKindImage && r.size() >= setAt + 2)
            r.setI16(setAt, static_cast<std::int16_t>(std::max(r.i16(setAt) + sign * step, growing ? INT16_MIN : 0)));
        any = true;
    }
    if (any) keyChanged();
}

}  // namespace designer
