// External data of a format's database links: the bridge's import command,
// ODBC links imported on both databases and compared with the databases'
// own clients, list tables replaced by side copies, refresh tables rebuilt
// only at a selection, and the header tests.
#include "engine_fixture.h"

#include "dbbridge/YvDrODBC.h"
#include "dbbridge/dbs_file.h"
#include "external_data.h"
#include "format_load.h"
#include "format_select.h"
#include "labelformat/tests/fmt_builder.h"
#include "later_steps.h"
#include "platform/oracle.h"
#include "side_files.h"
#include "state.h"
#include "value_pool.h"

#include <filesystem>

namespace printengine::testing {
namespace {

namespace lt = labelformat::testing;
namespace dbs = dbbridge::dbs;
namespace fs = std::filesystem;
using platform::testing::Dialect;
using platform::testing::readFile;

// ---- The import command ------------------------------------------------------

struct CommandCase {
    const char* name;
    // In order: the DBS file to write, data source, user, password, table, columns.
    OdbcImport import;
    const char* command;  // nullptr: refused
};

// Each value is put between double quotes, so a quote inside one would end its argument early: the
// password p" "q would arrive as two arguments and shift the table and columns by one. Tables and
// columns are also held to plain names, though a dot as in public.items passes. An empty column
// list becomes "*".
const CommandCase kCommandCases[] = {
    {"TwoColumns",
     {"/t/ExtData1.DBS", "src", "u", "p", "items", {"code", "name"}},
     "3 \"/t/ExtData1.DBS\" \"src\" \"u\" \"p\" \"items\" \"code,name\""},
    {"AllColumns",
     {"/t/ExtData2.DBS", "src", "", "", "public.items", {}},
     "3 \"/t/ExtData2.DBS\" \"src\" \"\" \"\" \"public.items\" \"*\""},
    {"QuoteInPassword", {"/t/x.DBS", "src", "u", "p\" \"q", "items", {}}, nullptr},
    {"QuoteInSource", {"/t/x.DBS", "s\"rc", "u", "p", "items", {}}, nullptr},
    {"StatementAsTable", {"/t/x.DBS", "src", "u", "p", "items;delete from items", {}}, nullptr},
    {"BlankInColumn", {"/t/x.DBS", "src", "u", "p", "items", {"code", "na me"}}, nullptr},
    {"EmptyTable", {"/t/x.DBS", "src", "u", "p", "", {}}, nullptr},
};

class ImportCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ImportCommand, ColumnPartOrRefusal)
{
    const std::string command = importCommand(GetParam().import);
    // A refusal comes back as an empty command, which the table writes as nullptr.
    EXPECT_EQ(command, GetParam().command ? GetParam().command : "");
}

INSTANTIATE_TEST_SUITE_P(Commands, ImportCommand, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- DBS files the tests make ------------------------------------------------

dbs::DbsColumn column(const std::string& name, std::uint32_t width, std::uint32_t offset)
{
    dbs::DbsColumn c;
    c.width = width;
    c.offset = offset;
    dbs::setField(c.fieldName, dbs::kNameField, name);
    dbs::setField(c.dbColumnName, dbs::kNameField, name);
    return c;
}

// A table of two columns (code 4, name 10) with rows, tied to dsn when it
// is given.
void makeDbs(const fs::path& path, const std::string& dsn, std::uint32_t linkFlags, int rows, char version = '3')
{
    dbs::DbsHeader h;
    // The row length is the sum of the widths, 4 + 10, and the second column starts at offset 4,
    // where the first ends.
    h.rowLength = 14;
    h.columnCount = 2;
    h.linkFlags = linkFlags;
    dbs::setField(h.dataSource, dbs::kDataSourceField, dsn);
    h.setTableName("t_items");
    auto f = dbs::DbsFile::create(path, h, {column("code", 4, 0), column("name", 10, 4)});
    ASSERT_TRUE(f);
    // Each row must fill 14 bytes: for r = 0, "R0" and two blanks make the code, then "row" and
    // seven blanks the name. The single digit limits rows to ten.
    for (int r = 0; r < rows; ++r) ASSERT_TRUE(f->appendRow(std::string("R") + char('0' + r) + "  row       "));
    if (version != '3') {
        // The file is closed first, so that everything it wrote is on the disk before the bytes
        // are read back and the version character, the second byte, is changed.
        f.reset();
        std::string b = readFile(path);
        b[1] = version;
        platform::testing::writeFile(path, b);
    }
}

class ExternalDataTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The format is named inside dir, which makes tables put there lie beside it. Most tests
        // need only the name, not a file.
        std::snprintf(state().FmtNamePUB, kPathSize, "%s", (dir / "label.fmt").c_str());
    }
    // A format of input objects, its links set afterwards (the builder's own
    // credentials are not the test database's).
    void load(std::vector<lt::Object> objects, const std::vector<labelformat::DatabaseLink>& links)
    {
        lt::Spec s;
        s.objects = std::move(objects);
        s.sheetWidth = s.sheetHeight = 0;  // no drawing surface: nothing is drawn
        // The format is built as bytes and read back by the real reader, so its entries and record
        // offsets are those of a loaded file.
        labelformat::ReadResult r = labelformat::readFormat(lt::build(s));
        ASSERT_EQ(r.fault, labelformat::Fault::None);
        for (std::size_t l = 0; l < links.size(); ++l)
            ASSERT_TRUE(labelformat::encodeLink(links[l], r.file.header.links[l]));
        state().format.file = std::move(r.file);
        // The count is taken from the state's copy, since r.file has been moved from by now.
        state().format.end = static_cast<std::uint16_t>(state().format.file.entries.size());
    }
    static lt::Object input(const std::string& column, int group)
    {
        lt::Object o;
        o.kindSource = lt::ks(1, 0x20);
        // The low bits carry the group of the database link. Groups count from 1 and links from 0:
        // input("code", 3) gives flags 0x83 and goes with links[2].
        o.flags = static_cast<std::uint16_t>(0x80 | group);
        o.dataLength = 10;
        // The column name lies in the 32 bytes behind the fixed part of the record, so the record
        // is made that much longer.
        o.record = lt::placed(lt::kFixedPart[1] + 32, 0, 0);
        lt::putText(o.record, lt::kFixedPart[1], column);
        return o;
    }
    // Read from the loaded header, so after LoadExtDataFnSW it shows the file the link was turned
    // to.
    static std::string link(std::size_t l) { return labelformat::decodeLink(state().format.file.header.links[l]).text; }
    std::string shownTexts() const
    {
        std::string out;
        for (const auto& b : boxes.shown()) out += b.text + "\n";
        return out;
    }
};

