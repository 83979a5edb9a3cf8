// QR Code symbols per second: Cubemark's entry point alone, a whole QR Code
// object drawn onto a label page, and zint's own command line making the
// same symbol (a process per symbol, as a script would run it).
#include "cubemark/cubemark.h"
#include "cubemark/symbol_request.h"
#include "draw/symbols.h"
#include "draw/symbols_frame.h"
#include "platform/text.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace rq = cubemark::request;
namespace gdi = platform::gdi;

// A goods label's content: item, lot, quantity and a Kanji name.
const std::string kData = platform::text::cp932("ITEM=4901234567894;LOT=A1-0042;QTY=120;NAME=出荷用ケース小");

void CubemarkQr(benchmark::State& state)
{
    CreateObjectOCX();
    std::vector<std::uint8_t> b(rq::kQr.size());
    rq::put32(b.data(), rq::qr::kModel, 2);
    rq::put32(b.data(), rq::qr::kEccValue, 2);
    rq::put16(b.data(), rq::qr::kModuleDots, 4);
    std::copy(kData.begin(), kData.end(), b.begin() + std::ptrdiff_t(rq::kQr.data()));
    for (auto _ : state) {
        if (denso_DrawQR(b.data()) != 0) state.SkipWithError("refused");
        platform::globalFree(TakeSymbolDibFnH());
    }
    state.counters["symbols/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    DeleteObjectOCX(0);
}
BENCHMARK(CubemarkQr)->UseRealTime();

void QrObjectOnAPage(benchmark::State& state)
{
    draw::symbols::setCubemarkFolder(CUBEMARK_FOLDER);
    if (LoadQRMakerDLL() != 1) {
        state.SkipWithError("Cubemark not loaded");
        return;
    }
    draw::symbols::frame::settings().dotsPerMm = 8.0;
    draw::symbols::frame::settings().zoom = 1.0;
    gdi::HDC dc = gdi::createCompatibleDC(nullptr);
    gdi::HBITMAP page = gdi::createCompatibleBitmap(dc, 800, 600);  // monochrome, as a label page
    gdi::HBITMAP old = gdi::selectObject(dc, page);
    std::array<std::uint8_t, 64> stored{};
    stored[4] = 100, stored[6] = 100;  // 10 mm, 10 mm
    stored[20] = 500 & 0xFF, stored[21] = 500 >> 8;
    stored[24] = std::uint8_t(kData.size());
    stored[33] = 1;  // model 2
    for (auto _ : state) {
        auto r = stored;
        if (DrawQrCodeFnSW(dc, r.data(), kData.c_str()) != 0) state.SkipWithError("refused");
    }
    state.counters["symbols/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    gdi::selectObject(dc, old);
    gdi::deleteObject(page);
    gdi::deleteDC(dc);
    UnLoadQRMakerDLL();
}
BENCHMARK(QrObjectOnAPage)->UseRealTime();

void ZintCommandLine(benchmark::State& state)
{
    const std::string out = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/bench_qr_" +
                            std::to_string(::getpid()) + ".bmp";
    const std::string utf8 = platform::text::utf8(kData);
    std::vector<std::string> args = {"zint", "-b", "58", "--secure=2", "--scale=2", "-d", utf8, "-o", out};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid;
        if (posix_spawnp(&pid, "zint", &quiet, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("zint not installed");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("zint failed");
    }
    state.counters["symbols/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    posix_spawn_file_actions_destroy(&quiet);
    ::unlink(out.c_str());
}
// Wall time: the work happens in the child processes.
BENCHMARK(ZintCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
