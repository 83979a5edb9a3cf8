// Recipe lines on both databases: the next dummy index, lines told apart by
// indexno, the child listings against the database's own client, the walk
// of a whole recipe against a recursive query, and a recipe that leads
// back to itself.
#include "warehouse/products/products.h"

#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "record_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>

namespace products {
namespace {

using namespace records::testing;
using Texts = std::vector<std::string>;

// Kept as a string so that it joins directly with codes. A dummy code is the real code, this
// separator and an index.
const std::string kSep(1, kDummySeparator);

// One row of t_relation. The trailing defaults let a case name just the parent, the child and the
// kind, which goes into relation_flg. The child type is then empty and the quantity 1.
struct Line {
    std::string parent;
    std::string child;
    std::string kind;
    std::string childType = "";
    double num = 1;
};

class RecipeTest : public RecordDbTest<Dialect> {
protected:
    // Inserts the lines one statement at a time, in the order given. indexno is left to the table,
    // and the tests that list by indexno count on it following this order.
    void lines(const std::vector<Line>& ls) const
    {
        for (const Line& l : ls)
            db_->exec(
                "INSERT INTO t_relation (parent_cd, parent_tp, sub_cd, sub_tp, relation_flg, order_flg, "
                "mode_flg, memo1, num, max_num, min_num) VALUES ('" +
                l.parent + "', '', '" + l.child + "', '" + l.childType + "', '" + l.kind + "', 1, '0', '', " +
                std::to_string(l.num) + ", 0, 0)");
    }
};

// The rows present beforehand, the code and link kind asked for, and the index expected next. The
// cases show two groups that count apart: kinds 2, 4 and 5 share one sequence, kinds 1 and 3 the
// other. With index 1 on a kind 2 line, 7 on kind 4 and 9 on kind 3, asking with kind 2 gives 8,
// because the 9 belongs to the other group.
struct DummyCase {
    std::string name;
    std::vector<Line> lines;
    std::string code;
    std::int16_t relat;
    std::int32_t next;
};
WMS_CASE_PRINTS_NAME(DummyCase)

const DummyCase kDummyCases[] = {
    {"FirstOccurrenceOfAPlainCode", {{"P1", "ABC", "2"}}, "ABC", 2, 1},
    {"OneAndSevenUnderAnyParentsGiveEight",
     {{"P1", "ABC" + kSep + "1", "2"}, {"P2", "ABC" + kSep + "7", "4"}},
     "ABC",
     5,
     8},
    {"TheOtherGroupDoesNotCount",
     {{"P1", "ABC" + kSep + "1", "2"}, {"P2", "ABC" + kSep + "7", "4"}, {"P3", "ABC" + kSep + "9", "3"}},
     "ABC",
     2,
     8},
    {"TheSemiProductGroupCountsItsOwn",
     {{"P3", "ABC" + kSep + "9", "3"}, {"P1", "ABC" + kSep + "20", "2"}},
     "ABC",
     1,
     10},
    {"ANumericPlainCodeIsNoIndex", {{"P1", "12", "2"}, {"P2", "12" + kSep + "3", "2"}}, "12", 2, 4},
    {"AnIndexThatIsNoNumberDoesNotCount",
     {{"P1", "ABC" + kSep + "2", "2"}, {"P2", "ABC" + kSep + "X", "2"}, {"P3", "ABC" + kSep, "2"}},
     "ABC",
     2,
     3},
    {"ACodeOfTheLongestLengthTakesItsIndex",
     {{"P1", std::string(32, 'L') + kSep + "99", "2"}},
     std::string(32, 'L'),
     2,
     100},
    {"AnotherTypeDoesNotCount", {{"P1", "ABC" + kSep + "5", "2", "T2"}}, "ABC", 2, 1},
    {"AnotherCodeWithTheSamePrefixDoesNotCount", {{"P1", "ABCD" + kSep + "5", "2"}}, "ABC", 2, 1},
    {"ADummyCodeGivenCountsByItsRealCode", {{"P1", "ABC" + kSep + "2", "2"}}, "ABC" + kSep + "2", 2, 3},
};

// Derives from the record fixture directly, not from RecipeTest, because its parameter is a pair
// of database and case. That is also why the test has an insert of its own.
class DummyIndex : public RecordDbTest<std::tuple<Dialect, DummyCase>> {
protected:
    const DummyCase& row() const { return std::get<1>(GetParam()); }
};

TEST_P(DummyIndex, IsOneAboveTheLargestOfTheGroup)
{
    for (const Line& l : row().lines)
        db_->exec("INSERT INTO t_relation (parent_cd, parent_tp, sub_cd, sub_tp, relation_flg, num) VALUES ('" +
                  l.parent + "', '', '" + l.child + "', '" + l.childType + "', '" + l.kind + "', 1)");
    // Type and kind are set as well as the code, since both narrow the search: index 5 on a child
    // of type T2 leaves the next index for the empty type at 1.
    Cls_Relation r;
    r.CCode = row().code;
    r.CType = "";
    r.Relat = row().relat;
    // Despite its name the method returns the next index to use, one above the largest found, and
    // 1 when the group has none.
    EXPECT_EQ(r.GetLargestDummyIndx(), row().next);
    // A parent that no case uses, so that the count below can find nothing but the row added here.
    r.PCode = "NEW";
    ASSERT_EQ(r.AddNewDummy(true, false), 1);
    // AddNewDummy leaves the code it made in CCode. It builds on the real code, so a given code
    // that already carries index 2 becomes the same real code with index 3, not a code with two
    // separators.
    EXPECT_EQ(r.CCode, RealCode(row().code) + kSep + std::to_string(row().next));
    EXPECT_EQ(one("SELECT count(*) FROM t_relation WHERE parent_cd = 'NEW' AND sub_cd = '" + r.CCode + "'"), "1");
    EXPECT_TRUE(boxes_.shown().empty());
}

// Crosses the cases with both databases, so a new entry in kDummyCases runs on each without
// further change.
INSTANTIATE_TEST_SUITE_P(Cases, DummyIndex, onBothDatabases(kDummyCases), DialectCaseName());

class Recipes : public RecipeTest {};

// Finding the largest index and inserting the next must act as one step between connections.
// Otherwise two callers could read the same largest index and both insert it.
TEST_P(Recipes, TwoConnectionsNeverTakeTheSameDummyIndex)
{
    constexpr int kEach = 40;
    const std::int32_t office = frame::program().DbConnection;
    const std::int32_t second = frame::OpenDb(db_->dsn(), "", "");
    ASSERT_GE(second, 0);
    // The program's current connection is switched only while the second object is constructed,
    // then set back before the first one is. This has to be finished before the thread starts, as
    // the setting is shared by the whole program.
    frame::program().DbConnection = second;
    Cls_Relation other;
    frame::program().DbConnection = office;
    Cls_Relation mine;
    // The three fields are set anew on each turn. CCode in particular holds the dummy code of the
    // previous turn after a call, and the loop wants to start from the plain code again.
    const auto take = [](Cls_Relation& r, const char* parent, std::vector<std::int32_t>& results) {
        for (int i = 0; i < kEach; ++i) {
            r.PCode = parent;
            r.CCode = "MAT";
            r.Relat = 2;
            results.push_back(r.AddNewDummy(false, false));
        }
    };
    // One result vector per thread, so the two never write to the same container. They are read
    // after the join.
    std::vector<std::int32_t> byOther, byMine;
    std::thread t([&] { take(other, "P2", byOther); });
    take(mine, "P1", byMine);
    t.join();
    // CloseDb takes no argument, so the second connection is made the current one before the call.
    // The first must be put back afterwards, because the rest of the test and the fixture go on
    // with it.
    frame::program().DbConnection = second;
    frame::CloseDb();
    frame::program().DbConnection = office;
    EXPECT_EQ(std::count(byMine.begin(), byMine.end(), 1), kEach);
    EXPECT_EQ(std::count(byOther.begin(), byOther.end(), 1), kEach);
    const auto rows = db_->query("SELECT sub_cd FROM t_relation");
    std::set<std::string> codes;
    for (const auto& r : rows) codes.insert(r[0]);
    // 40 takes on each side must leave 80 rows with 80 different codes. As each take goes one
    // above the largest, the last index reached is 80.
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(2 * kEach));
    EXPECT_EQ(codes.size(), rows.size()) << "a dummy code was taken twice";
    EXPECT_EQ(codes.count("MAT" + kSep + std::to_string(2 * kEach)), 1u);
}

TEST_P(Recipes, EqualLinesAreToldApartByTheirIndex)
{
    Cls_Relation r;
    r.PCode = "G1";
    r.PType = "M";
    r.CCode = "P1";
    r.CType = "";
    r.Relat = 2;
    r.Order = 1;
    r.Num = 2.5;
    r.ModeFlg = "0";
    r.memo1 = "一";
    ASSERT_EQ(r.AddNew(true, false), 1);
    // With true as its first argument AddNew refuses a line that already exists, shows a box and
    // returns -1. With false, two lines below, it stores an equal second line.
    EXPECT_EQ(r.AddNew(true, false), -1);
    EXPECT_EQ(boxTexts(), Texts{"データが既に存在しています。確認してください。"});
    EXPECT_EQ(r.AddNew(false, true), 1);
    const auto ids = db_->query("SELECT indexno FROM t_relation ORDER BY indexno");
    ASSERT_EQ(ids.size(), 2u);
    // From here on the object addresses the second of the two equal lines. Parent, child and kind
    // are the same in both, so indexno alone can tell which one is meant.
    r.iindexno = std::atoi(ids[1][0].c_str());
    r.Num = 7;
    r.MaxNum = 8;
    r.MinNum = 6;
    r.ModeFlg = "2";
    r.memo1 = "二";
    EXPECT_EQ(r.Update(false), 1);
    // The order changes only before the second update, so both forms of the call are made on the
    // same line. The query after them expects the new order, mode and memo there and the old
    // values in the first line.
    r.Order = 5;
    EXPECT_EQ(r.Update(true), 1);
    EXPECT_EQ(db_->query("SELECT order_flg, mode_flg, memo1 FROM t_relation ORDER BY indexno"),
              (std::vector<Texts>{{"1", "0", "一"}, {"5", "2", "二"}}));
    EXPECT_DOUBLE_EQ(qty("SELECT num FROM t_relation WHERE indexno = " + ids[0][0]), 2.5);
    // The result is text separated by tabs, with the maximum first and the memo in the fourth
    // place. Just one character is compared, so the way a database writes its decimals does not
    // matter.
    EXPECT_EQ(r.GetMaxMinWithP().substr(0, 1), "8");
    EXPECT_EQ(frame::NthField(r.GetMaxMinWithP(), 4, "\t"), "二");
    EXPECT_EQ(r.Delete(true), 1);
    // The line is gone by now, so the same call fails with -1 and a box. The earlier box is still
    // in the list, hence the look at the last one.
    EXPECT_EQ(r.Delete(true), -1);
    EXPECT_EQ(boxTexts().back(), "データ削除中エラーが発生しました！");
    EXPECT_EQ(r.GetMaxMinWithP(), "");
    // The twin line must survive the deletion of its equal.
    EXPECT_EQ(one("SELECT indexno FROM t_relation"), ids[0][0]);
    r.DelAllData();
    EXPECT_EQ(count("t_relation"), "0");
}

TEST_P(Recipes, ExistenceTestsLookWhereTheTreeNeedsThem)
{
    // S1 stands under G1 without a type and under G2 with type T. P1 stands under G3 as kind 2 and
    // under G4 as kind 3, which are different groups.
    lines({{"G1", "S1", "1"}, {"G2", "S1", "3", "T"}, {"G3", "P1", "2"}, {"G4", "P1", "3"}});
    Cls_Relation r;
    r.PCode = "G1";
    r.PType = "";
    r.CCode = "S1";
    r.CType = "";
    r.Relat = 1;
    EXPECT_FALSE(r.CanFoundCCode()) << "the same parent and another type do not count";
    // Seen from another parent, G1's untyped line now counts. The test asks whether the child is
    // used under a parent other than the current one.
    r.PCode = "G9";
    EXPECT_TRUE(r.CanFoundCCode());
    r.CCode = "P1";
    // Kind 4 finds G3's line of kind 2, as the two share a group.
    r.Relat = 4;
    EXPECT_TRUE(r.CanFoundCCode());
    r.PCode = "G3";
    EXPECT_FALSE(r.CanFoundCCode()) << "G4's line is of the semi-product group";
    r.PCode = "G2";
    r.CCode = "S1";
    r.Relat = 3;
    r.CType = "other";
    EXPECT_TRUE(r.CanFoundDataWithP()) << "the child type is not compared";
    // Unlike the check before it, this one compares the child type: G2's line has type T, so T is
    // found and the empty type is not.
    r.CType = "T";
    EXPECT_TRUE(r.FoundSameRealCode());
    r.CType = "";
    EXPECT_FALSE(r.FoundSameRealCode());
    db_->exec("INSERT INTO t_unit (code, name) VALUES ('05', '個')");
    db_->exec("INSERT INTO t_item (code, type, unit_code) VALUES ('P1', 'A', '05')");
    // The name is reached through the item's unit code. An item that does not exist gives an empty
    // name.
    r.CCode = "P1";
    EXPECT_EQ(r.GetUnitName(), "個");
    r.CCode = "P0";
    EXPECT_EQ(r.GetUnitName(), "");
}

TEST_P(Recipes, ChildListingEqualsTheClientsRows)
{
    db_->exec("INSERT INTO t_unit (code, name) VALUES ('05', '個')");
    db_->exec(
        "INSERT INTO t_item (code, type, name, class_code, unit_code, weight, tare) VALUES ('P1', 'A', '部品', "
        "'K1', '05', 1.5, 0.5)");
    db_->exec("INSERT INTO t_semigoods (code, symbol, name) VALUES ('S1', 'M', '半製品')");
    lines({{"G1", "S1", "1", "M", 2},
           {"G1", "S2", "1", "", 1},  // not a known semi-product: not listed
           {"G1", "P1", "2", "A", 0.5},
           {"G1", "P9", "2", "", 0},  // quantity 0: not expanded
           {"G1", "P1", "5", "", 1},  // a part line hangs below parts only
           {"G2", "P1", "2", "", 1}});
    Cls_Relation r;
    r.PCode = "G1";
    // Kind 0 stands for the product itself, below which lines of kinds 1 and 2 may hang.
    r.Relat = 0;
    // The rule written out independently for the client: part lines count as they are,
    // semi-product lines only if the child is in t_semigoods. Quantity is not tested, so P9 with
    // quantity 0 belongs to this listing.
    const std::string cond =
        "a.parent_cd = 'G1' AND (a.relation_flg = '2' OR (a.relation_flg = '1' AND a.sub_cd IN (SELECT code FROM "
        "t_semigoods)))";
    const auto expected = platform::testing::oracleQuery(
        root_, *db_,
        "SELECT a.parent_cd, a.parent_tp, a.sub_cd, a.sub_tp, a.relation_flg, a.order_flg, coalesce(b.name, ''), "
        "coalesce(s.name, ''), coalesce(u.name, ''), a.indexno FROM t_relation a LEFT JOIN t_item b ON b.code = "
        "a.sub_cd LEFT JOIN t_semigoods s ON s.code = a.sub_cd LEFT JOIN t_unit u ON u.code = b.unit_code WHERE " +
            cond + " ORDER BY a.indexno");
    // S1, P1 and P9, in the order of indexno.
    ASSERT_EQ(r.GetSonNode(false), 3);
    auto got = resultLines();
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        // Fields are counted from 1. The first six are the line's own columns, 10 and 11 the item
        // and semi-product names, 14 the unit name and 15 the indexno, in the order of the
        // client's query.
        const auto f = [&](int n) { return frame::NthField(got[i], n, "\t"); };
        EXPECT_EQ((Texts{f(1), f(2), f(3), f(4), f(5), f(6), f(10), f(11), f(14), f(15)}), expected[i]);
    }
    EXPECT_EQ(frame::NthField(got[1], 8, "\t"), "K1");
    // This listing also drops lines of quantity 0, so P9 goes and S1 and P1 remain.
    ASSERT_EQ(r.GetRealSonNode(false), 2);
    got = resultLines();
    EXPECT_EQ(frame::NthField(got[1], 3, "\t"), "P1");
    EXPECT_DOUBLE_EQ(std::strtod(frame::NthField(got[1], 12, "\t").c_str(), nullptr), 1.5);
    EXPECT_DOUBLE_EQ(std::strtod(frame::NthField(got[1], 13, "\t").c_str(), nullptr), 0.5);
    // The node class in place of the link kind: a part node lists part lines.
    r.Imgindx = 3;
    // Finds G1's one line of kind 5, which the listings for kind 0 left out.
    EXPECT_EQ(r.GetSonNodeFromOtherTree(true), 1);
    r.PCode = "NONE";
    EXPECT_EQ(r.GetSonNode(false), 0);
    EXPECT_TRUE(resultLines().empty());
    // An empty listing still delivers its header, which begins with the nine characters compared
    // here.
    EXPECT_EQ(resultBytes().substr(0, 9), "parent_cd");
}

