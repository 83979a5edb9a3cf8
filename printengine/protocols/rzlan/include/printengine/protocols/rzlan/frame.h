// The network label printers' link framing, in its TCP and UDP forms:
// start byte 0x7E, (UDP: a zero byte,) command, packet id, u16 data length
// low byte first, the data, end byte 0x03 and the XOR of everything from
// the command to the end byte; a UDP request goes with an even length.
// Also the judgement of a reply and the printers' error codes as message
// numbers. Nothing here is shared with the other printer links on port
// 10000 (the ASCII frames of the RZ74 printers, the handheld link).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace printengine::protocols::rzlan {

enum Command : std::uint8_t {
    kStatus = 3,
    kCondition = 4,
    kEndNotice = 6,
    kImageRows = 9,
    kPrint = 10,
    kTextCommand = 17,
    kLinkCheck = 18,
    kBands = 25,
    kStopPrinting = 27,
};
// The data byte of command 10.
inline constexpr std::uint8_t kPrintHeld = 0x00, kFeedOne = 0x80, kCutNow = 0x81;
inline constexpr std::uint8_t kStartByte = 0x7E, kEndByte = 0x03;
// Reply codes in the command byte that are errors of the printer's link.
inline constexpr std::uint8_t kReplyPause = 118, kReplyResend = 119;

// Bytes before the data, and the whole packet for n data bytes (without
// the UDP padding byte).
constexpr std::size_t headerSize(bool udp)
{
    return udp ? 6 : 5;
}
constexpr std::size_t packetSize(bool udp, std::size_t n)
{
    return n + (udp ? 8 : 7);
}
// What goes on the wire for n data bytes: UDP rounds up to even.
constexpr std::size_t wireSize(bool udp, std::size_t n)
{
    return udp ? (packetSize(udp, n) + 1) / 2 * 2 : packetSize(udp, n);
}

// Writes the header, end byte and check byte around the dataLength bytes
// the caller placed at headerSize(udp) of buffer, and a zero byte behind
// the packet; buffer must hold packetSize + 1 bytes. The wire size.
std::size_t seal(bool udp, std::uint8_t command, std::uint8_t id, std::span<std::uint8_t> buffer,
                 std::size_t dataLength);
// The same into a new packet of its own (padding included).
std::vector<std::uint8_t> encode(bool udp, std::uint8_t command, std::uint8_t id,
                                 std::span<const std::uint8_t> data = {});

// What is wrong with bytes read as one packet: no start byte, no zero byte
// (UDP), or its data not all there.
enum class FrameFault { None, NoStart, Short, BadZero };
// What stands where a packet's end and check bytes belong. Printers differ
// here, and the length alone tells where the data ends: a packet whose data
// is whole is read whatever its trailer, and the reader says what it found.
enum class Trailer { Right, WrongEnd, WrongCheck, NoEnd, NoCheck };
struct Frame {
    std::uint8_t command = 0;
    std::uint8_t id = 0;
    std::span<const std::uint8_t> data;
    std::size_t size = 0;  // bytes of the packet as far as they came, padding not counted
    Trailer trailer = Trailer::Right;
    std::uint8_t found = 0, wanted = 0;  // the wrong end or check byte and the right one
};
struct Decoded {
    FrameFault fault = FrameFault::None;
    Frame frame;
};
// Reads one packet from the start of bytes: its header and data must be
// there; its end and check bytes are judged in frame.trailer. Bytes behind
// the packet are left alone.
Decoded decode(bool udp, std::span<const std::uint8_t> bytes);
// The trailer of a frame in words for the log ("check byte 0x12 where 0x5A
// belongs"); empty when it is right.
std::string trailerText(const Frame& frame);

// The message number of a reply's command code (0 for a normal reply):
// 113 40368, 114-116 40366, 117 40070, 118 40371, 119 40372, others 40367.
std::uint16_t replyCodeMessage(std::uint8_t code);
// The judgement of a received reply: 0 acceptable, else a message number;
// a packet that does not start with 0x7E or whose data is cut short is
// corrupt (40366); its end and check bytes are not judged.
std::uint16_t RZL_VID(bool udp, const std::uint8_t* reply, std::size_t length);

// A printer error code of a network printer as a message number, 0 when
// the table has none (code 0, 21, above 24).
std::uint16_t printerErrorMessage(std::uint8_t code);
// The same for the SCSI printers, whose table differs in code 14 and
// stops at 20.
std::uint16_t scsiSenseMessage(std::uint8_t code);

// The status reply's data.
struct Sense {
    std::uint16_t remaining = 0;  // labels still to print; 0 when bit 15 says "no count"
    std::uint8_t error = 0;
    bool printing = false;
};
std::optional<Sense> parseSense(std::span<const std::uint8_t> data);

// The print condition, values as the printer takes them (dots, flags
// already masked by the operation).
struct Condition {
    std::uint16_t copies = 0;
    std::uint16_t width = 0;
    std::uint16_t length = 0;
    std::uint16_t feedGap = 0;
    std::uint16_t speed = 0;
    std::uint16_t contrast = 0;
    std::uint16_t option = 0;
    std::uint16_t cutCount = 0;
    std::uint16_t override1 = 0;  // as the condition holds them: 0 or value + 1
    std::uint16_t override2 = 0;
    std::uint16_t override3 = 0;
};
inline constexpr std::uint16_t kOptionUseOverride3 = 0x2;
inline constexpr std::size_t kNetworkConditionBytes = 19, kScsiConditionBytes = 18;
// The 19 bytes of command 4 on the network printers.
std::vector<std::uint8_t> networkCondition(const Condition& c);
// The 18 bytes of the SCSI printers' condition: speed one byte, no third
// override.
std::vector<std::uint8_t> scsiCondition(const Condition& c);

inline void put16(std::uint8_t* at, std::uint32_t v)
{
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}
inline std::uint16_t get16(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

}  // namespace printengine::protocols::rzlan
