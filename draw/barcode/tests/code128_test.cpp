// Code 128 from data and control strings, and the GS1-128 choice of code
// sets. Expected symbol values are the standard's (start B 104, start C 105,
// FNC1 102, code C 99, code B 100, shift 98, stop 106); check characters
// worked by hand as (start + the sum of position × value) mod 103.
#include "draw/barcode.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

namespace draw::barcode {
namespace {

using Seq = std::vector<uint8_t>;

struct Code {
    const char* name;
    uint8_t type;
    uint32_t flags;
    uint8_t mode;
    std::string data;
    // A blank stands for one data character, and a ^ code takes effect before the character that
    // the next blank stands for. In control_string_with_switches, ^c comes before 1, four blanks
    // pass over 1234, ^B comes before A and two blanks cover AB. Data characters beyond the
    // string's end are encoded as they come, and carets in the data are then plain characters.
    std::string control;
    // The whole sequence from start to stop, check character included. For plain_text_starts_in_b
    // the sum is 104 + 1×33 + 2×34 + 3×35 = 310, and 310 mod 103 = 1, the value before the stop
    // 106.
    Seq symbols;
    // The human-readable text: ^ codes leave no trace in it, the doubled caret shrinks to one, and
    // the GS1 brackets stay although they have no symbols.
    std::string text;
};
WMS_CASE_PRINTS_NAME(Code)

constexpr uint32_t kCheck = flags::kCheckDigit;

const Code kCodes[] = {
    {"plain_text_starts_in_b", 8, 0, 0, "ABC", "", {104, 33, 34, 35, 1, 106}, "ABC"},
    {"switch_to_c", 8, 0, 0, "AB^C1234", "", {104, 33, 34, 99, 12, 34, 102, 106}, "AB1234"},
    {"escaped_caret", 8, 0, 0, "^^x", "", {104, 62, 88, 33, 106}, "^x"},
    {"explicit_start_b", 8, 0, 0, "^b12", "", {104, 17, 18, 54, 106}, "12"},
    {"shift_for_one_character", 8, 0, 0, "ab^S12c", "", {104, 65, 66, 98, 17, 18, 67, 22, 106}, "ab12c"},
    {"fnc1_before_the_check", 8, kCheck, 0, "12^1", "", {104, 17, 18, 102, 51, 106}, "12"},
    {"check_without_the_check_bit", 8, 0, 0, "12^1", "", {104, 17, 18, 102, 51, 106}, "12"},
    {"check_mode_does_not_replace_mod103", 8, kCheck, 1, "12^1", "", {104, 17, 18, 102, 51, 106}, "12"},
    {"end_of_data", 8, 0, 0, "AB^sCD", "", {104, 33, 34, 102, 106}, "AB"},
    {"codes_behind_the_end_follow", 8, 0, 0, "AB^s^1CD", "", {104, 33, 34, 102, 99, 106}, "AB"},
    {"fnc4_in_set_a", 8, 0, 0, "^aA^4B", "", {103, 33, 101, 34, 28, 106}, "AB"},
    {"fnc4_in_set_b", 8, 0, 0, "A^4B", "", {104, 33, 100, 34, 27, 106}, "AB"},
    {"fnc2_and_fnc3", 8, 0, 0, "^b^2A^3", "", {104, 97, 33, 96, 40, 106}, "A"},
    {"control_string_keeps_data_carets", 8, 0, 0, "AB^C", "    ", {104, 33, 34, 62, 35, 16, 106}, "AB^C"},
    {"control_string_with_switches", 8, 0, 0, "1234AB", "^c    ^B  ", {105, 12, 34, 100, 33, 34, 66, 106}, "1234AB"},
    {"control_string_shorter_than_data", 8, 0, 0, "ABC", "^a ", {103, 33, 34, 35, 0, 106}, "ABC"},
    {"control_string_code_behind_data", 8, 0, 0, "AB", "  ^1", {104, 33, 34, 102, 99, 106}, "AB"},
    {"gs1_set_c_and_its_fnc1", 12, 0, 0, "(10)123456", "", {105, 102, 10, 12, 34, 56, 61, 106}, "(10)123456"},
    {"gs1_short_run_stays_in_b", 12, 0, 0, "(10)ABC", "", {104, 102, 17, 16, 33, 34, 35, 79, 106}, "(10)ABC"},
    {"gs1_leading_fnc1_taken_as_the_start_fnc1",
     12,
     0,
     0,
     "^1(01)04912345123459",
     "",
     {105, 102, 1, 4, 91, 23, 45, 12, 34, 59, 3, 106},
     "(01)04912345123459"},
    {"gs1_separator",
     12,
     0,
     0,
     "(10)AB^1(21)1234",
     "",
     {104, 102, 17, 16, 33, 34, 99, 102, 21, 12, 34, 42, 106},
     "(10)AB(21)1234"},
};

class Code128 : public ::testing::TestWithParam<Code> {};

TEST_P(Code128, EncodesTheSymbolValuesAndText)
{
    const Code& c = GetParam();
    const EncodeResult r =
        encode({.type = c.type, .flags = c.flags, .checkMode = c.mode, .text = c.data, .control = c.control});
    // Fatal on purpose: after a refusal there is no symbol to compare, and the streamed refusal
    // text is what tells the reason.
    ASSERT_TRUE(r.encoded()) << refusalText(r.refusal);
    EXPECT_EQ(r.symbol.symbols, c.symbols);
    EXPECT_EQ(r.symbol.text, c.text);
    // 11 modules a symbol, the stop's 2 more and two quiet zones of 10.
    EXPECT_EQ(r.symbol.lengthDots({1, 1}), 11 * static_cast<int>(c.symbols.size() + 2));
}

INSTANTIATE_TEST_SUITE_P(Barcode, Code128, ::testing::ValuesIn(kCodes), platform::testing::CaseName{});

struct Optimised {
    const char* name;
    std::string data;
    // The input with the chosen codes written into it. In AB12345CD the run of five digits gives
    // two pairs in set C, and the odd 5 goes back to set B: ^bAB^C1234^B5CD. Brackets do not break
    // a run, so (10)12 counts as four digits and starts in C, while the two digits of (10)ABC stay
    // in B.
    std::string optimised;
};
WMS_CASE_PRINTS_NAME(Optimised)

const Optimised kOptimised[] = {
    // The worked examples of the code-set rules.
    {"even_run_to_the_end", "(10)123456", "(^c10)123456"},
    {"odd_run_to_the_end", "(21)12345", "(^c21)1234^B5"},
    {"even_run_inside", "AB1234CD", "^bAB^C1234^BCD"},
    {"odd_run_inside", "AB12345CD", "^bAB^C1234^B5CD"},
    {"short_run_left_in_b", "(10)ABC", "^b(10)ABC"},
    {"two_digits_only", "(10)12", "(^c10)12"},
    {"run_across_identifiers", "(17)9912(10)ABC", "(^c17)9912(10)^BABC"},
    // Escapes inside runs: stepped over between pairs, a run's end after an odd digit.
    {"escape_after_odd_digit", "12345^1678", "^c1234^B5^1678"},
    {"escape_between_pairs", "(10)AB^1(21)1234", "^b(10)AB^C^1(21)1234"},
    {"escaped_caret_is_data", "^^12345", "^b^^^C1234^B5"},
    {"odd_run_ending_in_a_bracket", "(3103)001234(10)12345", "(^c3103)001234(10)1234^B5"},
    {"explicit_start_kept", "^aABC", "^aABC"},
    {"digits_only", "1234", "^c1234"},
    {"three_digits", "123", "^b123"},
    {"empty", "", "^b"},
};

class Gs1Optimiser : public ::testing::TestWithParam<Optimised> {};

TEST_P(Gs1Optimiser, ChoosesTheCodeSets)
{
    const Optimised& c = GetParam();
    EXPECT_EQ(optimiseGs1_128(c.data), c.optimised);
}

// The instantiated tests are registered with the prefix Barcode/, so the plain test below, which
// has the same suite name, runs as a suite of its own.
INSTANTIATE_TEST_SUITE_P(Barcode, Gs1Optimiser, ::testing::ValuesIn(kOptimised), platform::testing::CaseName{});

TEST(Gs1Optimiser, EveryChoiceEncodes)
{
    // The encoder gets the raw data column, not the optimised one, so this covers the encoder's
    // own handling of the same inputs.
    for (const Optimised& c : kOptimised) {
        // The empty row fixes what the optimiser returns for no data, a bare ^b; there is no
        // character to make a symbol from.
        if (c.data.empty()) continue;
        const EncodeResult r = encode({.type = 12, .text = c.data});
        // Not fatal, so one refused row does not hide the rows after it; the row's name is
        // streamed because a plain loop has no parameter name to report.
        EXPECT_TRUE(r.encoded()) << c.name << ": " << refusalText(r.refusal);
    }
}

}  // namespace
}  // namespace draw::barcode
