// The item and lot rows of a grid: a head row marked "+" while its lots
// are closed and "-" while they are shown in the child rows below it, one
// head row or the whole page at a time; and the table of the lots fetched
// for the head rows, which the child rows point into.
#pragma once

#include "platform/ui/flex_grid.h"
#include "warehouse/kit/result_rows.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace kit {

using platform::ui::FlexGrid;

inline constexpr const char* kClosedMark = "+";
inline constexpr const char* kOpenMark = "-";

// One lot of a head row.
struct LotEntry {
    int index = 0;         // its place in the table, from 1
    int gridRow = 0;       // the grid row that shows it, 0 while it is not shown
    std::string serial{};  // the group number of its head row
    bool deleted = false;  // marked for deletion by the next save
};

// The lots fetched for the head rows, in the order they were fetched;
// position 0 is never used, so that a lot's index is its place. serial
// names the record's member that holds its head row's group number.
template <class Record, auto Serial = &Record::serial>
class LotTable {
public:
    LotTable() : lots_(1) {}

    // The positions, the unused 0 included.
    std::size_t size() const { return lots_.size(); }
    Record& operator[](std::size_t index) { return lots_[index]; }
    const Record& operator[](std::size_t index) const { return lots_[index]; }

    Record& add(Record lot)
    {
        if constexpr (requires { lot.index; }) lot.index = static_cast<int>(lots_.size());
        lots_.push_back(std::move(lot));
        return lots_.back();
    }
    void clear() { lots_.assign(1, Record{}); }
    // The last position (0 while the table holds no lot).
    std::size_t upper() const { return lots_.size() - 1; }
    // Appended with the number after the last lot's in its member Number
    // (a running number of the lots read, 1 for the first); its index.
    template <auto Number>
    std::size_t appendNumbered(Record lot)
    {
        lot.*Number = lots_.back().*Number + 1;
        add(std::move(lot));
        return upper();
    }
    // The index a child row keeps as its data; 0 when it names none.
    std::size_t indexOf(const std::string& kept) const
    {
        const std::size_t index = indexKept(kept);
        return index >= 1 && index < lots_.size() ? index : 0;
    }

    // The lot a child row shows, by the index it keeps in the data of
    // indexCol; none for a row that keeps no index of this table.
    Record* shownAt(const FlexGrid& grid, int row, int indexCol)
    {
        const std::size_t index = indexKept(grid.cellData(row, indexCol));
        return index >= 1 && index < lots_.size() ? &lots_[index] : nullptr;
    }

    // The indexes of a head row's lots, in order.
    std::vector<std::size_t> of(std::string_view serial) const
    {
        std::vector<std::size_t> found;
        for (std::size_t i = 1; i < lots_.size(); ++i)
            if (lots_[i].*Serial == serial) found.push_back(i);
        return found;
    }
    bool holds(std::string_view serial) const
    {
        for (std::size_t i = 1; i < lots_.size(); ++i)
            if (lots_[i].*Serial == serial) return true;
        return false;
    }
    std::set<std::string> serials() const
    {
        std::set<std::string> all;
        for (std::size_t i = 1; i < lots_.size(); ++i) all.insert(lots_[i].*Serial);
        return all;
    }

    // Each lot's grid row from the child rows, which keep the index of
    // their lot in the data of indexCol.
    void locate(const FlexGrid& grid, int indexCol, int groupCol) requires requires(Record r) { r.gridRow; }
    {
        for (std::size_t i = 1; i < lots_.size(); ++i) lots_[i].gridRow = 0;
        for (int r = 1; r < grid.rows(); ++r) {
            const std::size_t index = indexKept(grid.cellData(r, indexCol));
            if (index >= 1 && index < lots_.size() && lots_[index].*Serial == grid.textMatrix(r, groupCol))
                lots_[index].gridRow = r;
        }
    }

private:
    // 0 for a text that is no index.
    static std::size_t indexKept(const std::string& kept)
    {
        if (kept.empty() || kept.size() > 9 || kept.find_first_not_of("0123456789") != std::string::npos) return 0;
        return std::stoul(kept);
    }

    std::vector<Record> lots_;
};

// The head rows and their child rows: rows of one group share the group
// number in groupCol; the head row, the first of them, carries the mark.
class LotRows {
public:
    struct Columns {
        int mark;   // "+" or "-" on a head row
        int group;  // the group number, equal on a head row and its children
    };
    // The lots a head row shows, as indexes into the screen's table
    // (fetched when they are first asked for).
    using LotsOf = std::function<std::vector<std::size_t>(int head)>;
    // Fills the inserted child row at from its lot.
    using RowBuilder = std::function<void(int at, std::size_t lot, int head)>;
    // Sees a child row just before closing its head takes it out.
    using RowKeeper = std::function<void(int row, int head)>;

