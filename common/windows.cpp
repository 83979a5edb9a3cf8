// Window helpers over Qt Widgets: dialog numbers, centring, keeping windows
// on the screen, the message-serving wait, menus, the wait cursor and the
// input method.
#include "internal.h"
#include "platform/ui/dialog_items.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace yvlib {
namespace {

QWidget* widget(YvHwnd w)
{
    return static_cast<QWidget*>(w);
}

// False also under a plain QCoreApplication, where cursor, focus and screen calls have no GUI to
// act on.
bool haveGui()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// The wait table: one entry per waiting window, each with its repeating
// timer and the stack of nested waits that share it.
struct WaitEntry {
    QPointer<QWidget> window;
    QWidget* key = nullptr;  // nullptr: a free entry
    std::uint16_t count = 0;
    std::uint16_t interval = 0;
    QTimer* timer = nullptr;
    // Loops living on the stacks of running DoEventsFnV calls, the innermost last.
    std::vector<QEventLoop*> loops;
};
// A fixed array, so an entry keeps its address while a timer's handler and nested waits hold
// pointers to it.
std::array<WaitEntry, 10> g_waits;

// Called with null it finds a free entry, as those have a null key.
WaitEntry* waitOf(QWidget* w)
{
    for (WaitEntry& e : g_waits)
        if (e.key == w) return &e;
    return nullptr;
}

void freeEntry(WaitEntry& e)
{
    // The entry owns the timer; the assignment alone would leave it running with a pointer to a
    // freed entry.
    delete e.timer;
    e = WaitEntry{};
}

// Property names of the input-method state kept on a widget.
constexpr const char* kImeOpen = "yvImeOpen";
constexpr const char* kComposing = "yvImeComposing";

// Notes on every widget whether its input method holds an unfinished
// composition, which Qt only tells in its input-method events.
class CompositionWatcher : public QObject {
public:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (event->type() == QEvent::InputMethod) {
            auto* ime = static_cast<QInputMethodEvent*>(event);
            // The preedit text is empty once the composition is committed or dropped, which clears
            // the note.
            target->setProperty(kComposing, !ime->preeditString().isEmpty());
        }
        return false;
    }
};

void watchCompositions()
{
    static CompositionWatcher* watcher = nullptr;
    // With no GUI yet nothing is remembered, so a later call can still install the watcher.
    if (watcher || !haveGui()) return;
    watcher = new CompositionWatcher;
    watcher->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
}

// Character set of the keyboard's language.
int keyboardCharset()
{
    QLocale locale = haveGui() ? QGuiApplication::inputMethod()->locale() : QLocale::system();
    // The numbers are the Windows character set values, and IsKanjiInFnBL tests for the same ones.
    switch (locale.language()) {
        case QLocale::Japanese:
            return 128;
        case QLocale::Korean:
            return 129;
        case QLocale::Thai:
            return 222;
        case QLocale::Chinese:
            return locale.script() == QLocale::TraditionalChineseScript ? 136 : 134;
        default:
            return 0;
    }
}

// Whether this code's override is on Qt's cursor stack, so that it is pushed once and popped once.
bool g_waitCursor = false;

}  // namespace

bool keepOnScreen(YvRect& r, int screenWidth, int screenHeight)
{
    // ValidateWindowPositionFnB passes -1 by -1 when there is no screen.
    if (screenWidth <= 0 || screenHeight <= 0) {
        screenWidth = 640;
        screenHeight = 480;
    }
    bool unchanged = true;
    // The size is cut before the position is tested: left -1500 with width 2000 ends at 500, but
    // cut to 640 it ends at -860 and is moved to 0.
    if (r.width > screenWidth) r.width = screenWidth, unchanged = false;
    if (r.height > screenHeight) r.height = screenHeight, unchanged = false;
    if (r.left + r.width < 0) r.left = 0, unchanged = false;
    if (r.top + r.height < 0) r.top = 0, unchanged = false;
    return unchanged;
}

