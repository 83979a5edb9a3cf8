/*
 * Builds BMP files and DIB rows in memory from a Picture, and turns rows or a GDI bitmap back into
 * one. dibRows and fromDibRows mirror each other: both flip between top-first pixels and bottom-up
 * rows and share one stride rule, so a change to the packing in one needs the same change in the
 * other. bmpFile puts headers, masks and colours in front of the rows from dibRows, and
 * bitmapPixels passes the rows it fetches through fromDibRows. Failures to write a file or read a
 * bitmap are thrown as exceptions.
 */
#include "bmp_files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace bitmap_test {

namespace gdi = platform::gdi;

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    put16(out, v);
    put16(out, v >> 16);
}

// Rounds a row up to whole 32-bit units: 5 pixels at 24 bits are 120 bits, so 4 units or 16 bytes.
std::size_t stride(int width, int bits)
{
    return (std::size_t(width) * bits + 31) / 32 * 4;
}

}  // namespace

std::uint32_t le32(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

std::vector<std::uint8_t> dibRows(const Picture& p)
{
    const std::size_t row = stride(p.width, p.bits);
    std::vector<std::uint8_t> out(row * p.height, 0);
    for (int y = 0; y < p.height; ++y) {
        std::uint8_t* r = out.data() + std::size_t(p.height - 1 - y) * row;
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t v = p.at(x, y);
            if (p.bits < 8) {
                const int perByte = 8 / p.bits;
                // The leftmost pixel takes the highest bits: at 4 bits, column 0 shifts by 4 and
                // column 1 by 0. The value must fit the depth, or its extra bits spill into the
                // pixel to the left.
                r[x / perByte] |= std::uint8_t(v << (8 - p.bits * (x % perByte + 1)));
            } else {
                // The low byte goes first, so 0x00RRGGBB is stored as blue, green, red.
                for (int i = 0; i < p.bits / 8; ++i) r[x * (p.bits / 8) + i] = std::uint8_t(v >> (8 * i));
            }
        }
    }
    return out;
}

// The rows must hold height times the padded stride in bytes. The colour table stays empty, and
// 32-bit values keep their fourth byte.
Picture fromDibRows(const std::uint8_t* rows, int width, int height, int bits)
{
    Picture p{width, height, bits, std::vector<std::uint32_t>(std::size_t(width) * height), {}};
    const std::size_t row = stride(width, bits);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* r = rows + std::size_t(height - 1 - y) * row;
        for (int x = 0; x < width; ++x) {
            std::uint32_t v = 0;
            if (bits < 8) {
                const int perByte = 8 / bits;
                v = (r[x / perByte] >> (8 - bits * (x % perByte + 1))) & ((1u << bits) - 1);
            } else {
                for (int i = 0; i < bits / 8; ++i) v |= std::uint32_t(r[x * (bits / 8) + i]) << (8 * i);
            }
            p.pixels[std::size_t(y) * width + x] = v;
        }
    }
    return p;
}

std::vector<std::uint8_t> bmpFile(const Picture& p, const BmpOptions& o)
{
    std::vector<std::uint8_t> rows = dibRows(p);
    // dibRows delivers bottom-up rows, so a top-down file needs them reversed as well as the
    // negative height written below.
    if (o.topDown) {
        const std::size_t row = stride(p.width, p.bits);
        std::vector<std::uint8_t> flipped;
        for (int y = p.height - 1; y >= 0; --y)
            flipped.insert(flipped.end(), rows.begin() + std::ptrdiff_t(y * row),
                           rows.begin() + std::ptrdiff_t((y + 1) * row));
        rows = flipped;
    }
    const std::uint32_t table = std::uint32_t(p.colors.size() * 4 + o.masks.size() * 4);
    // The masks and colour table lie between header and rows, so the offset counts both. A 24-bit
    // picture of 20 x 10 without them has offset 54 and 600 bytes of rows, 654 in all.
    const std::uint32_t offset = 14 + o.headerSize + table;
    std::vector<std::uint8_t> out = {'B', 'M'};
    put32(out, offset + std::uint32_t(rows.size()));
    put32(out, 0);
    put32(out, offset);
    put32(out, o.headerSize);
    put32(out, std::uint32_t(p.width));
    put32(out, std::uint32_t(o.topDown ? -p.height : p.height));
    put16(out, 1);
    put16(out, std::uint32_t(p.bits));
    put32(out, o.compression);
    put32(out, std::uint32_t(rows.size()));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, std::uint32_t(p.colors.size()));
    put32(out, 0);
    // The fields above fill exactly 40 header bytes; a larger headerSize is padded with zeros
    // here, before the masks and colours are appended.
    out.resize(14 + o.headerSize, 0);
    for (std::uint32_t m : o.masks) put32(out, m);
    for (const gdi::RgbQuad& q : p.colors) out.insert(out.end(), {q.blue, q.green, q.red, 0});
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A stream that did not open also fails the write, so this one test covers both.
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

// A file that cannot be opened gives an empty vector, not an exception.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path)
{
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

Picture bitmapPixels(gdi::HBITMAP bitmap)
{
    gdi::BitmapInfo info;
    // At 32 bits a row is exactly width times 4 bytes with no padding, which the buffer size below
    // relies on.
    info.header.bitCount = 32;
    gdi::BitmapDesc desc;
    if (!gdi::getBitmap(bitmap, &desc)) throw std::runtime_error("no bitmap");
    std::vector<std::uint8_t> rows(std::size_t(desc.width) * desc.height * 4);
    if (gdi::getDIBits(nullptr, bitmap, 0, unsigned(desc.height), rows.data(), &info, gdi::DIB_RGB_COLORS) !=
        desc.height)
        throw std::runtime_error("rows not read");
    Picture p = fromDibRows(rows.data(), desc.width, desc.height, 32);
    // The fourth byte is no part of the colour; clearing it lets values compare directly with
    // constants such as 0xFFFFFF.
    for (auto& v : p.pixels) v &= 0xFFFFFF;
    p.bits = 24;
    return p;
}

std::filesystem::path fixture(const char* name)
{
    return std::filesystem::path(DRAW_BITMAP_TEST_DATA) / name;
}

}  // namespace bitmap_test
