// The comparing kinds' records apart from their dialogs: the f64-as-text
// rule of numeric constants, the comparison code a stored 0 shows as, and
// records from files that end early or lack their texts' NULs.
#include "designer/jump_objects.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <bit>

namespace designer::testing {
namespace {

struct ConstantCase {
    const char* name;
    std::uint64_t bits;
    std::size_t textBytes;  // the text the record keeps for the constant
};
WMS_CASE_PRINTS_NAME(ConstantCase)

class NumericConstant : public ::testing::TestWithParam<ConstantCase> {};

TEST_P(NumericConstant, KeepsItsBytesUpToTheFirstZeroAsText)
{
    const ConstantCase& c = GetParam();
    ItemJumpRec r;
    r.compare.numeric = true;
    setNumericOperand(r.compare.operands[0], std::bit_cast<double>(c.bits));
    ASSERT_EQ(r.compare.operands[0].text.size(), c.textBytes);
    const std::string rec = encodeItemJump(r);
    EXPECT_EQ(rec.size(), kCompareRecord + c.textBytes);
    EXPECT_EQ(rec.substr(kCompareTexts, c.textBytes), rec.substr(kCompareConst1, c.textBytes));
    const ItemJumpRec back = decodeItemJump(rec);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(numericOperand(back.compare.operands[0])), c.bits);
    EXPECT_EQ(encodeItemJump(back), rec);
}

INSTANTIATE_TEST_SUITE_P(Records, NumericConstant,
                         ::testing::Values(ConstantCase{"OnePointFiveHasNoText", 0x3FF8000000000000ull, 0},
                                           ConstantCase{"LowByteOnly", 0x3FF0000000000001ull, 1},
                                           ConstantCase{"NoZeroByteKeepsAllEight", 0x3FF3C0CA428C59FBull, 8}),
                         platform::testing::CaseName{});

TEST(CompareCode, StoredZeroOrOutOfRangeShowsAsOne)
{
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {4, 4}, {6, 6}, {7, 1}, {15, 1}};
    for (const auto& [stored, shown] : cases) EXPECT_EQ(shownCompareCode(stored), shown) << stored;
}

TEST(CondReferRecord, SettingsGoToTheEntryFlagsAndBack)
{
    CondReferRec r;
    r.objectA = 3;
    r.objectB = 4;
    r.compare.code = 5;
    r.compare.operands[0].object = true;
    r.compare.operands[0].number = 2;
    setTextOperand(r.compare.operands[1], std::string(120, 'x'));
    std::uint16_t flags = 0;
    const std::string rec = encodeCondRefer(r, flags);
    EXPECT_EQ(flags, kCondFirstIsObject | (5 << kCompareCodeShift));
    EXPECT_EQ(rec.size(), kCompareRecord + kCompareTextMost);  // the text cut to 99
    const CondReferRec back = decodeCondRefer(rec, flags);
    EXPECT_EQ(back.objectA, 3);
    EXPECT_EQ(back.objectB, 4);
    EXPECT_EQ(back.compare.code, 5);
    EXPECT_TRUE(back.compare.operands[0].object);
    EXPECT_EQ(back.compare.operands[0].number, 2);
    EXPECT_EQ(back.compare.operands[1].text, std::string(99, 'x'));
}

// A record that ends early reads as zero where it ends; a text without
// its NUL ends with the record.
TEST(ItemJumpRecord, ShortRecordsReadWithinThemselves)
{
    std::string rec(4, '\0');
    rec[0] = 0x05;
    rec[2] = 0x07;
    ItemJumpRec r = decodeItemJump(rec);
    EXPECT_TRUE(r.unconditional);
    EXPECT_EQ(r.compare.code, 1);
    EXPECT_EQ(r.target, 7);
    EXPECT_EQ(r.compare.operands[0].number, 0);
    rec.assign(kCompareTexts, '\0');
    rec += "ABC";
    r = decodeItemJump(rec);
    EXPECT_EQ(r.compare.operands[0].text, "ABC");
    EXPECT_EQ(r.compare.operands[1].text, "");
}

}  // namespace
}  // namespace designer::testing
