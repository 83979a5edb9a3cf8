// Date formats: every tag on one record, the twelve-hour clock, era years
// across era changes, and the room the length function gives.
#include "common/yvlib.h"
#include "draw/datetime.h"
#include "platform/test_cases.h"
#include "support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using datetime_test::Format;
using datetime_test::rec;
using datetime_test::sjis;

constexpr std::uint8_t kJapanese = 128;
constexpr std::uint8_t kWestern = 0;
// With this character set the era year counts from 1911, so 2024 is year 13.
constexpr std::uint8_t kTraditional = 136;

// Formats one record and checks the contract between result and buffer on the way, so each table
// row tests that too. Patterns write % where the stored format has an ESC.
std::string format(const DateTimeRec& r, const std::string& pattern, std::uint8_t charset)
{
    char out[512];
    // Filled with a byte other than zero, so that a missing end byte is noticed and not hidden by
    // a buffer that happened to hold zeros.
    std::memset(out, 'x', sizeof out);
    const Format f(pattern);
    const std::uint16_t n = GetTimeStringFnUW(out, r, f.get(), charset);
    EXPECT_EQ(out[n], '\0');
    // Equal lengths also show that no zero byte stands inside the text.
    EXPECT_EQ(std::strlen(out), n);
    return std::string(out, n);
}

struct TagCase {
    const char* name;
    const char* pattern;
    // Kept in the bytes the formatter writes, so kanji must go through sjis() before the
    // comparison.
    std::string expected;  // CP932
};
WMS_CASE_PRINTS_NAME(TagCase)

// Saturday 9 March 2024, 15:07:08, Reiwa 6.
const DateTimeRec kSample = rec(2024, 3, 9, 15, 7, 8, 6);

// Month, day, minute and second of the sample have one digit, so the padded and the stripped tags
// give different texts. The hour tags show 15 when they stand alone and 3 once a half-day tag is
// in the same pattern.
const TagCase kTags[] = {
    {"year", "%0", "2024"},
    {"year_short", "%1", "24"},
    {"year_two_digits", "%2", "24"},
    {"era_year", "%3", "6"},
    {"era_year_two_digits", "%4", "06"},
    {"year_kanji_digits", "%5", sjis("二〇二四")},
    {"year_kanji_number", "%6", sjis("二十四")},
    {"era_year_kanji", "%7", sjis("六")},
    {"month", "%8", "3"},
    {"month_two_digits", "%9", "03"},
    {"month_name", "%A", "March"},
    {"month_short", "%B", "MAR"},
    {"month_code", "%C", "MR"},
    {"month_kanji", "%D", sjis("三")},
    {"day", "%E", "9"},
    {"day_two_digits", "%F", "09"},
    {"day_ordinal", "%G", "9th"},
    {"day_kanji", "%H", sjis("九")},
    {"weekday_name", "%J", "Saturday"},
    {"weekday_short", "%K", "SAT"},
    {"weekday_character", "%L", sjis("土")},
    {"hour", "%M", "15"},
    {"hour_two_digits", "%N", "15"},
    {"hour_kanji", "%O", sjis("十五")},
    {"minute", "%P", "7"},
    {"minute_two_digits", "%Q", "07"},
    {"minute_kanji", "%R", sjis("七")},
    {"second", "%S", "8"},
    {"second_two_digits", "%T", "08"},
    {"second_kanji", "%U", sjis("八")},
    {"half_day_word", "%V", sjis("午後")},
    {"half_day_dotted", "%W", "P.M."},
    {"half_day_dotted_lower", "%X", "p.m."},
    {"half_day", "%Y", "PM"},
    {"half_day_lower", "%Z", "pm"},
    {"era_name", "%[", sjis("令和")},
    {"tag_I_shows_nothing", "a%Ib", "ab"},
    {"tags_between_9_and_A_show_nothing", "%:%;%<%=%>%?%@", ""},
    {"unknown_tag_shows_nothing", "<%\\%a>", "<>"},
    {"twelve_hour_clock", "%M:%Q%V", "3:07" + sjis("午後")},
    {"twelve_hour_kanji", "%O%Y", sjis("三") + "PM"},
    {"literal_kanji_between_tags", "%0年%9月%F日(%L)", sjis("2024年03月09日(土)")},
};

class Tags : public ::testing::TestWithParam<TagCase> {};

TEST_P(Tags, ShowTheirField)
{
    const std::string pattern = GetParam().pattern;
    // The pattern is UTF-8 where it holds kanji; the stored format is CP932.
    EXPECT_EQ(format(kSample, sjis(pattern.c_str()), kJapanese), GetParam().expected);
}

