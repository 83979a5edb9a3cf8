// The cell list and its dialogs on both databases: captions by goods kind,
// flat-shelf and ordinary-shelf ranges added through the dialogs, deletes,
// the remark, and cell labels one job each with the stop question.
#include "stores_screens_fixture.h"

#include "platform/test_cases.h"
#include "platform/ui/message.h"
#include "printengine/recording_engine.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/kit/dialogs.h"
#include "warehouse/stores/screens/cell_dialogs.h"
#include "warehouse/stores/screens/frm_cellgrid.h"

#include <dlfcn.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <filesystem>

namespace stores::screens {
namespace {

using namespace testing;
using platform::ui::Button;
using stores::testing::cellRow;
using stores::testing::stockRowOf;

// Seeds one warehouse whose limits the range tests count on: bank 10, bay 9, level 10 and mix 3.
// The type picks how cells are added, and the kind, stored in flag1, picks the goods captions. The
// values go into the SQL unescaped, so a quote in an argument would break the statement.
std::string shelf(const std::string& no, const std::string& type, const std::string& kind = "0")
{
    return "INSERT INTO t_stock (stockno,name,type,maxbank,maxbay,maxlevel,maxmix,cellflag,fifoflag,mixflag,flag1) "
           "VALUES ('" +
           no + "','棚" + no + "','" + type + "',10,9,10,3,'0','0','0','" + kind + "')";
}

// Runs against three empty warehouses, and tests add the cells they need before opening the
// screen. Warehouse 01 is a flat shelf, 02 an ordinary shelf holding semi-finished goods, and 03
// an automated store holding products. Their order matters, since choose() picks them by position
// in the combo box.
class CellList : public StoresScreenTest<Dialect> {
protected:
    void SetUp() override
    {
        StoresScreenTest::SetUp();
        // Leaving the base SetUp early does not leave this one, so a missing database has to be
        // tested for here before the inserts use it.
        if (!db_) return;
        db_->exec(shelf("01", "9"));
        db_->exec(shelf("02", "2", "1"));
        db_->exec(shelf("03", "0", "2"));
    }
    // The cast is unchecked, so a test must have opened the screen with OpenCellGrid before
    // calling this.
    Frm_CellGrid& list() const { return static_cast<Frm_CellGrid&>(*screen_); }
    // Chooses warehouse n (1 the first after the dash) and searches.
    void choose(int n, bool search = true)
    {
        // Changing the index alone already switches captions, hidden columns and box lengths.
        // Passing search as false lets a test see that effect without a search behind it.
        kit::Control<QComboBox>(*screen_, "cmb_Stock")->setCurrentIndex(n);
        if (search) list().SearchBTN_Click();
    }
    Rows cells(const std::string& stock) const
    {
        // Reads the table instead of the grid, so a test can tell what was stored from what is
        // shown. A cell with two mix slots comes back twice, because t_total holds a row per slot.
        return oracle("SELECT cellno FROM t_total WHERE stock_no = '" + stock + "' ORDER BY cellno");
    }
    static Rows rowsOf(const Texts& cells)
    {
        Rows out;
        for (const std::string& c : cells) out.push_back({c});
        return out;
    }
};

TEST_P(CellList, CaptionsFollowTheWarehousesGoodsKind)
{
    open(OpenCellGrid);
    const auto captions = [&] {
        return Texts{grid().textMatrix(0, kItemCode), grid().textMatrix(0, kItemType), grid().textMatrix(0, kItemName)};
    };
    EXPECT_EQ(captions(), (Texts{"品番", "型式", "部品名称"}));
    choose(2, false);
    EXPECT_EQ(captions(), (Texts{"半製品コード", "半製品型式", "半製品名称"}));
    EXPECT_FALSE(grid().colHidden(kMemo)) << "an ordinary shelf shows its remarks";
    EXPECT_EQ(kit::Control<QLineEdit>(*screen_, "edt_Cell1")->maxLength(), 10);
    choose(3, false);
    EXPECT_EQ(captions(), (Texts{"製品コード", "製品型式", "製品名称"}));
    EXPECT_TRUE(grid().colHidden(kMemo));
    EXPECT_EQ(kit::Control<QLineEdit>(*screen_, "edt_Cell1")->maxLength(), 6) << "back to six after the shelf";
    EXPECT_FALSE(enabled("cmdAdd")) << "automated stores get their cells with the warehouse";
}

TEST_P(CellList, AFlatShelfRangeAddsItsCellsAndCountsTheSlots)
{
    // One cell inside the coming range exists beforehand, so the test also shows that an existing
    // cell is passed over without a message or a second row.
    db_->exec(cellRow("01", "020111"));
    open(OpenCellGrid);
    choose(1);
    inDialog<Frm_BI_Cell>(
        "Frm_BI_Cell", [&] { list().cmdAdd_Click(); },
        [&](Frm_BI_Cell& d) {
            // The ends are typed in descending order on purpose. The range is taken part by part:
            // leading pair 01 to 02, last digit 1 to 3, the middle fixed at 011. That gives 2 x 3
            // = 6 cells, not the whole numeric span between the two numbers.
            d.controls().get<QLineEdit>("edt_BgnCellNo").setText("020113");
            d.controls().get<QLineEdit>("edt_EndCellNo").setText("010111");
            d.SCmd_Confirm_Click();
        });
    EXPECT_EQ(boxTexts(), Texts{});
    EXPECT_EQ(cells("01"), rowsOf({"010111", "010112", "010113", "020111", "020112", "020113"}));
    EXPECT_EQ(column(kCellNo), (Texts{"010111", "010112", "010113", "020111", "020112", "020113"}));
    // The slot count stands only on the first row of a shelf position. 010111 to 010113 share the
    // position 01011, so the first shows 3 and the other two stay blank.
    EXPECT_EQ(column(kSlots), (Texts{"3", "", "", "3", "", ""}));
    EXPECT_TRUE(enabled("cmdDel"));
}

TEST_P(CellList, ARefusedFlatShelfRangeAddsNothing)
{
    open(OpenCellGrid);
    choose(1);
    // Answers are queued before the step that raises the box, in the order the boxes will appear.
    boxes_.then(Button::Ok);
    inDialog<Frm_BI_Cell>(
        "Frm_BI_Cell", [&] { list().cmdAdd_Click(); },
        [&](Frm_BI_Cell& d) {
            d.controls().get<QLineEdit>("edt_BgnCellNo").setText("010111");
            // The leading pair 11 lies above the limits shelf() stores, the highest being 10, so
            // the range is refused as a whole and not even its valid cells are added.
            d.controls().get<QLineEdit>("edt_EndCellNo").setText("110111");
            d.SCmd_Confirm_Click();
        });
    EXPECT_EQ(boxTexts(), Texts{"指定した棚番範囲が倉庫の最大棚番を超えました！"});
    EXPECT_EQ(cells("01"), Rows{});
    EXPECT_EQ(grid().rows(), 1) << "the dialog's row went with it";
}

TEST_P(CellList, AnOrdinaryShelfRangeStoresItsNumbersSkippingExistingOnes)
{
    db_->exec(cellRow("02", "A2"));
    open(OpenCellGrid);
    choose(2);
    boxes_.then(Button::Yes);
    inDialog<Frm_BI_CellO>(
        "Frm_BI_CellO", [&] { list().cmdAdd_Click(); },
        [&](Frm_BI_CellO& d) {
            // Only the last two of the eight positions are filled, so the numbers are two
            // characters long: A to B times 1 to 3.
            d.controls().get<QLineEdit>("edt_BgnCellNo6").setText("A");
            d.controls().get<QLineEdit>("edt_EndCellNo6").setText("B");
            d.controls().get<QLineEdit>("edt_BgnCellNo7").setText("1");
            d.controls().get<QLineEdit>("edt_EndCellNo7").setText("3");
            // The question counts the whole range, 2 x 3 = 6, while the result counts what was
            // stored. A2 was there already, which leaves 5.
            EXPECT_EQ(d.SCmd_Confirm_Click(), 5);
            EXPECT_FALSE(d.controls().get<QPushButton>("SCmd_Confirm").isEnabled());
            EXPECT_TRUE(d.controls().get<QPushButton>("SCmd_Cancel").isEnabled());
            EXPECT_EQ(grid().textMatrix(grid().rows() - 1, kCellNo), "") << "a new row for the next range";
        });
    EXPECT_EQ(boxTexts(), Texts{"6個の棚番を追加します、よろしいですか？"});
    EXPECT_EQ(cells("02"), rowsOf({"A1", "A2", "A3", "B1", "B2", "B3"}));
    // The empty row seen while the dialog was open is gone again: closing the dialog removes the
    // row that was appended for the next range.
    EXPECT_EQ(column(kCellNo), (Texts{"A1", "A2", "A3", "B1", "B2", "B3"}));
}

TEST_P(CellList, AnOrdinaryShelfRangeWithAQuoteIsRefused)
{
    open(OpenCellGrid);
    choose(2);
    boxes_.then(Button::Ok);
    inDialog<Frm_BI_CellO>(
        "Frm_BI_CellO", [&] { list().cmdAdd_Click(); },
        [&](Frm_BI_CellO& d) {
            // Neither end is a forbidden character, but the range between them holds one: in
            // character order ! is followed by the double quote and then #. Checking just the two
            // ends would let it through.
            d.controls().get<QLineEdit>("edt_BgnCellNo7").setText("!");
            d.controls().get<QLineEdit>("edt_EndCellNo7").setText("#");
            EXPECT_EQ(d.SCmd_Confirm_Click(), 0);
            // focusWidget() names the child that would take the focus even when the dialog is not
            // the active window, so the check does not depend on the desktop.
            EXPECT_EQ(d.focusWidget(), &d.controls().get<QLineEdit>("edt_EndCellNo7"));
        });
    EXPECT_EQ(boxTexts(), Texts{"指定の範囲に棚番に使えない文字（\" や , など）が含まれています！"});
    EXPECT_EQ(cells("02"), Rows{});
}

// A range typed into the left-hand boxes is refused, as the positions of
// a number end at the eighth: the dialog says so beside its boxes, before
// anyone types, and the refusal stays.
TEST_P(CellList, TheOrdinaryShelfDialogSaysItsRangeIsRightAligned)
{
    open(OpenCellGrid);
    choose(2);
    boxes_.then(Button::Ok);
    inDialog<Frm_BI_CellO>(
        "Frm_BI_CellO", [&] { list().cmdAdd_Click(); },
        [&](Frm_BI_CellO& d) {
            const QLabel* guide = nullptr;
            for (const QLabel* l : d.findChildren<QLabel*>())
                if (l->isVisibleTo(&d) && l->text().contains("右詰め")) guide = l;
            // A fatal assertion leaves only this lambda, which is enough to keep the lines below
            // from using a null label.
            ASSERT_NE(guide, nullptr) << "no word on where the range goes";
            EXPECT_EQ(guide->text().toStdString(),
                      "使う桁は右詰めで、8桁目まで続けて入力してください。例：3桁の棚番は6桁目～8桁目。");
            EXPECT_TRUE(d.rect().contains(guide->geometry())) << "the whole line is inside the dialog";
            // A label cuts off text wider than itself, so lying inside the dialog does not yet
            // prove that the sentence can be read in full.
            EXPECT_LE(guide->fontMetrics().horizontalAdvance(guide->text()), guide->width()) << "and fits its place";
            for (const QLineEdit* box : d.findChildren<QLineEdit*>())
                EXPECT_FALSE(guide->geometry().intersects(box->geometry())) << box->objectName().toStdString();
            d.controls().get<QLineEdit>("edt_BgnCellNo0").setText("A");
            d.controls().get<QLineEdit>("edt_EndCellNo0").setText("B");
            EXPECT_EQ(d.SCmd_Confirm_Click(), 0);
        });
    EXPECT_EQ(boxTexts(), Texts{"真ん中の桁が空白になってはなりません！"});
    EXPECT_EQ(cells("02"), Rows{});
}

TEST_P(CellList, AFlatShelfPositionIsAskedOnceAndKeepsAssignedSlots)
{
    for (const char* c : {"010111", "010112", "010113", "010121"}) db_->exec(cellRow("01", c));
    // An assigned item marks this slot as one the delete must keep, although no stock is booked on
    // it.
    db_->exec("UPDATE t_total SET item_code = 'P1' WHERE cellno = '010113'");
    open(OpenCellGrid);
    choose(1);
    // Rows 1 and 2 are 010111 and 010112, two slots of one position. They lead to a single
    // question covering 010111 to 010119, and the delete works on the position, not on the
    // selected rows. 010121 belongs to the next position and stays.
    grid().setSelected(1, true);
    grid().setSelected(2, true);
    boxes_.then(Button::Yes);
    list().cmdDel_Click();
    EXPECT_EQ(boxTexts(), Texts{"[010111]～[010119]の棚番を全て削除します、よろしいですか？"});
    EXPECT_EQ(cells("01"), rowsOf({"010113", "010121"}));
    EXPECT_EQ(column(kNo), (Texts{"1", "2"}));
}

TEST_P(CellList, CellsWithStockAreNamedAndKept)
{
    for (const char* c : {"A1", "A2", "A3"}) db_->exec(cellRow("02", c));
    db_->exec(stockRowOf("02", "A2", "P1"));
    open(OpenCellGrid);
    choose(2);
    // Starts at 1 because row 0 is the header.
    for (int r = 1; r < grid().rows(); ++r) grid().setSelected(r, true);
    boxes_.then(Button::Ok);
    list().cmdDel_Click();
    EXPECT_EQ(boxTexts(), Texts{"棚「A2」部品が入っているため、棚番を削除できません"});
    // One stocked cell does not stop the others: A1 and A3 are deleted, and only A2 is named and
    // kept.
    EXPECT_EQ(cells("02"), rowsOf({"A2"}));
    EXPECT_EQ(column(kCellNo), Texts{"A2"});
}

TEST_P(CellList, AGeneralUserDeletesNoCell)
{
    db_->exec(cellRow("02", "A1"));
    // The second argument is the user level, here one that MayDelete refuses. The refusal comes
    // before any question, so a single box is expected.
    open(OpenCellGrid, "1");
    choose(2);
    boxes_.then(Button::Ok);
    list().cmdDel_Click();
    EXPECT_EQ(boxTexts(), Texts{kDeleteNotAllowed});
    EXPECT_EQ(cells("02"), rowsOf({"A1"}));
}

TEST_P(CellList, TheRemarkGoesToEveryMixSlotAndEveryRowOfTheCell)
{
    db_->exec(cellRow("02", "A1"));
    db_->exec(cellRow("02", "B1"));
    // A second mix slot for A1, so that saving a remark has two table rows to reach. The two
    // stocked items below make the list show A1 on two rows as well.
    db_->exec("INSERT INTO t_total (stock_no,cellno,mixno,item_code,usage) VALUES ('02','A1','2','','0')");
    db_->exec("INSERT INTO t_semigoods (code, symbol, name) VALUES ('S1', 'x', 'n'), ('S2', 'y', 'm')");
    db_->exec(stockRowOf("02", "A1", "S1", "x"));
    db_->exec(stockRowOf("02", "A1", "S2", "y"));
    open(OpenCellGrid);
    choose(2);
    ASSERT_EQ(column(kCellNo), (Texts{"A1", "A1", "B1"}));
    // The second A1 row is in the middle of the list, so both a previous and a next row exist when
    // the dialog opens.
    grid().setRow(2);
    boxes_.then(Button::No);
    inDialog<Frm_BI_CellM>(
        "Frm_BI_CellM", [&] { list().SCmd_Modify_Click(); },
        [&](Frm_BI_CellM& d) {
            EXPECT_EQ(d.controls().get<QLineEdit>("edt_Cellno").text().toStdString(), "A1");
            EXPECT_TRUE(d.controls().get<QPushButton>("SCmd_Before").isEnabled());
            auto& memo = d.controls().get<QLineEdit>("edt_memo1");
            memo.setText("上段");
            EXPECT_TRUE(d.IsRemarkChanged());
            memo.setText("");
            EXPECT_FALSE(d.controls().get<QPushButton>("SCmd_Confirm").isEnabled()) << "back to the text it had";
            memo.setText("上段");
            EXPECT_EQ(d.SCmd_Confirm_Click(), 1);
            // The save made the stored text the new baseline, so this is a fresh change and the
            // move must ask about it.
            memo.setText("次");
            d.SCmd_Next_Click();  // answered No: dropped
            EXPECT_EQ(d.controls().get<QLineEdit>("edt_Cellno").text().toStdString(), "B1");
            EXPECT_FALSE(d.controls().get<QPushButton>("SCmd_Next").isEnabled());
        });
    EXPECT_EQ(oracle("SELECT cellno, mixno, memo1 FROM t_total WHERE stock_no = '02' ORDER BY cellno, mixno"),
              (Rows{{"A1", "1", "上段"}, {"A1", "2", "上段"}, {"B1", "1", ""}}));
    EXPECT_EQ(column(kMemo), (Texts{"上段", "上段", ""}));
    EXPECT_EQ(boxTexts(), Texts{"データが変更されています。保存しますか？"});
}

// A remark the record refuses on a move (here one wider than its column)
// keeps the dialog on its cell with the remark typed, as the other edit
// dialogs keep their rows, instead of moving on and losing it.
TEST_P(CellList, ARefusedRemarkKeepsTheCellAndTheTextOnAMove)
{
    db_->exec(cellRow("02", "A1"));
    db_->exec(cellRow("02", "B1"));
    open(OpenCellGrid);
    choose(2);
    grid().setRow(1);
    boxes_.then(Button::Yes);
    // 70 characters are more than the remark column takes. Finding all of them in the box
    // afterwards also shows that the box itself did not shorten the text.
    const QString wide(70, QChar('x'));
    inDialog<Frm_BI_CellM>(
        "Frm_BI_CellM", [&] { list().SCmd_Modify_Click(); },
        [&](Frm_BI_CellM& d) {
            d.controls().get<QLineEdit>("edt_memo1").setText(wide);
            d.SCmd_Next_Click();  // answered Yes: the save is refused
            EXPECT_EQ(d.controls().get<QLineEdit>("edt_Cellno").text().toStdString(), "A1");
            EXPECT_EQ(d.controls().get<QLineEdit>("edt_memo1").text(), wide);
        });
    EXPECT_EQ(oracle("SELECT memo1 FROM t_total WHERE stock_no = '02' ORDER BY cellno"), (Rows{{""}, {""}}));
}

// Cell labels through the recording stand-in engine.
class CellLabels : public CellList {
protected:
    void SetUp() override
    {
        CellList::SetUp();
        if (!db_) return;
        // The recording library takes the name the print engine loads, so the copy has to be in
        // place before open() is called.
        std::filesystem::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
        std::filesystem::create_directories(root_.rft());
        // The temporary stream closes at the end of the statement, so the format file is complete
        // before a print run looks for it. Its directory must exist first.
        std::ofstream(root_.rft() / "cell.fmt") << "format";
        setSettings("[Format]\r\nCellLabel=cell.fmt\r\n");
        for (int i = 1; i <= 25; ++i) {
            char cell[8];
            std::snprintf(cell, sizeof cell, "01%02d11", i % 10 + 1);
            // Gives 25 different cells: i % 10 + 1 fills the second pair and i / 10 + 1 the fifth
            // digit. For example i = 1 gives 010211, i = 10 gives 010121 and i = 25 gives 010631.
            db_->exec(cellRow("01", std::string(cell).substr(0, 4) + std::to_string(i / 10 + 1) + "1"));
        }
    }
    void TearDown() override
    {
        // The engine is reached through a global accessor and was opened from this test's
        // directory, so it is closed before the base class cleans up.
        frame::printEngine().close();
        CellList::TearDown();
    }
    // The label jobs: the records sent, in order.
    Texts records() const
    {
        Texts out;
        for (const std::string& c : engineCalls())
            if (c.rfind("YvSetPrintData", 0) == 0) out.push_back(c);
        return out;
    }
    long jobs() const
    {
        // Kept in a local because begin() and end() must come from the same list, and two calls
        // would return two lists.
        const Texts c = engineCalls();
        return std::count_if(c.begin(), c.end(), [](const std::string& s) { return s.rfind("YvPrintLabel", 0) == 0; });
    }
    // Presses the progress window's stop button at the first turn of events
    // once the window offers it (after the first label).
    void stopSoon()
    {
        // Must be called before the print starts, since the print call returns only when the run
        // is over. The timer fires whenever the run lets events through; a second call replaces
        // the earlier timer.
        stopper_ = std::make_unique<QTimer>();
        stopper_->setInterval(0);
        QObject::connect(stopper_.get(), &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<kit::Frm_ProgressDialog*>(w); p && p->Cmd_Stop->isVisible()) {
                    p->Cmd_Stop->click();
                    // Stops after one press, so that a call leads to one stop question.
                    stopper_->stop();
                }
        });
        stopper_->start();
    }
    std::unique_ptr<QTimer> stopper_;
};

