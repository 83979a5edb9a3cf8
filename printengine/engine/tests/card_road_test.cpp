// The interface-card road through the YVRZPCI driver to the simulated card
// on a fake sysfs tree: the device and the card's base at the printer
// preparation (the key written back), the initialisation, the upload before
// every label parsed here from the bytes the card latched, the label
// rebuilt by the card and compared dot by dot with the label mirrored and
// shifted by the test, the feed, the stop, and the ready test's settings
// and head-life checks.
#include "dispatch.h"
#include "engine_fixture.h"
#include "port_devices.h"
#include "port_label_e2e.h"
#include "port_roads.h"
#include "printer_types.h"
#include "settings.h"
#include "surface.h"

#include "drivers/yvrzpci.h"
#include "platform/device/fake_sysfs.h"
#include "platform/device/simulated_hardware.h"
#include "platform/test_cases.h"
#include "printengine/protocols/portprn/params.h"
#include "printengine/protocols/raster.h"

#include <map>

namespace printengine::testing {
namespace {

namespace gdi = platform::gdi;
namespace dev = platform::device;
using dev::testing::Picture;
using dev::testing::SimulatedCard;

// Base addresses of the function's two I/O ranges. The tests expect the printer preparation to
// settle on the second one, kRange2, where the card under test answers.
constexpr std::uint32_t kRange1 = 0xE100, kRange2 = 0xE000;

// A counter that moves a fixed step a look, so that the driver's measured
// poll limit stays small.
class SteppingCounter final : public dev::Counter {
public:
    // At 1,000,000 ticks a second, each look moves the clock on by 20 seconds, so a measured wait
    // runs out after very few looks. The member is mutable because ticks() is const.
    std::uint64_t ticks() const override { return now_ += 20'000'000; }
    std::uint64_t frequency() const override { return 1'000'000; }

private:
    mutable std::uint64_t now_ = 0;
};

// The last upload in the bytes the card latched: 112 or 80, the count
// byte, the pairs.
struct Upload {
    // The road sends 112 with a label that is new to the card and 80 when the same label is
    // printed again.
    std::uint8_t command = 0;
    std::size_t count = 0;
    std::map<int, std::uint16_t> pairs;
};

// Scans from the end, so the first match is the newest upload. A match needs the command byte, a
// count equal to expected and room for all the pairs. With no match, as for empty input, the
// result is empty.
std::optional<Upload> lastUpload(const std::vector<std::uint8_t>& b, std::size_t expected)
{
    for (std::size_t i = b.size(); i-- > 0;) {
        if ((b[i] != 112 && b[i] != 80) || i + 1 >= b.size() || b[i + 1] != expected) continue;
        // Each pair takes three bytes. A 112 or 80 that is really a value inside the last upload
        // is passed over here when too few bytes follow it to hold a complete set of pairs.
        if (i + 2 + 3 * expected > b.size()) continue;
        Upload u{b[i], expected, {}};
        for (std::size_t k = 0; k < expected; ++k) {
            const std::size_t at = i + 2 + 3 * k;
            // The parameter number comes first, then its value with the high byte leading: the
            // bytes 27, 0, 2 become pairs[27] = 2. If a number came twice, the later value would
            // stand.
            u.pairs[b[at]] = static_cast<std::uint16_t>(b[at + 1] << 8 | b[at + 2]);
        }
        return u;
    }
    return std::nullopt;
}

// Puts a simulated card behind the real driver. No driver exists after SetUp: the loader builds
// one when the road asks for it, normally from init(). A test then calls drawLabel(), prints, and
// compares what the card rebuilt with black().
class CardRoad : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Bit 0 set in a base address marks an I/O range. The resource ends are inclusive, so the
        // ranges hold 0x40 and 0x20 ports.
        dev::testing::addPciFunction(sysfs.path(), "0000:03:04.1", 0x136C, 0x0001, kRange1 | 1, kRange2 | 1,
                                     {{kRange1, kRange1 + 0x3F, 0x101}, {kRange2, kRange2 + 0x1F, 0x101}});
        // Only the card at kRange2 is kept for the checks. The one at kRange1 is a separate
        // object, so traffic sent to the wrong range would not appear in card.
        ports.attach(kRange2, 16, card);
        ports.attach(kRange1, 0x40, std::make_shared<SimulatedCard>());
        // Set before the loader can run, because the driver is built on driverIo() and should find
        // this counter there from its first measurement.
        driverIo().setCounter(std::make_shared<SteppingCounter>());
        // Stands in for loading a driver by name. The name is recorded, the driver is built on the
        // fake tree and ports, and the outcome of DriverEntry becomes the outcome of the load.
        setDriverLoader([this](const std::string& name) {
            loads.push_back(name);
            driver = std::make_unique<drivers::yvrzpci::Driver>(
                driverIo(), drivers::yvrzpci::Platform{.sysfsRoot = sysfs.path(), .ports = &ports, .ecpPorts = {}});
            return driver->DriverEntry() == dev::kStatusSuccess;
        });
        // Waits are recorded and return at once, so the tests don't spend the time.
        setPortSleeper([this](int ms) { sleeps.push_back(ms); });
        portState() = PortState{};
        // Types 4, 5, 7 and 12 take their base from here. Type8 starts with 0300, which is not the
        // card's base, so that a test can see it rewritten. Types 10, 11 and 13 have no key at
        // all.
        ini("[Printer Data]\r\nLength=100\r\nType4=E000 0 0\r\nType5=E000 0 0\r\nType7=E000 0 0\r\n"
            "Type12=E000 0 0\r\nType8=0300 1 5\r\n");
        // The sheet size must agree with the 400 by 100 that drawLabel() gives the drawing
        // surface.
        auto& h = state().format.file.header;
        h.sheetWidth = 400;
        h.sheetHeight = 100;
        h.labelGap = 30;
        state().condition.speed = 100;
        state().condition.contrast = 40;
        state().condition.printerNo = 1;
    }
    void TearDown() override
    {
        // Type 3 is none of the card types used here, so the state no longer names a card when the
        // driver is unloaded.
        YvPrPrintData none{};
        none.type = 3;
        state().printData = none;
        // A test whose loader refuses, or that never prepares a printer, has no driver to unload.
        if (driver) driver->DriverUnload();
        // The loader and the sleeper capture this fixture, so both must be removed before it is
        // destroyed.
        setDriverLoader(nullptr);
        setPortSleeper(nullptr);
        driverIo().setCounter(std::make_shared<dev::SteadyCounter>());
        portState() = PortState{};
        EngineTest::TearDown();
    }
    // Answer to command 0x53. Bit 0x80 of byte 4 tells an RZ8 head from an RZ7 head, and the
    // preparation refuses a card whose head doesn't fit the chosen type.
    void head(bool rz8) { card->setReply(0x53, {0, 0, 0, 0, static_cast<std::uint8_t>(rz8 ? 0x80 : 0), 5, 186, 90}); }
    // Gives the card the head that fits the type (5 and 11 are the RZ8 cards), then runs the real
    // preparation. Tests read the port and density from the state afterwards, so the filled record
    // has to be copied back.
    int init(std::uint16_t type)
    {
        head(type == 5 || type == 11);
        YvPrPrintData data{};
        data.type = type;
        state().printData.type = type;
        const int r = InitPrintDeviceFnSW(data);
        state().printData = data;
        return r;
    }
    // Draws single black dots on a fresh sheet and tells the card what size to expect. It needs a
    // successful init() first, since the dot size comes from the density: 300 would give 1200 by
    // 300 dots.
    void drawLabel(const std::vector<std::pair<int, int>>& black)
    {
        FreeDrawSurfaceFnV();
        SetDrawSizeFnV(400, 100);
        ASSERT_EQ(PaintSheetBackgroundFnSW(), 0);
        for (const auto& [x, y] : black) gdi::setPixel(dc(), x, y, gdi::rgb(0, 0, 0));
        w = state().printData.density * 4;
        h = state().printData.density;
        const auto raster = protocols::rasterOf(label());
        ASSERT_TRUE(raster);
        ASSERT_EQ(raster->width, w);
        card->expectLabel(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
    }
    static gdi::HDC dc() { return static_cast<gdi::HDC>(state().hDrawDC); }
    static gdi::HBITMAP label() { return static_cast<gdi::HBITMAP>(state().hLabelBmp); }
    // Anything outside the label counts as white. The shift tests rely on this when a shifted
    // position has its source beyond an edge.
    bool black(int x, int y) const
    {
        return x >= 0 && x < w && y >= 0 && y < h && gdi::getPixel(dc(), x, y) == gdi::rgb(0, 0, 0);
    }

    platform::testing::TempDir sysfs;
    dev::SimulatedPorts ports;
    std::shared_ptr<SimulatedCard> card = std::make_shared<SimulatedCard>();
    // Holds a pointer to ports, which is declared earlier and therefore outlives it.
    std::unique_ptr<drivers::yvrzpci::Driver> driver;
    std::vector<std::string> loads;
    std::vector<int> sleeps;
    // Label size in dots, zero until drawLabel() has set it.
    int w = 0, h = 0;
};

// With pci true the card's base is found on the device and nothing is shown. With false the
// settings give the base and the user gets message 40097.
struct TypeCase {
    std::string name;
    std::uint16_t type;
    bool pci;
};
WMS_CASE_PRINTS_NAME(TypeCase)
class CardTypes : public CardRoad, public ::testing::WithParamInterface<TypeCase> {};

// Prints the same bitmap twice. The first print must upload with 112 and carry the copies as a
// parameter, and the second must upload with 80.
TEST_P(CardTypes, PrepareUploadAndPrintTheLabel)
{
    const TypeCase& c = GetParam();
    ASSERT_EQ(init(c.type), 0);
    EXPECT_EQ(loads, std::vector<std::string>{"YVRZPCI"});
    EXPECT_EQ(boxes.shown().empty(), c.pci) << "the cards whose base the settings give are told 40097";
    if (!c.pci) {
        EXPECT_TRUE(showed(0, 40097));
    }
    EXPECT_EQ(state().printData.port, kRange2);
    // Only the base changes: 0300 1 5 becomes 0xE000 1 5.
    if (c.type == 8) {
        EXPECT_EQ(settings::text("Printer Data", "Type8"), "0xE000 1 5") << "the values kept";
    }
    if (c.type == 13) {
        EXPECT_EQ(settings::text("Printer Data", "TYPE13"), "0xE000 0 0") << "the key made";
    }

    drawLabel({{0, 0}, {7, 2}, {100, 30}, {w - 1, h - 1}});
    ASSERT_EQ(PrintOneLabelFnSW(2, label()), 0) << portState().PortMsgUW << (trace.empty() ? "" : trace.back());
    const std::size_t pairs = static_cast<std::size_t>(protocols::portprn::pairCountOf(c.type));
    const std::optional<Upload> u = lastUpload(card->latched(), pairs);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->command, 112);
    // Parameter 1 is the width rounded up to a multiple of 16 dots: 1200 stays 1200, while 1201
    // would become 1216.
    EXPECT_EQ(u->pairs.at(1), (w + 15) / 16 * 16);
    EXPECT_EQ(u->pairs.at(27), 2) << "the card prints the copies itself";
    // Two copies were asked for, yet just one label is sent to the card.
    ASSERT_EQ(card->labels().size(), 1u);
    const Picture& p = card->labels().back();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_EQ(p.dot(x, y), black(x, y)) << x << "," << y;

