// The top of the recipe tree and the product classes on both databases,
// and the whole tree built a level at a time: equal to the build that asks
// for each node's lines alone, and to a recursive query of the database's
// own client; a recipe that leads back to an ancestor stops descending.
#include "warehouse/products/recipe_tree.h"

#include "platform/oracle.h"
#include "record_fixture.h"

#include <algorithm>

namespace products {
namespace {

using namespace records::testing;
using Texts = std::vector<std::string>;

// The recursive query further down cuts codes at character 8, so it agrees with the tree only
// while this separator is that character.
const std::string kSep(1, kDummySeparator);

class RecipeTree : public RecordDbTest<Dialect> {
protected:
    void line(const std::string& parent, const std::string& child, const std::string& kind, double num = 1)
    {
        // indexno is not given and is left to the database, which is why the tests compare it with
        // the stored value and do not write it out. The order number grows with each call, so
        // lines under one parent keep the order in which they were planted.
        db_->exec(
            "INSERT INTO t_relation (parent_cd, parent_tp, sub_cd, sub_tp, relation_flg, order_flg, mode_flg, memo1, "
            "num, max_num, min_num) VALUES ('" +
            parent + "', '', '" + child + "', '', '" + kind + "', " + std::to_string(++order_) + ", '0', '', " +
            std::to_string(num) + ", 0, 0)");
    }
    // Three products, S1 used by two of them, a part stored under a dummy
    // code, and five levels below G1.
    void plant()
    {
        db_->exec("INSERT INTO t_unit (code, name) VALUES ('05', '個'), ('06', 'kg')");
        // G3 has no unit, which must come out as an empty unit name and not drop the product from
        // the list. G2 has a fractional standard value to show that it is read as such.
        db_->exec(
            "INSERT INTO t_goods (code, symbol, name, class_code, std_value, unit_code) VALUES "
            "('G1', 'M1', '製品1', '01', 1, '05'), ('G2', '', '製品2', '01', 2.5, '06'), "
            "('G3', '', '製品3', '02', 3, NULL)");
        db_->exec(
            "INSERT INTO t_semigoods (code, symbol, name, class_code) VALUES ('S1', '', '半1', ''), "
            "('S2', '', '半2', ''), ('S3', '', '半3', '')");
        // P1's name has a star, so the key with the whole name and the text with the part before
        // the star differ for it.
        db_->exec(
            "INSERT INTO t_item (code, type, name, class_code, unit_code) VALUES ('P1', 'A', '部品1*x', 'K1', '05'), "
            "('P2', 'A', '部品2', 'K2', '06'), ('P3', 'A', '部品3', 'K1', '05'), ('P4', 'A', '部品4', 'K1', '05'), "
            "('P5', 'A', '部品5', 'K3', '05')");
        // The kind of a line depends on what stands above it: 1 and 2 below a product, 3 and 4
        // below a semi-product, 5 below a part. The longest way down is G1, S1, S2, S3, P4, P5.
        line("G1", "S1", "1", 2);
        line("G1", "P1", "2", 0.5);
        line("G2", "S1", "1", 3);
        line("G3", "P2" + kSep + "1", "2", 4);
        // The parent is the full dummy code, suffix included. A line stored under plain P2 would
        // not belong to this node.
        line("P2" + kSep + "1", "P3", "5", 1.5);
        line("S1", "S2", "3");
        line("S1", "P2", "4", 1.25);
        line("S2", "S3", "3");
        line("S3", "P4", "4");
        line("P4", "P5", "5", 6);
        // Kind 4 is read below semi-products, so this line must not appear under the product G1.
        line("G1", "P9", "4");  // a part line that no product has
    }
    std::vector<RecipeTopRow> tops(const std::string& cls = kAllClasses, const std::string& start = "",
                                   const std::string& count = "", TopItems kind = TopItems::Products)
    {
        cls_StockClass sc;
        // The call returns the number of rows and leaves the rows themselves to be read through
        // resultLines, so they are read at once and the two are checked against each other.
        const std::int32_t n = sc.GetTvwData1(cls, start, count, kind);
        std::vector<RecipeTopRow> rows;
        for (const std::string& l : resultLines()) rows.push_back(RecipeTopRowOf(l));
        EXPECT_EQ(n, static_cast<std::int32_t>(rows.size()));
        return rows;
    }
    static std::vector<std::string> codes(const std::vector<RecipeTopRow>& rows)
    {
        std::vector<std::string> c;
        for (const RecipeTopRow& r : rows) c.push_back(r.code);
        return c;
    }
    // The build that asks for each node's lines alone.
    void nodeByNode(RecipeNodes& tree, const std::vector<RecipeTopRow>& rows, TopItems kind)
    {
        // The kind by which a top item asks for its lines: 0 for a product, 1 for a semi-product.
        const std::int16_t linkKind = kind == TopItems::Products ? 0 : 1;
        Cls_Relation r;
        // A std::function so that the lambda can call itself. It has no check for a recipe that
        // leads back to an ancestor and would not end on one, so it may be used only on data
        // without such a line.
        const std::function<void(const std::string&, std::int16_t, int)> addLines = [&](const std::string& code,
                                                                                         std::int16_t k, int index) {
            // One relation object serves all depths, so both fields are set anew on each entry.
            r.PCode = code;
            r.Relat = k;
            if (r.GetSonNode(false) <= 0) return;
            // For a line just added the last node is the parent, so the count is its number. A
            // product asks with kind 0 and passes its number instead. The number is taken once
            // here, because the count grows while the children are added.
            const int parent = k != 0 ? tree.count() : index;
            std::vector<RecipeLineRow> level;
            // The whole level is copied before going deeper, since the queries made further down
            // bring results of their own.
            for (const std::string& l : resultLines()) level.push_back(RecipeLineRowOf(l));
            for (const RecipeLineRow& row : level) {
                const double tag = RecipeLineNodeTag(row.num);
                tree.add(parent, RecipeNodeKey(row, parent),
                         RecipeLineNodeText(ClassCodeOf(row), row.subCode, DisplayNameOf(row), tag, row.unitName),
                         RecipeLineNodeImage(row.linkKind), tag);
                // The index 0 is not used: a line's kind is never 0, so the parent is taken from
                // the count.
                addLines(row.subCode, row.linkKind, 0);
            }
        };
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The number in a top key is the row's position from 1, not its node number. G2 has 2
            // in its key although G1's whole branch stands before it in the collection.
            const int node = tree.add(0, RecipeNodeKey(rows[i], static_cast<int>(i + 1), kind),
                                      RecipeTopNodeText(rows[i]), RecipeTopNodeImage(kind), 0);
            addLines(rows[i].code, linkKind, node);
        }
    }
    // Nodes are listed by number together with their parent's number, so two equal dumps mean the
    // same order and the same shape, not just the same set of nodes.
    static std::vector<Texts> dump(const RecipeNodes& tree)
    {
        std::vector<Texts> d;
        for (int i = 1; i <= tree.count(); ++i)
            d.push_back({tree.key(i), tree.text(i), std::to_string(tree.image(i)), std::to_string(tree.tag(i)),
                         std::to_string(tree.parent(i))});
        return d;
    }
    int order_ = 0;
};

TEST_P(RecipeTree, TopItemsFollowClassStartAndCount)
{
    plant();
    EXPECT_EQ(codes(tops()), (Texts{"G1", "G2", "G3"}));
    EXPECT_EQ(codes(tops(kAllClasses, "", "2")), (Texts{"G1", "G2"}));
    EXPECT_EQ(codes(tops(kAllClasses, "G2", "1")), (Texts{"G2"})) << "the count follows the start code";
    EXPECT_EQ(codes(tops("01")), (Texts{"G1", "G2"}));
    // The start code need not belong to the class: G2 is of class 01, and the list begins with the
    // first code of class 02 from there on.
    EXPECT_EQ(codes(tops("02", "G2")), (Texts{"G3"}));
    // Both an empty count and this word stand for no limit.
    EXPECT_EQ(codes(tops(kAllClasses, "", "全部")), (Texts{"G1", "G2", "G3"}));
    EXPECT_EQ(codes(tops(kAllClasses, "", "", TopItems::SemiProducts)), (Texts{"S1", "S2", "S3"}));
    const std::vector<RecipeTopRow> all = tops();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].model, "M1");
    EXPECT_EQ(all[0].name, "製品1");
    EXPECT_EQ(all[1].stdValue, 2.5);
    EXPECT_EQ(all[1].unitName, "kg");
    EXPECT_EQ(all[2].unitName, "");
    cls_StockClass sc;
    EXPECT_EQ(sc.GetTvwData1(kAllClasses, "", "", static_cast<TopItems>(7)), -1) << "a kind names no table";
}

