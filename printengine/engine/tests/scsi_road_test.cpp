// The SCSI printers' road through the engine's relay step, bound from the
// relay library and reaching a printer of the test's own behind the relay's
// simulated target: the printer decodes the command bytes of the printers'
// command set, rebuilds the image from its blocks and undoes the row
// compression by its own code. Then the statuses of the relay and the
// printer as message numbers, the finish test, feed and cut.
#include "scsi_road.h"

#include "bus_relay.h"
#include "compose_fixture.h"
#include "draw/symbols.h"
#include "label_objects.h"
#include "label_reads.h"
#include "later_steps.h"
#include "link_clock_fixture.h"
#include "scsi/busrelay.h"

#include "platform/scsi/simulated_bus.h"
#include "platform/test_cases.h"

#include <random>

namespace printengine::testing {
namespace {

namespace gdi = platform::gdi;
namespace ps = platform::scsi;

// Reads two bytes, low byte first, so the bytes 0x2C 0x01 give 300. The caller must make sure that
// both bytes exist.
std::uint16_t le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// The printer: what it was sent and what it answers.
struct ScsiPrinter {
    // condition and copies are the two payloads that opcode 0x04 can carry, told apart by their
    // size in run(). opcodes takes every command that arrives, also one that is then refused, so
    // its size shows whether anything was sent at all.
    std::vector<std::uint8_t> condition, copies, opcodes, printBytes;
    std::vector<std::pair<std::uint8_t, std::size_t>> blocks;  // flags, bytes
    std::vector<std::vector<std::uint8_t>> labels;             // as the bitmap held them
    // One entry per row in the order of arrival, running on across blocks and labels.
    std::vector<bool> rowsCompressed;
    // image gathers the rows of the current label across its blocks. previous is the last
    // compressed row after decoding, the base that the next compressed row is XORed with.
    std::vector<std::uint8_t> image, previous;
    std::uint8_t status = 0;  // the status code of REQUEST SENSE
    int busyPolls = 0;        // polls answered 21 before the status
    std::uint16_t remaining = 0;
    std::uint8_t checkCode = 0;  // nonzero: every command but REQUEST SENSE ends in a check condition
    // Nonzero ends every command with this host status, REQUEST SENSE included, and so wins over
    // checkCode.
    std::uint8_t hostStatus = 0;

    // Undoes one compressed row: masks from the top level down.
    static std::size_t inflate(const std::uint8_t* in, std::size_t n, std::vector<std::uint8_t>& row)
    {
        // Counts the mask levels above the data: each level needs one bit per byte of the level
        // below, until one byte is left. 60 bytes need 8 masks and then 1, so two levels; 512 need
        // 64, 8 and 1, so three.
        int levels = 0;
        for (std::size_t m = n; m > 1; m = (m + 7) / 8) ++levels;
        std::size_t at = 0;
        // Reads the stream depth first: each set bit, highest first, is followed at once by
        // everything below it. In a 60-byte row with only byte 17 set, the top mask 0x20 picks
        // child 2, its mask 0x40 picks child 2 * 8 + 1 = 17, and the third byte is the value. The
        // lambda gets itself as a parameter because it cannot name itself.
        auto walk = [&](auto& self, int level, std::size_t index, std::uint8_t mask) -> void {
            for (int j = 0; j < 8; ++j) {
                if (!(mask & (0x80 >> j))) continue;
                const std::size_t child = index * 8 + static_cast<std::size_t>(j);
                if (level == 1)
                    row[child] = in[at++];
                else
                    self(self, level - 1, child, in[at++]);
            }
        };
        std::size_t tops = n;
        for (int l = 0; l < levels; ++l) tops = (tops + 7) / 8;
        // Bytes without a mask bit are not in the stream, so they must already be zero here.
        std::fill(row.begin(), row.end(), 0);
        // A row of at most one byte has no masks and is taken as it stands.
        if (levels == 0) {
            std::copy_n(in, n, row.begin());
            return n;
        }
        for (std::size_t t = 0; t < tops; ++t) walk(walk, levels, t, in[at++]);
        return at;
    }

