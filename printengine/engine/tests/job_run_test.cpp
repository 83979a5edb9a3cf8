// Whole jobs to the test plug-in and the raster output: how a quantity
// becomes sets, how copies and inserted labels go out, what a repeat-slot
// list prints, and what a failed send leaves behind.
#include "job_fixture.h"
#include "label_objects.h"
#include "lock_holder.h"
#include "repeat_fixture.h"

#include "batch.h"
#include "counters.h"
#include "dispatch.h"
#include "history.h"
#include "job_record.h"
#include "print_lock.h"
#include "raster_folder.h"
#include "render.h"

#include "dbbridge/dbs_file.h"
#include "platform/ini.h"
#include "platform/test_cases.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <tuple>

namespace printengine::testing {
namespace {

// ---- Counting -------------------------------------------------------------

struct CountCase {
    const char* name;
    std::int32_t quantity;
    std::uint32_t unit;
    double percent;
    std::uint16_t copies;
    std::vector<int> sent;  // copies of each label sent
    std::uint32_t result;
};
WMS_CASE_PRINTS_NAME(CountCase)

const CountCase kCountCases[] = {
    {"remainder_reaching_the_percentage_gets_a_label", 25, 10, 50, 0, {3}, 25},
    {"remainder_below_the_percentage_counts_as_done", 25, 10, 60, 0, {2}, 25},
    {"quantity_below_one_unit_rounds_up", 7, 10, 0, 0, {1}, 7},
    {"whole_units_with_copies", 30, 10, 0, 1, {6}, 30},
    {"no_unit_is_one_item_per_label", 4, 0, 0, 0, {4}, 4},
    {"more_than_65535_labels_print_nothing", 40000, 1, 0, 1, {}, 0},
};

class Counting : public JobTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(Counting, QuantityUnitAndPercentMakeTheSets)
{
    const CountCase& c = GetParam();
    load({input(4)});
    EngineState& s = state();
    s.PrintNumSL = c.quantity;
    s.UnitNumUL = c.unit;
    s.UnitPercentDB = c.percent;
    s.CopyNumUW = c.copies;
    EXPECT_EQ(MainPrintProcFnUL(), c.result);
    EXPECT_EQ(sentCopies(), c.sent) << labels();
    EXPECT_EQ(showed(0, kMsgQuantityTooLarge), c.sent.empty());
}

INSTANTIATE_TEST_SUITE_P(Job, Counting, ::testing::ValuesIn(kCountCases));

// ---- Copies and inserted labels ----------------------------------------------

struct InsertCase {
    const char* name;
    std::uint8_t mode;
    std::uint32_t condClear;  // CondFlagDW bits taken away from the format's
    bool off;                 // the inserted-label record switches it off
    std::vector<int> sent;
};
WMS_CASE_PRINTS_NAME(InsertCase)

// Three copies of the label, two inserted labels.
const InsertCase kInsertCases[] = {
    {"mode_0_after_the_sets", 0, 0, false, {3, 2}},       {"mode_1_after_the_sets", 1, 0, false, {3, 2}},
    {"mode_2_after_the_sets", 2, 0, false, {3, 2}},       {"mode_3_prints_none", 3, 0, false, {3}},
    {"mode_0_before_the_sets", 0, 0x2000, false, {2, 3}}, {"not_in_the_condition", 0, 0x4, false, {3}},
    {"switched_off_by_its_record", 0, 0, true, {3}},
};

class Inserted : public JobTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(Inserted, GoWithTheCopiesAsTheModeSays)
{
    const InsertCase& c = GetParam();
    load({input(4), insertedLabel(c.mode, 0, c.off), fixedText("INS")}, 1);
    EngineState& s = state();
    s.CopyNumUW = 2;
    s.InsNumSW = 2;
    s.CondFlagDW &= ~c.condClear;
    EXPECT_EQ(YvPrintLabel(), 0);
    EXPECT_EQ(sentCopies(), c.sent) << labels();
    EXPECT_EQ(s.PrintStatusUW, 4);
}

INSTANTIATE_TEST_SUITE_P(Job, Inserted, ::testing::ValuesIn(kInsertCases));

// Insert mode 2 with the header's per-item flag: each item is a label, an
// inserted label after every unit of 10, and the last 5 items a unit of
// their own only when they reach the percentage.
struct PerItemCase {
    const char* name;
    double percent;
    std::vector<int> sent;
};
WMS_CASE_PRINTS_NAME(PerItemCase)

class PerItem : public JobTest, public ::testing::WithParamInterface<PerItemCase> {};

TEST_P(PerItem, UnitsOfItemsWithInsertedLabelsBetween)
{
    load({input(4), insertedLabel(2), fixedText("INS")}, 1);
    EngineState& s = state();
    s.format.file.header.printMethodFlags |= 0x100000;
    s.InsNumSW = 2;
    s.PrintNumSL = 25;
    s.UnitNumUL = 10;
    s.UnitPercentDB = GetParam().percent;
    EXPECT_EQ(MainPrintProcFnUL(), 25u);
    EXPECT_EQ(sentCopies(), GetParam().sent) << labels();
}

INSTANTIATE_TEST_SUITE_P(Job, PerItem,
                         ::testing::Values(PerItemCase{"rest_reaching_the_percentage", 50, {10, 2, 10, 2, 5, 2}},
                                           PerItemCase{"rest_joining_the_last_unit", 60, {10, 2, 15, 2}}));

TEST_F(JobTest, InsertedLabelsClearTheRunningTotalsOnlyWhenTheConditionSaysSo)
{
    lt::Object total = object(10, 0x80, 4);
    lt::put16(total.record, 128, 1);
    load({input(4), total, insertedLabel(0), fixedText("INS")}, 2);
    EngineState& s = state();
    s.InsNumSW = 1;
    s.format.totalSums[0] = 7;
    s.CondFlagDW |= 0x2;
    EXPECT_EQ(PrintInsertLabelsFnUW(1), 1);
    EXPECT_EQ(s.format.totalSums[0], 0.0);
    s.format.totalSums[0] = 7;
    s.CondFlagDW &= ~0x2u;
    EXPECT_EQ(PrintInsertLabelsFnUW(1), 1);
    EXPECT_EQ(s.format.totalSums[0], 7.0) << "the totals run on";
    EXPECT_EQ(sentCopies(), (std::vector<int>{1, 1}));
}

TEST_F(JobTest, TheInsertedLabelCountComesFromTheObjectItNames)
{
    load({input(4), insertedLabel(0, 1), fixedText("INS")}, 1);
    YvSetPrintHeadData("5");
    EXPECT_EQ(GetInsertCountFnSW(), 5);
    EXPECT_EQ(YvPrintLabel(), 0);
    EXPECT_EQ(sentCopies(), (std::vector<int>{1, 5})) << labels();
    YvSetPrintHeadData("x");
    state().InsNumSW = 3;
    EXPECT_EQ(GetInsertCountFnSW(), 3) << "no number: the engine's count";
}

// ---- Whole jobs ----------------------------------------------------------------

TEST_F(JobTest, ARepeatSlotListOfSevenRecordsInThreeSlotsPrintsThreeLabels)
{
    load({repeatObject(2, 2, 3), input(4)});
    for (int i = 0; i < 7; ++i) ASSERT_EQ(YvSetPrintData(("r" + std::to_string(i)).c_str(), i == 0 ? -1 : 0), 0);
    EXPECT_EQ(YvPrintLabel(), 0);
    EXPECT_EQ(sentCopies(), (std::vector<int>{1, 1, 1})) << labels();
    EXPECT_EQ(state().SpoolNamePUB[0], '\0');
    EXPECT_EQ(state().ItemCounterSL, 0);
}

TEST_F(JobTest, EveryJobGivesThePrintLockBack)
{
    load({input(4)});
    EXPECT_EQ(YvPrintLabel(), 0);
    EXPECT_EQ(platform::ini::readString((dir / "MARQUILL.INI").string(), "Print Condition", "Status"), "0");
    EXPECT_TRUE(TakePrintLockFnBL());
    ReleasePrintLockFnV();
    script("1 ready 60401\n");
    boxes.then(platform::ui::Button::Cancel);
    EXPECT_EQ(YvPrintLabel(), -1) << "the printer is not ready";
    EXPECT_EQ(state().PrintStatusUW, 3);
    EXPECT_EQ(platform::ini::readString((dir / "MARQUILL.INI").string(), "Print Condition", "Status"), "0");
    EXPECT_EQ(state().PrintingBL, 0u);
    EXPECT_EQ(sentCopies().size(), 1u) << "only the first job's label";
}

TEST_F(JobTest, WhileAnotherProcessPrintsTheJobGets40307UntilThatOneIsKilled)
{
    load({input(4)});
    Holder holder;
    ASSERT_TRUE(holder.took());
    boxes.then(platform::ui::Button::Cancel);
    EXPECT_EQ(YvPrintLabel(), -1);
    EXPECT_EQ(boxes.shown().size(), 1u) << "the refusal is confirmed";
    EXPECT_TRUE(sentCopies().empty());
    holder.kill();
    EXPECT_EQ(YvPrintLabel(), 0);
    EXPECT_EQ(sentCopies(), (std::vector<int>{1}));
}

lt::Object counter(int slot, std::uint16_t width)
{
    lt::Object o = object(7, 0x80, width);
    o.flags = static_cast<std::uint16_t>(0x80 | slot);
    return o;
}

TEST_F(JobTest, AFailedSendLeavesTheCountersWhereTheyWere)
{
    ini("[Global Counter]\r\nCounter1=3 1 1 99\r\n");
    ReadEngineSettingsFnV();
    load({counter(0, 2)});
    const auto counter1 = [&] {
        return platform::ini::readString((dir / "MARQUILL.INI").string(), "Global Counter", "Counter1");
    };
    script("1 send 60401\n");
    boxes.then(platform::ui::Button::Cancel);
    EXPECT_EQ(YvPrintLabel(), -1);
    EXPECT_EQ(counter1(), "3 1 1 99");
    ASSERT_EQ(sentCopies().size(), 1u) << "the label was tried once";

    script("");
    state().CopyNumUW = 1;
    EXPECT_EQ(YvPrintLabel(), 0);
    EXPECT_EQ(counter1(), "4 1 1 99");
    EXPECT_EQ(sentCopies(), (std::vector<int>{1, 2})) << "a counter label goes label by label";
}

TEST_F(JobTest, AResumedSendErrorSendsTheLabelAgain)
{
    load({input(4)});
    script("1 send 60401\n");
    // Each failure: the plug-in's own error box, then the confirmation.
    boxes.then(platform::ui::Button::Ok).then(platform::ui::Button::Ok);
    boxes.then(platform::ui::Button::Ok).then(platform::ui::Button::Cancel);
    EXPECT_EQ(YvPrintLabel(), -1);
    EXPECT_EQ(sentCopies(), (std::vector<int>{1, 1})) << labels();
    EXPECT_EQ(boxes.shown().size(), 4u);
}

// A QKD printer the settings give no address cannot be reached: its road
// says so and the job fails.
TEST_F(JobTest, AQkdPrinterWithoutAnAddressFailsTheJob)
{
    load({input(4)}, -1, 16);
    EXPECT_EQ(YvPrintLabel(), -1);
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_TRUE(showed(0, 40334)) << boxes.shown()[0].text;
}

// Without the job-record file (the engine could not make it at load) a
// multi-up sheet cannot keep its labels: the job fails and says why.
TEST_F(JobTest, AMultiUpSheetWithoutItsJobRecordFileFails)
{
    load({input(4)});
    state().SheetSizeUW = 4;
    EXPECT_EQ(YvPrintLabel(), -1);
    EXPECT_TRUE(showed(0, kMsgJobRecordFile)) << boxes.shown()[0].text;
    EXPECT_TRUE(sentCopies().empty());
    EXPECT_EQ(state().SheetCountUW, 0);
}

// ---- The labels the test printer keeps -----------------------------------------

// The printed label the test plug-in kept as a PBM is the bitmap it was
// sent: its rows, turned back to the label's paper-is-one bits and padded
// to whole words as the label's rows are, give the checksum the plug-in
// recorded of what it was sent.
TEST_F(JobTest, TheTestPrinterKeepsTheLabelItWasSent)
{
    const std::filesystem::path kept = dir / "kept";
    ::setenv("YVPR_TEST_BITMAPS", kept.c_str(), 1);
    load({textObject(kFixed, 10, 5, 8, "INK"), input(4)});
    YvSetPrintHeadData("1");
    EXPECT_EQ(YvPrintLabel(), 0);
    EXPECT_EQ(YvPrintLabel(), 0);
    ::unsetenv("YVPR_TEST_BITMAPS");
    std::istringstream sent(labels());
    for (const char* name : {"label-0001.pbm", "label-0002.pbm"}) {
        std::string port, copies, size, speed, option, sum;
        ASSERT_TRUE(sent >> port >> copies >> size >> speed >> option >> sum) << labels();
        std::ifstream in(kept / name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        std::string magic;
        int width = 0, height = 0;
        in >> magic >> width >> height;
        in.get();
        EXPECT_EQ(magic, "P4");
        EXPECT_EQ(std::to_string(width) + "x" + std::to_string(height), size);
        ASSERT_EQ(width % 16, 0) << "no padding bits to guess";
        const std::string pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(pixels.size(), std::size_t(width / 8 * height));
        EXPECT_NE(pixels.find_first_not_of('\0'), std::string::npos) << "the text's ink";
        std::uint64_t fnv = 0xcbf29ce484222325ull;
        for (char c : pixels) fnv = (fnv ^ static_cast<std::uint8_t>(~c)) * 0x100000001b3ull;
        std::ostringstream hex;
        hex << std::hex << fnv;
        EXPECT_EQ(hex.str(), sum) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(kept / "label-0003.pbm"));
}

TEST_F(JobTest, WithoutAFolderTheTestPrinterKeepsNoLabel)
{
    load({textObject(kFixed, 10, 5, 8, "INK"), input(4)});
    YvSetPrintHeadData("1");
    EXPECT_EQ(YvPrintLabel(), 0);
    EXPECT_EQ(sentCopies(), std::vector<int>{1});
    for (const auto& f : std::filesystem::recursive_directory_iterator(dir / ""))
        EXPECT_NE(f.path().extension(), ".pbm") << f.path();
}

// ---- Print history ----------------------------------------------------------------

TEST_F(JobTest, ASelectedFormatWithHistoryWritesOneRowPerRun)
{
    load({input(4), historyObject(1, "CODE", 4)});
    state().CondFlagDW |= kHistoryOnBit;
    const std::string hst = (dir / "label.hst").string();
    ASSERT_EQ(std::string(state().HstNamePUB), hst);
    YvSetPrintHeadData("AB12");
    state().CopyNumUW = 1;
    EXPECT_EQ(YvPrintLabel(), 0);
    YvSetPrintHeadData("CD34");
    EXPECT_EQ(YvPrintLabel(), 0);
    auto f = dbbridge::dbs::DbsFile::open(hst, {});
    ASSERT_TRUE(f);
    ASSERT_EQ(f->header().rowCount, 2u);
    char code[8] = {}, quantity[12] = {};
    f->readField(1, 0, code, sizeof code - 1);
    f->readField(1, 1, quantity, sizeof quantity - 1);
    EXPECT_STREQ(code, "CD34");
    EXPECT_STREQ(quantity, "1");  // one set, whatever its copies
}

TEST_F(JobTest, AJobClearsTheInputGroupsItsConditionNames)
{
    lt::Object group1 = input(4);
    group1.flags |= 1;
    load({input(4), group1});
    strcpy(objectValue(0), "AAAA");
    strcpy(objectValue(1), "BBBB");
    state().CondFlagDW |= 0x40;
    state().CondFlagDW &= ~0x80u;
    EXPECT_EQ(YvPrintLabel(), 0);
    EXPECT_STREQ(objectValue(0), "AAAA");
    EXPECT_STREQ(objectValue(1), "");
}

// ---- The raster road -------------------------------------------------------------

TEST_F(JobTest, TheImageOfALabelGoesToTheCallersMemory)
{
    load({input(4)}, -1, kRasterType);
    const std::string image = labelImage();
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(image.substr(50), std::string(800, '\xFF')) << "a blank label";
    EXPECT_EQ(state().DelImgReq.buffer, nullptr) << "no later job writes into the caller's buffer";
}

// The labels of ordinary jobs in the print folder, by name.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(folder, ec)) out.push_back(f.path());
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(JobTest, TheImageOfALabelGoesToAFile)
{
    ini("[PRINTER DATA]\r\nRasterFolder=" + (dir / "Print").string() + "\r\n");
    load({input(4)}, -1, kRasterType);
    std::string path = (dir / "label.del").string();
    std::int32_t size = 0;
    EXPECT_EQ(YvGetDELImage(1, path.data(), &size), 0);
    EXPECT_EQ(size, 850);
    EXPECT_EQ(std::filesystem::file_size(path), 850u);
    EXPECT_TRUE(filesIn(dir / "Print").empty()) << "the caller's file only";
}

TEST_F(JobTest, AnOrdinaryJobWritesEachLabelToANewFileOfThePrintFolder)
{
    const std::filesystem::path folder = dir / "Print";
    ini("[PRINTER DATA]\r\nRasterFolder=" + folder.string() + "\r\n");
    std::filesystem::create_directories(folder);
    platform::testing::writeFile(folder / "label-kept.ras", "an earlier label");
    load({input(4)}, -1, kRasterType);
    EXPECT_EQ(YvPrintLabel(), 0);
    EXPECT_EQ(YvPrintLabel(), 0);
    const std::vector<std::filesystem::path> files = filesIn(folder);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(platform::testing::readFile(folder / "label-kept.ras"), "an earlier label");
    for (const auto& f : files) {
        if (f.filename() == "label-kept.ras") continue;
        const std::string label = platform::testing::readFile(f);
        EXPECT_EQ(label.substr(0, 17), "10000040001600020") << f;
        EXPECT_EQ(label.size(), 850u) << f;
    }
    EXPECT_EQ(state().DelImgReq.mode, 0) << "no request is left for the next job";
}

// The print folder is kept to its limits when a label is written there:
// labels older than the days the settings keep go, then the oldest until
// the labels fit the megabytes; the new label and files not the engine's
// labels stay.
struct PruneCase {
    const char* name;
    std::string settings;  // of [PRINTER DATA], beside RasterFolder
    std::vector<std::string> kept;
};
WMS_CASE_PRINTS_NAME(PruneCase)

const PruneCase kPrunes[] = {
    {"by_default_a_week", "", {"label-b.ras", "label-c.ras", "label-d.ras", "notes.txt"}},
    {"two_days", "RasterKeepDays=2\r\n", {"label-c.ras", "label-d.ras", "notes.txt"}},
    {"one_megabyte",
     "RasterKeepDays=0\r\nRasterKeepMB=1\r\n",
     {"label-b.ras", "label-c.ras", "label-d.ras", "notes.txt"}},
    {"no_limit",
     "RasterKeepDays=0\r\nRasterKeepMB=0\r\n",
     {"label-a.ras", "label-b.ras", "label-c.ras", "label-d.ras", "notes.txt"}},
};

class PrintFolderPrune : public JobTest, public ::testing::WithParamInterface<PruneCase> {};

TEST_P(PrintFolderPrune, KeepsTheFolderToItsLimits)
{
    const PruneCase& c = GetParam();
    const std::filesystem::path folder = dir / "Print";
    ini("[PRINTER DATA]\r\nRasterFolder=" + folder.string() + "\r\n" + c.settings);
    std::filesystem::create_directories(folder);
    // Name, size and age in days: 1.5 MB of labels in all.
    const std::tuple<const char*, std::size_t, int> earlier[] = {{"label-a.ras", 600000, 10},
                                                                 {"label-b.ras", 600000, 3},
                                                                 {"label-c.ras", 300000, 1},
                                                                 {"label-d.ras", 1000, 0},
                                                                 {"notes.txt", 600000, 30}};
    for (const auto& [name, bytes, days] : earlier) {
        platform::testing::writeFile(folder / name, std::string(bytes, 'x'));
        std::filesystem::last_write_time(folder / name, std::filesystem::file_time_type::clock::now() -
                                                            std::chrono::hours(24) * days - std::chrono::minutes(1));
    }
    load({input(4)}, -1, kRasterType);
    EXPECT_EQ(YvPrintLabel(), 0);
    std::vector<std::string> names, labels;
    for (const auto& f : filesIn(folder)) {
        const std::string name = f.filename().string();
        (name.rfind("label-2", 0) == 0 ? labels : names).push_back(name);
    }
    EXPECT_EQ(names, c.kept);
    EXPECT_EQ(labels.size(), 1u) << "the new label stays";
}

INSTANTIATE_TEST_SUITE_P(Job, PrintFolderPrune, ::testing::ValuesIn(kPrunes), platform::testing::CaseName{});

TEST_F(JobTest, AnOrdinaryJobWithoutAPrintFolderFails)
{
    platform::testing::writeFile(dir / "file", "");
    ini("[PRINTER DATA]\r\nRasterFolder=" + (dir / "file" / "Print").string() + "\r\n");
    load({input(4)}, -1, kRasterType);
    EXPECT_NE(YvPrintLabel(), 0);
    EXPECT_EQ(std::filesystem::file_size(dir / "file"), 0u);
}

// ---- Refused records ---------------------------------------------------------------

// The message YvGetErrorMessage gives back now, as UTF-8; empty when none.
std::string keptMessage()
{
    char text[512] = "";
    return YvGetErrorMessage(text, sizeof text) == 1 ? platform::text::utf8(text) : std::string();
}

// A record refused for its quotes: its message is the one YvGetErrorMessage
// gives back, after the record call and again after the print call it
// refuses, on the printer's road and the image's.
TEST_F(JobTest, ARefusedRecordsMessageIsGivenBack)
{
    load({input(4)}, -1, 259);
    for (const bool image : {false, true}) {
        SCOPED_TRACE(image ? "image" : "printer");
        platform::ini::writeString((dir / "MARQUILL.INI").string(), "BackPrinting", "Message", "");
        EXPECT_EQ(YvSetPrintData("\"b\"x,c", -1), -1);
        const std::string refused = message(kMsgBatchMalformed) + " [No.40043]";
        EXPECT_EQ(keptMessage(), refused);
        platform::ini::writeString((dir / "MARQUILL.INI").string(), "BackPrinting", "Message", "");
        if (image) {
            printTo(kRasterType);
            std::string path = (dir / "label.del").string();
            std::int32_t size = 0;
            EXPECT_EQ(YvGetDELImage(1, path.data(), &size), -1);
        } else {
            EXPECT_EQ(YvPrintLabel(), -1);
        }
        EXPECT_EQ(keptMessage(), refused);
    }
    EXPECT_TRUE(sentCopies().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "label.del"));
}

// ---- Messages of earlier jobs ------------------------------------------------------

// One-record jobs of a format whose file names its printer type.
class OneRecordJob : public JobTest {
protected:
    void loadFor(std::uint16_t type, const std::vector<lt::Object>& objects)
    {
        lt::Spec spec;
        spec.objects = objects;
        spec.sheetWidth = 160;
        spec.sheetHeight = 40;
        spec.printerType = type;
        platform::testing::writeFile(dir / "label.fmt", lt::build(spec));
        ASSERT_EQ(YvSetFmtDbs((dir / "label.fmt").string().c_str(), 0), 0);
        printTo(type);
    }
    // One record printed as a picture into memory: true when it was made.
    bool pictureJob(const char* record)
    {
        std::string picture(850, 'Z');
        std::int32_t size = static_cast<std::int32_t>(picture.size());
        return YvSetPrintData(record, -1) == 0 && YvGetDELImage(2, picture.data(), &size) == 0;
    }
};

// A job that prints clears the message an earlier one kept, in this process
// or another (the settings file holds it), on the printer's road and the
// image's: a caller never takes an old error for a new one.
TEST_F(OneRecordJob, AJobThatPrintsClearsAnOldMessage)
{
    for (const bool image : {false, true}) {
        SCOPED_TRACE(image ? "image" : "printer");
        loadFor(image ? kRasterType : 259, {input(4)});
        platform::ini::writeString((dir / "MARQUILL.INI").string(), "BackPrinting", "Message", "old [No.40007]");
        ASSERT_EQ(keptMessage(), "old [No.40007]");
        if (image) {
            EXPECT_TRUE(pictureJob("AB"));
        } else {
            ASSERT_EQ(YvSetPrintData("AB", -1), 0);
            EXPECT_EQ(YvPrintLabel(), 0);
        }
        EXPECT_EQ(keptMessage(), "");
    }
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
}

// ---- Flushes to the disk --------------------------------------------------------------

// Jobs of one label each with a global counter: the counter's number is on
// the disk after each job (the settings layer flushes it), and nothing else
// of a job is flushed: who holds the print lock only shows, and the lock
// itself is the system's.
TEST_F(OneRecordJob, AOneLabelJobFlushesTheDiskOnceAtMost)
{
    lt::Object counter = textObject(kFixed, 100, 20, 6, "");
    counter.kindSource = lt::ks(7, 0x80);
    counter.flags = 0x80;  // global counter 1
    ini("[Global Counter]\r\nCounter1=100 1 1 99999999\r\n");
    loadFor(kRasterType, {input(4), counter});
    const auto job = [&] { return pictureJob("AB"); };
    // The first job may add the keys it shows.
    ASSERT_TRUE(job());
    const std::string settings = (dir / "MARQUILL.INI").string();
    const auto counted = [&] {
        return std::atoi(platform::ini::readString(settings, "Global Counter", "Counter1").c_str());
    };
    const int first = counted();
    constexpr int kJobs = 20;
    const std::uint64_t before = platform::ini::commitCount();
    for (int n = 0; n < kJobs; ++n) ASSERT_TRUE(job()) << n;
    EXPECT_LE(platform::ini::commitCount() - before, std::uint64_t{kJobs});
    EXPECT_EQ(counted(), first + kJobs) << "each label's number is kept";
    EXPECT_EQ(platform::ini::readString(settings, "Print Condition", "Status"), "0");
}

// ---- Images of jobs that make no label --------------------------------------------

// A label of six objects on the raster output, the first keyed in, asked
// as an image into a file. A job that makes no label (a record without a
// quantity, a main label that holds nothing) answers -1 with the message of
// a label not made, which YvGetErrorMessage gives back, and writes no file.
struct NoLabelCase {
    const char* name;
    std::string settings;  // of [System Data]
    std::string record;
    std::optional<std::uint16_t> kindWord;  // of row 0, patched into the file
    bool made;
};
WMS_CASE_PRINTS_NAME(NoLabelCase)

constexpr std::uint16_t kMsgNoLabelImage = 30201;
constexpr std::uint16_t kInsertedLabelWord = 0x001F, kEmptyRowWord = 0x0000;
const std::string kNumLoc1 = "NumLoc=1\r\n";

std::string quoteCommas(std::size_t bytes)
{
    std::string out;
    while (out.size() < bytes) out += "\",";
    return out;
}

const NoLabelCase kNoLabel[] = {
    {"a_quantity_of_1_is_made", kNumLoc1, "\"1\",\"AB\"", std::nullopt, true},
    {"a_quantity_of_0", kNumLoc1, "\"0\",\"AB\"", std::nullopt, false},
    {"a_quantity_of_minus_5", kNumLoc1, "\"-5\",\"AB\"", std::nullopt, false},
    {"a_quantity_that_is_no_number", kNumLoc1, "\"x\",\"AB\"", std::nullopt, false},
    {"twenty_fields_whose_quantity_is_no_number", "", "A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T", std::nullopt, false},
    {"200_kB_of_quote_commas", "", quoteCommas(200 * 1024), std::nullopt, false},
    {"every_object_behind_an_inserted_label_object", kNumLoc1, "\"1\",\"AB\"", kInsertedLabelWord, false},
    {"a_row_of_no_kind_is_left_out_and_the_rest_made", kNumLoc1, "\"1\",\"AB\"", kEmptyRowWord, true},
};

// The label of six objects to the raster output: a fixed text, the keyed-in
// one, four fixed texts more.
std::string sixObjectLabel()
{
    std::vector<lt::Object> objects = {textObject(kFixed, 10, 20, 2, "ZZ"), textObject(kKeyedIn, 10, 2, 4, "A")};
    for (int x : {40, 70, 100, 130}) objects.push_back(textObject(kFixed, x, 2, 2, "XY"));
    lt::Spec spec;
    spec.objects = objects;
    spec.sheetWidth = 160;
    spec.sheetHeight = 40;
    spec.printerType = kRasterType;
    return lt::build(spec);
}

class NoLabel : public JobTest, public ::testing::WithParamInterface<NoLabelCase> {};

TEST_P(NoLabel, AnswersMinusOneWithItsMessageAndNoFile)
{
    const NoLabelCase& c = GetParam();
    ini("[System Data]\r\n" + c.settings);
    std::string bytes = sixObjectLabel();
    if (c.kindWord) {
        lt::put16(bytes, 1024, *c.kindWord);
        // The header names an inserted-label object as the designer does.
        if (*c.kindWord == kInsertedLabelWord) lt::put16(bytes, 86, 0);
    }
    platform::testing::writeFile(dir / "label.fmt", bytes);
    ASSERT_EQ(YvSetFmtDbs((dir / "label.fmt").string().c_str(), 0), 0);
    printTo(kRasterType);
    YvSetPrintData(c.record.c_str(), -1);
    const std::size_t boxesBefore = boxes.shown().size();

    std::string path = (dir / "label.del").string();
    path.resize(260, '\0');
    std::int32_t size = 260;
    if (c.made) {
        EXPECT_EQ(YvGetDELImage(1, path.data(), &size), 0);
        EXPECT_EQ(size, 850);
        EXPECT_TRUE(std::filesystem::exists(dir / "label.del"));
        EXPECT_EQ(boxes.shown().size(), boxesBefore) << boxes.shown().back().text;
        return;
    }
    EXPECT_EQ(YvGetDELImage(1, path.data(), &size), -1);
    EXPECT_FALSE(std::filesystem::exists(dir / "label.del")) << "no label, no file";
    ASSERT_EQ(boxes.shown().size(), boxesBefore + 1);
    EXPECT_TRUE(showed(boxesBefore, kMsgNoLabelImage)) << boxes.shown().back().text;
    EXPECT_EQ(keptMessage(), message(kMsgNoLabelImage) + " [No.30201]");
}

INSTANTIATE_TEST_SUITE_P(Job, NoLabel, ::testing::ValuesIn(kNoLabel), platform::testing::CaseName{});

// A row of a kind word the engine does not know (no kind but source bits,
// the unused kind 23, the inserted-label kind where the header names none)
// draws
// nothing: loading the format says which row and kind word, once, and the
// rest of the label prints.
struct UnknownKindCase {
    const char* name;
    std::size_t row;  // 0 fixed, 1 keyed in
    std::uint16_t word;
};
WMS_CASE_PRINTS_NAME(UnknownKindCase)

const UnknownKindCase kUnknownKinds[] = {
    {"no_kind_with_source_bits_on_a_fixed_row", 0, 0x00E0},
    {"an_unknown_source_on_a_fixed_row", 0, 0x00FF},
    {"an_inserted_label_the_header_does_not_name", 0, 0x001F},
    {"every_bit_on_a_fixed_row", 0, 0xFFFF},
    {"kind_23_on_the_input_row", 1, 0x0037},
    {"an_unknown_source_on_the_input_row", 1, 0x00FF},
    {"every_bit_on_the_input_row", 1, 0xFFFF},
};

class UnknownKind : public JobTest, public ::testing::WithParamInterface<UnknownKindCase> {};

TEST_P(UnknownKind, NamesTheRowAndItsKindWord)
{
    const UnknownKindCase& c = GetParam();
    ini("[System Data]\r\n" + kNumLoc1);
    std::string bytes = sixObjectLabel();
    lt::put16(bytes, 1024 + 16 * c.row, c.word);
    platform::testing::writeFile(dir / "label.fmt", bytes);
    char named[64];
    std::snprintf(named, sizeof named, "オブジェクト %zu（種類語 0x%04X）", c.row + 1, unsigned{c.word});
    ASSERT_EQ(YvSetFmtDbs((dir / "label.fmt").string().c_str(), 0), 0);
    ASSERT_EQ(boxes.shown().size(), 1u) << "once, at the load";
    EXPECT_TRUE(showed(0, 40118)) << boxes.shown()[0].text;
    EXPECT_NE(boxes.shown()[0].text.find(named), std::string::npos) << boxes.shown()[0].text;
    EXPECT_NE(keptMessage().find(named), std::string::npos) << keptMessage();
    printTo(kRasterType);
    YvSetPrintData("\"1\",\"AB\"", -1);
    std::string path = (dir / "label.del").string();
    path.resize(260, '\0');
    std::int32_t size = 260;
    EXPECT_EQ(YvGetDELImage(1, path.data(), &size), 0) << "the rest of the label prints";
    EXPECT_EQ(boxes.shown().size(), 1u) << "the job loads the format again without a second box";
}

INSTANTIATE_TEST_SUITE_P(Job, UnknownKind, ::testing::ValuesIn(kUnknownKinds), platform::testing::CaseName{});

// ---- Symbols that cannot be drawn -----------------------------------------------

// A barcode whose data or record its painter refuses: the label is not
// made, the job fails, and the painter's own message is shown once.
struct UndrawableCase {
    const char* name;
    std::uint8_t symbology;
    int module;  // micrometres
    std::string value;
};
WMS_CASE_PRINTS_NAME(UndrawableCase)

const UndrawableCase kUndrawable[] = {
    {"code_128_with_a_control_byte", 8, 375,
     "A\x01"
     "B"},
    {"code_128_with_0x01_0x02", 8, 375, "\x01\x02"},
    {"code_128_with_a_lead_byte_alone", 8, 375, "AB\x82"},
    {"module_width_0", 8, 0, "ABC"},
    {"an_unknown_symbology", 99, 375, "ABC"},
};

class Undrawable : public JobTest, public ::testing::WithParamInterface<UndrawableCase> {};

TEST_P(Undrawable, FailsTheLabelWithThePaintersMessage)
{
    const UndrawableCase& c = GetParam();
    load({barcodeObject(c.symbology, 10, 5, 6, c.module)}, -1, kRasterType);
    ASSERT_NE(YvSetPrintHeadData(c.value.c_str()), -1);
    std::string image(850, 'Z');
    std::int32_t size = static_cast<std::int32_t>(image.size());
    EXPECT_EQ(YvGetDELImage(2, image.data(), &size), -1);
    EXPECT_EQ(image, std::string(850, 'Z')) << "no label was made";
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, 40007)) << boxes.shown()[0].text;
    EXPECT_EQ(keptMessage(), message(40007) + " [No.40007]") << "a caller without boxes reads why";

