// Terminals under load: 100 connections, ten for each of the ten terminal
// numbers, each sending a request and waiting for its reply as a terminal
// does. Goal: 10 000 requests/s with p99 under 5 ms. Reports requests/s
// and the 50th and 99th percentile of the round trip. The requests run on
// the database workers as the program runs them, each command one
// transaction: without a database, on SQLite (one worker) and on
// PostgreSQL (eight) when the test environment names a server
// (scripts/test's variables).
#include "sim/terminal_sim.h"
#include "terminalserver/server.h"

#include <platform/testing.h>

#include <QCoreApplication>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace terminalserver;
using Clock = std::chrono::steady_clock;
using platform::testing::Dialect;
using platform::testing::TestDatabase;

enum class Backend { None, SQLite, PostgreSQL };

// One database per kind for the whole run; nothing when PostgreSQL is not
// given.
const TestDatabase* database(Backend b)
{
    static platform::testing::TempRoot root;
    static std::unique_ptr<TestDatabase> sqlite = TestDatabase::sqlite(root);
    static std::unique_ptr<TestDatabase> pg = [] {
        std::string reason;
        return TestDatabase::postgres(root, &reason);
    }();
    return b == Backend::SQLite ? sqlite.get() : b == Backend::PostgreSQL ? pg.get() : nullptr;
}

PoolOptions poolFor(const TestDatabase* db)
{
    PoolOptions pool;
    if (!db) return pool;
    pool.size = defaultPoolSize(db->dialect() == Dialect::PostgreSQL ? dbbridge::odbc::Dbms::PostgreSQL
                                                                     : dbbridge::odbc::Dbms::SQLite);
    std::string dsn = db->dsn();
    pool.open = [dsn](std::string* error) { return dbbridge::odbc::Connection::open({dsn, "", "", {}}, error); };
    return pool;
}

class ServerOnItsThread {
public:
    explicit ServerOnItsThread(PoolOptions pool)
    {
        ServerOptions options;
        options.address = QHostAddress::LocalHost;
        options.port = 0;
        ServerData data;
        for (int n = 1; n < 100; ++n)
            data.warehouses[std::size_t(n)] = {"Warehouse", "11", "1", "1", "0", "1", "0", true};
        server_ = new TerminalServer(options, data, platform::SystemClock::instance(), nullptr, std::move(pool));
        server_->moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(
            server_, [this] { server_->start(); }, Qt::BlockingQueuedConnection);
        port_ = server_->port();
    }
    ~ServerOnItsThread()
    {
        QMetaObject::invokeMethod(
            server_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    int port() const { return port_; }
    int workers() const { return server_->workerCount(); }

private:
    QThread thread_;
    TerminalServer* server_;
    int port_ = 0;
};

void runTerminals(benchmark::State& state, const char* first, const char* second)
{
    const Backend backend = Backend(state.range(1));
    const TestDatabase* db = database(backend);
    if (backend != Backend::None && !db) {
        state.SkipWithError("no PostgreSQL server (run inside scripts/test's environment)");
        return;
    }
    ServerOnItsThread server(poolFor(db));
    constexpr int kConnections = 100;
    std::vector<std::unique_ptr<sim::Terminal>> terminals;
    for (int i = 0; i < kConnections; ++i)
        terminals.push_back(std::make_unique<sim::Terminal>(server.port(), "127.0.1." + std::to_string(i + 1)));
    const int requestsEach = int(state.range(0));
    std::vector<double> latencies;
    std::int64_t failures = 0;
    for (auto _ : state) {
        std::vector<std::vector<double>> perThread(kConnections);
        std::atomic<std::int64_t> failed{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < kConnections; ++i) {
            threads.emplace_back([&, i] {
                sim::Terminal& t = *terminals[std::size_t(i)];
                int number = i % 10 + 1;
                for (int k = 0; k < requestsEach; ++k) {
                    auto start = Clock::now();
                    if (!t.send(sim::request(number, k % 2 ? first : second)) || !t.reply()) ++failed;
                    perThread[std::size_t(i)].push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                }
            });
        }
        for (std::thread& th : threads) th.join();
        for (auto& v : perThread) latencies.insert(latencies.end(), v.begin(), v.end());
        failures += failed;
    }
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&](double p) {
        return latencies.empty() ? 0 : latencies[std::size_t(p * double(latencies.size() - 1))];
    };
    state.SetItemsProcessed(std::int64_t(latencies.size()));
    state.counters["requests_per_s"] = benchmark::Counter(double(latencies.size()), benchmark::Counter::kIsRate);
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["failures"] = double(failures);
    state.counters["workers"] = server.workers();
}

void BM_TimeAndWarehouses(benchmark::State& state)
{
    runTerminals(state, "0091", "0026");
}
BENCHMARK(BM_TimeAndWarehouses)
    ->ArgNames({"requests_each", "db"})
    ->Args({200, int(Backend::None)})
    ->Args({200, int(Backend::SQLite)})
    ->Args({200, int(Backend::PostgreSQL)})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
