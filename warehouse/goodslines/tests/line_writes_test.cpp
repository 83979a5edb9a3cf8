// The line writes that goods-in and goods-out share, run on both sides and
// both databases by one fixture: lot rows that hold the caller's quantity,
// line numbers past sixteen bits, and a date that is none. What only one
// side does stays in that side's own suite.
#include "side_fixture.h"

#include "platform/test_cases.h"

#include <functional>
#include <memory>

namespace goodslines {
namespace {

using records::testing::Dialect;

using testing::kSides;
using testing::Side;
using testing::sideCaseName;
using testing::SideTest;

using Lines = SideTest<std::tuple<Dialect, Side>>;

TEST_P(Lines, ALineNumberBeyondSixteenBitsIsAFaultNotAWrap)
{
    db_->exec("INSERT INTO " + lines() + " (orderno, indexno) VALUES ('" + side().order + "', 32767)");
    boxes_.then(std::nullopt);
    EXPECT_EQ(line_->GetMaxIndex(), 0);
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_NE(boxTexts()[0].find("32767"), std::string::npos);
}

TEST_P(Lines, ANonDateIsAFaultAndWritesNothing)
{
    line_->OrderDate = "2026-13-01";
    boxes_.then(std::nullopt);
    EXPECT_EQ(line_->AddNew(false), 0);
    EXPECT_EQ(count(lines()), "0");
    EXPECT_EQ(boxTexts().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sides, Lines,
                         ::testing::Combine(::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                                            ::testing::ValuesIn(kSides)),
                         sideCaseName);

// AddNew_B called for the same lot row twice: the row ends at the second
// quantity, and RealNum holds what the stock booking after it must book.
// A goods-out row is dated when it is recorded (the fixture's clock), a
// goods-in row by the line's result date.
struct LotCase {
    std::string name;
    double first, second;
    std::int32_t secondResult;
    double rowAfter, realNumAfter;
    std::string lotRows;
};
WMS_CASE_PRINTS_NAME(LotCase)

class LotRows : public SideTest<std::tuple<Dialect, Side, LotCase>> {};

TEST_P(LotRows, HoldTheCallersQuantityAndLeaveTheDifference)
{
    const LotCase& c = std::get<2>(GetParam());
    line_->RealNum = c.first;
    EXPECT_EQ(line_->AddNew_B(false), c.first == 0 ? 0 : 1);
    db_->exec("UPDATE " + lots() + " SET realdate = '2026-01-05 08:00:00'");
    line_->RealNum = c.second;
    EXPECT_EQ(line_->AddNew_B(false), c.secondResult);
    EXPECT_DOUBLE_EQ(line_->RealNum, c.realNumAfter);
    EXPECT_EQ(count(lots()), c.lotRows);
    if (c.lotRows != "0") {
        EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM " + lots() + " WHERE subindex = 1"), c.rowAfter);
        const std::string dated = side().side->lotStampedNow ? "2026-02-03 09:00:00" : "2026-02-02 15:30:00";
        EXPECT_EQ(one("SELECT realdate FROM " + lots()), dated);
    }
    EXPECT_TRUE(boxTexts().empty());
}

const LotCase kLotCases[] = {
    {"FiveThenEight", 5, 8, 1, 8, 3, "1"},
    {"EightThenEight", 8, 8, 1, 8, 0, "1"},
    {"EightThenFiveCorrectsDown", 8, 5, 1, 5, -3, "1"},
    {"FiveThenFourCorrectsDown", 5, 4, 1, 4, -1, "1"},
    {"ZeroWritesNothing", 0, 0, 0, 0, 0, "0"},
};

struct LotCaseName {
    std::string operator()(const ::testing::TestParamInfo<std::tuple<Dialect, Side, LotCase>>& info) const
    {
        return std::string(std::get<0>(info.param) == Dialect::PostgreSQL ? "PostgreSQL_" : "SQLite_") +
               std::get<1>(info.param).name + "_" + std::get<2>(info.param).name;
    }
};
INSTANTIATE_TEST_SUITE_P(Sides, LotRows,
                         ::testing::Combine(::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                                            ::testing::ValuesIn(kSides), ::testing::ValuesIn(kLotCases)),
                         LotCaseName());

}  // namespace
}  // namespace goodslines
