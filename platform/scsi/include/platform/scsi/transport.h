// The SCSI transport of the relay: one command to a target on an adapter
// (host), with its data one way, 14 bytes of sense and the host and target
// statuses as the SCSI generic driver reports them. The SG_IO back end
// finds the generic nodes in sysfs and makes its ioctl calls through a
// seam, so that tests can answer them with a simulated target.
#pragma once

#include "platform/export.h"
#include "platform/scsi.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

namespace platform::scsi {

inline constexpr std::size_t kSenseLength = 14;

// Host statuses of the generic driver (the kernel's DID_ values).
enum HostStatus : std::uint8_t {
    kHostOk = 0x00,
    kHostNoConnect = 0x01,
    kHostBusBusy = 0x02,
    kHostTimeOut = 0x03,
    kHostBadTarget = 0x04,
    kHostAbort = 0x05,
    kHostParity = 0x06,
    kHostError = 0x07,
    kHostReset = 0x08,
    kHostBadInterrupt = 0x09,
};

struct Exchange {
    std::uint8_t adapter = 0, target = 0;
    std::span<const std::uint8_t> cdb;
    Direction direction = Direction::None;
    std::span<std::uint8_t> data;
    std::array<std::uint8_t, kSenseLength> sense{};
    std::uint8_t hostStatus = kHostOk;
    std::uint8_t driverStatus = 0;
    std::uint8_t targetStatus = 0;
    int error = 0;  // errno when the call itself failed (no node, no access)
};

class Transport {
public:
    virtual ~Transport() = default;
    // The adapter numbers present, lowest first.
    virtual std::vector<std::uint8_t> adapters() = 0;
    virtual void execute(Exchange& exchange) = 0;
};

using IoctlSeam = std::function<int(int fd, unsigned long request, void* argument)>;

// Where the generic nodes are looked for and how they are called: the
// system's by default; tests point it at a tree and a seam of their own.
// One per process, shared with the relay library.
struct HostAccess {
    std::filesystem::path sysfs = "/sys";
    std::filesystem::path dev = "/dev";
    IoctlSeam ioctl;  // empty: the system call
};
WMS_EXPORT HostAccess& hostAccess();

struct SgNode {
    std::uint32_t host = 0, channel = 0, target = 0, lun = 0;
    std::filesystem::path node;
};
// sysfs/class/scsi_generic/sgN, whose "device" names H:C:T:L.
std::vector<SgNode> findSgNodes(const HostAccess& access);

class SgTransport final : public Transport {
public:
    explicit SgTransport(HostAccess access);
    std::vector<std::uint8_t> adapters() override;
    void execute(Exchange& exchange) override;

private:
    HostAccess access_;
    std::vector<SgNode> nodes_;
};

}  // namespace platform::scsi
