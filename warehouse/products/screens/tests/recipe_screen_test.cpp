// The recipe screen on both databases, shown offscreen: the tree that F9
// builds, and each editing command through its key, after which
// t_relation holds the expected lines and the tree what a fresh build
// shows (or, where a command shows lines only under the chosen node, what
// it adds there).
#include "record_fixture.h"
#include "screen_fixture.h"
#include "values_fixture.h"

#include "platform/testing.h"
#include "platform/ui/message.h"
#include "platform/ui/prompt.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/products/screens/recipe_screens.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

namespace products::screens {
namespace {

using platform::ui::Button;
using records::testing::Dialect;
using Texts = std::vector<std::string>;

// A one-character string, so the separator can be joined into codes: "P3" + kSep + "1" is part P3
// with dummy index 1.
const std::string kSep(1, kDummySeparator);

// Shows the real screen over a database filled with a small set of recipes. A test adds its extra
// rows and settings, calls open(), and then works through keys. The other helpers use screen_, so
// open() has to come before them.
class RecipeScreen
    : public kit::testing::ShownScreenFixture<records::testing::RecordDbTest<Dialect>, Frm_RelationGrid> {
protected:
    void SetUp() override
    {
        // The base fixture goes first because it provides db_. When that is null there is nothing
        // to fill, and SetUp stops before the first statement.
        ShownScreenFixture::SetUp();
        if (!db_) return;
        // Written before a screen exists, as the tests create theirs later in open(). The
        // precision of 1 is what gives quantities one decimal, as in "[1.0個]".
        writeSettings("[SYSTEM]\r\nGOODSNUMPRECISION=1\r\n[MEMOSET]\r\nITEMNAME=材料\r\n");
        db_->exec("INSERT INTO t_goods_class (code, name) VALUES ('01', '一類')");
        db_->exec("INSERT INTO t_unit (code, name) VALUES ('05', '個')");
        db_->exec(
            "INSERT INTO t_goods (code, symbol, name, class_code, std_value, unit_code) VALUES "
            "('G1', '', '製品1', '01', 1, '05'), ('G2', '', '製品2', '01', 1, '05'), ('G3', '', '製品3', '01', 1, "
            "'05')");
        db_->exec("INSERT INTO t_semigoods (code, symbol, name) VALUES ('S1', '', '半1')");
        db_->exec(
            "INSERT INTO t_item (code, type, name, class_code, unit_code) VALUES ('P1', '', '部品1', 'K', '05'), "
            "('P2', '', '部品2', 'K', '05'), ('P3', '', '部品3', 'K', '05')");
        // S1 is used by both G1 and G2, but its own line to P1 is stored once, so one row of
        // t_relation shows at two places in the tree. G1 jumps from order 1 to 7 so that a new
        // line's order (8) can be told from the number of lines. G3 starts without a recipe.
        line("G1", "S1", "1", 1);
        line("G2", "S1", "1", 1);
        line("S1", "P1", "4", 1);
        line("G1", "P2", "2", 7);
    }
    // Stores one recipe line directly, past the screen, with quantity, maximum and minimum all 2,
    // mode 0 and no memo. The kind follows the pair: the tests use 1 for a product's semi-product,
    // 2 for a product's part, 4 for a semi-product's part and 5 for a part's part.
    void line(const std::string& parent, const std::string& child, const std::string& kind, int order)
    {
        db_->exec(
            "INSERT INTO t_relation (parent_cd, parent_tp, sub_cd, sub_tp, relation_flg, order_flg, mode_flg, memo1, "
            "num, max_num, min_num) VALUES ('" +
            parent + "', '', '" + child + "', '', '" + kind + "', " + std::to_string(order) + ", '0', '', 2, 2, 2)");
    }
    Frm_RelationGrid& open()
    {
        kit::ScreenContext context;
        context.userLevel = "0";
        Frm_RelationGrid& s = show(new Frm_RelationGrid(context));
        // Replaces the line dialog, so F6 and F7 do not wait for a user. The callback reads
        // answer_ when it is called, which lets a test change the answer after open().
        s.setLineDialog([this](const RecipeLineAsk& a) {
            asked_.push_back(a);
            return answer_;
        });
        return s;
    }
    // A key pressed where the focus is, as the user presses it.
    void key(Qt::Key k)
    {
        // When no widget has the focus the key goes to the tree's view, so a test need not set the
        // focus first.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &screen_->tree().view(), k);
    }
    // Every product's tree, built by F9.
    void build()
    {
        // Index 0 sets no limit on the number of products, which a comparison with fresh() needs;
        // index 1 would show a single one. F9 with unchanged conditions keeps the tree it has, so
        // a second build() only does something after the tree was emptied or a condition changed.
        control<QComboBox>("cmb_goods_number")->setCurrentIndex(0);
        key(Qt::Key_F9);
    }
    // The parts list with part code chosen.
    void choosePart(const std::string& code)
    {
        key(Qt::Key_F1);
        // Row 0 holds the headers and column 1 the code. A code that is not listed leaves the row
        // where the search put it, without a failure here.
        for (int r = 1; r < grid().rows(); ++r)
            if (grid().textMatrix(r, 1) == code) grid().setRow(r);
    }
    // The node of the line parent > child below the node path (codes from
    // the top), 0 when none.
    int node(const Texts& path) const
    {
        // Goes down one level for each code: {"G1", "S1", "P1"} looks for G1 among the top nodes,
        // S1 among G1's children and P1 among S1's. Index 0 means no node, so it serves both as
        // the start above the top level and as the result when a step fails.
        int at = 0;
        for (const std::string& code : path) {
            int found = 0;
            const std::vector<int> level = at ? screen_->tree().children(at) : tops();
            // The first match wins. When P3 stands twice under G1, the path {"G1", "P3"} gives the
            // earlier child.
            for (int n : level)
                if (RealCode(KeySubCode(screen_->tree().key(n))) == code && !found) found = n;
            if (!found) return 0;
            at = found;
        }
        return at;
    }
    // Node indexes run from 1 to count(), and a parent of 0 marks a top node.
    std::vector<int> tops() const
    {
        std::vector<int> t;
        for (int i = 1; i <= screen_->tree().count(); ++i)
            if (screen_->tree().parent(i) == 0) t.push_back(i);
        return t;
    }
    // The path must not be empty, as the failure text reads its last code. A failed assertion here
    // returns from this helper only; the calling test goes on with the selection it had.
    void select(const Texts& path)
    {
        const int n = node(path);
        ASSERT_NE(n, 0) << path.back();
        screen_->tree().select(n);
    }
    // "parent>child@order" of every stored line, sorted.
    Texts stored() const
    {
        Texts t;
        for (const auto& r : db_->query("SELECT parent_cd, sub_cd, order_flg FROM t_relation"))
            t.push_back(r[0] + ">" + r[1] + "@" + r[2]);
        // The query sets no order, so the lines are sorted as text to compare equal on both
        // databases. Quantities are not part of the text; changes to them are seen through dump().
        std::sort(t.begin(), t.end());
        return t;
    }
    // Depth first from the top: depth, key (without the parent's index,
    // which depends on when a node was added), text and tag of each node.
    static std::vector<Texts> dump(const RecipeNodes& tree)
    {
        std::vector<Texts> d;
        // A std::function rather than a plain lambda, because walk calls itself for the children.
        const std::function<void(int, int)> walk = [&](int n, int depth) {
            std::string key;
            int field = 0;
            // Cuts the key at its tabs. The last field has no tab after it: find gives npos,
            // substr takes the rest, and the loop condition then ends the loop before the wrapped
            // value of at is used.
            for (std::size_t at = 0, tab = 0; tab != std::string::npos; at = tab + 1) {
                tab = tree.key(n).find('\t', at);
                // The tenth field is the parent's index and is left out. The bar after each kept
                // field keeps "a", "bc" distinct from "ab", "c".
                if (++field != 10) key += tree.key(n).substr(at, tab == std::string::npos ? tab : tab - at) + "|";
            }
            d.push_back({std::to_string(depth), key, tree.text(n), std::to_string(tree.tag(n))});
            for (int c : tree.children(n)) walk(c, depth + 1);
        };
        for (int i = 1; i <= tree.count(); ++i)
            if (tree.parent(i) == 0) walk(i, 0);
        return d;
    }
    // The tree as a fresh build of every product shows it.
    std::vector<Texts> fresh()
    {
        // Reads the products again from the database and builds a separate node list, leaving the
        // screen's tree untouched. Comparing it with dump(screen_->tree()) shows whether a
        // command's update of the tree agrees with what it stored. It covers every product, so the
        // screen must have been built with build().
        cls_StockClass top;
        top.GetTvwData1(kAllClasses, "", "", TopItems::Products);
        std::vector<RecipeTopRow> rows;
        for (const std::string& l : resultLines()) rows.push_back(RecipeTopRowOf(l));
        RecipeNodeList t;
        BuildRecipeTree(t, rows, TopItems::Products);
        return dump(t);
    }
    // These values differ from the 2, 2, 2, mode 0 and empty memo that line() stores, so a row or
    // node written from the answer can be recognised. Default values, as in RecipeLineAnswer{},
    // stand for a cancelled dialog.
    RecipeLineAnswer answer_{.cancelled = false, .quantity = 3, .maxNum = 4, .minNum = 2, .modeFlg = 1, .memo = "m"};
    // One entry for each time the dialog was asked for, so its size also tells whether a command
    // got that far.
    std::vector<RecipeLineAsk> asked_;
};

// The parts list shows its headers before the first search (without the
// parts caption), and the search puts the caption in front of them.
TEST_P(RecipeScreen, ThePartsListHasItsHeadersBeforeTheFirstSearch)
{
    open();
    const platform::ui::FlexGrid& g = screen_->vsFG();
    // An assertion that stops the test, because the loop below indexes the seven expected headers
    // by column.
    ASSERT_EQ(g.cols(), 7);
    EXPECT_EQ(g.rows(), 1);
    const Texts loaded = {"No.", "コード", "名称", "分類コード", "所属分類", "所属部門", "stock+cell"};
    for (int c = 0; c < g.cols(); ++c) EXPECT_EQ(g.textMatrix(0, c), loaded[static_cast<std::size_t>(c)]) << c;
    EXPECT_TRUE(g.colHidden(4));
    EXPECT_TRUE(g.colHidden(6));
    screen_->SSCmd_list_search_Click();
    const std::string parts = control<QComboBox>("cmb_method")->currentText().section("：", 1).toStdString();
    // With an empty caption the comparison below would expect a bare "コード", the header shown
    // before the search, and could not tell the two states apart.
    ASSERT_FALSE(parts.empty());
    EXPECT_EQ(g.textMatrix(0, 1), parts + "コード");
}

TEST_P(RecipeScreen, F9BuildsTheTreeOnceForTheSameConditions)
{
    open();
    build();
    EXPECT_EQ(dump(screen_->tree()), fresh());
    EXPECT_EQ(screen_->tree().selectedIndex(), 1);
    EXPECT_EQ(screen_->tree().text(1), "G1(製品1)[1.0個]");
    // This row goes in behind the screen's back: only a real rebuild could show it, so its absence
    // after F9 proves that the tree was kept.
    line("G3", "P3", "2", 1);
    key(Qt::Key_F9);
    EXPECT_EQ(node({"G3", "P3"}), 0) << "the same conditions do not build again";
    control<QComboBox>("cmb_goods_number")->setCurrentIndex(1);
    key(Qt::Key_F9);
    EXPECT_EQ(tops().size(), 1u) << "a count of 1 shows one product";
    // A class typed completes itself and empties the tree for the next search.
    auto* grp = control<QComboBox>("cmb_grp");
    // The box is emptied first so that the typed 0 is its whole text, which the completion then
    // extends to "01:一類".
    grp->lineEdit()->clear();
    QTest::keyClick(grp->lineEdit(), Qt::Key_0);
    EXPECT_EQ(grp->currentText().toStdString(), "01:一類");
    EXPECT_EQ(screen_->tree().count(), 0);
    key(Qt::Key_F9);
    EXPECT_EQ(tops().size(), 1u) << "the class 01 searched";
}

TEST_P(RecipeScreen, F6AddsTheChosenPartAfterTheLastLine)
{
    open();
    build();
    select({"G1"});
    key(Qt::Key_F6);
    EXPECT_EQ(boxTexts(), (Texts{kChooseItemFirst})) << "no part chosen";
    choosePart("P3");
    key(Qt::Key_F6);
    ASSERT_EQ(asked_.size(), 1u);
    // A quantity of -1 tells the dialog that the line is new and has no stored quantity.
    EXPECT_EQ(asked_[0].quantity, -1);
    EXPECT_EQ(asked_[0].unitName, "個");
    // The highest order under G1 is 7, so the new line gets 8. Counting the two lines would have
    // given 3.
    EXPECT_EQ(one("SELECT order_flg FROM t_relation WHERE parent_cd = 'G1' AND sub_cd = 'P3'"), "8");
    EXPECT_EQ(one("SELECT mode_flg || memo1 FROM t_relation WHERE sub_cd = 'P3'"), "1m");
    EXPECT_NE(node({"G1", "P3"}), 0);
    // Beside a part: under the same product; a second time is allowed there.
    select({"G1", "P3"});
    key(Qt::Key_F6);
    EXPECT_EQ(count("t_relation WHERE parent_cd = 'G1' AND sub_cd = 'P3'"), "2");
    // S1, P2 and the two P3 lines.
    EXPECT_EQ(screen_->tree().children(node({"G1"})).size(), 4u);
    EXPECT_EQ(dump(screen_->tree()), fresh());
}

TEST_P(RecipeScreen, UnderASemiProductASecondAddIsRefused)
{
    open();
    build();
    // P1 already stands under S1 from SetUp, so this add would repeat it. Directly under a product
    // the same repeat is accepted, as the F6 test shows.
    choosePart("P1");
    select({"G1", "S1"});
    key(Qt::Key_F6);
    EXPECT_EQ(boxTexts().back(), "データが既に存在しています。確認してください。");
    EXPECT_EQ(count("t_relation WHERE sub_cd = 'P1'"), "1");
    EXPECT_EQ(dump(screen_->tree()), fresh());
}

TEST_P(RecipeScreen, ACancelledDialogStoresNothing)
{
    open();
    build();
    choosePart("P3");
    select({"G2"});
    answer_ = RecipeLineAnswer{};
    const Texts before = stored();
    key(Qt::Key_F6);
    select({"G2", "S1", "P1"});
    key(Qt::Key_F7);
    // Both dialogs were really asked for, so the unchanged data comes from the cancelled answers
    // and not from a command that stopped earlier.
    EXPECT_EQ(asked_.size(), 2u);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(dump(screen_->tree()), fresh());
}

TEST_P(RecipeScreen, AChangeShowsUnderEveryOccurrence)
{
    open();
    build();
    // The line is chosen below G1 and checked below G2: both places show the single stored row
    // S1>P1, so the change has to reach the other node too.
    select({"G1", "S1", "P1"});
    key(Qt::Key_F7);
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].quantity, 2);
    EXPECT_EQ(asked_[0].maxNum, 2);
    // Compared as a number, because the databases may write the same quantity differently as text.
    EXPECT_EQ(std::stod(one("SELECT num FROM t_relation WHERE sub_cd = 'P1'")), 3);
    EXPECT_EQ(screen_->tree().tag(node({"G2", "S1", "P1"})), 3);
    EXPECT_EQ(screen_->tree().text(node({"G2", "S1", "P1"})), "K P1(部品1)[3.0個]");
    EXPECT_EQ(dump(screen_->tree()), fresh());
}

