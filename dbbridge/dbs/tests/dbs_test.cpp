// The DBS layout against fixtures packed by hand from the layout tables
// (tests/data/make_fixtures.py), our own writer against those bytes, and
// damaged files, which must be refused without a crash.
#include "dbbridge/dbs.h"

#include "platform/test_cases.h"
#include "platform/testing.h"

#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <string>

namespace dbbridge::dbs {
namespace {

namespace fs = std::filesystem;
using platform::testing::readFile;
using platform::testing::writeFile;
using namespace std::string_literals;

fs::path fixture(const char* name)
{
    return platform::testing::sourceDir() / "dbbridge/dbs/tests/data" / name;
}

std::unique_ptr<DbsReader> openFixture(const char* name, bool acceptOld = true)
{
    Fault fault = Fault::None;
    auto r = DbsReader::open(fixture(name), &fault, acceptOld);
    EXPECT_TRUE(r) << static_cast<int>(fault);
    return r;
}

TEST(DbsFixture, HeaderFieldsAtTheirOffsets)
{
    auto r = openFixture("three_by_five.dbs");
    ASSERT_TRUE(r);
    const DbsHeader& h = r->header();
    EXPECT_EQ(h.version, '3');
    EXPECT_EQ(h.fileSize, 4435u);
    EXPECT_EQ(h.rowLength, 39u);
    EXPECT_EQ(h.rowCount, 5u);
    EXPECT_EQ(h.columnCount, 3u);
    EXPECT_EQ(h.keyColumn, 1u);
    EXPECT_EQ(h.linkFlags, kLinkLookup);
    EXPECT_EQ(h.recordDefaults[2], 9999u);
    EXPECT_EQ(h.recordColumns[0], 3u);
    EXPECT_EQ(h.historyCounter, 42u);
    EXPECT_EQ(fieldText(h.user, kUserField), "labeluser");
    EXPECT_EQ(fieldText(h.dataSource, kDataSourceField), "shopdb");
    EXPECT_EQ(fieldText(h.formatPath, kPathField), "/labels/shelf.fmt");
    EXPECT_EQ(h.tableName(), "public.item");
    EXPECT_EQ(h.mirrorPath(), "/labels/shelf.txt");
    EXPECT_EQ(h.tableArea[kFontCharsetAt - kTableAreaAt], 128);

    ASSERT_EQ(r->columns().size(), 3u);
    const DbsColumn& name = r->columns()[1];
    EXPECT_EQ(name.offset, 8u);
    EXPECT_EQ(name.width, 20u);
    EXPECT_EQ(name.flags, kColumnDoubleByte);
    EXPECT_EQ(name.sourceMode, 2u);
    EXPECT_EQ(fieldText(name.fieldName, kNameField), "\x95\x69\x96\xBC");  // 品名
    EXPECT_EQ(r->columns()[2].flags, kColumnNumeric);
}

TEST(DbsFixture, ValuesBySeeking)
{
    auto r = openFixture("three_by_five.dbs");
    ASSERT_TRUE(r);
    // Second column of the fifth row: 2272 + 3 x 656 + 4 x 39 + 8.
    EXPECT_EQ(valuePosition(r->header(), r->columns()[1], 4), 4404u);
    EXPECT_EQ(r->value(4, 1), "Fifth row text");
    EXPECT_EQ(r->value(1, 1), "\x95\x5C\x8E\xA6\x94\xC2");  // 表示板: 0x5C as a second byte
    EXPECT_EQ(r->value(2, 1), "");
    EXPECT_EQ(r->value(4, 2), "12345678901");  // a value as wide as its column has no NUL
    EXPECT_FALSE(r->value(5, 0));
    EXPECT_FALSE(r->value(0, 3));
    EXPECT_EQ(r->row(0)->size(), 39u);
}

TEST(DbsFixture, FindRowByKeyOrNumber)
{
    auto r = openFixture("three_by_five.dbs");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->findRow("A003"), 2u);
    EXPECT_FALSE(r->findRow("A00"));  // compared whole
    EXPECT_FALSE(r->findRow("A006"));
}

TEST(DbsFixture, OldVersionHas360ByteHeader)
{
    auto r = openFixture("old_version1.dbs");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->header().headerBytes(), 360u);
    EXPECT_EQ(r->value(1, 0), "345678");
    EXPECT_EQ(r->columns()[0].databaseName(), "DBNO");
    EXPECT_EQ(r->findRow("2"), 1u);  // key column 0: the 1-based row number
    EXPECT_FALSE(r->findRow("3"));
    EXPECT_FALSE(r->findRow("0"));

