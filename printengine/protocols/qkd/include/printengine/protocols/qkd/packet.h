// The QKD printers' packets: a control packet "CP" from the host naming a
// two-letter command, a status packet "SP" from the printer, the image
// header "BP" and the end-of-image packet "EP". Every field of two or four
// bytes is big-endian. Layout of CP and SP: u16 direction (0 read, 1 write
// and every packet of the printer), two type letters, u32 data length n,
// the command (CP) or the printed count (SP), n data bytes, and a check
// byte, the XOR of the n + 2 bytes from offset 8: n + 11 bytes in all.
// Also the UDP block datagrams the packets travel in, and the printer's
// status codes as message numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace printengine::protocols::qkd {

// A command or packet type as the two letters read big-endian.
constexpr std::uint16_t code(char first, char second)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(first) << 8 | static_cast<std::uint8_t>(second));
}

namespace cmd {
inline constexpr std::uint16_t Status = code('S', 'T'), PrintCond = code('P', 'C'), Config = code('P', 'S'),
                               CommSpec = code('C', 'S'), Defaults = code('D', 'S'), Firmware = code('F', 'V'),
                               HeadUsage = code('T', 'U'), HeadDiag = code('T', 'D'), JobBuffer = code('B', 'O'),
                               Print = code('P', 'R'), Feed = code('F', 'P'), Cut = code('C', 'E'),
                               Stop = code('C', 'L'), PeelAuto = code('P', 'E'), GapAuto = code('G', 'P'),
                               RibbonAuto = code('R', 'S');
}  // namespace cmd
namespace type {
inline constexpr std::uint16_t Control = code('C', 'P'), Status = code('S', 'P'), Image = code('B', 'P'),
                               ImageEnd = code('E', 'P');
}  // namespace type

inline constexpr std::uint16_t kRead = 0, kWrite = 1;
inline constexpr std::size_t kPacketOverhead = 11;  // 10 header bytes and the check byte
inline constexpr std::size_t kMaxRequest = 1024;
inline constexpr std::size_t kMaxControlData = kMaxRequest - kPacketOverhead;  // 1013
// The status bytes the printer's record keeps: more are counted but not kept.
inline constexpr std::size_t kKeptStatusBytes = 16;

// Messages of this layer.
namespace msg {
inline constexpr std::uint16_t StatusBase = 40308, Status255 = 40321, NoAcknowledge = 40317, BadControl = 40327,
                               BadStatus = 40330, DataTooLong = 40331, BufferRefused = 40341, BufferLost = 40343;
}  // namespace msg

inline void put16(std::uint8_t* at, std::uint32_t v)
{
    at[0] = static_cast<std::uint8_t>(v >> 8);
    at[1] = static_cast<std::uint8_t>(v);
}
inline void put32(std::uint8_t* at, std::uint32_t v)
{
    put16(at, v >> 16);
    put16(at + 2, v);
}
inline std::uint16_t get16(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] << 8 | at[1]);
}
inline std::uint32_t get32(const std::uint8_t* at)
{
    return std::uint32_t(get16(at)) << 16 | get16(at + 2);
}

std::uint8_t checkSum(std::span<const std::uint8_t> bytes);

// A control request; nothing when the data are longer than 1013 bytes
// (message 40331 for the caller).
std::optional<std::vector<std::uint8_t>> request(std::uint16_t direction, std::uint16_t command,
                                                 std::span<const std::uint8_t> data = {});
// A packet of the printer's kind (direction 1), for the simulator and the
// tests: type "CP" with a command or "SP" with a printed count in word.
std::vector<std::uint8_t> packet(std::uint16_t direction, std::uint16_t packetType, std::uint16_t word,
                                 std::span<const std::uint8_t> data);

// A packet read from bytes; its data lie inside the bytes it was read from.
struct Packet {
    std::uint16_t direction = 0;
    std::uint16_t type = 0;
    std::uint16_t word = 0;  // command of a CP packet, printed count of an SP packet
    std::span<const std::uint8_t> data;
    std::size_t size = 0;
};
// A control reply: more than 10 bytes, at least n + 11 of them, and the
// check byte right. The type is not looked at.
std::optional<Packet> controlPacket(std::span<const std::uint8_t> bytes);
// A status packet taken as a whole: direction 1, "SP", exactly n + 11
// bytes, check byte right.
std::optional<Packet> statusPacket(std::span<const std::uint8_t> bytes);
// Whether a received reply is an SP packet by its type letters.
bool isStatusType(std::span<const std::uint8_t> bytes);

