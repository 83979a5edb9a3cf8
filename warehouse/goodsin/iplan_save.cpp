// The instruction screen's writes: each marked line by its mark, the
// values a line and a row give the goods-in class.
#include "iplan_tables.h"
#include "platform/vb.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/values/text.h"

#include <QDate>
#include <algorithm>
#include <vector>

namespace goodsin {

namespace ui = platform::ui;
using kit::GridRowState;

namespace {

// A new line starts open.
const std::string kOpenStatus = "0";

// "yyyy/mm/dd" as the lines keep it: its eight digits.
std::string StoredPeriod(std::string shown)
{
    std::erase(shown, '/');
    std::erase(shown, '-');
    return shown;
}

}  // namespace

// The values a head row gives its whole line.
void Frm_IPlan::takeLineValues(int head)
{
    const ui::FlexGrid& g = *grid();
    Cls_Input& in = *input_;
    in.OrderNo = LoadedOrderNo();
    in.GroupNo.clear();
    in.Supply_Code = g.textMatrix(head, kSupCode);
    in.Item_Code = g.textMatrix(head, kCode);
    in.Item_Type = g.textMatrix(head, kType);
    in.Reason_Code = g.textMatrix(head, kReasonCode);
    in.memo1 = g.textMatrix(head, kMemo1);
    in.Memo2 = g.textMatrix(head, kMemo2);
    in.Memo3 = g.textMatrix(head, kMemo3);
    in.Memo4 = g.textMatrix(head, kMemo4);
    in.IIndex = static_cast<std::int16_t>(values::ToLongOrZero(g.textMatrix(head, kLine)));
}

// The values a row keeps as its own, whichever row of its line it is.
void Frm_IPlan::takeRowValues(int row)
{
    const ui::FlexGrid& g = *grid();
    Cls_Input& in = *input_;
    in.Period = StoredPeriod(g.textMatrix(row, kPeriod));
    in.StockNo = g.textMatrix(row, kStock);
    in.CellNo = g.textMatrix(row, kCell);
    in.MixNo = g.textMatrix(row, kMix);
    in.DenoteNum = values::ToDoubleOrZero(g.textMatrix(row, kQty));
    in.LotNo = g.textMatrix(row, kLot);
    // The terminal flag as chosen on the row.
    in.ProcFlag = g.textMatrix(row, kProc).empty() ? "1" : g.textMatrix(row, kProc);
}

// Each stored row of an edited line is written by itself, with its own
// values and only while the line keeps the status it was read with.
std::int32_t Frm_IPlan::writeChangedLine(int head)
{
    const ui::FlexGrid& g = *grid();
    const bool single = lines().GroupRows(head).size() == 1;
    for (int r : lines().GroupRows(head)) {
        takeRowValues(r);
        input_->Status = g.textMatrix(head, kNewStatus);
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
    takeLineValues(head);
    in.OrderDate = control<kit::DatePicker>("DTP_ZsDate").date().toString("yyyy-MM-dd 00:00:00").toStdString();
    switch (state) {
        case GridRowState::New:
            takeRowValues(head);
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
