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
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        return holdPlannedRows(false) && execute(frame::sqlText(kDeleteUntouchedOrder), {OrderNo, OrderNo}) &&
               scope.Commit();
    });
    return 0;
}

Cls_Input::LinesSaved Cls_Input::SaveLines(const std::vector<LineWrite>& lines)
{
    LinesSaved saved;
    frame::TransactionScope scope(connection_, frame::Claim::Write);
    for (; saved.stoppedAt < lines.size(); ++saved.stoppedAt) {
        saved.result = lines[saved.stoppedAt]();
        // A write can answer 1 after a statement of its own failed; the
        // scope knows.
        if (saved.result == 1 && !scope.ok()) saved.result = records::kFailed;
        if (saved.result != 1) return saved;  // the scope rolls back
    }
    if (!scope.Commit()) saved.result = records::kFailed;
    return saved;
}

std::int32_t Cls_Input::ConfirmResult(const std::vector<ResultLot>& lots)
{
    return guardedAs<std::int32_t>("ConfirmResult", records::kFailed, [&] {
        frame::TransactionScope scope(connection_);
        bool done = Update(3) == 1 && SetStatus(Status) == 1;
        for (auto lot = lots.begin(); done && lot != lots.end(); ++lot) {
            if (lot->quantity == 0) continue;  // nothing received to record
            LotNo = lot->lotNo;
            sub_index = lot->subIndex;
            RealNum = lot->quantity;
            done = AddNew_B(false) == 1 && TotalUpd() == 1;
        }
        // A part that failed without a statement failing (a trapped fault)
        // must not commit the rest: the scope ends without Commit.
        if (!done) return records::kFailed;
        return scope.Commit() ? 1 : records::kFailed;
    });
}

std::int32_t Cls_Input::ChkIsExsit()
{
    return guardedAs<std::int32_t>("ChkIsExsit", 0, [&] {
        return anyRow(frame::sqlText(kLotOfOne), {OrderNo, line(), LotNo}) > 0 ? 1 : -1;
    });
}

}  // namespace goodsin
