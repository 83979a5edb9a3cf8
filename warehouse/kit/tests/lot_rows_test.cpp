// Head rows and their lot rows: opening and closing one head row or the
// whole page, and the table of lots the rows point into.
#include "warehouse/kit/lot_rows.h"
#include "kit_fixture.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

constexpr int kMark = 0, kGroup = 1, kText = 2;

// Three head rows, groups 1 to 3; group 1 has lots a and b, group 2 none,
// group 3 lot c.
class LotRowsTest : public ::testing::Test {
protected:
    // The heading takes row 0, so the head rows land on rows 1 to 3 and each row number equals its
    // group.
    void SetUp() override
    {
        grid.setCols(3);
        grid.setRows(1);
        for (const char* group : {"1", "2", "3"}) {
            grid.setRows(grid.rows() + 1);
            const int r = grid.rows() - 1;
            grid.setTextMatrix(r, kMark, kClosedMark);
            grid.setTextMatrix(r, kGroup, group);
            grid.setTextMatrix(r, kText, std::string("head ") + group);
        }
        // The table leaves position 0 unused, so a, b and c land on positions 1, 2 and 3. names
        // starts with an empty entry for the same reason: both lists must grow together, or
        // names[lot] in the fill step would give another lot's name.
        for (const auto& [serial, name] : {std::pair{"1", "a"}, {"1", "b"}, {"3", "c"}}) {
            table.add({.serial = serial});
            names.push_back(name);
        }
    }
    std::vector<std::string> column(int col) const
    {
        std::vector<std::string> out;
        for (int r = 1; r < grid.rows(); ++r) out.push_back(grid.textMatrix(r, col));
        return out;
    }

    testing::KitEnv env;
    FlexGrid grid;
    LotTable<LotEntry> table;
    std::vector<std::string> names{""};
    int asked = 0;
    // grid, table and names are declared above rows, because rows takes the grid by reference and
    // its two steps reach the others through this. The first step answers a head row's lots as
    // table positions, the second writes one lot into the row at.
    LotRows rows{grid,
                 {.mark = kMark, .group = kGroup},
                 [this](int head) {
                     ++asked;
                     return table.of(grid.textMatrix(head, kGroup));
                 },
                 [this](int at, std::size_t lot, int head) {
                     // A lot row repeats its head's group and keeps its table position as cell
                     // data behind the mark. The mark's text stays empty, which is why
                     // column(kMark) shows blanks for lot rows.
                     grid.setTextMatrix(at, kGroup, grid.textMatrix(head, kGroup));
                     grid.setTextMatrix(at, kText, names[lot]);
                     grid.setCellData(at, kMark, std::to_string(lot));
                 }};
};

TEST_F(LotRowsTest, TheTableNumbersItsLotsFromOne)
{
    EXPECT_EQ(table.size(), 4u) << "position 0 unused";
    EXPECT_EQ(table[1].index, 1);
    EXPECT_EQ(table[3].index, 3);
    EXPECT_EQ(table.of("1"), (std::vector<std::size_t>{1, 2}));
    EXPECT_TRUE(table.of("2").empty());
    EXPECT_TRUE(table.holds("3"));
    EXPECT_FALSE(table.holds("2"));
    EXPECT_EQ(table.serials(), (std::set<std::string>{"1", "3"}));
    table.clear();
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(table.add({.serial = "9"}).index, 1) << "numbered from 1 again";
}

TEST_F(LotRowsTest, AHeadRowOpensIntoItsLotsAndClosesAgain)
{
    rows.toggle(1);
    EXPECT_EQ(column(kText), (std::vector<std::string>{"head 1", "a", "b", "head 2", "head 3"}));
    EXPECT_EQ(column(kMark), (std::vector<std::string>{kOpenMark, "", "", kClosedMark, kClosedMark}));
    // The grid now reads head 1, a, b, head 2, head 3 on rows 1 to 5, so row 3 belongs to the head
    // on row 1. The heading row has no head and answers -1.
    EXPECT_EQ(rows.GroupHeadRow(3), 1);
    EXPECT_FALSE(rows.IsGroupHead(3));
    EXPECT_TRUE(rows.IsGroupHead(4));
    EXPECT_EQ(rows.GroupHeadRow(0), -1);
    table.locate(grid, kMark, kGroup);
    EXPECT_EQ(table[1].gridRow, 2);
    EXPECT_EQ(table[2].gridRow, 3);
    EXPECT_EQ(table[3].gridRow, 0) << "not shown";

    rows.toggle(2);
    EXPECT_EQ(column(kText), (std::vector<std::string>{"head 1", "a", "b", "head 2", "head 3"}))
        << "a lot row is no head row: the toggle leaves the grid alone";
    rows.toggle(1, false);
    EXPECT_EQ(column(kText), (std::vector<std::string>{"head 1", "head 2", "head 3"}));
    EXPECT_EQ(grid.textMatrix(1, kMark), kClosedMark);
    rows.toggle(1, false);
    EXPECT_EQ(grid.rows(), 4) << "a closed row is not opened by a closing run";
}

