// Every linear symbology that a reader knows, drawn at 3 dots per module
// into a 1-bit PNG and read back by two independent decoders, zbarimg and
// ZXingReader: what they pass on must be the data with the check character
// that the symbology's rules give (worked out by hand in each row).
#include "draw/barcode.h"

#include "platform/test_cases.h"
#include "platform/testing.h"
#include "support.h"

#include <gtest/gtest.h>

#include <sstream>

namespace draw::barcode {
namespace {

constexpr uint32_t kCheck = flags::kCheckDigit;

struct Scan {
    const char* name;
    uint8_t type;
    // Without kCheck the data must already hold its check digit, as in ean13_check_given. With it
    // the encoder adds one: 490123456789 has the weighted sum 126, so 4 is appended.
    uint32_t flags;
    uint8_t mode;
    std::string data;
    std::string control;
    // The two readers name the same symbology differently, for example I2/5 and ITF, so a row
    // needs both names. They describe what was drawn, not what was asked for: type 3 with seven
    // digits is read as EAN-8.
    std::string zbarSymbology;
    std::string zxingFormat;
    // The data as a reader passes it on, which can differ from the printed text: Code 39 loses its
    // stars, a backslash comes back as $, GS1 brackets vanish, a separating FNC1 arrives as the
    // byte 0x1d, and UPC-E gains its leading 0.
    std::string expected;
    // zbar also passes on the NW-7 start and stop characters.
    std::string zbarText = {};
};
WMS_CASE_PRINTS_NAME(Scan)

const Scan kScans[] = {
    {"ean13_check_computed", 3, kCheck, 0, "490123456789", "", "EAN-13", "EAN-13", "4901234567894"},
    {"ean13_check_given", 3, 0, 0, "4901234567894", "", "EAN-13", "EAN-13", "4901234567894"},
    {"ean13_data_of_ean8_length", 3, kCheck, 0, "1234567", "", "EAN-8", "EAN-8", "12345670"},
    {"ean8", 2, kCheck, 0, "9031101", "", "EAN-8", "EAN-8", "90311017"},
    {"upca", 4, kCheck, 0, "03600029145", "", "UPC-A", "UPC-A", "036000291452"},
    {"upce", 14, kCheck, 0, "123456", "", "UPC-E", "UPC-E", "01234565"},
    {"upce_check_given", 14, 0, 0, "6543217", "", "UPC-E", "UPC-E", "06543217"},
    {"in_store_price4", 6, kCheck, 0, "20123452875", "", "EAN-13", "EAN-13", "2012345928756"},
    {"in_store_price5", 7, kCheck, 0, "20123414685", "", "EAN-13", "EAN-13", "2012346146852"},
    {"inner_check", 13, kCheck, 0, "11111123456", "", "EAN-13", "EAN-13", "1111112234562"},
    {"itf_with_check", 1, kCheck, 0, "12345", "", "I2/5", "ITF", "123457"},
    {"itf_every_digit", 1, 0, 0, "0123456789", "", "I2/5", "ITF", "0123456789"},
    {"code39_mod43", 0, kCheck, 0, "ABC", "", "CODE-39", "Code39", "ABCX"},
    {"code39_lower_case", 0, kCheck, 0, "abc", "", "CODE-39", "Code39", "ABCX"},
    {"code39_stars", 0, 0, 0, "*PALLET-42*", "", "CODE-39", "Code39", "PALLET-42"},
    {"code39_yen_sign", 0, 0, 0, "12\\34", "", "CODE-39", "Code39", "12$34"},
    {"code39_gs1_mode", 0, kCheck, 1, "12345", "", "CODE-39", "Code39", "123457"},
    {"nw7_mod16", 5, kCheck, 0, "1234", "", "Codabar", "Codabar", "12346", "A12346A"},
    {"nw7_start_stop_in_data", 5, kCheck, 0, "a40156b", "", "Codabar", "Codabar", "40156+", "A40156+B"},
    {"nw7_no_check", 5, 0, 0, "C12-34$:/.+D", "", "Codabar", "Codabar", "12-34$:/.+", "C12-34$:/.+D"},
    {"code128_plain", 8, 0, 0, "ABC", "", "CODE-128", "Code128", "ABC"},
    {"code128_set_c", 8, 0, 0, "AB^C1234^BCD", "", "CODE-128", "Code128", "AB1234CD"},
    {"code128_shift", 8, 0, 0, "ab^S12c", "", "CODE-128", "Code128", "ab12c"},
    {"code128_escaped_caret", 8, 0, 0, "^^x", "", "CODE-128", "Code128", "^x"},
    {"code128_control_string", 8, 0, 0, "AB123456", "^b  ^C      ", "CODE-128", "Code128", "AB123456"},
    {"code128_tab_from_set_a", 8, 0, 0, "X^Ai", "", "CODE-128", "Code128", "X\t"},
    {"code128_check_mode_ignored", 8, kCheck, 2, "ABC", "", "CODE-128", "Code128", "ABC"},
    {"gs1_fixed_length", 12, 0, 0, "(01)04912345123459(10)123456", "", "CODE-128", "Code128",
     "010491234512345910123456"},
    {"gs1_separator", 12, 0, 0, "(10)ABC^1(21)12345", "", "CODE-128", "Code128",
     "10ABC\x1d"
     "2112345"},
    {"gs1_odd_digit_run", 12, 0, 0, "(21)12345", "", "CODE-128", "Code128", "2112345"},
};

// "SYMBOLOGY:text" lines.
std::vector<std::pair<std::string, std::string>> zbar(const std::string& png)
{
    // UPC-A and UPC-E are enabled by name because the rows expect zbarimg to report them under
    // those names rather than as EAN-13.
    const testing::ToolRun run = testing::runTool("zbarimg", {"-q", "-Supca.enable=1", "-Supce.enable=1", png});
    std::vector<std::pair<std::string, std::string>> found;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        // Split at the first colon: the text may contain colons itself. Codabar:C12-34$:/.+D must
        // give C12-34$:/.+D, which a search from the end would cut short.
        const size_t colon = line.find(':');
        if (colon != std::string::npos) found.emplace_back(line.substr(0, colon), line.substr(colon + 1));
    }
    return found;
}

// The format and the bytes of what ZXingReader found.
std::pair<std::string, std::string> zxing(const std::string& png)
{
    const testing::ToolRun run = testing::runTool("ZXingReader", {png});
    // Holds one result: if the reader prints several symbols, later lines overwrite earlier ones.
    // The count of symbols is therefore checked on the zbarimg side. Both strings stay empty when
    // nothing was found, and the comparison in the test then fails.
    std::pair<std::string, std::string> found;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = line.substr(0, colon);
        // Skips the padding between the colon and the value. A key without a value gives npos,
        // which substr would reject with an exception, hence the empty string below.
        const size_t value = line.find_first_not_of(' ', colon + 1);
        const std::string rest = value == std::string::npos ? "" : line.substr(value);
        if (key == "Format") found.first = rest;
        // The hex bytes are compared instead of a printed text, so that control characters such as
        // the tab of code128_tab_from_set_a and the 0x1d of gs1_separator are matched as they are.
        if (key == "Bytes") found.second = testing::fromHex(rest);
    }
    return found;
}