TEST_F(ExternalDataTest, AListTableIsReplacedByAnEmptySideCopy)
{
    const fs::path parts = dir / "Parts.dbs";
    makeDbs(parts, "some_source", dbs::kLinkLookup, 3);
    const std::string before = readFile(parts);
    load({input("code", 3)}, {{}, {}, {parts.string(), "", ""}});
    ASSERT_EQ(LoadExtDataFnSW(1), 0) << shownTexts();
    char side[kPathSize] = {};
    // The link's number counted from 1 ends the extension: index 2 gives .bp3.
    GetLinkBpNameFnV(2, parts.c_str(), side);
    EXPECT_EQ(link(2), side);
    EXPECT_EQ(fs::path(side).filename(), "Parts.bp3");
    auto f = dbs::DbsFile::open(side, {});
    ASSERT_TRUE(f);
    // The side copy keeps the two columns and drops the three rows, while the table itself stays
    // the same byte for byte.
    EXPECT_EQ(f->header().rowCount, 0u);
    EXPECT_EQ(f->columns().size(), 2u);
    EXPECT_EQ(readFile(parts), before);

    // An empty side copy of exactly that layout is left alone at the next
    // load; one that holds rows is emptied again.
    const auto written = fs::last_write_time(side);
    // Loading again turns the link back to Parts.dbs; the call before had left it naming the side
    // copy.
    load({input("code", 3)}, {{}, {}, {parts.string(), "", ""}});
    ASSERT_EQ(LoadExtDataFnSW(1), 0);
    EXPECT_EQ(fs::last_write_time(side), written);
    // The file object is a temporary and closes at the end of this statement, so the row is
    // written before the next load opens the side copy. The text is again 14 bytes: 4 for the
    // code, 10 for the name.
    ASSERT_TRUE(dbs::DbsFile::open(side, {.write = true})->appendRow("X1  listed    "));
    load({input("code", 3)}, {{}, {}, {parts.string(), "", ""}});
    ASSERT_EQ(LoadExtDataFnSW(1), 0);
    EXPECT_EQ(dbs::DbsFile::open(side, {})->header().rowCount, 0u);
}

