// The host's label bitmap as the 1-bit image the printers take.
#pragma once

#include "platform/gdi/gdi.h"
#include "printengine/protocols/rz74/image.h"

#include <optional>

namespace rz74 {

// A 1-bit bitmap as it is, a deeper one with every pixel lighter than
// mid-grey taken as paper; nothing when its bits cannot be read.
std::optional<printengine::protocols::rz74::LabelImage> monoImage(platform::gdi::HBITMAP bitmap);
// Mirrored as the format's flags (header +28) ask: bit 0 each row left to
// right, bit 1 the rows upside down.
void mirrorByFormat(printengine::protocols::rz74::LabelImage& image, std::uint32_t flags);

}  // namespace rz74
