// Goods-out results saved and confirmed: what a line without lots and a
// lot-listed line write, and the stock checks that stop a confirmation
// before anything is written.
#include "warehouse/goodsout/output.h"

#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/text.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace goodsout {

namespace {

using goodslines::EnteredLine;
using goodslines::EnteredLot;
using goodslines::EnteredResults;

constexpr const char* kNotInStock = "下記のロットNoが倉庫には存在していません。";
constexpr const char* kExpired = "有効期限が切れました。";
constexpr const char* kShortOfStock = "下記のロットNoの在庫数が出庫数に足りません。";
constexpr const char* kStockUnread = "在庫数を読めませんでした。何も確定されていません。";

// The urgent confirm's refusals of one lot, each naming the item by the
// configured caption of its code; the lot or line named after them.
constexpr const char* kChooseLot = "ロットNoを選んでください。";
constexpr const char* kNotStockedTail = "]が在庫ないので，出庫できませんでした。一度入庫してください。";
constexpr const char* kExpiredTail = "]の有効期限が切れましたので，出庫できませんでした。";
constexpr const char* kShortTail = "]の在庫が足りないので，出庫できませんでした。不足数：";
constexpr const char* kUrgentLinesWithoutLots = "ロットが選ばれていないので、次の行は登録されません。";

const std::string kOpenStatus = "0";
const std::string kSavedStatus = "2";
const std::string kDoneStatus = "3";

}  // namespace

std::optional<Cls_Output::LotIssueState> Cls_Output::issueState(const std::string& orderNo, const EnteredLine& line,
                                                                std::int16_t lineNo, const EnteredLot& lot,
                                                                std::int16_t subIndex, double quantity)
{
    OrderNo = orderNo;
    IIndex = lineNo;
    subindex = subIndex;
    Item_Code = line.itemCode;
    Item_Type = line.itemType;
    StockNo = lot.stockNo;
    CellNo = lot.cellNo;
    LotNo = lot.lotNo;
    RealNum = quantity;
    return LotIssueCheck();
}

// One lot to be issued: in stock at its place, not expired, and its stock
// row holding what is still to be booked for it. The refusal names it.
std::string Cls_Output::lotRefusal(const EnteredResults& results, const EnteredLine& line, const EnteredLot& lot,
                                   std::int16_t subIndex)
{
    const std::optional<LotIssueState> state = issueState(results.orderNo, line, line.line, lot, subIndex, lot.real);
    if (!state) return kStockUnread;
    const char* failure = nullptr;
    if (!state->inStock)
        failure = kNotInStock;
    else if (state->expired)
        failure = kExpired;
    else if (state->lacking > 0)
        failure = kShortOfStock;
    if (!failure) return {};
    return std::string(failure) + "\rコード：[" + line.itemCode + "]ロット:[" + lot.lotNo + "] 倉庫:[" + lot.stockNo +
           "] 棚番:[" + lot.cellNo + "]";
}

// The lots a line issues, under the sub-index its booking will use.
std::string Cls_Output::confirmRefusal(const EnteredResults& results, const EnteredLine& line,
                                       goodslines::ResultsProgress&)
{
    if (!line.lotRows) {
        const EnteredLot self{
            .lotNo = line.lotNo, .ticked = true, .real = line.real, .stockNo = line.stockNo, .cellNo = line.cellNo};
        return lotRefusal(results, line, self, 1);
    }
    std::int16_t subIndex = 0;
    for (const EnteredLot& lot : line.lots) {
        ++subIndex;
        if (!lot.ticked || lot.real <= 0) continue;
        if (std::string refusal = lotRefusal(results, line, lot, subIndex); !refusal.empty()) return refusal;
    }
    return {};
}

std::int32_t Cls_Output::writeResult(const EnteredResults& results, const EnteredLine& line, ResultPass pass)
{
    return pass == ResultPass::Save ? saveResult(results, line) : confirmResult(results, line);
}

// A lot-listed line is written anew from its lots, each with its own
// result. A line is written only while its rows still have the status it
// was read with (or are open or saved); a terminal that took it since
// leaves it to the terminal.
std::int32_t Cls_Output::saveResult(const EnteredResults& results, const EnteredLine& line)
{
    takeLine(results, line);
    if (!line.lotRows) return writeSavedRow(line);
    if (const std::int32_t held = HoldSavedLine(platform::vb::Trim(line.status)); held != 1) return held;
    if (Delete() != 1) return records::kFailed;
    return writeSavedLots(line);
}

