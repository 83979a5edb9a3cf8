// DBS table access without a database: rows by key or number, fields cut
// at the caller's buffer, UTF-8 tables converted, look-ups by path, and
// damaged or misplaced files refused without a crash and left unchanged.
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
using namespace std::string_literals;
using platform::testing::readFile;
using platform::testing::writeFile;

// Field names of the tables below.
const DbsSpec kParts{
    .columns = {{"code", 8}, {"name", 20, dbs::kColumnDoubleByte}, {"qty", 11, dbs::kColumnNumeric}},
    .rows = {{"A001", "Bolt", "12"}, {"A002", "\x83\x69\x83\x62\x83\x67", "7"}, {"A003", "Washer", "  -45"}},
};

// Starts each test with its own parts.dbs of three rows. kParts leaves keyColumn at its default of
// 1, so look-ups by key search "code". With NUL padding a row takes 8 + 20 + 11 = 39 bytes.
class DbsAccessTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Files beside the current format may be named by data.
        std::strcpy(state().FmtNamePUB, (dir / "label.fmt").c_str());
        makeDbs(parts(), kParts);
    }
    fs::path parts() const { return dir / "parts.dbs"; }
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. A failed open
    // therefore comes back as an empty handle, and callers must check it again before they use it.
    static DbsHandle open(const fs::path& path)
    {
        DbsHandle f = DbsFile::open(path, dbs::OpenOptions{});
        EXPECT_TRUE(f) << path;
        return f;
    }
    // The '#' fill makes a missing terminator show up in the returned text. The buffer is read as
    // a C string when the result is not 0; its 64 bytes leave room for a terminator after the
    // widest column of parts.dbs, which has 20.
    static std::string lookup(const fs::path& path, const char* column, const char* key, int* result)
    {
        char buffer[64];
        std::memset(buffer, '#', sizeof buffer);
        *result = LookupDbsValueFnB(path.c_str(), column, key, buffer, sizeof buffer);
        return *result ? std::string(buffer) : std::string();
    }
};

TEST_F(DbsAccessTest, ColumnsByExactName)
{
    DbsHandle f = open(parts());
    ASSERT_TRUE(f);
    // Columns are numbered from 0 here, so the second one answers 1, and -1 means not found.
    EXPECT_EQ(FindDbsColumnFnSW("name", f->header(), f->columns()), 1);
    EXPECT_EQ(FindDbsColumnFnSW("qty", f->header(), f->columns()), 2);
    EXPECT_EQ(FindDbsColumnFnSW("Name", f->header(), f->columns()), -1) << "case counts";
    EXPECT_EQ(FindDbsColumnFnSW("nam", f->header(), f->columns()), -1);
}

// Key column 0 makes the key a row number from 1.
struct NumberCase {
    const char* name;
    const char* key;
    // Counted from 0, so one less than the key: key "12" is row 11. -1 means no such row.
    std::int32_t row;
};
WMS_CASE_PRINTS_NAME(NumberCase)

class RowNumber : public DbsAccessTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(RowNumber, OfTwelveRows)
{
    DbsSpec twelve{.columns = {{"text", 4}}, .keyColumn = 0};
    // The values run from "r0" to "r11", so no key in the cases equals a stored value. A hit can
    // then come from the row number alone.
    for (int i = 0; i < 12; ++i) twelve.rows.push_back({"r" + std::to_string(i)});
    makeDbs(dir / "twelve.dbs", twelve);
    DbsHandle f = open(dir / "twelve.dbs");
    ASSERT_TRUE(f);
    // The -1 leaves the choice of column to the header, whose keyColumn is 0 in this table.
    EXPECT_EQ(FindDbsRecordFnSL(f, GetParam().key, -1), GetParam().row);
}

// Twelve rows accept the keys 1 to 12, and 0 and 13 probe just outside both ends. "3a" must not be
// taken for 3, which would answer row 2.
INSTANTIATE_TEST_SUITE_P(Cases, RowNumber,
                         ::testing::Values(NumberCase{"Three", "3", 2}, NumberCase{"First", "1", 0},
                                           NumberCase{"Twelfth", "12", 11}, NumberCase{"Zero", "0", -1},
                                           NumberCase{"Thirteen", "13", -1}, NumberCase{"NotANumber", "3a", -1},
                                           NumberCase{"Empty", "", -1}, NumberCase{"Negative", "-1", -1}),
                         platform::testing::CaseName{});