struct AllCase {
    std::string name;
    std::vector<int> openedFirst;  // head rows opened by hand before, from the bottom up
    bool opens;                    // the way the last run left
    std::vector<std::string> texts;
    bool opensAfter;
    bool fetchedFirst;  // the run's preparation ran
};
WMS_CASE_PRINTS_NAME(AllCase)

class LotRowsAll : public LotRowsTest, public ::testing::WithParamInterface<AllCase> {};

TEST_P(LotRowsAll, TheWholePageGoesTheWayItsMarksAsk)
{
    const AllCase& c = GetParam();
    // Opening a row pushes the rows below it down. From the bottom up, as in {3, 2, 1}, the
    // numbers still to come stay right; opening 1 first would move head 3 from row 3 to row 5.
    for (int head : c.openedFirst) rows.toggle(head);
    bool opens = c.opens, fetched = false;
    // opens goes in as the direction the last run left and comes out as the direction for the next
    // one, so it has to be a variable the call can change.
    rows.toggleAll(nullptr, opens, [&] { fetched = true; });
    EXPECT_EQ(column(kText), c.texts);
    EXPECT_EQ(opens, c.opensAfter);
    EXPECT_EQ(fetched, c.fetchedFirst);
}

// An open row turns the run to closing while opens is true, and a closed row turns it to opening
// while it is false. With {3} and true, head 3 is open, so all close and opens comes back true.
const AllCase kAll[] = {
    {"AllClosedOpenAll", {}, true, {"head 1", "a", "b", "head 2", "head 3", "c"}, false, true},
    {"AClosedRowMetFirstOpensAllWhateverTheLastRun",
     {},
     false,
     {"head 1", "a", "b", "head 2", "head 3", "c"},
     false,
     true},
    {"AnOpenRowMetFirstClosesAll", {1}, true, {"head 1", "head 2", "head 3"}, true, false},
    {"AnyOpenRowTurnsAnOpeningRunToClose", {3}, true, {"head 1", "head 2", "head 3"}, true, false},
    {"AnyClosedRowTurnsAClosingRunToOpen", {1}, false, {"head 1", "a", "b", "head 2", "head 3", "c"}, false, true},
    {"AllOpenCloseAll", {3, 2, 1}, false, {"head 1", "head 2", "head 3"}, true, false},
};
INSTANTIATE_TEST_SUITE_P(Runs, LotRowsAll, ::testing::ValuesIn(kAll), platform::testing::CaseName{});

// Five items two to a statement: a statement asks each distinct code of
// its items once, sorted; the lines go to the items by their trimmed code
// and type; a failed statement leaves its items to their own fetches.
TEST(FetchInBatchesTest, AsksEachBatchOnceAndHandsTheLinesToTheirItems)
{
    // Two to a statement gives items 1 and 2, then 3 and 4, then 5 alone. The blank in "P2 " stays
    // in the question but is trimmed when lines are matched, so item 1 still gets L2.
    const std::vector<BatchItem> items = {
        {"P2 ", "", "1"}, {"P1", "", "2"}, {"P1", "X", "3"}, {"P3", "", "4"}, {"P4", "", "5"},
    };
    std::vector<std::vector<std::string>> asked;
    const BatchLookUp lookUp = [&](const std::vector<std::string>& codes) -> std::optional<ResultRows> {
        asked.push_back(codes);
        if (asked.size() == 2) return std::nullopt;
        // The first and the third statement get these same lines. Item 2 has code P1 without a
        // type and takes L1 and L3 but not L4; item 5 has code P4, matches no line and is handed
        // null.
        return ResultRows::fromLines({"P1\t\tL1", "P2\t\tL2", "P1\t\tL3", "P1\tX\tL4", "P9\t\tL5"});
    };
    std::vector<std::string> taken;
    FetchInBatches(items, 2, {.code = 1, .type = 2}, lookUp,
                   [&](const BatchItem& item, const std::vector<std::string>* lines) {
                       std::string got = item.group + ":";
                       if (!lines) got += "none";
                       for (const std::string& l : lines ? *lines : std::vector<std::string>{})
                           got += FieldOf(l, 3) + " ";
                       taken.push_back(got);
                   });
    EXPECT_EQ(asked, (std::vector<std::vector<std::string>>{{"P1", "P2 "}, {"P1", "P3"}, {"P4"}}));
    EXPECT_EQ(taken, (std::vector<std::string>{"1:L2 ", "2:L1 L3 ", "5:none"}))
        << "items 3 and 4 went with the failed statement";
}

}  // namespace
}  // namespace kit
