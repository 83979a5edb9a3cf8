// The allocation run of Cls_FactLack: the open demand, its items' parts rows
// and candidate stock rows read, every grant decided (allocation_cases.cpp),
// then the grants written, all in one transaction that holds the allocation
// against a second run and, on the server, the stock rows it read.
#include "allocation_steps.h"
#include "warehouse/goodsout/fact_lack.h"

#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodslines/goods_line.h"
#include "warehouse/values/text.h"
#include "wmscore/stockrows/stock_rows.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace goodsout {
namespace {

using allocation::AllocationLine;
using allocation::Milli;
using allocation::milliText;
using allocation::parseMilli;
using frame::DialectSql;
using frame::SqlParams;
using frame::SqlValue;

// Two runs, whatever their mode, take turns on this one key.
constexpr const char* kAllocationKey = "AllowanceMake";
constexpr const char* kVortanEdition = "VORTAN";

// Where each mode's demand stands. {items} is the distinct items of the
// open demand, joined by every read of parts, stock and reservations.
struct ModeSql {
    const char* demand;
    const char* items;
};
constexpr std::array<ModeSql, 2> kModes{{
    {"SELECT l.orderno, l.indexno, l.item_code, l.item_type, l.lotno, coalesce(l.denotenum, 0) AS denotenum, "
     "coalesce(l.denotenum, 0) - coalesce((SELECT sum(o.realnum) FROM t_output_detail o WHERE o.orderno = "
     "l.orderno AND o.indexno = l.indexno), 0) AS need FROM t_lack l WHERE l.status = '0' AND l.subindexno = 0 "
     "ORDER BY l.orderno, l.indexno",
     "(SELECT DISTINCT item_code, item_type FROM t_lack WHERE status = '0' AND subindexno = 0)"},
    {"SELECT o.orderno, o.indexno, o.item_code, o.item_type, o.lotno, coalesce(o.denotenum, 0) AS denotenum, "
     "coalesce(o.denotenum, 0) - coalesce((SELECT sum(r.realnum) FROM t_output r WHERE r.orderno = o.orderno "
     "AND r.indexno = o.indexno), 0) AS need FROM t_output o WHERE o.status = '0' AND o.typeflag = '0' AND "
     "o.procflag = '0' ORDER BY o.orderno, o.indexno, o.lotno",
     "(SELECT DISTINCT item_code, item_type FROM t_output WHERE status = '0' AND typeflag = '0' AND "
     "procflag = '0')"},
}};

const char* const kParts =
    "SELECT i.code, i.type, coalesce(i.content, 0) AS content, s.fifoflag, i.stock_no FROM t_item i JOIN {items} "
    "q ON q.item_code = i.code AND q.item_type = i.type LEFT JOIN t_stock s ON s.stockno = i.stock_no";
// A part whose default warehouse gives no picking order cannot be
// allocated: the run stops before anything is written, so that no demand
// line leaves the open list with nothing allocated for it.
constexpr const char* kNoPickingOrder =
    "倉庫に出庫順がありません。部品の倉庫と倉庫の出庫順を設定してから、もう一度引き当ててください。何も引き当て"
    "ていません。";
// Every stock row of the demanded items (their total stock counts also for
// an item that is no part) in the picking order of the item's
// default warehouse: first-in date ascending ('0', a missing date last) or
// descending ('1'), cell ('2'); rows alike in it by warehouse, cell, lot.
// The server locks the rows until the run ends, so that stock booked
// meanwhile waits and what was decided on is what stands.
const char* const kStockRows =
    "SELECT d.item_code, d.item_type, d.stock_no, d.cellno, d.lotno, d.realnum, w.outmode FROM t_detail d "
    "JOIN {items} q ON q.item_code = d.item_code AND q.item_type = d.item_type LEFT JOIN t_item i ON i.code = "
    "d.item_code AND i.type = d.item_type LEFT JOIN t_stock p ON p.stockno = i.stock_no LEFT JOIN t_stock w ON "
    "w.stockno = d.stock_no ORDER BY d.item_code, d.item_type, CASE WHEN trim(p.fifoflag) IN ('0', '1') AND "
    "d.firstindate IS NULL THEN 1 ELSE 0 END, CASE WHEN trim(p.fifoflag) = '0' THEN d.firstindate END, CASE WHEN "
    "trim(p.fifoflag) = '1' THEN d.firstindate END DESC, CASE WHEN trim(p.fifoflag) = '2' THEN d.cellno END, "
    "d.stock_no, d.cellno, d.lotno";
const DialectSql kRowLock = frame::serverOnly(" FOR UPDATE OF d");
// What the terminals' lines already hold of each stock row.
const char* const kReserved =
    "SELECT r.item_code, r.item_type, r.stock_no, r.cell_no, r.lotno, sum(r.denotenum) AS reserved FROM t_output "
    "r JOIN {items} q ON q.item_code = r.item_code AND q.item_type = r.item_type WHERE r.procflag = '1' AND "
    "r.stock_no IS NOT NULL AND r.cell_no IS NOT NULL GROUP BY r.item_code, r.item_type, r.stock_no, r.cell_no, "
    "r.lotno";

// The highest sub-number of every open order line, for the rows that
// follow it.
const DialectSql kHighestSubs = frame::same(
    "SELECT l.orderno, l.indexno, max(l.subindexno) AS subindexno FROM t_lack l JOIN t_lack o ON o.orderno = "
    "l.orderno AND o.indexno = l.indexno AND o.subindexno = 0 AND o.status = '0' GROUP BY l.orderno, l.indexno");
// Rows go in batches of many rows a statement: a statement a row costs a
// round trip each on the server.
constexpr std::size_t kRowsPerStatement = 100;
const char* const kAddAllocationRows =
    "INSERT INTO t_lack (orderno, indexno, subindexno, item_code, item_type, stock_no, cell_no, lotno, denotenum, "
    "realnum, lacknum, realdate, status) VALUES ";
const char* const kAllocationRow = "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '2')";
// The server takes every row in one statement: each column's values as one
// bound text, split there (a text of no values is an empty array, whose
// column unnest fills with NULL).
constexpr char kColumnSeparator = '\x1f';
const char* const kAddAllocationColumns =
    "INSERT INTO t_lack (orderno, indexno, subindexno, item_code, item_type, stock_no, cell_no, lotno, denotenum, "
    "realnum, lacknum, realdate, status) SELECT coalesce(o, ''), CAST(i AS integer), CAST(s AS integer), "
    "coalesce(c, ''), coalesce(t, ''), coalesce(w, ''), coalesce(ce, ''), coalesce(lo, ''), CAST(q AS numeric), "
    "CAST(r AS numeric), CAST(d AS numeric), ?, '2' FROM unnest(string_to_array(?, chr(31)), string_to_array(?, "
    "chr(31)), string_to_array(?, chr(31)), string_to_array(?, chr(31)), string_to_array(?, chr(31)), "
    "string_to_array(?, chr(31)), string_to_array(?, chr(31)), string_to_array(?, chr(31)), string_to_array(?, "
    "chr(31)), string_to_array(?, chr(31)), string_to_array(?, chr(31))) AS v(o, i, s, c, t, w, ce, lo, q, r, d)";
const char* const kAllocatedOrderLines =
    "UPDATE t_lack SET realnum = v.column3, lacknum = v.column4, realdate = ?, status = '2' FROM (VALUES ";
const char* const kOrderLineFigures = "(?, ?, ?, ?)";
const char* const kOfOrderLines =
    ") AS v WHERE t_lack.orderno = v.column1 AND t_lack.indexno = v.column2 AND t_lack.subindexno = 0";

// Mode 1 replaces the demand lines of an order that got lines; every other
// line of the order stays as it is, and the new lines follow its highest.
const DialectSql kOrderLines = frame::same(
    "SELECT indexno, CASE WHEN status = '0' AND typeflag = '0' AND procflag = '0' THEN 1 ELSE 0 END FROM "
    "t_output WHERE orderno = ?");
// A new line takes what the replaced line said of its order (date,
// destination, group, reason, memos, expiry): of one of the replaced
// line's rows, as many new lines a statement as the rows give. The server
// takes the row of each by a lateral join, the file database by its row
// key: each way the row is found through the line's index.
constexpr const char* kCaseLineColumns =
    "INSERT INTO t_output (orderno, indexno, groupno, orderdate, dest_code, period, reason_code, memo1, memo2, "
    "memo3, memo4, memo5, memo6, memo7, memo8, item_code, item_type, stock_no, cell_no, lotno, denotenum, realnum, "
    "realdate, procflag, typeflag, status) SELECT s.orderno, v.column2, s.groupno, s.orderdate, s.dest_code, "
    "s.period, s.reason_code, s.memo1, s.memo2, s.memo3, s.memo4, s.memo5, s.memo6, s.memo7, s.memo8, v.column3, "
    "v.column4, v.column5, v.column6, v.column7, v.column8, v.column9, v.column10, '1', '0', v.column11 FROM "
    "(VALUES ";
const DialectSql kAddCaseLines = {
    ") AS v CROSS JOIN LATERAL (SELECT * FROM t_output r WHERE r.orderno = v.column1 AND r.indexno = v.column12 "
    "AND r.status = '0' AND r.typeflag = '0' AND r.procflag = '0' LIMIT 1) s",
    ") AS v JOIN t_output s ON s.rowid = (SELECT r.rowid FROM t_output r WHERE r.orderno = v.column1 AND r.indexno "
    "= v.column12 AND r.status = '0' AND r.typeflag = '0' AND r.procflag = '0' LIMIT 1)"};
constexpr const char* kCaseLine = "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* const kDeleteDemandLines =
    "DELETE FROM t_output WHERE orderno = ? AND status = '0' AND typeflag = '0' AND procflag = '0' AND indexno IN (";

std::string withItems(std::string sql, std::int16_t cmode)
{
    const std::string items = kModes[static_cast<std::size_t>(cmode)].items;
    const std::size_t at = sql.find("{items}");
    return sql.replace(at, 7, items);
}

std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

std::string trimmed(std::string_view s)
{
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return std::string(s);
}

std::string itemKey(std::string_view code, std::string_view type)
{
    std::string k(code);
    k += '\x1f';
    k += type;
    return k;
}

std::string rowKey(std::string_view code, std::string_view type, std::string_view stock, std::string_view cell,
                   std::string_view lot)
{
    return itemKey(code, type) + '\x1f' + std::string(stock) + '\x1f' + std::string(cell) + '\x1f' + std::string(lot);
}

// "yyyy/mm/dd" of the program clock's today.
std::string todayText()
{
    std::string day = frame::DateTimeText(frame::program().clock->now()).substr(0, 10);
    std::replace(day.begin(), day.end(), '-', '/');
    return day;
}

struct Part {
    Milli content = 0;
};

// A stock row of an item as read.
struct StockRow {
    std::string stockNo, cellNo, lotNo, outMode;
    Milli realNum = 0;
};

struct ItemStock {
    std::vector<StockRow> rows;  // in picking order
    Milli total = 0;             // of the rows holding stock
};

// One run's reads, decision and writes.
class Run {
public:
    Run(std::int32_t connection, const std::string& resultFile, std::int16_t cmode)
        : connection_(connection),
          resultFile_(resultFile),
          cmode_(cmode),
          precision_{std::clamp(static_cast<int>(values::QtyDecimals(values::kPartsQty)), 0, 3)},
          vortan_(frame::program().EditionKey == kVortanEdition),
          decision_(cmode, precision_)
    {
    }

