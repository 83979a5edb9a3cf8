// The stocktaking instruction screen on both databases: the proposal from
// stock by each kind of selection against an independent query, a second
// proposal that leaves out the rows the slip holds, new lines saved with
// numbers from the database, a refused insert keeping everything, a line a
// terminal took meanwhile, editing a loaded line and back, and the request
// list's records.
#include "check_fixture.h"
#include "screen_fixture.h"

#include "platform/ui/message.h"
#include "platform/ui/type_ahead_combo.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/order_screen.h"
#include "warehouse/stocktaking/frm_checkplan1.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>

namespace stocktaking {
namespace {

using namespace stocktaking::testing;
using namespace checkplan;
using platform::ui::Button;

// Stock of the parts P1 (two lots, tracked) and P2 in the parts warehouse,
// of PX (no name) and of P_1 (not counted), of the good G1 and the
// semi-finished S1; two classes and a department.
constexpr const char* kSelectionMasters[] = {
    "INSERT INTO t_class (code, name) VALUES ('C1', '分類一'), ('C2', '分類二')",
    "INSERT INTO t_dept (code, name) VALUES ('D1', '部門一')",
};

// Param is either a bare Dialect or a tuple of a Dialect and a case, so one set of stock rows
// serves the plain tests and the case tables. The base class depends on Param, so members
// inherited from it are reached through this-> in here; the classes derived below with a fixed
// Param can use the bare names.
template <class Param>
class CheckPlanTest : public kit::testing::ScreenFixture<Frm_CheckPlan1, CheckTest<Param>> {
protected:
    void SetUp() override
    {
        kit::testing::ScreenFixture<Frm_CheckPlan1, CheckTest<Param>>::SetUp();
        // Without a database nothing is seeded. The return leaves only this function, so a derived
        // SetUp that goes on to use the screen or its folders has to test db_ again.
        if (!this->db_) return;
        this->setSettings("DEBUG=1");
        for (const char* sql : kSelectionMasters) this->db_->exec(sql);
        this->db_->exec(stockRow("01", "A-01", "P1", "T", "L1", "7"));
        this->db_->exec(stockRow("01", "A-02", "P2", "T", "", "3"));
        this->db_->exec(stockRow("01", "A-03", "P1", "T", "L2", "4"));
        this->db_->exec(stockRow("01", "A-04", "P_1", "T", "", "1"));
        this->db_->exec(stockRow("02", "B-01", "G1", "", "GL", "5"));
        // S1 is an item code here. The slip number S1 used by many tests has nothing to do with
        // it.
        this->db_->exec(stockRow("03", "C-01", "S1", "", "SL", "2"));
    }
    QComboBox& number() const { return *this->template control<QComboBox>("cmb_DJ"); }
    QComboBox& box(const char* name) const { return *this->template control<QComboBox>(name); }
    // Enters the slip number by way of the keyboard: the text alone is not enough, the Return key
    // on the line edit is what makes the screen take it. Tests use it both for the first slip and
    // for typing another one over unsaved lines.
    void typeNumber(const std::string& text)
    {
        number().setFocus();
        number().setEditText(QString::fromStdString(text));
        QTest::keyClick(number().lineEdit(), Qt::Key_Return);
    }
    // A number with no lines in t_check, such as N1, gives a new slip with the heading and the
    // input row, two rows in all. A stored number gives its lines between those two.
    Frm_CheckPlan1& openSlip(const std::string& text)
    {
        Frm_CheckPlan1& s = this->open();
        typeNumber(text);
        return s;
    }
    // The entry of a list whose code is code chosen (empty: item 0).
    void choose(const char* name, const std::string& code)
    {
        QComboBox& b = box(name);
        // Index 0 stands for no choice, so the search starts at 1 and a result of 0 for a code
        // that was asked for means it was not found. The full-width colon belongs to the match:
        // without it 300 would also fit the entry of 3001.
        int at = 0;
        for (int i = 1; i < b.count() && !code.empty(); ++i)
            if (b.itemText(i).startsWith(QString::fromStdString(code + "："))) at = i;
        // A fatal check in a helper leaves only the helper. The calling test runs on with the
        // former selection, so later failures of that test may merely follow from this one.
        ASSERT_TRUE(code.empty() || at > 0) << name << " " << code;
        b.setCurrentIndex(at);
    }
    // The proposed rows above the input row: code, lot, warehouse, cell.
    Rows proposed() const
    {
        Rows out;
        // Row 0 is the heading and the last row is the input row, so five rows give rows 1 to 3.
        // With the heading alone the loop does not run and the result is empty. Lines loaded with
        // the slip are returned as well, not just freshly proposed ones.
        for (int r = 1; r < this->grid().rows() - 1; ++r)
            out.push_back({this->grid().textMatrix(r, kCode), this->grid().textMatrix(r, kLot),
                           this->grid().textMatrix(r, kStock), this->grid().textMatrix(r, kCell)});
        return out;
    }
    // Turns the stored lines of a slip into one text, so that a single comparison before and after
    // a save shows a change in these columns, an added line or a lost one. NULL and an empty
    // string read the same here; the order by indexno keeps the text stable.
    std::string slip(const std::string& order) const
    {
        std::string s;
        for (const auto& r : this->rows("SELECT indexno, item_code, coalesce(lotno, ''), stock_no, cell_no, "
                                        "coalesce(reason_code, ''), coalesce(status, ''), procflag, "
                                        "coalesce(operateid, ''), coalesce(orderdate, ''), realnum FROM t_check "
                                        "WHERE orderno = " +
                                        q(order) + " ORDER BY indexno")) {
            for (const auto& f : r) s += f + "|";
            s += "\n";
        }
        return s;
    }
    // Calls the handler directly, so it runs even while the button is disabled. Whether a clerk
    // could press it is checked apart from this, with enabled("SCmd_Confirm").
    void save() { this->screen_->SCmd_Confirm_Click(); }
};

using CheckPlan = CheckPlanTest<Dialect>;

// One selection on the strip and the query that must give the same rows. An empty string means
// that the condition is not set.
struct SearchCase {
    // Becomes part of the test's name, so it has to be unique within the table and made of letters
    // and digits only.
    const char* name;
    const char* stock;  // warehouse code, "" for all
    const char* cell1;
    const char* cell2;
    const char* classCode;
    const char* code1;
    const char* code2;
    const char* reason;
    const char* oracle;  // the independent query: code, lot, warehouse, cell
};

// Parts are counted when their master says so; goods by their own master.
#define PARTS_ROWS                                                                                              \
    "SELECT d.item_code, d.lotno, d.stock_no, d.cellno FROM t_detail d JOIN t_item m ON m.code = d.item_code " \
    "AND m.type = d.item_type WHERE m.checkflag = '1' "
// The leading blank matters: the macro is glued to the preceding literal, and without it ORDER
// would run into the last condition.
#define BY_PLACE " ORDER BY d.stock_no, d.cellno, d.item_code, d.item_type, d.lotno"

// A new case needs a query that finds at least one row, since the test refuses an empty
// expectation. In the cell range case both ends hold stock: A-02 gives P2 and A-03 gives P1 with
// lot L2, while A-01 falls outside, so a range that dropped either end would lose a row.
const SearchCase kSearches[] = {
    {"NoWarehouseTakesTheCountedPartsOfAll", "", "", "", "", "", "", "", PARTS_ROWS BY_PLACE},
    {"APartsWarehouseWithClassAndCode", "01", "", "", "C1", "", "", "",
     PARTS_ROWS "AND d.stock_no = '01' AND m.class_code = 'C1'" BY_PLACE},
    {"AGoodsWarehouseIgnoresTheClass", "02", "", "", "", "", "", "",
     "SELECT d.item_code, d.lotno, d.stock_no, d.cellno FROM t_detail d JOIN t_goods m ON m.code = d.item_code "
     "WHERE d.stock_no = '02'" BY_PLACE},
    {"ACellRangeTakesBothEnds", "01", "A-02", "A-03", "", "", "", "",
     PARTS_ROWS "AND d.stock_no = '01' AND d.cellno BETWEEN 'A-02' AND 'A-03'" BY_PLACE},
    {"ACodeRange", "", "", "", "", "P2", "P2", "", PARTS_ROWS "AND m.code BETWEEN 'P2' AND 'P2'" BY_PLACE},
    {"AReasonGoesIntoEveryRow", "", "", "", "", "P1", "P1", "3002",
     PARTS_ROWS "AND m.code BETWEEN 'P1' AND 'P1'" BY_PLACE},
};

class Searches : public CheckPlanTest<std::tuple<Dialect, SearchCase>> {};

TEST_P(Searches, TheGridHoldsExactlyTheRowsOfTheSelection)
{
    const SearchCase& c = std::get<1>(GetParam());
    openSlip("N1");
    choose("cmb_Stock", c.stock);
    // Choosing the goods warehouse switches the class box off and renames the label, which is why
    // that case has no class to choose.
    if (*c.stock == '0' && std::string(c.stock) == "02") {
        EXPECT_FALSE(box("Cmb_Class").isEnabled());
        EXPECT_EQ(control<QLabel>("Label11")->text().toStdString(), "製品");
    }
    // Must come after the warehouse, because choosing one fills both cell boxes with its first and
    // last cell. Set earlier, the case's cells would be overwritten; an empty cell here clears the
    // box and opens that end of the range.
    box("Cmb_Cell1").setEditText(c.cell1);
    box("Cmb_Cell2").setEditText(c.cell2);
    if (*c.classCode) choose("Cmb_Class", c.classCode);
    control<QLineEdit>("Txt_CodeBgn")->setText(c.code1);
    control<QLineEdit>("Txt_CodeEnd")->setText(c.code2);
    if (*c.reason) choose("Cmb_Reason", c.reason);
    screen_->Cmd_Search_Click();
    const Rows expected = normalisedRows(oracle(c.oracle));
    // Two empty lists would compare equal, so a case whose query finds nothing must fail here and
    // not pass unnoticed.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(normalisedRows(proposed()), expected);
    // Each row is a new line with the next number; the input row is last.
    for (int r = 1; r < grid().rows() - 1; ++r) {
        // Line number and row number agree only because N1 is new and starts at 1. On a slip that
        // already holds lines the proposal goes on after them.
        EXPECT_EQ(grid().textMatrix(r, kLine), std::to_string(r));
        EXPECT_EQ(grid().textMatrix(r, kNo), std::to_string(r));
        EXPECT_EQ(kit::RowState(grid(), r), kit::GridRowState::New);
        // Holds for cases without a reason too: their rows must carry an empty reason code.
        EXPECT_EQ(grid().textMatrix(r, kReasonCode), c.reason);
    }
    EXPECT_EQ(grid().textMatrix(grid().rows() - 1, kCode), "");
    EXPECT_TRUE(enabled("SCmd_Confirm"));
}

// A TEST_P suite runs only for the values it is instantiated with, so each fixture class of this
// kind needs a line of its own. This one pairs the cases with both databases.
INSTANTIATE_TEST_SUITE_P(CheckPlan, Searches, onBothDatabases(kSearches), frame::testing::dialectAndCaseName);

// The strip as a clerk meets it: the title in the button bar, a chosen
// warehouse's range from its first to its last cell (so that a search
// takes the whole warehouse), and the reasons of the stocktaking kind,
// whatever the length of their codes.
TEST_P(CheckPlan, TheStripShowsTheTitleTheWarehousesCellsAndTheStocktakingReasons)
{
    // 300 shows that a shorter code of the stocktaking kind is kept beside 3001 and 3002; 4001 and
    // 201 belong to other kinds and must stay out of the list.
    db_->exec("INSERT INTO t_reason (code, name) VALUES ('300', '棚卸三桁'), ('4001', '他区分'), ('201', '払出')");
    // Inserted out of order on purpose: taken as they come, the range would run from A-04 to A-02,
    // and only sorting gives A-01 to A-04.
    for (const char* cell : {"A-04", "A-01", "A-03", "A-02"})
        db_->exec(std::string("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', '") + cell + "', '1')");
    openSlip("N1");
    const auto* title = control<QLabel>("SSPanel1");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text().toStdString(), "棚卸指示作成");
    choose("cmb_Stock", "01");
    QComboBox& from = box("Cmb_Cell1");
    QComboBox& to = box("Cmb_Cell2");
    EXPECT_EQ(from.currentText().toStdString(), "A-01");
    EXPECT_EQ(to.currentText().toStdString(), "A-04");
    screen_->Cmd_Search_Click();
    // The query has no condition on the cell, so equality shows that the prefilled range cuts
    // nothing off the warehouse.
    EXPECT_EQ(normalisedRows(proposed()), normalisedRows(oracle(PARTS_ROWS "AND d.stock_no = '01'" BY_PLACE)));

