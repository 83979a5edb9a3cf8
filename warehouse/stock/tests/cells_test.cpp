// Cell creation, usage flags and the small cell questions on both
// databases.
#include "stock_fixture.h"

namespace stock {
namespace {

using namespace stock::testing;

// Checks CreateCell, the usage flags in t_total and small questions such as IsCellOK by setting
// total_'s fields, making the call and reading the tables back. CreateCells takes its cases from a
// table: it runs a case's statements, then compares the result and the cell's row count. The Cells
// tests build their state step by step, so later steps rely on rows that earlier ones left.
struct CreateCase {
    const char* name;
    const char* stktp;
    const char* stockNo;
    const char* cell;
    const char* mixNo;
    std::vector<std::string> rows;
    // "1" means the slot can be used, whether its row was added or was already there and free; "*"
    // is a cell outside the flat shelf's layout, and an empty text a slot in use.
    const char* result;
    int cellRows;  // of the cell afterwards
};

// Warehouse 01: 5 banks, 3 levels, 4 bays, 2 slots.
const CreateCase kCreates[] = {
    {"FlatShelfSlotAboveTheMaximum", "9", "01", "050343", "1", {}, "*", 0},
    {"FlatShelfLevelAboveThoughSortingBelow", "9", "01", "040942", "1", {}, "*", 0},
    {"FlatShelfWithin", "9", "01", "040342", "1", {}, "1", 1},
    {"OrdinaryShelfNeverRefused", "2", "02", "ZZZZZZZZ", "1", {}, "1", 1},
    {"ExistingFreeCellNotAddedTwice", "2", "02", "A1", "1", {cellRow("02", "A1")}, "1", 1},
    {"SlotInUse",
     "2",
     "02",
     "A1",
     "1",
     {"INSERT INTO t_total (stock_no,cellno,mixno,usage) VALUES ('02','A1','1','1')"},
     "",
     1},
    {"OtherSlotInUseFirstSlotExists",
     "2",
     "02",
     "A1",
     "2",
     {cellRow("02", "A1"), "INSERT INTO t_total (stock_no,cellno,mixno,usage) VALUES ('02','A1','2','1')"},
     "",
     2},
};

class CreateCells : public StockTest<std::tuple<Dialect, CreateCase>> {};

TEST_P(CreateCells, ResultAndRows)
{
    const CreateCase& c = std::get<1>(GetParam());
    for (const std::string& r : c.rows) db_->exec(r);
    total_.Stock_No = c.stockNo;
    total_.CellNo = c.cell;
    total_.MixNo = c.mixNo;
    std::string type = c.stktp;
    EXPECT_EQ(total_.CreateCell(type), c.result);
    // Counts by cell alone, so other slots count too: the case with slot 2 in use expects 2, the
    // seeded free slot 1 and the used slot 2, with nothing added.
    EXPECT_EQ(one("SELECT count(*) FROM t_total WHERE cellno = " + q(c.cell)), std::to_string(c.cellRows));
    EXPECT_TRUE(boxTexts().empty());
}

STOCK_CASES_ON_BOTH(CreateCells, kCreates);

class Cells : public StockTest<Dialect> {
protected:
    // A1 gets three free slots and A2 to A4 one used slot each, so usage() starts as 000111.
    void cells()
    {
        for (const char* slot : {"1", "2", "3"})
            db_->exec(std::string("INSERT INTO t_total (stock_no,cellno,mixno,usage) VALUES ('02','A1','") + slot +
                      "','0')");
        for (const char* cell : {"A2", "A3", "A4"})
            db_->exec(std::string("INSERT INTO t_total (stock_no,cellno,mixno,usage) VALUES ('02','") + cell +
                      "','1','1')");
    }
    // One character per row in cell and slot order: places 1 to 3 are A1's slots, 4 to 6 are A2 to
    // A4.
    std::string usage() const
    {
        std::string out;
        for (const auto& r : db_->query("SELECT usage FROM t_total ORDER BY cellno,mixno")) out += r[0];
        return out;
    }
};

TEST_P(Cells, CreateCellTellsAFailedInsert)
{
    refuse("refuse_cell", "INSERT ON t_total");
    total_.Stock_No = "02";
    total_.CellNo = "A9";
    total_.MixNo = "1";
    std::string type = "2";
    EXPECT_EQ(total_.CreateCell(type), "");
    EXPECT_EQ(count("t_total"), "0");
}

TEST_P(Cells, InitUsageMarksAssignedCellsAndCellsWithStock)
{
    cells();
    total_.InitTotalCellUsedFlag();
    EXPECT_EQ(usage(), "000000");  // no part, no stock: every cell free
    db_->exec(partRow("P", "T", "02", "A1"));
    db_->exec(detailRow("02", "A2", "Q", "", "", "0"));
    total_.InitTotalCellUsedFlag();
    // A1's three slots are marked through the part assigned to the cell, and A2 through its stock
    // row, though the quantity is 0; A3 and A4 have neither.
    EXPECT_EQ(usage(), "111100");
}

TEST_P(Cells, InitUsageRefusedHalfWayChangesNothing)
{
    cells();
    db_->exec(partRow("P", "T", "02", "A1"));
    // Only updates that set a flag to 1 are refused, so clearing A2 to A4 could still succeed; the
    // snapshots match only if that is undone too.
    refuse("refuse_used", "UPDATE ON t_total", "NEW.usage = '1'");
    const auto before = snapshot();
    total_.InitTotalCellUsedFlag();
    EXPECT_EQ(snapshot(), before);
}

TEST_P(Cells, SetUsageOnEverySlotOfTheCell)
{
    cells();
    std::string stockNo = "02", cell = "A1", flag = "1";
    // Empty means success here, unlike CreateCell's empty result.
    EXPECT_EQ(total_.SetTotalCellUsedFlag(stockNo, cell, flag), "");
    EXPECT_EQ(usage(), "111111");
}

TEST_P(Cells, QuestionsAboutCellsAndWarehouses)
{
    db_->exec(partRow("P", "T", "02", "A1"));
    total_.Stock_No = "02";
    total_.CellNo = "A1";
    total_.MatCode = "P";
    total_.MatType = "T";
    EXPECT_EQ(total_.IsCellOK(0), 1);
    EXPECT_EQ(total_.IsCellOK(2), 1);
    EXPECT_EQ(total_.GetRealnumByCell(), "");  // no row: not "0"
    db_->exec(detailRow("02", "A1", "P", "T", "L1", "2.5"));
    db_->exec(detailRow("02", "A1", "P", "T", "L2", "0.001"));
    // Both lots are summed, 2.5 + 0.001, and the thousandth must survive.
    EXPECT_EQ(total_.GetRealnumByCell(), "2.501");
    EXPECT_EQ(total_.GetFirstStockNo(), "01");
    total_.CellNo = "A2";
    EXPECT_EQ(total_.IsCellOK(0), 0);
    db_->exec("DROP TABLE t_item");
    EXPECT_EQ(total_.IsCellOK(1), 0);  // free mixing reads nothing
    EXPECT_TRUE(boxTexts().empty());
    db_->exec("DELETE FROM t_stock");
    EXPECT_EQ(total_.GetFirstStockNo(), "");
}

INSTANTIATE_TEST_SUITE_P(Dialects, Cells, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace stock
