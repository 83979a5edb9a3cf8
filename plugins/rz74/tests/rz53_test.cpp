// The RZ53RSE V2 build against the test's printer in its RZ53 mode on
// loopback: a label with a Code 128 and a QR Code arrives dot for dot as
// DTI blocks of five 80-byte rows behind a 180-character print request,
// and decodes; the entries answer as this printer's build does (its
// YvPrIoControl table, its speed tables, its refusals, its finish reports).
#include "canvas.h"
#include "decode.h"
#include "fixture.h"

#include "printengine/protocols/rz53/params.h"
#include "printengine/protocols/rz53/settings.h"
#include "printengine/protocols/rz74/frame.h"

#include "platform/ui/message.h"

#include <dlfcn.h>

#include <cstring>

namespace rz74::testing {
namespace {

namespace rz53 = printengine::protocols::rz53;
using platform::testing::CaseName;

// Where the print request's fields (from frame offset 13) hold what: the
// condition block, the copies, then the 140 parameter characters.
constexpr std::size_t kCopiesAt = rz53::kConditionLength, kParamsAt = kCopiesAt + 4;

// A 40 x 30 mm label at 8 dots/mm: a Code 128 of two dots a module above a
// QR Code of four.
Canvas rz53Label(const std::string& lot)
{
    // At 8 dots per mm, 40 mm makes 320 dots and 30 mm makes 240. A job for this label is
    // therefore Job(400, 300), in tenths of a millimetre.
    Canvas c(320, 240);
    c.symbol(BARCODE_CODE128, "LOT-" + lot, 16, 8, 2);
    c.symbol(BARCODE_QRCODE, "PALLET-0042", 200, 120, 4);
    return c;
}

// Googletest builds a new fixture for each test, so settings, printer state and the request log
// don't carry over from one test to the next. The entries are called in the order a host would use
// them: init, then send, then finish.
class Rz53 : public ::testing::Test {
protected:
    void SetUp() override { plugin = std::make_unique<PlugIn>(rz53Build()); }
    // The null buffer and zero length ask for the error number alone, without a text. Tests stream
    // this after an assertion, where it is evaluated only if the assertion fails.
    std::uint32_t error() { return plugin->e.YvPrGetPrintError(1, nullptr, 0); }
    int init(Job& j) { return plugin->e.YvPrInitPrinter(1, &j.info); }
    int send(Job& j, const Canvas& label, std::uint32_t copies = 1)
    {
        // The bitmap is a named local so that its handle stays valid until the print call has
        // returned.
        const Bitmap b(label.bitmap());
        return plugin->e.YvPrPrintOneLabel(1, copies, b.get(), &j.info);
    }
    // Polls until the job ends; the last result.
    int finish()
    {
        // Results 0 and 2 mean the job has not ended, so polling goes on; any other result,
        // negative ones included, ends the loop. After 50 polls the last 0 or 2 comes back, so a
        // job that never ends fails the caller's comparison instead of hanging the test.
        std::int32_t remaining = -1;
        int result = 0;
        for (int i = 0; i < 50 && (result == 0 || result == 2); ++i)
            result = plugin->e.YvPrIsPrintFinished(1, &remaining, 0, 0);
        return result;
    }
    // Counts the logged requests whose letters match exactly, adding 1 for each true comparison.
    // The log includes what init sent, unless the test has cleared it.
    int count(const std::string& letters) const
    {
        int n = 0;
        for (const std::string& l : plugin->printer.letters()) n += l == letters;
        return n;
    }
    // The port's settings with one parameter changed, written back.
    void setParam(int number, long value)
    {
        // Starts from the defaults on each call, so a second call drops the parameter changed by
        // the first. The tests that use it call it before init. A failed ASSERT here leaves this
        // helper only, and the test itself runs on.
        rz53::Rz53Settings s = rz53::RzDefaultPortSettings();
        ASSERT_TRUE(s.setParam(number, value));
        plugin->writeIni("[RZ53RSeV2 Info]\nRZ00=" + rz53::settingsText(plugin->address, s) + "\n");
    }
    // Held by pointer because the plug-in is built in SetUp, by which time the message box
    // responder below already exists. Members are destroyed in reverse order, so the responder
    // goes first and the plug-in after it.
    std::unique_ptr<PlugIn> plugin;
    platform::ui::ScriptedResponder boxes;
};

TEST_F(Rz53, TheLabelArrivesDotForDotAndItsSymbolsDecode)
{
    Job j(400, 300);
    ASSERT_EQ(init(j), 0) << error();
    EXPECT_EQ(j.typeFlags & 1u, 1u) << "history control is on by default";
    const Canvas label = rz53Label("4711");
    // Three copies, so that the copies field checked below differs from the default of one.
    ASSERT_EQ(send(j, label, 3), 0) << error();
    ASSERT_EQ(finish(), 1) << error();
    const proto::LabelImage got = plugin->printer.label();
    ASSERT_EQ(got.width, label.width);
    ASSERT_EQ(got.height, label.height);
    EXPECT_TRUE(got.bits == label.bits);
    // 240 rows at five a block make 48 blocks. The blocks carry the label once, whatever the
    // number of copies.
    EXPECT_EQ(count("DTI"), 240 / 5);
    for (const auto& r : plugin->printer.requests()) {
        if (r.letters == "DTI") {
            // Five rows of 82 bytes take 410 of the 414 field bytes, which leaves 4 for the block
            // number. The rows are 80 bytes long although this 320-dot label fills just 40 of
            // them.
            ASSERT_EQ(r.fields.size() + 8, 422u) << "block number and five rows of 2 + 80";
        }
    }
    const std::string body = plugin->printer.lastBody();
    ASSERT_EQ(body.size() + 8, 180u);
    // Width then height, four digits each: 0320 and 0240.
    EXPECT_EQ(body.substr(0, 8), "03200240") << "the label in dots";
    EXPECT_EQ(body.substr(kCopiesAt, 4), "0003");
    // Cut here because paramPosition counts from the start of the parameter section, not from the
    // start of the body.
    const std::string params = body.substr(kParamsAt);
    // Parameter 49 goes out as 0640, the number of dots in an 80-byte row, and not as this label's
    // width of 320.
    EXPECT_EQ(params.substr(std::size_t(rz53::paramPosition(49)), 4), "0640");
    EXPECT_EQ(params.substr(rz53::kParamsLength, 4), "0240") << "the label length in its slot";
    expectReadable(got, plugin->root, {"LOT-4711", "PALLET-0042"});
}

TEST_F(Rz53, AFiveHundredMillimetreLabelIsEightHundredBands)
{
    // 5000 tenths of a millimetre at 8 dots per mm are 4000 rows, and 4000 / 5 gives the 800
    // blocks expected below.
    Job j(800, 5000);
    ASSERT_EQ(init(j), 0) << error();
    Canvas label(640, 4000);
    // The symbol starts at row 3880, in block 777 of 800, so a label cut short or a block number
    // that wraps would lose its dots and fail the comparison of the bits.
    label.symbol(BARCODE_CODE128, "LONG-500", 16, 3880, 2);
    ASSERT_EQ(send(j, label), 0) << error();
    ASSERT_EQ(finish(), 1) << error();
    EXPECT_EQ(count("DTI"), 800);
    EXPECT_TRUE(plugin->printer.label().bits == label.bits);
}

struct CopiesCase {
    const char* name;
    std::uint32_t copies;
    const char* sent;
};
class Rz53Copies : public Rz53, public ::testing::WithParamInterface<CopiesCase> {};

// Too large a count is lowered to 9999 and the label still prints. Cutting 12000 to four digits
// would give 1200 or 2000 instead, which is why the table has values beyond the limit.
TEST_P(Rz53Copies, GoAsFourDigitsHeldTo9999)
{
    Job j(400, 300);
    ASSERT_EQ(init(j), 0) << error();
    ASSERT_EQ(send(j, rz53Label("1"), GetParam().copies), 0) << error();
    // Read without calling finish first, so the print request must have reached the printer by the
    // time the print call returns.
    EXPECT_EQ(plugin->printer.lastBody().substr(kCopiesAt, 4), GetParam().sent);
    EXPECT_EQ(plugin->printer.copies(), std::stol(GetParam().sent));
}

INSTANTIATE_TEST_SUITE_P(Rz53, Rz53Copies,
                         ::testing::Values(CopiesCase{"One", 1, "0001"}, CopiesCase{"ThreeHundred", 300, "0300"},
                                           CopiesCase{"TenThousand", 10000, "9999"},
                                           CopiesCase{"TwelveThousand", 12000, "9999"}),
                         CaseName());

// What stops a label before or at the print request, and the error it leaves.
struct RefusalCase {
    const char* name;
    std::uint16_t width;  // 0.1 mm
    // A plain function pointer, so the table's lambdas can't capture anything.
    void (*printer)(PrinterState&);
    std::uint32_t error;
    bool traffic;  // whether anything reached the printer
};
class Rz53Refusals : public Rz53, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Rz53Refusals, LeaveTheirErrorAndNoLabel)
{
    const RefusalCase& c = GetParam();
    Job j(c.width, 300);
    ASSERT_EQ(init(j), 0) << error();
    // Init has already talked to the printer. Its requests are cleared so that the traffic check
    // below sees what the print call sent, and the printer is changed only now because init has to
    // succeed first.
    plugin->printer.clearRequests();
    plugin->printer.change(c.printer);
    j.info.errorBoxFlag = 0;
    // The bitmap is 320 dots wide in each case, so the too-wide refusal comes from the width in
    // the job and not from the picture.
    EXPECT_EQ(send(j, rz53Label("1")), -1);
    EXPECT_EQ(error(), c.error);
    EXPECT_EQ(plugin->printer.labelsPrinted(), 0);
    EXPECT_EQ(plugin->printer.requests().empty(), !c.traffic);
    EXPECT_EQ(count("DTI"), 0);
}

// 801 is a tenth of a millimetre over the limit and is refused before anything is sent. The other
// three depend on what the printer answers, so they do cause traffic. A printer error is passed on
// under its own number, 7 here.
INSTANTIATE_TEST_SUITE_P(
    Rz53, Rz53Refusals,
    ::testing::Values(RefusalCase{"WiderThan80mm", 801, [](PrinterState&) {}, 40019, false},
                      RefusalCase{"ControllerOf089", 400, [](PrinterState& s) { s.controller = 89; }, 60405, true},
                      RefusalCase{"FirstGenerationProgram", 400, [](PrinterState& s) { s.program = 199; }, 60413, true},
                      RefusalCase{"PrinterError", 400, [](PrinterState& s) { s.printError = 7; }, 7, true}),
    CaseName());

// The other side of the 801 case above: 800 is still accepted, and its 640 dots fill the 80-byte
// row to the last bit.
TEST_F(Rz53, ALabelExactly80mmWidePrints)
{
    Job j(800, 300);
    ASSERT_EQ(init(j), 0) << error();
    Canvas label(640, 240);
    label.symbol(BARCODE_CODE128, "EDGE", 8, 8, 2);
    ASSERT_EQ(send(j, label), 0) << error();
    ASSERT_EQ(finish(), 1) << error();
    EXPECT_TRUE(plugin->printer.label().bits == label.bits);
}

TEST_F(Rz53, APrinterErrorStopsTheJob)
{
    Job j(400, 300);
    ASSERT_EQ(init(j), 0) << error();
    plugin->printer.change([](PrinterState& s) { s.printError = 7; });
    EXPECT_EQ(send(j, rz53Label("1")), -1);
    // The failing print call itself sends one PSP, the same request that YvPrStopPrint uses.
    EXPECT_EQ(count("PSP"), 1);
}

struct ReportCase {
    const char* name;
    int code;
    int result;
    std::uint32_t error;
    // Serves both as the number of boxes expected and as the switch for scripting an answer.
    std::size_t boxes;
};
class Rz53Reports : public Rz53, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(Rz53Reports, EndTheJobAsThePrinterSays)
{
    const ReportCase& c = GetParam();
    Job j(400, 300);
    ASSERT_EQ(init(j), 0) << error();
    // Set before the label is sent, so that the job's report already carries this code.
    plugin->printer.change([&](PrinterState& s) { s.reportCode = c.code; });
    if (c.boxes) boxes.then(platform::ui::Button::Ok);
    ASSERT_EQ(send(j, rz53Label("1")), 0) << error();
    EXPECT_EQ(finish(), c.result);
    EXPECT_EQ(error(), c.error);
    // Must be an ASSERT, since the text check below indexes the first box.
    ASSERT_EQ(boxes.shown().size(), c.boxes);
    if (c.boxes) {
        EXPECT_NE(boxes.shown()[0].text.find("プリンター側で発行を中止しました！"), std::string::npos);
    }
}

// Code 0 is success. 998 ends with -4 and stays as the error, while 999 ends with -3, leaves no
// error and shows a box instead. Code 12 stands for an ordinary printer error: -1, with the code
// itself as the error.
INSTANTIATE_TEST_SUITE_P(Rz53, Rz53Reports,
                         ::testing::Values(ReportCase{"Done", 0, 1, 0, 0}, ReportCase{"PausedHere", 998, -4, 998, 0},
                                           ReportCase{"PausedAtThePrinter", 999, -3, 0, 1},
                                           ReportCase{"PrinterError", 12, -1, 12, 0}),
                         CaseName());

TEST_F(Rz53, SilenceOnTheStatusConnectionIsStillPrinting)
{
    Job j(400, 300);
    ASSERT_EQ(init(j), 0) << error();
    plugin->printer.change([](PrinterState& s) { s.reports = false; });
    ASSERT_EQ(send(j, rz53Label("1")), 0) << error();
    std::int32_t remaining = 0;
    // Called directly because finish() treats 2 as a reason to poll again and would go through all
    // 50 rounds.
    EXPECT_EQ(plugin->e.YvPrIsPrintFinished(1, &remaining, 0, 0), 2);
    EXPECT_EQ(error(), 0u);
}

TEST_F(Rz53, AnRz74AnsweringIsAnotherModel)
{
    // Changed before init, which is the call that must notice the wrong model.
    plugin->printer.change([](PrinterState& s) { s.header = "74200"; });
    boxes.then(platform::ui::Button::Ok).then(platform::ui::Button::Ok);
    Job j(400, 300);
    EXPECT_EQ(init(j), -1);
    EXPECT_EQ(error(), 60678u);
    ASSERT_GE(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("RZ74S"), std::string::npos) << boxes.shown()[0].text;
}

// Init is never called here. The first check fails on a section without a port entry, and the
// second passes once the saved text is back. The single STS at the end shows that the failed check
// sent no status request.
TEST_F(Rz53, AReadyCheckBeforeThePrinterStartsReadsTheSettings)
{
    const std::string settings = plugin->readIni();
    plugin->writeIni("[RZ53RSeV2 Info]\n");
    EXPECT_EQ(plugin->e.YvPrIsPrintReady(0, 2), 0);
    EXPECT_EQ(error(), 60400u);
    plugin->writeIni(settings);
    EXPECT_EQ(plugin->e.YvPrIsPrintReady(0, 2), 1) << error();
    EXPECT_EQ(count("STS"), 1);
}

TEST_F(Rz53, AFeedSendsOneLabelsRequestAndWaits)
{
    Job j(400, 300);
    ASSERT_EQ(init(j), 0) << error();
    EXPECT_EQ(plugin->e.YvPrFeedLabel(1, &j.info), 1) << error();
    ASSERT_EQ(count("FES"), 1);
    // The feed request has its copies at the same offset as the print request.
    EXPECT_EQ(plugin->printer.lastBody().substr(kCopiesAt, 4), "0001");
}

TEST_F(Rz53, AStopThePrinterRefusesIsAFailure)
{
    Job j(400, 300);
    ASSERT_EQ(init(j), 0) << error();
    EXPECT_EQ(plugin->e.YvPrStopPrint(1), 1);
    // The first stop succeeded with the normal reply. Only this one reply byte differs for the
    // second, so the failure comes from the printer's answer and not from the connection.
    plugin->printer.setReplyByte("PSP", 13, '1');
    EXPECT_EQ(plugin->e.YvPrStopPrint(1), 0);
    EXPECT_EQ(error(), 60304u);
}

struct PeelCase {
    const char* name;
    long threshold;  // parameter 24
    int sensor;      // the printer's peel sensor
    int ready;
};
class Rz53Peel : public Rz53, public ::testing::WithParamInterface<PeelCase> {};

TEST_P(Rz53Peel, TheLabelMustBeTakenUnderTheThreshold)
{
    const PeelCase& c = GetParam();
    // The threshold and the sensor value are both in place before init runs.
    setParam(24, c.threshold);
    plugin->printer.change([&](PrinterState& s) { s.peel = c.sensor; });
    Job j(400, 300);
    j.condition.option = 0x10;  // peel
    ASSERT_EQ(init(j), 0) << error();
    // The second argument names the operation: 1 is checked against the peel sensor, and 2 passes
    // below even with the label still in place.
    EXPECT_EQ(plugin->e.YvPrIsPrintReady(0, 1), c.ready);
    EXPECT_EQ(error(), c.ready ? 0u : 40365u);
    EXPECT_EQ(plugin->e.YvPrIsPrintReady(0, 2), 1) << "only the print operation checks";
}

// A sensor value equal to the threshold still counts as taken: 75 passes and 76 doesn't. Zero and
// values over 100 fall back to 75, so 150 with a sensor at 80 is refused, where holding it to 100
// would have let it pass. 100 itself is used as given.
INSTANTIATE_TEST_SUITE_P(Rz53, Rz53Peel,
                         ::testing::Values(PeelCase{"Below", 75, 60, 1}, PeelCase{"Above", 50, 60, 0},
                                           PeelCase{"ZeroActsAs75", 0, 75, 1}, PeelCase{"ZeroActsAs75Over", 0, 76, 0},
                                           PeelCase{"OverAHundredActsAs75", 150, 80, 0},
                                           PeelCase{"AHundred", 100, 99, 1}),
                         CaseName());

// YvPrIoControl codes with their buffer's value after the call.
struct IoCase {
    const char* name;
    std::uint32_t code;
    bool buffer;
    std::uint32_t length;  // 0: none given
    std::uintptr_t result;
    long value;  // the 16-bit value at the buffer's start, or the 32-bit one for code 10
};
class Rz53IoControl : public Rz53, public ::testing::WithParamInterface<IoCase> {};

TEST_P(Rz53IoControl, AnswersThisPrintersTable)
{
    const IoCase& c = GetParam();
    std::uint8_t buffer[64];
    // The fill makes an untouched buffer recognisable: it reads 0x5555 as 16 bits and 0x55555555
    // as 32.
    std::memset(buffer, 0x55, sizeof buffer);
    std::uint32_t length = c.length;
    const std::uintptr_t r =
        plugin->e.YvPrIoControl(1, c.code, c.buffer ? buffer : nullptr, c.length ? &length : nullptr);
    EXPECT_EQ(r, c.result);
    if (!c.buffer) return;
    if (c.code == 10) {
        std::int32_t v;
        std::memcpy(&v, buffer, 4);
        // A refused call must leave the buffer alone, so the table's value is ignored when the
        // result is 0.
        EXPECT_EQ(v, c.result ? c.value : 0x55555555);
        if (c.result && c.length) {
            // The length goes in as the room available and comes back as the bytes written: 8
            // becomes 4.
            EXPECT_EQ(length, 4u);
        }
    } else if (c.code >= 17 || c.code == 0) {
        EXPECT_EQ(buffer[0], 0) << "an empty text";
    } else {
        std::uint16_t v;
        std::memcpy(&v, buffer, 2);
        EXPECT_EQ(v, c.value);
    }
}

// Codes 2 and 9 report success yet write nothing, while 4 fails and writes nothing. Code 10
// refuses a length of 2 as too short for its four bytes, but accepts a call that gives no length
// at all.
INSTANTIATE_TEST_SUITE_P(
    Rz53, Rz53IoControl,
    ::testing::Values(IoCase{"Width", 5, true, 0, 1, 80}, IoCase{"Six", 6, true, 0, 1, 20},
                      IoCase{"Length", 7, true, 0, 1, 500}, IoCase{"Eight", 8, true, 0, 1, 23},
                      IoCase{"Eleven", 11, true, 0, 1, 83}, IoCase{"Twelve", 12, true, 0, 1, 0},
                      IoCase{"WidthWithoutBuffer", 5, false, 0, 0, 0}, IoCase{"Four", 4, true, 0, 0, 0x5555},
                      IoCase{"Two", 2, true, 0, 1, 0x5555}, IoCase{"Nine", 9, true, 0, 1, 0x5555},
                      IoCase{"TenShortLength", 10, true, 2, 0, 0}, IoCase{"Ten", 10, true, 8, 1, -1},
                      IoCase{"TenNoLength", 10, true, 0, 1, -1}, IoCase{"TwentyOneWithoutBuffer", 21, false, 0, 0, 0},
                      IoCase{"TwentyTwoWithoutBuffer", 22, false, 0, 0, 0},
                      IoCase{"SeventeenWithBuffer", 17, true, 0, 1, 0}, IoCase{"ZeroWithBuffer", 0, true, 0, 1, 0},
                      IoCase{"ZeroWithoutBuffer", 0, false, 0, 0, 0}),
    CaseName());

TEST_F(Rz53, TheDefaultPrintConditionIsThisPrinters)
{
    PrintCondition c{};
    ASSERT_EQ(plugin->e.YvPrIoControl(3, 13, &c, nullptr), 1u);
    EXPECT_EQ(c.type, 258);
    EXPECT_EQ(c.speed, 100);
    EXPECT_EQ(c.contrast, 58);
    EXPECT_EQ(c.option, 0x4u);
    std::uint8_t raw[sizeof c];
    // Copied to bytes so that the check is on the offset in memory, whatever the field there is
    // called. The 3 matches the printer number passed in the call.
    std::memcpy(raw, &c, sizeof c);
    EXPECT_EQ(raw[8], 3) << "the printer number at offset 8";
    EXPECT_EQ(plugin->e.YvPrIoControl(3, 13, nullptr, nullptr), 0u);
}

TEST_F(Rz53, TheSpecsAreThisPrinters)
{
    YvPrPrinterSpec spec{};
    spec.size = sizeof spec;
    ASSERT_EQ(plugin->e.YvPrGetPrinterSpec(&spec, 0), sizeof spec);
    EXPECT_EQ(spec.typeId, 258u);
    EXPECT_STREQ(spec.name, "RZ-53RSe (8dot, LAN Type)-Ver2.0");
    EXPECT_EQ(spec.dpiX, 200);
    EXPECT_EQ(spec.dpiY, 200);
    YvPrPrintData d{};
    ASSERT_EQ(plugin->e.YvPrGetPrintData(2, &d), 1);
    EXPECT_EQ(d.type, 258);
    EXPECT_EQ(d.density, 80);
    EXPECT_EQ(d.lowestSpeed, 70);
    EXPECT_EQ(d.highestSpeed, 150);
    // In tenths of a millimetre: 80 mm and 500 mm, the same limits that YvPrIoControl codes 5 and
    // 7 give in whole millimetres.
    EXPECT_EQ(d.largestWidth, 800);
    EXPECT_EQ(d.largestLength, 5000);
    EXPECT_EQ(d.printerNo, 2);
    // Starts with a text in it, so an entry that wrote nothing would fail the comparison.
    char address[64] = "x";
    EXPECT_EQ(plugin->e.YvPrIoControl(1, 1, address, nullptr), 1u);
    EXPECT_EQ(std::string(address), proto::addressText(plugin->address));
    EXPECT_EQ(plugin->e.YvPrPrintNotify(1, 2), 0);
}

TEST_F(Rz53, CarriesTheBitmapModulesSevenEntries)
{
    const std::string path = std::string(WMS_RZ74_PLUGIN_DIR) + "/libYVPRRZ53RSEV2.so";
    // RTLD_NOLOAD returns a handle only if the library is already in the process, so this looks at
    // the copy the fixture is using. It still adds a reference, which the dlclose at the end gives
    // back.
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << ::dlerror();
    for (const char* name : {"BitmapToDIB", "CompareBitmapFnSW", "DIBNumColors", "FindDIBBits", "InitBitmapInfoHeader",
                             "PaletteSize", "PrintHeadProtectFnV", "YvPrPrintNotify"})
        EXPECT_NE(::dlsym(library, name), nullptr) << name;
    EXPECT_EQ(::dlsym(library, "ToMonoBitmapFnHB"), nullptr) << "the module's other functions stay inside";
    ::dlclose(library);
}

// The speed factor of YvPrIoControl 3 for the print-condition dialog, with
// the head's rank from the status at the printer's start.
struct SpeedCase {
    const char* name;
    std::uint16_t speed;
    std::uint32_t mode;
    int rank;
    bool history;
    std::uint16_t factor;
};
class Rz53Speed : public Rz53, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(Rz53Speed, FollowsTheTablesOfTheRank)
{
    const SpeedCase& c = GetParam();
    if (!c.history) setParam(0, 0);
    // The rank is read from the status at init, so it has to be set before that call.
    plugin->printer.change([&](PrinterState& s) { s.rank = c.rank; });
    Job j(400, 300);
    ASSERT_EQ(init(j), 0) << error();
    // The speed goes in at offset 0 and the mode at offset 4; the factor comes back at offset 2,
    // between them. The zero fill means a factor that was never written reads as 0, which no case
    // expects.
    std::uint8_t buffer[8] = {};
    std::memcpy(buffer, &c.speed, 2);
    std::memcpy(buffer + 4, &c.mode, 4);
    ASSERT_EQ(plugin->e.YvPrIoControl(1, 3, buffer, nullptr), 1u);
    std::uint16_t factor;
    std::memcpy(&factor, buffer + 2, 2);
    EXPECT_EQ(factor, c.factor);
    EXPECT_EQ(plugin->e.YvPrIoControl(1, 3, nullptr, nullptr), 0u);
}

// The division drops the remainder: 5100 / 70 is 72.86 and gives 72, where rounding would give 73.
// TableB150 and HistoryOff differ only in history control, which takes the factor from 77 to 7.
INSTANTIATE_TEST_SUITE_P(Rz53, Rz53Speed,
                         ::testing::Values(SpeedCase{"TableA150", 150, 1, 0, true, 74},
                                           SpeedCase{"TableA145LessNine", 145, 1, 0, true, 69},
                                           SpeedCase{"TableB150", 150, 0, 0, true, 77},
                                           SpeedCase{"HistoryOff", 150, 0, 0, false, 7},
                                           // 637 x 10 / 70 = 91 for rank 7 at 150 mm/s.
                                           SpeedCase{"RankSeven", 150, 1, 7, true, 91},
                                           // row 8, rank 3: 51 x 10 x 10 / 70 = 72.
                                           SpeedCase{"Slowest", 70, 0, 3, true, 72}),
                         CaseName());

}  // namespace
}  // namespace rz74::testing
