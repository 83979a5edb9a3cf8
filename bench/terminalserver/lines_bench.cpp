// Terminals working lines under load: 100 connections, ten for each
// terminal number, each from its own loopback address and on orders of its
// own. Paced at 20 requests/s per terminal, their requests spread evenly
// over the period, and once unpaced; on PostgreSQL (inside scripts/test's
// environment) and SQLite. Goal: 2 000 requests/s
// or more with p99 under 20 ms. Reports requests/s and the 50th and 99th
// percentile of the round trip, and the 99th of those past each terminal's
// first few after the server's start (warm_p99_ms); the stocktaking also
// the 99th of those begun in the run's first second and after it
// (first_s_p99_ms, after_first_s_p99_ms; its run is about one second).
//
// BM_GoodsOutLines: each asks for the next line of its slip (0032) until
// its run is done, as a picker does; no line may go out twice and every
// line handed out must be marked.
//
// BM_GoodsRoad: the whole goods road, 0003 to 0013 (see below).
//
// BM_Stocktaking: each counts a stocktaking order of its own, line by
// line: it asks for the order's next line (0035; ten connections share a
// terminal number, and with it the number's current order, so each names
// its own) and sends the line's count (0015); every line must be counted
// once and the stock rows must hold the counts sent.
//
// BM_ResultsAndLots: each records a lot for a goods-in line and sends its
// result, then a lot for a goods-out line and its result (0043, 0011,
// 0044, 0013), booking stock into and out of its own cell; the moves must
// sum to the change of stock, and every line must be finished once.
// The server on a thread of its own with its database workers, each terminal
// a thread of its own, on as many cores as the machine gives them, beside the
// database server when the run has one.
#include "server_thread.h"
#include "sim/result_requests.h"
#include "sim/terminal_sim.h"
#include "terminalserver/server.h"

#include <platform/testing.h>

#include <QCoreApplication>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>

