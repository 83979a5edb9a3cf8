// What the user does on the label canvas with the mouse and the keys,
// apart from any widget: hover feedback, selecting, moving and resizing
// (by mouse and by arrow keys), copying with Ctrl, drawing new objects,
// the area selection, Escape and the scroll keys. The canvas widget feeds
// it positions in image dots and keys; it answers through a sink (redraw,
// overlay, cursor, help text, capture, posted commands, undo steps). While
// a gesture runs only the shape rows change; its end writes them into the
// records, records one undo step and asks for one redraw.
#pragma once

#include "designer/view.h"
#include "designer/workspace.h"

#include <array>
#include <cstdint>
#include <vector>

namespace designer {

// The parts of an object the pointer may be over.
enum HitPart : int {
    kHitNone = 0,
    kHitBody = 1,
    kHitLineStart = 2,
    kHitLineEnd = 3,
    kHitTopLeft = 4,
    kHitTopRight = 5,
    kHitBottomRight = 6,
    kHitBottomLeft = 7,
    kHitTop = 8,
    kHitBottom = 9,
    kHitLeft = 10,
    kHitRight = 11,
    kHitVertex = 100,  // + the vertex index
};

// Cursors: the resource cursors by number (2710 + kind for the tools) and
// the system ones below 100.
enum CanvasCursor : int {
    kCursorClass = 0,  // the cross
    kCursorArrow = 1,
    kCursorSizeNwSe = 2,
    kCursorSizeNeSw = 3,
    kCursorSizeNs = 4,
    kCursorSizeWe = 5,
    kCursorMove = 2701,
    kCursorVertex = 2702,
    kCursorCopy = 2703,
    kCursorArea = 2705,
    kCursorToolFirst = 2710,
};

// Help-line texts by resource number.
enum CanvasHelp : int {
    kHelpCleared = 0,
    kHelpPlace = 3500,
    kHelpDrawTool = 3501,
    kHelpDrawing = 3502,
    kHelpPolygonPoint = 3503,
    kHelpMoving = 3504,
    kHelpCopying = 3505,
    kHelpOverBody = 3506,
    kHelpOverHandle = 3507,
};

inline constexpr int kCreateCommandBase = 2450;  // + object kind
inline constexpr int kAreaSelectCommand = 2110;
inline constexpr int kArrowModeCommandFirst = 3050;  // scroll, move, resize
// The rubber band's shape row.
inline constexpr std::size_t kRubberBandRow = 999;
// A polygon ends at its 30th click, which is no vertex.
inline constexpr int kMostPolygonClicks = 30;

enum class CanvasKey { Shift, Control, Escape, PageUp, PageDown, Left, Right, Up, Down };

// A position the canvas hands over: image dots, unsnapped; inside false
// when the pointer's window position lies outside the canvas's client area.
struct CanvasPoint {
    std::int32_t x = 0, y = 0;
    bool inside = true;
};

// 3 screen pixels in image dots at the zoom.
int handleTolerance(double zoom);
bool IsNearPointFnBL(int tolerance, std::int32_t x, std::int32_t y, std::int32_t px, std::int32_t py);
bool IsNearSegmentFnBL(std::int32_t x, std::int32_t y, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                       std::int32_t y2, int tolerance);
// The point's direction from the centre in tenths of a degree, counter-
// clockwise from the positive x axis with y up, 0 to 3599.
int pointAngle(std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy);
// Whether the direction (tenths of a degree) lies on the curve the circle
// painter draws for a record's start and end angles.
bool onDrawnArc(int angle, std::int16_t startAngle, std::int16_t endAngle);

// A polygon's vertices in image dots (margins included).
std::vector<DotPoint> polygonVertexDots(const Workspace& w, std::size_t row);

struct Hit {
    int row = -1;
    int part = kHitNone;
};
// Selected rows first, then the others; topFirst visits the shown range
// from its last row.
Hit HitTestObjectFnSW(const Workspace& w, CanvasPoint p, bool topFirst);

// What a gesture asks of the screens.
class CanvasSink {
public:
    virtual ~CanvasSink() = default;
    virtual void pushUndo() {}
    // The label image again (the records changed).
    virtual void redraw() {}
    // The outlines, handles, rubber band or crosshair changed: the overlay
    // is painted again from the state, the image stays.
    virtual void overlay() {}
    virtual void cursor(int /*id*/) {}
    virtual void help(int /*id*/) {}
    virtual void capture(bool /*on*/) {}
    virtual void post(int /*command*/) {}
    virtual void scroll(bool /*horizontal*/, ScrollRequest /*request*/) {}
    virtual void beep() {}
    // The object list follows the selected flags and the current row.
    virtual void selectionChanged() {}
    // Rows were added: the object list is filled again.
    virtual void refreshList() {}
    virtual void showFont(std::size_t /*row*/) {}
    // The cursor-position field and the crosshair.
    virtual void position(DotPoint /*p*/) {}
    // The main window takes the keyboard focus.
    virtual void focus() {}
    // The object's property dialog (a double click on it).
    virtual void editObject(std::size_t /*row*/) {}
};

class CanvasGestures {
public:
    enum class State { Idle, Hovering, Pressed, Dragging, Copying, Creating, AreaSelection };

