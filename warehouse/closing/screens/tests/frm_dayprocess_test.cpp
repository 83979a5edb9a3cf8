// The daily close screen on both databases over a fixture day: with every
// switch "0" the prints reach the recording engine, the send files are
// written, the history holds what an independent query gives, the working
// tables keep only the open lines, OALLOWANCECASE is "0" and the backup
// reads back; switches "1" and "2" as the rows show them; a refused upload
// runs no history copy and no clean-up; the busy state ends on every path.
#include "warehouse/closing/screens/frm_dayprocess.h"

#include "../../goodslines/tests/label_recorder.h"
#include "exchange_fixture.h"
#include "label_pictures.h"
#include "labelformat/tests/installed_formats.h"
#include "platform/ini.h"
#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "real_engine.h"
#include "record_fixture.h"
#include "screen_fixture.h"
#include "warehouse/closing/day_close_steps.h"
#include "warehouse/closing/day_close_work.h"
#include "warehouse/exchange/layouts.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/kit/input.h"
#include "warehouse/mainwindow/maintenance.h"

#include <QPushButton>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace closing {
namespace {

namespace fs = std::filesystem;
using namespace exchange::testing;
using platform::testing::readFile;
using records::testing::Dialect;

// A loopback port that nothing listens on.
int closedLoopbackPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

// What a client program prints, with its exit code.
std::string clientOutput(const std::string& cmd, int& code)
{
    std::FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
    std::string text;
    if (!p) return text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) text.append(buffer, n);
    code = ::pclose(p);
    return text;
}

