// The production order screen's commands: saving the marked rows,
// deleting the chosen open ones, and the expansion of the listed open
// orders followed by the stock allocation of all open demand.
#include "pplan_tables.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"
#include "warehouse/goodsout/fact_lack.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/messages.h"
#include "warehouse/production/screens/frm_pplan.h"
#include "warehouse/production/produce.h"
#include "warehouse/values/text.h"

#include <QLineEdit>
#include <QPushButton>

namespace production {

namespace ui = platform::ui;
using namespace pplan;
using kit::GridRowState;

namespace pplan {

std::int32_t ProgressStep(std::int32_t rows)
{
    if (rows <= 20) return 1;
    return std::max<std::int32_t>(1, platform::vb::CLng(rows / 20.0));
}

}  // namespace pplan

// New rows must carry numbers nobody holds, neither stored nor lower down
// the grid; the first that does not is offered for correction.
bool Frm_PPlan::orderNoTestFails()
{
    ui::FlexGrid& g = *grid();
    const int last = g.rows() - 2;
    for (int r = 1; r <= last; ++r) {
        if (kit::RowState(g, r) != GridRowState::New) continue;
        produce_->OrderNo = g.textMatrix(r, kOrderNo);
        const char* message = nullptr;
        if (produce_->IsOrderNoExist()) message = kOrderTaken;
        for (int below = r + 1; !message && below <= last; ++below)
            if (g.textMatrix(below, kOrderNo) == g.textMatrix(r, kOrderNo)) message = kOrderTwice;
        if (!message) continue;
        frame::ErrorBox(message);
        g.setRow(r);
        BeginCellEdit(r, kOrderNo);
        return true;
    }
    return false;
}

// One marked row written: 1 when it stands, else what the record said.
std::int32_t Frm_PPlan::saveRow(int r)
{
    ui::FlexGrid& g = *grid();
    if (g.textMatrix(r, kWeight).empty()) g.setTextMatrix(r, kWeight, "0");
    const GridRowState state = kit::RowState(g, r);
    if (state != GridRowState::New && state != GridRowState::Changed) return 1;
    if (state == GridRowState::New) g.setTextMatrix(r, kStatus, "0");
    return produce_->SaveLine(LineOf(g, r), state == GridRowState::New);
}

// Every marked row is written on its own; a row the record refuses stays
// marked for the next save, with one box for the save, and the grid is
// not read again over it. Rows written become saved rows, so that the
// next save writes none of them twice.
bool Frm_PPlan::SCmd_Confirm_Click()
{
    editors_->closeAll();
    ui::FlexGrid& g = *grid();
    bool refused = false;
    {
        kit::ProgressRun progress(this);
        if (orderNoTestFails()) return false;
        for (int r = 1; r <= g.rows() - 2; ++r) {
            const bool stands = saveRow(r) == 1;
            if (stands) {
                kit::SetRowState(g, r, GridRowState::Unchanged);
                kit::MarkGridRow(g, r, 0);
            } else {
                refused = true;
                kit::MarkGridRow(g, r, 2);
            }
            kit::ColorGridRowByStatus(g, r, stands ? (g.textMatrix(r, kStatus) == "0" ? 6 : 1) : kChangedColour);
            progress.step(r, g.rows() - 2);
        }
    }
    if (refused) {
        frame::ErrorBox(kRowRefused);
        return false;
    }
    produce_->OrderNo = c_.orderNo.text().toStdString();
    produce_->Item_Code = c_.goodsCode.text().toStdString();
    LoadOrderGrid(pickerDate(false));
    c_.confirm.setEnabled(false);
    c_.print.setEnabled(true);
    return true;
}

// Only open rows are deleted: an expanded order has mixing and goods-out
// work of its own, which its row must not leave behind without a line.
void Frm_PPlan::SCmd_Del_Click()
{
    ui::FlexGrid& g = *grid();
    if (!frame::ConfirmBox(kit::kDeleteRows)) {
        g.setFocus();
        return;
    }
    editors_->closeAll();
    std::vector<int> rows = g.selectedRows();
    std::sort(rows.begin(), rows.end());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int r = *it;
        if (r < 1 || r >= g.rows() - 1 || g.textMatrix(r, kStatus) != "0") continue;
        produce_->OrderNo = g.textMatrix(r, kOrderNo);
        produce_->IIndex = g.textMatrix(r, kLine);
        const bool stored = kit::RowState(g, r) != GridRowState::New;
        g.removeItem(r);
        if (stored) produce_->Delete();
    }
    UpdateDeleteButton();
}

// The expansion works from the stored lines; unsaved edits are settled
// first, as the search does, so that what is expanded is what is shown.
void Frm_PPlan::SCmd_Export_Click()
{
    const auto allocated =
        frame::ReadSetting("FACTGETSET", "OALLOWANCECASE", frame::kTextMode, frame::program().paths.settingsFile);
    if (allocated.text() == "1") {
        frame::ErrorBox(kCaseAllocated);
        return;
    }
    if (!settleUnsaved() || !frame::ConfirmBox(kExportQuestion)) return;
    editors_->closeAll();
    ui::FlexGrid& g = *grid();
    int expanded = 0, reported = 0;
    std::string refused;
    {
        kit::ProgressRun progress(this);
        const std::int32_t step = ProgressStep(g.rows() - 2);
        produce_->OutPutOrderNo.clear();
        const std::string date = pickerDate(true);
        for (int i = 1; i <= g.rows() - 2; ++i) {
            if (ProgressMovesAt(i, step)) progress.step(i, g.rows() - 2);
            const LineExport done = produce_->ExportLine(LineOf(g, i), date);
            if (done == LineExport::BatchesOutOfRange) {
                frame::ErrorBox(kBatchRange);
                ++reported;
            }
            if (done == LineExport::Refused) refused += "\n" + g.textMatrix(i, kOrderNo);
            if (done != LineExport::Expanded) continue;
            ++expanded;
            g.setTextMatrix(i, kStatus, "1");
            lines_->ShowStatus(i);
        }
    }
    goodsout::Cls_FactLack lack;
    std::int16_t mode = goodsout::kShortageAllocation;
    lack.AllowanceMake(mode);
    UpdateDeleteButton();
    // A run that wrote nothing says so, and names the orders it could not
    // expand.
    if (!refused.empty())
        frame::WarningBox(std::string(kNotExpanded) + refused + "\n" + kNotExpandedWhy);
    else if (expanded == 0 && reported == 0)
        frame::InfoBox(kNothingToExpand);
}

}  // namespace production
