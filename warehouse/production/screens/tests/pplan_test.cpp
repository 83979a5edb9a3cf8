// The production order screen on both databases: the offered order
// number, orders typed with the keyboard and saved, a refused row kept for
// the next save, deleting only open rows and the expansion of what is
// listed.
#include "production_fixture.h"
#include "screen_fixture.h"

#include "platform/ui/message.h"
#include "platform/ui/type_ahead_combo.h"
#include "warehouse/production/screens/frm_pplan.h"

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace production {
namespace {

using platform::ui::Button;
using testing::Dialect;

// The fixture's recorded mixing lines, lent to the screen.
class LentMixing : public MixingLines {
public:
    // Holds only a reference, so the object passed in must outlive the forwarder. The factory
    // hands forwarders out as unique_ptr; destroying one leaves the fixture's recorded lines in
    // place for the checks.
    explicit LentMixing(MixingLines& to) : to_(to) {}
    std::int32_t NextLineNo(const std::string& o) override { return to_.NextLineNo(o); }
    std::int64_t NextManageId() override { return to_.NextManageId(); }
    bool Insert(const std::vector<MixingLine>& l) override { return to_.Insert(l); }
    bool HasOrder(const std::string& o) override { return to_.HasOrder(o); }

private:
    MixingLines& to_;
};

// Grid columns counted from 0, written out here as plain numbers. kStatus holds the stored code
// and kStatusWord the word shown for it; the tests open the word's cell and then check both.
constexpr int kOrderNo = 2, kCode = 3, kLot = 7, kWeight = 9, kQuantity = 10, kBatches = 11, kMemo1 = 15, kStatus = 20,
              kStatusWord = 22, kLine = 23;

class PPlan : public kit::testing::ScreenFixture<Frm_PPlan, testing::ProductionTest<Dialect>> {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        if (!db_) return;
        // The tests below count on what this sets up: product G1 with a standard of 10 and a
        // recipe of 2000 of M1 and 500 of M2, which the screen shows as a batch weight of 2.50.
        screenProduct();
        // The lambda captures this fixture, so it must not stay registered after the fixture is
        // gone; TearDown replaces it.
        SetMixingLinesFactory([this] { return std::make_unique<LentMixing>(mixing_); });
    }
    void TearDown() override
    {
        // Done before the base class tears down, while mixing_ still exists. Left in place, the
        // factory would point a later test at a destroyed fixture.
        SetMixingLinesFactory({});
        ScreenFixture::TearDown();
    }
    // A function key pressed while the grid has the focus.
    void press(Qt::Key key)
    {
        // Moves the focus off any editor first, so the screen gets the key with the grid active.
        grid().setFocus();
        QTest::keyClick(&grid(), key);
    }
    QLineEdit* text() const { return control<QLineEdit>("edt_List"); }
    platform::ui::TypeAheadCombo* codes() const { return control<platform::ui::TypeAheadCombo>("cmb_List"); }
    void openCell(int row, int col)
    {
        grid().setFocus();
        // The grid's row numbers count the heading as row 0 while the model's do not: row 1 is
        // model row 0. Columns are the same in both.
        grid().setCurrentIndex(grid().gridModel().index(row - 1, col));
        QTest::keyClick(&grid(), Qt::Key_Space);
    }
    void closeOpenEditor()
    {
        // After an accepted value Enter has usually opened the next cell of the walk. Esc closes
        // that editor without changing its cell; with the focus on the grid itself no key is sent.
        if (QWidget* w = QApplication::focusWidget(); w && w != &grid()) QTest::keyClick(w, Qt::Key_Escape);
    }
    // A new order on the input row: the offered number taken, the product
    // typed into its list, then quantity typed over the standard.
    void typeOrder(const char* product, const char* quantity)
    {
        // The input row is the last one. Its number is kept because a new input row appears below
        // once the order is begun, and the quantity must still go to this one.
        const int row = grid().rows() - 1;
        openCell(row, kOrderNo);
        ASSERT_TRUE(text()->isVisible());
        // Enter takes the offered number as it stands and moves from column 2 to column 3, the
        // product code.
        QTest::keyClick(text(), Qt::Key_Return);
        // A failed ASSERT here leaves only this helper, not the test that called it, so later
        // failures in the same test may follow from this one.
        ASSERT_TRUE(codes()->isVisible()) << "the product list opens on the same row";
        codes()->lineEdit()->selectAll();
        QTest::keyClicks(codes()->lineEdit(), product);
        QTest::keyClick(codes()->lineEdit(), Qt::Key_Return);
        // Enter on the code has gone on to the batch code. That editor is closed with nothing
        // typed, and the quantity cell is opened directly.
        closeOpenEditor();
        openCell(row, kQuantity);
        ASSERT_TRUE(text()->isVisible());
        text()->selectAll();
        QTest::keyClicks(text(), quantity);
        QTest::keyClick(text(), Qt::Key_Return);
        closeOpenEditor();
    }
    std::vector<std::string> stored() const
    {
        std::vector<std::string> rows;
        // The casts make both databases return the same text: a batch weight of 2.5 becomes 250,
        // so a row reads "A1 G1 10 250 0", the status last.
        for (const auto& r : oracle("SELECT orderno, product_code, CAST(denotenum AS integer), CAST(batchweight * 100 "
                                    "AS integer), status FROM t_product ORDER BY orderno"))
            rows.push_back(r[0] + " " + r[1] + " " + r[2] + " " + r[3] + " " + r[4]);
        return rows;
    }
};

TEST_P(PPlan, SpaceOnTheInputRowOffersTheDateKindAndNextNumber)
{
    for (const char* no : {"A1", "A2", "A3"}) orderLine(no, "G1", "10", "2.5");
    // The plain offer and its first counter are taken by mixing work.
    mixing_.orders = {"202602030004", "2026020300041"};
    open();
    ASSERT_EQ(grid().rows(), 5) << "three orders and the input row";
    openCell(4, kOrderNo);
    ASSERT_TRUE(text()->isVisible());
    // Three stored orders make the plain offer 202602030004. It is taken, and so is the same
    // number with a 1 appended, which leaves the one ending in 2.
    EXPECT_EQ(text()->text().toStdString(), "2026020300042");
    // Other columns of the input row open nothing.
    QTest::keyClick(text(), Qt::Key_Escape);
    openCell(4, kCode);
    EXPECT_FALSE(codes()->isVisible());
}

// The user's own gestures: Space on the grid as it opens, a double click
// (which lands on the grid's viewport), Space after a click.
TEST_P(PPlan, TheInputRowOpensOnADoubleClickOrSpace)
{
    open();
    ASSERT_EQ(grid().rows(), 2) << "the input row alone";
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_Space);
    EXPECT_TRUE(text()->isVisible()) << "space as the screen opens";
    closeOpenEditor();
    const QPoint at = grid().cellRect(1, kOrderNo).center();
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(text()->isVisible()) << "double click";
    closeOpenEditor();
    ASSERT_FALSE(text()->isVisible());
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, at);
    // The next key goes to whichever widget the click left focused, as it would for a user, so
    // there must be one.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(text()->isVisible()) << "space";
}

