// The parallel-port road through the RZ53S driver to the simulated
// printer: the driver loaded on demand (and 40159 when it cannot be), the
// initialisation's base parameters, the upload before every label parsed
// here from the bytes the printer took, each copy rebuilt by the printer
// and compared dot by dot with the label mirrored and shifted by the test,
// a failed copy and the restart of what was left, the feed, the cut and
// the ready test's head-life counter.
#include "dispatch.h"
#include "engine_fixture.h"
#include "port_devices.h"
#include "port_label_e2e.h"
#include "port_roads.h"
#include "printer_types.h"
#include "surface.h"

#include "drivers/rz53s.h"
#include "platform/device/simulated_hardware.h"
#include "platform/test_cases.h"
#include "printengine/protocols/raster.h"

#include <map>

namespace printengine::testing {
namespace {

namespace gdi = platform::gdi;
namespace dev = platform::device;
using dev::testing::Picture;
using dev::testing::SimulatedParallelPrinter;

// One command the printer took, as the test reads the bytes: the command,
// then a count byte and that many pairs (112, 80), a count byte and the
// map (90), or nothing.
struct Command {
    std::uint8_t code = 0;
    std::map<int, std::uint16_t> pairs;
    std::vector<int> order;
    std::size_t count = 0;
};

std::vector<Command> commandsOf(const std::vector<std::uint8_t>& raw)
{
    std::vector<Command> out;
    for (std::size_t i = 0; i < raw.size();) {
        Command c;
        c.code = raw[i++];
        if (c.code == 112 || c.code == 80) {
            c.count = raw.at(i++);
            for (std::size_t k = 0; k < c.count; ++k, i += 3) {
                c.pairs[raw.at(i)] = static_cast<std::uint16_t>(raw.at(i + 1) << 8 | raw.at(i + 2));
                c.order.push_back(raw.at(i));
            }
        } else if (c.code == 90) {
            c.count = raw.at(i++);
            i += c.count;
        }
        out.push_back(c);
    }
    return out;
}

class ParallelRoad : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        printer = std::make_shared<SimulatedParallelPrinter>();
        printer->setAckMode(true);
        ports.attach(0x378, 3, printer);
        setDriverLoader([this](const std::string& name) {
            loads.push_back(name);
            if (!driverPresent) return false;
            driver = std::make_unique<drivers::rz53s::Driver>(
                driverIo(), std::vector{drivers::rz53s::PortSlot{.controller = 0x378, .io = &ports}},
                drivers::rz53s::Options{.shortPolls = 500, .longPolls = 5000});
            return driver->DriverEntry() == dev::kStatusSuccess;
        });
        setPortSleeper([this](int ms) { sleeps.push_back(ms); });
        portState() = PortState{};
        ini("[Printer Data]\r\nType3=378 0 0\r\nType9=378 0 0\r\nType6=378 0 0\r\n");
        auto& h = state().format.file.header;
        h.sheetWidth = 400;  // 40 x 10 mm at 8 dots per mm: 320 x 80 dots
        h.sheetHeight = 100;
        h.labelGap = 30;
        state().condition.speed = 100;
        state().condition.contrast = 40;
    }
    void TearDown() override
    {
        if (driver) driver->DriverUnload();
        setDriverLoader(nullptr);
        setPortSleeper(nullptr);
        portState() = PortState{};
        EngineTest::TearDown();
    }
    int init(std::uint16_t type)
    {
        YvPrPrintData data{};
        data.type = type;
        state().printData.type = type;
        const int r = InitPrintDeviceFnSW(data);
        state().printData = data;
        return r;
    }
    // A label of the format's size (40 x 10 mm) with dots the test sets.
    void drawLabel(const std::vector<std::pair<int, int>>& black)
    {
        FreeDrawSurfaceFnV();
        SetDrawSizeFnV(400, 100);  // 0.1 mm
        ASSERT_EQ(PaintSheetBackgroundFnSW(), 0);
        for (const auto& [x, y] : black) gdi::setPixel(dc(), x, y, gdi::rgb(0, 0, 0));
        const auto raster = protocols::rasterOf(label());
        ASSERT_TRUE(raster);
        w = state().printData.density * 40 / 10;  // 40 x 10 mm
        h = state().printData.density * 10 / 10;
        ASSERT_EQ(raster->width, w);
        ASSERT_EQ(raster->height, h);
        printer->expectLabel(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
    }
    static gdi::HDC dc() { return static_cast<gdi::HDC>(state().hDrawDC); }
    static gdi::HBITMAP label() { return static_cast<gdi::HBITMAP>(state().hLabelBmp); }

    dev::SimulatedPorts ports;
    std::shared_ptr<SimulatedParallelPrinter> printer;
    std::unique_ptr<drivers::rz53s::Driver> driver;
    bool driverPresent = true;
    int w = 0, h = 0;  // the label in dots
    std::vector<std::string> loads;
    std::vector<int> sleeps;
};

TEST_F(ParallelRoad, InitialisationLoadsTheDriverOnceAndSendsTheSixBaseParameters)
{
    printer->setReply(0x53, {1, 2, 3, 4, 5, 6, 217, 90});
    ASSERT_EQ(init(3), 0);
    EXPECT_EQ(loads, std::vector<std::string>{"RZ53S"});
    const std::vector<Command> got = commandsOf(printer->raw());
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].code, 112);
    EXPECT_EQ(got[0].order, (std::vector<int>{56, 57, 58, 50, 51, 55}));
    EXPECT_EQ(got[0].pairs.at(58), 2296);
    EXPECT_EQ(got[0].pairs.at(50), 320);
    EXPECT_EQ(state().printData.extra, 6) << "the sixth status word";
    ASSERT_EQ(init(3), 0);
    EXPECT_EQ(loads.size(), 1u) << "the device is there: nothing to load";
}

