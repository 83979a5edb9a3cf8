// The cell choice of goods-in on both databases, every location mode and
// mixing rule over a warehouse of 50 cells, some holding the part, some
// another part or another type, compared with a query written out for
// each case; the typed beginning, the left-out cells and the rules left for
// the screens.
#include "goodsin_fixture.h"

#include "platform/test_cases.h"
#include "warehouse/stores/stock.h"

#include <algorithm>

namespace goodsin {
namespace {

using namespace goodsin::testing;

// A case holds the rules as flags and the right answer as SQL that runs on the same tables after
// the call. The field warehouse picks the t_stock row that gets the flags, while stockNo is what
// the line carries; they differ where the line names 05 and the rules are set on 03.
struct CellCase {
    std::string name;
    std::string warehouse;  // whose rules the case sets
    // In the cases cellflag 0 ties a part to its own cell and 1 leaves the cell free; mixflag 0 is
    // no mixing, 1 mixing and 2 by lot. A cellflag of 2 matches no rule and must offer no cell.
    int cellflag, mixflag;
    // With an empty stockNo a part falls back on its default warehouse, here 03. A blank after a
    // comma in celllist is ignored: "C00, C01,C49" leaves out three cells, so 47 of 50 remain.
    std::string item, lot, stockNo, typed, celllist;
    // The first column is compared with duplicates included, so a query needs DISTINCT exactly
    // where two mix slots of a cell must give one row.
    std::string expected;  // the cells, as a query of their own
};
WMS_CASE_PRINTS_NAME(CellCase)

constexpr const char* kEmptyCell =
    "NOT EXISTS (SELECT 1 FROM t_detail d WHERE d.stock_no = t.stock_no AND d.cellno = t.cellno)";

class LocationChoiceTest : public GoodsInTest<std::tuple<Dialect, CellCase>> {
protected:
    void SetUp() override
    {
        GoodsInTest::SetUp();
        // The base set-up can end with db_ null, and the inserts below would then dereference it.
        if (!db_) return;
        // Here flag1 2 makes 04 a goods warehouse. 05 keeps its flags 1 and 1, since the cases
        // update 03 or 04; rules read from 05 instead of 03 therefore show up in the case with
        // mixflag 0.
        db_->exec(
            "INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1) VALUES "
            "('03', '部品棚', '2', '1', '1', '0'), ('04', '製品棚', '9', '1', '1', '2'), "
            "('05', '予備棚', '2', '1', '1', '0')");
        // Both cells of 05 are empty and have one slot, so free mixing and no mixing must list the
        // same D00 and D01. The cases for 05 tell which warehouse is read, not which cells are
        // refused.
        db_->exec("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('05', 'D00', '1'), ('05', 'D01', '1')");
        // The own cells C30 and C31 exist but hold no stock; the stock of P1 and Q1 lies in other
        // cells. This lets the fixed cases show that the lot is compared with the part's stock
        // outside its own cell.
        db_->exec(
            "INSERT INTO t_item (code, type, name, trackflag, stock_no, cellno, deleteflag) VALUES "
            "('P1', 'A', '部品一', '1', '03', 'C30', '0'), ('Q1', 'A', '部品二', '0', '03', 'C31', '0')");
        // 03 ends up with P1 type A in C00 to C09, Q1 in C10 to C19, P1 type B in C20 to C24, and
        // C25 to C49 empty. 04 has GD1 in G00 to G09, GD2 in G10 to G14 and the rest empty. The
        // case table relies on these limits.
        for (int i = 0; i < 50; ++i) {
            // Two digits keep the names equally long, so the typed beginning C1 fits C10 to C19,
            // ten cells, and no cell is named just C1.
            const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
            // Slot 1 goes to each cell; C00 to C02 and C40 get a second one below, so 03 has 54
            // rows for 50 cells.
            db_->exec("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('03', 'C" + n + "', '1'), ('04', 'G" + n +
                      "', '1')");
            // Two mix slots in some cells, empty and occupied.
            if (i < 3 || i == 40)
                db_->exec("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('03', 'C" + n + "', '2')");
            std::string holder;
            if (i < 10)
                holder = "'P1', 'A', 'L1'";
            else if (i < 20)
                holder = "'Q1', 'A', 'L1'";
            else if (i < 25)
                holder = "'P1', 'B', 'L1'";
            // An empty holder would leave a gap in the VALUES list and break the insert. Skipping
            // it is also what makes C25 to C49 empty, because a cell counts as empty when it has
            // no t_detail row.
            if (!holder.empty())
                db_->exec(
                    "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) VALUES "
                    "('03', 'C" +
                    n + "', " + holder + ", 1)");
            // The goods lie here under type X while the test sets Item_Type to A, so the cells of
            // GD1 are found only if goods are matched by code without the type.
            if (i < 15)
                db_->exec(std::string("INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) "
                                      "VALUES ('04', 'G") +
                          n + "', '" + (i < 10 ? "GD1" : "GD2") + "', 'X', 'L1', 1)");
        }
    }
    // Sorts its own copy, since the order of the cells is not compared. Duplicates stay, so a cell
    // listed twice still differs from the same cell listed once.
    std::vector<std::string> sorted(std::vector<std::string> v) const
    {
        std::sort(v.begin(), v.end());
        return v;
    }
};

TEST_P(LocationChoiceTest, OffersTheCellsItsRulesAllow)
{
    const CellCase& c = std::get<1>(GetParam());
    // The flags must be in the table before GetCellnoEx runs, because the rules it hands back are
    // expected to equal them.
    db_->exec("UPDATE t_stock SET cellflag = '" + std::to_string(c.cellflag) + "', mixflag = '" +
              std::to_string(c.mixflag) + "' WHERE stockno = '" + c.warehouse + "'");
    in_->Item_Code = c.item;
    in_->Item_Type = "A";
    in_->LotNo = c.lot;
    in_->StockNo = c.stockNo;
    const LocationChoice choice = in_->GetCellnoEx(c.typed, c.celllist);
    std::vector<std::string> want;
    for (const auto& r : db_->query(c.expected)) want.push_back(r.at(0));
    // Without mixing the count is one per empty slot, not per cell: the 25 empty cells of 03 and
    // the second slot of C40 give 26.
    EXPECT_EQ(choice.count, static_cast<std::int32_t>(want.size()));
    EXPECT_EQ(sorted(resultLines()), sorted(want));
    // Asserted because the next lines dereference the optional. The rules must come back even when
    // no cell is offered, as for cellflag 2.
    ASSERT_TRUE(choice.rules.has_value());
    EXPECT_EQ(choice.rules->cellflag, c.cellflag);
    EXPECT_EQ(choice.rules->mixflag, c.mixflag);
    EXPECT_EQ(choice.rules->goods, c.warehouse == "04");
}

// DISTINCT folds the slots of a cell into one row, so "1 = 1" gives 50 cells from 54 rows. The
// no-mixing case for parts writes its query without this helper, to keep C40 twice.
std::string partsCells(const std::string& where)
{
    return "SELECT DISTINCT t.cellno FROM t_total t WHERE t.stock_no = '03' AND " + where;
}
std::string goodsCells(const std::string& where)
{
    return "SELECT DISTINCT t.cellno FROM t_total t WHERE t.stock_no = '04' AND " + where;
}
// A valid query without rows, so that cases offering no cell pass through the same comparison and
// expect a count of 0.
const std::string kNone = "SELECT cellno FROM t_total WHERE 1 = 0";
const std::string kOwnCell = "SELECT 'C30'";
// Code and type must both match, so C20 to C24 with P1 of type B stay out. Together with the empty
// cells this gives 10 + 25 = 35 cells for P1; lot L7 lies in none of them, and they are expected
// all the same.
const std::string kPartHere =
    "EXISTS (SELECT 1 FROM t_detail d WHERE d.stock_no = t.stock_no AND d.cellno = t.cellno AND d.item_code = 'P1' "
    "AND d.item_type = 'A')";
// No type is compared here, unlike for parts. With the empty cells it gives 10 + 35 = 45 cells for
// GD1.
const std::string kGoodsHere =
    "EXISTS (SELECT 1 FROM t_detail d WHERE d.stock_no = t.stock_no AND d.cellno = t.cellno AND d.item_code = 'GD1')";

// The strings above must stay above this table, because globals of one source file are initialised
// in the order they are written. In the fixed cases without mixing, P1 is in stock as L1, so L1
// gets C30 and L9 gets nothing although C30 itself is empty; with mixing or by lot, L9 gets C30
// too. Goods without mixing get the 35 empty cells when free, and also the ten cells of GD1 when
// fixed.
const CellCase kCellCases[] = {
    {"PartsFreeMixingEveryCellOfTheDefaultWarehouse", "03", 1, 1, "P1", "L1", "", "", "", partsCells("1 = 1")},
    // The line's own warehouse, not the part's default one, gives the cells.
    {"PartsFreeMixingCellsOfTheLineWarehouse", "03", 1, 1, "P1", "L1", "05", "", "",
     "SELECT cellno FROM t_total WHERE stock_no = '05'"},
    {"PartsFreeNoMixingCellsOfTheLineWarehouse", "03", 1, 0, "P1", "L1", "05", "", "",
     "SELECT cellno FROM t_total WHERE stock_no = '05'"},
    {"PartsFreeByLotEmptyCellsAndCellsOfThePart", "03", 1, 2, "P1", "L7", "03", "", "",
     partsCells(std::string("(") + kEmptyCell + " OR " + kPartHere + ")")},
    {"PartsFreeByLotOtherPartsOnlyEmptyCells", "03", 1, 2, "Q1", "L7", "03", "", "",
     partsCells(std::string("(") + kEmptyCell +
                " OR EXISTS (SELECT 1 FROM t_detail d WHERE d.stock_no = t.stock_no AND d.cellno = t.cellno AND "
                "d.item_code = 'Q1' AND d.item_type = 'A'))")},
    // Each empty mix slot is one row.
    {"PartsFreeNoMixingEmptyCellsOnly", "03", 1, 0, "P1", "L1", "", "", "",
     std::string("SELECT t.cellno FROM t_total t WHERE t.stock_no = '03' AND ") + kEmptyCell},
    {"PartsFixedNoMixingOwnCellWithStockOfTheLot", "03", 0, 0, "P1", "L1", "", "", "", kOwnCell},
    {"PartsFixedNoMixingNoCellWithStockOfAnotherLot", "03", 0, 0, "P1", "L9", "", "", "", kNone},
    {"PartsFixedNoMixingOwnCellOfAnotherPart", "03", 0, 0, "Q1", "L1", "", "", "", "SELECT 'C31'"},
    {"PartsFixedMixingOwnCell", "03", 0, 1, "P1", "L9", "", "", "", kOwnCell},
    {"PartsFixedByLotOwnCell", "03", 0, 2, "P1", "L9", "", "", "", kOwnCell},
    {"PartsTypedBeginning", "03", 1, 1, "P1", "L1", "", "C1", "", partsCells("t.cellno LIKE 'C1%'")},
    {"PartsLeftOutCells", "03", 1, 1, "P1", "L1", "", "", "C00, C01,C49",
     partsCells("t.cellno NOT IN ('C00', 'C01', 'C49')")},
    {"PartsOwnCellLeftOut", "03", 0, 1, "P1", "L1", "", "", "C30", kNone},
    {"PartsUnknownRuleNoCell", "03", 2, 1, "P1", "L1", "", "", "", kNone},
    {"GoodsFreeMixingEveryCell", "04", 1, 1, "GD1", "", "04", "", "", goodsCells("1 = 1")},
    {"GoodsFreeByLotEmptyOrSameCode", "04", 1, 2, "GD1", "", "04", "", "",
     goodsCells(std::string("(") + kEmptyCell + " OR " + kGoodsHere + ")")},
    {"GoodsFreeNoMixingEmpty", "04", 1, 0, "GD1", "", "04", "", "", goodsCells(kEmptyCell)},
    {"GoodsFixedNoMixingEmptyOrSameCode", "04", 0, 0, "GD1", "", "04", "", "",
     goodsCells(std::string("(") + kEmptyCell + " OR " + kGoodsHere + ")")},
    {"GoodsFixedMixingEveryCell", "04", 0, 1, "GD1", "", "04", "", "", goodsCells("1 = 1")},
    {"GoodsFixedByLotEveryCell", "04", 0, 2, "GD1", "", "04", "", "", goodsCells("1 = 1")},
    // The typed beginning narrows parts warehouses only.
    {"GoodsIgnoreTheTypedBeginning", "04", 1, 1, "GD1", "", "04", "G4", "G00", goodsCells("t.cellno <> 'G00'")},
};

INSTANTIATE_TEST_SUITE_P(BothDatabases, LocationChoiceTest, onBothDatabases(kCellCases), DialectCaseName());

// The cell proposal of the instruction screens: the part's code, its own
// line's cell first when asked, one cell or a list of distinct cells.
struct ProposalCase {
    std::string name;
    int cellflag, mixflag;
    std::string lot, targetNo;
    // With getFirst or getDefault set the answer is a text in choice.text; with both off it is a
    // list in the result file. The field expected is read accordingly, as plain text or as SQL.
    bool getFirst, getDefault;
    std::string expected;  // the list as a query of its own, or the text answered
    // False where an answer comes back without rules: the line's own cell, and goods, which the
    // case marks with targetNo 2.
    bool hasRules = true;
};
WMS_CASE_PRINTS_NAME(ProposalCase)

class CellProposal : public GoodsInTest<std::tuple<Dialect, ProposalCase>> {};

TEST_P(CellProposal, ProposesByThePartsCode)
{
    const ProposalCase& c = std::get<1>(GetParam());
    db_->exec("INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1) VALUES ('03', 'x', '2', '" +
              std::to_string(c.cellflag) + "', '" + std::to_string(c.mixflag) + "', '0')");
    db_->exec(
        "INSERT INTO t_item (code, type, name, trackflag, stock_no, cellno, deleteflag) VALUES "
        "('P1', 'A', 'p', '1', '03', 'C30', '0')");
    // C06 has two slots and must still be proposed once, and Z01 of warehouse 01 must not appear
    // for 03. Once C05 is occupied below, the empty cells are C06 and C30, and a single cell asked
    // for is C06.
    db_->exec(
        "INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('03', 'C05', '1'), ('03', 'C06', '1'), "
        "('03', 'C06', '2'), ('03', 'C30', '1'), ('01', 'Z01', '1')");
    // Stock of the code under another type.
    db_->exec(
        "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) VALUES "
        "('03', 'C05', 'P1', 'B', 'L1', 1)");
    db_->exec(
        "INSERT INTO t_input (orderno, indexno, typeflag, item_code, item_type, lotno, stock_no, cell_no) "
        "VALUES ('IN1', 1, '0', 'P1', 'A', 'L1', '03', 'C05'), ('IN1', 1, '0', 'P1', 'A', 'L2', '03', 'Z01')");
    in_->OrderNo = "IN1";
    in_->IIndex = 1;
    in_->Item_Code = "P1";
    in_->Item_Type = "A";
    in_->LotNo = c.lot;
    in_->StockNo = "03";
    in_->TargetNo = c.targetNo;
    const LocationChoice choice = in_->GetDoubleCellno(c.getFirst, c.getDefault, "");
    ASSERT_EQ(choice.rules.has_value(), c.hasRules);
    if (c.hasRules) {
        EXPECT_EQ(choice.rules->mixflag, c.mixflag);
    }
    // In these two modes expected is a text such as C06, which would fail as a query, so the test
    // ends before running it.
    if (c.getFirst || c.getDefault) {
        EXPECT_EQ(choice.text, c.expected);
        return;
    }
    std::vector<std::string> want;
    for (const auto& r : db_->query(c.expected)) want.push_back(r.at(0));
    // Sorting levels out the order and nothing else: a repeated C06 would turn the three cells of
    // EveryCellOnce into four rows and fail.
    std::sort(want.begin(), want.end());
    std::vector<std::string> got = resultLines();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(choice.count, static_cast<std::int32_t>(want.size()));
    EXPECT_EQ(got, want);
}

// In the fixed cases the one stock row of P1 is type B while the line says type A. L1 equals the
// lot held and gives C30; L9 does not and gives an empty text, with the rules still returned.
const ProposalCase kProposalCases[] = {
    {"EveryCellOnce", 1, 1, "L1", "0", false, false, "SELECT DISTINCT cellno FROM t_total WHERE stock_no = '03'"},
    {"EmptyCellsOnce", 1, 0, "L1", "0", false, false, "SELECT 'C06' UNION SELECT 'C30'"},
    {"OneCellOfAFreeWarehouse", 1, 0, "L1", "0", true, false, "C06"},
    // Stock of the code in another type counts: lot L1 is held, L9 is not.
    {"OwnCellWhileTheCodeHoldsTheLot", 0, 0, "L1", "0", true, false, "C30"},
    {"NoOwnCellWhileTheCodeHoldsAnotherLot", 0, 0, "L9", "0", true, false, ""},
    // The line's cell in the warehouse, not the one of another warehouse.
    {"TheLinesOwnCellFirst", 1, 1, "L1", "0", false, true, "C05\tL1", false},
    {"GoodsHaveNoDefaultLocation", 1, 1, "L1", "2", true, false, "", false},
};

INSTANTIATE_TEST_SUITE_P(BothDatabases, CellProposal, onBothDatabases(kProposalCases), DialectCaseName());

// The mix number of a line: "1" only at the part's own location.
class OwnLocation : public GoodsInTest<Dialect> {};

TEST_P(OwnLocation, IsTheExactPair)
{
    // The part is marked deleted, and its location must count all the same.
    db_->exec(
        "INSERT INTO t_item (code, type, name, stock_no, cellno, deleteflag) VALUES "
        "('P1', 'A', 'p', '03', 'C30', '1')");
    in_->Item_Code = "P1";
    in_->Item_Type = "A";
    // One pair agrees in both values, the others miss by the cell or by the warehouse. Comparing
    // just one of the two values would answer 1 twice.
    const std::pair<std::string, std::string> places[] = {{"03", "C30"}, {"03", "C31"}, {"01", "C30"}};
    std::string got;
    for (const auto& [stock, cell] : places) {
        in_->StockNo = stock;
        in_->CellNo = cell;
        got += "[" + in_->GetMixNobyStockCell() + "]";
    }
    EXPECT_EQ(got, "[1][][]");
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, OwnLocation, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

// Without a parts warehouse for the part and without a goods warehouse
// StockNo, nothing is offered and the screens' rules stay.
class LocationChoiceWithoutRules : public GoodsInTest<Dialect> {};

TEST_P(LocationChoiceWithoutRules, OffersNothingAndKeepsTheRules)
{
    in_->Item_Code = "NONE";
    in_->StockNo = "01";  // a parts warehouse
    const LocationChoice choice = in_->GetCellnoEx("", "");
    EXPECT_EQ(choice.count, 0);
    // An absent value, not a set of zeros, tells the caller to keep its rules. A count of 0 alone
    // does not say so, since rules that allow no cell give 0 as well.
    EXPECT_FALSE(choice.rules.has_value());
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, LocationChoiceWithoutRules,
                         ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace goodsin

namespace goodsin {
namespace {

using namespace goodsin::testing;

// Warehouses like the item's: parts by equal rules whatever goods a
// warehouse holds, goods by their kind; the default filled in first.
struct StockCase {
    std::string name;
    std::string tableName, stockNo;
    bool getFirst;
    std::string answer;  // StockNo afterwards, ":", the count or the text, ":", the list
};
WMS_CASE_PRINTS_NAME(StockCase)

class WarehouseChoice : public GoodsInTest<std::tuple<Dialect, StockCase>> {};

TEST_P(WarehouseChoice, ListsTheWarehousesLikeTheItems)
{
    const StockCase& c = std::get<1>(GetParam());
    // 11, 12 and 13 share all three rule flags although 13 holds goods; 14 differs from them in
    // mixflag alone. 13 and 15 have the same flag1 but different rules, so grouping by rules and
    // grouping by kind give different lists.
    db_->exec(
        "INSERT INTO t_stock (stockno, name, type, cellflag, fifoflag, mixflag, flag1) VALUES "
        "('11', 'a', '2', '0', '1', '0', '0'), ('12', 'b', '2', '0', '1', '0', '0'), "
        "('13', 'c', '9', '0', '1', '0', '2'), ('14', 'd', '2', '0', '1', '1', '0'), "
        "('15', 'e', '9', '1', '0', '1', '2'), ('16', 'f', '9', '1', '0', '1', '1')");
    // The default warehouse 11 must be found although the part is marked deleted.
    db_->exec(
        "INSERT INTO t_item (code, type, name, stock_no, cellno, deleteflag) VALUES "
        "('P1', 'A', 'p', '11', 'C1', '1')");
    in_->Item_Code = "P1";
    in_->Item_Type = "A";
    in_->StockNo = c.stockNo;
    const LocationChoice choice = in_->GetDoubleStockNo(c.getFirst, c.tableName);
    std::string text = choice.text;
    // The text has one warehouse per line. Dropping the carriage returns and turning line feeds
    // into commas makes 11, 12 and 13 read "11,12,13", whichever line end is used.
    std::erase(text, '\r');
    std::replace(text.begin(), text.end(), '\n', ',');
    std::string list;
    for (const std::string& l : resultLines()) list += (list.empty() ? "" : ",") + l;
    // StockNo is read after the call because GetDoubleStockNo fills in an empty one: "" becomes 11
    // for P1.
    EXPECT_EQ(in_->StockNo + ":" + (c.getFirst ? text : std::to_string(choice.count)) + ":" + (c.getFirst ? "" : list),
              c.answer);
}

// A given warehouse decides the group in place of the default: 14 is alone with its flags and
// gives "14:1:14". For goods the first warehouse of the kind is filled in, 13 or 16. An unknown
// warehouse or a refused master leaves StockNo as it was and counts 0.
const StockCase kStockCases[] = {
    {"PartsDefaultThenEqualRulesWhateverGoods", "t_item", "", false, "11:3:11,12,13"},
    {"PartsOfTheGivenWarehouse", "t_item", "14", false, "14:1:14"},
    {"PartsAsText", "t_item", "", true, "11:11,12,13:"},
    {"FinishedGoodsByKind", "t_goods", "", false, "13:2:13,15"},
    {"SemiFinishedGoodsByKind", "t_semigoods", "", false, "16:1:16"},
    {"EitherGoods", "other", "", false, "13:2:13,15"},
    {"AWarehouseThatIsNone", "t_goods", "99", false, "99:0:"},
    {"AnUnknownMasterIsRefused", "t_item; DROP", "", false, ":0:"},
};

INSTANTIATE_TEST_SUITE_P(BothDatabases, WarehouseChoice, onBothDatabases(kStockCases), DialectCaseName());

// The instantiation further up covers this test too, since GoogleTest expands a suite when it
// starts and not where the macro stands.
TEST_P(LocationChoiceWithoutRules, WarehouseChoiceWithoutADefaultIsZero)
{
    in_->Item_Code = "NONE";
    in_->StockNo.clear();
    EXPECT_EQ(in_->GetDoubleStockNo(false, "t_item").count, 0);
    EXPECT_EQ(in_->StockNo, "");
}

// The host import's check of a line's cell, by the rules the cell lists
// apply to the part's default warehouse.
struct CheckCase {
    std::string name;
    int cellflag, mixflag;
    std::string item, stockNo, cellNo;
    // 1 accepts the cell and 0 refuses it. It is no count of rows: C02 with two slots must still
    // give 1.
    std::int32_t expected;
};
WMS_CASE_PRINTS_NAME(CheckCase)

class CellCheck : public GoodsInTest<std::tuple<Dialect, CheckCase>> {};

TEST_P(CellCheck, AcceptsTheCellsTheListsOffer)
{
    const CheckCase& c = std::get<1>(GetParam());
    // The case's flags go to 03 and 05 stays at 1 and 1, so a check that took the rules of the
    // line's warehouse would return the wrong flags for by lot in 05.
    db_->exec("INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1) VALUES ('03', 'x', '2', '" +
              std::to_string(c.cellflag) + "', '" + std::to_string(c.mixflag) +
              "', '0'), ('05', 'y', '2', '1', '1', '0')");
    db_->exec(
        "INSERT INTO t_item (code, type, name, stock_no, cellno, deleteflag) VALUES "
        "('P1', 'A', 'p', '03', 'C30', '0')");
    db_->exec(
        "INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('03', 'C00', '1'), ('03', 'C01', '1'), "
        "('03', 'C02', '1'), ('03', 'C02', '2'), ('03', 'C30', '1'), ('05', 'D00', '1'), ('05', 'D00', '2')");
    // C00 is the one occupied cell, and Q1 holds it. P1 has no stock at all, which lets fixed
    // without mixing accept C30 with no lot to compare.
    db_->exec(
        "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) VALUES "
        "('03', 'C00', 'Q1', 'A', 'L1', 1)");
    in_->Item_Code = c.item;
    in_->Item_Type = "A";
    in_->StockNo = c.stockNo;
    in_->CellNo = c.cellNo;
    // No case uses flag 7, and goods starts as the opposite of what a parts warehouse gives, so
    // rules left untouched can be told from rules written.
    LocationRules rules{.cellflag = 7, .mixflag = 7, .goods = true};
    EXPECT_EQ(in_->CheckCellNo(&rules), c.expected);
    // The rules are the part's default warehouse's, whichever warehouse
    // the line names; a part without one leaves them untouched.
    const bool hasDefault = c.item == "P1";
    EXPECT_EQ(rules.cellflag, hasDefault ? c.cellflag : 7);
    EXPECT_EQ(rules.mixflag, hasDefault ? c.mixflag : 7);
    // False once the rules of 03 are written, still true from the preset when the part has no
    // default warehouse.
    EXPECT_EQ(rules.goods, !hasDefault);
}

// Fixed rules need both warehouse and cell to match, so C30 named with 05 gives 0. Free mixing
// takes cells of the default warehouse, so D00 in 05 gives 0, while by lot the same empty D00
// gives 1.
const CheckCase kCheckCases[] = {
    {"FixedMixingOwnCell", 0, 1, "P1", "03", "C30", 1},
    {"FixedMixingAnotherCell", 0, 1, "P1", "03", "C01", 0},
    {"FixedMixingOwnCellNumberElsewhere", 0, 1, "P1", "05", "C30", 0},
    {"FixedNoMixingOwnCellWithoutStock", 0, 0, "P1", "03", "C30", 1},
    {"FreeMixingACellOfTheDefault", 1, 1, "P1", "03", "C00", 1},
    {"FreeMixingNoSuchCell", 1, 1, "P1", "03", "C99", 0},
    {"FreeMixingAnotherWarehouse", 1, 1, "P1", "05", "D00", 0},
    {"FreeByLotAnEmptyCellOfTheLinesWarehouse", 1, 2, "P1", "05", "D00", 1},
    {"FreeByLotACellOfAnotherPart", 1, 2, "P1", "03", "C00", 0},
    {"FreeNoMixingAnEmptyCell", 1, 0, "P1", "03", "C01", 1},
    {"FreeNoMixingAnOccupiedCell", 1, 0, "P1", "03", "C00", 0},
    // A cell of two mix slots is one cell, whatever rule lists its slots.
    {"FreeNoMixingAnEmptyCellOfTwoSlots", 1, 0, "P1", "03", "C02", 1},
    {"FreeMixingACellOfTwoSlots", 1, 1, "P1", "03", "C02", 1},
    {"FreeByLotAnEmptyCellOfTwoSlots", 1, 2, "P1", "05", "D00", 1},
    {"APartWithoutDefaultWarehouse", 1, 1, "NONE", "03", "C00", 0},
};

INSTANTIATE_TEST_SUITE_P(BothDatabases, CellCheck, onBothDatabases(kCheckCases), DialectCaseName());

}  // namespace
}  // namespace goodsin
