// The parameter upload against the lists in tests/data (every type at six
// label widths, each value with its rule), the width functions, the
// upload's edge cases, the command choice, the initialisation pairs and the
// contrast limits.
#include "printengine/protocols/portprn/params.h"
#include "printengine/protocols/portprn/contrast.h"
#include "printengine/protocols/portprn/link.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <sstream>

namespace printengine::protocols::portprn {
namespace {

using Values = std::array<std::int32_t, kTuningCount + 1>;

// Each data line holds a position and a value, and the position is the direct index into the
// array, so it must not exceed kTuningCount. Positions without a line stay 0.
Values tuningOf(const std::string& group)
{
    Values v{};
    std::ifstream f(std::string(PORTPRN_DATA) + "/tuning_" + group + ".txt");
    // A missing file is recorded as a failure, but the function goes on and returns all zeros, so
    // the comparisons that follow may fail as well.
    EXPECT_TRUE(f) << "tuning_" << group;
    std::string line;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        int position = 0;
        std::string value;
        s >> position >> value;
        // A dash stands for no value and is stored as 0, the same as a position that has no line.
        // Any other text that does not start with a number makes std::stoi throw.
        v[static_cast<std::size_t>(position)] = value == "-" ? 0 : std::stoi(value);
    }
    return v;
}

// One block of a list file: the inputs by key, and the expected pairs in the order the upload must
// send them.
struct UploadCase {
    std::string title;
    std::map<std::string, int> inputs;
    int tuningGroup = 0;
    std::vector<Pair> pairs;
};

// Reads the blocks with a single switch, inPairs. "case" opens a new block in input mode, "pairs"
// turns to pair lines and "end" turns back. Key lines go to the last block opened, so a file has
// to start with a "case" line.
std::vector<UploadCase> casesOf(const std::string& file)
{
    std::vector<UploadCase> out;
    std::ifstream f(std::string(PORTPRN_DATA) + "/" + file);
    EXPECT_TRUE(f) << file;
    std::string line;
    bool inPairs = false;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        // Cuts a remark off the end of a data line; without a '#', find gives npos and the whole
        // line is kept. A remark on a line of its own has to start in the first column, because an
        // indented one would leave an empty key here.
        std::istringstream s(line.substr(0, line.find('#')));
        std::string key;
        s >> key;
        if (key == "case") {
            out.push_back({});
            s >> out.back().title;
            inPairs = false;
        } else if (key == "pairs") {
            inPairs = true;
        } else if (key == "end") {
            inPairs = false;
        } else if (inPairs) {
            int value = 0;
            s >> value;
            // Inside the pairs section the key itself is the parameter number. The value is cast
            // to 16 bits, so a negative number in a list is compared as its two's complement, -1
            // as 65535.
            out.back().pairs.push_back({static_cast<std::uint8_t>(std::stoi(key)), static_cast<std::uint16_t>(value)});
        } else {
            int value = 0;
            s >> value;
            // A key given twice within a block keeps its last value.
            out.back().inputs[key] = value;
        }
    }
    return out;
}

// Every input is fetched with at(), which throws when the key is absent, so a list that lacks an
// input stops the test instead of running it with a silent 0. The designated initialisers must
// follow the order in which UploadInputs declares its fields.
UploadInputs inputsOf(const std::map<std::string, int>& v, const Values& tuning)
{
    return UploadInputs{.type = v.at("type"),
                        .res = v.at("res"),
                        .extra = v.at("extra"),
                        .speed = v.at("speed"),
                        .contrast = v.at("contrast"),
                        .cutCount = v.at("cut"),
                        .conditionOffset12 = v.at("off12"),
                        .options = static_cast<std::uint32_t>(v.at("options")),
                        .widthTenths = v.at("width"),
                        .widthDots = v.at("dots"),
                        .lengthDots = v.at("length"),
                        .gapDots = v.at("gap"),
                        .drawingWidthDots = v.at("drawing"),
                        .labelCut = v.at("labelcut") != 0,
                        .setIndex = v.at("set"),
                        .feeding = v.at("feed") != 0,
                        .temperature = v.at("temp"),
                        .statusWord7 = v.at("word7"),
                        .copies = v.at("copies"),
                        .tuning = Tuning(tuning)};
}

