// Shipping inspection at the terminals: a goods-out line that was sent or
// shipped taken for inspection (0008) with its first lot row, the
// inspected quantity of each lot row (0060), and the line closed (0017),
// which books the difference between inspected and issued quantity out of
// stock and makes the issued quantity the inspected one.
#include "booking.h"
#include "commands.h"

#include "terminalserver/readers.h"
#include "terminalserver/replies.h"
#include "terminalserver/send_fields.h"

#include <cstdio>

namespace terminalserver {

namespace odbc = dbbridge::odbc;

namespace {

// ---- The inspection request ------------------------------------------------

struct InspectRequestFields {
    RequestField orderNo{14, 16}, itemCode{30, 16}, destCode{46, 8};
};
constexpr InspectRequestFields kInspect{};

// The statuses a line may be inspected from (sent, done) and the one it
// is given (being inspected).
const std::vector<std::string> kInspectable{"1", "3"};

bool markInspected(CommandContext& c, const LineRecord& line)
{
    static constexpr const char* kMark =
        "UPDATE t_output SET status = '4' WHERE stock_no = ? AND orderno = ? AND indexno = ? AND procflag = '1' "
        "AND status IN ('1', '3')";
    std::int64_t rows = 0;
    if (ExecCountingRows(c,
                         MakeSql(c, same(kMark), {line.stockNo, line.orderno, odbc::Parameter::integer(line.indexno)}),
                         rows) != 1)
        return false;
    // A terminal that took the same line a moment earlier has it: look again.
    if (rows == 0 && c.outcome.ok) c.outcome = {false, "40001", "the line went to another terminal"};
    return rows > 0;
}

constexpr DialectSql kFirstLot = same(
    "SELECT realnum, cell_no, lotno, subindex, period FROM t_output_detail WHERE stock_no = ? AND orderno = ? "
    "AND indexno = ? AND subindex > 0 ORDER BY subindex LIMIT 1");

void inspectRequest(CommandContext& c)
{
    auto fail = [&](const char* text) {
        LogCommandError(c, text);
        BuildNoOutLineReply(c.reply);
    };
    if (!c.slot) return fail("検品要求受信、HT機械号設定エラー");
    const RequestFrame& r = c.request;
    LineChoice choice;
    choice.side = LineSide::GoodsOut;
    choice.stockNos = TerminalWarehouses(c.slot->warehouseList);
    choice.orderNo = FieldText(r, kInspect.orderNo);
    choice.statuses = kInspectable;
    choice.itemCode = FieldText(r, kInspect.itemCode);
    choice.order = LineOrder::LineCellItemAnyStatus;
    choice.destCode = FieldText(r, kInspect.destCode);
    LineRecord line;
    if (ReadLineRecord(c, choice, line) != kReadRow) return fail("指示明細なし");
    if (QueryItemTotalStock(c, line.itemCode, line.itemType, line.totalStock) == kReadFailed)
        return fail("在庫数取得失敗");
    if (!markInspected(c, line)) return fail("明細更新失敗");
    DetailLotRow first;
    if (ReadDetailLotRow(c, MakeSql(c, kFirstLot, {line.stockNo, line.orderno, odbc::Parameter::integer(line.indexno)}),
                         first) != kReadRow) {
        // The terminal is told there is no line: the line is not left
        // marked as being inspected either.
        if (c.outcome.ok) c.outcome = {false, "", "the line has no lot rows"};
        return fail("IODetail取得失敗");
    }
    BuildOutLineReply(c.reply, &line, CountPair{});
    LotRow lot;
    lot.quantity = first.quantity;
    lot.cellNo = first.cellNo;
    lot.lotNo = first.lotNo;
    AppendLineFields(c.reply, &line, &lot, 2, c.data.sendLists, CommandLookup(c));
}

// ---- Results -----------------------------------------------------------------

enum InspectCode : int {
    kDone = 0,
    kNotConfigured = 100,
    kNoLine = 101,
    kLineUnwritten = 102,
    kLotRowUnwritten = 105,
};

// A booking or cell check that refuses takes back what the command wrote.
int refused(CommandContext& c, int code)
{
    if (c.outcome.ok) c.outcome = {false, "", "the stock refused the inspection"};
    return code;
}

odbc::Parameter now(const CommandContext& c)
{
    return odbc::Parameter::timestamp(NowText(c));
}

// 0017's request. The group number is read as the digits it begins with.
struct InspectResultFields {
    RequestField stockNo{12, 2}, itemCode{24, 16}, itemType{40, 32}, groupNo{141, 8}, indexNo{195, 8}, orderNo{203, 16},
        operatorId{219, 16}, quantity{257, 6};
};
constexpr InspectResultFields kResult{};

// The group number as the line keeps it: at least three digits (7: "007").
std::string groupText(std::int64_t number)
{
    char text[24];
    std::snprintf(text, sizeof text, "%03lld", static_cast<long long>(number));
    return text;
}

constexpr DialectSql kLineState = same(
    "SELECT count(*), coalesce(sum(CASE WHEN status = '4' THEN 1 ELSE 0 END), 0) FROM t_output "
    "WHERE stock_no = ? AND orderno = ? AND indexno = ? AND procflag = '1'");
constexpr DialectSql kInspected = same(
    "UPDATE t_output SET realnum = ?, operateid = ?, realdate = ?, status = '5', groupno = ? "
    "WHERE stock_no = ? AND orderno = ? AND indexno = ? AND procflag = '1' AND status = '4'");
constexpr DialectSql kIssuedAsInspected = same(
    "UPDATE t_output_detail SET realnum = coalesce(checknum, 0) WHERE stock_no = ? AND orderno = ? "
    "AND indexno = ? AND procflag = '1'");

// Under the line's lock, so that the same result run twice at once books
// once: a line no longer being inspected ('4') has had its result or was
// taken back, and nothing of it is booked again (answered 0).
int inspectResult(CommandContext& c)
{
    const RequestFrame& r = c.request;
    const BookedLine line{FieldText(r, kResult.itemCode),  FieldText(r, kResult.itemType),
                          FieldText(r, kResult.stockNo),   FieldText(r, kResult.orderNo),
                          FieldNumber(r, kResult.indexNo), ""};
    const odbc::Parameter index = odbc::Parameter::integer(line.indexNo);
    CountPair state;
    if (!HoldLine(c, "t_output", line.orderNo, line.indexNo) ||
        QueryLongPair(c, MakeSql(c, kLineState, {line.stockNo, line.orderNo, index}), state) != kReadRow ||
        state.first == 0) {
        LogCommandError(c, "検品実績受信、指示なし。");
        return kNoLine;
    }
    if (state.second == 0) return kDone;
    const Quantity quantity =
        RoundedQuantity(c, r.quantity(kResult.quantity.at, kResult.quantity.width, c.data.numPrecision));
    if (!DoExecSQL(c, MakeSql(c, kInspected,
                              {QuantityParameter(quantity), FieldText(r, kResult.operatorId), now(c),
                               groupText(FieldNumber(r, kResult.groupNo)), line.stockNo, line.orderNo, index}))) {
        LogCommandError(c, "検品実績受信、指示更新失敗。");
        return kLineUnwritten;
    }
    if (const int code = BookInspectionLots(c, line); code != kBooked) return refused(c, code);
    if (!DoExecSQL(c, MakeSql(c, kIssuedAsInspected, {line.stockNo, line.orderNo, index}))) {
        LogCommandError(c, "検品実績受信、t_output_detail更新失敗。");
        return kLineUnwritten;
    }
    return kDone;
}

// 0060's request: the action at 138 is '0' add, '1' change, any other
// character delete; the lot row number stands at 130-137.
struct LotInspectFields {
    RequestField itemCode{14, 16}, itemType{30, 32}, orderNo{62, 16}, indexNo{78, 8}, stockNo{86, 2}, cellNo{88, 10},
        lotNo{98, 16}, period{114, 16}, subindex{130, 8}, action{138, 1, false}, operatorId{139, 16}, quantity{159, 6};
};
constexpr LotInspectFields kLot{};

struct LotInspection {
    std::string itemCode, itemType, orderNo, stockNo, cellNo, lotNo, period, operatorId;
    std::int64_t indexNo = 0, subindex = 0;
    Quantity quantity;
};

odbc::Parameters lotKey(const LotInspection& q)
{
    return {q.stockNo, q.orderNo, odbc::Parameter::integer(q.indexNo), odbc::Parameter::integer(q.subindex)};
}

constexpr DialectSql kAddLot = same(
    "INSERT INTO t_output_detail (item_code, item_type, orderno, indexno, subindex, lotno, period, stock_no, "
    "cell_no, realnum, checknum, realdate, status, typeflag, operateid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, "
    "'5', '0', ?)");
constexpr DialectSql kChangeLot = same(
    "UPDATE t_output_detail SET checknum = ?, operateid = ?, status = '5' WHERE stock_no = ? AND orderno = ? "
    "AND indexno = ? AND subindex = ?");
// A row that carries an issued quantity stays.
constexpr DialectSql kDeleteLot = same(
    "DELETE FROM t_output_detail WHERE stock_no = ? AND orderno = ? AND indexno = ? AND subindex = ? "
    "AND coalesce(realnum, 0) = 0");

// The lot row's statement by the action: 1 done, 0 failed; a cell check
// that refuses answers its code.
int lotStatement(CommandContext& c, char action, const LotInspection& q, int& code)
{
    if (action == '0') {
        code = CheckCellMixing(c, q.stockNo, q.cellNo, q.itemCode, q.itemType, q.lotNo, CellUse::TakesOut);
        if (code != kDone) {
            code = refused(c, code);
            return 1;
        }
        return DoExecSQL(c, MakeSql(c, kAddLot,
                                    {q.itemCode, q.itemType, q.orderNo, odbc::Parameter::integer(q.indexNo),
                                     odbc::Parameter::integer(q.subindex), q.lotNo, q.period, q.stockNo, q.cellNo,
                                     QuantityParameter(q.quantity), now(c), q.operatorId}));
    }
    if (action == '1') {
        odbc::Parameters p{QuantityParameter(q.quantity), q.operatorId};
        for (odbc::Parameter& v : lotKey(q)) p.push_back(std::move(v));
        return DoExecSQL(c, MakeSql(c, kChangeLot, std::move(p)));
    }
    return DoExecSQL(c, MakeSql(c, kDeleteLot, lotKey(q)));
}

int lotInspectResult(CommandContext& c)
{
    const RequestFrame& r = c.request;
    LotInspection q;
    q.itemCode = FieldText(r, kLot.itemCode);
    q.itemType = FieldText(r, kLot.itemType);
    q.orderNo = FieldText(r, kLot.orderNo);
    q.indexNo = FieldNumber(r, kLot.indexNo);
    q.stockNo = FieldText(r, kLot.stockNo);
    q.cellNo = FieldText(r, kLot.cellNo);
    q.lotNo = FieldText(r, kLot.lotNo);
    q.period = FieldText(r, kLot.period);
    q.subindex = FieldNumber(r, kLot.subindex);
    q.operatorId = FieldText(r, kLot.operatorId);
    q.quantity = RoundedQuantity(c, r.quantity(kLot.quantity.at, kLot.quantity.width, c.data.numPrecision));
    int code = kDone;
    if (!lotStatement(c, FieldText(c.request, kLot.action)[0], q, code)) {
        LogCommandError(c, "ロット検品実績受信、output_detail更新失敗。");
        return kLotRowUnwritten;
    }
    return code;
}

void result(CommandContext& c, const char* logName, int (*road)(CommandContext&))
{
    int code = kNotConfigured;
    if (!c.slot)
        LogCommandError(c, std::string(logName) + "、HT機械号設定エラー");
    else
        code = road(c);
    BuildOutResultReply(c.reply, code, 1);
}

}  // namespace

void HandleInspectRequest(CommandContext& c)
{
    inspectRequest(c);
}

void HandleInspectResult(CommandContext& c)
{
    result(c, "検品実績受信", &inspectResult);
}

void HandleLotInspectResult(CommandContext& c)
{
    result(c, "ロット検品実績受信", &lotInspectResult);
}

}  // namespace terminalserver
