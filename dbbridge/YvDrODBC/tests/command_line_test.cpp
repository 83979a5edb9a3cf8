// The command line of ODBCMain and the quoting of names, case by case.
#include "command_line.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>
#include <string>

namespace yvdrodbc {
namespace {

// Texts with double quotes travel doubled and come back whole; the forms
// callers wrote before (blank-separated plain and empty arguments) read
// as they always did.
struct ArgumentCase {
    // Labels the case in the test's name.
    const char* name;
    std::vector<std::string> texts;
};
WMS_CASE_PRINTS_NAME(ArgumentCase)

class QuotedArguments : public ::testing::TestWithParam<ArgumentCase> {};

// A round trip: quoteArgument writes each text and parseCommandLine must give back the same list,
// with the same count and order.
TEST_P(QuotedArguments, ComeBackAsQuoted)
{
    std::string line = "1";
    // No separator is added, because quoteArgument puts a blank before its opening quote.
    for (const std::string& t : GetParam().texts) line += quoteArgument(t);
    auto l = parseCommandLine(line);
    // Stops here on a refused line, since the result is dereferenced next.
    ASSERT_TRUE(l) << line;
    EXPECT_EQ(l->command, '1');
    EXPECT_EQ(l->arguments, GetParam().texts) << line;
}

// The hard case is x" "y, whose middle looks like the end of one argument and the start of
// another. It travels as "x"" ""y" and must come back as one text, not two.
INSTANTIATE_TEST_SUITE_P(Cases, QuotedArguments,
                         ::testing::Values(ArgumentCase{"Plain", {"/tmp/a.txt", "shop", "user", "secret"}},
                                           ArgumentCase{"EmptyUserAndPassword", {"/tmp/a.txt", "shop", "", ""}},
                                           ArgumentCase{"QuoteInPassword", {"/tmp/a.txt", "shop", "user", "pa\"ss"}},
                                           ArgumentCase{"QuoteThatLooksLikeTheNextArgument",
                                                        {"f", "src", "u", "x\" \"y"}},
                                           ArgumentCase{"OnlyQuotes", {"\"", "\"\"", ""}},
                                           ArgumentCase{"QuoteAtBothEnds", {"\"edge\"", "tail"}},
                                           ArgumentCase{"Japanese", {"\x95\x5C\"\x83\x5C"}}),
                         platform::testing::CaseName{});

// Pins the exact form, which the round trip alone would not: a change made alike in writer and
// reader would pass there but break lines that others build.
TEST(CommandLine, QuotedArgumentForm)
{
    EXPECT_EQ(quoteArgument("a\"b"), " \"a\"\"b\"");
    EXPECT_EQ(quoteArgument(""), " \"\"");
}

// Blanks before the command and unquoted words between arguments are skipped, while an empty pair
// of quotes still counts as an argument.
TEST(CommandLine, CommandAndQuotedArguments)
{
    auto l = parseCommandLine("  1 \"/tmp/out.txt\" \"shop\"  junk \"user\" \"\"");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->command, '1');
    EXPECT_EQ(l->arguments, (std::vector<std::string>{"/tmp/out.txt", "shop", "user", ""}));
}

// The unfinished "b is dropped, but the line is still accepted with the arguments before it. No
// blank is needed between the command and the first quote.
TEST(CommandLine, UnpairedQuoteEndsTheArguments)
{
    auto l = parseCommandLine("3\"a\" \"b");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->arguments, (std::vector<std::string>{"a"}));
    // A command without arguments is valid too and gives an empty list.
    EXPECT_TRUE(parseCommandLine("7")->arguments.empty());
}

// Each 0x5C stands right before a closing quote, where a rule of backslash escapes would swallow
// that quote and run the arguments together.
TEST(CommandLine, Cp932SecondBytesStayInsideTheArgument)
{
    // 表 (0x95 0x5C) and ソ (0x83 0x5C): the backslash second byte is no
    // separator and no escape.
    auto l = parseCommandLine("3 \"\x95\x5C\" \"\x83\x5C\"");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->arguments, (std::vector<std::string>{"\x95\x5C", "\x83\x5C"}));
}

