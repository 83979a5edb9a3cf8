// The frame every host import follows: the kinds table against the
// exchange layouts, line tags and backup names, the line loop (title line,
// blank lines, line ends, field counts, fields placed by number, layout
// failures), the error log's lines and the backup of a processed file.
#include "warehouse/import/import_frame.h"

#include "exchange_fixture.h"
#include "frame_fixture.h"
#include "platform/test_cases.h"
#include "platform/ui/message.h"
#include "warehouse/exchange/layouts.h"

#include <gtest/gtest.h>

#include <map>

namespace hostimport {
namespace {

namespace fs = std::filesystem;
using platform::testing::readFile;
using platform::testing::writeFile;

// Ties each import kind to the exchange layout with the same layout value, then checks that both
// tables read the same settings keys. A kind whose key drifted from its layout would look up a
// path or column list under a name the other table doesn't use.
TEST(HostImportFiles, EveryKindNamesTheKeysOfItsExchangeLayout)
{
    // Number of kinds per log file name; the shared names are the ones that reach more than 1.
    std::map<std::string, int> logs;
    for (const HostImportFile& f : kHostImportFiles) {
        const exchange::ExchangeKind* layout = nullptr;
        for (const exchange::ExchangeKind& k : exchange::kExchangeKinds)
            if (k.layout == f.layout) layout = &k;
        // ASSERT rather than EXPECT, because the lines below dereference layout and a null pointer
        // would crash the test program instead of failing the test.
        ASSERT_NE(layout, nullptr) << f.pathKey;
        EXPECT_STREQ(layout->pathKey, f.pathKey);
        EXPECT_STREQ(layout->columnKey, f.columnKey);
        EXPECT_EQ(layout->direction, exchange::Direction::In) << f.pathKey;
        // Compares addresses, not contents: the lookup has to return the table's own row, and of
        // two rows with the same kind at least one would fail here.
        EXPECT_EQ(&HostImportFileOf(f.kind), &f);
        ++logs[f.errorLog];
    }
    // Destinations, suppliers and parts share one log; so do production
    // orders and mixing instructions.
    EXPECT_EQ(logs["ErrMsgItem.Log"], 3);
    EXPECT_EQ(logs["ErrMsgProduct.Log"], 2);
    EXPECT_EQ(logs.size(), 7u);
}

// Four digits are a minimum, not a fixed width: 12 is padded to 0012, while 10000 and 123456 keep
// all their digits.
TEST(RecordMessages, CarryTheLineNumberWithAtLeastFourDigits)
{
    const std::pair<int, const char*> cases[] = {
        {1, "[#0001]x"}, {12, "[#0012]x"}, {9999, "[#9999]x"}, {10000, "[#10000]x"}, {123456, "[#123456]x"}};
    for (const auto& [line, text] : cases) EXPECT_EQ(RecordMessage(line, "x"), text);
}

// The two-digit day of the month goes between the folder and the name, so 7 March gives 07in.csv.
// Both slash and backslash count as separators, and a bare name gets the prefix alone.
TEST(BackupNames, PutTheDayBeforeTheFileName)
{
    const platform::LocalTime seventh = platform::makeLocalTime(2026, 3, 7);
    const platform::LocalTime last = platform::makeLocalTime(2026, 12, 31);
    EXPECT_EQ(ImportBackupName("/data/host/in.csv", seventh), "/data/host/07in.csv");
    EXPECT_EQ(ImportBackupName("C:\\HOST\\IN.CSV", last), "C:\\HOST\\31IN.CSV");
    EXPECT_EQ(ImportBackupName("in.csv", seventh), "07in.csv");
    // A path ending in its separator has no file name, so there is no backup name either and the
    // result is empty.
    EXPECT_EQ(ImportBackupName("/data/host/", seventh), "");
}

// What a kind's record step saw, and what it answers: a record whose
// field 1 is "bad" is refused, "upd" counts as an update.
class RecordingStep : public RecordStep {
public:
    // Writes the record as its line number, a colon and the fields joined by bars. Places count
    // from 1, so index 0 is passed over. A place the column list never filled shows as "-", which
    // keeps it apart from a field that is present but empty.
    StoreResult store(const PlacedFields& fields, std::int32_t lineNumber) override
    {
        std::string seen = std::to_string(lineNumber) + ":";
        for (std::size_t k = 1; k < fields.size(); ++k) seen += (k > 1 ? "|" : "") + fields[k].value_or("-");
        records.push_back(seen);
        // The answer depends on the field placed at 1, not on the first one in the line: with
        // columns 3,1,2 the line "D,bad,F" puts "bad" there and is refused. A missing field 1
        // counts as empty and the record is added.
        const std::string first = fields.size() > 1 ? fields[1].value_or("") : "";
        if (first == "bad") return {.outcome = Stored::Rejected, .reason = "だめ；"};
        return {.outcome = first == "upd" ? Stored::Updated : Stored::Added, .reason = {}};
    }
    // Keeps just the received total of each call, so the sequence in shown tells both how often
    // the counts were displayed and what they stood at.
    void showCounts(const ImportCounts& c) override { shown.push_back(c.received()); }
    std::vector<std::string> records;
    std::vector<int> shown;
};

// Declaration order matters here: root_ and clock_ must exist before programAt_ hands them to the
// program, and log_ comes after it because its path depends on that root. The step and the task
// log recorder keep collecting for the whole test, so a test with several runs has to clear them
// or compare the tail.
class ImportFrame : public ::testing::Test {
protected:
    // The value of skip_ is taken at the call, so a test that wants the title line skipped sets it
    // first. The extra text should open with its own section header, or its keys land under
    // [SYSTEM].
    void settings(const std::string& extra)
    {
        exchange::testing::writeSettings(root_, "[SYSTEM]\n" + skip_ + "\n" + extra);
    }
    // The log's lines, UTF-8, each "category|text" after checking the time.
    std::vector<std::string> logLines(const ImportErrorLog& log) const
    {
        // Turns "time TAB category TAB text" into "category|text", so that expectations needn't
        // repeat the time.
        std::vector<std::string> lines;
        const std::string text = platform::text::utf8(readFile(log.path()));
        for (std::size_t from = 0; from < text.size();) {
            const std::size_t end = text.find("\r\n", from);
            // An unfinished last line is returned with a marker, so a missing line end fails the
            // comparison visibly. The break is needed as well: end + 2 would wrap around from npos
            // and restart near the front.
            if (end == std::string::npos) {
                lines.push_back("<no CR LF>" + text.substr(from));
                break;
            }
            const std::string line = text.substr(from, end - from);
            // The time takes 19 characters and the tab after it one more, hence 20. The value is
            // the one clock_ is fixed at.
            EXPECT_EQ(line.substr(0, 20), "2026-02-03 09:04:05\t") << line;
            const std::string rest = line.substr(20);
            lines.push_back(rest.substr(0, rest.find('\t')) + "|" + rest.substr(rest.find('\t') + 1));
            from = end + 2;
        }
        return lines;
    }
    // Runs the line loop over the text as CP932 bytes, the form a host file has. The log is
    // emptied first, so it holds this run alone, and the column list is read anew so that changed
    // settings take effect. The counts are not zeroed here; a caller that reuses them does that
    // itself.
    LoopResult run(const std::string& utf8File, ImportCounts& counts)
    {
        log_.reset();
        const std::vector<int> columns = ReadColumnList(kind_);
        const LoopResult r = RunImportLines(kind_, platform::text::cp932(utf8File), columns, step_, log_, counts);
        // Closed before returning, because the tests read the log back from disk through logLines.
        log_.close();
        return r;
    }

