// The batch arithmetic of an order row: each check with its box, the edition
// that shows whole numbers, and a chain of edits against Python's decimal.
#include "warehouse/production/order_figures.h"
#include "python_answers.h"
#include "values_fixture.h"

#include <gtest/gtest.h>
#include <sstream>

namespace production::pplan {
namespace {

// A chosen product: standard 10, recipe 2 500 g, so one batch of 2.5 kg.
RowFigures chosen()
{
    return {.weight = "2.50", .quantity = "10.00", .batches = "1.00", .standard = "10.00", .recipe = "2500.00",
            .exact = "1.00"};
}

struct CheckCase {
    const char* name;
    int col;
    const char* typed;
    bool refused;
    FigureBox box;
    const char* message;
};

// clang-format off
const CheckCase kChecks[] = {
    {"weight zero", kWeightCol, "0", true, FigureBox::Warning, kZeroBatchWeight},
    {"weight half", kWeightCol, "0.5", false, FigureBox::None, ""},
    {"weight no number", kWeightCol, "abc", true, FigureBox::Warning, kZeroBatchWeight},
    {"weight empty", kWeightCol, "", true, FigureBox::Warning, kZeroBatchWeight},
    {"quantity of 100 batches", kQuantityCol, "1000", true, FigureBox::Error, kOutOfRange},
    {"quantity of 99.9 batches", kQuantityCol, "999", false, FigureBox::None, ""},
    {"quantity negative", kQuantityCol, "-1", true, FigureBox::Error, kOutOfRange},
    {"quantity with text after", kQuantityCol, "12kg", true, FigureBox::Error, kOutOfRange},
    {"batches 99.99", kBatchesCol, "99.99", false, FigureBox::None, ""},
    {"batches 100", kBatchesCol, "100", true, FigureBox::Error, kOutOfRange},
    {"batches 0", kBatchesCol, "0", false, FigureBox::None, ""},
    {"batches -1", kBatchesCol, "-1", true, FigureBox::Error, kOutOfRange},
    {"batches no number", kBatchesCol, "x", true, FigureBox::Error, kOutOfRange},
};
// clang-format on

TEST(OrderFigures, EachCheckRefusesWithItsBoxOrTakesTheValue)
{
    values::testing::KitEnv env("[SYSTEM]\nNUMPRECISION=2\n");
    for (const CheckCase& c : kChecks) {
        const FigureEdit e = EditFigure(c.col, c.typed, chosen(), false);
        EXPECT_EQ(e.refused, c.refused) << c.name;
        EXPECT_EQ(e.box, c.box) << c.name;
        EXPECT_STREQ(e.message, c.message) << c.name;
        EXPECT_EQ(e.written, !c.refused) << c.name;
        if (c.refused) {
            EXPECT_EQ(e.cells.weight, chosen().weight) << c.name;
            EXPECT_EQ(e.cells.quantity, chosen().quantity) << c.name;
            EXPECT_EQ(e.cells.batches, chosen().batches) << c.name;
            EXPECT_EQ(e.cells.exact, chosen().exact) << c.name;
        }
    }
}

// A batch count whose quantity cannot be worked out (no standard, or a
// recipe that weighs nothing) is refused with the reason, rather than taken
// and lost at the save.
TEST(OrderFigures, BatchesWithoutStandardOrRecipeWeightSayWhy)
{
    values::testing::KitEnv env("[SYSTEM]\nNUMPRECISION=2\n");
    for (std::string RowFigures::*missing : {&RowFigures::standard, &RowFigures::recipe}) {
        RowFigures row = chosen();
        row.*missing = "0.00";
        const FigureEdit e = EditFigure(kBatchesCol, "3", row, false);
        EXPECT_TRUE(e.refused);
        EXPECT_EQ(e.box, FigureBox::Warning);
        EXPECT_STREQ(e.message, kNoBatchFigures);
        EXPECT_FALSE(e.written);
        EXPECT_EQ(e.cells.batches, row.batches);
    }
}

TEST(OrderFigures, QuantityIsIgnoredWithoutStandard)
{
    values::testing::KitEnv env("[SYSTEM]\nNUMPRECISION=2\n");
    RowFigures noStandard = chosen();
    noStandard.standard.clear();
    const FigureEdit e = EditFigure(kQuantityCol, "30", noStandard, false);
    EXPECT_FALSE(e.refused);
    EXPECT_FALSE(e.written);
    EXPECT_EQ(e.cells.quantity, noStandard.quantity);
}

// Without a batch weight neither figure can stand (the list reads the batch
// count back as 0): both are refused with the batch weight's own warning.
TEST(OrderFigures, QuantityAndBatchesAskForABatchWeightFirst)
{
    values::testing::KitEnv env("[SYSTEM]\nNUMPRECISION=2\n");
    RowFigures noRecipe{.weight = "0", .quantity = "1.00", .batches = "0.00", .standard = "10.00", .recipe = "",
                        .exact = "0"};
    RowFigures noWeight = chosen();
    noWeight.weight = "0.00";
    for (const RowFigures& row : {noRecipe, noWeight})
        for (const auto& [col, typed] : {std::pair{kQuantityCol, "20"}, {kBatchesCol, "2"}}) {
            const FigureEdit e = EditFigure(col, typed, row, false);
            EXPECT_TRUE(e.refused) << col << " " << row.recipe;
            EXPECT_EQ(e.box, FigureBox::Warning) << col;
            EXPECT_STREQ(e.message, kZeroBatchWeight) << col;
            EXPECT_FALSE(e.written) << col;
            EXPECT_EQ(e.cells.quantity, row.quantity) << col;
            EXPECT_EQ(e.cells.batches, row.batches) << col;
            EXPECT_EQ(e.cells.exact, row.exact) << col;
        }
}

TEST(OrderFigures, UnchangedNumberWritesNothing)
{
    values::testing::KitEnv env("[SYSTEM]\nNUMPRECISION=2\n");
    for (const auto& [col, typed] : {std::pair{kWeightCol, "2.5"}, {kQuantityCol, "10"}, {kBatchesCol, "1"}}) {
        const FigureEdit e = EditFigure(col, typed, chosen(), false);
        EXPECT_FALSE(e.refused) << col;
        EXPECT_FALSE(e.written) << col;
    }
}

TEST(OrderFigures, WholeNumberEditionKeepsTheExactBatchCount)
{
    values::testing::KitEnv env("[SYSTEM]\nNUMPRECISION=2\n");
    const FigureEdit e = EditFigure(kBatchesCol, "2.5", chosen(), true);
    ASSERT_TRUE(e.written);
    EXPECT_EQ(e.cells.batches, "2");
    EXPECT_EQ(e.cells.exact, "2.5");
    // The quantity follows the exact count, with the configured decimals.
    EXPECT_EQ(e.cells.quantity, "25.00");
    const FigureEdit q = EditFigure(kQuantityCol, "30.6", chosen(), true);
    ASSERT_TRUE(q.written);
    EXPECT_EQ(q.cells.quantity, "31");
    EXPECT_EQ(q.cells.batches, "3.10");
    // Beyond 16 bits the typed number is refused like one out of range.
    RowFigures heavy = chosen();
    heavy.weight = "9000";
    EXPECT_TRUE(EditFigure(kQuantityCol, "40000", heavy, true).refused);
}

// Each step: the column typed into and the text; Python prints the row's
// weight, quantity, batches and exact count after it, by decimal
// arithmetic rounded half up to two places.
const char* const kChainOracle = R"(import sys
from decimal import Decimal, ROUND_HALF_UP
def fmt(d):
    return str(d.quantize(Decimal('0.01'), rounding=ROUND_HALF_UP))
def plain(d):
    s = format(d.normalize(), 'f')
    return s
w, q, s, g, n = Decimal('2.5'), Decimal('10'), Decimal('10'), Decimal('2500'), Decimal('1')
for line in sys.stdin:
    col, text = line.split()
    t = Decimal(text)
    if col == '9':
        w = t
        n = q * g / (w * s * 1000)
    elif col == '10':
        q = t
        n = q * g / (w * s * 1000)
    else:
        n = t
        q = s * n * (w * 1000) / g
    print(fmt(w), fmt(q), fmt(n), plain(n))
)";

TEST(OrderFigures, ChainOfEditsMatchesDecimalArithmetic)
{
    values::testing::KitEnv env("[SYSTEM]\nNUMPRECISION=2\n");
    const std::vector<std::pair<int, std::string>> steps = {
        {kQuantityCol, "30"}, {kBatchesCol, "2"}, {kWeightCol, "1.25"}, {kQuantityCol, "7.5"}, {kBatchesCol, "1.6"}};
    std::vector<std::string> input;
    for (const auto& [col, text] : steps) input.push_back(std::to_string(col) + " " + text);
    const auto answers = frame::testing::pythonAnswers(kChainOracle, input);
    ASSERT_EQ(answers.size(), steps.size()) << (answers.empty() ? "no python3" : answers[0]);
    RowFigures row = chosen();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const FigureEdit e = EditFigure(steps[i].first, steps[i].second, row, false);
        ASSERT_TRUE(e.written) << steps[i].second;
        row = e.cells;
        std::istringstream want(answers[i]);
        std::string weight, quantity, batches, exact;
        want >> weight >> quantity >> batches >> exact;
        EXPECT_EQ(row.weight, weight) << i;
        EXPECT_EQ(row.quantity, quantity) << i;
        EXPECT_EQ(row.batches, batches) << i;
        EXPECT_NEAR(std::stod(row.exact), std::stod(exact), 1e-9) << i;
    }
}

}  // namespace
}  // namespace production::pplan
