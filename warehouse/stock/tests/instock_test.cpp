// The stock inquiry screen driven as office staff drive it, on both
// databases: filters against an independent query, paging, the two modes,
// lots opened and closed, corrections typed and saved, refusals of lots
// that changed meanwhile, the zero-stock booking and the stock list print.
#include "instock_fixture.h"

#include "platform/test_cases.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "platform/ui/message.h"
#include "printengine/recording_engine.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/stock/frm_instock.h"

#include <dlfcn.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>

namespace stock {
namespace {

using namespace stock::testing;
using platform::ui::Button;

// Part P1 has three lots in ordinary shelf 02, P2 one lot, P3 none.
void threeItems(const platform::testing::TestDatabase& db)
{
    // L1, L2 and L3 hold 10 + 5 + 0, so P1 lists with 15, and M1 gives P2 its 7. P3 gets no
    // t_detail row, so an ordinary search shows two items and the grid has three rows with the
    // header; P3 turns up in the zero-stock mode instead.
    db.exec(partRow("P1", "", "02", "A1"));
    db.exec(partRow("P2", "", "02", "A2"));
    db.exec(partRow("P3", "", "02", "A3"));
    db.exec(detailRow("02", "A1", "P1", "", "L1", "10"));
    db.exec(detailRow("02", "A2", "P1", "", "L2", "5"));
    db.exec(detailRow("02", "A3", "P1", "", "L3", "0"));
    db.exec(detailRow("02", "B1", "P2", "", "M1", "7"));
}

// Drives the screen through its public handlers, its controls and real key and mouse events. Row
// arguments are grid rows, where row 0 is the header and row 1 the first item.
class InStock : public ScreenTest<Frm_InStock> {
protected:
    void search() { screen_->SearchBTN_Click(); }
    // Toggles an item: the first click puts its lot rows beneath it and the next one takes them
    // away, so the numbers of the rows below change with each call.
    void clickExpand(int row)
    {
        const QRect cell = grid().cellRect(row, kExpand);
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Opens the quantity editor of a row and types into it.
    QLineEdit* typeQuantity(int row, const QString& text)
    {
        // Moving the focus to the grid first also commits an editor that is still open, so that
        // the next one starts from a settled grid.
        grid().setFocus();
        // The model counts data rows from 0 while the grid counts the header as row 0, hence row -
        // 1: grid row 2 is model row 1.
        grid().setCurrentIndex(grid().gridModel().index(row - 1, kQty));
        QTest::keyClick(&grid(), Qt::Key_Space);
        auto* box = control<QLineEdit>("edt_Num");
        EXPECT_TRUE(box->isVisible()) << "the editor opened on row " << row;
        box->selectAll();
        // The text is typed but not committed. The caller decides how: Enter commits and goes on
        // to the next lot, moving the focus to the grid commits and closes the editor.
        QTest::keyClicks(box, text);
        return box;
    }
    // Finds a lot's row while its item is open. Item rows hold "+" or "-" in the expand column and
    // lot rows hold nothing there, which tells the two apart. The result is the first match only,
    // so a lot lying in two warehouses needs another way to be found.
    int rowOfLot(const std::string& lot) const
    {
        for (int r = 1; r < grid().rows(); ++r)
            if (grid().textMatrix(r, kLot) == lot && grid().textMatrix(r, kExpand).empty()) return r;
        // Also the answer when the lot exists but its item is closed, since a closed item has no
        // lot rows in the grid.
        return -1;
    }
    // The three items listed and lot L1 (10) corrected to 4, not saved.
    void correctLotL1()
    {
        threeItems(*db_);
        open();
        search();
        clickExpand(1);
        typeQuantity(rowOfLot("L1"), "4");
        // Leaving the editor is what commits the 4; without it the text would still be in the
        // editor and not yet in the grid.
        grid().setFocus();
        // A failing ASSERT leaves this helper only, not the test that called it.
        ASSERT_TRUE(control<QPushButton>("Scmd_Save")->isEnabled());
    }
};

// 2500 items at 1000 to a page make three pages, the last with 500. The steps then ask for pages
// inside and outside that range.
TEST_P(InStock, TwentyFiveHundredItemsPageAThousandAtATime)
{
    // Both tables are filled by one statement each, gathered in a string, instead of 5000 separate
    // inserts.
    std::string parts =
        "INSERT INTO t_item (code,type,name,stock_no,cellno,trackflag,deleteflag,price,baseline) VALUES ";
    std::string rows = "INSERT INTO t_detail (stock_no,cellno,mixno,item_code,item_type,lotno,realnum) VALUES ";
    for (int i = 1; i <= 2500; ++i) {
        // "C%04d" gives five characters for numbers up to 2500, so eight bytes hold the code and
        // its terminator. The leading zeros make the order by text the same as the order by
        // number.
        char code[8];
        std::snprintf(code, sizeof code, "C%04d", i);
        parts += std::string(i > 1 ? "," : "") + "('" + code + "','','名','02','A1','1','0',1,0)";
        rows += std::string(i > 1 ? "," : "") + "('02','A1','1','" + code + "','','L',1)";
    }
    db_->exec(parts);
    db_->exec(rows);
    open();
    search();
    EXPECT_EQ(control<QLabel>("TotalPage")->text(), "/003");
    // A full page of 1000 and the header row.
    EXPECT_EQ(grid().rows(), 1001);
    auto* page = control<QLineEdit>("PageEdit");
    struct Step {
        const char* typed;
        const char* shown;
        int rows;
        const char* first;
    };
    // A page past the end becomes the last one and a page below 1 the first: 9 gives 003, while 0
    // and -5 give 001. Page 3 begins after 2 x 1000 items, hence at C2001.
    for (const Step& s :
         {Step{"3", "003", 500, "C2001"}, Step{"9", "003", 500, "C2001"}, Step{"0", "001", 1000, "C0001"},
          Step{"-5", "001", 1000, "C0001"}, Step{"2", "002", 1000, "C1001"}}) {
        page->setFocus();
        page->setText(s.typed);
        QTest::keyClick(page, Qt::Key_Return);
        EXPECT_EQ(page->text(), s.shown) << s.typed;
        // An ASSERT, because the cells read below need the expected number of rows.
        ASSERT_EQ(grid().rows(), s.rows + 1) << s.typed;
        EXPECT_EQ(grid().textMatrix(1, kCode), s.first) << s.typed;
        // The number column starts again at 1 on each page and does not run on from the page
        // before.
        EXPECT_EQ(grid().textMatrix(1, kNo), "1");
        EXPECT_EQ(grid().textMatrix(s.rows, kNo), std::to_string(s.rows));
    }
    // Out-of-range pages are corrected silently; no message box came up during the steps.
    EXPECT_TRUE(boxTexts().empty());
}

// A box that takes the focus as a person's box does: a window of its own,
// made active while it is answered.
class FocusTakingBoxes : public platform::ui::MessageResponder {
public:
    // Takes over as the responder and keeps the one before it, which the destructor puts back.
    // Objects of this class must therefore end in the reverse order of their creation, as block
    // scope ensures.
    FocusTakingBoxes() : previous_(platform::ui::setResponder(this)) {}
    ~FocusTakingBoxes() override { platform::ui::setResponder(previous_); }
    // Showing and activating a real window takes the focus from the control that asked, so a
    // handler for losing the focus runs as it would for a user. Waiting until the window is active
    // makes sure that this happened before the answer is returned.
    platform::ui::Button answer(const platform::ui::MessageRequest& r) override
    {
        // Recorded before the window takes the focus, so that a second box raised by the loss of
        // focus would be listed after the first.
        texts.push_back(r.text);
        QWidget box;
        box.show();
        box.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        return r.defaultButton;
    }
    std::vector<std::string> texts;

private:
    // Borrowed, not owned: the fixture's responder has to outlive this object.
    platform::ui::MessageResponder* previous_;
};

// A page that is not a number is refused with one warning, whether Enter
// or the search button asks for it.
TEST_P(InStock, APageThatIsNotANumberWarnsOnce)
{
    // Enter is tried with boxes that take the focus, where leaving the page box could set off a
    // second warning. The search button is tried with the fixture's own boxes, where the click
    // itself takes the focus from the page box.
    threeItems(*db_);
    open();
    auto* page = control<QLineEdit>("PageEdit");
    {
        // The block ends this responder before the second half, so boxTexts() below holds just
        // what the search button caused.
        FocusTakingBoxes boxes;
        page->setFocus();
        page->setText("x");
        QTest::keyClick(page, Qt::Key_Return);
        EXPECT_EQ(boxes.texts, std::vector<std::string>{"半角数字を入力してください。"}) << "Enter";
    }
    // The boxes above took the activation away, and a control gets the keyboard focus only in the
    // active window. Without this step the click on the button would find no focused page box to
    // leave.
    screen_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
    page->setFocus();
    page->setText("x");
    QTest::mouseClick(control<QPushButton>("SearchBTN"), Qt::LeftButton);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"半角数字を入力してください。"}) << "the search button";
    EXPECT_EQ(grid().rows(), 1) << "nothing was searched";
}

// With nothing found the page number, the page count and the sum all fall to zero, instead of
// keeping what an earlier search left.
TEST_P(InStock, NoMatchShowsPageZeroAndWarnsOnce)
{
    threeItems(*db_);
    open();
    control<QLineEdit>("edt_DJ")->setText("X");
    search();
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"指定した条件を満たす在庫データがありません!"});
    EXPECT_EQ(grid().rows(), 1);
    EXPECT_EQ(control<QLineEdit>("PageEdit")->text(), "000");
    EXPECT_EQ(control<QLabel>("TotalPage")->text(), "/000");
    EXPECT_EQ(control<QLabel>("lbl_sumprice")->text(), "0");
}

