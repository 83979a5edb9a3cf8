// The warehouse dialog's entry as the warehouse record takes it: the rules
// a type puts on a new warehouse's rack boxes, what leaving a number box
// does to its text, and the numbers as typed and as the list shows them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace stores {

// A rack dimension of a new warehouse under its type: the value put in
// (null: left blank) and whether its box is locked.
struct RackDimension {
    bool locked;
    const char* value;
};
struct TypeRule {
    const char* type;
    RackDimension bank, bay, level, mix;
    int bayDigits;
    bool startLocked;
    const char* startWhenBlank;
};
// The rule of a warehouse type ("" for none chosen); null for another.
const TypeRule* TypeRuleOf(const std::string& type);

// What leaving a box does beyond its colour.
enum class Leave {
    None,
    Code,           // blank stays; a number without "-" takes two digits; else warn
    PadThenCheck,   // two digits, then a text that is no number warns
    PadIfVertical,  // as PadThenCheck, the digits only for vertical stores
    Check,          // a text that is no number warns
};
// A box once left: the text it shows from then on (none: as typed) and
// whether the text stands (false: a number is wanted).
struct LeftBox {
    std::optional<std::string> shown = std::nullopt;
    bool stands = true;
};
LeftBox LeaveBox(Leave rule, const std::string& text, bool vertical);

// A whole-number box's value, 0 for no number and held to 16 bits.
std::int16_t WholeOf(const std::string& text);
// A decimal box's value, 0 for no number.
double NumberOf(const std::string& text);
// A stored number as the list shows it: "12.5", "1500".
std::string NumberShown(double value);

}  // namespace stores
