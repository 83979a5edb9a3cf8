// What the RZ74 builds export beyond the contract: the wait dialog entry
// of their own service dialogs, and their registration at load.
#include "build.h"
#include "dialogs.h"
#include "port.h"

#include "common/yvlib.h"
#include "platform/export.h"

#include <dlfcn.h>

namespace {

// Registers the printer under the build's name with the module's handle,
// as the suite's texts expect of every loaded plug-in.
__attribute__((constructor)) void registerAtLoad()
{
    Dl_info info{};
    void* module = nullptr;
    if (::dladdr(reinterpret_cast<void*>(&registerAtLoad), &info) && info.dli_fname)
        module = ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    RegisterDLLPrinterFnV(rz74::thisBuild().registrationName, module);
    if (module) ::dlclose(module);
}

}  // namespace

extern "C" {

// link: the port's record, as the service dialogs hand it on.
WMS_EXPORT std::int32_t YvPrWaitJobEnd(void* link, std::uint32_t, void* owner)
{
    return rz74::waitJobEnd(static_cast<rz74::Port*>(link), owner);
}

}  // extern "C"
