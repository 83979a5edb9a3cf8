// The order-screen skeleton's save: the walk over the marked lines and
// what it reports, over a screen whose writes refuse where a case says;
// the status editor, a typed line's start and the code list's offers.
#include "warehouse/kit/order_screen_base.h"
#include "kit_fixture.h"
#include "platform/test_cases.h"

#include "platform/ui/type_ahead_combo.h"
#include "warehouse/kit/messages.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <map>

namespace kit {
namespace {

// Columns: 0 No., 1 code, 2 line, 3 status, 4 its word, 5 the new status,
// 6 the warehouse, 7 the memo, 8 the terminal flag.
constexpr StatusLook kStatuses[] = {{0, "未処理", 6}, {1, "送信済", 1}, {3, "入庫済", 3}, {4, "検品中", 1}};
constexpr EditorStep kEditors[] = {{1, EditorKind::Text, 1, 1, false}};
// The last three numbers are the warehouse, memo and flag columns listed above. The flat shelf and
// memo tests rely on them, so a column moved in the list has to move here too.
constexpr OrderGridSpec kSpec{2, 3, 4, 1, kStatuses, kEditors, 4, 5, -1, {}, 6, 7, 8};

// clang-format off
const ControlSpec kControls[] = {
    {.kind = ControlKind::Button, .name = "Save", .caption = "保存(F1)", .rect = {0, 0, 1200, 400}, .key = 1, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "DelLines", .caption = "行削除", .rect = {1300, 0, 1200, 400}, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "DelOrder", .caption = "伝票削除", .rect = {2600, 0, 1200, 400}, .start = StartState::Disabled},
    {.kind = ControlKind::EditCombo, .name = "OrderBox", .rect = {0, 500, 2000, 330}, .limit = 16},
    {.kind = ControlKind::Label, .name = "Status", .rect = {2100, 500, 1200, 330}},
    {.kind = ControlKind::DateBox, .name = "OrderDate", .rect = {3400, 500, 1800, 330}},
    {.kind = ControlKind::ListCombo, .name = "Stock", .rect = {5300, 500, 1800, 330}},
    {.kind = ControlKind::Grid, .name = "Lines", .rect = {0, 1000, 9000, 4000}},
    {.kind = ControlKind::Button, .name = "Search", .caption = "検索", .rect = {7200, 500, 900, 330}},
};
// clang-format on

constexpr OrderScreen::OrderControls kNames{.grid = "Lines",
                                            .orderBox = "OrderBox",
                                            .save = "Save",
                                            .deleteLines = "DelLines",
                                            .deleteOrder = "DelOrder",
                                            .statusLabel = "Status",
                                            .orderDate = "OrderDate",
                                            .orderButtons = {}};
// lineTaken begins with a blank because it is joined on behind the line's code, as in "No.2 B
// は変更されました". updateTaken and deleteTaken head the same box, chosen by whether the line was changed
// or deleted.
constexpr OrderScreen::OrderTexts kTexts{.deleteOrder = "伝票を削除しますか",
                                         .cannotDelete = "削除できません",
                                         .saveFailed = "保存に失敗しました",
                                         .lineTaken = " は変更されました",
                                         .updateTaken = "修正エラー",
                                         .deleteTaken = "削除エラー"};

// An order of three stored lines A, B and C. A write answers 1 unless it
// is the refused line's; the whole stands only when every write answered
// 1 and the commit went through, as the record classes keep it.
class FakeOrderScreen : public OrderScreen {
public:
    // byLines: the editors go through the instruction screens' line hooks,
    // a text on column 6, a choice on column 7, each call noted in calls.
    explicit FakeOrderScreen(const ScreenContext& c, bool byLines = false,
                             const OrderScreen::OrderControls& names = kNames)
        : OrderScreen("Frm_Fake", "試験", c, kSpec, names, kTexts)
    {
        // Built first, because the grid used at the end of this constructor is one of these
        // controls.
        buildControls(kControls);
        if (byLines)
            bindByLines();
        else
            bindOrder({.fill = [this](int row, int col) {
                // Column 1 alone opens an editor here. The code list is filled from the cell's
                // text before the kind is answered, so it already has its offers when it appears.
                if (col != 1) return EditorKind::None;
                openCodeList(grid()->textMatrix(row, col));
                return EditorKind::CodeList;
            }});
        // A stand-alone look-up: each text typed is noted, a text with a Z in it finds nothing,
        // and another text is answered with two codes, so that A gives A1 and A2.
        buildLineEditors("Stock", [this](const std::string& typed) -> std::optional<QStringList> {
            lookedUp.push_back(typed);
            if (typed.find('Z') != std::string::npos) return std::nullopt;
            return QStringList{QString::fromStdString(typed + "1"), QString::fromStdString(typed + "2")};
        });
        grid()->setCols(9);
    }
    using OrderScreen::codeList;
    using OrderScreen::editors;
    using OrderScreen::fillCommonEditor;
    using OrderScreen::fillStatusEditor;
    using OrderScreen::flatShelf;
    using OrderScreen::nextShownMemo;
    using OrderScreen::order;
    using OrderScreen::startTypedLine;
    using OrderScreen::statusChangeable;
    std::vector<std::string> lookedUp;
    std::vector<std::string> calls;
    // The warehouses whose type was asked for; "F" is a flat shelf.
    mutable std::vector<std::string> typesAsked;

