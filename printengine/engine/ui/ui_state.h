// The ui stage's part of the engine's state: how the print window shows
// and when its loop may return.
#pragma once

#include "job_state.h"

#include <cstdint>

namespace printengine {

struct UiState : JobState {
    std::uint8_t ShowModeUB = 0;
    std::uint32_t LoopEndBL = 0;  // the print window's loop may return
};

inline UiState& uiState()
{
    return static_cast<UiState&>(sharedState());
}

}  // namespace printengine
