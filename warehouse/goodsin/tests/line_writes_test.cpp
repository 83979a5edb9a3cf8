// The goods-in line writes on both databases: planned and urgent lines, the
// received-lot rows, the writes by update mode, line numbers and the checks
// and deletes of whole orders.
#include "goodsin_fixture.h"

#include "platform/test_cases.h"
#include "waiting_writer.h"

#include <functional>
#include <future>

namespace goodsin {
namespace {

using namespace goodsin::testing;

using Lines = GoodsInTest<Dialect>;

const std::string kLotRows = "SELECT count(*) FROM t_input_detail";
const std::string kLotQty = "SELECT realnum FROM t_input_detail WHERE subindex = 1";

// AddNew_B called for the same lot row twice: the row ends at the second
// quantity, and RealNum holds what the stock booking after it must book.
struct LotCase {
    std::string name;
    double first, second;
    std::int16_t secondSubIndex;
    std::int32_t secondResult;
    double rowAfter;  // the lot row with subindex 1
    double realNumAfter;
    std::string lotRows;
};
WMS_CASE_PRINTS_NAME(LotCase)

class LotRows : public GoodsInTest<std::tuple<Dialect, LotCase>> {};

TEST_P(LotRows, HoldTheCallersQuantityAndLeaveTheDifference)
{
    const LotCase& c = std::get<1>(GetParam());
    in_->RealNum = c.first;
    EXPECT_EQ(in_->AddNew_B(false), c.first == 0 ? 0 : 1);
    in_->RealNum = c.second;
    in_->sub_index = c.secondSubIndex;
    EXPECT_EQ(in_->AddNew_B(false), c.secondResult);
    EXPECT_DOUBLE_EQ(in_->RealNum, c.realNumAfter);
    EXPECT_EQ(count("t_input_detail"), c.lotRows);
    if (c.lotRows != "0") {
        EXPECT_DOUBLE_EQ(qty(kLotQty), c.rowAfter);
    }
    EXPECT_EQ(boxTexts().size(), 0u);
}

// The cases both sides share run in the goods lines' own suite; a lot row
// at another lot number is this side's.
const LotCase kLotCases[] = {
    {"SameLotAtAnotherNumberIsASecondRow", 5, 8, 2, 1, 5, 8, "2"},
};
INSTANTIATE_TEST_SUITE_P(Dialects, LotRows, onBothDatabases(kLotCases), DialectCaseName());

TEST_P(Lines, ALotRowCopiesTheLineAndIsFinished)
{
    ASSERT_EQ(in_->AddNew_B(true), 1);
    const auto rows = db_->query(
        "SELECT orderno, indexno, subindex, supply_code, lotno, period, item_code, stock_no, cell_no, memo1, status, "
        "typeflag, realdate, operateid, procflag, orderdate FROM t_input_detail");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"IN1", "1", "1", "S1", "L1", "20261231", "P1", "01", "010101", "備考1", "3",
                                        "2", "2026-02-02 15:30:00", "clerk", "1", "2026-02-01 00:00:00"}));
}

TEST_P(Lines, APlannedLineIsUnprocessedWithOrWithoutItsQuantity)
{
    EXPECT_EQ(in_->AddNew(false), 1);
    in_->IIndex = 2;
    in_->RealNum = 4;
    EXPECT_EQ(in_->AddNew(true), 1);
    const auto rows =
        db_->query("SELECT indexno, status, typeflag, procflag, realnum, denotenum FROM t_input ORDER BY indexno");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ((std::vector<std::string>{rows[0][0], rows[0][1], rows[0][2], rows[0][3]}),
              (std::vector<std::string>{"1", "0", "0", "1"}));
    EXPECT_DOUBLE_EQ(std::stod(rows[0][4]), 0);  // left to the column's default
    EXPECT_DOUBLE_EQ(std::stod(rows[1][4]), 4);
    EXPECT_EQ(in_->AddNew(false), 1);  // nothing checks for an existing line
    EXPECT_EQ(count("t_input"), "3");
}