// A two-letter value in a 10-byte column: NUL padding ends it, blank
// padding is part of it for the one-key search.
struct PadCase {
    const char* name;
    char pad;
    // Searched as it stands, so the blanks at its end count. The padded keys are "ab" and eight
    // blanks, which fill the 10 bytes of the column.
    std::string key;
    std::int32_t row;
};
WMS_CASE_PRINTS_NAME(PadCase)

class Padding : public DbsAccessTest, public ::testing::WithParamInterface<PadCase> {};

TEST_P(Padding, OneKeySearchComparesTheWholeField)
{
    // makeDbs widens each value to its column with the pad byte, so "ab" is stored as two letters
    // and eight NULs or eight blanks. The row sought is the second, so a search that simply
    // answered its first row would fail.
    makeDbs(dir / "pad.dbs",
            DbsSpec{.columns = {{"code", 10}, {"text", 4}}, .rows = {{"xy", "1"}, {"ab", "2"}}, .pad = GetParam().pad});
    DbsHandle f = open(dir / "pad.dbs");
    ASSERT_TRUE(f);
    EXPECT_EQ(FindDbsRecordFnSL(f, GetParam().key.c_str(), -1), GetParam().row);
    // The argument counts columns from 0 while the header's keyColumn counts from 1. Column 0 here
    // and the header's 1 are both "code", so the answers must agree.
    EXPECT_EQ(FindDbsRecordFnSL(f, GetParam().key.c_str(), 0), GetParam().row) << "the column given";
}

INSTANTIATE_TEST_SUITE_P(Cases, Padding,
                         ::testing::Values(PadCase{"NulPaddedLettersAlone", '\0', "ab", 1},
                                           PadCase{"NulPaddedWithBlanks", '\0', "ab        ", -1},
                                           PadCase{"BlankPaddedLettersAlone", ' ', "ab", -1},
                                           PadCase{"BlankPaddedWithEightBlanks", ' ', "ab        ", 1},
                                           PadCase{"Prefix", '\0', "a", -1}),
                         platform::testing::CaseName{});

TEST_F(DbsAccessTest, ARowFoundBeyondABlockOfRows)
{
    // Scans read blocks of rows: the row sought lies in a later block.
    DbsSpec many{.columns = {{"code", 600}}};
    // 300 rows of 600 bytes make 180,000 bytes, and "k250" starts 150,000 bytes into them. The
    // last key is "k299", so the search for "k300" has to go through every block and still answer
    // -1.
    for (int i = 0; i < 300; ++i) many.rows.push_back({"k" + std::to_string(i)});
    makeDbs(dir / "many.dbs", many);
    DbsHandle f = open(dir / "many.dbs");
    ASSERT_TRUE(f);
    EXPECT_EQ(FindDbsRecordFnSL(f, "k250", -1), 250);
    EXPECT_EQ(FindDbsRecordFnSL(f, "k300", -1), -1);
}

// Look-ups by path: the value, cut at the buffer.
struct LookupCase {
    const char* name;
    const char* column;
    const char* key;
    // Tells an empty value from a failure: a blank key gives 1 with an empty text, a missing row
    // or column gives 0 with an empty text.
    int result;
    std::string value;
};
WMS_CASE_PRINTS_NAME(LookupCase)

class Lookup : public DbsAccessTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(Lookup, ByKey)
{
    const std::string before = readFile(parts());
    int result = -1;
    // This call also fills result, so the check of result has to follow it.
    EXPECT_EQ(lookup(parts(), GetParam().column, GetParam().key, &result), GetParam().value);
    EXPECT_EQ(result, GetParam().result);
    // A look-up must leave the table as it was, byte for byte, whether it finds something or not.
    EXPECT_EQ(readFile(parts()), before);
}

// The quantity comes back with its leading blanks, since a numeric column is returned as text and
// not converted. parts.dbs has no row with a blank code, so the two blank keys get their result of
// 1 without a matching row. The bytes 81 40 are the full-width blank in CP932.
INSTANTIATE_TEST_SUITE_P(Cases, Lookup,
                         ::testing::Values(LookupCase{"Found", "name", "A003", 1, "Washer"},
                                           LookupCase{"DoubleByte", "name", "A002", 1, "\x83\x69\x83\x62\x83\x67"},
                                           LookupCase{"NumberAsStored", "qty", "A003", 1, "  -45"},
                                           LookupCase{"NoSuchRow", "name", "A009", 0, ""},
                                           LookupCase{"NoSuchColumn", "price", "A001", 0, ""},
                                           LookupCase{"BlankKeyIsAnEmptyValue", "name", "   ", 1, ""},
                                           LookupCase{"FullWidthBlankKeyIsAnEmptyValue", "name", "\x81\x40", 1, ""}),
                         platform::testing::CaseName{});

