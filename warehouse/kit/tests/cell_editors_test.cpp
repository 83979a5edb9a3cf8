// The cell-editor set: one edit from opening to its end, by every way of
// ending it, through the hooks a screen gives.
#include "warehouse/kit/cell_editors.h"
#include "kit_fixture.h"
#include "platform/test_cases.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace kit {
namespace {

using platform::ui::EditEnd;

constexpr int kQtyCol = 1;
constexpr int kListCol = 2;
constexpr int kCodeCol = 3;  // a typed list, as the item code's
// Row 0 is the heading, so the grid has four rows. The tests edit row 2, which leaves exactly one
// row to move on to.
constexpr int kLastRow = 3;
constexpr const char* kDigits = "数字を入力してください";

// Enter and Escape are keys sent to the editor; Leave moves the focus to another widget.
enum class End { Enter, Escape, Leave };

// One edit of row 2 and all that should be seen afterwards. An empty checkedChanged means the
// check never ran, which is not the same as a check told that nothing changed.
struct CycleCase {
    std::string name;
    int col;
    const char* typed;  // typed into the text box; for the list, the item chosen (null: none)
    End end;
    bool leaveChecks;  // leaving the text box checks an unchanged cell too
    std::string cell;  // the cell afterwards
    std::vector<std::string> boxes;
    bool stillOpen;                    // the editor is open on the same cell
    int openedRow;                     // the row whose editor opened next (0: none)
    std::vector<bool> checkedChanged;  // what each check was told
    bool committed;
};
WMS_CASE_PRINTS_NAME(CycleCase)

// Rows 1 to 3 hold "5" as their quantity and nothing in the list column.
// The check refuses a text with other than digits (with its message; "?"
// refuses silently and closes), and a choice of "X" silently, keeping the
// list open.
class CellEditorCycle : public ::testing::TestWithParam<CycleCase> {
protected:
    // Sets up the window, the grid and the three editors. leaveChecks reaches only the text
    // editor.
    void build(bool leaveChecks)
    {
        auto* layout = new QVBoxLayout(&window);
        grid = new FlexGrid(&window);
        other = new QLineEdit(&window);
        layout->addWidget(grid);
        layout->addWidget(other);
        grid->setCols(4);
        grid->setRows(kLastRow + 1);
        for (int r = 1; r <= kLastRow; ++r) grid->setCell(r, kQtyCol, "5");
        list.addItems({"A", "B", "X"});
        codes.setEditable(true);
        codes.addItems({"A", "B"});
        editors = std::make_unique<CellEditors>(*grid, CellEditors::Hooks{
                                                           .fill = [this](int row, int col) { return fill(row, col); },
                                                           .check = [this](const CellEdit& e) { return check(e); },
                                                           .commit =
                                                               [this](const CellEdit& e, const TextCheck& c) {
                                                                   // Counts the call and writes the value the check
                                                                   // returned, not the text as typed, so the cell shows
                                                                   // what was accepted.
                                                                   ++commits;
                                                                   grid->setTextMatrix(e.row, e.col, c.value);
                                                               },
                                                           .next = [](int row, int col) -> std::optional<GridCell> {
                                                               // No next cell after the last row, so the editing
                                                               // would end there.
                                                               if (row >= kLastRow) return std::nullopt;
                                                               return GridCell{row + 1, col};
                                                           },
                                                           .ended = [this](const CellEdit&) { ++ends; },
                                                       });
        // Each editor has its own rule for what counts as a change: for the text box, typing that
        // differs from the cell; for the plain list, a choice; for the typed list, typing, which
        // the cases show to include a choice from the popup.
        editors->add(EditorKind::Text, text, ChangeRule::TypedAwayFromCell, leaveChecks);
        editors->add(EditorKind::List, list, ChangeRule::Chosen);
        editors->add(EditorKind::CodeList, codes, ChangeRule::Typed);
        window.resize(600, 300);
        window.show();
        // Leaving is tested through focus changes, which need an active window. A failed assertion
        // ends only this method, so the test wraps the call to stop as well.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Loads the cell into its editor and notes the row, so openedRows lists every cell opened
    // through the hook.
    EditorKind fill(int row, int col)
    {
        openedRows.push_back(row);
        if (col == kQtyCol) {
            text.setText(QString::fromStdString(grid->textMatrix(row, col)));
            return EditorKind::Text;
        }
        if (col == kCodeCol) {
            codes.setEditText(QString::fromStdString(grid->textMatrix(row, col)));
            return EditorKind::CodeList;
        }
        // The list opens with nothing chosen, whatever the cell holds.
        list.setCurrentIndex(-1);
        return EditorKind::List;
    }
    TextCheck check(const CellEdit& e)
    {
        checkedChanged.push_back(e.changed);
        if (e.kind == EditorKind::List) return {.refused = e.text == "X", .value = e.text};
        if (e.kind == EditorKind::CodeList) return {.value = e.text};
        // The question mark has to be tested before the digits: \"1?\" would otherwise be refused
        // with the message, and the silent close would never be reached.
        if (e.text.find('?') != std::string::npos) return {.refused = true, .reopen = false};
        if (e.text.find_first_not_of("0123456789") != std::string::npos) return {.refused = true, .message = kDigits};
        return {.value = e.text};
    }
    // The keys go to the widget given, so the caller must pass the one that really takes the
    // typing. Leaving needs no such widget.
    void endEdit(End end, QWidget& focus)
    {
        if (end == End::Leave)
            other->setFocus();
        else
            QTest::keyClick(&focus, end == End::Enter ? Qt::Key_Return : Qt::Key_Escape);
    }

    // Members are destroyed in reverse order: the editor set goes first, before the widgets it was
    // given, then the three editors, then the window. The window owns the grid and the other line
    // edit as their parent, so those two pointers are never deleted here.
    testing::KitEnv env;
    QWidget window;
    FlexGrid* grid = nullptr;
    QLineEdit* other = nullptr;
    QLineEdit text;
    QComboBox list;
    QComboBox codes;
    std::unique_ptr<CellEditors> editors;
    std::vector<int> openedRows;
    std::vector<bool> checkedChanged;
    int commits = 0, ends = 0;
};

TEST_P(CellEditorCycle, AnEditEndsAsItsWayOfEndingSays)
{
    const CycleCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(build(c.leaveChecks));
    const EditorKind kind = c.col == kQtyCol    ? EditorKind::Text
                            : c.col == kCodeCol ? EditorKind::CodeList
                                                : EditorKind::List;
    ASSERT_EQ(editors->open(2, c.col), kind);
    // Opening row 2 has itself been noted by fill; from here on only the cells opened by the
    // edit's end count.
    openedRows.clear();
    QWidget* focus = &text;
    if (c.col == kQtyCol) {
        // Selecting everything makes the typing replace the \"5\": \"12\" gives \"12\" and not
        // \"512\".
        text.selectAll();
        if (c.typed) QTest::keyClicks(&text, c.typed);
    } else {
        // A choice from the popup, nothing typed.
        QComboBox& box = c.col == kCodeCol ? codes : list;
        // The keys of an editable combo box arrive at its line edit, those of a plain one at the
        // box itself.
        focus = c.col == kCodeCol ? static_cast<QWidget*>(codes.lineEdit()) : &list;
        if (c.typed) {
            // Setting the index in code does not emit activated, so the signal a user's choice
            // would give is sent by hand.
            box.setCurrentIndex(box.findText(c.typed));
            emit box.activated(box.currentIndex());
        }
    }
    endEdit(c.end, *focus);

    EXPECT_EQ(grid->textMatrix(2, c.col), c.cell);
    std::vector<std::string> shown;
    for (const auto& box : env.boxes.shown()) shown.push_back(box.text);
    EXPECT_EQ(shown, c.boxes);
    // Moving on stays in the same column, so the editor open on row 3 is of the same kind as the
    // one that was open on row 2.
    EXPECT_EQ(editors->isOpen(kind), c.stillOpen || c.openedRow != 0);
    if (c.stillOpen) {
        EXPECT_EQ(editors->host(kind).row(), 2);
    }
    // A refused edit that stays open is not filled again: it expects no row here, and the typing
    // is kept.
    EXPECT_EQ(openedRows, c.openedRow ? std::vector<int>{c.openedRow} : std::vector<int>{});
    EXPECT_EQ(checkedChanged, c.checkedChanged);
    EXPECT_EQ(commits, c.committed ? 1 : 0);
    EXPECT_EQ(ends, c.stillOpen ? 0 : 1) << "an end is reported once the editor closed";
    EXPECT_EQ(editors->changed(), c.stillOpen) << "a reopened edit stays changed, so Enter checks it again";
}

// In the first case \"12\" is typed over \"5\": the check is told of a change, the commit writes
// \"12\" and the editor opens on row 3. With \"1a\" the check refuses, so the cell keeps \"5\",
// the message shows and the editor stays on row 2. Where leaving counts, the untouched \"5\" is
// checked with changed false and still committed.
const CycleCase kCycles[] = {
    {"EnterTakesATypedValueAndMovesOn", kQtyCol, "12", End::Enter, false, "12", {}, false, 3, {true}, true},
    {"EnterOnAnUntouchedCellOnlyMovesOn", kQtyCol, nullptr, End::Enter, false, "5", {}, false, 3, {}, false},
    {"TypingTheCellsOwnTextIsNoChange", kQtyCol, "5", End::Enter, false, "5", {}, false, 3, {}, false},
    {"EscDropsTheTyping", kQtyCol, "12", End::Escape, false, "5", {}, false, 0, {}, false},
    {"ARefusalShowsItsMessageAndReopens", kQtyCol, "1a", End::Enter, false, "5", {kDigits}, true, 0, {true}, false},
    {"ASilentRefusalMayCloseTheEditor", kQtyCol, "1?", End::Enter, false, "5", {}, false, 0, {true}, false},
    {"LeavingTakesAChangeWithoutMovingOn", kQtyCol, "7", End::Leave, false, "7", {}, false, 0, {true}, true},
    {"LeavingAnUntouchedCellChecksNothing", kQtyCol, nullptr, End::Leave, false, "5", {}, false, 0, {}, false},
    {"LeavingChecksAnUntouchedCellWhereLeavingCounts",
     kQtyCol,
     nullptr,
     End::Leave,
     true,
     "5",
     {},
     false,
     0,
     {false},
     true},
    {"AChoiceIsTakenAndMovesOn", kListCol, "B", End::Enter, false, "B", {}, false, 3, {true}, true},
    {"ARefusedChoiceKeepsTheListOpen", kListCol, "X", End::Enter, false, "", {}, true, 0, {true}, false},
    {"EscDropsAChoice", kListCol, "B", End::Escape, false, "", {}, false, 0, {}, false},
    {"APopupChoiceFromATypedListIsAChange", kCodeCol, "B", End::Enter, false, "B", {}, false, 3, {true}, true},
    {"LeavingATypedListAfterAPopupChoiceTakesIt", kCodeCol, "A", End::Leave, false, "A", {}, false, 0, {true}, true},
    {"EnterOnAnUntouchedTypedListOnlyMovesOn", kCodeCol, nullptr, End::Enter, false, "", {}, false, 3, {}, false},
    {"EscDropsAPopupChoice", kCodeCol, "B", End::Escape, false, "", {}, false, 0, {}, false},
};
INSTANTIATE_TEST_SUITE_P(Cycles, CellEditorCycle, ::testing::ValuesIn(kCycles), platform::testing::CaseName{});

TEST(CellEditorSet, AnEditorOfTheWrongKindIsRefused)
{
    testing::KitEnv env;
    FlexGrid grid;
    QComboBox box;
    QLineEdit line;
    // Empty hooks are enough, as no editor is opened here. A combo box cannot serve as the text
    // editor, nor a line edit as the list.
    CellEditors editors(grid, {});
    EXPECT_THROW(editors.add(EditorKind::Text, box, ChangeRule::Typed), std::logic_error);
    EXPECT_THROW(editors.add(EditorKind::List, line, ChangeRule::Typed), std::logic_error);
    EXPECT_THROW(editors.list(EditorKind::Status), std::logic_error) << "a kind the screen never added";
}

}  // namespace
}  // namespace kit