TEST_P(InStock, AmountsAndTheirTotal)
{
    threeItems(*db_);
    // Only P1 gets a broken price; P2 stays at the 10 that partRow gives it.
    db_->exec("UPDATE t_item SET price = 30.5 WHERE code = 'P1'");
    open();
    search();
    ASSERT_EQ(column(kCode), (std::vector<std::string>{"P1", "P2"}));
    EXPECT_EQ(grid().textMatrix(1, kQty), "15.000");
    EXPECT_EQ(grid().cellData(1, kQty), "15.000") << "the kept text is the shown quantity";
    // 15 x 30.5 = 457.5 and 7 x 10 = 70, in decimals.
    EXPECT_EQ(grid().textMatrix(1, kAmount), "458");
    // 457.5 + 70 = 527.5 is shown as 528.
    EXPECT_EQ(control<QLabel>("lbl_sumprice")->text(), "528");
    EXPECT_EQ(grid().textMatrix(1, kGroup), "1");
    // "0" means that the item has no lot marked for deletion; marking one turns it to "1".
    EXPECT_EQ(grid().textMatrix(2, kDelFlag), "0");
}

// The page total follows the items' exact amounts through corrections,
// not the whole yen each row shows.
TEST_P(InStock, CorrectionsMoveTheTotalByTheExactAmounts)
{
    // P1's quantity goes from 15 to 6 to 2, so its exact amount goes 6.75, 2.7, 0.9, while its row
    // shows 3 and then 1. P2 adds an unchanged 70, so the last total is 70.9, shown as 71.
    threeItems(*db_);
    db_->exec("UPDATE t_item SET price = 0.45 WHERE code = 'P1'");
    open();
    search();
    EXPECT_EQ(control<QLabel>("lbl_sumprice")->text(), "77") << "15 x 0.45 + 7 x 10 = 76.75";
    clickExpand(1);
    QTest::keyClick(typeQuantity(rowOfLot("L1"), "1"), Qt::Key_Return);
    // Enter has committed L1 and opened the editor on L2. Escape closes that one without a change,
    // so that the next typeQuantity starts afresh.
    QTest::keyClick(control<QLineEdit>("edt_Num"), Qt::Key_Escape);
    EXPECT_EQ(grid().textMatrix(1, kAmount), "3") << "6 x 0.45 = 2.7";
    QTest::keyClick(typeQuantity(rowOfLot("L2"), "1"), Qt::Key_Return);
    QTest::keyClick(control<QLineEdit>("edt_Num"), Qt::Key_Escape);
    // A sum made by a correction is written without padding, "2" and not "2.000"; the fixed
    // decimals come back when the page is loaded again.
    EXPECT_EQ(grid().textMatrix(1, kQty), "2");
    EXPECT_EQ(grid().textMatrix(1, kAmount), "1") << "2 x 0.45 = 0.9";
    EXPECT_EQ(control<QLabel>("lbl_sumprice")->text(), "71") << "0.9 + 70";
}

// The theoretical quantity's header stands out; the grid selects one
// whole row at a time and keeps its number column in view.
TEST_P(InStock, TheQuantityHeaderStandsOutAndOneRowIsSelected)
{
    threeItems(*db_);
    open();
    search();
    EXPECT_EQ(grid().headerBackColor(kQty), 0xFFFF00u);
    // The amount header serves as the comparison: it has no colour of its own.
    EXPECT_EQ(grid().headerBackColor(kAmount), platform::ui::kNoColor);
    EXPECT_EQ(grid().selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(grid().selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid().colWidth(kNo), kit::kNumberColumnTwips);
    EXPECT_TRUE(grid().frozenFirstColumn());
}

TEST_P(InStock, TrackZeroHidesTheLotColumnsAndEditionsShowTheMemo)
{
    open();
    EXPECT_FALSE(grid().colHidden(kLot));
    EXPECT_TRUE(grid().colHidden(kMemo1));
    EXPECT_TRUE(grid().colHidden(kType));
    EXPECT_EQ(grid().textMatrix(0, kLot), "ロットNo");
    // Set before the second opening, so that the screen is built with these columns hidden. The
    // edition is changed in the same step, which is why the memo column is checked here as well.
    setSettings("TRACK=0\r\n");
    open("0", "KAV");
    EXPECT_TRUE(grid().colHidden(kLot));
    EXPECT_TRUE(grid().colHidden(kExpiry));
    EXPECT_FALSE(grid().colHidden(kMemo1));
}

// A new installation keeps stock by lot: its KSB.ini, as make-install
// writes it, shows the lot and expiry columns, and an opened item shows
// each lot with its warehouse, cell, receipts and dates. The item row is
// the item's total over its lots and leaves those to its lot rows.
TEST_P(InStock, AFreshInstallationShowsTheLots)
{
    // The settings come from the installation script itself, run into a temporary folder, so a
    // change of its defaults that hides the lots fails here.
    platform::testing::TempDir site;
    const std::string cmd = (platform::testing::sourceDir() / "scripts" / "make-install").string() + " '" +
                            site.path().string() + "' --admin-password a1 > /dev/null 2>&1";
    // The script's output is thrown away, so its exit status is all there is to judge by. The
    // command is printed on failure to let it be run by hand.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    // Has to come before open(), as the columns are settled when the screen opens.
    writeSettings(platform::text::utf8(platform::testing::readFile(site.path() / "Ini" / "KSB.ini")));
    threeItems(*db_);
    // Gives each lot receipts equal to its stock, so L1 must show 10, and one date of last receipt
    // to look for.
    db_->exec("UPDATE t_detail SET innum = realnum, lastindate = '2026-02-03 10:00:00'");
    open();
    EXPECT_FALSE(grid().colHidden(kLot));
    EXPECT_FALSE(grid().colHidden(kExpiry));
    EXPECT_EQ(grid().textMatrix(0, kLot), "ロットNo");
    search();
    ASSERT_EQ(grid().rows(), 3);
    EXPECT_EQ(grid().textMatrix(1, kCode), "P1");
    // Under the installed settings quantities show no decimals, unlike the 15.000 of the other
    // tests.
    EXPECT_EQ(grid().textMatrix(1, kQty), "15");
    for (int c : {kStockName, kCell, kLot, kMonthIn, kInDate}) EXPECT_EQ(grid().textMatrix(1, c), "") << c;
    clickExpand(1);
    const int lot = rowOfLot("L1");
    // Row 1 is the item and -1 means not found, so a lot row has to lie above 1.
    ASSERT_GT(lot, 1);
    EXPECT_EQ(grid().textMatrix(lot, kStockName), "普通");
    EXPECT_EQ(grid().textMatrix(lot, kCell), "A1");
    EXPECT_EQ(grid().textMatrix(lot, kMonthIn), "10");
    // Only the date part is compared, which leaves open how the time after it is written.
    EXPECT_EQ(grid().textMatrix(lot, kInDate).substr(0, 10), "2026-02-03");
}

TEST_P(InStock, LotsOpenOneByOneAllAtOnceAndClose)
{
    threeItems(*db_);
    open();
    search();
    clickExpand(1);
    ASSERT_EQ(grid().rows(), 6) << "P1, its three lots, P2";
    EXPECT_EQ(grid().textMatrix(1, kExpand), "-");
    // An item row has an empty lot column, so the blanks at both ends are P1 and P2.
    EXPECT_EQ(column(kLot), (std::vector<std::string>{"", "L1", "L2", "L3", ""}));
    EXPECT_EQ(grid().textMatrix(2, kQty), "10.000");
    EXPECT_EQ(grid().textMatrix(2, kCell), "A1");
    EXPECT_EQ(grid().textMatrix(2, kStockNo), "02");
    // The position points into LotRecords, which counts its lots from 1; that is how a row finds
    // its record again.
    EXPECT_EQ(grid().cellData(2, kExpand), "1") << "a lot row keeps its record's position";
    EXPECT_EQ(grid().cellForeColor(4, 2), 0x808080u) << "a lot of quantity 0 is grey";
    // Row 4 is L3, and its item P1 stands in row 1; row 5 is the next item, P2.
    EXPECT_EQ(screen_->GroupHeadRow(4), 1);
    EXPECT_TRUE(screen_->IsGroupHead(5));
    clickExpand(1);
    EXPECT_EQ(grid().rows(), 3);
    const QRect other = grid().cellRect(1, kName);
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, other.center());
    EXPECT_EQ(grid().rows(), 3) << "only a click in the expand column opens";
    // Opens both items: the header, two items and four lots make 7 rows.
    screen_->cmd_AllExpand_Click();
    EXPECT_EQ(grid().rows(), 7);
    // The flag tells what the next press does, and after everything has been opened the next press
    // closes.
    EXPECT_FALSE(screen_->ExpandAllState);
    // Four lots and the unused place 0 make 5. P1 had already been opened and closed before, so a
    // second fetch of its lots would show here as a larger number.
    EXPECT_EQ(screen_->LotRecords.size(), 5u) << "fetched once per item and search";
    screen_->cmd_AllExpand_Click();
    EXPECT_EQ(grid().rows(), 3);
    grid().setRow(1);
    screen_->Cmd_Expand_Click();
    // With P1 open again, row 3 is its lot L2. Closing from there removes the selected row, so the
    // selection goes to the item's row.
    grid().setRow(3);
    screen_->Cmd_Expand_Click();
    EXPECT_EQ(grid().rows(), 3) << "F7 on a lot row closes its item";
    EXPECT_EQ(grid().row(), 1);
}

