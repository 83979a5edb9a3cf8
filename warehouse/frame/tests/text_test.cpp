// The small routines around statements and results: field splitters,
// quoting, the date expression and the installation folders.
#include "platform/test_cases.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"

#include <gtest/gtest.h>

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
