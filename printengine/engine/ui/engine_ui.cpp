#include "engine_ui.h"

#include "dispatch.h"
#include "error_confirm.h"
#include "job_window.h"
#include "link_seams.h"
#include "print_window.h"

#include "platform/ui/dialog_items.h"

#include <QApplication>
#include <QWidget>

namespace printengine {
namespace {

void showStatusText(void* window, int item, const char* text)
{
    platform::ui::setItemText(static_cast<QWidget*>(window), item, text);
}

// The beep of a label sent as its changed bands; silent without a screen.
void bandBeep()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

}  // namespace

void installEngineUi()
{
    setJobWindow({.open = OpenPrintWindowFnV,
                  .close = ClosePrintWindowFnV,
                  .showTexts = PrtWindowTextsFnV,
                  .showRemaining = bprd_ShowRemainNum,
                  .enableStop = EnableStopButtonFnV,
                  .waitForPrinter = PrtMessageLoopFnV,
                  .confirmError = ConfirmPrintErrorExFnSW});
    setStatusTextWriter(showStatusText);
    setLinkUi({.beep = bandBeep, .enableStop = EnableStopButtonFnV, .showRemaining = bprd_ShowRemainNum});
}

}  // namespace printengine