    Fault fault = Fault::None;
    EXPECT_FALSE(DbsReader::open(fixture("old_version1.dbs"), &fault, false));
    EXPECT_EQ(fault, Fault::OldVersion);
}

// write -> read -> write: what we read encodes back to the very bytes, and
// our writer makes the same file from the decoded parts.
TEST(DbsRoundTrip, SameBytes)
{
    for (const char* name : {"three_by_five.dbs", "old_version1.dbs"}) {
        SCOPED_TRACE(name);
        const std::string bytes = readFile(fixture(name));
        auto r = openFixture(name);
        ASSERT_TRUE(r);
        const std::size_t hb = r->header().headerBytes();
        EXPECT_EQ(encodeHeader(r->header()), bytes.substr(0, hb));

        platform::testing::TempDir dir;
        const fs::path copy = dir / "copy.dbs";
        std::FILE* f = std::fopen(copy.c_str(), "w+b");
        ASSERT_TRUE(f);
        DbsWriter w(f);
        w.begin(r->header(), r->columns());
        for (std::uint32_t i = 0; i < r->header().rowCount; ++i) w.addRow(*r->row(i));
        w.finish();
        std::fclose(f);
        EXPECT_EQ(readFile(copy), bytes);
    }
}

TEST(DbsLayout, SizeOfTheWorkedExample)
{
    DbsHeader h;
    std::vector<DbsColumn> cols(3);
    cols[0].width = 8;
    cols[1].width = 20;
    cols[2].width = 11;
    layOut(h, cols);
    h.rowCount = 5;
    EXPECT_EQ(h.rowLength, 39u);
    EXPECT_EQ(cols[2].offset, 28u);
    EXPECT_EQ(h.expectedSize(), 4435u);
}

TEST(DbsLayout, TableNameLeavesTheRestOfTheArea)
{
    auto r = openFixture("three_by_five.dbs");
    ASSERT_TRUE(r);
    DbsHeader h = r->header();
    h.setTableName(std::string(5000, 't'));
    EXPECT_EQ(h.tableName().size(), kTableNameMax);
    EXPECT_EQ(h.mirrorPath(), "/labels/shelf.txt");
    h.setTableName("x");
    EXPECT_EQ(h.tableName(), "x");
    EXPECT_EQ(h.tableArea[kFontCharsetAt - kTableAreaAt], 128);
}

