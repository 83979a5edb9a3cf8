/*
 * Finds the size of a picture file in millimetres at a given density. The first bytes, not the
 * file name, decide whether it is a BMP, JPEG or GIF; a BMP is measured from those bytes, while
 * the others are handed by path to their own readers. The size is written only on success, and a
 * failure returns -1.
 */
#include "designer/image_size.h"

#include "designer/arrange.h"
#include "imaging/yvgif.h"
#include "imaging/yvjpg.h"

#include <algorithm>
#include <fstream>

namespace designer {

namespace {

constexpr std::uint16_t kMsgNoPicture = 40005;
constexpr std::size_t kFileHeader = 14, kInfoHeader = 40;

std::int32_t i32At(const std::string& b, std::size_t at)
{
    // Little-endian bytes are joined unsigned, so none spreads its sign: 80 02 00 00 gives 640.
    return static_cast<std::int32_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
                                     static_cast<std::uint8_t>(b[at + 2]) << 16 |
                                     static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24);
}

}  // namespace

int GetImageSizeFnSW(const std::string& path, std::uint16_t density, ImageSize& size,
                     labelformat::FormatMessages& messages)
{
    std::ifstream in(path, std::ios::binary);
    std::string head(kFileHeader + kInfoHeader, '\0');
    if (!in) {
        messages.error(kMsgNoPicture, path);
        return -1;
    }
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Shrinking to what was read makes a short file fail the length tests instead of having its
    // zero padding taken for header data.
    head.resize(static_cast<std::size_t>(in.gcount()));
    std::int32_t w = 0, h = 0;
    if (head.size() >= kFileHeader + kInfoHeader && head.compare(0, 2, "BM") == 0 &&
        i32At(head, kFileHeader) == static_cast<std::int32_t>(kInfoHeader)) {
        // With the 40-byte info header, width and height lie at offsets 18 and 22; a BMP with
        // another header size ends in the message below.
        w = i32At(head, kFileHeader + 4);
        h = i32At(head, kFileHeader + 8);
        if (h < 0) h = -h;  // a top-down picture
    } else if (head.size() >= 2 && static_cast<std::uint8_t>(head[0]) == 0xFF &&
               static_cast<std::uint8_t>(head[1]) == 0xD8) {
        std::int16_t pw = 0, ph = 0;
        if (GetJpgImageSizeFnSW(path.c_str(), &pw, &ph) != 0) return -1;
        w = pw;
        h = ph;
    } else if (head.size() >= 4 && head.compare(0, 4, "GIF8") == 0) {
        std::int16_t pw = 0, ph = 0;
        if (GetGifImageSizeFnSW(path.c_str(), &pw, &ph) != 0) return -1;
        w = pw;
        h = ph;
    } else {
        messages.error(kMsgNoPicture, path);
        return -1;
    }
    // The conversion gets 16-bit values, so 40000 dots become 32767 and a negative width becomes
    // 0.
    const auto dots = [](std::int32_t v) { return static_cast<std::int16_t>(std::clamp(v, 0, 0x7FFF)); };
    size.width = DotToMmFnSW(dots(w), density);
    size.height = DotToMmFnSW(dots(h), density);
    return 0;
}

}  // namespace designer