TEST_P(PPlan, TheOfferedNumberIsShownWhole)
{
    open();
    openCell(1, kOrderNo);
    ASSERT_TRUE(text()->isVisible());
    ASSERT_EQ(text()->text().toStdString(), "202602030001");
    // Its first digit sits at the box's left edge once painted: nothing
    // scrolled away.
    text()->grab();
    // cursorPositionAt takes the scrolling into account: had the digits moved left, the point near
    // the edge would give a position above 0.
    const QRect inside = text()->contentsRect();
    EXPECT_EQ(text()->cursorPositionAt(QPoint(inside.left() + 4, inside.center().y())), 0);
}

TEST_P(PPlan, QuantityOrBatchesWithoutBatchWeightSayWhatIsMissing)
{
    // A stored batch weight of 0 is the case under test; quantity and batches both need it for
    // their calculation.
    orderLine("A1", "G1", "10", "0", "L1", 1);
    open();
    for (const int col : {kQuantity, kBatches}) {
        const std::string before = grid().textMatrix(1, col);
        openCell(1, col);
        ASSERT_TRUE(text()->isVisible()) << col;
        text()->selectAll();
        QTest::keyClicks(text(), "2");
        QTest::keyClick(text(), Qt::Key_Return);
        closeOpenEditor();
        // The refused 2 must not reach the cell, whatever figure was shown before.
        EXPECT_EQ(grid().textMatrix(1, col), before) << col;
    }
    // The parentheses build a list of two equal messages, one for each column tried.
    EXPECT_EQ(boxTexts(), (std::vector<std::string>(2, "バッチ重量に必ずゼロ以外の値を入力して下さい｡ ")));
}

