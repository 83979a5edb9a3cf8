// The parts record on both databases: adding with its edge cases, changing,
// the delete of a code with everything of it, the lists and the proposals.
#include "parts_fixture.h"

#include "platform/test_cases.h"
#include "platform/text.h"

#include <array>
#include <functional>

namespace parts {
namespace {

using namespace parts::testing;

using Texts = std::vector<std::string>;

// One row of the table test below: `setup` brings the tables into a state, `change` alters the
// filled item, `expected` is what AddNew must return, and `query` reads one value that must equal
// `stored`. The query matters as much as the return value, because it shows what a refused add
// left behind.
struct AddCase {
    std::string name;
    std::string setup;                      // statements run first, ';'-separated
    std::function<void(Cls_Item&)> change;  // on the dialog's filling of P1/A
    std::int32_t expected;
    std::string query;  // what then stands in the database
    std::string stored;
};
WMS_CASE_PRINTS_NAME(AddCase)

const std::string kNumbersSum =
    "SELECT CAST(price + content + weight + tare + length + height + width + period + baseline AS integer) "
    "FROM t_item";

// The return values fall in three groups. 1 means the row was written. -1 means a field failed its
// check or an active P1/A already exists. -2 means the code is taken elsewhere: under another
// type, as a good or as a semi-finished good. Rows made by itemRow are named 名P1 and rows made by
// the dialog's filling 部品P1, so the name in `stored` tells whether the old row or the new one is
// there.
const AddCase kAdds[] = {
    {"EmptyWarehouseTakesTheFirstPartsWarehouse", "", [](Cls_Item& i) { i.StockNo = ""; }, 1,
     "SELECT stock_no FROM t_item", "01"},
    {"NoPartsWarehouseRefused", "DELETE FROM t_stock WHERE stockno = '01'", [](Cls_Item& i) { i.StockNo = " "; }, -1,
     "SELECT count(*) FROM t_item", "0"},
    {"UnknownWarehouseRefused", "", [](Cls_Item& i) { i.StockNo = "77"; }, -1, "SELECT count(*) FROM t_item", "0"},
    {"OneDigitWarehouseGainsItsZero", "", [](Cls_Item& i) { i.StockNo = "1"; }, 1, "SELECT stock_no FROM t_item", "01"},
    {"OneDigitUnitGainsItsZero", "", [](Cls_Item& i) { i.Unit_Code = "5"; }, 1,
     "SELECT unit_code || caseunit_code FROM t_item", "0502"},
    {"EmptyUnitsAreGramsAndKilograms", "", [](Cls_Item&) {}, 1, "SELECT unit_code || caseunit_code FROM t_item",
     "0102"},
    {"EmptyNumbersStoreZero", "",
     [](Cls_Item& i) {
         // Clears all nine columns that kNumbersSum adds up. In SQL a single NULL operand makes
         // the whole sum NULL, so the expected 0 also requires that the columns are not left NULL.
         for (std::string* n :
              {&i.Price, &i.Period, &i.Content, &i.Weight, &i.Tare, &i.Length, &i.Height, &i.Width, &i.baseLine})
             *n = "";
     },
     1, kNumbersSum, "0"},
    {"DeleteCodeTwoStoresMarked", "", [](Cls_Item& i) { i.DeleteFlag = "2"; }, 1, "SELECT deleteflag FROM t_item", "1"},
    {"AnyOtherDeleteCodeStoresActive", "", [](Cls_Item& i) { i.DeleteFlag = "x"; }, 1, "SELECT deleteflag FROM t_item",
     "0"},
    {"ActivePartExists", itemRow("P1", "A"), [](Cls_Item&) {}, -1, "SELECT name FROM t_item", "名P1"},
    {"MarkedPartIsReplaced", itemRow("P1", "A", "1"), [](Cls_Item&) {}, 1,
     "SELECT name || '/' || deleteflag FROM t_item", "部品P1/0"},
    // A refused add keeps the marked row: the start-up housekeeping removes it.
    {"MarkedPartKeptWhenTheCodeIsAGood",
     itemRow("P1", "A", "1") + ";INSERT INTO t_goods (code, symbol) VALUES ('P1', 'G')", [](Cls_Item&) {}, -2,
     "SELECT name || '/' || deleteflag FROM t_item", "名P1/1"},
    {"CodeUnderAnotherType", itemRow("P1", "B"), [](Cls_Item&) {}, -2, "SELECT count(*) FROM t_item", "1"},
    {"CodeOfASemiFinishedGood", "INSERT INTO t_semigoods (code, symbol) VALUES ('P1', 'S')", [](Cls_Item&) {}, -2,
     "SELECT count(*) FROM t_item", "0"},
    {"PriceThatIsNoNumber", "", [](Cls_Item& i) { i.Price = "12,5"; }, -1, "SELECT count(*) FROM t_item", "0"},
    {"PeriodWithAFraction", "", [](Cls_Item& i) { i.Period = "1.5"; }, -1, "SELECT count(*) FROM t_item", "0"},
    {"CodeOfThirtyThreeBytes", "", [](Cls_Item& i) { i.Code = std::string(33, 'C'); }, -1,
     "SELECT count(*) FROM t_item", "0"},
    {"CodeAtItsWidthInDoubleByteText", "", [](Cls_Item& i) { i.Code = "部品部品部品部品部品部品部品部品"; }, 1,
     "SELECT code FROM t_item", "部品部品部品部品部品部品部品部品"},
};

// The parameter pairs a database with a case, so each row of kAdds runs once per dialect.
class Adding : public PartsTest<std::tuple<Dialect, AddCase>> {};

// The message box check at the end holds for refused adds too: in these cases AddNew reports -1
// and -2 through its return value alone.
TEST_P(Adding, FollowsTheChecksAndWritesOnlyAWholeRow)
{
    const AddCase& c = std::get<1>(GetParam());
    // Runs the statements between semicolons: for "AB;CD" b=0 and e=2 give "AB", then b=3 and e=5
    // give "CD", and b=6 ends the loop. An empty setup runs nothing. The split knows no quoting,
    // so a literal in a setup must not contain a semicolon.
    for (std::size_t b = 0, e; b < c.setup.size(); b = e + 1) {
        e = c.setup.find(';', b);
        if (e == std::string::npos) e = c.setup.size();
        db_->exec(c.setup.substr(b, e - b));
    }
    // fill() replaces the whole item, so it has to come before the case's change, which would
    // otherwise be lost.
    fill("P1", "A");
    c.change(item_);
    EXPECT_EQ(item_.AddNew(true, false), c.expected);
    EXPECT_EQ(one(c.query), c.stored);
    EXPECT_TRUE(boxes_.shown().empty());
}

// Names each test after its case instead of its index. GoogleTest wants these names unique within
// an instantiation and made of letters, digits and underscores, which binds the `name` of every
// new case.
std::string addName(const ::testing::TestParamInfo<std::tuple<Dialect, AddCase>>& i)
{
    return std::get<1>(i.param).name;
}
// The dialect is the prefix of the instantiation because addName leaves it out; one Combine over
// both dialects would produce each test name twice.
INSTANTIATE_TEST_SUITE_P(SQLite, Adding,
                         ::testing::Combine(::testing::Values(Dialect::SQLite), ::testing::ValuesIn(kAdds)), addName);
INSTANTIATE_TEST_SUITE_P(PostgreSQL, Adding,
                         ::testing::Combine(::testing::Values(Dialect::PostgreSQL), ::testing::ValuesIn(kAdds)),
                         addName);

using Items = PartsTest<Dialect>;

// Replacing a marked row takes its removal and an insert. When the insert is refused, the old row
// must still be there, recognisable by its name 名P1 and its flag 1, so the two steps have to
// succeed or fail together.
TEST_P(Items, AFailedInsertKeepsTheMarkedRowItWouldReplace)
{
    db_->exec(itemRow("P1", "A", "1"));
    refuse("refuse", "INSERT ON t_item");
    boxes_.then(std::nullopt);
    fill("P1", "A");
    EXPECT_EQ(item_.AddNew(true, false), -1);
    EXPECT_EQ(one("SELECT name || '/' || deleteflag FROM t_item"), "名P1/1");
}

// Two parts of one code (types A and B) and another part P2, each with a
// cell, stock, instruction and stocktaking lines and a picture.
class Deleting : public Items {
protected:
    // Gives every part its own cell, so that emptying the cell of P1/A can be told apart from
    // touching the cells of P1/B and P2/A.
    void SetUp() override
    {
        Items::SetUp();
        // Returning early from the base SetUp does not end this one, so the missing database has
        // to be tested again before db_ is used.
        if (!db_) return;
        const std::array<std::array<const char*, 3>, 3> parts = {
            {{"P1", "A", "010111"}, {"P1", "B", "010113"}, {"P2", "A", "010112"}}};
        for (const auto& [item, type, cell] : parts) {
            db_->exec(itemRow(item, type, "0", "01", cell));
            db_->exec(std::string("INSERT INTO t_total (stock_no,cellno,mixno,item_code,item_type,usage) VALUES "
                                  "('01','") +
                      cell + "','1','" + item + "','" + type + "','1')");
            db_->exec(stockRowOf("01", cell, item, type));
            for (const char* t : {"t_input", "t_input_detail", "t_output", "t_output_detail", "t_check"})
                db_->exec(std::string("INSERT INTO ") + t + " (orderno, item_code, item_type) VALUES ('O', '" + item +
                          "', '" + type + "')");
            db_->exec(std::string("INSERT INTO t_item_image (code, type, image_name1) VALUES ('") + item + "', '" +
                      type + "', 'p')");
        }
        // Gives the cells a quantity, a memo and a date that differ from the emptied state.
        // Without them a Delete that forgot to reset these columns would go unnoticed.
        db_->exec("UPDATE t_total SET realnum = 5, memo1 = 'x', lastindate = '2026-01-02 03:04:05'");
    }
    // Per table the parts that still have rows there, then the cell of P1/A.
    std::string everything()
    {
        // Builds one string that can be compared as a whole. Before a delete each table
        // contributes "P1A,P1B,P2A;" and the cell ends the string with "P1A1x5" and its date.
        // ORDER BY 1 makes the text independent of the order in which a database returns rows.
        std::string all;
        const std::array<std::pair<const char*, const char*>, 8> tables = {
            {{"t_item", "code || type"},
             {"t_detail", "item_code || item_type"},
             {"t_input", "item_code || item_type"},
             {"t_input_detail", "item_code || item_type"},
             {"t_output", "item_code || item_type"},
             {"t_output_detail", "item_code || item_type"},
             {"t_check", "item_code || item_type"},
             {"t_item_image", "code || type"}}};
        for (const auto& [table, key] : tables)
            all += values(std::string("SELECT ") + key + " FROM " + table + " ORDER BY 1") + ";";
        // The date goes through coalesce because a NULL would turn the whole concatenation into
        // NULL. An emptied cell reads "00null": no code, no type, usage 0, no memo, quantity 0, no
        // date.
        return all + one("SELECT item_code || item_type || usage || memo1 || CAST(CAST(realnum AS integer) AS "
                         "varchar(4)) || coalesce(CAST(lastindate AS varchar(20)), 'null') FROM t_total "
                         "WHERE cellno = '010111'");
    }
    // Joins the first column of each row with commas; a query without rows gives an empty string.
    std::string values(const std::string& sql)
    {
        std::string joined;
        for (const auto& row : db_->query(sql)) joined += (joined.empty() ? "" : ",") + row.at(0);
        return joined;
    }
};

// P1/B shares the code with the deleted part, so this fails if any of the deletes goes by the code
// and ignores the type.
TEST_P(Deleting, TakesThePartWithEverythingOfItAndLeavesItsOtherTypeAlone)
{
    item_.Code = "P1";
    item_.itemtype = "A";
    EXPECT_EQ(item_.Delete(), 1);
    const std::string rest = "P1B,P2A;";
    std::string expected;
    // One entry for each of the eight tables in everything(); a table added there needs this count
    // raised as well.
    for (int t = 0; t < 8; ++t) expected += rest;
    EXPECT_EQ(everything(), expected + "00null");
    // everything() reads only cell 010111, so the cell of the other type is checked here: P1, B,
    // usage 1 and quantity 5 are still in place.
    EXPECT_EQ(one("SELECT item_code || item_type || usage || CAST(CAST(realnum AS integer) AS varchar(4)) FROM t_total "
                  "WHERE cellno = '010113'"),
              "P1B15");
    EXPECT_TRUE(boxes_.shown().empty());
}

// The refused table is one of several that Delete clears. Comparing the full snapshot shows that
// neither the other tables nor the cell keep a partial change when one statement fails.
TEST_P(Deleting, AFailureMidwayLeavesEveryTableAsItWas)
{
    const std::string before = everything();
    // The failure and the answer to the message box are both set up before the call, as Delete
    // reports this error in a box as well as by -1.
    refuse("refuse", "DELETE ON t_output_detail");
    boxes_.then(std::nullopt);
    item_.Code = "P1";
    item_.itemtype = "A";
    EXPECT_EQ(item_.Delete(), -1);
    EXPECT_EQ(boxTexts().back(), "データ削除中エラーが発生しました！");
    EXPECT_EQ(everything(), before);
}

// The second fill() starts from a fresh item, so memo1 is empty when Update runs and the stored 残す
// survives. A price of one blank counts as empty too and leaves 1500. Warehouse and cell are the
// exception: their empty values are written, which gives the three slashes in a row. The delete
// code 2 leaves the flag at 0 here, while AddNew stores it as 1.
TEST_P(Items, UpdateKeepsEmptyFieldsAndAlwaysWritesTheLocation)
{
    fill("P1", "A");
    item_.memo1 = "残す";
    item_.CellNo = "010111";
    ASSERT_EQ(item_.AddNew(true, false), 1);
    fill("P1", "A");
    item_.Name = "新名";
    item_.Price = " ";
    item_.StockNo = "";
    item_.CellNo = "";
    item_.DeleteFlag = "2";
    EXPECT_EQ(item_.Update(), 1);
    EXPECT_EQ(one("SELECT name || '/' || memo1 || '/' || stock_no || '/' || cellno || '/' || deleteflag || '/' || "
                  "CAST(CAST(price AS integer) AS varchar(8)) FROM t_item"),
              "新名/残す///0/1500");
    item_.Price = "abc";
    EXPECT_EQ(item_.Update(), -1);
    // Update returns 1 even when no row has the code. The price is emptied first, since "abc"
    // would bring back the -1 of the step before.
    item_.Code = "none";
    item_.Price = "";
    EXPECT_EQ(item_.Update(), 1);
}

// The counterpart to Update: here an empty field overwrites the stored one. The four texts become
// empty and the empty price becomes 0, so the joined result is "////0".
TEST_P(Items, UpdateAsGivenClearsWhatTheDialogClearedAndMeetsOnlyItsPart)
{
    fill("P1", "A");
    item_.memo1 = "消す";
    item_.Memo5 = "末";
    item_.Supply_Code = "S1";
    item_.Class_Code = "10";
    ASSERT_EQ(item_.AddNew(true, false), 1);
    fill("P1", "A");
    item_.Price = "";
    EXPECT_EQ(item_.updateAsGiven(), 1);
    EXPECT_EQ(one("SELECT memo1 || '/' || memo5 || '/' || supply_code || '/' || class_code || '/' || "
                  "CAST(CAST(price AS integer) AS varchar(8)) FROM t_item"),
              "////0");
    // Unlike Update, a code that matches no row gives -1. The code is then set back to P1 so that
    // the next -1 can only come from the content that is no number.
    item_.Code = "none";
    EXPECT_EQ(item_.updateAsGiven(), -1);
    item_.Code = "P1";
    item_.Content = "x";
    EXPECT_EQ(item_.updateAsGiven(), -1);
}

// With this edition key, Update with delete code 2 removes the row instead of keeping it. The cell
// loses its code and type but keeps usage 1, whereas Delete sets the usage to 0.
TEST_P(Items, ZoreDeleteCodeRemovesThePartAndEmptiesItsCells)
{
    db_->exec(itemRow("P1", "A"));
    db_->exec(
        "INSERT INTO t_total (stock_no,cellno,mixno,item_code,item_type,usage) VALUES "
        "('01','010111','1','P1','A','1')");
    // The key lives in the shared program state and outlasts this test, so it is cleared at the
    // end. The checks in between are EXPECT and not ASSERT, because a failed ASSERT would leave
    // the function before the reset.
    frame::program().EditionKey = "ZORE";
    item_.Code = "P1";
    item_.itemtype = "A";
    item_.DeleteFlag = "2";
    EXPECT_EQ(item_.Update(), 1);
    EXPECT_EQ(count("t_item"), "0");
    EXPECT_EQ(one("SELECT item_code || item_type || usage FROM t_total"), "1");
    frame::program().EditionKey.clear();
}

TEST_P(Items, ListOfActivePartsFilteredAndSorted)
{
    db_->exec("INSERT INTO t_class (code, name) VALUES ('C1', '分類')");
    db_->exec("INSERT INTO t_unit (code, name) VALUES ('01', 'g'), ('02', 'Kg')");
    // Codes chosen for their order and for the LIKE wildcards: as text "10" sorts before "9", and
    // the last two contain _ and % as ordinary characters.
    for (const char* code : {"9", "10", "A_1", "A%1"}) {
        fill(code, "T");
        item_.Class_Code = "C1";
        ASSERT_EQ(item_.AddNew(true, false), 1) << code;
    }
    // A marked part, which must not appear among the four.
    db_->exec(itemRow("X", "T", "1"));
    EXPECT_EQ(item_.GetDatList(false, "", "", "", "", "", "", "", 0), 4);
    const Texts lines = resultLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0],
              "10\tT\t部品10\t分類\t\t\tg\tKg\t1500\t12.5\t0.25\t0\t\t\t10\t0\t0\t\t\tC1\t\t\t01\t02\t\t\t\t\t\t\t"
              "\t01\t\t1\t100\t\t\t30");
    EXPECT_EQ(frame::NthField(lines[1], 1, "\t"), "9");
    // Codes are compared as text, so "9" lies above "10" and the range is empty.
    EXPECT_EQ(item_.GetDatList(false, "", "", "9", "10", "", "", "", 0), 0);  // from above to below
    // Taken as a wildcard, _ or % would match all four codes. One hit each shows that the search
    // text is matched literally.
    EXPECT_EQ(item_.GetDatList(false, "", "", "", "", "_", "", "", 0), 1);
    EXPECT_EQ(item_.GetDatList(false, "", "", "", "", "%", "", "", 0), 1);
    EXPECT_EQ(item_.GetDatList(false, "t", "", "", "", "", "", "", 0), 0);  // case counts
    EXPECT_EQ(item_.GetDatList(false, "", "C2", "", "", "", "", "", 5), 0);
    // The last argument accepts 5 in the line above, but 6 is refused with -1 and without a
    // message box.
    EXPECT_EQ(item_.GetDatList(false, "", "", "", "", "", "", "", 6), -1);
    EXPECT_TRUE(boxes_.shown().empty());
}

