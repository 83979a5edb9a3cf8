// A UDP link to one printer: bound to a local port of the caller's choice
// (no address reuse, so no other process shares the port) and connected,
// so that only datagrams from the printer's address and port arrive.
#pragma once

#include "platform/channel.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace platform::net {

class UdpLink final : public Channel {
public:
    UdpLink() = default;
    ~UdpLink() override { close(); }
    UdpLink(const UdpLink&) = delete;
    UdpLink& operator=(const UdpLink&) = delete;

    // address: IPv4 in host order. localPort 0 lets the system choose.
    IoResult open(std::uint32_t address, std::uint16_t port, std::uint16_t localPort);
    // One datagram of the whole data.
    IoResult write(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout) override;
    // One datagram, cut to into.size().
    IoResult read(std::span<std::uint8_t> into, std::chrono::milliseconds timeout) override;
    void close();
    bool isOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace platform::net
