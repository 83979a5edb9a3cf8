// The JIS field converter over a host file of 100 MB in 100-byte lines
// (goal: at least 50 MB/s), beside iconv converting the same amount of JIS
// text on its own.
// One core: the benchmark's one thread.
#include "glyphmend/convert.h"

#include <benchmark/benchmark.h>

#include <iconv.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr std::size_t kFileBytes = 100u << 20;
constexpr std::size_t kLineBytes = 100;  // 98 bytes and CR LF
constexpr unsigned kStart = 49, kCount = 56;

std::string hostLine(std::size_t n)
{
    std::string line(kStart - 1, char('a' + n % 26));
    for (unsigned k = 0; k < kCount / 2; ++k) line += {char(0x30 + (n + k) % 0x40), char(0x21 + (n * 7 + k) % 0x5E)};
    line.resize(kLineBytes - 2, 'z');
    return line + "\r\n";
}

std::filesystem::path makeFile()
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("glyphmend-bench-" + std::to_string(::getpid()) + ".txt");
    std::ofstream out(file, std::ios::binary);
    for (std::size_t n = 0; n < kFileBytes / kLineBytes; ++n) out << hostLine(n);
    return file;
}

void BM_GlyphmendFile(benchmark::State& state)
{
    const std::filesystem::path file = makeFile();
    const auto bytes = std::filesystem::file_size(file);
    for (auto _ : state)
        if (glyphmend::ConvertFile(file.string(), kStart, kCount) != 0) state.SkipWithError("conversion failed");
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
    state.counters["goal_MBps"] = 50;
    std::filesystem::remove(file);
}
BENCHMARK(BM_GlyphmendFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// iconv over as many bytes of JIS X 0208 text (between its escapes), in
// memory: what the system's converter does with the same amount.
void BM_IconvSameBytes(benchmark::State& state)
{
    // Rows 0x30 to 0x4E: every cell of them is assigned, so iconv runs
    // through the whole text.
    std::string jis = "\x1b$B";
    for (std::size_t n = 0; jis.size() < kFileBytes; ++n) jis += {char(0x30 + n % 0x1F), char(0x21 + n % 0x5E)};
    jis += "\x1b(B";
    std::string out(kFileBytes + 16, '\0');
    iconv_t cd = iconv_open("SHIFT_JIS", "ISO-2022-JP");
    for (auto _ : state) {
        char* in = jis.data();
        char* to = out.data();
        std::size_t inLeft = jis.size(), outLeft = out.size();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &in, &inLeft, &to, &outLeft) == std::size_t(-1)) state.SkipWithError("iconv failed");
        benchmark::DoNotOptimize(to);
    }
    iconv_close(cd);
    state.SetBytesProcessed(std::int64_t(state.iterations() * jis.size()));
}
BENCHMARK(BM_IconvSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
