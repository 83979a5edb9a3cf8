// The result entry screen's writing: the changed lines saved as results
// and the chosen lines confirmed into stock, each command over the lines
// read whole first and written as one transaction, so that a failure
// leaves the tables as they were and the grid with its edits.
#include "ifact_tables.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/lot_rows.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <algorithm>

namespace goodsin {

namespace ui = platform::ui;
using namespace ifact;

namespace {

constexpr const char* kLotWithoutCell = "棚番号が入力されていなので、実績登録は出来ません。";
constexpr const char* kTrackedWithoutLot =
    "ロットNoが入力されていないので、実績登録は出来ません。ロットNoを入力してください。";
constexpr const char* kSaveFailed = "入庫実績の保存に失敗しました。何も保存されていません。";
constexpr const char* kConfirmFailed = "入庫実績の確定に失敗しました。何も確定されていません。";

const std::string kSavedStatus = "2";

double number(const std::string& text)
{
    return values::ToDoubleOrZero(text);
}

}  // namespace

// A main row's line and its live lots, copied, so that nothing an event
// does to the grid or the lot table while the command runs changes what
// it writes. chosenOnly: only a line checked in column 0.
bool Frm_IFact::readResultLine(int row, bool chosenOnly)
{
    if (!takesPart(row, chosenOnly)) return false;
    resultLines_.push_back(readLine<LotEntry>(row, IsLotManaged(row), LotTable_));
    return true;
}

void Frm_IFact::fillLineFields(const ResultLine& line)
{
    Cls_Input& in = *input_;
    const auto& c = line.cells;
    in.OrderNo = LoadedOrderNo();
    in.RealDate = actualDate();
    in.IIndex = static_cast<std::int16_t>(values::ToLongOrZero(c[kLine]));
    in.Item_Code = c[kCode];
    in.Item_Type = c[kType];
    in.Supply_Code = c[kSupCode];
    in.Reason_Code = c[kReasonCode];
    in.memo1 = c[kMemo1];
    in.Memo2 = c[kMemo2];
    in.Memo3 = c[kMemo3];
    in.Memo4 = c[kMemo4];
    // The line's picking group stays with the rows written anew for it.
    in.GroupNo = c[kGroup];
    in.OrderDate = c[kOrderDate];
    in.LotNo = c[kLot];
    in.StockNo = c[kStock];
    in.CellNo = c[kCell];
    in.MixNo = c[kMix];
    in.Period = c[kPeriod];
    in.ProcFlag = c[kProc];
    in.DenoteNum = number(c[kDenote]);
    in.RealNum = number(c[kReal]);
}

void Frm_IFact::fillLotFields(const LotEntry& lot)
{
    Cls_Input& in = *input_;
    in.IIndex = static_cast<std::int16_t>(values::ToLongOrZero(lot.IndexNo));
    in.LotNo = lot.LotNo;
    in.DenoteNum = lot.DenoteNum;
    in.Period = lot.Period;
    in.StockNo = lot.StockNo;
    in.CellNo = lot.CellNo;
    in.MixNo = lot.MixNo;
    in.ProcFlag = lot.ProcFlag;
    in.RealNum = lot.Counted ? lot.RealNum : 0;
}

// A lot-managed line is written anew from its live lots: a lot without a
// number joins the line's row without lot, still unprocessed; the others
// get their own rows, saved. A line whose rows went to a terminal or were
// finished since it was read is left to them.
std::int32_t Frm_IFact::saveLine(const ResultLine& line)
{
    Cls_Input& in = *input_;
    fillLineFields(line);
    if (!line.lotRows) {
        in.Status = kSavedStatus;
        return kit::WriteSavedRow(in, line.cells[kLot], line.cells[kStatus]);
    }
    const std::int32_t deleted = in.DeleteSavedLine();
    if (deleted != 1) return deleted;
    return kit::WriteSavedLots<Cls_Input, LotEntry>(
        in, line.lotValues, [this](const LotEntry& lot) { fillLotFields(lot); }, kSavedStatus);
}

// What the grid shows of a line once its save stands.
void Frm_IFact::showSavedLine(const ResultLine& line)
{
    const int r = line.head;
    if (line.lotRows) {
        bool unprocessed = false;
        for (std::size_t k = 0; k < line.lots.size(); ++k) {
            const LotEntry& lot = line.lotValues[k];
            if (platform::vb::Trim(lot.LotNo).empty() || lot.Status == 0) unprocessed = true;
            if (!platform::vb::Trim(lot.LotNo).empty()) LotTable_[line.lots[k]].Status = 2;
        }
        showLineSaved(r, line.lots.empty() ? std::nullopt : std::optional<bool>(unprocessed));
        return;
    }
    showLineSaved(r, false);
}

// The line a walk stopped at, with the lot the record was writing then.
std::string Frm_IFact::failedLineName(const kit::ResultCommand::Run& run) const
{
    if (run.outcome == kit::LinesOutcome::Saved || run.lines == 0) return {};
    const ResultLine& line = resultLines_[std::min(run.stoppedAt, run.lines - 1)];
    return resultLineName(line.cells, line.lotRows, input_->LotNo);
}

bool Frm_IFact::SCmd_Confirm_Click()
{
    editors_->closeAll();
    resultLines_.clear();
    const kit::ResultCommand::Run run =
        results_->run(input_->connection(), {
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

// A counted lot with a result but no cell cannot be booked, nor one
// without a number on a lot-tracked line (its stock could never be told
// apart): either stops the whole confirmation before anything is written.
// Lots left without a cell that would not be booked anyway are named, one
// box each, and pass.
std::string Frm_IFact::confirmRefusal(const ResultLine& line) const
{
    if (!line.lotRows) return {};
    const auto booked = [](const LotEntry& lot) { return lot.Counted && lot.RealNum > 0; };
    for (const LotEntry& lot : line.lotValues)
        if (booked(lot) && lot.CellNo.empty())
            return values::UserFieldCaption(std::string(kLotWithoutCell) + "\rロットNo:[" + lot.LotNo + "] 倉庫No:[" +
                                            lot.StockNo + "] 棚番:[" + lot.CellNo + "]");
    if (line.cells[kTrack] == "1")
        for (const LotEntry& lot : line.lotValues)
            if (booked(lot) && platform::vb::Trim(lot.LotNo).empty())
                return values::UserFieldCaption(std::string(kTrackedWithoutLot) + "\r" +
                                                resultLineName(line.cells, false, ""));
    for (const LotEntry& lot : line.lotValues)
        if (lot.CellNo.empty()) frame::ErrorBox(kLotWithoutCell, "");
    return {};
}

// A line without lots is booked as one lot at its cell (none: passed
// over); a lot-managed line books each counted lot with a cell and a
// result, under the row number it was recorded with, and is finished when
// one was booked. A line a terminal took since it was read is left to it.
std::int32_t Frm_IFact::confirmLine(const ResultLine& line)
{
    Cls_Input& in = *input_;
    fillLineFields(line);
    const std::string loaded = platform::vb::Trim(line.cells[kStatus]);
    std::vector<Cls_Input::ResultLot> lots;
    if (!line.lotRows) {
        if (line.cells[kCell].empty()) return 1;
        in.Status = loaded > "3" ? "5" : "3";
        lots.push_back({.lotNo = in.LotNo, .subIndex = 1, .quantity = in.RealNum});
    } else {
        for (const LotEntry& lot : line.lotValues) {
            const double quantity = lot.Counted && lot.RealNum > 0 ? lot.RealNum : 0;
            if (lot.CellNo.empty() || quantity <= 0) continue;
            lots.push_back({.lotNo = lot.LotNo,
                            .subIndex = 0,
                            .quantity = quantity,
                            .stockNo = lot.StockNo,
                            .cellNo = lot.CellNo,
                            .mixNo = lot.MixNo,
                            .period = lot.Period,
                            .denote = lot.DenoteNum});
        }
        if (lots.empty()) return 1;
        in.Status = "3";
    }
    const std::int32_t held = in.HoldSavedLine(loaded);
    if (held != 1) return held;
    return in.ConfirmResult(lots);
}

void Frm_IFact::SCmd_Save_Click()
{
    editors_->closeAll();
    if (!frame::ConfirmBox(kit::kConfirmResultsQuestion)) return;
    const std::string orderNo = LoadedOrderNo();
    resultLines_.clear();
    const kit::ResultCommand::Run run = results_->run(
        input_->connection(), {
                                  .read = [this](int row) { return readResultLine(row, true); },
                                  .check = [this](std::size_t i) { return confirmRefusal(resultLines_[i]); },
                                  .write = [this](std::size_t i) { return confirmLine(resultLines_[i]); },
                              });
    if (run.ended != kit::ResultCommand::Ended::Written) return;
    if (!settleConfirm(run, failedLineName(run), kConfirmFailed, orderNo)) return;
    const std::optional<std::string> lines = labelLines(resultLines_);
    if (!orderNo.empty()) reloadOrder(orderNo);
    control<QPushButton>("SCmd_Confirm").setEnabled(false);
    const bool labels = frame::program().settings.text("INSHOWSET", "INLABEL") == "2";
    if (labels && lines) {
        input_->IIndexArray = *lines;
        PrintResultLabels(-1);
    }
}

}  // namespace goodsin
