// The window's cases on the offscreen platform.
#include "terminalserver/window.h"

#include "platform/ui/message.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSystemTrayIcon>
#include <QTest>

#include <gtest/gtest.h>

namespace terminalserver {
namespace {

TEST(FloorlinkWindow, StartsIdleAndShowsTheStatusTexts)
{
    // The window keeps a reference to its clock, so the clock is declared first and goes last; the
    // other cases keep the same order.
    platform::FixedClock clock;
    FloorlinkWindow w(clock);
    w.show();
    EXPECT_EQ(w.receivedStatus()->text(), QString::fromUtf8(FloorlinkWindow::kIdleStatus));
    w.showReceivedStatus(statusText("03", "0091", "受信"));
    w.showSentStatus(statusText("03", "1096", "送信"));
    EXPECT_EQ(w.receivedStatus()->text(), QStringLiteral("機械No.:03    区分:0091  受信"));
    EXPECT_EQ(w.sentStatus()->text(), QStringLiteral("機械No.:03    区分:1096  送信"));
}

TEST(FloorlinkWindow, TheLogIsStampedAndKeepsTheLast500Lines)
{
    // One-digit hour, minute and second and a millisecond of 6 show the padding: the stamp must
    // read 09:08:07.006. The clock stands still, so every line bears the same stamp.
    platform::FixedClock clock(platform::makeLocalTime(2026, 1, 2, 9, 8, 7, 6));
    FloorlinkWindow w(clock);
    for (int i = 0; i < 501; ++i) w.addConnectionLogLine("接続しました " + std::to_string(i));
    ASSERT_EQ(w.connectionLog()->count(), FloorlinkWindow::kMaxLogLines);
    EXPECT_EQ(w.connectionLog()->item(0)->text(), QStringLiteral("09:08:07.006\t接続しました 1"));
    EXPECT_EQ(w.connectionLog()->item(499)->text(), QStringLiteral("09:08:07.006\t接続しました 500"));
}

TEST(FloorlinkWindow, IsLaidOutAsItsDialogWithTheGroupsAndCaptions)
{
    platform::FixedClock clock;
    FloorlinkWindow w(clock, false);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("【VUZOZIZⅡ HTｻｰﾊﾞｰ】-Ver1.03-3"));
    // The client area of 235 by 121 dialog units, at two pixels a unit here in both directions.
    EXPECT_EQ(w.size(), QSize(470, 242));
    QStringList groups, labels;
    for (const QGroupBox* g : w.findChildren<QGroupBox*>()) groups << g->title();
    for (const QLabel* l : w.findChildren<QLabel*>()) labels << l->text();
    EXPECT_EQ(groups, (QStringList{QStringLiteral("状況"), QStringLiteral("接続ログ")}));
    // Only contained, not compared as a whole list: the two status texts are labels as well and
    // turn up among them.
    EXPECT_TRUE(labels.contains(QStringLiteral("受信")) && labels.contains(QStringLiteral("送信")));
    // The status texts lie right of their captions, the square left of them.
    EXPECT_EQ(w.receivedStatus()->geometry(), QRect(208, 36, 226, 24));
    EXPECT_EQ(w.connectionLog()->geometry(), QRect(22, 134, 420, 80));
}

// The square turns only once the server serves: each paint shows the next
// of its eleven frames.
TEST(FloorlinkWindow, TheSquareTurnsAFrameAPaintOnceServing)
{
    platform::FixedClock clock;
    FloorlinkWindow w(clock, false);
    w.show();
    // The paint that comes with showing must be over before serving begins, or it could be counted
    // as a turn.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QRect square = FloorlinkWindow::square();
    w.repaint(square);
    EXPECT_EQ(w.nextFrame(), 0) << "nothing turns before serving";
    w.startServing();
    // repaint() paints before it returns, so each round is exactly one frame. Twelve paints pass
    // the wrap: paint 10 leaves 10, paint 11 leaves 0 and paint 12 leaves 1.
    for (int paint = 1; paint <= FloorlinkWindow::kFrames + 1; ++paint) {
        w.repaint(square);
        EXPECT_EQ(w.nextFrame(), paint % FloorlinkWindow::kFrames) << "after paint " << paint;
    }
}

TEST(FloorlinkWindow, TheFirstTickHidesItToTheNotificationAreaWhoseIconBringsItBack)
{
    platform::FixedClock clock;
    FloorlinkWindow w(clock, true);
    w.show();
    EXPECT_EQ(w.trayIcon(), nullptr) << "no icon before serving";
    w.startServing();
    ASSERT_NE(w.trayIcon(), nullptr);
    EXPECT_EQ(w.trayIcon()->toolTip(), QStringLiteral("HTｻｰﾊﾞｰ"));
    // Fired by hand in place of waiting for the timer; the first tick hides the window before it
    // returns.
    w.animationTick();
    EXPECT_FALSE(w.isVisible()) << "hidden about a second after serving began";
    emit w.trayIcon()->activated(QSystemTrayIcon::Context);
    EXPECT_FALSE(w.isVisible()) << "the menu button brings nothing";
    emit w.trayIcon()->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::Tool)) << "its task-bar button is back";
    w.animationTick();
    EXPECT_TRUE(w.isVisible()) << "only the first tick hides it";
    // Minimized, it goes back to the notification area.
    w.showMinimized();
    // The hiding is queued from the change event, so the event loop has to run before it can be
    // seen.
    QTRY_VERIFY(!w.isVisible());
}

