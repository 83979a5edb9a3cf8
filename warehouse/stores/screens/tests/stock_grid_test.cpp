// The warehouse list and its dialog on both databases: the words the list
// shows for stored codes, the deletes it refuses, the dialog's type rules,
// leave checks, save checks and steps, and what a save stores.
#include "stores_screens_fixture.h"

#include "platform/test_cases.h"
#include "platform/ui/message.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/stores/screens/frm_bi_stock.h"
#include "warehouse/values/text.h"

#include <filesystem>

#include <QComboBox>
#include <QFocusEvent>
#include <QRadioButton>

namespace stores::screens {
namespace {

using namespace testing;
using kit::EditMode;
using platform::ui::Button;
using stores::testing::cellRow;
using stores::testing::stockRowOf;

// A warehouse row with the codes of every coded column.
std::string warehouse(const std::string& no, const std::string& type, const std::string& unit,
                      const std::string& callout, const std::string& in, const std::string& out,
                      const std::string& flags, const std::string& kind)
{
    // The rack and size values are the same for each row this builds: 2 banks, 3 bays, 4 levels, 1
    // slot, length 12.5, height 1500, width 0, weight 7.25. Other tests lean on them, such as the
    // bank count 2 expected after modifying and the fields 2, 3, 4, 1 of a print record. flags is
    // cut into one character each for cellflag, fifoflag and mixflag, so "122" stores 1, 2 and 2;
    // a string of fewer than two characters makes substr throw.
    return "INSERT INTO t_stock (stockno,name,type,maxbank,maxbay,maxlevel,maxmix,weightunit,length,height,width,"
           "maxweight,callout,inmode,outmode,cellflag,fifoflag,mixflag,flag1) VALUES ('" +
           no + "','倉庫" + no + "','" + type + "',2,3,4,1,'" + unit + "',12.5,1500,0,7.25,'" + callout + "','" + in +
           "','" + out + "','" + flags.substr(0, 1) + "','" + flags.substr(1, 1) + "','" + flags.substr(2, 1) + "','" +
           kind + "')";
}

// The words a stored row shows, by column.
struct WordsCase {
    std::string name;
    std::string row;
    // The texts stand in the order in which the test's loop reads the columns, so a column added
    // to one must be added at the same place in the other. The two digits of the call-out code
    // become two words: "12" shows 指示明細順 in column 16 and 品番 順 in column 17.
    Texts shown;  // columns 3, 9, 16, 17, 18, 19, 24, 25, 26, 30
    // Stored codes in the order type, unit, first and second call-out digit, in mode, out mode,
    // then the three flags. For call-out "34" with in mode 9 and out mode 2 the middle of the list
    // is "3", "4", "9", "2"; an empty call-out leaves both digit columns empty.
    Texts raw;    // columns 14, 15, 20, 21, 22, 23, 27, 28, 29
};
WMS_CASE_PRINTS_NAME(WordsCase)

const WordsCase kWords[] = {
    {"HorizontalKilogramsLoosePieces",
     warehouse("01", "0", "2", "12", "0", "1", "000", "0"),
     {"QM-740水平倉庫", "kg", "指示明細順", "品番 順", "バラ", "ケースとバラ", "固定", "先入先出", "しない", "部品"},
     {"0", "2", "1", "2", "0", "1", "0", "0", "0"}},
    {"UnknownUnitShowsItsCodeHandlingUnitNineIsEmpty",
     warehouse("02", "9", "7", "34", "9", "2", "122", "1"),
     {"QM-740平置棚", "7", "棚番号順", "PDA呼出順", "", "ケース", "フリー", "棚番順", "する(ﾛｯﾄ)", "半製品"},
     {"9", "7", "3", "4", "9", "2", "1", "2", "2"}},
    {"FinishedGoodsOnAnOrdinaryShelfWithoutCallOut",
     warehouse("03", "2", "1", "", "1", "9", "011", "2"),
     {"普通棚", "g", "", "", "ケースとバラ", "", "固定", "先入後出", "する", "製品"},
     {"2", "1", "", "", "1", "9", "0", "1", "1"}},
    {"VerticalStoreOfAnUnknownKindShowsThePartsWord",
     warehouse("04", "1", "3", "21", "2", "0", "100", "7"),
     {"QM-740垂直倉庫", "mg", "品番 順", "指示明細順", "ケース", "バラ", "フリー", "先入先出", "しない", "部品"},
     {"1", "3", "2", "1", "2", "0", "1", "0", "0"}},
};

class StockWords : public StoresScreenTest<std::tuple<Dialect, WordsCase>> {};

TEST_P(StockWords, ShowsTheWordOfEachStoredCodeAndKeepsTheCodesHidden)
{
    const WordsCase& c = std::get<1>(GetParam());
    db_->exec(c.row);
    open(OpenStockGrid);
    // Row 0 is the heading, so one stored warehouse makes two rows. These counts are asserted
    // before the cells are read, so a list of another shape ends the test here.
    ASSERT_EQ(grid().rows(), 2);
    ASSERT_EQ(grid().cols(), 31);
    Texts shown, raw;
    for (int col : {3, 9, 16, 17, 18, 19, 24, 25, 26, 30}) shown.push_back(grid().textMatrix(1, col));
    for (int col : {14, 15, 20, 21, 22, 23, 27, 28, 29}) raw.push_back(grid().textMatrix(1, col));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(raw, c.raw);
    EXPECT_EQ(grid().textMatrix(1, 10), "12.5");
    EXPECT_EQ(grid().textMatrix(1, 11), "1500");
    for (int col = 1; col <= 30; ++col) {
        // The last condition takes in everything from column 27 on, and the expectation below lets
        // column 30 out again, because the goods kind shown there is a word for the user. Hidden
        // are therefore 4, 14, 15, 20 to 23 and 27 to 29. Column 0 is not looked at.
        const bool hidden = col == 4 || (col >= 14 && col <= 15) || (col >= 20 && col <= 23) || col >= 27;
        EXPECT_EQ(grid().colHidden(col), hidden && col != 30) << "column " << col;
    }
    EXPECT_TRUE(enabled("SCmd_Modify"));
}

INSTANTIATE_TEST_SUITE_P(Codes, StockWords, records::testing::onBothDatabases(kWords),
                         records::testing::DialectCaseName{});

// What keeps the middle of three warehouses from being deleted.
struct InUseCase {
    std::string name;
    // Runs after the three warehouses and their cells are stored. The UPDATE case needs that
    // order: it changes the cell of warehouse 02, and without the cell it would match no row and
    // leave 02 free to be deleted.
    std::string use;  // a statement that puts warehouse 02 to use
};
WMS_CASE_PRINTS_NAME(InUseCase)

const InUseCase kInUse[] = {
    {"StockInACell", stockRowOf("02", "000011", "P1")},
    {"APartAssignedToACell", "UPDATE t_total SET item_code = 'P1' WHERE stock_no = '02'"},
    {"APartsDefaultWarehouse", "INSERT INTO t_item (code, type, name, stock_no) VALUES ('P1', 'T', 'n', '02')"},
    {"ASemiFinishedGoodsDefault",
     "INSERT INTO t_semigoods (code, symbol, name, stock_no) VALUES ('S1', 'A', 'n', '02')"},
};

class StockDelete : public StoresScreenTest<std::tuple<Dialect, InUseCase>> {
protected:
    void SetUp() override
    {
        // The base fixture comes first because it provides db_. A return from it does not end this
        // method, so a missing database has to be tested for before the inserts.
        StoresScreenTest::SetUp();
        if (!db_) return;
        for (const char* no : {"01", "02", "03"}) {
            db_->exec(warehouse(no, "9", "1", "11", "0", "0", "000", "0"));
            // One cell for each warehouse lets the tests see whether cells go and stay together
            // with their warehouse.
            db_->exec(cellRow(no, "000011"));
        }
        db_->exec(std::get<1>(GetParam()).use);
    }
    void selectAll()
    {
        // Starts at 1 to leave the heading row out of the selection.
        for (int r = 1; r < grid().rows(); ++r) grid().setSelected(r, true);
    }
};

TEST_P(StockDelete, DeletesTheOthersWithTheirCellsAndKeepsTheOneInUse)
{
    open(OpenStockGrid);
    selectAll();
    // The answers are queued before the click because the boxes open while click() runs: Yes to
    // the question, then Ok to the notice that one warehouse could not be deleted.
    boxes_.then(Button::Yes).then(Button::Ok);
    kit::Control<QPushButton>(*screen_, "SCmd_Del")->click();
    EXPECT_EQ(boxTexts(),
              (Texts{"指定したデータを削除します、よろしいですか？", "他の部分に使われているので、1削除できません。"}));
    // One refusal does not hold back the other deletes: 01 and 03 go, 02 stays. It was the second
    // row of three, and column 0 must now read 1 for it, the number of its new place in the list.
    EXPECT_EQ(column(1), Texts{"02"});
    EXPECT_EQ(column(0), Texts{"1"});
    EXPECT_EQ(oracle("SELECT stockno FROM t_stock ORDER BY stockno"), (Rows{{"02"}}));
    EXPECT_EQ(oracle("SELECT stock_no, cellno FROM t_total ORDER BY stock_no"), (Rows{{"02", "000011"}}));
}

TEST_P(StockDelete, AGeneralUserDeletesNothing)
{
    open(OpenStockGrid, "1");
    selectAll();
    // A single Ok is queued, since the refusal is the one box expected: a general user is turned
    // away before the question whether to delete.
    boxes_.then(Button::Ok);
    kit::Control<QPushButton>(*screen_, "SCmd_Del")->click();
    EXPECT_EQ(boxTexts(), Texts{kDeleteNotAllowed});
    EXPECT_EQ(column(1), (Texts{"01", "02", "03"}));
    EXPECT_EQ(oracle("SELECT count(*) FROM t_stock"), (Rows{{"3"}}));
    EXPECT_EQ(oracle("SELECT count(*) FROM t_total"), (Rows{{"3"}}));
}

INSTANTIATE_TEST_SUITE_P(Uses, StockDelete, records::testing::onBothDatabases(kInUse),
                         records::testing::DialectCaseName{});

// A horizontal store the save takes: 2 banks, 1 level, 2 bays, 1 slot.
void fillValid(Frm_BI_Stock& d, const std::string& no)
{
    // Looks a text box up by its object name and sets its text directly. No key or focus events
    // are sent by this, so the formatting done on leaving a box is not what puts the values into
    // shape here.
    const auto type = [&d](const char* box, const std::string& text) {
        d.controls().get<QLineEdit>(box).setText(QString::fromStdString(text));
    };
    type("edt_No", no);
    type("edt_Name", "第" + no);
    // The type has to be chosen before the rack boxes are filled: on a new warehouse a change of
    // type resets those boxes, so values typed earlier would be lost. Item 1 is the horizontal
    // store, saved as code 0; item 0 counts as no type and the save refuses it.
    d.controls().get<QComboBox>("cmb_Type").setCurrentIndex(1);
    d.controls().get<QComboBox>("cmb_GoodsType").setCurrentIndex(0);
    type("edt_MaxBank", "2");
    type("edt_MaxLevel", "1");
    type("edt_MaxBay", "2");
    type("edt_MaxMix", "1");
    // Item 2 is saved as unit code 2, shown as kg. Item 0 would be refused as a missing entry.
    d.controls().get<QComboBox>("cmb_WeightUnit").setCurrentIndex(2);
}

// The warehouse dialog driven as the user does.
class StockDialog : public StoresScreenTest<Dialect> {
protected:
    // The cast is unchecked, so it holds only while the open screen is a master list, as it is
    // after open(OpenStockGrid).
    kit::MasterListScreen& list() const { return static_cast<kit::MasterListScreen&>(*screen_); }
    // command opens the dialog and steps work on it while it is open. Checks written after this
    // call therefore see the list as it is once the dialog has closed, for instance without the
    // blank row of an unfinished new record.
    void inStockDialog(const std::function<void()>& command, const std::function<void(Frm_BI_Stock&)>& steps)
    {
        inDialog<Frm_BI_Stock>("Frm_BI_Stock", command, steps);
    }
    void add(const std::function<void(Frm_BI_Stock&)>& steps)
    {
        inStockDialog([&] { list().SCmd_Add_Click(); }, steps);
    }
    void modify(int row, const std::function<void(Frm_BI_Stock&)>& steps)
    {
        // Modify opens the current row, so the row must be set first. Rows count from 1 because of
        // the heading.
        grid().setRow(row);
        inStockDialog([&] { list().SCmd_Modify_Click(); }, steps);
    }
    static void type(Frm_BI_Stock& d, const char* box, const std::string& text)
    {
        d.controls().get<QLineEdit>(box).setText(QString::fromStdString(text));
    }
    static void choose(Frm_BI_Stock& d, const char* list, int index)
    {
        d.controls().get<QComboBox>(list).setCurrentIndex(index);
    }
};

TEST_P(StockDialog, SavingANewStoreWritesItsRowAndCellsAndGoesOnAdding)
{
    open(OpenStockGrid);
    add([&](Frm_BI_Stock& d) {
        // A new warehouse has no following record to step to. The defaults are read before
        // fillValid changes them; the goods kind starts with nothing chosen, which is -1 and not
        // item 0.
        EXPECT_FALSE(d.controls().get<QPushButton>("SCmd_Next").isEnabled());
        EXPECT_EQ(d.controls().get<QComboBox>("cmb_TanaFlg").currentText().toStdString(), "0:固定");
        EXPECT_EQ(d.controls().get<QComboBox>("cmb_GoodsType").currentIndex(), -1);
        fillValid(d, "05");
        d.controls().get<QRadioButton>("Opt_In2").setChecked(true);
        d.controls().get<QRadioButton>("Opt_Out3").setChecked(true);
        choose(d, "Cmb_OutSet", 3);
        // The two radio buttons and list item 3 set above must give call-out 34. The same code is
        // followed to the end of the test: stored as 34 in callout, then shown by the list as 棚番号順
        // for the 3 and PDA呼出順 for the 4.
        EXPECT_EQ(d.BuildCallOut(), "34");
        EXPECT_TRUE(d.controls().get<QPushButton>("SCmd_Confirm").isEnabled());
        EXPECT_EQ(d.SCmd_Confirm_Click(), Frm_BI_Stock::SaveOutcome::Saved);
        // A save of a new warehouse leaves the dialog open for the next one: the mode stays Add
        // and the number is emptied, while the goods kind remains. The list then has the heading,
        // the saved row and a blank row for the next entry, three in all.
        EXPECT_EQ(d.mode(), EditMode::Add);
        EXPECT_EQ(d.controls().get<QLineEdit>("edt_No").text().toStdString(), "");
        EXPECT_EQ(d.controls().get<QComboBox>("cmb_GoodsType").currentIndex(), 0) << "the goods kind is kept";
        EXPECT_EQ(grid().rows(), 3) << "the saved row and the next blank one";
    });
    EXPECT_EQ(boxTexts(), Texts{});
    EXPECT_EQ(oracle("SELECT stockno, name, type, maxbank, maxbay, maxlevel, maxmix, weightunit, callout, inmode, "
                     "outmode, cellflag, fifoflag, mixflag, flag1 FROM t_stock"),
              (Rows{{"05", "第05", "0", "2", "2", "1", "1", "2", "34", "9", "2", "0", "0", "0", "0"}}));
    // 2 banks x 1 level x 2 bays x 1 slot make four cells. A number is two digits of bank counted
    // from 00, two of level from 01, one of bay from 1 and a closing 1, so 010121 is the second
    // bank, first level, second bay.
    EXPECT_EQ(oracle("SELECT cellno, mixno, usage FROM t_total WHERE stock_no = '05' ORDER BY cellno"),
              (Rows{{"000111", "1", "0"}, {"000121", "1", "0"}, {"010111", "1", "0"}, {"010121", "1", "0"}}));
    ASSERT_EQ(grid().rows(), 2) << "closing removed the blank row";
    EXPECT_EQ(grid().textMatrix(1, 3), "QM-740水平倉庫");
    EXPECT_EQ(grid().textMatrix(1, 16), "棚番号順");
    EXPECT_EQ(grid().textMatrix(1, 17), "PDA呼出順");
    EXPECT_EQ(grid().textMatrix(1, 18), "");
    EXPECT_EQ(grid().textMatrix(1, 19), "ケース");
    EXPECT_EQ(grid().textMatrix(1, 22), "9");
    EXPECT_EQ(grid().textMatrix(1, 30), "部品");
}

// The rules a type puts on the rack boxes of a new warehouse.
struct TypeRuleCase {
    std::string name;
    // The position in the type list, not the stored code: item 1, the horizontal store, is stored
    // as 0.
    int typeIndex;
    // Bank, bay, level, mix is the order in which the test reads the boxes. It differs from the
    // cell number, where the level comes before the bay.
    Texts values;  // bank, bay, level, mix
    std::vector<bool> open;
    // The maximum length of the bay box. A vertical store may have two-digit bays, the other types
    // one digit.
    int bayDigits;
    std::string start;
    bool startOpen;
};
WMS_CASE_PRINTS_NAME(TypeRuleCase)

const TypeRuleCase kTypeRules[] = {
    {"Horizontal", 1, {"", "", "", ""}, {true, true, true, true}, 1, "", true},
    {"VerticalLocksOneBank", 2, {"1", "", "", ""}, {false, true, true, true}, 2, "01", false},
    {"OrdinaryShelfLocksAllAtZero", 3, {"0", "0", "0", "0"}, {false, false, false, false}, 1, "", true},
    {"FlatShelfLocksTheStart", 4, {"", "", "", ""}, {true, true, true, true}, 1, "1", false},
};

class StockTypeRuleCases : public StoresScreenTest<std::tuple<Dialect, TypeRuleCase>> {};

TEST_P(StockTypeRuleCases, AddingAppliesTheTypesRuleModifyingOnlyRefreshes)
{
    const TypeRuleCase& c = std::get<1>(GetParam());
    // Type code 0 matches list item 1. The second half of the test depends on this when it expects
    // no change for that item.
    db_->exec(warehouse("01", "0", "1", "11", "0", "0", "000", "0"));
    open(OpenStockGrid);
    auto& list = static_cast<kit::MasterListScreen&>(*screen_);
    inDialog<Frm_BI_Stock>(
        "Frm_BI_Stock", [&] { list.SCmd_Add_Click(); },
        [&](Frm_BI_Stock& d) {
            // A bank count typed beforehand shows that the type overwrites it: 9 becomes empty for
            // the horizontal store, 1 for the vertical one and 0 for the ordinary shelf.
            d.controls().get<QLineEdit>("edt_MaxBank").setText("9");
            d.controls().get<QComboBox>("cmb_Type").setCurrentIndex(c.typeIndex);
            Texts values;
            std::vector<bool> open;
            for (const char* box : {"edt_MaxBank", "edt_MaxBay", "edt_MaxLevel", "edt_MaxMix"}) {
                values.push_back(d.controls().get<QLineEdit>(box).text().toStdString());
                open.push_back(d.controls().get<QLineEdit>(box).isEnabled());
            }
            EXPECT_EQ(values, c.values);
            EXPECT_EQ(open, c.open);
            EXPECT_EQ(d.controls().get<QLineEdit>("edt_MaxBay").maxLength(), c.bayDigits);
            EXPECT_EQ(d.controls().get<QLineEdit>("edt_StartNo").text().toStdString(), c.start);
            EXPECT_EQ(d.controls().get<QLineEdit>("edt_StartNo").isEnabled(), c.startOpen);
        });
    grid().setRow(1);
    inDialog<Frm_BI_Stock>(
        "Frm_BI_Stock", [&] { list.SCmd_Modify_Click(); },
        [&](Frm_BI_Stock& d) {
            d.controls().get<QComboBox>("cmb_Type").setCurrentIndex(c.typeIndex);
            // The 2 is the stored bank count. Applying the rule for new warehouses here would
            // empty it or replace it by 1 or 0, and would open the box again for most types.
            EXPECT_EQ(d.controls().get<QLineEdit>("edt_MaxBank").text().toStdString(), "2") << "modifying keeps the values";
            EXPECT_FALSE(d.controls().get<QLineEdit>("edt_MaxBank").isEnabled()) << "a stored warehouse's rack is locked";
            // The stored type is item 1, so choosing item 1 again changes nothing and Confirm
            // stays disabled. Items 2, 3 and 4 are real changes and enable it.
            EXPECT_EQ(d.controls().get<QPushButton>("SCmd_Confirm").isEnabled(), c.typeIndex != 1);
        });
}

INSTANTIATE_TEST_SUITE_P(Types, StockTypeRuleCases, records::testing::onBothDatabases(kTypeRules),
                         records::testing::DialectCaseName{});

// A box left with a text: what it then holds, and whether it warned.
struct LeaveCase {
    std::string name;
    // The type is set before the text because it decides how a box is formatted: a bay count of 7
    // becomes 07 for the vertical store (2) and stays 7 for the horizontal one (1). 0 leaves the
    // type unchosen, enough for boxes that do not depend on it.
    int typeIndex;
    std::string box;
    std::string typed;
    // A refused text stays as typed, so the user can correct it: 1.2.3 is still 1.2.3 after the
    // warning.
    std::string after;
    bool warns;
};
WMS_CASE_PRINTS_NAME(LeaveCase)

const LeaveCase kLeaves[] = {
    {"NumberTakesTwoDigits", 0, "edt_No", "7", "07", false},
    {"BlankNumberStaysBlank", 0, "edt_No", "", "", false},
    {"NumberWithAMinusWarns", 0, "edt_No", "-1", "-1", true},
    {"BanksTakeTwoDigits", 1, "edt_MaxBank", "5", "05", false},
    {"VerticalBaysTakeTwoDigits", 2, "edt_MaxBay", "7", "07", false},
    {"HorizontalBaysStayOneDigit", 1, "edt_MaxBay", "7", "7", false},
    {"SlotZeroPassesTheBox", 1, "edt_MaxMix", "0", "0", false},
    {"SizeWithTwoPointsWarns", 1, "edt_Length", "1.2.3", "1.2.3", true},
    {"SizeWithOnePointPasses", 1, "edt_Width", "12.5", "12.5", false},
};

class StockLeaveCases : public StoresScreenTest<std::tuple<Dialect, LeaveCase>> {};

TEST_P(StockLeaveCases, LeavingABoxFormatsOrWarns)
{
    const LeaveCase& c = std::get<1>(GetParam());
    open(OpenStockGrid);
    auto& list = static_cast<kit::MasterListScreen&>(*screen_);
    // Queued only for the cases that warn, because the box opens inside the sendEvent call below
    // and needs its answer ready by then.
    if (c.warns) boxes_.then(Button::Ok);
    inDialog<Frm_BI_Stock>(
        "Frm_BI_Stock", [&] { list.SCmd_Add_Click(); },
        [&](Frm_BI_Stock& d) {
            d.controls().get<QComboBox>("cmb_Type").setCurrentIndex(c.typeIndex);
            auto& box = d.controls().get<QLineEdit>(c.box);
            box.setText(QString::fromStdString(c.typed));
            // The event goes straight to the box, so the test does not depend on which window has
            // the keyboard focus. sendEvent returns after the event has been handled, and the text
            // can be checked at once.
            QFocusEvent out(QEvent::FocusOut);
            QApplication::sendEvent(&box, &out);
            EXPECT_EQ(box.text().toStdString(), c.after);
        });
    EXPECT_EQ(boxTexts(), c.warns ? Texts{"半角数字を入力してください。"} : Texts{});
}

INSTANTIATE_TEST_SUITE_P(Boxes, StockLeaveCases, records::testing::onBothDatabases(kLeaves),
                         records::testing::DialectCaseName{});

// One save check: a change to a valid new warehouse, the message and the
// box that takes the focus; nothing is stored.
struct SaveCheckCase {
    std::string name;
    std::vector<std::pair<std::string, std::string>> changes;  // a box, or a list by its item number
    // The range in a message follows the width of the box: the one-digit bay box of a horizontal
    // store allows 1-9, the two-digit level box 01-99. The limit on cells is tested with 50 x 50 x
    // 9 x 1 = 22500; exactly 20000 is accepted by a later test.
    std::string message;
    std::string focus;
};
WMS_CASE_PRINTS_NAME(SaveCheckCase)

const SaveCheckCase kSaveChecks[] = {
    {"NoNumber", {{"edt_No", " "}}, "必須なデータを入力してください。", "edt_No"},
    {"NoType", {{"cmb_Type", "0"}}, "必須なデータを入力してください。", "cmb_Type"},
    {"NoGoodsKind", {{"cmb_GoodsType", "-1"}}, "必須なデータを入力してください。", "cmb_GoodsType"},
    {"NoBanks", {{"edt_MaxBank", ""}}, "必須なデータを入力してください。", "edt_MaxBank"},
    {"ZeroBays", {{"edt_MaxBay", "0"}}, "入力データが範囲1-9を超えました！", "edt_MaxBay"},
    {"ZeroLevels", {{"edt_MaxLevel", "00"}}, "入力データが範囲01-99を超えました！", "edt_MaxLevel"},
    {"NoWeightUnit", {{"cmb_WeightUnit", "0"}}, "必須なデータを入力してください。", "cmb_WeightUnit"},
    {"HeightWithTwoPoints", {{"edt_Height", "1.2.3"}}, "半角数字を入力してください。", "edt_Height"},
    {"MoreThan20000Cells",
     {{"edt_MaxBank", "50"}, {"edt_MaxLevel", "50"}, {"edt_MaxBay", "9"}},
     "棚番の数が20000を超えました！",
     "edt_MaxMix"},
};

class StockSaveChecks : public StoresScreenTest<std::tuple<Dialect, SaveCheckCase>> {};

TEST_P(StockSaveChecks, EachCheckNamesItsFieldAndStoresNothing)
{
    const SaveCheckCase& c = std::get<1>(GetParam());
    open(OpenStockGrid);
    auto& list = static_cast<kit::MasterListScreen&>(*screen_);
    // One answer for one box: the save stops at the first check that fails and does not go on to
    // report others.
    boxes_.then(Button::Ok);
    inDialog<Frm_BI_Stock>(
        "Frm_BI_Stock", [&] { list.SCmd_Add_Click(); },
        [&](Frm_BI_Stock& d) {
            // Starting from a warehouse that would be saved makes the change of the case the sole
            // reason for the refusal.
            fillValid(d, "05");
            for (const auto& [name, value] : c.changes) {
                // Lists take an item number, and -1 means nothing chosen. std::stoi throws on a
                // text that is not a number, so a list's value in the table must be one.
                if (name.starts_with("cmb_"))
                    d.controls().get<QComboBox>(name).setCurrentIndex(std::stoi(value));
                else
                    d.controls().get<QLineEdit>(name).setText(QString::fromStdString(value));
            }
            EXPECT_EQ(d.SCmd_Confirm_Click(), Frm_BI_Stock::SaveOutcome::FieldRefused);
            // checkFailed is set for a refused field. When the database refuses the record
            // instead, the outcome is RecordRefused and this stays false, as the test with the
            // failing cell shows.
            EXPECT_TRUE(d.checkFailed());
            // focusWidget gives the child of the dialog that last took the focus, even if the
            // dialog's window is not the active one. It is null if there is none, and the empty
            // name then fails the comparison.
            QWidget* focus = d.focusWidget();
            EXPECT_EQ(focus ? focus->objectName().toStdString() : "", c.focus);
        });
    EXPECT_EQ(boxTexts(), Texts{c.message});
    EXPECT_EQ(oracle("SELECT count(*) FROM t_stock"), (Rows{{"0"}}));
    EXPECT_EQ(oracle("SELECT count(*) FROM t_total"), (Rows{{"0"}}));
}

INSTANTIATE_TEST_SUITE_P(Checks, StockSaveChecks, records::testing::onBothDatabases(kSaveChecks),
                         records::testing::DialectCaseName{});

// Stepping with a changed name, by the answer to the question.
struct StepCase {
    std::string name;
    bool forward;
    Button answer;
    // Cancel leaves the dialog on the record it started from, 01 when stepping forward and 02 when
    // stepping back. Yes and No both move on.
    std::string shownAfter;  // the number the dialog then shows
    Rows stored;             // the two names
};
WMS_CASE_PRINTS_NAME(StepCase)

const StepCase kSteps[] = {
    {"NextYesSavesAndMoves", true, Button::Yes, "02", {{"01", "新"}, {"02", "倉庫02"}}},
    {"NextNoDropsAndMoves", true, Button::No, "02", {{"01", "倉庫01"}, {"02", "倉庫02"}}},
    {"NextCancelStays", true, Button::Cancel, "01", {{"01", "倉庫01"}, {"02", "倉庫02"}}},
    {"BeforeYesSavesAndMoves", false, Button::Yes, "01", {{"01", "倉庫01"}, {"02", "新"}}},
    {"BeforeCancelStays", false, Button::Cancel, "02", {{"01", "倉庫01"}, {"02", "倉庫02"}}},
};

class StockSteps : public StoresScreenTest<std::tuple<Dialect, StepCase>> {};

TEST_P(StockSteps, AChangedRecordIsAskedAbout)
{
    const StepCase& c = std::get<1>(GetParam());
    db_->exec(warehouse("01", "0", "1", "11", "0", "0", "000", "0"));
    db_->exec(warehouse("02", "0", "1", "11", "0", "0", "000", "0"));
    open(OpenStockGrid);
    auto& list = static_cast<kit::MasterListScreen&>(*screen_);
    // Each direction starts from the row that has a neighbour on that side: row 1 steps forward to
    // 02, row 2 steps back to 01.
    grid().setRow(c.forward ? 1 : 2);
    boxes_.then(c.answer);
    inDialog<Frm_BI_Stock>(
        "Frm_BI_Stock", [&] { list.SCmd_Modify_Click(); },
        [&](Frm_BI_Stock& d) {
            d.controls().get<QLineEdit>("edt_Name").setText("新");
            EXPECT_TRUE(d.controls().get<QPushButton>("SCmd_Confirm").isEnabled());
            if (c.forward)
                d.SCmd_Next_Click();
            else
                d.SCmd_Before_Click();
            EXPECT_EQ(d.controls().get<QLineEdit>("edt_No").text().toStdString(), c.shownAfter);
            // Staying is not enough after Cancel: the typed name must still be in the box and not
            // be replaced by the stored one.
            if (c.answer == Button::Cancel) {
                EXPECT_EQ(d.controls().get<QLineEdit>("edt_Name").text().toStdString(), "新");
            }
        });
    EXPECT_EQ(boxTexts(), Texts{"データが変更されています。保存しますか？"});
    EXPECT_EQ(oracle("SELECT stockno, name FROM t_stock ORDER BY stockno"), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Answers, StockSteps, records::testing::onBothDatabases(kSteps),
                         records::testing::DialectCaseName{});

TEST_P(StockDialog, NextAfterAFailedSaveStaysWithTheInput)
{
    db_->exec(warehouse("01", "0", "1", "11", "0", "0", "000", "0"));
    db_->exec(warehouse("02", "0", "1", "11", "0", "0", "000", "0"));
    open(OpenStockGrid);
    // Yes asks for the save and Ok closes the warning that the save brings up. The height with two
    // points makes the save fail, so the step must not be taken: dialog and list both stay on 01,
    // with the new name kept in the box but not stored.
    boxes_.then(Button::Yes).then(Button::Ok);
    modify(1, [&](Frm_BI_Stock& d) {
        type(d, "edt_Height", "1.2.3");
        d.controls().get<QLineEdit>("edt_Height").setEnabled(true);
        type(d, "edt_Name", "新");
        d.SCmd_Next_Click();
        EXPECT_EQ(d.controls().get<QLineEdit>("edt_No").text().toStdString(), "01");
        EXPECT_EQ(d.controls().get<QLineEdit>("edt_Name").text().toStdString(), "新");
        EXPECT_EQ(grid().row(), 1);
    });
    EXPECT_EQ(boxTexts(), (Texts{"データが変更されています。保存しますか？", "半角数字を入力してください。"}));
    EXPECT_EQ(oracle("SELECT name FROM t_stock WHERE stockno = '01'"), (Rows{{"倉庫01"}}));
}

TEST_P(StockDialog, SteppingWritesNothingOverNewerData)
{
    db_->exec(warehouse("01", "0", "1", "11", "0", "0", "000", "0"));
    db_->exec(warehouse("02", "0", "1", "11", "0", "0", "000", "0"));
    open(OpenStockGrid);
    // Another user renames both after the list was loaded.
    db_->exec("UPDATE t_stock SET name = '他'");
    modify(1, [&](Frm_BI_Stock& d) {
        d.SCmd_Next_Click();
        d.SCmd_Before_Click();
        // Filling the boxes with another record while stepping must not count as an edit. If it
        // did, Confirm would be enabled and the next step would ask about saving.
        EXPECT_FALSE(d.controls().get<QPushButton>("SCmd_Confirm").isEnabled());
    });
    EXPECT_EQ(boxTexts(), Texts{});
    EXPECT_EQ(oracle("SELECT name FROM t_stock ORDER BY stockno"), (Rows{{"他"}, {"他"}}));
}

// The cells of a horizontal store of 50 banks, 50 levels and 8 bays, by
// the database's own series; the hidden start bank is empty for a new
// store, so the banks run from 00.
std::string seriesOf20000(Dialect d)
{
    // Both statements build bank, level, bay and a closing 1 as text, from 000111 to 495081.
    // SQLite's version makes one series of 1 to 50 and joins it three times, taking 1 off for the
    // bank and cutting the bays at 8.
    if (d == Dialect::PostgreSQL)
        return "SELECT lpad(b::text,2,'0') || lpad(l::text,2,'0') || y::text || '1' FROM generate_series(0,49) b, "
               "generate_series(1,50) l, generate_series(1,8) y";
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
           "SELECT printf('%02d%02d%d1', b.i - 1, l.i, y.i) FROM n b, n l, n y WHERE y.i <= 8";
}

// 50 banks x 50 levels x 8 bays x 1 slot are 20000 cells, exactly the number still allowed; a
// ninth bay would make 22500. The type set by fillValid must stay in place before these texts,
// since choosing one afterwards would reset them.
void fill20000(Frm_BI_Stock& d)
{
    fillValid(d, "01");
    d.controls().get<QLineEdit>("edt_MaxBank").setText("50");
    d.controls().get<QLineEdit>("edt_MaxLevel").setText("50");
    d.controls().get<QLineEdit>("edt_MaxBay").setText("8");
}

TEST_P(StockDialog, A20000CellStoreStoresEveryCellOfTheSeries)
{
    open(OpenStockGrid);
    add([&](Frm_BI_Stock& d) {
        fill20000(d);
        EXPECT_EQ(d.SCmd_Confirm_Click(), Frm_BI_Stock::SaveOutcome::Saved);
    });
    const std::string series = seriesOf20000(GetParam());
    // The count and the query after it are needed together. EXCEPT returning nothing shows that no
    // cell of the series is missing, but would not notice extra cells; the count of 20000 rules
    // those out.
    EXPECT_EQ(oracle("SELECT count(*) FROM t_total WHERE stock_no = '01'"), (Rows{{"20000"}}));
    EXPECT_EQ(oracle("SELECT count(*) FROM (" + series +
                     " EXCEPT SELECT cellno FROM t_total WHERE stock_no = '01' AND mixno = '1' AND usage = '0') x"),
              (Rows{{"0"}}));
}

TEST_P(StockDialog, A20000CellStoreThatFailsMidwayStoresNothingAndKeepsTheInput)
{
    // Cell 252541 is bank 25, level 25, bay 4. Counted by bank, level and bay it is number 25 x
    // 400 + 24 x 8 + 4 = 10196 of 20000, so the failure comes with other cells before and after
    // it, and the save has to take back the warehouse row as well as the cells.
    refuse("refuse_cell", "INSERT ON t_total", "NEW.cellno = '252541'");  // midway
    open(OpenStockGrid);
    boxes_.then(std::nullopt).then(Button::Ok);  // the bridge's warning, then the add-failed box
    add([&](Frm_BI_Stock& d) {
        fill20000(d);
        EXPECT_EQ(d.SCmd_Confirm_Click(), Frm_BI_Stock::SaveOutcome::RecordRefused);
        EXPECT_EQ(d.controls().get<QLineEdit>("edt_No").text().toStdString(), "01");
        EXPECT_FALSE(d.checkFailed());
    });
    // Only the last text is compared: it is the screen's own message, while the warning ahead of
    // it comes from the database side.
    EXPECT_EQ(boxTexts().back(), "データ追加中エラーが発生しました！");
    EXPECT_EQ(oracle("SELECT count(*) FROM t_stock"), (Rows{{"0"}}));
    EXPECT_EQ(oracle("SELECT count(*) FROM t_total"), (Rows{{"0"}}));
}

TEST_P(StockDialog, EscOnTheBlankRowOfNextRemovesIt)
{
    db_->exec(warehouse("01", "0", "1", "11", "0", "0", "000", "0"));
    open(OpenStockGrid);
    modify(1, [&](Frm_BI_Stock& d) {
        // Next on the last warehouse turns to a new record: the mode becomes Add, the number box
        // opens and the list gets a blank row, so heading, 01 and blank make three.
        d.SCmd_Next_Click();
        EXPECT_EQ(d.mode(), EditMode::Add);
        EXPECT_EQ(grid().rows(), 3);
        EXPECT_TRUE(d.controls().get<QLineEdit>("edt_No").isEnabled());
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(grid().rows(), 2);
}

// The list printed through the recording stand-in engine.
class StockPrint : public StoresScreenTest<Dialect> {
protected:
    void SetUp() override
    {
        StoresScreenTest::SetUp();
        if (!db_) return;
        std::filesystem::copy_file(RECORDING_ENGINE, root_.exe() / frame::PrintEngine::kLibraryName);
        ASSERT_TRUE(frame::printEngine().open(root_.exe()));
        std::filesystem::create_directories(root_.rft());
        std::ofstream(root_.rft() / "stock.fmt") << "format";
        setSettings("[Format]\r\nStockList=stock.fmt\r\n");
        db_->exec(warehouse("01", "0", "2", "23", "0", "1", "000", "0"));
        // This row has a call-out of one digit, so its second call-out word is empty, and a unit
        // code without a word, which is printed as the code 7.
        db_->exec(warehouse("02", "9", "7", "1", "9", "9", "122", "1"));
    }
    void TearDown() override
    {
        // Closed before the base fixture is taken down, because the library was loaded from that
        // fixture's folder. Google Test runs TearDown even if SetUp returned early, so close can
        // also be reached without an open engine.
        frame::printEngine().close();
        StoresScreenTest::TearDown();
    }
};

TEST_P(StockPrint, EveryRowIsOneRecordOfFourteenFieldsInOneJob)
{
    open(OpenStockGrid);
    boxes_.then(Button::Yes);
    kit::Control<QPushButton>(*screen_, "SCmd_Print")->click();
    EXPECT_EQ(boxTexts(), Texts{"リストを印刷します、よろしいですか？"});
    Texts calls = engineCalls();
    // Guards the erase below, which would run past the end of a shorter list.
    ASSERT_GE(calls.size(), 2u);
    calls.erase(calls.begin(), calls.begin() + 2);  // the engine's opening and the format
    // Fields in the list's order, each quoted as every print record is (a
    // blank after a double-byte text of odd length).
    const auto record = [](const Texts& fields, int method) {
        std::string r;
        // The comma depends on r being empty only for the first field; that field is the warehouse
        // number, so r has content from then on.
        for (const std::string& f : fields) r += (r.empty() ? "" : ",") + values::QuotePrintField(f);
        return "YvSetPrintData \"" + r + "\", " + std::to_string(method);
    };
    // The closing number is 1 for the first of the two records and 0 for the last, and a single
    // YvPrintLabel ends the job. The texts are the words of the list, not the hidden codes.
    EXPECT_EQ(calls, (Texts{record({"01", "倉庫01", "QM-740水平倉庫", "2", "3", "4", "1", "kg", "12.5", "1500", "0",
                                    "7.25", "品番 順", "棚番号順"},
                                   1),
                            record({"02", "倉庫02", "QM-740平置棚", "2", "3", "4", "1", "7", "12.5", "1500", "0",
                                    "7.25", "指示明細順", ""},
                                   0),
                            "YvPrintLabel"}));
    EXPECT_TRUE(enabled("SCmd_Print"));
}

TEST_P(StockPrint, AMissingFormatLeavesPrintAvailable)
{
    std::filesystem::remove(root_.rft() / "stock.fmt");
    open(OpenStockGrid);
    boxes_.then(Button::Yes).then(Button::Ok);
    kit::Control<QPushButton>(*screen_, "SCmd_Print")->click();
    ASSERT_EQ(boxTexts().size(), 2u);
    // rfind with position 0 finds the text only at the very start, so this tests the beginning of
    // the message and lets anything follow. The size is asserted first because the second box is
    // read by index.
    EXPECT_EQ(boxTexts()[1].rfind("フォーマットファイルが存在しません！", 0), 0u) << boxTexts()[1];
    EXPECT_TRUE(enabled("SCmd_Print"));
    // The temporary stream is closed at the end of this statement, so the format is complete on
    // disk before Print is clicked again.
    std::ofstream(root_.rft() / "stock.fmt") << "format";
    boxes_.then(Button::Yes);
    kit::Control<QPushButton>(*screen_, "SCmd_Print")->click();
    EXPECT_EQ(engineCalls().back(), "YvPrintLabel") << "printing works once the format is there";
}

INSTANTIATE_TEST_SUITE_P(Dialects, StockPrint, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

// Covers all StockDialog tests, including those far above: Google Test applies an instantiation to
// the whole suite wherever its tests stand.
INSTANTIATE_TEST_SUITE_P(Dialects, StockDialog, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

}  // namespace
}  // namespace stores::screens