template <class Param>
class DayCloseScreen : public records::testing::RecordDbTest<Param> {
protected:
    void SetUp() override
    {
        records::testing::RecordDbTest<Param>::SetUp();
        if (!this->db_) return;
        openEngine();
        fs::create_directories(this->root_.rft());
        std::ofstream(this->root_.rft() / "list.fmt") << "format";
        for (const char* f : {"Backup.sh", "database-info.sh"})
            fs::copy_file(platform::testing::buildExeDir() / f, this->root_.exe() / f);
        fillDay();
        SetDayCloseHost({.mainWindow = [this] { return &main_; },
                         .pauseTriggerTick = [this](bool p) { pauses_.push_back(p); },
                         .runBackup = &mainwindow::runBackupAndWait,
                         .stocktakingDifferences = nullptr});
    }
    void TearDown() override
    {
        SetDayCloseHost({});
        closeEngine();
        records::testing::RecordDbTest<Param>::TearDown();
    }
    // The recording stand-in engine, unless a test prints through another.
    virtual void openEngine()
    {
        fs::copy_file(RECORDING_ENGINE, this->root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(this->root_.exe()));
    }
    virtual void closeEngine() { frame::printEngine().close(); }
    void fillDay()
    {
        this->db_->exec("INSERT INTO t_item (code, type, name, deleteflag) VALUES ('P1', 'A', '部品一', '0')");
        this->db_->exec(
            "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) VALUES "
            "('01', '010101', 'P1', 'A', 'L1', 10)");
        const std::string rest =
            " (orderno, indexno, typeflag, item_code, item_type, lotno, cell_no, denotenum, realnum, status, groupno, "
            "orderdate, period, stock_no, mix_no, reason_code, operateid, realdate) VALUES ";
        for (const char* table : {"t_input", "t_output"})
            this->db_->exec(
                std::string("INSERT INTO ") + table + rest +
                "('R1', 1, '0', 'P1', 'A', '', '010101', 4, 4, '3', 'G1', '2026-02-03 00:00:00', '', '01', '1', "
                "'101', 'op', '2026-02-03 08:30:00'), "
                "('R1', 2, '0', 'P1', 'A', '', '010101', 2, 0, '0', 'G1', '2026-02-03 00:00:00', '', '01', '1', "
                "'101', '', NULL)");
    }
    // KSB.ini with every switch at value, the two parts' result files and
    // the stock file at path (empty: none), and the backup folder.
    void settings(const std::string& value, const std::string& resultPath = "", const std::string& more = "")
    {
        std::string s = "[DataSource]\nDSN=" + this->db_->dsn() +
                        "\nUID=\nPWD=\nDBTYPE=" + std::to_string(this->db_->dbType()) + "\n[DAYPROCESS]\n";
        for (int i = 1; i <= 10; ++i) s += std::to_string(i) + "DPITEM=" + value + "\n";
        s += "[Format]\n";
        for (const char* k :
             {"InputDayReport", "OutputDayReport", "InputNumDayReport", "OutputNumDayReport", "OutputLackList"})
            s += std::string(k) + "=list.fmt\n";
        s += "[FACTGETSET]\nMETHODOUT=2\nOALLOWANCECASE=1\nOIWRMODE=1\nOOWRMODE=1\n[PATH]\nIOPERATE=" +
             (resultPath.empty() ? sendFile("in") : resultPath) + "\nOOPERATE=" + sendFile("out") +
             "\nOINQUIRY=" + sendFile("stock") + "\nBACKUP=" + backupFolder().string() +
             "\nDIFFLISTPATH=" + diffListPath_ + "\n[SET]\n";
        std::string captions;
        for (int i = 1; i <= 30; ++i) captions += (i > 1 ? ",項目" : "項目") + std::to_string(i);
        for (int mode : {3, 4, 6})
            s += FormatKey(*exchange::ExchangeKindOfMode(mode)) + "=0\n" + std::to_string(mode) +
                 "SETDATA=" + captions + "\n";
        s += "[CSV_COL]\nINFACT_COL=1,3,8,14\nOUTFACT_COL=1,3,8,14\nINQUIRY_SEND_COL=3,7\n" + more;
        writeSettings(this->root_, s);
    }
    // The KSB.ini and the formats of an installation that make-install
    // has just laid out, on this test's database and backup folder.
    void installedSettings()
    {
        ASSERT_TRUE(labelformat::testing::TakeNewInstallation(this->root_, this->db_->dsn(), this->db_->dbType()));
        platform::ini::writeString(ksb(), "PATH", "BACKUP", backupFolder().string());
        frame::program().settings.load(frame::program().paths.settingsFile);
    }
    std::string ksb() const { return (this->root_.ini() / "KSB.ini").string(); }
    std::string sendFile(const std::string& stem) const { return (this->root_.dat() / (stem + ".txt")).string(); }
    fs::path backupFolder() const { return this->root_.path() / "back up"; }
    std::vector<std::vector<std::string>> oracle(const std::string& sql) const
    {
        return platform::testing::oracleQuery(this->root_, *this->db_, sql);
    }
    std::string caption(const char* button) const
    {
        return screen_->findChild<QPushButton*>(button)->text().toStdString();
    }
    bool enabled(const char* button) const { return screen_->findChild<QPushButton*>(button)->isEnabled(); }
    std::vector<std::string> engineCalls() const { return kit::testing::RecordedEngineCalls(this->root_); }
    void open() { screen_ = std::make_unique<Frm_DayProcess>(kit::ScreenContext{}); }
    // The close's work must leave the busy state whatever happened.
    void expectBusyStateUndone() const
    {
        EXPECT_EQ(pauses_, (std::vector<bool>{true, false}));
        EXPECT_TRUE(kit::SchedulerTimers().enabled());
        EXPECT_TRUE(main_.isEnabled());
        EXPECT_FALSE(enabled("start_btn"));
        EXPECT_TRUE(enabled("SCmd_Exit"));
    }

    QWidget main_;
    std::string diffListPath_;
    std::vector<bool> pauses_;
    std::unique_ptr<Frm_DayProcess> screen_;
};
class DayProcess : public DayCloseScreen<Dialect> {};

constexpr const char* kFinished =
    "SELECT '1', orderno, indexno FROM t_input WHERE status >= '3' UNION ALL "
    "SELECT '2', orderno, indexno FROM t_output WHERE status >= '3' ORDER BY 1, 2, 3";

