// The daily close screen: one start button runs the steps the
// [DAYPROCESS] switches choose, in the step table's order, and each row's
// state button shows whether its step is off, still to run or done.
#pragma once

#include "warehouse/exchange/day_close.h"
#include "warehouse/kit/grid_screen.h"
#include "warehouse/closing/day_close_work.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace goodsin {
class Cls_Input;
}
namespace goodsout {
class Cls_Output;
}

namespace closing {

struct DayCloseStep;

// What the close needs of the program around it; the main window fills it
// in when it opens the screen.
struct DayCloseHost {
    // Disabled while the close runs.
    std::function<QWidget*()> mainWindow;
    // Holds the main window's print-trigger tick (true) and lets it go.
    std::function<void(bool)> pauseTriggerTick;
    // Runs the backup script and waits for it: its exit code, -1 when it
    // could not be run (said in a box).
    std::function<int()> runBackup;
    // The confirmed stocktaking lines (item code, counted quantity,
    // operator, result date) into the query result file: the row count.
    // Null while the program has no stocktaking records.
    std::function<std::int32_t()> stocktakingDifferences;
};
void SetDayCloseHost(DayCloseHost host);

class Frm_DayProcess : public kit::GridScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_DayProcess";

    explicit Frm_DayProcess(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_DayProcess() override;

    void start_btn_Click();
    void SCmd_Exit_Click();

    // The stocktaking difference file of edition YQ, before the steps.
    void WriteDiffList();
    // Shows row step of the step table done.
    void MarkStepDone(std::size_t step);

private:
    // The controls the handlers use, bound once from the table.
    struct Controls {
        QPushButton& start;
        QPushButton& exit;
        std::vector<QPushButton*> steps;  // one per step table row, in its order
    };
    static Controls bind(const kit::ControlMap& controls);

    DayCloseWork work_;
    Controls c_;
};

}  // namespace closing
