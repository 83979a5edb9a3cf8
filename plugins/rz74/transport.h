// The link to one port's printer behind three operations (open, exchange,
// close) on two connections: the command connection, which carries every
// request and its reply, and the status connection, on which the printer
// reports progress. LAN builds use TCP (or UDP) to ports 10000 and 10001;
// USB builds use the printer-class node of the printer with the port's
// serial number, for both.
#pragma once

#include "plugins/contract.h"

#include "platform/channel.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rz74 {

using plugins::LinkResult;

enum class Which { Command = 0, Status = 1 };

// Exchange flags.
inline constexpr int kNoSend = 1, kNoReceive = 2, kNoReconnect = 4;

// Exchange results below 0.
inline constexpr int kOpenFailed = -1, kSentNothing = -2, kSendFailed = -3, kReceiveFailed = -6, kNoMatch = -7;

// The socket error numbers the connection errors show as their detail.
inline constexpr std::uint32_t kTimedOut = 10060, kRefused = 10061, kReset = 10054;

// Where a port's printer is, from its settings.
struct Target {
    std::uint32_t address = 0;  // IPv4, host order
    std::uint16_t commandPort = 10000, statusPort = 10001;
    bool udp = false;
    int usbSerial = 0;
};

class Transport {
public:
    virtual ~Transport() = default;
    // A new target closes what is open.
    virtual void retarget(const Target& target) = 0;
    virtual const Target& target() const = 0;
    // fresh closes an open connection first.
    virtual LinkResult open(Which which, bool fresh) = 0;
    // The reply's length (> 0), 0 when nothing was to be received, or one
    // of the results below 0 with the port's error in r. Without kNoSend
    // only a reply that answers the request counts (three tries).
    virtual int exchange(int flags, Which which, std::string_view request, std::string& reply, std::size_t replySize,
                         LinkResult& r) = 0;
    virtual void close(Which which) = 0;
    void closeAll()
    {
        close(Which::Command);
        close(Which::Status);
    }
    virtual bool isOpen(Which which) const = 0;
    virtual void setTimeout(Which which, std::chrono::milliseconds timeout) = 0;
    // Discards what the connection holds unread.
    virtual void drain(Which which) = 0;
};

// One reply from a byte channel into out (at most size bytes): a whole
// frame, which a stream may deliver in pieces (bytes past it stay in
// pending); with any set, whatever arrives first and what follows at once
// (a burst of progress reports).
platform::IoResult receiveReply(platform::Channel& channel, std::string& pending, std::string& out, std::size_t size,
                                bool any, std::chrono::milliseconds wait);

// How a build's LAN link connects and judges replies.
struct LanRules {
    int attempts = 1;                     // 5: growing waits from 1500 ms, 1000 ms apart
    std::chrono::milliseconds spacing{};  // the least time from a close to the next connect
    bool spaceCommandOnly = false;        // only the command connection waits, only its close counts
    bool creationLock = false;            // sockets made one at a time process-wide
    // Whether a reply answers the request (the build's code numbers).
    bool (*matches)(std::string_view requestPayload, std::string_view replyPayload) = nullptr;
    // A receive that brings nothing counts as one of the three tries, and
    // three tries without the answer are always 60302.
    bool silenceIsATry = false;
};
std::unique_ptr<Transport> makeLanTransport(const LanRules& rules);
// USB nodes are looked up below sysfs and the device folder (WMS_USB_SYSFS
// and WMS_USB_DEV override /sys and /dev/usb, for a tree made by tests).
std::unique_ptr<Transport> makeUsbTransport();

}  // namespace rz74
