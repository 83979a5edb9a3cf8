// A 104 x 150 mm label at 12 dots/mm (1248 x 1800 dots, 360 image blocks)
// sent by the 12 dot/mm LAN build to the tests' printer over loopback TCP
// (the time of YvPrPrintOneLabel; the reports that follow are not timed):
// once whole every time, once as the bands of a counter that changes
// between labels.
// One label's raster, made once and sent each time. No goal of its own beyond
// staying far below the printer's own time for the label. The plug-in on one
// core, the tests' printer beside it.
#include "fixture.h"

#include "platform/gdi/gdi.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

namespace gdi = platform::gdi;
using rz74::testing::builds;
using rz74::testing::Job;
using rz74::testing::PlugIn;

constexpr int kWidth = 1248, kRows = 1800;

struct Label {
    std::size_t rowBytes = gdi::bitmapRowBytes(kWidth, 1);
    std::vector<std::uint8_t> bits = std::vector<std::uint8_t>(rowBytes * kRows, 0xFF);
    Label()
    {
        // Bars across the label, so that the image is not all paper.
        for (int y = 100; y < kRows - 100; y += 40)
            for (std::size_t x = 10; x < rowBytes - 10; x += 3) bits[std::size_t(y) * rowBytes + x] = 0x00;
    }
    void counter(int n)
    {
        for (int y = 1600; y < 1660; ++y)
            for (std::size_t x = 20; x < 36; ++x)
                bits[std::size_t(y) * rowBytes + x] = std::uint8_t(((n >> (x % 8)) & 1) ? 0x0F : 0xF0);
    }
};

bool send(PlugIn& p, Job& job, const Label& label)
{
    gdi::HBITMAP b = gdi::createBitmap(kWidth, kRows, 1, 1, label.bits.data());
    const bool sent = p.e.YvPrPrintOneLabel(1, 1, b, &job.info) == 0;
    gdi::deleteObject(b);
    return sent;
}

// The printer's reports until the label is done; then the pause a
// printer needs before it takes a new connection (it needs about a second
// to print the label anyway).
bool finish(PlugIn& p)
{
    const bool sent = true;
    std::int32_t remaining = 0;
    int result = 0;
    for (int i = 0; sent && i < 200 && (result == 0 || result == 2); ++i)
        result = p.e.YvPrIsPrintFinished(1, &remaining, 0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return sent && result == 1;
}

void run(benchmark::State& state, bool bands)
{
    PlugIn p(builds()[0]);
    p.printer.change([](rz74::testing::PrinterState& s) { s.rowsPerBlock = 5; });
    Job job(1040, 1500);
    // Without the keep flag every label goes whole.
    job.info.errorBoxFlag = bands ? 1 : 0;
    if (p.e.YvPrInitPrinter(1, &job.info) != 0) {
        state.SkipWithError("the printer did not start");
        return;
    }
    Label label;
    int n = 0;
    label.counter(n);
    if (!send(p, job, label) || !finish(p)) {
        state.SkipWithError("the first label failed");
        return;
    }
    for (auto _ : state) {
        label.counter(++n);
        const bool sent = send(p, job, label);
        state.PauseTiming();
        if (!sent || !finish(p)) {
            state.SkipWithError("a label failed");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["exchanges"] = double(p.printer.letters().size()) / double(state.iterations() + 1);
}

void BM_WholeLabel(benchmark::State& state)
{
    run(state, false);
}
void BM_CounterChangeAsBands(benchmark::State& state)
{
    run(state, true);
}
BENCHMARK(BM_WholeLabel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CounterChangeAsBands)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
