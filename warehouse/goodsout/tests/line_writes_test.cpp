// The goods-out line writes on both databases: planned and urgent lines,
// issued-lot rows, the update modes of shipping and inspection, line
// numbers, the small questions about a line, and deletes of whole orders
// with their allocation rows.
#include "goodsout_fixture.h"

#include "platform/test_cases.h"

#include <optional>
#include <set>
#include <string>
#include <tuple>

namespace goodsout {
namespace {

using namespace goodsout::testing;

using Lines = GoodsOutTest<Dialect>;

// A refused lot write, new or changed, shows the add box once, keeps the
// row as it was and leaves RealNum as the caller set it.
struct RefusedLotCase {
    std::string name;
    bool rowBefore;
    std::string rowAfter;  // realnum of the lot row afterwards, empty for none
};
WMS_CASE_PRINTS_NAME(RefusedLotCase)

class RefusedLotRows : public GoodsOutTest<std::tuple<Dialect, RefusedLotCase>> {};

TEST_P(RefusedLotRows, ShowTheAddBoxOnceAndChangeNothing)
{
    const RefusedLotCase& c = std::get<1>(GetParam());
    if (c.rowBefore) {
        ASSERT_EQ(out_->AddNew_B(false), 1);
    }
    refuseWrites("t_output_detail");
    boxes_.then(std::nullopt);
    out_->RealNum = 8;
    EXPECT_EQ(out_->AddNew_B(false), -1);
    EXPECT_DOUBLE_EQ(out_->RealNum, 8);
    const auto texts = boxTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), records::kAddFailedBox), 1);
    const auto rows = db_->query("SELECT CAST(CAST(realnum AS integer) AS varchar(8)) FROM t_output_detail");
    EXPECT_EQ(rows.empty() ? std::string() : rows[0][0], c.rowAfter);
}

const RefusedLotCase kRefusedLots[] = {
    {"NewRow", false, ""},
    {"ChangedRow", true, "5"},
};
INSTANTIATE_TEST_SUITE_P(Dialects, RefusedLotRows, onBothDatabases(kRefusedLots), DialectCaseName());

TEST_P(Lines, ANewLotRowCopiesTheLineAndIsShippedByItsKind)
{
    ASSERT_EQ(out_->AddNew_B(true), 1);
    out_->subindex = 2;
    ASSERT_EQ(out_->AddNew_B(false), 1);
    const auto rows = db_->query(
        "SELECT orderno, indexno, subindex, dest_code, lotno, item_code, stock_no, cell_no, memo1, status, typeflag, "
        "realdate, operateid, procflag, orderdate FROM t_output_detail ORDER BY subindex");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"OUT1", "1", "1", "D1", "L1", "P1", "01", "010101", "備考1", "3", "2",
                                                 "2026-02-03 09:00:00", "clerk", "1", "2026-02-01 00:00:00"}));
    EXPECT_EQ(rows[1][10], "0");
}

TEST_P(Lines, APlannedLineLeavesItsResultToTheColumnsDefault)
{
    EXPECT_EQ(out_->AddNew(false), 1);
    out_->IIndex = 2;
    out_->RealNum = 4;
    EXPECT_EQ(out_->AddNew(true), 1);
    const auto rows = db_->query(
        "SELECT indexno, status, typeflag, procflag, dest_code, groupno, realnum FROM t_output ORDER BY indexno");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ((std::vector<std::string>(rows[0].begin(), rows[0].begin() + 6)),
              (std::vector<std::string>{"1", "0", "0", "1", "D1", "001"}));
    EXPECT_DOUBLE_EQ(std::stod(rows[0][6]), 0);
    EXPECT_DOUBLE_EQ(std::stod(rows[1][6]), 4);
}

TEST_P(Lines, AnUrgentLineIsShippedAtTheCallsTime)
{
    ASSERT_EQ(out_->AddNew_A(), 1);
    const auto rows = db_->query("SELECT status, typeflag, realdate, operateid, procflag FROM t_output");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"3", "2", "2026-02-03 09:00:00", "clerk", "1"}));
}