    EXPECT_EQ(WaitPrintFinishedFnUW(), 0) << "the end status of the label, as the print window waits for it";
    ASSERT_EQ(PrintOneLabelFnSW(1, label()), 0);
    EXPECT_EQ(lastUpload(card->latched(), pairs)->command, 80) << "the same label again";
}

const TypeCase kTypes[] = {
    {"rz7", 4, false},         {"rz8", 5, false},     {"rz7_400", 7, false},  {"rz7_pci", 8, true},
    {"rz7_400_pci", 10, true}, {"rz8_pci", 11, true}, {"rz7_600", 12, false}, {"rz7_600_pci", 13, true},
};
INSTANTIATE_TEST_SUITE_P(YvRzPci, CardTypes, ::testing::ValuesIn(kTypes), platform::testing::CaseName{});

// shift is what the settings parameter asks for and moved is how far the dots really go. They
// differ where the road ignores the request.
struct ShiftCase {
    std::string name;
    std::uint16_t type;
    std::uint32_t formatFlags;
    int shift;
    int moved;
};
WMS_CASE_PRINTS_NAME(ShiftCase)
class CardShifts : public CardRoad, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(CardShifts, MoveAndMirrorTheLabelDotByDot)
{
    const ShiftCase& c = GetParam();
    ASSERT_EQ(init(c.type), 0);
    state().portParams.at(95) = c.shift;
    state().format.file.header.formatFlags = c.formatFlags;
    std::vector<std::pair<int, int>> dots;
    // The dots form an uneven slanted line, so a wrong shift or mirror can't fall back onto the
    // same pattern. For i = 10 the dot is at 53,20. No x is below 30, so a left shift of 16 loses
    // none.
    for (int i = 0; i < 100; ++i) dots.emplace_back(30 + i * 2 + (i % 7), 10 + i % 90);
    drawLabel(dots);
    ASSERT_EQ(PrintOneLabelFnSW(1, label()), 0);
    ASSERT_EQ(card->labels().size(), 1u);
    const Picture& p = card->labels().back();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Works backwards from the card's dot to the drawn one, so the shift is undone before
            // the mirroring. With moved = 3 the card's x = 33 comes from 30. Bit 0x1 mirrors left
            // to right and bit 0x2 top to bottom.
            int sx = x - c.moved, sy = y;
            if (c.formatFlags & 0x1) sx = w - 1 - sx;
            if (c.formatFlags & 0x2) sy = h - 1 - sy;
            ASSERT_EQ(p.dot(x, y), black(sx, sy)) << x << "," << y;
        }
    }
}

