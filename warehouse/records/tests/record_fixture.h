// What the record classes' tests share: a fresh warehouse database of the
// parameter's dialect, connected as the program's connection, with boxes
// answered and recorded, and small helpers to read the result file.
#pragma once

#include "frame_fixture.h"

#include "platform/testing.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"

#include <chrono>
#include <cmath>
#include <cstddef>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace records::testing {

using frame::testing::Dialect;
using frame::testing::dialectName;

// A table of cases run on both databases, each row named by its dialect
// and its name.
template <class Case, std::size_t N>
auto onBothDatabases(const Case (&cases)[N])
{
    return ::testing::Combine(::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), ::testing::ValuesIn(cases));
}
struct DialectCaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const
    {
        const bool pg = std::get<0>(info.param) == Dialect::PostgreSQL;
        return (pg ? "PostgreSQL_" : "SQLite_") + std::get<1>(info.param).name;
    }
};

template <class Param>
class RecordDbTest : public frame::testing::FrameDbTest<Param> {
protected:
    using Base = frame::testing::FrameDbTest<Param>;
    void SetUp() override
    {
        Base::SetUp();
        if (this->db_) this->connect();
    }
    // The query result file's data lines.
    std::vector<std::string> resultLines() const
    {
        return frame::QueryResultLines(frame::program().paths.queryResultFile);
    }
    std::string resultBytes() const { return platform::testing::readFile(frame::program().paths.queryResultFile); }
    // The texts of the boxes shown so far.
    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& b : this->boxes_.shown()) texts.push_back(b.text);
        return texts;
    }
    std::string count(const std::string& table) const { return this->one("SELECT count(*) FROM " + table); }
    // A quantity as a number, whatever form the database prints it in;
    // NaN when there is no row.
    double qty(const std::string& sql) const
    {
        const auto rows = this->db_->query(sql);
        if (rows.empty() || rows[0].empty()) return std::nan("");
        return rows[0][0].empty() ? 0.0 : std::stod(rows[0][0]);
    }
    double stockOfItem(const std::string& item) const
    {
        return qty("SELECT coalesce(sum(realnum), 0) FROM t_detail WHERE item_code = '" + item + "'");
    }
    // A trigger that refuses the statement of the event (for example
    // "UPDATE ON t_item") once the condition holds, as a database that
    // raises; name names the trigger (and its function on the server).
    void refuse(const std::string& name, const std::string& event, const std::string& when = "") const
    {
        if (this->db_->dialect() == Dialect::PostgreSQL) {
            this->db_->exec("CREATE FUNCTION " + name +
                            "() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql");
            this->db_->exec("CREATE TRIGGER " + name + " BEFORE " + event + " FOR EACH ROW " +
                            (when.empty() ? "" : "WHEN (" + when + ") ") + "EXECUTE FUNCTION " + name + "()");
        } else {
            this->db_->exec("CREATE TRIGGER " + name + " BEFORE " + event + " FOR EACH ROW " +
                            (when.empty() ? "" : "WHEN " + when + " ") + "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        }
    }
    // Makes every insert and update of the table fail; a test may refuse
    // the writes of several tables.
    void refuseWrites(const std::string& table) const
    {
        refuse("refuse_insert_" + table, "INSERT ON " + table);
        refuse("refuse_update_" + table, "UPDATE ON " + table);
    }
    // Runs run while the server ends the program's session in the middle
    // of a write of the table (PostgreSQL only): a trigger makes that write
    // sleep, and this fixture's own session ends the sleeping backend.
    template <class Run>
    void endSessionWhileWriting(const std::string& table, Run run) const
    {
        this->db_->exec(
            "CREATE FUNCTION sleep_on_write() RETURNS trigger AS $$ BEGIN PERFORM pg_sleep(30); RETURN NEW; END $$ "
            "LANGUAGE plpgsql");
        this->db_->exec("CREATE TRIGGER sleep_on_write BEFORE INSERT OR UPDATE ON " + table +
                        " FOR EACH ROW EXECUTE FUNCTION sleep_on_write()");
        bool ended = false;
        std::thread server([&] {
            for (int i = 0; i < 500 && !ended; ++i) {
                ended = this->one(
                            "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = "
                            "current_database() AND pid <> pg_backend_pid() AND wait_event = 'PgSleep'") != "0";
                if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        run();
        server.join();
        this->db_->exec("DROP TRIGGER sleep_on_write ON " + table);
        EXPECT_TRUE(ended) << "no write of " << table << " reached the server";
    }
};

// Runs the operations on the given database, connected for them alone as
// the program's connection.
template <class Run>
void onDatabase(const platform::testing::TestDatabase& db, Run run)
{
    frame::program().DbDialect = static_cast<std::int16_t>(db.dbType());
    frame::InstallBridgeMessages();
    frame::program().DbConnection = frame::OpenDb(db.dsn(), "", "");
    run();
    frame::CloseDb();
    frame::program().DbConnection = -1;
}

// What the operations write into the query result file on that database.
template <class Run>
std::string resultFileOn(const platform::testing::TestDatabase& db, Run run)
{
    std::string bytes;
    onDatabase(db, [&] {
        run();
        bytes = platform::testing::readFile(frame::program().paths.queryResultFile);
    });
    return bytes;
}

// Both databases, filled alike, for comparing what they give; the PostgreSQL
// one is empty when the run has no server.
struct BothDatabases {
    platform::testing::TempRoot root;
    platform::FixedClock clock{platform::makeLocalTime(2026, 2, 3, 9, 0, 0)};
    std::unique_ptr<platform::testing::TestDatabase> lite, pg;
    std::string reason;
    BothDatabases()
    {
        frame::testing::resetProgram(root, clock);
        lite = platform::testing::TestDatabase::sqlite(root);
        pg = platform::testing::TestDatabase::postgres(root, &reason);
    }
    void exec(const std::string& sql) const
    {
        lite->exec(sql);
        pg->exec(sql);
    }
};

#define BOTH_DATABASES_OR_SKIP(var)                                                      \
    ::records::testing::BothDatabases var;                                               \
    if (!var.pg) {                                                                       \
        if (::platform::testing::TestDatabase::postgresRequired()) FAIL() << var.reason; \
        GTEST_SKIP() << var.reason;                                                      \
    }

}  // namespace records::testing
