// A label image for the network and SCSI label printers: whole-image
// frames (command 9), changed-band frames (command 25), and the SCSI
// printers' image blocks with their optional row compression. The image is
// a monochrome bitmap's rows (a set bit white); every byte goes inverted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace printengine::protocols::rzlan {

struct Image {
    const std::uint8_t* bits = nullptr;
    std::size_t stride = 0;       // bytes from one row to the next
    std::size_t bytesPerRow = 0;  // bytes of a row that are sent
    std::size_t rows = 0;
    const std::uint8_t* row(std::size_t r) const { return bits + r * stride; }
};

// Image frame flags.
inline constexpr std::uint8_t kFirstFrame = 0x40, kLastFrame = 0x80, kNoAck = 0x20;
// A frame's packet stays below this.
inline constexpr std::size_t kFrameLimit = 1382;
// The send buffer of a frame, and the band frame's room for rows.
inline constexpr std::size_t kSendBuffer = 1406, kBandRowRoom = 1376;

constexpr std::size_t imageHeaderSize(bool udp)
{
    return udp ? 6 : 3;
}
// Whether a row of this length fits a frame at all; wider images are
// refused before anything is sent.
bool rowFitsFrame(bool udp, std::size_t bytesPerRow);

// One image frame's data into out (which holds kSendBuffer bytes), rows
// from firstRow on as many as the frame rule allows: flags (kLastFrame
// added when the frame ends the image), for UDP the block number. Returns
// the row after the frame's last; *dataLength the data bytes.
std::size_t imageFrame(bool udp, const Image& image, std::size_t firstRow, std::uint8_t flags, std::uint16_t block,
                       std::span<std::uint8_t> out, std::size_t* dataLength);
// The flags byte of an image frame's data.
inline std::uint8_t imageFrameFlags(std::span<const std::uint8_t> data)
{
    return data.empty() ? 0 : data[0];
}

// A band of the image in dots and rows.
struct Band {
    std::uint32_t left = 0, top = 0, width = 0, height = 0;
};
// Rows of one band frame: 1376 / bytes of the band's width, at least 1.
std::size_t bandFrameRows(std::uint32_t width);
// One band frame's data (12-byte header and rows) for rows top..top+rows-1
// of the band into out; the data length.
std::size_t bandFrame(const Image& image, const Band& band, std::uint32_t top, std::uint32_t rows,
                      std::span<std::uint8_t> out);

// ---- SCSI printers ----

inline constexpr std::size_t kScsiBlock = 32000;
// Rows longer than this are sent plain: the masks of three levels cover
// 512 bytes.
inline constexpr std::size_t kLongestCompressedRow = 512;
inline constexpr std::uint16_t kCompressedRowBit = 0x8000;

// Mask levels of a row of n bytes: how often n = (n + 7) / 8 is applied
// until n is 1 or less.
int ScsiRowLevels(std::size_t n);
// Compresses a row of n bytes with the given levels into destination
// (which holds at least n + n / 4 + 8 bytes; n up to 32768): each top-level mask, then
// depth first for each set bit the child mask and at level 1 the byte
// itself; zero masks below the top and zero bytes are not written. Bytes
// written.
std::size_t ScsiCompressRow(int levels, std::size_t n, const std::uint8_t* source, std::uint8_t* destination);
// The XOR of row and previous (work holds n bytes) compressed.
std::size_t ScsiRowDelta(int levels, std::size_t n, const std::uint8_t* row, const std::uint8_t* previous,
                         std::uint8_t* work, std::uint8_t* destination);

// The SCSI image as blocks of at most 32000 bytes, each handed to send
// with its flags (kFirstFrame on the first, kLastFrame on the last): each
// row a u16 length and the inverted row, or, when compress holds and the
// row is not longer than 512 bytes, the compressed length with bit 15 set
// and the compressed XOR with the previous inverted row (the first row on
// its own). Stops at the first send that returns false; false then.
bool scsiImageBlocks(const Image& image, bool compress,
                     const std::function<bool(std::uint8_t flags, std::span<const std::uint8_t> block)>& send);

}  // namespace printengine::protocols::rzlan
