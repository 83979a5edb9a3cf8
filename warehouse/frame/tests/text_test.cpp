// The small routines around statements and results: field splitters,
// the result file's lines, quoting, the date expression and the
// installation folders.
#include "platform/text.h"
#include "platform/test_cases.h"
#include "platform/testing.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace frame {
namespace {

struct SplitCase {
    std::string name;
    std::string line;
    std::size_t upperBound;
    bool tabOnly;
    int count;
    std::vector<std::string> fields;  // from index 1
};
WMS_CASE_PRINTS_NAME(SplitCase)

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, StoresFieldsFromIndexOne)
{
    const SplitCase& c = GetParam();
    std::vector<std::string> f(c.upperBound + 1, "unset");
    ASSERT_EQ(SplitFields(c.line, f, c.tabOnly), c.count);
    for (std::size_t i = 0; i < c.fields.size(); ++i) EXPECT_EQ(f[i + 1], c.fields[i]) << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Fields, Split,
                         ::testing::Values(SplitCase{"CommasAndTabs", "a,b\tc", 5, false, 3, {"a", "b", "c"}},
                                           SplitCase{"TabOnlyKeepsCommas", "a,b\tc", 5, true, 2, {"a,b", "c"}},
                                           SplitCase{"FullArrayDropsTheRest", "a,b,c,d", 2, false, 2, {"a", "b"}},
                                           SplitCase{"StopsAtTheLineEnd", "a,b\r\nc,d", 5, false, 2, {"a", "b"}},
                                           SplitCase{"EmptyLineIsOneEmptyField", "", 3, false, 1, {""}},
                                           SplitCase{"FieldsAreNotTrimmed", " a , b ", 3, false, 2, {" a ", " b "}},
                                           SplitCase{
                                               "TrailingSeparatorGivesAnEmptyLastField", "a,", 3, false, 2, {"a", ""}}),
                         platform::testing::CaseName{});

TEST(Split, OverlongLineFails)
{
    std::vector<std::string> f(3);
    EXPECT_EQ(SplitFields(std::string(32768, 'x'), f, false), -1);
    EXPECT_EQ(SplitFields(std::string(32767, 'x'), f, false), 1);
    // The limit counts characters: 32 767 of them in Japanese are three
    // times as many bytes.
    std::string kanji;
    for (int i = 0; i < 32767; ++i) kanji += "部";
    EXPECT_EQ(SplitFields(kanji, f, false), 1);
    EXPECT_EQ(SplitFields(kanji + "部", f, false), -1);
    std::vector<std::string> one(1);
    EXPECT_EQ(SplitFields("a,b", one, false), -1);  // no room for a field
}

// A result file's bytes (CP932, the header line first) and the data lines
// read from it.
struct ResultFileCase {
    std::string name;
    std::string bytes;
    std::vector<std::string> lines;
};
WMS_CASE_PRINTS_NAME(ResultFileCase)

class ResultFileLines : public ::testing::TestWithParam<ResultFileCase> {};

TEST_P(ResultFileLines, SkipTheHeaderAndDropTheLineEnds)
{
    platform::testing::TempDir dir;
    const std::string path = (dir / "SQLTemp.txt").string();
    platform::testing::writeFile(path, GetParam().bytes);
    EXPECT_EQ(QueryResultLines(path), GetParam().lines);
}

const std::string kReplacement = "\xEF\xBF\xBD";

INSTANTIATE_TEST_SUITE_P(
    Files, ResultFileLines,
    ::testing::Values(
        ResultFileCase{"HeaderOnly", "orderno\tname\r\n", {}},
        ResultFileCase{"HeaderWithoutLineEnd", "orderno", {}},
        ResultFileCase{"Empty", "", {}},
        ResultFileCase{"CrLfLfAndNoEndOnTheLast", "h\r\nx\t1\r\ny\t2\nz\t3", {"x\t1", "y\t2", "z\t3"}},
        ResultFileCase{"EmptyLinesStayButNoneAfterTheLastEnd", "h\r\n\r\nx\r\n\r\n", {"", "x", ""}},
        ResultFileCase{"CarriageReturnInsideALineStays", "h\r\na\rb\r\n", {"a\rb"}},
        // 日本, 出荷 and half-width ｶﾅ in CP932; the header is Japanese too.
        ResultFileCase{"JapaneseTexts",
                       "\x96\xbc\x8f\xcc\r\n\x93\xfa\x96{\t\x8fo\x89\xd7\r\n\xb6\xc5\r\n",
                       {"日本\t出荷", "ｶﾅ"}},
        // A first byte of a pair with no second one before the line end is
        // one unknown character; the lines still part there.
        ResultFileCase{"HalfACharacterBeforeTheLineEnd",
                       "h\r\nab\x93\r\ncd\x93\ne\x93",
                       {"ab" + kReplacement, "cd" + kReplacement, "e" + kReplacement}},
        // A pair the code page leaves unassigned is one unknown character.
        ResultFileCase{"UnassignedPair", "h\r\na\x85\x40z\r\n", {"a" + kReplacement + "z"}}),
    platform::testing::CaseName{});

