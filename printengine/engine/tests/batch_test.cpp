// The batch file: records become its rows by the splitter's batch rules,
// an existing file is kept only when its columns fit the format, another
// program's job keeps the file to itself, and a job prints the rows with
// their quantities, goes on after a failure where it stopped and feeds a
// label at the end when the condition asks for it.
#include "batch_fixture.h"
#include "lock_holder.h"

#include "batch.h"
#include "counters.h"
#include "dbs_access.h"
#include "print_lock.h"

#include "dbbridge/dbs_file.h"
#include "platform/ini.h"
#include "platform/test_cases.h"
#include "platform/testing.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <numeric>

namespace printengine::testing {
namespace {

namespace dbs = dbbridge::dbs;
namespace fs = std::filesystem;

// ---- Records as rows -------------------------------------------------------

struct RowCase {
    const char* name;
    std::string settings;  // [System Data] lines
    std::vector<std::string> records;
    int result;  // of the last record
    std::vector<std::vector<std::string>> rows;
};
WMS_CASE_PRINTS_NAME(RowCase)

using Rows = std::vector<std::vector<std::string>>;

// Three inputs of width 4, then the quantity (width 4) and the status.
const RowCase kRows[] = {
    {"fields_fill_the_columns_in_order", "", {"A,B,C,7"}, 0, Rows{{"A", "B", "C", "7", "1"}}},
    {"a_missing_quantity_is_one", "", {"A,B"}, 0, Rows{{"A", "B", "", "1", "1"}}},
    {"the_last_field_is_the_status", "", {"A,B,C,2,x"}, 0, Rows{{"A", "B", "C", "2", "x"}}},
    {"quantity_placed_by_numloc", "NumLoc=3\r\n", {"X,Y,12,Z"}, 0, Rows{{"X", "Y", "Z", "12", "1"}}},
    {"a_long_quantity_keeps_its_units", "NumLoc=3\r\n", {"X,Y,123456,Z"}, 0, Rows{{"X", "Y", "Z", "3456", "1"}}},
    {"two_quotes_stand_for_one", "", {"\"a\"\"b\",c"}, 0, Rows{{"a\"b", "c", "", "1", "1"}}},
    {"a_line_end_is_dropped", "", {"A,B,C,3\r\n"}, 0, Rows{{"A", "B", "C", "3", "1"}}},
    {"an_empty_record_is_a_row_of_nothing", "", {""}, 0, Rows{{"", "", "", "", ""}}},
    {"method_one_begins_anew", "", {"A", "B", "-1:C"}, 0, Rows{{"C", "", "", "1", "1"}}},
    {"rows_follow_one_another", "", {"-1:A", "B"}, 0, Rows{{"A", "", "", "1", "1"}, {"B", "", "", "1", "1"}}},
    {"a_malformed_quote_changes_no_row", "", {"-1:A", "\"b\"x,c"}, -1, Rows{{"A", "", "", "1", "1"}}},
    {"a_refused_first_record_leaves_no_row", "", {"-1:A", "-1:\"b"}, -1, Rows{}},
};

class BatchRows : public BatchTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(BatchRows, AsTheSplitterSplitsThem)
{
    const RowCase& c = GetParam();
    ini("[System Data]\r\n" + c.settings);
    loadBatch({named("ONE", 4), named("TWO", 4), named("THREE", 4)});
    int result = 0;
    for (const std::string& r : c.records) {
        const bool anew = r.rfind("-1:", 0) == 0;
        result = YvSetPrintData(anew ? r.c_str() + 3 : r.c_str(), anew ? -1 : 0);
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(rows(), c.rows);
    if (c.result == -1) {
        EXPECT_TRUE(showed(0, kMsgBatchMalformed));
    }
}

INSTANTIATE_TEST_SUITE_P(Batch, BatchRows, ::testing::ValuesIn(kRows), platform::testing::CaseName{});

TEST_F(BatchTest, TheFileDescribesTheFormatsInputsAndTheControlColumns)
{
    loadBatch({named("CODE", 6), textObject(kFixed, 0, 0, 3, "FIX"), named("NAME", 10)});
    ASSERT_EQ(YvSetPrintData("a,b", -1), 0);
    const auto reader = dbs::DbsReader::open(batchPath(), nullptr);
    ASSERT_TRUE(reader);
    const dbs::DbsHeader& h = reader->header();
    EXPECT_EQ(h.listFlags, dbs::kListOwnFile);
    EXPECT_EQ(dbs::fieldText(h.formatPath, sizeof h.formatPath), formatPath().string());
    EXPECT_EQ(h.quantityColumn, 3);
    EXPECT_EQ(h.unitColumn, 0);
    EXPECT_EQ(h.rowLength, 6u + 10u + 4u + 1u);
    std::vector<std::string> described;
    for (const dbs::DbsColumn& c : reader->columns())
        described.push_back(std::to_string(c.kind) + " " + dbs::fieldText(c.fieldName, sizeof c.fieldName) + " " +
                            std::to_string(c.width) + " " + std::to_string(c.flags));
    // The control columns take the common library's names in the font's
    // character set.
    YvLogFont font{};
    std::uint32_t flags = 0;
    GetSystemFlagFnV(&font, &flags);
    const std::string number = GetStaticStringExFnPUB(12, font.charSet);
    const std::string status = GetStaticStringExFnPUB(13, font.charSet);
    EXPECT_EQ(described, (std::vector<std::string>{"1 CODE 6 0", "1 NAME 10 0", "10 " + number + " 4 2",
                                                   "32 " + status + " 1 1"}));
    EXPECT_STREQ(state().szBthName, batchPath().c_str());
}

// ---- Reusing a batch file ---------------------------------------------------

// The file another run left: the format's layout changed by edit, with two
// rows.
struct ReuseCase {
    const char* name;
    void (*edit)(std::vector<dbs::DbsColumn>&);
    bool kept;
};
WMS_CASE_PRINTS_NAME(ReuseCase)

const ReuseCase kReuses[] = {
    {"the_same_columns_are_kept", [](std::vector<dbs::DbsColumn>&) {}, true},
    {"columns_in_another_order_are_kept", [](std::vector<dbs::DbsColumn>& c) { std::swap(c[0], c[1]); }, true},
    {"a_column_of_another_width_is_replaced", [](std::vector<dbs::DbsColumn>& c) { c[1].width = 5; }, false},
    {"a_column_of_another_name_is_replaced",
     [](std::vector<dbs::DbsColumn>& c) { dbs::setField(c[0].fieldName, sizeof c[0].fieldName, "OTHER"); }, false},
    {"a_column_fewer_is_replaced", [](std::vector<dbs::DbsColumn>& c) { c.erase(c.begin()); }, false},
};

class BatchReuse : public BatchTest, public ::testing::WithParamInterface<ReuseCase> {};

TEST_P(BatchReuse, KeepsAMatchingFileWithItsRows)
{
    loadBatch({named("CODE", 4), named("NAME", 6)});
    BatchLayout layout;
    ASSERT_EQ(BatchLayoutFnSW(layout), 0);
    GetParam().edit(layout.columns);
    dbs::layOut(layout.header, layout.columns);
    {
        auto old = dbs::DbsFile::create(batchPath(), layout.header, layout.columns);
        ASSERT_TRUE(old);
        // Each old row holds "c" in the CODE column and "n" in NAME.
        for (int r = 0; r < 2; ++r) {
            std::string row(layout.header.rowLength, '\0');
            for (const dbs::DbsColumn& c : layout.columns) {
                const std::string name = dbs::fieldText(c.fieldName, sizeof c.fieldName);
                const char* v = name == "CODE" ? "c" : name == "NAME" ? "n" : c.kind == kBatchQuantity ? "1" : "";
                std::memcpy(row.data() + c.offset, v, std::strlen(v));
            }
            ASSERT_TRUE(old->appendRow(row));
        }
    }
    // The record's fields follow the format's objects, whatever the order
    // of the kept file's columns.
    ASSERT_EQ(YvSetPrintData("C3,N3", 0), 0);
    const auto now = rows();
    ASSERT_EQ(now.size(), GetParam().kept ? 3u : 1u);
    const bool swapped = dbs::fieldText(layout.columns[0].fieldName, 32) == "NAME";
    EXPECT_EQ(now.back()[0], GetParam().kept && swapped ? "N3" : "C3");
    // Printing shows every row's values in the objects their columns fill.
    ASSERT_EQ(YvPrintLabel(), 0);
    EXPECT_EQ(labelsSent(), static_cast<int>(now.size()));
    EXPECT_EQ(std::string(GetObjDataFnPCH(0)), "C3");
    EXPECT_EQ(std::string(GetObjDataFnPCH(1)), "N3");
}

INSTANTIATE_TEST_SUITE_P(Batch, BatchReuse, ::testing::ValuesIn(kReuses), platform::testing::CaseName{});

TEST_F(BatchTest, ADamagedFileIsMadeAnewAndADamagedFileAtPrintIsRefused)
{
    loadBatch({named("CODE", 4)});
    platform::testing::writeFile(batchPath(), "D3 not a batch file");
    ASSERT_EQ(YvSetPrintData("A", -1), 0);
    EXPECT_EQ(rows().size(), 1u);
    platform::testing::writeFile(batchPath(), "D3 broken since");
    EXPECT_EQ(YvPrintLabel(), -1);
    EXPECT_TRUE(showed(0, kMsgNotBatchFile));
    EXPECT_EQ(labelsSent(), 0);
}

// One format named two ways by two programs (here one after the other in
// one process): the batch file the first made belongs to the format the
// second names, and its job prints.
struct SpellingCase {
    const char* name;
    // The folder the program works in and its path of the format, from the
    // test's folder.
    std::string firstFolder, firstPath, secondFolder, secondPath;
};
WMS_CASE_PRINTS_NAME(SpellingCase)

const SpellingCase kSpellings[] = {
    {"relative_from_two_working_folders", ".", "label.fmt", "sub", "../label.fmt"},
    {"relative_then_absolute_through_a_linked_folder", ".", "label.fmt", "sub", "@linked/label.fmt"},
    {"absolute_through_a_linked_folder_then_relative", "sub", "@linked/label.fmt", ".", "label.fmt"},
};

class FormatSpelling : public BatchTest, public ::testing::WithParamInterface<SpellingCase> {
protected:
    void TearDown() override
    {
        std::filesystem::current_path(before_);
        BatchTest::TearDown();
    }
    // The path as the program spells it: "@linked" is the test's folder
    // through a symbolic link.
    std::string spelt(const std::string& path) const
    {
        return path.rfind("@linked/", 0) == 0 ? (dir / "linked" / path.substr(8)).string() : path;
    }
    void workIn(const std::string& folder) { std::filesystem::current_path(dir / folder); }