TEST_P(Lines, ARefusedAddShowsTheAddBoxOnce)
{
    refuseWrites("t_output");
    boxes_.then(std::nullopt);
    EXPECT_EQ(out_->AddNew(false), -1);
    EXPECT_EQ(out_->AddNew_A(), -1);
    EXPECT_EQ(count("t_output"), "0");
    // RunSql's own warning comes first; the operation's box follows it.
    const auto texts = boxTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), records::kAddFailedBox), 2);
}

TEST_P(Lines, TheRowWithoutLotIsInsertedOnceAndThenAddedTo)
{
    out_->LotNo = "X";
    out_->AddNullLotNo(true);
    EXPECT_EQ(out_->LotNo, "");
    out_->DenoteNum = 2;
    out_->RealNum = 1;
    out_->AddNullLotNo(true);
    out_->DenoteNum = 3;
    out_->AddNullLotNo(false);
    EXPECT_EQ(count("t_output"), "1");
    EXPECT_DOUBLE_EQ(qty("SELECT denotenum FROM t_output"), 10);
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_output"), 6);
}

TEST_P(Lines, LineNumbersAndTheQuestionsAboutALine)
{
    EXPECT_EQ(out_->GetMaxIndex(), 1);
    EXPECT_EQ(out_->Update(10), 0);
    out_->AddNew(false);
    out_->IIndex = 7;
    out_->AddNew_A();
    EXPECT_EQ(out_->GetMaxIndex(), 8);
    EXPECT_EQ(out_->Update(10), 7);
    EXPECT_EQ(out_->ChkIndex(), -1);
    out_->IIndex = 8;
    EXPECT_EQ(out_->ChkIndex(), 1);
    out_->IIndex = 7;
    EXPECT_EQ(out_->GetType(), "A");
    EXPECT_EQ(out_->ChkIsExsit(), -1);  // realnum 5
    db_->exec("UPDATE t_output SET realnum = 1 WHERE indexno = 7");
    EXPECT_EQ(out_->ChkIsExsit(), 1);
    EXPECT_TRUE(boxTexts().empty());
}

TEST_P(Lines, ALineOfTwoItemTypesHasNoTypeAndSaysSo)
{
    out_->AddNew(false);
    out_->LotNo = "L2";
    out_->Item_Type = "B";
    out_->AddNew(false);
    boxes_.then(std::nullopt);
    EXPECT_EQ(out_->GetType(), "");
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_NE(boxTexts()[0].find("[No.0]"), std::string::npos);
}

// Update by mode: what one statement sets on which rows. The line has three
// planned rows (no lot, L1, L2), an urgent row of the same number and a
// second line; every planned row starts sent ('1'), the urgent one shipped.
struct ModeCase {
    std::string name;
    std::int16_t mode;
    std::int32_t result;
    std::string line1;              // lotno:status:realnum:operateid:group of every row of line 1, by kind and lot
    std::string others = "2:0:1 ";  // indexno:typeflag:status of the other line
};
WMS_CASE_PRINTS_NAME(ModeCase)

class UpdateModes : public GoodsOutTest<std::tuple<Dialect, ModeCase>> {};

TEST_P(UpdateModes, SetTheirColumnsOnTheirRows)
{
    const ModeCase& c = std::get<1>(GetParam());
    for (const char* lot : {"", "L1", "L2"}) {
        out_->LotNo = lot;
        ASSERT_EQ(out_->AddNew(false), 1);
    }
    out_->IIndex = 2;
    out_->AddNew(false);
    out_->IIndex = 1;
    out_->LotNo = "U";
    out_->AddNew_A();
    db_->exec("UPDATE t_output SET realnum = 2");
    db_->exec("UPDATE t_output SET status = '1' WHERE typeflag = '0'");
    out_->LotNo = "";
    out_->Status = "3";
    out_->RealNum = 4;
    out_->GroupNo = "009";
    out_->DenoteNum = 6;
    if (c.result < 0) boxes_.then(std::nullopt);
    EXPECT_EQ(out_->Update(c.mode), c.result);
    std::string line1, others;
    for (const auto& r :
         db_->query("SELECT typeflag, lotno, status, CAST(CAST(realnum AS integer) AS varchar(8)), operateid, "
                    "groupno FROM t_output WHERE indexno = 1 ORDER BY typeflag, lotno"))
        line1 += r[0] + r[1] + ":" + r[2] + ":" + r[3] + ":" + r[4] + ":" + r[5] + " ";
    for (const auto& r : db_->query("SELECT indexno, typeflag, status FROM t_output WHERE indexno <> 1 ORDER BY 1"))
        others += r[0] + ":" + r[1] + ":" + r[2] + " ";
    EXPECT_EQ(line1, c.line1);
    EXPECT_EQ(others, c.others);
    EXPECT_EQ(boxTexts(),
              c.result < 0 ? std::vector<std::string>{records::kUpdateFailedBox} : std::vector<std::string>{});
}