// Every cell's text, kept text and colour, and every lot record: what the
// user sees and what a save would write.
std::vector<std::string> shown(const Frm_InStock& screen)
{
    // Flattens the screen into lines that carry their row and column, so that a failed comparison
    // names the cell that differs.
    const platform::ui::FlexGrid& g = screen.vsFG();
    std::vector<std::string> out;
    for (int r = 1; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c)
            out.push_back(std::to_string(r) + "," + std::to_string(c) + ": " + g.textMatrix(r, c) + " | " +
                          g.cellData(r, c) + " | " + std::to_string(g.cellForeColor(r, c)));
    // Starts at 1 because place 0 of LotRecords holds no lot.
    for (std::size_t i = 1; i < screen.LotRecords.size(); ++i) {
        // QtyRead, the quantity as it was read, is listed beside the current Qty because a save
        // needs both: the one to notice a booking made meanwhile, the other to write.
        const LotRecord& l = screen.LotRecords[i];
        out.push_back("record " + std::to_string(i) + ": " + l.GroupIndex + " " + l.WarehouseNo + " " + l.Cell + " " +
                      l.Lot + " " + l.QtyRead + " " + std::to_string(l.Qty));
    }
    return out;
}

// "全て展開(F9)" fetches the page's lots together; the page must come out
// as opening its items one by one leaves it, an item opened and closed by
// hand before included, and one lot lying in the same cell of two
// warehouses.
TEST_P(InStock, OpeningThePageAtOnceShowsWhatOpeningEachShows)
{
    threeItems(*db_);
    // P2 now has lot M1 in warehouses 01 and 02, and P3 gets stock and with it a place on the
    // page. That makes three items with 3 + 2 + 1 lots.
    db_->exec(detailRow("01", "B1", "P2", "", "M1", "3"));
    db_->exec(detailRow("02", "C1", "P3", "", "N1", "2"));
    open();
    // Opening and closing an item leaves its lots fetched but not shown. Opening the whole page
    // must use them as they are and neither fetch nor number them again.
    const auto openAndCloseTheFirst = [&](bool byHand) {
        if (!byHand) return;
        clickExpand(1);
        clickExpand(1);
    };
    for (const bool byHand : {false, true}) {
        SCOPED_TRACE(byHand ? "the first item opened and closed by hand before" : "a fresh page");
        search();
        openAndCloseTheFirst(byHand);
        // rows() is read anew on each turn because opening an item puts its lots beneath it. Those
        // rows have no "+", so the loop passes over them to the next item.
        for (int r = 1; r < grid().rows(); ++r)
            if (grid().textMatrix(r, kExpand) == "+") {
                grid().setRow(r);
                screen_->Cmd_Expand_Click();
            }
        // Taken before the second search, which replaces both the rows and the records.
        const std::vector<std::string> oneByOne = shown(*screen_);
        search();
        openAndCloseTheFirst(byHand);
        screen_->cmd_AllExpand_Click();
        EXPECT_EQ(shown(*screen_), oneByOne);
        EXPECT_EQ(grid().rows(), 10) << "the header, three items, six lots";
    }
}

TEST_P(InStock, ALotRaisedWithEnterRaisesItsItemAndIsSaved)
{
    threeItems(*db_);
    // The stock is compared as a difference to its value before the test, so that the check is
    // about what the save added.
    const double before = itemStockNumber("P1");
    open();
    search();
    clickExpand(1);
    QLineEdit* box = typeQuantity(rowOfLot("L1"), "12.5");
    QTest::keyClick(box, Qt::Key_Return);
    // Enter leaves the lot's text as typed, where leaving the editor would write it with three
    // decimals.
    EXPECT_EQ(grid().textMatrix(2, kQty), "12.5");
    EXPECT_EQ(grid().textMatrix(1, kQty), "17.5") << "15 + 2.5";
    // The correction colours its lot and also the item above it, so that it can be seen when the
    // item is closed.
    EXPECT_EQ(grid().cellForeColor(1, 2), 0x0000FFu);
    EXPECT_EQ(grid().cellForeColor(2, 2), 0x0000FFu);
    EXPECT_EQ(grid().cellForeColor(1, 0), 0x0000FFu);
    EXPECT_TRUE(control<QPushButton>("Scmd_Save")->isEnabled());
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(grid().row(), 3) << "the editor moved to the next lot";
    QTest::keyClick(box, Qt::Key_Escape);
    // F1 saves, and the key is sent to the grid, so the editor has to be closed first.
    QTest::keyClick(&grid(), Qt::Key_F1);
    // Cut to four characters, because the text of a decimal number may carry further zeros, as in
    // 12.500.
    EXPECT_EQ(
        one("SELECT CAST(realnum AS " + std::string(textType()) + ") FROM t_detail WHERE lotno = 'L1'").substr(0, 4),
        "12.5");
    EXPECT_DOUBLE_EQ(itemStockNumber("P1") - before, 2.5) << "the stock changed by exactly the correction";
    // Nothing is left to save once the corrections are written.
    EXPECT_FALSE(control<QPushButton>("Scmd_Save")->isEnabled());
    EXPECT_EQ(grid().textMatrix(1, kQty), "17.500") << "the page was loaded again";
    EXPECT_TRUE(boxTexts().empty());
}

// The correction checks only that the quantity is a number and not above
// 99999999: a lot corrected below zero is saved as typed, as a negative
// stock the goods-out may also leave (and the zero-row deletion keeps).
TEST_P(InStock, ALotCorrectedBelowZeroIsSavedAsTyped)
{
    threeItems(*db_);
    open();
    search();
    clickExpand(1);
    // From 10 to -3 is a change of -13, and the item follows it down to 2 although one of its lots
    // is negative.
    QLineEdit* box = typeQuantity(rowOfLot("L1"), "-3");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(grid().textMatrix(2, kQty), "-3");
    EXPECT_EQ(grid().textMatrix(1, kQty), "2") << "15 - 13";
    QTest::keyClick(box, Qt::Key_Escape);
    QTest::keyClick(&grid(), Qt::Key_F1);
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_detail WHERE lotno = 'L1'"), -3);
    EXPECT_FALSE(control<QPushButton>("Scmd_Save")->isEnabled());
    EXPECT_TRUE(boxTexts().empty());
}