// Where a status packet starts in received bytes and how long it is:
// the first position with byte 0 zero and "SP" at 2 and 3 whose length
// fits the capacity and whose bytes are all there. Nothing when no such
// packet is complete.
struct Found {
    std::size_t offset = 0;
    std::size_t size = 0;
};
std::optional<Found> findStatus(std::span<const std::uint8_t> bytes, std::size_t capacity);

// One status code: 0 and 10 mean nothing, 6 busy, 255 and every other
// code c the printer error 40308 + c (255 gives 40321, as 13 does).
std::uint16_t statusByteToMessage(std::uint8_t code);
inline constexpr std::uint8_t kStatusBusy = 6;
// The message of a status by the command it answers (main "CP" with the
// command as sub code, "SP"/"EP" with "PR" after a print, "BP" after an
// image header); 0 when none.
std::uint16_t errorFromStatus(std::uint16_t main, std::uint16_t sub, std::span<const std::uint8_t> bytes);
// The first kept status byte outside the allowed set, as its message (0, 4
// and 10 allowed; loose: also 2, 3 and 5); nothing when all are allowed.
// A busy byte refuses with no message of its own.
std::optional<std::uint16_t> statusRefusal(std::span<const std::uint8_t> bytes, bool loose);

// The image header "BP" of one region, 20 bytes.
struct ImageHeader {
    std::uint32_t sequence = 0;
    std::uint16_t bytesPerRow = 0;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint16_t rows = 0;
    std::uint16_t copies = 0;
};
inline constexpr std::size_t kImageHeaderSize = 20;
std::vector<std::uint8_t> imageHeader(const ImageHeader& h);
std::optional<ImageHeader> parseImageHeader(std::span<const std::uint8_t> bytes);
// The end-of-image packet, 9 bytes.
std::vector<std::uint8_t> imageEnd();
inline constexpr std::size_t kImageEndSize = 9;

// The job-buffer command "BO": the read's data (parameter, 0, handle), its
// reply (state, handle) and the close's data (handle).
inline constexpr std::uint8_t kBufferBeforePrint = 10, kBufferReadyTest = 5;
inline constexpr std::uint32_t kNoJobBuffer = 0xFFFFFFFF;
std::vector<std::uint8_t> jobBufferOpen(std::uint8_t parameter, std::uint32_t handle);
struct JobBufferGrant {
    std::uint16_t state = 0;
    std::uint32_t handle = 0;
};
std::optional<JobBufferGrant> parseJobBufferGrant(std::span<const std::uint8_t> data);

// The firmware version text tells the printer type: "2." a QKD3000 (14),
// "3." a QKD3100 (16).
struct FirmwareCheck {
    std::uint16_t type = 0;
    std::uint16_t message = 0;  // 40815 other type, 40816 no '.', 40817 unknown first digit
};
FirmwareCheck checkFirmware(std::span<const char> text, std::uint16_t expectedType);

// UDP block datagrams: u16 opcode, u16 block number, up to 1024 data bytes.
namespace udp {
inline constexpr std::uint16_t Data = 3, Ack = 4, Error = 5;
inline constexpr std::size_t kBlockData = 1024, kHeader = 4;
inline constexpr std::uint16_t kStatusPort = 2000;
// The data lengths of the blocks a message of n bytes is cut into: full
// blocks, then one shorter block ending it (empty when n is a multiple of
// 1024).
std::vector<std::size_t> blockCuts(std::size_t n);
// Whether an image block ends after a row: the block's bytes before the
// row plus twice the row length reach 1024, or it is the last row, so a
// block never ends in the middle of a row shorter than half a block.
bool endsBlockAfterRow(std::size_t bytesBefore, std::size_t rowLength, bool lastRow);
}  // namespace udp

}  // namespace printengine::protocols::qkd
