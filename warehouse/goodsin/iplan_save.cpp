// The instruction screen's writes: saving the marked lines as one whole,
// marking lines deleted, deleting the whole order, and leaving.
#include "iplan_tables.h"
#include "platform/ui/cell_editor.h"
#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/text.h"

#include <QComboBox>
#include <QDate>
#include <QPushButton>

namespace goodsin {

namespace ui = platform::ui;
using kit::GridRowState;

namespace {

// "yyyy/mm/dd" as the lines keep it: its eight digits.
std::string StoredPeriod(std::string shown)
{
    std::erase(shown, '/');
    std::erase(shown, '-');
    return shown;
}

}  // namespace

// Every marked head row is written inside one transaction, or none is: the
// new line numbers come from the database there, under the order's lock.
bool Frm_IPlan::writeLines(std::string& failed)
{
    ui::FlexGrid& g = *grid();
    Cls_Input& in = *input_;
    const std::string date =
        kit::Control<kit::DatePicker>(*this, "DTP_ZsDate")->date().toString("yyyy-MM-dd 00:00:00").toStdString();
    kit::ProgressRun progress(this);
    frame::TransactionScope tx(frame::program().DbConnection);
    const int last = g.rows() - 2;
    for (int r = 1; r <= last; ++r) {
        progress.step(r, last);
        if (!lines_->IsGroupHeadRow(r)) continue;
        const GridRowState state = kit::RowState(g, r);
        if (state == GridRowState::Unchanged || state == GridRowState::NewDeleted) continue;
        in.OrderNo = LoadedOrderNo();
        in.GroupNo.clear();
        in.OrderDate = date;
        in.Supply_Code = g.textMatrix(r, kSupCode);
        in.Period = StoredPeriod(g.textMatrix(r, kPeriod));
        in.Item_Code = g.textMatrix(r, kCode);
        in.Item_Type = g.textMatrix(r, kType);
        in.StockNo = g.textMatrix(r, kStock);
        in.CellNo = g.textMatrix(r, kCell);
        in.MixNo = g.textMatrix(r, kMix);
        in.DenoteNum = kit::ToDoubleOrZero(g.textMatrix(r, kQty));
        in.Reason_Code = g.textMatrix(r, kReasonCode);
        in.memo1 = g.textMatrix(r, kMemo1);
        in.Memo2 = g.textMatrix(r, kMemo2);
        in.Memo3 = g.textMatrix(r, kMemo3);
        in.Memo4 = g.textMatrix(r, kMemo4);
        in.LotNo = g.textMatrix(r, kLot);
        // The terminal flag as chosen on the line.
        in.ProcFlag = g.textMatrix(r, kProc).empty() ? "1" : g.textMatrix(r, kProc);
        std::int32_t done = 0;
        switch (state) {
            case GridRowState::New:
                in.IIndex = in.GetMaxIndex();
                in.Status = "0";
                done = in.IIndex > 0 ? in.AddNew(false) : 0;
                break;
            case GridRowState::Changed:
                in.IIndex = static_cast<std::int16_t>(kit::ToLongOrZero(g.textMatrix(r, kLine)));
                in.Status = g.textMatrix(r, kNewStatus);
                done = in.Update(0);
                break;
            case GridRowState::Deleted:
                in.IIndex = static_cast<std::int16_t>(kit::ToLongOrZero(g.textMatrix(r, kLine)));
                done = in.Delete();
                break;
            default:
                break;
        }
        if (done != 1 || !tx.ok()) {
            failed = "No." + g.textMatrix(r, kNo) + " " + g.textMatrix(r, kCode);
            return false;
        }
    }
    return tx.Commit();
}

bool Frm_IPlan::SCmd_Confirm_Click()
{
    for (ui::CellEditorHost* host : {codeHost_, listHost_, textHost_, statusHost_}) host->hide();
    if (LoadedOrderNo().empty()) {
        // Nothing can be written without an order number; the marks go as
        // the save ends.
        for (int r = 1; r < grid()->rows() - 1; ++r) kit::SetRowState(*grid(), r, GridRowState::Unchanged);
        button("SCmd_Confirm").setEnabled(false);
        return true;
    }
    std::string failed;
    if (!writeLines(failed)) {
        // Nothing of the save stands; the marks stay, so that a second save
        // writes the same lines again.
        frame::ErrorBox(iplan::kSaveFailed, failed);
        return false;
    }
    const std::string order = LoadedOrderNo();
    InitOrderCombo();
    order_->box().setEditText(QString::fromStdString(order));
    LoadOrder(order);
    if (kit::Control<QComboBox>(*this, "cmb_Stock")->currentIndex() > 0) applyWarehouseFilter();
    button("SCmd_Confirm").setEnabled(false);
    return true;
}

void Frm_IPlan::SCmd_Del_Click()
{
    ui::FlexGrid& g = *grid();
    if (!frame::ConfirmBox(iplan::kDeleteRows)) {
        g.setFocus();
        return;
    }
    const std::vector<int> chosen = g.selectedRowsInOrder();
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        const int r = *it;
        if (!lines_->IsGroupHeadRow(r) || lines_->IsNewEntryRow(r) || kit::StatusNumber(g.textMatrix(r, kStatus)) != 0)
            continue;
        // A line never stored has nothing to delete in the database.
        const bool stored = kit::RowState(g, r) != GridRowState::New;
        kit::SetRowState(g, r, stored ? GridRowState::Deleted : GridRowState::NewDeleted);
        for (int row : lines_->GroupRows(r)) g.setRowHidden(row, true);
    }
    lines_->NumberShownLines();
    g.setCurrentIndex(g.gridModel().index(lines_->NewEntryRow() - 1, kCode));
    g.setFocus();
    button("SCmd_Del").setEnabled(false);
    button("SCmd_Confirm").setEnabled(true);
}

void Frm_IPlan::SCmd_DelOrd_Click()
{
    if (grid()->rows() <= 1 || !frame::ConfirmBox(iplan::kDeleteOrder)) return;
    input_->OrderNo = LoadedOrderNo();
    // The check and the delete are one statement: a line that a terminal
    // takes meanwhile, or a failed check, keeps the whole order.
    input_->DeleteOrd();
    input_->SeachStockNo.clear();
    if (input_->GetDatList(false, 0) != 0) {
        frame::WarningBox(iplan::kCannotDelete);
        return;
    }
    order_->setReady(false);
    InitOrderCombo();
    order_->setReady(true);
    order_->box().setCurrentIndex(-1);
    for (const char* b : {"SCmd_Confirm", "SCmd_DelOrd", "SCmd_Del", "SCmd_Print", "SCmd_Prt"})
        button(b).setEnabled(false);
}

void Frm_IPlan::SCmd_Exit_Click()
{
    if (!settleUnsaved(button("SCmd_Confirm"), [this] { return SCmd_Confirm_Click(); })) return;
    close();
}

}  // namespace goodsin