// Empty tables propose 1. Afterwards the device numbers give 10000 + 1, where a text comparison
// would have picked 9999. The codes give 99 + 1 from "0099": A1 is no number, 500 belongs to a
// marked part, and the code of twenty digits is left out as well.
TEST_P(Items, ProposalsAreNumericMaximaPlusOne)
{
    EXPECT_EQ(item_.GetMaxQM740No(), 1);
    EXPECT_EQ(item_.atoChck(), 1);
    db_->exec(
        "INSERT INTO t_item (code,type,deleteflag,qm740) VALUES ('9','A','0','9999'), ('0099','A','0','10000'), "
        "('A1','A','0','X1'), ('500','A','1','')");
    db_->exec("INSERT INTO t_item (code,type,deleteflag,qm740) VALUES ('99999999999999999999','A','0','')");
    EXPECT_EQ(item_.GetMaxQM740No(), 10001);
    EXPECT_EQ(item_.atoChck(), 100);
}

// 1 means the number is free and -1 that it is in use. Marked parts still hold their number, as
// both rows here are marked. Numbers are compared as text, so "7" does not collide with "0007".
TEST_P(Items, StorageDeviceNumberInUse)
{
    db_->exec("INSERT INTO t_item (code,type,qm740,deleteflag) VALUES ('P1','A','','1'), ('P2','A','0007','1')");
    item_.QM740 = "";
    EXPECT_EQ(item_.ChkQm740(), 1);  // an empty number is nobody's
    item_.QM740 = "0007";
    EXPECT_EQ(item_.ChkQm740(), -1);
    item_.QM740 = "7";
    EXPECT_EQ(item_.ChkQm740(), 1);
    // The part's own row holds its number freely; a row of another type
    // of the code does not.
    item_.QM740 = "0007";
    item_.Code = "P2";
    item_.itemtype = "A";
    EXPECT_EQ(item_.ChkQm740OfOthers(), 1);
    item_.itemtype = "B";
    EXPECT_EQ(item_.ChkQm740OfOthers(), -1);
    item_.QM740 = "";
    EXPECT_EQ(item_.ChkQm740OfOthers(), 1);
}