TEST_P(DayProcess, EveryStepOnClosesTheDay)
{
    settings("0");
    const auto finished = oracle(kFinished);
    ASSERT_EQ(finished.size(), 2u);
    open();
    for (const DayCloseStep& s : DayCloseStepTable) EXPECT_EQ(caption(s.button), kStepNotRun);
    screen_->start_btn_Click();
    EXPECT_TRUE(boxTexts().empty()) << boxTexts().front();
    for (const DayCloseStep& s : DayCloseStepTable) EXPECT_EQ(caption(s.button), kStepDone) << s.caption;
    expectBusyStateUndone();

    // Prints in run order: the planned day report of each side (no urgent
    // line, no empty job) with its progress list; no line shipped short,
    // no lack list.
    std::vector<std::string> heads;
    for (const std::string& c : engineCalls())
        if (c.rfind("YvSetPrintHeadData", 0) == 0) heads.push_back(c);
    ASSERT_EQ(heads.size(), 4u);
    EXPECT_NE(heads[0].find(R"("","","予約")"), std::string::npos) << heads[0];
    EXPECT_NE(heads[1].find(R"(""",""")"), std::string::npos) << heads[1];
    EXPECT_NE(heads[2].find(R"("","","","予約")"), std::string::npos) << heads[2];
    const auto calls = engineCalls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c == "YvPrintLabel"; }), 4);

    EXPECT_EQ(readFile(sendFile("in")), "R1,1,P1,4\r\n");
    EXPECT_EQ(readFile(sendFile("out")), "R1,1,P1,4\r\n");
    EXPECT_EQ(readFile(sendFile("stock")).substr(0, 3), "P1,");
    EXPECT_EQ(oracle("SELECT sag_ku, orderno, indexno FROM t_history ORDER BY 1, 2, 3"), finished);
    for (const char* t : {"t_input", "t_output"})
        EXPECT_EQ(oracle(std::string("SELECT orderno, indexno FROM ") + t),
                  (std::vector<std::vector<std::string>>{{"R1", "2"}}));
    EXPECT_EQ(frame::ReadSetting("FACTGETSET", "OALLOWANCECASE", frame::kTextMode, frame::program().paths.settingsFile)
                  .text(),
              "0");
    // The backup reads back.
    using platform::testing::shellQuoted;
    int code = -1;
    if (db_->dialect() == Dialect::SQLite) {
        const std::string file = (backupFolder() / "PallexoII.db").string();
        EXPECT_EQ(clientOutput("sqlite3 " + shellQuoted(file) + " 'PRAGMA integrity_check'", code), "ok\n");
        EXPECT_EQ(clientOutput("sqlite3 " + shellQuoted(file) + " 'SELECT count(*) FROM t_history'", code), "2\n");
    } else {
        const std::string list =
            clientOutput("pg_restore --list " + shellQuoted((backupFolder() / "PallexoII.dump").string()), code);
        EXPECT_NE(list.find("TABLE DATA public t_history"), std::string::npos) << list;
    }
    EXPECT_EQ(code, 0);
}

TEST_P(DayProcess, ARefusedUploadKeepsEveryLine)
{
    settings("0", "ftp://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/in.txt",
             "[FTPSET]\nIP=127.0.0.1\nACCOUNT=u\nPASSWORD=p\nPORT=21\n");
    open();
    screen_->start_btn_Click();
    EXPECT_EQ(caption("Scmd_Item3"), kStepNotRun);
    EXPECT_EQ(caption("Scmd_Item5"), kStepNotRun);
    EXPECT_EQ(caption("Scmd_Item6"), kStepNotRun);
    EXPECT_EQ(caption("Scmd_Item4"), kStepDone);
    EXPECT_EQ(count("t_history"), "0");
    EXPECT_EQ(count("t_input"), "2");
    EXPECT_EQ(count("t_output"), "2");
    const auto texts = boxTexts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.find("作業履歴登録と作業指示実績の消去を行いませんでした") != std::string::npos;
    }));
    EXPECT_EQ(frame::ReadSetting("FACTGETSET", "OALLOWANCECASE", frame::kTextMode, frame::program().paths.settingsFile)
                  .text(),
              "1");
    expectBusyStateUndone();
}

// Every switch off: 開始 says that nothing will run, and the screen stays
// ready for a close once the settings choose steps.
TEST_P(DayProcess, SwitchesOffRunNothingAndSaySo)
{
    for (const char* value : {"1", "2"}) {
        settings(value);
        const std::size_t callsBefore = engineCalls().size(), boxesBefore = boxTexts().size();
        pauses_.clear();
        open();
        const char* shown = value == std::string("1") ? kStepSwitchedOff : kStepNotRun;
        for (const DayCloseStep& s : DayCloseStepTable) EXPECT_EQ(caption(s.button), shown) << value;
        screen_->start_btn_Click();
        for (const DayCloseStep& s : DayCloseStepTable) EXPECT_EQ(caption(s.button), shown) << value;
        const std::vector<std::string> texts = boxTexts();
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(boxesBefore), texts.end()),
                  std::vector<std::string>{kNothingChosen})
            << value;
        EXPECT_EQ(count("t_history"), "0");
        EXPECT_EQ(count("t_input"), "2");
        EXPECT_FALSE(fs::exists(sendFile("in")));
        EXPECT_FALSE(fs::exists(backupFolder()));
        EXPECT_EQ(engineCalls().size(), callsBefore);
        EXPECT_TRUE(pauses_.empty());
        EXPECT_TRUE(main_.isEnabled());
        EXPECT_TRUE(enabled("start_btn"));
        EXPECT_TRUE(enabled("SCmd_Exit"));
    }
}

// The [Format] keys of the two day reports, in the order the close prints
// them.
constexpr const char* kDayReportKeys[] = {"InputDayReport", "OutputDayReport"};

// One print job as the engine was given it: the format, the head record
// and the data records.
struct PrintJob {
    fs::path format;
    std::string head = {};
    std::vector<std::string> data = {};
    bool printed = false;
};

// The jobs of the recorded calls, each from its format's loading on.
std::vector<PrintJob> printJobs(const std::vector<std::string>& calls)
{
    std::vector<PrintJob> jobs;
    for (const std::string& line : calls) {
        const std::size_t space = line.find(' '), close = line.rfind('"');
        const std::string name = line.substr(0, space);
        const std::string quoted =
            space != std::string::npos && close > space + 1 ? line.substr(space + 2, close - space - 2) : "";
        if (name == "YvSetFmtDbs") jobs.push_back({.format = quoted});
        if (jobs.empty()) continue;
        if (name == "YvSetPrintHeadData") jobs.back().head = quoted;
        if (name == "YvSetPrintData") jobs.back().data.push_back(quoted);
        if (name == "YvPrintLabel") jobs.back().printed = true;
    }
    return jobs;
}

// The KSB.ini and the formats that make-install writes for a new
// installation, on this test's database: its switches choose the history,
// the day reports, the result send, the deletion of finished lines and the
// backup, and a close on it prints both day reports on the installed
// formats (each record as many fields as the format has inputs for it) and
// archives the day.
// A new installation chooses the close method that takes only finished
// lines, and names no send file. Its first close has results to send and
// nowhere to send them: the send is refused in a box and the task log,
// and the history step and the clean-up keep every line for the next
// close. With the send switched off the close takes the finished lines
// and leaves the open ones; a send with nothing to send and nowhere to
// send it reads "処理しない".
TEST_P(DayProcess, TheInstalledSettingsCloseTheDay)
{
    ASSERT_NO_FATAL_FAILURE(installedSettings());
    const std::string expected[] = {"0", "0", "0", "1", "0", "0", "0", "1", "1", "1"};
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(platform::ini::readString(ksb(), "DAYPROCESS", std::to_string(n) + "DPITEM"), expected[n - 1])
            << n << "DPITEM";
    EXPECT_EQ(platform::ini::readString(ksb(), "FACTGETSET", "METHODOUT"), "2");
    const auto finished = oracle(kFinished);
    ASSERT_EQ(finished.size(), 2u);
    const auto button = [](int switchNo) {
        for (const DayCloseStep& s : DayCloseStepTable)
            if (s.switchNo == switchNo) return s.button;
        return "";
    };

    open();
    for (const DayCloseStep& s : DayCloseStepTable)
        EXPECT_EQ(caption(s.button), expected[s.switchNo - 1] == "0" ? kStepNotRun : kStepSwitchedOff) << s.caption;
    screen_->start_btn_Click();
    for (int kept : {5, 1, 6}) EXPECT_EQ(caption(button(kept)), kStepNotRun) << kept << "DPITEM";
    EXPECT_EQ(caption(button(7)), kStepDone) << "the backup";
    EXPECT_EQ(count("t_history"), "0");
    EXPECT_EQ(count("t_input"), "2");
    EXPECT_EQ(count("t_output"), "2");
    const std::vector<std::string> refused = boxTexts();
    ASSERT_GE(refused.size(), 2u);
    EXPECT_NE(refused.front().find("が設定されていないため、送信できません！"), std::string::npos) << refused.front();
    const auto logged = [&](const std::string& text) {
        return std::any_of(log_.lines.begin(), log_.lines.end(), [&](const auto& l) { return l.text == text; });
    };
    EXPECT_TRUE(logged(refused.front())) << "the refusal in the task log";
    EXPECT_TRUE(logged(kResultsKeptBack));

    // The send switched off: the day's finished lines go.
    platform::ini::writeString(ksb(), "DAYPROCESS", "5DPITEM", "1");
    frame::program().settings.load(frame::program().paths.settingsFile);
    const std::size_t callsBefore = engineCalls().size();
    open();
    screen_->start_btn_Click();
    for (const DayCloseStep& s : DayCloseStepTable)
        EXPECT_EQ(caption(s.button), expected[s.switchNo - 1] == "0" && s.switchNo != 5 ? kStepDone : kStepSwitchedOff)
            << s.caption;
    EXPECT_EQ(boxTexts().size(), refused.size()) << "nothing more said";

    // The planned report of each side (the day has one line done on each),
    // each on the format its [Format] key names.
    const std::vector<std::string> calls = engineCalls();
    const std::vector<PrintJob> jobs =
        printJobs(std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(callsBefore), calls.end()));
    ASSERT_EQ(jobs.size(), 2u);
    const char* firstFields[] = {"R1", "010101"};
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        const std::string name = platform::ini::readString(ksb(), "Format", kDayReportKeys[j]);
        ASSERT_FALSE(name.empty()) << kDayReportKeys[j];
        EXPECT_EQ(jobs[j].format, root_.rft() / name) << kDayReportKeys[j];
        const labelformat::testing::Inputs inputs =
            labelformat::testing::InputsOf(platform::testing::readFile(root_.rft() / name));
        ASSERT_TRUE(inputs.read && inputs.repeats) << name;
        const std::vector<std::string> head = goodslines::testing::strictCsv(jobs[j].head);
        EXPECT_EQ(head.size(), inputs.head) << name << ": " << jobs[j].head;
        EXPECT_EQ(head.empty() ? "" : head.back(), "予約") << jobs[j].head;
        ASSERT_EQ(jobs[j].data.size(), 1u) << name;
        const std::vector<std::string> row = goodslines::testing::strictCsv(jobs[j].data[0]);
        EXPECT_EQ(row.size(), inputs.slot) << name << ": " << jobs[j].data[0];
        EXPECT_EQ(row.empty() ? "" : row[0], firstFields[j]) << jobs[j].data[0];
        EXPECT_TRUE(jobs[j].printed) << name;
    }
    EXPECT_EQ(oracle("SELECT sag_ku, orderno, indexno FROM t_history ORDER BY 1, 2, 3"), finished);
    for (const char* t : {"t_input", "t_output"})
        EXPECT_EQ(oracle(std::string("SELECT orderno, indexno FROM ") + t),
                  (std::vector<std::vector<std::string>>{{"R1", "2"}}))
            << "the open line stays";
    EXPECT_FALSE(fs::is_empty(backupFolder())) << "the backup was written";

    // Nothing left to send, and nowhere to send it.
    platform::ini::writeString(ksb(), "DAYPROCESS", "5DPITEM", "0");
    frame::program().settings.load(frame::program().paths.settingsFile);
    open();
    screen_->start_btn_Click();
    EXPECT_EQ(caption(button(5)), kStepSwitchedOff);
    EXPECT_EQ(caption(button(6)), kStepDone);
    EXPECT_EQ(boxTexts().size(), refused.size());
}

// The close on a new installation through the engine the build made: each
// day report prints on its installed format, a label picture in Tmp/Print
// of the format's size (the day has one line on each side, one label each).
class DayCloseOnTheEngine : public DayCloseScreen<Dialect> {
protected:
    void openEngine() override { engine_.open(root_.exe(), root_.path() / "labels"); }
    void closeEngine() override { engine_.close(); }
    frame::testing::RealEngine engine_;
};

TEST_P(DayCloseOnTheEngine, PrintsBothDayReportsOnTheInstalledFormats)
{
    ASSERT_EQ(std::system("command -v identify > /dev/null"), 0) << "ImageMagick's identify is needed";
    ASSERT_NO_FATAL_FAILURE(installedSettings());
    // The day reports alone: the installation names no send file, so its
    // result send would refuse the day's results.
    platform::ini::writeString(ksb(), "DAYPROCESS", "5DPITEM", "1");
    frame::program().settings.load(frame::program().paths.settingsFile);
    const fs::path pictures = root_.tmp() / "Print";
    fs::create_directories(pictures);
    open();
    screen_->start_btn_Click();
    // The first report says where its pictures went, and no box else.
    EXPECT_EQ(boxTexts(), kit::testing::LabelFolderNotes(root_));
    EXPECT_EQ(caption("Scmd_Item1"), kStepDone);
    EXPECT_EQ(caption("Scmd_Item2"), kStepDone);

    const std::vector<fs::path> printed = kit::testing::FilesIn(pictures);
    ASSERT_EQ(printed.size(), std::size(kDayReportKeys));
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const std::string name = platform::ini::readString(ksb(), "Format", kDayReportKeys[i]);
        EXPECT_EQ(kit::testing::Identify(kit::testing::Label170AsPbm(printed[i], root_.tmp())),
                  labelformat::testing::SheetPicture(platform::testing::readFile(root_.rft() / name)))
            << kDayReportKeys[i] << "=" << name;
    }
}
INSTANTIATE_TEST_SUITE_P(BothDatabases, DayCloseOnTheEngine, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

TEST_P(DayProcess, OpenLinesAskFirstAndNoStopsEverything)
{
    settings("0");
    db_->exec("UPDATE t_input SET status = '2' WHERE indexno = 2");
    open();
    boxes_.then(platform::ui::Button::No);
    screen_->start_btn_Click();
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"完了されていない入出庫指示があります。日次処理を続けますか？"});
    EXPECT_TRUE(pauses_.empty());
    EXPECT_TRUE(enabled("start_btn"));
    EXPECT_EQ(caption("Scmd_Item1"), kStepNotRun);
    EXPECT_EQ(count("t_history"), "0");
}

TEST_P(DayProcess, AFailedBackupLeavesItsRowUnmarked)
{
    settings("1");
    writeSettings(root_, "[DAYPROCESS]\n7DPITEM=0\n[DataSource]\nDSN=nowhere\nDBTYPE=0\n[PATH]\nBACKUP=" +
                             backupFolder().string() + "\n");
    open();
    screen_->start_btn_Click();
    EXPECT_EQ(caption("Scmd_Item7"), kStepNotRun);
    ASSERT_FALSE(boxTexts().empty());
    EXPECT_NE(boxTexts().back().find("バックアップが失敗しました"), std::string::npos) << boxTexts().back();
    expectBusyStateUndone();
}

// The stocktaking difference file of edition YQ, written first from the
// rows the stocktaking records give, whatever the switches say.
struct DiffFileCase {
    std::string name;
    std::string edition;
    std::vector<std::string> rows;  // the stocktaking query's rows
    std::string expected;           // the file afterwards (UTF-8)
};
WMS_CASE_PRINTS_NAME(DiffFileCase)
constexpr const char* kOldDiff = "OLD\r\n";
const DiffFileCase kDiffFiles[] = {
    {"YqWritesEveryLine",
     "YQ",
     {"P1\t12\top\t2026-02-03 08:00:00", "部品二\t3\tx\t2026-02-03"},
     "P1              000000012op20260203\r\n部品二          000000003x 20260203\r\n"},
    {"YqWithoutLinesKeepsTheOldFile", "YQ", {}, kOldDiff},
    {"OtherEditionsWriteNone", "KAV", {"P1\t12\top\t2026-02-03"}, kOldDiff},
    {"ACountTooWideKeepsTheOldFile", "YQ", {"P1\t12\top\t2026-02-03", "P2\t1234567890\top\t2026-02-03"}, kOldDiff},
};
class DiffFile : public DayCloseScreen<std::tuple<Dialect, DiffFileCase>> {};

TEST_P(DiffFile, IsWrittenBeforeTheSteps)
{
    const DiffFileCase& c = std::get<1>(GetParam());
    const std::string path = (root_.dat() / "diff list.txt").string();
    diffListPath_ = path;
    settings("1");
    frame::program().EditionKey = c.edition;
    platform::testing::writeFile(path, kOldDiff);
    int asked = 0;
    DayCloseHost h;
    h.mainWindow = [this] { return &main_; };
    h.stocktakingDifferences = [&] {
        ++asked;
        std::string text = "item_code\trealnum\toperateid\trealdate\r\n";
        for (const std::string& r : c.rows) text += r + "\r\n";
        platform::testing::writeFile(frame::program().paths.queryResultFile, platform::text::cp932(text));
        return static_cast<std::int32_t>(c.rows.size());
    };
    SetDayCloseHost(h);
    open();
    screen_->start_btn_Click();
    EXPECT_EQ(asked, c.edition == "YQ" ? 1 : 0);
    EXPECT_EQ(platform::text::utf8(readFile(path)), c.expected);
    for (const DayCloseStep& s : DayCloseStepTable) EXPECT_EQ(caption(s.button), kStepSwitchedOff);
}
INSTANTIATE_TEST_SUITE_P(Editions, DiffFile, records::testing::onBothDatabases(kDiffFiles),
                         records::testing::DialectCaseName{});

INSTANTIATE_TEST_SUITE_P(BothDatabases, DayProcess, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

}  // namespace
}  // namespace closing