    platform::testing::TempRoot root_;
    // The fixed time shows up in two places: as the stamp on the log's lines and as the day 03 in
    // front of backup names.
    platform::FixedClock clock_{platform::makeLocalTime(2026, 2, 3, 9, 4, 5)};
    // The program points at the root before the members below read its paths.
    struct ProgramAt {
        ProgramAt(const platform::testing::TempRoot& r, const platform::Clock& c) { frame::testing::resetProgram(r, c); }
    } programAt_{root_, clock_};
    // Receives the program's task log, which the tests compare with the error log: the same lines
    // are expected in both.
    frame::testing::LogRecorder taskLog_;
    std::string skip_ = "SKIPSET=0";
    // This kind's settings are INPLAN_COL for the columns, SENDSET4 for the format and SBYTE4 for
    // the widths.
    const HostImportFile& kind_ = HostImportFileOf(ImportKind::InPlanParts);
    ImportErrorLog log_{kind_};
    RecordingStep step_;
};

TEST_F(ImportFrame, PlacesFieldsByTheColumnListAndLogsEveryRejectedLine)
{
    skip_ = "SKIPSET=1";
    settings("[CSV_COL]\nINPLAN_COL=3,1,,2\n[SET]\nSENDSET4=0\n");
    ImportCounts counts;
    const LoopResult r = run("title,line,x\r\nA,B,C\r\n\r\n   \r\nD,bad,F\nG,H\r\nI,upd,K\r\nL,M,N,O", counts);
    ASSERT_TRUE(r.completed) << r.failure;
    // Column list 3,1 and then an empty entry: only two fields per line.
    EXPECT_EQ(step_.records, (std::vector<std::string>{"5:H|-|G"}));
    // With two columns the three-field and four-field lines are all refused for their field count,
    // which makes four errors; "G,H" alone fits.
    EXPECT_EQ(counts.errors, 4);
    step_.records.clear();
    step_.shown.clear();

    settings("[CSV_COL]\nINPLAN_COL=3,1,2\n[SET]\nSENDSET4=0\n");
    // Start from zero again, since run() adds to whatever counts it is given.
    counts = {};
    ASSERT_TRUE(run("title,line,x\r\nA,B,C\r\n\r\n   \r\nD,bad,F\nG,H\r\nI,upd,K\r\nL,M,N,O", counts).completed);
    EXPECT_EQ(step_.records, (std::vector<std::string>{"1:B|C|A", "4:bad|F|D", "6:upd|K|I"}));
    EXPECT_EQ((std::tuple{counts.errors, counts.added, counts.updated}), (std::tuple{3, 1, 1}));
    EXPECT_EQ(logLines(log_), (std::vector<std::string>{"ER|[#0004]だめ；", "ER|[#0005]データ項目の数は一致していません！",
                                                       "ER|[#0007]データ項目の数は一致していません！"}));
    std::vector<std::string> tasked;
    for (const auto& l : taskLog_.lines) tasked.push_back(l.category + "|" + l.text);
    // The recorder has been listening since the first run, so only its last three lines belong to
    // this one.
    EXPECT_EQ(std::vector<std::string>(tasked.end() - 3, tasked.end()), logLines(log_));
    // One display per record, refused ones included; the two blank lines cause none.
    EXPECT_EQ(step_.shown, (std::vector<int>{1, 2, 3, 4, 5}));
}

// The old entries must go even though no record is read: the log is emptied at the start of a run,
// not at its first error.
TEST_F(ImportFrame, TitleLineAloneGivesNoRecordAndAnEmptiedLog)
{
    skip_ = "SKIPSET=1";
    settings("[CSV_COL]\nINPLAN_COL=1,2\n");
    writeFile(log_.path(), "old entries\r\n");
    ImportCounts counts;
    ASSERT_TRUE(run("a,b\r\n", counts).completed);
    EXPECT_EQ(counts.received(), 0);
    EXPECT_TRUE(step_.records.empty());
    EXPECT_EQ(readFile(log_.path()), "");
}

// Widths are bytes of CP932, not characters: 2,4,1 cuts "P1東京x" into P1, the four bytes of 東京, and
// x. "P2品" has 4 bytes where 7 are needed and is refused as a field count error. The third line is
// longer than 7 bytes, and its rest "TAIL" is dropped without an error.
TEST_F(ImportFrame, FixedWidthLinesAreCutByTheKindsWidths)
{
    settings("[CSV_COL]\nINPLAN_COL=1,2,3\nSBYTE4=2,4,1\n[SET]\nSENDSET4=1\n");
    ImportCounts counts;
    ASSERT_TRUE(run("P1東京x\r\nP2品\r\nP3品名yTAIL\r\n", counts).completed);
    EXPECT_EQ(step_.records, (std::vector<std::string>{"1:P1|東京|x", "3:P3|品名|y"}));
    EXPECT_EQ(logLines(log_), (std::vector<std::string>{"ER|[#0002]データ項目の数は一致していません！"}));
}

// The name becomes the case's label in the test's name; the settings are what
// ImportFrame::settings() puts after [SYSTEM].
struct LayoutFault {
    std::string name;
    std::string settings;
};
WMS_CASE_PRINTS_NAME(LayoutFault)

class LayoutFaults : public ImportFrame, public ::testing::WithParamInterface<LayoutFault> {};

// A layout fault is not a refused line: the run ends as incomplete with a reason, nothing is
// counted and the step sees no record. The leading blank line shows that such a line doesn't hide
// the fault.
TEST_P(LayoutFaults, EndTheRunAtTheFirstRecord)
{
    settings(GetParam().settings);
    ImportCounts counts;
    const LoopResult r = run("\r\nabc\r\ndef\r\n", counts);
    EXPECT_FALSE(r.completed);
    EXPECT_FALSE(r.failure.empty());
    EXPECT_TRUE(step_.records.empty());
    EXPECT_EQ(counts.received(), 0);
}

// The column list is valid in all four cases, so the failure can come only from the widths or the
// format number.
const LayoutFault kLayoutFaults[] = {
    {"WidthListShorterThanTheColumns", "[CSV_COL]\nINPLAN_COL=1,2\nSBYTE4=1\n[SET]\nSENDSET4=1\n"},
    {"WidthThatIsNoNumber", "[CSV_COL]\nINPLAN_COL=1,2\nSBYTE4=1,x\n[SET]\nSENDSET4=1\n"},
    {"FixedWidthWithCommas", "[CSV_COL]\nINPLAN_COL=1,2\nSBYTE4=1,2\n[SET]\nSENDSET4=2\n"},
    {"UnknownFormat", "[CSV_COL]\nINPLAN_COL=1,2\n[SET]\nSENDSET4=7\n"},
};
INSTANTIATE_TEST_SUITE_P(Cases, LayoutFaults, ::testing::ValuesIn(kLayoutFaults), platform::testing::CaseName{});

// An entry that is no number throws, but an empty value is no error: it gives an empty list, which
// the callers have to handle.
TEST_F(ImportFrame, ColumnEntryThatIsNoNumberIsALayoutError)
{
    settings("[CSV_COL]\nINPLAN_COL=1,a\n");
    EXPECT_THROW(ReadColumnList(kind_), std::runtime_error);
    settings("[CSV_COL]\nINPLAN_COL=\n");
    EXPECT_TRUE(ReadColumnList(kind_).empty());
}

// Covers four backups of one file name on the same day, where the second and later ones meet an
// existing 03in.csv. The return value tells whether the file was moved.
TEST_F(ImportFrame, BackupKeepsTheFileUnderItsDayAndAsksBeforeReplacingOne)
{
    settings("");
    const fs::path file = root_.path() / "host" / "in.csv";
    const fs::path backup = root_.path() / "host" / "03in.csv";
    fs::create_directories(file.parent_path());
    writeFile(file, "first");
    platform::ui::ScriptedResponder boxes;
    EXPECT_TRUE(BackupProcessedFile(file.string(), false));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(readFile(backup), "first");
    EXPECT_TRUE(boxes.shown().empty());

    // "No": the older backup and the received file both stay as they are.
    writeFile(file, "second");
    // Queues the answer for the next box; without an older backup, as in the first call, no box
    // appears.
    boxes.then(platform::ui::Button::No);
    EXPECT_FALSE(BackupProcessedFile(file.string(), false));
    EXPECT_EQ(readFile(file), "second");
    EXPECT_EQ(readFile(backup), "first");
    ASSERT_EQ(boxes.shown().size(), 1u);

    boxes.then(platform::ui::Button::Yes);
    EXPECT_TRUE(BackupProcessedFile(file.string(), false));
    EXPECT_EQ(readFile(backup), "second");
    EXPECT_FALSE(fs::exists(file));

    // A silent run replaces the backup without asking.
    writeFile(file, "third");
    EXPECT_TRUE(BackupProcessedFile(file.string(), true));
    EXPECT_EQ(readFile(backup), "third");
    // The responder's list runs on through the test, so 2 here means the silent call added no box
    // to the No and Yes ones.
    EXPECT_EQ(boxes.shown().size(), 2u);
}


// The several-files road over the products kind, with the recording step:
// which entries a path names, one log across the files with each file's
// start and end lines, each file its own line numbers and counts, and its
// backup by the kind's rule.
class SeveralFiles : public ImportFrame {
protected:
    // goodsB.csv is written before goodsA.csv, so the order of the expected lists isn't the order
    // of creation. The folder goodsSub shares the prefix to show that an entry can be listed
    // without being read, and other.csv holds nothing but a record the step refuses.
    void SetUp() override
    {
        fs::create_directories(host_ / "goodsSub");
        writeFile(host_ / "goodsB.csv", platform::text::cp932("B1,x\r\nbad,y\r\n"));
        writeFile(host_ / "goodsA.csv", platform::text::cp932("\r\nA1,x\r\n"));
        writeFile(host_ / "other.csv", platform::text::cp932("bad,z\r\n"));
    }
    // Points the products and the mixing kind at the same path with the same two columns, so that
    // a test can run either kind without writing the settings again.
    void pathIs(const std::string& path)
    {
        settings("[CSV_COL]\nINT_GOODS_COL=1,2\nINT_COMBINATION_COL=1,2\n[SET]\nSENDSET17=0\nSENDSET19=0\n"
                 "[PATH]\nGOODS=" + path + "\nCOMBINATION=" + path + "\n");
    }
    // The start and end lines of the products log, without their five-character "INFO|" mark;
    // error lines are left out.
    std::vector<std::string> infoLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& l : logLines(goodsLog_))
            if (l.rfind("INFO|", 0) == 0) lines.push_back(l.substr(5));
        return lines;
    }
    fs::path host_ = root_.path() / "host";
    const HostImportFile& goods_ = HostImportFileOf(ImportKind::Goods);
    // Serves the tests to find and read the log; RunHostFiles isn't given it and writes the kind's
    // log file itself.
    ImportErrorLog goodsLog_{goods_};
};