// Each lot is recorded under its sub-index with its whole quantity on its
// own planned row; the stock gives only what its issue record did not hold
// yet. The line is done once one selected lot was booked. A lot-listed
// line edited since its save is saved first, in the same transaction, so
// that every lot issued has its planned row (a lot added or renumbered on
// the screen has none before). A line a terminal sent, finished or took
// into inspection since it was read is left to it: nothing is booked twice.
std::int32_t Cls_Output::confirmResult(const EnteredResults& results, const EnteredLine& line)
{
    const std::string loaded = platform::vb::Trim(line.status);
    takeLine(results, line);
    if (const std::int32_t held = HoldSavedLine(loaded); held != 1) return held;
    if (line.lotRows && line.changed) {
        if (const std::int32_t saved = saveResult(results, line); saved != 1) return saved;
        takeLine(results, line);
    }
    if (!line.lotRows) {
        if (Update(1) != 1) return records::kFailed;
        if (SetStatus(loaded > "3" ? "5" : kDoneStatus) != 1) return records::kFailed;
        subindex = 1;
        if (AddNew_B(false) < 0 || TotalUpd() != 1) return records::kFailed;
        return 1;
    }
    std::int16_t subIndex = 0;
    bool booked = false;
    // Rows the lots' own writes leave behind (a lot not issued, the row
    // without lot) are set done with the line as a whole.
    bool rowsLeft = false;
    for (const EnteredLot& lot : line.lots) {
        ++subIndex;
        EnteredLot entry = lot;
        if (entry.real <= 0) entry.ticked = false;
        takeLot(entry);
        subindex = subIndex;
        if (entry.status == kOpenStatus && entry.ticked) entry.status = kSavedStatus;
        const bool issued = entry.status == kSavedStatus && entry.ticked;
        Status = issued ? kDoneStatus : entry.status;
        const bool numbered = !platform::vb::Trim(entry.lotNo).empty();
        if (numbered && Update(3) != 1) return records::kFailed;
        if (AddNew_B(false) < 0 || TotalUpd() != 1) return records::kFailed;
        booked = booked || issued;
        rowsLeft = rowsLeft || !issued || !numbered;
    }
    if (booked && rowsLeft && SetStatus(kDoneStatus) != 1) return records::kFailed;
    return 1;
}

// The lot's stock row is read with everything the confirm takes from it
// before this lot, so that two lines issuing the same lot cannot book it
// below zero between them. A line without lots is checked under line 0,
// which no stored line has: nothing was recorded for it yet.
std::optional<std::string> Cls_Output::urgentRefusal(const std::string& orderNo, const EnteredLine& line,
                                                     const EnteredLot& lot, double takenBefore)
{
    const std::string name = "\r" + resultLineName(line, &lot.lotNo) + " 倉庫:[" + lot.stockNo + "] 棚番:[" +
                             lot.cellNo + "]";
    if (line.lotRows && (lot.stockNo.empty() || lot.cellNo.empty())) return kChooseLot + name;
    const std::optional<LotIssueState> state = issueState(orderNo, line, 0, lot, 0, takenBefore + lot.real);
    if (!state) return std::nullopt;
    const std::string item = values::MemoWord("ITEMCODE") + "[" + line.itemCode;
    if (!state->inStock) return item + kNotStockedTail + name;
    if (state->expired) return item + kExpiredTail + name;
    if (state->lacking > 0) return item + kShortTail + numberText(state->lacking) + name;
    return std::string();
}

