// The product list and its dialog on both databases, shown offscreen: the
// searches against the database's own client, the delete walk that keeps
// products in use, the dialog's stepping over the list's rows, its saves
// read back from the tables and its refusals of bad input.
#include "record_fixture.h"
#include "screen_fixture.h"

#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "platform/ui/message.h"
#include "platform/ui/prompt.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/messages.h"
#include "warehouse/products/screens/product_screens.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

namespace products::screens {
namespace {

using platform::ui::Button;
using records::testing::Dialect;
using Rows = std::vector<std::vector<std::string>>;
using Texts = std::vector<std::string>;

// Drives the product list and its dialog through their commands, boxes and keys, then compares the
// grid, the message boxes and the tables. SetUp stores the classes, units, places and cells the
// combo boxes offer; a test adds products, opens the list and searches, since the list opens
// empty. Dialog steps run inside the modal call that opened the dialog. Answers to message boxes
// and file prompts are queued before the action that asks for them. Grid row 0 is the header, so
// products start at row 1.
class ProductScreens
    : public kit::testing::ShownScreenFixture<records::testing::RecordDbTest<Dialect>, kit::MasterListScreen> {
protected:
    void SetUp() override
    {
        ShownScreenFixture::SetUp();
        // Without a database there is nothing to fill, and the statements below would go through a
        // null db_.
        if (!db_) return;
        // The three decimals expected in the tests, as in 1.500, rest on NUMPRECISION=3. The
        // settings are written before a list opens.
        writeSettings("[SYSTEM]\r\nNUMPRECISION=3\r\n[Format]\r\nProductMasterList=product.rft\r\n");
        db_->exec("INSERT INTO t_goods_class (code, name) VALUES ('C1', '一類'), ('C2', '二類')");
        db_->exec("INSERT INTO t_semigoods_class (code, name) VALUES ('S1', '半一類')");
        db_->exec("INSERT INTO t_unit (code, name) VALUES ('02', 'kg'), ('05', '個')");
        db_->exec(
            "INSERT INTO t_stock (stockno, name, flag1, cellflag, mixflag) VALUES ('01', '製品庫', '2', '0', "
            "'0'), ('02', '半製品庫', '1', '0', '0')");
        // Two cells of place 01, with no product in them yet: A1 is the one a new product is
        // offered, A2 one that a stored product can name.
        for (const char* c : {"A1", "A2"})
            db_->exec(std::string("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', '") + c + "', '1')");
    }
    kit::MasterListScreen& openList(std::int16_t mode = 1)
    {
        kit::ScreenContext context;
        context.mode = mode;
        context.userLevel = "0";
        // The opener returns a plain QWidget pointer and the cast is unchecked, so OpenProductGrid
        // must build a kit::MasterListScreen.
        return show(static_cast<kit::MasterListScreen*>(OpenProductGrid(context)));
    }
    void goods(const std::string& values)
    {
        // The values go into the SQL as they are: each row needs eleven, in this column order,
        // with its own quotes and brackets.
        db_->exec(
            "INSERT INTO t_goods (code, symbol, name, class_code, memo1, std_value, tare, unit_code, "
            "scale_mode, stock_no, cellno) VALUES " +
            values);
    }
    void search(const std::string& from, const std::string& to, const std::string& name, int classItem)
    {
        control<QLineEdit>("txt_code1")->setText(QString::fromStdString(from));
        control<QLineEdit>("txt_code2")->setText(QString::fromStdString(to));
        control<QLineEdit>("txt_name")->setText(QString::fromStdString(name));
        // Item 0 is the dash entry, which filters nothing; item 1 is the first class.
        control<QComboBox>("cmbClassCode")->setCurrentIndex(classItem);
        screen_->Cmd_Search_Click();
    }
    // Runs command, which opens the dialog, and the steps while it is open.
    void inDialog(const std::function<void()>& command, const std::function<void(Frm_BI_Product&)>& steps)
    {
        bool ran = false;
        // Queued before the command runs, because the command does not return until the dialog
        // closes: the timer fires in the dialog's own event loop. The lambda may refer to locals
        // here for the same reason.
        QTimer::singleShot(0, [&] {
            auto* d = dynamic_cast<Frm_BI_Product*>(screen_->openEditor());
            // A failed ASSERT leaves only this lambda, so ran stays false and the check after the
            // command reports it too.
            ASSERT_NE(d, nullptr);
            steps(*d);
            ran = true;
            // The steps may have closed the dialog themselves, so the editor is asked for before d
            // is touched. A dialog still open is cancelled here, or the command would never
            // return.
            if (screen_->openEditor() && d->isVisible()) d->SCmd_Cancel_Click();
        });
        command();
        EXPECT_TRUE(ran) << "the dialog did not open";
    }
    static QLineEdit& box(Frm_BI_Product& d, const char* name) { return d.controls().get<QLineEdit>(name); }
    static QComboBox& combo(Frm_BI_Product& d, const char* name) { return d.controls().get<QComboBox>(name); }
    static void type(Frm_BI_Product& d, const char* name, const std::string& text)
    {
        box(d, name).setText(QString::fromStdString(text));
    }
    Rows stored(const std::string& columns, const std::string& table = "t_goods") const
    {
        // Codes sort as text, so '10' comes before '2', '3' and '9' in the rows expected.
        return oracle("SELECT " + columns + " FROM " + table + " ORDER BY code");
    }
};

// Four products: two of class C1, one of C2, one without a class; '%' and
// '_' in their names.
constexpr const char* kFour =
    "('9', 'M9', '苺ジャム', 'C1', '備考', 1.5, 0.25, '02', '0', '01', 'A1'), "
    "('10', 'M10', '100%果汁', 'C2', '', 1234.5, 0, '05', '1', '01', ''), "
    "('2', 'M2', 'a_b', 'C1', '', 0, 0, '02', '0', '', ''), "
    "('3', 'M3', 'axb', NULL, '', 0, 0, NULL, '', '', '')";

TEST_P(ProductScreens, OpensEmptyAndSearchesAsTheClientFindsTheProducts)
{
    goods(kFour);
    openList();
    // rows() counts the header, so 1 is an empty list.
    EXPECT_EQ(grid().rows(), 1) << "nothing is read before a search";
    EXPECT_FALSE(enabled("SCmd_Modify"));
    EXPECT_EQ(control<QComboBox>("cmbClassCode")->itemText(0).toStdString(), "----------");
    EXPECT_EQ(control<QComboBox>("cmbClassCode")->itemText(1).toStdString(), "C1：一類");
    EXPECT_TRUE(grid().colHidden(kClassCode) && grid().colHidden(kUnitCode));

    struct Case {
        const char* name;
        std::string from, to, part;
        int classItem;
        std::string where;
    };
    // Each condition is the SQL twin of one search. As text, the range from 10 to 3 holds 10, 2
    // and 3 but not 9; as numbers it would hold nothing. Taken as wildcards, % and _ would match
    // every name here, while as themselves they find only product 10 and product 2.
    const Case cases[] = {
        {"Everything", "", "", "", 0, "1 = 1"},
        {"CodeRangeAsText", "10", "3", "", 0, "code >= '10' AND code <= '3'"},
        {"PercentAsItself", "", "", "%", 0, "name LIKE '%\\%%' ESCAPE '\\'"},
        {"UnderscoreAsItself", "", "", "_", 0, "name LIKE '%\\_%' ESCAPE '\\'"},
        {"ClassLeavesOutProductsWithoutOne", "", "", "", 1, "class_code = 'C1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        search(c.from, c.to, c.part, c.classItem);
        Texts want;
        // The expected codes come from the database's own client, so the screen's query is not
        // checked against itself.
        for (const auto& r : oracle("SELECT code FROM t_goods WHERE " + c.where + " ORDER BY code"))
            want.push_back(r[0]);
        EXPECT_EQ(column(kCode), want);
        EXPECT_EQ(enabled("SCmd_Modify"), !want.empty());
    }
    // Clears the class filter left by the last case; the columns below are in the order 10, 2, 3,
    // 9.
    search("", "", "", 0);
    EXPECT_EQ(column(0), (Texts{"1", "2", "3", "4"}));
    // A search shows thousands separators, 1,234.500, whereas a row written back by the dialog
    // shows 1234.500.
    EXPECT_EQ(column(kStdValue), (Texts{"1,234.500", "0.000", "0.000", "1.500"}));
    EXPECT_EQ(column(kClassName), (Texts{"二類", "一類", "", "一類"}));
    EXPECT_EQ(column(kUnitCode), (Texts{"05", "02", "", "02"}));
}

TEST_P(ProductScreens, SemiFinishedListReadsItsOwnTable)
{
    // Finished products fill the other table, and none of them may turn up in the semi-finished
    // list.
    goods(kFour);
    db_->exec("INSERT INTO t_semigoods (code, symbol, name, class_code) VALUES ('H1', 'X', '半', 'S1')");
    openList(2);
    EXPECT_EQ(screen_->windowTitle().toStdString(), "半製品マスタ管理");
    EXPECT_EQ(control<QComboBox>("cmbClassCode")->itemText(1).toStdString(), "S1：半一類");
    search("", "", "", 1);
    EXPECT_EQ(column(kCode), Texts{"H1"});
}

TEST_P(ProductScreens, DeleteKeepsProductsInUseAndTakesThePicturesOfTheOthers)
{
    goods(kFour);
    // Product 10 is the parent of a recipe line, matched by its code and its symbol M10, which
    // counts as being in use.
    db_->exec("INSERT INTO t_relation (parent_cd, parent_tp, sub_cd, sub_tp) VALUES ('10', 'M10', 'P1', '')");
    // Pictures are keyed by code and type, the type being the product's symbol. Deleting product 2
    // with symbol M2 takes the first row and must leave the one of type OTHER.
    db_->exec(
        "INSERT INTO t_item_image (code, type, image_name1) VALUES ('2', 'M2', 'a.png'), ('2', 'OTHER', "
        "'b.png')");
    openList();
    search("", "", "", 0);
    for (int r = 1; r <= 3; ++r) grid().setSelected(r, true);  // 10, 2 and 3
    boxes_.then(Button::Yes).then(Button::Ok);
    screen_->SCmd_Del_Click();
    EXPECT_EQ(boxTexts(), (Texts{"指定したデータを削除します、よろしいですか？", kit::InUseMessage(1)}));
    // Product 10 was kept as in use and 9 was never selected; 2 and 3 are gone.
    EXPECT_EQ(column(kCode), (Texts{"10", "9"}));
    EXPECT_EQ(column(0), (Texts{"1", "2"}));
    EXPECT_EQ(stored("code"), (Rows{{"10"}, {"9"}}));
    EXPECT_EQ(oracle("SELECT code, type FROM t_item_image"), (Rows{{"2", "OTHER"}}));
}

TEST_P(ProductScreens, AddsProductsInARowKeepingThePlaceAndQuantitiesForTheNext)
{
    openList();
    // The timers run before the dialog opens, stand still while it is open and must run again once
    // it has closed, which the last check of this test confirms.
    EXPECT_TRUE(kit::SchedulerTimers().enabled());
    inDialog([&] { screen_->SCmd_Add_Click(); },
             [&](Frm_BI_Product& d) {
                 EXPECT_FALSE(kit::SchedulerTimers().enabled());
                 EXPECT_FALSE(d.beforeButton().isEnabled());
                 EXPECT_EQ(d.windowTitle().toStdString(), "【製品】登録・修正");
                 EXPECT_EQ(combo(d, "cmb_Stock").currentText().toStdString(), "01：製品庫");
                 EXPECT_EQ(combo(d, "cmb_Cell").currentText().toStdString(), "A1") << "the first free cell";
                 type(d, "edt_Code", "P1");
                 type(d, "edt_UnitName", "ジャム");
                 // The line break must reach the table as a single blank, since the memo is kept
                 // on one line.
                 type(d, "edt_memo1", "一行目\r\n二行目");
                 combo(d, "cmb_product_class").setCurrentIndex(2);  // C2
                 combo(d, "Cmb_Unit").setCurrentIndex(2);           // 05
                 combo(d, "Cmb_ScaleMode").setCurrentIndex(1);
                 EXPECT_TRUE(d.confirmButton().isEnabled());
                 EXPECT_EQ(d.SCmd_Confirm_Click(), kit::SaveOutcome::Saved);
                 // After a save in Add mode the dialog stands on a newly appended row, here row 2,
                 // and Before opens only from row 3. That is why the same button is enabled after
                 // the second product.
                 EXPECT_FALSE(d.beforeButton().isEnabled()) << "row 2 is not past 2";
                 EXPECT_FALSE(d.confirmButton().isEnabled());
                 EXPECT_EQ(grid().row(), 2);
                 EXPECT_TRUE(box(d, "edt_Code").text().isEmpty());
                 // Class, unit, scale mode and place are carried over to the next product, while
                 // the code starts empty. P2 therefore gets C2, 05 and cell A1 without choosing
                 // them.
                 EXPECT_EQ(combo(d, "cmb_product_class").currentIndex(), 2);
                 EXPECT_EQ(combo(d, "Cmb_Unit").currentIndex(), 2);
                 EXPECT_EQ(combo(d, "Cmb_ScaleMode").currentIndex(), 1);
                 EXPECT_EQ(combo(d, "cmb_Cell").currentText().toStdString(), "A1");
                 type(d, "edt_Code", "P2");
                 // The thousands separator is accepted on input: this is read as 1234.5.
                 type(d, "edt_Std_Value", "1,234.5");
                 type(d, "edt_Tare", "2");
                 EXPECT_EQ(d.SCmd_Confirm_Click(), kit::SaveOutcome::Saved);
                 EXPECT_TRUE(d.beforeButton().isEnabled());
             });
    EXPECT_EQ(stored("code, name, class_code, unit_code, scale_mode, memo1, stock_no, cellno"),
              (Rows{{"P1", "ジャム", "C2", "05", "1", "一行目 二行目", "01", "A1"},
                    {"P2", "", "C2", "05", "1", "", "01", "A1"}}));
    // An empty standard quantity is 1, an empty tare 0.
    EXPECT_DOUBLE_EQ(qty("SELECT std_value FROM t_goods WHERE code = 'P1'"), 1);
    EXPECT_DOUBLE_EQ(qty("SELECT tare FROM t_goods WHERE code = 'P1'"), 0);
    EXPECT_DOUBLE_EQ(qty("SELECT std_value FROM t_goods WHERE code = 'P2'"), 1234.5);
    EXPECT_DOUBLE_EQ(qty("SELECT tare FROM t_goods WHERE code = 'P2'"), 2);
    // The second save appended a third row for a product that was never entered; cancelling
    // removes it, leaving the two saved ones.
    EXPECT_EQ(column(kCode), (Texts{"P1", "P2"})) << "the appended row went with the dialog";
    EXPECT_EQ(column(kClassCode), (Texts{"C2", "C2"}));
    EXPECT_EQ(column(kStdValue), (Texts{"1.000", "1234.500"}));
    EXPECT_TRUE(kit::SchedulerTimers().enabled());
}

TEST_P(ProductScreens, BeforeStaysOnAMissingCodeAndMovesOnPastACodeTaken)
{
    goods("('G1', 'M', '既存', 'C1', '', 1, 0, '02', '0', '01', '')");
    // This code belongs to a part, not a product, and still has to count as taken.
    db_->exec("INSERT INTO t_item (code, type) VALUES ('PART', 'T')");
    openList();
    search("", "", "", 0);
    inDialog([&] { screen_->SCmd_Add_Click(); },
             [&](Frm_BI_Product& d) {
                 EXPECT_TRUE(d.beforeButton().isEnabled());
                 // One typed field is enough to make the row changed, so Before first asks whether
                 // to save.
                 type(d, "edt_UnitName", "名前だけ");
                 // Yes chooses to save and Ok closes the notice of the missing code. That outcome
                 // is a refused field, for which movesAfter is false, so the dialog stays.
                 boxes_.then(Button::Yes).then(Button::Ok);
                 d.SCmd_Before_Click();
                 EXPECT_EQ(grid().row(), 2) << "a missing code keeps the row";
                 EXPECT_EQ(grid().rows(), 3);
                 type(d, "edt_Code", "PART");
                 // The same two answers now lead to a move: a taken code is RecordRefused, which
                 // movesAfter lets through. The new product is not saved and its row goes.
                 boxes_.then(Button::Yes).then(Button::Ok);
                 d.SCmd_Before_Click();
                 EXPECT_EQ(grid().row(), 1);
                 EXPECT_EQ(grid().rows(), 2) << "the appended row is dropped";
                 EXPECT_EQ(box(d, "edt_Code").text().toStdString(), "G1");
                 // The code of a stored product is closed to editing, unlike that of a new row.
                 EXPECT_FALSE(box(d, "edt_Code").isEnabled());
             });
    EXPECT_EQ(boxTexts(), (Texts{kit::kMasterChanged, kit::kRequired, kit::kMasterChanged, kCodeTaken}));
    EXPECT_EQ(stored("code"), Rows{{"G1"}});
}

TEST_P(ProductScreens, NextPastTheLastRowAppendsAndModifySavesTheDashAsNoCode)
{
    goods("('G1', 'M', '既存', 'C1', '', 1.5, 0, '02', '0', '01', 'A2')");
    openList();
    search("", "", "", 0);
    inDialog([&] { screen_->SCmd_Modify_Click(); },
             [&](Frm_BI_Product& d) {
                 EXPECT_FALSE(d.confirmButton().isEnabled());
                 EXPECT_EQ(combo(d, "cmb_product_class").currentText().toStdString(), "C1：一類");
                 EXPECT_EQ(box(d, "edt_Std_Value").text().toStdString(), "1.500");
                 EXPECT_EQ(combo(d, "cmb_Cell").currentText().toStdString(), "A2");
                 // Item 0 is the dash, which must be stored as an empty code and not as its own
                 // text.
                 combo(d, "cmb_product_class").setCurrentIndex(0);
                 combo(d, "Cmb_Unit").setCurrentIndex(0);
                 EXPECT_TRUE(d.confirmButton().isEnabled());
                 EXPECT_EQ(d.SCmd_Confirm_Click(), kit::SaveOutcome::Saved);
                 // The save writes the list's row as well, the visible class name and the hidden
                 // class code together.
                 EXPECT_EQ(grid().textMatrix(1, kClassName), "");
                 EXPECT_EQ(grid().textMatrix(1, kClassCode), "");
                 // G1 is the last row, so Next appends one and changes the mode to Add: header, G1
                 // and the new row make three.
                 d.SCmd_Next_Click();
                 EXPECT_EQ(grid().rows(), 3);
                 EXPECT_TRUE(box(d, "edt_Code").isEnabled());
                 EXPECT_EQ(d.mode(), kit::EditMode::Add);
             });
    EXPECT_EQ(grid().rows(), 2) << "Cancel drops the appended row";
    EXPECT_EQ(stored("code, class_code, unit_code"), (Rows{{"G1", "", ""}}));
    EXPECT_DOUBLE_EQ(qty("SELECT std_value FROM t_goods"), 1.5);
}

// The keys as the user presses them in the box that has the focus.
TEST_P(ProductScreens, KeysInTheFocusedBoxMoveOnSaveAndClose)
{
    goods("('G1', 'M', '既存', 'C1', '', 1, 0, '02', '0', '01', 'A2')");
    openList();
    search("", "", "", 0);
    const auto press = [](Qt::Key key) {
        // The key goes to whatever has the focus, not to a named box, so a focus lost on the way
        // fails the test.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "nothing has the focus";
        QTest::keyClick(focus, key);
    };
    inDialog([&] { screen_->SCmd_Modify_Click(); },
             [&](Frm_BI_Product& d) {
                 // The offscreen platform activates the modal dialog a little
                 // after it is shown; until then keys go to the list.
                 ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &d; }));
                 // The code box is closed in Modify, which makes the symbol box the first one that
                 // can take the focus.
                 EXPECT_EQ(QApplication::focusWidget(), &box(d, "edt_symbol")) << "the first open box has the focus";
                 press(Qt::Key_Return);
                 EXPECT_EQ(QApplication::focusWidget(), &box(d, "edt_UnitName")) << "Enter is Tab";
                 type(d, "edt_UnitName", "改名");
                 press(Qt::Key_F5);
                 EXPECT_FALSE(d.confirmButton().isEnabled()) << "F5 saved";
                 // The row was just saved, so moving on asks nothing and no answer is queued. The
                 // same holds for F1 from the untouched new row.
                 press(Qt::Key_F2);
                 EXPECT_EQ(d.mode(), kit::EditMode::Add) << "F2 went on to a new row";
                 EXPECT_EQ(grid().rows(), 3);
                 press(Qt::Key_F1);
                 EXPECT_EQ(d.mode(), kit::EditMode::Modify) << "F1 went back";
                 EXPECT_EQ(grid().rows(), 2);
                 press(Qt::Key_Escape);
                 EXPECT_FALSE(d.isVisible()) << "Esc closed the dialog";
             });
    EXPECT_EQ(stored("code, name"), (Rows{{"G1", "改名"}}));
}

