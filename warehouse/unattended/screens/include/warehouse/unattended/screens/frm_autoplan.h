// The hidden scheduler window: two one-minute timers that the dialogs
// pause through SwitchTimer, driving the scheduler's core, and the jobs it
// runs with the main window disabled and its caption naming the job.
#pragma once

#include "warehouse/kit/grid_screen.h"
#include "warehouse/unattended/repeated_refusals.h"
#include "warehouse/unattended/scheduler.h"

#include <QPointer>
#include <QProperty>
#include <QWidget>

#include <functional>
#include <memory>

class QTimer;

namespace hostimport {
class GuideImport;
}

namespace unattended {

// What the jobs need of the program around them; the main window fills it
// in when it makes the window.
struct AutoPlanHost {
    // Disabled while a job runs, its caption naming the job.
    std::function<QWidget*()> mainWindow;
    // Holds the main window's print-trigger tick (true) and lets it go.
    std::function<void(bool)> pauseTriggerTick;
    // Runs the backup script and waits for it: its exit code, -1 when it
    // could not be run.
    std::function<int()> runBackup;
};
void SetAutoPlanHost(AutoPlanHost host);

// The [SYSTEM] keys and DPITEM1 as the program holds them now.
SchedulerSettings ProgramSchedulerSettings();

// The program's clock as it stands at each look, so that a clock the
// program is given after the window was made is the one its ticks read.
class ProgramClock final : public platform::Clock {
public:
    platform::LocalTime now() const override;
};

class Frm_AutoPlan : public QWidget, private JobWork {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_AutoPlan";

    explicit Frm_AutoPlan(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_AutoPlan() override;

    // The timers' ticks.
    void tmr_DayProc_Timer();
    void tmr_PlanIn_Timer();

    const Scheduler& scheduler() const { return scheduler_; }
    QTimer& dayTimer() { return *dayTimer_; }
    QTimer& planTimer() { return *planTimer_; }

private:
    void run(Job job) override;
    void dayClose();

    QTimer* dayTimer_;
    QTimer* planTimer_;
    TableCloseDates closeDates_;
    ProgramClock clock_;
    Scheduler scheduler_;
    std::unique_ptr<hostimport::GuideImport> guides_;
    RepeatedRefusals refusals_[4];  // by Job
    QPropertyNotifier dayActive_, planActive_;
};

}  // namespace unattended
