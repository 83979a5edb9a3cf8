// The goods-in result entry screen driven as office staff drive it, on
// both databases: an order picked and typed, the marks of its lines, lines
// expanded and collapsed, values typed through the editors with the cells,
// line totals and lot entries they leave, the cell lists against an
// independent query, the unsaved-changes question, and a list query that
// the database refuses. Nothing of it writes to the database.
#include "instock_fixture.h"

#include "platform/oracle.h"
#include "platform/ui/message.h"
#include "warehouse/goodsin/frm_ifact.h"
#include "warehouse/kit/date_picker.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace goodsin {
namespace {

using namespace stock::testing;
using namespace ifact;
using platform::ui::Button;
using platform::ui::CellCheck;

// P1 is lot-tracked and P2 (type A) is not, both in the fixed shelf 01.
// Order IF-1 holds a line in every state; IF-2 a line of two planned lots.
constexpr const char* kOrders =
    "INSERT INTO t_input (orderno,indexno,orderdate,item_code,item_type,stock_no,cell_no,denotenum,realnum,"
    "status,procflag,typeflag,lotno) VALUES "
    "('IF-1',1,'2026-03-02 00:00:00','P2','A','01','010102',4,0,'0','1','0',''),"
    "('IF-1',2,'2026-03-02 00:00:00','P1','','01','010101',5,0,'0','1','0',''),"
    "('IF-1',3,'2026-03-02 00:00:00','P2','A','01','010102',4,4,'2','1','0',''),"
    "('IF-1',4,'2026-03-02 00:00:00','P2','A','01','010102',5,5,'3','1','0',''),"
    "('IF-1',5,'2026-03-02 00:00:00','P1','','01','010101',1,0.4,'2','1','0','B1'),"
    "('IF-1',6,'2026-03-02 00:00:00','P1','','01','010101',6,6,'3','1','0','C1'),"
    "('IF-1',7,'2026-03-02 00:00:00','P2','A','01','010102',1,0,'1','1','0',''),"
    "('IF-1',9,'2026-03-02 00:00:00','P2','A','01','010102',2,0,'4','1','0',''),"
    "('IF-2',8,'2026-04-05 00:00:00','P1','','01','010101',1,0,'0','1','0','D1'),"
    "('IF-2',8,'2026-04-05 00:00:00','P1','','01','010101',2,0,'0','1','0','D2')";
// The lots recorded when line 6 was confirmed.
constexpr const char* kRecordedLots =
    "INSERT INTO t_input_detail (orderno,indexno,subindex,item_code,item_type,stock_no,cell_no,lotno,denotenum,"
    "realnum,status,typeflag) VALUES "
    "('IF-1',6,1,'P1','','01','010101','R1',6,5,'3','0'),('IF-1',6,2,'P1','','01','010101','R2',0,1,'3','0')";

template <class Param>
class IFactTest : public ScreenTest<Frm_IFact, Param> {
protected:
    void SetUp() override
    {
        ScreenTest<Frm_IFact, Param>::SetUp();
        if (!this->db_) return;
        this->setSettings("DEBUG=1");
        // Lines in line order.
        this->db_->exec("UPDATE t_stock SET callout = '11'");
        this->db_->exec(partRow("P1", "", "01", "010101", "1"));
        this->db_->exec(partRow("P2", "A", "01", "010102", "0"));
    }
    void storeOrders() const
    {
        this->db_->exec(kOrders);
        this->db_->exec(kRecordedLots);
    }
    Frm_IFact& openOrder(const std::string& number, const std::string& level = "0")
    {
        Frm_IFact& s = this->open(level);
        typeOrder(number);
        return s;
    }
    void typeOrder(const std::string& number)
    {
        auto* box = this->template control<QComboBox>("cmb_DJ");
        box->setFocus();
        box->setEditText(QString::fromStdString(number));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }
    // The first row of a line, or of a line's lot.
    int rowOf(const std::string& line, const std::string& lot = "\x01") const
    {
        for (int r = 1; r < this->grid().rows(); ++r)
            if (this->grid().textMatrix(r, kLine) == line && (lot == "\x01" || this->grid().textMatrix(r, kLot) == lot))
                return r;
        return -1;
    }
    // The lot row under an expanded line.
    int lotRowOf(const std::string& line, const std::string& lot) const
    {
        for (int r = 1; r < this->grid().rows(); ++r)
            if (this->grid().textMatrix(r, kLine) == line && this->grid().textMatrix(r, kLot) == lot &&
                !this->grid().cellData(r, kExpand).empty() && this->grid().textMatrix(r, kCode).empty())
                return r;
        return -1;
    }
    void expandLine(const std::string& line)
    {
        this->grid().setRow(rowOf(line));
        QTest::mouseClick(this->template control<QPushButton>("Cmd_Expand"), Qt::LeftButton);
    }
    void openCell(int row, int col)
    {
        this->grid().setFocus();
        this->grid().setCurrentIndex(this->grid().gridModel().index(row - 1, col));
        QTest::keyClick(&this->grid(), Qt::Key_Space);
    }
    QLineEdit* text() const { return this->template control<QLineEdit>("edt_List"); }
    QComboBox* list() const { return this->template control<QComboBox>("cmb_List1"); }
    // The entry a lot row shows.
    const LotEntry& entryOf(int row) const
    {
        return this->screen_->lots()[std::stoul(this->grid().cellData(row, kExpand))];
    }
    const LotEntry* entryByLot(const std::string& line, const std::string& lot) const
    {
        const LotTable& lots = this->screen_->lots();
        for (std::size_t i = 1; i < lots.size(); ++i)
            if (lots[i].IndexNo == line && lots[i].LotNo == lot) return &lots[i];
        return nullptr;
    }
    void clickCell(int row, int col)
    {
        QTest::mouseClick(this->grid().viewport(), Qt::LeftButton, {},
                          this->grid().cellRect(row, col).topLeft() + QPoint(4, 4));
    }
    void current(int row, int col)
    {
        this->grid().setFocus();
        this->grid().setCurrentIndex(this->grid().gridModel().index(row - 1, col));
    }
    bool saveOffered() const { return this->template control<QPushButton>("SCmd_Confirm")->isEnabled(); }
    // A click where the user's pointer lands: on whatever widget lies on
    // top of the cell (the frozen columns' overlay over columns 0 and 1).
    void clickAsUser(int row, int col, bool twice = false)
    {
        QWidget& window = *this->grid().window();
        const QPoint at = this->grid().viewport()->mapTo(&window, this->grid().cellRect(row, col).center());
        QWidget* top = window.childAt(at);
        ASSERT_NE(top, nullptr);
        if (twice)
            QTest::mouseDClick(top, Qt::LeftButton, {}, top->mapFrom(&window, at));
        else
            QTest::mouseClick(top, Qt::LeftButton, {}, top->mapFrom(&window, at));
    }
};

using IFact = IFactTest<Dialect>;

// How a loaded line shows its state.
struct StatusCase {
    const char* name;
    const char* line;
    const char* word;
    CellCheck box;
    platform::ui::VbColor colour;  // of the code
    const char* mark;
    const char* denote;
    const char* real;
};

const StatusCase kStatusCases[] = {
    {"Open", "1", "未処理", CellCheck::Unchecked, platform::ui::kNoColor, "", "4.000", ""},
    {"OpenLots", "2", "未処理", CellCheck::Unchecked, platform::ui::kNoColor, "+", "5.000", ""},
    {"Saved", "3", "保存済", CellCheck::Checked, 0xFF0000, "", "4.000", "4.000"},
    {"SavedLots", "5", "保存済", CellCheck::Checked, 0xFF0000, "+", "1.000", "0.400"},
    {"Finished", "4", "入庫済", CellCheck::None, 0x808080, "", "5.000", "5.000"},
    {"FinishedLots", "6", "入庫済", CellCheck::None, 0x808080, "+", "6.000", "6.000"},
    {"Sent", "7", "送信済", CellCheck::None, 0xB58D06, "", "1.000", ""},
    {"Inspecting", "9", "検品中", CellCheck::None, 0xB58D06, "", "2.000", "0.000"},
};

void PrintTo(const StatusCase& c, std::ostream* os)
{
    *os << c.name;
}

class IFactStatus : public IFactTest<std::tuple<Dialect, StatusCase>> {};

TEST_P(IFactStatus, ALoadedLineShowsItsStateWordColourAndBox)
{
    const StatusCase& c = std::get<1>(GetParam());
    storeOrders();
    openOrder("IF-1");
    const int r = rowOf(c.line);
    ASSERT_GT(r, 0);
    EXPECT_EQ(grid().textMatrix(r, kStatusWord), c.word);
    EXPECT_EQ(grid().cellCheck(r, kNo), c.box);
    EXPECT_EQ(grid().cellForeColor(r, kCode), c.colour);
    EXPECT_EQ(grid().textMatrix(r, kExpand), c.mark);
    EXPECT_EQ(grid().textMatrix(r, kDenote), c.denote);
    EXPECT_EQ(grid().textMatrix(r, kReal), c.real);
    EXPECT_EQ(grid().rowData(r), 0);
    EXPECT_EQ(grid().rows(), 9) << "one row per line, every line collapsed";
}

STOCK_CASES_ON_BOTH(IFactStatus, kStatusCases);

TEST_P(IFact, AnOrderIsPickedFromTheListOrTyped)
{
    storeOrders();
    Frm_IFact& s = open();
    auto* box = control<QComboBox>("cmb_DJ");
    ASSERT_EQ(box->count(), 2);
    auto* stock = control<QComboBox>("cmb_Stock");
    stock->setCurrentIndex(1);
    box->setFocus();
    box->setCurrentIndex(1);
    emit box->activated(1);
    EXPECT_EQ(s.LoadedOrderNo(), "IF-2");
    EXPECT_EQ(grid().rows(), 3) << "the two planned lots of line 8 come as two rows";
    EXPECT_EQ(control<kit::DatePicker>("DTP_ZsDate")->date(), QDate(2026, 4, 5));
    EXPECT_EQ(stock->currentIndex(), 0) << "a choice resets the warehouse filter";
    EXPECT_FALSE(control<kit::DatePicker>("DTP_ZsDate")->isEnabled());

    typeOrder("IF-1");
    EXPECT_EQ(s.LoadedOrderNo(), "IF-1");
    EXPECT_EQ(grid().rows(), 9);
    EXPECT_EQ(control<kit::DatePicker>("DTP_ZsDate")->date(), QDate(2026, 3, 2));
    EXPECT_TRUE(control<QPushButton>("SCmd_Save")->isEnabled());
    EXPECT_FALSE(saveOffered());

    typeOrder("NONE");
    EXPECT_EQ(s.LoadedOrderNo(), "NONE");
    EXPECT_EQ(grid().rows(), 1);
    EXPECT_EQ(s.lots().size(), 1u);
    EXPECT_EQ(control<kit::DatePicker>("DTP_ZsDate")->date(), kit::DatePicker().date());
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_P(IFact, OneLineAndAllLinesExpandAndCollapse)
{
    storeOrders();
    Frm_IFact& s = openOrder("IF-1");
    expandLine("2");
    const int head = rowOf("2");
    ASSERT_EQ(grid().textMatrix(head, kExpand), "-");
    ASSERT_EQ(grid().textMatrix(head + 1, kLine), "2");
    EXPECT_EQ(grid().textMatrix(head + 1, kCode), "") << "a lot row shows no part";
    EXPECT_EQ(grid().cellCheck(head + 1, kExpand), CellCheck::Unchecked);
    EXPECT_EQ(grid().textMatrix(head + 1, kDenote), "5.000");
    EXPECT_EQ(entryOf(head + 1).GridRow, head + 1);
    EXPECT_EQ(grid().cellData(head + 1, kNo), std::to_string(entryOf(head + 1).Serial));
    const std::size_t index = std::stoul(grid().cellData(head + 1, kExpand));
    expandLine("2");
    EXPECT_EQ(grid().textMatrix(head, kExpand), "+");
    EXPECT_EQ(grid().rows(), 9);
    EXPECT_EQ(s.lots()[index].GridRow, 0) << "a hidden lot has no row";

    // One expanded line turns the pass into a collapse.
    expandLine("5");
    EXPECT_TRUE(s.expandAllMode());
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_F9);
    EXPECT_EQ(grid().rows(), 9);
    for (const char* line : {"2", "5", "6"}) EXPECT_EQ(grid().textMatrix(rowOf(line), kExpand), "+") << line;
    EXPECT_TRUE(s.expandAllMode()) << "the next pass expands";
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_F9);
    for (const char* line : {"2", "5", "6"}) EXPECT_EQ(grid().textMatrix(rowOf(line), kExpand), "-") << line;
    EXPECT_EQ(grid().rows(), 9 + 1 + 1 + 2) << "line 6 shows its two recorded lots";
    EXPECT_FALSE(s.expandAllMode());
    EXPECT_EQ(control<QPushButton>("cmd_AllExpand")->text(), "全て展開(F9)");
    for (int r = 1; r < grid().rows(); ++r)
        if (!grid().textMatrix(r, kCode).empty() || grid().cellData(r, kExpand).empty())
            continue;
        else
            EXPECT_EQ(entryOf(r).GridRow, r) << "row " << r;
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_F9);
    EXPECT_EQ(grid().rows(), 9);
}

