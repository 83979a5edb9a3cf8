// The printer maintenance's settings: the parameter keys by printer type,
// the 109 values with their signed positions, "ParaEx%d" keeping its text,
// the dialogs' rows; the printer settings' templates by type, the "Type%d"
// record and the checks of OK; and the access codes kept as salted hashes behind a gate whose wait
// doubles after each wrong try.
#include "designer/access_codes.h"
#include "designer/maintenance_params.h"
#include "designer/printer_settings.h"
#include "platform/test_cases.h"
#include "platform/testing.h"

#include "common/yvlib.h"

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <sstream>
#include <vector>

namespace designer::testing {
namespace {

std::string profile(const std::string& ini, const char* section, const std::string& key)
{
    // The buffer has room for the longest maintenance text: 109 values of at most eleven
    // characters with 108 blanks between them make 1307. A missing key comes back as "", the same
    // as an empty one.
    char buffer[2048] = {};
    GetPrivateProfileString(section, key.c_str(), "", buffer, sizeof buffer, ini.c_str());
    return buffer;
}

std::vector<std::string> words(const std::string& text)
{
    // Splits at any run of white space, so two blanks in a row would go unnoticed here. The text
    // test looks for them separately.
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

struct KeyCase {
    const char* name;
    int type, number;
    // An empty key means the type keeps no maintenance values. The save test relies on this for
    // type 14.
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
    // Positions are counted from 1 and the array from 0, hence the "- 1" at each index in these
    // tests.
    MaintenanceParams p{};
    // p[0] becomes 3 and p[108] becomes 327. No two values are equal and none is 0, so a swapped,
    // shifted or skipped position shows up in a comparison.
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint32_t>((i + 1) * 3);
    return p;
}

TEST(MaintenanceText, SignedPositionsKeepTheirSignOthersAreUnsigned)
{
    // Five positions get a negative value: 95, 98 and 105 are printed with their sign, 1 and 96
    // are not. Position 96 lies between two signed ones, so the sign goes by single positions and
    // not by a range.
    MaintenanceParams p = numbered();
    // The array holds unsigned 32-bit values, so -5 is kept as 4294967291. The sign only returns
    // when the text is made.
    p[95 - 1] = static_cast<std::uint32_t>(-5);
    p[98 - 1] = static_cast<std::uint32_t>(-1);
    p[105 - 1] = static_cast<std::uint32_t>(-300);
    p[1 - 1] = static_cast<std::uint32_t>(-1);
    p[96 - 1] = static_cast<std::uint32_t>(-2);
    const std::vector<std::string> w = words(maintenanceText(p));
    // Must stop the test on failure, because the indexes below would run past a shorter list.
    ASSERT_EQ(w.size(), kMaintenanceValues);
    EXPECT_EQ(w[95 - 1], "-5");
    EXPECT_EQ(w[98 - 1], "-1");
    // Left at its positive value, so this line only shows that the neighbour of position 98 is
    // undisturbed. The RZ53RS rows below show position 99 with a sign.
    EXPECT_EQ(w[99 - 1], std::to_string(99 * 3));
    EXPECT_EQ(w[105 - 1], "-300");
    EXPECT_EQ(w[1 - 1], "4294967295") << "a negative value in an unsigned place";
    EXPECT_EQ(w[96 - 1], "4294967294");
    EXPECT_EQ(w[109 - 1], std::to_string(109 * 3));
    // Checked on the raw text, since splitting it into words hides doubled blanks.
    EXPECT_EQ(maintenanceText(p).find("  "), std::string::npos) << "single blanks";
}

TEST(MaintenanceSave, WritesTheKeyAndTheHeadResistanceKeepingTheRest)
{
    platform::testing::TempDir dir;
    const std::string ini = (dir / "MARQUILL.INI").string();
    // The first word is the value that the save replaces. The words after it belong to the record
    // and must survive.
    platform::testing::writeFile(ini, "[Printer Data]\r\nParaEx4=2 RZ74 rev\r\n");
    MaintenanceParams p = numbered();
    // numbered() puts a multiple of 3 here; 6 is set so that the expected record can be written
    // out, and it differs from the 2 already in the file.
    p[kHeadResistancePosition - 1] = 6;
    // Type 4 and number 2 lead to two places: the key "RZ7_2" for all the values and "ParaEx4" for
    // the head resistance alone.
    ASSERT_TRUE(SaveMaintenanceParamFnV(p, 4, 2, ini));
    // Compared with maintenanceText itself, so the form of the line is settled by the text test
    // and this one only checks where it lands.
    EXPECT_EQ(profile(ini, "Maintenance", "RZ7_2"), maintenanceText(p));
    EXPECT_EQ(profile(ini, "Printer Data", "ParaEx4"), "6 RZ74 rev");
}

TEST(MaintenanceSave, TheQkdTypeWritesNothing)
{
    platform::testing::TempDir dir;
    const std::string ini = (dir / "MARQUILL.INI").string();
    platform::testing::writeFile(ini, "[System Data]\r\nMultiWindow=0\r\n");
    // Type 14 has an empty key in the table above, so there is no place to write to and the save
    // reports false.
    EXPECT_FALSE(SaveMaintenanceParamFnV(numbered(), 14, 1, ini));
    // The whole file is compared, so even an added empty section or a changed line end would fail.
    EXPECT_EQ(platform::testing::readFile(ini), "[System Data]\r\nMultiWindow=0\r\n");
}

// ---- The dialogs' rows -------------------------------------------------------

TEST(MaintenanceRows, ShownAndStoredInOneWalk)
{
    MaintenanceParams p = numbered();
    p[kMaintenanceFlagsPosition - 1] = 0x3E;  // bit 0 clear, the others set
    p[105 - 1] = static_cast<std::uint32_t>(-7);
    // The texts are keyed by control id. The at() calls below throw when a row is missing, which
    // fails the test instead of adding an empty entry.
    const ParamTexts shown = shownParams(maintenanceRows(), p);
    EXPECT_EQ(shown.at(20103), std::to_string(5 * 3)) << "position 5";
    EXPECT_EQ(shown.at(20118), std::to_string(3 * 3)) << "position 3";
    EXPECT_EQ(shown.at(21013), std::to_string(10 * 3));
    EXPECT_EQ(shown.at(20408), std::to_string(52 * 3));
    // This row stands for bit 0 of the flags, the one bit that 0x3E leaves clear.
    EXPECT_EQ(shown.at(20108), "0");
    EXPECT_EQ(shown.at(21014), "-7");
    // Stored unchanged, nothing moves.
    MaintenanceParams back = p;
    // 0 means that every text was taken. Otherwise the result is the id of the control whose text
    // was refused.
    EXPECT_EQ(storeParams(maintenanceRows(), shown, back), 0);
    EXPECT_EQ(back, p);
    // Edited: only the rows' positions change; the flag's bit alone.
    ParamTexts typed = shown;
    // Three kinds of field are edited: an unsigned number, a flag and a signed number.
    typed[20103] = "77";
    typed[20108] = "1";
    typed[21014] = "-300";
    EXPECT_EQ(storeParams(maintenanceRows(), typed, back), 0);
    MaintenanceParams expected = p;
    expected[5 - 1] = 77;
    // 0x3E with bit 0 added gives 0x3F, so the bits of the other flags must come through the store
    // unharmed.
    expected[kMaintenanceFlagsPosition - 1] = 0x3F;
    expected[105 - 1] = static_cast<std::uint32_t>(-300);
    // Comparing the whole array also catches a write to a position that was not edited.
    EXPECT_EQ(back, expected);
}

TEST(MaintenanceRows, ATextThatIsNoNumberStoresNothing)
{
    const MaintenanceParams p = numbered();
    // Control 20103 is unsigned: it refuses a trailing letter, a sign, an empty text and
    // 4294967296, one above the 32-bit maximum. Control 21014 is signed, so 2147483648 is already
    // one too many for it.
    for (const auto& [id, text] : {std::pair{20103, "12a"}, {20103, "-1"}, {20103, ""}, {20103, "4294967296"},
                                   {21014, "2147483648"}, {21014, "x"}}) {
        MaintenanceParams q = p;
        // All the other texts are valid, so the id returned can only be that of the bad one.
        ParamTexts typed = shownParams(maintenanceRows(), p);
        typed[20101] = "5";  // taken before the bad one, then dropped with it
        typed[id] = text;
        EXPECT_EQ(storeParams(maintenanceRows(), typed, q), id) << text;
        // The store is all or nothing: one refused text leaves the values exactly as they were
        // before the call.
        EXPECT_EQ(q, p) << text;
    }
}

// Every row of every page has a caption of its own that says what it
// sets, not where it stands; the place goes to the tooltip. Position 19's
// two torque fields (one shown per type) share theirs.
TEST(MaintenanceRows, EveryRowIsCaptionedByWhatItSets)
{
    const std::pair<const char*, std::span<const ParamRow>> pages[] = {{"maintenance", maintenanceRows()},
                                                                       {"rz53rs", rz53RsRows()},
                                                                       {"highlevel", highLevelRows()},
                                                                       {"torque", torqueRows()}};
    for (const auto& [page, rows] : pages) {
        // Made anew for each page, so the same caption may appear on two different pages but not
        // for two positions of one page.
        std::map<std::string, std::size_t> seen;  // caption -> position
        for (const ParamRow& r : rows) {
            const std::string caption = paramCaption(r), place = paramPlace(r);
            SCOPED_TRACE(std::string(page) + " " + place);
            EXPECT_FALSE(caption.empty());
            EXPECT_EQ(caption.find("No."), std::string::npos) << caption;
            // rfind with start 0 can only match at the very beginning, which makes it a prefix
            // test.
            EXPECT_EQ(paramTip(r).rfind(place, 0), 0u) << "the tooltip starts with the place";
            // emplace keeps an entry that is already there and returns it with fresh false. The
            // position first seen with the caption can then be compared and named in the message.
            const auto [it, fresh] = seen.emplace(caption, r.position);
            EXPECT_TRUE(fresh || it->second == r.position) << caption << " also captions No." << it->second;
        }
    }
    // Mask 0x8 is 1 shifted left by 3, hence "bit 3". The next case, mask 0x1 at position 88,
    // names no bit at all.
    EXPECT_EQ(paramPlace({20425, kMaintenanceFlagsPosition, ParamField::Flag, 0x8}), "No.22 bit 3");
    EXPECT_EQ(paramPlace({20429, 88, ParamField::Flag, 0x1}), "No.88");
}

TEST(MaintenanceRows, TheRz53RsDialogsSignedFields)
{
    MaintenanceParams p = numbered();
    p[98 - 1] = static_cast<std::uint32_t>(-4);
    p[99 - 1] = static_cast<std::uint32_t>(-9);
    const ParamTexts shown = shownParams(rz53RsRows(), p);
    // The ids run against the positions here: 21002 shows position 98 and 21001 shows position 99.
    EXPECT_EQ(shown.at(21002), "-4");
    EXPECT_EQ(shown.at(21001), "-9");
    EXPECT_EQ(shown.at(20244), std::to_string(94 * 3));
    // The exact count shows that the dialog has no rows beyond its twelve.
    EXPECT_EQ(shown.size(), 12u);
}

// ---- Printer settings ---------------------------------------------------------

struct TemplateCase {
    const char* name;
    std::uint16_t type;
    const char* shown;  // null: no dialog
    // Message number of the refusal, 0 for none. A null template with 0 is a type that simply has
    // no dialog; a null one with 40090 is a type that is turned away.
    std::uint16_t refusal;
};
WMS_CASE_PRINTS_NAME(TemplateCase)
const TemplateCase kTemplates[] = {
    {"Scsi", 1, "DIALOG_SCSI", 0},          {"Parallel", 6, "DIALOG_DUMB", 0},
    {"IsaCard", 4, "DIALOG_ISA", 0},        {"PciCard", 13, "DIALOG_ISA", 0},
    {"Network", 15, "DIALOG_RZ72ZE", 0},    {"Qkd", 16, "DIALOG_QKD3000", 0},
    {"Postek", 17, nullptr, 0},             {"WindowsQueue", 140, nullptr, 0},
    {"Raster", 170, nullptr, 0},            {"UnknownBelowTheQueues", 100, nullptr, 40090},
    {"TypeWithoutARoad", 132, nullptr, 40090}, {"PlugInType", 258, nullptr, 40090},
    {"AboveEveryType", 9999, nullptr, 40090},
};
class SettingsTemplates : public ::testing::TestWithParam<TemplateCase> {};
TEST_P(SettingsTemplates, ChosenByTheEnginesTableOfTypes)
{
    const TemplateCase& c = GetParam();
    const SettingsTemplate t = settingsTemplateOf(c.type);
    // Either name may be null, and a std::string must not be built from null, so null becomes ""
    // on both sides. The names are compared by content and not by pointer.
    EXPECT_EQ(t.name ? std::string(t.name) : std::string(), c.shown ? std::string(c.shown) : std::string());
    EXPECT_EQ(t.refusal, c.refusal);
}
INSTANTIATE_TEST_SUITE_P(Settings, SettingsTemplates, ::testing::ValuesIn(kTemplates), platform::testing::CaseName{});

TEST(PortRecords, ReadAndWrittenInTheirForms)
{
    platform::testing::TempDir dir;
    const std::string ini = (dir / "MARQUILL.INI").string();
    // Type1 has all three values and a 0x prefix. Type3 has only a port without the prefix.
    platform::testing::writeFile(ini, "[Printer Data]\r\nType1=0x0340 2 5\r\nType3=278\r\n");
    const PortRecord scsi = readPortRecord(1, ini);
    EXPECT_EQ(scsi.port, 0x340);
    EXPECT_EQ(scsi.flags, 2);
    EXPECT_EQ(scsi.address, 5);
    const PortRecord dumb = readPortRecord(3, ini);
    // Read as a decimal number, 278 would be 0x116.
    EXPECT_EQ(dumb.port, 0x278) << "hexadecimal even without 0x";
    EXPECT_EQ(dumb.flags, 0) << "missing values count as 0";
    // There is no Type9 line. The port 0 that results is what CheckPortFnST refuses for a card
    // such as type 4.
    EXPECT_EQ(readPortRecord(9, ini).port, 0);
    ASSERT_TRUE(writePortRecord(6, {.port = 0x3BC, .flags = 1, .address = 200}, ini));
    // The port is written in hexadecimal, padded to four digits, while flags and address stay
    // decimal: 200 is not turned into C8.
    EXPECT_EQ(profile(ini, "Printer Data", "Type6"), "0x03BC 1 200");
}

// A record naming the card road leaves on ASPI, with its message; one on
// ASPI already stays as it is.
TEST(PortRecords, ScsiPrintersLeaveOnAspi)
{
    // Starts without the ASPI flag but with another one set, which has to survive the change.
    PortRecord card{.port = 0x340, .flags = kSettingsCheck, .address = 3};
    // The record is changed in place, and the result is the number of the message to show.
    EXPECT_EQ(keepScsiOnAspi(card), 40147);
    EXPECT_EQ(card.flags, kSettingsCheck | kThroughAspi);
    // The same record again: the flag is now set, so there is no second message and no further
    // change.
    EXPECT_EQ(keepScsiOnAspi(card), 0);
    EXPECT_EQ(card.flags, kSettingsCheck | kThroughAspi);
}

TEST(SettingsChecks, PortsAndTheNetworkLink)
{
    // Port 0 stands for no port. Type 4 needs one, while types 14 to 16 below pass without.
    EXPECT_EQ(CheckPortFnST(4, 0), 40032);
    EXPECT_EQ(CheckPortFnST(4, 0x300), 0);
    for (const std::uint16_t type : {14, 15, 16}) EXPECT_EQ(CheckPortFnST(type, 0), 0) << type;
    struct Lan {
        // Wide enough to hold 65536, which would wrap to 0 in 16 bits and never reach the upper
        // limit's check.
        long port;
        const char* address;
        long first, window;
        std::uint16_t message;
    };
    // The cases stand on both sides of each limit: 50 and 200 pass for the third value while 49
    // and 201 give 40369, and 1 and 99 pass for the fourth while 0 and 100 give 40370. A bad port
    // and a missing address share 40360, and an address of "0" counts as missing.
    for (const Lan& c : {Lan{9100, "192.0.2.7", 50, 1, 0}, Lan{65535, "192.0.2.7", 200, 99, 0},
                         Lan{0, "192.0.2.7", 100, 10, 40360}, Lan{65536, "192.0.2.7", 100, 10, 40360},
                         Lan{9100, "", 100, 10, 40360}, Lan{9100, "0", 100, 10, 40360},
                         Lan{9100, "192.0.2.7", 49, 10, 40369}, Lan{9100, "192.0.2.7", 201, 10, 40369},
                         Lan{9100, "192.0.2.7", 100, 0, 40370}, Lan{9100, "192.0.2.7", 100, 100, 40370}})
        EXPECT_EQ(CheckRzLanFnST(c.port, c.address, c.first, c.window), c.message)
            << c.port << ' ' << c.address << ' ' << c.first << ' ' << c.window;
}

TEST(SettingsChecks, ChainLengthsAndText)
{
    const int none[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // 12 + 13 = 25 is the highest sum that passes without a message. The next array makes 26,
    // which gives 40033. Zeros between the lengths do no harm.
    const int two[8] = {12, 0, 13, 0, 0, 0, 0, 0};
    const int many[8] = {12, 0, 14, 0, 0, 0, 0, 0};
    EXPECT_EQ(CheckChainLengthsFnST(none).message, 40035);
    // The flag separates the two outcomes: no length at all is an error, too great a length is
    // only a warning.
    EXPECT_FALSE(CheckChainLengthsFnST(none).warning);
    EXPECT_EQ(CheckChainLengthsFnST(two).message, 0) << "25 together is still taken";
    const ChainCheck warned = CheckChainLengthsFnST(many);
    EXPECT_EQ(warned.message, 40033);
    EXPECT_TRUE(warned.warning);
    const int answered[] = {1, 3};
    // The numbers themselves are shown, not their order, so the second one to answer appears as
    // RZ3.
    EXPECT_EQ(chainText(answered), "PC->RZ1->RZ3");
    EXPECT_EQ(chainText({}), "PC");
}

// ---- Access codes ----------------------------------------------------------

class AccessCodes : public ::testing::Test {
protected:
    platform::testing::TempDir dir;
    // Initialized from dir, so it has to be declared after it; members are set up in the order of
    // their declaration.
    std::string ini = (dir / "MARQUILL.INI").string();
    // The gate is handed the time with each call, so these tests step through waits of a minute
    // without sleeping.
    AccessGate::Clock::time_point t0 = AccessGate::Clock::time_point{} + std::chrono::hours(1);
};

TEST_F(AccessCodes, NoneIsBuiltInTheGateSaysNotSet)
{
    for (const AccessCode which : {AccessCode::Qkd, AccessCode::Maintenance, AccessCode::HighLevel}) {
        EXPECT_FALSE(accessCodeSet(which, ini));
        AccessGate gate(which, ini);
        // All guesses use the same moment. If a try without a set code started a wait, the second
        // guess would be answered with Wait and not with NotSet.
        for (const char* guess : {"", "000", "00000", "123", "999"})
            EXPECT_EQ(gate.tryCode(guess, t0), AccessAnswer::NotSet) << accessKey(which) << ' ' << guess;
    }
}

TEST_F(AccessCodes, OnlyTheirDigitCountIsTaken)
{
    // Maintenance takes three digits and the QKD code five. Each refusal leaves the setting as it
    // was, which the check after these lines confirms.
    EXPECT_FALSE(setAccessCode(AccessCode::Maintenance, "12", ini));
    EXPECT_FALSE(setAccessCode(AccessCode::Maintenance, "1234", ini));
    EXPECT_FALSE(setAccessCode(AccessCode::Maintenance, "12a", ini));
    EXPECT_FALSE(setAccessCode(AccessCode::Qkd, "123", ini));
    EXPECT_FALSE(accessCodeSet(AccessCode::Maintenance, ini));
    EXPECT_TRUE(setAccessCode(AccessCode::Qkd, "40721", ini));
    // Leading zeros count as digits, so the code is kept as text and not as the number 7.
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
        // 32 characters, the '$' and 64 characters make 97, with the '$' at index 32.
        EXPECT_EQ(stored.size(), 32u + 1u + 64u) << stored;
        EXPECT_EQ(stored[32], '$');
    }
    // Searches the raw file and not just the one key, so a copy of the code under another name
    // would be found too.
    EXPECT_EQ(platform::testing::readFile(ini).find("40721"), std::string::npos);
}

TEST_F(AccessCodes, TheRightCodeOpensAndAWrongOneDoublesTheWait)
{
    ASSERT_TRUE(setAccessCode(AccessCode::Maintenance, "314", ini));
    AccessGate gate(AccessCode::Maintenance, ini);
    using std::chrono::seconds;
    EXPECT_EQ(gate.tryCode("314", t0), AccessAnswer::Open);
    // Answered at the same moment as the right code before it, so a success starts no wait.
    EXPECT_EQ(gate.tryCode("315", t0), AccessAnswer::Wrong);
    EXPECT_EQ(gate.waitLeft(t0), seconds(1));
    // Within the wait even the right code is refused unchecked.
    EXPECT_EQ(gate.tryCode("314", t0 + std::chrono::milliseconds(500)), AccessAnswer::Wait);
    // The wait is over exactly at its end: a try at t0 + 1 s is checked again. The try refused at
    // 500 ms did not count as wrong, or the first wait in the loop would be 4 and not 2.
    auto at = t0 + seconds(1);
    std::vector<long> waits;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(gate.tryCode("000", at), AccessAnswer::Wrong);
        waits.push_back(static_cast<long>(gate.waitLeft(at).count()));
        // Moves to the very end of the wait just recorded. One moment earlier the next try would
        // be answered with Wait and the row of doublings would break.
        at += gate.waitLeft(at);
    }
    // The wait of 1 s before the loop doubles up to 64 and stays there.
    EXPECT_EQ(waits, (std::vector<long>{2, 4, 8, 16, 32, 64, 64, 64}));
    EXPECT_EQ(gate.tryCode("314", at), AccessAnswer::Open);
    EXPECT_EQ(gate.waitLeft(at), seconds(0));
    EXPECT_EQ(gate.tryCode("000", at), AccessAnswer::Wrong);
    EXPECT_EQ(gate.waitLeft(at), seconds(1)) << "a right code starts the waits afresh";
}

// The site's way to set a code: the program's words and input lines.
int command(std::vector<std::string> args, const std::string& input, const std::string& ini, std::string* said = nullptr)
{
    std::istringstream in(input);
    std::ostringstream out, err;
    // Runs the command on string streams in place of a console. Only the error text is handed
    // back; what goes to the normal output is dropped.
    const int code = accessCodeCommand(args, in, out, err, ini);
    if (said) *said = err.str();
    return code;
}

TEST_F(AccessCodes, TheCommandSetsACodeAndAChangeNeedsTheCurrentOne)
{
    std::string said;
    // 2 is the result for a wrong call, such as no word or an unknown one. 1 means the input was
    // refused, and 0 that the code was set.
    EXPECT_EQ(command({}, "", ini, &said), 2);
    EXPECT_NE(said.find("Usage"), std::string::npos);
    EXPECT_EQ(command({"service"}, "314\n314\n", ini), 2);
    // Without a code set, the input is the new code and its repetition. The two differ here, so
    // nothing is stored.
    EXPECT_EQ(command({"qkd"}, "12345\n12346\n", ini, &said), 1);
    EXPECT_NE(said.find("differ"), std::string::npos);
    EXPECT_EQ(command({"qkd"}, "123\n123\n", ini), 1) << "five digits for the QKD printers";
    EXPECT_FALSE(accessCodeSet(AccessCode::Qkd, ini));

    // Lines ending in CR LF are accepted. The gate opens for plain "314" next, so the CR has not
    // become part of the code.
    EXPECT_EQ(command({"maintenance"}, "314\r\n314\r\n", ini), 0);
    EXPECT_EQ(AccessGate(AccessCode::Maintenance, ini).tryCode("314", t0), AccessAnswer::Open);
    // Once a code is set, its current value comes first and the new one twice after it. The wrong
    // first line leaves 314 in force.
    EXPECT_EQ(command({"maintenance"}, "000\n271\n271\n", ini, &said), 1);
    EXPECT_NE(said.find("current code is wrong"), std::string::npos);
    EXPECT_EQ(AccessGate(AccessCode::Maintenance, ini).tryCode("314", t0), AccessAnswer::Open);
    EXPECT_EQ(command({"maintenance"}, "314\n271\n271\n", ini), 0);
    // A new gate for each check carries no wait over from earlier tries and has to find the code
    // in the file.
    EXPECT_EQ(AccessGate(AccessCode::Maintenance, ini).tryCode("271", t0), AccessAnswer::Open);
    EXPECT_FALSE(accessCodeSet(AccessCode::HighLevel, ini));
}

}  // namespace
}  // namespace designer::testing