struct TypeCase {
    std::string name;
    int type;
};
WMS_CASE_PRINTS_NAME(TypeCase)

class Uploads : public ::testing::TestWithParam<TypeCase> {};

// Compares the upload with the list pair by pair at the same index, so the sending order counts as
// much as the values.
TEST_P(Uploads, MatchTheWorkedListsAtEveryWidth)
{
    const int type = GetParam().type;
    const auto cases = casesOf("upload_type" + std::to_string(type) + ".txt");
    ASSERT_EQ(cases.size(), 6u) << "40, 45, 60, 80, 104 and 128 mm";
    for (const UploadCase& c : cases) {
        SCOPED_TRACE(c.title);
        // The group number is an input of the case and not derived from the type, so each block
        // names the tuning file it was worked out with.
        const Values tuning = tuningOf(std::to_string(c.inputs.at("tuning")));
        const UploadInputs in = inputsOf(c.inputs, tuning);
        const std::vector<Pair> got = uploadPairs(in);
        // Has to stop the test on a mismatch, since the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(got.size(), c.pairs.size());
        // Ties the separate count function to the list too, so a pair added to the upload needs a
        // matching change in pairCountOf.
        EXPECT_EQ(static_cast<int>(got.size()), pairCountOf(type));
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].number, c.pairs[i].number) << "pair " << i;
            EXPECT_EQ(got[i].value, c.pairs[i].value) << "parameter " << int(c.pairs[i].number);
        }
    }
}

// The number selects the list: type 3 reads upload_type3.txt, type 13 reads upload_type13.txt. The
// name serves as the label of the case.
const TypeCase kTypes[] = {{"rz53", 3},         {"rz7_card", 4},      {"rz8_card", 5},    {"rz72", 6},
                           {"rz7_400_card", 7}, {"rz7_pci", 8},       {"rz53r", 9},       {"rz7_400_pci", 10},
                           {"rz8_pci", 11},     {"rz7_600_card", 12}, {"rz7_600_pci", 13}};
INSTANTIATE_TEST_SUITE_P(PortPrinter, Uploads, ::testing::ValuesIn(kTypes), platform::testing::CaseName{});

// A minimal upload for the edge cases: the model group's tuning, a label
// of 80 x 60 mm with a 3 mm gap.
struct Fixture {
    // Declared before the inputs because members are initialised in this order and the inputs are
    // built from this array.
    Values tuning;
    UploadInputs in;
    // The resolution is ten times the dots per millimetre: at 80 the label is 640 dots wide and
    // 480 long with a gap of 24, at 120 it is 960 by 720 with 36. The group is passed apart from
    // the type because types can share one, as 12 and 13 do here.
    explicit Fixture(int type, const std::string& group, int res)
        : tuning(tuningOf(group)),
          in{.type = type,
             .res = res,
             .speed = 100,
             .contrast = 50,
             .widthTenths = 800,
             .widthDots = 800 * res / 100,
             .lengthDots = 600 * res / 100,
             .gapDots = 30 * res / 100,
             .drawingWidthDots = 800 * res / 100,
             .tuning = Tuning(tuning)}
    {
    }
    // Builds the whole upload anew on each call, so a test can change the inputs between two calls
    // and see the effect. The first pair with the number wins; if there is none, the test is
    // marked failed and 0 comes back.
    std::uint16_t value(int number, int* extra = nullptr) const
    {
        for (const Pair& p : uploadPairs(in, extra))
            if (p.number == number) return p.value;
        ADD_FAILURE() << "parameter " << number << " not sent";
        return 0;
    }
};

