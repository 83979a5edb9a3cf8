// YVRZPCI against a simulated card found on a fake sysfs tree: loading and
// the scan's errors, the request table's lengths, the refusals outside the
// card's ranges and the named ECP ports, the codes of every card operation
// and its stages, the raster's word order, and the ECP operations.
#include "drivers/yvrzpci.h"

#include "platform/device/driver_fixture.h"
#include "platform/device/fake_sysfs.h"
#include "platform/device/simulated_hardware.h"
#include "platform/test_cases.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <cstring>

namespace drivers::yvrzpci {
namespace {

namespace dev = platform::device;
using dev::testing::FakeResource;
using dev::testing::LengthCase;
using dev::testing::SimulatedCard;
using dev::testing::SimulatedEcpPort;

// Each base is widened to 32 bits because the same numbers are also written into the fake header
// as BAR values, with bit 0 set to mark I/O space.
constexpr std::uint32_t kRange1 = 0xE100, kRange2 = 0xE000, kEcp = 0x378;
// This base lies in the upper half of the second range: 0xE010 + 14 = 0xE01E is still within the
// range's last port, 0xE01F, so an initialisation may name it.
constexpr std::uint16_t kOtherCardBase = 0xE010;

// A counter that moves by a fixed step per look: every measurement sees
// the same elapsed time, so the speeds are what the step makes them.
class SteppingCounter final : public dev::Counter {
public:
    // The step is in ticks of the 1 MHz clock below, so 20,000,000 stands for 20 seconds between
    // two looks.
    explicit SteppingCounter(std::uint64_t step) : step_(step) {}
    // The step is added before the value is returned, so the difference between two successive
    // looks is exactly one step, whatever ran between them.
    std::uint64_t ticks() const override { return now_ += step_; }
    std::uint64_t frequency() const override { return 1'000'000; }

private:
    std::uint64_t step_;
    // Mutable because looking at the clock is a const call that still has to move it.
    mutable std::uint64_t now_ = 0;
};

// The ends are inclusive: the first range has 0x40 ports and the second 0x20. The flag word 0x101
// has the I/O resource bit set, unlike the 0x200 of the memory resource in the scan cases.
const std::vector<FakeResource> kCardRanges = {{kRange1, kRange1 + 0x3F, 0x101}, {kRange2, kRange2 + 0x1F, 0x101}};

// A complete machine for one test. The member order matters on destruction: the session and its
// handle go first, then the driver, whose destructor still unloads through the I/O manager and may
// log, and only afterwards the ports and the I/O manager.
struct Bench {
    platform::testing::TempDir sysfs;
    dev::IoManager io;
    dev::SimulatedPorts ports;
    std::shared_ptr<SimulatedCard> card = std::make_shared<SimulatedCard>();
    std::shared_ptr<SimulatedCard> secondCard = std::make_shared<SimulatedCard>();
    std::shared_ptr<SimulatedEcpPort> ecp = std::make_shared<SimulatedEcpPort>();
    std::unique_ptr<Driver> driver;
    dev::testing::DriverSession session;
    // This is another name for the session's own pointer, so resetting it closes the handle the
    // session uses.
    std::unique_ptr<dev::Handle>& handle = session.handle;

    Bench()
    {
        // 20 s per 100,000 reads: 5 reads per ms, a poll limit of 10,000.
        io.setCounter(std::make_shared<SteppingCounter>(20'000'000));
        // Two simulated cards share the second range, 16 ports each, so a test can tell which base
        // an operation used by looking at which card recorded it.
        ports.attach(kRange2, 16, card);
        ports.attach(kOtherCardBase, 16, secondCard);
        // The speed measurement at load reads the first port of the first range 100,000 times, so
        // something has to answer there too.
        ports.attach(kRange1, 0x40, std::make_shared<SimulatedCard>());
        // An ECP port needs its base registers and those up to base + 0x402, hence a span of 0x403
        // ports.
        ports.attach(kEcp, 0x403, ecp);
        // Working hardware sits at 0x278 as well, so a refusal there can come only from the list
        // of named ports and not from an absent device.
        ports.attach(0x278, 0x403, std::make_shared<SimulatedEcpPort>());
    }
    // Call this after the sysfs tree has been filled, since the scan runs inside DriverEntry. A
    // failed ASSERT here leaves only this helper, not the calling test.
    void load()
    {
        // Passing the simulated ports keeps the driver from opening sysfs resource files, and the
        // assignment then counts as successful.
        driver = std::make_unique<Driver>(io, Platform{.sysfsRoot = sysfs.path(), .ports = &ports, .ecpPorts = {kEcp}});
        ASSERT_EQ(driver->DriverEntry(), dev::kStatusSuccess);
        dev::NtStatus s = 0;
        ASSERT_TRUE(session.open(io, "\\\\.\\YVRZPCI", s)) << std::hex << s;
    }
};

class YvRzPci : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A function with other ids is listed as well, so the scan has to match the vendor and
        // device numbers rather than take whatever it finds.
        dev::testing::addPciFunction(b.sysfs.path(), "0000:00:1f.0", 0x8086, 0x2918, 0, 0, {});
        dev::testing::addPciFunction(b.sysfs.path(), "0000:03:04.1", 0x136C, 0x0001, kRange1 | 1, kRange2 | 1,
                                     kCardRanges);
        b.load();
    }
    // Runs one request through the session. The bytes that come back are then found in outBytes,
    // which the next call replaces.
    dev::Completion control(std::uint32_t code, std::vector<std::uint8_t> in, std::size_t out)
    {
        return b.session.control(code, in, out);
    }
    // Packs the values as consecutive 32-bit little-endian fields. The number of values sets the
    // request's length, which InitPrinter uses to decide whether a base was given: two make 8
    // bytes, three make 12.
    static std::vector<std::uint8_t> u32s(std::initializer_list<std::uint32_t> values)
    {
        std::vector<std::uint8_t> out(4 * values.size());
        std::size_t i = 0;
        for (const std::uint32_t v : values) dev::put32(out, 4 * i++, v);
        return out;
    }
    Bench b;
    std::vector<std::uint8_t>& outBytes = b.session.outBytes;
};

