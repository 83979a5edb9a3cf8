// The warehouse and cell screens at their largest: a horizontal store of
// 20 000 cells saved from the warehouse dialog (goal: under 3 s), 20 000
// ordinary-shelf cells stored from one range (goal: under 3 s), and a
// warehouse of 20 000 cells searched into the cell list (goal: under
// 300 ms). PostgreSQL runs when the environment names a server.
// One core: the user-interface thread, offscreen.
#include "platform/text.h"
#include "platform/ui/message.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/master_list_screen.h"
#include "warehouse/stores/cell.h"
#include "warehouse/stores/cell_ranges.h"
#include "warehouse/stores/screens/frm_bi_stock.h"
#include "warehouse/stores/screens/frm_cellgrid.h"
#include "warehouse/stores/screens/stores_screens.h"
#include "warehouse_db.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <memory>
#include <string>

namespace {

using namespace bench_db;

// Every check below counts against this number, so the shapes that make it have to multiply to it:
// 50 banks × 50 levels × 8 bays × 1 slot, and the shelf range's 10 × 20 × 10 × 10.
constexpr int kCells = 20000;

void settings()
{
    // Written before the load below, which reads this same path. The text goes through cp932
    // because ITEMNAME holds Japanese characters.
    platform::testing::writeFile(frame::program().paths.settingsFile,
                                 platform::text::cp932("[SYSTEM]\r\nDEBUG=1\r\n[MEMOSET]\r\nITEMNAME=部品\r\n"));
    frame::program().settings.load(frame::program().paths.settingsFile);
}

// Serves both as the fill of the dialog benchmark and as its reset before each save. It takes the
// cells first, then the warehouses they name by stock_no.
void empty(TestDatabase& db)
{
    db.exec("DELETE FROM t_total");
    db.exec("DELETE FROM t_stock");
}

// An ordinary shelf, and a horizontal store of 50 banks, 50 levels and 8
// bays with all its cells.
void twoWarehouses(TestDatabase& db)
{
    empty(db);
    db.exec(
        "INSERT INTO t_stock (stockno,name,type,maxbank,maxbay,maxlevel,maxmix,cellflag,fifoflag,mixflag,flag1) "
        "VALUES ('02','普通棚','2',0,0,0,0,'0','0','0','0')");
    db.exec(
        "INSERT INTO t_stock (stockno,name,type,maxbank,maxbay,maxlevel,maxmix,cellflag,fifoflag,mixflag,flag1) "
        "VALUES ('01','自動倉庫','0',50,8,50,1,'0','0','0','0')");
    // Cell i: bank i / 400 + 1, level (i / 8) % 50 + 1, bay i % 8 + 1, slot 1.
    const std::string number =
        db.dialect() == Dialect::PostgreSQL
            ? "lpad(CAST(i / 400 + 1 AS varchar), 2, '0') || lpad(CAST((i / 8) % 50 + 1 AS varchar), 2, '0') || "
              "CAST(i % 8 + 1 AS varchar) || '1'"
            : "printf('%02d%02d%d1', i / 400 + 1, (i / 8) % 50 + 1, i % 8 + 1)";
    // Both dialects give the same text. For i = 4321: bank 4321 / 400 + 1 = 11, level 540 % 50 + 1
    // = 41, bay 4321 % 8 + 1 = 2, slot 1, so "114121"; the last, i = 19999, gives "505081". The
    // statement stops before its FROM because each branch supplies its own source of i.
    const std::string insert = "INSERT INTO t_total (stock_no,cellno,mixno,usage) SELECT '01'," + number + ",'1','0'";
    // Both series run from 0 to kCells - 1 inclusive: the recursion adds i + 1 only while i is
    // below 19999, so 19999 is its last row.
    if (db.dialect() == Dialect::PostgreSQL)
        db.exec(insert + " FROM generate_series(0," + std::to_string(kCells - 1) + ") AS g(i)");
    else
        db.exec("WITH RECURSIVE g(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM g WHERE i < " +
                std::to_string(kCells - 1) + ") " + insert + " FROM g");
    // Refreshes the planner's statistics after the bulk load, so that PostgreSQL doesn't plan the
    // search on those of an empty table.
    if (db.dialect() == Dialect::PostgreSQL) db.exec("ANALYZE");
}

// Only the confirm click is on the clock. Building the screen, filling in the dialog, counting the
// cells and tearing down all happen while the timer is paused.
void saveStoreFromDialog(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, empty);
    if (!f) return;
    settings();
    platform::ui::ScriptedResponder boxes;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration saves the same warehouse 01, so the one before has to go first.
        empty(*f->db);
        kit::ScreenContext context;
        context.userLevel = "0";
        std::unique_ptr<QWidget> screen(stores::screens::OpenStockGrid(context));
        auto& list = static_cast<kit::MasterListScreen&>(*screen);
        screen->show();
        QApplication::processEvents();
        // The dialog opens in Add mode on a new last row, which is made the current one before the
        // dialog is built.
        list.vsFG().setRows(list.vsFG().rows() + 1);
        list.vsFG().setRow(list.vsFG().rows() - 1);
        auto dialog = std::make_unique<stores::screens::Frm_BI_Stock>(list, kit::EditMode::Add);
        const auto type = [&](const char* box, const char* text) { dialog->controls().get<QLineEdit>(box).setText(text); };
        type("edt_No", "01");
        type("edt_Name", "自動倉庫");
        dialog->controls().get<QComboBox>("cmb_Type").setCurrentIndex(1);
        dialog->controls().get<QComboBox>("cmb_GoodsType").setCurrentIndex(0);
        type("edt_MaxBank", "50");
        type("edt_MaxLevel", "50");
        type("edt_MaxBay", "8");
        type("edt_MaxMix", "1");
        dialog->controls().get<QComboBox>("cmb_WeightUnit").setCurrentIndex(1);
        state.ResumeTiming();
        const auto outcome = dialog->SCmd_Confirm_Click();
        state.PauseTiming();
        // The outcome alone doesn't show how many cells were written, so the table is counted too.
        if (outcome != stores::screens::Frm_BI_Stock::SaveOutcome::Saved ||
            f->db->query("SELECT count(*) FROM t_total")[0][0] != std::to_string(kCells))
            state.SkipWithError("the store was not saved with all its cells");
        // The dialog was built on a reference to the list, so it goes before the screen that owns
        // that list.
        dialog.reset();
        screen.reset();
        QApplication::processEvents();
        // The next iteration opens with PauseTiming, which expects a running timer.
        state.ResumeTiming();
    }
    state.counters["goal_ms"] = 3000;
    state.SetItemsProcessed(state.iterations() * kCells);
}

