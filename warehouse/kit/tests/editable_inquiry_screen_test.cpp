// The inquiry screens whose rows are corrected in the grid: items opened
// into their lots by a click on the mark, the current item or the whole
// page; Space and a double click opening a cell; the editors' cell; the
// unsaved corrections settled before a search and on closing; and the
// save walk over the corrected rows.
#include "warehouse/kit/editable_inquiry_screen.h"
#include "kit_fixture.h"
#include "platform/test_cases.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace kit {
namespace {

using platform::ui::Button;
using platform::ui::FlexGrid;

// kCols comes last and so gives the number of columns.
enum Col : int { kMark, kGroup, kQty, kDelFlag, kCols };

// The save button starts disabled. Its enabled state is what tells the screen that there are
// unsaved corrections, which is why the tests below switch it by hand.
const ControlSpec kRows[] = {
    {.kind = ControlKind::Button, .name = "Scmd_Save", .rect = {60, 60, 1200, 400}, .start = StartState::Disabled},
    {.kind = ControlKind::TextBox, .name = "PageEdit", .rect = {1320, 60, 720, 330}},
    {.kind = ControlKind::Label, .name = "TotalPage", .rect = {2100, 60, 720, 300}},
    {.kind = ControlKind::Button, .name = "SearchBTN", .rect = {2880, 60, 1200, 400}},
    {.kind = ControlKind::CheckBox, .name = "Mode", .rect = {4140, 60, 300, 300}},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {60, 600, 9000, 4000}},
    {.kind = ControlKind::TextBox, .name = "edt_Num", .rect = {0, 0, 1200, 300}},
};

struct Lot {
    std::string serial, qty;
};

// Two items, groups 1 and 2; item 1 has lots of 4 and 6, item 2 none.
class Corrections : public EditableInquiryScreen {
public:
    Corrections()
        : EditableInquiryScreen("Frm_Corrections", "訂正", {}, {"PageEdit", "TotalPage", "SearchBTN"},
                                {.spaceCol = kQty})
    {
        // The controls come first, since each step after this looks them up by name, and the grid
        // is set before rows or editors use it.
        buildControls(kRows);
        setGrid(&control<FlexGrid>("vsFG"));
        bindPaging();
        // fill runs as an editor opens: it notes the cell, puts the cell's text into the box and
        // answers which of the added editors to show. ended runs when the edit is over.
        CellEditors& e = bindEditors({
            .fill =
                [this](int row, int col) {
                    EditRow = row;
                    EditCol = col;
                    showCellText(control<QLineEdit>("edt_Num"), row, col);
                    return EditorKind::Text;
                },
            .ended = [this](const CellEdit&) { ++ended; },
        });
        e.add(EditorKind::Text, control<QLineEdit>("edt_Num"), ChangeRule::Typed);
        // The first function gets the row of an item and answers with its lots, found by the text
        // in the group column. The second is called for a new row and writes one lot into it; its
        // lot argument is an index into lots.
        bindGroups(
            {.mark = kMark, .group = kGroup},
            [this](int head) {
                ++fetches;
                return lots.of(grid()->textMatrix(head, kGroup));
            },
            [this](int at, std::size_t lot, int) {
                grid()->setTextMatrix(at, kGroup, lots[lot].serial);
                grid()->setTextMatrix(at, kQty, lots[lot].qty);
            });
        bindSave(control<QPushButton>("Scmd_Save"), [this] {
            ++saves;
            return saveResult;
        });
        // Both lots carry the serial 1, the group text of the first item. Nothing is added for
        // group 2, so that item opens without lot rows.
        lots.add({"1", "4"});
        lots.add({"1", "6"});
        FlexGrid& g = *grid();
        g.setCols(kCols);
        // Row 0 is the heading, so three rows leave two for items.
        g.setRows(3);
        for (int r : {1, 2}) {
            g.setTextMatrix(r, kMark, kClosedMark);
            g.setTextMatrix(r, kGroup, std::to_string(r));
            // setCell gives the cell both its text and the data it counts as read; setTextMatrix
            // changes the text alone. A quantity is a correction when the two differ, so the
            // starting quantities have to go in this way.
            g.setCell(r, kQty, r == 1 ? "10" : "0");
        }
    }

