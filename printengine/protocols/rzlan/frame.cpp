/*
 * Builds and reads the packets of the printer link and turns the printers' codes into message
 * numbers. On the way out, a caller either places data in its own buffer and lets seal close the
 * packet around it, or has encode do both. On the way in, decode checks the start and the length
 * and hands out a view of the data; RZL_VID builds on it to judge a reply, and parseSense reads
 * status data. The condition builders lay out the same settings for the two printer families.
 * Nothing here keeps state between calls.
 */
#include "printengine/protocols/rzlan/frame.h"

#include <algorithm>
#include <cstdio>

namespace printengine::protocols::rzlan {

namespace {

// The reply table gives the same number for codes 114 to 116, so this message alone does not tell
// a broken packet from those replies.
constexpr std::uint16_t kMsgPacketCorrupt = 40366;

std::uint8_t xorOf(std::span<const std::uint8_t> bytes)
{
    std::uint8_t x = 0;
    for (std::uint8_t b : bytes) x ^= b;
    return x;
}

struct CodeRow {
    std::uint8_t first, last;
    std::uint16_t message;
};

constexpr CodeRow kReplyCodes[] = {
    {113, 113, 40368}, {114, 116, 40366}, {117, 117, 40070}, {118, 118, 40371}, {119, 119, 40372},
};
constexpr std::uint8_t kNormalReplies[] = {3, 4, 9, 10, 17, 18, 25, 27};

// Printer error codes; a row with base 0 gives its message, else
// code + base.
struct ErrorRow {
    // Both ends of a row's range belong to it. With a base, code 5 gives 40075 and code 13 gives
    // 40083.
    std::uint8_t first, last;
    std::uint16_t message;
    std::uint16_t base;
};
// Code 14 is left out because the network and SCSI printers give it different messages; it stands
// in the two lists below.
constexpr ErrorRow kSharedErrors[] = {
    {1, 2, 40072, 0},   {3, 3, 40074, 0},   {4, 4, 40073, 0},   {5, 13, 0, 40070},
    {15, 17, 0, 40070}, {18, 18, 40089, 0}, {19, 19, 40092, 0}, {20, 20, 40070, 0},
};
constexpr ErrorRow kNetworkOnly[] = {{14, 14, 40364, 0}, {22, 22, 40365, 0}, {23, 23, 40098, 0}, {24, 24, 40099, 0}};
constexpr ErrorRow kScsiOnly[] = {{14, 14, 40091, 0}};

template <std::size_t N>
std::uint16_t lookUp(const ErrorRow (&rows)[N], std::uint8_t code)
{
    for (const ErrorRow& r : rows)
        if (code >= r.first && code <= r.last) return r.base ? static_cast<std::uint16_t>(code + r.base) : r.message;
    // 0 means "no row", which lets the callers try one table and then the next.
    return 0;
}

}  // namespace

// The data must already be in place, because the check byte is computed over it, and dataLength
// must fit the 16-bit length field. With no data, command 3 and id 1 over TCP give 7E 03 01 00 00
// 03 01, the last byte being 03 ^ 01 ^ 03.
std::size_t seal(bool udp, std::uint8_t command, std::uint8_t id, std::span<std::uint8_t> buffer,
                 std::size_t dataLength)
{
    std::uint8_t* p = buffer.data();
    const std::size_t body = udp ? 2 : 1;  // the command's offset
    p[0] = kStartByte;
    if (udp) p[1] = 0;
    p[body] = command;
    p[body + 1] = id;
    put16(p + body + 2, static_cast<std::uint32_t>(dataLength));
    const std::size_t end = headerSize(udp) + dataLength;
    p[end] = kEndByte;
    p[end + 1] = xorOf({p + body, end + 1 - body});
    // Written for TCP too, though only UDP may send it. With one data byte over UDP the packet has
    // 9 bytes and this zero is the tenth, making the length even.
    p[end + 2] = 0;
    return wireSize(udp, dataLength);
}

std::vector<std::uint8_t> encode(bool udp, std::uint8_t command, std::uint8_t id, std::span<const std::uint8_t> data)
{
    // The extra byte is room for the zero seal writes behind the packet; the resize below cuts it
    // off again when it is not sent.
    std::vector<std::uint8_t> packet(packetSize(udp, data.size()) + 1);
    std::copy(data.begin(), data.end(), packet.begin() + static_cast<std::ptrdiff_t>(headerSize(udp)));
    packet.resize(seal(udp, command, id, packet, data.size()));
    return packet;
}

// The frame's data points into bytes and is valid only as long as they are.
Decoded decode(bool udp, std::span<const std::uint8_t> bytes)
{
    Decoded d;
    if (bytes.empty() || bytes[0] != kStartByte) return {FrameFault::NoStart, {}};
    // This must come before the zero byte and the length field are read, since both lie in the
    // header.
    if (bytes.size() < headerSize(udp)) return {FrameFault::Short, {}};
    const std::size_t body = udp ? 2 : 1;
    if (udp && bytes[1] != 0) return {FrameFault::BadZero, {}};
    const std::size_t n = get16(&bytes[body + 2]);
    const std::size_t end = headerSize(udp) + n;
    if (bytes.size() < end) return {FrameFault::Short, {}};
    Frame& f = d.frame;
    f.command = bytes[body];
    f.id = bytes[body + 1];
    f.data = bytes.subspan(headerSize(udp), n);
    // The trailer may be missing, so the size stops at what really came.
    f.size = std::min(bytes.size(), packetSize(udp, n));
    // Where a trailer byte would stand, a byte may be none: on a stream a
    // start byte is the next packet's; a datagram goes with an even length,
    // so a zero byte that makes it even there is padding.
    const auto notTrailer = [&](std::size_t at) {
        if (!udp) return bytes[at] == kStartByte;
        return bytes.size() == at + 1 && at % 2 == 1 && bytes[at] == 0;
    };
    // Read only where the end byte is there.
    const auto check = [&] { return xorOf(bytes.subspan(body, end + 1 - body)); };
    if (bytes.size() <= end || (bytes[end] != kEndByte && notTrailer(end))) {
        f.trailer = Trailer::NoEnd;
        // Without its trailer the packet ends with its data, so that on a stream the next packet's
        // start byte is not swallowed.
        f.size = end;
    } else if (bytes[end] != kEndByte) {
        f.trailer = Trailer::WrongEnd;
        f.found = bytes[end];
        f.wanted = kEndByte;
    } else if (bytes.size() <= end + 1 || (bytes[end + 1] != check() && notTrailer(end + 1))) {
        // A byte equal to the computed check is accepted even when it is 0x7E or zero; only a
        // mismatch can be taken for the next packet or for padding.
        f.trailer = Trailer::NoCheck;
        f.size = end + 1;
    } else if (const std::uint8_t x = check(); bytes[end + 1] != x) {
        f.trailer = Trailer::WrongCheck;
        f.found = bytes[end + 1];
        f.wanted = x;
    }
    return d;
}

std::string trailerText(const Frame& f)
{
    char text[64];
    switch (f.trailer) {
        case Trailer::Right:
            return {};
        case Trailer::WrongEnd:
            std::snprintf(text, sizeof text, "end byte 0x%02X where 0x%02X belongs", f.found, f.wanted);
            return text;
        case Trailer::WrongCheck:
            std::snprintf(text, sizeof text, "check byte 0x%02X where 0x%02X belongs", f.found, f.wanted);
            return text;
        case Trailer::NoEnd:
            return "no end byte and no check byte";
        case Trailer::NoCheck:
            return "no check byte";
    }
    return {};
}

std::uint16_t replyCodeMessage(std::uint8_t code)
{
    if (std::find(std::begin(kNormalReplies), std::end(kNormalReplies), code) != std::end(kNormalReplies)) return 0;
    for (const CodeRow& r : kReplyCodes)
        if (code >= r.first && code <= r.last) return r.message;
    return 40367;
}

std::uint16_t RZL_VID(bool udp, const std::uint8_t* reply, std::size_t length)
{
    // After decode succeeds the header is known to be complete, so the command byte can be read
    // below.
    if (!reply || decode(udp, {reply, length}).fault != FrameFault::None) return kMsgPacketCorrupt;
    return replyCodeMessage(reply[udp ? 2 : 1]);
}

std::uint16_t printerErrorMessage(std::uint8_t code)
{
    if (const std::uint16_t m = lookUp(kNetworkOnly, code)) return m;
    return lookUp(kSharedErrors, code);
}

std::uint16_t scsiSenseMessage(std::uint8_t code)
{
    if (const std::uint16_t m = lookUp(kScsiOnly, code)) return m;
    return lookUp(kSharedErrors, code);
}

std::optional<Sense> parseSense(std::span<const std::uint8_t> data)
{
    // Four bytes are needed: the count low byte first, the error code, and a byte whose lowest bit
    // says "printing". A count of 0x8005 has bit 15 set and is reported as 0.
    if (data.size() < 4) return std::nullopt;
    const std::uint16_t count = get16(data.data());
    return Sense{.remaining = static_cast<std::uint16_t>(count & 0x8000 ? 0 : count),
                 .error = data[2],
                 .printing = (data[3] & 1) != 0};
}

namespace {

std::uint16_t lessOne(std::uint16_t override)
{
    // Zero must stay zero, as taking one off would wrap to 65535. A stored 0 and a stored 1
    // therefore both go out as 0.
    return override ? static_cast<std::uint16_t>(override - 1) : 0;
}

}  // namespace

std::vector<std::uint8_t> networkCondition(const Condition& c)
{
    std::vector<std::uint8_t> b(kNetworkConditionBytes);
    put16(&b[0], c.copies);
    put16(&b[2], c.width);
    put16(&b[4], c.length);
    put16(&b[6], c.feedGap);
    put16(&b[8], c.speed);
    b[10] = static_cast<std::uint8_t>(c.contrast);
    put16(&b[11], c.option);
    put16(&b[13], c.cutCount);
    put16(&b[15], lessOne(c.override1));
    // The layout has room for two overrides, so option bit 0x2 picks whether the third takes the
    // second's place.
    put16(&b[17], lessOne(c.option & kOptionUseOverride3 ? c.override3 : c.override2));
    return b;
}

std::vector<std::uint8_t> scsiCondition(const Condition& c)
{
    std::vector<std::uint8_t> b(kScsiConditionBytes);
    put16(&b[0], c.copies);
    put16(&b[2], c.width);
    put16(&b[4], c.length);
    put16(&b[6], c.feedGap);
    // Speed has a single byte here, so only its low eight bits are sent and each later field sits
    // one byte earlier than in the network layout.
    b[8] = static_cast<std::uint8_t>(c.speed);
    b[9] = static_cast<std::uint8_t>(c.contrast);
    put16(&b[10], c.option);
    put16(&b[12], c.cutCount);
    put16(&b[14], lessOne(c.override1));
    put16(&b[16], lessOne(c.override2));
    return b;
}

}  // namespace printengine::protocols::rzlan
