// Start-up and exit against a temporary installation root whose DSN reaches
// a fresh database: the [SYSTEM] mirror, the settings object, the
// housekeeping statements, the exit purge and the ways start-up ends early.
#include "frame_fixture.h"

#include "platform/ini.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/frame/startup.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <filesystem>

namespace frame {
namespace {

using namespace frame::testing;
using platform::testing::readFile;
using platform::testing::writeFile;
namespace fs = std::filesystem;

// Each test gets a new fixture object, so both counters begin at zero. The dialect parameter picks
// the database behind db_, and StartupFails below is an alias of this same class, with the same
// helpers and teardown.
class Startup : public FrameDbTest<Dialect> {
protected:
    void TearDown() override
    {
        // Comes before the base teardown so that a test leaving the program running, or stopping
        // at a failed ASSERT, still ends it while the fixture's members exist. After a test that
        // has already exited, this is one more exit, which must do nothing.
        ExitProgram();
        FrameDbTest<Dialect>::TearDown();
    }

    std::string ksbPath() const { return (root_.ini() / "KSB.ini").string(); }

    // A settings file for the test's database; lines are CP932 when they
    // hold Japanese, as the real file does.
    void writeKsb(const std::string& system, const std::string& more = {}, const std::string& dsn = {})
    {
        // The system text follows the [SYSTEM] header directly and more follows system with
        // nothing between them, so system must end in a line break whenever more opens a new
        // section. An empty dsn means the fixture's own database.
        writeFile(ksbPath(), platform::text::cp932("[DataSource]\r\nDSN=" + (dsn.empty() ? db_->dsn() : dsn) +
                                                   "\r\nUID=\r\nPWD=\r\nDBTYPE=" + std::to_string(db_->dbType()) +
                                                   "\r\n[SYSTEM]\r\n" + system + more));
    }

    StartResult start(bool housekeepingAfterLogin = false)
    {
        StartOptions o;
        o.housekeepingAfterLogin = housekeepingAfterLogin;
        o.programFolder = root_.exe();
        o.clock = &clock_;
        // Both callbacks capture the test object, so the program may hold them only until the exit
        // in TearDown.
        o.showLogin = [this] { ++loginShown_; };
        o.closeWindows = [this] { ++windowsClosed_; };
        o.attachTimeout = std::chrono::milliseconds(5000);
        return StartProgram(o);
    }

    std::string sysconfig(const std::string& key) const
    {
        return one("SELECT key_value FROM t_sysconfig WHERE section_id = 'SYSTEM' AND key_id = '" + key + "'");
    }

