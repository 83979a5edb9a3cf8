// Unit conversion and the fixed-length text routines. The full- and
// half-width conversions are checked against iconv and Unicode NFKC
// (python3's unicodedata), which the project did not write.
#include "engine_fixture.h"

#include "platform/test_cases.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>

namespace printengine::testing {
namespace {

// Drives the engine's unit and text routines through tables of cases with the expected values
// written out, and the width conversions over ranges of CP932 codes. Unit cases set the density in
// the shared engine state before converting; text cases fill a buffer with 'Z' first, so that
// bytes written and bytes left alone both show. The width tests collect pairs of codes, and one
// checker writes them out as lines, runs these through two outside programs and compares the
// results. Only the order of the lines ties a result to its pair.
struct UnitCase {
    const char* name;
    std::uint16_t density;
    std::int16_t input;
    std::int16_t dots;  // PrtMmToDotFnSW(input)
    std::int16_t back;  // PrtDotToMmFnSW(input)
};
WMS_CASE_PRINTS_NAME(UnitCase)

class Units : public EngineTest, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(Units, RoundHalvesAwayFromZero)
{
    // Both conversions take the density from the engine state, so it has to be set before either
    // call.
    state().printData.density = GetParam().density;
    EXPECT_EQ(PrtMmToDotFnSW(GetParam().input), GetParam().dots);
    EXPECT_EQ(PrtDotToMmFnSW(GetParam().input), GetParam().back);
}

// The values follow input * density / 100 for dots and input * 100 / density for the way back. At
// density 80, 125 gives 100 dots, and back 156.25 becomes 156; at 120, 3 gives 3.6, so 4, and back
// 2.5, so 3, while -3 gives -3. Density 0 must give 0 instead of dividing. Results past 16 bits
// stop at the limits: 30000 at 240 would be 72000 and becomes 32767.
INSTANTIATE_TEST_SUITE_P(
    Engine, Units,
    ::testing::Values(UnitCase{"d80_12_5_mm", 80, 125, 100, 156}, UnitCase{"d80_one_tenth", 80, 1, 1, 1},
                      UnitCase{"d80_minus_one_tenth", 80, -1, -1, -1}, UnitCase{"d80_hundred_dots", 80, 100, 80, 125},
                      UnitCase{"d120_half_dot_up", 120, 3, 4, 3}, UnitCase{"d120_minus_half", 120, -3, -4, -3},
                      UnitCase{"d240_zero", 240, 0, 0, 0}, UnitCase{"no_printer", 0, 125, 0, 0},
                      UnitCase{"d240_past_short_stops_at_top", 240, 30000, 32767, 12500},
                      UnitCase{"d240_past_short_stops_at_bottom", 240, -30000, -32768, -12500},
                      UnitCase{"d8_millimetres_past_short", 8, 32767, 2621, 32767},
                      UnitCase{"d8_minus_millimetres_past_short", 8, -32768, -2621, -32768}),
    platform::testing::CaseName{});

// A routine, its text and n, and the n + 1 bytes it must leave.
using Routine = void (*)(char*, const char*, std::uint16_t);
struct TextCase {
    const char* name;
    Routine routine;
    const char* text;  // UTF-8, converted to CP932
    std::uint16_t n;
    std::string expected;  // CP932 bytes up to and with the terminator at n
};
WMS_CASE_PRINTS_NAME(TextCase)

std::string bytes(const char* utf8, std::size_t nuls = 0)
{
    // One NUL is the terminator and nuls more stand for the unused end of the field: bytes("120",
    // 3) has 7 bytes, which matches n = 6 plus the terminator.
    return platform::text::cp932(utf8) + std::string(nuls + 1, '\0');
}

class TextRoutines : public EngineTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextRoutines, FillTheField)
{
    const TextCase& c = GetParam();
    char out[64];
    // The fill makes a missing terminator visible as well as a byte written too far. n + 1 must
    // stay below 64, or the guard byte would lie outside out.
    std::memset(out, 'Z', sizeof out);
    c.routine(out, platform::text::cp932(c.text).c_str(), c.n);
    // Built with an explicit length, since the field may hold NULs before its end, where a C
    // string comparison would stop.
    EXPECT_EQ(std::string(out, c.n + 1u), c.expected);
    EXPECT_EQ(out[c.n + 1], 'Z') << "wrote past the field";
}

// The routines differ in what fills the rest of the field and in which end survives a cut.
// Padding, grouping and widening fill up with zeros or blanks; stripping, trimming, ungrouping and
// narrowing leave NULs. With n = 3, TrimRightFnV keeps "def" of "abcdef " but TrimLeftFnV keeps
// "abc" of " abcdef". Grouping counts a sign as a character, so "-123" becomes "-,123".
INSTANTIATE_TEST_SUITE_P(
    Engine, TextRoutines,
    ::testing::Values(TextCase{"zero_pad", ZeroPadLeftFnV, "42", 5, bytes("00042")},
                      TextCase{"zero_pad_sign", ZeroPadLeftFnV, "-42", 5, bytes("-0042")},
                      TextCase{"zero_pad_yen_sign", ZeroPadLeftFnV, " \\7 ", 4, bytes("\\007")},
                      TextCase{"zero_pad_empty", ZeroPadLeftFnV, "", 5, bytes("00000")},
                      TextCase{"zero_pad_leaves_out_a_pair_that_does_not_fit", ZeroPadLeftFnV, "12あ", 3, bytes("12 ")},
                      TextCase{"zero_pad_blanks_ignored", ZeroPadLeftFnV, "　12 ", 4, bytes("0012")},
                      TextCase{"zero_pad_longer_keeps_first", ZeroPadLeftFnV, "123456", 4, bytes("1234")},
                      TextCase{"strip_zeros", StripLeadZerosFnV, "000120", 6, bytes("120", 3)},
                      TextCase{"strip_all_zeros", StripLeadZerosFnV, "0000", 4, bytes("0", 3)},
                      TextCase{"strip_after_sign", StripLeadZerosFnV, "-0012", 5, bytes("-12", 2)},
                      TextCase{"strip_sign_only_room", StripLeadZerosFnV, "-0012", 1, bytes("-")},
                      TextCase{"strip_blanks_only", StripLeadZerosFnV, "   ", 3, bytes("", 3)},
                      TextCase{"strip_cut_to_room", StripLeadZerosFnV, " 0012345", 3, bytes("123")},
                      TextCase{"trim_left", TrimLeftFnV, "　 ab", 4, bytes("ab", 2)},
                      TextCase{"trim_left_cut", TrimLeftFnV, " abcdef", 3, bytes("abc")},
                      TextCase{"trim_right", TrimRightFnV, "ab 　 ", 4, bytes("ab", 2)},
                      TextCase{"trim_right_blanks_only", TrimRightFnV, "   ", 3, bytes("", 3)},
                      TextCase{"trim_right_keeps_last", TrimRightFnV, "abcdef ", 3, bytes("def")},
                      // "ー" is 0x81 0x5B: its second byte is no blank, nor is "　"'s lead.
                      TextCase{"trim_right_second_byte_is_no_blank", TrimRightFnV, "ー", 3, bytes("ー", 1)},
                      TextCase{"pad_left", PadLeftFnV, "ab", 4, bytes("  ab")},
                      TextCase{"pad_left_longer_keeps_first", PadLeftFnV, "abcdef", 4, bytes("abcd")},
                      TextCase{"pad_right", PadRightFnV, "ab", 4, bytes("ab  ")},
                      TextCase{"pad_right_longer_keeps_last", PadRightFnV, "abcdef", 4, bytes("cdef")},
                      TextCase{"group_digits", InsertThousandsSepFnV, "1234567", 12, bytes("1,234,567   ")},
                      TextCase{"group_after_sign", InsertThousandsSepFnV, "-123", 6, bytes("-,123 ")},
                      TextCase{"group_drops_past_n", InsertThousandsSepFnV, " 1234567 ", 5, bytes("1,234")},
                      TextCase{"group_three", InsertThousandsSepFnV, "123", 3, bytes("123")},
                      TextCase{"ungroup", RemoveThousandsSepFnV, " 1,234,567", 8, bytes("1234567", 1)},
                      TextCase{"ungroup_cut", RemoveThousandsSepFnV, "1,234,567", 4, bytes("1234")},
                      TextCase{"half_width", ZenToHanStrFnV, "ＡＢ１カ漢", 8, bytes("AB1ｶ漢", 2)},
                      TextCase{"full_width", HanToZenStrFnV, "Ab1ｶ漢", 12, bytes("Ａｂ１カ漢  ")},
                      // A double-byte character that would not fit whole is left out.
                      TextCase{"full_width_no_split", HanToZenStrFnV, "AB", 3, bytes("Ａ ")},
                      TextCase{"half_width_no_split", ZenToHanStrFnV, "A漢", 2, bytes("A", 1)}),
    platform::testing::CaseName{});

// Blank text is the exception to the filling in the table above: not even a terminator is put at
// the start, so the old content still reads as before.
TEST_F(EngineTest, GroupingOfAnEmptyTextLeavesTheField)
{
    char out[8] = "keep";
    InsertThousandsSepFnV(out, "  ", 4);
    EXPECT_STREQ(out, "keep");
}

TEST_F(EngineTest, CopyAndFill)
{
    char out[8];
    std::memset(out, 'Z', sizeof out);
    const char source[] = {'a', '\0', 'b'};
    // The copy goes by count, not by terminator: the NUL in the middle is copied like the rest,
    // the terminator lands at out[3], which is also the address returned, and out[4] stays 'Z'.
    EXPECT_EQ(CopyStrNFnPCH(out, source, 3), out + 3);
    EXPECT_EQ(std::string(out, 5), std::string("a\0b\0Z", 5));
    // The fill returns its count and ends with a terminator at out[4]; out[5] still holds the 'Z'
    // from the memset.
    EXPECT_EQ(FillStrNFnUW(out, '*', 4), 4);
    EXPECT_EQ(std::string(out, 6), std::string("****\0Z", 6));
}

TEST_F(EngineTest, NumbersInBase16And36)
{
    char out[64];
    // The fraction is dropped, so 255.7 is written as 255. A negative number gives an empty text,
    // not a sign.
    EXPECT_STREQ(NumToHexStrFnPCH(255.7, out), "FF");
    EXPECT_STREQ(NumToHexStrFnPCH(0, out), "0");
    EXPECT_STREQ(NumToHexStrFnPCH(-5, out), "");
    EXPECT_STREQ(NumToBase36StrFnPCH(36 * 36 - 1, out), "ZZ");
    // 1e15 does not fit in 32 bits, so a conversion that went through a 32-bit integer would fail
    // here.
    EXPECT_STREQ(NumToBase36StrFnPCH(1e15, out), "9UGXNORJLS");
    // Lower-case digits are read too, and a last character that is no digit of the base is left
    // out: "1fZ" is 1 * 16 + 15 = 31, and "zz!" is 35 * 36 + 35 = 1295.
    EXPECT_DOUBLE_EQ(HexStrToNumFnDB("1fZ"), 31);
    EXPECT_DOUBLE_EQ(HexStrToNumFnDB(""), 0);
    EXPECT_DOUBLE_EQ(Base36StrToNumFnDB("zz!"), 1295);
    EXPECT_DOUBLE_EQ(Base36StrToNumFnDB(NumToBase36StrFnPCH(123456789, out)), 123456789);
}

TEST_F(EngineTest, RandomTextsDrawFromTheChosenClasses)
{
    struct Row {
        std::uint16_t classes;
        const char* pool;
    };
    // The classes are bits that combine: 0x1 for upper case, 0x2 for lower case, 0x4 for digits.
    for (const Row& r : {Row{0x4, "0123456789"}, Row{0x1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
                         Row{0x3, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"}}) {
        char out[7];
        RandomStringFnV(out, r.classes, 6);
        // strspn stops at the first character outside the pool, so 6 shows both that no other
        // class was drawn from and that the text is not shorter.
        EXPECT_EQ(std::strspn(out, r.pool), 6u) << out;
        EXPECT_EQ(out[6], '\0');
    }
    std::set<std::string> seen;
    // The texts are made within a moment of each other, so a generator seeded from the clock at
    // each call would repeat itself and leave few in the set. With 12 characters drawn from 62,
    // chance repeats are far too rare to matter.
    for (int i = 0; i < 20; ++i) {
        char out[13];
        RandomStringFnV(out, 0x7, 12);
        seen.insert(out);
    }
    EXPECT_GT(seen.size(), 15u) << "texts made one after another differ";
    char none[4];
    // With no class there is nothing to draw from, and the whole field has to be NULs.
    RandomStringFnV(none, 0, 3);
    EXPECT_EQ(std::string(none, 4), std::string(4, '\0'));
}

TEST_F(EngineTest, ThousandsSeparatorOfALocaleWithoutOne)
{
    EXPECT_EQ(thousandsSeparator(), ',') << "the C locale has none";
}

// NFKC of each line of UTF-8 text, through python3.
std::vector<std::string> nfkc(const std::string& lines)
{
    platform::testing::TempDir dir;
    platform::testing::writeFile(dir / "in.txt", lines);
    const std::string command =
        "python3 -c \"import sys,unicodedata;"
        "[print(unicodedata.normalize('NFKC',l.rstrip('\\n'))) for l in "
        "open(sys.argv[1],encoding='utf-8')]\" '" +
        (dir / "in.txt").string() + "'";
    std::vector<std::string> out;
    // If the pipe does not open or python3 is absent, the list stays empty, and the caller notices
    // by the number of lines.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        // A line longer than the buffer would come back in pieces and shift the lines after it;
        // here each holds one folded character.
        char line[256];
        while (std::fgets(line, sizeof line, pipe)) {
            std::string s(line);
            if (!s.empty() && s.back() == '\n') s.pop_back();
            out.push_back(s);
        }
        ::pclose(pipe);
    }
    return out;
}

// CP932 puts the high byte first: 0x8140 becomes the bytes 0x81 0x40, while 0x41 stays a single
// byte.
std::string cp932Char(std::uint16_t c)
{
    return c > 0xFF ? std::string{static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)}
                    : std::string(1, static_cast<char>(c));
}

// For every pair the conversion makes: the two characters as iconv reads
// them have the same NFKC form, except where the system's table pairs
// characters that Unicode does not fold together.
void checkPairsAgainstNfkc(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& pairs,
                           const std::set<std::uint16_t>& knownApart)
{
    std::string text;
    for (const auto& [from, to] : pairs) text += cp932Char(from) + "\n" + cp932Char(to) + "\n";
    const std::string utf8 = platform::testing::iconvProgram("CP932", "UTF-8", text);
    ASSERT_NE(utf8, "<iconv failed>");
    const std::vector<std::string> folded = nfkc(utf8);
    // Checked before the loop, because a lost line would set later pairs against the wrong results
    // and lead to reads past the end.
    ASSERT_EQ(folded.size(), pairs.size() * 2) << "python3 is needed (scripts/deps)";
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const bool apart = knownApart.count(pairs[i].first) != 0;
        // This works both ways: a pair listed in knownApart has to differ, so an entry that does
        // not belong there fails as well.
        EXPECT_EQ(folded[2 * i] == folded[2 * i + 1], !apart) << std::hex << pairs[i].first << " -> " << pairs[i].second
                                                              << ": " << folded[2 * i] << " / " << folded[2 * i + 1];
    }
}

// The two half-width voiced-sound marks pair with the spacing full-width
// marks that the code page has, while Unicode folds them to combining marks.
const std::set<std::uint16_t> kHalfKnownApart = {0xDE, 0xDF};

TEST_F(EngineTest, FullWidthFormsAgreeWithUnicode)
{
    std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs;
    for (std::uint16_t c = 0x20; c <= 0xDF; ++c) {
        // What remains is 0x20 to 0x7E and the half-width katakana block 0xA1 to 0xDF, 158
        // characters that CP932 writes in one byte.
        if (c >= 0x7F && c <= 0xA0) continue;
        const std::uint16_t wide = hantozen(c);
        ASSERT_GT(wide, 0xFF) << std::hex << c << " has a full-width form";
        char out[4];
        const char in[2] = {static_cast<char>(c), '\0'};
        // The string routine has to agree with hantozen(); n = 2 is just the room for one
        // double-byte character.
        HanToZenStrFnV(out, in, 2);
        EXPECT_EQ(std::string(out, 2), cp932Char(wide));
        pairs.emplace_back(c, wide);
    }
    checkPairsAgainstNfkc(pairs, kHalfKnownApart);
}

TEST_F(EngineTest, HalfWidthFormsAgreeWithUnicode)
{
    std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs;
    std::set<std::uint16_t> apart;
    for (std::uint16_t lead : {0x81, 0x82, 0x83, 0xFA}) {
        for (std::uint16_t trail = 0x40; trail <= 0xFC; ++trail) {
            // 0x7F is not a trail byte in CP932.
            if (trail == 0x7F) continue;
            const auto c = static_cast<std::uint16_t>(lead << 8 | trail);
            const std::uint16_t narrow = zentohan(c);
            // zentohan() gives its argument back when there is no half-width form, and such a code
            // makes no pair.
            if (narrow == c) continue;
            char out[3];
            const char in[3] = {static_cast<char>(lead), static_cast<char>(trail), '\0'};
            ZenToHanStrFnV(out, in, 2);
            EXPECT_EQ(out[0], static_cast<char>(narrow));
            pairs.emplace_back(c, narrow);
            // The checker looks up the first code of a pair, which here is the full-width one, so
            // the exceptions are gathered by what they convert to.
            if (kHalfKnownApart.count(narrow)) apart.insert(c);
        }
    }
    // Without a lower limit the test would pass with nothing compared if zentohan() returned each
    // code unchanged.
    EXPECT_GE(pairs.size(), 150u);
    checkPairsAgainstNfkc(pairs, apart);
}

}  // namespace
}  // namespace printengine::testing
