// The relay over a simulated bus: the initialisation's adapter search and
// its statuses, the commands and their sense fields, the roads, and the
// table from the generic driver's statuses to ScsiStatus.
#include "relay.h"

#include "platform/scsi/simulated_bus.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace scsi {
namespace {

namespace ps = platform::scsi;
using ps::testing::Answer;
using ps::testing::SimulatedBus;

// The relay owns its transport and destroys it on release. This thin forwarder is what gets
// destroyed, while the bus stays with the fixture, where a test can still inspect it.
class BusRef final : public ps::Transport {
public:
    explicit BusRef(SimulatedBus& bus) : bus_(bus) {}
    std::vector<std::uint8_t> adapters() override { return bus_.adapters(); }
    void execute(ps::Exchange& x) override { bus_.execute(x); }

private:
    SimulatedBus& bus_;
};

ScsiConfigBlock aspiRecord(std::uint8_t target, std::uint16_t type = 0)
{
    ScsiConfigBlock c{};
    c.type = type;
    c.flags = 1;
    c.address = target;
    return c;
}

class RelayTest : public ::testing::Test {
protected:
    // The lambda names `bus`, which is declared after it. That works because the opener runs only
    // in `load`, when the whole fixture has been built.
    Relay relay{[this] { return std::make_unique<BusRef>(bus); }};
    SimulatedBus bus;

