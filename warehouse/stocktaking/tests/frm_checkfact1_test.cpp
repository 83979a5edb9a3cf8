// The count entry screen on both databases: a number chosen from its list
// or typed, counts typed and checked, who may type a count, the
// confirmation into the lines and their stock rows (a line a terminal took
// meanwhile, a missing stock row and a refused stock update included), and
// the question about unconfirmed counts before a number change, a search
// and closing.
#include "check_fixture.h"
#include "screen_fixture.h"

#include "warehouse/kit/date_picker.h"
#include "warehouse/stocktaking/frm_checkfact1.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace stocktaking {
namespace {

using namespace stocktaking::testing;
using namespace checkfact;
using platform::ui::Button;

constexpr const char* kConfirmQuestion = "確定したら実績数を変更できなくなります。確定してもよろしいですか？";

template <class Param>
class CheckFactTest : public kit::testing::ScreenFixture<Frm_CheckFact1, CheckTest<Param>> {
protected:
    void SetUp() override
    {
        kit::testing::ScreenFixture<Frm_CheckFact1, CheckTest<Param>>::SetUp();
        if (!this->db_) return;
        // Lines 1 and 2 open, 3 confirmed before, 4 out at a terminal, 5
        // open without a stock row; S2 a second stocktaking.
        const Line lines[] = {
            {.indexno = 1, .lot = "L1"},
            {.indexno = 2, .item = "P2", .cell = "A-02", .lot = ""},
            {.indexno = 3, .lot = "L3", .status = "'3'", .realnum = "7", .oldnum = "6"},
            {.indexno = 4, .item = "P2", .cell = "A-02", .lot = "X", .status = "'1'"},
            {.indexno = 5, .lot = "L5"},
            {.orderno = "S2", .indexno = 1, .item = "P2", .cell = "A-02", .lot = "Y"},
        };
        for (const Line& l : lines) this->add(l);
        this->db_->exec(stockRow("01", "A-01", "P1", "T", "L1", "10"));
        this->db_->exec(stockRow("01", "A-02", "P2", "T", "", "5"));
        this->db_->exec(stockRow("01", "A-01", "P1", "T", "L3", "7"));
        this->db_->exec(stockRow("01", "A-02", "P2", "T", "X", "3"));
        this->db_->exec(stockRow("01", "A-02", "P2", "T", "Y", "2"));
    }
    QComboBox& number() const { return *this->template control<QComboBox>("cmb_DJ"); }
    QLineEdit* editor() const { return this->template control<QLineEdit>("edt_List"); }
    void typeNumber(const std::string& text)
    {
        number().setFocus();
        number().setEditText(QString::fromStdString(text));
        QTest::keyClick(number().lineEdit(), Qt::Key_Return);
    }
    Frm_CheckFact1& openNumber(const std::string& text, const std::string& level = "0")
    {
        Frm_CheckFact1& s = this->open(level);
        typeNumber(text);
        return s;
    }
    // Space on the row's count cell; whether its editor opened.
    bool openCount(int row)
    {
        this->grid().setFocus();
        this->grid().setCurrentIndex(this->grid().gridModel().index(row - 1, kCount));
        QTest::keyClick(&this->grid(), Qt::Key_Space);
        return editor()->isVisible();
    }
    // The text typed over the count and taken with Enter; the next row's
    // editor that Enter opens is closed again.
    void typeCount(int row, const std::string& text)
    {
        ASSERT_TRUE(openCount(row)) << row;
        editor()->selectAll();
        if (text.empty())
            QTest::keyClick(editor(), Qt::Key_Delete);
        else
            QTest::keyClicks(editor(), QString::fromStdString(text));
        QTest::keyClick(editor(), Qt::Key_Return);
        if (editor()->isVisible()) QTest::keyClick(editor(), Qt::Key_Escape);
    }
    void pressF1() { QTest::keyClick(&this->grid(), Qt::Key_F1); }
    std::string realdate(int indexno) const
    {
        const auto r = this->rows(std::string("SELECT ") +
                                  (this->server() ? "to_char(realdate, 'YYYY-MM-DD HH24:MI:SS')" : "realdate") +
                                  " FROM t_check WHERE orderno = 'S1' AND indexno = " + std::to_string(indexno));
        return r.at(0).at(0);
    }
    // A stock update the database refuses, whoever sends it.
    void refuseStockUpdates() const
    {
        if (this->server()) {
            this->db_->exec(
                "CREATE FUNCTION refuse_stock() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                "LANGUAGE plpgsql");
            this->db_->exec(
                "CREATE TRIGGER refuse_stock BEFORE UPDATE ON t_detail FOR EACH ROW EXECUTE FUNCTION refuse_stock()");
        } else {
            this->db_->exec(
                "CREATE TRIGGER refuse_stock BEFORE UPDATE ON t_detail BEGIN SELECT RAISE(ABORT, 'refused'); END");
        }
    }
};

using CheckFact = CheckFactTest<Dialect>;

TEST_P(CheckFact, ANumberFromTheListAndATypedOneLoadTheirLines)
{
    open();
    // The list holds every number, nothing chosen.
    ASSERT_EQ(number().count(), 2);
    EXPECT_EQ(number().itemText(0).toStdString(), "S1");
    EXPECT_EQ(number().currentIndex(), -1);
    number().setFocus();
    number().setCurrentIndex(1);
    emit number().activated(1);
    EXPECT_EQ(screen_->LoadedOrderNo(), "S2");
    EXPECT_EQ(column(kLot), (std::vector<std::string>{"Y"}));
    EXPECT_EQ(grid().textMatrix(1, kBook), "2.000");

    typeNumber("S1");
    EXPECT_EQ(screen_->LoadedOrderNo(), "S1");
    EXPECT_EQ(column(kLine), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(column(kBook), (std::vector<std::string>{"10.000", "5.000", "7.000", "3.000", ""}));
    EXPECT_EQ(control<QLabel>("Lbl_Status")->text().toStdString(), "【作業中】");
    EXPECT_EQ(control<kit::DatePicker>("DTP_ZsDate")->date(), QDate(2026, 2, 3));
    EXPECT_FALSE(control<kit::DatePicker>("DTP_ZsDate")->isEnabled());
    EXPECT_FALSE(enabled("SCmd_Confirm"));
    EXPECT_TRUE(boxTexts().empty());
}

TEST_P(CheckFact, ANumberWithoutLinesShowsAnEmptyGridAndToday)
{
    db_->exec("UPDATE t_check SET orderdate = '20251201'");
    openNumber("S2");
    EXPECT_EQ(control<kit::DatePicker>("DTP_ZsDate")->date(), QDate(2025, 12, 1));
    typeNumber("NONE");
    EXPECT_EQ(grid().rows(), 1);
    EXPECT_TRUE(control<QLabel>("Lbl_Status")->text().isEmpty());
    EXPECT_EQ(control<kit::DatePicker>("DTP_ZsDate")->date(), QDate(2026, 2, 3));
}

TEST_P(CheckFact, F1ConfirmsTheLinesAndReplacesTheirBookStock)
{
    openNumber("S1");
    typeCount(1, "12.5");
    // A count typed and then emptied: the book stock is the count.
    typeCount(2, "3");
    typeCount(2, "");
    typeCount(5, "4");
    ASSERT_TRUE(enabled("SCmd_Confirm"));
    EXPECT_EQ(grid().rowData(1), 2);
    boxes_.then(Button::Yes).then(Button::Ok);
    pressF1();
    ASSERT_GE(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0], kConfirmQuestion);

    EXPECT_EQ(lineState("S1", 1), "3|12.5|10|01|");
    EXPECT_EQ(realdate(1), "2026-02-03 09:00:00");
    EXPECT_EQ(stockState("P1", "L1"), "12.5|12.5|0|0|2026-02-03 09:00:00|");
    EXPECT_EQ(lineState("S1", 2), "3|5|5|01|");
    EXPECT_EQ(stockState("P2", ""), "5|5|0|0|2026-02-03 09:00:00|");
    // No stock row: the line holds the count, nothing else changes, and
    // the line is named.
    EXPECT_EQ(lineState("S1", 5), "3|4|0|01|");
    EXPECT_EQ(rows("SELECT count(*) FROM t_detail WHERE lotno = 'L5'"), Rows{{"0"}});
    ASSERT_EQ(screen_->withoutStock().size(), 1u);
    EXPECT_NE(screen_->withoutStock()[0].find("L5"), std::string::npos);
    ASSERT_EQ(boxTexts().size(), 2u);
    EXPECT_NE(boxTexts()[1].find("L5"), std::string::npos);
    EXPECT_TRUE(screen_->notConfirmed().empty());
    // Lines not typed stay as they were.
    EXPECT_EQ(lineState("S1", 3), "3|7|6|01|");
    EXPECT_EQ(stockState("P1", "L3"), "7|-1|4|2||");
    // The grid shows the stored state.
    EXPECT_FALSE(enabled("SCmd_Confirm"));
    EXPECT_EQ(screen_->LoadedOrderNo(), "S1");
    EXPECT_EQ(grid().textMatrix(1, kStatus), "3");
    EXPECT_EQ(grid().textMatrix(1, kCount), "12.500");
    EXPECT_EQ(grid().rowData(1), 0);
}

TEST_P(CheckFact, NoToTheQuestionConfirmsNothing)
{
    openNumber("S1");
    typeCount(1, "12.5");
    boxes_.then(Button::No);
    pressF1();
    EXPECT_EQ(lineState("S1", 1), "0|-1|-1|01|");
    EXPECT_TRUE(enabled("SCmd_Confirm"));
    EXPECT_EQ(grid().textMatrix(1, kCount), "12.500");
}

TEST_P(CheckFact, ALineATerminalTookMeanwhileStaysAndIsNamed)
{
    openNumber("S1");
    typeCount(1, "12.5");
    typeCount(2, "6");
    db_->exec("UPDATE t_check SET status = '1' WHERE orderno = 'S1' AND indexno = 1");
    boxes_.then(Button::Yes).then(Button::Ok);
    pressF1();
    EXPECT_EQ(lineState("S1", 1), "1|-1|-1|01|");
    EXPECT_EQ(stockState("P1", "L1"), "10|-1|4|2||");
    ASSERT_EQ(screen_->notConfirmed().size(), 1u);
    EXPECT_NE(screen_->notConfirmed()[0].find("L1"), std::string::npos);
    ASSERT_EQ(boxTexts().size(), 2u);
    EXPECT_NE(boxTexts()[1].find("P1"), std::string::npos);
    // The other line goes on.
    EXPECT_EQ(lineState("S1", 2), "3|6|5|01|");
    EXPECT_EQ(stockState("P2", ""), "6|6|0|0|2026-02-03 09:00:00|");
}

TEST_P(CheckFact, ARefusedStockUpdateLeavesLineAndStockUnchanged)
{
    openNumber("S1");
    typeCount(1, "12.5");
    refuseStockUpdates();
    boxes_.then(Button::Yes);
    pressF1();
    EXPECT_EQ(lineState("S1", 1), "0|-1|-1|01|");
    EXPECT_EQ(stockState("P1", "L1"), "10|-1|4|2||");
    ASSERT_EQ(screen_->notConfirmed().size(), 1u);
    EXPECT_NE(screen_->notConfirmed()[0].find("L1"), std::string::npos);
}

TEST_P(CheckFact, AnAdministratorConfirmsALineAgainWithTheBookStockShownNow)
{
    openNumber("S1", "0");
    typeCount(3, "9");
    boxes_.then(Button::Yes);
    pressF1();
    EXPECT_EQ(lineState("S1", 3), "3|9|7|01|");
    EXPECT_EQ(stockState("P1", "L3"), "9|9|0|0|2026-02-03 09:00:00|");
}

TEST_P(CheckFact, TheNumberBoxTakesSixteenSingleByteCharacters)
{
    openNumber("S1");
    // A number typed but not entered gives way to the loaded one.
    number().setFocus();
    number().setEditText("S2");
    grid().setFocus();
    EXPECT_EQ(number().currentText().toStdString(), "S1");
    EXPECT_EQ(screen_->LoadedOrderNo(), "S1");
    // Double-byte characters are refused on leaving, and the box keeps the
    // focus.
    number().setFocus();
    number().setEditText(QString::fromUtf8("Ｓ１"));
    boxes_.then(Button::Ok);
    grid().setFocus();
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"半角文字だけを入力してください。"}));
    EXPECT_TRUE(number().hasFocus() || number().lineEdit()->hasFocus());
    // A 17th character is not taken.
    number().setEditText({});
    QTest::keyClicks(number().lineEdit(), "ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(number().currentText().toStdString(), "ABCDEFGHIJKLMNOP");
}

