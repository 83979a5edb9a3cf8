// The part dialog over the parts list on both databases: each check of a
// save with its message and focus, a part added and read back by the
// database's own client, automatic codes, the tracking default, the
// location locked by stock, and stepping answered Yes, No and Cancel.
#include "parts_fixture.h"
#include "screen_fixture.h"

#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "platform/ui/message.h"
#include "platform/ui/prompt.h"
#include "platform/vb.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/messages.h"
#include "warehouse/parts/screens/frm_bi_item.h"
#include "warehouse/parts/screens/frm_itemgrid.h"
#include "warehouse/parts/screens/item_columns.h"
#include "warehouse/users/person.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <filesystem>
#include <functional>

namespace parts::screens {
namespace {

using namespace parts::testing;
using platform::ui::Button;
using Rows = std::vector<std::vector<std::string>>;
using Texts = std::vector<std::string>;
namespace fs = std::filesystem;

// Joins the list screen's fixture with the parts database's. Param is a bare Dialect for tests
// without a case table, or a tuple of Dialect and case for those with one. A test inserts its
// rows, calls listed() so that the grid holds them, works the dialog inside inDialog(), and then
// reads the result back with stored() or from the grid.
template <class Param>
class DialogTest : public kit::testing::ScreenFixture<Frm_ItemGrid, PartsTest<Param>> {
protected:
    void SetUp() override
    {
        // The base goes first because db_ and the screen's surroundings come from it. When it
        // leaves db_ null there is nothing to seed, and the inserts below would dereference a null
        // pointer.
        kit::testing::ScreenFixture<Frm_ItemGrid, PartsTest<Param>>::SetUp();
        if (!this->db_) return;
        // The logged-in user is state shared beyond this fixture, so TearDown puts back an empty
        // one for whichever test runs next.
        users::loginUser() = {"admin", "管理者", "0"};
        // Cells that several tests count on: 0101 is the first one offered to a new part, 0102 is
        // often given to a second part, and 0103 stays free.
        for (const char* cell : {"0101", "0102", "0103"}) this->db_->exec(cellRow("01", cell));
        // The codes 1 and 10 share their first digit on purpose: choosing "1" in the class box
        // must give 板, and a match on the beginning alone could end on 10：棒.
        this->db_->exec("INSERT INTO t_class (code,name) VALUES ('1','板'),('10','棒')");
    }
    void TearDown() override
    {
        users::loginUser() = {};
        kit::testing::ScreenFixture<Frm_ItemGrid, PartsTest<Param>>::TearDown();
    }
    // Tests call this before listed(), so the screen and its dialog start with the settings in
    // place.
    void settings(const std::string& system) { this->setSettings(system, ""); }
    // Opens the screen and runs its search. Rows have to be in the database before this call, as
    // the tests find them in the grid without searching again.
    void listed()
    {
        this->open();
        this->screen_->Cmd_Search_Click();
    }
    // Runs command, which opens the dialog, and the steps while it is open.
    void inDialog(const std::function<void()>& command, const std::function<void(Frm_BI_Item&)>& steps)
    {
        // ran tells a dialog that opened from a command that did nothing. Without it a test whose
        // steps were never executed would pass without having checked anything.
        bool ran = false;
        // command() does not return while the dialog is open, so the steps cannot simply follow
        // it. The zero timer is queued first and fires once the dialog's own event loop is
        // running.
        QTimer::singleShot(0, [&] {
            Frm_BI_Item* d = this->screen_->openDialog();
            // A failed ASSERT returns from this lambda only. ran then stays false and the
            // expectation after command() fails as well.
            ASSERT_NE(d, nullptr);
            steps(*d);
            ran = true;
            // Steps may leave the dialog open, also when an ASSERT inside them ends them early. It
            // is cancelled here, since command() would otherwise never come back; a dialog the
            // steps closed themselves is left alone.
            if (this->screen_->openDialog()) d->SCmd_Cancel_Click();
        });
        command();
        EXPECT_TRUE(ran) << "the dialog did not open";
    }
    // columns and where go into the SQL as they are, so a caller can pass expressions such as
    // COALESCE. The default condition keeps the statement valid without a filter, and the order by
    // code makes the rows comparable with a fixed list.
    Rows stored(const std::string& columns, const std::string& where = "1 = 1") const
    {
        return platform::testing::oracleQuery(this->root_, *this->db_,
                                              "SELECT " + columns + " FROM t_item WHERE " + where + " ORDER BY code");
    }
    static void type(Frm_BI_Item& d, const char* box, const std::string& text)
    {
        // QLineEdit does not run its validator on setText, so this can put in values that the
        // keyboard might not get past the box. The checks at saving are then what has to refuse
        // them.
        d.controls().get<QLineEdit>(box).setText(QString::fromStdString(text));
    }
    // A stored part as the dialog would have saved it: numbers written,
    // a storage-device number given.
    void storedPart(const std::string& code, const std::string& cell, const std::string& device)
    {
        // The row is inserted first and completed by the update. The device number matters to
        // later proposals: with 0001 and 0002 stored, a new part is offered 0003.
        this->db_->exec(itemRow(code, "", "0", "01", cell));
        this->db_->exec(
            "UPDATE t_item SET price = 0, weight = 0, tare = 0, scaleno = '0', period = 0, checkflag = '1', trackflag "
            "= '1', qm740 = '" +
            device + "' WHERE code = '" + code + "'");
    }
    // A key as the user presses it in whatever has the focus.
    void press(Qt::Key key) const
    {
        // Qt reports no focus widget when nothing in the application has the focus; the key then
        // goes to the screen itself.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : this->screen_.get(), key);
    }
    static std::string shown(Frm_BI_Item& d, const char* box) { return d.controls().get<QLineEdit>(box).text().toStdString(); }
};

using ItemDialog = DialogTest<Dialect>;

// A new part that every check lets through; each case breaks one field.
void validPart(Frm_BI_Item& d)
{
    // Only code, type and name are filled. Warehouse, cell, device number and the zeros in the
    // number boxes are the defaults of a new part, so this belongs to a dialog in Add mode.
    d.controls().get<QLineEdit>("edt_Code").setText("N1");
    d.controls().get<QLineEdit>("edt_Type").setText("T");
    d.controls().get<QLineEdit>("edt_Name").setText("ボルト");
}

// One refused input: value replaces what validPart() left in box, and the save must answer with
// exactly message and put the focus on the control called focus. Both box and focus are control
// names.
struct CheckCase {
    std::string name;
    const char* box;
    std::string value;
    std::string message;
    const char* focus;  // null: the focus does not move
};
WMS_CASE_PRINTS_NAME(CheckCase)

const CheckCase kChecks[] = {
    {"CodeOfBlanks", "edt_Code", "   ", kit::kRequired, "edt_Code"},
    {"CodeWithADoubleByteCharacter", "edt_Code", "部1", kit::kDigitsOnly, "edt_Code"},
    {"DeviceNumberBlank", "edt_QM740", " ", kit::kRequired, "edt_QM740"},
    {"DeviceNumberOfADeletedPart", "edt_QM740", "0007", "QM-740品番はすでに存在しました！", "edt_QM740"},
    {"PeriodEmpty", "edt_Period", "", kit::kRequired, "edt_Period"},
    {"PeriodOfBlanks", "edt_Period", "  ", kit::kDigitsOnly, "edt_Period"},
    {"PriceEmpty", "edt_Price", "", kit::kRequired, "edt_Price"},
    {"PriceWithTwoPoints", "edt_Price", "1.2.3", kit::kDigitsOnly, "edt_Price"},
    {"WeightEmpty", "edt_Weight", "", kit::kRequired, "edt_Weight"},
    {"WeightNotANumber", "edt_Weight", "x", kit::kDigitsOnly, "edt_Weight"},
    {"TareEmpty", "edt_Tare", "", kit::kRequired, "edt_Tare"},
    {"TareNotANumber", "edt_Tare", "..", kit::kDigitsOnly, "edt_Tare"},
    {"ScaleEmpty", "edt_ScaleNo", "", kit::kRequired, "edt_ScaleNo"},
    {"ScaleNotANumber", "edt_ScaleNo", "-", kit::kDigitsOnly, "edt_ScaleNo"},
    {"LengthNotANumber", "edt_Length", "1x", kit::kDigitsOnly, "edt_Length"},
    {"HeightNotANumber", "edt_Height", "1x", kit::kDigitsOnly, "edt_Height"},
    {"WidthNotANumber", "edt_Width", "1x", kit::kDigitsOnly, "edt_Width"},
    {"ReferenceStockNotANumber", "edt_baseLine", "1x", kit::kDigitsOnly, "edt_baseLine"},
    {"NameWithALineBreak", "edt_Name", "a\r\nb", kNoLineBreaks, "edt_Name"},
    {"CellBlankInAFixedWarehouse", "cmb_Cell", "", kit::kRequired, "cmb_Cell"},
    {"CellOfAnotherPart", "cmb_Cell", "0102", kCellUnusable, "cmb_Cell"},
    {"CaseQuantityAbove32767", "edt_Content", "32768", kContentTooLarge, "edt_Content"},
    {"CaseQuantityBeyondAWholeNumber", "edt_Content", "1e300", kNotAWholeNumber, "edt_Content"},
};

using Checks = DialogTest<std::tuple<Dialect, CheckCase>>;

// Starts from a part that would be saved and spoils a single field, so the message and the focus
// can only come from that field's check.
TEST_P(Checks, RefuseWithTheirMessageAndFocusAndStoreNothing)
{
    const CheckCase& c = std::get<1>(GetParam());
    // P9 occupies cell 0102, which makes it the unusable cell of CellOfAnotherPart.
    db_->exec(itemRow("P9", "", "0", "01", "0102"));
    // Q1 is marked deleted but still holds device number 0007. The number must be refused all the
    // same, so deleted parts count when it is checked for being taken.
    db_->exec("INSERT INTO t_item (code,type,name,deleteflag,qm740) VALUES ('Q1','','q','1','0007')");
    listed();
    inDialog([&] { screen_->SCmd_Add_Click(); },
             [&](Frm_BI_Item& d) {
                 validPart(d);
                 // The cell is a combo box, which type() cannot reach because it looks for a
                 // QLineEdit; the edit text is set directly instead.
                 if (std::string_view(c.box) == "cmb_Cell")
                     d.controls().get<QComboBox>("cmb_Cell").setEditText(QString::fromStdString(c.value));
                 else
                     type(d, c.box, c.value);
                 // The answer is scripted before the save, because the message box appears in the
                 // middle of the click and has to find its answer waiting.
                 boxes_.then(Button::Ok);
                 EXPECT_EQ(d.SCmd_Confirm_Click(), Frm_BI_Item::SaveOutcome::FieldRefused);
                 // After a refused save the flag stays raised. Stepping to another part, in
                 // contrast, lowers it again once the move has been given up.
                 EXPECT_TRUE(d.checkFailed());
                 EXPECT_EQ(boxTexts(), Texts{c.message});
                 QWidget* focus = d.focusWidget();
                 ASSERT_NE(focus, nullptr);
                 // An editable combo box contains a line edit as its child. If that child has the
                 // focus, the control with the name to compare is its parent; otherwise it is the
                 // focused widget itself.
                 const QWidget* owner = focus->parentWidget() && qobject_cast<QComboBox*>(focus->parentWidget())
                                            ? focus->parentWidget()
                                            : focus;
                 EXPECT_EQ(owner->objectName().toStdString(), c.focus);
             });
    EXPECT_TRUE(stored("code", "code = 'N1'").empty());
}

// Every case runs once per database. GoogleTest wants test names that are unique and made of
// letters, digits and underscores, so the name of a new case has to keep to that.
INSTANTIATE_TEST_SUITE_P(Save, Checks, records::testing::onBothDatabases(kChecks), records::testing::DialectCaseName{});

// The location checks that hang on the warehouse rather than on a box.
struct LocationCase {
    std::string name;
    const char* before;   // run before the list opens
    bool standbyOnly;     // the default pair unticked, the standby pair ticked
    std::string message;  // empty: saved
    const char* focus;
};
WMS_CASE_PRINTS_NAME(LocationCase)

const LocationCase kLocations[] = {
    {"NoPartsWarehouse", "UPDATE t_stock SET flag1 = '1'", false, kit::kRequired, "cmb_Stock"},
    {"FreeLocationsTakeNoCell", "UPDATE t_stock SET cellflag = '1' WHERE stockno = '01'", false, "", nullptr},
    {"StandbyWithoutDefault", nullptr, true, kit::kRequired, nullptr},
};

using Locations = DialogTest<std::tuple<Dialect, LocationCase>>;

// The cell is blank in each case, so a fixed warehouse would be refused for its cell if that check
// came first. The focus tells the refusals apart, as two share the message kRequired: on cmb_Stock
// without a warehouse, unmoved for a standby pair without a default pair.
TEST_P(Locations, AreCheckedBeforeTheCell)
{
    const LocationCase& c = std::get<1>(GetParam());
    // Changes the warehouses before the list opens, so the dialog already meets them in their new
    // state. A null means the seeded warehouses are used as they are.
    if (c.before) db_->exec(c.before);
    listed();
    inDialog([&] { screen_->SCmd_Add_Click(); },
             [&](Frm_BI_Item& d) {
                 validPart(d);
                 d.controls().get<QComboBox>("cmb_Cell").setEditText("");
                 if (c.standbyOnly) {
                     d.controls().get<QCheckBox>("Chk_Stock").setChecked(false);
                     d.controls().get<QCheckBox>("Chk_Stock2").setChecked(true);
                 }
                 // Remembered before the save, to prove for a case with a null focus that the
                 // refusal left the focus where it was.
                 QWidget* before = d.focusWidget();
                 boxes_.then(Button::Ok);
                 const auto outcome = d.SCmd_Confirm_Click();
                 // An empty message marks the case that saves: free locations need no cell. The
                 // return leaves only this lambda, and the stored row is still compared after the
                 // dialog has closed.
                 if (c.message.empty()) {
                     EXPECT_EQ(outcome, Frm_BI_Item::SaveOutcome::Saved);
                     EXPECT_TRUE(boxTexts().empty());
                     return;
                 }
                 EXPECT_EQ(outcome, Frm_BI_Item::SaveOutcome::FieldRefused);
                 EXPECT_EQ(boxTexts(), Texts{c.message});
                 if (c.focus)
                     EXPECT_EQ(d.focusWidget()->objectName().toStdString(), c.focus);
                 else
                     EXPECT_EQ(d.focusWidget(), before) << "the focus does not move";
             });
    // A saved part is expected with an empty cell. COALESCE lets a NULL and an empty text read the
    // same, so the comparison does not depend on which of the two was written.
    const Rows saved = c.message.empty() ? Rows{{"N1", ""}} : Rows{};
    EXPECT_EQ(stored("code, COALESCE(cellno, '')", "code = 'N1'"), saved);
}
INSTANTIATE_TEST_SUITE_P(Save, Locations, records::testing::onBothDatabases(kLocations),
                         records::testing::DialectCaseName{});

// The drop-down must leave out cells held by other parts but keep the part's own, which a plain
// search for free cells would lose. For P1 that gives 0101, its own, and 0103, the free one.
TEST_P(ItemDialog, TheCellListOffersFreeCellsAndThePartsOwn)
{
    storedPart("P1", "0101", "0001");
    storedPart("P2", "0102", "0002");
    listed();
    grid().setRow(1);
    inDialog([&] { screen_->SCmd_Modify_Click(); },
             [&](Frm_BI_Item& d) {
                 auto& cell = d.controls().get<QComboBox>("cmb_Cell");
                 // A different cell is typed before the list opens, to show that building the list
                 // does not throw the typed text away.
                 cell.setEditText("0103");
                 // Pressing the box is what opens the list, so the offered cells are read only
                 // afterwards. The popup is hidden again before the steps end and the dialog is
                 // closed.
                 QTest::mousePress(&cell, Qt::LeftButton);
                 QStringList offered;
                 for (int i = 0; i < cell.count(); ++i) offered << cell.itemText(i);
                 EXPECT_EQ(offered, (QStringList{"0101", "0103"})) << "0102 is P2's";
                 EXPECT_EQ(cell.currentText().toStdString(), "0103") << "the typed cell stays chosen";
                 cell.hidePopup();
             });
}

// Follows one new part from the defaults through saving to the blank form for the next, then
// compares the database and the grid. The defaults are checked first, since validPart() relies on
// them.
TEST_P(ItemDialog, AddsAPartAsTypedAndPreparesTheNext)
{
    listed();
    inDialog([&] { screen_->SCmd_Add_Click(); },
             [&](Frm_BI_Item& d) {
                 EXPECT_EQ(d.mode(), kit::EditMode::Add);
                 EXPECT_FALSE(d.beforeButton().isEnabled()) << "the new row is the only one";
                 EXPECT_FALSE(d.nextButton().isEnabled());
                 EXPECT_EQ(shown(d, "edt_QM740"), "0001");
                 EXPECT_EQ(d.controls().get<QComboBox>("cmb_Stock").currentText().toStdString(), "01：倉庫01");
                 EXPECT_EQ(d.controls().get<QComboBox>("cmb_Cell").currentText().toStdString(), "0101");
                 EXPECT_EQ(d.controls().get<QComboBox>("cmb_CheckFlag").currentText().toStdString(), "1：する");
                 // Zeros rather than blanks: each of these boxes is refused when empty, so a user
                 // who leaves them alone can still save.
                 for (const char* zero : {"edt_Period", "edt_Price", "edt_Weight", "edt_Tare", "edt_ScaleNo"})
                     EXPECT_EQ(shown(d, zero), "0") << zero;
                 validPart(d);
                 type(d, "edt_Content", "12.5");
                 type(d, "edt_Memo3", "m3");
                 kit::FindComboItem(d.controls().get<QComboBox>("cmb_Class"), "1", true);
                 // Saving in Add mode does not close the dialog. It empties the code and moves the
                 // device number on from 0001 to 0002, ready for another part.
                 EXPECT_EQ(d.SCmd_Confirm_Click(), Frm_BI_Item::SaveOutcome::Saved);
                 EXPECT_TRUE(shown(d, "edt_Code").empty()) << "ready for the next part";
                 EXPECT_EQ(shown(d, "edt_QM740"), "0002");
                 EXPECT_FALSE(d.beforeButton().isEnabled()) << "still only one part before the new row";
             });
    EXPECT_EQ(stored("code, type, name, class_code, memo3, qm740, stock_no, cellno, trackflag, checkflag"),
              (Rows{{"N1", "T", "ボルト", "1", "m3", "0001", "01", "0101", "1", "1"}}));
    // Compared as a number, because a database may write the same quantity with more decimals,
    // such as 12.500.
    EXPECT_EQ(platform::vb::Val(stored("content").at(0).at(0)), 12.5);
    // Two rows are the heading and N1. The row kept for the next part disappears when the dialog
    // closes without saving it. An ASSERT is used because the cells of row 1 are read next.
    ASSERT_EQ(grid().rows(), 2) << "the empty row went with the dialog";
    EXPECT_EQ(grid().textMatrix(1, kCode), "N1");
    EXPECT_EQ(grid().textMatrix(1, kClassName), "板") << "class 1, not 10";
    EXPECT_EQ(grid().textMatrix(1, kCheckShown), "●");
    EXPECT_TRUE(control<QPushButton>("SCmd_Modify")->isEnabled());
}

// Each cause of a refused add has its own message; only a part that
// exists says so.
struct RefusalCase {
    std::string name;
    // Brings about the refusal, either by spoiling one field of the filled item or by inserting a
    // row that stands in its way.
    std::function<void(Cls_Item&, platform::testing::TestDatabase&)> make;
    Cls_Item::AddRefusal why;
    std::string message;
};
WMS_CASE_PRINTS_NAME(RefusalCase)

const RefusalCase kRefusals[] = {
    {"PartExists", [](Cls_Item&, auto& db) { db.exec(itemRow("N1", "T")); }, Cls_Item::AddRefusal::PartExists,
     "部品（コード「N1」型式「T」）が既に存在しています。"},
    {"UnknownWarehouse", [](Cls_Item& i, auto&) { i.StockNo = "09"; }, Cls_Item::AddRefusal::UnknownWarehouse,
     "部品（コード「N1」型式「T」）の倉庫「09」が登録されていません。倉庫を選び直してください。"},
    {"CodeOfAGood",
     [](Cls_Item&, auto& db) { db.exec("INSERT INTO t_goods (code,symbol,name) VALUES ('N1','S','製品')"); },
     Cls_Item::AddRefusal::CodeUsedElsewhere, kCodeInMasters},
    {"PriceNotANumber", [](Cls_Item& i, auto&) { i.Price = "x"; }, Cls_Item::AddRefusal::NotANumber,
     "部品（コード「N1」型式「T」）の数値項目に数値でない値があります。入力を確かめてください。"},
    {"NameTooWide", [](Cls_Item& i, auto&) { i.Name = std::string(201, 'n'); }, Cls_Item::AddRefusal::TooWide,
     "部品（コード「N1」型式「T」）の入力が項目の長さを超えています。短くしてください。"},
};

using Refusals = DialogTest<std::tuple<Dialect, RefusalCase>>;

// Works on the part's record directly, without the dialog. Besides the reason and its message it
// checks that a later add that succeeds clears the reason of the one before.
TEST_P(Refusals, EachCauseHasItsMessage)
{
    const RefusalCase& c = std::get<1>(GetParam());
    fill("N1", "T");
    // Has to follow fill(), which would otherwise write over the field that the case has just
    // spoiled.
    c.make(item_, *db_);
    // AddNew returns 1 for the part added; anything lower is a refusal, whose cause is then read
    // from lastAddRefusal().
    EXPECT_LT(item_.AddNew(true, true), 1);
    EXPECT_EQ(item_.lastAddRefusal(), c.why);
    EXPECT_EQ(AddRefusedMessage(item_, item_.lastAddRefusal()), c.message);
    // A fresh code is needed, as N1 is already taken in the cases PartExists and CodeOfAGood.
    fill("N2", "T");
    EXPECT_EQ(item_.AddNew(true, true), 1);
    EXPECT_EQ(item_.lastAddRefusal(), Cls_Item::AddRefusal::None);
}
INSTANTIATE_TEST_SUITE_P(Add, Refusals, records::testing::onBothDatabases(kRefusals),
                         records::testing::DialectCaseName{});

// code is the text expected in the code box of a new part, and open tells whether the user may
// edit it. With numbering on the box is filled and locked; with it off the box is empty and open.
struct AutoCase {
    std::string name;
    std::string atocheck;
    std::string code;
    bool open;
};
WMS_CASE_PRINTS_NAME(AutoCase)
const AutoCase kAutoCodes[] = {{"Numbered", "1", "13", false}, {"Typed", "0", "", true}};
using AutoCodes = DialogTest<std::tuple<Dialect, AutoCase>>;

TEST_P(AutoCodes, ANewPartIsNumberedOnlyWithAutomaticCodes)
{
    const AutoCase& c = std::get<1>(GetParam());
    settings("ATOCHECK=" + c.atocheck);
    // The next number follows the highest code that is a number, compared by value: 12 gives 13,
    // although "5" sorts after "12" as text. A7 is no number and does not take part.
    for (const char* code : {"5", "12", "A7"}) db_->exec(itemRow(code, ""));
    listed();
    inDialog([&] { screen_->SCmd_Add_Click(); },
             [&](Frm_BI_Item& d) {
                 EXPECT_EQ(shown(d, "edt_Code"), c.code);
                 EXPECT_EQ(d.controls().get<QLineEdit>("edt_Code").isEnabled(), c.open);
             });
}
INSTANTIATE_TEST_SUITE_P(Codes, AutoCodes, records::testing::onBothDatabases(kAutoCodes),
                         records::testing::DialectCaseName{});

// shown is the full entry expected in the tracking box, and open whether the box can be changed.
struct TrackCase {
    std::string name;
    std::string track;
    std::string shown;
    bool open;
};
WMS_CASE_PRINTS_NAME(TrackCase)
const TrackCase kTracks[] = {{"Off", "0", "0：しない", false}, {"On", "1", "1：する", true}};
using Tracking = DialogTest<std::tuple<Dialect, TrackCase>>;

// With TRACK=0 a new part starts untracked and the user cannot switch it on; with TRACK=1 it
// starts tracked and the choice is open.
TEST_P(Tracking, TheSettingGivesTheNewPartsFlag)
{
    const TrackCase& c = std::get<1>(GetParam());
    settings("TRACK=" + c.track);
    listed();
    inDialog([&] { screen_->SCmd_Add_Click(); },
             [&](Frm_BI_Item& d) {
                 EXPECT_EQ(d.controls().get<QComboBox>("cmb_TrackFlag").currentText().toStdString(), c.shown);
                 EXPECT_EQ(d.controls().get<QComboBox>("cmb_TrackFlag").isEnabled(), c.open);
             });
}
INSTANTIATE_TEST_SUITE_P(Track, Tracking, records::testing::onBothDatabases(kTracks),
                         records::testing::DialectCaseName{});

TEST_P(ItemDialog, APartWithStockKeepsItsLocation)
{
    storedPart("P1", "0101", "0001");
    storedPart("P2", "0102", "0002");
    // Only P1 gets stock. P2 has none and serves as the counterpart whose warehouse and cell
    // remain open.
    db_->exec(stockRowOf("01", "0101", "P1"));
    listed();
    // Row 1 is P1, locked by its stock, and row 2 is P2. Each pass opens a dialog of its own,
    // which inDialog() closes before the next row is chosen.
    for (const auto& [row, open] : {std::pair{1, false}, {2, true}}) {
        grid().setRow(row);
        inDialog([&] { screen_->SCmd_Modify_Click(); },
                 [&](Frm_BI_Item& d) {
                     EXPECT_EQ(d.controls().get<QComboBox>("cmb_Cell").currentText().toStdString(),
                               row == 1 ? "0101" : "0102");
                     EXPECT_EQ(d.controls().get<QComboBox>("cmb_Stock").isEnabled(), open) << row;
                     EXPECT_EQ(d.controls().get<QComboBox>("cmb_Cell").isEnabled(), open) << row;
                     EXPECT_FALSE(d.controls().get<QLineEdit>("edt_Code").isEnabled()) << "a stored code stays";
                     // Nothing has been changed yet, so there is nothing to save and the button is
                     // off.
                     EXPECT_FALSE(d.controls().get<QPushButton>("SCmd_Confirm").isEnabled());
                 });
    }
}

// One save carries a cleared memo, a name with blanks around it, numbers typed in short form and
// another class. Box, database and grid are each compared, as the value may look different in
// each.
TEST_P(ItemDialog, AChangeIsStoredAsGivenAndWrittenBack)
{
    storedPart("P1", "0101", "0001");
    // Gives the memo a text so that clearing it is a real change, and starts from class 10 so that
    // the step to class 1 can be seen.
    db_->exec("UPDATE t_item SET memo2 = '消す', class_code = '10' WHERE code = 'P1'");
    listed();
    grid().setRow(1);
    inDialog([&] { screen_->SCmd_Modify_Click(); },
             [&](Frm_BI_Item& d) {
                 EXPECT_EQ(d.controls().get<QComboBox>("cmb_Class").currentText().toStdString(), "10：棒");
                 type(d, "edt_Memo2", "");
                 // The blanks around the name are removed on the way to the database and the grid;
                 // those inside a name are not covered here.
                 type(d, "edt_Name", "  新名  ");
                 type(d, "edt_Content", "9999");
                 type(d, "edt_Weight", ".5");
                 kit::FindComboItem(d.controls().get<QComboBox>("cmb_Class"), "1", true);
                 EXPECT_TRUE(d.controls().get<QPushButton>("SCmd_Confirm").isEnabled());
                 EXPECT_EQ(d.SCmd_Confirm_Click(), Frm_BI_Item::SaveOutcome::Saved);
                 // Once saved, the stored values are the ones that input is compared with, so the
                 // button goes off until the next change.
                 EXPECT_FALSE(d.controls().get<QPushButton>("SCmd_Confirm").isEnabled());
                 EXPECT_EQ(d.mode(), kit::EditMode::Modify);
                 EXPECT_EQ(grid().row(), 1) << "a change stays on its part";
                 // After the save the boxes show the numbers in their full form: 9999 becomes
                 // 9999.000 and .5 becomes 0.500.
                 EXPECT_EQ(shown(d, "edt_Content"), "9999.000") << "the plant's decimals";
                 EXPECT_EQ(shown(d, "edt_Weight"), "0.500");
             });
    const Rows numbers = stored("content, weight");
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(platform::vb::Val(numbers[0][0]), 9999);
    EXPECT_EQ(platform::vb::Val(numbers[0][1]), 0.5);
    EXPECT_EQ(grid().textMatrix(1, kContent), "9999.000");
    EXPECT_EQ(stored("code, name, COALESCE(memo2, ''), class_code, cellno"), (Rows{{"P1", "新名", "", "1", "0101"}}))
        << "a cleared memo is stored cleared";
    // The list is not searched again after the dialog, so these values can only have come from the
    // dialog writing them into its row.
    EXPECT_EQ(grid().textMatrix(1, kName), "新名");
    EXPECT_EQ(grid().textMatrix(1, kClassName), "板");
    EXPECT_EQ(grid().textMatrix(1, kClassCode), "1");
}

TEST_P(ItemDialog, TypingStopsAtTheFieldsWidth)
{
    listed();
    inDialog([&] { screen_->SCmd_Add_Click(); },
             [&](Frm_BI_Item& d) {
                 auto& price = d.controls().get<QLineEdit>("edt_Price");
                 // A new part starts with 0 in this box, which would use up one of the eight
                 // places.
                 price.clear();
                 // Real key presses are sent here, so the limit is tried the way a user meets it:
                 // the ninth digit is dropped and the first eight stay.
                 QTest::keyClicks(&price, "123456789");
                 EXPECT_EQ(price.text().toStdString(), "12345678");
                 auto& scale = d.controls().get<QLineEdit>("edt_ScaleNo");
                 scale.clear();
                 QTest::keyClicks(&scale, "12");
                 EXPECT_EQ(scale.text().toStdString(), "1");
                 auto& memo = d.controls().get<QLineEdit>("edt_Memo2");
                 memo.setText(QString::fromStdString(std::string(15, 'm')));
                 // The memo already has 15 bytes. This character takes two in CP932, which would
                 // make 17, so it is refused whole; the single-byte m after it makes exactly 16
                 // and fits.
                 memo.insert("一");
                 EXPECT_EQ(memo.text().toStdString(), std::string(15, 'm')) << "16 CP932 bytes, not characters";
                 memo.insert("m");
                 EXPECT_EQ(memo.text().toStdString(), std::string(16, 'm'));
             });
}

// A part code holds letters and digits: "-" is dropped and said beside the
// box, and the keys typed after it go on into the code, as no message box
// takes them.
TEST_P(ItemDialog, ARefusedMarkIsSaidBesideTheCodeAndTheTypingGoesOn)
{
    listed();
    inDialog([&] { screen_->SCmd_Add_Click(); },
             [&](Frm_BI_Item& d) {
                 // The period box lets the letters through while typing, just like the code. That
                 // it must be a number is only decided when the part is saved.
                 for (const char* name : {"edt_Code", "edt_Period"}) {
                     auto& box = d.controls().get<QLineEdit>(name);
                     box.clear();
                     QTest::keyClicks(&box, "AB-");
                     EXPECT_TRUE(QToolTip::isVisible()) << name;
                     EXPECT_EQ(QToolTip::text().toStdString(), "特殊な記号が含まれています。") << name;
                     // Typed straight after the refused mark, with nothing dismissed in between.
                     // All four accepted characters have to arrive in order.
                     QTest::keyClicks(&box, "12");
                     EXPECT_EQ(box.text().toStdString(), "AB12") << name;
                 }
             });
    // GoogleTest evaluates the streamed text only when the expectation fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(boxTexts().empty()) << boxTexts().front();
}

TEST_P(ItemDialog, InAChangeOnlyAChangedCellIsChecked)
{
    storedPart("P1", "0101", "0001");
    storedPart("P2", "0102", "0002");
    // With P3 in it, cell 0101 would count as another part's if it were checked. That P1 can still
    // be saved there shows that an unchanged cell is passed over.
    db_->exec(itemRow("P3", "", "0", "01", "0101"));  // shares P1's cell
    listed();
    grid().setRow(1);
    inDialog([&] { screen_->SCmd_Modify_Click(); },
             [&](Frm_BI_Item& d) {
                 auto& cell = d.controls().get<QComboBox>("cmb_Cell");
                 // Unticking the default pair shows that a changed cell is checked for its own
                 // sake and not because the pair is set.
                 d.controls().get<QCheckBox>("Chk_Stock").setChecked(false);
                 cell.setEditText("0102");
                 boxes_.then(Button::Ok);
                 EXPECT_EQ(d.SCmd_Confirm_Click(), Frm_BI_Item::SaveOutcome::FieldRefused)
                     << "a changed cell is checked even without the default pair";
                 EXPECT_EQ(boxTexts(), Texts{kCellUnusable});
                 d.controls().get<QCheckBox>("Chk_Stock").setChecked(true);
                 // Back on the cell the row was loaded with. The memo is changed as well, so the
                 // save has something to store.
                 cell.setEditText("0101");
                 type(d, "edt_Memo4", "同じ棚");
                 EXPECT_EQ(d.SCmd_Confirm_Click(), Frm_BI_Item::SaveOutcome::Saved)
                     << "the row's own cell is not checked again";
             });
    EXPECT_EQ(stored("code, COALESCE(memo4, ''), cellno", "code = 'P1'"), (Rows{{"P1", "同じ棚", "0101"}}));
}

TEST_P(ItemDialog, AChangeToAPartDeletedMeanwhileSaysSo)
{
    storedPart("P1", "0101", "0001");
    listed();
    grid().setRow(1);
    inDialog([&] { screen_->SCmd_Modify_Click(); },
             [&](Frm_BI_Item& d) {
                 // Deletes the part while its dialog is open, as another user could do between
                 // opening and saving.
                 db_->exec("DELETE FROM t_item WHERE code = 'P1'");
                 type(d, "edt_Name", "遅い");
                 boxes_.then(Button::Ok);
                 // RecordRefused, not FieldRefused: every input passes its check, and it is the
                 // database that no longer has a row to change.
                 EXPECT_EQ(d.SCmd_Confirm_Click(), Frm_BI_Item::SaveOutcome::RecordRefused);
                 EXPECT_EQ(boxTexts(), Texts{kit::kRecordGone});
                 EXPECT_TRUE(d.controls().get<QPushButton>("SCmd_Confirm").isEnabled()) << "the input stays to save again";
             });
    EXPECT_TRUE(stored("code").empty());
    // The grid row is written only after a successful save, so it keeps the name it was listed
    // with.
    EXPECT_EQ(grid().textMatrix(1, kName), "名P1") << "the row keeps what was stored";
}

TEST_P(ItemDialog, AnotherWarehouseOffersItsFirstCellAndTheOwnOneTheOwnCell)
{
    // A second warehouse with one cell, so that a change of warehouse has just one cell to
    // propose.
    db_->exec(stockRow("03", "0", "0", "0", "0", "0"));
    db_->exec(cellRow("03", "0301"));
    storedPart("P1", "0102", "0001");
    listed();
    grid().setRow(1);
    inDialog([&] { screen_->SCmd_Modify_Click(); },
             [&](Frm_BI_Item& d) {
                 auto& stock = d.controls().get<QComboBox>("cmb_Stock");
                 auto& cell = d.controls().get<QComboBox>("cmb_Cell");
                 // P1 has no stock, which is what leaves its warehouse open to change; with stock
                 // the choices below would make no sense.
                 ASSERT_TRUE(stock.isEnabled());
                 kit::FindComboItem(stock, "03", true);
                 EXPECT_EQ(cell.currentText().toStdString(), "0301");
                 EXPECT_TRUE(d.controls().get<QPushButton>("SCmd_Confirm").isEnabled());
                 kit::FindComboItem(stock, "01", true);
                 // Back in its own warehouse the part gets its own cell 0102 and not the first
                 // one, 0101. All values then equal the stored ones, so the save button goes off
                 // again.
                 EXPECT_EQ(cell.currentText().toStdString(), "0102");
                 EXPECT_FALSE(d.controls().get<QPushButton>("SCmd_Confirm").isEnabled());
             });
}

TEST_P(ItemDialog, ADeviceNumberThatIsNoNumberTakesTheFocusBack)
{
    listed();
    inDialog([&] { screen_->SCmd_Add_Click(); },
             [&](Frm_BI_Item& d) {
                 auto& device = d.controls().get<QLineEdit>("edt_QM740");
                 device.setText("A1");
                 boxes_.then(Button::Ok);
                 // The event is sent straight to the box, so its handling, with the message box in
                 // it, has finished when sendEvent returns. The answer must therefore be scripted
                 // beforehand.
                 QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
                 QApplication::sendEvent(&device, &leave);
                 EXPECT_EQ(boxTexts(), Texts{kit::kDigitsOnly});
                 // A number that was refused must not be left behind by tabbing on, so the box has
                 // the focus again after the message.
                 EXPECT_EQ(d.focusWidget(), &device);
             });
}

TEST_P(ItemDialog, NextPastTheLastPartNumbersTheNewOneWithAutomaticCodes)
{
    // Several settings are given as lines of one text, separated by a carriage return and a line
    // feed.
    settings("ATOCHECK=1\r\nTRACK=1");
    storedPart("7", "0101", "0001");
    listed();
    grid().setRow(1);
    inDialog([&] { screen_->SCmd_Modify_Click(); },
             [&](Frm_BI_Item& d) {
                 // P7 is the only part, so Next has nowhere to go and turns into adding. The new
                 // code is 7 + 1 = 8 and the device number follows 0001 with 0002.
                 d.SCmd_Next_Click();
                 EXPECT_EQ(d.mode(), kit::EditMode::Add);
                 EXPECT_EQ(shown(d, "edt_Code"), "8");
                 EXPECT_FALSE(d.controls().get<QLineEdit>("edt_Code").isEnabled());
                 // The code is numbered and locked, so the name is the first box the user has to
                 // fill.
                 EXPECT_EQ(d.focusWidget(), &d.controls().get<QLineEdit>("edt_Name"));
                 EXPECT_EQ(shown(d, "edt_QM740"), "0002");
                 EXPECT_EQ(d.controls().get<QComboBox>("cmb_Stock").currentText().toStdString(), "01：倉庫01")
                     << "the warehouse of the part shown before";
                 EXPECT_TRUE(d.controls().get<QPushButton>("SCmd_Confirm").isEnabled()) << "the proposed code is new";
                 type(d, "edt_Name", "八");
                 EXPECT_EQ(d.SCmd_Confirm_Click(), Frm_BI_Item::SaveOutcome::Saved);
                 EXPECT_EQ(shown(d, "edt_Code"), "9") << "the next proposal follows the save";
             });
    // The proposal 9 was only displayed. Closing the dialog without saving stores nothing under
    // it.
    EXPECT_EQ(stored("code, name, qm740"), (Rows{{"7", "名7", "0001"}, {"8", "八", "0002"}}));
    EXPECT_EQ(grid().rows(), 3) << "the empty row went with the dialog";
}

TEST_P(ItemDialog, AChosenPictureIsStoredWithThePartAndShownWhenSteppedTo)
{
    storedPart("P1", "0101", "0001");
    storedPart("P2", "0102", "0002");
    const fs::path path = root_.tmp() / "ボルト.png";
    // 50 by 20 is smaller than the slot's picture. It comes back as 100 by 40, enlarged with its
    // proportions kept.
    QImage(50, 20, QImage::Format_RGB32).save(QString::fromStdString(path.string()), "PNG");
    std::string error;
    const auto chosen = ChooseItemPicture(path.string(), error);
    // chosen is dereferenced below, so the test stops here when the file is refused and prints the
    // reason.
    ASSERT_TRUE(chosen) << error;
    listed();
    grid().setRow(1);
    inDialog([&] { screen_->SCmd_Modify_Click(); },
             [&](Frm_BI_Item& d) {
                 // Hands over a picture already read, without the file prompt. Slots count from 0
                 // while the columns count from 1, so slot 1 ends up in image_name2.
                 d.choosePicture(1, *chosen);
                 EXPECT_EQ(shown(d, "edt_ImageName(1)"), "ボルト.png");
                 EXPECT_TRUE(d.controls().get<QPushButton>("SCmd_Confirm").isEnabled());
                 EXPECT_EQ(d.SCmd_Confirm_Click(), Frm_BI_Item::SaveOutcome::Saved);
                 EXPECT_FALSE(d.controls().get<QPushButton>("SCmd_Confirm").isEnabled());
                 // Stepping to P2 and back replaces what the slots hold. The picture seen
                 // afterwards is thus the stored one and not a leftover of the choice.
                 d.SCmd_Next_Click();
                 EXPECT_TRUE(shown(d, "edt_ImageName(1)").empty()) << "P2 has no picture";
                 d.SCmd_Before_Click();
                 EXPECT_EQ(shown(d, "edt_ImageName(1)"), "ボルト.png");
                 EXPECT_EQ(d.picture(1).image.size(), QSize(100, 40));
                 // Freshly loaded pictures equal what is held, so merely showing a part with a
                 // picture does not count as a change.
                 EXPECT_FALSE(d.controls().get<QPushButton>("SCmd_Confirm").isEnabled());
             });
    // Only the presence of the first picture's data is asked for, not its bytes. The single row
    // also shows that looking at P2 did not create a picture row for it.
    EXPECT_EQ(platform::testing::oracleQuery(root_, *db_,
                                             "SELECT code, COALESCE(image_name1, ''), image_name2, "
                                             "CASE WHEN image_data1 IS NULL THEN 'none' ELSE 'data' END "
                                             "FROM t_item_image"),
              (Rows{{"P1", "", "ボルト.png", "none"}}));
}

TEST_P(ItemDialog, AClickOnAPictureChoosesItAndADamagedFileKeepsTheSlot)
{
    const fs::path good = root_.tmp() / "大.png", damaged = root_.tmp() / "壊.png";
    QImage(400, 300, QImage::Format_RGB32).save(QString::fromStdString(good.string()), "PNG");
    // Begins like a PNG file but has no image behind it, so the file can only be refused by trying
    // to read it, not by its name or its first bytes.
    platform::testing::writeFile(damaged.string(), "\x89PNG\r\n\x1a\n not an image");
    platform::ui::ScriptedPrompts prompts;
    // One answer for each of the three clicks below, in this order: the good file, the damaged
    // one, and an empty answer for a cancelled prompt.
    prompts.then(good.string()).then(damaged.string()).then(std::nullopt);
    listed();
    inDialog([&] { screen_->SCmd_Add_Click(); },
             [&](Frm_BI_Item& d) {
                 auto& image = d.controls().get<QLabel>("Item_Image(0)");
                 QTest::mouseClick(&image, Qt::LeftButton);
                 EXPECT_EQ(shown(d, "edt_ImageName(0)"), "大.png");
                 // 400 by 300 is reduced to 100 by 75, again with the proportions kept.
                 EXPECT_EQ(d.picture(0).image.size(), QSize(100, 75));
                 boxes_.then(Button::Ok);
                 QTest::mouseClick(&image, Qt::LeftButton);
                 ASSERT_EQ(boxTexts().size(), 1u);
                 // Only the beginning is compared, so the message may go on with a detail after
                 // the fixed text.
                 EXPECT_EQ(boxTexts()[0].substr(0, std::string(kPictureRefused).size()), kPictureRefused);
                 EXPECT_EQ(shown(d, "edt_ImageName(0)"), "大.png") << "the slot keeps name and picture";
                 EXPECT_EQ(d.picture(0).image.size(), QSize(100, 75));
                 QTest::mouseClick(&image, Qt::LeftButton);  // cancelled
                 EXPECT_EQ(shown(d, "edt_ImageName(0)"), "大.png");
                 EXPECT_EQ(prompts.shown().at(0).title, "Open Image");
                 validPart(d);
                 EXPECT_EQ(d.SCmd_Confirm_Click(), Frm_BI_Item::SaveOutcome::Saved);
                 // Saving in Add mode prepares the next part. A picture left in the slot would
                 // otherwise be stored with that one too.
                 EXPECT_TRUE(shown(d, "edt_ImageName(0)").empty()) << "the next part starts without pictures";
             });
    EXPECT_EQ(platform::testing::oracleQuery(root_, *db_, "SELECT code, image_name1 FROM t_item_image"),
              (Rows{{"N1", "大.png"}}));
}

TEST_P(ItemDialog, TheListsKeysOpenTheDialog)
{
    storedPart("P1", "0101", "0001");
    storedPart("P2", "0102", "0002");
    listed();
    grid().setRow(2);
    // press() sends the key to the focused widget, so the grid needs the focus for its keys to be
    // tried.
    grid().setFocus();
    inDialog([&] { press(Qt::Key_F2); },
             [&](Frm_BI_Item& d) {
                 EXPECT_EQ(d.mode(), kit::EditMode::Modify);
                 EXPECT_EQ(shown(d, "edt_Code"), "P2");
                 EXPECT_TRUE(d.beforeButton().isEnabled());
                 EXPECT_TRUE(d.nextButton().isEnabled()) << "Next on the last part goes on to a new one";
             });
    inDialog([&] { press(Qt::Key_F1); },
             [&](Frm_BI_Item& d) {
                 EXPECT_EQ(d.mode(), kit::EditMode::Add);
                 // Four rows: the heading, P1, P2 and the row appended for the new part.
                 EXPECT_EQ(grid().rows(), 4);
                 EXPECT_TRUE(shown(d, "edt_Code").empty());
             });
    EXPECT_EQ(grid().rows(), 3) << "the dialog took its new row with it";
    // Cancelling an add returns the selection to the part that was chosen before F1.
    EXPECT_EQ(grid().row(), 2);
}

// Starts each test with P1 and P2 stored, listed and row 1 chosen. Rows of the grid count from 1
// because row 0 is the heading, so P1 is row 1 and P2 row 2.
class Stepping : public ItemDialog {
protected:
    void SetUp() override
    {
        ItemDialog::SetUp();
        // The early return in the base's SetUp ends only that function, so a null db_ has to be
        // tested here again.
        if (!db_) return;
        storedPart("P1", "0101", "0001");
        storedPart("P2", "0102", "0002");
        listed();
        grid().setRow(1);
    }
};

TEST_P(Stepping, YesSavesAndMoves)
{
    inDialog([&] { screen_->SCmd_Modify_Click(); },
             [&](Frm_BI_Item& d) {
                 type(d, "edt_Memo1", "新しい");
                 // One answer is enough: Yes to the question whether to save. The input passes
                 // every check, so no message follows it.
                 boxes_.then(Button::Yes);
                 d.SCmd_Next_Click();
                 EXPECT_EQ(grid().row(), 2);
                 EXPECT_EQ(shown(d, "edt_Code"), "P2");
             });
    EXPECT_EQ(stored("code, COALESCE(memo1, '')"), (Rows{{"P1", "新しい"}, {"P2", ""}}));
}

TEST_P(Stepping, YesWithAFailedCheckStaysWithTheInputEitherWay)
{
    // On the last part both ways are worth trying: Next would append a new row and Before would go
    // to P1. A failed save must prevent either.
    grid().setRow(2);
    inDialog([&] { screen_->SCmd_Modify_Click(); },
             [&](Frm_BI_Item& d) {
                 for (auto step : {&Frm_BI_Item::SCmd_Next_Click, &Frm_BI_Item::SCmd_Before_Click}) {
                     type(d, "edt_Memo1", "残す");
                     type(d, "edt_Price", "x");
                     // Two boxes appear in turn: the question whether to save, answered Yes, and
                     // then the message about the price, which needs its Ok.
                     boxes_.then(Button::Yes).then(Button::Ok);
                     (d.*step)();
                     EXPECT_EQ(grid().row(), 2);
                     EXPECT_EQ(shown(d, "edt_Memo1"), "残す");
                     // Were the flag still raised, the refusal would outlast the step that caused
                     // it and be carried into the next attempt.
                     EXPECT_FALSE(d.checkFailed()) << "lowered once the move gave up";
                     EXPECT_EQ(grid().rows(), 3) << "no row appended";
                 }
             });
    EXPECT_EQ(stored("code, COALESCE(memo1, '')"), (Rows{{"P1", ""}, {"P2", ""}}));
}

TEST_P(Stepping, NoDropsTheInputAndCancelStays)
{
    inDialog([&] { screen_->SCmd_Modify_Click(); },
             [&](Frm_BI_Item& d) {
                 type(d, "edt_Name", "変更");
                 // Cancel gives up the move itself, so the row and the typed name stay and the
                 // same step can be tried again.
                 boxes_.then(Button::Cancel);
                 d.SCmd_Next_Click();
                 EXPECT_EQ(grid().row(), 1);
                 EXPECT_EQ(shown(d, "edt_Name"), "変更");
                 // No lets the move go ahead and drops the name; neither the database nor the grid
                 // row of P1 has it at the end.
                 boxes_.then(Button::No);
                 d.SCmd_Next_Click();
                 EXPECT_EQ(grid().row(), 2);
                 EXPECT_EQ(shown(d, "edt_Name"), "名P2");
                 // No answer is scripted for this step: P2 was not touched, so there is nothing to
                 // ask about.
                 d.SCmd_Next_Click();  // past the last part: adding
                 EXPECT_EQ(d.mode(), kit::EditMode::Add);
                 EXPECT_FALSE(d.nextButton().isEnabled());
                 EXPECT_EQ(grid().rows(), 4);
                 EXPECT_EQ(shown(d, "edt_QM740"), "0003");
                 // Leaving the untouched new part takes its row away again, bringing the grid from
                 // 4 rows back to 3, and returns to changing stored parts.
                 d.SCmd_Before_Click();
                 EXPECT_EQ(d.mode(), kit::EditMode::Modify);
                 EXPECT_EQ(grid().rows(), 3) << "the appended row is gone";
                 EXPECT_TRUE(d.nextButton().isEnabled());
             });
    EXPECT_EQ(stored("code, name"), (Rows{{"P1", "名P1"}, {"P2", "名P2"}}));
    EXPECT_EQ(grid().textMatrix(1, kName), "名P1");
}

INSTANTIATE_TEST_SUITE_P(Dialects, ItemDialog, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);
// GoogleTest instantiates each suite by its own name. Stepping inherits from ItemDialog but not
// its instantiation, so without this its tests would not run.
INSTANTIATE_TEST_SUITE_P(Dialects, Stepping, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace parts::screens
