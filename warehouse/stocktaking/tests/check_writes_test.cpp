// The writes of the stocktaking lines on both databases: what each form of
// AddNew stores, Update and Delete only on a line that still has the status
// it was loaded with, the stock row a confirmation replaces, and the daily
// close's copy into the work history with nothing lost when a part fails.
#include "check_fixture.h"

#include "platform/testing.h"
#include "warehouse/frame/column_repair.h"

namespace stocktaking {
namespace {

using namespace stocktaking::testing;

// The case name also becomes part of the test name. Unlike AddressCase below, status here is the
// plain field value given to check_, not SQL text.
struct AddCase {
    const char* name;
    bool confirmation;
    const char* orderno;
    const char* status;  // Status before the call
    std::int32_t code;
    const char* stored;  // status|procflag|operateid|orderdate|realdate, "" for no row
};

// With false the row gets status 0, the user and the order date, and no realdate. With true an
// empty status becomes 3, a given one such as 1 stays, realdate is stored, and the order date
// reads as 0. The last number has 22 characters and must give -1 on both databases, although
// SQLite does not enforce a declared varchar length by itself.
const AddCase kAdds[] = {
    // The instruction form writes the status itself, so that a table made
    // without the column default still reads the line as not processed.
    {"InstructionNotProcessedWithTheUser", false, "S1", "", 1, "0|1|u1|20260203|"},
    {"ConfirmationEmptyStatusConfirmed", true, "S1", "", 1, "3|1||0|2026-02-03 08:30:00"},
    {"ConfirmationKeepsAGivenStatus", true, "S1", "1", 1, "1|1||0|2026-02-03 08:30:00"},
    {"NumberTooLongForItsColumn", false, "S123456789012345678901", "", -1, ""},
};

class Adds : public CheckTest<std::tuple<Dialect, AddCase>> {};

TEST_P(Adds, StoredLine)
{
    const AddCase& c = std::get<1>(GetParam());
    check_.OrderNo = c.orderno;
    // The query below finds the row by this index alone, so it also notices a row stored under a
    // changed or shortened order number.
    check_.IIndex = 7;
    check_.LotNo = "L9";
    check_.Period = "20270101";
    check_.Item_Code = "P1";
    check_.Item_Type = "T";
    check_.StockNo = "01";
    check_.CellNo = "A-01";
    check_.MixNo = "1";
    check_.Reason_Code = "3001";
    check_.OrderDate = "20260203";
    // Four decimals make the rounding visible: 12.3456 must come back as 12.346, while cutting it
    // off would give 12.345.
    check_.RealNum = 12.3456;
    check_.OldNum = 4;
    check_.RealDate = "2026-02-03 08:30:00";
    check_.Status = c.status;
    EXPECT_EQ(check_.AddNew(c.confirmation), c.code);
    // PostgreSQL needs the timestamp turned into text, both for a fixed format and because
    // coalesce with an empty string would not accept a timestamp. The file database's value is
    // compared as it is stored.
    const std::string realdate = server() ? "to_char(realdate, 'YYYY-MM-DD HH24:MI:SS')" : "realdate";
    // A NULL joined with || makes the whole text NULL, so the columns that may be missing are
    // wrapped in coalesce. A missing order date shows as 0, which is the 0 in the confirmation
    // cases.
    const auto stored = rows(
        "SELECT coalesce(status, '') || '|' || procflag || '|' || coalesce(operateid, '') || '|' "
        "|| coalesce(orderdate, '0') || '|' || coalesce(" +
        realdate + ", ''), realnum, lotno FROM t_check WHERE indexno = 7");
    if (!*c.stored) {
        EXPECT_TRUE(stored.empty());
        return;
    }
    // ASSERT ends the test here when the row is missing, since the next lines index stored[0].
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0][0], c.stored);
    EXPECT_EQ(stored[0][1], "12.346");  // kept to the column's three decimals on both
    EXPECT_EQ(stored[0][2], "L9");
}

INSTANTIATE_TEST_SUITE_P(Check, Adds, onBothDatabases(kAdds), frame::testing::dialectAndCaseName);

// Confirm runs Update(true), Edit runs Update(false) and Delete runs Delete().
enum class Op { Confirm, Edit, Delete };

// The stored status is pasted into the insert as SQL, so it carries its own quotes and can be
// NULL. The loaded status is a plain string compared with it by the write under test.
struct AddressCase {
    const char* name;
    Op op;
    const char* stored;  // the line's status as stored (SQL), both lot rows
    const char* loaded;  // loadedStatus
    std::int32_t code;
    bool changes;
};

