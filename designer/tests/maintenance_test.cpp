// The printer maintenance's settings: the parameter keys by printer type,
// the 109 values with their signed positions, "ParaEx%d" keeping its text,
// and the access codes kept as salted hashes behind a gate whose wait
// doubles after each wrong try.
#include "designer/access_codes.h"
#include "designer/maintenance_params.h"
#include "platform/test_cases.h"
#include "platform/testing.h"

#include "common/yvlib.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace designer::testing {
namespace {

std::string profile(const std::string& ini, const char* section, const std::string& key)
{
    char buffer[2048] = {};
    GetPrivateProfileString(section, key.c_str(), "", buffer, sizeof buffer, ini.c_str());
    return buffer;
}

std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

struct KeyCase {
    const char* name;
    int type, number;
    const char* key;
};
WMS_CASE_PRINTS_NAME(KeyCase)
const KeyCase kKeys[] = {
    {"PortPrinter", 3, 1, "RZ53"},         {"CardTakesTheNumber", 4, 2, "RZ7_2"},
    {"PciCardSameKey", 8, 2, "RZ7_2"},     {"FourHundred", 10, 3, "RZ7_400_3"},
    {"SixHundred", 13, 1, "RZ7_600_1"},    {"NetworkPrinter", 15, 4, "RZ7_ZE_4"},
    {"QkdKeepsNone", 14, 1, ""},           {"ScsiKeepsNone", 2, 1, ""},
    {"AboveTheRangeKeepsNone", 16, 1, ""},
};
class MaintenanceKeys : public ::testing::TestWithParam<KeyCase> {};
TEST_P(MaintenanceKeys, FollowTheTypeAndNumber)
{
    const KeyCase& c = GetParam();
    EXPECT_EQ(maintenanceKey(c.type, c.number), c.key);
}
INSTANTIATE_TEST_SUITE_P(Maintenance, MaintenanceKeys, ::testing::ValuesIn(kKeys), platform::testing::CaseName{});

// Position n holds n * 3 here, so that every field can be told apart.
MaintenanceParams numbered()
{
    MaintenanceParams p{};
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint32_t>((i + 1) * 3);
    return p;
}

TEST(MaintenanceText, SignedPositionsKeepTheirSignOthersAreUnsigned)
{
    MaintenanceParams p = numbered();
    p[95 - 1] = static_cast<std::uint32_t>(-5);
    p[98 - 1] = static_cast<std::uint32_t>(-1);
    p[105 - 1] = static_cast<std::uint32_t>(-300);
    p[1 - 1] = static_cast<std::uint32_t>(-1);
    p[96 - 1] = static_cast<std::uint32_t>(-2);
    const std::vector<std::string> w = words(maintenanceText(p));
    ASSERT_EQ(w.size(), kMaintenanceValues);
    EXPECT_EQ(w[95 - 1], "-5");
    EXPECT_EQ(w[98 - 1], "-1");
    EXPECT_EQ(w[99 - 1], std::to_string(99 * 3));
    EXPECT_EQ(w[105 - 1], "-300");
    EXPECT_EQ(w[1 - 1], "4294967295") << "a negative value in an unsigned place";
    EXPECT_EQ(w[96 - 1], "4294967294");
    EXPECT_EQ(w[109 - 1], std::to_string(109 * 3));
    EXPECT_EQ(maintenanceText(p).find("  "), std::string::npos) << "single blanks";
}

TEST(MaintenanceSave, WritesTheKeyAndTheHeadResistanceKeepingTheRest)
{
    platform::testing::TempDir dir;
    const std::string ini = (dir / "MARQUILL.INI").string();
    platform::testing::writeFile(ini, "[Printer Data]\r\nParaEx4=2 RZ74 rev\r\n");
    MaintenanceParams p = numbered();
    p[kHeadResistancePosition - 1] = 6;
    ASSERT_TRUE(SaveMaintenanceParamFnV(p, 4, 2, ini));
    EXPECT_EQ(profile(ini, "Maintenance", "RZ7_2"), maintenanceText(p));
    EXPECT_EQ(profile(ini, "Printer Data", "ParaEx4"), "6 RZ74 rev");
}

TEST(MaintenanceSave, TheQkdTypeWritesNothing)
{
    platform::testing::TempDir dir;
    const std::string ini = (dir / "MARQUILL.INI").string();
    platform::testing::writeFile(ini, "[System Data]\r\nMultiWindow=0\r\n");
    EXPECT_FALSE(SaveMaintenanceParamFnV(numbered(), 14, 1, ini));
    EXPECT_EQ(platform::testing::readFile(ini), "[System Data]\r\nMultiWindow=0\r\n");
}

// ---- The dialogs' rows -------------------------------------------------------

TEST(MaintenanceRows, ShownAndStoredInOneWalk)
{
    MaintenanceParams p = numbered();
    p[kMaintenanceFlagsPosition - 1] = 0x3E;  // bit 0 clear, the others set
    p[105 - 1] = static_cast<std::uint32_t>(-7);
    const ParamTexts shown = shownParams(maintenanceRows(), p);
    EXPECT_EQ(shown.at(20103), std::to_string(5 * 3)) << "position 5";
    EXPECT_EQ(shown.at(20118), std::to_string(3 * 3)) << "position 3";
    EXPECT_EQ(shown.at(21013), std::to_string(10 * 3));
    EXPECT_EQ(shown.at(20408), std::to_string(52 * 3));
    EXPECT_EQ(shown.at(20108), "0");
    EXPECT_EQ(shown.at(21014), "-7");
    // Stored unchanged, nothing moves.
    MaintenanceParams back = p;
    EXPECT_EQ(storeParams(maintenanceRows(), shown, back), 0);
    EXPECT_EQ(back, p);
    // Edited: only the rows' positions change; the flag's bit alone.
    ParamTexts typed = shown;
    typed[20103] = "77";
    typed[20108] = "1";
    typed[21014] = "-300";
    EXPECT_EQ(storeParams(maintenanceRows(), typed, back), 0);
    MaintenanceParams expected = p;
    expected[5 - 1] = 77;
    expected[kMaintenanceFlagsPosition - 1] = 0x3F;
    expected[105 - 1] = static_cast<std::uint32_t>(-300);
    EXPECT_EQ(back, expected);
}

TEST(MaintenanceRows, ATextThatIsNoNumberStoresNothing)
{
    const MaintenanceParams p = numbered();
    for (const auto& [id, text] : {std::pair{20103, "12a"}, {20103, "-1"}, {20103, ""}, {20103, "4294967296"},
                                   {21014, "2147483648"}, {21014, "x"}}) {
        MaintenanceParams q = p;
        ParamTexts typed = shownParams(maintenanceRows(), p);
        typed[20101] = "5";  // taken before the bad one, then dropped with it
        typed[id] = text;
        EXPECT_EQ(storeParams(maintenanceRows(), typed, q), id) << text;
        EXPECT_EQ(q, p) << text;
    }
}

TEST(MaintenanceRows, TheRz53RsDialogsSignedFields)
{
    MaintenanceParams p = numbered();
    p[98 - 1] = static_cast<std::uint32_t>(-4);
    p[99 - 1] = static_cast<std::uint32_t>(-9);
    const ParamTexts shown = shownParams(rz53RsRows(), p);
    EXPECT_EQ(shown.at(21002), "-4");
    EXPECT_EQ(shown.at(21001), "-9");
    EXPECT_EQ(shown.at(20244), std::to_string(94 * 3));
    EXPECT_EQ(shown.size(), 12u);
}

// ---- Access codes ----------------------------------------------------------

class AccessCodes : public ::testing::Test {
protected:
    platform::testing::TempDir dir;
    std::string ini = (dir / "MARQUILL.INI").string();
    AccessGate::Clock::time_point t0 = AccessGate::Clock::time_point{} + std::chrono::hours(1);
};

TEST_F(AccessCodes, NoneIsBuiltInTheGateSaysNotSet)
{
    for (const AccessCode which : {AccessCode::Qkd, AccessCode::Maintenance, AccessCode::HighLevel}) {
        EXPECT_FALSE(accessCodeSet(which, ini));
        AccessGate gate(which, ini);
        for (const char* guess : {"", "000", "00000", "123", "999"})
            EXPECT_EQ(gate.tryCode(guess, t0), AccessAnswer::NotSet) << accessKey(which) << ' ' << guess;
    }
}

TEST_F(AccessCodes, OnlyTheirDigitCountIsTaken)
{
    EXPECT_FALSE(setAccessCode(AccessCode::Maintenance, "12", ini));
    EXPECT_FALSE(setAccessCode(AccessCode::Maintenance, "1234", ini));
    EXPECT_FALSE(setAccessCode(AccessCode::Maintenance, "12a", ini));
    EXPECT_FALSE(setAccessCode(AccessCode::Qkd, "123", ini));
    EXPECT_FALSE(accessCodeSet(AccessCode::Maintenance, ini));
    EXPECT_TRUE(setAccessCode(AccessCode::Qkd, "40721", ini));
    EXPECT_TRUE(setAccessCode(AccessCode::HighLevel, "007", ini));
    EXPECT_TRUE(accessCodeSet(AccessCode::Qkd, ini));
    EXPECT_FALSE(accessCodeSet(AccessCode::Maintenance, ini)) << "each code is a setting of its own";
}

// The file holds a salt and a hash, never the code; the same code set
// twice is stored differently.
TEST_F(AccessCodes, KeptAsASaltedHash)
{
    ASSERT_TRUE(setAccessCode(AccessCode::Qkd, "40721", ini));
    const std::string first = profile(ini, kAccessSection, accessKey(AccessCode::Qkd));
    ASSERT_TRUE(setAccessCode(AccessCode::Qkd, "40721", ini));
    const std::string second = profile(ini, kAccessSection, accessKey(AccessCode::Qkd));
    EXPECT_NE(first, second);
    for (const std::string& stored : {first, second}) {
        EXPECT_EQ(stored.size(), 32u + 1u + 64u) << stored;
        EXPECT_EQ(stored[32], '$');
    }
    EXPECT_EQ(platform::testing::readFile(ini).find("40721"), std::string::npos);
}

TEST_F(AccessCodes, TheRightCodeOpensAndAWrongOneDoublesTheWait)
{
    ASSERT_TRUE(setAccessCode(AccessCode::Maintenance, "314", ini));
    AccessGate gate(AccessCode::Maintenance, ini);
    using std::chrono::seconds;
    EXPECT_EQ(gate.tryCode("314", t0), AccessAnswer::Open);
    EXPECT_EQ(gate.tryCode("315", t0), AccessAnswer::Wrong);
    EXPECT_EQ(gate.waitLeft(t0), seconds(1));
    // Within the wait even the right code is refused unchecked.
    EXPECT_EQ(gate.tryCode("314", t0 + std::chrono::milliseconds(500)), AccessAnswer::Wait);
    auto at = t0 + seconds(1);
    std::vector<long> waits;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(gate.tryCode("000", at), AccessAnswer::Wrong);
        waits.push_back(static_cast<long>(gate.waitLeft(at).count()));
        at += gate.waitLeft(at);
    }
    EXPECT_EQ(waits, (std::vector<long>{2, 4, 8, 16, 32, 64, 64, 64}));
    EXPECT_EQ(gate.tryCode("314", at), AccessAnswer::Open);
    EXPECT_EQ(gate.waitLeft(at), seconds(0));
    EXPECT_EQ(gate.tryCode("000", at), AccessAnswer::Wrong);
    EXPECT_EQ(gate.waitLeft(at), seconds(1)) << "a right code starts the waits afresh";
}

}  // namespace
}  // namespace designer::testing
