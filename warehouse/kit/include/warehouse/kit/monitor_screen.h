// The base of the progress monitors: a grid screen that reads its rows
// again on a timer, but only while it is the active child window of the
// main window (or, shown as a window of its own, the active window). The
// period comes from the settings ([section] key, in seconds) or, for a
// monitor without a key, is the default alone. A tick never runs into a
// refresh still going, and keeps the current row while the grid still has
// it (else row 1). The member screen gives fill(), which reads and fills
// the grid.
#pragma once

#include "warehouse/kit/grid_screen.h"

#include <QPointer>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QRadioButton;
class QTimer;

namespace kit {

class MonitorScreen : public GridScreen {
    Q_OBJECT
public:
    struct RefreshSetting {
        const char* section;  // null: no key, the default alone
        const char* key;
        double defaultSeconds;  // for a missing, empty or non-positive value
    };

    MonitorScreen(const char* formName, const char* caption, const ScreenContext& context, RefreshSetting setting,
                  QWidget* parent = nullptr);
    ~MonitorScreen() override;

    const QTimer& refreshTimer() const { return *timer_; }
    // The period the setting gives, in milliseconds (at least 1).
    static int RefreshMilliseconds(const RefreshSetting& setting);

    // The timer's tick: what the timer runs, and what a test fires in its
    // place.
    void Timer1_Timer();
    // The window became, or stopped being, the active one.
    void Form_Activate();
    void Form_Deactivate();

protected:
    // Reads the rows and fills the grid.
    virtual void fill() = 0;
    // A refresh asked for by the user (a search): fills unless a refresh
    // is going, then runs the timer again.
    void refreshNow();
    // Stops the timer until the next refresh or activation (a mode change
    // that empties the grid).
    void pauseRefresh();

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void followChildWindow();

    QTimer* timer_;
    bool refreshing_ = false;
    QPointer<QMdiSubWindow> child_;
};

// Columns of a progress monitor: the running number, then the ten fields
// of the side's progress counts.
enum ProgressCol : int {
    kPgNo = 0,
    kPgOrder,
    kPgStock,
    kPgPartner,
    kPgLines,
    kPgFinished,
    kPgOpen,
    kPgShort,
    kPgFinishedShare,
    kPgInspected,
    kPgInspectedShare,
    kPgCols
};

// What one side's progress monitor is made of beside its record.
struct ProgressMonitorSide {
    const char* formName;
    const char* caption;
    const char* partnerOption;  // the caption of the option grouping by partner
    const char* partnerLabel;   // the caption of the partner range
    const char* partnerKey;     // [MEMOSET] key of the partner column's caption
    bool hideInspected;         // the inspected count and share never shown
};

// The goods sides' progress monitor: per order and warehouse, or per order
// and partner, the lines, the finished, open and short ones, the finished
// share, the inspected ones and their share, with a totals row, read again
// every 10 seconds while its window is the active child window. The sums
// are 64-bit; with no line at all the grid keeps its header row alone.
// The member screen's constructor chooses the grouping it opens with.
class ProgressMonitorScreen : public MonitorScreen {
    Q_OBJECT
public:
    static constexpr double kRefreshSeconds = 10;

    ProgressMonitorScreen(const ProgressMonitorSide& side, const ScreenContext& context, QWidget* parent = nullptr);
    ~ProgressMonitorScreen() override;

    void Opt_Dest_Click();
    void Opt_Stock_Click();
    void SearchBTN_Click();
    void SCmd_Exit_Click();

    bool stockMode() const;

protected:
    // The ranges of a search; an empty text is no limit on its side, and
    // the grouping not chosen has both sides empty.
    struct Ranges {
        std::string startOrder, endOrder, startStock, endStock, startPartner, endPartner;
    };
    virtual void setRanges(const Ranges& ranges) = 0;
    // The progress counts of the planned lines within the ranges last set,
    // grouped as asked, into the result file: the count, below 1 none.
    virtual std::int32_t readCounts(bool byStock) = 0;
    // The length of the side's partner codes.
    virtual int partnerCodeLength() = 0;

    void fill() override;

private:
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
    static Controls bind(const ControlMap& controls);

    void chooseMode(bool stock);
    void layoutGrid();

    const ProgressMonitorSide& side_;
    std::vector<ControlSpec> controlRows_;
    Controls c_;
};

}  // namespace kit
