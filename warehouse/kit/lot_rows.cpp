/*
 * Opens and closes groups of grid rows under a head row. LotRows does the row work and leaves the
 * content to its callbacks; FoldedLines uses it to take rows out of the grid, show their sum in
 * the head row, and put them back unchanged later. Rows of a group must stand together, since a
 * group is found by comparing neighbours. FetchInBatches is separate: it looks up many items with
 * a limited number of codes per statement.
 */
#include "warehouse/kit/lot_rows.h"

#include "warehouse/kit/grid_screen.h"
#include "warehouse/values/text.h"

#include "platform/vb.h"

#include <algorithm>
#include <numeric>

namespace kit {

LotRows::LotRows(FlexGrid& grid, Columns columns, LotsOf lots, RowBuilder build, RowKeeper keep)
    : grid_(grid), cols_(columns), lots_(std::move(lots)), build_(std::move(build)), keep_(std::move(keep))
{
}

bool LotRows::sameGroup(int row, int other) const
{
    return same_ ? same_(row, other) : grid_.textMatrix(row, cols_.group) == grid_.textMatrix(other, cols_.group);
}

int LotRows::GroupHeadRow(int row) const
{
    // Row 0 is the title row and has no group. With groups A, A, B, B, B in rows 1 to 5, row 5
    // walks up to 3.
    if (row <= 0) return -1;
    int head = row;
    while (head > 1 && sameGroup(head - 1, row)) --head;
    return head;
}

bool LotRows::IsGroupHead(int row) const
{
    return row == 1 || GroupHeadRow(row) == row;
}

void LotRows::toggle(int head, std::optional<bool> only)
{
    // Without only, the row switches to its other state; true only opens and false only closes.
    // Rows that are no head, or that carry neither mark, are left alone.
    if (head < 1 || head >= grid_.rows() || !IsGroupHead(head)) return;
    const std::string mark = grid_.textMatrix(head, cols_.mark);
    if (mark == kClosedMark && only.value_or(true))
        open(head);
    else if (mark == kOpenMark && !only.value_or(false))
        close(head);
}

void LotRows::open(int head)
{
    grid_.setRedraw(false);
    grid_.setTextMatrix(head, cols_.mark, kOpenMark);
    int at = head;
    // lots_ is called once, before the first insert, so it still sees the grid with the group
    // closed. The rows then go in directly below the head in the order of the list. build_ must
    // give them the head's group, or close() will not find them again.
    for (const std::size_t lot : lots_(head)) {
        grid_.gridModel().insertGridRow(++at);
        build_(at, lot, head);
    }
    grid_.setRedraw(true);
}

void LotRows::close(int head)
{
    grid_.setRedraw(false);
    grid_.setTextMatrix(head, cols_.mark, kClosedMark);
    // The row to remove is always head + 1, because the rest move up. keep_ sees each row before
    // it goes, from top to bottom.
    while (head + 1 < grid_.rows() && sameGroup(head + 1, head)) {
        if (keep_) keep_(head + 1, head);
        grid_.removeItem(head + 1);
    }
    grid_.setRedraw(true);
}

void LotRows::toggleAll(QWidget* owner, bool& opens, const std::function<void()>& beforeOpening)
{
    // opens comes in as the planned direction, and the first row whose mark contradicts it turns
    // it round. With opens true and all groups closed it stays true; one open group is enough to
    // make the run close everything.
    for (int r = 1; r < grid_.rows(); ++r) {
        const std::string mark = grid_.textMatrix(r, cols_.mark);
        if (mark == kClosedMark && !opens) {
            opens = true;
            break;
        }
        if (mark == kOpenMark && opens) {
            opens = false;
            break;
        }
    }
    if (opens && beforeOpening) beforeOpening();
    // One redraw for the whole run: the grid laid out again after every
    // head row would cost more than the rows.
    grid_.setRedraw(false);
    {
        ProgressRun progress(owner);
        const std::int64_t heads = grid_.rows() - 1;
        std::int64_t done = 1;
        for (int d = 1; d < grid_.rows(); ++d, ++done) {
            const int before = grid_.rows();
            toggle(d, opens);
            const int delta = grid_.rows() - before;
            progress.step(done, heads);
            // After opening, jump over the new rows: a head in row 1 with three lots continues at
            // row 5. After closing, the removed rows count as done, because heads was taken while
            // they were still in the grid.
            if (delta > 0) d += delta;
            if (delta < 0) done -= delta;
        }
    }
    grid_.setRedraw(true);
    // Leaves the opposite direction for the next call.
    opens = !opens;
}

KeptRow KeptRow::take(FlexGrid& grid, int row)
{
    // Takes the whole cells, not just their text, so it must run before the row is removed.
    const platform::ui::FlexGridModel& model = grid.gridModel();
    KeptRow kept{.cells = {}, .info = model.rowInfo(row)};
    kept.cells.reserve(static_cast<std::size_t>(grid.cols()));
    for (int c = 0; c < grid.cols(); ++c) kept.cells.push_back(model.cell(row, c));
    return kept;
}

void KeptRow::putInto(FlexGrid& grid, int row, bool hide) const
{
    platform::ui::FlexGridModel& model = grid.gridModel();
    // The grid may have fewer or more columns now than when the row was taken; only the common
    // ones are written. The row itself must already exist.
    const int cols = std::min(grid.cols(), static_cast<int>(cells.size()));
    for (int c = 0; c < cols; ++c)
        model.change(row, c, [&](platform::ui::FlexGridModel::Cell& cell) { cell = cells[c]; });
    grid.setRowData(row, info.data);
    grid.setRowHidden(row, info.hidden || hide);
}

// The callbacks hold this, so the object must stay at its address. unfold fills opening_, and the
// build callback then reads it by index, which relies on open() asking for the list first. Rows
// put back under a hidden head are hidden too.
FoldedLines::FoldedLines(FlexGrid& grid, Columns columns, QtyText qtyText)
    : grid_(grid),
      cols_(columns),
      qtyText_(std::move(qtyText)),
      rows_(
          grid, LotRows::Columns{.mark = columns.mark, .group = columns.group},
          [this](int head) { return unfold(head); },
          [this](int at, std::size_t i, int head) { opening_[i].putInto(grid_, at, grid_.rowHidden(head)); },
          [this](int row, int head) { keep(row, head); })
{
}

bool FoldedLines::folded(int head) const
{
    return head >= 1 && head < grid_.rows() && folds_.contains(grid_.textMatrix(head, cols_.group));
}

void FoldedLines::unfoldAll()
{
    // From the bottom up, so that the rows put back move no head row still
    // to come.
    for (int r = grid_.rows() - 1; r >= 1 && !folds_.empty(); --r)
        if (folded(r) && rows_.IsGroupHead(r)) rows_.toggle(r, true);
}

std::vector<std::size_t> FoldedLines::unfold(int head)
{
    const auto fold = folds_.find(grid_.textMatrix(head, cols_.group));
    if (fold == folds_.end()) return {};
    // The head gets its own quantity back before the lines return. The rows are moved out before
    // the erase, which destroys the fold.
    grid_.setTextMatrix(head, cols_.qty, fold->second.ownQty);
    opening_ = std::move(fold->second.rows);
    folds_.erase(fold);
    std::vector<std::size_t> order(opening_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    return order;
}

void FoldedLines::keep(int row, int head)
{
    const auto [fold, first] = folds_.try_emplace(grid_.textMatrix(head, cols_.group));
    if (first) {
        fold->second.ownQty = grid_.textMatrix(head, cols_.qty);
        fold->second.total = values::ToDoubleOrZero(fold->second.ownQty);
    }
    fold->second.total += values::ToDoubleOrZero(grid_.textMatrix(row, cols_.qty));
    fold->second.rows.push_back(KeptRow::take(grid_, row));
    grid_.setTextMatrix(head, cols_.qty, qtyText_(fold->second.total));
}

void FetchInBatches(const std::vector<BatchItem>& items, std::size_t perStatement, BatchFields fields,
                    const BatchLookUp& lookUp, const BatchTaker& take)
{
    // perStatement must be above 0, or the loop would not advance. 250 items at 100 each make
    // batches of 100, 100 and 50.
    for (std::size_t first = 0; first < items.size(); first += perStatement) {
        const std::size_t end = std::min(items.size(), first + perStatement);
        std::vector<std::string> codes;
        for (std::size_t i = first; i < end; ++i) codes.push_back(items[i].code);
        std::sort(codes.begin(), codes.end());
        // unique only drops neighbours, hence the sort. A code used by several items is asked for
        // once, yet each item gets its own take call.
        codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
        const std::optional<ResultRows> rows = lookUp(codes);
        // A failed look-up skips the whole batch without calling take, whereas a null pointer in
        // take means the query worked but found no line for the item.
        if (!rows) continue;
        std::map<std::pair<std::string, std::string>, std::vector<std::string>> byItem;
        for (const ResultRow line : *rows)
            byItem[{line.field(fields.code), line.field(fields.type)}].push_back(line.line());
        for (std::size_t i = first; i < end; ++i) {
            const auto lines = byItem.find({platform::vb::Trim(items[i].code), platform::vb::Trim(items[i].type)});
            // The lines belong to byItem, which ends with this batch, so take must copy what it
            // wants to keep.
            take(items[i], lines == byItem.end() ? nullptr : &lines->second);
        }
    }
}

}  // namespace kit