    // Only the housekeeping test, which starts twice in a loop, sets this back by hand;
    // windowsClosed_ counts over the whole test.
    int loginShown_ = 0;
    int windowsClosed_ = 0;
};

TEST_P(Startup, MirrorsSystemAndLoadsTheSettings)
{
    // The [SYSTEM] section is opened twice, with a lower-case [system] between, and the last line
    // has no line end. This covers sections that resume, the case of names and the end of the file
    // in one go.
    writeKsb("NUMPRECISION=2\r\nVERFLAG=YQ\r\nHX7K_LOGIN=1\r\nURL=ftp://host/in\r\n// LOST=1\r\n",
             "[SET]\r\n1SETDATA=品番,数量,備考\r\n2SETDATA=X\r\n5SETDATA=a,b\r\n"
             "[PATH]\r\nCSV=C:\\csv\r\n[FILENM]\r\nFILE_IN_RK=rk.csv\r\n"
             "[FACTGETSET]\r\nMETHODOUT=abc\r\nOICONTENT=2\r\n[system]\r\nLOWER=1\r\n[SYSTEM]\r\nLAST=end");
    ASSERT_EQ(start(), StartResult::Started);
    EXPECT_EQ(loginShown_, 1);
    // A connection is a number from 0 up; -1 stands for none, as the exit and failure tests check.
    EXPECT_GE(program().DbConnection, 0);
    EXPECT_EQ(program().DbDialect, db_->dbType());
    EXPECT_EQ(program().EditionKey, "YQ");

    // The mirror: every [SYSTEM] line with "=", the last line included; a
    // comment line and another case of the section name are not copied.
    EXPECT_EQ(sysconfig("NUMPRECISION"), "2");
    EXPECT_EQ(sysconfig("URL"), "ftp://host/in");
    EXPECT_EQ(sysconfig("LAST"), "end");
    EXPECT_EQ(sysconfig("LOWER"), "<none>");
    EXPECT_EQ(sysconfig("// LOST"), "<none>");
    // The LIKE search also catches the comment line stored under another spelling, such as a
    // trimmed "LOST", which the exact lookup above would miss.
    EXPECT_EQ(one("SELECT count(*) FROM t_sysconfig WHERE key_id LIKE '%LOST%'"), "0");

    const StartupSettings& s = program().settings;
    EXPECT_EQ(s.numPrecision(), 2);
    EXPECT_EQ(s.goodsNumPrecision(), 0);
    EXPECT_EQ(s.text("SYSTEM", "HX7K_LOGIN"), "1");   // through the table
    EXPECT_EQ(s.text("DAYPROCESS", "7DPITEM"), "1");  // default
    // The first two names come from the file; its third, 備考, gives way to the four fixed remarks
    // and the skip entry. For 2SETDATA the single name X does not survive at all, while 5SETDATA
    // passes unchanged.
    EXPECT_EQ(s.text("SET", "1SETDATA"), "品番,数量,入庫備考5,入庫備考6,入庫備考7,入庫備考8,【スキップ】");
    EXPECT_EQ(s.text("SET", "2SETDATA"), "出庫備考5,出庫備考6,出庫備考7,出庫備考8,【スキップ】");
    EXPECT_EQ(s.text("SET", "5SETDATA"), "a,b");
    // The folder gains its closing backslash, and the file name is then joined to it: "C:\csv"
    // becomes "C:\csv\", and "rk.csv" becomes "C:\csv\rk.csv".
    EXPECT_EQ(s.text("PATH", "CSV"), "C:\\csv\\");
    EXPECT_EQ(s.text("FILENM", "FILE_IN_RK"), "C:\\csv\\rk.csv");
    // A value that is not a number falls back to 1 here, the valid 2 of OICONTENT is kept, and the
    // two keys the file lacks read 0.
    EXPECT_EQ(s.text("FACTGETSET", "METHODOUT"), "1");
    EXPECT_EQ(s.text("FACTGETSET", "OICONTENT"), "2");
    EXPECT_EQ(s.text("FACTGETSET", "OOCONTENT"), "0");
    EXPECT_EQ(s.text("FACTGETSET", "CIPMODE"), "0");
    // An exact count: a setting added to or dropped from the object must change this number too.
    EXPECT_EQ(s.size(), 165u);
    EXPECT_TRUE(s.has("MEMOSET", "ITEMSHOW5"));
    EXPECT_TRUE(s.has("MEMOSET", "ITEMMEMO1"));
    // In this section the number stands at the end of the key, unlike 1SETDATA above; the reversed
    // form must not exist.
    EXPECT_FALSE(s.has("MEMOSET", "1ITEMMEMO"));
    EXPECT_TRUE(s.has("TitleMachine", "TitleMachine10"));
    EXPECT_TRUE(s.has("FILENM", "FILE_IN_CK"));
    // writeKsb puts no FLINIDB line in the file, yet after the start it reads 0 there.
    EXPECT_EQ(platform::ini::readString(ksbPath(), "DataSource", "FLINIDB"), "0");
    EXPECT_TRUE(boxes_.shown().empty());
}

// 3 February 2026, 09:00: January's rows are reset, February's are not.
TEST_P(Startup, HousekeepingResetsRepairsStripsAndRemoves)
{
    // Both quantities start above zero in every row, so a reset is visible; the four rows differ
    // only in their code and date.
    db_->exec(
        "INSERT INTO t_detail (item_code, innum, outnum, updatedate) VALUES ('JAN', 5, 3, '2026-01-31 10:00:00')");
    db_->exec(
        "INSERT INTO t_detail (item_code, innum, outnum, updatedate) VALUES ('FEB', 5, 3, '2026-02-01 08:00:00')");
    db_->exec("INSERT INTO t_detail (item_code, innum, outnum, updatedate) VALUES ('NONE', 5, 3, NULL)");
    db_->exec(
        "INSERT INTO t_detail (item_code, innum, outnum, updatedate) VALUES ('OLD', 5, 3, '2025-02-10 10:00:00')");
    for (const char* row :
         {"('P1', 'a', 1)", "('P1', 'b', 1)", "('P1', 'c', 2)", "('P2', 'x', 3)", "('P2', 'y', 3)", "('P3', 'z', 1)"})
        db_->exec(std::string("INSERT INTO t_relation (parent_cd, sub_cd, order_flg) VALUES ") + row);
    // The memo holds a CR LF pair and a lone LF, so both kinds of line break have to be stripped
    // to give "abc".
    db_->exec(std::string("INSERT INTO t_relation (parent_cd, sub_cd, order_flg, memo1) VALUES ('P4', 'm', 1, 'a") +
              "\r\nb\nc')");
    db_->exec("INSERT INTO t_item (code, type, deleteflag) VALUES ('GONE', '', '1')");
    db_->exec("INSERT INTO t_item (code, type, deleteflag) VALUES ('KEPT', '', '0')");
    writeKsb("");
    ASSERT_EQ(start(), StartResult::Started);

    auto detail = db_->query("SELECT item_code, innum, outnum, updatedate FROM t_detail ORDER BY item_code");
    ASSERT_EQ(detail.size(), 4u);
    EXPECT_EQ(detail[0][0], "FEB");
    EXPECT_NE(detail[0][1], "0");
    EXPECT_EQ(detail[0][3], "2026-02-01 08:00:00");
    EXPECT_EQ(detail[1][0], "JAN");
    // Compared as a number, because a zero may be written as 0 or 0.0 depending on the column and
    // the database.
    EXPECT_EQ(std::stod(detail[1][1]), 0.0);
    EXPECT_EQ(std::stod(detail[1][2]), 0.0);
    // A reset row is stamped with the test clock's time, not the machine's.
    EXPECT_EQ(detail[1][3], "2026-02-03 09:00:00");
    EXPECT_EQ(detail[2][0], "NONE");
    // The NULL date reads as empty text: a row without a date is not taken for an old one and gets
    // no stamp.
    EXPECT_EQ(detail[2][3], "");
    EXPECT_EQ(detail[3][0], "OLD");  // a year back, a later month number
    EXPECT_EQ(detail[3][3], "2026-02-03 09:00:00");

    // Each parent is renumbered from 1 without gaps or repeats: P1's 1, 1, 2 become 1, 2, 3 and
    // P2's 3, 3 become 1, 2. Only parent and number are compared, since the order of tied rows
    // such as a and b is not fixed.
    auto orders = db_->query("SELECT parent_cd, sub_cd, order_flg FROM t_relation ORDER BY parent_cd, order_flg");
    std::vector<std::string> seen;
    for (auto& r : orders) seen.push_back(r[0] + ":" + r[2]);
    EXPECT_EQ(seen, (std::vector<std::string>{"P1:1", "P1:2", "P1:3", "P2:1", "P2:2", "P3:1", "P4:1"}));
    // c was the highest of P1 before, so it must stay last: a and b take 1 and 2, which pushes it
    // from 2 to 3.
    EXPECT_EQ(one("SELECT order_flg FROM t_relation WHERE sub_cd = 'c'"), "3");
    EXPECT_EQ(one("SELECT memo1 FROM t_relation WHERE parent_cd = 'P4'"), "abc");
    EXPECT_EQ(one("SELECT count(*) FROM t_item WHERE code = 'GONE'"), "0");
    EXPECT_EQ(one("SELECT count(*) FROM t_item WHERE code = 'KEPT'"), "1");
    // An error logged on the way would not show in the tables compared above, so the log is
    // searched for it as well.
    for (const auto& line : log_.lines) EXPECT_NE(line.category, "ER") << line.text;
}

// Every start copies [SYSTEM] into the table; a row already holding its
// value is not written again, a changed or missing one is.
TEST_P(Startup, TheSystemCopyWritesOnlyWhatChanged)
{
    // Triggers record the key of each row written. An UPDATE that stores the same value fires them
    // too, so a needless rewrite is caught although the table's contents would look the same.
    db_->exec("CREATE TABLE sysconfig_writes (key_id varchar(40))");
    // PostgreSQL needs a separate function but lets one trigger serve both events; a SQLite
    // trigger takes a single event, hence the loop making two.
    if (GetParam() == Dialect::PostgreSQL) {
        db_->exec(
            "CREATE FUNCTION note_sysconfig_write() RETURNS trigger AS $$ BEGIN "
            "INSERT INTO sysconfig_writes VALUES (NEW.key_id); RETURN NEW; END $$ LANGUAGE plpgsql");
        db_->exec(
            "CREATE TRIGGER sysconfig_written AFTER INSERT OR UPDATE ON t_sysconfig FOR EACH ROW "
            "EXECUTE FUNCTION note_sysconfig_write()");
    } else {
        for (const char* event : {"INSERT", "UPDATE"})
            db_->exec(std::string("CREATE TRIGGER sysconfig_written_") + event + " AFTER " + event +
                      " ON t_sysconfig BEGIN INSERT INTO sysconfig_writes VALUES (NEW.key_id); END");
    }
    // Reading also empties the record, so each call reports only the writes since the one before.
    // The sort makes the list independent of the order of writing.
    const auto writes = [this] {
        std::vector<std::string> keys;
        for (const auto& row : db_->query("SELECT key_id FROM sysconfig_writes ORDER BY key_id"))
            keys.push_back(row[0]);
        db_->exec("DELETE FROM sysconfig_writes");
        return keys;
    };
    // The values include an empty one and Japanese text, which passes through CP932 in the file;
    // both must still compare equal to their rows at the second start.
    writeKsb("KEEPTIME=2\r\nNAME=倉庫 一\r\nEMPTY=\r\n");
    ASSERT_EQ(start(), StartResult::Started);
    EXPECT_EQ(writes(), (std::vector<std::string>{"EMPTY", "KEEPTIME", "NAME"}));
    ExitProgram();

    ASSERT_EQ(start(), StartResult::Started);
    // The record was last emptied before the exit, so this list would also show a row that the
    // exit itself wrote.
    EXPECT_EQ(writes(), std::vector<std::string>{}) << "a start with nothing changed wrote";
    ExitProgram();

    writeKsb("KEEPTIME=3\r\nNAME=倉庫 一\r\nEMPTY=\r\nNEW=x\r\n");
    ASSERT_EQ(start(), StartResult::Started);
    // KEEPTIME goes from 2 to 3 and NEW has no row yet; NAME and EMPTY are unchanged and must not
    // appear.
    EXPECT_EQ(writes(), (std::vector<std::string>{"KEEPTIME", "NEW"}));
    EXPECT_EQ(sysconfig("KEEPTIME"), "3");
    EXPECT_EQ(sysconfig("NAME"), "倉庫 一");
}

// Asked to wait, the housekeeping runs at its call after the login was
// shown, once; a program that ends before the call still has it done, before
// the exit's purge.
TEST_P(Startup, HousekeepingAskedToWaitRunsOnceAtItsCallOrAtTheExit)
{
    const auto deletedParts = [this] { return one("SELECT count(*) FROM t_item WHERE deleteflag = '1'"); };
    for (const bool callIt : {true, false}) {
        SCOPED_TRACE(callIt ? "called" : "left to the exit");
        db_->exec("INSERT INTO t_item (code, type, deleteflag) VALUES ('GONE', '', '1')");
        writeKsb("");
        loginShown_ = 0;
        ASSERT_EQ(start(true), StartResult::Started);
        EXPECT_EQ(loginShown_, 1);
        // The row is still there although the login has been shown, so the start itself left the
        // housekeeping undone.
        EXPECT_EQ(deletedParts(), "1") << "ran before its call";
        if (callIt) {
            RunStartHousekeeping();
            EXPECT_EQ(deletedParts(), "0");
            // A row marked after the first call tells whether the second call does the work again:
            // it must stay, leaving the count at 1.
            db_->exec("INSERT INTO t_item (code, type, deleteflag) VALUES ('LATER', '', '1')");
            RunStartHousekeeping();
            EXPECT_EQ(deletedParts(), "1") << "ran twice for one start";
            // This start's housekeeping is spent, so the exit would leave LATER in place. Emptying
            // the table lets the check after the exit, and the next pass, begin without it.
            db_->exec("DELETE FROM t_item");
        }
        ExitProgram();
        // In the second pass nothing called the housekeeping, so only the exit can have removed
        // GONE.
        EXPECT_EQ(deletedParts(), "0");
    }
    for (const auto& line : log_.lines) EXPECT_NE(line.category, "ER") << line.text;
}

// 19 December 2026 with KEEPTIME 1: history before 19 December 2024 goes;
// PRODUCEKEEPTIME missing (0): orders before 19 December 2025 go.
TEST_P(Startup, ExitPurgesExactlyTheRowsOlderThanTheKeptYears)
{
    // The limit is the kept years plus one, counted back from the day: with KEEPTIME 1, 2026
    // becomes 2024, and with 0 it becomes 2025. The time of 15:00 is dropped, so the row at
    // midnight of the limit day stays and the one a second earlier goes.
    clock_.set(platform::makeLocalTime(2026, 12, 19, 15, 0, 0));
    db_->exec("INSERT INTO t_history (orderno, realdate) VALUES ('old', '2024-12-18 23:59:59')");
    db_->exec("INSERT INTO t_history (orderno, realdate) VALUES ('edge', '2024-12-19 00:00:00')");
    // A NULL date is not older than any limit in SQL, so such a row is never purged.
    db_->exec("INSERT INTO t_history (orderno, realdate) VALUES ('null', NULL)");
    db_->exec("INSERT INTO t_product (orderno, indexno, orderdate) VALUES ('old', 1, '2025-12-18 10:00:00')");
    db_->exec("INSERT INTO t_product (orderno, indexno, orderdate) VALUES ('kept', 1, '2025-12-19 00:00:00')");
    writeKsb("KEEPTIME=1\r\n");
    ASSERT_EQ(start(), StartResult::Started);
    ExitProgram();
    EXPECT_EQ(program().DbConnection, -1);
    EXPECT_EQ(windowsClosed_, 1);
    // The program's connection is gone by now; these queries run through the fixture's own.
    auto history = db_->query("SELECT orderno FROM t_history ORDER BY orderno");
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0][0], "edge");
    EXPECT_EQ(history[1][0], "null");
    auto product = db_->query("SELECT orderno FROM t_product");
    ASSERT_EQ(product.size(), 1u);
    EXPECT_EQ(product[0][0], "kept");
}

