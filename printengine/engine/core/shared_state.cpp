#include "shared_state.h"

#include "common/yvlib.h"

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

}  // namespace printengine
