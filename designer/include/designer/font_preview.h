// The font dialog's sample: the character set's sample text drawn by the
// drawing library with the text working copy's font, centred in a window
// of the given size, white behind it.
#pragma once

#include <QImage>

#include <cstdint>
#include <string>

namespace designer {

// Format flag of the third text renderer: its own font and size calls.
inline constexpr std::uint32_t kFormatThirdRenderer = 0x10000, kFormatSecondRenderer = 0x20000;

// working: the 128-byte text record; density: the head's dots per 10 mm.
QImage PaintFontPreviewFnV(const std::string& working, int width, int height, std::uint32_t formatFlags,
                           std::uint16_t density);

}  // namespace designer
