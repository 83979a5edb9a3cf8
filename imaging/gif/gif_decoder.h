// GIF decoding behind the exports: the whole file in memory is turned into
// the picture that the last image leaves on the logical screen.
#pragma once

#include "imaging/picture.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace imaging::gif {

enum class GifError {
    None,
    NotGif,         // no "GIF" signature
    Truncated,      // the file ends inside a block
    NoImage,        // the trailer comes before any image
    TooLarge,       // the screen or an image is empty or over kMaxPixels
    BadCodeSize,    // LZW minimum code size outside 2..8
    BadCode,        // an LZW code that names no string yet
    TooManyPixels,  // the image data runs past the image's pixels
    OutsideScreen,  // an image reaches past the logical screen
};
std::string_view describe(GifError error);

struct ScreenSize {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
};

// The bytes of a GIF file: nothing when the file cannot be read or does not
// start with "GIF" (the version after it is not checked).
std::optional<std::vector<std::uint8_t>> OpenGifFileFnPV(const char* path);

// The 6-byte header and the 7-byte logical screen descriptor.
inline constexpr std::size_t kScreenDescriptorEnd = 13;

// The logical screen size from the header and screen descriptor only.
std::optional<ScreenSize> ReadGifScreenSize(std::span<const std::uint8_t> head);

struct Decoded {
    GifError error = GifError::None;
    Picture picture;  // the logical screen's size when error is None
};
Decoded DecodeGif(std::span<const std::uint8_t> file);
// The same picture as the packed DIB that makePackedDib24 makes of it,
// made in place; null on any error. The caller frees it.
platform::HGLOBAL DecodeGifDib(std::span<const std::uint8_t> file);

// Image rows in the order interlaced data delivers them: every 8th row from
// 0, every 8th from 4, every 4th from 2, every 2nd from 1.
std::vector<std::uint32_t> interlacedRowOrder(std::uint32_t height);

// Bounds-checked reading of the file; running off its end throws Failure.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool atEnd() const { return pos_ >= bytes_.size(); }
    std::uint8_t byte();
    std::uint16_t le16();
    std::span<const std::uint8_t> take(std::size_t n);
    // Data sub-blocks (a size byte and that many bytes) up to the empty one.
    void skipSubBlocks();

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

struct Failure {
    GifError error;
};

// Decodes one image's LZW data (the code size byte and the data sub-blocks)
// into indices, which grow with the pixels the data delivers, up to limit
// (the image's pixels); pixels is how many were delivered, which may be
// fewer than the image holds when the data ends early. Throws Failure.
struct LzwResult {
    std::size_t pixels = 0;
    bool sawEnd = false;  // the end-of-information code came
};
LzwResult DecodeGifLzwFnSW(Reader& in, std::vector<std::uint8_t>& indices, std::size_t limit);

}  // namespace imaging::gif
