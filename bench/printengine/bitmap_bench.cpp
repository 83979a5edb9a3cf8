// The bitmap utilities on a 104 x 150 mm label at 24 dots per mm (2496 x
// 3600 dots, 1 bit per pixel, 1.1 MB): finding the changed bands between
// two labels that are identical, that differ in a serial number and a few
// dots, or that differ everywhere; and head protection on the label's
// raster. Each has to stay well below the 80 ms that the image takes on a
// 100 Mbit/s link.
// One core: the benchmark's one thread.
#include "imaging/dib.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

namespace gdi = platform::gdi;

constexpr std::int32_t kWidth = 104 * 24;
constexpr std::int32_t kHeight = 150 * 24;
const std::size_t kRowBytes = gdi::bitmapRowBytes(kWidth, 1);

// A label's rows: white, a frame, a barcode's bars, a block of text-sized
// marks; clear bits are black.
std::vector<std::uint8_t> labelRows()
{
    std::vector<std::uint8_t> rows(kRowBytes * kHeight, 0xFF);
    auto black = [&](std::int32_t x0, std::int32_t y0, std::int32_t w, std::int32_t h) {
        for (std::int32_t y = y0; y < y0 + h; ++y)
            for (std::int32_t x = x0; x < x0 + w; ++x)
                rows[std::size_t(y) * kRowBytes + std::size_t(x) / 8] &= std::uint8_t(~(0x80 >> (x % 8)));
    };
    black(48, 48, kWidth - 96, 24);
    black(48, kHeight - 72, kWidth - 96, 24);
    black(48, 48, 24, kHeight - 96);
    black(kWidth - 72, 48, 24, kHeight - 96);
    for (std::int32_t bar = 0; bar < 60; ++bar) black(200 + bar * 30, 2400, 6 + (bar % 4) * 4, 720);
    for (std::int32_t line = 0; line < 12; ++line)
        for (std::int32_t mark = 0; mark < 40; ++mark) black(160 + mark * 54, 300 + line * 150, 36, 90);
    return rows;
}

gdi::HBITMAP bitmapOf(const std::vector<std::uint8_t>& rows)
{
    return gdi::createBitmap(kWidth, kHeight, 1, 1, rows.data());
}

void compareWith(benchmark::State& state, const std::vector<std::uint8_t>& next)
{
    gdi::HBITMAP a = bitmapOf(labelRows());
    gdi::HBITMAP b = bitmapOf(next);
    std::int16_t count = 0;
    for (auto _ : state) {
        ChangedRect* rects = nullptr;
        count = CompareBitmapFnSW(a, b, &rects);
        std::free(rects);
        benchmark::DoNotOptimize(count);
    }
    state.counters["bands"] = count;
    gdi::deleteObject(a);
    gdi::deleteObject(b);
}

void BM_CompareIdentical(benchmark::State& state)
{
    compareWith(state, labelRows());
}

// A serial number of 8 marks rewritten and three single dots.
void BM_CompareSparse(benchmark::State& state)
{
    std::vector<std::uint8_t> rows = labelRows();
    for (std::int32_t y = 1800; y < 1890; ++y)
        for (std::size_t k = 20; k < 70; ++k) rows[std::size_t(y) * kRowBytes + k] ^= 0x3C;
    for (const std::int32_t y : {100, 2000, 3500}) rows[std::size_t(y) * kRowBytes + 150] ^= 0x01;
    compareWith(state, rows);
}

// Every byte of the label different: far past the 10000 changed cells.
void BM_CompareNoisy(benchmark::State& state)
{
    std::vector<std::uint8_t> rows = labelRows();
    std::minstd_rand random(1);
    for (std::uint8_t& b : rows) b ^= std::uint8_t(1 + random() % 255);
    compareWith(state, rows);
}

void protect(benchmark::State& state, const std::vector<std::uint8_t>& source)
{
    std::vector<std::uint8_t> raster;
    const YvBitmapDesc desc{0, kWidth, kHeight, std::int32_t(kRowBytes), 1, 1, nullptr};
    for (auto _ : state) {
        state.PauseTiming();
        raster = source;
        state.ResumeTiming();
        PrintHeadProtectFnV(raster.data(), desc);
        benchmark::DoNotOptimize(raster.data());
    }
}

void BM_HeadProtectLabel(benchmark::State& state)
{
    protect(state, labelRows());
}

// Every dot heated: the most work head protection can have.
void BM_HeadProtectAllBlack(benchmark::State& state)
{
    protect(state, std::vector<std::uint8_t>(kRowBytes * kHeight, 0));
}

}  // namespace

BENCHMARK(BM_CompareIdentical)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareSparse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareNoisy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadProtectLabel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadProtectAllBlack)->Unit(benchmark::kMillisecond);