TEST_P(RecipeTree, ClassListHasEachClassOnce)
{
    // Stored in reverse, so the expected order shows that the list is sorted by code.
    db_->exec("INSERT INTO t_goods_class (code, name) VALUES ('02', 'B'), ('01', 'A')");
    cls_StockClass sc;
    EXPECT_EQ(sc.GetAllGroup(false), 2);
    EXPECT_EQ(resultLines(), (Texts{"01", "02"}));
    // With true each line is code, colon and name; with false it is the code alone.
    EXPECT_EQ(sc.GetAllGroup(true), 2);
    EXPECT_EQ(resultLines(), (Texts{"01:A", "02:B"}));
}

TEST_P(RecipeTree, LevelBuildEqualsTheNodeByNodeBuild)
{
    plant();
    // Semi-products as top items begin with other link kinds than products, so both ways down are
    // compared.
    for (TopItems kind : {TopItems::Products, TopItems::SemiProducts}) {
        const std::vector<RecipeTopRow> rows = tops(kAllClasses, "", "", kind);
        RecipeNodeList byLevel, byNode;
        std::vector<std::pair<int, int>> steps;
        const RecipeTreeBuild built =
            BuildRecipeTree(byLevel, rows, kind, [&](int done, int total) { steps.emplace_back(done, total); });
        ASSERT_TRUE(built.ok) << built.message;
        nodeByNode(byNode, rows, kind);
        EXPECT_EQ(dump(byLevel), dump(byNode));
        // Three rows give a step of 1, so progress begins with the first row and ends with the
        // last.
        EXPECT_EQ(steps.front(), std::make_pair(1, 3));
        EXPECT_EQ(steps.back(), std::make_pair(3, 3));
    }
    // A build that succeeds shows the user no message.
    EXPECT_TRUE(boxes_.shown().empty());
}