TEST_P(ProductScreens, BadInputIsRefusedWithItsTextAndTheFocusAndNothingWritten)
{
    struct Case {
        const char* name;
        const char* field;
        std::string value;
        std::string message;
    };
    // Each case breaks one field and names the text its refusal must show. A code of blanks alone
    // counts as missing.
    const Case cases[] = {
        {"MissingCode", "edt_Code", "  ", kit::kRequired},
        {"DoubleByteInTheCode", "edt_Code", "製1", kSingleByteOnly},
        {"SymbolPastedIntoTheCode", "edt_Code", "A/1", kSymbolsInCode},
        {"QuantityThatDoesNotRead", "edt_Std_Value", "1.2.3", kNotANumber},
        {"TareThatDoesNotRead", "edt_Tare", "x", kNotANumber},
    };
    openList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = boxes_.shown().size();
        inDialog([&] { screen_->SCmd_Add_Click(); },
                 [&](Frm_BI_Product& d) {
                     // A valid code goes in first so that the quantity and tare cases fail on
                     // their own field; the code cases overwrite it.
                     type(d, "edt_Code", "N1");
                     type(d, c.field, c.value);
                     boxes_.then(Button::Ok);
                     EXPECT_EQ(d.SCmd_Confirm_Click(), kit::SaveOutcome::FieldRefused);
                     // This asks for the dialog's own focus child, which does not depend on the
                     // dialog being the active window.
                     EXPECT_EQ(d.focusWidget(), &box(d, c.field));
                 });
        // Checked after the dialog has closed, so the refusal must also be the last box shown:
        // cancelling may not raise another one.
        ASSERT_GT(boxes_.shown().size(), before);
        EXPECT_EQ(boxes_.shown().back().text, c.message);
        EXPECT_EQ(count("t_goods"), "0");
    }
}

