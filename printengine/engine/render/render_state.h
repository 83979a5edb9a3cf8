// The rendering stage's part of the engine's state: the drawing surface,
// the print window it draws for, and a preview in progress.
#pragma once

#include "compose_state.h"
// The stages above read and write the objects and counters of the state
// they hold.
#include "counters.h"
#include "objects.h"

#include <cstdint>
#include <optional>
#include <string>

namespace printengine {

// A rectangle of the drawing in its dots, right and bottom edges outside.
struct DotBox {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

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
    // A label drawn onto a printer's context lost an object that could not
    // be drawn (its message was shown): the send it was drawn for stops the
    // job, with nothing to confirm or send again.
    bool deviceLabelRefused = false;
    // Where the symbols of the walk under way must lie: the label in the
    // drawing's dots; none outside a walk, or on a drawing mirrored for a
    // printer that counts from the far corner.
    std::optional<DotBox> symbolRoom;
    // The message of the last painter that refused an object itself; 0
    // when the drawing library's error code tells why.
    std::uint16_t paintError = 0;
};

inline RenderState& renderState()
{
    return static_cast<RenderState&>(sharedState());
}

}  // namespace printengine
