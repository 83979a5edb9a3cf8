// Encoding as the drawing library sees it: the registry, the symbol
// sequences and texts of each symbology, refused data, units and the
// placement of the human-readable text.
#include "draw/barcode.h"

#include "platform/test_cases.h"
#include "support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

namespace draw::barcode {
namespace {

constexpr uint32_t kCheck = flags::kCheckDigit;
using Seq = std::vector<uint8_t>;

// Builds the long customer barcode sequences. repeated({19, 1, 2}, 14, 18, {11, 20}) gives 3 + 18
// + 2 = 23 symbols: the start, twenty data positions filled up with 14, the check and the stop.
// The head is taken by value, so it can be extended and returned.
Seq repeated(Seq head, uint8_t value, size_t count, Seq tail)
{
    head.insert(head.end(), count, value);
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(Registry, EveryStoredCodeHasItsRow)
{
    // The stored codes have a gap: 0 to 14, then 20 to 25, which makes 21. The size check after
    // the loop catches a row added to the registry without being listed here.
    for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 20, 21, 22, 23, 24, 25}) {
        const Symbology* s = findSymbology(static_cast<uint8_t>(code));
        // Fatal, since the next line reads through the pointer.
        ASSERT_NE(s, nullptr) << code;
        EXPECT_EQ(static_cast<int>(s->type), code);
    }
    EXPECT_EQ(symbologies().size(), 21u);
}

TEST(Registry, CapabilitiesOfTheFamilies)
{
    EXPECT_TRUE(findSymbology(0)->has(caps::kWideElements));
    EXPECT_FALSE(findSymbology(8)->has(caps::kWideElements));
    EXPECT_TRUE(findSymbology(14)->has(caps::kGuardBars));
    EXPECT_TRUE(findSymbology(7)->has(caps::kLeadingZeroOption));
    // Type 13 differs here from the in-store price code 7: its text keeps a leading zero even when
    // the hide flag is set, which LeadingZeroLeftOutWhenAsked checks.
    EXPECT_FALSE(findSymbology(13)->has(caps::kLeadingZeroOption));
    EXPECT_TRUE(findSymbology(10)->has(caps::kAlwaysTrim));
    EXPECT_TRUE(findSymbology(8)->has(caps::kControlString));
    // GS1-128 takes no control string, because its code sets are chosen from the data; ^ codes may
    // still stand in the text itself.
    EXPECT_FALSE(findSymbology(12)->has(caps::kControlString));
    EXPECT_TRUE(findSymbology(25)->has(caps::kDrawnElsewhere));
}

TEST(Registry, UnknownCodesAreRefusedVisibly)
{
    // The values lie at the edges of the two unused ranges: 15, 16 and 19 between the groups, 26
    // just past the last code, and 255 as the largest a byte can hold.
    for (int code : {15, 16, 19, 26, 255}) {
        EXPECT_EQ(findSymbology(static_cast<uint8_t>(code)), nullptr) << code;
        const EncodeResult r = encode({.type = static_cast<uint8_t>(code), .text = "123"});
        EXPECT_EQ(r.outcome, Outcome::Refused) << code;
        EXPECT_EQ(r.refusal, Refusal::UnknownType);
        // An unknown type has to be told apart from empty data, which also draws nothing but
        // reports error code 0.
        EXPECT_EQ(r.errorCode(), kErrorEncoding);
    }
}

struct Sequence {
    const char* name;
    uint8_t type;
    uint32_t flags;
    std::string data;
    // For EAN-13, a left-hand digit of set A is its own index, one of set B has 10 added, and the
    // right-hand digits have 20 added. In 4901234567894 the left half 901234 becomes 9, 10, 1, 2,
    // 13, 14. The leading 4 has no index of its own; it shows in the choice of A and B.
    Seq symbols;
    // What is printed, which can be shorter or longer than the data. AB*CD ends at the star, so
    // the check covers A and B alone: 10 + 11 = 21 is L, and the text is ABL*. The in-store rows
    // gain the inner digit: 201234528756 becomes 2012345928756.
    std::string text;
    // May differ from the requested type: seven digits sent as EAN-13 are drawn as EAN-8, and the
    // drawing and text placement must follow the symbol that was really built.
    BarcodeType drawnAs;
};
WMS_CASE_PRINTS_NAME(Sequence)

// Symbol indices as the alphabets define them; EAN/UPC digit sets by the
// standard's parity tables (EAN-13 first digit 4: ABAABB; UPC-E check 5:
// BAABBA).
const Sequence kSequences[] = {
    {"ean13",
     3,
     kCheck,
     "490123456789",
     {32, 30, 9, 10, 1, 2, 13, 14, 31, 25, 26, 27, 28, 29, 24, 30, 33},
     "4901234567894",
     BarcodeType::Ean13},
    {"ean13_data_of_ean8_length",
     3,
     kCheck,
     "1234567",
     {32, 30, 1, 2, 3, 4, 31, 25, 26, 27, 20, 30, 33},
     "12345670",
     BarcodeType::Ean8},
    {"upca",
     4,
     kCheck,
     "03600029145",
     {32, 30, 0, 3, 6, 0, 0, 0, 31, 22, 29, 21, 24, 25, 22, 30, 33},
     "036000291452",
     BarcodeType::UpcA},
    {"upce", 14, kCheck, "123456", {32, 30, 11, 2, 3, 14, 15, 6, 31, 34, 32}, "1234565", BarcodeType::UpcE},
    {"in_store_price4_check_given",
     6,
     0,
     "201234528756",
     {32, 30, 0, 1, 12, 13, 4, 15, 31, 29, 22, 28, 27, 25, 26, 30, 33},
     "2012345928756",
     BarcodeType::InStorePrice4},
    {"inner_check_given",
     13,
     0,
     "111111234562",
     {32, 30, 1, 1, 11, 1, 11, 12, 31, 22, 23, 24, 25, 26, 22, 30, 33},
     "1111112234562",
     BarcodeType::InnerCheck13},
    {"itf", 1, kCheck, "12345", {10, 11, 1, 2, 3, 4, 5, 7, 12, 13}, "123457", BarcodeType::Itf},
    {"matrix_2of5", 9, 0, "12", {10, 11, 1, 2, 12, 13}, "12", BarcodeType::Matrix2of5},
    {"code39_check", 0, kCheck, "ABC", {43, 10, 11, 12, 33, 43}, "ABCX", BarcodeType::Code39},
    {"code39_stars_keep_their_place", 0, kCheck, "*ABC*", {43, 10, 11, 12, 33, 43}, "*ABCX*", BarcodeType::Code39},
    {"code39_star_ends_the_data", 0, kCheck, "AB*CD", {43, 10, 11, 21, 43}, "ABL*", BarcodeType::Code39},
    {"code39_yen_sign", 0, 0, "\\", {43, 39, 43}, "\\", BarcodeType::Code39},
    {"nw7_default_start_stop", 5, kCheck, "1234", {16, 1, 2, 3, 4, 6, 16}, "12346", BarcodeType::Nw7},
    {"nw7_stop_ends_the_data", 5, kCheck, "A12B34", {16, 1, 2, 12, 17}, "A12:B", BarcodeType::Nw7},
    {"nw7_no_check", 5, 0, "b12-34$c", {17, 1, 2, 10, 3, 4, 11, 18}, "b12-34$c", BarcodeType::Nw7},
    {"customer_seven_digits", 10, kCheck, "1234567", repeated({19, 1, 2, 3, 4, 5, 6, 7}, 14, 13, {18, 20}), "1234567",
     BarcodeType::CustomerBarcode},
    // A 11 0, - 10, Z 13 5: 39 + 15 × 14 = 249, 249 mod 19 = 2, check 17.
    {"customer_letters", 10, kCheck, "a-Z", repeated({19, 11, 0, 10, 13, 5}, 14, 15, {17, 20}), "a-Z",
     BarcodeType::CustomerBarcode},
    // K is CC2 and 0: only CC2 fits position 20. 90 + 12 = 102, 102 mod 19 = 7.
    {"customer_letter_cut_at_position_20",
     10,
     kCheck,
     "1234567890123456789K",
     {19, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 12, 20},
     "1234567890123456789K",
     BarcodeType::CustomerBarcode},
    {"customer_always_trimmed", 10, kCheck, "  12  ", repeated({19, 1, 2}, 14, 18, {11, 20}), "12",
     BarcodeType::CustomerBarcode},
    {"code128", 8, 0, "ABC", {104, 33, 34, 35, 1, 106}, "ABC", BarcodeType::Code128},
    {"gs1_128", 12, 0, "(10)123456", {105, 102, 10, 12, 34, 56, 61, 106}, "(10)123456", BarcodeType::Gs1_128},
};

class Sequences : public ::testing::TestWithParam<Sequence> {};

TEST_P(Sequences, GiveTheSymbolsAndTheText)
{
    const Sequence& c = GetParam();
    const EncodeResult r = encode({.type = c.type, .flags = c.flags, .text = c.data});
    ASSERT_TRUE(r.encoded()) << refusalText(r.refusal);
    EXPECT_EQ(r.errorCode(), 0);
    EXPECT_EQ(r.symbol.symbols, c.symbols);
    EXPECT_EQ(r.symbol.text, c.text);
    // The type is compared with the row's drawnAs column, not with c.type, so that a change of
    // symbology by data length is seen.
    EXPECT_EQ(r.symbol.type, c.drawnAs);
}

INSTANTIATE_TEST_SUITE_P(Barcode, Sequences, ::testing::ValuesIn(kSequences), platform::testing::CaseName{});

struct Refused {
    const char* name;
    uint8_t type;
    uint32_t flags;
    uint8_t mode;
    // Length limits are tested on the text as well as on what is added to it. The 620 digits are
    // refused although set C would pack them into 310 symbols. The mixed row has 303 + 4 + 301 =
    // 608 characters, to which the optimiser's ^b, ^C and ^B add six more.
    std::string data;
    // -1 states no length. Code 128 and GS1-128 demand an exact match, so ABC is refused with 2 as
    // well as with 4. Other types cut the text at a smaller length, as DataLengthCutsTheText
    // shows, but EAN-13 refuses 13 for twelve digits.
    int dataLength;
    std::string control;
    // Two reasons for Code 128 are easily confused. BadControlCode is an unknown code or one in
    // the wrong place, such as ^Z, a later ^a, or ^C as the first code. CodeNotAllowed is a known
    // code that the current set or a pending shift rules out: A^Bx asks for set B while already in
    // B.
    Refusal refusal;
};
WMS_CASE_PRINTS_NAME(Refused)

const Refused kRefused[] = {
    {"ean13_eleven_digits", 3, kCheck, 0, "49012345678", -1, "", Refusal::WrongDigitCount},
    {"ean13_letter", 3, kCheck, 0, "49012345678A", -1, "", Refusal::WrongDigitCount},
    {"ean8_check_given_too_short", 2, 0, 0, "1234567", -1, "", Refusal::WrongDigitCount},
    {"upce_with_number_system", 14, kCheck, 0, "0123456", -1, "", Refusal::WrongDigitCount},
    {"ean13_mode_without_rule", 3, kCheck, 5, "490123456789", -1, "", Refusal::BadCheckMode},
    {"itf_odd_with_check", 1, kCheck, 0, "1234", -1, "", Refusal::OddDigitCount},
    {"itf_odd", 1, 0, 0, "123", -1, "", Refusal::OddDigitCount},
    {"itf_letter", 1, 0, 0, "12A4", -1, "", Refusal::WrongDigitCount},
    {"matrix_letter", 9, 0, 0, "12-4", -1, "", Refusal::WrongDigitCount},
    {"code39_hash", 0, 0, 0, "AB#", -1, "", Refusal::BadCharacter},
    {"code39_brace_above_z", 0, 0, 0, "AB{", -1, "", Refusal::BadCharacter},
    {"code39_tab", 0, 0, 0, "A\tB", -1, "", Refusal::BadCharacter},
    {"code39_kanji_byte", 0, 0, 0, "\x93\xfa", -1, "", Refusal::BadCharacter},
    {"code39_mode_without_rule", 0, kCheck, 7, "ABC", -1, "", Refusal::BadCheckMode},
    {"nw7_letter", 5, 0, 0, "12X4", -1, "", Refusal::BadCharacter},
    {"customer_inner_blank", 10, 0, 0, "12 34", -1, "", Refusal::BadCharacter},
    {"customer_hash", 10, 0, 0, "12#", -1, "", Refusal::BadCharacter},
    {"code128_unpaired_digit", 8, 0, 0, "A^C123", -1, "", Refusal::UnpairedDigit},
    {"code128_first_code_not_a_start", 8, 0, 0, "^C1234", -1, "", Refusal::BadControlCode},
    {"code128_start_letter_later", 8, 0, 0, "AB^aCD", -1, "", Refusal::BadControlCode},
    {"code128_unknown_letter_in_control", 8, 0, 0, "AB", -1, " ^Z ", Refusal::BadControlCode},
    {"code128_control_ends_in_caret", 8, 0, 0, "AB", -1, "  ^", Refusal::BadControlCode},
    {"code128_b_in_set_b", 8, 0, 0, "A^Bx", -1, "", Refusal::CodeNotAllowed},
    {"code128_function_in_set_c", 8, 0, 0, "^c12^234", -1, "", Refusal::CodeNotAllowed},
    {"code128_second_shift", 8, 0, 0, "A^S^Sx", -1, "", Refusal::CodeNotAllowed},
    {"code128_b_after_shift_from_a", 8, 0, 0, "^aA^S^Bx", -1, "", Refusal::CodeNotAllowed},
    {"code128_c_after_shift_from_b", 8, 0, 0, "A^S^C12", -1, "", Refusal::CodeNotAllowed},
    {"code128_fnc2_after_shift_from_b", 8, 0, 0, "A^S^2x", -1, "", Refusal::CodeNotAllowed},
    {"code128_control_byte", 8, 0, 0, "A\x1f", -1, "", Refusal::BadCharacter},
    {"code128_kanji_byte", 8, 0, 0, "\x93\xfa", -1, "", Refusal::BadCharacter},
    {"code128_codes_only", 8, 0, 0, "^b^1", -1, "", Refusal::NoData},
    {"code128_end_before_data", 8, 0, 0, "^b^sAB", -1, "", Refusal::NoData},
    {"code128_length_shorter_than_text", 8, 0, 0, "ABC", 2, "", Refusal::LengthMismatch},
    {"code128_length_beyond_text", 8, 0, 0, "ABC", 4, "", Refusal::LengthMismatch},
    {"gs1_length_shorter_than_text", 12, 0, 0, "(10)123", 5, "", Refusal::LengthMismatch},
    {"ean13_length_beyond_data", 3, 0, 0, "490123456789", 13, "", Refusal::LengthMismatch},
    {"gs1_too_long", 12, 0, 0, std::string(620, '1'), -1, "", Refusal::TooLong},
    {"gs1_too_long_once_optimised", 12, 0, 0, std::string(303, 'A') + "1234" + std::string(301, 'B'), -1, "",
     Refusal::TooLong},
    {"code39_too_long", 0, 0, 0, std::string(609, 'A'), -1, "", Refusal::TooLong},
    {"databar", 20, 0, 0, "0104912345123459", -1, "", Refusal::DrawnElsewhere},
};

class RefusedData : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedData, GivesTheEncodingError)
{
    const Refused& c = GetParam();
    const EncodeResult r = encode({.type = c.type,
                                   .flags = c.flags,
                                   .checkMode = c.mode,
                                   .text = c.data,
                                   .dataLength = c.dataLength,
                                   .control = c.control});
    EXPECT_EQ(r.outcome, Outcome::Refused);
    EXPECT_EQ(r.refusal, c.refusal) << refusalText(r.refusal);
    EXPECT_EQ(r.errorCode(), kErrorEncoding);
    // A refusal must not leave half a symbol behind, or a caller that looks at the elements alone
    // would draw it.
    EXPECT_TRUE(r.symbol.elements.empty());
}