TEST_P(RecipeScreen, DeleteKeepsASharedRecipeUntilItsLastUse)
{
    open();
    build();
    // One Yes for each of the two deletes below.
    boxes_.then(Button::Yes).then(Button::Yes);
    select({"G1", "S1"});
    key(Qt::Key_F8);
    // Only the use of S1 in G1 is gone. Its own line S1>P1 stays, since G2 still shows it.
    EXPECT_EQ(stored(), (Texts{"G1>P2@7", "G2>S1@1", "S1>P1@1"}));
    EXPECT_EQ(dump(screen_->tree()), fresh());
    select({"G2", "S1"});
    key(Qt::Key_F8);
    // With the last use of S1 removed, S1>P1 goes as well, so no recipe is left without a place in
    // the tree.
    EXPECT_EQ(stored(), (Texts{"G1>P2@7"}));
    EXPECT_EQ(dump(screen_->tree()), fresh());
}

TEST_P(RecipeScreen, PasteCopiesARecipeAsANewOccurrence)
{
    // Gives P2 a recipe of its own, so that there is something below it to copy. It must be stored
    // before build() for the node to exist.
    line("P2", "P3", "5", 1);
    open();
    build();
    choosePart("P1");
    select({"G1", "P2"});
    key(Qt::Key_F10);
    // The target lies below the copied node P2, so pasting there would put the recipe inside
    // itself.
    select({"G1", "P2", "P3"});
    key(Qt::Key_F11);
    EXPECT_EQ(boxTexts().back(), kCannotAddHere) << "a paste inside the copied recipe";
    select({"G3"});
    key(Qt::Key_F11);
    // The copied line P2>P3 arrives directly under G3, its child code extended by the separator
    // and index 1. That makes it a different code from the original P3, which remains under P2.
    EXPECT_EQ(one("SELECT parent_cd FROM t_relation WHERE sub_cd = 'P3" + kSep + "1'"), "G3");
    EXPECT_EQ(dump(screen_->tree()), fresh());
    key(Qt::Key_F11);
    EXPECT_EQ(count("t_relation WHERE parent_cd = 'G3'"), "1") << "a second paste needs a second copy";
    select({"G1", "P2"});
    key(Qt::Key_F10);
    select({"G2"});
    key(Qt::Key_F11);
    EXPECT_EQ(one("SELECT parent_cd FROM t_relation WHERE sub_cd = 'P3" + kSep + "2'"), "G2")
        << "the next dummy index";
    EXPECT_EQ(dump(screen_->tree()), fresh());
}

