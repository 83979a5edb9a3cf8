// The goods-out result inquiry at a plant's size: a month of 20 000
// confirmed lines with 100 000 lots (five a line, 1 000 lines a day over
// twenty days). The month searched and filled into the grid (goal: under
// 1 s); one day's 1 000 listed lines opened into their lots with F9 (goal:
// under 2 s).
// Runs on the offscreen platform; PostgreSQL when the environment names a
// server.
// One core: the user-interface thread, offscreen, and the database beside it.
#include "../support/goal.h"
#include "platform/text.h"
#include "platform/ui/flex_grid.h"
#include "warehouse/goodsout/frm_osearch.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "result_month.h"
#include "warehouse_db.h"

#include <QApplication>
#include <QDate>


namespace {

using namespace bench_db;
using goodsout::Frm_OSearch;

constexpr int kLines = kResultLines;
constexpr int kLotsPerLine = kResultLotsPerLine;
constexpr int kDays = kResultDays;

void fill(TestDatabase& db)
{
    fillResultMonth(db, kGoodsOutResults);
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
    bench_goal::Stopwatch watch;
    for (auto _ : state) {
        watch.time([&] { screen->SearchBTN_Click(); });
        if (screen->vsFG().rows() != kLines + 1) {
            state.SkipWithError(("the search listed " + std::to_string(screen->vsFG().rows() - 1)).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    watch.report(state, 1000);
}

void expandDay(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fill)) return;
    auto screen = openInquiry(QDate(2026, 2, 5), QDate(2026, 2, 5));
    bench_goal::Stopwatch watch;
    for (auto _ : state) {
        state.PauseTiming();
        screen->SearchBTN_Click();
        state.ResumeTiming();
        watch.time([&] { screen->cmd_AllExpand_Click(); });
        state.PauseTiming();
        if (screen->vsFG().rows() != kLines / kDays * (1 + kLotsPerLine) + 1) {
            state.SkipWithError(("F9 left " + std::to_string(screen->vsFG().rows() - 1) + " rows").c_str());
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines / kDays);
    watch.report(state, 2000);
}

const bool registered = onBothDatabases("OSearchMonth", &searchMonth) && onBothDatabases("OSearchExpandDay", &expandDay);

}  // namespace
