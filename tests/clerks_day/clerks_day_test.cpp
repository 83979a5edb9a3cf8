// A clerk's first day on a fresh installation, step by step through the
// main window's menus, the database read after each step. Each step is a
// test of its own that runs the day up to it: the steps before it and then
// itself.
#include "clerks_day.h"

#include "platform/clock.h"
#include "platform/oracle.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "platform/ui/prompt.h"
#include "warehouse/closing/day_close_work.h"
#include "warehouse/closing/screens/frm_dayprocess.h"
#include "warehouse/closing/screens/frm_monthly.h"
#include "warehouse/closing/screens/month_report.h"
#include "warehouse/closing/monthly.h"
#include "warehouse/exchange/layouts.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"
#include "warehouse/frame/startup.h"
#include "warehouse/goodsin/frm_ifact.h"
#include "warehouse/import/screens/frm_ioswitch.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/goodsin/frm_iplan.h"
#include "warehouse/goodsin/frm_iplanfact.h"
#include "warehouse/goodsout/frm_ofact.h"
#include "warehouse/goodsout/frm_oplan.h"
#include "warehouse/mainwindow/frm_sys.h"
#include "warehouse/production/screens/frm_hmoniter.h"
#include "warehouse/production/screens/frm_hplan.h"
#include "warehouse/production/screens/frm_pplan.h"
#include "warehouse/shipping/frm_allowance.h"
#include "warehouse/shipping/frm_omng.h"
#include "warehouse/stock/frm_cellmove.h"
#include "warehouse/stocktaking/frm_checkfact1.h"
#include "warehouse/stocktaking/frm_checkplan1.h"
#include "warehouse/stocktaking/frm_csearch.h"
#include "warehouse/users/person.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <tuple>
#include <utility>

namespace clerksday {
namespace {

using platform::ui::Button;
namespace fs = std::filesystem;

// One entry of a master dialog: its boxes (a list by the start of the item
// to choose) in the order a clerk fills them.
using Entry = std::vector<std::pair<const char*, QString>>;

class Day : public ClerksDay {
protected:
    struct Step {
        const char* name;
        void (Day::*run)();
    };
    // The day's steps in their order.
    static const std::vector<Step>& steps();

    // The day up to the step and then the step itself.
    void through(std::string_view name)
    {
        for (const Step& s : steps()) {
            const bool last = name == s.name;
            SCOPED_TRACE(std::string("step ") + s.name);
            (this->*s.run)();
            if (HasFatalFailure() || HasNonfatalFailure() || last) return;
        }
        FAIL() << "no step " << name;
    }

    // --- helpers of the steps ---

    // A master list opened from the menu, the entries added one after the
    // other in its dialog, which stays open for the next.
    QWidget* addMasters(const std::vector<QString>& path, const char* form, const std::vector<Entry>& entries,
                        const char* addButton = "SCmd_Add")
    {
        QWidget* list = openFromMenu(path, form);
        inDialog([&] { click(*list, addButton); },
                 [&](QWidget& d) {
                     for (const Entry& entry : entries) {
                         for (const auto& [box, text] : entry) {
                             if (d.findChild<QComboBox*>(box))
                                 choose(d, box, text);
                             else
                                 type(d, box, text);
                         }
                         click(d, "SCmd_Confirm");
                     }
                 });
        EXPECT_EQ(newBoxes(), Texts{}) << form;
        return list;
    }

    // A line of an order: part, quantity and, for a part kept by lot, its lot.
    struct OrderLine {
        QString code, qty, lot;
        QString partner = {};  // the supplier or destination, from its list
    };
    // The goods-in and goods-out order screens have the same columns.
    static_assert(int(goodsin::kCode) == int(goodsout::kCode) && int(goodsin::kLot) == int(goodsout::kLot));

    // A line typed into the order grid's entry row as a clerk does: the
    // code into its list and Enter, the quantity and Enter, the partner
    // from the list that opens next (else Esc); a lot-kept part's lot into
    // its cell (a text on a goods-in line, a list of the stocked lots on a
    // goods-out line).
    void typeOrderLine(platform::ui::FlexGrid& lines, const OrderLine& line)
    {
        const int row = lines.rows() - 1;
        ASSERT_NO_FATAL_FAILURE(typeInCell(lines, row, goodsin::kCode, line.code));
        QWidget* quantity = QApplication::focusWidget();
        ASSERT_TRUE(quantity && quantity != &lines) << "the quantity opens after the code " << line.code.toStdString();
        enterText(*quantity, line.qty);
        if (!line.partner.isEmpty()) {
            auto* partners = qobject_cast<QComboBox*>(QApplication::focusWidget());
            ASSERT_NE(partners, nullptr) << "the partner list opens after the quantity";
            ASSERT_TRUE(chooseItem(*partners, line.partner)) << "no " << line.partner.toStdString() << " in the list";
            QTest::keyClick(partners, Qt::Key_Return);
        }
        closeEditor(lines);
        if (line.lot.isEmpty()) return;
        ASSERT_NO_FATAL_FAILURE(typeInCell(lines, row, goodsin::kLot, line.lot));
        closeEditor(lines);
    }

    // An order number typed into the screen's order box, with Enter.
    static void enterOrder(const QWidget& screen, const QString& number)
    {
        auto* box = control<QComboBox>(screen, "cmb_DJ");
        ASSERT_NE(box, nullptr);
        box->setFocus();
        box->setEditText(number);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }

    // A new order typed line by line into an order screen and saved (F1).
    void typeOrder(const std::vector<QString>& path, const char* form, const QString& number,
                   const std::vector<OrderLine>& orderLines)
    {
        QWidget* order = openFromMenu(path, form);
        enterOrder(*order, number);
        EXPECT_EQ(control<QLabel>(*order, "Lbl_Status")->text().toStdString(), "【新規】");
        platform::ui::FlexGrid& lines = grid(*order);
        for (const OrderLine& line : orderLines) ASSERT_NO_FATAL_FAILURE(typeOrderLine(lines, line));
        ASSERT_EQ(lines.rows(), static_cast<int>(orderLines.size()) + 2) << "the lines and the entry row";
        press(Qt::Key_F1);
        EXPECT_EQ(newBoxes(), Texts{}) << form;
    }

    // An order's results taken from its instructions (F6), saved (F1) and
    // confirmed (F2, Yes).
    void copySaveConfirm(const std::vector<QString>& path, const char* form, const QString& number)
    {
        QWidget* results = openFromMenu(path, form);
        enterOrder(*results, number);
        platform::ui::FlexGrid& lines = grid(*results);
        ASSERT_GT(lines.rows(), 1) << "the order's lines";
        lines.setFocus();
        press(Qt::Key_F6, &lines);
        press(Qt::Key_F1, &lines);
        answer({Button::Yes});
        press(Qt::Key_F2, &lines);
        EXPECT_EQ(newBoxes(), Texts{"確定したら実績数を変更できなくなります。確定してもよろしいですか？"}) << form;
    }

    // --- the steps ---

    // Units, classes, suppliers, destinations and reasons by their master
    // screens; a warehouse of ordinary shelves and its cells; two parts
    // placed in those cells.
    void masters()
    {
        addMasters({"マスタ管理", "単位マスタ管理"}, "Frm_UnitGrid",
                   {{{"edt_Code", "01"}, {"edt_UnitName", "g"}}, {{"edt_Code", "10"}, {"edt_UnitName", "個"}}});
        EXPECT_EQ(rows("SELECT code, name FROM t_unit ORDER BY code"), (Rows{{"01", "g"}, {"10", "個"}}));
        addMasters({"マスタ管理", "部品分類マスタ管理"}, "Frm_ClassGrid",
                   {{{"edt_Code", "1"}, {"edt_ClassName", "締結部品"}}});
        EXPECT_EQ(rows("SELECT code, name FROM t_class ORDER BY code"), (Rows{{"1", "締結部品"}}));
        addMasters({"マスタ管理", "仕入先マスタ管理"}, "Frm_SupplyGrid", {{{"edt_Code", "S1"}, {"edt_Name", "北工業"}}});
        EXPECT_EQ(rows("SELECT code, name FROM t_supply ORDER BY code"), (Rows{{"S1", "北工業"}}));
        addMasters({"マスタ管理", "出庫先マスタ管理"}, "Frm_DestGrid", {{{"edt_Code", "D1"}, {"edt_Name", "南工場"}}});
        EXPECT_EQ(rows("SELECT code, name FROM t_dest ORDER BY code"), (Rows{{"D1", "南工場"}}));
        // Goods-in reasons start with 1, goods-out reasons with 2.
        addMasters({"マスタ管理", "作業理由マスタ管理"}, "Frm_ReasonGrid",
                   {{{"edt_Code", "101"}, {"edt_ReasonName", "購入"}, {"cmb_SendFlag", "1："}, {"cmb_UpdFlag", "1："}},
                    {{"edt_Code", "201"}, {"edt_ReasonName", "払出"}, {"cmb_SendFlag", "1："}, {"cmb_UpdFlag", "1："}}});
        EXPECT_EQ(rows("SELECT code, name FROM t_reason ORDER BY code"), (Rows{{"101", "購入"}, {"201", "払出"}}));

        // A warehouse of ordinary shelves: its cells come from the cell list.
        addMasters({"システム設定", "倉庫マスタ管理"}, "Frm_StockGrid",
                   {{{"edt_No", "01"},
                     {"edt_Name", "第一倉庫"},
                     {"cmb_Type", "2："},
                     {"cmb_GoodsType", "0:"},
                     {"cmb_WeightUnit", "2："}}});
        EXPECT_EQ(rows("SELECT stockno, name, type FROM t_stock"), (Rows{{"01", "第一倉庫", "2"}}));
        QWidget* cells = openFromMenu({"システム設定", "棚番マスタ管理"}, "Frm_CellGrid");
        choose(*cells, "cmb_Stock", "01");
        click(*cells, "SearchBTN");
        answer({Button::Yes});
        inDialog([&] { click(*cells, "cmdAdd"); },
                 [&](QWidget& d) {
                     type(d, "edt_BgnCellNo6", "A");
                     type(d, "edt_EndCellNo6", "A");
                     type(d, "edt_BgnCellNo7", "1");
                     type(d, "edt_EndCellNo7", "4");
                     click(d, "SCmd_Confirm");
                 });
        EXPECT_EQ(newBoxes(), Texts{"4個の棚番を追加します、よろしいですか？"});
        EXPECT_EQ(rows("SELECT cellno FROM t_total WHERE stock_no = '01' ORDER BY cellno"),
                  (Rows{{"A1"}, {"A2"}, {"A3"}, {"A4"}}));

        QWidget* parts = openFromMenu({"マスタ管理", "部品マスタ管理"}, "Frm_ItemGrid");
        click(*parts, "Cmd_Search");
        inDialog([&] { click(*parts, "SCmd_Add"); },
                 [&](QWidget& d) {
                     for (const auto& [code, name, cell, unit] :
                          {std::tuple{"B100", "ボルト", "A1", "10"}, {"N200", "ナット", "A2", "10"}, {"R300", "樹脂", "A3", "01"}}) {
                         type(d, "edt_Code", code);
                         type(d, "edt_Name", name);
                         choose(d, "cmb_Class", "1");
                         choose(d, "cmb_Unit", unit);
                         choose(d, "cmb_Supply", "S1");
                         choose(d, "cmb_Stock", "01");
                         choose(d, "cmb_Cell", cell);
                         // Bolts are kept by lot, as a new part is; the others are not.
                         choose(d, "cmb_TrackFlag", std::string_view(code) == "B100" ? "1" : "0");
                         click(d, "SCmd_Confirm");
                     }
                 });
        EXPECT_EQ(newBoxes(), Texts{});
        EXPECT_EQ(rows("SELECT code, name, class_code, unit_code, stock_no, cellno, trackflag FROM t_item ORDER BY code"),
                  (Rows{{"B100", "ボルト", "1", "10", "01", "A1", "1"},
                        {"N200", "ナット", "1", "10", "01", "A2", "0"},
                        {"R300", "樹脂", "1", "01", "01", "A3", "0"}}));
    }

    // A goods-in order of 100 bolts, 50 nuts and 5 kg of resin, typed and saved.
    void goodsInOrder()
    {
        typeOrder({"入出庫管理", "入庫管理", "入庫指示作成"}, goodsin::Frm_IPlan::kFormName, "IN-1",
                  {{"B100", "100", "L1"}, {"N200", "50", ""}, {"R300", "5000", ""}});
        EXPECT_EQ(rows("SELECT item_code, lotno, stock_no, cell_no, CAST(denotenum AS integer), status FROM t_input "
                       "WHERE orderno = 'IN-1' ORDER BY item_code"),
                  (Rows{{"B100", "L1", "01", "A1", "100", "0"},
                        {"N200", "", "01", "A2", "50", "0"},
                        {"R300", "", "01", "A3", "5000", "0"}}));
    }

