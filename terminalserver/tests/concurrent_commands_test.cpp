// Two commands on connections of their own that meet in the same rows, on
// PostgreSQL at both isolations: the first is held open inside its
// transaction, after its handler ran and before its commit, while the
// second runs into it; then the first commits. Whatever the second decided
// from the rows before must not stand against what the first wrote.
#include "sim/result_requests.h"
#include "sim/terminal_sim.h"

#include "commands/commands.h"
#include "dbbridge/odbc_connection.h"
#include "platform/clock.h"
#include "platform/testing.h"
#include "terminalserver/dispatch.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace terminalserver {
namespace {

namespace odbc = dbbridge::odbc;
using platform::testing::Dialect;

// The first command's handler, held after it ran until the test lets it
// end. A handler is a plain function: the hold is the file's own.
struct Hold {
    std::mutex mutex;
    std::condition_variable changed;
    bool ran = false, released = false;
    CommandHandler handler = nullptr;
};
Hold gHold;

void heldHandler(CommandContext& c)
{
    gHold.handler(c);
    std::unique_lock lock(gHold.mutex);
    gHold.ran = true;
    gHold.changed.notify_all();
    gHold.changed.wait(lock, [] { return gHold.released; });
}

// Code, handler: the commands a test holds.
constexpr std::array<std::pair<std::string_view, CommandHandler>, 3> kHeld{{
    {"0001", &HandleInPlanRequest},
    {"0011", &HandleInResult},
    {"0043", &HandleLotInResult},
}};

struct Isolated {
    const char* name;
    odbc::Isolation isolation;
};
const Isolated kIsolations[] = {{"ReadCommitted", odbc::Isolation::ReadCommitted},
                                {"Serializable", odbc::Isolation::Serializable}};

class ConcurrentCommands : public testing::TestWithParam<Isolated> {
protected:
    void SetUp() override
    {
        TEST_DATABASE_OR_SKIP(db, Dialect::PostgreSQL, root);
        for (auto* c : {&first, &second}) {
            std::string error;
            *c = odbc::Connection::open({db->dsn(), "", "", {}}, &error);
            ASSERT_TRUE(*c) << error;
            ASSERT_TRUE((*c)->isolate(GetParam().isolation, &error)) << error;
        }
        WarehouseEntry w;
        w.name = "倉庫";
        w.callout = "11";
        w.cellflag = "0";
        w.fifoflag = "0";
        w.mixflag = "2";  // one item's lots together, nothing else
        w.present = true;
        data.warehouses[1] = w;
        data.operFlag = "111111";
        db->exec("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', 'C1', '00'), ('01', 'C2', '00')");
        gHold.ran = gHold.released = false;
        gHold.handler = nullptr;
    }

    struct Replies {
        sim::Reply first, second;
        bool secondWaited = false;
    };

