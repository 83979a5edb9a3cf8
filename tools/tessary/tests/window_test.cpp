// The window driven as a user would: kinds chosen, fields moved across and
// reordered, saved, and the ways out with unsaved changes.
#include "tessary/frm_ht_set.h"

#include "platform/testing.h"

#include <platform/ini.h>
#include <platform/ui/message.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tessary {
namespace {

using platform::ui::Button;
using platform::ui::ScriptedResponder;
using namespace platform::testing;

// Item texts from the top row down, so a comparison checks the order as well as the content.
QStringList texts(const QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i) out << list.item(i)->text();
    return out;
}

// Selects exactly the given rows and makes the first one given the current row. rows must not be
// empty, as its first element is read.
void select(QListWidget& list, std::initializer_list<int> rows)
{
    list.clearSelection();
    for (int r : rows) list.item(r)->setSelected(true);
    // The Current flag moves the current row alone; without it the call could replace the
    // selection just made.
    list.setCurrentRow(*rows.begin(), QItemSelectionModel::Current);
}

// boxes must exist before a window is opened, because the window reads its lists, and reports cut
// ones, while it is being constructed.
class Window : public ::testing::Test {
protected:
    TempDir dir;
    std::string ini = (dir / "KSB.ini").string();
    ScriptedResponder boxes;
    // The file is written first, since the constructor reads it at once. stored holds the lines
    // below the section header, each with its own line end.
    std::unique_ptr<Frm_HT_Set> open(const std::string& stored)
    {
        writeFile(ini, "[TESSARYTING]\r\n" + stored);
        auto w = std::make_unique<Frm_HT_Set>(ini);
        w->show();
        return w;
    }
    // Reads the file itself, so a test sees what was really saved and not what the widgets show.
    std::string stored(const char* key) { return platform::ini::readString(ini, "TESSARYTING", key); }
};

TEST_F(Window, ShowsTheStoredListOnTheRightAndTheRestOnTheLeft)
{
    auto w = open("SENDOIN=Class_Code,Price\r\n");
    EXPECT_EQ(w->windowTitle(), "【HTの送信設定】-V2.1");
    EXPECT_EQ(w->ComboType->count(), 6);
    EXPECT_EQ(w->ComboType->currentText(), "入庫送信設定");
    EXPECT_EQ(texts(*w->List_Dst), (QStringList{"部品所属分類コード", "単価"}));
    // 25 goods-in candidates less the two that are sent.
    EXPECT_EQ(w->List_Src->count(), 23);
    EXPECT_FALSE(w->SCmd_Save->isEnabled());
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Window, ACutListIsReportedOncePerList)
{
    // Goods-in names a field the server sends that goods-in does not offer.
    auto w = open("SENDOIN=Unit_Code\r\nSENDEIN=Unit_Code,Nonsense\r\n");
    // Kind 0 lacks Unit_Code and kind 3 has no Nonsense: two cut lists, two boxes, both shown
    // before the user does anything.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, "iniファイルの設定した内容が誤りあり。");
    EXPECT_EQ(boxes.shown()[0].title, "設定エラー");
    EXPECT_EQ(boxes.shown()[0].icon, platform::ui::Icon::Critical);
    EXPECT_EQ(w->List_Dst->count(), 0);
    // Urgent goods-in does offer Unit_Code, so only the unknown name is gone from its list.
    w->ComboType->setCurrentIndex(3);
    EXPECT_EQ(texts(*w->List_Dst), (QStringList{"単位コード"}));
    EXPECT_FALSE(w->SCmd_Save->isEnabled()) << "a cut list reaches the file only when the user saves";
}

TEST_F(Window, FieldsMovedInGoInTheirListOrderAndAreSaved)
{
    auto w = open("");
    // Row 4 is selected before row 1, yet the fields must arrive as 1, then 4: the order comes
    // from the list, not from the selecting.
    select(*w->List_Src, {4, 1});
    QTest::mouseClick(w->SCmd_In, Qt::LeftButton);
    EXPECT_EQ(texts(*w->List_Dst), (QStringList{"部品所属部門コード", "風袋量"}));
    EXPECT_EQ(w->List_Src->count(), 23);
    ASSERT_TRUE(w->SCmd_Save->isEnabled());
    QTest::mouseClick(w->SCmd_Save, Qt::LeftButton);
    EXPECT_FALSE(w->SCmd_Save->isEnabled());
    EXPECT_EQ(stored("SENDOIN"), "Dept_Code,Tare");
}