// Every line below each product, with its depth and key fields in order,
// read by a recursive query of the client against the built tree.
TEST_P(RecipeTree, BuiltTreeEqualsARecursiveQuery)
{
    plant();
    RecipeNodeList tree;
    ASSERT_TRUE(BuildRecipeTree(tree, tops(), TopItems::Products).ok);
    std::vector<Texts> got;
    for (int i = 1; i <= tree.count(); ++i) {
        // Top nodes are not lines and have no row in the query.
        if (tree.parent(i) == 0) continue;
        int depth = 0, top = i;
        // Climbs to the top item and counts the steps, so a line directly below a product has
        // depth 1.
        for (; tree.parent(top) != 0; top = tree.parent(top)) ++depth;
        const std::string key = tree.key(i);
        // The nine values follow the order of the columns in the query's final SELECT; a change to
        // one needs the same change to the other.
        got.push_back({KeySubCode(tree.key(top)), std::to_string(depth), KeyParentCode(key), KeySubCode(key),
                       KeyLinkKind(key), KeyClassCode(key), KeyDisplayName(key), KeyUnitName(key), KeyIndexNo(key)});
    }
    // Lines of kind 1 and 3 count only if the child is a known semi-product. Part lines have no
    // such condition.
    const std::string semi = "EXISTS (SELECT 1 FROM t_semigoods s WHERE s.code = r.sub_cd)";
    // A dummy-coded child is named by its real code's item.
    const std::string real = GetParam() == Dialect::PostgreSQL
                                 ? "split_part(w.child, chr(8), 1)"
                                 : "CASE WHEN instr(w.child, char(8)) > 0 THEN substr(w.child, 1, instr(w.child, "
                                   "char(8)) - 1) ELSE w.child END";
    // UNION ALL keeps a line once for each way that leads to it, which S1 below both G1 and G2
    // needs. It also means that the query ends only on data without a loop. The join uses the full
    // child code, while names, classes and units are looked up by the code before the separator,
    // taking the lowest type if several items share it.
    const std::string sql =
        "WITH RECURSIVE w(top, depth, parent, child, kind, idx) AS ("
        "SELECT g.code, 1, r.parent_cd, r.sub_cd, r.relation_flg, r.indexno FROM t_goods g JOIN t_relation r ON "
        "r.parent_cd = g.code AND (r.relation_flg = '2' OR (r.relation_flg = '1' AND " + semi + ")) "
        "UNION ALL SELECT w.top, w.depth + 1, r.parent_cd, r.sub_cd, r.relation_flg, r.indexno FROM w JOIN "
        "t_relation r ON r.parent_cd = w.child AND ((w.kind IN ('1', '3') AND (r.relation_flg = '4' OR "
        "(r.relation_flg = '3' AND " + semi + "))) OR (w.kind IN ('2', '4', '5') AND r.relation_flg = '5'))) "
        "SELECT w.top, w.depth, w.parent, w.child, w.kind, CASE WHEN w.kind IN ('1', '3') THEN '' ELSE "
        "coalesce((SELECT f.class_code FROM t_item f WHERE f.code = " + real + " ORDER BY f.type LIMIT 1), '') END, "
        "CASE WHEN w.kind IN ('1', '3') THEN (SELECT s.name FROM t_semigoods s WHERE s.code = " + real + ") ELSE "
        "coalesce((SELECT f.name FROM t_item f WHERE f.code = " + real + " ORDER BY f.type LIMIT 1), '') END, "
        "coalesce((SELECT u.name FROM t_item f JOIN t_unit u ON u.code = f.unit_code WHERE f.code = " + real + " "
        "ORDER BY f.type LIMIT 1), ''), w.idx FROM w";
    std::vector<Texts> expected = platform::testing::oracleQuery(root_, *db_, sql);
    // The query promises no order and the tree lists depth first, so both sides are sorted before
    // they are compared.
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const Texts& t) { return t[1] == "5" && t[3] == "P5"; }), 2)
        << "five levels below each product that uses S1";
    EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const Texts& t) { return t[3] == "S2"; }), 2)
        << "S1's recipe stands under both of its products";
}

