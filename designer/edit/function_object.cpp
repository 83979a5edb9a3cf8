/*
 * Holds the table of functions offered for a function object and the rules that tie a function's
 * group to its record and entry. The group is kept in the entry flags and decides which inputs are
 * enabled and how long the result is. Loading brings the record to its fixed size and gives a new
 * object its starting flags; storing reads the group back from the flags and derives the data
 * length from it.
 */
#include "designer/function_object.h"

#include "designer/numeric_objects.h"
#include "designer/text_object.h"
#include "labelformat/fmt.h"

#include <algorithm>
#include <array>

namespace designer {

namespace {

constexpr std::uint16_t kFnKindSource = labelformat::kKindFunction | kSourceRefer;
constexpr std::uint16_t kNewFunctionFlags = kFnClassMask;
// Numeric codes from here on convert between bases 10, 16 and 36, so decimals and rounding are
// enabled only for codes 0 and 1.
constexpr std::uint8_t kFirstRadixCode = 2;

using G = FunctionGroup;
// Rows of one group must stay together, because functionsOf returns a single unbroken run. Codes
// start again from 0 in each group, so a code means nothing without its group.
constexpr std::array<FunctionRow, 28> kFunctions{{
    {G::Text, 0, "先頭の空白を削除"},
    {G::Text, 1, "末尾の空白を削除"},
    {G::Text, 2, "先頭を0で埋める"},
    {G::Text, 3, "先頭の0を削除"},
    {G::Text, 4, "3桁ごとに区切り記号を入れる"},
    {G::Text, 5, "区切り記号を削除"},
    {G::Text, 6, "大文字にする"},
    {G::Text, 7, "小文字にする"},
    {G::Text, 8, "全角を半角にする"},
    {G::Text, 9, "半角を全角にする"},
    {G::Text, 10, "右寄せ (先頭に空白)"},
    {G::Text, 11, "左寄せ (末尾に空白)"},
    {G::Text, 12, "ランダムな文字列"},
    {G::Numeric, 0, "絶対値"},
    {G::Numeric, 1, "整数に丸める"},
    {G::Numeric, 2, "10進から16進"},
    {G::Numeric, 3, "16進から10進"},
    {G::Numeric, 4, "10進から36進"},
    {G::Numeric, 5, "36進から10進"},
    {G::Check, 0, "モジュラス10 ウェイト2・1"},
    {G::Check, 1, "モジュラス10 ウェイト3・1"},
    {G::Check, 2, "モジュラス11 ウェイト2～7"},
    {G::Check, 3, "モジュラス16 (NW-7)"},
    {G::Check, 4, "モジュラス43 (Code 39)"},
    {G::Check, 5, "モジュラス7"},
    {G::Check, 6, "7マイナスモジュラス7"},
    {G::Check, 7, "モジュラス9"},
    {G::Check, 8, "9マイナスモジュラス9"},
}};

}  // namespace

std::span<const FunctionRow> functionTable()
{
    return kFunctions;
}

std::span<const FunctionRow> functionsOf(FunctionGroup g)
{
    // The run goes from the first row of the group to the first row of another one; for a group
    // without rows both ends meet at the table's end and the span is empty.
    const auto first = std::find_if(kFunctions.begin(), kFunctions.end(), [g](const FunctionRow& r) { return r.group == g; });
    const auto last = std::find_if(first, kFunctions.end(), [g](const FunctionRow& r) { return r.group != g; });
    return {first, last};
}

FunctionEnabling functionEnabling(FunctionGroup g, int code)
{
    // Random text is the one function that takes character classes instead of a source to work on.
    const bool random = g == G::Text && code == kFnRandomText;
    return {.textGroup = g == G::Text,
            .numericGroup = g == G::Numeric,
            .checkGroup = g == G::Check,
            .classes = random,
            .source = !random,
            .decimalsAndRounding = g == G::Numeric && code < kFirstRadixCode};
}

std::uint16_t functionDataLength(FunctionGroup g, std::uint16_t textLength, int intDigits, int decimals)
{
    switch (g) {
        case G::Text:
            return textLength;
        case G::Numeric:
            return DigitsLengthFnUW(intDigits, decimals);
        case G::Check:
            break;
    }
    // A check function yields one character, and a value outside the groups gets the same length.
    return 1;
}

FunctionGroup functionGroup(std::uint16_t entryFlags)
{
    const auto g = static_cast<std::uint8_t>(entryFlags & kFnGroupMask);
    // Stored bits may hold a number beyond the last group; such an entry is treated as text, so
    // the cast never makes an unlisted group.
    return g <= static_cast<std::uint8_t>(G::Check) ? static_cast<FunctionGroup>(g) : G::Text;
}

// A new function object: the text group with every class, all else 0.
void loadFunctionObject(EditSession& s)
{
    s.edit.kindSource = kFnKindSource;
    if (s.isNew) {
        s.working.assign(kFnRecord, '\0');
        s.edit.flags = kNewFunctionFlags;
        s.edit.dataLength = 0;
    }
    // An existing record of another length is cut or padded with zeros, which keeps later access
    // by offset within bounds.
    s.working.resize(kFnRecord, '\0');
}

// The 6 bytes; not printed; the length the group gives.
void storeFunctionObject(EditSession& s)
{
    s.working.resize(kFnRecord, '\0');
    s.edit.kindSource = kFnKindSource;
    s.edit.flags &= static_cast<std::uint16_t>(~kEntryPrinted);
    const FunctionGroup g = functionGroup(s.edit.flags);
    if (g == G::Check) s.working[kFnIntDigits] = 1;
    // A text function keeps the length it already had; only the other groups replace it. The digit
    // bytes go through an unsigned type, since a byte of 0xC8 would read as -56 instead of 200
    // where char is signed.
    s.edit.dataLength = functionDataLength(g, s.edit.dataLength, static_cast<std::uint8_t>(s.working[kFnIntDigits]),
                                           static_cast<std::uint8_t>(s.working[kFnDecimals]));
}

}  // namespace designer