TEST_F(Window, UpAndDownKeepTheMovedFieldSelected)
{
    auto w = open("SENDOIN=Class_Code,Price,Tare\r\n");
    // Row 2 is Tare; moving it up swaps it with Price and must take the selection along to row 1.
    select(*w->List_Dst, {2});
    QTest::mouseClick(w->Btn_Up, Qt::LeftButton);
    EXPECT_EQ(texts(*w->List_Dst), (QStringList{"部品所属分類コード", "風袋量", "単価"}));
    EXPECT_EQ(w->List_Dst->currentRow(), 1);
    ASSERT_EQ(w->List_Dst->selectedItems().size(), 1);
    EXPECT_EQ(w->List_Dst->selectedItems()[0]->text(), "風袋量");
    // The first click brings the field back to row 2. It works on the right field only because the
    // selection followed the move up.
    QTest::mouseClick(w->Btn_Down, Qt::LeftButton);
    QTest::mouseClick(w->Btn_Down, Qt::LeftButton);  // already last: nothing
    EXPECT_EQ(texts(*w->List_Dst), (QStringList{"部品所属分類コード", "単価", "風袋量"}));
    select(*w->List_Dst, {0, 1});
    QTest::mouseClick(w->SCmd_Out, Qt::LeftButton);
    EXPECT_EQ(texts(*w->List_Dst), (QStringList{"風袋量"}));
}

TEST_F(Window, MovingPastTheLargestListSaysSo)
{
    // Sixty times the same name fills the list to the limit but uses up a single candidate, so the
    // left list still has fields to select.
    std::string sixty;
    for (int i = 0; i < 60; ++i) sixty += i ? ",Price" : "Price";
    auto w = open("SENDOIN=" + sixty + "\r\n");
    // The answer is queued before the click, because the box comes up while the click is being
    // handled.
    boxes.then(Button::Ok);
    select(*w->List_Src, {0});
    QTest::mouseClick(w->SCmd_In, Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("60"), std::string::npos) << boxes.shown()[0].text;
    EXPECT_EQ(w->List_Dst->count(), 60);
}

// One way of leaving with a change pending: by the close box or the exit button, the answer given,
// whether the window goes, and what the file holds afterwards.
struct WayOut {
    const char* name;
    bool byCloseBox;
    Button answer;
    bool ends;
    std::string stored;
};

class WaysOut : public Window, public ::testing::WithParamInterface<WayOut> {};

TEST_P(WaysOut, AskAboutUnsavedChanges)
{
    const WayOut& c = GetParam();
    auto w = open("SENDOIN=Price\r\n");
    // With Price sent, row 0 on the left is Class_Code. It goes in behind Price, so a save gives
    // "Price,Class_Code" and any other answer leaves "Price".
    select(*w->List_Src, {0});
    QTest::mouseClick(w->SCmd_In, Qt::LeftButton);
    boxes.then(c.answer);
    if (c.byCloseBox)
        w->close();
    else
        QTest::mouseClick(w->SCmd_Exit, Qt::LeftButton);
    // Exactly one box: the exit button closes the window too, and that close must not ask a second
    // time.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "設定内容が保存されていません。\r保存しますか？");
    EXPECT_EQ(boxes.shown()[0].title, "設定保存");
    EXPECT_EQ(boxes.shown()[0].buttons, platform::ui::Buttons::YesNoCancel);
    EXPECT_EQ(w->isVisible(), !c.ends);
    EXPECT_EQ(stored("SENDOIN"), c.stored);
    if (!c.ends) {
        EXPECT_TRUE(w->SCmd_Save->isEnabled()) << "the unsaved state stays";
    }
}

// Yes and Cancel are tried by both ways out, since the button and the close box reach the question
// separately.
INSTANTIATE_TEST_SUITE_P(Window, WaysOut,
                         ::testing::Values(WayOut{"exit_yes_saves", false, Button::Yes, true, "Price,Class_Code"},
                                           WayOut{"exit_no_ends_unsaved", false, Button::No, true, "Price"},
                                           WayOut{"exit_cancel_stays", false, Button::Cancel, false, "Price"},
                                           WayOut{"close_box_asks_too", true, Button::Cancel, false, "Price"},
                                           WayOut{"close_box_yes_saves", true, Button::Yes, true, "Price,Class_Code"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Window, WithoutChangesTheWindowEndsWithoutAsking)
{
    auto w = open("SENDOIN=Price\r\n");
    // No answer is queued here, because with nothing changed no question may come up.
    QTest::mouseClick(w->SCmd_Exit, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
}  // namespace tessary