    QComboBox& reasons = box("Cmb_Reason");
    std::vector<std::string> items;
    for (int i = 0; i < reasons.count(); ++i) items.push_back(reasons.itemText(i).toStdString());
    // The row of dashes is item 0, the entry choose() falls back to for an empty code.
    EXPECT_EQ(items,
              (std::vector<std::string>{std::string(15, '-'), "300：棚卸三桁", "3001：定期棚卸", "3002：臨時棚卸"}));
}

TEST_P(CheckPlan, ASearchThatFindsNothingSaysSoAndLeavesTheGrid)
{
    openSlip("N1");
    // Only the lower end is set. Every code in stock sorts before ZZ, so the open upper end lets
    // nothing in.
    control<QLineEdit>("Txt_CodeBgn")->setText("ZZ");
    // The answer has to be queued before the call that raises the box, because the box is answered
    // while the search is still running. The same order holds wherever boxes_.then is used.
    boxes_.then(Button::Ok);
    screen_->Cmd_Search_Click();
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"入庫実績のある棚番がありません!"}));
    EXPECT_EQ(grid().rows(), 2) << "the input row alone";
    EXPECT_FALSE(enabled("SCmd_Confirm"));
}

TEST_P(CheckPlan, AnEmptySlipBoxSearchesNothing)
{
    // Opened without a slip number, the grid has no input row, only its heading. The search must
    // neither add rows nor raise a box.
    open();
    screen_->Cmd_Search_Click();
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(grid().rows(), 1);
}