    void run(ps::Exchange& x)
    {
        const std::uint8_t op = x.cdb[0];
        // Recorded before any of the early returns, so refused commands count too.
        opcodes.push_back(op);
        if (hostStatus) {
            x.hostStatus = hostStatus;
            return;
        }
        // Answered ahead of the checkCode test, so the printer can still be asked for its status
        // while its other commands fail.
        if (op == 0x03) {
            std::fill(x.data.begin(), x.data.end(), 0);
            x.data[0] = static_cast<std::uint8_t>(remaining);
            x.data[1] = static_cast<std::uint8_t>(remaining >> 8);
            // Code 21 stands in for the status until the busy polls are used up: with busyPolls at
            // 3, three polls get 21 and the fourth gets status.
            x.data[3] = busyPolls > 0 ? 21 : status;
            if (busyPolls > 0) --busyPolls;
            return;
        }
        if (checkCode) {
            x.targetStatus = ps::kStatusCheckCondition;
            x.sense[3] = checkCode;
            return;
        }
        // Only the payload of 18 bytes describes a label, so it alone starts a new image; with any
        // other size the command is taken as the number of copies.
        if (op == 0x04 && x.data.size() == 18) {
            condition.assign(x.data.begin(), x.data.end());
            image.clear();
        } else if (op == 0x04) {
            copies.assign(x.data.begin(), x.data.end());
        } else if (op == 0x09) {
            blocks.emplace_back(x.cdb[2], x.data.size());
            // The width in dots comes from the condition, which therefore has to arrive before the
            // first block. 480 dots make rows of 60 bytes.
            const std::size_t bpr = le16(&condition[2]) / 8u;
            // Flag 0x40 marks the first block of a label. Its first compressed row is XORed with
            // zeros, and later blocks carry on from the last row of the block before.
            if (x.cdb[2] & 0x40) previous.assign(bpr, 0);
            for (std::size_t at = 0; at + 2 <= x.data.size();) {
                // Each row starts with a length word: the top bit says compressed, the low 15 bits
                // count the bytes that follow.
                const std::uint16_t length = le16(&x.data[at]);
                std::vector<std::uint8_t> row(bpr);
                const bool compressed = length & 0x8000;
                rowsCompressed.push_back(compressed);
                if (compressed) {
                    inflate(&x.data[at + 2], bpr, row);
                    // A compressed row holds only the difference from the compressed row before
                    // it. Plain rows leave previous untouched.
                    for (std::size_t i = 0; i < bpr; ++i) row[i] ^= previous[i];
                    previous = row;
                } else {
                    std::copy_n(&x.data[at + 2], bpr, row.begin());
                }
                // The printer's dots are the inverse of the bitmap's, so inverting them here lets
                // a test compare with the bitmap's bytes directly. White, 0xFF in the bitmap,
                // travels as 0, which the masks leave out.
                for (auto v : row) image.push_back(static_cast<std::uint8_t>(~v));
                at += (length & 0x7FFF) + 2u;
            }
        } else if (op == 0x0A) {
            printBytes.push_back(x.cdb[1]);
            // Feed and cut use the same opcode with 0x80 and 0x81; only 0 prints, and so only 0
            // keeps a copy of the image.
            if (x.cdb[1] == 0) labels.push_back(image);
        }
    }
};

struct Picture {
    int bytesPerRow, rows;
    std::vector<std::uint8_t> bits;
    // Mostly white, with about one byte in nine replaced by a random value, so the masks have both
    // gaps and data. The same seed gives the same picture on every run.
    Picture(int bpr, int r, unsigned seed) : bytesPerRow(bpr), rows(r), bits(std::size_t(bpr) * std::size_t(r), 0xFF)
    {
        std::mt19937 g(seed);
        for (auto& b : bits)
            if (g() % 9 == 0) b = static_cast<std::uint8_t>(g());
    }
    // The caller owns the handle and releases it with gdi::deleteObject.
    gdi::HBITMAP bitmap() const { return gdi::createBitmap(bytesPerRow * 8, rows, 1, 1, bits.data()); }
};

class ScsiRoadTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        target.attach([this](ps::Exchange& x) { printer.run(x); });
        // The folder has to be set before the relay library is bound from it in the next line.
        setBusRelayFolder(BUSRELAY_FOLDER);
        ASSERT_TRUE(busRelay().InitScsiDllFnB());
        state().printData.density = 120;
        auto& h = state().format.file.header;
        h.sheetWidth = 400;
        h.sheetHeight = 300;
        h.labelGap = 30;
        state().condition.speed = 80;
        state().condition.contrast = 4;
        state().LabelCutBL = 1;
        state().EndOfJobBL = 1;
    }
    void TearDown() override
    {
        busRelay().UnInitScsiDllFnB();
        setBusRelayFolder({});
        EngineTest::TearDown();
    }
    // The printer of the given type and flags prepared and tested ready.
    void prepare(std::uint16_t type, std::uint16_t flags)
    {
        YvPrPrintData d{};
        d.type = type;
        d.flags = static_cast<std::uint16_t>(flags | 0x1);  // the generic SCSI road
        d.address = 5;
        // This replaces the whole record, including the density from SetUp(), which is why the
        // density is set again below.
        state().printData = d;
        state().printData.density = 120;
        ASSERT_EQ(ScsiInitPrinterFnSW(d), 0);
        ASSERT_EQ(ScsiCheckPrinterFnBL(), 1);
    }
    // target and seam refer to bus, so bus is declared first and destroyed last.
    ps::testing::SimulatedBus bus;
    ps::testing::BusTarget& target = bus.addTarget(0, 5, 0x02);
    ps::testing::SgOnBus seam{bus, dir.path()};
    ScsiPrinter printer;
    RecordingClock clock;
};

