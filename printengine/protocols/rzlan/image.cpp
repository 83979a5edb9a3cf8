/*
 * Turns a label image into the data the printers take: frames of whole rows, bands cut out of the
 * image, or blocks for the SCSI printers. Each path inverts the image bytes on the way. For whole
 * rows the caller drives the loop, handing the row imageFrame returns back in as the next
 * firstRow, while scsiImageBlocks walks the image itself and passes each block to a callback.
 * Compressed SCSI rows are stored as differences from the row before, so those blocks depend on
 * one another and must be sent in order.
 */
#include "printengine/protocols/rzlan/image.h"

#include "printengine/protocols/rzlan/frame.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace printengine::protocols::rzlan {

namespace {

void putInverted(std::uint8_t* to, const std::uint8_t* from, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) to[i] = static_cast<std::uint8_t>(~from[i]);
}

}  // namespace

bool rowFitsFrame(bool udp, std::size_t bytesPerRow)
{
    // imageFrame writes its first row without testing for room, so this has to hold before it is
    // called. The 2 is the length in front of each row.
    return packetSize(udp, imageHeaderSize(udp) + bytesPerRow + 2) < kFrameLimit;
}

std::size_t imageFrame(bool udp, const Image& image, std::size_t firstRow, std::uint8_t flags, std::uint16_t block,
                       std::span<std::uint8_t> out, std::size_t* dataLength)
{
    const std::size_t header = imageHeaderSize(udp), entry = image.bytesPerRow + 2;
    std::size_t count = 0, row = firstRow;
    while (row < image.rows) {
        std::uint8_t* at = out.data() + header + count;
        put16(at, static_cast<std::uint32_t>(image.bytesPerRow));
        putInverted(at + 2, image.row(row), image.bytesPerRow);
        count += entry;
        ++row;
        // Tests the room for the next row before it is written, so a frame stays below the limit
        // once its first row fits.
        if (packetSize(udp, header + count + entry) >= kFrameLimit) break;
    }
    // If firstRow is already past the end, the loop adds nothing and the result is an empty frame
    // marked as the last.
    if (row >= image.rows) flags |= kLastFrame;
    out[0] = flags;
    if (udp) {
        out[1] = 0;
        put16(&out[2], block);
        put16(&out[4], static_cast<std::uint32_t>(count));
    } else {
        put16(&out[1], static_cast<std::uint32_t>(count));
    }
    *dataLength = header + count;
    return row;
}

std::size_t bandFrameRows(std::uint32_t width)
{
    // The inner max keeps a width of 0 from dividing by zero; the outer one lets a row wider than
    // the room still go, one to a frame.
    return std::max<std::size_t>(1, kBandRowRoom / std::max<std::size_t>(1, (width + 7) / 8));
}

std::size_t bandFrame(const Image& image, const Band& band, std::uint32_t top, std::uint32_t rows,
                      std::span<std::uint8_t> out)
{
    // Whole bytes are copied, so left and width have to be multiples of 8.
    const std::size_t rowBytes = band.width / 8, skip = band.left / 8;
    put16(&out[0], 0);
    put16(&out[2], static_cast<std::uint32_t>(rowBytes * rows));
    put16(&out[4], band.left);
    // The position counts from the image's bottom: in 100 rows, 10 rows from top 8 give 82. top +
    // rows must not pass image.rows, or the subtraction wraps.
    put16(&out[6], static_cast<std::uint32_t>(image.rows - top - rows));
    put16(&out[8], band.width);
    put16(&out[10], rows);
    for (std::uint32_t r = 0; r < rows; ++r) putInverted(&out[12 + r * rowBytes], image.row(top + r) + skip, rowBytes);
    return 12 + rowBytes * rows;
}

// Counts how often n must be divided by 8, rounding up, to come down to one mask: 8 bytes need 1
// level, 9 need 2 and 192 need 3 (24, 3, 1). Lengths 0 and 1 need none.
int ScsiRowLevels(std::size_t n)
{
    int levels = 0;
    while (n > 1) {
        n = (n + 7) / 8;
        ++levels;
    }
    return levels;
}

namespace {

constexpr int kMostLevels = 5;  // 8^5 = 32768 bytes

struct Masks {
    // Level 0 is the row itself; 4096 masks at level 1 cover 32768 bytes.
    std::uint8_t level[kMostLevels + 1][4096];
    std::size_t count[kMostLevels + 1];
};

// Level-1 masks of the row, 8 bytes to a mask.
void firstLevel(const std::uint8_t* row, std::size_t n, std::uint8_t* masks)
{
    std::size_t i = 0, m = 0;
    for (; i + 8 <= n; i += 8, ++m) {
        std::uint64_t word;
        // memcpy reads the eight bytes at any alignment, and since the word is only compared with
        // zero, byte order does not matter.
        std::memcpy(&word, row + i, 8);
        if (!word) {
            masks[m] = 0;
            continue;
        }
        std::uint8_t mask = 0;
        for (int j = 0; j < 8; ++j)
            if (row[i + static_cast<std::size_t>(j)]) mask |= static_cast<std::uint8_t>(0x80 >> j);
        masks[m] = mask;
    }
    // A last group of fewer than 8 bytes leaves the bits of the absent ones clear, so the writer
    // never follows them past the row's end.
    if (i < n) {
        std::uint8_t mask = 0;
        for (std::size_t j = 0; i + j < n; ++j)
            if (row[i + j]) mask |= static_cast<std::uint8_t>(0x80 >> j);
        masks[m] = mask;
    }
}

struct Writer {
    const Masks& masks;
    const std::uint8_t* row;
    std::uint8_t* out;
    std::size_t at = 0;