goodslines::ResultsOutcome Cls_Output::ConfirmUrgentLines(const EnteredResults& results,
                                                          goodslines::ResultsProgress* progress)
{
    goodslines::ResultsProgress silent;
    goodslines::ResultsProgress& told = progress ? *progress : silent;
    goodslines::ResultsOutcome outcome;
    IIndexArray.clear();
    // The lines as they are written: a refused line or lot left out.
    std::vector<EnteredLine> kept;
    std::vector<bool> written;
    std::map<std::string, double> taken;  // by stock row, what the lines before take from it
    std::string withoutLots;
    for (std::size_t i = 0; i < results.lines.size(); ++i) {
        const EnteredLine& line = results.lines[i];
        EnteredLine keep = line;
        keep.lots.clear();
        const EnteredLot self{
            .lotNo = line.lotNo, .ticked = true, .real = line.real, .stockNo = line.stockNo, .cellNo = line.cellNo};
        std::vector<EnteredLot> issued;
        if (!line.lotRows) {
            issued.push_back(self);
        } else {
            for (const EnteredLot& lot : line.lots)
                if (lot.ticked && lot.real != 0) issued.push_back(lot);
            if (issued.empty()) withoutLots += "\r" + resultLineName(line, nullptr);
        }
        std::size_t passed = 0;
        for (const EnteredLot& lot : issued) {
            const std::string row =
                lot.stockNo + "\t" + lot.cellNo + "\t" + line.itemCode + "\t" + line.itemType + "\t" + lot.lotNo;
            const std::optional<std::string> refusal = urgentRefusal(results.orderNo, line, lot, taken[row]);
            if (!refusal) {
                outcome.ended = goodslines::ResultsOutcome::Ended::Refused;
                outcome.line = i;
                outcome.lineName = resultLineName(line, &lot.lotNo);
                outcome.refusal = kStockUnread;
                return outcome;
            }
            if (!refusal->empty()) {
                told.note(*refusal);
                continue;
            }
            taken[row] += lot.real;
            ++passed;
            if (line.lotRows) keep.lots.push_back(lot);
        }
        const bool writes = line.lotRows ? !keep.lots.empty() : passed > 0;
        kept.push_back(std::move(keep));
        written.push_back(writes);
        told.checked(i);
    }
    if (!withoutLots.empty()) told.note(kUrgentLinesWithoutLots + withoutLots);
    std::vector<std::int16_t> numbers(kept.size(), 0);
    outcome = writeWhole(
        kept,
        [&](const EnteredLine& line) -> std::int32_t {
            const std::size_t i = static_cast<std::size_t>(&line - kept.data());
            numbers[i] = 0;
            if (!written[i]) return 1;
            takeLine(results, line);
            const std::int32_t done = ConfirmUrgentLine(line.lots, line.lotRows);
            if (done == 1) numbers[i] = IIndex;
            return done == 0 ? 1 : done;
        },
        told);
    if (outcome.ended != goodslines::ResultsOutcome::Ended::Written) return outcome;
    for (std::int16_t n : numbers) {
        if (n == 0) continue;
        if (!IIndexArray.empty()) IIndexArray += ",";
        IIndexArray += std::to_string(n);
    }
    return outcome;
}

std::int32_t Cls_Output::ConfirmUrgentLine(const std::vector<EnteredLot>& lots, bool lotManaged)
{
    return guardedAs<std::int32_t>("ConfirmUrgentLine", records::kFailed, [&]() -> std::int32_t {
        std::vector<const EnteredLot*> counted;
        for (const EnteredLot& lot : lots)
            if (lot.real != 0) counted.push_back(&lot);
        if (lotManaged && counted.empty()) return 0;
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        IIndex = GetMaxIndex();
        if (IIndex == 0) return records::kFailed;
        if (!lotManaged) {
            subindex = 1;
            RealNum = DenoteNum = values::RoundQty(RealNum, 0);
            if (AddNew_A() != 1) return records::kFailed;
            if (RealNum != 0 && (TotalUpd() != 1 || AddNew_B(true) != 1)) return records::kFailed;
        } else {
            const std::string stockNo = StockNo, cellNo = CellNo, period = Period;
            double sum = 0;
            subindex = 0;
            for (const EnteredLot* lot : counted) {
                LotNo = lot->lotNo;
                StockNo = lot->stockNo;
                CellNo = lot->cellNo;
                MixNo = lot->mixNo;
                Period = lot->period;
                RealNum = DenoteNum = lot->real;
                ++subindex;
                if (TotalUpd() != 1 || AddNew_B(true) != 1) return records::kFailed;
                sum += RealNum;
            }
            // The line's row keeps the line's own place and expiry, whichever
            // lot was written last.
            LotNo.clear();
            MixNo.clear();
            StockNo = stockNo;
            CellNo = cellNo;
            Period = period;
            RealNum = DenoteNum = values::RoundQty(sum, 0);
            if (AddNew_A() != 1) return records::kFailed;
        }
        // A part that failed without a statement failing (a trapped fault)
        // must not commit the rest: the scope ends without Commit.
        if (!scope.ok()) return records::kFailed;
        return scope.Commit() ? 1 : records::kFailed;
    });
}

}  // namespace goodsout
