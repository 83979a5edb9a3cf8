// Port I/O for the drivers: 8, 16 and 32-bit reads and writes at a port
// address, and taking the port for a request. Three back ends: simulated
// hardware on port ranges; a real parallel port through ppdev (its three
// registers at base + 0, 1, 2), whose ioctl calls go through a seam; and a
// PCI card's own I/O ranges through its sysfs resource files, nothing
// outside them. Nothing here needs root or a kernel module: the files and
// nodes need only the access rights an administrator grants.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::device {

enum class Width : std::uint8_t { Byte = 1, Word = 2, Dword = 4 };

// How taking the port ended: taken, refused by its owner, or not given
// within the wait (the request has been withdrawn).
enum class Claim { Taken, Refused, NotInTime };

class PortIo {
public:
    virtual ~PortIo() = default;
    virtual std::uint32_t in(std::uint32_t port, Width width) = 0;
    virtual void out(std::uint32_t port, Width width, std::uint32_t value) = 0;
    // True when every byte of the access lies in a range this back end
    // may touch; callers refuse the rest before any access.
    virtual bool covers(std::uint32_t port, Width width) const = 0;
    // Takes the port for one request, waiting at most `wait`.
    virtual Claim claim(std::chrono::milliseconds wait) = 0;
    virtual void release() = 0;

    std::uint8_t in8(std::uint32_t port) { return static_cast<std::uint8_t>(in(port, Width::Byte)); }
    void out8(std::uint32_t port, std::uint8_t v) { out(port, Width::Byte, v); }
    void out16(std::uint32_t port, std::uint16_t v) { out(port, Width::Word, v); }
};

// A piece of simulated hardware on a port range: offsets from its base.
class PortDevice {
public:
    virtual ~PortDevice() = default;
    virtual std::uint32_t read(std::uint32_t offset, Width width) = 0;
    virtual void write(std::uint32_t offset, Width width, std::uint32_t value) = 0;
    // The port was given back: the end of one driver request.
    virtual void released() {}
};

class SimulatedPorts final : public PortIo {
public:
    void attach(std::uint32_t base, std::uint32_t span, std::shared_ptr<PortDevice> device);
    std::uint32_t in(std::uint32_t port, Width width) override;
    void out(std::uint32_t port, Width width, std::uint32_t value) override;
    bool covers(std::uint32_t port, Width width) const override;
    Claim claim(std::chrono::milliseconds wait) override;
    void release() override;

    void setClaimAnswer(Claim a) { answer_ = a; }
    int claims() const { return claims_; }
    int releases() const { return releases_; }
    std::chrono::milliseconds lastWait() const { return lastWait_; }
    // Accesses outside every range: a driver's fault, counted for tests.
    int strayAccesses() const { return stray_; }

private:
    struct Range {
        std::uint32_t base, span;
        std::shared_ptr<PortDevice> device;
    };
    const Range* find(std::uint32_t port, Width width) const;
    std::vector<Range> ranges_;
    Claim answer_ = Claim::Taken;
    int claims_ = 0, releases_ = 0, stray_ = 0;
    std::chrono::milliseconds lastWait_{0};
};

// The ioctl call of a back end; tests answer it with simulated hardware.
using IoctlSeam = std::function<int(int fd, unsigned long request, void* argument)>;
IoctlSeam systemIoctl();

// A parallel port through /dev/parportN: data +0, status +1, control +2
// of the base the caller gives.
class PpdevPort final : public PortIo {
public:
    PpdevPort(std::uint32_t base, IoctlSeam ioctl) : base_(base), ioctl_(std::move(ioctl)) {}
    ~PpdevPort() override;
    PpdevPort(const PpdevPort&) = delete;
    PpdevPort& operator=(const PpdevPort&) = delete;
    bool open(const std::filesystem::path& node, std::string& why);

    std::uint32_t in(std::uint32_t port, Width width) override;
    void out(std::uint32_t port, Width width, std::uint32_t value) override;
    bool covers(std::uint32_t port, Width width) const override;
    Claim claim(std::chrono::milliseconds wait) override;
    void release() override;

private:
    std::uint32_t base_;
    IoctlSeam ioctl_;
    int fd_ = -1;
    bool claimed_ = false;
};

// One base address register as sysfs gives it in the function's
// "resource" file: start, end, flags (0x100 an I/O range).
struct PciResource {
    std::uint64_t start = 0, end = 0, flags = 0;
    bool io() const { return (flags & 0x100) != 0; }
};

struct PciFunction {
    std::filesystem::path dir;         // .../bus/pci/devices/0000:BB:DD.F
    std::uint32_t bus = 0, slot = 0;   // slot: device in bits 0-4, function in bits 5-7
    std::vector<std::uint8_t> config;  // the configuration header as read (empty: unreadable)
    std::vector<PciResource> resources;
};

// The first function (by bus, device, function) with the vendor and device
// id under sysfsRoot/bus/pci/devices; nothing when there is none.
std::optional<PciFunction> findPciFunction(const std::filesystem::path& sysfsRoot, std::uint16_t vendor,
                                           std::uint16_t device);

// A card's I/O ranges through its resourceN files; ports are the bus
// addresses of the resource file's ranges.
class PciResourcePorts final : public PortIo {
public:
    PciResourcePorts() = default;
    ~PciResourcePorts() override;
    PciResourcePorts(const PciResourcePorts&) = delete;
    PciResourcePorts& operator=(const PciResourcePorts&) = delete;
    // Opens the I/O ranges of the function; false with why when one of
    // them cannot be opened.
    bool open(const PciFunction& function, std::string& why);

    std::uint32_t in(std::uint32_t port, Width width) override;
    void out(std::uint32_t port, Width width, std::uint32_t value) override;
    bool covers(std::uint32_t port, Width width) const override;
    Claim claim(std::chrono::milliseconds) override { return Claim::Taken; }
    void release() override {}

private:
    struct Open {
        PciResource range;
        int fd;
    };
    const Open* find(std::uint32_t port, Width width) const;
    std::vector<Open> open_;
};

}  // namespace platform::device
