// The base of the order screens: lines grouped by their line number, row
// marks, status words and colours, the new-entry row, the editor table and
// the order number box.
#include "warehouse/kit/order_screen.h"
#include "kit_fixture.h"
#include "platform/test_cases.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/messages.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace kit {
namespace {

// Each entry pairs a status code with its word and a colour number. Code 2 is left out, so the
// codes have to be looked up by value: 3 sits at index 2.
constexpr StatusLook kStatuses[] = {{0, "未処理", 6}, {1, "送信済", 1}, {3, "入庫済", 3}};
// One entry per column that can be edited. The fourth value is where the cursor goes next on a
// further row of a line, so column 5 leads to 6 there, and the last value tells whether the step
// moves on to the next row.
constexpr EditorStep kEditors[] = {
    {2, EditorKind::CodeList, 5, 5, false},
    {5, EditorKind::Text, 8, 6, false},
    {9, EditorKind::List, 2, 2, true},
};
// Columns: 0 No., 2 code, 5 quantity, 9 warehouse, 10 line, 11 status, 12 word.
constexpr OrderGridSpec kSpec{10, 11, 12, 2, kStatuses, kEditors, 4, 5};

class OrderRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Columns 0 to 12, so that the word column, 12, is the last one.
        grid.setCols(13);
        // Lines 1 (one row), 2 (three rows), 4 (one row), then the entry row.
        const char* lines[] = {"1", "2", "2", "2", "4"};
        // Row 0 stays as the heading; the loop then adds rows 1 to 5, each with its line number
        // and the open status "0".
        grid.setRows(1);
        for (const char* l : lines) {
            grid.setRows(grid.rows() + 1);
            grid.setCell(grid.rows() - 1, kSpec.lineCol, l);
            grid.setCell(grid.rows() - 1, kSpec.statusCol, "0");
        }
        // This has to come after the loaded rows, because the new number is worked out from the
        // rows above it. The entry row becomes row 6.
        rows.AppendNewEntryRow();
    }
    testing::KitEnv env;
    FlexGrid grid;
    // Works on the grid above, so it must be declared after it: members are built in the order of
    // their declaration.
    OrderGrid rows{grid, kSpec};
};

TEST_F(OrderRows, LinesGroupByTheirNumber)
{
    // The index is the row. The heading has no group and gives -1, rows 2 to 4 share line number
    // "2" and so point to row 2, and the entry row is a head of its own.
    const std::vector<int> heads = {-1, 1, 2, 2, 2, 5, 6};
    for (int r = 0; r < 7; ++r) EXPECT_EQ(rows.GetGroupHeadRow(r), heads[static_cast<std::size_t>(r)]) << "row " << r;
    EXPECT_TRUE(rows.IsGroupHeadRow(1));
    EXPECT_TRUE(rows.IsGroupHeadRow(2));
    EXPECT_FALSE(rows.IsGroupHeadRow(3));
    EXPECT_EQ(rows.GroupRows(2), (std::vector{2, 3, 4}));
}

TEST_F(OrderRows, TheNewEntryRowTakesTheNextNumberAndItsMarks)
{
    EXPECT_EQ(rows.NewEntryRow(), 6);
    EXPECT_EQ(grid.textMatrix(6, kSpec.lineCol), "5") << "the highest number above plus 1";
    EXPECT_EQ(RowState(grid, 6), GridRowState::New);
    EXPECT_EQ(grid.cellForeColor(6, 0), 0xFF0000u) << "mark 1";
    EXPECT_EQ(grid.cellForeColor(6, 1), 0xFFu) << "colour 4";

    // Line "4" loses its number and the old entry row is cut off before a new one is appended. The
    // highest number left is 2, so the new row gets 3.
    grid.setTextMatrix(5, kSpec.lineCol, "x");
    grid.setRows(grid.rows() - 1);
    rows.AppendNewEntryRow();
    EXPECT_EQ(grid.textMatrix(6, kSpec.lineCol), "3") << "a number that is no number counts for nothing";
}

