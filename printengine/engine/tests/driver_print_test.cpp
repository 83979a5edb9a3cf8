// Printing through CUPS end to end: labels of a job on printer type 128 go
// to an IPP Everywhere printer (ippeveprinter) of the test's own, which
// reports the copies, paper and orientation it was asked for (ipptool)
// and keeps the documents, read back with pdfinfo and pdftoppm; the name
// checks of the driver lines look at a private CUPS server's default.
#include "job_fixture.h"
#include "label_objects.h"

#include "driver_job.h"
#include "driver_print.h"
#include "job_record.h"
#include "render.h"

#include "platform/gdi/pdf.h"
#include "platform/ini.h"
#include "platform/spool/test_printers.h"
#include "platform/test_cases.h"

#include "platform/gdi/tests/pdf_pages.h"

#include <gmock/gmock.h>

#include <QApplication>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace printengine::testing {
namespace {

namespace st = platform::spool::testing;

#define NEED_PROGRAMS(...) \
    if (const std::string missing = st::missingPrograms({__VA_ARGS__}); !missing.empty()) GTEST_SKIP() << missing

constexpr std::uint16_t kWidth = 400, kHeight = 200;  // 40 x 20 mm
// The test printer's 10 dots per mm, so a dot of the page is 0.1 mm.
constexpr double kDpi = 254;

lt::Object globalCounter()
{
    lt::Object o = object(7, 0x80, 2);
    o.flags = 0x80;  // slot 0, global counter 1
    return o;
}

class DriverTest : public JobTest {
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        st::useNoServer(dir.path());
    }
    void TearDown() override
    {
        platform::spool::setJobSentObserver(nullptr);
        JobTest::TearDown();
    }
    std::unique_ptr<st::IppPrinter> startPrinter(int mostCopies = 999)
    {
        std::string why;
        auto p = st::IppPrinter::start(dir / "printer", {"Label Printer", mostCopies}, &why);
        EXPECT_TRUE(p) << why;
        return p;
    }
    // A private CUPS server whose default queue is of the Marquill 200
    // line, in use.
    std::unique_ptr<st::CupsServer> startMarquillServer()
    {
        std::string why;
        auto server = st::CupsServer::start(dir / "cups", {{"Dock", "Marquill 200 on dock 4"}}, &why);
        EXPECT_TRUE(server) << why;
        if (server) st::useServer(server->socket());
        return server;
    }
    // The document the private server keeps in its spool folder.
    fs::path queuedDocument() const
    {
        fs::path queued;
        for (const auto& f : fs::directory_iterator(dir / "cups" / "spool"))
            if (f.path().filename().string().rfind("d", 0) == 0) queued = f.path();
        return queued;
    }
    // A 40 x 20 mm format naming its printer, selected, on printer type.
    void loadFor(const std::vector<lt::Object>& objects, const std::string& printer, std::uint16_t type = 128,
                 std::uint32_t formatFlags = 0)
    {
        lt::Spec spec;
        spec.objects = objects;
        spec.sheetWidth = kWidth;
        spec.sheetHeight = kHeight;
        std::string bytes = lt::build(spec);
        lt::put16(bytes, 86, 0xFFFF);
        lt::put32(bytes, 28, formatFlags);
        bytes.replace(888, printer.size(), printer);
        platform::testing::writeFile(dir / "label.fmt", bytes);
        ASSERT_EQ(YvSetFmtDbs((dir / "label.fmt").string().c_str(), 0), 0);
        printTo(type);
    }
};

// ---- copies, paper and orientation ---------------------------------------------

struct CopyCase {
    const char* name;
    int mostCopies;  // copies-supported of the printer
    bool landscape;  // the format's flag
    int jobCopies;   // what the job asks of the printer
    int pages;       // pages of the document
    const char* orientation;
};
WMS_CASE_PRINTS_NAME(CopyCase)

const CopyCase kCopyCases[] = {
    {"the_printer_makes_three_copies", 999, false, 3, 1, "portrait"},
    {"copies_supported_1_gives_three_pages", 1, false, 1, 3, "portrait"},
    {"a_turned_format_asks_for_landscape", 999, true, 3, 1, "landscape"},
};