TEST_P(CellLabels, TwentyFiveRowsPrintTwentyFiveJobs)
{
    open(OpenCellGrid);
    choose(1);
    ASSERT_EQ(grid().rows(), 26);
    boxes_.then(Button::Yes).then(Button::Ok);
    list().Scmd_Print_Click();
    EXPECT_EQ(boxTexts(), (Texts{"25枚の棚ラベルを発行します、よろしいですか？", "棚ラベルの発行は完了しました。"}));
    const Texts sent = records();
    ASSERT_EQ(sent.size(), 25u);
    for (int r = 1; r <= 25; ++r)
        EXPECT_EQ(sent[r - 1], "YvSetPrintData \"\"" + grid().textMatrix(r, kCellNo) + "\",\"01\"\", 1");
    EXPECT_EQ(jobs(), 25);
    EXPECT_TRUE(enabled("cmdAdd")) << "the commands come back after the run";
}

TEST_P(CellLabels, StopAnsweredNoGoesOnAndYesEndsWithoutTheCompletion)
{
    open(OpenCellGrid);
    choose(1);
    boxes_.then(Button::Yes).then(Button::No).then(Button::Ok);
    stopSoon();
    list().Scmd_Print_Click();
    EXPECT_EQ(boxTexts(), (Texts{"25枚の棚ラベルを発行します、よろしいですか？",
                                 "ラベル発行を強制中止します、よろしいですか？", "棚ラベルの発行は完了しました。"}));
    EXPECT_EQ(jobs(), 25);
    // The second run has two answers only: Yes to printing and Yes to stopping. No completion box
    // may follow.
    boxes_.then(Button::Yes).then(Button::Yes);
    stopSoon();
    list().Scmd_Print_Click();
    // The recorded boxes add up over both runs: three from the first and two from the second.
    ASSERT_EQ(boxTexts().size(), 5u);
    EXPECT_EQ(boxTexts()[4], "ラベル発行を強制中止します、よろしいですか？");
    // The job count also runs on from the first 25, so fewer than 50 means the second run printed
    // fewer than its 25 labels.
    EXPECT_LT(jobs(), 50) << "the run ended early";
}

TEST_P(CellLabels, TheCommandsWaitWhileLabelsPrint)
{
    open(OpenCellGrid);
    choose(1);
    // The checks run inside the print call, at its first turn of events. The flag proves that they
    // ran at all; otherwise a run that handled no events would pass unnoticed.
    bool checked = false;
    QTimer::singleShot(0, [&] {
        EXPECT_FALSE(enabled("cmdAdd"));
        EXPECT_FALSE(enabled("SearchBTN"));
        EXPECT_FALSE(enabled("Scmd_Print"));
        checked = true;
    });
    boxes_.then(Button::Yes).then(Button::Ok);
    list().Scmd_Print_Click();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(enabled("Scmd_Print"));
}

INSTANTIATE_TEST_SUITE_P(Dialects, CellList, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);
// A derived fixture does not inherit the instantiation of its base, so the label tests need their
// own to run on both databases.
INSTANTIATE_TEST_SUITE_P(Dialects, CellLabels, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

}  // namespace
}  // namespace stores::screens
