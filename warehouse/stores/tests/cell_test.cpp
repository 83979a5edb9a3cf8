// The cell record on both databases.
#include "warehouse/stores/cell.h"

#include "platform/test_cases.h"
#include "stores_fixture.h"

namespace stores {
namespace {

using namespace stores::testing;

using Texts = std::vector<std::string>;

// Exercises the cell record against SQLite and PostgreSQL: adding cells, listing them with their
// items, the checks made before deleting, remarks and mix numbers. Each test inserts its own rows,
// sets the record's public fields as search or key values, calls a method and then compares the
// return code with the table contents, the result lines or the message boxes. The record has to be
// made after the base set-up.
class Cells : public RecordDbTest<Dialect> {
protected:
    void SetUp() override
    {
        RecordDbTest<Dialect>::SetUp();
        if (!db_) return;
        db_->exec(stockRow("01", "0", "0", "0", "0"));
        cell_ = Cls_Cell();  // made once connected: it copies the connection
        cell_.StockNo = "01";
    }
    Cls_Cell cell_;
};

TEST_P(Cells, AddDataNumbersBankLevelBaySlotOnce)
{
    // The third argument goes ahead of the second in the number: 1, 2, 3, 4 becomes 01 03 2 4.
    EXPECT_EQ(cell_.AddData(1, 2, 3, 4), 1);
    EXPECT_EQ(one("SELECT cellno || '/' || mixno || '/' || usage || '/' || item_code || memo1 FROM t_total"),
              "010324/1/0/");
    // AddData turns down a duplicate or an oversized bank silently, while AddCell below shows a
    // box for each failure.
    EXPECT_EQ(cell_.AddData(1, 2, 3, 4), -1);
    EXPECT_EQ(cell_.AddData(100, 2, 3, 4), -1);  // a bank of three digits would shift the level
    EXPECT_EQ(count("t_total"), "1");
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_P(Cells, AddCellRefusesAnUnknownWarehouseAndAnOverlongNumber)
{
    cell_.StockNo = "09";
    EXPECT_EQ(cell_.AddCell("A-01"), -1);
    cell_.StockNo = "01";
    EXPECT_EQ(cell_.AddCell("A-01-02-03-4"), -1);
    EXPECT_EQ(boxTexts(), (Texts{"データ追加中エラーが発生しました！", "データ追加中エラーが発生しました！"}));
    EXPECT_EQ(count("t_total"), "0");
    EXPECT_EQ(cell_.AddCell("A-01"), 1);
}

struct SlotCase {
    std::string name;
    std::string cell;
    // When true, 010311 is stored first, the direct predecessor of 010312.
    bool previousExists;
    std::int32_t expected;
};
WMS_CASE_PRINTS_NAME(SlotCase)

class MixSlots : public RecordDbTest<std::tuple<Dialect, SlotCase>> {};

TEST_P(MixSlots, FollowTheSequenceOfTheirPosition)
{
    const SlotCase& c = std::get<1>(GetParam());
    if (c.previousExists) db_->exec(cellRow("01", "010311"));
    boxes_.then(std::nullopt);
    Cls_Cell cell;
    cell.StockNo = "01";
    // Slot 1 gives 1 whatever is stored, and slot 0 gives -1 even beside an existing slot 1. A
    // sixth character that is missing or not a digit also ends in -1.
    EXPECT_EQ(cell.GetDatList3(c.cell), c.expected);
}

const SlotCase kSlots[] = {
    {"FirstSlotAlways", "010321", false, 1},     {"SecondWithoutTheFirst", "010312", false, -1},
    {"SecondAfterTheFirst", "010312", true, 1},  {"SlotZeroNever", "010310", true, -1},
    {"MissingSixthIsAFault", "01031", true, -1}, {"LetterSixthIsAFault", "01031A", true, -1},
};
std::string slotName(const ::testing::TestParamInfo<std::tuple<Dialect, SlotCase>>& i)
{
    return std::get<1>(i.param).name;
}
INSTANTIATE_TEST_SUITE_P(SQLite, MixSlots,
                         ::testing::Combine(::testing::Values(Dialect::SQLite), ::testing::ValuesIn(kSlots)), slotName);
INSTANTIATE_TEST_SUITE_P(PostgreSQL, MixSlots,
                         ::testing::Combine(::testing::Values(Dialect::PostgreSQL), ::testing::ValuesIn(kSlots)),
                         slotName);

TEST_P(Cells, ListWithTheItemsInACellRange)
{
    for (const char* c : {"010111", "010112", "010211", "020111"}) db_->exec(cellRow("01", c));
    // The same cell number in another warehouse, which must stay out of the list.
    db_->exec(cellRow("02", "010111"));
    db_->exec("INSERT INTO t_item (code, type, name) VALUES ('P1', 'A', '部品一'), ('P2', 'B', '部品二')");
    db_->exec(stockRowOf("01", "010112", "P1", "A"));
    db_->exec(stockRowOf("01", "010112", "P2", "B"));
    db_->exec("UPDATE t_total SET memo1 = '奥' WHERE cellno = '010211'");
    cell_.SearchCell1 = "010100";
    cell_.SearchCell2 = "019999";
    // Three cells lie in the range, but 010112 holds two items and takes a line for each, which
    // makes four.
    EXPECT_EQ(cell_.GetDatList(), 4);
    EXPECT_EQ(resultLines(), (Texts{"010111\t1\t01\t1\t\t\t\t", "010112\t1\t01\t1\tP1\tA\t部品一\t",
                                    "010112\t1\t01\t1\tP2\tB\t部品二\t", "010211\t1\t01\t1\t\t\t\t奥"}));
    cell_.SearchCode = "2";
    EXPECT_EQ(cell_.GetDatList(), 1);
    // The percent sign is matched literally; as a wildcard it would have found P1 and P2.
    cell_.SearchCode = "%";
    EXPECT_EQ(cell_.GetDatList(), 0);
    cell_.StockNo = "99";
    EXPECT_EQ(cell_.GetDatList(), 0);
}

TEST_P(Cells, DeleteOnlyRowsWithoutAnItem)
{
    db_->exec(cellRow("01", "010111", "P1"));
    cell_.CellNo = "010111";
    // Here 1 means that the cell holds an item and -1 that it holds none, whereas DelCheck2
    // answers -1 when it finds stock.
    EXPECT_EQ(cell_.DelCheck3(), 1);
    // Returns 1 although no row was removed: the result tells that the statement ran, and the
    // count below shows that the row with an item stayed.
    EXPECT_EQ(cell_.Delete2(), 1);
    EXPECT_EQ(count("t_total"), "1");
    db_->exec(cellRow("01", "010112"));
    cell_.CellNo = "010112";
    EXPECT_EQ(cell_.DelCheck3(), -1);
    EXPECT_EQ(cell_.Delete2(), 1);
    EXPECT_EQ(count("t_total"), "1");
    db_->exec("DROP TABLE t_total");
    boxes_.then(std::nullopt);  // the bridge's warning
    EXPECT_EQ(cell_.Delete2(), -1);
    EXPECT_EQ(boxTexts().back(), "データ削除中エラーが発生しました！");
}

TEST_P(Cells, RangeWithStockMayNotBeDeleted)
{
    db_->exec(stockRowOf("01", "010205", "P1"));
    cell_.SearchCell1 = "010100";
    cell_.SearchCell2 = "010199";
    EXPECT_EQ(cell_.DelCheck2(), 1);
    // The end of the range is inclusive, so moving it from 010199 to 010205 brings the stocked
    // cell in.
    cell_.SearchCell2 = "010205";
    EXPECT_EQ(cell_.DelCheck2(), -1);
    db_->exec("DROP TABLE t_detail");
    boxes_.then(std::nullopt);
    // Back to the range that gave 1 before, so the -1 can only come from the failed look-up.
    cell_.SearchCell2 = "010199";
    EXPECT_EQ(cell_.DelCheck2(), -1);  // cannot tell: keep the cells
}

TEST_P(Cells, RemarkOnEveryRowOfTheCell)
{
    db_->exec(cellRow("01", "A-01"));
    // A second row of the same cell under another mix number; one Update has to reach both.
    db_->exec("INSERT INTO t_total (stock_no,cellno,mixno) VALUES ('01','A-01','2')");
    cell_.CellNo = "A-01";
    cell_.Memo = "通路側";
    EXPECT_EQ(cell_.Update(), 1);
    EXPECT_EQ(one("SELECT count(*) FROM t_total WHERE memo1 = '通路側'"), "2");
    cell_.Memo = std::string(65, 'm');
    EXPECT_EQ(cell_.Update(), -1);
}

TEST_P(Cells, HighestMixNumberOfOpenLines)
{
    cell_.CellNo = "010111";
    EXPECT_EQ(cell_.MaxNoCheck(), "");
    // Lines with status 3 do not count, so mix number 4 must not show up in either result below.
    for (const char* t : {"t_input", "t_output", "t_check"})
        db_->exec(std::string("INSERT INTO ") + t +
                  " (stock_no, cell_no, mix_no, status) VALUES ('01','010111','4','3')");
    EXPECT_EQ(cell_.MaxNoCheck(), "");
    db_->exec(
        "INSERT INTO t_input (stock_no, cell_no, mix_no, status) VALUES ('01','010111','1','0'), "
        "('01','010111','2','1')");
    db_->exec("INSERT INTO t_check (stock_no, cell_no, mix_no, status) VALUES ('01','010111','3','2')");
    // The highest number is taken across the tables: 2 from t_input and 3 from t_check give 3.
    // With no open line the answer is an empty text, not 0.
    EXPECT_EQ(cell_.MaxNoCheck(), "3");
}

TEST_P(Cells, DimensionsIntoThePaddedFile)
{
    EXPECT_EQ(cell_.GetDatList2(), 1);
    const Texts lines = resultLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(frame::NthField(lines[0], 1, "\t"), "0");
    EXPECT_EQ(frame::NthField(lines[0], 3, "\t"), "3");
    cell_.StockNo = "99";
    EXPECT_EQ(cell_.GetDatList2(), 0);
    // Still 1 with the unknown warehouse 99 set, for which GetDatList2 has just found nothing.
    EXPECT_EQ(cell_.InitCBData(), 1);
}

INSTANTIATE_TEST_SUITE_P(Dialects, Cells, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace stores
