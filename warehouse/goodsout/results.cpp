// Goods-out results saved and confirmed: what a line without lots and a
// lot-listed line write, and the stock checks that stop a confirmation
// before anything is written.
#include "warehouse/goodsout/output.h"

#include "platform/vb.h"

namespace goodsout {

namespace {

using goodslines::EnteredLine;
using goodslines::EnteredLot;
using goodslines::EnteredResults;

constexpr const char* kNotInStock = "下記のロットNoが倉庫には存在していません。";
constexpr const char* kExpired = "有効期限が切れました。";
constexpr const char* kShortOfStock = "下記のロットNoの在庫数が出庫数に足りません。";
constexpr const char* kStockUnread = "在庫数を読めませんでした。何も確定されていません。";

const std::string kOpenStatus = "0";
const std::string kSavedStatus = "2";
const std::string kDoneStatus = "3";

}  // namespace

// One lot to be issued: in stock at its place, not expired, and its stock
// row holding what is still to be booked for it. The refusal names it.
std::string Cls_Output::lotRefusal(const EnteredResults& results, const EnteredLine& line, const EnteredLot& lot,
                                   std::int16_t subIndex)
{
    OrderNo = results.orderNo;
    IIndex = line.line;
    subindex = subIndex;
    Item_Code = line.itemCode;
    Item_Type = line.itemType;
    StockNo = lot.stockNo;
    CellNo = lot.cellNo;
    LotNo = lot.lotNo;
    RealNum = lot.real;
    const std::optional<LotIssueState> state = LotIssueCheck();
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

}  // namespace goodsout