    // The goods-in order's results as instructed, confirmed: stock.
    void goodsInResults()
    {
        copySaveConfirm({"入出庫管理", "入庫管理", "入庫実績登録"}, goodsin::Frm_IFact::kFormName, "IN-1");
        EXPECT_EQ(rows("SELECT DISTINCT status FROM t_input WHERE orderno = 'IN-1'"), (Rows{{"3"}}));
        EXPECT_EQ(rows(kStock), (Rows{{"01", "A1", "B100", "L1", "100"},
                                      {"01", "A2", "N200", "", "50"},
                                      {"01", "A3", "R300", "", "5000"}}));
    }

    // A goods-out order of 20 nuts, typed and saved. (A lot-kept part's
    // goods-out line gets its lots from the allocation.)
    void goodsOutOrder()
    {
        typeOrder({"入出庫管理", "出庫管理", "出庫指示作成"}, goodsout::Frm_OPlan::kFormName, "OUT-1",
                  {{"N200", "20", ""}});
        EXPECT_EQ(rows("SELECT item_code, lotno, stock_no, cell_no, CAST(denotenum AS integer), status FROM t_output "
                       "WHERE orderno = 'OUT-1' ORDER BY item_code"),
                  (Rows{{"N200", "", "01", "A2", "20", "0"}}));
    }

    // The goods-out order's results as instructed, confirmed: stock out.
    void goodsOutResults()
    {
        copySaveConfirm({"入出庫管理", "出庫管理", "出庫実績登録"}, goodsout::Frm_OFact::kFormName, "OUT-1");
        EXPECT_EQ(rows("SELECT DISTINCT status FROM t_output WHERE orderno = 'OUT-1'"), (Rows{{"3"}}));
        EXPECT_EQ(rows(kStock), (Rows{{"01", "A1", "B100", "L1", "100"},
                                      {"01", "A2", "N200", "", "30"},
                                      {"01", "A3", "R300", "", "5000"}}));
    }