TEST_F(YvRzPci, LoadingFindsTheCardMeasuresItAndLogs)
{
    // All bits set is the value for no recorded error.
    EXPECT_EQ(b.driver->cardError(), 0xFFFFFFFFu);
    // 1,000,000 ticks per second * 100 / 20,000,000 elapsed ticks gives 5 reads per ms, and the
    // limit is 2000 times that.
    EXPECT_EQ(b.driver->pollLimit(), 2000u * 5);
    EXPECT_EQ(b.io.events().back().code, kEventLoaded);
    EXPECT_EQ(b.io.events().back().text, "Successful load driver YvRzPci.sys.");
    const dev::Completion got = control(kCardInfo, {}, 16);
    ASSERT_EQ(got.status, dev::kStatusSuccess);
    ASSERT_EQ(got.information, 16u);
    EXPECT_EQ(dev::get32(outBytes, 0), kRange2);
    EXPECT_EQ(dev::get32(outBytes, 4), 5u);
    EXPECT_EQ(dev::get32(outBytes, 8), 0u);
    // 1,000,000 * 10,000 / 20,000,000 = 500.
    EXPECT_EQ(dev::get32(outBytes, 12), 500u) << "loop turns per ms";
}

TEST_F(YvRzPci, UnloadRemovesTheDevice)
{
    // The handle is closed before the unload, so the device is removed with no session open on it.
    b.handle.reset();
    // Unloading by hand also drops the driver's device pointer, which is what keeps the destructor
    // from unloading and logging a second time.
    b.driver->DriverUnload();
    EXPECT_TRUE(b.io.links().empty());
    EXPECT_EQ(b.io.events().back().code, kEventUnloaded);
}

struct InfoCase {
    std::string name;
    std::size_t in, out;
    dev::NtStatus status;
    std::size_t bytes;
};
WMS_CASE_PRINTS_NAME(InfoCase)
class CardInfoLengths : public YvRzPci, public ::testing::WithParamInterface<InfoCase> {};
// The answer is cut to whole 32-bit fields and capped at four of them, so the information count
// can be smaller than the output buffer.
TEST_P(CardInfoLengths, ReturnWhatTheOutputHolds)
{
    const InfoCase& c = GetParam();
    const dev::Completion got = control(kCardInfo, std::vector<std::uint8_t>(c.in), c.out);
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.information, c.bytes);
}
// Six bytes hold one whole field, so 4 are returned; twenty would hold five, but there are only
// four, so 16. Three bytes fail the table's minimum, while the non-empty input is refused by the
// handler itself.
const InfoCase kInfo[] = {
    {"four", 0, 4, 0, 4},
    {"six_gives_four", 0, 6, 0, 4},
    {"eight", 0, 8, 0, 8},
    {"twenty_gives_sixteen", 0, 20, 0, 16},
    {"three_refused", 0, 3, dev::kStatusInvalidParameter, 0},
    {"input_refused", 4, 16, dev::kStatusInvalidParameter, 0},
};
INSTANTIATE_TEST_SUITE_P(CardInfo, CardInfoLengths, ::testing::ValuesIn(kInfo), platform::testing::CaseName{});

// ---- the scan ---------------------------------------------------------------

struct ScanCase {
    std::string name;
    // False leaves only the other vendor's function on the bus, and the remaining card fields are
    // then unused.
    bool card;
    std::uint32_t bar0, bar1;
    std::vector<FakeResource> resources;
    // How much of the configuration header can be read. The driver needs at least 64 bytes.
    std::size_t configBytes;
    // Zero means that card information succeeds, which does not imply that the driver recorded no
    // error.
    std::uint32_t error;  // card information's status
    std::size_t bytes;
};
WMS_CASE_PRINTS_NAME(ScanCase)
class Scans : public ::testing::TestWithParam<ScanCase> {};

// A missing or badly configured card does not make the load fail: the device is still created and
// the reason is handed out by the card information request.
TEST_P(Scans, LoadEvenWithoutACardAndReportTheError)
{
    const ScanCase& c = GetParam();
    Bench b;
    dev::testing::addPciFunction(b.sysfs.path(), "0000:00:00.0", 0x8086, 0x1237, 0, 0, {});
    if (c.card)
        dev::testing::addPciFunction(b.sysfs.path(), "0000:02:00.0", 0x136C, 0x0001, c.bar0, c.bar1, c.resources,
                                     c.configBytes);
    b.load();
    EXPECT_EQ(b.io.events().back().code, kEventLoaded);
    std::vector<std::uint8_t> out(16);
    const dev::Completion got = b.handle->control(kCardInfo, {}, out);
    EXPECT_EQ(got.status, c.error);
    EXPECT_EQ(got.information, c.bytes);
    // In the one case where card information answers, the header gave usable bases but the
    // resource list did not, so kNoResources is what is recorded.
    EXPECT_EQ(b.driver->cardError(), c.error ? c.error : kNoResources);
    // Without assigned ranges no raw request reaches a port.
    std::vector<std::uint8_t> raw(9, 0);
    dev::put16(raw, 0, kRange2);
    // Eight header bytes and one data byte with width code 0 and count 1 form a request of the
    // right length, so only the empty range list can be the cause of the refusal.
    dev::put32(raw, 4, 1);
    EXPECT_EQ(b.handle->control(kWritePorts, raw, {}).status, dev::kStatusInvalidParameter);
}

