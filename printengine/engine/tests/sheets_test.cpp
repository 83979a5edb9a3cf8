// Multi-up sheets through whole jobs: a 2 x 2 sheet printed to the test
// plug-in (type 259), whose record says how many sheets went out with how
// many copies; the labels that wait are counted, YvFeedLabel sends them,
// and every waiting label is drawn at its place of the sheet: cut into its
// quarters (ImageMagick), each quarter's Code 128 is read by zbarimg, for
// each fill order, once through the plug-in and once through the raster
// output of type 170.
#include "sheets.h"
#include "dispatch.h"
#include "history.h"
#include "job_fixture.h"
#include "job_record.h"
#include "label_objects.h"
#include "symbol_testing.h"

#include "dbbridge/dbs_file.h"
#include "platform/clock.h"
#include "platform/test_cases.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace printengine::testing {
namespace {

namespace fs = std::filesystem;

// The sheet in 0.1 mm: 2 x 2 labels of 80 x 40 mm without gaps; at 10
// dots per mm each quarter is 800 x 400 dots.
constexpr std::uint16_t kSheetWidth = 1600, kSheetLength = 800;
constexpr int kQuarterWidth = 800, kQuarterLength = 400;

class SheetTest : public JobTest {
protected:
    void SetUp() override
    {
        JobTest::SetUp();
        jobRecordFile().create();
    }
    // A 2 x 2 sheet whose label is one keyed-in Code 128 at barcodeY, or
    // the objects given.
    std::string writeSheet(const std::string& name, std::uint16_t type, std::uint32_t fillOrder = 0, int barcodeY = 100,
                           std::vector<lt::Object> objects = {})
    {
        lt::Spec spec;
        spec.objects = objects.empty() ? std::vector<lt::Object>{barcodeObject(8, 50, barcodeY, 12)} : objects;
        spec.sheetWidth = kSheetWidth;
        spec.sheetHeight = kSheetLength;
        spec.rows = spec.columns = 2;
        spec.printerType = type;
        std::string bytes = lt::build(spec);
        lt::put32(bytes, 28, fillOrder);
        platform::testing::writeFile(dir / name, bytes);
        return bytes;
    }
    void loadSheet(std::uint32_t fillOrder = 0, std::uint16_t type = 259)
    {
        writeSheet("sheet.fmt", type, fillOrder);
        ASSERT_EQ(YvSetFmtDbs((dir / "sheet.fmt").string().c_str(), 0), 0);
        printTo(type);
        state().printData.largestWidth = state().printData.largestLength = 0;
        ASSERT_EQ(state().SheetSizeUW, 4);
        // The test printer's data is smaller than the sheet: selecting
        // warns, which is not what the jobs are tested for.
        boxesAtLoad = boxes.shown().size();
    }
    // The first box the jobs showed, empty when none.
    std::string jobBox() const
    {
        return boxes.shown().size() > boxesAtLoad ? boxes.shown()[boxesAtLoad].text : std::string();
    }
    std::size_t boxesAtLoad = 0;
    // The raster file of type 170 (a 50-byte header, then rows of 1-bit
    // dots, 1 white) as a PBM, whose 1 is black.
    std::string rasterAsPbm(const fs::path& raster) const
    {
        std::string rows = platform::testing::readFile(raster).substr(50);
        for (char& b : rows) b = static_cast<char>(~b);
        const std::string pbm = (dir / "sheet.pbm").string();
        std::ofstream(pbm, std::ios::binary) << "P4\n"
                                             << kQuarterWidth * 2 << ' ' << kQuarterLength * 2 << '\n'
                                             << rows;
        return pbm;
    }
    // Sheets of type 170 go to this file.
    void rasterTo(const fs::path& file)
    {
        rasterPath = file.string();
        state().DelImgReq = {1, rasterPath.data(), 0};
    }
    std::string rasterPath;
    // What zbarimg reads in quarter q (0 top left, 1 top right, 2 bottom
    // left, 3 bottom right) of a sheet picture, cut out by ImageMagick.
    std::vector<cubemark::testing::Read> readQuarter(const std::string& sheet, int q) const
    {
        const std::string png = (dir / ("quarter" + std::to_string(q) + ".png")).string();
        const std::string crop = std::to_string(kQuarterWidth) + "x" + std::to_string(kQuarterLength) + "+" +
                                 std::to_string((q % 2) * kQuarterWidth) + "+" +
                                 std::to_string((q / 2) * kQuarterLength);
        const std::string command = "convert '" + sheet + "' -crop " + crop + " +repage '" + png + "'";
        if (std::system(command.c_str()) != 0) return {};
        return cubemark::testing::zbar(png);
    }
    void keepBitmaps()
    {
        fs::create_directories(dir / "bitmaps");
        ::setenv("YVPR_TEST_BITMAPS", (dir / "bitmaps").c_str(), 1);
    }
    // "copies option" of every sheet the plug-in got, the option in hexadecimal.
    std::vector<std::string> sentWithOptions() const
    {
        std::vector<std::string> sent;
        std::istringstream lines(labels());
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string port, copies, size, speed, option;
            words >> port >> copies >> size >> speed >> option;
            sent.push_back(copies + " " + option);
        }
        return sent;
    }
    // One job of the single-label road: the label's value and its copies.
    int job(const std::string& value, std::uint16_t extraCopies)
    {
        YvSetPrintHeadData(value.c_str());
        state().CopyNumUW = extraCopies;
        return YvPrintLabel();
    }
};

