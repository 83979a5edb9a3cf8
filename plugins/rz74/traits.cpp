/*
 * Copies one build row into the traits record handed to the contract; the contrast alone comes
 * from the caller, and fields the row has no value for are written as zero.
 */
#include "traits.h"

#include "texts.h"

namespace rz74 {

plugins::PlugInTraits traitsOf(const Build& b, std::uint16_t contrast)
{
    plugins::PlugInTraits t{};
    t.typeId = b.typeId;
    t.displayName = b.displayName;
    t.registrationName = b.registrationName;
    t.dpi = b.dpi;
    // The type field holds 16 bits, so a typeId above 65535 would lose its upper bits; the default
    // condition narrows it the same way, keeping both numbers equal.
    t.printData = YvPrPrintData{.type = static_cast<std::uint16_t>(b.typeId),
                                .port = 0,
                                .density = b.density,
                                .lowestSpeed = b.lowestSpeed,
                                .highestSpeed = b.highestSpeed,
                                .largestWidth = b.largestWidth,
                                .largestLength = b.largestLength,
                                .flags = 0,
                                .address = 0,
                                .printerNo = 0,
                                .extra = 0};
    t.defaultCondition = PrintCondition{};
    t.defaultCondition.type = static_cast<std::uint16_t>(b.typeId);
    t.defaultCondition.speed = b.defaultSpeed;
    t.defaultCondition.contrast = contrast;
    t.defaultCondition.option = 0x4;
    t.ownText = ownText;
    return t;
}

}  // namespace rz74
