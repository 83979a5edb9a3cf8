// Failures answered as failures, over loopback on SQLite and PostgreSQL: a
// command that was refused leaves its worker connected, a read that failed
// is never "none", and the reply of a command rolled back answers no
// resend, which runs anew once the failure is gone. Each table gives the
// planted failure, the command sent while it stands and its answer, then
// the command sent once it is cleared, its answer and the rows written.
#include "databases.h"
#include "harness.h"
#include "loopback_proxy.h"
#include "sim/result_requests.h"
#include "sim/terminal_sim.h"

#include "platform/ini.h"
#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "terminalserver/statement_faults.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace terminalserver {
namespace {

namespace odbc = dbbridge::odbc;
using harness::Harness;
using harness::SharedClock;
using platform::testing::Dialect;

enum class Plant {
    Nothing,           // the first command fails on its own (a refusal)
    RefusedStatement,  // the database refuses the command's first statement
    NoDatabase,        // the workers cannot connect
    HeldFile,          // another writer holds the database file (SQLite)
    ServerDown,        // the database server is gone (PostgreSQL)
};

// Frames of terminal 3: own tells two requests of the same fields apart.
std::string lotIn(const char* cell, char own = 'h')
{
    sim::LotFields f;
    f.itemCode = "P1";
    f.itemType = "A";
    f.orderNo = "A123";
    f.indexNo = 7;
    f.cellNo = cell;
    f.lotNo = "L1";
    f.subindex = 1;
    f.quantity = 200;
    return sim::request(3, "0043", sim::lotFields(f), own);
}
std::string moveTo(const char* cell, char own = 'h')
{
    return sim::request(3, "0061", sim::moveFields({"P1", "A", "01", "C1", "01", cell, "L1", "", 100}), own);
}
std::string lineOfItem(char own = 'h')
{
    return sim::lineRequest(3, "0003", {"A123", "P1", "00", false}, own);
}

const char* const kLotRows = "SELECT count(*) FROM t_input_detail";
const char* const kMarkedLines = "SELECT count(*) FROM t_input WHERE status <> '0'";
const char* const kStockRows = "SELECT count(*) FROM t_detail";

struct FailureCase {
    std::string name;
    Plant plant;
    std::string first, firstAnswer;  // sent while the failure stands
    std::string then, thenAnswer;    // sent once it is cleared
    const char* written;             // counts the rows the two wrote
    std::string rows;
    std::optional<Dialect> only = std::nullopt;
};
WMS_CASE_PRINTS_NAME(FailureCase)

std::string answerOf(const std::optional<sim::Reply>& r)
{
    if (!r) return "<no reply>";
    const std::string code = r->code();
    if (code == "1099") return code + "/" + r->bytes.substr(19, 3);
    if (code == "1051" || code == "1055") return code + "/" + r->data().substr(2, 3);
    return code;
}

// Warehouse 01 with cells C1 and C2 and the goods-in line A123/7 of P1, not
// yet handed out, whose stock of lot L1 lies in C1.
class Failures : public testing_db::OnBothDatabasesOf<std::tuple<Dialect, FailureCase>> {
protected:
    const FailureCase& param() const { return std::get<1>(GetParam()); }
    void SetUp() override
    {
        testing_db::OnBothDatabasesOf<std::tuple<Dialect, FailureCase>>::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        if (param().only && *param().only != db->dialect()) GTEST_SKIP() << "a failure of the other database";
        db->exec("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', 'C1', '00'), ('01', 'C2', '00')");
        db->exec(
            "INSERT INTO t_input (stock_no, orderno, indexno, item_code, item_type, status, procflag, typeflag, "
            "denotenum) VALUES ('01', 'A123', 7, 'P1', 'A', '0', '1', '0', 5)");
        db->exec("INSERT INTO t_item (code, type, name) VALUES ('P1', 'A', 'Part one')");
        db->exec(
            "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, period) VALUES "
            "('01', 'C1', 'P1', 'A', 'L1', 10, '')");
        std::string dsn = db->dsn();
        // The database through a loopback relay the case can take down.
        if (param().plant == Plant::ServerDown) dsn = testing_proxy::relayedDsn(root, *db, proxy);
        PoolOptions pool;
        pool.size = 1;  // one connection, which every command of the case meets
        pool.open = [this, dsn](std::string* e) -> std::unique_ptr<odbc::Connection> {
            if (unreachable) {
                *e = "the database is stopped";
                return nullptr;
            }
            return odbc::Connection::open({dsn, "", "", {}}, e);
        };
        ServerData data = harness::harnessData();
        data.warehouses[1].mixflag = "2";
        unreachable = param().plant == Plant::NoDatabase;
        server = std::make_unique<Harness>(clock, 300, std::move(pool), ServerOptions{}.sendQueueBytes, data);
        ASSERT_TRUE(server->started());
    }
    void TearDown() override
    {
        ClearStatementFault();
        release();
    }
    // Another writer holds the file from its first write until released.
    void holdFile()
    {
        holder = std::thread([this] {
            connection->transaction([this](odbc::Connection& c) {
                odbc::Statement s(c.env(), c.dbc(), "holder");
                if (!s.run("INSERT INTO t_dest (code, name) VALUES ('HOLD', 'held')", {}))
                    return odbc::WorkOutcome::failed(s);
                {
                    std::unique_lock lock(mutex);
                    held = true;
                    changed.notify_all();
                    changed.wait(lock, [this] { return letGo; });
                }
                return odbc::WorkOutcome{false, "", "the holder gives way"};
            });
        });
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return held; });
    }
    void release()
    {
        {
            std::lock_guard lock(mutex);
            letGo = true;
        }
        changed.notify_all();
        if (holder.joinable()) holder.join();
    }
    void plant()
    {
        switch (param().plant) {
            case Plant::Nothing:
            case Plant::NoDatabase:
                break;
            case Plant::RefusedStatement:
                PlantStatementFault({1, StatementFault::Refused});
                break;
            case Plant::HeldFile:
                holdFile();
                break;
            case Plant::ServerDown:
                proxy->down();
                break;
        }
    }
    void clear()
    {
        ClearStatementFault();
        release();
        unreachable = false;
        if (proxy) proxy->up();
    }
    std::string send(sim::Terminal& t, const std::string& frame)
    {
        if (!t.send(frame)) return "<not sent>";
        return answerOf(t.reply(20000));
    }
    void play()
    {
        sim::Terminal t(server->port(), "127.0.0.3");
        plant();
        EXPECT_EQ(send(t, param().first), param().firstAnswer);
        clear();
        EXPECT_EQ(send(t, param().then), param().thenAnswer);
        EXPECT_EQ(platform::testing::oracleQuery(root, *db, param().written),
                  (std::vector<std::vector<std::string>>{{param().rows}}));
    }

    SharedClock clock;
    std::unique_ptr<testing_proxy::LoopbackProxy> proxy;
    std::unique_ptr<Harness> server;
    std::atomic<bool> unreachable{false};
    std::thread holder;
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false, letGo = false;
};

