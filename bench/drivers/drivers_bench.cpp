// A 100 x 150 mm label through RZ53S at 8 dots per mm and through YVRZPCI
// at 12 dots per mm to the simulated printers, with a delay count of 0
// (goal: 10 MB of raster per second or more; a real port stops near
// 150 KB/s), and relay commands on a simulated target (goal: 50,000 per
// second).
// One label's raster, made once and sent each time. One core: the benchmark's
// one thread.
#include "drivers/rz53s.h"
#include "drivers/yvrzpci.h"
#include "platform/device/fake_sysfs.h"
#include "platform/device/simulated_hardware.h"
#include "platform/scsi/simulated_bus.h"
#include "platform/testing.h"
#include "relay.h"

#include <benchmark/benchmark.h>

namespace {

namespace dev = platform::device;

std::vector<std::uint8_t> grey(std::size_t n)
{
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 37 + (i >> 7));
    return v;
}

// One label a turn, its raster bytes counted: the loop both drivers share.
template <typename Send>
void labelLoop(benchmark::State& state, std::size_t rasterBytes, Send send)
{
    for (auto _ : state)
        if (!send()) state.SkipWithError("the label failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rasterBytes));
}

void Rz53sLabel8DotsPerMm(benchmark::State& state)
{
    constexpr std::uint32_t kWidth = 800, kRows = 1200;
    dev::IoManager io;
    dev::SimulatedPorts ports;
    auto printer = std::make_shared<dev::testing::SimulatedParallelPrinter>();
    ports.attach(0x378, 3, printer);
    drivers::rz53s::Driver driver(
        io, {drivers::rz53s::PortSlot{.deviceFound = true, .controller = 0x378, .span = 3, .io = &ports}});
    driver.DriverEntry();
    dev::NtStatus s = 0;
    auto h = io.open("\\\\.\\RZ53S1", s);
    const std::uint8_t zero[2] = {};
    h->control(drivers::rz53s::kDelayCount, zero, {});
    h->control(drivers::rz53s::kStartRaster, {}, {});
    std::vector<std::uint8_t> raster = grey(8 + kWidth / 8 * kRows);
    dev::put32(raster, 0, kWidth);
    dev::put32(raster, 4, kRows);
    printer->expectLabel(kWidth, kRows);
    labelLoop(state, raster.size() - 8, [&] { return h->write(raster).status == dev::kStatusSuccess; });
}
BENCHMARK(Rz53sLabel8DotsPerMm)->Unit(benchmark::kMillisecond)->UseRealTime();

void YvRzPciLabel12DotsPerMm(benchmark::State& state)
{
    constexpr std::uint32_t kWidth = 1200, kRows = 1800, kRowBytes = kWidth / 8;
    platform::testing::TempDir sysfs;
    dev::testing::addPciFunction(sysfs.path(), "0000:05:02.0", 0x136C, 0x0001, 0xD001, 0xD101,
                                 {{0xD000, 0xD03F, 0x101}, {0xD100, 0xD11F, 0x101}});
    dev::IoManager io;
    dev::SimulatedPorts ports;
    auto card = std::make_shared<dev::testing::SimulatedCard>();
    ports.attach(0xD100, 16, card);
    ports.attach(0xD000, 0x40, std::make_shared<dev::testing::SimulatedCard>());
    drivers::yvrzpci::Driver driver(io, {.sysfsRoot = sysfs.path(), .ports = &ports, .ecpPorts = {}});
    driver.DriverEntry();
    dev::NtStatus s = 0;
    auto h = io.open("\\\\.\\YVRZPCI", s);
    const std::vector<std::uint8_t> raster = grey(std::size_t(kRowBytes) * kRows);
    std::vector<std::uint8_t> row(kRowBytes);
    const drivers::yvrzpci::DumRasterRequest q{raster.data(), row.data(), kRows << 16 | kRowBytes, 0};
    const std::span in(reinterpret_cast<const std::uint8_t*>(&q), sizeof q);
    card->expectLabel(kWidth, kRows);
    labelLoop(state, raster.size(),
              [&] { return h->control(drivers::yvrzpci::kPrintOneLabel, in, {}).status == dev::kStatusSuccess; });
}
BENCHMARK(YvRzPciLabel12DotsPerMm)->Unit(benchmark::kMillisecond)->UseRealTime();

class BusRef final : public platform::scsi::Transport {
public:
    explicit BusRef(platform::scsi::testing::SimulatedBus& bus) : bus_(bus) {}
    std::vector<std::uint8_t> adapters() override { return bus_.adapters(); }
    void execute(platform::scsi::Exchange& x) override { bus_.execute(x); }

private:
    platform::scsi::testing::SimulatedBus& bus_;
};

void RelayCommands(benchmark::State& state)
{
    platform::scsi::testing::SimulatedBus bus;
    bus.addTarget(0, 4);
    scsi::Relay relay([&] { return std::make_unique<BusRef>(bus); });
    relay.load();
    ScsiConfigBlock config{};
    config.flags = 1;
    config.address = 4;
    relay.init(config);
    const std::uint8_t cdb[6] = {0x00, 0, 0, 0, 0, 0};
    ScsiCommandBlock c{};
    c.target = 4;
    c.cdbLength = 6;
    c.cdb = cdb;
    for (auto _ : state) benchmark::DoNotOptimize(relay.exec(c));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RelayCommands)->UseRealTime();

// The same through the generic-node back end: a node opened and an SG_IO
// call per command, answered by the seam.
void RelayCommandsOverSgIo(benchmark::State& state)
{
    platform::testing::TempDir dir;
    platform::scsi::testing::SimulatedBus bus;
    bus.addTarget(0, 4);
    platform::scsi::testing::SgOnBus seam(bus, dir.path());
    scsi::Relay relay([] { return std::make_unique<platform::scsi::SgTransport>(platform::scsi::hostAccess()); });
    relay.load();
    ScsiConfigBlock config{};
    config.flags = 1;
    config.address = 4;
    relay.init(config);
    const std::uint8_t cdb[6] = {0x00, 0, 0, 0, 0, 0};
    ScsiCommandBlock c{};
    c.target = 4;
    c.cdbLength = 6;
    c.cdb = cdb;
    for (auto _ : state) benchmark::DoNotOptimize(relay.exec(c));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RelayCommandsOverSgIo)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