TEST_P(PPlan, TwoOrdersTypedAreSavedAndExpanded)
{
    open();
    typeOrder("G1", "10");
    typeOrder("G1", "30");
    ASSERT_EQ(grid().rows(), 4) << "two orders and the input row";
    // The recipe weighs 2500 for a standard of 10 and shows as 2.50. The batch count in the next
    // line is the quantity over the standard, 30 / 10 = 3.
    EXPECT_EQ(grid().textMatrix(1, kWeight), "2.50") << "one batch of the whole recipe";
    EXPECT_EQ(grid().textMatrix(2, kBatches), "3.00");
    // The streamed text is evaluated only when the check fails, and then there is a first box, so
    // the index is valid.
    EXPECT_TRUE(boxes_.shown().empty()) << boxes_.shown()[0].text;
    ASSERT_TRUE(enabled("SCmd_Confirm"));
    // F1 saves; the confirm button goes dark again once no row is left to save.
    press(Qt::Key_F1);
    EXPECT_FALSE(enabled("SCmd_Confirm"));
    // The second number ends in 0002 although nothing was stored when it was offered: the order
    // typed above it was already counted.
    EXPECT_EQ(stored(), (std::vector<std::string>{"202602030001 G1 10 250 0", "202602030002 G1 30 250 0"}));
    EXPECT_EQ(firstColumn("SELECT indexno FROM t_product ORDER BY orderno"), (std::vector<std::string>{"1", "1"}))
        << "each order's one line is its first";
    ASSERT_EQ(grid().rows(), 4) << "read back";

    // The answer is queued before the key, because the question comes up while the key is still
    // being handled.
    boxes_.then(Button::Yes);
    press(Qt::Key_F5);
    EXPECT_EQ(stored(), (std::vector<std::string>{"202602030001 G1 10 250 1", "202602030002 G1 30 250 1"}));
    EXPECT_EQ(grid().textMatrix(1, kStatusWord), "処理済");
    // One mixing line per batch and material: 1 + 3 batches of two.
    EXPECT_EQ(mixing_.lines.size(), 8u);
    // The demand of a material: the quantity's share of the standard times
    // its recipe quantity, over both orders.
    const double share = (10.0 + 30.0) / 10.0;
    // The share is 4, so M1 needs 8000 and M2 needs 2000. Both sides pass through std::to_string,
    // which gives the same "8000.000000" however the database writes its sum.
    std::vector<std::string> demand;
    for (const auto& r : oracle("SELECT item_code, sum(denotenum) FROM t_output GROUP BY item_code ORDER BY 1"))
        demand.push_back(r[0] + " " + std::to_string(std::stod(r[1])));
    EXPECT_EQ(demand, (std::vector<std::string>{"M1 " + std::to_string(share * 2000), "M2 " + std::to_string(share * 500)}));
    // The allocation ran over the open demand: no order-line row is left open.
    EXPECT_EQ(one("SELECT count(*) FROM t_lack WHERE subindexno = 0 AND status = '0'"), "0");
    // Without this the check above would also pass on an empty table.
    EXPECT_NE(one("SELECT count(*) FROM t_lack WHERE subindexno = 0"), "0");
    // A second run finds nothing open.
    boxes_.then(Button::Yes);
    // Both orders now have status 1, so the run adds no mixing lines and the count stays at 8.
    press(Qt::Key_F5);
    EXPECT_EQ(mixing_.lines.size(), 8u);
}

// The person in charge chosen on a new order is stored with it.
TEST_P(PPlan, ThePersonInChargeIsStored)
{
    db_->exec("INSERT INTO t_person (id, name, password, userlevel) VALUES ('u7', '山田', 'pw', '1')");
    open();
    typeOrder("G1", "10");
    // Column 19 is the cell of the person in charge, the last stop of Enter's walk before the
    // status word.
    openCell(1, 19);
    auto* users = control<QComboBox>("cmb_User");
    ASSERT_TRUE(users->isVisible());
    // Matched by how the entry begins, so whatever follows the id in the list does not matter.
    const int at = users->findText("u7", Qt::MatchStartsWith);
    ASSERT_GE(at, 0);
    users->setCurrentIndex(at);
    QTest::keyClick(users, Qt::Key_Return);
    closeOpenEditor();
    press(Qt::Key_F1);
    EXPECT_EQ(one("SELECT operateid FROM t_product"), "u7");
}

// A loaded order of a product whose recipe weighs nothing shows a recipe
// weight of 1; a batch count typed there could not be kept by the save (the
// count read back is 0), so it is refused with the reason.
TEST_P(PPlan, ABatchCountThatCannotBeKeptSaysWhy)
{
    // G2 is given only its standard of 10 and no recipe, unlike the G1 of the fixture.
    goods("G2", "10");
    orderLine("A1", "G2", "10", "2.5");
    open();
    ASSERT_EQ(grid().rows(), 3);
    const std::string before = grid().textMatrix(1, kBatches);
    openCell(1, kBatches);
    ASSERT_TRUE(text()->isVisible());
    text()->selectAll();
    QTest::keyClicks(text(), "3");
    QTest::keyClick(text(), Qt::Key_Return);
    closeOpenEditor();
    EXPECT_EQ(grid().textMatrix(1, kBatches), before);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"基準量か基準重量がゼロのため、バッチ数から生産量を計算できません。"
                                                    "製品の基準量とレシピを確かめて下さい。"}));
}

// An expansion that writes nothing says so: an open order whose batch
// weight is 0 is named with what to check, and a run with nothing open left
// says there was nothing to expand.
TEST_P(PPlan, AnExpansionThatWritesNothingSaysSo)
{
    // The refused orders stand one to a line between the two sentences. Only A1 is expected there,
    // since A2 has a batch weight.
    const std::string refused =
        "次の生産指示から配合・出庫指示を生成できませんでした：\nA1\n"
        "製品の基準量、レシピとバッチ重量を確かめて下さい。";
    orderLine("A1", "G1", "10", "0");
    orderLine("A2", "G1", "10", "2.5");
    open();
    ASSERT_EQ(grid().rows(), 4);
    // Answers are used in the order queued: Yes for the question, Ok for the report that follows
    // it.
    boxes_.then(Button::Yes).then(Button::Ok);
    press(Qt::Key_F5);
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{"レシピを展開して配合・出庫指示を生成します、よろしいですか？", refused}));
    // One refused order does not hold back the others: A2 is expanded and goes to status 1 while
    // A1 stays at 0.
    EXPECT_EQ(stored(), (std::vector<std::string>{"A1 G1 10 0 0", "A2 G1 10 250 1"}));
    EXPECT_EQ(grid().textMatrix(1, kStatusWord), "未処理");
    boxes_.then(Button::Yes).then(Button::Ok);
    press(Qt::Key_F5);
    EXPECT_EQ(boxTexts().back(), refused) << "the expanded order is passed over, the refused one named again";
    // The order is removed directly in the database, so the screen is opened again to read the
    // list without it.
    db_->exec("DELETE FROM t_product WHERE orderno = 'A1'");
    open();
    boxes_.then(Button::Yes).then(Button::Ok);
    press(Qt::Key_F5);
    EXPECT_EQ(boxTexts().back(), "配合・出庫指示を生成する未処理の生産指示がありません。");
}

