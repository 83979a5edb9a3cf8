// The character table gives what the converter gives for the whole value:
// every character of the Basic Multilingual Plane, values met for the first
// time and again, and values the table leaves to the converter.
#include "dbbridge/odbc.h"

#include "platform/test_cases.h"
#include "platform/text.h"

#include <gtest/gtest.h>
#include <string>

namespace dbbridge::odbc {
namespace {

std::string byCharacter(std::string_view utf8, std::string out = {})
{
    appendCp932ByCharacter(out, utf8);
    return out;
}

// One character of the plane (not a surrogate) in UTF-8.
std::string utf8Of(char32_t cp)
{
    return platform::text::fromUtf16(std::u16string(1, static_cast<char16_t>(cp))).value();
}

// Each character as the converter gives it alone, then the text of every
// character and the text of the mappable ones as the converter gives them
// whole (a text of tens of thousands of unmappable characters is too slow
// for the converter itself to be the reference).
TEST(Cp932ByCharacter, EveryCharacterOfThePlaneAsTheConverterGivesIt)
{
    std::string all, allExpected, mappable;
    for (char32_t cp = 1; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const std::string one = utf8Of(cp);
        const std::string alone = platform::text::cp932(one);
        ASSERT_EQ(byCharacter(one), alone) << "U+" << std::hex << unsigned(cp);
        all += one;
        allExpected += alone;
        if (alone != "?" || cp == '?') mappable += one;
    }
    EXPECT_EQ(byCharacter(all), allExpected);
    EXPECT_EQ(byCharacter(mappable), platform::text::cp932(mappable));
    EXPECT_GT(mappable.size(), 7000u * 3) << "the converter maps far fewer characters than CP932 has";
}

struct Value {
    const char* name;
    std::string utf8;
};
WMS_CASE_PRINTS_NAME(Value)

const Value kValues[] = {
    {"empty", ""},
    {"ascii_with_backslash_and_tilde", "C:\\a~b"},
    {"kanji_and_ascii", "品名12345 倉庫"},
    {"half_width_katakana", "\xEF\xBD\xB1\xEF\xBD\xB2"},
    {"yen_and_overline", "\xC2\xA5\xE2\x80\xBE"},
    {"unmappable_in_the_plane", "a\xC4\x80z"},   // U+0100
    {"beyond_the_plane", "x\xF0\x9F\x98\x80y"},  // U+1F600
    {"lone_continuation_byte", "a\x80z"},        // malformed
    {"cut_short_at_the_end", "品\xE5\x93"},      // malformed
    {"overlong_slash", "a\xC0\xAFz"},            // malformed
    {"encoded_surrogate", "a\xED\xA0\x80z"},     // malformed
    {"lead_byte_before_ascii",
     "\xE5"
     "abc"},  // malformed
    {"breaks_and_tabs_stay", "品\t名\r\n"},
};

class Cp932Values : public ::testing::TestWithParam<Value> {};

TEST_P(Cp932Values, AreWhatTheConverterGivesFirstAndAgainAfterWhatWasThere)
{
    const std::string& in = GetParam().utf8;
    const std::string expected = platform::text::cp932(in);
    EXPECT_EQ(byCharacter(in), expected);
    EXPECT_EQ(byCharacter(in), expected) << "the second time, from the table";
    EXPECT_EQ(byCharacter(in, "前"), "前" + expected) << "appended";
    EXPECT_EQ(toCp932(in), expected);
}

INSTANTIATE_TEST_SUITE_P(Values, Cp932Values, ::testing::ValuesIn(kValues), platform::testing::CaseName{});

}  // namespace
}  // namespace dbbridge::odbc