// Each stock row counted once: its count replaces the book stock.
TEST_P(CheckPlan, ASecondSearchLeavesOutTheRowsTheSlipHolds)
{
    openSlip("N1");
    screen_->Cmd_Search_Click();
    const Rows first = proposed();
    ASSERT_EQ(first.size(), 3u);
    screen_->Cmd_Search_Click();
    EXPECT_EQ(proposed(), first);
    // The second search finds the same three stock rows again. They reach the grid no second time,
    // but the screen reports them through leftOut().
    EXPECT_EQ(screen_->leftOut().size(), 3u);
    // A wider search adds only what is new.
    choose("cmb_Stock", "02");
    screen_->Cmd_Search_Click();
    // Warehouse 02 contributes G1 alone, so three rows become four, and the new one takes the next
    // line number without disturbing the earlier ones.
    EXPECT_EQ(proposed().size(), 4u);
    EXPECT_EQ(grid().textMatrix(4, kLine), "4");
}

TEST_P(CheckPlan, ANewSlipIsSavedWithNumbersFromOneAndReadAgain)
{
    openSlip("N1");
    control<kit::DatePicker>("DTP_ZsDate")->setDate(QDate(2026, 2, 10));
    choose("Cmb_Reason", "3001");
    screen_->Cmd_Search_Click();
    save();
    // The streamed part is evaluated only when the check fails, that is when a text exists, so
    // front() is not called on an empty list.
    EXPECT_TRUE(boxTexts().empty()) << boxTexts().front();
    // The fields follow the column list in slip(): number, code, lot, warehouse, cell, reason,
    // status, procflag, operator, date, counted quantity. The lot of P2 is empty, hence the two
    // bars in a row, and the date is stored as eight digits without separators.
    EXPECT_EQ(slip("N1"),
              "1|P1|L1|01|A-01|3001|0|1|u1|20260210|0|\n"
              "2|P2||01|A-02|3001|0|1|u1|20260210|0|\n"
              "3|P1|L2|01|A-03|3001|0|1|u1|20260210|0|\n");
    // After the save the slip counts as an existing one: the label changes to the correction mode,
    // and with nothing left to save the button goes off.
    EXPECT_EQ(control<QLabel>("Lbl_Status")->text().toStdString(), "【修正】");
    EXPECT_FALSE(enabled("SCmd_Confirm"));
    EXPECT_EQ(grid().rows(), 5) << "three lines read again and the input row";
    EXPECT_EQ(grid().textMatrix(1, kBook), "7.000");
}