    // The nuts moved from cell A2 to A4: the part typed with Enter fills
    // its place and stock, F1 lists the move, F6 runs it.
    void cellMove()
    {
        QWidget* move = openFromMenu({"在庫管理", "棚移動"}, stock::Frm_CellMove::kFormName);
        auto* item = control<QComboBox>(*move, "cmb_itemcode");
        ASSERT_NE(item, nullptr);
        item->lineEdit()->setFocus();
        item->lineEdit()->clear();
        QTest::keyClicks(item->lineEdit(), "N200");
        QTest::keyClick(item->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(control<QLineEdit>(*move, "txt_itemname")->text().toStdString(), "ナット");
        EXPECT_EQ(control<QLineEdit>(*move, "txt_Stockno")->text().toStdString(), "01");
        EXPECT_EQ(control<QLineEdit>(*move, "txt_realNum")->text().toStdString(), "30");
        choose(*move, "cmb_CellnoSrc", "A2");
        choose(*move, "cmb_Stock", "01");
        control<QComboBox>(*move, "cmb_Cellno")->setEditText("A4");
        press(Qt::Key_F1);
        ASSERT_EQ(grid(*move).rows(), 2) << "the move listed";
        press(Qt::Key_F6);
        EXPECT_EQ(newBoxes(), Texts{});
        EXPECT_EQ(rows(kStock), (Rows{{"01", "A1", "B100", "L1", "100"},
                                      {"01", "A3", "R300", "", "5000"},
                                      {"01", "A4", "N200", "", "30"}}));
    }

    // A stocktaking of the nuts' cell: 28 counted of the 30 on the books;
    // the count, confirmed (F1), is the stock.
    void stocktaking()
    {
        // The stocktaking instruction screen is not in the screen table yet:
        // its line is written as that screen writes it.
        exec("INSERT INTO t_check (orderno, indexno, item_code, item_type, stock_no, cell_no, mix_no, lotno, status, "
             "reason_code, procflag, operateid, orderdate) VALUES ('S1', 1, 'N200', '', '01', 'A4', '1', '', '0', '', "
             "'1', 'admin', '20260203')");
        QWidget* counts =
            openFromMenu({"在庫管理", "棚卸管理", "棚卸実績登録"}, stocktaking::Frm_CheckFact1::kFormName);
        enterOrder(*counts, "S1");
        platform::ui::FlexGrid& lines = grid(*counts);
        ASSERT_EQ(lines.rows(), 2) << "the line of S1";
        ASSERT_NO_FATAL_FAILURE(typeInCell(lines, 1, stocktaking::checkfact::kCount, "28"));
        closeEditor(lines);
        answer({Button::Yes});
        press(Qt::Key_F1, &lines);
        EXPECT_EQ(newBoxes(), Texts{"確定したら実績数を変更できなくなります。確定してもよろしいですか？"});
        EXPECT_EQ(rows("SELECT status, CAST(CAST(realnum AS integer) AS varchar(12)) FROM t_check WHERE orderno = 'S1'"),
                  (Rows{{"3", "28"}}));
        EXPECT_EQ(rows(kStock), (Rows{{"01", "A1", "B100", "L1", "100"},
                                      {"01", "A3", "R300", "", "5000"},
                                      {"01", "A4", "N200", "", "28"}}));
    }

    // A production order of 10 of product G1, typed (生産指示作成) and
    // expanded (配合･出庫指示生成(F5)) into its mixing lines and the resin it
    // needs.
    void production()
    {
        // Products and recipes have no screens in the screen table yet: they
        // are written as their masters write them. G1, standard 10, is made
        // of 2 kg of resin.
        exec("INSERT INTO t_goods (code, symbol, name, std_value, scale_mode) VALUES ('G1', 'S', '成形品', 10, '0')");
        exec("INSERT INTO t_relation (parent_cd, parent_tp, sub_cd, sub_tp, relation_flg, order_flg, mode_flg, memo1, "
             "num, max_num, min_num) VALUES ('G1', '', 'R300', '', '5', 1, '0', '', 2000, 2200, 1800)");
        QWidget* orders = openFromMenu({"生産管理", "生産指示作成"}, production::Frm_PPlan::kFormName);
        platform::ui::FlexGrid& lines = grid(*orders);
        const int row = lines.rows() - 1;
        // The offered order number taken, the product typed into the list
        // that opens next, the quantity.
        ASSERT_NO_FATAL_FAILURE(typeInCell(lines, row, kPlanOrderNo, ""));
        auto* products = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_NE(products, nullptr) << "the product list opens after the number";
        enterText(*products, "G1");
        closeEditor(lines);
        ASSERT_NO_FATAL_FAILURE(typeInCell(lines, row, kPlanQuantity, "10"));
        closeEditor(lines);
        press(Qt::Key_F1, &lines);
        EXPECT_EQ(newBoxes(), Texts{});
        EXPECT_EQ(rows("SELECT product_code, CAST(denotenum AS integer), status FROM t_product"),
                  (Rows{{"G1", "10", "0"}}));
        answer({Button::Yes});
        press(Qt::Key_F5, &lines);
        EXPECT_EQ(newBoxes(), Texts{"レシピを展開して配合・出庫指示を生成します、よろしいですか？"});
        EXPECT_EQ(rows("SELECT status FROM t_product"), (Rows{{"1"}}));
        EXPECT_EQ(rows("SELECT stockcd, currentnum, totalnum FROM t_combination ORDER BY currentnum"),
                  (Rows{{"R300", "1", "1"}}));
        EXPECT_EQ(rows("SELECT item_code, CAST(CAST(denotenum AS integer) AS varchar(12)) FROM t_output "
                       "WHERE typeflag <> '0' OR orderno <> 'OUT-1'"),
                  (Rows{{"R300", "2000"}}));
        EXPECT_NE(one("SELECT count(*) FROM t_lack WHERE subindexno = 0"), "0") << "the demand to allocate";
    }
    // The production order's demand allocated again from stock
    // (引当リスト, 引当再計算): the resin comes from its cell.
    void allocation()
    {
        QWidget* list = openFromMenu({"入出庫管理", "出庫管理", "引当リスト"}, shipping::Frm_Allowance::kFormName);
        click(*list, "SearchBTN");
        answer({Button::Yes});
        click(*list, "SCmd_recalculate");
        EXPECT_EQ(newBoxes(), Texts{"画面上の伝票を全て引当再計算します。よろしいですか？"});
        EXPECT_EQ(rows("SELECT subindexno, item_code, stock_no, cell_no, CAST(CAST(denotenum AS integer) AS varchar(12)), "
                       "status FROM t_lack ORDER BY indexno, subindexno"),
                  (Rows{{"0", "R300", "01", "A3", "2000", "2"}, {"1", "R300", "01", "A3", "2000", "2"}}));
    }

    // Goods-in instructions from the host (部品入出庫指示受信): a file of two
    // lines in the host folder; the known part's line is added, the unknown
    // part's refused with a line that names it.
    void hostImport()
    {
        const fs::path hostFile = root_.path() / "host" / "in.csv";
        ASSERT_NO_FATAL_FAILURE(instructionImportSetUpOnScreen(hostFile));
        fs::create_directories(hostFile.parent_path());
        platform::testing::writeFile(hostFile, platform::text::cp932("IN-2,B100,,40\r\nIN-2,X999,,5\r\n"));

        QWidget* receive =
            openFromMenu({"入出庫管理", "部品入出庫指示受信"}, hostimport::Frm_IOSwitch::kFormName);
        answer({Button::Yes, Button::Ok});
        click(*receive, "Scmd_In");
        EXPECT_EQ(newBoxes(), (Texts{"入庫データの受信を開始します、よろしいですか？", "入庫指示データの受信が完了しました。"}));
        EXPECT_EQ(rows("SELECT item_code, CAST(denotenum AS integer), status FROM t_input WHERE orderno = 'IN-2'"),
                  (Rows{{"B100", "40", "0"}}));
        const auto label = [&](const char* name) { return control<QLabel>(*receive, name)->text().toStdString(); };
        EXPECT_EQ(label("Lbl_IInsNum") + "/" + label("Lbl_IErrNum") + "/" + label("Lbl_INewNum"), "2/1/1");
        auto* errors = control<QListWidget>(*receive, "txt_errmsg");
        ASSERT_GE(errors->count(), 1);
        EXPECT_NE(errors->item(0)->text().toStdString().find("コード[X999]"), std::string::npos)
            << errors->item(0)->text().toStdString();
    }

    // Where the host's goods-in file lies and which of its columns hold
    // what, set up as a clerk does on a fresh installation: the columns on
    // the layout editor (部品入庫指示受信設定), the file on the settings
    // screen. The host's third column, empty, is skipped (the editor never
    // takes the part type field).
    void instructionImportSetUpOnScreen(const fs::path& hostFile)
    {
        ASSERT_NO_FATAL_FAILURE(
            layoutChosenOnScreen({"システム設定", "入出庫指示データ受信設定", "部品入庫指示受信設定"},
                                 {"伝票番号", "部品コード", "【スキップ】", "指示数"}));
        EXPECT_EQ(storedSetting("CSV_COL", "INPLAN_COL"), "1,8,19,13");
        EXPECT_EQ(storedSetting("SET", "SENDSET4"), "0");
        ASSERT_NO_FATAL_FAILURE(pathsSetOnScreen({{"edt_IDesignation", hostFile.string()}}));
        EXPECT_EQ(storedSetting("PATH", "IDESIGNATION"), hostFile.string());
    }

    // The columns of the goods-in result file the night sends, chosen on
    // the layout editor (部品入庫実績送信設定): the order number and the
    // part code; the file, an FTP location, on the settings screen.
    void resultSendSetUpOnScreen(const std::string& sendPath)
    {
        // Chosen once: a later send to another place keeps its columns.
        if (storedSetting("CSV_COL", "INFACT_COL") != "1,8") {
            ASSERT_NO_FATAL_FAILURE(layoutChosenOnScreen(
                {"システム設定", "入出庫実績データ送信設定", "部品入庫実績送信設定"}, {"伝票番号", "部品コード"}));
        }
        EXPECT_EQ(storedSetting("CSV_COL", "INFACT_COL"), "1,8");
        EXPECT_EQ(storedSetting("SET", "SENDSET1"), "0");
        ASSERT_NO_FATAL_FAILURE(pathsSetOnScreen({{"edt_IOperate", sendPath}}));
        EXPECT_EQ(storedSetting("PATH", "IOPERATE"), sendPath);
    }

    // The layout editor the menu path opens offers the kind's fields; the
    // ones named are taken (＞＞) one by one in that order, as CSV, and
    // saved (F5); the window is closed (F12) with nothing pending.
    void layoutChosenOnScreen(const std::vector<QString>& path, const std::vector<QString>& fields)
    {
        QWidget* editor = openFromMenu(path, "Frm_Set");
        ASSERT_NE(editor, nullptr);
        auto* available = control<QListWidget>(*editor, "Lst_Old");
        ASSERT_NE(available, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return available->count() > 0; })) << "the layout offers no fields";
        EXPECT_TRUE(control<QRadioButton>(*editor, "Option1")->isChecked()) << "CSV on a fresh installation";
        for (const QString& field : fields) {
            const QList<QListWidgetItem*> found = available->findItems(field, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << field.toStdString() << " offered once";
            available->clearSelection();
            found[0]->setSelected(true);
            click(*editor, "Btn_Right");
        }
        platform::ui::FlexGrid& chosen = grid(*editor);
        ASSERT_EQ(chosen.rows(), static_cast<int>(fields.size()) + 1);
        for (std::size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(chosen.textMatrix(static_cast<int>(i) + 1, 0), fields[i].toStdString());
        savedAndClosed(editor);
    }

    // Paths typed into their boxes of the settings screen and saved (F5).
    void pathsSetOnScreen(const std::vector<std::pair<const char*, std::string>>& paths)
    {
        QWidget* screen = openFromMenu({"システム設定", "システムパラメータ設定"}, "Frm_SysCfg");
        ASSERT_NE(screen, nullptr);
        for (const auto& [box, path] : paths) type(*screen, box, QString::fromStdString(path));
        savedAndClosed(screen);
    }

    // A settings window saved (F5) without a box and closed (F12), its tab
    // going with it.
    void savedAndClosed(QWidget* window)
    {
        press(Qt::Key_F5);
        EXPECT_EQ(newBoxes(), Texts{});
        EXPECT_FALSE(control<QPushButton>(*window, "SCmd_Confirm")->isEnabled()) << "saved";
        press(Qt::Key_F12);
        EXPECT_EQ(newBoxes(), Texts{});
        EXPECT_TRUE(QTest::qWaitFor([&] { return front() != window; })) << "the window goes with its tab";
    }

    static std::string storedSetting(const char* section, const char* key)
    {
        return frame::ReadSetting(section, key, frame::kTextMode, frame::program().paths.settingsFile).text();
    }

    // Ten nuts for the south plant shipped from 出荷仕分検品管理: the order
    // to D1 sent to the sorting terminals, the terminals' inspection, then
    // the delivery list and the container labels printed and the line
    // shipped.
    void shipping()
    {
        typeOrder({"入出庫管理", "出庫管理", "出庫指示作成"}, goodsout::Frm_OPlan::kFormName, "OUT-2",
                  {{.code = "N200", .qty = "10", .lot = "", .partner = "D1"}});
        EXPECT_EQ(rows("SELECT item_code, dest_code, status FROM t_output WHERE orderno = 'OUT-2'"),
                  (Rows{{"N200", "D1", "0"}}));
        // The sorting terminals' file, where the settings screen (not in
        // the screen table yet) puts it.
        const fs::path sortFile = root_.path() / "host" / "sort.csv";
        fs::create_directories(sortFile.parent_path());
        const std::string& settings = frame::program().paths.settingsFile;
        ASSERT_TRUE(frame::WriteSetting("PATH", "SODESIGNATION", sortFile.string(), settings));
        frame::program().settings.load(settings);

        QWidget* ship = openFromMenu({"入出庫管理", "出庫管理", "出荷仕分検品管理"}, shipping::Frm_OMng::kFormName);
        const auto tickSouth = [&] {
            enterOrder(*ship, "OUT-2");
            platform::ui::FlexGrid& dests = grid(*ship);
            int row = 0;
            for (int r = 1; r < dests.rows() && row == 0; ++r)
                if (dests.textMatrix(r, shipping::kSoDestCode) == "D1" &&
                    !dests.textMatrix(r, shipping::kSoMark).empty())
                    row = r;
            ASSERT_GT(row, 0) << "the destination's row";
            QTest::mouseClick(dests.viewport(), Qt::LeftButton, {}, dests.cellRect(row, shipping::kSoNo).center());
        };
        tickSouth();
        click(*ship, "SCmd_Send");
        EXPECT_EQ(newBoxes(), Texts{});
        EXPECT_TRUE(fs::exists(sortFile)) << "the sorting file";
        EXPECT_EQ(rows("SELECT status FROM t_output WHERE orderno = 'OUT-2'"), (Rows{{"1"}})) << "sent";
        // The terminals sort the line into box 1 and inspect it.
        exec("UPDATE t_output SET status = '5', realnum = denotenum, groupno = '1', operateid = 'admin' "
             "WHERE orderno = 'OUT-2'");

        const std::size_t callsBefore = engineCalls().size();
        tickSouth();
        click(*ship, "SCmd_Confirm");
        tickSouth();
        click(*ship, "SCmd_Print");
        EXPECT_EQ(newBoxes(), Texts{});
        const std::vector<std::string> calls = engineCalls();
        std::vector<std::string> printed;
        for (std::size_t i = callsBefore; i < calls.size(); ++i)
            if (calls[i].rfind("YvSetFmtDbs", 0) == 0)
                printed.push_back(calls[i].substr(calls[i].rfind('/') + 1, calls[i].rfind('"') - calls[i].rfind('/') - 1));
            else if (calls[i].rfind("YvSetPrint", 0) == 0 || calls[i] == "YvPrintLabel")
                printed.push_back(calls[i]);
        // The order's date is today's; the operator the terminal's.
        const std::string today = QDate::currentDate().toString("yyyy/MM/dd").toStdString();
        EXPECT_EQ(printed, (std::vector<std::string>{
                               "出荷仕分.FMT",
                               "YvSetPrintHeadData \"\"D1\",\"南工場 \",\"" + today + "\",\"1\",\"admin\"\"",
                               "YvSetPrintData \"\"N200\",\"ナット \",\"10\"\", 1",
                               "YvPrintLabel",
                               "明細リスト.FMT",
                               "YvSetPrintHeadData \"\"D1\",\"南工場 \",\"" + today + "\",\"admin\"\"",
                               "YvSetPrintData \"\"1\",\"N200\",\"ナット \",\"10\"\", 1",
                               "YvPrintLabel",
                           }))
            << "the container label of box 1, then the delivery list";
        EXPECT_EQ(rows("SELECT status FROM t_output WHERE orderno = 'OUT-2'"), (Rows{{"3"}})) << "shipped";
        ASSERT_NO_FATAL_FAILURE(savedDestinationGetsNoLabel(*ship));
    }

    // The results of a line for D1 saved but not confirmed (its stock not
    // booked yet): its container label is refused with a message, nothing
    // is printed and nothing written. The line goes again afterwards.
    void savedDestinationGetsNoLabel(QWidget& ship)
    {
        exec(
            "INSERT INTO t_output (orderno, indexno, groupno, orderdate, dest_code, stock_no, cell_no, item_code, "
            "item_type, lotno, denotenum, realnum, status, typeflag, procflag, operateid) SELECT 'OUT-9', indexno, "
            "'1', orderdate, dest_code, stock_no, cell_no, item_code, item_type, lotno, denotenum, denotenum, '2', "
            "typeflag, procflag, operateid FROM t_output WHERE orderno = 'OUT-2'");
        const std::string written =
            "SELECT (SELECT count(*) FROM t_output WHERE status = '3'), "
            "(SELECT count(*) FROM t_output_detail), (SELECT count(*) FROM t_history), "
            "(SELECT CAST(CAST(sum(realnum) AS integer) AS varchar(12)) FROM t_detail)";
        const Rows before = rows(written);
        ASSERT_NO_FATAL_FAILURE(enterOrder(ship, "OUT-9"));
        platform::ui::FlexGrid& dests = grid(ship);
        int row = 0;
        for (int r = 1; r < dests.rows() && row == 0; ++r)
            if (dests.textMatrix(r, shipping::kSoDestCode) == "D1" && !dests.textMatrix(r, shipping::kSoMark).empty())
                row = r;
        ASSERT_GT(row, 0) << "the destination's row";
        EXPECT_EQ(dests.textMatrix(row, shipping::kSoCode), "2") << "saved";
        QTest::mouseClick(dests.viewport(), Qt::LeftButton, {}, dests.cellRect(row, shipping::kSoNo).center());
        const std::size_t callsBefore = engineCalls().size();
        answer({Button::Ok});
        press(Qt::Key_F1);
        EXPECT_EQ(newBoxes(),
                  Texts{"出庫確定されていない明細があります。出庫を確定してからコンテナラベルを発行してください。"});
        const std::vector<std::string> calls = engineCalls();
        for (std::size_t i = callsBefore; i < calls.size(); ++i)
            EXPECT_EQ(calls[i].rfind("YvSetPrint", 0), std::string::npos) << "printed: " << calls[i];
        EXPECT_EQ(rows("SELECT status, procflag FROM t_output WHERE orderno = 'OUT-9'"),
                  rows("SELECT '2', procflag FROM t_output WHERE orderno = 'OUT-2'"));
        EXPECT_EQ(rows(written), before);
        exec("DELETE FROM t_output WHERE orderno = 'OUT-9'");
    }

    // The daily close with the steps the installation chose: the day's
    // finished lines go to the history and out of the order tables.
    void dailyClose()
    {
        const Rows demand = openProductionDemand();
        ASSERT_NO_FATAL_FAILURE(closeWithResultsAndNoSendPath());
        QWidget* close = openFromMenu({"日次処理", "日次処理"}, closing::Frm_DayProcess::kFormName);
        click(*close, "start_btn");
        EXPECT_EQ(newBoxes(), Texts{});
        EXPECT_EQ(openProductionDemand(), demand) << "the open production demand outlives the close";
        // The finished lines and lots of the day, and the stocktaking.
        EXPECT_EQ(rows("SELECT orderno, subindex, item_code, CAST(CAST(realnum AS integer) AS varchar(12)) FROM t_history "
                       "WHERE status = '3' ORDER BY orderno, item_code, subindex"),
                  (Rows{{"IN-1", "0", "B100", "100"},
                        {"IN-1", "1", "B100", "100"},
                        {"IN-1", "0", "N200", "50"},
                        {"IN-1", "1", "N200", "50"},
                        {"IN-1", "0", "R300", "5000"},
                        {"IN-1", "1", "R300", "5000"},
                        {"OUT-1", "0", "N200", "20"},
                        {"OUT-1", "1", "N200", "20"},
                        {"OUT-2", "0", "N200", "10"},
                        {"S1", "1", "N200", "28"}}));
        for (const char* table : {"t_input", "t_input_detail", "t_output", "t_output_detail"})
            EXPECT_EQ(one(std::string("SELECT count(*) FROM ") + table + " WHERE status = '3'"), "0") << table;
        EXPECT_EQ(one("SELECT count(*) FROM t_check"), "0");
    }

    // The production order's open demand: its goods-out lines, their
    // t_lack rows and the mixing lines, as the close must leave them.
    Rows openProductionDemand() const
    {
        Rows all = rows(
            "SELECT orderno, indexno, item_code, status, "
            "CAST(CAST(denotenum AS integer) AS varchar(12)) FROM t_output "
            "WHERE orderno IN (SELECT orderno FROM t_lack) ORDER BY orderno, indexno");
        EXPECT_FALSE(all.empty()) << "the production order's demand";
        for (Rows part : {rows("SELECT orderno, indexno, subindexno, item_code, status FROM t_lack "
                               "ORDER BY orderno, indexno, subindexno"),
                          rows("SELECT stockcd, currentnum, totalnum FROM t_combination ORDER BY currentnum")}) {
            EXPECT_FALSE(part.empty());
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }

    // The fresh installation sends the day's results (step 5) but names no
    // send file: the close refuses to send, says so in a box and in the
    // task log, and keeps every line for the next close. The clerk then
    // switches the send off, as one does where no host takes results.
    void closeWithResultsAndNoSendPath()
    {
        const std::string kept =
            "SELECT (SELECT count(*) FROM t_input WHERE status = '3'), "
            "(SELECT count(*) FROM t_output WHERE status = '3'), (SELECT count(*) FROM t_history)";
        const Rows before = rows(kept);
        ASSERT_NE(before, (Rows{{"0", "0", "0"}})) << "results to send";
        QWidget* close = openFromMenu({"日次処理", "日次処理"}, closing::Frm_DayProcess::kFormName);
        std::vector<std::string> logged;
        frame::SetLogSink([&](const std::string&, const std::string& text) {
            logged.push_back(platform::text::utf8(text));
            return 0;
        });
        click(*close, "start_btn");
        frame::SetLogSink({});
        const Texts said = newBoxes();
        ASSERT_GE(said.size(), 2u) << ::testing::PrintToString(said);
        for (std::size_t i = 0; i + 1 < said.size(); ++i)
            EXPECT_NE(said[i].find("が設定されていないため、送信できません！"), std::string::npos) << said[i];
        EXPECT_EQ(said.back().rfind(closing::kResultsKeptBack, 0), 0u) << said.back();
        EXPECT_EQ(rows(kept), before) << "every line kept";
        const auto inTheLog = [&](const std::string& text) {
            return std::find(logged.begin(), logged.end(), text) != logged.end();
        };
        EXPECT_TRUE(inTheLog(said.front())) << "the refusal in the task log";
        EXPECT_TRUE(inTheLog(closing::kResultsKeptBack));
        click(*close, "SCmd_Exit");
        EXPECT_TRUE(QTest::qWaitFor([&] { return front() != close; })) << "the screen goes with its tab";

        const std::string& settings = frame::program().paths.settingsFile;
        ASSERT_TRUE(frame::WriteSetting("DAYPROCESS", frame::StartupKeyName("DAYPROCESS", "DPITEM", 5), "1", settings));
        frame::program().settings.load(settings);
    }

    // The installation switched to edition KAV, which opens the monthly
    // menu (set once), and the program started again.
    void restartAsEditionKav()
    {
        const fs::path ksb = root_.ini() / "KSB.ini";
        std::string settings = platform::testing::readFile(ksb);
        const std::size_t system = settings.find("[SYSTEM]");
        ASSERT_NE(system, std::string::npos);
        if (settings.find("VERFLAG=KAV") == std::string::npos)
            settings.insert(settings.find('\n', system) + 1, "VERFLAG=KAV\r\n");
        platform::testing::writeFile(ksb, settings);
        delete mainwindow::Frm_sys::instance();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget()) delete w;
        frame::ExitProgram();
        frame::program() = frame::Program{};
        users::loginUser() = {};
        ASSERT_NO_FATAL_FAILURE(startAndLogIn());
    }

    // The month closed for the supplier of the day's parts. The monthly
    // close belongs to edition KAV: the installation is switched to it and
    // the program started again, and the supplier gets its closing day
    // and parts (which the day's master entries left without one).
    void monthlyClose()
    {
        ASSERT_NO_FATAL_FAILURE(restartAsEditionKav());
        exec("UPDATE t_supply SET memo = '15' WHERE code = 'S1'");
        exec("UPDATE t_item SET supply_code = 'S1'");
        ASSERT_EQ(one("SELECT count(*) FROM t_monthly"), "0");

        QWidget* monthly = openFromMenu({"月次処理", "月次処理"}, closing::Frm_Monthly::kFormName);
        type(*monthly, "edt_ShimeDate", "15");
        click(*monthly, "sCmd_View");
        const platform::ui::FlexGrid& suppliers = grid(*monthly);
        ASSERT_EQ(suppliers.rows(), 2);
        EXPECT_EQ(suppliers.textMatrix(1, closing::kMonthlyCode), "S1");
        answer({Button::Yes, Button::Ok});
        click(*monthly, "StartBTN");
        EXPECT_EQ(newBoxes(), (Texts{"月次処理します、宜しいですか？", "月次処理が完了しました！"}));

        // Each part and lot in stock once, with the goods-in and usage of
        // the period that ends on the 15th, summed from the history.
        const auto period = closing::ClosingPeriodOf(15, closing::DayOf(platform::SystemClock::instance().now()));
        ASSERT_TRUE(period.has_value());
        const std::string from = "'" + closing::DayText(period->start) + " 00:00:00'";
        const std::string to = "'" + closing::DayText(closing::AddDays(period->end, 1)) + " 00:00:00'";
        const auto whole = [](const std::string& e) { return "CAST(CAST(" + e + " AS integer) AS varchar(12))"; };
        const auto moved = [&](const std::string& reasons) {
            return whole(
                "(SELECT coalesce(sum(h.realnum), 0) FROM t_history h WHERE h.item_code = d.item_code AND "
                "coalesce(h.lotno, '') = d.lotno AND h.reason_code IN (" +
                reasons + ") AND h.realdate >= " + from + " AND h.realdate < " + to + ")");
        };
        const Rows closed =
            rows("SELECT item_code, lotno, " + whole("nyukosu") + ", " + whole("zaikosu") + ", " + whole("shiyousu") +
                 ", " + whole("year") + ", " + whole("month") + " FROM t_monthly ORDER BY item_code, lotno");
        EXPECT_FALSE(closed.empty());
        EXPECT_EQ(closed, rows("SELECT d.item_code, d.lotno, " + moved("'11'") + ", " + whole("sum(d.realnum)") + ", " +
                               moved("'21', '25', '26'") + ", '" + std::to_string(period->year) + "', '" +
                               std::to_string(period->month) +
                               "' FROM t_detail d WHERE d.realnum <> 0 GROUP BY d.item_code, d.lotno ORDER BY 1, 2"));
        EXPECT_EQ(one("SELECT count(*) FROM t_total WHERE coalesce(oldnum, 0) <> coalesce(realnum, 0)"), "0");
        // One close per opening of the screen.
        EXPECT_FALSE(control<QPushButton>(*monthly, "StartBTN")->isEnabled());
    }

    // A product class and a finished product with its class entered by
    // their screens; the semi-finished list opened beside the finished one.
    void productMaster()
    {
        addMasters({"マスタ管理", "製品分類マスタ管理"}, "Frm_GoodsClassGrid",
                   {{{"edt_Code", "1"}, {"edt_ClassName", "ジャム類"}}});
        EXPECT_EQ(rows("SELECT code, name FROM t_goods_class"), (Rows{{"1", "ジャム類"}}));
        QWidget* goods = addMasters({"マスタ管理", "製品マスタ管理"}, "Frm_ProductGrid",
                                    {{{"edt_Code", "G100"}, {"edt_UnitName", "苺ジャム"}, {"cmb_product_class", "1："}}});
        EXPECT_EQ(rows("SELECT code, name, class_code FROM t_goods WHERE code = 'G100'"),
                  (Rows{{"G100", "苺ジャム", "1"}}));
        EXPECT_EQ(grid(*goods).textMatrix(1, 1), "G100");
        QWidget* semi = openFromMenu({"マスタ管理", "半製品マスタ管理"}, "Frm_ProductGrid");
        EXPECT_NE(semi, goods) << "a second window for the semi-finished products";
        click(*semi, "Cmd_Search");
        EXPECT_EQ(grid(*semi).rows(), 1) << "no semi-finished product yet";
        EXPECT_EQ(newBoxes(), Texts{});
    }

    // Goods that came without an instruction: the urgent result screen
    // opens on today's order, empty, with line 1 in its new-entry row; a
    // line of 7 nuts typed there and confirmed (F1) is stored as a finished
    // urgent line and raises the nuts' stock at their own cell (A4 since the cell move).
    void urgentGoodsInResult()
    {
        const std::string nutsBefore =
            one("SELECT CAST(CAST(coalesce(sum(realnum), 0) AS integer) AS varchar(12)) FROM t_detail "
                "WHERE item_code = 'N200' AND stock_no = '01' AND cellno = 'A4'");
        QWidget* urgent = openFromMenu({"入出庫管理", "入庫管理", "緊急入庫実績登録"}, "Frm_IPlanFact");
        const QString today = QDate::currentDate().toString("yyyyMMdd");
        EXPECT_EQ(control<QComboBox>(*urgent, "cmb_DJ")->currentText(), today);
        platform::ui::FlexGrid& lines = grid(*urgent);
        ASSERT_EQ(lines.rows(), 2) << "the header and the new-entry row";
        EXPECT_EQ(lines.textMatrix(1, goodsin::iplanfact::kLine), "1");
        ASSERT_NO_FATAL_FAILURE(typeInCell(lines, 1, goodsin::iplanfact::kCode, "N200"));
        ASSERT_NE(QApplication::focusWidget(), &lines) << "the name opens after the code";
        enterText(*QApplication::focusWidget(), "");
        ASSERT_EQ(lines.col(), goodsin::iplanfact::kReal) << "the quantity after the name";
        enterText(*QApplication::focusWidget(), "7");
        closeEditor(lines);
        press(Qt::Key_F1, &lines);
        EXPECT_EQ(newBoxes(), Texts{});
        EXPECT_EQ(rows("SELECT indexno, item_code, CAST(CAST(realnum AS integer) AS varchar(12)), status, typeflag, "
                       "stock_no, cell_no FROM t_input WHERE orderno = '" +
                       today.toStdString() + "'"),
                  (Rows{{"1", "N200", "7", "3", "2", "01", "A4"}}));
        EXPECT_EQ(one("SELECT CAST(CAST(coalesce(sum(realnum), 0) AS integer) AS varchar(12)) FROM t_detail "
                      "WHERE item_code = 'N200' AND stock_no = '01' AND cellno = 'A4'"),
                  std::to_string(std::stoi(nutsBefore) + 7));
        EXPECT_EQ(lines.rows(), 3) << "the stored line and the next new-entry row";
    }

    // A stocktaking slip of the parts warehouse's cells A1 to A4 proposed
    // from stock (棚卸指示作成), saved (F1) and its request list printed
    // (F4); one line counted (棚卸実績登録) and found confirmed, its lots
    // opened (F7), in the results inquiry (棚卸実績照会).
    void stocktakingSlips()
    {
        using namespace stocktaking::checkplan;
        QWidget* slips = openFromMenu({"在庫管理", "棚卸管理", "棚卸指示作成"}, stocktaking::Frm_CheckPlan1::kFormName);
        enterOrder(*slips, "S2");
        EXPECT_EQ(control<QLabel>(*slips, "Lbl_Status")->text().toStdString(), "【新規】");
        choose(*slips, "cmb_Stock", "01");
        choose(*slips, "Cmb_Cell2", "A4");
        click(*slips, "Cmd_Search");
        EXPECT_EQ(newBoxes(), Texts{});
        const std::string counted =
            "FROM t_detail d JOIN t_item m ON m.code = d.item_code AND m.type = d.item_type WHERE m.checkflag = '1' "
            "AND d.stock_no = '01' AND d.cellno BETWEEN 'A1' AND 'A4'";
        const Rows stockRows = rows("SELECT d.item_code, d.lotno, d.cellno " + counted + " ORDER BY d.cellno, d.item_code, d.lotno");
        ASSERT_FALSE(stockRows.empty()) << "stock to count";
        platform::ui::FlexGrid& lines = grid(*slips);
        Rows proposed;
        for (int r = 1; r < lines.rows() - 1; ++r)
            proposed.push_back({lines.textMatrix(r, kCode), lines.textMatrix(r, kLot), lines.textMatrix(r, kCell)});
        EXPECT_EQ(proposed, stockRows);
        lines.setFocus();
        press(Qt::Key_F1, &lines);
        EXPECT_EQ(newBoxes(), Texts{});
        EXPECT_EQ(rows("SELECT item_code, lotno, cell_no FROM t_check WHERE orderno = 'S2' ORDER BY indexno"), stockRows);
        EXPECT_EQ(one("SELECT CAST(max(indexno) AS varchar(12)) FROM t_check WHERE orderno = 'S2'"),
                  std::to_string(stockRows.size()));
        EXPECT_EQ(control<QLabel>(*slips, "Lbl_Status")->text().toStdString(), "【修正】");

        // The request list prints on the format the installation names.
        const std::string requestList =
            frame::ReadSetting("Format", "CheckRequestList", frame::kTextMode, frame::program().paths.settingsFile).text();
        ASSERT_FALSE(requestList.empty()) << "[Format] CheckRequestList of the installation";
        ASSERT_TRUE(fs::is_regular_file(root_.rft() / requestList)) << requestList;
        const std::size_t callsBefore = engineCalls().size();
        answer({Button::Yes});
        press(Qt::Key_F4, &lines);
        EXPECT_EQ(newBoxes(), Texts{"リストを印刷します、よろしいですか？"});
        const std::vector<std::string> calls = engineCalls();
        std::vector<std::string> printed;
        for (std::size_t i = callsBefore; i < calls.size(); ++i)
            if (calls[i].rfind("YvSetPrint", 0) == 0 || calls[i] == "YvPrintLabel") printed.push_back(calls[i]);
        ASSERT_EQ(printed.size(), stockRows.size() + 2) << "the head, a record a line, the print";
        EXPECT_EQ(printed.front(), "YvSetPrintHeadData \"\"S2\"\"");
        EXPECT_EQ(printed.back(), "YvPrintLabel");

        // The first line counted as its book stock says.
        const std::string book =
            one("SELECT CAST(CAST(realnum AS integer) AS varchar(12)) " + counted + " AND d.item_code = '" +
                stockRows[0][0] + "' AND d.lotno = '" + stockRows[0][1] + "' AND d.cellno = '" + stockRows[0][2] + "'");
        QWidget* counts = openFromMenu({"在庫管理", "棚卸管理", "棚卸実績登録"}, stocktaking::Frm_CheckFact1::kFormName);
        enterOrder(*counts, "S2");
        platform::ui::FlexGrid& countLines = grid(*counts);
        ASSERT_GE(countLines.rows(), 2) << "the lines of S2";
        ASSERT_NO_FATAL_FAILURE(typeInCell(countLines, 1, stocktaking::checkfact::kCount, QString::fromStdString(book)));
        closeEditor(countLines);
        answer({Button::Yes});
        press(Qt::Key_F1, &countLines);
        EXPECT_EQ(newBoxes(), Texts{"確定したら実績数を変更できなくなります。確定してもよろしいですか？"});

        QWidget* inquiry = openFromMenu({"在庫管理", "棚卸管理", "棚卸実績照会"}, stocktaking::Frm_CSearch::kFormName);
        type(*inquiry, "OrderNo_txt", "S2");
        control<kit::DatePicker>(*inquiry, "DTP_ZsDate")->setChecked(false);
        control<kit::DatePicker>(*inquiry, "DTP_zsDate2")->setChecked(false);
        press(Qt::Key_F3);
        EXPECT_EQ(newBoxes(), Texts{});
        platform::ui::FlexGrid& found = grid(*inquiry);
        ASSERT_EQ(found.rows(), 2) << "the one confirmed line of S2";
        EXPECT_EQ(found.textMatrix(1, stocktaking::csearch::kOrder), "S2");
        EXPECT_EQ(found.textMatrix(1, stocktaking::csearch::kCode), stockRows[0][0]);
        if (found.textMatrix(1, stocktaking::csearch::kExpand) == "+") {
            found.setFocus();
            found.setCurrentIndex(found.gridModel().index(0, stocktaking::csearch::kCode));
            press(Qt::Key_F7, &found);
            EXPECT_EQ(found.textMatrix(1, stocktaking::csearch::kExpand), "-");
        }
    }

    // The day's goods-in results looked up from the menu after the daily
    // close: the urgent line received after it listed with its result
    // day, its lots shown and hidden again (F9), its memo corrected and
    // saved (F1); the progress monitor counts the planned lines still open.
    void goodsInInquiry()
    {
        constexpr int kMarkCol = 1, kOrderCol = 2, kCodeCol = 3, kDayCol = 16, kMemo1Col = 18, kLineCol = 23;
        const std::string order = QDate::currentDate().toString("yyyyMMdd").toStdString();
        QWidget* inquiry = openFromMenu({"入出庫管理", "入庫管理", "入庫実績照会"}, "Frm_ISearch");
        ASSERT_NE(inquiry, nullptr);
        type(*inquiry, "OrderNo_txt", QString::fromStdString(order));
        press(Qt::Key_F3);
        platform::ui::FlexGrid& lines = grid(*inquiry);
        ASSERT_EQ(lines.rows(), 2) << "the urgent line of the day";
        EXPECT_EQ(lines.textMatrix(1, kOrderCol), order);
        EXPECT_EQ(lines.textMatrix(1, kCodeCol), "N200");
        EXPECT_EQ(lines.textMatrix(1, kDayCol), QDate::currentDate().toString("yyyy-MM-dd").toStdString());
        const int lots = std::stoi(one("SELECT count(*) FROM t_input_detail WHERE orderno = '" + order +
                                       "' AND status >= '3'"));
        press(Qt::Key_F9, &lines);
        EXPECT_EQ(lines.rows(), 2 + lots) << "the lots shown under their line";
        press(Qt::Key_F9, &lines);
        EXPECT_EQ(lines.rows(), 2);
        EXPECT_EQ(lines.textMatrix(1, kMarkCol), "+");
        lines.setCurrentIndex(lines.gridModel().index(0, kMemo1Col));
        lines.setFocus();
        QTest::keyClick(&lines, Qt::Key_Space);
        auto* editor = control<QLineEdit>(*inquiry, "edt_List");
        ASSERT_TRUE(editor && editor->isVisible()) << "the memo editor opens";
        QTest::keyClicks(editor, "received");
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClick(editor, Qt::Key_Escape);
        press(Qt::Key_F1, &lines);
        EXPECT_EQ(newBoxes(), Texts{});
        EXPECT_EQ(rows("SELECT DISTINCT memo1 FROM t_input WHERE orderno = '" + order +
                       "' AND indexno = " + lines.textMatrix(1, kLineCol)),
                  (Rows{{"received"}}));
        EXPECT_FALSE(control<QPushButton>(*inquiry, "cmd_save")->isEnabled());

        QWidget* monitor = openFromMenu({"入出庫管理", "入庫作業進捗モニター"}, "Frm_IMoniter");
        ASSERT_NE(monitor, nullptr);
        click(*monitor, "SearchBTN");
        platform::ui::FlexGrid& counts = grid(*monitor);
        const std::string planned = one("SELECT count(*) FROM t_input WHERE typeflag = '0'");
        if (planned == "0") {
            EXPECT_EQ(counts.rows(), 1) << "no planned line, no row";
        } else {
            ASSERT_GE(counts.rows(), 3);
            EXPECT_EQ(counts.textMatrix(counts.rows() - 1, 1), "合計");
            EXPECT_EQ(counts.textMatrix(counts.rows() - 1, 4), planned) << "the urgent line is not counted";
        }
    }

    // The system parameters changed on their screen and saved (F5): the
    // first terminal's warehouse list, a part memo's word and the watch
    // interval reach KSB.ini in the form start-up reads, [SYSTEM] reaches
    // t_sysconfig, and the screen opened again shows them with nothing
    // pending.
    void settingsChanged()
    {
        QWidget* screen = openFromMenu({"システム設定", "システムパラメータ設定"}, "Frm_SysCfg");
        ASSERT_NE(screen, nullptr);
        type(*screen, "txt_TitleMachine01", "1");
        type(*screen, "edt_ItemMemo(1)", "色");
        type(*screen, "edt_WatchTimer", "10");
        auto* confirm = control<QPushButton>(*screen, "SCmd_Confirm");
        ASSERT_TRUE(confirm->isEnabled());
        press(Qt::Key_F5);
        EXPECT_EQ(newBoxes(), Texts{});
        EXPECT_FALSE(confirm->isEnabled());
        frame::StartupSettings fresh;
        fresh.load(frame::program().paths.settingsFile);
        EXPECT_EQ(fresh.text("TitleMachine", "TitleMachine01"), "01");
        EXPECT_EQ(fresh.text("MEMOSET", "ITEMMEMO1"), "色");
        EXPECT_EQ(frame::program().settings.text("SYSTEM", "WATCHTIMER"), "10");
        EXPECT_EQ(one("SELECT key_value FROM t_sysconfig WHERE section_id = 'SYSTEM' AND key_id = 'WATCHTIMER'"), "10");
        press(Qt::Key_F12);
        EXPECT_EQ(newBoxes(), Texts{});
        EXPECT_TRUE(QTest::qWaitFor([&] { return front() != screen; })) << "the screen goes with its tab";
        screen = openFromMenu({"システム設定", "システムパラメータ設定"}, "Frm_SysCfg");
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(control<QLineEdit>(*screen, "txt_TitleMachine01")->text(), "01");
        EXPECT_EQ(control<QLineEdit>(*screen, "edt_ItemMemo(1)")->text(), "色");
        EXPECT_FALSE(control<QPushButton>(*screen, "SCmd_Confirm")->isEnabled());
        press(Qt::Key_F12);
        EXPECT_EQ(newBoxes(), Texts{});
    }

    // Goods that left without an instruction: the urgent goods-out result
    // screen opens on today's order, empty; a line of 4 nuts typed on its
    // new-entry row takes their place (A4) and is confirmed (F1, Yes):
    // stored as a finished urgent line with its issued lot row, and the
    // nuts' stock there lowered by 4.
    void urgentGoodsOutResult()
    {
        constexpr int kCode = 2, kLine = 21;
        const auto nuts = [this] {
            return std::stoi(one("SELECT CAST(CAST(coalesce(sum(realnum), 0) AS integer) AS varchar(12)) FROM "
                                 "t_detail WHERE item_code = 'N200' AND stock_no = '01' AND cellno = 'A4'"));
        };
        const int before = nuts();
        QWidget* urgent = openFromMenu({"入出庫管理", "出庫管理", "緊急出庫実績登録"}, "Frm_OPlanFact");
        ASSERT_NE(urgent, nullptr);
        const std::string today = QDate::currentDate().toString("yyyyMMdd").toStdString();
        EXPECT_EQ(control<QComboBox>(*urgent, "cmb_DJ")->currentText().toStdString(), today);
        platform::ui::FlexGrid& lines = grid(*urgent);
        ASSERT_EQ(lines.rows(), 2) << "the header and the new-entry row";
        EXPECT_EQ(lines.textMatrix(1, kLine), "1");
        ASSERT_NO_FATAL_FAILURE(typeInCell(lines, 1, kCode, "N200"));
        ASSERT_NE(QApplication::focusWidget(), &lines) << "the quantity opens after the code";
        enterText(*QApplication::focusWidget(), "4");
        closeEditor(lines);
        answer({Button::Yes});
        press(Qt::Key_F1, &lines);
        EXPECT_EQ(newBoxes(), Texts{"確定したら実績数を変更できなくなります。確定してもよろしいですか？"});
        EXPECT_EQ(rows("SELECT indexno, item_code, CAST(CAST(realnum AS integer) AS varchar(12)), status, typeflag, "
                       "stock_no, cell_no FROM t_output WHERE orderno = '" +
                       today + "'"),
                  (Rows{{"1", "N200", "4", "3", "2", "01", "A4"}}));
        EXPECT_EQ(rows("SELECT indexno, subindex, CAST(CAST(realnum AS integer) AS varchar(12)) FROM t_output_detail "
                       "WHERE orderno = '" +
                       today + "'"),
                  (Rows{{"1", "1", "4"}}));
        EXPECT_EQ(nuts(), before - 4);
        EXPECT_EQ(lines.rows(), 3) << "the stored line and the next new-entry row";
    }

    // Stock corrected from the host (在庫データ受信): the stock file names
    // the bolts' lot at their cell with the counted quantity and a part
    // the masters do not know; No to the clearing keeps every other row.
    void hostMasterImport()
    {
        const fs::path stockFile = root_.path() / "host" / "stock.csv";
        const std::string& settings = frame::program().paths.settingsFile;
        for (const auto& [section, key, value] :
             {std::tuple<const char*, const char*, std::string>{"PATH", "IINQUIRY", stockFile.string()},
              {"CSV_COL", "INQUIRY_GET_COL", "1,2,3,4,5,7"},
              {"SET", "SENDSET6", "0"}})
            ASSERT_TRUE(frame::WriteSetting(section, key, value, settings)) << key;
        frame::program().settings.load(settings);
        fs::create_directories(stockFile.parent_path());
        platform::testing::writeFile(stockFile, platform::text::cp932("01,A1,B100,,L1,120\r\n01,A1,X999,,L1,5\r\n"));
        const Rows otherRows = rows("SELECT stock_no, cellno, item_code, lotno, CAST(CAST(realnum AS integer) AS "
                                    "varchar(12)) FROM t_detail WHERE NOT (item_code = 'B100' AND lotno = 'L1') "
                                    "ORDER BY 1, 2, 3, 4");

        QWidget* receive = openFromMenu({"在庫管理", "在庫データ受信"}, hostimport::Frm_IOSwitch::kFormName);
        answer({Button::Yes, Button::No, Button::Ok});
        click(*receive, "Scmd_Total");
        EXPECT_EQ(newBoxes(), (Texts{"在庫データの受信を開始します、よろしいですか？",
                                     "在庫データを全て削除して、よろしいですか？", "在庫データの受信が完了しました。"}));
        EXPECT_EQ(rows("SELECT stock_no, cellno, CAST(CAST(realnum AS integer) AS varchar(12)) FROM t_detail "
                       "WHERE item_code = 'B100' AND lotno = 'L1'"),
                  (Rows{{"01", "A1", "120"}}));
        EXPECT_EQ(rows("SELECT stock_no, cellno, item_code, lotno, CAST(CAST(realnum AS integer) AS varchar(12)) "
                       "FROM t_detail WHERE NOT (item_code = 'B100' AND lotno = 'L1') ORDER BY 1, 2, 3, 4"),
                  otherRows);
        const auto label = [&](const char* name) { return control<QLabel>(*receive, name)->text().toStdString(); };
        EXPECT_EQ(label("Lbl_TotalInsNt") + "/" + label("Lbl_TotalErrNt") + "/" + label("Lbl_TotalNewNt"), "2/1/1");
        auto* errors = control<QListWidget>(*receive, "txt_errmsg");
        ASSERT_EQ(errors->count(), 1);
        EXPECT_NE(errors->item(0)->text().toStdString().find("[#0002]"), std::string::npos);
        EXPECT_NE(errors->item(0)->text().toStdString().find("[X999]の部品がマスタに存在していません！"),
                  std::string::npos)
            << errors->item(0)->text().toStdString();
        EXPECT_FALSE(fs::exists(stockFile));
        EXPECT_TRUE(fs::exists(hostimport::ImportBackupName(stockFile.string(), frame::program().clock->now())))
            << "the processed file is kept under its backup name";

        // The products master through the masters mode: a new product
        // stands, one named by a part's code is refused and listed.
        const fs::path goodsFile = root_.path() / "host" / "goods.csv";
        for (const auto& [section, key, value] :
             {std::tuple<const char*, const char*, std::string>{"PATH", "GOODS", goodsFile.string()},
              {"CSV_COL", "INT_GOODS_COL", "1,2,3"},
              {"SET", "SENDSET17", "0"}})
            ASSERT_TRUE(frame::WriteSetting(section, key, value, settings)) << key;
        frame::program().settings.load(settings);
        platform::testing::writeFile(goodsFile, platform::text::cp932("H900,S,受信製品\r\nB100,S,部品と同じ\r\n"));
        QWidget* masters = openFromMenu({"マスタ管理", "マスタデータ受信"}, hostimport::Frm_IOSwitch::kFormName);
        answer({Button::Yes, Button::Ok});
        click(*masters, "SSCmd_Goods");
        EXPECT_EQ(newBoxes(), (Texts{"製品データの受信を開始します、よろしいですか？", "製品データの受信が完了しました。"}));
        EXPECT_EQ(rows("SELECT name FROM t_goods WHERE code = 'H900'"), (Rows{{"受信製品"}}));
        auto* goodsErrors = control<QListWidget>(*masters, "txt_errmsg");
        // The file's start and end lines frame its refusal.
        ASSERT_EQ(goodsErrors->count(), 3);
        EXPECT_NE(goodsErrors->item(1)->text().toStdString().find("[#0002]製品コード[B100]が既に存在しています！"),
                  std::string::npos)
            << goodsErrors->item(1)->text().toStdString();
        EXPECT_NE(goodsErrors->item(2)->text().toStdString().find(
                      "受信ファイル「goods.csv」終了(受信件数：2;エラー件数：1;新規追加件数：1)."),
                  std::string::npos)
            << goodsErrors->item(2)->text().toStdString();

        // The parts master on the same screen: new parts of the warehouse
        // without a cell take its free cells; the one left (A2, which the
        // nuts moved out of) goes to the first, and the second is refused
        // with the warehouse full, the first standing.
        const fs::path partsFile = root_.path() / "host" / "parts.csv";
        for (const auto& [section, key, value] :
             {std::tuple<const char*, const char*, std::string>{"PATH", "ITEMPATH", partsFile.string()},
              {"CSV_COL", "ITEM_COL", "1,2,3,22"},
              {"SET", "SENDSET7", "0"}})
            ASSERT_TRUE(frame::WriteSetting(section, key, value, settings)) << key;
        frame::program().settings.load(settings);
        platform::testing::writeFile(partsFile, platform::text::cp932("P900,,受信部品,01\r\nP901,,受信部品二,01\r\n"));
        answer({Button::Yes, Button::Ok});
        click(*masters, "Scmd_Item");
        EXPECT_EQ(newBoxes(),
                  (Texts{"部品データの受信を開始します、よろしいですか？", "部品データの受信が完了しました。"}));
        EXPECT_EQ(rows("SELECT code, stock_no, cellno FROM t_item WHERE code LIKE 'P9%' ORDER BY code"),
                  (Rows{{"P900", "01", "A2"}}));
        const auto count = [&](const char* name) { return control<QLabel>(*masters, name)->text().toStdString(); };
        EXPECT_EQ(count("Lbl_ItemInsNum") + "/" + count("Lbl_ItemErrNum") + "/" + count("Lbl_ItemNewNum"), "2/1/1");
        auto* partErrors = control<QListWidget>(*masters, "txt_errmsg");
        ASSERT_GE(partErrors->count(), 1);
        const std::string refusal = partErrors->item(partErrors->count() - 1)->text().toStdString();
        EXPECT_NE(refusal.find("[#0002]部品コード[P901]部品型式[]倉庫番号[01]は既に完全である!"), std::string::npos)
            << refusal;

        // Mixing instructions from the host (生産指示受信): an order of the
        // jam with three materials and a line of a negative quantity among
        // them. The later lines of the order are written together; the
        // refused line takes no line number, and each material gets its
        // line of the goods-out order named after the mixing order, with
        // that line's own row of the allocation table.
        const fs::path mixingFile = root_.path() / "host" / "combination.csv";
        for (const auto& [section, key, value] :
             {std::tuple<const char*, const char*, std::string>{"PATH", "COMBINATION", mixingFile.string()},
              {"CSV_COL", "INT_COMBINATION_COL", "1,2,3,4,5,6,7,8,9,10,11,12,13"},
              {"SET", "SENDSET19", "0"}})
            ASSERT_TRUE(frame::WriteSetting(section, key, value, settings)) << key;
        frame::program().settings.load(settings);
        platform::testing::writeFile(mixingFile, platform::text::cp932("K1,G100,,,,D1,L1,B100,,,4,,1\r\n"
                                                                       "K1,G100,,,,D1,L1,N200,,,-1,,2\r\n"
                                                                       "K1,G100,,,,D1,L1,N200,,,2,,3\r\n"
                                                                       "K1,G100,,,,D1,L1,R300,,,1.5,,4\r\n"));
        QWidget* plans = openFromMenu({"生産管理", "生産指示受信"}, hostimport::Frm_IOSwitch::kFormName);
        answer({Button::Yes, Button::Ok});
        click(*plans, "SCmd_Combi");
        EXPECT_EQ(newBoxes(), (Texts{"配合指示データと出庫データの受信を開始します、よろしいですか？",
                                     "配合指示データの受信が完了しました。"}));
        EXPECT_EQ(rows("SELECT designationid, indexno, stockcd FROM t_combination WHERE designationid = 'K1' ORDER BY "
                       "indexno"),
                  (Rows{{"K1", "1", "B100"}, {"K1", "2", "N200"}, {"K1", "3", "R300"}}));
        EXPECT_EQ(rows("SELECT o.orderno, o.indexno, o.item_code, l.subindexno FROM t_output o JOIN t_lack l ON "
                       "l.orderno = o.orderno AND l.indexno = o.indexno WHERE o.orderno = 'K1' ORDER BY o.indexno"),
                  (Rows{{"K1", "1", "B100", "0"}, {"K1", "2", "N200", "0"}, {"K1", "3", "R300", "0"}}));
        auto* mixingErrors = control<QListWidget>(*plans, "txt_errmsg");
        ASSERT_GE(mixingErrors->count(), 2);
        const std::string mixingRefusal = mixingErrors->item(1)->text().toStdString();
        EXPECT_NE(mixingRefusal.find("[#0002]指示数[-1]の長さはオーバーしました！；"), std::string::npos)
            << mixingRefusal;
        // The steps after this one work on the day's own orders.
        for (const char* table : {"t_lack", "t_output"})
            exec(std::string("DELETE FROM ") + table + " WHERE orderno = 'K1'");
        exec("DELETE FROM t_combination WHERE designationid = 'K1'");
    }

    // The jam's recipe on the recipe screen: the tree of every product
    // built, the bolts chosen in the parts list added below the jam with
    // the quantity typed in the line dialog, then changed there.
    void recipe()
    {
        QWidget* screen = openFromMenu({"生産管理", "レシピデータ管理"}, "Frm_RelationGrid");
        choose(*screen, "cmb_goods_number", "全部");
        click(*screen, "SCmd_Search");
        auto* tree = control<QTreeWidget>(*screen, "Tvw_StockInfo");
        ASSERT_NE(tree, nullptr);
        QTreeWidgetItem* jam = nullptr;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0).startsWith("G100(")) jam = tree->topLevelItem(i);
        ASSERT_NE(jam, nullptr) << "the jam stands in the tree";
        const int linesBefore = jam->childCount();
        click(*screen, "SSCmd_list_search");
        platform::ui::FlexGrid& parts = grid(*screen);
        for (int r = 1; r < parts.rows(); ++r)
            if (parts.textMatrix(r, 1) == "B100") parts.setRow(r);
        ASSERT_EQ(parts.textMatrix(parts.row(), 1), "B100");
        tree->setCurrentItem(jam);
        inDialog([&] { click(*screen, "SCmd_ChildAdd"); },
                 [&](QWidget& d) {
                     type(d, "edt_Num", "2");
                     click(d, "SCmd_Confirm");
                 });
        EXPECT_EQ(rows("SELECT parent_cd, sub_cd, relation_flg, CAST(CAST(num AS integer) AS varchar(12)), "
                       "CAST(CAST(max_num AS integer) AS varchar(12)) FROM t_relation WHERE parent_cd = 'G100' AND "
                       "sub_cd = 'B100'"),
                  (Rows{{"G100", "B100", "2", "2", "2"}}));
        ASSERT_EQ(jam->childCount(), linesBefore + 1);
        tree->setCurrentItem(jam->child(jam->childCount() - 1));
        inDialog([&] { click(*screen, "SCmd_ModTvw"); },
                 [&](QWidget& d) {
                     type(d, "edt_Num", "3");
                     click(d, "SCmd_Confirm");
                 });
        EXPECT_EQ(one("SELECT CAST(CAST(num AS integer) AS varchar(12)) FROM t_relation WHERE parent_cd = 'G100' "
                      "AND sub_cd = 'B100'"),
                  "3");
        EXPECT_TRUE(jam->child(jam->childCount() - 1)->text(0).contains("B100(ボルト)[3"));
        EXPECT_EQ(newBoxes(), Texts{});
    }