TEST_F(OrderRows, AnEditMarksALoadedLineOnlyAndColoursTheEditedRow)
{
    rows.MarkRowChanged(3);
    EXPECT_EQ(RowState(grid, 2), GridRowState::Changed);
    EXPECT_EQ(RowState(grid, 3), GridRowState::Unchanged) << "the mark is the head row's";
    EXPECT_EQ(grid.cellForeColor(2, 0), 0xFFu) << "mark 2";
    EXPECT_EQ(grid.cellForeColor(3, 1), 0xFFu) << "the edited further row takes the colour";
    EXPECT_EQ(grid.cellForeColor(4, 1), platform::ui::kNoColor);

    // Changed may only replace the state of an unchanged loaded line. A deleted line must stay
    // deleted and a new one must stay new, or the edit would lose what the row stands for.
    SetRowState(grid, 5, GridRowState::Deleted);
    rows.MarkRowChanged(5);
    EXPECT_EQ(RowState(grid, 5), GridRowState::Deleted);
    rows.MarkRowChanged(6);
    EXPECT_EQ(RowState(grid, 6), GridRowState::New);
}

struct StatusCase {
    std::string name;
    std::string code;
    std::string word;  // empty: left alone
    // Expected in column 3, which is neither the code nor the word column, so the colour has to
    // reach beyond the status cells.
    platform::ui::VbColor colour;
};
WMS_CASE_PRINTS_NAME(StatusCase)

class OrderStatus : public OrderRows, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(OrderStatus, ShowsTheWordAndColourOfItsCode)
{
    const StatusCase& c = GetParam();
    // A known word is put in first, so that a cell left alone can be told from one that was
    // cleared.
    grid.setTextMatrix(1, kSpec.statusWordCol, "old");
    grid.setTextMatrix(1, kSpec.statusCol, c.code);
    rows.ShowStatus(1);
    EXPECT_EQ(grid.textMatrix(1, kSpec.statusWordCol), c.word.empty() ? "old" : c.word);
    EXPECT_EQ(grid.cellForeColor(1, 3), c.colour);
}

// The code is compared as a number: " 03" finds entry 3 and an empty cell counts as 0. Both "9",
// which has no entry, and "x", which is no number, leave the word and give no colour.
INSTANTIATE_TEST_SUITE_P(Kit, OrderStatus,
                         ::testing::Values(StatusCase{"Open", "0", "未処理", 0x0},
                                           StatusCase{"EmptyIsOpen", "", "未処理", 0x0},
                                           StatusCase{"Sent", "1", "送信済", 0xB58D06},
                                           StatusCase{"ReadAsANumber", " 03", "入庫済", 0x808080},
                                           StatusCase{"OutsideTheTable", "9", "", platform::ui::kNoColor},
                                           StatusCase{"NoNumber", "x", "", platform::ui::kNoColor}),
                         platform::testing::CaseName{});

TEST_F(OrderRows, NumbersOnlyShownHeadRows)
{
    grid.setRowHidden(1, true);
    rows.NumberShownLines();
    EXPECT_EQ(grid.textMatrix(2, 0), "1");
    EXPECT_EQ(grid.textMatrix(3, 0), "");
    EXPECT_EQ(grid.textMatrix(5, 0), "2");
    EXPECT_EQ(grid.textMatrix(6, 0), "") << "the new-entry row has no number yet";
}

TEST_F(OrderRows, EditorsComeFromTheTable)
{
    EXPECT_EQ(rows.EditorOf(2), EditorKind::CodeList);
    // Column 3 has no entry in the table, which reads as no editor.
    EXPECT_EQ(rows.EditorOf(3), EditorKind::None);
    ASSERT_NE(rows.Step(5), nullptr);
    EXPECT_EQ(rows.Step(5)->nextOnFurther, 6);
    EXPECT_TRUE(rows.Step(9)->nextRow);
}

class OrderBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        box = new QComboBox(&window);
        box->setEditable(true);
        box->addItems({"ORD-1", "ORD-2"});
        // Qt selects the first item when items go into an empty combo box; this clears it so that
        // each test starts with no number.
        box->setCurrentIndex(-1);
        other = new QLineEdit(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        combo = new OrderCombo(*box, [this](const std::string& n) { loads.push_back(n); });
        window.show();
        // Focus only moves in an active window, and the tests below rely on leaving the box.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
    }
    testing::KitEnv env;
    // Parent of the box and the line edit, so they are deleted with it and the raw pointers below
    // own nothing.
    QWidget window;
    QComboBox* box = nullptr;
    QLineEdit* other = nullptr;
    OrderCombo* combo = nullptr;
    // The numbers handed to the load callback, in order. The callback only records; it never calls
    // setLoaded, so a load here does not change the number that leaving restores.
    std::vector<std::string> loads;
};

TEST_F(OrderBox, TakesSixteenCharactersAndEnterLoadsThem)
{
    QTest::keyClicks(box->lineEdit(), "ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(box->currentText(), "ABCDEFGHIJKLMNOP") << "the 17th is refused";
    // Enter loads although setReady was not called; readiness only holds back choices from the
    // list.
    combo->enter();
    box->setEditText("ABCDEFGHIJKLMNOPQRS");  // pasted
    combo->enter();
    box->setEditText("");
    combo->enter();
    EXPECT_EQ(loads, (std::vector<std::string>{"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"})) << "empty loads nothing";
}

TEST_F(OrderBox, AChoiceLoadsOnlyWhileReady)
{
    box->activated(1);
    EXPECT_TRUE(loads.empty());
    combo->setReady(true);
    // Setting the index from code does not emit activated, so the signal is sent by hand, after
    // the index, so that the box already shows ORD-2.
    box->setCurrentIndex(1);
    box->activated(1);
    EXPECT_EQ(loads, std::vector<std::string>{"ORD-2"});
}

TEST_F(OrderBox, LeavingPutsTheLoadedNumberBack)
{
    combo->setLoaded("ORD-1");
    box->setEditText("ORD-9");
    // The typed number is dropped without a message, since it was never entered.
    other->setFocus();
    EXPECT_EQ(box->currentText(), "ORD-1");
    EXPECT_TRUE(env.boxes.shown().empty());
}

// The box's own line chooses a list item when Enter reaches it or it loses
// the focus; only Enter and a choice from the list may load, once.
TEST_F(OrderBox, EnterOnTheLineLoadsOnceAndLeavingLoadsNothing)
{
    combo->setReady(true);
    combo->setLoaded("ORD-1");
    box->setEditText("ORD-2");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(loads, std::vector<std::string>{"ORD-2"});
    box->setEditText("ORD-2");
    other->setFocus();
    EXPECT_EQ(loads, std::vector<std::string>{"ORD-2"}) << "leaving with a listed number is no choice";
    // Still ORD-1 although ORD-2 was loaded, because the recorded load did not set a new loaded
    // number.
    EXPECT_EQ(box->currentText(), "ORD-1");
}

TEST_F(OrderBox, ADoubleByteNumberIsRefusedAndKeepsTheFocus)
{
    // The answer is queued before the message can appear. Here it is leaving the box that brings
    // the message up.
    env.boxes.then(platform::ui::Button::Ok);
    box->setEditText("伝票1");
    other->setFocus();
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].text, kSingleByteOnly);
    EXPECT_TRUE(box->hasFocus() || box->lineEdit()->hasFocus());
}

TEST_F(OrderBox, EnterOnADoubleByteNumberLoadsNothing)
{
    // Ready is on, so only the refusal can be what stops the load.
    combo->setReady(true);
    env.boxes.then(platform::ui::Button::Ok);
    box->setEditText("伝票１");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(loads.empty());
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].text, kSingleByteOnly);
    EXPECT_TRUE(box->hasFocus() || box->lineEdit()->hasFocus());
    // A refusal must not block the box: the next valid number loads as usual.
    box->setEditText("ORD-2");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(loads, std::vector<std::string>{"ORD-2"});
}

