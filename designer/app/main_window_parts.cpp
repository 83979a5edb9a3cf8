// The main window's parts around the canvas frame: the toolbar on top, the
// tool palette at the left edge, the object list's place at the right, the
// splitters between them, the help line and the Tab and Enter keys.
#include "canvas_feed.h"
#include "canvas_widget.h"
#include "help_line.h"
#include "label_view.h"
#include "main_layout.h"
#include "main_window.h"
#include "palette.h"
#include "toolbar.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QTimer>

namespace designer::app {

namespace {

// Mouse moves carry the help line along: over the toolbar's controls and
// the palette's buttons it shows theirs, anywhere else (the canvas, the
// menus, a dialog) it goes, also when no leave came from the control.
class HelpTracker : public QObject {
public:
    HelpTracker(HelpLine& line, QObject* parent) : QObject(parent), line_(line) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return false;
        switch (event->type()) {
            case QEvent::Enter:
                line_.ShowToolHelpFnV(static_cast<QEnterEvent*>(event)->globalPosition().toPoint(), w);
                break;
            case QEvent::MouseMove: {
                // A move a control left to its parent stays the control's.
                const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                const QWidget* shown = line_.shownFor();
                if (shown && shown != w && w->isAncestorOf(shown) &&
                    shown->rect().contains(shown->mapFromGlobal(global)))
                    break;
                line_.ShowToolHelpFnV(global, w);
                break;
            }
            case QEvent::Leave:
                if (line_.shownFor() == w) line_.ShowToolHelpFnV({}, nullptr);
                break;
            case QEvent::MouseButtonPress:
                // A pressed button takes its help line away.
                line_.RemoveHelpLineFnV();
                break;
            default:
                break;
        }
        return false;
    }

private:
    HelpLine& line_;
};

QString helpTextOf(int id)
{
    return QString::fromStdString(uiText(id, interfaceLanguage()));
}

}  // namespace

void MainWindow::buildWindowParts()
{
    layout_ = std::make_unique<MainLayout>(settings_.paletteColumns, settings_.canvasShare);
    toolbar_ = new Toolbar(frame_,
                           {.canvasClient = [this] { return canvasClient(); },
                            .openColour =
                                [this](QWidget* button) {
                                    if (openColourWindow) openColourWindow(button);
                                },
                            .focusBack = [this] { giveFocusBack(); },
                            .zoomApplied = [this] { commandsChanged(); },
                            .setMoveStep = [this](int step) { view_->feed().gestures().setMoveStep(step); },
                            .setArrowMode =
                                [this](int command) { view_->feed().gestures().SetArrowKeyModeFnV(command); }},
                           client_);
    // The arrow keys scroll until another mode is chosen; they move by
    // the step kept with the window settings.
    toolbar_->SetArrowKeyModeFnV(kArrowModeFirstId);
    toolbar_->SetMoveStepFnV(settings_.moveStep);
    focusOwner_ = &view_->canvasWidget();
    PaletteHost tools = paletteHostOf(view_->feed(), view_->canvasWidget());
    // Creation mode makes the canvas the focus owner; a dialog opened at
    // once leaves the focus where it was.
    tools.startTool = [this, start = tools.startTool](std::uint8_t kind) {
        const bool placing = start(kind);
        if (placing) focusOwner_ = &view_->canvasWidget();
        return placing;
    };
    tools.focusBack = [this] { giveFocusBack(); };
    palette_ = new ToolPalette(std::move(tools), layout_->columns(), client_);
    helpLine_ = std::make_unique<HelpLine>(client_, helpTextOf, [this](const QWidget* w) {
        if (const int id = palette_->GetToolHelpIdFnUW(w)) return id;
        return toolbar_->controlId(w);
    });
    qApp->installEventFilter(new HelpTracker(*helpLine_, this));
    list_ = new QWidget(client_);
    list_->setObjectName("ObjectListPane");
    list_->setFocusPolicy(Qt::StrongFocus);
    splitters_ = new Splitters({.client = client_,
                                .palette = [this] { return static_cast<QWidget*>(palette_); },
                                .frame = [this] { return static_cast<QWidget*>(view_); },
                                .list = [this] { return list_; },
                                .area = [this] { return clientArea(); },
                                .apply = [this](const MainRects& r) { layoutWindowParts(r); }},
                               *layout_);
    splitters_->watch(view_);
    splitters_->watch(list_);
    keys_ = std::make_unique<KeyHooks>(frame_, std::vector<QPointer<QWidget>>{&view_->canvasWidget(), client_, this},
                                       [this] { return list_; });
    for (QWidget* w : {static_cast<QWidget*>(&view_->canvasWidget()), client_, list_}) keys_->watch(w);
    keys_->focusMoved = [this](QWidget* w) { focusOwner_ = w; };
    // The cursor-position field follows what the gestures made of the
    // pointer, once they have had the move.
    view_->canvasWidget().installEventFilter(this);
}