TEST_P(InStock, LeavingTheEditorKeepsTheDecimalsAndSums)
{
    // The way out of the editor that is not Enter: the quantity is committed, the editor closes
    // and no next lot is opened.
    threeItems(*db_);
    open();
    search();
    clickExpand(1);
    typeQuantity(rowOfLot("L2"), "3.25");
    grid().setFocus();  // leaving the editor commits
    // The lot is written with three decimals, while the item's sum, 10 + 3.25 + 0, comes without
    // padding.
    EXPECT_EQ(grid().textMatrix(3, kQty), "3.250");
    EXPECT_EQ(grid().textMatrix(1, kQty), "13.25");
    EXPECT_FALSE(control<QLineEdit>("edt_Num")->isVisible());
    screen_->Scmd_Save_Click();
    EXPECT_DOUBLE_EQ(itemStockNumber("P1"), 13.25);
}

// A text typed as a quantity and the one warning it must bring; name becomes part of the test's
// name.
struct WarningCase {
    std::string name;
    std::string typed;
    std::string warning;
};
WMS_CASE_PRINTS_NAME(WarningCase)

class InStockWarnings : public ScreenTest<Frm_InStock, std::tuple<Dialect, WarningCase>> {};

TEST_P(InStockWarnings, EnterKeepsTheEditorWithTheOldValue)
{
    // The parameter is a pair: the database comes first and the case second.
    const WarningCase& c = std::get<1>(GetParam());
    threeItems(*db_);
    open();
    screen_->SearchBTN_Click();
    // Opens the item and then the editor on row 2, lot L1, by direct calls, so that the test is
    // about Enter alone.
    screen_->ToggleItemRow(1, true, false, false);
    screen_->TBShow(2);
    auto* box = control<QLineEdit>("edt_Num");
    box->selectAll();
    QTest::keyClicks(box, QString::fromStdString(c.typed));
    // One answer for one box; a second warning would show up in the list compared below.
    boxes_.then(Button::Ok);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{c.warning});
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), "10.000");
    // The old value is selected as a whole, so the next key typed replaces it.
    EXPECT_EQ(box->selectedText(), "10.000");
    EXPECT_EQ(grid().textMatrix(1, kQty), "15.000");
}

// "1E9" does read as a number, 1000000000, and is refused for lying above the limit of 99999999;
// "abc" fails the earlier check.
const WarningCase kWarnings[] = {
    {"NotANumber", "abc", "半角数字を入力してください。"},
    {"AThousandMillion", "1E9", "入力した数字が大きすぎます！"},
};
STOCK_CASES_ON_BOTH(InStockWarnings, kWarnings);

TEST_P(InStock, AGeneralUserOpensNoEditor)
{
    threeItems(*db_);
    // Level "1" may look but not correct; the other tests open the screen with the rights to do
    // so.
    open("1");
    search();
    clickExpand(1);
    grid().setFocus();
    // Model row 1 is grid row 2, the lot that is double-clicked below, so the key and the mouse
    // are tried on the same cell.
    grid().setCurrentIndex(grid().gridModel().index(1, kQty));
    QTest::keyClick(&grid(), Qt::Key_Space);
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, grid().cellRect(2, kQty).center());
    EXPECT_FALSE(control<QLineEdit>("edt_Num")->isVisible());
    EXPECT_FALSE(control<QComboBox>("Cmb_List1")->isVisible());
}

TEST_P(InStock, ALotBookedMeanwhileIsRefusedAndNothingIsLost)
{
    threeItems(*db_);
    open();
    search();
    clickExpand(1);
    // L1 is corrected as well, although nobody else touches it, to show that the refusal of L2
    // holds back the whole item.
    QTest::keyClick(typeQuantity(rowOfLot("L1"), "11"), Qt::Key_Return);
    QTest::keyClick(control<QLineEdit>("edt_Num"), Qt::Key_Escape);
    grid().setFocus();
    // Another connection books into L2 after it was read.
    typeQuantity(rowOfLot("L2"), "6");
    grid().setFocus();
    {
        // A connection of its own, ended with the block before the save begins. It brings L2 from
        // 5 to 8 while the screen still remembers 5.
        platform::testing::TestDatabase::Session terminal(*db_);
        terminal.exec("UPDATE t_detail SET realnum = realnum + 3 WHERE lotno = 'L2'");
    }
    boxes_.then(Button::Ok);
    // The save reads each corrected lot against the quantity it was loaded with. L2 is 8 and not
    // 5, so the item is refused, and neither the 6 typed for L2 nor the 11 typed for L1 is
    // written.
    EXPECT_FALSE(screen_->Scmd_Save_Click());
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_NE(boxTexts()[0].find("ロット「L2」"), std::string::npos) << boxTexts()[0];
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_detail WHERE lotno = 'L2'"), 8) << "the booking stands";
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_detail WHERE lotno = 'L1'"), 10) << "the item stayed as it was";
}

// A lot typed back to the quantity it was read with is no correction: the
// save leaves it alone, so that a booking made meanwhile neither refuses
// the item nor is written over.
TEST_P(InStock, ALotTypedBackToWhatWasReadIsLeftAlone)
{
    threeItems(*db_);
    open();
    search();
    clickExpand(1);
    // L1 goes to 4 and back to 10. The save button stays enabled all the same, so it is the save
    // that has to find out that nothing differs.
    QTest::keyClick(typeQuantity(rowOfLot("L1"), "4"), Qt::Key_Return);
    QTest::keyClick(control<QLineEdit>("edt_Num"), Qt::Key_Escape);
    QTest::keyClick(typeQuantity(rowOfLot("L1"), "10"), Qt::Key_Return);
    QTest::keyClick(control<QLineEdit>("edt_Num"), Qt::Key_Escape);
    grid().setFocus();
    ASSERT_TRUE(control<QPushButton>("Scmd_Save")->isEnabled());
    EXPECT_EQ(grid().textMatrix(1, kQty), "15");
    {
        platform::testing::TestDatabase::Session terminal(*db_);
        terminal.exec("UPDATE t_detail SET realnum = realnum + 3 WHERE lotno = 'L1'");
    }
    // True although L1 was booked to 13 meanwhile: a lot without a correction is not compared with
    // the database.
    EXPECT_TRUE(screen_->Scmd_Save_Click());
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_detail WHERE lotno = 'L1'"), 13) << "the booking stands";
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_detail WHERE lotno = 'L2'"), 5);
}

TEST_P(InStock, ABookingBelowTheShownDecimalsIsRefusedToo)
{
    // With whole numbers on the screen, 10 and 10.3 look the same. The check therefore has to use
    // the quantity as read, or the 12 would wipe out the 0.3 that was booked.
    setSettings("NUMPRECISION=0");
    threeItems(*db_);
    open();
    search();
    clickExpand(1);
    typeQuantity(rowOfLot("L1"), "12");
    grid().setFocus();
    {
        // A terminal books 0.3 into L1, which whole numbers do not show.
        platform::testing::TestDatabase::Session terminal(*db_);
        terminal.exec("UPDATE t_detail SET realnum = realnum + 0.3 WHERE lotno = 'L1'");
    }
    boxes_.then(Button::Ok);
    EXPECT_FALSE(screen_->Scmd_Save_Click());
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_NE(boxTexts()[0].find("ロット「L1」"), std::string::npos) << boxTexts()[0];
    // 10.3 has no exact binary form, so the comparison allows a tiny difference.
    EXPECT_NEAR(qty("SELECT realnum FROM t_detail WHERE lotno = 'L1'"), 10.3, 1e-9) << "the booking stands";
}

// Items stand or fall one by one: an item refused because a lot changed
// after it was read keeps that booking and all its lots, while the
// corrections of the other items are written by exactly what was typed.
TEST_P(InStock, ARefusedItemLeavesTheOtherItemsCorrectionsToBeSaved)
{
    threeItems(*db_);
    open();
    search();
    clickExpand(1);
    // P1 and its three lots fill rows 1 to 4, which puts P2 in row 5.
    clickExpand(5);
    typeQuantity(rowOfLot("L1"), "4");
    grid().setFocus();
    typeQuantity(rowOfLot("M1"), "9.5");
    grid().setFocus();
    {
        platform::testing::TestDatabase::Session terminal(*db_);
        // L1 goes from 10 to 11 behind the screen's back; M1 is left alone, so only P1 is to be
        // refused.
        terminal.exec("UPDATE t_detail SET realnum = realnum + 1 WHERE lotno = 'L1'");
    }
    boxes_.then(Button::Ok);
    EXPECT_FALSE(screen_->Scmd_Save_Click());
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_NE(boxTexts()[0].find("ロット「L1」"), std::string::npos) << boxTexts()[0];
    EXPECT_EQ(boxTexts()[0].find("M1"), std::string::npos) << boxTexts()[0];
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_detail WHERE lotno = 'L1'"), 11) << "the booking stands";
    // 11 + 5 + 0: the terminal's booking is in, the typed 4 is not.
    EXPECT_DOUBLE_EQ(itemStockNumber("P1"), 16) << "no lot of the refused item was written";
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_detail WHERE lotno = 'M1'"), 9.5);
    EXPECT_DOUBLE_EQ(itemStockNumber("P2"), 9.5);
    // Nothing is pending after a save that refused an item either, so the refused correction has
    // to be typed again.
    EXPECT_FALSE(control<QPushButton>("Scmd_Save")->isEnabled());
}