TEST_P(PPlan, CaseAllocationRefusesTheExpansionBeforeItsQuestion)
{
    orderLine("A1", "G1", "10", "2.5", "L1", 0);
    // Written before the screen opens. With OALLOWANCECASE=1 the expansion refuses to run at all.
    writeSettings("[SYSTEM]\r\nDEBUG=1\r\nNUMPRECISION=2\r\n[FACTGETSET]\r\nOALLOWANCECASE=1\r\n");
    open();
    press(Qt::Key_F5);
    // A single box and no queued answer: had the question come first, it would be the one shown
    // here.
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "出庫指示をケース引当済みです。日次処理を先に行ってください。");
    EXPECT_TRUE(mixing_.lines.empty());
    EXPECT_EQ(stored(), (std::vector<std::string>{"A1 G1 10 250 0"}));
}

TEST_P(PPlan, ARefusedRowStaysMarkedAndNothingIsStoredTwice)
{
    // The trigger refuses only 202602030002, the number the second typed order will be offered.
    // PostgreSQL needs a function to raise the error, while SQLite raises it in the trigger
    // itself.
    if (GetParam() == Dialect::PostgreSQL) {
        db_->exec("CREATE FUNCTION refuse_second() RETURNS trigger AS $$ BEGIN IF NEW.orderno = '202602030002' THEN "
                  "RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        db_->exec("CREATE TRIGGER refuse BEFORE INSERT ON t_product FOR EACH ROW EXECUTE FUNCTION refuse_second()");
    } else {
        db_->exec("CREATE TRIGGER refuse BEFORE INSERT ON t_product WHEN NEW.orderno = '202602030002' "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    open();
    typeOrder("G1", "10");
    typeOrder("G1", "20");
    press(Qt::Key_F1);
    ASSERT_FALSE(boxes_.shown().empty());
    EXPECT_EQ(boxes_.shown().back().text, "保存できなかった行があります。赤い印の行を確認して下さい。");
    EXPECT_TRUE(enabled("SCmd_Confirm")) << "the refused row is still to save";
    // Rows are stored one by one: a refusal by the database on the second leaves the first in
    // place.
    EXPECT_EQ(stored(), (std::vector<std::string>{"202602030001 G1 10 250 0"}));
    // The row data is the save mark: 0 for a row as stored, 1 for a new one, 2 for a changed one.
    // The next save goes by these marks.
    EXPECT_EQ(grid().rowData(1), 0) << "the stored row is saved";
    EXPECT_EQ(grid().rowData(2), 1) << "the refused row stays new";

    // PostgreSQL wants the table named when a trigger is dropped, SQLite does not.
    if (GetParam() == Dialect::PostgreSQL)
        db_->exec("DROP TRIGGER refuse ON t_product");
    else
        db_->exec("DROP TRIGGER refuse");
    // Only the row still marked is written. Storing the first one again would show up as a third
    // row or another refusal.
    press(Qt::Key_F1);
    EXPECT_FALSE(enabled("SCmd_Confirm"));
    EXPECT_EQ(stored(), (std::vector<std::string>{"202602030001 G1 10 250 0", "202602030002 G1 20 250 0"}));
}

TEST_P(PPlan, DeleteRemovesOnlyOpenRows)
{
    orderLine("A1", "G1", "10", "2.5", "L1", 0);
    orderLine("A2", "G1", "10", "2.5", "L1", 0);
    // Set before the screen opens, so A2 is loaded as an order already expanded.
    db_->exec("UPDATE t_product SET status = '1' WHERE orderno = 'A2'");
    open();
    ASSERT_EQ(grid().rows(), 4);
    EXPECT_EQ(grid().textMatrix(2, kStatus), "1");
    // Both rows are selected on purpose: the delete itself has to pass over the one with status 1.
    grid().setSelected(1, true);
    grid().setSelected(2, true);
    ASSERT_TRUE(enabled("SCmd_Del"));
    boxes_.then(Button::Yes);
    press(Qt::Key_F2);
    EXPECT_EQ(firstColumn("SELECT orderno FROM t_product"), (std::vector<std::string>{"A2"}))
        << ::testing::PrintToString(boxTexts());
    // The heading, A2 and the input row are left.
    EXPECT_EQ(grid().rows(), 3);
}

TEST_P(PPlan, SemiProductEditionListsSemiProducts)
{
    db_->exec("INSERT INTO t_semigoods (code, symbol, name, std_value) VALUES ('S1', 'S', '半製品1', 1)");
    db_->exec("INSERT INTO t_product (orderno, indexno, product_code, orderdate, denotenum, status) VALUES "
              "('B1', 0, 'S1', '2026-02-03 00:00:00', 1, '0')");
    // An ordinary product's order, stored so that the list has something to leave out.
    orderLine("A1", "G1", "10", "2.5", "L1", 0);
    // The second argument selects the edition; this one turns ProductKind to 1 and so changes both
    // the list and its headings.
    open("0", "FENMARSH");
    EXPECT_EQ(screen_->ProductKind(), 1);
    // The empty text at the end is the input row, which has no order number yet.
    EXPECT_EQ(column(kOrderNo), (std::vector<std::string>{"B1", ""}));
    EXPECT_EQ(grid().textMatrix(0, kCode), "半製品コード");
}

TEST_P(PPlan, AnEditMarksOnlyItsOwnOrder)
{
    for (const char* no : {"A1", "A2", "A3"}) orderLine(no, "G1", "10", "2.5", "L1", 0);
    open();
    ASSERT_EQ(grid().rows(), 5);
    // Row 2 is A2, with a neighbour on either side that must keep its mark of 0.
    openCell(2, kLot);
    ASSERT_TRUE(text()->isVisible());
    text()->selectAll();
    QTest::keyClicks(text(), "L9");
    QTest::keyClick(text(), Qt::Key_Return);
    closeOpenEditor();
    EXPECT_EQ(grid().textMatrix(2, kLot), "L9");
    // Pairs of row and expected mark: only the edited row carries the 2 of a changed one.
    for (const auto& [row, mark] : {std::pair{1, 0}, {2, 2}, {3, 0}}) EXPECT_EQ(grid().rowData(row), mark) << row;
    EXPECT_TRUE(enabled("SCmd_Confirm"));
}

TEST_P(PPlan, OrderNumbersMustBeSingleByteAndFree)
{
    orderLine("TAKEN", "G1", "10", "2.5", "L1", 0);
    open();
    const int row = grid().rows() - 1;
    openCell(row, kOrderNo);
    ASSERT_TRUE(text()->isVisible());
    // Full-width letters, put in as a whole because keyClicks sends single keys.
    text()->setText("ＡＢ");
    QTest::keyClick(text(), Qt::Key_Return);
    EXPECT_FALSE(text()->isVisible()) << "refused without a box, the editor closed";
    EXPECT_EQ(grid().textMatrix(row, kOrderNo), "");
    EXPECT_TRUE(boxes_.shown().empty());
    // The refusal left the row without a number, so its first cell still opens.
    openCell(row, kOrderNo);
    text()->setText("TAKEN");
    QTest::keyClick(text(), Qt::Key_Return);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"指定した伝票番号が既に存在しています！"}));
    EXPECT_TRUE(text()->isVisible()) << "open again for a correction";
    // The refused number stays in the editor, so the user corrects it instead of typing it again.
    EXPECT_EQ(text()->text().toStdString(), "TAKEN");
    QTest::keyClick(text(), Qt::Key_Escape);
    // A stored order keeps its number: its cell opens nothing.
    openCell(1, kOrderNo);
    EXPECT_FALSE(text()->isVisible());
}

