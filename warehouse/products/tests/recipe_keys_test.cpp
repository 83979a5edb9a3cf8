// Node keys, their readers and node texts as a table of cases, and the
// walks over a node collection: the nodes of a deleted line removed where
// they stand side by side, a changed line refreshed under every occurrence,
// children copied over existing ones, the numbering of the collection.
#include "warehouse/products/recipe_tree.h"

#include "platform/test_cases.h"
#include "values_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace products {
namespace {

// A string rather than a character, so the cases can join it to literals with +. It must stay
// above the case table, whose expected texts are built from it while the file's constants are set
// up in order.
const std::string kSep(1, kDummySeparator);

// Fields that the callers do not pass are fixed, and the expected keys count on them: order 1,
// class C1, item Item, unit kg, both types empty. The semi-product name is Semi whatever name is
// passed, so a row of kind 1 shows which of the two names was taken.
RecipeLineRow partLine(const std::string& parent, const std::string& child, std::int16_t kind, int indexNo,
                       const std::string& name = "Name", double num = 1.5)
{
    return {.parentCode = parent,
            .parentType = "",
            .subCode = child,
            .subType = "",
            .linkKind = kind,
            .order = "1",
            .num = num,
            .classCode = "C1",
            .itemName = "Item",
            .partName = name,
            .semiName = "Semi",
            .modeFlg = "0",
            .memo = "",
            .unitName = "kg",
            .indexNo = std::to_string(indexNo)};
}

// The call is stored and not run when the table is built, because the texts depend on the
// precision setting that the test puts in place first.
struct TextCase {
    std::string name;
    std::function<std::string()> call;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(TextCase)

const RecipeTopRow kTop = {.code = "G1", .model = "M1", .name = "Goods", .classCode = "01", .stdValue = 2, .unitName = "個"};

// Key fields are tab separated and counted from 1. In a line key field 4 is the sub code, 7 the
// link kind, 10 the parent's node index, 11 the shown name and 13 the line's indexNo. Row P1 of
// kind 2 under node 7 thus gives 7 in field 10 and 44 at the end. A top key has seven fields: its
// own code stands in field 4, and field 7 tells products (0) from semi-products (1), so reading
// its indexNo gives an empty text.
const TextCase kTextCases[] = {
    {"TopKeyHasSevenFields", [] { return RecipeNodeKey(kTop, 3, TopItems::Products); },
     "stock\t0000\t0000\tG1\tM1\t3\t0"},
    {"SemiProductTopKeyEndsInOne", [] { return RecipeNodeKey(kTop, 1, TopItems::SemiProducts); },
     "stock\t0000\t0000\tG1\tM1\t1\t1"},
    {"TopLinkKindIsZero", [] { return KeyLinkKind(RecipeNodeKey(kTop, 3, TopItems::Products)); }, "0"},
    {"TopHasNoIndexNo", [] { return KeyIndexNo(RecipeNodeKey(kTop, 3, TopItems::Products)); }, ""},
    {"TopText", [] { return RecipeTopNodeText(kTop); }, "G1(Goods)[2.0個]"},
    {"LineKeyHasThirteenFields", [] { return RecipeNodeKey(partLine("G1", "P1", 2, 44), 7); },
     "stock\tG1\t\tP1\t\t1\t2\tC1\tItem\t7\tName\tkg\t44"},
    {"DummyCodeKeepsItsSuffixInTheKey",
     [] { return KeySubCode(RecipeNodeKey(partLine("G1", "ABC" + kSep + "12", 2, 5), 1)); }, "ABC" + kSep + "12"},
    {"DummyCodeShowsItsRealCode", [] { return RecipeLineNodeText("C1", "ABC" + kSep + "12", "Name", 1.5, "kg"); },
     "C1 ABC(Name)[1.5kg]"},
    {"NameBeforeTheStarIsShown", [] { return RecipeLineNodeText("C1", "P1", " Bolt *M6", 2, "個"); },
     "C1 P1(Bolt)[2.0個]"},
    {"KeyKeepsTheWholeName", [] { return KeyDisplayName(RecipeNodeKey(partLine("G1", "P1", 2, 5, "Bolt*M6"), 1)); },
     "Bolt*M6"},
    {"SemiProductShowsItsOwnNameWithoutClass",
     [] { return RecipeNodeKey(partLine("G1", "S1", 1, 9), 2); }, "stock\tG1\t\tS1\t\t1\t1\t\tItem\t2\tSemi\tkg\t9"},
    {"SemiProductTextBeginsWithTheBlank", [] { return RecipeLineNodeText("", "S1", "Semi", 0.5, ""); }, " S1(Semi)[0.5]"},
    {"AFieldIsReplaced", [] { return WithKeyField("stock\tA\tB\t3", 4, "12"); }, "stock\tA\tB\t12"},
    {"AFieldPastTheLastLeavesTheKey", [] { return WithKeyField("stock\tA", 6, "1"); }, "stock\tA"},
    {"ACsvLineIsItsValuesByCommas",
     [] { return RecipeCsvLine("G1\t製品\t1.5\t個\tP1\t部品\t2\tkg\t3\t2.5\t1.5\tmemo"); },
     "G1,製品,1.5,個,P1,部品,2,kg,3,2.5,1.5,memo"},
    {"ACsvLineHoldsNoDummySeparator",
     [] { return RecipeCsvLine("S1" + kSep + "2\t\t\t\tP1" + kSep + "7\t\t2\t\t1\t0\t0\t"); },
     "S1,,,,P1,,2,,1,0,0,"},
    {"ACsvValueWithACommaOrQuoteIsQuoted",
     [] { return RecipeCsvLine("G1\t\t\t\tP1\t\t1\t\t1\t0\t0\ta,\"b\""); },
     "G1,,,,P1,,1,,1,0,0,\"a,\"\"b\"\"\""},
    {"ReaderPastTheLastFieldIsEmpty", [] { return KeyUnitName("stock\tA"); }, ""},
    {"ReadersTrim", [] { return KeyParentCode("stock\t A \tB"); }, "A"},
    {"NoStarGivesTheTrimmedText", [] { return NameBeforeStar("  Bolt "); }, "Bolt"},
    {"LeadingStarGivesNothing", [] { return NameBeforeStar("*M6"); }, ""},
    {"RowFieldsAreTrimmed",
     [] {
         // The row text has fifteen fields. Kind 3 is a semi-product link, so the shown name is SN
         // and not the part name PN; the blanks around P and S1 are dropped.
         const RecipeLineRow r = RecipeLineRowOf("P \t\t S1 \t\t3\t2\t4.5\t\tI\tPN\tSN\t1\tm\tkg\t77");
         return r.parentCode + "|" + r.subCode + "|" + std::to_string(r.linkKind) + "|" + DisplayNameOf(r) + "|" +
                r.indexNo;
     },
     "P|S1|3|SN|77"},
};

class NodeTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(NodeTexts, AreTheTreesOwn)
{
    // One decimal place is what turns a quantity of 2 into 2.0 in the expected texts. The
    // environment has to exist before the case is called.
    values::testing::KitEnv env("[SYSTEM]\nGOODSNUMPRECISION=1\n");
    EXPECT_EQ(GetParam().call(), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, NodeTexts, ::testing::ValuesIn(kTextCases), platform::testing::CaseName());

TEST(NodeImages, FollowTheLinkKind)
{
    // Indexed by link kind. Kinds 1 and 3 lead to semi-products and get image 2, kinds 2, 4 and 5
    // lead to parts and get 3, while 0 and the unused 6 fall back to 1.
    const std::int16_t expected[] = {1, 2, 3, 2, 3, 3, 1};
    for (std::int16_t k = 0; k <= 6; ++k) EXPECT_EQ(RecipeLineNodeImage(k), expected[k]) << k;
    EXPECT_EQ(RecipeTopNodeImage(TopItems::Products), 1);
    EXPECT_EQ(RecipeTopNodeImage(TopItems::SemiProducts), 2);
}

TEST(ProgressStep, IsAboutATwentiethHalvesToEven)
{
    // The step is rows / 20 rounded, with a tie going to the even number, and at least 1. So 30
    // gives 1.5 and then 2, 50 gives 2.5 and also 2, 70 gives 3.5 and then 4, while 1 gives 0.05,
    // which is raised from 0 to 1.
    const std::pair<int, int> cases[] = {{1, 1}, {19, 1}, {20, 1}, {30, 2}, {50, 2}, {70, 4}, {1000, 50}};
    for (const auto& [rows, step] : cases) EXPECT_EQ(RecipeProgressStep(rows), step) << rows;
}

// G1 (product) with S1 (semi) holding P1 twice side by side and P2, and G2
// holding the same S1 with its P1: the lines of S1 shown twice.
class NodeWalks : public ::testing::Test {
protected:
    // Set up as a member so that the precision already holds when SetUp makes the node texts and
    // still holds in the test body.
    values::testing::KitEnv env_{"[SYSTEM]\nGOODSNUMPRECISION=1\n"};
    RecipeNodeList tree_;
    // Node numbers as SetUp got them, with 0 for no node. Removing a node renumbers those after
    // it, so a test may use one of these afterwards only if it is lower than every number removed.
    int g1_ = 0, s1_ = 0, g2_ = 0, s1b_ = 0;

