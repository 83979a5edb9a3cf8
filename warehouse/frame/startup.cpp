#include "warehouse/frame/startup.h"

#include "platform/text.h"
#include "warehouse/frame/column_repair.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

extern char** environ;

namespace frame {
namespace fs = std::filesystem;

namespace {

// Statements of start-up and exit, each in both dialects at one place.
// Dates are bound as "yyyy-mm-dd hh:mm:ss" texts from the program's clock.
// The month is bound as a whole number of months (year x 12 + month). The
// file database's driver hands a bound integer over as text, which SQLite
// orders after every number where no column's type converts it: the cast
// makes it the number again.
const DialectSql kResetMonthlyCounters{
    "UPDATE t_detail SET innum = 0, outnum = 0, updatedate = ? "
    "WHERE updatedate IS NOT NULL AND "
    "CAST(extract(year FROM updatedate) * 12 + extract(month FROM updatedate) AS integer) < ?",
    "UPDATE t_detail SET innum = 0, outnum = 0, updatedate = ? "
    "WHERE updatedate IS NOT NULL AND "
    "CAST(strftime('%Y', updatedate) AS integer) * 12 + CAST(strftime('%m', updatedate) AS integer) "
    "< CAST(? AS integer)"};
// One parent with a repeated order; LIMIT serves both targets.
const DialectSql kFindRepeatedOrder = frame::same(
    "SELECT parent_cd, order_flg, count(*) FROM t_relation GROUP BY parent_cd, order_flg HAVING count(*) > 1 "
    "ORDER BY parent_cd, order_flg LIMIT 1");
const DialectSql kListParentLines =
    frame::same("SELECT parent_cd, sub_cd, indexno FROM t_relation WHERE parent_cd = ? ORDER BY order_flg");
const DialectSql kSetLineOrder =
    frame::same("UPDATE t_relation SET order_flg = ? WHERE parent_cd = ? AND sub_cd = ? AND indexno = ?");
const DialectSql kRemoveDeletedParts = frame::same("DELETE FROM t_item WHERE deleteflag = '1'");
const DialectSql kPurgeHistory = frame::same("DELETE FROM t_history WHERE realdate < ?");
const DialectSql kPurgeProduction = frame::same("DELETE FROM t_product WHERE orderdate < ?");
const DialectSql kAllTableSettings = frame::same(" select * from t_sysconfig ");

StartOptions g_options;
int g_lockFd = -1;
bool g_housekeepingWaits = false;

// One instance per installation: an advisory lock on a file in Tmp, held
// for as long as the program runs (the system drops it when the process
// ends, however it ends).
bool lockInstance(const std::string& tmp)
{
    const std::string path = tmp + "PallexoII.lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0640);
    if (fd < 0) return true;  // nothing to lock with: run rather than refuse
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    g_lockFd = fd;
    return true;
}

void unlockInstance()
{
    if (g_lockFd >= 0) ::close(g_lockFd);
    g_lockFd = -1;
}

bool leapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Today's month and day, years back, at 00:00; 29 February falls back to
// the 28th in a year without it.
std::string cutoffText(const platform::LocalTime& now, int yearsBack)
{
    platform::LocalTime t{};
    t.year = now.year - yearsBack;
    t.month = now.month;
    t.day = (now.month == 2 && now.day == 29 && !leapYear(t.year)) ? 28 : now.day;
    return DateTimeText(t);
}

// The attach script as its own process, from an argument vector (no shell
// command line is built), waited for up to the time-out so that the
// connection that follows sees the attached database.
bool runAttachScript(const std::string& script, const std::string& folder, std::chrono::milliseconds timeout)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    char sh[] = "/bin/sh";
    std::string arg = script;
    char* argv[] = {sh, arg.data(), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        LogLine(kLogError, "DBAttach.sh を起動できません: " + script);
        return false;
    }
    const auto until = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= until) {
            LogLine(kLogInfo, "DBAttach.sh が終わらないまま接続します: " + script);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        LogLine(kLogError, "DBAttach.sh が異常終了しました（" + std::to_string(status) + "）: " + script);
    return true;
}

void attachIfAsked(const StartOptions& options)
{
    const RootPaths& paths = program().paths;
    if (ReadSetting("SYSTEM", "DBATTACH", kTextMode, paths.settingsFile, true).text() != "1") return;
    const std::string script = paths.dat + "DBAttach.sh";
    if (!fs::is_regular_file(script)) return;
    if (runAttachScript(script, paths.dat, options.attachTimeout))
        WriteSetting("SYSTEM", "DBATTACH", "0", paths.settingsFile, true);
}

// Runs one housekeeping step; an unexpected failure is reported and the
// start goes on with the next.
template <class F>
void step(const char* what, F&& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        ReportFailure(-1, kProgramName, std::string(what) + ": " + e.what(), true);
    }
}

