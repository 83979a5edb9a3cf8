#include "print_window.h"

#include "rz_lan.h"
#include "settings.h"

#include "common/yvlib.h"
#include "dispatch.h"
#include "error_confirm.h"
#include "job_run.h"
#include "plugin_host.h"
#include "ui_state.h"

#include "platform/text.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace printengine {
namespace {

namespace ui = platform::ui;
using namespace print_item;

// The window's own texts (UTF-8), by their numbers.
struct WindowText {
    std::uint16_t number;
    const char* text;
};
constexpr WindowText kTexts[] = {
    {kTextOneCount, "残り %d 枚"},
    {kTextTwoCounts, "残り %d 組 (1組 %d 枚)"},
    {kTextStopBody, "印刷を中止しますか？\n%s"},
    {kTitleInserted, "差し込みラベルを印刷しています"},
    {kTitleMain, "ラベルを印刷しています"},
};

const char* windowText(std::uint16_t number)
{
    for (const WindowText& t : kTexts)
        if (t.number == number) return t.text;
    return "";
}

template <typename... Args>
std::string formatted(std::uint16_t number, Args... args)
{
    char text[256];
    std::snprintf(text, sizeof text, windowText(number), args...);
    return text;
}

// The printer types whose sends return when the labels are out (nothing to
// poll), and those whose Cancel button is switched off while they send.
struct SendTypes {
    std::uint16_t first, last;
    bool synchronous, stopButtonFollows;
};
constexpr SendTypes kSendTypes[] = {
    {3, 3, true, true},
    {6, 6, true, true},
    {9, 9, true, true},
    {15, 15, false, true},
    {17, 18, true, false},
    {128, 128, true, true},
    {130, 131, true, true},
    {140, 142, true, true},
    {150, 152, true, true},
    {160, 162, true, true},
    {kRasterType, kRasterType, true, true},
};

const SendTypes* sendTypes(std::uint16_t type)
{
    for (const SendTypes& t : kSendTypes)
        if (type >= t.first && type <= t.last) return &t;
    return nullptr;
}

bool printsBeforeReturning(std::uint16_t type)
{
    const SendTypes* t = sendTypes(type);
    return t && t->synchronous;
}

bool stopButtonFollowsSend(std::uint16_t type)
{
    const SendTypes* t = sendTypes(type);
    return t && t->stopButtonFollows;
}

UiState& s()
{
    return uiState();
}

// Cancel: the first press stops the printer; the loop ends at its next poll.
void requestStop()
{
    if (s().StopReqBL) return;
    s().StopReqBL = 1;
    StopPrintFnSW();
}

class PrintDialog final : public QDialog {
public:
    explicit PrintDialog(QWidget* owner) : QDialog(owner)
    {
        auto* layout = new QVBoxLayout(this);
        for (int id : {kJob, kRemaining, kBatchRecord, kStatus, kExtra}) {
            auto* label = new QLabel(this);
            ui::setControlId(label, id);
            layout->addWidget(label);
        }
        auto* cancel = new QPushButton(QString::fromUtf8("中止"), this);
        ui::setControlId(cancel, kCancel);
        layout->addWidget(cancel);
        connect(cancel, &QPushButton::clicked, this, [] { requestStop(); });
        setModal(false);
    }

protected:
    // Esc and the close box stop the job rather than close the window.
    void reject() override { requestStop(); }
};

// The caller's window during a job: closing it or Esc stops the job.
class CallerFilter final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const bool escape =
            event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        if (event->type() != QEvent::Close && !escape) return false;
        requestStop();
        event->ignore();
        return true;
    }
};

struct Window {
    std::unique_ptr<QWidget> own;  // modes 0 and 1
    QPointer<QWidget> caller;      // mode 2
    std::unique_ptr<CallerFilter> filter;
    QMetaObject::Connection cancel;  // the caller's Cancel button
    std::string remaining;           // the remaining text last shown (UTF-8)
};

Window& window()
{
    static Window w;
    return w;
}

bool haveWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void setText(int id, const std::string& utf8)
{
    if (QWidget* w = printWindowWidget()) ui::setItemText(w, id, utf8);
}

void setTitle(std::uint16_t number)
{
    if (s().ShowModeUB == 2) return;
    if (QWidget* w = printWindowWidget()) w->setWindowTitle(QString::fromUtf8(windowText(number)));
}

