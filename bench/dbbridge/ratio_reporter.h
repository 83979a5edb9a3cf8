// The console report of a bridge benchmark with a "ratio" line after each
// anchor: how the bridge's time per row compares with the database's own
// tool on the same rows (same arguments), so that one run shows both.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Pairs of benchmark names (without arguments): the bridge's, its anchor's.
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs) : pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            const std::string name = run.benchmark_name();
            times_[name] = run.GetAdjustedRealTime();
            for (const auto& [ours, anchor] : pairs_) {
                if (name.rfind(anchor, 0) != 0) continue;
                const std::string oursName = ours + name.substr(anchor.size());
                auto found = times_.find(oursName);
                if (found == times_.end() || run.GetAdjustedRealTime() <= 0) continue;
                const double ratio = found->second / run.GetAdjustedRealTime();
                std::printf("ratio %s / %s: %.2fx the anchor's time per row (speed %.2fx)\n", oursName.c_str(),
                            name.c_str(), ratio, 1.0 / ratio);
                std::fflush(stdout);
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
    std::map<std::string, double> times_;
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
