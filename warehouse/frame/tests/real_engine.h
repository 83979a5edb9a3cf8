// The print engine as the build made it, opened by the program from its
// own folder, with the test printer plug-in beside it, which keeps every
// label it is sent as a PBM in a folder of the test's.
#pragma once

#include "platform/testing.h"
#include "warehouse/frame/print_engine.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace frame::testing {

// The printer type of the test plug-in.
inline constexpr std::uint16_t kTestPrinterType = 259;

class RealEngine {
public:
    // The engine and the libraries it needs into the program folder, the
    // plug-in where the engine looks for printer plug-ins, and the engine
    // opened as start-up opens it.
    void open(const std::filesystem::path& programFolder, const std::filesystem::path& labels)
    {
        namespace fs = std::filesystem;
        folder_ = programFolder;
        labels_ = labels;
        for (const auto& f : fs::directory_iterator(platform::testing::buildExeDir()))
            if (f.path().extension() == ".so") fs::copy_file(f.path(), folder_ / f.path().filename());
        fs::copy_file(fs::path(TEST_PLUGIN_DIR) / "libYVPRTEST259A.so", folder_ / "libYVPRTEST259A.so");
        ::setenv("YVPR_TEST_BITMAPS", labels_.c_str(), 1);
        ASSERT_TRUE(printEngine().open(folder_));
    }
    // The engine and the libraries it loaded keep their static objects
    // until the process ends, as in the program, which loads the engine
    // once; pinned, they stay mapped past close, and what they hold stays
    // reachable for the leak check of the sanitizer build.
    void close()
    {
        std::error_code ec;
        for (const auto& f : std::filesystem::directory_iterator(folder_, ec))
            if (f.path().extension() == ".so") ::dlopen(f.path().c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        printEngine().close();
        ::unsetenv("YVPR_TEST_BITMAPS");
    }
    // The labels the test printer kept, in the order it was sent them.
    std::vector<std::filesystem::path> labels() const
    {
        std::vector<std::filesystem::path> out;
        std::error_code ec;
        for (const auto& f : std::filesystem::directory_iterator(labels_, ec)) out.push_back(f.path());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::filesystem::path folder_, labels_;
};

}  // namespace frame::testing
