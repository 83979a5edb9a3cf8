#include "commands.h"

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

}  // namespace terminalserver
