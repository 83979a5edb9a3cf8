// Printing whole labels to memory: a 100 x 150 mm label at 12 dots per mm
// with 20 texts (ten fixed, ten keyed in), a Code 128 and a QR Code,
// composed, drawn into the surface and written by the raster output of
// type 170, on one core. Each label is keyed in with a lot number of its
// own in its texts, its Code 128 and its QR Code (4 096 lots in turn), as
// a run of goods labels is. Beside it, in turns in the same run, the same
// label keyed in once and printed again and again (what a sheet of one
// label costs, its symbols kept by the drawing library): the ratio says
// what changing data costs. Goal: 200 labels a second or more with
// changing data.
#include "dispatch.h"
#include "draw/symbols.h"
#include "large_label.h"
#include "loaded_engine.h"
#include "printengine/engine/tests/label_objects.h"
#include "render.h"
#include "state.h"
#include "surface.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace printengine;
using namespace printengine::testing;
using printengine::bench::threadSeconds;

constexpr std::int16_t kWidth = printengine::bench::kLabelWidth, kLength = printengine::bench::kLabelLength;
constexpr std::uint16_t kDensity = printengine::bench::kLabelDensity;
constexpr double kGoalLabelsPerSecond = 200.0;
constexpr int kLots = 4096;

std::string label()
{
    return lt::build(printengine::bench::largeLabel());
}

using printengine::bench::keyedIn;

void keyIn(const std::vector<std::string>& values)
{
    for (std::size_t i = 0; i < values.size(); ++i) SetObjDataFnV(std::uint16_t(10 + i), values[i].c_str());
}

class Engine : public printengine::bench::RasterEngine {
public:
    Engine() : RasterEngine(label())
    {
        state().FmtKindFlagDW |= kPrintPassBit;
        SetDrawSizeFnV(kWidth, kLength);
        surface_ = state().hLabelBmp != nullptr;
        out_.resize(std::size_t(kWidth * kDensity / 100 / 8 + 2) * (kLength * kDensity / 100) + 64);
    }
    bool ok() const { return RasterEngine::ok() && surface_; }
    bool print()
    {
        state().DelImgReq = {2, out_.data(), static_cast<std::int32_t>(out_.size())};
        const bool printed = ComposeAndDrawFnSW(1, 0) == 0 &&
                             RasterOutputFnSW(1, static_cast<platform::gdi::HBITMAP>(state().hLabelBmp)) == 0;
        benchmark::DoNotOptimize(out_.data());
        return printed;
    }

private:
    bool surface_ = false;
    std::vector<char> out_;
};

void BM_PrintLabelToMemory(benchmark::State& st)
{
    Engine engine;
    if (!engine.ok()) {
        st.SkipWithError("the label format or the symbol maker did not load");
        return;
    }
    std::vector<std::vector<std::string>> lots;
    for (int n = 0; n < kLots; ++n) lots.push_back(keyedIn(n));
    const std::vector<std::string> same = keyedIn(0);
    double changing = 0, repeated = 0;
    std::size_t lot = 0;
    for (auto _ : st) {
        const double t0 = threadSeconds();
        keyIn(lots[lot]);
        if (!engine.print()) {
            st.SkipWithError("the label did not print");
            return;
        }
        const double t1 = threadSeconds();
        keyIn(same);
        if (!engine.print()) {
            st.SkipWithError("the label did not print");
            return;
        }
        changing += t1 - t0;
        repeated += threadSeconds() - t1;
        lot = (lot + 1) % lots.size();
    }
    if (changing <= 0 || repeated <= 0) return;
    const double n = double(st.iterations());
    st.counters["labels/s"] = n / changing;
    st.counters["labels/s same data"] = n / repeated;
    st.counters["ratio to same data"] = repeated / changing;
    st.counters["goal/s"] = kGoalLabelsPerSecond;
    st.counters["ratio to goal"] = n / changing / kGoalLabelsPerSecond;
}
BENCHMARK(BM_PrintLabelToMemory);

}  // namespace
