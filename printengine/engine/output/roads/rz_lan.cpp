/*
 * Exchanges framed packets with a network printer over TCP or UDP, and keeps each printer's link
 * settings as one fixed-width text. A caller fills a link record with a command and its buffers.
 * RzLan_SendRecvEx then opens the socket if needed, sends the packet and reads until a fitting
 * reply comes. Failures are left in the record's wError and lastSocketError, which
 * RZL_GetErrorInfo turns into a message for the whole process, closing the socket for most of
 * them. A null record stands for one shared default record, whose settings RZL_LoadLinkSettings
 * replaces.
 */
#include "rz_lan.h"

#include "printengine/builtin.h"

#include "common/yvlib.h"
#include "link_seams.h"
#include "output_state.h"
#include "printengine/protocols/rzlan/frame.h"
#include "settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace printengine {

namespace proto = protocols::rzlan;
using platform::net::LinkSocket;

namespace {

constexpr const char* kSection = "RZ72Ze Info";
constexpr const char* kCloseTimeKey = "SOCKETCLOSETIME";
// Fields by position: printer number 01, packet id 01, port 10000, address 00000000 (hexadecimal),
// status speed 180, acknowledge window 0020, protocol 01. The zero address makes
// RZL_LoadSettingsFnBL answer false for a printer with no entry.
constexpr const char* kDefaultSettings = "01011000000000000180002001";
constexpr std::uint32_t kConnectGapTcp = 300, kConnectGapUdp = 100;

// One message for all link records. It outlives the exchange that caused it, until
// RZL_GetErrorInfo or setRzLastMessage replaces it.
std::uint16_t& lastMessage()
{
    static std::uint16_t message = 0;
    return message;
}

std::string settingsKey(int printerNo)
{
    char key[16];
    std::snprintf(key, sizeof key, "RZLan%02d", printerNo);
    return key;
}

// A field of the settings text, decimal or hexadecimal; nothing when the
// text is too short for it.
unsigned long field(const std::string& text, std::size_t at, std::size_t length, int base)
{
    // The test also keeps substr from throwing, which it does when the start lies beyond the end.
    // A field cut short is read from the digits it has.
    if (text.size() < at + 1) return 0;
    return std::strtoul(text.substr(at, length).c_str(), nullptr, base);
}

// The time is kept in the settings, not just in the record, so that a new process also sees how
// recently the link was closed.
std::uint32_t readCloseTime(std::uint32_t fallback)
{
    const std::string text = settings::text(kSection, kCloseTimeKey, "", 32);
    if (text.empty()) return fallback;
    // Written signed: read back modulo 2^32.
    return static_cast<std::uint32_t>(std::strtoll(text.c_str(), nullptr, 10));
}

void writeCloseTime(std::uint32_t ticks)
{
    char value[16];
    // A tick count above 2^31 is written negative: 4294967280 goes out as -16 and readCloseTime
    // turns it back into 4294967280.
    std::snprintf(value, sizeof value, "%d", static_cast<std::int32_t>(ticks));
    settings::update(kSection, kCloseTimeKey,
                     [&](const std::optional<std::string>&) { return std::optional<std::string>(value); });
}

}  // namespace

RzLan* RZL_GetDefaultLan()
{
    // Made on first use and never deleted, so the record stays usable while other static objects
    // are destroyed at exit.
    static RzLan& lan = *new RzLan;
    return &lan;
}

static RzLan* orDefault(RzLan* lan)
{
    return lan ? lan : RZL_GetDefaultLan();
}

std::uint16_t rzLastMessage()
{
    return lastMessage();
}

void setRzLastMessage(std::uint16_t message)
{
    lastMessage() = message;
}

std::uint16_t RZL_MapSocketError(std::int32_t socketError)
{
    switch (socketError) {
        case platform::net::kLinkTimedOut:
            return rz_msg::kTimedOut;
        case platform::net::kLinkRefused:
            return rz_msg::kRefused;
        default:
            return rz_msg::kSocketError;
    }
}

