#include "engine_ui.h"

#include "dispatch.h"
#include "error_confirm.h"
#include "job_window.h"
#include "print_window.h"

#include "platform/ui/dialog_items.h"

#include <QWidget>

namespace printengine {
namespace {

void showStatusText(void* window, int item, const char* text)
{
    platform::ui::setItemText(static_cast<QWidget*>(window), item, text);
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
}

}  // namespace printengine
