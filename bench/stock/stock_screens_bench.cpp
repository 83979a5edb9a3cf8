// The stock inquiry screen at the size of a plant's store (100 000 stock
// rows of 20 000 items): a search to page 1 on the screen, a page change,
// opening every item of a 1 000-item page, and saving 1 000 corrected lots.
// Goals (goal_ms, beside the time): a page change under 0.3 s, opening the
// page under 2 s.
// Runs on the offscreen platform; PostgreSQL when the environment names a
// server.
// One core: the user-interface thread, offscreen.
#include "platform/testing.h"
#include "platform/text.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message.h"
#include "stock_data.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/controls.h"
#include "warehouse/stock/frm_instock.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QLineEdit>

#include <memory>

namespace {

using platform::testing::Dialect;
using stock::Frm_InStock;

struct Fixture {
    platform::testing::TempRoot root;
    std::unique_ptr<platform::testing::TestDatabase> db;
    std::int32_t connection = -1;
};

void use(Dialect d, const Fixture& f)
{
    frame::Program& p = frame::program();
    p.DbDialect = static_cast<std::int16_t>(d == Dialect::PostgreSQL ? 1 : 0);
    p.DbConnection = f.connection;
    p.paths = frame::RootPaths::fromProgramFolder(f.root.exe());
    p.settings.load(p.paths.settingsFile);
}

std::unique_ptr<Fixture> makeFixture(Dialect d)
{
    auto f = std::make_unique<Fixture>();
    f->db = stockdata::filledStore(f->root, d);
    if (!f->db) return nullptr;
    // Three decimals; no progress window, so that the work is what counts.
    platform::testing::writeFile((f->root.ini() / "KSB.ini").string(),
                                 platform::text::cp932("[SYSTEM]\r\nNUMPRECISION=3\r\nTRACK=1\r\nDEBUG=1\r\n"));
    frame::InstallBridgeMessages();
    f->connection = frame::OpenDb(f->db->dsn(), "", "");
    return f->connection < 0 ? nullptr : std::move(f);
}

Fixture* fixture(Dialect d)
{
    static std::unique_ptr<Fixture> sqlite = makeFixture(Dialect::SQLite);
    static std::unique_ptr<Fixture> pg = makeFixture(Dialect::PostgreSQL);
    Fixture* f = d == Dialect::PostgreSQL ? pg.get() : sqlite.get();
    if (f) use(d, *f);
    return f;
}

// The goal, printed beside the measured time.
void againstGoal(benchmark::State& state, double goalMs)
{
    state.counters["goal_ms"] = goalMs;
}

std::unique_ptr<Frm_InStock> openScreen()
{
    kit::ScreenContext context;
    context.userLevel = "0";
    auto screen = std::make_unique<Frm_InStock>(context);
    screen->resize(1280, 800);
    screen->show();
    return screen;
}

void searchToPageOne(benchmark::State& state, Dialect d)
{
    if (!fixture(d)) return state.SkipWithError("no database for this dialect");
    auto screen = openScreen();
    for (auto _ : state) {
        kit::Control<QLineEdit>(*screen, "PageEdit")->setText("1");
        screen->SearchBTN_Click();
        if (screen->vsFG().rows() != 1001) state.SkipWithError("page 1 is not 1000 rows");
    }
    state.SetItemsProcessed(state.iterations());
}

void pageChange(benchmark::State& state, Dialect d)
{
    if (!fixture(d)) return state.SkipWithError("no database for this dialect");
    auto screen = openScreen();
    int page = 0;
    for (auto _ : state) {
        kit::Control<QLineEdit>(*screen, "PageEdit")->setText(QString::number(page++ % 20 + 1));
        screen->SearchBTN_Click();
    }
    state.SetItemsProcessed(state.iterations());
    againstGoal(state, 300);
}

void expandAll(benchmark::State& state, Dialect d)
{
    if (!fixture(d)) return state.SkipWithError("no database for this dialect");
    auto screen = openScreen();
    for (auto _ : state) {
        // A fresh search each time: the first opening after it fetches the
        // lots, as the user meets it.
        state.PauseTiming();
        screen->SearchBTN_Click();
        state.ResumeTiming();
        screen->cmd_AllExpand_Click();
        if (screen->vsFG().rows() != 6001) state.SkipWithError("not every lot was opened");
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    againstGoal(state, 2000);
}

// 1 000 lots corrected by one each, saved, the page loaded again.
void save(benchmark::State& state, Dialect d)
{
    if (!fixture(d)) return state.SkipWithError("no database for this dialect");
    auto screen = openScreen();
    for (auto _ : state) {
        state.PauseTiming();
        screen->SearchBTN_Click();
        screen->cmd_AllExpand_Click();
        platform::ui::FlexGrid& g = screen->vsFG();
        int lots = 0;
        for (std::size_t i = 1; i < screen->LotRecords.size() && lots < 1000; i += 5, ++lots)
            screen->LotRecords[i].Qty += 1;
        for (int r = 1; r < g.rows(); ++r)
            if (!g.textMatrix(r, stock::kExpand).empty()) g.setTextMatrix(r, stock::kQty, "changed");
        state.ResumeTiming();
        if (!screen->Scmd_Save_Click()) state.SkipWithError("the save was refused");
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

BENCHMARK_CAPTURE(searchToPageOne, SQLite, Dialect::SQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(searchToPageOne, PostgreSQL, Dialect::PostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(pageChange, SQLite, Dialect::SQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(pageChange, PostgreSQL, Dialect::PostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(expandAll, SQLite, Dialect::SQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(expandAll, PostgreSQL, Dialect::PostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(save, SQLite, Dialect::SQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(save, PostgreSQL, Dialect::PostgreSQL)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
