// The scheduler's tick rules on a fixed clock, ticks fired by the test,
// without an application object.
#include "warehouse/unattended/scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace unattended {
namespace {

using platform::makeLocalTime;

// The short names appear in the expected job lists of the cases. The return after the switch only
// serves a Job value outside the four enumerators.
const char* nameOf(Job job)
{
    switch (job) {
    case Job::InstructionImport: return "import";
    case Job::ResultSend: return "send";
    case Job::MixingSend: return "mixing";
    case Job::DayClose: return "close";
    }
    return "?";
}

// Stands in for the real jobs and writes one line before and one after the hook. Two jobs running
// inside each other would show as two start lines in a row, which is how the queue test tells
// waiting from nesting.
struct Recorder : JobWork {
    std::vector<std::string> runs;
    std::function<void(Job)> inside;  // what happens while the job waits
    void run(Job job) override
    {
        runs.push_back(std::string("start ") + nameOf(job));
        // An exception from the hook leaves run() here, so a job that fails has a start line but
        // no end line.
        if (inside) inside(job);
        runs.push_back(std::string("end ") + nameOf(job));
    }
    // Reads the start lines only, so a job that threw is still listed. "start close" loses its six
    // leading characters and becomes "close".
    std::vector<std::string> jobs() const
    {
        std::vector<std::string> out;
        for (const std::string& r : runs)
            if (r.rfind("start ", 0) == 0) out.push_back(r.substr(6));
        return out;
    }
};

// One scheduler with everything it talks to held in memory. The scheduler is declared last because
// members are built in order and it is handed the clock, the work and the dates. Its two lambdas
// capture this, so a harness has to stay where it was built.
struct Harness {
    platform::FixedClock clock{makeLocalTime(2026, 12, 1, 12, 0, 0)};
    SchedulerSettings settings;
    Recorder work;
    MemoryCloseDateStore dates;
    std::vector<std::string> log;
    // The settings come through a callable that returns the current member, so a test can change
    // h.settings between ticks. A log line is kept as category, blank, text.
    Scheduler scheduler{clock, [this] { return settings; }, work, dates,
                        [this](const std::string& c, const std::string& t) { log.push_back(c + " " + t); }};
    // An error is a line of category ER, matched together with the blank behind it so that a
    // longer category starting with ER is not counted. Each comparison adds 0 or 1.
    int errorLines() const
    {
        int n = 0;
        for (const std::string& l : log) n += l.rfind("ER ", 0) == 0;
        return n;
    }
};

// One event of a case: a tick of either timer at a time, or SwitchTimer.
struct Event {
    enum Kind { Day, Plan, Off, On } kind;
    platform::LocalTime at{};
};
// The day is one of December 2026: day(2, 0, 0, 10) is ten seconds past midnight on the 2nd.
Event day(int d, int h, int m, int s)
{
    return {Event::Day, makeLocalTime(2026, 12, d, h, m, s)};
}
// The clock stands at noon for each plan tick, so the interval cases show that ticks are counted
// and not elapsed time.
Event plan()
{
    return {Event::Plan, makeLocalTime(2026, 12, 1, 12, 0, 0)};
}
// Hour and minute matter only where a case mixes pauses with day ticks. The defaults keep the noon
// of plan(), so the clock does not jump in the interval cases.
Event off(int h = 12, int m = 0)
{
    return {Event::Off, makeLocalTime(2026, 12, 1, h, m, 0)};
}
Event on(int h = 12, int m = 0)
{
    return {Event::On, makeLocalTime(2026, 12, 1, h, m, 0)};
}
std::vector<Event> plans(int n)
{
    return std::vector<Event>(n, plan());
}
// Chains event lists inside a case. The left side is taken by value, so it can be extended and
// returned without touching the caller's list.
std::vector<Event> operator+(std::vector<Event> a, const std::vector<Event>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Settings in which the day close is the only job that can come due. The watches are set to "0"
// explicitly, since an empty one counts as switched on (see WatchEmptyImports).
SchedulerSettings closeAt(const char* time, const char* autoProc = "1")
{
    SchedulerSettings s{.autoProc = autoProc, .dayProcTime = time};
    s.watch = s.factWatch = s.factWatchCombi = "0";
    return s;
}
// The opposite of closeAt: the close is off and the three interval jobs are set by pairs of switch
// and interval. Send and mixing are off unless given. The close time stays valid, so a test can
// add the close by setting autoProc to "1".
SchedulerSettings intervals(const char* watch, const char* watchTimer, const char* fact = "0",
                            const char* factTimer = "1", const char* combi = "0", const char* combiTimer = "1")
{
    return {.autoProc = "0",
            .dayProcTime = "23:00:00",
            .watch = watch,
            .watchTimer = watchTimer,
            .factWatch = fact,
            .factWatchTimer = factTimer,
            .factWatchCombi = combi,
            .factWatchTimerCombi = combiTimer};
}

// One row of the table: the starting state, the events in order and what must have run. A row that
// leaves errorLines out still asserts that no error was logged.
struct TickCase {
    const char* name;
    SchedulerSettings settings{};
    std::string closedOn{};  // the date of the last automatic close kept
    std::vector<Event> events{};
    std::vector<std::string> jobs{};
    int errorLines = 0;
};

// A close comes due shortly before its time as well as after: for 23:00:00 the tick at 22:59:30
// already runs it. Distances do not wrap at midnight: at 23:59:50 a close set for 00:00:20 is
// 86390 - 20 = 86370 seconds away, not 30. Intervals compare a tick count with the setting: 5 runs
// at ticks 5 and 10, and 2.5 at tick 3, because 2 is still below it. In
// SwitchTimerRestartsTheCount the three ticks before the pause are lost and the one during it does
// not count, so four more stay short of five.
const TickCase kTickCases[] = {
    {.name = "CloseRunsAtTheFirstTickOfItsMinuteOnly",
     .settings = closeAt("23:00:00"),
     .events = {day(1, 22, 58, 30), day(1, 22, 59, 30), day(1, 23, 0, 30)},
     .jobs = {"close"}},
    {.name = "ASlowCloseIsNotRunAgain",
     .settings = closeAt("23:00:00"),
     .events = {day(1, 23, 0, 10), day(1, 23, 1, 20)},
     .jobs = {"close"}},
    {.name = "AutoprocZeroRunsNothing",
     .settings = closeAt("23:00:00", "0"),
     .events = {day(1, 22, 59, 30), day(1, 23, 0, 0), day(1, 23, 0, 30), day(1, 23, 5, 0)},
     .jobs = {}},
    {.name = "AutoprocEmptyRunsTheClose",
     .settings = closeAt("23:00:00", ""),
     .events = {day(1, 23, 0, 0)},
     .jobs = {"close"}},
    {.name = "TheOtherSideOfMidnightIsADayAway",
     .settings = closeAt("23:59:30"),
     .closedOn = "2026/12/01",
     .events = {day(2, 0, 0, 10), day(2, 0, 0, 50)},
     .jobs = {}},
    {.name = "ACloseJustAfterMidnightWaitsForItsSide",
     .settings = closeAt("00:00:20"),
     .closedOn = "2026/12/01",
     .events = {day(1, 23, 59, 50), day(2, 0, 0, 10), day(2, 0, 1, 10)},
     .jobs = {"close"}},
    {.name = "TheDoneFlagClearsAndTheNextDayClosesAgain",
     .settings = closeAt("23:00:00"),
     .events = {day(1, 22, 59, 30), day(1, 23, 5, 0), day(2, 22, 59, 10), day(2, 22, 59, 50)},
     .jobs = {"close", "close"}},
    {.name = "ACloseMissedWhilePausedRunsAtTheFirstTickAfter",
     .settings = closeAt("23:00:00"),
     .closedOn = "2026/11/30",
     .events = {day(1, 22, 58, 0), off(22, 58), day(1, 22, 59, 30), day(1, 23, 0, 30), on(23, 10), day(1, 23, 11, 0),
                day(1, 23, 12, 0)},
     .jobs = {"close"}},
    {.name = "NoCatchUpOnceTheDayIsClosed",
     .settings = closeAt("08:00:00"),
     .closedOn = "2026/12/01",
     .events = {day(1, 9, 0, 0)},
     .jobs = {}},
    {.name = "ADayProcTimeThatIsNoTimeIsReportedOnce",
     .settings = closeAt("25:00"),
     .events = {day(1, 22, 59, 30), day(1, 23, 0, 30), day(1, 23, 1, 30)},
     .jobs = {},
     .errorLines = 1},
    {.name = "WatchEmptyImports", .settings = intervals("", "1"), .events = plans(2), .jobs = {"import", "import"}},
    {.name = "WatchZeroImportsNothing", .settings = intervals("0", "1"), .events = plans(3), .jobs = {}},
    {.name = "WatchTimerFiveRunsOnTheFifthTick",
     .settings = intervals("1", "5"),
     .events = plans(4),
     .jobs = {}},
    {.name = "WatchTimerFiveAtTheFifthAndTenthTick",
     .settings = intervals("1", "5"),
     .events = plans(10),
     .jobs = {"import", "import"}},
    {.name = "SwitchTimerRestartsTheCount",
     .settings = intervals("1", "5"),
     .events = plans(3) + std::vector<Event>{off(), plan(), on()} + plans(4),
     .jobs = {}},
    {.name = "SwitchTimerRestartsTheCountThenFive",
     .settings = intervals("1", "5"),
     .events = plans(3) + std::vector<Event>{off(), on()} + plans(5),
     .jobs = {"import"}},
    {.name = "AnIntervalOfLessThanOneRunsEveryTick",
     .settings = intervals("1", "0"),
     .events = plans(2),
     .jobs = {"import", "import"}},
    {.name = "AFractionalIntervalRoundsUp", .settings = intervals("1", "2.5"), .events = plans(3), .jobs = {"import"}},
    {.name = "ResultSendOnItsInterval",
     .settings = intervals("0", "1", "1", "2"),
     .events = plans(4),
     .jobs = {"send", "send"}},
    {.name = "OneTickRunsImportSendAndMixingInOrder",
     .settings = intervals("1", "1", "1", "1", "1", "1"),
     .events = plans(1),
     .jobs = {"import", "send", "mixing"}},
    {.name = "AnIntervalThatIsNoNumberSwitchesOnlyItsJobOff",
     .settings = intervals("1", "abc", "1", "1"),
     .events = plans(3),
     .jobs = {"send", "send", "send"},
     .errorLines = 1},
};

class TickRules : public ::testing::TestWithParam<TickCase> {};

// Plays the events of one row against a fresh harness. Nothing is checked between events, so a row
// states which jobs ran and in what order, but not at which tick.
TEST_P(TickRules, RunTheJobsDueInOrder)
{
    const TickCase& c = GetParam();
    Harness h;
    h.settings = c.settings;
    // The stored date has to be in place before the first tick, because it decides whether a close
    // whose time has passed is caught up.
    h.dates.setLastCloseDate(c.closedOn);
    for (const Event& e : c.events) {
        // The clock is set before the call, for SwitchTimer too, so the scheduler sees the event's
        // own time whenever it asks.
        h.clock.set(e.at);
        switch (e.kind) {
        case Event::Day: h.scheduler.dayTick(); break;
        case Event::Plan: h.scheduler.planTick(); break;
        case Event::Off: h.scheduler.switchTimer(false); break;
        case Event::On: h.scheduler.switchTimer(true); break;
        }
    }
    EXPECT_EQ(h.work.jobs(), c.jobs);
    EXPECT_EQ(h.errorLines(), c.errorLines);
}

// The row's name becomes part of the test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Scheduler, TickRules, ::testing::ValuesIn(kTickCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Scheduler, SwitchTimerKeepsTheDoneFlagAndZeroesTheCounts)
{
    Harness h;
    // With intervals of nine, two plan ticks raise the counts without any job running, which
    // leaves the counts visible to the checks below.
    h.settings = intervals("1", "9", "1", "9", "1", "9");
    h.settings.autoProc = "1";
    // Thirty seconds before 23:00:00 is near enough for the close to run, so the flag is set ahead
    // of the nominal time.
    h.clock.set(makeLocalTime(2026, 12, 1, 22, 59, 30));
    h.scheduler.dayTick();
    h.scheduler.planTick();
    h.scheduler.planTick();
    ASSERT_TRUE(h.scheduler.dayCloseDone());
    EXPECT_EQ(h.scheduler.importCount(), 2);
    EXPECT_EQ(h.scheduler.mixingCount(), 2);
    h.scheduler.switchTimer(false);
    h.scheduler.switchTimer(true);
    EXPECT_TRUE(h.scheduler.dayCloseDone());
    EXPECT_EQ(h.scheduler.importCount(), 0);
    EXPECT_EQ(h.scheduler.resultCount(), 0);
    EXPECT_EQ(h.scheduler.mixingCount(), 0);
    // The flag still keeps the close of this minute from running twice.
    h.clock.set(makeLocalTime(2026, 12, 1, 23, 0, 20));
    h.scheduler.dayTick();
    // Ticks at 22:59:30 and 23:00:20 both lie within a minute of the close time. A flag cleared by
    // the switch would give a second "close" here.
    EXPECT_EQ(h.work.jobs(), std::vector<std::string>{"close"});
}

TEST(Scheduler, ASavedIntervalTakesEffectAtTheNextTick)
{
    Harness h;
    // The interval is no number, so the import is off, and two ticks must log the fault once
    // rather than once a tick.
    h.settings = intervals("1", "abc");
    h.scheduler.planTick();
    h.scheduler.planTick();
    EXPECT_EQ(h.errorLines(), 1);
    // No restart and no SwitchTimer follows the change. Two ticks at an interval of two give
    // exactly one import.
    h.settings.watchTimer = "2";
    h.scheduler.planTick();
    h.scheduler.planTick();
    EXPECT_EQ(h.work.jobs(), std::vector<std::string>{"import"});
    // A new bad value is reported again, once.
    h.settings.watchTimer = "x";
    h.scheduler.planTick();
    h.scheduler.planTick();
    EXPECT_EQ(h.errorLines(), 2);
}

// Ticks that arrive while a job is running may only queue work. The send is due at every plan tick
// and the close is due at 23:00:00, so both inner ticks find something due.
TEST(Scheduler, AJobDueWhileAnotherWaitsQueuesBehindIt)
{
    Harness h;
    h.settings = intervals("0", "1", "1", "1");
    h.settings.autoProc = "1";
    h.clock.set(makeLocalTime(2026, 12, 1, 23, 0, 0));
    // While the send waits in a modal loop both timers tick again.
    h.work.inside = [&](Job job) {
        // Only the send ticks again. The close also passes through this hook, and must not start
        // further ticks of its own.
        if (job != Job::ResultSend) return;
        h.scheduler.dayTick();
        h.scheduler.planTick();
        EXPECT_TRUE(h.scheduler.busy());
    };
    h.scheduler.planTick();
    // The close starts after the send has ended, although its tick came in the middle. The inner
    // plan tick adds no second send while the first is still running.
    EXPECT_EQ(h.work.runs, (std::vector<std::string>{"start send", "end send", "start close", "end close"}));
    EXPECT_FALSE(h.scheduler.busy());
    h.work.inside = nullptr;
    h.scheduler.planTick();
    // A later tick sends again, so the tick met during the run has not blocked the job.
    EXPECT_EQ(h.work.jobs().back(), "send");
}

// The import throws, yet the send queued by the same tick still runs. The import is in the list
// because jobs() reads start lines.
TEST(Scheduler, AFailedJobIsLoggedAndTheQueueGoesOn)
{
    Harness h;
    h.settings = intervals("1", "1", "1", "1");
    h.work.inside = [](Job job) {
        if (job == Job::InstructionImport) throw std::runtime_error("disk full");
    };
    h.scheduler.planTick();
    EXPECT_EQ(h.work.jobs(), (std::vector<std::string>{"import", "send"}));
    // This has to be an ASSERT: front() on the next line needs a log that is not empty.
    ASSERT_EQ(h.errorLines(), 1);
    EXPECT_NE(h.log.front().find("disk full"), std::string::npos);
    EXPECT_FALSE(h.scheduler.busy());
}

// The day counts as closed only once its close has ended: a program
// killed at any point inside the close leaves the day open, and started
// again after the close's minute it runs the close again; a close that
// ended, failed or not, is not run again.
TEST(Scheduler, AKilledCloseRunsAgainWhenTheProgramStartsAfterItsMinute)
{
    struct Case {
        const char* name;
        bool killed;
        std::vector<std::string> afterRestart;
    };
    const Case cases[] = {
        {"KilledInside", true, {"close"}},
        {"Ended", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness first;
        first.settings = closeAt("23:00:00");
        first.clock.set(makeLocalTime(2026, 12, 1, 23, 0, 0));
        // A marker that no store would hold, so a hook that never ran cannot pass the check on the
        // stored date.
        std::string storedInside = "<not run>";
        first.work.inside = [&](Job job) {
            if (job == Job::DayClose) storedInside = first.dates.lastCloseDate();
        };
        first.scheduler.dayTick();
        ASSERT_EQ(first.work.jobs(), std::vector<std::string>{"close"});
        EXPECT_EQ(storedInside, "") << "nothing says the day closed while its close runs";
        EXPECT_EQ(first.dates.lastCloseDate(), "2026/12/01");

        // The restart at 23:05 finds the store as the close left it: as it
        // was inside when killed there, else as it was at the end.
        Harness restarted;
        restarted.settings = closeAt("23:00:00");
        // A kill is played by handing the second harness the date seen inside the close. The date
        // is all that passes between the two, so the done flag of the first run has no part in the
        // result.
        restarted.dates.setLastCloseDate(c.killed ? storedInside : first.dates.lastCloseDate());
        // Five minutes past the close time is outside its minute, so a close here can only come
        // from the catch-up.
        restarted.clock.set(makeLocalTime(2026, 12, 1, 23, 5, 0));
        restarted.scheduler.dayTick();
        EXPECT_EQ(restarted.work.jobs(), c.afterRestart);
        EXPECT_EQ(restarted.dates.lastCloseDate(), "2026/12/01");
    }
}

// The times are seconds since midnight: 23 * 3600 = 82800 and 7 * 3600 + 5 * 60 = 25500. Seconds
// may be left out and blanks around the text are accepted, but hour 24, minute 60, a sign or
// trailing characters give no value. Intervals may have a fraction, and any text left after the
// number makes them invalid.
TEST(Scheduler, TimeTextsAndIntervals)
{
    const std::pair<const char*, std::optional<int>> times[] = {
        {"23:00:00", 82800}, {"7:05", 25500}, {" 00:00:01 ", 1}, {"24:00:00", std::nullopt},
        {"12:60:00", std::nullopt}, {"", std::nullopt}, {"12:00:00x", std::nullopt}, {"-1:00", std::nullopt},
    };
    for (const auto& [text, seconds] : times) EXPECT_EQ(SecondsOfDay(text), seconds) << text;
    const std::pair<const char*, std::optional<double>> minutes[] = {
        {"5", 5.0}, {" 2.5", 2.5}, {"", std::nullopt}, {"5分", std::nullopt}, {"abc", std::nullopt},
    };
    for (const auto& [text, value] : minutes) EXPECT_EQ(IntervalMinutes(text), value) << text;
}

TEST(Scheduler, JobCaptionsInThePartsOrder)
{
    // The sizes are asserted first because the lines below index into the captions.
    ASSERT_EQ(JobCaptions(Job::DayClose).size(), 1u);
    EXPECT_STREQ(JobCaptions(Job::DayClose)[0], " - <自動処理：日次処理中...>");
    ASSERT_EQ(JobCaptions(Job::ResultSend).size(), 2u);
    EXPECT_STREQ(JobCaptions(Job::ResultSend)[1], " - <自動処理：出庫実績データ送信中...>");
    EXPECT_STREQ(JobCaptions(Job::InstructionImport)[0], " - <自動処理：入庫指示数据導入中...>");
}

}  // namespace
}  // namespace unattended
