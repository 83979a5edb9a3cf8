// Stocktaking at the terminals: the next untouched line of a stocktaking
// order (0005 the terminal's current order, 0035 a scanned one), marked as
// sent, and the counts (0015 of such a line, 0016 of a stock row counted
// without instruction), which replace the stock row's quantity and leave
// the line confirmed with the quantity the row held before.
#include "booking.h"
#include "commands.h"

#include "terminalserver/readers.h"
#include "terminalserver/replies.h"
#include "terminalserver/send_fields.h"

#include <array>

namespace terminalserver {

namespace odbc = dbbridge::odbc;

namespace {

// ---- Line requests -------------------------------------------------------

// 0035's request: the scanned order at 14-29. 0005 reads no data byte.
constexpr RequestField kScannedOrder{14, 16};

struct CheckLineKind {
    const char* notConfigured;
    bool orderFromRequest;
};
constexpr CheckLineKind kCheckPlan{"棚卸指示受信、HT機械号設定エラー", false};
constexpr CheckLineKind kBcrCheckPlan{"BCR棚卸指示受信、HT機械号設定エラー", true};

// The goods-out character of the warehouse's CallOut orders the lines.
struct CheckOrder {
    char callout;
    const char* orderBy;
};
constexpr std::array<CheckOrder, 2> kCheckOrders{{
    {'1', " ORDER BY l.indexno, l.cell_no, l.item_code LIMIT 1"},
    {'2', " ORDER BY l.item_code, l.indexno, l.cell_no LIMIT 1"},
}};
constexpr const char* kOtherCheckOrder = " ORDER BY l.cell_no, l.indexno, l.item_code LIMIT 1";

const char* checkOrderBy(const WarehouseEntry& w)
{
    const char callout = w.callout.size() > 1 ? w.callout[1] : ' ';
    for (const CheckOrder& o : kCheckOrders)
        if (o.callout == callout) return o.orderBy;
    return kOtherCheckOrder;
}

// A line written without a status reads as untouched, as the office's
// stocktaking lines do.
constexpr const char* kUntouched = "coalesce(l.status, '0') = '0'";

// The line query's columns in the order of ReadCheckLineRecord. The line
// is chosen first, from the order's lines alone, and only it meets the
// item, the reason and its stock row: an order of thousands of lines costs
// one look-up of each, and the stock row is found by its key whatever the
// tables' statistics say (joined before the choice, a table filled a
// moment ago was read whole for every line of the order).
constexpr const char* kCheckLineSelect =
    "SELECT i.scaleno, i.class_code, i.dept_code, i.type, i.name, i.qm740, i.weight, i.price, i.tare, i.content, "
    "i.memo1, i.memo2, i.memo3, i.memo4, i.memo5, r.name, l.cell_no, l.indexno, l.stock_no, l.item_code, "
    "l.orderno, l.realnum, l.reason_code, l.lotno, d.realnum FROM ("
    "SELECT l.cell_no, l.indexno, l.stock_no, l.item_code, l.item_type, l.orderno, l.realnum, l.reason_code, "
    "l.lotno FROM t_check l "
    "WHERE l.procflag = '1' AND coalesce(l.status, '0') = '0' AND l.stock_no = ? AND l.orderno = ?";
constexpr const char* kCheckLineJoins =
    ") AS l "
    "LEFT JOIN t_item i ON i.code = l.item_code AND i.type = l.item_type "
    "LEFT JOIN t_reason r ON r.code = l.reason_code "
    "LEFT JOIN t_detail d ON d.item_code = l.item_code AND d.item_type = l.item_type AND d.stock_no = l.stock_no "
    "AND d.cellno = l.cell_no AND d.lotno = l.lotno";

int findCheckWarehouse(CommandContext& c, const std::string& order, const std::vector<std::string>& warehouses,
                       std::string& stockNo)
{
    Sql sql{std::string("SELECT l.stock_no FROM t_check l WHERE l.orderno = ? AND l.procflag = '1' AND ") + kUntouched +
                " AND l.stock_no IN ",
            {order}};
    AppendInList(sql, warehouses);
    sql.text += " ORDER BY l.status DESC, l.stock_no LIMIT 1";
    return QueryShortText(c, sql, stockNo);
}

int countCheckProgress(CommandContext& c, const std::string& order, const std::vector<std::string>& warehouses,
                       CountPair& counts)
{
    Sql sql{
        "SELECT COUNT(*), COALESCE(SUM(CASE WHEN status = '3' THEN 1 ELSE 0 END), 0) FROM t_check "
        "WHERE orderno = ? AND stock_no IN ",
        {order}};
    AppendInList(sql, warehouses);
    return QueryLongPair(c, sql, counts);
}

// The mark, on condition that the line is still untouched: a terminal that
// took it a moment earlier has it, and this command runs again to choose
// anew.
bool markCheckLine(CommandContext& c, const CheckLineRecord& line)
{
    static constexpr const char* kMark =
        "UPDATE t_check SET status = '1' WHERE stock_no = ? AND orderno = ? AND indexno = ? AND procflag = '1' "
        "AND coalesce(status, '0') = '0'";
    std::int64_t rows = 0;
    if (ExecCountingRows(c,
                         MakeSql(c, same(kMark), {line.stockNo, line.orderno, odbc::Parameter::integer(line.indexno)}),
                         rows) != 1)
        return false;
    if (rows == 0 && c.outcome.ok) c.outcome = {false, "40001", "the line went to another terminal"};
    return rows > 0;
}

void checkLineRequest(CommandContext& c, const CheckLineKind& k)
{
    auto fail = [&](const char* text) {
        LogCommandError(c, text);
        BuildNoCheckLineReply(c.reply);
    };
    if (!c.slot) return fail(k.notConfigured);
    // The scanned order is the one worked on, whatever another request of
    // the same terminal number stores meanwhile.
    std::string order;
    if (k.orderFromRequest) {
        order = FieldText(c.request, kScannedOrder);
        c.slot->checkOrder = order;
    } else if ((order = c.slot->checkOrder).empty()) {
        return fail("伝票なし。");
    }
    const std::vector<std::string> warehouses = TerminalWarehouses(c.slot->warehouseList);
    std::string stockNo;
    if (findCheckWarehouse(c, order, warehouses, stockNo) != kReadRow) return fail("指示倉庫なし");
    CountPair counts;
    if (countCheckProgress(c, order, warehouses, counts) != kReadRow) return fail("指示個数不明");
    CheckLineRecord line;
    const Sql choose{std::string(kCheckLineSelect) + checkOrderBy(WarehouseOf(c, stockNo)) + kCheckLineJoins,
                     {stockNo, order}};
    if (ReadCheckLineRecord(c, choose, line) != kReadRow) return fail("指示明細なし");
    if (QueryItemTotalStock(c, line.itemCode, line.itemType, line.totalStock) == kReadFailed)
        return fail("在庫数取得失敗");
    if (!markCheckLine(c, line)) return fail("明細更新失敗");
    // The line's own stock row; none is no failure. A failed read takes
    // the mark back with the command, so the terminal gets no line.
    static constexpr const char* kStockRow =
        "SELECT cellno, lotno, period, realnum, firstindate FROM t_detail WHERE stock_no = ? AND cellno = ? "
        "AND item_code = ? AND item_type = ? AND lotno = ?";
    LotRow row;
    const int found = ReadLotRow(
        c, MakeSql(c, same(kStockRow), {line.stockNo, line.cellNo, line.itemCode, line.itemType, line.lotno}), row);
    if (found == kReadFailed) return fail("在庫数取得失敗");
    BuildCheckLineReply(c.reply, line, counts);
    AppendCheckFields(c.reply, line, found == kReadRow ? &row : nullptr, c.data.sendLists);
}

// ---- Count results -------------------------------------------------------

enum CheckResultCode : int { kDone = 0, kNotConfigured = 100, kNoLine = 101, kLineUnwritten = 102 };

// The count request's fields. The cell is trimmed as every other command
// trims its codes: a padded cell would never meet the office's row of the
// same cell and would book a second stock row. 0016 reads no line index.
struct CheckResultFields {
    RequestField stockNo{12, 2}, cellNo{14, 10}, itemCode{24, 16}, itemType{40, 32}, reasonCode{129, 4},
        indexNo{195, 8}, orderNo{203, 16}, operatorId{219, 16}, period{235, 16}, quantity{257, 6}, lotNo{266, 16};
};
constexpr CheckResultFields kCount{};

struct CountRequest {
    StockPlace place;
    std::string orderNo, operatorId, reasonCode;
    std::int64_t indexNo = 0;
    Quantity count;
};

CountRequest readCount(const CommandContext& c)
{
    const RequestFrame& r = c.request;
    CountRequest q;
    q.place = {FieldText(r, kCount.stockNo),  FieldText(r, kCount.cellNo), FieldText(r, kCount.itemCode),
               FieldText(r, kCount.itemType), FieldText(r, kCount.lotNo),  FieldText(r, kCount.period)};
    q.orderNo = FieldText(r, kCount.orderNo);
    q.operatorId = FieldText(r, kCount.operatorId);
    q.reasonCode = FieldText(r, kCount.reasonCode);
    q.indexNo = FieldNumber(r, kCount.indexNo);
    q.count = RoundedQuantity(c, r.quantity(kCount.quantity.at, kCount.quantity.width, c.data.numPrecision));
    return q;
}

struct CountKind {
    const char* logName;
    std::size_t operFlag;  // its character of OPERFLAG, from 0
};
constexpr CountKind kCheckResult{"棚卸実績受信", 4};
constexpr CountKind kUrgentCheckResult{"緊急棚卸実績受信", 5};

bool countsStock(const CommandContext& c, const CountKind& k)
{
    const std::string& flags = c.data.operFlag;
    return k.operFlag >= flags.size() || flags[k.operFlag] != '0';
}

// A count the stock row refuses (its cell, or its lot beside another)
// takes back what the command wrote before: the line stays out.
int refused(CommandContext& c, int code)
{
    if (c.outcome.ok) c.outcome = {false, "", "the stock row refused the count"};
    return code;
}

constexpr DialectSql kLineState = same(
    "SELECT count(*), coalesce(sum(CASE WHEN status = '1' THEN 1 ELSE 0 END), 0) FROM t_check "
    "WHERE stock_no = ? AND orderno = ? AND indexno = ? AND procflag = '1'");
constexpr DialectSql kConfirm = same(
    "UPDATE t_check SET realnum = ?, oldnum = 0, operateid = ?, realdate = ?, status = '3' "
    "WHERE stock_no = ? AND orderno = ? AND indexno = ? AND procflag = '1' AND status = '1'");
constexpr DialectSql kBookQuantity =
    same("UPDATE t_check SET oldnum = ? WHERE stock_no = ? AND orderno = ? AND indexno = ? AND procflag = '1'");

// 0015. A line no longer at '1' has had its count (a repeat after a lost
// reply or a restart, or the same count twice at once) or was taken back:
// the stock row is not replaced again and the answer is 0, as the update
// of such a line changes nothing. The line is confirmed before the count
// replaces the row, so that a second run of the same count waits for the
// first and then finds nothing to confirm.
int checkResult(CommandContext& c, const CountRequest& q)
{
    const odbc::Parameter index = odbc::Parameter::integer(q.indexNo);
    CountPair state;
    if (QueryLongPair(c, MakeSql(c, kLineState, {q.place.stockNo, q.orderNo, index}), state) != kReadRow ||
        state.first == 0) {
        LogCommandError(c, "棚卸実績受信、指示なし。");
        return kNoLine;
    }
    if (state.second == 0) return kDone;
    std::int64_t confirmed = 0;
    if (ExecCountingRows(c,
                         MakeSql(c, kConfirm,
                                 {QuantityParameter(q.count), q.operatorId, odbc::Parameter::timestamp(NowText(c)),
                                  q.place.stockNo, q.orderNo, index}),
                         confirmed) != 1) {
        LogCommandError(c, "棚卸実績受信、指示更新失敗。");
        return kLineUnwritten;
    }
    if (confirmed == 0 || !countsStock(c, kCheckResult)) return kDone;
    Quantity previous;
    if (const int code = BookCheckCount(c, q.place, q.count, previous); code != kBooked) return refused(c, code);
    if (!DoExecSQL(c, MakeSql(c, kBookQuantity, {QuantityParameter(previous), q.place.stockNo, q.orderNo, index}))) {
        LogCommandError(c, "棚卸実績受信、指示更新失敗。");
        return kLineUnwritten;
    }
    return kDone;
}

constexpr DialectSql kHighestIndex = same("SELECT coalesce(max(indexno), 0) FROM t_check WHERE orderno = ?");
constexpr DialectSql kUrgentLine = same(
    "INSERT INTO t_check (operateid, orderno, indexno, realdate, cell_no, stock_no, item_code, item_type, "
    "realnum, procflag, status, reason_code, lotno, oldnum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '1', '3', ?, ?, ?)");

// 0016: a new confirmed line under the urgent order, numbered after the
// order's highest line while the order is held, so that two counts under
// one order never take one number. The expiry is not kept in the line.
int urgentCheckResult(CommandContext& c, const CountRequest& q)
{
    Quantity previous;
    if (countsStock(c, kUrgentCheckResult))
        if (const int code = BookCheckCount(c, q.place, q.count, previous); code != kBooked) return refused(c, code);
    std::int64_t highest = 0;
    if (!HoldOrder(c, "t_check", q.orderNo) ||
        QueryLong(c, MakeSql(c, kHighestIndex, {q.orderNo}), highest) == kReadFailed) {
        LogCommandError(c, "インデックス取得失敗。");
        return kLineUnwritten;
    }
    if (!DoExecSQL(c, MakeSql(c, kUrgentLine,
                              {q.operatorId, q.orderNo, odbc::Parameter::integer(highest + 1),
                               odbc::Parameter::timestamp(NowText(c)), q.place.cellNo, q.place.stockNo,
                               q.place.itemCode, q.place.itemType, QuantityParameter(q.count), q.reasonCode,
                               q.place.lotNo, QuantityParameter(previous)}))) {
        LogCommandError(c, "棚卸実績受信、check挿入失敗。");
        return kLineUnwritten;
    }
    return kDone;
}

void countResult(CommandContext& c, const CountKind& k, int (*road)(CommandContext&, const CountRequest&))
{
    int code = kNotConfigured;
    if (!c.slot)
        LogCommandError(c, std::string(k.logName) + "、HT機械号設定エラー");
    else
        code = road(c, readCount(c));
    BuildCheckResultReply(c.reply, code, 1);
}

}  // namespace

void HandleCheckPlanRequest(CommandContext& c)
{
    checkLineRequest(c, kCheckPlan);
}

void HandleBcrCheckPlanRequest(CommandContext& c)
{
    checkLineRequest(c, kBcrCheckPlan);
}

void HandleCheckResult(CommandContext& c)
{
    countResult(c, kCheckResult, &checkResult);
}

void HandleUrgentCheckResult(CommandContext& c)
{
    countResult(c, kUrgentCheckResult, &urgentCheckResult);
}

}  // namespace terminalserver