    FlexGrid& g() const { return *grid(); }
    void clickCell(int row, int col)
    {
        // The click goes to the viewport, because the cells of a Qt item view are drawn there and
        // take their mouse events there; the rectangle is in its coordinates.
        QTest::mouseClick(g().viewport(), Qt::LeftButton, {}, g().cellRect(row, col).center());
    }
    // Starts at row 1 and leaves the heading out, so the first entry is row 1.
    std::vector<std::string> column(int col) const
    {
        std::vector<std::string> out;
        for (int r = 1; r < g().rows(); ++r) out.push_back(g().textMatrix(r, col));
        return out;
    }

    using EditableInquiryScreen::closeEditors;
    using EditableInquiryScreen::editors;
    using EditableInquiryScreen::markGroupChanged;
    using EditableInquiryScreen::PageFill;
    using EditableInquiryScreen::saveButton;
    using EditableInquiryScreen::saveCorrections;
    using EditableInquiryScreen::searchPage;
    using EditableInquiryScreen::settleBeforeSearch;
    using EditableInquiryScreen::settleBeforeSwitch;
    using EditableInquiryScreen::toggleAllItems;
    using EditableInquiryScreen::toggleCurrentItem;

    LotTable<Lot> lots;
    std::int32_t listed = 0;  // the rows the result file holds
    bool groups = true, saveResult = true;
    int fetches = 0, opened = 0, ended = 0, saves = 0, searches = 0;

protected:
    Page fetchPage(int) override { return {listed, listed}; }
    std::int32_t countRows() override { return 0; }
    void search() override { ++searches; }
    void openByUser() override
    {
        ++opened;
        // Opens the editor on the current cell, which is the one the user pressed Space on or
        // double-clicked.
        editors().open(g().row(), g().col());
    }
    bool groupsShown() const override { return groups; }
};

class EditableInquiryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.resize(800, 500);
        s.show();
        // Keys and focus work reliably only in an active window, so each test waits for it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    }
    // A message box no test announced fails the test here, even if nothing else went wrong.
    void TearDown() override { EXPECT_EQ(env.boxes.unexpected(), 0); }

    // Declared before the screen and therefore destroyed after it.
    testing::KitEnv env;
    Corrections s;
};

// A lot row takes its item's text colours, so that a marked item's lots
// read as its own.
TEST_F(EditableInquiryTest, AClickOnTheMarkOpensAndClosesTheItem)
{
    // Coloured before the item is opened, since the lot rows take the colour at the time they are
    // put in.
    s.g().setCellForeColor(1, kQty, 0x0000FF);
    s.clickCell(1, kQty);
    EXPECT_EQ(s.column(kMark), (std::vector<std::string>{"+", "+"})) << "only the mark column opens";
    s.clickCell(1, kMark);
    // The lots of 4 and 6 become rows 2 and 3, and the second item moves from row 2 to row 4. Row
    // numbers kept from before an opening are no longer right after it.
    EXPECT_EQ(s.column(kMark), (std::vector<std::string>{"-", "", "", "+"}));
    EXPECT_EQ(s.column(kQty), (std::vector<std::string>{"10", "4", "6", "0"}));
    EXPECT_EQ(s.g().cellForeColor(2, kQty), 0x0000FFu);
    EXPECT_EQ(s.g().cellForeColor(3, kQty), 0x0000FFu);
    // The item row is found from any of its lot rows, which have an empty mark.
    EXPECT_EQ(s.GroupHeadRow(3), 1);
    EXPECT_FALSE(s.IsGroupHead(3));
    EXPECT_TRUE(s.IsGroupHead(4));
    s.clickCell(1, kMark);
    EXPECT_EQ(s.column(kMark), (std::vector<std::string>{"+", "+"}));
    s.groups = false;
    s.clickCell(1, kMark);
    EXPECT_EQ(s.column(kMark), (std::vector<std::string>{"+", "+"})) << "rows that stand alone do not open";
}

// The item carries the mark; the item row and the changed row take the
// colour, the item's other lots keep theirs.
TEST_F(EditableInquiryTest, AChangedRowMarksItsItem)
{
    s.clickCell(1, kMark);
    ASSERT_EQ(s.g().rows(), 5);
    // Row 3 is the lot of 6. The call colours that row and its item in row 1 and leaves row 2, the
    // lot of 4, alone.
    EXPECT_TRUE(s.markGroupChanged(3, 6));
    EXPECT_EQ(s.g().cellForeColor(1, 0), 0xFFu) << "mark 2";
    EXPECT_EQ(s.g().cellForeColor(3, 0), s.g().cellForeColor(2, 0)) << "only the item row is marked";
    EXPECT_EQ(s.g().cellForeColor(1, kQty), 0x0u);
    EXPECT_EQ(s.g().cellForeColor(3, kQty), 0x0u);
    EXPECT_NE(s.g().cellForeColor(2, kQty), 0x0u) << "the other lot keeps its colour";
    // The heading belongs to no item, so nothing is marked and the answer is false.
    EXPECT_FALSE(s.markGroupChanged(0, 6));
}

