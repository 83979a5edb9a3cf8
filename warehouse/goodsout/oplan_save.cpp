// The goods-out instruction screen's writes: each marked line by its mark,
// the values a line and a row give the goods-out record.
#include "oplan_tables.h"
#include "platform/vb.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/grid_columns.h"

#include <QDate>
#include <optional>
#include <vector>

namespace goodsout {

namespace ui = platform::ui;
using kit::GridRowState;
using platform::vb::Trim;

namespace {

// A new line goes to the terminals unless told not to.
const std::string kToTerminals = "1";

}  // namespace

// The values a line's first row gives the whole line; false for a cell
// that is no number its value can hold.
bool Frm_OPlan::takeLineValues(int head)
{
    output_->OrderNo = LoadedOrderNo();
    return kit::RowToRecord<Cls_Output>(*grid(), head, oplan::kColumns, *output_, kit::BindScope::Line).ok();
}

// The values a row keeps as its own, whichever row of its line it is: its
// lot, quantity, place and expiry; the terminal flag as chosen on the row,
// on when none was.
bool Frm_OPlan::takeRowValues(int row)
{
    const bool read = kit::RowToRecord<Cls_Output>(*grid(), row, oplan::kColumns, *output_, kit::BindScope::Row).ok();
    if (output_->ProcFlag.empty()) output_->ProcFlag = kToTerminals;
    return read;
}

// Each stored row of an edited line is written by itself, found by the lot
// it was read with and with its own values and status, and only while it
// keeps the status it was read with; a lot row added to it is added under
// the line's number (one without a quantity is no chosen lot and is not
// stored).
bool Frm_OPlan::takeLineRows(int head, goodslines::PlannedLine& line)
{
    const ui::FlexGrid& g = *grid();
    for (int r : lines().GroupRows(head)) {
        if (!takeRowValues(r)) return false;
        goodslines::PlannedRow row = output_->plannedRow();
        row.added = kit::RowState(g, r) == GridRowState::New;
        if (!row.added) {
            row.status = lines().StatusToSave(r, kNewStatus);
            row.loadedLot = lines().StoredLot(r);
            row.loadedStatus = Trim(g.textMatrix(r, kStatus));
        }
        line.rows.push_back(std::move(row));
    }
    return true;
}

// A marked line's values as its mark asks them; nullopt for a cell that is
// no number its value can hold.
std::optional<goodslines::PlannedLine> Frm_OPlan::plannedLine(int head, GridRowState state)
{
    if (!takeLineValues(head)) return std::nullopt;
    output_->OrderDate = orderDate().date().toString("yyyy-MM-dd 00:00:00").toStdString();
    goodslines::PlannedLine line = output_->plannedLine();
    switch (state) {
        case GridRowState::New:
        case GridRowState::Changed:
            line.mark = state == GridRowState::New ? goodslines::PlannedLine::Mark::New
                                                   : goodslines::PlannedLine::Mark::Changed;
            if (!takeLineRows(head, line)) return std::nullopt;
            return line;
        default:
            line.mark = goodslines::PlannedLine::Mark::Deleted;
            line.loadedStatus = Trim(grid()->textMatrix(head, kStatus));
            return line;
    }
}

// Every marked line read first, then written by the goods-out class in one
// transaction.
kit::OrderScreen::LinesSaved Frm_OPlan::saveMarkedLines(const std::vector<MarkedLine>& marked,
                                                       kit::ProgressRun& progress)
{
    return saveAsValues(
        marked, progress, [this](int head, GridRowState state) { return plannedLine(head, state); },
        [this](const std::vector<goodslines::PlannedLine>& lines) { return output_->SaveLines(LoadedOrderNo(), lines); });
}

}  // namespace goodsout
