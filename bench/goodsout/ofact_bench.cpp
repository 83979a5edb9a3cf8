// The goods-out result screen at a plant's size: the confirmation of an
// order of 1 000 saved lot lines (goal: under 3 s): every lot checked for
// stock and expiry, recorded, its planned row and its line written and its
// stock booked, in one transaction, and the order read back.
// Runs on the offscreen platform; PostgreSQL when the environment names a
// server.
// One core: the user-interface thread, offscreen.
#include "platform/text.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message.h"
#include "warehouse/goodsout/frm_ofact.h"
#include "warehouse/kit/controls.h"
#include "warehouse_db.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

using namespace bench_db;
using goodsout::Frm_OFact;

constexpr int kLots = 1000;

void fill(TestDatabase& db)
{
    addLotPartWarehouse(db);
    db.exec("INSERT INTO t_dest (code, name) VALUES ('D1', 'dest')");
    // Stock enough for every iteration's order.
    db.exec(bench_db::numbers(kLots) +
            "INSERT INTO t_detail (stock_no, cellno, mixno, item_code, item_type, lotno, realnum) SELECT '01', 'A1', "
            "'1', 'P000002', '', 'L' || i, 1000000 FROM n");
}

std::unique_ptr<Frm_OFact> openOrder(const std::string& number)
{
    // Three decimals; no progress window, so that the work is what counts.
    platform::testing::writeFile(frame::program().paths.settingsFile,
                                 platform::text::cp932("[SYSTEM]\r\nNUMPRECISION=3\r\nDEBUG=1\r\n"));
    frame::program().settings.load(frame::program().paths.settingsFile);
    auto screen = std::make_unique<Frm_OFact>(kit::ScreenContext{});
    screen->resize(1280, 800);
    screen->show();
    QApplication::processEvents();
    auto* box = kit::Control<QComboBox>(*screen, "cmb_DJ");
    box->setFocus();
    box->setEditText(QString::fromStdString(number));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    return screen;
}

// 1 000 lines of one lot each, copied and saved before the clock runs.
void confirmLots(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    static int order = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string number = "B-OUT-" + std::to_string(order++);
        f->db->exec(bench_db::numbers(kLots) +
                    "INSERT INTO t_output (orderno, indexno, orderdate, item_code, item_type, stock_no, cell_no, "
                    "mix_no, denotenum, status, procflag, typeflag, lotno, dest_code) SELECT '" +
                    number +
                    "', i, '2026-02-01 00:00:00', 'P000002', '', '01', 'A1', '1', 5, '0', '1', '0', 'L' || i, 'D1' "
                    "FROM n");
        auto screen = openOrder(number);
        screen->Scmd_Copy_Click();
        if (!screen->SCmd_Confirm_Click()) {
            state.SkipWithError("the save was refused");
            break;
        }
        platform::ui::ScriptedResponder boxes;
        boxes.then(platform::ui::Button::Yes);
        state.ResumeTiming();
        screen->SCmd_Save_Click();
        state.PauseTiming();
        const std::string issued =
            f->db->query("SELECT count(*) FROM t_output_detail WHERE orderno = '" + number + "'").at(0).at(0);
        if (issued != std::to_string(kLots)) {
            state.SkipWithError(("the confirmation recorded " + issued + " lots").c_str());
            break;
        }
        screen.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLots);
}

const bool registered = onBothDatabases("OFactConfirmLots", &confirmLots);

}  // namespace
