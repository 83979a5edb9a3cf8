/*
 * Gives Qt windows shared keyboard, focus, wheel and timer behaviour, with small helpers for
 * placing windows and sizing drop-downs. The key, highlight and wheel filters sit on the whole
 * application, because a filter on the window would miss events sent to its children; each then
 * picks out the events of its own window. They need a QApplication when built and are children of
 * their window, so they go when it goes. Work that must follow Qt's own handling of an event is
 * put off with a zero timer.
 */
#include "platform/ui/screen.h"

#include "platform/ui/units.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

namespace platform::ui {
namespace {

// An application filter sees every kind of object, so the type test must come before the cast.
// isAncestorOf stops at window borders: a dialog opened over this window is not inside it.
bool inside(const QWidget* window, QObject* watched)
{
    if (!watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    return w == window || window->isAncestorOf(w);
}

bool isEntryBox(QObject* o)
{
    return qobject_cast<QLineEdit*>(o) || qobject_cast<QAbstractSpinBox*>(o) || qobject_cast<QComboBox*>(o);
}

// The application sees a key once per widget it passes through; the window's
// filters act only on the widget that has the focus.
bool isFocusTarget(QObject* watched)
{
    return watched == QApplication::focusWidget() || !QApplication::focusWidget();
}

// An editor laid over a grid cell takes Enter and Esc itself (it commits or
// cancels); the window must not turn them into Tab or its own keys first.
bool inCellEditor(QObject* watched, const QWidget* window)
{
    // The mark may sit on a parent of the watched widget, as with the line box inside a combo box,
    // so the walk goes up to the window.
    for (QObject* o = watched; o && o != window; o = o->parent())
        if (o->property(kCellEditorProperty).toBool()) return true;
    return false;
}

}  // namespace

int functionKeyNumber(int qtKey)
{
    // F1 gives 1 and F12 gives 12; any other key gives 0, which callers can use as "not a function
    // key".
    return qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12 ? qtKey - Qt::Key_F1 + 1 : 0;
}

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), window_(window), handler_(std::move(handler))
{
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !inside(window_, watched) || !isFocusTarget(watched)) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int k = key->key();
    // Must come before the handler is called, or the window could swallow the key that ends the
    // cell edit.
    if ((k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape) && inCellEditor(watched, window_))
        return false;
    if (functionKeyNumber(k) || k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter) {
        // Only a handler that returns true uses up the key; after false, Enter can still become
        // Tab below.
        if (handler_ && handler_(k, key->modifiers())) return true;
    }
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && enterMovesFocus_ && isEntryBox(watched)) {
        // The Tab passes through this filter again, but no branch here takes Tab, so it reaches
        // the box and moves the focus. Returning true keeps the original Enter from going further.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(watched, &tab);
        return true;
    }
    return false;
}

FocusHighlight::FocusHighlight(QWidget* window) : QObject(window), window_(window)
{
    qApp->installEventFilter(this);
}

void highlightText(QLineEdit* box)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, toQColor(kFocusColor));
    box->setPalette(p);
    box->selectAll();
}

bool FocusHighlight::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || !inside(window_, watched)) return false;
    if (event->type() == QEvent::FocusIn) {
        // A click places the caret after focus-in; select once it has.
        highlightText(box);
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving sets the fixed background colour; the colour the box had before is not
        // remembered.
        QPalette p = box->palette();
        p.setColor(QPalette::Base, toQColor(kWindowBackground));
        box->setPalette(p);
    }
    return false;
}

// The raise lifts the window by half its size, since it is taken off before halving. On a 1920 x
// 1080 screen at the origin, an 800 x 600 window with a raise of 100 pixels goes to x 560, y 190
// instead of 240.
void centerOnScreen(QWidget* window, int raiseTwips)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    const QSize size = window->frameGeometry().size();
    const int raise = pixelsFromTwips(raiseTwips);
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height() - raise) / 2);
}

namespace {

constexpr const char* kFitsItemsProperty = "platformUiFitsItems";
// Room beside the longest item: its inset on both sides.
constexpr int kListTextMarginPixels = 12;

void widenDropDown(QComboBox& box)
{
    QAbstractItemView* view = box.view();
    const QFontMetrics metrics(view->font());
    int widest = 0;
    for (int i = 0; i < box.count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(box.itemText(i)));
    // Room for the scroll bar is kept whether or not it shows. A widest text of 100, a frame of 1
    // and a bar of 15 give 100 + 2 + 15 + 12 = 129 pixels.
    const int frame = 2 * view->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                      view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + kListTextMarginPixels;
    view->setMinimumWidth(widest > 0 ? widest + frame : 0);
}

}  // namespace