    std::vector<std::string> stored = {"A", "B", "C"};
    // Row 0 is the heading and holds no line, so 0 means that no write is refused.
    int refusedRow = 0;
    // What the refused write answers: 0 for a line that matched nothing, -1 for an error. The walk
    // tells the two apart.
    std::int32_t refusal = -1;
    bool commitFails = false;
    // The rows handed to writeLine in the order of the calls, the refused one included.
    std::vector<int> written;

protected:
    void loadLines(const std::string&) override
    {
        // One row for each stored line: number, code, line, status 0 and an empty status word. The
        // row just added is the last one, hence rows() - 1, and it is marked Unchanged so that a
        // save right after a read has nothing to write.
        for (std::size_t i = 0; i < stored.size(); ++i) {
            const std::string line = std::to_string(i + 1);
            grid()->addItem(line + "\t" + stored[i] + "\t" + line + "\t0\t");
            SetRowState(*grid(), grid()->rows() - 1, GridRowState::Unchanged);
        }
    }
    std::int32_t writeLine(int head, GridRowState state) override
    {
        // Noted before the refusal is looked at, so the test can see which line stopped the walk.
        // An accepted line is merely put aside in pending_; the stored lines stay as they are
        // until apply.
        written.push_back(head);
        if (head == refusedRow) return refusal;
        pending_[head] = state;
        return 1;
    }
    // The writes are calls not yet made; they run here, one by one, up to the first that does not
    // answer 1. In that case the function leaves before apply, so the lines accepted earlier are
    // not stored either.
    LinesSaved writeInOneWhole(const std::vector<LineWrite>& writes) override
    {
        LinesSaved saved;
        pending_.clear();
        // stoppedAt is the loop counter as well as the answer: it is left on the index of the
        // refused write, or on writes.size() when all went through. With rows 1, 2 and 3 marked
        // and row 2 refused it is 1.
        for (; saved.stoppedAt < writes.size(); ++saved.stoppedAt)
            if ((saved.result = writes[saved.stoppedAt]()) != 1) return saved;
        // A failed commit belongs to no single write, so the index is one past the last. The walk
        // then names the last line, row 2 for the marks 1 and 2.
        if (commitFails) return {-1, writes.size()};
        apply();
        return saved;
    }
    int listOrders() override { return 0; }
    std::string storedOrderDate(const std::string&) override { return "2026/01/05"; }
    bool removeOrder(const std::string&) override { return true; }
    // Each question is noted with the number as it was asked, so a test can see that blanks were
    // taken off first. The list is mutable because this method is const.
    std::string stockType(const std::string& stockNo) const override
    {
        typesAsked.push_back(stockNo);
        return stockNo == "F" ? "9" : "1";
    }

private:
    void bindByLines()
    {
        // Writes a call as hook, row, column and text, as in "checkText 2,6 12". The hooks hold
        // copies of this lambda, which stay usable after bindByLines has returned; the screen it
        // points to owns the calls list.
        const auto note = [this](const char* hook, int row, int col, const std::string& text) {
            calls.push_back(std::string(hook) + " " + std::to_string(row) + "," + std::to_string(col) + " " + text);
        };
        bindLines({
            .fill =
                [this](int, int col) {
                    if (col == 6) return EditorKind::Text;
                    if (col != 7) return EditorKind::None;
                    // Cleared before it is filled, because the same list serves each opening and
                    // would otherwise gather the two warehouses again and again.
                    QComboBox& list = editors().list(EditorKind::List);
                    list.clear();
                    list.addItems({"01：部品倉庫", "02：製品倉庫"});
                    return EditorKind::List;
                },
            .checkText =
                [note](int row, int col, const std::string& text) {
                    note("checkText", row, col, text);
                    // The check alters the text on purpose: takeText then gets "12!" for a typed
                    // "12", which shows that the checked value is handed on and not the typed one.
                    return TextCheck{.value = text + "!"};
                },
            .checkChoice =
                [note](int row, int col, const std::string& text) {
                    note("checkChoice", row, col, text);
                    return TextCheck{.value = text};
                },
            .takeText = [note](int row, int col, const TextCheck& check) { note("takeText", row, col, check.value); },
            .takeChoice = [note](int row, int col, const std::string& text) { note("takeChoice", row, col, text); },
            .next = [](int, int) { return std::optional<GridCell>(); },
            .newStatusCol = 5,
        });
    }

