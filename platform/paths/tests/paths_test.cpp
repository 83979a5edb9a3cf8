#include "platform/paths.h"

#include "platform/test_cases.h"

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
    EXPECT_EQ(localPath(GetParam().in, "/inst", "/inst/Exe").string(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, PathsLocal, ::testing::ValuesIn(kCases), platform::testing::CaseName{});

TEST(PathsModule, FindsTheFolderOfTheRunningTest)
{
    static int marker;
    auto folder = platform::paths::moduleFolder(&marker);
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
}

}  // namespace