void fitDropDownToItems(QComboBox& box)
{
    // The mark keeps a second call from connecting the same signals again.
    if (box.property(kFitsItemsProperty).toBool()) return;
    box.setProperty(kFitsItemsProperty, true);
    const auto refit = [b = &box] { widenDropDown(*b); };
    // Only the model the box has now is watched, so give the box its final model before calling
    // this.
    const QAbstractItemModel* items = box.model();
    QObject::connect(items, &QAbstractItemModel::rowsInserted, &box, refit);
    QObject::connect(items, &QAbstractItemModel::rowsRemoved, &box, refit);
    QObject::connect(items, &QAbstractItemModel::modelReset, &box, refit);
    QObject::connect(items, &QAbstractItemModel::dataChanged, &box, refit);
    refit();
}

void TimerSwitch::add(QTimer* timer)
{
    timers_.emplace_back(timer);
    // A timer added while the switch is off is stopped; one added while it is on is left as it is,
    // not started.
    if (!enabled_) timer->stop();
}

void TimerSwitch::setEnabled(bool on)
{
    enabled_ = on;
    for (auto& t : timers_) {
        if (!t) continue;
        // Starts every timer still there, even one that was idle before the switch went off; a
        // running one begins its interval anew.
        if (on)
            t->start();
        else
            t->stop();
    }
}

// User input is handled too, so slots can run, and even re-enter the caller, before this returns.
void doEvents()
{
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Override cursors form a stack, so nested guards work as long as each push has its one pop in the
// destructor.
WaitCursor::WaitCursor()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::restoreOverrideCursor();
}

// Only a plain single notch counts: -120 gives Down and 120 gives Up, while -240, a held modifier
// or button, or a sideways part gives nullopt.
std::optional<Qt::Key> wheelNotchKey(const QWheelEvent& event)
{
    if (event.modifiers() != Qt::NoModifier || event.buttons() != Qt::NoButton || event.angleDelta().x() != 0)
        return std::nullopt;
    if (event.angleDelta().y() == -120) return Qt::Key_Down;
    if (event.angleDelta().y() == 120) return Qt::Key_Up;
    return std::nullopt;
}

void sendArrowKeys(QWidget* target, Qt::Key key, int times)
{
    if (!target) return;
    for (int i = 0; i < times; ++i) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }
}

WheelToArrowKeys::WheelToArrowKeys(QWidget* window) : QObject(window), window_(window)
{
    qApp->installEventFilter(this);
}

bool WheelToArrowKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || !inside(window_, watched)) return false;
    if (auto key = wheelNotchKey(*static_cast<QWheelEvent*>(event))) {
        // The keys go to the widget with the focus, not the one under the mouse. Without a focus
        // widget nothing is sent, yet the notch is still used up.
        sendArrowKeys(QApplication::focusWidget(), *key);
        return true;
    }
    return false;
}

namespace {

class PartOnClick : public QObject {
public:
    PartOnClick(QDateTimeEdit& box, QLineEdit& text) : QObject(&box), box_(box) { text.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // After the release the caret stands where the click put it.
        if (event->type() == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, &box_, [b = &box_] { b->setSelectedSection(b->currentSection()); });
        return false;
    }

private:
    QDateTimeEdit& box_;
};

}  // namespace

void selectPartOnClick(QDateTimeEdit& box)
{
    // The filter belongs to the box and is deleted with it; a box without a line box is left
    // alone.
    if (auto* text = box.findChild<QLineEdit*>()) new PartOnClick(box, *text);
}

KeepFocus::KeepFocus(QWidget* window) : QObject(window), window_(window)
{
    window->installEventFilter(this);
}

bool KeepFocus::eventFilter(QObject* watched, QEvent* event)
{
    // Hiding or closing the window deactivates it as well; the visibility test keeps it from being
    // pulled back then.
    if (watched == window_ && event->type() == QEvent::WindowDeactivate && window_->isVisible()) {
        ++reclaimed_;
        QApplication::beep();
        // Waits until the current change of activation is over before asking for it back; the
        // window as context drops the call if it is deleted first.
        QTimer::singleShot(0, window_, [w = window_] {
            w->raise();
            w->activateWindow();
        });
    }
    return false;
}

}  // namespace platform::ui