TEST_P(PPlan, BatchCodesMustBeSingleByte)
{
    orderLine("A1", "G1", "10", "2.5", "L1", 0);
    open();
    openCell(1, kLot);
    ASSERT_TRUE(text()->isVisible());
    // Typed, then the input method's text put in its place.
    QTest::keyClicks(text(), "x");
    // QLineEdit does not emit textEdited for setText, so the x typed before is the only change
    // reported through that signal.
    text()->setText(QString::fromUtf8("ロット"));
    QTest::keyClick(text(), Qt::Key_Return);
    EXPECT_FALSE(text()->isVisible()) << "refused without a box, the editor closed";
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_EQ(grid().textMatrix(1, kLot), "L1");
    EXPECT_EQ(grid().rowData(1), 2) << "a refused value leaves the row marked";
    // The mark left by the refused value does not block the row; a valid code typed now is stored
    // by F1.
    openCell(1, kLot);
    text()->selectAll();
    QTest::keyClicks(text(), "L2");
    QTest::keyClick(text(), Qt::Key_Return);
    closeOpenEditor();
    EXPECT_EQ(grid().textMatrix(1, kLot), "L2");
    press(Qt::Key_F1);
    EXPECT_EQ(one("SELECT lotno FROM t_product WHERE orderno = 'A1'"), "L2");
}

