// The stock inquiry listing and the stock send rows.
#include "warehouse/stock/total.h"

#include "stock_sql.h"
#include "warehouse/frame/program.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace stock {
namespace {

using frame::SqlNumberText;

// Items whose stock over every row does not come to zero, compared as the
// quantities are kept.
constexpr const char* kItemsInStock =
    "(SELECT item_code,item_type FROM t_detail GROUP BY item_code,item_type HAVING round(sum(realnum),3) <> 0) z";

// The three sorts of the screen's combo, by column position: code then
// type, type then code, warehouse (and, in the zero-stock listing, the
// part's cell).
// The kind label breaks ties between an item's lines from two masters.
constexpr std::array<const char*, 3> kStockSorts = {"2,3,10", "3,2,10", "8,2,3,10"};
constexpr std::array<const char*, 3> kZeroSorts = {"2,3", "3,2", "8,11,2,3"};
constexpr int kListingColumns = 22;
constexpr const char* kTieBreak = ",1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22";
// One page of the sorted listing: its rows, then the rows before it.
const frame::DialectSql kPageWindow{" LIMIT CAST(? AS bigint) OFFSET CAST(? AS bigint)", " LIMIT ? OFFSET ?"};

// The master an item select reads its name from, and what it adds.
struct Master {
    const char* join;       // joined to the stock row d
    const char* name;       // the master's name column
    const char* kindLabel;  // column 10
    bool isPart;
    bool typeFilter;
};

constexpr std::array<Master, 3> kMasters = {{
    {"JOIN t_item m ON m.code = d.item_code AND m.type = d.item_type LEFT JOIN t_stock s ON s.stockno = m.stock_no "
     "LEFT JOIN t_supply p ON p.code = m.supply_code",
     "m.name", "部品", true, true},
    {"JOIN t_goods m ON m.code = d.item_code AND m.symbol = d.item_type LEFT JOIN t_stock s ON s.stockno = d.stock_no",
     "m.name", "製品", false, false},
    {"JOIN t_semigoods m ON m.code = d.item_code AND m.symbol = d.item_type "
     "LEFT JOIN t_stock s ON s.stockno = d.stock_no",
     "m.name", "半製品", false, true},
}};

}  // namespace

std::int32_t Cls_Total::GetDatListInstock(std::int16_t& OpFlg, std::int32_t&, std::int16_t SortCode)
{
    return detail::trap("GetDatListInstock", 0, [&]() -> std::int32_t {
        // No listing is defined for OpFlg, and no sort beyond the combo's.
        if (OpFlg || SortCode < 0 || SortCode >= static_cast<int>(kStockSorts.size())) return -1;
        frame::SqlParams params;
        const std::string sql = stockRowsSql(params);
        return toResultFile(sql + " ORDER BY " + sortOf(SortCode), params);
    });
}

std::int32_t Cls_Total::CountDatListInstock()
{
    return detail::trap("CountDatListInstock", records::kFailed, [&]() -> std::int32_t {
        frame::SqlParams params;
        const std::string sql = "SELECT count(*) FROM (" + stockRowsSql(params) + ") c";
        const std::string n = firstField(sql, params);
        return n.empty() ? records::kFailed : static_cast<std::int32_t>(std::strtol(n.c_str(), nullptr, 10));
    });
}

std::int32_t Cls_Total::GetDatListInstockPage(std::int16_t SortCode, std::int32_t page, std::int32_t pageRows,
                                              std::int32_t& allRows)
{
    allRows = 0;
    return detail::trap("GetDatListInstockPage", records::kFailed, [&]() -> std::int32_t {
        if (SortCode < 0 || SortCode >= static_cast<int>(kStockSorts.size()) || page < 1 || pageRows < 1)
            return records::kFailed;
        frame::SqlParams params;
        // The listing's count rides on every row of the page, so that one
        // pass over the stock gives both.
        const std::string sql = "SELECT c.*,count(*) OVER () FROM (" + stockRowsSql(params) + ") c ORDER BY " +
                                sortOf(SortCode) + kPageWindow.text();
        params.push_back(std::to_string(pageRows));
        params.push_back(std::to_string(static_cast<std::int64_t>(page - 1) * pageRows));
        const std::int32_t n = toResultFile(sql, params);
        if (n > 0) {
            const std::vector<std::string> lines = frame::QueryResultLines(resultFile_);
            if (!lines.empty())
                allRows = static_cast<std::int32_t>(
                    std::strtol(frame::NthField(lines[0], kListingColumns + 1, "\t").c_str(), nullptr, 10));
        }
        return n;
    });
}

