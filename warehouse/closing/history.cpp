#include "warehouse/closing/history.h"

#include "warehouse/closing/monthly.h"
#include "warehouse/frame/database.h"

#include <cctype>

namespace closing {
namespace {

// The row A and what it is shown with: its part (B), reason (C), operator
// (D), destination (E) or supplier (F), product (G), the semi-finished (H)
// or finished goods (J) of its code, its warehouse (I) and its line row
// (K) with that row's reason (L).
#define HISTORY_COLUMNS(DATADATE, REALDATE)                                                                           \
    "SELECT " DATADATE ", " REALDATE                                                                                  \
    ", "                                                                                                              \
    "CASE a.sag_ku WHEN '1' THEN '入庫' WHEN '2' THEN '出庫' WHEN '3' THEN '棚卸' WHEN '4' THEN '配合' END, " \
    "a.item_code, a.item_type, "                                                                                      \
    "CASE WHEN a.sag_ku = '4' OR i.flag1 IS NULL OR i.flag1 = '0' THEN b.name WHEN i.flag1 = '1' THEN h.name "        \
    "WHEN i.flag1 = '2' THEN j.name END, "                                                                            \
    "a.lotno, N(a.realnum), N(a.denotenum), N(a.realnum - a.denotenum), 0, "                                          \
    "CASE a.typeflag WHEN '0' THEN '予約' WHEN '1' THEN '予約外' WHEN '2' THEN '緊急' END, "                   \
    "coalesce(nullif(c.name, ''), l.name), a.orderno, CASE WHEN a.sag_ku = '2' THEN e.name ELSE f.name END, "         \
    "a.goods_code, g.name, a.goods_lotno, d.name, coalesce(nullif(a.memo1, ''), k.memo1), "                           \
    "coalesce(nullif(a.memo2, ''), k.memo2), coalesce(nullif(a.memo3, ''), k.memo3), "                                \
    "coalesce(nullif(a.memo4, ''), k.memo4), b.trackflag, a.indexno, a.sag_ku"
const frame::DialectSql kColumns = {
    HISTORY_COLUMNS("substr(a.datadate, 1, 16)", "to_char(a.realdate, 'YYYY-MM-DD HH24:MI')"),
    HISTORY_COLUMNS("substr(a.datadate, 1, 10)", "strftime('%Y-%m-%d', a.realdate)"),
};
// The tables a row is shown with, each by the alias the columns and the
// criteria name it by.
struct Join {
    char alias;
    const char* sql;
};
constexpr Join kJoins[] = {
    {'b', " LEFT JOIN t_item b ON b.code = a.item_code AND b.type = a.item_type"},
    {'c', " LEFT JOIN t_reason c ON c.code = a.reason_code"},
    {'d', " LEFT JOIN t_person d ON d.id = a.operateid"},
    {'e', " LEFT JOIN t_dest e ON e.code = a.sup_dest_code"},
    {'f', " LEFT JOIN t_supply f ON f.code = a.sup_dest_code"},
    {'g', " LEFT JOIN t_goods g ON g.code = a.goods_code"},
    {'h', " LEFT JOIN t_semigoods h ON h.code = a.item_code"},
    {'i', " LEFT JOIN t_stock i ON i.stockno = a.stock_no"},
    {'j', " LEFT JOIN t_goods j ON j.code = a.item_code"},
    {'k',
     " LEFT JOIN t_history k ON k.orderno = a.orderno AND k.indexno = a.indexno AND k.typeflag = a.typeflag "
     "AND k.sag_ku = a.sag_ku AND k.subindex = 0"},
    {'l', " LEFT JOIN t_reason l ON l.code = k.reason_code"},
};
const frame::DialectSql kRange = frame::same(" WHERE a.realdate >= ? AND a.realdate < ?");

// Whether the text names a column of the alias ("b.name"), so that the
// rows are counted and a page is chosen with only the tables the criteria
// test; the rest is joined to the page's rows alone.
bool names(const std::string& sql, char alias)
{
    for (std::size_t at = sql.find(std::string{alias, '.'}); at != std::string::npos;
         at = sql.find(std::string{alias, '.'}, at + 1))
        if (at == 0 || !(std::isalnum(static_cast<unsigned char>(sql[at - 1])) || sql[at - 1] == '_')) return true;
    return false;
}

std::string joinsFor(const std::string& criteria, bool all)
{
    std::string sql;
    for (const Join& j : kJoins)
        if (all || names(criteria, j.alias)) sql += j.sql;
    return sql;
}

// The result day first; rows of one time in the order they were stored.
const frame::DialectSql kOrder = frame::same(" ORDER BY a.realdate, a.orderno, a.indexno, a.subindex, a.item_code");
const frame::DialectSql kPage = frame::same(" LIMIT ? OFFSET ?");

Day dayOf(const char* what, const std::string& text)
{
    const std::optional<Day> d = ParseDay(text);
    if (!d) throw records::RecordFault(std::string(what) + " \"" + text + "\" は日付ではありません（yyyy-mm-dd）");
    return *d;
}

}  // namespace

Cls_History::Cls_History() : RecordBase("Cls_History") {}

std::int32_t Cls_History::GetDatList()
{
    return guarded("GetDatList", [&] { return run(false, 0); });
}

std::int32_t Cls_History::GetDatCount()
{
    return guarded("GetDatCount", [&] { return run(true, 0); });
}

std::int32_t Cls_History::GetDatPage(std::int32_t page)
{
    return guarded("GetDatPage", [&] { return run(false, page < 1 ? 1 : page); });
}

std::int32_t Cls_History::run(bool count, std::int32_t page)
{
    const dbbridge::odbc::SqlForms forms = frame::forms();
    records::Filters f;
    f.params = {frame::SqlValue::timestamp(DayText(dayOf("開始日", Datadate1)) + " 00:00:00"),
                frame::SqlValue::timestamp(DayText(AddDays(dayOf("終了日", Datadate2), 1)) + " 00:00:00")};
    f.add(Sag_ku, "a.sag_ku = ?");
    f.add(ItemCode, forms.contains("a.item_code"));
    f.add(itemtype, forms.contains("a.item_type"));
    f.add(ItemName, forms.contains("coalesce(b.name, '')"));
    if (Sag_ku.empty() || Sag_ku == "4") {
        f.add(GoodsCode, forms.contains("a.goods_code"));
        f.add(GoodsName, forms.contains("g.name"));
        f.add(GoodsLotno, forms.contains("a.goods_lotno"));
    }
    // "~" and a destination code: goods-out rows of that destination;
    // a supplier code: rows of every other kind of that partner.
    if (!Saki.empty() && Saki[0] == '~') {
        f.sql += " AND a.sag_ku = '2' AND a.sup_dest_code = ?";
        f.params.push_back(Saki.substr(1));
    } else {
        f.add(Saki, "coalesce(a.sag_ku, '') <> '2' AND a.sup_dest_code = ?");
    }
    f.add(Operator, forms.contains("coalesce(d.name, '')"));
    if (LotNo.empty())
        f.sql += " AND a.subindex > 0";
    else
        f.add(LotNo, forms.contains("coalesce(a.lotno, '')"));
    if (!ReasonCode.empty()) {
        f.add(ReasonCode, "(a.reason_code = ? OR k.reason_code = ?)");
        f.params.push_back(ReasonCode);
    }
    const std::string chosen = " FROM t_history a" + joinsFor(f.sql, false) + frame::sqlText(kRange) + f.sql;
    if (count) {
        const std::string n = firstField("SELECT count(*)" + chosen, f.params);
        if (n.empty()) return records::kFailed;
        return static_cast<std::int32_t>(std::stol(n));
    }
    std::string rows = "SELECT a.*" + chosen + frame::sqlText(kOrder);
    if (page > 0) {
        rows += frame::sqlText(kPage);
        f.params.push_back(frame::SqlValue::integer(kHistoryPageRows));
        f.params.push_back(frame::SqlValue::integer(static_cast<std::int64_t>(page - 1) * kHistoryPageRows));
    }
    const std::string sql =
        forms.expand(frame::sqlText(kColumns)) + " FROM (" + rows + ") a" + joinsFor({}, true) + frame::sqlText(kOrder);
    return toResultFile(sql, f.params);
}

}  // namespace closing