TEST_P(RecipeScreen, DraggingDOntoBGivesADBC)
{
    for (const char* c : {"A", "B", "C", "D"})
        db_->exec(std::string("INSERT INTO t_item (code, type, name) VALUES ('") + c + "', '', '" + c + "')");
    line("G3", "A", "2", 1);
    line("G3", "B", "2", 2);
    line("G3", "C", "2", 3);
    line("G3", "D", "2", 4);
    open();
    build();
    // DropOn takes the dragged node's key and the target's index. Both are looked up before the
    // drop, and the nodes are read again afterwards because a move may change the indexes.
    const int d = node({"G3", "D"}), b = node({"G3", "B"});
    screen_->DropOn(screen_->tree().key(d), b);
    Texts shown;
    for (int n : screen_->tree().children(node({"G3"}))) shown.push_back(KeySubCode(screen_->tree().key(n)));
    // The dropped line goes in front of the target: A, B, C, D becomes A, D, B, C. The tree and
    // the stored order are checked separately, as the command has to change both.
    EXPECT_EQ(shown, (Texts{"A", "D", "B", "C"}));
    const auto rows = db_->query("SELECT sub_cd FROM t_relation WHERE parent_cd = 'G3' ORDER BY order_flg");
    EXPECT_EQ((Texts{rows[0][0], rows[1][0], rows[2][0], rows[3][0]}), (Texts{"A", "D", "B", "C"}));
    // Onto itself, onto another parent's line or with a text of no node:
    // nothing moves.
    screen_->DropOn(screen_->tree().key(node({"G3", "A"})), node({"G1", "P2"}));
    screen_->DropOn("no key", node({"G3", "A"}));
    screen_->DropOn(screen_->tree().key(node({"G3", "A"})), node({"G3", "A"}));
    // A was the dragged line in two of these drops, so its place at the front shows it was not
    // moved; the comparison with a fresh build covers the rest.
    EXPECT_EQ(db_->query("SELECT sub_cd FROM t_relation WHERE parent_cd = 'G3' ORDER BY order_flg")[0][0], "A");
    EXPECT_EQ(dump(screen_->tree()), fresh());
}