TEST_P(ProductScreens, PrintsFiveQuotedFieldsARowOnTheProductListFormat)
{
    std::filesystem::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
    ASSERT_TRUE(frame::printEngine().open(root_.exe()));
    std::filesystem::create_directories(root_.rft());
    std::ofstream(root_.rft() / "product.rft") << "format";
    goods(
        "('9', 'M9', '苺ジャム', 'C1', '備考', 1.5, 0.25, '02', '0', '01', 'A1'), "
        "('10', 'M10', '果汁', NULL, '', 2, 0, '05', '1', '01', '')");
    openList();
    // Ok closes the notice that there is nothing to print, as no search has filled the list yet.
    boxes_.then(Button::Ok);
    screen_->SCmd_Print_Click();
    EXPECT_EQ(boxTexts(), Texts{kit::kNothingToPrint}) << "an empty list prints nothing";
    search("", "", "", 0);
    boxes_.then(Button::Yes);
    screen_->SCmd_Print_Click();
    Texts calls = engineCalls();
    frame::printEngine().close();
    // The first two calls are cut off before the comparison, so they must exist; the second has to
    // name the format file.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_NE(calls[1].find("Rft/product.rft"), std::string::npos) << calls[1];
    calls.erase(calls.begin(), calls.begin() + 2);
    // Rows print in list order, 10 before 9, each with code, symbol, name, class name and memo. A
    // product without a class gives an empty fourth field.
    EXPECT_EQ(calls, (Texts{"YvSetPrintData \"\"10\",\"M10\",\"果汁\",\"\",\"\"\", 1",
                            "YvSetPrintData \"\"9\",\"M9\",\"苺ジャム\",\"一類\",\"備考\"\", 0", "YvPrintLabel"}));
    EXPECT_TRUE(enabled("SCmd_Print"));
}

