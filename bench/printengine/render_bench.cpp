// Printing whole labels to memory: a 100 x 150 mm label at 12 dots per mm
// with 20 texts (ten fixed, ten keyed in), a Code 128 and a QR Code,
// composed, drawn into the surface and written by the raster output of
// type 170. Goal: 200 labels a second or more on one core.
#include "dispatch.h"
#include "draw/symbols.h"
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

constexpr std::int16_t kWidth = 1000, kLength = 1500;
constexpr std::uint16_t kDensity = 120;

std::string label()
{
    lt::Spec s;
    s.sheetWidth = kWidth;
    s.sheetHeight = kLength;
    s.printerType = kRasterType;
    for (int i = 0; i < 10; ++i)
        s.objects.push_back(textObject(kFixed, 50, 50 + 60 * i, 16, "Caption " + std::to_string(i)));
    for (int i = 0; i < 10; ++i) s.objects.push_back(textObject(kKeyedIn, 500, 50 + 60 * i, 20, "FIELD"));
    s.objects.push_back(barcodeObject(8, 50, 700, 20));
    s.objects.push_back(symbolObject(20, 50, 1000, 120));
    return lt::build(s);
}

class Engine {
public:
    Engine() : loaded_(label())
    {
        const char* values[] = {"4901234567894", "ITEM-0001", "Pallet rack 1200", "LOT2026-12", "12"};
        for (std::size_t i = 0; i < 10; ++i) SetObjDataFnV(10 + i, values[i % 5]);
        SetObjDataFnV(20, "ITEM-0001-LOT2026-12");
        SetObjDataFnV(21, "4901234567894,ITEM-0001,Pallet rack 1200,LOT2026-12,12");
        EngineState& st = state();
        st.printData.type = kRasterType;
        st.printData.density = kDensity;
        st.printData.largestWidth = st.printData.largestLength = 0;
        st.FmtKindFlagDW |= kPrintPassBit;
        SetDrawSizeFnV(kWidth, kLength);
        ok_ = loaded_.ok() && LoadQRMakerDLL() == 1 && st.hLabelBmp;
    }
    ~Engine()
    {
        FreeDrawSurfaceFnV();
        UnLoadQRMakerDLL();
    }
    bool ok() const { return ok_; }

private:
    printengine::bench::LoadedEngine loaded_;
    bool ok_ = false;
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
}
BENCHMARK(BM_PrintLabelToMemory);

}  // namespace
