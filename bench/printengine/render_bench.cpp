// Printing whole labels to memory: a 100 x 150 mm label at 12 dots per mm
// with 20 texts (ten fixed, ten keyed in), a Code 128 and a QR Code,
// composed, drawn into the surface and written by the raster output of
// type 170. Goal: 200 labels a second or more on one core.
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

constexpr std::int16_t kWidth = printengine::bench::kLabelWidth, kLength = printengine::bench::kLabelLength;
constexpr std::uint16_t kDensity = printengine::bench::kLabelDensity;
// Labels a second of this benchmark with the engine before its stages
// became libraries of their own (its build at that commit, run beside this
// one on the shared 15-core build machine, CPU time; single runs there
// spread by about 10 %): the figure the ratio beside each run compares
// with.
constexpr double kTodayLabelsPerSecond = 2000.0;

std::string label()
{
    return lt::build(printengine::bench::largeLabel());
}

class Engine : public printengine::bench::RasterEngine {
public:
    Engine() : RasterEngine(label())
    {
        const char* values[] = {"4901234567894", "ITEM-0001", "Pallet rack 1200", "LOT2026-12", "12"};
        for (std::size_t i = 0; i < 10; ++i) SetObjDataFnV(10 + i, values[i % 5]);
        SetObjDataFnV(20, "ITEM-0001-LOT2026-12");
        SetObjDataFnV(21, "4901234567894,ITEM-0001,Pallet rack 1200,LOT2026-12,12");
        state().FmtKindFlagDW |= kPrintPassBit;
        SetDrawSizeFnV(kWidth, kLength);
        surface_ = state().hLabelBmp != nullptr;
    }
    bool ok() const { return RasterEngine::ok() && surface_; }

private:
    bool surface_ = false;
};

void BM_PrintLabelToMemory(benchmark::State& st)
{
    Engine engine;
    if (!engine.ok()) {
        st.SkipWithError("the label format or the symbol maker did not load");
        return;
    }
    std::vector<char> out(std::size_t(kWidth * kDensity / 100 / 8 + 2) * (kLength * kDensity / 100) + 64);
    for (auto _ : st) {
        state().DelImgReq = {2, out.data(), static_cast<std::int32_t>(out.size())};
        if (ComposeAndDrawFnSW(1, 0) != 0 ||
            RasterOutputFnSW(1, static_cast<platform::gdi::HBITMAP>(state().hLabelBmp)) != 0) {
            st.SkipWithError("the label did not print");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    st.SetItemsProcessed(st.iterations());
    st.counters["today_per_second"] = kTodayLabelsPerSecond;
    st.counters["ratio_to_today"] =
        benchmark::Counter(static_cast<double>(st.iterations()) / kTodayLabelsPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintLabelToMemory);

}  // namespace
