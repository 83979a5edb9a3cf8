// A fresh warehouse database of each dialect with one connection of the
// server's kind open on it, for the tests that run on SQLite and
// PostgreSQL alike.
#pragma once

#include "dbbridge/odbc_connection.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

namespace terminalserver::testing_db {

using platform::testing::Dialect;

// Param: the dialect, or a tuple of the dialect and a case of a table.
template <class Param = Dialect>
class OnBothDatabasesOf : public testing::TestWithParam<Param> {
protected:
    static Dialect dialectOf(Dialect d) { return d; }
    template <class Case>
    static Dialect dialectOf(const std::tuple<Dialect, Case>& p)
    {
        return std::get<0>(p);
    }
    void SetUp() override
    {
        TEST_DATABASE_OR_SKIP(db, dialectOf(this->GetParam()), root);
        std::string error;
        connection = dbbridge::odbc::Connection::open({db->dsn(), "", "", {}}, &error);
        ASSERT_TRUE(connection) << error;
    }
    platform::testing::TempRoot root;
    std::unique_ptr<platform::testing::TestDatabase> db;
    std::unique_ptr<dbbridge::odbc::Connection> connection;
};
using OnBothDatabases = OnBothDatabasesOf<>;

inline std::string dialectName(Dialect d)
{
    return d == Dialect::SQLite ? "SQLite" : "PostgreSQL";
}
inline std::string dialectName(const testing::TestParamInfo<Dialect>& info)
{
    return dialectName(info.param);
}
// Rows of a table of cases on both dialects, named dialect_case.
template <class Case>
std::string caseName(const testing::TestParamInfo<std::tuple<Dialect, Case>>& info)
{
    return dialectName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
}

}  // namespace terminalserver::testing_db

// Instantiates a suite derived from OnBothDatabases on both dialects.
#define ON_BOTH_DATABASES(suite)                                                                                      \
    INSTANTIATE_TEST_SUITE_P(                                                                                         \
        Dialects, suite, testing::Values(platform::testing::Dialect::SQLite, platform::testing::Dialect::PostgreSQL), \
        [](const auto& info) { return ::terminalserver::testing_db::dialectName(info); })

// Instantiates a suite over a table of cases, each on both dialects.
#define ON_BOTH_DATABASES_WITH(suite, cases)                                                                          \
    INSTANTIATE_TEST_SUITE_P(                                                                                         \
        Dialects, suite,                                                                                              \
        testing::Combine(testing::Values(platform::testing::Dialect::SQLite, platform::testing::Dialect::PostgreSQL), \
                         testing::ValuesIn(cases)),                                                                   \
        [](const auto& info) { return ::terminalserver::testing_db::caseName(info); })
