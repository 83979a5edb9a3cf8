// Stretching block moves as the label drawers make them: barcode and QR
// pictures (1 bit per pixel) shrunk to half onto a 1-bit label keeping
// black, the same enlarged, and pictures of 8 and 32 bits stretched onto a
// 32-bit window picture. Each moves a 1000 x 1000 dot picture.
// The pictures are made once and moved each time. No goal of its own: it shows
// what the moves weigh in bench_draw's label (goal 200 labels a second). One
// core: the benchmark's one thread.
#include "platform/gdi/gdi.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using namespace platform::gdi;

struct Surface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HBITMAP old = nullptr;
    Surface(std::int32_t width, std::int32_t height, unsigned bpp)
    {
        BitmapInfo info;
        info.header.width = width;
        info.header.height = -height;
        info.header.bitCount = std::uint16_t(bpp);
        if (bpp <= 8) {
            const unsigned n = 1u << bpp;
            for (unsigned i = 0; i < n; ++i) {
                const auto v = std::uint8_t(i * 255 / (n - 1));
                info.colors.push_back({v, v, v, 0});
            }
        }
        void* bits = nullptr;
        bitmap = createDIBSection(nullptr, info, DIB_RGB_COLORS, &bits);
        // Stripes of a barcode's widths, in every depth's bytes.
        auto* bytes = static_cast<std::uint8_t*>(bits);
        const std::size_t rowBytes = std::size_t((std::int64_t(width) * bpp + 31) / 32 * 4);
        for (std::size_t i = 0; i < rowBytes * std::size_t(height); ++i)
            bytes[i] = std::uint8_t((i % rowBytes) * 37 / 5 % 3 ? 0xF0 : 0x0F);
        dc = createCompatibleDC(nullptr);
        old = selectObject(dc, bitmap);
    }
    ~Surface()
    {
        selectObject(dc, old);
        deleteObject(bitmap);
        deleteDC(dc);
    }
};

struct Case {
    const char* name;
    unsigned srcBpp, destBpp;
    std::int32_t srcSide, destSide;
    int mode;
    std::uint32_t rop;
};

const Case kCases[] = {
    {"BM_ShrinkMonoKeepingBlack", 1, 1, 1000, 500, BLACKONWHITE, SRCAND},
    {"BM_ShrinkMonoDropping", 1, 1, 1000, 500, COLORONCOLOR, SRCCOPY},
    {"BM_EnlargeMono", 1, 1, 500, 1000, COLORONCOLOR, SRCCOPY},
    {"BM_ShrinkMonoOntoColour", 1, 32, 1000, 500, BLACKONWHITE, SRCCOPY},
    {"BM_EnlargeGreyOntoColour", 8, 32, 500, 1000, COLORONCOLOR, SRCCOPY},
    {"BM_ShrinkColour", 32, 32, 1000, 500, HALFTONE, SRCCOPY},
};

void run(benchmark::State& state, const Case& c)
{
    Surface src(c.srcSide, c.srcSide, c.srcBpp), dest(c.destSide, c.destSide, c.destBpp);
    setStretchBltMode(dest.dc, c.mode);
    for (auto _ : state) {
        if (!stretchBlt(dest.dc, 0, 0, c.destSide, c.destSide, src.dc, 0, 0, c.srcSide, c.srcSide, c.rop))
            state.SkipWithError("the move failed");
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(c.destSide) * c.destSide);
}

const bool kRegistered = [] {
    for (const Case& c : kCases)
        benchmark::RegisterBenchmark(c.name, [&c](benchmark::State& state) {
            run(state, c);
        })->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