// A finished line shows what its confirmation recorded, every lot counted;
// its planned lot leaves every line.
TEST_P(IFact, AFinishedLineShowsItsRecordedLots)
{
    storeOrders();
    openOrder("IF-1");
    expandLine("6");
    const int r1 = lotRowOf("6", "R1"), r2 = lotRowOf("6", "R2");
    ASSERT_GT(r1, 0);
    ASSERT_GT(r2, 0);
    EXPECT_EQ(lotRowOf("6", "C1"), -1);
    for (int r : {r1, r2}) {
        EXPECT_EQ(grid().cellCheck(r, kExpand), CellCheck::Checked);
        EXPECT_TRUE(entryOf(r).Counted);
        EXPECT_EQ(grid().textMatrix(r, kStatusWord), "入庫済");
    }
    EXPECT_EQ(grid().textMatrix(r1, kReal), "5.000");
    EXPECT_EQ(entryByLot("6", "C1"), nullptr);
    EXPECT_NE(entryByLot("0", "C1"), nullptr) << "the planned lot is kept, detached";
    // A finished lot's box is not the user's to change.
    clickCell(r1, kExpand);
    EXPECT_EQ(grid().cellCheck(r1, kExpand), CellCheck::Checked);
    EXPECT_FALSE(saveOffered());
}