    // The marks taken into the stored lines, last row first so that the
    // rows still name their lines.
    void apply()
    {
        // The map is sorted by row, so walking it backwards takes the last row first. If rows 1
        // and 3 were deleted from A, B, C in rising order, erasing A would leave two lines and
        // index 2 would point past the end.
        for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
            // Row 1 is the first line under the heading, so it is index 0 in stored.
            const std::size_t at = static_cast<std::size_t>(it->first - 1);
            if (it->second == GridRowState::Deleted)
                stored.erase(stored.begin() + static_cast<std::ptrdiff_t>(at));
            else if (it->second == GridRowState::Changed)
                stored[at] += "'";
        }
    }
    // Filled by writeLine and cleared at the start of the next whole, so marks from a refused save
    // cannot slip into a later one.
    std::map<int, GridRowState> pending_;
};

// An order whose stored rows come from the result file as the line list
// gives them: columns 1 to 8 as above, then 9 the quantity, 10 the expiry
// and 11 the lot.
class StoredRowsScreen : public FakeOrderScreen {
public:
    explicit StoredRowsScreen(const OrderScreen::OrderControls& names) : FakeOrderScreen({}, false, names)
    {
        // Runs after the base constructor has set 9 columns, and makes room for columns 9 to 11.
        grid()->setCols(12);
    }
    // How many rows the line list is said to have. It is given apart from the result file, so a
    // test can ask for none while the file still holds three.
    int count = 3;
    std::vector<int> owned;

protected:
    void loadLines(const std::string&) override
    {
        // The numbers say where a stored row's values go: running number, quantity, expiry, new
        // status and lot. The step at the end runs for each row appended and notes its row.
        appendStoredRows(count, {.no = 0, .qty = 9, .period = 10, .newStatus = 5, .lot = 11},
                         [this](int row) { owned.push_back(row); });
    }
};

// One heading line, then a line per row with tabs between the fields, the first field going to
// column 1. The new status, column 5, is left empty in the file because it is copied from column
// 3.
constexpr const char* kStoredRows =
    "code\tline\n"
    "P1\t1\t1\t\t\t01\t\t\t3\t2026/3/4\tL1\r\n"
    "P1\t1\t0\t\t\t02\t\t\t\t\t\r\n"
    "P2\t2\t0\t\t\t02\t\t\t12.5\t\tL3\r\n";

// The same names with the warehouse filter and the search button.
constexpr OrderScreen::OrderControls kFilteredNames = [] {
    // Starts as a copy of kNames, so the two sets of names differ in nothing but the filter and
    // the button.
    OrderScreen::OrderControls names = kNames;
    names.warehouses = "Stock";
    names.search = "Search";
    return names;
}();

TEST(OrderScreenBase, StoredRowsComeAsTheListGivesThemUnmarked)
{
    testing::KitEnv env("[SYSTEM]\nNUMPRECISION=2\n");
    // The file has to be there before LoadOrder reads it.
    env.writeResult(kStoredRows);
    StoredRowsScreen screen(kNames);
    screen.LoadOrder("ORD1");
    const FlexGrid& g = *screen.grid();
    // The heading makes the fifth row.
    ASSERT_EQ(g.rows(), 5) << "three stored rows and the entry row";
    EXPECT_EQ(screen.owned, (std::vector<int>{1, 2, 3})) << "the screen's own step once per row, in order";
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(g.textMatrix(r, 0), std::to_string(r));
        EXPECT_EQ(g.textMatrix(r, 5), g.textMatrix(r, 3)) << "the new status starts as the one read, row " << r;
        EXPECT_EQ(RowState(g, r), GridRowState::Unchanged) << "row " << r;
    }
    EXPECT_EQ(g.textMatrix(1, 1), "P1");
    EXPECT_EQ(g.textMatrix(2, 6), "02") << "each row's own fields from column 1 on";
    EXPECT_EQ(g.textMatrix(1, 5), "1");
    // The expected text comes from the same formatting function, which would also agree if neither
    // changed anything; the check against a plain "3" further down closes that gap.
    EXPECT_EQ(g.textMatrix(1, 9), values::FormatQtyText("3", 1, values::kPartsQty));
    EXPECT_EQ(g.textMatrix(3, 9), values::FormatQtyText("12.5", 1, values::kPartsQty));
    EXPECT_NE(g.textMatrix(1, 9), "3") << "shown in the parts' decimals";
    std::string expiry = "2026/3/4";
    // Changes the text in place, so expiry holds the expected form afterwards.
    values::NormalizeDateText(expiry, false);
    EXPECT_EQ(g.textMatrix(1, 10), expiry);
    EXPECT_NE(g.textMatrix(1, 10), "2026/3/4") << "the expiry shown as a date";
    EXPECT_EQ(g.textMatrix(2, 10), "");
    EXPECT_EQ(screen.lines().StoredLot(1), "L1") << "the lot kept as stored";
    EXPECT_EQ(screen.lines().StoredLot(2), "");
    EXPECT_EQ(screen.lines().StoredLot(3), "L3");
    EXPECT_TRUE(screen.lines().IsGroupHeadRow(1));
    EXPECT_FALSE(screen.lines().IsGroupHeadRow(2)) << "line 1's second row";
}

