// The parts list and pictures at their largest: a search of 100 000 parts
// shown on page 1 and on page 100 of the list screen (goal: under 300 ms
// each), the part dialog stepping through 1000 parts of a page (goal:
// under 20 ms a step), and a part's picture stored and loaded (goal: under
// 30 ms).
// PostgreSQL runs when the environment names a server.
// One core: the user-interface thread, offscreen.
#include "platform/text.h"
#include "platform/ui/message.h"
#include "warehouse/frame/program.h"
#include "warehouse/parts/item_pictures.h"
#include "warehouse/parts/screens/frm_bi_item.h"
#include "warehouse/parts/screens/frm_itemgrid.h"
#include "screen_steps.h"
#include "warehouse_db.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace bench_db;

constexpr int kParts = 100000;

void fillParts(TestDatabase& db)
{
    db.exec("INSERT INTO t_class (code, name) VALUES ('C1', '分類')");
    db.exec("INSERT INTO t_supply (code, name) VALUES ('S1', '仕入先')");
    db.exec(
        "INSERT INTO t_stock (stockno,name,type,maxbank,maxbay,maxlevel,maxmix,cellflag,fifoflag,mixflag,flag1) "
        "VALUES ('01','部品倉庫','0',2,3,4,1,'0','0','0','0')");
    const std::string insert =
        "INSERT INTO t_item (code,type,name,class_code,price,content,weight,supply_code,deleteflag,stock_no,cellno,"
        "checkflag,trackflag,tare,scaleno,period,qm740) ";
    const std::string n = std::to_string(kParts);
    if (db.dialect() == Dialect::PostgreSQL) {
        db.exec(insert +
                "SELECT 'P' || lpad(g::text,7,'0'),'T','ネジ' || g,'C1',g / 4.0,12.5,0.25,'S1','0','01',"
                "'0101','1','0',0,'0',0,g::text FROM generate_series(1, " +
                n + ") g");
        db.exec("ANALYZE");
    } else {
        db.exec("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < " + n + ") " + insert +
                "SELECT 'P' || printf('%07d', n),'T','ネジ' || n,'C1',n / 4.0,12.5,0.25,'S1','0','01','0101','1','0',"
                "0,'0',0,CAST(n AS TEXT) FROM g");
    }
}

void settings()
{
    platform::testing::writeFile(frame::program().paths.settingsFile,
                                 platform::text::cp932("[SYSTEM]\r\nDEBUG=1\r\nNUMPRECISION=3\r\n[MEMOSET]\r\n"
                                                       "ITEMCODE=品番\r\nITEMTYPE=型式\r\nITEMNAME=部品\r\n"));
    frame::program().settings.load(frame::program().paths.settingsFile);
}

// The parts list as a user opens it, with the bench's settings.
std::unique_ptr<parts::screens::Frm_ItemGrid> shownList()
{
    settings();
    kit::ScreenContext context;
    context.userLevel = "0";
    auto screen = std::make_unique<parts::screens::Frm_ItemGrid>(context);
    screen->resize(1280, 800);
    screen->show();
    QApplication::processEvents();
    return screen;
}

void searchPage(benchmark::State& state, Dialect d, int page)
{
    if (!fixtureOrSkip(state, d, fillParts)) return;
    platform::ui::ScriptedResponder boxes;
    const auto shown = shownList();
    parts::screens::Frm_ItemGrid& screen = *shown;
    auto* pageBox = screen.findChild<QLineEdit*>("PageEdit");
    char first[16];
    std::snprintf(first, sizeof first, "P%07d", (page - 1) * 1000 + 1);
    for (auto _ : state) {
        pageBox->setText(QString::number(page));
        screen.Cmd_Search_Click();
        if (screen.vsFG().rows() != 1001 || screen.vsFG().textMatrix(1, 1) != first) {
            state.SkipWithError("the page does not show its parts");
            break;
        }
    }
    state.counters["goal_ms"] = 300;
    state.SetItemsProcessed(state.iterations() * 1000);
}

// The part dialog walking the first page's 1000 parts, Next down to the
// last part and Previous back up, each step loading a stored part.
void stepDialog(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fillParts)) return;
    platform::ui::ScriptedResponder boxes;
    const auto shown = shownList();
    parts::screens::Frm_ItemGrid& screen = *shown;
    screen.Cmd_Search_Click();
    platform::ui::FlexGrid& g = screen.vsFG();
    g.setRow(1);
    parts::screens::Frm_BI_Item dialog(screen, kit::EditMode::Modify);
    bench_screens::stepThroughList(state, g, dialog, dialog.controls().get<QLineEdit>("edt_Code"), g.rows() - 2,
                                   "the dialog did not step onto the next part");
}


// A picture chosen from a 400 x 300 file, stored, and loaded back.
void storeAndLoad(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fillParts);
    if (!f) return;
    platform::ui::ScriptedResponder boxes;
    const std::string path = (f->root.tmp() / "picture.png").string();
    const QByteArray file = bench_screens::pictureFile();
    platform::testing::writeFile(path, std::string(file.constData(), file.size()));
    parts::ItemPictures pictures;
    for (auto _ : state) {
        std::string error;
        const auto chosen = parts::ChooseItemPicture(path, error);
        parts::ItemPicture back;
        if (!chosen || pictures.StoreItemPictureName("P0000001", "T", 0, *chosen) != 1 ||
            pictures.LoadItemPicture("P0000001", "T", 0, back) != 1 || back.png != chosen->png) {
            state.SkipWithError("the picture did not come back");
            break;
        }
    }
    state.counters["goal_ms"] = 30;
}

[[maybe_unused]] const bool kPage1 = onBothDatabases("SearchPage1", searchPage, 1);
[[maybe_unused]] const bool kPage100 = onBothDatabases("SearchPage100", searchPage, 100);
[[maybe_unused]] const bool kSteps = onBothDatabases("DialogStep", stepDialog);
[[maybe_unused]] const bool kPicture = onBothDatabases("PictureStoreAndLoad", storeAndLoad);

}  // namespace