TEST_P(CheckPlan, NewLinesOfASlipHoldingFiveGetSixAndSevenAndChangedLinesKeepTheirLot)
{
    // Each line has a lot of its own, so it can be told afterwards which line kept which lot.
    for (int i = 1; i <= 5; ++i) add({.orderno = "S5", .indexno = i, .item = "P2", .cell = "A-02", .lot = "K" + std::to_string(i)});
    openSlip("S5");
    ASSERT_EQ(grid().rows(), 7);
    // The date belongs to the whole slip and is fixed once the slip is stored. The lines added
    // below therefore take 20260203 from the slip.
    EXPECT_FALSE(control<kit::DatePicker>("DTP_ZsDate")->isEnabled());
    // P1 lies in stock with the two lots L1 and L2, and the slip holds neither, so exactly two
    // lines are proposed.
    control<QLineEdit>("Txt_CodeBgn")->setText("P1");
    control<QLineEdit>("Txt_CodeEnd")->setText("P1");
    screen_->Cmd_Search_Click();
    // Line 2 moved to another cell with a lot typed over.
    grid().setTextMatrix(2, kCell, "A-09");
    grid().setTextMatrix(2, kLot, "OTHER");
    // setTextMatrix writes the cells without going through an editor, so the test has to mark the
    // line itself for the save to take it up.
    screen_->markLineChanged(2);
    save();
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(rows("SELECT indexno, lotno, orderdate FROM t_check WHERE orderno = 'S5' AND indexno IN (2, 6, 7) "
                   "ORDER BY indexno"),
              (Rows{{"2", "K2", "20260203"}, {"6", "L1", "20260203"}, {"7", "L2", "20260203"}}));
    // The counterpart to the kept lot: the cell typed in the same edit is written, so the line was
    // really saved.
    EXPECT_EQ(rows("SELECT cell_no FROM t_check WHERE orderno = 'S5' AND indexno = 2"), (Rows{{"A-09"}}));
}

TEST_P(CheckPlan, DeletedSavedLinesLeaveTheSlip)
{
    for (int i = 1; i <= 3; ++i) add({.orderno = "S3", .indexno = i, .lot = "K" + std::to_string(i)});
    openSlip("S3");
    grid().setCurrentIndex(grid().gridModel().index(1, kCode));
    boxes_.then(Button::Yes);
    screen_->SCmd_Del_Click();
    save();
    // The lines that remain keep their numbers; 3 does not move up to 2.
    EXPECT_EQ(rows("SELECT indexno FROM t_check WHERE orderno = 'S3' ORDER BY indexno"), (Rows{{"1"}, {"3"}}));
}

TEST_P(CheckPlan, ARefusedInsertLeavesTheSlipAsItWasAndTheRowsMarked)
{
    add({.orderno = "S1", .indexno = 1, .lot = "K1"});
    const std::string before = slip("S1");
    refuseLineInsert(3);
    openSlip("S1");
    screen_->Cmd_Search_Click();
    boxes_.then(Button::Ok);
    save();
    EXPECT_EQ(slip("S1"), before);
    ASSERT_FALSE(boxTexts().empty());
    // rfind from position 0 compared with 0 tests for a prefix, which leaves the detail that
    // follows the sentence free to differ between the databases.
    EXPECT_EQ(boxTexts().back().rfind("棚卸指示の保存に失敗しました。何も保存されていません。", 0), 0u)
        << boxTexts().back();
    EXPECT_TRUE(enabled("SCmd_Confirm"));
    int marked = 0;
    // The proposed rows must still count as new after the failure. If the marks were lost, a
    // second attempt would have nothing to save.
    for (int r = 1; r < grid().rows() - 1; ++r) marked += kit::RowState(grid(), r) == kit::GridRowState::New;
    EXPECT_GE(marked, 2);
}

