// The console report of a bridge benchmark with a "ratio" line after each
// anchor: how the bridge's time per row compares with the database's own
// tool on the same rows (same arguments), so that one run shows both.
#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Pairs of benchmark names (without arguments): the bridge's, its anchor's.
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs)
        : ConsoleReporter(::isatty(::fileno(stdout)) ? OO_ColorTabular : OO_Tabular), pairs_(std::move(pairs))
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            const std::string& function = run.run_name.function_name;
            const long rows = std::atol(run.run_name.args.c_str());
            times_[function][rows] = run.GetAdjustedRealTime();
            for (const auto& [ours, anchor] : pairs_)
                if (function == anchor) compare(ours, anchor, rows);
        }
    }

private:
    // The whole runs, and with several row counts also the time the extra
    // rows take beyond the smallest count: the tools' start-up drops out.
    void compare(const std::string& ours, const std::string& anchor, long rows)
    {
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
        std::fflush(stdout);
    }

    std::vector<std::pair<std::string, std::string>> pairs_;
    std::map<std::string, std::map<long, double>> times_;  // function, rows: real time
};

// Seconds per row beside the rows per second, both of the run's real time.
inline void countRows(benchmark::State& state, std::int64_t rowsPerIteration)
{
    const double rows = static_cast<double>(state.iterations() * rowsPerIteration);
    state.SetItemsProcessed(state.iterations() * rowsPerIteration);
    state.counters["per_row"] = benchmark::Counter(rows, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Runs every benchmark with the ratio lines; the usual flags still apply.
inline int runWithRatios(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
