#include "build.h"

#include <cstring>

#ifndef RZ74_BUILD
#error "each build of the RZ74 plug-in names its row of the build table"
#endif

namespace rz74 {
namespace {

using printengine::protocols::rz74::head12;
using printengine::protocols::rz74::head24;

const Build kBuilds[] = {
    {.library = "YVPRRZ74S",
     .typeId = 259,
     .displayName = "RZ-74S (12dot, LAN Type)",
     .registrationName = "RZ74S",
     .section = "RZ74SE Info",
     .dpi = 300,
     .density = 120,
     .lowestSpeed = 70,
     .highestSpeed = 200,
     .largestWidth = 1280,
     .largestLength = 5000,
     .defaultSpeed = 150,
     .head = head12(),
     .carrier = Carrier::Lan,
     .creationLock = true,
     .settingsCaption = "RZ-74Sの設定"},
    {.library = "YVPRRZ74S24",
     .typeId = 268,
     .displayName = "RZ-74S (24dot, LAN Type)",
     .registrationName = "RZ74S24",
     .section = "RZ74S24 Info",
     .dpi = 600,
     .density = 240,
     .lowestSpeed = 70,
     .highestSpeed = 100,
     .largestWidth = 1120,
     .largestLength = 2500,
     .defaultSpeed = 100,
     .head = head24(),
     .carrier = Carrier::LanSimple,
     .creationLock = false,
     .settingsCaption = "RZ-74Sの設定"},
    {.library = "YVPRRZ74SUSB",
     .typeId = 265,
     .displayName = "RZ-74S (12dot, USB Type)",
     .registrationName = "RZ74SUSB",
     .section = "RZ74SUSB Info",
     .dpi = 300,
     .density = 120,
     .lowestSpeed = 70,
     .highestSpeed = 200,
     .largestWidth = 1280,
     .largestLength = 5000,
     .defaultSpeed = 150,
     .head = head12(),
     .carrier = Carrier::Usb,
     .creationLock = false,
     .settingsCaption = "RZ-74Sの設定"},
    {.library = "YVPRRZ74SUSB24",
     .typeId = 269,
     .displayName = "RZ-74S (24dot, USB Type)",
     .registrationName = "RZ74SUSB24",
     .section = "RZ74SUSB24 Info",
     .dpi = 600,
     .density = 240,
     .lowestSpeed = 70,
     .highestSpeed = 100,
     .largestWidth = 1120,
     .largestLength = 2500,
     .defaultSpeed = 100,
     .head = head24(),
     .carrier = Carrier::Usb,
     .creationLock = false,
     .settingsCaption = "RZ-74Sの設定"},
};

}  // namespace

std::span<const Build> buildTable()
{
    return kBuilds;
}

const Build& thisBuild()
{
    static const Build& row = []() -> const Build& {
        for (const Build& b : kBuilds)
            if (std::strcmp(b.library, RZ74_BUILD) == 0) return b;
        return kBuilds[0];
    }();
    return row;
}

}  // namespace rz74
