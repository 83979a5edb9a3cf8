// The goods-out progress monitor: per planned slip and warehouse, or per
// slip and destination, the lines, the finished, open and short ones, the
// finished share, the inspected ones and their share, with a totals row.
// It reads again every 10 seconds while its window is the active child
// window (the monitor base's rule).
#pragma once

#include "warehouse/kit/controls.h"
#include "warehouse/kit/monitor_screen.h"
#include "warehouse/kit/record_on_use.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace platform::ui {
class FlexGrid;
}

namespace goodsout {
class Cls_Output;
}

namespace shipping {

// Columns of the monitor.
enum MonitorCol : int {
    kMonNo = 0,
    kMonOrder,
    kMonStock,
    kMonDest,
    kMonLines,
    kMonFinished,
    kMonOpen,
    kMonShort,
    kMonFinishedShare,
    kMonInspected,
    kMonInspectedShare,
    kMonCols
};

class Frm_OMoniter : public kit::MonitorScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_OMoniter";
    static constexpr double kRefreshSeconds = 10;

    explicit Frm_OMoniter(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_OMoniter() override;

    void Opt_Dest_Click();
    void Opt_Stock_Click();
    void SearchBTN_Click();
    void SCmd_Exit_Click();

    bool stockMode() const;

protected:
    void fill() override;

private:
    // The controls the handlers use, bound once from the table.
    struct Controls {
        QRadioButton& byStock;
        QRadioButton& byDest;
        QLabel& stockCaption;
        QLabel& destCaption;
        QLineEdit& startOrder;
        QLineEdit& endOrder;
        QLineEdit& startCode;
        QLineEdit& endCode;
        platform::ui::FlexGrid& grid;
    };
    static Controls bind(const kit::ControlMap& controls);

    void chooseMode(bool stock);
    void layoutGrid();

    kit::RecordOnUse<goodsout::Cls_Output> output_;
    Controls c_;
};

}  // namespace shipping
