// Every build registers its printer with the suite's texts at load.
#include "build.h"

#include "common/yvlib.h"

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
