// The stock inquiry listing and the stock send rows.
#include "warehouse/stock/total.h"

#include "stock_sql.h"
#include "warehouse/frame/program.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace stock {
namespace {

// Items whose stock over every row does not come to zero, compared as the
// quantities are kept.
constexpr const char* kStockNotZero = "round(sum(d.realnum),3) <> 0";
const std::string kItemsInStockSum =
    std::string("(SELECT item_code,item_type FROM t_detail d GROUP BY item_code,item_type HAVING ") + kStockNotZero +
    ")";
const std::string kItemsInStock = kItemsInStockSum + " z";

// The three sorts of the screen's combo, by column position: code then
// type, type then code, warehouse (and, in the zero-stock listing, the
// part's cell).
// The kind label breaks ties between an item's lines from two masters.
constexpr std::array<const char*, 3> kStockSorts = {"2,3,10", "3,2,10", "8,2,3,10"};
constexpr std::array<const char*, 3> kZeroSorts = {"2,3", "3,2", "8,11,2,3"};
constexpr int kListingColumns = 22;
constexpr const char* kTieBreak = ",1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22";
// One page of the sorted listing: its rows, then the rows before it.
const frame::DialectSql kPageWindow = frame::same(" LIMIT ? OFFSET ?");

// The master an item select reads its name from, and what it adds.
struct Master {
    const char* join;       // joined to the stock row d, as the filters need it
    const char* names;      // joined further for the listing's columns only
    const char* name;       // the master's name column
    const char* kindLabel;  // column 10
    bool isPart;
    bool typeFilter;
};

constexpr std::array<Master, 3> kMasters = {{
    {"JOIN t_item m ON m.code = d.item_code AND m.type = d.item_type LEFT JOIN t_stock s ON s.stockno = m.stock_no",
     " LEFT JOIN t_supply p ON p.code = m.supply_code", "m.name", "部品", true, true},
    {"JOIN t_goods m ON m.code = d.item_code AND m.symbol = d.item_type LEFT JOIN t_stock s ON s.stockno = d.stock_no",
     "", "m.name", "製品", false, false},
    {"JOIN t_semigoods m ON m.code = d.item_code AND m.symbol = d.item_type "
     "LEFT JOIN t_stock s ON s.stockno = d.stock_no",
     "", "m.name", "半製品", false, true},
}};

// Column 8: a part's warehouse follows from its master; the other kinds
// have none.
const char* stockNoColumn(const Master& m)
{
    return m.isPart ? "coalesce(max(s.stockno),'')" : "''";
}

// The listed items chosen before their rows are summed: a listing line is
// one item of one master, so its code, type and kind label identify it, and
// the sorts above, on these columns, order the lines totally. The sorts in
// the same order, by the key's column names.
constexpr std::int16_t kSortByWarehouse = 2;
constexpr std::array<const char*, 3> kKeySorts = {"item_code,item_type,stocktype", "item_type,item_code,stocktype",
                                                  "stockno,item_code,item_type,stocktype"};
// The items in stock, joined to the stock row d, and the items of a page
// chosen beforehand (in stock already), joined to the rows of one master.
const std::string kInStockGate = kItemsInStock + " ON z.item_code = d.item_code AND z.item_type = d.item_type";
std::string pageGate(const Master& m)
{
    return std::string("k ON k.item_code = d.item_code AND k.item_type = d.item_type AND k.stocktype = '") +
           m.kindLabel + "'";
}

// The expiry filter: an edition that warns a week ahead lists what
// expires within it, the others what expires before the given day.
struct Expiry {
    std::string bound;
    const char* condition;
};

Expiry expiryOf(const Cls_Total& t)
{
    if (frame::program().EditionKey == "PRAX")
        return {detail::ymdAfterDays(7), "coalesce(d.period,'') <> '' AND d.period <= ?"};
    return {t.Period, "coalesce(d.period,'') <> '' AND d.period < ?"};
}

// One master's stock rows: the rows of the items that gate picks (none:
// every item), from the stock row d joined to the master, and the
// conditions of the screen's filters (with their values into params); names
// adds the joins only the listing's columns read.
struct MasterRows {
    std::string from;
    std::string filters;
    std::string all() const { return from + filters; }
};

MasterRows masterRows(const Cls_Total& t, const Master& m, const std::string& gate, bool names,
                      frame::SqlParams& params)
{
    const Expiry expiry = expiryOf(t);
    records::Filters f;
    f.add(t.StockType, "s.flag1 = ?");
    f.add(t.Stock_No, "d.stock_no = ?");
    f.add(t.MatCode, "d.item_code >= ?");
    f.add(t.MatCode2, "d.item_code <= ?");
    f.sql += " AND coalesce(d.item_code,'') <> ''";
    if (m.typeFilter) {
        f.sql += " AND " + frame::forms().contains("d.item_type");
        f.params.push_back(t.MatType);
    }
    f.sql += " AND " + frame::forms().contains(std::string("coalesce(") + m.name + ",'')");
    f.params.push_back(t.MatName);
    f.add(t.CellNo, "d.cellno >= ?");
    f.add(t.cellno2, "d.cellno <= ?");
    if (m.isPart) {
        f.add(t.ClassCode, "m.class_code = ?");
        f.add(t.Deptcode, "m.dept_code = ?");
    }
    if (!t.Period.empty()) f.add(expiry.bound, expiry.condition);
    f.add(t.lot1, "d.lotno >= ?");
    f.add(t.lot2, "d.lotno <= ?");
    f.addDay(t.lastoutdate, frame::forms().dayAtMost("d.lastoutdate"));
    if (m.isPart) {
        f.addDay(t.FirstInDate, frame::forms().dayAtLeast("d.firstindate"));
        f.addDay(t.FirstInDateE, "(" + frame::forms().dayAtMost("d.firstindate") + " OR d.firstindate IS NULL)");
        if (t.Check2 == "1") f.sql += " AND d.realnum < m.baseline";
    }
    params.insert(params.end(), f.params.begin(), f.params.end());
    return {std::string(" FROM t_detail d ") + m.join + (names ? m.names : "") + (gate.empty() ? "" : " JOIN " + gate) +
                " WHERE " + m.name + " IS NOT NULL",
            f.sql};
}

// The stock listing's lines: one per item of each master, summed over the
// item's rows that pass the filters, for the items each master's gate picks.
template <typename Gate>
std::string stockLines(const Cls_Total& t, Gate gateOf, frame::SqlParams& params)
{
    std::string sql;
    for (const Master& m : kMasters) {
        // One group per item: the master's and its joins' columns follow
        // from their keys, so max() only names them, and the database
        // groups in the stock rows' index order instead of sorting them.
        const std::string sum = frame::forms().numberText("sum(d.realnum)", 3);
        const std::string columns =
            m.isPart ? frame::forms().numberText("max(m.price)", 2) + " AS price," + sum + " AS realn," +
                           frame::forms().numberText("max(m.price) * sum(d.realnum)", 3) + " AS sumprice,"
                     : "'0'," + sum + ",'0',";
        const std::string masterColumns = m.isPart ? frame::forms().numberText("max(m.baseline)", 0) +
                                                         ",max(m.trackflag),coalesce(max(p.name),''),max(m.memo1)"
                                                   : "'0','1','',max(m.memo1)";
        if (!sql.empty()) sql += " UNION ";
        sql += "SELECT '+' AS kai,d.item_code,d.item_type,max(" + std::string(m.name) + ") AS name," + columns +
               stockNoColumn(m) + " AS stockno,'' AS name,'" + m.kindLabel +
               "' AS stocktype,'' AS cellno,'' AS lotno,'' AS period,'' AS innum,'' AS outnum,'' AS lastindate,"
               "'' AS lastoutdate,'' AS checkdate," +
               masterColumns + masterRows(t, m, gateOf(m), true, params).all() + " GROUP BY d.item_code,d.item_type";
    }
    return sql;
}

// One master's keys of the stock listing's lines, with the columns its
// sorts read. PostgreSQL finds them in one pass over the stock rows: an
// item's rows all meet its master or none do, so the sum over the item's
// joined rows is its stock, and a line needs one of them to pass the
// filters.
std::string keysInOnePass(const Cls_Total& t, const Master& m, frame::SqlParams& params)
{
    const MasterRows rows = masterRows(t, m, std::string(), false, params);
    return std::string("SELECT d.item_code,d.item_type,'") + m.kindLabel + "' AS stocktype," + stockNoColumn(m) +
           " AS stockno" + rows.from + " GROUP BY d.item_code,d.item_type HAVING " + kStockNotZero +
           " AND count(CASE WHEN true" + rows.filters + " THEN 1 END) > 0";
}

// SQLite is quicker going through the items in stock and stopping at an
// item's first row that passes the filters; a part's warehouse, the same on
// all its rows, is read from that row only when the sort needs it.
std::string keysByItem(const Cls_Total& t, const Master& m, bool withStockNo, frame::SqlParams& params)
{
    const std::string ofItem = " AND d.item_code = z.item_code AND d.item_type = z.item_type";
    std::string stockNo = "''";
    if (withStockNo && m.isPart)
        stockNo = "(SELECT coalesce(s.stockno,'')" + masterRows(t, m, std::string(), false, params).all() + ofItem +
                  " LIMIT 1)";
    return std::string("SELECT z.item_code,z.item_type,'") + m.kindLabel + "' AS stocktype," + stockNo +
           " AS stockno FROM z WHERE EXISTS (SELECT 1" + masterRows(t, m, std::string(), false, params).all() + ofItem +
           ")";
}

// The keys of the stock listing's lines; withStockNo for the sort by
// warehouse.
std::string stockLineKeys(const Cls_Total& t, bool withStockNo, frame::SqlParams& params)
{
    const bool server = frame::program().serverDialect();
    // SQLite sums the items in stock once for the three masters, not once
    // for each.
    std::string sql = server ? "" : "WITH z AS MATERIALIZED " + kItemsInStockSum + " ";
    for (const Master& m : kMasters) {
        if (&m != &kMasters[0]) sql += " UNION ALL ";
        sql += server ? keysInOnePass(t, m, params) : keysByItem(t, m, withStockNo, params);
    }
    return sql;
}

std::int32_t countOf(const std::string& n)
{
    return n.empty() ? records::kFailed : static_cast<std::int32_t>(std::strtol(n.c_str(), nullptr, 10));
}

}  // namespace

