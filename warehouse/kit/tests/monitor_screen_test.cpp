// The monitor screens' refresh timer: its period from the settings, with
// the default for a missing or unusable value, running only while shown.
#include "warehouse/kit/monitor_screen.h"
#include "kit_fixture.h"
#include "platform/test_cases.h"

#include <QTest>
#include <QTimer>

namespace kit {
namespace {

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

INSTANTIATE_TEST_SUITE_P(Kit, RefreshPeriod,
                         ::testing::Values(PeriodCase{"Seconds", "[MONITOR]\nREFRESH=5\n", 5000},
                                           PeriodCase{"Fraction", "[MONITOR]\nREFRESH=0.25\n", 250},
                                           PeriodCase{"MissingTakesTheDefault", "", 30000},
                                           PeriodCase{"ZeroTakesTheDefault", "[MONITOR]\nREFRESH=0\n", 30000},
                                           PeriodCase{"NegativeTakesTheDefault", "[MONITOR]\nREFRESH=-3\n", 30000},
                                           PeriodCase{"LettersTakeTheDefault", "[MONITOR]\nREFRESH=abc\n", 30000},
                                           PeriodCase{"ADayAtMost", "[MONITOR]\nREFRESH=999999\n", 86400000}),
                         platform::testing::CaseName{});

class Monitor : public MonitorScreen {
public:
    Monitor() : MonitorScreen("Frm_Monitor", "監視", {}, kSetting) {}
    int refreshes = 0;

protected:
    void refresh() override { ++refreshes; }
};

TEST(MonitorScreenTest, RefreshesOnlyWhileShown)
{
    testing::KitEnv env("[MONITOR]\nREFRESH=0.02\n");
    Monitor m;
    EXPECT_FALSE(m.refreshTimer().isActive()) << "not before it is shown";
    m.show();
    EXPECT_TRUE(m.refreshTimer().isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.refreshes >= 2; }));
    m.hide();
    EXPECT_FALSE(m.refreshTimer().isActive());
    const int seen = m.refreshes;
    QTest::qWait(100);
    EXPECT_EQ(m.refreshes, seen) << "a hidden monitor reads nothing";
}

}  // namespace
}  // namespace kit