// The driver accepts a BAR only if bit 0 is set and the upper 16 bits are clear. 0xFE000000 fails
// on both counts. 0x10001 has the I/O bit but lies above 64K, so it fails on the upper half alone.
const ScanCase kScans[] = {
    {"no_card", false, 0, 0, {}, 64, kNoCard, 0},
    {"header_unreadable", true, kRange1 | 1, kRange2 | 1, kCardRanges, 32, kNoConfig, 0},
    {"first_range_memory", true, 0xFE000000, kRange2 | 1, kCardRanges, 64, kBadRange1, 0},
    {"second_range_memory", true, kRange1 | 1, 0xFE000000, kCardRanges, 64, kBadRange2, 0},
    {"second_range_above_64k", true, kRange1 | 1, 0x10001, kCardRanges, 64, kBadRange2, 0},
    // The assignment failed: the ranges of the header stay, so the card
    // information answers; the error is recorded.
    {"no_io_resources", true, kRange1 | 1, kRange2 | 1, {{0xFE000000, 0xFE000FFF, 0x200}}, 64, 0, 16},
};
INSTANTIATE_TEST_SUITE_P(DriverEntry, Scans, ::testing::ValuesIn(kScans), platform::testing::CaseName{});

// ---- lengths ----------------------------------------------------------------

class ShortBuffers : public YvRzPci, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(ShortBuffers, AreRefusedWithoutTouchingAPort)
{
    const LengthCase& c = GetParam();
    const auto writesBefore = b.card->writes().size();
    std::vector<std::uint8_t> in(c.in, 0);
    // The named ECP port goes into the request wherever it fits, so that an ECP request is turned
    // down for its length and not for its port.
    if (c.in >= 2) dev::put16(in, 0, kEcp);
    const dev::Completion got = control(c.code, in, c.out);
    dev::testing::expectLengthAnswer(got, c);
    EXPECT_EQ(b.card->writes().size(), writesBefore);
    // The row lookup checks the lengths before the interrupt bracket is entered, so a refused
    // request must leave the count at the single bracket from loading.
    EXPECT_EQ(b.io.maskedBrackets(), 1) << "only the loop measurement ran masked";
}

// Each row is one byte short of one minimum, with the other buffer long enough. The last row has
// ample buffers and fails because no handler belongs to its code.
const LengthCase kShort[] = {
    {"write_ports_header", kWritePorts, 7, 0},   {"read_ports_header", kReadPorts, 7, 0},
    {"one_data_no_output", kGetOneData, 0, 0},   {"one_byte_no_input", kSendOneByte, 0, 0},
    {"command_one_byte", kSendCommand, 1, 0},    {"label_short", kPrintOneLabel, sizeof(DumRasterRequest) - 1, 0},
    {"parameter_fifteen", kGetParameter, 0, 15}, {"counter_three", kGetCounter, 0, 3},
    {"temperature_none", kGetTemperature, 0, 0}, {"amp_none", kGetAmpR, 0, 0},
    {"init_seven", kInitPrinter, 7, 16},         {"init_output_fifteen", kInitPrinter, 8, 15},
    {"ecp_write_header", kEcpWrite, 7, 0},       {"ecp_read_no_output", kEcpRead, 4, 0},
    {"ecp_forward_short", kEcpForward, 3, 0},    {"ecp_mode_short", kEcpMode, 7, 0},
    {"ecp_init_short", kEcpInit, 3, 0},          {"ecp_drain_short", kEcpDrain, 3, 0},
    {"unknown_code", 0x222064, 64, 64},
};
INSTANTIATE_TEST_SUITE_P(YvRzPciIoctl, ShortBuffers, ::testing::ValuesIn(kShort), platform::testing::CaseName{});

// Non-empty transfers pass through the queue, while the empty read is answered before it. Both
// succeed and carry nothing.
TEST_F(YvRzPci, ReadsAndWritesCompleteWithNoData)
{
    std::uint8_t buffer[4] = {};
    EXPECT_EQ(b.handle->read(buffer).information, 0u);
    EXPECT_EQ(b.handle->write(buffer).status, dev::kStatusSuccess);
    EXPECT_EQ(b.handle->read(std::span(buffer, 0)).status, dev::kStatusSuccess);
}

// ---- raw ports --------------------------------------------------------------

struct RawCase {
    std::string name;
    std::uint32_t code;
    // The width is a code, not a byte count: 0 is a byte, 1 a word and 2 a dword.
    std::uint16_t port, width;
    std::uint32_t count;
    std::size_t in, out;
    dev::NtStatus status;
};
WMS_CASE_PRINTS_NAME(RawCase)
class RawPorts : public YvRzPci, public ::testing::WithParamInterface<RawCase> {};