class Decoders : public ::testing::TestWithParam<Scan> {
protected:
    // A fatal failure here keeps the test body from running, so a machine without one of the
    // readers reports the missing tool as a failure, not as a wrong decode and not as a silent
    // skip.
    void SetUp() override
    {
        for (const std::string& missing :
             {testing::missingTool("zbarimg", "zbar-tools"), testing::missingTool("ZXingReader", "zxing-cpp-tools")})
            ASSERT_TRUE(missing.empty()) << missing;
    }
    // googletest builds a new fixture object for each row, so a row gets its own directory object.
    platform::testing::TempDir dir;
};

TEST_P(Decoders, ReadTheDataWithItsCheckCharacter)
{
    const Scan& c = GetParam();
    const EncodeResult r =
        encode({.type = c.type, .flags = c.flags, .checkMode = c.mode, .text = c.data, .control = c.control});
    ASSERT_TRUE(r.encoded()) << refusalText(r.refusal);
    const std::string png = (dir / (std::string(c.name) + ".png")).string();
    // The designer's default ratio of 2.5 at 3-dot modules: wide elements of 8 dots.
    testing::writePng(r.symbol, metrics(3, 25), png);

    const auto byZbar = zbar(png);
    // Must stay fatal, because the lines below index the first entry. It also catches a second
    // symbol read by mistake out of the same bars.
    ASSERT_EQ(byZbar.size(), 1u) << "zbarimg found " << byZbar.size() << " symbols";
    EXPECT_EQ(byZbar[0].first, c.zbarSymbology);
    // Most rows expect the same string from both readers; an empty zbarText stands for that. The
    // nw7 rows fill it, for example A12346A against 12346.
    EXPECT_EQ(byZbar[0].second, c.zbarText.empty() ? c.expected : c.zbarText);

    const auto byZxing = zxing(png);
    EXPECT_EQ(byZxing.first, c.zxingFormat);
    EXPECT_EQ(byZxing.second, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Barcode, Decoders, ::testing::ValuesIn(kScans), platform::testing::CaseName{});

}  // namespace
}  // namespace draw::barcode
