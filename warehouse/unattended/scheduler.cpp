#include "warehouse/unattended/scheduler.h"

#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace unattended {

namespace {

constexpr int kSecondsPerDay = 24 * 60 * 60;
// The counts are 16-bit: they stop growing there.
constexpr int kMaxCount = 32767;

std::string trimmed(std::string_view text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return std::string(text.substr(b, e - b));
}

// "0" switches a job off; any other value, empty included, on.
bool switchedOn(const std::string& value)
{
    return value != "0";
}

const std::vector<const char*> kDayCloseCaptions = {kDayCloseCaption};

}  // namespace

const std::vector<IntervalJobRow>& IntervalJobs()
{
    static const std::vector<IntervalJobRow> rows = {
        {.job = Job::InstructionImport,
         .switchKey = "WATCH",
         .intervalKey = "WATCHTIMER",
         .switchValue = &SchedulerSettings::watch,
         .intervalValue = &SchedulerSettings::watchTimer,
         .captions = {" - <自動処理：入庫指示数据導入中...>", " - <自動処理：出庫指示数据導入中...>"}},
        {.job = Job::ResultSend,
         .switchKey = "FACTWATCH",
         .intervalKey = "FACTWATCHTIMER",
         .switchValue = &SchedulerSettings::factWatch,
         .intervalValue = &SchedulerSettings::factWatchTimer,
         .captions = {" - <自動処理：入庫実績データ送信中...>", " - <自動処理：出庫実績データ送信中...>"}},
        {.job = Job::MixingSend,
         .switchKey = "FACTWATCH_COMBI",
         .intervalKey = "FACTWATCHTIMER_COMBI",
         .switchValue = &SchedulerSettings::factWatchCombi,
         .intervalValue = &SchedulerSettings::factWatchTimerCombi,
         .captions = {" - <自動処理：配合実績データ送信中...>"}},
    };
    return rows;
}

const std::vector<const char*>& JobCaptions(Job job)
{
    for (const IntervalJobRow& row : IntervalJobs())
        if (row.job == job) return row.captions;
    return kDayCloseCaptions;
}

std::optional<int> SecondsOfDay(std::string_view text)
{
    const std::string t = trimmed(text);
    int h = 0, m = 0, s = 0, used = 0;
    const int fields = std::sscanf(t.c_str(), "%2d:%2d%n:%2d%n", &h, &m, &used, &s, &used);
    if (fields < 2 || used != static_cast<int>(t.size())) return std::nullopt;
    if (t.find_first_of("+- ") != std::string::npos) return std::nullopt;
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return std::nullopt;
    return h * 3600 + m * 60 + s;
}