    // The demand lines read, or -1 when a read failed.
    std::int32_t read()
    {
        const auto demand = lines(kModes[static_cast<std::size_t>(cmode_)].demand);
        if (!demand) return -1;
        for (const std::string& line : *demand) {
            const auto f = fieldsOf(line);
            if (f.size() < 7) throw records::RecordFault("需要の行が短すぎます: [" + line + "]");
            AllocationLine d;
            d.OrderNo = trimmed(f[0]);
            d.IndexNo = values::ToLongOrZero(trimmed(f[1]));
            d.ItemCode = trimmed(f[2]);
            d.ItemType = trimmed(f[3]);
            d.LotNo = trimmed(f[4]);
            denoted_.push_back(parseMilli(f[5]));
            d.Quantity = precision_.round(parseMilli(f[6]));
            demand_.push_back(std::move(d));
        }
        if (demand_.empty()) return 0;
        if (!readParts() || !readStock() || !readReserved()) return -1;
        return static_cast<std::int32_t>(demand_.size());
    }

    void decide()
    {
        for (std::size_t i = 0; i < demand_.size(); ++i) {
            AllocationLine& d = demand_[i];
            const auto stock = stock_.find(itemKey(d.ItemCode, d.ItemType));
            d.StockQuantity = precision_.round(stock == stock_.end() ? 0 : stock->second.total);
            d.Difference = precision_.round(denoted_[i] - d.StockQuantity);
            const auto part = parts_.find(itemKey(d.ItemCode, d.ItemType));
            if (part == parts_.end()) continue;
            d.Content = part->second.content;
            decision_.allocate(d, candidatesOf(d, stock == stock_.end() ? nullptr : &stock->second));
        }
    }

