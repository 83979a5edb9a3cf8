// The canvas on the largest format, 999 objects of every common kind
// (fixed texts, Code 128s, QR Codes, boxes, lines) on a 100 x 100 mm
// label at 12 dots per mm: a redraw of the label image (clearing and
// every painter; goal under 50 ms) and a paint of the window from the
// image (goal under 50 ms), at 50 % and 100 %; a drag step of 20 selected
// objects, which paints the window's outlines over the kept picture of
// the image (goal under 16 ms).
// One core: the user-interface thread, offscreen.
#include "canvas_testing.h"
#include "canvas_widget.h"
#include "designer/canvas.h"
#include "designer_env.h"
#include "draw/symbols.h"
#include "largest_format.h"

#include <benchmark/benchmark.h>
#include <QApplication>

namespace {

using namespace designer;
using namespace designer::testing;

struct Fixture {
    DesignerEnv env;
    Canvas canvas{env.w(), &env.messages};
    explicit Fixture(double zoom)
    {
        env.open(largest());
        env.w().density = 120;
        env.w().zoom = zoom;
        env.w().labelSizeFromSheet();
        canvas.folder = env.dir.path();
    }
};

void BM_RedrawLabel(benchmark::State& state)
{
    Fixture f(state.range(0) / 100.0);
    if (f.env.doc().count() != 999 || !f.canvas.redraw()) state.SkipWithError("the format did not draw");
    for (auto _ : state) f.canvas.redraw();
}
BENCHMARK(BM_RedrawLabel)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_PaintCanvas(benchmark::State& state)
{
    Fixture f(state.range(0) / 100.0);
    if (!f.canvas.redraw()) state.SkipWithError("the format did not draw");
    CanvasWidget widget(f.canvas);
    widget.resize(1280, 1024);
    widget.show();
    QApplication::processEvents();
    const int before = widget.surfaceBuilds();
    widget.RepaintCanvasFnV();
    if (widget.surfaceBuilds() == before) state.SkipWithError("the window was not painted");
    for (auto _ : state) widget.RepaintCanvasFnV();
}
BENCHMARK(BM_PaintCanvas)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_DragStep(benchmark::State& state)
{
    Fixture f(1.0);
    if (!f.canvas.redraw()) state.SkipWithError("the format did not draw");
    CanvasWidget widget(f.canvas);
    widget.resize(1280, 1024);
    widget.show();
    QApplication::processEvents();
    widget.RepaintCanvasFnV();
    for (std::size_t row = 0; row < 20; ++row) f.env.w().select(row, true);
    widget.overlay().moved = true;
    const int builds = widget.surfaceBuilds();
    int step = 0;
    for (auto _ : state) {
        const int dx = (++step % 2) ? 3 : -3;
        for (std::size_t row = 0; row < 20; ++row) {
            f.env.w().shapes[row].x1 += dx;
            f.env.w().shapes[row].x2 += dx;
        }
        widget.overlayChanged();
        widget.repaint();
    }
    if (widget.surfaceBuilds() != builds) state.SkipWithError("a drag step painted the image again");
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    LoadQRMakerDLL();
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
