// The network printers' link and operations against the tests' own
// printer on TCP and UDP: whole labels, changed bands, identical labels,
// lost datagrams and the printer's pause and resend requests, replies cut
// short or corrupt, silence, refusal and a connect left hanging, the
// settings text, the mapping of every failure, and the finish wait.
#include "rz_lan.h"
#include "dispatch.h"
#include "engine_fixture.h"
#include "imaging/dib.h"
#include "link_clock_fixture.h"
#include "rz_lan_printer.h"

#include "platform/test_cases.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <set>

namespace printengine::testing {
namespace {

namespace gdi = platform::gdi;

// Kept in host byte order: the settings text prints it as the hex digits 7F000001, and boundStream
// passes it through htonl before binding.
constexpr std::uint32_t kLoopback = 0x7F000001;

std::string settingsText(int printer, int id, int port, std::uint32_t address, int speed, int window, int udp)
{
    // The fields run together without separators: 2+2+5+8+3+4+2 = 26 characters, plus the
    // terminator. The widths are minimums, so a value with too many digits would shift the fields
    // after it. Printer 1, id 1, port 10000, loopback, 180, 20, UDP gives 0101 10000 7F000001 180
    // 0020 01, written without the spaces.
    char text[40];
    std::snprintf(text, sizeof text, "%02d%02d%05d%08X%03d%04d%02d", printer, id, port, address, speed, window, udp);
    return text;
}

// A label image: bytes per row (even), rows, white with black blocks; a set
// bit is white as in the engine's bitmaps.
struct Picture {
    // The width is counted in bytes, so images can only be multiples of 8 dots wide; 60 bytes are
    // 480 dots.
    int bytesPerRow, rows;
    std::vector<std::uint8_t> bits;
    Picture(int bpr, int r, unsigned seed) : bytesPerRow(bpr), rows(r), bits(std::size_t(bpr) * std::size_t(r), 0xFF)
    {
        // The fixed seed gives a test the same image on each run, and different seeds give one
        // test two different labels.
        std::mt19937 g(seed);
        for (int k = 0; k < 40; ++k) block(int(g() % unsigned(bpr)), int(g() % unsigned(r)), 3, 12);
    }
    // The start must lie inside the image or past its end, not before it. The part over the right
    // or bottom edge is cut off: 12 rows from row 395 of 400 blacken rows 395 to 399.
    void block(int byte, int row, int bytes, int height)
    {
        for (int y = row; y < std::min(rows, row + height); ++y)
            for (int x = byte; x < std::min(bytesPerRow, byte + bytes); ++x) bits[std::size_t(y * bytesPerRow + x)] = 0;
    }
    // The caller owns the returned handle and has to give it to gdi::deleteObject, as print()
    // does.
    gdi::HBITMAP bitmap() const { return gdi::createBitmap(bytesPerRow * 8, rows, 1, 1, bits.data()); }
};

class RzLanTest : public EngineTest {
protected:
    // The default link and the kept image belong to the process, not to the fixture. Without
    // closing the one and forgetting the other, a test's first label could be compared with the
    // last label of the test before it and go out as bands.
    void SetUp() override
    {
        EngineTest::SetUp();
        RZL_ExitLan(RZL_GetDefaultLan());
        RZL_ForgetKeptImage();
        state().printData.type = 15;
        state().printData.density = 120;  // 12 dots per mm
        state().printData.printerNo = 1;
        state().condition.type = 15;
        state().condition.printerNo = 1;
        state().condition.speed = 100;
        state().condition.contrast = 5;
        state().condition.cutNum = 1;
        auto& h = state().format.file.header;
        // Lengths are in tenths of a millimetre. 400 is 40 mm, at 12 dots per mm 480 dots or 60
        // bytes, which is the row width of nearly all pictures here; the gap of 30 becomes the 36
        // dots expected in the condition.
        h.sheetWidth = 400;  // 40 mm
        h.sheetHeight = 300;
        h.labelGap = 30;
        h.condition.speed = 100;
        // The hooks are global too, so the previous set is kept here and put back in TearDown.
        saved = linkUi();
        beeps = 0;
        // The lambda captures nothing, which is why the counter it raises has to be static. With
        // enableStop null, the link has to work without that hook.
        setLinkUi({.beep = [] { ++beeps; }, .enableStop = nullptr});
    }
    void TearDown() override
    {
        // The test's printer is a local of the test body and is already gone here, so the link is
        // closed with nobody at the other end. The base class is torn down last, the reverse of
        // SetUp.
        RZL_ExitLan(RZL_GetDefaultLan());
        RZL_ForgetKeptImage();
        setLinkUi(saved);
        EngineTest::TearDown();
    }
    // The printer's settings as the suite stores them, loaded and opened.
    void point(int port, bool udp, int window = 20)
    {
        // Writes the settings and loads them into the default link but does not connect; tests
        // that need a connection call RZL_OpenPrinterFnSW afterwards.
        ini("[RZ72Ze Info]\r\nRZLan01=" + settingsText(1, 1, port, kLoopback, 180, window, udp ? 1 : 0) + "\r\n");
        RZL_LoadLinkSettings(1);
    }
    RzLan* lan() { return RZL_GetDefaultLan(); }
    std::int16_t print(const Picture& p, std::uint16_t copies = 1)
    {
        gdi::HBITMAP b = p.bitmap();
        // With the last arguments 0 and 1 the link may send only what changed since the kept
        // image. Tests that need the whole image sent pass 1 and 0 instead. The result is signed,
        // so message 40019 comes back as -25517 and has to be cast to std::uint16_t before it is
        // compared.
        const std::int16_t r = RZL_P1L(lan(), copies, b, 0, 1);
        gdi::deleteObject(b);
        return r;
    }
    // Stands in for the link's time: tests read the waits from sleeps and move now forward, so
    // long time limits cost no real time.
    RecordingClock clock;
    LinkUi saved;
    // Static for the sake of the beep hook and therefore shared by the tests; SetUp sets it back
    // to 0.
    static inline int beeps = 0;
};

// ---- settings ----

struct SettingsCase {
    const char* name;
    const char* text;  // null: the key is missing
    // The order is printer, id, port, protocol, address, status speed, window. The text has the
    // protocol last, so the two can't be compared field by field from left to right.
    RzLanSettings want;
    // Says whether the settings are usable, which is apart from the field values: an address of
    // all ones is read as it stands and still gives false, while a zero port, zero speed or a
    // window of 0 or 100 is replaced by its default (10000, 180, 20) and gives true. A text that
    // ends after the address gets the defaults for the rest, UDP among them.
    bool loads;
};
WMS_CASE_PRINTS_NAME(SettingsCase)

const SettingsCase kSettingsCases[] = {
    {"missingIsTheDefault", nullptr, {1, 1, 10000, 1, 0, 180, 20}, false},
    {"everyField",
     "02031000"
     "10A0B0C01120000100",
     {2, 3, 10001, 0, 0x0A0B0C01, 120, 1},
     true},
    {"window0",
     "0101"
     "10000"
     "00000010"
     "180"
     "0000"
     "00",
     {1, 1, 10000, 0, 0x10, 180, 20},
     true},
    {"window100",
     "0101"
     "10000"
     "00000010"
     "180"
     "0100"
     "00",
     {1, 1, 10000, 0, 0x10, 180, 20},
     true},
    {"port0",
     "0101"
     "00000"
     "00000010"
     "180"
     "0020"
     "01",
     {1, 1, 10000, 1, 0x10, 180, 20},
     true},
    {"cutAfterTheAddress",
     "0101"
     "10000"
     "00000010",
     {1, 1, 10000, 1, 0x10, 180, 20},
     true},
    {"speed0",
     "0101"
     "10000"
     "00000010"
     "000"
     "0020"
     "00",
     {1, 1, 10000, 0, 0x10, 180, 20},
     true},
    {"allOnes",
     "0101"
     "10000"
     "FFFFFFFF"
     "180"
     "0020"
     "01",
     {1, 1, 10000, 1, 0xFFFFFFFF, 180, 20},
     false},
};

class RzLanSettingsText : public RzLanTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(RzLanSettingsText, Loads)
{
    const SettingsCase& k = GetParam();
    ini(k.text ? std::string("[RZ72Ze Info]\r\nRZLan01=") + k.text + "\r\n" : std::string());
    RzLanSettings s;
    // A value that no case expects, so a load that left the structure alone would fail, the
    // missing key included.
    s.printerNo = 99;
    EXPECT_EQ(RZL_LoadSettingsFnBL(&s, 1), k.loads);
    EXPECT_EQ(s.printerNo, k.want.printerNo);
    EXPECT_EQ(s.packetId, k.want.packetId);
    EXPECT_EQ(s.port, k.want.port);
    EXPECT_EQ(s.protocol, k.want.protocol);
    EXPECT_EQ(s.address, k.want.address);
    EXPECT_EQ(s.statusSpeed, k.want.statusSpeed);
    EXPECT_EQ(s.ackWindow, k.want.ackWindow);
}

INSTANTIATE_TEST_SUITE_P(Texts, RzLanSettingsText, ::testing::ValuesIn(kSettingsCases), platform::testing::CaseName{});

TEST_F(RzLanTest, SavingForPrinter3WritesItsNumberTwiceAndReadsBack)
{
    RzLanSettings s{.printerNo = 1,
                    .packetId = 7,
                    .port = 10002,
                    .protocol = 0,
                    .address = 0xC0A80035,
                    .statusSpeed = 150,
                    .ackWindow = 9};
    // The number passed in wins over the structure: printerNo 1 and packetId 7 are both written as
    // 03.
    RZL_SaveSettingsFnV(&s, 3);
    const std::string text = platform::testing::readFile(dir / "MARQUILL.INI");
    EXPECT_NE(text.find("RZLan03=0303"
                        "10002"
                        "C0A80035"
                        "150"
                        "0009"
                        "00"),
              std::string::npos)
        << text;
    RzLanSettings back;
    ASSERT_TRUE(RZL_LoadSettingsFnBL(&back, 3));
    // 3 and not the 7 put in above, because the id was replaced when the settings were saved.
    EXPECT_EQ(back.packetId, 3);
    EXPECT_EQ(back.address, 0xC0A80035u);
    EXPECT_EQ(back.ackWindow, 9);
    EXPECT_EQ(back.protocol, 0);
}

// ---- printing ----

class RzLanBothForms : public RzLanTest, public ::testing::WithParamInterface<bool> {
protected:
    // Selects the form for both sides; the printer and the stored settings must agree on it or the
    // link would not reach the printer.
    bool udp() const { return GetParam(); }
};

// Ends the test names in tcp or udp, where googletest would otherwise use the parameter's index.
std::string formName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "udp" : "tcp";
}

// Three labels in a row show the three ways an image is handled: sent whole, sent as the changed
// bands, and not sent at all because the printer still holds it. The order matters, since each
// step relies on the image kept from the one before.
TEST_P(RzLanBothForms, WholeLabelThenBandsThenNothing)
{
    RzLanPrinter printer(udp());
    point(printer.port(), udp());
    ASSERT_EQ(RZL_OpenPrinterFnSW(lan()), 0);
    Picture first(60, 400, 1);
    ASSERT_EQ(print(first, 2), 0);
    ASSERT_EQ(printer.labels().size(), 1u);
    EXPECT_EQ(printer.labels()[0].bits, first.bits);
    EXPECT_EQ(printer.labels()[0].copies, 2);
    EXPECT_FALSE(printer.labels()[0].asBands);
    const std::vector<std::uint8_t> c = printer.lastCondition();
    ASSERT_EQ(c.size(), 19u);
    // Two-byte values come low byte first: 480 is 0x01E0, so c[2] is 0xE0 and c[3] is 0x01.
    EXPECT_EQ(c[2] | c[3] << 8, 480);  // bytes per row x 8
    EXPECT_EQ(c[4] | c[5] << 8, 400);
    EXPECT_EQ(c[6] | c[7] << 8, 36);  // 3 mm at 12 dots per mm

    Picture second = first;  // a counter changes
    // Blackens 4 bytes by 20 rows, rows 200 to 219, and leaves the other 380 rows as they were, so
    // bands are enough to bring the printer up to date.
    second.block(10, 200, 4, 20);
    // The printer's command list grows over the whole test; this index cuts off what the first
    // label sent.
    const auto before = printer.commands().size();
    ASSERT_EQ(print(second), 0);
    ASSERT_EQ(printer.labels().size(), 2u);
    EXPECT_TRUE(printer.labels()[1].asBands);
    EXPECT_EQ(beeps, 1);
    EXPECT_GT(printer.bandFrames(), 0);
    EXPECT_EQ(printer.labels()[1].bits, second.bits);
    const auto afterBands = printer.commands();
    // Command 9 carries whole-image frames, so none of them may appear when the label goes as
    // bands.
    EXPECT_EQ(std::count(afterBands.begin() + static_cast<std::ptrdiff_t>(before), afterBands.end(), 9), 0);

    const auto mark = printer.commands().size();
    ASSERT_EQ(print(second), 0);
    const auto all = printer.commands();
    std::vector<std::uint8_t> sent(all.begin() + static_cast<std::ptrdiff_t>(mark), all.end());
    // The number of status commands in between is not what is tested, and they would upset the
    // exact comparison that follows.
    sent.erase(std::remove(sent.begin(), sent.end(), 3), sent.end());  // status the drain took
    // Only the condition (4) and the print command (10) are left; no image data goes for an
    // identical label.
    EXPECT_EQ(sent, (std::vector<std::uint8_t>{4, 10}));
    EXPECT_EQ(printer.labels().back().bits, second.bits);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(printer.malformed().empty()) << printer.malformed().front();
}

TEST_P(RzLanBothForms, ReprintSendsTheWholeImage)
{
    RzLanPrinter printer(udp());
    point(printer.port(), udp());
    ASSERT_EQ(RZL_OpenPrinterFnSW(lan()), 0);
    Picture p(60, 300, 2);
    ASSERT_EQ(print(p), 0);
    gdi::HBITMAP b = p.bitmap();
    const auto mark = printer.commands().size();
    // The same picture again, but with the arguments 1 and 0: command 9 must appear although the
    // kept image is identical.
    EXPECT_EQ(RZL_P1L(lan(), 1, b, 1, 0), 0);
    gdi::deleteObject(b);
    const auto all = printer.commands();
    EXPECT_GT(std::count(all.begin() + static_cast<std::ptrdiff_t>(mark), all.end(), 9), 0);
    EXPECT_FALSE(printer.labels().back().asBands);
}

TEST_P(RzLanBothForms, FinishTestHearsThePrinterEnd)
{
    RzLanPrinter printer(udp());
    point(printer.port(), udp());
    ASSERT_EQ(RZL_OpenPrinterFnSW(lan()), 0);
    ASSERT_EQ(print(Picture(60, 100, 3)), 0);
    // All three start at values the call must change, so the checks below can't pass on untouched
    // variables.
    std::uint16_t count = 9, message = 1;
    std::uint32_t valid = 0;
    EXPECT_EQ(RZL_IsPrintFinishedFnBL(lan(), &count, 0, 0, &message, &valid), 1);
    EXPECT_EQ(valid, 1u);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(printer.heard(6));  // the end notice
}

TEST_P(RzLanBothForms, FeedCutStartStop)
{
    RzLanPrinter printer(udp());
    point(printer.port(), udp());
    ASSERT_EQ(RZL_OpenPrinterFnSW(lan()), 0);
    // Nothing has been printed yet, so the width in the feed's condition can't come from an image;
    // it comes from the format header, 40 mm x 12 = 480 dots.
    EXPECT_EQ(RZL_FeedLabelFnUW(lan(), 0), 0);
    ASSERT_GE(printer.lastCondition().size(), 2u);
    EXPECT_EQ(printer.lastCondition()[0] | printer.lastCondition()[1] << 8, 0);  // no copies for a feed
    EXPECT_EQ(printer.lastCondition()[2] | printer.lastCondition()[3] << 8, 480);
    EXPECT_EQ(RZL_CutLabelFnUW(lan(), 0), 0);
    ASSERT_EQ(print(Picture(60, 100, 4)), 0);
    // Prints again without being given a bitmap: only a condition with the new number of copies
    // and a print command are needed.
    EXPECT_EQ(RZL_StartPrintFnSW(3), 0);
    EXPECT_EQ(printer.lastCondition()[0] | printer.lastCondition()[1] << 8, 3);
    EXPECT_EQ(RZL_StopPrtFnBL(lan()), 1);
    EXPECT_TRUE(lan()->flags & kRzStopped);
    // One byte for each print command, in the order of the calls: feed 0x80, cut 0x81, then the
    // label and the restart with 0x00. The stop adds none, as it goes out as command 27.
    EXPECT_EQ(printer.printBytes(), (std::vector<std::uint8_t>{0x80, 0x81, 0x00, 0x00}));
    EXPECT_EQ(printer.commands().back(), 27);
    // A new connection waited 300 or 100 ms after the last close.
    EXPECT_NE(std::find(clock.sleeps.begin(), clock.sleeps.end(), udp() ? 100u : 300u), clock.sleeps.end());
}

TEST_P(RzLanBothForms, RowsTooWideForAFrameAreRefusedBeforeSending)
{
    RzLanPrinter printer(udp());
    point(printer.port(), udp());
    ASSERT_EQ(RZL_OpenPrinterFnSW(lan()), 0);
    const auto mark = printer.commands().size();
    gdi::HBITMAP b = Picture(1370, 4, 5).bitmap();
    // 1370 bytes in one row are refused with 40019, the message a format without width gets as
    // well.
    EXPECT_EQ(static_cast<std::uint16_t>(RZL_P1L(lan(), 1, b, 1, 0)), 40019);
    gdi::deleteObject(b);
    // Neither a condition (4) nor an image frame (9) may have gone out, so the printer is not left
    // with half a label.
    const auto all = printer.commands();
    EXPECT_EQ(std::count(all.begin() + static_cast<std::ptrdiff_t>(mark), all.end(), 4), 0);
    EXPECT_EQ(std::count(all.begin() + static_cast<std::ptrdiff_t>(mark), all.end(), 9), 0);
}

TEST_P(RzLanBothForms, TheDispatchDrivesTheRoad)
{
    RzLanPrinter printer(udp());
    point(printer.port(), udp());
    ASSERT_EQ(RZL_OpenPrinterFnSW(lan()), 0);
    EXPECT_TRUE(TestPrinterReadyFnSW(1).ready);
    const Picture p(60, 200, 9);
    gdi::HBITMAP b = p.bitmap();
    ASSERT_EQ(PrintOneLabelFnSW(1, b), 0);
    gdi::deleteObject(b);
    ASSERT_EQ(printer.labels().size(), 1u);
    EXPECT_EQ(printer.labels()[0].bits, p.bits);
    std::uint16_t remaining = 5;
    std::uint32_t progress = 0;
    EXPECT_EQ(IsPrintFinishedFnSL(&remaining, &progress), 1);
    EXPECT_EQ(progress, 1u);
    EXPECT_EQ(CutLabelFnSW(), 0);
    EXPECT_EQ(StartPrintFnSW(2), 0);
    EXPECT_EQ(StopPrintFnSW(), 0);
    EXPECT_EQ(GetPrinterErrorFnUW(), 0);
    // Label, cut and restart, in the order of the calls; the stop does not show up as a print
    // byte.
    EXPECT_EQ(printer.printBytes(), (std::vector<std::uint8_t>{0x00, 0x81, 0x00}));
    EXPECT_TRUE(lan()->socket.isOpen());
    EXPECT_EQ(CloseLinkFnBL(15), 1);
    EXPECT_FALSE(lan()->socket.isOpen());
    // The link was closed just above, so the feed can reach the printer only by connecting again
    // by itself.
    FeedLabelFnV();
    EXPECT_EQ(printer.printBytes().back(), 0x80);
    EXPECT_TRUE(boxes.shown().empty());
    ClosePrintDeviceFnV(15);
    EXPECT_FALSE(lan()->flags & (kRzPrinting | kRzStopped));
}

INSTANTIATE_TEST_SUITE_P(Forms, RzLanBothForms, ::testing::Bool(), formName);

// ---- the printer's faults ----

struct FaultCase {
    const char* name;
    bool udp;
    std::uint32_t packet;  // counted from the first of the label's exchanges
    FaultStep step;
    bool prints;
    // Compared only when prints is false; the rows that print leave it at 0.
    std::uint16_t message;  // of a failed label
    // False for the one resend case in which the link goes on from the row the printer names: the
    // rows passed over do not arrive, and only the last row is compared.
    bool whole = true;      // the printer holds the whole image afterwards
};
WMS_CASE_PRINTS_NAME(FaultCase)

// The label's packets: 1 the condition, then the image frames (UDP: frame
// 2 is the first image frame), the print command last.
const FaultCase kFaultCases[] = {
    {"udpLostDatagram", true, 4, {Fault::Drop}, true, 0},
    {"udpLostFirstFrame", true, 2, {Fault::Drop}, true, 0},
    {"udpPause", true, 5, {Fault::Pause}, true, 0},
    {"udpResendFromTheLastRow", true, 6, {Fault::Resend, 0, 0}, true, 0, false},
    {"udpResendRowPastTheImage", true, 6, {Fault::Resend, 5000, 0}, false, 40372},
    {"udpCorruptReply", true, 1, {Fault::Corrupt}, true, 0},
    {"udpShortReply", true, 1, {Fault::Short}, true, 0},
    {"tcpCorruptReplyThenTheAnswer", false, 1, {Fault::Corrupt}, true, 0},
    {"tcpPrinterError117", false, 1, {Fault::ReplyCode, 0, 0, 117}, false, 40070},
    {"tcpReply113", false, 1, {Fault::ReplyCode, 0, 0, 113}, false, 40368},
    {"udpReply114", true, 1, {Fault::ReplyCode, 0, 0, 114}, false, 40366},
    {"tcpUnknownReply", false, 1, {Fault::ReplyCode, 0, 0, 200}, false, 40367},
};

class RzLanFaults : public RzLanTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(RzLanFaults, LabelPrintsWholeOrFailsWithItsMessage)
{
    const FaultCase& k = GetParam();
    RzLanPrinter printer(k.udp);
    point(printer.port(), k.udp, 3);
    ASSERT_EQ(RZL_OpenPrinterFnSW(lan()), 0);
    // Opening the link already took some exchanges, so the scripted packet is counted from here:
    // k.packet 1 is the label's condition.
    printer.script(printer.packets() + k.packet, k.step);
    Picture p(60, 500, 6);
    gdi::HBITMAP b = p.bitmap();
    // Passes 1 and 0 so that the whole image goes and the packet numbers in the table fall on
    // image frames.
    const std::int16_t r = RZL_P1L(lan(), 1, b, 1, 0);
    gdi::deleteObject(b);
    if (k.prints) {
        EXPECT_EQ(r, 0);
        ASSERT_EQ(printer.labels().size(), 1u);
        if (k.whole) {
            EXPECT_EQ(printer.labels()[0].bits, p.bits);
        }
        // The frame after a resend request starts where the printer asked.
        const std::size_t last = p.bits.size() - 60;
        // The last row is checked in the rows with whole false too: 500 rows of 60 bytes are 30000
        // bytes, so it starts at 29940.
        EXPECT_TRUE(std::equal(p.bits.begin() + static_cast<std::ptrdiff_t>(last), p.bits.end(),
                               printer.labels()[0].bits.begin() + static_cast<std::ptrdiff_t>(last)));
    } else {
        EXPECT_EQ(static_cast<std::uint16_t>(r), k.message);
        EXPECT_TRUE(printer.labels().empty());
    }
    EXPECT_TRUE(printer.malformed().empty()) << printer.malformed().front();
}

INSTANTIATE_TEST_SUITE_P(Script, RzLanFaults, ::testing::ValuesIn(kFaultCases), platform::testing::CaseName{});

// ---- replies with another printer's trailer ----

// A printer whose every reply ends otherwise than the link writes it: the
// replies are read by their length, every exchange of a label, its status
// and a second label goes through, and the log names the byte once.
struct TrailerCase {
    const char* name;
    bool udp;
    TrailerForm form;
    // Part of the line, not all of it. For the sum form it stops at 0x, because the byte that
    // follows depends on the reply.
    const char* logged;  // what the log line says of the trailer
};
WMS_CASE_PRINTS_NAME(TrailerCase)

const TrailerCase kTrailerCases[] = {
    {"tcpOtherEndByte", false, TrailerForm::OtherEnd, "taken with end byte 0x04 where 0x03 belongs"},
    {"udpOtherEndByte", true, TrailerForm::OtherEnd, "taken with end byte 0x04 where 0x03 belongs"},
    {"tcpSumForTheCheckByte", false, TrailerForm::SumCheck, "taken with check byte 0x"},
    {"udpSumForTheCheckByte", true, TrailerForm::SumCheck, "taken with check byte 0x"},
    {"tcpNoCheckByte", false, TrailerForm::NoCheck, "taken with no check byte"},
    {"udpNoCheckByte", true, TrailerForm::NoCheck, "taken with no check byte"},
    {"tcpNoTrailer", false, TrailerForm::NoTrailer, "taken with no end byte and no check byte"},
    {"udpNoTrailer", true, TrailerForm::NoTrailer, "taken with no end byte and no check byte"},
};

class RzLanTrailers : public RzLanTest, public ::testing::WithParamInterface<TrailerCase> {};

TEST_P(RzLanTrailers, EveryExchangeGoesThroughAndTheLogNamesTheByteOnce)
{
    const TrailerCase& k = GetParam();
    RzLanPrinter printer(k.udp);
    // Set before the link opens, so that the replies to the opening carry the odd trailer as well.
    printer.setTrailer(k.form);
    point(printer.port(), k.udp, 3);
    ASSERT_EQ(RZL_OpenPrinterFnSW(lan()), 0);
    // Different seeds, so the second label can't be skipped as identical and has image data to
    // exchange.
    const Picture first(60, 500, 6), second(60, 500, 7);
    ASSERT_EQ(print(first), 0) << lan()->wError;
    std::uint16_t count = 9, message = 1;
    std::uint32_t valid = 0;
    EXPECT_EQ(RZL_IsPrintFinishedFnBL(lan(), &count, 0, 0, &message, &valid), 1) << lan()->wError;
    EXPECT_EQ(valid, 1u);
    ASSERT_EQ(print(second), 0) << lan()->wError;
    ASSERT_EQ(printer.labels().size(), 2u);
    EXPECT_EQ(printer.labels()[0].bits, first.bits);
    EXPECT_EQ(printer.labels()[1].bits, second.bits);
    EXPECT_TRUE(printer.malformed().empty()) << printer.malformed().front();
    std::vector<std::string> lines;
    for (const std::string& t : trace)
        if (t.find("RZ-LAN: reply") != std::string::npos) lines.push_back(t);
    // One line for the opening, two labels and the finish test together. The assertion ends the
    // test on any other number, so lines[0] below exists.
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find(k.logged), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("127.0.0.1"), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Script, RzLanTrailers, ::testing::ValuesIn(kTrailerCases), platform::testing::CaseName{});

TEST_F(RzLanTest, ResendRequestShrinksTheWindowAndSavesIt)
{
    RzLanPrinter printer(true);
    point(printer.port(), true, 20);
    ASSERT_EQ(RZL_OpenPrinterFnSW(lan()), 0);
    // Losing one image datagram makes the printer ask for it again, and that request is what
    // shrinks the window.
    printer.script(printer.packets() + 4, {Fault::Drop});
    ASSERT_EQ(print(Picture(60, 800, 7)), 0);
    EXPECT_GE(printer.resendRequests(), 1);
    // This local hides the fixture's member of the same name, which holds the link's hooks.
    RzLanSettings saved;
    // Read back from the stored settings and not from the link, so the 14 that replaced 20 is
    // shown to last beyond this connection.
    ASSERT_TRUE(RZL_LoadSettingsFnBL(&saved, 1));
    EXPECT_EQ(saved.ackWindow, 14);
}

// ---- connection failures ----

// A stream socket bound to a loopback port the system chose, and the port.
std::pair<int, std::uint16_t> boundStream()
{
    // The caller gets an open descriptor and has to close it. The socket is bound but does not
    // listen, so connections are refused until listen() is called on it.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(kLoopback);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // The port was left at 0 for the bind, which lets the system choose; getsockname then fills in
    // the one it took.
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    return {fd, ntohs(a.sin_port)};
}

// A port with nothing listening: bound once, then freed.
std::uint16_t deadPort()
{
    const auto [fd, port] = boundStream();
    ::close(fd);
    return port;
}

TEST_F(RzLanTest, RefusedPortIs40363)
{
    point(deadPort(), false);
    EXPECT_EQ(RZL_OpenPrinterFnSW(lan()), -1);
    std::uint16_t message = 0;
    // A null address buffer is accepted when only the message is wanted.
    RZL_GetErrorInfo(lan(), nullptr, &message);
    EXPECT_EQ(message, 40363);
    EXPECT_TRUE(showed(0, 40363));
}

TEST_F(RzLanTest, SilentPrinterIs40356)
{
    RzLanPrinter printer(true);
    point(printer.port(), true);
    // Counted from the printer's start, so 1 is the first thing the link sends. UDP makes no
    // connection that could fail, so a missing reply is the only sign that nobody answers.
    printer.script(1, {Fault::Silence});  // the link check
    EXPECT_EQ(RZL_OpenPrinterFnSW(lan()), -1);
    EXPECT_EQ(rzLastMessage(), 40356);
}

TEST_F(RzLanTest, ConnectHangingOnAFullListenQueueIs40362)
{
    const auto [listener, port] = boundStream();
    ::listen(listener, 0);
    // Nobody accepts: the queue fills and the next connect hangs.
    std::vector<platform::net::LinkSocket> queue(3);
    // More connections than a backlog of 0 can hold; Linux drops further requests instead of
    // refusing them. The results are ignored, since some of these connects may time out
    // themselves, but the sockets must live until the link has tried, to keep the queue full.
    for (auto& q : queue) q.open(platform::net::LinkSocket::Kind::Stream, kLoopback, port, 200);
    point(port, false);
    EXPECT_EQ(RZL_OpenPrinterFnSW(lan()), -1);
    EXPECT_EQ(rzLastMessage(), 40362);
    ::close(listener);
}

TEST_F(RzLanTest, NeverOpenedIs40358AndNoAddressIs40360)
{
    // Gives the link a valid address first, so the 40358 below can only come from the link not
    // having been started.
    point(10000, false);
    EXPECT_EQ(RZL_CreateSocket(lan(), 0), -1);
    EXPECT_EQ(lan()->wError, 40358);
    // Set by hand to get past the first check without a printer, so that the address check is
    // reached.
    lan()->started = true;
    lan()->settings.address = 0;
    EXPECT_EQ(RZL_CreateSocket(lan(), 0), -1);
    EXPECT_EQ(lan()->wError, 40360);
}

// ---- error mapping ----

struct MappingCase {
    const char* name;
    std::uint16_t wError;
    // Numbered as in Winsock: 10060 timed out, 10061 refused, 10054 reset.
    std::int32_t socketError;
    std::uint16_t message;
    // What RZL_GetErrorInfo returns: the link's code when no message was found for it, otherwise
    // 0. Code 21 alone gives message 0 and returns 21; with a time-out beside it the socket error
    // supplies 40362 and 0 is returned. A code that has its own message wins over the socket
    // error, as 40356 does beside 10060.
    std::uint16_t unmapped;
};
WMS_CASE_PRINTS_NAME(MappingCase)

const MappingCase kMappingCases[] = {
    {"nothing", 0, 0, 0, 0},
    {"onlyATimeOut", 0, 10060, 40362, 0},
    {"onlyARefusal", 0, 10061, 40363, 0},
    {"onlyAReset", 0, 10054, 40361, 0},
    {"printerCode1", 1, 0, 40072, 0},
    {"printerCode14", 14, 0, 40364, 0},
    {"printerCode22", 22, 0, 40365, 0},
    {"printerCode24", 24, 0, 40099, 0},
    {"printerCode21Unmapped", 21, 0, 0, 21},
    {"printerCode21WithATimeOut", 21, 10060, 40362, 0},
    {"link40356", 40356, 10060, 40356, 0},
    {"link40070", 40070, 0, 40070, 0},
    {"pauseUnmapped", 40371, 0, 0, 40371},
    {"resendWithARefusal", 40372, 10061, 40363, 0},
};

class RzLanMapping : public RzLanTest, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(RzLanMapping, GivesTheMessage)
{
    const MappingCase& k = GetParam();
    // The last message is shared by the process, so one left by an earlier test is cleared first.
    setRzLastMessage(0);
    lan()->settings.address = 0xC0A80102;
    lan()->wError = k.wError;
    lan()->lastSocketError = k.socketError;
    char ip[32];
    // Not 0, so the cases that expect message 0 prove that it was written.
    std::uint16_t message = 1;
    EXPECT_EQ(RZL_GetErrorInfo(lan(), ip, &message), k.unmapped);
    EXPECT_EQ(message, k.message);
    EXPECT_STREQ(ip, "IP Address: 192.168.1.2");
}

INSTANTIATE_TEST_SUITE_P(Codes, RzLanMapping, ::testing::ValuesIn(kMappingCases), platform::testing::CaseName{});

// ---- the finish wait ----

struct LabelTimeCase {
    std::uint16_t length, speed;
    // Length is in tenths of a millimetre and speed in mm per second: 150 mm at 100 take 1500 ms.
    // The remainder is dropped on the way, so 309 at 150 gives 200 and not 206, and speed 0 gives
    // 0 instead of a division by zero.
    std::uint32_t ms;
};

class LabelTimes : public ::testing::TestWithParam<LabelTimeCase> {};

TEST_P(LabelTimes, FromLengthAndSpeed)
{
    EXPECT_EQ(RZL_LabelTimeMs(GetParam().length, GetParam().speed), GetParam().ms);
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelTimes,
                         ::testing::Values(LabelTimeCase{1500, 100, 1500}, LabelTimeCase{1500, 0, 0},
                                           LabelTimeCase{309, 150, 200}, LabelTimeCase{0, 50, 0}));

struct SilenceCase {
    const char* name;
    std::uint16_t formatSpeed;
    std::uint32_t silentMs;
    // 1 does not mean success here: together with message 40356 it says the wait was given up. 0
    // with message 0 means the caller should ask again.
    int finished;
    std::uint16_t message;
};
WMS_CASE_PRINTS_NAME(SilenceCase)

const SilenceCase kSilenceCases[] = {
    {"withinTheAllowance", 100, 5000, 0, 0},
    {"pastTheAllowance", 100, 20000, 1, 40356},
    {"fastFormatKeepsWaiting", 200, 60000, 0, 0},
    {"fastFormatNotForEver", 200, 200000, 1, 40356},
};

class RzLanSilence : public RzLanTest, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(RzLanSilence, FinishTestBoundsTheWait)
{
    const SilenceCase& k = GetParam();
    RzLanPrinter printer(true);
    printer.setQuietAfterPrint(true);
    point(printer.port(), true);
    // The format's speed changes how long silence is borne: at 100 the wait is over after 20
    // seconds, at 200 it still goes on after 60 and ends by 200.
    state().format.file.header.condition.speed = k.formatSpeed;
    ASSERT_EQ(RZL_OpenPrinterFnSW(lan()), 0);
    ASSERT_EQ(print(Picture(60, 100, 8)), 0);
    // Moves the link's clock without sleeping, and only after the label has gone, so the silence
    // counts from the print.
    clock.now += k.silentMs;
    std::uint16_t message = 0;
    // Null is passed for the count and the valid flag, which the call has to accept.
    EXPECT_EQ(RZL_IsPrintFinishedFnBL(lan(), nullptr, 0, 0, &message, nullptr), k.finished);
    EXPECT_EQ(message, k.message);
}

INSTANTIATE_TEST_SUITE_P(Waits, RzLanSilence, ::testing::ValuesIn(kSilenceCases), platform::testing::CaseName{});

TEST_F(RzLanTest, ReadyTestTakesPrinterError14AsReadyAndOthersNot)
{
    RzLanPrinter printer(false);
    point(printer.port(), false);
    ASSERT_EQ(RZL_OpenPrinterFnSW(lan()), 0);
    printer.setStatusError(14);
    // Error 14 has a message of its own, 40364 in the mapping table, but does not keep the printer
    // from taking a label.
    EXPECT_EQ(RZL_IsPrintReadyFnBL(lan()), 1);
    printer.setStatusError(3);
    EXPECT_EQ(RZL_IsPrintReadyFnBL(lan()), 0);
    std::uint16_t message = 0;
    RZL_GetErrorInfo(lan(), nullptr, &message);
    EXPECT_EQ(message, 40074);
}

TEST_F(RzLanTest, FeedOfAFormatWithoutWidthSendsNothing)
{
    // No printer is started and no link opened, so the 40019 has to come from the format check
    // before anything is sent. The width is then restored so that the height alone is at fault.
    state().format.file.header.sheetWidth = 0;
    EXPECT_EQ(RZL_FeedLabelFnUW(lan(), 0), 40019);
    state().format.file.header.sheetWidth = 400;
    state().format.file.header.sheetHeight = 0;
    EXPECT_EQ(RZL_FeedLabelFnUW(lan(), 0), 40020);
}

TEST_F(RzLanTest, TextCommandBringsTheVersion)
{
    RzLanPrinter printer(false);
    point(printer.port(), false);
    ASSERT_EQ(RZL_OpenPrinterFnSW(lan()), 0);
    char text[64] = {};
    std::uint32_t length = 0;
    // 10 is the length of getversion without its terminator. The reply's length is handed back in
    // the last argument, here 14, and the string below is built from it and not from a terminator.
    ASSERT_EQ(RZL_SendTextCommandFnBL(lan(), "getversion", 10, text, sizeof text, &length), 1);
    EXPECT_EQ(std::string(text, length), "RZ-LAN SIM 1.0");
}

}  // namespace
}  // namespace printengine::testing