// 0.4 received counts: the saved quantity is taken as it is, not rounded.
TEST_P(IFact, ASavedLotBelowOneCountsByItsExactQuantity)
{
    storeOrders();
    openOrder("IF-1");
    const LotEntry* b1 = entryByLot("5", "B1");
    ASSERT_NE(b1, nullptr);
    EXPECT_DOUBLE_EQ(b1->RealNum, 0.4);
    EXPECT_TRUE(b1->Counted);
    const LotEntry* open = entryByLot("2", "");
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->Counted);
    EXPECT_EQ(open->RealNum, 0) << "an open lot has no result yet";
    EXPECT_EQ(open->ProcFlag, "0") << "warehouse 01 is a flat shelf";
    EXPECT_EQ(open->StockNo, "01");
    EXPECT_EQ(open->CellNo, "010101");
    EXPECT_DOUBLE_EQ(open->DenoteNum, 5);
}

// Column 0 chooses the line, and its lots follow: the line's result is
// what its counted lots hold.
TEST_P(IFact, AClickInColumnZeroCarriesTheLotsAndTheLineTotal)
{
    storeOrders();
    openOrder("IF-1");
    expandLine("5");
    const int head = rowOf("5"), lot = lotRowOf("5", "B1");
    ASSERT_GT(lot, head);
    clickCell(head, kNo);
    EXPECT_EQ(grid().cellCheck(head, kNo), CellCheck::Unchecked);
    EXPECT_EQ(grid().cellCheck(lot, kExpand), CellCheck::Unchecked);
    EXPECT_FALSE(entryOf(lot).Counted);
    EXPECT_EQ(grid().textMatrix(head, kReal), "0");
    clickCell(head, kNo);
    EXPECT_EQ(grid().cellCheck(head, kNo), CellCheck::Checked);
    EXPECT_TRUE(entryOf(lot).Counted);
    EXPECT_EQ(grid().textMatrix(head, kReal), "0.4");

    // A finished line is not chosen.
    clickCell(rowOf("4"), kNo);
    EXPECT_EQ(grid().cellCheck(rowOf("4"), kNo), CellCheck::None);
    EXPECT_FALSE(saveOffered()) << "choosing a line is no edit";

    // A lot's own box marks the line changed.
    expandLine("2");
    const int open = lotRowOf("2", "");
    clickCell(open, kExpand);
    EXPECT_TRUE(entryOf(open).Counted);
    EXPECT_EQ(grid().rowData(rowOf("2")), 2);
    EXPECT_TRUE(saveOffered());
    EXPECT_EQ(grid().textMatrix(rowOf("2"), kReal), "0");
}

// A value typed into a cell, and what it leaves: the box shown, the cell,
// the line's total and the lot's entry.
struct TypedCase {
    const char* name;
    const char* line;
    bool lotRow;  // the line's lot row (expanded first), else its main row
    int col;
    const char* level;
    const char* typed;
    bool opens;
    const char* message;  // empty: none
    bool refused;
    const char* cell;   // "{y}" stands for this year
    const char* total;  // the main row's result afterwards (lot rows)
    double realNum;     // the lot's entry (lot rows)
    const char* lotNo;
    const char* period;
};

