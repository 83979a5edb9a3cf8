// A printer on a parallel port as a byte channel through ppdev, in the
// IEEE 1284 modes the printer roads name by their masks (write: 2
// compatibility, 256 ECP; read: 4 nibble, 16 byte, 256 ECP): written in
// the write mode, read after negotiating the read mode, and back. The
// ports whose printer gave the kernel its IEEE 1284 device ID are listed
// from /proc/sys/dev/parport.
#pragma once

#include "platform/channel.h"
#include "platform/device/ports.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::device {

namespace ieee1284 {
inline constexpr std::uint16_t Compatibility = 2, Nibble = 4, Byte = 16, EcpHardware = 256;
}  // namespace ieee1284
// The port driver's mode for a mask; nothing for a mask it has no mode for.
std::optional<int> ppdevMode(std::uint16_t mask);

struct ModeMasks {
    std::uint16_t read = 0;
    std::uint16_t write = 0;
};

class ParallelChannel final : public Channel {
public:
    explicit ParallelChannel(IoctlSeam ioctl = systemIoctl()) : ioctl_(std::move(ioctl)) {}
    ~ParallelChannel() override;
    ParallelChannel(const ParallelChannel&) = delete;
    ParallelChannel& operator=(const ParallelChannel&) = delete;

    // Opens and claims the port; false with why.
    bool open(const std::filesystem::path& node, std::string& why);
    // The modes offered: granted as given, or nothing when the port driver
    // refuses one (masks 0: the port's plain compatibility and nibble modes).
    std::optional<ModeMasks> negotiate(ModeMasks wanted);
    // The modes the port starts in.
    static ModeMasks defaults() { return {ieee1284::Nibble, ieee1284::Compatibility}; }

    IoResult write(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout) override;
    IoResult read(std::span<std::uint8_t> into, std::chrono::milliseconds timeout) override;
    void close();

private:
    bool setMode(int mode);
    void setTimeout(std::chrono::milliseconds timeout);
    IoctlSeam ioctl_;
    int fd_ = -1;
    bool claimed_ = false;
    ModeMasks modes_ = defaults();
};

struct ParallelPortId {
    std::string node;      // devRoot/parportN
    std::string deviceId;  // "MODEL:...;MANUFACTURER:...;" as the autoprobe gave it
};
// The ports with a printer that told its device ID.
std::vector<ParallelPortId> parallelPortIds(const std::filesystem::path& procRoot = "/proc",
                                            const std::filesystem::path& devRoot = "/dev");

}  // namespace platform::device