namespace printengine::testing {
namespace {

// What the designer's settings page asks of the link.
TEST_F(RzLanTest, TheSettingsPageReadsTheVersionAndKeepsItsSettings)
{
    RzLanPrinter printer(false);
    point(printer.port(), false);
    // point() only loaded the settings, so the question has to open the link by itself and close
    // it afterwards.
    EXPECT_EQ(networkPrinterVersion(1), std::optional<std::string>{"RZ-LAN SIM 1.0"});
    EXPECT_FALSE(lan()->socket.isOpen()) << "the page's question leaves no link open";
    NetworkLinkSettings s = loadNetworkLinkSettings(1);
    EXPECT_EQ(s.port, printer.port());
    EXPECT_EQ(s.address, kLoopback);
    s.statusSpeed = 75;
    // 99 has to come back unchanged; a stored window of 100 would be read as the default 20.
    s.ackWindow = 99;
    s.udp = false;
    saveNetworkLinkSettings(s, 1);
    const NetworkLinkSettings back = loadNetworkLinkSettings(1);
    EXPECT_EQ(back.statusSpeed, 75);
    EXPECT_EQ(back.ackWindow, 99);
    EXPECT_FALSE(back.udp);
    // Not changed on the page, so it shows that saving does not disturb the other fields.
    EXPECT_EQ(back.port, printer.port());
}

TEST_F(RzLanTest, APrinterThatDoesNotAnswerHasNoVersion)
{
    // Nothing is expected to listen on this port; the answer is then an empty optional and not an
    // empty string.
    ini("[RZ72Ze Info]\r\nRZLan01=" + settingsText(1, 1, 9, kLoopback, 180, 20, 0) + "\r\n");
    EXPECT_FALSE(networkPrinterVersion(1));
}

}  // namespace
}  // namespace printengine::testing