    // The result send by the clock: with FACTWATCH on, a tick of the hidden
    // scheduler window that the main window made sends the day's finished
    // results and moves them to the history, under its caption and with
    // the main window disabled, both undone afterwards, asking nobody.
    void unattended()
    {
        const fs::path ksb = root_.ini() / "KSB.ini";
        const std::string original = platform::testing::readFile(ksb);
        ASSERT_NO_FATAL_FAILURE(giveTheResultsSendFiles());
        ASSERT_TRUE(frame::WriteSettings({{"SYSTEM", "AUTOPROC", "0"},
                                          {"SYSTEM", "WATCH", "0"},
                                          {"SYSTEM", "FACTWATCH", "1"},
                                          {"SYSTEM", "FACTWATCHTIMER", "1"},
                                          {"SYSTEM", "FACTWATCH_COMBI", "0"}},
                                         frame::program().paths.settingsFile));
        frame::program().settings.load(frame::program().paths.settingsFile);
        const std::string finished = "SELECT count(*) FROM t_input WHERE status >= '3'";
        ASSERT_NE(one(finished), "0") << "the day's urgent goods-in result is finished";
        const std::string history = one("SELECT count(*) FROM t_history");
        QWidget* main = mainwindow::Frm_sys::instance();
        QObject* planTimer = main->findChild<QObject*>("tmr_PlanIn");
        ASSERT_NE(planTimer, nullptr) << "the main window made the scheduler window";
        const QString caption = main->windowTitle();
        ASSERT_TRUE(QMetaObject::invokeMethod(planTimer, "timeout", Qt::DirectConnection));
        EXPECT_EQ(main->windowTitle(), caption);
        EXPECT_TRUE(main->isEnabled());
        EXPECT_EQ(one(finished), "0");
        EXPECT_EQ(one("SELECT count(*) FROM t_output WHERE status >= '3'"), "0");
        EXPECT_GT(std::stoi(one("SELECT count(*) FROM t_history")), std::stoi(history));
        EXPECT_EQ(newBoxes(), Texts{});
        ASSERT_NO_FATAL_FAILURE(theNight(*main, planTimer));
        platform::testing::writeFile(ksb, original);
        frame::program().settings.load(frame::program().paths.settingsFile);
    }

