// What the frame's tests share: a task-log recorder and a program state
// pointed at a temporary installation root.
#pragma once

#include "platform/clock.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"

#include "warehouse/frame/database.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace frame::testing {

struct LoggedLine {
    std::string category, text;  // UTF-8
};

// Catches LogLine for the length of a test.
class LogRecorder {
public:
    LogRecorder()
    {
        SetLogSink([this](const std::string& c, const std::string& t) {
            lines.push_back({platform::text::utf8(c), platform::text::utf8(t)});
            return 0;
        });
    }
    ~LogRecorder() { SetLogSink({}); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;
    std::vector<LoggedLine> lines;
};

// The program's values reset to a fresh root with a fixed clock.
inline void resetProgram(const platform::testing::TempRoot& root, const platform::Clock& clock)
{
    Program& p = program();
    p = Program{};
    p.paths = RootPaths::fromProgramFolder(root.exe());
    p.clock = &clock;
}

using platform::testing::Dialect;

inline Dialect dialectOf(Dialect d)
{
    return d;
}
template <class... T>
Dialect dialectOf(const std::tuple<Dialect, T...>& p)
{
    return std::get<0>(p);
}
inline std::string dialectName(const ::testing::TestParamInfo<Dialect>& info)
{
    return info.param == Dialect::PostgreSQL ? "PostgreSQL" : "SQLite";
}

// Test names of a table of cases run on both databases.
struct DialectAndCaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<std::tuple<Dialect, Case>>& info) const
    {
        return std::string(std::get<0>(info.param) == Dialect::PostgreSQL ? "PostgreSQL" : "SQLite") + "_" +
               std::get<1>(info.param).name;
    }
};
inline constexpr DialectAndCaseName dialectAndCaseName{};

// Name and declared kind of each column of the table, in order.
inline std::vector<std::string> declaredColumns(const platform::testing::TestDatabase& db, const std::string& table)
{
    std::vector<std::string> out;
    const std::string sql =
        db.dialect() == Dialect::PostgreSQL
            ? "SELECT column_name, data_type || coalesce(character_maximum_length::text, '') || "
              "coalesce(numeric_precision::text || ',' || numeric_scale::text, '') FROM information_schema.columns "
              "WHERE table_schema = current_schema() AND table_name = '" +
                  table + "' ORDER BY ordinal_position"
            : "SELECT name, lower(type) FROM pragma_table_info('" + table + "') ORDER BY cid";
    for (const auto& r : db.query(sql)) out.push_back(r[0] + " " + r[1]);
    return out;
}

// A fresh database of the parameter's dialect, with the program state
// pointed at it; boxes are answered and recorded, log lines recorded.
template <class Param>
class FrameDbTest : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override
    {
        resetProgram(root_, clock_);
        if (dialectOf(this->GetParam()) == Dialect::PostgreSQL) {
            PG_TEST_OR_SKIP(pg, root_);
            db_ = std::move(pg);
        } else {
            db_ = platform::testing::TestDatabase::sqlite(root_);
        }
        program().DbDialect = static_cast<std::int16_t>(db_->dbType());
    }
    void connect()
    {
        InstallBridgeMessages();
        program().DbConnection = OpenDb(db_->dsn(), "", "");
        ASSERT_GE(program().DbConnection, 0);
    }
    void TearDown() override
    {
        CloseDb();
        program().DbConnection = -1;
    }
    std::string one(const std::string& sql) const
    {
        auto rows = db_->query(sql);
        return rows.empty() || rows[0].empty() ? std::string("<none>") : rows[0][0];
    }

    platform::testing::TempRoot root_;
    platform::FixedClock clock_{platform::makeLocalTime(2026, 2, 3, 9, 0, 0)};
    std::unique_ptr<platform::testing::TestDatabase> db_;
    LogRecorder log_;
    platform::ui::ScriptedResponder boxes_;
};

}  // namespace frame::testing
