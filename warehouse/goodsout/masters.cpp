// The goods-out record's look-ups of masters for the screens' combo boxes:
// parts, destinations and goods-out reasons, a part's name, types, default
// place and lot tracking. The master of the order's goods kind is one of
// the three fixed names.
#include "warehouse/goodsout/output.h"

#include "platform/vb.h"
#include "warehouse/frame/program.h"

namespace goodsout {
namespace {

using frame::DialectSql;
using goodslines::Master;

const DialectSql kDestinations = frame::same("SELECT code, name FROM t_dest ORDER BY code");
const std::string kGoodsOutReasonsText = goodslines::ReasonsQuery(goodslines::kGoodsOutSide);
const DialectSql kGoodsOutReasons = frame::same(kGoodsOutReasonsText.c_str());
const DialectSql kDefaultWarehouse = frame::same("SELECT stock_no FROM {master} WHERE code = ? ORDER BY {masterkey}");
const DialectSql kMasterNames = frame::same("SELECT name FROM {master} WHERE code = ? ORDER BY {masterkey}");
const DialectSql kMasterCodes = frame::same("SELECT DISTINCT code FROM {master} WHERE 1 = 1");
// The part's default place; a lot-tracked part takes the cell of a goods-out
// line of it in that warehouse, the lowest cell first.
const DialectSql kDefaultPlace = frame::same(
    "SELECT i.stock_no, CASE WHEN i.trackflag = '0' THEN i.cellno ELSE o.cell_no END, 1, s.type FROM t_item i "
    "LEFT JOIN t_stock s ON s.stockno = i.stock_no LEFT JOIN t_output o ON o.item_code = i.code "
    "AND o.item_type = i.type AND o.stock_no = i.stock_no WHERE i.code = ? AND i.type = ? ORDER BY o.cell_no LIMIT 1");

}  // namespace

std::int32_t Cls_Output::GetItemData()
{
    return guarded("GetItemData", [&] { return partList(); });
}

std::int32_t Cls_Output::GetItemType()
{
    return guarded("GetItemType", [&] { return partTypes(); });
}

std::int32_t Cls_Output::GetSupply()
{
    return guarded("GetSupply", [&] { return toResultFile(frame::sqlText(kDestinations)); });
}

std::int32_t Cls_Output::GetReasonData()
{
    return guarded("GetReasonData", [&] { return toResultFile(frame::sqlText(kGoodsOutReasons)); });
}

std::int32_t Cls_Output::GetItemCode(const std::string& StockNoText, const std::string& ItemCode, bool FlagSearch)
{
    return guarded("GetItemCode", [&] {
        std::string sql = goodslines::masterSql(kMasterCodes, GetTargetTable());
        frame::SqlParams p;
        if (TargetNo == "0") sql += " AND deleteflag = '0'";
        const std::string stock = frame::NthField(StockNoText, 1, "：");
        if (!stock.empty() && platform::vb::IsNumeric(stock)) {
            sql += " AND stock_no = ?";
            p.push_back(stock);
        }
        if (FlagSearch && !ItemCode.empty()) {
            sql += " AND code >= ?";
            p.push_back(ItemCode);
        }
        return toResultFile(sql + " ORDER BY code LIMIT 500", p);
    });
}

std::string Cls_Output::GetItemName()
{
    return guardedText("GetItemName", [&] {
        const std::string sql = goodslines::masterSql(kMasterNames, GetTargetTable());
        std::string rows;
        const std::int32_t n = frame::RunSql(connection_, sql, {Item_Code}, rows, frame::kPlainBuffer);
        return std::to_string(n) + "：" + (n > 0 ? rows : std::string());
    });
}

std::string Cls_Output::GetStockData()
{
    return guardedText("GetStockData", [&] { return firstRow(frame::sqlText(kDefaultPlace), {Item_Code, Item_Type}); });
}

std::string Cls_Output::GetTrackFlag()
{
    return guardedText("GetTrackFlag", [&]() -> std::string {
        // Goods other than parts are always followed by lot.
        if (GetTargetTable() != Master::Item) return "1";
        return partTrackFlag();
    });
}

std::string Cls_Output::GetStockNo()
{
    return guardedText("GetStockNo", [&]() -> std::string {
        // The first row's warehouse alone: a code of several types lists one
        // per type, and a one-character number must not bring the line
        // break after it.
        return firstRow(goodslines::masterSql(kDefaultWarehouse, GetTargetTable()), {Item_Code}).substr(0, 2);
    });
}

}  // namespace goodsout
