// The floor's small requests under load: 100 connections, ten for each
// terminal number, each from its own loopback address, paced at 20
// requests/s per terminal with their requests spread evenly over the
// period (and once unpaced); on PostgreSQL (inside scripts/test's
// environment) with SQLite reported beside it. Goal: 2 000 requests/s or
// more with p99 under 20 ms. Reports requests/s, the 50th and 99th
// percentile of the round trip, the 99th of those past each terminal's
// first few (warm_p99_ms), and the 99th of those begun in the run's first
// second and after it (first_s_p99_ms, after_first_s_p99_ms: the server
// starts cold at each run).
//
// BM_ItemSearch: each searches items by keypad pattern (0009) among
// 50 000 item codes; every answer must be the count the pattern has.
//
// BM_Moves: each moves one unit of its own lot back and forth between two
// cells of its own (0061); every move must be done and the stock of each
// pair of cells must stay what it was (moves_lost_units).
//
// The server on a thread of its own with its database workers, each terminal
// a thread of its own, on as many cores as the machine gives them, beside the
// database server when the run has one.
#include "server_thread.h"
#include "sim/result_requests.h"
#include "sim/terminal_sim.h"
#include "terminalserver/server.h"

#include <platform/testing.h>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <thread>

namespace {

using namespace terminalserver;
using terminalserver::bench::ServerOnItsThread;
using Clock = std::chrono::steady_clock;
using platform::testing::Dialect;
using platform::testing::TestDatabase;

constexpr int kMostConnections = 100;
constexpr int kItems = 50000;
constexpr std::chrono::milliseconds kPacedPeriod{50};

// Warehouse 01 with free locations, every terminal working in it.
ServerOnItsThread serverOver(const TestDatabase& db)
{
    ServerData data;
    data.warehouses[1] = {"Warehouse", "11", "1", "1", "1", "1", "0", true};
    return {data, terminalserver::bench::PoolOver(db)};
}

// A request of connection c, its k-th; and whether its reply is right.
struct Load {
    std::function<std::string(int c, int k)> request;
    std::function<bool(int c, int k, const sim::Reply&)> right;
};

// Runs the connections' requests, paced or not, and adds their round trips
// and wrong or missing answers.
void runFloor(benchmark::State& state, const TestDatabase& db, int requestsEach, const Load& load,
              std::vector<double>& latencies, std::vector<double>& warm, terminalserver::bench::RunTimeline& timeline,
              std::int64_t& failures)
{
    const bool paced = state.range(1) != 0;
    ServerOnItsThread server = serverOver(db);
    std::vector<std::unique_ptr<sim::Terminal>> terminals;
    for (int i = 0; i < kMostConnections; ++i)
        terminals.push_back(std::make_unique<sim::Terminal>(server.port(), "127.0.5." + std::to_string(i + 1)));
    std::vector<std::vector<double>> perThread(kMostConnections), startedMs(kMostConnections);
    std::atomic<std::int64_t> failed{0};
    state.ResumeTiming();
    const Clock::time_point begin = Clock::now();
    std::vector<std::thread> threads;
    for (int i = 0; i < kMostConnections; ++i)
        threads.emplace_back([&, i] {
            sim::Terminal& t = *terminals[std::size_t(i)];
            auto next = begin + std::chrono::duration_cast<Clock::duration>(kPacedPeriod) * i / kMostConnections;
            for (int k = 0; k < requestsEach; ++k) {
                if (paced) {
                    std::this_thread::sleep_until(next);
                    next += kPacedPeriod;
                }
                const auto start = Clock::now();
                std::optional<sim::Reply> r;
                if (t.send(load.request(i, k))) r = t.reply();
                perThread[std::size_t(i)].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                startedMs[std::size_t(i)].push_back(std::chrono::duration<double, std::milli>(start - begin).count());
                if (!r || !load.right(i, k, *r)) ++failed;
            }
        });
    for (std::thread& th : threads) th.join();
    state.PauseTiming();
    for (auto& v : perThread) latencies.insert(latencies.end(), v.begin(), v.end());
    terminalserver::bench::AddWarmRoundTrips(warm, perThread);
    terminalserver::bench::AddToTimeline(timeline, startedMs, perThread);
    failures += failed;
}

// ---- The item search -------------------------------------------------------

// 50 000 codes of five characters from a fixed sequence, once per database.
void prepareItems(const TestDatabase& db)
{
    static std::set<const TestDatabase*> done;
    if (!done.insert(&db).second) return;
    db.exec("DELETE FROM t_item");
    const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-";
    std::uint32_t seed = 2026;
    std::set<std::string> codes;
    while (codes.size() < std::size_t(kItems)) {
        std::string code;
        for (int i = 0; i < 5; ++i) {
            seed = seed * 1103515245u + 12345u;
            code += alphabet[(seed >> 8) % alphabet.size()];
        }
        codes.insert(code);
    }
    std::string sql;
    int n = 0;
    for (const std::string& code : codes) {
        sql += std::string(sql.empty() ? "INSERT INTO t_item (code, type, stock_no) VALUES " : ", ") + "('" + code +
               "', 'T', '01')";
        if (++n % 1000 == 0) {
            db.exec(sql);
            sql.clear();
        }
    }
    if (!sql.empty()) db.exec(sql);
}

// Patterns of three keys: a few dozen matches each, or "-1" for more.
const std::vector<std::string> kPatterns{"234", "567", "890", "2A3", "K7Q", "99Z", "1-1", "0X5", "64M", "3E2"};

void BM_ItemSearch(benchmark::State& state)
{
    const TestDatabase* db = terminalserver::bench::BenchDatabaseOrSkip(state, Dialect(state.range(0)));
    if (!db) return;
    prepareItems(*db);
    // What each pattern answers when asked alone: the load must not change it.
    std::map<std::string, std::string> counts;
    {
        ServerOnItsThread server = serverOver(*db);
        sim::Terminal t(server.port(), "127.0.5.200");
        for (const std::string& p : kPatterns)
            if (t.send(sim::request(1, "0009", sim::searchFields(p), char('a' + counts.size()))))
                if (std::optional<sim::Reply> r = t.reply()) counts[p] = r->data().substr(2, 2);
    }
    const Load load{
        [](int c, int k) {
            return sim::request(c % 10 + 1, "0009", sim::searchFields(kPatterns[std::size_t(c + k) % kPatterns.size()]),
                                char('a' + k % 26));
        },
        [&](int c, int k, const sim::Reply& r) {
            return r.code() == "0020" && r.data().substr(2, 2) == counts[kPatterns[std::size_t(c + k) % kPatterns.size()]];
        }};
    std::vector<double> latencies, warm;
    terminalserver::bench::RunTimeline timeline;
    std::int64_t failures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        runFloor(state, *db, int(state.range(2)), load, latencies, warm, timeline, failures);
        state.ResumeTiming();
    }
    terminalserver::bench::ReportRoundTrips(state, latencies, failures);
    terminalserver::bench::ReportWarmRoundTrips(state, warm);
    terminalserver::bench::ReportTimeline(state, timeline);
    state.counters["patterns_answered_alone"] = double(counts.size());
}
BENCHMARK(BM_ItemSearch)
    ->ArgNames({"db", "paced", "requests_each"})
    ->Args({int(Dialect::PostgreSQL), 1, 40})
    ->Args({int(Dialect::PostgreSQL), 0, 40})
    ->Args({int(Dialect::SQLite), 1, 40})
    ->Args({int(Dialect::SQLite), 0, 40})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// ---- Moves between a terminal's own cells --------------------------------

