// The base of the result entry screens (goods-in and goods-out results):
// an order box over the planned orders, a grid of lines with their lot
// rows, the two date boxes, the save and confirm buttons and the command
// skeleton that keeps one command from starting while another lets events
// run. A member screen gives its control and handler tables, its record's
// look-ups and the rules of its own lines and lots.
#pragma once

#include "warehouse/kit/cell_editors.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/lot_rows.h"
#include "warehouse/kit/order_screen.h"
#include "warehouse/kit/result_command.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kit {

// A line of a result screen read whole before a command writes it: the
// head row's cells and the live lots of its lot table, copied, so that
// nothing an event does to the grid or the table meanwhile changes what
// is written.
template <class Lot>
struct ResultLine {
    int head = 0;
    bool lotRows = false;  // the line is written from its lots
    bool changed = false;  // marked changed: edits not saved yet
    std::vector<std::string> cells;
    std::vector<std::size_t> lots;  // its live lots in the table
    std::vector<Lot> lotValues;     // and their values as read
};

// An administrator's level is the number 0; an empty or unknown level is
// no administrator.
bool AdministratorLevel(const std::string& level);
// The text without its blanks at either end; whether nothing is left.
std::string TrimmedText(const std::string& text);
bool BlankText(const std::string& text);
// Whether a text reads as a number.
bool NumericText(const std::string& text);
// Whether a quantity rounds to a whole number above 0.
bool WholeAboveZero(double quantity);

// The order box both result bases stand on: Enter or a choice in it runs
// typed, and the list is filled anew (refill) before it drops down.
OrderCombo* MakeOrderBox(QComboBox& box, std::function<void()> refill, std::function<void(const std::string&)> typed);
// The unsaved question before a typed order loads, over the screen's
// unsaved guard (see OrderCombo::settleUnsaved).
OrderCombo::Unsaved SettleTypedOrder(GridScreen& screen, OrderCombo& order);
// Enter in the order box loads what it holds; false when focus is not there.
bool EnterOnOrderBox(OrderCombo& order, const QWidget* focus);

class ResultScreen : public GridScreen {
    Q_OBJECT
public:
    // The columns every result grid shares.
    struct Columns {
        int no;      // the row number, and the line's tick for confirmation
        int expand;  // "+" or "-" on a head row, the lot's tick on a lot row
        int line;    // the line number, equal on a line's rows
        int count;   // the grid's columns
        int code;    // the item code
        int denote;  // the instructed quantity
        int real;    // the result quantity
        int status;  // the status code
        int statusWord;
    };
    // The columns of a screen's column enum, which names them alike.
    template <class Col>
    static constexpr Columns columnsOf()
    {
        return {.no = Col::kNo,
                .expand = Col::kExpand,
                .line = Col::kLine,
                .count = Col::kCols,
                .code = Col::kCode,
                .denote = Col::kDenote,
                .real = Col::kReal,
                .status = Col::kStatus,
                .statusWord = Col::kStatusWord};
    }
    // What the screen builds the base from.
    struct Parts {
        std::span<const ControlSpec> controls;
        const OrderGridSpec& grid;
        Columns columns;
        LotRows::LotsOf lots;
        LotRows::RowBuilder buildLot;
        const char* enterToGrid;  // the date box whose Enter moves to the grid
        // The grid is drawn again only once a line's lot rows are opened or
        // closed and located (its columns widened to what they show then).
        bool redrawAfterToggle = false;
    };

    ResultScreen(const char* formName, const char* caption, const ScreenContext& context, QWidget* parent);
    ~ResultScreen() override;