const ModeCase kModes[] = {
    {"EditWritesTheInstructionOnThePlannedRows", 0, 1, "0:3:2::009 0:3:2::009 0:3:2::009 2U:3:2:clerk:001 "},
    {"ResultSaved", 1, 1, "0:2:4:clerk:001 0L1:2:4:clerk:001 0L2:2:4:clerk:001 2U:3:2:clerk:001 "},
    {"ResultAddedToWhatIsThere", 2, 1, "0:3:6:clerk:001 0L1:3:6:clerk:001 0L2:3:6:clerk:001 2U:3:2:clerk:001 "},
    // A lot's result on its own row: the line's other lots keep theirs.
    {"LotResultOnItsOwnRow", 3, 1, "0:3:4:clerk:001 0L1:1:2::001 0L2:1:2::001 2U:3:2:clerk:001 "},
    {"LotlessRowBackToUnprocessed", 4, 1, "0:0:2:clerk:001 0L1:1:2::001 0L2:1:2::001 2U:3:2:clerk:001 "},
    {"SentIncludesTheUrgentRow", 5, 1, "0:1:2::001 0L1:1:2::001 0L2:1:2::001 2U:1:2:clerk:001 "},
    {"InspectionMarksTheItemsRows", 7, 1, "0-1:4:4:insp:009 0-1:4:4:insp:009 0-1:4:4:insp:009 2-1:4:4:insp:009 "},
    {"ShippedIncludesTheUrgentRow", 9, 1, "0:3:2::001 0L1:3:2::001 0L2:3:2::001 2U:3:2:clerk:001 "},
    {"OutsideTheModesWritesNothing", 12, -1, "0:1:2::001 0L1:1:2::001 0L2:1:2::001 2U:3:2:clerk:001 "},
};
INSTANTIATE_TEST_SUITE_P(Dialects, UpdateModes, onBothDatabases(kModes), DialectCaseName());

// A result date that is no date fails only the modes that write it; the
// others (sent, counted, shipped, highest line, destination sum) work.
struct MalformedDateCase {
    std::string name;
    std::int16_t mode;
    std::int32_t result;
    bool fault;          // reported in a box
    std::string status;  // of the line's row afterwards
};
WMS_CASE_PRINTS_NAME(MalformedDateCase)

class MalformedResultDate : public GoodsOutTest<std::tuple<Dialect, MalformedDateCase>> {};

TEST_P(MalformedResultDate, FailsOnlyTheModesThatWriteIt)
{
    const MalformedDateCase& c = std::get<1>(GetParam());
    ASSERT_EQ(out_->AddNew(false), 1);
    out_->RealDate = "2026-99-99";
    out_->Status = "2";
    boxes_.then(std::nullopt);
    EXPECT_EQ(out_->Update(c.mode), c.result);
    EXPECT_EQ(one("SELECT status FROM t_output"), c.status);
    EXPECT_EQ(boxTexts().size(), c.fault ? 1u : 0u);
}

const MalformedDateCase kMalformedDates[] = {
    {"SavedResultFails", 1, 0, true, "0"},     {"AddedResultFails", 2, 0, true, "0"},
    {"LotRowResetFails", 4, 0, true, "0"},     {"SentWorks", 5, 1, false, "1"},
    {"InspectedCountWorks", 8, 0, false, "0"}, {"ShippedWorks", 9, 1, false, "3"},
    {"HighestLineWorks", 10, 1, false, "0"},   {"DestinationSumWorks", 11, 5, false, "0"},
};
INSTANTIATE_TEST_SUITE_P(Dialects, MalformedResultDate, onBothDatabases(kMalformedDates), DialectCaseName());

