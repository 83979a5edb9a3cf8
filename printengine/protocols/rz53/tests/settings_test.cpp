/*
 * Checks the stored text in both directions against one literal text of defaults. The damage cases
 * are mostly edits of that text at fixed offsets, so its layout and the offsets must change
 * together. Short and damaged texts must give the full defaults, while the address is checked on
 * its own.
 */
#include "printengine/protocols/rz53/settings.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <string>

namespace printengine::protocols::rz53 {
namespace {

// The factory defaults at 10.0.0.1, as the printer's settings are kept.
const std::string kDefaults =
    "0A000001#1#015#002#003#0365#0365#090#165#010#-05#1#60#40#45#45#60#40#-002#-004#20#01#"
    "0000#0000#080#075#060#050#1#065#0#50#070#010#010#060#0#50#035#70#016#0200#050#010#"
    "090#060#0#0#010#000000#0640#000#000";
constexpr std::uint32_t kAddress = 0x0A000001;

// 8 + 1 for the address, 136 + 50 for the fields and their separators, and 3 + 1 + 3 for the
// adjustments make 202.
TEST(Rz53Settings, TheFactoryDefaultsAreWrittenByteForByte)
{
    EXPECT_EQ(settingsText(kAddress, RzDefaultPortSettings()), kDefaults);
    EXPECT_EQ(kDefaults.size(), kSettingsLength);
}

TEST(Rz53Settings, WhatIsWrittenReadsBack)
{
    Rz53Settings s = RzDefaultPortSettings();
    s.setParam(17, -9);
    s.setParam(40, 1234);
    s.setParam(48, 777);  // reserved: written as zeros
    // The lowest adjustment allowed, which must still pass.
    s.x = -16;
    s.y = 7;
    const std::string text = settingsText(0x7F000001, s);
    ASSERT_EQ(text.size(), kSettingsLength);
    const ReadSettings r = readSettings(text);
    EXPECT_EQ(r.state, TextState::Read) << r.why;
    EXPECT_EQ(r.address, 0x7F000001u);
    EXPECT_EQ(r.settings.param(17), "-009");
    EXPECT_EQ(r.settings.param(40), "1234");
    EXPECT_EQ(r.settings.param(48), "000000");
    EXPECT_EQ(r.settings.x, -16);
    EXPECT_EQ(r.settings.y, 7);
}

TEST(Rz53Settings, TheFixedParameterReadsAs050WhateverIsStored)
{
    std::string text = kDefaults;
    // 9 + 72 + 26 = 107: parameters 0 to 25 each add one separator before this field.
    const std::size_t at = 9 + std::size_t(paramPosition(26)) + 26;  // the address part, then one '#' per field
    ASSERT_EQ(text.substr(at, 3), "050");
    text.replace(at, 3, "123");
    const ReadSettings r = readSettings(text);
    EXPECT_EQ(r.state, TextState::Read) << r.why;
    EXPECT_EQ(r.settings.param(26), "050");
}

// The address is what must survive the damage; it is 0 where none can be read.
struct Damage {
    const char* name;
    std::string text;
    TextState state;
    std::uint32_t address;
};
void PrintTo(const Damage& d, std::ostream* os)
{
    *os << d.name;
}

// Replaces n characters in a copy of the defaults; offset 11, for example, is where parameter 1
// starts.
std::string with(std::size_t at, std::size_t n, const std::string& part)
{
    std::string t = kDefaults;
    return t.replace(at, n, part);
}

class DamagedSettings : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedSettings, GiveTheFactoryDefaults)
{
    const Damage& d = GetParam();
    Rz53Settings before = RzDefaultPortSettings();
    const ReadSettings r = readSettings(d.text);
    EXPECT_EQ(r.state, d.state) << r.why;
    EXPECT_EQ(r.address, d.address);
    // Compares the whole string, so a stored value left in place from before the bad part would
    // show.
    EXPECT_EQ(r.settings.params, before.params);
    EXPECT_EQ(r.settings.x, 0);
    EXPECT_EQ(r.settings.y, 0);
    if (d.state == TextState::Damaged) {
        EXPECT_FALSE(r.why.empty());
    }
}

// Losing the separator at 10 joins two parts and leaves 52 of 53. 017 is one beyond the limit of
// 16, and the two adjustments start at 195 and 199.
INSTANTIATE_TEST_SUITE_P(
    Rz53, DamagedSettings,
    ::testing::Values(Damage{"Empty", "", TextState::Short, 0},
                      Damage{"AddressOnly", "0A000001", TextState::Short, kAddress},
                      Damage{"AFieldShort", with(11, 3, "15"), TextState::Damaged, kAddress},
                      Damage{"AFieldNotANumber", with(11, 3, "0x5"), TextState::Damaged, kAddress},
                      Damage{"ASeparatorLost", with(10, 1, ""), TextState::Damaged, kAddress},
                      Damage{"AnExtraPart", kDefaults + "#1", TextState::Damaged, kAddress},
                      Damage{"XOutOfRange", with(kSettingsLength - 7, 3, "017"), TextState::Damaged, kAddress},
                      Damage{"YOutOfRange", with(kSettingsLength - 3, 3, "-20"), TextState::Damaged, kAddress},
                      Damage{"AddressNotHex", with(0, 8, "0A00000G"), TextState::Damaged, 0}),
    platform::testing::CaseName());

}  // namespace
}  // namespace printengine::protocols::rz53
