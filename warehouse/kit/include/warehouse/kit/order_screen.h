// The base of the order screens (goods-in and goods-out instructions): the
// grid rows of one order grouped into lines by a line-number column, a
// change mark per row, status words and colours, the empty new-entry row at
// the bottom, the order number box and the chain of cell editors that
// Enter walks. A member screen gives its columns and tables as an
// OrderGridSpec and adds the hooks that differ.
#pragma once

#include "platform/ui/flex_grid.h"
#include "warehouse/kit/messages.h"

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class QComboBox;
class QDate;
class QWidget;

namespace kit {

using platform::ui::FlexGrid;
class DatePicker;

// The mark of a row, kept as the row's value in the grid: saving adds New
// rows, updates Changed ones, deletes Deleted ones and skips NewDeleted
// ones (typed and deleted before they were ever stored).
enum class GridRowState : std::int64_t { Unchanged = 0, New = 1, Changed = 2, Deleted = 3, NewDeleted = 4 };

GridRowState RowState(const FlexGrid& grid, int row);
void SetRowState(FlexGrid& grid, int row, GridRowState state);
// A result screen's line marked changed from one of its rows: the line's
// head row changed, its number red, its columns in the changed colour and
// ticked in tickCol; a further row edited is coloured too.
void MarkResultLineChanged(FlexGrid& grid, int head, int row, int tickCol);

// How a line's status code is shown; colour is a ColorGridRowByStatus
// number (0: the row keeps its colours).
struct StatusLook {
    int code;
    const char* word;
    int colour;
};

// The status code read as a number, an empty code counting as 0; nullopt
// for a code that is no number.
std::optional<int> StatusNumber(std::string_view code);

// The cells of a grid column that an editor opens, and what Enter does
// after the editor took its value.
enum class EditorKind { None, CodeList, List, Text, Status };

inline constexpr int kStay = -1;        // the same cell again
inline constexpr int kScreenRule = -2;  // the screen's hook decides

struct EditorStep {
    int col;
    EditorKind editor;
    int nextOnHead;     // the next column on a line's head row
    int nextOnFurther;  // on a further row of the line
    bool nextRow;       // the next column lies on the next open row
};

// Where Enter on the grid itself (no editor open) moves from a column:
// next (kScreenRule: the screen's hook decides), on the next shown row
// when nextRow (the last row keeps its cell). Enter there only moves; Space
// opens a cell.
struct GridStep {
    int col;
    int next;
    bool nextRow = false;
};

// The columns and tables of one order screen.
struct OrderGridSpec {
    int lineCol;        // the line number, equal on every row of a line
    int statusCol;      // the status code as loaded
    int statusWordCol;  // where its word is shown
    int codeCol;        // the item code; the first cell of a line
    std::span<const StatusLook> statuses;
    std::span<const EditorStep> editors;
    int newRowColour;  // ColorGridRowByStatus number of the new-entry row
    int changedColour;
    // The marker of an expandable line ("+"), whose rows the list shows
    // with the line's sums and blanks (-1: the screen has none).
    int expandCol = -1;
    // Enter on the grid; a column not in it moves to column 0.
    std::span<const GridStep> enterSteps = {};
    // The line's warehouse, its last memo column and the terminal flag's
    // column after the memos (-1: the screen has none).
    int stockCol = -1;
    int lastMemoCol = -1;
    int flagCol = -1;
};

// Line groups: consecutive rows with the same line number form one line,
// its first row being the head row.
class OrderGrid {
public:
    OrderGrid(FlexGrid& grid, const OrderGridSpec& spec) : grid_(grid), spec_(spec) {}

    FlexGrid& grid() const { return grid_; }
    const OrderGridSpec& spec() const { return spec_; }

    // The head row of the row's line; -1 for a row of 0 or less.
    int GetGroupHeadRow(int row) const;
    bool IsGroupHeadRow(int row) const;
    // The head row and the further rows of the line that starts at head.
    std::vector<int> GroupRows(int head) const;
    // The last row: the empty new-entry row.
    int NewEntryRow() const { return grid_.rows() - 1; }
    bool IsNewEntryRow(int row) const { return row >= 1 && row == NewEntryRow(); }

    // The status word and colour of a row from its status code; a code
    // outside the table leaves both as they are.
    void ShowStatus(int row) const;
    const StatusLook* FindStatus(std::string_view code) const;