void MainWindow::setObjectList(QWidget* list)
{
    if (!list || list == list_) return;
    delete list_;
    list_ = list;
    list_->setParent(client_);
    list_->show();
    splitters_->watch(list_);
    keys_->watch(list_);
    layoutWindowParts(layout_->LayoutChildWindowsFnV(clientArea()));
}

void MainWindow::giveFocusBack()
{
    QWidget* owner = focusOwner_ ? focusOwner_.data() : &view_->canvasWidget();
    owner->setFocus(Qt::OtherFocusReason);
}

ClientArea MainWindow::clientArea() const
{
    // The status bar lies inside the canvas frame, under the canvas.
    return {.width = client_->width(),
            .height = client_->height(),
            .toolbarHeight = toolbar_ ? toolbar_->height() : 0,
            .statusHeight = 0};
}

void MainWindow::layoutWindowParts(const MainRects& r)
{
    toolbar_->setGeometry(0, 0, client_->width(), toolbar_->height());
    palette_->setColumns(layout_->columns());
    palette_->setGeometry(r.palette.x, r.palette.y, r.palette.width, r.palette.height);
    view_->setGeometry(r.frame.x, r.frame.y, r.frame.width, r.frame.height);
    list_->setGeometry(r.list.x, r.list.y, r.list.width, r.list.height);
    refitZoom();
}

// A fitted zoom follows the canvas's size (no change of the format): also
// when the canvas gets its size after the format was opened, as it does
// for a format opened before the window first shows.
void MainWindow::refitZoom()
{
    Workspace& w = frame_.workspace();
    if (frame_.document().header().zoom != 0) return;
    const double fit = GetFitZoomFnDB(w, canvasClient());
    if (fit != w.zoom) {
        w.zoom = fit;
        frame_.zoomChanged();
    }
}

void MainWindow::updateWindowParts()
{
    if (!toolbar_) return;
    for (const ToolbarEntry& e : kToolbarEntries)
        if (e.control == ToolbarControl::CommandButton)
            toolbar_->EnableToolbarButtonFnV(e.id, frame_.enabled(repeatedCommand(e.id)));
    toolbar_->refresh();
    // A colour label image holds at most 100 %: the two larger steps go.
    if (frame_.workspace().colourOutput)
        for (const int id : {kZoomFirstCommand, kZoomFirstCommand + 1})
            if (QAction* a = actions_.value(id)) {
                const QSignalBlocker block(a);
                a->setChecked(false);
                a->setEnabled(false);
            }
    // The boxes show the current object's font when the current object
    // changes, or another format opens whose current row keeps the
    // number; the defaults of new texts follow it then.
    const labelformat::FormatDocument& doc = frame_.document();
    const std::size_t row = doc.currentRow() < doc.count() ? doc.currentRow() : kNoObjectRow;
    if (row != fontShownFor_ || doc.path() != fontShownIn_) {
        fontShownFor_ = row;
        fontShownIn_ = doc.path();
        toolbar_->ShowObjectFontFnV(row);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A move the canvas holds while the pointer is beyond it (on the menu,
    // the rulers) keeps the field at the last place on the canvas.
    if (view_ && watched == &view_->canvasWidget() && event->type() == QEvent::MouseMove &&
        view_->canvasWidget().rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
        QTimer::singleShot(0, this, [this] {
            const DotPoint p = view_->feed().position();
            toolbar_->ShowCursorPosFnV(p.x, p.y);
        });
    if (view_ && watched == &view_->canvasWidget() && event->type() == QEvent::Resize) refitZoom();
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace designer::app
