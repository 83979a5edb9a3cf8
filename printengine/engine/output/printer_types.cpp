/*
 * Resolves printer type ids and fills the records a job works with. Look-ups go through
 * findPrinterType into one constant table sorted by id. LoadPrinterDataFnV asks a bound plug-in
 * first for ids from 256; otherwise it lays down defaults that settings text or fixed values then
 * refine. LoadMaintenanceParamFnV fills the tuning values in outputState() from the settings or
 * from the built-in group of the type. The two loads share outputState().extraValue, which the
 * first sets for ids below 128 and the second has to preserve or replace.
 */
#include "printer_types.h"

#include "common/yvlib.h"
#include "output_state.h"
#include "qkd.h"
#include "rz_lan.h"
#include "settings.h"
#include "surface.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace printengine {
namespace {

using R = Road;
using G = ParamGroup;

// Sorted by id. Plug-in types carry only their names: their limits come
// from the plug-in.
constexpr PrinterType kTypes[] = {
    {0, 4420, 80, 1280, R::Scsi, G::None, nullptr},
    {1, 4421, 120, 1280, R::Scsi, G::Rz7, nullptr},
    {2, 4422, 120, 2160, R::Scsi, G::None, nullptr},
    {3, 4423, 80, 800, R::Parallel, G::Rz53, "RZ53"},
    {4, 4424, 120, 1280, R::Card, G::Rz7, "RZ7_%d"},
    {5, 4425, 120, 2160, R::Card, G::Rz8, "RZ8_%d"},
    {6, 4426, 120, 1280, R::Parallel, G::Rz7, "RZ72"},
    {7, 4427, 160, 1020, R::Card, G::Rz7_400, "RZ7_400_%d"},
    {8, 4428, 120, 1280, R::PciCard, G::Rz7, "RZ7_%d"},
    {9, 4429, 80, 800, R::Parallel, G::Rz53R, "RZ53R"},
    {10, 4430, 160, 1020, R::PciCard, G::Rz7_400, "RZ7_400_%d"},
    {11, 4431, 120, 2160, R::PciCard, G::Rz8, "RZ8_%d"},
    {12, 4432, 240, 1080, R::Card, G::Rz7_600, "RZ7_600_%d"},
    {13, 4433, 240, 1080, R::PciCard, G::Rz7_600, "RZ7_600_%d"},
    {14, 4434, 80, 1080, R::Qkd, G::None, nullptr},
    {15, 4435, 120, 1280, R::RzLan, G::Rz7, "RZ7_ZE_%d"},
    {16, 4436, 120, 1040, R::Qkd, G::None, nullptr},
    {17, 4467, 80, 1080, R::Postek, G::None, nullptr},
    {18, 4468, 120, 1060, R::Postek, G::None, nullptr},
    {128, 4440, 0, 0, R::WindowsDriver, G::None, nullptr},
    {130, 4442, 80, 1010, R::WindowsDriver, G::None, nullptr},
    {131, 4443, 80, 1010, R::WindowsDriver, G::None, nullptr},
    {132, 0, 120, 1040, R::None, G::None, nullptr},
    {140, 4450, 80, 1010, R::WindowsDriver, G::None, nullptr},
    {141, 4451, 80, 1010, R::WindowsDriver, G::None, nullptr},
    {142, 4452, 120, 1040, R::WindowsDriver, G::None, nullptr},
    {150, 4460, 80, 1000, R::WindowsDriver, G::None, nullptr},
    {151, 4461, 80, 1000, R::WindowsDriver, G::None, nullptr},
    {152, 4462, 120, 1040, R::WindowsDriver, G::None, nullptr},
    {160, 4463, 0, 0, R::WindowsDriver, G::None, nullptr},
    {161, 0, 0, 0, R::WindowsDriver, G::None, nullptr},
    {162, 0, 0, 0, R::WindowsDriver, G::None, nullptr},
    {170, 4466, 0, 0, R::Raster, G::None, nullptr},
    {258, 4470, 0, 0, R::PlugIn, G::None, nullptr},
    {259, 4469, 0, 0, R::PlugIn, G::None, nullptr},
    {265, 4473, 0, 0, R::PlugIn, G::None, nullptr},
    {266, 4440, 0, 0, R::PlugIn, G::None, nullptr},
    {267, 4471, 0, 0, R::PlugIn, G::None, nullptr},
    {268, 4472, 0, 0, R::PlugIn, G::None, nullptr},
    {269, 4474, 0, 0, R::PlugIn, G::None, nullptr},
    {271, 4475, 0, 0, R::PlugIn, G::None, nullptr},
};

// Ids a user may never choose.
struct IdRange {
    std::uint16_t first, last;
};
// The 109 maintenance values as the maintenance dialogs write them: each
// up to 11 characters ("-2147483648", "4294967295") and a blank.
constexpr std::uint32_t kMaintenanceText = kPortParamCount * 12 + 1;

// Ids above 256 pass whether or not kTypes has a row for them. A new type inside one of these
// ranges must also be taken out here before it can be offered.
constexpr IdRange kNotOffered[] = {{19, 127}, {129, 129}, {132, 139}, {143, 149}, {153, 159}, {161, 169}, {171, 256}};

// The built-in tuning values of each model group for positions 1-109; "-"
// marks a position the group leaves as it is, and position 93 is never
// written here.
struct GroupValues {
    ParamGroup group;
    // The place in the text is the position, so a dropped or added entry shifts the values after
    // it.
    const char* values;
};
constexpr GroupValues kGroupValues[] = {
    {G::Rz7,
     "60 75 80 50 1010 1010 135 220 473 7 30 10 15 2 3 0 0 35 95 70 60 1 35 38 41 43 46 48 51 54 "
     "54 54 67 69 71 73 75 77 79 81 83 85 5 9 13 17 45 50 55 60 25 0 45 30 26 5 75 10 10 16 "
     "50 200 90 2 60 1 1 2 25 30 45 45 5 6 20 70 35 90 200 10 50 50 50 85 65 30 50 1 12 - "
     "- 6 - 25 0 - - - - - - - - - 0 28 24 - 75"},
    {G::Rz53,
     "60 75 80 50 312 312 72 189 600 7 30 50 15 2 3 0 0 70 60 70 60 0 35 38 41 43 46 48 51 54 "
     "54 54 67 69 71 73 75 77 79 81 83 85 5 9 13 17 45 50 55 60 65 0 45 70 22 5 2 10 10 16 "
     "50 10 90 2 60 1 1 2 25 30 45 30 5 6 20 70 35 90 200 10 50 50 50 85 - 30 - 1 12 - "
     "- 6 - 70 0 - - - - - - - - - -5 - - - 40"},
    {G::Rz8,
     "50 50 80 50 954 954 160 356 496 5 30 5 99 80 80 53 50 50 50 10 50 1 0 0 0 0 0 0 0 0 "
     "0 0 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 25 0 35 40 26 5 60 10 10 16 "
     "0 200 90 2 60 1 1 3 25 30 30 45 5 6 0 70 35 90 200 10 50 50 50 - 65 30 50 1 0 20 "
     "35 6 - 50 0 - - - - - - - - - 0 - - - 40"},
    {G::Rz7_400,
     "60 75 80 50 1352 1352 180 293 631 7 30 10 99 79 79 44 44 35 95 70 60 33 35 38 41 43 46 48 51 54 "
     "54 54 67 69 71 73 75 77 79 81 83 85 5 9 13 17 45 50 55 60 99 0 45 30 26 7 100 13 13 21 "
     "50 267 90 2 60 1 1 2 25 30 45 45 5 6 20 70 35 90 200 10 50 50 67 85 65 40 50 1 16 - "
     "- 8 - 25 0 - - - - - - - - - 0 28 24 - 75"},
    {G::Rz53R,
     "60 75 80 50 365 365 90 175 600 7 30 50 15 2 3 0 0 60 60 70 60 32 35 38 41 43 46 48 51 54 "
     "54 54 67 69 71 73 75 77 79 81 83 85 5 9 13 17 45 50 55 60 65 50 45 70 22 5 2 10 10 16 "
     "50 10 90 0 60 1 1 2 25 30 45 30 5 6 20 70 35 90 200 10 50 50 50 70 - 30 - 1 12 - "
     "- 6 - 40 0 40 60 -4 -4 20 0 0 - - -5 - - - 40"},
    {G::Rz7_600,
     "60 75 80 50 2012 2012 270 440 1012 7 30 10 13 3 7 40 0 35 95 99 60 1 30 33 36 38 41 43 46 49 "
     "49 49 67 69 71 73 75 77 79 81 83 85 5 9 13 17 45 50 55 60 1 0 45 30 26 10 150 20 20 32 "
     "50 400 50 2 60 1 1 1 25 30 45 45 5 6 20 70 35 90 200 10 50 50 50 85 65 60 50 1 232 - "
     "- 12 - 25 0 - - - - - - - 6000 10 0 28 24 - 75"},
};

bool isOneOf(std::uint16_t type, std::initializer_list<std::uint16_t> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Up to `most` values of a blank-separated list, as "%d" or "%x" read them:
// the first value that does not convert ends the list.
int scanNumbers(const std::string& text, std::int32_t* values, int most, int base = 10)
{
    // Entries past the returned count stay untouched, so a caller that reads them must clear the
    // array first. "10 200 x 5" gives 2 values, 10 and 200.
    const char* p = text.c_str();
    int n = 0;
    while (n < most) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, base);
        if (end == p) break;
        values[n++] = static_cast<std::int32_t>(v);
        p = end;
    }
    return n;
}

