// The instruction screen's writes: each marked line by its mark, the
// values a line and a row give the goods-in class.
#include "iplan_tables.h"
#include "platform/vb.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/values/text.h"

#include <QDate>
#include <algorithm>
#include <vector>

namespace goodsin {

namespace ui = platform::ui;
using kit::GridRowState;

namespace {

// A new line starts open, and goes to the terminals unless told not to.
const std::string kOpenStatus = "0";
const std::string kToTerminals = "1";

}  // namespace

// The values a head row gives its whole line; false for a cell that is no
// number its value can hold.
bool Frm_IPlan::takeLineValues(int head)
{
    input_->OrderNo = LoadedOrderNo();
    input_->GroupNo.clear();
    return kit::RowToRecord<Cls_Input>(*grid(), head, iplan::kColumns, *input_, kit::BindScope::Line).ok();
}

// The values a row keeps as its own, whichever row of its line it is; the
// terminal flag as chosen on the row, on when none was.
bool Frm_IPlan::takeRowValues(int row)
{
    const bool read = kit::RowToRecord<Cls_Input>(*grid(), row, iplan::kColumns, *input_, kit::BindScope::Row).ok();
    if (input_->ProcFlag.empty()) input_->ProcFlag = kToTerminals;
    return read;
}

// Each stored row of an edited line is written by itself, with its own
// values and status, and only while it keeps the status it was read with.
std::int32_t Frm_IPlan::writeChangedLine(int head)
{
    const ui::FlexGrid& g = *grid();
    const bool single = lines().GroupRows(head).size() == 1;
    for (int r : lines().GroupRows(head)) {
        if (!takeRowValues(r)) return -1;
        input_->Status = lines().StatusToSave(r, kNewStatus);
        // A blank the list showed is written only once it was typed over.
        const auto typed = [&](int col) {
            return lines().ShowsOwnDetails(r) || (single && g.textMatrix(r, col) != g.cellData(r, col));
        };
        const std::int32_t done = input_->UpdateRow({lines().StoredLot(r), platform::vb::Trim(g.textMatrix(r, kStatus)),
                                                     lines().ShowsOwnQuantity(r), typed(kPeriod), typed(kMix)});
        if (done != 1) return done;
    }
    return 1;
}

// A marked line as its mark asks. The new line's number comes from the
// database there, under the order's lock.
std::int32_t Frm_IPlan::writeLine(int head, GridRowState state)
{
    Cls_Input& in = *input_;
    if (!takeLineValues(head)) return -1;
    in.OrderDate = orderDate().date().toString("yyyy-MM-dd 00:00:00").toStdString();
    switch (state) {
        case GridRowState::New:
            if (!takeRowValues(head)) return -1;
            in.IIndex = in.GetMaxIndex();
            in.Status = kOpenStatus;
            return in.IIndex > 0 ? in.AddNew(false) : -1;
        case GridRowState::Changed:
            return writeChangedLine(head);
        case GridRowState::Deleted:
            return in.DeleteOpenLine(platform::vb::Trim(grid()->textMatrix(head, kStatus)));
        default:
            return 0;
    }
}

// The goods-in class holds the lines in one transaction.
kit::OrderScreen::LinesSaved Frm_IPlan::writeInOneWhole(const std::vector<LineWrite>& writes)
{
    const Cls_Input::LinesSaved saved = input_->SaveLines(writes);
    return {saved.result, saved.stoppedAt};
}

}  // namespace goodsin