    // The parent's number goes into the key, which lets the same row stand under two parents
    // although keys must be unique. The result is the new node's number.
    int line(int parent, const RecipeLineRow& row)
    {
        return tree_.add(parent, RecipeNodeKey(row, parent),
                         RecipeLineNodeText(ClassCodeOf(row), row.subCode, DisplayNameOf(row), row.num, row.unitName),
                         RecipeLineNodeImage(row.linkKind), row.num);
    }
    // The order of adding fixes the numbers the tests count on: G1 is 1, its S1 is 2, the two P1
    // are 3 and 4, P2 is 5, G2 is 6, its S1 is 7 and the P1 below that is 8. Nodes 3 and 8 carry
    // indexNo 2, being one stored line shown twice; node 4 differs from node 3 only in its
    // indexNo.
    void SetUp() override
    {
        g1_ = tree_.add(0, RecipeNodeKey(kTop, 1, TopItems::Products), "G1", 1, 0);
        s1_ = line(g1_, partLine("G1", "S1", 1, 1));
        line(s1_, partLine("S1", "P1", 4, 2));
        line(s1_, partLine("S1", "P1", 4, 3));
        line(s1_, partLine("S1", "P2", 4, 4));
        RecipeTopRow g2 = kTop;
        g2.code = "G2";
        g2_ = tree_.add(0, RecipeNodeKey(g2, 2, TopItems::Products), "G2", 1, 0);
        s1b_ = line(g2_, partLine("G2", "S1", 1, 5));
        line(s1b_, partLine("S1", "P1", 4, 2));
    }
    std::vector<std::string> subCodes(int node) const
    {
        std::vector<std::string> codes;
        for (int c : tree_.children(node)) codes.push_back(KeySubCode(tree_.key(c)));
        return codes;
    }
};

TEST_F(NodeWalks, CollectionIsNumberedInOrderOfAddingAndAgainAfterARemoval)
{
    ASSERT_EQ(tree_.count(), 8);
    // A refused add returns 0 and leaves the collection as it was, which the later count of 8
    // confirms.
    EXPECT_EQ(tree_.add(0, tree_.key(g2_), "again", 1, 0), 0) << "a key is unique";
    EXPECT_FALSE(tree_.setKey(g1_, tree_.key(g2_))) << "a key taken is refused";
    EXPECT_TRUE(tree_.setKey(g1_, "new"));
    EXPECT_EQ(tree_.find("new"), g1_);
    EXPECT_TRUE(tree_.setKey(g1_, RecipeNodeKey(kTop, 1, TopItems::Products)));
    EXPECT_EQ(tree_.count(), 8);
    // Takes the whole branch, nodes 2 to 5. G2, its S1 and the P1 below then move from 6, 7 and 8
    // to 2, 3 and 4, so g2_ and s1b_ no longer point at their nodes.
    tree_.remove(s1_);
    EXPECT_EQ(tree_.count(), 4);
    EXPECT_EQ(tree_.find(RecipeNodeKey(kTop, 1, TopItems::Products)), 1);
    EXPECT_EQ(KeySubCode(tree_.key(2)), "G2");
    EXPECT_EQ(tree_.parent(4), 3);
    EXPECT_TRUE(tree_.children(1).empty());
}

TEST_F(NodeWalks, RemovingALineTakesAdjacentNodesAndEveryOccurrence)
{
    // Nodes 3, 4 and 8 go, leaving 5 of 8. Once node 3 is gone its neighbour takes number 3, so a
    // walk that stepped on to the next number would miss it.
    RemoveLineNodes(tree_, "S1", "", "P1", "", 4);
    EXPECT_EQ(subCodes(s1_), (std::vector<std::string>{"P2"}));
    EXPECT_EQ(tree_.count(), 5);
    RecipeTopRow g2 = kTop;
    g2.code = "G2";
    // Looked up again by key, because this S1 has moved from 7 to 5. The number in s1_ still
    // holds, as everything removed came after it.
    const int s1b = tree_.children(tree_.find(RecipeNodeKey(g2, 2, TopItems::Products))).front();
    EXPECT_TRUE(tree_.children(s1b).empty());
}

TEST_F(NodeWalks, RemovingLooksAtTheParentsClass)
{
    // The same fields below a part node stand for no line of kind 4.
    const int p2 = tree_.children(s1_).back();
    // Kept as a key, since P2's number drops from 5 to 3 when the two P1 before it are removed.
    const std::string p2Key = tree_.key(p2);
    // Parent code S1 and sub code P1 match the line to be removed, but the kind is 5 and the node
    // hangs below a part, so it has to survive.
    tree_.add(p2, "stock\tS1\t\tP1\t\t1\t5\tC1\tItem\t" + std::to_string(p2) + "\tName\tkg\t99", "x", 3, 1);
    RemoveLineNodes(tree_, "S1", "", "P1", "", 4);
    EXPECT_EQ(tree_.children(tree_.find(p2Key)).size(), 1u);
}

TEST_F(NodeWalks, RefreshingALineChangesEveryOccurrenceOfThatIndexOnly)
{
    // A snapshot taken before the refresh. Nodes count from 1 and the vector from 0, hence the i -
    // 1 in the comparison.
    const std::vector<std::string> keysBefore = [&] {
        std::vector<std::string> k;
        for (int i = 1; i <= tree_.count(); ++i) k.push_back(tree_.key(i));
        return k;
    }();
    // Only text and tag change. The keys keep the old name and unit, while the text shows the new
    // name up to its star. Nodes 3 and 8 are refreshed; node 4 has the same codes but indexNo 3
    // and keeps 1.5.
    RefreshLineNodes(tree_, "S1", "", "P1", "", 4, 7.5, "New*X", "g", 2);
    int refreshed = 0;
    for (int i = 1; i <= tree_.count(); ++i) {
        EXPECT_EQ(tree_.key(i), keysBefore[static_cast<std::size_t>(i - 1)]);
        if (KeyIndexNo(tree_.key(i)) == "2" && KeySubCode(tree_.key(i)) == "P1") {
            ++refreshed;
            EXPECT_EQ(tree_.tag(i), 7.5);
            EXPECT_EQ(tree_.text(i), "C1 P1(New)[7.5g]");
        } else if (KeySubCode(tree_.key(i)) == "P1") {
            EXPECT_EQ(tree_.tag(i), 1.5);
        }
    }
    EXPECT_EQ(refreshed, 2);
}

// Two siblings whose keys differ only in their last field meet the same
// copied key: the tree refuses the second.
TEST_F(NodeWalks, CopyingChildrenReplacesTheTargetsOwn)
{
    // S1 under G1 offers P1, P1 and P2. The last field of each copied key becomes 7, the target's
    // number, which makes the two P1 keys equal, so P1 and P2 are what arrives.
    CopyNodeChildren(tree_, s1_, s1b_);
    const int target = s1b_;
    const std::vector<int> copied = tree_.children(target);
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(subCodes(target), (std::vector<std::string>{"P1", "P2"}));
    for (int c : copied) {
        EXPECT_EQ(KeyIndexNo(tree_.key(c)), std::to_string(target)) << "a copied key ends in the target's index";
        EXPECT_EQ(tree_.image(c), 3);
        EXPECT_EQ(tree_.tag(c), 1.5);
    }
    // Eight nodes, less the target's own P1, plus the two copies.
    EXPECT_EQ(tree_.count(), 9);
}

TEST_F(NodeWalks, CopyingAGrandchildEndsItsKeyInItsNewParent)
{
    const int p2 = tree_.children(s1_).back();
    // Puts a part below P2, so the copy has to go three levels down and not just one.
    tree_.add(p2, "stock\tP2\t\tP9\t\t1\t5\tC1\tItem\t" + std::to_string(p2) + "\tName\tkg\t50", "p9", 3, 1);
    CopyNodeChildren(tree_, g1_, g2_);
    // The copies are found by walking down from G2, whose own number 6 lies before everything that
    // is replaced.
    const int s1copy = tree_.children(g2_).front();
    const int p2copy = tree_.children(s1copy).back();
    ASSERT_EQ(tree_.children(p2copy).size(), 1u);
    EXPECT_EQ(KeyIndexNo(tree_.key(tree_.children(p2copy).front())), std::to_string(p2copy));
}

TEST_F(NodeWalks, AncestorPathIsTheNodeAndItsParents)
{
    const int p1 = tree_.children(s1_).front();
    // The starting node counts as part of its own path.
    EXPECT_TRUE(IsOnAncestorPath(tree_, p1, "P1", "", 4));
    // S1 was added with kind 1 but is found when asked for as kind 3, since both stand for a
    // semi-product. For a top node, kind 0 is used and the type argument is matched with the model
    // M1.
    EXPECT_TRUE(IsOnAncestorPath(tree_, p1, "S1", "", 3));
    EXPECT_TRUE(IsOnAncestorPath(tree_, p1, "G1", "M1", 0));
    EXPECT_FALSE(IsOnAncestorPath(tree_, p1, "S1", "", 4)) << "as a part, S1 is not on the path";
    EXPECT_FALSE(IsOnAncestorPath(tree_, p1, "G2", "M1", 0));
    // Node 0 is no node, so its path is empty and matches nothing.
    EXPECT_FALSE(IsOnAncestorPath(tree_, 0, "G1", "M1", 0));
}

}  // namespace
}  // namespace products