TEST_P(RecipeScreen, F4PrintsTheRecipeOfTheSelectedLine)
{
    // The recording library is copied under the name the print engine loads, so the calls are
    // written down instead of printed. It must be in place before open().
    std::filesystem::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
    ASSERT_TRUE(frame::printEngine().open(root_.exe()));
    std::filesystem::create_directories(root_.rft());
    // The temporary stream closes at the end of the statement, so the format file is complete
    // before F4 needs it.
    std::ofstream(root_.rft() / "recipe.rft") << "format";
    writeSettings("[SYSTEM]\r\nGOODSNUMPRECISION=1\r\n[Format]\r\nPrtItemStruct=recipe.rft\r\n");
    open();
    // Index 0 selects no node, which leads to the message that there is nothing to print.
    screen_->tree().select(0);
    key(Qt::Key_F4);
    EXPECT_EQ(boxTexts(), (Texts{"印刷対象データがありません！"}));
    build();
    select({"G1", "P2"});
    boxes_.then(Button::Yes);
    key(Qt::Key_F4);
    Texts calls = engineCalls();
    // Closed before the assertions, since a failing one leaves the test at once and would leave
    // the engine open for the next.
    frame::printEngine().close();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_NE(calls[1].find("Rft/recipe.rft"), std::string::npos) << calls[1];
    // The first two calls prepare the print, the second naming the format file. What remains is
    // one head, the two lines of G1 and the closing print call: four.
    calls.erase(calls.begin(), calls.begin() + 2);
    ASSERT_EQ(calls.size(), 4u);
    // Double-byte texts of odd length padded; the quantity as the database
    // gives it.
    EXPECT_EQ(calls[0].find("YvSetPrintHeadData \"\"G1\",\"製品1 \",\"1"), 0u) << calls[0];
    // Nine bytes of UTF-8: three for the quote, comma and quote, three for 個, one for the space
    // and two for the closing quotes.
    EXPECT_EQ(calls[0].substr(calls[0].size() - 9), "\",\"個 \"\"") << calls[0];
    EXPECT_NE(calls[1].find("\"\"S1\",\"\",\"2"), std::string::npos) << calls[1];
    EXPECT_EQ(calls[1].substr(calls[1].size() - 3), ", 1") << "the first detail starts the repeated fields";
    EXPECT_NE(calls[2].find("\"\"P2\",\"部品2 \",\"2"), std::string::npos) << calls[2];
    EXPECT_NE(calls[2].find(",\"7\","), std::string::npos) << calls[2];
    EXPECT_EQ(calls[2].substr(calls[2].size() - 3), ", 0");
    EXPECT_EQ(calls[3], "YvPrintLabel");
    // The screen must accept input again once the printing is over.
    EXPECT_TRUE(screen_->isEnabled());
}

