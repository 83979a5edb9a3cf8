// The order lists and the whole-case rounding on both databases.
#include "production_fixture.h"

#include "platform/test_cases.h"

namespace production::testing {
namespace {

using records::testing::DialectCaseName;
using records::testing::onBothDatabases;

// Runs the order queries and the whole-case rounding once per database dialect, so one set of
// expectations has to hold on SQLite and PostgreSQL alike. Tests seed the tables through the
// fixture's helpers or raw SQL, put the filter values into fields of the shared order_ object and
// then call it. List calls return a row count and leave their tab-separated rows for
// resultLines(), while the rounding is read back from the tables.
struct BatchCountCase {
    std::string name;
    std::string batchWeight;
    std::string stdValue;
    // Compared as text, so a whole count has no decimals and a fraction has six. It is quantity
    // times recipe over batch weight in grams times standard: 100 * 5000 / (25 * 1000 * 10) = 2,
    // and with a batch weight of 30 it is 1.666667. A zero in either divisor lists 0.
    std::string expected;  // the batch count as listed
};
WMS_CASE_PRINTS_NAME(BatchCountCase)

// Quantity 100 of a recipe of 5000.
const BatchCountCase kBatchCountCases[] = {
    {"QuantityTimesRecipeOverBatchAndStandard", "25", "10", "2"},
    {"BatchWeightZeroGivesZero", "0", "10", "0"},
    {"StandardQuantityZeroGivesZero", "25", "0", "0"},
    {"AFractionIsKept", "30", "10", "1.666667"},
};

class OrderListBatches : public ProductionTest<std::tuple<Dialect, BatchCountCase>> {
protected:
    const BatchCountCase& row() const { return std::get<1>(GetParam()); }
};

TEST_P(OrderListBatches, ListsTheBatchCountAndTheRecipeWeight)
{
    goods("G1", row().stdValue);
    // The type given here decides how the recipe amount counts: 4.5 of an "02" item adds 4500,
    // while 500 of an "01" item adds just 500.
    item("M1", "02");
    item("M2", "01");
    recipe("G1", "M1", "2", 4.5);     // counted in thousands: 4500
    recipe("G1", "M2", "2", 500);     // 500
    // If this row were counted, the listed recipe weight would be 5007 instead of 5000.
    recipe("G1", "M2", "4", 7, "2");  // another work mode
    orderLine("P1", "G1", "100", row().batchWeight);
    // A second order for the same product, so the single row expected below depends on the OrderNo
    // filter.
    orderLine("P2", "G1", "1", "1");
    order_->OrderNo = "P1";
    ASSERT_EQ(order_->GetDatList("2026/02/03"), 1);
    const auto lines = resultLines();
    ASSERT_EQ(lines.size(), 1u);
    const auto field = [&](int n) { return frame::NthField(lines[0], n, "\t"); };
    EXPECT_EQ(field(2), "P1");
    EXPECT_EQ(field(10), "100");
    EXPECT_EQ(field(11), row().expected);
    EXPECT_EQ(field(14), "5000");
    EXPECT_EQ(field(23), "1");
}

INSTANTIATE_TEST_SUITE_P(Cases, OrderListBatches, onBothDatabases(kBatchCountCases), DialectCaseName());

// Quantity and content are pasted into the SQL as number literals. 25 pieces at 12 to a case need
// three cases, hence 36; 24.0005 loses its tiny fraction before rounding up, otherwise it would
// also become 36. A content of 0 leaves the quantity as it was.
struct CaseRoundCase {
    std::string name;
    std::string quantity;
    std::string content;
    double expected;
};
WMS_CASE_PRINTS_NAME(CaseRoundCase)

const CaseRoundCase kCaseRoundCases[] = {
    {"UpToTheNextWholeCase", "25", "12", 36},
    {"AWholeNumberOfCasesStays", "24", "12", 24},
    {"AFractionBelowThePrecisionIsDropped", "24.0005", "12", 24},
    {"NoCaseQuantityLeavesTheLine", "25", "0", 25},
};

class WholeCases : public ProductionTest<std::tuple<Dialect, CaseRoundCase>> {
protected:
    const CaseRoundCase& row() const { return std::get<1>(GetParam()); }
};

TEST_P(WholeCases, RoundTheLineAndItsShortageRowButNotItsGrants)
{
    item("M1");
    db_->exec("UPDATE t_item SET content = " + row().content);
    db_->exec("INSERT INTO t_output (orderno, indexno, item_code, item_type, denotenum) VALUES ('O1', 1, 'M1', 'T', " +
              row().quantity + ")");
    // Subindex 0 is the shortage row that follows the order line; subindex 1 is a grant. Its 5 is
    // no multiple of 12, so rounding it by mistake would show up as 12.
    db_->exec(
        "INSERT INTO t_lack (orderno, indexno, subindexno, item_code, item_type, denotenum) VALUES ('O1', 1, 0, "
        "'M1', 'T', " +
        row().quantity + "), ('O1', 1, 1, 'M1', 'T', 5)");
    order_->OutPutOrderNo = "O1";
    order_->SetOutputDenotenum2Casenum();
    EXPECT_NEAR(qty("SELECT denotenum FROM t_output"), row().expected, 1e-9);
    EXPECT_NEAR(qty("SELECT denotenum FROM t_lack WHERE subindexno = 0"), row().expected, 1e-9);
    EXPECT_NEAR(qty("SELECT denotenum FROM t_lack WHERE subindexno = 1"), 5, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeCases, onBothDatabases(kCaseRoundCases), DialectCaseName());

class OrderLists : public ProductionTest<Dialect> {};

// P1 has two lines but gives one head row, and P2 is moved to the next day to show that the date
// filters. For the print list an empty date takes in both days, so kind 1 returns all three lines,
// and kind 3 finds nothing here.
TEST_P(OrderLists, HeadRowsGiveOneRowPerOrderNumberOfTheDate)
{
    goods("G1");
    orderLine("P1", "G1", "1", "1", "L", 1);
    orderLine("P1", "G1", "2", "1", "L", 2);
    orderLine("P2", "G1", "1", "1");
    db_->exec("UPDATE t_product SET orderdate = '2026-02-04 00:00:00' WHERE orderno = 'P2'");
    order_->OrderNo = "P1";  // the head rows ignore the order filter
    ASSERT_EQ(order_->GetAutoOrderNo("2026-02-03"), 1);
    EXPECT_EQ(frame::NthField(resultLines()[0], 2, "\t"), "P1");
    EXPECT_EQ(order_->OrderNo, "P1");
    ASSERT_EQ(order_->GetPrtList("", 1), 3);
    ASSERT_EQ(order_->GetPrtList("2026/02/04", 2), 1);
    EXPECT_EQ(frame::NthField(resultLines()[0], 1, "\t"), "P2");
    EXPECT_EQ(order_->GetPrtList("", 3), 0);
}

// The second argument is an inclusive starting code: from "B" the list holds B and C, although C
// was moved to another warehouse, because an empty warehouse does not filter. A warehouse may be
// passed with its name attached; the number before the full-width colon is what matches stock_no.
TEST_P(OrderLists, ProductCodesFromTheFirstOfOneWarehouse)
{
    for (const char* code : {"A", "B", "C"}) goods(code);
    db_->exec("UPDATE t_goods SET stock_no = '02' WHERE code = 'C'");
    ASSERT_EQ(order_->GetGoodsCode("", "B"), 2);
    ASSERT_EQ(order_->GetGoodsCode("02：二倉庫", ""), 1);
    EXPECT_EQ(resultLines(), (std::vector<std::string>{"C"}));
    order_->Item_Code = "B";
    EXPECT_EQ(frame::NthField(order_->GetGoodsInfo(), 3, "\t"), "製品B");
    order_->Item_Code = "NONE";
    // An unknown product gives an empty string, not a row of empty fields.
    EXPECT_EQ(order_->GetGoodsInfo(), "");
}

INSTANTIATE_TEST_SUITE_P(Dialects, OrderLists, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

}  // namespace
}  // namespace production::testing
