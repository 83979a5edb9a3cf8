// The settings store: the split rule between KSB.ini and t_sysconfig, the
// read modes, defaults and limits.
#include "frame_fixture.h"

#include "platform/ini.h"

#include <gtest/gtest.h>

namespace frame {
namespace {

using namespace frame::testing;

class SettingsStore : public FrameDbTest<Dialect> {
protected:
    void SetUp() override
    {
        FrameDbTest<Dialect>::SetUp();
        if (!db_) return;
        connect();
        file_ = program().paths.settingsFile;
    }
    void table(const std::string& key, const std::string& value)
    {
        db_->exec("INSERT INTO t_sysconfig VALUES ('SYSTEM', '" + key + "', '" + value + "')");
    }
    std::string file_;
};

TEST_P(SettingsStore, KeyPrefixIsCaseSensitiveSectionAndFileNameAreNot)
{
    platform::testing::writeFile(file_, "[system]\r\nhx7k_login=file\r\nHX7K_LOGIN=file too\r\n");
    table("HX7K_LOGIN", "table");
    EXPECT_EQ(ReadSetting("SYSTEM", "hx7k_login", kTextMode, file_).text(), "file");
    EXPECT_EQ(ReadSetting("SYSTEM", "HX7K_LOGIN", kTextMode, file_).text(), "table");
    // The section goes to the table too, but rows match the names exactly.
    EXPECT_TRUE(SettingInTable("system", "HX7K_LOGIN", file_, false));
    EXPECT_EQ(ReadSetting("system", "HX7K_LOGIN", kTextMode, file_).text(), "");
    // With the settings-file flag the file itself is read.
    EXPECT_EQ(ReadSetting("SYSTEM", "HX7K_LOGIN", kTextMode, file_, true).text(), "file");
    // Only the base name counts: ksb.INI elsewhere goes to the table too.
    std::string other = (root_.path() / "elsewhere" / "ksb.INI").string();
    EXPECT_EQ(ReadSetting("SYSTEM", "HX7K_LOGIN", kTextMode, other).text(), "table");
    EXPECT_FALSE(SettingInTable("SYSTEM", "HX7K_LOGIN", (root_.ini() / "MARQUILL.INI").string(), false));
}

TEST_P(SettingsStore, NumbersFromTheFileTakeTheLeadingDigitsFromTheTableOnlyWholeNumbers)
{
    platform::testing::writeFile(file_, "[SYSTEM]\r\nHX7K_RANDOM=12ab\r\nPLAIN=12ab\r\n");
    table("HX7K_RANDOM", "12ab");
    table("HX7K_OUTPUT", "40000");
    table("HX7K_CHECKMODE", "-7");
    EXPECT_EQ(ReadSetting("SYSTEM", "PLAIN", kNumberMode, file_).number, 12);
    EXPECT_EQ(ReadSetting("SYSTEM", "HX7K_RANDOM", kNumberMode, file_).number, 0);
    EXPECT_EQ(ReadSetting("SYSTEM", "HX7K_OUTPUT", kNumberMode, file_).number, 0);  // beyond 16 bits
    EXPECT_EQ(ReadSetting("SYSTEM", "HX7K_CHECKMODE", kNumberMode, file_).number, -7);
    EXPECT_EQ(ReadSetting("SYSTEM", "PLAIN", 2, file_).mode, -1);  // no such mode: nothing
}

TEST_P(SettingsStore, MissingKeysReadAsEmptyOrZeroAndTheFirstWriteInserts)
{
    EXPECT_EQ(ReadSetting("SYSTEM", "HX7K_LOGIN", kTextMode, file_).text(), "");
    EXPECT_EQ(ReadSetting("SYSTEM", "HX7K_LOGIN", kNumberMode, file_).number, 0);
    EXPECT_TRUE(WriteSetting("SYSTEM", "HX7K_LOGIN", 3, file_));
    EXPECT_TRUE(WriteSetting("SYSTEM", "HX7K_LOGIN", "4", file_));
    EXPECT_EQ(one("SELECT count(*) FROM t_sysconfig WHERE key_id = 'HX7K_LOGIN'"), "1");
    EXPECT_EQ(one("SELECT key_value FROM t_sysconfig WHERE key_id = 'HX7K_LOGIN'"), "4");
    EXPECT_EQ(ReadSetting("SYSTEM", "HX7K_LOGIN", kNumberMode, file_).number, 4);
    EXPECT_FALSE(std::filesystem::exists(file_));  // the table key never touched the file
    EXPECT_TRUE(log_.lines.empty());
}

TEST_P(SettingsStore, WritesToTheFileKeepTheRest)
{
    platform::testing::writeFile(file_, "; kept\r\n[PATH]\r\nCSV=C:\\csv\r\n");
    EXPECT_TRUE(WriteSetting("PATH", "BACKUP", "D:\\バックアップ", file_));
    EXPECT_TRUE(WriteSetting("SYSTEM", "HX7K_LOGIN", "9", file_, true));
    EXPECT_EQ(platform::ini::readString(file_, "PATH", "BACKUP"), platform::text::cp932("D:\\バックアップ"));
    EXPECT_EQ(platform::ini::readString(file_, "SYSTEM", "HX7K_LOGIN"), "9");
    EXPECT_EQ(platform::testing::readFile(file_).substr(0, 8), "; kept\r\n");
    EXPECT_EQ(ReadSetting("PATH", "BACKUP", kTextMode, file_).text(), "D:\\バックアップ");
}

// A value that was not stored must not read as stored: the caller gets
// false and the task log says why.
TEST_P(SettingsStore, WritesThatFailSaySo)
{
    const std::string nowhere = (root_.path() / "no such folder" / "KSB.ini").string();
    EXPECT_FALSE(WriteSetting("PATH", "CSV", "C:\\csv", nowhere));
    ASSERT_EQ(log_.lines.size(), 1u);
    EXPECT_EQ(log_.lines[0].category, "ER");
    EXPECT_NE(log_.lines[0].text.find(nowhere), std::string::npos);
    EXPECT_FALSE(WriteSetting("PATH", "two\nlines", "x", file_));

    db_->exec("DROP TABLE t_sysconfig");
    EXPECT_FALSE(WriteSetting("SYSTEM", "HX7K_LOGIN", "5", file_));
    EXPECT_FALSE(StoreTableSetting("SYSTEM", "HX7K_LOGIN", "5"));
    EXPECT_FALSE(boxes_.shown().empty());  // the bridge told the user
}

TEST_P(SettingsStore, TextValuesHoldAtMost1023Bytes)
{
    platform::testing::writeFile(file_, "[SET]\r\n1SETDATA=" + std::string(1100, 'a') + "\r\n");
    EXPECT_EQ(ReadSetting("SET", "1SETDATA", kTextMode, file_).text(), std::string(1023, 'a'));
}

TEST_P(SettingsStore, NumberDefaultTakesOverForZeroEmptyAndMissing)
{
    platform::testing::writeFile(file_, "[MEMOSET]\r\nZERO=0\r\nEMPTY=\r\nFIVE=5\r\nWORD=abc\r\n");
    EXPECT_EQ(ReadSettingOrDefault("MEMOSET", "ZERO", kNumberMode, "3", file_).number, 3);
    EXPECT_EQ(ReadSettingOrDefault("MEMOSET", "EMPTY", kNumberMode, "3", file_).number, 3);
    EXPECT_EQ(ReadSettingOrDefault("MEMOSET", "MISSING", kNumberMode, "3", file_).number, 3);
    EXPECT_EQ(ReadSettingOrDefault("MEMOSET", "FIVE", kNumberMode, "3", file_).number, 5);
    EXPECT_EQ(ReadSettingOrDefault("MEMOSET", "FIVE", kNumberMode, "x", file_).text(), "5");
    EXPECT_EQ(ReadSettingOrDefault("MEMOSET", "WORD", kNumberMode, "x", file_).number, 0);
    EXPECT_EQ(ReadSettingOrDefault("MEMOSET", "EMPTY", kTextMode, "dflt", file_).text(), "dflt");
    EXPECT_EQ(ReadSettingOrDefault("MEMOSET", "ZERO", kTextMode, "dflt", file_).text(), "0");
}

INSTANTIATE_TEST_SUITE_P(Dialects, SettingsStore, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace frame
