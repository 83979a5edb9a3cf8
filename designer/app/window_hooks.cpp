/*
 * Connects Qt's events to the main window's layout, palette and editing. Splitters filters the
 * events of watched widgets: hovering near an edge arms a splitter, a left press starts the drag,
 * and the release computes and applies new rectangles. armed_ and lineX_ hold that state, with
 * lineX_ at -1 until the press. KeyHooks handles Tab and Enter according to which widget has the
 * focus, and paletteHostOf gives the palette its callbacks into the canvas.
 */
#include "window_hooks.h"

#include "canvas_feed.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace designer::app {

namespace {

// How far from an edge the splitter may be taken, in pixels.
constexpr int kSplitterReach = 2;

// A widget counts as within itself, which isAncestorOf alone would deny. Null on either side gives
// false.
bool within(const QWidget* w, const QWidget* ancestor)
{
    return w && ancestor && (w == ancestor || ancestor->isAncestorOf(w));
}

// The dotted line, drawn over everything of the client area.
class SplitterLine : public QWidget {
public:
    explicit SplitterLine(QWidget* parent) : QWidget(parent)
    {
        // Lets the mouse reach the widgets beneath, although the line is raised above them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        for (int y = 0; y < height(); y += 2) p.fillRect(0, y, 1, 1, Qt::black);
    }
};

}  // namespace

// The callbacks hold references, so feed and canvas must outlive the returned host.
PaletteHost paletteHostOf(CanvasFeed& feed, QWidget& canvas)
{
    return {.startTool =
                [&feed](std::uint8_t kind) {
                    feed.startTool(kind);
                    // Reports success only if the canvas has really gone into its creating state.
                    return feed.gestures().state() == CanvasGestures::State::Creating;
                },
            .setToolCursor = [&canvas](const QCursor& c) { canvas.setCursor(c); },
            .focusBack = [&canvas] { canvas.setFocus(Qt::OtherFocusReason); }};
}

// The base class reads parts.client before parts is moved from; the line is then created from the
// member parts_.
Splitters::Splitters(SplitterParts parts, MainLayout& layout)
    : QObject(parts.client), parts_(std::move(parts)), layout_(layout), line_(new SplitterLine(parts_.client))
{
    line_->setObjectName("SplitterLine");
    watch(parts_.client);
}

void Splitters::watch(QWidget* w)
{
    if (!w) return;
    // Without tracking, moves would arrive only while a button is held, and hovering could not arm
    // a splitter.
    w->setMouseTracking(true);
    w->installEventFilter(this);
}

// Bare client area and the line itself count as Main. The list is tested before the frame, so a
// list lying inside the frame is still reported as List.
Splitters::Part Splitters::partAt(QPoint at) const
{
    const QWidget* w = parts_.client->childAt(at);
    if (!w || w == line_) return Part::Main;
    if (within(w, parts_.list())) return Part::List;
    if (within(w, parts_.frame())) return Part::Frame;
    if (within(w, parts_.palette())) return Part::Palette;
    return Part::Other;
}

void Splitters::DrawSplitterLineFnV(int x)
{
    const ClientArea c = parts_.area();
    // With a width of 800 the line shows for x from 4 to 796. Beyond that it is only hidden: the
    // drag goes on.
    if (x <= 3 || x > c.width - 4) {
        line_->hide();
        return;
    }
    line_->setGeometry(x, c.toolbarHeight, 1, std::max(c.height - c.toolbarHeight - c.statusHeight, 0));
    line_->show();
    line_->raise();
}

void Splitters::arm(Splitter s)
{
    // Called again for each move over the edge, hence the test before grabbing the mouse.
    armed_ = s;
    parts_.client->setCursor(Qt::SplitHCursor);
    // A window not on the screen cannot hold the mouse; the state is kept.
    if (parts_.client->isVisible() && QWidget::mouseGrabber() != parts_.client) parts_.client->grabMouse();
}

void Splitters::disarm()
{
    armed_ = Splitter::None;
    lineX_ = -1;
    line_->hide();
    parts_.client->unsetCursor();
    if (QWidget::mouseGrabber() == parts_.client) parts_.client->releaseMouse();
}

