// The RZ53RSE V2 behind the plug-in contract: the build's traits, the
// printer link of every port and the YvPrIoControl codes it answers its
// own way.
#include "rz53_port.h"
#include "texts.h"
#include "traits.h"

#include "printengine/protocols/rz53/speed.h"

#include "common/yvlib.h"
#include "platform/export.h"

#include <cstring>

namespace rz53 {
namespace {

constexpr int kHistoryField = 0, kPeelThresholdField = 24;
constexpr long kDefaultPeelThreshold = 75;

template <typename T>
bool put(void* buffer, std::size_t offset, T value)
{
    if (!buffer) return false;
    std::memcpy(static_cast<std::uint8_t*>(buffer) + offset, &value, sizeof value);
    return true;
}

class Rz53Link final : public plugins::PrinterLink {
public:
    LinkResult open(int index, bool& historyControl) override
    {
        Port& p = port(index);
        p.status = {};
        if (LinkResult r = loadSettings(p); !r.ok()) return r;
        historyControl = p.settings.param(kHistoryField) != "0";
        // A connection test: the printer must take a fresh connection.
        if (LinkResult r = p.transport->open(Which::Command, true); !r.ok()) return r;
        p.transport->closeAll();
        if (LinkResult r = RzGetStatus(p); !r.ok()) return r;
        p.rank = p.status.rank;
        return {};
    }
    void close(int index) override { port(index).transport->closeAll(); }
    LinkResult ready(int index, bool peelCheck) override
    {
        Port& p = port(index);
        // The engine asks before it starts the printer: a port not loaded
        // yet reads its settings first rather than failing for want of them.
        if (p.address == 0) loadSettings(p);
        if (p.address == 0) return {plugins::kErrorNoAddress, plugins::kNoError};
        if (LinkResult r = RzGetStatus(p); !r.ok()) return r;
        p.rank = p.status.rank;
        if (!p.status.valid) return {40070, plugins::kNoError};
        if (p.status.headOpen) return {40079, plugins::kNoError};
        if (!plugins::portState(index).peel) return {};
        long threshold = p.settings.paramValue(kPeelThresholdField);
        if (threshold < 1 || threshold > 100) threshold = kDefaultPeelThreshold;
        OutputDebugStringEx("IsReady(RSE2) - OP=%i, CurPeelSen=%i, PeelSenGap=%i\r\n", peelCheck ? 1 : 0,
                            int(p.status.peel), int(threshold));
        if (!peelCheck || threshold >= p.status.peel) return {};
        return {40365, plugins::kNoError};
    }
    LinkResult send(int index, std::uint32_t copies, void* bitmap, const YvPrJobInfo& job) override
    {
        return printLabel(port(index), copies, bitmap, job);
    }
    int finished(int index, std::uint32_t mode, std::int32_t& remaining, LinkResult& result) override
    {
        return printFinished(port(index), mode, remaining, result);
    }
    bool stop(int index) override { return stopPrint(port(index)); }
    LinkResult feed(int index, const YvPrJobInfo& job) override { return feedLabel(port(index), job); }
    std::string address(int index) override
    {
        Port& p = port(index);
        loadSettings(p);
        return p.address ? family::addressText(p.address) : std::string();
    }
    std::int32_t conditionDialog(void* dialog, std::uint32_t message, std::uint32_t command, void* record) override
    {
        return conditionCallback(dialog, message, command, record);
    }
    std::int32_t printerSetup(void* owner, int index, YvPrJobInfo* job) override
    {
        return rz53::printerSetup(owner, index, job);
    }
    std::optional<std::uintptr_t> ioControl(int index, std::uint32_t code, void* buffer, std::uint32_t* length) override
    {
        switch (code) {
            case 3: {
                // The speed at the buffer's start, the kind of print at +4,
                // the factor back at +2.
                if (!buffer) return 0;
                std::uint16_t speed;
                std::uint32_t mode;
                std::memcpy(&speed, buffer, sizeof speed);
                std::memcpy(&mode, static_cast<std::uint8_t*>(buffer) + 4, sizeof mode);
                const Port& p = port(index);
                return put<std::uint16_t>(buffer, 2, proto::RzSpeedFactor(speed, mode, p.rank, p.settings)) ? 1 : 0;
            }
            case 4:
                return 0;
            case 8:
                return put<std::uint16_t>(buffer, 0, 23) ? 1 : 0;
            case 10:
                if (length && *length < 4) return 0;
                put<std::int32_t>(buffer, 0, -1);
                if (length) *length = 4;
                return 1;
            default:
                break;
        }
        // The host asks 21 and 22 without a buffer: not offered here.
        if (code == 0 || code >= 17) {
            if (!buffer) return 0;
            static_cast<char*>(buffer)[0] = '\0';
            return 1;
        }
        return std::nullopt;
    }
};

}  // namespace
}  // namespace rz53

namespace plugins {

const PlugInTraits& plugInTraits()
{
    static const PlugInTraits traits = rz74::traitsOf(rz74::thisBuild(), 58);
    return traits;
}

PrinterLink& printerLink()
{
    static rz53::Rz53Link link;
    return link;
}

}  // namespace plugins

extern "C" {

// link: the port's record, as the service dialogs hand it on.
WMS_EXPORT std::int32_t YvPrWaitJobEnd(void* link, std::uint32_t, void* owner)
{
    return rz53::waitJobEnd(static_cast<rz53::Port*>(link), owner);
}

// The host calls it with each page; this printer has nothing to do then.
WMS_EXPORT std::int32_t YvPrPrintNotify(std::uint32_t, std::uint32_t)
{
    return 0;
}

}  // extern "C"
