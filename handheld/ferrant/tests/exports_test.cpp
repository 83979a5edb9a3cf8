#include "handheld/ferrant.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

TEST(FerrantLibrary, ExportsItsEntriesByName)
{
    void* lib = ::dlopen(LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(lib) << ::dlerror();
    for (const char* name : {"FRN_StartServer", "FRN_StopServer", "FRN_ServerIsRun"})
        EXPECT_TRUE(::dlsym(lib, name)) << name;
    EXPECT_FALSE(::dlsym(lib, "_ZN8handheld7ferrant5startEv"));
    // Nor the standard library's thread machinery.
    EXPECT_FALSE(::dlsym(lib, "_ZTVNSt6thread11_State_implINS_8_InvokerISt5tupleIJPFvvEEEEEEE"));
    // Stop without start changes nothing and says 1.
    auto stop = reinterpret_cast<int (*)()>(::dlsym(lib, "FRN_StopServer"));
    EXPECT_EQ(stop(), 1);
    ::dlclose(lib);
}

}  // namespace