// The expected entries are given in the order the listing must return them, which is by name.
struct PathCase {
    std::string name;
    std::string path;  // below the host folder
    std::vector<std::string> files;
};
WMS_CASE_PRINTS_NAME(PathCase)

class SeveralFilesPaths : public SeveralFiles, public ::testing::WithParamInterface<PathCase> {};

// The blanks put around the path must be trimmed, or none of the cases would find its entry.
TEST_P(SeveralFilesPaths, NameAFileAFolderOrAFolderAndAPrefix)
{
    std::vector<std::string> expected;
    for (const std::string& f : GetParam().files) expected.push_back((host_ / f).string());
    EXPECT_EQ(ListImportFiles("  " + (host_ / GetParam().path).string() + " "), expected);
}

// An empty path here means the host folder with a trailing separator, which lists all its entries.
// A last part that is neither a file nor a folder is taken as a prefix within its parent: "GOODSB"
// finds goodsB.csv, returned in the file's own spelling.
const PathCase kPathCases[] = {
    {"TheFileItNames", "goodsB.csv", {"goodsB.csv"}},
    {"EveryEntryOfTheFolderItNames", "", {"goodsA.csv", "goodsB.csv", "goodsSub", "other.csv"}},
    {"ThePrefixOfItsLastPart", "goods", {"goodsA.csv", "goodsB.csv", "goodsSub"}},
    {"APrefixWithoutCase", "GOODSB", {"goodsB.csv"}},
    {"AFileNameEndingInItsSeparatorIsNoFile", "goodsB.csv/", {}},
    {"NothingForAPrefixNoEntryHas", "stock", {}},
};
INSTANTIATE_TEST_SUITE_P(Cases, SeveralFilesPaths, ::testing::ValuesIn(kPathCases), platform::testing::CaseName{});

