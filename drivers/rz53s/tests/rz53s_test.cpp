// RZ53S against a simulated parallel printer: loading and its events, the
// request table's length checks, the status byte of every stage (time-outs
// included), the raster's byte order and right-edge mask, port allocation
// and the interrupt bracket.
#include "drivers/rz53s.h"

#include "platform/device/driver_fixture.h"
#include "platform/device/simulated_hardware.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

namespace drivers::rz53s {
namespace {

namespace dev = platform::device;
using dev::testing::SimulatedParallelPrinter;
using Stall = SimulatedParallelPrinter::Stall;
using dev::testing::LengthCase;
// The printer is attached at this base and the port slots name it as their controller, so both
// sides move together if it changes.
constexpr std::uint32_t kBase = 0x378;

// Builds what a raster write carries: width and row count in eight bytes, then the rows. A 0 bit
// is a dot, so the default fill of 0xFF gives a blank label and 0x00 a black one.
std::vector<std::uint8_t> rasterOf(std::uint32_t width, std::uint32_t rows, std::uint8_t fill = 0xFF)
{
    // Rows are padded to whole 16-bit words by rounding up: 100 dots give 115 / 16 = 7 words, or
    // 14 bytes, so a label of 3 rows is 8 + 42 = 50 bytes long. A width of 0 gives rows of no
    // bytes.
    const std::size_t b = (width + 15) / 16 * 2;
    std::vector<std::uint8_t> out(8 + b * rows, fill);
    dev::put32(out, 0, width);
    dev::put32(out, 4, rows);
    return out;
}

// Gives each test a freshly loaded driver with one open handle. The member order matters: the
// driver is handed io and the address of ports, so both must be declared before it and outlive it.
// The session comes after the driver and is destroyed first, and the two references at the end
// bind to members of the session.
class Rz53s : public ::testing::Test {
protected:
    // The printer has to be attached before DriverEntry, since loading already writes its control
    // register. The delay count request needs exactly this form, two input bytes and no output. A
    // fatal failure in here keeps the test body from running.
    void SetUp() override
    {
        printer = std::make_shared<SimulatedParallelPrinter>();
        ports.attach(kBase, 3, printer);
        ASSERT_EQ(driver.DriverEntry(), dev::kStatusSuccess);
        dev::NtStatus s = 0;
        ASSERT_TRUE(session.open(io, "\\\\.\\RZ53S1", s)) << std::hex << s;
        ASSERT_EQ(control(kDelayCount, {0, 0}, 0).status, dev::kStatusSuccess);
    }
    // Asks through the handle and not through control(), so the outBytes of the request under test
    // are still there afterwards; Reads and Feeds compare them after this call. It claims no port
    // either, so the claim counts around a write stay exact.
    std::uint8_t lastStatus()
    {
        // A start value that no case expects, so a request that left the byte unwritten would show
        // up as a wrong status.
        std::uint8_t b = 0xEE;
        EXPECT_EQ(handle->control(kLastStatus, {}, std::span(&b, 1)).information, 1u);
        return b;
    }
    dev::Completion control(std::uint32_t code, std::vector<std::uint8_t> in, std::size_t out)
    {
        return session.control(code, in, out);
    }
    // A fatal assertion in a helper leaves the helper alone, so the test calling it carries on
    // after a failure here. With no output buffer the former mode isn't returned.
    void rasterMode() { ASSERT_EQ(control(kStartRaster, {}, 0).status, dev::kStatusSuccess); }

