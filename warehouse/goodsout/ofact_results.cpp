// The goods-out result screen's writing: the changed lines saved as
// results and the ticked lines confirmed out of stock, each command over
// the lines read whole first and written as one transaction, so that a
// failure leaves the tables as they were and the grid with its edits.
#include "ofact_tables.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <algorithm>

namespace goodsout {

namespace ui = platform::ui;
using namespace ofact;

namespace {

constexpr const char* kNotInStock = "下記のロットNoが倉庫には存在していません。";
constexpr const char* kExpired = "有効期限が切れました。";
constexpr const char* kShortOfStock = "下記のロットNoの在庫数が出庫数に足りません。";
constexpr const char* kStockUnread = "在庫数を読めませんでした。何も確定されていません。";
constexpr const char* kSaveFailed = "出庫実績の保存に失敗しました。何も保存されていません。";
constexpr const char* kConfirmFailed = "出庫実績の確定に失敗しました。何も確定されていません。";

const std::string kSavedStatus = "2";
const std::string kDoneStatus = "3";

std::int16_t lineNumber(const std::string& text)
{
    return static_cast<std::int16_t>(values::ToLongOrZero(text));
}

}  // namespace

// A line row's line and its live lots, copied, so that nothing an event
// does to the grid or the lot table while the command runs changes what
// it writes. tickedOnly: the lines ticked in column 0 (confirmation), else
// the lines marked changed (save).
bool Frm_OFact::readResultLine(int row, bool tickedOnly)
{
    if (!takesPart(row, tickedOnly)) return false;
    resultLines_.push_back(readLine<LotEntry>(row, IsLotListed(row), LotEntries_));
    return true;
}

void Frm_OFact::fillLineFields(const ResultLine& line, const std::string& realDate)
{
    Cls_Output& out = *output_;
    const auto& c = line.cells;
    out.OrderNo = LoadedOrderNo();
    out.IIndex = lineNumber(c[kLine]);
    out.Item_Code = c[kCode];
    out.Item_Type = c[kType];
    out.StockNo = c[kStock];
    out.CellNo = c[kCell];
    out.RealDate = realDate;
    out.Dest_Code = c[kDestCode];
    out.Reason_Code = c[kReasonCode];
    out.Period = c[kPeriod];
    out.MixNo = c[kMix];
    out.memo1 = c[kMemo1];
    out.Memo2 = c[kMemo2];
    out.Memo3 = c[kMemo3];
    out.Memo4 = c[kMemo4];
    out.ProcFlag = c[kProc];
    // The line's picking group stays with the rows written anew for it.
    out.GroupNo = c[kGroup];
    out.OrderDate = c[kOrderDate];
    out.LotNo = c[kLot];
    out.RealNum = values::ToDoubleOrZero(values::FormatQtyText(c[kReal], 1, values::kPartsQty));
}

void Frm_OFact::fillLotFields(const LotEntry& lot)
{
    Cls_Output& out = *output_;
    out.IIndex = lineNumber(lot.IndexNo);
    out.LotNo = lot.LotNo;
    out.RealNum = lot.Selected ? lot.RealNum : 0;
    out.DenoteNum = lot.DenoteNum;
    out.Period = lot.Period;
    out.StockNo = lot.StockNo;
    out.CellNo = lot.CellNo;
    out.MixNo = lot.MixNo;
    out.ProcFlag = lot.ProcFlag;
}

// A lot-listed line is written anew from its live lots: a lot without a
// number joins the line's row without lot, still unprocessed; the others
// get their own rows, saved, each with its own result. A line is written
// only while its rows still have the status it was read with (or are open
// or saved); a terminal that took it since leaves it to the terminal.
std::int32_t Frm_OFact::saveLine(const ResultLine& line)
{
    Cls_Output& out = *output_;
    fillLineFields(line, actualDate());
    if (!line.lotRows) return kit::WriteSavedRow(out, line.cells[kLot], line.cells[kStatus]);
    if (const std::int32_t held = out.HoldSavedLine(platform::vb::Trim(line.cells[kStatus])); held != 1) return held;
    if (out.Delete() != 1) return -1;
    return kit::WriteSavedLots<Cls_Output, LotEntry>(
        out, line.lotValues, [this](const LotEntry& lot) { fillLotFields(lot); }, kSavedStatus);
}

void Frm_OFact::showSavedLine(const ResultLine& line)
{
    const int r = line.head;
    if (line.lotRows) {
        bool open = false;
        for (std::size_t k = 0; k < line.lots.size(); ++k) {
            const LotEntry& lot = line.lotValues[k];
            const bool numbered = !platform::vb::Trim(lot.LotNo).empty();
            if (!numbered || lot.Status == "0") open = true;
            if (numbered) LotEntries_[line.lots[k]].Status = kSavedStatus;
        }
        showLineSaved(r, line.lots.empty() ? std::nullopt : std::optional<bool>(open));
        return;
    }
    showLineSaved(r, false);
}

std::string Frm_OFact::failedLineName(const kit::ResultCommand::Run& run) const
{
    if (run.outcome == kit::LinesOutcome::Saved || run.lines == 0) return {};
    const ResultLine& line = resultLines_[std::min(run.stoppedAt, run.lines - 1)];
    return resultLineName(line.cells, line.lotRows, output_->LotNo);
}

bool Frm_OFact::SCmd_Confirm_Click()
{
    editors_->closeAll();
    resultLines_.clear();
    const kit::ResultCommand::Run run =
        results_->run(output_->connection(), {
                                                 .read = [this](int row) { return readResultLine(row, false); },
                                                 .check = {},
                                                 .write = [this](std::size_t i) { return saveLine(resultLines_[i]); },
                                             });
    if (run.ended == kit::ResultCommand::Ended::Busy) return false;
    if (!settleSave(run, failedLineName(run), kSaveFailed)) return false;
    for (const ResultLine& line : resultLines_) showSavedLine(line);
    showLinesSaved();
    return true;
}

// One lot to be issued: in stock at its place, not expired, and its stock
// row holding what is still to be booked for it. The refusal names it.
std::string Frm_OFact::checkLot(const std::string& code, const std::string& type, const LotEntry& lot,
                                std::int16_t subIndex)
{
    Cls_Output& out = *output_;
    out.OrderNo = LoadedOrderNo();
    out.IIndex = lineNumber(lot.IndexNo);
    out.subindex = subIndex;
    out.Item_Code = code;
    out.Item_Type = type;
    out.StockNo = lot.StockNo;
    out.CellNo = lot.CellNo;
    out.LotNo = lot.LotNo;
    out.RealNum = lot.RealNum;
    const std::optional<Cls_Output::LotIssueState> state = out.LotIssueCheck();
    if (!state) return kStockUnread;
    const char* failure = nullptr;
    if (!state->inStock)
        failure = kNotInStock;
    else if (state->expired)
        failure = kExpired;
    else if (state->lacking > 0)
        failure = kShortOfStock;
    if (!failure) return {};
    return std::string(failure) + "\rコード：[" + code + "]ロット:[" + lot.LotNo + "] 倉庫:[" + lot.StockNo +
           "] 棚番:[" + lot.CellNo + "]";
}

// The lots a ticked line issues, under the sub-index its booking will use.
std::string Frm_OFact::checkIssue(const ResultLine& line)
{
    const auto& c = line.cells;
    if (!line.lotRows) {
        LotEntry self;
        self.IndexNo = c[kLine];
        self.LotNo = c[kLot];
        self.StockNo = c[kStock];
        self.CellNo = c[kCell];
        self.RealNum = values::ToDoubleOrZero(values::FormatQtyText(c[kReal], 1, values::kPartsQty));
        return checkLot(c[kCode], c[kType], self, 1);
    }
    std::int16_t subIndex = 0;
    for (const LotEntry& lot : line.lotValues) {
        ++subIndex;
        if (!lot.Selected || lot.RealNum <= 0) continue;
        if (std::string refusal = checkLot(c[kCode], c[kType], lot, subIndex); !refusal.empty()) return refusal;
    }
    return {};
}

// Each lot is recorded under its sub-index with its whole quantity on its
// own planned row; the stock gives only what its issue record did not hold
// yet. The line is done once one selected lot was booked. A lot-listed
// line edited since its save is saved first, in the same transaction, so
// that every lot issued has its planned row (a lot added or renumbered on
// the screen has none before). A line a terminal sent, finished or took
// into inspection since it was read is left to it: nothing is booked twice.
std::int32_t Frm_OFact::confirmLine(const ResultLine& line)
{
    Cls_Output& out = *output_;
    const std::string loaded = platform::vb::Trim(line.cells[kStatus]);
    fillLineFields(line, actualDate());
    if (const std::int32_t held = out.HoldSavedLine(loaded); held != 1) return held;
    if (line.lotRows && line.changed) {
        if (const std::int32_t saved = saveLine(line); saved != 1) return saved;
        fillLineFields(line, actualDate());
    }
    if (!line.lotRows) {
        if (out.Update(1) != 1) return -1;
        if (out.SetStatus(loaded > "3" ? "5" : kDoneStatus) != 1) return -1;
        out.subindex = 1;
        if (out.AddNew_B(false) < 0 || out.TotalUpd() != 1) return -1;
        return 1;
    }
    std::int16_t subIndex = 0;
    bool booked = false;
    // Rows the lots' own writes leave behind (a lot not issued, the row
    // without lot) are set done with the line as a whole.
    bool rowsLeft = false;
    for (const LotEntry& lot : line.lotValues) {
        ++subIndex;
        LotEntry entry = lot;
        if (entry.RealNum <= 0) entry.Selected = false;
        fillLotFields(entry);
        out.subindex = subIndex;
        if (entry.Status == "0" && entry.Selected) entry.Status = kSavedStatus;
        const bool issued = entry.Status == kSavedStatus && entry.Selected;
        out.Status = issued ? kDoneStatus : entry.Status;
        const bool numbered = !platform::vb::Trim(entry.LotNo).empty();
        if (numbered && out.Update(3) != 1) return -1;
        if (out.AddNew_B(false) < 0 || out.TotalUpd() != 1) return -1;
        booked = booked || issued;
        rowsLeft = rowsLeft || !issued || !numbered;
    }
    if (booked && rowsLeft && out.SetStatus(kDoneStatus) != 1) return -1;
    return 1;
}

void Frm_OFact::SCmd_Save_Click()
{
    editors_->closeAll();
    if (!frame::ConfirmBox(kit::kConfirmResultsQuestion)) return;
    const std::string orderNo = LoadedOrderNo();
    resultLines_.clear();
    const kit::ResultCommand::Run run = results_->run(
        output_->connection(), {
                                   .read = [this](int row) { return readResultLine(row, true); },
                                   .check = [this](std::size_t i) { return checkIssue(resultLines_[i]); },
                                   .write = [this](std::size_t i) { return confirmLine(resultLines_[i]); },
                               });
    if (run.ended != kit::ResultCommand::Ended::Written) return;
    if (!settleConfirm(run, failedLineName(run), kConfirmFailed, orderNo)) return;
    const std::optional<std::string> lines = labelLines(resultLines_);
    if (!orderNo.empty()) reloadOrder(orderNo);
    const bool labels = frame::program().settings.text("OUTSHOWSET", "OUTLABEL") == "2";
    if (labels && lines) {
        output_->IIndexArray = *lines;
        PrintResultLabels();
    }
    control<QPushButton>("SCmd_Confirm").setEnabled(false);
}

}  // namespace goodsout