// A write goes through when the stored status equals the loaded one, with NULL counting as 0. So
// '3' loaded as 3 can be confirmed again, while '3' or '1' loaded as 0 gives 0 and leaves the line
// alone. A refusal is 0, not the -1 of a failed write.
const AddressCase kAddressed[] = {
    {"ConfirmNotProcessed", Op::Confirm, "'0'", "0", 1, true},
    {"ConfirmMissingStatusReadsAsNotProcessed", Op::Confirm, "NULL", "0", 1, true},
    {"ConfirmTakenByATerminal", Op::Confirm, "'1'", "0", 0, false},
    {"ConfirmAgainByAnAdministrator", Op::Confirm, "'3'", "3", 1, true},
    {"ConfirmedLineRefusedToAGeneralUser", Op::Confirm, "'3'", "0", 0, false},
    {"EditNotProcessed", Op::Edit, "'0'", "0", 1, true},
    {"EditTakenByATerminal", Op::Edit, "'1'", "0", 0, false},
    {"DeleteNotProcessed", Op::Delete, "'0'", "0", 1, true},
    {"DeleteTakenByATerminal", Op::Delete, "'1'", "0", 0, false},
    {"DeleteConfirmed", Op::Delete, "'3'", "0", 0, false},
};

class Addressed : public CheckTest<std::tuple<Dialect, AddressCase>> {};

// Line 1 has two lot rows; line 2 stands beside it and never changes.
TEST_P(Addressed, EveryLotRowOfTheLineOrNone)
{
    const AddressCase& c = std::get<1>(GetParam());
    // Both rows share order number and index and differ by lot. LotNo is not set in this test, so
    // the write has to reach the two of them through the line's number.
    add({.lot = "L1", .status = c.stored});
    add({.lot = "L2", .status = c.stored});
    add({.indexno = 2, .item = "P2", .lot = "", .status = "'0'"});
    // Both states are read before the call, so that a refused write can be compared with exactly
    // what stood there.
    const std::string before = lineState("S1", 1), other = lineState("S1", 2);
    check_.OrderNo = "S1";
    check_.IIndex = 1;
    check_.loadedStatus = c.loaded;
    check_.StockNo = "01";
    check_.CellNo = "A-09";
    check_.MixNo = "2";
    check_.RealNum = 5;
    check_.OldNum = 3;
    check_.RealDate = "2026-02-03 09:00:00";
    check_.Period = "20280101";
    check_.Item_Code = "P1";
    check_.Item_Type = "T";
    check_.Reason_Code = "3002";
    const std::int32_t code = c.op == Op::Confirm ? check_.Update(true)
                              : c.op == Op::Edit  ? check_.Update(false)
                                                  : check_.Delete();
    // The code 1 means success and is not a row count: two lot rows change and the result is still
    // 1.
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(lineState("S1", 2), other);
    // A refused line is reported by the code alone; boxTexts must stay empty.
    if (!c.changes) {
        EXPECT_EQ(lineState("S1", 1), before);
        EXPECT_TRUE(boxTexts().empty());
        return;
    }
    if (c.op == Op::Delete) {
        EXPECT_EQ(count("t_check"), "1");
    } else if (c.op == Op::Confirm) {
        // One group for each lot row: status 3, count 5, old count 3, then 01. The cell and slot
        // are not part of this text, so the next check counts them separately.
        EXPECT_EQ(lineState("S1", 1), "3|5|3|01|3|5|3|01|");
        EXPECT_EQ(count("t_check WHERE cell_no = 'A-09' AND mix_no = '2'"), "2");
    } else {
        EXPECT_EQ(count("t_check WHERE period = '20280101' AND reason_code = '3002' AND cell_no = 'A-09'"), "2");
    }
}

INSTANTIATE_TEST_SUITE_P(Check, Addressed, onBothDatabases(kAddressed), frame::testing::dialectAndCaseName);

class Writes : public CheckTest<Dialect> {
protected:
    void fillStockFields(const std::string& lot, double count)
    {
        check_.OrderNo = "S1";
        check_.IIndex = 1;
        check_.Item_Code = "P1";
        check_.Item_Type = "T";
        check_.StockNo = "01";
        check_.CellNo = "A-01";
        check_.MixNo = "1";
        check_.LotNo = lot;
        check_.RealNum = count;
        check_.OldNum = 7;
        check_.RealDate = "2026-02-03 09:00:00";
    }
};

