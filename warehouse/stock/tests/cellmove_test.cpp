// The cell move screen on both databases: moves collected and run, each a
// transaction of its own with its "RP" line, the rows the screen refuses,
// a move into another warehouse that must take every cell, and a failing
// move that leaves the item as it was.
#include "instock_fixture.h"

#include "platform/ui/message.h"
#include "warehouse/kit/combo.h"
#include "warehouse/stock/frm_cellmove.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace stock {
namespace {

using namespace stock::testing;
using platform::ui::Button;

// Drives the screen through its controls and keys over a small stock in warehouse 02: P1 has 15 in
// A1 (lots L1 and L2) and 2 in A2, P2 has 4 in B2, and B1 is empty. C1 and C2 belong to warehouse
// 04 alone. The totals the tests expect, such as 17 for P1, come from these rows.
class CellMove : public ScreenTest<Frm_CellMove> {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Without a database db_ is null, and the seeding below would dereference it.
        if (!db_) return;
        db_->exec(stockRow("04", "2", "1", "0", "1"));
        for (const char* cell : {"A1", "A2", "B1", "B2"}) db_->exec(cellRow("02", cell));
        for (const char* cell : {"C1", "C2"}) db_->exec(cellRow("04", cell));
        db_->exec(partRow("P1", "", "02", "A1"));
        db_->exec(partRow("P2", "", "02", "B2"));
        db_->exec(detailRow("02", "A1", "P1", "", "L1", "10"));
        db_->exec(detailRow("02", "A1", "P1", "", "L2", "5"));
        db_->exec(detailRow("02", "A2", "P1", "", "L3", "2"));
        db_->exec(detailRow("02", "B2", "P2", "", "M1", "4"));
    }
    QComboBox* list(const char* name) const { return control<QComboBox>(name); }
    void choose(const char* name, const std::string& text) const
    {
        // setCurrentIndex works on a disabled list as well. A second add() therefore gets past the
        // target warehouse, which the first listed move has locked; the tests name the same
        // warehouse both times.
        QComboBox* box = list(name);
        const int i = box->findText(QString::fromStdString(text));
        // A failed ASSERT leaves only this helper; the calling test records the failure and runs
        // on.
        ASSERT_GE(i, 0) << name << " has no " << text;
        box->setCurrentIndex(i);
    }
    // A key as the user presses it: to the control with the focus.
    void key(Qt::Key k) const
    {
        // Qt reports no focus widget while none of the program's windows is active; the key then
        // goes to the screen itself.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : screen_.get(), k);
    }
    // The target cell as typed: the list keeps the cells worked out for
    // the first source cell.
    void add(const std::string& fromCell, const std::string& target, const std::string& toCell)
    {
        choose("cmb_CellnoSrc", fromCell);
        choose("cmb_Stock", target);
        // setEditText changes only the text shown and needs no matching entry, so the tests can
        // also try cells the list does not offer.
        list("cmb_Cellno")->setEditText(QString::fromStdString(toCell));
        key(Qt::Key_F1);
    }
    // The "RP" lines in the order they were logged. Lines of other categories are left out, so an
    // empty result means that no move was logged, not that the log is empty.
    std::vector<std::string> rpLines() const
    {
        std::vector<std::string> out;
        for (const auto& l : log_.lines)
            if (l.category == "RP") out.push_back(l.text);
        return out;
    }
};

