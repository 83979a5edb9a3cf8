#include "build.h"

#include <cstring>

#ifndef RZ74_BUILD
#error "each build of the RZ74 plug-in names its row of the build table"
#endif

namespace rz74 {
namespace {

using printengine::protocols::rz74::head12;
using printengine::protocols::rz74::head24;

// What a head gives every build that carries it.
struct HeadFacts {
    std::uint16_t dpi, density;
    std::uint16_t highestSpeed;
    std::uint16_t largestWidth, largestLength;
    std::uint16_t defaultSpeed;
    const HeadModel& head;
};

// What is a build's own: its names and its link.
struct Identity {
    const char* library;
    std::uint32_t typeId;
    const char* displayName;
    const char* registrationName;
    const char* section;
    Carrier carrier;
    bool creationLock = false;
};

// The base every build shares, completed by its head and its identity.
Build row(const HeadFacts& h, const Identity& id)
{
    return {.library = id.library,
            .typeId = id.typeId,
            .displayName = id.displayName,
            .registrationName = id.registrationName,
            .section = id.section,
            .dpi = h.dpi,
            .density = h.density,
            .lowestSpeed = 70,
            .highestSpeed = h.highestSpeed,
            .largestWidth = h.largestWidth,
            .largestLength = h.largestLength,
            .defaultSpeed = h.defaultSpeed,
            .head = h.head,
            .carrier = id.carrier,
            .creationLock = id.creationLock,
            .settingsCaption = "RZ-74Sの設定"};
}

const HeadFacts kTwelveDots = {.dpi = 300,
                               .density = 120,
                               .highestSpeed = 200,
                               .largestWidth = 1280,
                               .largestLength = 5000,
                               .defaultSpeed = 150,
                               .head = head12()};
const HeadFacts kTwentyFourDots = {.dpi = 600,
                                   .density = 240,
                                   .highestSpeed = 100,
                                   .largestWidth = 1120,
                                   .largestLength = 2500,
                                   .defaultSpeed = 100,
                                   .head = head24()};

const Build kBuilds[] = {
    row(kTwelveDots, {.library = "YVPRRZ74S",
                      .typeId = 259,
                      .displayName = "RZ-74S (12dot, LAN Type)",
                      .registrationName = "RZ74S",
                      .section = "RZ74SE Info",
                      .carrier = Carrier::Lan,
                      .creationLock = true}),
    row(kTwentyFourDots, {.library = "YVPRRZ74S24",
                          .typeId = 268,
                          .displayName = "RZ-74S (24dot, LAN Type)",
                          .registrationName = "RZ74S24",
                          .section = "RZ74S24 Info",
                          .carrier = Carrier::LanSimple}),
    row(kTwelveDots, {.library = "YVPRRZ74SUSB",
                      .typeId = 265,
                      .displayName = "RZ-74S (12dot, USB Type)",
                      .registrationName = "RZ74SUSB",
                      .section = "RZ74SUSB Info",
                      .carrier = Carrier::Usb}),
    row(kTwentyFourDots, {.library = "YVPRRZ74SUSB24",
                          .typeId = 269,
                          .displayName = "RZ-74S (24dot, USB Type)",
                          .registrationName = "RZ74SUSB24",
                          .section = "RZ74SUSB24 Info",
                          .carrier = Carrier::Usb}),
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
