// The database workers behind the event loop: requests of different
// terminal numbers run side by side, those of one number one at a time and
// in order, a repeat waits for the reply it repeats; a worker whose link
// breaks opens a new one.
#include "harness.h"
#include "sim/terminal_sim.h"

#include "databases.h"
#include "platform/testing.h"
#include "streams.h"
#include "terminalserver/masters.h"
#include "terminalserver/replies.h"
#include "terminalserver/statements.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>

namespace terminalserver {
namespace {

using harness::Harness;
using harness::SharedClock;
using platform::testing::Dialect;
using platform::testing::TestDatabase;
namespace odbc = dbbridge::odbc;
using namespace std::chrono_literals;

// A goods-out result that is kept without a database (the server's own
// run without one fails, and a failure is no reply to repeat).
void keptOutResult(CommandContext& c)
{
    BuildOutResultReply(c.reply, 0, 1);
}
constexpr CommandEntry kKeptResults[] = {{"0013", "OutResult", "", Effect::Changes, &keptOutResult}};

// A handler that takes its time: it notes how many requests run at once
// and lets a test hold a request until it says go.
class SlowWork {
public:
    CommandRun operator()(const RequestFrame& request, const TerminalSlot* slot, odbc::Connection* db)
    {
        {
            std::unique_lock lock(mutex_);
            started_.push_back(std::string(request.bytes()));
            ++running_;
            peak_ = std::max(peak_, running_);
            changed_.notify_all();
            // Held until released, or until a second request runs beside it.
            changed_.wait_for(lock, 5s, [&] { return released_ || running_ > 1; });
            if (holdOn_) changed_.wait_for(lock, 5s, [&] { return released_; });
        }
        std::this_thread::sleep_for(20ms);  // the second, if it could, overtakes now
        CommandRun r = keptResults_ ? RunCommand(request, data_, slot, clock_, db, kKeptResults)
                                    : RunCommand(request, data_, slot, clock_, db);
        std::lock_guard lock(mutex_);
        --running_;
        changed_.notify_all();
        return r;
    }
    // Requests wait for release even with another beside them.
    void holdOn() { holdOn_ = true; }
    // Goods-out results are kept as committed.
    void keepResults() { keptResults_ = true; }
    void release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    bool waitStarted(std::size_t n)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 5s, [&] { return started_.size() >= n; });
    }
    int peak() const
    {
        std::lock_guard lock(mutex_);
        return peak_;
    }
    std::size_t runs() const
    {
        std::lock_guard lock(mutex_);
        return started_.size();
    }

private:
    ServerData data_ = harness::harnessData();
    platform::FixedClock clock_{platform::makeLocalTime(2026, 12, 31, 23, 59)};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> started_;
    int running_ = 0, peak_ = 0;
    bool released_ = false, holdOn_ = false, keptResults_ = false;
};

class Pool : public testing::Test {
protected:
    PoolOptions options()
    {
        PoolOptions p;
        p.size = 4;
        p.work = [this](const RequestFrame& r, const TerminalSlot* s, odbc::Connection* db) { return work(r, s, db); };
        return p;
    }
    SharedClock clock;
    SlowWork work;
    Harness server{clock, 300, options()};
};

std::string codeOf(const std::optional<sim::Reply>& r)
{
    return r ? r->code() : "<no reply>";
}

TEST_F(Pool, TerminalsOfDifferentNumbersRunSideBySide)
{
    sim::Terminal one(server.port(), "127.0.0.1"), two(server.port(), "127.0.0.2");
    ASSERT_TRUE(one.send(sim::request(1, "0091")));
    ASSERT_TRUE(two.send(sim::request(2, "0091")));
    EXPECT_EQ(codeOf(one.reply()), "1096");
    EXPECT_EQ(codeOf(two.reply()), "1096");
    EXPECT_EQ(work.peak(), 2) << "the second request waited for the first";
}

