// The start of an urgent entry (0021): goods-in, goods-out or a count
// without instruction. The item's data with the day's urgent order number
// and the next line index under it, which the kind's counter in KSB.ini
// issues once (for goods-out and counts also the lot to take); the
// results (results.cpp, stocktaking.cpp) file the entry under them.
#include "booking.h"
#include "commands.h"

#include "platform/ini.h"
#include "platform/text.h"
#include "terminalserver/readers.h"
#include "terminalserver/replies.h"
#include "terminalserver/send_fields.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace terminalserver {

namespace odbc = dbbridge::odbc;

namespace {

// 0021's request: the item code at 14-29 and the kind of work at 30.
struct UrgentFields {
    RequestField itemCode{14, 16}, kind{30, 1, false};
};
constexpr UrgentFields kUrgent{};

// What each kind counts in and clears; any other kind digit looks at the
// stocktaking lines, writes no counter and clears nothing.
struct UrgentKind {
    char kind;
    const char* section;  // of its counter; nullptr: none
    const char* lots;     // the table of its highest index
    bool clearsLots;      // stale lot rows under the new index go
    const char* clearFailed;
    bool proposesLot;
    int fieldKind;  // of AppendUrgentItemFields
};
constexpr std::array<UrgentKind, 3> kUrgentKinds{{
    {'1', "DCINSETTING", "t_input_detail", true, "indetail削除エラー", false, 1},
    {'2', "DCOUTSETTING", "t_output_detail", true, "outdetail削除エラー", true, 2},
    {'3', "DCCHECKSETTING", "t_check", false, nullptr, true, 3},
}};
constexpr UrgentKind kOtherKind{0, nullptr, "t_check", false, nullptr, true, 3};

const UrgentKind& urgentKindOf(char kind)
{
    for (const UrgentKind& k : kUrgentKinds)
        if (k.kind == kind) return k;
    return kOtherKind;
}

// The pattern with its first "%s" replaced by the date, as text: the
// pattern is never a format.
std::string urgentOrderNo(const std::string& pattern, const std::string& date)
{
    std::string order = pattern;
    if (const std::size_t at = order.find("%s"); at != std::string::npos) order.replace(at, 2, date);
    return order;
}

// The parts master within the terminal's warehouses, then the
// semi-finished and the finished goods in any warehouse.
constexpr const char* kPartQuery =
    "SELECT i.code, i.type, i.name, i.class_code, i.dept_code, i.price, i.caseunit_code, i.unit_code, i.content, "
    "i.weight, i.tare, i.scaleno, i.length, i.height, i.width, i.supply_code, i.checkflag, i.memo1, i.memo2, "
    "i.memo3, i.memo4, i.memo5, i.trackflag, i.deleteflag, i.qm740, i.cellno, i.stock_no, c.name, d.name, u.name, "
    "s.name, p.name, p.person, p.postno, p.address, p.tel, p.fax FROM t_item i "
    "LEFT JOIN t_stock s ON s.stockno = i.stock_no LEFT JOIN t_supply p ON p.code = i.supply_code "
    "LEFT JOIN t_unit u ON u.code = i.unit_code LEFT JOIN t_class c ON c.code = i.class_code "
    "LEFT JOIN t_dept d ON d.code = i.dept_code WHERE i.code = ? AND i.stock_no IN ";

bool findItem(CommandContext& c, const std::string& code, ItemRecord& item)
{
    Sql sql{kPartQuery, {code}};
    AppendInList(sql, TerminalWarehouses(c.slot->warehouseList));
    sql.text += " ORDER BY i.stock_no, i.type LIMIT 1";
    const int part = ReadItemRecord(c, sql, item);
    if (part == kReadFailed) return false;
    return part == kReadRow || ReadItemBasic(c, item, ItemTable::SemiGoods, code) == 1 ||
           ReadItemBasic(c, item, ItemTable::Goods, code) == 1;
}

// The next index of the kind under the order: above both the counter of
// the same order and the highest index the database holds. Both keys move
// under one hold of the file's lock, which also keeps the pool's other
// workers and a second server or the office program off them, so one
// index is never issued twice. Nothing when the counter could not be
// written; the file is then as it was.
std::optional<std::int64_t> nextIndex(const CommandContext& c, const UrgentKind& k, const std::string& order,
                                      std::int64_t highest)
{
    const std::string& file = c.data.settingsFile;
    if (file.empty()) return highest + 1;
    // As the key is read with room for 31 bytes: a missing one is empty.
    constexpr std::size_t kOrderBytes = 31;
    std::int64_t next = 0;
    const bool written =
        platform::ini::update(file, k.section, {"ENORDER", "ENINDEX"}, [&](const platform::ini::Values& now) {
            const bool sameOrder = platform::text::cutBytes(now[0].value_or(""), kOrderBytes) == order;
            const std::int64_t last = now[1] ? platform::ini::leadingInt(*now[1]) : 1;
            next = (sameOrder ? std::max(last, highest) : highest) + 1;
            return std::optional<platform::ini::Values>({order, std::to_string(next)});
        });
    if (!written) return std::nullopt;
    return next;
}

void urgentEntry(CommandContext& c)
{
    auto fail = [&](const std::string& text, int reason) {
        LogCommandError(c, text);
        BuildNoDataReply(c.reply, reason);
    };
    if (!c.slot) return fail("アイテム請求受信、HT機械号設定エラー", kNothingToSend);
    const std::string code = FieldText(c.request, kUrgent.itemCode);
    if (code.empty()) return fail("アイテムコードなし", kNothingToSend);
    ItemRecord item;
    if (!findItem(c, code, item)) return fail("アイテム取得失敗", kNothingToSend);
    if (QueryItemTotalStock(c, item.code, item.type, item.totalStock) == kReadFailed)
        return fail("在庫数取得失敗", kUrgentCannotStart);
    const UrgentKind& k = urgentKindOf(FieldText(c.request, kUrgent.kind)[0]);
    const std::string order = urgentOrderNo(c.data.orderHead, c.requestDate);
    std::int64_t highest = 0;
    if (!HoldOrder(c, k.lots, order) ||
        QueryLong(c, {std::string("SELECT coalesce(max(indexno), 0) FROM ") + k.lots + " WHERE orderno = ?", {order}},
                  highest) == kReadFailed)
        return fail("インデックス取得失敗。", kUrgentCannotStart);
    std::int64_t index = highest;
    if (k.section) {
        const std::optional<std::int64_t> next = nextIndex(c, k, order, highest);
        if (!next)
            return fail(std::string("アイテム請求受信、") + k.section + "を書き込めません: " + c.data.settingsFile +
                            " の書込権限を確認してください",
                        kUrgentCannotStart);
        index = *next;
    }
    BuildUrgentItemReply(c.reply, item, order, index);
    if (k.clearsLots &&
        !DoExecSQL(c, {std::string("DELETE FROM ") + k.lots + " WHERE stock_no = ? AND orderno = ? AND indexno = ?",
                       {item.stockNo, order, odbc::Parameter::integer(index)}})) {
        LogCommandError(c, k.clearFailed);
        BuildUrgentItemReply(c.reply, item, order, index);
    }
    if (!k.proposesLot) {
        AppendUrgentItemFields(c.reply, item, nullptr, k.fieldKind, c.data.sendLists, CommandLookup(c));
        return;
    }
    LotRow lot;
    if (ProposeOutLot(c, item.code, item.type, item.stockNo, lot) != 1)
        return BuildNoDataReply(c.reply, kUrgentCannotStart);
    AppendUrgentItemFields(c.reply, item, &lot, k.fieldKind, c.data.sendLists, CommandLookup(c));
}

}  // namespace

void HandleUrgentEntryRequest(CommandContext& c)
{
    urgentEntry(c);
}

}  // namespace terminalserver
