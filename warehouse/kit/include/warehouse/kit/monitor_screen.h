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

class QMdiSubWindow;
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

}  // namespace kit
