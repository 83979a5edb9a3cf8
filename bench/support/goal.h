// A benchmark's figure against its goal: the time per iteration it timed
// itself (ms) beside the goal (goal_ms) and their ratio (of_goal, under 1
// meets the goal), in the benchmark's line of counters.
// No figure of its own: the benchmarks that include it state their goal.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench_goal {

// The time of the timed calls of one benchmark run.
class Stopwatch {
public:
    template <class F>
    auto time(F&& f)
    {
        const auto start = std::chrono::steady_clock::now();
        struct Add {
            Stopwatch& w;
            std::chrono::steady_clock::time_point start;
            ~Add() { w.seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }
        } add{*this, start};
        return f();
    }

    // The counters of the run's iterations against goalMs.
    void report(benchmark::State& state, double goalMs) const
    {
        const double ms = state.iterations() > 0 ? seconds_ * 1000 / static_cast<double>(state.iterations()) : 0;
        state.counters["ms"] = ms;
        state.counters["goal_ms"] = goalMs;
        state.counters["of_goal"] = ms / goalMs;
    }

private:
    double seconds_ = 0;
};

}  // namespace bench_goal