TEST(OrderScreenBase, NoStoredRowsLeaveOnlyTheEntryRow)
{
    testing::KitEnv env;
    env.writeResult(kStoredRows);
    StoredRowsScreen screen(kNames);
    // The count decides, not the file: its three rows are left unread and the heading and the
    // entry row remain.
    screen.count = 0;
    screen.LoadOrder("ORD1");
    EXPECT_EQ(screen.grid()->rows(), 2);
    EXPECT_TRUE(screen.owned.empty());
}

// The warehouse filter the control names give follows a search and the
// read after a save; a screen whose names give none is never filtered.
TEST(OrderScreenBase, TheNamedWarehouseFilterFollowsSearchAndSave)
{
    testing::KitEnv env;
    env.writeResult(kStoredRows);
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "named" : "not named");
        StoredRowsScreen screen(named ? kFilteredNames : kNames);
        auto& stock = screen.controls().get<QComboBox>("Stock");
        stock.addItems({kDash, "01：部品倉庫", "02：製品倉庫"});
        // Index 0 is the dash and 1 is warehouse 01, so this picks 02.
        stock.setCurrentIndex(2);
        screen.order().box().setEditText("ORD1");
        if (named) {
            screen.searchOrder();
            ASSERT_EQ(screen.grid()->rows(), 5) << "the typed order read";
            EXPECT_TRUE(screen.grid()->rowHidden(1)) << "line 1 lies in 01 on its head row";
            EXPECT_FALSE(screen.grid()->rowHidden(3));
            EXPECT_TRUE(screen.controls().get<QPushButton>("Search").isEnabled()) << "on again after the search";
        } else {
            screen.LoadOrder("ORD1");
        }
        // Gives the save one line to write, so that the order is read again afterwards and the
        // filter has to be put back on fresh rows.
        SetRowState(*screen.grid(), 3, GridRowState::Changed);
        screen.controls().get<QPushButton>("Save").setEnabled(true);
        ASSERT_TRUE(screen.saveOrder());
        ASSERT_EQ(screen.grid()->rows(), 5) << "the order read again";
        // Hidden if and only if the names give a filter; without one the choice of 02 in the box
        // has no effect on the rows.
        EXPECT_EQ(screen.grid()->rowHidden(1), named) << "after the save's read";
        EXPECT_FALSE(screen.grid()->rowHidden(3));
    }
}

struct WalkCase {
    std::string name;
    // Grid rows with the mark each gets before the save, in rising order as the walk is expected
    // to meet them.
    std::vector<std::pair<int, GridRowState>> marks;
    int refusedRow;
    std::int32_t refusal;
    bool commitFails;
    OrderScreen::SaveOutcome outcome;
    // The row the outcome is about: the refused line, or the last line written when none was
    // refused, or -1 when there was nothing to write.
    int namedRow;
    std::vector<std::string> box;  // the box the save showed
    std::vector<std::string> storedAfter;
    // True where the save failed and may be tried again; false where the order was read anew,
    // which drops the marks.
    bool marksKept;
};
WMS_CASE_PRINTS_NAME(WalkCase)

using Outcome = OrderScreen::SaveOutcome;
using enum GridRowState;

class OrderSave : public ::testing::TestWithParam<WalkCase> {
protected:
    testing::KitEnv env;
};