const TypedCase kTypedCases[] = {
    {"LettersAreNoQuantity", "2", true, kReal, "0", "abc", true, "半角数字を入力してください。", true, "", "", 0, "",
     ""},
    {"ANegativeQuantityIsRefusedSilently", "2", true, kReal, "0", "-5", true, "", true, "", "", 0, "", ""},
    {"AboveTheLargestIsTooLarge", "2", true, kReal, "0", "1E9", true, "入力した数字が大きすぎます！", true, "", "", 0,
     "", ""},
    // The editor holds eight characters: a ninth digit is not typed.
    {"ANinthDigitIsNotTyped", "2", true, kReal, "0", "100000000", true, "", false, "10000000.000", "10000000.000", 1e7,
     "", ""},
    {"AQuantityCountsTheLot", "2", true, kReal, "0", "7", true, "", false, "7.000", "7.000", 7, "", ""},
    {"AnEmptyQuantityOnASavedLot", "5", true, kReal, "0", "", true, "", false, "", "0.000", 0, "B1", ""},
    {"ALot", "2", true, kLot, "0", "N-1", true, "", false, "N-1", "", 0, "N-1", ""},
    {"AnotherLinesLot", "2", true, kLot, "0", "B1", true, "", false, "B1", "", 0, "B1", ""},
    {"FourDigitsAreAMonthAndDay", "2", true, kPeriod, "0", "0115", true, "", false, "{y}/01/15", "", 0, "", "{y}0115"},
    {"EightDigitsAreADate", "2", true, kPeriod, "0", "20261231", true, "", false, "2026/12/31", "", 0, "", "20261231"},
    {"AnInvalidExpiryIsNone", "2", true, kPeriod, "0", "abc", true, "日付に不正な文字が含まれています！", false, "", "",
     0, "", ""},
    {"ASimpleLinesQuantity", "1", false, kReal, "1", "3", true, "", false, "3.000", "", 0, "", ""},
    {"ASimpleLinesExpiry", "1", false, kPeriod, "1", "20270102", true, "", false, "2027/01/02", "", 0, "", ""},
    {"AGeneralUserOnAFinishedLine", "4", false, kReal, "1", "9", false, "", false, "5.000", "", 0, "", ""},
    {"AnAdministratorOnAFinishedLine", "4", false, kReal, "0", "9", true, "", false, "9.000", "", 0, "", ""},
    {"NoLotOnASimpleLine", "1", false, kLot, "0", "X", false, "", false, "", "", 0, "", ""},
    {"NoEditOnALotLinesMainRow", "2", false, kReal, "0", "1", false, "", false, "", "", 0, "", ""},
    {"NoEditOnASentLine", "7", false, kReal, "0", "1", false, "", false, "", "", 0, "", ""},
};

void PrintTo(const TypedCase& c, std::ostream* os)
{
    *os << c.name;
}

class IFactTyped : public IFactTest<std::tuple<Dialect, TypedCase>> {};

std::string withYear(std::string text)
{
    const std::size_t at = text.find("{y}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(QDate::currentDate().year()));
    return text;
}

TEST_P(IFactTyped, TheValueLeavesTheCellTheTotalAndTheLot)
{
    const TypedCase& c = std::get<1>(GetParam());
    storeOrders();
    openOrder("IF-1", c.level);
    if (c.lotRow) expandLine(c.line);
    const int row = c.lotRow ? rowOf(c.line) + 1 : rowOf(c.line);
    openCell(row, c.col);
    ASSERT_EQ(text()->isVisible(), c.opens);
    if (!c.opens) {
        EXPECT_FALSE(saveOffered());
        return;
    }
    const std::string before = grid().textMatrix(row, c.col);
    if (c.message[0]) boxes_.then(Button::Ok);
    text()->selectAll();
    QTest::keyClicks(text(), c.typed);
    if (std::string(c.typed).empty()) QTest::keyClick(text(), Qt::Key_Delete);
    QTest::keyClick(text(), Qt::Key_Return);
    EXPECT_EQ(boxTexts(), c.message[0] ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    EXPECT_TRUE(saveOffered()) << "a changed cell marks its line, taken or refused";
    EXPECT_EQ(grid().rowData(rowOf(c.line)), 2);
    EXPECT_EQ(grid().cellCheck(rowOf(c.line), kNo), CellCheck::Checked) << "and chooses it";
    if (c.refused) {
        EXPECT_TRUE(text()->isVisible()) << "a refusal keeps the editor on its cell";
        EXPECT_EQ(text()->text().toStdString(), before) << "showing the cell's value";
        EXPECT_EQ(grid().textMatrix(row, c.col), before);
        QTest::keyClick(text(), Qt::Key_Escape);
    } else if (QWidget* next = QApplication::focusWidget(); next && next != &grid()) {
        QTest::keyClick(next, Qt::Key_Escape);
    }
    EXPECT_EQ(grid().textMatrix(row, c.col), withYear(c.cell));
    if (!c.lotRow) return;
    EXPECT_EQ(grid().textMatrix(rowOf(c.line), kReal), c.total);
    const LotEntry& e = entryOf(row);
    EXPECT_DOUBLE_EQ(e.RealNum, c.realNum);
    EXPECT_EQ(e.Counted, c.realNum > 0);
    EXPECT_EQ(grid().cellCheck(row, kExpand), c.realNum > 0 ? CellCheck::Checked : CellCheck::Unchecked);
    EXPECT_EQ(e.LotNo, c.lotNo);
    EXPECT_EQ(e.Period, withYear(c.period));
}

STOCK_CASES_ON_BOTH(IFactTyped, kTypedCases);

// Two live lots of a line never share a number, typed with blanks or not.
TEST_P(IFact, ALotNumberOfTheSameLineIsRefused)
{
    storeOrders();
    openOrder("IF-2");
    expandLine("8");
    const int d1 = lotRowOf("8", "D1");
    ASSERT_GT(d1, 0);
    const std::string refusal = "指定のロットNoはすでに存在しています！";
    for (const char* typed : {"D2", " D2 "}) {
        openCell(d1, kLot);
        ASSERT_TRUE(text()->isVisible());
        boxes_.then(Button::Ok);
        text()->selectAll();
        QTest::keyClicks(text(), typed);
        QTest::keyClick(text(), Qt::Key_Return);
        EXPECT_EQ(boxTexts().back(), refusal) << typed;
        EXPECT_EQ(entryOf(d1).LotNo, "D1");
        QTest::keyClick(text(), Qt::Key_Escape);
    }
    openCell(d1, kLot);
    text()->selectAll();
    QTest::keyClicks(text(), " D3");
    QTest::keyClick(text(), Qt::Key_Return);
    EXPECT_EQ(entryOf(d1).LotNo, " D3") << "stored as typed";
    EXPECT_EQ(boxTexts().size(), 2u);
}

// Enter without a change moves on and marks nothing; Esc never marks.
TEST_P(IFact, EnterWithoutAChangeMovesOnAndEscapeDropsTheValue)
{
    storeOrders();
    openOrder("IF-1");
    expandLine("2");
    const int lot = rowOf("2") + 1;
    openCell(lot, kReal);
    QTest::keyClick(text(), Qt::Key_Return);
    EXPECT_TRUE(text()->isVisible());
    EXPECT_EQ(grid().col(), kLot) << "a lot row's quantity goes on to its lot";
    QTest::keyClicks(text(), "ZZ");
    QTest::keyClick(text(), Qt::Key_Escape);
    EXPECT_EQ(grid().textMatrix(lot, kLot), "");
    EXPECT_FALSE(saveOffered());
    EXPECT_EQ(grid().rowData(rowOf("2")), 0);
}

// No and Cancel to the unsaved-changes question: Cancel keeps the order
// and its edits, No drops them; nothing reaches the database either way.
TEST_P(IFact, TheUnsavedChangesQuestionAnsweredNoAndCancel)
{
    storeOrders();
    const auto before = snapshot();
    const auto lotsBefore = db_->query("SELECT * FROM t_input_detail ORDER BY indexno, subindex");
    Frm_IFact& s = openOrder("IF-1");
    const int line1 = rowOf("1");
    openCell(line1, kReal);
    text()->selectAll();
    QTest::keyClicks(text(), "3");
    QTest::keyClick(text(), Qt::Key_Return);
    if (QWidget* next = QApplication::focusWidget(); next && next != &grid()) QTest::keyClick(next, Qt::Key_Escape);
    ASSERT_TRUE(saveOffered());

    boxes_.then(Button::Cancel);
    typeOrder("IF-2");
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"変更のデータが保存されていません。保存しますか？"});
    EXPECT_EQ(s.LoadedOrderNo(), "IF-1");
    EXPECT_EQ(control<QComboBox>("cmb_DJ")->currentText(), "IF-1");
    EXPECT_EQ(grid().textMatrix(line1, kReal), "3.000") << "the edit stays";

    boxes_.then(Button::Cancel);
    QTest::mouseClick(control<QPushButton>("Cmd_Search"), Qt::LeftButton);
    EXPECT_EQ(boxTexts().size(), 2u);
    EXPECT_EQ(grid().textMatrix(line1, kReal), "3.000");
    EXPECT_TRUE(control<QPushButton>("Cmd_Search")->isEnabled());

    boxes_.then(Button::No);
    typeOrder("IF-2");
    EXPECT_EQ(boxTexts().size(), 3u);
    EXPECT_EQ(s.LoadedOrderNo(), "IF-2");
    EXPECT_FALSE(saveOffered());
    typeOrder("IF-1");
    EXPECT_EQ(boxTexts().size(), 3u) << "nothing left to ask about";
    EXPECT_EQ(grid().textMatrix(line1, kReal), "") << "the edit went";
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(db_->query("SELECT * FROM t_input_detail ORDER BY indexno, subindex"), lotsBefore);
}

