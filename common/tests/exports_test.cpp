// Every function the public header declares is exported by libYvLib.so
// under its plain C name, and nothing of the library's C++ inside is.
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <cstdio>
#include <cstring>
#include <regex>
#include <set>

namespace {

std::set<std::string> declaredNames()
{
    std::string header = platform::testing::readFile(YVLIB_HEADER);
    std::set<std::string> names;
    std::regex declaration(R"(WMS_EXPORT[^;(]*?\b([A-Za-z_][A-Za-z0-9_]*)\s*\()");
    for (auto it = std::sregex_iterator(header.begin(), header.end(), declaration); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

TEST(Exports, EveryDeclaredFunctionIsThere)
{
    std::set<std::string> names = declaredNames();
    ASSERT_GT(names.size(), 180u);
    void* lib = dlopen(YVLIB_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    for (const std::string& name : names) EXPECT_NE(dlsym(lib, name.c_str()), nullptr) << name;
    // The names the label suite's Parts use beside the handheld build's.
    for (const char* name : {"ErrorMessageNFnV", "ReadStringFnSL", "ReadStringFnUL", "GetPrivateProfileString",
                             "LibInit", "yvmod", "nthctype_ex"})
        EXPECT_TRUE(names.count(name)) << name;
    dlclose(lib);
}

TEST(Exports, NoCppSymbolsLeave)
{
    std::string command = std::string("nm -D --defined-only '") + YVLIB_LIBRARY + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[1024];
    int cpp = 0;
    while (std::fgets(line, sizeof line, pipe))
        if (std::strstr(line, " _Z")) ++cpp;
    ::pclose(pipe);
    EXPECT_EQ(cpp, 0);
}

}  // namespace