TEST_F(Pool, FramesOfOneNumberAreAnsweredOneAtATimeInOrder)
{
    sim::Terminal t(server.port(), "127.0.0.3");
    // Two frames in one write: the second must not overtake the first.
    ASSERT_TRUE(t.send(sim::request(3, "0026") + sim::request(3, "0091")));
    ASSERT_TRUE(work.waitStarted(1));
    work.release();
    EXPECT_EQ(codeOf(t.reply()), "1066");
    EXPECT_EQ(codeOf(t.reply()), "1096");
    EXPECT_EQ(work.peak(), 1);
}

// A terminal number is read from its digits with blanks and a sign: every
// spelling of 3 is terminal 3, whose requests run one at a time.
struct Spelling {
    const char* name;
    const char* digits;
};

class Spellings : public Pool, public testing::WithParamInterface<Spelling> {};

TEST_P(Spellings, OfOneNumberShareItsLane)
{
    sim::Terminal first(server.port(), "127.0.0.4"), second(server.port(), "127.0.0.5");
    std::string other = sim::request(3, "0091");
    other.replace(1, 2, GetParam().digits);
    ASSERT_TRUE(first.send(sim::request(3, "0026")));
    ASSERT_TRUE(work.waitStarted(1));
    ASSERT_TRUE(second.send(other));
    std::this_thread::sleep_for(200ms);  // time enough to overtake, were it let
    work.release();
    EXPECT_EQ(codeOf(first.reply()), "1066");
    EXPECT_EQ(codeOf(second.reply()), "1096");
    EXPECT_EQ(work.peak(), 1) << "both ran at once";
}

INSTANTIATE_TEST_SUITE_P(Numbers, Spellings,
                         testing::Values(Spelling{"Blank", " 3"}, Spelling{"Plus", "+3"}, Spelling{"Digits", "03"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pool, APeerThatSendsWithoutWaitingIsCutOff)
{
    work.holdOn();
    sim::Terminal t(server.port(), "127.0.0.4");
    std::string frames;
    for (int i = 0; i < 20; ++i) frames += sim::request(4, "0091", "", char('a' + i));
    ASSERT_TRUE(t.send(frames));
    EXPECT_TRUE(t.closedByServer());
    EXPECT_TRUE(server.logged("ER 応答を待たずに送られた要求が多すぎます"));
    work.release();
    sim::Terminal next(server.port(), "127.0.0.5");
    ASSERT_TRUE(next.send(sim::request(5, "0091")));
    EXPECT_EQ(codeOf(next.reply()), "1096");
}

TEST_F(Pool, ARepeatAfterAReconnectWaitsForTheReplyAndComesFromTheStore)
{
    work.holdOn();
    work.keepResults();
    // A goods-out result, which must not be booked twice.
    const std::string request = sim::request(5, "0013", std::string(40, '1'));
    {
        sim::Terminal lost(server.port(), "127.0.0.5");
        ASSERT_TRUE(lost.send(request));
        ASSERT_TRUE(work.waitStarted(1));
    }  // the link drops while the request runs
    sim::Terminal again(server.port(), "127.0.0.6");
    ASSERT_TRUE(again.send(request));
    std::this_thread::sleep_for(50ms);
    work.release();
    std::optional<sim::Reply> r = again.reply();
    // The first run's answer, stored.
    EXPECT_EQ(codeOf(r), "1053");
    EXPECT_EQ(work.runs(), 1u) << "the repeat was run again";
    EXPECT_TRUE(server.logged("ER 重複内容受信しました。"));
}

TEST_F(Pool, ATimeRequestSentAgainRunsAgain)
{
    work.release();
    sim::Terminal t(server.port(), "127.0.0.5");
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(t.send(sim::request(5, "0091")));
        EXPECT_EQ(codeOf(t.reply()), "1096");
    }
    EXPECT_EQ(work.runs(), 2u) << "the time came from the store";
}

// What the trace log shows of replies: the user list without passwords,
// and a line for a list that did not fit the frame.
TEST(TraceLines, BlankPasswordsAndSayWhatWasCut)
{
    SharedClock clock;
    PoolOptions p;
    p.work = [](const RequestFrame& request, const TerminalSlot*, odbc::Connection*) {
        ReplyFrame reply(request.bytes(), 2);
        if (request.code() == "0027") {
            BuildUserListReply(reply, std::vector<UserEntry>{{"u1", "User", "secret", "1"}});
        } else {
            std::vector<WarehouseEntry> w(100, WarehouseEntry{"W", "01", "1", "1", "0", "0", "0", true});
            std::string all =
                "01,02,03,04,05,06,07,08,09,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,"
                "29,30,31,32,33,34,35,36,37,38,39,40";
            BuildWarehouseListReply(reply, w, &all);
        }
        CommandRun run;
        run.reply = std::string(reply.wire());
        run.cut = reply.cut();
        return run;
    };
    Harness server(clock, 300, std::move(p));
    sim::Terminal t(server.port(), "127.0.0.3");
    ASSERT_TRUE(t.send(sim::request(3, "0027")));
    std::optional<sim::Reply> users = t.reply();
    ASSERT_TRUE(users);
    EXPECT_NE(users->bytes.find("secret"), std::string::npos);
    ASSERT_TRUE(t.send(sim::request(3, "0026")));
    EXPECT_EQ(codeOf(t.reply()), "1066");
    bool userLine = false;
    for (const std::string& line : server.log()) {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        userLine = userLine || (line.rfind("TX ", 0) == 0 && line.find("u1") != std::string::npos);
    }
    EXPECT_TRUE(userLine);
    EXPECT_TRUE(server.logged("ER 応答が1024バイトを超えるため 9 件を切り捨てました: 1066"));
}

TEST(Workers, AHandlerThatThrowsIsAFailedStatementAndTheWorkerGoesOn)
{
    SharedClock clock;
    PoolOptions p;
    p.work = [](const RequestFrame& request, const TerminalSlot* slot, odbc::Connection* db) -> CommandRun {
        if (request.code() == "0091") throw odbc::BridgeError("a value the driver could not give");
        return RunCommand(request, harness::harnessData(), slot, platform::SystemClock::instance(), db);
    };
    Harness server(clock, 300, std::move(p));
    sim::Terminal t(server.port(), "127.0.0.3");
    ASSERT_TRUE(t.send(sim::request(3, "0091")));
    std::optional<sim::Reply> r = t.reply();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code() + "/" + r->bytes.substr(19, 3), "1099/302");
    EXPECT_TRUE(server.logged("ER 0091: a value the driver could not give"));
    ASSERT_TRUE(t.send(sim::request(3, "0026")));
    EXPECT_EQ(codeOf(t.reply()), "1066");
}