// A refusal is an answer, not a lost link: the next command runs on the
// same connection at once.
const std::vector<FailureCase> kRefusals{
    {"AMoveIntoNoCellThenALot", Plant::Nothing, moveTo("C9"), "1055/111", lotIn("C1"), "1051/000", kLotRows, "1"},
    {"AMoveIntoNoCellTwice", Plant::Nothing, moveTo("C9"), "1055/111", moveTo("C9", 'i'), "1055/111", kStockRows, "1"},
    {"ALotIntoNoCellThenALine", Plant::Nothing, lotIn("C9"), "1051/111", lineOfItem(), "1041", kMarkedLines, "1"},
    {"AMoveIntoNoCellThenAMove", Plant::Nothing, moveTo("C9"), "1055/111", moveTo("C2", 'i'), "1055/000", kStockRows,
     "2"},
};

class RefusedCommands : public Failures {};
TEST_P(RefusedCommands, KeepTheirWorkersConnection)
{
    play();
}
ON_BOTH_DATABASES_WITH(RefusedCommands, kRefusals);

// The cell check and the line reads: a statement that failed or a
// database out of reach is answered as such, and the retry runs anew.
const std::vector<FailureCase> kFailedReads{
    {"TheCellCheckRefused", Plant::RefusedStatement, lotIn("C1"), "1099/302", lotIn("C1"), "1051/000", kLotRows, "1"},
    {"TheCellCheckWithoutADatabase", Plant::NoDatabase, lotIn("C1"), "1099/301", lotIn("C1"), "1051/000", kLotRows,
     "1"},
    {"TheLineReadRefused", Plant::RefusedStatement, lineOfItem(), "1099/302", lineOfItem(), "1041", kMarkedLines, "1"},
    {"TheLineReadWithoutADatabase", Plant::NoDatabase, lineOfItem(), "1099/301", lineOfItem(), "1041", kMarkedLines,
     "1"},
};

class FailedReads : public Failures {};
TEST_P(FailedReads, AreAnsweredAsFailures)
{
    play();
}
ON_BOTH_DATABASES_WITH(FailedReads, kFailedReads);

// The same bytes again after the failure: run, not answered from the
// store, and their row written once.
const std::vector<FailureCase> kResends{
    {"AfterARefusedStatement", Plant::RefusedStatement, lotIn("C1"), "1099/302", lotIn("C1"), "1051/000", kLotRows,
     "1"},
    {"AfterAHeldFile", Plant::HeldFile, lotIn("C1"), "1051/105", lotIn("C1"), "1051/000", kLotRows, "1",
     Dialect::SQLite},
    {"AfterTheServerWentDown", Plant::ServerDown, lotIn("C1"), "1099/302", lotIn("C1"), "1051/000", kLotRows, "1",
     Dialect::PostgreSQL},
};

class RolledBackReplies : public Failures {};
TEST_P(RolledBackReplies, AnswerNoResend)
{
    play();
}
ON_BOTH_DATABASES_WITH(RolledBackReplies, kResends);

}  // namespace
}  // namespace terminalserver