// Connection c's cells "M%03dA" (1 000 of lot "L%03d") and "M%03dB".
constexpr long kUnitsEach = 1000;
void prepareMoves(const TestDatabase& db)
{
    db.exec("DELETE FROM t_detail");
    db.exec("DELETE FROM t_total");
    db.exec("DELETE FROM t_item WHERE code = 'MV'");
    db.exec("INSERT INTO t_item (code, type, stock_no, cellno) VALUES ('MV', 'T', '01', '')");
    std::string cells = "INSERT INTO t_total (stock_no, cellno, mixno) VALUES ";
    std::string stock = "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) VALUES ";
    for (int c = 0; c < kMostConnections; ++c) {
        char row[96];
        std::snprintf(row, sizeof row, "%s('01', 'M%03dA', '00'), ('01', 'M%03dB', '00')", c ? ", " : "", c, c);
        cells += row;
        std::snprintf(row, sizeof row, "%s('01', 'M%03dA', 'MV', 'T', 'L%03d', %ld)", c ? ", " : "", c, c, kUnitsEach);
        stock += row;
    }
    db.exec(cells);
    db.exec(stock);
}

void BM_Moves(benchmark::State& state)
{
    const TestDatabase* db = terminalserver::bench::BenchDatabaseOrSkip(state, Dialect(state.range(0)));
    if (!db) return;
    const Load load{[](int c, int k) {
                        char a[8], b[8], lot[8];
                        std::snprintf(a, sizeof a, "M%03dA", c);
                        std::snprintf(b, sizeof b, "M%03dB", c);
                        std::snprintf(lot, sizeof lot, "L%03d", c);
                        const bool out = k % 2 == 0;
                        // One unit, with two decimals: 100.
                        sim::MoveFields f{"MV", "T", "01", out ? a : b, "01", out ? b : a, lot, "", 100};
                        return sim::request(c % 10 + 1, "0061", sim::moveFields(f), char('a' + k % 26));
                    },
                    [](int, int, const sim::Reply& r) { return r.code() == "1055" && r.data().substr(2, 3) == "000"; }};
    std::vector<double> latencies, warm;
    terminalserver::bench::RunTimeline timeline;
    std::int64_t failures = 0, lost = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepareMoves(*db);
        runFloor(state, *db, int(state.range(2)), load, latencies, warm, timeline, failures);
        // Each pair of cells holds its 1 000 still.
        for (const auto& row : db->query("SELECT lotno, CAST(round(sum(realnum)) AS INTEGER) FROM t_detail "
                                         "WHERE item_code = 'MV' GROUP BY lotno"))
            lost += std::llabs(std::stoll(row[1]) - kUnitsEach);
        lost += std::llabs(
            std::stoll(db->query("SELECT count(DISTINCT lotno) FROM t_detail WHERE item_code = 'MV'")[0][0]) -
            kMostConnections);
        state.ResumeTiming();
    }
    terminalserver::bench::ReportRoundTrips(state, latencies, failures);
    terminalserver::bench::ReportWarmRoundTrips(state, warm);
    terminalserver::bench::ReportTimeline(state, timeline);
    state.counters["moves_lost_units"] = double(lost);
}
BENCHMARK(BM_Moves)
    ->ArgNames({"db", "paced", "requests_each"})
    ->Args({int(Dialect::PostgreSQL), 1, 40})
    ->Args({int(Dialect::PostgreSQL), 0, 40})
    ->Args({int(Dialect::SQLite), 1, 40})
    ->Args({int(Dialect::SQLite), 0, 40})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
