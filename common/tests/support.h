// Shared by the library's tests: the iconv program as the independent
// converter, and a fixture that gives each test its own settings file.
#pragma once

#include "../internal.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace yvtest {

// What the iconv program makes of the bytes; "<iconv failed>" when it
// refuses them.
inline std::string iconvProgram(const char* from, const char* to, const std::string& input)
{
    platform::testing::TempDir dir;
    platform::testing::writeFile(dir / "in", input);
    std::string command =
        std::string("iconv -f ") + from + " -t " + to + " '" + (dir / "in").string() + "' 2>/dev/null";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return "<no iconv>";
    char buffer[256];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    return ::pclose(pipe) == 0 ? out : "<iconv failed>";
}

// Each test has a settings file of its own in a fresh folder.
class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override { yvlib::setSettingsPath((dir / "MARQUILL.INI").string()); }
    void TearDown() override { yvlib::setSettingsPath({}); }
    std::string ini() const { return (dir / "MARQUILL.INI").string(); }
    platform::testing::TempDir dir;
};

}  // namespace yvtest
