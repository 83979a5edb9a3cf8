// Bars compared with what zint, an independent encoder, makes of the same
// data: `zint --dump` prints the symbol's modules as hex rows, without
// quiet zones, four modules a hex digit. Code 128 is compared by content
// (code sets may differ).
#include "draw/barcode.h"

#include "../encoders.h"
#include "platform/test_cases.h"
#include "support.h"

#include <gtest/gtest.h>

#include <sstream>

namespace draw::barcode {
namespace {

using testing::moduleText;
using testing::runTool;
using testing::withoutOuterSpaces;
constexpr uint32_t kCheck = flags::kCheckDigit;

// One row of modules per line of the dump, pad bits dropped.
std::vector<std::string> zintDump(std::vector<std::string> args)
{
    args.push_back("--dump");
    const testing::ToolRun run = runTool("zint", args);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
    // After a failure the rows are still returned, and the callers' check of the row count ends
    // the test.
    EXPECT_EQ(run.exitCode, 0) << "zint failed: " << run.out;
    std::vector<std::string> rows;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream bytes(line);
        std::string row;
        // Four modules a hex digit; the last digit of a row may stand alone.
        for (std::string b; bytes >> b;)
            for (char nibble : b)
                for (int bit = 3; bit >= 0; --bit)
                    row += (std::stoi(std::string(1, nibble), nullptr, 16) >> bit) & 1 ? '1' : '0';
        // A row holds four characters per hex digit, so "a" adds 1010, and zeros that fill up the
        // last digit are still at its end. Callers must cut after the last '1' before comparing.
        rows.push_back(row);
    }
    return rows;
}

// A missing zint fails the test instead of skipping it: the fatal assertion in SetUp keeps the
// test body from running and prints which package to install.
class ZintTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string missing = testing::missingTool("zint", "zint");
        ASSERT_TRUE(missing.empty()) << missing;
    }
};

// One symbol described twice: type, flags, mode and data go to encode, the zint arguments to the
// tool. The two data strings may differ, since zint can be given the finished digits. With kCheck
// the ITF case passes 12345 here and 123457 to zint: 3*1 + 2 + 3*3 + 4 + 3*5 = 33, and 7 brings it
// to 40.
struct Linear {
    const char* name;
    uint8_t type;
    uint32_t flags;
    uint8_t mode;
    std::string data;
    // The wide-to-narrow ratio zint draws the symbology with (tenths).
    uint16_t ratio;
    std::vector<std::string> zint;
    // zint draws the Matrix 2 of 5 start and stop bar 4 modules wide, where
    // this symbology takes the wide element width.
    bool matrixStartStop = false;
};
WMS_CASE_PRINTS_NAME(Linear)