int RZL_SetTimeouts(RzLan* lan, int receiveMs, int sendMs)
{
    lan = orDefault(lan);
    if (!lan->socket.isOpen()) return -1;
    return lan->socket.setTimeouts(receiveMs, sendMs) == 0 ? 0 : -1;
}

// Returns the descriptor, or -1. With reconnect 0 an open socket is handed back as it is, so a
// changed address or port takes effect only after a close. Bad settings or a record not started
// set wError; a failed open sets only lastSocketError, which RZL_GetErrorInfo then maps.
int RZL_CreateSocket(RzLan* lan, int reconnect)
{
    lan = orDefault(lan);
    lan->wError = 0;
    lan->lastSocketError = 0;
    if (lan->settings.address == 0 || lan->settings.port == 0) {
        OutputDebugStringEx("RZL_CreateSocket - failed, IP Address or Port not initialized.\r\n");
        lan->wError = rz_msg::kNoAddress;
        return -1;
    }
    if (!lan->started) {
        lan->wError = rz_msg::kNotStarted;
        return -1;
    }
    if (lan->socket.isOpen()) {
        if (!reconnect) return lan->socket.fd();
        RZL_CloseSocket(lan);
    }
    // Nothing of the old connection may reach the new one: leftover bytes would be taken for the
    // first reply, and an owed trailer would drop bytes from its front.
    lan->flags &= ~kRzPreviousLabel;
    lan->leftover.clear();
    lan->trailerOwed = 0;
    LinkClock& clock = linkClock();
    const std::uint32_t now = clock.ticks();
    // With no stored time the fallback makes the difference 0, so the pause is taken. The
    // subtraction is unsigned and survives the tick counter's wrap: closed at 4294967280 and now
    // 16 gives 32, still under 300.
    lan->lastCloseTime = readCloseTime(now);
    if (now - lan->lastCloseTime < kConnectGapTcp) clock.sleep(lan->udpFlag ? kConnectGapUdp : kConnectGapTcp);
    const auto kind = lan->udpFlag ? LinkSocket::Kind::Datagram : LinkSocket::Kind::Stream;
    if (const int e = lan->socket.open(kind, lan->settings.address, lan->settings.port, 5000)) {
        lan->lastSocketError = e;
        return -1;
    }
    RZL_SetTimeouts(lan, 10000, 10000);
    return lan->socket.fd();
}

// Does nothing on a closed socket, so the stored close time stays that of the last real close. An
// error from the close is logged only, and the time is recorded all the same.
void RZL_CloseSocket(RzLan* lan)
{
    lan = orDefault(lan);
    if (!lan->socket.isOpen()) return;
    if (!lan->udpFlag) RZL_SetTimeouts(lan, 10000, 10000);
    lan->leftover.clear();
    lan->trailerOwed = 0;
    if (const int e = lan->socket.closeOrderly()) LogFnV("IF", "RZ-LAN DEBUG: closesocket failed, err=%i", e);
    lan->lastCloseTime = linkClock().ticks();
    writeCloseTime(lan->lastCloseTime);
}

