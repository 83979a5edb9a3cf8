/*
 * Turns a print condition into job settings, finds the protocol of a printer family in a table,
 * and sends a label by letting the protocol build all its bytes before one channel write. The
 * table is empty, so a lookup ends in null with a reason.
 */
#include "printengine/protocols/protocol.h"

#include <algorithm>

namespace printengine::protocols {

// A copy count of 0 becomes 1.
JobSettings settingsOf(const PrintCondition& condition, std::uint16_t copies)
{
    return JobSettings{.speed = condition.speed,
                       .contrast = condition.contrast,
                       .copies = std::max<std::uint16_t>(copies, 1),
                       .printerNumber = condition.printerNo};
}

std::span<const ProtocolRow> protocolTable()
{
    // No family is built yet; each one adds its row here.
    return {};
}

// Matches the exact spelling; why is written only when null is returned.
const Protocol* findProtocol(std::string_view family, std::string& why)
{
    const auto table = protocolTable();
    const auto found =
        std::find_if(table.begin(), table.end(), [&](const ProtocolRow& r) { return r.family == family; });
    if (found != table.end()) return found->protocol;
    why = "printer family " + std::string(family) + ": no protocol for it is built";
    return nullptr;
}

IoResult sendLabel(const Protocol& protocol, Channel& channel, const MonoRaster& raster, const JobSettings& settings,
                   std::chrono::milliseconds timeout)
{
    const std::vector<std::uint8_t> bytes = protocol.label(raster, settings);
    return channel.write(bytes, timeout);
}

}  // namespace printengine::protocols