INSTANTIATE_TEST_SUITE_P(Barcode, RefusedData, ::testing::ValuesIn(kRefused), platform::testing::CaseName{});

TEST(Preparation, NothingToDrawIsNoError)
{
    // Four ways to end up without data: empty text, a stated length of 0, blanks removed by the
    // trim flag, and blanks in a customer barcode, which is trimmed without the flag.
    for (const EncodeRequest& r :
         {EncodeRequest{.type = 3, .text = ""}, EncodeRequest{.type = 0, .text = "AB", .dataLength = 0},
          EncodeRequest{.type = 0, .flags = flags::kTrim, .text = "    "}, EncodeRequest{.type = 10, .text = "   "}}) {
        const EncodeResult res = encode(r);
        EXPECT_EQ(res.outcome, Outcome::Nothing);
        // Outcome::Nothing shares error code 0 with a drawn symbol, so a caller has to look at the
        // outcome to tell the two apart.
        EXPECT_EQ(res.errorCode(), 0);
    }
}

TEST(Preparation, TrimmingDropsBlanksAndLiftsTheLengthCheck)
{
    // The sixteen characters would fail the digit count as they stand. Trimming has to come first,
    // leaving twelve digits, to which the check digit 4 is added.
    const EncodeResult ean = encode({.type = 3, .flags = kCheck | flags::kTrim, .text = "  490123456789  "});
    ASSERT_TRUE(ean.encoded());
    EXPECT_EQ(ean.symbol.text, "4901234567894");
    // The text has five characters and the stated length is 4, which Code 128 refuses as a
    // mismatch when the trim flag is not set.
    const EncodeResult code128 = encode({.type = 8, .flags = flags::kTrim, .text = "ABC  ", .dataLength = 4});
    ASSERT_TRUE(code128.encoded());
    EXPECT_EQ(code128.symbol.text, "ABC");
}

