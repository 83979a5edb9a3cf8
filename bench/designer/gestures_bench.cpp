// One mouse step of a drag that moves 20 selected boxes of a format of 999
// objects, with snapping on (goal under 16 ms a step: one frame at 60 Hz),
// and the hover hit test over the same format.
// One core: the user-interface thread, offscreen.
#include "designer/gestures.h"
#include "designer_env.h"

#include <benchmark/benchmark.h>
#include <QGuiApplication>

namespace {

using namespace designer;
using namespace designer::testing;

struct Scene {
    Scene()
    {
        labelformat::testing::Spec spec;
        for (int i = 0; i < 999; ++i)
            spec.objects.push_back(
                box(static_cast<std::int16_t>(40 * (i % 40)), static_cast<std::int16_t>(40 * (i / 40)), 30, 30));
        env.open(spec);
        env.w().density = 100;
        env.w().zoom = 1.0;
        env.w().grid = {.pitchX = 10, .pitchY = 10, .flags = 2};
        env.shapesFromRecords();
        for (std::size_t row = 0; row < env.doc().count(); ++row) env.w().shapes[row].shape = labelformat::kKindBox;
        ClearSelectionFnV(env.w());
        for (std::size_t row = 0; row < 20; ++row) env.w().select(row * 37, true);
    }
    DesignerEnv env;
    CanvasSink sink;
};

void BM_DragStepOfTwentySelected(benchmark::State& state)
{
    Scene s;
    CanvasGestures g(s.env.w(), s.sink);
    g.CanvasMouseMoveFnV({0, 8});
    g.CanvasLeftDownFnV({0, 8});
    if (g.hotRow() != 0) state.SkipWithError("the drag did not start on the first box");
    std::int32_t x = 0;
    for (auto _ : state) {
        x += 10;
        g.CanvasMouseMoveFnV({x % 4000, 8});
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_DragStepOfTwentySelected)->Unit(benchmark::kMicrosecond);

void BM_HoverOverNineHundredNinetyNine(benchmark::State& state)
{
    Scene s;
    ClearSelectionFnV(s.env.w());
    std::int32_t x = 0;
    for (auto _ : state) {
        x = (x + 7) % 800;
        benchmark::DoNotOptimize(HitTestObjectFnSW(s.env.w(), {x, 497}, true));
    }
}
BENCHMARK(BM_HoverOverNineHundredNinetyNine)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
