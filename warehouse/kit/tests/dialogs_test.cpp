// The progress dialog cannot be closed by the user and holds the
// scheduler off; the version box shows the title's version.
#include "warehouse/kit/dialogs.h"
#include "warehouse/kit/input.h"

#include <gtest/gtest.h>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace kit {
namespace {

// Each test starts with one running timer registered with the scheduler and reads from isActive
// whether a dialog has stopped or restarted it. The interval is a minute, long enough not to
// matter while a test runs.
class Scheduler : public ::testing::Test {
protected:
    void SetUp() override
    {
        tick.setInterval(60000);
        tick.start();
        SchedulerTimers().add(&tick);
    }
    // Switched on again whatever the test did, so that a stopped scheduler is not carried into the
    // next one.
    void TearDown() override { SwitchTimer(true); }
    QTimer tick;
};

TEST_F(Scheduler, ProgressDialogCannotBeClosedByTheUser)
{
    Frm_ProgressDialog d;
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_FALSE(tick.isActive());
    EXPECT_EQ(d.windowTitle(), QString("処理中．．．"));
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(d.close());  // the title bar's close
    QTest::keyClick(&d, Qt::Key_Escape);
    QTest::keyClick(&d, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.Cmd_Stop->isVisible());
    d.PB->setValue(40);
    EXPECT_EQ(d.PB->value(), 40);
    // unload is the program's own way to end the dialog: it succeeds where close, Escape and
    // Alt+F4 were refused, and it starts the timers again.
    d.unload();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(tick.isActive());
}

TEST_F(Scheduler, StopSetsTheRequestAndLeavesTheDialogOpen)
{
    Frm_ProgressDialog d;
    // Without this call the stop button stays hidden, as the test above checks.
    d.offerStop();
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_TRUE(d.Cmd_Stop->isVisible());
    EXPECT_EQ(d.Cmd_Stop->text(), QString("中止"));
    QTest::mouseClick(d.Cmd_Stop, Qt::LeftButton);
    EXPECT_TRUE(d.gFrm_Prog_Stop);
    EXPECT_TRUE(d.isVisible());
    d.unload();
}

TEST_F(Scheduler, DroppingTheDialogSwitchesTheSchedulerOn)
{
    {
        // Neither shown nor unloaded: leaving the scope is enough, so an early return cannot leave
        // the scheduler off.
        Frm_ProgressDialog d;
    }
    EXPECT_TRUE(tick.isActive());
}

TEST_F(Scheduler, VersionBoxShowsTheVersionAndRestartsTheScheduler)
{
    Frm_About box("【VUZOZIZⅡ】 (Ver.2.1-27)");
    EXPECT_FALSE(tick.isActive());
    EXPECT_EQ(box.Lbl_Version->text(), QString("(Ver.2.1-27)"));
    // Queued before exec, because exec blocks until the box closes; the click then runs inside its
    // event loop.
    QTimer::singleShot(0, &box, [&] { QTest::mouseClick(box.Cmd_Confirm, Qt::LeftButton); });
    box.exec();
    EXPECT_TRUE(tick.isActive());
}

TEST(VersionText, TakesTheFirstParentheses)
{
    EXPECT_EQ(Frm_About::VersionOf("【VUZOZIZⅡ】 (Ver.2.1-27) (x)"), "(Ver.2.1-27)");
    // Without a closed pair of parentheses the fixed text is given, even when one was opened.
    EXPECT_EQ(Frm_About::VersionOf("【VUZOZIZⅡ】"), "Ver. 1.1");
    EXPECT_EQ(Frm_About::VersionOf("a (open"), "Ver. 1.1");
}

}  // namespace
}  // namespace kit
