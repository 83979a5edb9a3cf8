// The floor road over loopback: a simulated terminal records lots and sends
// a result to the server, whose workers book it on SQLite and PostgreSQL and
// leave the label's trigger file once the booking is committed. A result
// that the terminal sends again, after closing before its reply or after
// the server restarted, is booked once.
#include "databases.h"
#include "harness.h"
#include "loopback_proxy.h"
#include "sim/result_requests.h"
#include "sim/terminal_sim.h"

#include "platform/ini.h"
#include "platform/oracle.h"
#include "terminalserver/statement_faults.h"

#include <strings.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace terminalserver {
namespace {

namespace fs = std::filesystem;
namespace odbc = dbbridge::odbc;
using harness::Harness;
using harness::SharedClock;
using namespace std::chrono_literals;

sim::LotFields inLot(long sub, const char* lotNo, long quantity)
{
    sim::LotFields f;
    f.itemCode = "P1";
    f.itemType = "A";
    f.orderNo = "A123";
    f.indexNo = 7;
    f.cellNo = "C1";
    f.lotNo = lotNo;
    f.subindex = sub;
    f.quantity = quantity;
    return f;
}

std::string inResult(long quantity)
{
    sim::ResultFields f;
    f.itemCode = "P1";
    f.itemType = "A";
    f.orderNo = "A123";
    f.indexNo = 7;
    f.quantity = quantity;
    return sim::request(3, "0011", sim::resultFields(f));
}

std::string outResult()
{
    sim::ResultFields f;
    f.itemCode = "P1";
    f.itemType = "A";
    f.orderNo = "B9";
    f.indexNo = 1;
    f.quantity = 100;
    return sim::request(3, "0013", sim::resultFields(f));
}

std::string resultCodeOf(const std::optional<sim::Reply>& r)
{
    return r ? r->code() + "/" + r->data().substr(2, 3) : "<no reply>";
}

class FloorRoad : public testing_db::OnBothDatabases {
protected:
    void SetUp() override
    {
        testing_db::OnBothDatabases::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        db->exec("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', 'C1', '00')");
        db->exec(
            "INSERT INTO t_input (stock_no, orderno, indexno, item_code, item_type, status, procflag, typeflag) "
            "VALUES ('01', 'A123', 7, 'P1', 'A', '1', '1', '0')");
        db->exec(
            "INSERT INTO t_output (stock_no, orderno, indexno, item_code, item_type, status, procflag, "
            "typeflag) VALUES ('01', 'B9', 1, 'P1', 'A', '1', '1', '0')");
        settings = (root.ini() / "KSB.ini").string();
        ASSERT_TRUE(platform::ini::writeString(settings, "INSHOWSET", "INLABEL", "2"));
        ASSERT_TRUE(platform::ini::writeString(settings, "OUTSHOWSET", "OUTLABEL", "1"));
        start();
    }
    void start()
    {
        server.reset();
        PoolOptions pool;
        pool.size = 2;
        const std::string dsn = db->dsn();
        pool.open = [dsn](std::string* e) { return odbc::Connection::open({dsn, "", "", {}}, e); };
        pool.triggers = {root.ini(), settings};
        ServerData data = harness::harnessData();
        data.warehouses[1].mixflag = "2";
        server = std::make_unique<Harness>(clock, 300, std::move(pool), ServerOptions{}.sendQueueBytes, data);
        ASSERT_TRUE(server->started());
    }
    std::string send(sim::Terminal& t, const std::string& frame)
    {
        if (!t.send(frame)) return "<not sent>";
        return resultCodeOf(t.reply());
    }
    // Stock of the order's cell and lot, and the line's status.
    std::vector<std::vector<std::string>> state()
    {
        return platform::testing::oracleQuery(
            root, *db,
            "SELECT lotno, CAST(round(realnum * 100) AS INTEGER), CAST(round(innum * 100) AS INTEGER) FROM t_detail "
            "UNION ALL SELECT status, CAST(round(realnum * 100) AS INTEGER), indexno FROM t_input ORDER BY 1");
    }
    const std::vector<std::vector<std::string>> kBookedOnce{
        {"3", "500", "7"}, {"L1", "200", "200"}, {"L2", "300", "300"}};