struct SheetCase {
    std::string name;
    std::vector<std::uint16_t> jobs;  // CopyNumUW of each job
    bool feed;                        // YvFeedLabel after the jobs
    std::vector<int> sent;            // the copies of each sheet the plug-in got
    std::uint16_t waiting;            // labels buffered at the end
};
WMS_CASE_PRINTS_NAME(SheetCase)

const SheetCase kSheetCases[] = {
    {"one_label_waits", {0}, false, {}, 1},
    {"four_copies_fill_one_sheet", {3}, false, {1}, 0},
    {"six_copies_one_sheet_and_two_waiting", {5}, false, {1}, 2},
    {"six_copies_then_feed_prints_the_rest", {5}, true, {1, 1}, 0},
    {"eight_copies_two_sheets_in_one_send", {7}, false, {2}, 0},
    {"ten_copies_two_sheets_and_two_waiting", {9}, false, {2}, 2},
    {"four_jobs_fill_a_sheet", {0, 0, 0, 0}, false, {1}, 0},
    {"waiting_label_completed_first", {0, 5}, false, {1}, 3},
    {"waiting_labels_then_two_whole_sheets", {1, 9}, false, {1, 2}, 0},
    {"three_jobs_and_feed", {0, 0, 0}, true, {1}, 0},
};

