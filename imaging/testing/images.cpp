/*
 * Reads reference pictures, packed DIBs, BMP files and screen bitmaps into one form, RgbImage,
 * with the top row first and red-green-blue bytes, so that maxDifference can compare them whatever
 * their source. The readers are layout checks too: a wrong header field, size or padding byte
 * throws std::runtime_error, which GoogleTest reports as a failure of the running test. The DIB
 * and BMP readers share checkInfoHeader for the 40-byte header.
 */
#include "imaging/testing/images.h"

#include "platform/testing.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace imaging::testing {

namespace {

void check(bool ok, const std::string& what)
{
    if (!ok) throw std::runtime_error(what);
}

std::uint32_t le16(const std::uint8_t* p)
{
    return p[0] | p[1] << 8;
}
// Built from single bytes, so p needs no alignment and the host's byte order plays no part.
std::uint32_t le32(const std::uint8_t* p)
{
    return le16(p) | le16(p + 2) << 16;
}

// Header fields of the 40-byte information header.
struct InfoHeader {
    std::uint32_t width, height;
};
// The caller must have made sure that 40 bytes can be read at p.
InfoHeader checkInfoHeader(const std::uint8_t* p, std::uint32_t bits, std::uint32_t imageSize)
{
    check(le32(p) == 40, "info header size");
    const std::int32_t width = static_cast<std::int32_t>(le32(p + 4));
    const std::int32_t height = static_cast<std::int32_t>(le32(p + 8));
    // Read as signed because a negative height marks a DIB stored top row first. That form is
    // refused, as the readers below count rows from the bottom.
    check(width > 0 && height > 0, "width and height positive");
    check(le16(p + 12) == 1, "one plane");
    check(le16(p + 14) == bits, "bits per pixel " + std::to_string(bits));
    check(le32(p + 16) == 0, "uncompressed");
    check(le32(p + 20) == imageSize, "image size field");
    // The last four fields: the two resolutions and the two palette counts.
    for (int off = 24; off < 40; off += 4) check(le32(p + off) == 0, "zero field at " + std::to_string(off));
    return {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

// Next token of a PPM header, past blanks and comments.
std::size_t ppmNumber(const std::string& data, std::size_t& pos)
{
    for (;;) {
        while (pos < data.size() && std::isspace(static_cast<unsigned char>(data[pos]))) ++pos;
        // After a comment the loop starts again, since more blanks or another comment may follow.
        if (pos < data.size() && data[pos] == '#') {
            while (pos < data.size() && data[pos] != '\n') ++pos;
            continue;
        }
        break;
    }
    std::size_t start = pos;
    while (pos < data.size() && std::isdigit(static_cast<unsigned char>(data[pos]))) ++pos;
    // At most 8 digits, so the number fits 32 bits and std::stoul cannot overflow.
    check(pos > start && pos - start < 9, "PPM header number");
    return std::stoul(data.substr(start, pos - start));
}

}  // namespace

std::filesystem::path fixture(std::string_view part, std::string_view name)
{
    return platform::testing::sourceDir() / "imaging" / part / "tests" / "data" / name;
}

std::vector<std::uint8_t> fixtureBytes(std::string_view part, std::string_view name)
{
    const std::string text = platform::testing::readFile(fixture(part, name));
    return {text.begin(), text.end()};
}

RgbImage readPnm(const std::filesystem::path& path)
{
    const std::string data = platform::testing::readFile(path);
    check(data.size() > 2 && (data.compare(0, 2, "P6") == 0 || data.compare(0, 2, "P5") == 0),
          "P6 or P5 signature in " + path.string());
    const std::size_t channels = data[1] == '6' ? 3 : 1;
    std::size_t pos = 2;
    RgbImage image;
    image.width = static_cast<std::uint32_t>(ppmNumber(data, pos));
    image.height = static_cast<std::uint32_t>(ppmNumber(data, pos));
    check(ppmNumber(data, pos) == 255, "PPM maximum value 255");
    // Just one blank is skipped here: a first pixel byte of 10 or 32 would pass for a blank too,
    // and skipping a run would eat it.
    check(pos < data.size() && std::isspace(static_cast<unsigned char>(data[pos])), "blank after the header");
    ++pos;
    const std::size_t pixels = std::size_t{image.width} * image.height;
    check(image.width > 0 && image.height > 0 && data.size() - pos == pixels * channels, "pixel data size");
    image.rgb.resize(pixels * 3);
    // A grey (P5) byte is repeated for all three channels: i = 3, 4 and 5 all read grey byte 1.
    for (std::size_t i = 0; i < pixels * 3; ++i)
        image.rgb[i] = static_cast<std::uint8_t>(data[pos + (channels == 3 ? i : i / 3)]);
    return image;
}

// Checks and copies the block but does not free it; that stays with the caller.
RgbImage readPackedDib24(platform::HGLOBAL block)
{
    check(block != nullptr, "a block");
    const std::size_t size = platform::globalSize(block);
    check(size >= 40, "block holds a header");
    // Has to come before the lock taken below, which would itself be counted.
    check(platform::globalLockCount(block) == 0, "block handed back unlocked");
    const auto* p = static_cast<const std::uint8_t*>(platform::globalLock(block));
    RgbImage image;
    try {
        // The image size field is handed in as its own expected value, so it is not tested for
        // packed DIBs; the block size check below covers the pixel data.
        const InfoHeader h = checkInfoHeader(p, 24, le32(p + 20));
        // Rows are rounded up to a multiple of 4 bytes: a width of 5 gives 15 bytes, (15 + 3) / 4
        // * 4 = 16.
        const std::size_t row = (std::size_t{h.width} * 3 + 3) / 4 * 4;
        check(size == 40 + row * h.height, "block size 40 + rows");
        image.width = h.width;
        image.height = h.height;
        image.rgb.resize(std::size_t{h.width} * h.height * 3);
        for (std::uint32_t y = 0; y < h.height; ++y) {
            // The file's last row is the picture's first: with a height of 2, y = 0 reads row 1.
            const std::uint8_t* src = p + 40 + (h.height - 1 - y) * row;
            for (std::uint32_t x = 0; x < h.width; ++x)
                for (int c = 0; c < 3; ++c) image.rgb[(std::size_t{y} * h.width + x) * 3 + c] = src[3 * x + 2 - c];
            for (std::size_t pad = std::size_t{h.width} * 3; pad < row; ++pad) check(src[pad] == 0, "zero padding");
        }
    } catch (...) {
        // A failed check must release the lock as well, or the block would stay locked for the
        // caller.
        platform::globalUnlock(block);
        throw;
    }
    platform::globalUnlock(block);
    return image;
}

RgbImage readBmp32(const std::filesystem::path& path)
{
    const std::string text = platform::testing::readFile(path);
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    // 58 bytes cover each header field read below, so this check comes first.
    check(text.size() >= 58 && p[0] == 'B' && p[1] == 'M', "BMP signature and headers");
    check(le32(p + 2) == text.size(), "file size field");
    check(le32(p + 6) == 0, "reserved fields zero");
    check(le32(p + 10) == 58, "pixel offset 58");
    const std::uint32_t width = le32(p + 18), height = le32(p + 22);
    check(width > 0 && height > 0 && width < 65536 && height < 65536, "plausible size");
    const InfoHeader h = checkInfoHeader(p + 14, 32, 4 * width * height);
    check(le32(p + 54) == 0, "4 zero bytes after the header");
    check(text.size() == 58 + std::size_t{4} * h.width * h.height, "pixel data size");
    RgbImage image{h.width, h.height, std::vector<std::uint8_t>(std::size_t{h.width} * h.height * 3)};
    for (std::uint32_t y = 0; y < h.height; ++y)
        for (std::uint32_t x = 0; x < h.width; ++x) {
            // Pixels of 4 bytes make each row a multiple of 4 by itself, so there is no padding to
            // step over.
            const std::uint8_t* src = p + 58 + (std::size_t{h.height - 1 - y} * h.width + x) * 4;
            check(src[3] == 0, "fourth pixel byte zero");
            for (int c = 0; c < 3; ++c) image.rgb[(std::size_t{y} * h.width + x) * 3 + c] = src[2 - c];
        }
    return image;
}

// Gives the largest gap between two matching channel bytes; 0 means identical pictures. Different
// sizes throw, which keeps the index within both arrays.
int maxDifference(const RgbImage& a, const RgbImage& b)
{
    check(a.width == b.width && a.height == b.height, "same size: " + std::to_string(a.width) + "x" +
                                                          std::to_string(a.height) + " against " +
                                                          std::to_string(b.width) + "x" + std::to_string(b.height));
    int most = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) most = std::max(most, std::abs(int{a.rgb[i]} - int{b.rgb[i]}));
    return most;
}

RgbImage readScreenBitmap(platform::gdi::HBITMAP bitmap)
{
    namespace gdi = platform::gdi;
    gdi::BitmapDesc desc;
    if (!gdi::getBitmap(bitmap, &desc)) throw std::runtime_error("not a bitmap");
    if (desc.bitsPixel != 32) throw std::runtime_error("bitmap of " + std::to_string(desc.bitsPixel) + " bits");
    RgbImage image;
    image.width = std::uint32_t(desc.width);
    image.height = std::uint32_t(desc.height);
    image.rgb.reserve(std::size_t{image.width} * image.height * 3);
    gdi::HDC dc = gdi::createCompatibleDC(nullptr);
    // Pixels are read through a device context, so the bitmap is selected into one and the
    // previous one kept for putting back.
    gdi::HBITMAP old = gdi::selectObject(dc, bitmap);
    for (std::uint32_t y = 0; y < image.height; ++y)
        for (std::uint32_t x = 0; x < image.width; ++x) {
            // A COLORREF holds red in its lowest byte, then green, then blue, which is already
            // RgbImage's order.
            const gdi::COLORREF c = gdi::getPixel(dc, int(x), int(y));
            image.rgb.insert(image.rgb.end(),
                             {std::uint8_t(c & 0xFF), std::uint8_t((c >> 8) & 0xFF), std::uint8_t((c >> 16) & 0xFF)});
        }
    // Selected out before the context goes, so that the caller can delete the bitmap afterwards.
    gdi::selectObject(dc, old);
    gdi::deleteDC(dc);
    return image;
}

}  // namespace imaging::testing