TEST_F(SeveralFiles, EachFileIsFramedByItsStartAndEndInOneLog)
{
    pathIs((host_ / "goods").string());
    writeFile(goodsLog_.path(), "old entries\r\n");
    platform::ui::ScriptedResponder boxes;
    ImportCounts counts;
    const SeveralFilesRun run = RunHostFiles(goods_, step_, counts);
    EXPECT_TRUE(run.listed);
    EXPECT_FALSE(run.stopped);
    // Three entries carry the prefix, but goodsSub is a folder and is passed over.
    EXPECT_EQ(run.filesRead, 2);
    // The line count of the last file, not a sum: each of the two files has two lines, the blank
    // one included.
    EXPECT_EQ(run.lastLines, 2);
    EXPECT_TRUE(boxes.shown().empty());
    // Each file numbers its own lines from 1, its blank line counted.
    EXPECT_EQ(step_.records, (std::vector<std::string>{"2:A1|x", "1:B1|x", "2:bad|y"}));
    EXPECT_EQ(logLines(goodsLog_),
              (std::vector<std::string>{"INFO|受信ファイル「goodsA.csv」開始...",
                                        "INFO|受信ファイル「goodsA.csv」終了(受信件数：1;エラー件数：0;新規追加件数：1).",
                                        "INFO|受信ファイル「goodsB.csv」開始...", "ER|[#0002]だめ；",
                                        "INFO|受信ファイル「goodsB.csv」終了(受信件数：2;エラー件数：1;新規追加件数：1)."}));
    std::vector<std::string> tasked;
    for (const auto& l : taskLog_.lines)
        if (l.category == "INFO" || l.text.rfind("[#", 0) == 0) tasked.push_back(l.category + "|" + l.text);
    EXPECT_EQ(tasked, logLines(goodsLog_));
    // The shown counts run on through the second file.
    EXPECT_EQ(step_.shown, (std::vector<int>{0, 1, 1, 2, 3, 3}));
    EXPECT_EQ((std::tuple{counts.errors, counts.added}), (std::tuple{1, 2}));
    // Each file read that added a record is kept under its backup name.
    EXPECT_FALSE(fs::exists(host_ / "goodsA.csv"));
    EXPECT_TRUE(fs::exists(host_ / "03goodsA.csv"));
    EXPECT_TRUE(fs::exists(host_ / "03goodsB.csv"));
    EXPECT_TRUE(fs::exists(host_ / "other.csv"));
}