class SheetJobs : public SheetTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(SheetJobs, SheetsGoOutWhenFullAndTheRestWaits)
{
    const SheetCase& c = GetParam();
    loadSheet();
    for (std::size_t i = 0; i < c.jobs.size(); ++i) ASSERT_EQ(job("LOT" + std::to_string(i), c.jobs[i]), 0) << i;
    if (c.feed) YvFeedLabel();
    EXPECT_EQ(jobBox(), "");
    EXPECT_EQ(sentCopies(), c.sent) << labels();
    EXPECT_EQ(state().SheetCountUW, c.waiting);
    // Every label sent is the whole sheet.
    std::istringstream sent(labels());
    for (std::string line; std::getline(sent, line);) EXPECT_NE(line.find(" 1600x800 "), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetJobs, ::testing::ValuesIn(kSheetCases), platform::testing::CaseName{});

// Whether each sheet is cut: a sheet inside a run (more copies follow on
// the next sheet) goes without the cut option, unless the condition makes
// every job end its own sheet (0x100), which also sends the partial sheet
// at the job's end.
struct CutCase {
    std::string name;
    std::uint16_t option;
    std::uint16_t extraCopies;
    std::vector<std::string> sent;  // "copies option" of each sheet, option in hexadecimal
    std::uint16_t waiting;
};
WMS_CASE_PRINTS_NAME(CutCase)

const CutCase kCutCases[] = {
    {"whole_sheets_end_the_run_cut", 0x80, 7, {"2 80"}, 0},
    {"sheets_before_a_partial_one_uncut", 0x80, 9, {"2 0"}, 2},
    {"sheet_of_a_longer_run_uncut", 0x80, 5, {"1 0"}, 2},
    {"without_cut_nothing_changes", 0x0, 9, {"2 0"}, 2},
    {"each_job_its_own_sheets_cut", 0x180, 9, {"2 180", "1 180"}, 0},
};

class SheetCuts : public SheetTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(SheetCuts, OnlyTheLastSheetOfARunIsCut)
{
    const CutCase& c = GetParam();
    loadSheet();
    state().condition.option = c.option;
    ASSERT_EQ(job("LOT", c.extraCopies), 0);
    EXPECT_EQ(jobBox(), "");
    EXPECT_EQ(sentWithOptions(), c.sent) << labels();
    EXPECT_EQ(state().SheetCountUW, c.waiting);
    EXPECT_EQ(state().condition.option, c.option) << "the option is put back";
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetCuts, ::testing::ValuesIn(kCutCases), platform::testing::CaseName{});

// An inserted label next to the sets: with cut control beside inserted
// labels (0x20000) the labels waiting on the sheet go out cut before it
// (leading) or before it comes after the sets (trailing); without it the
// inserted label simply takes the next place on the sheet.
struct InsertedCase {
    std::string name;
    std::uint32_t condFlags;
    std::vector<std::string> sent;  // "copies option" of each sheet
    std::uint16_t waiting;
};
WMS_CASE_PRINTS_NAME(InsertedCase)

const InsertedCase kInsertedCases[] = {
    {"leading_with_cut_control", 0x4 | 0x20000, {"1 80"}, 1},
    {"leading_without_cut_control", 0x4, {}, 2},
    {"trailing_with_cut_control", 0x4 | 0x2000 | 0x20000, {"1 80"}, 1},
    {"trailing_without_cut_control", 0x4 | 0x2000, {}, 2},
};

class SheetInserted : public SheetTest, public ::testing::WithParamInterface<InsertedCase> {};

TEST_P(SheetInserted, WaitingLabelsGoOutBesideTheInsertedLabel)
{
    const InsertedCase& c = GetParam();
    std::string bytes = writeSheet("inserted.fmt", 259, 0, 0,
                                   {barcodeObject(8, 50, 100, 12), insertedLabel(0), boxObject(50, 50, 100, 100)});
    lt::put16(bytes, 86, 1);
    lt::put32(bytes, 876, c.condFlags);
    platform::testing::writeFile(dir / "inserted.fmt", bytes);
    ASSERT_EQ(YvSetFmtDbs((dir / "inserted.fmt").string().c_str(), 0), 0);
    printTo(259);
    state().printData.largestWidth = state().printData.largestLength = 0;
    state().InsNumSW = 1;
    boxesAtLoad = boxes.shown().size();
    ASSERT_EQ(job("LOT", 0), 0);
    EXPECT_EQ(jobBox(), "");
    EXPECT_EQ(sentWithOptions(), c.sent) << labels();
    EXPECT_EQ(state().SheetCountUW, c.waiting);
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetInserted, ::testing::ValuesIn(kInsertedCases), platform::testing::CaseName{});

TEST_F(SheetTest, FeedWithNothingWaitingFeedsOneLabel)
{
    loadSheet();
    YvFeedLabel();
    EXPECT_EQ(sentCopies(), std::vector<int>{}) << labels();
    EXPECT_NE(calls().find("259 feed 1"), std::string::npos) << calls();
}

TEST_F(SheetTest, NoCopiesStoreNothing)
{
    loadSheet();
    ASSERT_EQ(job("LOT0", 0), 0);
    EXPECT_EQ(PrintCopiesOnSheetFnSW(0, 1), 0);
    EXPECT_EQ(state().SheetCountUW, 1);
    EXPECT_EQ(readJobRecHeader()->labels, 1);
}

// A send that fails and is not resumed keeps the labels that waited for
// the next YvFeedLabel.
TEST_F(SheetTest, AFailedSheetKeepsTheLabelsThatWaited)
{
    loadSheet();
    ASSERT_EQ(job("LOT0", 0), 0);
    ASSERT_EQ(job("LOT1", 0), 0);
    script("1 send 60401\n");
    boxes.then(platform::ui::Button::Cancel);
    EXPECT_EQ(job("LOT2", 1), -1);
    EXPECT_EQ(state().SheetCountUW, 2);
    script("");
    YvFeedLabel();
    EXPECT_EQ(state().SheetCountUW, 0);
}

struct PlaceCase {
    std::string name;
    std::uint32_t fillOrder;
    std::uint16_t type;
    // The job whose label each quarter shows: top left, top right, bottom
    // left, bottom right.
    int quarter[4];
};
WMS_CASE_PRINTS_NAME(PlaceCase)

const PlaceCase kPlaces[] = {
    {"plug_in_from_top_left", 0x0, 259, {0, 1, 2, 3}},    {"plug_in_from_top_right", 0x4, 259, {1, 0, 3, 2}},
    {"plug_in_from_bottom_left", 0x8, 259, {2, 3, 0, 1}}, {"plug_in_from_bottom_right", 0xC, 259, {3, 2, 1, 0}},
    {"raster_from_top_left", 0x0, 170, {0, 1, 2, 3}},     {"raster_from_bottom_right", 0xC, 170, {3, 2, 1, 0}},
};

class SheetPlaces : public SheetTest, public ::testing::WithParamInterface<PlaceCase> {
protected:
    // The printed sheet as a PBM: the plug-in's picture, or the raster file.
    std::string printedSheet()
    {
        if (GetParam().type != kRasterType) return (dir / "bitmaps" / "label-0001.pbm").string();
        return rasterAsPbm(dir / "sheet.del");
    }
};

TEST_P(SheetPlaces, EachLabelIsReadInItsQuarter)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    const PlaceCase& c = GetParam();
    keepBitmaps();
    loadSheet(c.fillOrder, c.type);
    rasterTo(dir / "sheet.del");
    const std::vector<std::string> values = {"SHEET-A", "SHEET-B", "SHEET-C", "SHEET-D"};
    for (const std::string& v : values) ASSERT_EQ(job(v, 0), 0) << v;
    state().DelImgReq = {};
    ASSERT_EQ(jobBox(), "");
    const std::string sheet = printedSheet();
    ASSERT_TRUE(fs::exists(sheet)) << labels();
    for (int q = 0; q < 4; ++q) {
        const auto read = readQuarter(sheet, q);
        ASSERT_EQ(read.size(), 1u) << "quarter " << q;
        EXPECT_EQ(read[0].format, "CODE-128");
        EXPECT_EQ(read[0].text, values[std::size_t(c.quarter[q])]) << "quarter " << q;
    }
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetPlaces, ::testing::ValuesIn(kPlaces), platform::testing::CaseName{});