    const std::string& LoadedOrderNo() const;
    // The order list filled anew, the grid and the typed text emptied.
    void FillOrderCombo();
    // A row is a line's head row (row 1 always is).
    bool IsLineRow(int row) const;
    // The line of the row marked changed and ticked for confirmation; from
    // then on the save is offered.
    void MarkLineChanged(int row);
    // On a head row showing "+" or "-" it opens or closes the line's lot
    // rows (allPass: only the way expandMode says); on a lot row it takes
    // the lot into or out of the line's result. Unless forced, only a
    // click in the expand column does.
    void ToggleRow(int row, bool forced, bool allPass = false, bool expandMode = true);

protected:
    // The controls, the order grid, the lot rows, the order box, the
    // unsaved question (over saveEdits) and the date boxes.
    void buildResultScreen(const Parts& parts);
    // Each handler row bound to its button and key; no command starts
    // while another lets events run (its progress window).
    template <class Screen>
    void bindResultHandlers(std::span<const Handler<Screen>> rows)
    {
        auto& self = static_cast<Screen&>(*this);
        for (const Handler<Screen>& h : rows)
            bindHandler(h.control, [this, &self, run = h.run] { results_->exclusive([&] { run(self); }); });
    }
    // The order list filled and the window laid out: the last step of the
    // screen's constructor.
    void finishResultScreen();

    // The screen's own steps.
    virtual void refillOrderList() = 0;
    virtual void loadOrder(const std::string& number) = 0;
    // The planned date of the order, as its record gives it.
    virtual std::string plannedDate(const std::string& number) = 0;
    // "No" to the unsaved question before another order is loaded.
    virtual void dropEdits(const std::string& typed) = 0;
    // Saves the marked lines; true when they stand.
    virtual bool saveEdits() = 0;
    virtual void gridClick(int row, int col) = 0;
    virtual void gridKey(int key, Qt::KeyboardModifiers modifiers) = 0;
    virtual void updateRowButtons() = 0;
    // Whether a line is shown with lot rows.
    virtual bool hasLotRows(int row) const = 0;
    // Each lot of the table learns its grid row again.
    virtual void locateLots() = 0;
    // A lot row's tick turned.
    virtual void toggleLot(int row) = 0;
    // The cell editors' hooks (see CellEditors::Hooks).
    virtual EditorKind OpenCellEditor(int row, int col) = 0;
    virtual TextCheck checkEdit(const CellEdit& edit) = 0;
    virtual std::optional<GridCell> NextEditCell(int row, int col) = 0;
    virtual void editEnded(const CellEdit& edit) = 0;

    bool enterKey(QWidget* focus) override;
    void firstShown() override;