// Sets the two kinds' rules side by side on other.csv, whose one record is refused: the mixing
// kind moves it away, the products kind leaves it in place.
TEST_F(SeveralFiles, AFileWithoutAnAddedRecordStaysAndAKindMayShowEachFilesOwnCounts)
{
    // The mixing kind shows each file's own counts at its end.
    pathIs(host_.string());
    const HostImportFile& combi = HostImportFileOf(ImportKind::Combination);
    ImportCounts counts;
    const SeveralFilesRun run = RunHostFiles(combi, step_, counts);
    EXPECT_EQ(run.filesRead, 3);
    // The running total goes 1, 2, 3, 4, and after each file comes that file's own count: 1 for
    // goodsA.csv, 2 for goodsB.csv, 1 for other.csv.
    EXPECT_EQ(step_.shown, (std::vector<int>{0, 1, 1, 2, 3, 2, 4, 1}));
    // Backed up whatever the counts: the other file too, in the folder's
    // backup folder, which the next run does not read.
    EXPECT_FALSE(fs::exists(host_ / "other.csv"));
    EXPECT_TRUE(fs::exists(host_ / kBackupFolder / "03other.csv"));
    step_.records.clear();
    // The path names the whole folder, so a backup left beside the received files would be read
    // again; here just folders remain and no file is read.
    EXPECT_EQ(RunHostFiles(combi, step_, counts).filesRead, 0);
    EXPECT_EQ(step_.records, std::vector<std::string>{});

    // The products kind keeps a file that added nothing.
    writeFile(host_ / "other.csv", platform::text::cp932("bad,z\r\n"));
    pathIs((host_ / "other.csv").string());
    step_.shown.clear();
    EXPECT_EQ(RunHostFiles(goods_, step_, counts).filesRead, 1);
    EXPECT_TRUE(fs::exists(host_ / "other.csv"));
    // The counts object has been through the earlier runs, yet the end line gives this file's own
    // numbers: 1 received, 1 error, 0 added.
    EXPECT_EQ(infoLines().back(), "受信ファイル「other.csv」終了(受信件数：1;エラー件数：1;新規追加件数：0).");
}