    SharedClock clock;
    std::string settings;
    std::unique_ptr<Harness> server;
};

TEST_P(FloorRoad, LotsAndResultAreBookedAndTheLabelAskedFor)
{
    sim::Terminal t(server->port(), "127.0.0.3");
    EXPECT_EQ(send(t, sim::request(3, "0043", sim::lotFields(inLot(1, "L1", 200)))), "1051/000");
    EXPECT_EQ(send(t, sim::request(3, "0043", sim::lotFields(inLot(2, "L2", 300)))), "1051/000");
    const fs::path label = root.ini() / "NYA123.007";
    {
        std::ofstream stale(label);
        stale << "left from before";
    }
    EXPECT_EQ(send(t, inResult(500)), "1051/000");
    EXPECT_EQ(state(), kBookedOnce);
    ASSERT_TRUE(fs::exists(label));
    EXPECT_EQ(fs::file_size(label), 0u) << "made anew, empty";
    EXPECT_TRUE(server->logged("FP " + label.string()));
    // OUTLABEL is 1: the goods-out result asks for no label.
    EXPECT_EQ(send(t, outResult()), "1053/000");
    EXPECT_FALSE(fs::exists(root.ini() / "SHB9.001"));
}

TEST_P(FloorRoad, AResultSentAgainAfterTheTerminalClosedIsBookedOnce)
{
    {
        sim::Terminal t(server->port(), "127.0.0.3");
        EXPECT_EQ(send(t, sim::request(3, "0043", sim::lotFields(inLot(1, "L1", 200)))), "1051/000");
        EXPECT_EQ(send(t, sim::request(3, "0043", sim::lotFields(inLot(2, "L2", 300)))), "1051/000");
        ASSERT_TRUE(t.send(inResult(500)));
    }  // closed before the reply came
    for (int i = 0; i < 100 && state() != kBookedOnce; ++i) std::this_thread::sleep_for(50ms);
    sim::Terminal again(server->port(), "127.0.0.3");
    EXPECT_EQ(send(again, inResult(500)), "1051/000");
    EXPECT_EQ(state(), kBookedOnce);
}

TEST_P(FloorRoad, AResultSentAgainAfterARestartIsBookedOnce)
{
    {
        sim::Terminal t(server->port(), "127.0.0.3");
        EXPECT_EQ(send(t, sim::request(3, "0043", sim::lotFields(inLot(1, "L1", 200)))), "1051/000");
        EXPECT_EQ(send(t, sim::request(3, "0043", sim::lotFields(inLot(2, "L2", 300)))), "1051/000");
        EXPECT_EQ(send(t, inResult(500)), "1051/000");
    }
    fs::remove(root.ini() / "NYA123.007");
    start();
    sim::Terminal t(server->port(), "127.0.0.3");
    // The lots again, then the result: nothing is booked twice and the
    // label is not asked for again.
    EXPECT_EQ(send(t, sim::request(3, "0043", sim::lotFields(inLot(2, "L2", 300)))), "1051/000");
    EXPECT_EQ(send(t, inResult(500)), "1051/000");
    EXPECT_EQ(state(), kBookedOnce);
    EXPECT_FALSE(fs::exists(root.ini() / "NYA123.007"));
}
// The session of a worker ends under a lot and under a result: the worker
// opens a new link and runs the command again, so that each is booked
// once and answered as without the fault.
TEST_P(FloorRoad, ALinkLostUnderACommandIsBookedOnceOnTheNewLink)
{
    if (GetParam() != platform::testing::Dialect::PostgreSQL) GTEST_SKIP() << "only a server has a link to lose";
    sim::Terminal t(server->port(), "127.0.0.3");
    PlantStatementFault({2, StatementFault::LinkLost});
    EXPECT_EQ(send(t, sim::request(3, "0043", sim::lotFields(inLot(1, "L1", 200)))), "1051/000");
    EXPECT_TRUE(StatementFaultStruck());
    EXPECT_EQ(send(t, sim::request(3, "0043", sim::lotFields(inLot(2, "L2", 300)))), "1051/000");
    PlantStatementFault({5, StatementFault::LinkLost});
    EXPECT_EQ(send(t, inResult(500)), "1051/000");
    EXPECT_TRUE(StatementFaultStruck());
    ClearStatementFault();
    EXPECT_EQ(state(), kBookedOnce);
    EXPECT_TRUE(server->logged("ER DB接続が切断されました"));
    // The result again as a new request: the line is done, nothing more.
    EXPECT_EQ(send(t, sim::request(3, "0011", inResult(500).substr(12), 'r')), "1051/000");
    EXPECT_EQ(state(), kBookedOnce);
}
ON_BOTH_DATABASES(FloorRoad);

// PostgreSQL going away under terminals paced at 20 requests a second and
// coming back: the database is reached through a loopback relay that the
// test takes down, as a restart ends every session and refuses connects
// until the server is up (the tests' own server, shared with the other
// tests of the run, is not restarted).
class DatabaseRestart : public testing::Test {
protected:
    void SetUp() override
    {
        PG_TEST_OR_SKIP(pg, root);
        db = std::move(pg);
        db->exec("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', 'C1', '00')");
        const std::string relayed = testing_proxy::relayedDsn(root, *db, proxy);
        PoolOptions pool;
        pool.size = 2;
        pool.open = [relayed](std::string* e) { return odbc::Connection::open({relayed, "", "", {}}, e); };
        server = std::make_unique<Harness>(clock, 300, std::move(pool));
        ASSERT_TRUE(server->started());
    }

