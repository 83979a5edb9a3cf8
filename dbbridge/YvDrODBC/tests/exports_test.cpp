// The shared library exports the bridge's names, under the bridge's own
// symbol version, and nothing of its inner parts; unloading it closes its
// connections.
#include "platform/testing.h"

#include <dlfcn.h>

#include <gtest/gtest.h>
#include <filesystem>

namespace {

TEST(YvDrODBCExports, SpecifiedNamesOnly)
{
    void* lib = dlopen(YVDRODBC_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(lib) << dlerror();
    for (const char* name : {"YvConnectOdbc", "YvDriverConnectOdbc", "YvExecSqlCommand", "YvGetTableList",
                             "YvGetOdbcError", "YvDisconnectOdbc", "ODBCMain", "YvExecSqlBound", "YvQuoteSqlName"})
        EXPECT_TRUE(dlvsym(lib, name, "YVDRODBC_1.0")) << name;
    EXPECT_FALSE(dlsym(lib, "_ZN8yvdrodbc7connectERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES8_S8_"));
    using Main = int (*)(const char*, const char*);
    auto odbcMain = reinterpret_cast<Main>(dlsym(lib, "ODBCMain"));
    ASSERT_TRUE(odbcMain);
    EXPECT_EQ(odbcMain("7 \"a\" \"b\" \"c\"", nullptr), 3);
    EXPECT_EQ(odbcMain("1", nullptr), 0);
    dlclose(lib);
}

// SQLite removes its write-ahead log when the last connection to a file
// closes, so the log's absence shows that unloading closed the connection.
TEST(YvDrODBCUnload, ClosesTheOpenConnections)
{
    platform::testing::TempRoot root;
    auto db = platform::testing::TestDatabase::sqlite(root);
    const std::filesystem::path log = root.dat() / (db->dsn() + ".db-wal");
    void* lib = dlopen(YVDRODBC_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(lib) << dlerror();
    using Connect = int (*)(const char*, const char*, const char*);
    using Execute = int (*)(int, const char*, const char*, int, int);
    auto connect = reinterpret_cast<Connect>(dlsym(lib, "YvConnectOdbc"));
    auto execute = reinterpret_cast<Execute>(dlsym(lib, "YvExecSqlCommand"));
    ASSERT_TRUE(connect && execute);
    const int slot = connect(db->dsn().c_str(), "", "");
    ASSERT_GE(slot, 0);
    ASSERT_EQ(execute(slot, "CREATE TABLE unload_probe (n integer)", nullptr, 0, 0), 0);
    EXPECT_TRUE(std::filesystem::exists(log));
    dlclose(lib);
    EXPECT_FALSE(std::filesystem::exists(log));
}

}  // namespace
