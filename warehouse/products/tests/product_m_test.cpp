// Product records on both databases: the insert with its defaults and its
// refusals, the rewrite, the delete with the pictures, the list against
// the database's own client, and the default cells a warehouse offers.
#include "warehouse/products/products.h"

#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "record_fixture.h"

#include <cstdlib>

namespace products {
namespace {

using namespace records::testing;
using Texts = std::vector<std::string>;

// The box texts are compared character for character with what the product code shows, so a change
// of wording there has to be made here too.
constexpr const char* kExistsBox = "データが既に存在しています。確認してください。";
constexpr const char* kAddBox = "データ追加中エラーが発生しました！";
constexpr const char* kDeleteBox = "データ削除中エラーが発生しました！";

// Warehouses of every kind: 01 and 05 hold semi-products, 02 and 03 goods.
constexpr const char* kWarehouses =
    "INSERT INTO t_stock (stockno, name, flag1, cellflag, mixflag) VALUES ('05', 'S5', '1', '0', '0'), "
    "('01', 'S1', '1', '0', '0'), ('03', 'G3', '2', '0', '0'), ('02', 'G2', '2', '0', '0'), ('00', 'P', '0', '0', "
    "'0')";

// One AddNew call on the code N1, with the state it meets and the state it must leave.
struct AddCase {
    std::string name;
    std::string table;
    // True for the import, false for the dialog. The import reports a failed insert or its own
    // code being taken through the result alone, where the dialog also shows a box.
    bool import;
    // The split is by plain search, so no literal inside a statement may contain a semicolon.
    std::string setup;  // statements run first (';' between them)
    // Empty becomes "02", one character is padded on the left with a zero ("7" gives "07"), two
    // stay, and three are refused.
    std::string unit;
    // Empty or a blank means none given. The default is then the lowest number of the table's
    // kind, flag1 '1' for t_semigoods and '2' for t_goods. kWarehouses lists 05 before 01 and 03
    // before 02, so taking the first row inserted would give the wrong answer.
    std::string stock;
    // 1 is stored, -1 refused with a box, -2 a failed insert in the import, and -3 a code already
    // taken. A code held by another table gives -3 without a box even in the dialog; one held by
    // the same table gives -1 in the dialog and -3 in the import.
    std::int32_t result;
    // The whole list is compared, so an empty one demands that no box appears.
    Texts boxes;
    // What the row holds afterwards (unit, scale mode, warehouse), empty
    // when no row of the code is expected in the table.
    std::string stored;
};
WMS_CASE_PRINTS_NAME(AddCase)

const AddCase kAddCases[] = {
    {"GoodsTakeEveryDefault", "t_goods", false, kWarehouses, "", "", 1, {}, "02|0|02"},
    {"SemiGoodsTakeTheirKindsWarehouse", "t_semigoods", false, kWarehouses, "", " ", 1, {}, "02|0|01"},
    {"NoWarehouseOfTheKindLeavesItEmpty",
     "t_semigoods",
     true,
     "INSERT INTO t_stock (stockno, name, flag1) VALUES ('02', 'G2', '2')",
     "",
     "",
     1,
     {},
     "02|0|"},
    {"GivenWarehouseStays", "t_goods", false, kWarehouses, "3", "05", 1, {}, "03|0|05"},
    {"OneCharacterUnitIsPadded", "t_goods", true, "", "7", "", 1, {}, "07|0|"},
    {"TwoCharacterUnitStays", "t_goods", false, "", "12", "", 1, {}, "12|0|"},
    {"UnitWiderThanItsColumnIsRefused", "t_goods", false, "", "123", "", -1, {kAddBox}, ""},
    {"UnitWiderThanItsColumnFailsTheImport", "t_goods", true, "", "123", "", -2, {}, ""},
    {"CodeOfAPartIsTakenInTheDialog",
     "t_goods",
     false,
     "INSERT INTO t_item (code, type) VALUES ('N1', 'X')",
     "",
     "",
     -3,
     {},
     ""},
    {"CodeOfAPartIsTakenInTheImport",
     "t_semigoods",
     true,
     "INSERT INTO t_item (code, type) VALUES ('N1', 'Y')",
     "",
     "",
     -3,
     {},
     ""},
    {"CodeOfASemiProductIsTakenForGoods",
     "t_goods",
     false,
     "INSERT INTO t_semigoods (code, symbol) VALUES ('N1', 'M')",
     "",
     "",
     -3,
     {},
     ""},
    {"CodeOfGoodsIsTakenForASemiProduct",
     "t_semigoods",
     true,
     "INSERT INTO t_goods (code, symbol) VALUES ('N1', 'M')",
     "",
     "",
     -3,
     {},
     ""},
    {"OwnCodeIsRefusedWithABox",
     "t_goods",
     false,
     "INSERT INTO t_goods (code, symbol, unit_code, scale_mode) VALUES ('N1', 'OLD', '09', '1')",
     "",
     "",
     -1,
     {kExistsBox},
     "09|1|"},
    {"OwnCodeIsSilentInTheImport",
     "t_goods",
     true,
     "INSERT INTO t_goods (code, symbol, unit_code, scale_mode) VALUES ('N1', 'OLD', '09', '1')",
     "",
     "",
     -3,
     {},
     "09|1|"},
};

// The parameter is a pair: the dialect comes first and the row second.
class ProductAdd : public RecordDbTest<std::tuple<Dialect, AddCase>> {
protected:
    const AddCase& row() const { return std::get<1>(GetParam()); }
};

TEST_P(ProductAdd, StoresTheDefaultsOrRefuses)
{
    // A copy, because the loop below eats the text up while the parameter stays constant.
    std::string setup = row().setup;
    // The body sets at before the step reads it. "A;B" runs A with at = 1 and leaves "B"; the next
    // search finds nothing, so all of "B" runs and the step empties the text, which ends the loop.
    // An empty setup runs nothing.
    for (std::size_t at; !setup.empty(); setup = at == std::string::npos ? "" : setup.substr(at + 1))
        db_->exec(setup.substr(0, at = setup.find(';')));
    Cls_ProductM p;
    p.TableName = row().table;
    p.Code = "N1";
    p.symbol = "M1";
    p.Name = "新製品";
    p.UnitCode = row().unit;
    p.StockNo = row().stock;
    // This quantity and the tare are exact in binary, so storing and reading them adds no
    // rounding.
    p.Std_Value = 2.5;
    p.Tare_Value = 0.125;
    EXPECT_EQ(p.AddNew(row().import), row().result);
    EXPECT_EQ(boxTexts(), row().boxes);
    // Without coalesce a single NULL column would make the whole joined text NULL. For the rows
    // whose own code is taken this reads the old record, so "09|1|" also shows that AddNew has not
    // overwritten it.
    const std::string stored =
        one("SELECT coalesce(unit_code, '') || '|' || coalesce(scale_mode, '') || '|' || coalesce(stock_no, '') FROM " +
            row().table + " WHERE code = 'N1'");
    EXPECT_EQ(stored, row().stored.empty() ? "<none>" : row().stored);
    // The remaining columns and the object are checked only after a successful insert. The object
    // is compared in another order than the stored text: from "02|0|01" the first two characters
    // are the unit and the text after the last bar is the warehouse, which gives "0|02|01".
    if (row().result == 1) {
        EXPECT_DOUBLE_EQ(qty("SELECT std_value FROM " + row().table + " WHERE code = 'N1'"), 2.5);
        EXPECT_DOUBLE_EQ(qty("SELECT tare FROM " + row().table + " WHERE code = 'N1'"), 0.125);
        EXPECT_EQ(one("SELECT symbol || name FROM " + row().table + " WHERE code = 'N1'"), "M1新製品");
        // The defaults stay in the object.
        EXPECT_EQ(p.Scale_Mode + "|" + p.UnitCode + "|" + p.StockNo,
                  "0|" + row().stored.substr(0, 2) + "|" + row().stored.substr(row().stored.rfind('|') + 1));
    }
}

// Each row runs once for each database, so a new row in the table needs no further code.
INSTANTIATE_TEST_SUITE_P(Cases, ProductAdd, onBothDatabases(kAddCases), DialectCaseName());

// The product list against the same rows read by the database's own client.
struct ListCase {
    std::string name;
    std::string table;
    // Both bounds are inclusive and an empty one does not limit. They compare as text: from "10"
    // to "9" takes in 10, 2, 3 and 9, a range that would be empty for numbers.
    std::string bgn, end, partName, classCode;
    // Must say in SQL what the four filters above say, as it is the only source of the expected
    // rows. For % and _ it escapes the character, since the filter is literal text and not a
    // pattern.
    std::string where;  // the oracle's condition on a (product) and b (class)
};
WMS_CASE_PRINTS_NAME(ListCase)

const ListCase kListCases[] = {
    {"Everything", "t_goods", "", "", "", "", "1 = 1"},
    {"SemiGoodsEverything", "t_semigoods", "", "", "", "", "1 = 1"},
    {"CodeRangeComparedAsText", "t_goods", "10", "9", "", "", "a.code >= '10' AND a.code <= '9'"},
    {"LowerBoundOnly", "t_goods", "2", "", "", "", "a.code >= '2'"},
    {"PercentMatchesItself", "t_goods", "", "", "%", "", "a.name LIKE '%\\%%' ESCAPE '\\'"},
    {"UnderscoreMatchesItself", "t_goods", "", "", "a_b", "", "a.name LIKE '%a\\_b%' ESCAPE '\\'"},
    {"PartOfTheName", "t_semigoods", "", "", "ジャム", "", "a.name LIKE '%ジャム%'"},
    {"ClassOnly", "t_goods", "", "", "", "C1", "b.code = 'C1'"},
};

class ProductList : public RecordDbTest<std::tuple<Dialect, ListCase>> {
protected:
    const ListCase& row() const { return std::get<1>(GetParam()); }
};

TEST_P(ProductList, EqualsTheClientsRowsInCodeOrder)
{
    const std::string t = row().table;
    // The class table's name is the product table's name with _class added, so the same statements
    // serve both kinds.
    db_->exec("INSERT INTO " + t + "_class (code, name) VALUES ('C1', '一類'), ('C2', '二類')");
    db_->exec("INSERT INTO t_unit (code, name) VALUES ('02', 'kg'), ('05', '個')");
    // The four rows are chosen for their gaps. Code 2 has unit 09, which t_unit lacks, and code 3
    // has neither class nor unit; both must still be listed, with empty names. The name axb is
    // what an unescaped a_b would match by mistake. The codes are inserted out of order, as the
    // list must sort them itself: 10, 2, 3, 9.
    db_->exec("INSERT INTO " + t +
              " (code, symbol, name, class_code, memo1, std_value, tare, unit_code, scale_mode, stock_no, cellno) "
              "VALUES ('9', 'M9', '苺ジャム', 'C1', '備考', 1.5, 0.25, '02', '0', '01', 'A1'), "
              "('10', 'M10', '100%果汁', 'C2', '', 2, 0, '05', '1', '01', ''), "
              "('2', 'M2', 'a_b', 'C1', '', 0, 0, '09', '0', '', ''), "
              "('3', 'M3', 'axb', NULL, '', 0, 0, NULL, '', '', '')");
    Cls_ProductM p;
    p.TableName = t;
    p.BgnCode = row().bgn;
    p.EndCode = row().end;
    p.PartName = row().partName;
    p.ClassCode = row().classCode;
    // The columns must stand in the order of the thirteen fields of a list line, because the
    // comparison below goes by position. The class and unit codes go through coalesce so that a
    // NULL compares as an empty field.
    const auto expected = platform::testing::oracleQuery(
        root_, *db_,
        "SELECT a.code, a.symbol, a.name, coalesce(b.name, ''), a.std_value, a.tare, coalesce(c.name, ''), a.memo1, "
        "coalesce(a.class_code, ''), coalesce(a.unit_code, ''), a.scale_mode, a.stock_no, a.cellno FROM " +
            t + " a LEFT JOIN " + t + "_class b ON b.code = a.class_code LEFT JOIN t_unit c ON c.code = a.unit_code " +
            "WHERE " + row().where + " ORDER BY a.code");
    // The call returns only the count; the rows are read afterwards through resultLines(), and the
    // two must agree.
    const std::int32_t count = p.GetDatList();
    ASSERT_EQ(count, static_cast<std::int32_t>(resultLines().size()));
    const auto got = resultLines();
    // A lone row with one empty cell is taken as an empty answer, since a real row has thirteen
    // cells. Being an assertion, it also keeps the loop from indexing past the expected rows.
    ASSERT_EQ(got.size(),
              expected.size() == 1 && expected[0].size() == 1 && expected[0][0].empty() ? 0u : expected.size());
    for (std::size_t r = 0; r < got.size(); ++r)
        for (int c = 1; c <= 13; ++c) {
            // NthField counts from 1 and the expected row from 0, hence the c - 1 below.
            const std::string field = frame::NthField(got[r], c, "\t");
            const std::string& want = expected[r][static_cast<std::size_t>(c - 1)];
            // Fields 5 and 6 are std_value and tare. They are compared as numbers because the two
            // sides may write the same value differently, such as 2 and 2.0.
            if (c == 5 || c == 6)
                EXPECT_DOUBLE_EQ(std::strtod(field.c_str(), nullptr), std::strtod(want.c_str(), nullptr));
            else
                EXPECT_EQ(field, want) << "row " << r << " column " << c;
        }
    EXPECT_TRUE(boxes_.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Filters, ProductList, onBothDatabases(kListCases), DialectCaseName());

class Products : public RecordDbTest<Dialect> {
protected:
    // Class, unit and the quantities are left to the table's own defaults. The values go into the
    // SQL between plain quotes, so they must not contain an apostrophe.
    void addGoods(const std::string& code, const std::string& symbol, const std::string& stock = "",
                  const std::string& cell = "", const std::string& table = "t_goods")
    {
        db_->exec("INSERT INTO " + table + " (code, symbol, name, stock_no, cellno) VALUES ('" + code + "', '" +
                  symbol + "', 'n', '" + stock + "', '" + cell + "')");
    }
};

// Unlike AddNew, Update puts in no defaults: an emptied unit or scale mode is stored empty.
TEST_P(Products, UpdateStoresTheValuesAsTheyStand)
{
    addGoods("G1", "M1", "01", "A1");
    Cls_ProductM p;
    p.TableName = "t_goods";
    p.Code = "G1";
    p.symbol = "M2";
    p.Name = "改名";
    p.Clscode = "C9";
    p.memo1 = "メモ";
    p.Std_Value = 3.25;
    p.UnitCode = "";
    p.Scale_Mode = "";
    p.StockNo = "02";
    p.CellNo = "";
    EXPECT_EQ(p.Update(), 1);
    // There is no coalesce here, so one NULL column would make the whole text NULL; the emptied
    // fields must therefore be stored as empty text. The three bars after メモ enclose the empty
    // unit and scale mode, and the last bar is followed by the empty cell.
    EXPECT_EQ(one("SELECT symbol || '|' || name || '|' || class_code || '|' || memo1 || '|' || unit_code || '|' || "
                  "scale_mode || '|' || stock_no || '|' || cellno FROM t_goods WHERE code = 'G1'"),
              "M2|改名|C9|メモ|||02|");
    EXPECT_DOUBLE_EQ(qty("SELECT std_value FROM t_goods WHERE code = 'G1'"), 3.25);
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_P(Products, DeleteRemovesThePicturesOfTheCodeAndModelOnly)
{
    addGoods("G1", "M1");
    addGoods("G2", "M1");
    // A picture belongs to a code together with a model, held in type. The second row differs from
    // the deleted pair only in the model and the third only in the code, so a delete by either one
    // alone would take too much.
    db_->exec(
        "INSERT INTO t_item_image (code, type, image_name1) VALUES ('G1', 'M1', 'a.png'), "
        "('G1', 'M2', 'b.png'), ('G2', 'M1', 'c.png')");
    Cls_ProductM p;
    p.TableName = "t_goods";
    p.Code = "G1";
    p.symbol = "M1";
    EXPECT_EQ(p.Delete(), 1);
    EXPECT_EQ(one("SELECT code FROM t_goods"), "G2");
    const auto left = db_->query("SELECT code, type FROM t_item_image ORDER BY code, type");
    EXPECT_EQ(left, (std::vector<std::vector<std::string>>{{"G1", "M2"}, {"G2", "M1"}}));
}

TEST_P(Products, AFailedPictureDeleteKeepsTheProduct)
{
    addGoods("G1", "M1");
    db_->exec("INSERT INTO t_item_image (code, type, image_name1) VALUES ('G1', 'M1', 'a.png')");
    // From here on the database refuses to delete pictures. The product and its pictures must go
    // together or not at all, whichever is deleted first.
    refuse("refuse_picture_delete", "DELETE ON t_item_image");
    Cls_ProductM p;
    p.TableName = "t_goods";
    p.Code = "G1";
    p.symbol = "M1";
    EXPECT_EQ(p.Delete(), -1);
    // Must stop the test when no box was shown, because back() on an empty list is undefined.
    ASSERT_FALSE(boxTexts().empty());
    EXPECT_EQ(boxTexts().back(), kDeleteBox);  // after the driver's own box
    EXPECT_EQ(count("t_goods"), "1");
    EXPECT_EQ(count("t_item_image"), "1");
}

TEST_P(Products, OnlyTheTwoProductTablesAreTaken)
{
    // Another table of the schema, a name with a second statement in it, and no name.
    for (const char* name : {"t_item", "t_goods; DROP TABLE t_unit", ""}) {
        Cls_ProductM p;
        p.TableName = name;
        p.Code = "X";
        EXPECT_EQ(p.AddNew(true), 0) << name;
        EXPECT_EQ(p.GetDatList(), 0) << name;
    }
    // Three names times two calls, one box each. The refusal of a table is shown even for AddNew
    // in import mode.
    EXPECT_EQ(boxes_.shown().size(), 6u);
    // The count can only be read while t_unit still exists, so this also shows that the DROP never
    // ran.
    EXPECT_EQ(count("t_unit"), "0");
    EXPECT_EQ(count("t_item"), "0");
}

TEST_P(Products, ComboListsOfTheTablesKind)
{
    db_->exec(kWarehouses);
    db_->exec("INSERT INTO t_semigoods_class (code, name) VALUES ('S2', 'b'), ('S1', 'a')");
    db_->exec("INSERT INTO t_goods_class (code, name) VALUES ('G1', 'g')");
    // Cells of warehouse 01 are stored in falling order, and B0 in 05 would sort first, so both
    // the sorting and the limit to StockNo show in the result.
    addGoods("S9", "M", "01", "B2", "t_semigoods");
    addGoods("S8", "M", "01", "B1", "t_semigoods");
    addGoods("S7", "M", "05", "B0", "t_semigoods");
    Cls_ProductM p;
    p.TableName = "t_semigoods";
    p.StockNo = "01";
    // Reads the lines of the latest call, so it has to follow the InitCBData it belongs to.
    const auto firstFields = [&] {
        Texts codes;
        for (const auto& l : resultLines()) codes.push_back(frame::NthField(l, 1, "\t"));
        return codes;
    };
    // 0 lists the classes of the object's own table: S1 and S2, but not G1 of the goods.
    EXPECT_EQ(p.InitCBData(0), 2);
    EXPECT_EQ(firstFields(), (Texts{"S1", "S2"}));
    // 3 gives the warehouses with flag1 '1' and 4 those with flag1 '2', whichever table the object
    // is set to. 2 gives all five, including 00 with flag1 '0'.
    EXPECT_EQ(p.InitCBData(3), 2);
    EXPECT_EQ(firstFields(), (Texts{"01", "05"}));
    EXPECT_EQ(p.InitCBData(4), 2);
    EXPECT_EQ(firstFields(), (Texts{"02", "03"}));
    EXPECT_EQ(p.InitCBData(2), 5);
    // 5 lists the cells that products of the table have as default in the warehouse StockNo, here
    // 01.
    EXPECT_EQ(p.InitCBData(5), 2);
    EXPECT_EQ(firstFields(), (Texts{"B1", "B2"}));
    EXPECT_TRUE(boxes_.shown().empty());
    // No code has been set yet, and the answer is empty without a box.
    EXPECT_EQ(p.GetStandbyStockAndCellNo(), "");
    p.Code = "S9";
    EXPECT_EQ(p.GetStandbyStockAndCellNo(), "01\tB2\t1");
}

// Cells offered as default cell, by the warehouse's location and mixing mode.
TEST_P(Products, DefaultCellsOfferedByTheWarehousesModes)
{
    // Only cellflag and mixflag matter here: 01 has both '0', 02 has cellflag '1', 03 and 04 have
    // mixflag '1' and '2', and 05 has a cellflag that is not a number.
    db_->exec(
        "INSERT INTO t_stock (stockno, name, flag1, cellflag, mixflag) VALUES ('01', 'fixed', '2', '0', "
        "'0'), ('02', 'free', '2', '1', '0'), ('03', 'mixed', '2', '0', '1'), ('04', 'lots', '2', '0', '2'), "
        "('05', 'bad', '2', 'x', '0')");
    // Every warehouse gets the same cells. C2 holds a part; the others are empty, written either
    // as NULL or as empty text. C3 has two rows but must be offered once.
    for (const char* s : {"01", "02", "03", "04"})
        db_->exec(std::string("INSERT INTO t_total (stock_no, cellno, mixno, item_code) VALUES ('") + s +
                  "', 'C1', '1', ''), ('" + s + "', 'C2', '1', 'PART'), ('" + s + "', 'C3', '1', NULL), ('" + s +
                  "', 'C3', '2', ''), ('" + s + "', 'C4', '1', ''), ('" + s + "', 'C5', '1', '')");
    addGoods("G1", "M", "01", "C4");                 // the product itself
    addGoods("G2", "M", "04", "C4");                 // another product of the table
    addGoods("S1", "M", "01", "C5", "t_semigoods");  // the other table does not count
    Cls_ProductM p;
    p.TableName = "t_goods";
    p.Code = "G1";
    // Leaves p.StockNo at the warehouse asked for, so the calls after it have to set their own.
    const auto offered = [&](const char* stock) {
        p.StockNo = stock;
        const std::int32_t n = p.GetStockInfo();
        Texts cells;
        for (const auto& l : resultLines()) cells.push_back(frame::NthField(l, 1, "\t"));
        EXPECT_EQ(n, static_cast<std::int32_t>(cells.size())) << stock;
        return cells;
    };
    // C2 is missing because it is occupied and C4 because it is already a default cell, even
    // though that is G1's own. C5 stays, since only S1 of the other table uses it.
    EXPECT_EQ(offered("01"), (Texts{"C1", "C3", "C5"}));
    // With mixflag '1' an occupied cell is offered as well, so C2 appears.
    EXPECT_EQ(offered("03"), (Texts{"C1", "C2", "C3", "C4", "C5"}));
    // Mixflag '2' filters as 01 does; here C4 is missing because of G2, another product.
    EXPECT_EQ(offered("04"), (Texts{"C1", "C3", "C5"}));
    p.StockNo = "01";
    EXPECT_EQ(p.GetFirstRow(), "C1");
    // Cellflag '1' offers no cells, and the unknown warehouse 99 further down gives the same 0.
    // Neither is an error, so no box may have appeared by then.
    p.StockNo = "02";
    EXPECT_EQ(p.GetStockInfo(), 0);
    EXPECT_EQ(p.GetFirstRow(), "");
    p.StockNo = "99";
    EXPECT_EQ(p.GetStockInfo(), 0);
    EXPECT_TRUE(boxes_.shown().empty());
    // Has to come last, because its box would break the check above that none was shown.
    p.StockNo = "05";
    EXPECT_EQ(p.GetStockInfo(), 0);
    EXPECT_EQ(boxes_.shown().size(), 1u) << "flags that are no numbers are reported";
}

// One row that may refer to G1, and whether DelCheck still lets the product go. The unused case
// refers to G10, so a match on the beginning of the code would wrongly find it, while G1 followed
// by the separator must be found.
struct UseCase {
    std::string name;
    std::string referrer;  // a row that refers to product G1; empty for none
    // 1 when nothing refers to the product, -1 when something does.
    std::int32_t result;
};
WMS_CASE_PRINTS_NAME(UseCase)

const UseCase kUseCases[] = {
    {"Unused", "INSERT INTO t_relation (parent_cd, sub_cd, relation_flg) VALUES ('G10', 'G10', '0')", 1},
    {"TopOfARecipe", "INSERT INTO t_relation (parent_cd, sub_cd, relation_flg) VALUES ('', 'G1', '0')", -1},
    {"ParentOfALine", "INSERT INTO t_relation (parent_cd, sub_cd, relation_flg) VALUES ('G1', 'P', '2')", -1},
    {"OccurrenceUnderADummyCode",
     "INSERT INTO t_relation (parent_cd, sub_cd, relation_flg) VALUES ('X', 'G1' || char(8) || '3', '1')", -1},
    {"StockRow",
     "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno) VALUES ('01', 'A', 'G1', "
     "'M', '')",
     -1},
    {"GoodsInLine", "INSERT INTO t_input (orderno, indexno, item_code) VALUES ('I1', 1, 'G1')", -1},
    {"GoodsOutLine", "INSERT INTO t_output (orderno, indexno, item_code) VALUES ('O1', 1, 'G1')", -1},
    {"ProductionOrder", "INSERT INTO t_product (orderno, indexno, product_code) VALUES ('P1', 1, 'G1')", -1},
};

class ProductUse : public RecordDbTest<std::tuple<Dialect, UseCase>> {};

TEST_P(ProductUse, DelCheckFindsEveryReferrer)
{
    std::string sql = std::get<1>(GetParam()).referrer;
    // SQLite spells the function char and PostgreSQL chr. The 7 is the length of "char(8)"; the
    // replacement does not contain the searched text, so the loop ends.
    if (db_->dialect() == Dialect::PostgreSQL)
        for (std::size_t at; (at = sql.find("char(8)")) != std::string::npos;) sql.replace(at, 7, "chr(8)");
    db_->exec(sql);
    Cls_ProductM p;
    p.TableName = "t_goods";
    p.Code = "G1";
    // The object carries no symbol, so the stock row of type M has to be found by the code alone.
    EXPECT_EQ(p.DelCheck(), std::get<1>(GetParam()).result);
    EXPECT_TRUE(boxes_.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Referrers, ProductUse, onBothDatabases(kUseCases), DialectCaseName());
INSTANTIATE_TEST_SUITE_P(Dialects, Products, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace products
