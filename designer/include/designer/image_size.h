// The own size of an image object's picture: BMP from its headers, JPEG
// and GIF from their readers, as dots of the current printer in 0.1 mm.
#pragma once

#include "labelformat/format_document.h"

#include <cstdint>
#include <string>

namespace designer {

struct ImageSize {
    std::int16_t width = 0, height = 0;  // 0.1 mm
};

// 0 with the size; -1 when the file cannot be opened (40005 with the path),
// is no picture this reads (40005 with the path: among them a BMP whose
// information header is not 40 bytes) or a reader fails (no message).
int GetImageSizeFnSW(const std::string& path, std::uint16_t density, ImageSize& size,
                     labelformat::FormatMessages& messages);

}  // namespace designer
