// The urgent goods-out result screen's confirm: the lines typed on it read
// whole first (each with its live lots), then checked and booked out by the
// record in one transaction; the order shown again with the numbers the
// lines were stored under, and the labels of the lines just confirmed.
#include "oplanfact_tables.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodslines/entered_results.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/result_list.h"
#include "warehouse/records/record.h"
#include "warehouse/values/text.h"

#include <QDateTime>
#include <QPushButton>

namespace goodsout {

using namespace oplanfact;

namespace {

constexpr const char* kConfirmQuestion = "確定したら実績数を変更できなくなります。確定してもよろしいですか？";
constexpr const char* kConfirmFailed = "緊急出庫実績の確定に失敗しました。何も確定されていません。";
constexpr const char* kNothingToLabel = "発行対象データがありません！";
constexpr const char* kLabelQuestion = "出庫ラベルを発行します、よろしいですか？";

}  // namespace

// A line typed on the screen (not the new-entry row) takes part with the
// lots of its line that are still under it.
bool Frm_OPlanFact::readNewLine(int row)
{
    const platform::ui::FlexGrid& g = *grid();
    if (lines_->IsNewEntryRow(row) || !isLineRow(row) || kit::RowState(g, row) != kit::GridRowState::New)
        return false;
    std::string period = g.textMatrix(row, kPeriod);
    std::erase(period, '/');
    goodslines::EnteredLine line{.no = g.textMatrix(row, kNo),
                                 .line = 0,
                                 .itemCode = g.textMatrix(row, kCode),
                                 .itemType = g.textMatrix(row, kType),
                                 .partner = g.textMatrix(row, kDestCode),
                                 .reasonCode = g.textMatrix(row, kReasonCode),
                                 .memo1 = g.textMatrix(row, kMemo1),
                                 .memo2 = g.textMatrix(row, kMemo2),
                                 .memo3 = g.textMatrix(row, kMemo3),
                                 .memo4 = g.textMatrix(row, kMemo4),
                                 .lotNo = g.textMatrix(row, kLot),
                                 .stockNo = g.textMatrix(row, kStock),
                                 .cellNo = g.textMatrix(row, kCell),
                                 .mixNo = g.textMatrix(row, kMix),
                                 .period = period,
                                 .procFlag = "1",
                                 .real = values::ToDoubleOrZero(
                                     values::FormatQtyText(g.textMatrix(row, kReal), 1, values::kPartsQty)),
                                 .status = g.textMatrix(row, kStatus),
                                 .tracked = g.textMatrix(row, kTrack) == "1",
                                 .lotRows = IsFreeLocationRow(row)};
    if (line.lotRows)
        for (const std::size_t i : LotTable.of(g.textMatrix(row, kLine))) {
            const LotEntry& e = LotTable[i];
            if (e.Deleted) continue;
            line.lots.push_back({.lotNo = e.Lot,
                                 .ticked = e.Chosen,
                                 .denote = e.Qty,
                                 .real = e.Qty,
                                 .period = e.Expiry,
                                 .stockNo = e.Warehouse,
                                 .cellNo = e.Cell,
                                 .mixNo = e.Mix});
        }
    newLines_.push_back(std::move(line));
    return true;
}

goodslines::EnteredResults Frm_OPlanFact::enteredLines() const
{
    const std::string now = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss").toStdString();
    goodslines::EnteredResults results{.orderNo = LoadedOrderNo(), .realDate = now, .lines = newLines_};
    for (goodslines::EnteredLine& line : results.lines) line.orderDate = now;
    return results;
}

// The lots the record passed over are named in the command's window; the
// order is loaded again once the rest stands, and the lines just confirmed
// get their labels when the settings ask for them.
bool Frm_OPlanFact::SCmd_Confirm_Click()
{
    editors_->closeAll();
    if (!unconfirmed()) return true;
    if (!frame::ConfirmBox(kConfirmQuestion)) return false;
    newLines_.clear();
    const std::string orderNo = LoadedOrderNo();
    if (orderNo.empty()) {
        loadOrder(orderNo);
        return true;
    }
    const kit::ResultCommand::Run run = goodslines::runWrites(
        *results_, [this](int row) { return readNewLine(row); }, [this] { return enteredLines(); },
        [this](const goodslines::EnteredResults& results, goodslines::ResultsProgress& told) {
            return output_->ConfirmUrgentLines(results, &told);
        });
    if (run.ended != kit::ResultCommand::Ended::Written) return false;
    const bool stood = kit::SettleOutcome(run.outcome, run.failedLine,
                                          {kConfirmFailed, records::kUpdateFailedBox, kit::kLineTakenTail},
                                          [this, &orderNo] { loadOrder(orderNo); });
    if (!stood) return false;
    const std::string confirmed = output_->IIndexArray;
    refillOrderList();
    loadOrder(orderNo);
    if (frame::program().settings.text("OUTSHOWSET", "OUTLABEL") == "2" && !newLines_.empty()) {
        output_->IIndexArray = confirmed;
        PrintUrgentResultLabels();
    }
    return true;
}

// The lines listed in IIndexArray, of the order in the box.
void Frm_OPlanFact::PrintUrgentResultLabels()
{
    output_->OrderNo = order_->box().currentText().toStdString();
    output_->IIndex = -1;
    if (output_->IIndexArray.empty() || output_->GetPrintList(false, true, true) < 1) {
        frame::WarningBox(kNothingToLabel);
        return;
    }
    if (!frame::ConfirmBox(kLabelQuestion)) return;
    const std::optional<std::string> format = kit::FormatFileOfKey("OutputResultLabel");
    if (!format) return;
    ui_->print.setEnabled(false);
    output_->PrintFact(frame::program().paths.queryResultFile, *format);
    ui_->print.setEnabled(true);
}

}  // namespace goodsout