struct ComboCase {
    std::string name;
    std::int32_t index;
    std::int32_t rows;
    std::string first;
};
WMS_CASE_PRINTS_NAME(ComboCase)

class Combos : public PartsTest<std::tuple<Dialect, ComboCase>> {};

TEST_P(Combos, OneStatementTableWithTheKit)
{
    const ComboCase& c = std::get<1>(GetParam());
    db_->exec("INSERT INTO t_reason (code, name) VALUES ('1001', '入'), ('3000', '棚'), ('3100', '棚2')");
    db_->exec("INSERT INTO t_supply (code, name) VALUES ('S1', '仕')");
    db_->exec("INSERT INTO t_dest (code, name) VALUES ('D1', '出')");
    // All three parts name the same cell, but P1 is marked and P3 lies in warehouse 02. The list
    // of cells expects two lines, so equal cells are not folded into one.
    db_->exec(itemRow("P1", "A", "1", "01", "010111"));
    db_->exec(itemRow("P2", "A", "0", "01", "010111"));
    db_->exec(itemRow("P3", "A", "0", "02", "010111"));
    item_.StockNo = "01";
    EXPECT_EQ(item_.InitCBData(c.index), c.rows);
    const Texts lines = resultLines();
    // An index without a list leaves no lines, and lines[0] must not be read then.
    EXPECT_EQ(lines.empty() ? std::string("<none>") : lines[0], c.first);
    EXPECT_TRUE(boxes_.shown().empty());
}

