// Every function the public header declares is exported by libYvLib.so
// under its plain C name, and nothing of the library's C++ inside is.
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

namespace {

// The name of each declaration that starts with WMS_EXPORT: the word right
// before its first parenthesis. Scanned by hand, because GCC 12 under the
// sanitizers warns inside std::regex (maybe-uninitialized) and the warnings
// are errors.
std::set<std::string> declaredNames()
{
    const std::string header = platform::testing::readFile(YVLIB_HEADER);
    const std::string_view mark = "WMS_EXPORT";
    auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::set<std::string> names;
    for (std::size_t at = header.find(mark); at != std::string::npos; at = header.find(mark, at + 1)) {
        const std::size_t paren = header.find_first_of("(;", at + mark.size());
        if (paren == std::string::npos || header[paren] != '(') continue;
        std::size_t end = paren;
        while (end > at + mark.size() && std::isspace(static_cast<unsigned char>(header[end - 1]))) --end;
        std::size_t begin = end;
        while (begin > at + mark.size() && isWord(header[begin - 1])) --begin;
        if (begin < end && !std::isdigit(static_cast<unsigned char>(header[begin])))
            names.insert(header.substr(begin, end - begin));
    }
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
