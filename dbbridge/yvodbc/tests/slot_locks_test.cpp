// Two connections of the bridge on two threads against one database: a
// write that waits for another connection's transaction holds up neither
// that transaction's commit nor anything else, and a disconnect waits for
// the call running on its slot.
#include "bridge_fixture.h"
#include "hang_guard.h"
#include "platform/text.h"
#include "waiting_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

namespace yvodbc::testing {
namespace {

using dbbridge::testing::finishOrEndTheRun;

const char* const kBump = "UPDATE stock SET qty = qty + 1 WHERE id = 1";

class SlotLocks : public DialectTest<Dialect> {
protected:
    void SetUp() override
    {
        DialectTest<Dialect>::SetUp();
        if (!db_) return;
        db_->exec("CREATE TABLE stock (id integer PRIMARY KEY, qty integer)");
        db_->exec("INSERT INTO stock VALUES (1, 0)");
        first_ = YvConnectOdbc(db_->dsn().c_str(), "", "");
        second_ = YvConnectOdbc(db_->dsn().c_str(), "", "");
        ASSERT_GE(first_, 0) << lastError();
        ASSERT_GE(second_, 0) << lastError();
    }
    static std::int32_t run(std::int32_t slot, const char* sql)
    {
        char none[] = "0";
        return YvExecSqlCommand(slot, sql, 0, nullptr, none, 0, 0);
    }
    std::string qty() const { return db_->query("SELECT qty FROM stock WHERE id = 1")[0][0]; }

    WarningRecorder warnings_;
    std::int32_t first_ = -1, second_ = -1;
};

// The first connection holds the write lock in its transaction; the second
// one's write waits for it inside the bridge. The commit must still get
// through, and then the waiting write.
TEST_P(SlotLocks, ACommitGetsPastAWriteThatWaitsForIt)
{
    finishOrEndTheRun("a commit beside a waiting write", [&] {
        ASSERT_EQ(YvBeginTransaction(first_), 0) << lastError();
        ASSERT_EQ(run(first_, kBump), 0) << lastError();
        auto waitingWrite = std::async(std::launch::async, [&] { return run(second_, kBump); });
        dbbridge::testing::untilAWriterWaits(*db_);
        EXPECT_EQ(YvEndTransaction(first_, 1), 0) << lastError();
        EXPECT_EQ(waitingWrite.get(), 0);
    });
    EXPECT_EQ(qty(), "2");
    EXPECT_TRUE(warnings_.shown.empty()) << warnings_.shown.front().text;
}

// A disconnect of the slot of a running call waits for the call, which
// ends normally; afterwards the slot is free.
TEST_P(SlotLocks, ADisconnectWaitsForTheCallOnItsSlot)
{
    finishOrEndTheRun("a disconnect beside a waiting write", [&] {
        ASSERT_EQ(YvBeginTransaction(first_), 0) << lastError();
        ASSERT_EQ(run(first_, kBump), 0) << lastError();
        auto waitingWrite = std::async(std::launch::async, [&] { return run(second_, kBump); });
        dbbridge::testing::untilAWriterWaits(*db_);
        auto disconnect = std::async(std::launch::async, [&] { return YvDisconnectOdbc(second_); });
        // The write cannot end before the first slot commits, so neither can
        // a disconnect that waits for it.
        EXPECT_EQ(disconnect.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
            << "the disconnect did not wait for the call";
        EXPECT_EQ(YvEndTransaction(first_, 1), 0) << lastError();
        EXPECT_EQ(waitingWrite.get(), 0);
        EXPECT_EQ(disconnect.get(), 0);
    });
    EXPECT_EQ(qty(), "2");
    EXPECT_TRUE(warnings_.shown.empty());
    EXPECT_EQ(run(second_, "SELECT 1"), -1) << "the slot's connection is gone";
    EXPECT_EQ(platform::text::utf8(lastError()), "存在しないﾃﾞｰﾀｿｰｽのﾊﾝﾄﾞﾙが渡されました！");
    EXPECT_EQ(YvConnectOdbc(db_->dsn().c_str(), "", ""), second_) << "the slot is free again";
}

// A warning handler that calls the bridge again, on the failing slot, on
// another and for a new connection, waits for no lock of the failed call.
TEST_P(SlotLocks, AWarningHandlerMayCallTheBridgeAgain)
{
    struct Again {
        std::int32_t failing, other;
        const char* dsn;
        std::int32_t onFailing = -9, onOther = -9, connected = -9;
    } again{first_, second_, db_->dsn().c_str()};
    auto handler = [](const char*, const char*, void* context) {
        auto* a = static_cast<Again*>(context);
        if (a->onFailing != -9) return;  // once
        a->onFailing = run(a->failing, "SELECT 1");
        a->onOther = run(a->other, kBump);
        a->connected = YvConnectOdbc(a->dsn, "", "");
    };
    YvSetWarningHandler(handler, &again);
    finishOrEndTheRun("a warning handler calling the bridge",
                      [&] { EXPECT_EQ(run(first_, "SELECT * FROM no_such_table"), -1); });
    YvSetWarningHandler(nullptr, nullptr);
    EXPECT_EQ(again.onFailing, 0);
    EXPECT_EQ(again.onOther, 0);
    EXPECT_GE(again.connected, 0) << lastError();
    EXPECT_EQ(qty(), "1");
}

INSTANTIATE_TEST_SUITE_P(Dialects, SlotLocks, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace yvodbc::testing
