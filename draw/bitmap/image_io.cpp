/*
 * Turns the bytes of a BMP file into a Dib with bottom-up rows, and a bitmap back into the bytes
 * of a BMP file. readBmpFile checks the file header and passes the rest to readPackedDib, which
 * checks the info header before any row is touched, widens 16-bit and bit-field pixels to 24 bits
 * and flips top-down images. Refused input comes back as a result without a dib and with an error
 * code. The functions share no state; readImageFile only fetches bytes and does not look at their
 * format.
 */
#include "image_io.h"

#include "common/yvlib.h"
#include "draw/bitmap.h"
#include "platform/memory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <new>

namespace draw::bitmap {

namespace gdi = platform::gdi;

namespace {

// Image files are read whole; no label image comes near this.
constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;
// The largest side of a bitmap of the device-context layer.
constexpr std::int64_t kMaxSide = 65535;

std::uint32_t le32(const std::uint8_t* p)
{
    // The top byte is widened to unsigned before the shift, because shifting a byte of 128 or more
    // by 24 would overflow a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

void putLe32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The shift and width of a colour mask, to bring its field to 8 bits.
struct Field {
    unsigned shift = 0;
    unsigned bits = 0;
    // Narrow fields are scaled so that their largest value becomes 255: with 5 bits, 31 gives 255
    // and 16 gives 131. Fields wider than 8 bits keep their top 8 bits, and a field with an empty
    // mask gives 0.
    std::uint8_t of(std::uint32_t pixel, std::uint32_t mask) const
    {
        if (bits == 0) return 0;
        const std::uint32_t v = (pixel & mask) >> shift;
        return static_cast<std::uint8_t>(bits >= 8 ? v >> (bits - 8) : v * 255 / ((1u << bits) - 1));
    }
};

// Counts the zero bits below the mask, then the ones: 0x03E0 gives shift 5 and 5 bits. An empty
// mask must return early, as the first loop would never meet a set bit.
Field fieldOf(std::uint32_t mask)
{
    Field f;
    if (!mask) return f;
    while (!(mask & 1)) {
        mask >>= 1;
        ++f.shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++f.bits;
    }
    return f;
}

// 16-bit and bit-field rows as 24-bit rows (5-5-5 without masks).
Dib toRgb24(const gdi::BitmapInfoHeader& h, const std::vector<gdi::RgbQuad>& masks, const std::uint8_t* rows)
{
    std::uint32_t m[3] = {0x7C00, 0x03E0, 0x001F};
    if (h.bitCount == 32) m[0] = 0xFF0000, m[1] = 0x00FF00, m[2] = 0x0000FF;
    // The three masks arrive in the colour table's place, so each is put together again from the
    // four bytes of a table entry, blue being the lowest. Without exactly three entries the
    // defaults above stay.
    if (h.compression == gdi::BI_BITFIELDS && masks.size() == 3)
        for (int i = 0; i < 3; ++i)
            m[i] =
                masks[i].blue | (masks[i].green << 8) | (masks[i].red << 16) | (std::uint32_t(masks[i].reserved) << 24);
    const Field red = fieldOf(m[0]), green = fieldOf(m[1]), blue = fieldOf(m[2]);
    Dib dib;
    dib.info.header = h;
    // The header is changed to describe the converted rows, but the sign of the height is kept:
    // rows are copied in their stored order, and makeBottomUp still needs the sign to know whether
    // to flip them.
    dib.info.header.bitCount = 24;
    dib.info.header.compression = gdi::BI_RGB;
    dib.info.header.clrUsed = 0;
    // Rows are padded to 4 bytes, so input and output strides differ by more than the pixel size:
    // 3 pixels take 8 bytes at 16 bits and 12 bytes at 24 bits.
    const std::size_t in = gdi::dibRowBytes(h.width, h.bitCount), out = gdi::dibRowBytes(h.width, 24);
    const std::int32_t height = h.height < 0 ? -h.height : h.height;
    dib.bits.assign(out * std::size_t(height), 0);
    const unsigned bytes = h.bitCount / 8;
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < h.width; ++x) {
            const std::uint8_t* p = rows + std::size_t(y) * in + std::size_t(x) * bytes;
            std::uint32_t v = 0;
            for (unsigned i = 0; i < bytes; ++i) v |= std::uint32_t(p[i]) << (8 * i);
            std::uint8_t* q = dib.bits.data() + std::size_t(y) * out + std::size_t(x) * 3;
            // A 24-bit DIB pixel is stored blue, green, red.
            q[0] = blue.of(v, m[2]);
            q[1] = green.of(v, m[1]);
            q[2] = red.of(v, m[0]);
        }
    return dib;
}

// A negative height marks rows stored from the top. The sign is cleared and rows are swapped in
// pairs from the outside in; the middle row of an odd height stays where it is.
void makeBottomUp(Dib& dib)
{
    if (dib.info.header.height >= 0) return;
    dib.info.header.height = -dib.info.header.height;
    const std::size_t row = gdi::dibRowBytes(dib.width(), dib.info.header.bitCount);
    std::vector<std::uint8_t> swap(row);
    for (std::int32_t a = 0, b = dib.height() - 1; a < b; ++a, --b) {
        std::memcpy(swap.data(), &dib.bits[a * row], row);
        std::memcpy(&dib.bits[a * row], &dib.bits[b * row], row);
        std::memcpy(&dib.bits[b * row], swap.data(), row);
    }
}

}  // namespace

// Reads the whole file, or at most its first limit bytes when limit is not 0. Each return after a
// successful open closes the descriptor.
FileBytes readImageFile(const char* path, std::size_t limit)
{
    FileBytes result;
    const YvHFILE fd = OpenFileFnHF(path, 0);
    if (fd < 0) {
        result.error = kErrorOpen;
        return result;
    }
    struct stat st {};
    // Directories, pipes and devices are refused, since their st_size does not tell how much there
    // is to read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        CloseFileFnB(fd);
        result.error = kErrorOpen;
        return result;
    }
    std::size_t size = static_cast<std::size_t>(st.st_size);
    // The limit is applied before the size check, so the start of a very large file can still be
    // read.
    if (limit) size = std::min(size, limit);
    if (size > kMaxFileBytes) {
        CloseFileFnB(fd);
        result.error = kErrorMemory;
        return result;
    }
    try {
        result.bytes.resize(size);
    } catch (const std::bad_alloc&) {
        CloseFileFnB(fd);
        result.error = kErrorMemory;
        return result;
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, result.bytes.data() + done, size - done);
        if (n <= 0) break;
        done += std::size_t(n);
    }
    CloseFileFnB(fd);
    // Cut to the bytes that were read, so that a file ending early leaves no zero-filled tail that
    // looks like file data.
    result.bytes.resize(done);
    return result;
}

