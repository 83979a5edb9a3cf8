// The image object (kind 6): a 32-byte fixed part (flags, position, the
// drawn size, the size to print, halftone, rotation) and the data-source
// part behind it: the path (in an area of data length + 1 bytes, 145 for
// an embedded picture whose temporary name the engine writes there), an
// input parameter, or the number of the object whose value is the path.
#pragma once

#include "designer/edit.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace designer {

inline constexpr std::size_t kImageFlags = 0, kImagePrintWidth = 12, kImagePrintHeight = 14, kImageHalftone = 16,
                             kImageRotation = 20, kImageRecordSize = 32;
inline constexpr std::uint32_t kImageInvert = 0x1, kImageFitMask = 0x6, kImageFitShift = 1, kImageMirrorX = 0x8,
                               kImageMirrorY = 0x10, kImageEmbed = 0x20, kImageMonochrome = 0x40;
// The data length of an embedded picture: its path area less the NUL.
inline constexpr std::uint16_t kEmbeddedLength = 144, kMostPrintSize = 9999;

// The new-format command's reset of the working copy: flags, rotation,
// size to print and position cleared.
void InitImageDefaultsFnV(std::string& working);
void imageDefaults(std::string& working, const FontLists& fonts);

// The data length of the edit record's source: 144 for an embedded
// picture, the path's length, the input length, the referred object's.
std::uint16_t imageDataLength(const ObjectEditRec& e, bool embedded, const labelformat::FormatDocument& doc);

void loadImageObject(EditSession& s);
void storeImageObject(EditSession& s);

}  // namespace designer