TEST_P(Lines, AnUrgentLineIsStampedWithTheCallsTimeInOneForm)
{
    ASSERT_EQ(in_->AddNew_A(), 1);
    const auto rows = db_->query("SELECT status, typeflag, realdate, operateid, procflag FROM t_input");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"3", "2", "2026-02-03 09:00:00", "clerk", "1"}));
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_input"), 5);
}

TEST_P(Lines, TheRowWithoutLotGathersQuantitiesEnteredWithoutLot)
{
    in_->LotNo = "X";
    EXPECT_EQ(in_->AddNullLotNo(true), 0);
    EXPECT_EQ(in_->LotNo, "");
    EXPECT_EQ(one("SELECT lotno || '/' || status FROM t_input"), "/0");
    in_->DenoteNum = 2;
    in_->RealNum = 1;
    EXPECT_EQ(in_->AddNullLotNo(true), 0);
    in_->DenoteNum = 3;
    EXPECT_EQ(in_->AddNullLotNo(false), 0);
    EXPECT_EQ(count("t_input"), "1");
    EXPECT_DOUBLE_EQ(qty("SELECT denotenum FROM t_input"), 10);
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_input"), 6);
}

TEST_P(Lines, ProbesGoToTheProgramsResultFileWhereverTheObjectsGo)
{
    const std::string own = (root_.tmp() / "own.txt").string();
    in_->SetSqlFileName(own);
    EXPECT_EQ(in_->AddNullLotNo(false), 0);
    EXPECT_TRUE(in_->CheckOrdStatus());
    EXPECT_EQ(resultBytes(), "orderno\r\n");
    EXPECT_FALSE(std::filesystem::exists(own));
}

TEST_P(Lines, LineNumbersFollowTheHighestOfAnyKind)
{
    EXPECT_EQ(in_->GetMaxIndex(), 1);
    for (std::int16_t n : {1, 2}) {
        in_->IIndex = n;
        in_->AddNew(false);
    }
    in_->IIndex = 7;
    in_->AddNew_A();
    EXPECT_EQ(in_->GetMaxIndex(), 8);
    EXPECT_EQ(in_->ChkIndex(), -1);
    in_->IIndex = 8;
    EXPECT_EQ(in_->ChkIndex(), 1);
    EXPECT_TRUE(boxTexts().empty());
}

// Update by mode: which columns one statement sets, on which rows.
struct ModeCase {
    std::string name;
    std::int16_t mode;
    std::int32_t result;
    std::string rows;  // lotno:status:realnum:operateid:cell of every row, by lot
};
WMS_CASE_PRINTS_NAME(ModeCase)

class UpdateModes : public GoodsInTest<std::tuple<Dialect, ModeCase>> {};

TEST_P(UpdateModes, SetTheirColumnsOnThePlannedRowsOfTheLine)
{
    const ModeCase& c = std::get<1>(GetParam());
    for (const char* lot : {"", "L1", "L2"}) {
        in_->LotNo = lot;
        ASSERT_EQ(in_->AddNew(false), 1);
    }
    in_->IIndex = 2;
    in_->AddNew(false);  // another line
    in_->IIndex = 1;
    in_->AddNew_A();  // an urgent row of the same number
    db_->exec("UPDATE t_input SET status = '1' WHERE typeflag = '0'");
    in_->LotNo = "";
    in_->Status = "3";
    in_->RealNum = 4;
    in_->CellNo = "010202";
    if (c.result < 0) boxes_.then(std::nullopt);
    EXPECT_EQ(in_->Update(c.mode), c.result);
    std::string rows;
    for (const auto& r : db_->query("SELECT lotno, status, CAST(CAST(realnum AS integer) AS varchar(8)), operateid, "
                                    "cell_no FROM t_input WHERE indexno = 1 AND typeflag = '0' ORDER BY lotno"))
        rows += r[0] + ":" + r[1] + ":" + r[2] + ":" + r[3] + ":" + r[4] + " ";
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(one("SELECT status FROM t_input WHERE indexno = 2"), "1");
    EXPECT_EQ(one("SELECT status || operateid FROM t_input WHERE typeflag = '2'"), "3clerk");
    EXPECT_EQ(boxTexts(),
              c.result < 0 ? std::vector<std::string>{records::kUpdateFailedBox} : std::vector<std::string>{});
}