std::vector<std::pair<std::string, std::string>> systemSectionEntries(const std::string& content)
{
    std::vector<std::pair<std::string, std::string>> entries;
    std::istringstream in(content);
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        const std::string_view lead =
            first == std::string::npos ? std::string_view() : std::string_view(line).substr(first);
        // Comments and sections only where a line begins with them, so that
        // a value holding "//" or "[" stays a value.
        if (lead.substr(0, 2) == "//") continue;
        if (!lead.empty() && lead[0] == '[') {
            std::size_t close = lead.rfind(']');
            if (close != std::string_view::npos) section = std::string(lead.substr(1, close - 1));
            continue;
        }
        if (section != "SYSTEM") continue;
        std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        entries.emplace_back(platform::text::utf8(line.substr(0, eq)), platform::text::utf8(line.substr(eq + 1)));
    }
    return entries;
}

void purge(const DialectSql& statement, const char* keyName)
{
    Program& p = program();
    const std::int32_t years = ReadSetting("SYSTEM", keyName, kNumberMode, p.paths.settingsFile).asNumber();
    RunSql(p.DbConnection, sqlText(statement), {SqlValue::timestamp(cutoffText(p.clock->now(), years + 1))},
           kExecuteOnly, kFixedResult);
}

}  // namespace

void CopySystemSection()
{
    std::ifstream in(program().paths.settingsFile, std::ios::binary);
    if (!in) return;
    std::ostringstream content;
    content << in.rdbuf();
    for (const auto& [key, value] : systemSectionEntries(content.str())) StoreTableSetting("SYSTEM", key, value);
}

void SaveTableSettings()
{
    Program& p = program();
    if (RunSql(p.DbConnection, frame::sqlText(kAllTableSettings), {}, p.paths.queryResultFile, kResultFile) <= 0)
        return;
    std::ifstream in(p.paths.queryResultFile, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const std::string text = platform::text::utf8(line);
        const std::string key = NthField(text, 2, "\t");
        if (NthField(text, 1, "\t") == "SYSTEM" && key.compare(0, 5, "HX7K_") == 0)
            WriteSetting("SYSTEM", key, NthField(text, 3, "\t"), p.paths.settingsFile, true);
    }
}

void ResetMonthlyCounters()
{
    Program& p = program();
    const platform::LocalTime now = p.clock->now();
    RunSql(p.DbConnection, frame::sqlText(kResetMonthlyCounters),
           {SqlValue::timestamp(DateTimeText(now)), SqlValue::integer(now.year * 12 + now.month)}, kExecuteOnly,
           kFixedResult);
}

void RepairRecipeOrders()
{
    Program& p = program();
    std::string previous;
    for (;;) {
        std::string found;
        if (RunSql(p.DbConnection, frame::sqlText(kFindRepeatedOrder), {}, found, kPlainBuffer) <= 0) return;
        // The same repetition twice means the last pass changed nothing:
        // stop rather than repeat it for ever.
        const std::string repetition = found.substr(0, found.find('\n'));
        if (repetition == previous) {
            LogLine(kLogError, "レシピの並び順を修復できません: " + repetition);
            return;
        }
        previous = repetition;
        const std::string parent = NthField(found, 1, "\t");
        if (RunSql(p.DbConnection, frame::sqlText(kListParentLines), {parent}, p.paths.queryResultFile, kResultFile) <=
            0)
            return;
        int order = 0;
        for (const std::string& line : QueryResultLines(p.paths.queryResultFile)) {
            std::vector<std::string> f(4);
            if (SplitFields(line, f, true) < 3) continue;
            if (RunSql(p.DbConnection, frame::sqlText(kSetLineOrder),
                       {SqlValue::integer(++order), f[1], f[2], SqlValue::integer(f[3])}, kExecuteOnly,
                       kFixedResult) == -1)
                return;
        }
    }
}

