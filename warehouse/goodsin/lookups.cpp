// The goods-in record's look-ups: parts, goods, suppliers and reasons for
// the screens' combo boxes, and single values of one part. A master's name
// comes from the screen and is taken only as one of the three masters; its
// fixed identifier is what enters the statement.
#include "warehouse/goodsin/input.h"

#include "platform/vb.h"
#include "warehouse/frame/program.h"

#include <array>

namespace goodsin {
namespace {

using frame::DialectSql;
using goodslines::Master;

// What the look-ups read of each master: live rows only for parts, and the
// default location, which only parts carry.
struct MasterLookup {
    Master master;
    const char* live;      // a condition that is always there
    const char* location;  // warehouse and cell of the default location
    const char* second;    // the second key, for a stable first row
};
constexpr std::array<MasterLookup, 3> kLookups{{
    {Master::Item, "b.deleteflag = '0'", "b.stock_no, b.cellno", "b.type"},
    {Master::SemiGoods, "1 = 1", "'' AS stock_no, '' AS cellno", "b.symbol"},
    {Master::Goods, "1 = 1", "'' AS stock_no, '' AS cellno", "b.symbol"},
}};

const MasterLookup& lookupOf(Master m)
{
    for (const MasterLookup& l : kLookups)
        if (l.master == m) return l;
    return kLookups[0];
}

const DialectSql kSuppliers = frame::same("SELECT code, name FROM t_supply ORDER BY code");
const std::string kGoodsInReasonsText = goodslines::ReasonsQuery(goodslines::kGoodsInSide);
const DialectSql kGoodsInReasons = frame::same(kGoodsInReasonsText.c_str());
const DialectSql kPartName = frame::same("SELECT name FROM t_item WHERE code = ? AND type = ? AND deleteflag = '0'");
const DialectSql kPartSupplier = frame::same(
    "SELECT i.supply_code, s.name FROM t_item i LEFT JOIN t_supply s ON i.supply_code = s.code "
    "WHERE i.code = ? AND i.type = ?");

std::string trim(const std::string& t)
{
    const std::size_t b = t.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return t.substr(b, t.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace

std::string Cls_Input::countAndValue(const std::string& sql, const frame::SqlParams& params) const
{
    std::string rows;
    const std::int32_t n = frame::RunSql(connection_, sql, params, rows, frame::kPlainBuffer);
    return std::to_string(n) + "：" + (n > 0 ? rows : std::string());
}

std::string Cls_Input::bufferText(const std::string& sql, const frame::SqlParams& params) const
{
    std::string rows;
    if (frame::RunSql(connection_, sql, params, rows, frame::kPlainBuffer) < 1) return {};
    return trim(rows);
}

// The lists of a master's codes and names, at most 500 distinct pairs: for
// parts only the live ones, of the warehouse the combo text begins with
// when that is a number; from a start value when one is given.
std::int32_t Cls_Input::masterList(const char* operation, const std::string& TableName, const std::string& StockNoText,
                                   const std::string* from, const char* columns, const char* fromColumn,
                                   const char* order)
{
    return guarded(operation, [&] {
        const Master m = goodslines::masterNamed(TableName);
        const MasterLookup& l = lookupOf(m);
        std::string sql =
            std::string("SELECT DISTINCT ") + columns + " FROM " + goodslines::masterTable(m) + " b WHERE " + l.live;
        frame::SqlParams p;
        const std::string stock = frame::NthField(StockNoText, 1, "：");
        if (m == Master::Item && !stock.empty() && platform::vb::IsNumeric(stock)) {
            sql += " AND b.stock_no = ?";
            p.push_back(stock);
        }
        if (from && !from->empty()) {
            sql += std::string(" AND ") + fromColumn + " >= ?";
            p.push_back(*from);
        }
        sql += std::string(" ORDER BY ") + order + " LIMIT 500";
        return toResultFile(sql, p);
    });
}

std::int32_t Cls_Input::GetItemData()
{
    return guarded("GetItemData", [&] { return partList(); });
}

std::int32_t Cls_Input::GetItemCode(const std::string& StockNoText, const std::string& ItemCode,
                                    const std::string& TableName, bool FlagSearch)
{
    return masterList("GetItemCode", TableName, StockNoText, FlagSearch ? &ItemCode : nullptr, "b.code, b.name",
                      "b.code", "b.code, b.name");
}

std::int32_t Cls_Input::GetItemName2(const std::string& StockNoText, const std::string&, const std::string& TableName)
{
    return masterList("GetItemName2", TableName, StockNoText, nullptr, "b.name, b.code", "b.code", "b.code, b.name");
}

std::string Cls_Input::GetItemName4(const std::string& TableName, bool FlagSearch)
{
    return std::to_string(masterList("GetItemName4", TableName, {}, FlagSearch ? &Item_Name : nullptr, "b.name, b.code",
                                     "b.name", "b.name, b.code"));
}

std::int32_t Cls_Input::GetItemType()
{
    return guarded("GetItemType", [&] { return partTypes(); });
}

std::string Cls_Input::GetItemName(const std::string& TableName)
{
    return guardedText("GetItemName", [&] {
        const Master m = goodslines::masterNamed(TableName);
        if (m == Master::Item) return countAndValue(frame::sqlText(kPartName), {Item_Code, Item_Type});
        return countAndValue(
            std::string("SELECT name FROM ") + goodslines::masterTable(m) + " WHERE code = ? ORDER BY symbol",
            {Item_Code});
    });
}

std::string Cls_Input::GetItemCode2(const std::string& TableName)
{
    return guardedText("GetItemCode2", [&] {
        const Master m = goodslines::masterNamed(TableName);
        const MasterLookup& l = lookupOf(m);
        // An empty name is the empty pattern, which matches only empty names.
        const std::string pattern = Item_Name.empty() ? std::string() : likeEscaped(Item_Name) + "%";
        std::string sql = std::string("SELECT b.code FROM ") + goodslines::masterTable(m) + " b WHERE " + l.live +
                          " AND b.name LIKE ? ESCAPE '\\'";
        frame::SqlParams p{pattern};
        if (m == Master::Item) {
            sql += " AND b.type = ?";
            p.push_back(Item_Type);
        }
        return bufferText(sql + " ORDER BY b.code LIMIT 1", p);
    });
}

std::string Cls_Input::GetItemContent()
{
    return guardedText("GetItemContent", [&] {
        return countAndValue("SELECT " + frame::forms().numberText("content", 2) +
                                 " FROM t_item WHERE code = ? AND type = ? AND deleteflag = '0'",
                             {Item_Code, Item_Type});
    });
}

std::string Cls_Input::GetItemWeight()
{
    return guardedText("GetItemWeight", [&] {
        return countAndValue("SELECT " + frame::forms().numberText("weight", 3) +
                                 " FROM t_item WHERE code = ? AND type = ? AND deleteflag = '0'",
                             {Item_Code, Item_Type});
    });
}

std::int32_t Cls_Input::GetSupply()
{
    return guarded("GetSupply", [&] { return toResultFile(frame::sqlText(kSuppliers)); });
}

std::int32_t Cls_Input::GetReasonData()
{
    return guarded("GetReasonData", [&] { return toResultFile(frame::sqlText(kGoodsInReasons)); });
}

std::string Cls_Input::GetStockData()
{
    return guardedText("GetStockData", [&] {
        const Master m = GetTargetTable();
        const MasterLookup& l = lookupOf(m);
        return bufferText(std::string("SELECT ") + l.location + ", 1 AS mixno, s.type FROM " +
                              goodslines::masterTable(m) + " b LEFT JOIN t_stock s ON s.stockno = " +
                              (m == Master::Item ? "b.stock_no" : "NULL") + " WHERE b.code = ? ORDER BY " + l.second,
                          {Item_Code});
    });
}

std::string Cls_Input::GetTrackFlag()
{
    return guardedText("GetTrackFlag", [&]() -> std::string {
        // Goods other than parts are always followed by lot.
        if (TargetNo != "0") return "1";
        return partTrackFlag();
    });
}

std::string Cls_Input::GetSupplyData()
{
    return guardedText("GetSupplyData", [&] {
        return bufferText(frame::sqlText(kPartSupplier), {Item_Code, Item_Type});
    });
}

}  // namespace goodsin