std::string typeKey(const char* prefix, std::uint16_t type)
{
    return prefix + std::to_string(type);
}

// Para%d: lowest speed, highest speed, largest length, density, largest
// width. With keepMissing a value the text lacks leaves its field; with
// onlyPositive a value of 0 or below does too.
void readPara(YvPrPrintData& d, bool keepMissing, bool onlyPositive)
{
    // Zeroed so that values the text lacks read as 0 when keepMissing is false;
    // loadWindowsModelData takes that 0 as its sign to fall back.
    std::int32_t v[5] = {};
    const int n = scanNumbers(settings::text("Printer Data", typeKey("Para", d.type).c_str()), v, 5);
    std::uint16_t* fields[5] = {&d.lowestSpeed, &d.highestSpeed, &d.largestLength, &d.density, &d.largestWidth};
    for (int i = 0; i < 5; ++i) {
        if (i >= n && keepMissing) break;
        // Tested before the cast to 16 bits, where -1 would turn into 65535.
        if (onlyPositive && v[i] <= 0) continue;
        *fields[i] = static_cast<std::uint16_t>(v[i]);
    }
}

void loadBuiltInData(YvPrPrintData& d)
{
    // The table has no rows from 19 to 127, so such a type is reported and replaced in the
    // caller's record. The defaults are set again because the earlier call skipped density and
    // width for the unknown id.
    if (d.type >= 19) {
        ErrorMessageBFnV(nullptr, kMsgBadBuiltInType, 0);
        const std::int32_t lang = GetKeyLangFnLG();
        d.type = (lang == 1033 || lang == 2052) ? 14 : 15;
        SetDefaultPrintDataFnPV(&d);
    }
    std::int32_t t[3] = {};
    const std::string typeText = settings::text("Printer Data", typeKey("Type", d.type).c_str());
    // "%x %d %d": the port in hexadecimal, then the flags and the address.
    const char* p = typeText.c_str();
    char* end = nullptr;
    // Parsed apart because scanNumbers uses one base for a whole list. "0x0378 1 260" gives port
    // 0x378, flags 1 and a third value of 260.
    t[0] = static_cast<std::int32_t>(std::strtol(p, &end, 16));
    if (end != p) scanNumbers(end, t + 1, 2);
    d.port = static_cast<std::uint16_t>(t[0]);
    // The two top bits keep what the record held; the settings supply the lower 14.
    d.flags = static_cast<std::uint16_t>((d.flags & 0xC000) | (t[1] & 0x3FFF));
    readPara(d, true, false);

    std::int32_t ex = 0;
    const bool haveEx = scanNumbers(settings::text("Printer Data", typeKey("ParaEx", d.type).c_str()), &ex, 1) == 1;
    std::int32_t extra;
    // For types 7 and 10 the setting can raise the value above 1100: 1200 is kept, 1000 becomes
    // 1100. For the others it can lower it below 7: 5 is kept, 9 becomes 7.
    if (d.type == 7 || d.type == 10)
        extra = haveEx && ex > 1100 ? ex : 1100;
    else
        extra = haveEx && ex < 7 ? ex : 7;
    d.extra = static_cast<std::uint16_t>(extra);
    outputState().extraValue = static_cast<std::uint32_t>(extra);
    // Has to follow the assignment of the flags from the settings, which would overwrite the bit.
    if (IsWindowsNTFnB()) d.flags |= 0x1;

    const std::int32_t third = t[2];
    // How the third value is used depends on the type: 0 to 2 take its low three bits and keep the
    // upper five of the address, while 3, 6 and 9 split it into two bytes, so 260 gives address 4
    // and printer number 1.
    if (d.type <= 2) {
        d.address = static_cast<std::uint8_t>((d.address & 0xF8) | (third & 0x7));
    } else if (isOneOf(d.type, {3, 6, 9})) {
        d.address = static_cast<std::uint8_t>(third & 0xFF);
        d.printerNo = static_cast<std::uint8_t>((third >> 8) & 0xFF);
    } else if (isOneOf(d.type, {14, 16})) {
        QkdContext* c = QKD3K_GetDefaultContext();
        // The context counts printers from 0, the record from 1.
        c->printerIndex = static_cast<std::uint16_t>(d.printerNo - 1);
        QKD3K_ReloadSettings(c);
    } else if (d.type == 15) {
        RZL_LoadLinkSettings(d.printerNo);
    }
}

