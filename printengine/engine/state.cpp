#include "state.h"

namespace printengine {

EngineState& state()
{
    // Never destroyed: the library's unload hook still reads it after the
    // library's other static objects are gone.
    static EngineState& s = *new EngineState;
    return s;
}

namespace {

// Every stage reaches its part through the one object, from the moment the
// engine's objects are loaded.
[[maybe_unused]] const bool kStateRegistered = (setSharedState(state()), true);

}  // namespace
}  // namespace printengine
