// Where goods-out takes an item from, on both databases: the picking order
// of the item's default warehouse (oldest first, newest first, by cell, an
// unknown code), ties broken by cell and lot, fixed and free locations, and
// the warehouses that hold an item.
#include "goodsout_fixture.h"
#include "python_answers.h"

#include "platform/test_cases.h"

namespace goodsout {
namespace {

using namespace goodsout::testing;

// Part P1 (types A and B) lives by default in warehouse 02; lot K lies in
// five cells of warehouses 02 and 03, two of them in on the same day and
// one without a first-in date.
template <class Param>
class PickingTest : public GoodsOutTest<Param> {
protected:
    void stockLotK(const std::string& cellflag, const std::string& fifoflag)
    {
        auto& db = *this->db_;
        db.exec("DELETE FROM t_detail");
        db.exec(
            "INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, fifoflag) VALUES ('02', '自由倉庫', '2', '" +
            cellflag + "', '0', '" + fifoflag + "'), ('03', '別倉庫', '1', '1', '0', '0')");
        db.exec(
            "INSERT INTO t_item (code, type, name, stock_no, cellno, deleteflag) VALUES "
            "('P1', 'A', '部品一', '02', 'C7', '0'), ('P1', 'B', '部品一B', '02', 'C8', '0')");
        db.exec(
            "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, period, firstindate) "
            "VALUES ('02', 'C3', 'P1', 'A', 'K', 1, '20270101', '2026-01-01 00:00:00'), "
            "('02', 'C1', 'P1', 'A', 'K', 1, '20270301', '2026-03-01 00:00:00'), "
            "('03', 'C2', 'P1', 'A', 'K', 1, '20270201', '2026-02-01 00:00:00'), "
            "('02', 'C0', 'P1', 'A', 'K', 1, '20270102', '2026-01-01 00:00:00'), "
            "('02', 'C5', 'P1', 'A', 'K', 1, '', NULL)");
        this->out_->LotNo = "K";
    }
    std::string cellsInResultFile() const
    {
        std::string cells;
        for (const std::string& line : this->resultLines()) cells += frame::NthField(line, 1, "\t") + " ";
        return cells;
    }
};

// The picking order as a python key function, written from the rule: the
// first-in date oldest first (0) or newest first (1), a missing date last
// either way; by cell (2); any other code by warehouse, cell and lot, the
// fixed order the program gives it. Ties go by cell, lot and warehouse.
// Reads the code, then the lot's stock rows (warehouse, cell, lot, type,
// expiry, first-in date, warehouse type); prints the cells in that order,
// then the first row of type A as GetPeriodData gives it.
const char* const kPythonPickingOrder = R"(import sys
from datetime import datetime
lines = sys.stdin.read().split('\n')
fifo, rows = lines[0], [l.split('\t') for l in lines[1:] if l]
def key(row):
    when = datetime.fromisoformat(row[5]) if row[5] else None
    ties = (row[1], row[2], row[0])
    if fifo == '0':
        return (when is None, when or datetime.min) + ties
    if fifo == '1':
        return (when is None, -(when - datetime.min).total_seconds() if when else 0) + ties
    if fifo == '2':
        return ties
    return (row[0], row[1], row[2])
rows.sort(key=key)
print(' '.join(row[1] for row in rows))
first = next(row for row in rows if row[3] == 'A')
print('\t'.join([first[4], first[0], first[1], first[6], first[5]]))
)";

struct OrderCase {
    std::string name;
    std::string fifoflag;
};
WMS_CASE_PRINTS_NAME(OrderCase)

class PickingOrder : public PickingTest<std::tuple<Dialect, OrderCase>> {
protected:
    // More rows of lot K: a tie of date and cell in two warehouses, a second
    // missing date, another type at a year end, a leap day, and a tie of
    // the newest date.
    void stockMoreOfLotK()
    {
        db_->exec(
            "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, period, firstindate) "
            "VALUES ('03', 'C0', 'P1', 'A', 'K', 1, '20270105', '2026-01-01 00:00:00'), "
            "('02', 'C4', 'P1', 'B', 'K', 1, '20261231', '2025-12-31 23:59:59'), "
            "('02', 'C6', 'P1', 'A', 'K', 1, '', NULL), "
            "('03', 'C9', 'P1', 'A', 'K', 1, '20260301', '2024-02-29 12:00:00'), "
            "('02', 'C8', 'P1', 'A', 'K', 1, '20270301', '2026-03-01 00:00:00')");
    }
    // The lot's stock rows, read apart from the code under test and in no
    // order, sorted by python.
    std::vector<std::string> sortedByPython(const std::string& fifoflag) const
    {
        std::vector<std::string> input{fifoflag};
        for (const auto& r : db_->query(
                 "SELECT d.stock_no, d.cellno, d.lotno, d.item_type, d.period, CAST(d.firstindate AS varchar(19)), "
                 "s.type FROM t_detail d LEFT JOIN t_stock s ON s.stockno = d.stock_no "
                 "WHERE d.item_code = 'P1' AND d.lotno = 'K'"))
            input.push_back(r[0] + "\t" + r[1] + "\t" + r[2] + "\t" + r[3] + "\t" + r[4] + "\t" + r[5] + "\t" + r[6]);
        return frame::testing::pythonAnswers(kPythonPickingOrder, input);
    }
};

TEST_P(PickingOrder, ListsTheLotsCellsAsPythonSortsThem)
{
    const OrderCase& c = std::get<1>(GetParam());
    stockLotK("1", c.fifoflag);
    stockMoreOfLotK();
    const std::vector<std::string> expected = sortedByPython(c.fifoflag);
    ASSERT_EQ(expected.size(), 2u) << "python3 is needed (scripts/deps)";
    EXPECT_EQ(std::get<std::int32_t>(out_->GetDoubleCellno(false, true)), 10);
    EXPECT_EQ(cellsInResultFile(), expected[0] + " ");
    EXPECT_EQ(std::get<std::string>(out_->GetDoubleCellno(true, true)), expected[0].substr(0, 2) + "\tK");
    EXPECT_EQ(out_->GetPeriodData(false, false), expected[1]);
}

const OrderCase kOrders[] = {
    {"OldestFirstMissingLast", "0"},
    {"NewestFirstMissingLast", "1"},
    {"ByCell", "2"},
    {"UnknownCodeByWarehouseAndCell", "3"},
};
INSTANTIATE_TEST_SUITE_P(Dialects, PickingOrder, onBothDatabases(kOrders), DialectCaseName());

using Picking = PickingTest<Dialect>;

TEST_P(Picking, TheFirstRowAtAChosenWarehouseAndCell)
{
    stockLotK("1", "0");
    out_->StockNo = "03";
    out_->CellNo = "C2";
    EXPECT_EQ(out_->GetPeriodData(true, true), "20270201\t03\tC2\t1\t2026-02-01 00:00:00");
    EXPECT_EQ(out_->GetPeriodData(true, false), "20270201\t03\tC2\t1\t2026-02-01 00:00:00");
    out_->StockNo = "02";
    EXPECT_EQ(out_->GetPeriodData(true, true), "");
    EXPECT_EQ(out_->GetPeriodData(false, true), "20270201\t03\tC2\t1\t2026-02-01 00:00:00");
}

TEST_P(Picking, AFixedLocationGivesThePartsDefaultCells)
{
    stockLotK("0", "0");
    EXPECT_EQ(std::get<std::string>(out_->GetDoubleCellno(true, true)), "C7");
    EXPECT_EQ(std::get<std::string>(out_->GetDoubleCellno(true, false)), "C7");
    EXPECT_EQ(std::get<std::int32_t>(out_->GetDoubleCellno(false, true)), 2);  // one per type
    EXPECT_EQ(cellsInResultFile(), "C7 C8 ");
}

TEST_P(Picking, AFreeLocationLineGivesItsOwnCells)
{
    stockLotK("1", "0");
    out_->Item_Code = "P1";
    for (const char* cell : {"C9", "C4"}) {
        out_->CellNo = cell;
        out_->AddNew(false);
    }
    EXPECT_EQ(std::get<std::int32_t>(out_->GetDoubleCellno(false, false)), 2);
    EXPECT_EQ(cellsInResultFile(), "C4 C9 ");
    EXPECT_EQ(std::get<std::string>(out_->GetDoubleCellno(true, false)), "C4\tK");
}

// The picking order and the fixed cells come from the master of the order's
// goods kind: part P1 lies by default in fixed warehouse 02 (newest first),
// the semi-finished P1 in free warehouse 03 (oldest first), the finished P1
// in warehouse 02 at its own cell.
struct KindCase {
    std::string name;
    std::string targetNo;
    std::string firstRow;   // GetPeriodData
    std::string firstCell;  // GetDoubleCellno (True, True)
};
WMS_CASE_PRINTS_NAME(KindCase)

class PickingByKind : public PickingTest<std::tuple<Dialect, KindCase>> {};

TEST_P(PickingByKind, FollowsTheDefaultWarehouseOfTheKindsMaster)
{
    const KindCase& c = std::get<1>(GetParam());
    stockLotK("0", "1");
    db_->exec(
        "INSERT INTO t_semigoods (code, symbol, name, stock_no, cellno) VALUES ('P1', 'S', '半製品一', '03', 'H7')");
    db_->exec("INSERT INTO t_goods (code, symbol, name, stock_no, cellno) VALUES ('P1', 'S', '製品一', '02', 'G7')");
    out_->TargetNo = c.targetNo;
    EXPECT_EQ(out_->GetPeriodData(false, false), c.firstRow);
    EXPECT_EQ(std::get<std::string>(out_->GetDoubleCellno(true, true)), c.firstCell);
    EXPECT_TRUE(boxTexts().empty());
}

const KindCase kKinds[] = {
    {"Parts", "0", "20270301\t02\tC1\t2\t2026-03-01 00:00:00", "C7"},
    {"SemiFinishedGoodsFreeOldestFirst", "1", "20270102\t02\tC0\t2\t2026-01-01 00:00:00", "C0\tK"},
    {"FinishedGoodsFixedAtTheirOwnCell", "2", "20270301\t02\tC1\t2\t2026-03-01 00:00:00", "G7"},
};
INSTANTIATE_TEST_SUITE_P(Dialects, PickingByKind, onBothDatabases(kKinds), DialectCaseName());

// Without a picking order nothing further is asked: an item the master does
// not have, a default warehouse that is not there, a goods master without
// the code.
struct NoOrderCase {
    std::string name;
    std::string item, targetNo;
    bool dropWarehouse;
};
WMS_CASE_PRINTS_NAME(NoOrderCase)

class NoPickingOrder : public PickingTest<std::tuple<Dialect, NoOrderCase>> {};

TEST_P(NoPickingOrder, GivesNoRowAndTheCountZero)
{
    const NoOrderCase& c = std::get<1>(GetParam());
    stockLotK("1", "0");
    if (c.dropWarehouse) db_->exec("DELETE FROM t_stock WHERE stockno = '02'");
    out_->Item_Code = c.item;
    out_->TargetNo = c.targetNo;
    EXPECT_EQ(out_->GetPeriodData(false, false), "");
    EXPECT_EQ(std::get<std::int32_t>(out_->GetDoubleCellno(true, true)), 0);
    EXPECT_TRUE(boxTexts().empty());
}

const NoOrderCase kNoOrders[] = {
    {"UnknownItem", "P9", "", false},
    {"DefaultWarehouseMissing", "P1", "", true},
    {"FinishedGoodsWithoutTheCode", "P1", "2", false},
};
INSTANTIATE_TEST_SUITE_P(Dialects, NoPickingOrder, onBothDatabases(kNoOrders), DialectCaseName());

TEST_P(Picking, AFlagThatIsNoNumberIsAFault)
{
    stockLotK("1", "x");
    boxes_.then(std::nullopt);
    EXPECT_EQ(out_->GetPeriodData(false, false), "");
    EXPECT_EQ(std::get<std::int32_t>(out_->GetDoubleCellno(true, true)), 1);  // the flags' row count
    EXPECT_EQ(boxTexts().size(), 2u);
}

TEST_P(Picking, TheWarehousesHoldingAnItem)
{
    stockLotK("1", "0");
    db_->exec(
        "INSERT INTO t_total (stock_no, cellno, mixno, item_code, item_type, usage) VALUES "
        "('02', 'C0', '1', 'P1', 'A', '1'), ('03', 'C2', '1', 'P1', 'A', '1'), "
        "('04', 'C1', '1', 'P1', 'A', '0')");
    EXPECT_EQ(std::get<std::string>(out_->GetDoubleStockNo(true, true)), "02\n03");
    EXPECT_EQ(std::get<std::int32_t>(out_->GetDoubleStockNo(false, true)), 2);
    EXPECT_EQ(resultLines(), (std::vector<std::string>{"02", "03"}));
    EXPECT_EQ(std::get<std::int32_t>(out_->GetDoubleStockNo(false, false)), 3);
    EXPECT_EQ(std::get<std::string>(out_->GetDoubleStockNo(true, false)), "02\n03");
    out_->Item_Type = "B";
    EXPECT_EQ(std::get<std::string>(out_->GetDoubleStockNo(true, true)), "");
}

INSTANTIATE_TEST_SUITE_P(Dialects, Picking, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace goodsout