void storeOrdinaryShelfCells(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, twoWarehouses);
    if (!f) return;
    settings();
    stores::OrdinaryShelfRange range;
    // Four positions vary: ten digits, the twenty letters A to T, and ten digits twice, which
    // makes 20 000 numbers. They are expanded once, ahead of the loop, so the time covers storing
    // alone.
    range[4] = {"0", "9"};
    range[5] = {"A", "T"};
    range[6] = {"0", "9"};
    range[7] = {"0", "9"};
    const std::vector<std::string> numbers = stores::OrdinaryShelfNumbers(range);
    for (auto _ : state) {
        state.PauseTiming();
        // Empties warehouse 02 only, so the same numbers can be stored again while the cells of 01
        // stay.
        f->db->exec("DELETE FROM t_total WHERE stock_no = '02'");
        stores::Cls_Cell cell;
        cell.StockNo = "02";
        state.ResumeTiming();
        if (cell.StoreOrdinaryShelfRange(numbers) != kCells) state.SkipWithError("not every cell was stored");
    }
    state.counters["goal_ms"] = 3000;
    state.SetItemsProcessed(state.iterations() * kCells);
}

void searchCellList(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, twoWarehouses)) return;
    settings();
    kit::ScreenContext context;
    context.userLevel = "0";
    stores::screens::Frm_CellGrid screen(context);
    screen.resize(1280, 800);
    screen.show();
    QApplication::processEvents();
    // The index depends on the order of the box's entries; it has to land on the warehouse that
    // holds the 20 000 cells.
    screen.findChild<QComboBox*>("cmb_Stock")->setCurrentIndex(1);
    for (auto _ : state) {
        screen.SearchBTN_Click();
        // One row of the grid is its header, so a full list has 20 001 rows.
        if (screen.vsFG().rows() - 1 != kCells) {
            state.SkipWithError("the list does not show every cell");
            break;
        }
    }
    state.counters["goal_ms"] = 300;
    state.SetItemsProcessed(state.iterations() * kCells);
}

// Initialising this constant registers the benchmarks before main runs. The && chain stops at the
// first false result, and those after it would not be registered.
const bool registered = onBothDatabases("SaveStoreFromDialog", &saveStoreFromDialog) &&
                        onBothDatabases("StoreOrdinaryShelfCells", &storeOrdinaryShelfCells) &&
                        onBothDatabases("SearchCellList", &searchCellList);

}  // namespace