TEST_P(Lines, AnInspectionRowIsCountedWithThoseOfEveryOrder)
{
    EXPECT_EQ(out_->Update(6), 1);
    out_->OrderNo = "OUT2";
    EXPECT_EQ(out_->Update(6), 1);
    EXPECT_EQ(out_->Update(8), 2);
    const auto rows = db_->query(
        "SELECT lotno, status, operateid, item_type, groupno, typeflag, procflag FROM t_output WHERE orderno = 'OUT2'");
    ASSERT_EQ(rows.size(), 1u);
    // Columns the mode does not write keep their defaults.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"-1", "4", "insp", "A", "001", "0", "0"}));
    out_->Dest_Code = "D9";
    EXPECT_EQ(out_->Update(8), 0);
}

// Mode 11: the instructed quantities of a destination, a repeated item with
// the same quantity once; a sum rounded to a whole number, halves to even.
struct SumCase {
    std::string name;
    std::vector<std::tuple<std::string, double>> rows;  // item, denotenum
    std::int32_t result;
};
WMS_CASE_PRINTS_NAME(SumCase)

class DestinationSum : public GoodsOutTest<std::tuple<Dialect, SumCase>> {};

TEST_P(DestinationSum, CountsEachItemAndQuantityOnce)
{
    const SumCase& c = std::get<1>(GetParam());
    std::int16_t line = 0;
    for (const auto& [item, q] : c.rows) {
        out_->IIndex = ++line;
        out_->Item_Code = item;
        out_->DenoteNum = q;
        ASSERT_EQ(out_->AddNew(false), 1);
    }
    out_->Dest_Code = "D1";
    EXPECT_EQ(out_->Update(11), c.result);
    // The same sum with its decimals.
    double exact = 0;
    std::set<std::tuple<std::string, double>> distinct(c.rows.begin(), c.rows.end());
    for (const auto& [item, q] : distinct) exact += q;
    EXPECT_EQ(out_->DestinationDenoteSum(), std::optional<double>(exact));
}

const SumCase kSums[] = {
    {"None", {}, 0},
    {"TwoItems", {{"P1", 3}, {"P2", 4}}, 7},
    {"ARepeatCountsOnce", {{"P1", 10}, {"P1", 10}, {"P1", 5}}, 15},
    {"HalfGoesToEven", {{"P1", 2.5}}, 2},
    {"HalfGoesToEvenUp", {{"P1", 3.5}}, 4},
    {"DecimalsOfTwoItems", {{"P1", 1.25}, {"P2", 2.5}, {"P2", 2.5}}, 4},
};
INSTANTIATE_TEST_SUITE_P(Dialects, DestinationSum, onBothDatabases(kSums), DialectCaseName());

TEST_P(Lines, ACountBeyondThirtyTwoBitsIsAFault)
{
    out_->DenoteNum = 999999999;
    for (std::int16_t n : {1, 2, 3}) {
        out_->IIndex = n;
        out_->Item_Code = "P" + std::to_string(n);
        out_->AddNew(false);
    }
    boxes_.then(std::nullopt);
    EXPECT_EQ(out_->Update(11), 0);
    ASSERT_EQ(boxTexts().size(), 1u);
}

TEST_P(Lines, RemovedLotsGoByOrderAndDestination)
{
    db_->exec(
        "INSERT INTO t_output (orderno, indexno, lotno, dest_code) VALUES ('OUT1', 1, '-2', 'D1'), "
        "('OUT1', 2, '-2', 'D2'), ('OUT2', 1, '-2', 'D1'), ('OUT1', 3, 'L1', 'D1')");
    EXPECT_EQ(out_->Delete1(), 1);
    EXPECT_EQ(one("SELECT count(*) FROM t_output WHERE orderno = 'OUT1' AND dest_code = 'D1' AND lotno = '-2'"), "0");
    EXPECT_EQ(count("t_output"), "3");
}

