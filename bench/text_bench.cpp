// Conversion rates at the CP932 boundary and INI parsing, which every
// record, frame and setting passes through.
#include "platform/ini.h"
#include "platform/text.h"

#include <benchmark/benchmark.h>

static void BM_Utf8ToCp932(benchmark::State& state)
{
    std::string s;
    for (int i = 0; i < 100; ++i) s += "品目コード ABC-123 数量 ";
    for (auto _ : state) benchmark::DoNotOptimize(platform::text::toCp932(s));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size()));
}
BENCHMARK(BM_Utf8ToCp932);

static void BM_Cp932ToUtf8(benchmark::State& state)
{
    std::string s = platform::text::cp932(std::string(1000, 'a') + "日本語のテキスト");
    for (auto _ : state) benchmark::DoNotOptimize(platform::text::fromCp932(s));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size()));
}
BENCHMARK(BM_Cp932ToUtf8);

static void BM_IniParse(benchmark::State& state)
{
    std::string file;
    for (int sct = 0; sct < 15; ++sct) {
        file += "[SECTION" + std::to_string(sct) + "]\r\n";
        for (int k = 0; k < 40; ++k) file += "KEY" + std::to_string(k) + "=value " + std::to_string(k) + "\r\n";
    }
    for (auto _ : state) {
        auto doc = platform::ini::Document::parse(file);
        benchmark::DoNotOptimize(doc.value("SECTION14", "KEY39"));
    }
}
BENCHMARK(BM_IniParse);
