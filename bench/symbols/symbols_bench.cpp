// QR Code symbols per second, each symbol with a lot number of its own as a
// run of goods labels has them (4 096 lots taken in turn, far more than the
// drawing library keeps made symbols for, so every symbol is encoded):
// Cubemark's entry point alone, a whole QR Code object drawn onto a label
// page, the object beside libzint's encode-and-buffer of the same data in
// the same process and in turns (the anchor, with the ratio printed; goal
// 1.2x), and zint's own command line (a process per symbol, as a script
// would run it). Beside them the same symbol drawn again and again, which
// is what a sheet of one label costs (the kept symbol found), and a
// DataMatrix at the most dots a symbol may have, with and without the dot
// adjustment. One core: everything runs on the benchmark's thread.
#include "../barcode_draw/anchors.h"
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
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace rq = cubemark::request;
namespace gdi = platform::gdi;

// A goods label's content: item, lot, quantity and a Kanji name, the lot
// counting up from label to label. Each lot is kept in the label's code
// page for our drawing and in UTF-8 for libzint, made before the clock runs.
struct Lots {
    static constexpr std::size_t kCount = 4096;
    std::vector<std::string> cp932, utf8;
    std::size_t next = 0;
    Lots()
    {
        for (std::size_t i = 0; i < kCount; ++i) {
            char lot[16];
            std::snprintf(lot, sizeof lot, "A1-%04zu", i);
            const std::string text = std::string("ITEM=4901234567894;LOT=") + lot + ";QTY=120;NAME=出荷用ケース小";
            cp932.push_back(platform::text::cp932(text));
            utf8.push_back(text);
        }
    }
    // The next label's lot: its index, both texts have it.
    std::size_t take() { return std::exchange(next, (next + 1) % kCount); }
};

Lots& lots()
{
    static Lots l;
    return l;
}

