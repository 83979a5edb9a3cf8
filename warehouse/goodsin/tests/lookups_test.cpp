// The goods-in look-ups on both databases: lists of parts, goods, suppliers
// and reasons, and the single values of one part, with deleted parts, the
// warehouse and start filters, and the call order of an order.
#include "goodsin_fixture.h"

#include "platform/test_cases.h"

#include <functional>

namespace goodsin {
namespace {

using namespace goodsin::testing;

struct LookupCase {
    std::string name;
    // A case may set fields of the object before its call. Those that set none rely on the
    // fixture's part P1 of type A, as the case quantity 12 shows; type B has 6.
    std::function<std::string(Cls_Input&)> call;
    std::string expected;  // the answer, then "|" and the result file's data lines joined by ";"
};
WMS_CASE_PRINTS_NAME(LookupCase)

class Lookups : public GoodsInTest<std::tuple<Dialect, LookupCase>> {
protected:
    void SetUp() override
    {
        GoodsInTest::SetUp();
        if (!db_) return;
        db_->exec("INSERT INTO t_stock (stockno, name, type, flag1, callout) VALUES ('02', '平置', '9', '0', '1')");
        // P1 exists in two types with different values, so a look-up that ignores the type is
        // noticed. P2 is deleted, S9 has no row in t_supply, and C_1 has no warehouse.
        db_->exec(
            "INSERT INTO t_item (code, type, name, content, weight, trackflag, supply_code, stock_no, cellno, "
            "deleteflag) VALUES ('P1', 'A', '部品一', 12, 1.5, '1', 'S1', '01', '010101', '0'), "
            "('P1', 'B', '部品一B', 6, 0.25, '0', 'S9', '01', '010102', '0'), "
            "('P2', 'A', '削除品', 1, 1, '1', 'S1', '01', '010103', '1'), "
            "('B1', 'A', 'ボルト', 100, 0.01, '0', '', '02', '020101', '0'), "
            "('C_1', 'A', 'カラー', 1, 1, '0', '', '', '', '0')");
        db_->exec("INSERT INTO t_goods (code, symbol, name) VALUES ('G1', 'X', '製品一')");
        db_->exec("INSERT INTO t_reason (code, name) VALUES ('101', '入荷'), ('201', '出荷'), ('102', '返品')");
        // S0 is added after the fixture's S1 and must still be listed before it, which shows the
        // order by code.
        db_->exec("INSERT INTO t_supply (code, name) VALUES ('S0', '仕入先零')");
    }
    // Without data lines this returns an empty text, so a look-up that lists nothing ends its
    // answer at the "|".
    std::string resultData() const
    {
        std::string all;
        for (const std::string& l : resultLines()) all += (all.empty() ? "" : ";") + l;
        return all;
    }
};

TEST_P(Lookups, AnswerWhatTheScreensRead)
{
    const LookupCase& c = std::get<1>(GetParam());
    // "0" selects the parts master directly, so the answer does not depend on an order line; a
    // case can still override it.
    in_->TargetNo = "0";
    // The call needs its own statement before resultData reads the file. Inside one expression the
    // operands of + have no fixed order, and the file could be read before it is written.
    const std::string answer = c.call(*in_);
    EXPECT_EQ(answer + "|" + resultData(), c.expected);
}

std::string n(std::int32_t count)
{
    return std::to_string(count);
}

// GetItemData lists all five parts, P2 included, while GetItemCode leaves the deleted one out and
// gives four. A start code is a lower limit and not a beginning: from "C" come C_1 and both P1.
// The warehouse is the number before the wide colon of the combo text, and a text without a number
// filters nothing.
const LookupCase kLookupCases[] = {
    {"EveryPartWithDeletedOnes", [](Cls_Input& i) { return n(i.GetItemData()); },
     "5|B1\tA\tボルト;C_1\tA\tカラー;P1\tA\t部品一;P1\tB\t部品一B;P2\tA\t削除品"},
    {"CodesOfLivePartsOfTheComboWarehouse",
     [](Cls_Input& i) { return n(i.GetItemCode("01：部品倉庫", "", "t_item", false)); }, "2|P1\t部品一;P1\t部品一B"},
    {"AWarehouseTextThatIsNoNumberListsAll",
     [](Cls_Input& i) { return n(i.GetItemCode("全：倉庫", "", "t_item", false)); },
     "4|B1\tボルト;C_1\tカラー;P1\t部品一;P1\t部品一B"},
    {"CodesFromTheStartCode", [](Cls_Input& i) { return n(i.GetItemCode("", "C", "t_item", true)); },
     "3|C_1\tカラー;P1\t部品一;P1\t部品一B"},
    {"StartCodeIgnoredWithoutTheFlag", [](Cls_Input& i) { return n(i.GetItemCode("", "C", "t_item", false)); },
     "4|B1\tボルト;C_1\tカラー;P1\t部品一;P1\t部品一B"},
    {"GoodsIgnoreTheWarehouse", [](Cls_Input& i) { return n(i.GetItemCode("01", "", "t_goods", true)); },
     "1|G1\t製品一"},
    {"AnUnknownMasterIsRefused", [](Cls_Input& i) { return n(i.GetItemCode("", "", "t_item; DROP", true)); }, "-1|"},
    {"NamesByCode", [](Cls_Input& i) { return n(i.GetItemName2("02", "x", "t_item")); }, "1|ボルト\tB1"},
    {"NamesFromTheTypedName",
     [](Cls_Input& i) {
         // The typed name is a lower limit too: カラー sorts before it and drops out, while 部品一 stays
         // although it begins differently.
         i.Item_Name = "ボ";
         return i.GetItemName4("t_item", true);
     },
     "3|ボルト\tB1;部品一\tP1;部品一B\tP1"},
    {"NamesFromTheFirstWithAnEmptyName",
     [](Cls_Input& i) {
         i.Item_Name = "";
         return i.GetItemName4("t_item", true);
     },
     "4|カラー\tC_1;ボルト\tB1;部品一\tP1;部品一B\tP1"},
    {"TypesOfALivePart",
     [](Cls_Input& i) {
         i.Item_Code = "P1";
         return n(i.GetItemType());
     },
     "2|A;B"},
    {"TypesOfADeletedPart",
     [](Cls_Input& i) {
         // A deleted part has no types here, though GetItemData still lists it.
         i.Item_Code = "P2";
         return n(i.GetItemType());
     },
     "0|"},
    {"NameOfAKnownPart", [](Cls_Input& i) { return i.GetItemName("t_item"); }, "1：部品一|"},
    {"NameOfAMissingPart",
     [](Cls_Input& i) {
         i.Item_Code = "NONE";
         return i.GetItemName("t_item");
     },
     "0：|"},
    {"NameOfADeletedPart",
     [](Cls_Input& i) {
         // A deleted part is answered exactly like a missing one, with 0 and no name.
         i.Item_Code = "P2";
         return i.GetItemName("t_item");
     },
     "0：|"},
    {"NameOfAGood",
     [](Cls_Input& i) {
         // G1 is found while Item_Type is still A and its symbol is X, so the code alone decides
         // for goods.
         i.Item_Code = "G1";
         return i.GetItemName("t_goods");
     },
     "1：製品一|"},
    {"CodeByTheBeginningOfTheName",
     [](Cls_Input& i) {
         i.Item_Name = "部品";
         i.Item_Type = "B";
         return i.GetItemCode2("t_item");
     },
     "P1|"},
    {"AnEmptyNameMatchesOnlyEmptyNames",
     [](Cls_Input& i) {
         // As a beginning, an empty text would fit every name and return some part; the expected
         // answer is no code.
         i.Item_Name = "";
         return i.GetItemCode2("t_item");
     },
     "|"},
    {"AWildcardInTheNameMatchesOnlyItself",
     [](Cls_Input& i) {
         // Used unescaped in a LIKE pattern, the percent sign would match 部品一 and answer P1.
         i.Item_Name = "%";
         return i.GetItemCode2("t_item");
     },
     "|"},
    {"CaseQuantity", [](Cls_Input& i) { return i.GetItemContent(); }, "1：12|"},
    {"WeightOfTheOtherType",
     [](Cls_Input& i) {
         i.Item_Type = "B";
         return i.GetItemWeight();
     },
     "1：0.25|"},
    {"WeightOfADeletedPart",
     [](Cls_Input& i) {
         i.Item_Code = "P2";
         return i.GetItemWeight();
     },
     "0：|"},
    {"SuppliersByCode", [](Cls_Input& i) { return n(i.GetSupply()); }, "2|S0\t仕入先零;S1\t仕入先一"},
    {"GoodsInReasonsOnly", [](Cls_Input& i) { return n(i.GetReasonData()); }, "2|101\t入荷;102\t返品"},
    {"DefaultLocationOfAPart",
     [](Cls_Input& i) {
         // The four fields are warehouse, cell, callout and type, the last two read from the
         // t_stock row of 02.
         i.Item_Code = "B1";
         return i.GetStockData();
     },
     "02\t020101\t1\t9|"},
    {"APartWithoutWarehouseHasNoType",
     [](Cls_Input& i) {
         // Without a warehouse on the part there is no t_stock row to read, and a single "1"
         // replaces the four fields.
         i.Item_Code = "C_1";
         return i.GetStockData();
     },
     "1|"},
    {"TrackFlagOfAPart", [](Cls_Input& i) { return i.GetTrackFlag(); }, "1|"},
    {"TrackFlagOfADeletedPart",
     [](Cls_Input& i) {
         // P2 still answers with the flag 1 its row holds, while its name and weight come back as
         // not found.
         i.Item_Code = "P2";
         return i.GetTrackFlag();
     },
     "1|"},
    {"TrackFlagOfGoodsWithoutQuery",
     [](Cls_Input& i) {
         // P1 of type B has trackflag 0, so the answer 1 shows that the part's row was not used.
         i.TargetNo = "";
         i.Item_Type = "B";
         return i.GetTrackFlag();
     },
     "1|"},
    {"SupplierOfAPart", [](Cls_Input& i) { return i.GetSupplyData(); }, "S1\t仕入先一|"},
    {"SupplierThatDoesNotExist",
     [](Cls_Input& i) {
         // A supplier code without a row in t_supply comes back alone, without tab or name.
         i.Item_Type = "B";
         return i.GetSupplyData();
     },
     "S9|"},
};
INSTANTIATE_TEST_SUITE_P(Dialects, Lookups, onBothDatabases(kLookupCases), DialectCaseName());

using Masters = GoodsInTest<Dialect>;

// The same object is asked three times and must choose the master anew each time: parts without a
// line, goods once the line names 03, parts again when TargetNo is given.
TEST_P(Masters, TheTargetMasterFollowsTheOrdersWarehouseUnlessGiven)
{
    in_->Item_Code = "G1";
    EXPECT_EQ(in_->GetStockData(), "");  // no line yet: parts, where G1 is not
    db_->exec("INSERT INTO t_stock (stockno, name, flag1) VALUES ('03', '製品倉庫', '2')");
    db_->exec("INSERT INTO t_goods (code, symbol, name) VALUES ('G1', 'X', '製品一')");
    // This row is what turns the answer: its warehouse 03 has flag1 2, so G1 is now sought among
    // the goods.
    db_->exec("INSERT INTO t_input (orderno, indexno, stock_no) VALUES ('IN1', 1, '03')");
    EXPECT_EQ(in_->GetStockData(), "1");  // goods carry no default location
    // A given TargetNo outranks the line, so G1 is sought among the parts again and not found.
    in_->TargetNo = "0";
    EXPECT_EQ(in_->GetStockData(), "");
}

INSTANTIATE_TEST_SUITE_P(Dialects, Masters, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace goodsin
