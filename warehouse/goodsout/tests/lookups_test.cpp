// The goods-out look-ups of lines and stock on both databases: the lists in
// the result file, a line's status from its rows, its quantities as whole
// numbers, and the small values of warehouses and default places.
#include "goodsout_fixture.h"

#include "platform/test_cases.h"

namespace goodsout {
namespace {

using namespace goodsout::testing;

using Lookups = GoodsOutTest<Dialect>;

// Takes one list after the other from the same object. A new call replaces the rows of the one
// before, so the lines are read right after each call.
TEST_P(Lookups, ListsOfOrdersAndOfACellsLots)
{
    // B2 is added twice and out of order; GetDj must still give each order number once, in
    // ascending order.
    for (const char* order : {"B2", "A1", "B2"}) {
        out_->OrderNo = order;
        out_->AddNew(false);
    }
    out_->OrderNo = "U1";
    // AddNew_A writes an urgent row. GetDj(false) has to leave U1 out and GetDj(true) must list
    // nothing else.
    out_->AddNew_A();
    EXPECT_EQ(out_->GetDj(false), 2);
    EXPECT_EQ(resultLines(), (std::vector<std::string>{"A1", "B2"}));
    EXPECT_EQ(out_->GetDj(true), 1);
    EXPECT_EQ(resultLines(), (std::vector<std::string>{"U1"}));
    EXPECT_EQ(out_->GetOutDat(), 2);
    const auto lines = resultLines();
    // Stops the test here if a row is missing, since the lines below index into the vector.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(frame::NthField(lines[0], 1, "\t"), "L1");
    EXPECT_EQ(frame::NthField(lines[0], 2, "\t"), "");
    // Compared as a number, so the decimals a database writes do not matter.
    EXPECT_DOUBLE_EQ(std::stod(frame::NthField(lines[0], 3, "\t")), 10);
    EXPECT_EQ(frame::NthField(lines[1], 1, "\t"), "L2");
    // A cell without stock gives 0 rows, not a fault.
    out_->CellNo = "010202";
    EXPECT_EQ(out_->GetOutDat(), 0);
}

TEST_P(Lookups, TheOrderDateIsTheFirstPlannedLines)
{
    EXPECT_EQ(out_->GetOrdDate(), "");
    out_->OrderDate = "2026/01/15";
    out_->AddNew_A();  // urgent rows do not count
    EXPECT_EQ(out_->GetOrdDate(), "");
    out_->IIndex = 3;
    out_->OrderDate = "2026/01/20 08:30";
    out_->AddNew(false);
    out_->IIndex = 2;
    out_->OrderDate = "2026/01/21";
    out_->AddNew(false);
    // The date was given with slashes and no time, and comes back with dashes and midnight added.
    EXPECT_EQ(out_->GetOrdDate(), "2026-01-21 00:00:00");
}

// A line's status from the statuses of its rows.
struct StatusCase {
    // The statuses given to the rows of one line, the row count GetStatus must return and the
    // status it must leave in the object.
    std::string name;
    std::vector<std::string> statuses;
    std::int32_t rows;
    std::string status;  // "keep" stays as the object had it
};
WMS_CASE_PRINTS_NAME(StatusCase)

class LineStatus : public GoodsOutTest<std::tuple<Dialect, StatusCase>> {};

// Builds one line with a row per status, each under its own lot so that the update reaches just
// that row, then lets GetStatus sum them up.
TEST_P(LineStatus, ComesFromItsRows)
{
    const StatusCase& c = std::get<1>(GetParam());
    for (std::size_t i = 0; i < c.statuses.size(); ++i) {
        out_->LotNo = "L" + std::to_string(i);
        out_->AddNew(false);
        db_->exec("UPDATE t_output SET status = '" + c.statuses[i] + "' WHERE lotno = '" + out_->LotNo + "'");
    }
    // Added after the loop, so no update touches it. If GetStatus counted it, the case without
    // rows would return 1 and overwrite "keep".
    out_->AddNew_A();  // an urgent row of the same number: another kind
    // A value no row has, so an unchanged Status can be told from one that was read.
    out_->Status = "keep";
    EXPECT_EQ(out_->GetStatus(false), c.rows);
    EXPECT_EQ(out_->Status, c.status);
}

// A single row passes its status on unchanged, 4 included. With two rows, 2 and 0 give 2, while 1
// and 0 or 2 and 5 give 3. Without rows the object keeps the status it had.
const StatusCase kStatuses[] = {
    {"NoRowKeepsTheStatus", {}, 0, "keep"},           {"OneRowAsItIs", {"4"}, 1, "4"},
    {"SavedAndUntouchedIsSaved", {"2", "0"}, 2, "2"}, {"SentAndUntouchedIsShipped", {"1", "0"}, 2, "3"},
    {"ShippedAndSavedIsShipped", {"2", "5"}, 2, "3"}, {"AllUntouched", {"0", "0"}, 2, "0"},
};
INSTANTIATE_TEST_SUITE_P(Dialects, LineStatus, onBothDatabases(kStatuses), DialectCaseName());

// A status that cannot be read as a number ends in a message box, a count of 0 and an unchanged
// Status.
TEST_P(Lookups, AStatusThatIsNoNumberIsAFault)
{
    out_->AddNew(false);
    db_->exec("UPDATE t_output SET status = 'x'");
    out_->Status = "keep";
    boxes_.then(std::nullopt);
    // The count is the same as for a line without rows; the one message box is what tells the two
    // apart.
    EXPECT_EQ(out_->GetStatus(false), 0);
    EXPECT_EQ(out_->Status, "keep");
    EXPECT_EQ(boxTexts().size(), 1u);
}

// The two getters change their meaning with the number of rows: one row gives its quantities,
// several give counts of rows.
TEST_P(Lookups, QuantitiesOfALineAsWholeNumbers)
{
    EXPECT_EQ(out_->GetRealNum(), 0);
    EXPECT_EQ(out_->GetDenoNum(), 0);
    // Fractions are cut, not rounded: 7.8 gives 7 and 6.9 gives 6, where rounding would give 8 and
    // 7.
    out_->DenoteNum = 7.8;
    out_->RealNum = 6.9;
    out_->AddNew(true);
    EXPECT_EQ(out_->GetRealNum(), 6);
    EXPECT_EQ(out_->GetDenoNum(), 7);
    // Three rows of which one is finished: the count, not a quantity.
    for (const char* lot : {"L2", "L3"}) {
        out_->LotNo = lot;
        out_->AddNew(true);
    }
    // One of three rows is now finished, so GetRealNum gives 1 and GetDenoNum 3, whatever
    // quantities the rows hold.
    db_->exec("UPDATE t_output SET status = '3' WHERE lotno = 'L2'");
    EXPECT_EQ(out_->GetRealNum(), 1);
    EXPECT_EQ(out_->GetDenoNum(), 3);
    // The type is part of the look-up: no row has type B, so the count falls to 0.
    out_->Item_Type = "B";
    EXPECT_EQ(out_->GetDenoNum(), 0);
}

// A is at 1, B at 2 and C stays as added, which gives 2. The object still holds order C at the
// call, so the count does not follow its OrderNo. It comes back as text.
TEST_P(Lookups, OpenRowsOfEveryOrderAreCounted)
{
    for (const char* order : {"A", "B", "C"}) {
        out_->OrderNo = order;
        out_->AddNew(false);
    }
    db_->exec("UPDATE t_output SET status = '1' WHERE orderno = 'A'");
    db_->exec("UPDATE t_output SET status = '2' WHERE orderno = 'B'");
    EXPECT_EQ(out_->GetNumWhenStatusIs1or2(), "2");
}

// The small look-ups return an empty string when nothing is found, here for a cell that is no
// default place and for a warehouse that does not exist.
TEST_P(Lookups, AWarehousesTypeAndAPartsDefaultPlace)
{
    db_->exec(
        "INSERT INTO t_item (code, type, name, stock_no, cellno, deleteflag) VALUES "
        "('P1', 'A', '部品一', '01', '010101', '0')");
    EXPECT_EQ(out_->GetStockType(), "2");
    EXPECT_EQ(out_->GetMixNobyStockCell(), "1");
    out_->CellNo = "010202";
    EXPECT_EQ(out_->GetMixNobyStockCell(), "");
    out_->StockNo = "09";
    EXPECT_EQ(out_->GetStockType(), "");
}

// The list order of an order's lines: the second character of the callout
// of its lowest warehouse holding lines of the kind asked for.
class CallOrderProbe : public Cls_Output {
public:
    using goodslines::GoodsLine::callOrder;
};

// The callout of warehouse 01 in the case, the kind of lines asked for, and the character expected
// back.
struct CallOutCase {
    std::string name;
    std::string callout;  // of warehouse 01, NULL when "null"
    bool urgent;
    std::string result;
};
WMS_CASE_PRINTS_NAME(CallOutCase)

class CallOutOrder : public GoodsOutTest<std::tuple<Dialect, CallOutCase>> {};

// Gives three warehouses different second characters, so the result shows which one was read: 00
// has 3, 02 has 4, and 01 has the value of the case.
TEST_P(CallOutOrder, IsTheSecondCharacterOfTheLowestWarehouses)
{
    const CallOutCase& c = std::get<1>(GetParam());
    // NULL has to stand without quotes, or the column would hold the text "null".
    db_->exec(c.callout == "null" ? std::string("UPDATE t_stock SET callout = NULL")
                                  : "UPDATE t_stock SET callout = '" + c.callout + "'");
    db_->exec("INSERT INTO t_stock (stockno, name, callout) VALUES ('02', '二', '14'), ('00', '零', '13')");
    // callOrder is reached through the probe class, so the lines are added from a probe object
    // instead of out_.
    CallOrderProbe probe;
    fillLine(probe, 1, "L1", 1);
    ASSERT_EQ(probe.AddNew(false), 1);  // planned, warehouse 01
    probe.StockNo = "02";
    probe.IIndex = 2;
    ASSERT_EQ(probe.AddNew(false), 1);  // planned, warehouse 02
    probe.StockNo = "00";
    probe.IIndex = 3;
    // Warehouse 00 is the lowest of all but holds an urgent line alone. For planned lines it must
    // be passed over in favour of 01; for urgent ones it gives the 3 of '13'.
    ASSERT_EQ(probe.AddNew_A(), 1);  // urgent, warehouse 00
    EXPECT_EQ(probe.callOrder(c.urgent), c.result);
    // An order without lines has no warehouse to read and falls back to "0".
    probe.OrderNo = "NONE";
    EXPECT_EQ(probe.callOrder(c.urgent), "0");
}

// A missing, blank or NULL second character gives "0", the line order. In "31" the 3 is ignored
// and the 1 returned.
const CallOutCase kCallOuts[] = {
    {"TwoCharactersGiveTheSecond", "12", false, "2"}, {"TheGoodsInCharacterIsNotRead", "31", false, "1"},
    {"OneCharacterIsLineOrder", "1", false, "0"},     {"OneCharacterAndABlankIsLineOrder", "2 ", false, "0"},
    {"NoSettingIsLineOrder", "null", false, "0"},     {"UrgentLinesReadTheirOwnWarehouse", "12", true, "3"},
};
INSTANTIATE_TEST_SUITE_P(Dialects, CallOutOrder, onBothDatabases(kCallOuts), DialectCaseName());

// The masters behind the combo boxes: parts of warehouse 01 and 02, two
// destinations, reasons of goods-in and goods-out, finished goods.
class MasterLookups : public GoodsOutTest<Dialect> {
protected:
    // Adds masters with awkward values on purpose: P1 in two types, one with blanks behind its
    // warehouse, P3 marked deleted, and Q_1 with a wildcard character in its code.
    void SetUp() override
    {
        GoodsOutTest<Dialect>::SetUp();
        if (!db_) return;
        db_->exec(
            "INSERT INTO t_item (code, type, name, stock_no, cellno, trackflag, deleteflag) VALUES "
            "('P1', 'A', '部品一', '01', '010101', '0', '0'), ('P1', 'B', '部品一B', '01  ', '010102', '1', '0'), "
            "('P2', 'A', '部品二', '02', '020101', '1', '0'), ('P3', 'A', '部品三', '01', '010103', '0', '1'), "
            "('Q_1', 'A', '部品Q', '01', '010104', '0', '0')");
        db_->exec("INSERT INTO t_dest (code, name) VALUES ('D2', '出荷先二')");
        db_->exec("INSERT INTO t_reason (code, name) VALUES ('101', '入荷'), ('201', '出荷'), ('202', '返品')");
        db_->exec(
            "INSERT INTO t_goods (code, symbol, name, stock_no, cellno) VALUES ('G1', 'S', '製品一', '01', 'G11'), "
            "('G2', 'S', '製品二', '02', 'G21')");
        // The warehouse is stored as '1', not '01', for the test that the typed number must match
        // as written.
        db_->exec(
            "INSERT INTO t_semigoods (code, symbol, name, stock_no, cellno) VALUES ('H1', 'S', '半製品一', '1', "
            "'H11')");
        // Target 0 makes the look-ups read the parts; tests that need the goods masters change it.
        out_->TargetNo = "0";
    }
};

// GetItemData counts a row per code and type, the deleted P3 included, while GetItemType gives
// each type once. The goods-in reason 101 is left out of the reasons.
TEST_P(MasterLookups, ListsForTheComboBoxes)
{
    EXPECT_EQ(out_->GetItemData(), 5);
    EXPECT_EQ(out_->GetItemType(), 2);
    EXPECT_EQ(resultLines(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(out_->GetSupply(), 2);
    EXPECT_EQ(resultLines(), (std::vector<std::string>{"D1\t出荷先一", "D2\t出荷先二"}));
    EXPECT_EQ(out_->GetReasonData(), 2);
    EXPECT_EQ(resultLines(), (std::vector<std::string>{"201\t出荷", "202\t返品"}));
}

TEST_P(MasterLookups, EveryPartWithCodeTypeAndName)
{
    ASSERT_EQ(out_->GetItemData(), 5);
    // The column names are checked on the raw bytes, because resultLines() returns the rows
    // without the header.
    const std::string bytes = resultBytes();
    const std::string header = bytes.substr(0, bytes.find_first_of("\r\n"));
    EXPECT_EQ(header, "code\ttype\tname");
    EXPECT_EQ(resultLines(), (std::vector<std::string>{"P1\tA\t部品一", "P1\tB\t部品一B", "P2\tA\t部品二",
                                                       "P3\tA\t部品三", "Q_1\tA\t部品Q"}));
}

// The warehouse is the part of the combo text before the full-width colon, and "----" stands for
// all warehouses. A code with several types is listed once.
TEST_P(MasterLookups, CodesOfAWarehouseFromATypedStart)
{
    // With true the list starts at the typed code: P1 lies before P2, P2 belongs to warehouse 02,
    // and Q_1 is left.
    EXPECT_EQ(out_->GetItemCode("01：部品倉庫", "P2", true), 1);  // P3 is deleted
    EXPECT_EQ(resultLines(), (std::vector<std::string>{"Q_1"}));
    // With false the typed code is ignored, so P1 is back.
    EXPECT_EQ(out_->GetItemCode("01：部品倉庫", "P2", false), 2);
    EXPECT_EQ(resultLines(), (std::vector<std::string>{"P1", "Q_1"}));
    EXPECT_EQ(out_->GetItemCode("----", "", false), 3);
    // Without a target the count rises from 3 to 4, as the deleted P3 joins P1, P2 and Q_1.
    out_->TargetNo = "";  // no order yet: parts, deleted ones included
    EXPECT_EQ(out_->GetItemCode("----", "", false), 4);
    // The goods masters keep a default warehouse too.
    out_->TargetNo = "2";
    EXPECT_EQ(out_->GetItemCode("01：製品倉庫", "", false), 1);
    EXPECT_EQ(resultLines(), (std::vector<std::string>{"G1"}));
    EXPECT_EQ(out_->GetItemCode("----", "", false), 2);
    out_->TargetNo = "1";
    // "01" does not find the stored '1'; the number is compared as text, without regard to a
    // leading zero.
    EXPECT_EQ(out_->GetItemCode("01：半製品倉庫", "", false), 0);
    EXPECT_EQ(out_->GetItemCode("1：半製品倉庫", "", false), 1);
}

// Adds M1001 to M1600. From M1050 on there would be 551 of them, so the limit of 500 ends the list
// at M1549.
TEST_P(MasterLookups, CodesStopAtFiveHundred)
{
    // Adding 1000 keeps all numbers at four digits, so the order as text is also the order by
    // number.
    db_->exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) INSERT INTO t_item "
        "(code, type, name, stock_no, deleteflag) SELECT 'M' || CAST(1000 + i AS varchar(8)), 'A', 'm', '01', '0' "
        "FROM n");
    EXPECT_EQ(out_->GetItemCode("01：部品倉庫", "M1050", true), 500);
    const auto lines = resultLines();
    ASSERT_EQ(lines.size(), 500u);
    EXPECT_EQ(lines.front(), "M1050");
    EXPECT_EQ(lines.back(), "M1549");
}

// The default warehouse is cut to its first two characters, of the first
// row only: trailing blanks (kept by SQLite, dropped by the server's
// varchar(2)) and the rows of further types never reach the caller.
struct StockNoCase {
    // The warehouses are stored in the order given, and the result is what GetStockNo must return
    // for the code.
    std::string name;
    std::string targetNo, code;
    std::vector<std::string> warehouses;  // of types A, B, ... (parts) or the one goods row
    std::string result;
};
WMS_CASE_PRINTS_NAME(StockNoCase)

class DefaultWarehouse : public GoodsOutTest<std::tuple<Dialect, StockNoCase>> {};

TEST_P(DefaultWarehouse, IsTheFirstTwoCharactersOfTheFirstRow)
{
    const StockNoCase& c = std::get<1>(GetParam());
    char type = 'A';
    for (const std::string& w : c.warehouses)
        db_->exec(c.targetNo == "0"
                      ? "INSERT INTO t_item (code, type, name, stock_no) VALUES ('W1', '" + std::string(1, type++) +
                            "', 'w', '" + w + "')"
                      : "INSERT INTO t_goods (code, symbol, name, stock_no) VALUES ('W1', 'S', 'w', '" + w + "')");
    out_->TargetNo = c.targetNo;
    out_->Item_Code = c.code;
    EXPECT_EQ(out_->GetStockNo(), c.result);
}

// "01  " is cut to "01", and "7" stays one character, without any of the "8" from the second type.
// An unknown code gives an empty string.
const StockNoCase kStockNos[] = {
    {"TrailingBlanksCut", "0", "W1", {"01  ", "02"}, "01"},
    {"SecondTypeNeverReachesTheCaller", "0", "W1", {"7", "8"}, "7"},
    {"FinishedGoodsOwnWarehouse", "2", "W1", {"05"}, "05"},
    {"CodeNotInTheMaster", "2", "W9", {"05"}, ""},
};
INSTANTIATE_TEST_SUITE_P(Dialects, DefaultWarehouse, onBothDatabases(kStockNos), DialectCaseName());

// Walks one object through several parts; the steps build on each other, since code, type and
// target stay set until changed.
TEST_P(MasterLookups, ValuesOfOnePart)
{
    // The number of names, a full-width colon, then the names with a line break between them. The
    // type is not used, so both types of P1 appear.
    EXPECT_EQ(out_->GetItemName(), "2：部品一\n部品一B");
    EXPECT_EQ(out_->GetTrackFlag(), "0");
    EXPECT_EQ(out_->GetStockNo(), "01");
    EXPECT_EQ(out_->GetStockData(), "01\t010101\t1\t2");
    out_->Item_Type = "B";
    EXPECT_EQ(out_->GetTrackFlag(), "1");
    // A lot-tracked part takes the cell of a goods-out line in its warehouse.
    out_->Item_Code = "P2";
    out_->Item_Type = "A";
    // P2 is lot-tracked, so its default cell 020101 is not given; the field stays empty until a
    // goods-out line in warehouse 02 supplies 020909.
    EXPECT_EQ(out_->GetStockData(), "02\t\t1\t");  // warehouse 02 has no row: no type
    out_->StockNo = "02";
    out_->CellNo = "020909";
    out_->AddNew(false);
    EXPECT_EQ(out_->GetStockData(), "02\t020909\t1\t");
    // An unknown code gives a count of 0 with no name, and empty strings from the other two.
    out_->Item_Code = "P9";
    EXPECT_EQ(out_->GetItemName(), "0：");
    EXPECT_EQ(out_->GetStockData(), "");
    EXPECT_EQ(out_->GetStockNo(), "");
    out_->TargetNo = "2";
    // For finished goods the flag is 1 even though the code is still the unknown P9.
    EXPECT_EQ(out_->GetTrackFlag(), "1");
    out_->Item_Code = "G1";
    EXPECT_EQ(out_->GetItemName(), "1：製品一");
}

// The number picks the list to complete from: 2 the item codes, 8 the destinations, 12 the
// reasons. The first match is returned, so "D" gives D1 and not D2, and 5 gives nothing.
TEST_P(MasterLookups, CompletionsOfATypedPrefix)
{
    out_->CompStr = "P";
    EXPECT_EQ(out_->GetCompStr(2), "P1");
    // Taken as a pattern, "_" would match any code; taken literally, no code starts with it. "Q_"
    // then shows that the character still works inside a prefix.
    out_->CompStr = "_";
    EXPECT_EQ(out_->GetCompStr(2), "");  // the wildcard matches only itself
    out_->CompStr = "Q_";
    EXPECT_EQ(out_->GetCompStr(2), "Q_1");
    out_->CompStr = "D";
    EXPECT_EQ(out_->GetCompStr(8), "D1：出荷先一");
    out_->CompStr = "Z";
    EXPECT_EQ(out_->GetCompStr(8), "");
    out_->CompStr = "2";
    EXPECT_EQ(out_->GetCompStr(12), "201：出荷");
    EXPECT_EQ(out_->GetCompStr(5), "");
}

INSTANTIATE_TEST_SUITE_P(Dialects, MasterLookups, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

INSTANTIATE_TEST_SUITE_P(Dialects, Lookups, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace goodsout
