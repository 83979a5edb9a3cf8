/*
 * Turns decoded top-down pixels into a bottom-up packed DIB block, turns such a block into a
 * screen bitmap, and reads files under a size cap. The blocks change owner on the way:
 * makePackedDib24() hands its block to the caller, and takeBitmapFromPackedDib() frees the one it
 * is given.
 */
#include "imaging/picture.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace imaging {

bool acceptableSize(std::uint64_t width, std::uint64_t height)
{
    // Each side is bounded before multiplying, so the product is at most 2^52 and cannot wrap.
    // Without that, 2^40 x 2^40 would wrap to 0 and pass.
    return width > 0 && height > 0 && width <= kMaxPixels && height <= kMaxPixels && width * height <= kMaxPixels;
}

void storeInfoHeader(std::uint8_t* p, std::uint32_t width, std::uint32_t height, std::uint16_t bits,
                     std::uint32_t imageSize)
{
    // Clearing first supplies the fields not stored below: compression at 16 and everything from
    // 24 on.
    std::memset(p, 0, kInfoHeaderSize);
    storeLe32(p, kInfoHeaderSize);
    storeLe32(p + 4, width);
    storeLe32(p + 8, height);
    storeLe16(p + 12, 1);
    storeLe16(p + 14, bits);
    storeLe32(p + 20, imageSize);
}

platform::HGLOBAL makePackedDib24(const Picture& picture)
{
    if (!acceptableSize(picture.width, picture.height)) return nullptr;
    const std::size_t pixelBytes = std::size_t{picture.width} * 3;
    // The copy below trusts the size fields, so a buffer of any other length is refused.
    if (picture.bgr.size() != pixelBytes * picture.height) return nullptr;
    const std::size_t row = platform::gdi::dibRowBytes(picture.width, 24);
    platform::HGLOBAL block = platform::globalAlloc(platform::kGlobalMoveable | platform::kGlobalZeroInit,
                                                    kInfoHeaderSize + row * picture.height);
    if (!block) return nullptr;
    auto* base = static_cast<std::uint8_t*>(platform::globalLock(block));
    // The image size field stays 0, as it may for uncompressed pixels.
    storeInfoHeader(base, picture.width, picture.height, 24, 0);
    // Source row r lands at height - 1 - r: of two rows, row 0 goes to offset row and row 1 to 0.
    // The zeroed allocation provides the padding.
    std::uint8_t* rows = base + kInfoHeaderSize;
    for (std::uint32_t r = 0; r < picture.height; ++r)
        std::memcpy(rows + (picture.height - 1 - r) * row, picture.bgr.data() + r * pixelBytes, pixelBytes);
    platform::globalUnlock(block);
    return block;
}

std::optional<std::vector<std::uint8_t>> readFileBytes(const char* path, std::size_t limit)
{
    if (!path) return std::nullopt;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    const std::size_t cap = limit ? limit : kMaxFileBytes;
    std::uint8_t chunk[65536];
    while (bytes.size() < cap) {
        std::size_t want = std::min(sizeof chunk, cap - bytes.size());
        std::size_t got = std::fread(chunk, 1, want, file.get());
        bytes.insert(bytes.end(), chunk, chunk + got);
        // A short read means the end or an error, and only ferror() tells them apart.
        if (got < want) {
            if (std::ferror(file.get())) return std::nullopt;
            return bytes;
        }
    }
    // Full at the cap: fine when a limit was asked for, too large otherwise.
    if (!limit && std::fgetc(file.get()) != EOF) return std::nullopt;
    return bytes;
}

platform::gdi::HBITMAP takeBitmapFromPackedDib(platform::HGLOBAL block)
{
    if (!block) return nullptr;
    const void* dib = platform::globalLock(block);
    platform::gdi::HBITMAP bitmap =
        platform::gdi::packedDibToBitmap(platform::gdi::getScreenDC(), dib, platform::globalSize(block));
    // The block is released after the bitmap is made, and also when none could be made.
    platform::globalUnlock(block);
    platform::globalFree(block);
    return bitmap;
}

}  // namespace imaging
