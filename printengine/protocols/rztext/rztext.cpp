#include "printengine/protocols/rztext/rztext.h"

#include "platform/text.h"

namespace printengine::protocols::rztext {
namespace {

std::size_t get16(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::size_t>(b[at] | b[at + 1] << 8);
}

// The body of a part by its type: bytes of fixed size, then where its
// length field lies within them (none: the body is only those bytes).
struct BodyShape {
    std::size_t fixed;
    std::optional<std::size_t> lengthAt;
};
BodyShape shapeOf(std::uint8_t type, std::uint8_t subKind)
{
    switch (type) {
    case kPartJob:
        return subKind < 2 ? BodyShape{2, 0} : BodyShape{6, 4};
    case kPartState:
        return {subKind < 2 ? std::size_t{4} : std::size_t{6}, std::nullopt};
    case kPartResult:
    case kPartData:
        return {2, 0};
    default:
        return {2, std::nullopt};
    }
}

}  // namespace

std::uint8_t blockCheck(std::span<const std::uint8_t> bytes)
{
    std::uint8_t x = 0;
    for (std::uint8_t b : bytes) x ^= b;
    return x;
}

std::optional<std::vector<std::uint8_t>> packet(std::span<const std::uint8_t> data)
{
    if (data.size() > kMaxPacketData) return std::nullopt;
    std::vector<std::uint8_t> p;
    p.reserve(data.size() + kPacketOverhead);
    p.push_back(kStart);
    p.push_back(kTextData);
    p.push_back(0x00);
    p.push_back(static_cast<std::uint8_t>(data.size()));
    p.push_back(static_cast<std::uint8_t>(data.size() >> 8));
    p.insert(p.end(), data.begin(), data.end());
    p.push_back(kEnd);
    p.push_back(blockCheck(std::span(p).subspan(1)));
    return p;
}

ParsedPart parsePart(std::span<const std::uint8_t> bytes)
{
    ParsedPart r;
    if (bytes.size() < kPartHead) return r;
    const std::uint8_t type = bytes[1], subKind = bytes[2];
    const BodyShape shape = shapeOf(type, subKind);
    std::size_t total = kPartHead + shape.fixed;
    std::size_t counted = 0;
    if (shape.lengthAt) {
        if (bytes.size() < total) return r.wanted = total, r;
        counted = get16(bytes, kPartHead + *shape.lengthAt);
        // The counted bytes and the two behind them, not examined.
        total += counted + 2;
    }
    if (bytes.size() < total) return r.wanted = total, r;
    r.result = ParsedPart::Complete;
    r.used = total;
    r.part.type = type;
    r.part.subKind = subKind;
    if (type == kPartResult || type == kPartData) r.part.payload = bytes.subspan(kPartHead + shape.fixed, counted);
    return r;
}

Result resultOf(const Part& part)
{
    Result r;
    r.success = part.type == kPartResult && part.payload.empty();
    if (part.type == kPartResult && !part.payload.empty()) {
        const std::string_view text(reinterpret_cast<const char*>(part.payload.data()), part.payload.size());
        r.message = std::string(platform::text::cutBytes(text, kMaxMessageBytes));
    }
    return r;
}

std::optional<Answer> parseAnswer(std::span<const std::uint8_t> bytes)
{
    Answer a;
    while (true) {
        const ParsedPart p = parsePart(bytes.subspan(a.used));
        if (p.result == ParsedPart::NeedMore) return std::nullopt;
        a.used += p.used;
        if (p.part.type == kPartResult) {
            a.result = resultOf(p.part);
            return a;
        }
        ++a.partsBefore;
    }
}

}  // namespace printengine::protocols::rztext
