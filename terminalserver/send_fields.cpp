#include "terminalserver/send_fields.h"

#include "platform/text.h"
#include "terminalserver/reply_layouts.h"
#include "terminalserver/send_field_names.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <variant>

namespace terminalserver {

namespace {

using Value = std::variant<std::monostate, std::string_view, Quantity>;

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Values every record kind takes from its item master row.
Value itemValue(const ItemFields& item, std::string_view n)
{
    if (n == "class_code") return item.classCode;
    if (n == "dept_code") return item.deptCode;
    if (n == "qm740") return item.qm740;
    if (n == "price") return item.price;
    if (n == "tare") return item.tare;
    if (n.starts_with("item_memo") && n.size() == 10 && n[9] >= '1' && n[9] <= '5')
        return std::string_view(item.memo[std::size_t(n[9] - '1')]);
    return {};
}

Value partyValue(const PartyFields& p, std::string_view n)
{
    if (n == "person_name") return p.person;
    if (n == "postno") return p.postno;
    if (n == "address") return p.address;
    if (n == "tel") return p.tel;
    if (n == "fax") return p.fax;
    if (n == "supply_code") return p.code;
    if (n == "supply_name") return p.name;
    return {};
}

Value namesValue(const ItemFields& item, std::string_view n)
{
    if (n == "item_classname") return item.className;
    if (n == "item_deptname") return item.deptName;
    return {};
}

template <class... F>
Value firstOf(F&&... sources)
{
    Value v;
    ((v.index() == 0 ? (v = sources(), 0) : 0), ...);
    return v;
}

void writeValue(ReplyFrame& reply, const SendField& field, std::size_t offset, const Value& v)
{
    const SendFieldName* k = FindSendFieldName(field.name);
    char* out = reply.data() + offset;
    if (const auto* text = std::get_if<std::string_view>(&v))
        PutTextField(out, field.width, *text);
    else if (const auto* q = std::get_if<Quantity>(&v); q && k && k->enc == ReplyFieldEncoding::D)
        PutAmountField(out, field.width, *q);
    else
        FillSpaces(out, field.width);
}

FieldPart cutFrom(FieldPart part, const SendFieldList& list, std::size_t first)
{
    part.dropped = list.size() - first;
    return part;
}

template <class Record>
FieldPart fieldPart(ReplyFrame& reply, const Record& record, const SendFieldList& list, std::size_t from,
                    void (*format)(ReplyFrame&, const Record&, const SendField&, std::size_t))
{
    FieldPart part{from, 0};
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The terminal finds a field by the widths of those before it: once
        // one is left out, every later one would land in the wrong place.
        if (part.end + list[i].width > kDataRoom) return cutFrom(part, list, i);
        format(reply, record, list[i], part.end);
        part.end += list[i].width;
    }
    return part;
}

FieldPart closed(ReplyFrame& reply, FieldPart part)
{
    reply.close(part.end);
    reply.noteCut(part.dropped);
    return part;
}

void putAt(ReplyFrame& reply, const ReplyField& f, std::string_view text)
{
    reply.put(f, text);
}
void blanks(ReplyFrame& reply, const ReplyField& f)
{
    FillSpaces(reply.data() + f.offset, f.width);
}
void zero(ReplyFrame& reply, const ReplyField& f)
{
    PutNumberField(reply.data() + f.offset, f.width, 0);
}

// Where a reply shows a lot: with a lot its cell, number, expiry and
// quantity; without one blanks and a zero quantity (the cell stays).
struct LotFields {
    ReplyField cell, lotNo, expiry, quantity;
};
constexpr LotFields kLineLot{layout::line::cell, layout::line::lotNo, layout::line::expiry, layout::line::lotQuantity};
constexpr LotFields kUrgentLot{layout::urgent::cell, layout::urgent::lotNo, layout::urgent::expiry,
                               layout::urgent::lotQuantity};

void placeLot(ReplyFrame& reply, const LotFields& at, const LotRow* lot)
{
    if (lot) {
        putAt(reply, at.cell, lot->cellNo);
        putAt(reply, at.lotNo, lot->lotNo);
        putAt(reply, at.expiry, lot->period);
        reply.put(at.quantity, lot->quantity);
    } else {
        blanks(reply, at.expiry);
        blanks(reply, at.lotNo);
        zero(reply, at.quantity);
    }
}

// Goods-in carries no lot: the item's validity days stand as its expiry.
void noLotButExpiry(ReplyFrame& reply, const LotFields& at, std::int64_t days)
{
    blanks(reply, at.lotNo);
    zero(reply, at.quantity);
    PutNumberField(reply.data() + at.expiry.offset, at.expiry.width, days);
}

// One text for both dialects: nothing in it differs between them. An item
// code may have several types; the first row the database gives counts.
constexpr const char* kValidityDays = "SELECT period FROM t_item WHERE code = ? AND stock_no = ?";

std::optional<std::int64_t> readPeriod(const MasterLookup& lookup, std::string_view itemCode, std::string_view stockNo)
{
    if (!lookup.db) return std::nullopt;
    dbbridge::odbc::Statement s(lookup.db->env(), lookup.db->dbc(), "t_item");
    // The statement as it stands and the driver's text, never as a format.
    auto failed = [&](std::string message) {
        if (lookup.log) lookup.log("ER", std::string(kValidityDays) + " : " + message);
        return std::nullopt;
    };
    if (!s.run(kValidityDays, {std::string(itemCode), std::string(stockNo)})) {
        dbbridge::odbc::WorkOutcome outcome = dbbridge::odbc::WorkOutcome::failed(s);
        if (lookup.outcome) *lookup.outcome = outcome;
        return failed(outcome.message);
    }
    try {
        if (!s.fetch()) return std::nullopt;
        std::optional<std::string> v = s.utf8Value(1, 32);
        std::int64_t days = 0;
        if (v && std::from_chars(v->data(), v->data() + v->size(), days).ec != std::errc{})
            return failed("period " + *v + " is not a number of days");
        return days;
    } catch (const dbbridge::odbc::BridgeError& e) {
        if (lookup.outcome) *lookup.outcome = {false, "", e.what()};
        return failed(e.what());
    }
}

}  // namespace

