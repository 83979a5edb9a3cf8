#include "condition_rules.h"

#include <algorithm>
#include <vector>

namespace designer::condition {
namespace {

bool isOneOf(std::uint16_t type, std::initializer_list<std::uint16_t> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

std::vector<int> ids(std::initializer_list<int> single, std::initializer_list<std::pair<int, int>> ranges = {})
{
    std::vector<int> v(single);
    for (const auto& [first, last] : ranges)
        for (int id = first; id <= last; ++id) v.push_back(id);
    return v;
}

// One class of printer types: what it enables and disables as it starts,
// and the boxes it also unchecks or checks.
struct ClassRow {
    bool (*has)(std::uint16_t type);
    std::vector<int> enabled, disabled, unchecked, checked;
};

const std::vector<int> kScsiEnabled = ids({kSpeed, kContrast}, {{kBit2, kBit1Set}, {kSettings, kBit9}});
const std::vector<int> kPort3Enabled =
    ids({kSpeed, kContrast, kBit0Clear, kBit1Clear, kBit1Set}, {{kBit2, kPeel}, {kSettings, kBit9}});

std::vector<int> plus(std::vector<int> v, std::initializer_list<int> more)
{
    v.insert(v.end(), more);
    return v;
}

const std::vector<ClassRow>& classRows()
{
    static const std::vector<ClassRow> rows{
        {[](std::uint16_t t) { return t <= 2; }, kScsiEnabled, {kPrinterNo}, {}, {}},
        {[](std::uint16_t t) { return t == 15; }, plus(kScsiEnabled, {kPrinterNo}), {kBit6}, {kBit6}, {}},
        {[](std::uint16_t t) { return t == 3; }, kPort3Enabled, {kPrinterNo, kBit5, kBit6, kBit0Set}, {}, {}},
        {[](std::uint16_t t) { return t == 6; }, plus(kPort3Enabled, {kBit5, kBit0Set}), {kPrinterNo, kBit6}, {}, {}},
        {[](std::uint16_t t) { return t == 9; }, plus(kPort3Enabled, {kBit0Set}), {kPrinterNo, kBit5, kBit6}, {}, {}},
        {[](std::uint16_t t) {
             return isOneOf(t, {4, 5, 7, 8, 10, 11, 12, 13});
         },
         ids({kPrinterNo}, {{kSpeed, kBit5}, {kBit0Clear, kBit1Set}, {kSettings, kBit9}}),
         {kBit6},
         {},
         {}},
        {isQkdType,
         ids({kPrinterNo, kSpeed, kContrast, kBit2}, {{kBit0Clear, kBit1Set}, {kSettings, kBit9}}),
         {kBit3, kPeel, kBit5, kBit6},
         {},
         {}},
        {[](std::uint16_t t) { return t == 17 || t == 18; },
         ids({kSpeed, kContrast, kPeel}, {{kSettings, kBit9}}),
         {kBit2, kBit3, kBit0Clear, kBit0Set, kBit1Clear, kBit1Set},
         {kBit0Clear},
         {kBit0Set}},
        {isWindowsDriverType,
         {},
         {kPrinterNo, kSpeed, kContrast, kOverride1, kOverride2, kNumberBLabel, kBit3, kPeel, kBit6, kBit7, kBit0Clear,
          kBit0Set, kBit10Clear, kBit10Set},
         {},
         {}},
        {[](std::uint16_t t) { return t >= 256; },
         ids({kSpeed, kContrast, kBit2, kBit3, kBit5}, {{kBit0Clear, kBit1Set}, {kSettings, kBit9}}),
         {kPrinterNo, kPeel, kBit6},
         {},
         {}},
    };
    return rows;
}

void apply(ControlStates& s, const std::vector<int>& v, bool enable)
{
    for (int id : v) s[id].enabled = enable;
}

bool builtInPeel(std::uint16_t type)
{
    return type < 128 && !isQkdType(type);
}

// 20707 may be chosen except where the printer has no cutter of its own.
bool cutEveryOffered(std::uint16_t type)
{
    return !isOneOf(type, {128, 9, 3, 14, 16});
}

void couplingsOf4And5(ControlStates& s)
{
    if (s.checked(kPeel)) {
        s.enable({kBit5, kBit3}, false);
        s.check({kBit3}, false);
    } else if (s.checked(kBit5)) {
        s.enable({kPeel}, false);
    }
}

}  // namespace

void ControlStates::enable(std::initializer_list<int> list, bool on)
{
    for (int id : list) states_[id].enabled = on;
}

void ControlStates::check(std::initializer_list<int> list, bool on)
{
    for (int id : list) states_[id].checked = on;
}

bool isWindowsDriverType(std::uint16_t type)
{
    return type >= 128 && type <= 255;
}

bool isQkdType(std::uint16_t type)
{
    return type == 14 || type == 16;
}

bool isCutCardType(std::uint16_t type)
{
    return isOneOf(type, {4, 7, 8, 10, 12, 13});
}

void enableByClass(ControlStates& s, std::uint16_t type)
{
    for (const ClassRow& row : classRows()) {
        if (!row.has(type)) continue;
        apply(s, row.enabled, true);
        apply(s, row.disabled, false);
        for (int id : row.unchecked) s[id].checked = false;
        for (int id : row.checked) s[id].checked = true;
        break;
    }
    if (!isWindowsDriverType(type)) return;
    // The driver lines of the maker's own printers take cutting and the
    // sensor; the plain queue (128) only its settings.
    const bool maker = type >= 130 && type <= 169;
    s.enable({kBit2, kBit5, kBit1Clear, kBit1Set}, maker);
    s.enable({kSettings}, type == 128);
    if (!maker) s.enable({kCutNum}, false);
}

void startCouplings(ControlStates& s, std::uint16_t type, Offers offers)
{
    if (!s.checked(kBit2)) s.check({kPeel}, false);
    couplingsOf4And5(s);
    if (!s.checked(kBit5)) s.enable({kBit7, kCutNum, kOverride1}, false);
    if (!s.checked(kBit2)) {
        s.enable({kBit1Clear, kBit1Set, kOverride2, kNumberBLabel}, false);
        if (builtInPeel(type)) {
            s.check({kPeel}, false);
            s.enable({kPeel}, false);
        }
    }
    if (!offers.numberA) s.enable({kOverride1}, false);
    if (!offers.numbersBC) s.enable({kOverride2}, false);
    if (s.checked(kBit0Clear)) s.enable({kBit6}, false);
    if (isCutCardType(type)) s.enable({kBit7}, s.checked(kBits89None) && s.checked(kBit5));
}

void changeOfPrinter(ControlStates& s, std::uint16_t type)
{
    enableByClass(s, type);
    if (!isOneOf(type, {0, 1, 2, 17, 18})) s.check({kBit6}, false);
    if (type == 3) {
        s.check({kBit5, kBit7, kBit0Set}, false);
        s.check({kBit0Clear}, true);
    }
    if (type == 9) s.check({kBit5, kBit7}, false);
    if (!isWindowsDriverType(type)) s.enable({kBit7, kCutNum}, true);
    if (type >= 130 && type <= 169) {
        s.enable({kCutNum}, s.checked(kBit5));
        s.enable({kBit1Clear, kBit1Set}, s.checked(kBit2));
    }
    couplingsOf4And5(s);
}

void optionCommand(ControlStates& s, int id, std::uint16_t type, Offers offers)
{
    switch (id) {
        case kBit0Clear:
            s.check({kBit0Clear}, true);
            s.check({kBit0Set, kBit6}, false);
            s.enable({kBit6}, false);
            break;
        case kBit0Set:
            s.check({kBit0Set}, true);
            s.check({kBit0Clear}, false);
            if (type <= 2) s.enable({kBit6}, true);
            break;
        case kBit2:
            if (s.checked(kBit2)) {
                s.enable({kBit1Clear, kBit1Set}, true);
                if (builtInPeel(type) && !s.checked(kBit5)) s.enable({kPeel}, true);
                if (offers.numbersBC) s.enable({kOverride2, kOverride3}, true);
                if (type != 15 && !isWindowsDriverType(type)) s.enable({kBit3}, true);
            } else {
                s.enable({kBit1Clear, kBit1Set}, false);
                if (builtInPeel(type)) {
                    s.check({kPeel}, false);
                    s.enable({kPeel}, false);
                }
                if (cutEveryOffered(type)) s.enable({kBit5}, true);
                if (type != 15) {
                    s.check({kBit3}, false);
                    s.enable({kBit3}, false);
                }
                s.enable({kOverride2, kOverride3}, false);
            }
            break;
        case kPeel:
            if (s.checked(kPeel))
                s.enable({kBit5, kBit3}, false);
            else if (cutEveryOffered(type))
                s.enable({kBit5}, true);
            break;
        case kBit5:
            if (s.checked(kBit5)) {
                if (type < 128) s.enable({kBit7}, true);
                if (offers.numberA) s.enable({kOverride1}, true);
                s.enable({kCutNum}, true);
                s.check({kPeel}, false);
                s.enable({kPeel}, false);
            } else {
                s.check({kBit7}, false);
                s.enable({kBit7, kCutNum, kOverride1}, false);
                if (s.checked(kBit2) && builtInPeel(type)) s.enable({kPeel}, true);
            }
            break;
        default:
            break;
    }
}

bool updatesOptions(int id)
{
    static constexpr int kIds[] = {kBit10Clear, kBit10Set, kBit3,       kPeel, kBit5, kBit1Clear, kBit1Set,
                                   kBit7,       kSettings, kBits89None, kBit8, kBit9, kPrinter};
    return std::find(std::begin(kIds), std::end(kIds), id) != std::end(kIds);
}

void UpdateCondOptionsFnV(ControlStates& s, std::uint16_t type, Offers offers)
{
    if (type > 255) return;
    s.enable({kBit3}, type < 128);
    s.enable({kPeel}, builtInPeel(type));
    s.enable({kBit5}, !isOneOf(type, {3, 9, 14, 16, 128}));
    const auto off = [&](int id) {
        s[id].checked = false;
        s[id].enabled = false;
    };
    if (!s.checked(kBit2)) off(kPeel);
    if (s.checked(kBit3)) {
        off(kPeel);
        if (type != 15) off(kBit5);
    }
    if (s.checked(kPeel)) {
        off(kBit3);
        off(kBit5);
    }
    if (s.checked(kBit5)) {
        off(kPeel);
        if (type != 15) off(kBit3);
    }
    const auto on = [&](int id) { return s.enabled(id) && s.checked(id); };
    s.enable({kBit10Clear, kBit10Set}, on(kBit3) && isOneOf(type, {1, 4, 7, 8, 10, 12, 13, 15}));
    const bool forced = (on(kBit3) && on(kBit10Set)) || (isCutCardType(type) && on(kBit5) && on(kBit7));
    if (forced) {
        s.check({kBits89None}, true);
        s.check({kBit8, kBit9}, false);
    }
    s.enable({kBit8, kBit9}, !forced);
    const bool numbers = offers.numbersBC && s.checked(kBit2);
    s.enable({kOverride2}, numbers && s.checked(kBit1Clear));
    s.enable({kOverride3}, numbers && s.checked(kBit1Set));
    s.enable({kBit7}, on(kBit5) && (!isCutCardType(type) || s.checked(kBits89None)));
}

}  // namespace designer::condition
