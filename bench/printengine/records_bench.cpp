// The data records of a job: splitting a record over its targets, and
// spooling records of a format with repeat slots (goal: 100 000 records a
// second), each record opening and closing the spool file as a caller's
// separate calls do.
// One core: the benchmark's one thread.
#include "common/internal.h"
#include "print_data.h"
#include "record_split.h"
#include "state.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

using namespace printengine;

const std::string kRecord = "\"4901234567894\",\"ITEM-0001\",\"Pallet rack 1200\",\"LOT2026-12\",12,0";

void BM_SplitRecord(benchmark::State& st)
{
    std::vector<FieldPair> pairs;
    std::uint32_t at = 0;
    for (std::uint16_t w : {13, 20, 40, 12, 8, 1}) {
        pairs.push_back({at, w});
        at += w;
    }
    std::string scratch(at + 1, '\0');
    const RecordForm form;
    const SplitOptions options;
    for (auto _ : st) {
        benchmark::DoNotOptimize(SplitPrintDataFnSW(pairs, kRecord, scratch.data(), form, options));
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_SplitRecord);

void BM_SpoolRecord(benchmark::State& st)
{
    EngineState& s = state();
    for (auto _ : st) {
        // A fresh spool file every 100 000 records keeps the file small.
        if (s.ItemCounterSL >= 100000) {
            ::unlink(s.SpoolNamePUB);
            s.SpoolNamePUB[0] = '\0';
            s.ItemCounterSL = 0;
        }
        benchmark::DoNotOptimize(SetPrintData2File(kRecord.c_str(), 0));
    }
    ::unlink(s.SpoolNamePUB);
    s.SpoolNamePUB[0] = '\0';
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_SpoolRecord)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // The trace goes nowhere: the speed of the records, not of the log.
    yvlib::setDebugSink([](std::string_view) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