    // Send files for the goods-in and goods-out results, in the host
    // folder, with their layouts: results with nowhere to go are not sent
    // and stay.
    void giveTheResultsSendFiles()
    {
        const fs::path host = root_.path() / "host";
        fs::create_directories(host);
        ASSERT_NO_FATAL_FAILURE(resultSendSetUpOnScreen((host / "results-in.csv").string()));
        ASSERT_NO_FATAL_FAILURE(layoutChosenOnScreen(
            {"システム設定", "入出庫実績データ送信設定", "部品出庫実績送信設定"}, {"伝票番号", "部品コード"}));
        EXPECT_EQ(storedSetting("CSV_COL", "OUTFACT_COL"), "1,8");
        ASSERT_NO_FATAL_FAILURE(pathsSetOnScreen({{"edt_OOperate", (host / "results-out.csv").string()}}));
    }

    // The night on a clock the program is given: a new instruction file
    // waits, the results go out to the host's FTP server every third
    // minute, and the close is due at 23:00 with its goods-in day report and
    // the backup (into a folder whose name holds a blank) chosen. The two
    // timers tick once a minute from 22:58 to 23:02 with nobody there: the
    // instructions arrive on the first plan tick, the day closes once, its
    // report reaches the engine, the backup reads back, the night's result
    // reaches the server and the history, and the main window is enabled
    // again.
    void theNight(QWidget& main, QObject* planTimer)
    {
        QObject* dayTimer = main.findChild<QObject*>("tmr_DayProc");
        ASSERT_NE(dayTimer, nullptr);
        const fs::path hostFile = root_.path() / "host" / "in.csv";
        platform::testing::writeFile(hostFile, platform::text::cp932("IN-3,B100,,7\r\n"));
        const fs::path backup = root_.path() / "night backup";
        // The results go to a folder of the night's own on the loopback FTP
        // server.
        FTP_TEST_OR_SKIP(ftp);
        const std::string folder = "night-" + std::to_string(::getpid());
        fs::create_directories(ftp->root / folder);
        const fs::path sendFile = ftp->root / folder / "results-in.csv";
        ASSERT_NO_FATAL_FAILURE(resultSendSetUpOnScreen("ftp://" + ftp->host + "/" + folder + "/results-in.csv"));
        std::vector<frame::SettingWrite> night = {
            {"SYSTEM", "AUTOPROC", "1"}, {"SYSTEM", "DAYPROCTIME", "23:00:00"}, {"SYSTEM", "WATCH", "1"},
            {"SYSTEM", "WATCHTIMER", "1"}, {"SYSTEM", "FACTWATCH", "1"}, {"SYSTEM", "FACTWATCHTIMER", "3"},
            {"PATH", "BACKUP", backup.string()},
            {"FTPSET", "IP", ftp->host}, {"FTPSET", "ACCOUNT", ftp->user}, {"FTPSET", "PASSWORD", ftp->password},
            {"FTPSET", "PORT", std::to_string(ftp->port)}, {"FACTGETSET", "METHODOUT", "2"}};
        for (int i = 1; i <= 10; ++i)
            night.push_back({"DAYPROCESS", frame::StartupKeyName("DAYPROCESS", "DPITEM", i), i == 2 || i == 7 ? "0" : "1"});
        ASSERT_TRUE(frame::WriteSettings(night, frame::program().paths.settingsFile));
        frame::program().settings.load(frame::program().paths.settingsFile);
        const std::string format =
            frame::ReadSetting("Format", "InputDayReport", frame::kTextMode, frame::program().paths.settingsFile).text();
        ASSERT_TRUE(!format.empty() && fs::is_regular_file(root_.rft() / format)) << "[Format] InputDayReport";
        // An urgent goods-in line finished tonight, for the day report.
        const platform::LocalTime today = platform::SystemClock::instance().now();
        char day[16];
        std::snprintf(day, sizeof day, "%04d-%02d-%02d", today.year, today.month, today.day);
        exec(std::string("INSERT INTO t_input (orderno, indexno, item_code, item_type, denotenum, realnum, status, "
                         "typeflag, lotno, stock_no, cell_no, mix_no, orderdate, realdate, operateid) SELECT "
                         "'NIGHT', 1, code, min(type), 3, 3, '3', '2', '', '01', '010101', '1', '") +
             day + " 00:00:00', '" + day + " 21:00:00', 'admin' FROM t_item WHERE code = 'B100' GROUP BY code");
        ASSERT_EQ(one("SELECT count(*) FROM t_input WHERE orderno = 'NIGHT'"), "1");

        platform::FixedClock clock{platform::makeLocalTime(today.year, today.month, today.day, 22, 58, 0)};
        const platform::Clock* programClock = frame::program().clock;
        frame::program().clock = &clock;
        const QString caption = main.windowTitle();
        const std::size_t callsBefore = engineCalls().size();
        // The watch takes a file once it stood still since its previous
        // look: the tick a minute before saw it, and left it.
        clock.set(platform::makeLocalTime(today.year, today.month, today.day, 22, 57, 40));
        ASSERT_TRUE(QMetaObject::invokeMethod(planTimer, "timeout", Qt::DirectConnection));
        ASSERT_EQ(one("SELECT count(*) FROM t_input WHERE orderno = 'IN-3'"), "0");
        std::vector<std::string> inputs;
        for (int minute = 58; minute <= 62; ++minute) {
            clock.set(platform::makeLocalTime(today.year, today.month, today.day, 22 + minute / 60, minute % 60, 40));
            for (QObject* timer : {dayTimer, planTimer})
                ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
            inputs.push_back(one("SELECT count(*) FROM t_input WHERE orderno = 'IN-3'"));
        }
        frame::program().clock = programClock;
        EXPECT_EQ(inputs, (Texts{"1", "1", "1", "1", "1"})) << "the instruction arrived on the first tick, once";
        EXPECT_EQ(rows("SELECT item_code, CAST(denotenum AS integer), status FROM t_input WHERE orderno = 'IN-3'"),
                  (Rows{{"B100", "7", "0"}}));
        // The finished results (METHODOUT 2) went out on the third plan
        // tick, after the close had reported them: to the host's server,
        // into the history, out of the working table; the open line stays.
        EXPECT_EQ(platform::testing::readFile(sendFile), "NIGHT,B100\r\n");
        EXPECT_EQ(one("SELECT count(*) FROM t_history WHERE orderno = 'NIGHT'"), "1");
        EXPECT_EQ(one("SELECT count(*) FROM t_input WHERE orderno = 'NIGHT'"), "0");
        char date[16];
        std::snprintf(date, sizeof date, "%04d/%02d/%02d", today.year, today.month, today.day);
        EXPECT_EQ(one("SELECT key_value FROM t_sysconfig WHERE key_id = 'HX7K_AUTOCLOSEDATE'"), date);

        // The day report: each format load ends in its print, and the
        // night's line is among the records.
        const std::vector<std::string> calls = engineCalls();
        std::vector<std::string> formats, records;
        std::size_t prints = 0;
        for (std::size_t i = callsBefore; i < calls.size(); ++i) {
            if (calls[i].rfind("YvSetFmtDbs", 0) == 0) formats.push_back(calls[i]);
            if (calls[i].rfind("YvSetPrintData", 0) == 0) records.push_back(calls[i]);
            prints += calls[i] == "YvPrintLabel";
        }
        ASSERT_FALSE(formats.empty()) << "the day report was printed";
        for (const std::string& f : formats) EXPECT_NE(f.find("Rft/" + format), std::string::npos) << f;
        EXPECT_EQ(prints, formats.size());
        bool nightLine = false;
        for (const std::string& r : records) nightLine = nightLine || r.find("\"NIGHT\"") != std::string::npos;
        EXPECT_TRUE(nightLine) << ::testing::PrintToString(records);

        // The backup, made by the installation's own script, reads back.
        const bool sqlite = GetParam() == Dialect::SQLite;
        const fs::path file = backup / (sqlite ? "PallexoII.db" : "PallexoII.dump");
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        using platform::testing::shellQuoted;
        std::string out;
        EXPECT_TRUE(platform::testing::commandOutput(
            sqlite ? "sqlite3 -readonly " + shellQuoted(file.string()) +
                         " \"SELECT count(*) FROM t_input WHERE orderno = 'IN-3'\""
                   : "pg_restore --list " + shellQuoted(file.string()),
            out))
            << out;
        if (sqlite)
            EXPECT_EQ(out, "1\n");
        else
            EXPECT_NE(out.find("TABLE DATA public t_input"), std::string::npos) << out;

        // The close gives the caption back up to its first ")", as it kept it.
        EXPECT_EQ(main.windowTitle(), caption.left(caption.indexOf(')') + 1));
        EXPECT_TRUE(main.isEnabled());
        EXPECT_EQ(newBoxes(), Texts{});
        main.setWindowTitle(caption);
        exec("DELETE FROM t_input WHERE orderno = 'IN-3'");
        fs::remove_all(ftp->root / folder);
    }

