// A 500 mm label at 8 dots/mm (640 x 4000 dots) sent by the RZ53RSE V2
// build to the tests' printer over loopback TCP: the print request and
// 800 DTI exchanges of five 80-byte rows, each waiting for its reply (the
// time of YvPrPrintOneLabel; the finish report that follows is not
// timed). The printer itself needs more than 3 s to print such a label.
// One label's raster, made once and sent each time. No goal of its own beyond
// staying far below the printer's own time for the label. The plug-in on one
// core, the tests' printer beside it.
#include "fixture.h"

#include "platform/gdi/gdi.h"

#include <benchmark/benchmark.h>

namespace {

namespace gdi = platform::gdi;
using rz74::testing::Job;
using rz74::testing::PlugIn;

constexpr int kWidth = 640, kRows = 4000;

struct Label {
    std::size_t rowBytes = gdi::bitmapRowBytes(kWidth, 1);
    std::vector<std::uint8_t> bits = std::vector<std::uint8_t>(rowBytes * kRows, 0xFF);
    Label()
    {
        // Bars across the label, so that the image is not all paper.
        for (int y = 100; y < kRows - 100; y += 40)
            for (std::size_t x = 4; x < rowBytes - 4; x += 3) bits[std::size_t(y) * rowBytes + x] = 0x00;
    }
};

bool finish(PlugIn& p)
{
    std::int32_t remaining = 0;
    int result = 0;
    for (int i = 0; i < 200 && (result == 0 || result == 2); ++i) result = p.e.YvPrIsPrintFinished(1, &remaining, 0, 0);
    return result == 1;
}

void BM_FiveHundredMillimetreLabel(benchmark::State& state)
{
    PlugIn p(rz74::testing::rz53Build());
    Job job(800, 5000);
    if (p.e.YvPrInitPrinter(1, &job.info) != 0) {
        state.SkipWithError("the printer did not start");
        return;
    }
    const Label label;
    gdi::HBITMAP b = gdi::createBitmap(kWidth, kRows, 1, 1, label.bits.data());
    for (auto _ : state) {
        const bool sent = p.e.YvPrPrintOneLabel(1, 1, b, &job.info) == 0;
        state.PauseTiming();
        if (!sent || !finish(p)) {
            state.SkipWithError("a label failed");
            break;
        }
        state.ResumeTiming();
    }
    gdi::deleteObject(b);
    state.SetItemsProcessed(state.iterations());
    state.counters["DTI"] = 0;
    for (const std::string& l : p.printer.letters()) state.counters["DTI"] += l == "DTI";
    state.counters["DTI"] /= double(state.iterations());
}
BENCHMARK(BM_FiveHundredMillimetreLabel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
