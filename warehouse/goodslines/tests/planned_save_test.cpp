// Planned lines saved from their values, on both sides and both databases:
// a new line takes the next number, an edited row is found by the lot it
// was read with, a deleted open line goes, and a line a terminal took
// since it was read leaves nothing of the save standing.
#include "side_fixture.h"

#include <memory>
#include <vector>

namespace goodslines {
namespace {

using records::testing::Dialect;

using testing::kSides;
using testing::Side;
using testing::sideCaseName;
using testing::SideTest;

class PlannedSave : public SideTest<std::tuple<Dialect, Side>> {
protected:
    void SetUp() override
    {
        SideTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_EQ(line_->AddNew(false), 1);  // line 1, part P1 in lot L1, 5
    }
    PlannedLine lineOf(PlannedLine::Mark mark, std::int16_t number) const
    {
        PlannedLine line = line_->plannedLine();
        line.mark = mark;
        line.line = number;
        line.orderDate = "2026-02-01 00:00:00";
        return line;
    }
    static PlannedRow rowOf(const std::string& lot, double qty)
    {
        return PlannedRow{.lotNo = lot, .stockNo = "01", .cellNo = "010101", .procFlag = "1", .denote = qty};
    }
    // Stored row (lot L1 of line 1) edited to qty, read at status loaded.
    static PlannedRow editOf(double qty, const std::string& loaded)
    {
        PlannedRow row = rowOf("L1", qty);
        row.status = "0";
        row.loadedLot = "L1";
        row.loadedStatus = loaded;
        return row;
    }
    GoodsLine::LinesSaved save(const std::vector<PlannedLine>& planned) { return line_->SaveLines(side().order, planned); }
    std::string rowsOf(int line) const
    {
        return one("SELECT count(*) FROM " + lines() + " WHERE indexno = " + std::to_string(line));
    }
    double denoteOf(int line) const
    {
        return qty("SELECT coalesce(sum(denotenum), 0) FROM " + lines() + " WHERE indexno = " + std::to_string(line));
    }
};

TEST_P(PlannedSave, ANewLineTakesTheNextNumberAndAnEditedRowItsQuantity)
{
    PlannedLine added = lineOf(PlannedLine::Mark::New, 0);
    added.rows = {rowOf("L7", 4), rowOf("L8", 3), rowOf("L9", 0)};
    PlannedLine edited = lineOf(PlannedLine::Mark::Changed, 1);
    edited.rows = {editOf(9, "0")};
    const GoodsLine::LinesSaved saved = save({added, edited});
    EXPECT_EQ(saved.result, 1);
    // The lot row added without a quantity after the first is no chosen lot.
    EXPECT_EQ(rowsOf(2), "2");
    EXPECT_DOUBLE_EQ(denoteOf(2), 7);
    EXPECT_EQ(one("SELECT min(item_code) FROM " + lines() + " WHERE indexno = 2"), "P1");
    EXPECT_EQ(one("SELECT min(status) FROM " + lines() + " WHERE indexno = 2"), "0");
    EXPECT_DOUBLE_EQ(denoteOf(1), 9);
}

TEST_P(PlannedSave, ADeletedOpenLineGoes)
{
    PlannedLine deleted = lineOf(PlannedLine::Mark::Deleted, 1);
    deleted.loadedStatus = "0";
    EXPECT_EQ(save({deleted}).result, 1);
    EXPECT_EQ(count(lines()), "0");
}

// The second line was taken by a terminal since it was read: the save
// stops there with 0, and the new line before it does not stand either.
TEST_P(PlannedSave, ALineTakenSinceItWasReadLeavesNothingStanding)
{
    db_->exec("UPDATE " + lines() + " SET status = '1' WHERE indexno = 1");
    PlannedLine added = lineOf(PlannedLine::Mark::New, 0);
    added.rows = {rowOf("L7", 4)};
    PlannedLine edited = lineOf(PlannedLine::Mark::Changed, 1);
    edited.rows = {editOf(9, "0")};
    const GoodsLine::LinesSaved saved = save({added, edited});
    EXPECT_EQ(saved.result, 0);
    EXPECT_EQ(saved.stoppedAt, 1u);
    EXPECT_EQ(count(lines()), "1");
    EXPECT_DOUBLE_EQ(denoteOf(1), 5);
}

INSTANTIATE_TEST_SUITE_P(Sides, PlannedSave,
                         ::testing::Combine(::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                                            ::testing::ValuesIn(kSides)),
                         sideCaseName);

}  // namespace
}  // namespace goodslines