TEST(Preparation, TrimmingKeepsTheControlCodesWithTheirCharacters)
{
    // Two leading blanks: the start code before A stays before A, the set C
    // switch before 1.
    const EncodeResult r = encode({.type = 8, .flags = flags::kTrim, .text = "  AB12", .control = "  ^b  ^C  "});
    ASSERT_TRUE(r.encoded()) << refusalText(r.refusal);
    // The set switch counts as a position in the check sum: 104 + 1×33 + 2×34 + 3×99 + 4×12 = 550,
    // and 550 mod 103 = 35. Dropping the two leading blanks without their two control blanks would
    // move ^b and ^C behind the wrong characters.
    EXPECT_EQ(r.symbol.symbols, (Seq{104, 33, 34, 99, 12, 35, 106}));
}

TEST(Preparation, DataLengthCutsTheText)
{
    // Code 39 accepts a length shorter than the text and encodes that many characters; the same
    // request for Code 128 would be a LengthMismatch.
    const EncodeResult r = encode({.type = 0, .text = "ABCDEF", .dataLength = 3});
    ASSERT_TRUE(r.encoded());
    EXPECT_EQ(r.symbol.text, "ABC");
}

TEST(Units, ModuleWidthRoundsUpToWholeDots)
{
    // The first argument times the second, divided by 1000, then rounded up: 330 × 8 / 1000 = 2.64
    // gives 3.
    EXPECT_EQ(moduleDots(330, 8.0), 3);  // 2.64 dots
    EXPECT_EQ(moduleDots(250, 8.0), 2);
    EXPECT_EQ(moduleDots(100, 8.0), 1);
    // The pair around a whole number: 125 × 8 / 1000 is exactly 1 and must stay 1, while 126 gives
    // 1.008 and must become 2. Rounding to the nearest would fail the second, and an error upwards
    // in the arithmetic would fail the first.
    EXPECT_EQ(moduleDots(125, 8.0), 1);
    EXPECT_EQ(moduleDots(126, 8.0), 2);
    EXPECT_EQ(moduleDots(330, 12.0), 4);
}

