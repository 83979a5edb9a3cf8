// The recipe line dialog's values as a table: each case the boxes as the
// user left them, what one step makes of them, and the boxes (or the
// refusal) expected.
#include "warehouse/products/recipe_line_values.h"

#include "platform/test_cases.h"
#include "values_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace products {
namespace {

using Box = RecipeLineBox;

// "num|max|max%|min|min%|memo" of boxes.
std::string texts(const RecipeLineBoxes& b)
{
    // All six boxes are joined, so a case also fails when a step touches a box it should have left
    // alone. In the quantity cases, for example, a percentage typed as 5 stays 5 and does not
    // become 5.0.
    return b.num + "|" + b.maxNum + "|" + b.maxPer + "|" + b.minNum + "|" + b.minPer + "|" + b.memo;
}

// Values are texts as typed, which lets a case pass an empty box or one that holds no number, such
// as 1.2.3.
RecipeLineBoxes boxes(std::string num, std::string maxNum, std::string maxPer, std::string minNum,
                      std::string minPer, std::string memo = "")
{
    return {.num = num, .maxNum = maxNum, .maxPer = maxPer, .minNum = minNum, .minPer = minPer, .memo = memo};
}

std::string confirmed(const RecipeLineBoxes& b)
{
    const RecipeLineConfirm c = RecipeLineConfirmed(b);
    // The box to return to is written as its number: 1 is the quantity, 3 the upper percentage, 5
    // the lower percentage and 6 the memo.
    if (!c.accepted) return "refused:" + c.refusal + ":" + std::to_string(static_cast<int>(c.focus));
    // std::to_string writes six decimals whatever the precision setting, hence 10.000000 here
    // against 10.0 in the box texts.
    return "q=" + std::to_string(c.quantity) + " U=" + std::to_string(c.maxNum) + " L=" + std::to_string(c.minNum);
}

// Holds the step as a call, to be run only when the test has set the precision.
struct LineCase {
    std::string name;
    std::function<std::string()> step;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(LineCase)

const LineCase kLineCases[] = {
    {"ANewLineOpensWithOneAndNoPercent", [] { return texts(RecipeLineOpening(-1, 1, 1, "")); },
     "1.0|1.0|0.0|1.0|0.0|"},
    {"AChangedLineShowsItsPercentages", [] { return texts(RecipeLineOpening(10, 12, 9, "m")); },
     "10.0|12.0|20.0|9.0|10.0|m"},
    {"AStoredQuantityOfZeroShowsNoPercent", [] { return texts(RecipeLineOpening(0, 2, 1, "")); },
     "0.0|2.0|0.0|1.0|0.0|"},
    {"ZeroQuantityBecomesOne", [] { return texts(RecipeLineLeft(boxes("0", "1", "0", "1", "0"), Box::Num)); },
     "1.0|1.0|0|1.0|0|"},
    {"ClearedQuantityBecomesOne", [] { return texts(RecipeLineLeft(boxes("", "1", "0", "1", "0"), Box::Num)); },
     "1.0|1.0|0|1.0|0|"},
    {"LimitsFollowTheQuantityByTheirPercentages",
     [] { return texts(RecipeLineLeft(boxes("20", "1", "5", "1", "10"), Box::Num)); }, "20.0|21.0|5|18.0|10|"},
    {"UpperPercentGivesTheUpperLimit",
     [] { return texts(RecipeLineLeft(boxes("10.0", "10", "5", "10", "0"), Box::MaxPer)); },
     "10.0|10.5|5.0|10|0|"},
    {"UpperLimitGivesItsPercent", [] { return texts(RecipeLineLeft(boxes("10.0", "12", "0", "10", "0"), Box::MaxNum)); },
     "10.0|12.0|20.0|10|0|"},
    {"LowerPercentOfHundredGivesZero",
     [] { return texts(RecipeLineLeft(boxes("10.0", "10", "0", "10", "100"), Box::MinPer)); },
     "10.0|10|0|0.0|100.0|"},
    {"LowerLimitGivesItsPercent", [] { return texts(RecipeLineLeft(boxes("10.0", "10", "0", "8", "0"), Box::MinNum)); },
     "10.0|10|0|8.0|20.0|"},
    {"ALimitLeftWithQuantityZeroShowsNoPercent",
     [] { return texts(RecipeLineLeft(boxes("0", "10", "0", "8", "0"), Box::MaxNum)); }, "0|10.0|0.0|8|0|"},
    {"AMemoOfSeveralLinesIsCutToItsFirst",
     [] { return texts(RecipeLineLeft(boxes("1", "1", "0", "1", "0", "one\r\ntwo"), Box::Memo)); },
     "1|1|0|1|0|one"},
    {"ConfirmBringsTheLimitsToTheQuantity", [] { return confirmed(boxes("10", "8", "0", "12", "0")); },
     "q=10.000000 U=10.000000 L=10.000000"},
    {"ConfirmFillsEmptyLimits", [] { return confirmed(boxes("2.5", "", "0", "", "0")); },
     "q=2.500000 U=2.500000 L=2.500000"},
    {"HundredPercentIsAccepted", [] { return confirmed(boxes("10", "20", "100", "0", "100")); },
     "q=10.000000 U=20.000000 L=0.000000"},
    {"UpperPercentAboveHundredIsRefused", [] { return confirmed(boxes("10", "20", "100.5", "10", "0")); },
     "refused:入力データが範囲0-100を超えました！:3"},
    {"LowerPercentIsCheckedFirst", [] { return confirmed(boxes("10", "20", "100.5", "10", "-1")); },
     "refused:入力データが範囲0-100を超えました！:5"},
    {"EmptyQuantityIsRefused", [] { return confirmed(boxes("", "1", "0", "1", "0")); },
     "refused:必須なデータを入力してください。:1"},
    {"QuantityThatIsNoNumberIsRefused", [] { return confirmed(boxes("1.2.3", "1", "0", "1", "0")); },
     "refused:半角数字を入力してください。:1"},
    {"ALineBreakLeftInTheMemoIsRefused", [] { return confirmed(boxes("1", "1", "0", "1", "0", "a\nb")); },
     "refused:改行を入力しないてください。:6"},
};

class RecipeLineValues : public ::testing::TestWithParam<LineCase> {};

TEST_P(RecipeLineValues, FollowTheDialogsRules)
{
    // One decimal place, which the expected box texts assume. It must be in force before the step
    // runs.
    values::testing::KitEnv env("[SYSTEM]\nGOODSNUMPRECISION=1\n");
    EXPECT_EQ(GetParam().step(), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, RecipeLineValues, ::testing::ValuesIn(kLineCases), platform::testing::CaseName());

}  // namespace
}  // namespace products
