// Byte-width fitting with double-byte text, quantities by the configured
// decimals, codes, NUL cuts and print-record fields.
#include "warehouse/values/text.h"
#include "platform/test_cases.h"
#include "platform/vb.h"
#include "values_fixture.h"

namespace values {
namespace {

// One text and width with the results of both padding functions.
struct PadCase {
    std::string name;
    std::string text;
    int width;
    std::string blanks;  // PadBytes
    std::string zeros;   // PadBytesZero
};
WMS_CASE_PRINTS_NAME(PadCase)

class Pad : public ::testing::TestWithParam<PadCase> {};

TEST_P(Pad, FitsToTheByteWidth)
{
    const PadCase& c = GetParam();
    EXPECT_EQ(PadBytes(c.text, c.width), c.blanks);
    EXPECT_EQ(PadBytesZero(c.text, c.width), c.zeros);
    // The width is counted in CP932 bytes, not in the string's UTF-8 size.
    EXPECT_EQ(ByteLength(PadBytes(c.text, c.width)), c.width);
}

// "部品" is 4 bytes wide. At width 3 the second character would be split, so a blank takes its first
// byte, in the zero-filled version too. At width 6 two fillers are missing: two blanks at the
// right or "00" at the left. Half-width kana count 1 each, so "ｱｲｳ" lacks one byte at width 4.
INSTANTIATE_TEST_SUITE_P(Bytes, Pad,
                         ::testing::Values(PadCase{"DoubleByteCrossingTheWidthBecomesABlank", "部品", 3, "部 ", "部 "},
                                           PadCase{"ShortDoubleByteTextGetsFillers", "部品", 6, "部品  ", "00部品"},
                                           PadCase{"ExactWidth", "部品", 4, "部品", "部品"},
                                           PadCase{"NumberGetsLeadingZeros", "12", 5, "12   ", "00012"},
                                           PadCase{"LongTextKeepsItsLeftPart", "123456", 4, "1234", "1234"},
                                           PadCase{"HalfWidthKanaIsOneByte", "ｱｲｳ", 4, "ｱｲｳ ", "0ｱｲｳ"},
                                           PadCase{"MixedText", "A部B", 3, "A部", "A部"},
                                           PadCase{"EmptyText", "", 3, "   ", "000"}),
                         platform::testing::CaseName{});

// integerDigits is the least number of digits before the point, and numPrecision the value written
// to the settings.
struct QtyCase {
    std::string name;
    int numPrecision;
    std::string quantity;
    int integerDigits;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(QtyCase)

class Qty : public ::testing::TestWithParam<QtyCase> {};

TEST_P(Qty, FormatsByNumPrecision)
{
    const QtyCase& c = GetParam();
    // The goods setting differs from every parts value tested, so reading the wrong one would show
    // in the result.
    testing::KitEnv env("[SYSTEM]\nNUMPRECISION=" + std::to_string(c.numPrecision) + "\nGOODSNUMPRECISION=3\n");
    EXPECT_EQ(FormatQtyText(c.quantity, c.integerDigits, kPartsQty), c.expected);
}

// With 2 decimals and 3 integer digits "7" becomes "007.00"; with 0 integer digits "0.5" loses its
// zero and becomes ".50". 2.25 is exact in binary, so it is a true half: away from zero it gives
// 2.3, where rounding to even would give 2.2. A text that is no number comes back unchanged, but a
// negative precision empties the result.
INSTANTIATE_TEST_SUITE_P(Parts, Qty,
                         ::testing::Values(QtyCase{"TwoDecimalsRoundUp", 2, "3.456", 1, "3.46"},
                                           QtyCase{"NoIntegerDigitsBelowOne", 2, "0.5", 0, ".50"},
                                           QtyCase{"NoDecimals", 0, "3.456", 1, "3"},
                                           QtyCase{"HalfAwayFromZero", 1, "2.25", 1, "2.3"},
                                           QtyCase{"NegativeHalfAwayFromZero", 1, "-2.25", 1, "-2.3"},
                                           QtyCase{"IntegerDigitsPad", 2, "7", 3, "007.00"},
                                           QtyCase{"NotANumberComesBack", 2, "abc", 1, "abc"},
                                           QtyCase{"EmptyStaysEmpty", 2, "", 1, ""},
                                           QtyCase{"NegativePrecisionGivesNothing", -1, "3.4", 1, ""}),
                         platform::testing::CaseName{});

TEST(Qty, KindsTakeTheirOwnDecimals)
{
    testing::KitEnv env("[SYSTEM]\nNUMPRECISION=1\nGOODSNUMPRECISION=3\n");
    EXPECT_EQ(FormatQty(2.5, 1, kGoodsQty), "2.500");
    EXPECT_EQ(FormatQty(2.56, 1, kPartsQty), "2.6");
    // Kind 7 is neither parts nor goods and is shown without decimals, so 2.56 reads "3".
    EXPECT_EQ(FormatQty(2.56, 1, 7), "3");
    EXPECT_DOUBLE_EQ(RoundQty(1.005, kGoodsQty), 1.005);
    // One decimal for parts turns 2.45 into 2.5, while goods with three decimals leave 1.005
    // alone.
    EXPECT_DOUBLE_EQ(RoundQty(2.45, kPartsQty), 2.5);
}

// A precision of 0 means that RoundQty does no rounding at all, not that it rounds to a whole
// number, so stored values keep their fraction.
TEST(Qty, NoDecimalsLeavesTheQuantityAsItIs)
{
    testing::KitEnv env("[SYSTEM]\nNUMPRECISION=0\n");
    EXPECT_DOUBLE_EQ(RoundQty(3.456, kPartsQty), 3.456);
    EXPECT_DOUBLE_EQ(RoundQty(-2.5, kPartsQty), -2.5);
    // The screens show it whole all the same.
    EXPECT_EQ(FormatQty(3.456, 1, kPartsQty), "3");
}

TEST(Qty, PlainNumberTextHasNoGroupingNorTrailingPoint)
{
    EXPECT_EQ(PlainNumberText(3), "3");
    EXPECT_EQ(PlainNumberText(2.5), "2.5");
    EXPECT_EQ(PlainNumberText(-0.125), "-0.125");
    EXPECT_EQ(PlainNumberText(12345.5), "12345.5");
    // The endless fraction stops after ten places; shorter ones get no zeros added.
    EXPECT_EQ(PlainNumberText(1.0 / 3), "0.3333333333");
    EXPECT_EQ(PlainNumberText(0), "0");
}

// expected includes the surrounding quotes that are part of the field.
struct QuoteCase {
    std::string name;
    std::string text;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(QuoteCase)

class Quote : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(Quote, MakesOnePrintField)
{
    EXPECT_EQ(QuotePrintField(GetParam().text), GetParam().expected);
}

// The blank depends on the number of characters, not bytes: "A部B" is 4 bytes wide but 3 characters
// long, so it gets one. "abc" is odd as well but has no double-byte character.
INSTANTIATE_TEST_SUITE_P(Fields, Quote,
                         ::testing::Values(QuoteCase{"ThreeDoubleByteGetABlank", "部品名", "\"部品名 \""},
                                           QuoteCase{"FourDoubleByteGetNone", "部品名称", "\"部品名称\""},
                                           QuoteCase{"ThreeSingleByteGetNone", "abc", "\"abc\""},
                                           QuoteCase{"OddMixedTextCountsCharacters", "A部B", "\"A部B \""},
                                           QuoteCase{"EvenMixedText", "A部", "\"A部\""}, QuoteCase{"Empty", "", "\"\""},
                                           QuoteCase{"QuoteInsideStays", "5\"", "\"5\"\""},
                                           // A quote before a comma would end the field early on the label.
                                           QuoteCase{"QuoteBeforeCommaIsPrintedAsClosingMark", "A\",B", "\"A”,B\""}),
                         platform::testing::CaseName{});

TEST(QuoteBytes, OddDoubleByteFieldReachesTheEngineEvenInCp932)
{
    const std::string field = platform::text::cp932(QuotePrintField("部品名"));
    // Three characters of two bytes each, then the added blank, between the two quotes.
    EXPECT_EQ(field, "\"\x95\x94\x95\x69\x96\xBC \"");
}

TEST(Codes, ZeroPadAndNumbers)
{
    EXPECT_EQ(ZeroPadCode("7", 3), "007");
    // A code longer than the width is kept whole, never cut.
    EXPECT_EQ(ZeroPadCode("1234", 3), "1234");
    // Numeric codes are rounded to a whole number before padding: 7.6 becomes 8 and then "008".
    // Texts that are not numeric, such as "A7", pass unpadded.
    EXPECT_EQ(ZeroPadCode("7.6", 3), "008");
    EXPECT_EQ(ZeroPadCode("A7", 3), "A7");
    EXPECT_EQ(ZeroPadCode("  ", 3), "");
    EXPECT_EQ(ToLongOrZero("2.5"), 2);
    EXPECT_EQ(ToLongOrZero("3.5"), 4);
    EXPECT_EQ(ToLongOrZero("x1"), 0);
    // The largest 32-bit value is 2147483647, so this number has to throw instead of wrapping or
    // reading as 0.
    EXPECT_THROW(ToLongOrZero("3000000000"), platform::vb::VbError);
    // Surrounding blanks and grouping commas are accepted in a number.
    EXPECT_DOUBLE_EQ(ToDoubleOrZero(" 1,234.5 "), 1234.5);
    EXPECT_DOUBLE_EQ(BlankOrDouble(""), 0);
}

TEST(Texts, NulCutsReplaceAndWidths)
{
    using namespace std::string_literals;
    // The s suffix gives a string of seven characters with the NUL inside.
    EXPECT_EQ(CutAtNul("abc\0def"s), "abc");
    EXPECT_EQ(CutAtNul("abc"), "abc");  // the whole text when there is no NUL
    // The cut comes first and leaves " ab ", which is then trimmed on both sides.
    EXPECT_EQ(CutAtNulTrim(" ab \0x"s, true), "ab");
    EXPECT_EQ(CutAtNulTrim(" ab ", false), " ab ");
    std::string t = "aXbXX";
    // The replacement contains the search text, so replaced parts must not be searched again:
    // three X become six and the call ends.
    ReplaceText(t, "X", "XX");
    EXPECT_EQ(t, "aXXbXXXX");
    // An empty search text changes nothing.
    ReplaceText(t, "", "y");
    EXPECT_EQ(t, "aXXbXXXX");
    EXPECT_EQ(ByteLength("部品A"), 5);
    EXPECT_TRUE(IsSingleByte(""));
    // Half-width kana take one byte in CP932 although they need three in UTF-8, so this text
    // counts as single-byte.
    EXPECT_TRUE(IsSingleByte("ｱA"));
    EXPECT_FALSE(IsSingleByte("A部"));
}

}  // namespace
}  // namespace values