// The stray counter must stand still for accepted and refused requests alike. The byte count is
// checked for refusals only.
TEST_P(RawPorts, OnlyReachTheCardsOwnRanges)
{
    const RawCase& c = GetParam();
    std::vector<std::uint8_t> in(c.in, 0);
    dev::put16(in, 0, c.port);
    dev::put16(in, 2, c.width);
    dev::put32(in, 4, c.count);
    const int strayBefore = b.ports.strayAccesses();
    const dev::Completion got = control(c.code, in, c.out);
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(b.ports.strayAccesses(), strayBefore);
    if (c.status == dev::kStatusInvalidParameter) {
        EXPECT_EQ(got.information, 0u);
    }
}

// Two words need 8 + 2 * 2 = 12 input bytes, so 11 are refused. A dword at 0xE01E would end at
// 0xE021, past 0xE01F, although it starts inside the range. The last row shows that being a named
// ECP port does not open a port to raw requests.
const RawCase kRaw[] = {
    {"write_two_words", kWritePorts, kRange2 + 8, 1, 2, 12, 0, 0},
    {"write_two_words_short", kWritePorts, kRange2 + 8, 1, 2, 11, 0, dev::kStatusInvalidParameter},
    {"write_width_3", kWritePorts, kRange2, 3, 1, 16, 0, dev::kStatusInvalidParameter},
    {"write_outside", kWritePorts, 0x80, 0, 1, 9, 0, dev::kStatusInvalidParameter},
    {"write_keyboard_port", kWritePorts, 0x64, 0, 1, 9, 0, dev::kStatusInvalidParameter},
    {"write_dword_over_the_end", kWritePorts, kRange2 + 0x1E, 2, 1, 12, 0, dev::kStatusInvalidParameter},
    {"write_first_range", kWritePorts, kRange1 + 4, 2, 1, 12, 0, 0},
    {"read_bytes", kReadPorts, kRange2, 0, 3, 8, 3, 0},
    {"read_short_output", kReadPorts, kRange2, 1, 2, 8, 3, dev::kStatusInvalidParameter},
    {"read_outside", kReadPorts, kEcp, 0, 1, 8, 1, dev::kStatusInvalidParameter},
};
INSTANTIATE_TEST_SUITE_P(PortIoRequest, RawPorts, ::testing::ValuesIn(kRaw), platform::testing::CaseName{});

TEST_F(YvRzPci, RawWritesReachTheRegisterAndReadsReturnTheValues)
{
    // The width field stays 0, so the two data bytes are two separate byte writes.
    std::vector<std::uint8_t> in(8 + 2);
    dev::put16(in, 0, kRange2 + 6);
    dev::put32(in, 4, 2);
    in[8] = 0x11;
    in[9] = 0xFF;
    ASSERT_EQ(control(kWritePorts, in, 0).status, dev::kStatusSuccess);
    // Both values land on offset 6: a repeated raw write stays on one port and does not step
    // through addresses.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> want = {{6, 0x11}, {6, 0xFF}};
    EXPECT_EQ(b.card->writes(), want);
    std::vector<std::uint8_t> read(8);
    dev::put16(read, 0, kRange2);
    dev::put32(read, 4, 2);
    const dev::Completion got = control(kReadPorts, read, 2);
    EXPECT_EQ(got.information, 2u);
    // Offset 6 is the register the label print writes to start the raster, so the status line bit
    // is expected to be up after the raw write of 0xFF.
    EXPECT_EQ(outBytes[0] & 0x10, 0x10) << "the raster start raised the line";
}

// ---- card operations --------------------------------------------------------

struct OpCase {
    std::string name;
    std::uint32_t code;
    std::vector<std::uint8_t> in;
    std::size_t out;
    int freezeAfter;       // line changes before it sticks; -1 never
    std::uint8_t pending;  // 0xFF none
    std::uint32_t status;
    std::size_t bytes;
};
WMS_CASE_PRINTS_NAME(OpCase)
class Operations : public YvRzPci, public ::testing::WithParamInterface<OpCase> {};

// The replies cover the four commands that read data back. Freezing the line after a given number
// of changes picks the handshake step that fails, and the status tells which one it was.
TEST_P(Operations, AnswerWithTheirCodes)
{
    const OpCase& c = GetParam();
    b.card->setReply(0x53, {1, 2, 3, 4, 5, 6, 7, 8});
    b.card->setReply(0x42, {0x78, 0x56, 0x34, 0x12});
    b.card->setReply(0x4F, {0x2A});
    b.card->setReply(0x6B, {0x33});
    b.card->freezeLineAfter(c.freezeAfter);
    // An end status left over from an earlier operation is planted before the request, because the
    // driver treats codes 0 and 1 to 7 differently.
    if (c.pending != 0xFF) b.card->setPendingEnd(c.pending);
    const int brackets = b.io.maskedBrackets();
    const dev::Completion got = control(c.code, c.in, c.out);
    EXPECT_EQ(got.status, c.status) << std::hex << got.status;
    EXPECT_EQ(got.information, c.bytes);
    EXPECT_EQ(b.io.maskedBrackets(), brackets + 1) << "each operation runs with interrupts off";
    EXPECT_EQ(b.io.maskedDepth(), 0);
}