// The search narrows the lines to one warehouse; the lot table keeps the
// order's lots of every warehouse.
TEST_P(IFact, TheSearchShowsOneWarehousesLines)
{
    storeOrders();
    db_->exec(partRow("P3", "", "02", "B1", "0"));
    db_->exec(
        "INSERT INTO t_input (orderno,indexno,item_code,item_type,stock_no,cell_no,denotenum,status,procflag,typeflag,"
        "lotno) VALUES ('IF-1',10,'P3','','02','B1',1,'0','1','0','')");
    Frm_IFact& s = openOrder("IF-1");
    ASSERT_EQ(grid().rows(), 10);
    auto* stock = control<QComboBox>("cmb_Stock");
    stock->setCurrentIndex(stock->findText("02", Qt::MatchStartsWith));
    ASSERT_GT(stock->currentIndex(), 0);
    QTest::mouseClick(control<QPushButton>("Cmd_Search"), Qt::LeftButton);
    ASSERT_EQ(grid().rows(), 2);
    EXPECT_EQ(grid().textMatrix(1, kCode), "P3");
    EXPECT_EQ(grid().textMatrix(1, kExpand), "+") << "a free-location warehouse's line has lots";
    EXPECT_NE(entryByLot("5", "B1"), nullptr);
    EXPECT_TRUE(s.expandAllMode());
}

// A list query the database refuses: its message, an empty grid, the
// order still loaded, nothing written.
TEST_P(IFact, ARefusedListLeavesAnEmptyGridAndItsMessage)
{
    storeOrders();
    db_->exec("DROP TABLE t_reason");
    const auto before = snapshot();
    boxes_.then(Button::Ok);
    Frm_IFact& s = openOrder("IF-1");
    ASSERT_FALSE(boxes_.shown().empty());
    EXPECT_EQ(boxes_.shown()[0].title.find("SQLコマンド実行エラー") != std::string::npos ||
                  boxes_.shown()[0].text.find("t_reason") != std::string::npos,
              true)
        << boxes_.shown()[0].title << " / " << boxes_.shown()[0].text;
    EXPECT_EQ(grid().rows(), 1);
    EXPECT_EQ(s.LoadedOrderNo(), "IF-1");
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_F9);
    QTest::keyClick(&grid(), Qt::Key_Space);
    EXPECT_EQ(snapshot(), before);
}

// The warehouse list holds the warehouses of the line's kind of goods; a
// choice brings its first cell and its kind word, into the lot too.
TEST_P(IFact, AChosenWarehouseBringsItsFirstCell)
{
    storeOrders();
    openOrder("IF-1");
    expandLine("2");
    const int lot = rowOf("2") + 1;
    openCell(lot, kStock);
    ASSERT_TRUE(list()->isVisible());
    std::vector<std::string> items;
    for (int i = 0; i < list()->count(); ++i) items.push_back(list()->itemText(i).toStdString());
    std::vector<std::string> want;
    for (const auto& row : platform::testing::oracleQuery(
             root_, *db_,
             "SELECT stockno FROM t_stock WHERE flag1 = (SELECT flag1 FROM t_stock WHERE stockno = '01') "
             "ORDER BY stockno"))
        want.push_back(row.at(0));
    EXPECT_EQ(items, want);
    EXPECT_EQ(list()->currentText(), "01");
    const int at = list()->findText("02");
    ASSERT_GE(at, 0);
    list()->setCurrentIndex(at);
    emit list()->activated(at);
    QTest::keyClick(list(), Qt::Key_Return);
    if (QWidget* next = QApplication::focusWidget(); next && next != &grid()) QTest::keyClick(next, Qt::Key_Escape);
    EXPECT_EQ(grid().textMatrix(lot, kStock), "02");
    EXPECT_EQ(grid().textMatrix(lot, kKind), "部品");
    EXPECT_EQ(entryOf(lot).StockNo, "02");
    EXPECT_EQ(entryOf(lot).CellNo, grid().textMatrix(lot, kCell));
    EXPECT_TRUE(saveOffered());
}

