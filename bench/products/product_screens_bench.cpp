// The product masters on screen at their largest: a search of 20 000
// finished products into the product list (goal: under 200 ms); the product
// dialog stepping through 1 000 rows of that list, Next down and Before
// back up, each step filling the fields, the warehouse and cell lists and
// the picture (goal: under 20 ms a step); and a product's picture chosen
// from a 400 x 300 file, stored with the product's save and loaded back
// (goal: under 30 ms). The search prints its time per search (ms) and that
// time as a share of its goal (of_goal, under 1 meets it).
// PostgreSQL runs when the environment names a server.
// One core: the user-interface thread, offscreen.
#include "../support/goal.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message.h"
#include "warehouse/frame/program.h"
#include "warehouse/parts/item_pictures.h"
#include "warehouse/products/product_save.h"
#include "warehouse/products/screens/product_screens.h"
#include "screen_steps.h"
#include "warehouse_db.h"

#include <QApplication>
#include <QLineEdit>

#include <memory>
#include <string>

namespace {

using namespace bench_db;

constexpr int kProducts = 20000;
constexpr int kSteps = 1000;

void fillProducts(TestDatabase& db)
{
    db.exec("INSERT INTO t_goods_class (code, name) VALUES ('C1', '一類')");
    db.exec("INSERT INTO t_unit (code, name) VALUES ('02', 'kg')");
    db.exec("INSERT INTO t_stock (stockno, name, flag1, cellflag, mixflag) VALUES ('01', '製品庫', '2', '0', '0')");
    db.exec("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', 'A1', '1')");
    const std::string insert =
        "INSERT INTO t_goods (code, symbol, name, class_code, memo1, std_value, tare, unit_code, scale_mode, "
        "stock_no, cellno) ";
    const std::string n = std::to_string(kProducts);
    if (db.dialect() == Dialect::PostgreSQL) {
        db.exec(insert +
                "SELECT 'G' || lpad(g::text, 7, '0'), 'M', 'ジャム' || g, 'C1', '備考', g / 4.0, 0.25, '02', '0', "
                "'01', 'A1' FROM generate_series(1, " +
                n + ") g");
        db.exec("ANALYZE");
    } else {
        db.exec(numbers(kProducts) + insert +
                "SELECT 'G' || printf('%07d', i), 'M', 'ジャム' || i, 'C1', '備考', i / 4.0, 0.25, '02', '0', '01', "
                "'A1' FROM n");
    }
}

// The finished-product list as a user opens it.
std::unique_ptr<kit::MasterListScreen> shownList()
{
    platform::testing::writeFile(frame::program().paths.settingsFile,
                                 platform::text::cp932("[SYSTEM]\r\nDEBUG=1\r\nNUMPRECISION=3\r\n"));
    frame::program().settings.load(frame::program().paths.settingsFile);
    kit::ScreenContext context;
    context.mode = 1;
    context.userLevel = "0";
    std::unique_ptr<kit::MasterListScreen> screen(
        static_cast<kit::MasterListScreen*>(products::screens::OpenProductGrid(context)));
    screen->resize(1280, 800);
    screen->show();
    QApplication::processEvents();
    return screen;
}

void searchAll(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fillProducts)) return;
    platform::ui::ScriptedResponder boxes;
    const auto screen = shownList();
    bench_goal::Stopwatch watch;
    for (auto _ : state) {
        watch.time([&] { screen->Cmd_Search_Click(); });
        if (screen->vsFG().rows() != kProducts + 1 || screen->vsFG().textMatrix(1, 1) != "G0000001") {
            state.SkipWithError("the list does not show its products");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kProducts);
    watch.report(state, 200);
}

// The dialog on the list's first row, walking down to row 1 000 and back.
void stepDialog(benchmark::State& state, Dialect d)
{
    if (!fixtureOrSkip(state, d, fillProducts)) return;
    platform::ui::ScriptedResponder boxes;
    const auto screen = shownList();
    screen->Cmd_Search_Click();
    platform::ui::FlexGrid& g = screen->vsFG();
    g.setRow(1);
    products::screens::Frm_BI_Product dialog(*screen, kit::EditMode::Modify, 1);
    auto& code = dialog.controls().get<QLineEdit>("edt_Code");
    bench_screens::stepThroughList(state, g, dialog, code, kSteps, "the dialog did not step onto the next product");
}


// The picture chosen, saved with the product in its transaction, and
// loaded back under the product's code and model.
void storeAndLoad(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fillProducts);
    if (!f) return;
    platform::ui::ScriptedResponder boxes;
    const std::string path = (f->root.tmp() / "picture.png").string();
    const QByteArray file = bench_screens::pictureFile();
    platform::testing::writeFile(path, std::string(file.constData(), file.size()));
    products::Cls_ProductM product;
    product.TableName = "t_goods";
    product.Code = "G0000001";
    product.symbol = "M";
    product.Name = "ジャム1";
    product.Clscode = "C1";
    product.UnitCode = "02";
    product.Scale_Mode = "0";
    product.StockNo = "01";
    product.CellNo = "A1";
    product.Std_Value = 0.25;
    for (auto _ : state) {
        std::string error;
        const auto chosen = parts::ChooseItemPicture(path, error);
        parts::ItemPicture back;
        if (!chosen || products::ProductSave().Save(product, false, "M", chosen) != 1 ||
            parts::ItemPictures().LoadItemPicture("G0000001", "M", 0, back) != 1 || back.png != chosen->png) {
            state.SkipWithError("the picture did not come back");
            break;
        }
    }
    state.counters["goal_ms"] = 30;
}

[[maybe_unused]] const bool kSearch = onBothDatabases("ProductSearch20000", searchAll);
[[maybe_unused]] const bool kStep = onBothDatabases("ProductDialogStep", stepDialog);
[[maybe_unused]] const bool kPicture = onBothDatabases("ProductPictureStoreAndLoad", storeAndLoad);

}  // namespace
