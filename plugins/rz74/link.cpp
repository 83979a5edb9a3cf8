// The RZ74 printers behind the plug-in contract: the build's traits and
// the printer link of every port.
#include "build.h"
#include "dialogs.h"
#include "printing.h"
#include "requests.h"
#include "texts.h"
#include "traits.h"

#include "common/yvlib.h"

#include <algorithm>

namespace rz74 {
namespace {

class RzLink final : public plugins::PrinterLink {
public:
    LinkResult open(int index, bool& historyControl) override
    {
        Port& p = port(index);
        p.status = {};
        if (LinkResult r = loadSettings(p); !r.ok()) return r;
        historyControl = p.settings.param(thisBuild().head, 3) != "0";
        if (LinkResult r = p.transport->open(Which::Command, true); !r.ok()) return r;
        return RzGetStatus(p);
    }
    void close(int index) override { closePort(port(index)); }
    LinkResult ready(int index, bool peelCheck) override
    {
        Port& p = port(index);
        if (LinkResult r = loadSettings(p); !r.ok()) return r;
        if (LinkResult r = RzGetStatus(p); !r.ok()) return r;
        if (!p.status.valid) return {40070, plugins::kNoError};
        if (p.status.headOpen) return {40079, plugins::kNoError};
        if (peelCheck) {
            long threshold = p.settings.paramValue(thisBuild().head, 14);
            if (threshold < 1 || threshold > 100) threshold = 75;
            if (p.status.peel > threshold) return {40365, plugins::kNoError};
        }
        return {};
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
        return p.settings.address ? proto::addressText(p.settings.address) : std::string();
    }
    std::uint16_t speedFactor(int index, std::uint16_t speed) override
    {
        Port& p = port(index);
        loadSettings(p);
        const HeadModel& m = thisBuild().head;
        long v = speed < 80 ? 49 : 50;
        if (p.settings.param(m, 3) == "1") {
            const long t1 = p.settings.paramValue(m, 4), t2 = p.settings.paramValue(m, 5),
                       t3 = p.settings.paramValue(m, 6);
            const long divisor = (50 - t2 - t1) * 2 - t3;
            // A divisor of 0 or less would give no factor at all: keep it.
            if (divisor > 0) v = std::min(99L, v * 100 / divisor);
        }
        return static_cast<std::uint16_t>(v);
    }
    std::int32_t conditionDialog(void* dialog, std::uint32_t message, std::uint32_t command, void* record) override
    {
        return conditionDialogCallback(dialog, message, command, record);
    }
    std::int32_t printerSetup(void* owner, int index, YvPrJobInfo* job) override
    {
        return showPrinterSetup(owner, index, job);
    }
};

}  // namespace
}  // namespace rz74

namespace plugins {

const PlugInTraits& plugInTraits()
{
    static const PlugInTraits traits = rz74::traitsOf(rz74::thisBuild(), 70);
    return traits;
}

PrinterLink& printerLink()
{
    static rz74::RzLink link;
    return link;
}

}  // namespace plugins