    platform::testing::TempRoot root;
    std::unique_ptr<platform::testing::TestDatabase> db;
    std::unique_ptr<testing_proxy::LoopbackProxy> proxy;
    SharedClock clock;
    std::unique_ptr<Harness> server;
};

// What a terminal sent in which phase, and what came back.
struct Sent {
    int phase;
    std::string order;
    long subindex;
    std::string answer;
};

TEST_F(DatabaseRestart, WorkersReopenTheirLinksAndEveryLaterRequestIsAnswered)
{
    enum Phase { kUp, kDown, kSettling, kBack };
    constexpr int kTerminals = 4;
    constexpr auto kPace = 50ms;
    std::atomic<int> phase{kUp};
    std::atomic<bool> stop{false};
    std::vector<std::vector<Sent>> sent(kTerminals);
    std::vector<std::thread> terminals;
    for (int i = 0; i < kTerminals; ++i) {
        terminals.emplace_back([&, i] {
            sim::Terminal t(server->port(), "127.0.0." + std::to_string(20 + i));
            const std::string order = "R" + std::to_string(i);
            auto next = std::chrono::steady_clock::now();
            for (long k = 1; !stop; ++k) {
                sim::LotFields f = inLot(k, "L1", 100);
                f.orderNo = order;
                const int at = phase;
                std::string answer = "<not sent>";
                if (t.send(sim::request(i + 1, "0043", sim::lotFields(f)))) answer = resultCodeOf(t.reply(20000));
                // A request the cut came upon while it ran counts as one of
                // the cut's.
                sent[std::size_t(i)].push_back({at == phase ? at : int(kDown), order, k, answer});
                next += kPace;
                std::this_thread::sleep_until(next);
            }
        });
    }
    std::this_thread::sleep_for(1s);
    proxy->down();
    phase = kDown;
    std::this_thread::sleep_for(1500ms);
    proxy->up();
    phase = kSettling;
    // A worker tries its link again at most once a second.
    std::this_thread::sleep_for(1200ms);
    phase = kBack;
    std::this_thread::sleep_for(2s);
    stop = true;
    for (std::thread& t : terminals) t.join();

    const auto rows = db->query("SELECT orderno, subindex FROM t_input_detail");
    std::set<std::pair<std::string, long>> kept;
    for (const auto& r : rows) kept.insert({r[0], std::stol(r[1])});
    std::size_t total = 0, back = 0, failedWhileDown = 0;
    for (const auto& each : sent) {
        for (const Sent& s : each) {
            ++total;
            SCOPED_TRACE(s.order + "/" + std::to_string(s.subindex) + " in phase " + std::to_string(s.phase));
            EXPECT_NE(s.answer, "<no reply>");
            EXPECT_NE(s.answer, "<not sent>");
            if (s.phase == kUp || s.phase == kBack) {
                EXPECT_EQ(s.answer, "1051/000");
            }
            if (s.phase == kBack) ++back;
            if (s.phase == kDown && s.answer != "1051/000") ++failedWhileDown;
            // An answered lot is kept; a failed one normally is not (a link
            // lost at the commit may have kept it: its outcome is unknown).
            if (s.answer == "1051/000") {
                EXPECT_TRUE(kept.count({s.order, s.subindex}));
            }
        }
    }
    EXPECT_LE(kept.size(), total);
    EXPECT_GE(back, std::size_t(kTerminals * 20)) << "the terminals went on at their pace";
    EXPECT_GT(failedWhileDown, 0u) << "the relay's cut reached no request";
    EXPECT_GT(proxy->linksMade(), 2) << "no worker opened a new link";
}

}  // namespace
}  // namespace terminalserver

