// A terminal command booking a stock row that the office holds in an open
// transaction, on PostgreSQL: the office's statements have run and wait
// for their commit while the terminal's command runs into the row; then
// the office commits. The terminal's command must end as if it had run
// after the office's work, never as if that work had not been there.
#include "sim/result_requests.h"
#include "sim/terminal_sim.h"

#include "commands/booking.h"
#include "dbbridge/odbc_connection.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "terminalserver/dispatch.h"
#include "terminalserver/replies.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <span>
#include <thread>

namespace terminalserver {
namespace {

namespace odbc = dbbridge::odbc;
using platform::testing::Dialect;

// The office's statements in one transaction, kept open from the moment
// they ran until release().
class OfficeTransaction {
public:
    OfficeTransaction(odbc::Connection& db, std::vector<std::string> statements)
        : thread_([this, &db, statements = std::move(statements)] {
              report_ = db.transaction(
                  [&](odbc::Connection& c) {
                      for (const std::string& sql : statements) {
                          odbc::Statement s(c.env(), c.dbc(), "office");
                          if (!s.run(sql, {})) {
                              markHeld();
                              return odbc::WorkOutcome::failed(s);
                          }
                      }
                      markHeld();
                      std::unique_lock lock(mutex_);
                      changed_.wait(lock, [this] { return released_; });
                      return odbc::WorkOutcome{};
                  },
                  1);
          })
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return held_; });
    }
    ~OfficeTransaction() { commit(); }

    // Lets the transaction commit and waits until it has.
    odbc::TransactionReport commit()
    {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
        return report_;
    }

private:
    void markHeld()
    {
        std::lock_guard lock(mutex_);
        held_ = true;
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false, released_ = false;
    odbc::TransactionReport report_;
    std::thread thread_;
};

std::function<int(CommandContext&)> gRoutine;
int gRoutineResult = -99;
void runRoutine(CommandContext& c)
{
    gRoutineResult = gRoutine(c);
    BuildAckReply(c.reply);
}

class HeldRows : public testing::Test {
protected:
    void SetUp() override
    {
        TEST_DATABASE_OR_SKIP(db, Dialect::PostgreSQL, root);
        std::string error;
        terminal = odbc::Connection::open({db->dsn(), "", "", {}}, &error);
        ASSERT_TRUE(terminal) << error;
        // Isolated as the server's workers are; the office runs serialisable.
        ASSERT_TRUE(terminal->isolate(odbc::Isolation::ReadCommitted, &error)) << error;
        office = odbc::Connection::open({db->dsn(), "", "", {}}, &error);
        ASSERT_TRUE(office) << error;
        WarehouseEntry w;
        w.name = "倉庫";
        w.callout = "11";
        w.mixflag = "2";
        w.present = true;
        data.warehouses[1] = w;
        data.operFlag = "111111";
        slot.number = 3;
        db->exec("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', 'C1', '00')");
    }

    struct Ran {
        CommandRun run;
        bool waited = false;  // the command waited for a lock before the office committed
    };

