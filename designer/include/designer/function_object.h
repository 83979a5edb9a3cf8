// The function object (kind 16): another object's current value passed
// through one function of a group (text, numeric or check character). Its
// 6-byte record holds the source object, the code within the group and
// the numeric group's digits and rounding; its entry's flags hold the
// group and the random text's character classes. The print engine
// computes the functions; the table here names them for the dialog's
// lists and the rules the dialog enables its controls by.
#pragma once

#include "designer/edit.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace designer {

inline constexpr std::size_t kFnSource = 0, kFnCode = 2, kFnIntDigits = 3, kFnDecimals = 4, kFnRounding = 5,
                             kFnRecord = 6;
enum class FunctionGroup : std::uint8_t { Text = 0, Numeric = 1, Check = 2 };
inline constexpr std::uint16_t kFnGroupMask = 0x3, kFnCapitals = 0x100, kFnSmall = 0x200, kFnDigits = 0x400,
                               kFnClassMask = 0x700;
// The text group's random text, which reads no source object.
inline constexpr std::uint8_t kFnRandomText = 12;

struct FunctionRow {
    FunctionGroup group;
    std::uint8_t code;
    const char* caption;  // UTF-8
};
// Every function of every group, in the order of its code.
std::span<const FunctionRow> functionTable();
// The functions of one group, in code order.
std::span<const FunctionRow> functionsOf(FunctionGroup g);

// Which controls of the dialog are enabled for a group and its code.
struct FunctionEnabling {
    bool textGroup, numericGroup, checkGroup;
    bool classes;              // the random text's character classes
    bool source;               // the source object's field and chooser
    bool decimalsAndRounding;  // the numeric group's decimals and rounding
};
FunctionEnabling functionEnabling(FunctionGroup g, int code);

// The data length the object gets: the text group's length, the numeric
// group's digits (with the point when there are decimals), 1 for a check
// character.
std::uint16_t functionDataLength(FunctionGroup g, std::uint16_t textLength, int intDigits, int decimals);

FunctionGroup functionGroup(std::uint16_t entryFlags);

void loadFunctionObject(EditSession& s);
void storeFunctionObject(EditSession& s);

}  // namespace designer
