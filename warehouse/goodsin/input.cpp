// The goods-in record's own line writes beside the goods-line base's: the
// delete of an untouched order and the check of a lot of one.
#include "warehouse/goodsin/input.h"

#include "warehouse/frame/program.h"

namespace goodsin {
namespace {

using frame::DialectSql;

const DialectSql kDeleteUntouchedOrder = frame::same(
    "DELETE FROM t_input WHERE orderno = ? AND typeflag = '0' AND NOT EXISTS (SELECT 1 FROM t_input x "
    "WHERE x.orderno = ? AND x.typeflag = '0' AND x.status <> '0')");
const DialectSql kLotOfOne = frame::same(
    "SELECT orderno FROM t_input WHERE orderno = ? AND indexno = ? AND lotno = ? AND realnum = 1 AND typeflag = '0'");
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
        frame::TransactionScope scope(connection_);
        return holdPlannedRows(false) && execute(kDeleteUntouchedOrder.text(), {OrderNo, OrderNo}) && scope.Commit();
    });
    return 0;
}

std::int32_t Cls_Input::ChkIsExsit()
{
    return guardedAs<std::int32_t>("ChkIsExsit", 0, [&] {
        return anyRow(kLotOfOne.text(), {OrderNo, line(), LotNo}) > 0 ? 1 : -1;
    });
}

}  // namespace goodsin
