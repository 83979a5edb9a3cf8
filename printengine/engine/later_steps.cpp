#include "later_steps.h"

#include "common/yvlib.h"
#include "shared_state.h"

namespace printengine {

int notAvailable(const char* step)
{
    LogFnV("IF", "%s: not available", step);
    ErrorMessageBFnV(sharedState().hParentWnd, kMsgNotAvailable, YvText(step));
    return -1;
}

namespace {

// Stand-ins for the parts still to come: each says so and fails.

class ContrastStandIn final : public ContrastLimit {
public:
    std::optional<std::uint16_t> highest(std::uint16_t, std::uint16_t, std::uint16_t) override
    {
        LogFnV("IF", "%s: not available", "contrast limit");
        return std::nullopt;
    }
};

// Never destroyed, like the engine state: the unload hook runs after the
// library's static objects are gone and still asks the job-record file.
LaterSteps& installed()
{
    static LaterSteps& steps = *new LaterSteps(standInSteps());
    return steps;
}

}  // namespace

LaterSteps standInSteps()
{
    static const LaterSteps steps{.format = nullptr,
                                  .device = nullptr,
                                  .contrast = new ContrastStandIn,
                                  .qkd = nullptr,
                                  .jobRecord = nullptr,
                                  .counters = nullptr,
                                  .scsi = nullptr};
    return steps;
}

void installLaterSteps(const LaterSteps& built)
{
    installed() = built;
    laterSteps() = built;
}

LaterSteps& laterSteps()
{
    static LaterSteps& steps = *new LaterSteps(installed());
    return steps;
}

void resetLaterSteps()
{
    laterSteps() = installed();
}

}  // namespace printengine
