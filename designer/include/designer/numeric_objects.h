// The numeric text-like kinds: counter (7), computed value (8),
// increment and decrement (9), total (10), print number (11) and unit
// number (12). Each record begins with the 128-byte text record; the
// fields behind it, and the bytes of the text record these kinds give a
// meaning of their own, are written here at their offsets. A new object
// of these kinds starts from the text working copy.
#pragma once

#include "designer/edit.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace designer {

// Shared by the computed value and the total: digits and rounding.
inline constexpr std::size_t kNumIntDigits = 68, kNumDecimals = 69, kNumRounding = 70;
// The computed value's own fields.
inline constexpr std::size_t kCalcSources = 71, kCalcEmptyZero = 72, kCalcExprMode = 73, kCalcExprStored = 74,
                             kCalcObject1 = 128, kCalcObject2 = 130, kCalcConst1 = 132, kCalcConst2 = 140,
                             kCalcExpression = 148, kCalcExpressionArea = 250, kCalcRecord = 148,
                             kCalcRecordWithExpression = 398;
// The longest expression the field takes (its NUL follows).
inline constexpr std::size_t kCalcExpressionMost = kCalcExpressionArea - 1;
inline constexpr std::uint32_t kCalcOperatorShift = 13, kCalcOperatorMask = 0xE000;
// The increment's fields: its start and step sources share byte 71 with
// the computed value's operands.
inline constexpr std::size_t kIncStartObject = 128, kIncStepObject = 130, kIncStartConst = 132, kIncStepConst = 136,
                             kIncRecord = 140;
inline constexpr std::uint32_t kIncDecrement = 0x8000;
// The total's summed object.
inline constexpr std::size_t kTotalObject = 128, kTotalRecord = 130;
// Print and unit number: linked to another object's value.
inline constexpr std::size_t kLinkFlag = 68, kLinkObject = 69;
// The counter choice in the entry flags, and the option bit of the print
// and unit numbers.
inline constexpr std::uint16_t kCounterChoiceMask = 0x7, kNumberOption = 0x1;
// Operand sources: operand 1 (start) and operand 2 (step) are objects.
inline constexpr std::uint8_t kFirstIsObject = 0x1, kSecondIsObject = 0x2;

// The data length of a value of intDigits and decimals: the decimal point
// counts when there are decimals.
std::uint16_t DigitsLengthFnUW(int intDigits, int decimals);

// The f64 operand constants of a computed value.
double calcConstant(const std::string& rec, std::size_t at);
void setCalcConstant(std::string& rec, std::size_t at, double v);
// The expression text at 148 (empty when the record holds none).
std::string calcExpression(const std::string& rec);
// Puts text (cut to the field) into the session's expression area.
void setCalcExpression(std::string& rec, std::string_view text);

// The check an expression passes before it is stored: every "#" followed
// by one to ten digits naming an object of the table, and the text with
// each reference n read as 0.n evaluated by the calculator.
struct ExpressionCheck {
    std::uint16_t message = 0;  // 0 accepted, 40280 or 40117
    std::string extra;          // the expression, or the reference's digits
    std::string tested;         // the text the calculator was given
};
ExpressionCheck CheckExpressionFnST(std::string_view expression, std::size_t objectCount);

// Another object of the kind (print or unit number) than row is linked:
// a format holds at most one linked object of each.
bool OtherLinkedFnBL(const labelformat::FormatDocument& doc, std::uint8_t kind, std::size_t row);

// The kinds' steps around their dialogs.
void loadCounterObject(EditSession& s);
void storeCounterObject(EditSession& s);
void loadComputeObject(EditSession& s);
void storeComputeObject(EditSession& s);
void loadIncDecObject(EditSession& s);
void storeIncDecObject(EditSession& s);
void loadTotalObject(EditSession& s);
void storeTotalObject(EditSession& s);
// Print number and unit number share their steps.
void loadNumberObject(EditSession& s);
void storeNumberObject(EditSession& s);

}  // namespace designer