// A sent byte or command takes two line changes, up and down, and each byte read takes two more.
// Eight changes therefore cover the command and three bytes, so the fourth byte, index 3, is lost:
// (3 - 16) << 16 plus 0xFFFF is 0xFFF3FFFF. With two changes the command goes through and the
// first byte is lost, which gives 0xFFF0FFFF.
const OpCase kOps[] = {
    {"one_data", kGetOneData, {}, 1, -1, 0xFF, 0xFFFFFFFF, 0},  // nothing asked: both lines stay low
    {"one_data_end_code_3", kGetOneData, {}, 1, -1, 3, 0xF0000003, 0},
    {"one_data_end_code_0", kGetOneData, {}, 1, -1, 0, 0xF0000000, 0},
    {"send_byte", kSendOneByte, {0x41}, 0, -1, 0xFF, 0, 0},
    {"send_byte_line_never_rises", kSendOneByte, {0x41}, 0, 0, 0xFF, 0xFFFFFFFE, 0},
    {"send_byte_line_never_clears", kSendOneByte, {0x41}, 0, 1, 0xFF, 0xFFFFFFFD, 0},
    {"command", kSendCommand, {0x46, 0}, 0, -1, 0xFF, 0, 0},
    {"command_no_acknowledge", kSendCommand, {0x46, 0}, 0, 0, 0xFF, 0xF0050000, 0},
    {"command_acknowledge_stays", kSendCommand, {0x46, 0}, 0, 1, 0xFF, 0xF0060000, 0},
    {"command_end_pending_code_5", kSendCommand, {0x53, 0}, 0, -1, 5, 0xF0020005, 0},
    {"parameter", kGetParameter, {}, 16, -1, 0xFF, 0, 16},
    {"parameter_after_a_label", kGetParameter, {}, 16, -1, 0, 0, 16},
    {"parameter_fourth_byte_lost", kGetParameter, {}, 16, 8, 0xFF, ((3u - 16u) << 16) + 0xFFFF, 0},
    {"counter", kGetCounter, {}, 4, -1, 0xFF, 0, 4},
    {"counter_first_byte_lost", kGetCounter, {}, 4, 2, 0xFF, ((0u - 16u) << 16) + 0xFFFF, 0},
    {"temperature", kGetTemperature, {}, 1, -1, 0xFF, 0, 1},
    {"temperature_byte_lost", kGetTemperature, {}, 1, 2, 0xFF, 0xFFF0FFFF, 0},
    {"amp_r", kGetAmpR, {}, 1, -1, 0xFF, 0, 1},
    {"amp_r_end_pending_code_0", kGetAmpR, {}, 1, -1, 0, 0, 1},
};
INSTANTIATE_TEST_SUITE_P(Card, Operations, ::testing::ValuesIn(kOps), platform::testing::CaseName{});

TEST_F(YvRzPci, ReadsReturnTheCardsBytesInOrder)
{
    b.card->setReply(0x53, {1, 2, 3, 4, 5, 6, 7, 0xFE});
    b.card->setReply(0x42, {0x78, 0x56, 0x34, 0x12});
    ASSERT_EQ(control(kGetParameter, {}, 16).status, 0u);
    // The card sends eight bytes and the caller receives eight 16-bit values. 0xFE checks that the
    // upper half is filled with zero and not with the sign.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(dev::get16(outBytes, 2 * i), i == 7 ? 0xFE : i + 1) << i;
    ASSERT_EQ(control(kGetCounter, {}, 4).status, 0u);
    EXPECT_EQ(dev::get32(outBytes, 0), 0x12345678u) << "the first byte is the lowest";
    // Only the two command bytes are recorded; the writes that acknowledge data bytes do not count
    // as sent.
    const std::vector<std::uint8_t> latched = {0x53, 0x42};
    EXPECT_EQ(b.card->latched(), latched);
}

TEST_F(YvRzPci, APendingEndStatusOfCodeZeroIsClearedThroughTheResetRegisterFirst)
{
    b.card->setPendingEnd(0);
    ASSERT_EQ(control(kSendCommand, {0x53, 0}, 0).status, 0u);
    ASSERT_FALSE(b.card->writes().empty());
    // Register 14 has to be the very first write, since the command may go out only after the old
    // end status is gone.
    EXPECT_EQ(b.card->writes().front(), (std::pair<std::uint32_t, std::uint32_t>{14, 0}));
    EXPECT_EQ(b.card->latched(), std::vector<std::uint8_t>{0x53});
    // A non-zero code is an error from the card: it is reported in the low bits and the new
    // command is dropped.
    b.card->setPendingEnd(5);
    EXPECT_EQ(control(kSendCommand, {0x53, 0}, 0).status, 0xF0020005u);
    EXPECT_EQ(b.card->latched(), std::vector<std::uint8_t>{0x53}) << "nothing sent after the end status";
}

struct InitCase {
    std::string name;
    // The two switches break the reset itself, before the line handshake starts, while freezeAfter
    // breaks the handshakes that follow it.
    bool noResetAnswer, resetStays;
    int freezeAfter;
    std::uint32_t status;
};
WMS_CASE_PRINTS_NAME(InitCase)
class Inits : public YvRzPci, public ::testing::WithParamInterface<InitCase> {};

