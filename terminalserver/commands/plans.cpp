// The goods-in and goods-out line requests: the next line of a slip for a
// terminal, marked as sent (or as being inspected) with its recorded lots
// cleared, with the item's total stock and the slip's progress.
#include "booking.h"
#include "commands.h"

#include "terminalserver/readers.h"
#include "terminalserver/replies.h"
#include "terminalserver/reply_layouts.h"
#include "terminalserver/send_fields.h"

#include <array>

namespace terminalserver {

namespace {

namespace L = layout;

// What the goods-in and goods-out members differ in.
struct Side {
    LineSide side;
    const char* lines;  // the line table
    const char* lots;   // the lot table of its lines
    const char* lotsNotCleared;
    // The terminal's current slip of this kind.
    std::string& (*order)(const TerminalSlot&);
    void (*lineReply)(ReplyFrame&, const LineRecord*, const CountPair&);
    void (*noLineReply)(ReplyFrame&);
    int fieldKind;  // of AppendLineFields: 1 goods-in, 2 goods-out
    // 0 goods-in, 1 goods-out: the warehouse's CallOut character and the
    // terminal-check text of this kind.
    std::size_t kind;
};

constexpr Side kGoodsIn{LineSide::GoodsIn,
                        "t_input",
                        "t_input_detail",
                        "indetail削除エラー",
                        [](const TerminalSlot& s) -> std::string& { return s.inOrder; },
                        &BuildInLineReply,
                        &BuildNoInLineReply,
                        1,
                        0};
constexpr Side kGoodsOut{LineSide::GoodsOut,
                         "t_output",
                         "t_output_detail",
                         "outdetail削除エラー",
                         [](const TerminalSlot& s) -> std::string& { return s.outOrder; },
                         &BuildOutLineReply,
                         &BuildNoOutLineReply,
                         2,
                         1};

// Where the three request forms keep their fields. The item form carries
// its warehouse behind the item code, at 46-47, so its inspection flag
// follows at 48: at 32 it would be a character of the item code.
enum class Form { Plain, Slip, Item };
struct RequestLayout {
    bool orderFromRequest, item;
    std::size_t warehouseAt, inspectionAt;
    std::array<const char*, 2> notConfigured;  // goods-in, goods-out
};
constexpr std::array<RequestLayout, 3> kLayouts{{
    {false, false, 30, 32, {"入庫指示受信、HT機械号設定エラー", "出庫指示受信、HT機械号設定エラー"}},
    {true, false, 30, 32, {"BCR入庫指示受信、HT機械号設定エラー", "BCR出庫指示受信、HT機械号設定エラー"}},
    {true, true, 46, 48, {"BCR入庫指示受信、HT機械号設定エラー", "BCR出庫指示受信、HT機械号設定エラー"}},
}};
constexpr std::size_t kOrderAt = 14, kOrderWidth = 16, kItemAt = 30, kItemWidth = 16;

// The statuses a pass hands out, counts as done and writes.
struct StatusSets {
    std::vector<std::string> candidates, finished;
    const char* mark;
};
StatusSets statusSets(bool inspection)
{
    if (inspection) return {{"0"}, {"3", "5"}, "4"};
    return {{"0", "5"}, {"3"}, "1"};
}

// How a warehouse's CallOut character orders the lines. The slip form of
// a warehouse that lets the terminal call its items answers without a
// line; the item form then takes only the named item's lines.
enum class Pick { Lines, ItemOnly, LocationRule, CallOrderAnswer };
struct OrderRule {
    char callout;
    Pick pick;
    LineOrder order;
};
struct SideRules {
    std::array<OrderRule, 3> named;  // '1', '2', '3'
    OrderRule otherPlain;            // any other character
};
constexpr SideRules kInRules{{{{'1', Pick::Lines, LineOrder::LineCellItem},
                               {'2', Pick::Lines, LineOrder::ItemLineCell},
                               {'3', Pick::Lines, LineOrder::CellLineItem}}},
                             {0, Pick::Lines, LineOrder::CellLineItem}};
constexpr SideRules kOutRules{{{{'1', Pick::Lines, LineOrder::LineCellItem},
                                {'2', Pick::Lines, LineOrder::ItemLineCell},
                                {'3', Pick::LocationRule, LineOrder::CellLineItem}}},
                              {0, Pick::LocationRule, LineOrder::CellLineItem}};

OrderRule orderRule(const Side& side, char callout, Form form)
{
    const SideRules& rules = side.side == LineSide::GoodsIn ? kInRules : kOutRules;
    for (const OrderRule& r : rules.named)
        if (r.callout == callout) return r;
    if (form == Form::Slip) return {callout, Pick::CallOrderAnswer, LineOrder::LineCellItem};
    if (form == Form::Item) return {callout, Pick::ItemOnly, LineOrder::LineCellItem};
    return rules.otherPlain;
}

char calloutOf(const WarehouseEntry& w, const Side& side)
{
    return side.kind < w.callout.size() ? w.callout[side.kind] : ' ';
}

// What one request works on, once its fields are read.
struct Request {
    const Side& side;
    Form form;
    StatusSets sets;
    std::string order;
    std::optional<std::string> item;
    std::vector<std::string> warehouses;
    std::string stockNo;
};

// The first warehouse of the terminal's list that has a line to hand out.
int findWarehouse(CommandContext& c, Request& r)
{
    Sql sql{
        std::string("SELECT stock_no FROM ") + r.side.lines + " WHERE orderno = ? AND procflag = '1' AND status IN ",
        {r.order}};
    AppendInList(sql, r.sets.candidates);
    sql.text += " AND stock_no IN ";
    AppendInList(sql, r.warehouses);
    if (r.item) {
        sql.text += " AND item_code = ?";
        sql.params.emplace_back(*r.item);
    }
    sql.text += " ORDER BY status DESC, stock_no LIMIT 1";
    return QueryShortText(c, sql, r.stockNo);
}

// The slip's lines in the terminal's warehouses (only W when it was
// asked for), and how many of them are done.
int countProgress(CommandContext& c, const Request& r, bool onlyW, CountPair& counts)
{
    Sql sql{"SELECT COUNT(*), COALESCE(SUM(CASE WHEN status IN ", {}};
    AppendInList(sql, r.sets.finished);
    sql.text += std::string(" THEN 1 ELSE 0 END), 0) FROM ") + r.side.lines + " WHERE orderno = ? AND stock_no IN ";
    sql.params.emplace_back(r.order);
    AppendInList(sql, r.warehouses);
    if (onlyW) {
        sql.text += " AND stock_no = ?";
        sql.params.emplace_back(r.stockNo);
    }
    return QueryLongPair(c, sql, counts);
}

LineChoice choiceOf(const Request& r, LineOrder order)
{
    return {r.side.side, {r.stockNo}, r.order,      r.sets.candidates, std::nullopt,
            false,       order,       std::nullopt, std::nullopt};
}

// The order's untouched lines in W name the items the location rule picks
// among; their stock may lie in any warehouse.
constexpr const char* kOrderItems =
    "SELECT o.item_code FROM t_output o WHERE o.orderno = ? AND o.status = '0' AND o.procflag = '1' "
    "AND o.stock_no = ?";

// The item whose stock comes first by the warehouse's fifoflag: '0' the
// rows first in on an item's earliest day, '1' on its latest, any other
// every row with a quantity; of those the first by cell.
Sql fifoItemQuery(const Request& r, const std::string& fifoflag)
{
    Sql sql{
        std::string("SELECT d.item_code FROM t_detail d WHERE d.realnum <> 0 AND d.item_code IN (") + kOrderItems + ")",
        {r.order, r.stockNo}};
    if (fifoflag == "0" || fifoflag == "1") {
        sql.text += std::string(" AND d.firstindate IN (SELECT ") + (fifoflag == "0" ? "MIN" : "MAX") +
                    "(e.firstindate) FROM t_detail e WHERE e.realnum <> 0 AND e.item_code IN (" + kOrderItems +
                    ") GROUP BY e.item_code)";
        sql.params.emplace_back(r.order);
        sql.params.emplace_back(r.stockNo);
    }
    sql.text += " ORDER BY d.cellno, d.item_code LIMIT 1";
    return sql;
}

// Goods-out by location: fixed cells go by cell; in free cells first the
// lines whose item has no stock at all (nothing to look for), then the
// line of the item whose stock should leave first.
int locationRuleLine(CommandContext& c, const Request& r, LineRecord& line)
{
    const WarehouseEntry& w = WarehouseOf(c, r.stockNo);
    if (w.cellflag == "0") return ReadLineRecord(c, choiceOf(r, LineOrder::CellLineItem), line);
    LineChoice bare = choiceOf(r, LineOrder::Line);
    bare.withoutStock = true;
    if (ReadLineRecord(c, bare, line) == kReadRow) return kReadRow;
    std::string item;
    constexpr std::size_t kItemCodeBuffer = 33;
    if (QueryText(c, fifoItemQuery(r, w.fifoflag), item, kItemCodeBuffer) != kReadRow) return kReadNoRow;
    LineChoice ofItem = choiceOf(r, LineOrder::Line);
    ofItem.itemCode = item;
    return ReadLineRecord(c, ofItem, line);
}

int chooseLine(CommandContext& c, const Request& r, const OrderRule& rule, LineRecord& line)
{
    switch (rule.pick) {
        case Pick::LocationRule:
            return locationRuleLine(c, r, line);
        case Pick::ItemOnly: {
            LineChoice choice = choiceOf(r, rule.order);
            choice.itemCode = r.item;
            return ReadLineRecord(c, choice, line);
        }
        default:
            return ReadLineRecord(c, choiceOf(r, rule.order), line);
    }
}

// The line's mark, on condition that it is still a candidate: a terminal
// that chose the same line a moment earlier has it, and this command runs
// again to choose anew.
bool markLine(CommandContext& c, const Request& r, const LineRecord& line)
{
    Sql sql{std::string("UPDATE ") + r.side.lines +
                " SET status = ? WHERE stock_no = ? AND orderno = ? AND indexno = ? AND procflag = '1' AND status IN ",
            {r.sets.mark, line.stockNo, line.orderno, dbbridge::odbc::Parameter::integer(line.indexno)}};
    AppendInList(sql, r.sets.candidates);
    std::int64_t rows = 0;
    if (ExecCountingRows(c, sql, rows) != 1) return false;
    if (rows == 0 && c.outcome.ok) c.outcome = {false, "40001", "the line went to another terminal"};
    return rows > 0;
}

bool clearLots(CommandContext& c, const Request& r, const LineRecord& line)
{
    Sql sql{std::string("DELETE FROM ") + r.side.lots + " WHERE stock_no = ? AND orderno = ? AND indexno = ?",
            {line.stockNo, line.orderno, dbbridge::odbc::Parameter::integer(line.indexno)}};
    return DoExecSQL(c, sql) == 1;
}

void answer(CommandContext& c, const Request& r, LineRecord& line, const CountPair& counts)
{
    r.side.lineReply(c.reply, &line, counts);
    if (r.side.side == LineSide::GoodsIn) {
        AppendLineFields(c.reply, &line, nullptr, r.side.fieldKind, c.data.sendLists, CommandLookup(c));
        return;
    }
    LotRow lot;
    lot.lotNo = line.lotno;
    const bool proposed = ProposeOutLot(c, line.itemCode, line.itemType, line.stockNo, lot) == 1;
    AppendLineFields(c.reply, &line, proposed ? &lot : nullptr, r.side.fieldKind, c.data.sendLists, CommandLookup(c));
}

// Steps 1-3: the terminal, the pass and the slip. False when answered.
bool readRequest(CommandContext& c, Request& r, const RequestLayout& layout)
{
    if (!c.slot) {
        LogCommandError(c, layout.notConfigured[r.side.kind]);
        return false;
    }
    r.sets = statusSets(c.request.raw(layout.inspectionAt, 1) == "1");
    std::string& current = r.side.order(*c.slot);
    if (layout.orderFromRequest) {
        current = c.request.text(kOrderAt, kOrderWidth);
    } else if (current.empty()) {
        LogCommandError(c, "伝票なし。");
        return false;
    }
    r.order = current;
    if (layout.item) r.item = c.request.text(kItemAt, kItemWidth);
    r.warehouses = TerminalWarehouses(c.slot->warehouseList);
    return true;
}

// Step 4: the warehouse and the progress counts. False when answered.
bool establishWarehouse(CommandContext& c, Request& r, const RequestLayout& layout, CountPair& counts)
{
    const bool asked = c.request.number(layout.warehouseAt, 2) != 0;
    if (asked) {
        r.stockNo = c.request.raw(layout.warehouseAt, 2);
    } else if (findWarehouse(c, r) != kReadRow) {
        LogCommandError(c, "指示倉庫なし");
        return false;
    }
    if (countProgress(c, r, asked, counts) != kReadRow) {
        LogCommandError(c, "指示個数不明");
        return false;
    }
    return true;
}

void planRequest(CommandContext& c, const Side& side, Form form)
{
    const RequestLayout& layout = kLayouts[std::size_t(form)];
    Request r{side, form, {}, {}, {}, {}, {}};
    CountPair counts;
    if (!readRequest(c, r, layout) || !establishWarehouse(c, r, layout, counts)) {
        if (!AnswersFailure(c)) side.noLineReply(c.reply);
        return;
    }
    const OrderRule rule = orderRule(side, calloutOf(WarehouseOf(c, r.stockNo), side), form);
    if (rule.pick == Pick::CallOrderAnswer) {
        side.lineReply(c.reply, nullptr, counts);
        c.reply.put(L::line::stockNo, r.stockNo);
        AppendLineFields(c.reply, nullptr, nullptr, side.fieldKind, c.data.sendLists, CommandLookup(c));
        return;
    }
    auto fail = [&](const char* text) {
        LogCommandError(c, text);
        if (!AnswersFailure(c)) side.noLineReply(c.reply);
    };
    LineRecord line;
    if (chooseLine(c, r, rule, line) != kReadRow) return fail("指示明細なし");
    if (QueryItemTotalStock(c, line.itemCode, line.itemType, line.totalStock) == kReadFailed)
        return fail("在庫数取得失敗");
    if (!markLine(c, r, line)) return fail("明細更新失敗");
    if (!clearLots(c, r, line)) return fail(side.lotsNotCleared);
    answer(c, r, line, counts);
}

// The inquiries page through a slip by line number: the candidate line
// next to the one on the terminal's screen, round at either end. They
// mark it as a line request does but keep its recorded lots.
constexpr std::size_t kInquiryIndexAt = 46, kInquiryDirectionAt = 54, kInquiryWarehouseAt = 55,
                      kInquiryInspectionAt = 57;
constexpr std::array<const char*, 2> kInquiryNotConfigured{"入庫指示照会要求受信、HT機械号設定エラー",
                                                           "出庫指示照会要求受信、HT機械号設定エラー"};

void planInquiry(CommandContext& c, const Side& side)
{
    auto fail = [&](const char* text) {
        LogCommandError(c, text);
        if (!AnswersFailure(c)) side.noLineReply(c.reply);
    };
    if (!c.slot) return fail(kInquiryNotConfigured[side.kind]);
    Request r{side,
              Form::Slip,
              statusSets(c.request.raw(kInquiryInspectionAt, 1) == "1"),
              c.request.text(kOrderAt, kOrderWidth),
              std::nullopt,
              TerminalWarehouses(c.slot->warehouseList),
              {}};
    const bool asked = c.request.number(kInquiryWarehouseAt, 2) != 0;
    if (asked) r.stockNo = c.request.raw(kInquiryWarehouseAt, 2);
    CountPair counts;
    if (countProgress(c, r, asked, counts) != kReadRow) return fail("指示個数不明");
    const bool previous = c.request.raw(kInquiryDirectionAt, 1) == "0";
    LineChoice choice{side.side,
                      asked ? std::vector<std::string>{r.stockNo} : r.warehouses,
                      r.order,
                      r.sets.candidates,
                      std::nullopt,
                      false,
                      previous ? LineOrder::LineDownCellItem : LineOrder::LineCellItem,
                      LineBound{previous, c.request.number(kInquiryIndexAt, 8)},
                      std::nullopt};
    LineRecord line;
    int found = ReadLineRecord(c, choice, line);
    if (found == kReadNoRow) {
        // Past either end: round to the last or the first line.
        choice.bound.reset();
        found = ReadLineRecord(c, choice, line);
    }
    if (found != kReadRow) return fail("指示明細なし");
    if (QueryItemTotalStock(c, line.itemCode, line.itemType, line.totalStock) == kReadFailed)
        return fail("在庫数取得失敗");
    if (!markLine(c, r, line)) return fail("明細更新失敗");
    answer(c, r, line, counts);
}

// The line reads of the rule for one warehouse's settings: the location
// rule's two in free cells, else one.
void addReadsOf(const OrderRule& rule, const Side& side, const WarehouseEntry& w, std::vector<LineChoice>& reads)
{
    const std::vector<std::string> untouched = statusSets(false).candidates;
    auto add = [&](LineOrder order, bool withoutStock, bool ofItem) {
        for (const LineChoice& r : reads)
            if (r.side == side.side && r.order == order && r.withoutStock == withoutStock &&
                r.itemCode.has_value() == ofItem)
                return;
        reads.push_back({side.side,
                         {"01"},
                         " ",
                         untouched,
                         ofItem ? std::optional<std::string>(" ") : std::nullopt,
                         withoutStock,
                         order,
                         std::nullopt,
                         std::nullopt});
    };
    switch (rule.pick) {
        case Pick::CallOrderAnswer:
            return;
        case Pick::ItemOnly:
            return add(rule.order, false, true);
        case Pick::LocationRule:
            if (w.cellflag == "0") return add(LineOrder::CellLineItem, false, false);
            add(LineOrder::Line, true, false);
            return add(LineOrder::Line, false, true);
        default:
            return add(rule.order, false, false);
    }
}

}  // namespace

const WarehouseEntry& WarehouseOf(const CommandContext& c, std::string_view number)
{
    static const WarehouseEntry kBlank;
    const std::int64_t n = LeadingNumber(number);
    if (n < 1 || n >= std::int64_t(c.data.warehouses.size())) return kBlank;
    return c.data.warehouses[std::size_t(n)];
}

std::vector<std::string> TerminalWarehouses(std::string_view text)
{
    std::vector<std::string> list;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        std::string_view part = text.substr(0, comma);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        part = TrimRightSpaces(part);
        if (!part.empty()) list.emplace_back(part);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return list;
}

int QueryItemTotalStock(CommandContext& c, const std::string& itemCode, const std::string& itemType, Quantity& total)
{
    static constexpr const char* kTotalStock =
        "SELECT COALESCE(SUM(realnum), 0) FROM t_detail WHERE item_code = ? AND item_type = ?";
    return QueryFloat(c, MakeSql(c, same(kTotalStock), {itemCode, itemType}), total);
}

std::vector<LineChoice> LineRequestReads(const ServerData& data)
{
    std::vector<LineChoice> reads;
    for (const WarehouseEntry& w : data.warehouses) {
        if (!w.present) continue;
        for (const Side* side : {&kGoodsIn, &kGoodsOut})
            for (const Form form : {Form::Plain, Form::Slip, Form::Item})
                addReadsOf(orderRule(*side, calloutOf(w, *side), form), *side, w, reads);
    }
    return reads;
}

void HandleInPlanRequest(CommandContext& c)
{
    planRequest(c, kGoodsIn, Form::Plain);
}

void HandleOutPlanRequest(CommandContext& c)
{
    planRequest(c, kGoodsOut, Form::Plain);
}

void HandleBcrInPlanRequest(CommandContext& c)
{
    planRequest(c, kGoodsIn, c.itemFlag ? Form::Item : Form::Slip);
}

void HandleBcrOutPlanRequest(CommandContext& c)
{
    planRequest(c, kGoodsOut, c.itemFlag ? Form::Item : Form::Slip);
}

void HandleInPlanInquiry(CommandContext& c)
{
    planInquiry(c, kGoodsIn);
}

void HandleOutPlanInquiry(CommandContext& c)
{
    planInquiry(c, kGoodsOut);
}

}  // namespace terminalserver
