// The main of a screen benchmark: screens need an application, on the
// offscreen platform, and nobody answers their boxes.
// No figure of its own: the benchmarks that use it print their goal.
#include "platform/ui/message.h"

#include <benchmark/benchmark.h>
#include <QApplication>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No one answers boxes in a benchmark: they take their default button.
    platform::ui::setUnattended(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
