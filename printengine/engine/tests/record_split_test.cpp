// The record splitter: delimited records against Python's csv module,
// which the project did not write, then a table of where the suite's rule
// differs from it on purpose, then fixed-width records, NumLoc and UnitLoc.
#include "engine_fixture.h"

#include "platform/testing.h"
#include "platform/text.h"
#include "record_split.h"

#include <cstdio>
#include <string>
#include <vector>

namespace printengine::testing {
namespace {

using Fields = std::vector<std::string>;

// Each record's fields as Python's csv reader gives them (bytes carried
// through as Latin-1, so that CP932 stays byte for byte).
std::vector<Fields> csvFields(const std::vector<std::string>& records)
{
    platform::testing::TempDir dir;
    std::string lines;
    for (const std::string& r : records) lines += r + "\n";
    platform::testing::writeFile(dir / "in.txt", lines);
    const std::string command =
        "python3 -c \"import csv,sys;"
        "[sys.stdout.buffer.write(chr(31).join(r).encode('latin-1')+chr(30).encode()) for r in "
        "csv.reader(open(sys.argv[1],encoding='latin-1',newline=''))]\" '" +
        (dir / "in.txt").string() + "'";
    std::vector<Fields> out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::string all;
        char block[4096];
        for (std::size_t n; (n = std::fread(block, 1, sizeof block, pipe)) > 0;) all.append(block, n);
        ::pclose(pipe);
        std::size_t start = 0;
        for (std::size_t end; (end = all.find('\x1e', start)) != std::string::npos; start = end + 1) {
            Fields f;
            const std::string line = all.substr(start, end - start);
            std::size_t a = 0;
            for (std::size_t b; (b = line.find('\x1f', a)) != std::string::npos; a = b + 1)
                f.push_back(line.substr(a, b - a));
            f.push_back(line.substr(a));
            out.push_back(f);
        }
    }
    return out;
}

// k input targets of width bytes each, then the quantity and the flag.
struct Targets {
    explicit Targets(std::size_t k, std::uint16_t width = 20, std::uint16_t quantityWidth = 8)
    {
        std::uint32_t at = 0;
        for (std::size_t i = 0; i < k; ++i, at += width) pairs.push_back({at, width});
        pairs.push_back({at, quantityWidth});
        pairs.push_back({at + quantityWidth, 1});
        scratch.assign(at + quantityWidth + 2, '\x7f');
    }
    int split(const std::string& record, const RecordForm& form = {}, const SplitOptions& o = {})
    {
        return SplitPrintDataFnSW(pairs, record, scratch.data(), form, o);
    }
    // The value of pair i up to its first zero byte.
    std::string value(std::size_t i) const
    {
        const std::string raw = scratch.substr(pairs[i].offset, pairs[i].width);
        return raw.substr(0, raw.find('\0'));
    }
    std::vector<FieldPair> pairs;
    std::string scratch;
};

// NumLoc beyond the record's fields: every field is an input value, kept
// as the record has it (no blanks stripped), like the csv reader does.
RecordForm located(std::size_t k)
{
    RecordForm f;
    f.numLoc = static_cast<std::uint16_t>(k + 1);
    return f;
}

const std::vector<std::string> kAgreeing = {
    "A,B,C",
    "\"A\",B,\"C\"",
    "\"A,B\",C,D",
    ",,",
    "A, B ,C",
    "\"\",x,\"\"",
    "\x95\x94\x95\x69,\x96\xbc,\"\x8f\xa4\x95\x69,\x96\xbc\"",  // CP932 with a quoted comma
    "5\",6,7",                                                  // a quote inside an unquoted field
};

TEST(RecordSplit, DelimitedRecordsGiveTheFieldsPythonsCsvReaderGives)
{
    const std::vector<Fields> expected = csvFields(kAgreeing);
    ASSERT_EQ(expected.size(), kAgreeing.size()) << "python3 is needed (scripts/deps)";
    for (std::size_t r = 0; r < kAgreeing.size(); ++r) {
        const std::size_t k = expected[r].size();
        Targets t(k);
        ASSERT_EQ(t.split(kAgreeing[r], located(k)), 1) << kAgreeing[r];
        for (std::size_t i = 0; i < k; ++i) EXPECT_EQ(t.value(i), expected[r][i]) << kAgreeing[r] << " field " << i;
    }
}

// Where the suite's rule is not the csv reader's: a quote ends a quoted
// field only before the delimiter, a line feed or the end of the record,
// so the warehouse program's fields (values::QuotePrintField) arrive as they
// were written.
struct Difference {
    const char* name;
    std::string record;
    Fields ours;  // empty: the split fails
    Fields csv;
};

const Difference kDifferences[] = {
    {"doubled_quote_stays", "\"A\"\"B\",C", {"A\"\"B", "C"}, {"A\"B", "C"}},
    {"quote_inside_quoted_stays", "\"5\"\",X", {"5\"", "X"}, {"5\",X\n"}},
    {"quote_before_text_stays", "\"A\"B\",C", {"A\"B", "C"}, {"AB\"", "C"}},
    {"unclosed_quote_fails", "\"A,B", {}, {"A,B\n"}},
    {"closing_quote_before_line_feed_ends_the_record", "\"A\"\nB", {"A", ""}, {"A"}},
};

class RecordDifference : public ::testing::TestWithParam<Difference> {};

TEST_P(RecordDifference, FollowsTheSuitesRule)
{
    const Difference& d = GetParam();
    if (d.record.find('\n') == std::string::npos) {
        const std::vector<Fields> csv = csvFields({d.record});
        ASSERT_EQ(csv.size(), 1u);
        EXPECT_EQ(csv[0], d.csv) << "what the csv reader gives";
    }
    Targets t(2);
    if (d.ours.empty()) {
        EXPECT_EQ(t.split(d.record, located(2)), kSplitFailed);
        return;
    }
    ASSERT_EQ(t.split(d.record, located(2)), 1);
    for (std::size_t i = 0; i < d.ours.size(); ++i) EXPECT_EQ(t.value(i), d.ours[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Engine, RecordDifference, ::testing::ValuesIn(kDifferences),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordSplit, QuotedFieldAsTheWarehouseProgramWritesItComesBackWhole)
{
    // What values::QuotePrintField makes of 5" and of a three-character
    // double-byte name (a blank before the closing quote).
    const std::string name = platform::text::cp932("部品名");
    Targets t(2);
    ASSERT_EQ(t.split("\"5\"\",\"" + name + " \"", located(2)), 1);
    EXPECT_EQ(t.value(0), "5\"");
    EXPECT_EQ(t.value(1), name + " ");
}

// ---- Head records: the documented examples ------------------------------

TEST(RecordSplit, HeadRecordOfTwoFieldsForThreeTargets)
{
    // Three input objects of width 4: the last two pairs are the quantity
    // and the flag, as the head road builds them.
    std::vector<FieldPair> pairs = {{0, 4}, {4, 4}, {8, 4}};
    std::string scratch(13, '\x7f');
    ASSERT_EQ(SplitPrintDataFnSW(pairs, "A,B", scratch.data(), {}, {}), 1);
    EXPECT_EQ(scratch.substr(0, 12), std::string("A\0\0\0B\0\0\0\0\0\0\0", 12));
    ASSERT_EQ(SplitPrintDataFnSW(pairs, "A", scratch.data(), {}, {}), 1);
    EXPECT_EQ(scratch.substr(0, 12), std::string("A\0\0\0"
                                                 "1\0\0\0\0\0\0\0",
                                                 12));
    SplitOptions printNumber;
    printNumber.activePrintNumber = true;
    ASSERT_EQ(SplitPrintDataFnSW(pairs, "A", scratch.data(), {}, printNumber), 1);
    EXPECT_EQ(scratch.substr(4, 1), "0");
}

TEST(RecordSplit, TrailingBlanksGoWithoutNumLocAndStayWithIt)
{
    Targets t(2);
    ASSERT_EQ(t.split("AB  ,C"), 1);
    EXPECT_EQ(t.value(0), "AB");
    ASSERT_EQ(t.split("AB  ,C", located(2)), 1);
    EXPECT_EQ(t.value(0), "AB  ");
}

TEST(RecordSplit, CutsNeverSplitADoubleByteCharacter)
{
    const std::string kanji = platform::text::cp932("部品");  // 4 bytes
    Targets t(1, 3);
    ASSERT_EQ(t.split("A" + kanji, located(1)), 1);
    EXPECT_EQ(t.value(0), "A" + kanji.substr(0, 2));
}

TEST(RecordSplit, NumLocTakesTheQuantityOutOfTheFields)
{
    // X, Y, 123456 and Z for three input objects with NumLoc 3: the
    // values X, Y and Z, the quantity 123456 and the flag.
    RecordForm f;
    f.numLoc = 3;
    Targets t(3);
    SplitOptions o;
    o.writeFlag = true;
    ASSERT_EQ(t.split("X,Y,123456,Z,1", f, o), 1);
    EXPECT_EQ(t.value(0), "X");
    EXPECT_EQ(t.value(1), "Y");
    EXPECT_EQ(t.value(2), "Z");
    EXPECT_EQ(t.value(3), "123456");
    EXPECT_EQ(t.value(4), "1");
}

TEST(RecordSplit, QuantityKeepsItsRightmostDigits)
{
    RecordForm f;
    f.numLoc = 1;
    Targets t(1, 20, 4);
    ASSERT_EQ(t.split("1234567,A", f), 1);
    EXPECT_EQ(t.value(1), "4567");
    EXPECT_EQ(t.value(0), "A");
}

TEST(RecordSplit, UnitLocTakesTheUnitCountWhenRecordsCarryOne)
{
    RecordForm f;
    f.numLoc = 2;
    f.unitLoc = 1;
    // Two input objects, the unit count, the quantity and the flag.
    std::vector<FieldPair> pairs = {{0, 4}, {4, 4}, {8, 6}, {14, 8}, {22, 1}};
    std::string scratch(24, '\x7f');
    SplitOptions o;
    o.unitCount = true;
    ASSERT_EQ(SplitPrintDataFnSW(pairs, "12,30,A,B", scratch.data(), f, o), 1);
    EXPECT_EQ(scratch.substr(0, 1), "A");
    EXPECT_EQ(scratch.substr(4, 1), "B");
    EXPECT_EQ(scratch.substr(8, 2), "12");
    EXPECT_EQ(scratch.substr(14, 2), "30");
}

TEST(RecordSplit, SourceObjectsReplaceQuantityAndUnitCount)
{
    std::vector<FieldPair> pairs = {{0, 4}, {4, 3}, {7, 8}, {15, 1}};
    std::string scratch(17, '\x7f');
    SplitOptions o;
    o.unitCount = true;
    o.unitSource = "12345";
    o.quantitySource = "0042";
    ASSERT_EQ(SplitPrintDataFnSW(pairs, "A", scratch.data(), {}, o), 1);
    EXPECT_EQ(scratch.substr(4, 3), "345");
    EXPECT_EQ(scratch.substr(7, 3), std::string("42\0", 3));
}

// ---- Fixed-width records -------------------------------------------------

TEST(RecordSplit, FixedWidthRecordShorterThanTheWidthsZeroPadsTheRest)
{
    RecordForm f;
    f.delimiter = 0;
    Targets t(3, 4);
    ASSERT_EQ(t.split("ABCDEF", f), 1);
    EXPECT_EQ(t.value(0), "ABCD");
    EXPECT_EQ(t.value(1), "EF");
    EXPECT_EQ(t.value(2), "");
    EXPECT_EQ(t.value(3), "1");  // the quantity was not reached
}

TEST(RecordSplit, FixedWidthFieldsSkipTheirQuotesAndTakeNumLen)
{
    RecordForm f;
    f.delimiter = 1;
    f.numLoc = 2;
    f.numLen = 3;
    Targets t(1, 4);
    SplitOptions o;
    o.writeFlag = true;
    ASSERT_EQ(t.split("\"ABCD\"0129", f, o), 1);
    EXPECT_EQ(t.value(0), "ABCD");
    EXPECT_EQ(t.value(1), "012");
    EXPECT_EQ(t.value(2), "9");
}

TEST_F(EngineTest, RecordFormComesFromTheSettings)
{
    ini("[System Data]\r\nTextForm=0200,0100\r\nNumLoc=4\r\nNumLen=5\r\nUnitLoc=2\r\nUnitLen=3\r\n");
    const RecordForm plain = LoadRecordFormFnV(false);
    EXPECT_EQ(plain.delimiter, ';');
    EXPECT_EQ(plain.quote, '\'');
    EXPECT_EQ(plain.numLoc, 4);
    EXPECT_EQ(plain.numLen, 5);
    EXPECT_EQ(plain.unitLoc, 0);
    EXPECT_EQ(plain.unitLen, 6);
    const RecordForm units = LoadRecordFormFnV(true);
    EXPECT_EQ(units.unitLoc, 2);
    EXPECT_EQ(units.unitLen, 3);
}

}  // namespace
}  // namespace printengine::testing