    // The command on the terminal's connection while the office holds its
    // transaction open; the office commits once the command waits for a
    // lock, or once it has ended without waiting.
    Ran runBeside(OfficeTransaction& held, const std::string& frame,
                  std::span<const CommandEntry> table = CommandTable())
    {
        const RequestFrame request(frame);
        Ran r;
        std::atomic<bool> done{false};
        std::thread command([&] {
            r.run = RunCommand(request, data, &slot, clock, terminal.get(), table);
            done = true;
        });
        // Either the command waits for the office's lock or it ends without:
        // the office lets go only then.
        while (!done) {
            // Tests beside this one have databases of their own.
            if (db->query("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                          "AND datname = current_database()")[0][0] != "0") {
                r.waited = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const odbc::TransactionReport office = held.commit();
        EXPECT_EQ(office.result, odbc::TransactionResult::Committed) << office.last.message;
        command.join();
        return r;
    }

    std::vector<std::string> stockRow()
    {
        const auto rows = db->query(
            "SELECT CAST(round(realnum * 100) AS INTEGER), CAST(round(coalesce(innum, 0) * 100) AS INTEGER), "
            "coalesce(period, '<none>') FROM t_detail WHERE stock_no = '01' AND cellno = 'C1' AND item_code = 'P1' "
            "AND item_type = 'A' AND lotno = 'L1'");
        return rows.empty() ? std::vector<std::string>{} : rows[0];
    }

    platform::testing::TempRoot root;
    std::unique_ptr<platform::testing::TestDatabase> db;
    std::unique_ptr<odbc::Connection> terminal, office;
    ServerData data;
    TerminalSlot slot;
    platform::FixedClock clock{platform::makeLocalTime(2026, 12, 28, 10, 30, 15)};
};

// A count on a row the office is receiving into: the count waits for the
// receipt, then hands back the quantity with it (what the stocktaking line
// keeps as the book stock before the count) and sets the row to the count,
// the point its receipts count from again.
TEST_F(HeldRows, ACountWaitsForAReceiptAndSeesIt)
{
    db->exec(
        "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, innum) "
        "VALUES ('01', 'C1', 'P1', 'A', 'L1', 10, 0)");
    OfficeTransaction receipt(*office, {"UPDATE t_detail SET realnum = realnum + 5, innum = innum + 5 WHERE "
                                        "stock_no = '01' AND cellno = 'C1' AND item_code = 'P1' AND lotno = 'L1'"});
    Quantity before{-1};
    gRoutine = [&](CommandContext& c) {
        return BookCheckCount(c, {"01", "C1", "P1", "A", "L1", "20270101"}, Quantity::whole(7), before);
    };
    gRoutineResult = -99;
    const std::array<CommandEntry, 1> table{{{"0015", "CheckResult", "", Effect::Changes, &runRoutine}}};
    const Ran r = runBeside(receipt, sim::request(3, "0015"), table);
    EXPECT_FALSE(r.run.failed) << r.run.reply;
    EXPECT_EQ(gRoutineResult, kBooked);
    EXPECT_TRUE(r.waited) << "the count never met the receipt";
    EXPECT_EQ(before.micros, Quantity::whole(15).micros)
        << "the receipt is missing from the book stock the count replaced";
    EXPECT_EQ(stockRow(), (std::vector<std::string>{"700", "0", "<none>"}));
}

// A goods-in result for lot L1 in C1, booked by command 0011.
std::string goodsInResult()
{
    const sim::ResultFields f{
        .itemCode = "P1", .itemType = "A", .reasonCode = "1001", .indexNo = 1, .orderNo = "IN1", .quantity = 500};
    return sim::request(3, "0011", sim::resultFields(f));
}

class HeldRowsReceipt : public HeldRows {
protected:
    void SetUp() override
    {
        HeldRows::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        db->exec(
            "INSERT INTO t_input (stock_no, orderno, indexno, item_code, item_type, status, procflag, typeflag, "
            "denotenum) VALUES ('01', 'IN1', 1, 'P1', 'A', '1', '1', '0', 5)");
        db->exec(
            "INSERT INTO t_input_detail (stock_no, orderno, indexno, subindex, item_code, item_type, lotno, cell_no, "
            "realnum, period) VALUES ('01', 'IN1', 1, 1, 'P1', 'A', 'L1', 'C1', 5, '20270101')");
    }
    void expectBooked(const Ran& r)
    {
        EXPECT_FALSE(r.run.failed) << r.run.reply;
        EXPECT_EQ(sim::Reply{r.run.reply}.data().substr(2, 3), "000") << r.run.reply;
        EXPECT_TRUE(r.waited) << "the receipt never met the office's row";
    }
};

// The office makes the row while the terminal books into it: the row keeps
// the office's expiry and holds both quantities.
TEST_F(HeldRowsReceipt, ARowTheOfficeMadeMeanwhileKeepsItsExpiry)
{
    OfficeTransaction made(*office, {"INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, "
                                     "innum, period) VALUES ('01', 'C1', 'P1', 'A', 'L1', 3, 3, '20261231')"});
    const Ran r = runBeside(made, goodsInResult());
    expectBooked(r);
    EXPECT_EQ(stockRow(), (std::vector<std::string>{"800", "800", "20261231"}));
}

// The office removes the row while the terminal books into it: the row the
// receipt makes anew has the lot's expiry.
TEST_F(HeldRowsReceipt, ARowTheOfficeRemovedMeanwhileIsMadeWithTheLotsExpiry)
{
    db->exec(
        "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, innum, period) "
        "VALUES ('01', 'C1', 'P1', 'A', 'L1', 0, 0, '20250101')");
    OfficeTransaction removed(*office, {"DELETE FROM t_detail WHERE stock_no = '01' AND cellno = 'C1' AND "
                                        "item_code = 'P1' AND item_type = 'A' AND lotno = 'L1'"});
    const Ran r = runBeside(removed, goodsInResult());
    expectBooked(r);
    EXPECT_EQ(stockRow(), (std::vector<std::string>{"500", "500", "20270101"}));
}

}  // namespace
}  // namespace terminalserver
