#include "terminalserver/replies.h"

#include "terminalserver/reply_layouts.h"

#include <algorithm>
#include <vector>

namespace terminalserver {

namespace L = layout;

namespace {

constexpr std::string_view kShortLength = "0030";

void shortReply(ReplyFrame& reply, std::string_view code, const auto& fields)
{
    BeginReply(reply, kShortLength, code);
    reply.putFixed(fields);
    reply.putTerminal(L::kTerminal);
    reply.close(L::kShortBytes);
}

void resultReply(ReplyFrame& reply, std::string_view code, int resultCode, int count)
{
    shortReply(reply, code, L::result::fields);
    reply.put(L::result::code, std::int64_t{resultCode});
    reply.put(L::result::count, std::int64_t{count});
}

ReplyField at(const ReplyField& f, std::size_t base)
{
    return {static_cast<std::uint16_t>(f.offset + base), f.width, f.enc, f.literal};
}

// Count, then one entry after the other; at most limit entries and never
// past the frame's room. put(entry, base) writes one entry's values.
template <class Entry, std::size_t N>
std::size_t listReply(ReplyFrame& reply, std::string_view code, std::span<const Entry> entries, std::size_t limit,
                      const std::array<ReplyField, N>& layout, auto put)
{
    const std::size_t entryBytes = layout.back().offset + layout.back().width;
    const std::size_t room = (kDataRoom - L::list::kFirst) / entryBytes;
    BeginReply(reply, "0000", code);
    std::size_t n = 0, cut = 0;
    for (const Entry& e : entries) {
        if (n + cut == limit || e.code.empty()) break;
        if (n == room) {
            ++cut;
            continue;
        }
        std::size_t base = L::list::kFirst + n * entryBytes;
        reply.putFixed(layout, base);
        put(e, base);
        ++n;
    }
    if (n == 0) {
        BuildNoDataReply(reply, kNothingToSend);
        return 0;
    }
    reply.put(L::list::count, static_cast<std::int64_t>(n));
    reply.close(L::list::kFirst + n * entryBytes);
    reply.noteCut(cut);
    return n;
}

void codeNameEntry(ReplyFrame& reply, const CodeName& e, std::size_t base, const ReplyField& code,
                   const ReplyField& name)
{
    reply.put(at(code, base), e.code);
    reply.put(at(name, base), e.name);
}

template <class Record>
void lineHead(ReplyFrame& reply, std::string_view code, const Record& line, const CountPair& progress,
              const auto& fields)
{
    BeginReply(reply, "0000", code);
    reply.putFixed(fields);
    reply.put(L::line::stockNo, line.stockNo);
    reply.put(L::line::cell, line.cellNo);
    reply.put(L::line::itemCode, line.itemCode);
    reply.put(L::line::itemType, line.itemType);
    reply.put(L::line::itemName, line.itemName);
    reply.put(L::line::reason, line.reasonCode);
    reply.put(L::line::weight, line.weight);
    reply.put(L::line::totalStock, line.totalStock);
    reply.put(L::line::content, line.content);
    reply.put(L::line::indexno, line.indexno);
    reply.put(L::line::orderno, line.orderno);
    reply.put(L::line::firstCount, progress.first);
    reply.put(L::line::secondCount, progress.second);
}

// Without a line, the call-order answer: blanks but for the counts, the
// "1", the zero lot quantity and the LF; the handler adds the warehouse.
void emptyLine(ReplyFrame& reply, std::string_view code, const CountPair& progress)
{
    BeginReply(reply, "0000", code);
    FillSpaces(reply.data(), L::line::kBytes);
    reply.putFixed(std::array{L::line::one, L::line::lf});
    reply.put(L::line::firstCount, progress.first);
    reply.put(L::line::secondCount, progress.second);
}

void lineReply(ReplyFrame& reply, std::string_view code, const LineRecord* line, const CountPair& progress,
               bool goodsOut)
{
    if (!line) return emptyLine(reply, code, progress);
    lineHead(reply, code, *line, progress, L::line::fields);
    reply.put(L::line::caseUnit, line->caseUnitCode);
    reply.put(L::line::unit, line->unitCode);
    reply.put(L::line::denotenum, line->denotenum);
    if (goodsOut) {
        reply.put(L::line::destCode, line->party.code);
        reply.put(L::line::realnum, line->realnum);
    } else {
        FillSpaces(reply.data() + L::line::destCode.offset, L::line::destCode.width);
        FillSpaces(reply.data() + L::line::realnum.offset, L::line::realnum.width);
    }
}

}  // namespace

void BuildTimeReply(ReplyFrame& reply, const platform::LocalTime& t)
{
    shortReply(reply, "1096", L::time::fields);
    reply.put(L::time::year, std::int64_t{t.year});
    reply.put(L::time::month, std::int64_t{t.month});
    reply.put(L::time::day, std::int64_t{t.day});
    reply.put(L::time::hour, std::int64_t{t.hour});
    reply.put(L::time::minute, std::int64_t{t.minute});
}

void BuildErrorReply(ReplyFrame& reply, int errorNumber, int subCode)
{
    shortReply(reply, "1099", L::error::fields);
    reply.put(L::error::number, std::int64_t{errorNumber});
    reply.put(L::error::subCode, std::int64_t{subCode});
}

void BuildNoDataReply(ReplyFrame& reply, int reason)
{
    shortReply(reply, "1069", L::nodata::fields);
    reply.put(L::nodata::reason, std::int64_t{reason});
}

void BuildNoInLineReply(ReplyFrame& reply)
{
    shortReply(reply, "1049", L::plain::fields);
}
void BuildNoOutLineReply(ReplyFrame& reply)
{
    shortReply(reply, "1048", L::plain::fields);
}
void BuildNoCheckLineReply(ReplyFrame& reply)
{
    shortReply(reply, "1047", L::plain::fields);
}
void BuildAckReply(ReplyFrame& reply)
{
    shortReply(reply, "1056", L::plain::fields);
}
void BuildCancelReply(ReplyFrame& reply)
{
    shortReply(reply, "1071", L::plain::fields);
}
void BuildInResultReply(ReplyFrame& reply, int code, int count)
{
    resultReply(reply, "1051", code, count);
}
void BuildOutResultReply(ReplyFrame& reply, int code, int count)
{
    resultReply(reply, "1053", code, count);
}
void BuildCheckResultReply(ReplyFrame& reply, int code, int count)
{
    resultReply(reply, "1055", code, count);
}

void BuildDestinationProgressReply(ReplyFrame& reply, const CountPair& counts)
{
    shortReply(reply, "1074", L::progress::fields);
    reply.put(L::progress::first, counts.first);
    reply.put(L::progress::second, counts.second);
}

void BuildProductInfoReply(ReplyFrame& reply, const ProductRecord& p)
{
    BeginReply(reply, "0178", "1031");
    reply.put(L::product::code, p.code);
    reply.put(L::product::symbol, p.symbol);
    reply.put(L::product::name, p.name);
    reply.put(L::product::classCode, p.classCode);
    reply.put(L::product::className, p.className);
    reply.put(L::product::memo1, p.memo1);
    reply.close(L::product::kBytes);
}

namespace {

// A count and codes of 16 after the terminal number, closed by LF; without
// codes the count reads noCodes.
void codeListReply(ReplyFrame& reply, std::string_view code, std::span<const std::string> codes, std::size_t n,
                   std::string_view noCodes)
{
    BeginReply(reply, "0000", code);
    reply.putTerminal(L::kTerminal);
    if (n == 0) {
        reply.put(L::orders::count, noCodes);
    } else {
        PutNumberField(reply.data() + L::orders::count.offset, 2, static_cast<std::int64_t>(n));
    }
    for (std::size_t i = 0; i < n; ++i) reply.put(at(L::orders::entry, L::orders::kFirst + 16 * i), codes[i]);
    std::size_t lf = L::orders::kFirst + 16 * n;
    reply.data()[lf] = '\n';
    reply.close(lf + 1);
}

static_assert(L::search::count.offset == L::orders::count.offset && L::search::kFirst == L::orders::kFirst &&
              L::search::entry.width == L::orders::entry.width);

}  // namespace

void BuildOrderListReply(ReplyFrame& reply, std::span<const std::string> orders, int count)
{
    const std::size_t n = count > 0 ? std::min({std::size_t(count), orders.size(), std::size_t{59}}) : 0;
    codeListReply(reply, "1032", orders, n, "-1");
}

void BuildItemSearchReply(ReplyFrame& reply, std::span<const std::string> codes, int count)
{
    if (count < 0) return codeListReply(reply, "0020", codes, 0, "-1");
    const std::size_t n = std::min({std::size_t(count), codes.size(), L::search::kMostCodes});
    codeListReply(reply, "0020", codes, n, "00");
}

void BuildMixCheckReply(ReplyFrame& reply, std::string_view designation, std::string_view productCode,
                        std::string_view productName, std::int64_t rows, std::int64_t charged, std::int64_t firstBatch)
{
    BeginReply(reply, "0110", "1058");
    reply.putFixed(L::mix::fields);
    reply.put(L::mix::designation, designation);
    reply.put(L::mix::productCode, productCode);
    reply.put(L::mix::productName, productName);
    reply.put(L::mix::rows, rows);
    reply.put(L::mix::charged, charged);
    reply.put(L::mix::firstBatch, firstBatch);
    reply.close(L::mix::kBytes);
}

void BuildChargeCheckReply(ReplyFrame& reply, int result)
{
    BeginReply(reply, "0014", "1059");
    reply.putFixed(L::charge::fields);
    reply.put(L::charge::result, std::int64_t{result});
    reply.close(L::charge::kBytes);
}

void BuildInLineReply(ReplyFrame& reply, const LineRecord* line, const CountPair& progress)
{
    lineReply(reply, "1041", line, progress, false);
}

void BuildOutLineReply(ReplyFrame& reply, const LineRecord* line, const CountPair& progress)
{
    lineReply(reply, "1042", line, progress, true);
}

void BuildCheckLineReply(ReplyFrame& reply, const CheckLineRecord& line, const CountPair& progress)
{
    lineHead(reply, "1045", line, progress, L::check::fields);
    PutTextField(reply.data() + L::check::stockQuantity.offset, L::check::stockQuantity.width, "000000");
    reply.put(L::line::lotNo, line.lotno);
}

void BuildUrgentItemReply(ReplyFrame& reply, const ItemRecord& item, std::string_view orderno, std::int64_t nextIndex)
{
    namespace U = L::urgent;
    BeginReply(reply, "0000", "1061");
    reply.putFixed(U::fields);
    reply.put(U::itemCode, item.code);
    reply.put(U::itemType, item.type);
    reply.put(U::itemName, item.name);
    reply.put(U::weight, item.weight);
    reply.put(U::stockNo, item.stockNo);
    reply.put(U::cell, item.cellNo);
    reply.put(U::totalStock, item.totalStock);
    reply.put(U::supplyCode, item.supplier.code);
    reply.put(U::tare, item.tare);
    reply.put(U::caseUnit, item.caseUnitCode);
    reply.put(U::unit, item.unitCode);
    reply.put(U::content, item.content);
    reply.put(U::scaleNo, item.scaleNo);
    reply.put(U::price, item.price);
    reply.put(U::orderno, orderno);
    reply.put(U::nextIndex, nextIndex);
}

void BuildSettingsReply(ReplyFrame& reply, const TerminalSettings& s, int kind)
{
    namespace S = L::settings;
    BeginReply(reply, "0000", "1070");
    reply.putFixed(S::fields);
    reply.putTerminal(L::kTerminal);
    bool known = kind >= 1 && kind <= 6;
    reply.put(S::track, s.track);
    reply.put(S::kind, std::int64_t{kind});
    reply.put(S::ruhe, known && kind <= 4 ? s.ruhe : 0);
    reply.put(S::label, known && kind <= 4 ? s.label : 0);
    reply.put(S::omg, s.omg);
    reply.put(S::login, s.login);
    reply.put(S::maxPrint, s.maxPrint);
    reply.put(S::verflag, s.verflag);
    reply.put(S::restLabel, kind == 3 || kind == 4 ? s.restLabel : 0);
    reply.put(S::stockDisplay, kind == 1 || kind == 3 ? s.stockDisplay : 0);
    reply.put(S::numPrecision, std::int64_t{reply.numPrecision()});
    reply.close(S::kBytes);
}

std::size_t BuildReasonListReply(ReplyFrame& reply, std::span<const CodeName> reasons)
{
    using namespace L::reason_entry;
    return listReply(reply, "1062", reasons, 30, fields,
                     [&](const CodeName& e, std::size_t base) { codeNameEntry(reply, e, base, code, name); });
}

std::size_t BuildUnitListReply(ReplyFrame& reply, std::span<const CodeName> units)
{
    using namespace L::unit_entry;
    return listReply(reply, "1065", units, 30, fields,
                     [&](const CodeName& e, std::size_t base) { codeNameEntry(reply, e, base, code, name); });
}

std::size_t BuildUserListReply(ReplyFrame& reply, std::span<const UserEntry> users)
{
    struct Keyed {
        const UserEntry* user;
        std::string code;
    };
    std::vector<Keyed> keyed;
    for (const UserEntry& u : users) keyed.push_back({&u, u.id});
    using namespace L::user_entry;
    return listReply(reply, "1067", std::span<const Keyed>(keyed), 25, fields, [&](const Keyed& k, std::size_t base) {
        reply.put(at(id, base), k.user->id);
        reply.put(at(name, base), k.user->name);
        reply.put(at(password, base), k.user->password);
        reply.put(at(level, base), k.user->level);
    });
}

namespace {
std::size_t partyList(ReplyFrame& reply, std::string_view code, std::span<const CodeName> parties, std::size_t start)
{
    // Twenty entries from the start entry, never past entry 199.
    constexpr std::size_t kEntries = 200;
    std::size_t end = std::min(parties.size(), kEntries);
    auto from = start < end ? parties.subspan(start, end - start) : std::span<const CodeName>{};
    using namespace L::party_entry;
    return listReply(reply, code, from, 20, fields, [&](const CodeName& e, std::size_t base) {
        codeNameEntry(reply, e, base, L::party_entry::code, name);
    });
}
}  // namespace

std::size_t BuildSupplierListReply(ReplyFrame& reply, std::span<const CodeName> suppliers, std::size_t start)
{
    return partyList(reply, "1063", suppliers, start);
}

std::size_t BuildDestinationListReply(ReplyFrame& reply, std::span<const CodeName> destinations, std::size_t start)
{
    return partyList(reply, "1064", destinations, start);
}

std::size_t BuildWarehouseListReply(ReplyFrame& reply, std::span<const WarehouseEntry> warehouses,
                                    const std::string* warehouseList)
{
    struct Keyed {
        const WarehouseEntry* w;
        std::string code;  // the two digits
    };
    std::vector<Keyed> keyed;
    for (std::size_t n = 1; warehouseList && n < std::min<std::size_t>(warehouses.size(), 100); ++n) {
        std::string digits{char('0' + n / 10), char('0' + n % 10)};
        if (warehouses[n].present && warehouseList->find(digits) != std::string::npos)
            keyed.push_back({&warehouses[n], digits});
    }
    using namespace L::warehouse_entry;
    return listReply(reply, "1066", std::span<const Keyed>(keyed), 99, fields, [&](const Keyed& k, std::size_t base) {
        reply.put(at(number, base), k.code);
        reply.put(at(name, base), k.w->name);
        reply.put(at(callout, base), k.w->callout);
        reply.put(at(inmode, base), k.w->inmode);
        reply.put(at(outmode, base), k.w->outmode);
        reply.put(at(cellflag, base), k.w->cellflag);
        reply.put(at(fifoflag, base), k.w->fifoflag);
        reply.put(at(mixflag, base), k.w->mixflag);
    });
}

std::size_t BuildSlipInfoReply(ReplyFrame& reply, std::span<const CountPair> pairs)
{
    // terminal 2 + 12 per pair + 12 blanks must leave room for ETX: 83 pairs.
    constexpr std::size_t kTail = 12;
    std::size_t n = std::min(pairs.size(), (kDataRoom - 2 - kTail) / 12);
    BeginReply(reply, "0000", "1072");
    reply.noteCut(pairs.size() - n);
    reply.putTerminal(L::kTerminal);
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t base = 2 + 12 * i;
        reply.put(at(L::slip_pair::first, base), pairs[i].first);
        reply.put(at(L::slip_pair::second, base), pairs[i].second);
    }
    FillSpaces(reply.data() + 2 + 12 * n, kTail);
    reply.close(2 + 12 * n + kTail);
    return n;
}

void BuildSettingNamesReply(ReplyFrame& reply, std::span<const std::string, 22> captions)
{
    namespace C = L::captions;
    BeginReply(reply, "0382", "1073");
    reply.putTerminal(L::kTerminal);
    for (std::size_t i = 0; i < C::kCount; ++i) reply.put(at(C::caption, C::kFirst + 16 * i), captions[i]);
    reply.putFixed(std::array{C::filler});
    reply.close(C::kBytes);
}

std::string TraceText(std::string_view reply)
{
    std::string text(reply);
    if (text.size() < kHeadBytes || reply.substr(8, 4) != "1067") return text;
    namespace U = L::user_entry;
    constexpr std::size_t kEntryBytes = U::fields.back().offset + U::fields.back().width;
    // Whole entries only: the ETX follows the last.
    for (std::size_t base = kHeadBytes + L::list::kFirst; base + kEntryBytes < text.size(); base += kEntryBytes)
        std::fill_n(text.begin() + std::ptrdiff_t(base + U::password.offset), U::password.width, ' ');
    return text;
}

}  // namespace terminalserver
