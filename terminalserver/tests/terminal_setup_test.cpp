// The terminals' set-up and cancel through RunCommand on SQLite and
// PostgreSQL: the settings of each list kind byte for byte from a KSB.ini
// read at every request, the captions, and each cancel kind with and
// without the status reset as the lines and lot rows keep it.
#include "command_run.h"
#include "databases.h"
#include "sim/terminal_sim.h"

#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "terminalserver/dispatch.h"
#include "terminalserver/statement_faults.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace terminalserver {
namespace {

using platform::testing::Dialect;
using testing_run::errors;
using testing_run::frame;
using Rows = std::vector<std::vector<std::string>>;

// Common ground for the set-up and cancel tests: a database per test, a session for seeding it,
// and the state that RunCommand takes as arguments. The base class depends on Param, so its
// members are reached through this->.
template <class Param>
class SetupDatabase : public testing_db::OnBothDatabasesOf<Param> {
protected:
    void SetUp() override
    {
        testing_db::OnBothDatabasesOf<Param>::SetUp();
        // A fatal failure or skip in the base only returns from the base's SetUp, so it has to be
        // asked for here before db is used.
        if (this->HasFatalFailure() || this->IsSkipped()) return;
        session = std::make_unique<platform::testing::TestDatabase::Session>(*this->db);
        // The same number as in the request built by run(), and the "03" that opens the expected
        // reply data.
        slot.number = 3;
    }
    void exec(const std::string& sql) { session->exec(sql); }
    Rows query(const std::string& sql) { return platform::testing::oracleQuery(this->root, *this->db, sql); }
    // Builds a real frame with the simulator, parses it as a RequestFrame and runs the command on
    // the fixture's connection, while exec() writes through its own session. The fields start
    // right after the four-digit code.
    CommandRun run(const std::string& code, const std::string& fields)
    {
        const RequestFrame request(sim::request(3, code, fields));
        return RunCommand(request, data, configured ? &slot : nullptr, clock, this->connection.get());
    }

