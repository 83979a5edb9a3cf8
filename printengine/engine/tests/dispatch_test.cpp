// Per-label dispatch by printer type on a surface the test draws itself:
// the road of every type, "not available" for the roads not driven here,
// the raster output of type 170 to memory and to a file, and the plug-in
// road over the test plug-in.
#include "dispatch.h"
#include "engine_fixture.h"
#include "error_confirm.h"
#include "plugin_fixture.h"
#include "surface.h"

#include "platform/test_cases.h"

#include <cstring>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace printengine::testing {
namespace {

namespace gdi = platform::gdi;

struct RoadCase {
    const char* name;
    std::uint16_t type;
    Road road;
    // Whether roadOps gives a table of operations for the road. It gives a null pointer for
    // Road::None.
    bool driven;
};
WMS_CASE_PRINTS_NAME(RoadCase)

const RoadCase kRoadCases[] = {
    {"scsi", 1, Road::Scsi, true},
    {"parallel", 9, Road::Parallel, true},
    {"card", 12, Road::Card, true},
    {"pci_card", 13, Road::PciCard, true},
    {"qkd", 16, Road::Qkd, true},
    {"rz_lan", 15, Road::RzLan, true},
    {"postek", 17, Road::Postek, true},
    {"printer_driver", 141, Road::WindowsDriver, true},
    {"raster", 170, Road::Raster, true},
    {"plug_in_in_the_table", 259, Road::PlugIn, true},
    {"plug_in_beyond_the_table", 300, Road::PlugIn, true},
    {"outside_below_128", 19, Road::None, false},
    {"outside_129", 129, Road::None, false},
    {"outside_171", 171, Road::None, false},
};

class Roads : public ::testing::TestWithParam<RoadCase> {};

TEST_P(Roads, ByType)
{
    EXPECT_EQ(roadOfType(GetParam().type), GetParam().road);
    EXPECT_EQ(roadOps(GetParam().road) != nullptr, GetParam().driven);
}

INSTANTIATE_TEST_SUITE_P(Engine, Roads, ::testing::ValuesIn(kRoadCases), platform::testing::CaseName{});

// A label the test draws: 20 dots wide (a 32-dot bitmap while printing),
// 3 rows, white but for two dots.
class DispatchTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Any surface left from before goes first, so that the label is drawn under the density
        // and type set below.
        FreeDrawSurfaceFnV();
        state().printData.density = 100;  // 10 dots per mm: 0.1 mm is one dot
        state().printData.type = kRasterType;
        state().FmtKindFlagDW |= 0x40000000u;
        drawLabel(20, 3, {{0, 0}, {19, 2}});
    }
    // A white label of width x height dots but for the black dots given.
    static void drawLabel(std::int16_t width, std::int16_t height, const std::vector<std::pair<int, int>>& black)
    {
        // The old surface must go before the new size is set, so that painting the background
        // makes one of that size.
        FreeDrawSurfaceFnV();
        SetDrawSizeFnV(width, height);
        ASSERT_EQ(PaintSheetBackgroundFnSW(), 0);
        // The dots have to come after the background, which would otherwise paint over them.
        // Failed ASSERTs above return from this helper alone, not from the test that called it.
        for (const auto& [x, y] : black) gdi::setPixel(dc(), x, y, gdi::rgb(0, 0, 0));
    }
    void TearDown() override
    {
        // The surface lives in the engine's state, so it is freed here and not left for the next
        // test.
        FreeDrawSurfaceFnV();
        EngineTest::TearDown();
    }
    static gdi::HDC dc() { return static_cast<gdi::HDC>(state().hDrawDC); }
    static gdi::HBITMAP label() { return static_cast<gdi::HBITMAP>(state().hLabelBmp); }

    // Header: 100, 3 rows, 20 dots, 3 bytes a row; then the rows top first,
    // 0 bits black.
    static std::string expectedRaster()
    {
        // The header takes 50 bytes, and what the digits do not fill stays NUL.
        std::string out(50, '\0');
        // Read as 100, 00003, 00020 and 0003: fields of 3, 5, 5 and 4 digits, 17 in all, without a
        // terminator.
        std::memcpy(out.data(), "10000003000200003", 17);
        // Dot 0 is the top bit of byte 0, so a black one leaves 0x7F. Dot 19 is in byte 2, which
        // starts at dot 16, and clears 0x10 there, leaving 0xEF. The 4 spare bits of the 24 stay
        // white. With three rows of 3 bytes the whole is 50 + 9 = 59 bytes.
        out += std::string("\x7F\xFF\xFF", 3) + std::string("\xFF\xFF\xFF", 3) + std::string("\xFF\xFF\xEF", 3);
        return out;
    }
};

