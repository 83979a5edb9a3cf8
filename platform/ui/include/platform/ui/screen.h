// What the warehouse screens expect of their windows beside the controls:
// key preview with the function keys, Enter to the next field, the focus
// colour of entry boxes, modal centring, timers that another window can
// switch off, a DoEvents with re-entry guards, the wait cursor, the wheel
// as arrow keys and a window that keeps the focus.
//
// Each helper is an object owned by the window it serves (a Qt child), so
// two windows never share one saved state.
#pragma once

#include <QObject>

class QDateTimeEdit;
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QWheelEvent;

namespace platform::ui {

// The property that marks a cell editor (cell_editor.h): Enter and Esc in
// it stay its own.
inline constexpr const char* kCellEditorProperty = "platformUiCellEditor";

// Sees the keys of a window and of every control in it before the control
// does. F1 to F12 and Esc go to the handler (true: the key is used up);
// Enter in an entry box moves to the next field unless the handler took it.
class KeyPreview : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<bool(int key, Qt::KeyboardModifiers modifiers)>;
    KeyPreview(QWidget* window, Handler handler);
    void setEnterMovesFocus(bool on) { enterMovesFocus_ = on; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    Handler handler_;
    bool enterMovesFocus_ = true;
};

// The 12 function keys as numbers 1 to 12; 0 for any other key.
int functionKeyNumber(int qtKey);

// Every entry box of the window gets the focus colour and its whole text
// selected when it takes the focus, and its own colour back when it leaves.
class FocusHighlight : public QObject {
    Q_OBJECT

public:
    explicit FocusHighlight(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
};

// The focus colour on one box and its text selected, now.
void highlightText(QLineEdit* box);

// Moves the window so that it stands centred across, and above the middle
// by half of raiseTwips (the dialogs' 960), halves dropped.
void centerOnScreen(QWidget* window, int raiseTwips = 0);

// The drop-down of a list as wide as its longest item (never narrower than
// the box), whatever fills the list later: codes and cells are read whole,
// also from a box or a grid cell narrower than they are.
void fitDropDownToItems(QComboBox& box);

// A set of timers that other windows switch off while they are open (the
// unattended scheduler's while a dialog is shown). Switching on starts every
// timer of the set, whatever its state was.
class TimerSwitch {
public:
    void add(QTimer* timer);
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

private:
    std::vector<QPointer<QTimer>> timers_;
    bool enabled_ = true;
};

// Lets pending window events run, as the screens do between the steps of a
// long job. Does nothing without an application object.
void doEvents();

// Keeps a handler from running again while it is inside doEvents:
//   static bool busy = false; ReentryGuard g(busy); if (!g) return;
class ReentryGuard {
public:
    explicit ReentryGuard(bool& flag) : flag_(flag), entered_(!flag) { flag_ = true; }
    ~ReentryGuard()
    {
        if (entered_) flag_ = false;
    }
    ReentryGuard(const ReentryGuard&) = delete;
    ReentryGuard& operator=(const ReentryGuard&) = delete;
    explicit operator bool() const { return entered_; }

private:
    bool& flag_;
    bool entered_;
};

// The hourglass for the life of the object.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// One wheel notch with no key or button held is an arrow key: towards the
// user Down, away Up. Any other wheel event gives nothing.
std::optional<Qt::Key> wheelNotchKey(const QWheelEvent& event);
// The key pressed and released three times on the widget.
void sendArrowKeys(QWidget* target, Qt::Key key, int times = 3);

// Over a window: a wheel notch anywhere in it moves the control with the
// focus by three arrow keys.
class WheelToArrowKeys : public QObject {
    Q_OBJECT

public:
    explicit WheelToArrowKeys(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
};

// A click into a date or time box selects the part clicked (hour, minute,
// day), so that the digits typed next replace it: with the caret merely
// placed, the box takes no digit over a full part.
void selectPartOnClick(QDateTimeEdit& box);

// A window that keeps the keyboard focus while it is open: when another
// window of the program takes it, the beep sounds and the focus comes back.
class KeepFocus : public QObject {
    Q_OBJECT

public:
    explicit KeepFocus(QWidget* window);
    int reclaimed() const { return reclaimed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    int reclaimed_ = 0;
};

}  // namespace platform::ui
