// The instruction screen's writes: saving the marked lines as one whole,
// marking lines deleted, deleting the whole order, and leaving.
#include "iplan_tables.h"
#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/kit/cell_editors.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/grid.h"
#include "warehouse/records/record.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <algorithm>
#include <vector>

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
    const bool single = lines_->GroupRows(head).size() == 1;
    for (int r : lines_->GroupRows(head)) {
        takeRowValues(r);
        input_->Status = g.textMatrix(head, kNewStatus);
        // A blank the list showed is written only once it was typed over.
        const auto typed = [&](int col) {
            return lines_->ShowsOwnDetails(r) || (single && g.textMatrix(r, col) != g.cellData(r, col));
        };
        const std::int32_t done = input_->UpdateRow({lines_->StoredLot(r), platform::vb::Trim(g.textMatrix(r, kStatus)),
                                                     lines_->ShowsOwnQuantity(r), typed(kPeriod), typed(kMix)});
        if (done != 1) return done;
    }
    return 1;
}

// Every marked head row is written, or none is (the goods-in class holds
// them in one transaction): the new line numbers come from the database
// there, under the order's lock.
Frm_IPlan::SaveOutcome Frm_IPlan::writeLines(SaveFailure& failed)
{
    ui::FlexGrid& g = *grid();
    Cls_Input& in = *input_;
    const std::string date =
        control<kit::DatePicker>("DTP_ZsDate").date().toString("yyyy-MM-dd 00:00:00").toStdString();
    kit::ProgressRun progress(this);
    const int last = g.rows() - 2;
    std::vector<int> rows;
    std::vector<Cls_Input::LineWrite> writes;
    for (int r = 1; r <= last; ++r) {
        if (!lines_->IsGroupHeadRow(r)) continue;
        const GridRowState state = kit::RowState(g, r);
        if (state == GridRowState::Unchanged || state == GridRowState::NewDeleted) continue;
        rows.push_back(r);
        writes.push_back([this, &g, &in, &progress, &date, r, last, state]() -> std::int32_t {
            progress.step(r, last);
            takeLineValues(r);
            in.OrderDate = date;
            switch (state) {
                case GridRowState::New:
                    takeRowValues(r);
                    in.IIndex = in.GetMaxIndex();
                    in.Status = "0";
                    return in.IIndex > 0 ? in.AddNew(false) : -1;
                case GridRowState::Changed:
                    return writeChangedLine(r);
                case GridRowState::Deleted:
                    return in.DeleteOpenLine(platform::vb::Trim(g.textMatrix(r, kStatus)));
                default:
                    return 0;
            }
        });
    }
    const Cls_Input::LinesSaved saved = in.SaveLines(writes);
    if (rows.empty()) return saved.result == 1 ? SaveOutcome::Saved : SaveOutcome::Failed;
    // A failed commit is named by the last line written.
    const int r = rows[std::min(saved.stoppedAt, rows.size() - 1)];
    failed.row = "No." + g.textMatrix(r, kNo) + " " + g.textMatrix(r, kCode);
    if (saved.result == 1) return SaveOutcome::Saved;
    const GridRowState state = kit::RowState(g, r);
    // Nothing matched: a terminal took the line, or it went, since the
    // order was read.
    if (saved.result == 0 && saved.stoppedAt < rows.size() && state != GridRowState::New) {
        failed.box = state == GridRowState::Deleted ? records::kDeleteFailedBox : records::kUpdateFailedBox;
        return SaveOutcome::Taken;
    }
    return SaveOutcome::Failed;
}

bool Frm_IPlan::SCmd_Confirm_Click()
{
    editors_->closeAll();
    if (LoadedOrderNo().empty()) {
        // Nothing can be written without an order number; the marks go as
        // the save ends.
        for (int r = 1; r < grid()->rows() - 1; ++r) kit::SetRowState(*grid(), r, GridRowState::Unchanged);
        control<QPushButton>("SCmd_Confirm").setEnabled(false);
        return true;
    }
    SaveFailure failed;
    switch (writeLines(failed)) {
        case SaveOutcome::Saved:
            break;
        case SaveOutcome::Failed:
            // Nothing of the save stands; the marks stay, so that a second
            // save writes the same lines again.
            frame::ErrorBox(iplan::kSaveFailed, failed.row);
            return false;
        case SaveOutcome::Taken:
            // Nothing of the save stands either; the edits were made over
            // lines that changed since, so the order is read again as it is.
            frame::ErrorBox(failed.box, failed.row + iplan::kLineTaken);
            reloadShown();
            return false;
    }
    reloadShown();
    control<QPushButton>("SCmd_Confirm").setEnabled(false);
    return true;
}

// The order read again, with the warehouse filter still applied.
void Frm_IPlan::reloadShown()
{
    const std::string order = LoadedOrderNo();
    InitOrderCombo();
    order_->box().setEditText(QString::fromStdString(order));
    LoadOrder(order);
    if (control<QComboBox>("cmb_Stock").currentIndex() > 0) applyWarehouseFilter();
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
    control<QPushButton>("SCmd_Del").setEnabled(false);
    control<QPushButton>("SCmd_Confirm").setEnabled(true);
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
        control<QPushButton>(b).setEnabled(false);
}

void Frm_IPlan::SCmd_Exit_Click()
{
    // Closing asks about unsaved lines, however the screen is closed.
    close();
}

}  // namespace goodsin
