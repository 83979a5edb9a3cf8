// The night of an installation with nobody there, end to end: PallexoII
// started as its own process on a root that scripts/make-install laid out,
// on a virtual display, under libfaketime running its clock twenty times as
// fast from 22:57 of today. The operator logs in (typed into the login
// screen as keys) and touches nothing more. A host instruction file and a
// result file wait, the loopback FTP server is up and the close is due at
// 23:00. By itself the program then imports the instruction lines, imports
// the result file and backs it up, sends the finished results to the
// server and closes the day once, with its day report printed as label
// pictures in Tmp/Print and its backup written; each is seen in the
// database, on the server, in Tmp/Print and in the task log.
#include "platform/oracle.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "warehouse/frame/settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::testing::commandOutput;
using platform::testing::readFile;
using platform::testing::shellQuoted;
using platform::testing::writeFile;

constexpr const char* kAdminPassword = "night7";
// How fast the program's clock runs, and the longest a step of the night
// may take in real time before the test gives up on it.
constexpr int kSpeedUp = 20;
constexpr auto kStepLimit = std::chrono::seconds(90);

// A program started with extra environment, its output into a file; ended
// (TERM, then KILL) when the object goes. With a display pipe, the child's
// descriptor 3 is its write end (Xvfb -displayfd 3).
class Process {
public:
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& log,
            int* displayPipe = nullptr)
    {
        int pipeFds[2] = {-1, -1};
        if (displayPipe && ::pipe(pipeFds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // Ended with the test, however the test ends.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (out >= 0) {
                ::dup2(out, 1);
                ::dup2(out, 2);
            }
            if (displayPipe) {
                ::close(pipeFds[0]);
                ::dup2(pipeFds[1], 3);
            }
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
        if (displayPipe) {
            ::close(pipeFds[1]);
            *displayPipe = pipeFds[0];
        }
    }
    ~Process() { stop(); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return pid_ > 0; }
    bool running()
    {
        if (pid_ <= 0) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == 0) return true;
        pid_ = -1;
        return false;
    }
    void stop()
    {
        if (!running()) return;
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 100 && running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (running()) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// Waits until done() holds, looking every 100 ms; false when it did not
// within kStepLimit.
bool waitUntil(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + kStepLimit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

std::string run(const std::string& cmd)
{
    std::string out;
    return commandOutput(cmd + " 2>&1", out) ? out : "failed: " + cmd + ": " + out;
}

// The sanitizer's options of this run, to which a child's are added.
std::string asanOptions()
{
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (options && *options ? std::string(options) + ":" : "");
}

bool have(const char* program)
{
    std::string out;
    return commandOutput(std::string("command -v ") + program + " > /dev/null", out);
}

class Night : public ::testing::Test {
protected:
    fs::path root() const { return dir_.path() / "root"; }
    fs::path db() const { return root() / "Dat" / "PallexoII.db"; }
    // One value of a query on the installation's database, read by sqlite3.
    std::string one(const std::string& sql) const
    {
        std::string out;
        if (!commandOutput("sqlite3 " + shellQuoted(db().string()) + " " + shellQuoted(sql) + " 2>&1", out))
            return "sqlite3 failed: " + out;
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        return out;
    }
    void exec(const std::string& sql) const { ASSERT_EQ(one(sql), "") << sql; }
    // Every line of the task log's files, as UTF-8.
    std::string taskLog() const
    {
        std::string all;
        std::error_code ec;
        const fs::path log = root() / "PALLEXO2LOG";
        for (fs::recursive_directory_iterator it(log, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file()) all += platform::text::utf8(readFile(it->path()));
        return all;
    }
    static std::size_t count(const std::string& text, const std::string& what)
    {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
        return n;
    }
    std::size_t labelPictures() const
    {
        std::size_t n = 0;
        std::error_code ec;
        for (fs::directory_iterator it(root() / "Tmp" / "Print", ec), end; !ec && it != end; it.increment(ec)) ++n;
        return n;
    }

    platform::testing::TempDir dir_;
};

TEST_F(Night, TheProgramRunsTheNightByItself)
{
    for (const char* program : {"faketime", "Xvfb", "xdotool", "sqlite3"})
        ASSERT_TRUE(have(program)) << program << " is missing: run scripts/deps";
    FTP_TEST_OR_SKIP(ftp);
    ASSERT_EQ(run(shellQuoted(MAKE_INSTALL) + " " + shellQuoted(root().string()) + " --build " +
                  shellQuoted(BUILD_DIR) + " --admin-password " + kAdminPassword + " > /dev/null")
                  .find("failed"),
              std::string::npos);

    // Today, as the program's clock will have it from 22:57.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char day[16];
    std::strftime(day, sizeof day, "%Y-%m-%d", &local);
    char slashed[16];
    std::strftime(slashed, sizeof slashed, "%Y/%m/%d", &local);
    char dayOfMonth[4];
    std::strftime(dayOfMonth, sizeof dayOfMonth, "%d", &local);

    // The masters, and a goods-in line finished this evening for the send
    // and the day report.
    exec("INSERT INTO t_stock (stockno, name, type, maxmix, cellflag, mixflag) VALUES ('01', '部品倉庫', '1', 3, '0', '0')");
    exec("INSERT INTO t_item (code, type, name, stock_no, cellno, deleteflag) VALUES ('B100', '', 'ボルト', '01', "
         "'010101', '0')");
    exec("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', '010101', '1')");
    exec(std::string("INSERT INTO t_input (orderno, indexno, item_code, item_type, denotenum, realnum, status, "
                     "typeflag, lotno, stock_no, cell_no, mix_no, orderdate, realdate, operateid) VALUES ('NIGHT', 1, "
                     "'B100', '', 3, 3, '3', '2', '', '01', '010101', '1', '") +
         day + " 00:00:00', '" + day + " 21:00:00', 'admin')");

    // The host's files: an instruction line, and a result file of one line.
    const fs::path host = dir_.path() / "host";
    fs::create_directories(host);
    writeFile(host / "in.csv", platform::text::cp932("IN-3,B100,,7\r\n"));
    const fs::path results = host / "INFACT.CSV";
    writeFile(results, "B100,,12\r\n");
    const fs::path backup = dir_.path() / "night backup";
    const std::string folder = "night-run-" + std::to_string(::getpid());
    fs::create_directories(ftp->root / folder);
    const fs::path sent = ftp->root / folder / "results-in.csv";
    std::string captions;
    for (int i = 1; i <= 30; ++i) captions += (i > 1 ? ",項目" : "項目") + std::to_string(i);
    std::vector<frame::SettingWrite> settings = {
        {"SYSTEM", "AUTOPROC", "1"}, {"SYSTEM", "DAYPROCTIME", "23:00:00"}, {"SYSTEM", "WATCH", "1"},
        {"SYSTEM", "WATCHTIMER", "1"}, {"SYSTEM", "FACTWATCH", "1"}, {"SYSTEM", "FACTWATCHTIMER", "3"},
        {"SYSTEM", "FACTWATCH_COMBI", "0"}, {"SYSTEM", "TIMER", "1"},
        {"PATH", "BACKUP", backup.string()}, {"PATH", "IDESIGNATION", (host / "in.csv").string()},
        {"PATH", "GIOPERATE", results.string()},
        {"PATH", "IOPERATE", "ftp://" + ftp->host + "/" + folder + "/results-in.csv"},
        {"CSV_COL", "INPLAN_COL", "1,8,9,13"}, {"CSV_COL", "INFACT_GET_COL", "8,9,13"},
        {"CSV_COL", "INFACT_COL", "1,8"}, {"FACTGETSET", "IIPMODE", "0"}, {"FACTGETSET", "METHODOUT", "2"},
        {"FTPSET", "IP", ftp->host}, {"FTPSET", "ACCOUNT", ftp->user}, {"FTPSET", "PASSWORD", ftp->password},
        {"FTPSET", "PORT", std::to_string(ftp->port)}, {"SET", "SENDSET3", "0"}, {"SET", "3SETDATA", captions}};
    // The close: the goods-in day report (2) and the backup (7).
    for (int i = 1; i <= 10; ++i)
        settings.push_back({"DAYPROCESS", frame::StartupKeyName("DAYPROCESS", "DPITEM", i), i == 2 || i == 7 ? "0" : "1"});
    ASSERT_TRUE(frame::WriteSettings(settings, (root() / "Ini" / "KSB.ini").string()));

    // The display, then the program on the fast clock.
    int displayPipe = -1;
    Process display({"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"}, {},
                    dir_.path() / "xvfb.log", &displayPipe);
    ASSERT_TRUE(display.started());
    std::string number;
    for (char c; ::read(displayPipe, &c, 1) == 1 && c != '\n';) number += c;
    ::close(displayPipe);
    ASSERT_FALSE(number.empty()) << readFile(dir_.path() / "xvfb.log");
    const std::string displayName = ":" + number;
    const std::string x = "DISPLAY=" + displayName + " xdotool ";
    const fs::path programLog = dir_.path() / "program.log";
    Process program({"faketime", "-f", std::string("@") + day + " 22:57:00 x" + std::to_string(kSpeedUp),
                     (root() / "Exe" / "PallexoII").string()},
                    {"DISPLAY=" + displayName, "QT_QPA_PLATFORM=xcb", "ODBCINI=" + (root() / "Ini" / "odbc.ini").string(),
                     // libfaketime comes before the sanitizer's runtime;
                     // the X keyboard library gives strndup a length past
                     // its buffer's end, which strndup allows (it stops at
                     // the NUL), but the strict string check does not.
                     asanOptions() + "verify_asan_link_order=0:strict_string_checks=0"},
                    programLog);
    ASSERT_TRUE(program.started());

    // The operator logs in: the pointer on the login screen (a display
    // without a window manager gives the keys to the window under it), the
    // user, Enter, the password, Enter.
    std::string login;
    ASSERT_TRUE(waitUntil([&] {
        login.clear();
        return !program.running() ||
               commandOutput(x + "search --onlyvisible --classname PallexoII 2>/dev/null", login);
    }) && program.running())
        << "the login screen did not open: " << readFile(programLog);
    login = login.substr(0, login.find('\n'));
    run(x + "mousemove --window " + login + " 20 20");
    run(x + "type --delay 20 admin");
    run(x + "key Return");
    run(x + "type --delay 20 " + kAdminPassword);
    run(x + "key Return");
    ASSERT_TRUE(waitUntil([&] {
        std::string windows;
        return commandOutput(x + "search --onlyvisible --name 'admin' 2>/dev/null", windows);
    })) << "the main window did not open: " << readFile(programLog);

    // Nobody touches it from here.
    EXPECT_TRUE(waitUntil([&] { return one("SELECT count(*) FROM t_input WHERE orderno = 'IN-3'") == "1"; }))
        << "the instruction line did not arrive: " << taskLog();
    EXPECT_TRUE(waitUntil([&] { return fs::exists(host / (std::string(dayOfMonth) + "INFACT.CSV")); }))
        << "the result file was not imported";
    EXPECT_TRUE(waitUntil([&] {
        return one("SELECT key_value FROM t_sysconfig WHERE key_id = 'HX7K_AUTOCLOSEDATE'") == slashed;
    })) << "the day did not close";
    EXPECT_TRUE(waitUntil([&] { return fs::exists(sent) && !readFile(sent).empty(); }))
        << "the results did not reach the server";
    // One more instruction file, and its arrival: a tick of both timers
    // (they tick together) after 23:01, when the close's window has passed.
    writeFile(host / "in.csv", platform::text::cp932("IN-4,B100,,2\r\n"));
    EXPECT_TRUE(waitUntil([&] { return one("SELECT count(*) FROM t_input WHERE orderno = 'IN-4'") == "1"; }))
        << "the second instruction file did not arrive";
    EXPECT_TRUE(program.running()) << readFile(programLog);
    program.stop();

    EXPECT_EQ(one("SELECT item_code || ',' || CAST(denotenum AS integer) || ',' || status FROM t_input WHERE "
                  "orderno = 'IN-3'"),
              "B100,7,0");
    EXPECT_FALSE(fs::exists(results));
    EXPECT_EQ(readFile(host / (std::string(dayOfMonth) + "INFACT.CSV")), "B100,,12\r\n") << "the result file's backup";
    EXPECT_EQ(one("SELECT count(*) FROM t_input WHERE item_code = 'B100' AND CAST(realnum AS integer) = 12"), "1")
        << "the result line";
    EXPECT_EQ(readFile(sent), "NIGHT,B100\r\n");
    EXPECT_EQ(one("SELECT count(*) FROM t_history WHERE orderno = 'NIGHT'"), "1");
    EXPECT_EQ(one("SELECT count(*) FROM t_input WHERE orderno = 'NIGHT'"), "0");
    EXPECT_GT(labelPictures(), 0u) << "the day report printed no label picture";
    // The close's backup reads back as the installation's database, with
    // the part it held before the night (the ticks may bring the
    // instruction line before or after the close).
    std::string copied;
    EXPECT_TRUE(commandOutput("sqlite3 -readonly " + shellQuoted((backup / "PallexoII.db").string()) +
                                  " \"SELECT name FROM t_item WHERE code = 'B100'\"",
                              copied));
    EXPECT_EQ(copied, "ボルト\n") << "the close's backup";
    // The task log: the close ran its two steps once, the backup by the
    // installation's script into the folder chosen.
    const std::string log = taskLog();
    EXPECT_EQ(count(log, "自動日次処理を終了しました（実行した処理 2 件）。"), 1u) << log;
    EXPECT_EQ(count(log, "Backup.sh " + backup.string() + "/"), 1u) << log;
}

}  // namespace