// 45 mm lies below the 60 mm switch of the pick and between the 40 and 80 mm ends of the
// interpolation, so one label exercises both rules. At 8 dots per millimetre it is 360 dots wide.
TEST(Upload, A45MillimetreLabelOnTheRz53rPicksAndInterpolatesByWidth)
{
    Fixture f(9, "9", 80);
    f.in.widthTenths = 450;
    f.in.widthDots = 360;
    // If both candidates were equal, the next check would pass whichever one the upload picked.
    ASSERT_NE(f.tuning[52], f.tuning[102]);
    EXPECT_EQ(f.value(34), f.tuning[102]);
    // Position 96 is the value at 40 mm and 97 the one at 80 mm; 45 mm is 5 of the 40 steps
    // between them. The product is formed before the division, so only the final quotient is
    // truncated.
    EXPECT_EQ(f.value(36), f.tuning[96] + (f.tuning[97] - f.tuning[96]) * 5 / 40);
}

// At 8 dots per millimetre the gap of 4 dots is half a millimetre. With option 0x2 the length goes
// from 480 to 472 and the gap from 4 to 12, so their sum stays 484; without the option the length
// is sent as it is.
TEST(Upload, AHalfMillimetreGapUnderOption2MovesOneMillimetreFromLengthToGap)
{
    Fixture f(3, "3", 80);
    f.in.gapDots = 4;
    f.in.options = 0x2;
    EXPECT_EQ(f.value(2), f.in.lengthDots - 8);
    EXPECT_EQ(f.value(3), 4 + 8);
    f.in.options = 0;
    EXPECT_EQ(f.value(2), f.in.lengthDots);
}

// The speed is set to 150 on purpose: the expected drive is worked out with 65, so an upload that
// used the job's own speed would give another result unless the cap hid it. The drive is capped at
// 80, which would be sent as 80 x 256 / 100 = 204.
TEST(Upload, AFeedOnTheRz8ComputesTheDriveFromSpeed65)
{
    for (const int type : {5, 11}) {
        Fixture f(type, "5", 120);
        f.in.feeding = true;
        f.in.speed = 150;
        const std::int32_t d = std::min((65 * f.tuning[90] + f.tuning[91] * 100) / 100 - f.tuning[75], 80);
        for (int n = 151; n <= 160; ++n) EXPECT_EQ(f.value(n), d * 256 / 100) << type << " " << n;
        for (int n = 161; n <= 170; ++n) EXPECT_EQ(f.value(n), 130);
    }
}

// An extra of 12 counts as 7, giving 50 + 14 - 6 = 58, and the limited 7 is also handed back
// through the pointer. With contrast 0 and extra 1 the sum is 0 + 2 - 6 = -4, which has to be
// raised to 0 before it goes into an unsigned pair value.
TEST(Upload, TheRz7600LimitsItsExtraValueToSeven)
{
    Fixture f(12, "12", 240);
    f.in.extra = 12;
    int extra = 0;
    EXPECT_EQ(f.value(5, &extra), 50 + 2 * 7 - 6);
    EXPECT_EQ(extra, 7);
    f.in.contrast = 0;
    f.in.extra = 1;
    EXPECT_EQ(f.value(5), 0) << "below 0 taken as 0";
}

// Five labels in a row: the first has nothing to compare with (112), the second is identical (80),
// the third has a new length (112), the fourth a new option bit (112), and the fifth repeats the
// fourth (80).
TEST(Upload, AnUnchangedLabelGoesAs112Then80AndAChangeAs112Again)
{
    Fixture f(3, "3", 80);
    UploadMemory memory;
    const std::uint8_t expected[] = {112, 80, 112, 112, 80};
    const int lengths[] = {480, 480, 400, 400, 400};
    const std::uint32_t options[] = {0, 0, 0, 0x40, 0x40};
    for (std::size_t i = 0; i < 5; ++i) {
        f.in.lengthDots = lengths[i];
        f.in.options = options[i];
        EXPECT_EQ(memory.commandFor(f.in), expected[i]) << i;
        // Must come after commandFor: remembered earlier, the label would be compared with itself
        // and would count as unchanged.
        memory.remember(f.in);
    }
}