TEST_P(PPlan, TheCodeListFollowsWhatIsTyped)
{
    goods("G2", "10");
    goods("H1", "10");
    open();
    typeOrder("G1", "10");
    openCell(1, kCode);
    ASSERT_TRUE(codes()->isVisible());
    // G1, G2 and H1: the list starts at the code the cell holds, and G1 is the lowest of the
    // three.
    EXPECT_EQ(codes()->count(), 3) << "the codes from the cell's own on";
    codes()->lineEdit()->selectAll();
    // The list now starts at the typed H, so G1 and G2 drop out and H1 is left.
    QTest::keyClicks(codes()->lineEdit(), "H");
    ASSERT_EQ(codes()->count(), 1);
    EXPECT_EQ(codes()->itemText(0).toStdString(), "H1");
    QTest::keyClick(codes()->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(grid().textMatrix(1, kCode), "G1") << "Esc keeps the cell";
}

TEST_P(PPlan, LeavingTheCodeListShowsOneBatchAndStoresNothing)
{
    orderLine("A1", "G1", "30", "2.5", "L1", 0);
    open();
    // 30 over the standard of 10.
    ASSERT_EQ(grid().textMatrix(1, kBatches), "3.00");
    // Esc on the code list keeps the row as it was.
    openCell(1, kCode);
    ASSERT_TRUE(codes()->isVisible());
    QTest::keyClick(codes()->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(grid().textMatrix(1, kBatches), "3.00");
    // Enter over the code it held: the row shows one batch again, its
    // quantity stays and nothing is marked.
    openCell(1, kCode);
    QTest::keyClick(codes()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(text()->isVisible()) << "Enter went on to the batch code";
    QTest::keyClick(text(), Qt::Key_Escape);
    // The count falls back to one batch while the quantity stays at 30, so the two figures differ
    // until the next reload.
    EXPECT_EQ(grid().textMatrix(1, kBatches), "1.00");
    EXPECT_EQ(grid().textMatrix(1, kQuantity), "30.00");
    // The row still counts as stored, so the shown count alone would never be saved.
    EXPECT_EQ(grid().rowData(1), 0);
    EXPECT_FALSE(enabled("SCmd_Confirm"));
    // A memo typed marks the row; the save keeps the stored quantity, so
    // the reload shows the three batches again.
    openCell(1, kMemo1);
    QTest::keyClicks(text(), "x");
    QTest::keyClick(text(), Qt::Key_Return);
    closeOpenEditor();
    EXPECT_EQ(grid().rowData(1), 2);
    ASSERT_TRUE(enabled("SCmd_Confirm"));
    press(Qt::Key_F1);
    EXPECT_FALSE(enabled("SCmd_Confirm"));
    // The save wrote 30 and not the quantity of one batch, and the reload works the count out
    // again as 30 / 10.
    EXPECT_EQ(stored(), std::vector<std::string>{"A1 G1 30 250 0"});
    EXPECT_EQ(grid().textMatrix(1, kBatches), "3.00");
}

TEST_P(PPlan, AStatusChosenWithEnterMarksItsRow)
{
    orderLine("A1", "G1", "10", "2.5", "L1", 0);
    orderLine("A2", "G1", "10", "2.5", "L1", 0);
    open();
    auto* status = control<QComboBox>("cmb_Status");
    // The row's own status taken again changes nothing.
    openCell(1, kStatusWord);
    ASSERT_TRUE(status->isVisible());
    QTest::keyClick(status, Qt::Key_Return);
    closeOpenEditor();
    EXPECT_EQ(grid().rowData(1), 0);
    EXPECT_FALSE(enabled("SCmd_Confirm"));
    // Another status, not picked from the drop-down, confirmed with Enter.
    openCell(1, kStatusWord);
    ASSERT_TRUE(status->isVisible());
    // setCurrentIndex does not emit QComboBox's activated signal, so it is Enter that has to take
    // the choice over.
    status->setCurrentIndex(1);
    QTest::keyClick(status, Qt::Key_Return);
    closeOpenEditor();
    // The stored code and the word shown are separate columns and have to change together; the
    // save writes the code.
    EXPECT_EQ(grid().textMatrix(1, kStatus), "1");
    EXPECT_EQ(grid().textMatrix(1, kStatusWord), "処理済");
    EXPECT_EQ(grid().rowData(1), 2);
    ASSERT_TRUE(enabled("SCmd_Confirm"));
    press(Qt::Key_F1);
    // A2, never touched, keeps its status 0.
    EXPECT_EQ(firstColumn("SELECT status FROM t_product ORDER BY orderno"), (std::vector<std::string>{"1", "0"}));
}

TEST_P(PPlan, CloseStaysOpenWhenTheSaveIsRefused)
{
    open();
    typeOrder("G1", "10");
    typeOrder("G1", "10");
    // Written straight into the grid, past the check the editor makes on a typed number, so the
    // duplicate is first met by the save.
    grid().setTextMatrix(2, kOrderNo, grid().textMatrix(1, kOrderNo));
    boxes_.then(Button::Yes);
    screen_->SCmd_Exit_Click();
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"変更のデータが保存されていません。保存しますか？",
                                                    "指定した伝票番号が重複しています！"}));
    EXPECT_TRUE(screen_->isVisible()) << "the edits are not lost";
    // Duplicates are looked for before the first row is written, unlike a refusal by the database,
    // which leaves earlier rows stored.
    EXPECT_TRUE(stored().empty()) << "nothing saved, not even the rows above";
    EXPECT_EQ(grid().row(), 1) << "the upper row is offered for correction";
}

