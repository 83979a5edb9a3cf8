// The line lists of the instruction and results screens, the confirmed
// results and the difference lists.
#include "check_sql.h"
#include "warehouse/stocktaking/check.h"

namespace stocktaking {
namespace {

using namespace detail;

// Every list reads the line with its warehouse and reason.
constexpr const char* kLineJoins =
    " LEFT JOIN t_stock s ON s.stockno = c.stock_no LEFT JOIN t_reason r ON r.code = c.reason_code";

// The text goes into the SQL between quotes as it stands, so a kind text must not contain a quote
// itself.
std::string kindText(const Master& m)
{
    return std::string("'") + m.kindText + "'";
}

std::string mark(const Master& m)
{
    return std::string("CASE WHEN ") + m.tracked + " THEN '+' ELSE '' END";
}

// A line of a warehouse's stocktaking: at the warehouse, or not processed,
// kept per lot and with stock of its item there.
std::string warehouseFilter(const Master& m)
{
    // Brings two placeholders, both for the same warehouse, which is why GetDatList binds
    // SeachStockNo twice. For warehouse 5, a line of warehouse 7 is still listed if its status is
    // '0', its item is tracked and t_detail has a row of that item in 5.
    return std::string(" AND (c.stock_no = ? OR (") + kStatus + " = '0' AND " + m.tracked +
           " AND EXISTS (SELECT 1 FROM t_detail w WHERE w.item_code = c.item_code AND w.item_type = c.item_type AND "
           "w.stock_no = ?)))";
}

}  // namespace

std::int32_t Cls_Check::GetDatList(bool results)
{
    return guardedAs("GetDatList", 0, [&] {
        const Union all = unionOfMasters([&](const Master& m) {
            const std::string book = quantity(kBookStock);
            // Both layouts are sorted by column position further down: 15 is the line number and
            // 10 the lot for results, 13 and 5 for instructions. Adding or moving a column means
            // renumbering the ORDER BY. Period and mix number are blanked for tracked items in the
            // instruction layout.
            const std::string fields =
                results
                    ? mark(m) + ", c.item_code, c.item_type, m.name, c.stock_no, " + kindText(m) + ", c.cell_no, " +
                          book + ", " + quantity("c.realnum") +
                          ", coalesce(c.lotno, ''), coalesce(c.reason_code, ''), coalesce(r.name, ''), "
                          "coalesce(c.period, ''), coalesce(c.mix_no, ''), c.indexno, " +
                          kStatus + ", " + m.trackFlag
                    : mark(m) + ", c.item_code, c.item_type, m.name, coalesce(c.lotno, ''), c.stock_no, " +
                          kindText(m) + ", c.cell_no, coalesce(c.reason_code, ''), coalesce(r.name, ''), CASE WHEN " +
                          m.tracked + " THEN '' ELSE coalesce(c.period, '') END, CASE WHEN " + m.tracked +
                          " THEN '' ELSE coalesce(c.mix_no, '') END, c.indexno, " + kStatus + ", " + m.trackFlag +
                          ", " + book;
            Union one{
                "SELECT " + fields + " FROM t_check c " + m.join + kLineJoins + " WHERE c.orderno = ? AND " + kNamed,
                {OrderNo}};
            if (!SeachStockNo.empty()) {
                one.sql += warehouseFilter(m);
                one.params.insert(one.params.end(), {SeachStockNo, SeachStockNo});
            }
            return one;
        });
        // By line number; lots of one line by lot, then item.
        const char* order = results ? " ORDER BY 15, 10, 2, 3, 6" : " ORDER BY 13, 5, 2, 3, 7";
        return toResultFile(all.sql + order, all.params);
    });
}

std::int32_t Cls_Check::SDatList()
{
    return guardedAs("SDatList", 0, [&] {
        const Union all = unionOfMasters([&](const Master& m) {
            // Conditions collect in f.sql and their values in f.params in step, so the order of
            // these calls is the order of the placeholders.
            records::Filters f;
            f.add(Item_Code, "c.item_code = ?");
            f.add(OrderNo, "c.orderno = ?");
            f.addDay(SearchDate, frame::forms().dayAtLeast("c.realdate"));
            f.addDay(SearchDate2, frame::forms().dayAtMost("c.realdate"));
            f.add(Reason_Code, "c.reason_code = ?");
            f.add(SeachStockNo, "c.stock_no = ?");
            // A line whose reason or person is not on file stays in the list with an empty name,
            // since both are left joins.
            return Union{"SELECT " + mark(m) + ", c.orderno, c.item_code, c.item_type, m.name, c.stock_no, " +
                             kindText(m) + ", c.cell_no, coalesce(c.reason_code, ''), coalesce(r.name, ''), " +
                             whole("c.realnum") + ", coalesce(c.lotno, ''), coalesce(" + CheckYmdText("c.realdate") +
                             ", ''), coalesce(c.period, ''), coalesce(c.mix_no, ''), c.indexno, " + kStatus + ", " +
                             m.trackFlag + ", coalesce(p.name, '') FROM t_check c " + m.join + kLineJoins +
                             " LEFT JOIN t_person p ON p.id = c.operateid WHERE " + kIsConfirmed + " AND " + kNamed +
                             f.sql,
                         f.params};
        });
        return toResultFile(all.sql + " ORDER BY 16, 2, 12, 3, 7", all.params);
    });
}

std::int32_t Cls_Check::GetDiffData()
{
    return guardedAs("GetDiffData", 0, [&] {
        const Union all = unionOfMasters([&](const Master& m) {
            records::Filters f;
            f.addDay(SearchDate, frame::forms().dayAtLeast("c.realdate"));
            f.addDay(SearchDate2, frame::forms().dayAtMost("c.realdate"));
            // NULL quantities count as 0, and both sides are rounded to three decimals, so 10.0004
            // counted against 10 booked is no difference. A line appears only under a master whose
            // goodsKind equals flag1 of its warehouse. The values stay numeric here for the outer
            // select.
            return Union{std::string("SELECT c.item_code AS code, c.item_type AS type, m.name AS name, "
                                     "coalesce(c.lotno, '') AS lot, coalesce(c.oldnum, 0) AS booked, "
                                     "coalesce(c.realnum, 0) AS counted, ") +
                             m.price + " AS price, c.realdate AS confirmed FROM t_check c " + m.join + kLineJoins +
                             " WHERE " + kIsConfirmed + " AND " + kNamed + " AND coalesce(s.flag1, '') = '" +
                             m.goodsKind + "' AND round(coalesce(c.realnum, 0), 3) <> round(coalesce(c.oldnum, 0), 3)" +
                             f.sql,
                         f.params};
        });
        // Numbers in the select and in the order stay numbers: the text
        // forms are made last, so that 10 sorts after 9.
        const std::string sql = "SELECT code, type, name, lot, " + quantity("booked") + ", " + quantity("counted") +
                                ", " + quantity("counted - booked") + ", " + quantity("price") + ", " +
                                quantity("price * counted") + ", coalesce(" + CheckDateText("confirmed") +
                                ", '') FROM (" + all.sql +
                                ") u ORDER BY code, type, name, lot, booked, counted, counted - booked, price, "
                                "price * counted, confirmed IS NULL, confirmed";
        // The outer select adds no placeholder, so the parameters of the inner lists are enough.
        // With 10 booked, 8 counted and a price of 5 a row shows -2 and 40: the amount is that of
        // the counted stock, not of the difference.
        return toResultFile(sql, all.params);
    });
}

std::int32_t Cls_Check::GetDiffDataForOutPut()
{
    return guardedAs("GetDiffDataForOutPut", 0, [&] {
        // Lists all confirmed lines, with no comparison of counted and booked and no use of the
        // search dates. Sorting by realdate IS NULL first puts undated lines last on both
        // databases.
        const std::string sql = "SELECT c.item_code, " + quantity("c.realnum") + ", coalesce(c.operateid, ''), " +
                                "coalesce(" + CheckDateText("c.realdate") + ", '') FROM t_check c WHERE " +
                                kIsConfirmed +
                                " ORDER BY c.realdate IS NULL, c.realdate, c.item_code, c.indexno, c.lotno";
        return toResultFile(sql, {});
    });
}

}  // namespace stocktaking