const ModeCase kModes[] = {
    {"EditWritesTheInstructionOnEveryRow", 0, 1, ":3:0::010202 :3:0::010202 :3:0::010202 "},
    {"ResultSaved", 1, 1, ":2:4:clerk:010101 L1:2:4:clerk:010101 L2:2:4:clerk:010101 "},
    // Each lot's result is its own row's: the lot without number alone.
    {"StatusAndQuantityOfTheLotsRow", 3, 1, ":3:4:clerk:010101 L1:1:0::010101 L2:1:0::010101 "},
    {"LotlessRowBackToUnprocessed", 4, 1, ":0:0:clerk:010101 L1:1:0::010101 L2:1:0::010101 "},
    {"UnknownModeWritesNothing", 7, -1, ":1:0::010101 L1:1:0::010101 L2:1:0::010101 "},
};
INSTANTIATE_TEST_SUITE_P(Dialects, UpdateModes, onBothDatabases(kModes), DialectCaseName());

// An edit of one stored row of a line held as two lots (L1 5, L2 3), found
// by its lot as read and written only while the line keeps the status it
// was read with.
struct RowCase {
    std::string name;
    std::string storedStatus;  // what a terminal left on the line meanwhile
    goodslines::GoodsLine::StoredRow row;
    std::int32_t result;
    std::string rows;  // lotno:denotenum:period:mix:cell:status of line 1, by lot
};
WMS_CASE_PRINTS_NAME(RowCase)

class RowEdits : public GoodsInTest<std::tuple<Dialect, RowCase>> {};

TEST_P(RowEdits, WriteOnlyTheirOwnRowWhileTheLineIsAsRead)
{
    const RowCase& c = std::get<1>(GetParam());
    ASSERT_EQ(in_->AddNew(false), 1);
    fillLine(*in_, 1, "L2", 3);
    ASSERT_EQ(in_->AddNew(false), 1);
    in_->IIndex = 2;
    ASSERT_EQ(in_->AddNew(false), 1);  // another line with the same lot
    db_->exec("UPDATE t_input SET status = '" + c.storedStatus + "' WHERE indexno = 1");
    // What the screen shows for the line: its sum and blanks.
    in_->IIndex = 1;
    in_->LotNo = "L7";
    in_->DenoteNum = 8;
    in_->Period = "";
    in_->MixNo = "";
    in_->CellNo = "010202";
    in_->Status = "0";
    EXPECT_EQ(in_->UpdateRow(c.row), c.result);
    std::string rows;
    for (const auto& r : db_->query("SELECT lotno, CAST(CAST(denotenum AS integer) AS varchar(8)), period, mix_no, "
                                    "cell_no, status FROM t_input WHERE indexno = 1 ORDER BY lotno"))
        rows += r[0] + ":" + r[1] + ":" + r[2] + ":" + r[3] + ":" + r[4] + ":" + r[5] + " ";
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(one("SELECT lotno || cell_no FROM t_input WHERE indexno = 2"), "L2010101") << "another line";
    EXPECT_TRUE(boxTexts().empty());
}