TEST_F(DbsAccessTest, ABlankKeyOpensNoFile)
{
    int result = 0;
    // missing.dbs is never made. A blank key still succeeds, so it must be answered before the
    // table is opened; the same path with a real key then gives 0.
    EXPECT_EQ(lookup(dir / "missing.dbs", "name", "   ", &result), "");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(lookup(dir / "missing.dbs", "name", "A001", &result), "");
    EXPECT_EQ(result, 0);
}

// A 20-byte field into buffers of 8 and 21 bytes.
TEST_F(DbsAccessTest, LookupStopsAtTheBuffer)
{
    makeDbs(dir / "wide.dbs", DbsSpec{.columns = {{"code", 4}, {"text", 20}}, .rows = {{"k", "abcdefghijklmnopqrst"}}});
    // Longer than both sizes passed below, so a write past the given size would overwrite a '#'
    // and show.
    std::string buffer(24, '#');
    ASSERT_EQ(LookupDbsValueFnB((dir / "wide.dbs").c_str(), "text", "k", buffer.data(), 8), 1);
    // When the field is longer than the buffer, the buffer is filled to its last byte and the call
    // still answers 1. A caller with a short buffer must not read it as a C string.
    EXPECT_EQ(buffer, "abcdefgh################") << "8 bytes, unterminated";
    buffer.assign(24, '#');
    ASSERT_EQ(LookupDbsValueFnB((dir / "wide.dbs").c_str(), "text", "k", buffer.data(), 21), 1);
    // 21 bytes hold the 20 letters and a terminator, and the last three '#' stay. The s suffix is
    // needed: without it the expected text would end at the embedded NUL.
    EXPECT_EQ(buffer, "abcdefghijklmnopqrst\0###"s);
}

// Files that data names must lie where data may lie.
struct PlaceCase {
    const char* name;
    // A leading "%" stands for a second temporary folder, made in the test, which is not the
    // folder of the format.
    std::string path;  // "@" stands for the test's folder
    int result;
};
WMS_CASE_PRINTS_NAME(PlaceCase)

class Place : public DbsAccessTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(Place, OfTheTable)
{
    std::string path = GetParam().path;
    // Only the first character is replaced, so the separator after it reaches the look-up as the
    // case wrote it, slash or backslash.
    if (path[0] == '@') path = dir.path().string() + path.substr(1);
    // The same table under another root.
    platform::testing::TempDir elsewhere;
    // The copy is a good table, so a refusal of the "%" path comes from its place and not from a
    // missing or damaged file.
    fs::copy_file(parts(), elsewhere / "parts.dbs");
    if (path[0] == '%') path = elsewhere.path().string() + path.substr(1);
    char buffer[32];
    EXPECT_EQ(LookupDbsValueFnB(path.c_str(), "name", "A001", buffer, sizeof buffer), GetParam().result);
}

// The plain name "parts.dbs" is found because SetUp names label.fmt in the test's folder as the
// current format, and relative names start from there.
INSTANTIATE_TEST_SUITE_P(Cases, Place,
                         ::testing::Values(PlaceCase{"BesideTheFormat", "@/parts.dbs", 1},
                                           PlaceCase{"WithBackslashes", "@\\parts.dbs", 1},
                                           PlaceCase{"RelativeToTheFormat", "parts.dbs", 1},
                                           PlaceCase{"ParentPartRefused", "@/sub/../parts.dbs", 0},
                                           PlaceCase{"ParentPartWithBackslashRefused", "..\\parts.dbs", 0},
                                           PlaceCase{"OutsideEveryRoot", "%/parts.dbs", 0}),
                         platform::testing::CaseName{});