// Every failure keeps its stage and never reads as success.
TEST_P(Inits, NameTheirStageAndNeverAnswerZeroForAFailure)
{
    const InitCase& c = GetParam();
    b.card->setNoResetAnswer(c.noResetAnswer);
    b.card->setResetStays(c.resetStays);
    b.card->freezeLineAfter(c.freezeAfter);
    const dev::Completion got = control(kInitPrinter, u32s({0x58, 1}), 16);
    EXPECT_EQ(got.status, c.status) << std::hex << got.status;
    // A failure reports no bytes, even if the parameter read had already stored some of them.
    EXPECT_EQ(got.information, c.status ? 0u : 16u);
}

// The command, the value byte and the parameter command use two line changes each, so freezing
// after 0, 2 or 6 stops the first, the second or the first data byte. The reset code 0xF0000000
// has 24 zero low bits; the stage byte turns it into 0xE1000000, which still differs from success.
const InitCase kInits[] = {
    {"initialised", false, false, -1, 0},
    {"no_reset_answer", true, false, -1, initStageCode(1, 0xF0000000)},
    {"reset_answer_stays", false, true, -1, initStageCode(1, 0xF0010000)},
    {"command_not_acknowledged", false, false, 0, initStageCode(1, 0xF0050000)},
    {"value_byte_not_acknowledged", false, false, 2, initStageCode(2, 0xFFFFFFFE)},
    {"parameter_first_byte_lost", false, false, 6, initStageCode(3, ((0u - 16u) << 16) + 0xFFFF)},
};
INSTANTIATE_TEST_SUITE_P(InitPrinter, Inits, ::testing::ValuesIn(kInits), platform::testing::CaseName{});

TEST_F(YvRzPci, InitialisationSendsResetValueAndParameterRead)
{
    b.card->setReply(0x53, {9, 8, 7, 6, 5, 4, 3, 2});
    ASSERT_EQ(control(kInitPrinter, u32s({0x58, 3}), 16).status, 0u);
    // The value byte goes out right after the command, and the parameter command 0x53 is the
    // driver's own addition: its reply fills the 16 output bytes.
    EXPECT_EQ(b.card->latched(), (std::vector<std::uint8_t>{0x58, 3, 0x53}));
    EXPECT_EQ(dev::get16(outBytes, 0), 9);
    // The count is left open because the reset register is written once by the initialisation and
    // again by the 0x58 command.
    EXPECT_GE(b.card->resets(), 1);
}

TEST_F(YvRzPci, AnInitialisationBaseSwitchesEveryLaterOperationUntilTheNext)
{
    // Twelve bytes carry a base in the third field. The first card must see nothing until the base
    // is switched back.
    ASSERT_EQ(control(kInitPrinter, u32s({0x58, 1, kOtherCardBase}), 16).status, 0u);
    EXPECT_EQ(b.secondCard->latched(), (std::vector<std::uint8_t>{0x58, 1, 0x53}));
    // This request names no base, so it shows that the switched one is kept between requests.
    ASSERT_EQ(control(kSendOneByte, {0x77}, 0).status, 0u);
    EXPECT_EQ(b.secondCard->latched().back(), 0x77);
    // Eight bytes: back to the base found at load.
    ASSERT_EQ(control(kInitPrinter, u32s({0x58, 2}), 16).status, 0u);
    // The list holds only this last initialisation, so none of the earlier bytes reached the first
    // card.
    EXPECT_EQ(b.card->latched(), (std::vector<std::uint8_t>{0x58, 2, 0x53}));
}

TEST_F(YvRzPci, AnInitialisationBaseOutsideTheCardIsRefused)
{
    const int stray = b.ports.strayAccesses();
    EXPECT_EQ(control(kInitPrinter, u32s({0x58, 1, 0x3F8}), 16).status, dev::kStatusInvalidParameter);
    // 0xE018 itself is inside the range, but 0xE018 + 14 = 0xE026 is beyond 0xE01F. The whole
    // register block is checked, not just its base.
    EXPECT_EQ(control(kInitPrinter, u32s({0x58, 1, kRange2 + 0x18}), 16).status, dev::kStatusInvalidParameter)
        << "B+14 would lie past the range";
    EXPECT_EQ(b.ports.strayAccesses(), stray);
}

// ---- the label raster -------------------------------------------------------

std::vector<std::uint8_t> labelRequest(const std::uint8_t* raster, std::uint8_t* rowBuffer, std::uint32_t rows,
                                       std::uint32_t rowBytes, std::uint32_t offset, std::uint16_t mask)
{
    // The request carries the two pointers themselves, so both buffers must stay alive during the
    // call. Rows and offset go in the upper halves, bytes per row and mask in the lower ones.
    DumRasterRequest q{raster, rowBuffer, rows << 16 | rowBytes, offset << 16 | mask};
    std::vector<std::uint8_t> in(sizeof q);
    std::memcpy(in.data(), &q, sizeof q);
    return in;
}

// The expected change to one raster byte: its bit order is turned round and every bit inverted.
// 0x01 becomes 0x80 and then 0x7F.
std::uint8_t transformed(std::uint8_t b)
{
    return static_cast<std::uint8_t>(~dev::testing::reversed(b));
}