// Names are converted a run at a time: whatever the bytes (pairs whose
// second byte is ASCII, lone first bytes, unassigned pairs, runs that
// repeat), the lines read as the whole text converted at once would.
TEST(ResultFileLines, ReadAsTheWholeTextConvertedAtOnce)
{
    const std::string pieces[] = {"\x95\x5C", "\x8fo\x89\xd7", "\xb6\xc5", "\x93", "\x85\x40", "\x81", "\xfc\xfc",
                                  "\xa0",     "\xff",          "\t",       "\r\n", "\n",       "a",    "12",
                                  "\\",       "\x40"};
    std::mt19937 random(20261229);
    platform::testing::TempDir dir;
    const std::string path = (dir / "SQLTemp.txt").string();
    for (int round = 0; round < 200; ++round) {
        std::string data;
        for (int k = 0; k < 60; ++k) data += pieces[random() % std::size(pieces)];
        platform::testing::writeFile(path, "h\r\n" + data);
        const std::string whole = platform::text::utf8(data);
        std::vector<std::string> expected;
        for (std::size_t from = 0; from < whole.size();) {
            std::size_t to = std::min(whole.find('\n', from), whole.size());
            std::string line = whole.substr(from, to - from);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            expected.push_back(line);
            from = to + 1;
        }
        ASSERT_EQ(QueryResultLines(path), expected) << round;
    }
}

TEST(ResultFileLines, MissingFileGivesNoLines)
{
    platform::testing::TempDir dir;
    EXPECT_TRUE(QueryResultLines((dir / "absent.txt").string()).empty());
}

TEST(NthField, TrimsAndNeverReadsPastTheFirstLine)
{
    // Three rows of two columns from the result buffer.
    const std::string rows = "a1\ta2\nb1\tb2\nc1\tc2";
    EXPECT_EQ(NthField(rows, 2, "\t"), "a2");
    EXPECT_EQ(NthField(rows, 3, "\t"), "");
    EXPECT_EQ(NthField("  padded  \tx", 1, "\t"), "padded");
    EXPECT_EQ(NthField("a,b", 2, ",x"), "b");  // only the first character counts
    EXPECT_EQ(NthField("a", 0, "\t"), "");
    EXPECT_EQ(NthField("a\tb\r\nc", 3, "\t"), "");
    // A separator of several bytes splits at the whole character only: the
    // code and type of a list entry, the code holding a character whose
    // first byte is the separator's.
    EXPECT_EQ(NthField("P＿1：T1", 1, "："), "P＿1");
    EXPECT_EQ(NthField("P＿1：T1", 2, "："), "T1");
    EXPECT_EQ(NthField("a：b", 2, "：x"), "b");
}

TEST(NthCsvField, KeepsLeadingBlanksAndDropsTrailingOnes)
{
    EXPECT_EQ(NthCsvField("a,  b  ,c", 2), "  b");
    EXPECT_EQ(NthCsvField("a,b", 3), "");
    EXPECT_EQ(NthCsvField("a\nb,c", 2), "c");  // line breaks do not stop it
}

TEST(SqlQuote, DoublesQuotesThenTrims)
{
    EXPECT_EQ(SqlQuote("  O'Brien  "), "O''Brien");
    EXPECT_EQ(SqlQuote("plain"), "plain");
}

TEST(SqlDateText, ServerCarriesTheTimeFileTheDateOnly)
{
    program().DbDialect = 1;
    EXPECT_EQ(forms().dateText("realdate"),
              "CAST(coalesce(to_char(realdate, 'YYYY-MM-DD HH24:MI:SS'), '') AS varchar(19))");
    program().DbDialect = 0;
    EXPECT_EQ(forms().dateText("realdate"), "strftime('%Y-%m-%d', realdate)");
}

TEST(RootPaths, RootIsTheFolderAboveTheProgram)
{
    RootPaths p = RootPaths::fromProgramFolder("/srv/Site/Exe");
    EXPECT_EQ(p.root, "/srv/Site/");
    EXPECT_EQ(p.ini, "/srv/Site/Ini/");
    EXPECT_EQ(p.tmp, "/srv/Site/Tmp/");
    EXPECT_EQ(p.rft, "/srv/Site/Rft/");
    EXPECT_EQ(p.settingsFile, "/srv/Site/Ini/KSB.ini");
    EXPECT_EQ(p.queryResultFile, "/srv/Site/Tmp/SQLTemp.txt");
    EXPECT_EQ(RootPaths::fromProgramFolder("/srv/Site/Exe/").root, "/srv/Site/");
    // A program folder right below the file system's root has that root.
    EXPECT_EQ(RootPaths::fromProgramFolder("/Exe").root, "/");
}

}  // namespace
}  // namespace frame
