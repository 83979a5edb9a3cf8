// Transactions of a slot on both databases: what is committed together, the
// failure midway that takes everything back and refuses the rest, and the
// rows an execute changed.
#include "bridge_fixture.h"

#include "platform/text.h"

#include <gtest/gtest.h>
#include <string>

namespace yvodbc::testing {
namespace {

class Transactions : public DialectTest<Dialect> {
protected:
    void SetUp() override
    {
        DialectTest<Dialect>::SetUp();
        if (!db_) return;
        db_->exec("CREATE TABLE ledger (code varchar(8) PRIMARY KEY, qty integer)");
        db_->exec("INSERT INTO ledger VALUES ('a', 1)");
        db_->exec("INSERT INTO ledger VALUES ('b', 2)");
        slot_ = YvConnectOdbc(db_->dsn().c_str(), "", "");
        ASSERT_GE(slot_, 0) << lastError();
    }
    std::int32_t run(const std::string& sql)
    {
        char none[] = "0";
        return YvExecSqlCommand(slot_, sql.c_str(), 0, nullptr, none, 0, 0);
    }
    std::string count() const { return db_->query("SELECT count(*) FROM ledger")[0][0]; }

    WarningRecorder warnings_;
    std::int32_t slot_ = -1;
};

TEST_P(Transactions, CommitPublishesEverythingAtOnce)
{
    ASSERT_EQ(YvBeginTransaction(slot_), 0) << lastError();
    EXPECT_EQ(run("INSERT INTO ledger VALUES ('c', 3)"), 0);
    EXPECT_EQ(run("INSERT INTO ledger VALUES ('d', 4)"), 0);
    EXPECT_EQ(count(), "2");  // another connection sees nothing yet
    EXPECT_EQ(YvEndTransaction(slot_, 1), 0) << lastError();
    EXPECT_EQ(count(), "4");
    EXPECT_TRUE(warnings_.shown.empty());
}

TEST_P(Transactions, FailureMidwayRollsBackAndRefusesTheRest)
{
    ASSERT_EQ(YvBeginTransaction(slot_), 0);
    EXPECT_EQ(run("INSERT INTO ledger VALUES ('c', 3)"), 0);
    EXPECT_EQ(run("INSERT INTO ledger VALUES ('a', 9)"), -1);  // duplicate key
    lastError();
    EXPECT_EQ(run("INSERT INTO ledger VALUES ('e', 5)"), -1);
    EXPECT_EQ(platform::text::utf8(lastError()), "トランザクションが取り消されたため、実行しません！");
    EXPECT_EQ(YvEndTransaction(slot_, 1), -1);
    EXPECT_EQ(count(), "2");
    EXPECT_EQ(db_->query("SELECT qty FROM ledger WHERE code = 'a'")[0][0], "1");
    // Afterwards the slot commits each statement again.
    EXPECT_EQ(run("INSERT INTO ledger VALUES ('f', 6)"), 0);
    EXPECT_EQ(count(), "3");
}

// Parts of a transaction in savepoints: a refused statement takes its part
// back alone, the statements after the part run, and the parts kept are
// committed with the rest.
TEST_P(Transactions, RefusalInsideASavepointUndoesThatPartAlone)
{
    EXPECT_EQ(YvBeginSavepoint(slot_), -1);  // no transaction open
    lastError();
    ASSERT_EQ(YvBeginTransaction(slot_), 0);
    EXPECT_EQ(run("INSERT INTO ledger VALUES ('c', 3)"), 0);
    ASSERT_EQ(YvBeginSavepoint(slot_), 0) << lastError();
    EXPECT_EQ(run("INSERT INTO ledger VALUES ('d', 4)"), 0);
    EXPECT_EQ(YvEndSavepoint(slot_, 1), 0) << lastError();
    ASSERT_EQ(YvBeginSavepoint(slot_), 0) << lastError();
    EXPECT_EQ(run("INSERT INTO ledger VALUES ('e', 5)"), 0);
    EXPECT_EQ(run("INSERT INTO ledger VALUES ('a', 9)"), -1);  // duplicate key
    lastError();
    EXPECT_EQ(run("INSERT INTO ledger VALUES ('f', 6)"), -1);  // the part has failed
    lastError();
    EXPECT_EQ(YvEndSavepoint(slot_, 1), 1) << lastError();
    ASSERT_EQ(YvBeginSavepoint(slot_), 0) << lastError();
    EXPECT_EQ(run("INSERT INTO ledger VALUES ('g', 7)"), 0);
    EXPECT_EQ(YvEndSavepoint(slot_, 0), 1) << lastError();  // undone as asked
    EXPECT_EQ(run("INSERT INTO ledger VALUES ('h', 8)"), 0);
    EXPECT_EQ(YvEndTransaction(slot_, 1), 0) << lastError();
    EXPECT_EQ(db_->query("SELECT code FROM ledger ORDER BY code"),
              (std::vector<std::vector<std::string>>{{"a"}, {"b"}, {"c"}, {"d"}, {"h"}}));
    EXPECT_EQ(YvEndSavepoint(slot_, 1), -1);  // none open
    lastError();
}

TEST_P(Transactions, RollbackAsAskedLeavesTheTableAlone)
{
    ASSERT_EQ(YvBeginTransaction(slot_), 0);
    EXPECT_EQ(run("DELETE FROM ledger"), 0);
    EXPECT_EQ(YvEndTransaction(slot_, 0), 0);
    EXPECT_EQ(count(), "2");
}

TEST_P(Transactions, OneAtATimePerSlot)
{
    ASSERT_EQ(YvBeginTransaction(slot_), 0);
    EXPECT_EQ(YvBeginTransaction(slot_), -1);
    EXPECT_EQ(platform::text::utf8(lastError()), "トランザクションは既に開始されています！");
    EXPECT_EQ(YvEndTransaction(slot_, 1), 0);
    EXPECT_EQ(YvEndTransaction(slot_, 1), -1);  // none open: nothing to commit
    EXPECT_EQ(YvBeginTransaction(9), -1);       // no such slot
}

TEST_P(Transactions, DisconnectRollsBackWhatWasOpen)
{
    ASSERT_EQ(YvBeginTransaction(slot_), 0);
    EXPECT_EQ(run("INSERT INTO ledger VALUES ('c', 3)"), 0);
    EXPECT_EQ(YvDisconnectOdbc(slot_), 0);
    EXPECT_EQ(count(), "2");
    slot_ = YvConnectOdbc(db_->dsn().c_str(), "", "");
    EXPECT_EQ(run("INSERT INTO ledger VALUES ('c', 3)"), 0);  // a fresh slot commits on its own
    EXPECT_EQ(count(), "3");
}

TEST_P(Transactions, ChangedRowsOfTheLastExecute)
{
    EXPECT_EQ(run("UPDATE ledger SET qty = qty + 1"), 0);
    EXPECT_EQ(YvGetChangedRows(slot_), 2);
    EXPECT_EQ(run("DELETE FROM ledger WHERE code = 'none'"), 0);
    EXPECT_EQ(YvGetChangedRows(slot_), 0);
    EXPECT_EQ(run("INSERT INTO ledger VALUES ('c', 3)"), 0);
    EXPECT_EQ(YvGetChangedRows(slot_), 1);
    EXPECT_EQ(YvGetChangedRows(9), -1);
}

// The state of the call that failed: the database's code for a statement
// it refused (PostgreSQL's own; the file database's driver gives one of
// its own), none after a call that did not fail or failed in the bridge.
TEST_P(Transactions, TheStateOfTheLastRefusal)
{
    const auto state = [] {
        char buffer[kStateBuffer] = {'x', 'x', 'x', 'x', 'x', 'x'};
        return std::string(YvGetOdbcState(buffer));
    };
    EXPECT_EQ(run("INSERT INTO ledger VALUES ('a', 9)"), -1);
    const std::string refused = state();
    EXPECT_EQ(refused.size(), 5u) << refused;
    if (db_->dialect() == Dialect::PostgreSQL) {
        EXPECT_EQ(refused, "23505");
    }
    EXPECT_EQ(run("UPDATE ledger SET qty = qty + 1"), 0);
    EXPECT_EQ(state(), "");
    EXPECT_EQ(YvBeginTransaction(slot_), 0) << lastError();
    EXPECT_EQ(run("INSERT INTO ledger VALUES ('b', 9)"), -1);
    EXPECT_EQ(state().size(), 5u);
    EXPECT_EQ(run("UPDATE ledger SET qty = 0"), -1);  // refused by the bridge: the transaction failed
    EXPECT_EQ(state(), "");
    EXPECT_EQ(YvEndTransaction(slot_, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Dialects, Transactions, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace yvodbc::testing
