// The in-tree test plug-in installed where a test wants it, with its
// script of failing steps and the record of its calls.
#pragma once

#include "engine_fixture.h"

#include "platform/testing.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace printengine::testing {

namespace fs = std::filesystem;

inline const fs::path kBuilt = TEST_PLUGIN_DIR;

class PlugInHost : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        fs::create_directories(folder);
        setPlugInFolder(folder);
        ::setenv("YVPR_TEST_SCRIPT", (dir / "script.txt").c_str(), 1);
        ::setenv("YVPR_TEST_CALLS", (dir / "calls.txt").c_str(), 1);
        ::setenv("YVPR_TEST_LABELS", (dir / "labels.txt").c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("YVPR_TEST_SCRIPT");
        ::unsetenv("YVPR_TEST_CALLS");
        ::unsetenv("YVPR_TEST_LABELS");
        // A test that kept its labels and stopped early leaves no folder to the next.
        ::unsetenv("YVPR_TEST_BITMAPS");
        EngineTest::TearDown();
    }
    // A built plug-in under a name of the test's choosing.
    fs::path install(const char* built, const std::string& name, fs::perms extra = fs::perms::none)
    {
        const fs::path to = folder / name;
        fs::copy_file(kBuilt / built, to, fs::copy_options::overwrite_existing);
        fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | extra);
        return to;
    }
    void installUsual()
    {
        install("libYVPRTEST259A.so", "libYVPRTEST259A.so");
        install("libyvprtest259b.so", "libyvprtest259b.so");
        install("libYVPRTEST268.so", "libYvPrTest268.SO");
    }
    void script(const std::string& lines) { platform::testing::writeFile(dir / "script.txt", lines); }
    std::string calls() const
    {
        return fs::exists(dir / "calls.txt") ? platform::testing::readFile(dir / "calls.txt") : std::string();
    }
    // The labels the plug-in was sent: "port copies WxH speed option sum".
    std::string labels() const
    {
        return fs::exists(dir / "labels.txt") ? platform::testing::readFile(dir / "labels.txt") : std::string();
    }
    static bool stillLoaded(const fs::path& file)
    {
        void* h = ::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (h) ::dlclose(h);
        return h != nullptr;
    }

    fs::path folder = dir / "Exe";
};

// The test plug-in of type 259 bound as the current printer, port 1, with
// error display on.
class BoundPlugIn : public PlugInHost {
protected:
    void SetUp() override
    {
        PlugInHost::SetUp();
        install("libYVPRTEST259A.so", "libYVPRTEST259A.so");
        ASSERT_EQ(FindPrinterPlugInFnBL(259, &state().plugIn), 1);
        state().printData.type = state().condition.type = 259;
        state().printData.printerNo = state().condition.printerNo = 1;
        SetErrorModeFnV(1);
    }
    void TearDown() override
    {
        SetErrorModeFnV(0);
        PlugInHost::TearDown();
    }
};

}  // namespace printengine::testing
