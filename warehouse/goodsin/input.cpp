// The goods-in record's own line writes beside the goods-line base's: the
// delete of an untouched order and the check of a lot of one.
#include "warehouse/goodsin/input.h"

#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/values/text.h"

#include <cstdint>

namespace goodsin {
namespace {

using frame::DialectSql;

const DialectSql kDeleteUntouchedOrder = frame::same(
    "DELETE FROM t_input WHERE orderno = ? AND typeflag = '0' AND NOT EXISTS (SELECT 1 FROM t_input x "
    "WHERE x.orderno = ? AND x.typeflag = '0' AND x.status <> '0')");
const DialectSql kLotOfOne = frame::same(
    "SELECT orderno FROM t_input WHERE orderno = ? AND indexno = ? AND lotno = ? AND realnum = 1 AND typeflag = '0'");
// A lot is found again under the row number it was recorded with, so
// that a second confirmation sets that row instead of adding one; a lot
// new to the line takes the number after the line's highest.
const DialectSql kLotSubIndex = frame::same(
    "SELECT coalesce((SELECT min(subindex) FROM t_input_detail WHERE orderno = ? AND indexno = ? AND typeflag = '0' "
    "AND lotno = ? AND stock_no = ? AND cell_no = ? AND item_code = ? AND item_type = ?), "
    "(SELECT coalesce(max(subindex), 0) + 1 FROM t_input_detail WHERE orderno = ? AND indexno = ?))");
const DialectSql kDeleteSavedLine = frame::same(
    "DELETE FROM t_input WHERE orderno = ? AND indexno = ? AND typeflag = '0' AND NOT EXISTS (SELECT 1 FROM t_input b "
    "WHERE b.orderno = ? AND b.indexno = ? AND b.typeflag = '0' AND COALESCE(NULLIF(b.status, ''), '0') NOT IN "
    "('0', '2'))");
}  // namespace

Cls_Input::Cls_Input() : goodslines::GoodsLine("Cls_Input", goodslines::kGoodsInSide) {}

void Cls_Input::SetSqlFileName(const std::string& path)
{
    resultFile_ = path;
}

void Cls_Input::RestoreSqlFileName()
{
    resultFile_ = frame::program().paths.queryResultFile;
}

std::int32_t Cls_Input::DeleteOrd()
{
    guardedAs<bool>("DeleteOrd", false, [&] {
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        return holdPlannedRows(false) && execute(frame::sqlText(kDeleteUntouchedOrder), {OrderNo, OrderNo}) &&
               scope.Commit();
    });
    return 0;
}

std::int32_t Cls_Input::ConfirmResult(const std::vector<ResultLot>& lots)
{
    return guardedAs<std::int32_t>("ConfirmResult", records::kFailed, [&] {
        frame::TransactionScope scope(connection_);
        bool done = true;
        for (auto lot = lots.begin(); done && lot != lots.end(); ++lot) {
            LotNo = lot->lotNo;
            if (!lot->stockNo.empty()) {
                StockNo = lot->stockNo;
                CellNo = lot->cellNo;
                MixNo = lot->mixNo;
                Period = lot->period;
                DenoteNum = lot->denote;
            }
            // A lot new to the line takes its row number only now, after
            // the lots booked before it took theirs.
            sub_index = lot->subIndex != 0 ? lot->subIndex : LotSubIndex();
            if (sub_index == 0) return records::kFailed;
            // Nothing received is nothing to record or book.
            RealNum = lot->quantity;
            if (lot->quantity != 0) done = AddNew_B(false) == 1 && TotalUpd() == 1;
            RealNum = lot->quantity;
            done = done && Update(3) == 1;
        }
        done = done && SetStatus(Status) == 1;
        // A part that failed without a statement failing (a trapped fault)
        // must not commit the rest: the scope ends without Commit.
        if (!done) return records::kFailed;
        return scope.Commit() ? 1 : records::kFailed;
    });
}

std::int16_t Cls_Input::LotSubIndex()
{
    return guardedAs<std::int16_t>("LotSubIndex", 0, [&]() -> std::int16_t {
        const double number =
            values::ToDoubleOrZero(firstField(frame::sqlText(kLotSubIndex), {OrderNo, line(), LotNo, StockNo, CellNo,
                                                                             Item_Code, Item_Type, OrderNo, line()}));
        if (number < 1 || number > INT16_MAX)
            throw records::RecordFault("ロットの行番号を 1 から 32767 の間で決められません: " + OrderNo);
        return static_cast<std::int16_t>(number);
    });
}

std::int32_t Cls_Input::DeleteSavedLine()
{
    return guardedAs<std::int32_t>("DeleteSavedLine", records::kFailed, [&] {
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        std::int32_t n = holdPlannedRows(true)
                             ? changed(frame::sqlText(kDeleteSavedLine), {OrderNo, line(), OrderNo, line()})
                             : records::kFailed;
        if (!scope.Commit()) n = records::kFailed;
        if (n < 0) {
            frame::ErrorBox(records::kDeleteFailedBox, "");
            return records::kFailed;
        }
        return n > 0 ? 1 : 0;
    });
}

std::int32_t Cls_Input::ChkIsExsit()
{
    return guardedAs<std::int32_t>("ChkIsExsit", 0, [&] {
        return anyRow(frame::sqlText(kLotOfOne), {OrderNo, line(), LotNo}) > 0 ? 1 : -1;
    });
}

}  // namespace goodsin
