// The six exports of libBusrelay.so over the process's one relay, whose
// transport is the SCSI generic nodes as hostAccess() finds them.
#include "common/yvlib.h"
#include "relay.h"

#include <cstring>
#include <filesystem>

namespace {

scsi::Relay& relay()
{
    static scsi::Relay r([]() -> std::unique_ptr<platform::scsi::Transport> {
        // Without the generic driver there is no layer to load.
        std::error_code ec;
        const platform::scsi::HostAccess& access = platform::scsi::hostAccess();
        if (!std::filesystem::is_directory(access.sysfs / "class" / "scsi_generic", ec)) return nullptr;
        return std::make_unique<platform::scsi::SgTransport>(access);
    });
    return r;
}

// The settings file as YvLib finds it; nothing is created, and a path that
// is too long is only not kept.
__attribute__((constructor)) void findSettings()
{
    const char* path = MQLGetIniFileName();
    if (path && std::strlen(path) < 260) relay().setIniPath(path);
}

}  // namespace

extern "C" {

std::uint8_t InitScsiDllFnB(void)
{
    return relay().load();
}

std::uint8_t UnInitScsiDllFnB(void)
{
    return relay().release();
}

std::uint8_t W95InitScsiFnUB(ScsiConfigBlock* config)
{
    if (!config) return kScsiRefused;
    return relay().init(*config);
}

std::uint8_t W95ExecScsiCmdFnUB(ScsiCommandBlock* command)
{
    if (!command) return kScsiRefused;
    return relay().exec(*command);
}

std::int8_t TestAspiDriver95FnSB(void)
{
    return relay().testLayer();
}

std::uint8_t TestVelmoraBusrelayFnBL(void)
{
    return relay().testCard();
}
}