TEST_P(InStock, AFailureInTheSecondLotLeavesTheItemUnchanged)
{
    threeItems(*db_);
    // Makes the database itself turn down an update of L2. L1 is corrected too, and its write must
    // not remain when the second one fails.
    refuse("no_l2", "UPDATE ON t_detail",
           db_->dialect() == Dialect::PostgreSQL ? "NEW.lotno = 'L2'" : "NEW.lotno = 'L2'");
    open();
    search();
    clickExpand(1);
    typeQuantity(rowOfLot("L1"), "1");
    grid().setFocus();
    typeQuantity(rowOfLot("L2"), "2");
    grid().setFocus();
    // Taken after the typing, which changes only the screen, so any difference afterwards comes
    // from the save.
    const auto before = snapshot();
    // More answers than may be needed, since the test does not fix how many boxes appear; it looks
    // at the last one.
    boxes_.then(Button::Ok).then(Button::Ok).then(Button::Ok);
    EXPECT_FALSE(screen_->Scmd_Save_Click());
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(boxTexts().empty());
    EXPECT_NE(boxTexts().back().find("ロット「L2」"), std::string::npos);
}

TEST_P(InStock, ExitAnsweredCancelKeepsTheScreenAndTheCorrections)
{
    correctLotL1();
    // Cancel must leave the screen as it is, with the corrected text in the grid, the save button
    // enabled and the old 10 in the database. The second exit then answers Yes on the same
    // correction.
    boxes_.then(Button::Cancel);
    screen_->SCmd_Exit_Click();
    EXPECT_EQ(boxTexts().size(), 1u) << "the unsaved-changes question";
    EXPECT_TRUE(screen_->isVisible());
    EXPECT_TRUE(control<QPushButton>("Scmd_Save")->isEnabled());
    EXPECT_EQ(grid().textMatrix(rowOfLot("L1"), kQty), "4.000");
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_detail WHERE lotno = 'L1'"), 10) << "nothing saved";
    boxes_.then(Button::Yes);
    screen_->SCmd_Exit_Click();
    EXPECT_FALSE(screen_->isVisible());
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_detail WHERE lotno = 'L1'"), 4) << "Yes saved, then closed";
}

// Closed by the window's close box, as a maximised child of the main
// window: the same question as the exit button, Cancel keeping the screen
// and its corrections, No closing without a write.
TEST_P(InStock, TheCloseBoxAsksBeforeCorrectionsAreDropped)
{
    correctLotL1();
    QMdiArea area;
    // A QPointer turns null when its object is destroyed, which is how the end of the test sees
    // that the screen is gone.
    const QPointer<Frm_InStock> screen = screen_.get();
    QMdiSubWindow* child = asChildWindow(area);
    boxes_.then(Button::Cancel);
    // close() returns false when the window turns the request down, as it must after Cancel.
    EXPECT_FALSE(child->close());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{kit::kUnsavedQuestion});
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(kit::Control<QPushButton>(*screen, "Scmd_Save")->isEnabled());
    boxes_.then(Button::No);
    EXPECT_TRUE(child->close());
    // Qt carries out a deferred deletion from the event loop. No loop runs here, so the waiting
    // deletions are delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull());
    // One question for each attempt to close, not a further one when the screen is finally
    // destroyed.
    EXPECT_EQ(boxTexts().size(), 2u);
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_detail WHERE lotno = 'L1'"), 10) << "No writes nothing";
}

// Opened from a toolbar button, which keeps no focus of its own, as the
// main window opens its screens: the screen has the keyboard, and F3
// searches at once.
TEST_P(InStock, F3SearchesRightAfterTheToolbarOpensTheScreen)
{
    threeItems(*db_);
    QMainWindow window;
    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    QToolBar* bar = window.addToolBar("Toolbar1");
    auto* button = new QToolButton;
    button->setText("在庫照会");
    bar->addWidget(button);
    // Set inside the click handler; the variables the handler refers to live until the end of the
    // test.
    QPointer<Frm_InStock> screen;
    QObject::connect(button, &QToolButton::clicked, &window, [&] {
        screen = new Frm_InStock(kit::ScreenContext{.userLevel = "0", .editionKey = ""});
        screen->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = area->addSubWindow(screen, Qt::FramelessWindowHint);
        sub->showMaximized();
        // Activating the child is part of what the main window does, and the keyboard goes to the
        // active child.
        area->setActiveSubWindow(sub);
    });
    window.resize(1280, 800);
    window.show();
    // Without an active window the application has no focused widget, and the check below would
    // fail for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_FALSE(screen.isNull());
    // The key goes to whichever widget has the focus, as a real key press would. Sending it to the
    // screen directly would hide a missing focus.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the keyboard";
    // isAncestorOf is false for the screen itself, so the focus has to be on one of its controls.
    EXPECT_TRUE(screen->isAncestorOf(focus)) << focus->metaObject()->className();
    QTest::keyClick(focus, Qt::Key_F3);
    ASSERT_EQ(kit::Control<platform::ui::FlexGrid>(*screen, "vsFG")->rows(), 3) << "F3 searched";
}

TEST_P(InStock, EmptyCellRecordsGoOnlyWhenConfirmed)
{
    threeItems(*db_);
    // A second empty record beside L3, and of another part, so that the deletion is seen to go
    // beyond one item.
    db_->exec(detailRow("02", "A4", "P2", "", "M2", "0"));
    open();
    search();
    boxes_.then(Button::No);
    screen_->Scmd_del0_Click();
    // Rounded to three decimals, so a remainder too small to show counts as zero as well.
    EXPECT_EQ(count("t_detail WHERE round(realnum,3) = 0"), "2") << "No deletes nothing";
    boxes_.then(Button::Yes);
    screen_->Scmd_del0_Click();
    EXPECT_EQ(boxTexts(), std::vector<std::string>(2, "理論在庫数がゼロの棚の記録を全て削除してもよろしいですか？"));
    EXPECT_EQ(count("t_detail WHERE round(realnum,3) = 0"), "0");
    // Of the five records L1, L2 and M1 remain.
    EXPECT_EQ(count("t_detail"), "3") << "the rows with stock stay";
    EXPECT_TRUE(control<QPushButton>("Scmd_del0")->isEnabled());
    clickExpand(1);
    EXPECT_EQ(rowOfLot("L3"), -1) << "the page was searched again";
    EXPECT_GT(rowOfLot("L1"), 0);
}

// Pairs a label with the check box it belongs to, both by control name.
struct CaptionCase {
    std::string name;
    const char* label;
    const char* box;
};
WMS_CASE_PRINTS_NAME(CaptionCase)

class InStockCaptions : public ScreenTest<Frm_InStock, std::tuple<Dialect, CaptionCase>> {};

TEST_P(InStockCaptions, AClickOnTheCaptionTogglesItsBox)
{
    const CaptionCase& c = std::get<1>(GetParam());
    open();
    auto* box = control<QCheckBox>(c.box);
    // The starting state is read and not assumed, so a box that is ticked at the start passes just
    // as well. The second click must bring that state back.
    const bool before = box->isChecked();
    QTest::mouseClick(control<QLabel>(c.label), Qt::LeftButton);
    EXPECT_NE(box->isChecked(), before);
    QTest::mouseClick(control<QLabel>(c.label), Qt::LeftButton);
    EXPECT_EQ(box->isChecked(), before);
}

const CaptionCase kCaptions[] = {
    {"ZeroStock", "Label14", "Check1"},
    {"BelowBaseStock", "Label15", "Check2"},
    {"Expired", "Label161", "Check3"},
};
STOCK_CASES_ON_BOTH(InStockCaptions, kCaptions);

