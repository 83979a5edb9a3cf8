// Dialog controls by id: visibility, enabling, check boxes and radio
// groups, combo selection, and rectangles in the dialog's coordinates
// whatever parent a control sits in.
#include "platform/ui/dialog_items.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

// The controls sit under two parents, the dialog itself and a group at an offset, so lookups by id
// must search below the dialog's direct children. The dialog is never shown.
class DialogItems : public ::testing::Test {
protected:
    DialogItems()
    {
        dialog.resize(300, 300);
        group = new QWidget(&dialog);
        // The offset (50, 60) is what the rectangle test expects to be added and taken off again.
        group->setGeometry(50, 60, 200, 100);
        for (int id = 10; id <= 12; ++id) setControlId(new QRadioButton(group), id);
        box = new QCheckBox(&dialog);
        setControlId(box, 20);
        combo = new QComboBox(&dialog);
        combo->addItems({"a", "b"});
        setControlId(combo, 30);
        label = new QLabel(group);
        label->setGeometry(5, 7, 40, 10);
        setControlId(label, 40);
    }
    QDialog dialog;
    // The pointers own nothing: the dialog deletes its children.
    QWidget* group;
    QCheckBox* box;
    QComboBox* combo;
    QLabel* label;
};

TEST_F(DialogItems, ShowAndEnable)
{
    EXPECT_TRUE(showItem(&dialog, 20, false));
    EXPECT_EQ(itemShown(&dialog, 20), false);
    EXPECT_TRUE(showItem(&dialog, 20, true));
    EXPECT_EQ(itemShown(&dialog, 20), true) << "shown even while the dialog is not";
    EXPECT_TRUE(enableItem(&dialog, 30, false));
    EXPECT_EQ(itemEnabled(&dialog, 30), false);
    // No control has id 99: actions report false, and queries give nullopt, which stays distinct
    // from a real "false".
    EXPECT_FALSE(showItem(&dialog, 99, true));
    EXPECT_EQ(itemEnabled(&dialog, 99), std::nullopt);
}

TEST_F(DialogItems, ChecksAndRadios)
{
    EXPECT_TRUE(checkItem(&dialog, 20, true));
    EXPECT_EQ(itemChecked(&dialog, 20), true);
    EXPECT_TRUE(checkRadio(&dialog, 10, 12, 11));
    EXPECT_EQ(itemChecked(&dialog, 11), true);
    EXPECT_TRUE(checkRadio(&dialog, 10, 12, 12));
    // Checking 12 must also clear 11, the earlier choice in the range.
    EXPECT_EQ(itemChecked(&dialog, 11), false);
    EXPECT_EQ(itemChecked(&dialog, 12), true);
    // A radio button can be cleared alone, as the dialog code does.
    EXPECT_TRUE(checkItem(&dialog, 12, false));
    EXPECT_EQ(itemChecked(&dialog, 12), false);
    // 13 lies outside the range 10 to 12, so the call is refused.
    EXPECT_FALSE(checkRadio(&dialog, 10, 12, 13));
    EXPECT_FALSE(checkItem(&dialog, 30, true)) << "a combo box is no check box";
    EXPECT_EQ(itemChecked(&dialog, 40), std::nullopt);
}

TEST_F(DialogItems, ComboSelection)
{
    EXPECT_TRUE(setComboSelection(&dialog, 30, 1));
    EXPECT_EQ(comboSelection(&dialog, 30), 1);
    // -1 is a valid choice meaning no selection; with two items, index 2 is the first one refused.
    EXPECT_TRUE(setComboSelection(&dialog, 30, -1));
    EXPECT_EQ(comboSelection(&dialog, 30), -1);
    EXPECT_FALSE(setComboSelection(&dialog, 30, 2));
    // Id 20 exists but is a check box, so a wrong kind answers like a missing control.
    EXPECT_EQ(comboSelection(&dialog, 20), std::nullopt);
}

TEST_F(DialogItems, RectanglesAreInTheDialogsCoordinates)
{
    // The label is at (5, 7) in a group at (50, 60): 50 + 5 = 55 and 60 + 7 = 67.
    EXPECT_EQ(itemRect(&dialog, 40), QRect(55, 67, 40, 10));
    EXPECT_TRUE(moveItem(&dialog, 40, QRect(60, 100, 30, 12)));
    // The way back: 60 - 50 = 10 and 100 - 60 = 40, with the size unchanged.
    EXPECT_EQ(label->geometry(), QRect(10, 40, 30, 12)) << "in its parent's coordinates";
    EXPECT_EQ(itemRect(&dialog, 40), QRect(60, 100, 30, 12));
    EXPECT_FALSE(moveItem(&dialog, 99, QRect()));
    EXPECT_EQ(itemRect(&dialog, 99), std::nullopt);
}

}  // namespace
}  // namespace platform::ui