// Covers shifts within a byte, of a whole byte and of two bytes, both ways. A request of 17 leaves
// the label in place instead of being cut to 16, and the RZ8 type ignores even 8.
const ShiftCase kShifts[] = {
    {"right_3", 8, 0, 3, 3},          {"left_3", 8, 0, -3, -3},
    {"right_8", 8, 0, 8, 8},          {"left_8", 13, 0, -8, -8},
    {"right_16", 10, 0, 16, 16},      {"left_16", 8, 0, -16, -16},
    {"beyond_16_stays", 8, 0, 17, 0}, {"rz8_never_shifts", 11, 0, 8, 0},
    {"mirrored", 8, 0x1, 0, 0},       {"upside_down_and_right_3", 13, 0x2, 3, 3},
};
INSTANTIATE_TEST_SUITE_P(YvRzPci, CardShifts, ::testing::ValuesIn(kShifts), platform::testing::CaseName{});

TEST_F(CardRoad, AHeadOfTheOtherKindIsRefused)
{
    // Set directly, because init() would give the card the matching head. Type 8 is an RZ7 card
    // and 0x80 reports an RZ8 head.
    card->setReply(0x53, {0, 0, 0, 0, 0x80, 5, 186, 90});
    YvPrPrintData data{};
    data.type = 8;
    state().printData.type = 8;
    EXPECT_EQ(InitPrintDeviceFnSW(data), -1);
    EXPECT_TRUE(showed(0, 40095));
}

