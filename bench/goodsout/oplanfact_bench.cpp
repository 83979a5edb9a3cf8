// The urgent goods-out result screen at a plant's size: an urgent order of
// 500 finished lot-managed lines with 2 000 issued lots loaded into the grid
// and every line opened on its lots (F9) (goal: under 500 ms). Runs on the
// offscreen platform; PostgreSQL when the environment names a server.
// One core: the user-interface thread, offscreen.
#include "platform/text.h"
#include "platform/ui/flex_grid.h"
#include "warehouse/goodsout/frm_oplanfact.h"
#include "warehouse/kit/controls.h"
#include "warehouse_db.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

using namespace bench_db;
using goodsout::Frm_OPlanFact;

constexpr int kLines = 500;
constexpr int kLotsPerLine = 4;

void fill(TestDatabase& db)
{
    db.exec(
        "INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1, fifoflag, callout) VALUES ('01', "
        "'部品倉庫', '2', '0', '1', '0', '0', '11')");
    db.exec(
        "INSERT INTO t_item (code, type, name, stock_no, cellno, trackflag, deleteflag) VALUES ('P000002', '', "
        "'lot part', '01', 'A1', '1', '0')");
    db.exec("INSERT INTO t_dest (code, name) VALUES ('D1', 'dest')");
    db.exec(bench_db::numbers(kLines) +
            "INSERT INTO t_output (orderno, indexno, orderdate, item_code, item_type, stock_no, cell_no, mix_no, "
            "denotenum, realnum, status, procflag, typeflag, lotno, dest_code) SELECT 'U-BENCH', i, "
            "'2026-02-01 00:00:00', 'P000002', '', '', '', '', 8, 8, '3', '1', '2', '', 'D1' FROM n");
    db.exec(bench_db::numbers(kLines * kLotsPerLine) +
            "INSERT INTO t_output_detail (orderno, indexno, subindex, orderdate, item_code, item_type, stock_no, "
            "cell_no, denotenum, realnum, status, procflag, typeflag, lotno, dest_code) SELECT 'U-BENCH', "
            "(i - 1) / " + std::to_string(kLotsPerLine) + " + 1, (i - 1) % " + std::to_string(kLotsPerLine) +
            " + 1, '2026-02-01 00:00:00', 'P000002', '', '01', 'A1', 2, 2, '3', '1', '2', 'L' || i, 'D1' FROM n");
}

void loadAndOpenAll(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    // Three decimals; no progress window, so that the work is what counts.
    platform::testing::writeFile(frame::program().paths.settingsFile,
                                 platform::text::cp932("[SYSTEM]\r\nNUMPRECISION=3\r\nDEBUG=1\r\n"));
    frame::program().settings.load(frame::program().paths.settingsFile);
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<Frm_OPlanFact>(kit::ScreenContext{});
        screen->resize(1280, 800);
        screen->show();
        QApplication::processEvents();
        auto* box = kit::Control<QComboBox>(*screen, "cmb_DJ");
        box->setFocus();
        box->setEditText("U-BENCH");
        state.ResumeTiming();
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        screen->cmd_AllExpand_Click();
        state.PauseTiming();
        const int rows = kit::Control<platform::ui::FlexGrid>(*screen, "vsFG")->rows();
        if (rows != 1 + kLines * (1 + kLotsPerLine) + 1) {
            state.SkipWithError(("the grid shows " + std::to_string(rows) + " rows").c_str());
            break;
        }
        screen.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["goal_ms"] = 500;
}

const bool registered = onBothDatabases("OPlanFactLoadAndOpenAll", &loadAndOpenAll);

}  // namespace