// A handler's failed statement reaches the trace log through its worker,
// and its reply goes out to the terminal.
void countWithoutADatabase(CommandContext& c)
{
    std::int64_t n = 0;
    if (QueryLong(c, {"SELECT count(*) FROM t_unit WHERE code = ?", {"01"}}, n) == kReadRow)
        BuildTimeReply(c.reply, c.now);
}

TEST(Workers, AStatementsTraceLinesAreLoggedByItsWorker)
{
    SharedClock clock;
    PoolOptions p;
    p.work = [](const RequestFrame& request, const TerminalSlot* slot, odbc::Connection* db) {
        static const CommandEntry table[] = {{"0022", "ReasonListRequest", "", Effect::Reads, &countWithoutADatabase}};
        return RunCommand(request, harness::harnessData(), slot, platform::SystemClock::instance(), db, table);
    };
    Harness server(clock, 300, std::move(p));
    sim::Terminal t(server.port(), "127.0.0.3");
    ASSERT_TRUE(t.send(sim::request(3, "0022")));
    std::optional<sim::Reply> r = t.reply();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->code() + "/" + r->bytes.substr(19, 3), "1099/301");
    EXPECT_TRUE(server.logged("ER DB接続失敗：STMT取得に失敗"));
}

// A stand-in handler that reads the database: it answers 1096 when its
// statement ran and ErrorReply 302 when it failed, and notes the session.
class Probe {
public:
    explicit Probe(Dialect dialect) : dialect_(dialect) {}
    CommandRun operator()(const RequestFrame& request, const TerminalSlot*, odbc::Connection* db)
    {
        ReplyFrame reply(request.bytes(), 2);
        if (!db) {
            BuildErrorReply(reply, 0, kNoStatement);
            CommandRun none;
            none.reply = std::string(reply.wire());
            return none;
        }
        odbc::TransactionReport t = db->transaction([&](odbc::Connection& c) {
            odbc::Statement s(c.env(), c.dbc(), "probe");
            if (!s.run(dialect_ == Dialect::PostgreSQL ? "SELECT pg_backend_pid()" : "SELECT count(*) FROM t_stock"))
                return odbc::WorkOutcome::failed(s);
            if (s.fetch()) {
                std::lock_guard lock(mutex_);
                session_ = s.utf8Value(1, 20).value_or("");
            }
            return odbc::WorkOutcome{};
        });
        if (t.result == odbc::TransactionResult::Committed)
            BuildTimeReply(reply, platform::makeLocalTime(2026, 12, 31, 23, 59));
        else
            BuildErrorReply(reply, 0, kStatementFailed);
        CommandRun run;
        run.reply = std::string(reply.wire());
        run.mayRerun = !t.atCommit;
        run.failed = t.result != odbc::TransactionResult::Committed;
        return run;
    }
    std::string session() const
    {
        std::lock_guard lock(mutex_);
        return session_;
    }

private:
    Dialect dialect_;
    mutable std::mutex mutex_;
    std::string session_;
};