namespace {

// One receive into the record's buffer from at, with the one retry after a
// reset.
long receiveOnce(RzLan* lan, std::uint32_t flags, std::size_t at = 0)
{
    const std::span<std::uint8_t> into{lan->receiveBuffer + at, lan->receiveCapacity - at};
    long n = lan->socket.receive(into);
    if (n < 0 && lan->socket.lastError() == platform::net::kLinkReset && !(flags & kRzNoResetRetry))
        n = lan->socket.receive(into);
    return n;
}

// One packet into the receive buffer. A datagram is one packet; on a
// stream two replies may come in one read and one reply across two, so
// the bytes behind a packet wait for the next receive and a packet cut
// short is read on until its data is there. Its end and check bytes are
// read when they have come or are waiting; a printer that sends none is
// not waited for, and trailer bytes that come late are dropped before the
// next packet.
long receivePacket(RzLan* lan, std::uint32_t flags)
{
    if (lan->udpFlag) return receiveOnce(lan, flags);
    const std::size_t capacity = lan->receiveCapacity;
    // Bytes left from the last read come first. What does not fit the caller's buffer stays in
    // leftover for a later call.
    std::size_t have = std::min(lan->leftover.size(), capacity);
    std::copy_n(lan->leftover.begin(), have, lan->receiveBuffer);
    lan->leftover.erase(lan->leftover.begin(), lan->leftover.begin() + static_cast<std::ptrdiff_t>(have));
    for (;;) {
        // Late trailer bytes are dropped one at a time, up to the number owed. A start byte ends
        // this early: the printer never sent the trailer and the next packet has begun. If the
        // buffer runs empty, the rest of the debt applies to the next read.
        while (have && lan->trailerOwed && lan->receiveBuffer[0] != proto::kStartByte) {
            std::copy(lan->receiveBuffer + 1, lan->receiveBuffer + have, lan->receiveBuffer);
            --have;
            --lan->trailerOwed;
        }
        if (have) {
            lan->trailerOwed = 0;
            const proto::Decoded d = proto::decode(false, {lan->receiveBuffer, have});
            // True when the data is complete, the bytes end exactly there, and the end or check
            // byte is absent. More is then read only if the socket already has bytes pending, as
            // waiting would stall on a printer that sends none.
            const bool trailerToCome =
                d.fault == proto::FrameFault::None && d.frame.size == have &&
                (d.frame.trailer == proto::Trailer::NoEnd || d.frame.trailer == proto::Trailer::NoCheck);
            if (d.fault == proto::FrameFault::None &&
                !(trailerToCome && have < capacity && lan->socket.pendingBytes() > 0)) {
                // Put in front, because leftover may still hold later bytes that did not fit;
                // appending would swap the order of the stream.
                lan->leftover.insert(lan->leftover.begin(), lan->receiveBuffer + d.frame.size,
                                     lan->receiveBuffer + have);
                // The debt is the full packet size less what was taken: a packet taken without its
                // last two bytes owes 2.
                if (trailerToCome) lan->trailerOwed = proto::packetSize(false, d.frame.data.size()) - d.frame.size;
                return static_cast<long>(d.frame.size);
            }
            // Only a short packet with room left is worth reading on. Any other fault goes back
            // with all its bytes, and the caller's own decode names it.
            if (!trailerToCome && (d.fault != proto::FrameFault::Short || have >= capacity))
                return static_cast<long>(have);
        }
        const long n = receiveOnce(lan, flags, have);
        // An error or end of stream after part of a packet hands over that part; the caller
        // decodes it and drops it if its data is short.
        if (n <= 0) return have ? static_cast<long>(have) : n;
        have += static_cast<std::size_t>(n);
    }
}

// A reply taken whose end or check byte is not as the link writes them:
// one log line naming the byte, the first of its kind from that printer.
void noteTrailer(RzLan* lan, const proto::Frame& frame)
{
    // One bit for each kind of trailer, so a kind is logged once; the bits are cleared when the
    // address changes.
    const std::uint32_t kind = 1u << static_cast<unsigned>(frame.trailer);
    if (lan->trailersNotedFor != lan->settings.address) lan->trailersNoted = 0;
    lan->trailersNotedFor = lan->settings.address;
    if (frame.trailer == proto::Trailer::Right || (lan->trailersNoted & kind)) return;
    lan->trailersNoted |= kind;
    const std::string what = proto::trailerText(frame);
    LogFnV("IF", "RZ-LAN: reply %d from %u.%u.%u.%u taken with %s", frame.command,
           unsigned(lan->settings.address >> 24), unsigned(lan->settings.address >> 16 & 0xFF),
           unsigned(lan->settings.address >> 8 & 0xFF), unsigned(lan->settings.address & 0xFF), what.c_str());
}

}  // namespace