std::string controlText(YvHwnd dialog, std::uint16_t id)
{
    auto text = platform::ui::itemText(widget(dialog), id);
    return text ? fromUtf8(*text) : std::string();
}

void setControlText(YvHwnd dialog, std::uint16_t id, const std::string& systemText)
{
    platform::ui::setItemText(widget(dialog), id, toUtf8(systemText));
}

void resetWaitTable()
{
    // Not for use inside a wait: a running DoEventsFnV still uses its entry after its loop
    // returns.
    for (WaitEntry& e : g_waits) freeEntry(e);
}

}  // namespace yvlib

using namespace yvlib;

extern "C" {

void SetWaitCursorFnV(int on)
{
    // Any nonzero value is on; a repeated request is dropped because Qt stacks override cursors
    // and one restore would not undo two.
    if (!haveGui() || (on != 0) == g_waitCursor) return;
    g_waitCursor = on != 0;
    if (g_waitCursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void SwitchMenuFnV(YvHwnd window, int position, std::uint16_t command, int on)
{
    QWidget* w = widget(window);
    auto* bar = w ? w->findChild<QMenuBar*>() : nullptr;
    if (!bar || position < 0 || position >= bar->actions().size()) return;
    QAction* top = bar->actions().at(position);
    if (command == 0xFFFF) {
        top->setEnabled(on != 0);
        return;
    }
    QMenu* menu = top->menu();
    if (!menu) return;
    // Two passes, because the children include actions in submenus while the menu's own list may
    // hold actions that belong to another object.
    for (QAction* a : menu->findChildren<QAction*>())
        if (a->property("commandId").isValid() && a->property("commandId").toInt() == command) a->setEnabled(on != 0);
    for (QAction* a : menu->actions())
        if (a->property("commandId").isValid() && a->property("commandId").toInt() == command) a->setEnabled(on != 0);
}

void SetDlgItemLongFnV(YvHwnd dialog, std::uint16_t id, std::int32_t value)
{
    setControlText(dialog, id, std::to_string(value));
}

std::int32_t GetDlgItemLongFnSL(YvHwnd dialog, std::uint16_t id)
{
    std::string text = controlText(dialog, id).substr(0, 13);
    return text.empty() ? 0 : static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

std::int16_t GetDlgItemIntFnSW(YvHwnd dialog, std::uint16_t id, int isSigned)
{
    std::string text = controlText(dialog, id);
    std::size_t b = text.find_first_not_of(' '), e = text.find_last_not_of(' ');
    if (b == std::string::npos) return 0;
    text = text.substr(b, e - b + 1);
    std::size_t digits = isSigned && text[0] == '-' ? 1 : 0;
    // Unlike the other readers this one refuses a text that is not a number throughout: a lone
    // minus or 12x gives 0.
    if (digits == text.size() || text.find_first_not_of("0123456789", digits) != std::string::npos) return 0;
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    // Cut to 16 bits: 40000 comes back as -25536, the same bits an unsigned caller reads as 40000.
    return static_cast<std::int16_t>(v);
}

std::int32_t GetDlgItemIntEx(YvHwnd dialog, std::uint16_t id, int, int base)
{
    std::string text = controlText(dialog, id).substr(0, 255);
    if (base != 0 && (base < 2 || base > 36)) return 0;
    return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, base));
}

void CenterDialogFnV(YvHwnd window, YvHwnd parent)
{
    QWidget* w = widget(window);
    if (!w) return;
    // With neither parent nor screen this stays empty, and the position comes out as 0, 0.
    QRect p;
    if (QWidget* pw = widget(parent))
        p = pw->frameGeometry();
    else if (QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen())
        p = s->geometry();
    int left = p.left() + (p.width() - w->width()) / 2;
    int top = p.top() + (p.height() - w->height()) / 2;
    w->move(std::max(left, 0), std::max(top, 0));
    w->update();
}

int ValidateWindowPositionFnB(YvRect* rect)
{
    if (!rect) return 0;
    QScreen* s = haveGui() ? QGuiApplication::primaryScreen() : nullptr;
    QSize size = s ? s->size() : QSize();
    return keepOnScreen(*rect, size.width(), size.height()) ? 1 : 0;
}

void DoEventsFnV(YvHwnd window, std::uint16_t milliseconds)
{
    QWidget* w = widget(window);
    if (!w) return;
    WaitEntry* e = waitOf(w);
    // A nested wait can share the running timer only if it asks for the same interval.
    if (e && e->interval != milliseconds) return;
    if (!e) {
        e = waitOf(nullptr);
        if (!e) return;
        e->key = w;
        e->window = w;
        e->interval = milliseconds;
        if (QCoreApplication::instance()) {
            e->timer = new QTimer;
            e->timer->setInterval(milliseconds);
            // Each tick ends the innermost wait; the outer ones end on the
            // ticks that follow.
            QObject::connect(e->timer, &QTimer::timeout, [e] {
                if (!e->loops.empty()) e->loops.back()->quit();
            });
            e->timer->start();
        }
    }
    // Counted before the loop runs, since its handlers may wait again on this window: an inner
    // wait takes the count from 1 to 2 and back, and only the outer one reaches 0 and frees the
    // timer.
    ++e->count;
    if (e->timer) {
        QEventLoop loop;
        e->loops.push_back(&loop);
        loop.exec();
        // Nested calls have returned and removed their loops by now, so the last one is this
        // call's own.
        e->loops.pop_back();
    } else {
        // Without an event loop there are no messages to serve.
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    if (--e->count == 0) freeEntry(*e);
}

int IsHookOkFnBL(YvHwnd window)
{
    QWidget* w = widget(window);
    // Installed before the early returns so that compositions are noted from the first call on.
    watchCompositions();
    if (!w || !haveGui() || QApplication::activeWindow() != w->window()) return 0;
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->property(kComposing).toBool() ? 0 : 1;
}

int IsKanjiInFnBL(YvHwnd window)
{
    QWidget* w = widget(window);
    if (!w) return 0;
    switch (keyboardCharset()) {
        case 128:
        case 129:
        case 222:
        case 134:
        case 136:
            // The open state and the native conversion mode are one thing
            // here: what SetImeStateFnV last set.
            return w->property(kImeOpen).toBool() ? 1 : 0;
        default:
            return 0;
    }
}

void SetImeStateFnV(YvHwnd window, int open)
{
    QWidget* w = widget(window);
    if (!w) return;
    watchCompositions();
    w->setProperty(kImeOpen, open != 0);
    Qt::InputMethodHints hints = w->inputMethodHints() & ~Qt::ImhPreferLatin;
    w->setInputMethodHints(open ? hints : hints | Qt::ImhPreferLatin);
    // Qt asks only the focused widget for its hints, so the others need no update.
    if (haveGui() && w->hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImHints);
}

void SetImeStateExFnV(YvHwnd window, int open, int charset)
{
    // Opening needs a multi-byte character set; for any other the state is set to closed.
    SetImeStateFnV(window, open && IsMBCharsetFnBL(resolveCharset(charset)));
}

int SetImeEnableFnB(YvHwnd window, int enable)
{
    QWidget* w = widget(window);
    if (!w) return 0;
    // Taken before the change, so a caller can put the old state back.
    bool before = w->testAttribute(Qt::WA_InputMethodEnabled);
    w->setAttribute(Qt::WA_InputMethodEnabled, enable != 0);
    return before ? 1 : 0;
}

void DoCmdSoftKeyboardFnV(int, YvHwnd edit)
{
    QWidget* w = widget(edit);
    // The keyboard would type into the focused widget, so the call does nothing while another has
    // the focus.
    if (w && haveGui() && w->hasFocus()) QGuiApplication::inputMethod()->show();
}

}  // extern "C"