void RemoveDeletedParts()
{
    RunSql(program().DbConnection, frame::sqlText(kRemoveDeletedParts), {}, kExecuteOnly, kFixedResult);
}

StartResult StartProgram(const StartOptions& options)
{
    Program& p = program();
    g_options = options;
    if (options.clock) p.clock = options.clock;
    p.paths = RootPaths::fromProgramFolder(options.programFolder);

    std::error_code ec;
    fs::create_directory(p.paths.tmp, ec);
    if (!fs::is_directory(p.paths.tmp)) {
        ErrorBox("作業フォルダを作成できません。", p.paths.tmp);
        return StartResult::NoWorkFolder;
    }
    if (!lockInstance(p.paths.tmp)) return StartResult::AlreadyRunning;
    InstallBridgeMessages();

    const std::string& file = p.paths.settingsFile;
    if (!fs::is_regular_file(file)) {
        ErrorBox("設定ファイルが見つかりません。", file);
        ExitProgram();
        return StartResult::NoSettings;
    }
    attachIfAsked(options);
    const std::string dsn = ReadSetting("DataSource", "DSN", kTextMode, file, true).text();
    if (dsn.empty()) {
        ErrorBox("設定ファイルにデータソース名（[DataSource] DSN）がありません。", file);
        ExitProgram();
        return StartResult::NoSettings;
    }
    // The installation's own data sources, when it has them.
    const std::string odbcIni = p.paths.ini + "odbc.ini";
    if (fs::is_regular_file(odbcIni)) ::setenv("ODBCINI", odbcIni.c_str(), 1);
    p.DbConnection = OpenDb(dsn, ReadSetting("DataSource", "UID", kTextMode, file, true).text(),
                            ReadSetting("DataSource", "PWD", kTextMode, file, true).text());
    if (p.DbConnection == -1) {
        ExitProgram();
        return StartResult::NotConnected;
    }
    WriteSetting("DataSource", "FLINIDB", 0, file, true);
    step("CopySystemSection", [] { CopySystemSection(); });
    p.settings.load(file);
    p.DbDialect = p.settings.int16("DataSource", "DBTYPE");
    p.EditionKey = p.settings.text("SYSTEM", "VERFLAG");
    printEngine().openOnFirstUse(options.programFolder);

    g_housekeepingWaits = true;
    if (!options.housekeepingAfterLogin) RunStartHousekeeping();
    if (options.showLogin) step("ShowLogin", options.showLogin);
    return StartResult::Started;
}

void RunStartHousekeeping()
{
    if (!std::exchange(g_housekeepingWaits, false) || program().DbConnection < 0) return;
    // First, so that every later step and screen finds the columns it uses.
    step("AddMissingColumns", [] { AddMissingColumns(program().DbConnection, AddedColumns()); });
    step("WidenColumns", [] { WidenColumns(program().DbConnection, WidenedColumns()); });
    // After the columns, which an index may cover.
    step("AddMissingIndexes", [] { AddMissingIndexes(program().DbConnection, SchemaIndexes()); });
    step("ResetMonthlyCounters", [] { ResetMonthlyCounters(); });
    step("RepairRecipeOrders", [] { RepairRecipeOrders(); });
    step("StripLineBreaks", [] { StripLineBreaks("t_relation", "memo1"); });
    step("RemoveDeletedParts", [] { RemoveDeletedParts(); });
}

void ExitProgram()
{
    RunStartHousekeeping();
    Program& p = program();
    // A start that never connected has nothing to purge; asking the bridge
    // anyway would only show its "no such handle" box twice.
    if (p.DbConnection >= 0) {
        purge(kPurgeHistory, "KEEPTIME");
        purge(kPurgeProduction, "PRODUCEKEEPTIME");
    }
    CloseDb();
    p.DbConnection = -1;
    // The options belong to the start that is ending: a later exit without
    // a new start must not call back into a caller that may be gone.
    const StartOptions ending = std::exchange(g_options, StartOptions{});
    if (ending.closeWindows) ending.closeWindows();
    unlockInstance();
}

}  // namespace frame
