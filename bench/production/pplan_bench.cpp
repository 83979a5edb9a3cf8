// The production order screen at a plant's size: 2 000 order lines listed
// into the grid (goal: under 0.5 s), 500 new lines saved (under 2 s) and
// the product-code list refilled while the user types over 20 000 products
// (under 100 ms a keystroke). Runs on the offscreen platform; PostgreSQL
// when the environment names a server.
// One core: the user-interface thread, offscreen.
#include "platform/text.h"
#include "platform/ui/flex_grid.h"
#include "warehouse/kit/controls.h"
#include "warehouse/production/screens/frm_pplan.h"
#include "warehouse_db.h"

#include <QApplication>
#include <QComboBox>

namespace {

using namespace bench_db;
using production::Frm_PPlan;

constexpr int kListed = 2000;
constexpr int kNew = 500;
constexpr int kProducts = 20000;
// Column positions in the vsFG grid, used to fill cells and to open the code editor; they must
// match the screen's own column order.
constexpr int kOrderNo = 2, kCode = 3, kDate = 8, kWeight = 9, kQuantity = 10;

void fill(TestDatabase& db)
{
    // Codes run from G100001 to G120000, all six digits wide, so text order equals number order
    // and every code starts with G1, which refillCodes relies on.
    db.exec(bench_db::numbers(kProducts) +
            "INSERT INTO t_goods (code, symbol, name, std_value) SELECT 'G' || CAST(100000 + i AS varchar(8)), 'S', "
            "'product', 10 FROM n");
    db.exec("INSERT INTO t_item (code, type, name, unit_code) VALUES ('M1', 'T', 'material', '01')");
    db.exec(
        "INSERT INTO t_relation (parent_cd, parent_tp, sub_cd, sub_tp, relation_flg, order_flg, mode_flg, num) "
        "VALUES ('G100001', '', 'M1', 'T', '5', 1, '0', 2500)");
    // All these lines share one day and one product. The day must stay the one listOrders asks
    // for, and apart from the 2099 day saveNew uses.
    db.exec(bench_db::numbers(kListed) +
            "INSERT INTO t_product (orderno, indexno, product_code, orderdate, denotenum, batchweight, status) "
            "SELECT 'L' || CAST(100000 + i AS varchar(8)), 0, 'G100001', '2026-02-03 00:00:00', 10, 2.5, '0' FROM n");
}

std::unique_ptr<Frm_PPlan> openScreen()
{
    // The settings must be on disk and loaded before the screen is constructed.
    platform::testing::writeFile(frame::program().paths.settingsFile,
                                 platform::text::cp932("[SYSTEM]\r\nNUMPRECISION=2\r\nDEBUG=1\r\n"));
    frame::program().settings.load(frame::program().paths.settingsFile);
    auto screen = std::make_unique<Frm_PPlan>(kit::ScreenContext{});
    screen->resize(1280, 800);
    screen->show();
    QApplication::processEvents();
    return screen;
}

void listOrders(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fill)) return;
    auto screen = openScreen();
    const platform::ui::FlexGrid& g = *kit::Control<platform::ui::FlexGrid>(*screen, "vsFG");
    for (auto _ : state) {
        screen->LoadOrderGrid("2026/02/03");
        // A full list has two rows more than its order lines: 2 002 here.
        if (g.rows() != kListed + 2) state.SkipWithError("the lines were not all listed");
    }
    state.SetItemsProcessed(state.iterations() * kListed);
}

// 500 new rows appended and filled as the editors leave them, then saved
// and the screen's day listed again.
void saveNew(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    // Static, because the library may call this function several times and the saved rows are not
    // deleted here: each pass needs order numbers of its own, N0-0 to N0-499, then N1-0 onwards.
    static int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = openScreen();
        screen->LoadOrderGrid("2099/01/01");
        platform::ui::FlexGrid& g = *kit::Control<platform::ui::FlexGrid>(*screen, "vsFG");
        for (int i = 0; i < kNew; ++i) {
            // Taken before the append, so the values go into the row that was last until then.
            const int r = g.rows() - 1;
            screen->AppendInputRow();
            g.setTextMatrix(r, kOrderNo, "N" + std::to_string(run) + "-" + std::to_string(i));
            g.setTextMatrix(r, kCode, "G100001");
            g.setTextMatrix(r, kDate, "2099/01/01");
            g.setTextMatrix(r, kWeight, "2.5");
            g.setTextMatrix(r, kQuantity, "10");
        }
        // The hyphen in the pattern keeps run 1 from also counting N10-0. The number moves on only
        // after the text is built, so the rows above and this count use the same run.
        const std::string stored = "SELECT count(*) FROM t_product WHERE orderno LIKE 'N" + std::to_string(run++) + "-%'";
        state.ResumeTiming();
        // Only the save is timed; building the screen, filling the rows, the check and the
        // screen's destruction all fall in paused stretches.
        const bool saved = screen->SCmd_Confirm_Click();
        state.PauseTiming();
        if (!saved || f->db->query(stored).at(0).at(0) != std::to_string(kNew)) {
            state.SkipWithError(saved ? "the lines were not all stored" : "the save was refused");
            break;
        }
        screen.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kNew);
}

// One keystroke's refill: the codes from the typed text on, into the list.
void refillCodes(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fill)) return;
    auto screen = openScreen();
    platform::ui::FlexGrid& g = *kit::Control<platform::ui::FlexGrid>(*screen, "vsFG");
    const int r = g.rows() - 1;
    screen->AppendInputRow();
    g.setTextMatrix(r, kOrderNo, "T1");
    // Opens the editor on the code cell, which should bring up the combo box checked below.
    screen->BeginCellEdit(r, kCode);
    auto* codes = kit::Control<QComboBox>(*screen, "cmb_List");
    if (!codes || !codes->isVisible()) {
        state.SkipWithError("the code list did not open");
        return;
    }
    int typed = 0;
    for (auto _ : state) {
        // Types G1000 to G1199 in turn, so the text changes at each pass and the combo box signals
        // an edit. Staying below 200 leaves codes to list: from G1199 on there are still G119900
        // to G120000.
        codes->setEditText(QString("G1%1").arg(typed++ % 200, 3, 10, QChar('0')));
        if (codes->count() == 0) state.SkipWithError("no codes listed");
    }
    state.SetItemsProcessed(state.iterations());
}

// Initialised before main runs, which registers the benchmarks; a false result from one call would
// stop the later ones from being registered.
const bool registered = onBothDatabases("PPlanList", &listOrders) && onBothDatabases("PPlanSaveNew", &saveNew) &&
                        onBothDatabases("PPlanCodeRefill", &refillCodes);

}  // namespace
