// TCP client for network printers: connect, write and read, each with a
// time-out of its own, so that a printer that is off or stops answering
// costs the caller one time-out and never a hang.
#pragma once

#include "platform/channel.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

namespace platform::net {

class TcpClient final : public Channel {
public:
    TcpClient() = default;
    ~TcpClient() override { close(); }
    TcpClient(TcpClient&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    TcpClient& operator=(TcpClient&& other) noexcept;
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    // host: a numeric IPv4 or IPv6 address or a name the resolver knows.
    // An open connection is closed first. Each address the name gives is
    // tried in turn within the one time-out.
    IoResult connect(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout);
    // The same, holding creation while the socket is made (never while it
    // connects), for callers that serialise socket creation process-wide.
    IoResult connect(const std::string& host, std::uint16_t port, std::chrono::milliseconds timeout,
                     std::mutex* creation);
    IoResult write(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout) override;
    IoResult read(std::span<std::uint8_t> into, std::chrono::milliseconds timeout) override;
    void close();

    bool isOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace platform::net