TEST_P(CellMove, AMoveTakesTheWholeCellAndIsLoggedFieldByField)
{
    open();
    EXPECT_EQ(list("cmb_itemcode")->currentText(), "P1");
    EXPECT_EQ(control<QLineEdit>("txt_Stockno")->text(), "02");
    EXPECT_EQ(list("cmb_CellnoSrc")->count(), 2);
    EXPECT_EQ(control<QLineEdit>("txt_realNum")->text(), "15");
    const double before = itemStockNumber("P1");
    add("A1", "02", "B1");
    // Row 0 is the heading, so two rows mean one listed move and, further down, one row means an
    // empty list.
    ASSERT_EQ(grid().rows(), 2);
    EXPECT_TRUE(grid().cellChecked(1, kMoveTick));
    EXPECT_EQ(grid().textMatrix(1, kMoveQty), "15");
    // The target warehouse is locked as long as moves are listed and opens again once F6 has
    // emptied the list.
    EXPECT_FALSE(list("cmb_Stock")->isEnabled());
    key(Qt::Key_F6);
    EXPECT_DOUBLE_EQ(itemStockNumber("P1"), before) << "a move keeps the item's stock";
    EXPECT_EQ(count("t_detail WHERE item_code = 'P1' AND cellno = 'A1'"), "0") << "the source cell is empty";
    EXPECT_DOUBLE_EQ(qty("SELECT sum(realnum) FROM t_detail WHERE item_code = 'P1' AND cellno = 'B1'"), 15);
    ASSERT_EQ(rpLines().size(), 1u);
    // The line's fields, one by one.
    std::vector<std::string> fields(9);
    // The texts land from index 1 on, so the seven fields fill places 1 to 7 of the nine.
    ASSERT_EQ(frame::SplitFields(rpLines()[0], fields, false), 7);
    EXPECT_EQ(fields[1], "[品番      ]：P1");
    // An item without a type still gets its field, label and all, so the later fields keep their
    // positions.
    EXPECT_EQ(fields[2], "[型式                   ]：");
    EXPECT_EQ(fields[3], "[移動元倉庫]：02");
    EXPECT_EQ(fields[4], "[移動元棚番]：A1");
    EXPECT_EQ(fields[5], "[移動先倉庫]：02");
    EXPECT_EQ(fields[6], "[移動先棚番]：B1");
    EXPECT_EQ(fields[7], "[在庫数]：15");
    EXPECT_EQ(grid().rows(), 1);
    EXPECT_FALSE(control<QPushButton>("kimatta")->isEnabled());
    EXPECT_TRUE(list("cmb_Stock")->isEnabled());
    EXPECT_TRUE(boxTexts().empty());
}

TEST_P(CellMove, AddRefusesWhatCannotBeAMove)
{
    open();
    // One Ok for each of the three refusals below, in the order of the expected texts. The first
    // add is taken and shows no box.
    boxes_.then(Button::Ok).then(Button::Ok).then(Button::Ok);
    add("A1", "02", "A2");
    add("A1", "02", "B1");
    EXPECT_EQ(grid().rows(), 2) << "the same source twice";
    // A2 is not a source in the list yet, so this add gets past the check for a repeated source
    // and meets the one for equal cells.
    choose("cmb_CellnoSrc", "A2");
    list("cmb_Cellno")->setEditText("A2");
    key(Qt::Key_F1);
    // Z9 is no entry of the source list, so choose() would fail on it; it has to be typed.
    list("cmb_CellnoSrc")->setEditText("Z9");
    list("cmb_Cellno")->setEditText("B1");
    key(Qt::Key_F1);
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{"この移動元は既にありますので、追加できません！",
                                        "移動先が移動元と同じ棚番です。別の棚番を指定してください。",
                                        "移動元の棚番にこの部品の在庫がありません。棚番を確かめてください。"}));
    EXPECT_EQ(grid().rows(), 2);
}

// A typed target cell that the target warehouse does not have, or that
// only another warehouse has, is refused with its message: no row is
// added and no stock moves, even when F6 follows.
TEST_P(CellMove, ATargetCellTheWarehouseDoesNotHaveIsRefused)
{
    open();
    const auto before = snapshot();
    const std::string message = "移動先の倉庫「02」にその棚番はありません。移動先の棚番を一覧から選んでください。";
    // A text with a quote, a cell that only warehouse 04 has, two texts that differ from B1 just
    // by a trailing blank or by case, and one of 25 characters. The cell must match exactly;
    // nothing is trimmed or folded to make it fit.
    for (const std::string typed : {"X'; DROP TABLE t_item; --", "C1", "B1 ", "b1", "0123456789012345678901234"}) {
        boxes_.then(Button::Ok);
        add("A1", "02", typed);
        EXPECT_EQ(grid().rows(), 1) << typed;
        // back() on an empty vector is undefined, so the test has to stop here if no box came.
        ASSERT_FALSE(boxTexts().empty()) << typed;
        EXPECT_EQ(boxTexts().back(), message + "\n\n" + typed);
    }
    EXPECT_FALSE(control<QPushButton>("kimatta")->isEnabled());
    key(Qt::Key_F6);
    EXPECT_EQ(snapshot(), before) << "nothing moved";
    EXPECT_TRUE(rpLines().empty());
    // A cell of the warehouse is still taken.
    add("A1", "02", "B1");
    EXPECT_EQ(grid().rows(), 2);
}

