// The hidden result-import window on both databases: its timer stays on
// while SwitchTimer pauses the scheduler, a tick at TIMER minutes imports a
// result file that stood still since the previous tick, and the timer runs
// again after the run.
#include "warehouse/unattended/screens/frm_factget.h"

#include "exchange_fixture.h"
#include "record_fixture.h"
#include "warehouse/frame/settings.h"
#include "warehouse/kit/input.h"
#include "warehouse/settings/catalogue.h"
#include "warehouse/unattended/screens/frm_autoplan.h"

#include <QTimer>

#include <filesystem>

namespace unattended {
namespace {

namespace fs = std::filesystem;
using namespace exchange::testing;
using records::testing::Dialect;

class FactGetWindow : public records::testing::RecordDbTest<Dialect> {};

TEST_P(FactGetWindow, ImportsByItsOwnTimerWhileTheSchedulerIsPaused)
{
    const fs::path file = root_.dat() / "INFACT.CSV";
    writeSettings(root_, "[SYSTEM]\nTIMER=1\n[PATH]\nGIOPERATE=" + file.string() +
                             "\n[CSV_COL]\nINFACT_GET_COL=8,9,13\n");
    db_->exec("INSERT INTO t_stock (stockno, type, maxmix, cellflag) VALUES ('01', '1', 3, '0')");
    db_->exec("INSERT INTO t_item (code, type, name, stock_no, cellno) VALUES ('P-100', 'A', 'p', '01', '010101')");
    db_->exec("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', '010101', '1')");
    Frm_FactGet window(kit::ScreenContext{});
    EXPECT_EQ(window.windowTitle(), "実績数据取込");
    EXPECT_EQ(window.timer().interval(), 60000);
    kit::SwitchTimer(false);
    EXPECT_TRUE(window.timer().isActive());
    platform::testing::writeFile(file, "P-100,A,12\r\n");
    window.tmr_AutoFact_Timer();  // first look at the file
    EXPECT_TRUE(fs::exists(file));
    window.tmr_AutoFact_Timer();
    kit::SwitchTimer(true);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::exists(root_.dat() / "03INFACT.CSV"));
    EXPECT_EQ(one("SELECT CAST(CAST(realnum AS integer) AS varchar(12)) FROM t_input WHERE item_code = 'P-100'"),
              "12");
    EXPECT_TRUE(window.timer().isActive());
}

// The system-parameter screen's save loads the program's settings again:
// the TIMER it saved counts from the window's next tick, and the
// scheduler's intervals from its next one.
TEST_P(FactGetWindow, ASavedIntervalCountsFromTheNextTick)
{
    const fs::path file = root_.dat() / "INFACT.CSV";
    writeSettings(root_, "[SYSTEM]\nTIMER=5\nAUTOPROC=1\nWATCH=0\nWATCHTIMER=9\n[PATH]\nGIOPERATE=" +
                             file.string() + "\n[CSV_COL]\nINFACT_GET_COL=8,9,13\n");
    Frm_FactGet window(kit::ScreenContext{});
    platform::testing::writeFile(file, "P-100,A,12\r\n");
    window.tmr_AutoFact_Timer();
    window.tmr_AutoFact_Timer();
    EXPECT_TRUE(fs::exists(file));
    const std::string& ini = frame::program().paths.settingsFile;
    ASSERT_TRUE(frame::WriteSettings({{"SYSTEM", "TIMER", "1"}, {"SYSTEM", "WATCHTIMER", "3"}}, ini));
    settings::ReloadSavedSettings(frame::program().settings, ini);
    window.tmr_AutoFact_Timer();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ProgramSchedulerSettings().watchTimer, "3");
}

INSTANTIATE_TEST_SUITE_P(Unattended, FactGetWindow, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

}  // namespace
}  // namespace unattended