void Splitters::moved(QPoint at)
{
    // During a drag only the line follows the mouse; the windows stay put until the release.
    if (armed_ != Splitter::None && lineX_ != -1) {
        lineX_ = at.x();
        DrawSplitterLineFnV(lineX_);
        return;
    }
    const QWidget* grabber = QWidget::mouseGrabber();
    // Another widget is holding the mouse, so its drag must not arm a splitter.
    if (grabber && grabber != parts_.client) return;
    const Part under = partAt(at);
    const QWidget* list = parts_.list();
    const QWidget* palette = parts_.palette();
    const QRect listRect = list ? list->geometry() : QRect();
    const QRect paletteRect = palette ? palette->geometry() : QRect();
    // The zone is the list's left edge and two pixels before it: 498 to 500 for a list at 500.
    const bool byList = list && at.x() >= listRect.x() - kSplitterReach && at.x() <= listRect.x() &&
                        at.y() >= listRect.top() && at.y() <= listRect.bottom() &&
                        (under == Part::List || under == Part::Frame || under == Part::Main);
    // The first pixel right of the palette, one more than QRect::right() gives.
    const int edge = paletteRect.x() + paletteRect.width();
    const bool byPalette = palette && at.x() >= edge && at.x() <= edge + kSplitterReach &&
                           at.y() >= paletteRect.top() && at.y() <= paletteRect.bottom() &&
                           (under == Part::List || under == Part::Frame);
    if (byList)
        arm(Splitter::CanvasList);
    else if (byPalette)
        arm(Splitter::PaletteCanvas);
    else if (armed_ != Splitter::None)
        disarm();
}

void Splitters::released(int x)
{
    // Taken before disarm resets it. Disarming first also frees the mouse and hides the line
    // before the windows move.
    const Splitter which = armed_;
    disarm();
    const ClientArea c = parts_.area();
    const MainRects r =
        which == Splitter::CanvasList ? layout_.MoveSplitterFnV(x, c) : layout_.LayoutMainWindowFnV(x, c);
    parts_.apply(r);
}

bool Splitters::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
        case QEvent::Resize:
            // Only the client's own resize causes a layout. Reacting to the children's would start
            // another one from each rectangle applied.
            if (watched == parts_.client) parts_.apply(layout_.LayoutChildWindowsFnV(parts_.area()));
            return false;
        case QEvent::MouseMove: {
            const auto* m = static_cast<QMouseEvent*>(event);
            // The event may come from any watched widget, so its position is converted to client
            // coordinates by way of the screen.
            moved(parts_.client->mapFromGlobal(m->globalPosition().toPoint()));
            return false;
        }
        case QEvent::MouseButtonPress: {
            const auto* m = static_cast<QMouseEvent*>(event);
            // An unarmed press goes on to the widget; an armed one is consumed and starts the
            // drag.
            if (armed_ == Splitter::None || m->button() != Qt::LeftButton) return false;
            lineX_ = parts_.client->mapFromGlobal(m->globalPosition().toPoint()).x();
            DrawSplitterLineFnV(lineX_);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const auto* m = static_cast<QMouseEvent*>(event);
            if (armed_ == Splitter::None || lineX_ == -1 || m->button() != Qt::LeftButton) return false;
            released(parts_.client->mapFromGlobal(m->globalPosition().toPoint()).x());
            return true;
        }
        default:
            return false;
    }
}

KeyHooks::KeyHooks(Frame& frame, std::vector<QPointer<QWidget>> mainWindow, std::function<QWidget*()> list)
    : QObject(nullptr), frame_(frame), main_(std::move(mainWindow)), list_(std::move(list))
{
}

// Matches the listed widgets exactly, not their children, unlike inList. Widgets already destroyed
// are null in their QPointer and are skipped.
bool KeyHooks::inMain(const QWidget* w) const
{
    for (const QPointer<QWidget>& m : main_)
        if (m && m == w) return true;
    return false;
}

bool KeyHooks::inList(const QWidget* w) const
{
    return within(w, list_ ? list_() : nullptr);
}

// Goes by the focus widget, not the watched object. Keys pressed with the focus elsewhere pass
// through.
bool KeyHooks::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    QWidget* focus = QApplication::focusWidget();
    const bool list = inList(focus);
    if (!list && !inMain(focus)) return false;
    if (key == Qt::Key_Tab) {
        // Switches between the list and the first main widget, so main_ must not be empty. Tab is
        // consumed even when there is no target.
        QWidget* target = list ? main_.front().data() : list_();
        if (target) target->setFocus(Qt::TabFocusReason);
        if (target && focusMoved) focusMoved(target);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Editing may destroy the focused widget; the QPointer then turns null and the focus is
        // left alone.
        const QPointer<QWidget> back = focus;
        const labelformat::FormatDocument& doc = frame_.document();
        // With no valid current row nothing is edited, but the key is still consumed.
        if (doc.currentRow() < doc.count()) frame_.edit().EditObjectFnV(doc.currentRow(), 0);
        if (back) back->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

}  // namespace designer::app