    printTo(259);
    EXPECT_EQ(YvPrintLabel(), -1);
    EXPECT_TRUE(sentCopies().empty()) << "nothing goes to the printer either";
    EXPECT_EQ(boxes.shown().size(), 2u);
}

// A driver plug-in as the printer-driver one behaves: it keeps the host's
// page callback and draws each label's page through it onto its printer's
// context, giving the page up when the callback answers -1.
struct DriverPlugInDouble {
    static inline YvPrDrawCallback draw = nullptr;
    static inline int sends = 0, givenUp = 0;
    static std::int32_t setCallback(YvPrDrawCallback callback, YvPrAbortProc)
    {
        draw = callback;
        return 1;
    }
    static std::int32_t printOne(std::uint32_t, std::uint32_t, void*, YvPrJobInfo*)
    {
        ++sends;
        platform::gdi::PrinterSpec spec;
        spec.widthDots = 160;
        spec.heightDots = 40;
        spec.dotsPerMm = 10.0;
        const platform::gdi::HDC page = platform::gdi::createPrinterDC(spec);
        const std::int16_t answer = draw ? draw(page, 0, nullptr) : -1;
        platform::gdi::deleteDC(page);
        if (answer != -1) return 0;
        ++givenUp;
        return -1;
    }
};

// The label onto a driver plug-in's page: an object that cannot be drawn
// there cancels the page, and the send stops the job at once, with the
// painter's message alone: no resend is offered for a label that would
// lose the same object again.
TEST_P(Undrawable, OnADriverPlugInsPageStopsTheJobWithoutAResend)
{
    const UndrawableCase& c = GetParam();
    load({barcodeObject(c.symbology, 10, 5, 6, c.module)}, -1, kRasterType);
    ASSERT_NE(YvSetPrintHeadData(c.value.c_str()), -1);
    ASSERT_EQ(ComposeLabelDataFnSW(1), 0);
    printTo(259);
    state().plugIn.entries.YvPrSetCallbackFunction = &DriverPlugInDouble::setCallback;
    state().plugIn.entries.YvPrPrintOneLabel = &DriverPlugInDouble::printOne;
    DriverPlugInDouble::draw = nullptr;
    DriverPlugInDouble::sends = DriverPlugInDouble::givenUp = 0;
    setDrawLabelCallback(&DrawLabelCallback);
    ASSERT_NE(InitPrintDeviceFnSW(state().printData), -1);
    state().FmtKindFlagDW |= kPrintPassBit;
    EXPECT_EQ(PrintWithRetryFnSW(1, static_cast<platform::gdi::HBITMAP>(state().hLabelBmp)), -1);
    state().FmtKindFlagDW &= ~kPrintPassBit;
    setDrawLabelCallback(nullptr);
    EXPECT_EQ(DriverPlugInDouble::sends, 1) << "sent once, not again";
    EXPECT_EQ(DriverPlugInDouble::givenUp, 1) << "the page was given up";
    EXPECT_EQ(state().StopReqBL, 1u) << "the job stops";
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, 40007)) << boxes.shown()[0].text;
}