    CanvasGestures(Workspace& w, CanvasSink& sink) : w_(w), sink_(sink) {}

    void CanvasMouseMoveFnV(CanvasPoint p);
    void CanvasLeftDownFnV(CanvasPoint p);
    void CanvasLeftUpFnV(CanvasPoint p);
    void CanvasRightDownFnV(CanvasPoint p);
    // A double click on the hot object opens its dialog; the hover starts
    // afresh.
    void CanvasDoubleClickFnV();
    void CanvasKeyDownFnV(CanvasKey key);
    void CanvasKeyUpFnV(CanvasKey key);
    void CancelCanvasGestureFnV();

    // A palette tool: creation mode for the kind.
    void startTool(std::uint8_t kind);
    // Command 2110.
    void startAreaSelection();
    // Commands 3050-3052.
    void SetArrowKeyModeFnV(int command);

    void MoveSelectedLeftFnV() { keyMove(-1, 0); }
    void MoveSelectedRightFnV() { keyMove(1, 0); }
    void MoveSelectedUpFnV() { keyMove(0, -1); }
    void MoveSelectedDownFnV() { keyMove(0, 1); }
    void NarrowSelectedFnV() { keyResize(false, -1); }
    void WidenSelectedFnV() { keyResize(false, 1); }
    void ShortenSelectedFnV() { keyResize(true, -1); }
    void LengthenSelectedFnV() { keyResize(true, 1); }
    // Arrow-key changes since the last undo step become one step (a burst
    // ends at the key's release or at the next other input).
    void endKeyBurst();

    State state() const;
    int hotRow() const { return hot_; }
    int hitPart() const { return part_; }
    int arrowKeyMode() const { return arrowMode_; }
    // The keyboard move step in 0.1 mm.
    void setMoveStep(int tenthsMm) { moveStep_ = tenthsMm; }
    int moveStep() const { return moveStep_; }
    // The polygon being drawn or whose vertex is dragged (dots).
    const std::vector<DotPoint>& polygonPoints() const { return polygon_; }
    int clickCount() const { return clicks_; }
    // The outlines are red drag outlines (else handles at rest).
    bool dragging() const { return buttonDown_ && moved_ && !creating_ && !area_; }

private:
    void hover(CanvasPoint p);
    void setCursorForPart();
    void leftDownOnObjects(CanvasPoint p);
    void leftDownCreating(CanvasPoint p, DotPoint snapped);
    void leftUpCreating(DotPoint snapped);
    void dragStep(DotPoint p);
    void finishDrag();
    void copySelected();
    void cancelCreation();
    void finishArea();
    void takeSelection(int row, bool shift);
    void snapshot();
    void restoreSnapshot();
    void loadPolygon(std::size_t row);
    void writeDraggedPolygon();
    void keyMove(int dx, int dy);
    void keyResize(bool vertical, int sign);
    void keyChanged();
    void scrollKey(CanvasKey key);
    DotPoint snapped(CanvasPoint p) const;

    Workspace& w_;
    CanvasSink& sink_;
    int hot_ = -1, part_ = kHitNone;
    bool buttonDown_ = false, moved_ = false, copying_ = false, shift_ = false, ctrl_ = false;
    bool creating_ = false, area_ = false, vertexDrag_ = false, burst_ = false;
    std::uint8_t tool_ = 0;
    DotPoint last_;
    std::vector<DotPoint> polygon_;
    int clicks_ = 0;
    int arrowMode_ = 0, moveStep_ = 1;
    // The shape rows as they were when the drag began (Escape puts them back).
    std::vector<std::pair<std::size_t, CanvasShapeRec>> before_;
};

}  // namespace designer
