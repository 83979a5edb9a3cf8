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

}  // namespace printengine