using StoredRow = goodslines::GoodsLine::StoredRow;
const RowCase kRowCases[] = {
    {"OwnValuesGoToItsRowAlone", "0", StoredRow{"L1", "0"}, 1, "L2:3:20261231:1:010101:0 L7:8:::010202:0 "},
    {"TheLinesSumAndBlanksAreNotWritten", "0", StoredRow{"L1", "0", false, false, false}, 1,
     "L2:3:20261231:1:010101:0 L7:5:20261231:1:010202:0 "},
    {"AnEmptyStatusReadsAsOpen", "0", StoredRow{"L1", "", false, false, false}, 1,
     "L2:3:20261231:1:010101:0 L7:5:20261231:1:010202:0 "},
    {"ALineATerminalTookIsLeftAlone", "1", StoredRow{"L1", "0"}, 0,
     "L1:5:20261231:1:010101:1 L2:3:20261231:1:010101:1 "},
    {"ASentLineSetBackAsRead", "1", StoredRow{"L2", "1", false, false, false}, 1,
     "L1:5:20261231:1:010101:1 L7:3:20261231:1:010202:0 "},
    {"ARowNoLongerStoredIsNoWrite", "0", StoredRow{"L9", "0"}, 0, "L1:5:20261231:1:010101:0 L2:3:20261231:1:010101:0 "},
};
INSTANTIATE_TEST_SUITE_P(Dialects, RowEdits, onBothDatabases(kRowCases), DialectCaseName());

// Planned line 1 with the rows of lots L1 and L2, and line 2 with one row.
void addTwoLinesOfThreeRows(Cls_Input& in)
{
    ASSERT_EQ(in.AddNew(false), 1);
    in.LotNo = "L2";
    ASSERT_EQ(in.AddNew(false), 1);
    in.IIndex = 2;
    ASSERT_EQ(in.AddNew(false), 1);
}

struct OpenDeleteCase {
    std::string name;
    std::string secondRowStatus;  // of line 1's row L2
    std::string readStatus;
    std::int32_t result;
    std::string lineRowsLeft;
};
WMS_CASE_PRINTS_NAME(OpenDeleteCase)

class OpenLineDeletes : public GoodsInTest<std::tuple<Dialect, OpenDeleteCase>> {};

TEST_P(OpenLineDeletes, GoOnlyWhileNoRowHasLeftTheStatusRead)
{
    const OpenDeleteCase& c = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(addTwoLinesOfThreeRows(*in_));
    db_->exec("UPDATE t_input SET status = '" + c.secondRowStatus + "' WHERE indexno = 1 AND lotno = 'L2'");
    in_->IIndex = 1;
    EXPECT_EQ(in_->DeleteOpenLine(c.readStatus), c.result);
    EXPECT_EQ(one("SELECT count(*) FROM t_input WHERE indexno = 1"), c.lineRowsLeft);
    EXPECT_EQ(one("SELECT count(*) FROM t_input WHERE indexno = 2"), "1") << "another line";
    EXPECT_TRUE(boxTexts().empty());
}

const OpenDeleteCase kOpenDeleteCases[] = {
    {"AnOpenLineGoesWhole", "0", "0", 1, "0"},
    {"AnEmptyStatusReadsAsOpen", "0", "", 1, "0"},
    {"ARowATerminalTookKeepsTheLine", "1", "0", 0, "2"},
};
INSTANTIATE_TEST_SUITE_P(Dialects, OpenLineDeletes, onBothDatabases(kOpenDeleteCases), DialectCaseName());

// A saved line is rewritten lot by lot: its rows go only while every row
// is open or saved, none at a terminal or finished.
struct SavedDeleteCase {
    std::string name;
    std::string secondRowStatus;  // of line 1's row L2
    std::int32_t result;
    std::string lineRowsLeft;
};
WMS_CASE_PRINTS_NAME(SavedDeleteCase)

class SavedLineDeletes : public GoodsInTest<std::tuple<Dialect, SavedDeleteCase>> {};

TEST_P(SavedLineDeletes, GoOnlyWhileEveryRowIsOpenOrSaved)
{
    const SavedDeleteCase& c = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(addTwoLinesOfThreeRows(*in_));
    db_->exec("UPDATE t_input SET status = '" + c.secondRowStatus + "' WHERE indexno = 1 AND lotno = 'L2'");
    in_->IIndex = 1;
    EXPECT_EQ(in_->DeleteSavedLine(), c.result);
    EXPECT_EQ(one("SELECT count(*) FROM t_input WHERE indexno = 1"), c.lineRowsLeft);
    EXPECT_EQ(one("SELECT count(*) FROM t_input WHERE indexno = 2"), "1") << "another line";
    EXPECT_TRUE(boxTexts().empty());
}

