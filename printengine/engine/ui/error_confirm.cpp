#include "error_confirm.h"

#include "common/yvlib.h"
#include "dispatch.h"
#include "kept_message.h"
#include "later_steps.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message.h"
#include "rz_lan.h"
#include "scsi_road.h"
#include "settings.h"
#include "ui_state.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

namespace printengine {
namespace ui = platform::ui;
using namespace confirm_item;
namespace {

constexpr const char* kTitle = "プリンタエラー";
constexpr const char* kTemplate = "DIALOG_PRT_CONFIRM";

struct Area {
    int left = 0, top = 0, width = 380, height = 171;
};

// [Window Size] DezWin: the area the dialog is centred over.
Area centringArea()
{
    Area a;
    const std::string text = settings::text("Window Size", "DezWin", "", 50);
    Area read;
    if (std::sscanf(text.c_str(), "%d#%d#%d#%d", &read.left, &read.top, &read.width, &read.height) == 4) a = read;
    return a;
}

std::string utf8(const char* cp932)
{
    return platform::text::utf8(cp932);
}

void numberedText(std::uint16_t number, ConfirmRecord& r)
{
    std::snprintf(r.text, sizeof r.text, "%s", NumberedTextFnS(number).c_str());
}

// The text of a printer error: the numbered message for the built-in
// types, the bound plug-in's own text for plug-in types.
void errorText(std::uint16_t number, ConfirmRecord& r)
{
    const UiState& s = uiState();
    r.text[0] = '\0';
    if (s.condition.type < 256) {
        numberedText(number, r);
        // The raster output says which file it could not write, and why (on
        // the same line: the text is kept in the settings file as well).
        if (number && number == s.RasterErrUW && !s.RasterErrText.empty()) {
            const std::size_t used = std::strlen(r.text);
            std::snprintf(r.text + used, sizeof r.text - used, " %s", s.RasterErrText.c_str());
        }
    } else if (s.plugIn.bound() && s.plugIn.entries.YvPrGetPrintError) {
        s.plugIn.entries.YvPrGetPrintError(s.condition.printerNo, r.text, sizeof r.text);
        r.text[sizeof r.text - 1] = '\0';
    }
}

// After a resend, how the printer is waited for: the plug-in's own wait
// with the dialog as the port's window, the transports' wait for the SCSI
// and card types, none for the others.
std::uint16_t waitAfterResend(QDialog& dialog)
{
    const UiState& s = uiState();
    const Road road = roadOfType(s.printData.type);
    if (road == Road::PlugIn) {
        const PlugInEntries& e = s.plugIn.entries;
        if (!s.plugIn.bound() || !e.YvPrWaitPrintFinished) return 0;
        void* window = &dialog;
        std::uint32_t length = sizeof window;
        if (e.YvPrIoControl) e.YvPrIoControl(s.printData.printerNo, YVPR_IO_USER_WINDOW, &window, &length);
        const bool finished = e.YvPrWaitPrintFinished(s.printData.printerNo, 0) != 0;
        if (e.YvPrIoControl) e.YvPrIoControl(s.printData.printerNo, YVPR_IO_USER_WINDOW, &window, &length);
        if (finished) return 0;
        const std::uint16_t message =
            e.YvPrGetPrintError ? static_cast<std::uint16_t>(e.YvPrGetPrintError(s.printData.printerNo, nullptr, 0))
                                : 0;
        return message ? message : kMsgNotAvailable;
    }
    if (road == Road::Scsi || road == Road::Card || road == Road::PciCard) return WaitPrintFinishedFnUW();
    if (road == Road::RzLan) {
        std::uint16_t message = 0;
        RZL_IsPrintFinishedFnBL(RZL_GetDefaultLan(), nullptr, 1, 0, &message, nullptr);
        return message;
    }
    return 0;
}

class PrtConfirmDialog final : public QDialog {
public:
    PrtConfirmDialog(ConfirmRecord& record, QWidget* owner) : QDialog(owner), record_(record)
    {
        setWindowTitle(QString::fromUtf8(kTitle));
        setWindowFlag(Qt::WindowStaysOnTopHint);
        auto* icon = new QLabel(this);
        icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
        text_ = new QLabel(this);
        text_->setWordWrap(true);
        ui::setControlId(text_, kText);
        auto* grid = new QGridLayout(this);
        grid->addWidget(icon, 0, 0, Qt::AlignTop);
        grid->addWidget(text_, 0, 1);
        auto* row = new QHBoxLayout;
        for (auto [id, caption] :
             {std::pair{kFeed, "紙送り"}, {kResend, "再送信"}, {kOk, "OK"}, {kCancel, "キャンセル"}}) {
            auto* b = new QPushButton(QString::fromUtf8(caption), this);
            b->setAutoDefault(false);
            ui::setControlId(b, id);
            row->addWidget(b);
            connect(b, &QPushButton::clicked, this, [this, id = id] { pressed(id); });
        }
        grid->addLayout(row, 1, 0, 1, 2);
        LoadDialogItemsFnV(kTemplate, this);
        showRecord();
        enableButtons(true);
    }

