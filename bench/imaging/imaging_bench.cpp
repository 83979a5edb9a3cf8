// Decode rates of the image readers for a label-sized picture: 104 x 69 mm
// at 12 dots/mm (1248 x 832), read from the file into a packed DIB as the
// drawing library does for every image object of every label.
// The same two files each time (bench/imaging/data, made by make_label.py): the
// readers keep nothing between calls. No goal of its own: it shows what an
// image object weighs in a label (goal of bench_draw: 200 labels a second). One
// core: the benchmark's one thread.
#include "imaging/yvgif.h"
#include "imaging/yvjpg.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr std::int64_t kPixels = 1248 * 832;

template <platform::HGLOBAL (*Load)(const char*)>
void decode(benchmark::State& state, const char* file)
{
    const std::string path = std::string(IMAGING_BENCH_DATA) + "/" + file;
    for (auto _ : state) {
        platform::HGLOBAL block = Load(path.c_str());
        if (!block) {
            state.SkipWithError("the image did not load");
            break;
        }
        benchmark::DoNotOptimize(block);
        platform::globalFree(block);
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
    state.counters["pixels"] = static_cast<double>(kPixels);
}

void BM_GifLabel(benchmark::State& state)
{
    decode<LoadGifImageMemFnHB>(state, "label.gif");
}
BENCHMARK(BM_GifLabel)->Unit(benchmark::kMillisecond);

void BM_JpegLabel(benchmark::State& state)
{
    decode<ReadJPEGFile>(state, "label.jpg");
}
BENCHMARK(BM_JpegLabel)->Unit(benchmark::kMillisecond);

}  // namespace