const SavedDeleteCase kSavedDeleteCases[] = {
    {"OpenRowsGo", "0", 1, "0"},
    {"OpenAndSavedRowsGo", "2", 1, "0"},
    {"ARowAtATerminalKeepsTheLine", "1", 0, "2"},
    {"AFinishedRowKeepsTheLine", "3", 0, "2"},
    {"AnInspectedRowKeepsTheLine", "5", 0, "2"},
};
INSTANTIATE_TEST_SUITE_P(Dialects, SavedLineDeletes, onBothDatabases(kSavedDeleteCases), DialectCaseName());

// The row number a lot is confirmed under: the one it was recorded with,
// found by its place and part, else the line's next.
struct SubIndexCase {
    std::string name;
    std::string lot, cell;
    std::int16_t line;
    std::int16_t expected;
};
WMS_CASE_PRINTS_NAME(SubIndexCase)

class LotSubIndexes : public GoodsInTest<std::tuple<Dialect, SubIndexCase>> {};

TEST_P(LotSubIndexes, AreTheStoredOneElseTheLinesNext)
{
    const SubIndexCase& c = std::get<1>(GetParam());
    // Line 1 holds L1 under 2 and L2 under 5 (numbers left by a deleted lot).
    for (const auto& [lot, sub] : {std::pair{"L1", 2}, std::pair{"L2", 5}}) {
        in_->LotNo = lot;
        in_->sub_index = static_cast<std::int16_t>(sub);
        ASSERT_EQ(in_->AddNew_B(false), 1);
    }
    in_->IIndex = c.line;
    in_->LotNo = c.lot;
    in_->CellNo = c.cell;
    EXPECT_EQ(in_->LotSubIndex(), c.expected);
}

const SubIndexCase kSubIndexCases[] = {
    {"ARecordedLotKeepsItsNumber", "L2", "010101", 1, 5},
    {"ANewLotTakesTheNextAfterTheHighest", "L3", "010101", 1, 6},
    {"TheSameLotInAnotherCellIsAnotherRow", "L1", "010202", 1, 6},
    {"ALineWithoutLotsStartsAtOne", "L1", "010101", 2, 1},
};
INSTANTIATE_TEST_SUITE_P(Dialects, LotSubIndexes, onBothDatabases(kSubIndexCases), DialectCaseName());

// A terminal takes a row of line 1 while the office's delete waits for
// it: once the terminal commits, the delete must see the line as taken.
struct TakenWhileWaitingCase {
    std::string name;
    std::function<void(Cls_Input&)> remove;
    std::string rowsLeft;  // of the three
};
WMS_CASE_PRINTS_NAME(TakenWhileWaitingCase)

class TakenWhileTheDeleteWaits : public GoodsInTest<std::tuple<Dialect, TakenWhileWaitingCase>> {};

TEST_P(TakenWhileTheDeleteWaits, KeepsTheLine)
{
    const TakenWhileWaitingCase& c = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(addTwoLinesOfThreeRows(*in_));
    in_->IIndex = 1;
    platform::testing::TestDatabase::Session terminal(*db_);
    terminal.exec("BEGIN");
    terminal.exec("UPDATE t_input SET status = '1' WHERE indexno = 1 AND lotno = 'L2'");
    auto deleting = std::async(std::launch::async, [&] { c.remove(*in_); });
    dbbridge::testing::untilAWriterWaits(*db_);
    terminal.exec("COMMIT");
    deleting.get();
    EXPECT_EQ(count("t_input"), c.rowsLeft);
    EXPECT_EQ(one("SELECT status FROM t_input WHERE indexno = 1 AND lotno = 'L2'"), "1");
    EXPECT_TRUE(boxTexts().empty());
}

const TakenWhileWaitingCase kTakenWhileWaitingCases[] = {
    {"TheLineItsRowIsIn", [](Cls_Input& in) { EXPECT_EQ(in.DeleteOpenLine("0"), 0); }, "3"},
    {"TheWholeOrder", [](Cls_Input& in) { EXPECT_EQ(in.DeleteOrd(), 0); }, "3"},
};
INSTANTIATE_TEST_SUITE_P(Dialects, TakenWhileTheDeleteWaits, onBothDatabases(kTakenWhileWaitingCases),
                         DialectCaseName());