TEST_F(ParallelRoad, ADriverThatCannotBeLoadedRefusesWith40159)
{
    driverPresent = false;
    EXPECT_EQ(init(9), -1);
    EXPECT_TRUE(showed(0, kMsgNoDriverService));
    EXPECT_TRUE(printer->raw().empty());
}

// The driver's own library, loaded by its full path: without a parallel
// port on this machine its DriverEntry makes no device, which refuses the
// printer as a driver that cannot be started.
TEST_F(ParallelRoad, TheDriverLibraryLoadsByFullPathAndWithoutAPortMakesNoDevice)
{
    if (std::filesystem::exists("/dev/parport0")) GTEST_SKIP() << "a real parallel port: not driven by tests";
    setDriverLoader(nullptr);
    setDriverFolder(dir / "nowhere");
    EXPECT_EQ(init(3), -1);
    EXPECT_TRUE(traced("libRZ53S.so cannot be loaded"));
    setDriverFolder(RZ53S_FOLDER);
    EXPECT_EQ(init(3), -1);
    EXPECT_TRUE(traced("DriverEntry answered 0xC000000E"));
    EXPECT_TRUE(showed(1, kMsgNoDriverService));
    setDriverFolder({});
}

TEST_F(ParallelRoad, ANegativeDelayCountIsNotCalibrated)
{
    ini("[Printer Data]\r\nType3=378 0 65535\r\n");
    EXPECT_EQ(init(3), -1);
    EXPECT_TRUE(showed(0, 40031));
}

struct CopyCase {
    std::string name;
    std::uint16_t type;
    int copies;
    std::size_t pairs;
};
WMS_CASE_PRINTS_NAME(CopyCase)
class ParallelCopies : public ParallelRoad, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(ParallelCopies, GoAfterTheirUploadEachAWholeLabel)
{
    const CopyCase& c = GetParam();
    ASSERT_EQ(init(c.type), 0);
    drawLabel({{0, 0}, {5, 3}, {100, 40}, {319, 79}});
    const std::size_t before = commandsOf(printer->raw()).size();
    ASSERT_EQ(PrintOneLabelFnSW(static_cast<std::uint16_t>(c.copies), label()), 0);
    const std::vector<Command> got = commandsOf(printer->raw());
    ASSERT_EQ(got.size(), before + 1);
    EXPECT_EQ(got.back().code, 112) << "the first upload of a size";
    EXPECT_EQ(got.back().count, c.pairs);
    EXPECT_EQ(got.back().pairs.at(1), w);
    EXPECT_EQ(got.back().pairs.at(27), c.copies);
    ASSERT_EQ(printer->labels().size(), static_cast<std::size_t>(c.copies));
    const Picture& p = printer->labels().back();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(p.dot(x, y), gdi::getPixel(dc(), x, y) == gdi::rgb(0, 0, 0)) << x << "," << y;
    EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 10), c.copies) << "a pause before each copy";
    EXPECT_EQ(state().RemainNumUW, 0);

    ASSERT_EQ(PrintOneLabelFnSW(1, label()), 0);
    EXPECT_EQ(commandsOf(printer->raw()).back().code, 80) << "the same size again";
}

