#include "warehouse/unattended/screens/frm_autoplan.h"

#include "platform/ui/message.h"
#include "warehouse/closing/day_close_steps.h"
#include "warehouse/closing/day_close_work.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"
#include "warehouse/import/guide_import.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/unattended/connection.h"
#include "warehouse/values/files.h"
#include "warehouse/unattended/result_send.h"

#include <QTimer>

namespace unattended {

namespace {

AutoPlanHost& host()
{
    static AutoPlanHost h;
    return h;
}

constexpr int kTickMs = 60000;

// The jobs as the task log names them, in the order of Job.
constexpr const char* kJobNames[] = {"自動処理（指示データ導入）", "自動処理（実績データ送信）",
                                     "自動処理（配合実績データ送信）", "自動日次処理"};

// Everything a job turns off or over while it runs, back however it ends:
// the main window (disabled, its caption naming the job), the print-trigger
// tick, and the boxes, which go to the task log with their default answer.
class JobScope {
public:
    // keepTo: the caption is kept up to and including its first keepTo.
    explicit JobScope(char keepTo) : unattended_(platform::ui::unattended())
    {
        if (host().mainWindow) main_ = host().mainWindow();
        if (main_) {
            title_ = main_->windowTitle();
            const qsizetype at = title_.indexOf(QChar(keepTo));
            kept_ = at < 0 ? title_ : title_.left(at + 1);
            main_->setEnabled(false);
        }
        if (host().pauseTriggerTick) host().pauseTriggerTick(true);
        platform::ui::setUnattended(true);
    }
    ~JobScope()
    {
        platform::ui::setUnattended(unattended_);
        if (host().pauseTriggerTick) host().pauseTriggerTick(false);
        if (main_) {
            main_->setWindowTitle(kept_);
            main_->setEnabled(true);
        }
    }
    JobScope(const JobScope&) = delete;
    JobScope& operator=(const JobScope&) = delete;
    void caption(const char* text)
    {
        if (main_) main_->setWindowTitle(kept_ + QString::fromUtf8(text));
    }

private:
    bool unattended_;
    QPointer<QWidget> main_;
    QString title_, kept_;
};

}  // namespace

void SetAutoPlanHost(AutoPlanHost h)
{
    host() = std::move(h);
}

SchedulerSettings ProgramSchedulerSettings()
{
    const frame::StartupSettings& s = frame::program().settings;
    auto key = [&](const char* k) { return s.text("SYSTEM", k); };
    return {.autoProc = key("AUTOPROC"),
            .dayProcTime = key("DAYPROCTIME"),
            .watch = key("WATCH"),
            .watchTimer = key("WATCHTIMER"),
            .factWatch = key("FACTWATCH"),
            .factWatchTimer = key("FACTWATCHTIMER"),
            .factWatchCombi = key("FACTWATCH_COMBI"),
            .factWatchTimerCombi = key("FACTWATCHTIMER_COMBI"),
            .dpItem1 = closing::StepSwitch(1)};
}

platform::LocalTime ProgramClock::now() const
{
    return frame::program().clock->now();
}

Frm_AutoPlan::Frm_AutoPlan(const kit::ScreenContext&, QWidget* parent)
    : QWidget(parent),
      dayTimer_(new QTimer(this)),
      planTimer_(new QTimer(this)),
      scheduler_(clock_, &ProgramSchedulerSettings, *this, closeDates_,
                 [](const std::string& category, const std::string& text) { frame::LogLine(category, text); })
{
    setObjectName(kFormName);
    setWindowTitle("Form1");
    dayTimer_->setObjectName("tmr_DayProc");
    planTimer_->setObjectName("tmr_PlanIn");
    for (QTimer* t : {dayTimer_, planTimer_}) t->setInterval(kTickMs);
    connect(dayTimer_, &QTimer::timeout, this, &Frm_AutoPlan::tmr_DayProc_Timer);
    connect(planTimer_, &QTimer::timeout, this, &Frm_AutoPlan::tmr_PlanIn_Timer);
    // SwitchTimer stops and starts the timers: the scheduler follows, its
    // counts starting again when they start.
    auto follow = [this](QTimer* t) {
        return t->bindableActive().addNotifier([this, t] { scheduler_.switchTimer(t->isActive()); });
    };
    dayActive_ = follow(dayTimer_);
    planActive_ = follow(planTimer_);
    dayTimer_->start();
    planTimer_->start();
    kit::SchedulerTimers().add(dayTimer_);
    kit::SchedulerTimers().add(planTimer_);
}

Frm_AutoPlan::~Frm_AutoPlan() = default;

void Frm_AutoPlan::tmr_DayProc_Timer()
{
    scheduler_.dayTick();
}

void Frm_AutoPlan::tmr_PlanIn_Timer()
{
    scheduler_.planTick();
}

void Frm_AutoPlan::run(Job job)
{
    // On a lost connection every statement would fail: it is opened again
    // first, or nothing is tried. The objects of the old one go with it.
    const Connection connection = EnsureConnection(kJobNames[static_cast<int>(job)]);
    if (connection == Connection::Lost) return;
    if (connection == Connection::Reconnected) guides_.reset();
    JobScope scope(job == Job::DayClose ? ')' : ']');
    // What the job refused last minute too is not written again.
    RepeatedRefusals& refusals = refusals_[static_cast<int>(job)];
    struct Round {
        RepeatedRefusals& r;
        frame::ScopedLogFilter quiet{[&r = r](const std::string& c, const std::string& t) { return r.admit(c, t); }};
        ~Round()
        {
            r.endRound([](const std::string& c, const std::string& t) { frame::LogLine(c, t); });
        }
    } round{refusals};
    const std::vector<const char*>& captions = JobCaptions(job);
    auto caption = [&](std::size_t i) { scope.caption(captions.at(i)); };
    const std::string dpItem1 = closing::StepSwitch(1);
    switch (job) {
    case Job::InstructionImport: {
        if (!guides_) {
            guides_ = std::make_unique<hostimport::GuideImport>();
            guides_->watchFiles(true);
        }
        caption(0);
        for (const std::int16_t type : {hostimport::kPartsData, hostimport::kProductsData})
            guides_->InGuideGet(true, type);
        caption(1);
        for (const std::int16_t type : {hostimport::kPartsData, hostimport::kProductsData})
            guides_->OutGuideGet(true, type);
        break;
    }
    case Job::ResultSend: SendResults(dpItem1, caption); break;
    case Job::MixingSend: SendMixingResults(dpItem1, caption); break;
    case Job::DayClose:
        caption(0);
        dayClose();
        break;
    }
}

void Frm_AutoPlan::dayClose()
{
    // The steps the [DAYPROCESS] switches choose, as the close screen runs
    // them; nobody is asked, refusals go to the task log.
    closing::DayCloseWork work({.print =
                                    [](const char* formatKey, const std::optional<std::string>& head,
                                       const std::vector<std::string>& records) {
                                        // A report without its format is skipped, and the close goes
                                        // on: nobody is there to answer a box about it.
                                        const frame::Program& p = frame::program();
                                        const std::string name = frame::ReadSetting(
                                            "Format", formatKey, frame::kTextMode, p.paths.settingsFile).text();
                                        if (name.empty() || !values::PathExists(p.paths.rft + name)) {
                                            frame::LogLine(frame::kLogWarning,
                                                           "自動日次処理：印刷フォーマット[Format] " +
                                                               std::string(formatKey) + "=" + name +
                                                               " が見つからないため、印刷しませんでした。");
                                            return;
                                        }
                                        kit::PrintFormatRecords(formatKey, head, records, 1);
                                    },
                                .runBackup = host().runBackup,
                                .refuse = [](const std::string& text) { frame::LogLine(frame::kLogError, text); }});
    work.begin();
    const std::vector<int> done = work.runChosen();
    frame::LogLine(frame::kLogInfo, "自動日次処理を終了しました（実行した処理 " + std::to_string(done.size()) + " 件）。");
}

}  // namespace unattended