TEST_P(Lines, AnEditWithALotChangeMovesTheStockRowsLotFirst)
{
    ASSERT_EQ(in_->AddNew(false), 1);
    ASSERT_EQ(in_->TotalUpd(), 1);
    in_->OldLotNo = "L1";
    in_->LotNo = "L9";
    EXPECT_EQ(in_->Update(2), 1);
    EXPECT_EQ(one("SELECT lotno FROM t_detail"), "L9");
    EXPECT_EQ(one("SELECT lotno FROM t_input"), "L9");
    EXPECT_DOUBLE_EQ(qty("SELECT denotenum FROM t_input"), 5);
}

TEST_P(Lines, DeleteTakesEveryPlannedRowOfTheLine)
{
    for (const char* lot : {"", "L1", "L2"}) {
        in_->LotNo = lot;
        in_->AddNew(false);
    }
    in_->AddNew_A();
    in_->IIndex = 2;
    in_->AddNew(false);
    in_->IIndex = 1;
    EXPECT_EQ(in_->Delete(), 1);
    EXPECT_EQ(one("SELECT count(*) FROM t_input WHERE indexno = 1 AND typeflag = '0'"), "0");
    EXPECT_EQ(count("t_input"), "2");
    EXPECT_EQ(in_->SetStatus("2"), 1);  // no row left: still ran
}

TEST_P(Lines, AnOrderIsDeletedOnlyWhileNoLineWasTouched)
{
    EXPECT_TRUE(in_->CheckOrdStatus());  // no planned rows at all
    in_->AddNew(false);
    in_->IIndex = 2;
    in_->AddNew(false);
    EXPECT_TRUE(in_->CheckOrdStatus());
    EXPECT_EQ(in_->SetStatus("1"), 1);
    EXPECT_FALSE(in_->CheckOrdStatus());
    EXPECT_EQ(in_->DeleteOrd(), 0);
    EXPECT_EQ(count("t_input"), "2");  // a terminal took line 2 meanwhile: the delete refuses
    EXPECT_EQ(in_->SetStatus("0"), 1);
    EXPECT_EQ(in_->DeleteOrd(), 0);
    EXPECT_EQ(count("t_input"), "0");
}

TEST_P(Lines, AFailedProbeKeepsTheOrder)
{
    db_->exec("ALTER TABLE t_input RENAME TO t_input_gone");
    EXPECT_FALSE(in_->CheckOrdStatus());
}

TEST_P(Lines, ARefusedRowWriteIsAFailureNotALineTakenMeanwhile)
{
    db_->exec("ALTER TABLE t_input RENAME TO t_input_gone");
    for (int i = 0; i < 4; ++i) boxes_.then(std::nullopt);
    EXPECT_EQ(in_->UpdateRow({"L1", "0"}), -1);
    EXPECT_EQ(in_->DeleteOpenLine("0"), -1);
    // The driver's own word comes first, then the write's box.
    std::vector<std::string> writes;
    for (const std::string& text : boxTexts())
        if (text == records::kUpdateFailedBox || text == records::kDeleteFailedBox) writes.push_back(text);
    EXPECT_EQ(writes, (std::vector<std::string>{records::kUpdateFailedBox, records::kDeleteFailedBox}));
}

TEST_P(Lines, ALotOfOneIsFoundByItsLot)
{
    in_->RealNum = 1;
    in_->AddNew(true);
    EXPECT_EQ(in_->ChkIsExsit(), 1);
    in_->LotNo = "L2";
    EXPECT_EQ(in_->ChkIsExsit(), -1);
}

