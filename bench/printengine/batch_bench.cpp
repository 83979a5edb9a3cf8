// The batch road against composing and rendering alone: 1 000 records of
// a 100 x 150 mm label at 12 dots per mm (ten fixed texts, ten keyed-in
// texts, a keyed-in Code 128 and QR Code, a global counter) printed to
// type 170 memory. The batch road writes each record as a row of the batch
// file, then the job reads the rows back, fills the objects and prints
// them; the other road fills the objects itself and composes, draws and
// writes each label. The two run in turns in one benchmark, each timed in
// the thread's processor time and in wall time (what the caller waits, the
// batch file's writes and reads included), on one core, three times with
// the order of the two changed each time, so that a machine busier for a
// while weighs on both; every record has a lot of its own in its texts,
// its Code 128 and its QR Code, as the render benchmark keys them in. Goal:
// the batch road's records per second no more than 10 % below the labels
// per second of the other (ratio 0.9 or more, in processor time). Beside them, jobs of one record each, the way a
// scanner station prints, each job the next of the 1 000 records (goal:
// 200 a second in wall time, at most one flush to the disk a job).
#include "dispatch.h"
#include "draw/symbols.h"
#include "large_label.h"
#include "loaded_engine.h"
#include "platform/ini.h"
#include "printengine/engine/tests/label_objects.h"
#include "printengine/yvbprdll.h"
#include "render.h"
#include "state.h"
#include "surface.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace printengine;
using namespace printengine::testing;
using printengine::bench::threadSeconds;

constexpr std::int16_t kWidth = printengine::bench::kLabelWidth, kLength = printengine::bench::kLabelLength;
constexpr std::uint16_t kDensity = printengine::bench::kLabelDensity;
constexpr int kRecords = 1000;
constexpr std::size_t kInputs = 12;

// The benchmarks' label with global counter 1 as well.
std::string label()
{
    lt::Spec s = printengine::bench::largeLabel();
    lt::Object counter = textObject(kFixed, 600, 1300, 6, "");
    counter.kindSource = lt::ks(7, 0x80);
    counter.flags = 0x80;  // slot 0
    s.objects.push_back(counter);
    return lt::build(s);
}

std::string record(int n)
{
    const std::vector<std::string> values = printengine::bench::keyedIn(n);
    std::string r;
    for (std::size_t i = 0; i < kInputs; ++i) r += (i ? ",\"" : "\"") + values[i] + "\"";
    return r + ",1";
}

class Engine : public printengine::bench::RasterEngine {
public:
    Engine() : RasterEngine(label(), "[Global Counter]\r\nCounter1=1 1 1 99999999\r\n") {}
};

std::vector<char> rasterBuffer()
{
    return std::vector<char>(std::size_t(kWidth * kDensity / 100 / 8 + 2) * (kLength * kDensity / 100) + 64);
}

// The objects filled here and each label composed, drawn and written.
bool composeAndRenderAlone(std::vector<char>& out, const std::vector<std::vector<std::string>>& inputs)
{
    state().FmtKindFlagDW |= kPrintPassBit;
    SetDrawSizeFnV(kWidth, kLength);
    for (int n = 0; n < kRecords; ++n) {
        const std::vector<std::string>& values = inputs[static_cast<std::size_t>(n)];
        for (std::size_t i = 0; i < kInputs; ++i) SetObjDataFnV(10 + i, values[i].c_str());
        state().DelImgReq = {2, out.data(), static_cast<std::int32_t>(out.size())};
        if (ComposeAndDrawFnSW(n == 0, 0) != 0 ||
            RasterOutputFnSW(1, static_cast<platform::gdi::HBITMAP>(state().hLabelBmp)) != 0)
            return false;
    }
    benchmark::DoNotOptimize(out.data());
    return true;
}

