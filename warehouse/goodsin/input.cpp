// The goods-in record's line writes: planned and urgent lines, the row
// without lot of a split line, and the checks and deletes of whole orders.
#include "warehouse/goodsin/input.h"

#include "warehouse/frame/program.h"
#include "warehouse/users/person.h"

namespace goodsin {
namespace {

using frame::DialectSql;
using frame::SqlParams;

const DialectSql kAddPlanned{
    "INSERT INTO t_input (orderno, groupno, indexno, orderdate, supply_code, lotno, period, item_code, item_type, "
    "stock_no, cell_no, mix_no, denotenum, reason_code, memo1, memo2, memo3, memo4, status, procflag, typeflag) "
    "VALUES (?, ?, CAST(? AS integer), CAST(? AS timestamp), ?, ?, ?, ?, ?, ?, ?, ?, CAST(? AS numeric), ?, ?, ?, ?, "
    "?, '0', ?, '0')",
    "INSERT INTO t_input (orderno, groupno, indexno, orderdate, supply_code, lotno, period, item_code, item_type, "
    "stock_no, cell_no, mix_no, denotenum, reason_code, memo1, memo2, memo3, memo4, status, procflag, typeflag) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', ?, '0')"};
const DialectSql kAddPlannedReceived{
    "INSERT INTO t_input (orderno, groupno, indexno, orderdate, supply_code, lotno, period, item_code, item_type, "
    "stock_no, cell_no, mix_no, denotenum, realnum, reason_code, memo1, memo2, memo3, memo4, status, procflag, "
    "typeflag) VALUES (?, ?, CAST(? AS integer), CAST(? AS timestamp), ?, ?, ?, ?, ?, ?, ?, ?, CAST(? AS numeric), "
    "CAST(? AS numeric), ?, ?, ?, ?, ?, '0', ?, '0')",
    "INSERT INTO t_input (orderno, groupno, indexno, orderdate, supply_code, lotno, period, item_code, item_type, "
    "stock_no, cell_no, mix_no, denotenum, realnum, reason_code, memo1, memo2, memo3, memo4, status, procflag, "
    "typeflag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', ?, '0')"};
// The result time is the call's, with one blank between date and time so
// that result times sort and compare as times on both databases.
const DialectSql kAddUrgent{
    "INSERT INTO t_input (orderno, groupno, indexno, orderdate, supply_code, lotno, period, item_code, item_type, "
    "stock_no, cell_no, mix_no, denotenum, reason_code, memo1, memo2, memo3, memo4, status, typeflag, realdate, "
    "realnum, operateid, procflag) VALUES (?, ?, CAST(? AS integer), CAST(? AS timestamp), ?, ?, ?, ?, ?, ?, ?, ?, "
    "CAST(? AS numeric), ?, ?, ?, ?, ?, '3', '2', CAST(? AS timestamp), CAST(? AS numeric), ?, '1')",
    "INSERT INTO t_input (orderno, groupno, indexno, orderdate, supply_code, lotno, period, item_code, item_type, "
    "stock_no, cell_no, mix_no, denotenum, reason_code, memo1, memo2, memo3, memo4, status, typeflag, realdate, "
    "realnum, operateid, procflag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '3', '2', ?, ?, ?, "
    "'1')"};

const DialectSql kRowWithoutLot{
    "SELECT orderno FROM t_input WHERE orderno = ? AND indexno = CAST(? AS integer) AND lotno = '' "
    "AND typeflag = '0'",
    "SELECT orderno FROM t_input WHERE orderno = ? AND indexno = ? AND lotno = '' AND typeflag = '0'"};
const DialectSql kAddToRowWithoutLot{
    "UPDATE t_input SET denotenum = coalesce(denotenum, 0) + CAST(? AS numeric) WHERE orderno = ? "
    "AND indexno = CAST(? AS integer) AND lotno = '' AND typeflag = '0'",
    "UPDATE t_input SET denotenum = coalesce(denotenum, 0) + ? WHERE orderno = ? AND indexno = ? AND lotno = '' "
    "AND typeflag = '0'"};
const DialectSql kAddBothToRowWithoutLot{
    "UPDATE t_input SET denotenum = coalesce(denotenum, 0) + CAST(? AS numeric), "
    "realnum = coalesce(realnum, 0) + CAST(? AS numeric) WHERE orderno = ? AND indexno = CAST(? AS integer) "
    "AND lotno = '' AND typeflag = '0'",
    "UPDATE t_input SET denotenum = coalesce(denotenum, 0) + ?, realnum = coalesce(realnum, 0) + ? "
    "WHERE orderno = ? AND indexno = ? AND lotno = '' AND typeflag = '0'"};

const DialectSql kTouchedPlannedRow{
    "SELECT orderno FROM t_input WHERE orderno = ? AND typeflag = '0' AND status <> '0'",
    "SELECT orderno FROM t_input WHERE orderno = ? AND typeflag = '0' AND status <> '0'"};
const DialectSql kDeleteUntouchedOrder{
    "DELETE FROM t_input WHERE orderno = ? AND typeflag = '0' AND NOT EXISTS (SELECT 1 FROM t_input x "
    "WHERE x.orderno = ? AND x.typeflag = '0' AND x.status <> '0')",
    "DELETE FROM t_input WHERE orderno = ? AND typeflag = '0' AND NOT EXISTS (SELECT 1 FROM t_input x "
    "WHERE x.orderno = ? AND x.typeflag = '0' AND x.status <> '0')"};
const DialectSql kLotOfOne{
    "SELECT orderno FROM t_input WHERE orderno = ? AND indexno = CAST(? AS integer) AND lotno = ? "
    "AND realnum = 1 AND typeflag = '0'",
    "SELECT orderno FROM t_input WHERE orderno = ? AND indexno = ? AND lotno = ? AND realnum = 1 AND typeflag = '0'"};
const DialectSql kLineTaken{"SELECT orderno FROM t_input WHERE orderno = ? AND indexno = CAST(? AS integer)",
                            "SELECT orderno FROM t_input WHERE orderno = ? AND indexno = ?"};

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

// The columns every line insert starts with, orderno to denotenum.
frame::SqlParams Cls_Input::lineValues() const
{
    return {OrderNo,   GroupNo,   line(),  when(OrderDate), Supply_Code, LotNo,         Period,
            Item_Code, Item_Type, StockNo, CellNo,          MixNo,       num(DenoteNum)};
}

std::int32_t Cls_Input::probeToProgramFile(const std::string& sql, const frame::SqlParams& params) const
{
    return frame::RunSql(connection_, sql, params, frame::program().paths.queryResultFile, frame::kResultFile);
}

std::int32_t Cls_Input::AddNew(bool DenoteOrReal)
{
    return guardedAs<std::int32_t>("AddNew", 0, [&] {
        SqlParams p = lineValues();
        if (DenoteOrReal) p.push_back(num(RealNum));
        for (const std::string* v : {&Reason_Code, &memo1, &Memo2, &Memo3, &Memo4, &ProcFlag}) p.push_back(*v);
        return execute((DenoteOrReal ? kAddPlannedReceived : kAddPlanned).text(), p) ? 1 : records::kFailed;
    });
}

std::int32_t Cls_Input::AddNullLotNo(bool DenoteOrReal)
{
    guardedAs<std::int32_t>("AddNullLotNo", 0, [&] {
        if (probeToProgramFile(kRowWithoutLot.text(), {OrderNo, line()}) < 1) {
            LotNo.clear();
            return AddNew(DenoteOrReal);
        }
        if (DenoteOrReal)
            return execute(kAddBothToRowWithoutLot.text(), {num(DenoteNum), num(RealNum), OrderNo, line()}) ? 1 : -1;
        return execute(kAddToRowWithoutLot.text(), {num(DenoteNum), OrderNo, line()}) ? 1 : -1;
    });
    return 0;
}

std::int32_t Cls_Input::AddNew_A(const std::string&)
{
    return guardedAs<std::int32_t>("AddNew_A", 0, [&] {
        SqlParams p = lineValues();
        for (const std::string* v : {&Reason_Code, &memo1, &Memo2, &Memo3, &Memo4}) p.push_back(*v);
        p.push_back(frame::NowText());
        p.push_back(num(RealNum));
        p.push_back(users::loginUser().id);
        return execute(kAddUrgent.text(), p) ? 1 : records::kFailed;
    });
}

bool Cls_Input::CheckOrdStatus()
{
    return guardedAs<bool>("CheckOrdStatus", false,
                           [&] { return probeToProgramFile(kTouchedPlannedRow.text(), {OrderNo}) == 0; });
}

std::int32_t Cls_Input::DeleteOrd()
{
    guardedAs<bool>("DeleteOrd", false, [&] { return execute(kDeleteUntouchedOrder.text(), {OrderNo, OrderNo}); });
    return 0;
}

std::int32_t Cls_Input::ChkIsExsit()
{
    return guardedAs<std::int32_t>("ChkIsExsit", 0, [&] {
        return anyRow(kLotOfOne.text(), {OrderNo, line(), LotNo}) > 0 ? 1 : -1;
    });
}

std::int32_t Cls_Input::ChkIndex()
{
    // A look-up that fails answers "taken": a number is only offered when
    // it is known to be free.
    return guardedAs<std::int32_t>("ChkIndex", 0, [&] {
        return anyRow(kLineTaken.text(), {OrderNo, line()}) == 0 ? 1 : -1;
    });
}

}  // namespace goodsin