TEST_P(OrderSave, ReportsSavedOnlyWhatStands)
{
    const WalkCase& c = GetParam();
    FakeOrderScreen screen({});
    screen.LoadOrder("ORD1");
    ASSERT_EQ(screen.grid()->rows(), 5) << "three lines and the entry row";
    for (const auto& [row, state] : c.marks) SetRowState(*screen.grid(), row, state);
    // The test marks the rows directly instead of through an editor, so it also switches Save on,
    // as an edit would.
    screen.controls().get<QPushButton>("Save").setEnabled(true);
    screen.refusedRow = c.refusedRow;
    screen.refusal = c.refusal;
    screen.commitFails = c.commitFails;

    // The walk by itself first. It only reports, without a box: the boxes compared further down
    // are counted from the start of the test and hold no more than the save's own.
    const OrderScreen::SaveWalk walk = screen.writeMarkedLines();
    EXPECT_EQ(walk.outcome, c.outcome);
    EXPECT_EQ(walk.row, c.namedRow);
    std::vector<int> marked;
    // A line typed and deleted again before it was stored has nothing in the database to remove,
    // so it is not expected among the writes.
    for (const auto& m : c.marks)
        if (m.second != NewDeleted) marked.push_back(m.first);
    const auto stop = std::find(marked.begin(), marked.end(), c.refusedRow);
    // The expected rows run up to and including the refused one. Marks 1, 2, 3 with row 2 refused
    // give {1, 2}; with refusedRow 0 nothing is found and all marked rows are expected.
    EXPECT_EQ(screen.written, std::vector<int>(marked.begin(), stop == marked.end() ? stop : stop + 1))
        << "the lines in order, up to the one that stopped the walk";

    // The save button's run over the same marks, from a fresh read.
    screen.stored = {"A", "B", "C"};
    // The first walk may have changed the stored lines and left marks, so the lines are put back
    // and the order read again before the button's run.
    screen.LoadOrder("ORD1");
    for (const auto& [row, state] : c.marks) SetRowState(*screen.grid(), row, state);
    screen.controls().get<QPushButton>("Save").setEnabled(true);
    const bool saved = screen.saveOrder();
    EXPECT_EQ(saved, c.outcome == Outcome::Saved);
    std::vector<std::string> shown;
    for (const auto& b : env.boxes.shown()) shown.push_back(b.text);
    EXPECT_EQ(shown, c.box);
    EXPECT_EQ(screen.stored, c.storedAfter);
    // Kept marks stay to be saved again; else the order was read again.
    EXPECT_EQ(screen.controls().get<QPushButton>("Save").isEnabled(), c.marksKept);
    if (c.marksKept) {
        for (const auto& [row, state] : c.marks) EXPECT_EQ(RowState(*screen.grid(), row), state) << "row " << row;
    } else {
        // Stops before the entry row, which is no stored line.
        for (int r = 1; r < screen.lines().NewEntryRow(); ++r)
            EXPECT_EQ(RowState(*screen.grid(), r), Unchanged) << "row " << r;
    }
}

// An answer of 0 means the line was not found as it was read: for a changed or deleted line
// another user took it, for a new line it is a plain failure. In the first case C is erased and A
// becomes A', which leaves A' and B.
const WalkCase kWalks[] = {
    {"EveryLineWritten", {{1, Changed}, {3, Deleted}}, 0, 1, false, Outcome::Saved, 3, {}, {"A'", "B"}, false},
    {"NothingMarkedSavesNothing", {}, 0, 1, false, Outcome::Saved, -1, {}, {"A", "B", "C"}, false},
    {"ALineNeverStoredIsNotWritten", {{2, NewDeleted}}, 0, 1, false, Outcome::Saved, -1, {}, {"A", "B", "C"}, false},
    {"AFailedWriteKeepsEveryLineAndItsMark",
     {{1, Changed}, {2, Changed}, {3, Changed}},
     2,
     -1,
     false,
     Outcome::Failed,
     2,
     {"保存に失敗しました\n\nNo.2 B"},
     {"A", "B", "C"},
     true},
    {"AChangedLineTakenMeanwhileReadsTheOrderAgain",
     {{1, Changed}, {2, Changed}},
     2,
     0,
     false,
     Outcome::Taken,
     2,
     {"修正エラー\n\nNo.2 B は変更されました"},
     {"A", "B", "C"},
     false},
    {"ADeletedLineTakenMeanwhileSaysSo",
     {{3, Deleted}},
     3,
     0,
     false,
     Outcome::Taken,
     3,
     {"削除エラー\n\nNo.3 C は変更されました"},
     {"A", "B", "C"},
     false},
    {"ANewLineThatMatchesNothingFailed",
     {{1, New}},
     1,
     0,
     false,
     Outcome::Failed,
     1,
     {"保存に失敗しました\n\nNo.1 A"},
     {"A", "B", "C"},
     true},
    {"AFailedCommitNamesTheLastLine",
     {{1, Changed}, {2, Changed}},
     0,
     1,
     true,
     Outcome::Failed,
     2,
     {"保存に失敗しました\n\nNo.2 B"},
     {"A", "B", "C"},
     true},
};
INSTANTIATE_TEST_SUITE_P(Walks, OrderSave, ::testing::ValuesIn(kWalks), platform::testing::CaseName{});

