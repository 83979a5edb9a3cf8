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
#include <optional>
#include <vector>

namespace goodsin {

namespace ui = platform::ui;
using kit::GridRowState;

namespace {

// A new line goes to the terminals unless told not to.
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
bool Frm_IPlan::takeChangedRows(int head, goodslines::PlannedLine& line)
{
    const ui::FlexGrid& g = *grid();
    const bool single = lines().GroupRows(head).size() == 1;
    for (int r : lines().GroupRows(head)) {
        if (!takeRowValues(r)) return false;
        goodslines::PlannedRow row = input_->plannedRow();
        row.status = lines().StatusToSave(r, kNewStatus);
        row.loadedLot = lines().StoredLot(r);
        row.loadedStatus = platform::vb::Trim(g.textMatrix(r, kStatus));
        // A blank the list showed is written only once it was typed over.
        const auto typed = [&](int col) {
            return lines().ShowsOwnDetails(r) || (single && g.textMatrix(r, col) != g.cellData(r, col));
        };
        row.ownQuantity = lines().ShowsOwnQuantity(r);
        row.ownPeriod = typed(kPeriod);
        row.ownMix = typed(kMix);
        line.rows.push_back(std::move(row));
    }
    return true;
}

// A marked line's values as its mark asks them; nullopt for a cell that is
// no number its value can hold.
std::optional<goodslines::PlannedLine> Frm_IPlan::plannedLine(int head, GridRowState state)
{
    if (!takeLineValues(head)) return std::nullopt;
    input_->OrderDate = orderDate().date().toString("yyyy-MM-dd 00:00:00").toStdString();
    goodslines::PlannedLine line = input_->plannedLine();
    switch (state) {
        case GridRowState::New:
            line.mark = goodslines::PlannedLine::Mark::New;
            if (!takeRowValues(head)) return std::nullopt;
            line.rows.push_back(input_->plannedRow());
            return line;
        case GridRowState::Changed:
            line.mark = goodslines::PlannedLine::Mark::Changed;
            if (!takeChangedRows(head, line)) return std::nullopt;
            return line;
        default:
            line.mark = goodslines::PlannedLine::Mark::Deleted;
            line.loadedStatus = platform::vb::Trim(grid()->textMatrix(head, kStatus));
            return line;
    }
}

// Every marked line read first, then written by the goods-in class in one
// transaction.
kit::OrderScreen::LinesSaved Frm_IPlan::saveMarkedLines(const std::vector<MarkedLine>& marked,
                                                       kit::ProgressRun& progress)
{
    return saveAsValues(
        marked, progress, [this](int head, GridRowState state) { return plannedLine(head, state); },
        [this](const std::vector<goodslines::PlannedLine>& lines) { return input_->SaveLines(LoadedOrderNo(), lines); });
}

}  // namespace goodsin