TEST_P(InStock, ADeletedEmptyLotGoesAtTheSave)
{
    threeItems(*db_);
    open();
    search();
    clickExpand(1);
    // Row 3 is L2 with 5 in stock. Deletion is offered only for a lot row whose quantity is 0, so
    // neither this row nor the item row above may enable it.
    grid().setRow(3);
    EXPECT_FALSE(control<QPushButton>("SCmd_Del")->isEnabled()) << "a lot with stock";
    grid().setRow(1);
    EXPECT_FALSE(control<QPushButton>("SCmd_Del")->isEnabled()) << "an item row";
    grid().setRow(rowOfLot("L3"));
    ASSERT_TRUE(control<QPushButton>("SCmd_Del")->isEnabled());
    QTest::keyClick(&grid(), Qt::Key_F2);
    // The mark is kept in the item's row and the lot stays visible in another colour; the save
    // below is what removes the record.
    EXPECT_EQ(grid().textMatrix(1, kDelFlag), "1");
    EXPECT_EQ(grid().cellForeColor(4, 3), 0x0080FFu);
    screen_->Scmd_Save_Click();
    EXPECT_EQ(count("t_detail WHERE lotno = 'L3'"), "0");
    EXPECT_EQ(count("t_detail WHERE item_code = 'P1'"), "2");
}

// The two modes save differently, one correcting lots and the other booking new stock. Pending
// corrections therefore have to be written before the mode changes.
TEST_P(InStock, SwitchingModesSavesTheCorrectionsAsTheyWereMade)
{
    threeItems(*db_);
    open();
    search();
    clickExpand(1);
    typeQuantity(rowOfLot("L1"), "4");
    grid().setFocus();
    boxes_.then(Button::Cancel);
    // click() flips the box at once, so after Cancel the screen has to set it back itself.
    control<QCheckBox>("Check1")->click();
    EXPECT_FALSE(control<QCheckBox>("Check1")->isChecked()) << "Cancel keeps the mode and the corrections";
    EXPECT_TRUE(control<QPushButton>("Scmd_Save")->isEnabled());
    boxes_.then(Button::Yes);
    control<QCheckBox>("Check1")->click();
    EXPECT_TRUE(control<QCheckBox>("Check1")->isChecked());
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_detail WHERE lotno = 'L1'"), 4) << "saved as a stock correction";
    // The four records threeItems made. A correction taken for a zero-stock booking would have
    // added one.
    EXPECT_EQ(count("t_detail"), "4") << "nothing booked as new stock";
    // The new mode starts with an empty grid and waits for a search.
    EXPECT_EQ(grid().rows(), 1);
}

TEST_P(InStock, ZeroStockModeListsThePartsWithoutStock)
{
    threeItems(*db_);
    // P4 has a stock record holding 0 where P3 has none. P1 stays out of the list although its lot
    // L3 is empty, because its other lots have stock.
    db_->exec(partRow("P4", "", "02", "A4"));
    db_->exec(detailRow("02", "A4", "P4", "", "Z", "0"));
    open();
    control<QCheckBox>("Check1")->click();
    EXPECT_TRUE(grid().colHidden(kExpand));
    for (const char* name : {"edt_Lot1", "edt_Lot2", "Cmd_Expand", "cmd_AllExpand", "Check2", "Scmd_del0"})
        EXPECT_FALSE(control(name)->isEnabled()) << name;
    search();
    EXPECT_EQ(column(kCode), (std::vector<std::string>{"P3", "P4"}));
    // In this mode the hidden expand column holds the part's code and not "+" or "-", so a helper
    // that looks for an empty expand column, such as rowOfLot, does not find such a row.
    EXPECT_EQ(grid().textMatrix(2, kExpand), "P4");
    EXPECT_EQ(grid().cellForeColor(2, 2), 0x808080u) << "a part whose stock row holds 0 is grey";
    control<QCheckBox>("Check1")->click();
    EXPECT_FALSE(grid().colHidden(kExpand));
    EXPECT_EQ(grid().rows(), 1);
}

TEST_P(InStock, ZeroStockBookingTakesACandidateCellAndALot)
{
    db_->exec(partRow("P3", "", "02", "A3"));
    // The two cells that can be offered for the booking; the part has no stock record yet.
    db_->exec(
        "INSERT INTO t_total (stock_no,cellno,mixno,item_code,item_type,usage) VALUES "
        "('02','A3','1','',' ','0'),('02','A4','1','','','0')");
    open();
    control<QCheckBox>("Check1")->click();
    search();
    ASSERT_EQ(column(kCode), std::vector<std::string>{"P3"});
    screen_->StartCellEdit(1, kQty);
    auto* box = control<QLineEdit>("edt_Num");
    box->selectAll();
    QTest::keyClicks(box, "4");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(grid().textMatrix(1, kQty), "4.000");
    auto* list = control<QComboBox>("Cmb_List1");
    ASSERT_TRUE(list->isVisible()) << "Enter went on to the cell list";
    EXPECT_GE(list->count(), 1);
    // Whichever cell the list proposes is taken, and the stock record is looked up under that cell
    // afterwards. The test does not depend on the order of the list.
    const std::string cell = list->currentText().toStdString();
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(grid().textMatrix(1, kCell), cell);
    ASSERT_TRUE(box->isVisible()) << "then the lot";
    // The lot is still empty, so nothing has to be selected before typing.
    QTest::keyClicks(box, "NEW");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(grid().textMatrix(1, kLot), "NEW");
    // Enter on the lot went on to the next row, which in a page of one row is the same row again;
    // that editor is closed before the save.
    QTest::keyClick(box, Qt::Key_Escape);
    screen_->Scmd_Save_Click();
    EXPECT_DOUBLE_EQ(
        qty("SELECT realnum FROM t_detail WHERE item_code = 'P3' AND lotno = 'NEW' AND cellno = '" + cell + "'"), 4);
}

TEST_P(InStock, ZeroStockLotListTakesTheLotAndItsCell)
{
    db_->exec(partRow("P4", "", "02", "A4"));
    db_->exec(detailRow("02", "A9", "P4", "", "Z", "0"));
    open();
    control<QCheckBox>("Check1")->click();
    search();
    ASSERT_EQ(column(kCode), std::vector<std::string>{"P4"});
    // P4 has a stock record, so its lot is chosen from a list; a part without one gets the text
    // box, as in the booking test above.
    screen_->StartCellEdit(1, kLot);
    auto* list = control<QComboBox>("Cmb_List1");
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), 1);
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(grid().textMatrix(1, kLot), "Z");
    // The cell comes with the lot: A9 from the stock record, not the A4 of the part itself.
    EXPECT_EQ(grid().textMatrix(1, kCell), "A9") << "the cell that holds the lot";
}

TEST_P(InStock, ZeroStockDeletionTakesThePartsEmptyRows)
{
    db_->exec(partRow("P4", "", "02", "A4"));
    // Two empty records for one part. The part is a single row in this mode, so one mark has to
    // delete both.
    db_->exec(detailRow("02", "A9", "P4", "", "Z", "0"));
    db_->exec(detailRow("02", "A8", "P4", "", "Y", "0"));
    db_->exec(partRow("P5", "", "02", "A5"));
    open();
    control<QCheckBox>("Check1")->click();
    search();
    ASSERT_EQ(column(kCode), (std::vector<std::string>{"P4", "P5"}));
    grid().setRow(2);
    EXPECT_FALSE(control<QPushButton>("SCmd_Del")->isEnabled()) << "a part without stock rows";
    // F2 and F1 are sent to the grid, which gets the focus before the row is chosen.
    grid().setFocus();
    grid().setRow(1);
    ASSERT_TRUE(control<QPushButton>("SCmd_Del")->isEnabled());
    QTest::keyClick(&grid(), Qt::Key_F2);
    QTest::keyClick(&grid(), Qt::Key_F1);
    EXPECT_EQ(count("t_detail"), "0");
    EXPECT_TRUE(boxTexts().empty());
}

TEST_P(InStock, ABookingKeepsTheExpiryAsStockRowsHoldIt)
{
    db_->exec(partRow("P4", "", "02", "A4"));
    // The last two arguments add a column and its value to the insert, here an expiry stored as
    // eight digits.
    db_->exec(detailRow("02", "A9", "P4", "", "Z", "0", ",period", ",'20261231'"));
    open();
    control<QCheckBox>("Check1")->click();
    search();
    ASSERT_EQ(grid().textMatrix(1, kExpiry), "2026/12/31") << "shown completed";
    // Quantity, cell and lot are put straight into the grid, past the editors, because the test is
    // about what the save writes.
    grid().setTextMatrix(1, kQty, "5");
    grid().setTextMatrix(1, kCell, "A9");
    grid().setTextMatrix(1, kLot, "Z");
    screen_->Scmd_Save_Click();
    // The part has stock now, so the reloaded zero-stock page is empty.
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"指定した条件を満たす在庫データがありません!"});
    // The screen shows 2026/12/31, but the record has to keep the form without slashes that it had
    // before.
    EXPECT_EQ(one("SELECT period FROM t_detail WHERE item_code = 'P4'"), "20261231");
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_detail WHERE item_code = 'P4'"), 5);
}

