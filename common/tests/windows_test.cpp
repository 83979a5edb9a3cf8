/*
 * Runs the window helpers against real Qt widgets that are not shown, so a QApplication must exist
 * before a test builds one. Pure geometry is checked from a case table; the waits are checked by
 * timers that fire inside them and record what they saw. The wait table and the wait cursor are
 * process-wide, so the wait tests reset the table afterwards and the cursor test ends with the
 * cursor restored.
 */
#include "platform/test_cases.h"
#include "platform/ui/dialog_items.h"
#include "support.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

namespace {

struct RectCase {
    const char* name;
    YvRect in;
    YvRect out;
    // The expected result. A window is pulled back only when it is wholly off the left or top:
    // -500 + 300 is below 0, -50 + 100 is not. Beyond the right edge it stays.
    bool unchanged;
};
WMS_CASE_PRINTS_NAME(RectCase)

const RectCase kRects[] = {
    {"off_the_left", {-500, 10, 300, 200}, {0, 10, 300, 200}, false},
    {"too_wide", {100, 100, 2000, 200}, {100, 100, 640, 200}, false},
    {"fits", {10, 10, 100, 100}, {10, 10, 100, 100}, true},
    {"above_the_top", {10, -300, 100, 100}, {10, 0, 100, 100}, false},
    {"beyond_the_right_stays", {900, 10, 100, 100}, {900, 10, 100, 100}, true},
    {"partly_left_stays", {-50, 10, 100, 100}, {-50, 10, 100, 100}, true},
};

class WindowRects : public ::testing::TestWithParam<RectCase> {};

TEST_P(WindowRects, StayUsableOnA640By480Screen)
{
    const RectCase& c = GetParam();
    YvRect r = c.in;
    EXPECT_EQ(yvlib::keepOnScreen(r, 640, 480), c.unchanged);
    EXPECT_EQ(r.left, c.out.left);
    EXPECT_EQ(r.top, c.out.top);
    EXPECT_EQ(r.width, c.out.width);
    EXPECT_EQ(r.height, c.out.height);
}

INSTANTIATE_TEST_SUITE_P(Rects, WindowRects, ::testing::ValuesIn(kRects), platform::testing::CaseName{});

TEST(WindowRectsOnTheScreen, ANonPositiveScreenCountsAs640By480)
{
    YvRect r{0, 0, 700, 500};
    EXPECT_FALSE(yvlib::keepOnScreen(r, 0, 0));
    EXPECT_EQ(r.width, 640);
    EXPECT_EQ(r.height, 480);
    EXPECT_EQ(ValidateWindowPositionFnB(nullptr), 0);
    YvRect small{1, 1, 10, 10};
    EXPECT_EQ(ValidateWindowPositionFnB(&small), 1);
}

TEST(Centre, OverTheParentAndNeverOffTheTopLeft)
{
    QWidget parent;
    parent.setGeometry(100, 100, 400, 300);
    QWidget child;
    child.resize(200, 100);
    CenterDialogFnV(&child, &parent);
    QRect p = parent.frameGeometry();
    EXPECT_EQ(child.x(), p.left() + (p.width() - 200) / 2);
    EXPECT_EQ(child.y(), p.top() + (p.height() - 100) / 2);
    QWidget big;
    // Centring 4000 by 3000 over a 400 by 300 parent gives negative positions, about 100 - 1800 =
    // -1700 across, which are raised to 0.
    big.resize(4000, 3000);
    CenterDialogFnV(&big, &parent);
    EXPECT_EQ(big.x(), 0);
    EXPECT_EQ(big.y(), 0);
}

class Waits : public ::testing::Test {
protected:
    // Frees the entries and their timers so that no test meets a window key left by an earlier
    // one.
    void TearDown() override { yvlib::resetWaitTable(); }
};

TEST_F(Waits, ServeEventsForTheInterval)
{
    QWidget w;
    bool served = false;
    QTimer::singleShot(10, [&] { served = true; });
    QElapsedTimer clock;
    clock.start();
    DoEventsFnV(&w, 80);
    EXPECT_TRUE(served);
    // A coarse Qt timer may fire up to 5% early, so less than the full 80 ms is accepted.
    EXPECT_GE(clock.elapsed(), 70);
    DoEventsFnV(nullptr, 1000);  // returns at once
}

TEST_F(Waits, ANestedWaitWithAnotherIntervalReturnsAtOnce)
{
    QWidget w;
    qint64 inner = -1;
    QTimer::singleShot(5, [&] {
        QElapsedTimer clock;
        clock.start();
        // The window already waits with 100 ms, and 2000 does not match, so the call returns
        // without waiting.
        DoEventsFnV(&w, 2000);
        inner = clock.elapsed();
    });
    DoEventsFnV(&w, 100);
    EXPECT_GE(inner, 0);
    EXPECT_LT(inner, 500);
}

TEST_F(Waits, NestedWaitsOfOneIntervalShareTheTimer)
{
    QWidget w;
    bool innerDone = false;
    QTimer::singleShot(5, [&] {
        // Joins the running entry: the first 60 ms tick ends this wait, the next one the outer,
        // about 120 ms in all.
        DoEventsFnV(&w, 60);
        innerDone = true;
    });
    DoEventsFnV(&w, 60);
    EXPECT_TRUE(innerDone);  // the inner wait ended on the first tick, the outer on a later one
}

TEST_F(Waits, AnEleventhWindowDoesNotWait)
{
    std::vector<std::unique_ptr<QWidget>> windows;
    for (int i = 0; i < 11; ++i) windows.push_back(std::make_unique<QWidget>());
    qint64 eleventh = -1;
    // Ten nested waits, each for its own window; inside the tenth the
    // eleventh window asks.
    std::function<void(int)> nest = [&](int i) {
        if (i == 10) {
            QElapsedTimer clock;
            clock.start();
            DoEventsFnV(windows[10].get(), 3000);
            eleventh = clock.elapsed();
            return;
        }
        // Queued before the wait below, so it fires inside that wait's event loop and goes one
        // level deeper; at i = 9 it reaches the eleventh window with all ten entries taken.
        QTimer::singleShot(1, [&, i] { nest(i + 1); });
        DoEventsFnV(windows[static_cast<std::size_t>(i)].get(), 30);
    };
    nest(0);
    EXPECT_GE(eleventh, 0);
    EXPECT_LT(eleventh, 1000);
}

TEST(DialogNumbers, ReadAndWrite)
{
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    platform::ui::setControlId(edit, 100);
    EXPECT_EQ(GetDlgItemLongFnSL(&dialog, 100), 0);
    SetDlgItemLongFnV(&dialog, 100, -123456);
    EXPECT_EQ(edit->text(), QStringLiteral("-123456"));
    EXPECT_EQ(GetDlgItemLongFnSL(&dialog, 100), -123456);
    // Reading stops at the first character that is no digit of the base: 1A is 1 * 16 + 10 = 26 in
    // base 16 but 1 in base 10.
    edit->setText("1A");
    EXPECT_EQ(GetDlgItemIntEx(&dialog, 100, 0, 16), 26);
    EXPECT_EQ(GetDlgItemIntEx(&dialog, 100, 0, 10), 1);
    edit->setText("0x1f");
    EXPECT_EQ(GetDlgItemIntEx(&dialog, 100, 0, 0), 31);
    edit->setText(" -42 ");
    EXPECT_EQ(GetDlgItemIntFnSW(&dialog, 100, 1), -42);
    // Here the whole text must be a number: an unwanted sign or a trailing x gives 0, not the part
    // before it.
    EXPECT_EQ(GetDlgItemIntFnSW(&dialog, 100, 0), 0);
    edit->setText("12x");
    EXPECT_EQ(GetDlgItemIntFnSW(&dialog, 100, 1), 0);
    EXPECT_EQ(GetDlgItemIntFnSW(&dialog, 999, 1), 0);
}

TEST(Menus, OffsetFlagAndSwitches)
{
    SetMenuStateFnV(1);
    EXPECT_EQ(GetMenuOffsetFnUB(), 1);
    SetMenuStateFnV(0);
    EXPECT_EQ(GetMenuOffsetFnUB(), 0);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu("File");
    QAction* save = file->addAction("Save");
    // SwitchMenuFnV finds a command by this property, not by the action's text.
    save->setProperty("commandId", 2061);
    SwitchMenuFnV(&window, 0, 2061, 0);
    EXPECT_FALSE(save->isEnabled());
    SwitchMenuFnV(&window, 0, 2061, 1);
    EXPECT_TRUE(save->isEnabled());
    // 0xFFFF means the menu's own entry in the bar.
    SwitchMenuFnV(&window, 0, 0xFFFF, 0);
    EXPECT_FALSE(file->menuAction()->isEnabled());
    SwitchMenuFnV(&window, 5, 2061, 0);  // no such menu: nothing
}

TEST(InputMethod, OpenStateAndHooks)
{
    QLineEdit edit;
    EXPECT_EQ(IsKanjiInFnBL(nullptr), 0);
    SetImeStateFnV(&edit, 1);
    EXPECT_FALSE(edit.inputMethodHints() & Qt::ImhPreferLatin);
    SetImeStateFnV(&edit, 0);
    EXPECT_TRUE(edit.inputMethodHints() & Qt::ImhPreferLatin);
    EXPECT_EQ(IsKanjiInFnBL(&edit), 0);
    EXPECT_EQ(SetImeEnableFnB(&edit, 0), 1);
    EXPECT_FALSE(edit.testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(IsHookOkFnBL(nullptr), 0);
    EXPECT_EQ(IsHookOkFnBL(&edit), 0);  // not the active window
}

TEST(WaitCursor, ShowsAndEnds)
{
    SetWaitCursorFnV(1);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    SetWaitCursorFnV(-1);  // already shown: not stacked
    // One restore must suffice; had -1 pushed a second cursor, an override would remain.
    SetWaitCursorFnV(0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
