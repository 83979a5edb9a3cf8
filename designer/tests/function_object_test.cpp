// The function object's rules apart from its dialog: which controls each
// group and code enables, and the data length each group gives.
#include "designer/function_object.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

namespace designer::testing {
namespace {

using G = FunctionGroup;

// code is the row in the group's list, or -1 for none chosen. The three flags hold what group and
// code decide together; the switches of the groups themselves are worked out from group in the
// test.
struct EnablingCase {
    const char* name;
    G group;
    int code;
    bool classes, source, decimals;
};
WMS_CASE_PRINTS_NAME(EnablingCase)

class FunctionEnablingRules : public ::testing::TestWithParam<EnablingCase> {};

// Code 12 means random text in the text group, where it turns the classes on and the source off;
// in the check group the same code does neither. In the numeric group decimals go with codes 0 and
// 1 but not with 2 and 5, and with no selection, -1, they stay on.
TEST_P(FunctionEnablingRules, FollowTheGroupAndCode)
{
    const EnablingCase& c = GetParam();
    const FunctionEnabling on = functionEnabling(c.group, c.code);
    EXPECT_EQ(on.textGroup, c.group == G::Text);
    EXPECT_EQ(on.numericGroup, c.group == G::Numeric);
    EXPECT_EQ(on.checkGroup, c.group == G::Check);
    EXPECT_EQ(on.classes, c.classes);
    EXPECT_EQ(on.source, c.source);
    EXPECT_EQ(on.decimalsAndRounding, c.decimals);
}

INSTANTIATE_TEST_SUITE_P(Rules, FunctionEnablingRules,
                         ::testing::Values(EnablingCase{"TextTrim", G::Text, 0, false, true, false},
                                           EnablingCase{"RandomText", G::Text, 12, true, false, false},
                                           EnablingCase{"AbsoluteValue", G::Numeric, 0, false, true, true},
                                           EnablingCase{"Rounded", G::Numeric, 1, false, true, true},
                                           EnablingCase{"ToHex", G::Numeric, 2, false, true, false},
                                           EnablingCase{"FromBase36", G::Numeric, 5, false, true, false},
                                           EnablingCase{"NoSelection", G::Numeric, -1, false, true, true},
                                           EnablingCase{"CheckCode12IsNoRandom", G::Check, 12, false, true, false}),
                         platform::testing::CaseName{});

// After the group come the text length, the integer digits and the decimals, and a group ignores
// those it has no use for. Numeric 5 and 2 give 5 + 2 + 1 = 8, while 4 and 0 give 4, so the extra
// position comes with decimals.
TEST(FunctionObject, DataLengthByGroup)
{
    EXPECT_EQ(functionDataLength(G::Text, 7, 3, 2), 7);
    EXPECT_EQ(functionDataLength(G::Numeric, 7, 5, 2), 8);
    EXPECT_EQ(functionDataLength(G::Numeric, 7, 4, 0), 4);
    EXPECT_EQ(functionDataLength(G::Check, 7, 0, 0), 1);
}

TEST(FunctionObject, OneTableGivesEveryGroupsListInCodeOrder)
{
    const std::pair<G, std::size_t> groups[] = {{G::Text, 13}, {G::Numeric, 6}, {G::Check, 9}};
    std::size_t total = 0;
    for (const auto& [g, count] : groups) {
        const auto rows = functionsOf(g);
        ASSERT_EQ(rows.size(), count);
        // The code has to equal the row's place, so that a position in the list can serve as the
        // code.
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].code, i);
        total += count;
    }
    // 13 + 6 + 9 = 28 rows: a table row that belongs to no group would leave this sum too small.
    EXPECT_EQ(functionTable().size(), total);
    // A group stored out of range reads as the text group.
    EXPECT_EQ(functionGroup(0x0703), G::Text);
    // The upper bits 0x0700 have no say; the 2 below them is the check group.
    EXPECT_EQ(functionGroup(0x0702), G::Check);
}

}  // namespace
}  // namespace designer::testing
