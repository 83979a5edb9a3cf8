// The handheld's receive side on loopback: a 1 MB format fetched by the
// client and pushed through the push server, the same fetch at a 1 ms
// round trip, and the scan of a data folder full of ".bak" files. Its
// printing: a format of 200 objects compiled into the RZ printers' macro,
// and a data file of 1000 labels sent to the simulated RZ printer. The
// network is a namespace of the benchmark's own, so the fixed ports and the
// delay on its loopback touch nothing else; without one (not root) the
// delayed run is left out.
// One core for the benchmark's thread; the simulated PC server and the
// push server answer from threads of the same process. Goals: the
// macro under 10 ms and the thousand labels under 2 s (stated at each);
// the fetches and the push have none of their own: the delayed fetch
// prints its rate beside the ceiling a 1 ms round trip allows.
#include "common/yvlib.h"
#include "handheld/client.h"
#include "handheld/commands.h"
#include "handheld/ferrant.h"
#include "handheld/printing.h"
#include "handheld/roads.h"
#include "handheld/settings.h"
#include "labelformat/fmt.h"
#include "platform/testing.h"
#include "printers.h"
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
        rz = std::make_unique<sim::RzPrinter>("127.0.0.1", 0);
        settings::write(settings::kRzIp, "127.0.0.1");
        settings::write(settings::kRzPort, std::to_string(rz->port()));
    }
    platform::testing::TempDir dir;
    bool ownNetwork = false;
    std::unique_ptr<sim::PcServer> server;
    std::unique_ptr<sim::RzPrinter> rz;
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
BENCHMARK(BM_ScanOfAThousandBakFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// A format of n objects, texts, barcodes and boxes in turn, every second
// text fed by the data line.
labelformat::FormatFile formatOf(int n)
{
    labelformat::FormatFile f;
    f.header.condition.printerType = 1;
    f.header.sheetWidth = 1000;
    f.header.sheetHeight = 600;
    for (int i = 0; i < n; ++i) {
        const int kind = i % 3 == 0   ? labelformat::kKindText
                         : i % 3 == 1 ? labelformat::kKindBarcode
                                      : labelformat::kKindBox;
        const std::uint16_t source =
            kind == labelformat::kKindText && i % 2 ? labelformat::kSourceInput : labelformat::kSourceFixed;
        const std::size_t fixed = kind == labelformat::kKindText ? 128 : 64;
        const std::string tail = kind == labelformat::kKindBox ? std::string() : std::string("ABC123\0", 7);
        labelformat::FmtObjectEntry e;
        e.kindSource = static_cast<std::uint16_t>(kind | source);
        e.flags = labelformat::kEntryDrawn;
        e.recordOffset = static_cast<std::uint32_t>(f.data.size());
        e.recordSize = static_cast<std::uint16_t>(fixed + tail.size());
        e.dataLength = static_cast<std::uint16_t>(tail.empty() ? 0 : 6);
        f.data.append(fixed, '\0');
        f.data += tail;
        labelformat::Record r(f.data, e.recordOffset, e.recordSize);
        r.setI16(4, static_cast<std::int16_t>(i * 4 % 900));
        r.setI16(6, static_cast<std::int16_t>(i * 3 % 500));
        if (kind == labelformat::kKindText) {
            r.setU16(46, static_cast<std::uint16_t>(i % 4));
            r.setU16(56, 100);
            r.setU16(58, 200);
            r.setU16(66, 6);
        } else if (kind == labelformat::kKindBarcode) {
            r.setU8(16, static_cast<std::uint8_t>(i % 9));
            r.setU16(18, 25);
            r.setU16(20, 250);
            r.setI16(22, 100);
            r.setU16(24, 6);
        } else {
            r.setU32(0, 1);
            r.setI16(8, -100);
            r.setI16(10, 50);
        }
        f.entries.push_back(e);
    }
    f.header.objectCount = static_cast<std::uint16_t>(n);
    return f;
}

// Goal: under 10 ms.
void BM_MacroOfTwoHundredObjects(benchmark::State& state)
{
    printing::LoadedFormat f;
    f.file = formatOf(200);
    f.headDensity = 120;
    f.baseName = "BIG";
    f.fieldTable = printing::handheldFieldTable(f.file.entries);
    const handheld::fonts::FontTables fonts;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string macro = printing::rz::macro(f, fonts);
        bytes += macro.size();
        benchmark::DoNotOptimize(macro.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_MacroOfTwoHundredObjects)->Unit(benchmark::kMicrosecond);

// Goal: under 2 s for the whole file, macro and print file with their
// answers included.
void BM_ThousandLabelsToTheRzPrinter(benchmark::State& state)
{
    Bench& b = bench();
    const fs::path formats = b.dir.path() / "PallexoII" / "RZFMT";
    platform::testing::writeFile(formats / "BIG.FMT", labelformat::writeFormat(formatOf(200)));
    std::string lines = "_@BIG.FMT\r\n";
    for (int i = 0; i < 1000; ++i) {
        for (int field = 0; field < 33; ++field) lines += "F" + std::to_string(i) + "-" + std::to_string(field) + ",";
        lines += "1\r\n";
    }
    const fs::path data = b.dir.path() / "PallexoII" / "DATA" / "LABELS.TXT";
    printing::DataPrinter printer;
    for (auto _ : state) {
        platform::testing::writeFile(data, lines);
        if (!printer.printFile(data.string(), 0)) state.SkipWithError(printer.errorText().c_str());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * 1000));
}
BENCHMARK(BM_ThousandLabelsToTheRzPrinter)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
