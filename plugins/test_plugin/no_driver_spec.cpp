// A broken plug-in: it names its model but cannot say how many it serves,
// so no host may keep it.
#include "printengine/plugin_entries.h"

#include <cstring>

extern "C" __attribute__((visibility("default"))) uint32_t YvPrGetPrinterSpec(YvPrPrinterSpec* spec, uint32_t)
{
    if (!spec) return sizeof(YvPrPrinterSpec);
    spec->typeId = 259;
    std::strcpy(spec->name, "broken");
    return sizeof(YvPrPrinterSpec);
}