// The cell list of each location kind and mixing mode: the cells the
// item may go into, less those that other open lines take, against a
// query written here; where none is left, the message word for word.
struct CellCase {
    const char* name;
    const char* cellflag;
    const char* mixflag;
    const char* candidates;  // the cells by the rules, as a query on warehouse WM
    const char* held;        // the rule that leaves an other line's row's cell out
    const char* noCell;      // the message when none is left (empty: some are)
};

constexpr const char* kFreeCells = "SELECT cellno FROM t_total WHERE stock_no = 'WM'";
constexpr const char* kEmptyCells =
    "SELECT cellno FROM t_total t WHERE stock_no = 'WM' AND NOT EXISTS "
    "(SELECT 1 FROM t_detail d WHERE d.stock_no = t.stock_no AND d.cellno = t.cellno)";
constexpr const char* kEmptyOrQ1 =
    "SELECT cellno FROM t_total t WHERE stock_no = 'WM' AND NOT EXISTS (SELECT 1 FROM t_detail d WHERE d.stock_no = "
    "t.stock_no AND d.cellno = t.cellno AND NOT (d.item_code = 'Q1' AND d.item_type = ''))";
constexpr const char* kOwnCell = "SELECT cellno FROM t_item WHERE code = 'Q1' AND type = ''";
constexpr const char* kOwnCellOfLot =
    "SELECT cellno FROM t_item i WHERE code = 'Q1' AND type = '' AND (NOT EXISTS (SELECT 1 FROM t_detail d WHERE "
    "d.item_code = 'Q1' AND d.item_type = '') OR EXISTS (SELECT 1 FROM t_detail d WHERE d.item_code = 'Q1' AND "
    "d.item_type = '' AND d.lotno = 'L1'))";
constexpr const char* kOtherItemOrLot = "(i.item_code <> 'Q1' OR i.item_type <> '' OR i.lotno <> 'L1')";
constexpr const char* kOtherItem = "(i.item_code <> 'Q1' OR i.item_type <> '')";

const CellCase kCellCases[] = {
    {"FreeMixing", "1", "1", kFreeCells, "1 = 0", ""},
    {"FreeMixingByLot", "1", "2", kEmptyOrQ1, kOtherItem, ""},
    {"FreeNoMixing", "1", "0", kEmptyCells, kOtherItemOrLot, ""},
    {"FixedNoMixing", "0", "0", kOwnCellOfLot, kOtherItemOrLot,
     "利用可能の棚はありません！　倉庫番号「WM」、固定棚、混載しない。"},
    {"FixedMixing", "0", "1", kOwnCell, "1 = 0", ""},
    {"FixedMixingByLot", "0", "2", kOwnCell, kOtherItem,
     "利用可能の棚はありません！　倉庫番号「WM」、固定棚、混載する（ロット）。"},
};

void PrintTo(const CellCase& c, std::ostream* os)
{
    *os << c.name;
}

class IFactCells : public IFactTest<std::tuple<Dialect, CellCase>> {};

TEST_P(IFactCells, TheListIsTheRulesCellsLessThoseOtherLinesTake)
{
    const CellCase& c = std::get<1>(GetParam());
    db_->exec(std::string("INSERT INTO t_stock (stockno,name,type,cellflag,mixflag,flag1,callout) VALUES "
                          "('WM','試験','2','") +
              c.cellflag + "','" + c.mixflag + "','0','11')");
    db_->exec(partRow("Q1", "", "WM", "A01", "1"));
    db_->exec(partRow("Q9", "", "WM", "A03", "0"));
    db_->exec(
        "INSERT INTO t_total (stock_no,cellno,mixno,item_code,item_type) VALUES ('WM','A01','1','',''),"
        "('WM','A02','1','',''),('WM','A03','1','',''),('WM','A04','1','',''),('WM','A05','1','','')");
    db_->exec(detailRow("WM", "A02", "Q1", "", "X", "3"));
    db_->exec(detailRow("WM", "A03", "Q9", "", "", "2"));
    // Line 1 is edited; line 2 holds the same item and lot, line 3 another
    // item, line 4 another lot, line 5 is finished.
    db_->exec(
        "INSERT INTO t_input (orderno,indexno,item_code,item_type,stock_no,cell_no,denotenum,status,procflag,"
        "typeflag,lotno) VALUES ('IC',1,'Q1','','WM','',1,'0','1','0','L1'),"
        "('IC',2,'Q1','','WM','A04',1,'0','1','0','L1'),('IC',3,'Q9','','WM','A01',1,'2','1','0','Z'),"
        "('IC',4,'Q1','','WM','A02',1,'0','1','0','L2'),('IC',5,'Q9','','WM','A05',1,'3','1','0','')");
    openOrder("IC");
    expandLine("1");
    const int lot = rowOf("1") + 1;
    ASSERT_EQ(grid().textMatrix(lot, kLot), "L1");
    const std::string sql = std::string("SELECT cellno FROM (") + c.candidates +
                            ") c WHERE cellno NOT IN (SELECT i.cell_no FROM t_input i WHERE i.orderno = 'IC' AND "
                            "i.indexno <> 1 AND i.stock_no = 'WM' AND i.status < '3' AND i.cell_no <> '' AND " +
                            c.held + ") ORDER BY cellno";
    std::vector<std::string> want;
    for (const auto& row : platform::testing::oracleQuery(root_, *db_, sql)) want.push_back(row.at(0));
    if (c.noCell[0]) boxes_.then(Button::Ok);
    openCell(lot, kCell);
    if (c.noCell[0]) {
        ASSERT_TRUE(want.empty());
        EXPECT_FALSE(list()->isVisible());
        EXPECT_EQ(boxTexts(), std::vector<std::string>{c.noCell});
        EXPECT_EQ(grid().textMatrix(lot, kCell), "");
        return;
    }
    ASSERT_TRUE(list()->isVisible());
    ASSERT_FALSE(want.empty());
    std::vector<std::string> items;
    for (int i = 0; i < list()->count(); ++i) items.push_back(list()->itemText(i).toStdString());
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, want);
    EXPECT_EQ(list()->currentIndex(), 0) << "the first candidate is proposed";
    // A choice takes the listed cell into the row and its lot.
    list()->setCurrentIndex(list()->count() - 1);
    emit list()->activated(list()->count() - 1);
    const std::string chosen = list()->currentText().toStdString();
    QTest::keyClick(list(), Qt::Key_Return);
    if (QWidget* next = QApplication::focusWidget(); next && next != &grid()) QTest::keyClick(next, Qt::Key_Escape);
    EXPECT_EQ(grid().textMatrix(lot, kCell), chosen);
    EXPECT_EQ(entryOf(lot).CellNo, chosen);
    EXPECT_TRUE(boxes_.shown().empty());
}

