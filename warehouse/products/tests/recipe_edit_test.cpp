// Changes of stored recipe lines on both databases: the delete cascade keeps
// a recipe another parent still uses, the renumbering of a drop, the paste
// of a copied recipe under new dummy codes, and each of them whole or not
// at all when the database refuses a statement half-way.
#include "warehouse/products/recipe_tree.h"

#include "record_fixture.h"

#include <algorithm>

namespace products {
namespace {

using namespace records::testing;
using Texts = std::vector<std::string>;

// The separator as a string, since "P1" + kDummySeparator would add a number to a pointer instead
// of joining text.
const std::string kSep(1, kDummySeparator);

// Builds recipes directly in t_relation, one row for each parent and child, then calls the edit
// functions and compares the rows left. Tests with semi-products call semis() first where the
// cascade has to go through them.
class RecipeEdit : public RecordDbTest<Dialect> {
protected:
    // Goes past the product code, so it can also store what the dialogs would not, such as a
    // cycle. The types stay empty, as in the addresses from at().
    std::int32_t line(const std::string& parent, const std::string& child, const std::string& kind, int order = 1,
                      double num = 1)
    {
        db_->exec(
            "INSERT INTO t_relation (parent_cd, parent_tp, sub_cd, sub_tp, relation_flg, order_flg, mode_flg, memo1, "
            "num, max_num, min_num) VALUES ('" +
            parent + "', '', '" + child + "', '', '" + kind + "', " + std::to_string(order) + ", '0', 'm', " +
            std::to_string(num) + ", 1, 1)");
        // Takes the highest indexno as that of the row just inserted, which holds as long as the
        // database hands out rising numbers and nobody else inserts.
        return std::stoi(one("SELECT max(indexno) FROM t_relation"));
    }
    // Looks the line up by parent and child alone; the kind is passed on as given and not compared
    // with the row. The line must be stored already, otherwise stoi gets no number and throws.
    RecipeLineAddress at(const std::string& parent, const std::string& child, std::int16_t kind)
    {
        return {.parentCode = parent,
                .parentType = "",
                .subCode = child,
                .subType = "",
                .linkKind = kind,
                .indexNo = std::stoi(one("SELECT indexno FROM t_relation WHERE parent_cd = '" + parent +
                                         "' AND sub_cd = '" + child + "'"))};
    }
    // "parent>child" of every stored line, sorted.
    Texts stored() const
    {
        Texts t;
        for (const auto& r : db_->query("SELECT parent_cd, sub_cd FROM t_relation")) t.push_back(r[0] + ">" + r[1]);
        // The query has no ORDER BY, and sorting here keeps the order independent of the
        // database's collation.
        std::sort(t.begin(), t.end());
        return t;
    }
    // The database refuses the event (DELETE, UPDATE, INSERT) on the rows
    // that meet condition (over OLD or NEW), whoever sends it.
    void refuse(const std::string& event, const std::string& condition) const
    {
        // PostgreSQL needs a function for the trigger to call, while SQLite takes the body in
        // place. The names are fixed, so a test can set up one refusal only.
        if (server()) {
            db_->exec(
                "CREATE FUNCTION refuse_line() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                "LANGUAGE plpgsql");
            db_->exec("CREATE TRIGGER refuse_line BEFORE " + event + " ON t_relation FOR EACH ROW WHEN (" +
                      condition + ") EXECUTE FUNCTION refuse_line()");
        } else {
            // ABORT undoes the failing statement but leaves an open transaction and its earlier
            // changes standing, so the code under test has to roll back by itself.
            db_->exec("CREATE TRIGGER refuse_line BEFORE " + event + " ON t_relation WHEN " + condition +
                      " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        }
    }
    bool server() const { return GetParam() == Dialect::PostgreSQL; }
    void semis() const { db_->exec("INSERT INTO t_semigoods (code, symbol) VALUES ('S1', ''), ('S2', '')"); }
};

// S1 is used by G1 and G2, and holds P1 and S2; S2 holds P2, which G3 uses too, and P2 holds P3.
TEST_P(RecipeEdit, DeletingKeepsASharedRecipeAndTheLastUseTakesItAway)
{
    semis();
    line("G1", "S1", "1");
    line("G2", "S1", "1");
    line("S1", "P1", "4");
    line("S1", "S2", "3");
    line("S2", "P2", "4");
    line("P2", "P3", "5");
    line("G3", "P2", "2");
    // G2 still uses S1, so only the line G1>S1 goes.
    ASSERT_TRUE(DeleteRecipeLine(at("G1", "S1", 1)));
    EXPECT_EQ(stored(), (Texts{"G2>S1", "G3>P2", "P2>P3", "S1>P1", "S1>S2", "S2>P2"}));
    // Now nobody uses S1, so its lines go, and those of S2 with them. The cascade stops at P2: its
    // link is of kind 4 below S2 and 2 below G3, but both lead to a part.
    ASSERT_TRUE(DeleteRecipeLine(at("G2", "S1", 1)));
    EXPECT_EQ(stored(), (Texts{"G3>P2", "P2>P3"})) << "P2's recipe is kept for G3, in the same class of kinds";
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_P(RecipeEdit, ADummyOccurrenceTakesItsLinesAlong)
{
    line("G1", "P1", "2");
    line("G2", "P1" + kSep + "1", "2");
    line("P1" + kSep + "1", "P5", "5");
    line("P1", "P6", "5");
    // The occurrence has a code of its own, so its line to P5 goes with it, while the recipe of
    // plain P1, with P6, is another one and stays.
    ASSERT_TRUE(DeleteRecipeLine(at("G2", "P1" + kSep + "1", 2)));
    EXPECT_EQ(stored(), (Texts{"G1>P1", "P1>P6"}));
}

TEST_P(RecipeEdit, DeletingALineNoLongerStoredIsNoFailure)
{
    line("G1", "P1", "2");
    RecipeLineAddress gone = at("G1", "P1", 2);
    // The address is taken from a stored line and then moved to an indexno that does not exist.
    // The rest still matches, so a delete that ignored the number would remove G1>P1.
    gone.indexNo += 100;
    EXPECT_TRUE(DeleteRecipeLine(gone));
    EXPECT_EQ(stored(), (Texts{"G1>P1"}));
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_P(RecipeEdit, ACycleOfImportedLinesEndsTheCascade)
{
    semis();
    line("S1", "S2", "3");
    line("S2", "S1", "3");
    line("G1", "P1", "2");
    // Without S1>S2 nobody uses S2, so S2>S1 goes as well. That leads back to S1, whose lines are
    // already gone, and there the cascade must end.
    ASSERT_TRUE(DeleteRecipeLine(at("S1", "S2", 3)));
    EXPECT_EQ(stored(), (Texts{"G1>P1"}));
}

TEST_P(RecipeEdit, ARefusedDeleteLeavesTheWholeRecipe)
{
    semis();
    line("G1", "S1", "1");
    line("S1", "P1", "4");
    line("S1", "S2", "3");
    line("S2", "P2", "4");
    // P2 lies on the lowest level, so the refusal comes from deep inside the cascade and any lines
    // deleted before it have to come back.
    refuse("DELETE", "OLD.sub_cd = 'P2'");
    const Texts before = stored();
    EXPECT_FALSE(DeleteRecipeLine(at("G1", "S1", 1)));
    EXPECT_EQ(stored(), before);
    ASSERT_FALSE(boxTexts().empty());
    EXPECT_EQ(boxTexts().back(), "データ削除中エラーが発生しました！") << "after the database's own";
}

TEST_P(RecipeEdit, RenumberingGivesTheOrdersOneToN)
{
    // The index numbers are kept to show further down that a line changes its order but not its
    // identity.
    const std::int32_t a = line("G1", "A", "2", 1), b = line("G1", "B", "2", 2), c = line("G1", "C", "2", 3),
                       d = line("G1", "D", "2", 4);
    // The position in the list is the new order: D moves from 4 to 2, and B and C each go down by
    // one.
    ASSERT_TRUE(RenumberRecipeLines({at("G1", "A", 2), at("G1", "D", 2), at("G1", "B", 2), at("G1", "C", 2)}));
    const auto rows = db_->query("SELECT sub_cd, order_flg, indexno FROM t_relation ORDER BY order_flg");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ((Texts{rows[0][0], rows[1][0], rows[2][0], rows[3][0]}), (Texts{"A", "D", "B", "C"}));
    EXPECT_EQ((Texts{rows[0][1], rows[1][1], rows[2][1], rows[3][1]}), (Texts{"1", "2", "3", "4"}));
    EXPECT_EQ((Texts{rows[0][2], rows[1][2], rows[2][2], rows[3][2]}),
              (Texts{std::to_string(a), std::to_string(d), std::to_string(b), std::to_string(c)}));
}

TEST_P(RecipeEdit, ARefusedRenumberingLeavesEveryOrder)
{
    line("G1", "A", "2", 1);
    line("G1", "B", "2", 2);
    line("G1", "C", "2", 3);
    // C is third both before and after, yet its refusal must fail the call, so every line in the
    // list is written, changed or not. Being last, it also leaves room for B and A to have been
    // renumbered already.
    refuse("UPDATE", "OLD.sub_cd = 'C'");
    EXPECT_FALSE(RenumberRecipeLines({at("G1", "B", 2), at("G1", "A", 2), at("G1", "C", 2)}));
    EXPECT_EQ(one("SELECT order_flg FROM t_relation WHERE sub_cd = 'B'"), "2") << "no two lines share an order";
    ASSERT_FALSE(boxTexts().empty());
    EXPECT_EQ(boxTexts().back(), "データ修正中エラーが発生しました！") << "after the database's own";
}

// S1's recipe (P1, and S2 with P2 below it) pasted under G3.
std::vector<RecipePasteLine> s1Copy()
{
    // The kinds are those below the semi-product the lines were copied from, 4 and 3, and S2
    // carries a dummy index of its own. PasteRecipeLines has to replace both.
    return {{.subCode = "P1", .subType = "", .linkKind = 4, .num = 2, .children = {}, .source = ""},
            {.subCode = "S2" + std::string(1, kDummySeparator) + "4",
             .subType = "",
             .linkKind = 3,
             .num = 3,
             .children = {{.subCode = "P2", .subType = "", .linkKind = 4, .num = 0.5, .children = {}, .source = ""}},
             .source = "S2"}};
}

TEST_P(RecipeEdit, PasteStoresEveryLevelUnderNewDummyCodes)
{
    line("G3", "PX", "2", 7);
    // The 0 is the kind of the parent's own link, which allows 1 and 2 below it; the 8 is the
    // first order to give out, after PX with 7.
    const RecipePaste pasted = PasteRecipeLines("G3", "M3", 0, 8, s1Copy());
    ASSERT_TRUE(pasted.ok);
    // Only the top level is counted; P2 is found among the children of S2.
    ASSERT_EQ(pasted.lines.size(), 2u);
    const auto rows = db_->query(
        "SELECT parent_cd, parent_tp, sub_cd, relation_flg, order_flg, num, max_num, min_num, mode_flg, memo1, "
        "indexno FROM t_relation WHERE parent_cd <> 'G3' OR sub_cd <> 'PX' ORDER BY indexno");
    ASSERT_EQ(rows.size(), 3u);
    // Below a product the part's kind 4 becomes 2 and the semi-product's 3 becomes 1, while P2
    // keeps 4 because its parent is still a semi-product. The old index 4 of S2 is replaced by 1,
    // the first one free, P2 hangs below that new code, and orders start again at 1 on the lower
    // level.
    const Texts expected[] = {{"G3", "M3", "P1" + kSep + "1", "2", "8", "2"},
                              {"G3", "M3", "S2" + kSep + "1", "1", "9", "3"},
                              {"S2" + kSep + "1", "", "P2" + kSep + "1", "4", "1", "0.5"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((Texts{rows[i][0], rows[i][1], rows[i][2], rows[i][3], rows[i][4]}),
                  (Texts(expected[i].begin(), expected[i].begin() + 5)));
        EXPECT_DOUBLE_EQ(std::stod(rows[i][5]), std::stod(expected[i][5]));
        // The limits start at zero, and mode and memo start empty.
        EXPECT_DOUBLE_EQ(std::stod(rows[i][6]), 0);
        EXPECT_DOUBLE_EQ(std::stod(rows[i][7]), 0);
        EXPECT_EQ(rows[i][8] + rows[i][9], "");
    }
    EXPECT_EQ(pasted.lines[0].row.indexNo, rows[0][10]);
    EXPECT_EQ(pasted.lines[1].row.subCode, "S2" + kSep + "1");
    EXPECT_EQ(pasted.lines[1].row.linkKind, 1);
    EXPECT_EQ(pasted.lines[1].source, "S2") << "each stored line names the copy it came from";
    ASSERT_EQ(pasted.lines[1].children.size(), 1u);
    EXPECT_EQ(pasted.lines[1].children[0].row.indexNo, rows[2][10]);
    EXPECT_EQ(pasted.lines[1].children[0].row.parentCode, "S2" + kSep + "1");

    // P1 with index 1 is already stored below G3, and although the parent is now G4 the copy gets
    // 2: dummy codes are unique across parents.
    const RecipePaste again = PasteRecipeLines("G4", "", 0, 1, {s1Copy()[0]});
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.lines.at(0).row.subCode, "P1" + kSep + "2") << "a second paste takes the next index";
}

TEST_P(RecipeEdit, PasteSkipsAnItemTheParentHoldsInTheSameClass)
{
    const std::int32_t held = line("G3", "P1", "2", 1);
    // The last argument names the lines the parent already holds. The copied P1 has kind 4 and the
    // held one 2, but both are parts, so it is skipped and S2 takes order 2.
    const RecipePaste pasted = PasteRecipeLines(
        "G3", "", 0, 2, s1Copy(),
        {{.parentCode = "G3", .parentType = "", .subCode = "P1", .subType = "", .linkKind = 2, .indexNo = held}});
    ASSERT_TRUE(pasted.ok);
    ASSERT_EQ(pasted.lines.size(), 1u);
    EXPECT_EQ(pasted.lines[0].row.subCode, "S2" + kSep + "1");
    EXPECT_EQ(pasted.lines[0].row.order, "2") << "a skipped line takes no order";
}

TEST_P(RecipeEdit, ARefusedPasteLeavesNoHalfCopy)
{
    line("G3", "PX", "2");
    // The pattern is needed because P2 is stored under a dummy code. Its line comes after those of
    // P1 and S2, so two inserts have to be undone.
    refuse("INSERT", "NEW.sub_cd LIKE 'P2%'");
    const Texts before = stored();
    const RecipePaste pasted = PasteRecipeLines("G3", "", 0, 2, s1Copy());
    EXPECT_FALSE(pasted.ok);
    EXPECT_TRUE(pasted.lines.empty());
    EXPECT_EQ(stored(), before);
    ASSERT_FALSE(boxTexts().empty());
    EXPECT_EQ(boxTexts().back(), "データ追加中エラーが発生しました！") << "after the database's own";
}

INSTANTIATE_TEST_SUITE_P(Dialects, RecipeEdit, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace products