// An argument of 3071 bytes and a list of nine are the most accepted here. One more of either
// refuses the whole line; nothing is cut short or dropped.
TEST(CommandLine, LimitsOfLengthAndCount)
{
    EXPECT_TRUE(parseCommandLine("0 \"" + std::string(3071, 'x') + "\""));
    EXPECT_FALSE(parseCommandLine("0 \"" + std::string(3072, 'x') + "\""));
    std::string nine = "6", ten;
    for (int i = 0; i < 9; ++i) nine += " \"a\"";
    ten = nine + " \"a\"";
    EXPECT_EQ(parseCommandLine(nine)->arguments.size(), 9u);
    EXPECT_FALSE(parseCommandLine(ten));
}

struct QuoteCase {
    const char* name;
    std::string input;
    // What quoteTable and quoteColumnList make of the same input; nullopt means refused.
    std::optional<std::string> table, columns;
};
WMS_CASE_PRINTS_NAME(QuoteCase)

class Quoting : public ::testing::TestWithParam<QuoteCase> {};

// Both functions get each input because they split it differently: a table name at the dot, a
// column list at the commas.
TEST_P(Quoting, TablesAndColumnLists)
{
    EXPECT_EQ(quoteTable(GetParam().input), GetParam().table);
    EXPECT_EQ(quoteColumnList(GetParam().input), GetParam().columns);
}

// So public.item becomes two quoted parts as a table but one as a column, and "code, name" the
// reverse. An empty part refuses only where that function splits: ".item" as a table, "a,,b" as a
// list. A lone star stays bare as a column list, but is quoted as a table name.
INSTANTIATE_TEST_SUITE_P(
    Cases, Quoting,
    ::testing::Values(QuoteCase{"Plain", "item", "\"item\"", "\"item\""},
                      QuoteCase{"OwnerAndTable", "public.item", "\"public\".\"item\"", "\"public.item\""},
                      QuoteCase{"TwoColumnsWithBlank", "code, name", "\"code, name\"", "\"code\", \"name\""},
                      QuoteCase{"BlanksStayOutside", " a ,b  ", "\" a ,b  \"", " \"a\" ,\"b\"  "},
                      QuoteCase{"Star", "*", "\"*\"", "*"}, QuoteCase{"StarWithBlanks", " * ", "\" * \"", " * "},
                      QuoteCase{"InnerQuoteDoubled", "a\"b", "\"a\"\"b\"", "\"a\"\"b\""},
                      QuoteCase{"SqlInName", "x\"; drop table t; --", "\"x\"\"; drop table t; --\"",
                                "\"x\"\"; drop table t; --\""},
                      QuoteCase{"EmptyItem", "a,,b", "\"a,,b\"", std::nullopt},
                      QuoteCase{"EmptyOwner", ".item", std::nullopt, "\".item\""},
                      QuoteCase{"ControlCharacter", "a\nb", std::nullopt, std::nullopt},
                      QuoteCase{"Empty", "", std::nullopt, std::nullopt},
                      QuoteCase{"Japanese", "\x95\x5C", "\"\x95\x5C\"", "\"\x95\x5C\""}),
    platform::testing::CaseName{});

// Names come back raw, with an inner quote not doubled, and a star gives an empty list since it
// names no column.
TEST(ColumnNames, ItemsWithoutTheirBlanks)
{
    EXPECT_EQ(columnNames(" code , name,x"), (std::vector<std::string>{"code", "name", "x"}));
    EXPECT_EQ(columnNames("a\"b"), std::vector<std::string>{"a\"b"});
    EXPECT_TRUE(columnNames(" * ").empty());
}

}  // namespace
}  // namespace yvdrodbc
