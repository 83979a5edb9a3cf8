// The plug-in's entries as a host calls them: the contract's records and
// answers, and jobs to the test's IPP Everywhere printer (ippeveprinter),
// which reports the copies, paper and orientation it was asked for
// (ipptool) and keeps the documents (pdfinfo, pdftoppm).
#include "fixture.h"

#include "platform/gdi/gdi.h"
#include "platform/test_cases.h"
#include "platform/text.h"

#include "platform/gdi/tests/pdf_pages.h"

#include <dlfcn.h>

#include <cstring>
#include <vector>

namespace wincmn::testing {
namespace {

// Tenths of a millimetre. At the test printer's 10 dots per mm the same figures are also dots, so
// 400 is both 40 mm and 400 dots.
constexpr std::uint16_t kWidth = 400, kLength = 200;  // 40 x 20 mm
// Bit 9 of the format's flags, 0x200, handed to Job as its flags.
constexpr std::uint32_t kLandscape = 1u << 9;
// Pages rendered at this resolution have one pixel per printer dot (254 / 25.4 = 10 per mm), so
// ink positions can be checked in dots.
constexpr double kDpi = 254;  // the test printer's 10 dots per mm

// Fetches a message text through the LoadStringFnI already loaded in this process, so a test can
// compare the plug-in's text with its source. If the symbol is not found the answer is an empty
// string; callers should also check that the text is not empty, or two blanks would pass as a
// match.
std::string suiteText(std::uint16_t number)
{
    using LoadString = int(std::uint16_t, char*, int);
    // The signature is written out by hand because dlsym returns an untyped pointer. It has to
    // follow the exported function, as the compiler cannot notice a difference.
    auto* load = reinterpret_cast<LoadString*>(::dlsym(RTLD_DEFAULT, "LoadStringFnI"));
    char text[512] = "";
    if (load) load(number, text, sizeof text);
    return text;
}

// Base of the fixtures here. Each test starts with an empty ini and no print server, so neither
// leftover settings nor the machine's own queues decide a result; a test that needs either sets it
// up itself afterwards.
class Entries : public ::testing::Test {
protected:
    PlugIn plugin;
    platform::testing::TempDir dir;
    void SetUp() override
    {
        writeIni("");
        st::useNoServer(dir.path());
    }
};

TEST_F(Entries, SpecsNameOnePrinterTypeAt236Dots)
{
    EXPECT_EQ(plugin.e.YvPrGetDriverSpec(nullptr), 0u);
    YvPrDriverSpec driver{};
    driver.size = 15;
    EXPECT_EQ(plugin.e.YvPrGetDriverSpec(&driver), 0u);
    // The fields are primed with values the entry must replace: the two 9s have to come back as 0
    // and the model count as 1. A size of 16 is accepted and is also the answer, whereas 15 above
    // gives 0.
    driver = {.size = 16, .reserved1 = 9, .reserved2 = 9, .modelCount = 0};
    EXPECT_EQ(plugin.e.YvPrGetDriverSpec(&driver), 16u);
    EXPECT_EQ(driver.reserved1, 0u);
    EXPECT_EQ(driver.reserved2, 0u);
    EXPECT_EQ(driver.modelCount, 1u);

    EXPECT_EQ(plugin.e.YvPrGetPrinterSpec(nullptr, 0), 0u);
    YvPrPrinterSpec spec{};
    spec.size = 343;
    EXPECT_EQ(plugin.e.YvPrGetPrinterSpec(&spec, 0), 0u);
    // The pattern shows which fields the entry writes: reserved and value must turn to 0, while
    // comboKey must keep its 0x55 bytes. The size is set after the fill, since the fill overwrites
    // it and the entry answers 0 for a wrong one.
    std::memset(&spec, 0x55, sizeof spec);
    spec.size = 344;
    EXPECT_EQ(plugin.e.YvPrGetPrinterSpec(&spec, 0), 344u);
    EXPECT_EQ(spec.typeId, 266u);
    EXPECT_EQ(spec.reserved, 0u);
    EXPECT_EQ(spec.value, 0u);
    EXPECT_EQ(platform::text::utf8(spec.name), "システムプリンタ");
    EXPECT_EQ(spec.dpiX, 236);
    EXPECT_EQ(spec.dpiY, 236);
    EXPECT_EQ(spec.comboKey, 0x55555555u) << "the host's key stays";
}

// Until a printer has been initialised the record holds fixed defaults, density 120 among them,
// and the caller's flags survive. After YvPrInitPrinter both change: the density is the queue's
// and the flags are the plug-in's own.
TEST_F(Entries, PrintDataBeforeAnyInitialisationKeepsTheFlags)
{
    YvPrPrintData d{};
    d.flags = 0x1234;
    EXPECT_EQ(plugin.e.YvPrGetPrintData(3, &d), 1);
    EXPECT_EQ(d.type, 266);
    EXPECT_EQ(d.port, 0);
    EXPECT_EQ(d.density, 120);
    EXPECT_EQ(d.lowestSpeed, 10);
    EXPECT_EQ(d.highestSpeed, 1000);
    EXPECT_EQ(d.largestWidth, 4200);
    EXPECT_EQ(d.largestLength, 4200);
    EXPECT_EQ(d.flags, 0x1234);
    EXPECT_EQ(d.address, 0);
    // Asked for printer 3, the record still says 1: this field does not follow the caller's
    // printer number.
    EXPECT_EQ(d.printerNo, 1);
    EXPECT_EQ(d.extra, 7);
    EXPECT_EQ(plugin.e.YvPrGetPrintData(1, nullptr), 0);
}

// One YvPrIoControl call and what it leaves behind. When buffer is false the entry gets a null
// pointer; result is its return value. A value of width bytes is then expected at offset, and the
// bytes around it must be untouched.
struct IoCase {
    const char* name;
    std::uint32_t code;
    bool buffer;
    std::uintptr_t result;
    int offset;  // where a value is written, -1 nothing
    int width;   // 2 or 4 bytes
    std::uint32_t value;
};
WMS_CASE_PRINTS_NAME(IoCase)

const IoCase kIoCases[] = {
    {"code_2", 2, true, 1, 0, 4, 1},
    {"code_2_without_buffer", 2, false, 1, -1, 0, 0},
    {"speed_factor", 3, true, 1, 2, 2, 100},
    {"speed_factor_without_buffer", 3, false, 0, -1, 0, 0},
    {"width_mm", 5, true, 1, 0, 2, 5000},
    {"code_6", 6, true, 1, 0, 2, 1},
    {"length_mm", 7, true, 1, 0, 2, 5000},
    {"code_8", 8, true, 1, 0, 2, 1},
    {"code_8_without_buffer", 8, false, 0, -1, 0, 0},
    {"item_group_is_the_printer_list", 10, true, 1, 0, 4, 2},
    {"item_group_without_buffer", 10, false, 0, -1, 0, 0},
    {"code_11", 11, true, 1, 0, 2, 1000},
    {"code_12", 12, true, 1, 0, 2, 0},
    {"code_1_does_nothing", 1, true, 1, -1, 0, 0},
    {"code_4_does_nothing", 4, false, 1, -1, 0, 0},
    {"code_9_does_nothing", 9, true, 1, -1, 0, 0},
    {"default_condition_does_nothing", 13, true, 1, -1, 0, 0},
    {"code_16_does_nothing", 16, false, 1, -1, 0, 0},
    {"code_21_offered_only_with_buffer", 21, true, 1, -1, 0, 0},
    {"code_21_not_offered", 21, false, 0, -1, 0, 0},
    {"code_22_not_offered", 22, false, 0, -1, 0, 0},
    {"code_0", 0, false, 0, -1, 0, 0},
};

class IoControl : public Entries, public ::testing::WithParamInterface<IoCase> {};

TEST_P(IoControl, AnswersAndWrites)
{
    const IoCase& c = GetParam();
    std::uint8_t buffer[16];
    std::memset(buffer, 0xAB, sizeof buffer);
    // Code 3 is the one case with an input: a speed of 150 in the first two bytes. The expected
    // factor, 100, goes into the two bytes after it, so the speed itself must still be there
    // afterwards.
    if (c.code == 3) {
        const std::uint16_t speed = 150;
        std::memcpy(buffer, &speed, 2);
    }
    // Taken after the speed is put in, so the comparisons below count that input as part of the
    // untouched buffer.
    std::uint8_t before[16];
    std::memcpy(before, buffer, sizeof buffer);
    EXPECT_EQ(plugin.e.YvPrIoControl(1, c.code, c.buffer ? buffer : nullptr, nullptr), c.result);
    if (c.offset < 0) {
        EXPECT_EQ(std::memcmp(buffer, before, sizeof buffer), 0) << "nothing written";
        return;
    }
    // Starts at zero because a two-byte case fills just the low half. For 5000 the bytes 0x88 0x13
    // are copied in and the rest must be 0 for the comparison to hold (on a little-endian
    // machine).
    std::uint32_t value = 0;
    std::memcpy(&value, buffer + c.offset, static_cast<std::size_t>(c.width));
    EXPECT_EQ(value, c.value);
    // Nothing beyond the value.
    EXPECT_EQ(buffer[c.offset + c.width], 0xAB);
    // With an offset of 2, as for code 3, the bytes in front of the value are the caller's input
    // and must be unchanged.
    if (c.offset > 0) {
        EXPECT_EQ(std::memcmp(buffer, before, static_cast<std::size_t>(c.offset)), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, IoControl, ::testing::ValuesIn(kIoCases), platform::testing::CaseName());

// These calls need neither an initialised printer nor an open document. Two answers differ from
// the title: YvPrPrintNotify gives 0, and YvPrSetCallbackFunction gives 0 when the page callback
// is null.
TEST_F(Entries, TheEntriesWithNothingToDoAnswerOne)
{
    Job job(kWidth, kLength, "");
    EXPECT_EQ(plugin.e.YvPrClosePrinter(0), 1);
    EXPECT_EQ(plugin.e.YvPrIsPrintReady(0, 1), 1);
    EXPECT_EQ(plugin.e.YvPrPrinterSetup(nullptr, 1, &job.info), 1);
    EXPECT_EQ(plugin.e.YvPrWaitPrintFinished(1, 1), 1);
    EXPECT_EQ(plugin.e.YvPrStartPrint(1, 3, nullptr, &job.info), 1);
    EXPECT_EQ(plugin.e.YvPrStopPrint(1), 1);
    EXPECT_EQ(plugin.e.YvPrFeedLabel(1, &job.info), 1);
    EXPECT_EQ(plugin.e.YvPrPrintNotify(1, 2), 0);
    EXPECT_EQ(plugin.e.YvPrStartPage(1), 1);
    EXPECT_EQ(plugin.e.YvPrEndPage(1), 1);
    EXPECT_EQ(reinterpret_cast<void*>(plugin.e.YvPrStartPage), reinterpret_cast<void*>(plugin.e.YvPrEndPage))
        << "one entry under two names";
    // Starts at 12 so that the entry has to write the 0. The pointer is optional: null gets the
    // same answer.
    std::int32_t remaining = 12;
    EXPECT_EQ(plugin.e.YvPrIsPrintFinished(1, &remaining, 0, 0), 1);
    EXPECT_EQ(remaining, 0);
    EXPECT_EQ(plugin.e.YvPrIsPrintFinished(1, nullptr, 0, 0), 1);
    ASSERT_NE(plugin.outputDebugStringEx, nullptr);
    plugin.outputDebugStringEx("%s %d", "ignored", 1);
    EXPECT_EQ(plugin.e.YvPrSetCallbackFunction(nullptr, nullptr), 0) << "no page callback";
    EXPECT_EQ(plugin.e.YvPrSetCallbackFunction(&drawPage, nullptr), 1);
}

// The format's queue cannot be reached: no context, message 40131 in the
// slot of the caller's printer number, given once with its text.
TEST_F(Entries, AQueueThatDoesNotAnswerGivesNoContext)
{
    // Nothing listens on the chosen loopback port, so the connection is refused and the test does
    // not depend on a real printer being away.
    Job job(kWidth, kLength,
            "ipp://127.0.0.1:" + std::to_string(platform::testing::unusedLoopbackPort()) + "/ipp/print");
    EXPECT_EQ(plugin.e.YvPrInitPrinter(4, &job.info), 0);
    // Errors are kept per printer number. The failure was on 4, so slot 1 stays empty.
    EXPECT_EQ(plugin.e.YvPrGetPrintError(1, nullptr, 0), 0u);
    EXPECT_EQ(plugin.e.YvPrGetPrintError(4, nullptr, 0), 40131u) << "kept until a text is asked for";
    char text[256];
    // Passing a text buffer takes the error out of its slot, whereas the null buffer above just
    // looked. The next call therefore answers 0 and empties the text.
    EXPECT_EQ(plugin.e.YvPrGetPrintError(4, text, sizeof text), 40131u);
    EXPECT_EQ(std::string(text), suiteText(40131));
    EXPECT_FALSE(std::string(text).empty());
    EXPECT_EQ(plugin.e.YvPrGetPrintError(4, text, sizeof text), 0u);
    EXPECT_STREQ(text, "");
    // After a failed initialisation StartDoc fails too, and files 40131 in the slot afresh.
    // Without any initialisation it answers 1 instead, as the next test shows.
    EXPECT_EQ(plugin.e.YvPrStartDoc(4, "LABEL", 0), 0);
    EXPECT_EQ(plugin.e.YvPrGetPrintError(4, nullptr, 0), 40131u);
    // The record was filled all the same, at the density of a queue that
    // tells none, its flags no longer the caller's.
    YvPrPrintData d{};
    // A flag that must disappear: once an initialisation has been tried, even in vain, the
    // record's flags replace the caller's.
    d.flags = 0x1;
    EXPECT_EQ(plugin.e.YvPrGetPrintData(4, &d), 1);
    EXPECT_EQ(d.density, 236);
    EXPECT_EQ(d.flags, 1u << 14);
    EXPECT_EQ(job.data.type, 0) << "the job's record is not written";
}

// With no context StartDoc still answers 1, so a host learns of the trouble at the first label:
// -1, with 30209 in the slot. The callback is not reached.
TEST_F(Entries, StartDocBeforeInitialisationOpensNothingAndTheLabelFailsToStartItsPage)
{
    ASSERT_EQ(plugin.e.YvPrSetCallbackFunction(&drawPage, nullptr), 1);
    Job job(kWidth, kLength, "");
    EXPECT_EQ(plugin.e.YvPrStartDoc(1, "LABEL", 0), 1);
    EXPECT_EQ(plugin.e.YvPrPrintOneLabel(1, 1, nullptr, &job.info), -1);
    EXPECT_EQ(plugin.e.YvPrGetPrintError(1, nullptr, 0), 30209u);
    EXPECT_TRUE(pageCalls().empty());
    EXPECT_EQ(plugin.e.YvPrEndDoc(1), 1) << "nothing open, nothing to end";
}

// ---- jobs to the test printer ---------------------------------------------------

class Printing : public Entries {
protected:
    void SetUp() override
    {
        Entries::SetUp();
        ASSERT_EQ(plugin.e.YvPrSetCallbackFunction(&drawPage, nullptr), 1);
    }
    // Starts the printer at the given resolution. The default of 254 dpi gives a density of 100
    // dots per cm, which the ink positions in Jobs and the reprint test rely on.
    bool started(int dpi = 254)
    {
        const std::string missing =
            st::missingPrograms({"ippeveprinter", "ipptool", "dbus-daemon", "pdfinfo", "pdftoppm"});
        if (!missing.empty()) return false;
        printer = startPrinter(dir / "printer", dpi);
        return printer != nullptr;
    }
    // Asks for the attributes the tests compare. It needs a started printer. Tests that just count
    // jobs call printer->jobs({}) themselves.
    std::vector<st::SeenJob> jobs() const
    {
        return printer->jobs({"copies", "media", "media-col", "orientation-requested", "job-name"});
    }
    // As a member of the derived fixture it is destroyed before the base's temporary directory, in
    // which the printer keeps its files.
    std::unique_ptr<st::IppPrinter> printer;
};

// A macro and not a function because GTEST_SKIP and ASSERT_TRUE return from the function they
// stand in, which has to be the test body. Without an argument the printer runs at 254 dpi. The
// last line has no semicolon; the caller's completes it.
#define NEED_PRINTER(...)                                                                                            \
    if (!started(__VA_ARGS__)) {                                                                                     \
        if (!printer)                                                                                                \
            GTEST_SKIP() << st::missingPrograms({"ippeveprinter", "ipptool", "dbus-daemon", "pdfinfo", "pdftoppm"}); \
    }                                                                                                                \
    ASSERT_TRUE(printer)

struct ResolutionCase {
    const char* name;
    int dpi;
    std::uint16_t density;
};
WMS_CASE_PRINTS_NAME(ResolutionCase)

const ResolutionCase kResolutions[] = {
    {"dpi_600", 600, 236},
    {"dpi_300", 300, 118},
    {"dpi_203", 203, 80},
};

class Resolution : public Printing, public ::testing::WithParamInterface<ResolutionCase> {};

TEST_P(Resolution, InitialisationMeasuresTheHeadDensityAndFillsTheJobsPrintData)
{
    NEED_PRINTER(GetParam().dpi);
    Job job(kWidth, kLength, printer->uri());
    // Must be gone after initialisation, which fills the whole record of the job and does not
    // merge it with the caller's flags.
    job.data.flags = 0x1;
    EXPECT_EQ(plugin.e.YvPrInitPrinter(2, &job.info), 1);
    EXPECT_EQ(job.data.type, 266);
    EXPECT_EQ(job.data.density, GetParam().density);
    EXPECT_EQ(job.data.lowestSpeed, 10);
    EXPECT_EQ(job.data.highestSpeed, 1000);
    EXPECT_EQ(job.data.largestWidth, 4200);
    EXPECT_EQ(job.data.largestLength, 4200);
    EXPECT_EQ(job.data.flags, 1u << 14) << "an NT-family system";
    EXPECT_EQ(job.data.printerNo, 1);
    EXPECT_EQ(job.data.extra, 7);
    YvPrPrintData asked{};
    EXPECT_EQ(plugin.e.YvPrGetPrintData(2, &asked), 1);
    EXPECT_EQ(std::memcmp(&asked, &job.data, sizeof asked), 0) << "the measured record from now on";
    EXPECT_EQ(plugin.e.YvPrGetPrintError(2, nullptr, 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Printing, Resolution, ::testing::ValuesIn(kResolutions), platform::testing::CaseName());

// How paper choice, orientation flag and SetLabelSize together decide the paper. Choice 3 is A4
// and 5 is A5, unless SetLabelSize is 1, when the label's own size wins; 0 and a missing value act
// alike. Landscape turns A4 into a 297 x 210 page, but the 40 x 20 label keeps its sides in both
// orientations.
struct JobCase {
    const char* name;
    std::uint16_t paperChoice;
    bool landscape;
    const char* setLabelSize;  // MARQUILL.INI's value, "" none
    const char* media;         // the job's media, "" a size of its own
    int pageWidthMm, pageHeightMm;
    const char* orientation;
};
WMS_CASE_PRINTS_NAME(JobCase)

const JobCase kJobCases[] = {
    {"label_size", 0, false, "", "", 40, 20, "portrait"},
    {"label_size_landscape", 0, true, "", "", 40, 20, "landscape"},
    {"a4_without_set_label_size", 3, false, "", "iso_a4_210x297mm", 210, 297, "portrait"},
    {"a4_landscape_without_set_label_size", 3, true, "", "iso_a4_210x297mm", 297, 210, "landscape"},
    {"a4_with_set_label_size_is_the_label", 3, false, "1", "", 40, 20, "portrait"},
    {"a5", 5, false, "0", "iso_a5_148x210mm", 148, 210, "portrait"},
};

class Jobs : public Printing, public ::testing::WithParamInterface<JobCase> {};

// StartDoc to EndDoc is one job, with the document's copies, the paper by
// the format and the orientation by its flag; the page the host drew
// lands on the paper where its dots put it.
TEST_P(Jobs, OneDocumentIsOneJobOnTheFormatsPaper)
{
    NEED_PRINTER();
    const JobCase& c = GetParam();
    // Written before the printer is initialised, so that the setting is in place for every call of
    // the job. With "" the empty ini from SetUp stays.
    if (*c.setLabelSize) writeIni(std::string("[PRINTER DATA]\nSetLabelSize=") + c.setLabelSize + "\n");
    Job job(kWidth, kLength, printer->uri(), c.landscape ? kLandscape : 0, c.paperChoice);
    ASSERT_EQ(plugin.e.YvPrInitPrinter(1, &job.info), 1);
    // An ASSERT because the dot positions checked at the end hold just for 10 dots per mm.
    ASSERT_EQ(job.data.density, 100);
    // The last argument is the copy count less one: 2 here becomes "3" in the job's copies.
    ASSERT_EQ(plugin.e.YvPrStartDoc(1, "SHELF", 2), 1);
    // Set after StartDoc and before the label: the value is read when the label is printed and
    // reaches the callback as its position.
    job.info.pageValue = 5;
    EXPECT_EQ(plugin.e.YvPrPrintOneLabel(1, 1, nullptr, &job.info), 0);
    EXPECT_TRUE(printer->jobs({}).empty()) << "nothing reaches the printer before the document ends";
    EXPECT_EQ(plugin.e.YvPrEndDoc(1), 1);
    EXPECT_EQ(plugin.e.YvPrGetPrintError(1, nullptr, 0), 0u);
    ASSERT_EQ(pageCalls().size(), 1u);
    EXPECT_EQ(pageCalls()[0].position, 5) << "the job record's page value";
    // A normal label hands the callback no extra pointer. A reprint hands it the address of the
    // record's document name, which lets a callback tell the two apart.
    EXPECT_EQ(pageCalls()[0].extra, nullptr);

    const auto seen = jobs();
    ASSERT_EQ(seen.size(), 1u);
    const auto& a = seen[0].attributes;
    EXPECT_EQ(a.at("copies"), "3");
    EXPECT_EQ(a.at("job-name"), "SHELF");
    EXPECT_EQ(a.at("orientation-requested"), c.orientation);
    if (*c.media) {
        EXPECT_EQ(a.at("media"), c.media);
    } else {
        // IPP gives media dimensions in hundredths of a millimetre, so 40 x 20 mm reads 4000 by
        // 2000.
        EXPECT_NE(a.at("media-col").find("x-dimension=4000 y-dimension=2000"), std::string::npos) << a.at("media-col");
    }
    const auto kept = printer->documents();
    ASSERT_EQ(kept.size(), 1u);
    const auto info = pdf_pages::info(kept[0]);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pages, 1);
    // Half a PDF point, about 0.176 mm, allows for a page size rounded to whole points: 40 mm is
    // 113.39 pt, and 113 pt is 39.86 mm. The tiny addition keeps an exact half from failing
    // through floating-point error.
    constexpr double kHalfPointMm = 25.4 / 72 / 2 + 1e-6;
    EXPECT_NEAR(pdf_pages::mmOf(info->widthPt), c.pageWidthMm, kHalfPointMm);
    EXPECT_NEAR(pdf_pages::mmOf(info->heightPt), c.pageHeightMm, kHalfPointMm);
    const auto pages = pdf_pages::render(kept[0], kDpi);
    ASSERT_EQ(pages.size(), 1u);
    // The box drawn at (10, 10) dots of the printable area, behind the
    // printer's 3 mm and 2 mm margins.
    const auto ink = pages[0].ink();
    // Left is 10 dots plus the 3 mm margin of 30 dots, top is 10 plus 2 mm or 20 dots. The box is
    // 50 by 30 dots, which puts its far edges at 90 and 60. Two pixels of slack are 0.2 mm.
    EXPECT_NEAR(ink.left, 40, 2);
    EXPECT_NEAR(ink.top, 30, 2);
    EXPECT_NEAR(ink.right, 90, 2);
    EXPECT_NEAR(ink.bottom, 60, 2);
}

INSTANTIATE_TEST_SUITE_P(Printing, Jobs, ::testing::ValuesIn(kJobCases), platform::testing::CaseName());

// A label printed while no document is open opens one with the job
// record's name and copies; a second label makes the document two labels
// long, so its copies are pages.
TEST_F(Printing, ALabelWithoutDocumentTakesTheJobRecordsNameAndCopies)
{
    NEED_PRINTER();
    Job job(kWidth, kLength, printer->uri());
    ASSERT_EQ(plugin.e.YvPrInitPrinter(1, &job.info), 1);
    // No StartDoc follows, so the first label has to open the document from these two fields; a
    // copiesLess1 of 1 means two copies.
    job.info.documentName = "BIN_LABEL";
    job.info.copiesLess1 = 1;
    EXPECT_EQ(plugin.e.YvPrPrintOneLabel(1, 2, nullptr, &job.info), 0);
    EXPECT_EQ(plugin.e.YvPrPrintOneLabel(1, 3, nullptr, &job.info), 0);
    EXPECT_EQ(plugin.e.YvPrEndDoc(1), 1);
    const auto seen = jobs();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].attributes.at("copies"), "2");
    EXPECT_EQ(seen[0].attributes.at("job-name"), "BIN_LABEL");
    const auto kept = printer->documents();
    ASSERT_EQ(kept.size(), 1u);
    // The opening label adds one page although its count is 2, and the second adds three for its
    // count of 3. The job's two copies apply to all four pages.
    EXPECT_EQ(pdf_pages::info(kept[0])->pages, 4) << "one page for the label that opened it, then three";
    EXPECT_EQ(pageCalls().size(), 2u) << "each label drawn once";
}

// In each row jobCopies times pages equals the document's copies times the sum of the label
// counts. For example docCopiesLess1 of 1 with a label count of 3 is 2 x 3 = 6, made as six copies
// of one page; with a printer limit of 2, a count of 3 becomes three pages in one copy.
struct CopiesCase {
    const char* name;
    int mostCopies;                     // the printer's copies-supported upper end
    std::uint32_t docCopiesLess1;       // of StartDoc
    std::vector<std::uint32_t> labels;  // each PrintOneLabel's count
    int jobCopies, pages;
};
WMS_CASE_PRINTS_NAME(CopiesCase)

const CopiesCase kCopies[] = {
    {"one_label_three_copies_by_the_printer", 999, 0, {3}, 3, 1},
    {"the_documents_and_the_labels_copies_multiply", 999, 1, {3}, 6, 1},
    {"a_printer_making_two_gets_three_pages", 2, 0, {3}, 1, 3},
    {"two_labels_repeat_their_pages", 999, 0, {2, 3}, 1, 5},
    {"two_labels_of_one_copy_each", 999, 4, {1, 1}, 5, 2},
};

class LabelCopies : public Printing, public ::testing::WithParamInterface<CopiesCase> {};

// Every copy a host counts as printed is printed: by the printer when the
// document is one page it can make that many of, else as pages, each the
// label's page without drawing it again.
TEST_P(LabelCopies, AreTheDocumentsOrItsPages)
{
    const CopiesCase& c = GetParam();
    const std::string missing = st::missingPrograms({"ippeveprinter", "ipptool", "dbus-daemon", "pdfinfo"});
    if (!missing.empty()) GTEST_SKIP() << missing;
    std::string why;
    st::IppPrinter::Settings settings;
    // The reason this test starts its own printer: started() sets the resolution but not the copy
    // limit. Nothing is rendered here, so pdftoppm is not required.
    settings.mostCopies = c.mostCopies;
    printer = st::IppPrinter::start(dir / "printer", settings, &why);
    ASSERT_TRUE(printer) << why;
    Job job(kWidth, kLength, printer->uri());
    ASSERT_EQ(plugin.e.YvPrInitPrinter(1, &job.info), 1);
    ASSERT_EQ(plugin.e.YvPrStartDoc(1, "COPIES", c.docCopiesLess1), 1);
    for (std::uint32_t count : c.labels) EXPECT_EQ(plugin.e.YvPrPrintOneLabel(1, count, nullptr, &job.info), 0);
    EXPECT_EQ(plugin.e.YvPrEndDoc(1), 1);
    // Counted per label, not per copy: repeated pages reuse the drawing, so {2, 3} gives five
    // pages from two callback calls.
    EXPECT_EQ(pageCalls().size(), c.labels.size()) << "each label drawn once";
    const auto seen = jobs();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].attributes.at("copies"), std::to_string(c.jobCopies));
    const auto kept = printer->documents();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(pdf_pages::info(kept[0])->pages, c.pages);
}

INSTANTIATE_TEST_SUITE_P(Printing, LabelCopies, ::testing::ValuesIn(kCopies), platform::testing::CaseName());

// Unlike a normal label, which is drawn once whatever its count, a reprint calls the callback for
// every page. A count of 0 succeeds without drawing.
TEST_F(Printing, AReprintOfThreeDrawsThreePagesWithTheRecordsName)
{
    NEED_PRINTER();
    Job job(kWidth, kLength, printer->uri());
    ASSERT_EQ(plugin.e.YvPrInitPrinter(1, &job.info), 1);
    ASSERT_EQ(plugin.e.YvPrStartDoc(1, "AGAIN", 0), 1);
    EXPECT_EQ(plugin.e.YvPrRePrintOneLabel(1, 0, nullptr, &job.info), 0);
    EXPECT_TRUE(pageCalls().empty()) << "a count of 0 prints nothing";
    EXPECT_EQ(plugin.e.YvPrRePrintOneLabel(1, 3, nullptr, &job.info), 0);
    ASSERT_EQ(pageCalls().size(), 3u);
    // Compares the address of the field, not the name it points to: the callback receives a
    // pointer into the job record itself.
    for (const PageCall& call : pageCalls()) EXPECT_EQ(call.extra, static_cast<void*>(&job.info.documentName));
    EXPECT_EQ(plugin.e.YvPrEndDoc(1), 1);
    const auto kept = printer->documents();
    ASSERT_EQ(kept.size(), 1u);
    const auto info = pdf_pages::info(kept[0]);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pages, 3);
    const auto pages = pdf_pages::render(kept[0], kDpi);
    ASSERT_EQ(pages.size(), 3u);
    for (const auto& page : pages) EXPECT_NEAR(page.ink().left, 40, 2) << "each page drawn by the callback";
}

