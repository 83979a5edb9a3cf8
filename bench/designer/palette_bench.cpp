// The main window's relayout when the palette edge is dragged: the mouse
// arms the splitter, presses, and is released alternately at two and
// three columns; the palette, the canvas frame and the list move, and the
// window paints what changed (goal under 16 ms, one frame).
// One core: the user-interface thread, offscreen.
#include "canvas_widget.h"
#include "designer_env.h"
#include "label_view.h"
#include "main_window.h"
#include "palette.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QMouseEvent>

namespace {

using namespace designer;

void send(QWidget* client, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QWidget* target = QWidget::mouseGrabber();
    if (!target) target = client->childAt(at) ? client->childAt(at) : client;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent m(type, target->mapFrom(client, at), client->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &m);
}

void BM_PaletteEdgeRelayout(benchmark::State& state)
{
    platform::testing::TempDir dir;
    testing::useIniIn(dir.path());
    app::MainWindow window(std::nullopt);
    window.resize(1280, 1024);
    window.show();
    QApplication::processEvents();
    QWidget* client = window.centralWidget();
    int step = 0;
    const int builds = window.labelView()->canvasWidget().surfaceBuilds();
    for (auto _ : state) {
        const int edge = window.toolPalette()->width();
        const int to = (++step % 2) ? 100 : 70;
        send(client, QEvent::MouseMove, {edge + 1, 400}, Qt::NoButton);
        send(client, QEvent::MouseButtonPress, {edge + 1, 400}, Qt::LeftButton);
        send(client, QEvent::MouseMove, {to, 400}, Qt::LeftButton);
        send(client, QEvent::MouseButtonRelease, {to, 400}, Qt::NoButton);
        // What moved is painted, as the event loop would.
        QApplication::processEvents();
    }
    if (window.toolPalette()->width() != 64 && window.toolPalette()->width() != 96)
        state.SkipWithError("the palette did not follow the edge");
    state.counters["canvas_builds"] = benchmark::Counter(window.labelView()->canvasWidget().surfaceBuilds() - builds,
                                                         benchmark::Counter::kAvgIterations);
    window.frame().document().SetChangedFnV(false);
}
BENCHMARK(BM_PaletteEdgeRelayout)->Unit(benchmark::kMillisecond);

}  // namespace
