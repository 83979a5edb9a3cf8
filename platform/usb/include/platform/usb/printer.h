// USB printers through the kernel's printer class driver (/dev/usb/lp*):
// the device is a byte channel both ways, plus the port status byte the
// driver keeps (paper out, selected, no error), and the simulated printer
// the tests and the port roads' tests use in its place.
#pragma once

#include "platform/channel.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::usb {

// The status byte as the printer class driver reports it (LPGETSTATUS),
// the bits of a parallel port's status register.
struct PortStatus {
    std::uint8_t raw = 0;
    bool paperOut() const { return raw & 0x20; }
    bool selected() const { return raw & 0x10; }
    bool error() const { return !(raw & 0x08); }  // the line is active low
};

class UsbPrinter final : public Channel {
public:
    UsbPrinter() = default;
    ~UsbPrinter() override { close(); }
    UsbPrinter(const UsbPrinter&) = delete;
    UsbPrinter& operator=(const UsbPrinter&) = delete;

    // Opens the device for this process alone (an exclusive flock, so two
    // jobs never interleave their bytes). An open device is closed first.
    IoResult open(const std::string& device);
    IoResult write(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout) override;
    IoResult read(std::span<std::uint8_t> into, std::chrono::milliseconds timeout) override;
    // Nothing when the device is no printer-class device or not open.
    std::optional<PortStatus> status() const;
    void close();
    bool isOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// A printer that takes bytes and answers requests, in memory. It can take
// only so many bytes before it stalls (a full buffer), and then the writer
// times out with what was taken.
class SimulatedUsbPrinter final : public Channel {
public:
    IoResult write(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout) override;
    IoResult read(std::span<std::uint8_t> into, std::chrono::milliseconds timeout) override;

    // When the bytes received so far end with request, reply is queued.
    void answer(const std::string& request, const std::string& reply) { answers_[request] = reply; }
    void stallAfter(std::size_t bytes) { room_ = bytes; }
    void unplug() { plugged_ = false; }
    PortStatus status() const { return status_; }
    void setStatus(PortStatus s) { status_ = s; }
    const std::string& received() const { return received_; }

private:
    std::string received_;
    std::deque<std::uint8_t> pending_;
    std::map<std::string, std::string> answers_;
    std::optional<std::size_t> room_;
    bool plugged_ = true;
    PortStatus status_{.raw = 0x18};  // selected, no error
};

}  // namespace platform::usb
