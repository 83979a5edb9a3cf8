// The floor's side of production: a product's materials issued without a
// production order (0042), and the charge check of a mixing order, the
// product and progress of a designation (0048) and a scanned material
// marked charged in its batch (0049).
#include "booking.h"
#include "commands.h"
#include "order_relation.h"

#include "terminalserver/readers.h"
#include "terminalserver/replies.h"

#include <cstdio>
#include <string>
#include <vector>

namespace terminalserver {

namespace odbc = dbbridge::odbc;

namespace {

// 0042's request. The count is a plain number of products, not scaled by
// the installation's decimals.
struct ProductOutFields {
    RequestField productCode{14, 16}, operatorId{30, 16}, mode{46, 1, false}, count{47, 6};
};
constexpr ProductOutFields kProductOut{};

// An urgent product order's goods-out number carries its index in two
// digits: the hundredth of a day would share the ninety-ninth's number.
constexpr std::int64_t kMostProductOrdersADay = 99;
constexpr std::size_t kBaseCodeChars = 8;

const DialectSql kHighestProductIndex = same("SELECT coalesce(max(indexno), 0) FROM t_product WHERE orderno = ?");
const DialectSql kInsertProductOrder = same(
    "INSERT INTO t_product (orderno, indexno, product_code, orderdate, denotenum, status) VALUES (?, ?, ?, ?, ?, "
    "'1')");
// The day's open urgent orders of the product in the terminal's
// warehouses: those whose number begins with the base number.
constexpr const char* kOpenProductOrders =
    "SELECT DISTINCT orderno FROM t_output WHERE status = '0' AND typeflag = '2' AND substr(orderno, 1, length(?)) = ? "
    "AND stock_no IN ";

// The first two characters of the order head, the day as mmdd and the
// first eight characters of the product code.
std::string baseNumber(const CommandContext& c, const std::string& productCode)
{
    char day[8];
    std::snprintf(day, sizeof day, "%02d%02d", c.now.month, c.now.day);
    return c.data.orderHead.substr(0, 2) + day + productCode.substr(0, kBaseCodeChars);
}

std::string goodsOutOrderNo(const std::string& base, std::int64_t index)
{
    char digits[24];
    std::snprintf(digits, sizeof digits, "%02lld", static_cast<long long>(index));
    return base + digits;
}

// The 0032 request that hands out the new order's first line: its slip,
// warehouse 0 (the server finds it) and ordinary work, whatever the
// operator id of the 0042 request holds where 0032 keeps those fields.
std::string handOutRequest(const CommandContext& c, const std::string& orderNo)
{
    std::string head(c.request.bytes().substr(0, 4));
    head.resize(4, '0');
    std::string slip = orderNo;
    slip.resize(16, ' ');
    const std::string data = "0032" + std::string(2, ' ') + slip + "00" + "0";
    char length[8];
    std::snprintf(length, sizeof length, "%04zu", data.size());
    return head + length + data + "\x03";
}

// Runs 0032's hand-out in this command: its statements, log lines and
// reply are this command's.
void handOut(CommandContext& c, const std::string& orderNo)
{
    const RequestFrame request(handOutRequest(c, orderNo));
    CommandContext inner{.request = request,
                         .reply = c.reply,
                         .data = c.data,
                         .slot = c.slot,
                         .now = c.now,
                         .requestDate = c.requestDate,
                         .itemFlag = 0,
                         .db = c.db,
                         .outcome = c.outcome,
                         .trace = std::move(c.trace),
                         .unansweredFailure = c.unansweredFailure,
                         .failureSubCode = c.failureSubCode,
                         .triggerFiles = std::move(c.triggerFiles),
                         .statementsRun = c.statementsRun};
    HandleBcrOutPlanRequest(inner);
    c.outcome = inner.outcome;
    c.trace = std::move(inner.trace);
    c.unansweredFailure = inner.unansweredFailure;
    c.failureSubCode = inner.failureSubCode;
    c.triggerFiles = std::move(inner.triggerFiles);
    c.statementsRun = inner.statementsRun;
}

// Every refusal of 0042 is NoDataReply 120; one after a change also takes
// back what the command wrote.
void refuseProductOut(CommandContext& c, const char* text, bool undo)
{
    if (text) LogCommandError(c, text);
    if (undo && c.outcome.ok) c.outcome = {false, "", "the product order was refused"};
    BuildNoDataReply(c.reply, kNothingToSend);
}

void createProductOrder(CommandContext& c, const std::string& product, const std::string& base)
{
    // A count with a sign would issue the materials back into stock.
    const std::int64_t count = FieldNumber(c.request, kProductOut.count);
    if (count < 0) return refuseProductOut(c, "製品緊急出庫実績受信、製品数が不正です。", false);
    std::int64_t highest = 0;
    if (!HoldOrder(c, "t_product", base) ||
        QueryLong(c, MakeSql(c, kHighestProductIndex, {base}), highest) == kReadFailed)
        return refuseProductOut(c, "製品緊急出庫実績受信、インデックス取得失敗。", true);
    const std::int64_t index = highest + 1;
    if (index > kMostProductOrdersADay)
        return refuseProductOut(c, "製品緊急出庫実績受信、本日の製品緊急出庫が99件を超えました。", true);
    if (!DoExecSQL(c, MakeSql(c, kInsertProductOrder,
                              {base, odbc::Parameter::integer(index), product, odbc::Parameter::timestamp(NowText(c)),
                               QuantityParameter(Quantity::whole(count))})))
        return refuseProductOut(c, "製品緊急出庫実績受信、製品データ追加失敗。", true);
    const std::string orderNo = goodsOutOrderNo(base, index);
    const int expanded = ExpandOrderRelation(c, product, count, orderNo, FieldText(c.request, kProductOut.operatorId));
    // An order without a line would be handed out as "no line": the
    // production order is taken back and the log says why.
    if (expanded == kNothingIssued)
        return refuseProductOut(c, "製品緊急出庫実績受信、端末の倉庫に出庫する原料がありません。", true);
    if (expanded != 1) return refuseProductOut(c, "製品緊急出庫実績受信、出庫指示作成失敗。", true);
    handOut(c, orderNo);
}

void listProductOrders(CommandContext& c, const std::string& base)
{
    Sql sql{kOpenProductOrders, {base, base}};
    AppendInList(sql, TerminalWarehouses(c.slot->warehouseList));
    sql.text += " ORDER BY orderno";
    std::vector<std::string> orders;
    const int count = ReadCodeList(c, sql, orders);
    if (!c.outcome.ok) return refuseProductOut(c, nullptr, false);
    BuildOrderListReply(c.reply, orders, count);
}

// 0048's request: the designation at 14-29.
constexpr RequestField kDesignation{14, 16};

// 0049's request. A batch of blanks reads 0 and matches no batch.
struct ChargeFields {
    RequestField designation{14, 16}, batch{30, 8}, material{38, 16};
};
constexpr ChargeFields kCharge{};

enum ChargeResult : int { kCharged = 0, kNotToCharge = 2, kNotMarked = 3 };

// What 0048 counts of a designation, each with the text a failure logs
// and whether a count of nothing leaves the designation unknown.
struct MixCount {
    const char* sql;
    const char* failed;
    bool noneIsUnknown;
};
constexpr MixCount kMixCounts[] = {
    {"SELECT count(*) FROM t_combination WHERE designationid = ?", "総投入行数取得失敗", true},
    {"SELECT count(*) FROM t_combination WHERE designationid = ? AND pic2b = 1", "投入完了行数取得失敗", false},
    {"SELECT count(*) FROM t_combination WHERE designationid = ? AND currentnum = 1", "バッチ行数取得失敗", true},
};
constexpr std::size_t kProductCodeBytes = 17, kProductNameBytes = 49;  // with the terminator
const DialectSql kMixProductCode =
    same("SELECT artcd FROM t_combination WHERE designationid = ? ORDER BY indexno LIMIT 1");
const DialectSql kMixProductName =
    same("SELECT artname FROM t_combination WHERE designationid = ? ORDER BY indexno LIMIT 1");

// The rows of a material still to be charged in a batch: pic2b 0, or NULL
// for a row nobody has checked yet.
constexpr const char* kUncharged = " WHERE designationid = ? AND currentnum = ? AND stockcd = ? AND coalesce(pic2b, 0) = 0";

}  // namespace

void HandleProductUrgentOutResult(CommandContext& c)
{
    if (!c.slot) return refuseProductOut(c, "製品緊急出庫実績受信、HT機械号設定エラー", false);
    const std::string product = FieldText(c.request, kProductOut.productCode);
    if (product.empty()) return refuseProductOut(c, "製品緊急出庫実績受信、製品コードなし。", false);
    const std::string base = baseNumber(c, product);
    if (FieldText(c.request, kProductOut.mode) == "0") return createProductOrder(c, product, base);
    listProductOrders(c, base);
}

void HandleMixInspectRequest(CommandContext& c)
{
    std::string designation, code, name;
    std::int64_t counts[3] = {0, 0, 0};
    auto answer = [&] { BuildMixCheckReply(c.reply, designation, code, name, counts[0], counts[1], counts[2]); };
    if (!c.slot) {
        LogCommandError(c, "配合検品要求受信、HT機械号設定エラー");
        return answer();
    }
    designation = FieldText(c.request, kDesignation);
    if (designation.empty()) return answer();
    for (std::size_t i = 0; i < std::size(kMixCounts); ++i) {
        const MixCount& k = kMixCounts[i];
        const int r = QueryLong(c, MakeSql(c, same(k.sql), {designation}), counts[i]);
        if (r == kReadFailed || (k.noneIsUnknown && counts[i] == 0)) {
            LogCommandError(c, k.failed);
            if (k.noneIsUnknown) designation.clear();
            return answer();
        }
    }
    if (QueryText(c, MakeSql(c, kMixProductCode, {designation}), code, kProductCodeBytes) != kReadRow) {
        LogCommandError(c, "製品コード取得失敗");
        return answer();
    }
    if (QueryText(c, MakeSql(c, kMixProductName, {designation}), name, kProductNameBytes) != kReadRow)
        LogCommandError(c, "製品名称取得失敗");
    answer();
}

void HandleChargeInspectRequest(CommandContext& c)
{
    if (!c.slot) {
        LogCommandError(c, "投入検品要求受信、HT機械号設定エラー");
        return BuildChargeCheckReply(c.reply, kNotToCharge);
    }
    const odbc::Parameters key{FieldText(c.request, kCharge.designation),
                               odbc::Parameter::integer(FieldNumber(c.request, kCharge.batch)),
                               FieldText(c.request, kCharge.material)};
    std::int64_t rows = 0;
    if (QueryLong(c, {std::string("SELECT count(*) FROM t_combination") + kUncharged, key}, rows) == kReadFailed ||
        rows == 0) {
        LogCommandError(c, "投入原料取得失敗");
        // A failed count is taken back with the command; the answer stays 2.
        return BuildChargeCheckReply(c.reply, kNotToCharge);
    }
    // Each update meets only rows still uncharged: of two terminals
    // scanning the same material of a batch at once, the second finds
    // none left and is told so.
    std::int64_t marked = 0;
    if (!ExecCountingRows(c, {std::string("UPDATE t_combination SET pic2b = 1") + kUncharged, key}, marked)) {
        LogCommandError(c, "投入検品要求受信、データ1更新失敗。");
        return BuildChargeCheckReply(c.reply, kNotMarked);
    }
    if (marked == 0) {
        LogCommandError(c, "投入原料取得失敗");
        return BuildChargeCheckReply(c.reply, kNotToCharge);
    }
    if (!DoExecSQL(c, {std::string("UPDATE t_combination_detail SET pic2b = 1") + kUncharged, key})) {
        LogCommandError(c, "投入検品要求受信、データ2更新失敗。");
        return BuildChargeCheckReply(c.reply, kNotMarked);
    }
    BuildChargeCheckReply(c.reply, kCharged);
}

}  // namespace terminalserver