void showRemaining(const std::string& utf8)
{
    window().remaining = utf8;
    setText(kRemaining, utf8);
    LogFnV("PL", "bprd_ShowRemainNum(%s)", platform::text::cp932(utf8).c_str());
}

void openCallerWindow()
{
    Window& w = window();
    auto* caller = static_cast<QWidget*>(s().hPrtWnd);
    if (!caller) return;
    w.caller = caller;
    w.filter = std::make_unique<CallerFilter>();
    caller->installEventFilter(w.filter.get());
    if (auto* button = qobject_cast<QPushButton*>(ui::dialogItem(caller, kCancel)))
        w.cancel = QObject::connect(button, &QPushButton::clicked, [] { requestStop(); });
}

// The stop question: Yes stops.
bool userStops()
{
    const std::string body = formatted(kTextStopBody, window().remaining.c_str());
    LogFnV("PL", "bprd_IPDP@1 - (%s)", platform::text::cp932(window().remaining).c_str());
    const std::string extra = platform::text::cp932(body);
    return ConfirmMessageFnSW(s().hParentWnd, kMsgStopQuestion, extra.c_str(), 0) ==
           static_cast<std::int16_t>(ui::Button::Yes);
}

// A stop ends the wait for a printer that does not report it: always in the
// hidden window, in a dialog for the types up to 255.
bool stopEndsWait(std::uint16_t type)
{
    return s().ShowModeUB == 0 || (type >= 14 && type <= 255);
}

// One poll of the printer; true to poll again.
bool pollPrinter()
{
    UiState& e = s();
    std::uint16_t remaining = e.RemainNumUW;
    const std::int32_t finished = IsPrintFinishedFnSL(&remaining, nullptr);
    if (remaining != e.RemainNumUW) bprd_ShowRemainNum(remaining, true);
    if (finished == 0 && !(e.StopReqBL && stopEndsWait(e.printData.type))) return true;
    const std::uint16_t error = GetPrintErrorCodeFnUW();
    if (error == 0 && !e.StopReqBL) {
        e.LoopEndBL = 1;
        return false;
    }
    const bool goOn = error ? ConfirmPrintErrorFnSW(error) != 0 : !userStops();
    if (!goOn) {
        e.StopReqBL = 1;
    } else if (e.RemainNumUW > 0) {
        e.StopReqBL = 0;
        EnableStopButtonFnV(false);
        if (StartPrintFnSW(e.RemainNumUW) == 0) return true;
        ShowPrinterErrorMsgFnV(e.hPrtWnd, GetPrintErrorCodeFnUW(), 0);
        e.StopReqBL = 1;
    } else {
        e.StopReqBL = 0;
    }
    e.LoopEndBL = 1;
    return false;
}

std::uint16_t& pollPeriodOverride()
{
    static std::uint16_t ms = 0;
    return ms;
}

}  // namespace

std::uint16_t GetPollPeriodFnUW(std::uint16_t type)
{
    return type == 15 ? 200 : 100;
}

void setPollPeriodOverride(std::uint16_t ms)
{
    pollPeriodOverride() = ms;
}

QWidget* printWindowWidget()
{
    const Window& w = window();
    if (s().ShowModeUB == 2) return w.caller.data();
    return s().ShowModeUB == 1 ? w.own.get() : nullptr;
}

void OpenPrintWindowFnV()
{
    UiState& e = s();
    Window& w = window();
    w.remaining.clear();
    if (!haveWidgets()) return;
    auto* owner = static_cast<QWidget*>(e.hParentWnd);
    switch (e.ShowModeUB) {
        case 2:
            openCallerWindow();
            return;
        case 1: {
            auto dialog = std::make_unique<PrintDialog>(owner);
            dialog->show();
            if (owner) dialog->move(owner->geometry().center() - dialog->rect().center());
            w.own = std::move(dialog);
            break;
        }
        default:
            // A hidden object the timer and the caller's calls can reach.
            w.own = std::make_unique<QWidget>(owner, Qt::Tool);
            w.own->setFixedSize(0, 0);
            break;
    }
    e.hPrtWnd = w.own.get();
    EnableStopButtonFnV(true);
}

