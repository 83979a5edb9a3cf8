// What the benchmarks of the urgent result screens share: each iteration a
// fresh screen shown off the clock, then on it the order typed into its box
// and loaded with Enter and every lot-managed line opened (F9), the rows
// the grid shows then checked off the clock. No progress window
// ([SYSTEM] DEBUG), so that the work is what counts.
#pragma once

#include "platform/testing.h"
#include "platform/text.h"
#include "platform/ui/flex_grid.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/grid_screen.h"
#include "warehouse_db.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <string>

namespace bench_db {

// An urgent order U-BENCH of finished lines of the lot-tracked part
// P000002 (of warehouse 01, cell A1) with lotsPerLine lots each, on one
// side's tables: its lines table and lots table, and its partner column
// and code (registered by the caller).
struct UrgentSide {
    const char* lines;
    const char* lots;
    const char* partnerCol;
    const char* partner;
};
inline void fillFinishedUrgentOrder(TestDatabase& db, const UrgentSide& side, int lines, int lotsPerLine)
{
    addLotPartWarehouse(db);
    const std::string partner = std::string(side.partnerCol), code = std::string("'") + side.partner + "'";
    db.exec(numbers(lines) + "INSERT INTO " + side.lines +
            " (orderno, indexno, orderdate, item_code, item_type, stock_no, cell_no, mix_no, denotenum, realnum, "
            "status, procflag, typeflag, lotno, " +
            partner + ") SELECT 'U-BENCH', i, '2026-02-01 00:00:00', 'P000002', '', '', '', '', 8, 8, '3', '1', "
            "'2', '', " +
            code + " FROM n");
    db.exec(numbers(lines * lotsPerLine) + "INSERT INTO " + side.lots +
            " (orderno, indexno, subindex, orderdate, item_code, item_type, stock_no, cell_no, denotenum, realnum, "
            "status, procflag, typeflag, lotno, " +
            partner + ") SELECT 'U-BENCH', (i - 1) / " + std::to_string(lotsPerLine) + " + 1, (i - 1) % " +
            std::to_string(lotsPerLine) +
            " + 1, '2026-02-01 00:00:00', 'P000002', '', '01', 'A1', 2, 2, '3', '1', '2', 'L' || i, " + code +
            " FROM n");
}

template <class Screen>
void timeLoadAndOpenAll(benchmark::State& state, const char* orderNo, int rowsWhenOpen)
{
    platform::testing::writeFile(frame::program().paths.settingsFile,
                                 platform::text::cp932("[SYSTEM]\r\nNUMPRECISION=3\r\nDEBUG=1\r\n"));
    frame::program().settings.load(frame::program().paths.settingsFile);
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<Screen>(kit::ScreenContext{});
        screen->resize(1280, 800);
        screen->show();
        QApplication::processEvents();
        auto* box = kit::Control<QComboBox>(*screen, "cmb_DJ");
        box->setFocus();
        box->setEditText(orderNo);
        state.ResumeTiming();
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        screen->cmd_AllExpand_Click();
        state.PauseTiming();
        const int rows = kit::Control<platform::ui::FlexGrid>(*screen, "vsFG")->rows();
        if (rows != rowsWhenOpen) {
            state.SkipWithError(("the grid shows " + std::to_string(rows) + " rows").c_str());
            break;
        }
        screen.reset();
        state.ResumeTiming();
    }
}

}  // namespace bench_db