// An order goes with its allocations, its urgent rows staying, only while
// none of its planned lines was touched: a line sent, saved, picked,
// shipped or inspected keeps the whole order, allocations included.
TEST_P(Lines, AnOrderIsDeletedWithItsAllocationsOnlyWhileNoLineWasTouched)
{
    db_->exec(
        "INSERT INTO t_lack (orderno, indexno, subindexno) VALUES ('OUT1', 1, 0), ('OUT1', 1, 1), "
        "('OUT2', 1, 0)");
    out_->DeleteOrd();  // no planned row yet: the allocations still go
    EXPECT_EQ(count("t_lack"), "1");
    db_->exec("INSERT INTO t_lack (orderno, indexno, subindexno) VALUES ('OUT1', 1, 0)");
    out_->AddNew(false);
    out_->IIndex = 2;
    out_->AddNew(false);
    out_->IIndex = 3;
    out_->AddNew_A();
    EXPECT_TRUE(out_->CheckOrdStatus());
    out_->IIndex = 2;
    for (const char* touched : {"1", "2", "3", "4", "5"}) {
        SCOPED_TRACE(touched);
        EXPECT_EQ(out_->SetStatus(touched), 1);
        out_->DeleteOrd();
        EXPECT_EQ(one("SELECT count(*) FROM t_output WHERE typeflag = '0'"), "2");
        EXPECT_EQ(one("SELECT status FROM t_output WHERE indexno = 2"), touched);
        EXPECT_EQ(count("t_lack"), "2");
    }
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(out_->SetStatus("0"), 1);
    out_->DeleteOrd();
    EXPECT_EQ(one("SELECT count(*) FROM t_output WHERE typeflag = '0'"), "0");
    EXPECT_EQ(count("t_output"), "1");
    EXPECT_EQ(one("SELECT orderno FROM t_lack"), "OUT2");
}

TEST_P(Lines, AFailedAllocationDeleteKeepsTheOrdersLines)
{
    out_->AddNew(false);
    db_->exec("ALTER TABLE t_lack RENAME TO t_lack_gone");
    boxes_.then(std::nullopt);
    out_->DeleteOrd();
    EXPECT_EQ(count("t_output"), "1");
}

// The add with a non-date runs in the goods lines' suite for both sides;
// this side's update by mode 6 writes the order date too.
TEST_P(Lines, ANonDateFailsTheUpdateByModeToo)
{
    out_->OrderDate = "2026-13-01";
    boxes_.then(std::nullopt);
    EXPECT_EQ(out_->Update(6), 0);
    EXPECT_EQ(count("t_output"), "0");
    EXPECT_EQ(boxTexts().size(), 1u);
}

// A refused delete or status change of a line: -1, the delete box once
// where the operation shows one, and the rows stay.
struct RefusedLineCase {
    std::string name;
    std::int32_t (*call)(Cls_Output& out);
    bool deleteBox;
};
WMS_CASE_PRINTS_NAME(RefusedLineCase)

class RefusedLineWrites : public GoodsOutTest<std::tuple<Dialect, RefusedLineCase>> {};

TEST_P(RefusedLineWrites, ReportAndKeepTheRows)
{
    const RefusedLineCase& c = std::get<1>(GetParam());
    ASSERT_EQ(out_->AddNew(false), 1);
    db_->exec("INSERT INTO t_output (orderno, indexno, lotno, dest_code) VALUES ('OUT1', 2, '-2', 'D1')");
    refuseWrites("t_output");
    refuse("refuse_delete_t_output", "DELETE ON t_output");
    boxes_.then(std::nullopt);
    EXPECT_EQ(c.call(*out_), -1);
    EXPECT_EQ(count("t_output"), "2");
    EXPECT_EQ(one("SELECT status FROM t_output WHERE indexno = 1"), "0");
    const auto texts = boxTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), records::kDeleteFailedBox), c.deleteBox ? 1 : 0);
}

const RefusedLineCase kRefusedLines[] = {
    {"Delete", [](Cls_Output& o) { return o.Delete(); }, true},
    {"Delete1", [](Cls_Output& o) { return o.Delete1(); }, true},
    {"SetStatus", [](Cls_Output& o) { return static_cast<std::int32_t>(o.SetStatus("3")); }, false},
};
INSTANTIATE_TEST_SUITE_P(Dialects, RefusedLineWrites, onBothDatabases(kRefusedLines), DialectCaseName());

INSTANTIATE_TEST_SUITE_P(Dialects, Lines, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace goodsout
