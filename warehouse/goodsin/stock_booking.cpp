// The goods-in record's stock booking: received lots into their stock rows
// of t_detail, found by warehouse, cell, item, type and lot. Each booking is
// one statement on the stock rows' unique key, so that the terminal server
// booking the same lot at the same time adds to the same row and neither
// receipt is lost.
#include "warehouse/goodsin/input.h"

#include "warehouse/frame/program.h"
#include "wmscore/stockrows/stock_rows.h"

namespace goodsin {
namespace {

using frame::DialectSql;

// A new row takes the result date as its first and last receipt; a row that
// never had a first receipt date gets the booking time; an expiry given
// replaces the row's, a blank one keeps it. The file database keeps dates
// as texts and may hold a blank one, which counts as none; the server's
// timestamp read as text is never blank, so the one test serves both.
const DialectSql kBookReceipt = frame::same(
    "INSERT INTO t_detail AS d (stock_no, cellno, item_code, item_type, realnum, innum, lastindate, firstindate, "
    "lotno, period) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (stock_no, cellno, item_code, item_type, lotno) "
    "DO UPDATE SET realnum = coalesce(d.realnum, 0) + EXCLUDED.realnum, innum = coalesce(d.innum, 0) + EXCLUDED.innum, "
    "lastindate = EXCLUDED.lastindate, updatedate = ?, "
    "firstindate = CASE WHEN trim(coalesce(CAST(d.firstindate AS text), '')) = '' THEN ? ELSE d.firstindate END, "
    "period = CASE WHEN trim(coalesce(EXCLUDED.period, '')) <> '' THEN EXCLUDED.period ELSE d.period END");
const DialectSql kSetPeriod = frame::same(
    "UPDATE t_detail SET period = ?, updatedate = ? WHERE stock_no = ? AND cellno = ? AND item_code = ? "
    "AND item_type = ? AND lotno = ?");
const DialectSql kChangeLot = frame::same(
    "UPDATE t_detail SET updatedate = ?, lotno = ? WHERE stock_no = ? AND cellno = ? AND item_code = ? "
    "AND item_type = ? AND lotno = ?");
const DialectSql kDeleteLotLines = frame::same("DELETE FROM t_input WHERE orderno = ? AND indexno = ? AND lotno = ?");
const DialectSql kDeleteEmptyStock = frame::same(
    "DELETE FROM t_detail WHERE stock_no = ? AND cellno = ? AND item_code = ? AND item_type = ? AND lotno = ? "
    "AND coalesce(realnum, 0) = 0");
const DialectSql kStockRow = frame::same(
    "SELECT realnum FROM t_detail WHERE stock_no = ? AND cellno = ? AND item_code = ? AND item_type = ? AND lotno = ?");
const DialectSql kStockType = frame::same("SELECT type FROM t_stock WHERE stockno = ?");

}  // namespace

std::int32_t Cls_Input::TotalUpd()
{
    return guardedAs<std::int32_t>("TotalUpd", 0, [&] {
        const auto received = when(RealDate);
        const frame::SqlValue now = frame::SqlValue::timestamp(frame::NowText()), qty = num(RealNum);
        return execute(frame::sqlText(kBookReceipt),
                       {StockNo, CellNo, Item_Code, Item_Type, qty, qty, received, received, LotNo, Period, now, now})
                   ? 1
                   : records::kFailed;
    });
}

std::int32_t Cls_Input::DetailAdd()
{
    return guardedAs<std::int32_t>("DetailAdd", 0, [&] {
        const frame::SqlValue now = frame::SqlValue::timestamp(frame::NowText());
        const stockrows::Statement add =
            stockrows::addToRow({StockNo, CellNo, Item_Code, Item_Type, LotNo}, *num(RealNum).value, *now.value);
        if (!execute(add.text, add.params)) return records::kFailed;
        execute(frame::sqlText(kSetPeriod), {Period, now, StockNo, CellNo, Item_Code, Item_Type, LotNo});
        return 1;
    });
}

std::int32_t Cls_Input::DetailUpd()
{
    return guardedAs<std::int32_t>("DetailUpd", 0, [&] {
        return execute(frame::sqlText(kChangeLot), {frame::SqlValue::timestamp(frame::NowText()), LotNo, StockNo,
                                                    CellNo, Item_Code, Item_Type, OldLotNo})
                   ? 1
                   : records::kFailed;
    });
}

std::int32_t Cls_Input::DetailDel()
{
    return guardedAs<std::int32_t>("DetailDel", 0, [&] {
        const frame::SqlParams key{StockNo, CellNo, Item_Code, Item_Type, LotNo};
        frame::TransactionScope scope(connection_);
        execute(frame::sqlText(kDeleteLotLines), {OrderNo, line(), LotNo});
        // A stock row that still holds a quantity is goods on the shelf: it
        // stays, and so do the lot's lines.
        if (!execute(frame::sqlText(kDeleteEmptyStock), key) || anyRow(frame::sqlText(kStockRow), key) != 0)
            return records::kFailed;
        return scope.Commit() ? 1 : records::kFailed;
    });
}

std::string Cls_Input::GetStockType()
{
    return guardedText("GetStockType", [&] { return firstField(frame::sqlText(kStockType), {StockNo}); });
}

}  // namespace goodsin
