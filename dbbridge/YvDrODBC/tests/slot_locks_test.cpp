// Two slots of the bridge on several threads against one database: a write
// that waits for a lock holds up no call on another slot, and the
// disconnect of every slot waits for the call running on one.
#include "drodbc_fixture.h"
#include "hang_guard.h"
#include "waiting_writer.h"

#include <chrono>
#include <future>

namespace yvdrodbc::testing {
namespace {

using dbbridge::testing::finishOrEndTheRun;

const char* const kBump = "UPDATE stock SET qty = qty + 1 WHERE id = 1";

class SlotLocks : public DrOdbcTest {
protected:
    void SetUp() override
    {
        DrOdbcTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        db_->exec("CREATE TABLE stock (id integer PRIMARY KEY, qty integer)");
        db_->exec("INSERT INTO stock VALUES (1, 0)");
        // A second name for the same database: a connect by the same
        // names would find the first slot again.
        const std::string ini = (root_.ini() / "odbc.ini").string();
        for (auto& [k, v] : platform::ini::Document::load(ini).entries(db_->dsn()))
            platform::ini::writeString(ini, db_->dsn() + "_2", k, v);
        first_ = YvConnectOdbc(db_->dsn().c_str(), "", "");
        second_ = YvConnectOdbc((db_->dsn() + "_2").c_str(), "", "");
        ASSERT_GE(first_, 0) << lastError();
        ASSERT_GE(second_, 0) << lastError();
        ASSERT_NE(first_, second_);
    }
    std::string qty() const { return db_->query("SELECT qty FROM stock WHERE id = 1")[0][0]; }

    std::int32_t first_ = -1, second_ = -1;
};

// Another program holds the write lock; the first slot's write waits for
// it. The second slot still answers, and the disconnect of all waits for
// the write, which ends once the lock is free.
TEST_P(SlotLocks, AWaitingWriteHoldsUpOnlyItsOwnSlot)
{
    platform::testing::TestDatabase::Session other(*db_);
    other.exec("BEGIN");
    other.exec(kBump);
    finishOrEndTheRun("a call beside a waiting write", [&] {
        auto waitingWrite =
            std::async(std::launch::async, [&] { return YvExecSqlCommand(first_, kBump, nullptr, 0, 0); });
        dbbridge::testing::untilAWriterWaits(*db_);
        EXPECT_EQ(YvExecSqlCommand(second_, "SELECT 1", nullptr, 0, 0), 0) << lastError();
        auto disconnect = std::async(std::launch::async, [] { return YvDisconnectOdbc(); });
        // The write cannot end before the other program commits, so neither
        // can a disconnect that waits for it.
        EXPECT_EQ(disconnect.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
            << "the disconnect did not wait for the call";
        other.exec("COMMIT");
        EXPECT_EQ(waitingWrite.get(), 0) << lastError();
        EXPECT_EQ(disconnect.get(), 0);
    });
    EXPECT_EQ(qty(), "2");
    for (std::int32_t slot : {first_, second_}) {
        EXPECT_EQ(YvExecSqlCommand(slot, "SELECT 1", nullptr, 0, 0), -1);
        EXPECT_EQ(lastError(), "The given handle is not exist!");
    }
    EXPECT_EQ(YvConnectOdbc(db_->dsn().c_str(), "", ""), 0) << "the slots are free again";
}

INSTANTIATE_TEST_SUITE_P(Dialects, SlotLocks, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace yvdrodbc::testing