const Linear kLinear[] = {
    {"ean13_check_computed", 3, kCheck, 0, "490123456789", 30, {"-b", "EANX", "-d", "490123456789"}},
    {"ean13_check_given", 3, 0, 0, "4901234567894", 30, {"-b", "EANX", "-d", "4901234567894"}},
    {"ean13_parity_9", 3, kCheck, 0, "978030640615", 30, {"-b", "EANX", "-d", "978030640615"}},
    {"ean13_data_of_ean8_length", 3, kCheck, 0, "1234567", 30, {"-b", "EANX", "-d", "1234567"}},
    {"ean8", 2, kCheck, 0, "9031101", 30, {"-b", "EANX", "-d", "9031101"}},
    {"upca", 4, kCheck, 0, "01234567890", 30, {"-b", "UPCA", "-d", "01234567890"}},
    {"upca_given", 4, 0, 0, "036000291452", 30, {"-b", "UPCA", "-d", "036000291452"}},
    {"upce_last_digit_6", 14, kCheck, 0, "123456", 30, {"-b", "UPCE", "-d", "123456"}},
    {"upce_last_digit_0", 14, kCheck, 0, "654320", 30, {"-b", "UPCE", "-d", "654320"}},
    {"upce_last_digit_3", 14, kCheck, 0, "123453", 30, {"-b", "UPCE", "-d", "123453"}},
    {"upce_last_digit_4", 14, kCheck, 0, "987654", 30, {"-b", "UPCE", "-d", "987654"}},
    // The in-store codes are EAN-13 symbols of the 13 digits with the price
    // or inner check digit in place (worked by hand from the weightings).
    {"in_store_price4", 6, kCheck, 0, "20123452875", 30, {"-b", "EANX", "-d", "2012345928756"}},
    {"in_store_price5", 7, kCheck, 0, "20123414685", 30, {"-b", "EANX", "-d", "2012346146852"}},
    {"inner_check", 13, kCheck, 0, "11111123456", 30, {"-b", "EANX", "-d", "1111112234562"}},
    {"itf_with_check", 1, kCheck, 0, "12345", 30, {"-b", "C25INTER", "-d", "123457"}},
    {"itf_every_digit", 1, 0, 0, "0123456789", 30, {"-b", "C25INTER", "-d", "0123456789"}},
    {"matrix_2of5", 9, 0, 0, "0123456789", 30, {"-b", "C25STANDARD", "-d", "0123456789"}, true},
    {"code39", 0, 0, 0, "ABC", 20, {"-b", "CODE39", "-d", "ABC"}},
    {"code39_mod43", 0, kCheck, 0, "CODE39-TEST", 20, {"-b", "CODE39", "--vers=1", "-d", "CODE39-TEST"}},
    {"code39_lower_case", 0, 0, 0, "abc", 20, {"-b", "CODE39", "-d", "ABC"}},
    {"code39_yen_sign_as_dollar", 0, 0, 0, "12\\34", 20, {"-b", "CODE39", "-d", "12$34"}},
    {"code39_every_character",
     0,
     0,
     0,
     "*0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*",
     20,
     {"-b", "CODE39", "-d", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"}},
    {"nw7", 5, 0, 0, "A1234B", 20, {"-b", "CODABAR", "-d", "A1234B"}},
    {"nw7_every_character", 5, 0, 0, "C0123456789-$:/.+D", 20, {"-b", "CODABAR", "-d", "C0123456789-$:/.+D"}},
    {"nw7_mod16", 5, kCheck, 0, "A40156B", 20, {"-b", "CODABAR", "--vers=1", "-d", "A40156B"}},
};

class ZintLinear : public ZintTool, public ::testing::WithParamInterface<Linear> {};

// Compares the two symbols module by module, from the first bar to the last. Quiet zones are cut
// from our side and fill bits from zint's, so neither takes part in the result.
TEST_P(ZintLinear, ModulesMatchZint)
{
    const Linear& c = GetParam();
    const EncodeResult r = encode({.type = c.type, .flags = c.flags, .checkMode = c.mode, .text = c.data});
    ASSERT_TRUE(r.encoded()) << refusalText(r.refusal);
    const std::vector<std::string> dump = zintDump(c.zint);
    ASSERT_EQ(dump.size(), 1u);
    std::string expected = withoutOuterSpaces(dump[0]);
    if (c.matrixStartStop) {
        ASSERT_TRUE(expected.starts_with("1111"));
        // Shortens the start bar from "1111" to "111", the wide width at ratio 30. This comes
        // before the search below, so that the start bar cannot be taken for the stop bar.
        expected.erase(0, 1);
        // Wide bars in the digits are 3 modules at this ratio, so the last run of four is the stop
        // bar. Searching from the end passes over the narrow bars that follow it.
        const size_t stop = expected.rfind("1111");
        ASSERT_NE(stop, std::string::npos);
        expected.erase(stop, 1);
    }
    // A module of one dot puts our text on the scale of the dump, one character per module. The
    // ratio has to be zint's own, or the wide elements would differ in length although the
    // encoding is right.
    EXPECT_EQ(withoutOuterSpaces(moduleText(r.symbol, metrics(1, c.ratio))), expected);
}

INSTANTIATE_TEST_SUITE_P(Barcode, ZintLinear, ::testing::ValuesIn(kLinear), platform::testing::CaseName{});

// zintData repeats data except for letter case: "1540023a8-k-u" is passed to zint as
// "1540023A8-K-U", so that case also checks that lower-case letters give the same bars as
// capitals.
struct FourState {
    const char* name;
    std::string data;
    std::string zintData;
};
WMS_CASE_PRINTS_NAME(FourState)

const FourState kFourState[] = {
    {"seven_digits_padded", "1234567", "1234567"},
    {"address_with_hyphens", "263-0023-1-3-4", "263-0023-1-3-4"},
    {"letters_of_every_group", "1540023a8-k-u", "1540023A8-K-U"},
    {"twenty_positions", "12345678901234567890", "12345678901234567890"},
};

class ZintFourState : public ZintTool, public ::testing::WithParamInterface<FourState> {};

// Four-state bars differ in height and not in width, so the comparison needs three rows where the
// linear codes need one.
TEST_P(ZintFourState, BarsMatchZint)
{
    const FourState& c = GetParam();
    const EncodeResult r = encode({.type = 10, .text = c.data});
    ASSERT_TRUE(r.encoded()) << refusalText(r.refusal);
    const std::vector<std::string> dump = zintDump({"-b", "JAPANPOST", "-d", c.zintData});
    ASSERT_EQ(dump.size(), 3u);
    std::array<std::string, 3> mine = testing::fourStateRows(r.symbol);
    // Both cut where the bars of the middle row begin and end.
    const size_t first = mine[1].find('1'), last = mine[1].rfind('1');
    const size_t zlast = dump[1].rfind('1');
    // All rows are cut at the middle row's columns, because that row alone shows every bar.
    // Trimming the top row by itself would shift it whenever the symbol begins with a bar that
    // does not reach the top. The dump starts at its first bar, so it is cut at the end only.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(mine[row].substr(first, last - first + 1), dump[row].substr(0, zlast + 1)) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(Barcode, ZintFourState, ::testing::ValuesIn(kFourState), platform::testing::CaseName{});

// Reads Code 128 bars back into symbol values with the standard's widths.
std::vector<int> code128Values(const std::string& modules)
{
    // Run lengths of bars and spaces in turn. The text must begin with a bar, which is why callers
    // trim it first; a leading space would put every group of six out of step. "11010010000" gives
    // 2, 1, 1, 2, 1, 4, which is "211214", value 104.
    std::vector<int> widths;
    for (size_t i = 0; i < modules.size();) {
        size_t j = i;
        while (j < modules.size() && modules[j] == modules[i]) ++j;
        widths.push_back(static_cast<int>(j - i));
        i = j;
    }
    std::vector<int> values;
    // Six elements make one character. The stop pattern has a seventh, a closing bar, which is
    // left over here and never read.
    for (size_t i = 0; i + 6 <= widths.size(); i += 6) {
        std::string w;
        for (size_t k = 0; k < 6; ++k) w += static_cast<char>('0' + widths[i + k]);
        int v = 0;
        while (v < 106 && detail::code128Widths(v) != w) ++v;
        // The search ends at 106 both for the stop pattern and for widths that match nothing. Only
        // the first six stop widths are in w, hence the prefix test; anything else becomes -1.
        if (v == 106 && !detail::code128Widths(106).starts_with(w)) v = -1;
        values.push_back(v);
        if (v == 106) break;
    }
    return values;
}

// What a reader passes on: the characters, with "<F1>" for FNC1; checks the
// check character on the way.
std::string code128Content(const std::vector<int>& v)
{
    // Start, check character and stop are the least a symbol can have. The reader above ends its
    // list at 106, so any other last value means that the stop was not found.
    if (v.size() < 3 || v.back() != 106) return "<no stop>";
    long sum = v[0];
    // The start value counts once and each later value by its position, leaving out the check
    // character and the stop. "ABC" in set B is 104 + 1*33 + 2*34 + 3*35 = 310, and 310 % 103 = 1
    // is the check value.
    for (size_t i = 1; i + 2 < v.size(); ++i) sum += static_cast<long>(i) * v[i];
    if (sum % 103 != v[v.size() - 2]) return "<bad check>";
    // Start values 103, 104 and 105 become 'A', 'B' and 'C'.
    char set = static_cast<char>('A' + v[0] - 103);
    std::string out;
    bool shift = false;
    for (size_t i = 1; i + 2 < v.size(); ++i) {
        const int x = v[i];
        // A shift changes the set for one value only: it picks the set used here and is cleared at
        // once, while set itself stays as it was.
        const char in = shift ? (set == 'A' ? 'B' : 'A') : set;
        shift = false;
        if (x == 102) {
            out += "<F1>";
        } else if (x == 98 && in != 'C') {
            shift = true;
        } else if (x == 99 || (x == 100 && in != 'B') || (x == 101 && in != 'A')) {
            // 100 and 101 switch only when they name a set other than the current one. 100 in set
            // B and 101 in set A go on to the next branch and come out as "<F4>".
            set = x == 99 ? 'C' : x == 100 ? 'B' : 'A';
        } else if (x >= 96) {
            out += "<F" + std::to_string(x == 96 ? 3 : x == 97 ? 2 : 4) + ">";
        } else if (in == 'C') {
            // Set C carries two digits per value, and the leading zero must be kept: 5 gives "05",
            // 34 gives "34".
            out += static_cast<char>('0' + x / 10);
            out += static_cast<char>('0' + x % 10);
        } else {
            // Sets A and B share values 0 to 63, which are the characters from the space on. From
            // 64 up set A holds the control characters, so 73 is a tab (9) in set A and 'i' (105)
            // in set B.
            out += static_cast<char>(in == 'A' && x >= 64 ? x - 64 : x + 32);
        }
    }
    return out;
}

// content is what a reader should pass on, written out by hand for both encoders. In the GS1 cases
// the brackets are gone from it, and "^1" in data appears as a second "<F1>".
struct Content {
    const char* name;
    uint8_t type;
    std::string data;
    std::string control;
    std::vector<std::string> zint;
    std::string content;
};
WMS_CASE_PRINTS_NAME(Content)

const Content kContent[] = {
    {"plain_text", 8, "ABC", "", {"-b", "CODE128", "-d", "ABC"}, "ABC"},
    {"digits_in_set_c", 8, "AB^C1234^BCD", "", {"-b", "CODE128", "-d", "AB1234CD"}, "AB1234CD"},
    {"lower_case_and_punctuation",
     8,
     "Pallet-0042 x~",
     "",
     {"-b", "CODE128", "-d", "Pallet-0042 x~"},
     "Pallet-0042 x~"},
    {"control_string", 8, "AB123456", "^b  ^C      ", {"-b", "CODE128", "-d", "AB123456"}, "AB123456"},
    {"set_a_byte_for_a_tab", 8, "X^Ai", "", {"-b", "CODE128", "--esc", "-d", "X\\t"}, "X\t"},
    {"gs1_fixed_length",
     12,
     "(01)04912345123459(10)123456",
     "",
     {"-b", "GS1_128", "-d", "[01]04912345123459[10]123456"},
     "<F1>010491234512345910123456"},
    {"gs1_separator_after_variable_field",
     12,
     "(10)ABC^1(21)12345",
     "",
     {"-b", "GS1_128", "-d", "[10]ABC[21]12345"},
     "<F1>10ABC<F1>2112345"},
};

class ZintCode128 : public ZintTool, public ::testing::WithParamInterface<Content> {};

// Each side is read back and held against the fixed content, not against the other. Reading zint's
// bars first also tests the two reading functions, so a failure in the last check alone points to
// our encoder.
TEST_P(ZintCode128, SameContentAsZint)
{
    const Content& c = GetParam();
    const EncodeResult r = encode({.type = c.type, .text = c.data, .control = c.control});
    ASSERT_TRUE(r.encoded()) << refusalText(r.refusal);
    const std::vector<std::string> dump = zintDump(c.zint);
    ASSERT_EQ(dump.size(), 1u);
    const std::string zintContent = code128Content(code128Values(withoutOuterSpaces(dump[0])));
    EXPECT_EQ(zintContent, c.content);
    const std::string mine = withoutOuterSpaces(moduleText(r.symbol, {1, 1}));
    EXPECT_EQ(code128Content(code128Values(mine)), c.content);
}

INSTANTIATE_TEST_SUITE_P(Barcode, ZintCode128, ::testing::ValuesIn(kContent), platform::testing::CaseName{});

}  // namespace
}  // namespace draw::barcode