// What ImageMagick's identify says of the picture stored for the key: format
// and size, from the bytes the database's own client reads.
std::string identifyStored(const platform::testing::TempRoot& root, const platform::testing::TestDatabase& db,
                           const std::string& code, const std::string& type)
{
    const bool pg = db.dialect() == Dialect::PostgreSQL;
    // The picture is fetched as hexadecimal text, since raw bytes would not survive the client's
    // text output. The two databases name that function differently.
    const auto rows = platform::testing::oracleQuery(
        root, db,
        std::string("SELECT ") + (pg ? "encode(image_data1, 'hex')" : "hex(image_data1)") +
            " FROM t_item_image WHERE code = '" + code + "' AND type = '" + type + "'");
    // No stored row gives a text identify would not print for a picture, so a missing one shows
    // plainly in the failed comparison.
    if (rows.empty()) return "<none>";
    const QByteArray bytes = QByteArray::fromHex(QByteArray::fromStdString(rows[0][0]));
    const std::filesystem::path file = root.tmp() / "stored.png";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // when identify opens it.
    std::ofstream(file, std::ios::binary).write(bytes.constData(), bytes.size());
    // Error output is joined to the result, so a picture identify cannot read shows its message in
    // the comparison.
    std::FILE* p = ::popen(
        ("identify -format '%m %wx%h' " + platform::testing::shellQuoted(file.string()) + " 2>&1").c_str(), "r");
    if (!p) return "cannot run identify";
    char buffer[256] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, p);
    ::pclose(p);
    return std::string(buffer, n);
}