    // Enter or a choice in the order box: unsaved edits are asked about
    // first, then the order's planned date shown and the order loaded.
    void orderTyped(const std::string& typed);
    void bindGridEvents();
    // The cell editors made over the grid with the screen's hooks; the
    // screen adds its editors to them.
    void makeEditors();
    void setRowButtons(bool expand, bool addRow, bool del);
    // Every line opened or all closed (see LotRows::toggleAll).
    void expandAll(bool& opens);
    // The current row's line opened or closed, when it has lot rows.
    void expandCurrent();
    // The actual date at midnight: the date every result is written with.
    std::string actualDate() const;
    // The line's lot rows built anew from the lot table, the line shown open.
    void RefreshLotRows(int head);
    // What the grid shows of a line once its save stands: open (a lot of
    // it still unprocessed) or saved; none leaves status and word alone.
    void showLineSaved(int head, std::optional<bool> open);
    // "No.3 P1 ロットNo:[L2]": the line and, for a line with lot rows or
    // where one is named, its lot.
    std::string resultLineName(const std::vector<std::string>& cells, bool lotRows, const std::string& lot) const;
    // The row below a line's last row.
    int rowAfterLine(int head) const;
    // A lot row inserted at row starts unprocessed, ticked off, with no
    // instructed quantity, in the colour of new rows.
    void startLotRow(int row, int head);
    // The lot row of lot, at row, goes from the grid, and the line's
    // quantities drop by the lot's.
    template <class Lot>
    void dropLotRow(int row, int head, Lot& lot)
    {
        lot.Deleted = true;
        lot.GridRow = 0;
        dropLotQuantities(row, head, lot.RealNum, lot.DenoteNum);
    }
    // The copy command on a line row: its instructed quantity as its
    // result (of a line with lots only while they are closed), the line
    // ticked and marked changed.
    void copyToLineRow(int row);
    // The copy command on a lot row, once its line's result is adjusted.
    void copyToLotRow(int row);
    // Each lot of table learns its grid row again from the lot rows, which
    // keep their lot's index in the expand column's data.
    template <class Table>
    void locateLotRows(Table& table)
    {
        for (std::size_t i = 1; i <= table.upper(); ++i) table[i].GridRow = 0;
        const FlexGrid& g = *grid();
        for (int r = 1; r < g.rows(); ++r)
            if (!IsLineRow(r))
                if (const std::size_t i = table.indexOf(g.cellData(r, cols_.expand)))
                    table[i].GridRow = static_cast<std::int16_t>(r);
    }
    // The line's result: what its live lots that count hold.
    template <auto Counts, class Table>
    void showLotTotal(int head, const Table& table)
    {
        double sum = 0;
        for (const std::size_t i : table.of(grid()->textMatrix(head, cols_.line)))
            if (!table[i].Deleted && table[i].*Counts) sum += table[i].RealNum;
        showLineTotal(head, sum);
    }
    // The outcome of a save settled (a line taken since it was read: the
    // order loaded again); true when the save stands.
    bool settleSave(const ResultCommand::Run& run, const std::string& failedLine, const char* failedText);
    // The outcome of a confirmation settled; true when it stands. A taken
    // line loads the order again, as reloadOrder does.
    bool settleConfirm(const ResultCommand::Run& run, const std::string& failedLine, const char* failedText,
                       const std::string& orderNo);
    // The order list filled anew and orderNo loaded from it.
    void reloadOrder(const std::string& orderNo);
    // The line numbers of lines joined by commas for the labels of the
    // confirmed lines; none when no line names a number.
    template <class Line>
    std::optional<std::string> labelLines(const std::vector<Line>& lines) const
    {
        std::string joined;
        for (const Line& line : lines) joined += line.cells[cols_.line] + ",";
        if (joined.find(',', 1) == std::string::npos) return std::nullopt;
        return joined.substr(0, joined.size() - 1);
    }
    // After a save that stood: every line unchanged and unmarked, the save
    // off and the confirmation on.
    void showLinesSaved();
    // Whether a command takes the head row's line: chosenOnly the lines
    // ticked for confirmation, else the lines marked changed.
    bool takesPart(int row, bool chosenOnly) const;
    // The head row's line and its live lots, as a command writes it.
    template <class Lot, class Table>
    ResultLine<Lot> readLine(int row, bool lotRows, const Table& table) const
    {
        const FlexGrid& g = *grid();
        ResultLine<Lot> line{.head = row,
                             .lotRows = lotRows,
                             .changed = RowState(g, row) == GridRowState::Changed,
                             .cells = {},
                             .lots = {},
                             .lotValues = {}};
        for (int c = 0; c < cols_.count; ++c) line.cells.push_back(g.textMatrix(row, c));
        if (lotRows) {
            for (const std::size_t i : table.of(line.cells[cols_.line])) {
                if (table[i].Deleted) continue;
                line.lots.push_back(i);
                line.lotValues.push_back(table[i]);
            }
        }
        return line;
    }

    std::unique_ptr<ResultCommand> results_;
    std::unique_ptr<OrderGrid> lines_;
    std::unique_ptr<CellEditors> editors_;
    std::unique_ptr<LotRows> lotRows_;
    OrderCombo* order_ = nullptr;
    // The controls every result screen has, bound once they are built: the
    // save (SCmd_Confirm, captioned "保存") and the confirmation (SCmd_Save).
    QPushButton* confirm_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* expand_ = nullptr;
    QPushButton* addRow_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* allExpand_ = nullptr;
    QComboBox* stock_ = nullptr;
    DatePicker* plannedDate_ = nullptr;
    DatePicker* actualDate_ = nullptr;

private:
    void dropLotQuantities(int row, int head, double real, double denote);
    void showLineTotal(int head, double sum);

    Columns cols_{};
    DatePicker* enterToGrid_ = nullptr;
    bool redrawAfterToggle_ = false;
};

}  // namespace kit
