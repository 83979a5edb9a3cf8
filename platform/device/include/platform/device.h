// Named devices for the drivers' logic: a device is opened by name, takes
// writes and answers control codes; a registry maps names to the code that
// opens them, so that the drivers run over real ports or, in tests, over
// the simulated parallel port.
#pragma once

#include "platform/channel.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::device {

struct ControlResult {
    bool ok = false;
    std::vector<std::uint8_t> out;
    std::string why;
};

class Device {
public:
    virtual ~Device() = default;
    virtual IoResult write(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout) = 0;
    virtual ControlResult control(std::uint32_t code, std::span<const std::uint8_t> in) = 0;
};

class Registry {
public:
    using Opener = std::function<std::unique_ptr<Device>()>;
    // False when the name is taken already (names compare exactly).
    bool add(const std::string& name, Opener opener);
    // The device, or null with why naming it.
    std::unique_ptr<Device> open(const std::string& name, std::string& why) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Opener> openers_;
};

// Control codes of the parallel port.
inline constexpr std::uint32_t kGetStatus = 1;  // out: the status register byte
inline constexpr std::uint32_t kReset = 2;      // pulses INIT; the data not yet taken is dropped

// A parallel port with a printer on it, in memory: the status register as
// a printer sets it, bytes taken until a set count (then BUSY stays high
// and writes time out), and a paper-out state.
class SimulatedParallelPort final : public Device {
public:
    IoResult write(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout) override;
    ControlResult control(std::uint32_t code, std::span<const std::uint8_t> in) override;

    void busyAfter(std::size_t bytes) { room_ = bytes; }
    void setPaperOut(bool out) { paperOut_ = out; }
    const std::string& received() const { return received_; }
    int resets() const { return resets_; }

private:
    std::uint8_t status() const;

    std::string received_;
    std::optional<std::size_t> room_;
    bool paperOut_ = false;
    int resets_ = 0;
};

}  // namespace platform::device