// The size is 2 + 96 x 3 = 290: command byte, pair count, then number, high byte and low byte for
// each pair. The same command is then assembled step by step in a CommandBuffer, whose add calls
// return 0 on success, and must give identical bytes.
TEST(Upload, TheLargestCommandTakes290OfTheBuffersBytes)
{
    Fixture f(13, "12", 240);
    const std::vector<Pair> pairs = uploadPairs(f.in);
    const std::vector<std::uint8_t> bytes = uploadCommand(kCmdSetParams, pairs);
    ASSERT_EQ(bytes.size(), 290u);
    EXPECT_EQ(bytes[0], 112);
    EXPECT_EQ(bytes[1], 96);
    EXPECT_EQ(bytes[2], 28) << "the model's pairs first";
    EXPECT_EQ(bytes[3] << 8 | bytes[4], f.tuning[13]) << "high byte first";
    CommandBuffer buffer;
    EXPECT_EQ(buffer.addCommand(kCmdSetParams), 0);
    EXPECT_EQ(buffer.addByte(96), 0);
    EXPECT_EQ(buffer.addPairs(pairs), 0);
    // The form with four iterators compares the lengths too, so surplus bytes in the buffer would
    // fail here.
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), buffer.bytes().begin(), buffer.bytes().end()));
}

// One call of a width function, with w in millimetres and b and c as the two values to choose or
// interpolate between.
struct WidthCase {
    std::string name;
    // The roles of b and c differ by function. Both interpolations give c at 40 and b at 80; the
    // byte pick gives c from 60 upwards, while the word pick gives b there.
    int which;  // 0 InterpByWidthFnUB, 1 PickByWidthFnUB, 2 PickByWidth2FnUW, 3 InterpByWidthFnUW
    int w, b, c;
    int expected;
};
WMS_CASE_PRINTS_NAME(WidthCase)
class WidthFunctions : public ::testing::TestWithParam<WidthCase> {};

TEST_P(WidthFunctions, FollowTheirRules)
{
    const WidthCase& c = GetParam();
    // Any number other than 0, 1 or 2 falls through to the word interpolation.
    const int got = c.which == 0   ? InterpByWidthFnUB(c.w, c.b, c.c)
                    : c.which == 1 ? PickByWidthFnUB(c.w, c.b, c.c)
                    : c.which == 2 ? PickByWidth2FnUW(c.w, c.b, c.c)
                                   : InterpByWidthFnUW(c.w, c.b, c.c);
    EXPECT_EQ(got, c.expected);
}

// The line through c at 40 and b at 80 is not clamped at either end: 128 with 60 and 40 gives 40 +
// 20 x 88 / 40 = 84, and 39 with 80 and 40 gives 40 - 1 = 39. The byte versions turn a 0 into 1,
// except that the pick leaves it from 60 upwards.
const WidthCase kWidths[] = {
    {"interp_byte_at_40", 0, 40, 60, 40, 40},
    {"interp_byte_at_80", 0, 80, 60, 40, 60},
    {"interp_byte_at_45_truncates", 0, 45, 60, 41, 43},  // 41 + 19 x 5 / 40 = 41 + 2
    {"interp_byte_zero_gives_1", 0, 40, 9, 0, 1},
    {"interp_byte_wraps_to_a_byte", 0, 128, 200, 40, 136},  // 392 & 0xFF
    {"pick_byte_from_60", 1, 60, 7, 9, 9},
    {"pick_byte_below_60", 1, 59, 7, 9, 7},
    {"pick_byte_zero_below_60_gives_1", 1, 45, 0, 9, 1},
    {"pick_byte_zero_from_60_stays", 1, 60, 3, 0, 0},
    {"pick_word_equal", 2, 40, 5, 5, 5},
    {"pick_word_from_60", 2, 60, 5, 8, 5},
    {"pick_word_below_60", 2, 59, 5, 8, 8},
    {"interp_word_at_128", 3, 128, 60, 40, 84},
    {"interp_word_falling", 3, 60, 20, 40, 30},
    {"interp_word_below_40_extrapolates", 3, 39, 80, 40, 39},
};
INSTANTIATE_TEST_SUITE_P(Width, WidthFunctions, ::testing::ValuesIn(kWidths), platform::testing::CaseName{});

