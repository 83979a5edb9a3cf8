// The urgent result screen's confirm: the lines typed on it read whole
// first, then checked and written by the record as one transaction, so
// that a refusal or a failure leaves the tables as they were and the grid
// with what was typed.
#include "iplanfact_tables.h"
#include "platform/vb.h"
#include "warehouse/goodslines/entered_results.h"
#include "warehouse/kit/messages.h"
#include "warehouse/records/record.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

#include <QDateTime>
#include <QPushButton>

namespace goodsin {

using namespace iplanfact;

namespace {

constexpr const char* kConfirmFailed = "緊急入庫実績の確定に失敗しました。何も確定されていません。";

}  // namespace

// A line typed on the screen (not the new-entry row) takes part with the
// live lots of its line, in the list's order; its cells and lots are
// copied before any event can run.
bool Frm_IPlanFact::readNewLine(int row)
{
    const platform::ui::FlexGrid& g = *grid();
    if (!typedLine(row) || lines_->IsNewEntryRow(row) || !lines_->IsGroupHeadRow(row)) return false;
    NewLine line{
        .head = row, .lotRows = IsLotManagedRow(row), .changed = true, .cells = {}, .lots = {}, .lotValues = {}};
    for (int c = 0; c < kCols; ++c) line.cells.push_back(g.textMatrix(row, c));
    if (line.lotRows)
        for (const std::size_t i : LotTable.of(line.cells[kLine])) {
            const LotEntry& e = LotTable[i];
            if (e.Deleted) continue;
            std::string period = e.Period;
            values::NormalizeDateText(period, false);
            std::erase(period, '/');
            line.lots.push_back(i);
            line.lotValues.push_back({.lotNo = e.LotNo,
                                      .ticked = e.Taken,
                                      .denote = e.RealNum,
                                      .real = e.RealNum,
                                      .period = period,
                                      .status = std::to_string(e.Status),
                                      .stockNo = e.StockNo,
                                      .cellNo = e.CellNo,
                                      .mixNo = e.MixNo,
                                      .procFlag = {}});
        }
    newLines_.push_back(std::move(line));
    return true;
}

// The lines as the record takes them: each takes its line number as it
// is written, so the one shown is not passed.
goodslines::EnteredResults Frm_IPlanFact::enteredLines() const
{
    const std::string now = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss").toStdString();
    goodslines::EnteredResults results{.orderNo = LoadedOrderNo(), .realDate = now, .lines = {}};
    for (const NewLine& line : newLines_) {
        const std::vector<std::string>& c = line.cells;
        std::string period = c[kPeriod];
        std::erase(period, '/');
        results.lines.push_back({.no = c[kNo],
                                 .line = 0,
                                 .itemCode = c[kCode],
                                 .itemType = c[kType],
                                 .partner = c[kSupCode],
                                 .reasonCode = c[kReasonCode],
                                 .memo1 = c[kMemo1],
                                 .memo2 = c[kMemo2],
                                 .memo3 = c[kMemo3],
                                 .memo4 = c[kMemo4],
                                 .groupNo = c[kGroup],
                                 .orderDate = now,
                                 .lotNo = c[kLot],
                                 .stockNo = c[kStock],
                                 .cellNo = c[kCell],
                                 .mixNo = c[kMix],
                                 .period = period,
                                 .procFlag = {},
                                 .denote = 0,
                                 .real = values::ToDoubleOrZero(c[kReal]),
                                 .status = c[kStatus],
                                 .tracked = c[kTrack] == "1",
                                 .lotRows = line.lotRows,
                                 .changed = true,
                                 .lots = line.lotValues});
    }
    return results;
}

// The order is loaded again once the lines stand, so that the grid shows
// the line numbers they were stored under.
bool Frm_IPlanFact::SCmd_Confirm_Click()
{
    editors_->closeAll();
    if (!unconfirmed()) return true;
    newLines_.clear();
    const std::string orderNo = LoadedOrderNo();
    const kit::ResultCommand::Run run = goodslines::runWrites(
        *results_, [this](int row) { return readNewLine(row); }, [this] { return enteredLines(); },
        [this](const goodslines::EnteredResults& results, goodslines::ResultsProgress& told) {
            return input_->ConfirmUrgentLines(results, &told);
        });
    if (run.ended != kit::ResultCommand::Ended::Written) return false;
    const bool stood = kit::SettleOutcome(run.outcome, run.failedLine,
                                          {kConfirmFailed, records::kUpdateFailedBox, kit::kLineTakenTail},
                                          [this, &orderNo] { loadOrder(orderNo); });
    if (!stood) return false;
    refillOrderList();
    loadOrder(orderNo);
    return true;
}

}  // namespace goodsin
