// Goods-in results saved and confirmed: what a line without lots and a
// lot-managed line write, and what stops a confirmation before anything is
// written.
#include "warehouse/goodsin/input.h"

#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/text.h"

#include <algorithm>

namespace goodsin {

namespace {

using goodslines::EnteredLine;
using goodslines::EnteredLot;
using goodslines::EnteredResults;

constexpr const char* kLotWithoutCell = "棚番号が入力されていなので、実績登録は出来ません。";
constexpr const char* kUrgentLinesWithoutCell = "棚番号が入力されていないので、次の行は登録されません。";
// A lot-managed line is written through its lots: without one taken it
// writes nothing, and is named so that it does not vanish unseen.
constexpr const char* kUrgentLinesWithoutLots = "ロットが入力されていないので、次の行は登録されません。";
constexpr const char* kTrackedWithoutLot =
    "ロットNoが入力されていないので、実績登録は出来ません。ロットNoを入力してください。";

bool booked(const EnteredLot& lot)
{
    return lot.ticked && lot.real > 0;
}

// An entered lot as it is booked: its result at its own place, its row
// numbered as it is written.
Cls_Input::ResultLot resultLot(const EnteredLot& lot)
{
    return {.lotNo = lot.lotNo,
            .subIndex = 0,
            .quantity = lot.real,
            .stockNo = lot.stockNo,
            .cellNo = lot.cellNo,
            .mixNo = lot.mixNo,
            .period = lot.period,
            .denote = lot.denote};
}

}  // namespace

// A counted lot with a result but no cell cannot be booked, nor one
// without a number on a lot-tracked line (its stock could never be told
// apart): either stops the whole confirmation before anything is written.
// Lots left without a cell that would not be booked anyway are named, one
// message each, and pass.
std::string Cls_Input::confirmRefusal(const EnteredResults&, const EnteredLine& line,
                                      goodslines::ResultsProgress& progress)
{
    if (!line.lotRows) return {};
    for (const EnteredLot& lot : line.lots)
        if (booked(lot) && lot.cellNo.empty())
            return values::UserFieldCaption(std::string(kLotWithoutCell) + "\rロットNo:[" + lot.lotNo + "] 倉庫No:[" +
                                            lot.stockNo + "] 棚番:[" + lot.cellNo + "]");
    if (line.tracked)
        for (const EnteredLot& lot : line.lots)
            if (booked(lot) && platform::vb::Trim(lot.lotNo).empty())
                return values::UserFieldCaption(std::string(kTrackedWithoutLot) + "\r" + resultLineName(line, nullptr));
    for (const EnteredLot& lot : line.lots)
        if (lot.cellNo.empty()) progress.note(kLotWithoutCell);
    return {};
}

std::int32_t Cls_Input::writeResult(const EnteredResults& results, const EnteredLine& line, ResultPass pass)
{
    takeLine(results, line);
    return pass == ResultPass::Save ? saveResult(line) : confirmResult(line);
}

// A lot-managed line is written anew from its live lots. A line whose
// rows went to a terminal or were finished since it was read is left to
// them.
std::int32_t Cls_Input::saveResult(const EnteredLine& line)
{
    if (!line.lotRows) return writeSavedRow(line);
    const std::int32_t deleted = DeleteSavedLine();
    if (deleted != 1) return deleted;
    return writeSavedLots(line);
}

// A line without lots is booked as one lot at its cell (none: passed
// over); a lot-managed line books each counted lot with a cell and a
// result, under the row number it was recorded with, and is finished when
// one was booked. A line a terminal took since it was read is left to it.
std::int32_t Cls_Input::confirmResult(const EnteredLine& line)
{
    const std::string loaded = platform::vb::Trim(line.status);
    std::vector<ResultLot> lots;
    if (!line.lotRows) {
        if (line.cellNo.empty()) return 1;
        Status = loaded > "3" ? "5" : "3";
        lots.push_back({.lotNo = LotNo, .subIndex = 1, .quantity = RealNum});
    } else {
        for (const EnteredLot& lot : line.lots) {
            if (lot.cellNo.empty() || !booked(lot)) continue;
            lots.push_back(resultLot(lot));
        }
        if (lots.empty()) return 1;
        Status = "3";
    }
    const std::int32_t held = HoldSavedLine(loaded);
    if (held != 1) return held;
    return ConfirmResult(lots);
}

// A lot-managed line's lots each need a cell before any line is written
// (every lot of the line, taken or not, as the rule has it); a line
// without lots and without a cell is passed over, and the lines passed
// over are named in one note, so that no typed line vanishes unseen.
std::int32_t Cls_Input::GetReceivedLotsOfOrder(std::int16_t urgent)
{
    static constexpr const char* kReceivedLotsOfOrder =
        "SELECT indexno, lotno, cell_no, N(realnum) AS realnum, status, stock_no, period, item_code, item_type "
        "FROM t_input_detail WHERE orderno = ? AND typeflag = ? ORDER BY indexno, subindex, lotno";
    return guarded("GetReceivedLotsOfOrder", [&] {
        return toResultFile(frame::forms().expand(kReceivedLotsOfOrder),
                            {OrderNo, urgent != 0 ? goodslines::kUrgentLine : goodslines::kPlannedLine});
    });
}

goodslines::ResultsOutcome Cls_Input::ConfirmUrgentLines(const EnteredResults& results,
                                                         goodslines::ResultsProgress* progress)
{
    goodslines::ResultsProgress silent;
    goodslines::ResultsProgress& told = progress ? *progress : silent;
    goodslines::ResultsOutcome outcome;
    std::string passedOver, withoutLots;
    for (std::size_t i = 0; i < results.lines.size(); ++i) {
        const EnteredLine& line = results.lines[i];
        if (line.lotRows) {
            const bool taken = std::any_of(line.lots.begin(), line.lots.end(),
                                           [](const EnteredLot& lot) { return lot.ticked && lot.real != 0; });
            if (!taken) withoutLots += "\r" + resultLineName(line, nullptr);
            for (const EnteredLot& lot : line.lots) {
                if (!lot.cellNo.empty()) continue;
                outcome.ended = goodslines::ResultsOutcome::Ended::Refused;
                outcome.line = i;
                outcome.lineName = resultLineName(line, nullptr);
                outcome.refusal = std::string(kLotWithoutCell) + "\r" + resultLineName(line, &lot.lotNo);
                return outcome;
            }
        } else if (line.cellNo.empty()) {
            passedOver += "\r" + resultLineName(line, nullptr);
        }
        told.checked(i);
    }
    if (!passedOver.empty()) told.note(kUrgentLinesWithoutCell + passedOver);
    if (!withoutLots.empty()) told.note(kUrgentLinesWithoutLots + withoutLots);
    outcome = writeWhole(results.lines, [&](const EnteredLine& line) { return confirmUrgent(results, line); }, told);
    // The line's own row has no lot: the line alone names it then.
    if (outcome.ended != goodslines::ResultsOutcome::Ended::Written && outcome.line < results.lines.size())
        outcome.lineName = resultLineName(results.lines[outcome.line], LotNo.empty() ? nullptr : &LotNo);
    return outcome;
}

std::int32_t Cls_Input::confirmUrgent(const EnteredResults& results, const EnteredLine& line)
{
    if (!line.lotRows && line.cellNo.empty()) return 1;
    takeLine(results, line);
    std::vector<ResultLot> lots;
    for (const EnteredLot& lot : line.lots) {
        if (!lot.ticked) continue;
        lots.push_back(resultLot(lot));
    }
    const std::int32_t written = ConfirmUrgentLine(lots, line.lotRows);
    return written == 0 ? 1 : written;
}

// The line row of a lot-managed line carries the line's own warehouse,
// cell, slot and expiry, whichever lot was written last. A lot of 0 is
// neither recorded nor booked: it would only leave an empty stock row.
std::int32_t Cls_Input::ConfirmUrgentLine(const std::vector<ResultLot>& lots, bool lotManaged)
{
    return guardedAs<std::int32_t>("ConfirmUrgentLine", records::kFailed, [&]() -> std::int32_t {
        std::vector<const ResultLot*> counted;
        double total = 0;
        for (const ResultLot& lot : lots) {
            if (lot.quantity == 0) continue;
            counted.push_back(&lot);
            total += lot.quantity;
        }
        if (lotManaged && counted.empty()) return 0;
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        IIndex = GetMaxIndex();
        if (IIndex == 0) return records::kFailed;
        const std::string stockNo = StockNo, cellNo = CellNo, mixNo = MixNo, period = Period;
        if (!lotManaged) {
            RealNum = DenoteNum = values::RoundQty(RealNum, 0);
            sub_index = 1;
            if (AddNew_A() != 1) return records::kFailed;
            if (RealNum != 0 && (AddNew_B(true) != 1 || TotalUpd() != 1)) return records::kFailed;
        } else {
            sub_index = 0;
            for (const ResultLot* lot : counted) {
                LotNo = lot->lotNo;
                StockNo = lot->stockNo;
                CellNo = lot->cellNo;
                MixNo = lot->mixNo;
                Period = lot->period;
                RealNum = DenoteNum = lot->quantity;
                ++sub_index;
                if (AddNew_B(true) != 1 || TotalUpd() != 1) return records::kFailed;
            }
            LotNo.clear();
            StockNo = stockNo;
            CellNo = cellNo;
            MixNo = mixNo;
            Period = period;
            RealNum = DenoteNum = values::RoundQty(total, 0);
            if (AddNew_A() != 1) return records::kFailed;
        }
        // A part that failed without a statement failing (a trapped fault)
        // must not commit the rest: the scope ends without Commit.
        if (!scope.ok()) return records::kFailed;
        return scope.Commit() ? 1 : records::kFailed;
    });
}

}  // namespace goodsin