TEST_F(SeveralFiles, NoEntryDeletesTheOldLogAndSaysSo)
{
    // Two ways to find nothing: no path set, and a prefix no entry has. Both give the same box,
    // and they differ in what happens to the old log.
    for (const std::string& path : {std::string(), (host_ / "stock").string()}) {
        pathIs(path);
        writeFile(goodsLog_.path(), "old entries\r\n");
        // Created inside the loop so that each path starts with no boxes shown and the count of 1
        // holds for both.
        platform::ui::ScriptedResponder boxes;
        ImportCounts counts;
        const SeveralFilesRun run = RunHostFiles(goods_, step_, counts);
        EXPECT_FALSE(run.listed) << path;
        EXPECT_EQ(run.filesRead, 0);
        ASSERT_EQ(boxes.shown().size(), 1u) << path;
        EXPECT_EQ(boxes.shown()[0].text, "指定したファイルが見つかりません。");
        // An empty path leaves the log alone; a path naming nothing deletes it.
        EXPECT_EQ(fs::exists(goodsLog_.path()), path.empty()) << path;
    }
    EXPECT_TRUE(step_.records.empty());
}

// The files exist and match the path, so it is the missing column list that stops the run. The box
// has to name the section and key, since they are what the user must fill in.
TEST_F(SeveralFiles, AnEmptyColumnListReadsNoFileAndSaysWhatToSet)
{
    settings("[CSV_COL]\nINT_GOODS_COL=\n[PATH]\nGOODS=" + (host_ / "goods").string() + "\n");
    platform::ui::ScriptedResponder boxes;
    ImportCounts counts;
    const SeveralFilesRun run = RunHostFiles(goods_, step_, counts);
    EXPECT_FALSE(run.listed);
    EXPECT_EQ(run.filesRead, 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("[CSV_COL] INT_GOODS_COL"), std::string::npos) << boxes.shown()[0].text;
    EXPECT_TRUE(step_.records.empty());
    EXPECT_TRUE(fs::exists(host_ / "goodsA.csv"));
}

