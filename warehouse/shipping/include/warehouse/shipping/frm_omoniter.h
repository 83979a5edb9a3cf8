// The goods-out progress monitor: per planned slip and warehouse, or per
// slip and destination, the lines, the finished, open and short ones, the
// finished share, the inspected ones and their share, with a totals row.
// It reads again every 10 seconds, but only while its window is the active
// child window, and a tick never runs into a refresh still going.
#pragma once

#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/record_on_use.h"

#include <QPointer>
#include <cstdint>
#include <memory>

class QTimer;
class QMdiSubWindow;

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

class Frm_OMoniter : public kit::GridScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_OMoniter";
    static constexpr int kRefreshMilliseconds = 10000;

    explicit Frm_OMoniter(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_OMoniter() override;

    void Opt_Dest_Click();
    void Opt_Stock_Click();
    void SearchBTN_Click();
    void SCmd_Exit_Click();
    // The timer's tick: what the 10-second timer runs, and what a test
    // fires in its place.
    void Timer1_Timer();
    // The window became, or stopped being, the active one.
    void Form_Activate();
    void Form_Deactivate();

    const QTimer& refreshTimer() const { return *timer_; }
    bool stockMode() const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void chooseMode(bool stock);
    void layoutGrid();
    void RefreshMonitor();
    void followChildWindow();

    kit::RecordOnUse<goodsout::Cls_Output> output_;
    QTimer* timer_;
    bool refreshing_ = false;
    QPointer<QMdiSubWindow> child_;
};

}  // namespace shipping