void loadWindowsModelData(YvPrPrintData& d)
{
    // Missing values overwrite the defaults with 0, so that the tests below can tell them and put
    // in the row's density and width, and a length of 4200 instead of the earlier 5000.
    readPara(d, false, false);
    const PrinterType* row = findPrinterType(d.type);
    if (d.density == 0 && row) d.density = row->density;
    if (d.largestWidth == 0 && row) d.largestWidth = row->width;
    if (d.largestLength == 0) d.largestLength = 4200;
    d.extra = 7;
}

void loadGenericData(YvPrPrintData& d)
{
    d.density = 120;
    d.extra = 7;
    d.largestWidth = 4200;
    d.largestLength = 4200;
    if (d.type == 170) readPara(d, true, true);
}

void writeGroup(ParamGroup group)
{
    const auto* found = std::find_if(std::begin(kGroupValues), std::end(kGroupValues),
                                     [&](const GroupValues& g) { return g.group == group; });
    // Types of group None end here, with the tuning values and extraValue left as they were.
    if (found == std::end(kGroupValues)) return;
    const char* p = found->values;
    for (int position = 1; position <= kPortParamCount && *p; ++position) {
        while (*p == ' ') ++p;
        // A lone dash skips its position, which the loop still counts, while a dash followed by a
        // digit is a number: the -5 of G::Rz53R lands on position 105.
        if (*p == '-' && (p[1] == ' ' || p[1] == '\0')) {
            ++p;
            continue;
        }
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        p = end;
        if (position != kParamExtraOfRz8) outputState().portParams.at(position) = static_cast<std::int32_t>(v);
    }
    outputState().extraValue = (group == G::Rz7_400) ? 1100 : 7;
}