// Index 7 lists all three reasons, index 9 only 3000 and 3100. Index 4 lists both warehouses of
// the fixture, index 10 only 01. An index without a list returns -1, not 0.
const ComboCase kCombos[] = {
    {"Stocks", 4, 2, "01\t倉庫01"},
    {"CellsOfTheWarehouseRepeated", 5, 2, "010111"},
    {"SuppliersThenDestinations", 6, 2, "S1\t仕"},
    {"Reasons", 7, 3, "1001\t入"},
    {"StocktakingReasons", 9, 2, "3000\t棚"},
    {"PartsWarehouses", 10, 1, "01\t倉庫01"},
    {"IndexEightHasNoList", 8, -1, "<none>"},
    {"IndexElevenHasNoList", 11, -1, "<none>"},
};
std::string comboName(const ::testing::TestParamInfo<std::tuple<Dialect, ComboCase>>& i)
{
    return std::get<1>(i.param).name;
}
INSTANTIATE_TEST_SUITE_P(SQLite, Combos,
                         ::testing::Combine(::testing::Values(Dialect::SQLite), ::testing::ValuesIn(kCombos)),
                         comboName);
INSTANTIATE_TEST_SUITE_P(PostgreSQL, Combos,
                         ::testing::Combine(::testing::Values(Dialect::PostgreSQL), ::testing::ValuesIn(kCombos)),
                         comboName);