const CopyCase kCopies[] = {
    {"rz53_one", 3, 1, 88},
    {"rz53_three", 3, 3, 88},
    {"rz72_two", 6, 2, 88},
    {"rz53r_two", 9, 2, 91},
};
INSTANTIATE_TEST_SUITE_P(Rz53s, ParallelCopies, ::testing::ValuesIn(kCopies), platform::testing::CaseName{});

struct TurnCase {
    std::string name;
    std::uint32_t formatFlags;
    int shift;
};
WMS_CASE_PRINTS_NAME(TurnCase)
class ParallelTurns : public ParallelRoad, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(ParallelTurns, MirrorAndShiftTheLabelDotByDot)
{
    const TurnCase& c = GetParam();
    ASSERT_EQ(init(3), 0);
    state().portParams.at(95) = c.shift;
    state().format.file.header.formatFlags = c.formatFlags;
    std::vector<std::pair<int, int>> black;
    for (int i = 0; i < 60; ++i) black.emplace_back(20 + i * 3 + (i % 5), 5 + i);
    drawLabel(black);
    ASSERT_EQ(PrintOneLabelFnSW(1, label()), 0);
    ASSERT_EQ(printer->labels().size(), 1u);
    const Picture& p = printer->labels().back();
    const int width = static_cast<int>(p.width);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int sx = x - c.shift, sy = y;
            if (c.formatFlags & 0x1) sx = width - 1 - sx;
            if (c.formatFlags & 0x2) sy = h - 1 - sy;
            const bool black = sx >= 0 && sx < width && gdi::getPixel(dc(), sx, sy) == gdi::rgb(0, 0, 0);
            ASSERT_EQ(p.dot(x, y), black) << x << "," << y;
        }
    }
}

const TurnCase kTurns[] = {
    {"plain", 0, 0},   {"mirrored_rows", 0x1, 0}, {"upside_down", 0x2, 0},
    {"both", 0x3, 0},  {"right_3", 0, 3},         {"left_3", 0, -3},
    {"right_8", 0, 8}, {"left_8", 0, -8},         {"mirrored_and_right_3", 0x1, 3},
};
INSTANTIATE_TEST_SUITE_P(Rz53s, ParallelTurns, ::testing::ValuesIn(kTurns), platform::testing::CaseName{});

TEST_F(ParallelRoad, AFailedCopyLeavesItsCountAndARestartPrintsWhatIsLeft)
{
    ASSERT_EQ(init(3), 0);
    drawLabel({{1, 1}});
    printer->giveUpAtRow(40, 3);
    EXPECT_EQ(PrintOneLabelFnSW(4, label()), -1);
    EXPECT_EQ(GetPrintErrorCodeFnUW(), 40081) << "what the retry's confirmation shows";
    EXPECT_EQ(state().RemainNumUW, 4) << "the first copy failed";
    const std::vector<Command> got = commandsOf(printer->raw());
    EXPECT_EQ(got.back().code, 80);
    EXPECT_EQ(got.back().pairs.at(58), 2296) << "parameter 58 put back before the user decides";

    printer->giveUpAtRow(~0u, 0);
    const std::size_t before = printer->labels().size();
    portState().kept.printed = 1;  // as after a stop with one copy out
    EXPECT_EQ(PrintOneLabelFnSW(0, nullptr), 0);
    EXPECT_EQ(printer->labels().size() - before, 3u) << "total less printed";
}