// The window-closing call belongs to one start: an exit after the program
// has already ended (or in a later test) must not call it again.
TEST_P(Startup, ASecondExitCallsNoCallerAgain)
{
    writeKsb("");
    ASSERT_EQ(start(), StartResult::Started);
    ExitProgram();
    // The callback points into the test object, so a program that kept it past the first exit
    // could call into an object already destroyed by the time a later test runs.
    ExitProgram();
    EXPECT_EQ(windowsClosed_, 1);
}

TEST_P(Startup, SaveTableSettingsWritesTheHx7kRowsBack)
{
    writeKsb("HX7K_RANDOM=1\r\n");
    ASSERT_EQ(start(), StartResult::Started);
    WriteSetting("SYSTEM", "HX7K_RANDOM", "7", program().paths.settingsFile);
    // A row of the same section without the HX7K prefix; it exists only in the table and must not
    // reach the file.
    db_->exec("INSERT INTO t_sysconfig VALUES ('SYSTEM', 'OTHER', 'x')");
    SaveTableSettings();
    EXPECT_EQ(platform::ini::readString(ksbPath(), "SYSTEM", "HX7K_RANDOM"), "7");
    EXPECT_EQ(platform::ini::readString(ksbPath(), "SYSTEM", "OTHER", "<none>"), "<none>");
}

