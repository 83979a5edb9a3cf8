// Start-up settings from KSB.ini and the one-instance lock.
#include "terminalserver/settings.h"

#include "platform/testing.h"
#include "platform/text.h"

#include <gtest/gtest.h>

namespace terminalserver {
namespace {

namespace fs = std::filesystem;

// Writes small KSB.ini files into a temporary folder, reads them with readSettings and checks the
// values, the defaults and the notices. The file is not there until a test writes it, so a read
// before that sees a missing file. The parameterised fixtures below derive from this one and share
// its folder, set-up and clean-up. The InstanceLock tests use the same folder for their lock file,
// while the InstallPaths test works on path text alone.
class Settings : public testing::Test {
protected:
    // The process id keeps test processes that run side by side apart. Tests within one process
    // get the same name, which is why TearDown has to remove the folder with its contents.
    fs::path dir = fs::temp_directory_path() / ("floorlink-settings-" + std::to_string(::getpid()));
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::string file = (dir / "KSB.ini").string();
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(Settings, AMissingFileGivesTheDefaults)
{
    std::vector<SettingNotice> notices;
    FloorlinkSettings s = readSettings(file, &notices);
    // A missing file is a normal start, not something to report.
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(s.dsn, "KSB");
    EXPECT_EQ(s.uid, "sa");
    EXPECT_EQ(s.pwd, "");
    EXPECT_EQ(s.orderHead, "HT%s");
    EXPECT_EQ(s.numPrecision, 2);
    EXPECT_EQ(s.operFlag, "111111");
    EXPECT_EQ(s.port, 12001);
    EXPECT_EQ(s.poolSize, 0);
    for (const std::string& list : s.warehouseLists) EXPECT_EQ(list, "01");
    for (const SendFieldList& l : s.sendLists.kinds) EXPECT_TRUE(l.empty());
    EXPECT_EQ(s.captions[0], "部品コード");
    EXPECT_EQ(s.captions[21], "出庫備考4");
}

TEST_F(Settings, ValuesAsWrittenAndAnEmptyListStaysEmpty)
{
    // The lines end in CRLF, and the values checked below must come back without the carriage
    // return.
    platform::testing::writeFile(file,
                                 "[DataSource]\r\nDSN=WMS\r\nUID=floor\r\n"
                                 "[TitleMachine]\r\nTitleMachine01=01,02\r\nTitleMachine10=\r\n"
                                 "[TESSARYTING]\r\nSENDOIN=Class_Code,QM740,Unknown,price\r\nOPERFLAG=1010111\r\n"
                                 "[SYSTEM]\r\nNUMPRECISION=0\r\n"
                                 "[FLOORLINK]\r\nPORT=12345\r\nBINDADDRESS=127.0.0.1\r\nPOOLSIZE=4\r\n");
    FloorlinkSettings s = readSettings(file);
    EXPECT_EQ(s.dsn, "WMS");
    EXPECT_EQ(s.uid, "floor");
    EXPECT_EQ(s.warehouseLists[0], "01,02");
    // TitleMachine02 is not in the file and keeps the default, unlike TitleMachine10, which is
    // there with nothing after the equals sign. List n stands at index n - 1.
    EXPECT_EQ(s.warehouseLists[1], "01");
    EXPECT_EQ(s.warehouseLists[9], "");  // present and empty: no warehouse
    // SENDOIN gives four names and three are kept: a name can drop out without the rest of the
    // list being lost.
    EXPECT_EQ(s.sendLists.kinds[0].size(), 3u);
    // Seven digits were written, 1010111; the first six are kept.
    EXPECT_EQ(s.operFlag, "101011");
    // Zero is a valid precision and must not be taken for a missing value, which would give 2.
    EXPECT_EQ(s.numPrecision, 0);
    EXPECT_EQ(s.port, 12345);
    EXPECT_EQ(s.bindAddress, "127.0.0.1");
    EXPECT_EQ(s.poolSize, 4);
}

// One bad entry and the key its notice must carry, written as the section, a blank and the key.
struct BadCase {
    const char* name;
    std::string text;
    std::string key;
};

class BadSettings : public Settings, public testing::WithParamInterface<BadCase> {};

TEST_P(BadSettings, AreReplacedAndReported)
{
    platform::testing::writeFile(file, GetParam().text);
    std::vector<SettingNotice> notices;
    FloorlinkSettings s = readSettings(file, &notices);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].key, GetParam().key);
    // Both defaults are checked in all cases: the value that was out of range falls back, and the
    // one the file does not name was never set.
    EXPECT_EQ(s.numPrecision, 2);
    EXPECT_EQ(s.port, 12001);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, BadSettings,
    testing::Values(BadCase{"PrecisionTooLarge", "[SYSTEM]\nNUMPRECISION=9\n", "SYSTEM NUMPRECISION"},
                    BadCase{"PrecisionNegative", "[SYSTEM]\nNUMPRECISION=-1\n", "SYSTEM NUMPRECISION"},
                    BadCase{"PortZero", "[FLOORLINK]\nPORT=0\n", "FLOORLINK PORT"},
                    BadCase{"PortTooLarge", "[FLOORLINK]\nPORT=70000\n", "FLOORLINK PORT"},
                    BadCase{"AdminPasswordsNeitherOffNorOn", "[FLOORLINK]\nSENDADMINPASSWORDS=2\n",
                            "FLOORLINK SENDADMINPASSWORDS"},
                    BadCase{"AllowFromWithAMalformedEntry", "[FLOORLINK]\nALLOWFROM=127.0.0.1, 10.0.0.0/40\n",
                            "FLOORLINK ALLOWFROM"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without ALLOWFROM every address may connect; with it only its entries,
// and an entry that is no address or network lets nobody in.
struct AllowFromCase {
    const char* name;
    std::string text;
    std::optional<std::vector<std::string>> networks;  // nothing: every address
    std::size_t notices;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AllowFromCase; failures then show the case's name instead of its raw bytes.
void PrintTo(const AllowFromCase& c, std::ostream* os)
{
    *os << c.name;
}

class AllowFromSettings : public Settings, public testing::WithParamInterface<AllowFromCase> {};

TEST_P(AllowFromSettings, GiveTheListAsWritten)
{
    platform::testing::writeFile(file, GetParam().text);
    std::vector<SettingNotice> notices;
    const FloorlinkSettings s = readSettings(file, &notices);
    EXPECT_EQ(notices.size(), GetParam().notices);
    for (const SettingNotice& n : notices) {
        EXPECT_EQ(n.key, "FLOORLINK ALLOWFROM");
        EXPECT_NE(n.text.find("この項目は使わず"), std::string::npos) << n.text;
    }
    // No list and an empty list are opposites, everybody or nobody, so presence is compared before
    // the contents.
    ASSERT_EQ(s.allowFrom.has_value(), GetParam().networks.has_value());
    // Without a list there is nothing left to compare, and *s.allowFrom must not be read.
    if (!s.allowFrom) return;
    std::vector<std::string> texts;
    for (const AllowedNetwork& n : *s.allowFrom) texts.push_back(n.text);
    EXPECT_EQ(texts, *GetParam().networks);
}

// A value of blanks counts as missing and leaves the optional empty. A lone malformed entry such
// as floor-net gives a list that is present but has no entries, plus one notice.
INSTANTIATE_TEST_SUITE_P(
    Lists, AllowFromSettings,
    testing::Values(AllowFromCase{"Missing", "[FLOORLINK]\nPORT=12001\n", std::nullopt, 0},
                    AllowFromCase{"Empty", "[FLOORLINK]\nALLOWFROM=  \n", std::nullopt, 0},
                    AllowFromCase{"AddressesAndNetworks", "[FLOORLINK]\nALLOWFROM=127.0.0.1, 10.1.0.0/16, ::1\n",
                                  std::vector<std::string>{"127.0.0.1", "10.1.0.0/16", "::1"}, 0},
                    AllowFromCase{"AMalformedEntryIsLeftOut", "[FLOORLINK]\nALLOWFROM=10.1.0.0/16,10.2.0.0/99\n",
                                  std::vector<std::string>{"10.1.0.0/16"}, 1},
                    AllowFromCase{"OnlyMalformedEntriesLetNobodyIn", "[FLOORLINK]\nALLOWFROM=floor-net\n",
                                  std::vector<std::string>{}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, AdministratorsPasswordsStayOffTheFloorUnlessAsked)
{
    // No file exists yet, so this checks the default.
    EXPECT_FALSE(readSettings(file).sendAdminPasswords);
    platform::testing::writeFile(file, "[FLOORLINK]\nSENDADMINPASSWORDS=1\n");
    EXPECT_TRUE(readSettings(file).sendAdminPasswords);
    platform::testing::writeFile(file, "[FLOORLINK]\nSENDADMINPASSWORDS=0\n");
    EXPECT_FALSE(readSettings(file).sendAdminPasswords);
}

// The file is CP932, as make-install and the office write it.
TEST_F(Settings, CaptionsAreCutWithoutSplittingACharacter)
{
    // Ten double-byte characters, 20 bytes in CP932, of which the first eight characters must
    // remain.
    platform::testing::writeFile(file, platform::text::cp932("[MEMOSET]\nITEMCODE=部品コード部品コード\n"));
    // Sixteen CP932 bytes hold eight double-byte characters.
    EXPECT_EQ(readSettings(file).captions[0], "部品コード部品コ");
}

TEST_F(Settings, TextsAreReadFromCp932)
{
    platform::testing::writeFile(file, platform::text::cp932("[MEMOSET]\r\nITEMCODE=品番\r\nTXT_DEST=出荷先\r\n"
                                                             "[HTINDEX]\r\nORDERHEAD=端末%s\r\n"));
    const FloorlinkSettings s = readSettings(file);
    EXPECT_EQ(s.captions[0], "品番");
    EXPECT_EQ(s.captions[6], "出荷先");
    // The %s has to come through the conversion unchanged beside the double-byte text.
    EXPECT_EQ(s.orderHead, "端末%s");
}

// The memo captions are read as the office reads them: the number first as
// the installer writes it, the number after the word where a file has that.
TEST_F(Settings, MemoCaptionsAreReadUnderTheOfficesKeys)
{
    // Number 2 stands under both spellings. INPUTMEMO2 must win because of its form, not its place
    // in the file: it comes before 2INPUTMEMO here.
    platform::testing::writeFile(file, platform::text::cp932("[MEMOSET]\r\n1INPUTMEMO=入庫メモ\r\n"
                                                             "INPUTMEMO2=後ろの形\r\n2INPUTMEMO=前の形\r\n"
                                                             "4OUTPUTMEMO=出庫メモ四\r\n3ITEMMEMO=部品メモ三\r\n"));
    const FloorlinkSettings s = readSettings(file);
    // Input memo n stands at index 13 + n, so 14 to 16 are the numbers 1 to 3.
    EXPECT_EQ(s.captions[14], "入庫メモ");
    EXPECT_EQ(s.captions[15], "後ろの形");
    EXPECT_EQ(s.captions[16], "入庫備考3");  // neither key: the built-in caption
    EXPECT_EQ(s.captions[21], "出庫メモ四");
    EXPECT_EQ(s.captions[11], "部品メモ三");
}

TEST(InstallPaths, TheRootIsAboveExe)
{
    // The folder ends in a slash, which must not count as a further level: one step up from Exe/
    // is /opt/wms/.
    InstallPaths p = InstallPaths::fromProgramFolder("/opt/wms/Exe/");
    EXPECT_EQ(p.root, "/opt/wms/");
    EXPECT_EQ(p.settingsFile, "/opt/wms/Ini/KSB.ini");
    EXPECT_EQ(p.odbcIni, "/opt/wms/Ini/odbc.ini");
    EXPECT_EQ(p.tmp, "/opt/wms/Tmp/");
}

TEST_F(Settings, ASecondInstanceDoesNotGetTheLock)
{
    std::string tmp = dir.string() + "/";
    InstanceLock first(tmp);
    EXPECT_TRUE(first.held());
    {
        // Taken in the same process as first, so a lock owned by the process as a whole, like an
        // fcntl record lock, would not be refused here.
        InstanceLock second(tmp);
        EXPECT_FALSE(second.held());
    }
    // second is destroyed by now; giving up a lock it never got must not release the one first
    // holds.
    EXPECT_TRUE(first.held());
}

TEST_F(Settings, TheLockMakesAMissingTmpFolder)
{
    // SetUp makes dir but not Tmp below it, so the lock has to create the folder before its file.
    std::string tmp = dir.string() + "/Tmp/";
    InstanceLock first(tmp);
    EXPECT_EQ(first.state(), InstanceLock::State::Held) << first.error();
    EXPECT_TRUE(std::filesystem::is_regular_file(tmp + "Floorlink.lock"));
    InstanceLock second(tmp);
    // Taken, not Failed: held() is false for both, and only state() tells another instance from a
    // lock that could not be made.
    EXPECT_EQ(second.state(), InstanceLock::State::Taken);
}

TEST_F(Settings, ALockThatCannotBeMadeIsNotHeldAndSaysWhy)
{
    // Tmp cannot be a folder where a file stands.
    platform::testing::writeFile(dir / "Tmp", "a file");
    std::string tmp = dir.string() + "/Tmp/";
    InstanceLock lock(tmp);
    EXPECT_FALSE(lock.held());
    EXPECT_EQ(lock.state(), InstanceLock::State::Failed);
    // The error must name the full path of the lock file, so that the reader of the message knows
    // where to look.
    EXPECT_NE(lock.error().find(tmp + "Floorlink.lock"), std::string::npos) << lock.error();
}

}  // namespace
}  // namespace terminalserver
