#include "wmscore/stockrows/stock_rows.h"

namespace stockrows {
namespace {

using dbbridge::odbc::Parameter;
using dbbridge::odbc::Parameters;

// The texts stand once for both databases: SQLite takes the upsert with
// its table alias as PostgreSQL does, and the values' own types make casts
// around the markers needless.
constexpr const char* kAddToRow =
    "INSERT INTO t_detail AS d (stock_no, cellno, item_code, item_type, lotno, realnum, updatedate) "
    "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (stock_no, cellno, item_code, item_type, lotno) DO UPDATE SET "
    "realnum = coalesce(d.realnum, 0) + excluded.realnum, updatedate = excluded.updatedate";
constexpr const char* kIssueFromRow =
    "UPDATE t_detail SET realnum = coalesce(realnum, 0) - ?, outnum = coalesce(outnum, 0) + ?, lastoutdate = ?, "
    "updatedate = ? WHERE stock_no = ? AND cellno = ? AND item_code = ? AND item_type = ? AND lotno = ?";
constexpr const char* kCountRow =
    "UPDATE t_detail SET realnum = ?, oldnum = ?, innum = 0, outnum = 0, checkdate = ?, updatedate = ? "
    "WHERE stock_no = ? AND cellno = ? AND item_code = ? AND item_type = ? AND lotno = ?";
constexpr const char* kDeleteRow =
    "DELETE FROM t_detail WHERE stock_no = ? AND cellno = ? AND item_code = ? AND item_type = ? AND lotno = ?";
// Keyed by table and order, so that the two sides' orders of one number
// do not wait for each other.
constexpr const char* kLockOrder = "SELECT pg_advisory_xact_lock(hashtext(?), hashtext(?))";

Parameter timeValue(const Time& t)
{
    Parameter p(t);
    p.kind = Parameter::Kind::Timestamp;
    return p;
}

void appendKey(Parameters& p, const StockKey& k)
{
    p.insert(p.end(), {k.stockNo, k.cellNo, k.itemCode, k.itemType, k.lotNo});
}

}  // namespace

Statement addToRow(const StockKey& key, const std::string& quantity, const std::string& now)
{
    Statement s{kAddToRow, {}};
    appendKey(s.params, key);
    s.params.push_back(Parameter::decimal(quantity));
    s.params.push_back(Parameter::timestamp(now));
    return s;
}

Statement issueFromRow(const StockKey& key, const std::string& quantity, const Time& issued, const std::string& now)
{
    Statement s{
        kIssueFromRow,
        {Parameter::decimal(quantity), Parameter::decimal(quantity), timeValue(issued), Parameter::timestamp(now)}};
    appendKey(s.params, key);
    return s;
}

Statement countRow(const StockKey& key, const std::string& count, const std::string& now)
{
    Statement s{kCountRow,
                {Parameter::decimal(count), Parameter::decimal(count), Parameter::timestamp(now),
                 Parameter::timestamp(now)}};
    appendKey(s.params, key);
    return s;
}

Statement deleteRow(const StockKey& key)
{
    Statement s{kDeleteRow, {}};
    appendKey(s.params, key);
    return s;
}

namespace {

// The server's transaction lock on the key of two texts; nothing on the
// file database.
std::optional<Statement> held(Dialect dialect, std::string kind, std::string key)
{
    if (dialect != Dialect::Server) return std::nullopt;
    return Statement{kLockOrder, {std::move(kind), std::move(key)}};
}

}  // namespace

std::optional<Statement> lockOrder(Dialect dialect, const std::string& linesTable, const std::string& orderNo)
{
    return held(dialect, linesTable, orderNo);
}

// The line's and the cell's keys are texts of their own kinds, so that
// they never name an order's lock; two keys that hash alike only wait
// for each other.
std::optional<Statement> lockLine(Dialect dialect, const std::string& table, const std::string& orderNo,
                                  std::int64_t indexNo)
{
    return held(dialect, table + " line " + orderNo, std::to_string(indexNo));
}

std::optional<Statement> lockCell(Dialect dialect, const std::string& stockNo, const std::string& cellNo)
{
    return held(dialect, "t_detail cell " + stockNo, cellNo);
}

}  // namespace stockrows
