// Opening each screen built on the kit offscreen and filling its grid with
// 1 000 rows, through the screen's own load where it has one: the stock
// inquiry's search to a page of 1 000 items, the goods-in instruction
// screen's load of an order of 1 000 lines, the cell move's grid of 1 000
// collected moves; the login opens without a grid. Goal (goal_ms, beside
// the time): under 150 ms each.
// Runs on the offscreen platform; PostgreSQL when the environment names a
// server.
// One core: the user-interface thread, offscreen.
#include "platform/text.h"
#include "platform/ui/flex_grid.h"
#include "warehouse/goodsin/frm_iplan.h"
#include "warehouse/mainwindow/frm_start.h"
#include "warehouse/stock/frm_cellmove.h"
#include "warehouse/stock/frm_instock.h"
#include "warehouse_db.h"

#include <QApplication>

#include <functional>
#include <memory>

namespace {

using namespace bench_db;

constexpr int kRows = 1000;
constexpr const char* kOrder = "B-OPEN";

std::string series(Dialect d, const std::string& insert, const std::string& select)
{
    const std::string n = std::to_string(kRows);
    if (d == Dialect::PostgreSQL) return insert + " " + select + " FROM generate_series(1," + n + ") AS g(i)";
    return "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < " + n + ") " + insert + " " +
           select + " FROM g";
}

void fill(TestDatabase& db)
{
    const Dialect d = db.dialect();
    const std::string code =
        d == Dialect::PostgreSQL ? "'P' || lpad(CAST(i AS varchar), 6, '0')" : "'P' || printf('%06d', i)";
    db.exec("INSERT INTO t_stock (stockno,name,type,cellflag,mixflag,flag1) VALUES ('01','部品倉庫','2','0','1','0')");
    db.exec(series(d, "INSERT INTO t_item (code,type,name,price,baseline,trackflag,stock_no,cellno,deleteflag)",
                   "SELECT " + code + ",'','部品',10,5,'0','01','C' || i,'0'"));
    db.exec(series(d, "INSERT INTO t_detail (stock_no,cellno,mixno,item_code,item_type,lotno,realnum,updatedate)",
                   "SELECT '01','C' || i,'1'," + code + ",'','',i % 7 + 1,'2026-02-03 09:00:00'"));
    db.exec(series(
        d,
        "INSERT INTO t_input (orderno,indexno,orderdate,item_code,item_type,stock_no,cell_no,denotenum,"
        "status,procflag,typeflag,lotno)",
        std::string("SELECT '") + kOrder + "',i,'2026-02-01 00:00:00'," + code + ",'','01','C' || i,5,'0','1','0',''"));
    if (d == Dialect::PostgreSQL) db.exec("ANALYZE");
}

void settings()
{
    // Three decimals; no progress window, so that the work is what counts.
    platform::testing::writeFile(frame::program().paths.settingsFile,
                                 platform::text::cp932("[SYSTEM]\r\nNUMPRECISION=3\r\nTRACK=1\r\nDEBUG=1\r\n"));
    frame::program().settings.load(frame::program().paths.settingsFile);
}

template <class Screen>
std::unique_ptr<Screen> shown(std::unique_ptr<Screen> screen)
{
    screen->resize(1280, 800);
    screen->show();
    QApplication::processEvents();
    return screen;
}

kit::ScreenContext administrator()
{
    kit::ScreenContext context;
    context.userLevel = "0";
    return context;
}

// Opens the screen and fills its grid; the rows it shows, -1 for a screen
// without a grid.
using OpenAndFill = std::function<int(std::unique_ptr<QWidget>&)>;

int openInStock(std::unique_ptr<QWidget>& kept)
{
    auto screen = shown(std::make_unique<stock::Frm_InStock>(administrator()));
    screen->SearchBTN_Click();
    const int rows = screen->vsFG().rows() - 1;
    kept = std::move(screen);
    return rows;
}

int openIPlan(std::unique_ptr<QWidget>& kept)
{
    auto screen = shown(std::make_unique<goodsin::Frm_IPlan>(administrator()));
    screen->LoadOrder(kOrder);
    // The order's lines and the empty entry row.
    const int rows = screen->grid()->rows() - 2;
    kept = std::move(screen);
    return rows;
}

int openCellMove(std::unique_ptr<QWidget>& kept)
{
    auto screen = shown(std::make_unique<stock::Frm_CellMove>(administrator()));
    // The moves as the add button collects them, one row each.
    platform::ui::FlexGrid& g = *screen->grid();
    g.setRedraw(false);
    g.setRows(kRows + 1);
    for (int i = 1; i <= kRows; ++i) {
        g.setCellChecked(i, stock::kMoveTick, true);
        const std::string code = "P" + std::string(6 - std::to_string(i).size(), '0') + std::to_string(i);
        const std::string values[] = {code, "", "部品", "5", "01", "C" + std::to_string(i), "01", "D1"};
        for (int c = stock::kMoveCode; c < stock::kCellMoveCols; ++c) g.setCell(i, c, values[c - stock::kMoveCode]);
    }
    g.setRedraw(true);
    const int rows = g.rows() - 1;
    kept = std::move(screen);
    return rows;
}

int openLogin(std::unique_ptr<QWidget>& kept)
{
    kept = shown(std::make_unique<mainwindow::Frm_start>());
    return -1;
}

void openScreen(benchmark::State& state, Dialect d, OpenAndFill open, int rows)
{
    if (!fixtureOrSkip(state, d, fill)) return;
    settings();
    for (auto _ : state) {
        std::unique_ptr<QWidget> screen;
        if (open(screen) != rows) {
            state.SkipWithError("the grid does not show the rows asked for");
            break;
        }
        state.PauseTiming();
        screen.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["goal_ms"] = 150;
    state.SetItemsProcessed(state.iterations());
}

const bool registered = onBothDatabases("OpenInStock", &openScreen, OpenAndFill(&openInStock), kRows) &&
                        onBothDatabases("OpenIPlan", &openScreen, OpenAndFill(&openIPlan), kRows) &&
                        onBothDatabases("OpenCellMove", &openScreen, OpenAndFill(&openCellMove), kRows) &&
                        onBothDatabases("OpenLogin", &openScreen, OpenAndFill(&openLogin), -1);

}  // namespace
