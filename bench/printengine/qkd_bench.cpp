// A 104 x 100 mm label at 12 dots per mm (1248 x 1200 dots, about 190 KB,
// 185 block round trips) sent whole to the tests' QKD printer across a
// veth pair into a network namespace of its own, and the same label as the
// bands of a counter change (the printer itself needs about a second to
// print it).
// One label's raster, made once and sent each time. Goal: the whole label under
// 100 ms. The engine on one core, the simulated printer beside it.
#include "common/internal.h"
#include "link_clock_fixture.h"
#include "output_state.h"
#include "qkd.h"

#include "platform/net/namespaces.h"
#include "platform/testing.h"
#include "printengine/protocols/qkd/simulator.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

namespace {

using namespace printengine;
namespace gdi = platform::gdi;
namespace sim = protocols::qkd::testing;

constexpr int kWidth = 1248, kRows = 1200;
constexpr std::uint32_t kPrinterSide = (10u << 24) | (75u << 16) | 2u;

gdi::HBITMAP label(unsigned counter)
{
    const std::size_t rowBytes = gdi::bitmapRowBytes(kWidth, 1);
    std::vector<std::uint8_t> bits(rowBytes * kRows, 0xFF);
    std::mt19937 g(7);
    for (int k = 0; k < 300; ++k) {
        const std::size_t x = g() % (rowBytes - 4), y = g() % (kRows - 40);
        for (std::size_t r = y; r < y + 30; ++r)
            for (std::size_t c = x; c < x + 3; ++c) bits[r * rowBytes + c] = 0;
    }
    for (std::size_t r = 100; r < 140; ++r)
        for (std::size_t c = 10; c < 16; ++c) bits[r * rowBytes + c] = static_cast<std::uint8_t>(counter * 37 + c);
    return gdi::createBitmap(kWidth, kRows, 1, 1, bits.data());
}

struct Link {
    platform::testing::TempDir dir;
    testing::RecordingClock clock;
    platform::net::testing::FarNetwork far{"10.75.0.1/24", "10.75.0.2/24"};
    sim::Printer printer;
    bool ok = false;
    Link()
    {
        yvlib::setDebugSink([](std::string_view) {});
        if (!far.ok() || !far.run([&] { return printer.listenUdp(kPrinterSide); })) {
            std::fprintf(stderr, "%s\n", far.ok() ? "the printer could not bind its ports" : far.why().c_str());
            return;
        }
        printer.start();
        yvlib::setSettingsPath((dir.path() / "MARQUILL.INI").string());
        platform::testing::writeFile(dir.path() / "MARQUILL.INI",
                                     "[Printer Data]\r\nQKD3100_00_PROTO=0\r\nQKD3100_00_UDP1=0bb8 0a4b0002\r\n"
                                     "QKD3100_00_UDP2=3cc3 0a4b0001 ffffff00\r\n");
        OutputState& e = outputState();
        e.printData.type = 16;
        e.condition.type = 16;
        e.condition.speed = 100;
        e.format.file.header.sheetWidth = 1040;
        e.format.file.header.sheetHeight = 1000;
        ok = QKD3000InitPrinterFnSW(16, 1) == 0;
        if (!ok) std::fprintf(stderr, "open: message %u\n", unsigned(QKD3000GetPrintErrorFnUW(nullptr)));
    }
    ~Link()
    {
        QKD3K_ExitContext(nullptr);
        printer.stop();
        yvlib::setDebugSink(nullptr);
    }
};

// One printer for the whole program: the far side's addresses exist once.
Link& theLink()
{
    static Link link;
    return link;
}

void BM_QkdWholeLabel(benchmark::State& state)
{
    Link& link = theLink();
    if (!link.ok) {
        state.SkipWithError("no network namespaces here, or the printer did not answer");
        return;
    }
    gdi::HBITMAP bitmap = label(1);
    for (auto _ : state)
        if (QKD3000SendLabel(nullptr, bitmap, 0, 1, {}) != 0) {
            state.SkipWithError("the label was not sent");
            break;
        }
    gdi::deleteObject(bitmap);
    state.SetBytesProcessed(state.iterations() * std::int64_t(kWidth / 8) * kRows);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QkdWholeLabel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QkdCounterBands(benchmark::State& state)
{
    Link& link = theLink();
    if (!link.ok) {
        state.SkipWithError("no network namespaces here, or the printer did not answer");
        return;
    }
    gdi::HBITMAP first = label(1), second = label(2);
    ChangedRect* rects = nullptr;
    const int n = CompareBitmapFnSW(first, second, &rects);
    QKD3000SendLabel(nullptr, first, 0, 1, {});
    for (auto _ : state)
        if (QKD3000SendLabel(nullptr, second, 0, 1, QkdBands{.count = n, .rects = rects}) != 0) {
            state.SkipWithError("the bands were not sent");
            break;
        }
    std::free(rects);
    gdi::deleteObject(first);
    gdi::deleteObject(second);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QkdCounterBands)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (!platform::net::testing::enterOwnNetwork()) std::fprintf(stderr, "no network namespace of our own\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
