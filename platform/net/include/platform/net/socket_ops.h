// One blocking IPv4 socket to one printer, TCP or connected UDP, with the
// operations the label printer links need: a connect bounded by a time-out,
// send and receive time-outs, the bytes waiting, draining them, and an
// orderly close. Failures are told as the link numbers the printer roads
// map to their messages (errno mapped in one table).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::net {

// The link numbers a printer road reports.
inline constexpr int kLinkReset = 10054;     // the peer reset the connection
inline constexpr int kLinkTimedOut = 10060;  // no answer within the time-out
inline constexpr int kLinkRefused = 10061;   // nothing listens at the port

// The link number of an errno value (0 stays 0); an errno the table does
// not list keeps its own value, which the roads report as a socket error.
int linkErrorOf(int errnoValue);

class LinkSocket {
public:
    enum class Kind { Stream, Datagram };

    LinkSocket() = default;
    ~LinkSocket() { abandon(); }
    LinkSocket(const LinkSocket&) = delete;
    LinkSocket& operator=(const LinkSocket&) = delete;

    // Makes the socket and connects it to address:port (IPv4, host order)
    // within timeoutMs; a datagram socket is connected too, so that only
    // the printer's datagrams arrive. An open socket is abandoned first.
    // 0, or the link number of the failure (the socket is then closed).
    int open(Kind kind, std::uint32_t address, std::uint16_t port, int timeoutMs);
    // 0, or the link number of the failure.
    int setTimeouts(int receiveMs, int sendMs);
    // Bytes sent or received; -1 with lastError() telling why. A receive
    // of 0 on a stream means the peer closed it.
    long send(std::span<const std::uint8_t> data);
    long receive(std::span<std::uint8_t> into);
    // Bytes waiting to be received; -1 on error.
    long pendingBytes() const;
    // Receives and drops what is waiting, into a scratch buffer of 16 bytes
    // per call (datagrams longer than that are dropped whole).
    void drain();
    // Orderly close: a stream shuts its sending side, reads until the peer
    // closes (or a receive fails, bounded by the time-outs), then closes.
    // Returns 0, or the link number when the close itself failed.
    int closeOrderly();
    // Closes at once.
    void abandon();

    bool isOpen() const { return fd_ >= 0; }
    Kind kind() const { return kind_; }
    int lastError() const { return error_; }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
    Kind kind_ = Kind::Stream;
    int error_ = 0;
};

}  // namespace platform::net
