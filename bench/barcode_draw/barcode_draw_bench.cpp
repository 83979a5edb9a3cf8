// Code 128 barcode objects per second: a whole object (encoding, bars,
// human-readable text, blit) drawn onto a one-bit label page, beside zint's
// own command line making the same symbol (a process per symbol, as a
// script would run it).
#include "draw/barcode_draw.h"
#include "draw/symbols_frame.h"
#include "symbols/record.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>

namespace {

namespace gdi = platform::gdi;
namespace rec = draw::symbols::record;

// A shipping label's lot code: letters, then a run of digits in set C.
const std::string kData = "LOT-A42-20250131-0001234";

void DrawCode128Object(benchmark::State& state)
{
    SetHeadDpmFnV(80);
    SetDispRateFnV(1.0);
    gdi::HDC dc = gdi::createCompatibleDC(nullptr);
    gdi::HBITMAP page = gdi::createCompatibleBitmap(dc, 800, 600);  // monochrome, as a label page
    gdi::HBITMAP old = gdi::selectObject(dc, page);
    std::array<std::uint8_t, rec::kSize> stored{};
    rec::put16(stored.data(), rec::kFlags, 0x02);  // text below
    rec::put16(stored.data(), rec::kX, 100);
    rec::put16(stored.data(), rec::kY, 100);
    stored[rec::kType] = 8;
    rec::put16(stored.data(), rec::kModuleWidth, 250);
    rec::put16(stored.data(), rec::kBarHeight, 150);
    rec::put16(stored.data(), rec::kDataLength, int(kData.size()));
    for (auto _ : state) {
        auto r = stored;
        if (DrawBarcodeFnSW(dc, r.data(), kData.c_str(), "") != 0) state.SkipWithError("refused");
    }
    state.counters["barcodes/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    gdi::selectObject(dc, old);
    gdi::deleteObject(page);
    gdi::deleteDC(dc);
}
BENCHMARK(DrawCode128Object)->UseRealTime();

void ZintCommandLine(benchmark::State& state)
{
    const std::string out = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/bench_code128_" +
                            std::to_string(::getpid()) + ".bmp";
    // Fixed data and path without shell characters: the command is ours.
    const std::string command = "zint -b 20 --height=15 -d '" + kData + "' -o '" + out + "' >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("zint failed or is not installed");
            break;
        }
    state.counters["barcodes/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    ::unlink(out.c_str());
}
// Wall time: the work happens in the child processes.
BENCHMARK(ZintCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