TEST_P(ProductScreens, PicturesGoWithTheSaveScaledAndMoveWithTheModel)
{
    const std::filesystem::path wide = root_.tmp() / "wide.png", tall = root_.tmp() / "tall.png";
    // Only the sizes matter, the pixels are never set. 400 x 200 shrinks by 4 to 100 x 50, while
    // 50 x 80 grows by 1.25 to 62 x 100, the half pixel dropped.
    QImage(400, 200, QImage::Format_RGB32).save(QString::fromStdString(wide.string()), "PNG");
    QImage(50, 80, QImage::Format_RGB32).save(QString::fromStdString(tall.string()), "PNG");
    platform::ui::ScriptedPrompts prompts;
    // One answer for each of the three clicks on the picture, used in this order.
    prompts.then(wide.string()).then(wide.string()).then(tall.string());
    openList();
    inDialog([&] { screen_->SCmd_Add_Click(); },
             [&](Frm_BI_Product& d) {
                 auto& image = d.controls().get<QLabel>("Item_Image(0)");
                 EXPECT_EQ(d.controls().get<QLabel>("Sspanel_image(0)").text().toStdString(), kNoPicture);
                 QTest::mouseClick(&image, Qt::LeftButton);
                 EXPECT_EQ(box(d, "edt_ImageName(0)").text().toStdString(), "wide.png");
                 EXPECT_EQ(d.picture().image.size(), QSize(100, 50));
                 EXPECT_TRUE(d.confirmButton().isEnabled());
                 type(d, "edt_Code", "P1");
                 type(d, "edt_symbol", "M1");
                 EXPECT_EQ(d.SCmd_Confirm_Click(), kit::SaveOutcome::Saved);
                 EXPECT_TRUE(box(d, "edt_ImageName(0)").text().isEmpty()) << "the next product starts without one";
                 // Going back to P1 must bring its picture from what was saved, already at 100 x
                 // 50, since the dialog has moved on to an empty row in between.
                 d.SCmd_Before_Click();
                 EXPECT_EQ(box(d, "edt_ImageName(0)").text().toStdString(), "wide.png");
                 EXPECT_EQ(d.picture().image.size(), QSize(100, 50));
                 QTest::mouseClick(&image, Qt::LeftButton);
                 EXPECT_FALSE(d.confirmButton().isEnabled()) << "the same name again is no change";
                 // The third prompt gives tall.png, and the different name makes the row changed.
                 QTest::mouseClick(&image, Qt::LeftButton);
                 EXPECT_TRUE(d.confirmButton().isEnabled());
                 // Changing the symbol changes the picture's key too. One row under M2 must
                 // remain, with none left behind under M1.
                 type(d, "edt_symbol", "M2");
                 EXPECT_EQ(d.SCmd_Confirm_Click(), kit::SaveOutcome::Saved);
             });
    EXPECT_EQ(oracle("SELECT code, type, image_name1 FROM t_item_image"), (Rows{{"P1", "M2", "tall.png"}}));
    EXPECT_EQ(identifyStored(root_, *db_, "P1", "M2"), "PNG 62x100");
    EXPECT_EQ(stored("code, symbol"), (Rows{{"P1", "M2"}}));
}

