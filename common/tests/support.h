// Shared by the library's tests: the iconv program as the independent
// converter (from the test support library), and a fixture that gives each
// test its own settings file.
#pragma once

#include "../internal.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace yvtest {

using platform::testing::iconvProgram;

// Each test has a settings file of its own in a fresh folder.
class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override { yvlib::setSettingsPath((dir / "MARQUILL.INI").string()); }
    void TearDown() override { yvlib::setSettingsPath({}); }
    std::string ini() const { return (dir / "MARQUILL.INI").string(); }
    platform::testing::TempDir dir;
};

}  // namespace yvtest
