/*
 * Checks localPath and findIgnoringCase through tables of named cases, and moduleFolder with an
 * address inside the test program. The localPath cases compare text only, so the folders they name
 * need not exist. Each lookup case creates its own files first, because findIgnoringCase reads the
 * disk.
 */
#include "platform/paths.h"

#include "platform/test_cases.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

using platform::paths::localPath;

namespace {

struct Case {
    const char* name;
    std::string in;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(Case)

const Case kCases[] = {
    {"drive_becomes_root", "C:\\TRACELET", "/inst/TRACELET"},
    {"lower_case_drive", "d:\\Log\\Trace", "/inst/Log/Trace"},
    {"relative_backslash", "Log\\Sub", "/inst/Exe/Log/Sub"},
    {"relative_plain", "Log", "/inst/Exe/Log"},
    {"parent", "..\\TRACELET", "/inst/TRACELET"},
    {"absolute_linux", "/var/tmp/x", "/var/tmp/x"},
    // 0x83 0x5C is a katakana whose second byte is a backslash.
    {"second_byte_5c_kept", "C:\\\x83\x5C\\x", "/inst/\x83\x5C/x"},
};

class PathsLocal : public ::testing::TestWithParam<Case> {};

TEST_P(PathsLocal, MapsWindowsFormsBelowTheRoot)
{
    // Relative cases start at /inst/Exe and drive cases at /inst. So "..\TRACELET" becomes
    // /inst/Exe/../TRACELET and normalizes to /inst/TRACELET, the same result as "C:\TRACELET".
    EXPECT_EQ(localPath(GetParam().in, "/inst", "/inst/Exe").string(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, PathsLocal, ::testing::ValuesIn(kCases), platform::testing::CaseName{});

TEST(PathsModule, FindsTheFolderOfTheRunningTest)
{
    // Static, so that its address lies within the loaded program; a stack address would belong to
    // no module.
    static int marker;
    auto folder = platform::paths::moduleFolder(&marker);
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
}

}  // namespace

namespace {

struct CaseLookup {
    const char* name;
    const char* asked;     // below the folder
    const char* expected;  // below the folder; empty: none
};
WMS_CASE_PRINTS_NAME(CaseLookup)

const CaseLookup kLookups[] = {
    {"exact_name", "Dat/Tables/ITEM.DBS", "Dat/Tables/ITEM.DBS"},
    {"file_in_other_case", "Dat/Tables/item.dbs", "Dat/Tables/ITEM.DBS"},
    {"folders_in_other_case", "DAT/tables/Item.Dbs", "Dat/Tables/ITEM.DBS"},
    {"exact_wins_over_first", "Dat/Tables/Twin.dbs", "Dat/Tables/Twin.dbs"},
    {"first_in_name_order", "Dat/Tables/TWIN.Dbs", "Dat/Tables/TWIN.DBS"},
    {"missing_file", "Dat/Tables/none.dbs", ""},
    {"missing_folder", "Data/Tables/ITEM.DBS", ""},
};

class PathsLookup : public ::testing::TestWithParam<CaseLookup> {};

// Asking for TWIN.Dbs matches both twins but neither exactly. TWIN.DBS is expected because 'W'
// sorts before 'w'.
TEST_P(PathsLookup, FindsNamesAsWindowsComparesThem)
{
    platform::testing::TempDir dir;
    // The two twin names differ only in case, so they are separate files only on a case-sensitive
    // file system.
    std::filesystem::create_directories(dir / "Dat/Tables");
    for (const char* name : {"ITEM.DBS", "TWIN.DBS", "Twin.dbs"})
        platform::testing::writeFile(dir / "Dat/Tables" / name, "x");
    auto found = platform::paths::findIgnoringCase(dir / GetParam().asked);
    if (*GetParam().expected == 0) {
        // The message is evaluated only when the check fails, so an empty found is not
        // dereferenced.
        EXPECT_FALSE(found) << *found;
    } else {
        ASSERT_TRUE(found);
        // The result must carry the spelling on disk, not the one asked for.
        EXPECT_EQ(*found, dir / GetParam().expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, PathsLookup, ::testing::ValuesIn(kLookups), platform::testing::CaseName{});

}  // namespace