DibResult readPackedDib(const std::uint8_t* data, std::size_t size)
{
    DibResult result;
    // The format error is set in advance for the plain returns below; it is cleared only once the
    // dib is complete.
    result.error = kErrorFormat;
    if (!data || size < gdi::kInfoHeaderSize || le32(data) != gdi::kInfoHeaderSize) return result;
    const auto header = gdi::readInfoHeader(data, size);
    if (!header) return result;
    if (header->compression != gdi::BI_RGB && header->compression != gdi::BI_BITFIELDS) {
        result.error = kErrorCompression;
        return result;
    }
    // Widened to 64 bits before the sign changes, because the negation of the smallest 32-bit
    // height does not fit in 32 bits. The limits below then make the 32-bit negations in toRgb24
    // and makeBottomUp valid.
    const std::int64_t height = header->height < 0 ? -std::int64_t(header->height) : header->height;
    const unsigned bits = header->bitCount;
    const bool depthKnown = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (header->width <= 0 || header->width > kMaxSide || height == 0 || height > kMaxSide || !depthKnown)
        return result;
    if (header->compression == gdi::BI_BITFIELDS && bits != 16 && bits != 32) return result;
    // parsePackedDib checks that the colour table and the rows lie within
    // the bytes; the sides are bounded above, so its sizes cannot wrap.
    const auto view = gdi::parsePackedDib(data, size);
    if (!view) return result;
    const std::size_t rowsBytes = gdi::dibImageBytes(*header);
    try {
        Dib dib;
        if (bits == 16 || header->compression == gdi::BI_BITFIELDS) {
            dib = toRgb24(*header, view->info.colors, view->bits);
        } else {
            dib.info = view->info;
            // A count of 0 in the header can stand for a full table, so the number of entries held
            // is written out.
            dib.info.header.clrUsed = std::uint32_t(view->info.colors.size());
            dib.bits.assign(view->bits, view->bits + rowsBytes);
        }
        // Set from the rows as held now, since conversion to 24 bits changes their size and files
        // may leave this field 0. It has to follow both branches.
        dib.info.header.sizeImage = std::uint32_t(dib.bits.size());
        makeBottomUp(dib);
        result.dib = std::move(dib);
        result.error = 0;
    } catch (const std::bad_alloc&) {
        result.error = kErrorMemory;
    }
    return result;
}

