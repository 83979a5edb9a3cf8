// The layout editor offscreen on both databases: the fields loaded after
// the first paint, adding, the required fields, a width typed in the width
// editor, the save, and the recipe kind's deletion of every recipe line.
#include "warehouse/settings/frm_set.h"

#include "platform/ini.h"
#include "record_fixture.h"
#include "screen_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace settings {
namespace {

using platform::ui::Button;
using records::testing::Dialect;

// Drives the layout editor through its named controls and checks the outcome in three places: the
// grid, the settings file on disk and the texts of the message boxes shown.
class LayoutScreen : public kit::testing::ShownScreenFixture<records::testing::RecordDbTest<Dialect>, Frm_Set> {
protected:
    // The screen loads its layout after the first paint, so layout() is null right after show().
    // Waiting for it runs the event loop; a test that went on at once would find no fields to
    // pick.
    Frm_Set& openMode(std::int16_t mode)
    {
        kit::ScreenContext context;
        context.mode = mode;
        context.userLevel = "0";
        Frm_Set& s = show(new Frm_Set(context));
        EXPECT_TRUE(QTest::qWaitFor([&] { return s.layout() != nullptr; }));
        return s;
    }
    // Selects exactly the given zero-based rows, dropping any earlier selection first. The rows
    // must exist, since item() returns null past the end of the list.
    void pick(std::initializer_list<int> rows)
    {
        auto* list = control<QListWidget>("Lst_Old");
        list->clearSelection();
        for (int r : rows) list->item(r)->setSelected(true);
    }
    void clickButton(const char* name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    std::string stored(const char* section, const char* key) const
    {
        return platform::text::utf8(
            platform::ini::readString(frame::program().paths.settingsFile, section, key, "<none>"));
    }
    // Holds the texts since the start of the test, not just those of the last click.
    std::vector<std::string> shownTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& b : boxes_.shown()) texts.push_back(b.text);
        return texts;
    }
};

TEST_P(LayoutScreen, FieldsChosenWidthTypedAndSaved)
{
    // Names and widths pair by position: 部品コード 10, 部品型式 4, 入庫指示数 8, 備考 6. INPLAN_COL=1 means that
    // the first field is already chosen when the screen opens.
    writeSettings("[MEMOSET]\r\nITEMNAME=部品\r\nITEMCODE=部品コード\r\n[SET]\r\n1SETDATA=部品コード,部品型式,入庫指示数,備考\r\nSENDSET4=1\r\n"
                  "SBYTE4=10,4,8,6\r\n[CSV_COL]\r\nINPLAN_COL=1\r\nSBYTE4=10\r\n");
    Frm_Set& s = openMode(1);
    EXPECT_EQ(s.windowTitle().toStdString(), "部品入庫指示受信設定");
    EXPECT_TRUE(control<QRadioButton>("Option2")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("Option3")->isVisible()) << "an in kind offers no commas";
    auto* list = control<QListWidget>("Lst_Old");
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(2)->text().toStdString(), "入庫指示数[8B]");
    EXPECT_FALSE(enabled("SCmd_Confirm"));
    pick({1, 2, 3});
    clickButton("Btn_Right");
    // Row 0 is the heading, so 4 rows are the heading, 部品コード and two of the three picked fields;
    // 部品型式 is the one left out.
    EXPECT_EQ(grid().rows(), 4) << "the type field is never added";
    EXPECT_EQ(grid().textMatrix(2, 0), "入庫指示数");
    EXPECT_EQ(grid().textMatrix(3, 1), "6B");
    EXPECT_TRUE(enabled("SCmd_Confirm"));
    // The part code stays chosen.
    grid().setSelected(1, true);
    // The answer is queued before the click, because the box opens and is answered while the click
    // is being handled.
    boxes_.then(Button::Ok);
    clickButton("Btn_Left");
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"部品コード\r\nデータ項目は削除できません！"}));
    EXPECT_EQ(grid().rows(), 4);
    // A width typed into the width editor.
    grid().setSelected(1, false);
    grid().setRow(3);
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_Space);
    auto* box = control<QLineEdit>("txt_byte");
    ASSERT_TRUE(box->isVisible());
    QTest::keyClicks(box, "12");
    QTest::keyClick(box, Qt::Key_Return);
    // Return alone has put the width into the grid; the Escape that follows does not take it back.
    EXPECT_EQ(grid().textMatrix(3, 1), "12B");
    QTest::keyClick(box, Qt::Key_Escape);
    // F5 goes to whatever holds the focus once the editor is left, as a real key press would, or
    // to the screen if nothing does.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : screen_.get(), Qt::Key_F5);
    EXPECT_FALSE(enabled("SCmd_Confirm"));
    // Fields are stored as 1-based positions in 1SETDATA: 部品コード is 1, 入庫指示数 3 and 備考 4, with 2
    // missing because 部品型式 was not added. The widths follow in the same order, 備考 with the typed
    // 12 in place of 6.
    EXPECT_EQ(stored("CSV_COL", "INPLAN_COL"), "1,3,4");
    EXPECT_EQ(stored("CSV_COL", "SBYTE4"), "10,8,12");
    EXPECT_EQ(stored("SET", "SENDSET4"), "1");
}