std::size_t SendFieldWidth(std::string_view name)
{
    const SendFieldName* f = FindSendFieldName(name);
    return f ? f->width : 0;
}

SendFieldList ParseSendFieldList(std::string_view text)
{
    SendFieldList list;
    for (const auto& [written, f] : ReadStoredSendList(text).fields) list.push_back({std::string(written), f->width});
    return list;
}

void FormatLineField(ReplyFrame& reply, const LineRecord& line, const SendField& field, std::size_t offset)
{
    std::string n = lower(field.name);
    Value v = firstOf([&] { return itemValue(line.item, n); }, [&] { return partyValue(line.party, n); },
                      [&] { return namesValue(line.item, n); },
                      [&]() -> Value {
                          if (n == "orderdate") return line.orderdate;
                          if (n == "groupno") return line.groupno;
                          if (n.starts_with("put_memo") && n.size() == 9 && n[8] >= '1' && n[8] <= '4')
                              return std::string_view(line.putMemo[std::size_t(n[8] - '1')]);
                          return {};
                      });
    writeValue(reply, field, offset, v);
}

void FormatCheckField(ReplyFrame& reply, const CheckLineRecord& line, const SendField& field, std::size_t offset)
{
    writeValue(reply, field, offset, itemValue(line.item, lower(field.name)));
}

void FormatItemField(ReplyFrame& reply, const ItemRecord& item, const SendField& field, std::size_t offset)
{
    std::string n = lower(field.name);
    Value v = firstOf([&] { return itemValue(item.item, n); }, [&] { return partyValue(item.supplier, n); },
                      [&] { return namesValue(item.item, n); },
                      [&]() -> Value {
                          if (n == "unit_code") return item.unitCode;
                          if (n == "length") return item.length;
                          if (n == "height") return item.height;
                          if (n == "width") return item.width;
                          if (n == "checkflag") return item.checkflag;
                          if (n == "trackflag") return item.trackflag;
                          if (n == "deleteflag") return item.deleteflag;
                          return {};
                      });
    writeValue(reply, field, offset, v);
}