// Selecting the format prepares its links: the load no longer refuses them.
TEST_F(ExternalDataTest, SelectingAFormatPreparesItsLinks)
{
    class Ready final : public DevicePreparation {
    public:
        // The answer 0 lets the selection pass the device step and reach the links without a
        // printer.
        int InitPrintDeviceFnSW(YvPrPrintData&) override { return 0; }
    } ready;
    setPreparedDevice(&ready);
    const fs::path parts = dir / "Parts.dbs";
    makeDbs(parts, "some_source", dbs::kLinkLookup, 3);
    lt::Spec s;
    s.objects = {input("code", 3)};
    s.links = {"", "", parts.string()};
    // Here the format has to exist as a file, because the selection reads it by path instead of
    // taking what load() put into the state.
    platform::testing::writeFile(dir / "label.fmt", lt::build(s));
    ASSERT_EQ(SelectFmtDbsFnSW((dir / "label.fmt").c_str(), 0), 0) << shownTexts();
    char side[kPathSize] = {};
    GetLinkBpNameFnV(2, parts.c_str(), side);
    EXPECT_EQ(link(2), side);
    // What the plug-ins see of the header names the side copy as well.
    const labelformat::FmtHeader published =
        labelformat::decodeHeader(std::string_view(reinterpret_cast<const char*>(state().fmtHeader.data()), 1024));
    // The published 1024 bytes are decoded afresh, so this covers what was written there and not
    // only the header in state().format.
    EXPECT_EQ(labelformat::decodeLink(published.links[2]).text, side);
    EXPECT_EQ(labelformat::decodeLink(published.links[2]).password, "");
}

// A callout (kind 13) whose table is path, its side copy numbered by its
// first key object.
lt::Object callout(const std::string& path, std::uint16_t firstKey)
{
    lt::Object o;
    o.kindSource = lt::ks(13, 0x40);
    o.flags = 0x80;
    o.dataLength = 10;
    // Behind the fixed part come 41 bytes that begin with the first key, then 260 bytes for the
    // path and 64 more. calloutPath reads the path at the same offset, so the two must change
    // together.
    o.record = lt::placed(lt::kFixedPart[13] + 41 + 260 + 64, 0, 0);
    lt::put16(o.record, lt::kFixedPart[13], firstKey);
    lt::putText(o.record, lt::kFixedPart[13] + 41, path);
    return o;
}

std::string calloutPath(std::size_t row)
{
    const auto& f = state().format.file;
    const auto& e = f.entries[row];
    // Read from the format's data through the entry's offset and size, so a path rewritten inside
    // the record is seen.
    return labelformat::RecordView(f.data, e.recordOffset, e.recordSize).text(lt::kFixedPart[13] + 41, 260);
}

TEST_F(ExternalDataTest, ACalloutsListTableBecomesItsSideCopyInTheRecord)
{
    const fs::path parts = dir / "Parts.dbs";
    makeDbs(parts, "some_source", dbs::kLinkLookup, 3);
    // Rows count from 0 and the numbers in messages from 1: the callout without a table is row 2
    // and is named as No.3 below.
    load({input("code", 0), callout(parts.string(), 1), callout("", 1)}, {});
    char side[kPathSize] = {};
    ASSERT_EQ(GetCalloutBpNameFnB(1, side), 1);
    // First key 1 gives .bp4, the number after the .bp3 of the third link.
    EXPECT_EQ(fs::path(side).extension(), ".bp4");
    // A callout without a path shows its box but does not fail the call; the other callout is
    // still prepared.
    ASSERT_EQ(PrepareValueBuffersFnSW(), 0);
    // The record gets the bare file name behind a backslash, not the full path of the side copy.
    EXPECT_EQ(calloutPath(1), "\\" + fs::path(side).filename().string()) << "a file of the temporary folder";
    EXPECT_EQ(dbs::DbsFile::open(side, {})->header().rowCount, 0u);
    ASSERT_EQ(boxes.shown().size(), 1u);  // the callout without a table
    EXPECT_TRUE(showed(0, kMsgCalloutNoPath));
    EXPECT_NE(boxes.shown()[0].text.find("No.3"), std::string::npos);
}

