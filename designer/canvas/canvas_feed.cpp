#include "canvas_feed.h"

#include "labelformat/fmt.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>
#include <array>

namespace designer {

namespace {

using namespace labelformat;

struct CursorRow {
    int id;
    Qt::CursorShape shape;
};
// The tools' and the area selection's cursors are the cross; a resource
// cursor has the nearest system shape.
constexpr std::array<CursorRow, 10> kCursors{{
    {kCursorClass, Qt::CrossCursor},
    {kCursorArrow, Qt::ArrowCursor},
    {kCursorSizeNwSe, Qt::SizeFDiagCursor},
    {kCursorSizeNeSw, Qt::SizeBDiagCursor},
    {kCursorSizeNs, Qt::SizeVerCursor},
    {kCursorSizeWe, Qt::SizeHorCursor},
    {kCursorMove, Qt::SizeAllCursor},
    {kCursorVertex, Qt::PointingHandCursor},
    {kCursorCopy, Qt::DragCopyCursor},
    {kCursorArea, Qt::CrossCursor},
}};

Qt::CursorShape shapeOf(int id)
{
    for (const CursorRow& r : kCursors)
        if (r.id == id) return r.shape;
    return Qt::CrossCursor;
}

struct KeyRow {
    int vk;
    CanvasKey key;
};
constexpr std::array<KeyRow, 9> kKeys{{
    {kVkShift, CanvasKey::Shift},
    {kVkControl, CanvasKey::Control},
    {kVkEscape, CanvasKey::Escape},
    {kVkPageUp, CanvasKey::PageUp},
    {kVkPageDown, CanvasKey::PageDown},
    {kVkLeft, CanvasKey::Left},
    {kVkRight, CanvasKey::Right},
    {kVkUp, CanvasKey::Up},
    {kVkDown, CanvasKey::Down},
}};

const KeyRow* keyOf(int vk)
{
    for (const KeyRow& r : kKeys)
        if (r.vk == vk) return &r;
    return nullptr;
}

// Kinds the palette never hands to the canvas: their dialogs open at once.
constexpr std::array<std::uint8_t, 7> kUndrawnKinds{kKindHistory,   kKindFunction, kKindItemJump,     kKindConditional,
                                                    kKindSplitCell, kKindRepeat,   kKindInsertedLabel};

// Tells of the canvas's window being blocked by a modal dialog. The hover
// over an object holds the mouse; a dialog opened then (by Enter, a menu)
// would otherwise get none of the clicks until the pointer moved.
class BlockWatch : public QObject {
public:
    explicit BlockWatch(std::function<void()> blocked) : blocked_(std::move(blocked)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowBlocked) blocked_();
        return false;
    }

private:
    std::function<void()> blocked_;
};

}  // namespace

std::string canvasHelpText(int id)
{
    return uiText(id, interfaceLanguage());
}

CanvasFeed::CanvasFeed(Frame& frame, Canvas& canvas, CanvasWidget& widget)
    : frame_(frame),
      canvas_(canvas),
      widget_(widget),
      gestures_(frame.workspace(), *this),
      blockWatch_(std::make_unique<BlockWatch>([this] { blocked(); }))
{
    widget_.setInput(this);
}

CanvasFeed::~CanvasFeed()
{
    if (captured_) widget_.releaseMouse();
    widget_.setInput(nullptr);
}

void CanvasFeed::startTool(std::uint8_t kind)
{
    if (std::find(kUndrawnKinds.begin(), kUndrawnKinds.end(), kind) != kUndrawnKinds.end()) {
        post(kCreateCommandBase + kind);
        return;
    }
    gestures_.startTool(kind);
    focus();
}

ClientSize CanvasFeed::client() const
{
    return {widget_.width(), widget_.height()};
}

CanvasPoint CanvasFeed::pointOf(Pixel at) const
{
    const Workspace& w = frame_.workspace();
    const bool inside = at.x >= 0 && at.y >= 0 && at.x < widget_.width() && at.y < widget_.height();
    return {CanvasToLabelXFnSW(w, at.x), CanvasToLabelYFnSW(w, at.y), inside};
}

void CanvasFeed::syncKeys(KeyState keys)
{
    if (keys.shift != shiftHeld_) key(kVkShift, keys.shift);
    if (keys.ctrl || ctrlHeld_) key(kVkControl, keys.ctrl);
}

