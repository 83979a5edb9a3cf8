// The goods-out instruction screen at a plant's size: an order of 20 000
// lines loaded into the grid (goal: under 1 s), expand-all over 2 000
// lot-tracked lines of two lots each and the save of 1 000 edited lines of
// an order (goal: under 2 s each).
// Runs on the offscreen platform; PostgreSQL when the environment names a
// server.
// One core: the user-interface thread, offscreen.
#include "platform/text.h"
#include "platform/ui/flex_grid.h"
#include "warehouse/goodsout/frm_oplan.h"
#include "warehouse/kit/controls.h"
#include "warehouse_db.h"

#include <QApplication>

namespace {

using namespace bench_db;
using goodsout::Frm_OPlan;

constexpr int kLoaded = 20000;
constexpr int kEdited = 1000;
constexpr int kTracked = 2000;

void fill(TestDatabase& db)
{
    db.exec(
        "INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1, fifoflag) VALUES ('01', '部品倉庫', "
        "'2', '0', '1', '0', '0')");
    db.exec(
        "INSERT INTO t_item (code, type, name, stock_no, cellno, trackflag, deleteflag) VALUES ('P000001', '', "
        "'part', '01', 'A1', '0', '0')");
    db.exec(
        "INSERT INTO t_item (code, type, name, stock_no, cellno, trackflag, deleteflag) VALUES ('P000002', '', "
        "'lot part', '01', 'A1', '1', '0')");
    db.exec("INSERT INTO t_dest (code, name) VALUES ('D1', 'dest')");
    for (const char* lot : {"L1", "L2"})
        db.exec(bench_db::numbers(kTracked) +
                "INSERT INTO t_output (orderno, indexno, orderdate, item_code, item_type, stock_no, cell_no, "
                "denotenum, status, procflag, typeflag, lotno, dest_code) SELECT 'B-LOTS', i, "
                "'2026-02-01 00:00:00', 'P000002', '', '01', 'A1', 5, '0', '1', '0', '" +
                std::string(lot) + "', 'D1' FROM n");
    db.exec(bench_db::numbers(kLoaded) +
            "INSERT INTO t_output (orderno, indexno, orderdate, item_code, item_type, stock_no, cell_no, denotenum, "
            "status, procflag, typeflag, lotno, dest_code) SELECT 'B-LOAD', i, '2026-02-01 00:00:00', 'P000001', '', "
            "'01', 'A1', 5, '0', '1', '0', '', 'D1' FROM n");
}

std::unique_ptr<Frm_OPlan> openScreen()
{
    // Three decimals; no progress window, so that the work is what counts.
    platform::testing::writeFile(frame::program().paths.settingsFile,
                                 platform::text::cp932("[SYSTEM]\r\nNUMPRECISION=3\r\nDEBUG=1\r\n"));
    frame::program().settings.load(frame::program().paths.settingsFile);
    auto screen = std::make_unique<Frm_OPlan>(kit::ScreenContext{});
    screen->resize(1280, 800);
    screen->show();
    QApplication::processEvents();
    return screen;
}

void loadOrder(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fill)) return;
    auto screen = openScreen();
    const platform::ui::FlexGrid& g = *kit::Control<platform::ui::FlexGrid>(*screen, "vsFG");
    for (auto _ : state) {
        screen->LoadOrder("B-LOAD");
        if (g.rows() != kLoaded + 2) state.SkipWithError("the order did not load whole");
    }
    state.SetItemsProcessed(state.iterations() * kLoaded);
}

// F9 over 2 000 lot-tracked lines of two lots, read folded to their head
// rows: the timed one shows every line's rows, the next folds them again.
void expandAll(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fill)) return;
    auto screen = openScreen();
    screen->LoadOrder("B-LOTS");
    const platform::ui::FlexGrid& g = *kit::Control<platform::ui::FlexGrid>(*screen, "vsFG");
    if (g.rows() != kTracked + 2) state.SkipWithError("the lines were not read folded");
    for (auto _ : state) {
        screen->cmd_AllExpand_Click();
        state.PauseTiming();
        if (g.rows() != 2 * kTracked + 2) state.SkipWithError("the lines were not all shown");
        screen->cmd_AllExpand_Click();
        if (g.rows() != kTracked + 2) state.SkipWithError("the lines did not fold");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTracked);
}

// 1 000 stored lines, every one edited: each row is written by the lot it
// was read with and only while its status is the one read.
void saveEdits(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    static int order = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string number = "B-EDIT-" + std::to_string(order++);
        f->db->exec(bench_db::numbers(kEdited) +
                    "INSERT INTO t_output (orderno, indexno, orderdate, item_code, item_type, stock_no, cell_no, "
                    "denotenum, status, procflag, typeflag, lotno, dest_code) SELECT '" +
                    number +
                    "', i, '2026-02-01 00:00:00', 'P000001', '', '01', 'A1', 5, '0', '1', '0', '', 'D1' FROM n");
        auto screen = openScreen();
        screen->LoadOrder(number);
        platform::ui::FlexGrid& g = *kit::Control<platform::ui::FlexGrid>(*screen, "vsFG");
        for (int r = 1; r < g.rows() - 1; ++r) {
            g.setTextMatrix(r, goodsout::kQty, "6");
            screen->markLineChanged(r);
        }
        state.ResumeTiming();
        const bool saved = screen->SCmd_Confirm_Click();
        state.PauseTiming();
        if (!saved || g.rows() != kEdited + 2) {
            state.SkipWithError(saved ? "the order did not load back whole" : "the save was refused");
            break;
        }
        screen.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEdited);
}

const bool registered = onBothDatabases("OPlanLoad", &loadOrder) && onBothDatabases("OPlanExpandAll", &expandAll) &&
                        onBothDatabases("OPlanSaveEdits", &saveEdits);

}  // namespace
