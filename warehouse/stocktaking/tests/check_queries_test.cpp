// The stocktaking queries on both databases: the line lists and the
// difference lists equal an independent query run by the database's own
// client, the look-ups give their expected values, and every list gives the
// same rows on SQLite and PostgreSQL.
#include "check_fixture.h"

#include "platform/testing.h"

#include <functional>

namespace stocktaking {
namespace {

using namespace stocktaking::testing;

// Stocktaking S1 at 01..03 with lines of every kind and status, S2 with
// confirmed lines on three days, and stock rows of both parts.
void fillStocktaking(const std::function<void(const std::string&)>& exec)
{
    const Line lines[] = {
        {.indexno = 1, .lot = "L1", .status = "'0'"},
        {.indexno = 1, .lot = "L2", .status = "NULL"},
        {.indexno = 2, .item = "P2", .lot = "", .status = "'1'", .realnum = "3"},
        {.indexno = 3, .item = "PX", .lot = ""},
        {.indexno = 4, .item = "G1", .type = "", .stock = "02", .cell = "B-01", .lot = "GL"},
        {.indexno = 5, .item = "S1", .type = "", .stock = "03", .cell = "C-01", .lot = ""},
        {.indexno = 6, .item = "P1", .stock = "02", .cell = "B-09", .lot = "L3", .status = "'3'", .realnum = "1"},
        {.orderno = "S2",
         .indexno = 1,
         .lot = "L1",
         .status = "'3'",
         .realnum = "9",
         .oldnum = "7",
         .realdate = "'2026-02-01 23:59:59'"},
        {.orderno = "S2",
         .indexno = 2,
         .item = "P2",
         .lot = "",
         .status = "'3'",
         .realnum = "4.5",
         .oldnum = "6",
         .realdate = "'2026-02-02 00:00:00'"},
        {.orderno = "S2",
         .indexno = 3,
         .item = "P2",
         .lot = "",
         .status = "'3'",
         .realnum = "6",
         .oldnum = "6",
         .realdate = "'2026-02-02 12:00:00'"},
        {.orderno = "S2",
         .indexno = 4,
         .item = "G1",
         .type = "",
         .stock = "02",
         .cell = "B-01",
         .lot = "GL",
         .status = "'4'",
         .realnum = "2",
         .oldnum = "5",
         .realdate = "'2026-02-02 18:00:00'",
         .operateid = "nobody"},
        {.orderno = "S2",
         .indexno = 5,
         .item = "S1",
         .type = "",
         .stock = "03",
         .cell = "C-01",
         .lot = "",
         .status = "'3'",
         .realnum = "12",
         .oldnum = "10",
         .realdate = "'2026-02-03 08:00:00'"},
        {.orderno = "S2",
         .indexno = 6,
         .item = "PX",
         .lot = "",
         .status = "'3'",
         .realnum = "1",
         .oldnum = "2",
         .realdate = "'2026-02-02 08:00:00'"},
    };
    // Fields a line does not name come from the defaults of Line, so P2 and PX of S1 are stored at
    // cell A-01 like P1, although their master rows name other cells.
    for (const Line& l : lines) exec(lineRow(l));
    // P1 has three lots: L9 at A-00, L1 at A-01 and L7 in warehouse 02. Only L1 matches the lot
    // and place of a stocktaking line, so it alone gives P1 a book stock in the line lists. Lot L2
    // and item S1 deliberately have no stock row.
    exec(stockRow("01", "A-01", "P1", "T", "L1", "7", "'2026-01-05 10:00:00'"));
    exec(stockRow("01", "A-00", "P1", "T", "L9", "2", "'2026-01-01 10:00:00'"));
    exec(stockRow("02", "B-01", "P1", "T", "L7", "2.25", "'2026-01-09 10:00:00'"));
    exec(stockRow("01", "A-02", "P2", "T", "", "3.5"));
    exec(stockRow("02", "B-01", "G1", "", "GL", "5"));
}

class Queries : public CheckTest<Dialect> {
protected:
    // The base creates the schema connection, the master rows and check_; the lines go in
    // afterwards. When no database came up db_ is null and the filling is skipped, as it is in the
    // base.
    void SetUp() override
    {
        CheckTest<Dialect>::SetUp();
        if (db_) fillStocktaking([this](const std::string& sql) { db_->exec(sql); });
    }
};

// The independent form of the line lists: one selection per master with
// the reason, the book stock and the warehouse read by subqueries.
std::string oracleLines(bool results, const std::string& where)
{
    // What differs between the three selections: the master table, its join to the line, the kind
    // label shown and the expression that tells whether lots are tracked.
    struct M {
        const char* table;
        const char* on;
        const char* kind;
        const char* track;
    };
    // Parts are matched by code and type and carry their own track flag. Goods and semi-finished
    // goods are matched by code alone and take the cell flag of the line's warehouse instead: G1
    // in 02 reads '1' and is marked '+', S1 in 03 reads '0' and is not.
    const M masters[] = {
        {"t_item", "m.code = c.item_code AND m.type = c.item_type", "部品", "m.trackflag"},
        {"t_goods", "m.code = c.item_code", "製品", "(SELECT cellflag FROM t_stock WHERE stockno = c.stock_no)"},
        {"t_semigoods", "m.code = c.item_code", "半製品", "(SELECT cellflag FROM t_stock WHERE stockno = c.stock_no)"}};
    std::string sql;
    for (const M& m : masters) {
        const std::string t = std::string("coalesce(") + m.track + ", '')";
        const std::string mark = "CASE WHEN " + t + " = '1' THEN '+' ELSE '' END";
        // A scalar subquery keeps a line without a stock row and gives NULL for it, which
        // normalisedRows turns into an empty field. The fixture must hold at most one stock row
        // for each combination compared here, since PostgreSQL rejects a scalar subquery that
        // returns two.
        const std::string book =
            "(SELECT d.realnum FROM t_detail d WHERE d.stock_no = c.stock_no AND d.cellno = c.cell_no AND "
            "d.item_code = c.item_code AND d.item_type = c.item_type AND d.lotno = c.lotno)";
        const std::string reason = "coalesce((SELECT name FROM t_reason WHERE code = c.reason_code), '')";
        const std::string status = "coalesce(c.status, '0')";
        // The two lists differ in field order as well as content. The results form carries the
        // count and has the book stock as field 8; the instruction form has no count, ends with
        // the book stock, and blanks period and mix number on tracked lines, whose values belong
        // to the single lots.
        const std::string fields = results ? mark + ", c.item_code, c.item_type, m.name, c.stock_no, '" + m.kind +
                                                 "', c.cell_no, " + book + ", c.realnum, c.lotno, c.reason_code, " +
                                                 reason + ", c.period, c.mix_no, c.indexno, " + status + ", " + t
                                           : mark + ", c.item_code, c.item_type, m.name, c.lotno, c.stock_no, '" +
                                                 m.kind + "', c.cell_no, c.reason_code, " + reason + ", CASE WHEN " +
                                                 t + " = '1' THEN '' ELSE c.period END, CASE WHEN " + t +
                                                 " = '1' THEN '' ELSE c.mix_no END, "
                                                 "c.indexno, " +
                                                 status + ", " + t + ", " + book;
        // The selections are joined into one statement so that a single sort runs over all three
        // masters.
        if (!sql.empty()) sql += " UNION ";
        sql +=
            "SELECT " + fields + " FROM t_check c, " + m.table + " m WHERE " + m.on + " AND m.name <> '' AND " + where;
    }
    // Ordinals are used because the sort of a UNION refers to its output columns. Both forms sort
    // by line number, lot, code, type and kind; these are fields 15, 10, 2, 3, 6 of the results
    // and 13, 5, 2, 3, 7 of the instruction list. Adding or moving a field above means renumbering
    // here.
    return sql + (results ? " ORDER BY 15, 10, 2, 3, 6" : " ORDER BY 13, 5, 2, 3, 7");
}

// stockFilter is what the class gets in SeachStockNo; oracleWhere states the same selection by
// hand, with c as the alias of t_check.
struct ListCase {
    const char* name;
    bool results;
    const char* stockFilter;
    const char* oracleWhere;
};

const ListCase kLists[] = {
    {"ResultsWholeStocktaking", true, "", "c.orderno = 'S1'"},
    {"InstructionWholeStocktaking", false, "", "c.orderno = 'S1'"},
    // A warehouse's own lines, and unprocessed tracked lines elsewhere
    // whose item has stock in it (line 1 of P1 at 01 has stock at 02).
    {"ResultsOneWarehouse", true, "02",
     "c.orderno = 'S1' AND (c.stock_no = '02' OR (coalesce(c.status, '0') = '0' AND c.item_code = 'P1'))"},
    {"InstructionOneWarehouse", false, "01", "c.orderno = 'S1' AND c.stock_no = '01'"},
};

class Lists : public CheckTest<std::tuple<Dialect, ListCase>> {
protected:
    void SetUp() override
    {
        CheckTest::SetUp();
        if (db_) fillStocktaking([this](const std::string& sql) { db_->exec(sql); });
    }
};

TEST_P(Lists, EqualTheIndependentQuery)
{
    const ListCase& c = std::get<1>(GetParam());
    check_.OrderNo = "S1";
    check_.SeachStockNo = c.stockFilter;
    const Rows expected = oracle(oracleLines(c.results, c.oracleWhere));
    // Without this check two empty answers would count as equal and the case would prove nothing.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(check_.GetDatList(c.results), static_cast<std::int32_t>(expected.size()));
    // Rows are compared in sequence, so the sort order is tested along with the values.
    EXPECT_EQ(result(), expected);
}

INSTANTIATE_TEST_SUITE_P(Check, Lists, onBothDatabases(kLists), frame::testing::dialectAndCaseName);

TEST_P(Queries, GetDatListOfANumberWithoutLinesWritesTheHeadingAlone)
{
    check_.OrderNo = "S9";
    EXPECT_EQ(check_.GetDatList(true), 0);
    EXPECT_TRUE(resultLines().empty());
    // resultLines() is empty for a file with no data rows, so the raw bytes are needed to show
    // that a heading was written.
    EXPECT_NE(resultBytes(), "");
}

TEST_P(Queries, GetDatListDropsPartsWithoutANameAndShowsTheBookStock)
{
    check_.OrderNo = "S1";
    ASSERT_EQ(check_.GetDatList(true), 6);
    const Rows r = result();
    for (const auto& row : r) EXPECT_NE(row[1], "PX");
    // Line 1 lot L1: book stock 7 from its stock row; lot L2 has none.
    EXPECT_EQ(r[0][7], "7");
    // The stock row must match by lot too: P1 has stock at 01/A-01, but under L1, so the field of
    // L2 stays empty instead of showing 7.
    EXPECT_EQ(r[1][7], "");
    EXPECT_EQ(r[0][0], "+");
    EXPECT_EQ(r[1][15], "0");  // a missing status reads as not processed
}

// An empty text leaves that condition unset, so a case with four empty texts asks for every
// confirmed line.
struct ConfirmedCase {
    const char* name;
    const char* from;
    const char* to;
    const char* orderno;
    const char* item;
    std::vector<std::string> lines;  // line numbers listed, in order
};

const ConfirmedCase kConfirmed[] = {
    {"OneDayAtAnyTime", "2026-02-02", "2026-02-02", "", "", {"2", "3", "4"}},
    {"FromADayOn", "2026-02-02", "", "S2", "", {"2", "3", "4", "5"}},
    {"UpToADay", "", "2026-02-01", "", "", {"1"}},
    {"OneItem", "", "", "", "P2", {"2", "3"}},
    {"EveryConfirmedLineWithAName", "", "", "", "", {"1", "2", "3", "4", "5", "6"}},
};

class Confirmed : public CheckTest<std::tuple<Dialect, ConfirmedCase>> {
protected:
    void SetUp() override
    {
        CheckTest::SetUp();
        if (db_) fillStocktaking([this](const std::string& sql) { db_->exec(sql); });
    }
};

TEST_P(Confirmed, SDatListLinesAndFields)
{
    const ConfirmedCase& c = std::get<1>(GetParam());
    check_.SearchDate = c.from;
    check_.SearchDate2 = c.to;
    check_.OrderNo = c.orderno;
    check_.Item_Code = c.item;
    EXPECT_EQ(check_.SDatList(), static_cast<std::int32_t>(c.lines.size()));
    std::vector<std::string> lines;
    const Rows r = result();
    // Field 15 is csearch::kLine less one, as the grid's column 0 is not in the file; the other
    // indexes below follow the same rule.
    for (const auto& row : r) lines.push_back(row[15]);
    EXPECT_EQ(lines, c.lines);
    for (const auto& row : r) {
        // These checks apply only where the case lists the line; the comparison of line numbers
        // above ensures that the expected ones are present.
        if (row[1] == "S2" && row[15] == "2") {
            EXPECT_EQ(row[10], "4");  // 4.5 as a whole number, cut
            EXPECT_EQ(row[12], "20260202");
            EXPECT_EQ(row[18], "山田");
        }
        if (row[15] == "4") {
            // The operator 'nobody' has no row in t_person. The line must still be listed, with an
            // empty name, so a plain inner join to the persons would lose it.
            EXPECT_EQ(row[18], "");  // no such person
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Check, Confirmed, onBothDatabases(kConfirmed), frame::testing::dialectAndCaseName);

TEST_P(Queries, GetDiffDataEqualsTheIndependentQuery)
{
    check_.SearchDate = "2026-02-01";
    check_.SearchDate2 = "2026-02-03";
    // The confirmation text differs by database: PostgreSQL shows the time to the second, SQLite
    // the day alone.
    const std::string date = server() ? "to_char(c.realdate, 'YYYY-MM-DD HH24:MI:SS')" : "substr(c.realdate, 1, 10)";
    const std::string sql =
        "SELECT code, type, name, lot, o, r, r - o, p, p * r, d FROM ("
        "SELECT c.item_code AS code, c.item_type AS type, m.name AS name, c.lotno AS lot, c.oldnum AS o, "
        "c.realnum AS r, m.price AS p, " +
        date +
        " AS d FROM t_check c, t_item m, t_stock s WHERE m.code = c.item_code AND m.type = c.item_type AND "
        "s.stockno = c.stock_no AND s.flag1 = '0' AND m.name <> '' AND c.status >= '3' AND c.realnum <> c.oldnum "
        "UNION ALL SELECT c.item_code, c.item_type, m.name, c.lotno, c.oldnum, c.realnum, 0, " +
        date +
        " FROM t_check c, t_goods m, t_stock s WHERE m.code = c.item_code AND s.stockno = c.stock_no AND "
        "s.flag1 = '2' AND c.status >= '3' AND c.realnum <> c.oldnum "
        "UNION ALL SELECT c.item_code, c.item_type, m.name, c.lotno, c.oldnum, c.realnum, 0, " +
        date +
        " FROM t_check c, t_semigoods m, t_stock s WHERE m.code = c.item_code AND s.stockno = c.stock_no AND "
        "s.flag1 = '1' AND c.status >= '3' AND c.realnum <> c.oldnum) x ORDER BY 1, 2, 3, 4, 5, 6";
    const Rows expected = oracle(sql);
    // Four rows are P1, P2, G1 and S1 of S2. Fixing the number keeps a change to the fixture from
    // quietly emptying the comparison.
    ASSERT_EQ(expected.size(), 4u);
    EXPECT_EQ(check_.GetDiffData(), 4);
    EXPECT_EQ(result(), expected);
}

TEST_P(Queries, GetDiffDataDifferenceAndAmountOfTheCount)
{
    check_.SearchDate = "2026-02-01";
    check_.SearchDate2 = "2026-02-03";
    ASSERT_EQ(check_.GetDiffData(), 4);
    const Rows r = result();
    // G1: 5 booked, 2 counted; P1: 7 -> 9 at 10 each; P2: 6 -> 4.5; S1.
    EXPECT_EQ(r[0][0], "G1");
    // Fields 4 to 8 are booked, counted, difference, price and amount. The difference is counted
    // less booked: 2 - 5 = -3.
    EXPECT_EQ((std::vector<std::string>(r[0].begin() + 4, r[0].begin() + 9)),
              (std::vector<std::string>{"5", "2", "-3", "0", "0"}));
    // The amount is price times the counted quantity, not times the difference: 10 x 9 = 90, where
    // the difference of 2 would give 20.
    EXPECT_EQ((std::vector<std::string>(r[1].begin() + 4, r[1].begin() + 9)),
              (std::vector<std::string>{"7", "9", "2", "10", "90"}));
    // Quantities keep their decimals in this list, unlike the results inquiry, which cuts them:
    // 2.5 x 4.5 = 11.25.
    EXPECT_EQ((std::vector<std::string>(r[2].begin() + 4, r[2].begin() + 9)),
              (std::vector<std::string>{"6", "4.5", "-1.5", "2.5", "11.25"}));
    EXPECT_EQ(r[3][0], "S1");
    EXPECT_EQ(r[1][9], server() ? "2026-02-01 23:59:59" : "2026-02-01");
}

TEST_P(Queries, GetDiffDataForOutPutByConfirmationTime)
{
    // With no days set, all seven confirmed lines come out. Unlike GetDiffData this list keeps the
    // nameless PX and the line whose count equals its book stock (P2 with 6), and it shows the
    // operator's id, so 'nobody' appears as stored.
    EXPECT_EQ(check_.GetDiffDataForOutPut(), 7);
    std::vector<std::string> order;
    for (const auto& row : result()) order.push_back(row[0] + ":" + row[1] + ":" + row[2]);
    // The order follows the confirmation time, with the undated line of S1 last. SQLite sorts NULL
    // first and PostgreSQL last by default, so the statement has to settle that place itself to
    // pass on both.
    EXPECT_EQ(order, (std::vector<std::string>{"P1:9:u1", "P2:4.5:u1", "PX:1:u1", "P2:6:u1", "G1:2:nobody", "S1:12:u1",
                                               "P1:1:u1"}));
}

// Each run sets just the fields its look-up needs on a fresh object and answers text, with numbers
// converted, so that one comparison serves all cases.
struct LookupCase {
    const char* name;
    std::function<std::string(Cls_Check&)> run;
    const char* expected;
};

const LookupCase kLookups[] = {
    {"MaxIndexOfANewNumber",
     [](Cls_Check& c) {
         c.OrderNo = "S9";
         return std::to_string(c.GetMaxIndex());
     },
     "1"},
    {"MaxIndexAfterTheHighestLine",
     [](Cls_Check& c) {
         c.OrderNo = "S1";
         return std::to_string(c.GetMaxIndex());
     },
     "7"},
    {"OrderDate",
     [](Cls_Check& c) {
         c.OrderNo = "S2";
         return c.GetOrdDate();
     },
     "20260203"},
    {"OrderDateOfNoLine",
     [](Cls_Check& c) {
         c.OrderNo = "S9";
         return c.GetOrdDate();
     },
     ""},
    {"ConfirmedRowsOfALine",
     [](Cls_Check& c) {
         c.OrderNo = "S2";
         c.IIndex = 4;
         return std::to_string(c.GetRealNum());
     },
     "1"},
    {"UnknownItemName",
     [](Cls_Check& c) {
         c.StockType = "0";
         c.Item_Code = "ZZ";
         c.Item_Type = "T";
         // The answer starts with 1 or 0 for found or not, then a full-width colon and the name,
         // so an unknown item differs from an item whose name is empty.
         return c.GetItemName();
     },
     "0："},
    {"PartName",
     [](Cls_Check& c) {
         c.StockType = "0";
         c.Item_Code = "P1";
         c.Item_Type = "T";
         return c.GetItemName();
     },
     "1：部品一"},
    {"FinishedGoodName",
     [](Cls_Check& c) {
         c.StockType = "2";
         // No item type is set: goods are looked up by code alone.
         c.Item_Code = "G1";
         return c.GetItemName();
     },
     "1：製品一"},
    // '_' matches only itself: "P1" would come first as a pattern.
    {"PrefixUnderscoreMatchesOnlyItself",
     [](Cls_Check& c) {
         c.CompStr = "P_";
         return c.GetCompStr(1);
     },
     "P_1"},
    {"PrefixPercentMatchesOnlyItself",
     [](Cls_Check& c) {
         c.CompStr = "%";
         // No code starts with a percent sign, so nothing is found; taken as a pattern it would
         // match every item.
         return c.GetCompStr(1);
     },
     ""},
    {"ReasonByPrefix",
     [](Cls_Check& c) {
         c.CompStr = "30";
         // Both 3001 and 3002 start with 30; only the first by code is answered, with its name
         // after a full-width colon.
         return c.GetCompStr(7);
     },
     "3001：定期棚卸"},
    {"OtherColumnEmpty",
     [](Cls_Check& c) {
         c.CompStr = "P";
         return c.GetCompStr(3);
     },
     ""},
    {"StockDataOfThePart",
     [](Cls_Check& c) {
         c.Item_Code = "P1";
         c.Item_Type = "T";
         return c.GetStockData();
     },
     "01\tA-01\t1"},
    {"TrackFlag",
     [](Cls_Check& c) {
         c.Item_Code = "P1";
         c.Item_Type = "T";
         return c.GetTrackFlag();
     },
     "1"},
    {"PartsDefaultWarehouse",
     [](Cls_Check& c) {
         c.StockType = "0";
         c.Item_Code = "P2";
         c.Item_Type = "T";
         return c.GetDoubleStockNo(true);
     },
     "01"},
    {"GoodsWarehouseWhenItExists",
     [](Cls_Check& c) {
         c.StockType = "2";
         c.StockNo = "77";
         // With false the answer is a row count as text, and no warehouse 77 exists.
         return c.GetDoubleStockNo(false);
     },
     "0"},
    {"PartsDefaultCellWithSlot",
     [](Cls_Check& c) {
         c.StockType = "0";
         c.StockNo = "01";
         c.Item_Code = "P1";
         c.Item_Type = "T";
         return c.GetDoubleCellno(true);
     },
     "A-01\t1"},
    {"MixNoAtTheDefaultCell",
     [](Cls_Check& c) {
         c.StockNo = "01";
         c.CellNo = "A-01";
         c.Item_Code = "P1";
         c.Item_Type = "T";
         return c.GetMixNobyStockCell();
     },
     "1"},
    {"MixNoElsewhere",
     [](Cls_Check& c) {
         c.StockNo = "01";
         c.CellNo = "A-02";
         c.Item_Code = "P1";
         c.Item_Type = "T";
         // A-02 is a cell of warehouse 01 but not the default cell of P1, which is A-01, so there
         // is no mix number to give.
         return c.GetMixNobyStockCell();
     },
     ""},
    {"LotByPickingOrderFirst",
     [](Cls_Check& c) {
         c.StockType = "0";
         c.Item_Code = "P1";
         c.Item_Type = "T";
         // P1 has lots in three places; the first in picking order is answered as lot, warehouse
         // and cell, and A-00 comes before A-01.
         return c.GetLotData3(true, false);
     },
     "L9\t01\tA-00"},
};

class Lookups : public CheckTest<std::tuple<Dialect, LookupCase>> {
protected:
    void SetUp() override
    {
        CheckTest::SetUp();
        if (db_) fillStocktaking([this](const std::string& sql) { db_->exec(sql); });
    }
};

TEST_P(Lookups, Value)
{
    const LookupCase& c = std::get<1>(GetParam());
    EXPECT_EQ(c.run(check_), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Check, Lookups, onBothDatabases(kLookups), frame::testing::dialectAndCaseName);

// The returned row count is checked against the size of firstFields, so an entry is needed for
// every row, even where the field is empty.
struct FileCase {
    const char* name;
    std::function<std::int32_t(Cls_Check&)> run;
    std::vector<std::string> firstFields;  // field 1 of each row
};

const FileCase kFiles[] = {
    {"StocktakingNumbers", [](Cls_Check& c) { return c.GetDj(); }, {"S1", "S2"}},
    {"SemiFinishedFromATypedCode",
     [](Cls_Check& c) {
         c.StockType = "1";
         // The typed code is a starting point and not a prefix: S1 follows B in the order and is
         // listed, while AS comes before it and is not.
         return c.GetItemCode("", "B", true);
     },
     {"BS", "S1"}},
    {"SemiFinishedWithoutSearch",
     [](Cls_Check& c) {
         c.StockType = "1";
         // With search off the typed code is ignored and all three codes come back.
         return c.GetItemCode("", "B", false);
     },
     {"AS", "BS", "S1"}},
    {"PartsOfTheTypedWarehouse",
     [](Cls_Check& c) {
         c.StockType = "0";
         // The warehouse is passed as the screen shows it, number and name together, and has to be
         // cut at the full-width colon. P_1 comes last because the order is by byte: the
         // underscore (0x5F) follows X (0x58).
         return c.GetItemCode("01：部品倉庫", "", false);
     },
     {"P1", "P2", "PX", "P_1"}},
    {"FinishedGoodsWithStockInTheWarehouse",
     [](Cls_Check& c) {
         c.StockType = "2";
         c.StockNo = "02";
         return c.GetItemCode("", "", false);
     },
     {"G1"}},
    {"StocktakingReasonsOnly", [](Cls_Check& c) { return c.GetReasonData(); }, {"3001", "3002"}},
    // Warehouse 01 picks by cell.
    {"LotsByCell",
     [](Cls_Check& c) {
         c.StockType = "0";
         c.Item_Code = "P1";
         c.Item_Type = "T";
         return c.GetLotData2(true, false);
     },
     {"L9", "L1", "L7"}},
    {"ExistingLotsOfTheItem",
     [](Cls_Check& c) {
         c.Item_Code = "P1";
         c.Item_Type = "T";
         return c.GetExsitLotNo();
     },
     // By warehouse, cell and lot, the order the lot rows list them in.
     {"L9", "L1", "L7"}},
    {"NoLotsGiveTheDefaultPlace",
     [](Cls_Check& c) {
         c.Item_Code = "P_1";
         c.Item_Type = "T";
         // P_1 has no stock row. The answer is then one row with an empty lot and not an empty
         // list, so a caller cannot take a count of 1 to mean that a lot exists.
         return c.GetExsitLotNo();
     },
     {""}},
    {"LotLinesOfTrackedParts",
     [](Cls_Check& c) {
         c.OrderNo = "S1";
         return c.GetLotData();
     },
     {"1", "1", "6"}},
    {"LotsOfOneLine",
     [](Cls_Check& c) {
         c.OrderNo = "S1";
         c.IIndex = 1;
         return c.GetLotData1();
     },
     {"L1", "L2"}},
    // Line 1 at 01/A-01 has its lots; P2's line is not tracked.
    {"AllLotsAtACell",
     [](Cls_Check& c) {
         c.OrderNo = "S1";
         c.StockNo = "01";
         c.CellNo = "A-01";
         return c.GetAllLotNo();
     },
     {"0", "0"}},
    {"CellsOfTheWarehouseItems",
     [](Cls_Check& c) {
         c.StockType = "0";
         c.StockNo = "01";
         // The first field is empty in each row, so what this case really tests is the number of
         // rows.
         return c.GetCellData();
     },
     {"", "", ""}},
};

class Files : public CheckTest<std::tuple<Dialect, FileCase>> {
protected:
    void SetUp() override
    {
        CheckTest::SetUp();
        if (db_) fillStocktaking([this](const std::string& sql) { db_->exec(sql); });
    }
};

TEST_P(Files, Rows)
{
    const FileCase& c = std::get<1>(GetParam());
    EXPECT_EQ(c.run(check_), static_cast<std::int32_t>(c.firstFields.size()));
    std::vector<std::string> first;
    for (const auto& row : result()) first.push_back(row[0]);
    EXPECT_EQ(first, c.firstFields);
}

INSTANTIATE_TEST_SUITE_P(Check, Files, onBothDatabases(kFiles), frame::testing::dialectAndCaseName);
struct DayCase {
    const char* name;
    const char* a;
    const char* b;
    bool sameDay;
};

// The second case is one second apart across midnight, which fails a test by elapsed time; the
// third shares month and day, which fails a test that ignores the year.
const DayCase kDays[] = {
    {"SameDayAnyTime", "2026-02-03 00:00:00", "2026-02-03 23:59:59", true},
    {"MidnightIsTheNextDay", "2026-02-03 23:59:59", "2026-02-04 00:00:00", false},
    {"OtherYear", "2025-02-03 10:00:00", "2026-02-03 10:00:00", false},
};

class DayForms : public CheckTest<std::tuple<Dialect, DayCase>> {};

// The date forms of the statements on a bound time: the day key, the
// confirmation text and the calendar-day test.
TEST_P(DayForms, OnBoundTimes)
{
    const DayCase& c = std::get<1>(GetParam());
    const auto at = [](const char* t) { return frame::SqlValue::timestamp(std::string(t)); };
    std::string row;
    // The values are bound by position: one for the key, one for the text and two for the day
    // test. They fit only while each form writes its argument exactly once and in the order given;
    // a form that repeated its expression would shift the rest.
    ASSERT_GE(frame::RunSql(frame::program().DbConnection,
                            "SELECT " + Cls_Check::CheckYmdText("?") + ", " + Cls_Check::CheckDateText("?") +
                                ", CASE WHEN " + Cls_Check::CheckSameDay("?", "?") + " THEN 'same' ELSE 'other' END",
                            {at(c.a), at(c.a), at(c.a), at(c.b)}, row, frame::kPlainBuffer),
              1);
    const std::string a = c.a;
    // Year, month and day are cut from fixed positions, so 2026-02-03 10:00:00 gives 20260203.
    const std::string key = a.substr(0, 4) + a.substr(5, 2) + a.substr(8, 2);
    const std::string text = server() ? a : a.substr(0, 10);
    EXPECT_EQ(row.substr(0, row.find('\n')), key + "\t" + text + "\t" + (c.sameDay ? "same" : "other"));
}

INSTANTIATE_TEST_SUITE_P(Check, DayForms, onBothDatabases(kDays), frame::testing::dialectAndCaseName);
INSTANTIATE_TEST_SUITE_P(Check, Queries, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// Every list gives the same data lines, byte for byte, on both databases.
TEST(CheckBothDatabases, ListsGiveTheSameRows)
{
    // The test needs both databases at once and is skipped when they are not available; the master
    // rows and lines are then written alike to each.
    BOTH_DATABASES_OR_SKIP(both);
    for (const char* sql : kMasterData) both.exec(sql);
    fillStocktaking([&](const std::string& sql) { both.exec(sql); });
    const std::function<void(Cls_Check&)> runs[] = {
        [](Cls_Check& c) {
            c.OrderNo = "S1";
            c.GetDatList(true);
        },
        [](Cls_Check& c) {
            c.OrderNo = "S1";
            c.SeachStockNo = "02";
            c.GetDatList(false);
        },
        [](Cls_Check& c) {
            // Only the first day is set, so the range is open at its end.
            c.SearchDate = "2026-02-01";
            c.SDatList();
        },
        [](Cls_Check& c) {
            c.StockType = "0";
            c.Item_Code = "P1";
            c.Item_Type = "T";
            c.GetLotData2(true, false);
        },
        [](Cls_Check& c) {
            c.OrderNo = "S1";
            c.StockNo = "01";
            c.CellNo = "A-01";
            c.GetAllLotNo();
        },
        [](Cls_Check& c) {
            c.StockType = "0";
            c.GetCellData();
        },
    };
    for (const auto& run : runs) {
        const auto on = [&](const platform::testing::TestDatabase& db) {
            // The heading line names the columns as each database does.
            const std::string bytes = resultFileOn(db, [&] {
                // The object is made inside the callback because it copies the program's
                // connection when constructed; one made earlier would go on using another
                // database.
                Cls_Check c;
                run(c);
            });
            // If the file had no line break, find would give npos and adding 1 would wrap to 0, so
            // the whole text would be compared.
            return bytes.substr(bytes.find('\n') + 1);
        };
        // Raw bytes are compared here without normalising, so differences in trailing zeros,
        // padding or row order that other tests might smooth over show up as failures.
        EXPECT_EQ(on(*both.lite), on(*both.pg));
    }
}

}  // namespace
}  // namespace stocktaking