TEST_F(CardRoad, NoDriverDeviceRefusesWith40172)
{
    // Replaces the loader from SetUp, so no driver is ever built and the road has no device to
    // open.
    setDriverLoader([](const std::string&) { return false; });
    YvPrPrintData data{};
    data.type = 10;
    state().printData.type = 10;
    EXPECT_EQ(InitPrintDeviceFnSW(data), -1);
    EXPECT_TRUE(showed(0, 40172));
}

TEST_F(CardRoad, FeedWaitsForTheEndStatusAndStopWritesTheStopRegister)
{
    ASSERT_EQ(init(8), 0);
    card->setEndCode(0);
    EXPECT_EQ(FeedLabelFnUW(), 0);
    EXPECT_EQ(card->commands().back().code, 70);
    // The same feed command now ends with a non-zero status, which the road turns into error
    // 40080. The code is set back to 0 before the cut.
    card->setEndCode(1);
    EXPECT_EQ(FeedLabelFnUW(), 40080) << "the feed's end status";
    card->setEndCode(0);
    EXPECT_EQ(CutLabelFnSW(), 0) << "the dispatch hands the cut to the road";
    EXPECT_EQ(card->commands().back().code, 67);
    EXPECT_EQ(StopPrintFnSW(), 0);
    const auto& writes = card->writes();
    // Each entry is a register and the value written to it. The whole list is searched, so the
    // stop write need not be the last one.
    EXPECT_NE(std::find(writes.begin(), writes.end(), std::pair<std::uint32_t, std::uint32_t>{4, 255}), writes.end());
}

// A worn head only warns and the printer stays ready, while a missing label length makes it not
// ready.
TEST_F(CardRoad, ReadyNeedsALengthAndShowsAWornHead)
{
    ASSERT_EQ(init(8), 0);
    state().portParams.at(11) = 30;
    // The counter arrives with its lowest byte first, here 0x1CE3B000.
    card->setReply(0x42, {0x00, 0xB0, 0xE3, 0x1C});  // 484,683,776 dots at 12 a mm: 40,390,314 mm
    ReadyAnswer got = TestPrinterReadyFnSW(1);
    EXPECT_TRUE(got.ready);
    EXPECT_TRUE(showed(0, 40058));
    ini("[Printer Data]\r\nLength=0 0\r\n");
    got = TestPrinterReadyFnSW(1);
    EXPECT_FALSE(got.ready);
    // Boxes add up over both calls, so index 1 is the first one of the second call: the length is
    // refused before the head warning could appear again.
    EXPECT_TRUE(showed(1, 40034));
}

