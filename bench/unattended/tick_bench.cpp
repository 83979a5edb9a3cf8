// A scheduler tick with nothing due, on each database: both timers' ticks
// at 23:30 with the day's close (23:00) done and kept in t_sysconfig, the
// import and the sends switched on at intervals they do not reach (goal:
// under 5 ms a tick pair). One core.
#include "../support/warehouse_db.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "warehouse/frame/settings.h"
#include "warehouse/unattended/scheduler.h"

#include <benchmark/benchmark.h>

namespace {

using namespace bench_db;

struct NoWork final : unattended::JobWork {
    int runs = 0;
    void run(unattended::Job) override { ++runs; }
};

void fill(TestDatabase&) {}

void tickWithNothingDue(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    platform::FixedClock clock(platform::makeLocalTime(2026, 12, 1, 23, 30, 0));
    unattended::TableCloseDates dates;
    dates.setLastCloseDate("2026/12/01");
    NoWork work;
    const unattended::SchedulerSettings settings{.autoProc = "1",
                                                 .dayProcTime = "23:00:00",
                                                 .watch = "1",
                                                 .watchTimer = "100000",
                                                 .factWatch = "1",
                                                 .factWatchTimer = "100000",
                                                 .factWatchCombi = "1",
                                                 .factWatchTimerCombi = "100000"};
    unattended::Scheduler scheduler(clock, [&] { return settings; }, work, dates,
                                    [](const std::string&, const std::string&) {});
    for (auto _ : state) {
        scheduler.dayTick();
        scheduler.planTick();
    }
    if (work.runs != 0) state.SkipWithError("a job ran");
    state.counters["goal_ms"] = 5;
}

[[maybe_unused]] const bool kTick = onBothDatabases("SchedulerTickWithNothingDue", tickWithNothingDue);

}  // namespace

BENCHMARK_MAIN();
