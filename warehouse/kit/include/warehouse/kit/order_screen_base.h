// The skeleton of the order screens (goods-in and goods-out instructions):
// an order picked or typed in the order box and loaded into the order
// grid, the new/changed status word, the order date that only a new order
// takes, the cell editors, line and order deletion, and the save that
// walks the marked lines and writes them as one whole. A member screen
// builds its controls, names them here and gives the hooks that read and
// write its lines.
#pragma once

#include "warehouse/kit/cell_editors.h"
#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/order_screen.h"
#include "warehouse/kit/result_command.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace platform::ui {
class TypeAheadCombo;
}  // namespace platform::ui

namespace kit {

class OrderScreen : public GridScreen {
    Q_OBJECT
public:
    // The names in the screen's control table.
    struct OrderControls {
        const char* grid;         // Grid: the order grid
        const char* orderBox;     // EditCombo: the order number
        const char* save;         // Button
        const char* deleteLines;  // Button
        const char* deleteOrder;  // Button
        const char* statusLabel;  // Label: new or changed
        const char* orderDate;    // DateBox: the order's date
        // Buttons that stand for a loaded order and go off once it is deleted.
        std::span<const char* const> orderButtons;
        // ListCombo: the warehouse filter, given the warehouses when the
        // screen is first shown and applied after each read (null: none).
        const char* warehouses = nullptr;
        // Button: the search of searchOrder() (null: none).
        const char* search = nullptr;
    };
    // The screen's own words in its boxes.
    struct OrderTexts {
        const char* deleteOrder;   // the question before the order goes
        const char* cannotDelete;  // the order still has lines
        const char* saveFailed;    // nothing was saved
        const char* lineTaken;     // after "No.n code": a line changed since it was read
        const char* updateTaken;   // the box of a changed line taken meanwhile
        const char* deleteTaken;   // the box of a deleted line taken meanwhile
    };

    OrderScreen(const char* formName, const char* caption, const ScreenContext& context, const OrderGridSpec& spec,
                OrderControls names, OrderTexts texts, QWidget* parent = nullptr);
    ~OrderScreen() override;

    // Reads the order into the grid, its rows unmarked, with the entry row
    // below them.
    void LoadOrder(const std::string& orderNo);
    // The order numbers listed again; the grid emptied.
    void InitOrderCombo();
    const std::string& LoadedOrderNo() const;
    OrderGrid& lines() const { return *lines_; }

    // Saves the marked lines as one whole; true when every line stands
    // (or there was nothing to save), after which the order is read again.
    bool saveOrder();
    // Marks the chosen open lines deleted, for the next save.
    void deleteLines();
    // Deletes the whole order once no line has left the open status.
    void deleteOrder();
    // A row's line marked changed, and the save on.
    void markLineChanged(int row);
    // Opens the current cell's editor (Space on the grid).
    void OpenCurrentCell();
    void UpdateDeleteButton();
    // The search: unsaved lines settled first, the typed order read again,
    // then the warehouse filter.
    void searchOrder(QPushButton& search, const QComboBox& stockBox, int stockCol);
    // The same through the search button and the warehouse filter the
    // control names give, over the grid's warehouse column.
    void searchOrder();
    // Only the lines in the warehouse chosen in stockBox shown (none
    // chosen: the grid as it is), each line filtered with all its rows and
    // the shown lines numbered again. Runs on a freshly read order.
    virtual void filterByWarehouse(const QComboBox& stockBox, int stockCol);

    // What a walk over the marked lines came to: every line written, or
    // none (the line named is the one it stopped at).
    using SaveOutcome = LinesOutcome;
    struct SaveWalk {
        SaveOutcome outcome = SaveOutcome::Saved;
        int row = -1;  // the grid row of the line named, -1 for none
        GridRowState state = GridRowState::Unchanged;
    };
    SaveWalk writeMarkedLines();

protected:
    // After buildControls: the order box, the lines over the grid and the
    // editors with the screen's hooks.
    void bindOrder(CellEditors::Hooks hooks);
    // An instruction screen's line editors by kind: the status editor is
    // the base's (its choice into newStatusCol); a typed text is checked
    // and taken by the text hooks, a choice by the choice hooks, after
    // which the delete button follows. Every check runs through
    // settleEditCheck.
    struct LineHooks {
        std::function<EditorKind(int row, int col)> fill;
        std::function<TextCheck(int row, int col, const std::string& text)> checkText;
        std::function<TextCheck(int row, int col, const std::string& text)> checkChoice;
        std::function<void(int row, int col, const TextCheck& check)> takeText;
        std::function<void(int row, int col, const std::string& text)> takeChoice;
        std::function<std::optional<GridCell>(int row, int col)> next;
        int newStatusCol;
    };
    void bindLines(LineHooks hooks);
    CellEditors& editors() const { return *editors_; }
    OrderCombo& order() const { return *order_; }
    // The order's date box, bound with the order.
    DatePicker& orderDate() const { return *orderDate_; }