TEST_F(DispatchTest, RasterToMemoryGivesTheHeaderAndTheRows)
{
    char buffer[100] = {};
    // Mode 2 writes to memory. The size goes in as the room in the buffer and comes back as the
    // length of the picture, so each print needs a fresh request.
    state().DelImgReq = {2, buffer, sizeof buffer};
    state().RemainNumUW = 3;
    EXPECT_EQ(PrintOneLabelFnSW(3, label()), 0);
    EXPECT_EQ(state().DelImgReq.size, 59);
    EXPECT_EQ(std::string(buffer, 59), expectedRaster());
    EXPECT_EQ(state().DelImgErrDW, 0u);
    EXPECT_EQ(state().RemainNumUW, 0) << "every copy counts as sent";
    EXPECT_TRUE(boxes.shown().empty());
}

// Each label's picture is its own: a larger, blacker label printed before
// leaves nothing in it.
TEST_F(DispatchTest, RasterAfterALargerLabelIsTheLabelsOwn)
{
    std::vector<std::pair<int, int>> all;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 40; ++x) all.emplace_back(x, y);
    drawLabel(40, 8, all);
    char large[200] = {};
    state().DelImgReq = {2, large, sizeof large};
    ASSERT_EQ(PrintOneLabelFnSW(1, label()), 0);
    // 40 dots fill 5 bytes a row with no spare bits, so 8 rows give 40 bytes after the header, 90
    // in all.
    ASSERT_EQ(state().DelImgReq.size, 50 + 8 * 5);
    EXPECT_EQ(std::string(large + 50, 5), std::string(5, '\0')) << "a black row";

    drawLabel(20, 3, {{0, 0}, {19, 2}});
    char buffer[100] = {};
    state().DelImgReq = {2, buffer, sizeof buffer};
    ASSERT_EQ(PrintOneLabelFnSW(1, label()), 0);
    EXPECT_EQ(state().DelImgReq.size, 59);
    EXPECT_EQ(std::string(buffer, 59), expectedRaster());
}

TEST_F(DispatchTest, RasterToATooSmallBufferOnlyTellsTheSize)
{
    char buffer[20];
    std::memset(buffer, 'x', sizeof buffer);
    state().DelImgReq = {2, buffer, sizeof buffer};
    // A buffer that is too small is not an error: the call answers 0, writes nothing into it and
    // reports the 59 bytes needed. The caller has to compare the size with its own.
    EXPECT_EQ(PrintOneLabelFnSW(1, label()), 0);
    EXPECT_EQ(state().DelImgReq.size, 59);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'x'));
    // A null buffer of size 0 is a way to ask for the length first.
    state().DelImgReq = {2, nullptr, 0};
    EXPECT_EQ(PrintOneLabelFnSW(1, label()), 0);
    EXPECT_EQ(state().DelImgReq.size, 59);
}

TEST_F(DispatchTest, RasterToAFileAndNoDebugPicture)
{
    // The request keeps a bare pointer to the path, so the string must outlive the print call. In
    // mode 1 the buffer field is the file's path and not a place to write to.
    const std::string path = (dir / "label.del").string();
    state().DelImgReq = {1, const_cast<char*>(path.c_str()), 0};
    EXPECT_EQ(PrintWithRetryFnSW(2, label()), 0);
    EXPECT_EQ(platform::testing::readFile(dir / "label.del"), expectedRaster());
    EXPECT_EQ(state().RemainNumUW, 0);
    for (const auto& entry : fs::directory_iterator(GetTempPathFnPUB()))
        EXPECT_NE(entry.path().extension(), ".bmp") << entry.path();
}