class Copies : public DriverTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(Copies, ThreeCopiesReachThePrinterOnTheLabelsPaper)
{
    NEED_PROGRAMS("ippeveprinter", "ipptool", "dbus-daemon", "pdfinfo", "pdftoppm");
    const CopyCase& c = GetParam();
    auto printer = startPrinter(c.mostCopies);
    ASSERT_TRUE(printer);
    loadFor({boxObject(50, 30, 200, 100)}, printer->uri(), 128, c.landscape ? 0x200 : 0);
    ASSERT_EQ(InitPrintDeviceFnSW(state().printData), 0);
    EXPECT_EQ(state().printData.density, 100) << "the printer's 254 dpi";
    state().CopyNumUW = 2;
    EXPECT_EQ(YvPrintLabel(), 0);
    EXPECT_EQ(state().RemainNumUW, 0) << "no copy is left to send";

    const auto jobs = printer->jobs({"copies", "media-col", "orientation-requested"});
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].attributes.at("copies"), std::to_string(c.jobCopies));
    // The label plus the printer's margins on both sides: 46 x 24 mm.
    EXPECT_NE(jobs[0].attributes.at("media-col").find("x-dimension=4600 y-dimension=2400"), std::string::npos)
        << jobs[0].attributes.at("media-col");
    EXPECT_EQ(jobs[0].attributes.at("orientation-requested"), c.orientation);

    const auto kept = printer->documents();
    ASSERT_EQ(kept.size(), 1u);
    const auto info = pdf_pages::info(kept[0]);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pages, c.pages);
    constexpr double kHalfPointMm = 25.4 / 72 / 2 + 1e-6;
    EXPECT_NEAR(pdf_pages::mmOf(info->widthPt), 46, kHalfPointMm);
    EXPECT_NEAR(pdf_pages::mmOf(info->heightPt), 24, kHalfPointMm);
    const auto pages = pdf_pages::render(kept[0], kDpi);
    ASSERT_EQ(int(pages.size()), c.pages);
    for (const auto& page : pages) {
        // The box's outline, 0.5 mm thick, from 5 x 3 mm to 25 x 13 mm: the
        // label starts at the paper's corner, as the printer's unprintable
        // margin was taken off the drawing, and the paper's extra margins
        // lie to its right and below it.
        const auto ink = page.ink();
        EXPECT_NEAR(ink.left, 50, 3);
        EXPECT_NEAR(ink.top, 30, 3);
        EXPECT_NEAR(ink.right, 250, 3);
        EXPECT_NEAR(ink.bottom, 130, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Driver, Copies, ::testing::ValuesIn(kCopyCases), platform::testing::CaseName{});

// ---- a printer lost in the middle of a job -------------------------------------

st::IppPrinter* switchedOff = nullptr;
int jobsBeforeOff = 0;

void switchOffAfterTwo(int)
{
    if (--jobsBeforeOff == 0 && switchedOff) switchedOff->kill();
}

// Each YvPrintLabel is one job of one label, as the warehouse prints its
// records one by one; the printer dies right after the second was sent.
TEST_F(DriverTest, APrinterSwitchedOffMidRunFailsTheRestAndTheCounterStopsAtTheLastLabelSent)
{
    NEED_PROGRAMS("ippeveprinter", "ipptool", "dbus-daemon", "pdfinfo");
    auto printer = startPrinter();
    ASSERT_TRUE(printer);
    ini("[Global Counter]\r\nCounter1=3 1 1 99\r\n");
    ReadEngineSettingsFnV();
    loadFor({globalCounter()}, printer->uri());
    switchedOff = printer.get();
    jobsBeforeOff = 2;
    platform::spool::setJobSentObserver(&switchOffAfterTwo);
    std::vector<int> results;
    for (int i = 0; i < 4; ++i) {
        boxes.then(platform::ui::Button::Ok);
        results.push_back(YvPrintLabel());
    }
    switchedOff = nullptr;
    EXPECT_EQ(results, (std::vector<int>{0, 0, -1, -1}));
    EXPECT_EQ(printer->documents().size(), 2u);
    EXPECT_EQ(platform::ini::readString((dir / "MARQUILL.INI").string(), "Global Counter", "Counter1"), "5 1 1 99")
        << "3 and 4 were printed; 5 is the next";
    ASSERT_EQ(boxes.shown().size(), 2u) << "one for each label refused";
    EXPECT_TRUE(showed(0, kMsgNoPrinterContext)) << "the printer does not answer";
}

// A full temporary folder (a file-size limit in a child process stands for
// it) leaves the document torn: it is not sent, and the refusal says so.
TEST_F(DriverTest, ADocumentThatCouldNotBeWrittenIsNotSent)
{
    NEED_PROGRAMS("ippeveprinter", "ipptool", "dbus-daemon");
    auto printer = startPrinter();
    ASSERT_TRUE(printer);
    loadFor({boxObject(50, 30, 200, 100)}, printer->uri());
    ASSERT_EQ(InitPrintDeviceFnSW(state().printData), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{600, 600};
        ::setrlimit(RLIMIT_FSIZE, &r);
        const bool refused = YvPrintLabel() == -1;
        bool said = false;
        for (const auto& box : boxes.shown())
            said = said || box.text.find("could not be written whole") != std::string::npos;
        ::_exit(refused ? (said ? 0 : 2) : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the job was reported printed, 2: the refusal did not name the document";
    EXPECT_TRUE(printer->documents().empty()) << "no empty or torn document reached the printer";
}

// The format's counter is in its file before the queue has the label: a
// process killed once CUPS holds the job leaves the next number stored.
std::filesystem::path g_counterFormat;
std::int32_t g_storedWhenSent = -1;

void noteStoredCounter(int)
{
    const std::string bytes = platform::testing::readFile(g_counterFormat);
    std::uint32_t v = 0;
    for (std::size_t b = 0; b < 4; ++b) v |= std::uint32_t{static_cast<std::uint8_t>(bytes[40 + b])} << (8 * b);
    g_storedWhenSent = static_cast<std::int32_t>(v);
}

TEST_F(DriverTest, AFormatCounterIsStoredBeforeTheQueueHasTheLabel)
{
    NEED_PROGRAMS("ippeveprinter", "ipptool", "dbus-daemon");
    auto printer = startPrinter();
    ASSERT_TRUE(printer);
    lt::Object formatCounter = object(7, 0x80, 4);
    formatCounter.flags = 0x80 | 2;  // slot 2, the format's first counter
    loadFor({formatCounter}, printer->uri());
    ASSERT_EQ(InitPrintDeviceFnSW(state().printData), 0);
    g_counterFormat = dir / "label.fmt";
    platform::spool::setJobSentObserver(&noteStoredCounter);
    EXPECT_EQ(YvPrintLabel(), 0);
    EXPECT_EQ(g_storedWhenSent, 1) << "0 went out: 1 is the next label's";
}

// ---- what is refused -------------------------------------------------------------

TEST_F(DriverTest, WithoutAPrinterTheLabelIsRefusedWith40131)
{
    loadFor({input(4)}, "");
    boxes.then(platform::ui::Button::Ok);
    EXPECT_EQ(InitPrintDeviceFnSW(state().printData), -1);
    EXPECT_TRUE(showed(0, kMsgNoPrinterContext));
    boxes.then(platform::ui::Button::Ok);
    EXPECT_EQ(YvPrintLabel(), -1);
    EXPECT_TRUE(showed(1, kMsgNoPrinterContext));
    // A caller without a screen learns the refusal and its cause.
    char text[512] = "";
    ASSERT_EQ(YvGetErrorMessage(text, sizeof text), 1);
    const std::string told = platform::text::utf8(text);
    EXPECT_EQ(told.rfind(message(kMsgNoPrinterContext) + " [No.40131] ", 0), 0u) << told;
    EXPECT_GT(told.size(), message(kMsgNoPrinterContext).size() + 12) << "the cause follows the number";
}

TEST_F(DriverTest, SpoolerTypesAbove169AreNotAvailable)
{
    loadFor({input(4)}, "", 171);
    boxes.then(platform::ui::Button::Ok);
    EXPECT_EQ(YvPrintLabel(), -1);
    EXPECT_TRUE(showed(0, kMsgNotAvailable));
}

struct NameCase {
    const char* name;
    std::uint16_t type;
    const char* info;
    std::uint16_t message;  // 0: passes
};
WMS_CASE_PRINTS_NAME(NameCase)

const NameCase kNameCases[] = {
    {"marquill_200_line", 130, "Marquill 200", 0},
    {"only_the_start_is_compared", 131, "Marquill 200 dpi on dock 4", 0},
    {"a_300_on_a_200_type", 140, "Marquill 300", 40271},
    {"the_300_type", 142, "Marquill 300", 0},
    {"a_200_on_the_300_type", 142, "Marquill 200", 40274},
    {"zebra", 160, "Zebra ZT410", 0},
    {"not_a_zebra", 160, "Brother QL", 40275},
    {"no_default_printer", 161, "", 40276},
    {"not_a_zebra_either", 162, "zebra", 40277},
    {"types_without_a_check", 150, "Anything", 0},
};

class NameChecks : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameChecks, TheDefaultPrinterMustBeOfTheLine)
{
    EXPECT_EQ(DefaultPrinterMismatchFnUW(GetParam().type, GetParam().info), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Driver, NameChecks, ::testing::ValuesIn(kNameCases), platform::testing::CaseName{});

TEST_F(DriverTest, AZebraTypeRefusesAnotherDefaultPrinterOfThePrivateServer)
{
    NEED_PROGRAMS("cupsd");
    std::string why;
    auto server = st::CupsServer::start(dir / "cups", {{"Dock", "Brother QL-820"}, {"Zebra", "Zebra ZT410"}}, &why);
    ASSERT_TRUE(server) << why;
    st::useServer(server->socket());
    loadFor({input(4)}, "", 160);
    boxes.then(platform::ui::Button::Ok);
    EXPECT_EQ(YvPrintLabel(), -1);
    EXPECT_TRUE(showed(0, 40275));
}

// ---- the half turn of the driver lines -------------------------------------------

struct TurnCase {
    const char* name;
    lt::Object object;
    // What the first turn makes of the record: (offset, i16 value) pairs.
    std::vector<std::pair<std::size_t, std::int16_t>> turned;
};
WMS_CASE_PRINTS_NAME(TurnCase)

lt::Object withU16(lt::Object o, std::size_t at, std::uint16_t value)
{
    lt::put16(o.record, at, value);
    return o;
}

// A polygon of two points at (100, 50) and (300, 150).
lt::Object polygon()
{
    lt::Object o = placedObject(18, kFixed, 0, 64 + 8, 10, 20);
    lt::put16(o.record, 16, 2);
    lt::put16(o.record, 64, 100);
    lt::put16(o.record, 66, 50);
    lt::put16(o.record, 68, 300);
    lt::put16(o.record, 70, 150);
    return o;
}

// The page is the 40 x 20 mm sheet of type 130 with margins 0: (x, y)
// becomes (400 - x, 200 - y).
const TurnCase kTurnCases[] = {
    {"a_text_turns_its_quarter_turns_and_position",
     withU16(textObject(kFixed, 30, 40, 4, "AB"), 46, 1),
     {{4, 370}, {6, 160}, {46, 3}}},
    {"a_barcode_keeps_its_turns_at_12", withU16(barcodeObject(4, 50, 60, 10), 12, 3), {{4, 350}, {6, 140}, {12, 1}}},
    {"a_box_negates_its_extent", boxObject(50, 30, 200, 100), {{4, 350}, {6, 170}, {8, -200}, {10, -100}}},
    {"an_arc_keeps_its_span",
     withU16(withU16(withU16(withU16(object(17, kFixed, 0), 4, 100), 6, 50), 16, 3500), 18, 3800),
     {{4, 300}, {6, 150}, {16, 1700}, {18, 2000}}},
    {"a_polygon_turns_its_points_only", polygon(), {{4, 10}, {6, 20}, {64, 300}, {66, 150}, {68, 100}, {70, 50}}},
};

class Turns : public DriverTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Turns, OneTurnAsTheLineWantsItAndASecondGivesTheFormatBack)
{
    loadFor({GetParam().object}, "", 130);
    const labelformat::FormatFile& f = state().format.file;
    const std::string before = f.data;
    const auto& entry = f.entries.at(0);
    TurnLabelObjectsFnV(130);
    const labelformat::RecordView r(f.data, entry.recordOffset, entry.recordSize);
    for (const auto& [at, value] : GetParam().turned) EXPECT_EQ(r.i16(at), value) << "at " << at;
    TurnLabelObjectsFnV(130);
    EXPECT_EQ(f.data, before);
}

INSTANTIATE_TEST_SUITE_P(Driver, Turns, ::testing::ValuesIn(kTurnCases), platform::testing::CaseName{});

// A line of type 130 prints on the default queue of the private server,
// turned for the job and given back afterwards.
TEST_F(DriverTest, ATurnedLinePrintsOnItsDefaultQueueAndLeavesTheFormatAsItWas)
{
    NEED_PROGRAMS("cupsd", "pdftoppm");
    const auto server = startMarquillServer();
    ASSERT_TRUE(server);
    loadFor({boxObject(50, 30, 200, 100)}, "", 130);
    const std::string before = state().format.file.data;
    EXPECT_EQ(YvPrintLabel(), 0) << (boxes.shown().empty() ? "" : boxes.shown()[0].text);
    EXPECT_EQ(state().format.file.data, before);
    EXPECT_TRUE(boxes.shown().empty());

    // The server keeps the document it queued: the box of 5 x 3 mm to
    // 25 x 13 mm lies half turned on the 40 x 20 mm label.
    const fs::path queued = queuedDocument();
    ASSERT_FALSE(queued.empty()) << "no document in the server's spool folder";
    const auto pages = pdf_pages::render(queued, kDpi);
    ASSERT_EQ(pages.size(), 1u);
    const auto ink = pages[0].inkIn(0, 0, 400, 200);
    EXPECT_NEAR(ink.left, 400 - 250, 3);
    EXPECT_NEAR(ink.top, 200 - 130, 3);
    EXPECT_NEAR(ink.right, 400 - 50, 3);
    EXPECT_NEAR(ink.bottom, 200 - 30, 3);
}

// ---- a 2 x 2 sheet -------------------------------------------------------------------

// ---- 2 x 2 sheets through the job road -----------------------------------------

// A 40 x 20 mm sheet of 2 x 2 labels, each a box inside its quarter and
// clear of the printer's unprintable margins.
class DriverSheet : public DriverTest {
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        jobRecordFile().create();
    }
    void loadSheetFor(const std::string& printer, std::uint16_t type = 128)
    {
        lt::Spec spec;
        spec.objects = {boxObject(40, 30, 100, 50)};
        spec.sheetWidth = kWidth;
        spec.sheetHeight = kHeight;
        spec.rows = spec.columns = 2;
        std::string bytes = lt::build(spec);
        lt::put16(bytes, 86, 0xFFFF);
        bytes.replace(888, printer.size(), printer);
        platform::testing::writeFile(dir / "sheet.fmt", bytes);
        ASSERT_EQ(YvSetFmtDbs((dir / "sheet.fmt").string().c_str(), 0), 0);
        printTo(type);
        ASSERT_EQ(state().SheetSizeUW, 4);
        ASSERT_EQ(InitPrintDeviceFnSW(state().printData), 0);
        boxesAtLoad = boxes.shown().size();
    }
    int job(std::uint16_t extraCopies)
    {
        state().CopyNumUW = extraCopies;
        return YvPrintLabel();
    }
    // Which quarters of a page hold their label's box, top left first
    // ("1" holds it where it belongs, "0" is blank, "?" anything else);
    // on a turned sheet the box lies half turned in its quarter.
    static std::string quarters(const pdf_pages::Picture& page, bool turned = false)
    {
        const int left = turned ? 60 : 40, top = turned ? 20 : 30;
        // A box drawn from its far corner lays its outline a few dots wider.
        const int near = turned ? 5 : 3;
        std::string out;
        for (int position = 0; position < 4; ++position) {
            const LabelPlace place = labelPlaceOnSheet(state().format.file.header, position);
            const auto ink = page.inkIn(place.x, place.y, place.x + kWidth / 2, place.y + kHeight / 2);
            const bool blank = ink.left < 0;
            const bool placed = std::abs(ink.left - (place.x + left)) <= near &&
                                std::abs(ink.top - (place.y + top)) <= near &&
                                std::abs(ink.right - (place.x + left + 100)) <= near &&
                                std::abs(ink.bottom - (place.y + top + 50)) <= near;
            out += blank ? '0' : placed ? '1' : '?';
        }
        return out;
    }
    std::size_t boxesAtLoad = 0;
};

// The road's drawing by itself: four times the composed label at the
// sheet's positions on one page.
TEST_F(DriverSheet, FourLabelsOfATwoByTwoSheetLandOnOnePageAtTheirPlaces)
{
    NEED_PROGRAMS("ippeveprinter", "ipptool", "dbus-daemon", "pdfinfo", "pdftoppm");
    auto printer = startPrinter();
    ASSERT_TRUE(printer);
    loadSheetFor(printer->uri());
    ASSERT_EQ(ComposeLabelDataFnSW(1), 0);
    const PageSize size{kWidth, kHeight};
    bool printerCopies = false;
    std::string why;
    auto job = CreatePrinterDcFnH(&size, 1, &printerCopies, &why);
    ASSERT_TRUE(job) << why;
    ASSERT_TRUE(platform::gdi::startPage(job->dc));
    for (int position = 0; position < 4; ++position) DrawOnPrinterDCFnSW(job->dc, position, 0);
    ASSERT_TRUE(platform::gdi::endPage(job->dc));
    ASSERT_TRUE(platform::gdi::endDoc(job->dc));
    ASSERT_TRUE(job->send(&why)) << why;

    const auto kept = printer->documents();
    ASSERT_EQ(kept.size(), 1u);
    const auto info = pdf_pages::info(kept[0]);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pages, 1);
    const auto pages = pdf_pages::render(kept[0], kDpi);
    ASSERT_EQ(pages.size(), 1u);
    // Each quarter of the 40 x 20 mm sheet holds its label's box.
    for (int position = 0; position < 4; ++position) {
        const LabelPlace place = labelPlaceOnSheet(state().format.file.header, position);
        const int left = place.x, top = place.y;
        const auto ink = pages[0].inkIn(left, top, left + kWidth / 2, top + kHeight / 2);
        EXPECT_NEAR(ink.left, left + 40, 3) << "position " << position;
        EXPECT_NEAR(ink.top, top + 30, 3) << "position " << position;
        EXPECT_NEAR(ink.right, left + 140, 3) << "position " << position;
        EXPECT_NEAR(ink.bottom, top + 80, 3) << "position " << position;
    }
}

