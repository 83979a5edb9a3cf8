// Database mode: a DBS file selected in place of a format loads the format
// its header names, with the DBS as the format's first link, and the
// records print each with the format its format column (or the database)
// names. Which format printed a label shows in the speed the test plug-in
// records with it: every format here has a speed of its own.
#include "batch_fixture.h"
#include "dbs_fixture.h"

#include "batch.h"
#include "dbs_access.h"
#include "file_names.h"
#include "format_load.h"

#include "dbbridge/dbs_file.h"
#include "platform/test_cases.h"

#include <cstring>
#include <filesystem>
#include <sstream>

namespace printengine::testing {
namespace {

namespace fs = std::filesystem;
using Button = platform::ui::Button;

constexpr std::uint16_t kMsgAskSizeChange = 50024;

// The formats of the tests: a and b share a size, c is wider.
struct FormatKind {
    const char* file;
    std::uint16_t width, speed;
};
constexpr FormatKind kA{"a.fmt", 160, 30}, kB{"b.fmt", 160, 50}, kC{"c.fmt", 300, 70};

class DatabaseMode : public BatchTest {
protected:
    void SetUp() override
    {
        BatchTest::SetUp();
        for (const FormatKind& k : {kA, kB, kC}) writeFormat(k, {named("CODE", 6)});
    }
    fs::path at(const char* file) const { return dir / file; }
    std::string path(const char* file) const { return at(file).string(); }
    // A format that still holds a link of its own, which the database
    // replaces.
    void writeFormat(const FormatKind& k, const std::vector<lt::Object>& objects)
    {
        lt::Spec spec;
        spec.objects = objects;
        spec.sheetWidth = k.width;
        spec.sheetHeight = 40;
        spec.speed = k.speed;
        spec.printerType = 259;
        spec.links = {path("stored.dbs")};
        platform::testing::writeFile(at(k.file), lt::build(spec));
    }
    // items.dbs naming own as its format; with key columns its rows are
    // keys and format column values, which are keys of the table lookup
    // names when it is not empty.
    void database(const std::string& own, std::vector<std::vector<std::string>> rows = {},
                  const std::string& lookup = {})
    {
        DbsSpec spec;
        spec.columns = {{"KEY", 4}, {"FMT", 80}};
        spec.rows = std::move(rows);
        spec.header = [&](dbs::DbsHeader& h) {
            dbs::setField(h.formatPath, dbs::kPathField, own);
            h.formatColumn = 2;
        };
        spec.editColumns = [&](std::vector<dbs::DbsColumn>& c) {
            if (lookup.empty()) return;
            c[1].flags |= dbs::kColumnLinked;
            dbs::setField(c[1].linkPath, sizeof c[1].linkPath, lookup);
            dbs::setField(c[1].linkColumn, sizeof c[1].linkColumn, "PATH");
        };
        makeDbs(at("items.dbs"), spec);
    }
    int select() { return YvSetFmtDbs(path("items.dbs").c_str(), 0); }
    std::string link0() const { return labelformat::decodeLink(state().format.file.header.links[0]).text; }
    // The speed each label went out with, in order.
    std::vector<int> sentSpeeds() const
    {
        std::vector<int> out;
        std::istringstream lines(labels());
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            int port = 0, copies = 0, speed = 0;
            std::string size;
            words >> port >> copies >> size >> speed;
            out.push_back(speed);
        }
        return out;
    }
};

// ---- Selecting a database ---------------------------------------------------

struct SelectCase {
    const char* name;
    bool exists;
    std::string own;  // the format the header names (a file of the test folder)
    int result;
    std::vector<int> shown;
};
WMS_CASE_PRINTS_NAME(SelectCase)

const SelectCase kSelects[] = {
    {"the_format_the_database_names_is_loaded", true, "a.fmt", 0, {}},
    {"a_database_naming_no_format_is_refused", true, "", -1, {kMsgDbsNamesNoFormat}},
    {"a_missing_database_is_refused", false, "a.fmt", -1, {kMsgCannotOpenDbs}},
    {"a_named_format_that_is_missing_is_refused", true, "none.fmt", -1, {}},
};

class DatabaseSelect : public DatabaseMode, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(DatabaseSelect, LoadsTheFormatWithTheDatabaseAsItsFirstLink)
{
    const SelectCase& c = GetParam();
    if (c.exists) database(c.own.empty() ? "" : path(c.own.c_str()));
    EXPECT_EQ(select(), c.result);
    // The common library's own open error comes before a refusal of ours.
    std::vector<int> shown = lt::boxNumbers(boxes);
    if (!c.exists || c.own == "none.fmt") shown.erase(shown.begin(), shown.end() - std::ssize(c.shown));
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(state().CondFlagDW & kDatabaseModeBit);
    if (c.result == 0) {
        EXPECT_STREQ(state().FmtNamePUB, path("a.fmt").c_str());
        EXPECT_STREQ(state().DbsNamePUB, path("items.dbs").c_str());
        EXPECT_EQ(link0(), path("items.dbs")) << "the database, not the link the format stored";
        EXPECT_EQ(state().format.file.header.condition.speed, kA.speed);
        EXPECT_STREQ(GetFmtDbsNameFnPCH(), path("items.dbs").c_str());
    } else {
        EXPECT_FALSE(formatLoaded());
        EXPECT_STREQ(GetFmtDbsNameFnPCH(), "") << "a refused database is not the current file";
    }
}

INSTANTIATE_TEST_SUITE_P(Database, DatabaseSelect, ::testing::ValuesIn(kSelects), platform::testing::CaseName{});

// ---- Records naming their formats ------------------------------------------

struct RecordCase {
    const char* name;
    std::vector<std::string> formats;  // per record: a file of the test folder, "" none, "=path" as given
    std::vector<Button> answers;
    std::vector<int> speeds;  // of the labels sent
    std::vector<int> shown;
};
WMS_CASE_PRINTS_NAME(RecordCase)

const RecordCase kRecords[] = {
    {"each_record_prints_with_its_format", {"b.fmt", "a.fmt", "b.fmt"}, {}, {50, 30, 50}, {}},
    {"an_empty_format_column_prints_with_the_tables_own", {"", "b.fmt", ""}, {}, {30, 50, 30}, {}},
    {"the_first_records_format_of_another_size_is_not_asked", {"c.fmt"}, {}, {70}, {}},
    {"a_size_change_between_formats_asks_and_yes_goes_on",
     {"a.fmt", "c.fmt"},
     {Button::Yes},
     {30, 70},
     {kMsgAskSizeChange}},
    {"a_size_change_answered_no_ends_the_job", {"a.fmt", "c.fmt", "a.fmt"}, {Button::No}, {30}, {kMsgAskSizeChange}},
    {"a_relative_format_path_is_the_file_beside_the_database", {"=b.fmt", "=a.fmt"}, {}, {50, 30}, {}},
    {"a_format_path_with_a_parent_part_ends_the_job", {"b.fmt", "=../b.fmt", "a.fmt"}, {}, {50}, {kMsgBadPath}},
};

class DatabaseRecords : public DatabaseMode, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(DatabaseRecords, PrintWithTheFormatsTheyName)
{
    const RecordCase& c = GetParam();
    database(path("a.fmt"));
    ASSERT_EQ(select(), 0);
    printTo(259);
    std::vector<std::string> given;
    for (const std::string& f : c.formats)
        given.push_back(f.empty() ? f : f.front() == '=' ? f.substr(1) : path(f.c_str()));
    for (std::size_t i = 0; i < given.size(); ++i)
        ASSERT_EQ(YvSetPrintData(("R" + std::to_string(i) + "," + given[i]).c_str(), i == 0 ? -1 : 0), 0);
    const auto written = rows(at("items.bt#"));
    ASSERT_EQ(written.size(), given.size());
    EXPECT_EQ(written[0][1], given[0]) << "the format-name column";
    for (Button b : c.answers) boxes.then(b);
    YvPrintLabel();
    EXPECT_EQ(sentSpeeds(), c.speeds);
    EXPECT_EQ(lt::boxNumbers(boxes), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Database, DatabaseRecords, ::testing::ValuesIn(kRecords), platform::testing::CaseName{});

// ---- A database with key columns: its record names the format -------------

struct KeyedCase {
    const char* name;
    bool linked;      // the format column's values are keys of formats.dbs
    std::string key;  // of the batch row
    int result;
    const char* format;  // loaded after the record
    std::vector<int> shown;
};
WMS_CASE_PRINTS_NAME(KeyedCase)

// items.dbs: K1 names b, K2 names nothing, K3 names a key formats.dbs lacks.
const KeyedCase kKeyed[] = {
    {"a_record_naming_a_format_loads_it", false, "K1", 0, "b.fmt", {}},
    {"a_record_with_an_empty_format_column_loads_the_tables_own", false, "K2", 0, "a.fmt", {}},
    {"a_linked_format_column_finds_the_format_by_key", true, "K1", 0, "b.fmt", {}},
    {"a_linked_key_not_found_shows_40105_and_falls_back", true, "K3", 0, "a.fmt", {kMsgNoRecord}},
    {"an_unknown_record_loads_nothing", false, "K9", -1, "a.fmt", {kMsgNoRecord}},
};

class DatabaseKeyed : public DatabaseMode {
protected:
    // Rows carry link 0's key; the formats fill object 2 from the key.
    void SetUp() override
    {
        DatabaseMode::SetUp();
        ini("[BackPrinting]\r\nCondFlag=20000000\r\n");
        ReadEngineSettingsFnV();
        for (const FormatKind& k : {kA, kB}) writeFormat(k, {named("CODE", 6), fromLink(0)});
        makeDbs(at("formats.dbs"),
                {.columns = {{"CODE", 2}, {"PATH", 80}}, .rows = {{"FB", path("b.fmt")}, {"FA", path("a.fmt")}}});
    }
    void keyed(bool linked)
    {
        if (linked)
            database(path("a.fmt"), {{"K1", "FB"}, {"K2", ""}, {"K3", "FZ"}}, path("formats.dbs"));
        else
            database(path("a.fmt"), {{"K1", path("b.fmt")}, {"K2", ""}, {"K3", ""}});
    }
};

class DatabaseKeyedRecords : public DatabaseKeyed, public ::testing::WithParamInterface<KeyedCase> {};

TEST_P(DatabaseKeyedRecords, TheRecordsFormatIsLoadedBeforeItFillsIt)
{
    const KeyedCase& c = GetParam();
    keyed(c.linked);
    ASSERT_EQ(select(), 0);
    SetObjDataFnV(1, "OLD");
    EXPECT_EQ(LoadLinkRecordFnSW(0, c.key.c_str()), c.result);
    EXPECT_STREQ(state().FmtNamePUB, path(c.format).c_str());
    EXPECT_EQ(link0(), path("items.dbs"));
    EXPECT_EQ(lt::boxNumbers(boxes), c.shown);
    if (c.result == 0) {
        EXPECT_EQ(std::string(GetObjDataFnPCH(1)), c.key) << "the record fills the loaded format";
    }
}

INSTANTIATE_TEST_SUITE_P(Database, DatabaseKeyedRecords, ::testing::ValuesIn(kKeyed), platform::testing::CaseName{});

TEST_F(DatabaseKeyed, AJobPrintsEachRowWithItsRecordsFormat)
{
    keyed(true);
    ASSERT_EQ(select(), 0);
    printTo(259);
    for (const char* record : {"K1,x", "K2,y", "K9,z", "K3,w"})
        ASSERT_EQ(YvSetPrintData(record, std::strcmp(record, "K1,x") == 0 ? -1 : 0), 0);
    EXPECT_EQ(YvPrintLabel(), 0);
    EXPECT_EQ(sentSpeeds(), (std::vector<int>{kB.speed, kA.speed, kA.speed})) << "K9 has no record and is skipped";
    EXPECT_EQ(lt::boxNumbers(boxes), (std::vector<int>{kMsgNoRecord, kMsgNoRecord}));
}

}  // namespace
}  // namespace printengine::testing