    // The month reports from the monthly menu, which edition KAV opens:
    // the usage and stock report of a month of totals a year back and the
    // case totals of this month, each viewed, printed on the format the
    // installation names and saved as CSV. The totals go again afterwards,
    // so that the monthly close still finds its month open.
    void stockReports()
    {
        ASSERT_NO_FATAL_FAILURE(restartAsEditionKav());

        const closing::Day today = closing::DayOf(platform::SystemClock::instance().now());
        const std::string year = std::to_string(today.year - 1), month = std::to_string(today.month);
        exec("INSERT INTO t_monthly (year, month, item_code, lotno, nyukosu, zaikosu, shiyousu) SELECT " + year +
             ", " + month + ", item_code, lotno, 0, sum(realnum), 1 FROM t_detail WHERE realnum <> 0 GROUP BY "
             "item_code, lotno");
        const Rows totals = rows("SELECT m.item_code, m.lotno FROM t_monthly m LEFT JOIN t_item i ON i.code = "
                                 "m.item_code AND i.type = (SELECT min(x.type) FROM t_item x WHERE x.code = "
                                 "m.item_code) ORDER BY coalesce(i.supply_code, ''), coalesce(i.memo2, ''), "
                                 "m.item_code, m.lotno");
        ASSERT_FALSE(totals.empty()) << "stock to total";
        // The parts come in cases of two, and slots of their own (9) hold the
        // stock rows' totals, so that the case totals have rows.
        exec("UPDATE t_item SET content = 2 WHERE coalesce(content, 0) = 0");
        exec("INSERT INTO t_total (stock_no, cellno, mixno, item_code, realnum) SELECT stock_no, cellno, '9', "
             "item_code, sum(realnum) FROM t_detail WHERE realnum <> 0 GROUP BY stock_no, cellno, item_code");
        platform::ui::ScriptedPrompts files;
        struct Report {
            std::vector<QString> menu;
            const char* form;
            int year, month;
            const char* formatKey;
        };
        const Report reports[] = {
            {{"月次処理", "使用量在庫量報告"}, closing::Frm_ZaikoSu_Report::kFormName, today.year - 1, today.month,
             "ZaikoSu_Report"},
            {{"月次処理", "入出庫箱数集計"}, closing::Frm_CaseTotal::kFormName, today.year, today.month, "CaseTotal"},
        };
        for (const Report& r : reports) {
            SCOPED_TRACE(r.form);
            QWidget* screen = openFromMenu(r.menu, r.form);
            control<kit::DatePicker>(*screen, "Dtp_Date1")->setDate(QDate(r.year, r.month, 1));
            platform::ui::FlexGrid& list = grid(*screen);
            press(Qt::Key_F3);
            EXPECT_EQ(newBoxes(), Texts{});
            ASSERT_GE(list.rows(), 2) << "the month's rows";
            if (r.formatKey == std::string("ZaikoSu_Report")) {
                Rows shown;
                for (int row = 1; row < list.rows(); ++row)
                    shown.push_back({list.textMatrix(row, 3), list.textMatrix(row, 18)});
                EXPECT_EQ(shown, totals);
            }
            const std::string format =
                frame::ReadSetting("Format", r.formatKey, frame::kTextMode, frame::program().paths.settingsFile).text();
            ASSERT_TRUE(!format.empty() && fs::is_regular_file(root_.rft() / format)) << r.formatKey;
            const std::size_t callsBefore = engineCalls().size();
            answer({Button::Yes});
            press(Qt::Key_F4, &list);
            EXPECT_EQ(newBoxes(), Texts{"リストを印刷します、よろしいですか？"});
            const std::vector<std::string> calls = engineCalls();
            std::size_t pages = 0, records = 0;
            for (std::size_t i = callsBefore; i < calls.size(); ++i) {
                pages += calls[i] == "YvPrintLabel";
                records += calls[i].rfind("YvSetPrintData", 0) == 0;
            }
            EXPECT_GE(pages, 1u);
            EXPECT_GE(records, pages);

            const fs::path csv = root_.path() / (std::string(r.form) + ".csv");
            files.then(csv.string());
            click(*screen, "SCmd_Output");
            EXPECT_EQ(newBoxes(), Texts{});
            const std::string text = platform::text::utf8(platform::testing::readFile(csv));
            EXPECT_EQ(text.rfind("年,月,用紙コード,用紙名,", 0), 0u) << text.substr(0, 80);
            EXPECT_GE(list.rows(), 2) << "viewed again after the file";
        }
        exec("DELETE FROM t_monthly");
        exec("DELETE FROM t_total WHERE mixno = '9'");
    }

