// A 100 x 150 mm label at 12 dots per mm to the tests' own network printer
// over loopback, TCP and UDP: whole, and as the bands of a counter change
// (the printer itself needs about a second to print it); and the SCSI
// printers' row compression over the same label.
// One label's raster, made once and sent each time. No goal of its own beyond
// staying far below the printer's second a label. The engine on one core, the
// tests' printer beside it.
#include "common/internal.h"
#include "link_clock_fixture.h"
#include "output_state.h"
#include "printengine/protocols/rzlan/image.h"
#include "rz_lan.h"
#include "rz_lan_printer.h"

#include "platform/testing.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

namespace {

using namespace printengine;
namespace gdi = platform::gdi;

constexpr int kBytesPerRow = 150, kRows = 1800;  // 1200 x 1800 dots

std::vector<std::uint8_t> labelBits(unsigned counter)
{
    std::vector<std::uint8_t> bits(std::size_t(kBytesPerRow) * kRows, 0xFF);
    std::mt19937 g(7);
    for (int k = 0; k < 300; ++k) {
        const int x = int(g() % (kBytesPerRow - 4)), y = int(g() % (kRows - 40));
        for (int r = y; r < y + 30; ++r)
            for (int c = x; c < x + 3; ++c) bits[std::size_t(r * kBytesPerRow + c)] = 0;
    }
    // The counter: a small block that changes with the value.
    for (int r = 100; r < 140; ++r)
        for (int c = 10; c < 16; ++c)
            bits[std::size_t(r * kBytesPerRow + c)] = static_cast<std::uint8_t>(counter * 37 + unsigned(c));
    return bits;
}

struct Link {
    platform::testing::TempDir dir;
    testing::RecordingClock clock;
    testing::RzLanPrinter printer;
    explicit Link(bool udp) : printer(udp)
    {
        yvlib::setSettingsPath((dir.path() / "MARQUILL.INI").string());
        OutputState& e = outputState();
        e.printData.type = 15;
        e.printData.density = 120;
        e.condition.printerNo = 1;
        e.condition.speed = 100;
        e.format.file.header.sheetWidth = 1000;
        e.format.file.header.sheetHeight = 1500;
        char text[40];
        std::snprintf(text, sizeof text, "%02d%02d%05d%08X%03d%04d%02d", 1, 1, printer.port(), 0x7F000001u, 180, 20,
                      udp ? 1 : 0);
        platform::testing::writeFile(dir.path() / "MARQUILL.INI",
                                     std::string("[RZ72Ze Info]\r\nRZLan01=") + text + "\r\n");
        RZL_ExitLan(RZL_GetDefaultLan());
        RZL_ForgetKeptImage();
        RZL_LoadLinkSettings(1);
        RZL_OpenPrinterFnSW(RZL_GetDefaultLan());
    }
    ~Link()
    {
        RZL_ExitLan(RZL_GetDefaultLan());
        RZL_ForgetKeptImage();
    }
};

void wholeLabel(benchmark::State& state)
{
    Link link(state.range(0) != 0);
    const std::vector<std::uint8_t> bits = labelBits(0);
    gdi::HBITMAP label = gdi::createBitmap(kBytesPerRow * 8, kRows, 1, 1, bits.data());
    for (auto _ : state)
        if (RZL_P1L(RZL_GetDefaultLan(), 1, label, 0, 0) != 0) state.SkipWithError("the label did not print");
    gdi::deleteObject(label);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kBytesPerRow * kRows);
}
BENCHMARK(wholeLabel)->ArgName("udp")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void counterBands(benchmark::State& state)
{
    Link link(state.range(0) != 0);
    std::vector<gdi::HBITMAP> labels;
    for (unsigned c = 0; c < 2; ++c) {
        const std::vector<std::uint8_t> bits = labelBits(c);
        labels.push_back(gdi::createBitmap(kBytesPerRow * 8, kRows, 1, 1, bits.data()));
    }
    RZL_P1L(RZL_GetDefaultLan(), 1, labels[1], 0, 1);
    unsigned i = 0;
    for (auto _ : state)
        if (RZL_P1L(RZL_GetDefaultLan(), 1, labels[i++ % 2], 0, 1) != 0) state.SkipWithError("the label did not print");
    state.counters["band frames"] = link.printer.bandFrames();
    for (auto l : labels) gdi::deleteObject(l);
}
BENCHMARK(counterBands)->ArgName("udp")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void rowCompression(benchmark::State& state)
{
    const std::vector<std::uint8_t> bits = labelBits(0);
    const protocols::rzlan::Image image{bits.data(), kBytesPerRow, kBytesPerRow, kRows};
    std::size_t sent = 0;
    for (auto _ : state) {
        protocols::rzlan::scsiImageBlocks(image, true, [&](std::uint8_t, std::span<const std::uint8_t> block) {
            sent += block.size();
            return true;
        });
        benchmark::DoNotOptimize(sent);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kBytesPerRow * kRows);
}
BENCHMARK(rowCompression)->Unit(benchmark::kMillisecond);

}  // namespace
