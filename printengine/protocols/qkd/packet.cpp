#include "printengine/protocols/qkd/packet.h"

#include <algorithm>
#include <array>

namespace printengine::protocols::qkd {

std::uint8_t checkSum(std::span<const std::uint8_t> bytes)
{
    std::uint8_t x = 0;
    for (std::uint8_t b : bytes) x ^= b;
    return x;
}

std::vector<std::uint8_t> packet(std::uint16_t direction, std::uint16_t packetType, std::uint16_t word,
                                 std::span<const std::uint8_t> data)
{
    std::vector<std::uint8_t> p(data.size() + kPacketOverhead);
    put16(p.data(), direction);
    put16(p.data() + 2, packetType);
    put32(p.data() + 4, static_cast<std::uint32_t>(data.size()));
    put16(p.data() + 8, word);
    std::copy(data.begin(), data.end(), p.begin() + 10);
    p.back() = checkSum(std::span(p).subspan(8, data.size() + 2));
    return p;
}

std::optional<std::vector<std::uint8_t>> request(std::uint16_t direction, std::uint16_t command,
                                                 std::span<const std::uint8_t> data)
{
    if (data.size() > kMaxControlData) return std::nullopt;
    return packet(direction, type::Control, command, data);
}

namespace {

// n from offset 4 when the bytes hold a whole packet of that length.
std::optional<Packet> readPacket(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() <= 10) return std::nullopt;
    const std::uint32_t n = get32(bytes.data() + 4);
    if (n > bytes.size() - kPacketOverhead) return std::nullopt;
    if (bytes[10 + n] != checkSum(bytes.subspan(8, n + 2))) return std::nullopt;
    return Packet{.direction = get16(bytes.data()),
                  .type = get16(bytes.data() + 2),
                  .word = get16(bytes.data() + 8),
                  .data = bytes.subspan(10, n),
                  .size = n + kPacketOverhead};
}

}  // namespace

std::optional<Packet> controlPacket(std::span<const std::uint8_t> bytes)
{
    return readPacket(bytes);
}

std::optional<Packet> statusPacket(std::span<const std::uint8_t> bytes)
{
    const auto p = readPacket(bytes);
    if (!p || p->direction != kWrite || p->type != type::Status || p->size != bytes.size()) return std::nullopt;
    return p;
}

bool isStatusType(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 4 && get16(bytes.data() + 2) == type::Status;
}

std::optional<Found> findStatus(std::span<const std::uint8_t> bytes, std::size_t capacity)
{
    for (std::size_t at = 0; at + 4 <= bytes.size(); ++at) {
        if (bytes[at] != 0 || bytes[at + 2] != 'S' || bytes[at + 3] != 'P') continue;
        const std::size_t remaining = bytes.size() - at;
        if (remaining <= 10) return std::nullopt;
        const std::uint32_t n = get32(bytes.data() + at + 4);
        if (capacity < std::size_t(n) + 10) continue;  // a length no buffer of ours holds: not a packet start
        if (remaining > std::size_t(n) + 10) return Found{.offset = at, .size = std::size_t(n) + kPacketOverhead};
        return std::nullopt;  // the packet is cut short
    }
    return std::nullopt;
}

std::uint16_t statusByteToMessage(std::uint8_t c)
{
    if (c == 0 || c == 10 || c == kStatusBusy) return 0;
    if (c == 255) return msg::Status255;
    return static_cast<std::uint16_t>(msg::StatusBase + c);
}

namespace {

bool isBlank(std::uint8_t c)
{
    return c == 0 || c == 10;
}

std::uint8_t firstCode(std::span<const std::uint8_t> bytes)
{
    const auto it = std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t c) { return !isBlank(c); });
    return it == bytes.end() ? 0 : *it;
}

// How a status answers each command: by its first code, by the first code
// with "no acknowledge" as the error, or passed when any byte is blank.
enum class Rule { FirstCode, PrintDone, PassOnBlank, FirstByte };

struct SubRule {
    std::uint16_t sub;
    Rule rule;
};
constexpr std::array kControlRules{
    SubRule{cmd::Print, Rule::FirstCode},        SubRule{cmd::Cut, Rule::FirstCode},
    SubRule{cmd::Feed, Rule::FirstCode},         SubRule{cmd::PrintCond, Rule::PassOnBlank},
    SubRule{cmd::HeadDiag, Rule::PassOnBlank},   SubRule{cmd::PeelAuto, Rule::PassOnBlank},
    SubRule{cmd::Stop, Rule::PassOnBlank},       SubRule{cmd::GapAuto, Rule::PassOnBlank},
    SubRule{cmd::Status, Rule::PassOnBlank},     SubRule{cmd::CommSpec, Rule::PassOnBlank},
    SubRule{cmd::Defaults, Rule::PassOnBlank},   SubRule{cmd::Config, Rule::PassOnBlank},
    SubRule{cmd::RibbonAuto, Rule::PassOnBlank}, SubRule{cmd::HeadUsage, Rule::PassOnBlank},
    SubRule{cmd::Firmware, Rule::PassOnBlank},
};