// Flag 0x2 asks for compressed rows, and compressed is what should come of it. Three mask levels
// reach 8 * 8 * 8 = 512 bytes, so 512 is the widest compressed case, while 514 would need a fourth
// level.
struct RowsCase {
    const char* name;
    std::uint16_t type, flags;
    int bytesPerRow, rows;
    bool compressed;
};
WMS_CASE_PRINTS_NAME(RowsCase)

const RowsCase kRowsCases[] = {
    {"type0NeverCompresses", 0, 0x2, 60, 900, false},
    {"type1Compressed", 1, 0x2, 60, 900, true},
    {"type1Plain", 1, 0, 60, 900, false},
    {"type2WidestCompressed", 2, 0x2, 512, 120, true},
    {"tooWideForTheMasksGoesPlain", 2, 0x2, 514, 120, false},
};

class ScsiRows : public ScsiRoadTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(ScsiRows, PrinterRebuildsTheLabel)
{
    const RowsCase& k = GetParam();
    prepare(k.type, k.flags);
    const Picture p(k.bytesPerRow, k.rows, 11);
    gdi::HBITMAP b = p.bitmap();
    ASSERT_EQ(ScsiPrintOneLabelFnSW(2, b), 0);
    gdi::deleteObject(b);
    // front() is evaluated only when the check fails, that is, when the list has an entry.
    EXPECT_TRUE(seam.mismatches().empty()) << seam.mismatches().front();
    ASSERT_EQ(printer.labels.size(), 1u);
    EXPECT_EQ(printer.labels[0], p.bits);
    ASSERT_EQ(printer.condition.size(), 18u);
    // The condition holds the copies at byte 0, the width in dots at 2, the rows at 4 and the
    // speed at 8, here the 80 from SetUp().
    EXPECT_EQ(le16(&printer.condition[0]), 2);
    EXPECT_EQ(le16(&printer.condition[2]), k.bytesPerRow * 8);
    EXPECT_EQ(le16(&printer.condition[4]), k.rows);
    EXPECT_EQ(printer.condition[8], 80);
    for (bool c : printer.rowsCompressed) ASSERT_EQ(c, k.compressed);
    ASSERT_FALSE(printer.blocks.empty());
    EXPECT_EQ(printer.blocks.front().first & 0x40, 0x40);
    EXPECT_EQ(printer.blocks.back().first & 0x80, 0x80);
    // The 900 plain rows of 60 bytes take 900 * 62 = 55800 bytes, so such a label has to be split
    // into several blocks.
    for (const auto& [flags, bytes] : printer.blocks) EXPECT_LE(bytes, 32000u);
}

