// The goods-in instruction screen at a plant's size: the item-code list
// refilled as a code is typed over 100 000 parts (goal: under 100 ms a
// key), and the save of an order of 1 000 new or edited lines (goal: under
// 2 s).
// Runs on the offscreen platform; PostgreSQL when the environment names a
// server.
// One core: the user-interface thread, offscreen.
#include "platform/text.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message.h"
#include "platform/ui/type_ahead_combo.h"
#include "warehouse/goodsin/frm_iplan.h"
#include "warehouse/kit/controls.h"
#include "warehouse_db.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace {

using namespace bench_db;
using goodsin::Frm_IPlan;

constexpr int kParts = 100000;
constexpr int kLines = 1000;

void fill(TestDatabase& db)
{
    db.exec(
        "INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1) VALUES ('01', '部品倉庫', '2', '0', "
        "'1', '0')");
    const std::string code =
        db.dialect() == Dialect::PostgreSQL ? "'P' || lpad(CAST(i AS varchar), 6, '0')" : "'P' || printf('%06d', i)";
    db.exec(bench_db::numbers(kParts) +
            "INSERT INTO t_item (code, type, name, stock_no, cellno, trackflag, deleteflag) SELECT " + code +
            ", '', 'part', '01', 'A1', '0', '0' FROM n");
}

std::unique_ptr<Frm_IPlan> openOrder(const std::string& number)
{
    // Three decimals; no progress window, so that the work is what counts.
    platform::testing::writeFile(frame::program().paths.settingsFile,
                                 platform::text::cp932("[SYSTEM]\r\nNUMPRECISION=3\r\nDEBUG=1\r\n"));
    frame::program().settings.load(frame::program().paths.settingsFile);
    auto screen = std::make_unique<Frm_IPlan>(kit::ScreenContext{});
    screen->resize(1280, 800);
    screen->show();
    QApplication::processEvents();
    screen->LoadOrder(number);
    return screen;
}

// The save alone is timed; the order must load back whole after it. The
// screen is closed before the next round. False after the error is set.
bool timedSave(benchmark::State& state, std::unique_ptr<Frm_IPlan>& screen, const platform::ui::FlexGrid& g)
{
    state.ResumeTiming();
    const bool saved = screen->SCmd_Confirm_Click();
    state.PauseTiming();
    if (!saved || g.rows() != kLines + 2) {
        state.SkipWithError(saved ? "the order did not load back whole" : "the save was refused");
        return false;
    }
    screen.reset();
    state.ResumeTiming();
    return true;
}

void typeCode(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fill)) return;
    auto screen = openOrder("B-TYPE");
    platform::ui::FlexGrid& g = *kit::Control<platform::ui::FlexGrid>(*screen, "vsFG");
    g.setCurrentIndex(g.gridModel().index(g.rows() - 2, goodsin::kCode));
    screen->OpenCurrentCell();
    auto* codes = kit::Control<platform::ui::TypeAheadCombo>(*screen, "cmb_List");
    if (!codes->isVisible()) return state.SkipWithError("the code editor did not open");
    int key = 0;
    for (auto _ : state) {
        // A different prefix every key, as typing and deleting give.
        const QString typed = QString("P0%1").arg(key++ % 1000, 3, 10, QChar('0'));
        codes->lineEdit()->setText(typed);
        emit codes->lineEdit()->textEdited(typed);
        if (codes->count() == 0) state.SkipWithError("no codes listed");
    }
    state.SetItemsProcessed(state.iterations());
}

void saveOrder(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fill)) return;
    // A fresh order every time, over every run of the benchmark.
    static int order = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = openOrder("B-SAVE-" + std::to_string(order++));
        platform::ui::FlexGrid& g = *kit::Control<platform::ui::FlexGrid>(*screen, "vsFG");
        g.setRows(1);
        for (int i = 1; i <= kLines; ++i) {
            g.setRows(i + 1);
            g.setCell(i, goodsin::kCode, "P" + std::string(6 - std::to_string(i).size(), '0') + std::to_string(i));
            g.setCell(i, goodsin::kStock, "01");
            g.setCell(i, goodsin::kCell, "A1");
            g.setCell(i, goodsin::kQty, "5");
            g.setCell(i, goodsin::kProc, "1");
            g.setCell(i, goodsin::kLine, std::to_string(i));
            kit::SetRowState(g, i, kit::GridRowState::New);
        }
        screen->lines().AppendNewEntryRow();
        if (!timedSave(state, screen, g)) break;
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

// 1 000 stored lines, every one edited: each is written by its own row's
// key and only while its status is the one read (goal: under 2 s too).
void saveEdits(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    static int order = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string number = "B-EDIT-" + std::to_string(order++);
        f->db->exec(
            bench_db::numbers(kLines) +
            "INSERT INTO t_input (orderno, indexno, orderdate, item_code, item_type, stock_no, cell_no, denotenum, "
            "status, procflag, typeflag, lotno) SELECT '" +
            number + "', i, '2026-02-01 00:00:00', 'P000001', '', '01', 'A1', 5, '0', '1', '0', '' FROM n");
        auto screen = openOrder(number);
        platform::ui::FlexGrid& g = *kit::Control<platform::ui::FlexGrid>(*screen, "vsFG");
        for (int r = 1; r < g.rows() - 1; ++r) {
            g.setTextMatrix(r, goodsin::kQty, "6");
            screen->lines().MarkRowChanged(r);
        }
        if (!timedSave(state, screen, g)) break;
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

const bool registered = onBothDatabases("IPlanTypeCode", &typeCode) && onBothDatabases("IPlanSave", &saveOrder) &&
                        onBothDatabases("IPlanSaveEdits", &saveEdits);

}  // namespace