struct DriverSheetCase {
    const char* name;
    std::vector<std::uint16_t> jobs;  // CopyNumUW of each job
    bool feed;                        // YvFeedLabel after the jobs
    // Each document the printer got: its pages' quarters.
    std::vector<std::vector<std::string>> documents;
    std::uint16_t waiting;  // labels buffered at the end
};
WMS_CASE_PRINTS_NAME(DriverSheetCase)

const DriverSheetCase kDriverSheetCases[] = {
    {"four_copies_fill_one_page", {3}, false, {{"1111"}}, 0},
    {"one_label_waits_and_nothing_is_sent", {0}, false, {}, 1},
    {"ten_copies_two_pages_and_two_waiting", {9}, false, {{"1111", "1111"}}, 2},
    {"ten_copies_then_the_feed_sends_the_half_sheet", {9}, true, {{"1111", "1111"}, {"1100"}}, 0},
    {"three_jobs_then_the_feed", {0, 0, 0}, true, {{"1110"}}, 0},
    {"waiting_labels_completed_then_two_whole_pages", {1, 9}, false, {{"1111"}, {"1111", "1111"}}, 0},
};

class DriverSheets : public DriverSheet, public ::testing::WithParamInterface<DriverSheetCase> {};

TEST_P(DriverSheets, EachSheetIsOnePageOfTheSheetsPaperWithEveryLabelAtItsPlace)
{
    NEED_PROGRAMS("ippeveprinter", "ipptool", "dbus-daemon", "pdfinfo", "pdftoppm");
    const DriverSheetCase& c = GetParam();
    auto printer = startPrinter();
    ASSERT_TRUE(printer);
    loadSheetFor(printer->uri());
    for (std::size_t i = 0; i < c.jobs.size(); ++i) ASSERT_EQ(job(c.jobs[i]), 0) << i;
    if (c.feed) YvFeedLabel();
    EXPECT_EQ(boxes.shown().size(), boxesAtLoad) << boxes.shown().back().text;
    EXPECT_EQ(state().SheetCountUW, c.waiting);

    const auto kept = printer->documents();
    ASSERT_EQ(kept.size(), c.documents.size());
    // The sheets are pages: the printer is never asked for copies of one.
    for (const auto& seen : printer->jobs({"copies"})) EXPECT_EQ(seen.attributes.at("copies"), "1");
    for (std::size_t d = 0; d < kept.size(); ++d) {
        const auto info = pdf_pages::info(kept[d]);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->pages, int(c.documents[d].size())) << "document " << d;
        // The sheet plus the printer's margins on both sides: 46 x 24 mm.
        constexpr double kHalfPointMm = 25.4 / 72 / 2 + 1e-6;
        EXPECT_NEAR(pdf_pages::mmOf(info->widthPt), 46, kHalfPointMm);
        EXPECT_NEAR(pdf_pages::mmOf(info->heightPt), 24, kHalfPointMm);
        std::vector<std::string> seen;
        for (const auto& page : pdf_pages::render(kept[d], kDpi)) seen.push_back(quarters(page));
        EXPECT_EQ(seen, c.documents[d]) << "document " << d;
    }
}