TEST_P(CheckPlan, ALineATerminalTookMeanwhileIsNamedAndNothingIsSaved)
{
    add({.orderno = "S1", .indexno = 1, .lot = "K1"});
    add({.orderno = "S1", .indexno = 2, .lot = "K2"});
    openSlip("S1");
    grid().setTextMatrix(2, kCell, "A-09");
    screen_->markLineChanged(2);
    // Written straight to the table while the screen still holds the line as open, as a terminal
    // would do it.
    db_->exec("UPDATE t_check SET status = '1' WHERE orderno = 'S1' AND indexno = 2");
    // Read after the terminal's update, so that the status it set is part of what the save must
    // leave alone.
    const std::string before = slip("S1");
    boxes_.then(Button::Ok).then(Button::Ok);
    save();
    EXPECT_EQ(slip("S1"), before);
    ASSERT_FALSE(boxTexts().empty());
    std::string all;
    for (const auto& t : boxTexts()) all += t + "\n";
    // The text has to name the line by number and code. The texts are joined first, so it does not
    // matter in which box the name appears.
    EXPECT_NE(all.find("No.2 P1"), std::string::npos) << all;
}

TEST_P(CheckPlan, AWarehouseChangedAndChangedBackLeavesTheLineUnchanged)
{
    add({.orderno = "S1", .indexno = 1, .lot = "K1"});
    openSlip("S1");
    auto* list = control<QComboBox>("cmb_List1");
    grid().setFocus();
    grid().setCurrentIndex(grid().gridModel().index(0, kStock));
    QTest::keyClick(&grid(), Qt::Key_Space);
    ASSERT_TRUE(list->isVisible());
    ASSERT_GE(list->count(), 1);
    // Return takes the entry the list stands on, so the same warehouse is written back. A write
    // alone must not mark the line; only a different value may.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(kit::RowState(grid(), 1), kit::GridRowState::Unchanged);
    EXPECT_FALSE(enabled("SCmd_Confirm"));
    // The period typed as another day changes the line.
    grid().setCurrentIndex(grid().gridModel().index(0, kPeriod));
    QTest::keyClick(&grid(), Qt::Key_Space);
    auto* text = control<QLineEdit>("edt_List");
    ASSERT_TRUE(text->isVisible());
    // The typed date has to replace the old text and not be inserted into it.
    text->selectAll();
    QTest::keyClicks(text, "2027/02/01");
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(kit::RowState(grid(), 1), kit::GridRowState::Changed);
    EXPECT_TRUE(enabled("SCmd_Confirm"));
}

TEST_P(CheckPlan, ACodeTypedIntoTheInputRowCompletesAndStartsALine)
{
    openSlip("N1");
    grid().setFocus();
    grid().setCurrentIndex(grid().gridModel().index(0, kCode));
    QTest::keyClick(&grid(), Qt::Key_Space);
    auto* codes = control<platform::ui::TypeAheadCombo>("cmb_List");
    ASSERT_TRUE(codes->isVisible());
    QTest::keyClicks(codes->lineEdit(), "P2");
    QTest::keyClick(codes->lineEdit(), Qt::Key_Return);
    // Only the code was typed; type, name, warehouse, cell and kind are filled in by the screen.
    // P2 has a single stock row, in A-02 of warehouse 01, so there is just one place it can take.
    EXPECT_EQ(grid().textMatrix(1, kType), "T");
    EXPECT_EQ(grid().textMatrix(1, kName), "部品二");
    EXPECT_EQ(grid().textMatrix(1, kStock), "01");
    EXPECT_EQ(grid().textMatrix(1, kCell), "A-02");
    EXPECT_EQ(grid().textMatrix(1, kKind), "部品");
    EXPECT_EQ(grid().rows(), 3) << "a new input row below";
    EXPECT_TRUE(enabled("SCmd_Confirm"));
    // The editor may still be open after Return. It is closed first so that the next Space opens
    // it on the intended cell.
    if (codes->isVisible()) QTest::keyClick(codes, Qt::Key_Escape);
    // A code not in the list empties the input row's code.
    grid().setCurrentIndex(grid().gridModel().index(1, kCode));
    QTest::keyClick(&grid(), Qt::Key_Space);
    ASSERT_TRUE(codes->isVisible());
    codes->lineEdit()->selectAll();
    QTest::keyClicks(codes->lineEdit(), "NOPE");
    QTest::keyClick(codes->lineEdit(), Qt::Key_Return);
    // The input row is now row 2, since the completed line took row 1. Here an unknown code is
    // dropped without a box, while the same entry on an existing line raises one and keeps the
    // editor open.
    EXPECT_EQ(grid().textMatrix(2, kCode), "");
    EXPECT_TRUE(boxTexts().empty());
}

