#include "shared_state.h"

#include "common/yvlib.h"
#include "later_steps.h"
#include "settings.h"

#include <cstdio>
#include <cstdlib>

namespace printengine {
void detail::noEngineState()
{
    // Only a program that links a stage without the engine around it gets
    // here: there is no state to give.
    std::fputs("print engine: no engine state is registered\n", stderr);
    std::abort();
}

void setSharedState(SharedState& state)
{
    detail::registeredState = &state;
}

void SetCondBitFnV(int index, int mode)
{
    if (index < 0 || index > 3) return;
    const std::uint32_t bit = 1u << index;
    std::uint32_t& flags = sharedState().CondFlagDW;
    switch (mode) {
        case 0:
            flags &= ~bit;
            break;
        case 1:
            flags |= bit;
            break;
        case 2:
            flags ^= bit;
            break;
        default:
            break;
    }
}

const char* GetFmtDbsNameFnPCH()
{
    const SharedState& s = sharedState();
    return (s.CondFlagDW & kDatabaseModeBit) ? s.DbsNamePUB : s.FmtNamePUB;
}

void ReadEngineSettingsFnV()
{
    SharedState& s = sharedState();
    s.CopyNumUW = static_cast<std::uint16_t>(settings::integer("BackPrinting", "CopyNum", 0));
    s.InsNumSW = static_cast<std::int16_t>(settings::integer("BackPrinting", "InsNum", 1));
    laterSteps().counters->read();
    // Eight characters at most: "123456789" reads as 0x12345678.
    const std::string cond = settings::text("BackPrinting", "CondFlag", "", 9);
    unsigned long flags = 0;
    s.CondFlagDW = std::sscanf(cond.c_str(), "%lx", &flags) == 1 ? static_cast<std::uint32_t>(flags) : 0;
    // History without cleared totals after inserted labels sums across runs.
    if (s.CondFlagDW & 0x8) SetCondBitFnV(1, 1);
    GetSystemFlagFnV(nullptr, &s.SysFlagDW);
    s.UnitPercentDB = std::atof(settings::text("BackPrinting", "UnitPercent", "", 9).c_str());
}

}  // namespace printengine