TEST_P(CellMove, IntoAnotherWarehouseEveryCellMustGo)
{
    open();
    add("A1", "04", "C1");
    // Two answers for the two refused F6 presses: the first with A2 not listed at all, the second
    // with its row unticked. The third press, with both rows ticked, shows no box.
    boxes_.then(Button::Ok).then(Button::Ok);
    key(Qt::Key_F6);
    add("A2", "04", "C2");
    // The heading and both moves: the refused F6 has left the first move in the list.
    ASSERT_EQ(grid().rows(), 3);
    // An unticked row is not a cell that goes.
    grid().setCellChecked(2, kMoveTick, false);
    key(Qt::Key_F6);
    EXPECT_EQ(boxTexts(), std::vector<std::string>(
                              2, "移動先の倉庫と移動元の倉庫は間違いますので、全部棚番の部品移動してください。"));
    EXPECT_EQ(count("t_detail WHERE stock_no = '04'"), "0");
    grid().setCellChecked(2, kMoveTick, true);
    key(Qt::Key_F6);
    EXPECT_EQ(count("t_detail WHERE item_code = 'P1' AND stock_no = '02'"), "0");
    EXPECT_DOUBLE_EQ(itemStockNumber("P1"), 17);
    // One line for each source cell, not one for the whole change of warehouse.
    EXPECT_EQ(rpLines().size(), 2u);
}

TEST_P(CellMove, AnUntickedRowIsNotMovedAndGoes)
{
    open();
    add("A1", "02", "B1");
    // The target is the source of the row above. That row is unticked and its stock stays in A1,
    // so A1 ends with 10 + 5 + 2 = 17. Within one warehouse an unticked row does not stop the
    // others.
    add("A2", "02", "A1");
    grid().setCellChecked(1, kMoveTick, false);
    key(Qt::Key_F6);
    EXPECT_EQ(count("t_detail WHERE cellno = 'B1'"), "0");
    EXPECT_DOUBLE_EQ(qty("SELECT sum(realnum) FROM t_detail WHERE item_code = 'P1' AND cellno = 'A1'"), 17)
        << "A2's stock joined A1";
    EXPECT_EQ(count("t_detail WHERE item_code = 'P1' AND cellno = 'A2'"), "0");
    EXPECT_EQ(rpLines().size(), 1u);
    // F6 clears the unticked row from the list too, although its move was not done.
    EXPECT_EQ(grid().rows(), 1);
}

TEST_P(CellMove, AFailingMoveLeavesTheItemAndLogsNoMove)
{
    // Both ways of writing a row into B1 are refused, so the move fails whether it inserts the
    // target row or updates one.
    refuse("no_b1", "INSERT ON t_detail", "NEW.cellno = 'B1'");
    refuse("no_b1u", "UPDATE ON t_detail", "NEW.cellno = 'B1'");
    open();
    add("A1", "02", "B1");
    choose("cmb_itemcode", "P2");
    ASSERT_EQ(boxTexts().size(), 1u) << "the question before the rows go";
    boxes_.then(Button::Yes);
    choose("cmb_itemcode", "P1");
    boxes_.then(Button::Yes);
    add("A1", "02", "B1");
    // Taken right before F6, so that equality afterwards shows that nothing of the failed move
    // stayed, neither in the source cell nor in the target.
    const auto before = snapshot();
    boxes_.then(Button::Ok).then(Button::Ok).then(Button::Ok);
    key(Qt::Key_F6);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(rpLines().empty());
    // The question about the item is among the earlier boxes, so only the last one is checked.
    EXPECT_NE(boxTexts().back().find("次の移動はできませんでした"), std::string::npos);
}

TEST_P(CellMove, ACellEmptiedMeanwhileMovesNothingAndSaysSo)
{
    open();
    add("A1", "02", "B1");
    ASSERT_EQ(grid().rows(), 2);
    {
        // A terminal picks the whole cell between Add and F6.
        platform::testing::TestDatabase::Session terminal(*db_);
        terminal.exec("DELETE FROM t_detail WHERE item_code = 'P1' AND cellno = 'A1'");
    }
    boxes_.then(Button::Ok);
    key(Qt::Key_F6);
    EXPECT_TRUE(rpLines().empty()) << "no move was done";
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_NE(boxTexts()[0].find("何も移動しませんでした"), std::string::npos) << boxTexts()[0];
    // The message names the item and then source and target, each as warehouse and cell, so the
    // user can tell which listed move found nothing.
    EXPECT_NE(boxTexts()[0].find("P1 02/A1 → 02/B1"), std::string::npos) << boxTexts()[0];
    EXPECT_EQ(count("t_detail WHERE cellno = 'B1'"), "0");
    EXPECT_DOUBLE_EQ(itemStockNumber("P1"), 2) << "A2 untouched";
}

