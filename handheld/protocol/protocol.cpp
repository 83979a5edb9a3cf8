/*
 * Builds and reads the byte strings of the transfer protocol and keeps no state between calls. On
 * the way out, a payload goes through requestBody or replyFrame and then frame, which adds the
 * head, the tail and the check byte; connectFrame has a layout of its own and bypasses that path.
 * On the way in, parseFrame runs first on the bytes gathered so far, and the body it yields goes
 * to status, listInfo or pushRequest. The file kinds come from one constant table, and the name
 * functions judge single names and step through a UTF-16 list.
 */
#include "handheld/protocol.h"

#include "platform/bytes.h"
#include "platform/text.h"

#include <array>
#include <cstdio>

namespace handheld::protocol {
namespace {

// The lookups hand out pointers to these rows, which stay valid for the whole run because the
// table has static storage.
constexpr std::array<FileKindRow, 5> kKinds = {{
    {.kind = kRzcTable, .list = "LDBS", .download = "DDBS", .upload = "UDBS", .uploadWithInfo = true},
    {.kind = kRzcFormat, .list = "LFMT", .download = "DGSF", .upload = "UFMT", .uploadWithInfo = true},
    {.kind = kRzcHistory, .list = "LHST", .download = "DHST", .upload = "UHST", .uploadWithInfo = true},
    {.kind = kRzcImage, .list = "LBMP", .download = "DBMP", .upload = "UBMP", .uploadWithInfo = true},
    {.kind = kRzcBatch, .list = "LBTH", .download = "DBTH", .upload = "UBTH", .uploadWithInfo = false},
}};

// The width is 3 or 8. At width 3, 1234 gives "234"; at width 8, 42 gives "00000042". Without the
// modulus, printf would print the extra digits and shift the fields behind.
std::string digits(std::uint32_t value, int width)
{
    // Wider values keep their low digits: the field has room for no more.
    std::uint32_t limit = width == 3 ? 1000u : 100000000u;
    char text[12];
    std::snprintf(text, sizeof text, "%0*u", width, value % limit);
    return text;
}

// Folds a to z by hand, so the result does not depend on the C locale.
bool equalsNoCaseAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

const FileKindRow* fileKind(std::int32_t kind)
{
    for (const FileKindRow& row : kKinds)
        if (row.kind == kind) return &row;
    return nullptr;
}

const FileKindRow* fileKindOfDownload(std::string_view command)
{
    for (const FileKindRow& row : kKinds)
        if (row.download == command) return &row;
    return nullptr;
}

// Formats three digits and drops the first: 9 becomes "009", then "09". The range test comes
// first, so the cast to unsigned never sees a negative number.
std::string terminalNumber(long machineNo)
{
    if (machineNo < 1 || machineNo > 15) return "01";
    return digits(static_cast<std::uint32_t>(machineNo), 3).substr(1);
}

// The braces zero the number fields. The terminal field holds two characters and no NUL, so
// readers must pass the length 2.
RzcHeader makeHeader(long machineNo)
{
    RzcHeader h{};
    std::string t = terminalNumber(machineNo);
    h.terminal[0] = t[0];
    h.terminal[1] = t[1];
    return h;
}

// For the OK frame: 0x31 ^ 0x02 ^ 0x00 ^ 0x4F ^ 0x4B ^ 0x03 = 0x34.
std::uint8_t checkByte(std::string_view typeThroughEtx)
{
    std::uint8_t x = 0;
    for (char c : typeThroughEtx) x ^= static_cast<std::uint8_t>(c);
    return x;
}

// The length field has 16 bits, so a body must stay within 65535 bytes for the two to agree.
std::string frame(char type, std::string_view body)
{
    std::string out;
    out.reserve(body.size() + kFrameOverhead);
    out += static_cast<char>(kStx);
    out += type;
    platform::bytes::appendU16(out, static_cast<std::uint16_t>(body.size()));
    out.append(body);
    out += static_cast<char>(kEtx);
    // Comes after the ETX is appended, because the check covers it; substr(1) leaves out the STX.
    out += static_cast<char>(checkByte(std::string_view(out).substr(1)));
    return out;
}

// The fixed widths add up to the payload offset: 4 + 3 + 2 + 3 * 8 + 4 = 37. pushRequest reads at
// these offsets, so a changed width has to be followed there.
std::string requestBody(const RzcHeader& header, std::string_view command, std::string_view payload)
{
    std::string body = "0220";
    body += digits(static_cast<std::uint32_t>(header.field1), 3);
    body.append(header.terminal, 2);
    body += digits(static_cast<std::uint32_t>(header.field3), 8);
    body += digits(static_cast<std::uint32_t>(header.field4), 8);
    body += digits(static_cast<std::uint32_t>(header.field5), 8);
    body.append(command.substr(0, 4));
    // A short command is padded and a long one was cut above, so the payload starts at byte 37
    // either way.
    body.append(4 - std::min<std::size_t>(4, command.size()), ' ');
    body.append(payload);
    return body;
}

std::string requestFrame(const RzcHeader& header, std::string_view command, std::string_view payload)
{
    return frame(kRequest, requestBody(header, command, payload));
}

std::string connectFrame(const RzcHeader& header)
{
    std::string out = {static_cast<char>(kStx),
                       'C',
                       'P',
                       0x78,
                       header.terminal[0],
                       header.terminal[1],
                       static_cast<char>(kStx),
                       '0',
                       '2',
                       static_cast<char>(kEtx)};
    // Nine bytes, from the 'C' through the ETX; the second STX lies inside the run and counts.
    out += static_cast<char>(checkByte(std::string_view(out).substr(1, 9)));
    return out;
}

std::string replyFrame(std::string_view status, std::string_view data)
{
    std::string body(status);
    body.append(data);
    return frame(kReply, body);
}

std::string okFrame()
{
    return replyFrame("OK");
}
std::string endFrame()
{
    return replyFrame("ED");
}
std::string ngFrame()
{
    return replyFrame("NG", "ERNF");
}

// The block number takes the first two body bytes, so 500 data bytes make a body of 502 and a
// frame of 508.
std::string dataBlockFrame(std::uint16_t block, std::string_view data)
{
    std::string body;
    platform::bytes::appendU16(body, block);
    body.append(data);
    return frame(kDataBlock, body);
}

std::optional<std::string> fileNamePayload(std::string_view ansiName)
{
    if (ansiName.size() >= kFileNameBytes) return std::nullopt;
    std::string out(kFileNameBytes, '\0');
    out.replace(0, ansiName.size(), ansiName);
    return out;
}

std::optional<std::uint16_t> blockCount(std::uint64_t size)
{
    // Adding 999 before dividing rounds up: 2500 gives 3499 / 1000 = 3, and 0 stays 0.
    std::uint64_t n = (size + kUploadBlockBytes - 1) / kUploadBlockBytes;
    if (n > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(n);
}

std::optional<std::string> fileInfoPayload(std::string_view ansiName, std::uint64_t size)
{
    std::optional<std::string> name = fileNamePayload(ansiName);
    std::optional<std::uint16_t> blocks = blockCount(size);
    // The size test also refuses values close to 2^64, for which the sum in blockCount wraps to a
    // small count.
    if (!name || !blocks || size > 0xFFFFFFFFu) return std::nullopt;
    platform::bytes::appendU32(*name, static_cast<std::uint32_t>(size));
    platform::bytes::appendU16(*name, *blocks);
    return name;
}

std::string listInfoPayload(std::uint32_t listBytes, std::uint16_t frames)
{
    std::string out(kListInfoBytes, '\0');
    platform::bytes::Writer w(out);
    // The two values fill the last six bytes, 26 to 29 and 30 to 31; listInfo reads the same
    // offsets.
    w.u32(26, listBytes);
    w.u16(30, frames);
    return out;
}

// The result points into the body and lives only as long as those bytes. A body under two bytes
// comes back as it is.
std::string_view status(std::string_view body)
{
    return body.substr(0, 2);
}

bool failed(std::string_view s)
{
    return s == "EX" || s == "NG";
}

std::string_view frameData(std::string_view body)
{
    // substr(2) throws on a body of one byte or none, hence the size test.
    return body.size() > 2 ? body.substr(2) : std::string_view();
}

ListInfo listInfo(std::string_view replyBody)
{
    // Offsets count from behind the status, so byte 26 here is byte 28 of the reply body.
    platform::bytes::Reader r(frameData(replyBody));
    return {.bytes = r.u32(26), .frames = r.u16(30)};
}

const char* faultText(FrameFault f)
{
    switch (f) {
        case FrameFault::None:
            return "no fault";
        case FrameFault::NoStx:
            return "the frame does not start with STX";
        case FrameFault::BadType:
            return "the frame type is not 0, 1 or 2";
        case FrameFault::TooLong:
            return "the frame is longer than this exchange allows";
        case FrameFault::NoEtx:
            return "the frame does not end with ETX where its length says";
    }
    return "unknown fault";
}

// Remembers nothing between calls: the caller adds what arrives and passes the frame from its
// start again. An OK frame with 1 byte there wants 3 more; with 4 there, its length 2 is known and
// it wants the last 4.
Parsed parseFrame(std::string_view bytes, std::size_t maxFrame)
{
    Parsed p;
    auto bad = [&p](FrameFault f) {
        p.result = Parsed::Bad;
        p.fault = f;
        p.wanted = 0;
        return p;
    };
    // Both tests run before the head is complete, so a wrong first or second byte is refused at
    // once.
    if (!bytes.empty() && static_cast<std::uint8_t>(bytes[0]) != kStx) return bad(FrameFault::NoStx);
    if (bytes.size() >= 2 && (bytes[1] < kRequest || bytes[1] > kDataBlock)) return bad(FrameFault::BadType);
    if (bytes.size() < kHeadBytes) {
        p.wanted = kHeadBytes - bytes.size();
        return p;
    }
    platform::bytes::Reader r(bytes);
    const std::size_t length = r.u16(2);
    const std::size_t whole = length + kFrameOverhead;
    // Has to precede the wait below, or a large length would keep the caller waiting for a frame
    // it cannot take.
    if (whole > maxFrame) return bad(FrameFault::TooLong);
    if (bytes.size() < whole) {
        p.wanted = whole - bytes.size();
        return p;
    }
    if (static_cast<std::uint8_t>(bytes[kHeadBytes + length]) != kEtx) return bad(FrameFault::NoEtx);
    p.result = Parsed::Complete;
    p.wanted = 0;
    p.used = whole;
    p.frame.type = bytes[1];
    // Copied, so the frame outlives the buffer it was read from.
    p.frame.body.assign(bytes.substr(kHeadBytes, length));
    // whole - 2 leaves out the STX and the check byte itself.
    p.frame.checkMatches = checkByte(bytes.substr(1, whole - 2)) == static_cast<std::uint8_t>(bytes[whole - 1]);
    return p;
}

// The status sits where a frame has its type, so parseFrame would refuse this reply as BadType.
bool connectAccepted(std::string_view reply)
{
    return reply.size() == kConnectReplyBytes && reply.substr(1, 2) == "OK";
}

PushRequest pushRequest(std::string_view body)
{
    PushRequest r;
    // A body of exactly 37 bytes passes and gives a command with an empty name.
    if (body.size() < kPayloadAt) return r;
    r.command.assign(body.substr(kCommandAt, 4));
    std::string_view name = body.substr(kPayloadAt, kFileNameBytes);
    // Without a NUL, find returns npos and the whole field, at most 256 bytes, is the name.
    r.fileName.assign(name.substr(0, name.find('\0')));
    return r;
}

bool isPartialName(std::string_view name)
{
    return name.size() >= kPartialSuffix.size() &&
           equalsNoCaseAscii(name.substr(name.size() - kPartialSuffix.size()), kPartialSuffix);
}

bool plainBaseName(std::string_view ansiName)
{
    if (ansiName.empty() || ansiName == "." || ansiName == ".." || isPartialName(ansiName)) return false;
    platform::text::Converted wide = platform::text::fromCp932(ansiName);
    if (!wide.ok()) return false;
    // Judged on the decoded text: a 0x5C that is the second byte of a
    // double-byte character is no separator.
    for (char c : wide.text) {
        // Through unsigned char, bytes from 0x80 up do not turn negative and pass for control
        // characters.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || c == '\\' || c == '/' || c == ':') return false;
    }
    return true;
}

std::uint16_t listCount(std::span<const char16_t> list)
{
    return list.empty() ? 0 : static_cast<std::uint16_t>(list[0]);
}

// Goes by the zeros and the list's size, not by the count in its first word. An empty name ends
// the list.
bool nextFileName(std::span<const char16_t> list, std::size_t& pos, char16_t* buffer, std::size_t capacity)
{
    constexpr std::size_t kNamesAt = 3;
    const std::size_t at = kNamesAt + pos;
    if (at >= list.size() || list[at] == 0) return false;
    std::size_t n = 0;
    while (at + n < list.size() && list[at + n] != 0) ++n;
    const std::size_t copied = std::min(n, capacity);
    for (std::size_t i = 0; i < copied; ++i) buffer[i] = list[at + i];
    if (copied < capacity) buffer[copied] = 0;
    // Steps by the full length, not the copied one, or the rest of a cut name would come back as
    // the next name.
    pos += n + 1;
    return true;
}

std::u16string listFromBytes(std::string_view bytes)
{
    // The halving drops an odd last byte.
    std::u16string out(bytes.size() / 2, u'\0');
    platform::bytes::Reader r(bytes);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char16_t>(r.u16(2 * i));
    return out;
}

}  // namespace handheld::protocol