// Peeling: each copy waits for four clear readings of the peel sensor
// (status word 2 x 25 / 64 below 50) at no more than speed 100; the
// speed, the contrast and the peel bit are back afterwards.
TEST_F(ParallelRoad, PeelingWaitsAtEachCopyAtSpeed100)
{
    printer->setReply(0x53, {0, 0, 120, 0, 0, 3, 186, 90});  // 120 x 25 / 64 = 46: clear
    ASSERT_EQ(init(3), 0);
    drawLabel({{3, 3}});
    state().condition.option = 0x10;
    state().condition.speed = 150;
    state().condition.contrast = 80;
    const auto readsBefore = std::count(printer->commands().begin(), printer->commands().end(), 0x53);
    ASSERT_EQ(PrintOneLabelFnSW(3, label()), 0);
    EXPECT_EQ(printer->labels().size(), 3u);
    EXPECT_EQ(std::count(printer->commands().begin(), printer->commands().end(), 0x53) - readsBefore, 3 * 4)
        << "four status reads before each copy";
    for (const Command& c : commandsOf(printer->raw())) {
        if (c.count != 88) continue;
        EXPECT_EQ(c.pairs.at(4), 100 * 80 / 10) << "speed 100 while peeling";
        EXPECT_EQ(c.pairs.at(5), 44) << "the contrast the model allows at speed 100: C8a row 90, extra 3";
    }
    EXPECT_EQ(state().condition.speed, 150);
    EXPECT_EQ(state().condition.contrast, 80);
    EXPECT_EQ(state().condition.option, 0x10);
}

TEST_F(ParallelRoad, ASensorThatStaysCoveredWaitsAndAStopAsksFirst)
{
    printer->setReply(0x53, {0, 0, 200, 0, 0, 3, 186, 90});  // 200 x 25 / 64 = 78: the label is still there
    ASSERT_EQ(init(3), 0);
    drawLabel({{3, 3}});
    state().condition.option = 0x10;
    state().StopReqBL = 1;
    boxes.then(platform::ui::Button::Yes);
    EXPECT_EQ(PrintOneLabelFnSW(2, label()), -1);
    EXPECT_TRUE(showed(0, 50011));
    EXPECT_TRUE(printer->labels().empty());
    EXPECT_EQ(state().RemainNumUW, 2);
}

// Rows past the driver's 320-byte row buffer are refused before anything
// goes to the printer.
TEST_F(ParallelRoad, ALabelWiderThanTheRowBufferIsRefusedBeforeAnythingIsSent)
{
    ASSERT_EQ(init(3), 0);
    const gdi::HBITMAP wide = gdi::createBitmap(2568, 4, 1, 1, nullptr);  // 322 bytes a row
    const std::size_t before = printer->raw().size();
    EXPECT_EQ(PrintOneLabelFnSW(1, wide), -1);
    EXPECT_EQ(GetPrintErrorCodeFnUW(), 40019);
    EXPECT_EQ(printer->raw().size(), before) << "no upload";
    EXPECT_TRUE(printer->labels().empty());
    gdi::deleteObject(wide);
}

TEST_F(ParallelRoad, FeedAndCutSendTheirCommands)
{
    ASSERT_EQ(init(9), 0);
    EXPECT_EQ(FeedLabelFnUW(), 0);
    EXPECT_EQ(commandsOf(printer->raw()).back().code, 112) << "the feed's upload";
    printer->setFeedCode(1);
    EXPECT_EQ(FeedLabelFnUW(), 40080);
    EXPECT_EQ(CutLabelFnSW(), 0) << "the dispatch hands the cut to the road";
    EXPECT_EQ(commandsOf(printer->raw()).back().code, 67);
}

struct ReadyCase {
    std::string name;
    std::vector<std::uint8_t> counter;  // as the printer answers command 66, least significant first
    std::uint16_t message;
};
WMS_CASE_PRINTS_NAME(ReadyCase)
class ParallelReady : public ParallelRoad, public ::testing::WithParamInterface<ReadyCase> {};