// Two rows of four bytes make four words. The first is built from the last two bytes, with the
// later one on top: 0x40 becomes 0xFD and 0x30 becomes 0xF3, so the card receives 0xFDF3. The
// first row follows in the same way, from its end.
TEST_F(YvRzPci, RasterRowsGoLastFirstAsWordsFromTheirEnd)
{
    const std::uint8_t raster[8] = {0x01, 0x02, 0x03, 0x04, 0x10, 0x20, 0x30, 0x40};
    std::uint8_t row[4] = {};
    b.card->expectLabel(32, 2);
    ASSERT_EQ(control(kPrintOneLabel, labelRequest(raster, row, 2, 4, 0, 0), 0).status, 0u);
    auto word = [&](int hi, int lo) {
        return static_cast<std::uint16_t>(transformed(raster[hi]) << 8 | transformed(raster[lo]));
    };
    const std::vector<std::uint16_t> want = {word(7, 6), word(5, 4), word(3, 2), word(1, 0)};
    EXPECT_EQ(b.card->words(), want);
    EXPECT_EQ(row[0], transformed(0x01)) << "the row buffer holds the last row sent";
    ASSERT_EQ(b.card->labels().size(), 1u);
    // 0 is a dot in the caller's bitmap: 0x01 has seven.
    for (std::uint32_t x = 0; x < 8; ++x) EXPECT_EQ(b.card->labels()[0].dot(x, 0), x < 7) << x;
}

// A zero byte turns into 0xFF, so the mask shows up unchanged. Of 0xF000 at offset 2, the high
// byte keeps 0xF0 in byte 2 and the low byte clears byte 3; bytes outside the pair stay at 0xFF.
TEST_F(YvRzPci, TheMaskIsAndedIntoTheBytePairAtItsOffset)
{
    const std::uint8_t raster[4] = {0x00, 0x00, 0x00, 0x00};
    std::uint8_t row[4] = {};
    b.card->expectLabel(20, 1);
    ASSERT_EQ(control(kPrintOneLabel, labelRequest(raster, row, 1, 4, 2, 0xF000), 0).status, 0u);
    EXPECT_EQ(row[2], 0xF0);
    EXPECT_EQ(row[3], 0x00);
    EXPECT_EQ(row[0], 0xFF);
}

struct LabelRefusal {
    std::string name;
    std::uint32_t rowBytes;
    std::uint32_t offset;
    std::uint16_t mask;
    bool badRaster, badRow;
};
WMS_CASE_PRINTS_NAME(LabelRefusal)
class LabelRefusals : public YvRzPci, public ::testing::WithParamInterface<LabelRefusal> {};

TEST_P(LabelRefusals, TouchNoPort)
{
    const LabelRefusal& c = GetParam();
    static std::uint8_t raster[64], row[8];
    // Address 16 lies in the lowest page, which a normal process does not have mapped, so the
    // kernel's copy fails without the driver reading it.
    const auto* source = c.badRaster ? reinterpret_cast<const std::uint8_t*>(std::uintptr_t{16}) : raster;
    // A string literal normally sits in read-only memory: the readability check passes and only
    // the write-back is rejected.
    auto* target = c.badRow ? const_cast<std::uint8_t*>(reinterpret_cast<const std::uint8_t*>("read only")) : row;
    const auto writes = b.card->writes().size();
    EXPECT_EQ(control(kPrintOneLabel, labelRequest(source, target, 2, c.rowBytes, c.offset, c.mask), 0).status,
              dev::kStatusInvalidParameter);
    EXPECT_EQ(b.card->writes().size(), writes);
}

// A mask at offset 3 would cover bytes 3 and 4, but a four-byte row ends at byte 3. The mask has
// to be non-zero for this row, since a zero mask makes the offset irrelevant.
const LabelRefusal kRefusals[] = {
    {"odd_bytes_per_row", 5, 0, 0, false, false},
    {"mask_pair_past_the_row", 4, 3, 0xFF00, false, false},
    {"raster_unreadable", 4, 0, 0, true, false},
    {"row_buffer_read_only", 4, 0, 0, false, true},
};
INSTANTIATE_TEST_SUITE_P(DumRasterRequest, LabelRefusals, ::testing::ValuesIn(kRefusals),
                         platform::testing::CaseName{});

// The three codes follow the order of the waits: 0xFFFFFFFF before the start, 0xFFFFFFFE when the
// line does not rise after it, and 0xFFFFFFFD when it does not fall after the last word.
TEST_F(YvRzPci, ALabelFailsAtEachStage)
{
    const std::uint8_t raster[4] = {};
    std::uint8_t row[4];
    b.card->expectLabel(32, 1);
    b.card->freezeLineAfter(0);
    EXPECT_EQ(control(kPrintOneLabel, labelRequest(raster, row, 1, 4, 0, 0), 0).status, 0xFFFFFFFEu);
    // A second machine is needed because the first card's line is now stuck low, and the other two
    // failures need it stuck high.
    Bench stuck;
    dev::testing::addPciFunction(stuck.sysfs.path(), "0000:03:04.1", 0x136C, 0x0001, kRange1 | 1, kRange2 | 1,
                                 kCardRanges);
    stuck.load();
    stuck.card->expectLabel(32, 1);
    stuck.card->freezeLineAfter(1);  // raised at the start, never dropped
    std::vector<std::uint8_t> none;
    EXPECT_EQ(stuck.handle->control(kPrintOneLabel, labelRequest(raster, row, 1, 4, 0, 0), none).status, 0xFFFFFFFDu);
    EXPECT_EQ(stuck.handle->control(kPrintOneLabel, labelRequest(raster, row, 1, 4, 0, 0), none).status, 0xFFFFFFFFu)
        << "the card stays busy before the start";
}

// ---- ECP --------------------------------------------------------------------