    std::unique_ptr<platform::testing::TestDatabase::Session> session;
    ServerData data;
    TerminalSlot slot;
    // False makes run() pass a null slot, which is how a terminal without a configuration reaches
    // the command.
    bool configured = true;
    platform::FixedClock clock{platform::makeLocalTime(2026, 12, 28, 10, 30, 15)};
};

// "03", "120" and 21 blanks make 26 characters of data, the same length as the "03" and 24 blanks
// of a cancel's 1071.
const std::string kNoData = frame("1069", "03120" + std::string(21, ' '));

// ---- Settings ------------------------------------------------------------------

struct SettingsCase {
    std::string name;
    std::string kind;   // the request's byte 14
    // 18 characters: five switches, then one, then three groups of four. The second switch repeats
    // the kind, so kind 3 gives "13201", and a kind that is no digit gives 0 there.
    std::string fixed;  // the reply's data from offset 2 to 19
    // Each line is name, colon and a length of at least two digits, ended by a newline: a length
    // of 1 comes out as "checkflag:01". With no fields for the kind, the reply ends after the
    // fixed part.
    std::string names;  // the send-field lines
};
WMS_CASE_PRINTS_NAME(SettingsCase)

// TRACK 1, LOGIN 0 and no MAXPRTNUM in t_sysconfig; OMG 1 and two places
// from the start; RUHE 1, INLABEL 1, INSTOCKDIS 1, CHUHE 2, OUTLABEL 2,
// OUTSTOCKDIS 1, RESTLABEL 1 and VERFLAG "YQ" in KSB.ini.
const std::vector<SettingsCase> kSettings{
    {"OrdinaryGoodsIn", "1",
     "11111"
     "0"
     "0100"
     "YQ  "
     "012 ",
     "item_memo2:16\n"},
    {"UrgentGoodsInShowsNoStock", "2",
     "12111"
     "0"
     "0100"
     "YQ  "
     "002 ",
     "supply_name:40\ngroupno:16\n"},
    {"OrdinaryGoodsOutWithLabelsByFile", "3",
     "13201"
     "0"
     "0100"
     "YQ  "
     "112 ",
     ""},
    {"UrgentGoodsOut", "4",
     "14201"
     "0"
     "0100"
     "YQ  "
     "102 ",
     ""},
    {"Stocktaking", "5",
     "15001"
     "0"
     "0100"
     "YQ  "
     "002 ",
     "checkflag:01\n"},
    {"UrgentStocktaking", "6",
     "16001"
     "0"
     "0100"
     "YQ  "
     "002 ",
     ""},
    {"AnotherKind", "7",
     "17001"
     "0"
     "0100"
     "YQ  "
     "002 ",
     ""},
    {"NoDigit", "x",
     "10001"
     "0"
     "0100"
     "YQ  "
     "002 ",
     ""},
};

// Every source of the settings filled with values that differ from the defaults where it matters,
// so that a switch taken from the wrong place shows in the reply.
class Settings : public SetupDatabase<std::tuple<Dialect, SettingsCase>> {
protected:
    void SetUp() override
    {
        SetupDatabase::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        exec(
            "INSERT INTO t_sysconfig (section_id, key_id, key_value) VALUES ('SYSTEM', 'TRACK', '1'), "
            "('SYSTEM', 'LOGIN', '0')");
        data.settingsFile = (root.path() / "KSB.ini").string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any request reads it.
        std::ofstream(data.settingsFile) << "[INSHOWSET]\r\nRUHE=1\r\nINLABEL=1\r\nINSTOCKDIS=1\r\n[OUTSHOWSET]\r\n"
                                            "CHUHE=2\r\nOUTLABEL=2\r\nOUTSTOCKDIS=1\r\nRESTLABEL=1\r\n[SYSTEM]\r\n"
                                            "VERFLAG=YQ\r\n";
        data.omg = 1;
        // The lists are indexed by kind digit less one: kinds[0] serves kind 1, kinds[1] kind 2
        // and kinds[4] kind 5. The other kinds are left without fields and expect no names.
        data.sendLists.kinds[0] = {{"item_memo2", 16}};
        data.sendLists.kinds[1] = {{"supply_name", 40}, {"groupno", 16}};
        data.sendLists.kinds[4] = {{"checkflag", 1}};
    }
};

TEST_P(Settings, AnswerTheKindsSwitchesAndFieldNames)
{
    const SettingsCase& c = std::get<1>(GetParam());
    // Two blanks stand before the kind, which puts it at byte 14 of the frame: one byte of STX,
    // three of terminal, three of length, four of code, two blanks, then the kind.
    const CommandRun r = run("0050", "  " + c.kind);
    EXPECT_EQ(r.reply, frame("1070", "03" + c.fixed + c.names));
    EXPECT_EQ(errors(r), "");
}
ON_BOTH_DATABASES_WITH(Settings, kSettings);

class SettingsFile : public SetupDatabase<Dialect> {};

// Two requests on the same ServerData, with the file written between them. Settings kept from the
// first request would answer the second with the defaults again.
TEST_P(SettingsFile, IsReadAtEveryRequestAndItsDefaultsStand)
{
    data.settingsFile = (root.path() / "KSB.ini").string();
    // No file, no t_sysconfig rows: every default.
    EXPECT_EQ(run("0050", "  1").reply, frame("1070",
                                              "03"
                                              "010001"
                                              "0100"
                                              "STD "
                                              "002 "));
    // RUHE=3 turns the third switch to 3, giving "023001" for kind 2. VERFLAG is cut to four
    // characters, "ABCD", just as a shorter one is filled with blanks.
    std::ofstream(data.settingsFile) << "[INSHOWSET]\r\nRUHE=3\r\n[SYSTEM]\r\nVERFLAG=ABCDEF\r\n";
    EXPECT_EQ(run("0050", "  2").reply, frame("1070",
                                              "03"
                                              "023001"
                                              "0100"
                                              "ABCD"
                                              "002 "));
}

TEST_P(SettingsFile, ATerminalNotConfiguredGetsNoData)
{
    configured = false;
    const struct {
        const char* code;
        const char* log;
    } requests[] = {{"0050", "システム設定受信、HT機械号設定エラー"},
                    {"0053", "設定名称要求受信、HT機械号設定エラー"},
                    {"0051", "中断要求受信、HT機械号設定エラー"}};
    // The three requests get the same reply, so only the logged line tells which of them was
    // turned down.
    for (const auto& q : requests) {
        const CommandRun r = run(q.code, "  1");
        EXPECT_EQ(r.reply, kNoData) << q.code;
        EXPECT_EQ(errors(r), q.log);
    }
}

TEST_P(SettingsFile, TheCaptionsAsLoaded)
{
    for (std::size_t i = 0; i < data.captions.size(); ++i) data.captions[i] = "CAPTION" + std::to_string(i);
    // A caption outside ASCII, because its length differs by encoding: six bytes in UTF-8 but four
    // in CP932. The 16-byte field must be filled by the CP932 length.
    data.captions[0] = "品番";
    std::string expected = "03";
    // Each caption takes exactly 16 bytes, padded or cut. The first one is padded here by its
    // UTF-8 length and then overwritten by a field of the same width, so the later offsets hold.
    for (const std::string& caption : data.captions) expected += (caption + std::string(16, ' ')).substr(0, 16);
    expected += std::string(24, ' ');
    // The first caption in CP932.
    expected.replace(2, 16, std::string("\x95\x69\x94\xd4") + std::string(12, ' '));
    const CommandRun r = run("0053", "");
    // The expected text grows with the captions array, so comparing with it alone would not notice
    // a changed number of captions. The fixed size does.
    EXPECT_EQ(r.reply.size(), 9u + 382u);
    EXPECT_EQ(r.reply, frame("1073", expected));
}
ON_BOTH_DATABASES(SettingsFile);

// ---- Cancel --------------------------------------------------------------------

std::string cancelFields(const char* order, long line, char kind, bool reset, const char* stockNo = "01")
{
    char index[16];
    std::snprintf(index, sizeof index, "%06ld", line);
    std::string slip = order;
    slip.resize(16, ' ');
    return "  " + slip + stockNo + index + kind + (reset ? "1" : "0");
}

// One cancel and the complete state expected after it, so a row changed by mistake elsewhere fails
// the case too.
struct CancelCase {
    std::string name;
    char kind;
    bool reset;
    const char* order;
    long line;
    Rows lines;  // table, orderno, indexno, status of every line
    Rows lots;   // table, orderno, indexno, subindex, realnum, checknum, status of every lot row
};
WMS_CASE_PRINTS_NAME(CancelCase)

// Lines: t_input IN1/1 at '1' and IN1/2 at '3', t_input IN1/3 at '4';
// t_output OUT1/1 at '1', OUT1/2 at '4', OUT1/3 at '3'; t_check CK1/1 at
// '1'. Lot rows of IN1/1, IN1/2, OUT1/1, OUT1/2 (one picked, one added by
// the inspection, one picked and counted) and OUT1/3, and of an urgent
// entry UI1/1 without a line yet.
const Rows kLines{{"c", "CK1", "1", "1"},  {"i", "IN1", "1", "1"},  {"i", "IN1", "2", "3"}, {"i", "IN1", "3", "4"},
                  {"o", "OUT1", "1", "1"}, {"o", "OUT1", "2", "4"}, {"o", "OUT1", "3", "3"}};
// Quantities are in thousandths, so 5 is "5000". The rows stand in the order kLotsNow sorts them,
// and kCancels addresses them by position: 0 is IN1/1, 2 is UI1/1, 3 is OUT1/1, and 4 to 6 are
// OUT1/2. A row inserted here shifts those positions.
const Rows kLots{{"i", "IN1", "1", "1", "5000", "0", "3"},     {"i", "IN1", "2", "1", "5000", "0", "3"},
                 {"i", "UI1", "1", "1", "2000", "0", "3"},     {"o", "OUT1", "1", "1", "1000", "0", "5"},
                 {"o", "OUT1", "2", "1", "3000", "2000", "5"}, {"o", "OUT1", "2", "2", "0", "1000", "5"},
                 {"o", "OUT1", "2", "3", "2000", "0", "5"},    {"o", "OUT1", "3", "1", "1000", "0", "5"}};

// Takes the rows by value, so the shared starting rows stay as they are and calls can be nested.
// Column 3 is a line's status; columns 5 and 6 are a lot's inspected quantity and status.
Rows with(Rows rows, std::size_t at, std::size_t column, const char* value)
{
    rows[at][column] = value;
    return rows;
}
Rows without(Rows rows, std::vector<std::size_t> at)
{
    // Erases from the back so that the positions still to come stay valid, which needs them in
    // ascending order.
    for (auto i = at.rbegin(); i != at.rend(); ++i) rows.erase(rows.begin() + std::ptrdiff_t(*i));
    return rows;
}

// Built from kLines and kLots, which must therefore be defined above it in this file. For kind 4
// on OUT1/2, lots 4 and 6 go back to count 0 and status 3, and lot 5, with quantity 0, is dropped
// last so that the positions before it are those of the full list.
const std::vector<CancelCase> kCancels{
    {"GoodsInLotsGoLineStaysOut", '1', false, "IN1", 1, kLines, without(kLots, {0})},
    {"GoodsInLotsGoLineBackToUntouched", '1', true, "IN1", 1, with(kLines, 1, 3, "0"), without(kLots, {0})},
    {"GoodsInLotsOfAFinishedLineStay", '1', true, "IN1", 2, kLines, kLots},
    {"GoodsInLotsOfAnUrgentEntryGo", '1', true, "UI1", 1, kLines, without(kLots, {2})},
    {"GoodsOutLotsGoLineStaysOut", '2', false, "OUT1", 1, kLines, without(kLots, {3})},
    {"GoodsOutLotsGoLineBackToUntouched", '2', true, "OUT1", 1, with(kLines, 4, 3, "0"), without(kLots, {3})},
    {"GoodsOutLotsOfALineBeingInspectedStay", '2', true, "OUT1", 2, kLines, kLots},
    {"StocktakingLineStaysOut", '3', false, "CK1", 1, kLines, kLots},
    {"StocktakingLineBackToUntouched", '3', true, "CK1", 1, with(kLines, 0, 3, "0"), kLots},
    {"InspectionCountsGoLineStaysInspected", '4', false, "OUT1", 2, kLines,
     without(with(with(with(with(kLots, 4, 5, "0"), 4, 6, "3"), 6, 6, "3"), 6, 5, "0"), {5})},
    {"InspectionCountsGoLineBackToShipped", '4', true, "OUT1", 2, with(kLines, 5, 3, "3"),
     without(with(with(with(with(kLots, 4, 5, "0"), 4, 6, "3"), 6, 6, "3"), 6, 5, "0"), {5})},
    {"InspectionCountsOfALineNotBeingInspectedStay", '4', true, "OUT1", 3, kLines, kLots},
    {"GoodsInInspectionBackToUntouched", '5', true, "IN1", 3, with(kLines, 3, 3, "0"), kLots},
    {"GoodsInInspectionWithoutResetChangesNothing", '5', false, "IN1", 3, kLines, kLots},
    {"GoodsOutInspectionBackToUntouched", '6', true, "OUT1", 2, with(kLines, 5, 3, "0"), kLots},
    {"GoodsOutInspectionOfALineNotAtFour", '6', true, "OUT1", 1, kLines, kLots},
    {"AnotherKindChangesNothing", '7', true, "OUT1", 1, kLines, kLots},
    {"AnotherWarehouseChangesNothing", '1', true, "IN1", 1, kLines, kLots},
};

// The table letters sort as c, i, o, which gives the row order of kLines.
const char* const kLinesNow =
    "SELECT 'c', orderno, indexno, status FROM t_check UNION ALL SELECT 'i', orderno, indexno, status FROM t_input "
    "UNION ALL SELECT 'o', orderno, indexno, status FROM t_output ORDER BY 1, 2, 3";
// Goods-in lot rows have no inspected quantity: 0.
const char* const kLotsNow =
    "SELECT 'i', orderno, indexno, subindex, CAST(round(realnum * 1000) AS INTEGER), 0, status FROM t_input_detail "
    "UNION ALL SELECT 'o', orderno, indexno, subindex, CAST(round(realnum * 1000) AS INTEGER), "
    "CAST(round(coalesce(checknum, 0) * 1000) AS INTEGER), status FROM t_output_detail ORDER BY 1, 2, 3, 4";

template <class Param>
class CancelLines : public SetupDatabase<Param> {
protected:
    void SetUp() override
    {
        SetupDatabase<Param>::SetUp();
        if (this->HasFatalFailure() || this->IsSkipped()) return;
        seed();
    }
    // Must match kLines and kLots row for row. UI1 gets a lot row but no t_input line, the case of
    // an urgent entry.
    void seed()
    {
        this->exec(
            "INSERT INTO t_check (stock_no, orderno, indexno, status, procflag) VALUES ('01', 'CK1', 1, '1', '1')");
        this->exec(
            "INSERT INTO t_input (stock_no, orderno, indexno, status, procflag) VALUES ('01', 'IN1', 1, '1', '1'), "
            "('01', 'IN1', 2, '3', '1'), ('01', 'IN1', 3, '4', '1')");
        this->exec(
            "INSERT INTO t_output (stock_no, orderno, indexno, status, procflag) VALUES ('01', 'OUT1', 1, '1', '1'), "
            "('01', 'OUT1', 2, '4', '1'), ('01', 'OUT1', 3, '3', '1')");
        this->exec(
            "INSERT INTO t_input_detail (stock_no, orderno, indexno, subindex, realnum, status) VALUES "
            "('01', 'IN1', 1, 1, 5, '3'), ('01', 'IN1', 2, 1, 5, '3'), ('01', 'UI1', 1, 1, 2, '3')");
        this->exec(
            "INSERT INTO t_output_detail (stock_no, orderno, indexno, subindex, realnum, checknum, status) VALUES "
            "('01', 'OUT1', 1, 1, 1, 0, '5'), ('01', 'OUT1', 2, 1, 3, 2, '5'), ('01', 'OUT1', 2, 2, 0, 1, '5'), "
            "('01', 'OUT1', 2, 3, 2, 0, '5'), ('01', 'OUT1', 3, 1, 1, 0, '5')");
    }
};

class Cancels : public CancelLines<std::tuple<Dialect, CancelCase>> {};

TEST_P(Cancels, LeaveTheLinesAndLotRowsAsTheKindSays)
{
    const CancelCase& c = std::get<1>(GetParam());
    // Many cases expect no change, which proves something only if the rows really started as
    // assumed. Hence the check before the cancel, ending the test if it fails.
    ASSERT_EQ(query(kLinesNow), kLines);
    ASSERT_EQ(query(kLotsNow), kLots);
    // The warehouse is no field of CancelCase; this one case is picked by its name, so renaming it
    // would send "01" and cancel IN1/1 after all.
    const char* stockNo = c.name == "AnotherWarehouseChangesNothing" ? "02" : "01";
    const CommandRun r = run("0051", cancelFields(c.order, c.line, c.kind, c.reset, stockNo));
    // The same 1071 answers whether or not the cancel found anything to change.
    EXPECT_EQ(r.reply, frame("1071", "03" + std::string(24, ' ')));
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(errors(r), "");
    EXPECT_EQ(query(kLinesNow), c.lines);
    EXPECT_EQ(query(kLotsNow), c.lots);
}
ON_BOTH_DATABASES_WITH(Cancels, kCancels);

class CancelFaults : public CancelLines<Dialect> {};

// Each statement of a cancel failing in turn: nothing of it is kept, the
// line that failed is logged, and 1071 answers all the same.
TEST_P(CancelFaults, AFailedStatementKeepsNothing)
{
    struct Seam {
        char kind;
        const char* order;
        long line;
        // The number of entries is also the number of statements tried, and their order is the
        // order of execution: for kind 4 the delete, the lot update, then the line update.
        std::vector<std::string> logs;  // by the statement that fails
    };
    const Seam seams[] = {
        {'1', "IN1", 1, {"中断要求受信、iodetail削除エラー", "中断要求受信、更新エラー"}},
        {'4', "OUT1", 2, {"中断要求受信、iodetail削除エラー", "outdetail更新エラー", "中断要求受信、更新エラー"}},
        {'3', "CK1", 1, {"中断要求受信、更新エラー"}},
    };
    // The rows are seeded once for all rounds, so each round relies on the previous failure having
    // kept nothing.
    for (const Seam& s : seams)
        for (std::size_t n = 1; n <= s.logs.size(); ++n) {
            SCOPED_TRACE(std::string(1, s.kind) + " statement " + std::to_string(n));
            PlantStatementFault({int(n), StatementFault::Refused});
            // Always with the reset, so that the update of the line is among the statements that
            // can fail.
            const CommandRun r = run("0051", cancelFields(s.order, s.line, s.kind, true));
            // Shows that the command really got as far as statement n; otherwise the unchanged
            // rows below would prove nothing.
            EXPECT_TRUE(StatementFaultStruck());
            // Cleared before the tables are read, so that the fault cannot reach beyond this
            // round.
            ClearStatementFault();
            EXPECT_EQ(r.reply, frame("1071", "03" + std::string(24, ' ')));
            EXPECT_TRUE(r.failed);
            EXPECT_NE(errors(r).find(s.logs[n - 1]), std::string::npos) << errors(r);
            EXPECT_EQ(query(kLinesNow), kLines);
            EXPECT_EQ(query(kLotsNow), kLots);
        }
}
ON_BOTH_DATABASES(CancelFaults);

}  // namespace
}  // namespace terminalserver