TEST(Units, WideElementWidthFromTheRatio)
{
    // The ratio is given in tenths, so 25 means 2.5.
    EXPECT_EQ(wideDots(3, 25), 8);  // 7.5 rounded up
    EXPECT_EQ(wideDots(2, 30), 6);
    // 1 × 2.1 = 2.1 also goes up, to 3: a wide element may come out wider than the ratio asks for,
    // but not narrower.
    EXPECT_EQ(wideDots(1, 21), 3);
    EXPECT_EQ(metrics(4, 25).wide, 10);
}

struct Width {
    const char* name;
    EncodeRequest request;
    // Returns the expected length in dots for narrow width n and wide width w. Symbologies without
    // wide elements ignore w, so their length must not change with it.
    std::function<int(int n, int w)> formula;
};
WMS_CASE_PRINTS_NAME(Width)

// The symbols' lengths with quiet zones, N and W the narrow and wide widths.
const Width kWidths[] = {
    {"ean13", {.type = 3, .flags = kCheck, .text = "490123456789"}, [](int n, int) { return 117 * n; }},
    {"ean8", {.type = 2, .flags = kCheck, .text = "1234567"}, [](int n, int) { return 89 * n; }},
    {"upca", {.type = 4, .flags = kCheck, .text = "03600029145"}, [](int n, int) { return 117 * n; }},
    {"upce", {.type = 14, .flags = kCheck, .text = "123456"}, [](int n, int) { return 73 * n; }},
    {"itf_6_digits", {.type = 1, .text = "123456"}, [](int n, int w) { return 13 * w + 45 * n; }},
    {"matrix_5_digits", {.type = 9, .text = "12345"}, [](int n, int w) { return 50 * n + 12 * w; }},
    {"binary_order_5_digits", {.type = 11, .text = "12345"}, [](int n, int w) { return 14 * w + 44 * n; }},
    // Start, 3 data, check, stop: 6 characters.
    {"code39", {.type = 0, .flags = kCheck, .text = "ABC"}, [](int n, int w) { return n * 62 + 18 * w; }},
    // Start A, 1, 2, ":", stop A: n = 5 characters, w = 3 of them with three
    // wide elements (":" and A, values 12 and above).
    {"nw7", {.type = 5, .text = "12:"}, [](int n, int w) { return n * 47 + w * 13; }},
    {"customer", {.type = 10, .text = "1234567"}, [](int n, int) { return 6 * n * 23; }},
    // Start, 3 characters, check, stop: 6 symbols.
    {"code128", {.type = 8, .text = "ABC"}, [](int n, int) { return 11 * n * 8; }},
};

