// The designer's print of a multi-up sheet: the largest format (999
// objects) on each cell of a 3 x 2 sheet of 100 x 100 mm labels at
// 12 dots per mm, drawn by the canvas's painters into the 1-bit label
// bitmap and handed to a print library that keeps it (goal under 100 ms).
// One core: the user-interface thread, offscreen.
#include "largest_format.h"
#include "print.h"
#include "print_recording.h"

#include "draw/symbols.h"

#include <benchmark/benchmark.h>
#include <QGuiApplication>

#include <cstdio>

namespace {

using namespace designer;
using namespace designer::testing;

void BM_PrintSheetThreeByTwo(benchmark::State& state)
{
    DesignerEnv env;
    env.open(largest());
    labelformat::FmtHeader& h = env.doc().header();
    h.sheetWidth = 2000;
    h.sheetHeight = 3000;
    h.columns = 2;
    h.rows = 3;
    env.w().density = 120;
    env.w().labelSizeFromSheet();
    RecordingLibrary lib;
    lib.printerDensity = 120;
    print::Printing p{.w = env.w(), .lib = lib, .messages = &env.messages};
    p.previewFolder = env.dir.path();
    print::PrintFormatFnV(p, 1);
    if (env.doc().count() != 999 || !lib.sentRows || blackCount(*lib.sentRows, lib.sent) == 0 ||
        !env.messages.errors.empty())
        state.SkipWithError("the sheet did not print");
    for (auto _ : state) {
        lib.calls.clear();
        print::PrintFormatFnV(p, 1);
    }
}
BENCHMARK(BM_PrintSheetThreeByTwo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    // Without the symbol maker the QR Codes would fail and the time be
    // that of a sheet without them.
    if (LoadQRMakerDLL() != 1) {
        std::fprintf(stderr, "bench_designer_print: the symbol maker libCubemark.so did not load\n");
        return 1;
    }
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
