#include "warehouse/closing/history.h"

#include "warehouse/closing/monthly.h"
#include "warehouse/frame/database.h"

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
const frame::DialectSql kFrom = frame::same(
    " FROM t_history a LEFT JOIN t_item b ON b.code = a.item_code AND b.type = a.item_type "
    "LEFT JOIN t_reason c ON c.code = a.reason_code LEFT JOIN t_person d ON d.id = a.operateid "
    "LEFT JOIN t_dest e ON e.code = a.sup_dest_code LEFT JOIN t_supply f ON f.code = a.sup_dest_code "
    "LEFT JOIN t_goods g ON g.code = a.goods_code LEFT JOIN t_semigoods h ON h.code = a.item_code "
    "LEFT JOIN t_stock i ON i.stockno = a.stock_no LEFT JOIN t_goods j ON j.code = a.item_code "
    "LEFT JOIN t_history k ON k.orderno = a.orderno AND k.indexno = a.indexno AND k.typeflag = a.typeflag "
    "AND k.sag_ku = a.sag_ku AND k.subindex = 0 LEFT JOIN t_reason l ON l.code = k.reason_code "
    "WHERE a.realdate >= ? AND a.realdate < ?");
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
    const std::string from = frame::sqlText(kFrom) + f.sql;
    if (count) {
        const std::string n = firstField("SELECT count(*)" + from, f.params);
        if (n.empty()) return records::kFailed;
        return static_cast<std::int32_t>(std::stol(n));
    }
    std::string sql = forms.expand(frame::sqlText(kColumns)) + from + frame::sqlText(kOrder);
    if (page > 0) {
        sql += frame::sqlText(kPage);
        f.params.push_back(frame::SqlValue::integer(kHistoryPageRows));
        f.params.push_back(frame::SqlValue::integer(static_cast<std::int64_t>(page - 1) * kHistoryPageRows));
    }
    return toResultFile(sql, f.params);
}

}  // namespace closing