std::string Cls_Total::sortOf(std::int16_t sortCode) const
{
    // Every column after the sort's own, so that a page holds the same rows
    // however the database breaks ties.
    return std::string(Check1 == "1" ? kZeroSorts[sortCode] : kStockSorts[sortCode]) + kTieBreak;
}

std::string Cls_Total::stockRowsSql(frame::SqlParams& params) const
{
    const bool prax = frame::program().EditionKey == "PRAX";
    const std::string expiryBound = prax ? detail::ymdAfterDays(7) : Period;
    const char* expiry =
        prax ? "coalesce(d.period,'') <> '' AND d.period <= ?" : "coalesce(d.period,'') <> '' AND d.period < ?";
    const std::string baseline = SqlNumberText("m.baseline", 0);
    if (Check1 == "1") {
        records::Filters f;
        f.add(Stock_No, "m.stock_no = ?");
        f.add(MatCode, "m.code >= ?");
        f.add(MatCode2, "m.code <= ?");
        f.sql += " AND coalesce(m.code,'') <> '' AND " + frame::SqlContains("m.type") + " AND " +
                 frame::SqlContains("coalesce(m.name,'')");
        f.params.push_back(MatType);
        f.params.push_back(MatName);
        f.add(CellNo, "m.cellno >= ?");
        f.add(cellno2, "m.cellno <= ?");
        f.add(ClassCode, "m.class_code = ?");
        f.add(Deptcode, "m.dept_code = ?");
        if (prax && !Period.empty()) f.add(expiryBound, expiry);
        const std::string sql =
            "SELECT coalesce(d.item_code,'') AS kai,m.code AS item_code,m.type AS item_type,m.name," +
            SqlNumberText("m.price", 2) +
            " AS price,'0' AS realn,'0' AS sumprice,s.stockno,s.name,CASE s.flag1 WHEN '1' THEN '半製品' "
            "WHEN '2' THEN '製品' ELSE '部品' END AS stocktype,CASE WHEN s.cellflag = '1' THEN '' ELSE m.cellno END "
            "AS cellno,'' AS lotno,coalesce(d.period,'') AS period,'' AS innum,'' AS outnum,'' AS lastindate,"
            "'' AS lastoutdate,'' AS checkdate," +
            baseline +
            " AS baseline,m.trackflag,coalesce(p.name,'') AS name1,m.memo1 FROM t_item m "
            "LEFT JOIN t_stock s ON s.stockno = m.stock_no "
            "LEFT JOIN t_detail d ON d.item_code = m.code AND d.item_type = m.type "
            "LEFT JOIN t_supply p ON p.code = m.supply_code LEFT JOIN " +
            std::string(kItemsInStock) + " ON z.item_code = m.code AND z.item_type = m.type WHERE z.item_code IS NULL" +
            f.sql +
            " GROUP BY m.code,m.trackflag,s.stockno,s.name,m.type,m.name,m.price,m.baseline,p.name,m.memo1,"
            "d.item_code,s.cellflag,m.cellno,s.flag1,d.period";
        params = f.params;
        return sql;
    }
    std::string sql;
    for (const Master& m : kMasters) {
        records::Filters f;
        f.add(StockType, "s.flag1 = ?");
        f.add(Stock_No, "d.stock_no = ?");
        f.add(MatCode, "d.item_code >= ?");
        f.add(MatCode2, "d.item_code <= ?");
        f.sql += " AND coalesce(d.item_code,'') <> ''";
        if (m.typeFilter) {
            f.sql += " AND " + frame::SqlContains("d.item_type");
            f.params.push_back(MatType);
        }
        f.sql += " AND " + frame::SqlContains(std::string("coalesce(") + m.name + ",'')");
        f.params.push_back(MatName);
        f.add(CellNo, "d.cellno >= ?");
        f.add(cellno2, "d.cellno <= ?");
        if (m.isPart) {
            f.add(ClassCode, "m.class_code = ?");
            f.add(Deptcode, "m.dept_code = ?");
        }
        if (!Period.empty()) f.add(expiryBound, expiry);
        f.add(lot1, "d.lotno >= ?");
        f.add(lot2, "d.lotno <= ?");
        f.add(lastoutdate, detail::onColumn(detail::kDayAtMost, "d.lastoutdate"));
        if (m.isPart) {
            f.add(FirstInDate, detail::onColumn(detail::kDayAtLeast, "d.firstindate"));
            f.add(FirstInDateE,
                  "(" + detail::onColumn(detail::kDayAtMost, "d.firstindate") + " OR d.firstindate IS NULL)");
            if (Check2 == "1") f.sql += " AND d.realnum < m.baseline";
        }
        // One group per item: the master's and its joins' columns follow
        // from their keys, so max() only names them, and the database
        // groups in the stock rows' index order instead of sorting them.
        const std::string sum = SqlNumberText("sum(d.realnum)", 3);
        const std::string columns = m.isPart ? SqlNumberText("max(m.price)", 2) + " AS price," + sum + " AS realn," +
                                                   SqlNumberText("max(m.price) * sum(d.realnum)", 3) +
                                                   " AS sumprice,coalesce(max(s.stockno),'') AS stockno,"
                                             : "'0'," + sum + ",'0','',";
        const std::string masterColumns =
            m.isPart ? SqlNumberText("max(m.baseline)", 0) + ",max(m.trackflag),coalesce(max(p.name),''),max(m.memo1)"
                     : "'0','1','',max(m.memo1)";
        if (!sql.empty()) sql += " UNION ";
        sql += "SELECT '+' AS kai,d.item_code,d.item_type,max(" + std::string(m.name) + ") AS name," + columns +
               "'' AS name,'" + m.kindLabel +
               "' AS stocktype,'' AS cellno,'' AS lotno,'' AS period,'' AS innum,'' AS outnum,'' AS lastindate,"
               "'' AS lastoutdate,'' AS checkdate," +
               masterColumns + " FROM t_detail d " + m.join + " JOIN " + kItemsInStock +
               " ON z.item_code = d.item_code AND z.item_type = d.item_type WHERE " + m.name + " IS NOT NULL" + f.sql +
               " GROUP BY d.item_code,d.item_type";
        params.insert(params.end(), f.params.begin(), f.params.end());
    }
    return sql;
}

