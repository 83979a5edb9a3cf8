// The stocktaking screens at the size of a plant's yearly count: 20 000
// stock rows proposed into the instruction grid by one search (goal: under
// 1 s), a slip of 5 000 new lines saved in one transaction (goal: under
// 5 s), and the results inquiry over 20 000 confirmed lines (goal: under
// 1 s).
// Runs on the offscreen platform; PostgreSQL when the environment names a
// server.
// One core: the user-interface thread, offscreen (PostgreSQL's server works
// beside it).
#include "platform/text.h"
#include "platform/ui/flex_grid.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/stocktaking/frm_checkplan1.h"
#include "warehouse/stocktaking/frm_csearch.h"
#include "warehouse/users/person.h"
#include "warehouse_db.h"

#include <QApplication>
#include <QComboBox>

#include <memory>
#include <string>

namespace {

using namespace bench_db;
using stocktaking::Frm_CheckPlan1;
using stocktaking::Frm_CSearch;

constexpr int kStockRows = 20000;
constexpr int kSlipLines = 5000;
constexpr int kConfirmed = 20000;

// Part i with its stock row at cell C<i> of warehouse 01; the first 5 000
// also lie in warehouse 02; 20 000 confirmed lines of slip R1.
void fill(TestDatabase& db)
{
    db.exec(
        "INSERT INTO t_stock (stockno, name, cellflag, fifoflag, flag1) VALUES ('01', 'W1', '0', '0', '0'), "
        "('02', 'W2', '0', '0', '0')");
    db.exec("INSERT INTO t_reason (code, name) VALUES ('3001', 'R')");
    db.exec(numbers(kStockRows) +
            "INSERT INTO t_item (code, type, name, price, trackflag, checkflag, deleteflag, stock_no, cellno) "
            "SELECT 'P' || i, 'T', 'N' || i, 10, '0', '1', '0', '01', 'C' || i FROM n");
    db.exec(numbers(kStockRows) +
            "INSERT INTO t_detail (stock_no, cellno, mixno, item_code, item_type, lotno, realnum, innum, outnum) "
            "SELECT '01', 'C' || i, '1', 'P' || i, 'T', '', 5, 1, 1 FROM n");
    db.exec(numbers(kSlipLines) +
            "INSERT INTO t_detail (stock_no, cellno, mixno, item_code, item_type, lotno, realnum, innum, outnum) "
            "SELECT '02', 'D' || i, '1', 'P' || i, 'T', '', 5, 1, 1 FROM n");
    db.exec(numbers(kConfirmed) +
            "INSERT INTO t_check (orderno, indexno, item_code, item_type, stock_no, cell_no, mix_no, lotno, status, "
            "realnum, realdate, reason_code, procflag, operateid) SELECT 'R1', i, 'P' || i, 'T', '01', 'C' || i, "
            "'1', '', '3', 4, '2026-02-03 10:00:00', '3001', '1', 'u' FROM n");
}

void settle()
{
    // Three decimals; no progress window, so that the work is what counts.
    platform::testing::writeFile(frame::program().paths.settingsFile,
                                 platform::text::cp932("[SYSTEM]\r\nNUMPRECISION=3\r\nDEBUG=1\r\n"));
    frame::program().settings.load(frame::program().paths.settingsFile);
    users::loginUser() = {"u", "u", "0"};
}

template <class Screen>
std::unique_ptr<Screen> openScreen()
{
    settle();
    auto screen = std::make_unique<Screen>(kit::ScreenContext{.userLevel = "0", .editionKey = ""});
    screen->resize(1280, 800);
    screen->show();
    QApplication::processEvents();
    return screen;
}

// The slip number typed with Enter, as a clerk opens a slip.
void openSlip(Frm_CheckPlan1& screen, const std::string& number)
{
    auto* box = kit::Control<QComboBox>(screen, "cmb_DJ");
    box->setEditText(QString::fromStdString(number));
    screen.LoadOrder(number);
}

void chooseWarehouse(Frm_CheckPlan1& screen, const char* code)
{
    auto* stock = kit::Control<QComboBox>(screen, "cmb_Stock");
    stock->setCurrentIndex(stock->findText(QString(code) + "：", Qt::MatchStartsWith));
}

void propose(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fill)) return;
    auto screen = openScreen<Frm_CheckPlan1>();
    const platform::ui::FlexGrid& g = *kit::Control<platform::ui::FlexGrid>(*screen, "vsFG");
    for (auto _ : state) {
        state.PauseTiming();
        openSlip(*screen, "N1");
        chooseWarehouse(*screen, "01");
        // The whole warehouse, not its first cell alone.
        kit::Control<QComboBox>(*screen, "Cmb_Cell1")->setEditText("");
        kit::Control<QComboBox>(*screen, "Cmb_Cell2")->setEditText("");
        state.ResumeTiming();
        screen->Cmd_Search_Click();
        if (g.rows() != kStockRows + 2) return state.SkipWithError("not every stock row proposed");
    }
    state.SetItemsProcessed(state.iterations() * kStockRows);
}

void saveSlip(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    auto screen = openScreen<Frm_CheckPlan1>();
    const platform::ui::FlexGrid& g = *kit::Control<platform::ui::FlexGrid>(*screen, "vsFG");
    for (auto _ : state) {
        state.PauseTiming();
        f->db->exec("DELETE FROM t_check WHERE orderno = 'N5'");
        openSlip(*screen, "N5");
        chooseWarehouse(*screen, "02");
        kit::Control<QComboBox>(*screen, "Cmb_Cell1")->setEditText("");
        kit::Control<QComboBox>(*screen, "Cmb_Cell2")->setEditText("");
        screen->Cmd_Search_Click();
        if (g.rows() != kSlipLines + 2) return state.SkipWithError("the slip's lines were not proposed");
        state.ResumeTiming();
        if (!screen->SCmd_Confirm_Click() || g.rows() != kSlipLines + 2)
            return state.SkipWithError("the slip did not save and load back whole");
    }
    state.SetItemsProcessed(state.iterations() * kSlipLines);
}

void inquire(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fill)) return;
    auto screen = openScreen<Frm_CSearch>();
    for (const char* name : {"DTP_ZsDate", "DTP_zsDate2"}) kit::Control<kit::DatePicker>(*screen, name)->setChecked(false);
    const platform::ui::FlexGrid& g = *kit::Control<platform::ui::FlexGrid>(*screen, "vsFG");
    for (auto _ : state) {
        screen->SearchBTN_Click();
        if (g.rows() != kConfirmed + 1) return state.SkipWithError("not every confirmed line listed");
    }
    state.SetItemsProcessed(state.iterations() * kConfirmed);
}

const bool registered = onBothDatabases("Propose20000StockRows", &propose) &&
                        onBothDatabases("SaveSlipOf5000NewLines", &saveSlip) &&
                        onBothDatabases("InquireOver20000ConfirmedLines", &inquire);

}  // namespace
