#include "state.h"

namespace printengine {

EngineState& state()
{
    // Never destroyed: the library's unload hook still reads it after the
    // library's other static objects are gone. Registered as it is made, so
    // that a stage reaching its part from a load hook that runs before this
    // file's initialisers still finds it.
    static EngineState& s = []() -> EngineState& {
        EngineState& made = *new EngineState;
        setSharedState(made);
        return made;
    }();
    return s;
}

namespace {

// Every stage reaches its part through the one object, from the moment the
// engine's objects are loaded.
[[maybe_unused]] const bool kStateRegistered = (state(), true);

}  // namespace
}  // namespace printengine
