// The goods-in daily close on both databases: what each method archives
// and deletes, the history's columns by position, the snapshot against a
// terminal finishing a line between the send and the close (through a
// second connection), a restart between them, the reopening of short
// lines, conservation of the received quantities, and a close that fails
// half-way or runs twice.
#include "goodsin_fixture.h"

#include "platform/test_cases.h"

#include <algorithm>

namespace goodsin {
namespace {

using namespace goodsin::testing;

// Orders A (a finished and an open line), B (finished, one short with a
// result date after today, so not reopened) and C (a line out on a
// terminal), with lots.
template <class Exec>
void fillClose(Exec exec)
{
    // order, line, instructed, received, status, result date
    const char* lines[] = {
        "'A', 1, 5, 5, '3', '2026-02-02 15:30:00'",
        "'A', 2, 3, 0, '0', NULL",
        "'B', 1, 4, 4, '3', '2026-02-02 15:30:00'",
        "'B', 2, 2, 1, '4', '2026-02-04 08:00:00'",
        "'C', 1, 2, 0, '1', NULL",
    };
    for (const char* l : lines)
        exec(
            "INSERT INTO t_input (orderno, indexno, denotenum, realnum, status, realdate, typeflag, item_code, "
            "item_type, lotno, stock_no, cell_no, mix_no, orderdate, supply_code, reason_code, period, groupno, "
            "memo1, memo2, memo3, memo4, memo5, memo6, memo7, memo8, procflag, operateid) VALUES (" +
            std::string(l) +
            ", '0', 'P1', 'A', '', '01', '010101', '1', '2026-02-01 00:00:00', 'S1', '101', '20261231', 'G1', "
            "'m1', 'm2', 'm3', 'm4', 'y5', 'y6', 'y7', 'y8', '1', 'op')");
    // order, line, lot number, instructed, received, status
    const char* lots[] = {
        "'A', 1, 1, 5, 3, '3'", "'A', 1, 2, 5, 2, '3'", "'A', 2, 1, 3, 0, '2'",
        "'B', 1, 1, 4, 4, '3'", "'B', 2, 1, 2, 1, '3'",
    };
    for (const char* l : lots)
        exec(
            "INSERT INTO t_input_detail (orderno, indexno, subindex, denotenum, realnum, status, typeflag, "
            "item_code, item_type, lotno, stock_no, cell_no, mix_no, orderdate, supply_code, reason_code, period, "
            "groupno, memo1, memo2, memo3, memo4, memo5, memo6, memo7, memo8, procflag, operateid, realdate) "
            "VALUES (" +
            std::string(l) +
            ", '0', 'P1', 'A', 'L1', '01', '010101', '1', '2026-02-01 00:00:00', 'S1', '101', '20261231', 'G1', "
            "'d1', 'd2', 'd3', 'd4', 'z5', 'z6', 'z7', 'z8', '1', 'op', '2026-02-02 15:30:00')");
}

// A number without the trailing zeros some databases print ("4.000").
std::string plainNumber(std::string n)
{
    if (n.find('.') == std::string::npos) return n;
    n.erase(n.find_last_not_of('0') + 1);
    if (n.back() == '.') n.pop_back();
    return n;
}

template <class Param>
class CloseTest : public GoodsInTest<Param> {
protected:
    void SetUp() override
    {
        GoodsInTest<Param>::SetUp();
        if (!this->db_) return;
        fillClose([this](const std::string& sql) { this->db_->exec(sql); });
    }
    // The rows' keys, sorted: "order line" or "order line.lot".
    std::vector<std::string> keys(const std::string& sql) const
    {
        std::vector<std::string> out;
        for (const auto& r : this->db_->query(sql))
            out.push_back(r.size() > 2 ? r[0] + r[1] + "." + r[2] : r[0] + r[1]);
        std::sort(out.begin(), out.end());
        return out;
    }
    // A terminal finishes line A2 and its lot through its own connection.
    void finishOnATerminal(const std::string& received, const std::string& when) const
    {
        platform::testing::TestDatabase::Session terminal(*this->db_);
        terminal.exec("UPDATE t_input SET status = '3', realnum = " + received + ", realdate = '" + when +
                      "' WHERE orderno = 'A' AND indexno = 2");
        terminal.exec("UPDATE t_input_detail SET status = '3', realnum = " + received +
                      " WHERE orderno = 'A' AND indexno = 2");
    }
    std::vector<std::string> archived() const { return keys("SELECT orderno, indexno, subindex FROM t_history"); }
    std::vector<std::string> lines() const { return keys("SELECT orderno, indexno FROM t_input"); }
    std::vector<std::string> lots() const { return keys("SELECT orderno, indexno, subindex FROM t_input_detail"); }
    // Everything the close may touch, as text, to compare before and after.
    std::string tables() const
    {
        std::string out;
        for (const char* t : {"t_input", "t_input_detail", "t_history"})
            for (const auto& r : this->db_->query(std::string("SELECT * FROM ") + t + " ORDER BY 1, 2, 3"))
                for (const std::string& f : r) out += f + "|";
        return out;
    }
};

struct MethodCase {
    std::string name;
    std::int16_t Method;
    std::vector<std::string> archived, linesLeft, lotsLeft;
};
WMS_CASE_PRINTS_NAME(MethodCase)
class CloseMethods : public CloseTest<std::tuple<Dialect, MethodCase>> {};

TEST_P(CloseMethods, ArchiveAndDeleteTheChosenRows)
{
    const MethodCase& c = std::get<1>(GetParam());
    ASSERT_GE(in_->GetDataForExport(c.Method, 1, 0, 2), 0);
    const DailyClose done = in_->closeDay(c.Method);
    EXPECT_TRUE(done.ok);
    EXPECT_EQ(archived(), c.archived);
    EXPECT_EQ(lines(), c.linesLeft);
    EXPECT_EQ(lots(), c.lotsLeft);
    EXPECT_EQ(done.history, static_cast<std::int32_t>(c.archived.size()));
    EXPECT_TRUE(boxTexts().empty());
}

// The members one by one, as the scheduler calls them, choose what the
// whole close chooses: the order tests of methods 3 and 4 and a lot's
// line read the snapshot, so the lots of an order whose lines the step
// before deleted still go with it.
TEST_P(CloseMethods, StepByStepChooseAsTheWholeClose)
{
    const MethodCase& c = std::get<1>(GetParam());
    ASSERT_GE(in_->GetDataForExport(c.Method, 1, 0, 2), 0);
    EXPECT_EQ(in_->BackToHistory(c.Method), static_cast<std::int32_t>(c.archived.size()));
    EXPECT_GE(in_->DeleteDataForReport(c.Method), 0);
    EXPECT_GE(in_->DeleteDetailDataForReport(c.Method), 0);
    EXPECT_EQ(archived(), c.archived);
    EXPECT_EQ(lines(), c.linesLeft);
    EXPECT_EQ(lots(), c.lotsLeft);
    EXPECT_EQ(count("t_input_snapshot"), "0");
    EXPECT_TRUE(boxTexts().empty());
}

const MethodCase kMethodCases[] = {
    {"EveryRowNotOnATerminal", 1, {"A1.0", "A1.1", "A1.2", "A2.0", "A2.1", "B1.0", "B1.1", "B2.0", "B2.1"}, {"C1"}, {}},
    {"RowsWithAResult", 2, {"A1.0", "A1.1", "A1.2", "B1.0", "B1.1", "B2.0", "B2.1"}, {"A2", "C1"}, {"A2.1"}},
    {"OrdersWithoutOpenLines", 3, {"B1.0", "B1.1", "B2.0", "B2.1"}, {"A1", "A2", "C1"}, {"A1.1", "A1.2", "A2.1"}},
    {"OrdersWithAFinishedLine",
     4,
     {"A1.0", "A1.1", "A1.2", "A2.0", "A2.1", "B1.0", "B1.1", "B2.0", "B2.1"},
     {"C1"},
     {}},
    // The lots go with their line: a lot is never short by its own numbers.
    {"LinesWithoutShortage", 5, {"A1.0", "A1.1", "A1.2", "B1.0", "B1.1"}, {"A2", "B2", "C1"}, {"A2.1", "B2.1"}},
};
INSTANTIATE_TEST_SUITE_P(Methods, CloseMethods, onBothDatabases(kMethodCases), DialectCaseName());

class DailyCloseOf : public CloseTest<Dialect> {};

// Every column in its place, read back by position: a line, then its lot
// (with the line's instructed quantity), the time of the close, the work
// kind and the blanks of the mixing history; edition YQ keeps memo5-8,
// which stand after memo4.
TEST_P(DailyCloseOf, WritesTheHistoryColumnsInTheirOrder)
{
    for (const char* edition : {"", "YQ"}) {
        SCOPED_TRACE(edition);
        db_->exec("DELETE FROM t_history");
        db_->exec("DELETE FROM t_input WHERE orderno <> 'B' OR indexno <> 1");
        db_->exec("DELETE FROM t_input_detail WHERE orderno <> 'B' OR indexno <> 1");
        db_->exec("UPDATE t_input_detail SET status = '3'");
        frame::program().EditionKey = edition;
        ASSERT_GE(in_->GetDataForExport(2, 0, 0, 0), 0);
        ASSERT_TRUE(in_->closeDay(2).ok);
        frame::program().EditionKey.clear();
        const bool pg = db_->dialect() == Dialect::PostgreSQL;
        const std::string when = pg ? "2026-02-03 09:00:00" : "2026-02-03";
        const std::string memos = edition[0] ? "y5|y6|y7|y8" : "|||";
        const std::string lotMemos = edition[0] ? "z5|z6|z7|z8" : "|||";
        // memo5-8 between memo4 and procflag, empty outside edition YQ.
        const std::vector<std::string> want = {
            "B|1|0|" + when +
                "|P1|A|01|010101|1||4|4|2026-02-01 00:00:00|2026-02-02 15:30:00|S1|101|20261231|G1|m1|"
                "m2|m3|m4|" +
                memos + "|1|3|0|1|op|||0",
            "B|1|1|" + when +
                "|P1|A|01|010101|1|L1|4|4|2026-02-01 00:00:00|2026-02-02 15:30:00|S1|101|20261231|G1|"
                "d1|d2|d3|d4|" +
                lotMemos + "|1|3|0|1|op|||0",
        };
        const auto rows = db_->query("SELECT * FROM t_history ORDER BY subindex");
        ASSERT_EQ(rows.size(), want.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const auto w = fieldsOf(row(want[r]));
            ASSERT_EQ(rows[r].size(), w.size());
            for (std::size_t i = 0; i < w.size(); ++i) {
                std::string got = rows[r][i];
                // Quantities as numbers, whatever form the database prints.
                if (i == 10 || i == 11) got = plainNumber(got);
                EXPECT_EQ(got, w[i]) << "row " << r << ", column " << i + 1;
            }
        }
        fillClose([this](const std::string& sql) { db_->exec(sql); });
    }
}

// A terminal finishes line A2 through its own connection after the send:
// this close neither archives, deletes nor reopens it; the next send and
// close take it, its line number after the order's history.
TEST_P(DailyCloseOf, LeavesALineFinishedAfterTheSendToTheNextClose)
{
    ASSERT_GE(in_->GetDataForExport(2, 1, 0, 2), 0);
    finishOnATerminal("3", "2026-02-03 08:00:00");
    ASSERT_TRUE(in_->closeDay(2).ok);
    EXPECT_EQ(lines(), (std::vector<std::string>{"A2", "C1"}));
    EXPECT_EQ(lots(), (std::vector<std::string>{"A2.1"}));
    EXPECT_EQ(one("SELECT status FROM t_input WHERE orderno = 'A' AND indexno = 2"), "3");
    EXPECT_EQ(count("t_history WHERE orderno = 'A'"), "3");

    ASSERT_GE(in_->GetDataForExport(2, 1, 0, 2), 1);
    ASSERT_TRUE(in_->closeDay(2).ok);
    EXPECT_EQ(lines(), (std::vector<std::string>{"C1"}));
    // Order A's history held lines up to 1: line 2 goes as 1 + 2.
    EXPECT_EQ(keys("SELECT orderno, indexno, subindex FROM t_history WHERE orderno = 'A'"),
              (std::vector<std::string>{"A1.0", "A1.1", "A1.2", "A3.0", "A3.1"}));
}

// Edition YQ closes on the snapshot too: a line finished after the send
// is archived once, by the next close, not now and again then.
TEST_P(DailyCloseOf, OfEditionYqLeavesALineFinishedAfterTheSend)
{
    frame::program().EditionKey = "YQ";
    ASSERT_GE(in_->GetDataForExport(2, 1, 0, 2), 0);
    db_->exec("UPDATE t_input SET status = '3', realnum = 3 WHERE orderno = 'A' AND indexno = 2");
    ASSERT_TRUE(in_->closeDay(2).ok);
    ASSERT_GE(in_->GetDataForExport(2, 1, 0, 2), 0);
    ASSERT_TRUE(in_->closeDay(2).ok);
    frame::program().EditionKey.clear();
    EXPECT_EQ(archived(), (std::vector<std::string>{"A1.0", "A1.1", "A1.2", "A3.0", "B1.0", "B1.1", "B2.0", "B2.1"}));
}

// A snapshot that cannot be taken whole is no snapshot: the send sends
// nothing and the close, which would take one itself, stops.
TEST_P(DailyCloseOf, WithoutAWholeSnapshotSendsAndClosesNothing)
{
    refuseWrites("t_input_detail_tmp");
    const std::string before = tables();
    EXPECT_EQ(in_->GetDataForExport(1, 1, 0, 2), 0);
    EXPECT_FALSE(std::filesystem::exists(frame::program().paths.queryResultFile));
    EXPECT_FALSE(in_->closeDay(1).ok);
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(count("t_input_snapshot"), "0");
    EXPECT_EQ(count("t_input_tmp"), "0");
}

// The program restarts between the send and the close: the close of a new
// object still works on what was sent, not on what was finished since.
TEST_P(DailyCloseOf, AfterARestartClosesWhatWasSent)
{
    ASSERT_GE(in_->GetDataForExport(2, 1, 0, 2), 0);
    in_.reset();
    db_->exec("UPDATE t_input SET status = '3', realnum = 3 WHERE orderno = 'A' AND indexno = 2");
    Cls_Input restarted;
    ASSERT_TRUE(restarted.closeDay(2).ok);
    EXPECT_EQ(lines(), (std::vector<std::string>{"A2", "C1"}));
    // The close ended the snapshot: line A2 waits for the next close.
    EXPECT_EQ(count("t_input_snapshot"), "0");
    ASSERT_GE(restarted.GetDataForExport(2, 1, 0, 2), 0);
    ASSERT_TRUE(restarted.closeDay(2).ok);
    EXPECT_EQ(lines(), (std::vector<std::string>{"C1"}));
}

// Method 5 reopens a line finished short on or before today for its
// remainder; its received part and lots go to the history, so nothing
// received is lost. A short line with a later result date stays as it is.
TEST_P(DailyCloseOf, ReopensShortLinesAfterArchivingWhatCame)
{
    db_->exec("UPDATE t_input SET denotenum = 10, realnum = 7 WHERE orderno = 'A' AND indexno = 1");
    const double before = qty("SELECT sum(realnum) FROM t_input"),
                 lotsBefore = qty("SELECT sum(realnum) FROM t_input_detail");
    ASSERT_GE(in_->GetDataForExport(5, 1, 0, 2), 0);
    ASSERT_TRUE(in_->closeDay(5).ok);
    EXPECT_DOUBLE_EQ(qty("SELECT denotenum FROM t_input WHERE orderno = 'A' AND indexno = 1"), 3);
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_input WHERE orderno = 'A' AND indexno = 1"), 0);
    EXPECT_EQ(one("SELECT status || operateid FROM t_input WHERE orderno = 'A' AND indexno = 1"), "0");
    EXPECT_EQ(one("SELECT count(*) FROM t_input WHERE orderno = 'A' AND indexno = 1 AND realdate IS NULL"), "1");
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_history WHERE orderno = 'A' AND indexno = 1 AND subindex = 0"), 7);
    EXPECT_EQ(lots(), (std::vector<std::string>{"A2.1", "B2.1"}));
    EXPECT_EQ(one("SELECT status FROM t_input WHERE orderno = 'B' AND indexno = 2"), "4");
    // Conservation: what came is in the history or still in the lines.
    EXPECT_DOUBLE_EQ(
        qty("SELECT sum(realnum) FROM t_history WHERE subindex = 0") + qty("SELECT sum(realnum) FROM t_input"), before);
    EXPECT_DOUBLE_EQ(
        qty("SELECT sum(realnum) FROM t_history WHERE subindex > 0") + qty("SELECT sum(realnum) FROM t_input_detail"),
        lotsBefore);
}

// A history insert that the database refuses leaves every table as it was,
// reported in a box; the snapshot stays open for the next try.
TEST_P(DailyCloseOf, ThatFailsLeavesEverythingAsItWas)
{
    ASSERT_GE(in_->GetDataForExport(1, 1, 0, 2), 0);
    refuseWrites("t_history");
    const std::string before = tables();
    EXPECT_FALSE(in_->closeDay(1).ok);
    EXPECT_EQ(tables(), before);
    ASSERT_FALSE(boxTexts().empty());
    EXPECT_NE(boxTexts().back().find("締めの前のまま"), std::string::npos) << boxTexts().back();
    EXPECT_EQ(count("t_input_snapshot"), "1");
}

// A second close on the same send finds the snapshot ended and works on
// the working tables, which no longer hold what the first archived: it
// archives nothing twice.
TEST_P(DailyCloseOf, RunTwiceArchivesOnce)
{
    ASSERT_GE(in_->GetDataForExport(1, 1, 0, 2), 0);
    ASSERT_TRUE(in_->closeDay(1).ok);
    const std::vector<std::string> once = archived();
    const DailyClose again = in_->closeDay(1);
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(again.history, 0);
    EXPECT_EQ(archived(), once);
    EXPECT_EQ(lines(), (std::vector<std::string>{"C1"}));
    EXPECT_TRUE(boxTexts().empty());
}

// The members one by one, as the scheduler calls them, on the same rows.
TEST_P(DailyCloseOf, StepByStepChoosesAsTheWholeClose)
{
    in_->BackupTable(0);
    EXPECT_EQ(in_->BackToHistory(2), 7);
    EXPECT_EQ(in_->DeleteDataForReport(2), 3);
    EXPECT_EQ(in_->DeleteDetailDataForReport(2), 4);
    EXPECT_EQ(lines(), (std::vector<std::string>{"A2", "C1"}));
    EXPECT_EQ(lots(), (std::vector<std::string>{"A2.1"}));
    EXPECT_EQ(count("t_input_snapshot"), "0");
}

// The lots of an order whose lines the step before deleted still go with
// it: the order test reads the snapshot's lines.
TEST_P(DailyCloseOf, StepByStepStillDeletesTheLotsOfDeletedOrders)
{
    ASSERT_GE(in_->GetDataForExport(4, 1, 0, 2), 0);
    EXPECT_EQ(in_->BackToHistory(4), 9);
    EXPECT_EQ(in_->DeleteDataForReport(4), 4);
    EXPECT_EQ(in_->DeleteDetailDataForReport(4), 5);
    EXPECT_EQ(lines(), (std::vector<std::string>{"C1"}));
    EXPECT_EQ(lots(), (std::vector<std::string>{}));
}

// The snapshot is taken once per object, again only when asked; it holds
// the working rows column for column.
TEST_P(DailyCloseOf, SnapshotIsTakenOncePerObject)
{
    in_->BackupTable(0);
    EXPECT_EQ(db_->query("SELECT * FROM t_input_tmp ORDER BY 1, 3"), db_->query("SELECT * FROM t_input ORDER BY 1, 3"));
    EXPECT_EQ(db_->query("SELECT * FROM t_input_detail_tmp ORDER BY 1, 2, 3"),
              db_->query("SELECT * FROM t_input_detail ORDER BY 1, 2, 3"));
    db_->exec("DELETE FROM t_input WHERE orderno = 'C'");
    in_->BackupTable(0);
    EXPECT_EQ(count("t_input_tmp"), "5");
    in_->BackupTable(1);
    EXPECT_EQ(count("t_input_tmp"), "4");
}

// A database made before the snapshot tables gets them at the first
// snapshot, made like the working tables.
TEST_P(DailyCloseOf, MakesMissingSnapshotTables)
{
    db_->exec("DROP TABLE t_input_tmp");
    db_->exec("DROP TABLE t_input_detail_tmp");
    in_->BackupTable(0);
    EXPECT_EQ(db_->query("SELECT * FROM t_input_tmp ORDER BY 1, 3"), db_->query("SELECT * FROM t_input ORDER BY 1, 3"));
    EXPECT_EQ(count("t_input_detail_tmp"), "5");
    EXPECT_TRUE(in_->closeDay(2).ok);
    EXPECT_EQ(lines(), (std::vector<std::string>{"A2", "C1"}));
    EXPECT_TRUE(boxTexts().empty());
}

// A method outside 1 to 5 is refused before any statement runs.
TEST_P(DailyCloseOf, RefusesAnUnknownMethod)
{
    const std::string before = tables();
    EXPECT_FALSE(in_->closeDay(6).ok);
    EXPECT_EQ(in_->BackToHistory(0), 0);
    EXPECT_EQ(in_->DeleteDataForReport(9), 0);
    EXPECT_EQ(in_->DeleteDetailDataForReport(-1), 0);
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(boxTexts().size(), 4u);
    EXPECT_EQ(count("t_input_snapshot"), "0");
}

// The close as a caller starts it without a send since the last close:
// what it archives and leaves, by Method 2 on the working tables.
struct UnsentClose {
    std::string name;
    void (*run)(Cls_Input&);
    std::vector<std::string> archived, linesLeft, lotsLeft;
};
WMS_CASE_PRINTS_NAME(UnsentClose)
const std::vector<std::string> kArchivedByMethod2{"A1.0", "A1.1", "A1.2", "B1.0", "B1.1", "B2.0", "B2.1"};
const std::vector<std::string> kAllLines{"A1", "A2", "B1", "B2", "C1"};
const std::vector<std::string> kAllLots{"A1.1", "A1.2", "A2.1", "B1.1", "B2.1"};
const UnsentClose kUnsentCloses[] = {
    {"CloseDay", [](Cls_Input& in) { EXPECT_TRUE(in.closeDay(2).ok); }, kArchivedByMethod2, {"A2", "C1"}, {"A2.1"}},
    {"StepByStep",
     [](Cls_Input& in) {
         EXPECT_EQ(in.BackToHistory(2), 7);
         EXPECT_EQ(in.DeleteDataForReport(2), 3);
         EXPECT_EQ(in.DeleteDetailDataForReport(2), 4);
     },
     kArchivedByMethod2,
     {"A2", "C1"},
     {"A2.1"}},
    {"BackToHistoryAlone", [](Cls_Input& in) { EXPECT_EQ(in.BackToHistory(2), 7); }, kArchivedByMethod2, kAllLines,
     kAllLots},
    // A clean-up without a history copy: the caller chose none.
    {"DeleteDataForReportAlone",
     [](Cls_Input& in) { EXPECT_EQ(in.DeleteDataForReport(2), 3); },
     {},
     {"A2", "C1"},
     kAllLots},
    {"DeleteDetailDataForReportAlone",
     [](Cls_Input& in) { EXPECT_EQ(in.DeleteDetailDataForReport(2), 4); },
     {},
     kAllLines,
     {"A2.1"}},
};
class CloseWithoutASend : public CloseTest<std::tuple<Dialect, UnsentClose>> {};

// Without a send since the last close, or after a send whose snapshot
// failed, the close works on the working tables by Method alone.
TEST_P(CloseWithoutASend, WorksOnTheWorkingTables)
{
    const UnsentClose& c = std::get<1>(GetParam());
    c.run(*in_);
    EXPECT_EQ(archived(), c.archived);
    EXPECT_EQ(lines(), c.linesLeft);
    EXPECT_EQ(lots(), c.lotsLeft);
    EXPECT_TRUE(boxTexts().empty());
}

TEST_P(CloseWithoutASend, AfterASendWhoseSnapshotFailed)
{
    const UnsentClose& c = std::get<1>(GetParam());
    refuseWrites("t_input_detail_tmp");
    EXPECT_EQ(in_->GetDataForExport(2, 1, 0, 2), 0);
    EXPECT_EQ(count("t_input_snapshot"), "0");
    for (const char* t : {"refuse_insert_t_input_detail_tmp", "refuse_update_t_input_detail_tmp"})
        db_->exec(std::string("DROP TRIGGER ") + t +
                  (db_->dialect() == Dialect::PostgreSQL ? " ON t_input_detail_tmp" : ""));
    c.run(*in_);
    EXPECT_EQ(archived(), c.archived);
    EXPECT_EQ(lines(), c.linesLeft);
    EXPECT_EQ(lots(), c.lotsLeft);
}
INSTANTIATE_TEST_SUITE_P(Steps, CloseWithoutASend, onBothDatabases(kUnsentCloses), DialectCaseName());

// A close without a send whose own snapshot cannot be taken closes
// nothing and says so.
TEST_P(DailyCloseOf, WithoutASendAndNoSnapshotClosesNothing)
{
    refuseWrites("t_input_detail_tmp");
    const std::string before = tables();
    EXPECT_FALSE(in_->closeDay(2).ok);
    EXPECT_EQ(in_->BackToHistory(2), 0);
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(count("t_input_snapshot"), "0");
    EXPECT_FALSE(boxTexts().empty());
}

// A line a terminal finishes after the history copy of a close without a
// send stays for the next close: the deletions keep to what was copied.
TEST_P(DailyCloseOf, WithoutASendDeletesOnlyWhatItArchived)
{
    EXPECT_EQ(in_->BackToHistory(2), 7);
    finishOnATerminal("3", "2026-02-03 08:00:00");
    EXPECT_EQ(in_->DeleteDataForReport(2), 3);
    EXPECT_EQ(in_->DeleteDetailDataForReport(2), 4);
    EXPECT_EQ(lines(), (std::vector<std::string>{"A2", "C1"}));
    EXPECT_EQ(lots(), (std::vector<std::string>{"A2.1"}));
    EXPECT_EQ(archived(), kArchivedByMethod2);
}

// A send whose query the database refuses sent nothing: the snapshot it
// took is not kept, and the close works on the working tables.
TEST_P(DailyCloseOf, KeepsNoSnapshotOfASendThatFailed)
{
    db_->exec("DROP TABLE t_item");
    EXPECT_EQ(in_->GetDataForExport(2, 0, 0, 0), -1);
    EXPECT_EQ(count("t_input_snapshot"), "0");
    EXPECT_TRUE(in_->closeDay(2).ok);
    EXPECT_EQ(lines(), (std::vector<std::string>{"A2", "C1"}));
}

// A history copy that fails leaves nothing archived and the snapshot
// where it was: the deletions that follow refuse instead of deleting rows
// the history never got, and a step is not done twice. A later close
// finishes from where it stopped.
TEST_P(DailyCloseOf, DeletesNothingThatWasNotArchived)
{
    ASSERT_GE(in_->GetDataForExport(2, 1, 0, 2), 0);
    refuseWrites("t_history");
    const std::string before = tables();
    EXPECT_EQ(in_->BackToHistory(2), records::kFailed);
    EXPECT_EQ(in_->DeleteDataForReport(2), 0);
    EXPECT_EQ(in_->DeleteDetailDataForReport(2), 0);
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(one("SELECT stage FROM t_input_snapshot"), "0");
    ASSERT_FALSE(boxTexts().empty());
    EXPECT_NE(boxTexts().back().find("前の手順が終わっていない"), std::string::npos) << boxTexts().back();

    for (const char* t : {"refuse_insert_t_history", "refuse_update_t_history"}) {
        const bool pg = db_->dialect() == Dialect::PostgreSQL;
        db_->exec(std::string("DROP TRIGGER ") + t + (pg ? " ON t_history" : ""));
    }
    EXPECT_EQ(in_->BackToHistory(2), 7);
    EXPECT_EQ(in_->BackToHistory(2), 0);
    EXPECT_NE(boxTexts().back().find("実行済み"), std::string::npos) << boxTexts().back();
    EXPECT_EQ(in_->DeleteDetailDataForReport(2), 0);
    EXPECT_EQ(lines(), (std::vector<std::string>{"A1", "A2", "B1", "B2", "C1"}));
    EXPECT_EQ(in_->GetDataForExport(2, 1, 0, 2), 0);
    const DailyClose rest = in_->closeDay(2);
    EXPECT_TRUE(rest.ok);
    EXPECT_EQ(rest.history, 0);
    EXPECT_EQ(rest.lines, 3);
    EXPECT_EQ(rest.lots, 4);
    EXPECT_EQ(archived(), (std::vector<std::string>{"A1.0", "A1.1", "A1.2", "B1.0", "B1.1", "B2.0", "B2.1"}));
    EXPECT_EQ(lines(), (std::vector<std::string>{"A2", "C1"}));
    EXPECT_EQ(count("t_input_snapshot"), "0");
}

// The database alone says whether a snapshot is open: after another
// workstation's close ended the one this object took, this object's next
// send takes a new one and its close archives nothing twice.
TEST_P(DailyCloseOf, OfAnotherWorkstationEndsThisObjectsSnapshot)
{
    OtherWorkstation other(*db_);
    ASSERT_TRUE(other.connected());
    ASSERT_EQ(in_->GetDataForExport(2, 1, 0, 2), 4);
    ASSERT_TRUE(other.in->closeDay(2).ok);
    const std::vector<std::string> once = archived();
    ASSERT_EQ(once.size(), 7u);

    db_->exec("UPDATE t_input SET status = '3', realnum = 3 WHERE orderno = 'A' AND indexno = 2");
    db_->exec("UPDATE t_input_detail SET status = '3', realnum = 3 WHERE orderno = 'A' AND indexno = 2");
    ASSERT_EQ(in_->GetDataForExport(2, 1, 0, 2), 1);
    EXPECT_EQ(fieldsOf(resultLines().at(0)).at(2), "2.1");
    ASSERT_TRUE(in_->closeDay(2).ok);
    std::vector<std::string> want = once;
    want.insert(want.end(), {"A3.0", "A3.1"});
    std::sort(want.begin(), want.end());
    EXPECT_EQ(archived(), want);
    EXPECT_TRUE(other.in->closeDay(2).ok);  // without a send: nothing left to archive
    EXPECT_EQ(archived(), want);
}

// Method 5 reopens only the short lines the snapshot holds finished: a
// line a terminal finishes short after the send keeps its result for the
// next close, which archives what came and reopens the rest.
TEST_P(DailyCloseOf, ReopensNoLineFinishedShortAfterTheSend)
{
    ASSERT_GE(in_->GetDataForExport(5, 1, 0, 2), 0);
    finishOnATerminal("1", "2026-02-02 10:00:00");
    const std::string line = "SELECT status, denotenum, realnum FROM t_input WHERE orderno = 'A' AND indexno = 2";
    const auto finished = db_->query(line);
    ASSERT_TRUE(in_->closeDay(5).ok);
    EXPECT_EQ(db_->query(line), finished);
    EXPECT_EQ(count("t_history WHERE orderno = 'A' AND indexno = 2"), "0");
    EXPECT_EQ(lots(), (std::vector<std::string>{"A2.1", "B2.1"}));

    ASSERT_GE(in_->GetDataForExport(5, 1, 0, 2), 0);
    ASSERT_TRUE(in_->closeDay(5).ok);
    EXPECT_EQ(one("SELECT status FROM t_input WHERE orderno = 'A' AND indexno = 2"), "0");
    EXPECT_DOUBLE_EQ(qty("SELECT denotenum FROM t_input WHERE orderno = 'A' AND indexno = 2"), 2);
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_history WHERE orderno = 'A' AND indexno = 3 AND subindex = 0"), 1);
}

// An operator id as long as a login allows (16 characters) goes into the
// history as it stands in the line and lot.
TEST_P(DailyCloseOf, KeepsAnOperatorOfSixteenCharacters)
{
    const std::string id = "operator16chars_";
    ASSERT_EQ(id.size(), 16u);
    for (const char* t : {"t_input", "t_input_detail"})
        db_->exec(std::string("UPDATE ") + t + " SET operateid = '" + id + "'");
    ASSERT_GE(in_->GetDataForExport(2, 1, 0, 2), 0);
    ASSERT_TRUE(in_->closeDay(2).ok);
    EXPECT_EQ(count("t_history"), "7");
    EXPECT_EQ(count("t_history WHERE operateid = '" + id + "'"), "7");
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, DailyCloseOf, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

}  // namespace
}  // namespace goodsin
