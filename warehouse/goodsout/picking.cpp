// Where goods-out takes an item from: the warehouses and cells that hold it
// and the first stock row of a lot in the picking order of the item's
// default warehouse (oldest first-in first, newest first, or by cell).
// Every order ends in cell and lot, so that rows alike in the first key
// come out the same on both databases.
#include "warehouse/goodsout/output.h"

#include "warehouse/frame/program.h"

#include <array>

namespace goodsout {
namespace {

using frame::DialectSql;

// The flags of the item's default warehouse, in the master of the order's
// goods kind; of a code with several types or symbols, the first.
const DialectSql kDefaultWarehouseFlags = frame::same(
    "SELECT s.cellflag, s.mixflag, s.fifoflag FROM {master} m JOIN t_stock s ON s.stockno = m.stock_no "
    "WHERE m.code = ? ORDER BY m.{masterkey} LIMIT 1");

// A missing first-in date sorts last in both directions on both databases.
constexpr std::array<const char*, 3> kPickingOrders{{
    " ORDER BY CASE WHEN d.firstindate IS NULL THEN 1 ELSE 0 END, d.firstindate, d.cellno, d.lotno, d.stock_no",
    " ORDER BY CASE WHEN d.firstindate IS NULL THEN 1 ELSE 0 END, d.firstindate DESC, d.cellno, d.lotno, d.stock_no",
    " ORDER BY d.cellno, d.lotno, d.stock_no",
}};
// A code the program does not know: a fixed order all the same.
const char* const kUnknownOrder = " ORDER BY d.stock_no, d.cellno, d.lotno";

// The cast gives the server's time as text; the file database's date is
// text already and keeps it.
const DialectSql kFirstOfLot = frame::same(
    "SELECT d.period, d.stock_no, d.cellno, s.type, CAST(d.firstindate AS varchar(19)) FROM t_detail d "
    "LEFT JOIN t_stock s ON s.stockno = d.stock_no WHERE d.item_code = ? AND d.item_type = ? AND d.lotno = ?");
const DialectSql kStockWarehouses =
    frame::same("SELECT DISTINCT d.stock_no FROM t_detail d WHERE d.item_code = ? AND d.item_type = ?");
const char* const kInUseCell =
    " AND EXISTS (SELECT 1 FROM t_total t WHERE t.stock_no = d.stock_no AND t.cellno = d.cellno "
    "AND t.item_code = d.item_code AND t.item_type = d.item_type AND t.usage = '1')";
const DialectSql kCellWarehouses =
    frame::same("SELECT DISTINCT stock_no FROM t_total WHERE item_code = ? AND item_type = ?");
const DialectSql kDefaultCells = frame::same("SELECT cellno FROM {master} WHERE code = ? ORDER BY {masterkey}");
const DialectSql kLotCells =
    frame::same("SELECT d.cellno, d.lotno FROM t_detail d WHERE d.item_code = ? AND d.lotno = ?");
const DialectSql kLineCells = frame::same(
    "SELECT cell_no, lotno FROM t_output WHERE orderno = ? AND indexno = ? AND item_code = ? ORDER BY cell_no, lotno");

}  // namespace

std::int32_t Cls_Output::pickingOrder(Picking& picking) const
{
    picking.master = GetTargetTable();
    std::string row;
    picking.rows = frame::RunSql(connection_, goodslines::masterSql(kDefaultWarehouseFlags, picking.master),
                                 {Item_Code}, row, frame::kPlainBuffer);
    if (picking.rows < 1) return picking.rows;
    picking.cellFlag = wholeNumber(frame::NthField(row, 1, "\t"));
    wholeNumber(frame::NthField(row, 2, "\t"));  // read with the others; it decides nothing here
    const std::int16_t fifo = wholeNumber(frame::NthField(row, 3, "\t"));
    picking.order = fifo >= 0 && fifo < static_cast<std::int16_t>(kPickingOrders.size())
                        ? kPickingOrders[static_cast<std::size_t>(fifo)]
                        : kUnknownOrder;
    return picking.rows;
}

std::string Cls_Output::GetPeriodData(bool withstock, bool WithCellNo)
{
    return guardedText("GetPeriodData", [&]() -> std::string {
        Picking picking;
        if (pickingOrder(picking) < 1) return {};
        std::string sql = frame::sqlText(kFirstOfLot);
        frame::SqlParams p{Item_Code, Item_Type, LotNo};
        if (withstock) {
            sql += " AND d.stock_no = ?";
            p.push_back(StockNo);
        }
        if (WithCellNo) {
            sql += " AND d.cellno = ?";
            p.push_back(CellNo);
        }
        return firstRow(sql + picking.order + " LIMIT 1", p);
    });
}

Cls_Output::Answer Cls_Output::GetDoubleStockNo(bool GetFirst, bool FromDetail)
{
    return guardedAs<Answer>("GetDoubleStockNo", std::string(), [&]() -> Answer {
        std::string sql = FromDetail ? frame::sqlText(kStockWarehouses) : frame::sqlText(kCellWarehouses);
        if (GetFirst) sql += FromDetail ? kInUseCell : " AND usage = '1'";
        sql += FromDetail ? " ORDER BY d.stock_no" : " ORDER BY stock_no";
        const frame::SqlParams p{Item_Code, Item_Type};
        if (!GetFirst) return toResultFile(sql, p);
        std::string rows;
        if (frame::RunSql(connection_, sql, p, rows, frame::kPlainBuffer) < 1) return std::string();
        return rows;
    });
}

Cls_Output::Answer Cls_Output::GetDoubleCellno(bool GetFirst, bool FromDetail)
{
    // A fault after the flags were asked for answers their count.
    Picking picking;
    const auto answer =
        guardedAs<std::optional<Answer>>("GetDoubleCellno", std::nullopt, [&]() -> std::optional<Answer> {
            if (const std::int32_t found = pickingOrder(picking); found < 1) return Answer{found};
            std::string sql;
            frame::SqlParams p;
            if (picking.cellFlag == 0) {
                sql = goodslines::masterSql(kDefaultCells, picking.master);
                p = {Item_Code};
            } else if (FromDetail) {
                sql = std::string(frame::sqlText(kLotCells)) + picking.order;
                p = {Item_Code, LotNo};
            } else {
                sql = frame::sqlText(kLineCells);
                p = {OrderNo, line(), Item_Code};
            }
            if (GetFirst) return firstRow(sql + " LIMIT 1", p);
            return toResultFile(sql, p);
        });
    return answer ? *answer : Answer{picking.rows};
}

}  // namespace goodsout