bool CanvasFeed::samePlace(Pixel at)
{
    const Workspace& w = frame_.workspace();
    const Pixel scroll{w.scrollX, w.scrollY};
    const bool same = at == last_ && scroll == lastScroll_;
    last_ = at;
    lastScroll_ = scroll;
    return same;
}

void CanvasFeed::leftPressed(Pixel at, KeyState keys)
{
    samePlace(at);
    syncKeys(keys);
    buttonDown_ = true;
    gestures_.CanvasLeftDownFnV(pointOf(at));
}

void CanvasFeed::rightPressed(Pixel at, KeyState keys)
{
    syncKeys(keys);
    gestures_.CanvasRightDownFnV(pointOf(at));
}

void CanvasFeed::moved(Pixel at, KeyState keys)
{
    syncKeys(keys);
    // A move that goes nowhere (the window system repeats one now and then)
    // would turn a plain click into a drag of no distance.
    if (samePlace(at)) return;
    const CanvasGestures::State s = gestures_.state();
    if (buttonDown_ || s == CanvasGestures::State::Creating || s == CanvasGestures::State::AreaSelection) {
        // Past the window's edge the view scrolls under the pointer.
        Workspace& w = frame_.workspace();
        const std::int32_t x = w.scrollX, y = w.scrollY;
        at = AutoScrollCanvasFnV(w, at, client());
        scrollMoved(x, y);
    }
    gestures_.CanvasMouseMoveFnV(pointOf(at));
}

void CanvasFeed::leftReleased(Pixel at, KeyState keys)
{
    samePlace(at);
    syncKeys(keys);
    buttonDown_ = false;
    gestures_.CanvasLeftUpFnV(pointOf(at));
}

void CanvasFeed::doubleClicked(Pixel, KeyState keys)
{
    syncKeys(keys);
    gestures_.CanvasDoubleClickFnV();
}

void CanvasFeed::key(int virtualKey, bool down)
{
    const KeyRow* k = keyOf(virtualKey);
    if (!k) return;
    if (k->key == CanvasKey::Shift) shiftHeld_ = down;
    if (k->key == CanvasKey::Control) ctrlHeld_ = down;
    if (down)
        gestures_.CanvasKeyDownFnV(k->key);
    else
        gestures_.CanvasKeyUpFnV(k->key);
}

void CanvasFeed::keyPressed(int virtualKey, KeyState)
{
    key(virtualKey, true);
}

void CanvasFeed::keyReleased(int virtualKey, KeyState)
{
    key(virtualKey, false);
}

void CanvasFeed::focusLost()
{
    gestures_.endKeyBurst();
}

void CanvasFeed::changed()
{
    if (commandsChanged) commandsChanged();
}

void CanvasFeed::pushUndo()
{
    frame_.undoStep();
    changed();
}

void CanvasFeed::redraw()
{
    canvas_.showNonPrinting = frame_.showsNonPrinting();
    canvas_.redraw();
    // A gesture that ends redraws: its outlines are at rest again.
    syncOverlay();
    widget_.RepaintCanvasFnV();
}

void CanvasFeed::overlay()
{
    syncOverlay();
    widget_.overlayChanged();
}

void CanvasFeed::syncOverlay()
{
    CanvasOverlay& o = widget_.overlay();
    const Workspace& w = frame_.workspace();
    const CanvasGestures::State s = gestures_.state();
    o.moved = gestures_.dragging();
    o.hitPart = gestures_.hitPart();
    o.rubberBand = w.shapes.size() > kRubberBandRow && w.shapes[kRubberBandRow].shape != 0;
    o.areaMode = s == CanvasGestures::State::AreaSelection;
    // The polygon being drawn runs to its rubber point; a dragged vertex
    // moves within the whole polygon.
    const std::vector<DotPoint>& points = gestures_.polygonPoints();
    std::size_t shown = 0;
    if (s == CanvasGestures::State::Creating && gestures_.clickCount() > 0)
        shown = std::min(points.size(), static_cast<std::size_t>(gestures_.clickCount()) + 1);
    else if (o.moved && gestures_.hitPart() >= kHitVertex)
        shown = points.size();
    o.polygonPoints.clear();
    for (std::size_t i = 0; i < shown; ++i) o.polygonPoints.push_back({points[i].x, points[i].y});
    o.polygonOffset = o.moved && gestures_.hitPart() == kHitBody ? polygonDragOffset() : Pixel{0, 0};
}