// The width editor stays with its cell: scrolled out of view it hides,
// scrolled back it stands over the cell again, the typed width kept.
TEST_P(LayoutScreen, TheWidthEditorFollowsItsCellAsTheGridScrolls)
{
    std::string fields = "部品コード,部品型式";
    std::string widths = "10,4";
    // Forty more fields make the chosen list too long for the grid's view, without which there
    // would be nothing to scroll.
    for (int i = 1; i <= 40; ++i) {
        fields += ",備考" + std::to_string(i);
        widths += ",5";
    }
    writeSettings("[MEMOSET]\r\nITEMCODE=部品コード\r\n[SET]\r\n1SETDATA=" + fields + "\r\nSENDSET4=1\r\nSBYTE4=" +
                  widths + "\r\n[CSV_COL]\r\nINPLAN_COL=1\r\nSBYTE4=10\r\n");
    openMode(1);
    auto* list = control<QListWidget>("Lst_Old");
    list->clearSelection();
    for (int r = 1; r < list->count(); ++r) list->item(r)->setSelected(true);
    clickButton("Btn_Right");
    ASSERT_GT(grid().rows(), 30);
    grid().setRow(2);
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_Space);
    auto* box = control<QLineEdit>("txt_byte");
    ASSERT_TRUE(box->isVisible());
    // No Return follows, so the 7 exists just in the editor; hiding and showing it must not lose
    // the text.
    QTest::keyClicks(box, "7");
    QScrollBar* bar = grid().verticalScrollBar();
    bar->setValue(bar->maximum());
    EXPECT_FALSE(grid().cellVisible(2, 1));
    EXPECT_FALSE(box->isVisible()) << "its cell is out of view";
    bar->setValue(bar->minimum());
    ASSERT_TRUE(grid().cellVisible(2, 1));
    EXPECT_TRUE(box->isVisible()) << "its cell is back in view";
    // The two positions are compared without mapping, so the editor must share the coordinates
    // that cellRect() uses.
    EXPECT_EQ(box->geometry().topLeft(), grid().cellRect(2, 1).topLeft());
    EXPECT_EQ(box->text().toStdString(), "7") << "the typed width stays";
}

TEST_P(LayoutScreen, RecipeKindDeletesEveryRecipeLineAfterOneQuestion)
{
    writeSettings("[SET]\r\n18SETDATA=原材料コード,製品コード\r\n[CSV_COL]\r\nINT_RELATION_COL=1,2\r\n");
    db_->exec("INSERT INTO t_relation (parent_cd, sub_cd, num) VALUES ('G1', 'P1', 1)");
    openMode(18);
    ASSERT_TRUE(control<QPushButton>("SSCmd_RelationClear")->isVisible());
    // The first round answers No and must leave the line in the table; the second answers Yes to
    // the question and Ok to the closing message.
    boxes_.then(Button::No);
    clickButton("SSCmd_RelationClear");
    EXPECT_EQ(one("SELECT count(*) FROM t_relation"), "1");
    boxes_.then(Button::Yes).then(Button::Ok);
    clickButton("SSCmd_RelationClear");
    EXPECT_EQ(one("SELECT count(*) FROM t_relation"), "0");
    // The question appears twice because the refused round is in the list too.
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"構成テーブルをすべて削除してよろしいですか？",
                                                      "構成テーブルをすべて削除してよろしいですか？",
                                                      "構成テーブルをすべて削除しました。"}));
}

INSTANTIATE_TEST_SUITE_P(Dialects, LayoutScreen, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

}  // namespace
}  // namespace settings
