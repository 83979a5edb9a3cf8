// The item-code editor's completion: the first item that begins with the
// typed text, its tail selected so that typing on replaces it.
#include "platform/ui/type_ahead_combo.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>

namespace platform::ui {
namespace {

// A shown box with three items and an empty edit line. Two codes begin with A1, so one more
// character decides between them.
class TypeAhead : public ::testing::Test {
protected:
    void SetUp() override
    {
        box.addItems({"A100：ボルト", "A120：ナット", "B200：座金"});
        // Filling an empty combo box makes its first item current; without this line the edit
        // would start with that item's text.
        box.setCurrentIndex(-1);
        box.show();
        // Typed keys need the window to be active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    }
    TypeAheadCombo box;
};

// "a" is first completed to A100：ボルト, which also brings the capital A. The "1" replaces the
// selected tail and the box completes again, now with the selection from position 2. The "2" makes
// it "A12", which only the second item begins with.
TEST_F(TypeAhead, CompletesTheFirstMatchAnyCaseWithTheTailSelected)
{
    QTest::keyClicks(box.lineEdit(), "a1");
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.lineEdit()->text(), "A100：ボルト");
    EXPECT_EQ(box.lineEdit()->selectionStart(), 2);
    EXPECT_EQ(box.lineEdit()->selectedText(), "00：ボルト");
    EXPECT_EQ(box.typedText(), "A1");
    QTest::keyClicks(box.lineEdit(), "2");
    EXPECT_EQ(box.lineEdit()->text(), "A120：ナット") << "typing on replaced the tail";
}

// A key, with the modifiers held, whose release must not complete the text.
struct QuietKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

class TypeAheadQuiet : public TypeAhead, public ::testing::WithParamInterface<QuietKey> {};

TEST_P(TypeAheadQuiet, CompletesNothing)
{
    // setText sends no key, so "b" stands uncompleted although B200：座金 begins with it. The release
    // of Left, say, leaves "b" as it is and would complete it if complete() did not turn such keys
    // away.
    box.lineEdit()->setText("b");
    box.lineEdit()->setCursorPosition(1);
    QTest::keyClick(box.lineEdit(), GetParam().key, GetParam().modifiers);
    EXPECT_NE(box.lineEdit()->text(), "B200：座金");
}

// The lambda makes the name a part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Keys, TypeAheadQuiet,
                         ::testing::Values(QuietKey{"Backspace", Qt::Key_Backspace, {}},
                                           QuietKey{"Left", Qt::Key_Left, {}}, QuietKey{"Home", Qt::Key_Home, {}},
                                           QuietKey{"End", Qt::Key_End, {}},
                                           QuietKey{"ShiftHeld", Qt::Key_X, Qt::ShiftModifier},
                                           QuietKey{"CtrlHeld", Qt::Key_X, Qt::ControlModifier}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TypeAhead, BlanksAndUnknownTextStayAsTyped)
{
    // Blank text is turned away before the search, while "C9" is searched for and matches no item.
    QTest::keyClicks(box.lineEdit(), " ");
    EXPECT_EQ(box.lineEdit()->text(), " ");
    box.lineEdit()->clear();
    QTest::keyClicks(box.lineEdit(), "C9");
    EXPECT_EQ(box.lineEdit()->text(), "C9");
}

TEST_F(TypeAhead, NewItemsKeepTheTypedTextAndCaret)
{
    // No item begins with Z at first. Z1：一 would match after the replacement, but new items alone
    // complete nothing: that takes a key.
    QTest::keyClicks(box.lineEdit(), "Z");
    box.replaceItems({"Z1：一", "Z2：二"});
    EXPECT_EQ(box.count(), 2);
    EXPECT_EQ(box.lineEdit()->text(), "Z");
    EXPECT_EQ(box.lineEdit()->cursorPosition(), 1);
}

}  // namespace
}  // namespace platform::ui

namespace platform::ui {
namespace {

// A box narrower than its codes drops down a list as wide as the longest
// item, also after the items were replaced by longer ones.
TEST_F(TypeAhead, DropsDownAListAsWideAsItsLongestItem)
{
    // Narrower than the items, so a list that just took the box's width would fail the check.
    box.resize(50, box.height());
    const QFontMetrics metrics(box.view()->font());
    // Measures the popup's own window while it is open, then closes it, so that the next call
    // opens it again with the items of that time.
    const auto popupWidth = [this] {
        box.showPopup();
        const int width = box.view()->window()->width();
        box.hidePopup();
        return width;
    };
    EXPECT_GT(popupWidth(), metrics.horizontalAdvance("A120：ナット"));
    const QString longer = "0123456789012345：とても長い部品の名称";
    // The second measurement shows that the width follows the present items and is not kept from
    // the first popup.
    box.replaceItems({"A100：ボルト", longer});
    EXPECT_GT(popupWidth(), metrics.horizontalAdvance(longer));
}

}  // namespace
}  // namespace platform::ui