void normaliseOptionBits(std::uint16_t type)
{
    std::uint16_t& o = outputState().condition.option;
    auto bit = [&](int n) { return (o >> n) & 1; };
    // Bit 4 survives just when bit 2 is set and bits 3 and 5 are clear: 0x14 stays, 0x1C becomes
    // 0x0C.
    if (bit(4) && (!bit(2) || bit(3) || bit(5))) o &= ~(1u << 4);
    // Here and in the next rule a conflicting pair clears bits 8 and 9: with bits 3 and 10 set,
    // 0x708 becomes 0x408; with bits 5 and 7 set, 0x3A0 becomes 0xA0.
    if (isOneOf(type, {1, 4, 7, 8, 10, 12, 13, 15}) && bit(3) && bit(10)) o &= ~0x300u;
    if (!isOneOf(type, {3, 9, 14, 16, 128}) && bit(5) && bit(7)) o &= ~0x300u;
}

}  // namespace

// A binary search, so a row out of id order could be missed. The result points into the constant
// table and needs no release; an id without a row, such as 19, gives null.
const PrinterType* findPrinterType(std::uint16_t id)
{
    const auto* it = std::lower_bound(std::begin(kTypes), std::end(kTypes), id,
                                      [](const PrinterType& t, std::uint16_t v) { return t.id < v; });
    return (it != std::end(kTypes) && it->id == id) ? it : nullptr;
}