// Which rows open which editors, and what a lot and a reason typed as
// their codes and a code not in the list come to.
TEST_P(CheckPlan, EditorsByRowKindAndValuesTypedAsCodes)
{
    add({.orderno = "S1", .indexno = 1, .lot = "L1"});
    add({.orderno = "S1", .indexno = 2, .item = "P2", .cell = "A-02", .lot = "", .status = "'3'"});
    openSlip("S1");
    ASSERT_EQ(grid().rows(), 4);
    auto* codes = control<platform::ui::TypeAheadCombo>("cmb_List");
    // Takes a grid row as textMatrix does and makes the shift to the model row itself. The same
    // combo box serves codes, reasons and lots, so the column decides what it offers.
    const auto space = [&](int row, int col) {
        grid().setFocus();
        grid().setCurrentIndex(grid().gridModel().index(row - 1, col));
        QTest::keyClick(&grid(), Qt::Key_Space);
    };
    // A confirmed line opens nothing; the input row only its code and lot.
    space(2, kCode);
    EXPECT_FALSE(codes->isVisible());
    space(3, kReasonName);
    EXPECT_FALSE(codes->isVisible());
    space(3, kCode);
    ASSERT_TRUE(codes->isVisible());
    QTest::keyClicks(codes->lineEdit(), "P2");
    QTest::keyClick(codes->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(codes->isVisible());
    EXPECT_EQ(grid().textMatrix(3, kCode), "") << "Esc takes nothing";
    EXPECT_EQ(grid().rows(), 4);

    // A reason typed as its code.
    space(1, kReasonName);
    ASSERT_TRUE(codes->isVisible());
    codes->lineEdit()->selectAll();
    QTest::keyClicks(codes->lineEdit(), "3002");
    QTest::keyClick(codes->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(grid().textMatrix(1, kReasonCode), "3002");
    EXPECT_EQ(grid().textMatrix(1, kReasonName), "臨時棚卸");
    EXPECT_EQ(kit::RowState(grid(), 1), kit::GridRowState::Changed);

    // A lot typed as its code takes that lot's place.
    space(1, kLot);
    ASSERT_TRUE(codes->isVisible());
    codes->lineEdit()->selectAll();
    QTest::keyClicks(codes->lineEdit(), "L2");
    QTest::keyClick(codes->lineEdit(), Qt::Key_Return);
    if (codes->isVisible()) QTest::keyClick(codes->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(grid().textMatrix(1, kLot), "L2");
    // The cell follows the lot: L2 of P1 lies in A-03, so the line leaves the place it had for L1.
    EXPECT_EQ(grid().textMatrix(1, kCell), "A-03");

    // A code not in the list on a line: the box, and the editor stays.
    boxes_.then(Button::Ok);
    space(1, kCode);
    ASSERT_TRUE(codes->isVisible());
    codes->lineEdit()->selectAll();
    QTest::keyClicks(codes->lineEdit(), "NOPE");
    QTest::keyClick(codes->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"部品データが存在していないので、登録してください。"}));
    EXPECT_TRUE(codes->isVisible());
    QTest::keyClick(codes->lineEdit(), Qt::Key_Escape);
    // Escape gives up the unknown code, and the line still has the one it was loaded with.
    EXPECT_EQ(grid().textMatrix(1, kCode), "P1");
}

TEST_P(CheckPlan, EnterInTheDateBoxOfAnEmptySlipOpensTheCode)
{
    openSlip("N1");
    auto* date = control<kit::DatePicker>("DTP_ZsDate");
    ASSERT_TRUE(date->isEnabled()) << "a new slip takes a date";
    // Focus and key go to the inner date box, the widget that takes the keyboard, not to the
    // picker around it.
    date->dateBox()->setFocus();
    QTest::keyClick(date->dateBox(), Qt::Key_Return);
    EXPECT_TRUE(control<platform::ui::TypeAheadCombo>("cmb_List")->isVisible());
}

TEST_P(CheckPlan, F7ListsTheItemsStockRowsByWarehouseCellAndLotAndHidesThem)
{
    // By lot alone L0 would come first. In warehouse 02 it has to come after L1 and L2 of
    // warehouse 01, which shows that the warehouse goes before the lot.
    db_->exec(stockRow("02", "B-01", "P1", "T", "L0", "1"));
    add({.orderno = "S1", .indexno = 1, .lot = "L1"});
    openSlip("S1");
    ASSERT_EQ(grid().textMatrix(1, kExpand), "+");
    grid().setFocus();
    grid().setCurrentIndex(grid().gridModel().index(0, kCode));
    QTest::keyClick(&grid(), Qt::Key_F7);
    EXPECT_EQ(grid().textMatrix(1, kExpand), "-");
    // The first L1 is the line itself, then come its three stock rows, and the empty entry at the
    // end is the input row.
    EXPECT_EQ(column(kLot), (std::vector<std::string>{"L1", "L1", "L2", "L0", ""}));
    EXPECT_EQ(grid().textMatrix(4, kStock), "02");
    QTest::keyClick(&grid(), Qt::Key_F7);
    EXPECT_EQ(grid().rows(), 3);
    // Opening and closing the lots is only a matter of display and must not make the line count as
    // changed.
    EXPECT_EQ(kit::RowState(grid(), 1), kit::GridRowState::Unchanged);
}

// A click on a lot row of an untaken line picks its lot and marks the
// line changed; a second click unpicks it; a line a terminal took keeps
// its lots as they are.
TEST_P(CheckPlan, AClickOnALotRowPicksItsLotAndMarksTheLine)
{
    add({.orderno = "S1", .indexno = 1, .lot = "L1"});
    add({.orderno = "S1", .indexno = 2, .lot = "L2", .status = "'1'"});
    openSlip("S1");
    grid().setFocus();
    const auto clickCell = [this](int row, int col) {
        // Mouse events of a scrolling view arrive at its viewport, and cellRect is measured there,
        // so the click is sent to the viewport and not to the grid.
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().cellRect(row, col).center());
    };
    const auto lotsOf = [this](int head) {
        grid().setCurrentIndex(grid().gridModel().index(head - 1, kCode));
        QTest::keyClick(&grid(), Qt::Key_F7);
    };
    auto* save = control<QPushButton>("SCmd_Confirm");
    lotsOf(1);
    ASSERT_EQ(grid().textMatrix(1, kExpand), "-");
    ASSERT_FALSE(save->isEnabled());
    clickCell(2, kLot);
    EXPECT_TRUE(screen_->lotChosen(2));
    EXPECT_EQ(grid().cellCheck(2, kExpand), platform::ui::CellCheck::Checked);
    EXPECT_FALSE(screen_->lotChosen(3)) << "only the lot clicked";
    EXPECT_EQ(kit::RowState(grid(), 1), kit::GridRowState::Changed);
    EXPECT_TRUE(save->isEnabled());
    clickCell(2, kLot);
    EXPECT_FALSE(screen_->lotChosen(2));
    EXPECT_EQ(grid().cellCheck(2, kExpand), platform::ui::CellCheck::None);

    const int taken = grid().rows() - 2;  // line 2, below line 1's two lot rows
    ASSERT_EQ(grid().textMatrix(taken, kLine), "2");
    lotsOf(taken);
    // A taken line can still be opened to look at its lots; only picking is refused.
    ASSERT_EQ(grid().textMatrix(taken, kExpand), "-");
    clickCell(taken + 1, kLot);
    EXPECT_FALSE(screen_->lotChosen(taken + 1)) << "a taken line's lots stay as they are";
    EXPECT_EQ(kit::RowState(grid(), taken), kit::GridRowState::Unchanged);
}