TEST(Width, TheOffsetCurveRunsFromLoAt40ToHiAt128)
{
    // speed 100, T 25: hi = a + 10 - 15, lo = b + 4 - 5 + 10 - 15.
    EXPECT_EQ(CalcWidthOffsetFnV(40, 20, 25, 100, 128), 35);
    // Here lo is 20 + 4 - 5 + 10 - 15 = 14. The curve reaches it as 35 - 30 + 21 x 40 / 88 = 35 -
    // 30 + 9, each quotient truncated on its own.
    EXPECT_EQ(CalcWidthOffsetFnV(40, 20, 25, 100, 40), 14);
    EXPECT_EQ(CalcWidthOffsetFnV(40, 20, 25, 100, 84), 25);  // 35 - 21 x 128 / 88 + 21 x 84 / 88 = 35 - 30 + 20
}

struct InitCase {
    std::string name;
    int type;
    std::int32_t flags;
    std::vector<Pair> pairs;
};
WMS_CASE_PRINTS_NAME(InitCase)
class InitPairs : public ::testing::TestWithParam<InitCase> {};
// Compares whole vectors, so the order 56, 57, 58, 50, 51, 55 is part of what is checked.
TEST_P(InitPairs, AreTheModelsSixBaseParameters)
{
    EXPECT_EQ(initPairs(GetParam().type, GetParam().flags), GetParam().pairs);
}
// Parameters 50 and 51 are equal in each row. Flag 0x20 goes with a 58 that is 512 higher on type
// 10 than type 7 has without it (1657 against 1145), yet type 9 with the flag sends the same 2296
// as type 3 without.
const InitCase kInits[] = {
    {"rz53", 3, 0, {{56, 17}, {57, 50}, {58, 2296}, {50, 320}, {51, 320}, {55, 8}}},
    {"rz72", 6, 0, {{56, 17}, {57, 50}, {58, 120}, {50, 768}, {51, 768}, {55, 12}}},
    {"rz53r", 9, 0x20, {{56, 17}, {57, 50}, {58, 2296}, {50, 320}, {51, 320}, {55, 8}}},
    {"rz7_pci", 8, 0, {{56, 17}, {57, 50}, {58, 121}, {50, 768}, {51, 768}, {55, 12}}},
    {"rz7_400_flag", 10, 0x20, {{56, 51}, {57, 50}, {58, 1657}, {50, 768}, {51, 768}, {55, 16}}},
    {"rz7_400", 7, 0, {{56, 51}, {57, 50}, {58, 1145}, {50, 768}, {51, 768}, {55, 16}}},
    {"rz7_600", 13, 0, {{56, 17}, {57, 50}, {58, 121}, {50, 1344}, {51, 1344}, {55, 24}}},
    {"rz8", 11, 0, {{56, 17}, {57, 50}, {58, 121}, {50, 768}, {51, 768}, {55, 12}}},
};
INSTANTIATE_TEST_SUITE_P(Init, InitPairs, ::testing::ValuesIn(kInits), platform::testing::CaseName{});

// ---- contrast limits ---------------------------------------------------------

struct ContrastCase {
    std::string name;
    int type, res, extra, speed;
    std::uint32_t options;
    // Values for tuning positions 22, 13 and 17; the test leaves all other positions at 0.
    std::int32_t p22, p13, p17;
    int expected;
};
WMS_CASE_PRINTS_NAME(ContrastCase)
class ContrastLimits : public ::testing::TestWithParam<ContrastCase> {};