class Widths : public ::testing::TestWithParam<Width> {};

TEST_P(Widths, FollowTheSymbologysFormula)
{
    const Width& c = GetParam();
    const EncodeResult r = encode(c.request);
    ASSERT_TRUE(r.encoded());
    // The three pairs have different ratios, so a narrow element counted as a wide one cannot
    // cancel out in all of them. For the Code 39 row, {3, 8} gives 62 × 3 + 18 × 8 = 330 dots.
    for (Metrics m : {Metrics{1, 3}, Metrics{3, 8}, Metrics{2, 5}})
        EXPECT_EQ(r.symbol.lengthDots(m), c.formula(m.narrow, m.wide)) << m.narrow << "/" << m.wide;
}

INSTANTIATE_TEST_SUITE_P(Barcode, Widths, ::testing::ValuesIn(kWidths), platform::testing::CaseName{});

TEST(Bars, BinaryOrderTwoOfFiveFromItsTable)
{
    // Worked from the table with W = 3: quiet zone, start (space, wide bar,
    // space, wide bar), 1 = 00011, 2 = 00101, stop (space, bar, wide space,
    // wide bar), quiet zone.
    const EncodeResult r = encode({.type = 11, .text = "12"});
    ASSERT_TRUE(r.encoded());
    // In the expected string 1 is a bar module and 0 a space module. A digit is a narrow space
    // followed by five elements, bar first, where 0 is narrow and 1 wide. Digit 1 = 00011 is
    // therefore 0, then 1, 0, 1, 000, 111.
    EXPECT_EQ(testing::moduleText(r.symbol, {1, 3}),
              std::string(10, '0') + "01110111" + "0101000111" + "0101110111" + "01000111" + std::string(10, '0'));
}

