/*
 * Turns a GIF file named by path into a packed DIB, a screen bitmap, a BMP file or just its screen
 * size. Each call reads the file afresh and keeps no state between calls. Failures of reading or
 * decoding reach the C callers as null or -1, without the decoder's reason.
 */
#include "imaging/yvgif.h"

#include "gif_bmp.h"
#include "gif_decoder.h"

using namespace imaging;
using namespace imaging::gif;

namespace {

std::optional<Picture> readPicture(const char* path)
{
    std::optional<std::vector<std::uint8_t>> bytes = OpenGifFileFnPV(path);
    if (!bytes) return std::nullopt;
    Decoded decoded = DecodeGif(*bytes);
    if (decoded.error != GifError::None) return std::nullopt;
    return std::move(decoded.picture);
}

}  // namespace

extern "C" platform::HGLOBAL LoadGifImageMemFnHB(const char* path)
{
    std::optional<std::vector<std::uint8_t>> bytes = OpenGifFileFnPV(path);
    return bytes ? DecodeGifDib(*bytes) : nullptr;
}

extern "C" std::int16_t GetGifImageSizeFnSW(const char* path, std::int16_t* width, std::int16_t* height)
{
    // Both outputs are needed, and this is settled before the file is opened.
    if (!width || !height) return -1;
    // Reading stops at the end of the screen descriptor, so the size costs the same for a long
    // animation as for a small image.
    std::optional<std::vector<std::uint8_t>> head = readFileBytes(path, kScreenDescriptorEnd);
    std::optional<ScreenSize> size = head ? ReadGifScreenSize(*head) : std::nullopt;
    if (!size) return -1;
    // The outputs are signed 16-bit: a screen over 32767 wide comes out
    // negative, as the designer has always received it.
    *width = static_cast<std::int16_t>(size->width);
    *height = static_cast<std::int16_t>(size->height);
    return 0;
}

extern "C" int ConvertGIF2BMP(const char* gifPath, const char* bmpPath)
{
    std::optional<Picture> picture = readPicture(gifPath);
    if (!picture) return -1;
    return WriteGifBmpFnSW(bmpPath, *picture);
}

extern "C" platform::gdi::HBITMAP LoadGifImageFnHB(const char* path)
{
    return imaging::takeBitmapFromPackedDib(LoadGifImageMemFnHB(path));
}
