// The terminal server on a thread of its own with its own event loop,
// listening on a loopback port, for the load benchmarks' terminals, and
// the report of their round trips.
// No figure of its own: the benchmarks that include it print their goal.
#pragma once

#include "terminalserver/server.h"

#include <platform/clock.h>
#include <platform/testing.h>

#include <QHostAddress>
#include <QThread>

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace terminalserver::bench {

// One database per kind for the whole run; nothing for PostgreSQL when the
// environment names no server.
inline const platform::testing::TestDatabase* BenchDatabase(platform::testing::Dialect d)
{
    static platform::testing::TempRoot root;
    static std::unique_ptr<platform::testing::TestDatabase> sqlite = platform::testing::TestDatabase::sqlite(root);
    static std::unique_ptr<platform::testing::TestDatabase> pg = [] {
        std::string reason;
        return platform::testing::TestDatabase::postgres(root, &reason);
    }();
    return d == platform::testing::Dialect::SQLite ? sqlite.get() : pg.get();
}

// The benchmark's database; nothing, with the benchmark skipped, when
// PostgreSQL is not given.
inline const platform::testing::TestDatabase* BenchDatabaseOrSkip(benchmark::State& state,
                                                                  platform::testing::Dialect d)
{
    const platform::testing::TestDatabase* db = BenchDatabase(d);
    if (!db) state.SkipWithError("no PostgreSQL server (run inside scripts/test's environment)");
    return db;
}

// The database workers as the program runs them on that database.
inline PoolOptions PoolOver(const platform::testing::TestDatabase& db)
{
    PoolOptions pool;
    pool.size = defaultPoolSize(db.dialect() == platform::testing::Dialect::PostgreSQL
                                    ? dbbridge::odbc::Dbms::PostgreSQL
                                    : dbbridge::odbc::Dbms::SQLite);
    std::string dsn = db.dsn();
    pool.open = [dsn](std::string* error) { return dbbridge::odbc::Connection::open({dsn, "", "", {}}, error); };
    return pool;
}

class ServerOnItsThread {
public:
    ServerOnItsThread(ServerData data, PoolOptions pool, LogSink log = nullptr)
    {
        ServerOptions options;
        options.address = QHostAddress::LocalHost;
        options.port = 0;
        server_ = new TerminalServer(options, data, platform::SystemClock::instance(), std::move(log), std::move(pool));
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
    // CPU time of the event loop's thread, in microseconds.
    double loopCpuUs()
    {
        double us = 0;
        QMetaObject::invokeMethod(
            server_,
            [&us] {
                timespec t{};
                ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
                us = double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
            },
            Qt::BlockingQueuedConnection);
        return us;
    }

private:
    QThread thread_;
    TerminalServer* server_;
    int port_ = 0;
};

// The round trips' 50th and 99th percentile in milliseconds, the rate and
// the requests that failed.
inline void ReportRoundTrips(benchmark::State& state, std::vector<double>& latencies, std::int64_t failures)
{
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&](double p) {
        return latencies.empty() ? 0 : latencies[std::size_t(p * double(latencies.size() - 1))];
    };
    state.SetItemsProcessed(std::int64_t(latencies.size()));
    state.counters["requests_per_s"] = benchmark::Counter(double(latencies.size()), benchmark::Counter::kIsRate);
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["failures"] = double(failures);
}

// A terminal's first requests after the server started are slower than
// all that follow, and the floor's first rounds queue behind them; the
// round trips after them are what the floor sees for the rest of the day.
constexpr std::size_t kColdRequests = 5;

// Each terminal's round trips past its cold ones, to those of the runs
// before.
inline void AddWarmRoundTrips(std::vector<double>& warm, const std::vector<std::vector<double>>& perTerminal)
{
    for (const std::vector<double>& v : perTerminal)
        if (v.size() > kColdRequests) warm.insert(warm.end(), v.begin() + std::ptrdiff_t(kColdRequests), v.end());
}

// Their 99th percentile in milliseconds, beside ReportRoundTrips' of all.
inline void ReportWarmRoundTrips(benchmark::State& state, std::vector<double>& warm)
{
    std::sort(warm.begin(), warm.end());
    state.counters["warm_p99_ms"] = warm.empty() ? 0 : warm[std::size_t(0.99 * double(warm.size() - 1))];
}

// Round trips by the moment they began, in milliseconds since the run's
// start: those of its first second, while the server's and the database's
// caches are cold, apart from all that follow.
struct RunTimeline {
    std::vector<double> firstSecond, later;
    // Per 100 ms of the runs: the slowest round trip begun in it.
    std::vector<double> slowestPerTenth;
};
constexpr double kFirstSecondMs = 1000;

// One run's round trips, each terminal's begun at startedMs[k] and taking
// latencies[k].
inline void AddToTimeline(RunTimeline& t, const std::vector<std::vector<double>>& startedMs,
                          const std::vector<std::vector<double>>& latencies)
{
    for (std::size_t i = 0; i < startedMs.size() && i < latencies.size(); ++i)
        for (std::size_t k = 0; k < startedMs[i].size() && k < latencies[i].size(); ++k) {
            (startedMs[i][k] < kFirstSecondMs ? t.firstSecond : t.later).push_back(latencies[i][k]);
            const std::size_t tenth = std::size_t(startedMs[i][k] / 100);
            if (t.slowestPerTenth.size() <= tenth) t.slowestPerTenth.resize(tenth + 1);
            t.slowestPerTenth[tenth] = std::max(t.slowestPerTenth[tenth], latencies[i][k]);
        }
}

// The 99th percentile of each part, beside ReportRoundTrips' of all; with
// WMS_BENCH_TIMELINE set, the slowest round trip of each tenth of a second
// on the standard error too.
inline void ReportTimeline(benchmark::State& state, RunTimeline& t)
{
    auto p99 = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[std::size_t(0.99 * double(v.size() - 1))];
    };
    state.counters["first_s_p99_ms"] = p99(t.firstSecond);
    state.counters["after_first_s_p99_ms"] = p99(t.later);
    state.counters["first_s_requests"] = double(t.firstSecond.size());
    if (!std::getenv("WMS_BENCH_TIMELINE")) return;
    std::fprintf(stderr, "slowest round trip per 100 ms:");
    for (double ms : t.slowestPerTenth) std::fprintf(stderr, " %.1f", ms);
    std::fprintf(stderr, "\n");
}

}  // namespace terminalserver::bench
