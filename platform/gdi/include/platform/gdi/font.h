// Font records and metrics of the device-context layer.
//
// A font is asked for as the Windows graphics interface asks for it: a cell
// or character height, an average character width, an escapement in tenths
// of a degree, weight, italic, underline, strike-out, character set, pitch
// and family and a face name (CP932 bytes, as label formats store it). The
// Windows Japanese faces are served by the IPA fonts (see faceFamily); a
// face name that starts with '@' asks for the same face with its glyphs
// turned for vertical writing.
#pragma once

#include "platform/export.h"
#include "platform/gdi/types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::gdi {

struct LogFont {
    // Positive: cell height (ascent + descent) in logical units; negative:
    // character (em) height; 0: a default size.
    std::int32_t height = 0;
    // Average character width in logical units; 0 keeps the face's aspect.
    std::int32_t width = 0;
    // Direction of the text line, tenths of a degree counter-clockwise from
    // the x axis; the glyphs turn with it.
    std::int32_t escapement = 0;
    // Kept for the record; glyphs follow the escapement (compatible mode).
    std::int32_t orientation = 0;
    std::int32_t weight = FW_NORMAL;  // 700 and above draw bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charSet = SHIFTJIS_CHARSET;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName;  // CP932 bytes, at most 31 are used
};

struct TextMetric {
    std::int32_t height = 0;  // ascent + descent
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    std::int32_t internalLeading = 0;  // height - em height
    std::int32_t externalLeading = 0;
    std::int32_t aveCharWidth = 0;
    std::int32_t maxCharWidth = 0;
    std::int32_t weight = 0;
    std::int32_t overhang = 0;
    std::int32_t digitizedAspectX = 0;
    std::int32_t digitizedAspectY = 0;
    bool italic = false;
    bool underlined = false;
    bool struckOut = false;
    std::uint8_t pitchAndFamily = 0;
    std::uint8_t charSet = 0;
};

// The installed family that serves a face name (UTF-8, without a leading
// '@'): the Windows Japanese faces map to the IPA fonts, names of installed
// families map to themselves, and anything else to the default family.
WMS_EXPORT std::string faceFamily(std::string_view faceUtf8);
// The family used for unknown faces and for the stock fonts.
WMS_EXPORT std::string defaultFamily();
// Every face name of the table with the family that serves it (UTF-8), for
// programs that hand the same substitutions to their widget toolkit.
WMS_EXPORT std::vector<std::pair<std::string, std::string>> faceSubstitutions();

}  // namespace platform::gdi