    std::uint8_t command(std::vector<std::uint8_t> cdb, std::uint8_t target, std::vector<std::uint8_t>& data,
                         ScsiCommandBlock& c)
    {
        c.target = target;
        c.cdbLength = static_cast<std::uint8_t>(cdb.size());
        // The block holds a bare pointer, so the bytes must outlive this call. Growing the outer
        // vector moves the inner ones without moving their buffers, and earlier pointers stay
        // valid.
        c.cdb = cdbBytes.emplace_back(std::move(cdb)).data();
        c.dataLength = static_cast<std::uint16_t>(data.size());
        c.data = data.empty() ? nullptr : data.data();
        return relay.exec(c);
    }
    std::vector<std::vector<std::uint8_t>> cdbBytes;
};

TEST_F(RelayTest, AdaptersAreTriedFromTheLastDown)
{
    bus.addTarget(0, 3, 0x02);
    auto& disk1 = bus.addTarget(1, 3, 0x00);
    auto& disk2 = bus.addTarget(2, 3, 0x05);
    ASSERT_EQ(relay.load(), 1);
    // Bit 3 is not part of the target id, which is the low three bits, here 3. It is set to show
    // that the search carries it through unchanged.
    ScsiConfigBlock c = aspiRecord(0x03 | 0x08);
    EXPECT_EQ(relay.init(c), 0);
    EXPECT_EQ(c.address, 0x0B) << "adapter 0 in bits 4-7, bits 0-3 kept";
    // One inquiry each on adapters 2 and 1 shows that both were asked and passed over before
    // adapter 0 was taken.
    EXPECT_EQ(disk2.opcodes(), std::vector<std::uint8_t>{0x12});
    EXPECT_EQ(disk1.opcodes(), std::vector<std::uint8_t>{0x12});
    EXPECT_EQ(relay.testLayer(), 3);
}

// `status` and `address` are the expected results; the position in `types` is the adapter number.
struct InitCase {
    std::string name;
    bool load;
    std::vector<std::uint8_t> types;  // one target at id 2 per adapter
    std::uint8_t status;
    std::uint8_t address;
};
WMS_CASE_PRINTS_NAME(InitCase)
class Inits : public RelayTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(Inits, FindThePrinterOrSayWhy)
{
    const InitCase& c = GetParam();
    for (std::size_t a = 0; a < c.types.size(); ++a) bus.addTarget(static_cast<std::uint8_t>(a), 2, c.types[a]);
    if (c.load) relay.load();
    ScsiConfigBlock record = aspiRecord(2);
    EXPECT_EQ(relay.init(record), c.status);
    EXPECT_EQ(record.address, c.address);
    // A failed initialisation blocks every command with its status.
    std::vector<std::uint8_t> none;
    ScsiCommandBlock cmd{};
    // For the rows that expect 0 this also shows that the printer just found takes a command
    // through the adapter that `init` chose.
    EXPECT_EQ(command({0x00, 0, 0, 0, 0, 0}, 2, none, cmd), c.status);
}

// A search that finds no printer marks the address with 0xF in bits 4-7, so 0x02 becomes 0xF2.
// With no adapter at all the search never starts and the address stays 0x02. Where adapters 0 and
// 2 both have a printer, 2 is taken.
const InitCase kInits[] = {
    {"printer_on_the_only_adapter", true, {0x02}, 0, 0x02},
    {"type_7f_counts", true, {0x00, 0x7F}, 0, 0x12},
    {"printer_on_the_last", true, {0x02, 0x00, 0x02}, 0, 0x22},
    {"no_printer", true, {0x00, 0x05}, kScsiNoPrinter, 0xF2},
    {"no_adapter", true, {}, kScsiNoAdapter, 0x02},
    {"layer_not_loaded", false, {0x02}, kScsiNoAdapter, 0x02},
};
INSTANTIATE_TEST_SUITE_P(W95InitScsiFnUB, Inits, ::testing::ValuesIn(kInits), platform::testing::CaseName{});

TEST_F(RelayTest, TheCardRoadSaysNoCardForTheInitialisationAndEveryCommand)
{
    bus.addTarget(0, 1);
    relay.load();
    std::vector<std::uint8_t> none;
    ScsiCommandBlock cmd{};
    // A new relay has initialisation status 0 and a zeroed record. Bit 0 of the flags is therefore
    // clear, and the command falls to the card road.
    EXPECT_EQ(command({0x00, 0, 0, 0, 0, 0}, 1, none, cmd), kScsiNoCard) << "before any initialisation";
    ScsiConfigBlock card{};
    card.port = 0x300;
    card.address = 1;
    EXPECT_EQ(relay.init(card), kScsiNoCard);
    // The port is recorded even though the initialisation fails.
    EXPECT_EQ(relay.port(), 0x300);
    EXPECT_EQ(command({0x00, 0, 0, 0, 0, 0}, 1, none, cmd), kScsiNoCard);
    EXPECT_EQ(bus.commands(), 0) << "nothing reached the bus";
    EXPECT_EQ(relay.testCard(), 0);
}

TEST_F(RelayTest, TheSecondInitialisationGovernsLaterCommands)
{
    bus.addTarget(0, 1);
    relay.load();
    // `card` is left zeroed, so its flags choose the card road. The last `init` has to replace
    // both the kept record and the status 130, or the final command would still be blocked.
    ScsiConfigBlock aspi = aspiRecord(1), card{};
    ASSERT_EQ(relay.init(aspi), 0);
    EXPECT_EQ(relay.init(card), kScsiNoCard);
    ASSERT_EQ(relay.init(aspi), 0);
    std::vector<std::uint8_t> none;
    ScsiCommandBlock cmd{};
    EXPECT_EQ(command({0x00, 0, 0, 0, 0, 0}, 1, none, cmd), 0);
}

// `status` is what the call returns and `targetStatus` what the block receives; the latter is
// compared only when the former is 0.
struct CommandCase {
    std::string name;
    std::vector<std::uint8_t> cdb;
    std::size_t length;
    Answer answer;
    std::uint8_t status, targetStatus;
    bool senseWritten;
};
WMS_CASE_PRINTS_NAME(CommandCase)
class Commands : public RelayTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(Commands, RelayTheTargetsAnswer)
{
    const CommandCase& c = GetParam();
    auto& printer = bus.addTarget(0, 4);
    relay.load();
    ScsiConfigBlock record = aspiRecord(4);
    ASSERT_EQ(relay.init(record), 0);
    // Set after the initialisation, because an answer such as busy would otherwise meet the
    // inquiry and the printer would not be found.
    printer.answer(c.answer, 0x05, 0x61);
    std::vector<std::uint8_t> data(c.length, 0xAB);
    ScsiCommandBlock cmd{};
    // 0x77 is a marker that none of the expected answers contain, so a field the relay left alone
    // can be told from one it wrote.
    cmd.targetStatus = 0x77;
    cmd.sense2 = cmd.sense3 = 0x77;
    cmd.sense01[0] = cmd.sense01[1] = 0x77;
    EXPECT_EQ(command(c.cdb, 4, data, cmd), c.status);
    // A refused or unanswered command leaves no target status or sense to compare.
    if (c.status != 0) return;
    EXPECT_EQ(cmd.targetStatus, c.targetStatus);
    if (c.senseWritten) {
        EXPECT_EQ(cmd.sense01[0], 0x70);
        EXPECT_EQ(cmd.sense01[1], 0x00);
        EXPECT_EQ(cmd.sense2, 0x05);
        EXPECT_EQ(cmd.sense3, 0x61) << "the printers' error code";
    } else {
        EXPECT_EQ(cmd.sense2, 0x77) << "left as the caller had them";
        EXPECT_EQ(cmd.sense01[0], 0x77);
    }
    EXPECT_EQ(printer.opcodes().back(), c.cdb[0]);
}

// Busy and check condition expect a return of 0, since the exchange itself worked. The relayed
// request sense puts its bytes in the data buffer and leaves the block's sense fields alone. The
// last two opcodes have no row in the relay's table, so they get 255 although the printer is set
// to answer well.
const CommandCase kCommands[] = {
    {"test_unit_ready", {0x00, 0, 0, 0, 0, 0}, 0, Answer::Good, 0, 0, false},
    {"check_condition", {0x00, 0, 0, 0, 0, 0}, 0, Answer::CheckCondition, 0, 2, true},
    {"busy", {0x1B, 0, 0, 0, 1, 0}, 0, Answer::Busy, 0, 8, false},
    {"no_answer", {0x0A, 0, 0, 0, 0, 0}, 0, Answer::NoAnswer, kScsiNoTarget, 0, false},
    {"data_out", {0x09, 0, 0, 0, 4, 0}, 4, Answer::Good, 0, 0, false},
    {"request_sense_relayed", {0x03, 0, 0, 0, 8, 0}, 8, Answer::Good, 0, 0, false},
    {"unsupported_opcode", {0x2A, 0, 0, 0, 0, 0}, 0, Answer::Good, kScsiRefused, 0, false},
    {"mode_select_refused", {0x15, 0, 0, 0, 0, 0}, 0, Answer::Good, kScsiRefused, 0, false},
};
INSTANTIATE_TEST_SUITE_P(W95ExecScsiCmdFnUB, Commands, ::testing::ValuesIn(kCommands), platform::testing::CaseName{});

TEST_F(RelayTest, ATargetMissingAtTheIdAnswersNoTarget)
{
    bus.addTarget(0, 4);
    relay.load();
    ScsiConfigBlock record = aspiRecord(4);
    ASSERT_EQ(relay.init(record), 0);
    std::vector<std::uint8_t> none;
    ScsiCommandBlock cmd{};
    // The initialisation found id 4, but a command goes to the id in its own block. Only the
    // adapter is taken from the kept record.
    EXPECT_EQ(command({0x00, 0, 0, 0, 0, 0}, 5, none, cmd), kScsiNoTarget);
}

TEST_F(RelayTest, ReleasingTheLayerLeavesNothingLoaded)
{
    bus.addTarget(0, 4);
    EXPECT_EQ(relay.testLayer(), -1);
    relay.load();
    EXPECT_EQ(relay.testLayer(), 1);
    EXPECT_EQ(relay.release(), 1);
    EXPECT_EQ(relay.testLayer(), -1);
    ScsiConfigBlock record = aspiRecord(4);
    // A released layer counts as zero adapters, so the search reports 128 although the bus still
    // has its target.
    EXPECT_EQ(relay.init(record), kScsiNoAdapter);
}

struct SgCase {
    std::string name;
    int error;
    std::uint8_t host, driver;
    std::uint8_t status;
};
WMS_CASE_PRINTS_NAME(SgCase)
class SgStatuses : public ::testing::TestWithParam<SgCase> {};

TEST_P(SgStatuses, MapToTheRelaysStatus)
{
    // The outcome is filled in by hand: `statusOf` reads nothing else, so no bus or relay is
    // needed.
    ps::Exchange x;
    x.error = GetParam().error;
    x.hostStatus = GetParam().host;
    x.driverStatus = GetParam().driver;
    EXPECT_EQ(statusOf(x), GetParam().status);
}

// Host statuses without a row of their own come back or-ed with 0xC0, so bus busy, 2, gives 0xC2.
// The last three rows have a clean host status and show that the errno decides first; EACCES is
// not listed and falls back to 33.
const SgCase kSg[] = {
    {"done", 0, ps::kHostOk, 0, kScsiDone},
    {"done_with_sense", 0, ps::kHostOk, 0x08, kScsiDone},
    {"driver_timed_out", 0, ps::kHostOk, 0x06, kScsiError},
    {"no_connect", 0, ps::kHostNoConnect, 0, kScsiNoTarget},
    {"bad_target", 0, ps::kHostBadTarget, 0, kScsiNoDevice},
    {"aborted", 0, ps::kHostAbort, 0, kScsiAborted},
    {"host_error", 0, ps::kHostError, 0, kScsiError},
    {"bus_reset", 0, ps::kHostReset, 0, kScsiBusFree},
    {"bad_interrupt", 0, ps::kHostBadInterrupt, 0, kScsiPhaseFailure},
    {"bus_busy", 0, ps::kHostBusBusy, 0, 0xC2},
    {"time_out", 0, ps::kHostTimeOut, 0, 0xC3},
    {"parity", 0, ps::kHostParity, 0, 0xC6},
    {"no_such_adapter", ENODEV, 0, 0, kScsiBadAdapter},
    {"node_gone", ENOENT, 0, 0, kScsiNoDevice},
    {"no_access", EACCES, 0, 0, kScsiError},
};
INSTANTIATE_TEST_SUITE_P(Sg, SgStatuses, ::testing::ValuesIn(kSg), platform::testing::CaseName{});

}  // namespace
}  // namespace scsi