INSTANTIATE_TEST_SUITE_P(Job, Undrawable, ::testing::ValuesIn(kUndrawable), platform::testing::CaseName{});

// ---- Crashes and full disks ------------------------------------------------------

// A label of format counter 1 (from 41), printed to type printerType.
class CounterLabel : public JobTest {
protected:
    void loadCounting(std::uint16_t type)
    {
        lt::Spec spec;
        spec.objects = {counter(2, 4)};
        spec.sheetWidth = 160;
        spec.sheetHeight = 40;
        spec.counter1 = 41;
        spec.printerType = type;
        platform::testing::writeFile(format(), lt::build(spec));
        ASSERT_EQ(YvSetFmtDbs(format().string().c_str(), 0), 0);
        printTo(type);
    }
    std::filesystem::path format() const { return dir / "label.fmt"; }
    // Format counter 1 as the format file holds it now.
    std::int32_t stored() const
    {
        const std::string bytes = platform::testing::readFile(format());
        std::uint32_t v = 0;
        for (std::size_t b = 0; b < 4; ++b) v |= std::uint32_t{static_cast<std::uint8_t>(bytes[40 + b])} << (8 * b);
        return static_cast<std::int32_t>(v);
    }
    // Runs job in a child process whose files may grow to limit bytes at
    // most (a full disk), a write past it failing instead of killing it:
    // the child's exit status is the job's result + 1.
    static int underSizeLimit(rlim_t limit, const std::function<int()>& job)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit r{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &r);
            ::_exit(job() + 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) - 1 : -100;
    }
};