TEST_P(CheckFact, ASearchWithAWarehouseShowsItsLinesAfterConfirmingTheCounts)
{
    add({.indexno = 6, .item = "G1", .type = "", .stock = "02", .cell = "B-01", .lot = "GL"});
    openNumber("S1");
    ASSERT_EQ(grid().rows(), 7);
    typeCount(1, "12.5");
    auto* stock = control<QComboBox>("cmb_Stock");
    ASSERT_GE(stock->count(), 3);
    ASSERT_EQ(stock->itemText(2).left(2).toStdString(), "02");
    stock->setCurrentIndex(2);
    boxes_.then(Button::Yes).then(Button::Yes);
    QTest::mouseClick(control<QPushButton>("Cmd_Search"), Qt::LeftButton);
    EXPECT_EQ(lineState("S1", 1), "3|12.5|10|01|");
    EXPECT_EQ(column(kCode), (std::vector<std::string>{"G1"}));
    EXPECT_EQ(stock->currentIndex(), 2);
    // The filter holds for that search only.
    stock->setCurrentIndex(0);
    QTest::mouseClick(control<QPushButton>("Cmd_Search"), Qt::LeftButton);
    EXPECT_EQ(grid().rows(), 7);
}

// Enter on the grid walks the shown fields of a line; the last row keeps
// its last cell.
struct StepCase {
    std::string name;
    int row, col;
    int nextRow, nextCol;
};

