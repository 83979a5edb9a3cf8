/*
 * Prints a numbered run of labels one at a time, with a progress dialog that offers a stop, and
 * tells the caller how many labels went out. Each round asks the before step, sends one record,
 * prints it, then runs the after step and looks at the stop flag.
 */
#include "warehouse/kit/label_run.h"

#include "platform/ui/screen.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/kit/dialogs.h"
#include "warehouse/kit/grid_screen.h"

#include <QProgressBar>

namespace kit {

std::size_t RunLabels(QWidget* owner, std::size_t count, const std::function<std::string(std::size_t)>& record,
                      const LabelRunTexts& texts, const LabelRunSteps& steps)
{
    ProgressRun progress(owner);
    if (Frm_ProgressDialog* d = progress.dialog()) {
        d->setWindowTitle(texts.title);
        d->offerStop();
        d->PB->setRange(0, static_cast<int>(count));
        d->PB->setValue(0);
        platform::ui::doEvents();
    }
    const frame::PrintEngine& engine = frame::printEngine();
    // The end is tested before any work, so a count of 0 prints nothing, shows the done text and
    // returns 0.
    for (std::size_t i = 0;; ++i) {
        if (i == count) {
            frame::InfoBox(texts.done);
            return i;
        }
        if (steps.before && !steps.before(i)) return i;
        engine.YvSetPrintData(record(i), 1);
        if (engine.YvPrintLabel() == -1) {
            frame::InfoBox("ラベル発行が異常に終了しました。");
            return i;
        }
        // The label is already out here, so it counts: a refusal after the second label (i = 1)
        // returns 2.
        if (steps.after && !steps.after(i)) return i + 1;
        if (Frm_ProgressDialog* d = progress.dialog()) {
            d->PB->setValue(d->PB->value() + 1);
            platform::ui::doEvents();
            if (d->gFrm_Prog_Stop) {
                if (frame::ConfirmBox("ラベル発行を強制中止します、よろしいですか？")) return i + 1;
                d->gFrm_Prog_Stop = false;
            }
        }
    }
}

}  // namespace kit