// The hidden command empties t_relation after its question, and the tree
// with it; No leaves both.
TEST_P(RecipeScreen, TheHiddenInitialiseDeletesEveryRecipeAfterYes)
{
    open();
    // The button cannot be clicked while hidden, so the test calls its handler directly.
    EXPECT_FALSE(control<QPushButton>("SSCmd_init_relation")->isVisible());
    build();
    // Without nodes to begin with, the count of 0 after Yes would prove nothing.
    ASSERT_GT(screen_->tree().count(), 0);
    boxes_.then(Button::No);
    screen_->SSCmd_init_relation_Click();
    EXPECT_EQ(stored().size(), 4u);
    EXPECT_GT(screen_->tree().count(), 0);
    boxes_.then(Button::Yes);
    screen_->SSCmd_init_relation_Click();
    EXPECT_EQ(boxTexts(), (Texts{"構成テーブルをすべて削除してよろしいですか？", "構成テーブルをすべて削除してよろしいですか？"}));
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(screen_->tree().count(), 0);
    // The same conditions build again: the tree was emptied.
    build();
    EXPECT_EQ(screen_->tree().count(), 3) << "the three products without lines";
}

// While the parts list has the focus, a wheel notch over any part of the
// screen moves its row by three; once the focus has left, the wheel over
// the tree leaves the list alone.
TEST_P(RecipeScreen, AWheelNotchMovesThePartsListThreeRowsWhileItHasTheFocus)
{
    // Six more parts beside the three of SetUp give nine rows and the header, enough room for a
    // step of three.
    for (int i = 4; i <= 9; ++i)
        db_->exec("INSERT INTO t_item (code, type, name, class_code, unit_code) VALUES ('P" + std::to_string(i) +
                  "', '', '部品', 'K', '05')");
    open();
    key(Qt::Key_F1);
    ASSERT_EQ(grid().rows(), 10);
    grid().setRow(1);
    const auto notch = [&](QWidget& over, int delta) {
        // A delta of 120 is one notch in Qt, negative when the wheel turns down. The event goes to
        // the tree's viewport although the list is meant to move, because the focus and not the
        // pointer decides.
        QWheelEvent wheel(QPointF(5, 5), over.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&over, &wheel);
    };
    grid().setFocus();
    // The focus may only arrive once events have been handled, so the test waits for it before it
    // turns the wheel.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &grid(); }));
    notch(*screen_->tree().view().viewport(), -120);
    EXPECT_EQ(grid().row(), 4);
    notch(*screen_->tree().view().viewport(), 120);
    EXPECT_EQ(grid().row(), 1);
    QLineEdit* code = control<QLineEdit>("MatCode_txt");
    code->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == code; }));
    // Turned down from row 1, where a list that still followed the wheel would go to row 4. An
    // upward notch could not show the difference.
    notch(*screen_->tree().view().viewport(), -120);
    EXPECT_EQ(grid().row(), 1);
}

