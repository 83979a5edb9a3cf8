#include "booking.h"

#include "terminalserver/readers.h"
#include "terminalserver/request.h"

#include <warehouse/stockrows/stock_rows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace terminalserver {

namespace odbc = dbbridge::odbc;

namespace {

// The first lot row of a line after the one booked last, in lot row order.
std::string nextLotSql(const char* table)
{
    return std::string("SELECT realnum, cell_no, lotno, subindex, period FROM ") + table +
           " WHERE stock_no = ? AND orderno = ? AND indexno = ? AND subindex > ? ORDER BY subindex LIMIT 1";
}
const DialectSql kReasonFlag = same("SELECT updateflag FROM t_reason WHERE code = ?");

// The statements on one stock row, each followed by the row's key.
constexpr const char* kStockQuantity = "SELECT realnum FROM t_detail";
// What a receipt or an issue adds beside the quantity the shared upsert
// books: the month's in or out total, and for a new goods-in row its expiry.
constexpr const char* kCountIn = "UPDATE t_detail SET innum = coalesce(innum, 0) + ?";
constexpr const char* kCountInNew = "UPDATE t_detail SET innum = coalesce(innum, 0) + ?, period = ?";
constexpr const char* kCountOut = "UPDATE t_detail SET outnum = coalesce(outnum, 0) + ?";
constexpr const char* kLastIn = "UPDATE t_detail SET lastindate = ?, updatedate = ?";
constexpr const char* kLastOut = "UPDATE t_detail SET lastoutdate = ?, updatedate = ?";
constexpr const char* kFirstIn = "UPDATE t_detail SET firstindate = ?, updatedate = ?";

Sql onStockRow(const char* head, odbc::Parameters values, const stockrows::StockKey& k, const char* tail = "")
{
    for (const std::string* v : {&k.stockNo, &k.cellNo, &k.itemCode, &k.itemType, &k.lotNo}) values.push_back(*v);
    return {std::string(head) + " WHERE stock_no = ? AND cellno = ? AND item_code = ? AND item_type = ? AND lotno = ?" +
                tail,
            std::move(values)};
}

// The cell check's queries. Each reads the first row in a fixed order, so
// that the same data always gives the same answer.
const DialectSql kCellExists = same("SELECT cellno FROM t_total WHERE stock_no = ? AND cellno = ? LIMIT 1");
const DialectSql kCellStock = same(
    "SELECT realnum, item_code, item_type, lotno FROM t_detail WHERE stock_no = ? AND cellno = ? AND realnum <> 0 "
    "ORDER BY item_code, item_type, lotno LIMIT 1");
const DialectSql kItemCell =
    same("SELECT cellno FROM t_detail WHERE stock_no = ? AND item_code = ? ORDER BY cellno, lotno LIMIT 1");
const DialectSql kFreeCell = same(
    "SELECT t.cellno FROM t_total t WHERE t.stock_no = ? AND NOT EXISTS (SELECT 1 FROM t_detail d "
    "WHERE d.stock_no = t.stock_no AND d.cellno = t.cellno) ORDER BY t.cellno LIMIT 1");
const DialectSql kWaitingInLot = same(
    "SELECT realnum, item_code, item_type, lotno FROM t_input_detail WHERE stock_no = ? AND cell_no = ? "
    "AND realnum <> 0 ORDER BY orderno, indexno, subindex LIMIT 1");
const DialectSql kPendingInCell = same(
    "SELECT cell_no FROM t_input_detail WHERE stock_no = ? AND item_code = ? ORDER BY orderno, indexno, subindex "
    "LIMIT 1");

constexpr std::size_t kCellBuffer = 11;          // ten bytes and the terminator
constexpr std::int64_t kNegligibleMicros = 100;  // below 0.0001: nothing to book

Sql fromShared(const stockrows::Statement& s)
{
    return {s.text, s.params};
}

void logError(CommandContext& c, std::string text)
{
    c.trace.push_back({"ER", std::move(text)});
}

Quantity negated(Quantity q)
{
    return {-q.micros};
}

// How a reason's updateflag is read: from t_reason itself, so that every
// worker books alike whether or not a terminal asked for the reasons. A
// code that is not there counts as "1", as before the list is known.
enum class ReasonFlag { Ok, Failed };
ReasonFlag movesLastDate(CommandContext& c, const std::string& reasonCode, bool& moves)
{
    std::string flag;
    const int r = QueryShortText(c, MakeSql(c, kReasonFlag, {reasonCode}), flag);
    if (r == kReadFailed) return ReasonFlag::Failed;
    moves = r == kReadNoRow || flag == "1";
    return ReasonFlag::Ok;
}

// The two directions differ in their lot table, the total they count and
// the date they move, and in what a new goods-in row gets.
struct Direction {
    const char* lotTable;
    bool receipt;
    const char* lastDateFailed;
};
const Direction kIn{"t_input_detail", true, "ロット実績受信、最終入庫日更新失敗。"};
const Direction kOut{"t_output_detail", false, "ロット実績受信、最終出庫日更新失敗。"};

// One lot row into (or out of) its stock row.
int bookLot(CommandContext& c, const Direction& d, const BookedLine& line, const DetailLotRow& lot, bool movesDate)
{
    const stockrows::StockKey key{line.stockNo, lot.cellNo, line.itemCode, line.itemType, lot.lotNo};
    const Quantity q = RoundedQuantity(c, lot.quantity);
    const std::string now = NowText(c);
    Quantity onHand;
    const int present = QueryFloat(c, onStockRow(kStockQuantity, {}, key), onHand);
    if (present == kReadFailed) {
        logError(c, "ロット実績受信、在庫取得失敗。");
        return kStockUnread;
    }
    const bool added = d.receipt && present == kReadNoRow;
    const Sql counted = onStockRow(
        d.receipt ? (added ? kCountInNew : kCountIn) : kCountOut,
        added ? odbc::Parameters{QuantityParameter(q), lot.period} : odbc::Parameters{QuantityParameter(q)}, key);
    const stockrows::Statement upsert =
        stockrows::addToRow(key, QuantityParameter(d.receipt ? q : negated(q)).value.value_or("0"), now);
    if (!DoExecSQL(c, fromShared(upsert)) || !DoExecSQL(c, counted)) {
        logError(c, "ロット実績受信、在庫更新失敗。");
        return kStockUnwritten;
    }
    const odbc::Parameters twice{odbc::Parameter::timestamp(now), odbc::Parameter::timestamp(now)};
    if (movesDate && !DoExecSQL(c, onStockRow(d.receipt ? kLastIn : kLastOut, twice, key))) {
        logError(c, d.lastDateFailed);
        return kLastDateUnwritten;
    }
    if (d.receipt && !DoExecSQL(c, onStockRow(kFirstIn, twice, key, " AND firstindate IS NULL"))) {
        logError(c, "ロット実績受信、最初入庫日更新失敗。");
        return kFirstInUnwritten;
    }
    return kBooked;
}

int bookLots(CommandContext& c, const Direction& d, const BookedLine& line)
{
    bool movesDate = true;
    if (movesLastDate(c, line.reasonCode, movesDate) == ReasonFlag::Failed) {
        logError(c, "ロット実績受信、IODetail取得失敗。");
        return kLotRowsUnread;
    }
    for (std::int64_t last = 0;;) {
        DetailLotRow lot;
        const Sql next{
            nextLotSql(d.lotTable),
            {line.stockNo, line.orderNo, odbc::Parameter::integer(line.indexNo), odbc::Parameter::integer(last)}};
        const int r = ReadDetailLotRow(c, next, lot);
        if (r == kReadNoRow) return kBooked;
        if (r == kReadFailed) {
            logError(c, "ロット実績受信、IODetail取得失敗。");
            return kLotRowsUnread;
        }
        if (std::llabs(lot.quantity.micros) >= kNegligibleMicros)
            if (const int code = bookLot(c, d, line, lot, movesDate); code != kBooked) return code;
        last = lot.subindex;
    }
}

const WarehouseEntry* warehouseOf(const CommandContext& c, const std::string& stockNo)
{
    const std::int64_t n = LeadingNumber(stockNo);
    return n >= 0 && std::size_t(n) < c.data.warehouses.size() ? &c.data.warehouses[std::size_t(n)] : nullptr;
}

// Whether goods already in the cell (or waiting to go in) may lie beside
// the new lot: the same item and type, and under "0" the same lot as well.
bool compatible(const CellContentRow& there, const std::string& mixflag, const std::string& itemCode,
                const std::string& itemType, const std::string& lotNo)
{
    if (there.itemCode != itemCode || there.itemType != itemType) return false;
    return mixflag != "0" || there.third == lotNo;
}

int mixedCell(CommandContext& c)
{
    logError(c, "ロット実績受信、棚番重複。");
    return kCellMixed;
}
int missingCell(CommandContext& c)
{
    logError(c, "ロット実績受信、棚番不存在。");
    return kNoCell;
}

}  // namespace