// P4 has NULL as delete flag and department. It still counts as active and is not lost for want of
// a department, so the first call finds P1, P2 and P4 and leaves out the marked P3.
TEST_P(Items, ShortListsForTheRecipeScreen)
{
    db_->exec("INSERT INTO t_dept (code, name) VALUES ('D1', '部門')");
    db_->exec(
        "INSERT INTO t_item (code,type,name,dept_code,deleteflag) VALUES ('P2','A','ねじ','D1','0'), "
        "('P1','A','ボルト','D1','0'), ('P3','A','ねじ2','D1','1'), ('P4','A','ねじ3',NULL,NULL)");
    db_->exec("INSERT INTO t_goods (code,symbol,name,class_code) VALUES ('G1','S','製品','C1')");
    item_.itemtype = " ";
    EXPECT_EQ(item_.GetSimpleList1("9", "----------", ""), 3);
    EXPECT_EQ(resultLines()[0], "P1\tボルト\t\tD1\t部門\t");
    item_.Name = "ねじ";
    EXPECT_EQ(item_.GetSimpleList1("9", "", "D1"), 1);
    // An empty type is not the same as a blank one: the blank lists parts of type A, the empty
    // text finds none.
    item_.itemtype = "";
    EXPECT_EQ(item_.GetSimpleList1("9", "", ""), 0);
    item_.Name = "";
    // With "0" the goods are listed. The class C1 is met and the unknown department XX does not
    // keep the good out.
    EXPECT_EQ(item_.GetSimpleList1("0", "C1", "XX"), 1);
    EXPECT_EQ(item_.GetSimpleList1("1", "", ""), 0);
}