    void centre()
    {
        const Area a = centringArea();
        adjustSize();
        move(a.left + (a.width - width()) / 2, a.top + (a.height - height()) / 2);
    }

private:
    void showRecord() { text_->setText(QString::fromStdString(utf8(record_.text))); }

    void enableButtons(bool on)
    {
        ui::enableItem(this, kFeed, on);
        ui::enableItem(this, kResend, on && !record_.noResend);
        ui::enableItem(this, kOk, on);
        ui::enableItem(this, kCancel, on);
    }

    void pressed(int id)
    {
        switch (id) {
            case kResend:
                resend();
                break;
            case kFeed:
                feed();
                break;
            case kOk:
                done(1);
                break;
            default:
                record_.text[0] = '\0';
                done(0);
                break;
        }
    }

    void resend()
    {
        enableButtons(false);
        const std::int16_t r = RePrintOneLabelFnSW(static_cast<platform::gdi::HBITMAP>(uiState().hLabelBmp));
        showOutcome(r != 0 ? static_cast<std::uint16_t>(r) : waitAfterResend(*this), kMsgResent);
    }

    void feed()
    {
        enableButtons(false);
        // The print window is out of the feed's way while it runs.
        UiState& s = uiState();
        void* window = std::exchange(s.hPrtWnd, nullptr);
        const std::uint16_t message = FeedLabelFnUW();
        s.hPrtWnd = window;
        showOutcome(message, kMsgFed);
    }

    // The error, or the text that says the step went well; then the
    // buttons are back.
    void showOutcome(std::uint16_t error, std::uint16_t done)
    {
        if (error == 0)
            numberedText(done, record_);
        else
            errorText(error, record_);
        showRecord();
        enableButtons(true);
    }

    ConfirmRecord& record_;
    QLabel* text_ = nullptr;
};

// Nobody at the screen: the question goes where every box goes then.
int askWithoutDialog(const ConfirmRecord& record)
{
    ui::MessageRequest r;
    r.title = kTitle;
    r.text = utf8(record.text);
    r.icon = ui::Icon::Exclamation;
    r.buttons = ui::Buttons::OkCancel;
    r.defaultButton = ui::Button::Cancel;
    r.closeButton = ui::Button::Cancel;
    const bool goOn = ui::showMessage(r) == ui::Button::Ok;
    LogFnV("IF", "printer error confirmed without the dialog: %s", goOn ? "go on" : "stop");
    return goOn ? 1 : 0;
}

}  // namespace

int RunPrtConfirmDialogFnSW(ConfirmRecord& record, const std::function<void(QDialog&)>& onShown)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        LogFnV("IF", "printer error confirmation without an application: the job stops");
        return 0;
    }
    PrtConfirmDialog dialog(record, static_cast<QWidget*>(uiState().hParentWnd));
    dialog.centre();
    QApplication::beep();
    if (onShown) QTimer::singleShot(0, &dialog, [&] { onShown(dialog); });
    return dialog.exec() == 1 ? 1 : 0;
}

int ConfirmPrintErrorExFnSW(std::uint16_t number, std::uint32_t noResend)
{
    ScsiSetSenseError(0);
    ConfirmRecord record;
    record.noResend = noResend;
    errorText(number, record);
    SetDezMessageFnV("2", record.text);
    if (!GetErrorModeFnBL()) {
        LogFnV("IF", "printer error %u not shown (error display off): the job stops", unsigned(number));
        return 0;
    }
    if (ui::nobodyCanAnswer()) return askWithoutDialog(record);
    return RunPrtConfirmDialogFnSW(record);
}

int ConfirmPrintErrorFnSW(std::uint16_t number)
{
    return ConfirmPrintErrorExFnSW(number, 0);
}

void WaitMilliSecFnV(std::uint16_t ms)
{
    // The steady clock: a wait neither spins the processor nor ends early
    // when the wall clock is set or its minute turns.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) std::this_thread::sleep_until(until);
}

}  // namespace printengine