void ClosePrintWindowFnV()
{
    UiState& e = s();
    Window& w = window();
    if (w.caller) w.caller->removeEventFilter(w.filter.get());
    QObject::disconnect(w.cancel);
    w.filter.reset();
    w.caller.clear();
    if (w.own) {
        w.own.reset();
        e.hPrtWnd = nullptr;
    }
}

void EnableStopButtonFnV(bool enable)
{
    if (s().ShowModeUB != 1 || !stopButtonFollowsSend(s().printData.type)) return;
    // A network printer on UDP, or one the settings say can stop while it
    // takes a label, keeps its Cancel as it is.
    if (s().printData.type == 15 &&
        (RZL_GetDefaultLan()->udpFlag == 1 || settings::integer("RZ72Ze Info", "RZ7ZECANSTOP", 0) != 0))
        return;
    if (QWidget* w = printWindowWidget()) ui::enableItem(w, kCancel, enable);
}

void PrtWindowTextsFnV()
{
    UiState& e = s();
    setText(kStatus, "");
    if (e.BatchRecNoSL < 0) {
        setText(kExtra, "");
        setText(kBatchRecord, "");
    } else {
        char number[16];
        std::snprintf(number, sizeof number, "%05ld", static_cast<long>(e.BatchRecNoSL) + 1);
        setText(kBatchRecord, number);
    }
    if (e.InsertModeBL) {
        setTitle(kTitleInserted);
        e.RemainNumUW = static_cast<std::uint16_t>(e.InsNumSW);
        const std::string text = formatted(kTextOneCount, int{e.RemainNumUW});
        setText(kJob, text);
        showRemaining(text);
        LogFnV("PL", "bprd_SIM@1 - (%s)", platform::text::cp932(text).c_str());
        return;
    }
    setTitle(kTitleMain);
    e.RemainNumUW = static_cast<std::uint16_t>(e.CopyNumUW + 1u);
    setText(kJob, formatted(kTextTwoCounts, int{e.SetNumUW}, int{e.RemainNumUW}));
    const std::string text = PrintsLabelByLabelFnBL()
                                 ? formatted(kTextTwoCounts, e.SetNumUW - e.SetDoneUW, int{e.RemainNumUW})
                                 : formatted(kTextOneCount, e.SetNumUW * e.RemainNumUW);
    showRemaining(text);
    LogFnV("PL", "bprd_SIM@2 - (%s)", platform::text::cp932(text).c_str());
}

void bprd_ShowRemainNum(std::uint16_t count, bool store)
{
    UiState& e = s();
    if (store) e.RemainNumUW = count;
    const int setsLeft = e.SetNumUW - e.SetDoneUW;
    std::string text;
    if (e.InsertModeBL) {
        text = formatted(kTextOneCount, int{count});
    } else if (PrintsLabelByLabelFnBL()) {
        if (count != 0)
            text = formatted(kTextTwoCounts, setsLeft, int{count});
        else if (const int d = setsLeft - 1; d != 0)
            text = formatted(kTextTwoCounts, d > 0 ? d : 0, e.CopyNumUW + 1);
        else
            text = formatted(kTextTwoCounts, 0, 0);
    } else if (e.SheetSizeUW > 1) {
        // The count is of sheets; the window counts labels, the partial
        // sheet's correction included.
        int labels = count * e.SheetSizeUW + e.SheetRestSW;
        if (labels < 0) labels = (count + 1) * e.SheetSizeUW + e.SheetRestSW;
        text = formatted(kTextOneCount, labels);
    } else {
        text = formatted(kTextOneCount, int{count});
    }
    showRemaining(text);
}

void PrtMessageLoopFnV()
{
    UiState& e = s();
    e.StopReqBL = 0;
    if (printsBeforeReturning(e.printData.type)) return;
    e.LoopEndBL = 0;
    const int period = pollPeriodOverride() ? pollPeriodOverride() : GetPollPeriodFnUW(e.printData.type);
    if (!QCoreApplication::instance()) {
        // Without an event loop the caller's thread waits and polls.
        do WaitMilliSecFnV(static_cast<std::uint16_t>(period));
        while (pollPrinter());
    } else {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setInterval(period);
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            if (pollPrinter())
                timer.start();
            else
                loop.quit();
        });
        timer.start();
        loop.exec();
    }
    e.LoopEndBL = 0;
}

}  // namespace printengine
