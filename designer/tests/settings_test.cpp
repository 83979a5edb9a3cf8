/*
 * Checks the settings kept as texts of values joined by '#', the window's and the label size, in
 * both directions and then through a settings file. The tables feed a text to the parser, compare
 * the fields and format the result again, so each case fixes the defaults as well as the written
 * form. The file tests write to a temporary folder and read back both with the designer's own
 * readers and with Python's configparser, a reader that shares no code with them. That needs iconv
 * and python3 on the path.
 */
#include "designer/settings.h"
#include "designer_env.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace designer::testing {
namespace {

// The values of text stand in the order of WindowSettings: left, top, width, height, zoom, canvas
// share, flags, palette columns, grid X, grid Y, move step.
struct FmtWinCase {
    const char* name;
    const char* text;
    WindowSettings expected;
    const char* written;  // the text written back from what was read
};
WMS_CASE_PRINTS_NAME(FmtWinCase)

class FmtWin : public ::testing::TestWithParam<FmtWinCase> {};

// The fields are compared one by one, so a failure names the value that differs.
TEST_P(FmtWin, ReadAndWrittenBack)
{
    const FmtWinCase& c = GetParam();
    const WindowSettings s = parseFmtWin(c.text);
    EXPECT_EQ(s.left, c.expected.left);
    EXPECT_EQ(s.top, c.expected.top);
    EXPECT_EQ(s.width, c.expected.width);
    EXPECT_EQ(s.height, c.expected.height);
    EXPECT_DOUBLE_EQ(s.zoom, c.expected.zoom);
    EXPECT_DOUBLE_EQ(s.canvasShare, c.expected.canvasShare);
    // Flags are read as hexadecimal: the text 8003 is 0x8003. They are written with four digits,
    // so 3 comes back as 0003.
    EXPECT_EQ(s.flags, c.expected.flags);
    EXPECT_EQ(s.maximised(), c.expected.maximised());
    EXPECT_EQ(s.paletteColumns, c.expected.paletteColumns);
    EXPECT_EQ(s.gridX, c.expected.gridX);
    EXPECT_EQ(s.gridY, c.expected.gridY);
    EXPECT_EQ(s.moveStep, c.expected.moveStep);
    EXPECT_EQ(formatFmtWin(s), c.written);
}

// A value that is missing or out of range takes its default and is not cut to the nearest limit:
// 11 columns become 2, a grid of 101 or 0 becomes 10, a move step of 101 becomes 2. A zoom of 0
// stays 0. Expected values without a move step rely on the member's default, 2. The text written
// back always has all eleven values.
INSTANTIATE_TEST_SUITE_P(Texts, FmtWin,
                         ::testing::Values(FmtWinCase{"FitGridThreeColumns",
                                                      "10#20#800#600#0#0.75#3#3#20#20",
                                                      {10, 20, 800, 600, 0.0, 0.75, 3, 3, 20, 20},
                                                      "10#20#800#600#0.000000#0.750000#0003#3#20#20#2"},
                                           FmtWinCase{"MaximisedFlags8003",
                                                      "0#0#640#480#1.5#0.6#8003#2#10#10",
                                                      {0, 0, 640, 480, 1.5, 0.6, 0x8003, 2, 10, 10},
                                                      "0#0#640#480#1.500000#0.600000#8003#2#10#10#2"},
                                           FmtWinCase{"MissingValuesCountAsZero",
                                                      "5#6#700#500#0.5",
                                                      {5, 6, 700, 500, 0.5, 0.8, 0, 2, 10, 10},
                                                      "5#6#700#500#0.500000#0.800000#0000#2#10#10#2"},
                                           FmtWinCase{"LimitsOfColumnsAndGrid",
                                                      "0#0#1#1#0.25#0.5#1#11#101#0",
                                                      {0, 0, 1, 1, 0.25, 0.5, 1, 2, 10, 10},
                                                      "0#0#1#1#0.250000#0.500000#0001#2#10#10#2"},
                                           FmtWinCase{"MoveStepBehindTheGrid",
                                                      "0#0#640#480#1#0.8#0#2#10#10#35",
                                                      {0, 0, 640, 480, 1.0, 0.8, 0, 2, 10, 10, 35},
                                                      "0#0#640#480#1.000000#0.800000#0000#2#10#10#35"},
                                           FmtWinCase{"MoveStepLimits",
                                                      "0#0#640#480#1#0.8#0#2#10#10#101",
                                                      {0, 0, 640, 480, 1.0, 0.8, 0, 2, 10, 10, 2},
                                                      "0#0#640#480#1.000000#0.800000#0000#2#10#10#2"}),
                         platform::testing::CaseName());

// Texts are in millimetres, the fields in dots, and density is dots per 10 mm: 100 mm at 80 is 100
// * 80 / 10 = 800 dots. The gap does not depend on density; it is held in tenths, so 3 becomes 30.
struct LabelSizeCase {
    const char* name;
    const char* text;
    int density;
    LabelSize expected;
    const char* written;
};
WMS_CASE_PRINTS_NAME(LabelSizeCase)

class LabelSizes : public ::testing::TestWithParam<LabelSizeCase> {};

TEST_P(LabelSizes, ReadAndWrittenBack)
{
    const LabelSizeCase& c = GetParam();
    const LabelSize s = parseLabelSize(c.text, c.density);
    EXPECT_EQ(s.widthDots, c.expected.widthDots);
    EXPECT_EQ(s.heightDots, c.expected.heightDots);
    EXPECT_EQ(s.gapTenths, c.expected.gapTenths);
    EXPECT_EQ(formatLabelSize(s, c.density), c.written);
}

// A width or height of 0 counts as not given and becomes 1024 by 480 dots, which at density 80 is
// 128 by 60 mm. The gap differs: a 0 that is written stays 0, and only a missing one becomes 2.
INSTANTIATE_TEST_SUITE_P(
    Texts, LabelSizes,
    ::testing::Values(LabelSizeCase{"TwoNumbersTakeAGapOf2", "100#50", 80, {800, 400, 20}, "100#50#2"},
                      LabelSizeCase{"AllThree", "60#40#3", 120, {720, 480, 30}, "60#40#3"},
                      LabelSizeCase{"ZeroWidthAndHeight", "0#0#0", 80, {1024, 480, 0}, "128#60#0"},
                      LabelSizeCase{"Empty", "", 80, {1024, 480, 20}, "128#60#2"}),
    platform::testing::CaseName());

// What Python's configparser reads from the written file, after iconv
// from the file's code page.
std::string readWithConfigParser(const fs::path& ini, const char* section, const char* key)
{
    // With optionxform set to str the key must match in upper and lower case. configparser also
    // refuses a section or key that occurs twice; it then prints nothing to the pipe and the
    // caller's comparison fails.
    const std::string command = "iconv -f CP932 -t UTF-8 '" + ini.string() +
                                "' | python3 -c \"import configparser,sys; c=configparser.RawConfigParser(); "
                                "c.optionxform=str; c.read_string(sys.stdin.read()); print(c['" +
                                section + "']['" + key + "'])\"";
    std::string out;
    // If the pipe cannot be opened the result is empty, which no caller expects.
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        ::pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// Two writers change the same file one after the other, and each must leave the sections it does
// not own alone.
TEST(SettingsFile, WrittenFormsReadBackByConfigParser)
{
    platform::testing::TempDir dir;
    const std::string ini = (dir / "MARQUILL.INI").string();
    // An entry neither writer knows about, which has to be there still at the end.
    platform::testing::writeFile(ini, "[System Data]\r\nMultiWindow=1\r\n");
    WindowSettings s = parseFmtWin("10#20#800#600#0#0.75#8003#3#20#20#7");
    ASSERT_TRUE(writeWindowSettings(s, ini));
    ASSERT_TRUE(writeLabelSize({800, 400, 20}, 80, ini));
    EXPECT_EQ(readWithConfigParser(ini, "Window Size", "FmtWin"), "10#20#800#600#0.000000#0.750000#8003#3#20#20#7");
    EXPECT_EQ(readWithConfigParser(ini, "Print Condition", "LabelSize"), "100#50#2");
    EXPECT_EQ(readWithConfigParser(ini, "System Data", "MultiWindow"), "1");
    const WindowSettings back = readWindowSettings(ini);
    EXPECT_TRUE(back.maximised());
    EXPECT_EQ(back.gridX, 20);
    EXPECT_EQ(back.moveStep, 7);
    // 50 mm in the file, turned back to dots with the same density it was written with.
    EXPECT_EQ(readLabelSize(80, ini).heightDots, 400);
    EXPECT_EQ(readSystemSettings(ini).multiWindow, 1);
}

// The folder is new and empty, so there is no file at all. The zoom is then 0.5, unlike a 0 in the
// text, which is kept as 0.
TEST(SettingsFile, MissingFmtWinGivesTheDefaults)
{
    platform::testing::TempDir dir;
    const WindowSettings s = readWindowSettings((dir / "MARQUILL.INI").string());
    EXPECT_DOUBLE_EQ(s.zoom, 0.5);
    EXPECT_DOUBLE_EQ(s.canvasShare, 0.8);
    EXPECT_EQ(s.paletteColumns, 2);
}

}  // namespace
}  // namespace designer::testing
