// The production order screen's tables: which cells open, the walk of
// Enter and the progress steps of the expansion.
#include "pplan_tables.h"

#include <gtest/gtest.h>

namespace production::pplan {
namespace {

// One call of CellOpens with its expected answer; the order status is passed as a number, and 0 is
// the only one that leaves cells open.
struct OpenCase {
    bool inputRow;
    double status;
    int col;
    bool opens;
};

// clang-format off
const OpenCase kOpenCases[] = {
    {true, 0, kOrderNo, true},    {true, 0, kCode, false},      {true, 0, kStatusWord, false},
    {true, 1, kOrderNo, false},
    {false, 0, kOrderNo, true},   {false, 0, kCode, true},      {false, 0, kLot, true},
    {false, 0, kWeight, true},    {false, 0, kQuantity, true},  {false, 0, kBatches, true},
    {false, 0, kMemo1, true},     {false, 0, kMemo3, true},     {false, 0, kUser, true},
    {false, 0, kStatusWord, true},
    {false, 0, kClassName, false}, {false, 0, kDate, false},    {false, 0, kStandard, false},
    {false, 0, kRecipe, false},   {false, 0, kUserId, false},   {false, 0, kStatus, false},
    {false, 0, kLine, false},     {false, 0, kExact, false},    {false, 0, kNo, false},
    {false, 1, kCode, false},     {false, 1, kStatusWord, false}, {false, 2, kMemo1, false},
};
// clang-format on

TEST(OrderCells, OnlyOpenRowsOpenTheirEditableColumns)
{
    // EXPECT goes on after a mismatch, so one run names every wrong combination by row kind,
    // status and column.
    for (const OpenCase& c : kOpenCases)
        EXPECT_EQ(CellOpens(c.inputRow, c.status, c.col), c.opens)
            << "input " << c.inputRow << " status " << c.status << " col " << c.col;
}

TEST(OrderCells, EnterWalksTheEditableColumnsInOrder)
{
    std::vector<int> walk;
    // The bound of 12 ends the loop even if the chain never returns. Eleven columns form the ring,
    // so the twelfth value must be the starting column 2 again.
    for (int col = kOrderNo, n = 0; n < 12; ++n) {
        walk.push_back(col);
        const PPlanStep* s = StepOf(col);
        ASSERT_NE(s, nullptr) << col;
        col = s->next;
    }
    EXPECT_EQ(walk, (std::vector<int>{2, 3, 7, 9, 10, 11, 15, 16, 17, 19, 22, 2}));
    EXPECT_EQ(StepOf(kDate), nullptr) << "a column outside the walk has no next cell";
}

TEST(ExpansionProgress, StepAndTheRowsTheBarMovesAt)
{
    const struct {
        std::int32_t rows, step;
        std::vector<std::int32_t> firstMoves;
    } cases[] = {
        {15, 1, {1, 2, 3}},
        {20, 1, {1, 2, 3}},
        {41, 2, {1, 3, 5}},
        {50, 2, {1, 3, 5}},  // 2.5 goes to the even 2
        {70, 4, {3, 7, 11}}, // 3.5 goes to the even 4
    };
    for (const auto& c : cases) {
        // The expected steps fit a twentieth of the rows, rounded: 41 rows give 2.05 and so 2, 15
        // give 0.75 and so 1.
        const std::int32_t step = ProgressStep(c.rows);
        EXPECT_EQ(step, c.step) << c.rows;
        std::vector<std::int32_t> moves;
        // Three moves are enough to show the spacing. The expected rows lie one before each
        // multiple of the step: with step 4 they are 3, 7 and 11.
        for (std::int32_t i = 1; i <= c.rows && moves.size() < 3; ++i)
            if (ProgressMovesAt(i, step)) moves.push_back(i);
        EXPECT_EQ(moves, c.firstMoves) << c.rows;
    }
}

}  // namespace
}  // namespace production::pplan