TEST_F(YvRzPci, EcpRequestsServeOnlyTheNamedPort)
{
    // The request holds the port 0x0378 with its low byte first, two unused bytes, a 32-bit count
    // of 3 and then the data.
    std::vector<std::uint8_t> in = {0x78, 0x03, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c'};
    EXPECT_EQ(control(kEcpWrite, in, 0).status, 0u);
    EXPECT_EQ(b.ecp->sent(), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
    in[1] = 0x02;  // 0x278: a port the settings do not name
    EXPECT_EQ(control(kEcpWrite, in, 0).status, dev::kStatusInvalidParameter);
    // The write was tried just above and the mode request needs 8 bytes, so this list has the
    // requests for which four bytes of input are enough.
    for (const std::uint32_t code : {kEcpRead, kEcpForward, kEcpReverse, kEcpInit, kEcpDrain})
        EXPECT_EQ(control(code, {0x78, 0x02, 0, 0}, 8).status, dev::kStatusInvalidParameter) << std::hex << code;
    // The count says 4 but only three bytes follow: 11 bytes of input where 12 are needed.
    EXPECT_EQ(control(kEcpWrite, {0x78, 0x03, 0, 0, 4, 0, 0, 0, 'a', 'b', 'c'}, 0).status, dev::kStatusInvalidParameter)
        << "n bytes need In of n + 8";
}

TEST_F(YvRzPci, EcpDirectionsAndModes)
{
    const std::vector<std::uint8_t> port = {0x78, 0x03, 0, 0};
    ASSERT_EQ(control(kEcpForward, port, 0).status, 0u);
    EXPECT_EQ(b.ecp->mode(), 3);
    // Starting from 0, the first write sets bit 2 and the second clears the direction bit, which
    // was not set, so 0x04 appears twice.
    EXPECT_EQ(b.ecp->controlWrites(), (std::vector<std::uint8_t>{0x04, 0x04}));
    ASSERT_EQ(control(kEcpReverse, port, 0).status, 0u);
    // From 0x04 the low four bits are cleared and bit 5 is set, which leaves 0x20.
    EXPECT_EQ(b.ecp->controlWrites().back(), 0x20);
    ASSERT_EQ(control(kEcpMode, {0x78, 0x03, 0, 0, 6, 0, 0, 0}, 0).status, 0u);
    EXPECT_EQ(b.ecp->mode(), 6);
    b.ecp->queueIncoming({0x5A});
    ASSERT_EQ(control(kEcpRead, port, 1).information, 1u);
    EXPECT_EQ(outBytes[0], 0x5A);
    // The one queued byte was taken by the read before, so this one polls to its limit and gives
    // up.
    EXPECT_EQ(control(kEcpRead, port, 1).status, 0xFFFFFFFFu) << "the FIFO stays empty";
}

TEST_F(YvRzPci, EcpInitialisationMeasuresOnceAndTellsANonEcpPort)
{
    const std::vector<std::uint8_t> port = {0x78, 0x03, 0, 0};
    dev::Completion got = control(kEcpInit, port, 8);
    EXPECT_EQ(got.status, 0u);
    EXPECT_EQ(got.information, 8u);
    EXPECT_EQ(dev::get32(outBytes, 0), 5u);
    // A port without ECP is recognised by its status claiming empty and full at once.
    // Initialisation answers this with 0xFFFFFFFF and the drain request with 0xFFFFFFF1.
    b.ecp->setNoEcp(true);
    got = control(kEcpInit, port, 8);
    EXPECT_EQ(got.status, 0xFFFFFFFFu);
    EXPECT_EQ(got.information, 8u) << "the speeds also on failure";
    EXPECT_EQ(control(kEcpDrain, port, 0).status, 0xFFFFFFF1u);
    b.ecp->setNoEcp(false);
    // A FIFO that never reports empty ends the drain after its 1000 reads.
    b.ecp->setStaysNotEmpty(true);
    EXPECT_EQ(control(kEcpDrain, port, 0).status, 0xFFFFFFF2u);
    b.ecp->setStaysNotEmpty(false);
    // The wait for room comes before the first byte, so nothing is sent in this case.
    b.ecp->setStaysFull(true);
    EXPECT_EQ(control(kEcpWrite, {0x78, 0x03, 0, 0, 1, 0, 0, 0, 'x'}, 0).status, 0xFFFFFFFFu);
}

struct EventCase {
    std::string name;
    std::uint32_t code;
    std::string text;
};
WMS_CASE_PRINTS_NAME(EventCase)
class Events : public ::testing::TestWithParam<EventCase> {};
// The texts are looked up without a driver or device. The %1 is expected back as it stands, since
// the lookup does not fill it in.
TEST_P(Events, HaveTheirTexts)
{
    EXPECT_EQ(eventText(GetParam().code), GetParam().text);
}
const EventCase kEventTexts[] = {
    {"loaded", 0x60070001, "Successful load driver YvRzPci.sys."},
    {"unloaded", 0x60070002, "Successful unload driver YvRzPci.sys."},
    {"no_device", 0xE0070003, "Unable to create device object for the device %1."},
    {"no_link", 0xE0070004, "Unable to create the symbolic link for %1."},
    {"found_never_logged", 0x60070005, "Pci Device Found: %1."},
};
INSTANTIATE_TEST_SUITE_P(YvRzPciEvents, Events, ::testing::ValuesIn(kEventTexts), platform::testing::CaseName{});

}  // namespace
}  // namespace drivers::yvrzpci