std::optional<double> IntervalMinutes(std::string_view text)
{
    const std::string t = trimmed(text);
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

namespace {
constexpr const char* kCloseDateKey = "HX7K_AUTOCLOSEDATE";
}  // namespace

std::string TableCloseDates::lastCloseDate()
{
    return frame::ReadSetting("SYSTEM", kCloseDateKey, frame::kTextMode, frame::program().paths.settingsFile).text();
}

void TableCloseDates::setLastCloseDate(const std::string& date)
{
    frame::StoreTableSetting("SYSTEM", kCloseDateKey, date);
}

Scheduler::Scheduler(const platform::Clock& clock, std::function<SchedulerSettings()> settings, JobWork& work,
                     CloseDateStore& closeDates, SchedulerLog log)
    : clock_(clock), settings_(std::move(settings)), work_(work), closeDates_(closeDates), log_(std::move(log))
{
}

Scheduler::DayDecision Scheduler::DayRule(int nowSeconds, int closeSeconds, bool done)
{
    // The seconds are taken within one day: a tick on the other side of
    // midnight is almost a day away.
    const int span = closeSeconds - nowSeconds;
    if (span <= 0) {
        if (-span < 60) return {.run = !done, .doneAfter = done};
        return {.run = false, .doneAfter = false};
    }
    if (span >= 60) return {.run = false, .doneAfter = false};
    // Ahead of the time by less than a minute: the flag keeps the next tick,
    // which may still fall inside the minute, from running it again.
    return {.run = !done, .doneAfter = true};
}

std::string Scheduler::today() const
{
    const platform::LocalTime t = clock_.now();
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", t.year, t.month, t.day);
    return text;
}

bool Scheduler::reportBad(const std::string& key, const std::string& value)
{
    for (const auto& [k, v] : reported_)
        if (k == key && v == value) return false;
    forgetBad(key);
    reported_.emplace_back(key, value);
    return true;
}

void Scheduler::forgetBad(const std::string& key)
{
    std::erase_if(reported_, [&](const auto& kv) { return kv.first == key; });
}

void Scheduler::dayTick()
{
    if (!on_ || pending_[kDay] > 0) return;
    const SchedulerSettings s = settings_();
    if (!switchedOn(s.autoProc)) return;
    const std::optional<int> closeAt = SecondsOfDay(s.dayProcTime);
    if (!closeAt) {
        if (reportBad("DAYPROCTIME", s.dayProcTime))
            log_("ER", "[SYSTEM] DAYPROCTIME「" + s.dayProcTime +
                           "」は時刻ではないため、自動日次処理を行いません。KSB.ini に 23:30:00 の形で時刻を設定してください。");
        return;
    }
    forgetBad("DAYPROCTIME");
    const platform::LocalTime now = clock_.now();
    const int nowSeconds = now.hour * 3600 + now.minute * 60 + now.second;
    const DayDecision d = DayRule(nowSeconds, *closeAt, doneFlag_);
    doneFlag_ = d.doneAfter;
    const std::string date = today();
    bool run = d.run;
    if (!run && nowSeconds - *closeAt >= 60 && closeDates_.lastCloseDate() != date) {
        // Its minute passed while the timers were paused or a job ran.
        log_("INFO", "自動日次処理は " + s.dayProcTime + " に実行できなかったため、今実行します。");
        run = true;
    }
    if (!run) return;
    enqueue(Job::DayClose, kDay, date);
    drain();
}

void Scheduler::planTick()
{
    if (!on_ || pending_[kPlan] > 0) return;
    const SchedulerSettings s = settings_();
    for (std::size_t i = 0; i < IntervalJobs().size(); ++i) {
        const IntervalJobRow& row = IntervalJobs()[i];
        if (!switchedOn(s.*row.switchValue)) continue;
        const std::string& interval = s.*row.intervalValue;
        const std::optional<double> minutes = IntervalMinutes(interval);
        if (!minutes) {
            if (reportBad(row.intervalKey, interval))
                log_("ER", std::string("[SYSTEM] ") + row.intervalKey + "「" + interval + "」は数値ではないため、" +
                               row.switchKey + " の自動処理を行いません。KSB.ini に分数を数値で設定してください。");
            continue;
        }
        forgetBad(row.intervalKey);
        int& count = counts_[i];
        count = std::min(count + 1, kMaxCount);
        if (*minutes <= count) {
            count = 0;
            enqueue(row.job, kPlan);
        }
    }
    drain();
}

void Scheduler::switchTimer(bool on)
{
    on_ = on;
    std::fill(std::begin(counts_), std::end(counts_), 0);
}

void Scheduler::enqueue(Job job, Timer timer, std::string closeDate)
{
    queue_.push_back({job, timer, std::move(closeDate)});
    ++pending_[timer];
}

void Scheduler::drain()
{
    // A job waiting in a modal loop lets the other timer tick: its jobs
    // queue here and run when the running one has ended.
    if (running_) return;
    running_ = true;
    while (!queue_.empty()) {
        const Queued next = queue_.front();
        queue_.pop_front();
        // The day counts as closed once its close has ended, failed or
        // not: a close that was killed part-way leaves the day open, and
        // the missed-close rule runs it again after a restart, where its
        // steps go on from what they left.
        struct Done {
            int& pending;
            CloseDateStore& dates;
            const Queued& job;
            ~Done()
            {
                if (job.job == Job::DayClose) dates.setLastCloseDate(job.closeDate);
                --pending;
            }
        } done{pending_[next.timer], closeDates_, next};
        try {
            work_.run(next.job);
        } catch (const std::exception& e) {
            // Nobody watches: the failure goes to the task log and the
            // queue goes on.
            log_("ER", std::string("自動処理が中断しました: ") + e.what());
        }
    }
    running_ = false;
}

}  // namespace unattended