YvPrPrintData* SetDefaultPrintDataFnPV(YvPrPrintData* d)
{
    if (!d) return d;
    // Ids 0 to 18 each have a row, so the pointer is used without a null test; removing one of
    // those rows would break this. For higher ids density and width stay as the caller left them.
    if (d->type <= 18) {
        const PrinterType* row = findPrinterType(d->type);
        d->density = row->density;
        d->largestWidth = row->width;
    }
    d->lowestSpeed = 10;
    d->highestSpeed = d->type == 17 ? 102 : d->type == 18 ? 76 : 1000;
    d->largestLength = (d->type == 17 || d->type == 18) ? 10160 : 5000;
    return d;
}

void LoadPrinterDataFnV(YvPrPrintData* d)
{
    if (!d) return;
    // A plug-in that answers has the last word and the defaults are skipped. When none is bound,
    // the entry is missing or it returns 0, the type ends up in loadGenericData.
    if (d->type >= 256) {
        const PrinterPlugIn& plugIn = outputState().plugIn;
        if (plugIn.bound() && plugIn.entries.YvPrGetPrintData && plugIn.entries.YvPrGetPrintData(d->printerNo, d))
            return;
    }
    // Comes before the loaders because some leave a field alone when the settings hold no value
    // for it.
    SetDefaultPrintDataFnPV(d);
    if (d->type < 128)
        loadBuiltInData(*d);
    else if (d->type >= 130 && d->type <= 169)
        loadWindowsModelData(*d);
    else
        loadGenericData(*d);
}

