// Code 128 barcode objects per second: a whole object (encoding, bars,
// human-readable text, blit) drawn onto a one-bit label page, beside
// libzint making the same symbol with its text into its bitmap in the same
// process at its best, the heap keeping the memory of its bitmap from one
// symbol to the next as it does when libzint runs alone (the anchor, with
// the ratio printed; ZintBufferAlone shows the same rate), and beside
// zint's own command line (a process per symbol, as a script would run
// it).
// The same lot in every object: the drawing keeps the fonts and glyphs it
// realised between objects but nothing of a symbol or its text, so a
// changing lot costs the same (DrawCode128ObjectChangingLot shows it).
// Goal: the object at libzint's rate or better (ratio 1.0 or more). One
// core: the benchmark's one thread.
#include "anchors.h"
#include "draw/barcode_draw.h"
#include "draw/symbols_frame.h"
#include "symbols/record.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

namespace gdi = platform::gdi;
namespace rec = draw::symbols::record;

// A shipping label's lot code: letters, then a run of digits in set C.
const std::string kData = "LOT-A42-20250131-0001234";

// A monochrome label page at 8 dots per mm with the object's stored record:
// 0.25 mm modules (2 dots), 15 mm bars (120 dots), text below.
class Code128Page {
public:
    Code128Page()
    {
        SetHeadDpmFnV(80);
        SetDispRateFnV(1.0);
        dc_ = gdi::createCompatibleDC(nullptr);
        page_ = gdi::createCompatibleBitmap(dc_, 800, 600);
        old_ = gdi::selectObject(dc_, page_);
        rec::put16(stored_.data(), rec::kFlags, 0x02);
        rec::put16(stored_.data(), rec::kX, 100);
        rec::put16(stored_.data(), rec::kY, 100);
        stored_[rec::kType] = 8;
        rec::put16(stored_.data(), rec::kModuleWidth, 250);
        rec::put16(stored_.data(), rec::kBarHeight, 150);
        rec::put16(stored_.data(), rec::kDataLength, int(kData.size()));
    }
    ~Code128Page()
    {
        gdi::selectObject(dc_, old_);
        gdi::deleteObject(page_);
        gdi::deleteDC(dc_);
    }
    // Data of kData's length.
    bool draw(const std::string& data = kData) const
    {
        auto r = stored_;
        return DrawBarcodeFnSW(dc_, r.data(), data.c_str(), "") == 0;
    }

private:
    gdi::HDC dc_ = nullptr;
    gdi::HBITMAP page_ = nullptr;
    gdi::HBITMAP old_ = nullptr;
    std::array<std::uint8_t, rec::kSize> stored_{};
};

void DrawCode128Object(benchmark::State& state)
{
    const Code128Page page;
    bench::rateAlone(state, "barcodes", [&] { return page.draw(); });
}
BENCHMARK(DrawCode128Object)->UseRealTime();

// The lot's serial changes from object to object, as on a run of labels:
// the same rate as the same lot shows that nothing of one symbol's text
// serves the next.
void DrawCode128ObjectChangingLot(benchmark::State& state)
{
    const Code128Page page;
    std::string data = kData;
    unsigned serial = 0;
    bench::rateAlone(state, "barcodes", [&] {
        std::snprintf(data.data() + data.size() - 7, 8, "%07u", serial++ % 10000000u);
        return page.draw(data);
    });
}
BENCHMARK(DrawCode128ObjectChangingLot)->UseRealTime();

// libzint at its best, as it runs alone: the memory of its bitmap, freed
// after each symbol, stays with the process for the next instead of going
// back to the system and faulting in again, which the heap's own
// thresholds do once our drawing's allocations sit beside it. Our drawing
// gets the same heap.
void keepFreedMemoryMapped()
{
    static const bool kept = [] {
        return ::mallopt(M_MMAP_THRESHOLD, 64 << 20) == 1 && ::mallopt(M_TRIM_THRESHOLD, 256 << 20) == 1;
    }();
    (void)kept;
}

// The same symbol from libzint: scale 1 is 2 pixels a module, a height of
// 60 modules is 120 pixels, and the text below is on by default.
bool zintCode128()
{
    return bench::zintEncodeAndBuffer(kData, [](zint_symbol& s) {
        s.symbology = BARCODE_CODE128;
        s.scale = 1.0f;
        s.height = 60.0f;
    });
}

void Code128ObjectBesideZintBuffer(benchmark::State& state)
{
    keepFreedMemoryMapped();
    const Code128Page page;
    bench::pairedRates(
        state, "barcodes", [&] { return page.draw(); }, zintCode128);
}
BENCHMARK(Code128ObjectBesideZintBuffer);

// libzint in a process of its own kind: with nothing else on the heap, its
// bitmap's memory stays mapped from one symbol to the next, as the paired
// run above keeps it.
void ZintBufferAlone(benchmark::State& state)
{
    bench::rateAlone(state, "barcodes", zintCode128);
}
BENCHMARK(ZintBufferAlone);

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
