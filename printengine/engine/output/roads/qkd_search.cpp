/*
 * Finds a QKD printer by broadcasting a query and gathering the answers in a table made for the
 * wanted identity. The query settings are read first, then the context adds its local address,
 * port and identity, and the first kept answer's address goes back into the context with the found
 * mark. The local address lists are separate from that path and only filter what the platform
 * reports. Nothing is remembered here between calls; results live in the context or with the
 * caller.
 */
#include "qkd_search.h"

#include "common/yvlib.h"
#include "platform/net/broadcast.h"
#include "qkd.h"
#include "settings.h"

#include <algorithm>

namespace printengine {
namespace proto = protocols::qkd;

// Fills only the port, query text and timeout. The local address, local port and identity keep
// their empty defaults until the caller sets them.
QkdSearchRequest qkdSearchSettings()
{
    QkdSearchRequest r;
    r.queryPort = static_cast<std::uint16_t>(
        settings::integer(proto::kEngineSection, "SEARCH_QUERY_PORT", proto::kDefaultQueryPort));
    r.query = settings::text(proto::kEngineSection, "SEARCH_QUERY_ID", proto::kDefaultQuery, 256);
    r.timeoutMs = static_cast<std::uint32_t>(
        settings::integer(proto::kEngineSection, "SEARCH_TIMEOUT", std::int32_t(proto::kDefaultSearchTimeout)));
    return r;
}

int QKD3K_BroadcastSearch(std::vector<proto::FoundPrinter>& found, const QkdSearchRequest& r, bool collectAll)
{
    proto::FoundTable table(r.identity);
    // The query goes with its terminating zero.
    std::string bytes = r.query;
    // A string's own terminator is not counted in its size, so the zero is added as a character: a
    // query of 5 characters goes out as 6 bytes.
    bytes.push_back('\0');
    const int result =
        platform::net::broadcastQuery(platform::net::BroadcastQuery{.localAddress = r.localAddress,
                                                                    .localPort = r.localPort,
                                                                    .port = r.queryPort,
                                                                    .timeoutMs = r.timeoutMs,
                                                                    .bytes = bytes},
                                      [&](const platform::net::BroadcastAnswer& a) {
                                          // More answers than the table holds are dropped; the first
                                          // kept answer is the printer unless all are wanted.
                                          return table.take(a.address, a.text) ? !collectAll || table.full() : false;
                                      });
    // A socket failure leaves the caller's list as it was; a search that ran replaces it, even
    // with an empty one.
    if (result < 0) return result;
    found = table.printers();
    return found.empty() ? -10 : static_cast<int>(found.size());
}

// Needs a real context, as null is not replaced by the default here. An empty result and a socket
// failure both end as NotFound, so the caller cannot tell them apart.
int QKD3K_SearchByIdentity(QkdContext* c)
{
    SetWaitCursorFnV(1);
    QkdSearchRequest r = qkdSearchSettings();
    r.localAddress = c->localAddress;
    r.subnetMask = (c->udpOptions & proto::udpopt::NoMask) ? 0 : c->subnetMask;
    r.localPort = static_cast<std::uint16_t>(c->localPort + proto::kSearchPortOffset);
    r.identity = c->identity;
    std::vector<proto::FoundPrinter> found;
    const bool any = QKD3K_BroadcastSearch(found, r, false) > 0;
    if (any) {
        c->foundAddress = found.front().address;
        c->udpOptions |= proto::udpopt::Found;
    } else {
        c->message = qkd_msg::NotFound;
    }
    SetWaitCursorFnV(0);
    return any ? 1 : 0;
}

bool qkdFindPrinter(QkdContext* c)
{
    return QKD3K_SearchByIdentity(c) == 1;
}

namespace {
bool loopbackOrEmpty(std::uint32_t x)
{
    return x == 0x7F000001u || x == 0;
}
}  // namespace

// Can be empty, when the machine has no other address than those filtered out.
std::vector<std::uint32_t> qkdLocalAddresses()
{
    std::vector<std::uint32_t> a = platform::net::localAddresses();
    std::erase_if(a, loopbackOrEmpty);
    return a;
}

// Only the address decides, not the mask, and removing entries keeps the order of the rest.
std::vector<platform::net::InterfaceAddress> qkdLocalAddressTable()
{
    std::vector<platform::net::InterfaceAddress> a = platform::net::interfaceAddresses(true);
    std::erase_if(a, [](const platform::net::InterfaceAddress& x) { return loopbackOrEmpty(x.address); });
    return a;
}

}  // namespace printengine