// The result runs against first expectation: -1 means the line with this lot already exists, 1
// means it is free. Changing either the lot (L2) or the index (2) is enough to turn -1 into 1.
TEST_P(Writes, ChkIndexFindsTheLineWithItsLotOnly)
{
    add({.lot = "L1"});
    check_.OrderNo = "S1";
    check_.IIndex = 1;
    check_.LotNo = "L1";
    EXPECT_EQ(check_.ChkIndex(), -1);
    check_.LotNo = "L2";
    EXPECT_EQ(check_.ChkIndex(), 1);
    check_.IIndex = 2;
    check_.LotNo = "L1";
    EXPECT_EQ(check_.ChkIndex(), 1);
}

TEST_P(Writes, TotalUpdReplacesTheBookStockOfTheLinesStockRow)
{
    db_->exec(stockRow("01", "A-01", "P1", "T", "L1", "7"));
    db_->exec(stockRow("01", "A-01", "P1", "T", "L2", "9"));
    fillStockFields("L1", 5.5);
    check_.MixNo = "9";  // the slot takes no part in finding the row
    EXPECT_EQ(check_.TotalUpd(), 1);
    EXPECT_EQ(check_.stockRowsReplaced(), 1);
    // The count 5.5 lands in the first two values, the next two go to 0 and the date is filled.
    // The L2 row below still shows the starting values, which proves the lot takes part in finding
    // the row.
    EXPECT_EQ(stockState("P1", "L1"), "5.5|5.5|0|0|2026-02-03 09:00:00|");
    EXPECT_EQ(stockState("P1", "L2"), "9|-1|4|2||");
}

// TotalUpd returns 1 even when no row matched, so a caller has to ask stockRowsReplaced() to tell
// the two outcomes apart. The count of 1 shows that no row is inserted for L3.
TEST_P(Writes, TotalUpdOnAMissingStockRowChangesNothingAndSaysSo)
{
    db_->exec(stockRow("01", "A-01", "P1", "T", "L1", "7"));
    fillStockFields("L3", 5);
    EXPECT_EQ(check_.TotalUpd(), 1);
    EXPECT_EQ(check_.stockRowsReplaced(), 0);
    EXPECT_EQ(count("t_detail"), "1");
    EXPECT_EQ(stockState("P1", "L1"), "7|-1|4|2||");
}

TEST_P(Writes, DetailAddInsertsOnceUpdSetsDelRemovesTheItemEverywhere)
{
    fillStockFields("L5", 3);
    check_.Period = "20270505";
    EXPECT_EQ(check_.DetailAdd(), 1);
    // The same stock row a second time is refused with -1, and the count below confirms that one
    // row stands.
    EXPECT_EQ(check_.DetailAdd(), -1);
    EXPECT_EQ(count("t_detail WHERE lotno = 'L5' AND period = '20270505' AND realnum = 3"), "1");
    check_.RealNum = 8;
    EXPECT_EQ(check_.DetailUpd(), 1);
    EXPECT_EQ(count("t_detail WHERE lotno = 'L5' AND realnum = 8"), "1");
    // These rows lie in another store and lot than the fields of check_ name. They differ from
    // each other by item code, so losing P1 and keeping P2 shows that DetailDel goes by the item
    // and ignores the place and lot.
    db_->exec(stockRow("02", "B-01", "P1", "T", "L6", "1"));
    db_->exec(stockRow("02", "B-01", "P2", "T", "L6", "1"));
    EXPECT_EQ(check_.DetailDel(), 1);
    EXPECT_EQ(count("t_detail WHERE item_code = 'P1'"), "0");
    EXPECT_EQ(count("t_detail WHERE item_code = 'P2'"), "1");
}

TEST_P(Writes, ConfirmLineWritesLineAndStockTogether)
{
    add({.lot = "L1"});
    db_->exec(stockRow("01", "A-01", "P1", "T", "L1", "7"));
    fillStockFields("L1", 6);
    EXPECT_EQ(check_.ConfirmLine(), ConfirmResult::Confirmed);
    EXPECT_EQ(lineState("S1", 1), "3|6|7|01|");
    EXPECT_EQ(stockState("P1", "L1"), "6|6|0|0|2026-02-03 09:00:00|");
}

// A missing stock row does not stop the confirmation: the line gets status 3 and its count, and
// NoStockRow tells the caller that no stock was replaced. Nothing is added to t_detail.
TEST_P(Writes, ConfirmLineWithoutAStockRowConfirmsAndNamesIt)
{
    add({.lot = "L4"});
    fillStockFields("L4", 6);
    check_.OldNum = 0;
    EXPECT_EQ(check_.ConfirmLine(), ConfirmResult::NoStockRow);
    EXPECT_EQ(lineState("S1", 1), "3|6|0|01|");
    EXPECT_EQ(count("t_detail"), "0");
}