TEST_F(ExternalDataTest, ACalloutTableOutsideTheDataFoldersIsLeftAlone)
{
    // A second temporary folder, neither the format's own nor the one of the settings file. The
    // table in it is tied and has the list flag, so only its place keeps it from being replaced.
    platform::testing::TempDir elsewhere;
    const fs::path parts = elsewhere / "Parts.dbs";
    makeDbs(parts, "some_source", dbs::kLinkLookup, 3);
    load({input("code", 0), callout(parts.string(), 1)}, {});
    ASSERT_EQ(PrepareValueBuffersFnSW(), 0);
    EXPECT_EQ(calloutPath(1), parts.string());
    EXPECT_TRUE(boxes.shown().empty()) << shownTexts();
}

TEST_F(ExternalDataTest, AVersionTwoTableIsNamedAndUsedUnchanged)
{
    const fs::path old = dir / "Old.dbs";
    makeDbs(old, "some_source", dbs::kLinkLookup, 2, '2');
    load({}, {{old.string(), "", ""}});
    ASSERT_EQ(LoadExtDataFnSW(1), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, kMsgDbsOldVersion));
    EXPECT_NE(boxes.shown()[0].text.find(old.string()), std::string::npos);
    // The list flag is set, yet the link still names the table itself: the load goes on with 0
    // after the box and makes no side copy.
    EXPECT_EQ(link(0), old.string());
}

TEST_F(ExternalDataTest, AQuoteInTheLinkIsRefusedBeforeTheBridge)
{
    // A link to a database is written as the source in square brackets and then the table; the
    // quote sits in the table part.
    load({input("code", 1)}, {{"[src] ite\"ms", "u", "p"}});
    EXPECT_EQ(LoadExtDataFnSW(1), -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("Database link 1"), std::string::npos);
    // The first link's import would be ExtData1.DBS. That it does not exist shows that the refusal
    // came before anything was imported.
    EXPECT_FALSE(fs::exists(privateTempFolder() / "ExtData1.DBS"));
}

struct HeaderCase {
    const char* name;
    std::string dsn;
    std::uint32_t linkFlags;
    char version;
    // The expected answers of the three header tests, in the order they are called.
    int linked, refresh, list;
};

// A table without a data source answers 0 three times whatever its flags. With one, the refresh
// flag hides the list flag, so no table is both.
const HeaderCase kHeaderCases[] = {
    {"NotTied", "", dbs::kLinkRefresh, '3', 0, 0, 0},
    {"Refresh", "src", dbs::kLinkRefresh, '3', 1, 1, 0},
    {"List", "src", dbs::kLinkLookup, '3', 1, 0, 1},
    {"RefreshWins", "src", dbs::kLinkRefresh | dbs::kLinkLookup, '3', 1, 1, 0},
    {"TiedOnly", "src", dbs::kLinkUtf8, '3', 1, 0, 0},
    // The older header ends before the data-source name: never tied.
    {"VersionTwo", "src", dbs::kLinkLookup, '2', 0, 0, 0},
};

