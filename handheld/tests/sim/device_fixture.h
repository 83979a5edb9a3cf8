// A handheld of the test's own: a device root in a temporary folder with
// its MARQUILL.INI, the PC-side server simulated on 127.0.0.2 with its
// files in "pc", and the ports fixed inside a network namespace of the
// test's own (ports the system gives when there can be none).
#pragma once

#include "common/yvlib.h"
#include "handheld/settings.h"
#include "platform/handheld/device.h"
#include "platform/testing.h"
#include "sim.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace handheld::sim {

inline constexpr const char* kPcAddress = "127.0.0.2";
inline constexpr const char* kForeignAddress = "127.0.0.3";
inline constexpr const char* kHandheldAddress = "127.0.0.1";

class DeviceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ownNetwork = enterOwnNetwork();
        // The environment, since every library's copy of the device layer
        // reads it.
        ::setenv("WMS_DEVICE_ROOT", dir.path().c_str(), 1);
        std::filesystem::create_directories(dir.path() / "PallexoII");
        ASSERT_EQ(LibInit(), 1);
        setting(settings::kFerrantIp, kPcAddress);
        setting(settings::kMachineNo, "3");
        std::filesystem::create_directories(pc());
        pcServer = std::make_unique<PcServer>(pc(), kPcAddress, ownNetwork ? protocol::kClientPort : 0);
        // Without a network of its own the push port is one nobody uses
        // either: the server's own, given by the system, then freed.
        settings::setPorts(pcServer->port(), ownNetwork ? protocol::kPushPort : freePort());
    }
    void TearDown() override
    {
        pcServer.reset();
        settings::setPorts(protocol::kClientPort, protocol::kPushPort);
        ::unsetenv("WMS_DEVICE_ROOT");
    }
    void setting(const settings::Key& key, const std::string& value) { ASSERT_TRUE(settings::write(key, value)); }
    std::filesystem::path pc() const { return dir.path() / "pc"; }
    std::filesystem::path device(const std::string& below) const { return dir.path() / below; }
    // Every file below a folder, temporary names included.
    std::vector<std::string> filesIn(const std::filesystem::path& folder) const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    platform::testing::TempDir dir;
    bool ownNetwork = false;
    std::unique_ptr<PcServer> pcServer;
};

}  // namespace handheld::sim