// Another format of the same sheet layout joins the labels that wait: the
// sheet holds the labels of both, each drawn by its own format (the second
// puts its barcode lower), and nothing waiting is lost.
TEST_F(SheetTest, TwoFormatsOfOneLayoutShareASheet)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    loadSheet(0, kRasterType);
    rasterTo(dir / "sheet.del");
    ASSERT_EQ(job("FIRST-1", 0), 0);
    ASSERT_EQ(job("FIRST-2", 0), 0);
    writeSheet("other.fmt", kRasterType, 0, 220);
    ASSERT_EQ(YvSetFmtDbs((dir / "other.fmt").string().c_str(), 0), 0);
    EXPECT_EQ(state().SheetCountUW, 2);
    ASSERT_EQ(job("OTHER-3", 1), 0);
    state().DelImgReq = {};
    EXPECT_EQ(state().SheetCountUW, 0);
    EXPECT_EQ(fs::path(state().FmtNamePUB).filename(), "other.fmt");
    const std::string sheet = rasterAsPbm(dir / "sheet.del");
    const std::vector<std::string> expected = {"FIRST-1", "FIRST-2", "OTHER-3", "OTHER-3"};
    for (int q = 0; q < 4; ++q) {
        const auto read = readQuarter(sheet, q);
        ASSERT_EQ(read.size(), 1u) << "quarter " << q;
        EXPECT_EQ(read[0].text, expected[std::size_t(q)]) << "quarter " << q;
    }
}

// ---- history rows of the labels on a sheet -----------------------------------------

struct HistoryJob {
    const char* value;
    std::uint16_t extraCopies;
};

struct SheetHistoryCase {
    std::string name;
    std::uint16_t type;
    std::vector<HistoryJob> jobs;
    bool lastFails;  // the last job's sheet is refused by the printer
    bool feed;       // YvFeedLabel after the jobs
    // The rows as "code quantity": in the history, and still waiting in
    // the temporary history.
    std::vector<std::string> history, waiting;
};
WMS_CASE_PRINTS_NAME(SheetHistoryCase)

const std::vector<HistoryJob> kFiveLabels = {{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}, {"E", 0}};

