// Our drawing beside its anchor in one benchmark: the two run in turns,
// each timed on its own, so that both see the same cache, heap and clock
// and the ratio printed beside them compares like with like. Each turn is
// timed in the thread's own processor time, so that other work on the same
// core does not land on one side of the ratio.
// No figure of its own: the benchmarks that include it print their goal.
#pragma once

#include <benchmark/benchmark.h>
#include <zint.h>

#include <time.h>

#include <chrono>
#include <string>
#include <string_view>

namespace bench {

struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<ThreadClock>;
    static time_point now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec));
    }
};

// Counters "<unit>/s ours", "<unit>/s anchor" and "ratio" (our rate over
// the anchor's: 1.0 or more is at least as fast).
template <class Ours, class Anchor>
void pairedRates(benchmark::State& state, const std::string& unit, Ours ours, Anchor anchor)
{
    using Clock = ThreadClock;
    Clock::duration oursTime{}, anchorTime{};
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        if (!ours()) {
            state.SkipWithError("our drawing refused");
            return;
        }
        const Clock::time_point t1 = Clock::now();
        if (!anchor()) {
            state.SkipWithError("the anchor refused");
            return;
        }
        oursTime += t1 - t0;
        anchorTime += Clock::now() - t1;
    }
    const double n = double(state.iterations());
    const double oursSeconds = std::chrono::duration<double>(oursTime).count();
    const double anchorSeconds = std::chrono::duration<double>(anchorTime).count();
    if (oursSeconds <= 0 || anchorSeconds <= 0) return;
    state.counters[unit + "/s ours"] = n / oursSeconds;
    state.counters[unit + "/s anchor"] = n / anchorSeconds;
    state.counters["ratio"] = anchorSeconds / oursSeconds;
}

// One rate alone, as "<unit>/s".
template <class Draw>
void rateAlone(benchmark::State& state, const std::string& unit, Draw draw)
{
    for (auto _ : state)
        if (!draw()) {
            state.SkipWithError("refused");
            return;
        }
    state.counters[unit + "/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// One symbol from libzint as a caller of the library makes it: a new
// symbol, its settings, the encoding into its bitmap, the symbol freed.
template <class Settings>
bool zintEncodeAndBuffer(std::string_view data, Settings settings)
{
    zint_symbol* s = ZBarcode_Create();
    settings(*s);
    const bool ok = ZBarcode_Encode_and_Buffer(s, reinterpret_cast<const unsigned char*>(data.data()), int(data.size()),
                                               0) < ZINT_ERROR;
    ZBarcode_Delete(s);
    return ok;
}

}  // namespace bench