// With colour asked for on every printer type the surface is a colour one;
// the raster still holds one bit a dot, each colour the nearer of black and
// white.
TEST_F(DispatchTest, RasterOfAColourSurfaceIsItsBlackAndWhite)
{
    // Must come before drawLabel, since the setting decides what kind of surface is made there.
    ini("[System Data]\r\nColorFlag=2\r\n");
    drawLabel(20, 3, {{0, 0}, {19, 2}});
    gdi::setPixel(dc(), 10, 1, gdi::rgb(200, 0, 0));
    gdi::setPixel(dc(), 5, 1, gdi::rgb(255, 255, 200));
    gdi::BitmapDesc d;
    ASSERT_TRUE(gdi::getBitmap(label(), &d));
    // Without this the test could pass on a black and white surface and prove nothing about the
    // conversion.
    ASSERT_GT(d.bitsPixel, 1) << "the surface is a colour one";
    char buffer[100] = {};
    state().DelImgReq = {2, buffer, sizeof buffer};
    ASSERT_EQ(PrintOneLabelFnSW(1, label()), 0);
    EXPECT_EQ(state().DelImgErrDW, 0u);
    std::string expected = expectedRaster();
    // Row 1 starts at 50 + 3. Dot 10 is in its second byte, which starts at dot 8, and clears 0x20
    // there: 0xFF becomes 0xDF.
    expected[50 + 3 + 1] = '\xDF';  // the dark red dot prints, the pale yellow one does not
    EXPECT_EQ(std::string(buffer, 59), expected);
}

struct RasterFault {
    const char* name;
    std::int32_t mode;
    // 0 stands for a path in a folder that does not exist. Any other value is the full length,
    // with the leading slash.
    std::size_t pathLength;  // of the file mode's path
    std::uint32_t error;
};
WMS_CASE_PRINTS_NAME(RasterFault)

const RasterFault kRasterFaults[] = {
    {"path_of_260_characters", 1, 260, 2},
    {"folder_that_is_missing", 1, 0, 2},
    {"mode_minus_1", -1, 0, 3},  // mode 0 is an ordinary job's: the print folder
    {"mode_3", 3, 0, 3},
};

class RasterFaults : public DispatchTest, public ::testing::WithParamInterface<RasterFault> {};