DibResult readBmpFile(const std::vector<std::uint8_t>& file)
{
    if (file.size() < kBmpFileHeaderSize + gdi::kInfoHeaderSize || file[0] != 'B' || file[1] != 'M') {
        DibResult bad;
        bad.error = kErrorFormat;
        return bad;
    }
    const std::uint8_t* info = file.data() + kBmpFileHeaderSize;
    const std::size_t available = file.size() - kBmpFileHeaderSize;
    DibResult result = readPackedDib(info, available);
    if (!result.dib) return result;
    // The rows lie where the file header says when that is behind the
    // colour table (some writers leave a gap); else right behind it.
    const auto header = gdi::readInfoHeader(info, available);
    // The header can be used without a test, because readPackedDib has just accepted the same
    // bytes. A 24-bit file without a table gives 14 + 40 + 0 = 54.
    const std::size_t tableEnd = kBmpFileHeaderSize + gdi::kInfoHeaderSize + gdi::dibColorTableBytes(*header);
    const std::size_t offset = le32(file.data() + 10);
    if (offset > tableEnd) {
        const std::size_t need = gdi::dibImageBytes(*header);
        // The offset is compared with the file size first; otherwise the unsigned subtraction
        // could wrap and let a far offset pass.
        if (offset > file.size() || file.size() - offset < need) {
            DibResult bad;
            bad.error = kErrorFormat;
            return bad;
        }
        // Read again with the rows moved up behind the table.
        std::vector<std::uint8_t> packed(info, file.data() + tableEnd);
        packed.insert(packed.end(), file.begin() + std::ptrdiff_t(offset),
                      file.begin() + std::ptrdiff_t(offset + need));
        return readPackedDib(packed.data(), packed.size());
    }
    return result;
}

// The bitmap stays the caller's. An empty vector means that no packed DIB could be made of it,
// which DrawImageFnSW reports as a memory error.
std::vector<std::uint8_t> bmpFileOf(gdi::HBITMAP bitmap)
{
    platform::HGLOBAL block = gdi::bitmapToPackedDib(bitmap);
    if (!block) return {};
    const std::size_t size = platform::globalSize(block);
    const auto* p = static_cast<const std::uint8_t*>(platform::globalLock(block));
    std::vector<std::uint8_t> file(kBmpFileHeaderSize + size, 0);
    const auto header = gdi::readInfoHeader(p, size);
    // "BM", file size, two reserved words, then the pixel offset.
    file[0] = 'B';
    file[1] = 'M';
    putLe32(file.data() + 2, std::uint32_t(file.size()));
    // The pixels follow the info header and colour table: a two-colour bitmap gives 14 + 40 + 8 =
    // 62.
    putLe32(file.data() + 10,
            std::uint32_t(kBmpFileHeaderSize + (header ? header->size + gdi::dibColorTableBytes(*header) : 0)));
    std::memcpy(file.data() + kBmpFileHeaderSize, p, size);
    platform::globalUnlock(block);
    platform::globalFree(block);
    return file;
}

}  // namespace draw::bitmap