// The table below is instantiated under the same prefix; the fixture names Tags and Clock keep the
// full test names apart.
INSTANTIATE_TEST_SUITE_P(GetTimeStringFnUW, Tags, ::testing::ValuesIn(kTags), platform::testing::CaseName{});

// Unlike the tag table, each row brings its own record and character set, for results that depend
// on the date, the hour or the language.
struct ClockCase {
    const char* name;
    DateTimeRec r;
    // Passed on without conversion, which works because these patterns are plain ASCII. A row with
    // literal kanji would need sjis() as in the tag test.
    const char* pattern;
    std::uint8_t charset;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(ClockCase)

const ClockCase kClock[] = {
    {"afternoon_with_marker", rec(2004, 1, 1, 14, 5), "%N%Q%Y", kJapanese, "0205PM"},
    {"afternoon_without_marker", rec(2004, 1, 1, 14, 5), "%N%Q", kJapanese, "1405"},
    {"midday_is_hour_0_pm", rec(2004, 1, 1, 12, 0), "%N%V", kJapanese, "00" + sjis("午後")},
    {"midnight_is_hour_0_am", rec(2004, 1, 1, 0, 30), "%N%V", kJapanese, "00" + sjis("午前")},
    {"english_half_day_word", rec(2004, 1, 1, 23, 0), "%M %V", kWestern, "11 P.M."},
    {"year_2000_short", rec(2000, 1, 1), "%1", kJapanese, "00"},
    {"year_2005_short", rec(2005, 1, 1), "%1/%2", kJapanese, "5/05"},
    {"year_2010_short", rec(2010, 1, 1), "%1", kJapanese, "10"},
    {"heisei_16", rec(2004, 7, 1), "%4 %7 %5", kJapanese, "16 " + sjis("十六 二〇〇四")},
    // The era changed on 1 May 2019: the day before is Heisei 31.
    {"last_day_of_heisei", rec(2019, 4, 30), "%[%3", kJapanese, sjis("平成31")},
    {"first_day_of_reiwa", rec(2019, 5, 1), "%[%3 %4 %7", kJapanese, sjis("令和1 01 一")},
    {"reiwa_6", rec(2024, 12, 31), "%[%4", kJapanese, sjis("令和06")},
    {"showa_64", rec(1989, 1, 7), "%[%3", kJapanese, sjis("昭和64")},
    {"english_era_names", rec(2019, 4, 30), "%[ %3", kWestern, "HeiSei 31"},
    {"english_reiwa", rec(2030, 1, 1), "%[ %3", kWestern, "Reiwa 12"},
    {"republic_year", rec(2024, 1, 1), "%3", kTraditional, "13"},
    {"ordinal_1", rec(2004, 1, 1), "%G", kWestern, "1st"},
    {"ordinal_2", rec(2004, 1, 2), "%G", kWestern, "2nd"},
    {"ordinal_3", rec(2004, 1, 3), "%G", kWestern, "3rd"},
    {"ordinal_4", rec(2004, 1, 4), "%G", kWestern, "4th"},
    {"ordinal_11", rec(2004, 1, 11), "%G", kWestern, "11th"},
    {"ordinal_12", rec(2004, 1, 12), "%G", kWestern, "12th"},
    {"ordinal_13", rec(2004, 1, 13), "%G", kWestern, "13th"},
    {"ordinal_21", rec(2004, 1, 21), "%G", kWestern, "21st"},
    {"ordinal_22", rec(2004, 1, 22), "%G", kWestern, "22nd"},
    {"ordinal_23", rec(2004, 1, 23), "%G", kWestern, "23rd"},
    {"ordinal_31", rec(2004, 1, 31), "%G", kWestern, "31st"},
    {"month_name_september", rec(2004, 9, 1, 0, 0, 0, 3), "%A %J", kWestern, "September Wednesday"},
    {"english_weekday_character", rec(2004, 9, 1, 0, 0, 0, 3), "%L", kWestern, "We"},
};

class Clock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(Clock, Formats)
{
    EXPECT_EQ(format(GetParam().r, GetParam().pattern, GetParam().charset), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(GetTimeStringFnUW, Clock, ::testing::ValuesIn(kClock), platform::testing::CaseName{});

TEST(GetTimeStringExFnUW, NullCharsetIsTheSystemOne)
{
    char a[64], b[64];
    // Era name, half-day word and weekday character all depend on the character set, so a wrong
    // default would show up in the text. Number tags would look the same in either call.
    const Format f("%[%V%L");
    const std::uint8_t system = static_cast<std::uint8_t>(GetSystemCharset());
    GetTimeStringExFnUW(a, kSample, f.get(), nullptr);
    GetTimeStringExFnUW(b, kSample, f.get(), &system);
    EXPECT_STREQ(a, b);
}

TEST(GetTimeStringExFnUW, ShortFormatsGiveNothing)
{
    // Starts with text in it, so the check below proves that an empty format still writes the zero
    // byte.
    char out[8] = "junk";
    // The total of 2 covers only the length word. The ESC and 0 behind it would show the year if
    // they were read. The temporary format lives until the end of the full expression, so its
    // pointer holds during the call.
    EXPECT_EQ(GetTimeStringExFnUW(out, kSample, Format::raw({2, 0, '\x1B', '0'}).get(), &kJapanese), 0);
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(GetTimeStringExFnUW(out, kSample, nullptr, &kJapanese), 0);
}

TEST(GetTimeStringExFnUW, EscEndingTheFormatShowsNothing)
{
    char out[8];
    // The total of 4 leaves two format bytes, the letter and the ESC; only the letter is shown, so
    // the result is 1.
    EXPECT_EQ(GetTimeStringExFnUW(out, kSample, Format::raw({4, 0, 'a', '\x1B'}).get(), &kJapanese), 1);
    EXPECT_STREQ(out, "a");
}

struct LengthCase {
    const char* name;
    const char* pattern;
    // The whole return value, with 0x8000 included where the pattern may give double-byte
    // characters.
    std::uint16_t room;
};
WMS_CASE_PRINTS_NAME(LengthCase)

const LengthCase kLengths[] = {
    {"month_name", "%A", 9},
    {"month_name_and_kanji_year", "%A%5", 17 | 0x8000},
    {"plain_bytes", "ab/", 3},
    {"literal_kanji", "年", 2 | 0x8000},
    {"year_kanji_number_takes_three_numerals", "%6", 6 | 0x8000},
    {"era_name_fits_every_language", "%[", 6 | 0x8000},
    {"tags_without_output", "%I%:%@", 0},
    {"half_day_words", "%V%W%X%Y%Z", 16 | 0x8000},
    {"all_numbers", "%0%1%2%3%4%8%9%E%F%M%N%P%Q%S%T", 32},
};

class Length : public ::testing::TestWithParam<LengthCase> {};

TEST_P(Length, CountsTheRoom)
{
    const Format f(sjis(GetParam().pattern));
    // The rooms add up tag by tag: half_day_words is 4 + 4 + 4 + 2 + 2 = 16, and all_numbers is 4
    // for the year and 14 times 2, which is 32.
    EXPECT_EQ(GetTimeStrLenFnUW(f.get()), GetParam().room);
}

INSTANTIATE_TEST_SUITE_P(GetTimeStrLenFnUW, Length, ::testing::ValuesIn(kLengths), platform::testing::CaseName{});

TEST(GetTimeStrLenFnUW, EmptyFormatsHaveNoRoom)
{
    EXPECT_EQ(GetTimeStrLenFnUW(Format::raw({2, 0}).get()), 0);
    // A total of 0 does not even count its own two bytes; it is treated as empty like 2, not as a
    // length that wraps around.
    EXPECT_EQ(GetTimeStrLenFnUW(Format::raw({0, 0}).get()), 0);
    EXPECT_EQ(GetTimeStrLenFnUW(nullptr), 0);
}

// A data field sized by the length function must hold every text the
// formatter writes: each tag, on the records with the longest fields, in
// every language.
TEST(GetTimeStrLenFnUW, HoldsEveryTagsText)
{
    // The weekday is given by hand and need not fit the date, because the formatter shows the
    // field as it stands; 3 gives Wednesday, the longest name. September is the longest month
    // name, and numbers such as 23 and 59 need three kanji numerals.
    const DateTimeRec records[] = {rec(2024, 9, 23, 23, 59, 58, 3), rec(1999, 11, 28, 12, 44, 37, 3),
                                   rec(1920, 12, 31, 0, 0, 0, 5), rec(2019, 4, 30, 18, 22, 22, 2)};
    // The range also passes over codes without a tag, the signs between 9 and A and the letter I.
    // Their room is 0, so their text must be empty.
    for (char tag = '0'; tag <= '['; ++tag) {
        const std::string pattern = std::string("%") + tag;
        const Format f(pattern);
        // The flag is masked off, since with 0x8000 left in, the comparison below would pass for
        // almost any text.
        const unsigned room = GetTimeStrLenFnUW(f.get()) & 0x7FFF;
        for (const DateTimeRec& r : records)
            for (std::uint8_t charset : {kJapanese, kWestern, kTraditional, std::uint8_t(134)})
                EXPECT_LE(format(r, pattern, charset).size(), room) << "tag " << tag << " charset " << int(charset);
    }
}

}  // namespace