    // What the instruction screens build alike once the order is bound:
    // the order date always ticked, the status label's face, a typed order
    // number putting the warehouse filter stockBox back to all, and the four
    // line editors (cmb_List, cmb_List1, edt_List, cmb_Status) over the
    // grid. While the code list is open on the code column, what the user
    // types (never its own completion) is offered anew through codes.
    using CodeLookUp = std::function<std::optional<QStringList>(const std::string& typed)>;
    platform::ui::TypeAheadCombo& buildLineEditors(const char* stockBox, CodeLookUp codes);
    // The warehouse filter buildLineEditors was given.
    QComboBox& stockBox() const { return *stockBox_; }
    // The code list opened on a code cell: it shows the cell's text and
    // offers the codes from it on before any key is typed.
    void openCodeList(const std::string& cell);
    platform::ui::TypeAheadCombo& codeList() const { return *codeList_; }
    // The article kinds "0:部品", "1:半製品", "2:製品" in kindBox, the
    // first chosen; chosen runs with each choice's index (0 to 2), the
    // first included.
    void buildKindChoice(const char* kindBox, std::function<void(std::size_t kind)> chosen);
    // The kind box buildKindChoice was given.
    QComboBox& kindBox() const { return *kindBox_; }
    // The check of an edit: a changed cell marks its line and lets the save
    // run, whether its value is taken or refused; a refused code that
    // closes its editor (the entry row's) empties its cell. The status
    // editor checks nothing.
    TextCheck settleEditCheck(const CellEdit& edit, const std::function<TextCheck()>& check);
    // Whether the row's status (as loaded) may be changed here: a line sent
    // to the terminals may go back to open, one under inspection back to
    // done.
    bool statusChangeable(int row) const;
    // The status editor filled with the two statuses the row's line may
    // take ("0：未処理", "1：送信済" for a sent one), the row's new status
    // (newStatusCol) chosen.
    void fillStatusEditor(int row, int newStatusCol);
    // The status chosen in the status editor, as code and word into codeCol
    // and the status word column; its line marked changed.
    void takeStatusEdit(const CellEdit& edit, int codeCol);
    // A code taken on a row: an unstored row starts open (its new status
    // in newStatusCol), the entry row becomes a line with a new entry row
    // below it, and the row takes the number after the shown line above it
    // in noCol.
    void startTypedLine(int row, bool entryRow, int newStatusCol, int noCol);
    // The editors the line hooks' screens fill alike: the code list with
    // the cell's text as openCodeList opens it, the text box with the cell
    // at most textLimit characters long (0: no limit), the status editor
    // as fillStatusEditor fills it for the new status column of bindLines.
    // A list (and None) is the screen's own: false, nothing filled.
    bool fillCommonEditor(EditorKind kind, int row, int col, int textLimit);
    // The first open row below row (the entry row at the latest) and the
    // column an edit goes on at there: the code on a line's first row, else
    // furtherCol.
    GridCell nextOpenRow(int row, int furtherCol) const;
    // Whether the row's warehouse is a flat shelf (of type "9"); a row
    // without warehouse lies on none.
    bool flatShelf(int row) const;
    // The first shown memo column from `from` on, else the terminal flag;
    // a row on a flat shelf keeps its flag, so an editor chain (flagSet
    // clear) goes on to the code there.
    int nextShownMemo(int from, bool flagSet, int row) const;

    // The columns a stored row of the order fills beside the list's own.
    struct StoredRowColumns {
        int no;         // the row's number
        int qty;        // shown in the parts' decimals
        int period;     // shown as a date
        int newStatus;  // starts as the status read
        int lot;        // kept as stored (OrderGrid::KeepStoredLot)
    };
    // The result file's count rows appended to the grid, each the line
    // list after column 0: numbered, its quantity and expiry as shown, its
    // new status the one read, its lot kept as stored and the row
    // unmarked; own gives each row what the screen shows of its own
    // before its lot is kept.
    void appendStoredRows(int count, const StoredRowColumns& cols, const std::function<void(int row)>& own);

