// Text, number and print-record helpers of the warehouse screens. Texts are
// UTF-8; byte widths are CP932 widths (a double-byte character counts 2).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace values {

std::int32_t ByteLength(std::string_view text);
bool IsSingleByte(std::string_view text);
// Fitted to exactly width bytes: blanks added at the right, or cut; a
// double-byte character that would cross the width becomes one blank.
std::string PadBytes(std::string_view text, int width);
// The same with "0" characters added at the left of a shorter text.
std::string PadBytesZero(std::string_view text, int width);
// A value as a refusal quotes it: whole up to the column's width, or up
// to kMessageValueBytes where that is more, so that a value a little too
// long reads whole; beyond that cut (a double-byte character whole or not
// at all) and followed by "…", so that one over-long field cannot fill the
// task log.
inline constexpr int kMessageValueBytes = 64;
std::string MessageValue(std::string_view text, int columnBytes = 0);
// The text before its first NUL character; the whole text without one.
std::string CutAtNul(std::string_view text);
std::string CutAtNulTrim(std::string_view text, bool trim);
void ReplaceText(std::string& text, std::string_view find, std::string_view replacement);

// Numbers from texts the way the screens read them: 0 when not numeric.
// ToLongOrZero rounds half to even and throws platform::vb::VbError
// (overflow) outside 32 bits.
std::int32_t ToLongOrZero(std::string_view text);
double ToDoubleOrZero(std::string_view text);
double BlankOrDouble(std::string_view text);
std::string ZeroPadCode(std::string_view code, int width);

// Quantity kinds and their decimals ([SYSTEM] NUMPRECISION, GOODSNUMPRECISION).
enum QtyKind : int { kPartsQty = 0, kGoodsQty = 1 };
int QtyDecimals(int kind);
std::string FormatQtyText(std::string_view quantity, int integerDigits, int kind);
std::string FormatQty(double quantity, int integerDigits, int kind);
double RoundQty(double quantity, int kind);
// A number as plain decimal text: no grouping, no fixed decimals, up to
// ten places ("2.5", "3", "-0.125").
std::string PlainNumberText(double value);

// One field of a print record: the text in double quotes, with a blank
// before the closing quote for a double-byte text of odd character count.
std::string QuotePrintField(std::string_view text);

}  // namespace values