TEST_P(Startup, SecondInstanceEndsSilentlyAndTouchesNothing)
{
    writeKsb("A=1\r\n");
    const std::string before = readFile(ksbPath());
    // flock ties the lock to this one open of the file, so the start's own open conflicts with it
    // even within a single process, as a second running program's would.
    int fd = ::open((root_.tmp() / "PallexoII.lock").c_str(), O_RDWR | O_CREAT, 0640);
    // LOCK_NB makes the test fail at once, not hang, if the lock is already held.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(start(), StartResult::AlreadyRunning);
    ::close(fd);
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_EQ(loginShown_, 0);
    EXPECT_EQ(readFile(ksbPath()), before);
    // The start ended before copying [SYSTEM]: A=1 from the file has no row.
    EXPECT_EQ(one("SELECT count(*) FROM t_sysconfig"), "0");
    EXPECT_TRUE(log_.lines.empty());
}

int printEngineMentions(const LogRecorder& log)
{
    // Counts log lines, not occurrences, so a line naming the library twice counts once.
    int mentions = 0;
    for (const auto& line : log.lines)
        if (line.text.find("libYvBprdll.so") != std::string::npos) ++mentions;
    return mentions;
}

// Without the print engine the program starts, and says so once in the
// log when it first tries to print.
TEST_P(Startup, GoesOnWithoutThePrintEngine)
{
    writeKsb("");
    ASSERT_EQ(start(), StartResult::Started);
    EXPECT_EQ(loginShown_, 1);
    EXPECT_EQ(printEngineMentions(log_), 0) << "nothing printed yet";
    // The three calls that follow all need the engine, yet together they may add only one line to
    // the log.
    EXPECT_FALSE(printEngine().canPrint());
    EXPECT_EQ(printEngine().YvPrintLabel(), PrintEngine::kNoEntry);
    EXPECT_EQ(printEngine().entries().YvSetFmtDbs, nullptr);
    EXPECT_EQ(printEngineMentions(log_), 1);
    // printEngine() keeps its state between calls, so it is closed here lest the next test find
    // the outcome of this one.
    printEngine().close();
}

