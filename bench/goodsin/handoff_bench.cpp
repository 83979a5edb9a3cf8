// The item labels handed to the label suite: the label query over an order
// of 2 000 unprocessed lines, each with its part, supplier, reason and
// stock row, read, made safe and written in CP932 under a temporary name,
// then linked to its time-of-day name (goal: under 1 s). PostgreSQL runs
// when the test environment names a server (scripts/test's variables).
// One core for the benchmark's thread (SQLite inside it; PostgreSQL's server
// works beside it).
#include "../support/goal.h"
#include "../support/warehouse_db.h"
#include "platform/ui/message.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodsin/item_labels.h"
#include "warehouse/goodslines/label_handoff.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

using namespace bench_db;

constexpr int kLines = 2000;
constexpr double kGoalMs = 1000;

void fill(TestDatabase& db)
{
    db.exec("INSERT INTO t_stock (stockno, name, type, flag1, callout) VALUES ('01', '部品倉庫', '2', '0', '11')");
    db.exec(
        "INSERT INTO t_item (code, type, name, stock_no, cellno, trackflag, deleteflag, memo1) VALUES ('P000001', "
        "'', '部品名', '01', '010101', '0', '0', 'メモ,一')");
    db.exec("INSERT INTO t_supply (code, name, address) VALUES ('S1', '仕入先', '東京都,港区')");
    db.exec("INSERT INTO t_reason (code, name) VALUES ('101', '入庫')");
    db.exec(
        "INSERT INTO t_total (stock_no, cellno, mixno, item_code, item_type, realnum) VALUES ('01', '010101', '1', "
        "'P000001', '', 40)");
    db.exec(bench_db::numbers(kLines) +
            "INSERT INTO t_input (orderno, indexno, orderdate, item_code, item_type, stock_no, cell_no, mix_no, "
            "denotenum, status, procflag, typeflag, lotno, supply_code, reason_code) SELECT 'B-LABEL', i, "
            "'2026-02-01 00:00:00', 'P000001', '', '01', '010101', '1', 5, '0', '1', '0', '', 'S1', '101' FROM n");
}

void handOff(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    platform::ui::ScriptedResponder boxes;
    const std::filesystem::path folder = f->root.exe().parent_path() / "bpdata";
    bench_goal::Stopwatch watch;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        state.ResumeTiming();
        const bool written = watch.time([&] {
            const auto lines = goodsin::ItemLabelRows().Lines("B-LABEL");
            return lines && lines->size() == kLines &&
                   goodslines::WriteHandoffFile(folder.string(), goodslines::BackPrintFile("/rft/label.fmt", *lines),
                                                goodslines::HandoffName::TimeOfDay);
        });
        if (!written) state.SkipWithError("the hand-off file was not written whole");
    }
    watch.report(state, kGoalMs);
    state.SetItemsProcessed(state.iterations() * kLines);
}

const bool registered = onBothDatabases("ItemLabelHandoff", &handOff);

}  // namespace

BENCHMARK_MAIN();
