// The decision of an allocation run without a database: quantities read
// and written exactly, and the case split of a grant into an opened case
// and whole cases, capped at what the stock row holds.
#include "../allocation_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace goodsout::allocation {
namespace {

struct MilliCase {
    const char* name;
    const char* text;
    Milli milli;
    const char* written;  // milliText of the value
};

class MilliTexts : public ::testing::TestWithParam<MilliCase> {};

// Texts as the two databases print quantities, and the bound text of each.
TEST_P(MilliTexts, ReadExactlyAndWrittenPlain)
{
    const MilliCase& c = GetParam();
    EXPECT_EQ(parseMilli(c.text), c.milli);
    EXPECT_EQ(milliText(c.milli), c.written);
}

const MilliCase kMilliCases[] = {
    {"ServerScale", "12.500", 12500, "12.5"},
    {"FileReal", "12.5", 12500, "12.5"},
    {"Whole", "7", 7000, "7"},
    {"Negative", "-3.25", -3250, "-3.25"},
    {"LessThanOne", "0.005", 5, "0.005"},
    {"NegativeFraction", "-0.5", -500, "-0.5"},
    {"Exponent", "1e-05", 0, "0"},
    {"FloatNoise", "9.9949999999999992", 9995, "9.995"},
    {"Empty", "", 0, "0"},
    {"NoNumber", "abc", 0, "0"},
};
INSTANTIATE_TEST_SUITE_P(Quantities, MilliTexts, ::testing::ValuesIn(kMilliCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Precision, RoundsHalfAwayAtTheConfiguredDecimalsAndKeepsAllWithNone)
{
    EXPECT_EQ((Precision{2}.round(9995)), 10000);
    EXPECT_EQ((Precision{2}.round(-9995)), -10000);
    EXPECT_EQ((Precision{1}.round(1249)), 1200);
    EXPECT_EQ((Precision{0}.round(1249)), 1249);
    EXPECT_EQ((Precision{2}.threshold()), 10);
    EXPECT_EQ((Precision{0}.threshold()), 1000);
    EXPECT_EQ(DecimalMod(-2500, 1000), -500);
}

AllocationLine line(const char* order, std::int32_t index, Milli need, Milli stock, Milli content)
{
    AllocationLine l;
    l.OrderNo = order;
    l.IndexNo = index;
    l.ItemCode = "P1";
    l.ItemType = "A";
    l.Quantity = need;
    l.StockQuantity = stock;
    l.Content = content;
    return l;
}

AllocationLine candidate(const char* cell, const char* lot, Milli quantity)
{
    AllocationLine c;
    c.ItemCode = "P1";
    c.ItemType = "A";
    c.StockNo = "01";
    c.CellNo = cell;
    c.LotNo = lot;
    c.StockQuantity = quantity;
    c.StartQuantity = quantity;
    return c;
}

// The log as "cell/lot quantity mark", whole units.
std::vector<std::string> logOf(const Decision& d)
{
    std::vector<std::string> out;
    for (const AllocationLine& l : d.log())
        out.push_back(l.CellNo + "/" + l.LotNo + " " + milliText(l.Quantity) + " " + std::to_string(l.Mark));
    return out;
}

struct SplitCase {
    const char* name;
    Milli need;
    Milli row;
    std::vector<std::string> log;
};

class CaseSplit : public ::testing::TestWithParam<SplitCase> {};

// Case quantity 10 from one stock row: the loose part from the row's opened
// case as far as it holds it, the rest in whole cases, never more than the
// row; what no line took is short.
TEST_P(CaseSplit, CutsAGrantIntoAnOpenedCaseAndWholeCases)
{
    const SplitCase& c = GetParam();
    Decision d(1, Precision{0});
    d.allocate(line("O1", 1, c.need * 1000, c.row * 1000, 10000), {candidate("C1", "L1", c.row * 1000)});
    EXPECT_EQ(logOf(d), c.log);
}

const SplitCase kSplitCases[] = {
    {"Thirteen", 13, 25, {"C1/L1 3 5", "C1/L1 10 0"}},
    {"Seventeen", 17, 25, {"C1/L1 5 5", "C1/L1 20 0"}},
    {"Twenty", 20, 25, {"C1/L1 5 5", "C1/L1 20 0"}},
    // The opened case holds 5 of the 7: the other 2 are short, not lost.
    {"SevenShortOfTwo", 7, 25, {"C1/L1 5 5", "/ 2 5"}},
    // The row gives its 15; the 2 still needed after the last row are
    // short, in whole cases as every line of the item.
    {"RowRunsOut", 17, 15, {"C1/L1 5 5", "C1/L1 10 0", "/ 10 5"}},
    {"WholeCasesOnly", 20, 30, {"C1/L1 20 0"}},
};
INSTANTIATE_TEST_SUITE_P(CaseQuantityTen, CaseSplit, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without an opened case (the edition that takes no start quantity) a loose
// part is rounded up to a whole case, but never beyond the row: the row of
// 12 gives one case, the next row the rest.
TEST(Decision, WholeCasesNeverAskMoreThanTheRowHolds)
{
    Decision d(1, Precision{0});
    AllocationLine small = candidate("C1", "L1", 12000), large = candidate("C2", "L2", 30000);
    small.StartQuantity = large.StartQuantity = 0;
    d.allocate(line("O1", 1, 25000, 42000, 10000), {small, large});
    EXPECT_EQ(logOf(d), (std::vector<std::string>{"C1/L1 10 0", "C2/L2 20 0"}));
}

// Two lines of one item: the second sees what the first took of the row.
TEST(Decision, ASecondLineSeesWhatTheFirstTookOfARow)
{
    Decision d(0, Precision{0});
    const std::vector<AllocationLine> rows{candidate("A", "L1", 6000), candidate("B", "L2", 10000)};
    d.allocate(line("O1", 1, 5000, 16000, 0), rows);
    d.allocate(line("O1", 2, 4000, 16000, 0), rows);
    EXPECT_EQ(logOf(d), (std::vector<std::string>{"A/L1 5 0", "A/L1 1 0", "B/L2 3 0"}));
    EXPECT_EQ(d.log()[1].StockQuantity, 11000) << "stock left before the row";
    EXPECT_EQ(d.log()[2].StockQuantity, 10000);
}

// A shortage recorded for a line without candidates counts the item's
// earlier entries of the run against its stock.
TEST(Decision, AShortageWithoutCandidatesCountsEarlierEntries)
{
    Decision d(0, Precision{0});
    d.allocate(line("O1", 1, 4000, 0, 0), {});
    d.allocate(line("O1", 2, 3000, 0, 0), {});
    ASSERT_EQ(d.log().size(), 2u);
    EXPECT_EQ(d.log()[1].StockQuantity, -4000);
    EXPECT_EQ(d.log()[1].Difference, 7000);
    EXPECT_EQ(d.log()[1].Mark, kOpenedCase);
}

}  // namespace
}  // namespace goodsout::allocation