TEST_P(ProductScreens, APickIsStoredOnlyWithTheRowItWasMadeFor)
{
    const std::filesystem::path tall = root_.tmp() / "tall.png";
    QImage(50, 80, QImage::Format_RGB32).save(QString::fromStdString(tall.string()), "PNG");
    goods("('G1', 'M', '既存', NULL, '', 1, 0, '02', '0', '', '')");
    platform::ui::ScriptedPrompts prompts;
    prompts.then(tall.string());
    openList();
    search("", "", "", 0);
    inDialog([&] { screen_->SCmd_Add_Click(); },
             [&](Frm_BI_Product& d) {
                 QTest::mouseClick(&d.controls().get<QLabel>("Item_Image(0)"), Qt::LeftButton);
                 EXPECT_EQ(d.picture().name, "tall.png");
                 // No turns down saving the new row, so the move goes on without it.
                 boxes_.then(Button::No);
                 d.SCmd_Before_Click();  // the new row and its pick dropped
                 EXPECT_EQ(box(d, "edt_Code").text().toStdString(), "G1");
                 EXPECT_TRUE(box(d, "edt_ImageName(0)").text().isEmpty());
                 // G1 is changed and saved so that a pick still held from the dropped row would be
                 // stored under it here.
                 type(d, "edt_UnitName", "改名");
                 EXPECT_EQ(d.SCmd_Confirm_Click(), kit::SaveOutcome::Saved);
             });
    EXPECT_EQ(stored("code, name"), (Rows{{"G1", "改名"}}));
    EXPECT_EQ(count("t_item_image"), "0") << "the pick of the dropped row went with it";
}

