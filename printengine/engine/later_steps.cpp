#include "later_steps.h"

#include "bus_relay.h"
#include "common/yvlib.h"
#include "counters.h"
#include "dispatch.h"
#include "format_load.h"
#include "job_record.h"
#include "state.h"

namespace printengine {

int notAvailable(const char* step)
{
    LogFnV("IF", "%s: not available", step);
    ErrorMessageBFnV(state().hParentWnd, kMsgNotAvailable, YvText(step));
    return -1;
}

namespace {

// The device preparation of the dispatch by printer type, whose roads not
// yet driven say so themselves.
class DispatchDevice final : public DevicePreparation {
public:
    int InitPrintDeviceFnSW(YvPrPrintData& data) override { return printengine::InitPrintDeviceFnSW(data); }
};

// Stand-ins for the parts still to come: each says so and fails.

class ContrastStandIn final : public ContrastLimit {
public:
    std::optional<std::uint16_t> highest(std::uint16_t, std::uint16_t, std::uint16_t) override
    {
        LogFnV("IF", "%s: not available", "contrast limit");
        return std::nullopt;
    }
};

class QkdStandIn final : public QkdSteps {
public:
    void showItems(void*, bool) override {}
    bool readControls(void*, PrintCondition&) override { return notAvailable("QKD settings") == 0; }
    void loadPortSettings(int) override { LogFnV("IF", "%s: not available", "QKD port settings"); }
};

class RzLanStandIn final : public RzLanSettings {
public:
    std::optional<std::uint32_t> load(int) override
    {
        LogFnV("IF", "%s: not available", "RZ-LAN settings");
        return std::nullopt;
    }
};

// Never destroyed, like the engine state: the unload hook runs after the
// library's static objects are gone and still asks the job-record file.
LaterSteps standIns()
{
    static const LaterSteps steps{&loadedFormatRoads(), new DispatchDevice, new ContrastStandIn,      new QkdStandIn,
                                  new RzLanStandIn,     &jobRecordFile(),   &globalCounterSettings(), &busRelay()};
    return steps;
}

}  // namespace

LaterSteps& laterSteps()
{
    static LaterSteps& steps = *new LaterSteps(standIns());
    return steps;
}

void resetLaterSteps()
{
    laterSteps() = standIns();
}

}  // namespace printengine