TEST(OrderScreenBase, AStoredOrderKeepsItsDateAndANewOneTakesOne)
{
    testing::KitEnv env;
    FakeOrderScreen screen({});
    screen.LoadOrder("ORD1");
    EXPECT_EQ(screen.controls().get<QLabel>("Status").text(), "【修正】");
    EXPECT_FALSE(screen.controls().get<QWidget>("OrderDate").isEnabled()) << "a stored order keeps its date";
    EXPECT_TRUE(screen.controls().get<QPushButton>("DelOrder").isEnabled());
    // With no stored lines LoadOrder finds nothing under the number and treats the order as new.
    screen.stored.clear();
    screen.LoadOrder("ORD2");
    EXPECT_EQ(screen.controls().get<QLabel>("Status").text(), "【新規】");
    EXPECT_TRUE(screen.controls().get<QWidget>("OrderDate").isEnabled());
    EXPECT_EQ(screen.grid()->rows(), 2) << "only the entry row";
    EXPECT_EQ(screen.LoadedOrderNo(), "ORD2");
}

// A line the terminals hold may go back: a sent one to open, one under
// inspection to done; no other status opens the editor.
struct StatusCase {
    const char* name;
    const char* status;
    // The entries expected in the list, the last being the one chosen; empty where the status may
    // not be changed.
    std::vector<std::string> items;
};
const StatusCase kStatusCases[] = {
    {"Sent", "1", {"0：未処理", "1：送信済"}},
    {"SentWithBlanks", " 1 ", {"0：未処理", "1：送信済"}},
    {"UnderInspection", "4", {"3：入庫済", "4：検品中"}},
    {"Open", "0", {}},
    {"Done", "3", {}},
    {"NoStatus", "", {}},
    {"NoNumber", "x", {}},
};

class StatusEditor : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusEditor, OffersTheTwoStatusesALineTheTerminalsHoldMayTake)
{
    const StatusCase& c = GetParam();
    testing::KitEnv env;
    FakeOrderScreen screen({});
    screen.LoadOrder("ORD1");
    screen.grid()->setTextMatrix(1, 3, c.status);
    // Takes the digit at the front of the last entry, so "1：送信済" puts 1 into the new status
    // column. One byte is enough because the digit is ASCII.
    screen.grid()->setTextMatrix(1, 5, c.items.empty() ? "" : c.items.back().substr(0, 1));
    EXPECT_EQ(screen.statusChangeable(1), !c.items.empty());
    // Called for a status that may not change as well, where the list has to stay empty.
    screen.fillStatusEditor(1, 5);
    const QComboBox& list = screen.editors().list(EditorKind::Status);
    std::vector<std::string> items;
    for (int i = 0; i < list.count(); ++i) items.push_back(list.itemText(i).toStdString());
    EXPECT_EQ(items, c.items);
    if (!c.items.empty()) {
        EXPECT_EQ(list.currentText().toStdString(), c.items.back()) << "the row's new status chosen";
    }
}

INSTANTIATE_TEST_SUITE_P(Statuses, StatusEditor, ::testing::ValuesIn(kStatusCases), platform::testing::CaseName{});

TEST(OrderScreenBase, ATypedLineStartsOpenWithTheNumberAfterTheShownLineAbove)
{
    testing::KitEnv env;
    FakeOrderScreen screen({});
    screen.LoadOrder("ORD1");
    FlexGrid& g = *screen.grid();
    ASSERT_EQ(g.rows(), 5) << "three lines and the entry row";
    // Row 3 is hidden, so the nearest shown line above the entry row 4 is row 2, and the typed
    // line gets 2 + 1 = 3, the number the hidden line also has.
    g.setRowHidden(3, true);
    g.setTextMatrix(4, 1, "X");
    // The arguments are the row, whether the line is new, the new status column and the status to
    // start with. For a new line the status, its word and the new status are all set, and another
    // entry row is added.
    screen.startTypedLine(4, true, 5, 0);
    EXPECT_EQ(g.textMatrix(4, 0), "3") << "the hidden line is not counted";
    EXPECT_EQ(g.textMatrix(4, 3), "0");
    EXPECT_EQ(g.textMatrix(4, 4), "未処理");
    EXPECT_EQ(g.textMatrix(4, 5), "0");
    EXPECT_EQ(g.rows(), 6) << "a new entry row below";
    EXPECT_TRUE(g.textMatrix(5, 1).empty());

    // A stored line typed over keeps its status; only its new one starts open.
    g.setTextMatrix(1, 3, "1");
    g.setTextMatrix(1, 5, "1");
    // With false the line counts as stored: its status 1 stays, the new status goes to 0 and no
    // row is added.
    screen.startTypedLine(1, false, 5, 0);
    EXPECT_EQ(g.textMatrix(1, 3), "1");
    EXPECT_EQ(g.textMatrix(1, 5), "0");
    EXPECT_EQ(g.textMatrix(1, 0), "1") << "the first line has none above";
    EXPECT_EQ(g.rows(), 6);
}