TEST_P(PPlan, TheExpansionAsksAboutUnsavedEditsFirst)
{
    orderLine("A1", "G1", "10", "2.5", "L1", 0);
    open();
    openCell(1, kMemo1);
    ASSERT_TRUE(text()->isVisible());
    QTest::keyClicks(text(), "m");
    QTest::keyClick(text(), Qt::Key_Return);
    closeOpenEditor();
    ASSERT_TRUE(enabled("SCmd_Confirm"));
    EXPECT_EQ(grid().rowData(1), 2) << "the loaded row is marked changed";
    // Cancel ends the whole action: the edit is not saved and the expansion's own question never
    // comes.
    boxes_.then(Button::Cancel);
    press(Qt::Key_F5);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"変更のデータが保存されていません。保存しますか？"}));
    EXPECT_TRUE(mixing_.lines.empty());
    // Yes saves, then the expansion asks its own question.
    boxes_.then(Button::Yes).then(Button::Yes);
    press(Qt::Key_F5);
    EXPECT_EQ(one("SELECT memo1 FROM t_product WHERE orderno = 'A1'"), "m");
    EXPECT_EQ(boxTexts().back(), "レシピを展開して配合・出庫指示を生成します、よろしいですか？");
    // A quantity of 10 is one batch of two materials, so two lines.
    EXPECT_EQ(mixing_.lines.size(), 2u);
    EXPECT_EQ(one("SELECT status FROM t_product WHERE orderno = 'A1'"), "1");
    // An expanded row opens nothing any more.
    openCell(1, kMemo1);
    // Status 1 closes every cell of the row, as the table of open cells has it.
    EXPECT_FALSE(text()->isVisible());
}

TEST_P(PPlan, WholeNumberEditionShowsFiguresWithoutDecimals)
{
    orderLine("A1", "G1", "10", "2.5", "L1", 0);
    open("0", "HX7000");
    // 2.5 is shown as 3. A half goes up here, unlike the expansion's progress step, where 2.5
    // gives 2.
    EXPECT_EQ(grid().textMatrix(1, kWeight), "3");
    EXPECT_EQ(grid().textMatrix(1, kQuantity), "10");
    EXPECT_EQ(grid().textMatrix(1, 12), "10.00") << "the standard keeps its decimals";
    // Column 14 is the recipe weight: 2000 of M1 and 500 of M2.
    EXPECT_EQ(grid().textMatrix(1, 14), "2500");
    // Leaving the code list shows the one batch without decimals.
    openCell(1, kCode);
    ASSERT_TRUE(codes()->isVisible());
    QTest::keyClick(codes()->lineEdit(), Qt::Key_Return);
    closeOpenEditor();
    EXPECT_EQ(grid().textMatrix(1, kBatches), "1");
    EXPECT_EQ(grid().textMatrix(1, 24), "1.0");
}

// ---------------------------------------------------------------------------
// Printing through the recording stand-in engine.

class PPlanPrint : public PPlan {
protected:
    void SetUp() override
    {
        PPlan::SetUp();
        if (!db_) return;
        // The recording library is copied under the real engine's file name, so the screen's own
        // loading path finds it; the copy must be there before open.
        std::filesystem::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
        std::filesystem::create_directories(root_.rft());
        // The files need only exist under the names given in the settings; their content is a
        // placeholder word.
        std::ofstream(root_.rft() / "list.fmt") << "format";
        std::ofstream(root_.rft() / "label.fmt") << "format";
        // One decimal instead of the two of the other tests, which shows in the printed standard
        // as "2.0".
        writeSettings("[SYSTEM]\r\nDEBUG=1\r\nNUMPRECISION=1\r\n[Format]\r\nProductRequestList=list.fmt\r\n"
                      "ProductOrderLabelRZ=label.fmt\r\n");
    }
    void TearDown() override
    {
        // printEngine() is shared by all tests of the program, so it is closed here to keep the
        // recording engine from staying open in the next one.
        frame::printEngine().close();
        PPlan::TearDown();
    }
    // A stored date as each database's date text gives it.
    std::string dateText() const
    {
        return GetParam() == Dialect::PostgreSQL ? "2026-02-03 00:00:00" : "2026-02-03";
    }
    // The calls after the engine's opening and the format's loading.
    std::vector<std::string> printCalls()
    {
        std::vector<std::string> c = engineCalls();
        std::vector<std::string> out;
        // The first prefix takes in the head, data and foot calls alike, the second the call that
        // ends each job.
        for (const std::string& line : c)
            if (line.rfind("YvSetPrint", 0) == 0 || line.rfind("YvPrintLabel", 0) == 0) out.push_back(line);
        return out;
    }
};