// Counts elements, not modules: a bar three modules wide still counts once.
int count(const Symbol& s, Ink ink)
{
    return static_cast<int>(
        std::count_if(s.elements.begin(), s.elements.end(), [&](const Element& e) { return e.ink == ink; }));
}

TEST(Bars, GuardBarsOfEanAndUpc)
{
    const auto guards = [](EncodeRequest r) { return count(encode(r).symbol, Ink::GuardBar); };
    // Three guard patterns of two bars each. UPC-A adds two bars for each of its outer digits, 6 +
    // 2 × 2 = 10, and UPC-E has two bars at the left and three at the right.
    EXPECT_EQ(guards({.type = 3, .flags = kCheck, .text = "490123456789"}), 6);
    EXPECT_EQ(guards({.type = 2, .flags = kCheck, .text = "1234567"}), 6);
    // UPC-A: the guards and the bars of the first and last digit.
    EXPECT_EQ(guards({.type = 4, .flags = kCheck, .text = "03600029145"}), 10);
    EXPECT_EQ(guards({.type = 14, .flags = kCheck, .text = "123456"}), 5);
    EXPECT_EQ(guards({.type = 0, .text = "ABC"}), 0);
}

TEST(Bars, CustomerBarcodeSlots)
{
    const EncodeResult r = encode({.type = 10, .text = "1"});
    ASSERT_TRUE(r.encoded());
    const std::vector<Element>& e = r.symbol.elements;
    // The start's empty first slot, then a long and a lower bar; digit 1 is
    // long, long, timing.
    ASSERT_GE(e.size(), 11u);
    // Each symbol takes three slots of two modules, a bar and its gap. The start leaves its first
    // slot empty, so the symbol opens with a space of 2.
    EXPECT_EQ(e[0], (Element{Ink::Space, 2, 0}));
    EXPECT_EQ(e[1], (Element{Ink::Bar, 1, 0}));
    EXPECT_EQ(e[3], (Element{Ink::LowerBar, 1, 0}));
    EXPECT_EQ(e[5], (Element{Ink::Bar, 1, 0}));
    EXPECT_EQ(e[7], (Element{Ink::Bar, 1, 0}));
    EXPECT_EQ(e[9], (Element{Ink::TimingBar, 1, 0}));
    // The stop's third slot is empty, so the gap after its second bar and the two empty modules
    // merge into one space of 3.
    EXPECT_EQ(e.back(), (Element{Ink::Space, 3, 0}));
    // The 23 symbols are 21 with three bars each, plus the start and the stop with two each: 67
    // bars over the four kinds of ink.
    EXPECT_EQ(count(r.symbol, Ink::UpperBar) + count(r.symbol, Ink::LowerBar) + count(r.symbol, Ink::TimingBar) +
                  count(r.symbol, Ink::Bar),
              3 * 21 + 4);
}

