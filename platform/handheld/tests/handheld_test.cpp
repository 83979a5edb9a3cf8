#include "platform/handheld/device.h"
#include "platform/handheld/uini.h"
#include "platform/ini.h"
#include "platform/test_cases.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <cstring>

namespace fs = std::filesystem;
using platform::testing::TempDir;
namespace handheld = platform::handheld;
namespace uini = platform::handheld::uini;

namespace {

class DeviceRoot : public ::testing::Test {
protected:
    void SetUp() override { handheld::setDeviceRoot(dir.path()); }
    void TearDown() override { handheld::setDeviceRoot({}); }
    std::string iniPath() const { return std::string(handheld::kSuiteFolder) + "MARQUILL.INI"; }
    TempDir dir;
};

struct PathCase {
    const char* name;
    std::string devicePath;
    std::string below;  // relative to the device root; empty: taken as it stands
    std::string asIs;
};
WMS_CASE_PRINTS_NAME(PathCase)

const PathCase kPaths[] = {
    {"suite_ini", "\\PallexoII\\MARQUILL.INI", "PallexoII/MARQUILL.INI", ""},
    {"root_folder", "\\", "", ""},
    {"doubled_separator", "\\\\Temp\\\\a.txt", "Temp/a.txt", ""},
    // 0x5C as the second byte of 表 is part of the name, not a separator.
    {"second_byte_5c", "\\\x95\x5C\\a", "\x95\x5C/a", ""},
    {"linux_path_as_is", "", "", "/var/tmp/x"},
    {"relative_as_is", "", "", "data/x.dat"},
};

class DevicePaths : public DeviceRoot, public ::testing::WithParamInterface<PathCase> {};

TEST_P(DevicePaths, MapBelowTheRootOnlyWhenRootedWithABackslash)
{
    const PathCase& c = GetParam();
    if (!c.asIs.empty()) {
        EXPECT_EQ(handheld::devicePath(c.asIs), fs::path(c.asIs));
        return;
    }
    EXPECT_EQ(handheld::devicePath(c.devicePath), (dir.path() / c.below).lexically_normal());
}

INSTANTIATE_TEST_SUITE_P(Device, DevicePaths, ::testing::ValuesIn(kPaths), platform::testing::CaseName{});

TEST(DeviceRootSetting, FollowsTheEnvironmentUntilSet)
{
    ::setenv("WMS_DEVICE_ROOT", "/srv/device", 1);
    EXPECT_EQ(handheld::deviceRoot(), fs::path("/srv/device"));
    handheld::setDeviceRoot("/elsewhere");
    EXPECT_EQ(handheld::deviceRoot(), fs::path("/elsewhere"));
    handheld::setDeviceRoot({});
    ::unsetenv("WMS_DEVICE_ROOT");
    EXPECT_EQ(handheld::deviceRoot(), fs::path("/"));
}

using DeviceCase = DeviceRoot;

TEST_F(DeviceCase, ExistingFoldersAreFoundWhateverTheirCase)
{
    fs::create_directories(dir / "PallexoII" / "RzFmt");
    // Every existing part in the case it exists, the missing rest as written.
    EXPECT_EQ(handheld::devicePathIgnoringCase("\\PALLEXOII\\RZFMT\\A.FMT"), dir / "PallexoII/RzFmt/A.FMT");
    EXPECT_EQ(handheld::devicePathIgnoringCase("\\pallexoii\\Data\\x"), dir / "PallexoII/Data/x");
    EXPECT_EQ(handheld::devicePathIgnoringCase("\\PallexoII"), dir / "PallexoII");
    EXPECT_EQ(handheld::devicePathIgnoringCase("data/x.dat"), fs::path("data/x.dat"));
}

using Uini = DeviceRoot;

TEST_F(Uini, WritesAndReadsThroughTheDeviceFolder)
{
    fs::create_directories(dir / "PallexoII");
    ASSERT_TRUE(uini::writeProfileString("System Data", "TextForm", "0300,0100", iniPath().c_str()));
    // The file is an ordinary profile file that platform/ini reads too.
    EXPECT_EQ(platform::ini::readString((dir / "PallexoII/MARQUILL.INI").string(), "system data", "textform"),
              "0300,0100");
    char buffer[32];
    EXPECT_EQ(uini::readProfileString("System Data", "TextForm", "x", buffer, sizeof buffer, iniPath().c_str()), 9u);
    EXPECT_STREQ(buffer, "0300,0100");
}

TEST_F(Uini, MissingKeyGivesTheDefaultAndShortBuffersCut)
{
    char buffer[4];
    EXPECT_EQ(uini::readProfileString("S", "K", "default", buffer, sizeof buffer, iniPath().c_str()), 3u);
    EXPECT_STREQ(buffer, "def");
    EXPECT_EQ(uini::readProfileString("S", "K", nullptr, buffer, sizeof buffer, iniPath().c_str()), 0u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(uini::readProfileString("S", "K", "d", nullptr, 4, iniPath().c_str()), 0u);
    EXPECT_EQ(uini::readProfileString("S", "K", "d", buffer, 0, iniPath().c_str()), 0u);
}

TEST_F(Uini, NullKeyListsKeysAndNullValueRemovesOne)
{
    fs::create_directories(dir / "PallexoII");
    const std::string file = iniPath();
    ASSERT_TRUE(uini::writeProfileString("S", "A", "1", file.c_str()));
    ASSERT_TRUE(uini::writeProfileString("S", "B", "2", file.c_str()));
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(uini::readProfileString("S", nullptr, "", buffer, sizeof buffer, file.c_str()), 4u);
    EXPECT_EQ(std::string(buffer, 5), std::string("A\0B\0\0", 5));
    ASSERT_TRUE(uini::writeProfileString("S", "A", nullptr, file.c_str()));
    EXPECT_EQ(uini::readProfileString("S", "A", "gone", buffer, sizeof buffer, file.c_str()), 4u);
    EXPECT_STREQ(buffer, "gone");
}

TEST_F(Uini, WriteIntoAMissingFolderFails)
{
    EXPECT_FALSE(uini::writeProfileString("S", "K", "v", "\\NoSuchFolder\\x.ini"));
    EXPECT_FALSE(uini::writeProfileString(nullptr, "K", "v", iniPath().c_str()));
}

}  // namespace
