// The relay's state and roads, one set per process, over a transport the
// caller gives (the SCSI generic nodes in the library, a simulated bus in
// tests).
#pragma once

#include "platform/scsi/transport.h"
#include "scsi/busrelay.h"

#include <functional>
#include <memory>
#include <string>

namespace scsi {

// The relay's status for a transport outcome: 0 to go on to the target
// status, else the ScsiStatus the command returns.
std::uint8_t statusOf(const platform::scsi::Exchange& x);

class Relay {
public:
    using Opener = std::function<std::unique_ptr<platform::scsi::Transport>()>;
    explicit Relay(Opener opener) : opener_(std::move(opener)) {}

    std::uint8_t load();
    std::uint8_t release();
    std::uint8_t init(ScsiConfigBlock& config);
    std::uint8_t exec(ScsiCommandBlock& command);
    std::int8_t testLayer();
    std::uint8_t testCard() const { return 0; }

    std::uint8_t initStatus() const { return initStatus_; }
    std::uint16_t port() const { return port_; }
    void setIniPath(std::string path) { iniPath_ = std::move(path); }
    const std::string& iniPath() const { return iniPath_; }

private:
    bool aspiRoad() const { return (kept_.flags & 1) != 0; }
    std::uint8_t aspiExec(std::uint8_t adapter, ScsiCommandBlock& command);

    Opener opener_;
    std::unique_ptr<platform::scsi::Transport> transport_;
    std::uint8_t initStatus_ = 0;
    ScsiConfigBlock kept_{};
    std::uint16_t port_ = 0x340;
    std::string iniPath_;
};

}  // namespace scsi
