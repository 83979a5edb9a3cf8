// Opening and saving a full format: 999 objects in a data area near its
// limit and two embedded pictures of 1 MB each. Goal: open and save each
// well below 20 ms.
// One core: the benchmark's one thread.
#include "document_env.h"

#include "platform/testing.h"

#include <benchmark/benchmark.h>

namespace {

using namespace labelformat;
using namespace labelformat::testing;

std::string bigFormat()
{
    Spec s;
    for (int i = 0; i < 997; ++i) {
        Object o;
        o.kindSource = ks(1, i % 3 ? 0x40 : 0x00);
        o.record = placed(128 + 2, static_cast<std::int16_t>(i), 10);
        if (i % 3) put16(o.record, 128, static_cast<std::uint16_t>(i));
        s.objects.push_back(o);
    }
    for (int i = 0; i < 2; ++i) {
        Object image;
        image.kindSource = 6;
        image.record = placed(32 + 145);  // the path area of an embedded picture
        image.dataLength = 144;
        put32(image.record, 0, 0x20);
        putText(image.record, 32, "C:\\Labels\\big.bmp");
        s.objects.push_back(image);
    }
    s.images = {bmp(592, 592, 1), bmp(592, 592, 77)};  // 1 MB each
    return build(s);
}

struct Env : DocumentEnv {
    std::string bytes = bigFormat();
    Env() { platform::testing::writeFile(dir / "big.fmt", bytes); }
};

void BM_OpenFullFormat(benchmark::State& state)
{
    Env env;
    for (auto _ : state)
        if (env.doc.OpenFormatFileFnSW(env.dir / "big.fmt") != 0) state.SkipWithError("open failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * env.bytes.size()));
}
BENCHMARK(BM_OpenFullFormat)->Unit(benchmark::kMillisecond);

void BM_SaveFullFormat(benchmark::State& state)
{
    Env env;
    if (env.doc.OpenFormatFileFnSW(env.dir / "big.fmt") != 0) state.SkipWithError("open failed");
    for (auto _ : state)
        if (env.doc.SaveFormatFileFnSW(env.dir / "saved.fmt") != 0) state.SkipWithError("save failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * env.bytes.size()));
}
BENCHMARK(BM_SaveFullFormat)->Unit(benchmark::kMillisecond);

void BM_ReadAndWriteInMemory(benchmark::State& state)
{
    const std::string bytes = bigFormat();
    for (auto _ : state) {
        ReadResult r = readFormat(bytes);
        benchmark::DoNotOptimize(writeFormat(std::move(r.file)));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadAndWriteInMemory)->Unit(benchmark::kMillisecond);

}  // namespace
