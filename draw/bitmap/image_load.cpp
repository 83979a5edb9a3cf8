// Image files into colour bitmaps compatible with the screen: BMP read here
// with checked headers, GIF and JPEG through the readers.
#include "common/yvlib.h"
#include "draw/bitmap.h"
#include "image_io.h"
#include "imaging/yvgif.h"
#include "imaging/yvjpg.h"
#include "platform/memory.h"

#include <cstdlib>
#include <cstring>

namespace draw::bitmap {

namespace gdi = platform::gdi;

namespace {

// GetImageFileTypeFnSW returns these values to its callers as they stand, so they must keep their
// numbers.
enum FileType : std::int16_t { kOther = 0, kBmp = 1, kJpeg = 2, kGif = 3 };

// The size is tested before the bytes because head may be shorter than a signature:
// GetImageFileTypeFnSW passes at most the 4 bytes it asked for. Too few bytes give kOther.
FileType typeOf(const std::vector<std::uint8_t>& head)
{
    if (head.size() >= 2 && head[0] == 'B' && head[1] == 'M') return kBmp;
    if (head.size() >= 2 && head[0] == 0xFF && head[1] == 0xD8) return kJpeg;
    if (head.size() >= 4 && std::memcmp(head.data(), "GIF8", 4) == 0) return kGif;
    return kOther;
}

// A packed DIB block of a reader, taken apart and freed.
DibResult takeBlock(platform::HGLOBAL block)
{
    const std::size_t size = platform::globalSize(block);
    const auto* p = static_cast<const std::uint8_t*>(platform::globalLock(block));
    // The result keeps its rows in a vector of its own, so the block can be freed at once, whether
    // or not the DIB was accepted.
    DibResult result = readPackedDib(p, size);
    platform::globalUnlock(block);
    platform::globalFree(block);
    return result;
}

DibResult loadDib(const char* path)
{
    // The file header's 14 bytes are enough to choose a reader. A BMP is then read again in full,
    // while the JPEG and GIF readers open the path themselves.
    FileBytes head = readImageFile(path, kBmpFileHeaderSize);
    if (head.error) return {std::nullopt, head.error};
    // A file shorter than this ends with 40004 before its type is looked at.
    if (head.bytes.size() < kBmpFileHeaderSize) return {std::nullopt, kErrorOpen};
    switch (typeOf(head.bytes)) {
        case kJpeg: {
            platform::HGLOBAL block = ReadJPEGFile(path);
            return block ? takeBlock(block) : DibResult{std::nullopt, kErrorJpeg};
        }
        case kGif: {
            platform::HGLOBAL block = LoadGifImageMemFnHB(path);
            return block ? takeBlock(block) : DibResult{std::nullopt, kErrorGif};
        }
        case kBmp: {
            FileBytes file = readImageFile(path);
            if (file.error) return {std::nullopt, file.error};
            return readBmpFile(file.bytes);
        }
        default:
            return {std::nullopt, kErrorFormat};
    }
}

// Turns the rows by quarter turns counter-clockwise; on failure the rows
// stay as they are.
void turn(Dib& dib, unsigned quarters)
{
    if (quarters % 4 == 0) return;
    gdi::HPALETTE palette = dib.info.colors.empty() ? nullptr : gdi::createPalette(dib.info.colors);
    std::uint8_t* turned = nullptr;
    std::int32_t width = 0, height = 0;
    // One quarter gives -90, which Rotate brings to 270: a pre-turn of three quarters with 0
    // degrees left to shear. Pixels are therefore moved and not blended.
    if (RotateFile(dib.bits.data(), dib.width(), dib.height(), &turned, &width, &height, dib.info.header.bitCount,
                   palette, -90.0 * (quarters % 4)) == 0) {
        dib.info.header.width = width;
        dib.info.header.height = height;
        // Computed from the new width and height, so it must follow their assignment. Row padding
        // can change: at 24 bits a 3 x 5 picture has 12-byte rows, and turned to 5 x 3 it has
        // 16-byte rows.
        const std::size_t size = gdi::dibRowBytes(width, dib.info.header.bitCount) * std::size_t(height);
        dib.bits.assign(turned, turned + size);
        dib.info.header.sizeImage = std::uint32_t(size);
        std::free(turned);
    }
    if (palette) gdi::deleteObject(palette);
}

}  // namespace

gdi::HBITMAP loadColorBitmap(const char* path, unsigned quarters)
{
    DibResult loaded = loadDib(path);
    if (!loaded.dib) {
        setLastError(loaded.error);
        return nullptr;
    }
    Dib& dib = *loaded.dib;
    // A failed turn is not reported; the picture is then loaded unturned.
    turn(dib, quarters);
    gdi::HBITMAP bitmap =
        gdi::createDIBitmap(gdi::getScreenDC(), dib.info.header, true, dib.bits.data(), dib.info, gdi::DIB_RGB_COLORS);
    if (!bitmap) setLastError(kErrorMemory);
    return bitmap;
}

}  // namespace draw::bitmap

extern "C" {

std::int16_t GetImageFileTypeFnSW(const char* path)
{
    draw::bitmap::FileBytes head = draw::bitmap::readImageFile(path, 4);
    if (head.error) return -1;
    return draw::bitmap::typeOf(head.bytes);
}

platform::gdi::HBITMAP LoadImageFileFnHB(const char* path, std::uint16_t rotation)
{
    return draw::bitmap::loadColorBitmap(path, rotation);
}

}  // extern "C"
