#include "handheld/rzclient.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

TEST(RZClientLibrary, ExportsItsEntriesByName)
{
    void* lib = ::dlopen(LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(lib) << ::dlerror();
    for (const char* name : {"RZC_GetFilesListNumFnBL", "RZC_GetNextFileNameFnBL", "RZC_FreeFileListFnV",
                             "RZC_ReceiveFileFnBL", "RZC_SendFileFnBL", "RZC_SendAPStatusFnV"})
        EXPECT_TRUE(::dlsym(lib, name)) << name;
    // The client's own helpers stay inside.
    EXPECT_FALSE(::dlsym(lib, "_ZN8handheld6client10forgetPeerEv"));
    // Without a list, there is no next name.
    auto next = reinterpret_cast<int (*)(char16_t*, std::int32_t)>(::dlsym(lib, "RZC_GetNextFileNameFnBL"));
    char16_t buffer[4];
    EXPECT_EQ(next(buffer, 4), 0);
    ::dlclose(lib);
}

}  // namespace
