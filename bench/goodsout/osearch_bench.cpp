// The goods-out result inquiry at a plant's size: a month of 20 000
// confirmed lines with 100 000 lots (five a line, 1 000 lines a day over
// twenty days). The month searched and filled into the grid (goal: under
// 1 s); one day's 1 000 listed lines opened into their lots with F9 (goal:
// under 2 s).
// Runs on the offscreen platform; PostgreSQL when the environment names a
// server.
// One core: the user-interface thread, offscreen, and the database beside it.
#include "platform/text.h"
#include "platform/ui/flex_grid.h"
#include "warehouse/goodsout/frm_osearch.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse_db.h"

#include <QApplication>
#include <QDate>

#include <cstdio>

namespace {

using namespace bench_db;
using goodsout::Frm_OSearch;

constexpr int kLines = 20000;
constexpr int kLotsPerLine = 5;
constexpr int kDays = 20;

void fill(TestDatabase& db)
{
    db.exec("INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1) VALUES ('01', '部品倉庫', '2', '0', "
            "'1', '0')");
    db.exec("INSERT INTO t_item (code, type, name, trackflag, deleteflag) VALUES ('P1', '', 'lot part', '1', '0')");
    db.exec("INSERT INTO t_dest (code, name) VALUES ('D1', 'dest')");
    db.exec("INSERT INTO t_reason (code, name) VALUES ('201', 'ship')");
    // Order i / 20, line i % 20 + 1; day i % 20 + 1 of February.
    db.exec(numbers(kLines) +
            "INSERT INTO t_output (orderno, indexno, typeflag, status, item_code, item_type, stock_no, dest_code, "
            "reason_code, memo1, memo2, memo3, memo4, operateid, denotenum, realnum) SELECT 'B' || (i / 20), i % 20 + 1, "
            "'0', '3', 'P1', '', '01', 'D1', '201', 'm', '', '', '', '', 5, 5 FROM n");
    // Line n of every order on day n.
    for (int day = 1; day <= kDays; ++day) {
        char date[32];
        std::snprintf(date, sizeof date, "2026-02-%02d 10:00:00", day);
        db.exec("UPDATE t_output SET realdate = '" + std::string(date) + "' WHERE indexno = " + std::to_string(day));
    }
    db.exec(numbers(kLines * kLotsPerLine) +
            "INSERT INTO t_output_detail (orderno, indexno, subindex, typeflag, status, lotno, stock_no, cell_no, "
            "denotenum, realnum, realdate, item_code, item_type) SELECT 'B' || ((i - 1) / 5 / 20), (i - 1) / 5 % 20 "
            "+ 1, (i - 1) % 5 + 1, '0', '3', 'L' || i, '01', 'A1', 1, 1, '2026-02-01 10:00:00', 'P1', '' FROM n");
}

std::unique_ptr<Frm_OSearch> openInquiry(const QDate& from, const QDate& to)
{
    // No progress window, so that the work is what counts.
    platform::testing::writeFile(frame::program().paths.settingsFile,
                                 platform::text::cp932("[SYSTEM]\r\nNUMPRECISION=3\r\nDEBUG=1\r\n"));
    frame::program().settings.load(frame::program().paths.settingsFile);
    auto screen = std::make_unique<Frm_OSearch>(kit::ScreenContext{});
    screen->resize(1280, 800);
    screen->show();
    QApplication::processEvents();
    kit::Control<kit::DatePicker>(*screen, "DTP_ZsDate")->setDate(from);
    kit::Control<kit::DatePicker>(*screen, "DTP_zsDate2")->setDate(to);
    return screen;
}

void searchMonth(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fill)) return;
    auto screen = openInquiry(QDate(2026, 2, 1), QDate(2026, 2, 28));
    for (auto _ : state) {
        screen->SearchBTN_Click();
        if (screen->vsFG().rows() != kLines + 1) {
            state.SkipWithError(("the search listed " + std::to_string(screen->vsFG().rows() - 1)).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

void expandDay(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fill)) return;
    auto screen = openInquiry(QDate(2026, 2, 5), QDate(2026, 2, 5));
    for (auto _ : state) {
        state.PauseTiming();
        screen->SearchBTN_Click();
        state.ResumeTiming();
        screen->cmd_AllExpand_Click();
        state.PauseTiming();
        if (screen->vsFG().rows() != kLines / kDays * (1 + kLotsPerLine) + 1) {
            state.SkipWithError(("F9 left " + std::to_string(screen->vsFG().rows() - 1) + " rows").c_str());
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines / kDays);
}

const bool registered = onBothDatabases("OSearchMonth", &searchMonth) && onBothDatabases("OSearchExpandDay", &expandDay);

}  // namespace
