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

// A buffer of the given bytes between guard bytes, for functions that must
// write nothing outside the size they are given.
class Guarded {
public:
    explicit Guarded(std::string bytes) : area_(pad() + bytes + pad()), size_(bytes.size()) {}
    char* data() { return area_.data() + kGuard; }
    std::string inside() const { return area_.substr(kGuard, size_); }
    bool guardsIntact() const { return area_.substr(0, kGuard) == pad() && area_.substr(kGuard + size_) == pad(); }

private:
    static constexpr std::size_t kGuard = 8;
    static std::string pad() { return std::string(kGuard, '\xAA'); }
    std::string area_;
    std::size_t size_;
};

}  // namespace yvtest