// The fields of a TextPart that the placement tests compare. spacingSpan is left out here; the
// centred Code 39 test checks it directly.
struct Part {
    std::string text;
    int start;
    // In dots, and 0 for a digit that stands alone beside the bars, which is placed from its start
    // position and not spread out.
    int span;
    int gaps;
    TextAlign align;
};

// The flags are used twice: by encode for the check digit, and by textParts for options such as
// hiding the leading zero. Both have to see the same request.
std::vector<Part> partsOf(const EncodeRequest& r, Metrics m)
{
    const EncodeResult res = encode(r);
    std::vector<Part> out;
    for (const TextPart& p : textParts(res.symbol, r.flags, m))
        out.push_back({p.text, p.start, p.span, p.gaps, p.align});
    return out;
}

// Must stay in the namespace of Part, where the vector comparison finds it by argument-dependent
// lookup.
bool operator==(const Part& a, const Part& b)
{
    return a.text == b.text && a.start == b.start && a.span == b.span && a.gaps == b.gaps && a.align == b.align;
}
// googletest finds this by argument-dependent lookup when a comparison fails and then prints a
// part as, for example, 901234@42+126.
[[maybe_unused]] void PrintTo(const Part& p, std::ostream* os)
{
    *os << p.text << "@" << p.start << "+" << p.span;
}

// The module positions add up from the left: quiet zone 11, guard 3, so the first half starts at
// 14. Six digits of 7 modules reach 56, the centre guard takes 5, and the second half starts at
// 61. All are multiplied by the 3 dots of a module.
TEST(Text, Ean13DigitsBetweenTheGuards)
{
    // 3-dot modules: digit 0 at dot 1, digits 1-6 in 14-56 modules, 7-12 in 61-103.
    EXPECT_EQ(partsOf({.type = 3, .flags = kCheck, .text = "490123456789"}, {3, 3}),
              (std::vector<Part>{{"4", 1, 0, 0, TextAlign::AtStart},
                                 {"901234", 42, 126, 5, TextAlign::Centred},
                                 {"567894", 183, 126, 5, TextAlign::Centred}}));
}

TEST(Text, LeadingZeroLeftOutWhenAsked)
{
    const uint32_t hide = flags::kHideLeadingZero;
    // Hiding drops the separate first part, while the two halves between the guards remain. The
    // digit is still encoded, as it decides the left-hand digit sets.
    EXPECT_EQ(partsOf({.type = 3, .flags = hide, .text = "0123456789012"}, {1, 1}).size(), 2u);
    EXPECT_EQ(partsOf({.type = 3, .text = "0123456789012"}, {1, 1}).size(), 3u);
    EXPECT_EQ(partsOf({.type = 6, .flags = hide | kCheck, .text = "01234562875"}, {1, 1}).size(), 2u);
    // The inner-check code always shows all 13 digits.
    EXPECT_EQ(partsOf({.type = 13, .flags = hide, .text = "011111234562"}, {1, 1}).size(), 3u);
}

TEST(Text, Ean8UpcAAndUpcE)
{
    // Four digits of 7 modules make 28, the second half starts at 14 + 28 + 5 = 47, and both are
    // doubled for 2-dot modules.
    EXPECT_EQ(partsOf({.type = 2, .flags = kCheck, .text = "1234567"}, {2, 2}),
              (std::vector<Part>{{"1234", 28, 56, 3, TextAlign::Centred}, {"5670", 94, 56, 3, TextAlign::Centred}}));
    // The outer digits are drawn beside the bars although they are encoded among them, so the left
    // group starts after the guard and the first digit: 11 + 3 + 7 = 21. The right group ends at
    // 96, and the last digit stands after another 7 + 3, at 106.
    EXPECT_EQ(partsOf({.type = 4, .flags = kCheck, .text = "03600029145"}, {1, 1}),
              (std::vector<Part>{{"0", 11, 0, 0, TextAlign::EndsAtStart},
                                 {"36000", 21, 35, 4, TextAlign::Centred},
                                 {"29145", 61, 35, 4, TextAlign::Centred},
                                 {"2", 106, 0, 0, TextAlign::AtStart}}));
    // The number system 0 is not in the symbol's text but is printed all the same. The digits end
    // at 14 + 42 = 56, and the right guard of 6 modules puts the check digit at 62.
    EXPECT_EQ(partsOf({.type = 14, .flags = kCheck, .text = "123456"}, {1, 1}),
              (std::vector<Part>{{"0", 1, 0, 0, TextAlign::AtStart},
                                 {"123456", 14, 42, 5, TextAlign::AtStart},
                                 {"5", 62, 0, 0, TextAlign::AtStart}}));
}

