#include "booking.h"

#include "terminalserver/readers.h"
#include "terminalserver/request.h"
#include "wmscore/stockrows/stock_rows.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace terminalserver {

namespace odbc = dbbridge::odbc;

namespace {

// A page of a line's lot rows after the one booked last, in lot row order,
// as ReadDetailLots reads them: a page that is not full is the last, so
// that a line of a few lot rows costs one read. The quantity is what a row
// books: the received or issued quantity, or what inspection found beyond
// the issued one.
std::string lotPageSql(const char* quantity, const char* table)
{
    return std::string("SELECT cell_no, lotno, ") + quantity + ", subindex, period FROM " + table +
           " WHERE stock_no = ? AND orderno = ? AND indexno = ? AND subindex > ? ORDER BY subindex LIMIT " +
           std::to_string(kLotListRows);
}
const DialectSql kReasonFlag = same("SELECT updateflag FROM t_reason WHERE code = ?");

// The statements on one stock row, each followed by the row's key.
constexpr const char* kStockQuantity = "SELECT realnum FROM t_detail";
// What an issue adds beside the quantity its upsert books: the month's out
// total (a receipt's upsert counts its own in total).
constexpr const char* kCountOut = "UPDATE t_detail SET outnum = coalesce(outnum, 0) + ?";
// A receipt: the shared upsert's quantity and the month's in total, and the
// lot's expiry for a row that the receipt makes, while a row that is there
// keeps its own. Whether the row is new is the upsert's own finding: a row
// another writer made or removed after this one looked would otherwise get
// the wrong expiry (the office's written over, or none). Both databases
// take the text alike, as they take the shared upsert.
constexpr const char* kReceiveIntoRow =
    "INSERT INTO t_detail AS d (stock_no, cellno, item_code, item_type, lotno, realnum, innum, period, updatedate) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (stock_no, cellno, item_code, item_type, lotno) DO UPDATE SET "
    "realnum = coalesce(d.realnum, 0) + excluded.realnum, innum = coalesce(d.innum, 0) + excluded.innum, "
    "updatedate = excluded.updatedate";
constexpr const char* kLastIn = "UPDATE t_detail SET lastindate = ?, updatedate = ?";
constexpr const char* kLastOut = "UPDATE t_detail SET lastoutdate = ?, updatedate = ?";
constexpr const char* kFirstIn = "UPDATE t_detail SET firstindate = ?, updatedate = ?";

Sql onStockRow(const char* head, odbc::Parameters values, const stockrows::StockKey& k, std::string_view tail = "")
{
    for (const std::string* v : {&k.stockNo, &k.cellNo, &k.itemCode, &k.itemType, &k.lotNo}) values.push_back(*v);
    return {std::string(head) + " WHERE stock_no = ? AND cellno = ? AND item_code = ? AND item_type = ? AND lotno = ?" +
                std::string(tail),
            std::move(values)};
}

Sql receiveIntoRow(const stockrows::StockKey& k, Quantity q, const std::string& period, const std::string& now)
{
    return {kReceiveIntoRow,
            {k.stockNo, k.cellNo, k.itemCode, k.itemType, k.lotNo, QuantityParameter(q), QuantityParameter(q), period,
             odbc::Parameter::timestamp(now)}};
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
    const char* quantity;
    bool receipt;
    const char* lastDateFailed;  // nullptr: no date moves
};
const Direction kIn{"t_input_detail", "realnum", true, "ロット実績受信、最終入庫日更新失敗。"};
const Direction kOut{"t_output_detail", "realnum", false, "ロット実績受信、最終出庫日更新失敗。"};
const Direction kInspection{"t_output_detail", "coalesce(checknum, 0) - coalesce(realnum, 0)", false, nullptr};

// One lot row into (or out of) its stock row.
int bookLot(CommandContext& c, const Direction& d, const BookedLine& line, const DetailLotRow& lot, bool movesDate)
{
    const stockrows::StockKey key{line.stockNo, lot.cellNo, line.itemCode, line.itemType, lot.lotNo};
    const Quantity q = RoundedQuantity(c, lot.quantity);
    const std::string now = NowText(c);
    // The row is read first, and a row that cannot be read stops the
    // booking before anything is written; what it holds decides nothing.
    Quantity onHand;
    if (QueryFloat(c, onStockRow(kStockQuantity, {}, key), onHand) == kReadFailed) {
        logError(c, "ロット実績受信、在庫取得失敗。");
        return kStockUnread;
    }
    const Sql upsert =
        d.receipt ? receiveIntoRow(key, q, lot.period, now)
                  : fromShared(stockrows::addToRow(key, QuantityParameter(negated(q)).value.value_or("0"), now));
    if (!DoExecSQL(c, upsert) || (!d.receipt && !DoExecSQL(c, onStockRow(kCountOut, {QuantityParameter(q)}, key)))) {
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
    bool movesDate = d.lastDateFailed != nullptr;
    if (movesDate && movesLastDate(c, line.reasonCode, movesDate) == ReasonFlag::Failed) {
        logError(c, "ロット実績受信、IODetail取得失敗。");
        return kLotRowsUnread;
    }
    for (std::int64_t last = 0;;) {
        std::vector<DetailLotRow> lots;
        const Sql page{
            lotPageSql(d.quantity, d.lotTable),
            {line.stockNo, line.orderNo, odbc::Parameter::integer(line.indexNo), odbc::Parameter::integer(last)}};
        if (ReadDetailLots(c, page, lots) == kReadFailed) {
            logError(c, "ロット実績受信、IODetail取得失敗。");
            return kLotRowsUnread;
        }
        for (const DetailLotRow& lot : lots) {
            if (std::llabs(lot.quantity.micros) >= kNegligibleMicros)
                if (const int code = bookLot(c, d, line, lot, movesDate); code != kBooked) return code;
            last = lot.subindex;
        }
        if (lots.size() < kLotListRows) return kBooked;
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
    if (AnswersFailure(c)) return kCellMixed;
    logError(c, "ロット実績受信、棚番重複。");
    return kCellMixed;
}
int missingCell(CommandContext& c)
{
    if (AnswersFailure(c)) return kNoCell;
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

int BookInspectionLots(CommandContext& c, const BookedLine& line)
{
    return bookLots(c, kInspection, line);
}

namespace {

stockrows::StockKey keyOf(const StockPlace& p)
{
    return {p.stockNo, p.cellNo, p.itemCode, p.itemType, p.lotNo};
}

// What a row that a count or a move makes gets beside its quantity.
constexpr const char* kNewRowDates = "UPDATE t_detail SET period = ?, firstindate = ?";
constexpr const char* kEmptyRowGone = "DELETE FROM t_detail";

struct PlaceLog {
    const char* unread;
    const char* unwritten;
};
constexpr PlaceLog kCountLog{"ロット実績受信、在庫取得失敗。", "ロット実績受信、在庫更新失敗。"};
constexpr PlaceLog kMoveLog{"移動実績受信、在庫取得失敗。", "移動実績受信、在庫更新失敗。"};

// A count replaces what the row holds, so it reads the row under the row's
// lock: a receipt or issue committed meanwhile is waited for and then in
// the quantity handed back, rather than written over unseen. The file
// database has one writer at a time: a count that read before another
// writer's commit is refused its write there and keeps nothing.
constexpr DialectSql kRowHeld = odbc::serverOnly(" FOR UPDATE");

// The row's quantity: kReadRow, kReadNoRow, or 107 logged.
int readPlace(CommandContext& c, const StockPlace& p, const PlaceLog& log, Quantity& onHand, std::string_view tail = "")
{
    const int r = QueryFloat(c, onStockRow(kStockQuantity, {}, keyOf(p), tail), onHand);
    if (r == kReadFailed) {
        logError(c, log.unread);
        return kStockUnread;
    }
    return r;
}

// A row that is not there yet: the cell check, then the row with its
// quantity, expiry and first-in date.
int newRow(CommandContext& c, const StockPlace& p, Quantity quantity, const PlaceLog& log)
{
    if (const int code = CheckCellMixing(c, p.stockNo, p.cellNo, p.itemCode, p.itemType, p.lotNo); code != kBooked)
        return code;
    const std::string now = NowText(c);
    const stockrows::Statement add = stockrows::addToRow(keyOf(p), *QuantityParameter(quantity).value, now);
    const odbc::Parameter at = odbc::Parameter::timestamp(now);
    if (!DoExecSQL(c, fromShared(add)) || !DoExecSQL(c, onStockRow(kNewRowDates, {p.period, at}, keyOf(p)))) {
        logError(c, log.unwritten);
        return kStockUnwritten;
    }
    return kBooked;
}

}  // namespace

int BookCheckCount(CommandContext& c, const StockPlace& p, Quantity count, Quantity& previous)
{
    count = RoundedQuantity(c, count);
    const int present = readPlace(c, p, kCountLog, previous, ForDialect(c, kRowHeld));
    if (present == kStockUnread) return present;
    if (present == kReadNoRow)
        if (const int code = newRow(c, p, count, kCountLog); code != kBooked) return code;
    // The row as the office's confirmation leaves it: one statement for both.
    const stockrows::Statement counted =
        stockrows::countRow(keyOf(p), QuantityParameter(count).value.value_or("0"), NowText(c));
    if (!DoExecSQL(c, fromShared(counted))) {
        logError(c, kCountLog.unwritten);
        return kStockUnwritten;
    }
    return kBooked;
}

int MoveStockQuantity(CommandContext& c, const StockPlace& p, std::int64_t fixedPoint)
{
    if (fixedPoint == 0) return kBooked;
    std::int64_t scale = 1;
    for (int i = std::clamp(c.data.numPrecision, 0, kMaxNumPrecision); i > 0; --i) scale *= 10;
    const Quantity value{fixedPoint * (Quantity::kOne / scale)};
    Quantity onHand;
    const int present = readPlace(c, p, kMoveLog, onHand);
    if (present == kStockUnread) return present;
    if (present == kReadNoRow) return newRow(c, p, value, kMoveLog);
    // Relative, as every writer books: a row that holds nothing after the
    // move is gone.
    const stockrows::Statement add = stockrows::addToRow(keyOf(p), *QuantityParameter(value).value, NowText(c));
    if (!DoExecSQL(c, fromShared(add)) ||
        !DoExecSQL(c, onStockRow(kEmptyRowGone, {}, keyOf(p), " AND abs(realnum) < 0.0001"))) {
        logError(c, kMoveLog.unwritten);
        return kStockUnwritten;
    }
    return kBooked;
}

namespace {

// A dated order shows only rows with a first-in date; on the file
// database an empty text is no date either.
constexpr DialectSql kDatedRows{" AND firstindate IS NOT NULL", " AND firstindate IS NOT NULL AND firstindate <> ''"};
constexpr std::array<PickingOrder, 3> kPickingOrders{{
    {"0", kDatedRows, " ORDER BY firstindate, cellno, lotno", true, false},
    {"1", kDatedRows, " ORDER BY firstindate DESC, cellno, lotno", true, true},
    {nullptr, {"", ""}, " ORDER BY cellno, lotno", false, false},
}};

constexpr const char* kProposedLot =
    "SELECT cellno, lotno, period, realnum, firstindate FROM t_detail WHERE item_code = ? AND item_type = ? "
    "AND stock_no = ?";
constexpr std::size_t kItemNameBytes = 33;  // the lot record's 32 and the terminator

}  // namespace

const PickingOrder& PickingOrderOf(const std::string& fifoflag)
{
    for (const PickingOrder& o : kPickingOrders)
        if (o.flag && fifoflag == o.flag) return o;
    return kPickingOrders.back();
}

int ProposeOutLot(CommandContext& c, const std::string& itemCode, const std::string& itemType,
                  const std::string& stockNo, LotRow& lot)
{
    const WarehouseEntry* w = warehouseOf(c, stockNo);
    const bool given = !lot.lotNo.empty();
    Sql sql{kProposedLot, {itemCode, itemType, stockNo}};
    if (given) {
        sql.text += " AND lotno = ? ORDER BY cellno LIMIT 1";
        sql.params.push_back(lot.lotNo);
    } else {
        const PickingOrder& o = PickingOrderOf(w ? w->fifoflag : "");
        sql.text += std::string(" AND realnum <> 0") + std::string(ForDialect(c, o.rows)) + o.order + " LIMIT 1";
    }
    const int r = ReadLotRow(c, sql, lot);
    if (r == kReadFailed) return -1;
    if (r == kReadNoRow) logError(c, "ロット情報なし。");
    std::string name;
    LookupItemName(c, itemCode, name, kItemNameBytes);
    lot.itemName = name;
    return r == kReadRow || given ? 1 : -1;
}

namespace {

bool holdLock(CommandContext& c, const std::optional<stockrows::Statement>& lock)
{
    return !lock || DoExecSQL(c, fromShared(*lock));
}

}  // namespace

bool HoldOrder(CommandContext& c, const std::string& table, const std::string& orderNo)
{
    return holdLock(c, stockrows::lockOrder(CommandDialect(c), table, orderNo));
}

bool HoldLine(CommandContext& c, const std::string& table, const std::string& orderNo, std::int64_t indexNo)
{
    return holdLock(c, stockrows::lockLine(CommandDialect(c), table, orderNo, indexNo));
}

int CheckCellMixing(CommandContext& c, const std::string& stockNo, const std::string& cellNo,
                    const std::string& itemCode, const std::string& itemType, const std::string& lotNo, CellUse use)
{
    // Taken before the cell's contents are read: at read committed every
    // read after it sees what a terminal that held the cell before wrote.
    auto holdCell = [&](const std::string& cell) {
        return use == CellUse::TakesOut || holdLock(c, stockrows::lockCell(CommandDialect(c), stockNo, cell));
    };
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
        if (!holdCell(cell)) return mixedCell(c);
        stock = ReadCellContent(c, MakeSql(c, kCellStock, {stockNo, cell}), there);
    } else {
        std::string found;
        if (QueryText(c, MakeSql(c, kItemCell, {stockNo, itemCode}), found, kCellBuffer) == kReadRow) {
            cell = found;
            if (!holdCell(cell)) return mixedCell(c);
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
    AnswersFailure(c);
    return kNoCell;
}

int GetPendingInCell(CommandContext& c, const std::string& stockNo, const std::string& itemCode, std::string& cell)
{
    std::string found;
    if (QueryText(c, MakeSql(c, kPendingInCell, {stockNo, itemCode}), found, kCellBuffer) != kReadRow) {
        AnswersFailure(c);
        return kNoCell;
    }
    cell = found;
    return kBooked;
}

}  // namespace terminalserver
