// Default locations of parts on both databases: the candidate cells by the
// warehouse's rules, and the checks that a cell may take the part.
#include "parts_fixture.h"

#include "platform/test_cases.h"

namespace parts {
namespace {

using namespace parts::testing;

using Texts = std::vector<std::string>;

// Warehouse 'W' with five cells: A1 empty, A2 assigned to this part (P1/A),
// A3 assigned to another part, A4 holding another item's stock, A5 holding
// only this part's stock.
void layOut(const platform::testing::TestDatabase& db, const std::string& cellFlag, const std::string& mixFlag)
{
    // Assignment and stock are kept apart: a part is assigned to a cell by the cellno of its own
    // row, while stock is a separate row. A2 is therefore assigned but empty, and A5 holds P1
    // without being assigned to it.
    db.exec(stockRow("W", "0", cellFlag, "0", mixFlag));
    for (const char* c : {"A1", "A2", "A3", "A4", "A5"}) db.exec(cellRow("W", c));
    db.exec(itemRow("P1", "A", "0", "W", "A2"));
    db.exec(itemRow("P2", "A", "0", "W", "A3"));
    db.exec(stockRowOf("W", "A4", "Q9", "A"));
    db.exec(stockRowOf("W", "A5", "P1", "A"));
}

// The three lists are compared in order, so a case fixes the sorting of the cells as well as their
// choice.
struct CandidateCase {
    std::string name;
    std::string cellFlag, mixFlag;
    Texts defaults;      // GetStockInfo
    Texts destinations;  // GetDestCell to this warehouse from another
    Texts within;        // GetDestCell within it, the stock lying in A1
};
WMS_CASE_PRINTS_NAME(CandidateCase)

const Texts kAll = {"A1", "A2", "A3", "A4", "A5"};
// In a free warehouse there are no default cells. Without mixing, A3 and A4 drop out because of
// the other items, leaving A1, A2 and A5; a move within the warehouse also drops A1, where the
// stock already lies. In a fixed warehouse A1 stays in the list even then. Mixing by lot equals
// full mixing in a free warehouse but not in a fixed one, where A3 and A4 stay closed.
const CandidateCase kCandidates[] = {
    {"FreeWithoutMixing", "1", "0", {}, {"A1", "A2", "A5"}, {"A2", "A5"}},
    {"FreeMixing", "1", "1", {}, kAll, {"A2", "A3", "A4", "A5"}},
    {"FreeMixingByLot", "1", "2", {}, kAll, {"A2", "A3", "A4", "A5"}},
    {"FixedWithoutMixing", "0", "0", {"A1", "A2"}, {"A1"}, {"A1"}},
    {"FixedMixing", "0", "1", kAll, kAll, kAll},
    {"FixedMixingByLot", "0", "2", {"A1", "A2"}, {"A1", "A2", "A5"}, {"A1", "A2", "A5"}},
};

class Candidates : public PartsTest<std::tuple<Dialect, CandidateCase>> {
protected:
    // Reduces the current result to its cell numbers, the first tab-separated field of each line.
    // Each list call writes a new result, so this has to be read before the next one.
    Texts cells() const
    {
        Texts out;
        for (const auto& l : resultLines()) out.push_back(frame::NthField(l, 1, "\t"));
        return out;
    }
};

TEST_P(Candidates, FollowTheWarehousesRules)
{
    const CandidateCase& c = std::get<1>(GetParam());
    layOut(*db_, c.cellFlag, c.mixFlag);
    item_.Code = "P1";
    item_.itemtype = "A";
    item_.StockNo = "W";
    EXPECT_EQ(item_.GetStockInfo(false, false), static_cast<std::int32_t>(c.defaults.size()));
    // With no default cell only the returned 0 is checked, not the result lines.
    if (!c.defaults.empty()) {
        EXPECT_EQ(cells(), c.defaults);
    }
    EXPECT_EQ(item_.GetFirstRow(), c.defaults.empty() ? "" : c.defaults.front());
    EXPECT_EQ(item_.GetDestCell(true, false), static_cast<std::int32_t>(c.destinations.size()));
    EXPECT_EQ(cells(), c.destinations);
    // Set only now, because this is the cell the stock lies in and the call before it is about
    // stock coming from another warehouse.
    item_.CellNo = "A1";
    EXPECT_EQ(item_.GetDestCell(false, false), static_cast<std::int32_t>(c.within.size()));
    EXPECT_EQ(cells(), c.within);
    // The second flag cuts the list to its first candidate, so each case needs at least one cell
    // in `within`.
    EXPECT_EQ(item_.GetDestCell(false, true), 1);
    EXPECT_EQ(cells(), Texts{c.within.front()});
    EXPECT_TRUE(boxes_.shown().empty());
}

std::string candidateName(const ::testing::TestParamInfo<std::tuple<Dialect, CandidateCase>>& i)
{
    return std::get<1>(i.param).name;
}
INSTANTIATE_TEST_SUITE_P(SQLite, Candidates,
                         ::testing::Combine(::testing::Values(Dialect::SQLite), ::testing::ValuesIn(kCandidates)),
                         candidateName);
INSTANTIATE_TEST_SUITE_P(PostgreSQL, Candidates,
                         ::testing::Combine(::testing::Values(Dialect::PostgreSQL), ::testing::ValuesIn(kCandidates)),
                         candidateName);

class Locations : public PartsTest<Dialect> {
protected:
    void SetUp() override
    {
        PartsTest<Dialect>::SetUp();
        // The base class leaves db_ null when there is no database, and layOut would dereference
        // it.
        if (!db_) return;
        // A fixed warehouse without mixing, the strictest of the rules for other items.
        layOut(*db_, "0", "0");
        item_.Code = "P1";
        item_.itemtype = "A";
        item_.StockNo = "W";
    }
};

// A warehouse that does not exist gives zero counts and empty texts, not an error value such as
// -1.
TEST_P(Locations, UnknownWarehouseOffersNothing)
{
    item_.StockNo = "ZZ";
    EXPECT_EQ(item_.GetStockInfo(false, false), 0);
    EXPECT_EQ(item_.GetDestCell(true, false), 0);
    EXPECT_EQ(item_.GetFirstRow(), "");
    EXPECT_EQ(item_.CheckCellNo(), 0);
    EXPECT_EQ(item_.GetStockNo(), "");
}

// The part's own assignment (A2) and its own stock (A5) do not stand in the way; another part's
// assignment (A3) or stock (A4) does.
TEST_P(Locations, ACellMayTakeThePartWhenNoOtherItemIsThere)
{
    for (const auto& [cell, may] :
         std::vector<std::pair<std::string, std::int32_t>>{{"A1", 1}, {"A2", 1}, {"A5", 1}, {"A3", 0}, {"A4", 0}}) {
        item_.CellNo = cell;
        EXPECT_EQ(item_.CheckCellNo(), may) << cell;
    }
    // Once the warehouse allows mixing, the same cell A4 that was just refused is accepted.
    db_->exec("UPDATE t_stock SET mixflag = '1'");
    item_.CellNo = "A4";
    EXPECT_EQ(item_.CheckCellNo(), 1);
}

// Modes 0 and 2 agree on all five cells, while mode 1 reports none of them as occupied, not even
// A3 and A4.
TEST_P(Locations, OccupiedByAnotherAssignmentBeforeAnotherItemsStock)
{
    for (const auto& [cell, count] :
         std::vector<std::pair<std::string, std::int32_t>>{{"A1", 0}, {"A2", 0}, {"A3", 1}, {"A4", 1}, {"A5", 0}}) {
        item_.CellNo = cell;
        EXPECT_EQ(item_.IsCellOccupied(0), count) << cell;
        EXPECT_EQ(item_.IsCellOccupied(2), count) << cell;
        EXPECT_EQ(item_.IsCellOccupied(1), 0) << cell;
    }
}

// 1 means stock was found, -1 none. P2 is assigned to A3 but has no stock, so it gives -1. After
// the table is dropped the same part gives 1: a failed read locks the part instead of releasing
// it.
TEST_P(Locations, StockAnywhereLocksThePartAndAFailedReadCountsAsStock)
{
    EXPECT_EQ(item_.ChkCell(1), 1);
    EXPECT_EQ(item_.ChkCell(2), 1);
    item_.Code = "P2";
    EXPECT_EQ(item_.ChkCell(1), -1);
    db_->exec("DROP TABLE t_detail");
    boxes_.then(std::nullopt);
    EXPECT_EQ(item_.ChkCell(1), 1);
}

// GetMixNo(false) gives "1" only for A2, the cell stored with P1/A.
TEST_P(Locations, StoredLocationAndMixNumber)
{
    item_.CellNo = "A2";
    EXPECT_EQ(item_.GetMixNo(false), "1");
    item_.CellNo = "A3";
    EXPECT_EQ(item_.GetMixNo(false), "0");
    EXPECT_EQ(item_.GetMixNo(true), "0");
    // A row with empty code and type at A3 turns the answer of GetMixNo(true) from "0" to "1", so
    // that flag asks for such a row and not for the part itself.
    db_->exec(itemRow("", "", "0", "W", "A3"));
    EXPECT_EQ(item_.GetMixNo(true), "1");
    EXPECT_EQ(item_.GetStandbyStockAndCellNo(1), "W\tA2\t1");
    EXPECT_EQ(item_.GetStandbyStockAndCellNo(2), "W\tA2\t1");
    EXPECT_EQ(item_.GetStockNo(), "W\t2\t3\t4\t1");
    // No part P1/B is stored, so there is no location to return and the text is empty.
    item_.itemtype = "B";
    EXPECT_EQ(item_.GetStandbyStockAndCellNo(1), "");
}

INSTANTIATE_TEST_SUITE_P(Dialects, Locations, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace parts