TEST_P(ContrastLimits, ComeFromTheirTableCorners)
{
    const ContrastCase& c = GetParam();
    Values tuning{};
    tuning[22] = c.p22;
    tuning[13] = c.p13;
    tuning[17] = c.p17;
    const ContrastInputs in{
        .type = c.type, .res = c.res, .extra = c.extra, .options = c.options, .tuning = Tuning(tuning)};
    EXPECT_EQ(ContrastLimitFnUW(in, c.speed), c.expected);
}

// Rows give table corners and points between or beyond them. Extra 2 at speed 150 lies between 44
// and 53: 44 + 9 x 2 / 7 = 46.6, so 47. A 0x1 in the options column selects the c8b figures, while
// a 0x1 in p22 brings in p13 or p17: the scaled rows divide by 100 less twice p13. In the rz7_400
// rows extra carries the head value, not a step from 0 to 7.
const ContrastCase kContrasts[] = {
    {"scsi_99", 1, 120, 0, 100, 0, 0, 0, 0, 99},
    {"qkd_99", 16, 120, 0, 100, 0, 0, 0, 0, 99},
    {"c8a_150_c0", 3, 80, 0, 150, 0, 0, 0, 0, 44},
    {"c8a_150_c7", 3, 80, 7, 150, 0, 0, 0, 0, 53},
    {"c8a_45_c0", 3, 80, 0, 45, 0, 0, 0, 0, 32},
    {"c8a_45_c7", 6, 80, 7, 45, 0, 0, 0, 0, 40},
    {"c8a_above_150_stays", 3, 80, 2, 400, 0, 0, 0, 0, 47},
    {"c8a_below_45_stays", 3, 80, 2, 10, 0, 0, 0, 0, 34},
    {"c8b_120_c0", 3, 80, 0, 120, 0x1, 0, 0, 0, 40},
    {"c8b_70_c7", 3, 80, 7, 70, 0x1, 0, 0, 0, 33},
    {"c8b_above_120_stays", 3, 80, 7, 300, 0x1, 0, 0, 0, 46},
    {"rz53r_plus_5", 9, 80, 0, 150, 0, 0x20, 0, 0, 49},
    {"c8a_head_scaled", 3, 80, 0, 150, 0, 0x1, 10, 0, 55},  // 44 x 100 / 80
    {"c12_200_c0", 4, 120, 0, 200, 0, 0, 0, 0, 56},
    {"c12_200_c7", 8, 120, 7, 200, 0, 0, 0, 0, 70},
    {"c12_250_uses_200", 4, 120, 3, 250, 0, 0, 0, 0, 62},
    {"c12_60_uses_70", 4, 120, 0, 60, 0, 0, 0, 0, 40},
    {"c12_70_c7", 4, 120, 7, 70, 0, 0, 0, 0, 49},
    {"c12_head_scaled", 4, 120, 0, 70, 0, 0x1, 5, 0, 44},  // 40 x 100 / 90
    {"c24b_70_c0", 22, 240, 0, 70, 0, 0, 0, 0, 43},
    {"c24b_110_c7", 22, 240, 7, 110, 0, 0, 0, 0, 64},
    {"c24a_70_c0", 22, 240, 0, 60, 0, 0x1, 0, 0, 62},
    {"c24a_100_c7", 22, 240, 7, 100, 0, 0x1, 0, 0, 91},
    {"rz7_600_defaults_70", 12, 240, 5, 70, 0, 0, 0, 0, 68},
    {"rz7_600_defaults_100", 13, 240, 5, 150, 0, 0, 0, 0, 81},
    {"rz7_400_head_1164_speed_100", 7, 160, 1164, 100, 0, 0, 0, 0, 33},      // 20 + 13 + 0.5
    {"rz7_400_head_1100_share_50", 10, 160, 1100, 200, 0, 0x1, 0, 50, 100},  // 53 x 2 x 1100 / 1164 + 0.5
};
INSTANTIATE_TEST_SUITE_P(Contrast, ContrastLimits, ::testing::ValuesIn(kContrasts), platform::testing::CaseName{});

