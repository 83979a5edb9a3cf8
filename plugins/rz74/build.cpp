#include "build.h"

#include "printengine/protocols/rz53/codes.h"
#include "printengine/protocols/rz53/params.h"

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
    LanRules lan = {};
};

using namespace std::chrono_literals;

// The 12 dot/mm LAN build tries five times, spaces every connect 100 ms
// after the last close and makes its sockets one at a time process-wide.
constexpr LanRules kPatientLan{.attempts = 5, .spacing = 100ms, .creationLock = true};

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
            .lan = id.lan,
            .settingsCaption = "RZ-74Sの設定",
            .dialogKey = "RZ74S",
            .family = Family::Rz74};
}

// The RZ53RSE V2: 8 dots/mm, 80 mm wide, 70-150 mm/s, over TCP alone; one
// 5000 ms connect, the command connection spaced 50 ms after its close, its
// own code numbers for the replies.
Build rz53Row()
{
    Build b = row({.dpi = 200,
                   .density = 80,
                   .highestSpeed = 150,
                   .largestWidth = 800,
                   .largestLength = 5000,
                   .defaultSpeed = 100,
                   .head = printengine::protocols::rz53::imageHead()},
                  {.library = "YVPRRZ53RSEV2",
                   .typeId = 258,
                   .displayName = "RZ-53RSe (8dot, LAN Type)-Ver2.0",
                   .registrationName = "RZ53RSEV2",
                   .section = "RZ53RSeV2 Info",
                   .carrier = Carrier::LanSimple,
                   .lan = {.attempts = 1,
                           .spacing = 50ms,
                           .spaceCommandOnly = true,
                           .matches = printengine::protocols::rz53::RzReplyMatches,
                           .silenceIsATry = true}});
    b.settingsCaption = "プリンタRZ-53RSeの設定";
    b.dialogKey = "RZ53RSEV2";
    b.family = Family::Rz53;
    return b;
}

// Made on first use: the printer registers itself from a load-time
// constructor, which may run before this file's own initialisers.
std::span<const Build> builds()
{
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
    static const Build table[] = {
        row(kTwelveDots, {.library = "YVPRRZ74S",
                          .typeId = 259,
                          .displayName = "RZ-74S (12dot, LAN Type)",
                          .registrationName = "RZ74S",
                          .section = "RZ74SE Info",
                          .carrier = Carrier::Lan,
                          .lan = kPatientLan}),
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
        rz53Row(),
    };
    return table;
}

}  // namespace

std::span<const Build> buildTable()
{
    return builds();
}

const Build& thisBuild()
{
    static const Build& row = []() -> const Build& {
        for (const Build& b : builds())
            if (std::strcmp(b.library, RZ74_BUILD) == 0) return b;
        return builds()[0];
    }();
    return row;
}

}  // namespace rz74