TEST_P(CellMove, AnotherItemWhileMovesAreListedAsksFirst)
{
    open();
    add("A1", "02", "B1");
    ASSERT_EQ(grid().rows(), 2);
    boxes_.then(Button::No);
    // The box already stands on P2 when the question appears. On No the screen has to set it back
    // to P1, or the listed moves would stand under the wrong item.
    choose("cmb_itemcode", "P2");
    EXPECT_EQ(boxTexts().size(), 1u) << "the question";
    EXPECT_EQ(grid().rows(), 2) << "No keeps the listed moves";
    EXPECT_EQ(list("cmb_itemcode")->currentText(), "P1") << "and the item they belong to";
    EXPECT_EQ(list("cmb_CellnoSrc")->currentText(), "A1");
    boxes_.then(Button::Yes);
    choose("cmb_itemcode", "P2");
    EXPECT_EQ(grid().rows(), 1) << "Yes empties the list";
    EXPECT_EQ(list("cmb_itemcode")->currentText(), "P2");
    EXPECT_EQ(list("cmb_CellnoSrc")->currentText(), "B2");
    EXPECT_EQ(control<QLineEdit>("txt_realNum")->text(), "4");
    EXPECT_EQ(boxes_.unexpected(), 0);
    EXPECT_DOUBLE_EQ(itemStockNumber("P1"), 17) << "nothing moved";
}

TEST_P(CellMove, DeletingAndClosing)
{
    open();
    add("A1", "02", "B1");
    // Two sources may share one target cell; only a repeated source is refused.
    add("A2", "02", "B1");
    grid().setRow(1);
    // The answers to the two F3 presses below, in that order.
    boxes_.then(Button::No).then(Button::Yes);
    key(Qt::Key_F3);
    EXPECT_EQ(grid().rows(), 3) << "No keeps the rows";
    key(Qt::Key_F3);
    EXPECT_EQ(grid().rows(), 2) << "within one warehouse the row goes alone";
    boxes_.then(Button::No);
    screen_->SCmd_Exit_Click();
    EXPECT_TRUE(screen_->isVisible()) << "the close button asks";
    // No answer is queued for F12; the count of unexpected boxes at the end confirms that it did
    // not ask.
    key(Qt::Key_F12);
    EXPECT_FALSE(screen_->isVisible()) << "F12 closes at once";
    EXPECT_EQ(boxes_.unexpected(), 0);
}

TEST_P(CellMove, TypingCompletesToTheFirstItemAndSelectsTheTail)
{
    open();
    auto* items = list("cmb_itemcode");
    QLineEdit* line = items->lineEdit();
    line->setFocus();
    line->clear();
    // The lower-case "p" is completed to "P1" with the "1" selected. The "2" typed next replaces
    // that selection and gives "P2", not "P12".
    QTest::keyClicks(line, "p");
    EXPECT_EQ(items->currentText(), "P1") << "the box's own prefix search ignores case";
    EXPECT_EQ(line->selectedText(), "1") << "further typing replaces the completed tail";
    QTest::keyClicks(line, "2");
    EXPECT_EQ(items->currentText(), "P2");
    EXPECT_EQ(control<QLineEdit>("txt_Stockno")->text(), "02");
    EXPECT_EQ(list("cmb_CellnoSrc")->currentText(), "B2") << "choosing by typing loads the item";
    // Were the remaining "P" completed again, the user could never delete past the first match.
    QTest::keyClick(line, Qt::Key_Backspace);
    EXPECT_EQ(items->currentText(), "P") << "Backspace never completes";
}