TEST_F(EditableInquiryTest, TheCurrentRowsItemOpensAndClosesFromAnyOfItsRows)
{
    s.g().setRow(1);
    s.toggleCurrentItem();
    ASSERT_EQ(s.g().rows(), 5);
    s.g().setRow(3);
    // Called from a lot row, it closes the item that row belongs to. Row 3 no longer exists
    // afterwards, hence the move to the item row.
    s.toggleCurrentItem();
    EXPECT_EQ(s.column(kMark), (std::vector<std::string>{"+", "+"}));
    EXPECT_EQ(s.g().row(), 1) << "the item row becomes the current row";
}

// The run over the page turns for the next run; the lots are fetched
// before a run that opens.
TEST_F(EditableInquiryTest, TheWholePageOpensAndClosesInTurn)
{
    int before = 0;
    // The second item has no lots but turns to \"-\" all the same, so that one run leaves the
    // whole page in one state.
    s.toggleAllItems([&] { ++before; });
    EXPECT_EQ(s.column(kMark), (std::vector<std::string>{"-", "", "", "-"}));
    EXPECT_FALSE(s.ExpandAllState);
    s.toggleAllItems([&] { ++before; });
    EXPECT_EQ(s.column(kMark), (std::vector<std::string>{"+", "+"}));
    EXPECT_TRUE(s.ExpandAllState);
    EXPECT_EQ(before, 1) << "closing fetches nothing";
}

TEST_F(EditableInquiryTest, SpaceOpensOnlyTheSpaceColumnAndADoubleClickAnyCell)
{
    s.g().setFocus();
    // The model counts without the heading: its row 0 is row 1 of the grid, and its row 1 below
    // becomes EditRow 2.
    s.g().setCurrentIndex(s.g().gridModel().index(0, kMark));
    QTest::keyClick(&s.g(), Qt::Key_Space);
    EXPECT_EQ(s.opened, 0);
    s.g().setCurrentIndex(s.g().gridModel().index(1, kQty));
    QTest::keyClick(&s.g(), Qt::Key_Space);
    EXPECT_EQ(s.opened, 1);
    EXPECT_EQ(s.EditRow, 2);
    EXPECT_EQ(s.EditCol, kQty);
    auto* box = Control<QLineEdit>(s, "edt_Num");
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), "0") << "the box shows the cell";
    EXPECT_EQ(box->selectedText(), "0");
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(s.ended, 1) << "the screen's own end runs";
    EXPECT_EQ(s.EditRow, 0) << "an ended edit forgets its cell";
    EXPECT_EQ(s.EditCol, 0);
    // The group column is not the Space column, so this opening can only come from the double
    // click.
    QTest::mouseDClick(s.g().viewport(), Qt::LeftButton, {}, s.g().cellRect(1, kGroup).center());
    EXPECT_EQ(s.opened, 2);
}