// A terminal takes the line after the screen loaded it: nothing changes.
TEST_P(Writes, ConfirmLineOfALineATerminalTookChangesNothing)
{
    add({.lot = "L1"});
    db_->exec(stockRow("01", "A-01", "P1", "T", "L1", "7"));
    platform::testing::TestDatabase::Session terminal(*db_);
    terminal.exec("UPDATE t_check SET status = '1' WHERE orderno = 'S1' AND indexno = 1");
    // Read after the terminal's update, so the comparison also proves that its status 1 is not
    // overwritten.
    const std::string line = lineState("S1", 1), stock = stockState("P1", "L1");
    fillStockFields("L1", 6);
    EXPECT_EQ(check_.ConfirmLine(), ConfirmResult::Taken);
    EXPECT_EQ(lineState("S1", 1), line);
    EXPECT_EQ(stockState("P1", "L1"), stock);
}

TEST_P(Writes, ConfirmLineWhoseStockUpdateIsRefusedLeavesTheLineAsItWas)
{
    add({.lot = "L1"});
    // The stock row must exist here; otherwise the outcome under test would be NoStockRow instead
    // of a refused update.
    db_->exec(stockRow("01", "A-01", "P1", "T", "L1", "7"));
    refuse("refuse_stock", "UPDATE ON t_detail");
    const std::string line = lineState("S1", 1), stock = stockState("P1", "L1");
    fillStockFields("L1", 6);
    EXPECT_EQ(check_.ConfirmLine(), ConfirmResult::Failed);
    // The line must not stay confirmed when its stock could not be replaced, so both writes have
    // to stand or fall together.
    EXPECT_EQ(lineState("S1", 1), line);
    EXPECT_EQ(stockState("P1", "L1"), stock);
}

// GoogleTest also runs the Writes tests defined after this line, so the repair test below is
// covered on both databases.
INSTANTIATE_TEST_SUITE_P(Check, Writes, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// A database made before the stocktaking columns, repaired as start-up
// repairs it: lines are written, listed as not processed and confirmed
// against their stock row.
TEST_P(Writes, AnOlderDatabaseRepairedWorks)
{
    db_->exec("DROP TABLE t_check");
    db_->exec(
        "CREATE TABLE t_check (orderno varchar(20), indexno integer, item_code varchar(32), item_type "
        "varchar(32), stock_no varchar(2), cell_no varchar(10), mix_no varchar(2), lotno varchar(32), "
        "denotenum numeric(12,3), realnum numeric(12,3), status varchar(1))");
    // The table above lacks seven columns, among them period, reason_code, orderdate, realdate,
    // procflag and operateid. A new entry in AddedColumns() that this database also lacks changes
    // the number. ASSERT stops the test because the writes below need these columns.
    ASSERT_EQ(frame::AddMissingColumns(frame::program().DbConnection, frame::AddedColumns()), 7);
    db_->exec(stockRow("01", "A-01", "P1", "T", "L1", "7"));
    fillStockFields("L1", 0);
    check_.Period = "20270101";
    check_.Reason_Code = "3001";
    check_.OrderDate = "20260203";
    ASSERT_EQ(check_.AddNew(false), 1);
    ASSERT_EQ(check_.GetDatList(true), 1);
    // Index 15 is the sixteenth column of the listed row and holds the status AddNew(false) wrote.
    EXPECT_EQ(result()[0][15], "0");
    fillStockFields("L1", 6);
    EXPECT_EQ(check_.ConfirmLine(), ConfirmResult::Confirmed);
    EXPECT_EQ(lineState("S1", 1), "3|6|7|01|");
    EXPECT_EQ(stockState("P1", "L1"), "6|6|0|0|2026-02-03 09:00:00|");
}

struct HistoryCase {
    const char* name;
    const char* orderno;
    const char* edition;
    int earlierLines;      // stocktaking history lines 1..n of the number already there
    const char* status;    // of the copied line
    const char* expected;  // indexno|subindex|typeflag|sag_ku|status|memo5
};

// Five earlier history lines give 6, two give 3, and none leaves 1. Numbers starting with HT or DC
// get typeflag 2 and others 0, including H, which is too short for a two-letter prefix. Edition YQ
// overrides this: HT1 gets subindex 0 and no typeflag. The line's status is copied unchanged.
const HistoryCase kHistory[] = {
    {"NumberedAfterEarlierHistory", "S1", "", 5, "'3'", "6|1|0|3|3|"},
    {"FirstHistoryKeepsTheLineNumber", "S1", "", 0, "'3'", "1|1|0|3|3|"},
    {"NotProcessedCopiedAsWell", "S1", "", 0, "'0'", "1|1|0|3|0|"},
    {"AtATerminalCopiedAsWell", "S1", "", 0, "'1'", "1|1|0|3|1|"},
    {"UrgentTerminalNumber", "HT20260203", "", 0, "'3'", "1|1|2|3|3|"},
    {"UrgentDirectNumber", "DC20260203", "", 0, "'3'", "1|1|2|3|3|"},
    {"ShortNumberPlanned", "H", "", 0, "'3'", "1|1|0|3|3|"},
    {"EditionYqNoSubindexNoTypeFlag", "HT1", "YQ", 2, "'3'", "3|0||3|3|"},
};

class History : public CheckTest<std::tuple<Dialect, HistoryCase>> {};

TEST_P(History, CopiedRow)
{
    const HistoryCase& c = std::get<1>(GetParam());
    // The edition is program-wide state that decides how the copy is filled, so each case sets it
    // before BackToHistory runs.
    frame::program().EditionKey = c.edition;
    for (int i = 1; i <= c.earlierLines; ++i)
        db_->exec("INSERT INTO t_history (orderno, indexno, sag_ku) VALUES (" + q(c.orderno) + ", " +
                  std::to_string(i) + ", '3')");
    // Goods-in history of the same number does not count.
    db_->exec("INSERT INTO t_history (orderno, indexno, sag_ku) VALUES (" + q(c.orderno) + ", 40, '1')");
    add({.orderno = c.orderno, .status = c.status, .realnum = "5", .realdate = "'2026-02-02 10:00:00'"});
    EXPECT_EQ(check_.BackToHistory(), 1);
    const auto copied = rows(
        "SELECT indexno || '|' || subindex || '|' || coalesce(typeflag, '') || '|' || sag_ku || "
        "'|' || status || '|' || coalesce(memo5, ''), datadate, realnum, item_code, lotno, "
        "operateid, procflag, workflg, denotenum FROM t_history WHERE sag_ku = '3' AND indexno "
        "NOT BETWEEN 1 AND " +
        std::to_string(c.earlierLines));
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0][0], c.expected);
    // PostgreSQL keeps the time while the file database stores the day alone. Neither is the
    // line's own realdate of 2026-02-02 10:00:00.
    EXPECT_EQ(copied[0][1], server() ? "2026-02-03 09:00:00" : "2026-02-03");
    EXPECT_EQ((std::vector<std::string>(copied[0].begin() + 2, copied[0].end())),
              (std::vector<std::string>{"5", "P1", "L1", "u1", "1", "0", "0"}));
}