// Where the callback refuses. For a reprint, cancelAt counts pages within one call; for labels it
// counts separate YvPrPrintOneLabel calls, each of which draws one page.
struct CancelCase {
    const char* name;
    bool reprint;
    int cancelAt;  // the page call that answers -1 (0 the first)
};
WMS_CASE_PRINTS_NAME(CancelCase)

const CancelCase kCancels[] = {
    {"the_label", false, 0},
    {"the_second_label_of_the_document", false, 1},
    {"a_reprint", true, 1},
};

class Cancel : public Printing, public ::testing::WithParamInterface<CancelCase> {};

// A cancel from the callback gives the document up: no job is left on the
// printer, no error is reported, and the next job prints.
TEST_P(Cancel, FromTheCallbackLeavesNoJob)
{
    NEED_PRINTER();
    const CancelCase& c = GetParam();
    Job job(kWidth, kLength, printer->uri());
    ASSERT_EQ(plugin.e.YvPrInitPrinter(1, &job.info), 1);
    ASSERT_EQ(plugin.e.YvPrStartDoc(1, "GIVEN_UP", 0), 1);
    answerPages(-1, c.cancelAt);
    std::int32_t result = 0;
    if (c.reprint) {
        result = plugin.e.YvPrRePrintOneLabel(1, 3, nullptr, &job.info);
    } else {
        // Prints until the refusal. With cancelAt 1 the first label answers 0 and the second -1,
        // which shows that a page already drawn is given up along with the rest.
        for (int i = 0; i <= c.cancelAt && result == 0; ++i)
            result = plugin.e.YvPrPrintOneLabel(1, 1, nullptr, &job.info);
    }
    EXPECT_EQ(result, -1);
    // Drawing stops at the refusal: a reprint of three cancelled at index 1 makes two calls, and
    // the third page is not tried.
    EXPECT_EQ(static_cast<int>(pageCalls().size()), c.cancelAt + 1);
    // A cancel is told by the -1 alone, so a host must not expect an error number with it. EndDoc
    // then still answers 1.
    EXPECT_EQ(plugin.e.YvPrGetPrintError(1, nullptr, 0), 0u);
    EXPECT_EQ(plugin.e.YvPrEndDoc(1), 1);
    EXPECT_TRUE(printer->jobs({}).empty());
    EXPECT_TRUE(printer->documents().empty());

    // Sets the callback back to answering 0 so that the next document can go through.
    answerPages(0);
    ASSERT_EQ(plugin.e.YvPrStartDoc(1, "NEXT", 0), 1);
    EXPECT_EQ(plugin.e.YvPrPrintOneLabel(1, 1, nullptr, &job.info), 0);
    EXPECT_EQ(plugin.e.YvPrEndDoc(1), 1);
    // One job in all: the new one, with no late arrival of the cancelled document.
    EXPECT_EQ(printer->jobs({}).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Printing, Cancel, ::testing::ValuesIn(kCancels), platform::testing::CaseName());

// The printer is gone when the document ends: 30211, and the document is
// over all the same (nothing open around a context that draws nothing).
TEST_F(Printing, AFailedEndDocReportsAndClosesTheDocument)
{
    NEED_PRINTER();
    Job job(kWidth, kLength, printer->uri());
    ASSERT_EQ(plugin.e.YvPrInitPrinter(1, &job.info), 1);
    // The document runs under number 3 although 1 was initialised. The context serves both, and
    // errors are filed under the number of the failing call.
    ASSERT_EQ(plugin.e.YvPrStartDoc(3, "LOST", 0), 1);
    EXPECT_EQ(plugin.e.YvPrPrintOneLabel(3, 1, nullptr, &job.info), 0);
    // Killed after the label has succeeded. As nothing is sent before the document ends, EndDoc is
    // the first call to notice.
    printer->kill();
    EXPECT_EQ(plugin.e.YvPrEndDoc(3), 0);
    EXPECT_EQ(plugin.e.YvPrGetPrintError(3, nullptr, 0), 30211u);
    EXPECT_EQ(plugin.e.YvPrEndDoc(3), 1) << "closed: nothing to end any more";
    // With the lost document closed, this label tries to open a new one of its own. That fails on
    // reaching the queue, hence 40131 and not 30211 again.
    EXPECT_EQ(plugin.e.YvPrPrintOneLabel(3, 1, nullptr, &job.info), -1) << "a new document needs the printer";
    EXPECT_EQ(plugin.e.YvPrGetPrintError(3, nullptr, 0), 40131u);
}

// A format naming no printer prints on the default queue, and nothing is
// reported.
TEST_F(Printing, AnEmptyNamePrintsOnTheDefaultQueue)
{
    NEED_PROGRAMS("cupsd");
    // Started before the server, whose queues are given this printer's address to print to.
    NEED_PRINTER();
    std::string why;
    auto server = st::CupsServer::start(dir / "cups", {{"Dock", "Label printer at the dock"}, {"Office", "Laser"}},
                                        &why, printer->uri());
    ASSERT_TRUE(server) << why;
    // Replaces the "no server" setting made in SetUp. It has to come before YvPrInitPrinter, which
    // looks up the default queue for the empty name.
    st::useServer(server->socket());
    Job job(kWidth, kLength, "");
    ASSERT_EQ(plugin.e.YvPrInitPrinter(1, &job.info), 1);
    ASSERT_EQ(plugin.e.YvPrStartDoc(1, "DEFAULT", 0), 1);
    EXPECT_EQ(plugin.e.YvPrPrintOneLabel(1, 1, nullptr, &job.info), 0);
    EXPECT_EQ(plugin.e.YvPrEndDoc(1), 1);
    EXPECT_EQ(plugin.e.YvPrGetPrintError(1, nullptr, 0), 0u);
    // The server took the job for its default queue.
    int queued = 0;
    // CUPS keeps a job's document in spool files beginning with "d" and its control data in files
    // beginning with "c", so counting the former counts documents. rfind with position 0 tests for
    // a prefix.
    for (const auto& f : fs::directory_iterator(dir / "cups" / "spool"))
        if (f.path().filename().string().rfind("d", 0) == 0) ++queued;
    EXPECT_EQ(queued, 1) << "one document";
}

}  // namespace
}  // namespace wincmn::testing
