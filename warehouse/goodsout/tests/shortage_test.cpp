// The shortage and allocation lists on both databases, against hand-made
// fixtures row by row and against independent aggregates that the
// databases' own clients compute.
#include "allocation_fixture.h"

#include "../../goodslines/tests/line_rows.h"
#include "platform/oracle.h"

#include <algorithm>

namespace goodsout {
namespace {

using namespace goodsout::testing;
using goodslines::testing::expectRowsByPosition;
using goodslines::testing::fieldsOf;

// Parts P1 under two types, P2; semi-finished S1; finished G1 (symbol X);
// P9 is in no master. Lines of three orders shipped, shipped short, saved
// and open; stock of P1/A, P2 and G1.
template <class Param>
class ShortageLists : public AllocationTest<Param> {
protected:
    // Builds the data that every list test below counts on. Most expected rows, sums and row
    // counts in this file come from these inserts, so a changed quantity, status or date here
    // means tracing the cases again.
    void SetUp() override
    {
        AllocationTest<Param>::SetUp();
        // A return in the base set-up ends only that function, so without this line the inserts
        // would go through a null db_.
        if (!this->db_) return;
        this->db_->exec("UPDATE t_stock SET name = '部品倉庫' WHERE stockno = '01'");
        this->db_->exec("UPDATE t_stock SET name = '製品倉庫' WHERE stockno = '02'");
        // P1 stands under types A and B to show that demand and stock are kept per code and type,
        // not per code alone.
        this->db_->exec(
            "INSERT INTO t_item (code, type, name, stock_no, cellno) VALUES ('P1', 'A', '部品一', '01', 'C1'), "
            "('P1', 'B', '部品一B', '01', 'C1'), ('P2', 'A', '部品二', '01', 'C2')");
        this->db_->exec("INSERT INTO t_semigoods (code, symbol, name) VALUES ('S1', '', '半一')");
        this->db_->exec("INSERT INTO t_goods (code, symbol, name) VALUES ('G1', 'X', '製一')");
        // Statuses '0' to '2' count as open demand, '3' and above as shipped. Shipped short are
        // O1/1 (10 - 6 = 4), O1/3 (8 - 2 = 6), O2/1 (3 - 1 = 2) and O3/1 (5 - 1 = 4), the last for
        // P9, which the lists leave out because no master names it.
        this->db_->exec(
            "INSERT INTO t_output (orderno, indexno, item_code, item_type, stock_no, cell_no, lotno, denotenum, "
            "realnum, status, typeflag, orderdate, realdate) VALUES "
            "('O1', 1, 'P1', 'A', '01', 'C1', 'L1', 10, 6, '3', '0', '2026-02-01 00:00:00', '2026-02-02 10:00:00'), "
            "('O1', 2, 'P2', 'A', '01', 'C2', 'L2', 5, 5, '3', '0', '2026-02-01 00:00:00', '2026-02-02 10:00:00'), "
            "('O1', 3, 'S1', '', '01', 'C3', 'L3', 8, 2, '4', '0', '2026-02-01 00:00:00', '2026-02-03 18:00:00'), "
            "('O2', 1, 'G1', 'X', '02', 'D1', 'L4', 3, 1, '3', '0', '2026-02-04 00:00:00', '2026-02-05 09:00:00'), "
            "('O2', 2, 'P1', 'A', '01', 'C1', '', 7, 0, '2', '0', '2026-02-04 00:00:00', '2026-02-05 09:00:00'), "
            "('O3', 1, 'P9', 'A', '01', 'C9', '', 5, 1, '3', '0', '2026-02-04 00:00:00', '2026-02-05 09:00:00'), "
            "('O3', 2, 'P1', 'B', '01', 'C1', '', 4, 0, '0', '0', '2026-02-04 00:00:00', NULL), "
            "('O4', 1, 'G1', 'X', '02', 'D1', '', 9, 0, '0', '0', '2026-02-06 00:00:00', NULL), "
            "('O4', 2, 'P2', 'A', '01', 'C2', '', 100, 0, '0', '0', '2026-02-06 00:00:00', NULL)");
        // Open demand for P1/A is 7 against these 5, so it is short by 2; for P2 it is 100 against
        // 100, the boundary case that must not be listed.
        this->stock("01", "C1", "P1", "L1", "5", "2026-01-01");
        this->stock("01", "C2", "P2", "L2", "100", "2026-01-01");
        // G1 needs the item type X, which the helper calls above do not pass, so its row is
        // written directly. Two pieces against an open demand of 9 leave it short by 7.
        this->db_->exec(
            "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) VALUES ('02', 'D1', 'G1', "
            "'X', 'L4', 2)");
    }
    // Runs the statement through oracleQuery and joins each row's fields with '|'. Every field
    // goes through numberOf, as in resultColumns, so that a quantity reads the same whether a
    // database client or the result file wrote it.
    std::vector<std::string> oracle(const std::string& sql) const
    {
        std::vector<std::string> out;
        for (const auto& r : platform::testing::oracleQuery(this->root_, *this->db_, sql)) {
            std::string s;
            for (const std::string& f : r) s += (s.empty() ? "" : "|") + numberOf(f);
            out.push_back(s);
        }
        return out;
    }
    // Columns of the result rows, '|' between them.
    std::vector<std::string> resultColumns(std::initializer_list<int> columns) const
    {
        // Reads the rows that the last list call left in the result file, so it must run before
        // the next call. A column number outside the row makes at() throw, which fails the test
        // instead of reading past the end.
        std::vector<std::string> out;
        for (const std::string& line : this->resultLines()) {
            const auto f = fieldsOf(line);
            std::string s;
            for (int c : columns) s += (s.empty() ? "" : "|") + numberOf(f.at(static_cast<std::size_t>(c)));
            out.push_back(s);
        }
        return out;
    }
};

// One call of GetDatList with its expected rows. List type -1 asks for shipped lines that fell
// short, 0 for items whose open demand exceeds their stock. An empty bound leaves that end of its
// range open.
struct ListCase {
    std::string name;
    std::int16_t listType;
    const char* orderBegin;
    const char* orderEnd;
    const char* dateBegin;
    const char* dateEnd;
    std::vector<std::string> rows;
};

class ShortageListRows : public ShortageLists<std::tuple<Dialect, ListCase>> {};

// The returned number must equal the count of expected rows, each row is compared over 16 columns,
// and no message box may have appeared.
TEST_P(ShortageListRows, HoldTheLinesAndItemsShortInTheirColumns)
{
    const ListCase& c = std::get<1>(GetParam());
    Cls_FactLack lack;
    lack.OrderNoBegin = c.orderBegin;
    lack.OrderNoEnd = c.orderEnd;
    lack.RealDateBegin = c.dateBegin;
    lack.RealDateEnd = c.dateEnd;
    std::int16_t type = c.listType;
    EXPECT_EQ(lack.GetDatList(type), static_cast<std::int32_t>(c.rows.size()));
    expectRowsByPosition(resultLines(), c.rows, 16);
    EXPECT_TRUE(boxTexts().empty());
}

// Counted from 0, column 2 is the order, 4 and 5 are the item's code and type, and 11 to 13 hold
// ordered, shipped and short: 10, 6 and 4 here. The aggregate tests pick their columns by these
// same positions.
const std::string kShortP1 = "||O1|2026-02-02|P1|A|部品一|部品倉庫|01|部品|C1|10|6|4|L1|";
const std::string kShortS1 = "||O1|2026-02-03|S1||半一|部品倉庫|01|半製品|C3|8|2|6|L3|";
const std::string kShortG1 = "||O2|2026-02-05|G1|X|製一|製品倉庫|02|製品|D1|3|1|2|L4|";

// An end bound carries 23:59:59 so that results later on the last day still count: S1 was shipped
// on 2026-02-03 at 18:00. In the case for O1 alone, P1/A is listed with demand 7 although that
// demand stands in O2, since O1 only selects the item.
const ListCase kListCases[] = {
    {"ShippedShortEverywhere", -1, "", "", "", "", {kShortP1, kShortS1, kShortG1}},
    {"ShippedShortFromAnOrder", -1, "O2", "", "", "", {kShortG1}},
    {"ShippedShortUpToAResultDay", -1, "", "", "", "2026/02/03 23:59:59", {kShortP1, kShortS1}},
    {"ShippedShortOfOneDay", -1, "", "", "2026/02/03", "2026/02/03 23:59:59", {kShortS1}},
    // Demand and stock of every order, per item: a code under two types
    // is two items; P2's demand equals its stock.
    {"StockShortEverywhere",
     0,
     "",
     "",
     "",
     "",
     {"+||2|1|G1|X|製一|製品倉庫|02|製品|D1|9|2|7||", "+||2|1|P1|A|部品一|部品倉庫|01|部品|C1|7|5|2||",
      "+||1|1|P1|B|部品一B|部品倉庫|01|部品|C1|4|0|4||"}},
    // The ranges choose the lines by order day; the sums stay the items'.
    {"StockShortOfOrdersFromADay", 0, "", "", "2026/02/06", "", {"+||1|1|G1|X|製一|製品倉庫|02|製品|D1|9|2|7||"}},
    {"StockShortOfOneOrder", 0, "O1", "O1", "", "", {"+||1|1|P1|A|部品一|部品倉庫|01|部品|C1|7|5|2||"}},
};
INSTANTIATE_TEST_SUITE_P(Lists, ShortageListRows, onBothDatabases(kListCases), DialectCaseName());

class ShortageAggregates : public ShortageLists<Dialect> {};

// The lists against aggregates of the tables written apart from the code
// under test and run by the database's own client.
TEST_P(ShortageAggregates, EqualIndependentSums)
{
    // Both halves follow one pattern: call the list, pick the comparable columns, sort them and
    // compare with a statement over the base tables. ASSERT_GT stops the test on an empty list,
    // which could otherwise equal an empty aggregate.
    Cls_FactLack lack;
    std::int16_t shipped = -1;
    ASSERT_GT(lack.GetDatList(shipped), 0);
    auto got = resultColumns({2, 4, 5, 13});
    // Sorting takes the list's own row order out of the comparison; that order is covered by the
    // row tests, not here.
    std::sort(got.begin(), got.end());
    // A part must match its master by code and type, finished and semi-finished goods by code
    // alone. Without this condition the aggregate would also return P9 of O3, short by 4, which
    // the list omits.
    const char* const known =
        "(EXISTS (SELECT 1 FROM t_item m WHERE m.code = o.item_code AND m.type = o.item_type) OR EXISTS (SELECT 1 "
        "FROM t_semigoods g WHERE g.code = o.item_code) OR EXISTS (SELECT 1 FROM t_goods g WHERE g.code = "
        "o.item_code))";
    // For the fixture this gives O1|P1|A|4, O1|S1||6 and O2|G1|X|2.
    EXPECT_EQ(got, oracle(std::string("SELECT orderno, item_code, item_type, denotenum - realnum FROM t_output o "
                                      "WHERE status IN ('3', '4', '5', '6', '7', '8', '9') AND denotenum > realnum "
                                      "AND ") +
                          known + " ORDER BY 1, 2, 3"));
    std::int16_t stock = 0;
    ASSERT_GT(lack.GetDatList(stock), 0);
    got = resultColumns({4, 5, 11, 12, 13});
    std::sort(got.begin(), got.end());
    // The expected rows are G1|X|9|2|7, P1|A|7|5|2 and P1|B|4|0|4. Without coalesce the stock of
    // P1/B would be NULL, the comparison in HAVING would not be true and the item would drop out.
    // The strict '>' leaves out P2 with 100 against 100.
    EXPECT_EQ(got, oracle(std::string("SELECT o.item_code, o.item_type, sum(CASE WHEN o.status IN ('0', '1', '2') "
                                      "THEN o.denotenum ELSE 0 END) AS open, (SELECT coalesce(sum(d.realnum), 0) "
                                      "FROM t_detail d WHERE d.item_code = o.item_code AND d.item_type = "
                                      "o.item_type) AS held, sum(CASE WHEN o.status IN ('0', '1', '2') THEN "
                                      "o.denotenum ELSE 0 END) - (SELECT coalesce(sum(d.realnum), 0) FROM t_detail "
                                      "d WHERE d.item_code = o.item_code AND d.item_type = o.item_type) FROM "
                                      "t_output o WHERE ") +
                          known +
                          " GROUP BY o.item_code, o.item_type HAVING sum(CASE WHEN o.status IN ('0', '1', '2') "
                          "THEN o.denotenum ELSE 0 END) > (SELECT coalesce(sum(d.realnum), 0) FROM t_detail d "
                          "WHERE d.item_code = o.item_code AND d.item_type = o.item_type) ORDER BY 1, 2"));
}

// P1/A has two order lines, but O1's is shipped, so only O2's 7 pieces remain open. Changing the
// type alone on the same object must switch to O3's 4 pieces of P1/B.
TEST_P(ShortageAggregates, OpenLinesOfOneItem)
{
    Cls_FactLack lack;
    lack.ItemCode = "P1";
    lack.itemtype = "A";
    EXPECT_EQ(lack.GetOrderData(), 1);
    EXPECT_EQ(resultColumns({0, 1}), (std::vector<std::string>{"O2|7"}));
    lack.itemtype = "B";
    EXPECT_EQ(lack.GetOrderData(), 1);
    EXPECT_EQ(resultColumns({0, 1}), (std::vector<std::string>{"O3|4"}));
}

INSTANTIATE_TEST_SUITE_P(Dialects, ShortageAggregates, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

// Order lines of three orders in t_lack, two of them allocated.
class AllocationLists : public ShortageLists<Dialect> {
protected:
    void SetUp() override
    {
        ShortageLists<Dialect>::SetUp();
        if (!db_) return;
        // Rows with subindexno 0 are the order lines, higher ones their allocations. Where
        // allocated, lacknum is denotenum minus realnum, so a negative value means stock to spare:
        // O1/1 wants 12 against 16, giving -4, and splits into 6 from lot L1 (6 - 16 = -10) and 6
        // with no stock (6 - 0 = 6). O3 is still open, with status '0' and no day.
        db_->exec(
            "INSERT INTO t_lack (orderno, indexno, subindexno, item_code, item_type, stock_no, cell_no, lotno, "
            "denotenum, realnum, lacknum, realdate, status) VALUES "
            "('O1', 1, 0, 'P1', 'A', '', '', '', 12, 16, -4, '2026/02/01', '2'), "
            "('O1', 1, 1, 'P1', 'A', '01', 'C1', 'L1', 6, 16, -10, '2026/02/01', '2'), "
            "('O1', 1, 2, 'P1', 'A', '', '', '', 6, 0, 6, '2026/02/01', '2'), "
            "('O1', 2, 0, 'S1', '', '', '', '', 2, 0, 2, '2026/02/01', '2'), "
            "('O1', 2, 1, 'S1', '', '', '', '', 2, 0, 2, '2026/02/01', '2'), "
            "('O2', 1, 0, 'P2', 'A', '', '', '', 5, 100, -95, '2026/02/03', '2'), "
            "('O2', 1, 1, 'P2', 'A', '01', 'C2', 'L2', 5, 100, -95, '2026/02/03', '2'), "
            "('O3', 1, 0, 'P2', 'A', '', '', '', 1, 0, 0, '', '0')");
    }
    std::vector<std::string> orders() const { return resultColumns({1}); }
};

// The return value counts orders, not t_lack rows. The one object keeps its conditions between
// calls, so each is cleared before the next is tried.
TEST_P(AllocationLists, OrdersWithOrderLinesWithinTheRanges)
{
    Cls_FactLack lack;
    EXPECT_EQ(lack.GetAllowanceDatList(), 3);
    EXPECT_EQ(orders(), (std::vector<std::string>{"O1", "O2", "O3"}));
    ASSERT_EQ(fieldsOf(resultLines().front()).size(), 18u);
    lack.RealDateBegin = "2026/02/02";
    EXPECT_EQ(lack.GetAllowanceDatList(), 1);
    EXPECT_EQ(orders(), (std::vector<std::string>{"O2"}));
    lack.RealDateBegin.clear();
    // The code is matched as contained text: "1" is found in P1 and S1 but not in P2, which leaves
    // O1 alone.
    lack.ItemCode = "1";
    EXPECT_EQ(lack.GetAllowanceDatList(), 1) << "S1 and P1 of O1 count once";
    EXPECT_EQ(orders(), (std::vector<std::string>{"O1"}));
    lack.ItemCode = "%";
    EXPECT_EQ(lack.GetAllowanceDatList(), 0) << "a pattern character is only itself";
    lack.ItemCode.clear();
    // O3's empty day sorts before every date, so an upper bound by itself would let it in; the
    // list has to exclude it explicitly.
    lack.RealDateEnd = "2026/02/01 23:59:59";
    EXPECT_EQ(lack.GetAllowanceDatList(), 1) << "the last day counts whole, a line without a day is outside";
    EXPECT_EQ(orders(), (std::vector<std::string>{"O1"}));
}

// Only allocation rows are listed, not the order lines with subindexno 0. Within an item the
// smaller lack comes first, so -10 stands before 6. The name column is expected empty for S1
// although t_semigoods names it.
TEST_P(AllocationLists, RowsOfAnOrderByItemThenLack)
{
    Cls_FactLack lack;
    lack.OrderNo = "O1";
    const std::vector<std::string> all{"L1|01|部品倉庫|C1|16|6|-10|P1|A|部品一|2026/02/01",
                                       "||||0|6|6|P1|A|部品一|2026/02/01", "||||0|2|2|S1|||2026/02/01"};
    EXPECT_EQ(lack.GetAllowancePrtData(), 3);
    expectRowsByPosition(resultLines(), all, 11);
    lack.ItemCode = "S";
    EXPECT_EQ(lack.GetAllowanceData(), 1);
    expectRowsByPosition(resultLines(), {all[2]}, 11);
    // O3 has an order line but no allocation rows, so the answer is 0 rows, not an error.
    lack.OrderNo = "O3";
    lack.ItemCode.clear();
    EXPECT_EQ(lack.GetAllowanceData(), 0);
}

TEST_P(AllocationLists, ClearingOneOrderOpensOnlyItsLines)
{
    Cls_FactLack lack;
    lack.OrderNoBegin = lack.OrderNoEnd = "O1";
    std::string unused;
    // The orders to clear come from OrderNoBegin and OrderNoEnd; the string argument is passed
    // empty.
    EXPECT_EQ(lack.AllowanceClearByOrderno(unused), 1);
    // Clearing deletes O1's allocation rows and sets its order lines back to status '0', but
    // leaves their day in place. O2 must keep both its rows and status '2'.
    EXPECT_EQ(texts("SELECT orderno, indexno, subindexno, status, realdate FROM t_lack ORDER BY 1, 2, 3"),
              (std::vector<std::string>{"O1 1 0 0 2026/02/01", "O1 2 0 0 2026/02/01", "O2 1 0 2 2026/02/03",
                                        "O2 1 1 2 2026/02/03", "O3 1 0 0 "}));
    EXPECT_EQ(numberOf(one("SELECT lacknum FROM t_lack WHERE orderno = 'O1' AND indexno = 1")), "-4")
        << "the order line keeps its last allocation's figures";
}

TEST_P(AllocationLists, AClearThatFailsHalfwayLeavesEveryRow)
{
    // Clearing both deletes rows and updates order lines. With the update refused, an unchanged
    // table dump shows that the deletion was taken back or not yet made.
    refuse("refuse_open", "UPDATE ON t_lack");
    const std::string before = tables();
    Cls_FactLack lack;
    std::string unused;
    EXPECT_EQ(lack.AllowanceClearByOrderno(unused), -1);
    EXPECT_EQ(tables(), before);
}

TEST_P(AllocationLists, ARecalculationReallocatesTheRangeAndEveryOpenLine)
{
    Cls_FactLack lack;
    lack.OrderNoBegin = lack.OrderNoEnd = "O1";
    // O2 is allocated and outside the range, so its rows are captured whole and compared after the
    // run, day and quantities included.
    const auto o2 = texts("SELECT * FROM t_lack WHERE orderno = 'O2' ORDER BY indexno, subindexno");
    EXPECT_EQ(lack.AllowanceRecalculate(), 1);
    // O1 lost its old rows and was allocated anew, O3 outside the range was
    // open and is allocated too, O2 stays as it was.
    EXPECT_EQ(texts("SELECT * FROM t_lack WHERE orderno = 'O2' ORDER BY indexno, subindexno"), o2);
    const auto days = texts("SELECT DISTINCT realdate FROM t_lack WHERE orderno <> 'O2'");
    ASSERT_EQ(days.size(), 1u) << "every row written carries the day of the run";
    EXPECT_NE(days[0], "2026/02/01");
    EXPECT_EQ(texts("SELECT orderno, indexno, status FROM t_lack WHERE subindexno = 0 AND orderno <> 'O2' "
                    "ORDER BY 1, 2"),
              (std::vector<std::string>{"O1 1 2", "O1 2 2", "O3 1 2"}));
    // Exactly one row for L1 shows that the earlier allocation was replaced and not added to.
    EXPECT_EQ(count("t_lack WHERE orderno = 'O1' AND lotno = 'L1' AND subindexno > 0"), "1");
    EXPECT_EQ(count("t_lack WHERE orderno = 'O3' AND subindexno > 0"), "1");
    // The old allocation rows carried 2026/02/01, so one still bearing that day would have
    // survived the clearing.
    EXPECT_EQ(one("SELECT count(*) FROM t_lack WHERE subindexno > 0 AND realdate = '2026/02/01'"), "0");
}

// A goods-out order entered by hand has no order line in t_lack, so a new
// installation's recalculation finds nothing open: that is no failure, it
// writes nothing, and the result file's head names the demand's columns.
TEST_P(AllocationLists, ARecalculationWithNothingOpenStandsAndWritesNothing)
{
    // The set-up leaves O3 open in t_lack, and the run would allocate it; the table must be empty
    // for nothing to be open.
    db_->exec("DELETE FROM t_lack");
    caseDemand("O9", 1, "P2", "30");
    const std::string before = tables();
    Cls_FactLack lack;
    EXPECT_EQ(lack.AllowanceRecalculate(), 1);
    EXPECT_EQ(tables(), before);
    EXPECT_TRUE(boxTexts().empty());
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty log.
    EXPECT_TRUE(log_.lines.empty()) << log_.lines.front().text;
    // Binary mode keeps the carriage return, and getline removes only the line feed, which is why
    // the expected head ends in \r.
    std::ifstream file(frame::program().paths.queryResultFile, std::ios::binary);
    std::string head;
    std::getline(file, head);
    EXPECT_EQ(head, "orderno\tindexno\titem_code\titem_type\tlotno\tdenotenum\tneed\r");
}

// The same order once its order line stands in t_lack (30 of P2, of which
// 100 lie in one stock row): the run grants the 30 from that row.
TEST_P(AllocationLists, ARecalculationGrantsAnOrderLineFromTheStockThatHoldsIt)
{
    db_->exec("DELETE FROM t_lack");
    shortageDemand("O9", 1, "P2", "30");
    Cls_FactLack lack;
    EXPECT_EQ(lack.AllowanceRecalculate(), 1);
    EXPECT_EQ(allocationRows(), (std::vector<std::string>{"1.1 01/C2/L2 30 100 -70 2 2026/02/03"}));
    EXPECT_EQ(orderLines(), (std::vector<std::string>{"1 100 -70 2"}));
    EXPECT_TRUE(log_.lines.empty()) << log_.lines.front().text;
}

TEST_P(AllocationLists, ARecalculationThatFailsLeavesTheAllocationsWhole)
{
    // The clearing goes through; the allocation's first written row is
    // refused, so both must go back.
    refuse("refuse_allocation", "INSERT ON t_lack");
    const std::string before = tables();
    Cls_FactLack lack;
    EXPECT_EQ(lack.AllowanceRecalculate(), -1);
    EXPECT_EQ(tables(), before);
}

// A recalculation refused at any step takes everything back and leaves in
// the task log what refused it: the database's message and the statement.
struct RefusalCase {
    std::string name;
    const char* refused;    // the event refused, as a trigger names it
    const char* statement;  // how the log line names the statement
    // The default lets the cases refused at a statement leave this member out.
    bool atCommit = false;  // refused only when the transaction ends
};

class RecalculationRefusals : public ShortageLists<std::tuple<Dialect, RefusalCase>> {};

TEST_P(RecalculationRefusals, NameTheirCauseInTheTaskLog)
{
    const RefusalCase& c = std::get<1>(GetParam());
    // Puts an open order line into t_lack that the set-up's 100 pieces of P2 can cover, so the run
    // has a row to update and an allocation to insert, and each refused event really occurs.
    shortageDemand("O9", 1, "P2", "30");
    if (c.atCommit) {
        // Only the server defers a check to the commit.
        if (db_->dialect() != Dialect::PostgreSQL) GTEST_SKIP() << "SQLite checks every row at its statement";
        // The exception text must contain "refused", because the log search below looks for that
        // word.
        db_->exec(
            "CREATE FUNCTION refuse_late() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
            "LANGUAGE plpgsql");
        // INITIALLY DEFERRED queues the trigger until the transaction ends, so the INSERT itself
        // succeeds and COMMIT is the statement that fails. PostgreSQL allows this only for
        // constraint triggers, which must be AFTER and FOR EACH ROW.
        db_->exec("CREATE CONSTRAINT TRIGGER refuse_late AFTER " + std::string(c.refused) +
                  " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION refuse_late()");
    } else {
        refuse("refuse_step", c.refused);
    }
    // Taken after the demand and the trigger are in place, so that any difference can come only
    // from the run.
    const std::string before = tables();
    Cls_FactLack lack;
    EXPECT_EQ(lack.AllowanceRecalculate(), -1);
    EXPECT_EQ(tables(), before);
    // One single log line has to hold both the database's message and the statement; finding them
    // in two separate lines is not enough.
    const auto named = std::find_if(log_.lines.begin(), log_.lines.end(), [&](const frame::testing::LoggedLine& l) {
        return l.category == frame::kLogError && l.text.find("refused") != std::string::npos &&
               l.text.find(c.statement) != std::string::npos;
    });
    // Collected so that a failure prints the whole log, not just the missing entry.
    std::string logged;
    for (const auto& l : log_.lines) logged += l.category + " " + l.text + "\n";
    EXPECT_NE(named, log_.lines.end()) << logged;
}

// Each statement text is a fragment to be found in the log line. The last two cases refuse the
// same event, but the deferred one must be reported against COMMIT instead of the INSERT.
const RefusalCase kRefusalCases[] = {
    {"TheClearing", "UPDATE ON t_lack", "SQL=[UPDATE t_lack SET status = '0'"},
    {"AnAllocationRow", "INSERT ON t_lack", "SQL=[INSERT INTO t_lack"},
    {"TheCommit", "INSERT ON t_lack", "SQL=[COMMIT]", true},
};
INSTANTIATE_TEST_SUITE_P(Cases, RecalculationRefusals, onBothDatabases(kRefusalCases), DialectCaseName());

INSTANTIATE_TEST_SUITE_P(Dialects, AllocationLists, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

}  // namespace
}  // namespace goodsout