Rule ruleFor(std::uint16_t main, std::uint16_t sub)
{
    if (main == type::Status || main == type::ImageEnd) return sub == cmd::Print ? Rule::PrintDone : Rule::FirstCode;
    if (main == type::Image) return Rule::PassOnBlank;
    if (main == type::Control) {
        const auto it =
            std::find_if(kControlRules.begin(), kControlRules.end(), [sub](const SubRule& r) { return r.sub == sub; });
        if (it != kControlRules.end()) return it->rule;
    }
    return Rule::FirstByte;
}

}  // namespace

std::uint16_t errorFromStatus(std::uint16_t main, std::uint16_t sub, std::span<const std::uint8_t> bytes)
{
    if (bytes.empty()) return 0;
    switch (ruleFor(main, sub)) {
        case Rule::FirstCode:
            return statusByteToMessage(firstCode(bytes));
        case Rule::PrintDone: {
            bool busy = false;
            for (std::uint8_t c : bytes) {
                if (isBlank(c)) continue;
                if (c == kStatusBusy) {
                    busy = true;
                    continue;
                }
                return statusByteToMessage(c);
            }
            return busy ? 0 : msg::NoAcknowledge;
        }
        case Rule::PassOnBlank:
            if (std::any_of(bytes.begin(), bytes.end(), isBlank)) return 0;
            return statusByteToMessage(bytes.front());
        case Rule::FirstByte:
            break;
    }
    return statusByteToMessage(bytes.front());
}

std::optional<std::uint16_t> statusRefusal(std::span<const std::uint8_t> bytes, bool loose)
{
    for (std::uint8_t c : bytes) {
        const bool allowed = c == 0 || c == 4 || c == 10 || (loose && (c == 2 || c == 3 || c == 5));
        if (!allowed) return statusByteToMessage(c);
    }
    return std::nullopt;
}

std::vector<std::uint8_t> imageHeader(const ImageHeader& h)
{
    std::vector<std::uint8_t> b(kImageHeaderSize);
    put16(b.data(), kWrite);
    put16(b.data() + 2, type::Image);
    put32(b.data() + 4, std::uint32_t(h.bytesPerRow) * h.rows);
    put32(b.data() + 8, h.sequence);
    put16(b.data() + 12, h.bytesPerRow);
    put16(b.data() + 14, h.x);
    put16(b.data() + 16, h.y);
    put16(b.data() + 18, h.copies);
    return b;
}

std::optional<ImageHeader> parseImageHeader(std::span<const std::uint8_t> b)
{
    if (b.size() != kImageHeaderSize || get16(b.data()) != kWrite || get16(b.data() + 2) != type::Image)
        return std::nullopt;
    ImageHeader h{.sequence = get32(b.data() + 8),
                  .bytesPerRow = get16(b.data() + 12),
                  .x = get16(b.data() + 14),
                  .y = get16(b.data() + 16),
                  .rows = 0,
                  .copies = get16(b.data() + 18)};
    const std::uint32_t length = get32(b.data() + 4);
    if (h.bytesPerRow == 0 ? length != 0 : length % h.bytesPerRow != 0) return std::nullopt;
    if (h.bytesPerRow != 0 && length / h.bytesPerRow > 0xFFFF) return std::nullopt;
    h.rows = h.bytesPerRow == 0 ? 0 : static_cast<std::uint16_t>(length / h.bytesPerRow);
    return h;
}

std::vector<std::uint8_t> imageEnd()
{
    std::vector<std::uint8_t> b{0x00, 0x01, 'E', 'P', 0x00, 0x00, 0x00, 0x06, 0x00};
    b[8] = checkSum(std::span(b).subspan(4, 4));
    return b;
}

std::vector<std::uint8_t> jobBufferOpen(std::uint8_t parameter, std::uint32_t handle)
{
    std::vector<std::uint8_t> d(6);
    d[0] = parameter;
    put32(d.data() + 2, handle);
    return d;
}

std::optional<JobBufferGrant> parseJobBufferGrant(std::span<const std::uint8_t> d)
{
    if (d.size() < 6) return std::nullopt;
    return JobBufferGrant{.state = get16(d.data()), .handle = get32(d.data() + 2)};
}

FirmwareCheck checkFirmware(std::span<const char> text, std::uint16_t expectedType)
{
    if (text.size() < 2 || text[1] != '.') return {.type = 0, .message = 40816};
    const std::uint16_t t = text[0] == '2' ? 14 : text[0] == '3' ? 16 : 0;
    if (t == 0) return {.type = 0, .message = 40817};
    return {.type = t, .message = static_cast<std::uint16_t>(t == expectedType ? 0 : 40815)};
}

namespace udp {

std::vector<std::size_t> blockCuts(std::size_t n)
{
    std::vector<std::size_t> cuts(n / kBlockData, kBlockData);
    cuts.push_back(n % kBlockData);
    return cuts;
}

bool endsBlockAfterRow(std::size_t bytesBefore, std::size_t rowLength, bool lastRow)
{
    return lastRow || bytesBefore + 2 * rowLength >= kBlockData;
}

}  // namespace udp

}  // namespace printengine::protocols::qkd
