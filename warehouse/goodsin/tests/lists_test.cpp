// The goods-in line and lot lists on both databases, read back by column
// position as the grids read them: the three line-list layouts over a
// fixture of a lot-tracked line of two rows, simple lines before and after
// their result, a goods line in a free-location warehouse and an urgent
// order; the lot lists; and the small values of a line.
#include "goodsin_fixture.h"

#include "platform/test_cases.h"
#include "platform/ui/message.h"

#include <algorithm>
#include <functional>

namespace goodsin {
namespace {

using namespace goodsin::testing;

// Order IN1: a lot-tracked line of two rows, simple lines before and after
// their result, a goods line in a free-location warehouse, and urgent
// lines; its lots and the stock at their cells. exec runs one statement.
template <class Exec>
void fillOrder(Exec exec)
{
    exec(
        "INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1, callout) "
        "VALUES ('02', '製品平置', '9', '1', '0', '2', '31')");
    exec(
        "INSERT INTO t_item (code, type, name, content, weight, trackflag, deleteflag) VALUES "
        "('P1', 'A', '部品一', 12, 1.5, '1', '0'), ('P2', 'A', '部品二', 6, 2, '0', '0')");
    exec("INSERT INTO t_goods (code, symbol, name) VALUES ('G1', 'X', '製品一')");
    exec("INSERT INTO t_reason (code, name) VALUES ('101', '入荷')");
    // order, line, kind, item, type, lot, warehouse, cell, instructed, received, status, procflag
    const char* lines[] = {
        "'IN1', 1, '0', 'P1', 'A', 'L1', '01', '010101', 5, 5, '2', '0'",
        "'IN1', 1, '0', 'P1', 'A', 'L2', '01', '010102', 3, 0, '1', '0'",
        "'IN1', 2, '0', 'P2', 'A', '', '01', '010103', 4, 4, '1', '0'",
        "'IN1', 3, '0', 'P2', 'A', '', '01', '010104', 7, 6.5, '2', '0'",
        "'IN1', 4, '0', 'G1', 'X', 'L9', '02', '020101', 2, 2, '3', '1'",
        "'IN1', 5, '2', 'P1', 'A', 'L3', '01', '010105', 0, 2, '0', '0'",
        "'IN1', 5, '2', 'P1', 'A', 'L4', '01', '010106', 0, 3, '0', '0'",
        "'IN1', 6, '2', 'P2', 'A', '', '01', '010107', 9, 1.25, '2', '0'",
    };
    for (const char* l : lines)
        exec(
            "INSERT INTO t_input (orderno, indexno, typeflag, item_code, item_type, lotno, stock_no, cell_no, "
            "denotenum, realnum, status, procflag, groupno, orderdate, supply_code, period, mix_no, "
            "reason_code, memo1) VALUES (" +
            std::string(l) + ", 'G1', '2026-02-01 00:00:00', 'S1', '20261231', '1', '101', 'm1')");
    // order, line, lot number, kind, item, type, lot, warehouse, cell, received
    const char* lots[] = {
        "'IN1', 1, 1, '0', 'P1', 'A', 'L1', '01', '010101', 5",
        "'IN1', 1, 2, '0', 'P1', 'A', 'L0', '01', '010101', 2",
        "'IN1', 4, 1, '0', 'G1', 'X', 'L9', '02', '020101', 2",
        "'IN2', 1, 1, '0', 'P1', 'A', 'L5', '01', '010101', 1",
    };
    for (const char* l : lots)
        exec(
            "INSERT INTO t_input_detail (orderno, indexno, subindex, typeflag, item_code, item_type, lotno, "
            "stock_no, cell_no, realnum, period, mix_no, status, procflag) VALUES (" +
            std::string(l) + ", '20261231', '1', '3', '1')");
    exec(
        "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) VALUES "
        "('01', '010101', 'P1', 'A', 'L1', 5), ('01', '010101', 'P1', 'A', 'L8', 1), "
        "('01', '010101', 'P1', 'A', 'L7', 1), ('01', '010102', 'P1', 'A', 'L6', 1)");
}

class ListsTest : public GoodsInTest<std::tuple<Dialect, struct ListCase>> {
protected:
    void SetUp() override
    {
        GoodsInTest::SetUp();
        if (!db_) return;
        fillOrder([this](const std::string& sql) { db_->exec(sql); });
        in_->OrderNo = "IN1";
        in_->TargetNo = "0";
    }
};

struct ListCase {
    std::string name;
    std::function<std::int32_t(Cls_Input&)> call;
    std::size_t columns;
    std::vector<std::string> rows;  // in the order the list gives them; sorted when unordered
    bool ordered = true;
};
WMS_CASE_PRINTS_NAME(ListCase)

class LineAndLotLists : public ListsTest {};

TEST_P(LineAndLotLists, GiveTheirColumnsInTheirOrder)
{
    const ListCase& c = std::get<1>(GetParam());
    const std::int32_t count = c.call(*in_);
    std::vector<std::string> got = resultLines(), want;
    for (const std::string& r : c.rows) want.push_back(row(r));
    EXPECT_EQ(count, static_cast<std::int32_t>(c.rows.size()));
    if (!c.ordered) {
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
    }
    expectRowsByPosition(got, want, c.columns);
}

// Line 1's part at the cell of its first lot.
void atLineOneCell(Cls_Input& i)
{
    i.IIndex = 1;
    i.Item_Code = "P1";
    i.Item_Type = "A";
    i.StockNo = "01";
    i.CellNo = "010101";
}

const char* const kDay = "2026/02/01";
std::string dated(const std::string& fields)
{
    return fields + kDay;
}

const ListCase kListCases[] = {
    // A lot-tracked line shows each lot with the line's sum and lowest
    // status; its result only once every row is saved. Simple lines show
    // their result from status '2'. Call order 3: warehouse, then cell.
    {"ResultEntryLayout",
     [](Cls_Input& i) { return i.GetDatList(true, 0); },
     27,
     {dated("+|P1|A|部品一|8||L1|S1|仕入先一|01|部品|010101|101|入荷||G1|m1|||||1|1|1|||"),
      dated("+|P1|A|部品一|8||L2|S1|仕入先一|01|部品|010102|101|入荷||G1|m1|||||1|1|1|||"),
      dated("|P2|A|部品二|4|||S1|仕入先一|01|部品|010103|101|入荷|20261231|G1|m1||||1|2|1|0||0|"),
      dated("|P2|A|部品二|7|6.5||S1|仕入先一|01|部品|010104|101|入荷|20261231|G1|m1||||1|3|2|0||0|"),
      dated("+|G1|X|製品一|2|2|L9|S1|仕入先一|02|製品|020101|101|入荷||G1|m1|||||4|3|1|||")}},
    {"ResultEntryOfOneWarehouse",
     [](Cls_Input& i) {
         i.SeachStockNo = "02";
         return i.GetDatList(true, 0);
     },
     27,
     {dated("+|G1|X|製品一|2|2|L9|S1|仕入先一|02|製品|020101|101|入荷||G1|m1|||||4|3|1|||")}},
    {"PlainLayout",
     [](Cls_Input& i) { return i.GetDatList(false, 0); },
     28,
     {"+|P1|A|部品一|8|L1|S1|仕入先一|01|部品|010101|101|入荷|20261231|G1|m1|||||1|1|1|0|0|||0",
      "+|P1|A|部品一|8|L2|S1|仕入先一|01|部品|010102|101|入荷|20261231|G1|m1|||||1|1|1|0|0|||0",
      "|P2|A|部品二|4||S1|仕入先一|01|部品|010103|101|入荷|20261231|G1|m1||||1|2|1|0|0|0|||0",
      "|P2|A|部品二|7||S1|仕入先一|01|部品|010104|101|入荷|20261231|G1|m1||||1|3|2|0|0|0|||0",
      "+|G1|X|製品一|2|L9|S1|仕入先一|02|製品|020101|101|入荷|20261231|G1|m1|||||4|3|1|1|1|||1"}},
    // Only -1 is the urgent flag of the line list.
    {"AnyOtherTypeFlagListsPlannedLines",
     [](Cls_Input& i) {
         i.SeachStockNo = "02";
         return i.GetDatList(false, 1);
     },
     28,
     {"+|G1|X|製品一|2|L9|S1|仕入先一|02|製品|020101|101|入荷|20261231|G1|m1|||||4|3|1|1|1|||1"}},
    // The urgent lot-tracked line's rows become one: no warehouse, cell or
    // lot, the sum of all received quantities while nothing is saved.
    {"UrgentLayout",
     [](Cls_Input& i) { return i.GetDatList(false, -1); },
     29,
     {"+|P1|A|部品一|1.5|12|5||S1|仕入先一||部品||101|入荷||G1|m1|||||5|0|1||||",
      "|P2|A|部品二|2|6|1.25||S1|仕入先一|01|部品|010107|101|入荷|20261231|G1|m1||||1|6|2|0||||"}},
    // Once every row is at status '2' or higher (here '2' and '5'), the
    // sum of the rows at '1', '2' and '3' and higher, and the lowest status.
    {"UrgentLayoutOfALineDoneThroughout",
     [](Cls_Input& i) {
         for (const char* lot : {"L3", "L4"})
             frame::RunSql(frame::program().DbConnection,
                           "UPDATE t_input SET status = ? WHERE orderno = 'IN1' AND indexno = 5 AND lotno = ?",
                           {std::string(lot[1] == '3' ? "2" : "5"), std::string(lot)}, frame::kExecuteOnly,
                           frame::kFixedResult);
         i.PartNameFilter = "一";
         return i.GetDatList(false, -1);
     },
     29,
     {"+|P1|A|部品一|1.5|12|5||S1|仕入先一||部品||101|入荷||G1|m1|||||5|2|1||||"}},
    {"UrgentLayoutWhateverOpFlg",
     [](Cls_Input& i) {
         i.PartNameFilter = "二";
         return i.GetDatList(true, -1);
     },
     29,
     {"|P2|A|部品二|2|6|1.25||S1|仕入先一|01|部品|010107|101|入荷|20261231|G1|m1||||1|6|2|0||||"}},
    {"UrgentPartNameFilterMatchesOnlyItself",
     [](Cls_Input& i) {
         i.PartNameFilter = "%";
         return i.GetDatList(false, -1);
     },
     29,
     {}},
    {"AnOrderWithoutLines",
     [](Cls_Input& i) {
         i.OrderNo = "NONE";
         return i.GetDatList(true, 0);
     },
     27,
     {}},
    {"OrderNumbersOfPlannedLines", [](Cls_Input& i) { return i.GetDj(0); }, 1, {"IN1"}},
    {"LotsOfALine",
     [](Cls_Input& i) {
         i.IIndex = 1;
         i.Item_Code = "P1";
         i.Item_Type = "A";
         return i.GetLotD(true, 0);
     },
     7,
     {"1|L1|010101|5|3|01|20261231", "1|L0|010101|2|3|01|20261231"}},
    {"TrackedLotsOfALine",
     [](Cls_Input& i) {
         i.IIndex = 1;
         return i.GetLotD(false, 0);
     },
     10,
     {"1|L1|5|0|20261231|3|01|010101|1|1", "1|L0|2|0|20261231|3|01|010101|1|1"}},
    {"NoTrackedLotsOfAGoodsLine",
     [](Cls_Input& i) {
         i.IIndex = 4;
         return i.GetLotD(false, 0);
     },
     10,
     {}},
    {"StockLotsTheLineDoesNotHold",
     [](Cls_Input& i) {
         atLineOneCell(i);
         return i.GetLotD2(true, 0);
     },
     2,
     {"1|L7", "1|L8"}},
    {"ExpandableRowsOfAnOrder",
     [](Cls_Input& i) { return i.GetLotD2(false, 0); },
     10,
     {"1|L1|5|2|5|20261231|01|010101|1|2", "1|L2|0|1|3|20261231|01|010102|1|2", "4|L9|2|3|2|20261231|02|020101|1|9"}},
    {"ReceivedLotsTheLineDoesNotHold",
     [](Cls_Input& i) {
         atLineOneCell(i);
         return i.GetLotDIf(true, 0);
     },
     2,
     {"1|L5", "1|L0"}},
    {"LotsOfAGoodsLineInAFreeWarehouse",
     [](Cls_Input& i) {
         i.IIndex = 4;
         return i.GetLotDIf(false, 0);
     },
     10,
     {"4|L9|2|0|20261231|3|02|020101|1|1"}},
    {"LineLotsOfTrackedParts",
     [](Cls_Input& i) { return i.GetLotData(0); },
     7,
     {"1|L1|5|20261231|01|010101|1", "1|L2|0|20261231|01|010102|1"}},
    {"LineLotsOfGoodsAreEveryLine",
     [](Cls_Input& i) {
         i.TargetNo = "2";
         return i.GetLotData(2);
     },
     7,
     {"5|L3|2|20261231|01|010105|1", "5|L4|3|20261231|01|010106|1", "6||1.25|20261231|01|010107|1"}},
};

INSTANTIATE_TEST_SUITE_P(BothDatabases, LineAndLotLists, onBothDatabases(kListCases), DialectCaseName());

// The call order of the order's lowest warehouse decides the list's order.
struct OrderCase {
    std::string name;
    std::string callout;
    std::vector<std::string> items;  // column 2, then column 22 (line number)
    bool ordered;
};
WMS_CASE_PRINTS_NAME(OrderCase)

class LineListOrder : public GoodsInTest<std::tuple<Dialect, OrderCase>> {};

TEST_P(LineListOrder, FollowsTheCallOrder)
{
    const OrderCase& c = std::get<1>(GetParam());
    db_->exec(
        "INSERT INTO t_item (code, type, name, trackflag, deleteflag) VALUES ('B', 'A', 'b', '0', '0'), "
        "('A', 'A', 'a', '0', '0'), ('C', 'A', 'c', '0', '0')");
    db_->exec("UPDATE t_stock SET callout = '" + c.callout + "'");
    db_->exec(
        "INSERT INTO t_stock (stockno, name, type, cellflag, flag1, callout) VALUES ('00', 'x', '2', '0', "
        "'0', '" +
        c.callout + "')");
    db_->exec(
        "INSERT INTO t_input (orderno, indexno, typeflag, item_code, item_type, stock_no, cell_no) VALUES "
        "('IN1', 1, '0', 'B', 'A', '01', '2'), ('IN1', 2, '0', 'C', 'A', '00', '9'), "
        "('IN1', 3, '0', 'A', 'A', '01', '1')");
    in_->OrderNo = "IN1";
    ASSERT_EQ(in_->GetDatList(true, 0), 3);
    std::vector<std::string> got;
    for (const std::string& l : resultLines()) {
        const auto f = fieldsOf(l);
        got.push_back(f.at(1) + f.at(21));
    }
    std::vector<std::string> want = c.items;
    if (!c.ordered) {
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
    }
    EXPECT_EQ(got, want);
}

const OrderCase kOrderCases[] = {
    {"ByItemCode", "21", {"A3", "B1", "C2"}, true},
    {"ByWarehouseThenCell", "31", {"C2", "A3", "B1"}, true},
    {"ByLineNumber", "41", {"B1", "C2", "A3"}, true},
    {"UnorderedForAnyOtherSetting", "51", {"B1", "C2", "A3"}, false},
};

INSTANTIATE_TEST_SUITE_P(BothDatabases, LineListOrder, onBothDatabases(kOrderCases), DialectCaseName());

// The small values of a line or an order.
struct ValueCase {
    std::string name;
    std::function<std::string(Cls_Input&)> call;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(ValueCase)

class LineValuesOf : public GoodsInTest<std::tuple<Dialect, ValueCase>> {};

TEST_P(LineValuesOf, AnswerTheLine)
{
    // Line 1 of order ST: statuses as the case sets them.
    db_->exec(
        "INSERT INTO t_input (orderno, indexno, typeflag, item_code, item_type, lotno, denotenum, realnum, status, "
        "orderdate) VALUES ('ST', 7, '0', 'P1', 'A', 'X', 7.8, 6.5, '2', '2026-02-01 08:30:00')");
    in_->OrderNo = "ST";
    in_->Item_Code = "P1";
    in_->Item_Type = "A";
    in_->Status = "unchanged";
    EXPECT_EQ(std::get<1>(GetParam()).call(*in_), std::get<1>(GetParam()).expected);
}

// Line 1 with two rows of the given statuses, then GetStatus: the count and
// Status.
std::string statusOf(Cls_Input& in, const std::string& a, const std::string& b)
{
    const frame::SqlParams none;
    for (const std::string& s : {a, b}) {
        if (s.empty()) continue;
        std::string ignored;
        frame::RunSql(in.connection(),
                      "INSERT INTO t_input (orderno, indexno, typeflag, status) VALUES ('ST', 1, '0', '" + s + "')",
                      none, ignored, frame::kPlainBuffer);
    }
    in.IIndex = 1;
    const std::int32_t n = in.GetStatus(0);
    return std::to_string(n) + ":" + in.Status;
}

const ValueCase kValueCases[] = {
    {"StatusOfRowsOpenAndSaved", [](Cls_Input& i) { return statusOf(i, "0", "2"); }, "2:2"},
    {"StatusOfRowsOpenAndDone", [](Cls_Input& i) { return statusOf(i, "0", "3"); }, "2:3"},
    {"StatusOfOpenRows", [](Cls_Input& i) { return statusOf(i, "0", "0"); }, "2:0"},
    {"StatusOfOneRow", [](Cls_Input& i) { return statusOf(i, "2", ""); }, "1:2"},
    {"NoRowLeavesStatus", [](Cls_Input& i) { return statusOf(i, "", ""); }, "0:unchanged"},
    {"SavedRowsOfEveryOrder", [](Cls_Input& i) { return i.GetNumWhenStatusIs2(); }, "1"},
    {"OrderDateTrimmed", [](Cls_Input& i) { return i.GetOrdDate(); }, "2026/02/01"},
    {"NoOrderDateWithoutPlannedRows",
     [](Cls_Input& i) {
         i.OrderNo = "NONE";
         return i.GetOrdDate();
     },
     ""},
    {"ReceivedQuantityCutToAWholeNumber",
     [](Cls_Input& i) {
         i.IIndex = 7;
         return std::to_string(i.GetRealNum());
     },
     "6"},
    {"InstructedQuantityCutToAWholeNumber",
     [](Cls_Input& i) {
         i.IIndex = 7;
         return std::to_string(i.GetDenoNum());
     },
     "7"},
    {"NoLineNoQuantity",
     [](Cls_Input& i) {
         i.IIndex = 8;
         return std::to_string(i.GetRealNum()) + std::to_string(i.GetDenoNum());
     },
     "00"},
};

INSTANTIATE_TEST_SUITE_P(BothDatabases, LineValuesOf, onBothDatabases(kValueCases), DialectCaseName());

// The lists' fixture on both databases, with the warehouse and supplier
// the goods-in tests' fixture makes.
void fillBoth(const records::testing::BothDatabases& both)
{
    both.exec(
        "INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1, callout) "
        "VALUES ('01', '部品倉庫', '2', '0', '0', '0', '31')");
    both.exec("INSERT INTO t_supply (code, name) VALUES ('S1', '仕入先一')");
    fillOrder([&](const std::string& sql) { both.exec(sql); });
}

// The line lists of one fixture give the same bytes on both databases.
TEST(LineLists, ResultFilesAreByteEqualOnBothDatabases)
{
    BOTH_DATABASES_OR_SKIP(both);
    platform::ui::ScriptedResponder boxes;
    fillBoth(both);
    const std::pair<bool, std::int16_t> layouts[] = {{true, 0}, {false, 0}, {false, -1}};
    for (const auto& [opFlg, typeFlg] : layouts) {
        auto list = [&] {
            Cls_Input in;
            in.OrderNo = "IN1";
            EXPECT_GT(in.GetDatList(opFlg, typeFlg), 0);
        };
        const std::string file = records::testing::resultFileOn(*both.lite, list);
        EXPECT_EQ(file, records::testing::resultFileOn(*both.pg, list)) << "OpFlg " << opFlg << ", TypeFlg " << typeFlg;
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// Every line and lot list of the cases above gives the same bytes on both
// databases from the same fixture, header line and numbers included.
TEST(LineAndLotListFiles, AreByteEqualOnBothDatabases)
{
    BOTH_DATABASES_OR_SKIP(both);
    platform::ui::ScriptedResponder boxes;
    fillBoth(both);
    for (const ListCase& c : kListCases) {
        SCOPED_TRACE(c.name);
        std::int32_t counts[2] = {};
        std::string files[2];
        int k = 0;
        for (const auto* db : {both.lite.get(), both.pg.get()}) {
            files[k] = records::testing::resultFileOn(*db, [&] {
                Cls_Input in;
                in.OrderNo = "IN1";
                in.TargetNo = "0";
                counts[k] = c.call(in);
            });
            ++k;
        }
        EXPECT_EQ(counts[0], static_cast<std::int32_t>(c.rows.size()));
        EXPECT_EQ(counts[1], counts[0]);
        EXPECT_EQ(files[1], files[0]);
    }
    EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
}  // namespace goodsin