// Returns the length of the reply, or 0 when none was asked for. Failures are -1 for no
// connection, -2 when the send took nothing, -3 for a buffer too small or a failed send, -6 for a
// failed receive, and -7 for a corrupt, refusing or unmatched reply.
int RzLan_SendRecvEx(RzLan* lan, std::uint32_t flags)
{
    lan = orDefault(lan);
    lan->wError = 0;
    lan->lastSocketError = 0;
    if (RZL_CreateSocket(lan, 0) == -1) return -1;
    const bool udp = lan->udpFlag != 0;
    lan->requestLength = static_cast<std::uint32_t>(proto::packetSize(udp, lan->dataLength));
    lan->expectedReplyLength = static_cast<std::uint32_t>(proto::packetSize(udp, lan->replyDataLength));
    const std::uint8_t sent = lan->command;
    if (lan->sendBuffer && !(flags & kRzReceiveOnly)) {
        // The buffer needs one byte more than the packet: a capacity equal to requestLength is
        // refused.
        if (lan->sendCapacity < lan->requestLength + 1) {
            lan->wError = rz_msg::kTooWide;
            return -3;
        }
        const std::size_t wire = proto::seal(udp, lan->command, lan->settings.packetId,
                                             {lan->sendBuffer, lan->sendCapacity}, lan->dataLength);
        long n = lan->socket.send({lan->sendBuffer, wire});
        if (n == 0) {
            lan->lastSocketError = lan->socket.lastError();
            lan->wError = rz_msg::kSendFailed;
            return -2;
        }
        if (n < 0 && lan->socket.lastError() == platform::net::kLinkReset && !(flags & kRzNoResetRetry)) {
            RZL_CreateSocket(lan, 0);
            n = lan->socket.send({lan->sendBuffer, lan->requestLength});
        }
        if (n < 0) {
            lan->lastSocketError = lan->socket.lastError();
            if (!lan->wError) lan->wError = rz_msg::kSendFailed;
            return -3;
        }
    }
    if (!lan->receiveBuffer || lan->expectedReplyLength == 0 || (flags & kRzNoReceive)) return 0;
    bool corrupt = false;
    // Up to three packets are looked at, so that a stray one, such as a late answer to an earlier
    // command, does not fail the exchange.
    for (int i = 0; i < 3; ++i) {
        const long n = receivePacket(lan, flags);
        if (n == 0) {
            lan->lastSocketError = lan->socket.lastError();
            lan->wError = rz_msg::kReceiveFailed;
            continue;
        }
        if (n < 0) {
            lan->lastSocketError = lan->socket.lastError();
            OutputDebugStringEx("recv() failed: %d\r\n", lan->lastSocketError);
            if (!lan->wError) lan->wError = rz_msg::kReceiveFailed;
            return -6;
        }
        const proto::Decoded d = proto::decode(udp, {lan->receiveBuffer, static_cast<std::size_t>(n)});
        if (d.fault == proto::FrameFault::NoStart) {
            OutputDebugStringEx("RZL_VID - failed, not RZL_STX starting, ERR_RZL_PACKET_CORRUPT.\r\n");
            lan->wError = rz_msg::kCorrupt;
            return -7;
        }
        if (d.fault != proto::FrameFault::None) {
            // Its data cut short (or, on UDP, no zero byte): its bytes
            // cannot be read, so it is dropped and the next one read.
            OutputDebugStringEx("RZL_VID - frame dropped (fault %d).\r\n", static_cast<int>(d.fault));
            corrupt = true;
            continue;
        }
        noteTrailer(lan, d.frame);
        // Must come before the match: a refusal carries its code where the command would be, and
        // would otherwise be passed over as a reply to something else.
        if (const std::uint16_t v = proto::replyCodeMessage(d.frame.command)) {
            OutputDebugStringEx("RZL_VID - reply code %i.\r\n", d.frame.command);
            lan->wError = v;
            return -7;
        }
        // On UDP a reply with another command still counts if its data starts with a zero 16-bit
        // value, provided that a stop was sent or the reply is a status.
        bool match = (flags & kRzReceiveOnly) || d.frame.command == sent;
        if (!match && udp && (sent == proto::kStopPrinting || d.frame.command == proto::kStatus) &&
            d.frame.data.size() >= 2 && proto::get16(d.frame.data.data()) == 0) {
            match = true;
            lan->wError = 0;
        }
        if (match) {
            lan->wError = 0;
            return static_cast<int>(n);
        }
    }
    lan->wError = corrupt ? rz_msg::kCorrupt : rz_msg::kNoMatchingReply;
    return -7;
}

