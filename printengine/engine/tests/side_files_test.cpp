// Side-file names in the private temporary folder, the side-file test, and
// the format a batch record names.
#include "dbs_fixture.h"
#include "engine_fixture.h"

#include "dbs_access.h"
#include "platform/test_cases.h"
#include "side_files.h"
#include "state.h"

#include <cstring>

namespace printengine::testing {
namespace {

namespace fs = std::filesystem;

// Checks the names the engine gives side files, the paths it accepts from data, and the format it
// picks for a batch record. The name tests pass a path or a hand-built callout record and compare
// the result with a name built by inTemp. The path and record tests work through the engine's
// global state, which must be filled before the call. For records, batch() writes and opens a
// table, format() clears the format name and asks the engine, and named() and lastMessage() read
// back the outcome.
std::string inTemp(const std::string& name)
{
    return std::string(GetTempPathFnPUB()) + "/" + name;
}

struct BpCase {
    const char* name;
    const char* file;
    // Compared as an exact number, so a nonzero result other than 1 would fail.
    int side;
};
WMS_CASE_PRINTS_NAME(BpCase)

class IsBpFile : public ::testing::TestWithParam<BpCase> {};

TEST_P(IsBpFile, BySmallLetterExtension)
{
    EXPECT_EQ(IsBpFileFnB(GetParam().file), GetParam().side);
}

// Digits 1, 2 and 4 are accepted and 5 is refused. "bp1" has no dot and is shorter than an
// extension, while ".bp2" shows that nothing needs to stand before the dot.
INSTANTIATE_TEST_SUITE_P(Cases, IsBpFile,
                         ::testing::Values(BpCase{"Link0", "/tmp/x/Orders].bp1", 1}, BpCase{"Callout", "Parts3.bp4", 1},
                                           BpCase{"JustTheExtension", ".bp2", 1}, BpCase{"CapitalLetters", "a.BP1", 0},
                                           BpCase{"Bp5", "a.bp5", 0}, BpCase{"Short", "bp1", 0},
                                           BpCase{"Dbs", "a.dbs", 0}, BpCase{"Empty", "", 0}),
                         platform::testing::CaseName{});

struct LinkNameCase {
    const char* name;
    // Counted from 0, while the digit in the extension counts from 1: link 2 gives .bp3.
    std::size_t link;
    const char* path;
    const char* side;  // in the temporary folder
};
WMS_CASE_PRINTS_NAME(LinkNameCase)

class LinkBpName : public EngineTest, public ::testing::WithParamInterface<LinkNameCase> {};

TEST_P(LinkBpName, InTheTemporaryFolder)
{
    char out[kPathSize];
    GetLinkBpNameFnV(GetParam().link, GetParam().path, out);
    EXPECT_EQ(std::string(out), inTemp(GetParam().side));
    // Takes the folder from privateTempFolder() instead of the string inTemp uses, and would fail
    // if a separator had stayed in the file name.
    EXPECT_EQ(fs::path(out).parent_path(), privateTempFolder());
}

// A bracketed table name loses its opening bracket and what follows the closing one, but keeps the
// closing one: "[Orders]xyz" gives "Orders]". In "../../etc/passwd]" the first dot of each pair
// and each slash become underscores, which gives "_.__._etc_passwd]". A file path loses its folder
// and its extension, with either kind of separator.
INSTANTIATE_TEST_SUITE_P(Cases, LinkBpName,
                         ::testing::Values(LinkNameCase{"DataSourceTable", 0, "[Orders]xyz", "Orders].bp1"},
                                           LinkNameCase{"WithoutClosingBracket", 1, "[Orders", "Orders.bp2"},
                                           LinkNameCase{"WindowsPath", 2, "C:\\Data\\Parts.dbs", "Parts.bp3"},
                                           LinkNameCase{"LinuxPath", 0, "/srv/dat/Parts.dbs", "Parts.bp1"},
                                           // A table text cannot put the side file anywhere else.
                                           LinkNameCase{"SlashesInTheTable", 0, "[../../etc/passwd]",
                                                        "_.__._etc_passwd].bp1"},
                                           LinkNameCase{"DotsAlone", 1, "[..]", "_.].bp2"},
                                           // 表 ends in 0x5C, which is no separator.
                                           LinkNameCase{"DoubleByteName", 0, "C:\\Data\\\x95\x5C.dbs", "\x95\x5C.bp1"}),
                         platform::testing::CaseName{});

// Paths that data may name, by where they lie.
struct DataPathCase {
    const char* name;
    std::string path;  // "@" the format's folder
    // Whether dataPath must return a value; the path it returns is not compared.
    bool taken;
};
WMS_CASE_PRINTS_NAME(DataPathCase)

class DataPath : public EngineTest, public ::testing::WithParamInterface<DataPathCase> {};

TEST_P(DataPath, LiesWhereDataMayLie)
{
    // Puts the current format into the test's folder, so that the "@" cases lie beside or below
    // it.
    std::strcpy(state().FmtNamePUB, (dir / "label.fmt").c_str());
    std::string path = GetParam().path;
    // The test's folder is known only at run time, so the cases hold a placeholder: "@/sub/t.dbs"
    // becomes that folder followed by "/sub/t.dbs".
    if (!path.empty() && path[0] == '@') path = dir.path().string() + path.substr(1);
    EXPECT_EQ(dataPath(path).has_value(), GetParam().taken) << path;
}

// A leading backslash marks a name in the temporary folder and may be followed by one plain name
// only. A parent part is refused with either separator, even when the path starts in the format's
// folder.
INSTANTIATE_TEST_SUITE_P(Cases, DataPath,
                         ::testing::Values(DataPathCase{"BesideTheFormat", "@/t.dbs", true},
                                           DataPathCase{"BelowTheFormat", "@/sub/t.dbs", true},
                                           DataPathCase{"Relative", "t.dbs", true},
                                           DataPathCase{"TemporaryName", "\\t.dbs", true},
                                           DataPathCase{"TemporaryNameWithAFolder", "\\a\\t.dbs", false},
                                           DataPathCase{"ParentPart", "@/../t.dbs", false},
                                           DataPathCase{"RelativeParent", "..\\t.dbs", false},
                                           DataPathCase{"SystemFile", "/etc/passwd", false},
                                           DataPathCase{"Empty", "", false}),
                         platform::testing::CaseName{});

// The callout's side name comes from its path at kind part +41.
TEST_F(EngineTest, CalloutSideNameFromThePath)
{
    labelformat::FormatFile& f = state().format.file;
    f.entries.resize(2);
    // 128 bytes come before the kind part, which takes 301 more. The zero fill also ends the texts
    // copied in below, since those copies bring no terminator.
    std::string record(128 + 301, '\0');
    record[128] = 7;  // the first key object
    std::memcpy(&record[128 + 10], "price", 5);
    std::memcpy(&record[128 + 41], "C:\\Dat\\Prices.dbs", 17);
    f.data = record + record;
    for (std::size_t i = 0; i < 2; ++i) {
        f.entries[i].kindSource = labelformat::kKindCallout;
        // The two records lie back to back in the data, at offsets 0 and 429.
        f.entries[i].recordOffset = static_cast<std::uint32_t>(i * record.size());
        f.entries[i].recordSize = static_cast<std::uint16_t>(record.size());
    }
    // The second already names its side file; 1000 as the first key gives 0.
    std::memcpy(&f.data[record.size() + 128 + 41], "\\Prices7.bp4\0", 13);
    char out[kPathSize];
    // The name is put together from the path's file name without its extension, the first key
    // object and .bp4: Prices, 7 and .bp4. The result 1 goes with a full path in the temporary
    // folder.
    EXPECT_EQ(GetCalloutBpNameFnB(0, out), 1);
    EXPECT_EQ(std::string(out), inTemp("Prices7.bp4"));
    // Here the stored text is handed back as it stands, with its leading backslash and no folder
    // in front, and the result is 0. A caller has to tell the two forms apart by the result.
    EXPECT_EQ(GetCalloutBpNameFnB(1, out), 0);
    EXPECT_STREQ(out, "\\Prices7.bp4");
    // The key is a 16-bit number with its low byte first: 0xE8 + 3 * 256 = 1000.
    f.data[128] = static_cast<char>(0xE8);  // 1000
    f.data[129] = 0x03;
    EXPECT_EQ(GetCalloutBpNameFnB(0, out), 1);
    EXPECT_EQ(std::string(out), inTemp("Prices0.bp4"));
    EXPECT_EQ(GetCalloutBpNameFnB(2, out), 0) << "no such object";
}

// The format of a batch record: the format column's value, a key into a
// linked table, or the table's own format.
class RecordFormat : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        std::strcpy(state().FmtNamePUB, (dir / "label.fmt").c_str());
        makeDbs(dir / "formats.dbs",
                DbsSpec{.columns = {{"key", 4}, {"path", 200}}, .rows = {{"K1", (dir / "keyed.fmt").string()}}});
    }
    // formatColumn counts from 1, and 0 means that the table has no format column; 2 therefore
    // names "format", which is columns()[1]. linked holds that column's flags.
    void batch(std::uint16_t formatColumn, std::uint16_t linked, const std::vector<std::vector<std::string>>& rows)
    {
        DbsSpec spec{.columns = {{"code", 4}, {"format", 200, linked}}, .rows = rows};
        spec.header = [&](dbs::DbsHeader& h) {
            h.formatColumn = formatColumn;
            // The table's own format, which the tests expect when the column gives none.
            dbs::setField(h.formatPath, dbs::kPathField, (dir / "own.fmt").string());
        };
        makeDbs(dir / "batch.dbs", spec);
        // Database mode: the batch file is the current file.
        std::strcpy(state().DbsNamePUB, (dir / "batch.dbs").c_str());
        state().batchDbs = DbsFile::open(dir / "batch.dbs", dbs::OpenOptions{});
        ASSERT_TRUE(state().batchDbs);
        if (linked) {
            // The linked column names its table and value column.
            dbs::DbsColumn c = state().batchDbs->columns()[1];
            // The link is set in a copy of the column that goes only into the columns member. The
            // engine sees it because format() passes that vector instead of the open file's own
            // columns.
            dbs::setField(c.linkPath, dbs::kPathField, (dir / "formats.dbs").string());
            dbs::setField(c.linkColumn, dbs::kNameField, "path");
            columns = state().batchDbs->columns();
            columns[1] = c;
        } else {
            columns = state().batchDbs->columns();
        }
        // The current record of link 0, counted from 0.
        state().LinkRecNoSL[0] = 0;
    }
    int format(std::size_t link)
    {
        // Cleared first, so that a name found afterwards must come from this call and not from
        // SetUp or an earlier one.
        state().FmtNamePUB[0] = '\0';
        return GetRecordFmtNameFnB(link, state().batchDbs->header(), columns);
    }
    std::string named() const { return state().FmtNamePUB; }
    std::string lastMessage() const
    {
        char text[16] = {};
        // The default is an empty text, so a missing entry reads as no message.
        GetPrivateProfileString("BackPrinting", "Error", "", text, sizeof text, MQLGetIniFileName());
        return text;
    }
    std::vector<dbs::DbsColumn> columns;
};

