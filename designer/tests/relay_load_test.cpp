// YvFmt binds the SCSI relay that is installed beside it, by its full
// path: a library of the same name elsewhere on the search path (here the
// build's own folder) is never taken for it.
#include "yvfmt_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// The files of the relay library mapped into a process.
std::vector<std::string> relayFilesMapped(qint64 pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::vector<std::string> files;
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash == std::string::npos || !line.ends_with("/libBusrelay.so")) continue;
        const std::string file = line.substr(slash);
        if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }
    return files;
}

class RelayLoad : public ::testing::Test, protected designer::testing::YvFmtRoot {
protected:
    void TearDown() override { stop(program); }
    // What the running program has mapped once its window is up (the relay
    // is bound before the window is made).
    std::vector<std::string> mappedAfterStart()
    {
        if (!start(program, {})) return {"<YvFmt did not start>"};
        for (int i = 0; i < 100 && !fs::exists(runtime / "Corvessa Format.System"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return relayFilesMapped(program.processId());
    }
    QProcess program;
};

TEST_F(RelayLoad, TheRelayBesideTheProgramIsBound)
{
    fs::copy_file(platform::testing::buildExeDir() / "libBusrelay.so", root.exe() / "libBusrelay.so");
    EXPECT_EQ(mappedAfterStart(), std::vector<std::string>{fs::canonical(root.exe() / "libBusrelay.so").string()});
    EXPECT_EQ(program.state(), QProcess::Running);
}

TEST_F(RelayLoad, WithoutOneBesideItNoneIsBoundAndTheDesignerRuns)
{
    ASSERT_TRUE(fs::exists(platform::testing::buildExeDir() / "libBusrelay.so"));
    EXPECT_EQ(mappedAfterStart(), std::vector<std::string>{});
    EXPECT_EQ(program.state(), QProcess::Running);
}

}  // namespace
