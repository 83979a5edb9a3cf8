// Goods-in results saved and confirmed: what a line without lots and a
// lot-managed line write, and what stops a confirmation before anything is
// written.
#include "warehouse/goodsin/input.h"

#include "platform/vb.h"
#include "warehouse/values/captions.h"

namespace goodsin {

namespace {

using goodslines::EnteredLine;
using goodslines::EnteredLot;
using goodslines::EnteredResults;

constexpr const char* kLotWithoutCell = "棚番号が入力されていなので、実績登録は出来ません。";
constexpr const char* kTrackedWithoutLot =
    "ロットNoが入力されていないので、実績登録は出来ません。ロットNoを入力してください。";

bool booked(const EnteredLot& lot)
{
    return lot.ticked && lot.real > 0;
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
            lots.push_back({.lotNo = lot.lotNo,
                            .subIndex = 0,
                            .quantity = lot.real,
                            .stockNo = lot.stockNo,
                            .cellNo = lot.cellNo,
                            .mixNo = lot.mixNo,
                            .period = lot.period,
                            .denote = lot.denote});
        }
        if (lots.empty()) return 1;
        Status = "3";
    }
    const std::int32_t held = HoldSavedLine(loaded);
    if (held != 1) return held;
    return ConfirmResult(lots);
}

}  // namespace goodsin