STOCK_CASES_ON_BOTH(IFactCells, kCellCases);

// The order list is read again each time it drops down; the typed text
// stays.
TEST_P(IFact, TheOrderListIsReadAgainWhenItDropsDown)
{
    storeOrders();
    open();
    auto* box = control<QComboBox>("cmb_DJ");
    ASSERT_EQ(box->count(), 2);
    db_->exec(
        "INSERT INTO t_input (orderno,indexno,item_code,item_type,stock_no,cell_no,denotenum,status,procflag,typeflag,"
        "lotno) VALUES ('IF-3',1,'P2','A','01','010102',1,'5','1','0',''),('UR-1',1,'P2','A','01','010102',1,'0','1',"
        "'2','')");
    box->setFocus();
    box->setEditText("IF");
    // F4 belongs to the result list at the form; Alt+Down drops the list.
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i).toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"IF-1", "IF-2", "IF-3"})) << "planned orders, whatever their state";
    EXPECT_EQ(box->currentText(), "IF");
    EXPECT_EQ(screen_->LoadedOrderNo(), "") << "dropping the list down loads nothing";
}

// Typing in the cell editor narrows its list to the cells that begin with
// the text; a text no cell begins with empties it. An empty cell takes the
// first listed cell at Enter; a filled one keeps its cell unless one is
// chosen in the list.
TEST_P(IFact, TypingNarrowsTheCellList)
{
    db_->exec(
        "INSERT INTO t_stock (stockno,name,type,cellflag,mixflag,flag1,callout) VALUES ('WM','試験','2','1','1','0',"
        "'11')");
    db_->exec(partRow("Q1", "", "WM", "A01", "1"));
    db_->exec(
        "INSERT INTO t_total (stock_no,cellno,mixno,item_code,item_type) VALUES ('WM','A01','1','',''),"
        "('WM','A02','1','',''),('WM','B01','1','',''),('WM','B02','1','','')");
    db_->exec(
        "INSERT INTO t_input (orderno,indexno,item_code,item_type,stock_no,cell_no,denotenum,status,procflag,"
        "typeflag,lotno) VALUES ('IC',1,'Q1','','WM','',1,'0','1','0','L1')");
    openOrder("IC");
    expandLine("1");
    const int lot = rowOf("1") + 1;
    openCell(lot, kCell);
    ASSERT_TRUE(list()->isVisible());
    ASSERT_EQ(list()->count(), 4);
    list()->lineEdit()->selectAll();
    QTest::keyClicks(list()->lineEdit(), "B");
    std::vector<std::string> items;
    for (int i = 0; i < list()->count(); ++i) items.push_back(list()->itemText(i).toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"B01", "B02"}));
    EXPECT_EQ(list()->currentText(), "B");
    QTest::keyClicks(list()->lineEdit(), "Z");
    EXPECT_EQ(list()->count(), 0);
    EXPECT_EQ(list()->currentText(), "") << "the editor is emptied with its list";
    QTest::keyClicks(list()->lineEdit(), "B0");
    ASSERT_EQ(list()->count(), 2);
    QTest::keyClick(list()->lineEdit(), Qt::Key_Return);
    if (QWidget* next = QApplication::focusWidget(); next && next != &grid()) QTest::keyClick(next, Qt::Key_Escape);
    EXPECT_EQ(grid().textMatrix(lot, kCell), "B01") << "an empty cell takes the first listed cell";
    EXPECT_EQ(entryOf(lot).CellNo, "B01");

    openCell(lot, kCell);
    ASSERT_TRUE(list()->isVisible());
    EXPECT_EQ(list()->currentText(), "B01") << "the row's cell is proposed";
    list()->lineEdit()->selectAll();
    QTest::keyClicks(list()->lineEdit(), "A02");
    QTest::keyClick(list()->lineEdit(), Qt::Key_Return);
    if (QWidget* next = QApplication::focusWidget(); next && next != &grid()) QTest::keyClick(next, Qt::Key_Escape);
    EXPECT_EQ(grid().textMatrix(lot, kCell), "B01") << "typing alone is no choice";
    EXPECT_EQ(entryOf(lot).CellNo, "B01");
}

// Shift+Space chooses only the main row's own line; on a lot row it takes
// the lot in or out. A double click in column 0 opens nothing.
TEST_P(IFact, ShiftSpaceChoosesALineOrTakesALot)
{
    storeOrders();
    openOrder("IF-1");
    expandLine("5");
    const int head = rowOf("5"), lot = head + 1;
    grid().setFocus();
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().cellRect(head, kCode).center());
    QTest::keyClick(&grid(), Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(grid().cellCheck(head, kNo), CellCheck::Unchecked);
    EXPECT_EQ(grid().cellCheck(lot, kExpand), CellCheck::Checked) << "the lot rows keep theirs";
    EXPECT_TRUE(entryOf(lot).Counted);
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().cellRect(lot, kCode).center());
    QTest::keyClick(&grid(), Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(grid().cellCheck(lot, kExpand), CellCheck::Unchecked);
    EXPECT_FALSE(entryOf(lot).Counted);
    EXPECT_EQ(grid().textMatrix(head, kReal), "0");
    EXPECT_EQ(grid().cellCheck(head, kNo), CellCheck::Checked) << "taking a lot out marks its line changed and chosen";
    EXPECT_TRUE(saveOffered());

    // A finished line: nothing.
    const int finished = rowOf("4");
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().cellRect(finished, kCode).center());
    QTest::keyClick(&grid(), Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(grid().cellCheck(finished, kNo), CellCheck::None);
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, grid().cellRect(rowOf("1"), kNo).center());
    EXPECT_FALSE(text()->isVisible());
    EXPECT_FALSE(list()->isVisible());
}