const StepCase kStepCases[] = {
    {"CodeToType", 1, kCode, 1, kType},       {"NameToWarehouse", 1, kName, 1, kStock},
    {"WarehouseToCell", 1, kStock, 1, kCell}, {"CellToCount", 1, kCell, 1, kCount},
    {"CountToLot", 2, kCount, 2, kLot},       {"LotToTheNextRow", 2, kLot, 3, kExpand},
    {"LastRowKeepsItsLot", 5, kLot, 5, kLot},
};

class CheckFactSteps : public CheckFactTest<std::tuple<Dialect, StepCase>> {};

TEST_P(CheckFactSteps, EnterOnTheGridMovesToTheNextEntryColumn)
{
    const StepCase& c = std::get<1>(GetParam());
    openNumber("S1");
    grid().setFocus();
    grid().setCurrentIndex(grid().gridModel().index(c.row - 1, c.col));
    QTest::keyClick(&grid(), Qt::Key_Return);
    EXPECT_EQ(grid().row(), c.nextRow);
    EXPECT_EQ(grid().col(), c.nextCol);
    EXPECT_FALSE(editor()->isVisible()) << "Enter on the grid only moves";
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckFactSteps, onBothDatabases(kStepCases), DialectCaseName());

TEST_P(CheckFact, EnterInTheEditorOpensTheNextRowsCount)
{
    openNumber("S1", "1");
    ASSERT_TRUE(openCount(1));
    QTest::keyClicks(editor(), "3");
    QTest::keyClick(editor(), Qt::Key_Return);
    ASSERT_TRUE(editor()->isVisible());
    EXPECT_EQ(grid().row(), 2);
    EXPECT_EQ(grid().col(), kCount);
    // A general user's next row is a confirmed line: Enter opens nothing.
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_EQ(grid().textMatrix(1, kCount), "3.000");
}

