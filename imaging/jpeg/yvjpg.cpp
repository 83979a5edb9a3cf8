/*
 * Loads a JPEG file whole and passes its bytes to the decoder, for a packed DIB, a screen bitmap
 * or the size alone. The decoder's error is reduced to null or -1.
 */
#include "imaging/yvjpg.h"

#include "jpeg_decoder.h"

using namespace imaging;
using namespace imaging::jpeg;

extern "C" platform::HGLOBAL ReadJPEGFile(const char* path)
{
    std::optional<std::vector<std::uint8_t>> bytes = readFileBytes(path);
    if (!bytes) return nullptr;
    const Decoded decoded = DecodeJpeg(*bytes);
    if (decoded.error != JpegError::None) return nullptr;
    return makePackedDib24(decoded.picture);
}

extern "C" std::int16_t GetJpgImageSizeFnSW(const char* path, std::int16_t* width, std::int16_t* height)
{
    if (!width || !height) return -1;
    // The whole file is read even for the size, because a JPEG's frame header follows segments of
    // varying length and has no fixed offset.
    std::optional<std::vector<std::uint8_t>> bytes = readFileBytes(path);
    std::optional<ImageSize> size = bytes ? ReadJpegHeader(*bytes) : std::nullopt;
    if (!size) return -1;
    *width = static_cast<std::int16_t>(size->width);
    *height = static_cast<std::int16_t>(size->height);
    return 0;
}

extern "C" void ConvertJpg2BMP() {}

extern "C" platform::gdi::HBITMAP LoadJpgImageFnHB(const char* path)
{
    return imaging::takeBitmapFromPackedDib(ReadJPEGFile(path));
}
