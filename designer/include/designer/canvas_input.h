// What the canvas window hands to the gestures: mouse and key events in
// window pixels with the key states, keys as the virtual-key codes the
// gestures are written in. No widget type crosses this seam.
#pragma once

#include "designer/view.h"

namespace designer {

struct KeyState {
    bool shift = false;
    bool ctrl = false;
};

// Virtual-key codes of the keys the canvas passes on.
enum VirtualKey : int {
    kVkBack = 0x08,
    kVkReturn = 0x0D,
    kVkShift = 0x10,
    kVkControl = 0x11,
    kVkEscape = 0x1B,
    kVkPageUp = 0x21,
    kVkPageDown = 0x22,
    kVkEnd = 0x23,
    kVkHome = 0x24,
    kVkLeft = 0x25,
    kVkUp = 0x26,
    kVkRight = 0x27,
    kVkDown = 0x28,
    kVkDelete = 0x2E,
};

class CanvasInput {
public:
    virtual ~CanvasInput() = default;
    virtual void leftPressed(Pixel at, KeyState keys) = 0;
    virtual void rightPressed(Pixel at, KeyState keys) = 0;
    virtual void moved(Pixel at, KeyState keys) = 0;
    virtual void leftReleased(Pixel at, KeyState keys) = 0;
    virtual void doubleClicked(Pixel at, KeyState keys) = 0;
    virtual void keyPressed(int virtualKey, KeyState keys) = 0;
    virtual void keyReleased(int virtualKey, KeyState keys) = 0;
    // The window lost the keyboard focus.
    virtual void focusLost() {}
};

}  // namespace designer