    // Whether two rows belong to one group (row, and other in the group).
    using SameGroup = std::function<bool(int row, int other)>;

    LotRows(FlexGrid& grid, Columns columns, LotsOf lots, RowBuilder build, RowKeeper keep = {});

    // Groups told apart by more than the group column (else rows of one
    // group share its text).
    void groupBy(SameGroup same) { same_ = std::move(same); }

    // The head row of a row's group; -1 for a row of 0 or less.
    int GroupHeadRow(int row) const;
    bool IsGroupHead(int row) const;

    // A closed head row opens and an open one closes; only: the one way
    // it may go (an expand-all leaves rows already that way alone).
    void toggle(int head, std::optional<bool> only = std::nullopt);
    // Every head row of the page opened, or all closed. opens says which
    // way the run goes, unless a row met on the page shows the other way
    // round first: a run to open closes all once an open row is met, a
    // run to close opens all once a closed one is; it is turned for the
    // next run. beforeOpening runs before a run that opens (a fetch of the
    // whole page's lots).
    void toggleAll(QWidget* owner, bool& opens, const std::function<void()>& beforeOpening = {});

private:
    void open(int head);
    void close(int head);
    bool sameGroup(int row, int other) const;

    FlexGrid& grid_;
    Columns cols_;
    LotsOf lots_;
    RowBuilder build_;
    RowKeeper keep_;
    SameGroup same_;
};

// The lots of many items looked up in few statements: each look-up costs a
// statement and a result file, which is most of the time an item takes to
// open. The items go perStatement at a time, their distinct codes sorted;
// the result's lines are handed to each item by its code and type fields
// (the result's fields come trimmed), in the order of the result, and an
// item without lines gets none. A batch whose look-up failed (none) is
// left out whole, for its items' own fetches.
struct BatchItem {
    std::string code, type;  // as the grid holds them
    std::string group;
};
struct BatchFields {
    int code, type;
};
using BatchLookUp = std::function<std::optional<ResultRows>(const std::vector<std::string>& codes)>;
using BatchTaker = std::function<void(const BatchItem& item, const std::vector<std::string>* lines)>;
void FetchInBatches(const std::vector<BatchItem>& items, std::size_t perStatement, BatchFields fields,
                    const BatchLookUp& lookUp, const BatchTaker& take);

// A grid row whole, its cells and what it keeps (its state, whether it is
// hidden), so that a row taken out of the grid can be put back as it was.
struct KeptRow {
    std::vector<platform::ui::FlexGridModel::Cell> cells;
    platform::ui::FlexGridModel::RowInfo info;

    static KeptRow take(FlexGrid& grid, int row);
    // Into an inserted row; hidden also while hide says so (its head row
    // went out of sight meanwhile).
    void putInto(FlexGrid& grid, int row, bool hide) const;
};

// Lines of stored rows that fold under their head row: a folded line
// keeps its further rows whole out of the grid and its head row shows the
// line's total in the quantity column; unfolding puts the rows back as
// they were and the head row's own quantity with them. What a row holds
// never depends on whether it is shown, so that everything reads the
// same once all lines are unfolded.
class FoldedLines {
public:
    struct Columns {
        int mark;   // "+" on a folded head row, "-" on an unfolded one
        int group;  // the line number, equal on all rows of a line
        int qty;    // the row's own quantity; the line's total while folded
    };
    using QtyText = std::function<std::string(double qty)>;

    FoldedLines(FlexGrid& grid, Columns columns, QtyText qtyText);

    LotRows& rows() { return rows_; }
    // Whether the head row stands for rows kept out of the grid.
    bool folded(int head) const;
    // Every folded line back in the grid.
    void unfoldAll();
    // The kept rows dropped: the grid was filled anew.
    void clear() { folds_.clear(); }

private:
    struct Fold {
        std::string ownQty;
        double total = 0;
        std::vector<KeptRow> rows;
    };
    std::vector<std::size_t> unfold(int head);
    void keep(int row, int head);

    FlexGrid& grid_;
    Columns cols_;
    QtyText qtyText_;
    std::map<std::string, Fold> folds_;  // by line number
    std::vector<KeptRow> opening_;       // the rows of the line being unfolded
    LotRows rows_;
};

}  // namespace kit
