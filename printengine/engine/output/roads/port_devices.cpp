#include "port_devices.h"

#include "common/yvlib.h"
#include "platform/paths.h"
#include "printengine/protocols/portprn/link.h"

#include <dlfcn.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace printengine {
namespace dev = platform::device;
namespace {

// The entry a driver library exports: makes its devices in the manager and
// answers the completion status (0 success).
using DriverEntryFn = std::uint32_t (*)(dev::IoManager*);

std::filesystem::path& folderOverride()
{
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path driverFolder()
{
    if (!folderOverride().empty()) return folderOverride();
    static const std::filesystem::path own =
        platform::paths::moduleFolder(reinterpret_cast<const void*>(&StartDriverServiceFnBL));
    return own;
}

// The library stays loaded for the process: its devices live in the
// engine's manager and run its code.
bool loadDriverLibrary(const std::string& name)
{
    const std::filesystem::path path = driverFolder() / ("lib" + name + ".so");
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        LogFnV("IF", "%s cannot be loaded: %s", path.c_str(), ::dlerror());
        return false;
    }
    auto entry = reinterpret_cast<DriverEntryFn>(::dlsym(module, "DriverEntry"));
    if (!entry) {
        LogFnV("IF", "%s has no DriverEntry", path.c_str());
        ::dlclose(module);
        return false;
    }
    const std::uint32_t status = entry(&driverIo());
    if (status != 0) LogFnV("IF", "%s: DriverEntry answered 0x%08X", path.c_str(), unsigned(status));
    return status == 0;
}

DriverLoader& loader()
{
    static DriverLoader l = loadDriverLibrary;
    return l;
}

PortSleeper& sleeper()
{
    static PortSleeper s = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    return s;
}

const char* deviceOf(const char* service)
{
    return std::strcmp(service, kRz53sService) == 0 ? kRz53sDevice : kYvRzPciDevice;
}

bool deviceThere(const char* path)
{
    for (const std::string& link : driverIo().links())
        if (link == path || dev::programName(link) == path) return true;
    return false;
}

}  // namespace

PortState& portState()
{
    static PortState& state = *new PortState;
    return state;
}

void SetPortMsgFnV(unsigned index, std::uint16_t options)
{
    portState().PortMsgUW = protocols::portprn::statusMessage(index, options);
}

dev::IoManager& driverIo()
{
    static dev::IoManager& io = *new dev::IoManager;
    return io;
}

std::unique_ptr<dev::Handle> openDriverDevice(const char* path)
{
    dev::NtStatus status = 0;
    return driverIo().open(path, status);
}

void setDriverLoader(DriverLoader l)
{
    loader() = l ? std::move(l) : DriverLoader(loadDriverLibrary);
}

void setDriverFolder(const std::filesystem::path& folder)
{
    folderOverride() = folder;
}

int StartDriverServiceFnBL(const char* name)
{
    const char* device = deviceOf(name);
    if (deviceThere(device)) return 1;
    return loader()(name) && deviceThere(device) ? 1 : 0;
}

void setPortSleeper(PortSleeper s)
{
    sleeper() = s ? std::move(s) : [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

void portSleep(int milliseconds)
{
    sleeper()(milliseconds);
}

}  // namespace printengine