// IsItemExist counts a marked part as existing. IsItemNew returns 2 here, the number of stock rows
// of the part, not a yes or no.
TEST_P(Items, CountsAndTheBareSupplier)
{
    db_->exec(itemRow("P1", "A", "1"));
    db_->exec(stockRowOf("01", "010111", "P1", "A"));
    db_->exec(stockRowOf("01", "010112", "P1", "A"));
    item_.Code = "P1";
    item_.itemtype = "A";
    EXPECT_EQ(item_.IsItemExist(), 1);
    EXPECT_EQ(item_.IsItemNew(), 2);
    item_.itemtype = "B";
    EXPECT_EQ(item_.IsItemExist(), 0);
    item_.Supply_Code = "S9";
    // Called twice to show that a known supplier is not added again. The new row has only a code
    // and its name stays NULL; an empty code adds no row.
    item_.AddToSupply();
    item_.AddToSupply();
    EXPECT_EQ(one("SELECT count(*) FROM t_supply WHERE code = 'S9' AND name IS NULL"), "1");
    item_.Supply_Code = "";
    item_.AddToSupply();
    EXPECT_EQ(count("t_supply"), "1");
}

// Deleting derives from Items but is a suite of its own, so it needs its own instantiation to run.
INSTANTIATE_TEST_SUITE_P(Dialects, Items, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);
INSTANTIATE_TEST_SUITE_P(Dialects, Deleting, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// The parts list of one fixture gives the same bytes on both databases.
TEST(PartsList, ResultFilesAreByteEqualOnBothDatabases)
{
    BOTH_DATABASES_OR_SKIP(both);
    platform::ui::ScriptedResponder boxes;
    both.exec(stockRow("01", "0", "0", "0", "0", "0"));
    both.exec("INSERT INTO t_unit (code, name) VALUES ('01', 'g')");
    // Without a column list the values follow the column order of t_item, so a change to the
    // table's columns has to be repeated here.
    both.exec(
        "INSERT INTO t_item VALUES ('P1','A','部品','C','D',1500,'02','01',12.5,0.25,0,'1',10,0.5,0,'S','1',"
        "'備考','','','','','1','0001',7,'0','01',30,'010111')");
    // Leaves the other columns unset, so the comparison also covers how missing values are
    // written.
    both.exec("INSERT INTO t_item (code,type,deleteflag) VALUES ('P0','B','0')");
    // The item is made inside the function because it copies the connection when constructed; one
    // made outside would not follow the switch between the two databases.
    auto list = [] {
        Cls_Item i;
        EXPECT_EQ(i.GetDatList(false, "", "", "", "", "", "", "", 0), 2);
    };
    const std::string file = resultFileOn(*both.lite, list);
    EXPECT_EQ(file, resultFileOn(*both.pg, list));
    // Equal files could still be equally wrong, so the numbers are checked once as text: no
    // trailing zeros and no padding. The file is in code page 932, hence the conversion of the
    // search text.
    EXPECT_NE(file.find(platform::text::cp932("\t1500\t12.5\t0.25\t0\t")), std::string::npos);
    EXPECT_TRUE(boxes.shown().empty());
}

}  // namespace
}  // namespace parts
