// Terminals under load: 100 connections, ten for each of the ten terminal
// numbers, each sending a request and waiting for its reply as a terminal
// does. Goal: 10 000 requests/s with p99 under 5 ms. Reports requests/s
// and the 50th and 99th percentile of the round trip. The requests run on
// the database workers as the program runs them, each command one
// transaction: without a database, on SQLite (one worker) and on
// PostgreSQL (eight) when the test environment names a server
// (scripts/test's variables).
//
// Two more arguments: idle connections that stay open beside the working
// ones (a request must cost the same with 1 000 of them), and the trace
// log written as the program writes it (log_bytes_per_request and
// log_us_per_request: the file's growth and the time spent writing it).
// The server on a thread of its own with its database workers, each terminal
// a thread of its own, on as many cores as the machine gives them, beside the
// database server when the run has one.
#include "server_thread.h"
#include "sim/terminal_sim.h"
#include "terminalserver/server.h"
#include "trace_log.h"

#include <platform/testing.h>

#include <QCoreApplication>
#include <QThread>

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {

using namespace terminalserver;
using terminalserver::bench::ServerOnItsThread;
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

// The trace log as Floorlink writes it through its library: one writer
// at a time, into a folder of its own; the time spent in it is summed.
class MeasuredTraceLog {
public:
    MeasuredTraceLog() { log_.setSettings({dir_.path() / "trace", 0, 128}); }
    LogSink sink()
    {
        return [this](std::string_view tag, std::string_view text) {
            std::lock_guard lock(mutex_);
            auto start = Clock::now();
            log_.write(tag, text);
            spent_ += Clock::now() - start;
        };
    }
    std::uintmax_t bytes() const
    {
        std::uintmax_t n = 0;
        std::error_code ec;
        for (const auto& f : std::filesystem::directory_iterator(dir_.path() / "trace", ec)) n += f.file_size(ec);
        return n;
    }
    double spentUs() const
    {
        std::lock_guard lock(mutex_);
        return std::chrono::duration<double, std::micro>(spent_).count();
    }

private:
    platform::testing::TempDir dir_;
    wmslog::TraceLog log_{platform::SystemClock::instance()};
    mutable std::mutex mutex_;
    Clock::duration spent_{};
};

void runTerminals(benchmark::State& state, const char* first, const char* second)
{
    const Backend backend = Backend(state.range(1));
    const TestDatabase* db = database(backend);
    if (backend != Backend::None && !db) {
        state.SkipWithError("no PostgreSQL server (run inside scripts/test's environment)");
        return;
    }
    std::unique_ptr<MeasuredTraceLog> trace = state.range(3) ? std::make_unique<MeasuredTraceLog>() : nullptr;
    ServerData data;
    for (int n = 1; n < 100; ++n) data.warehouses[std::size_t(n)] = {"Warehouse", "11", "1", "1", "0", "1", "0", true};
    ServerOnItsThread server(data, poolFor(db), trace ? trace->sink() : nullptr);
    constexpr int kConnections = 100;
    std::vector<std::unique_ptr<sim::Terminal>> terminals;
    for (int i = 0; i < kConnections; ++i)
        terminals.push_back(std::make_unique<sim::Terminal>(server.port(), "127.0.1." + std::to_string(i + 1)));
    // Each from an address of its own: the server keeps one connection per
    // address.
    std::vector<std::unique_ptr<sim::Terminal>> idle;
    for (int i = 0; i < int(state.range(2)); ++i)
        idle.push_back(std::make_unique<sim::Terminal>(
            server.port(), "127.2." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1)));
    const std::uintmax_t logBefore = trace ? trace->bytes() : 0;
    const double spentBefore = trace ? trace->spentUs() : 0;
    const double loopBefore = server.loopCpuUs();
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
    terminalserver::bench::ReportRoundTrips(state, latencies, failures);
    state.counters["workers"] = server.workers();
    // What a request costs the one event loop: it must not grow with the
    // connections that are open.
    if (!latencies.empty())
        state.counters["loop_cpu_us_per_request"] = (server.loopCpuUs() - loopBefore) / double(latencies.size());
    if (trace && !latencies.empty()) {
        const double n = double(latencies.size());
        state.counters["log_bytes_per_request"] = double(trace->bytes() - logBefore) / n;
        state.counters["log_us_per_request"] = (trace->spentUs() - spentBefore) / n;
    }
}

void BM_TimeAndWarehouses(benchmark::State& state)
{
    runTerminals(state, "0091", "0026");
}
BENCHMARK(BM_TimeAndWarehouses)
    ->ArgNames({"requests_each", "db", "idle", "log"})
    ->Args({200, int(Backend::None), 0, 0})
    ->Args({200, int(Backend::None), 1000, 0})
    ->Args({200, int(Backend::None), 0, 1})
    ->Args({200, int(Backend::SQLite), 0, 0})
    ->Args({200, int(Backend::PostgreSQL), 0, 0})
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
