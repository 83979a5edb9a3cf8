// The engine's state: everything the engine knows, in one object per
// process, made of the parts each stage keeps (shared_state.h, then each
// stage's <stage>_state.h on top of the ones below it). The exports and the
// engine's lifetime see all of it through state().
#pragma once

#include "ui_state.h"

namespace printengine {

struct EngineState : UiState {
    void* ForceDispPV = nullptr;
};

EngineState& state();

}  // namespace printengine
