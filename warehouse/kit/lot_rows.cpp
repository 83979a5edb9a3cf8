#include "warehouse/kit/lot_rows.h"

#include "warehouse/kit/grid_screen.h"

namespace kit {

LotRows::LotRows(FlexGrid& grid, Columns columns, LotsOf lots, RowBuilder build)
    : grid_(grid), cols_(columns), lots_(std::move(lots)), build_(std::move(build))
{
}

int LotRows::GroupHeadRow(int row) const
{
    if (row <= 0) return -1;
    const std::string group = grid_.textMatrix(row, cols_.group);
    int head = row;
    while (head > 1 && grid_.textMatrix(head - 1, cols_.group) == group) --head;
    return head;
}

bool LotRows::IsGroupHead(int row) const
{
    return row == 1 || GroupHeadRow(row) == row;
}

void LotRows::toggle(int head, std::optional<bool> only)
{
    if (head < 1 || head >= grid_.rows()) return;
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
    const std::string group = grid_.textMatrix(head, cols_.group);
    while (head + 1 < grid_.rows() && grid_.textMatrix(head + 1, cols_.group) == group) grid_.removeItem(head + 1);
    grid_.setRedraw(true);
}

void LotRows::toggleAll(QWidget* owner, bool& opens, const std::function<void()>& beforeOpening)
{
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
            if (delta > 0) d += delta;
            if (delta < 0) done -= delta;
        }
    }
    grid_.setRedraw(true);
    opens = !opens;
}

}  // namespace kit