// The records written as rows of the batch file and the job printing them.
bool batchRoad(std::vector<char>& out, const std::vector<std::string>& records)
{
    for (int n = 0; n < kRecords; ++n)
        if (YvSetPrintData(records[static_cast<std::size_t>(n)].c_str(), n == 0 ? -1 : 0) != 0) return false;
    std::int32_t size = static_cast<std::int32_t>(out.size());
    // A job that stopped part way leaves where it stopped.
    if (YvGetDELImage(2, out.data(), &size) != 0 || state().batch.resume) return false;
    benchmark::DoNotOptimize(out.data());
    return true;
}

// The two in turns on one engine, each timed on its own.
void BM_BatchRoadBesideComposeAndRender(benchmark::State& st)
{
    Engine engine;
    if (!engine.ok()) {
        st.SkipWithError("the label format or the symbol maker did not load");
        return;
    }
    std::vector<char> out = rasterBuffer();
    std::vector<std::string> records;
    std::vector<std::vector<std::string>> inputs;
    for (int n = 0; n < kRecords; ++n) {
        records.push_back(record(n));
        inputs.push_back(printengine::bench::keyedIn(n));
    }
    // Processor and wall seconds of each road.
    struct Spent {
        double cpu = 0, wall = 0;
    } alone, batch;
    // Each road timed on its own: false when it did not print.
    const auto timed = [&](Spent& sum, auto road) {
        const double t0 = threadSeconds(), w0 = printengine::bench::wallSeconds();
        const bool printed = road();
        sum.cpu += threadSeconds() - t0;
        sum.wall += printengine::bench::wallSeconds() - w0;
        return printed;
    };
    const auto aloneRoad = [&] { return composeAndRenderAlone(out, inputs); };
    const auto batchJob = [&] { return batchRoad(out, records); };
    bool batchFirst = false;
    for (auto _ : st) {
        const bool printed = batchFirst ? timed(batch, batchJob) && timed(alone, aloneRoad)
                                        : timed(alone, aloneRoad) && timed(batch, batchJob);
        if (!printed) {
            st.SkipWithError("a label or the batch did not print");
            return;
        }
        batchFirst = !batchFirst;
    }
    if (alone.cpu <= 0 || batch.cpu <= 0 || alone.wall <= 0 || batch.wall <= 0) return;
    const double labels = double(st.iterations()) * kRecords;
    st.counters["labels/s alone"] = labels / alone.cpu;
    st.counters["records/s batch"] = labels / batch.cpu;
    st.counters["ratio"] = alone.cpu / batch.cpu;
    st.counters["labels/s alone wall"] = labels / alone.wall;
    st.counters["records/s batch wall"] = labels / batch.wall;
    st.counters["ratio wall"] = alone.wall / batch.wall;
    st.counters["goal ratio"] = 0.9;
}
BENCHMARK(BM_BatchRoadBesideComposeAndRender)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_OneLabelJobs(benchmark::State& st)
{
    Engine engine;
    if (!engine.ok()) {
        st.SkipWithError("the label format or the symbol maker did not load");
        return;
    }
    std::vector<char> out = rasterBuffer();
    std::vector<std::string> records;
    for (int n = 0; n < kRecords; ++n) records.push_back(record(n));
    std::size_t next = 0;
    const std::uint64_t commitsBefore = platform::ini::commitCount();
    for (auto _ : st) {
        std::int32_t size = static_cast<std::int32_t>(out.size());
        const std::string& one = records[next];
        next = (next + 1) % records.size();
        if (YvSetPrintData(one.c_str(), -1) != 0 || YvGetDELImage(2, out.data(), &size) != 0) {
            st.SkipWithError("the job did not print");
            return;
        }
        benchmark::DoNotOptimize(out.data());
    }
    st.SetItemsProcessed(st.iterations());
    // What a station waits for is the wall time: the disk's flushes show
    // there and not in the processor's time.
    st.counters["syncs/job"] =
        double(platform::ini::commitCount() - commitsBefore) / double(std::max<std::int64_t>(st.iterations(), 1));
    st.counters["goal jobs/s"] = 200;
}
// Timed in wall time (jobs/s from it); the CPU column stands beside it.
BENCHMARK(BM_OneLabelJobs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
