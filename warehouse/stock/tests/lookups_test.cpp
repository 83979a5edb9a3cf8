// The look-ups on both databases: what each reads, what it answers, and the
// rows it writes into the result file.
#include "stock_fixture.h"

#include <functional>
#include <map>

namespace stock {
namespace {

using namespace stock::testing;
using Fill = std::function<void(Cls_Total&)>;
using Run = std::function<std::string(Cls_Total&)>;

// One row of the look-up table. The test runs rows as SQL on a database that holds just the
// fixture's warehouses, lets fill set the look-up fields of the fixture's Cls_Total, calls run,
// and compares its answer with expected as text.
struct LookupCase {
    // Becomes the test's name suffix through caseName, so googletest needs it unique within the
    // table and made of letters and digits.
    const char* name;
    std::vector<std::string> rows;
    // May be left as {}, an empty std::function, for look-ups that take no fields; the test checks
    // for that before calling.
    Fill fill;
    Run run;
    std::string expected;            // the result text, or the count as text
    // Compared when it has entries or when expected is "0". For the remaining cases the file is
    // not looked at, so {} there says nothing about its contents.
    std::vector<std::string> lines;  // the result file's data lines
};

// Wraps a counting member function so that it fits the same Run type as the text look-ups: a count
// of 2 becomes "2", and a failed look-up would show as "-1".
template <class F>
Run count(F f)
{
    return [f](Cls_Total& t) { return std::to_string((t.*f)()); };
}
template <class F>
Run text(F f)
{
    return [f](Cls_Total& t) { return (t.*f)(); };
}
// Captures by value because the strings are gone by the time the test calls the lambda. It sets
// the three key fields and leaves LotNo, CellNo and the filters as they are.
Fill item(std::string stockNo, std::string code, std::string type)
{
    return [=](Cls_Total& t) {
        t.Stock_No = stockNo;
        t.MatCode = code;
        t.MatType = type;
    };
}

// partRow's default track of "1" matters here: GetCellData and GetLotData join t_item and demand
// trackflag = '1'.
const std::string kPart = partRow("P", "T", "02", "A1");
// P/T has a lot in each of two cells of warehouse 02. G has stock but no t_item row, so look-ups
// that join the part find nothing for it.
const std::vector<std::string> kLots = {kPart, detailRow("02", "A1", "P", "T", "L1", "1"),
                                        detailRow("02", "A2", "P", "T", "L2", "0.001"),
                                        detailRow("02", "A2", "G", "", "L3", "4")};

// Copies kPart and kLots while it is initialised, so it has to stay below them. Two cases turn on
// details of the SQL: StockNoListEmptyType must not match the type T row, since an empty type is
// compared like any other value, and NullCellNoAnyWarehouse must pass over 010100, whose usage is
// NULL, because NULL <> '1' is not true.
const LookupCase kLookups[] = {
    {"DefaultStockAndCellFirstFree",
     {cellRow("01", "010111", "A"),
      "INSERT INTO t_total (stock_no,cellno,mixno,item_code) VALUES ('01','010112','1',NULL)",
      cellRow("02", "A1", " ")},
     {},
     text(&Cls_Total::GetDefaultStockAndCell),
     "01\t010112",
     {}},
    {"DefaultStockAndCellNoneFree",
     {cellRow("01", "010111", "A"), cellRow("02", "A1", "B")},
     {},
     text(&Cls_Total::GetDefaultStockAndCell),
     "",
     {}},
    {"StockNoListEmptyType",
     {detailRow("02", "A1", "X", "", "", "1"), detailRow("01", "010111", "X", "", "", "2"),
      detailRow("01", "010112", "X", "T", "", "2")},
     item("", "X", ""),
     count(&Cls_Total::GetStockNoList),
     "2",
     {"01", "02"}},
    {"StockNoListWithType",
     {detailRow("02", "A1", "X", "T", "", "1"), detailRow("01", "010111", "X", "", "", "2")},
     item("", "X", "T"),
     count(&Cls_Total::GetStockNoList),
     "1",
     {"02"}},
    {"DatForMoveNoStock", {kPart}, item("", "P", "T"), text(&Cls_Total::GetDatForMove), "", {}},
    {"DatForMoveTenFields",
     {partRow("P", "T", "01", ""), detailRow("01", "010111", "P", "T", "L1", "2.5")},
     item("", "P", "T"),
     text(&Cls_Total::GetDatForMove),
     "P\tT\t名P\t01\t平置\t010111\t2.5\t010111\t1\t0",
     {}},
    {"DatForMoveUnknownWarehouseAndPart",
     {detailRow("07", "X1", "G", "", "", "3")},
     item("", "G", ""),
     text(&Cls_Total::GetDatForMove),
     "G\t\t\t\t\tX1\t3\tX1\t1\t0",
     {}},
    {"ItemCodeSkipsBlankCodes",
     {detailRow("01", "010111", "B", "", "", "1"), detailRow("01", "010111", "", "", "", "1"),
      detailRow("01", "010112", " ", "", "", "1"), detailRow("01", "010112", "A", "T", "L1", "1"),
      detailRow("01", "010112", "A", "T", "L2", "1")},
     {},
     count(&Cls_Total::GetItemCode),
     "2",
     {"A\tT\t", "B\t\t"}},
    {"CellStocknoByItemcodeEveryType",
     {partRow("P", "T1", "01", "010111"), partRow("P", "T2", "02", "A9")},
     item("", "P", ""),
     text(&Cls_Total::GetCellStocknoByItemcode),
     "010111\t01\nA9\t02",
     {}},
    {"CellStocknoByItemcodeNone", {}, item("", "P", ""), text(&Cls_Total::GetCellStocknoByItemcode), "", {}},
    {"CellDataOfLot",
     kLots,
     [](Cls_Total& t) {
         // The lot narrows the answer. Without LotNo both P/T rows would match and the order by
         // cell would give A1 instead of A2.
         item("02", "P", "T")(t);
         t.LotNo = "L2";
     },
     text(&Cls_Total::GetCellData),
     "A2",
     {}},
    {"CellDataGoodsNever", kLots, item("02", "G", ""), text(&Cls_Total::GetCellData), "", {}},
    {"CellList", kLots, item("02", "P", "T"), count(&Cls_Total::GetCellList), "2", {"A1", "A2"}},
    {"LotDataOfCell",
     kLots,
     [](Cls_Total& t) {
         // The cell narrows the list to L2; without CellNo both lots would be listed and the count
         // would be 2.
         item("02", "P", "T")(t);
         t.CellNo = "A2";
     },
     [](Cls_Total& t) { return std::to_string(t.GetLotData(true)); },
     "1",
     {"L2"}},
    {"LotDataGoodsNone",
     kLots,
     item("02", "G", ""),
     [](Cls_Total& t) { return std::to_string(t.GetLotData(true)); },
     "0",
     {}},
    {"NullMixNoFreeSlot",
     {cellRow("02", "A1", "X"), "INSERT INTO t_total (stock_no,cellno,mixno,item_code) VALUES ('02','A1','2',NULL)"},
     [](Cls_Total& t) {
         // GetNullMixNo compares warehouse and cell by equality, so both must be set. Slot 1 names
         // item X and slot 2 is NULL, which makes 2 the first free one.
         t.Stock_No = "02";
         t.CellNo = "A1";
     },
     text(&Cls_Total::GetNullMixNo),
     "2",
     {}},
    {"NullCellNoWarehouseFull",
     {cellRow("01", "010111"), "INSERT INTO t_total (stock_no,cellno,mixno,usage) VALUES ('02','A1','1','1')"},
     [](Cls_Total& t) { t.Stock_No = "02"; },
     text(&Cls_Total::GetNullCellNo),
     "",
     {}},
    {"NullCellNoAnyWarehouse",
     {"INSERT INTO t_total (stock_no,cellno,mixno,usage) VALUES ('01','010111','1','1')", cellRow("02", "A1"),
      cellRow("01", "010112"), "INSERT INTO t_total (stock_no,cellno,mixno,usage) VALUES ('01','010100','1',NULL)"},
     {},
     text(&Cls_Total::GetNullCellNo),
     "01\t010112",
     {}},
    {"NullCellNoAssignedToPart",
     {cellRow("02", "A1"), kPart},
     [](Cls_Total& t) {
         // Giving both warehouse and cell adds the condition that no part is assigned there. kPart
         // names 02/A1, so the cell is refused although nothing occupies it.
         t.Stock_No = "02";
         t.CellNo = "A1";
     },
     text(&Cls_Total::GetNullCellNo),
     "",
     {}},
};

// The parameter pairs a dialect with a case, in the order in which Combine builds it, hence
// std::get<1> for the case.
class Lookups : public StockTest<std::tuple<Dialect, LookupCase>> {};

TEST_P(Lookups, AnswerAndResultFile)
{
    const LookupCase& c = std::get<1>(GetParam());
    for (const std::string& r : c.rows) db_->exec(r);
    // The temporary stream closes at the end of the statement, so the line is on disk before the
    // look-up runs. A listing that finds nothing must replace it: "before" left in place would
    // fail against an empty lines.
    std::ofstream(frame::program().paths.queryResultFile) << "before\n";
    // Calling an empty std::function throws std::bad_function_call.
    if (c.fill) c.fill(total_);
    EXPECT_EQ(c.run(total_), c.expected);
    // An expected "0" means a listing without rows, where the file has to end up empty; an empty
    // lines with another answer belongs to a text look-up.
    if (!c.lines.empty() || c.expected == "0") {
        EXPECT_EQ(resultLines(), c.lines);
    }
    // Finding nothing is an ordinary answer and must not put up a message box.
    EXPECT_TRUE(boxTexts().empty());
}

STOCK_CASES_ON_BOTH(Lookups, kLookups);

// The lot rows of an item under the date filters, by the fixed clock
// (2026-02-03): which lots each filter lists.
struct WindowCase {
    const char* name;
    // Put into the program's EditionKey. lotFilters tests it for "PRAX", which changes how Period
    // is read.
    const char* edition;
    Fill fill;
    // Written in ascending order, because the test sorts the lots it reads before comparing.
    std::vector<std::string> lots;
};

// Boundary values decide these cases. Seven days after 2026-02-03 is 20260210, and PRAX includes
// that day: L7 is in, L8 (20260211) is out. The standard test is strict, so Period 20260209 leaves
// out L6, which expires that very day, and lists LOLD alone. LN, with an empty period, drops out
// of both.
const WindowCase kWindows[] = {
    {"NoFilter", "", {}, {"L6", "L7", "L8", "LN", "LOLD"}},
    {"PraxWithinSevenDays", "PRAX", [](Cls_Total& t) { t.Period = "x"; }, {"L6", "L7", "LOLD"}},
    {"StandardBeforePeriodDay", "", [](Cls_Total& t) { t.Period = "20260209"; }, {"LOLD"}},
    {"FirstInFromDropsUndated", "", [](Cls_Total& t) { t.FirstInDate = "2026-01-15"; }, {"L7", "L8"}},
    {"FirstInToKeepsUndated", "", [](Cls_Total& t) { t.FirstInDateE = "2026-01-15"; }, {"L6", "L7", "LN", "LOLD"}},
    {"CellAndLotRanges",
     "",
     [](Cls_Total& t) {
         // Both ranges include their ends. A2 to A3 drops L6 in A1 and LOLD in A4; L7 to LN keeps
         // the three lots that remain.
         t.CellNo = "A2";
         t.cellno2 = "A3";
         t.lot1 = "L7";
         t.lot2 = "LN";
     },
     {"L7", "L8", "LN"}},
};

class LotWindows : public StockTest<std::tuple<Dialect, WindowCase>> {
protected:
    void SetUp() override
    {
        // Has to come first: it opens the database and makes total_ on that connection.
        StockTest::SetUp();
        // db_ may still be null after the base set-up, and the inserts below would dereference it.
        if (!db_) return;
        const std::string more = ",period,firstindate";
        db_->exec(detailRow("02", "A1", "P", "T", "L6", "1", more, ",'20260209','2026-01-10 08:00:00'"));
        // One minute before midnight on the boundary day. The lot must pass both "from 2026-01-15"
        // and "to 2026-01-15", which shows that the bounds compare days and not times.
        db_->exec(detailRow("02", "A2", "P", "T", "L7", "1", more, ",'20260210','2026-01-15 23:59:00'"));
        db_->exec(detailRow("02", "A3", "P", "T", "L8", "1", more, ",'20260211','2026-01-20 00:00:00'"));
        // No expiry and no first-in date: left out by a period test and by the "from" date, kept
        // by the "to" date.
        db_->exec(detailRow("02", "A3", "P", "T", "LN", "1", more, ",'',NULL"));
        db_->exec(detailRow("02", "A4", "P", "T", "LOLD", "1", more, ",'20260201',NULL"));
        // Same item in another warehouse, with an expiry that both period tests accept. It would
        // turn up in the list if the warehouse condition were lost.
        db_->exec(detailRow("01", "010111", "P", "T", "LX", "1", more, ",'20260201',NULL"));
    }
};

TEST_P(LotWindows, ListsTheLotsOfTheFilter)
{
    const WindowCase& c = std::get<1>(GetParam());
    // Set for each case, also to an empty key, because lotFilters reads this program-wide value at
    // the time of the look-up.
    frame::program().EditionKey = c.edition;
    item("02", "P", "T")(total_);
    if (c.fill) c.fill(total_);
    std::vector<std::string> lots;
    const std::int32_t n = total_.GetLotAndCellData(true);
    // Field 2 of a lot line is the lot number; field 1 is the cell.
    for (const std::string& line : resultLines()) lots.push_back(frame::NthField(line, 2, "\t"));
    // The look-up orders by cell first. This test is about which lots are listed; their order is
    // compared in the next one.
    std::sort(lots.begin(), lots.end());
    EXPECT_EQ(n, static_cast<std::int32_t>(c.lots.size()));
    EXPECT_EQ(lots, c.lots);
}

// A page of items opened at once reads the lots of many codes in one
// statement: each item gets exactly the lines, in the order, that its own
// look-up gives, under every filter, in one warehouse or in all. Beside P/T:
// another type of the same code, a code whose lot lies in the same cell of
// two warehouses, and a code without stock.
TEST_P(LotWindows, ItemsTogetherGiveWhatEachGivesAlone)
{
    const WindowCase& c = std::get<1>(GetParam());
    frame::program().EditionKey = c.edition;
    const std::string more = ",period,firstindate";
    db_->exec(detailRow("02", "A2", "P", "U", "L7", "2", more, ",'20260205','2026-01-12 08:00:00'"));
    db_->exec(detailRow("01", "A3", "Q", "T", "L8", "3", more, ",'20260206',NULL"));
    db_->exec(detailRow("02", "A3", "Q", "T", "L8", "4", more, ",'20260206',NULL"));
    const std::vector<std::pair<std::string, std::string>> items = {{"P", "T"}, {"P", "U"}, {"Q", "T"}, {"R", "T"}};
    for (const char* warehouse : {"02", ""}) {
        SCOPED_TRACE(std::string("warehouse '") + warehouse + "'");
        if (c.fill) c.fill(total_);
        // An empty warehouse drops the condition on stock_no, so the second pass covers both
        // warehouses.
        total_.Stock_No = warehouse;
        // Keyed by code and type. The vectors keep the order of the lines, so comparing the maps
        // compares the order as well.
        std::map<std::pair<std::string, std::string>, std::vector<std::string>> alone, together;
        std::int32_t lines = 0;
        for (const auto& [code, type] : items) {
            total_.MatCode = code;
            total_.MatType = type;
            // The file is read straight after the call, before the next item's look-up overwrites
            // it.
            if (total_.GetLotAndCellData(true) > 0) alone[{code, type}] = resultLines();
            // operator[] adds an empty entry for an item without lines, such as R/T; the erase
            // below removes it again.
            lines += static_cast<std::int32_t>(alone[{code, type}].size());
        }
        // The call takes codes without types, so P brings in both T and U. The sum matches because
        // items names each type that these codes have in stock.
        EXPECT_EQ(total_.lotRowsOfItems({"P", "Q", "R"}), lines);
        for (const std::string& line : resultLines()) {
            // Code and type are the last two columns, so the line is split from the right. For a
            // line ending in "20260209\tP\tT", the first search finds the tab before T and the
            // second the tab before P; what precedes that is the line as the single look-up writes
            // it.
            const std::size_t type = line.rfind('\t'), code = line.rfind('\t', type - 1);
            together[{line.substr(code + 1, type - code - 1), line.substr(type + 1)}].push_back(line.substr(0, code));
        }
        // together holds no key for an item without lines, so alone must not hold one either.
        std::erase_if(alone, [](const auto& item) { return item.second.empty(); });
        EXPECT_EQ(together, alone);
        EXPECT_TRUE(boxTexts().empty());
    }
}

STOCK_CASES_ON_BOTH(LotWindows, kWindows);

// These tests build their own rows and need no case table, so the parameter is the dialect alone.
class LookupFiles : public StockTest<Dialect> {};

TEST_P(LookupFiles, LotRowsInElevenColumnsAndCellsInThirteen)
{
    db_->exec(detailRow("02", "A1", "P", "T", "L1", "0.001", ",innum,outnum,lastindate,lastoutdate,period",
                        ",2.5,0,'2026-02-01 08:30:15',NULL,'20260301'"));
    item("02", "P", "T")(total_);
    ASSERT_EQ(total_.GetLotAndCellData(true), 1);
    // The time is cut to the minute (08:30:15 becomes 08:30), and the missing last-out and check
    // dates come as empty fields, so the later columns keep their positions.
    EXPECT_EQ(resultLines(),
              std::vector<std::string>{"A1\tL1\t0.001\t2.5\t0\t2026-02-01 08:30\t\t\t02\t普通\t20260301"});
    total_.CellNo = "ZZ";  // left from an earlier call: the cell list ignores it
    total_.lot1 = "ZZ";
    ASSERT_EQ(total_.GetLotAndCellData(false), 1);
    // The cell followed by twelve empty columns.
    EXPECT_EQ(resultLines(), std::vector<std::string>{"A1\t\t\t\t\t\t\t\t\t\t\t\t"});
}

TEST_P(LookupFiles, OtherResultFileUntilRestored)
{
    db_->exec(detailRow("02", "A1", "X", "", "", "1"));
    std::ofstream(frame::program().paths.queryResultFile) << "shared\n";
    const std::string other = (root_.tmp() / "send.txt").string();
    item("", "X", "")(total_);
    // Stays in force for later look-ups on this object until RestoreSqlFileName is called.
    total_.SetSqlFileName(other);
    EXPECT_EQ(total_.GetStockNoList(), 1);
    EXPECT_EQ(frame::QueryResultLines(other), std::vector<std::string>{"02"});
    // Compared as bytes, to show that the shared file was not even rewritten.
    EXPECT_EQ(resultBytes(), "shared\n");
    total_.RestoreSqlFileName();
    EXPECT_EQ(total_.GetStockNoList(), 1);
    EXPECT_EQ(resultLines(), std::vector<std::string>{"02"});
}

TEST_P(LookupFiles, RejectedStatementGivesMinusOneAndEmptyText)
{
    // Makes the look-ups below fail in the database itself, which is different from finding no
    // rows.
    db_->exec("DROP TABLE t_detail");
    item("02", "P", "T")(total_);
    EXPECT_EQ(total_.GetCellList(), -1);
    // A text look-up has no separate sign for failure: its answer is empty, as it is when nothing
    // matches.
    EXPECT_EQ(total_.GetDatForMove(), "");
    EXPECT_EQ(total_.GetLotAndCellData(true), -1);
}

TEST_P(LookupFiles, NoConnectionLeavesTheFileAsItWas)
{
    std::ofstream(frame::program().paths.queryResultFile) << "before\n";
    // Must precede the construction of unconnected, because the object copies the connection when
    // it is made; total_ was made earlier and keeps its own.
    frame::program().DbConnection = -1;
    Cls_Total unconnected;
    unconnected.MatCode = "X";
    EXPECT_LE(unconnected.GetStockNoList(), 0);
    EXPECT_EQ(unconnected.GetDefaultStockAndCell(), "");
    EXPECT_EQ(resultBytes(), "before\n");
}

// The first free cell differs by database on purpose: the file database's
// edition also wants the cell's item slot blank, while the server's goes by
// the usage flag alone (a slot that names an item but is flagged free is
// free there). Both databases hold the same rows here.
TEST_P(LookupFiles, FirstFreeCellByUsageOnTheServerAndAlsoByBlankItemOnTheFileDatabase)
{
    db_->exec(cellRow("01", "010101", "P1"));
    db_->exec(cellRow("01", "010102"));
    // With the cell left empty, the condition about parts assigned to the cell is not added, so
    // usage and, on the file database, the item slot decide alone.
    total_.Stock_No = "01";
    const bool server = db_->dialect() == Dialect::PostgreSQL;
    EXPECT_EQ(total_.GetNullCellNo(), server ? "01\t010101" : "01\t010102");
}

INSTANTIATE_TEST_SUITE_P(Dialects, LookupFiles, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace stock