// The line dialog as the user meets it: a new line's boxes, a box's rule
// as the focus leaves it, Enter moving on, a refusal keeping the dialog
// open on the box named, F5 confirming and Esc cancelling.
TEST(RecipeLineDialog, KeysAndRulesAsTheUserMeetsThem)
{
    values::testing::KitEnv env("[SYSTEM]\nGOODSNUMPRECISION=1\n");
    platform::ui::ScriptedResponder boxes;
    // The quantity of -1 makes this a new line, and the dialog starts it at 1.0 instead of showing
    // the -1.
    RecipeLineAsk ask{.mode = kit::EditMode::Add, .code = "P1", .name = "部品1", .unitName = "個", .quantity = -1,
                      .maxNum = 1, .minNum = 1, .modeFlg = 0, .memo = ""};
    Frm_BI_Num d(ask);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(d.boxes().num + "|" + d.boxes().maxNum + "|" + d.boxes().maxPer, "1.0|1.0|0.0");
    EXPECT_EQ(d.workForm().currentText().toStdString(), "0：計量");
    QLineEdit& num = d.box(RecipeLineBox::Num);
    num.setFocus();
    // The old text is selected so that typing replaces it. The x is dropped and the two digits
    // remain, giving 10.
    num.selectAll();
    QTest::keyClicks(&num, "1x0");
    EXPECT_EQ(num.text().toStdString(), "10") << "a letter is no number";
    QTest::keyClick(&num, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), &num) << "Enter moves on";
    EXPECT_EQ(d.boxes().num + "|" + d.boxes().maxNum, "10.0|10.0") << "the limits follow the quantity";
    QLineEdit& maxPer = d.box(RecipeLineBox::MaxPer);
    maxPer.setFocus();
    maxPer.setText("100.5");
    // F5 is pressed while the focus is still in the box, so the limit has to be checked on
    // confirming too and not only when the focus leaves.
    QTest::keyClick(&maxPer, Qt::Key_F5);
    EXPECT_TRUE(d.isVisible()) << "a refusal keeps the dialog open";
    EXPECT_EQ(boxes.shown().back().text, "入力データが範囲0-100を超えました！");
    EXPECT_EQ(QApplication::focusWidget(), &maxPer);
    maxPer.setText("5");
    QTest::keyClick(&maxPer, Qt::Key_F5);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.answer().cancelled);
    EXPECT_EQ(d.answer().quantity, 10);
    // The 5 in the maximum percentage box is added to the quantity: 10 plus 5 percent of 10 is
    // 10.5.
    EXPECT_EQ(d.answer().maxNum, 10.5);

    // A second dialog from the same request, since the first one is already confirmed and closed.
    Frm_BI_Num again(ask);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    QTest::keyClick(&again.box(RecipeLineBox::Num), Qt::Key_Escape);
    EXPECT_FALSE(again.isVisible());
    EXPECT_TRUE(again.answer().cancelled);
}