INSTANTIATE_TEST_SUITE_P(Check, History, onBothDatabases(kHistory), frame::testing::dialectAndCaseName);

class Close : public CheckTest<Dialect> {};

// The result is the number of lines moved, here 3, not the plain 1 of the single-line writes. The
// lines cover two order numbers and a NULL status, so neither may keep a line out of the copy or
// the delete.
TEST_P(Close, CopiesAndEmptiesTheSameRows)
{
    add({.indexno = 1});
    add({.indexno = 2, .status = "'3'"});
    add({.orderno = "S2", .indexno = 1, .status = "NULL"});
    EXPECT_EQ(check_.BackToHistoryAndEmpty(), 3);
    EXPECT_EQ(count("t_check"), "0");
    EXPECT_EQ(count("t_history WHERE sag_ku = '3'"), "3");
}

// A refused copy has to prevent the delete, or the lines would be lost from both tables.
TEST_P(Close, AFailedCopyDeletesNothing)
{
    add({.indexno = 1});
    add({.indexno = 2});
    refuse("refuse_history", "INSERT ON t_history");
    EXPECT_EQ(check_.BackToHistoryAndEmpty(), -1);
    EXPECT_EQ(count("t_check"), "2");
    EXPECT_EQ(count("t_history"), "0");
}

// Here the copy can succeed before the delete is refused. The empty history shows it is rolled
// back; otherwise the next close would copy the same line twice.
TEST_P(Close, AFailedDeleteTakesTheCopyBack)
{
    add({.indexno = 1});
    refuse("refuse_delete", "DELETE ON t_check");
    EXPECT_EQ(check_.BackToHistoryAndEmpty(), -1);
    EXPECT_EQ(count("t_check"), "1");
    EXPECT_EQ(count("t_history"), "0");
}

INSTANTIATE_TEST_SUITE_P(Check, Close, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace stocktaking
