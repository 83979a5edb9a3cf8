// The handheld's receive side on loopback: a 1 MB format fetched by the
// client and pushed through the push server, the same fetch at a 1 ms
// round trip, and the scan of a data folder full of ".bak" files. The
// network is a namespace of the benchmark's own, so the fixed ports and the
// delay on its loopback touch nothing else; without one (not root) the
// delayed run is left out.
#include "common/yvlib.h"
#include "handheld/client.h"
#include "handheld/ferrant.h"
#include "handheld/printing.h"
#include "handheld/settings.h"
#include "platform/testing.h"
#include "sim.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

namespace {

using namespace handheld;
namespace fs = std::filesystem;

constexpr std::size_t kMegabyte = 1 << 20;
constexpr const char* kPc = "127.0.0.2";

struct Bench {
    Bench()
    {
        ownNetwork = sim::enterOwnNetwork();
        ::setenv("WMS_DEVICE_ROOT", dir.path().c_str(), 1);
        fs::create_directories(dir.path() / "PallexoII");
        LibInit();
        settings::write(settings::kFerrantIp, kPc);
        settings::write(settings::kDataDir, "\\PallexoII\\DATA");
        fs::create_directories(dir.path() / "pc");
        platform::testing::writeFile(dir.path() / "pc" / "MEGA.FMT", std::string(kMegabyte, 'm'));
        server = std::make_unique<sim::PcServer>(dir.path() / "pc", kPc, ownNetwork ? protocol::kClientPort : 0);
        settings::setPorts(server->port(), ownNetwork ? protocol::kPushPort : sim::freePort());
        for (int i = 0; i < 1000; ++i)
            platform::testing::writeFile(dir.path() / "PallexoII" / "DATA" / ("D" + std::to_string(i) + ".bak"), "x");
    }
    platform::testing::TempDir dir;
    bool ownNetwork = false;
    std::unique_ptr<sim::PcServer> server;
};

Bench& bench()
{
    static Bench b;
    return b;
}

bool fetchOnce()
{
    return client::receiveFile("MEGA.FMT", u"MEGA.FMT", u"\\PallexoII\\RZFMT\\", kRzcFormat, protocol::makeHeader(1));
}

void BM_FetchOneMegabyte(benchmark::State& state)
{
    bench();
    for (auto _ : state)
        if (!fetchOnce()) state.SkipWithError("the download failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMegabyte));
}
BENCHMARK(BM_FetchOneMegabyte)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PushOneMegabyte(benchmark::State& state)
{
    bench();
    if (FRN_StartServer(nullptr) != 1) state.SkipWithError("the push server did not start");
    for (auto _ : state)
        if (sim::push(kPc, "127.0.0.1", settings::pushPort(), "DGSF", "MEGA.FMT").status != "OK")
            state.SkipWithError("the push failed");
    FRN_StopServer();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMegabyte));
}
BENCHMARK(BM_PushOneMegabyte)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every frame waits for the handheld's acknowledgement, so at most one
// frame of 1016 data bytes travels per round trip. The delay is netem's on
// the benchmark's own loopback (each way half the round trip); where the
// kernel has no netem, the simulated server waits the round trip before
// each frame instead ("netem" 0).
void BM_FetchAtOneMillisecondRoundTrip(benchmark::State& state)
{
    const bool netem =
        bench().ownNetwork && std::system("tc qdisc replace dev lo root netem delay 500us 2>/dev/null") == 0;
    if (!netem) bench().server->setFaults({.frameDelayUs = 1000});
    for (auto _ : state)
        if (!fetchOnce()) state.SkipWithError("the download failed");
    if (netem)
        (void)!std::system("tc qdisc del dev lo root");
    else
        bench().server->setFaults({});
    state.counters["netem"] = netem ? 1 : 0;
    state.counters["KB/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kMegabyte) / 1000.0, benchmark::Counter::kIsRate);
    // 1016 bytes per millisecond.
    state.counters["ceiling KB/s"] = 1016.0;
}
BENCHMARK(BM_FetchAtOneMillisecondRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_ScanOfAThousandBakFiles(benchmark::State& state)
{
    bench();
    printing::DataPrinter printer;
    const printing::Settings s = printing::currentSettings();
    for (auto _ : state)
        if (!printer.scan(s).empty()) state.SkipWithError("a .bak file was taken for a data file");
}
BENCHMARK(BM_ScanOfAThousandBakFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