    // The expanded order's mixing line on the mixing instruction screen
    // (配合指示作成): its quantity changed and saved; then the weighing side
    // finishes it and the progress monitor (配合作業進捗モニター) shows it done.
    void mixing()
    {
        const std::string order = one("SELECT min(designationid) FROM t_combination WHERE stockcd = 'R300'");
        ASSERT_FALSE(order.empty()) << "the production order's mixing line";
        QWidget* screen = openFromMenu({"生産管理", "配合指示作成"}, production::Frm_HPlan::kFormName);
        auto* orders = control<QComboBox>(*screen, "cmb_DJ");
        ASSERT_NE(orders, nullptr);
        orders->setFocus();
        QTest::keyClicks(orders->lineEdit(), QString::fromStdString(order));
        QTest::keyClick(orders->lineEdit(), Qt::Key_Return);
        platform::ui::FlexGrid& lines = grid(*screen);
        ASSERT_EQ(lines.rows(), 3) << "the resin line and the entry row";
        EXPECT_EQ(lines.textMatrix(1, kMixMaterial), "R300");
        EXPECT_EQ(control<QLabel>(*screen, "Lbl_Status")->text(), "【修正】");
        ASSERT_NO_FATAL_FAILURE(typeInCell(lines, 1, kMixTarget, "1990"));
        closeEditor(lines);
        press(Qt::Key_F1, &lines);
        EXPECT_EQ(newBoxes(), Texts{});
        const std::string line = "FROM t_combination WHERE designationid = '" + order + "'";
        EXPECT_EQ(rows("SELECT CAST(CAST(designation AS integer) AS varchar(12)), status " + line),
                  (Rows{{"1990", "0"}}));
        // The batch's instruction sheet, on the format an installation names.
        const fs::path ini = root_.ini() / "KSB.ini";
        std::string settings = platform::testing::readFile(ini);
        settings.replace(settings.find("[Format]"), 8, "[Format]\r\nCombiRequestList=CombiRequestList.fmt");
        platform::testing::writeFile(ini, settings);
        platform::testing::writeFile(root_.rft() / "CombiRequestList.fmt", "format");
        const std::size_t callsBefore = engineCalls().size();
        answer({Button::Yes});
        press(Qt::Key_F4, &lines);
        EXPECT_EQ(newBoxes(), Texts{"リストを印刷します、よろしいですか？"});
        const std::vector<std::string> calls = engineCalls();
        std::vector<std::string> printed;
        for (std::size_t i = callsBefore; i < calls.size(); ++i)
            if (calls[i].rfind("YvSetPrint", 0) == 0 || calls[i] == "YvPrintLabel") printed.push_back(calls[i]);
        ASSERT_EQ(printed.size(), 3u) << "the head, the resin, the print";
        EXPECT_EQ(printed[0].rfind("YvSetPrintHeadData \"\"" + order + "\",", 0), 0u) << printed[0];
        EXPECT_EQ(printed[1].rfind("YvSetPrintData \"R300,", 0), 0u) << printed[1];
        EXPECT_EQ(printed[2], "YvPrintLabel");
        // The weighing side's write, over its own connection, and its result.
        exec("UPDATE t_combination SET status = '2', weight1 = 1990, stockbatch = 'RB1', workflg = '0' WHERE "
             "designationid = '" + order + "'");
        exec("INSERT INTO t_combination_detail (designationid, indexno, subindexno, orderflg, currentnum, totalnum, "
             "artcd, artname, artbatch, artbatch2, stockcd, stockname, designation, maximum, minimum, tare, destno, "
             "macid, comment, stockbatch, weight1, workno, workflg, maketime) SELECT designationid, indexno, 1, "
             "orderflg, currentnum, totalnum, artcd, artname, artbatch, artbatch2, stockcd, stockname, designation, "
             "maximum, minimum, tare, destno, macid, comment, stockbatch, weight1, workno, workflg, maketime " + line);
        QWidget* monitor = openFromMenu({"生産管理", "配合作業進捗モニター"}, production::Frm_HMoniter::kFormName);
        click(*monitor, "SearchBTN");
        platform::ui::FlexGrid& progress = grid(*monitor);
        int row = 0;
        for (int r = 1; r < progress.rows(); ++r)
            if (progress.textMatrix(r, 1) == order) row = r;
        ASSERT_GT(row, 0) << "the order on the monitor";
        EXPECT_EQ(progress.textMatrix(row, 4) + " " + progress.textMatrix(row, 5) + " " + progress.textMatrix(row, 8),
                  "1 1 100.00%");
        EXPECT_EQ(progress.textMatrix(progress.rows() - 1, 1), "合計");
        EXPECT_EQ(newBoxes(), Texts{});

        // The results inquiry: the order's head row, opened into the resin's
        // weighing.
        QWidget* results = openFromMenu({"生産管理", "配合実績照会"}, "Frm_HSearch");
        for (const char* day : {"DTP_ZsDate", "DTP_zsDate2"}) control<kit::DatePicker>(*results, day)->setChecked(false);
        control<QLineEdit>(*results, "OrderNo_txt")->setText(QString::fromStdString(order));
        click(*results, "SearchBTN");
        platform::ui::FlexGrid& tree = grid(*results);
        ASSERT_EQ(tree.rows(), 2) << "one head row";
        EXPECT_EQ(tree.textMatrix(1, kResultMark) + " " + tree.textMatrix(1, kResultOrder), "+ " + order);
        press(Qt::Key_F7, &tree);
        ASSERT_EQ(tree.rows(), 3) << "the resin's result under it";
        EXPECT_EQ(tree.textMatrix(2, kResultMaterial) + " " + tree.textMatrix(2, kResultActual).substr(0, 4), "R300 1990");
        EXPECT_EQ(newBoxes(), Texts{});
    }

