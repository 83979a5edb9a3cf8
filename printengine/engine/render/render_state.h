// The rendering stage's part of the engine's state: the drawing surface,
// the print window it draws for, and a preview in progress.
#pragma once

#include "compose_state.h"

#include <cstdint>
#include <string>

namespace printengine {

struct RenderState : ComposeState {
    std::uint32_t PrintingBL = 0;
    // A preview in progress and the picture it asks for.
    std::uint32_t PreviewBL = 0;
    struct PreviewRequest {
        std::uint16_t width = 0, height = 0;  // pixels; 0 follows the label
        std::string path;                     // the BMP file written
    } PreviewReq;
    void* hPrtWnd = nullptr;
    void* hDrawDC = nullptr;
    void* hLabelBmp = nullptr;  // the drawing surface's bitmap, selected into hDrawDC
};

inline RenderState& renderState()
{
    return static_cast<RenderState&>(sharedState());
}

}  // namespace printengine