TEST_P(RasterFaults, FailWithTheirErrorWord)
{
    const RasterFault& c = GetParam();
    std::string path = c.pathLength ? "/" + std::string(c.pathLength - 1, 'a') : (dir / "none" / "x.del").string();
    // 77 is a marker: seeing 0 afterwards proves that a refused mode resets the request.
    state().DelImgReq = {c.mode, path.data(), 77};
    EXPECT_EQ(PrintOneLabelFnSW(1, label()), -1);
    EXPECT_EQ(state().DelImgErrDW, c.error);
    // An unknown mode also wipes the request, pointer and size. For the file errors the test makes
    // no claim about them.
    if (c.error == 3) {
        EXPECT_EQ(state().DelImgReq.buffer, nullptr);
        EXPECT_EQ(state().DelImgReq.size, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Engine, RasterFaults, ::testing::ValuesIn(kRasterFaults), platform::testing::CaseName{});

TEST_F(DispatchTest, RasterRoadAnswersOfTheOtherOperations)
{
    EXPECT_EQ(RePrintOneLabelFnSW(label()), 0);
    EXPECT_EQ(FeedLabelFnUW(), 0);
    EXPECT_EQ(StartPrintFnSW(1), -1) << "a picture cannot restart copies";
    EXPECT_EQ(StopPrintFnSW(), -1);
    // A value the call would not produce by itself, so that an untouched variable can be told from
    // one set to 0.
    std::uint32_t progress = 7;
    EXPECT_EQ(IsPrintFinishedFnSL(nullptr, &progress), 0);
    EXPECT_EQ(progress, 7u) << "the raster road reports no progress";
    EXPECT_EQ(WaitPrintFinishedFnUW(), 0);
    EXPECT_EQ(GetPrinterErrorFnUW(), 0);
    // The answer is the type number 170 and not 0, so a caller must not take a non-zero result
    // here for a failure.
    EXPECT_EQ(CutLabelFnSW(), 170);
    EXPECT_EQ(InitPrintDeviceFnSW(state().printData), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

// Every operation on a road not driven here, and on a type outside every
// road: -1 (or the not-available message) after saying so, never success.
struct Operation {
    const char* name;
    // A function and not a ready result, because the label bitmap exists only after SetUp. The
    // state is read when the test makes the call.
    std::function<int()> call;
    // The operations that return an unsigned word give the message number; the others give -1.
    int refused;
};
WMS_CASE_PRINTS_NAME(Operation)

const Operation kOperations[] = {
    {"print_one", [] { return PrintOneLabelFnSW(1, static_cast<gdi::HBITMAP>(state().hLabelBmp)); }, -1},
    {"print_with_retry", [] { return PrintWithRetryFnSW(1, static_cast<gdi::HBITMAP>(state().hLabelBmp)); }, -1},
    {"reprint", [] { return RePrintOneLabelFnSW(static_cast<gdi::HBITMAP>(state().hLabelBmp)); }, -1},
    {"feed", [] { return int(FeedLabelFnUW()); }, kMsgNotAvailable},
    {"start", [] { return StartPrintFnSW(1); }, -1},
    {"stop", [] { return StopPrintFnSW(); }, -1},
    {"is_finished", [] { return IsPrintFinishedFnSL(nullptr, nullptr); }, -1},
    {"wait_finished", [] { return int(WaitPrintFinishedFnUW()); }, kMsgNotAvailable},
    {"last_error", [] { return int(GetPrinterErrorFnUW()); }, kMsgNotAvailable},
    {"init", [] { return InitPrintDeviceFnSW(state().printData); }, -1},
};

class NotDriven : public DispatchTest, public ::testing::WithParamInterface<Operation> {};

TEST_P(NotDriven, TypeOutsideEveryRoadSaysNotAvailable)
{
    state().printData.type = 171;
    EXPECT_EQ(GetParam().call(), GetParam().refused);
    // Exactly one box: print_with_retry must not ask again for a road that does not exist.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("printer type 171"), std::string::npos) << boxes.shown()[0].text;
}

INSTANTIATE_TEST_SUITE_P(Engine, NotDriven, ::testing::ValuesIn(kOperations), platform::testing::CaseName{});

// A QKD printer goes down its own road: without a printer address in the
// settings it cannot be opened, and says so.
TEST_F(DispatchTest, AQkdPrinterWithoutAnAddressIsRefusedByItsRoad)
{
    state().printData.type = 16;
    state().printData.printerNo = 1;
    // The road exists, so the refusal must carry its own message, 40334, and not the not-available
    // one.
    EXPECT_EQ(InitPrintDeviceFnSW(state().printData), -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, 40334)) << boxes.shown()[0].text;
}

// Binds the test plug-in, whose records of calls and labels are the evidence. The label is a 16 x
// 4 bitmap of the fixture's own, so these tests do not depend on the engine's drawing surface.
class PlugInRoad : public BoundPlugIn {
protected:
    void SetUp() override
    {
        BoundPlugIn::SetUp();
        label = gdi::createBitmap(16, 4, 1, 1, nullptr);
    }
    void TearDown() override
    {
        gdi::deleteObject(label);
        BoundPlugIn::TearDown();
    }
    // The plug-in's record of the labels, one list of fields per label.
    std::vector<std::vector<std::string>> sentLabels() const
    {
        std::vector<std::vector<std::string>> out;
        std::istringstream lines(labels());
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            // Splits one line at its blanks. Counted from 0, field 1 is the number of copies, 2
            // the size, 3 the speed, 4 the option in hex, and 5 changes with the picture.
            out.emplace_back(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
        }
        return out;
    }
    gdi::HBITMAP label = nullptr;
};

TEST_F(PlugInRoad, SendsFeedsAndReportsThroughThePlugIn)
{
    EXPECT_EQ(InitPrintDeviceFnSW(state().printData), 0);
    EXPECT_EQ(PrintOneLabelFnSW(2, label), 0);
    EXPECT_EQ(FeedLabelFnUW(), 0);
    std::uint16_t remaining = 4;
    std::uint32_t progress = 0;
    EXPECT_EQ(IsPrintFinishedFnSL(&remaining, &progress), 1);
    EXPECT_EQ(remaining, 0);
    EXPECT_EQ(progress, 1u);
    EXPECT_EQ(StopPrintFnSW(), 0);
    ClosePrintDeviceFnV(259);
    // The exact text also catches a call that is missing, repeated or out of order. It has two
    // finish calls for the one question asked above; the feed test further down shows a feed
    // followed by a finish.
    EXPECT_EQ(calls(), "259 open 1\n259 send 1\n259 feed 1\n259 finish 1\n259 finish 1\n259 stop 1\n259 close 1\n");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PlugInRoad, TheLabelAndItsCopiesReachThePlugIn)
{
    state().condition.speed = 150;
    EXPECT_EQ(PrintOneLabelFnSW(3, label), 0);
    gdi::HDC dc = gdi::createCompatibleDC(nullptr);
    gdi::HBITMAP old = gdi::selectObject(dc, label);
    // Changes a single dot, so the second label differs from the first in its picture alone.
    gdi::setPixel(dc, 5, 1, gdi::rgb(255, 255, 255));
    // Takes the label out of the device context before that is deleted, so the bitmap is free when
    // it is printed again.
    gdi::selectObject(dc, old);
    gdi::deleteDC(dc);
    EXPECT_EQ(PrintOneLabelFnSW(1, label), 0);
    const std::vector<std::vector<std::string>> sent = sentLabels();
    ASSERT_EQ(sent.size(), 2u) << labels();
    // Field 5 is compared with itself, which accepts any value: how the plug-in sums up the
    // picture does not matter here, just that the two labels differ.
    EXPECT_EQ(sent[0], (std::vector<std::string>{"1", "3", "16x4", "150", "0", sent[0][5]}));
    EXPECT_EQ(sent[1], (std::vector<std::string>{"1", "1", "16x4", "150", "0", sent[1][5]}));
    EXPECT_NE(sent[0][5], sent[1][5]) << "the second label differs by a dot";
}

struct PeelCase {
    const char* name;
    std::uint16_t option, speed;
    // The option is in hex: 0x10 asks for peeling and 0x100 is added for the sending, which gives
    // 110. Speed is capped at 100 for peeling, so 150 becomes 100 and 80 stays.
    const char* sentUnder;  // speed and option the plug-in saw
};
WMS_CASE_PRINTS_NAME(PeelCase)

const PeelCase kPeelCases[] = {
    {"fast_peel_slows_to_100", 0x10, 150, "100 110"},
    {"slow_peel_keeps_its_speed", 0x10, 80, "80 110"},
    {"bit_8_already_set_stays", 0x110, 150, "100 110"},
    {"no_peel_changes_nothing", 0x0, 150, "150 0"},
};

class Peeling : public PlugInRoad, public ::testing::WithParamInterface<PeelCase> {};

TEST_P(Peeling, SendsUnderThePeelConditionAndPutsItBack)
{
    const PeelCase& c = GetParam();
    state().condition.option = c.option;
    state().condition.speed = c.speed;
    EXPECT_EQ(PrintOneLabelFnSW(1, label), 0);
    const std::vector<std::vector<std::string>> sent = sentLabels();
    ASSERT_EQ(sent.size(), 1u) << labels();
    EXPECT_EQ(sent[0][3] + " " + sent[0][4], c.sentUnder);
    // The changed option and speed hold for the sending alone. If they stayed, the next label
    // would be printed under conditions the job did not ask for.
    EXPECT_EQ(state().condition.option, c.option);
    EXPECT_EQ(state().condition.speed, c.speed);
}

INSTANTIATE_TEST_SUITE_P(Engine, Peeling, ::testing::ValuesIn(kPeelCases), platform::testing::CaseName{});

// What the plug-in's answer to "finished?" means to the print window.
struct FinishCase {
    const char* name;
    int pluginAnswer;
    std::int32_t finished;
    std::uint32_t stopRequested;
};
WMS_CASE_PRINTS_NAME(FinishCase)

const FinishCase kFinishCases[] = {
    {"finished", 1, 1, 0},
    {"still_printing", 0, 0, 0},
    {"busy_two", 2, 0, 0},
    {"error", -1, 1, 0},
    {"waiting_minus_two", -2, 0, 0},
    {"stopped_asks_the_job_to_stop", -3, 1, 1},
    {"stopped_by_the_printer", -4, 1, 0},
};

class Finishing : public PlugInRoad, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(Finishing, AnswersThePrintWindow)
{
    // The script has to be in place before the call. For the answer -3 the line is "1 finish -3".
    script("1 finish " + std::to_string(GetParam().pluginAnswer) + "\n");
    std::uint16_t remaining = 5;
    std::uint32_t progress = 0;
    EXPECT_EQ(IsPrintFinishedFnSL(&remaining, &progress), GetParam().finished);
    // Of all the answers just -3 asks the job to stop. -1 and -4 also count as finished but leave
    // the request at 0.
    EXPECT_EQ(state().StopReqBL, GetParam().stopRequested);
    EXPECT_EQ(progress, 1u);
    // It started at 5, so the 0 must have been written by the call.
    EXPECT_EQ(remaining, 0) << "the plug-in's count comes back";
}

INSTANTIATE_TEST_SUITE_P(Engine, Finishing, ::testing::ValuesIn(kFinishCases), platform::testing::CaseName{});

TEST_F(PlugInRoad, AFeedForALabelWiderThanThePrinterSendsNothing)
{
    state().printData.largestWidth = 1000;
    // Widths are in tenths of a millimetre, so 1010 against 1000 is 1 mm too wide. The equal width
    // further down is accepted.
    state().format.file.header.sheetWidth = 1010;  // 1 mm wider
    FeedLabelFnV();
    EXPECT_TRUE(showed(0, 40019));
    // The width is checked before the plug-in is asked for anything, so its record stays empty.
    EXPECT_EQ(calls(), "");
    state().format.file.header.sheetWidth = 1000;
    FeedLabelFnV();
    EXPECT_EQ(calls(), "259 feed 1\n259 finish 1\n");
    EXPECT_TRUE(traced("End in dll"));
}

TEST_F(PlugInRoad, AnErrorNotResumedStopsTheJob)
{
    script("1 send 60400\n1 feed 60400\n");
    // Nobody at the screen: the plug-in's own error box (the job record
    // asks for it) and then the confirmation go to the responder, whose
    // Cancel stops the job.
    boxes.then(platform::ui::Button::Ok).then(platform::ui::Button::Cancel);
    EXPECT_EQ(PrintWithRetryFnSW(1, label), -1);
    // Cancel does more than fail this label: it sets the job's stop request, which the later
    // labels see.
    EXPECT_EQ(state().StopReqBL, 1u);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_NE(boxes.shown()[0].text.find("IP address is not set"), std::string::npos) << boxes.shown()[0].text;
    EXPECT_NE(boxes.shown()[1].text.find("IP address is not set"), std::string::npos) << boxes.shown()[1].text;
    // FeedLabelFnUW passes on the plug-in's own error number, where the print call above gives -1.
    EXPECT_EQ(FeedLabelFnUW(), 60400);
}

TEST_F(PlugInRoad, AnErrorResumedSendsAgain)
{
    script("1 send 60400\n");
    // Each failure: the plug-in's own box, then the confirmation.
    boxes.then(platform::ui::Button::Ok).then(platform::ui::Button::Ok);
    // The first Ok at a confirmation sends the label again, the script fails it again, and Cancel
    // ends it. Two failures with two boxes each make four.
    boxes.then(platform::ui::Button::Ok).then(platform::ui::Button::Cancel);
    EXPECT_EQ(PrintWithRetryFnSW(3, label), -1);
    EXPECT_EQ(boxes.shown().size(), 4u);
    // Two sends for three copies: the copies travel as a number within one send, so a line here is
    // an attempt and not a copy.
    EXPECT_EQ(calls(), "259 send 1\n259 send 1\n");
}

TEST_F(PlugInRoad, WithoutABoundPlugInTheRoadIsNotAvailable)
{
    // The type stays 259, so the road is still the plug-in's but has nothing behind it. The call
    // must then fail with the message and not go through an empty binding.
    FreePrinterPlugInFnBL(&state().plugIn);
    EXPECT_EQ(PrintOneLabelFnSW(1, label), -1);
    EXPECT_TRUE(showed(0, kMsgNotAvailable));
}

// A batch tool without a QApplication: no dialog can open, the job stops.
TEST_F(EngineTest, TheConfirmationDialogWithoutAnApplicationStops)
{
    ConfirmRecord record;
    // 0 is the answer that stops the job, so a program without a screen does not go on after an
    // error nobody could confirm.
    EXPECT_EQ(RunPrtConfirmDialogFnSW(record), 0);
    EXPECT_TRUE(traced("without an application"));
}

}  // namespace
}  // namespace printengine::testing
