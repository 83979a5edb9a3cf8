// The window's cases on the offscreen platform.
#include "terminalserver/window.h"

#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

namespace terminalserver {
namespace {

TEST(FloorlinkWindow, StartsIdleAndShowsTheStatusTexts)
{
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
    platform::FixedClock clock(platform::makeLocalTime(2026, 1, 2, 9, 8, 7, 6));
    FloorlinkWindow w(clock);
    for (int i = 0; i < 501; ++i) w.addConnectionLogLine("接続しました " + std::to_string(i));
    ASSERT_EQ(w.connectionLog()->count(), FloorlinkWindow::kMaxLogLines);
    EXPECT_EQ(w.connectionLog()->item(0)->text(), QStringLiteral("09:08:07.006\t接続しました 1"));
    EXPECT_EQ(w.connectionLog()->item(499)->text(), QStringLiteral("09:08:07.006\t接続しました 500"));
}

}  // namespace
}  // namespace terminalserver
