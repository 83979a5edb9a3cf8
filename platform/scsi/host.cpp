#include "platform/scsi/transport.h"

namespace platform::scsi {

HostAccess& hostAccess()
{
    static HostAccess access;
    return access;
}

}  // namespace platform::scsi