// Where the desktop has no notification area the window stays in reach.
TEST(FloorlinkWindow, WithoutANotificationAreaItStaysInReach)
{
    platform::FixedClock clock;
    FloorlinkWindow w(clock, false);
    w.show();
    w.startServing();
    w.animationTick();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.trayIcon(), nullptr);
    w.showMinimized();
    // Lets a queued hiding run if there were one. A minimized window still counts as visible, so
    // the next check fails only if it was hidden.
    QApplication::processEvents();
    EXPECT_TRUE(w.isVisible());
}

// Five clicks on the square between two resets of the count ask whether
// to end; a click elsewhere does not count.
TEST(FloorlinkWindow, FiveClicksOnTheSquareAskToEndTheProgram)
{
    platform::FixedClock clock;
    FloorlinkWindow w(clock, false);
    w.show();
    w.startServing();
    platform::ui::ScriptedResponder boxes;
    // The square spans 20 to 83 in both directions: (30, 30) lies on it, (300, 100) outside.
    const QPoint onSquare = FloorlinkWindow::square().topLeft() + QPoint(10, 10), elsewhere(300, 100);
    const auto click = [&w](QPoint at) { QTest::mouseClick(&w, Qt::LeftButton, {}, at); };
    for (int i = 0; i < 4; ++i) click(onSquare);
    click(elsewhere);
    EXPECT_EQ(w.clicks(), 4);
    // Stands for the three-second timer. Without it the first of the next four clicks would be the
    // fifth and would ask.
    w.clickResetTick();
    for (int i = 0; i < 4; ++i) click(onSquare);
    EXPECT_TRUE(boxes.shown().empty()) << "the count was reset between the clicks";
    // Answers are queued before the boxes that take them: No for the fifth click, Yes for the
    // sixth.
    boxes.then(platform::ui::Button::No).then(platform::ui::Button::Yes);
    click(onSquare);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "終了します。良いですか？");
    EXPECT_EQ(boxes.shown()[0].title, "警告");
    EXPECT_EQ(boxes.shown()[0].defaultButton, platform::ui::Button::No);
    EXPECT_TRUE(w.isVisible()) << "No keeps it running";
    // Answering No does not reset the count, so this sixth click asks again at once.
    click(onSquare);
    EXPECT_FALSE(w.isVisible()) << "Yes ends it";
    EXPECT_EQ(boxes.unexpected(), 0);
}

}  // namespace
}  // namespace terminalserver
