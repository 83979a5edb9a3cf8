// The hidden scheduler window on both databases: its timers are the ones
// SwitchTimer pauses, and starting them again starts the counts again; a
// result send due on a tick runs with the main window disabled, its
// caption naming the send, all undone afterwards, and the sent lines leave
// the working tables; a close missed while paused runs once afterwards.
#include "warehouse/unattended/screens/frm_autoplan.h"

#include "exchange_fixture.h"
#include "labelformat/tests/installed_formats.h"
#include "platform/clock.h"
#include "platform/oracle.h"
#include "platform/ui/message.h"
#include "record_fixture.h"
#include "screen_fixture.h"
#include "warehouse/closing/day_close_work.h"
#include "warehouse/exchange/layouts.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/frame/settings.h"
#include "warehouse/kit/input.h"
#include "warehouse/mainwindow/maintenance.h"
#include "warehouse/unattended/result_send.h"

#include <QEvent>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <memory>

namespace unattended {
namespace {

using namespace exchange::testing;
using records::testing::Dialect;

// The main window as the jobs see it: its captions and enabled state at
// every caption change.
class MainWindowWatch : public QObject {
public:
    // The watch keeps a bare reference to the window, so the window has to outlive it; each test
    // makes its watch as a local, and main_ belongs to the fixture.
    explicit MainWindowWatch(QWidget& w) : w_(w) { w.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Qt delivers the title change while setWindowTitle is still running, so the enabled state
        // read here is the one at that very moment. That makes the order of captioning and
        // disabling visible to the tests.
        if (e->type() == QEvent::WindowTitleChange)
            seen.push_back(w_.windowTitle().toStdString() + (w_.isEnabled() ? "" : " (disabled)"));
        // False passes the event on to the window; the watch looks and does not swallow.
        return false;
    }
    // One entry for each caption change in order, with " (disabled)" added when the window was
    // disabled at that moment.
    std::vector<std::string> seen;

private:
    QWidget& w_;
};

// Ticks are made by calling the timer methods directly and time moves by setting clock_, so no
// test waits for a real minute. The order is always settings first, then open(), then ticks.
class AutoPlan : public records::testing::RecordDbTest<Dialect> {
protected:
    void SetUp() override
    {
        RecordDbTest<Dialect>::SetUp();
        // The base may leave db_ null. The host and clock are then not set, and TearDown has to
        // cope with that half-made state.
        if (!db_) return;
        // The program holds a pointer to a member of this fixture, which is why TearDown puts the
        // system clock back.
        frame::program().clock = &clock_;
        main_.setWindowTitle("PallexoII(STD) [管理者]");
        // The callbacks capture this fixture, so they may not stay installed after the test. No
        // backup is given here: the tests that choose the backup step, 7DPITEM, install a host of
        // their own.
        SetAutoPlanHost({.mainWindow = [this] { return &main_; },
                         .pauseTriggerTick = [this](bool p) { pauses_.push_back(p); },
                         .runBackup = nullptr});
    }
    void TearDown() override
    {
        // The window goes first, while the host and the clock it works with are still there; then
        // the callbacks into this fixture are dropped, then the clock, and the database base comes
        // last. Resetting a window that was never opened does nothing.
        window_.reset();
        SetAutoPlanHost({});
        frame::program().clock = &platform::SystemClock::instance();
        RecordDbTest<Dialect>::TearDown();
    }
    void open()
    {
        window_ = std::make_unique<Frm_AutoPlan>(kit::ScreenContext{});
    }
    // A finished goods-in and goods-out line, order A.
    void finishedLines() const
    {
        db_->exec("INSERT INTO t_item (code, type, name, deleteflag) VALUES ('P1', 'A', '部品一', '0')");
        // The two tables take the same row except for the partner column: supply_code for goods
        // in, dest_code for goods out. Both lines carry order A and part P1, so a send of order
        // and part writes "A,P1" for either.
        for (const auto& [table, partner] : {std::pair{"t_input", "supply_code"}, std::pair{"t_output", "dest_code"}})
            db_->exec(std::string("INSERT INTO ") + table +
                      " (orderno, indexno, item_code, item_type, denotenum, realnum, status, typeflag, lotno, "
                      "stock_no, cell_no, mix_no, orderdate, " +
                      partner +
                      ", realdate, operateid) VALUES ('A', 1, 'P1', 'A', 4, 4, '3', '0', '', '01', '010101', '1', "
                      "'2026-02-01 00:00:00', 'S1', '2026-02-02 15:30:00', 'op')");
    }
    // The result watch every second plan tick, the goods-in and goods-out
    // results to the files given as order and part.
    static std::vector<frame::SettingWrite> sendEvery2Minutes(const std::string& in, const std::string& out)
    {
        std::string captions;
        // Gives thirty captions joined by commas, the first without one: 項目1,項目2 and so on up to
        // 項目30.
        for (int i = 1; i <= 30; ++i) captions += (i > 1 ? ",項目" : "項目") + std::to_string(i);
        // With FACTWATCHTIMER at 2 the first plan tick only counts and the second sends. The close
        // and the plan import are off, so a caption change can come only from the result send.
        // Columns 1 and 8 are the order number and the item code, which gives "A,P1".
        std::vector<frame::SettingWrite> send = {
            {"SYSTEM", "AUTOPROC", "0"},       {"SYSTEM", "WATCH", "0"},           {"SYSTEM", "FACTWATCH", "1"},
            {"SYSTEM", "FACTWATCHTIMER", "2"}, {"SYSTEM", "FACTWATCH_COMBI", "0"}, {"PATH", "IOPERATE", in},
            {"PATH", "OOPERATE", out},         {"CSV_COL", "INFACT_COL", "1,8"},   {"CSV_COL", "OUTFACT_COL", "1,8"}};
        // Mode 3 is the goods-in result and mode 4 the goods-out result. Each needs its format key
        // and its own caption list, 3SETDATA and 4SETDATA. The dereference relies on both modes
        // having an exchange kind.
        for (int mode : {3, 4}) {
            send.push_back({"SET", exchange::FormatKey(*exchange::ExchangeKindOfMode(mode)), "0"});
            send.push_back({"SET", std::to_string(mode) + "SETDATA", captions});
        }
        // The settings are returned, not written, so a test can append its own before they go to
        // the file.
        return send;
    }
    // Noon, eleven hours before the 23:00 close the settings name, so no close is due until a test
    // moves the clock.
    platform::FixedClock clock_{platform::makeLocalTime(2026, 12, 1, 12, 0, 0)};
    QWidget main_;
    // Each pause (true) and release (false) of the trigger tick, in the order the window asked for
    // them.
    std::vector<bool> pauses_;
    std::unique_ptr<Frm_AutoPlan> window_;
};

TEST_P(AutoPlan, SwitchTimerPausesBothTimersAndStartsTheCountsAgain)
{
    // Both intervals are 9, so the two ticks below raise the counts without reaching a run.
    writeSettings(root_, "[SYSTEM]\nAUTOPROC=0\nWATCH=1\nWATCHTIMER=9\nFACTWATCH=1\nFACTWATCHTIMER=9\n"
                         "FACTWATCH_COMBI=0\n");
    open();
    EXPECT_EQ(window_->windowTitle(), "Form1");
    EXPECT_EQ(window_->dayTimer().interval(), 60000);
    EXPECT_TRUE(window_->dayTimer().isActive());
    EXPECT_TRUE(window_->planTimer().isActive());
    window_->tmr_PlanIn_Timer();
    window_->tmr_PlanIn_Timer();
    EXPECT_EQ(window_->scheduler().importCount(), 2);
    EXPECT_EQ(window_->scheduler().resultCount(), 2);
    // The pause reaches the window through the kit's switch, not through a call on the window, as
    // it does when a screen uses it.
    kit::SwitchTimer(false);
    EXPECT_FALSE(window_->dayTimer().isActive());
    EXPECT_FALSE(window_->planTimer().isActive());
    window_->tmr_PlanIn_Timer();  // a tick already queued does nothing
    kit::SwitchTimer(true);
    EXPECT_TRUE(window_->planTimer().isActive());
    // Back to 0, not held at 2: what was counted before a pause is lost, and an interval starts
    // from its beginning.
    EXPECT_EQ(window_->scheduler().importCount(), 0);
    EXPECT_EQ(window_->scheduler().resultCount(), 0);
    EXPECT_TRUE(main_.isEnabled());
}

TEST_P(AutoPlan, AResultSendRunsUnderItsCaptionWithTheMainWindowDisabled)
{
    finishedLines();
    const std::string in = (root_.dat() / "in.csv").string(), out = (root_.dat() / "out.csv").string();
    writeSettings(root_, "[SYSTEM]\nNUMPRECISION=2\nFACTFROMIODETAIL=0\n[FACTGETSET]\nMETHODOUT=2\n");
    // The keys are added to a file that writeSettings has already written, so the program's
    // settings are loaded again before the window opens.
    ASSERT_TRUE(frame::WriteSettings(sendEvery2Minutes(in, out), frame::program().paths.settingsFile));
    frame::program().settings.load(frame::program().paths.settingsFile);
    open();
    MainWindowWatch watch(main_);
    window_->tmr_PlanIn_Timer();
    // Count 1 of 2: nothing is due, so the caption has not been touched.
    EXPECT_TRUE(watch.seen.empty());
    window_->tmr_PlanIn_Timer();
    // The third entry still says disabled: the old caption is put back first and the window
    // enabled after it. There is no plain caption between the two sends, since the second replaces
    // the first directly.
    EXPECT_EQ(watch.seen, (std::vector<std::string>{
                              "PallexoII(STD) [管理者] - <自動処理：入庫実績データ送信中...> (disabled)",
                              "PallexoII(STD) [管理者] - <自動処理：出庫実績データ送信中...> (disabled)",
                              "PallexoII(STD) [管理者] (disabled)",
                          }));
    EXPECT_TRUE(main_.isEnabled());
    EXPECT_EQ(main_.windowTitle(), "PallexoII(STD) [管理者]");
    // One pause and one release around the whole run, although two results were sent.
    EXPECT_EQ(pauses_, (std::vector<bool>{true, false}));
    EXPECT_FALSE(platform::ui::unattended());
    EXPECT_EQ(platform::testing::readFile(in), "A,P1\r\n");
    EXPECT_EQ(platform::testing::readFile(out), "A,P1\r\n");
    // The sent lines have left both working tables, and the count of 2 in t_history is one row
    // from each.
    EXPECT_EQ(count("t_input"), "0");
    EXPECT_EQ(count("t_output"), "0");
    EXPECT_EQ(count("t_history"), "2");
}

// A new installation whose clerk switched the history step off: the
// result watch sends the finished results and deletes them, with their
// history copy all the same, and the task log says so.
TEST_P(AutoPlan, WithTheHistoryStepOffOnANewInstallationTheSendKeepsTheHistoryAndSaysSo)
{
    ASSERT_TRUE(labelformat::testing::TakeNewInstallation(root_, db_->dsn(), db_->dbType()));
    // A reference to the program's own path, taken after the new installation is in place, so the
    // reads and writes below go to that installation's file.
    const std::string& ksb = frame::program().paths.settingsFile;
    EXPECT_EQ(platform::ini::readString(ksb, "DAYPROCESS", "1DPITEM"), "0") << "the installation keeps the history";
    finishedLines();
    const std::string in = (root_.dat() / "in.csv").string(), out = (root_.dat() / "out.csv").string();
    std::vector<frame::SettingWrite> settings = sendEvery2Minutes(in, out);
    // In this section "0" chooses a step and "1" switches it off, so this reverses the value
    // checked above.
    settings.push_back({"DAYPROCESS", frame::StartupKeyName("DAYPROCESS", "DPITEM", 1), "1"});
    ASSERT_TRUE(frame::WriteSettings(settings, ksb));
    frame::program().settings.load(ksb);
    open();
    window_->tmr_PlanIn_Timer();
    window_->tmr_PlanIn_Timer();
    EXPECT_EQ(platform::testing::readFile(in), "A,P1\r\n");
    EXPECT_EQ(platform::testing::readFile(out), "A,P1\r\n");
    EXPECT_EQ(count("t_input"), "0");
    EXPECT_EQ(count("t_output"), "0");
    EXPECT_EQ(count("t_history"), "2");
    // Exactly one line, though two results were sent and two rows kept: the note is made once for
    // the run, not once for each result.
    EXPECT_EQ(std::count_if(log_.lines.begin(), log_.lines.end(),
                            [](const auto& l) { return l.category == "INFO" && l.text == kHistoryKeptAnyway; }),
              1);
    EXPECT_TRUE(boxTexts().empty());
}

// A dialog open across the close's minute: the close runs at the first
// tick after, once, and the day is kept in the database.
TEST_P(AutoPlan, ACloseMissedWhilePausedRunsOnceAfterwards)
{
    // The DAYPROCESS section names no step, so the test sees just the close's captions and the
    // date it records.
    writeSettings(root_, "[SYSTEM]\nAUTOPROC=1\nDAYPROCTIME=23:00:00\nWATCH=0\nFACTWATCH=0\nFACTWATCH_COMBI=0\n"
                         "[DAYPROCESS]\n");
    open();
    MainWindowWatch watch(main_);
    kit::SwitchTimer(false);
    // The set minute comes while the timers are paused, and the tick that falls in it must do
    // nothing.
    clock_.set(platform::makeLocalTime(2026, 12, 1, 23, 0, 0));
    window_->tmr_DayProc_Timer();
    kit::SwitchTimer(true);
    EXPECT_TRUE(watch.seen.empty());
    // Ten minutes late the close is still owed and runs; at 23:11 the day is already recorded, so
    // the last tick leaves it alone.
    clock_.set(platform::makeLocalTime(2026, 12, 1, 23, 10, 0));
    window_->tmr_DayProc_Timer();
    clock_.set(platform::makeLocalTime(2026, 12, 1, 23, 11, 0));
    window_->tmr_DayProc_Timer();
    // A single pair of captions means a single run. Unlike the result send, the close drops the
    // bracketed user from the title, both while it runs and afterwards.
    EXPECT_EQ(watch.seen, (std::vector<std::string>{"PallexoII(STD) - <自動処理：日次処理中...> (disabled)",
                                                    "PallexoII(STD) (disabled)"}));
    EXPECT_EQ(one("SELECT key_value FROM t_sysconfig WHERE key_id = 'HX7K_AUTOCLOSEDATE'"), "2026/12/01");
    EXPECT_TRUE(main_.isEnabled());
}

// A clock the program is given after the window was made (as a run on a
// shifted clock gives it) is the one the ticks read.
TEST_P(AutoPlan, TheTicksReadTheClockTheProgramHasNow)
{
    writeSettings(root_, "[SYSTEM]\nAUTOPROC=1\nDAYPROCTIME=23:00:00\nWATCH=0\nFACTWATCH=0\nFACTWATCH_COMBI=0\n"
                         "[DAYPROCESS]\n");
    open();
    MainWindowWatch watch(main_);
    // Ten seconds past the close time, while clock_ still stands at noon. A window that had kept
    // the clock from its opening would read 12:00 and not run the close.
    platform::FixedClock night{platform::makeLocalTime(2026, 12, 1, 23, 0, 10)};
    frame::program().clock = &night;
    window_->tmr_DayProc_Timer();
    // night is a local of this test, so the program's pointer has to leave it before the test
    // ends; TearDown would come too late.
    frame::program().clock = &clock_;
    EXPECT_EQ(watch.seen, (std::vector<std::string>{"PallexoII(STD) - <自動処理：日次処理中...> (disabled)",
                                                    "PallexoII(STD) (disabled)"}));
    EXPECT_EQ(one("SELECT key_value FROM t_sysconfig WHERE key_id = 'HX7K_AUTOCLOSEDATE'"), "2026/12/01");
}

// The automatic close with the result send, history and clean-up chosen,
// the goods-in results refused by the server: nobody is asked, the box
// goes to the task log's unattended channel with its default answer, and
// every line stays for the next close.
TEST_P(AutoPlan, TheAutomaticCloseAsksNobodyAndKeepsUnsentLines)
{
    db_->exec("INSERT INTO t_item (code, type, name, deleteflag) VALUES ('P1', 'A', '部品一', '0')");
    db_->exec("INSERT INTO t_input (orderno, indexno, item_code, item_type, denotenum, realnum, status, typeflag, "
              "lotno, stock_no, cell_no, mix_no, orderdate, supply_code, realdate, operateid) VALUES ('A', 1, 'P1', "
              "'A', 4, 4, '3', '0', '', '01', '010101', '1', '2026-02-01 00:00:00', 'S1', '2026-02-02 15:30:00', "
              "'op')");
    std::string captions;
    for (int i = 1; i <= 30; ++i) captions += (i > 1 ? ",項目" : "項目") + std::to_string(i);
    // Steps 1, 5 and 6 are chosen with "0". The goods-in results go to an FTP address on this
    // machine at a port where the connection is expected to be refused, so the send fails without
    // needing a network.
    writeSettings(root_, "[SYSTEM]\nAUTOPROC=1\nDAYPROCTIME=23:00:00\nWATCH=0\nFACTWATCH=0\nFACTWATCH_COMBI=0\n"
                         "NUMPRECISION=2\nFACTFROMIODETAIL=0\n[DAYPROCESS]\n1DPITEM=0\n5DPITEM=0\n6DPITEM=0\n"
                         "[FACTGETSET]\nMETHODOUT=2\n[PATH]\nIOPERATE=ftp://127.0.0.1:1/in.txt\n[FTPSET]\n"
                         "IP=127.0.0.1\nACCOUNT=u\nPASSWORD=p\nPORT=1\n[SET]\n" +
                             exchange::FormatKey(*exchange::ExchangeKindOfMode(3)) + "=0\n3SETDATA=" + captions +
                             "\n[CSV_COL]\nINFACT_COL=1,8\n");
    open();
    std::vector<std::string> unattendedBoxes;
    // The callback writes to a local vector, so an empty one replaces it below before that vector
    // goes away.
    platform::ui::setUnattendedLog([&](const platform::ui::MessageRequest& r, platform::ui::Button) {
        unattendedBoxes.push_back(r.text);
    });
    // With no responder the box takes the unattended path instead of being answered by the test's
    // own responder, which is kept and put back right after the tick.
    platform::ui::MessageResponder* tests = platform::ui::setResponder(nullptr);
    // Twenty seconds before the set time of 23:00:00, and this tick already runs the close: it
    // need not wait for the full minute.
    clock_.set(platform::makeLocalTime(2026, 12, 1, 22, 59, 40));
    window_->tmr_DayProc_Timer();
    platform::ui::setResponder(tests);
    platform::ui::setUnattendedLog([](const platform::ui::MessageRequest&, platform::ui::Button) {});
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_FALSE(unattendedBoxes.empty()) << "the refused send's box went to the unattended log";
    // History and clean-up were chosen too, yet the unsent line is neither copied nor deleted: the
    // failed send holds back the steps that would remove it.
    EXPECT_EQ(count("t_input"), "1");
    EXPECT_EQ(count("t_history"), "0");
    bool said = false;
    for (const auto& l : log_.lines) said = said || (l.category == "ER" && l.text == closing::kResultsKeptBack);
    EXPECT_TRUE(said);
    EXPECT_TRUE(main_.isEnabled());
    EXPECT_FALSE(platform::ui::unattended());
}

// The close's backup is the installation's own script, waited for: the
// folder reaches it as one argument whatever it holds (here a command and
// quotes, which nothing runs), and the copy reads back.
TEST_P(AutoPlan, TheBackupIsTheInstallationsScriptIntoTheFolderAsWritten)
{
    using platform::testing::shellQuoted;
    for (const char* f : {"Backup.sh", "database-info.sh"})
        std::filesystem::copy_file(platform::testing::buildExeDir() / f, root_.exe() / f);
    db_->exec("INSERT INTO t_item (code, type, name, deleteflag) VALUES ('P1', 'A', '部品一', '0')");
    // The name holds a blank, a command and quotes. If a shell expanded it, a file called made
    // would appear; if it were split at the blanks, the copy would land in another folder.
    const std::filesystem::path folder = root_.path() / "night $(touch made) 'x'";
    writeSettings(root_, "[DataSource]\nDSN=" + db_->dsn() + "\nUID=\nPWD=\nDBTYPE=" +
                             std::to_string(db_->dbType()) +
                             "\n[SYSTEM]\nAUTOPROC=1\nDAYPROCTIME=23:00:00\nWATCH=0\nFACTWATCH=0\nFACTWATCH_COMBI=0\n"
                             "[DAYPROCESS]\n7DPITEM=0\n[PATH]\nBACKUP=" + folder.string() + "\n");
    // Replaces the host from SetUp, whose backup is null, with the program's real one, which waits
    // for the script to end. The copy can therefore be looked for straight after the tick.
    SetAutoPlanHost({.mainWindow = [this] { return &main_; },
                     .pauseTriggerTick = [](bool) {},
                     .runBackup = &mainwindow::runBackupAndWait});
    open();
    clock_.set(platform::makeLocalTime(2026, 12, 1, 23, 0, 10));
    window_->tmr_DayProc_Timer();

    const bool sqlite = db_->dialect() == Dialect::SQLite;
    const std::filesystem::path copy = folder / (sqlite ? "PallexoII.db" : "PallexoII.dump");
    // An assertion that stops the test, since the steps below read this file; the script's own log
    // is shown when it is not there.
    ASSERT_TRUE(std::filesystem::is_regular_file(copy))
        << platform::testing::readFile(root_.tmp() / "Backup.log");
    std::string read;
    // This command does go through a shell, so the path has to be quoted. The SQLite copy is
    // queried for the item's name; the PostgreSQL dump is listed and must hold the data of t_item.
    EXPECT_TRUE(platform::testing::commandOutput(
        sqlite ? "sqlite3 -readonly " + shellQuoted(copy.string()) + " 'SELECT name FROM t_item'"
               : "pg_restore --list " + shellQuoted(copy.string()),
        read))
        << read;
    if (sqlite)
        EXPECT_EQ(read, "部品一\n");
    else
        EXPECT_NE(read.find("TABLE DATA public t_item"), std::string::npos) << read;
    // The folders in which the command could have left its file: the installation's root, its
    // program folder and the backup folder itself.
    for (const std::filesystem::path& where : {root_.path(), root_.exe(), folder})
        EXPECT_FALSE(std::filesystem::exists(where / "made")) << where;
    for (const auto& l : log_.lines) EXPECT_NE(l.category, "ER") << l.text;
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_TRUE(main_.isEnabled());
}

// The automatic close's report and backup steps through the recording
// stand-in engine and a backup that answers with its exit code: a day with
// only urgent goods-in lines prints the urgent report under its head record
// and nothing for the planned one; a report without its format is skipped
// and the backup still runs; a backup that fails says so in the task log.
class AutoClosePrint : public AutoPlan {
protected:
    void SetUp() override
    {
        AutoPlan::SetUp();
        if (!db_) return;
        // The recording library takes the real engine's file name in the test's program folder, so
        // the program loads it in the usual way.
        std::filesystem::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
        // The format folder exists in all of these tests, so in the missing-format test it is the
        // file alone that is absent.
        std::filesystem::create_directories(root_.rft());
        db_->exec("INSERT INTO t_item (code, type, name, deleteflag) VALUES ('P1', 'A', '部品一', '0')");
        // Typeflag '2' makes the line urgent, where the other tests use '0'. It was finished at
        // 15:30 on the day being closed, so it belongs in that day's report.
        db_->exec("INSERT INTO t_input (orderno, indexno, item_code, item_type, denotenum, realnum, status, typeflag, "
                  "lotno, stock_no, cell_no, mix_no, orderdate, supply_code, realdate, operateid) VALUES ('U1', 1, "
                  "'P1', 'A', 4, 4, '3', '2', '', '01', '010101', '1', '2026-12-01 00:00:00', 'S1', "
                  "'2026-12-01 15:30:00', 'op')");
    }
    void TearDown() override
    {
        // The engine was loaded from the test's own folder, so it is closed before the base clears
        // up. This also runs when SetUp returned early and no engine was opened.
        frame::printEngine().close();
        AutoPlan::TearDown();
    }
    // The close at 23:00 with the goods-in day report and the backup chosen.
    void closeWith(bool formatThere, int backupCode)
    {
        // The setting names inday.fmt either way; the flag decides whether the file exists. Its
        // content does not matter to an engine that just records its calls.
        if (formatThere) std::ofstream(root_.rft() / "inday.fmt") << "format";
        // Step 2 is the goods-in day report and step 7 the backup. The four memo texts are the
        // ones looked for in the report's head record.
        writeSettings(root_, "[SYSTEM]\nAUTOPROC=1\nDAYPROCTIME=23:00:00\nWATCH=0\nFACTWATCH=0\nFACTWATCH_COMBI=0\n"
                             "NUMPRECISION=2\n[DAYPROCESS]\n2DPITEM=0\n7DPITEM=0\n[Format]\nInputDayReport=inday.fmt\n"
                             "[MEMOSET]\n1INPUTMEMO=備考一\n2INPUTMEMO=備考二\n3INPUTMEMO=備考三\n4INPUTMEMO=備考四\n");
        SetAutoPlanHost({.mainWindow = [this] { return &main_; },
                         .pauseTriggerTick = [](bool) {},
                         .runBackup = [this, backupCode] {
                             // Counting the calls apart from the answer lets a test tell a backup
                             // that failed from one that never ran.
                             ++backups_;
                             return backupCode;
                         }});
        open();
        clock_.set(platform::makeLocalTime(2026, 12, 1, 23, 0, 10));
        window_->tmr_DayProc_Timer();
    }
    std::vector<std::string> calls(const char* entry) const
    {
        std::vector<std::string> out;
        // Matches at the start of the recorded line only, so asking for YvSetPrintData does not
        // bring in YvSetPrintHeadData. The calls keep their recorded order.
        for (const std::string& c : kit::testing::RecordedEngineCalls(root_))
            if (c.rfind(entry, 0) == 0) out.push_back(c);
        return out;
    }
    std::vector<std::string> errors() const
    {
        std::vector<std::string> out;
        // Warnings, category WR, are left out: a skipped report does not count as an error here.
        for (const auto& l : log_.lines)
            if (l.category == "ER") out.push_back(l.text);
        return out;
    }
    int backups_ = 0;
};

TEST_P(AutoClosePrint, OnlyTheUrgentReportPrintsUnderItsHead)
{
    closeWith(true, 0);
    const std::vector<std::string> formats = calls("YvSetFmtDbs");
    // Collects engine calls, log lines and boxes just for the failure message, to show which step
    // went another way.
    std::string seen;
    for (const std::string& c : kit::testing::RecordedEngineCalls(root_)) seen += c + "\n";
    for (const auto& l : log_.lines) seen += l.category + " " + l.text + "\n";
    for (const std::string& b : boxTexts()) seen += "box " + b + "\n";
    ASSERT_EQ(formats.size(), 1u) << "the planned report had no rows\n" << seen;
    EXPECT_NE(formats[0].find("Rft/inday.fmt"), std::string::npos) << formats[0];
    const std::vector<std::string> heads = calls("YvSetPrintHeadData");
    ASSERT_EQ(heads.size(), 1u);
    // The four memos come first, then two empty fields, then the mark 緊急 that tells the urgent
    // report from the planned one.
    EXPECT_NE(heads[0].find("\"備考一\",\"備考二\",\"備考三\",\"備考四\",\"\",\"\",\"緊急\""), std::string::npos)
        << heads[0];
    const std::vector<std::string> data = calls("YvSetPrintData");
    ASSERT_EQ(data.size(), 1u);
    EXPECT_NE(data[0].find("\"U1\""), std::string::npos) << data[0];
    // calls() returns lines that begin with the 14 letters of YvSetPrintData, so taking 3 from the
    // size cannot go below zero.
    EXPECT_EQ(data[0].substr(data[0].size() - 3), ", 1");
    EXPECT_EQ(calls("YvPrintLabel").size(), 1u);
    EXPECT_EQ(backups_, 1);
    EXPECT_TRUE(errors().empty());
    EXPECT_TRUE(boxTexts().empty());
}

TEST_P(AutoClosePrint, AMissingFormatSkipsTheReportAndTheBackupStillRuns)
{
    closeWith(false, 0);
    EXPECT_TRUE(calls("YvPrintLabel").empty());
    EXPECT_TRUE(calls("YvSetPrintData").empty());
    EXPECT_EQ(backups_, 1);
    EXPECT_TRUE(boxTexts().empty());
    bool said = false;
    // A missing format is logged as a warning that names the setting, InputDayReport, so the
    // reader knows which entry to look at.
    for (const auto& l : log_.lines) said = said || (l.category == "WR" && l.text.find("InputDayReport") != std::string::npos);
    EXPECT_TRUE(said);
}

TEST_P(AutoClosePrint, AFailedBackupIsSaidInTheTaskLog)
{
    // The format is there, so the report step has what it needs and the exit code 3 is the fault
    // under test; the log line must repeat that code.
    closeWith(true, 3);
    EXPECT_EQ(backups_, 1);
    bool said = false;
    for (const std::string& e : errors()) said = said || e.find("終了コード 3") != std::string::npos;
    EXPECT_TRUE(said);
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_TRUE(main_.isEnabled());
}

// Each test runs once on SQLite and once on PostgreSQL, with the database's name in the test's
// name.
INSTANTIATE_TEST_SUITE_P(Unattended, AutoClosePrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

INSTANTIATE_TEST_SUITE_P(Unattended, AutoPlan, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

}  // namespace
}  // namespace unattended