// With the engine's libraries in the program's folder, the first print
// loads the engine from there and binds every entry; a start that does
// not print leaves it unloaded.
TEST_P(Startup, LoadsThePrintEngineFromItsFolderAtTheFirstPrint)
{
    writeKsb("");
    for (const auto& f : fs::directory_iterator(platform::testing::buildExeDir()))
        if (f.path().extension() == ".so") fs::copy_file(f.path(), root_.exe() / f.path().filename());
    ASSERT_EQ(start(), StartResult::Started);
    const std::string engine = (root_.exe() / PrintEngine::kLibraryName).string();
    // RTLD_NOLOAD returns a handle only if the library is already in the process and never loads
    // it, so the check does not cause what it looks for. The full path ties the answer to the copy
    // in the program's folder.
    EXPECT_EQ(::dlopen(engine.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "loaded before anything printed";
    EXPECT_TRUE(printEngine().canPrint());
    EXPECT_TRUE(printEngine().available());
    EXPECT_NE(printEngine().entries().YvSetFmtDbs, nullptr);
    void* loaded = ::dlopen(engine.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(loaded, nullptr);
    // A successful dlopen, even with RTLD_NOLOAD, adds a reference; without this release the
    // library would stay loaded after close().
    if (loaded) ::dlclose(loaded);
    for (const auto& line : log_.lines) EXPECT_EQ(line.text.find("印刷エンジン"), std::string::npos) << line.text;
    printEngine().close();
}

// A database made before the stocktaking lines had their instruction and
// confirmation columns gets them at start-up.
TEST_P(Startup, AddsTheColumnsAnOlderTableLacks)
{
    db_->exec("DROP TABLE t_check");
    // The old table lacks operateid and realdate, so the INSERT after the start can only succeed
    // if both were added.
    db_->exec("CREATE TABLE t_check (orderno varchar(20), indexno integer, item_code varchar(32), status varchar(1))");
    writeKsb("");
    ASSERT_EQ(start(), StartResult::Started);
    db_->exec(
        "INSERT INTO t_check (orderno, indexno, operateid, realdate) VALUES ('S1', 1, 'u1', "
        "'2026-02-03 09:00:00')");
    EXPECT_EQ(one("SELECT operateid FROM t_check"), "u1");
}

// The recipe and product tables as the first installations made them (the
// code columns of an item code alone, the goods without their memo, place
// and weighing columns), each database by its own statements.
struct OldTable {
    const char* name;
    const char* fileStatement;
    const char* serverStatement;
};
constexpr const char* kOldGoodsColumns =
    " (code varchar(32) NOT NULL, symbol varchar(32) NOT NULL, name varchar(100), class_code varchar(4), "
    "PRIMARY KEY (code, symbol))";
// Ends in a comma with the bracket still open, because the statement goes on with the indexno
// column; the goods columns above are complete with their own brackets.
constexpr const char* kOldRelationColumns =
    " (\n    parent_cd    varchar(32),\n    parent_tp    varchar(32),\n    sub_cd       varchar(32),\n"
    "    sub_tp       varchar(32),\n    relation_flg varchar(1),\n    order_flg    integer,\n"
    "    mode_flg     varchar(1),\n    memo1        varchar(128),\n    num          double precision,\n"
    "    max_num      double precision,\n    min_num      double precision,\n";
// Both forms of the recipe key remember the highest number given, even after its row is deleted,
// which is what the repair has to carry over.
const OldTable kOldRecipeTables[] = {
    {"t_relation", "CREATE TABLE IF NOT EXISTS t_relation%s    indexno      integer PRIMARY KEY AUTOINCREMENT\n)",
     "CREATE TABLE IF NOT EXISTS t_relation%s    indexno      integer GENERATED BY DEFAULT AS IDENTITY PRIMARY "
     "KEY\n)"},
    {"t_goods", "CREATE TABLE IF NOT EXISTS t_goods%s", "CREATE TABLE IF NOT EXISTS t_goods%s"},
    {"t_semigoods", "CREATE TABLE IF NOT EXISTS t_semigoods%s", "CREATE TABLE IF NOT EXISTS t_semigoods%s"},
};

// Such a database opens with the tables of a fresh one, its rows kept, the
// recipe key counting on from the highest number it gave, a full dummy
// code taken; a second start changes nothing.
TEST_P(Startup, RepairsTheRecipeAndProductTablesOfTheFirstInstallationsKeepingTheirRows)
{
    const bool server = db_->dialect() == Dialect::PostgreSQL;
    std::vector<std::vector<std::string>> fresh;
    // Taken before the tables are dropped, in the order of kOldRecipeTables, so that fresh[i]
    // later matches table i.
    for (const OldTable& t : kOldRecipeTables) fresh.push_back(declaredColumns(*db_, t.name));
    const std::string recipeIndex =
        server ? "SELECT count(*) FROM pg_indexes WHERE indexname = 't_relation_parent'"
               : "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 't_relation_parent'";
    for (const OldTable& t : kOldRecipeTables) {
        db_->exec(std::string("DROP TABLE ") + t.name);
        const std::string statement = server ? t.serverStatement : t.fileStatement;
        const std::string columns = std::string(t.name) == "t_relation" ? kOldRelationColumns : kOldGoodsColumns;
        db_->exec(statement.substr(0, statement.find("%s")) + columns + statement.substr(statement.find("%s") + 2));
    }
    // Dropping the table took its index along, so the 1 found after the start comes from the
    // repair.
    ASSERT_EQ(one(recipeIndex), "0");
    db_->exec(
        "INSERT INTO t_relation (parent_cd, parent_tp, sub_cd, sub_tp, order_flg, memo1, num) VALUES "
        "('P1', 'A', 'C1', 'A', 1, 'first', 2.5), ('P1', 'A', 'C2', 'A', 2, 'second', 1), "
        "('P1', 'A', 'C3', 'A', 3, 'third', 4)");
    // Three rows took the numbers 1 to 3 and the last is removed. A repair that counted on from
    // the rows left would give 3 next; going on from the highest number given yields 4.
    db_->exec("DELETE FROM t_relation WHERE sub_cd = 'C3'");
    db_->exec("INSERT INTO t_goods (code, symbol, name, class_code) VALUES ('G1', 'S', 'goods', 'K1')");
    db_->exec("INSERT INTO t_semigoods (code, symbol, name, class_code) VALUES ('H1', 'S', 'half', 'K2')");
    const std::string rows =
        "SELECT indexno, parent_cd, sub_cd, order_flg, memo1, num FROM t_relation ORDER BY indexno";
    const auto recipe = db_->query(rows);
    writeKsb("");
    ASSERT_EQ(start(), StartResult::Started);
    for (std::size_t i = 0; i < std::size(kOldRecipeTables); ++i)
        EXPECT_EQ(declaredColumns(*db_, kOldRecipeTables[i].name), fresh[i]) << kOldRecipeTables[i].name;
    // The numbers are part of the comparison, so copying the rows under new keys would fail here.
    EXPECT_EQ(db_->query(rows), recipe);
    EXPECT_EQ(one("SELECT name || class_code FROM t_goods WHERE code = 'G1'"), "goodsK1");
    EXPECT_EQ(one("SELECT name || class_code FROM t_semigoods WHERE code = 'H1'"), "halfK2");
    EXPECT_EQ(one(recipeIndex), "1");
    // A dummy code: 32 characters of item code, U+0008 and a ten-digit index.
    const std::string dummy = std::string(32, 'X') + "\b0000000001";
    db_->exec("INSERT INTO t_relation (parent_cd, parent_tp, sub_cd, sub_tp, order_flg) VALUES ('" + dummy +
              "', 'A', '" + dummy + "', 'A', 4)");
    EXPECT_EQ(one("SELECT indexno FROM t_relation WHERE order_flg = 4"), "4");
    EXPECT_EQ(one("SELECT length(sub_cd) FROM t_relation WHERE order_flg = 4"), "43");
    // None of these columns existed in the old table. The leading zeros must survive, so they have
    // to hold text: "m", "01", "010101" and "01" join to "m0101010101".
    db_->exec("UPDATE t_goods SET memo1 = 'm', stock_no = '01', cellno = '010101', unit_code = '01'");
    EXPECT_EQ(one("SELECT memo1 || stock_no || cellno || unit_code FROM t_goods"), "m0101010101");
    ExitProgram();
    // Read again after the exit because the dummy row has been added since the first snapshot.
    const auto repaired = db_->query(rows);
    ASSERT_EQ(start(), StartResult::Started);
    EXPECT_EQ(db_->query(rows), repaired);
    for (std::size_t i = 0; i < std::size(kOldRecipeTables); ++i)
        EXPECT_EQ(declaredColumns(*db_, kOldRecipeTables[i].name), fresh[i]) << kOldRecipeTables[i].name;
    EXPECT_TRUE(boxes_.shown().empty());
}

// A database made before an index was added gets it at start-up, as its
// definition makes it, a partial expression index too; a second start
// changes nothing.
TEST_P(Startup, MakesTheIndexesAnOlderDatabaseLacks)
{
    const bool server = db_->dialect() == Dialect::PostgreSQL;
    // Gathers all index names and definitions into one text, sorted by name, so a single
    // comparison covers columns, expressions and conditions. In SQLite the indexes made implicitly
    // for keys have no SQL text and are left out.
    const std::string definitions =
        server ? "SELECT string_agg(indexname || ' ' || indexdef, '; ' ORDER BY indexname) FROM pg_indexes WHERE "
                 "schemaname = current_schema()"
               : "SELECT group_concat(name || ' ' || sql, '; ') FROM (SELECT name, sql FROM sqlite_master WHERE type "
                 "= 'index' AND sql IS NOT NULL ORDER BY name)";
    const std::string fresh = one(definitions);
    // The monitors' indexes on the file database, a line index on both.
    for (const char* index : {"t_output_progress", "t_output_progress_dest", "t_input_progress_supply"})
        if (!server) db_->exec(std::string("DROP INDEX ") + index);
    db_->exec("DROP INDEX t_output_line");
    // An expression index with a condition, on both.
    db_->exec("DROP INDEX t_item_qm740_number");
    // Makes sure the drops really changed the text; otherwise the equality after the start would
    // prove nothing.
    ASSERT_NE(one(definitions), fresh);
    writeKsb("");
    ASSERT_EQ(start(), StartResult::Started);
    EXPECT_EQ(one(definitions), fresh);
    ExitProgram();
    ASSERT_EQ(start(), StartResult::Started);
    EXPECT_EQ(one(definitions), fresh);
    EXPECT_TRUE(boxes_.shown().empty());
}

// Runs each Startup test once per database, so a new test must hold its statements in a form both
// accept or choose by dialect.
INSTANTIATE_TEST_SUITE_P(Dialects, Startup, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// The ways start-up ends before the login: each with a message, a clean
// exit and nothing written to the settings or the database.
using StartupFails = Startup;

TEST_P(StartupFails, MissingSettingsFile)
{
    EXPECT_EQ(start(), StartResult::NoSettings);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    // Only the folders exist here, as writeKsb was not called. The message must name the full path
    // it looked for, and the start must not create the file.
    EXPECT_EQ(boxes_.shown()[0].title, kErrorTitle);
    EXPECT_NE(boxes_.shown()[0].text.find(ksbPath()), std::string::npos);
    EXPECT_FALSE(fs::exists(ksbPath()));
    // A start that fails still goes through the exit and closes the windows, though no login was
    // shown.
    EXPECT_EQ(windowsClosed_, 1);
    EXPECT_EQ(loginShown_, 0);
}

TEST_P(StartupFails, SettingsFileWithoutADataSource)
{
    // The length is given because the first byte is NUL: built from the bare literal, the string
    // would end there and be empty.
    writeFile(ksbPath(), std::string("\x00\xFF garbage \x81\r\n[SYSTEM\r\nX=1\r\n", 24));
    const std::string before = readFile(ksbPath());
    EXPECT_EQ(start(), StartResult::NoSettings);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(readFile(ksbPath()), before);
    EXPECT_EQ(one("SELECT count(*) FROM t_sysconfig"), "0");
}

TEST_P(StartupFails, DataSourceThatDoesNotExist)
{
    writeKsb("A=1\r\n", "", "no_such_dsn");
    const std::string before = readFile(ksbPath());
    EXPECT_EQ(start(), StartResult::NotConnected);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    // A failed connection carries the title of an SQL error, not kErrorTitle as for missing
    // settings.
    EXPECT_EQ(boxes_.shown()[0].title, "SQLコマンド実行エラー");
    // One box and one log line: the failure is reported once in each place. The ASSERT also guards
    // the index below.
    ASSERT_EQ(log_.lines.size(), 1u);
    EXPECT_EQ(log_.lines[0].category, "ER");
    EXPECT_EQ(readFile(ksbPath()), before);
    EXPECT_EQ(windowsClosed_, 1);
    EXPECT_EQ(program().DbConnection, -1);
}

// These tests run on SQLite only. GoogleTest expands the suite when the program starts, so the
// tests defined after this line are included too.
INSTANTIATE_TEST_SUITE_P(Dialects, StartupFails, ::testing::Values(Dialect::SQLite), dialectName);

TEST_P(StartupFails, DatabaseThatIsDown)
{
    // Adds a data source that exists by name but whose server does not answer, unlike the unknown
    // name in the test above. writeKsb still writes the DBTYPE of the fixture's database.
    platform::testing::addDownPostgresDsn((root_.ini() / "odbc.ini").string(), "down");
    writeKsb("A=1\r\n", "", "down");
    EXPECT_EQ(start(), StartResult::NotConnected);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    // Only the presence of a text is checked, not its wording.
    EXPECT_FALSE(boxes_.shown()[0].text.empty());
    EXPECT_EQ(log_.lines.size(), 1u);
    EXPECT_EQ(loginShown_, 0);
}

TEST_P(StartupFails, AttachScriptRunsOnceAndTheKeyGoesBackToZero)
{
    // The script writes to a relative name, so finding the file in the Dat folder also proves
    // which folder it ran in.
    writeFile(root_.dat() / "DBAttach.sh", "echo attached > attached.txt\n");
    writeKsb("DBATTACH=1\r\n");
    ASSERT_EQ(start(), StartResult::Started);
    // Waited for before the connection, and run in the Dat folder.
    EXPECT_EQ(readFile(root_.dat() / "attached.txt"), "attached\n");
    // The key returns to 0 in the file itself, so the next start does not run the script again.
    EXPECT_EQ(platform::ini::readString(ksbPath(), "SYSTEM", "DBATTACH"), "0");
}

TEST_P(StartupFails, AttachRequestWithoutTheScriptKeepsTheKey)
{
    writeKsb("DBATTACH=1\r\n");
    ASSERT_EQ(start(), StartResult::Started);
    // A missing script does not stop the start, and the key stays at 1, so the request still
    // stands for a later start.
    EXPECT_EQ(platform::ini::readString(ksbPath(), "SYSTEM", "DBATTACH"), "1");
}

}  // namespace
}  // namespace frame