    // Appends the empty new-entry row with the next line number: the
    // highest number above it plus 1. That number is only a place holder
    // for the screen; a save takes the real one from the database.
    void AppendNewEntryRow();
    int NextLineNumber() const;

    // A loaded line was edited: it becomes Changed with mark 2 and the
    // changed colour (on the edited further row too). New, Changed and
    // Deleted lines keep their marks.
    void MarkRowChanged(int row) const;

    // The lot a stored row held when it was read, kept in the data of its
    // line-number cell, so that a save finds that very row again whatever
    // was typed over its lot; rows typed on the screen have none.
    void KeepStoredLot(int row, std::string_view lot) const;
    std::string StoredLot(int row) const;
    // Whether the row shows its own values as loaded. The list shows an
    // expandable line with its sum as the quantity, which is a row's own
    // only on a line of one row, and blanks for the expiry and the slot;
    // a simple line shows each row's own.
    bool ShowsOwnQuantity(int row) const;
    bool ShowsOwnDetails(int row) const;

    // The status a save writes for a stored row: the row's own, as read or
    // as the status editor set it on that very row, never its line's, so
    // that an edit of one lot leaves another lot a terminal sent as sent.
    std::string StatusToSave(int row, int newStatusCol) const { return grid_.textMatrix(row, newStatusCol); }

    // Renumbers column 0 of the shown head rows from 1.
    void NumberShownLines() const;

    // Enter on the grid: the current cell moves by the enter steps and the
    // grid scrolls it into view (fully left when it is back at the code).
    void EnterOnGrid(const std::function<int(int col)>& screenRule) const;

    // The editor of a column (None: the column does not open).
    EditorKind EditorOf(int col) const;
    const EditorStep* Step(int col) const;

private:
    FlexGrid& grid_;
    const OrderGridSpec& spec_;
};

// The order number box: at most 16 single-byte characters; Enter (and a
// choice from its list while the screen is ready) asks the screen to load
// the typed number; losing the focus puts the loaded number back, since a
// typed one counts only once Enter has loaded it.
class OrderCombo : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 16;

    // load runs with the first 16 characters of the text, never with an
    // empty one.
    OrderCombo(QComboBox& box, std::function<void(const std::string&)> load);

    const std::string& loaded() const { return loaded_; }
    void setLoaded(std::string number) { loaded_ = std::move(number); }
    // A choice from the list loads only while ready (not while the list
    // is refilled).
    void setReady(bool ready) { ready_ = ready; }
    bool ready() const { return ready_; }
    QComboBox& box() const { return box_; }
    // The text as the load would take it.
    std::string typed() const;
    // True when the widget is the box or its line.
    bool owns(const QWidget* widget) const;
    // Enter in the box; a number that is not all single-byte is refused
    // with its box, and nothing is loaded.
    void enter();
    // The loaded number back in the box, chosen in the list when it is
    // there (which loads nothing); false when it is not listed and only its
    // text was set.
    bool showLoaded();
    // The list filled anew from the order look-up's count rows of the
    // query result file, nothing chosen, the typed text kept; no load runs
    // meanwhile.
    void refill(int count);

    // What a typed number found on screen while the save is on: nothing to
    // settle (the save is off), Yes and the save stood, No (the screen
    // drops what it holds and reads the typed number), or Cancel and a
    // failed save (the screen stays as it is).
    enum class Unsaved { None, Saved, Dropped, Stay };
    // The unsaved question before a typed number loads. Yes and Cancel put
    // the loaded number back in the box before the save runs or the screen
    // stays; on Cancel it is chosen in the list again, and focus goes to
    // the grid when it is not listed.
    Unsaved settleUnsaved(bool unsaved, const std::function<bool()>& save, QWidget& grid);
    // A number read with the date it was stored with: the date box shows
    // that date, today's when it has none, the box the number, and read
    // loads it; whether there was a date.
    bool readDated(const std::string& number, const QDate& stored, DatePicker& date,
                   const std::function<void(const std::string&)>& read);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusGained();
    bool focusLost();

    QComboBox& box_;
    std::function<void(const std::string&)> load_;
    std::string loaded_;
    bool ready_ = false;
    bool checking_ = false;
};

}  // namespace kit
