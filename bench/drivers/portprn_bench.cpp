// The card printers' work per label: the parameter upload (a type 8 list
// computed and sent byte by byte through YVRZPCI's requests) and a
// 104 x 150 mm label at 12 dots per mm through the driver's print request
// to the simulated card (goal: under 20 ms a label; the printer itself
// needs about a second), and the line-content map of a 12 000-line label
// (goal: under 1 ms).
// One label's raster, made once and sent each time. One core: the benchmark's
// one thread.
#include "drivers/yvrzpci.h"
#include "platform/device/fake_sysfs.h"
#include "platform/device/simulated_hardware.h"
#include "platform/testing.h"
#include "printengine/protocols/portprn/link.h"
#include "printengine/protocols/portprn/params.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

namespace dev = platform::device;
namespace pp = printengine::protocols::portprn;
namespace pci = drivers::yvrzpci;

// Two benchmarks share the label builder below. The first puts a simulated card behind the driver,
// opens one handle and runs a whole label's requests over it in each turn. Each request goes
// through ok and is chained with &&, so the first failure skips the rest of that turn. The second
// touches no driver and only computes the content map from bits in memory.
constexpr std::uint16_t kBase = 0xD100;

pp::LabelBits label(int width, int rows)
{
    // Rows are padded to whole 16-bit words: 1248 dots give 1263 / 16 = 78 words, so 156 bytes.
    pp::LabelBits l{width, rows, static_cast<std::size_t>((width + 15) / 16 * 2), {}};
    l.bits.resize(l.rowBytes * static_cast<std::size_t>(rows));
    // Rows 0, 7, 14 and so on are filled with 0x0F, the others with 0xFF, so the raster is not
    // uniform.
    for (std::size_t i = 0; i < l.bits.size(); ++i) l.bits[i] = (i / l.rowBytes) % 7 == 0 ? 0x0F : 0xFF;
    return l;
}

bool ok(dev::Handle& h, std::uint32_t code, std::span<const std::uint8_t> in, std::span<std::uint8_t> out = {})
{
    return h.control(code, in, out).status == dev::kStatusSuccess;
}

void CardUploadAndLabel12DotsPerMm(benchmark::State& state)
{
    platform::testing::TempDir sysfs;
    dev::testing::addPciFunction(sysfs.path(), "0000:05:02.0", 0x136C, 0x0001, 0xD001, kBase | 1,
                                 {{0xD000, 0xD03F, 0x101}, {kBase, kBase + 0x1F, 0x101}});
    dev::IoManager io;
    dev::SimulatedPorts ports;
    auto card = std::make_shared<dev::testing::SimulatedCard>();
    ports.attach(kBase, 16, card);
    ports.attach(0xD000, 0x40, std::make_shared<dev::testing::SimulatedCard>());
    pci::Driver driver(io, {.sysfsRoot = sysfs.path(), .ports = &ports, .ecpPorts = {}});
    driver.DriverEntry();
    dev::NtStatus s = 0;
    auto h = io.open("\\\\.\\YVRZPCI", s);
    // Set before the loop. The words and temperature read there are thrown away; the upload takes
    // its fixed values from in.
    card->setReply(0x53, {0, 0, 0, 0, 0, 3, 186, 90});

    const pp::LabelBits l = label(1248, 1800);  // 104 x 150 mm
    // Indexed from 1, hence the extra element; entry 0 stays zero. The values run from 30 to 69 at
    // most.
    std::array<std::int32_t, pp::kTuningCount + 1> tuning{};
    for (int i = 1; i <= pp::kTuningCount; ++i) tuning[static_cast<std::size_t>(i)] = 30 + i % 40;
    // The sizes must agree with the raster: 104 mm x 12 = 1248 dots, 150 mm x 12 = 1800 dots.
    const pp::UploadInputs in{.type = 8,
                              .res = 120,
                              .speed = 100,
                              .contrast = 50,
                              .widthTenths = 1040,
                              .widthDots = 1248,
                              .lengthDots = 1800,
                              .gapDots = 36,
                              .drawingWidthDots = 1248,
                              .temperature = 25,
                              .copies = 1,
                              .tuning = pp::Tuning(tuning)};
    std::vector<std::uint8_t> row(l.rowBytes);
    // Carries raw pointers, so l and row must outlive the loop. Rows go in the high half and bytes
    // per row in the low: 1800 and 156 give 0x0708009C, and each must fit in 16 bits.
    const pci::DumRasterRequest q{l.bits.data(), row.data(), 1800u << 16 | static_cast<std::uint32_t>(l.rowBytes), 0};
    const std::span request(reinterpret_cast<const std::uint8_t*>(&q), sizeof q);
    // Port 0xD102 as 16 bits at offset 0, a 32-bit 1 at offset 4, and zeros elsewhere.
    std::uint8_t ack[9] = {};
    dev::put16(ack, 0, kBase + 2);
    dev::put32(ack, 4, 1);
    card->expectLabel(1248, 1800);
    for (auto _ : state) {
        const std::uint8_t select[2] = {pp::kCmdSelect, 0}, number = 1;
        std::uint8_t words[16], t = 0;
        bool sent = ok(*h, pci::kSendCommand, select) && ok(*h, pci::kSendOneByte, std::span(&number, 1)) &&
                    ok(*h, pci::kGetParameter, {}, words) && ok(*h, pci::kGetTemperature, {}, std::span(&t, 1));
        // Computed inside the loop, so the list's calculation is timed along with its sending.
        const std::vector<std::uint8_t> bytes = pp::uploadCommand(pp::kCmdSetParams, pp::uploadPairs(in));
        // The first byte goes out as a command, the rest as single data bytes from index 1 on.
        const std::uint8_t command[2] = {bytes[0], 0};
        sent = sent && ok(*h, pci::kSendCommand, command);
        for (std::size_t i = 1; sent && i < bytes.size(); ++i)
            sent = ok(*h, pci::kSendOneByte, std::span(&bytes[i], 1));
        sent = sent && ok(*h, pci::kPrintOneLabel, request) && ok(*h, pci::kWritePorts, ack);
        if (!sent) state.SkipWithError("the label failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CardUploadAndLabel12DotsPerMm)->Unit(benchmark::kMillisecond)->UseRealTime();

void ContentMap12000Lines(benchmark::State& state)
{
    const pp::LabelBits l = label(832, 12000);
    const pp::ContentMapInputs in{.lengthDots = 12000, .gapDots = 24, .speed = 100, .unit = 8, .minimumShare = 50};
    for (auto _ : state) benchmark::DoNotOptimize(pp::contentMapCommand(l, 832, in));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ContentMap12000Lines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