// Contrasts a line that is too short with a width list that is too short. With widths 2,1 the line
// "B1" lacks its third byte, which is an ordinary refused record, and the run reads both files.
// With the single width 2 for two columns no line can be cut, and the run stops.
TEST_F(SeveralFiles, ALayoutFaultEndsTheRunWithTheFilesReadBefore)
{
    pathIs((host_ / "goods").string());
    writeFile(host_ / "goodsB.csv", platform::text::cp932("B1\r\n"));
    // Replaces the comma format set by pathIs with fixed widths. "A1,x" is then cut into "A1" and
    // ",", gets added, and goodsA.csv moves to its backup name.
    settings("[CSV_COL]\nINT_GOODS_COL=1,2\nSBYTE17=2,1\n[SET]\nSENDSET17=1\n[PATH]\nGOODS=" + (host_ / "goods").string() +
             "\n");
    platform::ui::ScriptedResponder boxes;
    ImportCounts counts;
    const SeveralFilesRun run = RunHostFiles(goods_, step_, counts);
    EXPECT_TRUE(run.listed);
    EXPECT_EQ(run.filesRead, 2);
    EXPECT_FALSE(run.stopped);
    // A width list shorter than the columns stops at the first file's first record.
    settings("[CSV_COL]\nINT_GOODS_COL=1,2\nSBYTE17=2\n[SET]\nSENDSET17=1\n[PATH]\nGOODS=" + (host_ / "goods").string() +
             "\n");
    const SeveralFilesRun stopped = RunHostFiles(goods_, step_, counts);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.filesRead, 0);
    // goodsA.csv is gone since the first run, so goodsB.csv is now the first file. It has a start
    // line but no end line, because the run stopped inside it, and it stays in the folder.
    EXPECT_EQ(infoLines(), (std::vector<std::string>{"受信ファイル「goodsB.csv」開始..."}));
    EXPECT_TRUE(fs::exists(host_ / "goodsB.csv"));
    EXPECT_FALSE(boxes.shown().empty());
}