    // True when every write ran.
    bool write() { return cmode_ == kShortageAllocation ? writeShortages() : writeCaseLines(); }

    // The parts of the demand whose warehouse gives no picking order, each
    // once in demand order, a line each naming the part and its warehouse;
    // empty when every part has one.
    std::string unpickable() const
    {
        std::string named;
        std::vector<std::string> seen;
        for (const AllocationLine& d : demand_) {
            const std::string key = itemKey(d.ItemCode, d.ItemType);
            const auto part = unordered_.find(key);
            if (part == unordered_.end() || std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
            seen.push_back(key);
            if (!named.empty()) named += "\n";
            named += "部品:[" + d.ItemCode + "] 型式:[" + d.ItemType + "] 倉庫:[" + part->second + "]";
        }
        return named;
    }

private:
    std::optional<std::vector<std::string>> lines(const std::string& sql, const SqlParams& params = {})
    {
        if (frame::RunSql(connection_, sql, params, resultFile_, frame::kResultFile) < 0) return std::nullopt;
        return frame::QueryResultLines(resultFile_);
    }

    bool readParts()
    {
        const auto rows = lines(withItems(kParts, cmode_));
        if (!rows) return false;
        for (const std::string& line : *rows) {
            const auto f = fieldsOf(line);
            if (f.size() < 5) continue;
            // No warehouse, one the masters do not hold, or one without an
            // order that is a number.
            const std::string fifo = trimmed(f[3]);
            if (fifo.empty() || !std::all_of(fifo.begin(), fifo.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                unordered_[itemKey(trimmed(f[0]), trimmed(f[1]))] = trimmed(f[4]);
                continue;
            }
            parts_[itemKey(trimmed(f[0]), trimmed(f[1]))] = Part{std::max<Milli>(0, parseMilli(f[2]))};
        }
        return true;
    }

    bool readStock()
    {
        const auto rows = lines(withItems(std::string(kStockRows) + frame::sqlText(kRowLock), cmode_));
        if (!rows) return false;
        for (const std::string& line : *rows) {
            const auto f = fieldsOf(line);
            if (f.size() < 7) continue;
            ItemStock& item = stock_[itemKey(trimmed(f[0]), trimmed(f[1]))];
            StockRow row{trimmed(f[2]), trimmed(f[3]), trimmed(f[4]), trimmed(f[6]), parseMilli(f[5])};
            if (row.realNum > 0) item.total += row.realNum;
            item.rows.push_back(std::move(row));
        }
        return true;
    }

    bool readReserved()
    {
        if (cmode_ != kCaseAllocation || vortan_) return true;
        const auto rows = lines(withItems(kReserved, cmode_));
        if (!rows) return false;
        for (const std::string& line : *rows) {
            const auto f = fieldsOf(line);
            if (f.size() < 6) continue;
            reserved_[rowKey(trimmed(f[0]), trimmed(f[1]), trimmed(f[2]), trimmed(f[3]), trimmed(f[4]))] =
                parseMilli(f[5]);
        }
        return true;
    }

    Milli reservedAt(const AllocationLine& d, const StockRow& row) const
    {
        const auto it = reserved_.find(rowKey(d.ItemCode, d.ItemType, row.stockNo, row.cellNo, row.lotNo));
        return it == reserved_.end() ? 0 : it->second;
    }

    std::vector<AllocationLine> candidatesOf(const AllocationLine& d, const ItemStock* stock) const
    {
        std::vector<AllocationLine> candidates;
        if (!stock) return candidates;
        std::vector<const StockRow*> rows;
        for (const StockRow& row : stock->rows) rows.push_back(&row);
        if (vortan_) {
            // The line's own lot first, each part by the largest row, then
            // by the warehouse's goods-out mode; the picking order is not
            // asked.
            std::stable_sort(rows.begin(), rows.end(), [&](const StockRow* a, const StockRow* b) {
                const bool aOther = a->lotNo != d.LotNo, bOther = b->lotNo != d.LotNo;
                if (aOther != bOther) return !aOther;
                if (a->realNum != b->realNum) return a->realNum > b->realNum;
                if (a->outMode != b->outMode) return a->outMode < b->outMode;
                return std::tie(a->stockNo, a->cellNo, a->lotNo) < std::tie(b->stockNo, b->cellNo, b->lotNo);
            });
        }
        for (const StockRow* row : rows) {
            Milli quantity = row->realNum;
            if (cmode_ == kCaseAllocation && !vortan_) {
                quantity -= reservedAt(d, *row);
                if (quantity < precision_.threshold()) continue;
            } else if (quantity <= 0) {
                continue;
            }
            AllocationLine c = d;
            c.StockNo = row->stockNo;
            c.CellNo = row->cellNo;
            c.LotNo = row->lotNo;
            c.StockQuantity = quantity;
            c.StartQuantity = vortan_ ? 0 : quantity;
            candidates.push_back(std::move(c));
        }
        return candidates;
    }

    // Runs head, the rows' marker groups and tail in statements of up to
    // kRowsPerStatement rows, lead's values before each batch's.
    bool inBatches(const std::string& head, const std::string& row, const std::string& tail, const SqlParams& lead,
                   const std::vector<SqlParams>& rows)
    {
        return frame::RunRowStatements(
            {.head = head, .row = row, .tail = tail, .perStatement = kRowsPerStatement}, rows.size(), lead,
            [&](std::size_t r, SqlParams& params) { params.insert(params.end(), rows[r].begin(), rows[r].end()); },
            [&](const std::string& sql, const SqlParams& params) {
                return frame::RunSql(connection_, sql, params, frame::kExecuteOnly, frame::kFixedResult) >= 0;
            });
    }

    bool addAllocationRows(const std::vector<std::vector<std::string>>& rows, const std::string& today)
    {
        if (rows.empty()) return true;
        const bool separable = std::none_of(rows.begin(), rows.end(), [](const std::vector<std::string>& r) {
            return std::any_of(r.begin(), r.end(),
                               [](const std::string& v) { return v.find(kColumnSeparator) != std::string::npos; });
        });
        if (frame::dialect() == dbbridge::odbc::Dialect::Server && separable) {
            std::vector<std::string> columns(rows.front().size());
            for (const auto& r : rows)
                for (std::size_t c = 0; c < r.size(); ++c) {
                    if (&r != &rows.front()) columns[c] += kColumnSeparator;
                    columns[c] += r[c];
                }
            SqlParams params{today};
            params.insert(params.end(), columns.begin(), columns.end());
            return frame::RunSql(connection_, kAddAllocationColumns, params, frame::kExecuteOnly,
                                 frame::kFixedResult) >= 0;
        }
        // Columns 2 and 3 are line and sub-numbers, 9 to 11 quantities.
        std::vector<SqlParams> values;
        for (const auto& r : rows) {
            SqlParams v;
            for (std::size_t c = 0; c < r.size(); ++c)
                v.push_back(c == 1 || c == 2 ? SqlValue::integer(r[c])
                            : c >= 8         ? SqlValue::decimal(r[c])
                                             : SqlValue(r[c]));
            v.push_back(today);
            values.push_back(std::move(v));
        }
        return inBatches(kAddAllocationRows, kAllocationRow, "", {}, values);
    }

    bool writeShortages()
    {
        const std::string today = todayText();
        const auto highest = lines(frame::sqlText(kHighestSubs));
        if (!highest) return false;
        std::map<std::pair<std::string, std::int32_t>, std::int32_t> lastSub;
        for (const std::string& line : *highest) {
            const auto f = fieldsOf(line);
            if (f.size() < 3) continue;
            lastSub[{trimmed(f[0]), values::ToLongOrZero(trimmed(f[1]))}] = values::ToLongOrZero(trimmed(f[2]));
        }
        std::vector<std::vector<std::string>> rows;
        for (const AllocationLine& l : decision_.log()) {
            const std::int32_t sub = ++lastSub[{l.OrderNo, l.IndexNo}];
            rows.push_back({l.OrderNo, std::to_string(l.IndexNo), std::to_string(sub), l.ItemCode, l.ItemType,
                            l.StockNo, l.CellNo, l.LotNo, milliText(l.Quantity), milliText(l.StockQuantity),
                            milliText(l.Difference)});
        }
        std::vector<SqlParams> orderLines;
        for (const AllocationLine& d : demand_)
            orderLines.push_back({d.OrderNo, SqlValue::integer(d.IndexNo),
                                  SqlValue::decimal(milliText(d.StockQuantity)),
                                  SqlValue::decimal(milliText(d.Difference))});
        return addAllocationRows(rows, today) &&
               inBatches(kAllocatedOrderLines, kOrderLineFigures, kOfOrderLines, {today}, orderLines);
    }

    bool writeCaseLines()
    {
        const auto& log = decision_.log();
        const std::string today = *frame::BoundDateTime(todayText());
        for (std::size_t first = 0; first < log.size();) {
            std::size_t end = first;
            while (end < log.size() && log[end].OrderNo == log[first].OrderNo) ++end;
            if (!replaceOrder(log.begin() + static_cast<std::ptrdiff_t>(first),
                              log.begin() + static_cast<std::ptrdiff_t>(end), today))
                return false;
            first = end;
        }
        return true;
    }

    // The log lines of one order in place of the demand lines they came
    // from, numbered after the lines that stay.
    bool replaceOrder(allocation::AllocationLog::const_iterator begin, allocation::AllocationLog::const_iterator end,
                      const std::string& today)
    {
        const std::string& orderNo = begin->OrderNo;
        if (!goodslines::GoodsLine::LockOrder(connection_, goodslines::kGoodsOutSide, orderNo)) return false;
        std::vector<std::int32_t> replaced;
        for (auto l = begin; l != end; ++l)
            if (std::find(replaced.begin(), replaced.end(), l->IndexNo) == replaced.end())
                replaced.push_back(l->IndexNo);
        const auto existing = lines(frame::sqlText(kOrderLines), {orderNo});
        if (!existing) return false;
        std::int32_t next = 0;
        for (const std::string& line : *existing) {
            const auto f = fieldsOf(line);
            if (f.size() < 2) continue;
            const std::int32_t index = values::ToLongOrZero(trimmed(f[0]));
            const bool goes =
                trimmed(f[1]) == "1" && std::find(replaced.begin(), replaced.end(), index) != replaced.end();
            if (!goes) next = std::max(next, index);
        }
        // Instructed and actual quantity are the grant's; the status is the
        // line's mark: '5' (to be looked at on the floor) for an opened case
        // or a line without a location, else '0'.
        std::vector<SqlParams> added;
        for (auto l = begin; l != end; ++l)
            added.push_back({orderNo, SqlValue::integer(++next), l->ItemCode, l->ItemType, l->StockNo, l->CellNo,
                             l->LotNo, SqlValue::decimal(milliText(l->Quantity)),
                             SqlValue::decimal(milliText(l->Quantity)), SqlValue::timestamp(today),
                             std::to_string(l->Mark), SqlValue::integer(l->IndexNo)});
        // Every new line is made, or nothing stands.
        const bool made = frame::RunRowStatements(
            {.head = kCaseLineColumns,
             .row = kCaseLine,
             .tail = frame::sqlText(kAddCaseLines),
             .perStatement = kRowsPerStatement},
            added.size(), {},
            [&](std::size_t r, SqlParams& params) { params.insert(params.end(), added[r].begin(), added[r].end()); },
            [&](const std::string& sql, const SqlParams& params) {
                return frame::RunSqlCounted(connection_, sql, params) ==
                       static_cast<std::int32_t>(params.size() / added.front().size());
            });
        if (!made) return false;
        std::vector<SqlParams> gone;
        for (std::int32_t index : replaced) gone.push_back({SqlValue::integer(index)});
        return inBatches(kDeleteDemandLines, "?", ")", {orderNo}, gone);
    }

    std::int32_t connection_;
    const std::string& resultFile_;
    std::int16_t cmode_;
    allocation::Precision precision_;
    bool vortan_;
    std::vector<AllocationLine> demand_;
    std::vector<Milli> denoted_;
    std::unordered_map<std::string, Part> parts_;
    std::unordered_map<std::string, std::string> unordered_;  // part -> its warehouse
    std::unordered_map<std::string, ItemStock> stock_;
    std::unordered_map<std::string, Milli> reserved_;
    allocation::Decision decision_;
};

}  // namespace

Cls_FactLack::Cls_FactLack() : RecordBase("Cls_FactLack") {}

std::int32_t Cls_FactLack::AllowanceMake(std::int16_t& cmode)
{
    return guarded("AllowanceMake", [&]() -> std::int32_t {
        if (cmode != kShortageAllocation && cmode != kCaseAllocation)
            throw records::RecordFault("引当の種類が不正です: " + std::to_string(cmode));
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        if (const auto lock = stockrows::lockOrder(frame::dialect(), "t_lack", kAllocationKey)) {
            if (frame::RunSql(connection_, lock->text, lock->params, frame::kExecuteOnly, frame::kFixedResult) < 0)
                return records::kFailed;
        }
        Run run(connection_, resultFile_, cmode);
        const std::int32_t demand = run.read();
        if (demand < 0) return records::kFailed;
        // No open demand is no failure: the run ends having written
        // nothing, and a caller's transaction that this one joined stands.
        if (demand == 0) return scope.Commit() ? 0 : records::kFailed;
        if (const std::string parts = run.unpickable(); !parts.empty()) {
            frame::LogLine(frame::kLogError, std::string("引当: ") + kNoPickingOrder + " " + parts);
            frame::ErrorBox(kNoPickingOrder, parts);
            return records::kFailed;
        }
        run.decide();
        if (!run.write() || !scope.Commit()) return records::kFailed;
        return demand;
    });
}

}  // namespace goodsout
