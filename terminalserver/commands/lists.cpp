#include "commands.h"

#include "terminalserver/readers.h"
#include "terminalserver/replies.h"

namespace terminalserver {

void HandleWarehouseList(CommandContext& c)
{
    BuildWarehouseListReply(c.reply, c.data.warehouses, c.slot ? &c.slot->warehouseList : nullptr);
}

namespace {

// 0023 and 0024 page through a list loaded at start: twenty entries from
// the one asked for (bytes 14-17), none past entry 199.
using PartnerBuilder = std::size_t (*)(ReplyFrame&, std::span<const CodeName>, std::size_t);
void partnerList(CommandContext& c, const std::vector<CodeName>& list, PartnerBuilder build)
{
    constexpr std::int64_t kLastEntry = 199;
    std::int64_t start = c.request.number(14, 4);
    if (start < 0 || start > kLastEntry)
        BuildNoDataReply(c.reply, kNothingToSend);
    else
        build(c.reply, list, std::size_t(start));
}

}  // namespace

void HandleSupplierList(CommandContext& c)
{
    partnerList(c, c.data.suppliers, &BuildSupplierListReply);
}

void HandleDestinationList(CommandContext& c)
{
    partnerList(c, c.data.destinations, &BuildDestinationListReply);
}

// The lists read afresh for every request. A failed query has left its
// ErrorReply, which stands.
void HandleReasonList(CommandContext& c)
{
    // The reasons go to the terminal only: a booking reads its reason's
    // updateflag from t_reason itself, so that no booking depends on which
    // terminal asked for the list last, or whether one did since the start.
    std::vector<ReasonEntry> reasons;
    if (LoadReasons(c, reasons) != kReadRow) return;
    std::vector<CodeName> shown;
    for (const ReasonEntry& e : reasons) shown.push_back({e.code, e.name});
    BuildReasonListReply(c.reply, shown);
}

void HandleUnitList(CommandContext& c)
{
    std::vector<UnitEntry> units;
    if (LoadUnits(c, units) == kReadRow) BuildUnitListReply(c.reply, units);
}

namespace {

// t_person.userlevel of an administrator, as the office program's login
// reads it.
constexpr std::string_view kAdministratorLevel = "0";

}  // namespace

void HandleUserList(CommandContext& c)
{
    // The terminal checks its operators' logins itself, so it gets their
    // passwords as stored; the trace log shows them as blanks (TraceText).
    // An administrator logs in at the office: theirs go out blank unless
    // the site asks for them on the floor.
    std::vector<PersonEntry> users;
    if (LoadPersons(c, users) != kReadRow) return;
    if (!c.data.sendAdminPasswords)
        for (PersonEntry& u : users)
            if (u.level == kAdministratorLevel) u.password.clear();
    BuildUserListReply(c.reply, users);
}

namespace {

constexpr DialectSql kProduct = same(
    "SELECT g.code, g.symbol, g.name, g.class_code, k.name, g.memo1 FROM t_goods g "
    "LEFT JOIN t_goods_class k ON k.code = g.class_code WHERE g.code = ?");

}  // namespace

// Every failure, the database's included, answers that there is nothing
// to send.
void HandleProductInfo(CommandContext& c)
{
    constexpr std::size_t kCodeAt = 14, kCodeWidth = 16;
    if (!c.slot) {
        c.trace.push_back({"ER", "製品アイテム請求受信、HT機械号設定エラー"});
        return BuildNoDataReply(c.reply, kNothingToSend);
    }
    const std::string code = c.request.text(kCodeAt, kCodeWidth);
    ProductRecord product;
    if (!code.empty() && ReadProductRecord(c, MakeSql(c, kProduct, {code}), product) == kReadRow)
        BuildProductInfoReply(c.reply, product);
    else
        BuildNoDataReply(c.reply, kNothingToSend);
}

}  // namespace terminalserver
