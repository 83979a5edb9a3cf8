// The link-kind rules of the recipe tree as one table: each row is a call
// and the answer the tree relies on.
#include "warehouse/products/products.h"

#include "platform/test_cases.h"

#include <functional>

namespace products {
namespace {

using Kinds = std::vector<std::int16_t>;

// One row of the table. The call is stored, not run, so each function runs inside its own test and
// not while the table is being built.
struct KindCase {
    std::string name;
    std::function<Kinds()> call;
    // Order counts as well as content, because the vectors are compared whole: {2, 1} would not
    // pass for {1, 2}.
    Kinds expected;
};
WMS_CASE_PRINTS_NAME(KindCase)

Kinds one(std::int16_t v)
{
    // The braces make a vector with the single element v. With parentheses v would be taken as a
    // length, and the -1 of a refusal would ask for an impossible size.
    return {v};
}

// Read together, the rows give each kind a parent class and a child class: 0 is 4 to 1, 1 is 1 to
// 2, 2 is 1 to 3, 3 is 2 to 2, 4 is 2 to 3 and 5 is 3 to 3. LinkKindForNewChild takes the child as
// an item kind, one less than its class. A 0 from it is ambiguous: it is the proper kind at the
// top (4, 0) but also the answer for values outside the table (7, 1), while -1 is a refusal.
const KindCase kKindCases[] = {
    {"ChildrenOfTheTop", [] { return ChildLinkKinds(0); }, {1, 2}},
    {"ChildrenOfAProductLineUnderASemiProduct", [] { return ChildLinkKinds(1); }, {3, 4}},
    {"ChildrenOfASemiProductLine", [] { return ChildLinkKinds(3); }, {3, 4}},
    {"ChildrenOfAPartUnderAProduct", [] { return ChildLinkKinds(2); }, {5}},
    {"ChildrenOfAPartUnderAPart", [] { return ChildLinkKinds(5); }, {5}},
    {"ChildrenOfANegativeKind", [] { return ChildLinkKinds(-1); }, {0}},
    {"ChildrenOfAKindAboveFive", [] { return ChildLinkKinds(6); }, {0}},
    {"ChildrenOfAProductNode", [] { return ChildLinkKindsOfImage(1); }, {1, 2}},
    {"ChildrenOfASemiProductNode", [] { return ChildLinkKindsOfImage(2); }, {3, 4}},
    {"ChildrenOfAPartNode", [] { return ChildLinkKindsOfImage(3); }, {5}},
    {"ChildrenOfTheNoClassNode", [] { return ChildLinkKindsOfImage(4); }, {0}},
    {"ChildrenOfNodeClassZero", [] { return ChildLinkKindsOfImage(0); }, {0}},
    {"ChildClassOfTheTopKind", [] { return one(ImageOfLinkKind(0)); }, {1}},
    {"ParentClassOfTheTopKind", [] { return one(ParentImageOfLinkKind(0)); }, {4}},
    {"ChildClassOfAPartUnderAProduct", [] { return one(ImageOfLinkKind(2)); }, {3}},
    {"ParentClassOfAPartUnderAProduct", [] { return one(ParentImageOfLinkKind(2)); }, {1}},
    {"ChildClassOfASemiProductLine", [] { return one(ImageOfLinkKind(3)); }, {2}},
    {"ParentClassOfASemiProductLine", [] { return one(ParentImageOfLinkKind(3)); }, {2}},
    {"ParentClassOfAPartUnderAPart", [] { return one(ParentImageOfLinkKind(5)); }, {3}},
    {"ChildClassOfAnUnknownKind", [] { return one(ImageOfLinkKind(9)); }, {4}},
    {"NewPartUnderAPart", [] { return one(LinkKindForNewChild(3, 2)); }, {5}},
    {"NewSemiProductUnderAPartRefused", [] { return one(LinkKindForNewChild(3, 1)); }, {-1}},
    {"NewProductUnderAProductRefused", [] { return one(LinkKindForNewChild(1, 0)); }, {-1}},
    {"NewSemiProductUnderAProduct", [] { return one(LinkKindForNewChild(1, 1)); }, {1}},
    {"NewPartUnderASemiProduct", [] { return one(LinkKindForNewChild(2, 2)); }, {4}},
    {"NewProductAtTheTop", [] { return one(LinkKindForNewChild(4, 0)); }, {0}},
    {"NewPartAtTheTopRefused", [] { return one(LinkKindForNewChild(4, 2)); }, {-1}},
    {"ParentClassOutsideTheTable", [] { return one(LinkKindForNewChild(7, 1)); }, {0}},
    {"UnknownItemKindUnderAProduct", [] { return one(LinkKindForNewChild(1, 5)); }, {0}},
    {"UnknownItemKindUnderAPart", [] { return one(LinkKindForNewChild(3, 5)); }, {-1}},
    {"MovedSemiProductKeepsItsClass",
     [] {
         // Kind 1 has child class 2. Of the kinds on offer, 3 also leads to class 2 and 4 leads to
         // class 3, so 3 is chosen.
         return one(SameClassLinkKind({3, 4}, 1));
     },
     {3}},
    {"MovedPartFindsThePartKind",
     [] {
         // Kind 2 has child class 3, which 4 shares, so the position in the list does not decide.
         return one(SameClassLinkKind({3, 4}, 2));
     },
     {4}},
    {"MovedSemiProductFindsNoPlaceUnderAPart", [] { return one(SameClassLinkKind({5}, 1)); }, {-1}},
    {"OwnClassOfALine", [] { return one(LinkKindFitsImage(3, 4, true)); }, {1}},
    {"ParentClassIsNotTheOwnClass", [] { return one(LinkKindFitsImage(2, 4, true)); }, {0}},
    {"MayHangBelowItsParentClass", [] { return one(LinkKindFitsImage(2, 4, false)); }, {1}},
    {"MayNotHangBelowAPart", [] { return one(LinkKindFitsImage(3, 4, false)); }, {0}},
};

class LinkKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(LinkKinds, AnswerAsTheTreeExpects)
{
    EXPECT_EQ(GetParam().call(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, LinkKinds, ::testing::ValuesIn(kKindCases), platform::testing::CaseName());

// A code and what RealCode must leave of it. Text without a separator comes back whole, and a
// separator in first place leaves an empty text.
struct RealCodeCase {
    std::string name;
    std::string code;
    std::string real;
};
WMS_CASE_PRINTS_NAME(RealCodeCase)

const RealCodeCase kRealCodes[] = {
    {"DummyCode", std::string("ABC") + kDummySeparator + "12", "ABC"},
    {"PlainCode", "ABC", "ABC"},
    {"SeparatorFirst", std::string(1, kDummySeparator) + "3", ""},
    {"FirstSeparatorCounts", std::string("A") + kDummySeparator + "1" + kDummySeparator + "2", "A"},
    {"Empty", "", ""},
};

class RealCodes : public ::testing::TestWithParam<RealCodeCase> {};

// The row with two separators tells a search from the front from one at the back: the latter would
// leave "A", the separator and "1" where "A" is expected.
TEST_P(RealCodes, AreTheTextBeforeTheFirstSeparator)
{
    EXPECT_EQ(RealCode(GetParam().code), GetParam().real);
}

INSTANTIATE_TEST_SUITE_P(Codes, RealCodes, ::testing::ValuesIn(kRealCodes), platform::testing::CaseName());

}  // namespace
}  // namespace products