// A recipe of four levels below the product, walked and read again by a
// recursive query of the database's own client.
TEST_P(Recipes, WalkEqualsARecursiveQuery)
{
    db_->exec("INSERT INTO t_semigoods (code, symbol) VALUES ('S1', ''), ('S2', '')");
    // Quantities multiply on the way down from the 10 walked below: S1 is 20, S2 is 60, P3 is 240
    // and P4 under it is 24. P5 is left out for its quantity of 0, and G9's line because it is not
    // reached from G1.
    lines({{"G1", "S1", "1", "", 2},
           {"G1", "P1", "2", "", 0.5},
           {"S1", "S2", "3", "", 3},
           {"S1", "P2", "4", "", 1.25},
           {"S2", "P3", "4", "", 4},
           {"P3", "P4", "5", "", 0.1},
           {"P3", "P5", "5", "", 0},
           {"P1", "P4", "5", "", 6},
           {"G1", "SX", "1", "", 1},  // no such semi-product
           {"G9", "P1", "2", "", 1}});
    const RecipeWalk walk = WalkRealRecipe("G1", 0, 10);
    ASSERT_TRUE(walk.ok) << walk.message;
    // Products with factors such as 0.1 may differ in their last digits between the walk and the
    // database, so both sides are compared as text with four decimals.
    const auto rounded = [](double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.4f", v);
        return std::string(b);
    };
    std::vector<Texts> got;
    for (const RecipeStep& s : walk.steps)
        got.push_back({std::to_string(s.depth), s.parent, s.child, rounded(s.quantity)});
    // The query repeats the walk's rules in SQL. Below kinds 1 and 3 come lines of kind 4 and
    // known semi-products of kind 3; below kinds 2, 4 and 5 come lines of kind 5. A change to
    // these rules has to be made in both places.
    std::vector<Texts> expected;
    for (const auto& r : platform::testing::oracleQuery(
             root_, *db_,
             "WITH RECURSIVE w(depth, parent, child, kind, qty) AS (SELECT 1, parent_cd, sub_cd, relation_flg, 10 * "
             "num "
             "FROM t_relation WHERE parent_cd = 'G1' AND num > 0 AND (relation_flg = '2' OR (relation_flg = '1' AND "
             "sub_cd IN (SELECT code FROM t_semigoods))) UNION ALL SELECT w.depth + 1, r.parent_cd, r.sub_cd, "
             "r.relation_flg, w.qty * r.num FROM w JOIN t_relation r ON r.parent_cd = w.child AND r.num > 0 AND "
             "((w.kind IN ('1', '3') AND (r.relation_flg = '4' OR (r.relation_flg = '3' AND r.sub_cd IN (SELECT "
             "code FROM t_semigoods)))) OR (w.kind IN ('2', '4', '5') AND r.relation_flg = '5'))) SELECT depth, "
             "parent, child, qty FROM w"))
        expected.push_back({r[0], r[1], r[2], rounded(std::strtod(r[3].c_str(), nullptr))});
    // The query sets no order, so both sides are sorted here. The order of the walk is checked
    // separately on the unsorted steps further down.
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(std::max_element(walk.steps.begin(), walk.steps.end(),
                               [](const RecipeStep& a, const RecipeStep& b) { return a.depth < b.depth; })
                  ->depth,
              4);
    // Depth first: each line comes right after its parent's subtree began.
    ASSERT_GE(walk.steps.size(), 3u);
    EXPECT_EQ(walk.steps[0].child, "S1");
    EXPECT_EQ(walk.steps[1].child, "S2");
    EXPECT_EQ(walk.steps[2].child, "P3");
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_P(Recipes, ARecipeLeadingBackToItsParentStopsTheWalk)
{
    db_->exec("INSERT INTO t_semigoods (code, symbol) VALUES ('S1', ''), ('S2', '')");
    // S2's line back to S1 comes before its line to P1, which decides how far the walk gets before
    // it stops.
    lines({{"G1", "S1", "1"}, {"S1", "S2", "3"}, {"S2", "S1", "3"}, {"S2", "P1", "4"}});
    const RecipeWalk walk = WalkRealRecipe("G1", 0);
    EXPECT_FALSE(walk.ok);
    EXPECT_NE(walk.message.find("G1 → S1 → S2 → S1"), std::string::npos) << walk.message;
    EXPECT_EQ(boxTexts(), Texts{walk.message});
    // The steps to S1 and S2 are kept. The line that closes the circle is not added, and P1 behind
    // it is not reached.
    ASSERT_EQ(walk.steps.size(), 2u);
    // A part used twice in one recipe is no cycle.
    db_->exec("DELETE FROM t_relation WHERE parent_cd = 'S2' AND sub_cd = 'S1'");
    lines({{"G1", "P1", "2"}});
    const RecipeWalk again = WalkRealRecipe("G1", 0);
    EXPECT_TRUE(again.ok) << again.message;
    // Two steps for S1 and S2, then P1 once below S2 and once directly below G1.
    EXPECT_EQ(again.steps.size(), 4u);
}

// More lines under one item than the result buffer holds.
TEST_P(Recipes, AWideLevelIsWalkedWhole)
{
    constexpr int kWide = 600;
    db_->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kWide) +
              ") INSERT INTO t_relation (parent_cd, parent_tp, sub_cd, sub_tp, relation_flg, order_flg, mode_flg, "
              "memo1, num, max_num, min_num) SELECT 'G1', 'MODEL-OF-THE-PRODUCT', 'PART-WITH-A-LONG-CODE-' || i, "
              "'TYPE-OF-THE-PART', '2', i, '0', '', 1.5, 0, 0 FROM n");
    // The extra level hangs below the last part, so a listing cut short anywhere would lose this
    // step too.
    lines({{"PART-WITH-A-LONG-CODE-" + std::to_string(kWide), "P0", "5", "", 2}});
    const RecipeWalk walk = WalkRealRecipe("G1", 0, 2);
    ASSERT_TRUE(walk.ok) << walk.message;
    ASSERT_EQ(walk.steps.size(), static_cast<std::size_t>(kWide + 1));
    EXPECT_EQ(walk.steps[0].child, "PART-WITH-A-LONG-CODE-1");
    EXPECT_EQ(walk.steps[kWide].child, "P0");
    EXPECT_EQ(walk.steps[kWide].depth, 2);
    // The 2 asked for, times 1.5 for the part, times 2 for the line below it.
    EXPECT_DOUBLE_EQ(walk.steps[kWide].quantity, 6);
}