TEST(OrderScreenBase, TheCodeListOffersWhatIsTypedAndKeepsItsItemsWhenNoneAreFound)
{
    testing::KitEnv env;
    FakeOrderScreen screen({});
    screen.show();
    screen.LoadOrder("ORD1");
    const auto items = [&] {
        std::vector<std::string> shown;
        for (int i = 0; i < screen.codeList().count(); ++i) shown.push_back(screen.codeList().itemText(i).toStdString());
        return shown;
    };
    ASSERT_EQ(screen.editors().open(1, 1), EditorKind::CodeList);
    EXPECT_EQ(screen.lookedUp, std::vector<std::string>{"A"}) << "offered before any key";
    EXPECT_EQ(items(), (std::vector<std::string>{"A1", "A2"}));
    // Puts the cursor behind the A without selecting it, so the B is added to the text and does
    // not replace it.
    screen.codeList().lineEdit()->end(false);
    QTest::keyClicks(screen.codeList().lineEdit(), "B");
    EXPECT_EQ(screen.lookedUp.back(), "AB");
    EXPECT_EQ(items(), (std::vector<std::string>{"AB1", "AB2"}));
    QTest::keyClicks(screen.codeList().lineEdit(), "Z");  // over the completion
    EXPECT_EQ(screen.lookedUp.back(), "ABZ");
    EXPECT_EQ(items(), (std::vector<std::string>{"AB1", "AB2"})) << "a look-up that found none leaves the list";
    // Opened again on the same text, the list is offered anew.
    const std::size_t before = screen.lookedUp.size();
    screen.editors().closeAll();
    ASSERT_EQ(screen.editors().open(1, 1), EditorKind::CodeList);
    EXPECT_EQ(screen.lookedUp.size(), before + 1);
    // Typed while no code editor is open, nothing is looked up.
    screen.editors().closeAll();
    // The list's line edit still takes the key, but a look-up belongs to an open editor, so the
    // count stays.
    QTest::keyClicks(screen.codeList().lineEdit(), "Q");
    EXPECT_EQ(screen.lookedUp.size(), before + 1);
}

// The code list, the text box and the status editor are filled from the
// row alike; a list is left to the screen.
TEST(OrderScreenBase, TheCommonEditorsAreFilledFromTheRow)
{
    testing::KitEnv env;
    // Built with the line hooks, because the status editor further down takes its new status
    // column, 5, from bindLines.
    FakeOrderScreen screen({}, true);
    screen.show();
    screen.LoadOrder("ORD1");
    FlexGrid& g = *screen.grid();
    g.setTextMatrix(1, 6, "12.5");
    EXPECT_TRUE(screen.fillCommonEditor(EditorKind::Text, 1, 6, 8));
    EXPECT_EQ(screen.editors().text().text(), QString("12.5"));
    EXPECT_EQ(screen.editors().text().maxLength(), 8);
    // A limit of 0 lifts the 8 set by the call before and goes back to Qt's default length of
    // 32767. Without that, the limit of one cell would carry over to the next.
    EXPECT_TRUE(screen.fillCommonEditor(EditorKind::Text, 2, 6, 0));
    EXPECT_EQ(screen.editors().text().text(), QString()) << "row 2's own cell";
    EXPECT_EQ(screen.editors().text().maxLength(), 32767) << "no limit";

    g.setTextMatrix(2, 3, "1");
    g.setTextMatrix(2, 5, "0");
    // Status 1 offers 0 and 1. The entry chosen is 0, from column 5 of the row, not the status it
    // was read with.
    EXPECT_TRUE(screen.fillCommonEditor(EditorKind::Status, 2, 4, 0));
    const QComboBox& status = screen.editors().list(EditorKind::Status);
    ASSERT_EQ(status.count(), 2) << "a sent line may go back to open";
    EXPECT_EQ(status.currentText(), QString("0：未処理")) << "the new status of bindLines' column chosen";

    EXPECT_TRUE(screen.fillCommonEditor(EditorKind::CodeList, 3, 1, 0));
    EXPECT_EQ(screen.codeList().currentText(), QString("C"));
    EXPECT_EQ(screen.lookedUp, std::vector<std::string>{"C"}) << "the codes offered from the cell on";

    QComboBox& list = screen.editors().list(EditorKind::List);
    list.clear();
    list.addItems({"01：部品倉庫"});
    // False tells the caller that nothing was filled and that the editor is its own to fill; the
    // entry put in above must still be there afterwards.
    EXPECT_FALSE(screen.fillCommonEditor(EditorKind::List, 1, 7, 0));
    EXPECT_FALSE(screen.fillCommonEditor(EditorKind::None, 1, 2, 0));
    EXPECT_EQ(list.count(), 1) << "the screen's own list untouched";
    EXPECT_EQ(screen.lookedUp.size(), 1u);
}