// A raster that cannot be written (the disk is full) leaves the file that
// was there, no part of a picture and no temporary file; the job fails,
// says which file could not be written and why, and its counter number is
// the next label's.
TEST_F(CounterLabel, AFullDiskLeavesNoTornRasterAndNoNumberUsed)
{
    loadCounting(kRasterType);
    const std::filesystem::path out = dir / "out";
    std::filesystem::create_directories(out);
    const std::string path = (out / "label.del").string();
    platform::testing::writeFile(path, "BEFORE");
    const int failed = underSizeLimit(400, [&] {
        std::string p = path;
        std::int32_t size = 0;
        return YvGetDELImage(1, p.data(), &size);
    });
    EXPECT_EQ(failed, -1);
    EXPECT_EQ(platform::testing::readFile(path), "BEFORE") << "the old file stays whole";
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(out)) names.push_back(f.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"label.del"}) << "no temporary file is left";
    EXPECT_EQ(stored(), 41) << "the label not written gives its number back";
    char message[512] = "";
    ASSERT_EQ(YvGetErrorMessage(message, sizeof message), 1);
    const std::string text = platform::text::utf8(message);
    EXPECT_NE(text.find("[No.40016]"), std::string::npos) << text;
    EXPECT_NE(text.find(path + ": File too large"), std::string::npos) << text;

    std::string p = path;
    std::int32_t size = 0;
    EXPECT_EQ(YvGetDELImage(1, p.data(), &size), 0);
    EXPECT_EQ(std::filesystem::file_size(path), 850u);
    EXPECT_EQ(stored(), 42) << "41 printed now";
}