class Reconnect : public testing::TestWithParam<Dialect> {
protected:
    void SetUp() override
    {
        if (GetParam() == Dialect::SQLite) {
            db = TestDatabase::sqlite(root);
        } else {
            PG_TEST_OR_SKIP(pg, root);
            db = std::move(pg);
        }
        probe = std::make_unique<Probe>(GetParam());
    }
    void start(const std::string& dsn)
    {
        PoolOptions p;
        p.size = 1;
        p.open = [dsn](std::string* error) { return odbc::Connection::open({dsn, "", "", {}}, error); };
        p.work = [this](const RequestFrame& r, const TerminalSlot* s, odbc::Connection* c) {
            return (*probe)(r, s, c);
        };
        server = std::make_unique<Harness>(clock, 300, std::move(p));
    }
    // One request, different from the last (byte 3 changes), so that the
    // repeat store does not answer it.
    std::string ask(sim::Terminal& t)
    {
        if (!t.send(sim::request(3, "0091", "", char('a' + asked++ % 26)))) return "<not sent>";
        std::optional<sim::Reply> r = t.reply(20000);
        if (!r) return "<no reply>";
        return r->code() == "1099" ? "1099/" + r->bytes.substr(19, 3) : r->code();
    }

    // The worker opens its connection again at most once a second; until
    // then it answers as before.
    std::string askUntilAnswered(sim::Terminal& t)
    {
        std::string code;
        for (int i = 0; i < 50 && code != "1096"; ++i) {
            code = ask(t);
            if (code != "1096") std::this_thread::sleep_for(100ms);
        }
        return code;
    }

    platform::testing::TempRoot root;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<Probe> probe;
    SharedClock clock;
    std::unique_ptr<Harness> server;
    int asked = 0;
};

// The server lets terminals in once every worker's connection is warmed:
// no request waits behind a warm-up.
TEST_P(Reconnect, EveryWorkerWarmsItsConnectionBeforeTheServerListens)
{
    std::atomic<int> warmed{0};
    PoolOptions p;
    p.size = 3;
    const std::string dsn = db->dsn();
    p.open = [dsn](std::string* error) { return odbc::Connection::open({dsn, "", "", {}}, error); };
    p.warm = [&warmed](odbc::Connection&, std::string*) {
        std::this_thread::sleep_for(100ms);
        ++warmed;
        return true;
    };
    p.work = [this](const RequestFrame& r, const TerminalSlot* s, odbc::Connection* c) { return (*probe)(r, s, c); };
    server = std::make_unique<Harness>(clock, 300, std::move(p));
    EXPECT_EQ(warmed.load(), 3);
    sim::Terminal t(server->port(), "127.0.0.3");
    EXPECT_EQ(ask(t), "1096");
}