// The callback gets the listed file's path and returns the path to read instead, or nothing when
// the conversion failed. Records and counts come from the work file, while the log goes on naming
// the listed one.
TEST_F(SeveralFiles, AConvertedFileIsReadInPlaceOfTheListedOneAndNotKept)
{
    pathIs((host_ / "goodsA.csv").string());
    const fs::path work = root_.tmp() / "work.tmp";
    writeFile(work, platform::text::cp932("W1,w\r\nW2,w\r\n"));
    std::vector<std::string> converted;
    ImportCounts counts;
    const SeveralFilesRun run = RunHostFiles(goods_, step_, counts, [&](const std::string& f) {
        converted.push_back(f);
        return std::optional<std::string>(work.string());
    });
    EXPECT_EQ(run.filesRead, 1);
    EXPECT_EQ(converted, (std::vector<std::string>{(host_ / "goodsA.csv").string()}));
    EXPECT_EQ(step_.records, (std::vector<std::string>{"1:W1|w", "2:W2|w"}));
    // Two records were added, which would normally move a products file to its backup name; a
    // converted file is left where it is.
    EXPECT_TRUE(fs::exists(host_ / "goodsA.csv"));
    EXPECT_EQ(infoLines().back(), "受信ファイル「goodsA.csv」終了(受信件数：2;エラー件数：0;新規追加件数：2).");

    // A failed conversion ends the run before the file's lines.
    pathIs((host_ / "goods").string());
    step_.records.clear();
    const SeveralFilesRun failed =
        RunHostFiles(goods_, step_, counts, [](const std::string&) { return std::optional<std::string>(); });
    // Two files match the prefix, but the first failure ends the whole run instead of moving on to
    // the next file.
    EXPECT_TRUE(failed.stopped);
    EXPECT_EQ(failed.filesRead, 0);
    EXPECT_TRUE(step_.records.empty());
}

}  // namespace
}  // namespace hostimport
