// The goods-out instruction screen's writes: each marked line by its mark,
// the values a line and a row give the goods-out record.
#include "oplan_tables.h"
#include "platform/vb.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/grid_columns.h"

#include <QDate>
#include <vector>

namespace goodsout {

namespace ui = platform::ui;
using kit::GridRowState;
using platform::vb::Trim;

namespace {

// A new line starts open, and goes to the terminals unless told not to.
const std::string kOpenStatus = "0";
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
// the line's number.
std::int32_t Frm_OPlan::writeChangedLine(int head)
{
    const ui::FlexGrid& g = *grid();
    for (int r : lines().GroupRows(head)) {
        if (kit::RowState(g, r) == GridRowState::New) {
            if (const std::int32_t done = addRow(r); done != 1) return done;
            continue;
        }
        if (!takeRowValues(r)) return -1;
        output_->Status = lines().StatusToSave(r, kNewStatus);
        const std::int32_t done =
            output_->UpdateRow({lines().StoredLot(r), Trim(g.textMatrix(r, kStatus)), true, true, true});
        if (done != 1) return done;
    }
    return 1;
}

// One row of a line as a new planned row (IIndex already the line's); a
// lot row added without a quantity is no chosen lot and is not stored.
std::int32_t Frm_OPlan::addRow(int row)
{
    if (!takeRowValues(row)) return -1;
    if (!lines().IsGroupHeadRow(row) && output_->DenoteNum <= 0) return 1;
    output_->Status = kOpenStatus;
    return output_->AddNew(false);
}

// A marked line as its mark asks. The new line's number comes from the
// database there, under the order's lock.
std::int32_t Frm_OPlan::writeLine(int head, GridRowState state)
{
    Cls_Output& out = *output_;
    if (!takeLineValues(head)) return -1;
    out.OrderDate = orderDate().date().toString("yyyy-MM-dd 00:00:00").toStdString();
    switch (state) {
        case GridRowState::New:
            out.IIndex = out.GetMaxIndex();
            if (out.IIndex <= 0) return -1;
            for (int r : lines().GroupRows(head))
                if (const std::int32_t done = addRow(r); done != 1) return done;
            return 1;
        case GridRowState::Changed:
            return writeChangedLine(head);
        case GridRowState::Deleted:
            return out.DeleteOpenLineWithLacks(Trim(grid()->textMatrix(head, kStatus)));
        default:
            return 0;
    }
}

kit::OrderScreen::LinesSaved Frm_OPlan::writeInOneWhole(const std::vector<LineWrite>& writes)
{
    const Cls_Output::LinesSaved saved = output_->SaveLines(writes);
    return {saved.result, saved.stoppedAt};
}

}  // namespace goodsout
