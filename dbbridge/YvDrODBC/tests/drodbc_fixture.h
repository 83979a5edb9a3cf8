// A database of either dialect for the label suite's bridge, with the
// bridge's slots emptied after each test.
#pragma once

#include "bridge.h"
#include "dbbridge/YvDrODBC.h"
#include "platform/ini.h"
#include "platform/testing.h"
#include "platform/text.h"

#include <gtest/gtest.h>
#include <string>

namespace yvdrodbc::testing {

using platform::testing::Dialect;
namespace fs = std::filesystem;

inline std::string lastError()
{
    char buffer[kErrorBuffer];
    return YvGetOdbcError(buffer);
}

inline std::string dialectName(const ::testing::TestParamInfo<Dialect>& info)
{
    return info.param == Dialect::PostgreSQL ? "PostgreSQL" : "SQLite";
}

inline std::string quoted(const std::string& s)
{
    return " \"" + s + "\"";
}

class DrOdbcTest : public ::testing::TestWithParam<Dialect> {
protected:
    void SetUp() override
    {
        if (GetParam() == Dialect::PostgreSQL) {
            PG_TEST_OR_SKIP(pg, root_);
            db_ = std::move(pg);
        } else {
            db_ = platform::testing::TestDatabase::sqlite(root_);
        }
    }
    void TearDown() override
    {
        YvDisconnectOdbc();
        lastError();
        setSavePasswordReader(nullptr);
    }
    // The command digit, then the path, the test database and empty
    // credentials (the DSN's own configuration holds them), then the rest.
    std::string line(char command, const fs::path& path, const std::string& rest = "") const
    {
        return std::string(1, command) + quoted(path.string()) + quoted(db_->dsn()) + quoted("") + quoted("") + rest;
    }
    std::string file(const char* name) const { return (root_.tmp() / name).string(); }
    std::string cp932(const std::string& utf8) const { return platform::text::cp932(utf8); }

    platform::testing::TempRoot root_;
    std::unique_ptr<platform::testing::TestDatabase> db_;
};

}  // namespace yvdrodbc::testing
