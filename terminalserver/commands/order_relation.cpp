#include "order_relation.h"

#include "../statement_run.h"
#include "booking.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace terminalserver {

namespace odbc = dbbridge::odbc;

namespace {

// One recipe line at a time, after the last one handled, in order_flg order.
const DialectSql kNextRelation = same(
    "SELECT sub_cd, relation_flg, num, order_flg FROM t_relation WHERE parent_cd = ? AND num > 0 "
    "AND order_flg > ? ORDER BY order_flg LIMIT 1");
// The lines are worked on the terminals (procflag '1'): the line requests
// hand out only such lines, and the product order hands out its first at
// once.
const DialectSql kHighestLine = same("SELECT coalesce(max(indexno), 0) FROM t_output WHERE orderno = ?");
const DialectSql kInsertLine = same(
    "INSERT INTO t_output (operateid, orderno, indexno, orderdate, cell_no, stock_no, item_code, item_type, "
    "typeflag, lotno, denotenum, status, reason_code, dest_code, procflag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '2', '', "
    "?, '0', '', '', '1')");

struct Relation {
    std::string subCode, flag;
    Quantity num;
    std::int64_t order = 0;
};

// Materials are issued; any other kind is a semi-finished product whose
// own recipe is expanded.
bool isMaterial(const std::string& flag)
{
    return flag == "2" || flag == "4" || flag == "5";
}

Quantity times(Quantity a, Quantity b)
{
    const __int128 p = static_cast<__int128>(a.micros) * b.micros;
    const __int128 half = Quantity::kOne / 2;
    return {static_cast<std::int64_t>(p >= 0 ? (p + half) / Quantity::kOne : -((-p + half) / Quantity::kOne))};
}

struct Expansion {
    CommandContext& c;
    const std::string& orderNo;
    const std::string& operatorId;
    std::string warehouses;  // "?, ?" for the terminal's warehouses
    odbc::Parameters warehouseParams;
    std::vector<std::string> path;  // the products being expanded, outermost first
    std::size_t issued = 0;         // lines written

    // 1 row read, 2 none, 0 failed.
    int next(const std::string& parent, std::int64_t last, Relation& r)
    {
        bool found = false;
        const bool ran = detail::RunQuery(c, MakeSql(c, kNextRelation, {parent, odbc::Parameter::integer(last)}), 4,
                                          [&](const odbc::Statement& s) {
                                              r.subCode = detail::ReadText(s, 1, 43);
                                              r.flag = detail::ReadText(s, 2, 1);
                                              r.num = detail::ReadNumber(s, 3);
                                              r.order = detail::ReadInteger(s, 4);
                                              found = true;
                                              return false;
                                          });
        return !ran ? 0 : found ? 1 : 2;
    }

    // The item in one of the terminal's warehouses: code, type, warehouse,
    // cell. False when it is in none (or the read failed).
    bool item(const std::string& code, std::array<std::string, 4>& row)
    {
        if (warehouseParams.empty()) return false;
        odbc::Parameters p{code};
        p.insert(p.end(), warehouseParams.begin(), warehouseParams.end());
        bool found = false;
        detail::RunQuery(c,
                         {"SELECT code, type, stock_no, cellno FROM t_item WHERE code = ? AND stock_no IN (" +
                              warehouses + ") ORDER BY stock_no LIMIT 1",
                          std::move(p)},
                         4, [&](const odbc::Statement& s) {
                             for (int i = 0; i < 4; ++i) row[std::size_t(i)] = detail::ReadText(s, i + 1, 43);
                             found = true;
                             return false;
                         });
        return found;
    }

    void issue(const Relation& r, Quantity quantity)
    {
        std::array<std::string, 4> it;
        if (!item(r.subCode, it) || !c.outcome.ok) return;
        std::int64_t highest = 0;
        if (QueryLong(c, MakeSql(c, kHighestLine, {orderNo}), highest) == kReadFailed) return;
        if (DoExecSQL(c, MakeSql(c, kInsertLine,
                                 {operatorId, orderNo, odbc::Parameter::integer(highest + 1),
                                  odbc::Parameter::timestamp(NowText(c)), it[3], it[2], it[0], it[1],
                                  QuantityParameter(RoundedQuantity(c, quantity))})))
            ++issued;
    }

    // The recipe of parent for quantity products of it.
    int expand(const std::string& parent, Quantity quantity)
    {
        path.push_back(parent);
        for (std::int64_t last = 0;;) {
            Relation r;
            const int got = next(parent, last, r);
            if (got == 0) return 0;
            if (got == 2) break;
            last = r.order;
            const Quantity needed = times(r.num, quantity);
            if (isMaterial(r.flag)) {
                issue(r, needed);
            } else if (std::find(path.begin(), path.end(), r.subCode) != path.end()) {
                // A recipe that contains itself would expand for ever.
                std::string loop;
                for (const std::string& p : path) loop += p + " → ";
                c.trace.push_back({"ER", "レシピが循環しています: " + loop + r.subCode});
                return 0;
            } else if (expand(r.subCode, needed) == 0) {
                return 0;
            }
            if (!c.outcome.ok) return 0;
        }
        path.pop_back();
        return 1;
    }
};

// The terminal's warehouses as its list names them, the rule the
// warehouse list reply follows.
odbc::Parameters terminalWarehouses(const CommandContext& c)
{
    odbc::Parameters list;
    if (!c.slot) return list;
    for (std::size_t n = 1; n < std::min<std::size_t>(c.data.warehouses.size(), 100); ++n) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02zu", n);
        if (c.data.warehouses[n].present && c.slot->warehouseList.find(digits) != std::string::npos)
            list.push_back(std::string(digits));
    }
    return list;
}

}  // namespace

int ExpandOrderRelation(CommandContext& c, const std::string& productCode, std::int64_t count,
                        const std::string& orderNo, const std::string& operatorId)
{
    Expansion e{c, orderNo, operatorId, "", terminalWarehouses(c), {}};
    for (std::size_t i = 0; i < e.warehouseParams.size(); ++i) e.warehouses += i ? ", ?" : "?";
    // New line numbers of the order are taken under its lock, as the
    // office program takes them.
    if (!HoldOrder(c, "t_output", orderNo)) return 0;
    const int r = e.expand(productCode, Quantity::whole(count));
    if (r != 1 || !c.outcome.ok) return 0;
    return e.issued > 0 ? 1 : kNothingIssued;
}

}  // namespace terminalserver