// How far the selected polygons have been dragged: their outlines are
// their stored corners moved by it (all move alike).
Pixel CanvasFeed::polygonDragOffset() const
{
    const Workspace& w = frame_.workspace();
    for (std::size_t row = w.doc.shownFirst(); row < w.doc.shownEnd(); ++row) {
        if (!w.selected(row) || w.doc.entries()[row].kind() != kKindPolygon) continue;
        const std::vector<DotPoint> corners = polygonVertexDots(w, row);
        if (corners.empty()) continue;
        std::int32_t left = corners.front().x, top = corners.front().y;
        for (const DotPoint& c : corners) left = std::min(left, c.x), top = std::min(top, c.y);
        return {w.shapes[row].x1 - left, w.shapes[row].y1 - top};
    }
    return {0, 0};
}

void CanvasFeed::cursor(int id)
{
    cursor_ = id;
    widget_.setCursor(shapeOf(id));
}

void CanvasFeed::help(int id)
{
    help_ = id;
    StatusBar& bar = frame_.statusBar();
    if (id == kHelpCleared)
        bar.ClearStatusMessageFnV();
    else
        bar.ShowStatusMessageFnV(canvasHelpText(id));
    if (statusChanged) statusChanged();
}

void CanvasFeed::capture(bool on)
{
    if (on == captured_) return;
    captured_ = on;
    // A window not on the screen cannot hold the mouse; the state is kept.
    if (!widget_.isVisible()) return;
    if (on) {
        // The window is known now that it shows; installed again, the
        // watch stays one.
        widget_.window()->installEventFilter(blockWatch_.get());
        widget_.grabMouse();
    } else {
        widget_.releaseMouse();
    }
}

void CanvasFeed::blocked()
{
    if (!captured_) return;
    // The next hover over an object takes the mouse again.
    captured_ = false;
    widget_.releaseMouse();
}

// Posted, not called: the dialog a command opens must not run inside the
// mouse handler that asked for it. Gone with the window, the call is
// dropped.
void CanvasFeed::later(std::function<void(Frame&)> work)
{
    Frame& frame = frame_;
    QMetaObject::invokeMethod(
        &widget_, [&frame, work = std::move(work)] { work(frame); }, Qt::QueuedConnection);
}

void CanvasFeed::post(int command)
{
    later([command](Frame& frame) { frame.FmtCommandFnV(command); });
}

void CanvasFeed::editObject(std::size_t row)
{
    later([row](Frame& frame) { frame.edit().EditObjectFnV(row, 0); });
}

void CanvasFeed::scrollMoved(std::int32_t x, std::int32_t y)
{
    const Workspace& w = frame_.workspace();
    if (w.scrollX == x && w.scrollY == y) return;
    if (scrolled)
        scrolled();
    else
        widget_.RepaintCanvasFnV();
}

void CanvasFeed::scroll(bool horizontal, ScrollRequest request)
{
    Workspace& w = frame_.workspace();
    const std::int32_t x = w.scrollX, y = w.scrollY;
    ScrollCanvasFnBL(w, horizontal, request, 0, client());
    scrollMoved(x, y);
}

void CanvasFeed::beep()
{
    ++beeps_;
    QApplication::beep();
}

void CanvasFeed::selectionChanged()
{
    widget_.overlayChanged();
    changed();
}

void CanvasFeed::refreshList()
{
    changed();
}

void CanvasFeed::position(DotPoint p)
{
    position_ = p;
    // The crosshair follows the pointer while a new object is placed.
    CanvasOverlay& o = widget_.overlay();
    const CanvasGestures::State s = gestures_.state();
    const Workspace& w = frame_.workspace();
    const Pixel at{LabelToCanvasXFnSW(w, p.x), LabelToCanvasYFnSW(w, p.y)};
    bool changedOverlay = ToggleCrosshairFnV(o, false, o.crosshairAt);
    if (s == CanvasGestures::State::Creating) changedOverlay |= ToggleCrosshairFnV(o, true, at);
    if (changedOverlay) widget_.overlayChanged();
}

void CanvasFeed::focus()
{
    widget_.setFocus(Qt::MouseFocusReason);
}

}  // namespace designer