// One key press in an editable combo box: the text as it stands after the key, the key itself, and
// what the completion should return and leave behind.
struct CompleteCase {
    const char* name;
    const char* typed;
    // A Windows key code, not a Qt one: 8 is Backspace, 36 Home, 38 Up and 116 F5. For letters it
    // equals the capital's character code.
    int key;
    // The modifier keys held: 0 for none, 1 for Shift, 2 for Ctrl.
    int shift;
    // The return value tells that the key was taken for a search, not that something was found:
    // "Z" matches no item and still gives true.
    bool acted;
    const char* text;
    // The completed part stays selected so that the next typed key replaces it. "A1" becomes
    // "A100:x" with "00:x" selected.
    const char* selected;
};

TEST(ComboCompletion, CompletesTypedTextAndLeavesItsKeysAlone)
{
    const CompleteCase cases[] = {
        {"TypedCodeCompletes", "A1", 'A', 0, true, "A100:x", "00:x"},
        {"InAnyCase", "b2", 'B', 0, true, "B200:y", "00:y"},
        {"NothingBeginsSo", "Z", 'Z', 0, true, "Z", ""},
        {"EmptyTextSearchesNothing", "", 'A', 0, true, "", ""},
        {"UpCompletesToo", "A", 38, 0, true, "A100:x", "100:x"},
        {"Backspace", "A1", 8, 0, false, "A1", ""},
        {"Home", "A1", 36, 0, false, "A1", ""},
        {"F5", "A1", 116, 0, false, "A1", ""},
        {"ShiftHeld", "A1", 'A', 1, false, "A1", ""},
        {"CtrlHeld", "A1", 'A', 2, false, "A1", ""},
    };
    for (const CompleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        QComboBox combo;
        combo.setEditable(true);
        combo.addItems({QString(20, '-'), "A100:x", "B200:y"});
        // Set after the items, because adding items to an empty combo box makes the first one
        // current and would overwrite the typed text.
        combo.setEditText(c.typed);
        EXPECT_EQ(ComboAutoComplete(combo, c.key, c.shift), c.acted);
        EXPECT_EQ(combo.currentText().toStdString(), c.text);
        EXPECT_EQ(combo.lineEdit()->selectedText().toStdString(), c.selected);
    }
    // The table above uses Windows codes while Qt delivers its own, so the conversion is checked
    // too: F1 is 112, which puts F12 at 123.
    EXPECT_EQ(WindowsKeyCode(Qt::Key_F12), 123);
    EXPECT_EQ(WindowsKeyCode(Qt::Key_Backspace), 8);
}