// An item that stands in several places is expanded in each, by the lines
// its own line's kind allows below it.
TEST_P(Recipes, AnItemMetTwiceIsExpandedWhereverItStands)
{
    db_->exec("INSERT INTO t_semigoods (code, symbol) VALUES ('S1', ''), ('S2', ''), ('X', '')");
    lines({{"G1", "S1", "1", "", 2},
           {"G1", "S2", "1", "", 3},
           {"S1", "P1", "4", "", 1},
           {"S2", "P1", "4", "", 2},
           {"P1", "P2", "5", "", 5},
           {"G1", "X", "1", "", 1},  // as a semi-product: its part lines
           {"G1", "X", "2", "", 1},  // as a part: only the lines below parts
           {"X", "Y", "4", "", 7},
           {"X", "Z", "5", "", 11}});
    const RecipeWalk walk = WalkRealRecipe("G1", 0);
    ASSERT_TRUE(walk.ok) << walk.message;
    std::vector<std::string> got;
    for (const RecipeStep& s : walk.steps) {
        char quantity[32];
        std::snprintf(quantity, sizeof quantity, "%g", s.quantity);
        got.push_back(std::to_string(s.depth) + " " + s.parent + ">" + s.child + " " + quantity);
    }
    // P1 needs its own quantity in each place: 2 × 1 × 5 gives 10 of P2 below S1, and 3 × 2 × 5
    // gives 30 below S2. X appears twice at depth 1 and has a different child each time, so an
    // expansion may be reused only for the same item and the same kind.
    EXPECT_EQ(got, (Texts{"1 G1>S1 2", "2 S1>P1 2", "3 P1>P2 10", "1 G1>S2 3", "2 S2>P1 6", "3 P1>P2 30", "1 G1>X 1",
                          "2 X>Y 7", "1 G1>X 1", "2 X>Z 11"}));
}