INSTANTIATE_TEST_SUITE_P(Driver, DriverSheets, ::testing::ValuesIn(kDriverSheetCases), platform::testing::CaseName{});

// A line of type 130 turns the whole sheet: each label half turned in the
// opposite quarter, so a sheet of four equal labels shows each box half
// turned in every quarter, and the format is as it was afterwards.
TEST_F(DriverSheet, ATurnedLineTurnsTheWholeSheet)
{
    NEED_PROGRAMS("cupsd", "pdftoppm");
    const auto server = startMarquillServer();
    ASSERT_TRUE(server);
    loadSheetFor("", 130);
    const std::string before = state().format.file.data;
    const labelformat::FmtHeader header = state().format.file.header;
    EXPECT_EQ(job(3), 0);
    EXPECT_EQ(boxes.shown().size(), boxesAtLoad) << boxes.shown().back().text;
    EXPECT_EQ(state().format.file.data, before);
    EXPECT_EQ(state().format.file.header.leftMargin, header.leftMargin);
    EXPECT_EQ(state().format.file.header.rightMargin, header.rightMargin);
    const fs::path queued = queuedDocument();
    ASSERT_FALSE(queued.empty()) << "no document in the server's spool folder";
    const auto pages = pdf_pages::render(queued, kDpi);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(quarters(pages[0], true), "1111");
}