// Cubemark's entry point on the requests that next() hands out, each
// symbol taken and freed.
template <class Next>
void drawRepeatedly(benchmark::State& state, std::int32_t (*entry)(const void*), Next next)
{
    CreateObjectOCX();
    for (auto _ : state) {
        if (entry(next()) != 0) state.SkipWithError("refused");
        platform::globalFree(TakeSymbolDibFnH());
    }
    state.counters["symbols/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    DeleteObjectOCX(0);
}

void CubemarkQr(benchmark::State& state)
{
    // Every lot's request made up front; the data area is zero past each
    // text, as the drawing library leaves it.
    std::vector<std::vector<std::uint8_t>> requests;
    for (const std::string& data : lots().cp932) {
        std::vector<std::uint8_t> b(rq::kQr.size());
        rq::put32(b.data(), rq::qr::kModel, 2);
        rq::put32(b.data(), rq::qr::kEccValue, 2);
        rq::put16(b.data(), rq::qr::kModuleDots, 4);
        std::copy(data.begin(), data.end(), b.begin() + std::ptrdiff_t(rq::kQr.data()));
        requests.push_back(std::move(b));
    }
    drawRepeatedly(state, denso_DrawQR, [&] { return requests[lots().take()].data(); });
}
BENCHMARK(CubemarkQr)->UseRealTime();

// "ABC061" is a 12 x 12 DataMatrix: at 682 dots a module it is 8184 dots a
// side, and grown by 8 dots it is 8192, the bound; taken off by 127 (the
// most a record holds) it is 8057. The argument is the dot adjustment.
void CubemarkDataMatrixAtTheBound(benchmark::State& state)
{
    std::vector<std::uint8_t> b(rq::kDataMatrix.size());
    rq::put16(b.data(), rq::matrix::kModuleDots, 682);
    rq::put16(b.data(), rq::matrix::kDotAdjust, std::int32_t(state.range(0)));
    const std::string data = "ABC061";
    std::copy(data.begin(), data.end(), b.begin() + std::ptrdiff_t(rq::kDataMatrix.data()));
    drawRepeatedly(state, denso_DrawDataMatrix, [&] { return b.data(); });
}
BENCHMARK(CubemarkDataMatrixAtTheBound)->Arg(0)->Arg(8)->Arg(-127)->Unit(benchmark::kMillisecond)->UseRealTime();

// A monochrome label page at 8 dots per mm and the object's stored record:
// model 2, level M, 0.5 mm modules (4 dots), at 10 mm, 10 mm.
class QrPage {
public:
    QrPage()
    {
        draw::symbols::setCubemarkFolder(CUBEMARK_FOLDER);
        loaded_ = LoadQRMakerDLL() == 1;
        draw::symbols::frame::settings().dotsPerMm = 8.0;
        draw::symbols::frame::settings().zoom = 1.0;
        dc_ = gdi::createCompatibleDC(nullptr);
        page_ = gdi::createCompatibleBitmap(dc_, 800, 600);
        old_ = gdi::selectObject(dc_, page_);
        stored_[4] = 100, stored_[6] = 100;
        stored_[17] = 1;
        stored_[20] = 500 & 0xFF, stored_[21] = 500 >> 8;
        stored_[33] = 1;
    }
    ~QrPage()
    {
        gdi::selectObject(dc_, old_);
        gdi::deleteObject(page_);
        gdi::deleteDC(dc_);
        if (loaded_) UnLoadQRMakerDLL();
    }
    bool loaded() const { return loaded_; }
    bool draw(const std::string& data) const
    {
        auto r = stored_;
        r[24] = std::uint8_t(data.size());
        return DrawQrCodeFnSW(dc_, r.data(), data.c_str()) == 0;
    }

private:
    bool loaded_ = false;
    gdi::HDC dc_ = nullptr;
    gdi::HBITMAP page_ = nullptr;
    gdi::HBITMAP old_ = nullptr;
    std::array<std::uint8_t, 64> stored_{};
};

void QrObjectOnAPage(benchmark::State& state)
{
    const QrPage page;
    if (!page.loaded()) {
        state.SkipWithError("Cubemark not loaded");
        return;
    }
    bench::rateAlone(state, "symbols", [&] { return page.draw(lots().cp932[lots().take()]); });
}
BENCHMARK(QrObjectOnAPage)->UseRealTime();

// One lot on every label: after the first, the symbol the drawing library
// kept is drawn again.
void QrObjectRepeated(benchmark::State& state)
{
    const QrPage page;
    if (!page.loaded()) {
        state.SkipWithError("Cubemark not loaded");
        return;
    }
    const std::string& data = lots().cp932[0];
    bench::rateAlone(state, "symbols", [&] { return page.draw(data); });
}
BENCHMARK(QrObjectRepeated)->UseRealTime();

// The same symbol from libzint: level M, scale 2 is 4 pixels a module, the
// text given as UTF-8 so that its Kanji go into Kanji mode as ours do.
bool zintQr(const std::string& utf8)
{
    return bench::zintEncodeAndBuffer(utf8, [](zint_symbol& s) {
        s.symbology = BARCODE_QRCODE;
        s.option_1 = 2;
        s.scale = 2.0f;
        s.input_mode = UNICODE_MODE;
    });
}

void QrObjectBesideZintBuffer(benchmark::State& state)
{
    const QrPage page;
    if (!page.loaded()) {
        state.SkipWithError("Cubemark not loaded");
        return;
    }
    // Both sides draw the same lot in each turn.
    std::size_t lot = 0;
    bench::pairedRates(
        state, "symbols", [&] { return page.draw(lots().cp932[lot = lots().take()]); },
        [&] { return zintQr(lots().utf8[lot]); });
}
BENCHMARK(QrObjectBesideZintBuffer);

// libzint with nothing else on the heap (see bench_barcode_draw).
void ZintBufferAlone(benchmark::State& state)
{
    bench::rateAlone(state, "symbols", [] { return zintQr(lots().utf8[lots().take()]); });
}
BENCHMARK(ZintBufferAlone);

void ZintCommandLine(benchmark::State& state)
{
    const std::string out = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/bench_qr_" +
                            std::to_string(::getpid()) + ".bmp";
    std::vector<std::string> args = {"zint", "-b", "58", "--secure=2", "--scale=2", "-d", "", "-o", out};
    constexpr std::size_t kDataArg = 6;
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        args[kDataArg] = lots().utf8[lots().take()];
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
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
