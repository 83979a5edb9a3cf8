#include "port_calibration.h"

#include "ui_state.h"

#include "common/yvlib.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QStyle>

#include <memory>

namespace printengine {
namespace {

namespace pp = protocols::portprn;

constexpr const char* kTemplate = "DIALOG_DETECT";
constexpr std::uint16_t kMsgNotCalibrated = 40031;

pp::LoopClock* g_clock = nullptr;
QPointer<QDialog> g_notice;

pp::LoopClock& clock()
{
    return g_clock ? *g_clock : pp::steadyLoopClock();
}

// The notice: the warning icon at (10, 10) and the texts of the current
// language; it takes no input and nothing waits on it.
std::unique_ptr<QDialog> openNotice()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    auto dialog = std::make_unique<QDialog>(static_cast<QWidget*>(uiState().hParentWnd));
    dialog->setModal(false);
    auto* icon = new QLabel(dialog.get());
    icon->setPixmap(dialog->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    icon->move(10, 10);
    LoadDialogItemsFnV(kTemplate, dialog.get());
    dialog->show();
    QCoreApplication::processEvents();
    g_notice = dialog.get();
    return dialog;
}

}  // namespace

void setCalibrationClock(pp::LoopClock* c)
{
    g_clock = c;
}

QWidget* detectNotice()
{
    return g_notice.data();
}

std::uint16_t Rz53sMeasurePortSpeedFnUW(std::uint8_t type, std::int16_t d)
{
    if (d < 0) {
        ErrorMessageBFnV(uiState().hParentWnd, kMsgNotCalibrated, 0);
        return 0;
    }
    SetWaitCursorFnV(1);
    const std::uint16_t rate = pp::measureLoopRate(type, d, clock());
    SetWaitCursorFnV(0);
    return rate;
}

void Rz53sCalibrateDelayFnV(YvPrPrintData& record)
{
    if (!pp::calibrationTargetOf(record.type)) return;
    const std::unique_ptr<QDialog> notice = openNotice();
    SetWaitCursorFnV(1);
    pp::calibrateByLoop(record, clock());
    SetWaitCursorFnV(0);
}

void CalibratePortDelay(YvPrPrintData& record)
{
    Rz53sCalibrateDelayFnV(record);
}

std::uint16_t MeasurePortSpeedFnUW(std::uint8_t type, std::int16_t d)
{
    return Rz53sMeasurePortSpeedFnUW(type, d);
}

}  // namespace printengine