// The expand button follows the current row: only lines with lots expand.
TEST_P(IFact, TheExpandButtonFollowsTheCurrentRow)
{
    storeOrders();
    openOrder("IF-1");
    auto* expand = control<QPushButton>("Cmd_Expand");
    grid().setCurrentIndex(grid().gridModel().index(rowOf("1") - 1, kCode));
    EXPECT_FALSE(expand->isEnabled()) << "a simple line in a fixed warehouse";
    grid().setCurrentIndex(grid().gridModel().index(rowOf("2") - 1, kCode));
    EXPECT_TRUE(expand->isEnabled());
    QTest::keyClick(&grid(), Qt::Key_F7);
    EXPECT_EQ(grid().textMatrix(rowOf("2"), kExpand), "-");
    grid().setCurrentIndex(grid().gridModel().index(rowOf("2"), kCode));
    EXPECT_TRUE(expand->isEnabled()) << "on a lot row too";
    QTest::keyClick(&grid(), Qt::Key_F7);
    EXPECT_EQ(grid().textMatrix(rowOf("2"), kExpand), "+") << "F7 on a lot row collapses its line";
    EXPECT_FALSE(control<QPushButton>("SCmd_Del")->isEnabled()) << "a main row is never deleted";
    EXPECT_TRUE(control<QPushButton>("Cmd_AddRow")->isEnabled()) << "a lot-managed line takes lots";
    grid().setCurrentIndex(grid().gridModel().index(rowOf("1") - 1, kCode));
    EXPECT_FALSE(control<QPushButton>("Cmd_AddRow")->isEnabled()) << "a simple line takes none";
}

// Enter on the grid walks the columns in entry order, the hidden type
// included, and from the status word on to the next row's code.
TEST_P(IFact, EnterOnTheGridWalksTheEntryColumns)
{
    storeOrders();
    openOrder("IF-1");
    grid().setFocus();
    grid().setCurrentIndex(grid().gridModel().index(0, kCode));
    std::vector<int> walked;
    for (int i = 0; i < 17; ++i) {
        QTest::keyClick(&grid(), Qt::Key_Return);
        walked.push_back(grid().col());
    }
    EXPECT_EQ(walked, (std::vector<int>{kType, kName, kDenote, kReal, kSupName, kStock, kCell, kReasonName, kPeriod,
                                        kLot, kMemo1, kMemo2, kMemo3, kMemo4, kStatusWord, kCode, kType}));
    EXPECT_EQ(grid().row(), 2);
}

// The clerk's mouse on the item row: "+" opens the line and "-" closes it,
// the box of column 0 chooses the line, and a double click on the result
// of a line without lots opens its editor.
TEST_P(IFact, TheMouseOnTheItemRowOpensTheLineAndTheEditor)
{
    storeOrders();
    openOrder("IF-1");
    const int head = rowOf("2");
    ASSERT_EQ(grid().textMatrix(head, kExpand), "+");
    clickAsUser(head, kExpand);
    EXPECT_EQ(grid().textMatrix(head, kExpand), "-");
    EXPECT_EQ(grid().textMatrix(head + 1, kLine), "2") << "the lot row is shown";
    clickAsUser(head, kExpand);
    EXPECT_EQ(grid().textMatrix(head, kExpand), "+");
    EXPECT_EQ(grid().rows(), 9);

    clickAsUser(head, kNo);
    EXPECT_EQ(grid().cellCheck(head, kNo), CellCheck::Checked);

    const int plain = rowOf("1");
    clickAsUser(plain, kReal, true);
    ASSERT_TRUE(text()->isVisible()) << "the result editor is open";
    QTest::keyClicks(text(), "4");
    QTest::keyClick(text(), Qt::Key_Return);
    EXPECT_EQ(grid().textMatrix(plain, kReal), "4.000");
    if (QWidget* next = QApplication::focusWidget(); next && next != &grid()) QTest::keyClick(next, Qt::Key_Escape);
}

// Typing on the result of a line begins its editing with what was typed;
// on a lot-tracked line, whose result is its lots' sum, the line opens and
// the typing goes to its open lot.
TEST_P(IFact, TypingOnTheItemRowsResultBeginsItsEditing)
{
    storeOrders();
    openOrder("IF-1");
    const int plain = rowOf("1");
    current(plain, kReal);
    QTest::keyClicks(&grid(), "3");
    ASSERT_TRUE(text()->isVisible());
    EXPECT_EQ(text()->text(), "3");
    QTest::keyClick(text(), Qt::Key_Return);
    EXPECT_EQ(grid().textMatrix(plain, kReal), "3.000");
    if (QWidget* next = QApplication::focusWidget(); next && next != &grid()) QTest::keyClick(next, Qt::Key_Escape);

    const int head = rowOf("2");
    current(head, kReal);
    QTest::keyClicks(&grid(), "2");
    EXPECT_EQ(grid().textMatrix(head, kExpand), "-");
    const int lot = lotRowOf("2", "");
    ASSERT_GT(lot, head);
    ASSERT_TRUE(text()->isVisible());
    EXPECT_EQ(grid().row(), lot);
    EXPECT_EQ(text()->text(), "2");
    QTest::keyClick(text(), Qt::Key_Return);
    EXPECT_EQ(grid().textMatrix(lot, kReal), "2.000");
    EXPECT_EQ(grid().textMatrix(head, kReal), "2.000") << "the line's result is its lots' sum";
    EXPECT_TRUE(entryOf(lot).Counted);
    if (QWidget* next = QApplication::focusWidget(); next && next != &grid()) QTest::keyClick(next, Qt::Key_Escape);

    // A line out on a terminal takes nothing.
    const int sent = rowOf("7");
    const std::string before = grid().textMatrix(sent, kReal);
    current(sent, kReal);
    QTest::keyClicks(&grid(), "9");
    EXPECT_FALSE(text()->isVisible());
    EXPECT_EQ(grid().textMatrix(sent, kReal), before);
}

// The memo columns are headed by the plant's words as the installed
// settings file keeps them, the number in front of the key.
TEST_P(IFact, TheMemoColumnsShowTheInstalledMemoWords)
{
    setSettings("DEBUG=1", "1INPUTMEMO=入庫指示備考1\r\n2INPUTMEMO=検査\r\n3INPUTMEMO=便名\r\n4INPUTMEMO=棚札\r\n");
    open();
    const std::vector<std::string> headers = {grid().textMatrix(0, kMemo1), grid().textMatrix(0, kMemo2),
                                              grid().textMatrix(0, kMemo3), grid().textMatrix(0, kMemo4)};
    EXPECT_EQ(headers, (std::vector<std::string>{"入庫指示備考1", "検査", "便名", "棚札"}));
}

INSTANTIATE_TEST_SUITE_P(Dialects, IFact, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace goodsin