    dev::IoManager io;
    dev::SimulatedPorts ports;
    std::shared_ptr<SimulatedParallelPrinter> printer;
    Driver driver{io,
                  {PortSlot{.deviceFound = true, .controller = kBase, .span = 3, .io = &ports}},
                  Options{.shortPolls = 500, .longPolls = 5000}};
    dev::testing::DriverSession session;
    // References into the session, so replacing handle in a test also changes the handle that
    // control() goes through.
    std::unique_ptr<dev::Handle>& handle = session.handle;
    std::vector<std::uint8_t>& outBytes = session.outBytes;
};

TEST_F(Rz53s, LoadingMakesTheLinkWritesTheControlByteAndLogs)
{
    EXPECT_EQ(io.devices(), std::vector<std::string>{"\\Device\\RZ53S0"});
    EXPECT_EQ(io.links(), std::vector<std::string>{"\\\\.\\RZ53S1"});
    ASSERT_FALSE(io.events().empty());
    EXPECT_EQ(io.events().back().code, kEventLoaded);
    EXPECT_EQ(io.events().back().text, "Successful load driver RZ53S.");
    // 0xC0 at initialisation; the delay count request touched nothing.
    EXPECT_EQ(printer->control(), 0xC0);
    // The one claim is the one made while loading. The delay count request in SetUp came later and
    // would have made it two if it needed the port.
    EXPECT_EQ(ports.claims(), 1);
}

TEST_F(Rz53s, TheDeviceIsExclusiveAndKeepsItsStateAcrossOpens)
{
    dev::NtStatus s = 0;
    EXPECT_FALSE(io.open("\\\\.\\RZ53S1", s));
    EXPECT_EQ(s, dev::kStatusSharingViolation);
    rasterMode();
    // The old handle must be closed in a statement of its own. In the assignment below, io.open
    // runs before the old handle is released, so without this line it would meet the sharing
    // violation tested above.
    handle.reset();
    handle = io.open("\\\\.\\RZ53S1", s);
    ASSERT_TRUE(handle);
    // The output byte of a start request is the mode as it was before the request. Here that is 1,
    // set through the handle closed since, which shows that the mode belongs to the driver and not
    // to the handle.
    EXPECT_EQ(control(kStartRaster, {}, 1).information, 1u);
    EXPECT_EQ(outBytes[0], 1) << "raster mode survives closing";
}

TEST_F(Rz53s, EmptyReadsAndWritesTouchNoPort)
{
    const int claims = ports.claims();
    // Gives the empty span a real address, so the length of zero is what the read is judged by.
    std::uint8_t none = 0;
    EXPECT_EQ(handle->read(std::span(&none, 0)).status, dev::kStatusSuccess);
    EXPECT_EQ(handle->write({}).status, dev::kStatusSuccess);
    EXPECT_EQ(ports.claims(), claims);
}

TEST_F(Rz53s, UnloadRemovesDevicesAndLogs)
{
    // The device is closed before the unload, in the order in which a driver is taken down.
    handle.reset();
    driver.DriverUnload();
    EXPECT_TRUE(io.devices().empty());
    EXPECT_TRUE(io.links().empty());
    EXPECT_EQ(io.events().back().code, kEventUnloaded);
}

class Lengths : public Rz53s, public ::testing::WithParamInterface<LengthCase> {};

// Sends a zeroed input of the given length with an output buffer of the given length. The expected
// answer depends on the two lengths and the code, not on the contents.
TEST_P(Lengths, AreCheckedBeforeAnything)
{
    const LengthCase& c = GetParam();
    // Needed for counter_four, the one accepted row that fetches bytes from the printer; 0x42 is
    // the command byte sent for kCounter.
    printer->setReply(0x42, {1, 2, 3, 4});
    const std::uint8_t before = lastStatus();
    const dev::Completion got = control(c.code, std::vector<std::uint8_t>(c.in, 0), c.out);
    dev::testing::expectLengthAnswer(got, c);
    // A refused request must leave the stored status alone. Accepted ones are left out of this
    // check because a counter request stores a status of its own.
    if (c.status == dev::kStatusInvalidParameter) {
        EXPECT_EQ(lastStatus(), before) << "nothing changes";
    }
}

// The rows sit on both sides of the limits. Start takes 0 or 1 output bytes but not 2, last status
// takes exactly 1, and the counter takes 4 but not 3. The acknowledge mode needs its input byte
// yet accepts an output buffer far larger than its answer. The last two rows hold codes that the
// table must not match at all.
const LengthCase kLengths[] = {
    {"start_no_output", kStartRaster, 0, 0, dev::kStatusSuccess},
    {"start_one_byte", kStartRaster, 0, 1, dev::kStatusSuccess},
    {"start_two_bytes", kStartRaster, 0, 2, dev::kStatusInvalidParameter},
    {"start_with_input", kStartRaster, 1, 1, dev::kStatusInvalidParameter},
    {"end_one_byte", kEndRaster, 0, 1, dev::kStatusSuccess},
    {"status_one_byte", kLastStatus, 0, 1, dev::kStatusSuccess},
    {"status_four_bytes", kLastStatus, 0, 4, dev::kStatusInvalidParameter},
    {"status_no_output", kLastStatus, 0, 0, dev::kStatusInvalidParameter},
    {"counter_four", kCounter, 0, 4, dev::kStatusSuccess},
    {"counter_three", kCounter, 0, 3, dev::kStatusInvalidParameter},
    {"resistance_two", kResistance, 0, 2, dev::kStatusInvalidParameter},
    {"temperature_zero", kTemperature, 0, 0, dev::kStatusInvalidParameter},
    {"ack_no_input", kAckMode, 0, 1, dev::kStatusInvalidParameter},
    {"ack_any_output", kAckMode, 1, 64, dev::kStatusSuccess},
    {"delay_one_byte", kDelayCount, 1, 0, dev::kStatusInvalidParameter},
    {"delay_with_output", kDelayCount, 2, 1, dev::kStatusInvalidParameter},
    {"unknown_code", 0x222028, 0, 0, dev::kStatusInvalidParameter},
    {"other_device_type", 0x002004, 0, 0, dev::kStatusInvalidParameter},
};
INSTANTIATE_TEST_SUITE_P(Rz53sIoctl, Lengths, ::testing::ValuesIn(kLengths), platform::testing::CaseName{});

// Each answer shows the state left by the request before it. Setting 1 answers 0, the state after
// loading. Setting 7 answers 2, so the bit was on. Setting 0 still answers 2, which proves that 7
// did not clear it.
TEST_F(Rz53s, AcknowledgeModeAnswersTheFormerBitAsZeroOrTwo)
{
    EXPECT_EQ(control(kAckMode, {1}, 1).information, 1u);
    EXPECT_EQ(outBytes[0], 0);
    EXPECT_EQ(control(kAckMode, {7}, 1).information, 1u);
    EXPECT_EQ(outBytes[0], 2) << "any other value leaves the bit";
    EXPECT_EQ(control(kAckMode, {0}, 1).information, 1u);
    EXPECT_EQ(outBytes[0], 2);
    // Without room for the answer the request is still accepted and reports 0 bytes.
    EXPECT_EQ(control(kAckMode, {0}, 0).information, 0u);
}

// ---- reads ------------------------------------------------------------------

struct ReadCase {
    std::string name;
    std::uint32_t code;  // 0: a read of four bytes
    // The byte the printer must have logged last, and the key under which its reply is stored.
    std::uint8_t command;
    std::size_t length;
    Stall stall;
    // Applied to the printer and to the driver alike; the two have to agree on the handshake.
    bool ack;
    // The low three bits are 0 on success and otherwise name the stage that failed; the bits above
    // them tell the kinds of request apart.
    std::uint8_t status;
    // The count the request reports. A read that stalls reports 0, not the bytes asked for.
    std::size_t bytes;
};
WMS_CASE_PRINTS_NAME(ReadCase)

class Reads : public Rz53s, public ::testing::WithParamInterface<ReadCase> {};

// Runs a plain read or a control request against a printer that may stall at one stage. The status
// byte, the reported count, the NT status, the logged command and the interrupt bracket are then
// checked against each other.
TEST_P(Reads, CarryBytesInThreePiecesAndNameTheStageThatTimedOut)
{
    const ReadCase& c = GetParam();
    const std::vector<std::uint8_t> answer = {0xA5, 0x3C, 0xFF, 0x01};
    printer->setReply(c.command, answer);
    printer->stall(c.stall);
    printer->setAckMode(c.ack);
    if (c.ack) control(kAckMode, {1}, 0);
    // The counter runs on from loading, so the difference is taken to see this request alone.
    const int bracketsBefore = io.maskedBrackets();
    dev::Completion got;
    if (c.code == 0) {
        // A plain read doesn't pass through control(), so the buffer has to be sized here before
        // it is handed over.
        outBytes.assign(c.length, 0);
        got = handle->read(outBytes);
    } else {
        got = control(c.code, {}, c.length);
    }
    EXPECT_EQ(lastStatus(), c.status);
    EXPECT_EQ(got.information, c.bytes);
    // Works on the low three bits: 0x20 & 7 is 0 and succeeds, 0x23 & 7 is 3 and becomes a data
    // error. Feeds and Rasters use the same rule.
    EXPECT_EQ(got.status, (c.status & 7) ? dev::kStatusDeviceDataError : dev::kStatusSuccess);
    // Bytes keep their value except for the high bit pair of the third
    // piece, of which only two bits fit.
    for (std::size_t i = 0; i < c.bytes; ++i) EXPECT_EQ(outBytes[i], answer[i]) << i;
    // The command byte follows the printer's answer, so a printer that doesn't answer must have
    // received none. At the later stalls the command is already out and has to be in the log.
    if (c.stall == Stall::Answer) {
        EXPECT_TRUE(printer->commands().empty()) << "no command byte without the answer";
    } else {
        ASSERT_FALSE(printer->commands().empty());
        EXPECT_EQ(printer->commands().back(), c.command);
    }
    // The bracket is entered once the printer has answered, and not in acknowledge mode. That
    // leaves 0 for a missing answer or for acknowledge mode, even if a piece stalls there, and 1
    // otherwise.
    EXPECT_EQ(io.maskedBrackets() - bracketsBefore, (c.ack || c.stall == Stall::Answer) ? 0 : 1);
    EXPECT_EQ(io.maskedDepth(), 0) << "the level is lowered on every way out";
}

// Success is 0x20 for the plain read, 0xA0 for the counter, 0x30 for the resistance and 0x60 for
// the temperature. A failure adds its stage: 1 for no answer, 2 for a piece that never goes low, 3
// for a piece that never ends. A counter without an answer is thus 0xA0 + 1 = 0xA1.
const ReadCase kReads[] = {
    {"status_read", 0, 0x53, 4, Stall::None, false, 0x20, 4},
    {"status_read_ack_mode", 0, 0x53, 4, Stall::None, true, 0x20, 4},
    {"status_no_answer", 0, 0x53, 4, Stall::Answer, false, 0x21, 0},
    {"status_piece_never_low", 0, 0x53, 4, Stall::PieceLow, false, 0x22, 0},
    {"status_piece_never_ends", 0, 0x53, 4, Stall::PieceHigh, false, 0x23, 0},
    {"counter", kCounter, 0x42, 4, Stall::None, false, 0xA0, 4},
    {"counter_no_answer", kCounter, 0x42, 4, Stall::Answer, false, 0xA1, 0},
    {"counter_piece_never_low", kCounter, 0x42, 4, Stall::PieceLow, false, 0xA2, 0},
    {"counter_ack_piece_never_ends", kCounter, 0x42, 4, Stall::PieceHigh, true, 0xA3, 0},
    {"resistance", kResistance, 0x6B, 1, Stall::None, false, 0x30, 1},
    {"resistance_no_answer", kResistance, 0x6B, 1, Stall::Answer, false, 0x31, 0},
    {"temperature", kTemperature, 0x4F, 1, Stall::None, false, 0x60, 1},
    {"temperature_piece_never_ends", kTemperature, 0x4F, 1, Stall::PieceHigh, false, 0x63, 0},
};
INSTANTIATE_TEST_SUITE_P(Rz53sStatus, Reads, ::testing::ValuesIn(kReads), platform::testing::CaseName{});

// ---- feed -------------------------------------------------------------------

struct FeedCase {
    std::string name;
    // The code the printer reports at the end of the feed; 0 means that it went well.
    std::uint8_t code;
    Stall stall;
    bool ack;
    std::uint8_t status;
    // 0 when the strobe gets no answer. The later failures report 1, like a success.
    std::size_t bytes;
};
WMS_CASE_PRINTS_NAME(FeedCase)

class Feeds : public Rz53s, public ::testing::WithParamInterface<FeedCase> {};

// A feed has two sources of failure, a stage that times out and a code sent by the printer. Both
// end in the low three bits of the status and so give the same NT status.
TEST_P(Feeds, EndWithThePrintersCodeOrTheStage)
{
    const FeedCase& c = GetParam();
    printer->setFeedCode(c.code);
    printer->stall(c.stall);
    printer->setAckMode(c.ack);
    if (c.ack) control(kAckMode, {1}, 0);
    const dev::Completion got = control(kFeed, {}, 1);
    EXPECT_EQ(lastStatus(), c.status);
    // Checked even where the reported count is 0: without an answer to the strobe the byte in the
    // buffer is still 0x91.
    EXPECT_EQ(outBytes[0], c.status) << "the output byte gets the final status";
    EXPECT_EQ(got.information, c.bytes);
    EXPECT_EQ(got.status, (c.status & 7) ? dev::kStatusDeviceDataError : dev::kStatusSuccess);
}

// A finished feed is 0x08 with the printer's code in the low bits, so code 5 gives 0x0D and a data
// error although no stage timed out. Time-outs are 0x91 to 0x93, the last of them reached here in
// acknowledge mode.
const FeedCase kFeeds[] = {
    {"fed", 0, Stall::None, false, 0x08, 1},
    {"fed_ack_mode", 0, Stall::None, true, 0x08, 1},
    {"printer_code_5", 5, Stall::None, false, 0x0D, 1},
    {"no_answer_to_the_strobe", 0, Stall::Answer, false, 0x91, 0},
    {"feed_never_ends", 0, Stall::FeedEnd, false, 0x92, 1},
    {"no_answer_to_the_acknowledge", 0, Stall::Acknowledge, true, 0x93, 1},
};
INSTANTIATE_TEST_SUITE_P(Rz53sFeed, Feeds, ::testing::ValuesIn(kFeeds), platform::testing::CaseName{});

// ---- writes -----------------------------------------------------------------

TEST_F(Rz53s, RawWriteStrobesEveryByteAfterTheAnswer)
{
    // The driver starts outside raster mode, so these bytes are sent as they are and need no
    // header. The 0x00 and 0xFF among them show that the length ends the write and no value is
    // treated specially.
    const std::vector<std::uint8_t> text = {0x1B, 'A', 'B', 0x00, 0xFF};
    const dev::Completion got = handle->write(text);
    EXPECT_EQ(got.status, dev::kStatusSuccess);
    EXPECT_EQ(got.information, text.size());
    EXPECT_EQ(lastStatus(), 0x80);
    EXPECT_EQ(printer->raw(), text);
    EXPECT_EQ(io.maskedBrackets(), 0) << "raw writes are not masked";

    // The same handle and text are used again, so the stall alone makes the difference: nothing is
    // counted and the status goes from 0x80 to 0x81.
    printer->stall(Stall::Answer);
    const dev::Completion failed = handle->write(text);
    EXPECT_EQ(failed.status, dev::kStatusDeviceDataError);
    EXPECT_EQ(failed.information, 0u);
    EXPECT_EQ(lastStatus(), 0x81);
}

struct RasterCase {
    std::string name;
    std::uint32_t width, rows;
    // Breaks the match between the size named in the header and the bytes handed over; the header
    // itself stays as it was.
    int lengthChange;  // added to the write's length
    std::uint8_t endCode;
    Stall stall;
    bool ack;
    std::uint8_t status;
    // The header counts as written even if no row goes out, hence 8 and not 0 for the early
    // failures.
    bool fullLength;  // else 8 bytes
};
WMS_CASE_PRINTS_NAME(RasterCase)

class Rasters : public Rz53s, public ::testing::WithParamInterface<RasterCase> {};

// The printer is told the label's size before the write, and raster mode must be on, or the data
// would go out as a raw write.
TEST_P(Rasters, EndWithTheirStatus)
{
    const RasterCase& c = GetParam();
    rasterMode();
    printer->expectLabel(c.width, c.rows);
    printer->setEndCode(c.endCode);
    printer->stall(c.stall);
    printer->setAckMode(c.ack);
    if (c.ack) control(kAckMode, {1}, 0);
    std::vector<std::uint8_t> data = rasterOf(c.width, c.rows);
    // The sum is signed because the change can be -1: the 50 bytes of a 100 by 3 label become 49
    // or 51. An added byte is 0xFF, a blank one.
    data.resize(static_cast<std::size_t>(static_cast<long>(data.size()) + c.lengthChange), 0xFF);
    const int claims = ports.claims();
    const dev::Completion got = handle->write(data);
    EXPECT_EQ(lastStatus(), c.status);
    EXPECT_EQ(got.status, (c.status & 7) ? dev::kStatusDeviceDataError : dev::kStatusSuccess);
    EXPECT_EQ(got.information, c.fullLength ? data.size() : 8u);
    EXPECT_EQ(ports.claims(), claims + 1);
    // The totals include the claim made while loading, so an unreleased port from either would
    // show, on failing writes too.
    EXPECT_EQ(ports.releases(), ports.claims()) << "the port is given back";
    EXPECT_EQ(io.maskedDepth(), 0);
}

// A zero width or row count gives 0x41, and a length that doesn't fit the header gives 0x42. A
// printed label is 0x88 plus the printer's end code, so code 3 gives 0x8B: a data error with the
// full length, since all the data was sent. The same holds for 0x44 and 0x45, which arise after
// the last row, while 0x43 arises before the first row is counted.
const RasterCase kRasters[] = {
    {"printed", 100, 3, 0, 0, Stall::None, false, 0x88, true},
    {"printed_ack_mode", 100, 3, 0, 0, Stall::None, true, 0x88, true},
    {"end_code_3", 128, 2, 0, 3, Stall::None, false, 0x8B, true},
    {"zero_width", 0, 3, 0, 0, Stall::None, false, 0x41, false},
    {"zero_rows", 100, 0, 0, 0, Stall::None, false, 0x41, false},
    {"one_byte_short", 100, 3, -1, 0, Stall::None, false, 0x42, false},
    {"one_byte_long", 100, 3, 1, 0, Stall::None, false, 0x42, false},
    {"row_never_ready", 16, 2, 0, 0, Stall::Row, false, 0x43, false},
    {"label_never_ends", 16, 2, 0, 0, Stall::EndOfLabel, false, 0x44, true},
    {"no_final_acknowledge", 16, 2, 0, 0, Stall::Acknowledge, true, 0x45, true},
};
INSTANTIATE_TEST_SUITE_P(Rz53sRaster, Rasters, ::testing::ValuesIn(kRasters), platform::testing::CaseName{});

TEST_F(Rz53s, APrinterThatGivesUpEndsTheWriteWithItsCode)
{
    rasterMode();
    printer->expectLabel(32, 4);
    // The printer stops at row 2 with code 6, and the status becomes 0x08 + 6 = 0x0E, unlike the
    // 0x88 base of a label that ran to its end.
    printer->giveUpAtRow(2, 6);
    const std::vector<std::uint8_t> data = rasterOf(32, 4);
    const dev::Completion got = handle->write(data);
    EXPECT_EQ(lastStatus(), 0x0E);
    EXPECT_EQ(got.status, dev::kStatusDeviceDataError);
    // A row of 32 dots is 4 bytes, so 8 + 2 * 4 = 16 of the 24 bytes are reported.
    EXPECT_EQ(got.information, 8u + 2 * 4) << "two rows went out";
}

TEST_F(Rz53s, AShortHeaderReadsNothingPastTheData)
{
    rasterMode();
    // Three bytes don't even hold the width. The write ends with 0x42 like any other wrong length,
    // but reports 0 bytes because there is no whole header to count.
    const std::vector<std::uint8_t> data = {100, 0, 0};
    const dev::Completion got = handle->write(data);
    EXPECT_EQ(got.status, dev::kStatusDeviceDataError);
    EXPECT_EQ(got.information, 0u);
    EXPECT_EQ(lastStatus(), 0x42);
}

struct MaskCase {
    std::string name;
    std::uint32_t width;
    // A half-open range: lostFrom is the first dot lost, lostTo the first one after them. Equal
    // values mean that no dot is lost.
    std::uint32_t lostFrom, lostTo;  // dots of every row the edge mask clears
};
WMS_CASE_PRINTS_NAME(MaskCase)

class EdgeMask : public Rz53s, public ::testing::WithParamInterface<MaskCase> {};

// A black label comes back black but for the dots the printers' mask
// clears: with 100 dots, dots 96-99 (the mask is ANDed in after the
// bit reversal; kept so for every road).
TEST_P(EdgeMask, ClearsWhatThePrintersMaskClears)
{
    const MaskCase& c = GetParam();
    rasterMode();
    printer->expectLabel(c.width, 3);
    // With all bits 0 each dot should print, so any white dot inside the width comes from the
    // mask.
    const std::vector<std::uint8_t> black = rasterOf(c.width, 3, 0x00);
    ASSERT_EQ(handle->write(black).status, dev::kStatusSuccess);
    // Must hold before the label is taken by index below.
    ASSERT_EQ(printer->labels().size(), 1u);
    const auto& p = printer->labels()[0];
    for (std::uint32_t y = 0; y < 3; ++y)
        for (std::uint32_t x = 0; x < c.width; ++x)
            EXPECT_EQ(p.dot(x, y), !(x >= c.lostFrom && x < c.lostTo)) << x << "," << y;
}

// In the masked rows the loss starts at the last multiple of 16 below the width: 100 / 16 = 6 and
// 6 * 16 = 96, so dots 96 to 99 go. A width of 128 fills its last word and loses nothing.
const MaskCase kMasks[] = {
    {"width_100", 100, 96, 100},
    {"width_128_no_mask", 128, 0, 0},
    {"width_20", 20, 16, 20},
    {"width_17", 17, 16, 17},
};
INSTANTIATE_TEST_SUITE_P(Rz53sRaster, EdgeMask, ::testing::ValuesIn(kMasks), platform::testing::CaseName{});

TEST_F(Rz53s, RowsGoLastFirstEachFromItsLastByte)
{
    rasterMode();
    printer->expectLabel(16, 2);
    // Row 0: the first dot; row 1: the last dot (0 = a dot).
    std::vector<std::uint8_t> data = rasterOf(16, 2);
    // The first byte of row 0 with its top bit cleared, which is dot 0. Row 1 starts at 8 + 2 =
    // 10, so byte 11 is its second byte, and the cleared lowest bit there is dot 15. One dot in
    // opposite corners exposes a swap of rows, bytes or bits.
    data[8] = 0x7F;
    data[11] = 0xFE;
    ASSERT_EQ(handle->write(data).status, dev::kStatusSuccess);
    // The width of 16 fills its word, so the edge mask doesn't take dot 15 away.
    const auto& p = printer->labels().at(0);
    for (std::uint32_t x = 0; x < 16; ++x) {
        EXPECT_EQ(p.dot(x, 0), x == 0) << x;
        EXPECT_EQ(p.dot(x, 1), x == 15) << x;
    }
    EXPECT_EQ(io.maskedBrackets(), 1) << "the label goes out masked";
}

TEST_F(Rz53s, APortNotGivenMakesTheRequestBusyAndLogsIt)
{
    // Set after SetUp, so loading got its port and this request is the first to be turned down.
    ports.setClaimAnswer(dev::Claim::NotInTime);
    const dev::Completion got = control(kCounter, {}, 4);
    EXPECT_EQ(got.status, dev::kStatusDeviceBusy);
    EXPECT_EQ(got.information, 0u);
    EXPECT_EQ(ports.lastWait(), std::chrono::milliseconds(1000));
    const dev::EventEntry& e = io.events().back();
    EXPECT_EQ(e.code, kEventNoAllocate);
    // The entry names the request that failed, by its major function and control code, beside the
    // status that the caller got.
    EXPECT_EQ(e.finalStatus, dev::kStatusDeviceBusy);
    EXPECT_EQ(e.major, static_cast<std::uint8_t>(dev::Major::Control));
    EXPECT_EQ(e.controlCode, kCounter);
    // The text from the event table with %1 replaced by the device name. The double space belongs
    // to the text and has to stay.
    EXPECT_EQ(e.text, "Unable to allocate the port  device for the device \\Device\\RZ53S0.");
    // The immediate requests still answer.
    EXPECT_EQ(control(kLastStatus, {}, 1).status, dev::kStatusSuccess);
}

// ---- loading ----------------------------------------------------------------

struct LoadCase {
    std::string name;
    std::vector<PortSlot> slots;  // io filled in by the test
    dev::Claim claim;
    dev::NtStatus status;
    std::vector<std::string> links;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> events;  // code, unique value
};
WMS_CASE_PRINTS_NAME(LoadCase)

class Loading : public ::testing::TestWithParam<LoadCase> {};

// Loads a driver of its own instead of using the Rz53s fixture, whose SetUp would fail on the
// cases where no device is made.
TEST_P(Loading, MakesTheDevicesItCanAndLogsEachFailedStep)
{
    const LoadCase& c = GetParam();
    dev::IoManager io;
    dev::SimulatedPorts ports;
    auto printer = std::make_shared<SimulatedParallelPrinter>();
    ports.attach(kBase, 3, printer);
    ports.setClaimAnswer(c.claim);
    // The table is constant and was built before this test's ports existed, so the slots are
    // copied and then pointed at them.
    std::vector<PortSlot> slots = c.slots;
    for (PortSlot& s : slots) s.io = &ports;
    Driver driver(io, slots);
    EXPECT_EQ(driver.DriverEntry(), c.status);
    EXPECT_EQ(io.links(), c.links);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> events;
    for (const auto& e : io.events()) events.emplace_back(e.code, e.uniqueValue);
    EXPECT_EQ(events, c.events);
    // The control byte is written if the port was given and a device came of it. In the other
    // cases the register keeps its 0x00, also when the device is kept although the port was not
    // given in time.
    EXPECT_EQ(printer->control(), c.claim == dev::Claim::Taken && !c.links.empty() ? 0xC0 : 0x00);
}

// The four slots differ from this one in a single field each, so a case fails for one known
// reason. The null io is replaced before the driver sees it.
const PortSlot kGood{.deviceFound = true, .controller = kBase, .span = 3, .io = nullptr};
const PortSlot kNoPortDevice{.deviceFound = false, .controller = kBase, .span = 3, .io = nullptr};
const PortSlot kNoInformation{.deviceFound = true, .controller = std::nullopt, .span = 3, .io = nullptr};
const PortSlot kShortSpan{.deviceFound = true, .controller = kBase, .span = 2, .io = nullptr};

// Loading succeeds if at least one device is made, and the loaded event comes last, after those of
// the failed slots. The unique value tells a missing port device (0) from unusable port
// information (1). Links are numbered by slot and not by success: with the first slot bad, the
// second still becomes RZ53S2. A refused port costs the device, one not given in time doesn't.
const LoadCase kLoads[] = {
    {"one_port", {kGood}, dev::Claim::Taken, 0, {"\\\\.\\RZ53S1"}, {{kEventLoaded, 0}}},
    {"no_port", {}, dev::Claim::Taken, dev::kStatusNoSuchDevice, {}, {}},
    {"port_device_missing",
     {kNoPortDevice},
     dev::Claim::Taken,
     dev::kStatusNoSuchDevice,
     {},
     {{kEventNoPortDevice, 0}}},
    {"port_information_failed",
     {kNoInformation},
     dev::Claim::Taken,
     dev::kStatusNoSuchDevice,
     {},
     {{kEventNoPortDevice, 1}}},
    {"span_below_three", {kShortSpan}, dev::Claim::Taken, dev::kStatusNoSuchDevice, {}, {{kEventNoPortDevice, 1}}},
    {"second_port_bad",
     {kGood, kShortSpan},
     dev::Claim::Taken,
     0,
     {"\\\\.\\RZ53S1"},
     {{kEventNoPortDevice, 1}, {kEventLoaded, 0}}},
    {"first_port_bad",
     {kNoPortDevice, kGood},
     dev::Claim::Taken,
     0,
     {"\\\\.\\RZ53S2"},
     {{kEventNoPortDevice, 0}, {kEventLoaded, 0}}},
    {"allocation_refused", {kGood}, dev::Claim::Refused, dev::kStatusNoSuchDevice, {}, {{kEventNoInit, 0}}},
    {"allocation_not_in_time_keeps_the_device",
     {kGood},
     dev::Claim::NotInTime,
     0,
     {"\\\\.\\RZ53S1"},
     {{kEventLoaded, 0}}},
};
INSTANTIATE_TEST_SUITE_P(DriverEntry, Loading, ::testing::ValuesIn(kLoads), platform::testing::CaseName{});

struct EventCase {
    std::string name;
    std::uint32_t code;
    std::string text;
};
WMS_CASE_PRINTS_NAME(EventCase)
class Events : public ::testing::TestWithParam<EventCase> {};
TEST_P(Events, HaveTheirTexts)
{
    EXPECT_EQ(eventText(GetParam().code), GetParam().text);
}
// The codes are written as numbers, so a changed constant shows up here. The texts are the raw
// ones with %1 still in place, and a code outside the table gives an empty text.
const EventCase kEventTexts[] = {
    {"loaded", 0x60070007, "Successful load driver RZ53S."},
    {"unloaded", 0x60070008, "Successful unload driver RZ53S."},
    {"no_device", 0xE0070002, "Unable to create device object for the device %1."},
    {"no_port_device", 0xE0070003, "Unable to get port device object pointer for the device %1."},
    {"no_link", 0xA0070004, "Unable to create the symbolic link for %1."},
    {"no_init", 0xE007000A, "Unable to initial the port  device for the device %1."},
    {"no_allocate", 0xE0070009, "Unable to allocate the port  device for the device %1."},
    {"not_in_the_table", 0xE0070042, ""},
};
INSTANTIATE_TEST_SUITE_P(Rz53sEvents, Events, ::testing::ValuesIn(kEventTexts), platform::testing::CaseName{});

}  // namespace
}  // namespace drivers::rz53s
