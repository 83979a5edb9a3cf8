// The unattended scheduler's core: which jobs a tick of the daily-close
// timer or of the plan timer starts, and the one-at-a-time run of them.
// It knows no widgets and no timers: the program's hidden window connects
// its two one-minute timers to dayTick and planTick, and a test calls them
// directly on a fixed clock.
#pragma once

#include "platform/clock.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace unattended {

// The jobs, each with the caption texts it shows while it runs.
enum class Job { InstructionImport, ResultSend, MixingSend, DayClose };

// The [SYSTEM] keys as the program holds them (texts, no defaults) and
// [DAYPROCESS] DPITEM1.
struct SchedulerSettings {
    std::string autoProc{}, dayProcTime{};
    std::string watch{}, watchTimer{};
    std::string factWatch{}, factWatchTimer{};
    std::string factWatchCombi{}, factWatchTimerCombi{};
    std::string dpItem1 = "1";
};

// One interval job of the plan timer: its on/off key, its interval key,
// where their values stand in the settings, and the captions of its steps.
struct IntervalJobRow {
    Job job;
    const char* switchKey;
    const char* intervalKey;
    std::string SchedulerSettings::* switchValue;
    std::string SchedulerSettings::* intervalValue;
    std::vector<const char*> captions;
};
// The plan timer's jobs in their order on a tick.
const std::vector<IntervalJobRow>& IntervalJobs();
// The caption texts of a job's steps (the daily close has one).
const std::vector<const char*>& JobCaptions(Job job);
inline constexpr const char* kDayCloseCaption = " - <自動処理：日次処理中...>";

// Seconds since midnight of a time text "H:mm[:ss]"; nothing when it is no
// time of day.
std::optional<int> SecondsOfDay(std::string_view text);
// A minute count as the interval keys hold it; nothing when it is no number.
std::optional<double> IntervalMinutes(std::string_view text);

// Where the date of the last automatic close is kept ("yyyy/mm/dd"), so that
// a close that a paused timer or a long job kept from its minute runs at the
// first tick after its time on the same day.
class CloseDateStore {
public:
    virtual ~CloseDateStore() = default;
    virtual std::string lastCloseDate() = 0;
    virtual void setLastCloseDate(const std::string& date) = 0;
};
class MemoryCloseDateStore final : public CloseDateStore {
public:
    std::string lastCloseDate() override { return date_; }
    void setLastCloseDate(const std::string& date) override { date_ = date; }

private:
    std::string date_;
};

// The date kept in t_sysconfig, where the program keeps it.
class TableCloseDates final : public CloseDateStore {
public:
    std::string lastCloseDate() override;
    void setLastCloseDate(const std::string& date) override;
};

// What runs a job; it shows the job's captions (JobCaptions) as it goes.
class JobWork {
public:
    virtual ~JobWork() = default;
    virtual void run(Job job) = 0;
};

using SchedulerLog = std::function<void(const std::string& category, const std::string& text)>;

class Scheduler {
public:
    // settings is asked at every tick, so that a saved system-parameter
    // screen takes effect at the next one.
    Scheduler(const platform::Clock& clock, std::function<SchedulerSettings()> settings, JobWork& work,
              CloseDateStore& closeDates, SchedulerLog log);

    // The daily-close timer's tick and the plan timer's tick: the jobs due
    // are queued and run, one at a time. A tick that comes while a job of
    // the same timer is queued or running does nothing (the timer is off
    // during its work); one of the other timer queues behind the running job.
    void dayTick();
    void planTick();

    // SwitchTimer: the interval counts start again from zero (the done flag
    // is kept); while off the ticks do nothing.
    void switchTimer(bool on);
    bool timersOn() const { return on_; }

    bool busy() const { return running_; }
    int importCount() const { return counts_[0]; }
    int resultCount() const { return counts_[1]; }
    int mixingCount() const { return counts_[2]; }
    bool dayCloseDone() const { return doneFlag_; }

    // The tick-rule result of the daily-close timer at the time of day,
    // without running anything: whether the close is due, and the flag after.
    struct DayDecision {
        bool run = false;
        bool doneAfter = false;
    };
    static DayDecision DayRule(int nowSeconds, int closeSeconds, bool done);

private:
    enum Timer { kDay = 0, kPlan = 1 };
    struct Queued {
        Job job;
        Timer timer;
        std::string closeDate{};  // the day a close runs for
    };
    void enqueue(Job job, Timer timer, std::string closeDate = {});
    void drain();
    // An "ER" line once per bad value of a key, and again only after the
    // value changed.
    bool reportBad(const std::string& key, const std::string& value);
    void forgetBad(const std::string& key);
    std::string today() const;

    const platform::Clock& clock_;
    std::function<SchedulerSettings()> settings_;
    JobWork& work_;
    CloseDateStore& closeDates_;
    SchedulerLog log_;
    bool on_ = true;
    int counts_[3] = {0, 0, 0};
    bool doneFlag_ = false;
    bool running_ = false;
    int pending_[2] = {0, 0};
    std::deque<Queued> queue_;
    std::vector<std::pair<std::string, std::string>> reported_;
};

}  // namespace unattended
