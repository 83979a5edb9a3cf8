// The expansion of production orders on both databases: batches and their
// codes, refused orders, the merge modes of the demand, a recipe of three
// levels against a recursive query, a second run, a write refused midway
// and a recipe that leads back to itself.
#include "production_fixture.h"

#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "python_answers.h"

#include <cmath>
#include <map>

namespace production::testing {
namespace {

using records::testing::DialectCaseName;
using records::testing::onBothDatabases;

// One product G1 of one material M1 (1000 in a recipe of 1000, std_value
// 1): the batch weight 1 makes the per-batch target 1000 and the batch
// count B the order quantity.
template <class Param>
class OneMaterial : public ProductionTest<Param> {
protected:
    // Without a database the base data is left out, and so a derived SetUp has to make the same
    // test again.
    void SetUp() override
    {
        ProductionTest<Param>::SetUp();
        if (!this->db_) return;
        this->goods("G1");
        this->item("M1");
        this->recipe("G1", "M1", "2", 1000);
    }
};

// One row of the batch test. B is the quantity over stdValue here, since the recipe weight of 1000
// and the batch weight of 1 cancel out. codes and designations run in parallel, and the length of
// codes is also the expected batch total.
struct BatchCase {
    std::string name;
    std::string quantity;  // B times the standard quantity
    std::string lot;
    std::vector<std::string> codes;  // batch codes, in batch order
    std::vector<double> designations;
    // Taken from the unrounded B, so it can exceed the sum of the batches: 20.004 over 10 gives
    // two batches of 1000 but a demand of 2000.4.
    double demand;  // target x B
    // A B finer than the order quantity's three decimals is reached
    // through the product's standard quantity.
    std::string stdValue = "1";
};
WMS_CASE_PRINTS_NAME(BatchCase)

const BatchCase kBatchCases[] = {
    {"APartialLastBatch", "2.3", "L100", {"L100-1", "L100-2", "L100-3"}, {1000, 1000, 300}, 2300},
    {"AFractionBelowThePrecisionIsDropped", "20.004", "L100", {"L100-1", "L100-2"}, {1000, 1000}, 2000.4, "10"},
    {"NoWholeBatchNoMixingLines", "0.004", "L100", {}, {}, 0.4, "10"},
    {"ACodeEndingInADashTakesTwoDigits", "3", "L100-", {"L100-01", "L100-02", "L100-03"}, {1000, 1000, 1000}, 3000},
    {"OneBatchKeepsTheCode", "1", "L100", {"L100"}, {1000}, 1000},
};

class ExpansionBatches : public OneMaterial<std::tuple<Dialect, BatchCase>> {
protected:
    const BatchCase& row() const { return std::get<1>(GetParam()); }
};

TEST_P(ExpansionBatches, OneMixingLinePerBatchAndTheDemandOfAll)
{
    // Has to come before the expansion, which reads the standard quantity from the product.
    db_->exec("UPDATE t_goods SET std_value = " + row().stdValue);
    orderLine("P1", "G1", row().quantity, "1", row().lot);
    // Success is expected even for the row without a whole batch: the order then has a demand but
    // no mixing lines.
    ASSERT_EQ(order_->Export("P1", "2026-02-03"), 1);
    std::vector<std::string> codes;
    std::vector<double> designations;
    // In these tests the mixing lines are collected in memory by mixing_, so they are checked
    // without a query.
    for (const MixingLine& m : mixing_.lines) {
        codes.push_back(m.artbatch);
        designations.push_back(m.designation);
        EXPECT_EQ(m.totalnum, static_cast<std::int32_t>(row().codes.size()));
        EXPECT_EQ(m.designationid, "P1");
        // An order expanded on its own names itself here; in a merged run it is the first order's
        // number.
        EXPECT_EQ(m.artbatch2, "P1");
        EXPECT_EQ(m.stockunit, "01");
        EXPECT_EQ(m.macid, "03");
        // The upper limit lies 10 percent above the batch's own target, so the partial batch of
        // 300 allows 330.
        EXPECT_NEAR(m.maximum, m.designation * 1.1, 1e-6);
    }
    EXPECT_EQ(codes, row().codes);
    EXPECT_EQ(designations, row().designations);
    EXPECT_NEAR(qty("SELECT denotenum FROM t_output WHERE orderno = 'P1' AND indexno = 1"), row().demand, 1e-9);
    // subindexno 0 is the order line's own row; grants hang below it with higher numbers.
    EXPECT_NEAR(qty("SELECT denotenum FROM t_lack WHERE orderno = 'P1' AND indexno = 1 AND subindexno = 0"),
                row().demand, 1e-9);
    EXPECT_EQ(one("SELECT procflag || status || typeflag || mix_no FROM t_output"), "1001");
    // The status moves from 0 to 1, which keeps the order from being expanded again.
    EXPECT_EQ(one("SELECT status FROM t_product WHERE orderno = 'P1'"), "1");
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpansionBatches, onBothDatabases(kBatchCases), DialectCaseName());

// Each row makes one factor of the figures zero. The target is divided by F, and B by batch weight
// and standard quantity, so none of these orders can be calculated.
struct RefusalCase {
    std::string name;
    std::string stdValue;
    std::string batchWeight;
    std::string countedMode;  // mode_flg of the only line: '1' leaves F at 0
};
WMS_CASE_PRINTS_NAME(RefusalCase)

const RefusalCase kRefusalCases[] = {
    {"NoCountedRecipeWeight", "1", "1", "1"},
    {"BatchWeightZero", "1", "0", "0"},
    {"StandardQuantityZero", "0", "1", "0"},
};

class ExpansionRefusals : public ProductionTest<std::tuple<Dialect, RefusalCase>> {
protected:
    const RefusalCase& row() const { return std::get<1>(GetParam()); }
};

TEST_P(ExpansionRefusals, WriteNothingAndLeaveTheOrderOpen)
{
    goods("G1", row().stdValue);
    item("M1");
    item("M2");
    recipe("G1", "M1", "2", 1000, row().countedMode);
    orderLine("P1", "G1", "2", row().batchWeight);
    // 0 means that nothing was expanded, and the order keeps status 0 so that it can run again
    // once its data is put right.
    EXPECT_EQ(order_->Export("P1", "2026-02-03"), 0);
    EXPECT_TRUE(mixing_.lines.empty());
    EXPECT_EQ(count("t_output"), "0");
    EXPECT_EQ(count("t_lack"), "0");
    EXPECT_EQ(one("SELECT status FROM t_product"), "0");
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpansionRefusals, onBothDatabases(kRefusalCases), DialectCaseName());

class RecipeExpansion : public OneMaterial<Dialect> {
protected:
    // P1 (G1, 2 batches) and P2 (G2, 3 batches), both of M1, merged per run.
    void twoOrdersOfOneRun()
    {
        // Mode 1 gathers the demand of several orders under the first of the run.
        settings(1);
        goods("G2");
        recipe("G2", "M1", "2", 1000);
        orderLine("P1", "G1", "2", "1");
        orderLine("P2", "G2", "3", "1");
    }
};

TEST_P(RecipeExpansion, RepeatedMaterialsOfAnOrderMakeOneLine)
{
    recipe("G1", "M1", "4", 1000, "0", 2);  // M1 again: F 2000, target 500 each
    orderLine("P1", "G1", "2", "1");        // B = 2 x 2000 / 1000 = 4
    ASSERT_EQ(order_->Export("P1", "2026-02-03"), 1);
    // Each of the two M1 lines demands 4 x 500 = 2000, and they are added up in one goods-out
    // line.
    EXPECT_EQ(demand("t_output"), (std::vector<std::string>{"P1/1 M1 4000.000000"}));
    EXPECT_EQ(demand("t_lack"), demand("t_output"));
    // The mixing lines are not merged: 2 recipe lines x 4 batches make 8, numbered through to the
    // end.
    EXPECT_EQ(mixing_.lines.size(), 8u);
    EXPECT_EQ(mixing_.lines.back().indexno, 8);
}

TEST_P(RecipeExpansion, OneRunMergesTheDemandOfAllOrdersUnderTheFirst)
{
    twoOrdersOfOneRun();
    ASSERT_EQ(order_->Export("P1", "2026-02-03"), 1);
    ASSERT_EQ(order_->Export("P2", "2026-02-03"), 1);
    // Still the first order after the second expansion. The same order_ object has to be used for
    // the run, as it carries this number.
    EXPECT_EQ(order_->OutPutOrderNo, "P1");
    // 2 x 1000 from P1 and 3 x 1000 from P2.
    EXPECT_EQ(demand("t_output"), (std::vector<std::string>{"P1/1 M1 5000.000000"}));
    EXPECT_EQ(demand("t_lack"), demand("t_output"));
    EXPECT_EQ(mixing_.lines.back().artbatch2, "P1");
}

TEST_P(RecipeExpansion, DemandIsNotAddedToAnAllocatedLine)
{
    twoOrdersOfOneRun();
    ASSERT_EQ(order_->Export("P1", "2026-02-03"), 1);
    // The allocation ran in between: the line's row is handled and a grant
    // hangs below it.
    db_->exec("UPDATE t_lack SET status = '2'");
    // Stands for what the allocation hands out: a row with subindexno 1 below the line's own row.
    db_->exec(
        "INSERT INTO t_lack (orderno, indexno, subindexno, item_code, item_type, denotenum) VALUES ('P1', 1, 1, "
        "'M1', 'T', 2000)");
    ASSERT_EQ(order_->Export("P2", "2026-02-03"), 1);
    EXPECT_EQ(demand("t_output"), (std::vector<std::string>{"P1/1 M1 2000.000000", "P1/2 M1 3000.000000"}));
    EXPECT_DOUBLE_EQ(qty("SELECT denotenum FROM t_lack WHERE indexno = 1 AND subindexno = 1"), 2000);
}

// An order that already has goods-out lines: the demand is added to the
// first open line of each material, never to a finished or allocated line
// nor to another order's, and a material without an open line gets a new
// one after the highest.
class DemandOfAnOrderWithLines : public RecipeExpansion {
protected:
    void SetUp() override
    {
        RecipeExpansion::SetUp();
        if (!db_) return;
        item("M2");
        item("M3");
        // F 2000 (M3 twice); batch weight 2 makes the targets the recipe's
        // figures and quantity 2 makes B 2.
        recipe("G1", "M2", "2", 500, "0", 2);
        recipe("G1", "M3", "2", 250, "0", 3);
        recipe("G1", "M3", "2", 250, "0", 4);
        // Each expansion in these tests therefore adds 2 x 1000 of M1, 2 x 500 of M2 and 2 x (250
        // + 250) = 1000 of M3.
        orderLine("P1", "G1", "2", "2");
    }
    // A goods-out line and its order-line row.
    void line(const std::string& order, int no, const std::string& material, const std::string& quantity,
              const std::string& status = "0", const std::string& lackStatus = "0") const
    {
        // Order and line number open both value lists; the t_lack row continues with subindexno 0,
        // which ties it to its goods-out line. The two statuses are set apart, because finished is
        // marked on one table and allocated on the other.
        const std::string key = "'" + order + "', " + std::to_string(no) + ", ";
        db_->exec("INSERT INTO t_output (orderno, indexno, item_code, item_type, denotenum, status) VALUES (" + key +
                  "'" + material + "', 'T', " + quantity + ", '" + status + "')");
        db_->exec("INSERT INTO t_lack (orderno, indexno, subindexno, item_code, item_type, denotenum, status) "
                  "VALUES (" +
                  key + "0, '" + material + "', 'T', " + quantity + ", '" + lackStatus + "')");
    }
    // Shows the sub rows and the status as well, so that a raised grant or a changed allocation
    // mark is noticed.
    std::vector<std::string> lackRows() const
    {
        std::vector<std::string> rows;
        for (const auto& r : db_->query("SELECT orderno, indexno, subindexno, item_code, denotenum, status FROM t_lack "
                                        "ORDER BY orderno, indexno, subindexno"))
            rows.push_back(r[0] + "/" + r[1] + "/" + r[2] + " " + r[3] + " " + std::to_string(std::stod(r[4])) + " " +
                           r[5]);
        return rows;
    }
};
INSTANTIATE_TEST_SUITE_P(Dialects, DemandOfAnOrderWithLines, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

TEST_P(DemandOfAnOrderWithLines, IsAddedToTheOpenLinesAndTheRestMakesNewOnes)
{
    line("OTHER", 1, "M1", "5");
    line("P1", 1, "M1", "7");
    line("P1", 2, "M2", "4", "0", "2");  // allocated: a grant hangs below it
    db_->exec("INSERT INTO t_lack (orderno, indexno, subindexno, item_code, item_type, denotenum, status) VALUES "
              "('P1', 2, 1, 'M2', 'T', 4, '0')");
    line("P1", 3, "M2", "3");
    line("P1", 4, "M3", "6", "1");  // finished
    line("P1", 5, "M1", "11");      // a second open line of M1
    ASSERT_EQ(order_->Export("P1", "2026-02-03"), 1);
    EXPECT_EQ(demand("t_output"),
              (std::vector<std::string>{"OTHER/1 M1 5.000000", "P1/1 M1 2007.000000", "P1/2 M2 4.000000",
                                        "P1/3 M2 1003.000000", "P1/4 M3 6.000000", "P1/5 M1 11.000000",
                                        "P1/6 M3 1000.000000"}));
    EXPECT_EQ(lackRows(), (std::vector<std::string>{"OTHER/1/0 M1 5.000000 0", "P1/1/0 M1 2007.000000 0",
                                                    "P1/2/0 M2 4.000000 2", "P1/2/1 M2 4.000000 0",
                                                    "P1/3/0 M2 1003.000000 0", "P1/4/0 M3 6.000000 0",
                                                    "P1/5/0 M1 11.000000 0", "P1/6/0 M3 1000.000000 0"}));
    // Four recipe lines in two batches each; M3 stands twice in the recipe and is not merged here.
    EXPECT_EQ(mixing_.lines.size(), 8u);
}

// More open lines than one statement raises: every one gets its own
// material's demand.
TEST_P(DemandOfAnOrderWithLines, ManyOpenLinesEachGetTheirOwnDemand)
{
    // Removes the recipe and the order of SetUp, whose weights would otherwise go into F and spoil
    // the figures below.
    db_->exec("DELETE FROM t_relation");
    db_->exec("DELETE FROM t_product");
    constexpr int kMaterials = 40;
    std::vector<std::string> expected;
    double f = 0;
    for (int i = 1; i <= kMaterials; ++i) {
        const std::string code = "N" + std::to_string(100 + i);
        item(code);
        recipe("G1", code, "2", i, "0", i);
        f += i;
        line("P1", i, code, std::to_string(i * 1000));
        // The old quantity and the demand both depend on i, so a demand added to the wrong line
        // shows. Material 7 ends at 7000 + 3 x 7 = 7021.
        expected.push_back("P1/" + std::to_string(i) + " " + code + " " + std::to_string(i * 1000.0 + 3 * i));
    }
    // Batch weight F / 1000 makes the targets the recipe's figures, quantity
    // 3 makes B 3.
    orderLine("P1", "G1", "3", std::to_string(f / 1000));
    ASSERT_EQ(order_->Export("P1", "2026-02-03"), 1);
    EXPECT_EQ(demand("t_output"), expected);
    EXPECT_EQ(demand("t_lack"), expected);
}

// A raise refused by the database leaves every line as it was and the
// order open.
TEST_P(DemandOfAnOrderWithLines, ARefusedRaiseLeavesEveryLineAsItWas)
{
    line("P1", 1, "M1", "7");
    line("P1", 2, "M2", "3");
    // Taken before the refused run, so the comparison covers quantities, statuses and the set of
    // rows.
    const auto output = demand("t_output");
    const auto lack = lackRows();
    refuse("refuse_raise", "UPDATE ON t_lack", "NEW.indexno = 2");
    EXPECT_EQ(order_->Export("P1", "2026-02-03"), 0);
    EXPECT_EQ(demand("t_output"), output);
    EXPECT_EQ(lackRows(), lack);
    EXPECT_EQ(one("SELECT status FROM t_product"), "0");
}

TEST_P(RecipeExpansion, WithoutMergingEachBatchHasItsLine)
{
    // Mode 2 does not merge: 2.5 batches give three goods-out lines, the last with half the
    // target.
    settings(2);
    orderLine("P1", "G1", "2.5", "1");
    ASSERT_EQ(order_->Export("P1", "2026-02-03"), 1);
    EXPECT_EQ(demand("t_output"),
              (std::vector<std::string>{"P1/1 M1 1000.000000", "P1/2 M1 1000.000000", "P1/3 M1 500.000000"}));
    EXPECT_EQ(demand("t_lack"), demand("t_output"));
}

TEST_P(RecipeExpansion, AnUnknownModeWritesMixingLinesOnly)
{
    settings(3);
    orderLine("P1", "G1", "2", "1");
    // The order still counts as expanded although no demand is written in this mode.
    ASSERT_EQ(order_->Export("P1", "2026-02-03"), 1);
    EXPECT_EQ(mixing_.lines.size(), 2u);
    EXPECT_EQ(count("t_output"), "0");
    EXPECT_EQ(count("t_lack"), "0");
}

TEST_P(RecipeExpansion, ASecondRunFindsTheOrderDone)
{
    orderLine("P1", "G1", "2", "1");
    ASSERT_EQ(order_->Export("P1", "2026-02-03"), 1);
    const auto output = demand("t_output");
    // The first run set the order's status to 1, and without an open order there is nothing to do.
    // Demand added a second time would show as 4000.
    EXPECT_EQ(order_->Export("P1", "2026-02-03"), 0);
    EXPECT_EQ(demand("t_output"), output);
    EXPECT_EQ(demand("t_lack"), output);
    EXPECT_EQ(mixing_.lines.size(), 2u);
}

TEST_P(RecipeExpansion, AnotherDateOrALineAlreadyDoneIsNotExpanded)
{
    orderLine("P1", "G1", "2", "1");
    // The date is part of the search: the order exists and is open, but not for this day.
    EXPECT_EQ(order_->Export("P1", "2026-02-04"), 0);
    db_->exec("UPDATE t_product SET status = '1'");
    EXPECT_EQ(order_->Export("P1", "2026-02-03"), 0);
    EXPECT_EQ(count("t_output"), "0");
    EXPECT_TRUE(mixing_.lines.empty());
}

TEST_P(RecipeExpansion, AWriteRefusedMidwayLeavesEverythingAsItWas)
{
    settings(2);
    orderLine("P1", "G1", "3", "1");
    // A row of another order, so that the test also sees whether the way back touches rows that
    // were there before.
    db_->exec("INSERT INTO t_output (orderno, indexno, item_code, denotenum) VALUES ('OLD', 1, 'M1', 7)");
    const auto output = demand("t_output");
    // The second batch's shortage row is refused.
    refuse("refuse_second_lack", "INSERT ON t_lack", "NEW.indexno = 2");
    EXPECT_EQ(order_->Export("P1", "2026-02-03"), 0);
    EXPECT_EQ(demand("t_output"), output);
    EXPECT_EQ(count("t_lack"), "0");
    EXPECT_EQ(one("SELECT status FROM t_product"), "0");
    // In a merged run later orders gather their demand under this number, so a refused order must
    // not leave its own behind.
    EXPECT_EQ(order_->OutPutOrderNo, "");
}

TEST_P(RecipeExpansion, WithoutAPlaceForMixingLinesNothingIsWritten)
{
    orderLine("P1", "G1", "2", "1");
    // Takes away the place that the fixture had set. The expansion is refused with a message
    // rather than writing a demand without mixing lines.
    order_->setMixingLines(nullptr);
    EXPECT_EQ(order_->Export("P1", "2026-02-03"), 0);
    EXPECT_EQ(count("t_output"), "0");
    EXPECT_EQ(count("t_lack"), "0");
    EXPECT_EQ(one("SELECT status FROM t_product"), "0");
    EXPECT_FALSE(boxTexts().empty());
}

TEST_P(RecipeExpansion, ARecipeLeadingBackToItselfStopsWithTheMessage)
{
    item("M2");
    // With these two recipe lines M1 is made of M2 and M2 of M1, below the product's own line for
    // M1.
    recipe("M1", "M2", "5", 2);
    recipe("M2", "M1", "5", 2);
    orderLine("P1", "G1", "2", "1");
    EXPECT_EQ(order_->Export("P1", "2026-02-03"), 0);
    const auto boxes = boxTexts();
    ASSERT_FALSE(boxes.empty());
    // The message names the loop. Returning at all is part of the check, as a descent that did not
    // notice the repetition would not end.
    EXPECT_NE(boxes.back().find("循環"), std::string::npos) << boxes.back();
    EXPECT_EQ(count("t_output"), "0");
    EXPECT_EQ(count("t_lack"), "0");
    EXPECT_EQ(one("SELECT status FROM t_product"), "0");
}

TEST_P(RecipeExpansion, AThreeLevelRecipeGivesTheDemandOfARecursiveQuery)
{
    // G3 -> A (2) -> B (3) -> C (4), and G3 -> D (1): F 3, batch weight
    // 0.003 makes the ratio 1, quantity 6 makes B 6.
    goods("G3");
    // Each level multiplies: A 2, B 2 x 3 = 6, C 6 x 4 = 24, D 1. The leaves C and D are then
    // demanded for 6 batches, 144 and 6, while A stays at 2 and B at 6.
    for (const char* code : {"A", "B", "C", "D"}) item(code);
    recipe("G3", "A", "2", 2);
    recipe("A", "B", "5", 3);
    recipe("B", "C", "5", 4);
    recipe("G3", "D", "2", 1, "0", 2);
    orderLine("P3", "G3", "6", "0.003");
    ASSERT_EQ(order_->Export("P3", "2026-02-03"), 1);
    // A leaf is demanded for every batch, a material made of others once
    // at its target.
    std::vector<std::string> expected;
    // The expected demand is worked out by the database from the recipe table alone, independently
    // of the expansion. The EXISTS tells a material made of others from a leaf and decides whether
    // its amount is multiplied by 6.
    for (const auto& r : platform::testing::oracleQuery(
             root_, *db_,
             "WITH RECURSIVE w(code, qty) AS (SELECT sub_cd, num FROM t_relation WHERE parent_cd = 'G3' UNION ALL "
             "SELECT r.sub_cd, w.qty * r.num FROM t_relation r JOIN w ON r.parent_cd = w.code) "
             "SELECT code, CASE WHEN EXISTS (SELECT 1 FROM t_relation c WHERE c.parent_cd = w.code) THEN qty "
             "ELSE qty * 6 END FROM w ORDER BY code"))
        expected.push_back(r[0] + " " + std::to_string(std::stod(r[1])));
    std::vector<std::string> got;
    for (const auto& r : db_->query("SELECT item_code, denotenum FROM t_output ORDER BY item_code"))
        got.push_back(r[0] + " " + std::to_string(std::stod(r[1])));
    EXPECT_EQ(got, expected);
    // Mixing lines: 6 batches of each leaf.
    std::map<std::string, int> batches;
    // An entry not yet there starts at 0, so the map counts the lines of each material.
    for (const MixingLine& m : mixing_.lines) ++batches[m.stockcd];
    // A and B are missing from the map: a material made of others gets no mixing lines of its own.
    EXPECT_EQ(batches, (std::map<std::string, int>{{"C", 6}, {"D", 6}}));
    // Two shortage rows against four goods-out lines.
    EXPECT_EQ(count("t_lack"), "2");
}

INSTANTIATE_TEST_SUITE_P(Dialects, RecipeExpansion, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

}  // namespace
}  // namespace production::testing

namespace production::testing {
namespace {

// The per-batch figures and the demand as Python's decimal arithmetic gives
// them: input "num1 unit1 num2 unit2 batchweight quantity std decimals
// goodsdecimals", answer "N designation... demand" of the first material.
const char* kFigureOracle = R"(
import sys
from decimal import Decimal as D, ROUND_HALF_EVEN, ROUND_HALF_UP, getcontext
getcontext().prec = 40
for line in sys.stdin:
    n1, u1, n2, u2, bw, q, std, p, g = line.split()
    n1, n2, bw, q, std = D(n1), D(n2), D(bw), D(q), D(std)
    f = sum(n * (1000 if u == '02' else 1) for n, u in ((n1, u1), (n2, u2)))
    target = n1 * bw * 1000 / f
    b = q * f / (bw * 1000 * std)
    whole = int((b + D('0.5') - D(10) ** -(int(p) + 1)).quantize(D(1), rounding=ROUND_HALF_EVEN))
    # no goods decimals configured: quantities stay unrounded
    rnd = (lambda v: v) if int(g) == 0 else (lambda v: v.quantize(D(10) ** -int(g), rounding=ROUND_HALF_UP))
    out = [str(whole)]
    for k in range(1, whole + 1):
        fraction = min(D(1), b - (k - 1))
        out.append(str(rnd(fraction * target)))
    out.append(str(rnd(target * b)))
    print(' '.join(out))
)";

// The one string feeds both sides, the fixture's tables and the Python script, so the two cannot
// drift apart.
struct FigureCase {
    std::string name;
    std::string input;  // as the oracle reads it
};
WMS_CASE_PRINTS_NAME(FigureCase)

const FigureCase kFigureCases[] = {
    {"GramsAndKilogramsInAPartialLastBatch", "600 01 1.5 02 2.5 13.7 1.3 2 3"},
    {"AThinRecipeOfManyBatches", "7 01 4.2 02 0.75 9.125 0.4 1 2"},
    {"FewerGoodsDecimals", "333 01 667 01 1.1 3.333 1 3 0"},
    {"AFractionJustAboveThePrecision", "500 01 500 01 1 2.011 1 2 3"},
};

class ExpansionFigures : public ProductionTest<std::tuple<Dialect, FigureCase>> {
protected:
    const FigureCase& row() const { return std::get<1>(GetParam()); }
};

// An example is the last case: F is 1000, the target 500 and B 2.011. Adding 0.499 gives 2.510,
// which rounds to 3 batches of 500, 500 and 5.5, and the demand is 1005.5.
TEST_P(ExpansionFigures, MatchTheDecimalArithmetic)
{
    std::vector<std::string> in;
    // Splits at single blanks. After the last field to is the length of the text, so from passes
    // it and the loop ends; two blanks in a row would give an empty field and fail the count
    // below.
    for (std::size_t from = 0, to; from <= row().input.size(); from = to + 1) {
        to = row().input.find(' ', from);
        if (to == std::string::npos) to = row().input.size();
        in.push_back(row().input.substr(from, to - from));
    }
    ASSERT_EQ(in.size(), 9u);
    // The last two fields are the decimals used for the batch count and for the quantities; the
    // first argument is the merge mode.
    settings(0, std::stoi(in[7]), std::stoi(in[8]));
    goods("G1", in[6]);
    item("M1", in[1]);
    item("M2", in[3]);
    // M1 is the first material, whose figures the script answers with; M2 matters only through its
    // share of F, counted a thousandfold in unit 02.
    recipe("G1", "M1", "2", std::stod(in[0]), "0", 1);
    recipe("G1", "M2", "2", std::stod(in[2]), "0", 2);
    orderLine("P1", "G1", in[5], in[4]);
    const auto answers = frame::testing::pythonAnswers(kFigureOracle, {row().input});
    // Stops here when the script gave no single answer line, as the parsing below reads
    // answers[0].
    ASSERT_EQ(answers.size(), 1u) << (answers.empty() ? "no python3" : answers[0]);
    std::vector<double> expected;
    for (std::size_t from = 0, to; from <= answers[0].size(); from = to + 1) {
        to = answers[0].find(' ', from);
        if (to == std::string::npos) to = answers[0].size();
        expected.push_back(std::stod(answers[0].substr(from, to - from)));
    }
    ASSERT_EQ(order_->Export("P1", "2026-02-03"), 1);
    // Laid out like the script's answer: the batch count first, then the targets of M1, then the
    // demand. The count stays 0 if no mixing line of M1 comes.
    std::vector<double> got = {0};
    for (const MixingLine& m : mixing_.lines)
        if (m.stockcd == "M1") {
            got.push_back(m.designation);
            got[0] = m.totalnum;
        }
    got.push_back(qty("SELECT denotenum FROM t_output WHERE item_code = 'M1'"));
    // A missing or extra batch ends the test here, before the two lists are compared by position.
    ASSERT_EQ(got.size(), expected.size());
    // The expansion's figures are doubles and the script's are decimals, so they are compared with
    // a small tolerance.
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-9) << "field " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpansionFigures, onBothDatabases(kFigureCases), DialectCaseName());

}  // namespace
}  // namespace production::testing
