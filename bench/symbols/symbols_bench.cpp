// QR Code symbols per second: Cubemark's entry point alone, a whole QR Code
// object drawn onto a label page, the object beside libzint making the same
// symbol into its bitmap in the same process (the anchor, with the ratio
// printed), and zint's own command line (a process per symbol, as a script
// would run it). Beside them a DataMatrix at the most dots a symbol may
// have, with and without the dot adjustment.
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
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace rq = cubemark::request;
namespace gdi = platform::gdi;

// A goods label's content: item, lot, quantity and a Kanji name.
const std::string kData = platform::text::cp932("ITEM=4901234567894;LOT=A1-0042;QTY=120;NAME=出荷用ケース小");

// Cubemark's entry point on one request again and again, each symbol
// taken and freed.
void drawRepeatedly(benchmark::State& state, std::int32_t (*entry)(const void*),
                    const std::vector<std::uint8_t>& request)
{
    CreateObjectOCX();
    for (auto _ : state) {
        if (entry(request.data()) != 0) state.SkipWithError("refused");
        platform::globalFree(TakeSymbolDibFnH());
    }
    state.counters["symbols/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    DeleteObjectOCX(0);
}

void CubemarkQr(benchmark::State& state)
{
    std::vector<std::uint8_t> b(rq::kQr.size());
    rq::put32(b.data(), rq::qr::kModel, 2);
    rq::put32(b.data(), rq::qr::kEccValue, 2);
    rq::put16(b.data(), rq::qr::kModuleDots, 4);
    std::copy(kData.begin(), kData.end(), b.begin() + std::ptrdiff_t(rq::kQr.data()));
    drawRepeatedly(state, denso_DrawQR, b);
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
    drawRepeatedly(state, denso_DrawDataMatrix, b);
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
        stored_[24] = std::uint8_t(kData.size());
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
    bool draw() const
    {
        auto r = stored_;
        return DrawQrCodeFnSW(dc_, r.data(), kData.c_str()) == 0;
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
    bench::rateAlone(state, "symbols", [&] { return page.draw(); });
}
BENCHMARK(QrObjectOnAPage)->UseRealTime();

// The same symbol from libzint: level M, scale 2 is 4 pixels a module, the
// text given as UTF-8 so that its Kanji go into Kanji mode as ours do.
bool zintQr()
{
    static const std::string utf8 = platform::text::utf8(kData);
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
    bench::pairedRates(
        state, "symbols", [&] { return page.draw(); }, zintQr);
}
BENCHMARK(QrObjectBesideZintBuffer);

// libzint with nothing else on the heap (see bench_barcode_draw).
void ZintBufferAlone(benchmark::State& state)
{
    bench::rateAlone(state, "symbols", zintQr);
}
BENCHMARK(ZintBufferAlone);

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
