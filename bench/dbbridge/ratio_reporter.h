// The console report of a bridge benchmark with a "ratio" line after each
// anchor: how the bridge's time per row compares with the database's own
// tool on the same rows (same arguments), so that one run shows both, and,
// for a pair with a goal, a "goal" line that sets the speed per row against
// it. No figure of its own: the benchmarks that include it state their goal.
#pragma once

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// A pair of benchmark names (without arguments): the bridge's, its
// anchor's; with a goal, the speed per row against the anchor's (1.0: as
// fast) that the bridge must reach at goalRows rows.
struct RatioPair {
    std::string ours, anchor;
    double goalSpeed = 0;  // 0: no goal
    long goalRows = 0;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<RatioPair> pairs)
        : ConsoleReporter(::isatty(::fileno(stdout)) ? OO_ColorTabular : OO_Tabular), pairs_(std::move(pairs))
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // With repetitions the median stands for the run.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            const std::string& function = run.run_name.function_name;
            const long rows = std::atol(run.run_name.args.c_str());
            times_[function][rows] = run.GetAdjustedRealTime();
            // Processor time: the bridge's own (the benchmark runs nothing
            // else), a tool's as its process used it. Neither counts the
            // database server's work; unlike real time it holds on a busy
            // machine.
            auto tool = run.counters.find("tool_cpu");
            cpu_[function][rows] = tool != run.counters.end()
                                       ? tool->second.value * benchmark::GetTimeUnitMultiplier(run.time_unit)
                                       : run.GetAdjustedCPUTime();
            for (const RatioPair& pair : pairs_)
                if (function == pair.anchor) compare(pair, rows);
        }
    }

private:
    // The whole runs, and with several row counts also the time the extra
    // rows take beyond the smallest count: the tools' start-up drops out.
    void compare(const RatioPair& pair, long rows)
    {
        const std::string& ours = pair.ours;
        const std::string& anchor = pair.anchor;
        const auto& o = times_[ours];
        const auto& a = times_[anchor];
        if (!o.count(rows) || a.at(rows) <= 0) return;
        const double ratio = o.at(rows) / a.at(rows);
        const std::string at = rows > 0 ? " at " + std::to_string(rows) + " rows" : "";
        std::printf("ratio %s / %s%s: %.2fx the anchor's time (speed %.2fx)\n", ours.c_str(), anchor.c_str(),
                    at.c_str(), ratio, 1.0 / ratio);
        const long first = a.begin()->first;
        if (first < rows && o.count(first)) {
            const double extra = (o.at(rows) - o.at(first)) / (a.at(rows) - a.at(first));
            std::printf("ratio %s / %s per row from %ld to %ld rows: %.2fx the anchor's time (speed %.2fx)\n",
                        ours.c_str(), anchor.c_str(), first, rows, extra, 1.0 / extra);
        }
        const auto& oc = cpu_[ours];
        const auto& ac = cpu_[anchor];
        if (ac.at(rows) > 0)
            std::printf("ratio %s / %s%s in processor time: %.2fx the anchor's\n", ours.c_str(), anchor.c_str(),
                        at.c_str(), oc.at(rows) / ac.at(rows));
        // The goal by real time; beside it the speed by processor time,
        // which a busy machine changes less.
        if (pair.goalSpeed > 0 && rows == pair.goalRows && first < rows && o.count(first) && oc.count(first)) {
            const double speed = (a.at(rows) - a.at(first)) / (o.at(rows) - o.at(first));
            const double cpuSpeed = (ac.at(rows) - ac.at(first)) / (oc.at(rows) - oc.at(first));
            std::printf("goal %s per row from %ld to %ld rows: speed %.2fx %s's against %.2fx: %s (processor "
                        "time: %.2fx)\n",
                        ours.c_str(), first, rows, speed, anchor.c_str(), pair.goalSpeed,
                        speed >= pair.goalSpeed ? "meets the goal" : "below the goal", cpuSpeed);
        }
        std::fflush(stdout);
    }

    std::vector<RatioPair> pairs_;
    std::map<std::string, std::map<long, double>> times_;  // function, rows: real time
    std::map<std::string, std::map<long, double>> cpu_;    // function, rows: processor time
};

// Seconds per row beside the rows per second, both of the run's real time.
inline void countRows(benchmark::State& state, std::int64_t rowsPerIteration)
{
    const double rows = static_cast<double>(state.iterations() * rowsPerIteration);
    state.SetItemsProcessed(state.iterations() * rowsPerIteration);
    state.counters["per_row"] = benchmark::Counter(rows, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Runs a tool's command line once per iteration and counts the processor
// time its process used as "tool_cpu" (seconds per iteration).
inline void runTool(benchmark::State& state, const std::string& command)
{
    double seconds = 0;
    for (auto _ : state) {
        rusage before{}, after{};
        getrusage(RUSAGE_CHILDREN, &before);
        if (std::system(command.c_str()) != 0) state.SkipWithError("the tool failed");
        getrusage(RUSAGE_CHILDREN, &after);
        auto total = [](const rusage& u) {
            return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
        };
        seconds += total(after) - total(before);
    }
    state.counters["tool_cpu"] = benchmark::Counter(seconds, benchmark::Counter::kAvgIterations);
}

// Runs every benchmark with the ratio lines; the usual flags still apply.
inline int runWithRatios(int argc, char** argv, std::vector<RatioPair> pairs)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