// Items walked together give each the walk it has alone, shared items and
// an item given twice included; the walks end with the first that stops.
TEST_P(Recipes, ItemsWalkedTogetherWalkAsEachAlone)
{
    db_->exec("INSERT INTO t_semigoods (code, symbol) VALUES ('S1', ''), ('S2', ''), ('C1', ''), ('C2', '')");
    lines({{"G1", "S1", "1", "", 2},
           {"S1", "P1", "4", "", 3},
           {"P1", "P2", "5", "", 5},
           {"G2", "S1", "1", "", 7},
           {"G2", "P1", "2", "", 1},
           {"M1", "P2", "5", "", 4},
           {"C1", "C2", "3", "", 1},
           {"C2", "C1", "3", "", 1}});
    // Flattens a walk, its outcome included, into one string, so that whole walks can be compared
    // and a difference is readable.
    const auto text = [](const RecipeWalk& w) {
        std::string t = w.ok ? "ok:" : "stopped:";
        for (const RecipeStep& s : w.steps) {
            char quantity[32];
            std::snprintf(quantity, sizeof quantity, "%g", s.quantity);
            t += " " + std::to_string(s.depth) + " " + s.parent + ">" + s.child + " " + quantity;
        }
        return t;
    };
    // The number beside each code says what kind of node it is walked as: 0 for a product, 2 for a
    // part, whose lines are of kind 5. P1 is met below S1, directly below G2 and as a start of its
    // own.
    const std::vector<std::pair<std::string, std::int16_t>> items = {
        {"G1", 0}, {"G2", 0}, {"M1", 2}, {"P1", 2}, {"G1", 0}, {"NONE", 2}};
    std::vector<std::string> alone;
    for (const auto& [code, kind] : items) alone.push_back(text(WalkRealRecipe(code, kind, 2)));
    std::vector<std::string> together;
    for (const RecipeWalk& w : WalkRealRecipes(items, 2)) together.push_back(text(w));
    EXPECT_EQ(together, alone);
    // Pins one walk to fixed figures, since the comparison above would also pass if both ways were
    // wrong alike: 2 × 2 is 4, times 3 is 12, times 5 is 60.
    EXPECT_EQ(alone[0], "ok: 1 G1>S1 4 2 S1>P1 12 3 P1>P2 60");
    EXPECT_TRUE(boxes_.shown().empty());

    const std::vector<RecipeWalk> stopped = WalkRealRecipes({{"G1", 0}, {"C1", 1}, {"G2", 0}});
    // C1 and C2 contain each other, so the second walk stops. It is still returned, as the last
    // entry, and G2 after it gets none. A caller must therefore not expect as many walks as items.
    ASSERT_EQ(stopped.size(), 2u);
    EXPECT_TRUE(stopped[0].ok);
    EXPECT_FALSE(stopped[1].ok);
    EXPECT_EQ(boxTexts(), Texts{stopped[1].message});
}