class HeaderTests : public ExternalDataTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderTests, LinkedRefreshAndList)
{
    const HeaderCase& c = GetParam();
    const fs::path p = dir / "t.dbs";
    makeDbs(p, c.dsn, c.linkFlags, 1, c.version);
    EXPECT_EQ(IsDbsLinkedFnB(p.c_str()), c.linked);
    EXPECT_EQ(IsDbsRefreshLinkFnB(p.c_str()), c.refresh);
    EXPECT_EQ(IsDbsListLinkFnB(p.c_str()), c.list);
    // Three calls read the older file, but its box appears only once.
    EXPECT_EQ(boxes.shown().size(), c.version == '3' ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Headers, HeaderTests, ::testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExternalDataTest, HeaderTestsOfNoFileAndOfAFileOneByteShort)
{
    EXPECT_EQ(IsDbsLinkedFnB(""), 0);
    EXPECT_EQ(IsDbsLinkedFnB((dir / "none.dbs").c_str()), 0);
    const fs::path p = dir / "t.dbs";
    makeDbs(p, "src", dbs::kLinkRefresh, 2);
    const std::string b = readFile(p);
    // Only the end of the file is cut off; the header is untouched, and the link test still
    // answers 1.
    platform::testing::writeFile(p, b.substr(0, b.size() - 1));
    EXPECT_EQ(IsDbsLinkedFnB(p.c_str()), 1);  // the size field still agrees with the header
    std::string shorter = b;
    // Despite its name, this string has the full length: only the size field is lowered by one, so
    // it no longer agrees with the rest of the header.
    shorter[4] = static_cast<char>(shorter[4] - 1);
    platform::testing::writeFile(p, shorter);
    EXPECT_EQ(IsDbsLinkedFnB(p.c_str()), 0);
    // The link test above answered 0 without a box; the rebuild refuses the same file with one,
    // which is why this message has index 0.
    EXPECT_EQ(RefreshDbsFnSW(p.c_str(), 0), -1);
    EXPECT_TRUE(showed(0, kMsgDbsNotWhole));
    EXPECT_EQ(RefreshDbsFnSW("", 0), -1);
    EXPECT_TRUE(showed(1, kMsgNoDbsPath));
    // A refused rebuild must not write to the table, not even to correct its header.
    EXPECT_EQ(readFile(p), shorter);
}

TEST_F(ExternalDataTest, Utf8FlagCountsOnlyOnTheSystemsThatHaveIt)
{
    dbs::DbsHeader h;
    EXPECT_EQ(IsDbsUtf8FnB(nullptr), 0);
    // A header as constructed has no flags, so this 0 does not depend on the system.
    EXPECT_EQ(IsDbsUtf8FnB(&h), 0);
    h.linkFlags = dbs::kLinkUtf8;
    const std::uint8_t system = GetSystemTypeFnUB();
    // The expected value follows the machine the test runs on: with the flag set it is 1 on system
    // types 5 and 7 and 0 on the others.
    EXPECT_EQ(IsDbsUtf8FnB(&h), system == 5 || system == 7 ? 1 : 0);
}

// ---- On the databases ----------------------------------------------------------

class LinkedData : public ExternalDataTest, public ::testing::WithParamInterface<Dialect> {
protected:
    void SetUp() override
    {
        ExternalDataTest::SetUp();
        if (GetParam() == Dialect::PostgreSQL) {
            PG_TEST_OR_SKIP(pg, root);
            db = std::move(pg);
        } else {
            db = platform::testing::TestDatabase::sqlite(root);
        }
        db->exec("CREATE TABLE t_items (code varchar(4), name varchar(10), note varchar(6))");
        // The rows cover what an import can get wrong: kanji, half-width kana, a quote inside a
        // value (B'2), an empty text and a NULL.
        db->exec("INSERT INTO t_items VALUES ('A1', '表示板', 'x'), ('B''2', 'ｶﾅ名', NULL), ('C3', '', 'z')");
    }
    void TearDown() override
    {
        // The bridge lets go of its connection first; the database and its folder are members and
        // are destroyed only after TearDown.
        YvDisconnectOdbc();
        ExternalDataTest::TearDown();
    }
    // The rows of a DBS file as text, each field up to its first NUL.
    static std::vector<std::vector<std::string>> rows(const std::string& path)
    {
        auto f = dbs::DbsFile::open(path, {});
        std::vector<std::vector<std::string>> out;
        // A file that does not open gives no rows, so the comparison in the test fails instead of
        // the helper crashing.
        for (std::uint32_t r = 0; f && r < f->header().rowCount; ++r) {
            std::vector<std::string> row;
            for (std::size_t c = 0; c < f->columns().size(); ++c) {
                // The buffer starts as zeros and one byte less than its size is offered, so the
                // field ends in a NUL even when it fills the room.
                char field[700] = {};
                f->readField(r, c, field, sizeof field - 1);
                // The file's CP932 text becomes UTF-8 here, to be compared with what the
                // database's client prints.
                row.push_back(platform::text::utf8(field));
            }
            out.push_back(row);
        }
        return out;
    }
    std::vector<std::vector<std::string>> oracle(const std::string& sql) const
    {
        auto out = platform::testing::oracleQuery(root, *db, sql);
        // The client's output is read with NULL as a word, while a DBS field has no such value and
        // comes back empty; both sides have to agree on the empty text.
        for (auto& row : out)
            for (auto& v : row)
                if (v == "NULL") v.clear();
        return out;
    }