// Runs each CellMove test once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Dialects, CellMove, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// Items with a type, as the parts master gives them: the list shows each
// as its code, "：" and its type.
class CellMoveTyped : public CellMove {
protected:
    // Calls the SetUp of ScreenTest and not that of CellMove, whose rows without a type would
    // otherwise mix with these. Warehouse 04 and its cells are therefore not seeded here.
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (!db_) return;
        for (const char* cell : {"A1", "A2", "B1", "B2"}) db_->exec(cellRow("02", cell));
        db_->exec(partRow("P1", "T1", "02", "A1"));
        db_->exec(partRow("P2", "T2", "02", "B2"));
        db_->exec(detailRow("02", "A1", "P1", "T1", "L1", "10"));
        db_->exec(detailRow("02", "A1", "P1", "T1", "L2", "5"));
        db_->exec(detailRow("02", "A2", "P1", "T1", "L3", "2"));
        db_->exec(detailRow("02", "B2", "P2", "T2", "M1", "4"));
    }
    // An entry picked from the drop-down list, as the user picks it.
    void pick(const std::string& text) const
    {
        QComboBox* box = list("cmb_itemcode");
        const int i = box->findText(QString::fromStdString(text));
        ASSERT_GE(i, 0) << text;
        // setCurrentIndex signals a change only when the index differs, and Qt emits activated
        // only for a user's action. Emitting it by hand lets picking the entry that is already
        // current count as a choice.
        box->setCurrentIndex(i);
        emit box->activated(i);
    }
    // The fields that follow the chosen item, compared as one value so that a mismatch prints them
    // all together.
    struct Shown {
        std::string name, stock, cell, qty;
        int cells;
        bool operator==(const Shown&) const = default;
        friend void PrintTo(const Shown& s, std::ostream* os)
        {
            *os << "{" << s.name << ", " << s.stock << ", " << s.cell << ", " << s.qty << ", " << s.cells << " cells}";
        }
    };
    Shown shown() const
    {
        // The values must stand in the order in which Shown declares its members.
        return {control<QLineEdit>("txt_itemname")->text().toStdString(),
                control<QLineEdit>("txt_Stockno")->text().toStdString(),
                list("cmb_CellnoSrc")->currentText().toStdString(),
                control<QLineEdit>("txt_realNum")->text().toStdString(), list("cmb_CellnoSrc")->count()};
    }
};

TEST_P(CellMoveTyped, AnItemChosenOrTypedFillsTheFieldsAndMoves)
{
    open();
    EXPECT_EQ(list("cmb_itemcode")->currentText(), "P1：T1");
    EXPECT_EQ(shown(), (Shown{"名P1", "02", "A1", "15", 2})) << "the first item as the screen opens";
    QLineEdit* line = list("cmb_itemcode")->lineEdit();
    line->setFocus();
    line->clear();
    // Typing the code is enough: the entry is completed to "P2：T2", type included, and Return
    // confirms it.
    QTest::keyClicks(line, "p2");
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(shown(), (Shown{"名P2", "02", "B2", "4", 1})) << "typed";
    pick("P1：T1");
    EXPECT_EQ(shown(), (Shown{"名P1", "02", "A1", "15", 2})) << "picked from the list";
    EXPECT_EQ(list("cmb_Stock")->currentText(), "02");
    add("A1", "02", "B1");
    ASSERT_EQ(grid().rows(), 2);
    EXPECT_EQ(grid().textMatrix(1, kMoveType), "T1");
    key(Qt::Key_F6);
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(count("t_detail WHERE item_code = 'P1' AND cellno = 'A1'"), "0") << "the source cell is empty";
    EXPECT_DOUBLE_EQ(
        qty("SELECT sum(realnum) FROM t_detail WHERE item_code = 'P1' AND item_type = 'T1' AND cellno = 'B1'"), 15);
    // Counts rows of P1 under another type. A move that lost the type on its way would leave one
    // here.
    EXPECT_EQ(count("t_detail WHERE item_code = 'P1' AND item_type <> 'T1'"), "0") << "the type stays";
    ASSERT_EQ(rpLines().size(), 1u);
}

// With one item in stock the screen opens on it; picking it again is a
// choice as well: with moves listed it asks, and Yes starts afresh.
TEST_P(CellMoveTyped, TheOnlyItemPickedAgainIsChosenAgain)
{
    // P2 stays in the parts master but has no stock left, which keeps it out of the item list.
    db_->exec("DELETE FROM t_detail WHERE item_code = 'P2'");
    open();
    ASSERT_EQ(list("cmb_itemcode")->count(), 1);
    EXPECT_EQ(shown(), (Shown{"名P1", "02", "A1", "15", 2}));
    // Moving from A2 leaves the source list on A2 with a quantity of 2. The A1 and 15 expected at
    // the end can thus only come from loading the item again.
    add("A2", "02", "B1");
    ASSERT_EQ(grid().rows(), 2);
    boxes_.then(Button::Yes);
    pick("P1：T1");
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"追加したの棚移動指示を破棄します、よろしいですか？"});
    EXPECT_EQ(grid().rows(), 1) << "Yes empties the list";
    EXPECT_EQ(shown(), (Shown{"名P1", "02", "A1", "15", 2})) << "and loads the item afresh";
}

// Needed besides the line for CellMove: a derived fixture is a suite of its own, and its tests do
// not run without values.
INSTANTIATE_TEST_SUITE_P(Dialects, CellMoveTyped, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace stock
