// The goods-out record's look-ups of lines and stock: the order numbers of
// a kind, a lot list of one cell, a line's date, status and quantities, and
// the small values of a warehouse and a part's default place.
#include "warehouse/goodsout/output.h"

#include "warehouse/frame/program.h"

#include <charconv>
#include <cmath>

namespace goodsout {
namespace {

using frame::DialectSql;

const DialectSql kOrdersOfKind =
    frame::same("SELECT DISTINCT orderno FROM t_output WHERE typeflag = ? ORDER BY orderno");
// Lot, an empty column the screens fill, quantity on hand; by lot so that
// both databases list the same.
const DialectSql kCellLots = frame::same(
    "SELECT lotno, '' AS blank, realnum FROM t_detail WHERE item_code = ? AND item_type = ? AND stock_no = ? "
    "AND cellno = ? ORDER BY lotno");
// The cast gives the server's time as text; the file database's date is
// text already and keeps it.
const DialectSql kOrderDate = frame::same(
    "SELECT CAST(orderdate AS varchar(19)) FROM t_output WHERE orderno = ? AND typeflag = '0' "
    "ORDER BY indexno LIMIT 1");
const DialectSql kLineStatuses =
    frame::same("SELECT status FROM t_output WHERE orderno = ? AND indexno = ? AND typeflag = ?");
const DialectSql kOpenCount = frame::same("SELECT COUNT(*) FROM t_output WHERE status = '1' OR status = '2'");
const DialectSql kLineReal = frame::same("SELECT realnum FROM t_output WHERE orderno = ? AND indexno = ?");
const DialectSql kLineFinishedRows =
    frame::same("SELECT count(*) FROM t_output WHERE orderno = ? AND indexno = ? AND status >= '3'");
const DialectSql kLineDenote =
    frame::same("SELECT denotenum FROM t_output WHERE orderno = ? AND indexno = ? AND item_code = ? AND item_type = ?");
const DialectSql kStockType = frame::same("SELECT type FROM t_stock WHERE stockno = ?");
const DialectSql kDefaultPlace =
    frame::same("SELECT code FROM t_item WHERE code = ? AND type = ? AND stock_no = ? AND cellno = ?");

// The first fields of the rows of a plain-buffer answer.
std::vector<std::string> rowsOf(std::string_view text)
{
    std::vector<std::string> rows;
    for (;;) {
        const std::size_t end = text.find('\n');
        rows.push_back(frame::NthField(text.substr(0, end), 1, "\t"));
        if (end == std::string_view::npos) return rows;
        text.remove_prefix(end + 1);
    }
}

// A quantity read as a whole number, its fraction dropped; 0 when it is
// not a number.
std::int32_t wholeQuantity(const std::string& text)
{
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return 0;
    return static_cast<std::int32_t>(std::trunc(value));
}

}  // namespace

std::int32_t Cls_Output::GetDj(bool TypeFlag)
{
    return guarded("GetDj", [&] {
        return toResultFile(frame::sqlText(kOrdersOfKind),
                            {TypeFlag ? goodslines::kUrgentLine : goodslines::kPlannedLine});
    });
}

std::int32_t Cls_Output::GetOutDat()
{
    return guarded("GetOutDat", [&] {
        return toResultFile(frame::sqlText(kCellLots), {Item_Code, Item_Type, StockNo, CellNo});
    });
}

std::string Cls_Output::GetOrdDate()
{
    return guardedText("GetOrdDate", [&] { return firstField(frame::sqlText(kOrderDate), {OrderNo}); });
}

std::int32_t Cls_Output::GetStatus(bool TypeFlag)
{
    return guardedAs<std::int32_t>("GetStatus", 0, [&] {
        std::string text;
        const std::int32_t n =
            frame::RunSql(connection_, frame::sqlText(kLineStatuses),
                          {OrderNo, line(), TypeFlag ? goodslines::kUrgentLine : goodslines::kPlannedLine}, text,
                          frame::kPlainBuffer);
        if (n < 1) return n;
        const auto statuses = rowsOf(text);
        if (n == 1) {
            Status = std::to_string(wholeNumber(statuses[0]));
            return n;
        }
        bool worked = false, sentOrShipped = false;
        for (const std::string& s : statuses) {
            worked = worked || s == "1" || s == "2" || s >= "3";
            sentOrShipped = sentOrShipped || s == "1" || s >= "3";
        }
        const char code = !worked ? '0' : sentOrShipped ? '3' : '2';
        Status.assign(1, code);
        return n;
    });
}

std::string Cls_Output::GetNumWhenStatusIs1or2()
{
    return guardedText("GetNumWhenStatusIs1or2", [&] { return firstField(frame::sqlText(kOpenCount), {}); });
}

std::int32_t Cls_Output::GetRealNum()
{
    return guardedAs<std::int32_t>("GetRealNum", 0, [&]() -> std::int32_t {
        std::string text;
        const std::int32_t n =
            frame::RunSql(connection_, frame::sqlText(kLineReal), {OrderNo, line()}, text, frame::kPlainBuffer);
        if (n == 1) return wholeQuantity(rowsOf(text)[0]);
        if (n > 1) return wholeQuantity(firstField(frame::sqlText(kLineFinishedRows), {OrderNo, line()}));
        return 0;
    });
}

std::int32_t Cls_Output::GetDenoNum()
{
    return guardedAs<std::int32_t>("GetDenoNum", 0, [&]() -> std::int32_t {
        std::string text;
        const std::int32_t n = frame::RunSql(connection_, frame::sqlText(kLineDenote),
                                             {OrderNo, line(), Item_Code, Item_Type}, text, frame::kPlainBuffer);
        if (n == 1) return wholeQuantity(rowsOf(text)[0]);
        return n > 1 ? n : 0;
    });
}

std::string Cls_Output::GetStockType()
{
    return guardedText("GetStockType", [&] { return firstField(frame::sqlText(kStockType), {StockNo}); });
}

std::string Cls_Output::GetMixNobyStockCell()
{
    return guardedText("GetMixNobyStockCell", [&]() -> std::string {
        return anyRow(frame::sqlText(kDefaultPlace), {Item_Code, Item_Type, StockNo, CellNo}) > 0 ? "1" : "";
    });
}

}  // namespace goodsout