// A level of more items than one listing takes is read whole.
TEST_P(Recipes, ALevelOfMoreItemsThanOneListingIsReadWhole)
{
    constexpr int kParts = 1200;
    const std::string numbers =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kParts) + ") ";
    const std::string columns =
        "INSERT INTO t_relation (parent_cd, parent_tp, sub_cd, sub_tp, relation_flg, order_flg, mode_flg, memo1, num, "
        "max_num, min_num) ";
    db_->exec(numbers + columns + "SELECT 'G1', '', 'P' || i, '', '2', i, '0', '', 1, 0, 0 FROM n");
    // The quantity equals the part's number, so a child attached to the wrong part shows up in its
    // quantity as well as in its code.
    db_->exec(numbers + columns + "SELECT 'P' || i, '', 'Q' || i, '', '5', i, '0', '', i, 0, 0 FROM n");
    const RecipeWalk walk = WalkRealRecipe("G1", 0);
    ASSERT_TRUE(walk.ok) << walk.message;
    ASSERT_EQ(walk.steps.size(), static_cast<std::size_t>(2 * kParts));
    std::size_t below = 0;
    // Stops one short of the end because the body reads the step after the current one.
    for (std::size_t i = 0; i + 1 < walk.steps.size(); ++i) {
        const RecipeStep& s = walk.steps[i];
        if (s.depth != 1) continue;
        // Each part's own line follows it, with its quantity.
        const RecipeStep& next = walk.steps[i + 1];
        EXPECT_EQ(next.parent, s.child);
        EXPECT_EQ("Q" + s.child.substr(1), next.child);
        EXPECT_DOUBLE_EQ(next.quantity, std::stod(s.child.substr(1)));
        ++below;
    }
    // Without this count the loop would also pass if it had met no step of depth 1.
    EXPECT_EQ(below, static_cast<std::size_t>(kParts));
}

INSTANTIATE_TEST_SUITE_P(Dialects, Recipes, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace products
