// Between the canvas window and the gestures: window pixels become image
// dots at the view's zoom and scroll, virtual keys become the gestures'
// keys, and what the gestures ask for (a redraw, the overlay, a cursor, the
// help line, the capture, a posted command, a scroll, a beep, the focus)
// is done on the canvas, its window and the frame. The gestures keep the
// state; this only carries it across.
#pragma once

#include "canvas_widget.h"
#include "designer/frame.h"
#include "designer/gestures.h"

#include <functional>
#include <memory>

namespace designer {

class CanvasFeed : public CanvasInput, public CanvasSink {
public:
    CanvasFeed(Frame& frame, Canvas& canvas, CanvasWidget& widget);
    ~CanvasFeed() override;
    CanvasFeed(const CanvasFeed&) = delete;
    CanvasFeed& operator=(const CanvasFeed&) = delete;

    CanvasGestures& gestures() { return gestures_; }
    // The canvas half of starting a palette tool: creation mode for the
    // kind, or at once the creation command of a kind that is never drawn.
    void startTool(std::uint8_t kind);

    // What the window shows of the gestures, for the status and the tests.
    int cursorId() const { return cursor_; }
    int helpId() const { return help_; }
    bool captured() const { return captured_; }
    int beeps() const { return beeps_; }
    DotPoint position() const { return position_; }

    // The view's own answers: the status bar painted again, the scroll
    // bars and rulers after a scroll, the commands' states after a change.
    std::function<void()> statusChanged, scrolled, commandsChanged;

    // CanvasInput
    void leftPressed(Pixel at, KeyState keys) override;
    void rightPressed(Pixel at, KeyState keys) override;
    void moved(Pixel at, KeyState keys) override;
    void leftReleased(Pixel at, KeyState keys) override;
    void doubleClicked(Pixel at, KeyState keys) override;
    void keyPressed(int virtualKey, KeyState keys) override;
    void keyReleased(int virtualKey, KeyState keys) override;
    void focusLost() override;

    // CanvasSink
    void pushUndo() override;
    void redraw() override;
    void overlay() override;
    void cursor(int id) override;
    void help(int id) override;
    void capture(bool on) override;
    void post(int command) override;
    void scroll(bool horizontal, ScrollRequest request) override;
    void beep() override;
    void selectionChanged() override;
    void refreshList() override;
    void position(DotPoint p) override;
    void focus() override;
    void editObject(std::size_t row) override;

private:
    CanvasPoint pointOf(Pixel at) const;
    ClientSize client() const;
    // The Shift and Ctrl states of a mouse event reach the gestures as the
    // keys would (a held Ctrl repeats, so a copy starts while it is held).
    void syncKeys(KeyState keys);
    void key(int virtualKey, bool down);
    void scrollMoved(std::int32_t x, std::int32_t y);
    void changed();
    void later(std::function<void(Frame&)> work);
    Pixel polygonDragOffset() const;
    // The window's overlay state from the gestures'.
    void syncOverlay();
    // Whether the pointer stands where the last event had it, over the same
    // part of the label.
    bool samePlace(Pixel at);

    // Lets the mouse go when a modal dialog blocks the canvas's window.
    void blocked();

    Frame& frame_;
    Canvas& canvas_;
    CanvasWidget& widget_;
    CanvasGestures gestures_;
    bool buttonDown_ = false, shiftHeld_ = false, ctrlHeld_ = false, captured_ = false;
    int cursor_ = kCursorClass, help_ = kHelpCleared, beeps_ = 0;
    DotPoint position_;
    Pixel last_{-1, -1}, lastScroll_{-1, -1};
    std::unique_ptr<QObject> blockWatch_;
};

// The help line's text of a help number; empty for 0 and unknown ones.
std::string canvasHelpText(int id);

}  // namespace designer