std::optional<std::int64_t> ReadValidityDays(const MasterLookup& lookup, std::string_view itemCode,
                                             std::string_view stockNo)
{
    std::optional<std::int64_t> days = readPeriod(lookup, itemCode, stockNo);
    if (!days && lookup.log) lookup.log("ER", "マスタ存在しません。");
    return days;
}

FieldPart AppendLineFields(ReplyFrame& reply, const LineRecord* line, const LotRow* lot, int kind,
                           const SendLists& lists, const MasterLookup& lookup)
{
    namespace Ln = layout::line;
    if (kind != 1) {
        placeLot(reply, kLineLot, lot);
    } else if (!line) {
        noLotButExpiry(reply, kLineLot, 0);
        blanks(reply, Ln::expiry);
    } else if (std::string_view period = TrimRightSpaces(line->period); !period.empty()) {
        noLotButExpiry(reply, kLineLot, 0);
        putAt(reply, Ln::expiry, period);
    } else {
        noLotButExpiry(reply, kLineLot, ReadValidityDays(lookup, line->itemCode, line->stockNo).value_or(0));
    }
    if (!line) return closed(reply, {Ln::kBytes, 0});
    return closed(reply, fieldPart(reply, *line, *lists.kind(kind == 1 ? 1 : 3), Ln::kBytes, &FormatLineField));
}

FieldPart AppendCheckFields(ReplyFrame& reply, const CheckLineRecord& line, const LotRow* lot, const SendLists& lists)
{
    namespace Ln = layout::line;
    if (lot) {
        reply.put(layout::check::stockQuantity, lot->quantity);
        reply.put(Ln::lotQuantity, lot->quantity);
        putAt(reply, Ln::expiry, lot->period);
    } else {
        blanks(reply, Ln::expiry);
        zero(reply, Ln::lotQuantity);
    }
    return closed(reply, fieldPart(reply, line, *lists.kind(5), Ln::kBytes, &FormatCheckField));
}

FieldPart AppendUrgentItemFields(ReplyFrame& reply, ItemRecord& item, const LotRow* lot, int kind,
                                 const SendLists& lists, const MasterLookup& lookup)
{
    namespace U = layout::urgent;
    if (kind == 1) {
        item.validityDays = ReadValidityDays(lookup, item.code, item.stockNo).value_or(0);
        noLotButExpiry(reply, kUrgentLot, item.validityDays);
    } else
        placeLot(reply, kUrgentLot, lot);
    int list = kind == 1 ? 2 : kind == 2 ? 4 : 6;
    return closed(reply, fieldPart(reply, item, *lists.kind(list), U::kBytes, &FormatItemField));
}

FieldPart AppendSendFieldNames(ReplyFrame& reply, int kind, const SendLists& lists)
{
    FieldPart part{layout::settings::kBytes, 0};
    if (const SendFieldList* list = lists.kind(kind)) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            char entry[32];
            int n = std::snprintf(entry, sizeof entry, "%s:%02zu\n", (*list)[i].name.c_str(), (*list)[i].width);
            // Names stand in list order, as the fields of the line replies.
            if (part.end + std::size_t(n) > kDataRoom) {
                part = cutFrom(part, *list, i);
                break;
            }
            std::copy_n(entry, n, reply.data() + part.end);
            part.end += std::size_t(n);
        }
    }
    return closed(reply, part);
}

std::size_t ReadPutMemoValues(std::string_view request, std::array<std::optional<std::string>, 4>& memo, int kind,
                              const SendLists& lists)
{
    // Request data starts at frame byte 12: the field part at data offset
    // 256 is frame byte 268. Bytes past the frame read as zero bytes.
    constexpr std::size_t kFieldPart = 12 + 256;
    const SendFieldList& list = *lists.kind(kind >= 1 && kind <= 3 ? kind : 4);
    std::size_t at = kFieldPart, count = 0;
    for (const SendField& f : list) {
        std::string n = lower(f.name);
        if (n.starts_with("put_memo") && n.size() == 9 && n[8] >= '1' && n[8] <= '4') {
            std::string raw(f.width, '\0');
            for (std::size_t i = 0; i < f.width && at + i < request.size(); ++i) raw[i] = request[at + i];
            memo[std::size_t(n[8] - '1')] = platform::text::utf8(raw);
            ++count;
        }
        at += f.width;
    }
    return count;
}

}  // namespace terminalserver