// A sheet whose printer is gone fails its job and sends nothing; the
// labels that waited still wait, and the feed sends them once the printer
// is back (the failed job's stop does not cancel it).
TEST_F(DriverSheet, ASheetThatCannotGoOutKeepsItsLabelsWaiting)
{
    NEED_PROGRAMS("ippeveprinter", "ipptool", "dbus-daemon", "pdfinfo", "pdftoppm");
    auto printer = startPrinter();
    ASSERT_TRUE(printer);
    loadSheetFor(printer->uri());
    for (int i = 0; i < 3; ++i) ASSERT_EQ(job(0), 0) << i;
    printer->kill();
    boxes.then(platform::ui::Button::Ok);
    EXPECT_EQ(job(0), -1);
    ASSERT_GT(boxes.shown().size(), boxesAtLoad);
    EXPECT_TRUE(showed(boxesAtLoad, kMsgNoPrinterContext)) << boxes.shown().back().text;
    EXPECT_EQ(state().SheetCountUW, 3) << "the three labels that waited";
    EXPECT_TRUE(printer->documents().empty());

    auto again = startPrinter();
    ASSERT_TRUE(again);
    auto& h = state().format.file.header;
    std::memset(h.printerName, 0, sizeof h.printerName);
    std::memcpy(h.printerName, again->uri().data(), std::min(again->uri().size(), sizeof h.printerName));
    const std::size_t shownBefore = boxes.shown().size();
    YvFeedLabel();
    EXPECT_EQ(boxes.shown().size(), shownBefore) << boxes.shown().back().text;
    EXPECT_EQ(state().SheetCountUW, 0);
    const auto kept = again->documents();
    ASSERT_EQ(kept.size(), 1u);
    const auto pages = pdf_pages::render(kept[0], kDpi);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(quarters(pages[0]), "1110");
}

}  // namespace
}  // namespace printengine::testing

int main(int argc, char** argv)
{
    std::string why;
    // Before gtest or Qt starts a thread.
    if (!platform::spool::testing::enterPrivateNetwork(&why)) std::fprintf(stderr, "driver tests: %s\n", why.c_str());
    // The printer list fills a dialog's combo box; no display is needed.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