const SheetHistoryCase kSheetHistoryCases[] = {
    {"plug_in_three_labels_wait_with_their_rows",
     259,
     {{"A", 0}, {"B", 0}, {"C", 0}},
     false,
     false,
     {},
     {"A 1", "B 1", "C 1"}},
    {"plug_in_the_fourth_sends_the_sheet_and_its_rows",
     259,
     {{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}},
     false,
     false,
     {"A 1", "B 1", "C 1", "D 1"},
     {}},
    {"plug_in_the_fifth_waits_with_its_row", 259, kFiveLabels, false, false, {"A 1", "B 1", "C 1", "D 1"}, {"E 1"}},
    {"plug_in_the_feed_sends_the_waiting_rows", 259, {{"A", 0}, {"B", 0}}, false, true, {"A 1", "B 1"}, {}},
    {"plug_in_a_set_waits_until_its_last_copy_left", 259, {{"A", 2}, {"B", 2}}, false, false, {"A 1"}, {"B 1"}},
    {"plug_in_a_failed_sheet_keeps_its_rows_waiting",
     259,
     {{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}},
     true,
     false,
     {},
     {"A 1", "B 1", "C 1"}},
    {"plug_in_the_feed_after_a_failed_sheet",
     259,
     {{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}},
     true,
     true,
     {"A 1", "B 1", "C 1"},
     {}},
    {"raster_the_fifth_waits_with_its_row",
     kRasterType,
     kFiveLabels,
     false,
     false,
     {"A 1", "B 1", "C 1", "D 1"},
     {"E 1"}},
    {"raster_the_feed_sends_the_waiting_rows",
     kRasterType,
     {{"A", 0}, {"B", 0}, {"C", 0}},
     false,
     true,
     {"A 1", "B 1", "C 1"},
     {}},
    {"raster_a_set_waits_until_its_last_copy_left",
     kRasterType,
     {{"A", 0}, {"B", 0}, {"C", 3}},
     false,
     false,
     {"A 1", "B 1"},
     {"C 1"}},
};

class SheetHistory : public SheetTest, public ::testing::WithParamInterface<SheetHistoryCase> {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        setHistoryClock(&clock);
    }
    void TearDown() override
    {
        setHistoryClock(nullptr);
        SheetTest::TearDown();
    }
    static std::vector<std::string> rows(const char* path)
    {
        std::vector<std::string> out;
        const auto f = dbbridge::dbs::DbsFile::open(path, {});
        for (std::uint32_t r = 0; f && r < f->header().rowCount; ++r) {
            char code[16] = {}, quantity[16] = {};
            f->readField(r, 0, code, sizeof code - 1);
            f->readField(r, 1, quantity, sizeof quantity - 1);
            out.push_back(std::string(code) + " " + quantity);
        }
        return out;
    }
    platform::FixedClock clock;
};

TEST_P(SheetHistory, RowsWaitWithTheirLabelsAndLeaveWithTheirSheet)
{
    const SheetHistoryCase& c = GetParam();
    writeSheet("history.fmt", c.type, 0, 100, {barcodeObject(8, 50, 100, 12), historyObject(1, "CODE", 12)});
    ASSERT_EQ(YvSetFmtDbs((dir / "history.fmt").string().c_str(), 0), 0);
    printTo(c.type);
    state().printData.largestWidth = state().printData.largestLength = 0;
    state().CondFlagDW |= kHistoryOnBit;
    ASSERT_NE(state().HstTmpNamePUB[0], '\0') << "a sheet's rows wait in a temporary history";
    boxesAtLoad = boxes.shown().size();
    rasterTo(dir / "sheet.del");
    for (std::size_t i = 0; i < c.jobs.size(); ++i) {
        const bool fails = c.lastFails && i + 1 == c.jobs.size();
        if (fails) {
            script("1 send 60401\n");
            boxes.then(platform::ui::Button::Cancel);
        }
        EXPECT_EQ(job(c.jobs[i].value, c.jobs[i].extraCopies), fails ? -1 : 0) << i;
        script("");
    }
    if (c.feed) YvFeedLabel();
    state().DelImgReq = {};
    EXPECT_EQ(rows(state().HstNamePUB), c.history);
    EXPECT_EQ(rows(state().HstTmpNamePUB), c.waiting);
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetHistory, ::testing::ValuesIn(kSheetHistoryCases), platform::testing::CaseName{});

}  // namespace
}  // namespace printengine::testing