TEST(Text, OtherSymbologiesCentredOnTheBand)
{
    const EncodeRequest r{.type = 0, .flags = kCheck, .text = "*ABC*"};
    const EncodeResult res = encode(r);
    const std::vector<TextPart> parts = textParts(res.symbol, r.flags, {3, 8});
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].text, "*ABCX*");
    EXPECT_EQ(parts[0].span, res.symbol.lengthDots({3, 8}));
    // The text is centred on the full length of 330 dots, but spread over 270: the quiet zones, 10
    // modules of 3 dots on either side, are left out.
    EXPECT_EQ(parts[0].spacingSpan, parts[0].span - 60);
    // As many gaps as characters for this layout; the groups between guards have one fewer, such
    // as 5 for six digits.
    EXPECT_EQ(parts[0].gaps, 6);
    EXPECT_TRUE(
        textParts(encode({.type = 10, .flags = flags::kTextBelow, .text = "123"}).symbol, flags::kTextBelow, {3, 8})
            .empty());
}

TEST(Text, PlacingAPart)
{
    const TextPart digits{"901234", 42, 126, 126, 5, TextAlign::Centred};
    // Spacing (126 - 60) / 5 = 13, capped at 8; centred: 42 + (126 - 40 - 60) / 2.
    EXPECT_EQ(placeText(digits, 60).spacing, 8);
    EXPECT_EQ(placeText(digits, 60).x, 55);
    // Wider than the span: (126 - 150) / 5 = -4, the characters close up.
    EXPECT_EQ(placeText(digits, 150).spacing, -4);
    // The closed-up text is 150 − 5 × 4 = 130 dots wide, still 4 more than the span, so centring
    // moves it 2 dots to the left of 42.
    EXPECT_EQ(placeText(digits, 150).x, 40);
    EXPECT_EQ(placeText({"0", 33, 0, 0, 0, TextAlign::EndsAtStart}, 20).x, 13);
    EXPECT_EQ(placeText({"0", 1, 0, 0, 0, TextAlign::AtStart}, 20).x, 1);
}

}  // namespace
}  // namespace draw::barcode

namespace draw::barcode {
namespace {

// Any bytes, flags, modes and control strings: a symbol, a refusal or
// nothing, never a crash or a symbol past the buffer.
TEST(AnyInput, IsEncodedOrRefusedCleanly)
{
    // The ten digits must stay first: text(14, 10) draws from the first ten characters alone. The
    // rest are control code letters, carets, brackets, blanks, control characters and bytes above
    // 0x7f.
    const std::string alphabet = "0123456789ABCZabz-$:/.+*^^^()  sS\\#\x01\x7f\x82\xa0";
    // A fixed seed, and a remainder instead of a library distribution, give the same inputs on
    // every run and platform, so a failing round can be repeated. Adding or moving a pick changes
    // the inputs that follow.
    std::mt19937 random(20240517);
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    // Half of the data digits only, of lengths around the EAN/UPC ones.
    auto text = [&](size_t max, size_t letters) {
        std::string t;
        for (size_t i = pick(max + 1); i > 0; --i) t += alphabet[pick(letters)];
        return t;
    };
    for (int round = 0; round < 20000; ++round) {
        const std::string data = pick(2) ? text(40, alphabet.size()) : text(14, 10);
        const std::string control = pick(2) ? text(40, alphabet.size()) : "";
        // Types run from 0 to 26, which takes in the unused codes as well. The length runs from
        // -1, none stated, up to the data's full size: for twelve characters, -1 to 12.
        const EncodeRequest r{.type = static_cast<uint8_t>(pick(27)),
                              .flags = static_cast<uint32_t>(pick(0x80)),
                              .checkMode = static_cast<uint8_t>(pick(6)),
                              .text = data,
                              .dataLength = static_cast<int>(pick(data.size() + 2)) - 1,
                              .control = control};
        const EncodeResult res = encode(r);
        if (!res.encoded()) {
            EXPECT_TRUE(res.symbol.elements.empty());
            // Needed before the checks below: front() on the empty element list of a refusal would
            // be undefined behaviour.
            continue;
        }
        EXPECT_FALSE(res.symbol.symbols.empty());
        EXPECT_LE(res.symbol.symbols.size(), static_cast<size_t>(kMaxSymbols));
        EXPECT_GT(res.symbol.lengthDots({1, 2}), 0);
        // A symbol opens with blank space, be it a quiet zone or the empty first slot of the
        // customer barcode.
        EXPECT_EQ(res.symbol.elements.front().ink, Ink::Space);
    }
}

}  // namespace
}  // namespace draw::barcode