TEST_P(RecipeTree, ALineLeadingBackToAnAncestorIsNotDescendedInto)
{
    plant();
    // Closes a loop from S3 back to S1. It is added here and not in plant, because the other
    // builds and the query would not end on it.
    line("S3", "S1", "3");
    RecipeNodeList tree;
    const RecipeTreeBuild built = BuildRecipeTree(tree, tops(kAllClasses, "", "1"), TopItems::Products);
    EXPECT_FALSE(built.ok);
    EXPECT_NE(built.message.find("G1 → S1 → S2 → S3 → S1"), std::string::npos) << built.message;
    // The message returned to the caller is also the one shown to the user, and it is shown once
    // although the build goes on to fill the tree.
    EXPECT_EQ(boxTexts(), (Texts{built.message}));
    int s1Nodes = 0;
    // Adds 1 for each node whose sub code is S1: the one below G1 and the one below S3.
    for (int i = 1; i <= tree.count(); ++i) s1Nodes += KeySubCode(tree.key(i)) == "S1";
    EXPECT_EQ(s1Nodes, 2) << "the line back is shown, its recipe is not";
}

TEST_P(RecipeTree, ProgressIsSteppedAboutTwentyTimes)
{
    std::string values;
    // Codes run from X100 to X199, all of one length, so sorting them as text gives the order of
    // their numbers.
    for (int i = 0; i < 100; ++i) values += std::string(i ? ", " : "") + "('X" + std::to_string(100 + i) + "', '')";
    db_->exec("INSERT INTO t_goods (code, symbol) VALUES " + values);
    RecipeNodeList tree;
    int calls = 0;
    int last = 0;
    BuildRecipeTree(tree, tops(), TopItems::Products, [&](int done, int total) {
        ++calls;
        EXPECT_EQ(total, 100);
        // Progress may repeat a value but must not go back.
        EXPECT_GE(done, last);
        last = done;
    });
    EXPECT_EQ(tree.count(), 100);
    // A hundred rows give a step of 5 and so twenty steps; one call comes on top of them.
    EXPECT_EQ(calls, 21);
}

// Every test of the fixture runs once on each database, and GetParam tells a test which one it
// has.
INSTANTIATE_TEST_SUITE_P(Dialects, RecipeTree, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace products