    std::filesystem::path before_ = std::filesystem::current_path();
};

TEST_P(FormatSpelling, TheBatchFileBelongsToItsFormat)
{
    const SpellingCase& c = GetParam();
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_directory_symlink(dir.path(), dir / "linked");
    loadBatch({named("CODE", 4)});
    workIn(c.firstFolder);
    ASSERT_EQ(YvSetFmtDbs(spelt(c.firstPath).c_str(), 0), 0);
    ASSERT_EQ(YvSetPrintData("FIRST", -1), 0);
    ASSERT_EQ(YvPrintLabel(), 0);
    workIn(c.secondFolder);
    ASSERT_EQ(YvSetFmtDbs(spelt(c.secondPath).c_str(), 0), 0);
    ASSERT_EQ(YvSetPrintData("NEXT", -1), 0);
    EXPECT_EQ(YvPrintLabel(), 0);
    EXPECT_EQ(labelsSent(), 2);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
}

INSTANTIATE_TEST_SUITE_P(Batch, FormatSpelling, ::testing::ValuesIn(kSpellings), platform::testing::CaseName{});

TEST_F(BatchTest, ABatchFileNamingAnotherFormatIsRefused)
{
    loadBatch({named("CODE", 4)});
    ASSERT_EQ(YvSetPrintData("A", -1), 0);
    ReleaseBatchFileFnV();
    {
        auto file = dbs::DbsFile::open(batchPath(), dbs::OpenOptions{.write = true});
        ASSERT_TRUE(file);
        dbs::DbsHeader h = file->header();
        dbs::setField(h.formatPath, sizeof h.formatPath, (dir / ".." / "elsewhere.fmt").string());
        ASSERT_TRUE(file->writeHeader(h));
    }
    platform::ini::writeString((dir / "MARQUILL.INI").string(), "BackPrinting", "Message", "");
    EXPECT_EQ(YvPrintLabel(), -1);
    EXPECT_TRUE(showed(0, kMsgNotBatchFile));
    EXPECT_EQ(labelsSent(), 0);
    // A caller that has turned the boxes off reads why.
    char kept[512] = "";
    ASSERT_EQ(YvGetErrorMessage(kept, sizeof kept), 1);
    EXPECT_EQ(platform::text::utf8(kept), message(kMsgNotBatchFile) + " [No.40113]");
}

// ---- Another program's job ------------------------------------------------------

// Another process holding the batch file's lock, the lock a writer of DBS
// files takes, until it is killed.
Holder batchHolder(const fs::path& path)
{
    return Holder([path] {
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        return fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &l) == 0;
    });
}

TEST_F(BatchTest, AnotherProgramsJobKeepsTheFileAndTheFirstRowIsRefusedAfterTheWait)
{
    loadBatch({named("CODE", 4)});
    ASSERT_EQ(YvSetPrintData("MINE", -1), 0);
    ASSERT_EQ(YvPrintLabel(), 0);
    ReleaseBatchFileFnV();
    setBatchLockWait(std::chrono::milliseconds(200));
    {
        Holder other = batchHolder(batchPath());
        ASSERT_TRUE(other.took());
        EXPECT_EQ(YvSetPrintData("NEW", -1), -1);
        EXPECT_TRUE(showed(0, kMsgAnotherPrinting));
        EXPECT_EQ(rows(), (Rows{{"MINE", "1", "1"}})) << "nothing written";
    }
    EXPECT_EQ(YvSetPrintData("NEW", -1), 0);
    EXPECT_EQ(rows(), (Rows{{"NEW", "1", "1"}}));
}

TEST_F(BatchTest, TheFirstRowsWriterKeepsTheFileUntilItsJobHasPrinted)
{
    loadBatch({named("CODE", 4)});
    ASSERT_EQ(YvSetPrintData("A", -1), 0);
    setBatchLockWait(std::chrono::milliseconds(200));
    {
        Holder other = batchHolder(batchPath());
        EXPECT_FALSE(other.took()) << "held by this program's job";
    }
    ASSERT_EQ(YvPrintLabel(), 0);
    Holder other = batchHolder(batchPath());
    EXPECT_TRUE(other.took()) << "free once the job has printed";
}

// Programs that take their first rows at the same moment while no batch
// file is there yet: the file is made once, under its lock, and every job
// of each gets it in turn; none is told the file could not be made, none
// finds it half made. Round after round, since the race is one of moments.
TEST_F(BatchTest, ProgramsStartingAtOnceWithoutAFileMakeItOnceAndEachGetsItsTurn)
{
    loadBatch({named("CODE", 4)});
    constexpr int kRounds = 6, kPrograms = 3, kJobs = 2;
    for (int round = 0; round < kRounds; ++round) {
        fs::remove(batchPath());
        const std::vector<int> failed = platform::testing::exitsOfProcessesStartedTogether(kPrograms, [&](int p) {
            int jobsFailed = 0;
            for (int j = 0; j < kJobs; ++j) {
                const std::string code = std::to_string(p) + std::to_string(j);
                const bool ok =
                    YvSetPrintData(code.c_str(), -1) == 0 && YvSetPrintData("X", 0) == 0 && YvPrintLabel() == 0;
                jobsFailed += !ok;
                if (!ok)
                    for (const auto& box : boxes.shown()) std::fprintf(stderr, "%s\n", box.text.c_str());
            }
            return jobsFailed;
        });
        EXPECT_EQ(failed, std::vector<int>(kPrograms, 0)) << "round " << round << ": jobs that failed per program";
        const Rows last = rows();
        ASSERT_EQ(last.size(), 2u) << "round " << round << ": the last job's two rows, nothing of another";
        EXPECT_EQ(last[1], (std::vector<std::string>{"X", "1", "1"}));
        EXPECT_EQ(last[0][0].size(), 2u);
    }
}

// A program that has just printed pauses for a waiting program's turn
// only when one waits: the waiting one says so while it waits.
TEST_F(BatchTest, AProgramWaitingForTheFileIsSeenWhileItWaits)
{
    loadBatch({named("CODE", 4)});
    ASSERT_EQ(YvSetPrintData("A", -1), 0);
    EXPECT_FALSE(OthersWaitForBatchFileFnBL(batchPath().string())) << "nobody waits yet";
    setBatchLockWait(std::chrono::seconds(20));
    const pid_t child = ::fork();
    if (child == 0) {
        // Another program: the parent's hold on the file is not its own.
        state().batch.held.reset();
        ::_exit(YvSetPrintData("B", -1) == 0 ? 0 : 1);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool seen = false;
    while (!seen && std::chrono::steady_clock::now() < deadline) {
        seen = OthersWaitForBatchFileFnBL(batchPath().string());
        if (!seen) ::usleep(2000);
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(YvPrintLabel(), 0) << "the job lets the file go";
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the waiting program took the file";
    EXPECT_FALSE(OthersWaitForBatchFileFnBL(batchPath().string())) << "nobody waits any more";
}

// ---- Quantities -------------------------------------------------------------------

struct QuantityCase {
    const char* name;
    bool printNumberObject;
    std::string record;  // the first object's value and the quantity field
    int labels;
};
WMS_CASE_PRINTS_NAME(QuantityCase)

const QuantityCase kQuantities[] = {
    {"blank_without_print_number_prints_one", false, "2,", 1},
    {"zero_without_print_number_prints_none", false, "2,0", 0},
    {"a_quantity_prints_as_many", false, "2,3", 3},
    {"blank_with_print_number_takes_its_count", true, "2,", 2},
    {"zero_with_print_number_takes_its_count", true, "2,0", 2},
};

class BatchQuantities : public BatchTest, public ::testing::WithParamInterface<QuantityCase> {};

TEST_P(BatchQuantities, AsTheRowAndThePrintNumberSay)
{
    std::vector<lt::Object> objects{named("COUNT", 4)};
    if (GetParam().printNumberObject) objects.push_back(printNumber(1));
    loadBatch(objects);
    ASSERT_EQ(YvSetPrintData(GetParam().record.c_str(), -1), 0);
    ASSERT_EQ(YvPrintLabel(), 0);
    EXPECT_EQ(labelsSent(), GetParam().labels);
}

INSTANTIATE_TEST_SUITE_P(Batch, BatchQuantities, ::testing::ValuesIn(kQuantities), platform::testing::CaseName{});

// ---- Failed jobs and the feed at the end ------------------------------------------------

TEST_F(BatchTest, AFailedJobGoesOnWhereItStoppedAndChangesNoRow)
{
    ini("[Global Counter]\r\nCounter1=1 1 1 9999\r\n");
    loadBatch({named("CODE", 4), counter(0, 4)});
    ASSERT_EQ(YvSetPrintData("A,2", -1), 0);
    for (const char* r : {"B,2", "C,1"}) ASSERT_EQ(YvSetPrintData(r, 0), 0);
    const std::string before = platform::testing::readFile(batchPath());
    script("1 send@3 60401\n");
    boxes.then(platform::ui::Button::Cancel);
    EXPECT_EQ(YvPrintLabel(), -1);
    EXPECT_EQ(labelsSent(), 2);
    EXPECT_EQ(globalCounter(), "3 1 1 9999") << "the label not sent gave its number back";
    EXPECT_EQ(YvPrintLabel(), 0);
    EXPECT_EQ(labelsSent(), 5) << "the rest of B, then C";
    EXPECT_EQ(globalCounter(), "6 1 1 9999");
    EXPECT_EQ(platform::testing::readFile(batchPath()), before);
    EXPECT_EQ(state().BatchRecNoSL, -1);
}

// A job whose first record the splitter refuses prints nothing: not the
// rows the last job left in the file (for this program or any other), and
// its print call is refused with the splitter's message. The next job's
// first record starts afresh.
struct RefusedCase {
    const char* name;
    std::string record;
};
WMS_CASE_PRINTS_NAME(RefusedCase)

const RefusedCase kRefusedFirst[] = {
    {"a_quote_inside_a_field", "\"b\"x,c"},
    {"a_lead_byte_before_the_closing_quote", "\"ab\x82\",c"},
    {"an_unended_quote", "\"b"},
};

class RefusedFirstRecord : public BatchTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFirstRecord, LeavesNothingToPrint)
{
    loadBatch({named("CODE", 4)});
    ASSERT_EQ(YvSetPrintData("A,1", -1), 0);
    ASSERT_EQ(YvPrintLabel(), 0);
    ASSERT_EQ(labelsSent(), 1);
    EXPECT_EQ(YvSetPrintData(GetParam().record.c_str(), -1), -1);
    EXPECT_EQ(rows(), Rows{}) << "no other program finds the last job's rows";
    EXPECT_EQ(YvPrintLabel(), -1);
    EXPECT_EQ(labelsSent(), 1) << "the last job's label is not printed again";
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(showed(0, kMsgBatchMalformed));
    EXPECT_TRUE(showed(1, kMsgBatchMalformed));

    ASSERT_EQ(YvSetPrintData("B,1", -1), 0);
    EXPECT_EQ(YvPrintLabel(), 0);
    EXPECT_EQ(labelsSent(), 2);
}

INSTANTIATE_TEST_SUITE_P(Batch, RefusedFirstRecord, ::testing::ValuesIn(kRefusedFirst), platform::testing::CaseName{});

// A row that the disk has no room for (a file-size limit in a child
// process stands for a full disk) is refused with the file and the reason.
TEST_F(BatchTest, ARowOnAFullDiskSaysWhichFileAndWhy)
{
    loadBatch({named("CODE", 4)});
    ASSERT_EQ(YvSetPrintData("A,1", -1), 0);
    const auto full = static_cast<rlim_t>(fs::file_size(batchPath()));
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{full, full};
        ::setrlimit(RLIMIT_FSIZE, &r);
        const bool refused = YvSetPrintData("B,1", 0) == -1;
        const bool said = boxes.shown().size() == 1 && showed(0, kMsgRowsNotWritten) &&
                          boxes.shown()[0].text.find(batchPath().string()) != std::string::npos &&
                          boxes.shown()[0].text.find("File too large") != std::string::npos;
        ::_exit(refused ? (said ? 0 : 2) : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the row was taken, 2: the box did not name the file and the reason";
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(BatchTest, NewRowsAfterAFailedJobStartAtTheFirst)
{
    loadBatch({named("CODE", 4)});
    ASSERT_EQ(YvSetPrintData("A,2", -1), 0);
    script("1 send@1 60401\n");
    boxes.then(platform::ui::Button::Cancel);
    EXPECT_EQ(YvPrintLabel(), -1);
    ASSERT_EQ(YvSetPrintData("B,1", -1), 0);
    EXPECT_EQ(YvPrintLabel(), 0);
    EXPECT_EQ(labelsSent(), 1);
}

// Rows of 4 000 bytes: the job reads the file a block of rows at a time,
// and these rows fill three blocks. Each row's own quantity prints, and a
// job stopped in a later block goes on there without a label twice.
TEST_F(BatchTest, WideRowsOverSeveralReadsPrintEachRowsQuantityOnce)
{
    ini("[Global Counter]\r\nCounter1=1 1 1 99999\r\n");
    std::vector<lt::Object> objects;
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H"}) objects.push_back(named(name, 500));
    objects.push_back(counter(0, 5));
    loadBatch(objects);
    constexpr int kRows = 140;
    int labels = 0;
    for (int i = 0; i < kRows; ++i) {
        const int quantity = i % 4 == 0 ? 2 : 1;
        labels += quantity;
        std::string record;
        for (std::size_t k = 0; k < 8; ++k) record += std::to_string(i) + ",";
        ASSERT_EQ(YvSetPrintData((record + std::to_string(quantity)).c_str(), i ? 0 : -1), 0);
    }
    ASSERT_EQ(rows().size(), std::size_t{kRows});
    script("1 send@150 60401\n");
    boxes.then(platform::ui::Button::Cancel);
    EXPECT_EQ(YvPrintLabel(), -1);
    EXPECT_EQ(labelsSent(), 149);
    script("");
    EXPECT_EQ(YvPrintLabel(), 0);
    EXPECT_EQ(labelsSent(), labels);
    EXPECT_EQ(globalCounter(), std::to_string(1 + labels) + " 1 1 99999");
}

struct FeedCase {
    const char* name;
    std::uint16_t option;
    bool stopped;
    int feeds;
};
WMS_CASE_PRINTS_NAME(FeedCase)

const FeedCase kFeeds[] = {
    {"option_bit_9_feeds_after_the_last_row", 0x200, false, 1},
    {"option_bit_9_feeds_after_a_stop_too", 0x200, true, 1},
    {"without_it_nothing_is_fed", 0, false, 0},
};

class BatchFeed : public BatchTest, public ::testing::WithParamInterface<FeedCase> {};

TEST_P(BatchFeed, AtTheEndOfTheJob)
{
    loadBatch({named("CODE", 4)});
    ASSERT_EQ(YvSetPrintData("A,2", -1), 0);
    if (GetParam().stopped) {
        script("1 send@1 60401\n");
        boxes.then(platform::ui::Button::Cancel);
    }
    // The format's condition is the job's: the option is set in the file.
    std::string bytes = platform::testing::readFile(formatPath());
    constexpr std::size_t kOptionFlagsAt = 856 + 14;
    lt::put16(bytes, kOptionFlagsAt, static_cast<std::uint16_t>(lt::get16(bytes, kOptionFlagsAt) | GetParam().option));
    platform::testing::writeFile(formatPath(), bytes);
    YvPrintLabel();
    const std::string log = calls();
    std::size_t feeds = 0;
    for (std::size_t at = log.find(" feed "); at != std::string::npos; at = log.find(" feed ", at + 1)) ++feeds;
    EXPECT_EQ(feeds, static_cast<std::size_t>(GetParam().feeds)) << log;
}

INSTANTIATE_TEST_SUITE_P(Batch, BatchFeed, ::testing::ValuesIn(kFeeds), platform::testing::CaseName{});

// ---- Database links of the rows ----------------------------------------------------

// The parts table of link 0: CODE (the key), NAME, SERIAL (width 6).
void partsTable(const fs::path& path)
{
    dbs::DbsHeader h;
    std::vector<dbs::DbsColumn> columns(3);
    const char* names[] = {"CODE", "NAME", "SERIAL"};
    const std::uint32_t widths[] = {4, 8, 6};
    for (std::size_t i = 0; i < 3; ++i) {
        dbs::setField(columns[i].fieldName, sizeof columns[i].fieldName, names[i]);
        columns[i].width = widths[i];
    }
    h.keyColumn = 1;
    h.recordColumns[0] = 3;
    h.recordDefaults[0] = 1;
    h.recordDefaults[1] = 1;
    h.recordDefaults[2] = 9999999;
    dbs::layOut(h, columns);
    auto file = dbs::DbsFile::create(path, h, columns);
    ASSERT_TRUE(file);
    for (const char* row : {"K1\0\0Bolt\0\0\0\0"
                            "12\0\0\0\0",
                            "K2\0\0Nut\0\0\0\0\0"
                            "7\0\0\0\0\0"})
        ASSERT_TRUE(file->appendRow(std::string(row, 18)));
}

class BatchLinks : public BatchTest {
protected:
    void SetUp() override
    {
        BatchTest::SetUp();
        partsTable(dir / "PARTS.DBS");
        ini("[BackPrinting]\r\nCondFlag=20000000\r\n");
        ReadEngineSettingsFnV();
        loadBatch({named("ITEM", 4), fromLink(1)});
        // Formats with database links load once their external data can
        // be prepared; until then the link is given to the loaded format.
        ASSERT_TRUE(
            labelformat::encodeLink({(dir / "PARTS.DBS").string(), "", ""}, state().format.file.header.links[0]));
    }
};

struct LinkCase {
    const char* name;
    std::string key;
    int result;
    std::string linked;  // the linked object's value
    std::int32_t record;
};
WMS_CASE_PRINTS_NAME(LinkCase)

class LinkRecords : public BatchLinks, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkRecords, FillTheLinksObjects)
{
    SetObjDataFnV(1, "OLD");
    EXPECT_EQ(LoadLinkRecordFnSW(0, GetParam().key.c_str()), GetParam().result);
    EXPECT_EQ(std::string(GetObjDataFnPCH(1)), GetParam().linked);
    if (GetParam().result == 0) {
        EXPECT_EQ(state().LinkRecNoSL[0], GetParam().record);
    } else {
        EXPECT_TRUE(showed(0, kMsgNoRecord));
    }
}

INSTANTIATE_TEST_SUITE_P(Batch, LinkRecords,
                         ::testing::Values(LinkCase{"a_key_finds_its_record", "K2", 0, "Nut", 1},
                                           LinkCase{"a_blank_key_empties_the_objects", "  ", 0, "", -1},
                                           LinkCase{"an_unknown_key_is_refused", "K9", -1, "OLD", -1}),
                         platform::testing::CaseName{});

TEST_F(BatchLinks, RowsCarryTheLinkKeyBeforeTheUnlinkedInputs)
{
    ASSERT_EQ(YvSetPrintData("K1,A,1", -1), 0);
    ASSERT_EQ(YvSetPrintData(",B,2", 0), 0);
    EXPECT_EQ(rows(), (Rows{{"K1", "A", "1", "1"}, {"", "B", "2", "1"}}));
    const auto reader = dbs::DbsReader::open(batchPath(), nullptr);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->header().listFlags, dbs::kListOwnFile | dbs::kListKeyColumns);
    EXPECT_EQ(reader->columns()[0].kind, kBatchLinkKey);
    EXPECT_EQ(reader->columns()[0].width, 4u) << "the width of the link's key column";
}

TEST_F(BatchLinks, TheSerialNumberGoesBackIntoTheLinksRecord)
{
    ASSERT_EQ(LoadLinkRecordFnSW(0, "K1"), 0);
    EXPECT_EQ(state().counters.slot(4).value, 12);
    CounterSlot c = state().counters.slot(4);
    c.value = 1234567;
    state().counters.set(4, c);
    SaveSerialNumbersFnV();
    const auto reader = dbs::DbsReader::open(dir / "PARTS.DBS", nullptr);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->value(0, 2), "123456") << "cut to the column's width";
}

struct SerialCase {
    const char* name;
    std::int32_t value;
    std::uint32_t width;
    std::string stored;
};
WMS_CASE_PRINTS_NAME(SerialCase)

class SerialFields : public ::testing::TestWithParam<SerialCase> {};

TEST_P(SerialFields, KeepTheirNulWhenTheyFit)
{
    EXPECT_EQ(SerialFieldFnS(GetParam().value, GetParam().width), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Batch, SerialFields,
                         ::testing::Values(SerialCase{"cut_to_the_width", 1234567, 6, "123456"},
                                           SerialCase{"shorter_with_its_nul", 12345, 6, std::string("12345\0", 6)},
                                           SerialCase{"exactly_the_width", 123456, 6, "123456"}),
                         platform::testing::CaseName{});

TEST(BatchFileName, EndsInBtAndOneOfThreeSigns)
{
    for (const char* yes : {"a.bth", "A.BT#", "x/y.bt$", "ab.Bth"}) EXPECT_EQ(IsBatchFileNameFnB(yes), 1) << yes;
    for (const char* no : {".bth", "a.bt", "a.btx", "a.fmt", ""}) EXPECT_EQ(IsBatchFileNameFnB(no), 0) << no;
    EXPECT_EQ(IsBatchFileNameFnB(nullptr), 0);
    EXPECT_EQ(BatchPathOfFnS("/x/label.fmt"), "/x/label.bt#");
}

}  // namespace
}  // namespace printengine::testing
