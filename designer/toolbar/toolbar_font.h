// The toolbar's face and size boxes against the format, apart from any
// widget: which font they show for an object (and the defaults of new
// texts and captions that follow it), and a face or size chosen there
// applied to the selected texts and captions.
#pragma once

#include "designer/edit.h"

#include <cstddef>
#include <optional>
#include <string>

namespace designer {

// A row with this bit set means no object.
inline constexpr std::size_t kNoObjectRow = 0x8000;

struct ShownFont {
    std::string face;  // UTF-8, without a leading "@"
    std::string size;  // points: "%d" when whole, else "%.1f"
};

// What the boxes show for the row, or none for a kind without a font.
std::optional<ShownFont> ShowObjectFontFnV(EditProtocol& edit, std::size_t row);

enum class FontSource { FaceChoice = 0, SizeChoice = 1, SizeText = 2 };
// value: the face (UTF-8) or the size in points. True when an object
// changed (the label is then drawn again and the format marked changed).
bool ApplyToolbarFontFnV(EditProtocol& edit, FontSource source, const std::string& value);

}  // namespace designer
