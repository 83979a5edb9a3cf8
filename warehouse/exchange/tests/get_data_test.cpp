// The instruction-line writer on both databases: received lines by write
// mode, edition and the line already there, on either side; the case
// quantity that stands or falls with its line; the mixing demands and their
// allocation rows; the look-ups against the database's own client.
#include "warehouse/exchange/get_data.h"

#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "record_fixture.h"

namespace exchange {
namespace {

using namespace records::testing;
using Texts = std::vector<std::string>;

// One line of order O1 (index 1, lot L1, part P1/T1) as an earlier import
// or a terminal left it; {table} and {status} are filled in.
std::string existingLine(const std::string& table, const std::string& partner, const std::string& lot,
                         const std::string& status)
{
    // Apart from order, index, item and at times the lot, the values differ from those
    // fillReceived sets: G0 against G9, OLD against P9, 3 against 7. A row read back therefore
    // tells field by field what the overwrite replaced and what it kept. typeflag '1' and procflag
    // '0' are the reverse of what a new line gets in these cases, so the two kinds of row can't be
    // mixed up.
    return "INSERT INTO " + table + " (orderno, groupno, indexno, " + partner +
           ", lotno, item_code, item_type, stock_no, cell_no, denotenum, memo1, memo5, status, typeflag, procflag) "
           "VALUES ('O1', 'G0', 1, 'OLD', '" +
           lot + "', 'P1', 'T1', '01', 'C0', 3, 'old', 'old5', '" + status + "', '1', '0')";
}

// A case runs on goods-in and goods-out alike, so its expected rows hold nothing that belongs to
// one side. The cases also fix how the earlier line is found. With no edition the lot counts: L2
// is left alone and L1 is written beside it. Under YQ a line of the item with status 0 is taken
// whatever its lot, while one with status 1 is passed over.
struct WriteCase {
    std::string name;
    std::string edition;
    // "1" overwrites the line found and "0" refuses it. Where no line is found both write a new
    // one.
    std::string inputmode;
    std::string existingLot;     // empty: no line before
    std::string existingStatus;  // the earlier line's status
    std::string orderNo;
    // 1 for a line written, new or overwritten; -1 for a refusal, after which the table must read
    // as it did before.
    std::int32_t result;
    // The side's rows afterwards by lot, each "index|lot|group|partner|item|
    // quantity|memo1|memo5|status|typeflag|procflag".
    Texts rows;
};
WMS_CASE_PRINTS_NAME(WriteCase)

const WriteCase kWriteCases[] = {
    {"NewLineTakesEveryFieldAndStatusZero", "", "0", "", "", "O1", 1, {"1|L1|G9|P9|P1|7|m1||0|0|1"}},
    {"OverwriteKeepsLotIndexKindAndStatus", "", "1", "L1", "2", "O1", 1, {"1|L1|G9|P9|P1|7|m1|old5|2|1|1"}},
    {"AppendLeavesTheLineAndRefuses", "", "0", "L1", "0", "O1", -1, {"1|L1|G0|OLD|P1|3|old|old5|0|1|0"}},
    {"AnotherLotBecomesASecondRowOfTheLine",
     "",
     "1",
     "L2",
     "0",
     "O1",
     1,
     {"1|L1|G9|P9|P1|7|m1||0|0|1", "1|L2|G0|OLD|P1|3|old|old5|0|1|0"}},
    {"OrderOfSpacesWritesNothing", "", "1", "", "", "   ", -1, {}},
    {"YQOverwritesTheOpenLineOfTheItemKeepingItsLot", "YQ", "1", "L2", "0", "O1", 1, {"1|L2|G9|P9|P1|7|m1|m5|0|1|1"}},
    {"YQAppendLeavesTheOpenLineAndRefuses", "YQ", "0", "L2", "0", "O1", -1, {"1|L2|G0|OLD|P1|3|old|old5|0|1|0"}},
    {"YQStartedLineDoesNotCountSoANewOneIsWritten",
     "YQ",
     "1",
     "L1",
     "1",
     "O1",
     1,
     {"1|L1|G9|P9|P1|7|m1|m5|0|0|1", "1|L1|G0|OLD|P1|3|old|old5|1|1|0"}},
    {"YQNewLineTakesEightRemarks", "YQ", "0", "", "", "O1", 1, {"1|L1|G9|P9|P1|7|m1|m5|0|0|1"}},
};

// The parameter pairs a database with a case, so a failure in one SQL dialect shows up under its
// own test name.
class GetDataTest : public RecordDbTest<std::tuple<Dialect, WriteCase>> {
protected:
    const WriteCase& row() const { return std::get<1>(GetParam()); }
};

// Gives the object one complete received line, all as text the way the writer takes it. Tests call
// it first and then change the single field they are about, so a call made later would undo that
// change.
void fillReceived(Cls_GetData& g, const std::string& orderNo)
{
    g.OrderNo = orderNo;
    g.GroupNo = "G9";
    g.Index = "1";
    g.OrderDate = "2026/02/03";
    // Both partner codes get the same value because AddNew writes supply_code on the goods-in side
    // and dest_code on the goods-out side; one expected row can then serve both tables.
    g.Supply_Code = "P9";
    g.Dest_Code = "P9";
    g.LotNo = "L1";
    g.Period = "20270101";
    g.Item_Code = "P1";
    g.Item_Type = "T1";
    g.Stock_No = "02";
    g.Cell_No = "C9";
    g.Mix_No = "1";
    g.Number = "7";
    g.Reason_Code = "R1";
    g.memo1 = "m1";
    g.Memo2 = "m2";
    g.Memo3 = "m3";
    g.Memo4 = "m4";
    g.Memo5 = "m5";
    g.Memo6 = "m6";
    g.Memo7 = "m7";
    g.Memo8 = "m8";
    g.ProcFlag = "1";
}

TEST_P(GetDataTest, WritesRefusesOrOverwritesOnEitherSide)
{
    // The edition is program-wide state and not an argument of AddNew, so it must be set before
    // the write, also when the case has none.
    frame::program().EditionKey = row().edition;
    // Both sides run in the same database. They use separate tables, so the goods-in pass leaves
    // no line that the goods-out pass could find.
    for (const bool goodsOut : {false, true}) {
        const std::string table = goodsOut ? "t_output" : "t_input";
        const std::string partner = goodsOut ? "dest_code" : "supply_code";
        SCOPED_TRACE(table);
        if (!row().existingLot.empty())
            db_->exec(existingLine(table, partner, row().existingLot, row().existingStatus));
        Cls_GetData g;
        fillReceived(g, row().orderNo);
        EXPECT_EQ(g.AddNew(row().inputmode, goodsOut), row().result);
        // In SQL one NULL makes a whole || chain NULL, hence the coalesce on memo5 and status; a
        // status that was not written shows as the word NULL. The cast gives the quantity as plain
        // 7 on both databases. Sorting by status after the lot fixes the order where two rows
        // share lot L1, as in the YQ case with a started line: status 0 comes before 1.
        const auto rows = db_->query(
            "SELECT indexno || '|' || lotno || '|' || groupno || '|' || " + partner +
            " || '|' || item_code || '|' || CAST(denotenum AS integer) || '|' || memo1 || '|' || coalesce(memo5, '') "
            "|| '|' || coalesce(status, 'NULL') || '|' || typeflag || '|' || procflag FROM " +
            table + " ORDER BY lotno, status");
        Texts got;
        for (const auto& r : rows) got.push_back(r[0]);
        EXPECT_EQ(got, row().rows);
        // The reads below have no WHERE, so they need a table with exactly one row, and that row
        // must be a new line and not an overwritten one. The joined text is period 20270101,
        // warehouse 02, cell C9, mix 1, reason R1, then m2, m3 and m4.
        if (row().result == 1 && row().rows.size() == 1 && row().existingLot.empty()) {
            // Every other field of a new line as received.
            EXPECT_EQ(one("SELECT period || stock_no || cell_no || mix_no || reason_code || memo2 || memo3 || memo4 "
                          "FROM " +
                          table),
                      "2027010102C91R1m2m3m4");
            // Compares the first ten characters, so a time of day that a database adds after the
            // date doesn't matter. The date came in with slashes.
            EXPECT_EQ(one("SELECT orderdate FROM " + table).substr(0, 10), "2026-02-03");
        }
        // A refusal is told by the return value alone; a message box here would halt an import at
        // each refused line.
        EXPECT_TRUE(boxes_.shown().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GetDataTest, onBothDatabases(kWriteCases), DialectCaseName());

// Parameterised by the database alone. The masters filled here are shared by the tests below, so a
// changed row can shift the results of several of them.
class GetData : public RecordDbTest<Dialect> {
protected:
    void SetUp() override
    {
        RecordDbTest<Dialect>::SetUp();
        // db_ is used through a pointer below, so nothing may be filled when the base set-up
        // opened no database.
        if (!db_) return;
        // A write case may have left its edition in the program-wide state; these tests expect the
        // behaviour without one.
        frame::program().EditionKey.clear();
        // P1 has cell A1 to itself, while P2 and P3 share B1; GetMixNo is tested on that
        // difference. P1's content of 5 is the case quantity that must change or stay, and the
        // blanks around S1 are there for GetSupply to trim.
        db_->exec(
            "INSERT INTO t_item (code, type, content, supply_code, stock_no, cellno) VALUES "
            "('P1', 'T1', 5, ' S1 ', '01', 'A1'), ('P2', 'T1', 1, '', '01', 'B1'), "
            "('P3', 'T1', 1, '', '01', 'B1'), ('P4', 'T1', 1, '', '02', 'F1')");
        // Warehouse 01 has a mix limit of 3. Warehouse 02 has NULL there, which GetMixNo must
        // report as a failure.
        db_->exec(
            "INSERT INTO t_stock (stockno, type, maxmix, cellflag, flag1) VALUES "
            "('01', '2', 3, '0', '1'), ('02', '1', NULL, '1', '2')");
    }
    std::string content() const { return one("SELECT CAST(content AS integer) FROM t_item WHERE code = 'P1'"); }
    // Gives a table as one text, such as "O1/1/P1/7;" for order, index, item and quantity. The lot
    // is left out, so two lots of the same line look alike.
    std::string lines(const std::string& table) const
    {
        std::string all;
        for (const auto& r : db_->query("SELECT orderno || '/' || indexno || '/' || item_code || '/' || "
                                        "CAST(denotenum AS integer) FROM " +
                                        table + " ORDER BY orderno, indexno"))
            all += r[0] + ";";
        return all;
    }
    std::string lackRows() const
    {
        std::string all;
        for (const auto& r : db_->query("SELECT orderno || '/' || indexno || '/' || subindexno || '/' || item_code || "
                                        "'/' || CAST(denotenum AS integer) || '/' || status FROM t_lack ORDER BY "
                                        "orderno, indexno, subindexno"))
            all += r[0] + ";";
        return all;
    }
};

TEST_P(GetData, CaseQuantityComesWithANewGoodsOutLineOnly)
{
    Cls_GetData g;
    fillReceived(g, "O1");
    g.Content = "12";
    EXPECT_EQ(g.AddNew("0", false), 1);
    EXPECT_EQ(content(), "5") << "a goods-in line never sets it";
    // The goods-in line of the same order and lot doesn't make this an existing line, as the two
    // sides are searched separately. It is new, and so the item's case quantity goes from 5 to 12.
    EXPECT_EQ(g.AddNew("0", true), 1);
    EXPECT_EQ(content(), "12");
    g.Content = "20";
    EXPECT_EQ(g.AddNew("1", true), 1);
    EXPECT_EQ(content(), "12") << "an overwrite leaves it";
    // The new lot makes this a new line, so it is the blank text and not an overwrite that keeps
    // the 12. Blanks count as nothing received and are not refused as a bad number.
    g.Content = "  ";
    g.LotNo = "L2";
    EXPECT_EQ(g.AddNew("0", true), 1);
    EXPECT_EQ(content(), "12") << "no case quantity received";
}

// A table made without defaults (as an old installation may hold it)
// still gets unprocessed lines.
TEST_P(GetData, NewLinesAreUnprocessedWithoutTheTablesDefaults)
{
    // CREATE TABLE AS copies the columns but no defaults. A status or typeflag that the writer
    // left to the table would then be NULL, and the coalesce in the query below would show it.
    db_->exec("ALTER TABLE t_output RENAME TO t_output_made");
    db_->exec("CREATE TABLE t_output AS SELECT * FROM t_output_made WHERE 1 = 0");
    Cls_GetData g;
    fillReceived(g, "O1");
    EXPECT_EQ(g.AddNew("0", true), 1);
    fillReceived(g, "M1");
    EXPECT_EQ(g.CombiWrite(), 0);
    EXPECT_EQ(platform::testing::oracleQuery(root_, *db_,
                                             "SELECT orderno, coalesce(status, 'NULL'), typeflag FROM t_output "
                                             "ORDER BY orderno"),
              (std::vector<Texts>{{"M1", "0", "0"}, {"O1", "0", "0"}}));
}

TEST_P(GetData, LineWithoutOrderDateHasNone)
{
    Cls_GetData g;
    fillReceived(g, "O1");
    // A blank date is stored as NULL and the line is still written, unlike an impossible date,
    // which refuses the line.
    g.OrderDate = " ";
    EXPECT_EQ(g.AddNew("0", false), 1);
    EXPECT_EQ(one("SELECT coalesce(CAST(orderdate AS varchar), 'NULL') FROM t_input"), "NULL");
}

TEST_P(GetData, RefusedLineLeavesTheCaseQuantityAsItWas)
{
    // The database itself turns the insert down here, after the values have passed as well-formed.
    // The item's case quantity must not be changed without its line, so content stays 5.
    refuse("refuse_line", "INSERT ON t_output");
    Cls_GetData g;
    fillReceived(g, "O1");
    g.Content = "12";
    EXPECT_EQ(g.AddNew("0", true), -1);
    EXPECT_EQ(content(), "5");
    EXPECT_EQ(count("t_output"), "0");
}

TEST_P(GetData, LineJoinsTheCallersTransaction)
{
    Cls_GetData g;
    fillReceived(g, "O1");
    g.Content = "12";
    {
        // The scope is opened on the object's own connection, so AddNew writes inside it and must
        // not commit by itself. Leaving the block without Commit takes back both the line and the
        // item's case quantity.
        frame::TransactionScope scope(g.connection(), frame::Claim::Write);
        EXPECT_EQ(g.AddNew("0", true), 1);
        // Left without commit: the caller gave the line up.
    }
    EXPECT_EQ(count("t_output"), "0");
    EXPECT_EQ(content(), "5");
    {
        frame::TransactionScope scope(g.connection(), frame::Claim::Write);
        EXPECT_EQ(g.AddNew("0", true), 1);
        g.LotNo = "L2";
        EXPECT_EQ(g.AddNew("0", true), 1);
        // Back to the lot already written in this scope. In mode "0" that is refused, and the
        // refusal must not roll back the two lines before it.
        g.LotNo = "L1";
        EXPECT_EQ(g.AddNew("0", true), -1) << "a refusal";
        EXPECT_TRUE(scope.Commit()) << "a refused line keeps the caller's transaction";
    }
    // The two equal entries are lots L1 and L2, as lines() doesn't show the lot.
    EXPECT_EQ(lines("t_output"), "O1/1/P1/7;O1/1/P1/7;");
    EXPECT_EQ(content(), "12");
}

TEST_P(GetData, ValueThatIsNoNumberOrDateOrTooWideIsRefused)
{
    // The pointer to member lets one loop spoil a single field of an otherwise good line, so the
    // refusal can come from that field alone.
    struct Bad {
        const char* field;
        std::string Cls_GetData::*member;
        const char* value;
    };
    // An empty Index is refused, where a blank OrderDate or Content is accepted. Content belongs
    // to the item and not to the line, yet a text such as "many" still stops the whole line.
    for (const Bad& b :
         {Bad{"Number", &Cls_GetData::Number, "x7"}, Bad{"Index", &Cls_GetData::Index, ""},
          Bad{"OrderDate", &Cls_GetData::OrderDate, "2026/13/40"}, Bad{"Stock_No", &Cls_GetData::Stock_No, "123"},
          Bad{"Content", &Cls_GetData::Content, "many"}}) {
        SCOPED_TRACE(b.field);
        // The log grows over the passes, so its length is noted first; otherwise an entry from an
        // earlier field could pass for this one's reason.
        const std::size_t logged = log_.lines.size();
        Cls_GetData g;
        fillReceived(g, "O1");
        g.*b.member = b.value;
        EXPECT_EQ(g.AddNew("0", true), -1);
        EXPECT_EQ(count("t_output"), "0");
        EXPECT_EQ(content(), "5");
        // Each refusal leaves its reason in the log.
        ASSERT_GT(log_.lines.size(), logged);
        EXPECT_EQ(log_.lines.back().category, "ER");
    }
}

// A demand looks for the order's line of the same item: if there is one its quantity grows, if not
// a line and its t_lack row are added. In the joined text 00102C910 the fields from groupno to
// memo1 are empty; then come status 0, typeflag 0, procflag 1, warehouse 02, cell C9, mix 1 and
// realnum 0.
TEST_P(GetData, CombiWriteAddsRepeatedDemandsToOneLineAndItsLackRows)
{
    db_->exec(
        "INSERT INTO t_output (orderno, indexno, item_code, item_type, denotenum) VALUES ('M2', 4, 'P9', 'T1', "
        "1)");
    Cls_GetData g;
    fillReceived(g, "M1");
    g.Number = "2";
    EXPECT_EQ(g.CombiWrite(), 0);
    EXPECT_EQ(lines("t_output"), "M1/1/P1/2;M2/4/P9/1;") << "an order without lines starts at 1";
    EXPECT_EQ(lackRows(), "M1/1/0/P1/2/0;");
    // The fields a demand line does not take, and its status.
    EXPECT_EQ(one("SELECT groupno || dest_code || lotno || period || reason_code || memo1 || status || typeflag || "
                  "procflag || stock_no || cell_no || mix_no || CAST(realnum AS integer) FROM t_output WHERE "
                  "orderno = 'M1'"),
              "00102C910");
    // A second allocation row with another status shows that the added demand reaches all rows of
    // the line and leaves their status alone. Line and rows go from 2 to 5 with the demand of 3.
    db_->exec(
        "INSERT INTO t_lack (orderno, indexno, subindexno, item_code, item_type, denotenum, status) VALUES "
        "('M1', 1, 1, 'P1', 'T1', 2, '1')");
    g.Number = "3";
    EXPECT_EQ(g.CombiWrite(), 0);
    EXPECT_EQ(lines("t_output"), "M1/1/P1/5;M2/4/P9/1;");
    EXPECT_EQ(lackRows(), "M1/1/0/P1/5/0;M1/1/1/P1/5/1;");
    // The found line went to the result file, as the client reads it.
    const auto found = platform::testing::oracleQuery(
        root_, *db_,
        "SELECT orderno, indexno, item_code, item_type, stock_no, cell_no FROM t_output WHERE orderno = 'M1' AND "
        "item_code = 'P1' AND item_type = 'T1'");
    const auto listed = resultLines();
    // Must stop the test on a difference, since the loop indexes found by the position in listed.
    // The pairs there match a query column to its field in the tab-separated result line, for
    // example indexno to field 3 and item_code to field 8.
    ASSERT_EQ(listed.size(), found.size());
    for (std::size_t r = 0; r < listed.size(); ++r)
        for (const auto& [column, field] : {std::pair{0, 1}, {1, 3}, {2, 8}, {3, 9}, {4, 10}, {5, 11}})
            EXPECT_EQ(frame::NthField(listed[r], field, "\t"), found[r][static_cast<std::size_t>(column)]);
    // M2 holds a line of another item at index 4, so P1 gets a new line at 5. The received Index
    // is still "1" and has no say here.
    g.OrderNo = "M2";
    EXPECT_EQ(g.CombiWrite(), 0);
    EXPECT_EQ(lines("t_output"), "M1/1/P1/5;M2/4/P9/1;M2/5/P1/3;") << "the next index of the order";
}

TEST_P(GetData, CombiWriteThatFailsWritesNothingAndSaysSo)
{
    db_->exec(
        "INSERT INTO t_output (orderno, indexno, item_code, item_type, denotenum) VALUES ('M1', 1, 'P1', 'T1', "
        "1)");
    db_->exec(
        "INSERT INTO t_lack (orderno, indexno, subindexno, item_code, item_type, denotenum) VALUES ('M1', 1, 0, "
        "'P1', 'T1', 1)");
    // M1 already has its line and allocation row and M3 has neither, so the refusal hits both ways
    // through CombiWrite. In both the t_output change must go back too: no M3 line remains, and M1
    // stays at 1 instead of 8.
    refuseWrites("t_lack");
    Cls_GetData g;
    fillReceived(g, "M3");
    EXPECT_EQ(g.CombiWrite(), -1) << "a new line whose order row is refused";
    g.OrderNo = "M1";
    EXPECT_EQ(g.CombiWrite(), -1) << "a demand whose t_lack rows are refused";
    EXPECT_EQ(lines("t_output"), "M1/1/P1/1;") << "the line's demand went back with its t_lack rows";
    EXPECT_EQ(lackRows(), "M1/1/0/P1/1/0;");
}

struct MixCase {
    std::string name;
    std::string stock, cell, item;
    std::int32_t result;
    bool reported;
};
WMS_CASE_PRINTS_NAME(MixCase)

const MixCase kMixCases[] = {
    {"OwnDefaultCell", "01", "A1", "P1", 1, false},
    {"DefaultCellOfTwoOtherParts", "01", "B1", "P1", 3, false},
    {"NobodysDefaultCell", "01", "Z9", "P1", 1, false},
    {"UnknownWarehouseFails", "09", "A1", "P1", 0, true},
    {"WarehouseWithoutMixLimitFails", "02", "F1", "P4", 0, true},
};

// B1 is the default cell of P2 and P3 and gives 3 for P1; A1, which is P1's own, and Z9, which is
// nobody's, both give 1. A result of 0 marks a failure and comes with one message box.
TEST_P(GetData, GetMixNoByTheCellsDefaultParts)
{
    for (const MixCase& c : kMixCases) {
        SCOPED_TRACE(c.name);
        // The boxes pile up over the loop, so the case is judged by the difference.
        const std::size_t before = boxes_.shown().size();
        Cls_GetData g;
        g.Stock_No = c.stock;
        g.Cell_No = c.cell;
        g.Item_Code = c.item;
        g.Item_Type = "T1";
        EXPECT_EQ(g.GetMixNo(), c.result);
        EXPECT_EQ(boxes_.shown().size() - before, c.reported ? 1u : 0u);
    }
}

TEST_P(GetData, WarehouseAndItemLookUps)
{
    db_->exec("INSERT INTO t_goods (code, symbol, stock_no, cellno) VALUES ('G1', 'M1', '01', 'A1')");
    Cls_GetData g;
    g.Stock_No = "01";
    EXPECT_EQ(g.GetStockType(), "2");
    EXPECT_EQ(g.GetStockFlag(), "1");
    // An unknown warehouse gives an empty type but the flag "0", and neither look-up shows a
    // message, unlike GetMixNo.
    g.Stock_No = "09";
    EXPECT_EQ(g.GetStockType(), "");
    EXPECT_EQ(g.GetStockFlag(), "0");
    g.Item_Code = "P1";
    g.Item_Type = "T1";
    EXPECT_EQ(g.GetSupply(), "S1");
    // 0 looks the code up among the items and 1 among the products, where Item_Type is matched
    // with the symbol.
    EXPECT_TRUE(g.ChkItem(0));
    EXPECT_FALSE(g.ChkItem(1));
    g.Item_Code = "G1";
    g.Item_Type = "M1";
    EXPECT_TRUE(g.ChkItem(1));
    EXPECT_FALSE(g.ChkItem(0));
    EXPECT_EQ(g.GetSupply(), "");
    EXPECT_TRUE(boxes_.shown().empty());
}

// GetStock against the same choice made by the database's own client: the
// item's own cell in a fixed-location warehouse, else a cell it lies in.
struct StockCase {
    std::string name;
    // 0 takes the code and type from t_item, 1 takes the code and symbol from t_goods.
    std::int16_t dataType;
    std::string code, type;
    // The query must return two columns, the warehouse and the cell. An empty text means that
    // GetStock has to return nothing.
    std::string oracle;
};
WMS_CASE_PRINTS_NAME(StockCase)

const StockCase kStockCases[] = {
    {"FixedLocationGivesTheOwnCell", 0, "P1", "T1",
     "SELECT a.stock_no, a.cellno FROM t_item a JOIN t_detail b ON b.item_code = a.code AND b.item_type = a.type "
     "WHERE a.code = 'P1'"},
    {"FreeLocationGivesTheCellsOfTheStock", 0, "P4", "T1",
     "SELECT a.stock_no, b.cellno FROM t_item a, t_detail b WHERE b.item_code = a.code AND b.item_type = a.type AND "
     "a.code = 'P4'"},
    {"FreeLocationWithoutStockGivesNoCell", 0, "P3", "T1",
     "SELECT a.stock_no, a.cellno FROM t_item a WHERE a.code = 'P3'"},
    {"ProductByItsSymbol", 1, "G1", "M1",
     "SELECT a.stock_no, b.cellno FROM t_goods a, t_detail b WHERE b.item_code = a.code AND b.item_type = a.symbol"},
    {"UnknownItemGivesNothing", 0, "P1", "NONE", ""},
};

class GetStockTest : public RecordDbTest<std::tuple<Dialect, StockCase>> {
protected:
    const StockCase& row() const { return std::get<1>(GetParam()); }
};

TEST_P(GetStockTest, EqualsTheClientsChoiceOfCell)
{
    db_->exec(
        "INSERT INTO t_item (code, type, stock_no, cellno) VALUES ('P1', 'T1', '01', 'A1'), "
        "('P3', 'T1', '02', '')");
    db_->exec("INSERT INTO t_item (code, type, stock_no, cellno) VALUES ('P4', 'T1', '02', 'F1')");
    db_->exec("INSERT INTO t_goods (code, symbol, stock_no, cellno) VALUES ('G1', 'M1', '02', 'F0')");
    db_->exec("INSERT INTO t_stock (stockno, cellflag) VALUES ('01', '0'), ('02', '1')");
    // The stock is laid so that a wrong choice shows. P1 lies in X1, but its fixed-location
    // warehouse must give its own cell A1. P4 lies in warehouse 05, yet the result pairs the
    // master's 02 with the cells Y1 and Y2. The row in F8 has the symbol M9 and must not be listed
    // for G1/M1.
    db_->exec(
        "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) VALUES "
        "('01', 'X1', 'P1', 'T1', '', 1), ('05', 'Y1', 'P4', 'T1', 'a', 1), ('05', 'Y2', 'P4', 'T1', 'b', 1), "
        "('02', 'F7', 'G1', 'M1', '', 1), ('02', 'F8', 'G1', 'M9', '', 1)");
    Texts expected;
    if (!row().oracle.empty())
        for (const auto& r : platform::testing::oracleQuery(root_, *db_, row().oracle))
            if (r.size() == 2) expected.push_back(r[0] + "\t" + r[1]);
    // Neither the queries nor this test lay down an order of cells, so both lists are sorted
    // before they are compared.
    std::sort(expected.begin(), expected.end());
    Cls_GetData g;
    g.Item_Code = row().code;
    g.Item_Type = row().type;
    const std::string text = g.GetStock(row().dataType);
    Texts got;
    // Cuts the text at line breaks. For "02\tY1\n02\tY2" the first cut is at 5, the second starts
    // at 6 and ends at the length 11, and b = 12 ends the loop. An empty text gives no entry,
    // while a line break at the end would give an empty one and fail the comparison.
    for (std::size_t b = 0; b <= text.size() && !text.empty();) {
        const std::size_t e = std::min(text.find('\n', b), text.size());
        got.push_back(text.substr(b, e - b));
        b = e + 1;
    }
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, GetStockTest, onBothDatabases(kStockCases), DialectCaseName());

TEST_P(GetData, MastersGetMissingPartnerCodesOnce)
{
    db_->exec("INSERT INTO t_dest (code, name) VALUES ('D1', '既存')");
    Cls_GetData g;
    // D1 is there before as a destination and must keep its name, D2 comes twice and must give one
    // row, and the last code must be left out of both tables. t_supply starts empty, so D1 is
    // added there.
    for (const char* code : {"D1", "D2", "D2", "TOOLONGCODE"}) {
        g.Dest_Code = code;
        g.Supply_Code = code;
        g.AddToDest();
        g.AddToSupply();
    }
    EXPECT_EQ(platform::testing::oracleQuery(root_, *db_, "SELECT code, coalesce(name, '') FROM t_dest ORDER BY code"),
              (std::vector<Texts>{{"D1", "既存"}, {"D2", ""}}));
    EXPECT_EQ(platform::testing::oracleQuery(root_, *db_, "SELECT code FROM t_supply ORDER BY code"),
              (std::vector<Texts>{{"D1"}, {"D2"}}));
}

TEST_P(GetData, OrderLinesAreFoundAndDeletedOnTheirSideOnly)
{
    for (const char* table : {"t_input", "t_output"})
        db_->exec(std::string("INSERT INTO ") + table +
                  " (orderno, indexno, item_code, item_type) VALUES ('O1', 1, "
                  "'P1', 'T1'), ('O2', 1, 'P1', 'T1')");
    db_->exec(
        "INSERT INTO t_input_detail (orderno, indexno, subindex, item_code, item_type) VALUES ('O1', 1, 1, "
        "'P1', 'T1')");
    db_->exec(
        "INSERT INTO t_lack (orderno, indexno, subindexno, item_code, item_type) VALUES ('O1', 1, 0, 'P1', 'T1')");
    Cls_GetData g;
    g.OrderNo = "O1";
    EXPECT_EQ(g.GetMaxNo(false), -1);
    // true means goods-in here, the reverse of AddNew's second argument, where true is goods-out.
    // The t_input rows below confirm it: O1 is gone and O2 stays.
    g.DeletePlanByOrderno(true);
    EXPECT_EQ(g.GetMaxNo(false), 1);
    EXPECT_EQ(g.GetMaxNo(true), -1);
    EXPECT_EQ(lines("t_input"), "O2/1/P1/0;");
    // Deleting an order's lines leaves its rows in t_input_detail and t_lack standing, on either
    // side.
    EXPECT_EQ(count("t_input_detail"), "1");
    EXPECT_EQ(count("t_lack"), "1");
    g.DeletePlanByOrderno(false);
    EXPECT_EQ(lines("t_output"), "O2/1/P1/0;");
    EXPECT_EQ(count("t_lack"), "1");
}

INSTANTIATE_TEST_SUITE_P(Dialects, GetData, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace exchange