// The file read back by Python's csv module after iconv from CP932.
std::vector<Texts> readCsv(const std::filesystem::path& file)
{
    // The line break after the import is needed, as Python does not accept a for loop behind a
    // semicolon on the same line. The fields are joined with the control character 1F, so commas
    // and quotes inside a memo cannot be taken for field borders.
    const std::string cmd = "iconv -f CP932 -t UTF-8 '" + file.string() +
                            "' | python3 -c \"import csv,sys\nfor r in csv.reader(sys.stdin): "
                            "print('\\x1f'.join(r))\"";
    std::vector<Texts> rows;
    FILE* out = popen(cmd.c_str(), "r");
    // When the command cannot be started the result is empty, and the caller's check of the row
    // count fails.
    if (!out) return rows;
    char buf[4096];
    // Each line read becomes one row, so a row has to fit the buffer and its fields must hold no
    // line break.
    while (fgets(buf, sizeof buf, out)) {
        std::string l(buf);
        if (!l.empty() && l.back() == '\n') l.pop_back();
        Texts fields;
        // Empty fields are kept, also at the end: the piece after the last separator is pushed
        // before the loop stops. The column numbers used by the test therefore stay fixed.
        for (std::size_t at = 0;;) {
            const std::size_t sep = l.find('\x1f', at);
            fields.push_back(l.substr(at, sep == std::string::npos ? sep : sep - at));
            if (sep == std::string::npos) break;
            at = sep + 1;
        }
        rows.push_back(fields);
    }
    pclose(out);
    return rows;
}

TEST_P(RecipeScreen, F2WritesEveryRecipeLineAsCsv)
{
    // A child code with a dummy index, as a paste stores it. The file has to show it as plain P3.
    line("G3", "P3" + kSep + "4", "2", 2);
    // A comma and a quote in the memo, which only come back whole if the export quotes the field
    // properly.
    db_->exec("UPDATE t_relation SET memo1 = 'a,\"b' WHERE parent_cd = 'G1' AND sub_cd = 'P2'");
    const std::filesystem::path file = root_.tmp() / "recipes.csv";
    platform::ui::ScriptedPrompts prompts;
    // The second path lies in a folder that does not exist, so the second export cannot open its
    // file.
    prompts.then(file.string()).then((root_.tmp() / "no such folder" / "x.csv").string());
    // Answers in the order the boxes appear: Yes to the first export, no button for its completion
    // message, Yes to the second export.
    boxes_.then(Button::Yes).then(std::nullopt).then(Button::Yes);
    open();
    key(Qt::Key_F2);
    EXPECT_EQ(boxTexts().back(), "ＣＳＶ出力が完了しました。");
    // A save chooser, which takes the new file's name, in the installation's
    // folder with a file name to start from.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].kind, platform::ui::PromptKind::SaveFile);
    EXPECT_EQ(prompts.shown()[0].initial, frame::program().paths.root + "recipe.csv");
    EXPECT_EQ(prompts.shown()[0].title, "Save CSV");
    const std::string bytes = platform::testing::readFile(file.string());
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find('\b'), std::string::npos) << "no dummy separator in the file";
    const std::vector<Texts> rows = readCsv(file);
    // The header, the four lines of SetUp and the one added under G3.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], (Texts{"製品コード", "製品名", "標準量", "単位", "原料コード", "原料名", "数量", "単位", "順番",
                              "最大値", "最小値", "コメント"}));
    EXPECT_EQ(rows[1][0] + rows[1][4], "G1S1") << "by parent, then order";
    EXPECT_EQ(rows[2][0] + rows[2][4] + rows[2][11], "G1P2a,\"b") << "the memo read back whole";
    EXPECT_EQ(rows[2][1] + rows[2][5] + rows[2][7], "製品1部品2個");
    // Product G3, part P3 and order 2 joined together, with nothing left of the separator and the
    // index 4.
    EXPECT_EQ(rows[4][0] + rows[4][4] + rows[4][8], "G3P32");
    EXPECT_EQ(rows[5][0] + rows[5][4], "S1P1");
    // A path that cannot be written is named and nothing is reported done.
    const std::size_t shown = boxTexts().size();
    key(Qt::Key_F2);
    // A new box must have appeared, otherwise the last text would still be the completion message
    // of the first export.
    ASSERT_GT(boxTexts().size(), shown);
    EXPECT_NE(boxTexts().back(), "ＣＳＶ出力が完了しました。");
}

// Runs every RecipeScreen test once on each database. The dialog and completion tests use no
// database and run once.
INSTANTIATE_TEST_SUITE_P(Dialects, RecipeScreen,
                         ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), records::testing::dialectName);

}  // namespace
}  // namespace products::screens