int RzLan_SendRecv(RzLan* lan)
{
    return RzLan_SendRecvEx(lan, 0);
}

// Returns 0 when the record's error could be turned into a message, else the raw code, with the
// last message left as it was. A code known by itself goes before the socket error.
std::uint16_t RZL_GetErrorInfo(RzLan* lan, char* ipText, std::uint16_t* messageOut)
{
    lan = orDefault(lan);
    std::uint16_t result = 0;
    const std::uint16_t code = lan->wError;
    auto isLinkNumber = [](std::uint16_t c) {
        // 40359 and 40365 lie outside these ranges.
        return c == 40070 || (c >= 40355 && c <= 40358) || (c >= 40360 && c <= 40364) || (c >= 40366 && c <= 40368);
    };
    if (code == 0) {
        lastMessage() = lan->lastSocketError ? RZL_MapSocketError(lan->lastSocketError) : 0;
    } else if (code <= 0xFF && proto::printerErrorMessage(static_cast<std::uint8_t>(code))) {
        lastMessage() = proto::printerErrorMessage(static_cast<std::uint8_t>(code));
    } else if (isLinkNumber(code) || code == rz_msg::kNoMemory || code == rz_msg::kBitsUnread ||
               code == rz_msg::kTooWide) {
        lastMessage() = code;
    } else if (lan->lastSocketError) {
        lastMessage() = RZL_MapSocketError(lan->lastSocketError);
    } else {
        result = code;
    }
    // After any message but this one the connection is dropped, so that the next exchange starts
    // on a fresh socket.
    if (lastMessage() != 0 && lastMessage() != rz_msg::kPrinterError22) RZL_CloseSocket(lan);
    if (ipText) {
        const std::uint32_t a = lan->settings.address;
        // The caller's buffer must hold 32 bytes; the longest text, with four three-digit parts,
        // takes 28 with its end.
        std::snprintf(ipText, 32, "IP Address: %d.%d.%d.%d", int(a >> 24), int(a >> 16 & 0xFF), int(a >> 8 & 0xFF),
                      int(a & 0xFF));
    }
    if (messageOut) *messageOut = lastMessage();
    return result;
}

