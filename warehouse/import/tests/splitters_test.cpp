// The two line splitters on CP932 lines: comma-separated lines with quotes,
// tabs, trailing commas and leading blanks, plain ones compared with
// Python's csv module; fixed widths counted in bytes with double-byte
// characters, short and long lines.
#include "warehouse/import/splitters.h"

#include "platform/test_cases.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "python_answers.h"

#include <gtest/gtest.h>

namespace hostimport {
namespace {

using Texts = std::vector<std::string>;

// The CP932 bytes of a UTF-8 text, made by iconv rather than by our own
// converter.
std::string sjis(const std::string& utf8)
{
    return platform::testing::iconvProgram("UTF-8", "CP932", utf8);
}

struct CsvCase {
    std::string name;
    std::string line;  // UTF-8
    Texts fields;      // from zero
};
WMS_CASE_PRINTS_NAME(CsvCase)

const CsvCase kCsvCases[] = {
    {"DoubledQuoteInsideQuotesIsOneQuote", "\"a\"\"b\",c", {"a\"b", "c"}},
    {"QuotedCommaBelongsToTheField", "\"x,y\",z", {"x,y", "z"}},
    {"QuotedTabBelongsToTheField", "\"p\tq\"\tr", {"p\tq", "r"}},
    {"TabOutsideQuotesSeparates", "a\tb,c", {"a", "b", "c"}},
    {"TrailingCommaGivesAnEmptyLastField", "ab,cd,", {"ab", "cd", ""}},
    {"NoSeparatorIsOneField", "ab", {"ab"}},
    {"TwoCommasAreThreeEmptyFields", ",,", {"", "", ""}},
    {"LeadingBlanksOnlyLeaveTheFirstField", "   a, b ,c", {"a", "b", "c"}},
    {"EmptyQuotedFieldAddsNothing", "\"\",x", {"", "x"}},
    {"QuotesInsideAFieldSwitchAndVanish", "a\"b,c\"d,e", {"ab,cd", "e"}},
    {"QuoteAsLastCharacterIsDropped", "ab\"", {"ab"}},
    {"BlanksInsideQuotesAreTrimmedToo", "\" q \",r", {"q", "r"}},
    {"DoubleByteTextNeedsNothingSpecial", "品名,\"東京,大阪\",表示", {"品名", "東京,大阪", "表示"}},
    {"SecondByteLikeABackslashStaysInItsCharacter", "ソ表\\,x", {"ソ表\\", "x"}},
};

class CsvLines : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvLines, SplitAsTheRulesSay)
{
    const CsvCase& c = GetParam();
    EXPECT_EQ(ReadALineFromCSV(sjis(c.line), true), c.fields);
    Texts fromOne = c.fields;
    fromOne.insert(fromOne.begin(), "");
    const FieldArray one = ReadALineFromCSV(sjis(c.line), false);
    EXPECT_EQ(one, fromOne);
    EXPECT_EQ(FieldCount(one, false), c.fields.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvLines, ::testing::ValuesIn(kCsvCases), platform::testing::CaseName{});

// Plain comma-separated lines, where the host's writers and Python's csv
// reader agree: fields joined by '|' on Python's side.
const Texts kPlainLines = {
    "a,b,c", "\"a,b\",c", "\"a\"\"b\",c",       "a,,c",         "a,b,",
    "x",     "\"\",y",    "\"東京,大阪\",品番", "1,\"\",\"2\"", "ORD01,20260203,P-100,12.5",
};

TEST(PlainCsvLines, AgreeWithPythonsCsvReader)
{
    const std::vector<std::string> python = frame::testing::pythonAnswers(
        "import csv, sys\nfor line in sys.stdin:\n    print('|'.join(next(csv.reader([line.rstrip('\\n')]))))\n",
        kPlainLines);
    ASSERT_EQ(python.size(), kPlainLines.size()) << "python3 is needed (scripts/deps)";
    for (std::size_t i = 0; i < kPlainLines.size(); ++i) {
        const FieldArray fields = ReadALineFromCSV(sjis(kPlainLines[i]), true);
        std::string joined;
        for (std::size_t f = 0; f < fields.size(); ++f) joined += (f ? "|" : "") + fields[f];
        EXPECT_EQ(joined, python[i]) << kPlainLines[i];
    }
}

struct WidthCase {
    std::string name;
    std::vector<int> widths;
    std::string line;  // UTF-8
    Texts fields;      // from one, slot 0 left out
};
WMS_CASE_PRINTS_NAME(WidthCase)

const WidthCase kWidthCases[] = {
    {"SevenBytesGiveThreeThreeAndOne", {3, 3, 3}, "abcdefg", {"abc", "def", "g"}},
    {"SixBytesGiveOnlyTwoFields", {3, 3, 3}, "abcdef", {"abc", "def"}},
    {"TenBytesLoseTheirTail", {3, 3, 3}, "abcdefghij", {"abc", "def", "ghi"}},
    {"DoubleByteCharacterCountsTwo", {2, 1}, "東x", {"東", "x"}},
    {"DoubleByteFieldsByBytes", {4, 2, 3}, "東京品1 2", {"東京", "品", "1 2"}},
    {"FieldsAreNotTrimmed", {3, 3}, " a  b ", {" a ", " b "}},
    {"ShortLineStopsTheCutting", {2, 2, 2}, "ab", {"ab"}},
    {"CutCharacterBelongsToNeither", {3, 2}, "表示x", {"表", "x"}},
    {"CutSecondByteIsNoBackslash", {1, 3}, "表ab", {"", "ab"}},
    {"MoreWidthsThanTheLineNeeds", {1, 1, 1, 1}, "xyz", {"x", "y", "z"}},
};

class WidthLines : public ::testing::TestWithParam<WidthCase> {};

TEST_P(WidthLines, CutByBytes)
{
    const WidthCase& c = GetParam();
    Texts fromOne = c.fields;
    fromOne.insert(fromOne.begin(), "");
    EXPECT_EQ(ReadALineFromLength(sjis(c.line), c.widths, false), fromOne);
    EXPECT_EQ(ReadALineFromLength(sjis(c.line), c.widths, true), c.fields);
}

INSTANTIATE_TEST_SUITE_P(Cases, WidthLines, ::testing::ValuesIn(kWidthCases), platform::testing::CaseName{});

// Lines holding bytes that are no CP932 text, or a NUL: the fields they
// stand in are named (from one), whatever splitter cuts the line; the
// others come through as they are.
struct BadBytesCase {
    std::string name;
    std::vector<int> widths;  // empty: comma-separated
    std::string line;         // CP932 bytes
    Texts fields;             // from one, slot 0 left out
    std::vector<std::size_t> bad;
};
WMS_CASE_PRINTS_NAME(BadBytesCase)

const std::string kNul(1, '\0');
const std::string kFffd = "\xEF\xBF\xBD";

const BadBytesCase kBadBytesCases[] = {
    {"PairThatIsNoCharacter", {}, "a,\x85\x40,b", {"a", kFffd, "b"}, {2}},
    {"LeadByteAtTheEnd", {}, "a,b\x81", {"a", "b" + kFffd}, {2}},
    {"LeadByteBeforeACommaLeavesTheComma", {}, "\x81,b", {kFffd, "b"}, {1}},
    {"LoneTrailByte",
     {},
     "\x80"
     "x,y",
     {kFffd + "x", "y"},
     {1}},
    {"ByteThatStartsNothing", {}, "x,\xFD", {"x", kFffd}, {2}},
    {"NulInsideAField", {}, "ab" + kNul + "c,d", {"ab" + kNul + "c", "d"}, {1}},
    {"NulInsideQuotes", {}, "\"a" + kNul + "\",\xFF", {"a" + kNul, kFffd}, {1, 2}},
    {"DoubleByteTextIsNoFault", {}, sjis("東京,表"), {"東京", "表"}, {}},
    {"FixedWidthLoneTrailByte",
     {2, 2},
     "ab\xA0"
     "c",
     {"ab", kFffd + "c"},
     {2}},
    {"FixedWidthNul", {2, 2}, kNul + "bcd", {kNul + "b", "cd"}, {1}},
    {"FixedWidthPairThatIsNoCharacter",
     {2, 2},
     "\x85\x40"
     "cd",
     {kFffd, "cd"},
     {1}},
    {"FixedWidthCutCharacterIsNoFault", {3, 2}, sjis("表示x"), {"表", "x"}, {}},
};

class BadBytesLines : public ::testing::TestWithParam<BadBytesCase> {};

TEST_P(BadBytesLines, NameTheFieldsTheyStandIn)
{
    const BadBytesCase& c = GetParam();
    Texts fromOne = c.fields;
    fromOne.insert(fromOne.begin(), "");
    std::vector<std::size_t> bad;
    const FieldArray fields =
        c.widths.empty() ? ReadALineFromCSV(c.line, false, &bad) : ReadALineFromLength(c.line, c.widths, false, &bad);
    EXPECT_EQ(fields, fromOne);
    EXPECT_EQ(bad, c.bad);
    // From zero the same fields are named one lower.
    std::vector<std::size_t> fromZero;
    if (c.widths.empty())
        ReadALineFromCSV(c.line, true, &fromZero);
    else
        ReadALineFromLength(c.line, c.widths, true, &fromZero);
    std::vector<std::size_t> lower;
    for (const std::size_t b : c.bad) lower.push_back(b - 1);
    EXPECT_EQ(fromZero, lower);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadBytesLines, ::testing::ValuesIn(kBadBytesCases), platform::testing::CaseName{});

}  // namespace
}  // namespace hostimport
