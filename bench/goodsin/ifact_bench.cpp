// The goods-in result entry screen at a plant's size: an order of 2 000
// lot-managed lines with three planned lots each loaded and every line
// expanded (goal: under 1 s), the cell list of a lot opened in a
// warehouse of 20 000 cells (goal: under 100 ms), and 1 000 saved lots
// (250 lines of 4) confirmed into stock in one command, the order read
// again after it (goal: under 3 s).
// Runs on the offscreen platform; PostgreSQL when the environment names a
// server.
// One core: the user-interface thread, offscreen.
#include "platform/text.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message.h"
#include "warehouse/goodsin/frm_ifact.h"
#include "warehouse/kit/controls.h"
#include "warehouse_db.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>

namespace {

using namespace bench_db;
using goodsin::Frm_IFact;

constexpr int kLines = 2000;
constexpr int kLotsPerLine = 3;
constexpr int kCells = 20000;
constexpr int kConfirmLines = 250;

// Warehouse 01 keeps the big order's lot-tracked part; 02 is a free
// warehouse of 20 000 cells where mixing is allowed, the default one of
// part P2.
void fill(TestDatabase& db)
{
    db.exec(
        "INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1, callout) VALUES "
        "('01', '部品倉庫', '2', '0', '1', '0', '11'), ('02', 'フリー', '2', '1', '1', '0', '11')");
    db.exec(
        "INSERT INTO t_item (code, type, name, stock_no, cellno, trackflag, deleteflag) VALUES "
        "('P1', '', 'part', '01', 'A1', '1', '0'), ('P2', '', 'part', '02', 'C00001', '0', '0')");
    const std::string cell =
        db.dialect() == Dialect::PostgreSQL ? "'C' || lpad(CAST(i AS varchar), 5, '0')" : "'C' || printf('%05d', i)";
    db.exec(bench_db::numbers(kCells) +
            "INSERT INTO t_total (stock_no, cellno, mixno, item_code, item_type) SELECT '02', " + cell +
            ", '1', '', '' FROM n");
    // Each line's three planned rows differ only in their quantity, so the
    // list shows the line once and its lots wait in the lot table.
    db.exec(bench_db::numbers(kLines * kLotsPerLine) +
            "INSERT INTO t_input (orderno, indexno, orderdate, item_code, item_type, stock_no, cell_no, denotenum, "
            "realnum, status, procflag, typeflag, lotno) SELECT 'B-LOTS', (i - 1) / " +
            std::to_string(kLotsPerLine) +
            " + 1, '2026-02-01 00:00:00', 'P1', '', '01', 'A1', i % 3 + 1, 0, '0', '1', '0', '' FROM n");
    db.exec(
        "INSERT INTO t_input (orderno, indexno, orderdate, item_code, item_type, stock_no, cell_no, denotenum, "
        "realnum, status, procflag, typeflag, lotno) VALUES "
        "('B-CELL', 1, '2026-02-01 00:00:00', 'P2', '', '02', '', 5, 0, '0', '1', '0', 'L1')");
    // 250 saved lines of four lots, each lot in a cell of its own.
    constexpr int kConfirmLots = kConfirmLines * 4;
    const std::string lotCell =
        db.dialect() == Dialect::PostgreSQL ? "'K' || lpad(CAST(i AS varchar), 5, '0')" : "'K' || printf('%05d', i)";
    db.exec(bench_db::numbers(kConfirmLots) +
            "INSERT INTO t_input (orderno, indexno, orderdate, item_code, item_type, stock_no, cell_no, denotenum, "
            "realnum, status, procflag, typeflag, lotno) SELECT 'B-CONF', (i - 1) / 4 + 1, '2026-02-01 00:00:00', "
            "'P1', '', '01', " +
            lotCell + ", 2, 2, '2', '1', '0', 'L' || CAST(i AS varchar) FROM n");
    // The server plans the line list by its statistics, as its own
    // statistics run would have them after such a fill; without them the
    // list alone takes some 16 s.
    if (db.dialect() == Dialect::PostgreSQL) db.exec("ANALYZE");
}

std::unique_ptr<Frm_IFact> openScreen()
{
    // Three decimals; no progress window, so that the work is what counts.
    platform::testing::writeFile(frame::program().paths.settingsFile,
                                 platform::text::cp932("[SYSTEM]\r\nNUMPRECISION=3\r\nDEBUG=1\r\n"));
    frame::program().settings.load(frame::program().paths.settingsFile);
    auto screen = std::make_unique<Frm_IFact>(kit::ScreenContext{.userLevel = "0", .editionKey = ""});
    screen->resize(1280, 800);
    screen->show();
    QApplication::processEvents();
    return screen;
}

void loadAndExpand(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fill)) return;
    auto screen = openScreen();
    const platform::ui::FlexGrid& g = *kit::Control<platform::ui::FlexGrid>(*screen, "vsFG");
    for (auto _ : state) {
        screen->LoadResultGrid("B-LOTS");
        screen->cmd_AllExpand_Click();
        if (g.rows() != 1 + kLines * (1 + kLotsPerLine)) state.SkipWithError("not every lot row was shown");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void send(QWidget* to, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "");
    QApplication::sendEvent(to, &press);
}

void openCellList(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fill)) return;
    auto screen = openScreen();
    screen->LoadResultGrid("B-CELL");
    screen->Cmd_Expand_Click();
    platform::ui::FlexGrid& g = *kit::Control<platform::ui::FlexGrid>(*screen, "vsFG");
    auto* list = kit::Control<QComboBox>(*screen, "cmb_List1");
    if (g.rows() != 3) return state.SkipWithError("the line's lot row is not shown");
    for (auto _ : state) {
        g.setFocus();
        g.setCurrentIndex(g.gridModel().index(1, goodsin::ifact::kCell));
        send(&g, Qt::Key_Space);
        if (!list->isVisible() || list->count() == 0) state.SkipWithError("no cell list");
        state.PauseTiming();
        send(list, Qt::Key_Escape);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

// Each run confirms the saved order afresh: the lots recorded and booked
// by the run before go, and the lines are saved again.
void resetConfirmed(TestDatabase& db)
{
    db.exec("DELETE FROM t_input_detail WHERE orderno = 'B-CONF'");
    db.exec("DELETE FROM t_detail WHERE item_code = 'P1'");
    db.exec("UPDATE t_input SET status = '2' WHERE orderno = 'B-CONF'");
}

void confirmThousandLots(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    auto screen = openScreen();
    platform::ui::ScriptedResponder boxes;
    for (auto _ : state) {
        state.PauseTiming();
        resetConfirmed(*f->db);
        screen->LoadResultGrid("B-CONF");
        boxes.then(platform::ui::Button::Yes);
        state.ResumeTiming();
        screen->SCmd_Save_Click();
        state.PauseTiming();
        if (f->db->query("SELECT count(*) FROM t_input_detail WHERE orderno = 'B-CONF'")[0][0] != "1000")
            state.SkipWithError("not every lot was confirmed");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kConfirmLines * 4);
}

const bool registered = onBothDatabases("IFactLoadExpandAll", &loadAndExpand) &&
                        onBothDatabases("IFactCellList", &openCellList) &&
                        onBothDatabases("IFactConfirmThousandLots", &confirmThousandLots);

}  // namespace
