/*
 * Keeps the print condition in one section of the settings file, supplies the starting values for
 * a printer type, and tells whether a type offers two extra dialog items. Types from 256 up belong
 * to plug-ins, which are asked through YvPrIoControl, while lower types are answered from the
 * fixed lists here. Loading and saving must agree on the keys, since the QKD types keep one field
 * under a second name.
 */
#include "conditions.h"

#include "output_state.h"
#include "plugin_host.h"
#include "settings.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

namespace printengine {
namespace {

constexpr const char* kSection = "Print Condition";
constexpr std::uint16_t kOptionBit2 = 0x4;

bool isOneOf(std::uint16_t type, std::initializer_list<std::uint16_t> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The record and its binding are tested before the entry, so a null or unbound record answers
// false and is not followed.
bool hasIoControl(const PrinterPlugIn* p)
{
    return p && p->bound() && p->entries.YvPrIoControl;
}

bool isQkd(std::uint16_t type)
{
    return type == 14 || type == 16;
}

// A stored "any Windows printer" is the Windows-printer plug-in's type.
std::uint16_t storedType(std::int32_t value)
{
    // Other values are cut to 16 bits, so a stored 65537 comes back as type 1.
    return value == 128 ? 266 : static_cast<std::uint16_t>(value);
}

// One row of defaults; override23 is a single number that fills both override2 and override3.
struct DefaultRow {
    std::uint16_t speed, contrast, option;
    std::uint8_t slip;
    std::uint16_t override1, override23;
};

// The built-in defaults by model group; the two POSTEK models and every type
// without a group of its own take the last row.
DefaultRow defaultFor(std::uint16_t type)
{
    switch (type) {
        case 0:
        case 3:
        case 9:
            return {100, 50, kOptionBit2, 0, 0, 0};
        case 2:
        case 5:
        case 11:
            return {150, 60, kOptionBit2, 0, 0, 0};
        case 14:
        case 16:
            return {120, 50, kOptionBit2, 4, 0, 0};
        case 1:
        case 4:
        case 6:
        case 7:
        case 8:
        case 10:
        case 12:
        case 13:
        case 15:
            return {150, 60, kOptionBit2, 0, 474, 1011};
        default:
            return {50, 50, 0, 0, 0, 0};
    }
}

}  // namespace

PrintCondition* LoadPrintCondFnPV(PrintCondition* c)
{
    if (!c) return c;
    // The type comes first because the QKD test below depends on it. Every number is narrowed to
    // its field without a range check.
    c->type = storedType(settings::integer(kSection, "PrinterType", 1));
    c->printerNo = static_cast<std::uint8_t>(settings::integer(kSection, "PrinterNo", 1));
    c->speed = static_cast<std::uint16_t>(settings::integer(kSection, "Speed", 100));
    c->contrast = static_cast<std::uint16_t>(settings::integer(kSection, "Contrast", 30));
    c->cutNum = static_cast<std::uint16_t>(settings::integer(kSection, "CutNum", 1));
    c->option = static_cast<std::uint16_t>(settings::integer(kSection, "Option", 0));
    c->headDpm = static_cast<std::uint8_t>(settings::integer(kSection, "HeadDpm", 0));
    if (isQkd(c->type)) {
        // For the QKD types headDpm carries the QkdOption value, which replaces the HeadDpm read
        // just above.
        c->headDpm = static_cast<std::uint8_t>(settings::integer(kSection, "QkdOption", 32));
        c->slip = static_cast<std::uint8_t>(settings::integer(kSection, "QkdSlip", 4));
    }
    c->override1 = 0;
    c->override2 = 0;
    return c;
}

void SavePrintCondFnV(const PrintCondition* c)
{
    if (!c) return;
    auto put = [](const char* key, int value) { settings::write(kSection, key, std::to_string(value)); };
    put("PrinterType", c->type);
    put("PrinterNo", c->printerNo);
    put("Speed", c->speed);
    put("Contrast", c->contrast);
    put("CutNum", c->cutNum);
    put("Option", c->option);
    put("HeadDpm", c->headDpm);
    // headDpm goes out a second time as QkdOption, because loading a QKD type takes it from that
    // key.
    if (isQkd(c->type)) {
        put("QkdOption", c->headDpm);
        put("QkdSlip", c->slip);
    }
}

// Answers 1 for a built-in type, the plug-in's own answer for a type from 256 up, and 0 without a
// target or an entry to ask; in those 0 cases the record is left untouched.
std::int32_t GetDefaultCondFnSL(std::uint16_t type, std::uint8_t printerNo, const PrinterPlugIn* plugIn,
                                PrintCondition* c)
{
    if (!c) return 0;
    if (type >= 256) {
        if (!plugIn || !plugIn->bound() || !plugIn->entries.YvPrIoControl) return 0;
        std::uint32_t length = sizeof(PrintCondition);
        return static_cast<std::int32_t>(plugIn->entries.YvPrIoControl(printerNo, YVPR_IO_DEFAULT_COND, c, &length));
    }
    // Cleared first, so members without a default, such as cutNum and headDpm, end as 0. Type 1
    // then gets speed 150, contrast 60, override1 474, and 1011 in both other overrides.
    std::memset(c, 0, sizeof *c);
    const DefaultRow row = defaultFor(type);
    c->type = type;
    c->printerNo = printerNo;
    c->speed = row.speed;
    c->contrast = row.contrast;
    c->option = row.option;
    c->slip = row.slip;
    c->override1 = row.override1;
    c->override2 = row.override23;
    c->override3 = row.override23;
    return 1;
}

int QueryCondItem21FnBL(std::uint16_t type, const PrinterPlugIn* plugIn)
{
    // The printer number comes from the engine's current condition. A plug-in type that cannot be
    // asked falls through to the list, which holds no such type, and so answers 0.
    if (type >= 256 && hasIoControl(plugIn))
        return plugIn->entries.YvPrIoControl(outputState().condition.printerNo, YVPR_IO_OVERRIDE1, nullptr, nullptr)
                   ? 1
                   : 0;
    return isOneOf(type, {1, 4, 7, 8, 10, 12, 13, 15}) ? 1 : 0;
}

int QueryCondItem22FnBL(std::uint16_t type, const PrinterPlugIn* plugIn)
{
    if (type >= 256 && hasIoControl(plugIn))
        return plugIn->entries.YvPrIoControl(outputState().condition.printerNo, YVPR_IO_OVERRIDES23, nullptr, nullptr)
                   ? 1
                   : 0;
    return (type == 1 || type == 15) ? 1 : 0;
}

}  // namespace printengine
