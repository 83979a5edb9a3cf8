// Conversion rates at the CP932 boundary and INI parsing, which every
// record, frame and setting passes through. Each conversion runs beside its
// anchor, a bare iconv(3) loop over the same text on one open descriptor
// into a buffer sized once, and the run ends with the ratio of the two
// rates (1.0x: as fast as the bare loop).
// No goal of its own: every screen and label pays these conversions, and the
// figures show what they weigh there. One core: the benchmark's one thread.
#include "platform/ini.h"
#include "platform/text.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// A parts list line, mostly codes and numbers, and a line of names and
// notes, mostly double-byte characters; each repeated to about 4 KB, as a
// result buffer or a host-file record holds them.
std::string repeated(const char* piece)
{
    std::string s;
    while (s.size() < 4000) s += piece;
    return s;
}
const std::string kAsciiUtf8 = repeated("A0042-X\t12.500\tLOT20240517\t品目\t0001\r\n");
const std::string kJapaneseUtf8 = repeated("倉庫の東側の棚に入庫した部品（ネジ、ボルト）を確認すること。");
// One value of a result row, as the bridge converts them one by one: here
// the result's own allocation (a UTF-8 text beyond the string's 15 bytes of
// inline room) weighs against a loop that writes into one buffer for ever.
const std::string kFieldUtf8 = "東棚 A-03 ネジ";

struct Direction {
    const char* name;
    const char* to;
    const char* from;
};
constexpr Direction kToCp932{"utf8_to_cp932", "CP932", "UTF-8"};
constexpr Direction kToUtf8{"cp932_to_utf8", "UTF-8", "CP932"};

enum class Text { Ascii, Japanese, Field };
constexpr const char* kTextNames[] = {"ascii", "japanese", "field"};

const std::string& sourceText(const Direction& d, Text t)
{
    static const std::string utf8[] = {kAsciiUtf8, kJapaneseUtf8, kFieldUtf8};
    static const std::string cp932[] = {platform::text::cp932(kAsciiUtf8), platform::text::cp932(kJapaneseUtf8),
                                        platform::text::cp932(kFieldUtf8)};
    return (&d == &kToCp932 ? utf8 : cp932)[static_cast<int>(t)];
}

void ours(benchmark::State& state, const Direction& d, Text t)
{
    const std::string& in = sourceText(d, t);
    for (auto _ : state) {
        auto r = &d == &kToCp932 ? platform::text::toCp932(in) : platform::text::fromCp932(in);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}

// The anchor: one descriptor and one output buffer for the whole run, so
// each iteration is iconv's own work and nothing else.
void bareIconv(benchmark::State& state, const Direction& d, Text t)
{
    const std::string& in = sourceText(d, t);
    iconv_t cd = iconv_open(d.to, d.from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        state.SkipWithError("iconv_open failed");
        return;
    }
    std::string out(in.size() * 3 + 16, '\0');
    for (auto _ : state) {
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char* outPtr = out.data();
        std::size_t outLeft = out.size();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
            state.SkipWithError("iconv failed");
        benchmark::DoNotOptimize(outPtr);
        benchmark::ClobberMemory();
    }
    iconv_close(cd);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}

struct Pair {
    std::string ours, anchor, label;
};
std::vector<Pair>& pairs()
{
    static std::vector<Pair> p;
    return p;
}

// Registers a conversion and its anchor under names the ratio finds again.
double fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

bool registerPairs()
{
    for (const Direction* d : {&kToCp932, &kToUtf8})
        for (Text t : {Text::Ascii, Text::Japanese, Text::Field}) {
            const std::string label = std::string(d->name) + "/" + kTextNames[static_cast<int>(t)];
            const std::string mine = "BM_" + label, anchor = "BM_BareIconv_" + label;
            // The fastest of five runs: load from elsewhere on the machine
            // only ever slows a run down, so the fastest is the fairest.
            for (auto* b :
                 {benchmark::RegisterBenchmark(mine.c_str(), [d, t](benchmark::State& s) { ours(s, *d, t); }),
                  benchmark::RegisterBenchmark(anchor.c_str(), [d, t](benchmark::State& s) { bareIconv(s, *d, t); })})
                b->Repetitions(5)->ReportAggregatesOnly(true)->ComputeStatistics("min", fastest);
            pairs().push_back({mine, anchor, label});
        }
    return true;
}
[[maybe_unused]] const bool kRegistered = registerPairs();

void BM_IniParse(benchmark::State& state)
{
    std::string file;
    for (int sct = 0; sct < 15; ++sct) {
        file += "[SECTION" + std::to_string(sct) + "]\r\n";
        for (int k = 0; k < 40; ++k) file += "KEY" + std::to_string(k) + "=value " + std::to_string(k) + "\r\n";
    }
    for (auto _ : state) {
        auto doc = platform::ini::Document::parse(file);
        benchmark::DoNotOptimize(doc.value("SECTION14", "KEY39"));
    }
}
BENCHMARK(BM_IniParse);

// A global counter's step as a printed label takes it: read, moved and on
// the disk before the label goes out. A step that keeps the number's length
// is written over the old bytes; one that changes it (here every step, as
// every step did before steps were written in place) replaces the file.
// Real time: the flush to the disk is the cost.
void counterSteps(benchmark::State& state, bool sameLength)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp ? tmp : "/tmp") + "/bench_counter_" + std::to_string(::getpid()) + ".ini";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        state.SkipWithError("no temporary file");
        return;
    }
    std::fputs("[System Data]\r\nFontName=OCR-B\r\n[Global Counter]\r\nCounter1=100000 1 1 999999\r\n", f);
    std::fclose(f);
    long n = 100000;
    for (auto _ : state) {
        const bool moved = platform::ini::update(path, "Global Counter", "Counter1", [&](const auto&) {
            n = sameLength ? n + 1 : (n == 100000 ? 99999 : 100000);
            return std::optional<std::string>(std::to_string(n) + " 1 1 999999");
        });
        if (!moved) state.SkipWithError("the counter did not move");
    }
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations());
}
void BM_CounterStepInPlace(benchmark::State& state)
{
    counterSteps(state, true);
}
BENCHMARK(BM_CounterStepInPlace)->UseRealTime();
void BM_CounterStepReplacingTheFile(benchmark::State& state)
{
    counterSteps(state, false);
}
BENCHMARK(BM_CounterStepReplacingTheFile)->UseRealTime();

// The console report, keeping each conversion's fastest time per iteration
// for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "min" && !r.error_occurred)
                times_[r.run_name.function_name] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const
    {
        std::printf("\nspeed against the bare iconv loop (its time / ours):\n");
        for (const Pair& p : pairs()) {
            auto mine = times_.find(p.ours), anchor = times_.find(p.anchor);
            if (mine == times_.end() || anchor == times_.end() || mine->second <= 0) continue;
            std::printf("  %-26s %.2fx\n", p.label.c_str(), anchor->second / mine->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