    // Writes depth first: each nonzero mask is followed at once by everything below it, and zero
    // children are left out. If byte 10 of a 64-byte row is 05 and the rest are zero, the output
    // is 40 20 05: group 1, byte 2 in it, then the byte.
    void children(int level, std::size_t index)
    {
        const std::uint8_t mask = masks.level[level][index];
        for (int j = 0; j < 8; ++j) {
            if (!(mask & (0x80 >> j))) continue;
            const std::size_t child = index * 8 + static_cast<std::size_t>(j);
            if (level == 1) {
                out[at++] = row[child];
            } else {
                out[at++] = masks.level[level - 1][child];
                children(level - 1, child);
            }
        }
    }
};

}  // namespace

std::size_t ScsiCompressRow(int levels, std::size_t n, const std::uint8_t* source, std::uint8_t* destination)
{
    if (levels <= 0) {
        std::memcpy(destination, source, n);
        return n;
    }
    Masks masks;
    masks.count[0] = n;
    firstLevel(source, n, masks.level[1]);
    masks.count[1] = (n + 7) / 8;
    for (int l = 2; l <= levels && l <= kMostLevels; ++l) {
        const std::size_t below = masks.count[l - 1];
        masks.count[l] = (below + 7) / 8;
        for (std::size_t m = 0; m < masks.count[l]; ++m) {
            std::uint8_t mask = 0;
            for (std::size_t j = 0; j < 8 && m * 8 + j < below; ++j)
                if (masks.level[l - 1][m * 8 + j]) mask |= static_cast<std::uint8_t>(0x80 >> j);
            masks.level[l][m] = mask;
        }
    }
    const int top = std::min(levels, kMostLevels);
    Writer w{masks, source, destination};
    // Top masks are written even when zero, so a blank 64-byte row still gives one byte, 00.
    for (std::size_t m = 0; m < masks.count[top]; ++m) {
        w.out[w.at++] = masks.level[top][m];
        w.children(top, m);
    }
    return w.at;
}

std::size_t ScsiRowDelta(int levels, std::size_t n, const std::uint8_t* row, const std::uint8_t* previous,
                         std::uint8_t* work, std::uint8_t* destination)
{
    // A row equal to the one before becomes all zeros and shrinks to its top mask.
    for (std::size_t i = 0; i < n; ++i) work[i] = row[i] ^ previous[i];
    return ScsiCompressRow(levels, n, work, destination);
}

bool scsiImageBlocks(const Image& image, bool compress,
                     const std::function<bool(std::uint8_t flags, std::span<const std::uint8_t> block)>& send)
{
    const std::size_t n = image.bytesPerRow;
    // Rows that are too long turn compression off for the whole image.
    compress = compress && n <= kLongestCompressedRow;
    const int levels = ScsiRowLevels(n);
    // The longest a row's entry can be, so that no block passes 32000.
    const std::size_t longest = 2 + (compress ? n + n / 4 + 8 : n);
    std::vector<std::uint8_t> block(kScsiBlock + longest), inverted(n), previous(n), work(n);
    std::size_t length = 0;
    std::uint8_t flags = kFirstFrame;
    for (std::size_t r = 0; r < image.rows; ++r) {
        std::uint8_t* at = block.data() + length;
        putInverted(inverted.data(), image.row(r), n);
        if (compress) {
            // The first row has nothing to differ from and is compressed as it is. previous is
            // kept across block limits, so a later block can begin with a difference.
            const std::size_t c = r == 0
                                      ? ScsiCompressRow(levels, n, inverted.data(), at + 2)
                                      : ScsiRowDelta(levels, n, inverted.data(), previous.data(), work.data(), at + 2);
            put16(at, static_cast<std::uint32_t>(c | kCompressedRowBit));
            length += c + 2;
            // Keeps this row for the next difference without copying; the older one left in
            // inverted is overwritten in the next round.
            inverted.swap(previous);
        } else {
            put16(at, static_cast<std::uint32_t>(n));
            std::memcpy(at + 2, inverted.data(), n);
            length += n + 2;
        }
        // The last row never triggers a send here, so the final block, which carries the last
        // flag, has at least that row in it.
        if (r + 1 < image.rows && length + longest > kScsiBlock) {
            // The buffer is filled again afterwards, so send must be done with the block when it
            // returns.
            if (!send(flags, {block.data(), length})) return false;
            flags = 0;
            length = 0;
        }
    }
    // An image that fits one block carries both the first and the last flag; one with no rows
    // sends a single empty block marked the same way.
    return send(static_cast<std::uint8_t>(flags | kLastFrame), {block.data(), length});
}

}  // namespace printengine::protocols::rzlan
