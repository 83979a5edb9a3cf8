// The frame's transaction scope, changed-row counts and the number and
// "contains" forms on both databases.
#include "frame_fixture.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace frame {
namespace {

using namespace frame::testing;

class Scopes : public FrameDbTest<Dialect> {
protected:
    void SetUp() override
    {
        FrameDbTest<Dialect>::SetUp();
        if (!db_) return;
        db_->exec("CREATE TABLE ledger (code varchar(8) PRIMARY KEY, qty numeric(8,2), memo varchar(8))");
        db_->exec("INSERT INTO ledger VALUES ('a', 1, 'a%b'), ('b', 1500, 'axb'), ('c', 12.5, 'A_b')");
        db_->exec("INSERT INTO ledger VALUES ('d', -0.25, 'Axb'), ('e', NULL, NULL), ('f', 0, '日本語')");
        connect();
    }
    std::int32_t run(const std::string& sql, const SqlParams& params = {})
    {
        return RunSql(program().DbConnection, sql, params, kExecuteOnly, kFixedResult);
    }
    std::string list(const std::string& sql, const SqlParams& params = {})
    {
        std::string out;
        RunSql(program().DbConnection, sql, params, out, kPlainBuffer);
        return out;
    }
    std::string count() { return one("SELECT count(*) FROM ledger"); }
};

TEST_P(Scopes, CommittedTogether)
{
    TransactionScope scope(program().DbConnection);
    EXPECT_EQ(run("INSERT INTO ledger (code) VALUES (?)", {"g"}), 0);
    EXPECT_EQ(run("DELETE FROM ledger WHERE code = ?", {"a"}), 0);
    EXPECT_EQ(count(), "6");  // not yet visible to another connection
    EXPECT_TRUE(scope.ok());
    EXPECT_TRUE(scope.Commit());
    EXPECT_EQ(count(), "6");
    EXPECT_EQ(one("SELECT code FROM ledger WHERE code = 'g'"), "g");
    EXPECT_EQ(one("SELECT count(*) FROM ledger WHERE code = 'a'"), "0");
}

TEST_P(Scopes, FailureMidwayRollsBackAndRefusesTheRest)
{
    {
        TransactionScope scope(program().DbConnection);
        EXPECT_EQ(run("DELETE FROM ledger WHERE code = ?", {"b"}), 0);
        EXPECT_EQ(run("INSERT INTO ledger (code) VALUES (?)", {"a"}), -1);  // the key exists
        const std::size_t shown = boxes_.shown().size();
        EXPECT_EQ(run("INSERT INTO ledger (code) VALUES (?)", {"h"}), -1);
        EXPECT_EQ(list("SELECT code FROM ledger"), "");
        EXPECT_EQ(boxes_.shown().size(), shown);  // refused quietly: the failure was shown once
        EXPECT_FALSE(scope.ok());
        EXPECT_FALSE(scope.Commit());
    }
    EXPECT_EQ(count(), "6");
    EXPECT_EQ(one("SELECT count(*) FROM ledger WHERE code IN ('b', 'h')"), "1");
    EXPECT_EQ(run("INSERT INTO ledger (code) VALUES (?)", {"h"}), 0);  // on its own again
    EXPECT_EQ(count(), "7");
}

TEST_P(Scopes, LeftWithoutCommitRollsBack)
{
    {
        TransactionScope scope(program().DbConnection);
        EXPECT_EQ(run("DELETE FROM ledger"), 0);
    }
    EXPECT_EQ(count(), "6");
}

TEST_P(Scopes, InnerScopeJoinsAndItsFailureFailsTheWhole)
{
    TransactionScope outer(program().DbConnection);
    EXPECT_EQ(run("DELETE FROM ledger WHERE code = ?", {"a"}), 0);
    {
        TransactionScope inner(program().DbConnection);
        EXPECT_EQ(run("DELETE FROM ledger WHERE code = ?", {"b"}), 0);
        EXPECT_TRUE(inner.Commit());  // joined: nothing committed yet
    }
    EXPECT_EQ(count(), "6");
    {
        TransactionScope abandoned(program().DbConnection);
    }
    EXPECT_FALSE(outer.ok());
    EXPECT_FALSE(outer.Commit());
    EXPECT_EQ(count(), "6");
}

// What a second writer meets while a scope that has not written yet is
// open: with Claim::Write on SQLite it waits for the commit (the write lock
// was taken at the start); without the claim, and on PostgreSQL, which
// locks rows and not the database, it goes through at once.
struct ClaimCase {
    const char* name;
    Claim claim;
    bool waitsOnSqlite;
};
WMS_CASE_PRINTS_NAME(ClaimCase)

class Claims : public FrameDbTest<std::tuple<Dialect, ClaimCase>> {
protected:
    void SetUp() override
    {
        FrameDbTest::SetUp();
        if (!db_) return;
        db_->exec("CREATE TABLE ledger (code varchar(8))");
        connect();
    }
};

TEST_P(Claims, ASecondWriterWaitsOnlyForAClaimedFileDatabase)
{
    const auto [dialect, c] = GetParam();
    const bool waits = c.waitsOnSqlite && dialect == Dialect::SQLite;
    std::atomic<bool> written{false};
    std::string refused;
    std::thread writer;
    {
        TransactionScope scope(program().DbConnection, c.claim);
        EXPECT_TRUE(scope.ok());
        writer = std::thread([&] {
            try {
                db_->exec("INSERT INTO ledger (code) VALUES ('w')");
                written = true;
            } catch (const std::exception& e) {
                refused = e.what();  // waited longer than the busy timeout
            }
        });
        for (int i = 0; i < 40 && !written; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(written.load(), !waits);
        EXPECT_TRUE(scope.Commit());
    }
    writer.join();
    EXPECT_TRUE(written) << refused;
    EXPECT_EQ(one("SELECT count(*) FROM ledger"), "1");
}

const ClaimCase kClaims[] = {
    {"WriteClaimed", Claim::Write, true},
    {"NothingClaimed", Claim::None, false},
};

std::string claimName(const ::testing::TestParamInfo<std::tuple<Dialect, ClaimCase>>& info)
{
    return std::string(std::get<0>(info.param) == Dialect::SQLite ? "SQLite_" : "PostgreSQL_") +
           std::get<1>(info.param).name;
}
INSTANTIATE_TEST_SUITE_P(Dialects, Claims,
                         ::testing::Combine(::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                                            ::testing::ValuesIn(kClaims)),
                         claimName);

// Parts of one scope in savepoints: a part whose statement fails, or whose
// inner scope ends without its commit, is undone alone and the scope goes
// on; a savepoint without an open scope guards nothing.
TEST_P(Scopes, SavepointUndoesItsFailedPartAloneAndTheScopeGoesOn)
{
    {
        Savepoint outside(program().DbConnection);
        EXPECT_EQ(run("INSERT INTO ledger (code) VALUES (?)", {"a"}), -1);  // the key exists
        EXPECT_FALSE(outside.Release());
    }
    TransactionScope scope(program().DbConnection);
    {
        Savepoint part(program().DbConnection);
        EXPECT_EQ(run("INSERT INTO ledger (code) VALUES (?)", {"g"}), 0);
        EXPECT_TRUE(part.Release());
    }
    {
        Savepoint part(program().DbConnection);
        EXPECT_EQ(run("DELETE FROM ledger WHERE code = ?", {"b"}), 0);
        EXPECT_EQ(run("INSERT INTO ledger (code) VALUES (?)", {"a"}), -1);
        EXPECT_FALSE(scope.ok());
        EXPECT_FALSE(part.Release());
        EXPECT_TRUE(scope.ok());
    }
    {
        Savepoint part(program().DbConnection);
        TransactionScope inner(program().DbConnection);
        EXPECT_EQ(run("DELETE FROM ledger WHERE code = ?", {"c"}), 0);
        // Left without the inner commit: the part is undone when it ends.
    }
    EXPECT_TRUE(scope.ok());
    EXPECT_EQ(run("INSERT INTO ledger (code) VALUES (?)", {"h"}), 0);
    EXPECT_TRUE(scope.Commit());
    EXPECT_EQ(one("SELECT count(*) FROM ledger WHERE code IN ('g', 'h', 'b', 'c')"), "4");
}

TEST_P(Scopes, NoConnectionCommitsNothing)
{
    TransactionScope scope(-1);
    EXPECT_FALSE(scope.ok());
    EXPECT_FALSE(scope.Commit());
}

TEST_P(Scopes, ChangedRowsOfAnExecute)
{
    EXPECT_EQ(RunSqlCounted(program().DbConnection, "UPDATE ledger SET memo = ? WHERE code < ?", {"x", "c"}), 2);
    EXPECT_EQ(RunSqlCounted(program().DbConnection, "DELETE FROM ledger WHERE code = ?", {"none"}), 0);
    EXPECT_EQ(RunSqlCounted(program().DbConnection, "DELETE FROM nowhere", {}), -1);
}

TEST_P(Scopes, NumbersAsTextInOneForm)
{
    EXPECT_EQ(list("SELECT code, " + forms().numberText("qty", 2) + " FROM ledger ORDER BY code"),
              "a\t1\nb\t1500\nc\t12.5\nd\t-0.25\ne\t\nf\t0");
    db_->exec("UPDATE ledger SET qty = 7.9 WHERE code = 'a'");
    db_->exec("UPDATE ledger SET qty = -7.9 WHERE code = 'b'");
    EXPECT_EQ(list("SELECT " + forms().numberText("qty", 0) + " FROM ledger WHERE code IN ('a','b','e') ORDER BY code"),
              "7\n-7\n");
}

TEST_P(Scopes, ContainsMatchesTheTextItselfWithCase)
{
    const std::string sql = "SELECT code FROM ledger WHERE " + forms().contains("memo") + " ORDER BY code";
    for (const auto& [text, codes] : std::vector<std::pair<std::string, std::string>>{
             {"%", "a"}, {"_", "c"}, {"a", "a\nb"}, {"A", "c\nd"}, {"本", "f"}, {"b%", ""}})
        EXPECT_EQ(list(sql, {text}), codes) << text;
}

// Work refused by the server for meeting concurrent work: a trigger refuses
// the ledger's inserts with the case's SQLSTATE the first times (a
// sequence counts them, as a roll-back does not undo it), as PostgreSQL
// refuses a transaction that cannot be ordered with the terminals' or
// breaks a deadlock.
struct Refusal {
    const char* name;
    const char* state;
    int refusals;
    int runs;     // how often the work runs
    bool stands;  // whether its insert stands in the end
    bool boxes;   // whether boxes are shown
};
void PrintTo(const Refusal& r, std::ostream* os)
{
    *os << r.name;
}

class ConflictRetry : public FrameDbTest<std::tuple<Dialect, Refusal>> {
protected:
    void SetUp() override
    {
        FrameDbTest::SetUp();
        if (!db_) return;
        db_->exec("CREATE TABLE ledger (code varchar(8) PRIMARY KEY, qty integer)");
        db_->exec("CREATE SEQUENCE refusals");
        db_->exec(std::string("CREATE FUNCTION refuse_first() RETURNS trigger AS $$ BEGIN IF nextval('refusals') <= ") +
                  std::to_string(refusal().refusals) + " THEN RAISE EXCEPTION 'met concurrent work' USING ERRCODE = '" +
                  refusal().state + "'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        restart();
        connect();
    }
    const Refusal& refusal() const { return std::get<1>(GetParam()); }
    // The ledger's one row, the refusals counted from the first again.
    void restart() const
    {
        db_->exec("DROP TRIGGER IF EXISTS refuse_first ON ledger");
        db_->exec("DELETE FROM ledger");
        db_->exec("INSERT INTO ledger VALUES ('base', 0)");
        db_->exec("ALTER SEQUENCE refusals RESTART");
        db_->exec("CREATE TRIGGER refuse_first BEFORE INSERT ON ledger FOR EACH ROW EXECUTE FUNCTION refuse_first()");
    }
    std::int32_t run(const std::string& sql, const SqlParams& params = {})
    {
        return RunSql(program().DbConnection, sql, params, kExecuteOnly, kFixedResult);
    }
    // The work: a change before the refused insert and one after it, in
    // one transaction.
    bool work()
    {
        ++runs_;
        TransactionScope scope(program().DbConnection);
        run("UPDATE ledger SET qty = qty + 1 WHERE code = 'base'");
        run("INSERT INTO ledger (code, qty) VALUES (?, 1)", {"w"});
        run("UPDATE ledger SET qty = qty + 10 WHERE code = 'base'");
        return scope.Commit();
    }
    int runs_ = 0;
};

// Boxes of a try that runs again are not the user's: a try that stands
// shows none, and the last of tries that all failed shows its own once.
TEST_P(ConflictRetry, RunsTheWholeWorkAgainOnlyForAConcurrencyRefusal)
{
    const Refusal& r = refusal();
    const bool done = RetryConflicts(program().DbConnection, [&] { return work(); });
    EXPECT_EQ(done, r.stands);
    EXPECT_EQ(runs_, r.runs);
    EXPECT_EQ(one("SELECT count(*) FROM ledger WHERE code = 'w'"), r.stands ? "1" : "0");
    EXPECT_EQ(one("SELECT qty FROM ledger WHERE code = 'base'"), r.stands ? "11" : "0");
    // One try's box: the bridge's box of the refused insert.
    EXPECT_EQ(boxes_.shown().size(), r.boxes ? 1u : 0u);
}

// The cases of work that runs again and then stands.
class ConflictRetryAgain : public ConflictRetry {};

// What stood of a try (a transaction committed, a change made alone) or a
// question it asked is never made or asked twice: such work runs once.
TEST_P(ConflictRetryAgain, WorkOfWhichSomethingStoodOrThatAskedRunsOnce)
{
    struct Before {
        const char* name;
        std::function<void()> step;
        const char* base;  // the row's quantity after the work
    };
    const Before befores[] = {
        {"committed",
         [this] {
             TransactionScope first(program().DbConnection);
             run("UPDATE ledger SET qty = qty + 1 WHERE code = 'base'");
             first.Commit();
         },
         "1"},
        {"alone", [this] { run("UPDATE ledger SET qty = qty + 1 WHERE code = 'base'"); }, "1"},
        {"asked",
         [this] {
             boxes_.then(platform::ui::Button::Yes);
             ConfirmBox("続けますか？");
         },
         "0"},
    };
    for (const Before& b : befores) {
        SCOPED_TRACE(b.name);
        restart();
        runs_ = 0;
        const bool done = RetryConflicts(program().DbConnection, [&] {
            b.step();
            return work();
        });
        EXPECT_FALSE(done);
        EXPECT_EQ(runs_, 1);
        EXPECT_EQ(one("SELECT qty FROM ledger WHERE code = 'base'"), b.base);
    }
}

// Work inside an open transaction is the transaction's owner's to run
// again: the inner tries run once each and the outer ones run the whole.
TEST_P(ConflictRetryAgain, InnerTriesLeaveTheRunningAgainToTheOuterWork)
{
    int outerRuns = 0;
    const bool done = RetryConflicts(program().DbConnection, [&] {
        ++outerRuns;
        TransactionScope outer(program().DbConnection);
        run("UPDATE ledger SET qty = qty + 100 WHERE code = 'base'");
        RetryConflicts(program().DbConnection, [&] { return work(); });
        return outer.Commit();
    });
    EXPECT_TRUE(done);
    EXPECT_EQ(outerRuns, refusal().runs);
    EXPECT_EQ(runs_, refusal().runs);
    EXPECT_EQ(one("SELECT qty FROM ledger WHERE code = 'base'"), "111");
    EXPECT_TRUE(boxes_.shown().empty());
}

const Refusal kRunAgain[] = {
    {.name = "SerializationTwice", .state = "40001", .refusals = 2, .runs = 3, .stands = true, .boxes = false},
    {.name = "DeadlockOnce", .state = "40P01", .refusals = 1, .runs = 2, .stands = true, .boxes = false},
};
const Refusal kRefusals[] = {
    {.name = "NoneStandsAtOnce", .state = "40001", .refusals = 0, .runs = 1, .stands = true, .boxes = false},
    kRunAgain[0],
    kRunAgain[1],
    {.name = "SerializationEveryTry",
     .state = "40001",
     .refusals = 100,
     .runs = ConflictTries::kTries,
     .stands = false,
     .boxes = true},
    {.name = "AKeyRefusalRunsOnce", .state = "23505", .refusals = 100, .runs = 1, .stands = false, .boxes = true},
};

// The refusals come from the server; the file database has one writer at a
// time and waits rather than refuses.
INSTANTIATE_TEST_SUITE_P(PostgreSQL, ConflictRetry,
                         ::testing::Combine(::testing::Values(Dialect::PostgreSQL), ::testing::ValuesIn(kRefusals)),
                         dialectAndCaseName);
INSTANTIATE_TEST_SUITE_P(PostgreSQL, ConflictRetryAgain,
                         ::testing::Combine(::testing::Values(Dialect::PostgreSQL), ::testing::ValuesIn(kRunAgain)),
                         dialectAndCaseName);

INSTANTIATE_TEST_SUITE_P(Dialects, Scopes, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace frame