// Delete and print follow the current row: off on the input row and on a
// line a terminal took or counted, on for an open line and its lot rows.
TEST_P(CheckPlan, DeleteAndPrintFollowTheCurrentRow)
{
    add({.orderno = "S1", .indexno = 1, .lot = "L1"});
    add({.orderno = "S1", .indexno = 2, .lot = "L2", .status = "'1'"});
    add({.orderno = "S1", .indexno = 3, .cell = "A-03", .lot = "L1", .status = "'3'"});
    openSlip("S1");
    auto* remove = control<QPushButton>("SCmd_Del");
    auto* print = control<QPushButton>("SCmd_Print");
    const auto at = [this](int row) { grid().setCurrentIndex(grid().gridModel().index(row - 1, kCode)); };
    struct RowCase {
        int row;
        bool on;
    };
    // Row 4 is the input row. Row 1 comes a second time at the end to show that the buttons come
    // on again after having been off.
    for (const RowCase c : {RowCase{1, true}, RowCase{2, false}, RowCase{3, false}, RowCase{4, false},
                            RowCase{1, true}}) {
        at(c.row);
        EXPECT_EQ(remove->isEnabled(), c.on) << "row " << c.row;
        EXPECT_EQ(print->isEnabled(), c.on) << "row " << c.row;
    }
    at(1);
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_F7);
    at(2);
    ASSERT_TRUE(grid().textMatrix(2, kCode).empty()) << "row 2 is a lot row of line 1";
    // A lot row has no code or line number of its own; the buttons follow the line above it, which
    // is open.
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_TRUE(print->isEnabled());
}

// One answer to the question about unsaved lines and the state it must leave on the screen and in
// t_check.
struct QuestionCase {
    const char* name;
    bool newSlip;   // the unsaved lines belong to a slip not yet saved (N1), else to S1
    Button answer;
    const char* loaded;   // the slip on screen afterwards
    const char* savedS1;  // S1's cell of line 1 afterwards
    int n1Lines;          // N1's lines in t_check afterwards
    // Checked through the save button: it stays on only if the unsaved lines are still there.
    bool stillMarked;
};

// Yes saves but stays on the slip that was open, so the typed S2 is not loaded; only No goes on to
// S2. Cancel writes nothing and keeps the lines marked. With a new slip S1 is never edited, so its
// cell stays A-01 throughout.
const QuestionCase kQuestions[] = {
    {"SavedSlipYesSavesAndReadsItAgain", false, Button::Yes, "S1", "A-09", 0, false},
    {"SavedSlipNoDropsTheChangeAndReadsTheTypedSlip", false, Button::No, "S2", "A-01", 0, false},
    {"SavedSlipCancelKeepsTheScreen", false, Button::Cancel, "S1", "A-01", 0, true},
    {"NewSlipYesSavesItAndKeepsIt", true, Button::Yes, "N1", "A-01", 3, false},
    {"NewSlipNoReadsTheTypedSlip", true, Button::No, "S2", "A-01", 0, false},
    {"NewSlipCancelKeepsTheScreen", true, Button::Cancel, "N1", "A-01", 0, true},
};

class Questions : public CheckPlanTest<std::tuple<Dialect, QuestionCase>> {};