    // The order's stored rows appended to the grid below its header row,
    // each with its mark; the rows are read into memory before any event
    // can run.
    virtual void loadLines(const std::string& orderNo) = 0;
    // One marked line written (its head row and its mark): 1 written, 0
    // nothing matched (the line was taken or went since it was read),
    // anything else failed. A screen that saves its lines as values
    // (saveMarkedLines) writes none by itself: -1.
    virtual std::int32_t writeLine(int head, GridRowState state);
    // The writes run in order inside one transaction of the screen's
    // record; the first that does not answer 1 stops them and nothing
    // stands. A screen that saves its lines as values runs none: -1.
    using LineWrite = std::function<std::int32_t()>;
    struct LinesSaved {
        std::int32_t result = 1;
        std::size_t stoppedAt = 0;
    };
    virtual LinesSaved writeInOneWhole(const std::vector<LineWrite>& writes);
    // The marked lines (head row and mark, in grid order) saved as one
    // whole, stopped at the line that does not answer 1. By default each
    // is written by writeLine inside writeInOneWhole; a screen whose
    // record takes the lines as values reads them all first and hands
    // them over.
    struct MarkedLine {
        int head;
        GridRowState state;
    };
    virtual LinesSaved saveMarkedLines(const std::vector<MarkedLine>& marked, ProgressRun& progress);
    // saveMarkedLines for a record that takes the lines as values: each
    // marked line read by read (nullopt: a cell holds no value its
    // property can take, and that line stops the save before anything is
    // written), then all handed to save (the record's LinesSaved).
    template <class Read, class Save>
    LinesSaved saveAsValues(const std::vector<MarkedLine>& marked, ProgressRun& progress, Read read, Save save)
    {
        using Line = typename std::invoke_result_t<Read, int, GridRowState>::value_type;
        std::vector<Line> lines;
        for (const MarkedLine& m : marked) {
            progress.step(m.head, grid()->rows() - 2);
            std::optional<Line> line = read(m.head, m.state);
            if (!line) return {-1, lines.size()};
            lines.push_back(std::move(*line));
        }
        const auto saved = save(lines);
        return {saved.result, saved.stoppedAt};
    }
    // The order numbers into the result file; their count.
    virtual int listOrders() = 0;
    // The stored order's date ("yyyy/mm/dd..."), empty for a new order.
    virtual std::string storedOrderDate(const std::string& orderNo) = 0;
    // Deletes the order; true when it is gone.
    virtual bool removeOrder(const std::string& orderNo) = 0;
    // The column after col for Enter on the grid where the steps say
    // kScreenRule.
    virtual int enterRule(int col) { return col + 1; }
    // After the order was read again by a save: the warehouse filter the
    // control names give, if any.
    virtual void afterReload();
    // The type of a warehouse, as its master keeps it.
    virtual std::string stockType(const std::string& /*stockNo*/) const { return {}; }
    // Before a save walks the grid: every row the save writes in place.
    virtual void beforeSave() {}

    bool enterKey(QWidget* focus) override;
    void firstShown() override;

private:
    void orderTyped(const std::string& typed);
    // The codes from typed on, unless the list already offers them; a
    // look-up that finds none leaves the list as it was.
    void offerCodes(const std::string& typed);
    void reloadShown();

    // The controls the names name, bound by bindOrder (warehouses and
    // search: null where the screen has none).
    struct Bound {
        QPushButton* save = nullptr;
        QPushButton* deleteLines = nullptr;
        QPushButton* deleteOrder = nullptr;
        QPushButton* search = nullptr;
        QLabel* status = nullptr;
        QComboBox* warehouses = nullptr;
        std::vector<QPushButton*> orderButtons;
    };

    const OrderGridSpec& spec_;
    OrderControls names_;
    Bound bound_;
    OrderTexts texts_;
    std::unique_ptr<OrderGrid> lines_;
    std::unique_ptr<CellEditors> editors_;
    OrderCombo* order_ = nullptr;
    platform::ui::TypeAheadCombo* codeList_ = nullptr;
    DatePicker* orderDate_ = nullptr;
    QComboBox* stockBox_ = nullptr;
    QComboBox* kindBox_ = nullptr;
    CodeLookUp codes_;
    int newStatusCol_ = -1;
    std::optional<std::string> offeredFor_;
};

// The words the instruction screens share, with their own box for a save
// that stood not at all.
OrderScreen::OrderTexts InstructionTexts(const char* saveFailed);

// The control names the instruction screens share, with their own buttons
// that stand for a loaded order.
constexpr OrderScreen::OrderControls InstructionControls(std::span<const char* const> orderButtons)
{
    return {.grid = "vsFG",
            .orderBox = "cmb_DJ",
            .save = "SCmd_Confirm",
            .deleteLines = "SCmd_Del",
            .deleteOrder = "SCmd_DelOrd",
            .statusLabel = "Lbl_Status",
            .orderDate = "DTP_ZsDate",
            .orderButtons = orderButtons,
            .warehouses = "cmb_Stock",
            .search = "Cmd_Search"};
}

}  // namespace kit
