// The product class lists on both databases, shown offscreen: a class is
// kept only while products of its own kind use it, a code that is not a
// number is warned about and saved, and both kinds print under the one
// heading through the recording stand-in engine.
#include "record_fixture.h"
#include "screen_fixture.h"

#include "master_dialog_steps.h"
#include "platform/ui/message.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/kit/code_name_dialog.h"
#include "warehouse/kit/messages.h"
#include "warehouse/products/screens/product_screens.h"

#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>

namespace products::screens {
namespace {

using platform::ui::Button;
using records::testing::Dialect;
using Rows = std::vector<std::vector<std::string>>;
using Texts = std::vector<std::string>;

// Opens the class list in mode 1 or 2, runs its delete, add and print commands, and compares grid,
// message boxes and tables with what is expected. The table helpers turn the mode into table
// names, so one test body can serve both kinds. Answers to message boxes are queued in boxes_
// before the command that raises them.
class ClassScreens
    : public kit::testing::ShownScreenFixture<records::testing::RecordDbTest<Dialect>, kit::MasterListScreen> {
protected:
    kit::MasterListScreen& openList(std::int16_t mode)
    {
        kit::ScreenContext context;
        context.mode = mode;
        context.userLevel = "0";
        return show(static_cast<kit::MasterListScreen*>(OpenGoodsClassGrid(context)));
    }
    static const char* classTable(std::int16_t mode) { return mode == 1 ? "t_goods_class" : "t_semigoods_class"; }
    // The products whose class_code keeps a class of this mode in use; otherProducts names the
    // table that must not count.
    static const char* ownProducts(std::int16_t mode) { return mode == 1 ? "t_goods" : "t_semigoods"; }
    static const char* otherProducts(std::int16_t mode) { return mode == 1 ? "t_semigoods" : "t_goods"; }
    Rows classes(std::int16_t mode) const
    {
        // Read from the table and not from the grid, so that a row removed only on the screen
        // would be noticed.
        return oracle(std::string("SELECT code, name FROM ") + classTable(mode) + " ORDER BY code");
    }
};

TEST_P(ClassScreens, AClassIsKeptOnlyWhileProductsOfItsOwnKindUseIt)
{
    for (const std::int16_t mode : {1, 2}) {
        SCOPED_TRACE(mode);
        db_->exec(std::string("INSERT INTO ") + classTable(mode) + " (code, name) VALUES ('1', 'a'), ('2', 'b')");
        // In mode 1 this gives product P1 of class 1 in t_goods, and the next statement Q1 of
        // class 2 in t_semigoods. Class 1 is therefore in use and class 2 is not.
        db_->exec(std::string("INSERT INTO ") + ownProducts(mode) + " (code, symbol, class_code) VALUES ('P" +
                  std::to_string(mode) + "', '', '1')");
        db_->exec(std::string("INSERT INTO ") + otherProducts(mode) + " (code, symbol, class_code) VALUES ('Q" +
                  std::to_string(mode) + "', '', '2')");
        openList(mode);
        EXPECT_EQ(screen_->windowTitle().toStdString(), mode == 1 ? "製品分類マスタ管理" : "半製品分類マスタ管理");
        EXPECT_EQ(column(1), (Texts{"1", "2"}));
        // Both passes of the loop add to the same record of boxes, so the later check counts from
        // here.
        const std::size_t shown = boxes_.shown().size();
        grid().setSelected(1, true);
        grid().setSelected(2, true);
        // Yes answers the delete question, Ok the notice that one class was kept.
        boxes_.then(Button::Yes).then(Button::Ok);
        screen_->SCmd_Del_Click();
        ASSERT_EQ(boxes_.shown().size(), shown + 2);
        EXPECT_EQ(boxes_.shown().back().text, kit::InUseMessage(1));
        EXPECT_EQ(column(1), Texts{"1"});
        EXPECT_EQ(classes(mode), (Rows{{"1", "a"}})) << "only the other kind's use did not keep class 2";
        screen_.reset();
        // Both tables are emptied because mode 2 swaps their roles: Q1 of class 2, left in
        // t_semigoods, would then count as an own product and keep class 2.
        db_->exec("DELETE FROM t_goods");
        db_->exec("DELETE FROM t_semigoods");
    }
}

TEST_P(ClassScreens, ThreeSelectedWithTwoInUseDeleteOneAndWarnOnceWithTwo)
{
    db_->exec("INSERT INTO t_goods_class (code, name) VALUES ('1', 'a'), ('2', 'b'), ('3', 'c')");
    // Classes 1 and 3 are in use and 2 is free, so the delete has to pass a kept row, remove the
    // next and go on to the last.
    db_->exec("INSERT INTO t_goods (code, symbol, class_code) VALUES ('P1', '', '1'), ('P3', '', '3')");
    openList(1);
    for (int r = 1; r <= 3; ++r) grid().setSelected(r, true);
    boxes_.then(Button::Yes).then(Button::Ok);
    screen_->SCmd_Del_Click();
    EXPECT_EQ(boxTexts(), (Texts{"指定したデータを削除します、よろしいですか？", kit::InUseMessage(2)}));
    EXPECT_EQ(column(1), (Texts{"1", "3"}));
    // Column 0 is the running number: after the delete, codes 1 and 3 stand as rows 1 and 2.
    EXPECT_EQ(column(0), (Texts{"1", "2"}));
    EXPECT_EQ(classes(1), (Rows{{"1", "a"}, {"3", "c"}}));
}

TEST_P(ClassScreens, ACodeNotANumberIsWarnedAboutAndSavedAndAnEmptyNameSavesNothing)
{
    openList(2);
    kit::testing::InModalDialog(
        *screen_, [&] { screen_->SCmd_Add_Click(); },
        [&](kit::CodeNameDialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "【半製品分類】登録・修正");
            d.box("Code").setText("A1");
            // The blanks round the name are there to be trimmed; the table must hold the name
            // without them.
            d.box("Name").setText("  半製品A  ");
            // This Ok answers the digits-only warning about A1, which does not stop the save.
            boxes_.then(Button::Ok);
            EXPECT_EQ(d.SCmd_Confirm_Click(), kit::CodeNameDialog::SaveOutcome::Saved);
            // Only the code is typed again: the save left the name box empty for the next class,
            // so code 7 is refused for want of a name.
            d.box("Code").setText("7");
            boxes_.then(Button::Ok);
            EXPECT_EQ(d.SCmd_Confirm_Click(), kit::CodeNameDialog::SaveOutcome::FieldRefused);
            EXPECT_EQ(d.box("Code").text().toStdString(), "7") << "the input stays";
            // Four characters at most.
            d.box("Code").clear();
            // The refused 7 had to be cleared first, or the keys would follow it and give 7123.
            // The fifth key is dropped.
            QTest::keyClicks(&d.box("Code"), "12345");
            EXPECT_EQ(d.box("Code").text().toStdString(), "1234");
        });
    EXPECT_EQ(boxTexts(), (Texts{kit::kDigitsOnly, kit::kRequired}));
    EXPECT_EQ(classes(2), (Rows{{"A1", "半製品A"}}));
    // A class added in mode 2 must not reach the table of mode 1.
    EXPECT_EQ(classes(1), Rows{});
}

TEST_P(ClassScreens, BothKindsPrintUnderTheOneHeading)
{
    // The recording engine takes the library's file name in the program folder, so it must be in
    // place before open looks there.
    std::filesystem::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
    ASSERT_TRUE(frame::printEngine().open(root_.exe()));
    std::filesystem::create_directories(root_.rft());
    std::ofstream(root_.rft() / "class.fmt") << "format";
    writeSettings("[Format]\r\nClassList=class.fmt\r\n");
    db_->exec("INSERT INTO t_semigoods_class (code, name) VALUES ('1', '板'), ('2', 'ネジ')");
    openList(2);
    boxes_.then(Button::Yes);
    screen_->SCmd_Print_Click();
    Texts calls = engineCalls();
    frame::printEngine().close();
    // The erase below takes off two calls and would run past the end of a shorter list.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_NE(calls[1].find("Rft/class.fmt"), std::string::npos) << calls[1];
    calls.erase(calls.begin(), calls.begin() + 2);
    // The list is of mode 2, yet the heading is the product one. The number closing a row is 1 on
    // the first and 0 on the last.
    EXPECT_EQ(calls,
              (Texts{"YvSetPrintHeadData \"\"＊＊＊＊＊製品分類リスト＊＊＊＊＊ \"\"",
                     "YvSetPrintData \"\"1\",\"板 \"\", 1", "YvSetPrintData \"\"2\",\"ネジ\"\", 0", "YvPrintLabel"}));
}

INSTANTIATE_TEST_SUITE_P(Dialects, ClassScreens, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

}  // namespace
}  // namespace products::screens