TEST_F(DbsAccessTest, ATemporaryNameIsAFileOfThePrivateFolder)
{
    // Overwrites, so that a copy left behind by an interrupted run does not make this one throw.
    fs::copy_file(parts(), privateTempFolder() / "tmpparts.dbs", fs::copy_options::overwrite_existing);
    char buffer[32];
    // The leading backslash does not mean the root of a drive: the name after it is looked for in
    // the private folder. A parent part after the backslash is refused.
    EXPECT_EQ(LookupDbsValueFnB("\\tmpparts.dbs", "name", "A001", buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "Bolt");
    EXPECT_EQ(LookupDbsValueFnB("\\..\\parts.dbs", "name", "A001", buffer, sizeof buffer), 0);
    // The checks above are EXPECTs, so the copy is removed even when one of them fails.
    fs::remove(privateTempFolder() / "tmpparts.dbs");
}

// Damaged tables: the look-up fails, nothing crashes, the file stays.
struct DamageCase {
    const char* name;
    // Counted from the start of the file. With truncate it is the new length, otherwise the place
    // where bytes are written over. For example 4240 + 39 + 10 = 4289 cuts the file 10 bytes into
    // its second row.
    std::size_t at;  // from the end when above the header
    // Little-endian, like the fields they replace. Three rows of 39 bytes after 4240 make a file
    // of 4357 bytes, 0x1105; the case SizeOneOff writes 0x1106, which is 4358.
    std::string bytes;
    bool truncate;
};
WMS_CASE_PRINTS_NAME(DamageCase)

class DamagedTable : public DbsAccessTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedTable, IsRefusedUnchanged)
{
    std::string bytes = readFile(parts());
    // The overwriting cases put in as many bytes as they take out, so the file keeps its real
    // length and only the one field is wrong.
    if (GetParam().truncate)
        bytes.resize(GetParam().at);
    else
        bytes.replace(GetParam().at, GetParam().bytes.size(), GetParam().bytes);
    writeFile(parts(), bytes);
    int result = -1;
    lookup(parts(), "name", "A001", &result);
    EXPECT_EQ(result, 0);
    char fmt[kPathSize];
    // fmt is not initialised, so the function has to write an empty string itself when it refuses
    // the table.
    GetDbsFmtNameFnV(fmt, parts().c_str());
    EXPECT_STREQ(fmt, "");
    // Compared with the damaged bytes and not with the table SetUp made, so a silent repair would
    // fail too.
    EXPECT_EQ(readFile(parts()), bytes);
}

// Rows from 2272 + 3 x 656 = 4240, 39 bytes each; column 2's record at
// 2272 + 656 + 656.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedTable,
                         ::testing::Values(DamageCase{"ColumnBeyondItsRow", 2272 + 2 * 656 + 8, "\x1D\0\0\0"s, false},
                                           DamageCase{"SizeOneOff", 4, "\x06\x11\0\0"s, false},
                                           DamageCase{"TruncatedInARow", 4240 + 39 + 10, "", true},
                                           DamageCase{"TruncatedInTheColumns", 3000, "", true},
                                           DamageCase{"HeaderOnly", 100, "", true}),
                         platform::testing::CaseName{});

// The open batch file's fields, cut at the buffer; UTF-8 tables converted
// to the object's character set.
TEST_F(DbsAccessTest, BatchFieldsAsStoredOrConverted)
{
    // 品名 in UTF-8, the table flagged as holding UTF-8 text.
    makeDbs(dir / "batch.dbs", DbsSpec{.columns = {{"code", 4}, {"name", 12}},
                                       .rows = {{"k1", "\xE5\x93\x81\xE5\x90\x8D"}},
                                       .header = [](dbs::DbsHeader& h) { h.linkFlags = dbs::kLinkUtf8; }});
    state().batchDbs = open(dir / "batch.dbs");
    ASSERT_TRUE(state().batchDbs);
    char buffer[16];
    ReadDbsFieldFnV(0, 1, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "\xE5\x93\x81\xE5\x90\x8D");
    // The last argument is the character set, and 128 asks for CP932. The two characters take six
    // bytes as stored in UTF-8 and four after the conversion.
    ReadDbsFieldExFnV(0, 1, buffer, sizeof buffer, 128);
    EXPECT_STREQ(buffer, "\x95\x69\x96\xBC") << "CP932";
    // The table has one row, so row 1 is the first one past the end. The buffer still holds the
    // name read before, so the empty text shows that the call clears it.
    ReadDbsFieldFnV(1, 1, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "") << "beyond the rows";
    ReadDbsFieldFnV(0, 5, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "") << "beyond the columns";
    state().batchDbs.reset();
    ReadDbsFieldFnV(0, 1, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "") << "no batch file";
}

TEST_F(DbsAccessTest, LinkFieldsFromTheFormatOrTheBatchFile)
{
    char buffer[32];
    ReadLinkFieldFnV(3, 0, 0, buffer, sizeof buffer, 0);
    EXPECT_STREQ(buffer, "");
    ReadLinkFieldFnV(0, 0, 0, buffer, sizeof buffer, 0);
    EXPECT_STREQ(buffer, "") << "an empty link";
    labelformat::encodeLink({parts().string(), "", ""}, state().format.file.header.links[1]);
    // Link 1, row 2, column 1, the last two counted from 0: the row of "A003" and its name.
    ReadLinkFieldFnV(1, 2, 1, buffer, sizeof buffer, 0);
    EXPECT_STREQ(buffer, "Washer");
    state().batchDbs = open(parts());
    // With 1 as the last argument the batch file is read in place of the link. Link 0 is still
    // empty, as the second call above showed, so "A001" can come from nowhere else.
    ReadLinkFieldFnV(0, 0, 0, buffer, sizeof buffer, 1);
    EXPECT_STREQ(buffer, "A001");
}