void LoadMaintenanceParamFnV(std::uint16_t type, std::uint16_t printerNo)
{
    // writeGroup overwrites the shared value, so it is saved here and put back below, except for
    // types 5 and 11, which take the built-in 7.
    const std::uint32_t remembered = outputState().extraValue;
    const PrinterType* row = findPrinterType(type);
    std::string list;
    if (row && row->maintenanceKey) {
        char key[32];
        std::snprintf(key, sizeof key, row->maintenanceKey, printerNo);
        list = settings::text("Maintenance", key, "", kMaintenanceText);
    }
    const bool rz8 = type == 5 || type == 11;
    if (list.empty()) {
        SetPrinterTypeParamFnV(type);
        if (!rz8) outputState().extraValue = remembered;
    } else {
        std::int32_t v[kPortParamCount] = {};
        const int n = scanNumbers(list, v, kPortParamCount);
        PortPrinterParams& params = outputState().portParams;
        // A short list changes as many positions as it has values. Position kParamExtraOfRz8 is
        // passed over for every type; for types 5 and 11 its value goes to extraValue instead.
        for (int i = 0; i < n; ++i)
            if (i + 1 != kParamExtraOfRz8) params.at(i + 1) = v[i];
        if (n >= kParamExtraOfRz8 && rz8)
            outputState().extraValue = static_cast<std::uint32_t>(v[kParamExtraOfRz8 - 1]);
        // Each position is tested alone when the list ends early: 102 values bring in all four
        // fixed values, 104 values just those of 105 and 108.
        if (n < 104) params.at(104) = 10;
        if (n < 103) params.at(103) = 6000;
        if (n < 105) params.at(105) = -5;
        if (n < 108) params.at(108) = 81;
    }
    normaliseOptionBits(type);
}

void SetPrinterTypeParamFnV(std::uint16_t type)
{
    if (const PrinterType* row = findPrinterType(type)) writeGroup(row->group);
}

int GetPrinterTypeNameFnB(std::uint16_t type, char* buffer, std::uint16_t size)
{
    const PrinterType* row = findPrinterType(type);
    if (!row || !row->nameText || !buffer || size == 0) return 0;
    LoadStringFnI(row->nameText, buffer, size);
    return 1;
}

int IsPrinterTypeOfferedFnB(std::uint16_t type)
{
    for (const IdRange& r : kNotOffered)
        if (type >= r.first && type <= r.last) return 0;
    // Kept apart from the fixed ranges because the answer depends on the language.
    if ((type == 17 || type == 18) && GetKeyLangFnLG() == 1041) return 0;
    return 1;
}

// The array must have room for kMostOfferedTypes ids. The list "4, 19,4,,15" returns 2 with 4 and
// 15 in that order: 19 is not offered, the second 4 is a duplicate and the empty item is skipped.
std::uint16_t LoadPrinterTypeListFnSW(std::uint16_t* array)
{
    if (!array) return 0;
    const std::string list = settings::text("System Data", "PrinterTypeList", GetDefPrinterTypeList(), 256);
    std::uint16_t count = 0;
    std::size_t start = 0;
    while (start <= list.size() && count < kMostOfferedTypes) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        std::string item = list.substr(start, comma - start);
        // Moved on before the blank test, whose continue would otherwise repeat the same item
        // without end.
        start = comma + 1;
        const std::size_t first = item.find_first_not_of(" \t");
        // atol would read a blank item as 0, which is a valid type id.
        if (first == std::string::npos) continue;
        const auto id = static_cast<std::uint16_t>(std::atol(item.c_str() + first));
        if (IsPrinterTypeOfferedFnB(id) && FindWordArray(array, count, id) == 0xFFFF) array[count++] = id;
    }
    return count;
}

int IsColorOutputFnB(std::uint16_t type)
{
    // The setting overrides the type: 1 forces the answer 0, 2 forces 1, and a missing or other
    // value lets the type decide.
    switch (settings::integer("System Data", "ColorFlag", 0)) {
        case 1:
            return 0;
        case 2:
            return 1;
        default:
            return (type == 128 || type == 271) ? 1 : 0;
    }
}

int IsDataObjectKindFnB(std::uint16_t kind)
{
    // Bits above the low five are ignored, so 0x24 counts as 4 and is accepted.
    switch (kind & 0x1F) {
        case 1:
        case 4:
        case 5:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 19:
            return 1;
        default:
            return 0;
    }
}

namespace {

// Surfaces are made in colour for colour types as soon as the engine's
// objects are loaded, in the library and in the test programs.
[[maybe_unused]] const bool kColorOutputQuerySet = (setColorOutputQuery(IsColorOutputFnB), true);

}  // namespace

}  // namespace printengine