TEST_F(RecordFormat, NoFormatColumnGivesTheTablesOwn)
{
    batch(0, 0, {{"a", "x"}});
    EXPECT_EQ(format(0), 1);
    EXPECT_EQ(named(), (dir / "own.fmt").string());
    // The fallback to the table's own format holds for link 0; the same table asked for link 1
    // gives 0.
    EXPECT_EQ(format(1), 0);
}

TEST_F(RecordFormat, AnEmptyValueGivesTheTablesOwn)
{
    // A value of blanks alone counts as empty.
    batch(2, 0, {{"a", "   "}});
    EXPECT_EQ(format(0), 1);
    EXPECT_EQ(named(), (dir / "own.fmt").string());
}

TEST_F(RecordFormat, TheValueIsTheFormat)
{
    batch(2, 0, {{"a", (dir / "row.fmt").string()}});
    EXPECT_EQ(format(0), 1);
    EXPECT_EQ(named(), (dir / "row.fmt").string());
}

TEST_F(RecordFormat, AFormatOutsideTheDataFoldersIsRefused)
{
    batch(2, 0, {{"a", "/etc/row.fmt"}});
    // A refused path does not fall back to the table's own format as an empty value does: the call
    // fails, and the message box shows the path.
    EXPECT_EQ(format(0), 0);
    EXPECT_EQ(lastMessage(), "40130");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("/etc/row.fmt"), std::string::npos);
}

TEST_F(RecordFormat, ALinkedColumnIsAKey)
{
    // formats.dbs holds only K1, so the second row's key cannot be found.
    batch(2, dbs::kColumnLinked, {{"a", "K1"}, {"b", "K9"}});
    EXPECT_EQ(format(0), 1);
    EXPECT_EQ(named(), (dir / "keyed.fmt").string());
    // Moves to the row with K9. The call still returns 1 with the table's own format, yet reports
    // 40105, so success alone does not mean that the key was found.
    state().LinkRecNoSL[0] = 1;
    EXPECT_EQ(format(0), 1) << "an unknown key falls back";
    EXPECT_EQ(named(), (dir / "own.fmt").string());
    EXPECT_EQ(lastMessage(), "40105");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("K9"), std::string::npos);
}

}  // namespace
}  // namespace printengine::testing