TEST_P(Reconnect, AFailedWarmUpIsLoggedAndTheWorkerServesAllTheSame)
{
    PoolOptions p;
    const std::string dsn = db->dsn();
    p.open = [dsn](std::string* error) { return odbc::Connection::open({dsn, "", "", {}}, error); };
    p.warm = [](odbc::Connection&, std::string* error) {
        *error = "t_total: no such table";
        return false;
    };
    p.work = [this](const RequestFrame& r, const TerminalSlot* s, odbc::Connection* c) { return (*probe)(r, s, c); };
    server = std::make_unique<Harness>(clock, 300, std::move(p));
    sim::Terminal t(server->port(), "127.0.0.3");
    EXPECT_EQ(ask(t), "1096");
    EXPECT_TRUE(server->logged("ER DB接続の準備に失敗しました: t_total: no such table"));
}

// The server's own warm-up on the warehouse database.
TEST_P(Reconnect, TheServersWarmUpRunsCleanOnTheDatabase)
{
    start(db->dsn());
    sim::Terminal t(server->port(), "127.0.0.3");
    EXPECT_EQ(ask(t), "1096");
    for (const std::string& line : server->log()) EXPECT_EQ(line.find("準備に失敗"), std::string::npos) << line;
}

TEST_P(Reconnect, AWorkerWhoseSessionIsEndedOpensANewOne)
{
    if (GetParam() != Dialect::PostgreSQL) GTEST_SKIP() << "only a server ends sessions";
    start(db->dsn());
    sim::Terminal t(server->port(), "127.0.0.3");
    ASSERT_EQ(ask(t), "1096");
    std::string before = probe->session();
    db->query(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
        "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    EXPECT_EQ(ask(t), "1096");
    EXPECT_NE(probe->session(), before);
    EXPECT_TRUE(server->logged("ER DB接続が切断されました"));
    EXPECT_EQ(ask(t), "1096");
}

// A database file that is not there: the data source must not make an
// empty one in its place, or the server would run on without its data.
std::string addNoCreateDsn(const platform::testing::TempRoot& root, const std::string& file)
{
    std::string name = "floorlink_nocreate";
    std::ofstream ini(root.ini() / "odbc.ini", std::ios::app);
    ini << "\n[" << name << "]\nDriver=SQLite3\nDatabase=" << file << "\nTimeout=5000\nJournalMode=WAL\nNoCreat=1\n";
    return name;
}

TEST_P(Reconnect, AMissingDatabaseFileIsAnErrorReplyUntilItComesBack)
{
    if (GetParam() != Dialect::SQLite) GTEST_SKIP() << "a file database";
    namespace fs = std::filesystem;
    fs::path file = root.dat() / (db->dsn() + ".db"), away = root.tmp() / "moved.db";
    ASSERT_TRUE(fs::exists(file));
    std::string dsn = addNoCreateDsn(root, file.string());
    fs::rename(file, away);
    start(dsn);
    sim::Terminal t(server->port(), "127.0.0.3");
    EXPECT_EQ(ask(t), "1099/301");
    EXPECT_TRUE(server->logged("ER DB接続失敗：接続エラー"));
    EXPECT_FALSE(fs::exists(file)) << "an empty database was made in its place";
    fs::rename(away, file);
    EXPECT_EQ(askUntilAnswered(t), "1096");
}

// The installation's data source makes a missing file: the worker then
// holds an empty database, and must let it go once the real file is back.
TEST_P(Reconnect, AnEmptyFileMadeInPlaceOfTheDatabaseIsLetGo)
{
    if (GetParam() != Dialect::SQLite) GTEST_SKIP() << "a file database";
    namespace fs = std::filesystem;
    fs::path file = root.dat() / (db->dsn() + ".db"), away = root.tmp() / "moved.db";
    fs::rename(file, away);
    start(db->dsn());
    sim::Terminal t(server->port(), "127.0.0.3");
    EXPECT_EQ(ask(t), "1099/302");  // no t_stock in the file the driver made
    fs::rename(away, file);
    EXPECT_EQ(askUntilAnswered(t), "1096");
}

// The master lists loaded from each database and asked for over TCP, the
// replies checked by the simulator's own tables: every request runs in a
// transaction on a worker's connection to that database.
struct MasterCase {
    const char* name;
    const char* code;
    std::string fields;  // bytes 12 on: two blanks, the start entry
    std::string reply;   // the reply code
    std::string data;    // the data area
};

const MasterCase kMasterCases[] = {
    {"SuppliersFromTheFirst", "0023", "  0000", "1063",
     "02S1" + std::string(6, ' ') + "Supplier One" + std::string(28, ' ') + "\nS2" + std::string(46, ' ') + "\n"},
    {"SuppliersFromTheSecond", "0023", "  0001", "1063", "01S2" + std::string(46, ' ') + "\n"},
    {"SuppliersPastTheEnd", "0023", "  0002", "1069", "03120" + std::string(21, ' ')},
    {"Destinations", "0024", "  0000", "1064", "01D1" + std::string(6, ' ') + "Dest" + std::string(36, ' ') + "\n"},
    {"Time", "0091", "", "1096", "03202612312359" + std::string(12, ' ')},
};

void PrintTo(const MasterCase& c, std::ostream* os)
{
    *os << c.name;
}

class MastersOverTcp : public testing_db::OnBothDatabasesOf<std::tuple<Dialect, MasterCase>> {};

TEST_P(MastersOverTcp, AreAnsweredAsTheTerminalsTablesSay)
{
    const MasterCase& c = std::get<1>(GetParam());
    db->exec("INSERT INTO t_supply (code, name) VALUES ('S1', 'Supplier One'), ('S2', NULL)");
    db->exec("INSERT INTO t_dest (code, name) VALUES ('D1  ', 'Dest')");
    ServerData data = harness::harnessData();
    std::string error;
    ASSERT_TRUE(LoadSuppliers(*connection, data.suppliers, &error)) << error;
    ASSERT_TRUE(LoadDestinations(*connection, data.destinations, &error)) << error;
    // The independent order: the database's own, without a sort.
    auto suppliers = db->query("SELECT code FROM t_supply");
    ASSERT_EQ(suppliers.size(), 2u);
    ASSERT_EQ(suppliers[0][0], "S1") << "the cases expect the rows in the order they were written";
    PoolOptions pool;
    pool.size = 2;
    std::string dsn = db->dsn();
    pool.open = [dsn](std::string* e) { return odbc::Connection::open({dsn, "", "", {}}, e); };
    SharedClock clock;
    Harness server(clock, 300, std::move(pool), ServerOptions{}.sendQueueBytes, std::move(data));
    sim::Terminal t(server.port(), "127.0.0.6");
    ASSERT_TRUE(t.send(sim::request(3, c.code, c.fields)));
    std::optional<sim::Reply> r = t.reply();
    ASSERT_TRUE(r);
    EXPECT_EQ(sim::check(*r), "") << r->bytes;
    EXPECT_EQ(r->code(), c.reply);
    EXPECT_EQ(r->data(), c.data);
}

ON_BOTH_DATABASES_WITH(MastersOverTcp, kMasterCases);

// The simulator's stream cases with every frame run by a worker in a
// transaction on each database.
class StreamsOnDatabases : public testing_db::OnBothDatabasesOf<std::tuple<Dialect, streams::StreamCase>> {};

TEST_P(StreamsOnDatabases, EveryFrameIsAnsweredOnce)
{
    PoolOptions pool;
    pool.size = 2;
    std::string dsn = db->dsn();
    pool.open = [dsn](std::string* e) { return odbc::Connection::open({dsn, "", "", {}}, e); };
    SharedClock clock;
    Harness server(clock, 300, std::move(pool));
    ASSERT_TRUE(server.started());
    sim::Terminal t(server.port(), "127.0.0.3");
    std::vector<std::string> texts;
    streams::expectStream(t, std::get<1>(GetParam()), &texts);
    std::string all;
    for (const std::string& s : texts) all += s;
    EXPECT_NE(platform::testing::iconvProgram("CP932", "UTF-8", all), "<iconv failed>");
}

ON_BOTH_DATABASES_WITH(StreamsOnDatabases, streams::streamCases());

INSTANTIATE_TEST_SUITE_P(Databases, Reconnect, testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         [](const auto& info) { return info.param == Dialect::SQLite ? "SQLite" : "PostgreSQL"; });

}  // namespace
}  // namespace terminalserver