    // The first frame held open after its handler, the second run beside
    // it until it waits for a lock (or ends), then the first let go.
    Replies race(const std::string& firstFrame, const std::string& secondFrame, int firstTerminal = 3,
                 int secondTerminal = 4)
    {
        const RequestFrame a(firstFrame), b(secondFrame);
        std::vector<CommandEntry> table(CommandTable().begin(), CommandTable().end());
        for (CommandEntry& e : table)
            for (const auto& [code, handler] : kHeld)
                if (e.code == code && e.code == a.code()) {
                    gHold.handler = handler;
                    e.handler = &heldHandler;
                }
        EXPECT_TRUE(gHold.handler) << "no hold for " << a.code();
        Replies r;
        std::thread one(
            [&] { r.first.bytes = RunCommand(a, data, slot(firstTerminal), clock, first.get(), table).reply; });
        {
            std::unique_lock lock(gHold.mutex);
            gHold.changed.wait(lock, [] { return gHold.ran; });
        }
        std::atomic<bool> done{false};
        std::thread two([&] {
            r.second.bytes = RunCommand(b, data, slot(secondTerminal), clock, second.get()).reply;
            done = true;
        });
        for (int i = 0; i < 1000 && !done; ++i) {
            // Tests beside this one have databases of their own.
            if (db->query("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                          "AND datname = current_database()")[0][0] != "0") {
                r.secondWaited = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        {
            std::lock_guard lock(gHold.mutex);
            gHold.released = true;
        }
        gHold.changed.notify_all();
        one.join();
        two.join();
        return r;
    }

    TerminalSlot* slot(int number)
    {
        TerminalSlot& s = slots[std::size_t(number)];
        s.number = number;
        return &s;
    }
    std::string scalar(const std::string& sql) { return db->query(sql)[0][0]; }

    platform::testing::TempRoot root;
    std::unique_ptr<platform::testing::TestDatabase> db;
    std::unique_ptr<odbc::Connection> first, second;
    ServerData data;
    std::array<TerminalSlot, 8> slots;
    platform::FixedClock clock{platform::makeLocalTime(2026, 12, 28, 10, 30, 15)};
};

// The result code a result or lot reply carries.
std::string resultCode(const sim::Reply& r)
{
    return r.data().substr(2, 3);
}

sim::LotFields lotOf(const char* item, const char* order, const char* cell, const char* lot)
{
    sim::LotFields f;
    f.itemCode = item;
    f.itemType = "A";
    f.orderNo = order;
    f.indexNo = 1;
    f.cellNo = cell;
    f.lotNo = lot;
    f.subindex = 1;
    f.period = "20270101";
    f.quantity = 500;
    return f;
}

// Two terminals put two items into one empty cell: the second checks the
// cell after the first's lot is in, and is refused.
TEST_P(ConcurrentCommands, TwoItemsIntoOneEmptyCellOnlyOneGetsIn)
{
    const Replies r = race(sim::request(3, "0043", sim::lotFields(lotOf("P1", "IN1", "C1", "L1"))),
                           sim::request(4, "0043", sim::lotFields(lotOf("P2", "IN2", "C1", "L2"))));
    EXPECT_EQ(resultCode(r.first), "000") << r.first.bytes;
    EXPECT_EQ(resultCode(r.second), "112") << r.second.bytes;
    EXPECT_EQ(scalar("SELECT string_agg(item_code, ',') FROM t_input_detail WHERE cell_no = 'C1'"), "P1");
}

// Into different cells neither waits for the other.
TEST_P(ConcurrentCommands, ItemsIntoTwoCellsDoNotWait)
{
    const Replies r = race(sim::request(3, "0043", sim::lotFields(lotOf("P1", "IN1", "C1", "L1"))),
                           sim::request(4, "0043", sim::lotFields(lotOf("P2", "IN2", "C2", "L2"))));
    EXPECT_EQ(resultCode(r.first), "000") << r.first.bytes;
    EXPECT_EQ(resultCode(r.second), "000") << r.second.bytes;
    if (GetParam().isolation == odbc::Isolation::ReadCommitted) {
        EXPECT_FALSE(r.secondWaited);
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM t_input_detail"), "2");
}

// The same lot sent again while the first still runs stays one row, also
// where the cell takes any goods and nothing holds it.
TEST_P(ConcurrentCommands, ALotAddRunTwiceAtOnceIsOneRow)
{
    data.warehouses[1].mixflag = "1";
    const std::string frame = sim::request(3, "0043", sim::lotFields(lotOf("P1", "IN1", "C1", "L1")));
    const Replies r = race(frame, frame, 3, 3);
    EXPECT_EQ(resultCode(r.first), "000") << r.first.bytes;
    EXPECT_EQ(resultCode(r.second), "000") << r.second.bytes;
    EXPECT_EQ(scalar("SELECT count(*) FROM t_input_detail"), "1");
}

// A line request whose line the other terminal took while it chose starts
// again and takes the next line.
TEST_P(ConcurrentCommands, ALineTakenMeanwhileMakesTheRequestChooseAgain)
{
    db->exec(
        "INSERT INTO t_input (orderno, indexno, item_code, item_type, stock_no, cell_no, status, procflag, denotenum) "
        "VALUES ('SLIP1', 1, 'P1', 'A', '01', 'C1', '0', '1', 10), ('SLIP1', 2, 'P2', 'A', '01', 'C2', '0', '1', 20)");
    slot(3)->inOrder = slot(4)->inOrder = "SLIP1";
    const Replies r =
        race(sim::lineRequest(3, "0001", {"", "", "01", false}), sim::lineRequest(4, "0001", {"", "", "01", false}));
    const std::optional<sim::LineShown> one = sim::readLine(r.first), two = sim::readLine(r.second);
    ASSERT_TRUE(one) << r.first.bytes;
    ASSERT_TRUE(two) << r.second.bytes;
    EXPECT_TRUE(r.secondWaited) << "the second request never met the first's line";
    EXPECT_EQ(one->index, 1);
    EXPECT_EQ(two->index, 2);
    EXPECT_EQ(scalar("SELECT string_agg(status, ',' ORDER BY indexno) FROM t_input"), "1,1");
}

// The same result sent again while the first still runs is booked once.
TEST_P(ConcurrentCommands, AResultRunTwiceAtOnceIsBookedOnce)
{
    db->exec(
        "INSERT INTO t_input (stock_no, orderno, indexno, item_code, item_type, status, procflag, typeflag, "
        "denotenum) VALUES ('01', 'IN1', 1, 'P1', 'A', '1', '1', '0', 8)");
    db->exec(
        "INSERT INTO t_input_detail (stock_no, orderno, indexno, subindex, item_code, item_type, lotno, cell_no, "
        "realnum) VALUES ('01', 'IN1', 1, 1, 'P1', 'A', 'L1', 'C1', 5)");
    const sim::ResultFields f{
        .itemCode = "P1", .itemType = "A", .reasonCode = "1001", .indexNo = 1, .orderNo = "IN1", .quantity = 500};
    const std::string frame = sim::request(3, "0011", sim::resultFields(f));
    const Replies r = race(frame, frame, 3, 3);
    EXPECT_EQ(resultCode(r.first), "000") << r.first.bytes;
    EXPECT_EQ(resultCode(r.second), "000") << r.second.bytes;
    EXPECT_EQ(scalar("SELECT CAST(round(sum(realnum)) AS INTEGER) || '/' || CAST(round(sum(innum)) AS INTEGER) "
                     "FROM t_detail"),
              "5/5");
    EXPECT_EQ(scalar("SELECT status FROM t_input"), "3");
}

INSTANTIATE_TEST_SUITE_P(Isolations, ConcurrentCommands, testing::ValuesIn(kIsolations),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace terminalserver
