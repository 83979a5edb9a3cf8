// Production order lines on both databases: the day's numbering, refused
// additions, the recipe weight a batch is made of, and which numbers are
// taken.
#include "production_fixture.h"

#include "platform/test_cases.h"

namespace production::testing {
namespace {

using records::testing::DialectCaseName;
using records::testing::onBothDatabases;

// Checks how order lines are numbered, added, changed, deleted and weighed, on SQLite and
// PostgreSQL. Each test seeds products, recipes and lines, fills the fields of the shared order_
// object, which serve as the arguments of its calls, and compares the return code with what the
// tables then hold. Fields keep their values between calls, so later steps in a test build on what
// earlier ones set.
struct NumberCase {
    std::string name;
    std::vector<std::string> existing;  // order numbers of the day's counter, after the day's digits
    std::string given;                  // OrderNo before AddNew
    std::string expectedSuffix;         // empty: refused
};
WMS_CASE_PRINTS_NAME(NumberCase)

const NumberCase kNumberCases[] = {
    {"FirstOfTheDay", {}, "", "0001"},
    {"FollowsTheDaysLargest", {"0007", "0041"}, "", "0042"},
    {"OtherDaysDoNotCount", {"@20260202:0099"}, "", "0001"},
    {"AGivenNumberIsKept", {}, "X1", "X1"},
    {"PastTheLastOfTheDayIsRefused", {"9999"}, "", ""},
};

class OrderNumbering : public ProductionTest<std::tuple<Dialect, NumberCase>> {
protected:
    const NumberCase& row() const { return std::get<1>(GetParam()); }
};

// With 0007 and 0041 present the next number is 0042, so the largest one counts and not the number
// of rows. After 9999 the four digits are used up and the addition is refused.
TEST_P(OrderNumbering, GivesTheNextNumberAndLineOne)
{
    goods("G1");
    const std::string day = "20260203";
    for (const std::string& e : row().existing) {
        const bool other = e.front() == '@';
        // An entry such as "@20260202:0099" carries its own date: eight digits after the @, then
        // the counter from position 10, past the colon, giving 202602020099. Other entries get the
        // tested day in front.
        const std::string no = other ? e.substr(1, 8) + e.substr(10) : day + e;
        orderLine(no, "G1", "1", "1");
    }
    order_->OrderNo = row().given;
    order_->Item_Code = "G1";
    order_->RealNum = 12.5;
    order_->Ebatchnum = 2;
    // Taken after seeding, so that a refusal can be shown to have inserted nothing.
    const std::string before = count("t_product");
    if (row().expectedSuffix.empty()) {
        EXPECT_EQ(order_->AddNew(true), -1);
        EXPECT_EQ(count("t_product"), before);
        return;
    }
    ASSERT_EQ(order_->AddNew(true), 1);
    const std::string expected = row().given.empty() ? day + row().expectedSuffix : row().given;
    EXPECT_EQ(order_->OrderNo, expected);
    EXPECT_EQ(order_->IIndex, "1");
    // Joined into one text value so that a single query checks line number, status and product; a
    // new line starts with status 0.
    EXPECT_EQ(
        one("SELECT indexno || ' ' || status || ' ' || product_code FROM t_product WHERE orderno = '" + expected + "'"),
        "1 0 G1");
    // Read as a number, so the check does not depend on how a database prints 12.5.
    EXPECT_DOUBLE_EQ(qty("SELECT denotenum FROM t_product WHERE orderno = '" + expected + "'"), 12.5);
}

INSTANTIATE_TEST_SUITE_P(Cases, OrderNumbering, onBothDatabases(kNumberCases), DialectCaseName());

class OrderLines : public ProductionTest<Dialect> {};

TEST_P(OrderLines, AddNewRefusesATakenNumberAndAnUnknownProduct)
{
    goods("G1");
    // The stored line has index 0 while the new one asks for index 1, so the refusal comes from
    // the order number alone, not from the pair of number and index.
    orderLine("A1", "G1", "1", "1", "L", 0);
    order_->OrderNo = "A1";
    order_->Item_Code = "G1";
    order_->IIndex = "1";
    EXPECT_EQ(order_->AddNew(false), -1);
    // A free number, so that only the unknown product can cause the second refusal, which has its
    // own code, -2.
    order_->OrderNo = "A2";
    order_->Item_Code = "NONE";
    EXPECT_EQ(order_->AddNew(false), -2);
    EXPECT_EQ(count("t_product"), "1");
    order_->Item_Code = "G1";
    order_->LotNo = "L7";
    order_->UserId = "u1";
    ASSERT_EQ(order_->AddNew(false), 1);
    EXPECT_EQ(one("SELECT lotno || ' ' || operateid || ' ' || status FROM t_product WHERE orderno = 'A2'"), "L7 u1 0");
}

// Update(0) rewrites the line's data, while Update(1) changes the status and nothing else.
// Item_Code is set back to G1 before the second call to prove this: the result "G21" is product G2
// followed by status 1.
TEST_P(OrderLines, UpdateChangesTheLineOrItsStatusAndDeleteRemovesIt)
{
    goods("G1");
    goods("G2");
    orderLine("A1", "G1", "1", "1");
    order_->OrderNo = "A1";
    order_->IIndex = "1";
    order_->Item_Code = "G2";
    order_->RealNum = 4;
    order_->Status = "0";
    ASSERT_EQ(order_->Update(0), 1);
    EXPECT_EQ(one("SELECT product_code FROM t_product WHERE orderno = 'A1'"), "G2");
    order_->Item_Code = "G1";
    order_->Status = "1";
    ASSERT_EQ(order_->Update(1), 1);
    EXPECT_EQ(one("SELECT product_code || status FROM t_product WHERE orderno = 'A1'"), "G21");
    ASSERT_EQ(order_->Delete(), 1);
    EXPECT_EQ(count("t_product"), "0");
}

// M1 adds 600 g and M2, of type "02", adds 1.5 * 1000 g, together 2100 g or 2.1 kg. Counting M3 as
// well would give 3.099. G2 has no recipe and gets a weight of 1, not 0.
TEST_P(OrderLines, BatchWeightIsTheCountedRecipeInKilograms)
{
    goods("G1");
    goods("G2");
    item("M1", "01");
    item("M2", "02");
    item("M3", "01");
    recipe("G1", "M1", "2", 600);
    recipe("G1", "M2", "2", 1.5);
    recipe("G1", "M3", "2", 999, "1");  // another work mode does not count
    order_->Item_Code = "G1";
    EXPECT_NEAR(order_->GetBatchWeight(), 2.1, 1e-9);
    order_->Item_Code = "G2";
    EXPECT_EQ(order_->GetBatchWeight(), 1);
}

// Each number exists in just one of the three places, so leaving out any one lookup fails its own
// case. The mixing instructions come from the fixture's mixing_ object, not from a table. FREE
// shows that the answer is not simply always true.
TEST_P(OrderLines, ANumberIsTakenByAnyLineAMixingInstructionOrTheHistory)
{
    goods("G1");
    orderLine("LINE0", "G1", "1", "1", "L", 0);
    db_->exec("INSERT INTO t_history (orderno, indexno) VALUES ('HIST', 1)");
    mixing_.orders.push_back("MIX");
    for (const std::string no : {"LINE0", "HIST", "MIX"}) {
        order_->OrderNo = no;
        EXPECT_TRUE(order_->IsOrderNoExist()) << no;
    }
    order_->OrderNo = "FREE";
    EXPECT_FALSE(order_->IsOrderNoExist());
}

INSTANTIATE_TEST_SUITE_P(Dialects, OrderLines, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

}  // namespace
}  // namespace production::testing