INSTANTIATE_TEST_SUITE_P(Images, ScsiRows, ::testing::ValuesIn(kRowsCases), platform::testing::CaseName{});

TEST_F(ScsiRoadTest, ThreePlainRowsOfTwentyBytesAreOneBlockOf66)
{
    prepare(0, 0);
    gdi::HBITMAP b = Picture(20, 3, 1).bitmap();
    ASSERT_EQ(ScsiPrintOneLabelFnSW(1, b), 0);
    gdi::deleteObject(b);
    ASSERT_EQ(printer.blocks.size(), 1u);
    // A single block is both first and last: 0x40 | 0x80. Its size is 3 * (2 + 20) = 66, each row
    // with its length word.
    EXPECT_EQ(printer.blocks[0].first, 0xC0);
    EXPECT_EQ(printer.blocks[0].second, 66u);
}

struct StatusCase {
    const char* name;
    std::uint8_t checkCode, hostStatus;
    std::uint16_t message;
    const char* boxText;  // shown with 40071, or null
};
WMS_CASE_PRINTS_NAME(StatusCase)

const StatusCase kStatusCases[] = {
    {"printerCode14", 14, 0, 40091, nullptr},
    {"printerCode3", 3, 0, 40074, nullptr},
    {"printerCode21IsNoError", 21, 0, 0, nullptr},
    {"noTargetAnswers", 0, ps::kHostNoConnect, 40070, nullptr},
    {"badTarget", 0, ps::kHostBadTarget, 40088, nullptr},
    {"unknownRelayStatus", 0, 0x0E, 40071, "Error Code = 206"},
};

class ScsiStatuses : public ScsiRoadTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ScsiStatuses, BecomeMessages)
{
    const StatusCase& k = GetParam();
    prepare(1, 0);
    // Set only after prepare(), which needs a printer that answers without errors.
    printer.checkCode = k.checkCode;
    printer.hostStatus = k.hostStatus;
    EXPECT_EQ(ScsiStopPrintFnSW(), k.message ? -1 : 0);
    EXPECT_EQ(ScsiGetPrintErrorFnUW(), k.message);
    // The number in the box is the host status plus 192: 14 + 192 = 206.
    if (k.boxText) {
        ASSERT_FALSE(boxes.shown().empty());
        EXPECT_NE(boxes.shown().back().text.find(k.boxText), std::string::npos) << boxes.shown().back().text;
    }
}

INSTANTIATE_TEST_SUITE_P(Relay, ScsiStatuses, ::testing::ValuesIn(kStatusCases), platform::testing::CaseName{});

TEST_F(ScsiRoadTest, NoPrinterAtTheTargetIs40065)
{
    // prepare() is not used here because it asserts that the printer is accepted.
    bus.addTarget(0, 6, 0x05);  // something that is not a printer
    YvPrPrintData d{};
    d.type = 1;
    d.flags = 0x1;
    d.address = 6;
    EXPECT_EQ(ScsiInitPrinterFnSW(d), -1);
    EXPECT_EQ(ScsiGetPrintErrorFnUW(), 40065);
    EXPECT_TRUE(showed(0, 40065));
}

TEST_F(ScsiRoadTest, FinishTestStaysAtZeroWhilePrinting)
{
    prepare(1, 0);
    printer.status = 21;
    printer.remaining = 4;
    std::uint16_t count = 0;
    EXPECT_EQ(ScsiIsPrintFinishedFnBL(&count), 0);
    EXPECT_EQ(count, 4);
    printer.status = 0;
    printer.remaining = 0;
    EXPECT_EQ(ScsiIsPrintFinishedFnBL(&count), 1);
}

TEST_F(ScsiRoadTest, FinishWaitPollsUntilTheEndAndIsBounded)
{
    prepare(1, 0);
    printer.busyPolls = 3;
    EXPECT_EQ(ScsiPollPrintFinishedFnUW(), 0);
    // Three polls answered 21 and the fourth that found the end.
    EXPECT_EQ(clock.busyWaits.size(), 4u);  // 100 ms before each poll
    printer.busyPolls = 1 << 30;            // a printer that never ends
    EXPECT_EQ(ScsiPollPrintFinishedFnUW(), 40070);
    // busyWaits keeps growing over both calls, so the 4 waits of the first are part of the limit.
    EXPECT_LE(clock.busyWaits.size(), 4u + kScsiLongestBusyMs / 100 + 1);
}