// A row holds a correction when its mark column says "1" or its quantity
// differs from the one read (the cell's data); the others are not handed
// to the save.
TEST_F(EditableInquiryTest, TheSaveWalksTheCorrectedRowsAndSearchesAgain)
{
    FlexGrid& g = s.g();
    // A third item row joins the two. Row 1 gets the mark, row 2 the text 5 over a read quantity
    // of 0, and row 3 text and data alike, so rows 1 and 2 are the corrected ones.
    g.setRows(4);
    g.setTextMatrix(1, kDelFlag, "1");
    g.setTextMatrix(2, kQty, "5");
    g.setCell(3, kQty, "3");
    s.saveButton().setEnabled(true);
    g.setRow(3);
    std::vector<int> handed;
    // The answer is queued beforehand, because the box is answered while saveCorrections is still
    // running.
    env.boxes.then(Button::Ok);
    const bool saved =
        s.saveCorrections({.markCol = kDelFlag, .qtyCol = kQty, .plainColour = 6}, [&](int row, std::string& message) {
            handed.push_back(row);
            // Text added to the message is how a row reports failure: the save then shows it in
            // one box and returns false, but it still finishes the walk and searches again.
            if (row == 2) message += "row 2 failed\n";
        });
    EXPECT_FALSE(saved);
    EXPECT_EQ(handed, (std::vector<int>{1, 2}));
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].text, "row 2 failed\n");
    EXPECT_EQ(g.cellData(2, kQty), "5") << "a handed row's quantity counts as read";
    EXPECT_FALSE(s.saveButton().isEnabled());
    EXPECT_EQ(s.searches, 1);
    EXPECT_EQ(g.row(), 1);
    handed.clear();
    // Row 2 now counts its 5 as read and is passed over. No message is written this time, so the
    // result is true and no box appears.
    EXPECT_TRUE(s.saveCorrections({.markCol = kDelFlag, .qtyCol = kQty, .plainColour = 6},
                                  [&](int row, std::string&) { handed.push_back(row); }));
    EXPECT_EQ(handed, (std::vector<int>{1})) << "the mark stays until the search reads the rows again";
    EXPECT_EQ(s.searches, 2);
}

// The page read into the grid while the search button is off; the next
// run over the page opens whatever the last one did.
TEST_F(EditableInquiryTest, ASearchReadsThePageIntoTheGrid)
{
    env.writeResult("g\tq\n1\t7\n2\t8\n");
    s.listed = 2;
    // Set to the opposite of what the search should leave, so that the check below proves
    // something.
    s.ExpandAllState = false;
    int filters = 0;
    bool offWhileFilled = false;
    const Corrections::PageFill fill{.lastCol = kQty, .formats = {}, .noRows = "none"};
    // The first function runs once, before the page is read, and the second while the search
    // button is still off.
    EXPECT_TRUE(s.searchPage(
        fill, [&] { ++filters; }, [&] { offWhileFilled = !Control<QPushButton>(s, "SearchBTN")->isEnabled(); }));
    EXPECT_EQ(filters, 1);
    EXPECT_TRUE(offWhileFilled);
    EXPECT_TRUE(Control<QPushButton>(s, "SearchBTN")->isEnabled());
    EXPECT_EQ(s.column(kQty), (std::vector<std::string>{"7", "8"}));
    EXPECT_TRUE(s.ExpandAllState);
    EXPECT_TRUE(env.boxes.shown().empty());

    // An empty page is still a search that was carried out, so the result is true. The user is
    // told by a box, and only the heading row stays in the grid.
    s.listed = 0;
    env.writeResult("g\tq\n");
    env.boxes.then(Button::Ok);
    EXPECT_TRUE(s.searchPage(
        fill, [&] { ++filters; }, [] {}));
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].text, "none");
    EXPECT_EQ(s.g().rows(), 1);
}

// Nothing is looked up: for a page box without a page, and when the user
// stays with the unsaved corrections.
TEST_F(EditableInquiryTest, ASearchWithoutAPageOrAfterACancelReadsNothing)
{
    int filters = 0;
    const Corrections::PageFill fill{.lastCol = kQty, .formats = {}, .noRows = "none"};
    Control<QLineEdit>(s, "PageEdit")->setText("x");
    env.boxes.then(Button::Ok);
    EXPECT_FALSE(s.searchPage(
        fill, [&] { ++filters; }, [] {}));
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].text, kDigitsOnly);
    EXPECT_TRUE(Control<QPushButton>(s, "SearchBTN")->isEnabled()) << "the search is on again";
    // The page is valid now, so the refusal that follows comes from the Cancel alone.
    Control<QLineEdit>(s, "PageEdit")->setText("1");
    s.saveButton().setEnabled(true);
    env.boxes.then(Button::Cancel);
    EXPECT_FALSE(s.searchPage(
        fill, [&] { ++filters; }, [] {}));
    EXPECT_EQ(filters, 0);
    EXPECT_EQ(s.g().rows(), 3) << "the rows stay";
}