TEST_P(InStock, TheLargestQuantityTimesItsPriceStillAddsUp)
{
    db_->exec(partRow("P5", "", "02", "A5"));
    db_->exec("UPDATE t_item SET price = 30");
    open();
    control<QCheckBox>("Check1")->click();
    search();
    screen_->StartCellEdit(1, kQty);
    auto* box = control<QLineEdit>("edt_Num");
    box->selectAll();
    QTest::keyClicks(box, "99999999");
    QTest::keyClick(box, Qt::Key_Return);
    // 99999999 x 30 = 2999999970 is beyond the 2147483647 of a signed 32-bit integer, so the
    // amount and the sum both need a wider type.
    EXPECT_EQ(grid().textMatrix(1, kAmount), "2,999,999,970");
    EXPECT_EQ(control<QLabel>("lbl_sumprice")->text(), "2,999,999,970");
    // Enter moved on to another editor. Which control that is does not matter here, so Escape goes
    // to the one with the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

TEST_P(InStock, AnAutomatedStoreRefusesTheBooking)
{
    db_->exec(partRow("P5", "", "03", "010101"));
    open();
    control<QCheckBox>("Check1")->click();
    search();
    ASSERT_EQ(column(kCode), std::vector<std::string>{"P5"});
    grid().setTextMatrix(1, kQty, "3");
    grid().setTextMatrix(1, kCell, "010101");
    boxes_.then(Button::Ok);
    screen_->Scmd_Save_Click();
    ASSERT_EQ(boxTexts().size(), 1u);
    // Only the first line is compared; what follows the line break is left open.
    EXPECT_EQ(boxTexts()[0].substr(0, boxTexts()[0].find('\n')), "倉庫(03.自動)には棚番を追加できません！");
    EXPECT_EQ(count("t_detail"), "0");
}

TEST_P(InStock, ARefusedZeroStockRowIsNamedAndTheRowsAfterItStillGo)
{
    db_->exec(partRow("P1", "", "02", "A1"));
    db_->exec(partRow("P2", "", "03", "010101"));
    db_->exec(partRow("P3", "", "02", "A3"));
    open();
    control<QCheckBox>("Check1")->click();
    search();
    ASSERT_EQ(column(kCode), (std::vector<std::string>{"P1", "P2", "P3"}));
    // The refused part stands between two good ones. Its place shows that the rows before it stay
    // booked and that the save does not stop at it.
    const char* cells[] = {"A1", "010101", "A3"};
    for (int r = 1; r <= 3; ++r) {
        // The quantities are 2, 3 and 4, all different, so the 3 in the message can only come from
        // P2's row.
        grid().setTextMatrix(r, kQty, std::to_string(r + 1));
        grid().setTextMatrix(r, kCell, cells[r - 1]);
    }
    boxes_.then(Button::Ok);
    // One refused row makes the whole save answer false, even though the other two were written.
    EXPECT_FALSE(screen_->Scmd_Save_Click());
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_detail WHERE item_code = 'P1' AND cellno = 'A1'"), 2);
    EXPECT_DOUBLE_EQ(qty("SELECT realnum FROM t_detail WHERE item_code = 'P3' AND cellno = 'A3'"), 4)
        << "the row after the refused one was booked";
    EXPECT_EQ(count("t_detail WHERE item_code = 'P2'"), "0");
    ASSERT_EQ(boxTexts().size(), 1u) << "every failure in one message";
    const std::string text = boxTexts()[0];
    EXPECT_NE(text.find("倉庫(03.自動)には棚番を追加できません！"), std::string::npos) << text;
    EXPECT_NE(text.find("「P2」（倉庫03 棚番010101 ロット 数量3）"), std::string::npos) << "named as typed: " << text;
    EXPECT_EQ(text.find("「P1」"), std::string::npos) << text;
    EXPECT_EQ(text.find("「P3」"), std::string::npos) << text;
}

// The recording stand-in engine in the program's folder.
class InStockPrint : public InStock {
protected:
    void SetUp() override
    {
        InStock::SetUp();
        // The base class may leave without a database; the steps below need what it sets up, so
        // they are skipped as well.
        if (!db_) return;
        // The copy takes the file name the program loads its engine by, so the program's own
        // loading code is used and not a replacement of it.
        std::filesystem::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
        std::filesystem::create_directories(root_.rft());
        std::ofstream(root_.rft() / "stock.fmt") << "format";
        setSettings("", "[Format]\r\nItemStockReport=stock.fmt\r\n");
    }
    void TearDown() override
    {
        // The reverse of SetUp: the engine is closed before the base class clears away the rest.
        frame::printEngine().close();
        InStock::TearDown();
    }
};

TEST_P(InStockPrint, EveryRowThenTheTotalFieldByField)
{
    threeItems(*db_);
    open();
    search();
    // Opens P2, so the page holds P1, P2 and lot M1, the three records expected below.
    clickExpand(2);
    boxes_.then(Button::Yes);
    screen_->SCmd_Print_Click();
    const std::vector<std::string> c = engineCalls();
    ASSERT_EQ(c.size(), 7u) << "open, format, three records, the total, print";
    EXPECT_NE(c[1].find("Rft/stock.fmt"), std::string::npos);
    // Item row: warehouse, name, cell, code, type, name (an odd count of
    // double-byte characters gets a blank), quantity, ..., price, amount.
    EXPECT_EQ(c[2],
              "YvSetPrintData \"\"02\",\"\",\"\",\"P1\",\"\",\"名P1 \",\"15.000\",\"\",\"\",\"\",\"\",\"\",\"\","
              "\"\",\"10\",\"150\",\"\",\"\"\", 1");
    // Found at position 0, so the record has to begin with this text; the rest of it is not
    // compared.
    EXPECT_EQ(c[3].rfind("YvSetPrintData \"\"02\",\"\",\"\",\"P2\",", 0), 0u) << c[3];
    // The lot row with the hidden type and memo columns printed all the same.
    EXPECT_EQ(c[4],
              "YvSetPrintData \"\"02\",\"普通\",\"B1\",\"\",\"\",\"\",\"7.000\",\"0.000\",\"0.000\",\"\",\"\",\"\","
              "\"M1\",\"\",\"\",\"\",\"\",\"\"\", 0");
    // 15 x 10 + 7 x 10 = 220. The total goes out as a record of its own with the other fields
    // empty.
    EXPECT_EQ(c[5],
              "YvSetPrintData \"\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"合計金額\","
              "\"220\"\", 0");
    EXPECT_EQ(c[6], "YvPrintLabel");
    EXPECT_TRUE(control<QPushButton>("SCmd_Print")->isEnabled());
}

TEST_P(InStockPrint, AMissingFormatLeavesPrintingPossible)
{
    threeItems(*db_);
    setSettings("", "[Format]\r\nItemStockReport=missing.fmt\r\n");
    open();
    search();
    // Yes answers the question before printing, Ok closes the message about the format.
    boxes_.then(Button::Yes).then(Button::Ok);
    screen_->SCmd_Print_Click();
    ASSERT_EQ(boxTexts().size(), 2u);
    EXPECT_EQ(boxTexts()[1].rfind("フォーマットファイルが存在しません！", 0), 0u) << boxTexts()[1];
    EXPECT_TRUE(control<QPushButton>("SCmd_Print")->isEnabled());
    // Changed while the screen is open: the format's name is looked up at each print. This file
    // does exist, so it is its place outside the format folder that stops the print.
    setSettings("", "[Format]\r\nItemStockReport=../Ini/KSB.ini\r\n");
    boxes_.then(Button::Yes).then(Button::Ok);
    screen_->SCmd_Print_Click();
    // The one call is the opening in SetUp; neither attempt got as far as loading a format.
    EXPECT_EQ(engineCalls().size(), 1u) << "a format outside the format folder is never loaded";
}

// Covers every TEST_P of the suite in this source, including those written further down.
INSTANTIATE_TEST_SUITE_P(Dialects, InStock, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);
// GoogleTest treats the derived fixture as a suite of its own. It neither repeats the tests of
// InStock nor shares its instantiation, so it has to be instantiated here.
INSTANTIATE_TEST_SUITE_P(Dialects, InStockPrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace stock

namespace stock {
namespace {

// The cell list of a zero-stock booking under the warehouse's mixing rule:
// a cell that another row of the grid already takes for another part.
struct MixCase {
    // offered lists the cells expected for the first row once the second row has taken X1.
    std::string name;
    std::string mixflag;
    std::vector<std::string> offered;
};
WMS_CASE_PRINTS_NAME(MixCase)

class InStockCells : public ScreenTest<Frm_InStock, std::tuple<Dialect, MixCase>> {};

TEST_P(InStockCells, TheListFollowsTheMixingRule)
{
    const MixCase& c = std::get<1>(GetParam());
    // Warehouse 05 is made new for each case, so that the mixing flag is the only thing that
    // changes between them.
    db_->exec(stores::testing::stockRow("05", "2", "1", "0", c.mixflag));
    for (const char* cell : {"X1", "X2"}) db_->exec(stores::testing::cellRow("05", cell));
    db_->exec(partRow("Q1", "", "05", ""));
    db_->exec(partRow("Q2", "", "05", ""));
    open();
    control<QCheckBox>("Check1")->click();
    screen_->SearchBTN_Click();
    ASSERT_EQ(column(kCode), (std::vector<std::string>{"Q1", "Q2"}));
    // Written into the grid only. The database knows nothing of it, so the list has to take the
    // other rows of the page into account.
    grid().setTextMatrix(2, kCell, "X1");  // Q2 was given X1 a moment ago
    auto* list = control<QComboBox>("Cmb_List1");
    // The rule of the look-up before counts, so the list is opened twice.
    for (int pass = 0; pass < 2; ++pass) {
        screen_->StartCellEdit(1, kCell);
        ASSERT_TRUE(list->isVisible());
        QTest::keyClick(list->lineEdit(), Qt::Key_Escape);
    }
    // The third opening is the one that counts, made after two look-ups under the same rule.
    screen_->StartCellEdit(1, kCell);
    std::vector<std::string> offered;
    for (int i = 0; i < list->count(); ++i) offered.push_back(list->itemText(i).toStdString());
    EXPECT_EQ(offered, c.offered);
    EXPECT_TRUE(boxTexts().empty());
}

// X1 is offered again only where the flag is "1". The mixing by lot leaves it out as "0" does,
// since the other row holds another part.
const MixCase kMixing[] = {
    {"NoMixing", "0", {"X2"}},
    {"Mixing", "1", {"X1", "X2"}},
    {"MixingByLot", "2", {"X2"}},
};
STOCK_CASES_ON_BOTH(InStockCells, kMixing);

TEST_P(InStock, NoCandidateCellSaysWhichRulesFoundNone)
{
    // The warehouse has no cells at all, so opening the list finds nothing. The message names the
    // warehouse, the kind of shelf and the mixing rule that the search went by.
    db_->exec(stores::testing::stockRow("05", "2", "1", "0", "0"));
    db_->exec(partRow("Q1", "", "05", ""));
    open();
    control<QCheckBox>("Check1")->click();
    search();
    boxes_.then(Button::Ok);
    screen_->StartCellEdit(1, kCell);
    EXPECT_EQ(boxTexts(),
              std::vector<std::string>{"利用可能の棚はありません！　倉庫番号「05」、フリー棚、混載しない。"});
    EXPECT_FALSE(control<QComboBox>("Cmb_List1")->isVisible());
}

// Where Enter goes from an editor left unchanged: the next cell of the
// zero-stock row, or the next row, wrapping to the first at the end.
struct WalkCase {
    // zero chooses the mode; row and col say where the editor starts, nextRow and nextCol where
    // Enter has to take it.
    std::string name;
    bool zero;
    int row, col;
    int nextRow, nextCol;
};
WMS_CASE_PRINTS_NAME(WalkCase)

class InStockWalk : public ScreenTest<Frm_InStock, std::tuple<Dialect, WalkCase>> {};

TEST_P(InStockWalk, EnterGoesOnToTheNextCell)
{
    const WalkCase& c = std::get<1>(GetParam());
    threeItems(*db_);
    db_->exec(partRow("P4", "", "02", "A4"));
    db_->exec(detailRow("02", "A9", "P4", "", "Z", "0"));
    // Without a cell to offer, the cell list of the zero-stock row would bring up a message
    // instead of opening.
    db_->exec(stores::testing::cellRow("02", "A5"));
    open();
    if (c.zero) control<QCheckBox>("Check1")->click();
    screen_->SearchBTN_Click();
    if (!c.zero) screen_->cmd_AllExpand_Click();
    // Zero stock: P3 without a stock row, P4 with an empty one. Stock: P1
    // and its lots L1 to L3, P2 and its lot M1.
    ASSERT_EQ(grid().rows(), c.zero ? 3 : 7);
    screen_->StartCellEdit(c.row, c.col);
    auto* box = control<QLineEdit>("edt_Num");
    auto* list = control<QComboBox>("Cmb_List1");
    ASSERT_TRUE(box->isVisible() || list->isVisible());
    // Quantities are edited in the text box, cells and known lots in the list, so Enter goes to
    // whichever of the two is open.
    QTest::keyClick(box->isVisible() ? static_cast<QWidget*>(box) : list->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(grid().row(), c.nextRow);
    // The selected row alone would not tell which cell is edited, so the screen's own record of
    // the editor's place is checked too.
    EXPECT_EQ(screen_->EditRow, c.nextRow);
    EXPECT_EQ(screen_->EditCol, c.nextCol);
}

// In the stock mode row 1 is P1, rows 2 to 4 its lots, row 5 is P2 and row 6 its lot. From row 4
// the editor jumps over item row 5 to 6, and from 6 past item row 1 back to 2. In the zero-stock
// mode a part with a stock record skips the cell, as its lot brings the cell along.
const WalkCase kWalks[] = {
    {"ALotGoesToTheNextLot", false, 2, kQty, 3, kQty},
    {"TheLastLotOfAnItemSkipsTheNextItemRow", false, 4, kQty, 6, kQty},
    {"TheLastLotWrapsToTheFirstLot", false, 6, kQty, 2, kQty},
    {"ZeroQuantityWithoutAStockRowGoesToTheCell", true, 1, kQty, 1, kCell},
    {"ZeroQuantityOfAStockRowGoesToTheLot", true, 2, kQty, 2, kLot},
    {"ZeroCellGoesToTheLot", true, 1, kCell, 1, kLot},
    {"ZeroLotGoesToTheNextRow", true, 1, kLot, 2, kQty},
    {"ZeroLastLotWrapsToTheFirstRow", true, 2, kLot, 1, kQty},
};
STOCK_CASES_ON_BOTH(InStockWalk, kWalks);

// Typing into the cell list narrows it to the cells that begin so; the
// same text again looks nothing up, a text no cell begins with empties it.
TEST_P(InStock, TheCellListFollowsWhatIsTyped)
{
    db_->exec(partRow("P3", "", "02", "A3"));
    for (const char* cell : {"A5", "A6", "B7"}) db_->exec(stores::testing::cellRow("02", cell));
    open();
    control<QCheckBox>("Check1")->click();
    search();
    ASSERT_EQ(column(kCode), std::vector<std::string>{"P3"});
    screen_->StartCellEdit(1, kCell);
    auto* list = control<QComboBox>("Cmb_List1");
    ASSERT_TRUE(list->isVisible());
    // The full count is only bounded from below, as there may be candidates besides the three
    // cells made here.
    const int all = list->count();
    ASSERT_GE(all, 3);
    // Selected first, so that the "B" replaces the text and is not added to it.
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), "B");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->itemText(0), "B7");
    // The box completes what is typed; the look-up remembers the text it
    // was made for.
    EXPECT_TRUE(list->lineEdit()->text().startsWith("B"));
    EXPECT_EQ(screen_->LastCellText, list->lineEdit()->text().toStdString());
    QTest::keyClicks(list->lineEdit(), "Z");
    EXPECT_EQ(list->count(), 0);
    // The remembered text is cleared along with the list, so the next text typed is looked up
    // again.
    EXPECT_EQ(screen_->LastCellText, "");
    // An empty list while typing is no reason for a message; that comes only when opening the list
    // finds no cell at all.
    EXPECT_TRUE(boxTexts().empty());
}

}  // namespace
}  // namespace stock
