// The whole-line writes and checks both sides share: planned and urgent
// lines, the row without lot of a split line, the free line number and
// whether an order has been worked.
#include "warehouse/goodslines/goods_line.h"

#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/users/person.h"

#include <array>

namespace goodslines {
namespace {

using frame::DialectSql;
using frame::SqlParams;

const DialectSql kAddPlanned = frame::same(
    "INSERT INTO {lines} (orderno, groupno, indexno, orderdate, {partner}, lotno, period, item_code, item_type, "
    "stock_no, cell_no, mix_no, denotenum, reason_code, memo1, memo2, memo3, memo4, status, procflag, typeflag) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', ?, '0')");
const DialectSql kAddPlannedWithResult = frame::same(
    "INSERT INTO {lines} (orderno, groupno, indexno, orderdate, {partner}, lotno, period, item_code, item_type, "
    "stock_no, cell_no, mix_no, denotenum, realnum, reason_code, memo1, memo2, memo3, memo4, status, procflag, "
    "typeflag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', ?, '0')");
// The result time is the call's, with one blank between date and time so
// that result times sort and compare as times on both databases.
const DialectSql kAddUrgent = frame::same(
    "INSERT INTO {lines} (orderno, groupno, indexno, orderdate, {partner}, lotno, period, item_code, item_type, "
    "stock_no, cell_no, mix_no, denotenum, reason_code, memo1, memo2, memo3, memo4, status, typeflag, realdate, "
    "realnum, operateid, procflag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '3', '2', ?, ?, ?, "
    "'1')");

const DialectSql kRowWithoutLot =
    frame::same("SELECT orderno FROM {lines} WHERE orderno = ? AND indexno = ? AND lotno = '' AND typeflag = '0'");
const DialectSql kAddToRowWithoutLot = frame::same(
    "UPDATE {lines} SET denotenum = coalesce(denotenum, 0) + ?, realnum = coalesce(realnum, 0) + ? "
    "WHERE orderno = ? AND indexno = ? AND lotno = '' AND typeflag = '0'");

const DialectSql kTouchedPlannedRow =
    frame::same("SELECT orderno FROM {lines} WHERE orderno = ? AND typeflag = '0' AND status <> '0'");
const DialectSql kLineTaken = frame::same("SELECT orderno FROM {lines} WHERE orderno = ? AND indexno = ?");

// The completions of a typed prefix by grid column; the prefix is bound
// with LIKE's own characters escaped, so that it matches only itself.
struct Completion {
    std::int16_t column;
    DialectSql sql;
    bool withName;
};
const std::array<Completion, 3> kCompletions{{
    {2, frame::same("SELECT code FROM t_item WHERE deleteflag = '0' AND code LIKE ? ESCAPE '\\' ORDER BY code LIMIT 1"),
     false},
    {8, frame::same("SELECT code, name FROM {partners} WHERE code LIKE ? ESCAPE '\\' ORDER BY code LIMIT 1"), true},
    {12, frame::same("SELECT code, name FROM t_reason WHERE code LIKE ? ESCAPE '\\' ORDER BY code LIMIT 1"), true},
}};

}  // namespace

// The columns every line insert starts with, orderno to denotenum.
SqlParams GoodsLine::lineValues() const
{
    return {OrderNo,   GroupNo,   line(),  when(OrderDate), partnerCode(), LotNo,         Period,
            Item_Code, Item_Type, StockNo, CellNo,          MixNo,         num(DenoteNum)};
}

bool GoodsLine::textsWritable(const char* operation) const
{
    return writable(operation, side_.lines,
                    {{"orderno", OrderNo},
                     {"groupno", GroupNo},
                     {side_.partner, partnerCode()},
                     {"lotno", LotNo},
                     {"period", Period},
                     {"item_code", Item_Code},
                     {"item_type", Item_Type},
                     {"stock_no", StockNo},
                     {"cell_no", CellNo},
                     {"mix_no", MixNo},
                     {"reason_code", Reason_Code},
                     {"memo1", memo1},
                     {"memo2", Memo2},
                     {"memo3", Memo3},
                     {"memo4", Memo4},
                     {"procflag", ProcFlag}});
}

std::int32_t GoodsLine::probeToProgramFile(const std::string& sql, const SqlParams& params) const
{
    return frame::RunSql(connection_, sql, params, frame::program().paths.queryResultFile, frame::kResultFile);
}

std::int32_t GoodsLine::refusedAdd() const
{
    if (side_.boxOnRefusedAdd) frame::ErrorBox(records::kAddFailedBox, "");
    return records::kFailed;
}

std::int32_t GoodsLine::AddNew(bool DenoteOrReal)
{
    return guardedAs<std::int32_t>("AddNew", 0, [&] {
        if (!textsWritable("AddNew")) return records::kFailed;
        SqlParams p = lineValues();
        if (DenoteOrReal) p.push_back(num(RealNum));
        for (const std::string* v : {&Reason_Code, &memo1, &Memo2, &Memo3, &Memo4, &ProcFlag}) p.push_back(*v);
        if (execute(sideSql(DenoteOrReal ? kAddPlannedWithResult : kAddPlanned), p)) return 1;
        return refusedAdd();
    });
}

std::int32_t GoodsLine::AddNew_A()
{
    return guardedAs<std::int32_t>("AddNew_A", 0, [&] {
        if (!textsWritable("AddNew_A")) return records::kFailed;
        SqlParams p = lineValues();
        for (const std::string* v : {&Reason_Code, &memo1, &Memo2, &Memo3, &Memo4}) p.push_back(*v);
        p.push_back(frame::NowText());
        p.push_back(num(RealNum));
        p.push_back(users::loginUser().id);
        if (execute(sideSql(kAddUrgent), p)) return 1;
        return refusedAdd();
    });
}

void GoodsLine::AddNullLotNo(bool DenoteOrReal)
{
    guardedAs<std::int32_t>("AddNullLotNo", 0, [&] {
        if (probeToProgramFile(sideSql(kRowWithoutLot), {OrderNo, line()}) < 1) {
            LotNo.clear();
            return AddNew(DenoteOrReal);
        }
        return execute(sideSql(kAddToRowWithoutLot), {num(DenoteNum), num(DenoteOrReal ? RealNum : 0), OrderNo, line()})
                   ? 1
                   : -1;
    });
}

bool GoodsLine::CheckOrdStatus()
{
    return guardedAs<bool>("CheckOrdStatus", false,
                           [&] { return probeToProgramFile(sideSql(kTouchedPlannedRow), {OrderNo}) == 0; });
}

std::int32_t GoodsLine::ChkIndex()
{
    // A look-up that fails answers "taken": a number is only offered when
    // it is known to be free.
    return guardedAs<std::int32_t>("ChkIndex", 0, [&] {
        return anyRow(sideSql(kLineTaken), {OrderNo, line()}) == 0 ? 1 : -1;
    });
}

std::string GoodsLine::GetCompStr(std::int16_t Col)
{
    return guardedText("GetCompStr", [&]() -> std::string {
        for (const Completion& c : kCompletions) {
            if (c.column != Col) continue;
            const std::string row = firstRow(sideSql(c.sql), {likeEscaped(CompStr) + "%"});
            const std::string code = frame::NthField(row, 1, "\t");
            if (!c.withName || code.empty()) return code;
            return code + "：" + frame::NthField(row, 2, "\t");
        }
        return {};
    });
}

}  // namespace goodslines
