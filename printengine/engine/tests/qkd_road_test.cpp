// The QKD context's operations against the test's printer over UDP: the
// refusals of the open, the job buffer's questions, the end wait of a
// silent printer, long status replies, feed, stop and reprint.
#include "qkd_exchange.h"
#include "qkd_fixture.h"

#include "platform/gdi/gdi.h"

#include <chrono>
#include <thread>

namespace printengine::testing {
namespace {

namespace gdi = platform::gdi;
namespace proto = protocols::qkd;
using platform::ui::Button;

const QkdType& qkd3100()
{
    return kQkdTypes[1];
}

class QkdContextTest : public QkdTest {
protected:
    void SetUp() override
    {
        QkdTest::SetUp();
        if (!startPrinter(qkd3100())) GTEST_SKIP() << qkdFarSide().why();
    }
    // A 100 x 50 mm format of the printer type, printer 1.
    void loadFormat(std::uint16_t type, std::uint16_t width = 1000)
    {
        lt::Spec spec;
        spec.sheetWidth = width;
        spec.sheetHeight = 500;
        spec.printerType = type;
        load({textObject(kKeyedIn, 80, 60, 12, "LOT")}, spec);
        state().printData.type = type;
        state().printData.printerNo = 1;
        state().condition.type = type;
        state().condition.speed = 100;
    }
    void open(const std::string& extra = {})
    {
        ini(udpSettings(qkd3100(), extra));
        loadFormat(16);
        ASSERT_EQ(QKD3000InitPrinterFnSW(16, 1), 0) << QKD3000GetPrintErrorFnUW(nullptr);
    }
    // A 1-bit label of the format's size in dots with a pattern in it.
    gdi::HBITMAP label(int seed)
    {
        const int w = 1200, h = 600;
        std::vector<std::uint8_t> bits(gdi::bitmapRowBytes(w, 1) * h, 0xFF);
        for (std::size_t i = std::size_t(seed); i < bits.size(); i += 97) bits[i] = 0x0F;
        return gdi::createBitmap(w, h, 1, 1, bits.data());
    }
    QkdContext& ctx() { return *QKD3K_GetDefaultContext(); }
};

struct OpenCase {
    const char* name;
    std::uint16_t type;
    std::string extra;  // settings lines after the printer's UDP keys
    const char* firmware;
    std::uint16_t message;
    bool asksPrinter;
};
WMS_CASE_PRINTS_NAME(OpenCase)

class QkdOpen : public QkdContextTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(QkdOpen, ChecksProtocolAndFirmware)
{
    const OpenCase& c = GetParam();
    printer->change([&](sim::Script& s) { s.firmware = c.firmware; });
    const QkdType& t = kQkdTypes[c.type == 14 ? 0 : 1];
    ini(udpSettings(t, c.extra));
    loadFormat(c.type);
    EXPECT_EQ(QKD3000InitPrinterFnSW(c.type, 1), c.message ? -1 : 0);
    EXPECT_EQ(QKD3000GetPrintErrorFnUW(nullptr), c.message);
    EXPECT_EQ((ctx().flags & qkd_flag::Open) != 0, c.message == 0);
    EXPECT_EQ(!printer->seen().empty(), c.asksPrinter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QkdOpen,
    ::testing::Values(OpenCase{"Qkd3100", 16, "", "3.10", 0, true}, OpenCase{"Qkd3000", 14, "", "2.41", 0, true},
                      OpenCase{"OtherType", 14, "", "3.10", 40815, true},
                      OpenCase{"NoFullStop", 16, "", "310", 40816, true},
                      OpenCase{"OtherDigit", 16, "", "4.00", 40817, true},
                      OpenCase{"Ecp", 16, "QKD3100_00_PROTO=16\r\n", "3.10", 40818, false},
                      OpenCase{"UnknownProtocol", 16, "QKD3100_00_PROTO=5\r\n", "3.10", 40197, false},
                      OpenCase{"NoPrinterAddress", 16, "QKD3100_00_UDP1=0bb8 00000000\r\n", "3.10", 40334, false},
                      OpenCase{"NoLocalPort", 16, "QKD3100_00_UDP2=0000 0a4b0001 ffffff00\r\n", "3.10", 40334, false}),
    platform::testing::CaseName{});

TEST_F(QkdContextTest, AYesToTheLostBufferPrintsOnceAndReportsTheStart)
{
    open();
    ctx().jobBuffer = 0x77;  // not the printer's: it no longer holds the last job
    boxes.then(Button::Yes);
    EXPECT_EQ(QKD3000Start(&ctx(), 2, 1, 0), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, kAskBufferLost));
    ASSERT_EQ(printer->prints().size(), 1u);
    EXPECT_EQ(printer->prints()[0].how, "PR");
    EXPECT_EQ(printer->prints()[0].copies, 2);
}

TEST_F(QkdContextTest, ANoToTheLostBufferPrintsNothing)
{
    open();
    ctx().jobBuffer = 0x77;
    boxes.then(Button::No);
    EXPECT_EQ(QKD3000Start(&ctx(), 2, 1, 0), -1);
    EXPECT_EQ(QKD3000GetPrintErrorFnUW(nullptr), proto::msg::BufferLost);
    EXPECT_TRUE(printer->prints().empty());
}

TEST_F(QkdContextTest, CopiesKeptByThePrinterStartOne)
{
    open();
    state().condition.headDpm = 0x08;  // the printer keeps the copy count
    proto::QKD3000_CondConvFromMQL(ctx().cond, state().condition);
    EXPECT_EQ(QKD3000Start(&ctx(), 5, 0, 0), 0);
    ASSERT_EQ(printer->prints().size(), 1u);
    EXPECT_EQ(printer->prints()[0].copies, 1);
}

TEST_F(QkdContextTest, ARefusedJobBufferAsksBeforeTheReadyTestGoesOn)
{
    open();
    printer->change([](sim::Script& s) { s.bufferState = 2; });
    boxes.then(Button::Yes);
    EXPECT_EQ(QKD3000_IsPrintReady(&ctx(), 1), 1);
    EXPECT_TRUE(showed(0, kAskBufferRefused));
    boxes.then(Button::No);
    EXPECT_EQ(QKD3000_IsPrintReady(&ctx(), 1), 0);
    EXPECT_EQ(QKD3000GetPrintErrorFnUW(nullptr), proto::msg::BufferRefused);
    EXPECT_FALSE(ctx().flags & qkd_flag::Open);
}

// The wait gives up once the grace period is spent (one status read's
// receive time-out here) and says why.
TEST_F(QkdContextTest, ASilentPrintersEndWaitIsAFailure)
{
    open("QKD3100_00_TIMEOUTS=10000, 10000, 1, 700, 2000\r\n");
    printer->change([](sim::Script& s) { s.silent = true; });
    EXPECT_EQ(QKD3000WaitPrintFinishedFnUW(&ctx()), qkd_msg::UdpSend);
    EXPECT_EQ(ctx().systemError, platform::net::kLinkTimedOut);
}

TEST_F(QkdContextTest, AStatusOfMoreThan16BytesKeepsTheFirst16)
{
    open();
    std::vector<std::uint8_t> many(40, 0);
    many[3] = 10;
    many[20] = 4;  // past what is kept
    printer->change([&](sim::Script& s) { s.statusBytes = many; });
    ASSERT_EQ(QKD3K_ReadStatus(&ctx(), 0, 2000), 0);
    EXPECT_EQ(ctx().statusCount, 40u);
    EXPECT_EQ(QKD3K_StatusIsClear(&ctx()), 1);
    EXPECT_EQ(qkdKeptStatus(&ctx()).size(), 16u);
}

// Port 2000 is the printer's own status channel: its datagrams are always
// acknowledged, but taken only while a print waits for its fast status;
// outside that wait the requested reply counts.
struct FastStatusCase {
    const char* name;
    bool fastCondition;  // the condition asks for the fast status
    int pushed;          // printed count the printer pushes from port 2000 before the read
    int beforeReply;     // printed count it pushes before answering a request
    std::uint16_t printed;
    bool requested;  // the engine asked with "ST"
};
WMS_CASE_PRINTS_NAME(FastStatusCase)

class QkdFastStatus : public QkdContextTest, public ::testing::WithParamInterface<FastStatusCase> {};

TEST_P(QkdFastStatus, PortTwoThousandCountsOnlyInsideTheWait)
{
    const FastStatusCase& f = GetParam();
    open();
    printer->change([&](sim::Script& s) { s.statusPortBeforeReply = f.beforeReply; });
    if (f.fastCondition) ctx().cond.flags |= proto::cond::FastStatus;
    ctx().flags |= qkd_flag::Printing;
    ctx().requestedCopies = 5;
    const std::size_t requestsBefore = printer->seen().size();
    if (f.pushed >= 0) printer->sendStatusFromStatusPort(kQkdHostSide, 0x3cc3, f.pushed);
    std::uint16_t remaining = 0;
    QKD3K_IsPrintFinished(&ctx(), &remaining, 0);
    EXPECT_EQ(ctx().printedCount, f.printed);
    EXPECT_EQ(remaining, 5 - f.printed);
    EXPECT_EQ(printer->seen().size() > requestsBefore, f.requested);
    // The acknowledgement reaches the printer's thread a moment later.
    for (int i = 0; i < 400 && printer->statusPortAcks() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(printer->statusPortAcks(), 1u);
    EXPECT_FALSE(ctx().flags & qkd_flag::FastStatusWait);
}

INSTANTIATE_TEST_SUITE_P(Cases, QkdFastStatus,
                         ::testing::Values(FastStatusCase{"TakenInTheWait", true, 2, -1, 2, false},
                                           FastStatusCase{"SkippedOutsideIt", false, -1, 2, 0, true}),
                         platform::testing::CaseName{});

TEST_F(QkdContextTest, StopIsOneCommand)
{
    open();
    EXPECT_EQ(QKD3000StopPrintFnSW(&ctx()), 0);
    EXPECT_EQ(printer->stops(), 1u);
    EXPECT_TRUE(ctx().flags & qkd_flag::Stopped);
}

TEST_F(QkdContextTest, AFeedOpensAClosedPrinter)
{
    open();
    QKD3K_ClosePort(&ctx());
    ASSERT_FALSE(ctx().flags & qkd_flag::Open);
    EXPECT_EQ(QKD3000FeedLabelFnSW(&ctx(), 0), 0);
    EXPECT_EQ(printer->feeds(), 1u);
}

TEST_F(QkdContextTest, AFeedOfALabelTooWideFailsAndClosesThePrinter)
{
    printer->change([](sim::Script& s) { s.firmware = "2.41"; });
    ini(udpSettings(kQkdTypes[0]));
    loadFormat(14, 1200);
    ASSERT_EQ(QKD3000InitPrinterFnSW(14, 1), 0);
    EXPECT_EQ(QKD3000FeedLabelFnSW(&ctx(), 0), -1);
    EXPECT_EQ(QKD3000GetPrintErrorFnUW(nullptr), qkd_msg::TooWide);
    EXPECT_FALSE(ctx().flags & qkd_flag::Open);
    EXPECT_EQ(printer->feeds(), 0u);
}

TEST_F(QkdContextTest, AReprintSendsOneCopyAndKeepsTheCounts)
{
    open();
    gdi::HBITMAP first = label(1);
    ASSERT_EQ(QKD3000SendLabel(&ctx(), first, 0, 3, {}), 0);
    ctx().printedCount = 1;
    ASSERT_EQ(QKD3000SendLabel(&ctx(), first, 1, 0, {}), 0);
    gdi::deleteObject(first);
    const auto prints = printer->prints();
    ASSERT_EQ(prints.size(), 2u);
    EXPECT_EQ(prints[0].regions.at(0).copies, 3);
    EXPECT_EQ(prints[1].regions.at(0).copies, 1);
    EXPECT_EQ(ctx().requestedCopies, 3);
}

TEST_F(QkdContextTest, WithoutPartialImagesEveryLabelGoesWhole)
{
    open();
    ini(udpSettings(qkd3100()) + "[QKD3000]\r\nUsePartBmp=0\r\n");
    ASSERT_EQ(QKD3000InitPrinterFnSW(16, 1), 0);
    gdi::HBITMAP a = label(1);
    ASSERT_EQ(QKD3000SendLabel(&ctx(), a, 0, 1, {}), 0);
    gdi::deleteObject(a);
    EXPECT_FALSE(ctx().flags & qkd_flag::HoldsImage);
}

TEST_F(QkdContextTest, TheImageRowsArePackedIntoBlocksOfWholeRows)
{
    open();
    gdi::HBITMAP a = label(2);
    ASSERT_EQ(QKD3000SendLabel(&ctx(), a, 0, 1, {}), 0);
    gdi::deleteObject(a);
    // 150-byte rows: six to a block, never a row cut between two blocks.
    std::size_t rowBytes = 0;
    for (const auto& [length, number] : printer->blocks())
        if (length >= 150 && length % 150 == 0) {
            EXPECT_LE(length, 6u * 150u) << number;
            rowBytes += length;
        }
    EXPECT_EQ(rowBytes, 600u * 150u);
}

}  // namespace
}  // namespace printengine::testing
