// Results of goods-in and goods-out lines (0011-0014) and the lot rows the
// terminal records for a line before its result (0043, 0044). A result's
// lots, stock, line and memos are written in the command's transaction:
// all of it or, after any failing statement, none, answered with the code
// of the step that failed.
#include "booking.h"
#include "commands.h"

#include "terminalserver/readers.h"
#include "terminalserver/replies.h"
#include "terminalserver/send_fields.h"
#include "wmscore/triggers/trigger_names.h"

#include <array>
#include <optional>

namespace terminalserver {

namespace odbc = dbbridge::odbc;

namespace {

// The result codes of the line steps.
enum ResultCode : int {
    kDone = 0,
    kNotConfigured = 100,
    kNoLine = 101,
    kLineUnwritten = 102,
    kUrgentInUnwritten = 104,
    kLotRowUnwritten = 105,
};

using ReplyBuilder = void (*)(ReplyFrame&, int, int);
using Booking = int (*)(CommandContext&, const BookedLine&);

// What tells the four result commands apart.
struct ResultKind {
    const char* logName;  // the command's log text
    bool urgent;
    std::size_t operFlag;  // its character of OPERFLAG, from 0
    int memoList;          // ReadPutMemoValues' list kind
    triggers::Kind trigger;
    LabelSwitch label;
    ReplyBuilder reply;
    Booking book;
    // The line's statements.
    DialectSql lineState, lineUpdate, urgentLine, urgentInsert;
    const char* memoTable;
    const char* lineFailed;  // its failure's log text
    int insertFailedCode;
};

const ResultKind kInResult{
    .logName = "入庫実績受信",
    .urgent = false,
    .operFlag = 0,
    .memoList = 1,
    .trigger = triggers::Kind::InResultLabel,
    .label = LabelSwitch::InLabel,
    .reply = &BuildInResultReply,
    .book = &BookInLots,
    .lineState = same("SELECT count(*), coalesce(sum(CASE WHEN status IN ('1', '4') THEN 1 ELSE 0 END), 0) "
                      "FROM t_input WHERE stock_no = ? AND orderno = ? AND indexno = ? AND procflag = '1'"),
    .lineUpdate = same("UPDATE t_input SET realnum = ?, operateid = ?, realdate = ?, status = ? WHERE stock_no = ? "
                       "AND orderno = ? AND indexno = ? AND procflag = '1' AND status IN ('1', '4')"),
    .urgentLine = {},
    .urgentInsert = {},
    .memoTable = "t_input",
    .lineFailed = "入庫実績受信、指示更新失敗。",
    .insertFailedCode = kLineUnwritten,
};
const ResultKind kOutResult{
    .logName = "出庫実績受信",
    .urgent = false,
    .operFlag = 2,
    .memoList = 3,
    .trigger = triggers::Kind::OutResultLabel,
    .label = LabelSwitch::OutLabel,
    .reply = &BuildOutResultReply,
    .book = &BookOutLots,
    .lineState = same("SELECT count(*), coalesce(sum(CASE WHEN status IN ('1', '4') THEN 1 ELSE 0 END), 0) "
                      "FROM t_output WHERE stock_no = ? AND orderno = ? AND indexno = ? AND procflag = '1'"),
    .lineUpdate = same("UPDATE t_output SET realnum = ?, operateid = ?, realdate = ?, status = ?, dest_code = ? "
                       "WHERE stock_no = ? AND orderno = ? AND indexno = ? AND procflag = '1' "
                       "AND status IN ('1', '4')"),
    .urgentLine = {},
    .urgentInsert = {},
    .memoTable = "t_output",
    .lineFailed = "出庫実績受信、指示更新失敗。",
    .insertFailedCode = kLineUnwritten,
};
const ResultKind kUrgentInResult{
    .logName = "緊急入庫実績受信",
    .urgent = true,
    .operFlag = 1,
    .memoList = 2,
    .trigger = triggers::Kind::UrgentInResultLabel,
    .label = LabelSwitch::InLabel,
    .reply = &BuildInResultReply,
    .book = &BookInLots,
    .lineState = {},
    .lineUpdate = {},
    .urgentLine =
        same("SELECT count(*) FROM t_input WHERE stock_no = ? AND orderno = ? AND indexno = ? AND typeflag = '2'"),
    .urgentInsert = same("INSERT INTO t_input (operateid, orderno, indexno, orderdate, realdate, stock_no, "
                         "item_code, item_type, realnum, typeflag, status, reason_code, supply_code, cell_no) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '2', '3', ?, ?, ?)"),
    .memoTable = "t_input",
    .lineFailed = "緊急入庫実績受信、input挿入失敗。",
    .insertFailedCode = kUrgentInUnwritten,
};
const ResultKind kUrgentOutResult{
    .logName = "緊急出庫実績受信",
    .urgent = true,
    .operFlag = 3,
    .memoList = 4,
    .trigger = triggers::Kind::UrgentOutResultLabel,
    .label = LabelSwitch::OutLabel,
    .reply = &BuildOutResultReply,
    .book = &BookOutLots,
    .lineState = {},
    .lineUpdate = {},
    .urgentLine =
        same("SELECT count(*) FROM t_output WHERE stock_no = ? AND orderno = ? AND indexno = ? AND typeflag = '2'"),
    .urgentInsert = same("INSERT INTO t_output (operateid, orderno, indexno, orderdate, realdate, stock_no, "
                         "item_code, item_type, realnum, typeflag, status, reason_code, dest_code, cell_no) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '2', '3', ?, ?, ?)"),
    .memoTable = "t_output",
    .lineFailed = "緊急出庫実績受信、output挿入失敗。",
    .insertFailedCode = kLineUnwritten,
};

// The result request's fields.
struct ResultRequest {
    BookedLine line;
    std::string cellNo, partnerCode, operatorId;
    bool inspected = false;
    Quantity quantity;
};

// A code field the terminal pads with blanks: the code itself. A padded
// code would never meet the code it stands for in a varchar comparison.
std::string codeField(const RequestFrame& r, std::size_t offset, std::size_t width)
{
    return r.text(offset, width);
}

ResultRequest readResult(const CommandContext& c)
{
    const RequestFrame& r = c.request;
    ResultRequest q;
    q.line = {r.text(24, 16), r.text(40, 32), r.text(12, 2), r.text(203, 16), r.number(195, 8), codeField(r, 129, 4)};
    q.cellNo = codeField(r, 14, 10);
    q.partnerCode = codeField(r, 133, 8);
    q.operatorId = r.text(219, 16);
    q.inspected = r.raw(72, 1) == "1";
    q.quantity = RoundedQuantity(c, r.quantity(257, 6, c.data.numPrecision));
    return q;
}

void logError(CommandContext& c, std::string text)
{
    c.trace.push_back({"ER", std::move(text)});
}

bool books(const CommandContext& c, const ResultKind& k)
{
    const std::string& flags = c.data.operFlag;
    return k.operFlag >= flags.size() || flags[k.operFlag] != '0';
}

odbc::Parameter now(const CommandContext& c)
{
    return odbc::Parameter::timestamp(NowText(c));
}

void askForLabel(CommandContext& c, const ResultKind& k, const ResultRequest& q)
{
    const std::optional<std::string> name = triggers::lineTriggerName(k.trigger, q.line.orderNo, int(q.line.indexNo));
    if (!name) {
        // An order number that would name a file elsewhere gets no file.
        logError(c, std::string(k.logName) + "、ファイル名が不正です: " + q.line.orderNo);
        return;
    }
    c.triggerFiles.push_back({k.label, *name});
}

// The memo columns the request's send list carries, each bound; the
// others keep their values. 1 done or nothing to write, 0 failed.
int writeMemos(CommandContext& c, const ResultKind& k, const ResultRequest& q)
{
    std::array<std::optional<std::string>, 4> memo;
    if (ReadPutMemoValues(c.request.bytes(), memo, k.memoList, c.data.sendLists) == 0) return 1;
    static constexpr std::array<const char*, 4> kColumns{"memo1", "memo2", "memo3", "memo4"};
    std::string set;
    odbc::Parameters params;
    for (std::size_t i = 0; i < memo.size(); ++i) {
        if (!memo[i]) continue;
        std::string value = *memo[i];
        // Unused room of the field: zero bytes or blanks.
        while (!value.empty() && (value.back() == '\0' || value.back() == ' ')) value.pop_back();
        set += (set.empty() ? "" : ", ") + std::string(kColumns[i]) + " = ?";
        params.push_back(std::move(value));
    }
    if (set.empty()) return 1;
    const std::string where = k.urgent ? " WHERE stock_no = ? AND orderno = ? AND indexno = ? AND typeflag = '2'"
                                       : " WHERE stock_no = ? AND orderno = ? AND indexno = ? AND procflag = '1'";
    params.insert(params.end(), {q.line.stockNo, q.line.orderNo, odbc::Parameter::integer(q.line.indexNo)});
    const std::string text = "UPDATE " + std::string(k.memoTable) + " SET " + set + where;
    if (DoExecSQL(c, {text, std::move(params)})) return 1;
    logError(c, std::string(k.logName) + "、備考更新失敗。");
    return 0;
}

// Books the line's lots unless OPERFLAG switches it off.
int bookIfOn(CommandContext& c, const ResultKind& k, const ResultRequest& q)
{
    return books(c, k) ? k.book(c, q.line) : kDone;
}

// 0011 and 0013: the result of an instruction line handed out.
int instructionResult(CommandContext& c, const ResultKind& k, const ResultRequest& q)
{
    const odbc::Parameter index = odbc::Parameter::integer(q.line.indexNo);
    CountPair lines{};
    if (QueryLongPair(c, MakeSql(c, k.lineState, {q.line.stockNo, q.line.orderNo, index}), lines) != kReadRow ||
        lines.first == 0) {
        logError(c, std::string(k.logName) + "、指示なし。");
        return kNoLine;
    }
    // A line no longer out on a terminal has had its result (a repeat
    // after a lost reply or a restart) or was finished at the office: its
    // lots are not booked again and the line stays as it is.
    if (lines.second == 0) return writeMemos(c, k, q) ? kDone : kLineUnwritten;
    // The line is marked done before its lots are booked, on condition
    // that it is still out: the same result run twice at once (sent again
    // while the first still ran) waits here for the first, then changes no
    // row and books nothing, as a repeat after the first does. A booking
    // that fails takes the mark back with the rest of the command.
    odbc::Parameters p{QuantityParameter(q.quantity), q.operatorId, now(c), q.inspected ? "5" : "3"};
    if (k.trigger == triggers::Kind::OutResultLabel) p.push_back(q.partnerCode);
    p.insert(p.end(), {q.line.stockNo, q.line.orderNo, index});
    std::int64_t marked = 0;
    if (ExecCountingRows(c, MakeSql(c, k.lineUpdate, std::move(p)), marked) != 1) {
        logError(c, k.lineFailed);
        return kLineUnwritten;
    }
    if (marked == 0) return writeMemos(c, k, q) ? kDone : kLineUnwritten;
    if (!q.inspected)
        if (const int code = bookIfOn(c, k, q); code != kDone) return code;
    askForLabel(c, k, q);
    return writeMemos(c, k, q) ? kDone : kLineUnwritten;
}

// 0012 and 0014: a line worked without instruction, inserted with its
// result.
int urgentResult(CommandContext& c, const ResultKind& k, ResultRequest q)
{
    if (q.inspected) return kDone;
    const odbc::Parameter index = odbc::Parameter::integer(q.line.indexNo);
    // Under the line's lock the look for the line sees a run of the same
    // result that held it before, so that the result is booked once.
    if (!HoldLine(c, k.memoTable, q.line.orderNo, q.line.indexNo)) {
        logError(c, k.lineFailed);
        return k.insertFailedCode;
    }
    std::int64_t present = 0;
    if (QueryLong(c, MakeSql(c, k.urgentLine, {q.line.stockNo, q.line.orderNo, index}), present) == kReadFailed) {
        logError(c, k.lineFailed);
        return k.insertFailedCode;
    }
    // The line is there already: this is the result again, booked once.
    if (present > 0) return kDone;
    if (k.book == &BookInLots && IsBlankText(q.cellNo))
        if (const int code = GetPendingInCell(c, q.line.stockNo, q.line.itemCode, q.cellNo); code != kDone) return code;
    if (const int code = bookIfOn(c, k, q); code != kDone) return code;
    const odbc::Parameter when = now(c);
    if (!DoExecSQL(
            c, MakeSql(c, k.urgentInsert,
                       {q.operatorId, q.line.orderNo, index, when, when, q.line.stockNo, q.line.itemCode,
                        q.line.itemType, QuantityParameter(q.quantity), q.line.reasonCode, q.partnerCode, q.cellNo}))) {
        logError(c, k.lineFailed);
        return k.insertFailedCode;
    }
    askForLabel(c, k, q);
    return writeMemos(c, k, q) ? kDone : kLineUnwritten;
}

void result(CommandContext& c, const ResultKind& k)
{
    int code = kNotConfigured;
    if (!c.slot) {
        logError(c, std::string(k.logName) + "、HT機械号設定エラー");
    } else {
        const ResultRequest q = readResult(c);
        code = k.urgent ? urgentResult(c, k, q) : instructionResult(c, k, q);
    }
    k.reply(c.reply, code, 1);
}

// The lot commands: goods-in rows get status 3, goods-out rows 5.
struct LotKind {
    const char* logName;
    const char* table;
    const char* status;
    bool choosesCell;  // goods-in lots without a cell get one
    ReplyBuilder reply;
    const char* failed;
};
const LotKind kLotIn{
    "ロット入庫実績受信", "t_input_detail", "3", true, &BuildInResultReply, "入庫実績受信、input_detail挿入失敗。"};
const LotKind kLotOut{
    "ロット出庫実績受信", "t_output_detail", "5", false, &BuildOutResultReply, "出庫実績受信、output_detail更新失敗。"};

struct LotRequest {
    std::string itemCode, itemType, orderNo, stockNo, cellNo, lotNo, operatorId, period;
    std::int64_t indexNo = 0, subindex = 0;
    char action = 0;
    bool urgent = false;
    Quantity quantity;
};

LotRequest readLot(const CommandContext& c)
{
    const RequestFrame& r = c.request;
    LotRequest q;
    q.itemCode = r.text(14, 16);
    q.itemType = r.text(30, 32);
    q.orderNo = r.text(62, 16);
    q.indexNo = r.number(78, 8);
    q.stockNo = r.text(86, 2);
    q.cellNo = codeField(r, 88, 10);
    q.lotNo = r.text(98, 16);
    q.subindex = r.number(114, 8);
    q.action = r.raw(122, 1)[0];
    q.urgent = r.raw(123, 1) == "2";
    q.operatorId = r.text(124, 16);
    q.period = r.text(140, 16);
    q.quantity = RoundedQuantity(c, r.quantity(160, 6, c.data.numPrecision));
    return q;
}

std::string lotKeyCondition()
{
    return " WHERE stock_no = ? AND orderno = ? AND indexno = ? AND subindex = ?";
}
odbc::Parameters lotKey(const LotRequest& q)
{
    return {q.stockNo, q.orderNo, odbc::Parameter::integer(q.indexNo), odbc::Parameter::integer(q.subindex)};
}

int addLot(CommandContext& c, const LotKind& k, LotRequest q)
{
    if (const int code = CheckCellMixing(c, q.stockNo, q.cellNo, q.itemCode, q.itemType, q.lotNo,
                                         k.choosesCell ? CellUse::PutsIn : CellUse::TakesOut);
        code != kDone)
        return code;
    if (k.choosesCell && IsBlankText(q.cellNo)) {
        const int code = GetTempCellNo(c, q.stockNo, q.itemCode, q.cellNo);
        if (code != kDone) {
            DebugTrace("F0043 - GetTempCellNo() failed, Err=" + std::to_string(code) + "\r\n");
            return code;
        }
        DebugTrace("F0043 - GetTempCellNo() OK, CellNo=" + q.cellNo + "\r\n");
    }
    // A lot row number names one row: an add sent again after a lost reply
    // or a restart replaces the row it made, so the lot is booked once.
    // The line's lock keeps the replacing whole when the two run at once:
    // each would delete no row and insert its own.
    if (!HoldLine(c, k.table, q.orderNo, q.indexNo) ||
        !DoExecSQL(c, {"DELETE FROM " + std::string(k.table) + lotKeyCondition(), lotKey(q)}))
        return kLotRowUnwritten;
    const std::string insert = "INSERT INTO " + std::string(k.table) +
                               " (item_code, item_type, orderno, indexno, subindex, lotno, stock_no, cell_no, "
                               "realnum, denotenum, realdate, status, typeflag, operateid, period) VALUES (?, ?, ?, "
                               "?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)";
    return DoExecSQL(
               c, {insert,
                   {q.itemCode, q.itemType, q.orderNo, odbc::Parameter::integer(q.indexNo),
                    odbc::Parameter::integer(q.subindex), q.lotNo, q.stockNo, q.cellNo, QuantityParameter(q.quantity),
                    now(c), k.status, q.urgent ? "2" : "0", q.operatorId, q.period}})
               ? kDone
               : kLotRowUnwritten;
}

int changeLot(CommandContext& c, const LotKind& k, const LotRequest& q)
{
    odbc::Parameters p{QuantityParameter(q.quantity), q.lotNo, q.period, q.cellNo};
    for (odbc::Parameter& v : lotKey(q)) p.push_back(std::move(v));
    const std::string text = "UPDATE " + std::string(k.table) +
                             " SET realnum = ?, denotenum = 0, lotno = ?, period = ?, cell_no = ?" + lotKeyCondition();
    return DoExecSQL(c, {text, std::move(p)}) ? kDone : kLotRowUnwritten;
}

int deleteLot(CommandContext& c, const LotKind& k, const LotRequest& q)
{
    return DoExecSQL(c, {"DELETE FROM " + std::string(k.table) + lotKeyCondition(), lotKey(q)}) ? kDone
                                                                                                : kLotRowUnwritten;
}

void lotResult(CommandContext& c, const LotKind& k)
{
    int code = kNotConfigured;
    if (!c.slot) {
        logError(c, std::string(k.logName) + "、HT機械号設定エラー");
    } else {
        const LotRequest q = readLot(c);
        code = q.action == '0' ? addLot(c, k, q) : q.action == '1' ? changeLot(c, k, q) : deleteLot(c, k, q);
        if (code == kLotRowUnwritten) logError(c, k.failed);
    }
    k.reply(c.reply, code, 1);
}

}  // namespace

void HandleInResult(CommandContext& c)
{
    result(c, kInResult);
}

void HandleUrgentInResult(CommandContext& c)
{
    result(c, kUrgentInResult);
}

void HandleOutResult(CommandContext& c)
{
    result(c, kOutResult);
}

void HandleUrgentOutResult(CommandContext& c)
{
    result(c, kUrgentOutResult);
}

void HandleLotInResult(CommandContext& c)
{
    lotResult(c, kLotIn);
}

void HandleLotOutResult(CommandContext& c)
{
    lotResult(c, kLotOut);
}

}  // namespace terminalserver