TEST_F(ScsiRoadTest, FeedCutStartAndAFeedWithoutWidth)
{
    prepare(1, 0);
    EXPECT_EQ(ScsiFeedLabelFnUW(), 0);
    EXPECT_EQ(le16(&printer.condition[0]), 0);
    // The sheet width of 400 at density 120 gives 400 * 120 / 100 = 480 dots.
    EXPECT_EQ(le16(&printer.condition[2]), 480);
    ScsiCutLabel();
    EXPECT_EQ(ScsiStartPrintFnSW(3), 0);
    EXPECT_EQ(le16(printer.copies.data()), 3);
    EXPECT_EQ(printer.printBytes, (std::vector<std::uint8_t>{0x80, 0x81, 0x00}));
    const auto sent = printer.opcodes.size();
    state().format.file.header.sheetWidth = 0;
    ScsiFeedLabelFnV();
    // Without a width the feed returns before any command reaches the printer, and it shows no
    // box.
    EXPECT_EQ(printer.opcodes.size(), sent);
    EXPECT_TRUE(boxes.shown().empty());
}

// The end-to-end label printed by YvPrintLabel on a type 1 printer taking
// compressed rows: the printer's image reads back as composed.
class ScsiPrintedEndToEnd : public ComposeTest {
protected:
    // Loaded once for all tests of the suite, as the label contains a symbol that needs it.
    static void SetUpTestSuite() { ASSERT_EQ(LoadQRMakerDLL(), 1); }
    static void TearDownTestSuite() { UnLoadQRMakerDLL(); }
    void SetUp() override
    {
        ComposeTest::SetUp();
        target.attach([this](ps::Exchange& x) { printer.run(x); });
        setBusRelayFolder(BUSRELAY_FOLDER);
        ASSERT_TRUE(busRelay().InitScsiDllFnB());
    }
    void TearDown() override
    {
        busRelay().UnInitScsiDllFnB();
        setBusRelayFolder({});
        FreeDrawSurfaceFnV();
        ComposeTest::TearDown();
    }
    ps::testing::SimulatedBus bus;
    ps::testing::BusTarget& target = bus.addTarget(0, 5, 0x02);
    ps::testing::SgOnBus seam{bus, dir.path()};
    ScsiPrinter printer;
    RecordingClock clock;
};

TEST_F(ScsiPrintedEndToEnd, ReadsBackAsComposed)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    const std::string lot = "LOT-4711", pallet = "PALLET-0042";
    lt::Spec spec;
    spec.sheetWidth = 1000;
    spec.sheetHeight = 1500;
    spec.printerType = 1;
    load({textObject(kKeyedIn, 80, 60, 12, "LOT"), barcodeObject(8, 80, 300, 12), symbolObject(20, 80, 700, 16)}, spec);
    EngineState& s = state();
    // Set after load(), so that these values are the ones the job prints with.
    s.printData = YvPrPrintData{};
    s.printData.type = s.condition.type = 1;
    s.printData.flags = 0x1 | 0x2;  // the generic SCSI road, compressed rows
    s.printData.address = 5;
    s.printData.density = 120;
    ASSERT_EQ(ScsiInitPrinterFnSW(s.printData), 0);
    ASSERT_EQ(YvSetPrintHeadData(("LOT 1," + lot + "," + pallet).c_str()), 1);
    ASSERT_EQ(YvPrintLabel(), 0);
    EXPECT_TRUE(seam.mismatches().empty()) << seam.mismatches().front();
    ASSERT_EQ(printer.labels.size(), 1u);
    ASSERT_FALSE(printer.rowsCompressed.empty());
    EXPECT_TRUE(printer.rowsCompressed.front());
    // 1000 * 120 / 100 = 1200 dots are 150 bytes per row, and the length of 1500 gives 1800 rows.
    EXPECT_EQ(printer.labels[0].size(), 150u * 1800u);
    expectLabelReads({printer.labels[0], 150, 1800}, dir.path(), "scsi", lot, pallet);
}

}  // namespace
}  // namespace printengine::testing