std::int32_t Cls_Total::GetDatListInstock(std::int16_t& OpFlg, std::int32_t&, std::int16_t SortCode)
{
    return guardedAs("GetDatListInstock", 0, [&]() -> std::int32_t {
        // No listing is defined for OpFlg, and no sort beyond the combo's.
        if (OpFlg || SortCode < 0 || SortCode >= static_cast<int>(kStockSorts.size())) return -1;
        frame::SqlParams params;
        const std::string sql = stockRowsSql(params);
        return toResultFile(sql + " ORDER BY " + sortOf(SortCode), params);
    });
}

std::int32_t Cls_Total::CountDatListInstock()
{
    return guardedAs("CountDatListInstock", records::kFailed, [&]() -> std::int32_t {
        frame::SqlParams params;
        // The stock listing has a line for each key; counting the keys
        // spares summing every item's rows.
        const std::string lines = Check1 == "1" ? stockRowsSql(params) : stockLineKeys(*this, false, params);
        return countOf(firstField("SELECT count(*) FROM (" + lines + ") c", params));
    });
}

std::int32_t Cls_Total::GetDatListInstockPage(std::int16_t SortCode, std::int32_t page, std::int32_t pageRows,
                                              std::int32_t& allRows)
{
    allRows = 0;
    return guardedAs("GetDatListInstockPage", records::kFailed, [&]() -> std::int32_t {
        if (SortCode < 0 || SortCode >= static_cast<int>(kStockSorts.size()) || page < 1 || pageRows < 1)
            return records::kFailed;
        frame::SqlParams params;
        const auto window = [&] {
            params.push_back(frame::SqlValue::integer(pageRows));
            params.push_back(frame::SqlValue::integer(static_cast<std::int64_t>(page - 1) * pageRows));
        };
        // The listing's count rides on every row of the page, so that one
        // statement gives both. The stock listing picks the page's items
        // first, in the listing's order, and sums only their rows.
        std::string sql;
        if (Check1 == "1") {
            sql = "SELECT c.*,count(*) OVER () FROM (" + stockRowsSql(params) + ") c ORDER BY " + sortOf(SortCode) +
                  frame::sqlText(kPageWindow);
            window();
        } else {
            sql = "WITH k AS (SELECT u.*,count(*) OVER () AS n FROM (" +
                  stockLineKeys(*this, SortCode == kSortByWarehouse, params) + ") u ORDER BY " + kKeySorts[SortCode] +
                  frame::sqlText(kPageWindow) + ")";
            window();
            sql += " SELECT c.*,(SELECT max(n) FROM k) FROM (" + stockLines(*this, pageGate, params) + ") c ORDER BY " +
                   sortOf(SortCode);
        }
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
    if (Check1 != "1")
        return stockLines(
            *this, [](const Master&) { return kInStockGate; }, params);
    const Expiry expiry = expiryOf(*this);
    const std::string baseline = frame::forms().numberText("m.baseline", 0);
    records::Filters f;
    f.add(Stock_No, "m.stock_no = ?");
    f.add(MatCode, "m.code >= ?");
    f.add(MatCode2, "m.code <= ?");
    f.sql += " AND coalesce(m.code,'') <> '' AND " + frame::forms().contains("m.type") + " AND " +
             frame::forms().contains("coalesce(m.name,'')");
    f.params.push_back(MatType);
    f.params.push_back(MatName);
    f.add(CellNo, "m.cellno >= ?");
    f.add(cellno2, "m.cellno <= ?");
    f.add(ClassCode, "m.class_code = ?");
    f.add(Deptcode, "m.dept_code = ?");
    if (frame::program().EditionKey == "PRAX" && !Period.empty()) f.add(expiry.bound, expiry.condition);
    const std::string sql =
        "SELECT coalesce(d.item_code,'') AS kai,m.code AS item_code,m.type AS item_type,m.name," +
        frame::forms().numberText("m.price", 2) +
        " AS price,'0' AS realn,'0' AS sumprice,s.stockno,s.name,CASE s.flag1 WHEN '1' THEN '半製品' "
        "WHEN '2' THEN '製品' ELSE '部品' END AS stocktype,CASE WHEN s.cellflag = '1' THEN '' ELSE m.cellno END "
        "AS cellno,'' AS lotno,coalesce(d.period,'') AS period,'' AS innum,'' AS outnum,'' AS lastindate,"
        "'' AS lastoutdate,'' AS checkdate," +
        baseline +
        " AS baseline,m.trackflag,coalesce(p.name,'') AS name1,m.memo1 FROM t_item m "
        "LEFT JOIN t_stock s ON s.stockno = m.stock_no "
        "LEFT JOIN t_detail d ON d.item_code = m.code AND d.item_type = m.type "
        "LEFT JOIN t_supply p ON p.code = m.supply_code LEFT JOIN " +
        kItemsInStock + " ON z.item_code = m.code AND z.item_type = m.type WHERE z.item_code IS NULL" + f.sql +
        " GROUP BY m.code,m.trackflag,s.stockno,s.name,m.type,m.name,m.price,m.baseline,p.name,m.memo1,"
        "d.item_code,s.cellflag,m.cellno,s.flag1,d.period";
    params = f.params;
    return sql;
}

std::int32_t Cls_Total::GetDataForExport(std::int16_t&)
{
    return guardedAs("GetDataForExport", 0, [&] {
        // One layout for both databases, one row for every stock row: the
        // host reads the fields by position.
        const std::string sql =
            "SELECT d.stock_no,d.cellno,d.item_code,d.item_type,d.lotno,coalesce(d.period,'') AS period," +
            frame::forms().numberText("d.realnum", 3) + " AS realnum," + SqlYmdExpr("d.updatedate") +
            " AS updatedate," + SqlYmdExpr("d.firstindate") +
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
