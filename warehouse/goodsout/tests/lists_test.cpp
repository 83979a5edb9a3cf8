// The goods-out line and lot lists on both databases, read back by column
// position as the grids read them: a planned order of a plain line, a
// lot-tracked line of three rows, a goods line in a free-location
// warehouse and a line no master knows, for two destinations; an urgent
// order; the lot lists of both tables.
#include "goodsout_fixture.h"

#include "platform/test_cases.h"

#include <algorithm>
#include <functional>

namespace goodsout {
namespace {

using namespace goodsout::testing;

// exec runs one statement.
template <class Exec>
void fillOrders(Exec exec)
{
    // Puts the warehouses already in the table on fifoflag 0, as warehouse 02 gets below.
    // TheItemsLotsInPickingOrder needs this value to see the oldest lot first.
    exec("UPDATE t_stock SET fifoflag = '0'");
    // The type '9' comes back as the last column of lot L9 in RowsUnderThePlusLines, where the
    // rows of warehouse 01 show 2.
    exec(
        "INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1, fifoflag, callout) "
        "VALUES ('02', '製品平置', '9', '1', '0', '2', '0', '31')");
    // P1 is lot-tracked and P2 is not, so the rows of P1 are summed to one line in the result
    // entry. Warehouse 77 gets no t_stock row here, which NoLotsWithoutTheItemsWarehouse depends
    // on.
    exec(
        "INSERT INTO t_item (code, type, name, trackflag, deleteflag, stock_no) VALUES "
        "('P1', 'A', '部品一', '1', '0', '01'), ('P2', 'A', '部品二', '0', '0', '77')");
    // G1 is also the groupno given to the order rows below. In an expected row the G1 just before
    // m1 is the group, not this goods code.
    exec("INSERT INTO t_goods (code, symbol, name) VALUES ('G1', 'X', '製品一')");
    exec("INSERT INTO t_reason (code, name) VALUES ('201', '出庫')");
    exec("INSERT INTO t_dest (code, name) VALUES ('D2', '出荷先二')");
    // order, line, kind, item, type, lot, warehouse, cell, instructed, shipped, status, procflag, destination
    const char* lines[] = {
        "'OUT1', 1, '0', 'P2', 'A', '', '01', '010103', 4, 4, '3', '0', 'D1'",
        "'OUT1', 2, '0', 'P1', 'A', 'L1', '01', '010101', 5, 5, '2', '0', 'D1'",
        "'OUT1', 2, '0', 'P1', 'A', 'L2', '01', '010101', 3, 3, '3', '0', 'D1'",
        "'OUT1', 2, '0', 'P1', 'A', 'L3', '01', '010102', 2, 0, '1', '0', 'D1'",
        "'OUT1', 3, '0', 'G1', 'X', 'L9', '02', '020101', 2, 2, '3', '1', 'D2'",
        "'OUT1', 4, '0', 'ZZ', 'A', '', '01', '010105', 1, 0, '0', '0', 'D1'",
        "'OUT2', 1, '2', 'P1', 'A', 'L4', '01', '010101', 0, 2, '2', '0', 'D1'",
        "'OUT2', 1, '2', 'P1', 'A', 'L5', '01', '010101', 0, 3, '3', '0', 'D1'",
        "'OUT2', 2, '2', 'P2', 'A', '', '01', '010104', 9, 1.25, '2', '0', 'D1'",
    };
    // A string gives the first thirteen columns and the tail the six that are equal for all rows.
    // A new column must be added at the same position in the column list and in the strings or the
    // tail.
    for (const char* l : lines)
        exec(
            "INSERT INTO t_output (orderno, indexno, typeflag, item_code, item_type, lotno, stock_no, cell_no, "
            "denotenum, realnum, status, procflag, dest_code, groupno, orderdate, period, mix_no, reason_code, "
            "memo1) VALUES (" +
            std::string(l) + ", 'G1', '2026-02-01 00:00:00', '20261231', '1', '201', 'm1')");
    // order, line, lot number, kind, item, type, lot, warehouse, cell, shipped, instructed
    const char* lots[] = {
        "'OUT1', 2, 1, '0', 'P1', 'A', 'L1', '01', '010101', 5, 10",
        "'OUT1', 2, 2, '0', 'P1', 'A', 'L2', '01', '010101', 3, 10",
        "'OUT1', 3, 1, '0', 'G1', 'X', 'L9', '02', '020101', 2, 2",
        "'OUT2', 1, 1, '2', 'P1', 'A', 'L4', '01', '010101', 2, 0",
    };
    // Shipped stands before instructed here, the reverse of the order rows. L3 and L5 get no row
    // in this table, and L1 has status 3 here but 2 in t_output, so an expected row can show which
    // table it came from.
    for (const char* l : lots)
        exec(
            "INSERT INTO t_output_detail (orderno, indexno, subindex, typeflag, item_code, item_type, lotno, "
            "stock_no, cell_no, realnum, denotenum, period, mix_no, status, procflag) VALUES (" +
            std::string(l) + ", '20261231', '1', '3', '1')");
    exec(
        "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, period) VALUES "
        "('01', '010101', 'P1', 'A', 'L6', 7, '20270101'), ('01', '010102', 'P1', 'A', 'L7', 1, '')");
    // L2 is made older than L1, so the order by first-in date differs from the order by lot
    // number. L6 and L7 get no date and test where undated lots go.
    exec("UPDATE t_detail SET firstindate = '2026-01-05 00:00:00' WHERE lotno = 'L1'");
    exec("UPDATE t_detail SET firstindate = '2026-01-03 00:00:00' WHERE lotno = 'L2'");
}

// One list call and the rows it must leave in the result. The call runs after SetUp, so it can
// still change the object or the seeded rows before it asks for the list.
struct ListCase {
    std::string name;
    // Returns the count of the list method, which the test checks against the number of expected
    // rows.
    std::function<std::int32_t(Cls_Output&)> call;
    // Width of the layout, passed to the comparison by position. It differs with the arguments:
    // GetDatList has 27, 28 or 23 columns.
    std::size_t columns;
    // Fields are separated by '|', and an empty field keeps its separator, since a dropped one
    // would shift the columns behind it.
    std::vector<std::string> rows;  // in the order the list gives them; sorted when unordered
    bool ordered = true;
};
WMS_CASE_PRINTS_NAME(ListCase)

class GoodsOutLists : public GoodsOutTest<std::tuple<Dialect, ListCase>> {
protected:
    void SetUp() override
    {
        GoodsOutTest::SetUp();
        // The base SetUp can leave db_ null; then there is nothing to fill.
        if (!db_) return;
        fillOrders([this](const std::string& sql) { db_->exec(sql); });
        // Default for the cases: the planned order. Those that read the urgent one set OUT2
        // themselves.
        out_->OrderNo = "OUT1";
        out_->TargetNo = "0";
    }
    void TearDown() override
    {
        // The mode is a global and not part of out_, so a case that sets it to 1 would otherwise
        // change what GetLotD2 lists in the tests after it.
        DestLotListMode = 0;
        GoodsOutTest::TearDown();
    }
};

// Runs one case on one database: call the list, read the result lines, turn the expected rows into
// the same form with row(), then compare count and columns.
TEST_P(GoodsOutLists, GiveTheirColumnsInTheirOrder)
{
    const ListCase& c = std::get<1>(GetParam());
    // Has to come before resultLines(), which reads what this call wrote.
    const std::int32_t count = c.call(*out_);
    std::vector<std::string> got = resultLines(), want;
    for (const std::string& r : c.rows) want.push_back(row(r));
    EXPECT_EQ(count, static_cast<std::int32_t>(c.rows.size()));
    // Both sides are sorted, so an unordered list is still checked for missing, extra and doubled
    // rows.
    if (!c.ordered) {
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
    }
    expectRowsByPosition(got, want, c.columns);
}

// A destination's row of the shipping sort: its sums, the rest empty.
std::string destinationRow(const std::string& code, const std::string& name, const std::string& asked,
                           const std::string& shipped)
{
    return "+|" + code + "|" + name + std::string(9, '|') + "|" + asked + "||" + shipped + std::string(12, '|');
}

void atLineTwoCell(Cls_Output& o)
{
    o.IIndex = 2;
    o.Item_Code = "P1";
    o.Item_Type = "A";
    o.StockNo = "01";
    o.CellNo = "010101";
}

// Sets the two rows of the urgent lot line, L4 and L5. It goes through the program's connection
// because a case gets the Cls_Output but not the fixture's db_.
void setStatuses(const char* first, const char* second)
{
    for (const auto& [lot, status] : {std::pair{"L4", first}, std::pair{"L5", second}})
        frame::RunSql(frame::program().DbConnection,
                      "UPDATE t_output SET status = ? WHERE orderno = 'OUT2' AND indexno = 1 AND lotno = ?",
                      {std::string(status), std::string(lot)}, frame::kExecuteOnly, frame::kFixedResult);
}

// The seeded order date 2026-02-01 00:00:00 as the grids show it, with slashes and without the
// time. The first-in dates of the picking list keep their time.
const char* const kDay = "2026/02/01";

const ListCase kListCases[] = {
    // The lot line shows its sums and no result until every row is at '2';
    // the goods line in the free-location warehouse shows no warehouse.
    {"ResultEntryLayout",
     [](Cls_Output& o) { return o.GetDatList(true, false); },
     27,
     {std::string("|P2|A|部品二|4|4||D1|出荷先一|01|部品|010103|201|出庫|20261231|G1|m1||||1|1|3|0||0|") + kDay,
      std::string("+|P1|A|部品一|10|||D1|出荷先一||部品||201|出庫||G1|m1|||||2|1|1|||") + kDay,
      std::string("+|G1|X|製品一|2|2||D2|出荷先二||製品||201|出庫||G1|m1|||||3|3|1|||") + kDay}},
    {"ResultEntryOnceEveryRowIsSaved",
     [](Cls_Output& o) {
         // L3 was the last row below '2'. With it saved at 1.5 the line shows its result, 5+3+1.5
         // = 9.5, and its status goes from 1 to 2. L2 at '3' does not hold it back.
         frame::RunSql(frame::program().DbConnection,
                       "UPDATE t_output SET status = '2', realnum = 1.5 WHERE lotno = 'L3'", {}, frame::kExecuteOnly,
                       frame::kFixedResult);
         o.SeachStockNo = "01";
         return o.GetDatList(true, false);
     },
     27,
     {std::string("|P2|A|部品二|4|4||D1|出荷先一|01|部品|010103|201|出庫|20261231|G1|m1||||1|1|3|0||0|") + kDay,
      std::string("+|P1|A|部品一|10|9.5||D1|出荷先一||部品||201|出庫||G1|m1|||||2|2|1|||") + kDay}},
    {"ResultEntryOfOneWarehouse",
     [](Cls_Output& o) {
         o.SeachStockNo = "02";
         return o.GetDatList(true, false);
     },
     27,
     {std::string("+|G1|X|製品一|2|2||D2|出荷先二||製品||201|出庫||G1|m1|||||3|3|1|||") + kDay}},
    {"InstructionLayoutShowsEveryRow",
     [](Cls_Output& o) { return o.GetDatList(false, false); },
     28,
     {"|P2|A|部品二|4||D1|出荷先一|01|部品|010103|201|出庫|20261231|G1|m1||||1|1|3|0|0|0|||0",
      "+|P1|A|部品一|5|L1|D1|出荷先一|01|部品|010101|201|出庫|20261231|G1|m1||||1|2|2|1|0|0|||0",
      "+|P1|A|部品一|3|L2|D1|出荷先一|01|部品|010101|201|出庫|20261231|G1|m1||||1|2|3|1|0|0|||0",
      "+|P1|A|部品一|2|L3|D1|出荷先一|01|部品|010102|201|出庫|20261231|G1|m1||||1|2|1|1|0|0|||0",
      "+|G1|X|製品一|2|L9|D2|出荷先二|02|製品|020101|201|出庫|20261231|G1|m1||||1|3|3|1|1|1|||1"}},
    // The urgent lot line of rows at '2' and '3': the sum of both, '2'.
    {"UrgentLayout",
     [](Cls_Output& o) {
         o.OrderNo = "OUT2";
         return o.GetDatList(true, true);
     },
     23,
     {"+|P1|A|部品一|5||D1|出荷先一||部品||201|出庫||G1|m1|||||1|2|1",
      "|P2|A|部品二|1.25||D1|出荷先一|01|部品|010104|201|出庫|20261231|G1|m1||||1|2|2|0"}},
    {"UrgentLineNotSavedThroughout",
     [](Cls_Output& o) {
         setStatuses("0", "2");
         o.OrderNo = "OUT2";
         o.SeachStockNo = "01";
         return o.GetDatList(false, true);
     },
     23,
     {"+|P1|A|部品一|5||D1|出荷先一||部品||201|出庫||G1|m1|||||1|0|1",
      "|P2|A|部品二|1.25||D1|出荷先一|01|部品|010104|201|出庫|20261231|G1|m1||||1|2|2|0"}},
    {"UrgentLineWithAnUnsavedRowShowsItsAskedQuantity",
     [](Cls_Output& o) {
         // At '1' the plain line shows the asked 9 instead of the shipped 1.25. The update also
         // hits P2 in OUT1, which this case does not read.
         frame::RunSql(frame::program().DbConnection, "UPDATE t_output SET status = '1' WHERE item_code = 'P2'", {},
                       frame::kExecuteOnly, frame::kFixedResult);
         o.OrderNo = "OUT2";
         return o.GetDatList(false, true);
     },
     23,
     {"+|P1|A|部品一|5||D1|出荷先一||部品||201|出庫||G1|m1|||||1|2|1",
      "|P2|A|部品二|9||D1|出荷先一|01|部品|010104|201|出庫|20261231|G1|m1||||1|2|1|0"}},
    {"AnOrderWithoutLines",
     [](Cls_Output& o) {
         // An order without rows gives a count of 0 and an empty list.
         o.OrderNo = "NONE";
         return o.GetDatList(true, false);
     },
     27,
     {}},
    {"OneRowPerDestination",
     [](Cls_Output& o) { return o.GetDatList1(true, false); },
     27,
     {destinationRow("D1", "出荷先一", "15", "12"), destinationRow("D2", "出荷先二", "2", "2")},
     false},
    {"OneRowPerDestinationOfOneWarehouse",
     [](Cls_Output& o) {
         // L9 is the one row of OUT1 in warehouse 02, so D1 disappears and the sums of D2 stay at
         // 2 and 2.
         o.SeachStockNo = "02";
         return o.GetDatList1(true, true);
     },
     27,
     {destinationRow("D2", "出荷先二", "2", "2")}},
    {"StockLotsNotOnTheLineWithQuantity",
     [](Cls_Output& o) {
         atLineTwoCell(o);
         return o.GetLotD(true, false);
     },
     4,
     {"2|L6|7|20270101"}},
    {"TrackedRowsOfALine",
     [](Cls_Output& o) {
         // The line number is enough for this list. Shipped comes before asked: L3 reads 0 and
         // then 2.
         o.IIndex = 2;
         return o.GetLotD(false, false);
     },
     10,
     {"2|L1|5|5|20261231|2|01|010101|1|0", "2|L2|3|3|20261231|3|01|010101|1|0", "2|L3|0|2|20261231|1|01|010102|1|0"},
     false},
    {"NoTrackedRowsOfAGoodsLine",
     [](Cls_Output& o) {
         o.IIndex = 3;
         return o.GetLotD(false, false);
     },
     10,
     {}},
    {"StockLotsNotOnTheLine",
     [](Cls_Output& o) {
         atLineTwoCell(o);
         return o.GetLotD2(true, true);
     },
     2,
     {"2|L6"}},
    {"RowsUnderThePlusLines",
     [](Cls_Output& o) { return o.GetLotD2(false, false); },
     10,
     {"2|L1|5|2|5|20261231|01|010101|1|2", "2|L2|3|3|3|20261231|01|010101|1|2", "2|L3|0|1|2|20261231|01|010102|1|2",
      "3|L9|2|3|2|20261231|02|020101|1|9"},
     false},
    {"EveryRowForTheShippingSort",
     [](Cls_Output& o) {
         // The same call as in the case before now gives sixteen columns and all rows of the
         // order, ZZ and the plain P2 included, sorted by destination and then item code.
         // GetShipSortLines must give the same rows with the mode left at 0.
         DestLotListMode = 1;
         return o.GetLotD2(false, false);
     },
     16,
     {std::string("2|P1|A|部品一|L1|5|5|G1|") + kDay + "|m1||||2||D1",
      std::string("2|P1|A|部品一|L2|3|3|G1|") + kDay + "|m1||||3||D1",
      std::string("2|P1|A|部品一|L3|2|0|G1|") + kDay + "|m1||||1||D1",
      std::string("1|P2|A|部品二||4|4|G1|") + kDay + "|m1||||3||D1",
      std::string("4|ZZ|A|||1|0|G1|") + kDay + "|m1||||0||D1",
      std::string("3|G1|X||L9|2|2|G1|") + kDay + "|m1||||3||D2"}},
    {"TheShippingSortAsItsOwnCall",
     [](Cls_Output& o) { return o.GetShipSortLines(); },
     16,
     {std::string("2|P1|A|部品一|L1|5|5|G1|") + kDay + "|m1||||2||D1",
      std::string("2|P1|A|部品一|L2|3|3|G1|") + kDay + "|m1||||3||D1",
      std::string("2|P1|A|部品一|L3|2|0|G1|") + kDay + "|m1||||1||D1",
      std::string("1|P2|A|部品二||4|4|G1|") + kDay + "|m1||||3||D1",
      std::string("4|ZZ|A|||1|0|G1|") + kDay + "|m1||||0||D1",
      std::string("3|G1|X||L9|2|2|G1|") + kDay + "|m1||||3||D2"}},
    {"IssuedLotsOfTheItem",
     [](Cls_Output& o) {
         // The status 3 of L1 shows that these rows come from t_output_detail; in t_output it is
         // at 2. L3 has no row there and is missing.
         atLineTwoCell(o);
         return o.GetLotDIf(true, false);
     },
     6,
     {"2|L1|010101|5|3|01", "2|L2|010101|3|3|01"}},
    {"IssuedLotsInAFreeWarehouse",
     [](Cls_Output& o) {
         o.IIndex = 3;
         return o.GetLotDIf(false, false);
     },
     10,
     {"3|L9|2|2|20261231|3|02|020101|1|1"}},
    {"UrgentTrackedRows",
     [](Cls_Output& o) {
         // L5 is listed although it has a row in t_output alone, and L4, which is in both tables,
         // appears once.
         o.OrderNo = "OUT2";
         return o.GetUnionLotData(true);
     },
     9,
     {"1|L4|0|2|OUT2|20261231|01|010101|1", "1|L5|0|3|OUT2|20261231|01|010101|1"},
     false},
    {"LotsOfTheOrdersTrackedParts",
     [](Cls_Output& o) {
         // The quantity is the shipped one, so L3 gives 0 although 2 are asked.
         o.Item_Code = "P1";
         return o.GetLotData(false, false);
     },
     3,
     {"2|L1|5", "2|L2|3", "2|L3|0"},
     false},
    // Oldest first-in first (the warehouse's fifoflag 0), none last.
    {"TheItemsLotsInPickingOrder",
     [](Cls_Output& o) {
         // This reads stock, not the order: L6 and L7 are in no order row, and L3, which is not in
         // stock, is missing.
         o.Item_Code = "P1";
         return o.GetLotData(true, false);
     },
     3,
     {"L2|010101|2026-01-03 00:00:00", "L1|010101|2026-01-05 00:00:00", "L6|010101|", "L7|010102|"}},
    {"NoLotsWithoutTheItemsWarehouse",
     [](Cls_Output& o) {
         o.Item_Code = "P2";
         return o.GetLotData(true, false);
     },
     3,
     {}},
};

// Pairs each case with both databases, so a new entry in the table runs on both without further
// code.
INSTANTIATE_TEST_SUITE_P(BothDatabases, GoodsOutLists, onBothDatabases(kListCases), DialectCaseName());

// The call order of the order's lowest warehouse decides the grid's order;
// goods-out reads the second character of the setting.
struct OrderCase {
    // The setting goes to all warehouses, so the cases test what the second character does and not
    // which warehouse it is read from.
    std::string name;
    std::string callout;
    std::vector<std::string> items;  // column 2, then column 21 (line number)
    bool ordered;
};
WMS_CASE_PRINTS_NAME(OrderCase)

class GoodsOutListOrder : public GoodsOutTest<std::tuple<Dialect, OrderCase>> {};

// Three plain lines whose orders by code, by place and by line number all differ, so a wrong sort
// key cannot pass unseen.
TEST_P(GoodsOutListOrder, FollowsTheCallOrder)
{
    const OrderCase& c = std::get<1>(GetParam());
    db_->exec(
        "INSERT INTO t_item (code, type, name, trackflag, deleteflag) VALUES ('B', 'A', 'b', '0', '0'), "
        "('A', 'A', 'a', '0', '0'), ('C', 'A', 'c', '0', '0')");
    db_->exec("UPDATE t_stock SET callout = '" + c.callout + "'");
    // Warehouse 00 becomes the lowest one of the order, so it must carry the setting of the case
    // too.
    db_->exec(
        "INSERT INTO t_stock (stockno, name, type, cellflag, flag1, callout) VALUES ('00', 'x', '2', '0', '0', '" +
        c.callout + "')");
    // C lies in warehouse 00 but in the highest cell. By warehouse and cell the order is C, A, B;
    // by cell alone it would be A, B, C, the same as by item code.
    db_->exec(
        "INSERT INTO t_output (orderno, indexno, typeflag, item_code, item_type, stock_no, cell_no) VALUES "
        "('OUT1', 1, '0', 'B', 'A', '01', '2'), ('OUT1', 2, '0', 'C', 'A', '00', '9'), "
        "('OUT1', 3, '0', 'A', 'A', '01', '1')");
    ASSERT_EQ(out_->GetDatList(false, false), 3);
    std::vector<std::string> got;
    for (const std::string& l : resultLines()) {
        const auto f = fieldsOf(l);
        got.push_back(f.at(1) + f.at(20));
    }
    std::vector<std::string> want = c.items;
    if (!c.ordered) {
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
    }
    EXPECT_EQ(got, want);
}

// Second character 2 sorts by item code, 3 by warehouse and cell, 4 by line number, and a setting
// of one character also by line number. For 5 no order is promised, so that case compares sorted
// lists.
const OrderCase kOrderCases[] = {
    {"ByItemCode", "12", {"A3", "B1", "C2"}, true},
    {"ByWarehouseThenCell", "13", {"C2", "A3", "B1"}, true},
    {"ByLineNumber", "14", {"B1", "C2", "A3"}, true},
    {"ByLineNumberWithoutCallOut", "1", {"B1", "C2", "A3"}, true},
    {"UnorderedForAnyOtherSetting", "15", {"B1", "C2", "A3"}, false},
};

INSTANTIATE_TEST_SUITE_P(BothDatabases, GoodsOutListOrder, onBothDatabases(kOrderCases), DialectCaseName());

}  // namespace
}  // namespace goodsout