// The hidden print button takes no place in the bar: the buttons that
// show stand side by side at one spacing.
TEST_P(CheckFact, TheButtonBarHasNoGapWhereThePrintButtonHides)
{
    open();
    std::vector<QRect> shown;
    for (const char* name : {"SCmd_Confirm", "SCmd_Del", "SCmd_Print", "SCmd_Exit"})
        if (control<QPushButton>(name)->isVisibleTo(screen_.get()))
            shown.push_back(control<QPushButton>(name)->geometry());
    ASSERT_EQ(shown.size(), 3u);
    const int spacing = shown[1].left() - shown[0].right();
    EXPECT_EQ(shown[2].left() - shown[1].right(), spacing) << "終了(F12) stands one spacing after 行削除";
}

INSTANTIATE_TEST_SUITE_P(Dialects, CheckFact, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// A count typed on line 1 (book stock 10).
struct CountCase {
    std::string name;
    const char* typed;
    const char* shown;  // the cell afterwards
    bool changed;       // the line is marked and confirmation offered
    const char* box;    // the box shown ("" none)
};

const CountCase kCountCases[] = {
    {"Number", "12.5", "12.500", true, ""},
    {"Whole", "8", "8.000", true, ""},
    {"Letters", "abc", "", false, "半角数字を入力してください。"},
    {"Empty", "", "", false, ""},
};

class CheckFactCounts : public CheckFactTest<std::tuple<Dialect, CountCase>> {};

TEST_P(CheckFactCounts, TheCountIsCheckedFormattedAndMarksItsLine)
{
    const CountCase& c = std::get<1>(GetParam());
    openNumber("S1");
    if (*c.box) boxes_.then(Button::Ok);
    typeCount(1, c.typed);
    EXPECT_EQ(boxTexts(), *c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
    EXPECT_EQ(grid().textMatrix(1, kCount), c.shown);
    EXPECT_EQ(enabled("SCmd_Confirm"), c.changed);
    EXPECT_EQ(grid().rowData(1), c.changed ? 2 : 0);
    EXPECT_EQ(lineState("S1", 1), "0|-1|-1|01|") << "typing stores nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckFactCounts, onBothDatabases(kCountCases), DialectCaseName());

// Who may type the count of which line.
struct RightCase {
    std::string name;
    const char* level;  // "0" administrator, "1" general user
    int row;
    bool opens;
};

const RightCase kRightCases[] = {
    {"UserOpenLine", "1", 1, true},
    {"UserConfirmedLine", "1", 3, false},
    {"UserLineAtTerminal", "1", 4, false},
    {"AdministratorConfirmedLine", "0", 3, true},
    {"AdministratorLineAtTerminal", "0", 4, false},
};

class CheckFactRights : public CheckFactTest<std::tuple<Dialect, RightCase>> {};

TEST_P(CheckFactRights, TheCountEditorOpensOnlyForLinesTheUserMayCount)
{
    const RightCase& c = std::get<1>(GetParam());
    openNumber("S1", c.level);
    EXPECT_EQ(openCount(c.row), c.opens);
    if (editor()->isVisible()) QTest::keyClick(editor(), Qt::Key_Escape);
    ASSERT_FALSE(editor()->isVisible());
    // The lot column never opens.
    grid().setCurrentIndex(grid().gridModel().index(0, kLot));
    QTest::keyClick(&grid(), Qt::Key_Space);
    EXPECT_FALSE(editor()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckFactRights, onBothDatabases(kRightCases), DialectCaseName());

// The question about an unconfirmed count of line 1, asked before the
// number changes to S2, before a search and before the screen closes.
enum class Leave { NumberChange, Search, Exit };

struct LeaveCase {
    std::string name;
    Leave how;
    Button answer;
    bool confirmed;     // line 1 holds the count afterwards
    bool pending;       // the count waits on the screen still
    const char* shown;  // the number loaded afterwards ("" the screen closed)
};

const LeaveCase kLeaveCases[] = {
    {"NumberYes", Leave::NumberChange, Button::Yes, true, false, "S2"},
    {"NumberNo", Leave::NumberChange, Button::No, false, false, "S2"},
    {"NumberCancel", Leave::NumberChange, Button::Cancel, false, true, "S1"},
    {"SearchYes", Leave::Search, Button::Yes, true, false, "S1"},
    {"SearchNo", Leave::Search, Button::No, false, false, "S1"},
    {"SearchCancel", Leave::Search, Button::Cancel, false, true, "S1"},
    {"ExitYes", Leave::Exit, Button::Yes, true, false, ""},
    {"ExitNo", Leave::Exit, Button::No, false, false, ""},
    {"ExitCancel", Leave::Exit, Button::Cancel, false, true, "S1"},
};

class CheckFactLeave : public CheckFactTest<std::tuple<Dialect, LeaveCase>> {};

TEST_P(CheckFactLeave, UnconfirmedCountsAreAskedAbout)
{
    const LeaveCase& c = std::get<1>(GetParam());
    openNumber("S1");
    typeCount(1, "12.5");
    boxes_.then(c.answer);
    if (c.answer == Button::Yes) boxes_.then(Button::Yes);
    switch (c.how) {
        case Leave::NumberChange:
            typeNumber("S2");
            break;
        case Leave::Search:
            QTest::mouseClick(control<QPushButton>("Cmd_Search"), Qt::LeftButton);
            break;
        case Leave::Exit:
            QTest::mouseClick(control<QPushButton>("SCmd_Exit"), Qt::LeftButton);
            break;
    }
    ASSERT_GE(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0], "変更のデータが保存されていません。保存しますか？");
    EXPECT_EQ(lineState("S1", 1), c.confirmed ? "3|12.5|10|01|" : "0|-1|-1|01|");
    EXPECT_EQ(stockState("P1", "L1"), c.confirmed ? "12.5|12.5|0|0|2026-02-03 09:00:00|" : "10|-1|4|2||");
    EXPECT_EQ(screen_->isVisible(), *c.shown != '\0');
    if (!*c.shown) return;
    EXPECT_EQ(screen_->LoadedOrderNo(), c.shown);
    EXPECT_EQ(enabled("SCmd_Confirm"), c.pending);
    if (c.pending) {
        EXPECT_EQ(grid().textMatrix(1, kCount), "12.500");
    }
    EXPECT_TRUE(enabled("Cmd_Search"));
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckFactLeave, onBothDatabases(kLeaveCases), DialectCaseName());

}  // namespace
}  // namespace stocktaking
