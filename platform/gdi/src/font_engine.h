// Fonts at a device size: metrics, advances and glyph masks, drawn with
// FreeType from the installed font files (found through fontconfig).
#pragma once

#include "platform/gdi/font.h"
#include "raster.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gdi {

bool familyInstalled(const std::string& family);

// The pixels of one glyph as runs, relative to its pen position on the
// base line: row i lies at y = top + i, a run at x = left + run.
// The same pixels as bits too, for 1-bit pictures: row i at bits[i *
// pitch], the first pixel in the high bit of the first byte, bits past the
// width 0.
struct GlyphMask {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::vector<std::vector<Run>> rows;
    std::int32_t width = 0;
    std::size_t pitch = 0;
    std::vector<std::uint8_t> bits;
};

// One character of a CP932 text: its code point and whether it took two
// bytes (a full-width character, which a vertical face turns).
struct TextChar {
    char32_t cp = 0;
    bool fullWidth = false;
};
// The character at bytes[i] and its length in bytes.
TextChar decodeCp932At(std::string_view bytes, std::size_t i, std::size_t& length);
// Into out, which it empties first.
void decodeCp932(std::string_view bytes, std::vector<TextChar>& out);
// Each character in turn, without a buffer.
template <class Visit>
void forEachChar(std::string_view bytes, Visit visit)
{
    for (std::size_t i = 0, n = 0; i < bytes.size(); i += n) visit(decodeCp932At(bytes, i, n));
}

struct LineGeometry {
    std::int32_t offset = 0;  // from the base line, downwards positive
    std::int32_t thickness = 1;
};

class RealFont {
public:
    virtual ~RealFont() = default;
    virtual const TextMetric& metrics() const = 0;
    // Advance along the base line, in dots.
    virtual std::int32_t advance(const TextChar& c) = 0;
    // The glyph turned by the font's escapement.
    virtual const GlyphMask& glyph(const TextChar& c) = 0;
    virtual double escapement() const = 0;  // radians, counter-clockwise
    virtual LineGeometry underline() const = 0;
    virtual LineGeometry strikeOut() const = 0;
    virtual const std::string& family() const = 0;
};

// The font that a record asks for at a device height and width (both
// already mapped; signs as in the record). Never null: a face that cannot
// be had is drawn with the default family.
std::shared_ptr<RealFont> realiseFont(const LogFont& log, double deviceHeight, double deviceWidth);

}  // namespace platform::gdi