std::string NowText(const CommandContext& c)
{
    char s[24];
    std::snprintf(s, sizeof s, "%04d-%02d-%02d %02d:%02d:%02d", c.now.year, c.now.month, c.now.day, c.now.hour,
                  c.now.minute, c.now.second);
    return s;
}

Quantity RoundedQuantity(const CommandContext& c, Quantity value)
{
    const int drop = kMaxNumPrecision - std::clamp(c.data.numPrecision, 0, kMaxNumPrecision);
    std::int64_t unit = 1;
    for (int i = 0; i < drop; ++i) unit *= 10;
    const std::int64_t half = unit / 2, m = value.micros;
    const std::int64_t units = m >= 0 ? (m + half) / unit : -((-m + half) / unit);
    return {units * unit};
}

int BookInLots(CommandContext& c, const BookedLine& line)
{
    return bookLots(c, kIn, line);
}

int BookOutLots(CommandContext& c, const BookedLine& line)
{
    return bookLots(c, kOut, line);
}

int CheckCellMixing(CommandContext& c, const std::string& stockNo, const std::string& cellNo,
                    const std::string& itemCode, const std::string& itemType, const std::string& lotNo)
{
    const WarehouseEntry* w = warehouseOf(c, stockNo);
    const std::string mixflag = w ? w->mixflag : "";
    std::string cell = cellNo;
    CellContentRow there;
    int stock = kReadNoRow;
    if (!IsBlankText(cell)) {
        std::string found;
        if (QueryText(c, MakeSql(c, kCellExists, {stockNo, cell}), found, kCellBuffer) != kReadRow)
            return missingCell(c);
        if (mixflag == "1") return kBooked;
        stock = ReadCellContent(c, MakeSql(c, kCellStock, {stockNo, cell}), there);
    } else {
        std::string found;
        if (QueryText(c, MakeSql(c, kItemCell, {stockNo, itemCode}), found, kCellBuffer) == kReadRow) {
            cell = found;
            stock = ReadCellContent(c, MakeSql(c, kCellStock, {stockNo, cell}), there);
        } else {
            if (QueryText(c, MakeSql(c, kFreeCell, {stockNo}), found, kCellBuffer) == kReadRow) return kBooked;
            return missingCell(c);
        }
    }
    if (stock == kReadFailed) return mixedCell(c);
    if (stock == kReadRow && !compatible(there, mixflag, itemCode, itemType, lotNo)) return mixedCell(c);
    CellContentRow waiting;
    const int pending = ReadCellContent(c, MakeSql(c, kWaitingInLot, {stockNo, cell}), waiting);
    if (pending == kReadFailed) return mixedCell(c);
    if (pending == kReadRow && !compatible(waiting, mixflag, itemCode, itemType, lotNo)) return mixedCell(c);
    return kBooked;
}

int GetTempCellNo(CommandContext& c, const std::string& stockNo, const std::string& itemCode, std::string& cell)
{
    std::string found;
    if (QueryText(c, MakeSql(c, kItemCell, {stockNo, itemCode}), found, kCellBuffer) == kReadRow ||
        QueryText(c, MakeSql(c, kFreeCell, {stockNo}), found, kCellBuffer) == kReadRow) {
        cell = found;
        return kBooked;
    }
    return kNoCell;
}

int GetPendingInCell(CommandContext& c, const std::string& stockNo, const std::string& itemCode, std::string& cell)
{
    std::string found;
    if (QueryText(c, MakeSql(c, kPendingInCell, {stockNo, itemCode}), found, kCellBuffer) != kReadRow) return kNoCell;
    cell = found;
    return kBooked;
}

}  // namespace terminalserver