    // The order matters: members are destroyed from the last to the first, so the database goes
    // before the folder it was made in.
    platform::testing::TempRoot root;
    std::unique_ptr<platform::testing::TestDatabase> db;
};

TEST_P(LinkedData, AnImportedTableEqualsTheClientsSelect)
{
    // The column "other" belongs to group 2, whose link is empty. It must not appear among the
    // columns imported for link 1.
    load({input("code", 1), input("name", 1), input("other", 2)}, {{"[" + db->dsn() + "] t_items", "", ""}});
    ASSERT_EQ(LoadExtDataFnSW(1), 0) << shownTexts();
    const std::string import = (privateTempFolder() / "ExtData1.DBS").string();
    EXPECT_EQ(link(0), import);
    std::vector<std::vector<std::string>> imported = rows(import);
    // The import promises no row order. Sorting the rows compares the code first, which matches
    // the ORDER BY of the query.
    std::sort(imported.begin(), imported.end());
    EXPECT_EQ(imported, oracle("SELECT code, name FROM t_items ORDER BY code"));
    auto f = dbs::DbsFile::open(import, {});
    // The first byte is enough: a NUL there means that the imported file names no user, and the
    // next line checks the same for the password.
    EXPECT_EQ(f->header().user[0], '\0');
    EXPECT_EQ(f->header().password[0], '\0');

    // Without input objects of the group: every column.
    load({}, {{"[" + db->dsn() + "] t_items", "", ""}});
    ASSERT_EQ(LoadExtDataFnSW(1), 0) << shownTexts();
    imported = rows(import);
    std::sort(imported.begin(), imported.end());
    // All three columns arrive, and the NULL note of the second row counts as empty on both sides.
    EXPECT_EQ(imported, oracle("SELECT code, name, note FROM t_items ORDER BY code"));
}

TEST_P(LinkedData, AFailedImportShowsTheBridgesErrorAndFailsTheLoad)
{
    load({input("code", 1)}, {{"[" + db->dsn() + "] no_such_table", "", ""}});
    EXPECT_EQ(LoadExtDataFnSW(1), -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    // The wording differs between the databases, so only the presence of a text is checked.
    EXPECT_NE(boxes.shown()[0].text, "");
}

TEST_P(LinkedData, ARefreshTableIsRebuiltOnlyAtASelection)
{
    const fs::path table = dir / "Items.dbs";
    // The table starts with one made-up row and names the test database and t_items as its source,
    // which is all a rebuild has to go by.
    makeDbs(table, db->dsn(), dbs::kLinkRefresh, 1);
    const std::string before = readFile(table);
    load({}, {{table.string(), "", ""}});
    state().format.loading = false;  // batch printing reloading the format
    ASSERT_EQ(LoadExtDataFnSW(0), 0) << shownTexts();
    EXPECT_EQ(readFile(table), before);
    // The flag and the argument both change to those of a selection; the same table that was left
    // alone above is now rebuilt in place.
    state().format.loading = true;
    ASSERT_EQ(LoadExtDataFnSW(1), 0) << shownTexts();
    std::vector<std::vector<std::string>> rebuilt = rows(table.string());
    std::sort(rebuilt.begin(), rebuilt.end());
    EXPECT_EQ(rebuilt, oracle("SELECT code, name FROM t_items ORDER BY code"));
}

TEST_P(LinkedData, AFailedRebuildLeavesTheTableAsItWas)
{
    const fs::path table = dir / "Items.dbs";
    makeDbs(table, db->dsn(), dbs::kLinkRefresh, 2);
    // The source table goes after the DBS file was made, so the file itself is whole and the
    // rebuild fails at the database.
    db->exec("DROP TABLE t_items");
    const std::string before = readFile(table);
    EXPECT_EQ(RefreshDbsFnSW(table.c_str(), 0), -1);
    EXPECT_EQ(boxes.shown().size(), 1u);
    // The two old rows must survive the failed rebuild, so that the format can still be used with
    // them.
    EXPECT_EQ(readFile(table), before);
    EXPECT_EQ(RefreshDbsFnSW(table.c_str(), 1), -1);  // not a list table: nothing asked of the bridge
    EXPECT_EQ(boxes.shown().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Dialects, LinkedData, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         [](const auto& info) { return info.param == Dialect::PostgreSQL ? "PostgreSQL" : "SQLite"; });

}  // namespace
}  // namespace printengine::testing