TEST_P(Questions, AnotherSlipTypedOverUnsavedLinesAsksFirst)
{
    const QuestionCase& c = std::get<1>(GetParam());
    add({.orderno = "S1", .indexno = 1, .lot = "K1"});
    add({.orderno = "S2", .indexno = 1, .lot = "K2"});
    if (c.newSlip) {
        openSlip("N1");
        // Proposes the three counted rows of stock, the number N1 must hold after Yes.
        screen_->Cmd_Search_Click();
    } else {
        openSlip("S1");
        grid().setTextMatrix(1, kCell, "A-09");
        screen_->markLineChanged(1);
    }
    ASSERT_TRUE(enabled("SCmd_Confirm"));
    boxes_.then(c.answer);
    typeNumber("S2");
    // at(0) throws if no box came up, so a question that was never asked fails the test.
    EXPECT_EQ(boxTexts().at(0), "変更のデータが保存されていません。保存しますか？");
    EXPECT_EQ(screen_->LoadedOrderNo(), c.loaded);
    EXPECT_EQ(rows("SELECT cell_no FROM t_check WHERE orderno = 'S1'"), (Rows{{c.savedS1}}));
    EXPECT_EQ(rows("SELECT count(*) FROM t_check WHERE orderno = 'N1'"), (Rows{{std::to_string(c.n1Lines)}}));
    EXPECT_EQ(enabled("SCmd_Confirm"), c.stillMarked);
}

INSTANTIATE_TEST_SUITE_P(CheckPlan, Questions, onBothDatabases(kQuestions), frame::testing::dialectAndCaseName);

// Covers the tests written on the CheckPlan alias alone. The print tests below derive from it but
// form a suite of their own.
INSTANTIATE_TEST_SUITE_P(CheckPlan, CheckPlan, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

class CheckPlanPrint : public CheckPlan {
protected:
    void SetUp() override
    {
        CheckPlan::SetUp();
        if (!db_) return;
        // The recording library takes the place and file name under which the engine is looked up,
        // so it has to be there before open(). It writes down the calls that engineCalls() reads
        // back.
        std::filesystem::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
        std::filesystem::create_directories(root_.rft());
        std::ofstream(root_.rft() / "request.fmt") << "format";
        // Settings and format file must both exist before a test prints: the entry names the file
        // created above, and the second call of the engine is checked for that name.
        setSettings("DEBUG=1", "[Format]\r\nCheckRequestList=request.fmt\r\n");
    }
    void TearDown() override
    {
        // The engine outlives a single test, so it is closed before the base class clears up.
        // TearDown also runs when SetUp returned early, and then there is no open engine to close.
        frame::printEngine().close();
        CheckPlan::TearDown();
    }
};

TEST_P(CheckPlanPrint, TheSlipNumberHeadsOneRecordPerLine)
{
    add({.orderno = "S1", .indexno = 1, .lot = "L1"});
    add({.orderno = "S1", .indexno = 2, .item = "P2", .cell = "A-02", .lot = ""});
    openSlip("S1");
    boxes_.then(Button::Yes);
    screen_->SCmd_Print_Click();
    const std::vector<std::string> c = engineCalls();
    // A fatal check, because the entries up to c[5] are read below and a shorter list would be
    // read past its end.
    ASSERT_EQ(c.size(), 6u) << "open, format, head, two records, print";
    // A name of an odd count of double-byte characters is closed by a blank.
    EXPECT_NE(c[1].find("Rft/request.fmt"), std::string::npos);
    EXPECT_EQ(c[2], "YvSetPrintHeadData \"\"S1\"\"");
    EXPECT_EQ(c[3],
              "YvSetPrintData \"\"P1\",\"部品一 \",\"L1\",\"01\",\"部品\",\"A-01\",\"定期棚卸\",\"\",\"1\",\"7.000\"\", "
              "1");
    EXPECT_EQ(c[4],
              "YvSetPrintData \"\"P2\",\"部品二 \",\"\",\"01\",\"部品\",\"A-02\",\"定期棚卸\",\"2027/01/01\",\"2\","
              "\"3.000\"\", 0");
    // Printing is started once, after the last record, not once per line.
    EXPECT_EQ(c[5], "YvPrintLabel");
    EXPECT_TRUE(enabled("SCmd_Print"));
}

TEST_P(CheckPlanPrint, AnEmptySlipSendsTheHeadAloneAndPrintsNothing)
{
    openSlip("N1");
    boxes_.then(Button::Yes);
    screen_->SCmd_Print_Click();
    const std::vector<std::string> c = engineCalls();
    // Opening, format and head only: the input row is no record, and without records the final
    // print call must not come.
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[2], "YvSetPrintHeadData \"\"N1\"\"");
}

TEST_P(CheckPlanPrint, NoGridSaysThereIsNothingToPrint)
{
    // Without a slip number the question whether to print is not asked; the one box says that
    // there is nothing to print.
    open();
    boxes_.then(Button::Ok);
    screen_->SCmd_Print_Click();
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"印刷対象データがありません！"}));
}

INSTANTIATE_TEST_SUITE_P(CheckPlan, CheckPlanPrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

}  // namespace
}  // namespace stocktaking
