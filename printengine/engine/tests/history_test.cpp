// Print history: the layout a format's history objects make, the rows the
// job writes (on their own, mirrored into a text file read back by
// Python's csv, inserted into a database read back by its own client), the
// sheet rows joined and split, and two processes writing one file.
#include "engine_fixture.h"

#include "dbbridge/YvDrODBC.h"
#include "dbbridge/dbs_file.h"
#include "history.h"
#include "labelformat/tests/fmt_builder.h"
#include "platform/oracle.h"
#include "state.h"
#include "value_pool.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace printengine::testing {
namespace {

namespace lt = labelformat::testing;
namespace dbs = dbbridge::dbs;
namespace fs = std::filesystem;
using namespace std::string_literals;
using platform::testing::Dialect;
using platform::testing::readFile;
using platform::testing::writeFile;

// An input object of the group (source 0x20) and a history object
// recording it under a column name.
lt::Object input(std::uint16_t length, int group, bool numeric = false, bool key = false)
{
    lt::Object o;
    o.kindSource = lt::ks(1, 0x20);
    // The group sits in the low bits, and 0x40 marks a numeric input: group 1 numeric gives 0xC1.
    o.flags = static_cast<std::uint16_t>(0x80 | group | (numeric ? 0x40 : 0));
    o.dataLength = length;
    o.record = lt::placed(lt::kFixedPart[1] + 32, 10, 20);
    // Marks the input as a key; the history column that records it then becomes a key column and
    // not a plain value.
    if (key) o.record[73] = static_cast<char>(0x80);
    return o;
}

lt::Object history(std::uint16_t recorded, const std::string& name, std::uint16_t length, bool numeric = false)
{
    lt::Object o;
    o.kindSource = lt::ks(14, 0x40);
    o.flags = numeric ? 0x40 : 0;
    o.dataLength = length;
    o.record = std::string(40, '\0');
    // The recorded object is counted from 1, so history(1, ...) refers to row 0 of the table. The
    // column name follows directly behind these two bytes.
    lt::put16(o.record, 0, recorded);
    lt::putText(o.record, 2, name);
    return o;
}

class HistoryTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        setHistoryClock(&clock);
        // A fixed time makes the date column predictable. Month, day and hour have one digit each,
        // so the blank padding shows in every row.
        clock.set(platform::makeLocalTime(2008, 3, 5, 9, 7, 3));
    }
    void TearDown() override
    {
        // The engine holds a pointer to a member of this fixture, so it is taken back before the
        // member goes.
        setHistoryClock(nullptr);
        EngineTest::TearDown();
    }
    // The format with a code (key) and a name, both recorded.
    static lt::Spec codeAndName()
    {
        lt::Spec s;
        // Rows 0 and 1 are the inputs, rows 2 and 3 the history objects that record them. The
        // tests put their values straight into rows 2 and 3.
        s.objects = {input(10, 1, false, true), input(20, 1), history(1, "CODE", 10), history(2, "NAME", 20)};
        return s;
    }
    // Puts a format into the engine state without the usual selection, so no printer is prepared.
    // The buffers are made last because they are laid out from the table entries just moved in.
    void load(const lt::Spec& spec, bool historyOn = true)
    {
        // No drawing surface: these tests draw nothing.
        lt::Spec sizeless = spec;
        sizeless.sheetWidth = sizeless.sheetHeight = 0;
        labelformat::ReadResult r = labelformat::readFormat(lt::build(sizeless));
        ASSERT_EQ(r.fault, labelformat::Fault::None);
        EngineState& s = state();
        s.format.file = std::move(r.file);
        s.format.end = static_cast<std::uint16_t>(s.format.file.entries.size());
        // The history's path comes from this name: label.fmt leads to label.hst in the same
        // folder.
        std::snprintf(s.FmtNamePUB, kPathSize, "%s", (dir / "label.fmt").c_str());
        ASSERT_EQ(PrepareValueBuffersFnSW(), 0);
        // Only the history bit is changed; the other condition bits stay as they were.
        s.CondFlagDW = historyOn ? s.CondFlagDW | kHistoryOnBit : s.CondFlagDW & ~kHistoryOnBit;
    }
    // Writes into the object's value buffer, terminator included. The text is turned into CP932
    // first, and its length in bytes has to stay within the object's data length.
    void set(std::size_t object, const std::string& utf8)
    {
        const std::string v = platform::text::cp932(utf8);
        std::memcpy(objectValue(object), v.c_str(), v.size() + 1);
    }
    std::string hst() const { return (dir / "label.hst").string(); }
    static std::unique_ptr<dbs::DbsFile> open(const std::string& path) { return dbs::DbsFile::open(path, {}); }
    // The value of a field up to its first NUL.
    static std::string field(const dbs::DbsFile& f, std::uint32_t row, std::size_t column)
    {
        // The buffer starts zeroed and its last byte is never offered to the read, so the result
        // is terminated even when the field is full.
        char buffer[700] = {};
        f.readField(row, column, buffer, sizeof buffer - 1);
        return buffer;
    }
    // The numbers of the boxes shown, told by their texts.
    std::vector<int> shownNumbers() const
    {
        // A box that matches none of the known messages is listed as 0, so an unexpected box makes
        // a comparison fail and does not go unseen.
        std::vector<int> out;
        for (const auto& b : boxes.shown()) {
            int found = 0;
            for (int n : {kMsgNoFormatInDbs, kMsgHistoryLayoutChanged, kMsgHistoryNotCreated, kMsgHistoryNoColumn,
                          kMsgHistoryDamaged, kMsgNoPathToJoin, kMsgJoinNotOpened, kMsgJoinOldVersion, kMsgJoinNotDbs,
                          kMsgJoinNoMemory})
                if (!message(static_cast<std::uint16_t>(n)).empty() && b.text.rfind(message(n), 0) == 0) found = n;
            out.push_back(found);
        }
        return out;
    }
    std::string shownTexts() const
    {
        std::string out;
        for (const auto& b : boxes.shown()) out += b.text + "\n";
        return out;
    }

    platform::FixedClock clock;
};