// Asking for an image's size takes no number: three questions with a
// buffer too small each answer the size the picture needs and leave the
// format's counter where it was, on the single-label road and on a batch
// row's, and the label made next carries the number.
TEST_F(CounterLabel, AskingTheImagesSizeTakesNoNumber)
{
    loadCounting(kRasterType);
    for (const bool row : {false, true}) {
        SCOPED_TRACE(row ? "batch row" : "single label");
        const std::int32_t first = stored();
        if (row) {
            ASSERT_EQ(YvSetPrintData("1", -1), 0);
        }
        for (int i = 0; i < 3; ++i) {
            std::string small(100, 'Z');
            std::int32_t size = static_cast<std::int32_t>(small.size());
            EXPECT_EQ(YvGetDELImage(2, small.data(), &size), 0);
            EXPECT_EQ(size, 850);
            EXPECT_EQ(small, std::string(100, 'Z')) << "nothing written into a buffer too small";
            EXPECT_EQ(stored(), first) << "after question " << i + 1;
            EXPECT_EQ(YvGetPrintStatus(0, nullptr), 0) << "the job ended well";
        }
        std::string image(850, '\0');
        std::int32_t size = 850;
        EXPECT_EQ(YvGetDELImage(2, image.data(), &size), 0);
        EXPECT_EQ(stored(), first + 1) << first << " printed now";
        EXPECT_EQ(std::atoi(objectValue(0)), first);
    }
}