INSTANTIATE_TEST_SUITE_P(Dialects, Lines, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// A text a line cannot hold (longer than its column in CP932 bytes, or
// with a TAB or a line break): a new line and an edit of a stored one are
// refused alike on both databases, with the box naming the field, and the
// stored line stays as it was.
struct LineTextCase {
    std::string name;
    std::string goodslines::GoodsLine::*field;
    std::string value;
    std::string box;
};
WMS_CASE_PRINTS_NAME(LineTextCase)

const LineTextCase kLineTexts[] = {
    {"NinetyFiveCharacterMemo", &Cls_Input::memo1, std::string(95, 'M'),
     "「t_input.memo1」が長すぎます（95バイト、最大64バイト）。短くしてから保存してください。"},
    {"FortyCharacterLot", &Cls_Input::LotNo, std::string(40, 'L'),
     "「t_input.lotno」が長すぎます（40バイト、最大32バイト）。短くしてから保存してください。"},
    {"TwentyFiveCharacterCell", &Cls_Input::CellNo, std::string(25, 'C'),
     "「t_input.cell_no」が長すぎます（25バイト、最大10バイト）。短くしてから保存してください。"},
    {"TabInTheMemo", &Cls_Input::Memo4, "a\tb",
     "「t_input.memo4」にタブか改行が含まれています。取り除いてから保存してください。"},
    {"LineFeedInTheLot", &Cls_Input::LotNo, "L\n1",
     "「t_input.lotno」にタブか改行が含まれています。取り除いてから保存してください。"},
};

class LineTexts : public GoodsInTest<std::tuple<Dialect, LineTextCase>> {};

TEST_P(LineTexts, AreRefusedOnAddAndOnEdit)
{
    const LineTextCase& c = std::get<1>(GetParam());
    ASSERT_EQ(in_->AddNew(false), 1);
    const auto stored = db_->query("SELECT * FROM t_input");
    (*in_).*c.field = c.value;
    in_->IIndex = 2;
    EXPECT_EQ(in_->AddNew(false), -1);
    in_->IIndex = 1;
    EXPECT_EQ(in_->UpdateRow({"L1", "0"}), -1);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{c.box, c.box}));
    EXPECT_EQ(db_->query("SELECT * FROM t_input"), stored);
}

INSTANTIATE_TEST_SUITE_P(Dialects, LineTexts, onBothDatabases(kLineTexts), DialectCaseName());

// A save of several lines: the second line's write answers how it went
// (a new line, a line a terminal took meanwhile, a refused insert); every
// line stands, or none does, the first included.
struct SaveCase {
    std::string name;
    bool secondTaken;    // the second write deletes a line that is gone
    bool refuseInserts;  // from the second insert on
    std::int32_t result;
    std::size_t stoppedAt;
};
WMS_CASE_PRINTS_NAME(SaveCase)

const SaveCase kSaves[] = {
    {"EveryLineStands", false, false, 1, 2},
    {"SecondLineTakenMeanwhile", true, false, 0, 1},
    {"SecondInsertRefused", false, true, -1, 1},
};

class LineSaves : public GoodsInTest<std::tuple<Dialect, SaveCase>> {};

TEST_P(LineSaves, StandOrFallTogether)
{
    const SaveCase& c = std::get<1>(GetParam());
    if (c.refuseInserts) refuse("refuse_second_line", "INSERT ON t_input", "NEW.indexno > 1");
    const Cls_Input::LinesSaved saved = in_->SaveLines({
        [&] {
            in_->IIndex = in_->GetMaxIndex();
            return in_->AddNew(false);
        },
        [&] {
            if (c.secondTaken) {
                in_->IIndex = 9;
                return in_->DeleteOpenLine("0");
            }
            in_->IIndex = in_->GetMaxIndex();
            return in_->AddNew(false);
        },
    });
    EXPECT_EQ(saved.result, c.result);
    EXPECT_EQ(saved.stoppedAt, c.stoppedAt);
    EXPECT_EQ(count("t_input"), c.result == 1 ? "2" : "0");
}

INSTANTIATE_TEST_SUITE_P(Dialects, LineSaves, onBothDatabases(kSaves), DialectCaseName());

}  // namespace
}  // namespace goodsin