std::int32_t Cls_Total::GetDataForExport(std::int16_t&)
{
    return detail::trap("GetDataForExport", 0, [&] {
        // One layout for both databases, one row for every stock row: the
        // host reads the fields by position.
        const std::string sql =
            "SELECT d.stock_no,d.cellno,d.item_code,d.item_type,d.lotno,coalesce(d.period,'') AS period," +
            frame::SqlNumberText("d.realnum", 3) + " AS realnum," + SqlYmdExpr("d.updatedate") + " AS updatedate," +
            SqlYmdExpr("d.firstindate") +
            " AS firstindate,coalesce(d.memo1,'') AS memo1,coalesce(d.memo2,'') AS memo2,"
            "coalesce(d.memo3,'') AS memo3,coalesce(d.memo4,'') AS memo4,coalesce(i.name,'') AS name,"
            "coalesce(i.dept_code,'') AS dept_code,coalesce(t.name,'') AS dept_name,coalesce(i.memo1,'') AS item_memo1,"
            "coalesce(i.memo2,'') AS item_memo2,coalesce(i.memo3,'') AS item_memo3,coalesce(i.memo4,'') AS item_memo4,"
            "coalesce(i.memo5,'') AS item_memo5 FROM t_detail d "
            "LEFT JOIN t_item i ON i.code = d.item_code AND i.type = d.item_type "
            "LEFT JOIN t_dept t ON t.code = i.dept_code ORDER BY d.item_code,d.stock_no,d.cellno,d.lotno";
        return toResultFile(sql, {});
    });
}

}  // namespace stock