// Fills every field even when it answers false, with defaults for missing or unusable ones. The
// port is then never 0, so the answer rests on the address: all zeros and all ones are refused.
bool RZL_LoadSettingsFnBL(RzLanSettings* s, int printerNo)
{
    const std::string text = settings::text(kSection, settingsKey(printerNo).c_str(), kDefaultSettings, 128);
    const std::size_t length = text.size();
    s->printerNo = static_cast<std::uint8_t>(length > 1 ? field(text, 0, 2, 10) : 0);
    s->packetId = static_cast<std::uint8_t>(length > 3 ? field(text, 2, 2, 10) : 0);
    const unsigned long port = length >= 10 ? field(text, 4, 5, 10) : 0;
    // Five digits can exceed a port: 70000 becomes 10000, as does 0.
    s->port = static_cast<std::uint16_t>(port && port <= 0xFFFF ? port : 10000);
    // The first octet is the highest byte: C0A8010A is 192.168.1.10.
    s->address = static_cast<std::uint32_t>(length > 8 ? field(text, 9, 8, 16) : 0);
    const unsigned long speed = length >= 20 ? field(text, 17, 3, 10) : 0;
    s->statusSpeed = static_cast<std::uint16_t>(speed ? speed : 180);
    const unsigned long window = length > 23 ? field(text, 20, 4, 10) : 0;
    s->ackWindow = static_cast<std::uint16_t>(window >= 1 && window <= 99 ? window : 20);
    // A text without this field means UDP, as does any value but 0.
    s->protocol = static_cast<std::uint16_t>(length <= 25 || field(text, 24, 2, 10) != 0 ? 1 : 0);
    return s->address != 0 && s->address != 0xFFFFFFFFu && s->port != 0;
}

// Overwrites the caller's printer number and packet id with printerNo.
void RZL_SaveSettingsFnV(RzLanSettings* s, int printerNo)
{
    s->printerNo = static_cast<std::uint8_t>(printerNo);
    s->packetId = static_cast<std::uint8_t>(printerNo);
    char value[40];
    // The widths must match the positions RZL_LoadSettingsFnBL reads. They are minimums, so a
    // status speed above 999 or a printer number above 99 would shift every field behind it.
    // Printer 2 at C0A8010A, port 9100, with speed 180, window 20 and UDP gives
    // 020209100C0A8010A180002001.
    std::snprintf(value, sizeof value, "%02d%02d%05d%08lX%03d%04d%02d", int(s->printerNo), int(s->packetId),
                  int(s->port), static_cast<unsigned long>(s->address), int(s->statusSpeed), int(s->ackWindow),
                  int(s->protocol));
    settings::write(kSection, settingsKey(printerNo).c_str(), value);
}

// An open socket is left alone and keeps its old address until it is closed.
void RZL_LoadLinkSettings(int printerNo)
{
    RzLan* lan = RZL_GetDefaultLan();
    RZL_LoadSettingsFnBL(&lan->settings, printerNo);
    lan->udpFlag = lan->settings.protocol;
}

NetworkLinkSettings loadNetworkLinkSettings(int printerNo)
{
    RzLanSettings s;
    RZL_LoadSettingsFnBL(&s, printerNo);
    return {.port = s.port, .address = s.address, .statusSpeed = s.statusSpeed, .ackWindow = s.ackWindow,
            .udp = s.protocol != 0};
}

void saveNetworkLinkSettings(const NetworkLinkSettings& link, int printerNo)
{
    RzLanSettings s;
    RZL_LoadSettingsFnBL(&s, printerNo);
    s.port = link.port;
    s.address = link.address;
    s.statusSpeed = link.statusSpeed;
    s.ackWindow = link.ackWindow;
    s.protocol = link.udp ? 1 : 0;
    RZL_SaveSettingsFnV(&s, printerNo);
}

// Works on the shared default record, which afterwards holds this printer's settings.
std::optional<std::string> networkPrinterVersion(int printerNo)
{
    RzLan* lan = RZL_GetDefaultLan();
    RZL_LoadLinkSettings(printerNo);
    if (RZL_OpenPrinterFnSW(lan) != 0) return std::nullopt;
    char reply[100] = {};
    std::uint32_t length = 0;
    const bool answered =
        RZL_SendTextCommandFnBL(lan, "getversion", 10, reply, sizeof reply, &length) == 1;
    // Closed before the answer is looked at, so that a failed command does not leave the printer
    // open.
    RZL_ClosePrinter(lan);
    if (!answered) return std::nullopt;
    // The reported length is capped at 99, so it cannot lead beyond the buffer.
    return std::string(reply, std::min<std::uint32_t>(length, sizeof reply - 1));
}

}  // namespace printengine