TEST(Contrast, TheRz8BracketInterpolatesBetweenItsSpeeds)
{
    Values tuning{};
    for (int i = 13; i <= 17; ++i) tuning[static_cast<std::size_t>(i)] = 1;
    const ContrastInputs in{.type = 5, .res = 120, .tuning = Tuning(tuning)};
    // Kx = 847 at 100, 1058 at 80, 423 at 200; parts of 1: M = the smallest G x 100000 / Kx.
    const int m100 = 320 * 100000 / 847, m80 = 490 * 100000 / 1058, m200 = 180 * 100000 / 423;
    // Drops the last digit and rounds up only from 6, so a 5 still goes down: 42047 becomes 4205
    // and 37780 becomes 3778.
    auto rounded = [](int x) { return x / 10 + (x % 10 >= 6 ? 1 : 0); };
    EXPECT_EQ(ContrastLimitFnUW(in, 100), rounded(m100));
    EXPECT_EQ(ContrastLimitFnUW(in, 80), rounded(m80));
    EXPECT_EQ(ContrastLimitFnUW(in, 200), rounded(m200));
    // Halfway between 80 and 100: (37780 - 46313) x 10 / 20 = -4266, truncated towards zero, and
    // 46313 - 4266 = 42047. The interpolation must run on the unrounded figures, with rounding as
    // the last step.
    EXPECT_EQ(ContrastLimitFnUW(in, 90), rounded((m100 - m80) * 10 / 20 + m80));
    EXPECT_EQ(ContrastLimitFnUW(in, 150), rounded((m200 - m100) * 50 / 100 + m100));
}

struct LimitsCase {
    std::string name;
    std::string text;
    std::optional<Limits600> expected;
};
WMS_CASE_PRINTS_NAME(LimitsCase)
class Limits600Key : public ::testing::TestWithParam<LimitsCase> {};
TEST_P(Limits600Key, ReplacesTheDefaultsOnlyInOrder)
{
    EXPECT_EQ(limits600Of(GetParam().text), GetParam().expected);
}
// Four numbers are needed, none smaller than the one before and none above 100; equal neighbours
// and 100 itself are accepted. Anything else gives nullopt and no partial result.
const LimitsCase kLimits[] = {
    {"rising", "70 72 80 90", Limits600{70, 72, 80, 90}},
    {"equal_steps", "75 75 75 75", Limits600{75, 75, 75, 75}},
    {"up_to_100", "60 70 80 100", Limits600{60, 70, 80, 100}},
    {"hexadecimal_reads", "0x40 0x41 0x42 0x43", Limits600{64, 65, 66, 67}},
    {"not_in_order", "70 60 80 90", std::nullopt},
    {"above_100", "70 80 90 101", std::nullopt},
    {"three_numbers", "70 80 90", std::nullopt},
    {"empty", "", std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Contrast, Limits600Key, ::testing::ValuesIn(kLimits), platform::testing::CaseName{});

// The four limits differ, so the result shows which step was taken. The value jumps and is not
// interpolated: 85 gives exactly 70, and speeds from 100 upwards stay on the last limit.
TEST(Contrast, TheRz7600TakesTheKeysLimitsByStep)
{
    Values tuning{};
    ContrastInputs in{.type = 12, .res = 240, .tuning = Tuning(tuning), .limits600 = {60, 70, 80, 90}};
    const int speeds[] = {50, 70, 85, 90, 100, 110, 200};
    const int expected[] = {60, 60, 70, 80, 90, 90, 90};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(ContrastLimitFnUW(in, speeds[i]), expected[i]) << speeds[i];
}

}  // namespace
}  // namespace printengine::protocols::portprn
