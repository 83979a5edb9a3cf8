// The monitor screens' refresh timer: its period from the settings, with
// the default for a missing or unusable value; running only while the
// monitor is the active child window; a tick that never runs into a
// refresh still going and keeps the current row while it is there.
#include "warehouse/kit/monitor_screen.h"
#include "kit_fixture.h"
#include "platform/test_cases.h"

#include "platform/ui/flex_grid.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <functional>

namespace kit {
namespace {

// The default is in seconds, like the setting itself: 30 gives the 30000 milliseconds expected
// below.
constexpr MonitorScreen::RefreshSetting kSetting{"MONITOR", "REFRESH", 30};

struct PeriodCase {
    std::string name;
    std::string settings;
    int milliseconds;
};
WMS_CASE_PRINTS_NAME(PeriodCase)

class RefreshPeriod : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(RefreshPeriod, ComesFromTheSettings)
{
    testing::KitEnv env(GetParam().settings);
    EXPECT_EQ(MonitorScreen::RefreshMilliseconds(kSetting), GetParam().milliseconds);
}

// The setting is seconds and may be a fraction: 0.25 gives 250 milliseconds. A missing, zero,
// negative or unreadable value falls back to 30 seconds. The longest period is a day, 24 * 3600 *
// 1000 = 86400000, so 999999 seconds are cut to that.
INSTANTIATE_TEST_SUITE_P(Kit, RefreshPeriod,
                         ::testing::Values(PeriodCase{"Seconds", "[MONITOR]\nREFRESH=5\n", 5000},
                                           PeriodCase{"Fraction", "[MONITOR]\nREFRESH=0.25\n", 250},
                                           PeriodCase{"MissingTakesTheDefault", "", 30000},
                                           PeriodCase{"ZeroTakesTheDefault", "[MONITOR]\nREFRESH=0\n", 30000},
                                           PeriodCase{"NegativeTakesTheDefault", "[MONITOR]\nREFRESH=-3\n", 30000},
                                           PeriodCase{"LettersTakeTheDefault", "[MONITOR]\nREFRESH=abc\n", 30000},
                                           PeriodCase{"ADayAtMost", "[MONITOR]\nREFRESH=999999\n", 86400000}),
                         platform::testing::CaseName{});

TEST(RefreshPeriodTest, AMonitorWithoutAKeyTakesItsDefault)
{
    testing::KitEnv env("[MONITOR]\nREFRESH=5\n");
    // With a null section and key there is nothing to look up: the 5 in the settings is left aside
    // and the default of 10 seconds counts.
    EXPECT_EQ(MonitorScreen::RefreshMilliseconds({nullptr, nullptr, 10}), 10000);
}

class Monitor : public MonitorScreen {
public:
    Monitor() : MonitorScreen("Frm_Monitor", "監視", {}, kSetting)
    {
        // The grid starts with its heading row alone, as before a first fill. The monitor is its
        // Qt parent and deletes it.
        setGrid(new platform::ui::FlexGrid(this));
        grid()->setRows(1);
    }
    int refreshes = 0;
    int rows = 5;  // the rows the next fill shows, the heading among them
    std::function<void()> duringFill;

protected:
    void fill() override
    {
        // Counted before the hook runs, so a second fill started from within the hook would show
        // in the count.
        ++refreshes;
        grid()->setRows(rows);
        if (duringFill) duringFill();
    }
};

// Two child windows in a main window's area, the monitor the first.
struct TwoChildren {
    // Declared first, because the members below add their windows to it. The area owns the child
    // windows and they own their widgets, so nothing is deleted by hand.
    QMdiArea area;
    Monitor* monitor = new Monitor;
    QMdiSubWindow* monitorChild = area.addSubWindow(monitor);
    QMdiSubWindow* otherChild = area.addSubWindow(new QWidget);

    TwoChildren()
    {
        area.resize(800, 600);
        area.show();
        monitorChild->show();
        otherChild->show();
    }
    void activate(QMdiSubWindow* child)
    {
        area.setActiveSubWindow(child);
        // Lets pending window events arrive before a test looks at the timer.
        QApplication::processEvents();
    }
};

TEST(MonitorScreenTest, TheTimerRunsOnlyWhileTheMonitorIsTheActiveChildWindow)
{
    testing::KitEnv env("[MONITOR]\nREFRESH=7\n");
    TwoChildren w;
    w.activate(w.monitorChild);
    EXPECT_TRUE(w.monitor->refreshTimer().isActive());
    EXPECT_EQ(w.monitor->refreshTimer().interval(), 7000);
    EXPECT_EQ(w.monitor->refreshes, 0) << "nothing is read before the first tick";
    w.activate(w.otherChild);
    EXPECT_FALSE(w.monitor->refreshTimer().isActive()) << "a monitor behind another window reads nothing";
    w.activate(w.monitorChild);
    EXPECT_TRUE(w.monitor->refreshTimer().isActive());
    w.monitorChild->hide();
    EXPECT_FALSE(w.monitor->refreshTimer().isActive());
}

TEST(MonitorScreenTest, ATickNeverRunsIntoARefreshStillGoing)
{
    testing::KitEnv env;
    Monitor m;
    // The hook ticks again in the middle of the refresh. If that tick were let through, it would
    // fill and tick again without end; the count of 1 shows that it was turned away.
    m.duringFill = [&m] { m.Timer1_Timer(); };
    m.Timer1_Timer();
    EXPECT_EQ(m.refreshes, 1);
    EXPECT_TRUE(m.refreshTimer().isActive()) << "the timer runs again after the refresh";
}

TEST(MonitorScreenTest, ATickKeepsTheCurrentRowWhileTheGridStillHasIt)
{
    testing::KitEnv env;
    Monitor m;
    m.Timer1_Timer();
    m.grid()->setRow(3);
    m.Timer1_Timer();
    EXPECT_EQ(m.grid()->row(), 3);
    // With five rows, 0 to 4, row 3 was still there. Three rows leave 0 to 2, so the current row
    // has to move.
    m.rows = 3;
    m.Timer1_Timer();
    EXPECT_EQ(m.grid()->row(), 1) << "a row no longer there moves the current row to the first";
}

}  // namespace
}  // namespace kit
