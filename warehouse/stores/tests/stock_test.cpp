// The warehouse record on both databases.
#include "warehouse/stores/stock.h"

#include "platform/test_cases.h"
#include "platform/text.h"
#include "stores_fixture.h"

namespace stores {
namespace {

using namespace stores::testing;

using Texts = std::vector<std::string>;

// Exercises the warehouse record on SQLite and PostgreSQL: adding, changing, deleting and listing
// warehouses, the check for use, and the rule look-ups. Tests fill the record's public fields,
// call a method and compare its return code with the tables, the result lines and the message
// boxes shown. Look-ups such as GetStockInfo and IsFreeLocation also write the flags they read
// back into the record, so the order of calls matters within a test. A last test runs one list on
// both databases and compares the bytes of the result files.
class Stocks : public RecordDbTest<Dialect> {
protected:
    // Gives a filled record that has not been stored yet. The sizes mix whole, fractional and zero
    // values so that the listing shows how each is written.
    Cls_Stock horizontal(const std::string& no) const
    {
        Cls_Stock s;
        s.StockNo = no;
        s.Name = "自動倉庫";
        s.StockType = "0";
        s.MaxBank = 2;
        s.MaxBay = 3;
        s.MaxLevel = 4;
        s.Maxmix = 1;
        s.WeightUnit = "2";
        s.Length = 1500;
        s.Height = 12.5;
        s.Width = 0;
        s.MaxWeight = 0.25;
        s.CallOut = "13";
        s.InMode = "0";
        s.OutMode = "9";
        s.CellFlag = 1;
        s.FIFOFlag = 2;
        s.MixFlag = 0;
        s.flag1 = "1";
        return s;
    }
};

TEST_P(Stocks, AddedWarehouseListsInThirtyColumns)
{
    // Clears the settings, so that the caption for parts expected in the last column is empty
    // rather than left over from elsewhere.
    frame::program().settings = {};
    Cls_Stock s = horizontal("01");
    ASSERT_EQ(s.AddNew(), 1);
    Cls_Stock parts = horizontal("02");
    parts.flag1 = "0";
    ASSERT_EQ(parts.AddNew(), 1);
    EXPECT_EQ(count("t_total"), "0");  // no cells of its own
    EXPECT_EQ(s.GetDatList(), 2);
    const Texts lines = resultLines();
    // Has to stop the test on a mismatch, since both lines are indexed below.
    ASSERT_EQ(lines.size(), 2u);
    // Numbers appear without padding zeros: 1500, 12.5, 0 and 0.25.
    EXPECT_EQ(lines[0],
              "01\t自動倉庫\t0\t\t2\t3\t4\t1\t2\t1500\t12.5\t0\t0."
              "25\t0\t2\t1\t3\t0\t9\t1\t3\t0\t9\t1\t2\t0\t1\t2\t0\t半製品");
    EXPECT_EQ(frame::NthField(lines[1], 30, "\t"), "");  // the parts caption, empty when not set
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_P(Stocks, ExistingOrOverlongNumberWritesNothing)
{
    Cls_Stock s = horizontal("01");
    ASSERT_EQ(s.AddNew(), 1);
    s.Name = "別名";
    EXPECT_EQ(s.AddNew(), -1);
    // Three characters are too long for the number. This failure has its own text, different from
    // the one for an existing warehouse.
    s.StockNo = "123";
    EXPECT_EQ(s.AddNew(), -1);
    EXPECT_EQ(boxTexts(),
              (Texts{"データが既に存在しています。確認してください。", "データ追加中エラーが発生しました！"}));
    EXPECT_EQ(count("t_stock"), "1");
    EXPECT_EQ(one("SELECT name FROM t_stock"), "自動倉庫");
}

TEST_P(Stocks, UpdateTouchesTheRecordAloneAndAMissingNumberRuns)
{
    Cls_Stock s = horizontal("01");
    ASSERT_EQ(s.AddNew(), 1);
    db_->exec(cellRow("01", "010111"));
    s.MaxBank = 9;
    s.Name = "改名";
    EXPECT_EQ(s.Update(), 1);
    EXPECT_EQ(one("SELECT name || '/' || CAST(maxbank AS varchar(4)) FROM t_stock"), "改名/9");
    // Raising maxbank from 3 cells' worth of layout to 9 changes the record only; the one cell row
    // stays alone.
    EXPECT_EQ(count("t_total"), "1");
    s.Name = std::string(41, 'n');  // one byte over the column
    EXPECT_EQ(s.Update(), -1);
    EXPECT_EQ(boxTexts(), (Texts{"データ修正中エラーが発生しました！"}));
    EXPECT_EQ(one("SELECT name FROM t_stock"), "改名");
    s.Name = "改名";
    s.StockNo = "77";
    // Update and Delete return 1 for a number that does not exist: the result says that the
    // statement ran, not that a row was found.
    EXPECT_EQ(s.Update(), 1);
    EXPECT_EQ(s.Delete(), 1);
    EXPECT_EQ(count("t_stock"), "1");
}

struct DelCheckCase {
    std::string name;
    std::string setup;  // a statement, or empty
    std::int32_t expected;
};
WMS_CASE_PRINTS_NAME(DelCheckCase)

class StockDelCheck : public RecordDbTest<std::tuple<Dialect, DelCheckCase>> {};

TEST_P(StockDelCheck, InUseOnlyWithStockOrAssignedCells)
{
    const DelCheckCase& c = std::get<1>(GetParam());
    db_->exec(stockRow("01", "0", "0", "0", "0"));
    db_->exec(cellRow("01", "010111"));
    db_->exec(cellRow("02", "010111", "OTHER"));  // another warehouse's cell
    if (!c.setup.empty()) db_->exec(c.setup);
    boxes_.then(std::nullopt);
    Cls_Stock s;
    s.StockNo = "01";
    // An item code that is empty, blank or NULL leaves the cell free. A failed look-up gives -1 as
    // well, so a warehouse whose use is unknown counts as in use.
    EXPECT_EQ(s.DelCheck(), c.expected);
}

const DelCheckCase kDelChecks[] = {
    {"EmptyCellsOnly", "", 1},
    {"BlankItemCode", "UPDATE t_total SET item_code = '   ' WHERE stock_no = '01'", 1},
    {"NullItemCode", "UPDATE t_total SET item_code = NULL WHERE stock_no = '01'", 1},
    {"AssignedCell", "UPDATE t_total SET item_code = 'P1' WHERE stock_no = '01'", -1},
    {"StockRow", stockRowOf("01", "010111", "P1"), -1},
    {"LookUpFails", "DROP TABLE t_detail", -1},
};
std::string delCheckName(const ::testing::TestParamInfo<std::tuple<Dialect, DelCheckCase>>& i)
{
    return std::get<1>(i.param).name;
}
INSTANTIATE_TEST_SUITE_P(SQLite, StockDelCheck,
                         ::testing::Combine(::testing::Values(Dialect::SQLite), ::testing::ValuesIn(kDelChecks)),
                         delCheckName);
INSTANTIATE_TEST_SUITE_P(PostgreSQL, StockDelCheck,
                         ::testing::Combine(::testing::Values(Dialect::PostgreSQL), ::testing::ValuesIn(kDelChecks)),
                         delCheckName);

TEST_P(Stocks, RulesOfAWarehouse)
{
    db_->exec(stockRow("01", "0", "1", "0", "2"));
    db_->exec(stockRow("02", "0", "1", "1", "2", "2"));
    db_->exec(stockRow("03", "2", "0", "0", "0"));
    db_->exec(stockRow("04", "2", "", "0", "0"));
    db_->exec(cellRow("01", "010111"));
    Cls_Stock s;
    // 7 is a marker that no row here contains, so finding it unchanged later proves that a failed
    // look-up leaves the flags alone.
    s.MixFlag = 7;
    s.CellFlag = 7;
    s.StockNo = "99";
    EXPECT_EQ(s.GetStockInfo(true), 0);
    // Three answers are told apart: -2 for an unknown warehouse, -1 for warehouse 01 and 0 for
    // warehouse 03.
    EXPECT_EQ(s.IsFreeLocation(), -2);
    EXPECT_EQ(s.MixFlag, 7);
    EXPECT_EQ(s.CellFlag, 7);
    EXPECT_EQ(s.GetCellFlag(), "0");
    EXPECT_EQ(s.GetFlag1(), "0");
    EXPECT_EQ(s.GetStocknName("99"), "");
    EXPECT_EQ(s.GetStockMaxMix(), 0);

    s.StockNo = "01";
    // The result is the number of warehouses listed: with true only 01 and 02, with false all
    // four.
    EXPECT_EQ(s.GetStockInfo(true), 2);
    EXPECT_EQ(resultLines(), (Texts{"01\t倉庫01", "02\t倉庫02"}));
    EXPECT_EQ(s.MixFlag, 2);
    EXPECT_EQ(s.CellFlag, 1);
    EXPECT_EQ(s.GetStockInfo(false), 4);
    EXPECT_EQ(s.IsFreeLocation(), -1);
    s.StockNo = "03";
    EXPECT_EQ(s.IsFreeLocation(), 0);
    // IsFreeLocation has loaded the flags of 03 here, replacing the 2 and 1 read earlier from 01.
    EXPECT_EQ(s.MixFlag, 0);
    EXPECT_EQ(s.CellFlag, 0);
    s.StockNo = "01";
    s.CellNo = "010111";
    EXPECT_TRUE(s.CheckStockCell());
    s.CellNo = "010112";
    // The cell must exist in the warehouse set in StockNo; 010111 does and 010112 does not.
    EXPECT_FALSE(s.CheckStockCell());
    EXPECT_EQ(s.GetStockMaxMix(), 1);
    EXPECT_EQ(s.GetCellFlag(), "1");
    s.StockNo = "02";
    EXPECT_EQ(s.GetFlag1(), "2");
    EXPECT_EQ(s.GetStocknName("03"), "倉庫03");

    EXPECT_TRUE(s.IsStocksCompatible("01", "01"));
    EXPECT_FALSE(s.IsStocksCompatible("01", "02"));  // picking order differs
    EXPECT_FALSE(s.IsStocksCompatible("99", "01"));
    // Comparing a warehouse with itself is not enough: an unset flag makes the answer false even
    // for 04 and 04.
    EXPECT_FALSE(s.IsStocksCompatible("04", "04"));  // a flag not set
    EXPECT_TRUE(boxes_.shown().empty());
}

// Two records looking at different warehouses each keep the rules they
// read: one look-up no longer changes what another screen sees.
TEST_P(Stocks, RulesStayWithTheRecordThatReadThem)
{
    db_->exec(stockRow("01", "0", "1", "0", "2"));
    db_->exec(stockRow("03", "2", "0", "0", "0"));
    Cls_Stock first, second;
    first.StockNo = "01";
    second.StockNo = "03";
    ASSERT_EQ(first.GetStockInfo(true), 1);
    // Runs after the first record's look-up. Flags shared between records would now be 0 and 0 in
    // the first one too.
    ASSERT_EQ(second.IsFreeLocation(), 0);
    EXPECT_EQ(first.MixFlag, 2);
    EXPECT_EQ(first.CellFlag, 1);
    EXPECT_EQ(second.MixFlag, 0);
    EXPECT_EQ(second.CellFlag, 0);
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_P(Stocks, FirstWarehouseByKindOrByStock)
{
    // The higher number goes in first, so getting 03 shows that the lowest number is chosen, not
    // the earliest row.
    db_->exec(stockRow("05", "0", "0", "0", "0", "1"));
    db_->exec(stockRow("03", "0", "0", "0", "0", "1"));
    db_->exec(stockRowOf("07", "010111", "P1"));
    db_->exec(stockRowOf("06", "010111", "P1"));
    Cls_Stock s;
    EXPECT_EQ(s.GetFirstStockByFlag(1, false, ""), "03");
    EXPECT_EQ(s.GetFirstStockByFlag(2, false, ""), "");
    // With true the warehouse is looked up by the item's stock rows. Neither 06 nor 07 has a
    // warehouse record, and the lower number is still returned.
    EXPECT_EQ(s.GetFirstStockByFlag(0, true, "P1"), "06");
    EXPECT_EQ(s.GetFirstStockByFlag(0, true, "P2"), "");
}

TEST_P(Stocks, AddTotalWritesAFreeCellOnce)
{
    Cls_Stock s;
    s.StockNo = "01";
    s.CellNo = "010203";
    s.MixNo = 1;
    // No warehouse row was inserted, and the cell is written all the same, unlike with AddCell of
    // the cell record.
    EXPECT_EQ(s.AddTotal(), 1);
    boxes_.then(std::nullopt);
    // The same cell a second time is a failure, and the single row below keeps its first values.
    EXPECT_EQ(s.AddTotal(), -1);
    EXPECT_EQ(one("SELECT usage || '/' || mixno || '/' || item_code FROM t_total"), "0/1/");
}

TEST_P(Stocks, EmptyFlagIsAFaultReportedAsAFailure)
{
    db_->exec(stockRow("01", "0", "", "0", "0"));
    Cls_Stock s;
    s.StockNo = "01";
    // An empty flag gives -1 and a box, where an unknown warehouse gives 0 and no box.
    EXPECT_EQ(s.GetStockInfo(true), -1);
    // Must hold before the first box is read below.
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].title, "【Cls_Stock.GetStockInfo】エラー・メッセージ");
}

INSTANTIATE_TEST_SUITE_P(Dialects, Stocks, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// One fixture listed on both databases gives the same bytes.
TEST(StockList, ResultFilesAreByteEqualOnBothDatabases)
{
    BOTH_DATABASES_OR_SKIP(both);
    platform::ui::ScriptedResponder boxes;
    both.exec("INSERT INTO t_stock VALUES ('02','平置','9',3,9,2,1,'1',12.5,0,1500,0.25,'24','1','2','0','1','2','0')");
    // Only three columns are given, so the comparison also covers how both databases write out
    // columns left unset.
    both.exec("INSERT INTO t_stock (stockno,name,type) VALUES ('01','空','2')");
    // The record is made inside the lambda, so each run works with one created for its own
    // database.
    auto list = [] {
        Cls_Stock s;
        EXPECT_EQ(s.GetDatList(), 2);
    };
    const std::string file = resultFileOn(*both.lite, list);
    EXPECT_EQ(file, resultFileOn(*both.pg, list));
    // The search text is converted to CP932 to match the encoding of the file. Equal bytes alone
    // would not show that the numbers are written as intended.
    EXPECT_NE(file.find(platform::text::cp932("\t12.5\t0\t1500\t0.25\t")), std::string::npos);
    EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
}  // namespace stores