// ---- The date text ---------------------------------------------------------

struct DateCase {
    const char* name;
    platform::LocalTime time;
    const char* text;
};

// Month, day and hour are padded to two places with blanks, minutes and seconds with zeros, so
// each text is 19 characters long.
const DateCase kDateCases[] = {
    {"PaddedWithBlanks", platform::makeLocalTime(2008, 3, 5, 9, 7, 3), "2008- 3- 5  9:07:03"},
    {"TwoDigitsEach", platform::makeLocalTime(2026, 12, 27, 23, 59, 0), "2026-12-27 23:59:00"},
    {"Midnight", platform::makeLocalTime(1999, 1, 31, 0, 0, 9), "1999- 1-31  0:00:09"},
};

class HistoryDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(HistoryDate, AsTheRowHoldsIt)
{
    EXPECT_EQ(historyDateText(GetParam().time), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Dates, HistoryDate, ::testing::ValuesIn(kDateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Layout and rows ---------------------------------------------------------

TEST_F(HistoryTest, LayoutOfTheHistoryObjectsAndTheFixedColumns)
{
    load(codeAndName());
    ASSERT_EQ(PrepareHistoryFnSW(1), 0);
    EXPECT_EQ(std::string(state().HstNamePUB), hst());
    auto f = open(hst());
    ASSERT_TRUE(f);
    const dbs::DbsHeader& h = f->header();
    EXPECT_EQ(h.listFlags, dbs::kListOwnFile);
    // Two columns come from the history objects; quantity, date and running number are added
    // behind them.
    EXPECT_EQ(h.columnCount, 5);
    EXPECT_EQ(h.rowLength, 10u + 20 + 8 + 30 + 6);
    // Counted from 1: the quantity is the third column, at index 2.
    EXPECT_EQ(h.quantityColumn, 3);
    EXPECT_EQ(h.historyKeyColumns[0], 1);  // the code is a key string
    EXPECT_EQ(dbs::fieldText(h.formatPath, dbs::kPathField), (dir / "label.fmt").string());
    const std::vector<std::pair<std::uint16_t, std::uint32_t>> kinds = {
        {kHistKey0, 10}, {kHistValue, 20}, {kHistQuantity, 8}, {kHistDateTime, 30}, {kHistRunning, 6}};
    for (std::size_t c = 0; c < kinds.size(); ++c) {
        EXPECT_EQ(f->columns()[c].kind, kinds[c].first) << c;
        EXPECT_EQ(f->columns()[c].width, kinds[c].second) << c;
    }
    EXPECT_EQ(dbs::fieldText(f->columns()[1].fieldName, dbs::kNameField), "NAME");
    // For each column the row of the object that supplies its value. The -1 entries are the three
    // columns the engine fills in itself.
    EXPECT_EQ(state().history.columnMap, (std::vector<std::int16_t>{2, 3, -1, -1, -1}));
    EXPECT_EQ(state().HstTmpNamePUB[0], '\0');  // one label a sheet: no waiting rows
}

TEST_F(HistoryTest, RowsHoldValuesQuantityDateAndRunningNumber)
{
    load(codeAndName());
    ASSERT_EQ(PrepareHistoryFnSW(1), 0);
    set(2, "A-1");
    set(3, "品名");
    WritePrintHistoryFnV(state().HstNamePUB, 3);
    clock.set(platform::makeLocalTime(2008, 3, 5, 10, 0, 0));
    set(3, "");
    WritePrintHistoryFnV(state().HstNamePUB, 12);
    auto f = open(hst());
    ASSERT_TRUE(f);
    ASSERT_EQ(f->header().rowCount, 2u);
    EXPECT_EQ(f->header().historyCounter, 2u);
    EXPECT_EQ(state().history.rowCount, 2u);
    // Each field is filled with NULs to its width: 3 + 7 = 10 for the code, 4 + 16 = 20 for the
    // name, whose two characters take two bytes each, then 1 + 7 = 8, 19 + 11 = 30 and 1 + 5 = 6.
    // That makes the row length of 74.
    EXPECT_EQ(*f->row(0), "A-1" + std::string(7, '\0') + platform::text::cp932("品名") + std::string(16, '\0') + "3" +
                              std::string(7, '\0') + "2008- 3- 5  9:07:03" + std::string(11, '\0') + "1" +
                              std::string(5, '\0'));
    EXPECT_EQ(field(*f, 1, 1), "");
    EXPECT_EQ(field(*f, 1, 2), "12");
    EXPECT_EQ(field(*f, 1, 3), "2008- 3- 5 10:00:00");
    EXPECT_EQ(field(*f, 1, 4), "2");
    EXPECT_TRUE(boxes.shown().empty()) << shownTexts();
}

TEST_F(HistoryTest, WithoutHistoryObjectsOrWithHistoryOffNothingIsWritten)
{
    lt::Spec plain;
    plain.objects = {input(10, 1)};
    load(plain);
    EXPECT_EQ(PrepareHistoryFnSW(1), 0);
    // No history objects, no file. In the second half the file is still prepared with history
    // switched off, but it gets no row.
    EXPECT_FALSE(fs::exists(hst()));
    load(codeAndName(), false);
    ASSERT_EQ(PrepareHistoryFnSW(1), 0);
    const std::string before = readFile(hst());
    WritePrintHistoryFnV(state().HstNamePUB, 1);
    EXPECT_EQ(readFile(hst()), before);
}

TEST_F(HistoryTest, AReloadKeepsTheRowsOfTheSameLayout)
{
    load(codeAndName());
    ASSERT_EQ(PrepareHistoryFnSW(1), 0);
    set(2, "A");
    WritePrintHistoryFnV(state().HstNamePUB, 1);
    // Loading again makes new value buffers and stands for a later selection of the same format.
    // The rows already in the file have to be found and carried on.
    load(codeAndName());
    ASSERT_EQ(PrepareHistoryFnSW(1), 0);
    EXPECT_EQ(state().history.rowCount, 1u);
    WritePrintHistoryFnV(state().HstNamePUB, 1);
    auto f = open(hst());
    EXPECT_EQ(f->header().rowCount, 2u);
    EXPECT_EQ(field(*f, 1, 4), "2");  // the running number goes on
    EXPECT_TRUE(boxes.shown().empty()) << shownTexts();
}

TEST_F(HistoryTest, AChangedLayoutAsksBeforeStartingAnew)
{
    load(codeAndName());
    ASSERT_EQ(PrepareHistoryFnSW(1), 0);
    WritePrintHistoryFnV(state().HstNamePUB, 1);
    const std::string kept = readFile(hst());
    lt::Spec renamed = codeAndName();
    // Only the column's name differs; its width and place are the same, and that alone counts as
    // another layout.
    renamed.objects[3] = history(2, "TITLE", 20);
    load(renamed);
    // Answering No refuses the job and leaves the file byte for byte. Yes, further down, replaces
    // it with an empty one of the new layout.
    boxes.then(platform::ui::Button::No);
    EXPECT_EQ(PrepareHistoryFnSW(1), -1);
    EXPECT_EQ(shownNumbers(), std::vector<int>{kMsgHistoryLayoutChanged});
    EXPECT_EQ(readFile(hst()), kept);
    boxes.then(platform::ui::Button::Yes);
    EXPECT_EQ(PrepareHistoryFnSW(1), 0);
    auto f = open(hst());
    EXPECT_EQ(f->header().rowCount, 0u);
    EXPECT_EQ(dbs::fieldText(f->columns()[1].fieldName, dbs::kNameField), "TITLE");
}

TEST_F(HistoryTest, MappingAnExistingFileNamesTheObjectWithoutColumn)
{
    load(codeAndName());
    ASSERT_EQ(PrepareHistoryFnSW(1), 0);
    lt::Spec renamed = codeAndName();
    renamed.objects[3] = history(2, "TITLE", 20);
    load(renamed);
    // With 0 the existing file is mapped as it stands, where 1 would ask about the changed layout.
    // The object named TITLE finds no column, so the file's second column stays at -1, a box says
    // so, and the call still succeeds.
    EXPECT_EQ(PrepareHistoryFnSW(0), 0);
    EXPECT_EQ(shownNumbers(), std::vector<int>{kMsgHistoryNoColumn});
    EXPECT_EQ(state().history.columnMap, (std::vector<std::int16_t>{2, -1, -1, -1, -1}));
}

TEST_F(HistoryTest, ClearingAGroupEmptiesOnlyItsInputsAndForgetsTheLinkRows)
{
    lt::Spec s;
    // Groups 1, 0 and 1: the object in the middle has to keep its value.
    s.objects = {input(4, 1), input(4, 0), input(4, 1)};
    load(s);
    for (std::size_t i = 0; i < 3; ++i) set(i, "abcd");
    state().LinkRecNoSL = {3, 4, 5};
    ClearInputGroupFnV(1);
    EXPECT_EQ(std::string(objectValue(0)), "");
    EXPECT_EQ(std::string(objectValue(1)), "abcd");
    EXPECT_EQ(std::string(objectValue(2)), "");
    EXPECT_EQ(state().LinkRecNoSL, (std::array<std::int32_t, 3>{-1, -1, -1}));
}

// ---- The text mirror ---------------------------------------------------------

class HistoryMirror : public HistoryTest {
protected:
    void prepare(const std::string& mirror)
    {
        load(codeAndName());
        ASSERT_EQ(PrepareHistoryFnSW(1), 0);
        auto f = dbs::DbsFile::open(hst(), {.write = true});
        ASSERT_TRUE(f);
        dbs::DbsHeader h = f->header();
        // The path's place is given from the start of the file, but tableArea is only part of the
        // header, so the start of that area is subtracted.
        dbs::setField(reinterpret_cast<char*>(h.tableArea) + (dbs::kMirrorPathAt - dbs::kTableAreaAt), dbs::kPathField,
                      mirror);
        ASSERT_TRUE(f->writeHeader(h));
    }
    std::string csvRows(const fs::path& file) const
    {
        // Joins the fields of each row with a bar, so a row can be compared as one string. The csv
        // module undoes the quoting, which means a comma or quote inside a value has to come back
        // unchanged.
        const std::string script =
            "import csv,sys\nfor r in csv.reader(open(sys.argv[1], newline='', encoding='cp932')): "
            "print('|'.join(r))\n";
        writeFile(dir / "read.py", script);
        // The output encoding is set here so that it does not depend on the locale the tests run
        // under.
        const std::string cmd = "PYTHONIOENCODING=utf-8 python3 " + (dir / "read.py").string() + " " + file.string();
        std::FILE* p = ::popen(cmd.c_str(), "r");
        std::string out;
        char buffer[512];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        // A script that failed would otherwise look like a mirror without rows.
        EXPECT_EQ(::pclose(p), 0);
        return out;
    }
};

TEST_F(HistoryMirror, EveryRowAsALinePythonsCsvReads)
{
    const fs::path mirror = dir / "mirror.csv";
    // The mirror has to exist already; a missing one is refused, as the Missing case shows.
    writeFile(mirror, "");
    ini("[System Data]\r\nTextForm=0100,8000\r\n");  // comma, double quote, a name line
    prepare(mirror.string());
    set(2, "A\"1,2");
    set(3, "品名");
    WritePrintHistoryFnV(state().HstNamePUB, 3);
    set(2, "B");
    set(3, "");
    WritePrintHistoryFnV(state().HstNamePUB, 4);
    const std::string rows = csvRows(mirror);
    auto f = open(hst());
    // The first line of the mirror holds each column's name with its width, as in CODE[10B].
    std::string heads;
    for (const auto& c : f->columns())
        heads += (heads.empty() ? "" : "|") + platform::text::utf8(dbs::fieldText(c.fieldName, dbs::kNameField)) + "[" +
                 std::to_string(c.width) + "B]";
    // The empty name in the second row comes out as a single blank, not as an empty field.
    EXPECT_EQ(rows, heads + "\n" + "A\"1,2|品名|3|2008- 3- 5  9:07:03|1\n" + "B| |4|2008- 3- 5  9:07:03|2\n");
    EXPECT_EQ(f->header().rowCount, 2u);
}

struct MirrorRefusal {
    const char* name;
    std::function<std::string(const fs::path& dir)> make;  // the mirror path the history names
};

const MirrorRefusal kMirrorRefusals[] = {
    {"OutsideTheFolders", [](const fs::path&) { return "/etc/passwd"s; }},
    {"UpAndOut",
     [](const fs::path& d) {
         // The file really exists, so the refusal has to come from where it lies and not from its
         // absence.
         writeFile(d.parent_path() / "outside.csv", "");
         return (d / ".." / "outside.csv").string();
     }},
    {"SymbolicLink",
     [](const fs::path& d) {
         writeFile(d / "target.csv", "");
         // The target lies in the same folder as the history, so the link itself is the only
         // ground for refusing.
         fs::create_symlink(d / "target.csv", d / "link.csv");
         return (d / "link.csv").string();
     }},
    {"Missing", [](const fs::path& d) { return (d / "none.csv").string(); }},
};

class HistoryMirrorRefusal : public HistoryMirror, public ::testing::WithParamInterface<MirrorRefusal> {};

TEST_P(HistoryMirrorRefusal, WritesNothingAnywhere)
{
    const std::string mirror = GetParam().make(dir.path());
    prepare(mirror);
    // Taken after the mirror path has been written into the header, so any later difference comes
    // from the row.
    const std::string before = readFile(hst());
    set(2, "A");
    WritePrintHistoryFnV(state().HstNamePUB, 1);
    EXPECT_EQ(shownNumbers(), std::vector<int>{kMsgJoinNotOpened});
    // The history gets no row either: a mirror that cannot be written stops the row before
    // anything is stored.
    EXPECT_EQ(readFile(hst()), before);
    if (fs::exists(dir / "target.csv")) {
        EXPECT_EQ(readFile(dir / "target.csv"), "");
    }
    std::error_code ec;
    // Only one case makes this file. With the error code the removal does not throw in the others.
    fs::remove(dir.path().parent_path() / "outside.csv", ec);
}

INSTANTIATE_TEST_SUITE_P(Paths, HistoryMirrorRefusal, ::testing::ValuesIn(kMirrorRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Sheet rows ----------------------------------------------------------------

class HistorySheet : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        lt::Spec s = codeAndName();
        s.rows = 2;
        s.columns = 2;
        load(s);
        // Has to be set before the history is prepared: with four labels to a sheet a temporary
        // history is made for the rows that wait, with one label there is none.
        state().SheetSizeUW = 4;
        ASSERT_EQ(PrepareHistoryFnSW(1), 0);
        ASSERT_NE(state().HstTmpNamePUB[0], '\0');
        tmp = state().HstTmpNamePUB;
    }
    std::vector<std::pair<std::string, std::string>> rows(const std::string& path) const
    {
        auto f = open(path);
        std::vector<std::pair<std::string, std::string>> out;
        // A file that does not open gives an empty list here and does not crash the test.
        for (std::uint32_t r = 0; f && r < f->header().rowCount; ++r)
            out.emplace_back(field(*f, r, 2), field(*f, r, 3));
        return out;
    }
    std::string tmp;
};

using Rows = std::vector<std::pair<std::string, std::string>>;

TEST_F(HistorySheet, RowsOfThreeAndFourWithTwoWaiting)
{
    WritePrintHistoryFnV(tmp.c_str(), 3);
    WritePrintHistoryFnV(tmp.c_str(), 4);
    const std::string date = "2008- 3- 5  9:07:03";
    // Seven labels are recorded and the last two wait. The row of 4 is split: 2 move to the
    // history with the date, 2 stay behind in a row without one.
    ASSERT_EQ(AppendDbsRowsExFnSL(hst().c_str(), tmp.c_str(), 2), 1);
    EXPECT_EQ(rows(hst()), (Rows{{"3", date}, {"2", date}}));
    EXPECT_EQ(rows(tmp), (Rows{{"2", ""}}));
    // The sheet printed later: its 2 belong to the history's last row.
    ASSERT_EQ(AppendDbsRowsFnSL(hst().c_str(), tmp.c_str()), 1);
    // The waiting row has no date, so its 2 are added to the last row, 2 + 2 = 4, and that row
    // keeps its date.
    EXPECT_EQ(rows(hst()), (Rows{{"3", date}, {"4", date}}));
    EXPECT_TRUE(rows(tmp).empty());
    // The split row counts once, although it arrived in two parts.
    EXPECT_EQ(open(hst())->header().historyCounter, 2u);
    EXPECT_TRUE(boxes.shown().empty()) << shownTexts();
}

struct WaitCase {
    const char* name;
    std::vector<std::uint16_t> quantities;
    // The number of labels, counted from the end, that are not printed yet.
    std::uint16_t waiting;
    std::vector<std::string> moved, kept;  // quantities
};

// Waiting labels are taken from the last row backwards. With 3, 4, 1 and 6 waiting, the 1 and the
// 4 stay whole, one more comes off the 3, and 2 move. More waiting labels than there are rows for
// move nothing.
const WaitCase kWaitCases[] = {
    {"ExactlyTheLastRow", {3, 4}, 4, {"3"}, {"4"}},
    {"AcrossTwoRows", {3, 4, 1}, 6, {"2"}, {"1", "4", "1"}},
    {"MoreThanAllRows", {1, 2}, 9, {}, {"1", "2"}},
    {"NoneWaiting", {1, 2}, 0, {"1", "2"}, {}},
};

class HistoryWaiting : public HistorySheet, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(HistoryWaiting, WaitingLabelsKeepTheirRows)
{
    for (std::uint16_t q : GetParam().quantities) WritePrintHistoryFnV(tmp.c_str(), q);
    // The call reports success even when no row moves.
    ASSERT_EQ(AppendDbsRowsExFnSL(hst().c_str(), tmp.c_str(), GetParam().waiting), 1);
    std::vector<std::string> moved, kept;
    for (auto& r : rows(hst())) moved.push_back(r.first);
    for (auto& r : rows(tmp)) kept.push_back(r.first);
    EXPECT_EQ(moved, GetParam().moved);
    EXPECT_EQ(kept, GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Sheets, HistoryWaiting, ::testing::ValuesIn(kWaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistorySheet, JoiningAnEmptyFileChangesNothing)
{
    WritePrintHistoryFnV(hst().c_str(), 5);
    const std::string history = readFile(hst()), temporary = readFile(tmp);
    // An empty temporary file is no error; both files have to stay the same to the byte.
    EXPECT_EQ(AppendDbsRowsFnSL(hst().c_str(), tmp.c_str()), 1);
    EXPECT_EQ(readFile(hst()), history);
    EXPECT_EQ(readFile(tmp), temporary);
}

TEST_F(HistorySheet, JoinedQuantitiesAddInThirtyTwoBits)
{
    // 60000 + 10000 = 70000 does not fit in 16 bits, where it would become 4464.
    WritePrintHistoryFnV(hst().c_str(), 60000);
    WritePrintHistoryFnV(tmp.c_str(), 10000);
    // A row that waited on the sheet: no date of its own.
    ASSERT_TRUE(dbs::DbsFile::open(tmp, {.write = true})->writeField(0, 3, ""));
    ASSERT_EQ(AppendDbsRowsFnSL(hst().c_str(), tmp.c_str()), 1);
    EXPECT_EQ(rows(hst()), (Rows{{"70000", "2008- 3- 5  9:07:03"}}));
}

struct JoinRefusal {
    const char* name;
    // May replace either path or damage the file behind it.
    std::function<void(const fs::path& dir, std::string& history, std::string& temporary)> make;
    int message;
};

const JoinRefusal kJoinRefusals[] = {
    {"NoTemporaryPath", [](const fs::path&, std::string&, std::string& t) { t.clear(); }, kMsgNoPathToJoin},
    {"MissingFile", [](const fs::path& d, std::string&, std::string& t) { t = (d / "none.hst").string(); },
     kMsgJoinNotOpened},
    {"VersionTwo",
     [](const fs::path&, std::string&, std::string& t) {
         std::string b = readFile(t);
         // Byte 1 is the version digit, as in a format file.
         b[1] = '2';
         writeFile(t, b);
     },
     kMsgJoinOldVersion},
    {"SizeOneOff",
     [](const fs::path&, std::string&, std::string& t) {
         std::string b = readFile(t);
         // Byte 4 begins the stored file size, which then no longer agrees with the file.
         b[4] = static_cast<char>(b[4] + 1);
         writeFile(t, b);
     },
     kMsgJoinNotDbs},
    {"TruncatedHistory",
     [](const fs::path&, std::string& h, std::string&) { writeFile(h, readFile(h).substr(0, 100)); }, kMsgJoinNotDbs},
};

class HistoryJoinRefusal : public HistorySheet, public ::testing::WithParamInterface<JoinRefusal> {};

TEST_P(HistoryJoinRefusal, GivesItsMessageAndChangesNoFile)
{
    WritePrintHistoryFnV(tmp.c_str(), 2);
    std::string history = hst(), temporary = tmp;
    GetParam().make(dir.path(), history, temporary);
    // Read after the case has done its damage, so the comparison shows only what the join itself
    // changed.
    const std::string h = readFile(hst()), t = readFile(tmp);
    EXPECT_EQ(AppendDbsRowsFnSL(history.c_str(), temporary.c_str()), 0);
    EXPECT_EQ(shownNumbers(), std::vector<int>{GetParam().message});
    EXPECT_EQ(readFile(hst()), h);
    EXPECT_EQ(readFile(tmp), t);
}

INSTANTIATE_TEST_SUITE_P(Files, HistoryJoinRefusal, ::testing::ValuesIn(kJoinRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistorySheet, ADifferentLayoutIsNotJoined)
{
    WritePrintHistoryFnV(tmp.c_str(), 2);
    lt::Spec other;
    other.objects = {input(4, 1), history(1, "X", 4)};
    load(other);
    // With one label to a sheet no temporary history is made for this second format.
    state().SheetSizeUW = 1;
    const std::string otherHistory = (dir / "other.fmt").string();
    // load() has just set the name to label.fmt. It is replaced so that the next history is made
    // as other.hst and does not meet label.hst.
    std::snprintf(state().FmtNamePUB, kPathSize, "%s", otherHistory.c_str());
    ASSERT_EQ(PrepareHistoryFnSW(1), 0);
    load(codeAndName());
    const std::string t = readFile(tmp);
    EXPECT_EQ(AppendDbsRowsFnSL((dir / "other.hst").c_str(), tmp.c_str()), 0);
    EXPECT_EQ(shownNumbers(), std::vector<int>{kMsgHistoryDamaged});
    EXPECT_EQ(readFile(tmp), t);
}

// ---- Two writers -----------------------------------------------------------------

TEST_F(HistoryTest, TwoProcessesWritingOneFileKeepEveryRow)
{
    load(codeAndName());
    ASSERT_EQ(PrepareHistoryFnSW(1), 0);
    constexpr int kRows = 150;
    // The fork comes after the preparation, so both processes start with the same format and
    // history path and from then on share nothing but the file.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    const char* mark = child == 0 ? "child" : "parent";
    set(2, mark);
    for (int i = 0; i < kRows; ++i) WritePrintHistoryFnV(state().HstNamePUB, 1);
    // Leaves at once, so the child runs no tear-down and cannot remove the folder the parent still
    // uses. A failure reaches the parent as the exit code.
    if (child == 0) ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    auto f = open(hst());
    ASSERT_TRUE(f);
    ASSERT_EQ(f->header().rowCount, 2u * kRows);
    EXPECT_EQ(fs::file_size(hst()), f->header().fileSize);
    // The stored size, the real size and the size worked out from the header have to agree; two
    // overlapping writes would leave them apart.
    EXPECT_EQ(f->header().fileSize, f->header().expectedSize());
    std::vector<bool> seen(2 * kRows + 1, false);
    int children = 0;
    for (std::uint32_t r = 0; r < f->header().rowCount; ++r) {
        const int running = std::stoi(field(*f, r, 4));
        // The numbers 1 to 300 have to turn up once each. Two writers that read the same counter
        // would produce a duplicate.
        ASSERT_TRUE(running >= 1 && running <= 2 * kRows && !seen[running]) << running;
        seen[running] = true;
        children += field(*f, r, 0) == "child";
    }
    // Half of the rows are the child's, so neither process wrote over the other's.
    EXPECT_EQ(children, kRows);
}

// ---- A history linked to a database ------------------------------------------------

class LinkedHistory : public HistoryTest, public ::testing::WithParamInterface<Dialect> {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        if (GetParam() == Dialect::PostgreSQL) {
            PG_TEST_OR_SKIP(pg, root);
            db = std::move(pg);
        } else {
            db = platform::testing::TestDatabase::sqlite(root);
        }
        db->exec(
            "CREATE TABLE lab_hist (code_no integer, item_name varchar(20), qty integer, printed varchar(30), "
            "running integer)");
        db->exec("CREATE TABLE system_table (table_id varchar(40), table_value varchar(20))");
        // The table's counter starts at 0 and is found under the table's name with _index behind
        // it. A write has to bring it up to the new running number.
        db->exec("INSERT INTO system_table VALUES ('lab_hist_index', '0')");
        lt::Spec s;
        s.objects = {input(10, 1, true), input(20, 1), history(1, "CODE", 10, true), history(2, "NAME", 20)};
        load(s);
        // The history file has to exist before linkTo can write the link into it.
        ASSERT_EQ(PrepareHistoryFnSW(1), 0);
        linkTo(db->dsn(), "lab_hist", {"code_no", "item_name", "qty", "printed", "running"});
    }
    void TearDown() override
    {
        // The engine's connection is closed before the fixture and its database go.
        YvDisconnectOdbc();
        HistoryTest::TearDown();
    }
    // What the history tool writes into a linked history: the source, the
    // table and each column's database name.
    void linkTo(const std::string& dsn, const std::string& table, const std::vector<std::string>& names)
    {
        auto f = dbs::DbsFile::open(hst(), {.write = true});
        ASSERT_TRUE(f);
        dbs::DbsHeader h = f->header();
        dbs::setField(h.dataSource, dbs::kDataSourceField, dsn);
        h.setTableName(table);
        ASSERT_TRUE(f->writeHeader(h));
        // Closes the file with the new header in it, before the same file is read whole and
        // written back.
        f.reset();
        // Column records are rewritten in place: offset 2272 + c x 656 + 76.
        std::string bytes = readFile(hst());
        for (std::size_t c = 0; c < names.size(); ++c)
            std::memcpy(&bytes[dbs::kHeaderBytes + c * dbs::kColumnBytes + 76], names[c].c_str(), names[c].size() + 1);
        writeFile(hst(), bytes);
    }
    std::vector<std::vector<std::string>> oracle(const std::string& sql) const
    {
        // Asks the database through its own client and not through the engine's connection, so
        // only committed rows are seen.
        return platform::testing::oracleQuery(root, *db, sql);
    }

    // Declared before db and therefore destroyed after it, as the database lives under this
    // folder.
    platform::testing::TempRoot root;
    std::unique_ptr<platform::testing::TestDatabase> db;
};

TEST_P(LinkedHistory, RowAndIndexLandTogether)
{
    set(2, "12");
    set(3, "O'Brien ｶﾅ");
    WritePrintHistoryFnV(state().HstNamePUB, 3);
    set(2, "");
    set(3, "");
    WritePrintHistoryFnV(state().HstNamePUB, 1);
    EXPECT_TRUE(boxes.shown().empty()) << shownTexts();
    // The quote in the name has to arrive as data. An empty value becomes NULL in the numeric
    // column and a single blank in the text column.
    EXPECT_EQ(oracle("SELECT code_no, item_name, qty, printed, running FROM lab_hist ORDER BY running"),
              (std::vector<std::vector<std::string>>{{"12", "O'Brien ｶﾅ", "3", "2008- 3- 5  9:07:03", "1"},
                                                     {"NULL", " ", "1", "2008- 3- 5  9:07:03", "2"}}));
    EXPECT_EQ(oracle("SELECT table_value FROM system_table WHERE table_id = 'lab_hist_index'")[0][0], "2");
    EXPECT_EQ(open(hst())->header().rowCount, 2u);
}

TEST_P(LinkedHistory, WithoutSystemTableTheWriteRollsBackAndTheRowStaysCounted)
{
    // Without this table the counter cannot be updated, so the inserted row has to be taken back
    // as well.
    db->exec("DROP TABLE system_table");
    set(2, "7");
    WritePrintHistoryFnV(state().HstNamePUB, 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("system_table"), std::string::npos) << boxes.shown()[0].text;
    EXPECT_EQ(oracle("SELECT count(*) FROM lab_hist")[0][0], "0");
    auto f = open(hst());
    // The history file keeps its row although the database took none; the two are not undone
    // together.
    EXPECT_EQ(f->header().rowCount, 1u);
    EXPECT_EQ(field(*f, 0, 0), "7");
}

TEST_P(LinkedHistory, ANameThatCannotBeAColumnInsertsNothing)
{
    linkTo(db->dsn(), "lab_hist", {"code_no; drop table lab_hist", "item_name", "qty", "printed", "running"});
    WritePrintHistoryFnV(state().HstNamePUB, 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The box quotes the offending name between angle brackets.
    EXPECT_NE(boxes.shown()[0].text.find("<code_no; drop table lab_hist>"), std::string::npos) << shownTexts();
    // The query also shows that the table is still there: the text behind the semicolon was never
    // run.
    EXPECT_EQ(oracle("SELECT count(*) FROM lab_hist")[0][0], "0");
    EXPECT_EQ(oracle("SELECT table_value FROM system_table")[0][0], "0");
}

INSTANTIATE_TEST_SUITE_P(Dialects, LinkedHistory, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         [](const auto& info) { return info.param == Dialect::PostgreSQL ? "PostgreSQL" : "SQLite"; });

}  // namespace
}  // namespace printengine::testing