namespace terminalserver {
namespace {

// What the worker makes of a committed command's trigger requests, by the
// switches in KSB.ini.
struct FileCase {
    std::string name;
    const char* inLabel;  // nullptr: no such key
    const char* outLabel;
    bool folderThere;
    std::vector<std::string> made;
    std::size_t lines;   // log lines, one per file made or refused
    const char* logged;  // their tag, or nothing
};
void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::vector<FileCase> kFileCases{
    {"BothWanted", "2", "2", true, {"NYA.001", "SHB.002"}, 2, "FP"},
    {"OnlyGoodsIn", "2", "1", true, {"NYA.001"}, 1, "FP"},
    {"OnlyGoodsOut", "0", "2", true, {"SHB.002"}, 1, "FP"},
    {"MissingKeysAskForNone", nullptr, nullptr, true, {}, 0, nullptr},
    {"NoFolderToWriteIn", "2", "2", false, {}, 2, "ER"},
};

class TriggerFiles : public testing::TestWithParam<FileCase> {};

TEST_P(TriggerFiles, AreMadeWhenTheirSwitchIsTwo)
{
    const FileCase& c = GetParam();
    platform::testing::TempRoot root;
    const std::string settings = (root.ini() / "KSB.ini").string();
    ASSERT_TRUE(platform::ini::writeString(settings, "SYSTEM", "NUMPRECISION", "2"));
    if (c.inLabel) {
        ASSERT_TRUE(platform::ini::writeString(settings, "INSHOWSET", "INLABEL", c.inLabel));
    }
    if (c.outLabel) {
        ASSERT_TRUE(platform::ini::writeString(settings, "OUTSHOWSET", "OUTLABEL", c.outLabel));
    }
    const fs::path folder = c.folderThere ? root.ini() : root.ini() / "gone";
    std::vector<std::pair<std::string, std::string>> log;
    const std::vector<TriggerRequest> asked{{LabelSwitch::InLabel, "NYA.001"}, {LabelSwitch::OutLabel, "SHB.002"}};
    WriteTriggerFiles({folder, settings}, asked, [&](std::string_view tag, std::string_view text) {
        log.emplace_back(std::string(tag), std::string(text));
    });
    std::vector<std::string> made;
    for (const auto& e : fs::directory_iterator(root.ini()))
        if (e.path().filename() != "KSB.ini" && e.path().filename() != "odbc.ini")
            made.push_back(e.path().filename().string());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, c.made);
    ASSERT_EQ(log.size(), c.lines);
    for (const auto& [tag, text] : log) {
        EXPECT_EQ(tag, c.logged);
        EXPECT_NE(text.find(folder.string()), std::string::npos) << "the path is in the line";
    }
}
INSTANTIATE_TEST_SUITE_P(Switches, TriggerFiles, testing::ValuesIn(kFileCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace terminalserver