// A screen that binds neither groups nor a save: its rows stand alone and
// nothing is asked.
class Bare : public EditableInquiryScreen {
public:
    Bare()
        : EditableInquiryScreen("Frm_Bare", "照会", {}, {"PageEdit", "TotalPage", "SearchBTN"},
                                {.spaceCol = kQty})
    {
        buildControls(kRows);
        setGrid(&control<FlexGrid>("vsFG"));
        grid()->setCols(kCols);
        grid()->setRows(3);
        // Enabled, which elsewhere means unsaved corrections. As no save is bound to it, neither
        // the search nor the closing asks.
        control<QPushButton>("Scmd_Save").setEnabled(true);
    }
    using EditableInquiryScreen::settleBeforeSearch;
    using EditableInquiryScreen::toggleAllItems;

protected:
    Page fetchPage(int) override { return {}; }
    std::int32_t countRows() override { return 0; }
    void search() override {}
    void openByUser() override {}
};

TEST(EditableInquiryBareTest, RowsStandAloneAndNothingIsAsked)
{
    testing::KitEnv env;
    Bare s;
    // Without groups there is no item row to find, and -1 says so.
    EXPECT_EQ(s.GroupHeadRow(1), -1);
    EXPECT_FALSE(s.IsGroupHead(1));
    s.ToggleItemRow(1, true, false, false);
    s.toggleAllItems({});
    EXPECT_TRUE(s.settleBeforeSearch());
    EXPECT_TRUE(env.boxes.shown().empty());
    EXPECT_TRUE(s.close());
}

// answer is empty where no question is expected. saves counts both rounds of the test together,
// the search and the switch.
struct SettleCase {
    std::string name;
    bool unsaved;
    std::optional<Button> answer;
    bool searchGoesOn, switchGoesOn;
    int saves;
};
WMS_CASE_PRINTS_NAME(SettleCase)

class EditableInquirySettles : public ::testing::TestWithParam<SettleCase> {};

// The save searches again by itself: after a Yes the search has nothing
// left to do, while a switch goes on to empty the grid.
TEST_P(EditableInquirySettles, BeforeASearchAndASwitch)
{
    const SettleCase& c = GetParam();
    testing::KitEnv env;
    Corrections s;
    auto* mode = Control<QCheckBox>(s, "Mode");
    for (bool search : {true, false}) {
        // Set anew in each round, so that the switch starts from the same state as the search did.
        s.saveButton().setEnabled(c.unsaved);
        if (c.answer) env.boxes.then(*c.answer);
        if (search) {
            EXPECT_EQ(s.settleBeforeSearch(), c.searchGoesOn);
        } else {
            // By the time the question is asked the click has already changed the box, so a Cancel
            // has to take the tick back.
            mode->setChecked(true);  // the click that asks
            EXPECT_EQ(s.settleBeforeSwitch(*mode), c.switchGoesOn);
            EXPECT_EQ(mode->isChecked(), c.switchGoesOn) << "a screen that stays keeps the box as it was";
        }
    }
    // A Yes saves once in each round, which makes 2.
    EXPECT_EQ(s.saves, c.saves);
    // One question for each round where there is something unsaved, and none at all otherwise.
    EXPECT_EQ(env.boxes.shown().size(), c.answer ? 2u : 0u);
    EXPECT_EQ(env.boxes.unexpected(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kit, EditableInquirySettles,
                         ::testing::Values(SettleCase{"NothingUnsaved", false, std::nullopt, true, true, 0},
                                           SettleCase{"YesSaves", true, Button::Yes, false, true, 2},
                                           SettleCase{"NoDrops", true, Button::No, true, true, 0},
                                           SettleCase{"CancelStays", true, Button::Cancel, false, false, 0}),
                         platform::testing::CaseName{});

TEST_F(EditableInquiryTest, ClosingClosesTheEditorBeforeAskingAndACancelStays)
{
    // Model row 0 is row 1 of the grid, the cell opened next.
    s.g().setCurrentIndex(s.g().gridModel().index(0, kQty));
    s.editors().open(1, kQty);
    auto* box = Control<QLineEdit>(s, "edt_Num");
    ASSERT_TRUE(box->isVisible());
    // Enabled with the editor still open, so closing has two things to settle: the edit first,
    // then the question.
    s.saveButton().setEnabled(true);
    env.boxes.then(Button::Cancel);
    EXPECT_FALSE(s.close());
    EXPECT_TRUE(s.isVisible());
    // The Cancel keeps the window but does not bring the editor back, and the edited cell is
    // forgotten.
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(s.EditRow, 0);
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].text, kUnsavedQuestion);
    // The button is still on after the Cancel, so the second close asks again and needs an answer
    // of its own.
    env.boxes.then(Button::No);
    EXPECT_TRUE(s.close());
}

}  // namespace
}  // namespace kit