TEST_P(ProductScreens, APictureThatCannotBeStoredRefusesTheWholeSave)
{
    const std::filesystem::path wide = root_.tmp() / "wide.png";
    QImage(400, 200, QImage::Format_RGB32).save(QString::fromStdString(wide.string()), "PNG");
    platform::ui::ScriptedPrompts prompts;
    prompts.then(wide.string());
    // Makes inserts into the picture table fail while t_goods still accepts rows, so a product
    // saved without its picture would show in the counts below.
    refuse("no_pictures", "INSERT ON t_item_image");
    openList();
    inDialog([&] { screen_->SCmd_Add_Click(); },
             [&](Frm_BI_Product& d) {
                 QTest::mouseClick(&d.controls().get<QLabel>("Item_Image(0)"), Qt::LeftButton);
                 type(d, "edt_Code", "P1");
                 boxes_.then(Button::Ok);
                 // The input itself is fine, so the outcome is a refused record and not a refused
                 // field.
                 EXPECT_EQ(d.SCmd_Confirm_Click(), kit::SaveOutcome::RecordRefused);
                 EXPECT_TRUE(d.confirmButton().isEnabled()) << "the input stays for another try";
             });
    EXPECT_EQ(count("t_goods"), "0");
    EXPECT_EQ(count("t_item_image"), "0");
    EXPECT_FALSE(boxTexts().empty()) << "the refusal is said";
}

// Each test runs once on SQLite and once on PostgreSQL, with the dialect in its name.
INSTANTIATE_TEST_SUITE_P(Dialects, ProductScreens, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

}  // namespace
}  // namespace products::screens