// ---- Writers of a raster that die -----------------------------------------------

// The test's end of the pipe through which a writer says where it stopped.
int gStoppedPipe = -1;
RasterWriteStep gStopAt = RasterWriteStep::Writing;

struct DeadWriter {
    const char* name;
    RasterWriteStep step;
    bool namedOnly;  // as on a file system without files of no name
    bool sizeLimit;  // stopped by the file-size limit's signal, else killed at the step
    bool leavesANamedFile;
};
WMS_CASE_PRINTS_NAME(DeadWriter)

const DeadWriter kDeadWriters[] = {
    {"killed_while_writing", RasterWriteStep::Writing, false, false, false},
    {"killed_between_link_and_rename", RasterWriteStep::Named, false, false, true},
    {"stopped_by_the_size_limit", RasterWriteStep::Writing, false, true, false},
    {"named_temporary_killed_while_writing", RasterWriteStep::Writing, true, false, true},
    {"named_temporary_stopped_by_the_size_limit", RasterWriteStep::Writing, true, true, true},
};

// A process that dies while it writes a raster over a file leaves the file
// as it was; what it had of the new picture is gone, or goes with the first
// picture that another program writes beside it. Temporaries of other kinds
// of file, and one of a living process, stay.
class DeadWriters : public JobTest, public ::testing::WithParamInterface<DeadWriter> {
protected:
    void TearDown() override
    {
        rasterWriteSeams() = {};
        JobTest::TearDown();
    }
    static std::vector<std::string> names(const std::filesystem::path& folder)
    {
        std::vector<std::string> out;
        for (const auto& f : std::filesystem::directory_iterator(folder)) out.push_back(f.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_P(DeadWriters, LeaveTheFileAndNoTemporaryBehind)
{
    const DeadWriter& c = GetParam();
    load({input(4)}, -1, kRasterType);
    const std::filesystem::path out = dir / "out";
    std::filesystem::create_directories(out);
    const std::string path = (out / "label.del").string();
    platform::testing::writeFile(path, "BEFORE");
    rasterWriteSeams().namedOnly = c.namedOnly;
    int stopped[2];
    ASSERT_EQ(::pipe(stopped), 0);
    gStoppedPipe = stopped[1];
    gStopAt = c.step;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(stopped[0]);
        if (c.sizeLimit) {
            const rlimit r{400, 400};
            ::setrlimit(RLIMIT_FSIZE, &r);
        } else {
            rasterWriteSeams().at = [](RasterWriteStep step) {
                if (step != gStopAt) return;
                if (::write(gStoppedPipe, "s", 1) != 1) ::_exit(100);
                for (;;) ::pause();
            };
        }
        std::string p = path;
        std::int32_t size = 0;
        ::_exit(YvGetDELImage(1, p.data(), &size) + 1);
    }
    ::close(stopped[1]);
    char mark = 0;
    if (!c.sizeLimit) {
        ASSERT_EQ(::read(stopped[0], &mark, 1), 1) << "the writer reached its step";
        ::kill(child, SIGKILL);
    }
    ::close(stopped[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), c.sizeLimit ? SIGXFSZ : SIGKILL);
    EXPECT_EQ(platform::testing::readFile(path), "BEFORE") << "the old file stays whole";
    const std::vector<std::string> left = names(out);
    EXPECT_EQ(left.size(), c.leavesANamedFile ? 2u : 1u) << ::testing::PrintToString(left);

    const std::string dead = std::to_string(child);
    const std::string living = std::to_string(::getppid());
    platform::testing::writeFile(out / ("notes.txt." + dead + "-0.tmp"), "another kind of file");
    platform::testing::writeFile(out / ("label.del." + living + "-0.tmp"), "a living writer's");
    std::string next = (out / "next.del").string();
    std::int32_t size = 0;
    ASSERT_EQ(YvGetDELImage(1, next.data(), &size), 0);
    EXPECT_EQ(names(out), (std::vector<std::string>{"label.del", "label.del." + living + "-0.tmp", "next.del",
                                                    "notes.txt." + dead + "-0.tmp"}));
    EXPECT_EQ(std::filesystem::file_size(next), 850u);
}

INSTANTIATE_TEST_SUITE_P(Job, DeadWriters, ::testing::ValuesIn(kDeadWriters), platform::testing::CaseName{});

// The format's counter is in its file before the label leaves: a process
// killed while the printer takes the label leaves the next number stored.
// The test printer writes its record of the label into a pipe that the
// test keeps full, so the sending process stays inside the send until it
// is killed.
TEST_F(CounterLabel, ANumberIsStoredBeforeItsLabelLeaves)
{
    loadCounting(259);
    const std::filesystem::path pipe = dir / "labels.pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ::setenv("YVPR_TEST_LABELS", pipe.c_str(), 1);
    const int fd = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // Only the test printer's own opening of the pipe counts.
        ::close(fd);
        ::close(started[0]);
        if (::write(started[1], "s", 1) != 1) ::_exit(100);
        ::close(started[1]);
        ::_exit(YvPrintLabel() + 1);
    }
    ::close(started[1]);
    char mark = 0;
    ASSERT_EQ(::read(started[0], &mark, 1), 1);
    ::close(started[0]);
    // The child is in the send once it holds the pipe open.
    const auto sending = [&] {
        const std::filesystem::path fds = "/proc/" + std::to_string(child) + "/fd";
        std::error_code ec;
        for (const auto& f : std::filesystem::directory_iterator(fds, ec))
            if (std::filesystem::read_symlink(f.path(), ec) == pipe) return true;
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!sending() && std::chrono::steady_clock::now() < deadline) ::usleep(2000);
    const bool wasSending = sending();
    const std::int32_t storedWhileSending = stored();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(fd);
    ::setenv("YVPR_TEST_LABELS", (dir / "labels.txt").c_str(), 1);
    ASSERT_TRUE(wasSending);
    EXPECT_EQ(storedWhileSending, 42) << "41 went out: 42 is the next label's";
}

}  // namespace
}  // namespace printengine::testing
