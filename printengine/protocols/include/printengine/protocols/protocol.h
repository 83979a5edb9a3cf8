// Printer protocols: each printer family turns the shared raster and the
// job's settings into the command bytes its printers take. A port road is
// a protocol over a transport (platform::Channel); a plug-in of the same
// family links the same protocol code. Families join the table of
// protocols as they are built.
#pragma once

#include "printengine/protocols/raster.h"
#include "printengine/records.h"

#include "platform/channel.h"

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace printengine::protocols {

using platform::Channel;
using platform::IoResult;
using platform::IoStatus;

// What of the print condition a protocol reads.
struct JobSettings {
    std::uint16_t speed = 0;
    std::uint16_t contrast = 0;
    std::uint16_t copies = 1;
    std::uint8_t printerNumber = 0;
};
JobSettings settingsOf(const PrintCondition& condition, std::uint16_t copies);

class Protocol {
public:
    virtual ~Protocol() = default;
    // The whole job of one label, ready to be written.
    virtual std::vector<std::uint8_t> label(const MonoRaster& raster, const JobSettings& settings) const = 0;
    // The request for the printer's status, empty when the family has none.
    virtual std::vector<std::uint8_t> statusRequest() const { return {}; }
};

struct ProtocolRow {
    std::string_view family;
    const Protocol* protocol;
};

// The families built so far, by name.
std::span<const ProtocolRow> protocolTable();
// The family's protocol, or null with why naming the family.
const Protocol* findProtocol(std::string_view family, std::string& why);

// The port road's step: the label's bytes written to the channel within
// the time-out.
IoResult sendLabel(const Protocol& protocol, Channel& channel, const MonoRaster& raster, const JobSettings& settings,
                   std::chrono::milliseconds timeout);

}  // namespace printengine::protocols
