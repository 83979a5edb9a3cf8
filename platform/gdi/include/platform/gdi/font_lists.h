// The font lists a designer offers: the installed families (scalable ones
// only) sorted without regard to case, a vertical face ("@" and the family)
// for each family that covers Japanese, and each family's character sets
// from the languages its glyphs cover. Names are UTF-8.
#pragma once

#include "platform/export.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::gdi {

struct InstalledFamily {
    std::string name;
    bool scalable = true;
    std::vector<std::uint8_t> charsets;  // in the order of the charset table
};

struct FaceLists {
    std::vector<std::string> faces;     // at most 1000
    std::vector<std::string> vertical;  // at most 500, each "@" + family
};

inline constexpr std::size_t kMostFaces = 1000, kMostVerticalFaces = 500, kMostCharsets = 30;
inline constexpr std::uint8_t kDefaultCharset = 1, kShiftJisCharset = 128;

// Every installed family once, by its first name, with its coverage.
WMS_EXPORT std::vector<InstalledFamily> installedFamilies();
// The two lists from the families, in the order they are met: a raster
// family is left out, each list stops at its limit, a name goes in front of
// the first that compares greater without regard to case.
WMS_EXPORT FaceLists buildFaceLists(const std::vector<InstalledFamily>& families);
// The script name of a character set ("Japanese", "Western", ...); empty
// for a set not in the table.
WMS_EXPORT std::string charsetScript(std::uint8_t charset);
// The set a face is created with: its first double-byte set (128, 134,
// 136), else its first set, else the default set 1.
WMS_EXPORT std::uint8_t faceCharset(const std::vector<std::uint8_t>& charsets);

}  // namespace platform::gdi
