// The batch road against composing and rendering alone: 1 000 records of
// a 100 x 150 mm label at 12 dots per mm (ten fixed texts, ten keyed-in
// texts, a keyed-in Code 128 and QR Code, a global counter) printed to
// type 170 memory. The batch road writes each record as a row of the batch
// file, then the job reads the rows back, fills the objects and prints
// them; the other benchmark fills the objects itself and composes, draws
// and writes each label. Goal: the batch road's records per second no more
// than 10 % below the labels per second of the other. Beside them, jobs of
// one record each, the way a scanner station prints (goal: 200 a second).
#include "dispatch.h"
#include "draw/symbols.h"
#include "large_label.h"
#include "loaded_engine.h"
#include "printengine/engine/tests/label_objects.h"
#include "printengine/yvbprdll.h"
#include "render.h"
#include "state.h"
#include "surface.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace printengine;
using namespace printengine::testing;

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

const char* const kValues[] = {"4901234567894", "ITEM-0001", "Pallet rack 1200", "LOT2026-12", "12"};

std::string value(std::size_t input, int record)
{
    if (input == 10) return "ITEM-" + std::to_string(record);
    if (input == 11) return "4901234567894,ITEM-" + std::to_string(record) + ",LOT2026-12";
    return kValues[input % 5];
}

std::string record(int n)
{
    std::string r;
    for (std::size_t i = 0; i < kInputs; ++i) r += (i ? ",\"" : "\"") + value(i, n) + "\"";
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

void BM_ComposeAndRenderAlone(benchmark::State& st)
{
    Engine engine;
    if (!engine.ok()) {
        st.SkipWithError("the label format or the symbol maker did not load");
        return;
    }
    std::vector<char> out = rasterBuffer();
    state().FmtKindFlagDW |= kPrintPassBit;
    SetDrawSizeFnV(kWidth, kLength);
    for (auto _ : st) {
        for (int n = 0; n < kRecords; ++n) {
            for (std::size_t i = 0; i < kInputs; ++i) SetObjDataFnV(10 + i, value(i, n).c_str());
            state().DelImgReq = {2, out.data(), static_cast<std::int32_t>(out.size())};
            if (ComposeAndDrawFnSW(n == 0, 0) != 0 ||
                RasterOutputFnSW(1, static_cast<platform::gdi::HBITMAP>(state().hLabelBmp)) != 0) {
                st.SkipWithError("the label did not print");
                return;
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    st.SetItemsProcessed(st.iterations() * kRecords);
}
BENCHMARK(BM_ComposeAndRenderAlone)->Unit(benchmark::kMillisecond);

void BM_BatchRoad(benchmark::State& st)
{
    Engine engine;
    if (!engine.ok()) {
        st.SkipWithError("the label format or the symbol maker did not load");
        return;
    }
    std::vector<char> out = rasterBuffer();
    std::vector<std::string> records;
    for (int n = 0; n < kRecords; ++n) records.push_back(record(n));
    for (auto _ : st) {
        for (int n = 0; n < kRecords; ++n)
            if (YvSetPrintData(records[static_cast<std::size_t>(n)].c_str(), n == 0 ? -1 : 0) != 0) {
                st.SkipWithError("a record was refused");
                return;
            }
        std::int32_t size = static_cast<std::int32_t>(out.size());
        // A job that stopped part way leaves where it stopped.
        if (YvGetDELImage(2, out.data(), &size) != 0 || state().batch.resume) {
            st.SkipWithError("the batch did not print");
            return;
        }
        benchmark::DoNotOptimize(out.data());
    }
    st.SetItemsProcessed(st.iterations() * kRecords);
}
BENCHMARK(BM_BatchRoad)->Unit(benchmark::kMillisecond);

void BM_OneLabelJobs(benchmark::State& st)
{
    Engine engine;
    if (!engine.ok()) {
        st.SkipWithError("the label format or the symbol maker did not load");
        return;
    }
    std::vector<char> out = rasterBuffer();
    const std::string one = record(0);
    for (auto _ : st) {
        std::int32_t size = static_cast<std::int32_t>(out.size());
        if (YvSetPrintData(one.c_str(), -1) != 0 || YvGetDELImage(2, out.data(), &size) != 0) {
            st.SkipWithError("the job did not print");
            return;
        }
        benchmark::DoNotOptimize(out.data());
    }
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_OneLabelJobs)->Unit(benchmark::kMillisecond);

}  // namespace
