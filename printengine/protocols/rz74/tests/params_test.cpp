// The print-parameter block and the settings texts: offsets, defaults,
// the job's fields, the texts written, read back and damaged.
#include "printengine/protocols/rz74/params.h"
#include "printengine/protocols/rz74/frame.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <cstring>

namespace printengine::protocols::rz74 {
namespace {

TEST(Block, TheParametersFillTheBlockUpToTheClosingLength)
{
    for (const HeadModel* m : {&head12(), &head24()}) {
        SCOPED_TRACE(m->header);
        // Parameter 81 is four characters wide and must end exactly where the closing length
        // starts, so a wrong width anywhere in the parameter list shows up here.
        EXPECT_EQ(m->paramOffset(81) + 4, m->blockSize - m->lengthDigits);
        EXPECT_EQ(m->paramOffset(0), m->at(47));
        EXPECT_EQ(RzDefaultPortSettings(*m).block.size(), static_cast<std::size_t>(m->blockSize));
    }
    EXPECT_EQ(head12().params.size(), 82u);
    // Parameter numbers are not positions in the list: the wide head has 80 entries but still
    // numbers them up to 81, and paramOffset answers -1 for a number it lacks, such as 75.
    EXPECT_EQ(head24().params.size(), 80u);
    EXPECT_EQ(head12().paramOffset(14), 82);
    EXPECT_EQ(head12().paramOffset(76), 233);
    EXPECT_EQ(head24().paramOffset(14), 84);
    EXPECT_EQ(head24().paramOffset(75), -1);
}

TEST(Block, FactoryDefaultsAtTheirOffsets)
{
    const std::string b = RzDefaultPortSettings(head12()).block;
    EXPECT_EQ(b[21], '0');
    EXPECT_EQ(b[26], '1');
    EXPECT_EQ(b.substr(37, 5), "00010");
    // The parameters start at offset 47, one literal for each value; they stand in the block
    // without separators, so only their widths tell them apart.
    EXPECT_EQ(b.substr(47, 10),
              "1"
              "07"
              "000"
              "1"
              "13"
              "0");
    EXPECT_EQ(b.substr(62, 8), "10101010");
    EXPECT_EQ(b.substr(70, 6), "135220");
    EXPECT_EQ(b.substr(76, 4), "0463");
    EXPECT_EQ(b.substr(189, 3), "+00");
    EXPECT_EQ(b.substr(244, 4), "1536");
    const PortSettings s24 = RzDefaultPortSettings(head24());
    EXPECT_EQ(s24.param(head24(), 9), "2020");
    EXPECT_EQ(s24.param(head24(), 36), "000");
    EXPECT_EQ(s24.param(head24(), 81), "2688");
    EXPECT_EQ(s24.cutter.own, 440);
    EXPECT_EQ(s24.cutter.external, 830);
}

// A format header with the label's size.
std::vector<std::uint8_t> header(std::uint16_t width, std::uint16_t length, std::int16_t at84)
{
    std::vector<std::uint8_t> h(1024, 0);
    std::memcpy(&h[36], &width, 2);
    std::memcpy(&h[38], &length, 2);
    std::memcpy(&h[84], &at84, 2);
    return h;
}

// The header's values are scaled by 1.2 on this head: 1040 becomes 1248, 1500 becomes 1800 and 30
// becomes 036. The port's x and y are written as a signed and a plain three-character number, -05
// and 007.
TEST(JobFields, WrittenOverTheStoredBlock)
{
    PortSettings port = RzDefaultPortSettings(head12());
    port.x = -5;
    port.y = 7;
    const auto h = header(1040, 1500, 30);
    PrintCondition c{};
    c.speed = 250;
    c.contrast = 0;
    c.cutNum = 12;
    c.option = 0x1 | 0x2 | 0x8 | 0x80 | 0x400;
    JobFields j = jobFieldsOf(h.data(), &c);
    std::string b = RzBuildPrintParams(head12(), j, port);
    // The copies are written into the finished block in a step of their own; the field has four
    // digits, so 10000 is held to 9999.
    setCopies(head12(), b, 10000);
    EXPECT_EQ(b.substr(0, 11),
              "1248"
              "1800"
              "036");
    EXPECT_EQ(b.substr(11, 6),
              "200"
              "001")
        << "speed held to 200, contrast 0 sent as 1";
    EXPECT_EQ(b.substr(17, 4), "1100");
    EXPECT_EQ(b.substr(22, 4), "0101");
    EXPECT_EQ(b.substr(27, 6), "-05007");
    EXPECT_EQ(b.substr(33, 4), "9999");
    EXPECT_EQ(b.substr(42, 5),
              "0012"
              "1");
    // These stored parameters keep their defaults, which shows that the job's fields overwrite
    // just their own places.
    EXPECT_EQ(b.substr(62, 8), "10101010");
    // The label length stands in the block twice, at offset 4 and again as the closing field; both
    // must carry the same value.
    EXPECT_EQ(b.substr(248, 4), "1800");
}

struct CutCase {
    const char* name;
    // The condition holds the cut position plus one, so that 0 can mean "not set". 500 therefore
    // sends 0499, and 0 sends the head's default.
    std::uint16_t plus12;
    const HeadModel* model;
    const char* sent;
};
WMS_CASE_PRINTS_NAME(CutCase)

class CutPosition : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutPosition, FromTheConditionsValue)
{
    const HeadModel& m = *GetParam().model;
    PortSettings port = RzDefaultPortSettings(m);
    JobFields j;
    j.condition.override1 = GetParam().plus12;
    const std::string b = RzBuildPrintParams(m, j, port);
    // The offset comes from the model, so the same check serves both heads. The limit is applied
    // after the one is taken off: 1202 gives 1201, held to 1200, and 3000 gives 2999, held to 2400
    // on the wide head.
    EXPECT_EQ(b.substr(static_cast<std::size_t>(m.paramOffset(12)), 4), GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(Rz74, CutPosition,
                         ::testing::Values(CutCase{"ZeroGivesTheDefault", 0, &head12(), "0463"},
                                           CutCase{"OneLess", 500, &head12(), "0499"},
                                           CutCase{"TopOfTheRange", 1201, &head12(), "1200"},
                                           CutCase{"AboveTheRange", 1202, &head12(), "1200"},
                                           CutCase{"WideHeadZero", 0, &head24(), "0926"},
                                           CutCase{"WideHeadAbove", 3000, &head24(), "2400"}),
                         platform::testing::CaseName());

TEST(JobFields, TheExternalCutterOnlyWithBothOptionBits)
{
    PortSettings port = RzDefaultPortSettings(head12());
    // The stored selection stays '0' in both builds, so the job's option bits alone account for
    // the change from 415 to 220.
    port.cutter = {.selected = '0', .own = 220, .external = 415};
    JobFields j;
    j.condition.option = 0x8 | 0x400;
    EXPECT_EQ(RzBuildPrintParams(head12(), j, port).substr(73, 3), "415");
    j.condition.option = 0x8;
    EXPECT_EQ(RzBuildPrintParams(head12(), j, port).substr(73, 3), "220");
}

TEST(SettingsText, WrittenByteForByte)
{
    PortSettings s = RzDefaultPortSettings(head12());
    s.address = 0x7F000002;
    s.x = -5;
    const std::string t = settingsText(head12(), s);
    // The address comes first, as eight hex digits. The parameters start at position 18, behind
    // three more values.
    EXPECT_EQ(t.substr(0, 18), "7F000002#1#000#10#");
    EXPECT_EQ(t.substr(18, 16), "1#07#000#1#13#03");
    // The last parameter is followed by x, y and one closing digit; x keeps its sign and two
    // digits.
    EXPECT_EQ(t.substr(t.size() - 14), "1536#-05#000#0") << t;
    EXPECT_EQ(t.find("#0463#"), std::string::npos) << "parameter 12 is not stored";
    EXPECT_EQ(cutterText(s.cutter), "1#220#415");
}

TEST(SettingsText, SavedAndReadBackGivesTheSameBlock)
{
    // Both heads are run because their parameter lists differ. Comparing the whole block proves
    // that every stored parameter returns to its own offset, the changed 14 and 46 included.
    for (const HeadModel* m : {&head12(), &head24()}) {
        PortSettings s = RzDefaultPortSettings(*m);
        s.address = 0x0A000001;
        s.x = -5;
        s.y = 24;
        s.setParam(*m, 14, 42);
        s.setParam(*m, 46, -12);
        s.cutter = {.selected = '0', .own = 100, .external = 300};
        const ReadSettings r = readSettings(*m, settingsText(*m, s), cutterText(s.cutter));
        EXPECT_EQ(r.state, TextState::Read) << r.why;
        EXPECT_EQ(r.settings.block, s.block);
        EXPECT_EQ(r.settings.x, -5);
        EXPECT_EQ(r.settings.y, 24);
        EXPECT_EQ(r.settings.address, 0x0A000001u);
        EXPECT_EQ(r.settings.cutter.external, 300);
    }
}

struct Damage {
    const char* name;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    std::string (*spoil)(std::string);
    TextState state;
};
WMS_CASE_PRINTS_NAME(Damage)

class DamagedText : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedText, GivesTheDefaultsAndKeepsTheAddress)
{
    PortSettings s = RzDefaultPortSettings(head12());
    s.address = 0x7F000002;
    s.setParam(head12(), 14, 42);
    // The cutter text is intact in every case, so the state comes from the settings text alone.
    const ReadSettings r = readSettings(head12(), GetParam().spoil(settingsText(head12(), s)), "1#220#415");
    EXPECT_EQ(r.state, GetParam().state);
    EXPECT_EQ(r.settings.block, RzDefaultPortSettings(head12()).block) << "no value shifted into another's place";
    EXPECT_EQ(r.settings.address, 0x7F000002u);
    if (GetParam().state == TextState::Damaged) {
        EXPECT_FALSE(r.why.empty());
    }
}

// The cases change the text near its front, where position 20 holds the value 07. Losing its 0
// leaves a number that could still be read, so the digit count has to be checked too, and 41 has
// the right width but is out of range. Erasing the separator at position 31 runs 13 into the value
// behind it. A text with nothing but the address counts as Short, not as Damaged.
INSTANTIATE_TEST_SUITE_P(
    Rz74, DamagedText,
    ::testing::Values(
        Damage{"OnlyTheAddress", [](std::string t) { return t.substr(0, 8); }, TextState::Short},
        Damage{"OneSeparatorLost", [](std::string t) { return t.erase(t.find('#', 30), 1); }, TextState::Damaged},
        Damage{"OneDigitLost", [](std::string t) { return t.erase(20, 1); }, TextState::Damaged},
        Damage{"ALetterInAValue", [](std::string t) { return t.replace(23, 1, "x"); }, TextState::Damaged},
        Damage{"OutOfRange", [](std::string t) { return t.replace(20, 2, "41"); }, TextState::Damaged},
        Damage{"CutOff", [](std::string t) { return t.substr(0, 100); }, TextState::Damaged}),
    platform::testing::CaseName());

TEST(SettingsText, ADamagedCutterRecordIsRefused)
{
    // The record must have all three fields, a selection of 0 or 1 in these cases, and positions
    // within the head's range: 2 and 999 are refused, while 100 and 480 pass.
    EXPECT_FALSE(readCutter(head12(), "1#220"));
    EXPECT_FALSE(readCutter(head12(), "2#220#415"));
    EXPECT_FALSE(readCutter(head12(), "1#999#415"));
    ASSERT_TRUE(readCutter(head12(), "0#100#480"));
}

TEST(Addresses, TwelveDigitsAndDottedTexts)
{
    EXPECT_EQ(addressDigits(0xC0A80A01), "192168010001");
    EXPECT_EQ(addressText(0xC0A80A01), "192.168.10.1");
    EXPECT_EQ(addressOfDigits("192168010001"), 0xC0A80A01u);
    // Three digits can spell more than an octet holds, so 301 must be refused rather than cut to
    // eight bits. The dotted form likewise needs exactly four parts of at most 255.
    EXPECT_FALSE(addressOfDigits("192168010301"));
    EXPECT_EQ(addressOfText("10.0.0.2"), 0x0A000002u);
    EXPECT_FALSE(addressOfText("10.0.0"));
    EXPECT_FALSE(addressOfText("10.0.0.2.3"));
    EXPECT_FALSE(addressOfText("10.0.0.256"));
}

}  // namespace
}  // namespace printengine::protocols::rz74