struct FitCase {
    const char* name;
    std::string value;
    std::size_t width;
    bool utf8;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(FitCase)

class FitValue : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitValue, CutsOnACharacterAndPadsWithNul)
{
    EXPECT_EQ(fitValue(GetParam().value, GetParam().width, GetParam().utf8), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitValue,
    ::testing::Values(FitCase{"ShortPadded", "ab", 4, false, "ab\0\0"s}, FitCase{"Exact", "abcd", 4, false, "abcd"},
                      FitCase{"LongCut", "abcdef", 4, false, "abcd"},
                      // 表示 in CP932; a cut after 3 bytes would leave half of 示.
                      FitCase{"DoubleByteNotSplit", "\x95\x5C\x8E\xA6", 3, false, "\x95\x5C\0"s},
                      FitCase{"HalfWidthKana", "\xB1\xB2\xB3", 2, false, "\xB1\xB2"},
                      // あい in UTF-8 (3 bytes each) in a file with UTF-8 text.
                      FitCase{"Utf8NotSplit", "\xE3\x81\x82\xE3\x81\x84", 5, true, "\xE3\x81\x82\0\0"s},
                      FitCase{"EmptyIsAllNul", "", 3, false, "\0\0\0"s}),
    platform::testing::CaseName{});

// Damaged copies of the fixture, each refused with its fault.
struct DamageCase {
    const char* name;
    std::size_t at;
    std::string bytes;  // written over the file at `at`
    Fault fault;
};
WMS_CASE_PRINTS_NAME(DamageCase)

class Damaged : public ::testing::TestWithParam<DamageCase> {};

TEST_P(Damaged, IsRefused)
{
    std::string bytes = readFile(fixture("three_by_five.dbs"));
    bytes.replace(GetParam().at, GetParam().bytes.size(), GetParam().bytes);
    platform::testing::TempDir dir;
    writeFile(dir / "bad.dbs", bytes);
    Fault fault = Fault::None;
    EXPECT_FALSE(DbsReader::open(dir / "bad.dbs", &fault));
    EXPECT_EQ(fault, GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Damaged,
    ::testing::Values(DamageCase{"SizeOneByteMore", 4, "\x54\x11\0\0"s, Fault::Structure},  // 4436
                      DamageCase{"SizeOneByteLess", 4, "\x52\x11\0\0"s, Fault::Structure},  // 4434
                      DamageCase{"SixRowsInAFileOfFive", 76, "\x06\0\0\0"s, Fault::Structure},
                      DamageCase{"NotD", 0, "X", Fault::NotDbs}, DamageCase{"Version4", 1, "4", Fault::NotDbs},
                      DamageCase{"TooManyColumns", 92, "\xFB\0"s, Fault::Structure},
                      // The last column pushed past the end of the row.
                      DamageCase{"ColumnBeyondTheRow", 2272 + 2 * 656 + 8, "\x1D\0\0\0"s, Fault::Structure}),
    platform::testing::CaseName{});

// Reads everything a reader can reach; a damaged file must give a refusal
// or values, never a crash or a read outside the file.
void readAll(const fs::path& path)
{
    Fault fault = Fault::None;
    auto r = DbsReader::open(path, &fault);
    if (!r) {
        EXPECT_NE(fault, Fault::None);
        return;
    }
    for (std::uint32_t row = 0; row < r->header().rowCount && row < 64; ++row)
        for (std::size_t c = 0; c < r->columns().size(); ++c) ASSERT_TRUE(r->value(row, c));
    r->findRow("A003");
}

TEST(DbsFuzz, TruncationsAreRefused)
{
    const std::string bytes = readFile(fixture("three_by_five.dbs"));
    platform::testing::TempDir dir;
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        writeFile(dir / "cut.dbs", bytes.substr(0, n));
        Fault fault = Fault::None;
        ASSERT_FALSE(DbsReader::open(dir / "cut.dbs", &fault)) << n;
        ASSERT_NE(fault, Fault::None);
    }
}

TEST(DbsFuzz, BitFlipsNeverCrash)
{
    const std::string bytes = readFile(fixture("three_by_five.dbs"));
    platform::testing::TempDir dir;
    std::mt19937 random(20240607);
    // Every byte once with a chosen bit, then a bounded number of random
    // multi-byte damages.
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::string b = bytes;
        b[at] = static_cast<char>(b[at] ^ (1 << (at % 8)));
        writeFile(dir / "flip.dbs", b);
        readAll(dir / "flip.dbs");
    }
    for (int i = 0; i < 2000; ++i) {
        std::string b = bytes;
        for (int k = 0; k < 4; ++k) b[random() % b.size()] = static_cast<char>(random());
        writeFile(dir / "flip.dbs", b.substr(0, b.size() - random() % 2));
        readAll(dir / "flip.dbs");
    }
}

}  // namespace
}  // namespace dbbridge::dbs
