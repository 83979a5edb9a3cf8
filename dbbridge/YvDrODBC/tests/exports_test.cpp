// The shared library exports the bridge's names, under the bridge's own
// symbol version, and nothing of its inner parts.
#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

TEST(YvDrODBCExports, SpecifiedNamesOnly)
{
    void* lib = dlopen(YVDRODBC_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(lib) << dlerror();
    for (const char* name : {"YvConnectOdbc", "YvDriverConnectOdbc", "YvExecSqlCommand", "YvGetTableList",
                             "YvGetOdbcError", "YvDisconnectOdbc", "ODBCMain"})
        EXPECT_TRUE(dlvsym(lib, name, "YVDRODBC_1.0")) << name;
    EXPECT_FALSE(dlsym(lib, "_ZN8yvdrodbc7connectERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES8_S8_"));
    using Main = int (*)(const char*, const char*);
    auto odbcMain = reinterpret_cast<Main>(dlsym(lib, "ODBCMain"));
    ASSERT_TRUE(odbcMain);
    EXPECT_EQ(odbcMain("7 \"a\" \"b\" \"c\"", nullptr), 3);
    EXPECT_EQ(odbcMain("1", nullptr), 0);
    dlclose(lib);
}

}  // namespace