TEST(OrderScreenBase, TheInstructionWordsKeepTheScreensOwnSaveBox)
{
    const OrderScreen::OrderTexts texts = InstructionTexts("入庫指示の保存に失敗しました。");
    EXPECT_STREQ(texts.saveFailed, "入庫指示の保存に失敗しました。");
    EXPECT_STREQ(texts.deleteOrder, kDeleteOrderQuestion);
    EXPECT_STREQ(texts.cannotDelete, kCannotDeleteOrder);
    EXPECT_STREQ(texts.lineTaken, kInstructionLineTaken);
    EXPECT_STREQ(texts.updateTaken, "データ修正中エラーが発生しました！");
    EXPECT_STREQ(texts.deleteTaken, "データ削除中エラーが発生しました！");
}

// A row on a flat shelf keeps its terminal flag: past the shown memos the
// walk ends at the flag, and an editor chain there goes on to the code.
TEST(OrderScreenBase, TheMemoWalkEndsAtTheFlagAndOnAFlatShelfAtTheCode)
{
    testing::KitEnv env;
    FakeOrderScreen screen({});
    screen.LoadOrder("ORD1");
    FlexGrid& g = *screen.grid();
    // The blanks must come off before the type is asked for, or " F " would not be recognised as
    // the flat shelf F.
    g.setTextMatrix(1, 6, " F ");
    g.setTextMatrix(2, 6, "01");
    EXPECT_TRUE(screen.flatShelf(1)) << "the warehouse is read without its blanks";
    EXPECT_FALSE(screen.flatShelf(2));
    EXPECT_FALSE(screen.flatShelf(3)) << "a row without warehouse lies on none";
    EXPECT_EQ(screen.typesAsked, (std::vector<std::string>{"F", "01"})) << "nothing is asked for an empty warehouse";

    // The arguments are the column to start from, whether the caller is the walk that sets the
    // flag, and the row. Column 7 is the one memo here and 8 the flag.
    EXPECT_EQ(screen.nextShownMemo(7, false, 1), 7) << "a shown memo comes first";
    // With the memo hidden nothing is left to stop at before the flag. The walk still stops there
    // on row 1, an editor chain skips it because the row lies on a flat shelf, and row 2, on an
    // ordinary shelf, goes to the flag.
    g.setColHidden(7, true);
    EXPECT_EQ(screen.nextShownMemo(7, true, 1), 8) << "the flag, where the walk sets it";
    EXPECT_EQ(screen.nextShownMemo(7, false, 1), 1) << "an editor chain on a flat shelf goes on to the code";
    EXPECT_EQ(screen.nextShownMemo(7, false, 2), 8);
    EXPECT_EQ(screen.nextShownMemo(8, false, 1), 1) << "past the last memo";
}

// Through the line hooks a typed text is checked and taken as its check
// gave it, a choice likewise, and either marks its line changed and lets
// the save run.
TEST(OrderScreenBase, LineHooksCheckAndTakeEachEditByItsKind)
{
    testing::KitEnv env;
    FakeOrderScreen screen({}, true);
    screen.show();
    screen.LoadOrder("ORD1");
    const FlexGrid& g = *screen.grid();
    ASSERT_EQ(screen.editors().open(2, 6), EditorKind::Text);
    QLineEdit& text = screen.editors().text();
    text.setFocus();
    // Row 2 has an empty warehouse cell, so the editor starts empty and holds exactly 12 when
    // Return ends it.
    QTest::keyClicks(&text, "12");
    QTest::keyClick(&text, Qt::Key_Return);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"checkText 2,6 12", "takeText 2,6 12!"}));
    EXPECT_EQ(RowState(g, 2), GridRowState::Changed);
    EXPECT_TRUE(screen.controls().get<QPushButton>("Save").isEnabled());

    // Drops the two text calls, so that the next comparison sees the choice alone.
    screen.calls.clear();
    ASSERT_EQ(screen.editors().open(3, 7), EditorKind::List);
    QComboBox& list = screen.editors().list(EditorKind::List);
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Return);
    // Read back from the list instead of being written out, so the test does not depend on which
    // entry was current before the Down key. The same text must reach both the check and the take.
    const std::string chosen = list.currentText().toStdString();
    ASSERT_FALSE(chosen.empty());
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"checkChoice 3,7 " + chosen, "takeChoice 3,7 " + chosen}));
    EXPECT_EQ(RowState(g, 3), GridRowState::Changed);
}

}  // namespace
}  // namespace kit