TEST_P(ParallelReady, ComparesTheDistanceWithTheHeadLife)
{
    ASSERT_EQ(init(3), 0);
    state().portParams.at(11) = 30;  // km
    if (!GetParam().counter.empty()) printer->setReply(0x42, GetParam().counter);
    if (GetParam().counter.empty()) printer->stall(SimulatedParallelPrinter::Stall::PieceLow);
    const ReadyAnswer got = TestPrinterReadyFnSW(1);
    EXPECT_TRUE(got.ready);
    EXPECT_EQ(got.message, GetParam().message);
    EXPECT_EQ(commandsOf(printer->raw()).back().code, 122);
}

// 8 dots a mm: the printer counts dots.
const ReadyCase kReady[] = {
    {"past_the_limit", {0x00, 0xD0, 0x12, 0x13}, 40058},  // 320,000,000 dots = 40,000 km... 40,000,000 mm
    {"within_the_limit", {0x00, 0x10, 0x27, 0x00}, 0},    // 2,560,000 dots = 320,000 mm
    {"counter_unreadable_is_unknown", {}, 0},
};
INSTANTIATE_TEST_SUITE_P(Rz53s, ParallelReady, ::testing::ValuesIn(kReady), platform::testing::CaseName{});

// The whole label through YvPrintLabel on each parallel type: both codes
// read back from every copy the printer rebuilt.
struct E2eCase {
    std::string name;
    std::uint16_t type;
    std::uint16_t copies;
};
WMS_CASE_PRINTS_NAME(E2eCase)
using ParallelE2e = E2eOn<ParallelRoad, E2eCase>;
class ParallelE2eStop : public E2eOn<ParallelRoad, int> {};

TEST_P(ParallelE2e, EveryCopyReadsBackAsItsComposedCodes)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    const E2eCase& c = GetParam();
    loadE2eLabel(dir / "label.fmt", c.type);
    ASSERT_EQ(init(c.type), 0);
    const std::uint16_t density = state().printData.density;
    printer->expectLabel(e2eDots(kE2eWidth, density), e2eDots(kE2eHeight, density));
    state().CopyNumUW = c.copies - 1;  // the copies after the first
    ASSERT_EQ(YvPrintLabel(), 0) << portState().PortMsgUW << " " << GetPrintErrorCodeFnUW();
    for (const auto& b : boxes.shown()) ADD_FAILURE() << b.text;
    ASSERT_EQ(printer->labels().size(), c.copies);
    for (std::size_t i = 0; i < printer->labels().size(); ++i)
        expectE2eCodes(printer->labels()[i], dir / ("copy" + std::to_string(i) + ".pbm"));
}

const E2eCase kE2e[] = {
    {"rz53", 3, 2},
    {"rz72", 6, 1},
    {"rz53r", 9, 3},
};
INSTANTIATE_TEST_SUITE_P(Rz53s, ParallelE2e, ::testing::ValuesIn(kE2e), platform::testing::CaseName{});

// A stop in the middle of a job: the second of three copies given up by
// the printer, the confirmation answered with OK, and the restart sends
// what is left (the total less the copy printed), each reading back whole.
TEST_F(ParallelE2eStop, TheRestartAfterAStopPrintsTheTotalLessThePrinted)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    loadE2eLabel(dir / "label.fmt", 3);
    ASSERT_EQ(init(3), 0);
    const std::uint16_t density = state().printData.density;
    printer->expectLabel(e2eDots(kE2eWidth, density), e2eDots(kE2eHeight, density));
    printer->giveUpAtRow(40, 3, 1);
    boxes.then(platform::ui::Button::Ok);
    SetErrorModeFnV(1);     // the stop is asked about
    state().CopyNumUW = 2;  // three in all
    ASSERT_EQ(YvPrintLabel(), 0) << portState().PortMsgUW << " " << GetPrintErrorCodeFnUW();
    SetErrorModeFnV(0);
    EXPECT_EQ(boxes.shown().size(), 1u) << "the stop confirmed once";
    ASSERT_EQ(printer->labels().size(), 3u) << "one before the stop, two after the restart";
    for (std::size_t i = 0; i < printer->labels().size(); ++i)
        expectE2eCodes(printer->labels()[i], dir / ("copy" + std::to_string(i) + ".pbm"));
}

}  // namespace
}  // namespace printengine::testing