TEST_P(PPlanPrint, TheListPrintsOneJobPerProductClass)
{
    db_->exec("INSERT INTO t_goods_class (code, name) VALUES ('C1', '甲'), ('C2', '乙'), ('C3', '丙')");
    db_->exec("INSERT INTO t_goods (code, symbol, name, std_value, class_code) VALUES ('K1', 'S', '一', 2, 'C1'), "
              "('K2', 'S', '二', 2, 'C2'), ('K3', 'S', '三', 2, 'C3')");
    // Two orders in class C1 and one each in C2 and C3. Each job is a head, its rows, a foot and a
    // print call, so 5 + 4 + 4 = 13 calls.
    orderLine("A1", "K1", "2.4", "1", "L1", 0);
    orderLine("A2", "K1", "2.4", "1", "L2", 0);
    orderLine("B1", "K2", "5", "1", "L3", 0);
    orderLine("C1", "K3", "7", "1", "L4", 0);
    open();
    boxes_.then(Button::Yes);
    screen_->SCmd_Print_Click();
    const std::vector<std::string> c = printCalls();
    std::vector<std::string> kinds;
    // The call's name ends at the first blank. YvPrintLabel has none, and then find gives npos and
    // substr takes the whole line.
    for (const std::string& line : c) kinds.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(kinds, (std::vector<std::string>{"YvSetPrintHeadData", "YvSetPrintData", "YvSetPrintData",
                                               "YvSetPrintFootData", "YvPrintLabel", "YvSetPrintHeadData",
                                               "YvSetPrintData", "YvSetPrintFootData", "YvPrintLabel",
                                               "YvSetPrintHeadData", "YvSetPrintData", "YvSetPrintFootData",
                                               "YvPrintLabel"}))
        << ::testing::PrintToString(c);
    ASSERT_EQ(c.size(), 13u);
    EXPECT_NE(c[0].find("2026/02/03"), std::string::npos) << c[0];
    // A double-byte text of odd length gets its blank; the standard takes
    // the configured decimal.
    EXPECT_EQ(c[1], "YvSetPrintData \"\"A1\",\"甲 \",\"K1\",\"S\",\"一 \",\"" + dateText() +
                        "\",\"2.4\",\"\",\"\",\"\",\"未処理 \",\"0\",\"2.0\",\"L1\"\", 1");
    EXPECT_EQ(c[2].substr(c[2].size() - 3), ", 0") << "only the very first row starts the slots";
    // The first row of the second job: the starting flag is not given again for each job.
    EXPECT_EQ(c[6].substr(c[6].size() - 3), ", 0") << c[6];
    // 2.4 becomes 2, then 2 + 2.4 = 4.4 becomes 4.
    EXPECT_NE(c[3].find("2,4"), std::string::npos) << c[3];
    // The foot holds the row count and then the total. In the first job the total is rounded after
    // each row, which gives 4; rounding the plain sum of 4.8 would give 5.
    EXPECT_NE(c[7].find("1,5"), std::string::npos) << c[7];
}

TEST_P(PPlanPrint, LabelsGroupOpenLinesAndNameSemiProducts)
{
    db_->exec("INSERT INTO t_semigoods (code, symbol, name, std_value) VALUES ('S1', 'S', '半製品一', 1)");
    // Two lines under one order number share a single label, and the 2 that opens its record is
    // their count.
    orderLine("A1", "G1", "10", "2.5", "L1", 0);
    orderLine("A1", "G1", "10", "2.5", "L1", 1);
    orderLine("B1", "S1", "4", "1", "L2", 0);
    orderLine("C1", "G1", "3", "2.5", "L3", 0);
    // An order already expanded gets no label, so four calls are left: data and print for A1, then
    // for B1.
    db_->exec("UPDATE t_product SET status = '1' WHERE orderno = 'C1'");
    open();
    boxes_.then(Button::Yes);
    screen_->SCmd_DpLblPrt_Click();
    const std::vector<std::string> c = printCalls();
    ASSERT_EQ(c.size(), 4u) << ::testing::PrintToString(c);
    EXPECT_EQ(c[0], "YvSetPrintData \"\"2\",\"A1\",\"G1\",\"製品G1\",\"L1\",\"" + dateText() + "\",\"10\"\", 1");
    EXPECT_EQ(c[1], "YvPrintLabel");
    // The name comes from t_semigoods, since S1 is not an ordinary product.
    EXPECT_NE(c[2].find("\"B1\",\"S1\",\"半製品一\""), std::string::npos) << c[2];
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"伝票ラベルを発行します、よろしいですか？", "伝票ラベルの発行は完了しました。"}));
    // The current row's order alone; the input row has none.
    boxes_.then(Button::Yes);
    // The last row is the input row; without an order number there is nothing to print, and the
    // box says to choose an order.
    grid().setRow(grid().rows() - 1);
    screen_->SCmd_reprint_Click();
    EXPECT_EQ(boxTexts().back(), "伝票を選択してください。");
}

// A derived fixture is a suite of its own: it needs its own instantiation, and the tests of PPlan
// are not run again under it.
INSTANTIATE_TEST_SUITE_P(Dialects, PPlanPrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

INSTANTIATE_TEST_SUITE_P(Dialects, PPlan, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

}  // namespace
}  // namespace production
