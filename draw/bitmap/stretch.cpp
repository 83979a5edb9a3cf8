// Scaling a BMP file by a factor, nearest neighbour, at the depth it has.
#include "draw/bitmap.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

namespace {

using namespace draw::bitmap;

// The file header fills bytes 0 to 13 and the information header bytes 14 to 53, so field offsets
// below count from one of these two starts.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
// A target larger than this is refused as memory that cannot be had: a
// factor typed wrong would otherwise ask for gigabytes.
constexpr std::uint64_t kMaxTargetBytes = std::uint64_t{1} << 30;

// unique_ptr skips its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::uint32_t le32(const std::uint8_t* p)
{
    // The top byte is widened before its shift, because a value such as 0x80 moved up 24 places
    // does not fit an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

void putLe32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A short read counts as a failure, whether the file ended or an error came.
bool readAll(std::FILE* f, void* data, std::size_t n)
{
    return std::fread(data, 1, n, f) == n;
}

// trunc(v) as an unsigned 16-bit value, as the header arithmetic has it.
std::uint16_t truncU16(double v)
{
    v = std::trunc(v);
    // This has to precede the cast, which is undefined for values out of range. Negative, infinite
    // and NaN products become 0, while large ones wrap: 65537.9 is cut to 65537 and comes out as
    // 1.
    if (!std::isfinite(v) || v < 0) return 0;
    return static_cast<std::uint16_t>(std::fmod(v, 65536.0));
}

// Copies one pixel of the depth from (row s, column sx) to (row t, column tx).
void copyPixel(const std::uint8_t* s, std::size_t sx, std::uint8_t* t, std::size_t tx, unsigned bits)
{
    // The packed depths are ORed in, so the target row must start out zeroed. The leftmost pixel
    // sits in the highest bits: at 1 bit, source column 10 is byte 1 shifted down by 5; at 4 bits,
    // an even column is the high nibble.
    switch (bits) {
        case 1:
            if ((s[sx / 8] >> (7 - sx % 8)) & 1) t[tx / 8] |= std::uint8_t(0x80 >> (tx % 8));
            break;
        case 4: {
            const unsigned nibble = sx % 2 ? s[sx / 2] & 0x0F : s[sx / 2] >> 4;
            t[tx / 2] |= std::uint8_t(tx % 2 ? nibble : nibble << 4);
            break;
        }
        case 8:
        case 24:
        case 32:
            std::memcpy(t + tx * (bits / 8), s + sx * (bits / 8), bits / 8);
            break;
        default:
            break;  // other depths stay 0
    }
}

// Rows stay in file order, bottom row first and padded, since the height is required to be
// positive.
struct Source {
    std::vector<std::uint8_t> head;  // file header, information header, colour table
    std::vector<std::uint8_t> pixels;
    std::int32_t width = 0, height = 0;
    unsigned bits = 0;
};

std::uint16_t readSource(const char* path, Source& src)
{
    File f(path ? std::fopen(path, "rb") : nullptr);
    if (!f) return kErrorOpen;
    std::uint8_t fileHeader[kFileHeaderSize];
    if (!readAll(f.get(), fileHeader, sizeof fileHeader)) return kErrorRead;
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M') return kErrorFormat;
    std::error_code ec;
    const std::uintmax_t fileSize = std::filesystem::file_size(path, ec);
    const std::uint32_t pixelOffset = le32(fileHeader + 10);
    // The offset comes from the file itself, so it is held against the real size before head is
    // allocated; a damaged header cannot ask for more bytes than the file has.
    if (ec || pixelOffset > fileSize) return kErrorRead;
    // With at least 54 bytes in head, the information header fields read below lie inside it.
    if (pixelOffset < kFileHeaderSize + kInfoHeaderSize) return kErrorFormat;
    try {
        src.head.assign(pixelOffset, 0);
    } catch (const std::bad_alloc&) {
        return kErrorMemory;
    }
    std::memcpy(src.head.data(), fileHeader, kFileHeaderSize);
    if (!readAll(f.get(), src.head.data() + kFileHeaderSize, pixelOffset - kFileHeaderSize)) return kErrorRead;
    const std::uint8_t* info = src.head.data() + kFileHeaderSize;
    if (le32(info) != kInfoHeaderSize) return kErrorFormat;
    if (le32(info + 16) != 0) return kErrorCompression;
    src.width = static_cast<std::int32_t>(le32(info + 4));
    src.height = static_cast<std::int32_t>(le32(info + 8));
    src.bits = info[14] | (info[15] << 8);
    // Top-down rows and empty pictures are no picture to scale.
    if (src.width <= 0 || src.height <= 0 || src.width > 65535 || src.bits == 0 || src.bits > 32) return kErrorFormat;
    // The product is formed in 64 bits because the height may be anything up to the largest 32-bit
    // signed value. It must fit in what follows the pixel offset before memory is taken for it.
    const std::uint64_t need =
        std::uint64_t(platform::gdi::dibRowBytes(src.width, src.bits)) * std::uint64_t(src.height);
    if (need > fileSize - pixelOffset) return kErrorRead;
    try {
        src.pixels.assign(need, 0);
    } catch (const std::bad_alloc&) {
        return kErrorMemory;
    }
    return readAll(f.get(), src.pixels.data(), need) ? 0 : kErrorRead;
}

std::uint16_t writeTarget(const char* path, const Source& src, double factor)
{
    const std::uint16_t w = truncU16(factor * src.width);
    const std::uint16_t h = truncU16(factor * src.height);
    const std::size_t targetRow = platform::gdi::dibRowBytes(w, src.bits);
    const std::uint64_t imageSize = std::uint64_t(targetRow) * h;
    if (imageSize > kMaxTargetBytes) return kErrorMemory;
    std::vector<std::uint8_t> head = src.head;
    // The header and colour table are copied at their old length, so the pixel offset at byte 10
    // still holds. File size, width, height and image size are the fields that change.
    putLe32(head.data() + 2, std::uint32_t(imageSize + head.size()));
    std::uint8_t* info = head.data() + kFileHeaderSize;
    putLe32(info + 4, w);
    putLe32(info + 8, h);
    putLe32(info + 20, std::uint32_t(imageSize));
    std::vector<std::uint8_t> pixels;
    try {
        pixels.assign(imageSize, 0);
    } catch (const std::bad_alloc&) {
        return kErrorMemory;
    }
    const std::size_t sourceRow = platform::gdi::dibRowBytes(src.width, src.bits);
    for (std::size_t i = 0; i < h; ++i) {
        // Each target row or column divides back to its source: with factor 2.5 a width of 3
        // becomes 7, and column 6 gives 2.4, so source column 2. The minimum keeps a rounded
        // division from stepping past the last one. Both pictures run bottom-up, so no flip is
        // needed.
        const auto si = std::min<std::size_t>(std::size_t(i / factor), std::size_t(src.height) - 1);
        const std::uint8_t* s = src.pixels.data() + si * sourceRow;
        std::uint8_t* t = pixels.data() + i * targetRow;
        for (std::size_t j = 0; j < w; ++j) {
            const auto sj = std::min<std::size_t>(std::size_t(j / factor), std::size_t(src.width) - 1);
            copyPixel(s, sj, t, j, src.bits);
        }
    }
    // The target is opened only once the pixels are complete, so running out of memory for them
    // leaves an existing file there untouched.
    File f(path ? std::fopen(path, "wb") : nullptr);
    if (!f) return kErrorTarget;
    std::uint16_t code = 0;
    if (std::fwrite(head.data(), 1, head.size(), f.get()) != head.size())
        code = kErrorWrite;
    else if (std::fwrite(pixels.data(), 1, pixels.size(), f.get()) != pixels.size())
        code = kErrorTarget;  // the step that used to map the target's pixels
    // The close comes first in the condition so that it happens even after a failed write. It can
    // itself fail while flushing buffered data, and release() keeps the deleter from closing a
    // second time.
    if (std::fclose(f.release()) != 0 && code == 0) code = kErrorTarget;
    // A half-written copy is no copy.
    if (code != 0) std::remove(path);
    return code;
}

}  // namespace

// Returns 0 on success, otherwise the code of the first step that failed. The source is fully in
// memory and closed before the target is opened.
extern "C" std::uint16_t StrentchBitmapFnUW(const char* sourcePath, const char* targetPath, double factor)
{
    Source src;
    if (const std::uint16_t code = readSource(sourcePath, src)) return code;
    return writeTarget(targetPath, src, factor);
}