    // Twenty-five nuts for the south plant in whole cases of twelve: the
    // parts warehouse sorts by case, the case labels are printed from the
    // goods-out instruction screen, the order's slip label first, and the
    // line is shipped with its three cases.
    void caseLabels()
    {
        typeOrder({"入出庫管理", "出庫管理", "出庫指示作成"}, goodsout::Frm_OPlan::kFormName, "OUT-3",
                  {{.code = "N200", .qty = "25", .lot = "", .partner = "D1"}});
        exec("UPDATE t_stock SET outmode = '2' WHERE stockno = '01'");
        exec("UPDATE t_item SET content = 12 WHERE code = 'N200'");
        const fs::path ini = root_.ini() / "KSB.ini";
        std::string settings = platform::testing::readFile(ini);
        settings.replace(settings.find("[Format]"), 8,
                         "[Format]\r\nDenpyoLabelRZ=DenpyoLabelRZ.fmt\r\nItemCaseRZ=ItemCaseRZ.fmt");
        platform::testing::writeFile(ini, settings);
        for (const char* f : {"DenpyoLabelRZ.fmt", "ItemCaseRZ.fmt"}) platform::testing::writeFile(root_.rft() / f, "format");
        QWidget* screen = openFromMenu({"入出庫管理", "出庫管理", "出庫指示作成"}, goodsout::Frm_OPlan::kFormName);
        const std::size_t callsBefore = engineCalls().size();
        answer({Button::Yes, Button::Ok});
        click(*screen, "SCmd_LblPrt");
        EXPECT_EQ(newBoxes(), (Texts{"ケース仕分けのケースラベルを発行します、よろしいですか？",
                                     "ラベル発行と実績登録は完了しました。"}));
        std::vector<std::string> records;
        const std::vector<std::string> calls = engineCalls();
        for (std::size_t i = callsBefore; i < calls.size(); ++i)
            if (calls[i].rfind("YvSetPrintData \"\"OUT-3\"", 0) == 0) records.push_back(calls[i]);
        ASSERT_EQ(records.size(), 2u) << "the slip label and the case label";
        EXPECT_EQ(records[1].substr(records[1].size() - 8), ",\"3\"\", 1") << records[1];
        EXPECT_EQ(rows("SELECT status, CAST(CAST(realnum AS integer) AS varchar(12)) FROM t_output "
                       "WHERE orderno = 'OUT-3'"),
                  (Rows{{"3", "36"}}));
    }

    // The production order screen's columns.
    static constexpr int kPlanOrderNo = 2, kPlanQuantity = 10;
    // The mixing instruction screen's columns.
    static constexpr int kMixMaterial = 5, kMixTarget = 10;
    // The mixing results inquiry's columns.
    static constexpr int kResultMark = 1, kResultOrder = 2, kResultMaterial = 6, kResultActual = 11;

    // Stock on hand: warehouse, cell, item, lot, quantity.
    static constexpr const char* kStock =
        "SELECT stock_no, cellno, item_code, lotno, CAST(CAST(realnum AS integer) AS varchar(12)) FROM t_detail "
        "WHERE realnum <> 0 ORDER BY stock_no, cellno, item_code, lotno";
};

const std::vector<Day::Step>& Day::steps()
{
    static const std::vector<Step> day = {
        {"Masters", &Day::masters},
        {"GoodsInOrder", &Day::goodsInOrder},
        {"GoodsInResults", &Day::goodsInResults},
        {"GoodsOutOrder", &Day::goodsOutOrder},
        {"GoodsOutResults", &Day::goodsOutResults},
        {"CellMove", &Day::cellMove},
        {"Stocktaking", &Day::stocktaking},
        {"Production", &Day::production},
        {"Allocation", &Day::allocation},
        {"HostImport", &Day::hostImport},
        {"Shipping", &Day::shipping},
        {"DailyClose", &Day::dailyClose},
        {"ProductMaster", &Day::productMaster},
        {"UrgentGoodsInResult", &Day::urgentGoodsInResult},
        {"StocktakingSlips", &Day::stocktakingSlips},
        {"GoodsInInquiry", &Day::goodsInInquiry},
        {"Settings", &Day::settingsChanged},
        {"UrgentGoodsOutResult", &Day::urgentGoodsOutResult},
        {"HostMasterImport", &Day::hostMasterImport},
        {"Recipe", &Day::recipe},
        {"Unattended", &Day::unattended},
        {"Mixing", &Day::mixing},
        // Last: the month reports and the close switch the installation to
        // the edition that has them and start the program again.
        {"StockReports", &Day::stockReports},
        {"CaseLabels", &Day::caseLabels},
        {"MonthlyClose", &Day::monthlyClose},
    };
    return day;
}

TEST_P(Day, S01_MastersByTheirScreens)
{
    through("Masters");
}

TEST_P(Day, S02_AGoodsInOrder)
{
    through("GoodsInOrder");
}

TEST_P(Day, S03_GoodsInResultsToStock)
{
    through("GoodsInResults");
}

TEST_P(Day, S04_AGoodsOutOrder)
{
    through("GoodsOutOrder");
}

TEST_P(Day, S05_GoodsOutResultsAndConfirmation)
{
    through("GoodsOutResults");
}

TEST_P(Day, S06_ACellMove)
{
    through("CellMove");
}

TEST_P(Day, S07_AStocktakingCountReplacesBookStock)
{
    through("Stocktaking");
}

TEST_P(Day, S08_AProductionOrderExpanded)
{
    through("Production");
}

TEST_P(Day, S09_TheProductionDemandAllocated)
{
    through("Allocation");
}

TEST_P(Day, S10_AHostImport)
{
    through("HostImport");
}

TEST_P(Day, S11_ShippingWithItsLabels)
{
    through("Shipping");
}

TEST_P(Day, S12_TheDailyClose)
{
    through("DailyClose");
}

// The day's goods-out results looked up from the menu: the order's lines
// listed, all opened into their lots and closed again (F9), a memo of the
// first line corrected in the grid and saved (F1).
TEST_P(Day, S14_AGoodsOutResultCorrected)
{
    through("GoodsOutResults");
    if (HasFatalFailure() || HasNonfatalFailure()) return;
    constexpr int kMarkCol = 1, kOrderCol = 2, kMemo1Col = 18, kLineCol = 23;
    QWidget* inquiry = openFromMenu({"入出庫管理", "出庫管理", "出庫実績照会"}, "Frm_OSearch");
    ASSERT_NE(inquiry, nullptr);
    type(*inquiry, "OrderNo_txt", "OUT-1");
    press(Qt::Key_F3);
    platform::ui::FlexGrid& lines = grid(*inquiry);
    ASSERT_GE(lines.rows(), 2) << "the confirmed lines of OUT-1";
    const int listed = lines.rows();
    for (int r = 1; r < lines.rows(); ++r) EXPECT_EQ(lines.textMatrix(r, kOrderCol), "OUT-1");
    press(Qt::Key_F9, &lines);
    EXPECT_GT(lines.rows(), listed) << "the lots shown under their lines";
    press(Qt::Key_F9, &lines);
    EXPECT_EQ(lines.rows(), listed);
    EXPECT_EQ(lines.textMatrix(1, kMarkCol), "+");
    lines.setCurrentIndex(lines.gridModel().index(0, kMemo1Col));
    lines.setFocus();
    QTest::keyClick(&lines, Qt::Key_Space);
    auto* editor = control<QLineEdit>(*inquiry, "edt_List");
    ASSERT_TRUE(editor && editor->isVisible()) << "the memo editor opens";
    QTest::keyClicks(editor, "checked");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_Escape);
    press(Qt::Key_F1, &lines);
    EXPECT_EQ(newBoxes(), Texts{});
    EXPECT_EQ(rows("SELECT DISTINCT memo1 FROM t_output WHERE orderno = 'OUT-1' AND indexno = " +
                   lines.textMatrix(1, kLineCol)),
              (Rows{{"checked"}}));
    EXPECT_FALSE(control<QPushButton>(*inquiry, "cmd_save")->isEnabled());
}

TEST_P(Day, S15_TheMonthlyClose)
{
    through("MonthlyClose");
}

TEST_P(Day, S16_AProductMaster)
{
    through("ProductMaster");
}

TEST_P(Day, S13_AnUrgentGoodsInResult)
{
    through("UrgentGoodsInResult");
}

TEST_P(Day, S19_StocktakingSlipsProposedAndPrinted)
{
    through("StocktakingSlips");
}

// The day's goods-in results looked up from the menu, a memo corrected,
// and the progress monitor over the planned lines.
TEST_P(Day, S18_AGoodsInResultLookedUp)
{
    through("GoodsInInquiry");
}

TEST_P(Day, S22_SettingsChangedAndKept)
{
    through("Settings");
}

TEST_P(Day, S17_AnUrgentGoodsOutResult)
{
    through("UrgentGoodsOutResult");
}

TEST_P(Day, S20_MastersAndStockFromHostFiles)
{
    through("HostMasterImport");
}

TEST_P(Day, S21_ARecipeEdited)
{
    through("Recipe");
}

TEST_P(Day, S23_TheClockRunsTheDay)
{
    through("Unattended");
}

TEST_P(Day, S25_TheStockAndCaseReports)
{
    through("StockReports");
}

TEST_P(Day, S24_AMixingInstructionSavedAndPrinted)
{
    through("Mixing");
}

TEST_P(Day, S26_CaseLabelsShipWholeCases)
{
    through("CaseLabels");
}

INSTANTIATE_TEST_SUITE_P(Databases, Day, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         [](const ::testing::TestParamInfo<Dialect>& info) {
                             return info.param == Dialect::PostgreSQL ? "PostgreSQL" : "SQLite";
                         });

}  // namespace
}  // namespace clerksday
