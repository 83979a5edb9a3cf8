// Window helpers: colours and twips, key preview, Enter to the next field,
// the focus colour, timer switches and the re-entry guard.
#include "platform/ui/screen.h"
#include "platform/test_cases.h"
#include "platform/ui/units.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace platform::ui {
namespace {

// One colour number and the QColor it stands for. The number holds red in its lowest byte:
// 0x0080FF is red 0xFF = 255, green 0x80 = 128 and blue 0.
struct ColorCase {
    std::string name;
    VbColor vb;
    QColor expected;
};
WMS_CASE_PRINTS_NAME(ColorCase)

class Colors : public ::testing::TestWithParam<ColorCase> {};

TEST_P(Colors, BlueByteHighest)
{
    EXPECT_EQ(toQColor(GetParam().vb), GetParam().expected);
    // Only plain colours are checked on the way back. A system colour is an index into a table,
    // and the QColor found there no longer tells the index.
    if (GetParam().vb < kSystemColorBase) {
        EXPECT_EQ(fromQColor(GetParam().expected), GetParam().vb);
    }
}

// The last case has an index beyond the table's 25 entries, for which toQColor falls back to 0,
// black.
INSTANTIATE_TEST_SUITE_P(Vb, Colors,
                         ::testing::Values(ColorCase{"Red", 0x0000FF, QColor(255, 0, 0)},
                                           ColorCase{"Blue", 0xFF0000, QColor(0, 0, 255)},
                                           ColorCase{"FocusColour", kFocusColor, QColor(200, 224, 255)},
                                           ColorCase{"Orange", 0x0080FF, QColor(255, 128, 0)},
                                           ColorCase{"WindowFrameIsBlack", kWindowFrame, QColor(0, 0, 0)},
                                           ColorCase{"WindowIsWhite", kWindowBackground, QColor(255, 255, 255)},
                                           ColorCase{"UnknownSystemIndexIsBlack", 0x800000FF, QColor(0, 0, 0)}),
                         platform::testing::CaseName{});

TEST(Units, FifteenTwipsAPixel)
{
    // 800 / 15 is 53.3 and gives 53 whole pixels; the other two come out even, 19200 / 15 = 1280
    // and 19 * 15 = 285.
    EXPECT_EQ(pixelsFromTwips(800), 53);
    EXPECT_EQ(pixelsFromTwips(19200), 1280);
    EXPECT_EQ(twipsFromPixels(19), 285);
}

// A shown window with two text fields and a button, in that order from top to bottom, made anew
// for each test.
class Window : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* l = new QVBoxLayout(&window);
        l->addWidget(first);
        l->addWidget(second);
        l->addWidget(button);
        window.show();
        window.activateWindow();
        // The tests set the focus and send keys, so they start only when the window is really on
        // the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QWidget window;
    // The three controls are made without a parent; addWidget in SetUp makes them children of
    // window, which then deletes them.
    QLineEdit* first = new QLineEdit("abc");
    QLineEdit* second = new QLineEdit("12345");
    QPushButton* button = new QPushButton("追加(F1)");
};

TEST_F(Window, FunctionKeysReachThePreviewBeforeTheControl)
{
    std::vector<int> seen;
    // The callback returns true for a key it has used up and false for one that the control shall
    // get. F1 and F12 are recorded as 1 and 12, while A has no function key number, so it reaches
    // the field and turns "abc" into "abca".
    new KeyPreview(&window, [&](int key, Qt::KeyboardModifiers) {
        if (!functionKeyNumber(key)) return false;
        seen.push_back(functionKeyNumber(key));
        return true;
    });
    first->setFocus();
    QTest::keyClick(first, Qt::Key_F1);
    QTest::keyClick(first, Qt::Key_F12);
    QTest::keyClick(first, Qt::Key_A);
    EXPECT_EQ(seen, (std::vector<int>{1, 12}));
    EXPECT_EQ(first->text(), "abca");
}

TEST_F(Window, EnterMovesToTheNextField)
{
    // The callback is empty: the move on Enter is KeyPreview's own work and needs no handler.
    new KeyPreview(&window, {});
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
}

TEST_F(Window, FocusedBoxTakesTheFocusColourAndSelectsItsText)
{
    new FocusHighlight(&window);
    // The first field gets the focus before the second so that the test also sees it lose the
    // colour again.
    first->setFocus();
    second->setFocus();
    // Runs the event loop, so that work put off to its next pass is done before the checks.
    QTest::qWait(1);
    EXPECT_EQ(second->palette().color(QPalette::Base), QColor(200, 224, 255));
    EXPECT_EQ(second->selectedText(), "12345");
    EXPECT_EQ(first->palette().color(QPalette::Base), QColor(255, 255, 255));
}

TEST(TimerSwitchTest, OffStopsEveryTimerAndOnStartsThem)
{
    QTimer a, b;
    a.setInterval(1000);
    b.setInterval(2000);
    // Only a runs before the switch is used, yet both run at the end: switching on starts the
    // timers that were added, whether or not they ran before.
    a.start();
    TimerSwitch s;
    s.add(&a);
    s.add(&b);
    s.setEnabled(false);
    EXPECT_FALSE(a.isActive());
    EXPECT_FALSE(s.enabled());
    s.setEnabled(true);
    EXPECT_TRUE(a.isActive());
    EXPECT_TRUE(b.isActive());
}

TEST(ReentryGuardTest, SecondEntryIsRefusedUntilTheFirstEnds)
{
    bool busy = false;
    int runs = 0;
    // A std::function held by name, so that the lambda can call itself through the reference it
    // captures.
    std::function<void()> handler = [&] {
        // The guard holds busy for as long as the handler runs. The nested call finds it set and
        // returns before the count, which also ends the recursion; when the outer call ends, busy
        // is false again and the next call counts to 2.
        ReentryGuard g(busy);
        if (!g) return;
        ++runs;
        handler();  // as if doEvents delivered the same event again
    };
    handler();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(busy);
    handler();
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace platform::ui
