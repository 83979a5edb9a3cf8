// What the main window watches of the mouse and the keys beside its
// children's own handling: the two splitters (palette edge and canvas-list
// edge) with the dotted line of a running drag, and Tab and Enter in the
// main window and the object list. Both are event filters; neither keeps
// an event from the widget it was meant for unless it acted on it.
#pragma once

#include "designer/frame.h"
#include "main_layout.h"
#include "palette.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace designer {
class CanvasFeed;
}

namespace designer::app {

// The palette's tools started on the canvas: creation mode with the tool's
// cursor, or the posted dialog with the focus back on the canvas.
PaletteHost paletteHostOf(CanvasFeed& feed, QWidget& canvas);

enum class Splitter { None, CanvasList, PaletteCanvas };

// The parts of the client area the splitters lie between.
struct SplitterParts {
    QWidget* client = nullptr;  // the main window's client area
    std::function<QWidget*()> palette, frame, list;
    std::function<ClientArea()> area;
    // The rectangles of a new layout, given to the widgets.
    std::function<void(const MainRects&)> apply;
};

class Splitters : public QObject {
public:
    Splitters(SplitterParts parts, MainLayout& layout);
    // A widget whose mouse moves may arm a splitter (mouse tracking on).
    void watch(QWidget* w);

    Splitter armed() const { return armed_; }
    // The dragged line's client x, -1 when no drag runs.
    int lineX() const { return lineX_; }
    QWidget* line() const { return line_; }
    // The line's place: hidden at x 3 or less or beyond the width - 4.
    void DrawSplitterLineFnV(int clientX);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Part { Other, Main, Palette, Frame, List };
    Part partAt(QPoint clientPoint) const;
    void moved(QPoint at);
    void arm(Splitter s);
    void disarm();
    void released(int x);

    SplitterParts parts_;
    MainLayout& layout_;
    Splitter armed_ = Splitter::None;
    int lineX_ = -1;
    QWidget* line_;
};

// Tab moves the focus between the main window and the object list; Enter
// opens the current object's dialog (none past the last object) and gives
// the focus back to where it was.
class KeyHooks : public QObject {
public:
    KeyHooks(Frame& frame, std::vector<QPointer<QWidget>> mainWindow, std::function<QWidget*()> list);
    void watch(QWidget* w) { w->installEventFilter(this); }
    // The window Tab gave the focus to: the one the focus goes back to.
    std::function<void(QWidget*)> focusMoved;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inMain(const QWidget* w) const;
    bool inList(const QWidget* w) const;

    Frame& frame_;
    std::vector<QPointer<QWidget>> main_;
    std::function<QWidget*()> list_;
};

}  // namespace designer::app
