// What the RZ74 builds export beyond the contract: the wait dialog entry
// of their own service dialogs.
#include "build.h"
#include "dialogs.h"
#include "port.h"

#include "platform/export.h"

extern "C" {

// link: the port's record, as the service dialogs hand it on.
WMS_EXPORT std::int32_t YvPrWaitJobEnd(void* link, std::uint32_t, void* owner)
{
    return rz74::waitJobEnd(static_cast<rz74::Port*>(link), owner);
}

}  // extern "C"
