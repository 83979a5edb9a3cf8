/*
 * Loads the relay library on demand and passes SCSI calls to it through function pointers.
 * InitScsiDllFnB must have bound the library before the two W95 calls reach it; until then, and
 * after UnInitScsiDllFnB, they answer kScsiNoAdapter. The methods take module_ as the sign of the
 * bound state.
 */
#include "bus_relay.h"

#include "common/yvlib.h"
#include "platform/paths.h"

#include <dlfcn.h>

namespace printengine {

namespace {

constexpr const char* kLibrary = "libBusrelay.so";

std::filesystem::path& folderOverride()
{
    static std::filesystem::path folder;
    return folder;
}

template <typename Fn>
bool lookUp(void* module, const char* name, Fn& fn)
{
    fn = reinterpret_cast<Fn>(::dlsym(module, name));
    if (!fn) LogFnV("IF", "%s: no entry %s", kLibrary, name);
    return fn != nullptr;
}

}  // namespace

std::filesystem::path busRelayFolder()
{
    if (!folderOverride().empty()) return folderOverride();
    static const std::filesystem::path own = platform::paths::moduleFolder(reinterpret_cast<const void*>(&busRelay));
    return own;
}

void setBusRelayFolder(const std::filesystem::path& folder)
{
    folderOverride() = folder;
}

bool BusRelay::InitScsiDllFnB()
{
    if (!module_) {
        const std::filesystem::path path = busRelayFolder() / kLibrary;
        // RTLD_NOW makes unresolved functions fail here rather than during a later printer
        // command.
        module_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module_) {
            LogFnV("IF", "%s cannot be loaded: %s", path.c_str(), ::dlerror());
            return false;
        }
        // One missing entry undoes the load, so a non-null module_ means that the four pointers
        // are set.
        if (!lookUp(module_, "InitScsiDllFnB", init_) || !lookUp(module_, "UnInitScsiDllFnB", uninit_) ||
            !lookUp(module_, "W95InitScsiFnUB", initPrinter_) || !lookUp(module_, "W95ExecScsiCmdFnUB", exec_)) {
            ::dlclose(module_);
            module_ = nullptr;
            return false;
        }
    }
    // Runs on each call, even when already bound; a false result here leaves the library loaded.
    return init_() == 1;
}

void BusRelay::UnInitScsiDllFnB()
{
    if (!module_) return;
    // Must come before dlclose, which may unmap the code behind the pointer.
    uninit_();
    ::dlclose(module_);
    module_ = nullptr;
    init_ = uninit_ = nullptr;
    initPrinter_ = nullptr;
    exec_ = nullptr;
}

std::uint8_t BusRelay::W95InitScsiFnUB(ScsiConfigBlock& config)
{
    return module_ ? initPrinter_(&config) : std::uint8_t{kScsiNoAdapter};
}

std::uint8_t BusRelay::W95ExecScsiCmdFnUB(ScsiCommandBlock& command)
{
    return module_ ? exec_(&command) : std::uint8_t{kScsiNoAdapter};
}

BusRelay& busRelay()
{
    // Never destroyed: the engine's unload hook still releases it.
    static BusRelay& relay = *new BusRelay;
    return relay;
}

}  // namespace printengine