namespace {

using namespace terminalserver;
using terminalserver::bench::ServerOnItsThread;
using Clock = std::chrono::steady_clock;
using platform::testing::Dialect;
using platform::testing::TestDatabase;

constexpr int kMostConnections = 100;

// A slip per connection ("B000" to "B099"), lines enough for every
// iteration, all untouched again before each run.
void prepare(const TestDatabase& db, int linesEach)
{
    db.exec("DELETE FROM t_output");
    db.exec("DELETE FROM t_item");
    db.exec("INSERT INTO t_item (code, type, name) VALUES ('A', 'T', 'item')");
    for (int c = 0; c < kMostConnections; ++c) {
        std::string sql =
            "INSERT INTO t_output (orderno, indexno, item_code, item_type, stock_no, cell_no, status, "
            "procflag, denotenum) VALUES ";
        for (int i = 1; i <= linesEach; ++i) {
            char row[96];
            std::snprintf(row, sizeof row, "%s('B%03d', %d, 'A', 'T', '01', 'C%05d', '0', '1', 1)", i > 1 ? ", " : "",
                          c, i, i);
            sql += row;
        }
        db.exec(sql);
    }
}

// The terminals of a run, each from an address of its own in the block
// (the server keeps one connection per address).
std::vector<std::unique_ptr<sim::Terminal>> terminalsOn(const ServerOnItsThread& server, int count,
                                                        const std::string& block)
{
    std::vector<std::unique_ptr<sim::Terminal>> terminals;
    for (int i = 0; i < count; ++i)
        terminals.push_back(std::make_unique<sim::Terminal>(server.port(), block + std::to_string(i + 1)));
    return terminals;
}

// The server over the benchmark's database, warehouse 1 set up.
ServerOnItsThread serverOver(const TestDatabase& db)
{
    ServerData data;
    data.warehouses[1] = {"Warehouse", "11", "1", "1", "0", "1", "0", true};
    return {data, terminalserver::bench::PoolOver(db)};
}

// Terminals are worked by people, each at their own moment: a paced
// terminal's first request comes its share of the period after the one
// before it, so that the server sees requests at an even rate and not the
// whole floor in the same instant every period.
constexpr std::chrono::milliseconds kPacedPeriod{50};

Clock::time_point firstRequestAt(Clock::time_point begin, int terminal, int terminals)
{
    return begin + std::chrono::duration_cast<Clock::duration>(kPacedPeriod) * terminal / terminals;
}

void BM_GoodsOutLines(benchmark::State& state)
{
    const TestDatabase* db = terminalserver::bench::BenchDatabaseOrSkip(state, Dialect(state.range(1)));
    if (!db) return;
    const int requestsEach = int(state.range(0));
    const bool paced = state.range(2) != 0;
    // One terminal alone shows what a request costs without waiting.
    const int kConnections = int(state.range(3));
    std::vector<double> latencies, warm;
    std::int64_t failures = 0, twice = 0, unmarked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare(*db, requestsEach);
        ServerOnItsThread server = serverOver(*db);
        std::vector<std::unique_ptr<sim::Terminal>> terminals = terminalsOn(server, kConnections, "127.0.3.");
        std::vector<std::vector<double>> perThread(kConnections);
        std::vector<std::vector<long>> handed(kConnections);
        std::atomic<std::int64_t> failed{0};
        state.ResumeTiming();
        const Clock::time_point begin = Clock::now();
        std::vector<std::thread> threads;
        for (int i = 0; i < kConnections; ++i) {
            threads.emplace_back([&, i] {
                sim::Terminal& t = *terminals[std::size_t(i)];
                char slip[8];
                std::snprintf(slip, sizeof slip, "B%03d", i);
                auto next = firstRequestAt(begin, i, kConnections);
                for (int k = 0; k < requestsEach; ++k) {
                    if (paced) {
                        std::this_thread::sleep_until(next);
                        next += kPacedPeriod;
                    }
                    auto start = Clock::now();
                    // The own byte changes, so no request is taken for a repeat.
                    const char own = char('a' + k % 26);
                    std::optional<sim::Reply> r;
                    if (t.send(sim::lineRequest(i % 10 + 1, "0032", {slip, "", "01", false}, own))) r = t.reply();
                    perThread[std::size_t(i)].push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                    std::optional<sim::LineShown> line = r ? sim::readLine(*r) : std::nullopt;
                    if (line)
                        handed[std::size_t(i)].push_back(line->index);
                    else
                        ++failed;
                }
            });
        }
        for (std::thread& th : threads) th.join();
        state.PauseTiming();
        for (auto& v : perThread) latencies.insert(latencies.end(), v.begin(), v.end());
        terminalserver::bench::AddWarmRoundTrips(warm, perThread);
        failures += failed;
        for (const auto& h : handed) twice += std::int64_t(h.size() - std::set<long>(h.begin(), h.end()).size());
        std::int64_t marked = std::stoll(db->query("SELECT COUNT(*) FROM t_output WHERE status = '1'")[0][0]);
        std::int64_t gotLines = 0;
        for (const auto& h : handed) gotLines += std::int64_t(h.size());
        unmarked += gotLines - marked;
        state.ResumeTiming();
    }
    terminalserver::bench::ReportRoundTrips(state, latencies, failures);
    terminalserver::bench::ReportWarmRoundTrips(state, warm);
    state.counters["lines_out_twice"] = double(twice);
    state.counters["handed_not_marked"] = double(unmarked);
}
BENCHMARK(BM_GoodsOutLines)
    ->ArgNames({"requests_each", "db", "paced", "terminals"})
    ->Args({40, int(Dialect::PostgreSQL), 1, kMostConnections})
    ->Args({40, int(Dialect::PostgreSQL), 0, kMostConnections})
    ->Args({40, int(Dialect::PostgreSQL), 0, 1})
    ->Args({40, int(Dialect::SQLite), 1, kMostConnections})
    ->Args({40, int(Dialect::SQLite), 0, kMostConnections})
    ->Args({40, int(Dialect::SQLite), 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// Per connection c a cell "K%03d", goods-in lines of order "I%03d" and
// goods-out lines of order "O%03d", each out on its terminal, and stock of
// 1 000 in the cell's lot.
void prepareResults(const TestDatabase& db, int cycles)
{
    for (const char* table : {"t_input", "t_output", "t_input_detail", "t_output_detail", "t_detail", "t_total"})
        db.exec(std::string("DELETE FROM ") + table);
    std::string cells = "INSERT INTO t_total (stock_no, cellno, mixno) VALUES ";
    std::string stock =
        "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, innum, outnum) VALUES ";
    for (int c = 0; c < kMostConnections; ++c) {
        char row[128];
        std::snprintf(row, sizeof row, "%s('01', 'K%03d', '00')", c ? ", " : "", c);
        cells += row;
        std::snprintf(row, sizeof row, "%s('01', 'K%03d', 'A', 'T', 'L%03d', 1000, 0, 0)", c ? ", " : "", c, c);
        stock += row;
        for (const char* side : {"t_input", "t_output"}) {
            std::string sql = std::string("INSERT INTO ") + side +
                              " (orderno, indexno, item_code, item_type, stock_no, status, procflag, typeflag, "
                              "denotenum) VALUES ";
            for (int i = 1; i <= cycles; ++i) {
                std::snprintf(row, sizeof row, "%s('%c%03d', %d, 'A', 'T', '01', '1', '1', '0', 1)", i > 1 ? ", " : "",
                              side[2] == 'i' ? 'I' : 'O', c, i);
                sql += row;
            }
            db.exec(sql);
        }
    }
    db.exec(cells);
    db.exec(stock);
}

// Whole units of a column's sum over a table.
std::int64_t sumOf(const TestDatabase& db, const std::string& what)
{
    const std::string v =
        db.query("SELECT CAST(round(coalesce(sum(" + what + "), 0)) AS INTEGER) " + "FROM t_detail")[0][0];
    return std::stoll(v);
}

// One goods-in and one goods-out line of a cycle: their lots and results.
constexpr long kInUnits = 5, kOutUnits = 2;
std::vector<std::string> cycleRequests(int connection, int cycle)
{
    const int number = connection % 10 + 1;
    char cell[8], lot[8], in[8], out[8];
    std::snprintf(cell, sizeof cell, "K%03d", connection);
    std::snprintf(lot, sizeof lot, "L%03d", connection);
    std::snprintf(in, sizeof in, "I%03d", connection);
    std::snprintf(out, sizeof out, "O%03d", connection);
    std::vector<std::string> frames;
    for (const auto& [order, units, lotCode, resultCode] :
         {std::tuple{in, kInUnits, "0043", "0011"}, std::tuple{out, kOutUnits, "0044", "0013"}}) {
        sim::LotFields l;
        l.itemCode = "A";
        l.itemType = "T";
        l.orderNo = order;
        l.indexNo = cycle;
        l.cellNo = cell;
        l.lotNo = lot;
        l.subindex = 1;
        l.quantity = units * 100;
        frames.push_back(sim::request(number, lotCode, sim::lotFields(l)));
        sim::ResultFields r;
        r.itemCode = "A";
        r.itemType = "T";
        r.orderNo = order;
        r.indexNo = cycle;
        r.quantity = units * 100;
        r.reasonCode = "1001";
        frames.push_back(sim::request(number, resultCode, sim::resultFields(r)));
    }
    return frames;
}

void BM_ResultsAndLots(benchmark::State& state)
{
    const TestDatabase* db = terminalserver::bench::BenchDatabaseOrSkip(state, Dialect(state.range(1)));
    if (!db) return;
    const int cycles = int(state.range(0));
    const bool paced = state.range(2) != 0;
    const int kConnections = int(state.range(3));
    std::vector<double> latencies, warm;
    std::int64_t failures = 0, stockOff = 0, inOff = 0, unfinished = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepareResults(*db, cycles);
        const std::int64_t stockBefore = sumOf(*db, "realnum");
        ServerOnItsThread server = serverOver(*db);
        std::vector<std::unique_ptr<sim::Terminal>> terminals = terminalsOn(server, kConnections, "127.0.4.");
        std::vector<std::vector<double>> perThread(kConnections);
        std::atomic<std::int64_t> failed{0}, movedIn{0}, movedOut{0};
        state.ResumeTiming();
        const Clock::time_point begin = Clock::now();
        std::vector<std::thread> threads;
        for (int i = 0; i < kConnections; ++i) {
            threads.emplace_back([&, i] {
                sim::Terminal& t = *terminals[std::size_t(i)];
                auto next = firstRequestAt(begin, i, kConnections);
                for (int k = 1; k <= cycles; ++k) {
                    const std::vector<std::string> frames = cycleRequests(i, k);
                    // A result books the lot its line holds: none when the
                    // lot was refused.
                    bool lotKept = false;
                    for (std::size_t f = 0; f < frames.size(); ++f) {
                        if (paced) {
                            std::this_thread::sleep_until(next);
                            next += kPacedPeriod;
                        }
                        auto start = Clock::now();
                        std::optional<sim::Reply> r;
                        if (t.send(frames[f])) r = t.reply();
                        perThread[std::size_t(i)].push_back(
                            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                        // The command's own reply with code 000; an error reply
                        // (1099: the database refused, conflicts past the last
                        // try) holds other digits at that place.
                        const bool answered = r && r->code() != "1099" && r->data().substr(2, 3) == "000";
                        if (!answered) ++failed;
                        if (f % 2 == 0) {
                            lotKept = answered;
                        } else if (answered && lotKept) {
                            (f == 1 ? movedIn : movedOut) += f == 1 ? kInUnits : kOutUnits;
                        }
                    }
                }
            });
        }
        for (std::thread& th : threads) th.join();
        state.PauseTiming();
        for (auto& v : perThread) latencies.insert(latencies.end(), v.begin(), v.end());
        terminalserver::bench::AddWarmRoundTrips(warm, perThread);
        failures += failed;
        // What the answered results moved against what the stock shows.
        stockOff += std::llabs(sumOf(*db, "realnum") - stockBefore - (movedIn - movedOut));
        inOff += std::llabs(sumOf(*db, "innum") - movedIn) + std::llabs(sumOf(*db, "outnum") - movedOut);
        for (const char* side : {"t_input", "t_output"})
            unfinished += std::stoll(db->query(std::string("SELECT COUNT(*) FROM ") + side +
                                               " WHERE status <> '3' AND substr(orderno, 2) < '" +
                                               std::to_string(1000 + kConnections).substr(1) + "'")[0][0]);
        state.ResumeTiming();
    }
    terminalserver::bench::ReportRoundTrips(state, latencies, failures);
    terminalserver::bench::ReportWarmRoundTrips(state, warm);
    state.counters["stock_off_units"] = double(stockOff);
    state.counters["moves_off_units"] = double(inOff);
    state.counters["lines_unfinished"] = double(unfinished);
}
BENCHMARK(BM_ResultsAndLots)
    ->ArgNames({"cycles", "db", "paced", "terminals"})
    ->Args({10, int(Dialect::PostgreSQL), 1, kMostConnections})
    ->Args({10, int(Dialect::PostgreSQL), 0, kMostConnections})
    ->Args({10, int(Dialect::PostgreSQL), 0, 1})
    ->Args({10, int(Dialect::SQLite), 1, kMostConnections})
    ->Args({10, int(Dialect::SQLite), 0, kMostConnections})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// The whole goods road of a floor: each terminal takes its next goods-in
// line by item (0003), records its lot (0043) and result (0011), then the
// same for a goods-out line (0004, 0044, 0013), on orders of its own of
// kRoadLines lines each. The goods-in lots go into 5 cells the terminals
// share, and the goods-out lots come from 5 lots they share, so that
// bookings of different terminals meet on the same stock rows. Paced at 20
// requests/s per terminal; with 10 terminals (a site's terminal numbers)
// and 100 (the headroom of a server several sites or a burst share), on
// both databases. Goal: 2 000 requests/s at 100 terminals and p99 under
// 20 ms at both counts. At the end the stock must have moved by exactly
// what the answered results booked, and every line worked must be done.
constexpr int kRoadLines = 130;
constexpr int kSharedCells = 5;
constexpr long kRoadInUnits = 5, kRoadOutUnits = 2;

void prepareRoad(const TestDatabase& db, int terminals)
{
    for (const char* table : {"t_input", "t_output", "t_input_detail", "t_output_detail", "t_detail", "t_total"})
        db.exec(std::string("DELETE FROM ") + table);
    db.exec("DELETE FROM t_item");
    db.exec("INSERT INTO t_item (code, type, name) VALUES ('A', 'T', 'item')");
    std::string cells = "INSERT INTO t_total (stock_no, cellno, mixno) VALUES ";
    std::string stock =
        "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, innum, outnum) VALUES ";
    for (int s = 0; s < kSharedCells; ++s) {
        char row[128];
        std::snprintf(row, sizeof row, "%s('01', 'G%d', '00'), ('01', 'Q%d', '00')", s ? ", " : "", s, s);
        cells += row;
        std::snprintf(row, sizeof row, "%s('01', 'Q%d', 'A', 'T', 'S%d', 1000000, 0, 0)", s ? ", " : "", s, s);
        stock += row;
    }
    db.exec(cells);
    db.exec(stock);
    for (int c = 0; c < terminals; ++c) {
        for (const char* side : {"t_input", "t_output"}) {
            std::string sql = std::string("INSERT INTO ") + side +
                              " (orderno, indexno, item_code, item_type, stock_no, cell_no, status, procflag, "
                              "typeflag, denotenum) VALUES ";
            for (int i = 1; i <= kRoadLines; ++i) {
                char row[128];
                std::snprintf(row, sizeof row, "%s('%c%03d', %d, 'A', 'T', '01', 'C%03d', '0', '1', '0', 1)",
                              i > 1 ? ", " : "", side[2] == 'i' ? 'I' : 'O', c, i, i);
                sql += row;
            }
            db.exec(sql);
        }
    }
}

// One side of a road cycle: the line request, then the lot and the result
// of the line it handed out. Moved: the units the result booked (0 when
// any of the three was refused).
struct RoadSide {
    const char* lineCode;
    const char* lotCode;
    const char* resultCode;
    char orderLetter;
    long units;
};
constexpr RoadSide kRoadSides[] = {
    {.lineCode = "0003", .lotCode = "0043", .resultCode = "0011", .orderLetter = 'I', .units = kRoadInUnits},
    {.lineCode = "0004", .lotCode = "0044", .resultCode = "0013", .orderLetter = 'O', .units = kRoadOutUnits},
};

void BM_GoodsRoad(benchmark::State& state)
{
    const TestDatabase* db = terminalserver::bench::BenchDatabaseOrSkip(state, Dialect(state.range(1)));
    if (!db) return;
    const int cycles = int(state.range(0));
    const int kConnections = int(state.range(2));
    std::vector<double> latencies, warm;
    std::int64_t failures = 0, stockOff = 0, movesOff = 0, unfinished = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepareRoad(*db, kConnections);
        const std::int64_t stockBefore = sumOf(*db, "realnum");
        ServerOnItsThread server = serverOver(*db);
        std::vector<std::unique_ptr<sim::Terminal>> terminals = terminalsOn(server, kConnections, "127.0.5.");
        std::vector<std::vector<double>> perThread(kConnections);
        std::atomic<std::int64_t> failed{0}, movedIn{0}, movedOut{0}, worked{0};
        state.ResumeTiming();
        const Clock::time_point begin = Clock::now();
        std::vector<std::thread> threads;
        for (int i = 0; i < kConnections; ++i) {
            threads.emplace_back([&, i] {
                sim::Terminal& t = *terminals[std::size_t(i)];
                const int number = i % 10 + 1;
                auto next = firstRequestAt(begin, i, kConnections);
                int sent = 0;
                // One request, paced; the reply when it came.
                auto ask = [&](const std::string& frame) {
                    std::this_thread::sleep_until(next);
                    next += kPacedPeriod;
                    ++sent;
                    auto start = Clock::now();
                    std::optional<sim::Reply> r;
                    if (t.send(frame)) r = t.reply();
                    perThread[std::size_t(i)].push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                    return r;
                };
                auto done = [](const std::optional<sim::Reply>& r) {
                    return r && r->code() != "1099" && r->data().substr(2, 3) == "000";
                };
                for (int k = 0; k < cycles; ++k) {
                    for (const RoadSide& side : kRoadSides) {
                        char order[8], cell[8], lot[8];
                        std::snprintf(order, sizeof order, "%c%03d", side.orderLetter, i);
                        const bool in = side.orderLetter == 'I';
                        std::snprintf(cell, sizeof cell, "%c%d", in ? 'G' : 'Q', i % kSharedCells);
                        // A cell holds one lot: the terminals that share it book the same one.
                        std::snprintf(lot, sizeof lot, "%c%d", in ? 'L' : 'S', i % kSharedCells);
                        // The own byte changes, so no request is taken for a repeat.
                        const char own = char('a' + sent % 26);
                        std::optional<sim::Reply> r =
                            ask(sim::lineRequest(number, side.lineCode, {order, "A", "01", false}, own));
                        std::optional<sim::LineShown> line = r ? sim::readLine(*r) : std::nullopt;
                        if (!line) {
                            ++failed;
                            continue;
                        }
                        ++worked;
                        sim::LotFields l;
                        l.itemCode = "A";
                        l.itemType = "T";
                        l.orderNo = order;
                        l.indexNo = line->index;
                        l.cellNo = cell;
                        l.lotNo = lot;
                        l.subindex = 1;
                        l.quantity = side.units * 100;
                        const bool lotKept = done(ask(sim::request(number, side.lotCode, sim::lotFields(l))));
                        if (!lotKept) ++failed;
                        sim::ResultFields res;
                        res.itemCode = "A";
                        res.itemType = "T";
                        res.orderNo = order;
                        res.indexNo = line->index;
                        res.quantity = side.units * 100;
                        res.reasonCode = "1001";
                        const bool booked = done(ask(sim::request(number, side.resultCode, sim::resultFields(res))));
                        if (!booked) ++failed;
                        // A result books the lot its line holds: none when the lot was refused.
                        if (booked && lotKept) (in ? movedIn : movedOut) += side.units;
                    }
                }
            });
        }
        for (std::thread& th : threads) th.join();
        state.PauseTiming();
        for (auto& v : perThread) latencies.insert(latencies.end(), v.begin(), v.end());
        terminalserver::bench::AddWarmRoundTrips(warm, perThread);
        failures += failed;
        stockOff += std::llabs(sumOf(*db, "realnum") - stockBefore - (movedIn - movedOut));
        movesOff += std::llabs(sumOf(*db, "innum") - movedIn) + std::llabs(sumOf(*db, "outnum") - movedOut);
        std::int64_t finished = 0;
        for (const char* side : {"t_input", "t_output"})
            finished +=
                std::stoll(db->query(std::string("SELECT COUNT(*) FROM ") + side + " WHERE status = '3'")[0][0]);
        unfinished += worked - finished;
        state.ResumeTiming();
    }
    terminalserver::bench::ReportRoundTrips(state, latencies, failures);
    terminalserver::bench::ReportWarmRoundTrips(state, warm);
    state.counters["stock_off_units"] = double(stockOff);
    state.counters["moves_off_units"] = double(movesOff);
    state.counters["lines_unfinished"] = double(unfinished);
}
BENCHMARK(BM_GoodsRoad)
    ->ArgNames({"cycles", "db", "terminals"})
    ->Args({15, int(Dialect::PostgreSQL), 10})
    ->Args({15, int(Dialect::PostgreSQL), kMostConnections})
    ->Args({15, int(Dialect::SQLite), 10})
    ->Args({15, int(Dialect::SQLite), kMostConnections})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

// Per connection c a stocktaking order "S%03d" of untouched lines, line k
// on its own stock row (cell "K%03d", lot "L%03d-k") holding 1 000.
void prepareCounts(const TestDatabase& db, int lines)
{
    for (const char* table : {"t_check", "t_detail", "t_total"}) db.exec(std::string("DELETE FROM ") + table);
    for (int c = 0; c < kMostConnections; ++c) {
        std::string check =
            "INSERT INTO t_check (orderno, indexno, item_code, item_type, stock_no, cell_no, lotno, status, procflag) "
            "VALUES ";
        std::string stock =
            "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, innum, outnum) VALUES ";
        for (int k = 1; k <= lines; ++k) {
            char row[128];
            std::snprintf(row, sizeof row, "%s('S%03d', %d, 'A', 'T', '01', 'K%03d', 'L%03d-%d', '0', '1')",
                          k > 1 ? ", " : "", c, k, c, c, k);
            check += row;
            std::snprintf(row, sizeof row, "%s('01', 'K%03d', 'A', 'T', 'L%03d-%d', 1000, 0, 0)", k > 1 ? ", " : "", c,
                          c, k);
            stock += row;
        }
        db.exec(check);
        db.exec(stock);
    }
}

// The count a connection sends for a line, in hundredths.
long countOf(int connection, long index)
{
    return (connection * 7 + index * 3) % 900 + 100;
}

void BM_Stocktaking(benchmark::State& state)
{
    const TestDatabase* db = terminalserver::bench::BenchDatabaseOrSkip(state, Dialect(state.range(1)));
    if (!db) return;
    const int lines = int(state.range(0));
    const bool paced = state.range(2) != 0;
    const int kConnections = int(state.range(3));
    std::vector<double> latencies, warm;
    terminalserver::bench::RunTimeline timeline;
    std::int64_t failures = 0, countsOff = 0, uncounted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepareCounts(*db, lines);
        ServerOnItsThread server = serverOver(*db);
        std::vector<std::unique_ptr<sim::Terminal>> terminals = terminalsOn(server, kConnections, "127.0.6.");
        std::vector<std::vector<double>> perThread(kConnections), startedMs(kConnections);
        std::atomic<std::int64_t> failed{0}, hundredthsSent{0};
        state.ResumeTiming();
        const Clock::time_point begin = Clock::now();
        std::vector<std::thread> threads;
        for (int i = 0; i < kConnections; ++i) {
            threads.emplace_back([&, i] {
                sim::Terminal& t = *terminals[std::size_t(i)];
                const int number = i % 10 + 1;
                char order[8];
                std::snprintf(order, sizeof order, "S%03d", i);
                auto next = firstRequestAt(begin, i, kConnections);
                char own = 'a';
                auto roundTrip = [&](const std::string& frame) {
                    if (paced) {
                        std::this_thread::sleep_until(next);
                        next += kPacedPeriod;
                    }
                    auto start = Clock::now();
                    std::optional<sim::Reply> r;
                    if (t.send(frame)) r = t.reply();
                    perThread[std::size_t(i)].push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                    startedMs[std::size_t(i)].push_back(
                        std::chrono::duration<double, std::milli>(start - begin).count());
                    return r;
                };
                for (int k = 1; k <= lines; ++k) {
                    const std::optional<sim::Reply> asked =
                        roundTrip(sim::request(number, "0035", sim::checkLineFields(order), own));
                    own = own == 'z' ? 'a' : char(own + 1);
                    const std::optional<sim::CheckLineShown> line = asked ? sim::readCheckLine(*asked) : std::nullopt;
                    if (!line) {
                        ++failed;
                        continue;
                    }
                    sim::CountFields f;
                    f.stockNo = line->warehouse;
                    f.cellNo = line->cell;
                    f.itemCode = line->itemCode;
                    f.itemType = "T";
                    f.lotNo = line->lotNo;
                    f.indexNo = line->index;
                    f.orderNo = order;
                    f.quantity = countOf(i, line->index);
                    const std::optional<sim::Reply> counted =
                        roundTrip(sim::request(number, "0015", sim::countFields(f), own));
                    own = own == 'z' ? 'a' : char(own + 1);
                    if (counted && counted->code() == "1055" && counted->data().substr(2, 3) == "000")
                        hundredthsSent += f.quantity;
                    else
                        ++failed;
                }
            });
        }
        for (std::thread& th : threads) th.join();
        state.PauseTiming();
        for (auto& v : perThread) latencies.insert(latencies.end(), v.begin(), v.end());
        terminalserver::bench::AddWarmRoundTrips(warm, perThread);
        terminalserver::bench::AddToTimeline(timeline, startedMs, perThread);
        failures += failed;
        // The counted rows hold what was sent; each line counted once.
        const std::string upTo = std::to_string(1000 + kConnections).substr(1);
        const std::int64_t held = std::stoll(
            db->query("SELECT CAST(round(coalesce(sum(d.realnum), 0) * 100) AS INTEGER) FROM t_detail d JOIN t_check c "
                      "ON c.stock_no = d.stock_no AND c.cell_no = d.cellno AND c.lotno = d.lotno "
                      "WHERE c.status = '3' AND substr(c.orderno, 2) < '" +
                      upTo + "'")[0][0]);
        countsOff += std::llabs(held - hundredthsSent);
        uncounted += std::stoll(db->query(
            "SELECT COUNT(*) FROM t_check WHERE status <> '3' AND substr(orderno, 2) < '" + upTo + "'")[0][0]);
        state.ResumeTiming();
    }
    terminalserver::bench::ReportRoundTrips(state, latencies, failures);
    terminalserver::bench::ReportWarmRoundTrips(state, warm);
    terminalserver::bench::ReportTimeline(state, timeline);
    state.counters["counts_off_hundredths"] = double(countsOff);
    state.counters["lines_uncounted"] = double(uncounted);
}
BENCHMARK(BM_Stocktaking)
    ->ArgNames({"lines", "db", "paced", "terminals"})
    ->Args({10, int(Dialect::PostgreSQL), 1, kMostConnections})
    ->Args({10, int(Dialect::PostgreSQL), 0, kMostConnections})
    ->Args({10, int(Dialect::SQLite), 1, kMostConnections})
    ->Args({10, int(Dialect::SQLite), 0, kMostConnections})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