// A typed number while the save is on: Yes saves (the loaded number back
// in the box first), No leaves the screen to drop its lines, Cancel and a
// failed save keep the loaded number; nothing unsaved asks nothing.
struct UnsavedCase {
    const char* name;
    bool unsaved;
    platform::ui::Button answer;
    // What the save callback returns; it has no effect in the rows where the save does not run.
    bool saveStands;
    OrderCombo::Unsaved settled;
    bool saveRuns;
    const char* boxText;  // after the question
};
// ORD-9 stays in the box only when the screen may go on to it without a save, that is for None and
// Dropped. In the other rows the box ends on the loaded ORD-1.
const UnsavedCase kUnsavedCases[] = {
    {"NothingUnsaved", false, platform::ui::Button::Yes, true, OrderCombo::Unsaved::None, false, "ORD-9"},
    {"YesAndTheSaveStands", true, platform::ui::Button::Yes, true, OrderCombo::Unsaved::Saved, true, "ORD-1"},
    {"YesAndTheSaveFails", true, platform::ui::Button::Yes, false, OrderCombo::Unsaved::Stay, true, "ORD-1"},
    {"No", true, platform::ui::Button::No, true, OrderCombo::Unsaved::Dropped, false, "ORD-9"},
    {"Cancel", true, platform::ui::Button::Cancel, true, OrderCombo::Unsaved::Stay, false, "ORD-1"},
};

class OrderBoxUnsaved : public OrderBox, public ::testing::WithParamInterface<UnsavedCase> {};

TEST_P(OrderBoxUnsaved, AsksOnceAndSettlesByTheAnswer)
{
    const UnsavedCase& c = GetParam();
    combo->setLoaded("ORD-1");
    box->setEditText("ORD-9");
    env.boxes.then(c.answer);
    bool saved = false;
    std::string textWhenSaved;
    const OrderCombo::Unsaved settled = combo->settleUnsaved(c.unsaved, [&] {
        saved = true;
        // Taken inside the callback, because the text afterwards would be ORD-1 even if it were
        // put back only after the save.
        textWhenSaved = box->currentText().toStdString();
        return c.saveStands;
    }, *other);
    EXPECT_EQ(settled, c.settled);
    EXPECT_EQ(saved, c.saveRuns);
    if (c.saveRuns) {
        EXPECT_EQ(textWhenSaved, "ORD-1") << "the save sees the loaded number";
    }
    EXPECT_EQ(box->currentText().toStdString(), c.boxText);
    // Checked first so that reading the first message below cannot run past an empty list.
    ASSERT_EQ(env.boxes.shown().size(), c.unsaved ? 1u : 0u);
    if (c.unsaved) {
        EXPECT_EQ(env.boxes.shown()[0].text, kUnsavedQuestion);
    }
    EXPECT_TRUE(loads.empty()) << "settling loads nothing";
}

INSTANTIATE_TEST_SUITE_P(Kit, OrderBoxUnsaved, ::testing::ValuesIn(kUnsavedCases), platform::testing::CaseName{});

TEST_F(OrderBox, ANumberIsReadWithItsStoredDateOrToday)
{
    DatePicker date;
    std::vector<std::string> read;
    const auto reader = [&](const std::string& n) {
        // The date is read at the moment of the call, so each entry shows what the picker held
        // when the read ran.
        read.push_back(n + "@" + date.date().toString("yyyy-MM-dd").toStdString());
    };
    EXPECT_TRUE(combo->readDated("ORD-2", QDate(2026, 1, 5), date, reader));
    EXPECT_EQ(box->currentText(), "ORD-2");
    // A null date means none is stored: the result is false and the picker goes to today instead
    // of keeping 2026-01-05 from the call before. ORD-7 is not in the list and is still shown.
    EXPECT_FALSE(combo->readDated("ORD-7", QDate(), date, reader));
    EXPECT_EQ(box->currentText(), "ORD-7");
    const std::string today = DatePicker().date().toString("yyyy-MM-dd").toStdString();
    EXPECT_EQ(read, (std::vector<std::string>{"ORD-2@2026-01-05", "ORD-7@" + today})) << "the date is set before the read";
    EXPECT_TRUE(loads.empty()) << "the number box's own load is not run";
}

}  // namespace
}  // namespace kit