// The whole label through YvPrintLabel on each card type: the card takes
// the copies as parameter 27 and prints them itself, and the label it
// rebuilt reads back as both codes.
using CardE2e = E2eOn<CardRoad, TypeCase>;

TEST_P(CardE2e, TheLabelReadsBackAsItsComposedCodes)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    const TypeCase& c = GetParam();
    head(c.type == 5 || c.type == 11);  // selecting the format prepares the card too
    loadE2eLabel(dir / "label.fmt", c.type);
    ASSERT_EQ(init(c.type), 0);
    const std::size_t shownAtInit = boxes.shown().size();  // 40097 for the cards whose base the settings give
    const std::uint16_t density = state().printData.density;
    // The density is known only after init(), so the expected size is set here and before
    // printing.
    card->expectLabel(e2eDots(kE2eWidth, density), e2eDots(kE2eHeight, density));
    state().CopyNumUW = 2;  // the copies after the first
    ASSERT_EQ(YvPrintLabel(), 0) << portState().PortMsgUW << " " << GetPrintErrorCodeFnUW();
    EXPECT_EQ(boxes.shown().size(), shownAtInit) << "nothing more said while printing";
    const std::optional<Upload> u =
        lastUpload(card->latched(), static_cast<std::size_t>(protocols::portprn::pairCountOf(c.type)));
    ASSERT_TRUE(u);
    EXPECT_EQ(u->pairs.at(27), 3) << "three copies";
    ASSERT_EQ(card->labels().size(), 1u);
    expectE2eCodes(card->labels().back(), dir / "label.pbm");
}
INSTANTIATE_TEST_SUITE_P(YvRzPci, CardE2e, ::testing::ValuesIn(kTypes), platform::testing::CaseName{});

}  // namespace
}  // namespace printengine::testing

namespace printengine::testing {
namespace {

// What the designer's maintenance dialogs ask of an opened card printer.
TEST_F(CardRoad, TheMaintenanceQuestionsReachTheCard)
{
    ASSERT_EQ(init(4), 0);
    const std::optional<std::array<std::int16_t, 8>> words = cardStatusWords();
    ASSERT_TRUE(words);
    // The 5 comes from byte 5 of the reply that head() prepared.
    EXPECT_EQ((*words)[5], 5) << "word 5 as the card answered it";
    card->setReply(0x6B, {42});
    EXPECT_EQ(cardSensorGain(), std::optional<int>{42});
    EXPECT_EQ(cardCommand(113), 0);
    ASSERT_FALSE(card->commands().empty());
    EXPECT_EQ(card->commands().back().code, 113);
    EXPECT_EQ(cardSendParams(), 0);
    EXPECT_TRUE(lastUpload(card->latched(), static_cast<std::size_t>(protocols::portprn::pairCountOf(4))))
        << "the parameters were uploaded";
    EXPECT_TRUE(cardTemperature());
    EXPECT_TRUE(cardDistance());
}

TEST_F(CardRoad, AClosedCardAnswersNothing)
{
    // No init() has run, so each question must fail cleanly: the readings come back empty and the
    // command returns -1.
    ClosePrintDeviceFnV(4);
    EXPECT_FALSE(cardStatusWords());
    EXPECT_FALSE(cardSensorGain());
    EXPECT_EQ(cardCommand(113), -1);
}

TEST_F(CardRoad, TheChainScanSelectsEachPrinterAndTheCurrentOneAgain)
{
    ASSERT_EQ(init(4), 0);
    state().condition.printerNo = 2;
    // Commands already sent by the preparation are left out of the list checked below.
    const std::size_t before = card->commands().size();
    const std::optional<std::vector<int>> answered = cardScanChain();
    ASSERT_TRUE(answered);
    EXPECT_EQ(*answered, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "the simulated card answers for any number";
    std::vector<int> selected;
    for (std::size_t i = before; i < card->commands().size(); ++i)
        if (card->commands()[i].code == 88 && !card->commands()[i].data.empty())
            selected.push_back(card->commands()[i].data[0]);
    // Command 88 carries the printer number. The scan first selects the current printer, 2, then 1
    // to 8 in turn, and finally 2 again, so later commands reach the printer that was chosen
    // before.
    EXPECT_EQ(selected, (std::vector<int>{2, 1, 2, 3, 4, 5, 6, 7, 8, 2}));
    EXPECT_EQ(state().condition.printerNo, 2);
}

}  // namespace
}  // namespace printengine::testing
