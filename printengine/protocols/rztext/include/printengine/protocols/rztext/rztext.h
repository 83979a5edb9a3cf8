// The RZ printers' text link as the handheld speaks it: one packet per
// command file (02, type 0x90, 00, the data length u16 low byte first, the
// data, 03, and the XOR of everything from the type through the 03), and
// the printer's answer as a run of parts, each a 3-byte head (a byte not
// examined, the part type, a sub-kind) and a body whose size the type and
// its length fields give. The answer ends with a part of type 0x94: empty
// for success, else the printer's message. Nothing here is shared with the
// link framings of the other RZ printers on port 10000.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace printengine::protocols::rztext {

inline constexpr std::uint8_t kStart = 0x02, kTextData = 0x90, kEnd = 0x03;
inline constexpr std::size_t kPacketOverhead = 7;
// The u16 length field bounds the data of one packet.
inline constexpr std::size_t kMaxPacketData = 0xFFFF;

// The part types of an answer.
enum PartType : std::uint8_t {
    kPartJob = 0x92,
    kPartState = 0x93,
    kPartResult = 0x94,
    kPartData = 0x95,
    kPartNotice = 0xE1,
};
inline constexpr std::size_t kPartHead = 3;
// The printer's message of a 0x94 part is kept to this many bytes.
inline constexpr std::size_t kMaxMessageBytes = 254;

// XOR of bytes.
std::uint8_t blockCheck(std::span<const std::uint8_t> bytes);
// The packet for data; nothing when data exceeds kMaxPacketData.
std::optional<std::vector<std::uint8_t>> packet(std::span<const std::uint8_t> data);

struct Part {
    std::uint8_t type = 0;
    std::uint8_t subKind = 0;
    // The counted bytes of a 0x94 or 0x95 part (the message or the data),
    // empty for the other types.
    std::span<const std::uint8_t> payload;
};
struct ParsedPart {
    enum Result { NeedMore, Complete } result = NeedMore;
    // NeedMore: how many bytes the part needs in all, as far as the bytes
    // seen so far tell (always more than given).
    std::size_t wanted = kPartHead;
    // Complete: the part and how many bytes it took.
    Part part;
    std::size_t used = 0;
};
// Reads the part at the start of bytes. A part is at most a few bytes more
// than 64 KiB, so wanted is always bounded.
ParsedPart parsePart(std::span<const std::uint8_t> bytes);

// What a 0x94 part says: success, or the printer's message (CP932, cut to
// kMaxMessageBytes without splitting a double-byte character).
struct Result {
    bool success = false;
    std::string message;
};
Result resultOf(const Part& part);

// The whole answer read from bytes: the result of its first 0x94 part and
// the bytes that took, or nothing while that part has not come.
struct Answer {
    Result result;
    std::size_t used = 0;
    std::size_t partsBefore = 0;  // parts read past before the 0x94
};
std::optional<Answer> parseAnswer(std::span<const std::uint8_t> bytes);

}  // namespace printengine::protocols::rztext
