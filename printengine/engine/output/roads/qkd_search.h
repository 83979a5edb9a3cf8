// The broadcast search for a QKD printer by its name, for the open and
// for the communication page's list.
#pragma once

#include "platform/net/broadcast.h"
#include "printengine/protocols/qkd/search.h"

#include <cstdint>
#include <string>
#include <vector>

namespace printengine {

struct QkdContext;

struct QkdSearchRequest {
    std::uint32_t localAddress = 0;
    std::uint32_t subnetMask = 0;  // kept for the record: the query always goes to 255.255.255.255
    std::uint16_t localPort = 0;
    std::uint16_t queryPort = protocols::qkd::kDefaultQueryPort;
    std::uint32_t timeoutMs = protocols::qkd::kDefaultSearchTimeout;
    std::string query;
    std::string identity;
};
// The request's query settings from the engine-wide section.
QkdSearchRequest qkdSearchSettings();

// The printers found (1 and up), or -10 none, or the socket's failure (-1
// to -4). Without collectAll the first kept answer ends the search.
int QKD3K_BroadcastSearch(std::vector<protocols::qkd::FoundPrinter>& found, const QkdSearchRequest& r, bool collectAll);
// The context's printer by its identity: 1 found (its address kept, the
// found mark set), 0 not (message 40340).
int QKD3K_SearchByIdentity(QkdContext* c);
bool qkdFindPrinter(QkdContext* c);
// The machine's addresses without 127.0.0.1 and 0.0.0.0.
std::vector<std::uint32_t> qkdLocalAddresses();
// The same with their masks, sorted by address, for the communication page.
std::vector<platform::net::InterfaceAddress> qkdLocalAddressTable();

}  // namespace printengine