struct LongCase {
    const char* name;
    std::string field;
    std::int32_t value;
};
WMS_CASE_PRINTS_NAME(LongCase)

class FieldLong : public ::testing::TestWithParam<LongCase> {};

TEST_P(FieldLong, ReadsTheDecimalNumber)
{
    DbsColumn c;
    c.offset = 2;
    c.width = 6;
    // The field takes bytes 2 to 7, between "xx" and "99". Reading past the width would turn
    // "123456" into 12345699. A case's field may have at most 6 characters, or the padding length
    // would wrap round.
    const std::string row = "xx" + GetParam().field + std::string(6 - GetParam().field.size(), '\0') + "99";
    EXPECT_EQ(GetDbsFieldLongFnSL(c, row), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, FieldLong,
                         ::testing::Values(LongCase{"Plain", "123", 123}, LongCase{"LeadingBlanks", "  45", 45},
                                           LongCase{"Negative", "-7", -7}, LongCase{"StopsAtALetter", "12ab", 12},
                                           LongCase{"Empty", "", 0},
                                           LongCase{"FullWidthEndsBeforeTheNextField", "123456", 123456}),
                         platform::testing::CaseName{});

TEST_F(DbsAccessTest, FormatNameOfTheHeader)
{
    makeDbs(dir / "fmt.dbs", DbsSpec{.columns = {{"code", 4}}, .header = [](dbs::DbsHeader& h) {
                                         // makeDbs calls this after it has laid out the columns
                                         // and before it creates the file, so the path is part of
                                         // the header as written.
                                         dbs::setField(h.formatPath, dbs::kPathField, "/labels/shelf.fmt");
                                     }});
    char buffer[kPathSize];
    GetDbsFmtNameFnV(buffer, (dir / "fmt.dbs").c_str());
    EXPECT_STREQ(buffer, "/labels/shelf.fmt");
    // The buffer still holds the path from the first call, so this shows that a failure clears it.
    GetDbsFmtNameFnV(buffer, (dir / "missing.dbs").c_str());
    EXPECT_STREQ(buffer, "");
}

// Linked: a data source, link bit 0x4 without 0x1, and a database name.
struct LinkedCase {
    const char* name;
    std::uint32_t flags;
    const char* source;
    const char* dbName;
    int linked;
};
WMS_CASE_PRINTS_NAME(LinkedCase)

class Linked : public DbsAccessTest, public ::testing::WithParamInterface<LinkedCase> {};

TEST_P(Linked, ByHeaderAndColumns)
{
    const LinkedCase c = GetParam();
    // The first column carries a database name in all cases. That is why Utf8LookedUp counts as
    // linked although its second column has none: one named column is enough. Its flags 0x24 are
    // 0x20 with the look-up bit 0x4; 0x20 alone is not linked.
    makeDbs(dir / "l.dbs",
            DbsSpec{.columns = {{"code", 4, 0, "CODE"}, {"name", 4, 0, c.dbName}}, .header = [&](dbs::DbsHeader& h) {
                        h.linkFlags = c.flags;
                        dbs::setField(h.dataSource, dbs::kDataSourceField, c.source);
                    }});
    DbsHandle f = open(dir / "l.dbs");
    ASSERT_TRUE(f);
    EXPECT_EQ(IsLinkedDbsFnB(f.get()), c.linked);
}

INSTANTIATE_TEST_SUITE_P(Cases, Linked,
                         ::testing::Values(LinkedCase{"LookedUp", 0x4, "shop", "NAME", 1},
                                           LinkedCase{"Utf8LookedUp", 0x24, "shop", "", 1},
                                           LinkedCase{"RefreshedInstead", 0x5, "shop", "NAME", 0},
                                           LinkedCase{"NoDataSource", 0x4, "", "NAME", 0},
                                           LinkedCase{"NotLookedUp", 0x20, "shop", "NAME", 0}),
                         platform::testing::CaseName{});

TEST_F(DbsAccessTest, NoFileIsNotLinked)
{
    EXPECT_EQ(IsLinkedDbsFnB(nullptr), 0);
    DbsHandle none;
    // An empty handle is a valid argument and answers like a key that is not found.
    EXPECT_EQ(FindDbsRecordFnSL(none, "A001", -1), -1);
}

}  // namespace
}  // namespace printengine::testing
