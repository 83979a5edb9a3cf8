#include "warehouse/values/text.h"

#include "platform/text.h"
#include "platform/vb.h"
#include "warehouse/frame/program.h"

#include <cmath>

namespace values {
namespace {

namespace vb = platform::vb;

// Byte length of the UTF-8 sequence that starts at i.
std::size_t utf8Length(std::string_view s, std::size_t i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return std::min(n, s.size() - i);
}

// The text fitted to width (step by step as the screens do it); the rest
// of the width is left for the caller's filler.
std::string fitted(std::string_view text, int width, std::size_t& used)
{
    std::string out;
    used = 0;
    const auto w = static_cast<std::size_t>(std::max(0, width));
    for (std::size_t i = 0; i < text.size() && used < w;) {
        const std::size_t n = utf8Length(text, i);
        const std::string_view ch = text.substr(i, n);
        const std::size_t bytes = platform::text::byteWidth(ch);
        if (used + bytes > w) {
            out += ' ';  // a double-byte character would cross the width
            ++used;
            break;
        }
        out += ch;
        used += bytes;
        i += n;
    }
    return out;
}

}  // namespace

std::int32_t ByteLength(std::string_view text)
{
    return static_cast<std::int32_t>(platform::text::byteWidth(text));
}

bool IsSingleByte(std::string_view text)
{
    return platform::text::byteWidth(text) == vb::Len(text);
}

std::string PadBytes(std::string_view text, int width)
{
    std::size_t used = 0;
    std::string out = fitted(text, width, used);
    out.append(static_cast<std::size_t>(std::max(0, width)) - used, ' ');
    return out;
}

std::string PadBytesZero(std::string_view text, int width)
{
    std::size_t used = 0;
    std::string out = fitted(text, width, used);
    return std::string(static_cast<std::size_t>(std::max(0, width)) - used, '0') + out;
}

std::string MessageValue(std::string_view text, int columnBytes)
{
    const int shown = std::max(columnBytes, kMessageValueBytes);
    if (ByteLength(text) <= shown) return std::string(text);
    std::size_t used = 0;
    return fitted(text, shown, used) + "…";
}

std::string CutAtNul(std::string_view text)
{
    return std::string(text.substr(0, text.find('\0')));
}

std::string CutAtNulTrim(std::string_view text, bool trim)
{
    const std::string cut = CutAtNul(text);
    return trim ? platform::vb::Trim(cut) : cut;
}

void ReplaceText(std::string& text, std::string_view find, std::string_view replacement)
{
    if (find.empty()) return;
    for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + replacement.size()))
        text.replace(at, find.size(), replacement);
}

std::int32_t ToLongOrZero(std::string_view text)
{
    return vb::IsNumeric(text) ? vb::CLng(text) : 0;
}

double ToDoubleOrZero(std::string_view text)
{
    return vb::IsNumeric(text) ? vb::CDbl(text) : 0;
}

double BlankOrDouble(std::string_view text)
{
    return text.empty() ? 0 : ToDoubleOrZero(text);
}

std::string ZeroPadCode(std::string_view code, int width)
{
    if (platform::vb::Trim(code).empty()) return {};
    if (!vb::IsNumeric(code)) return std::string(code);
    return vb::Format(vb::CDbl(code), std::string(static_cast<std::size_t>(std::max(1, width)), '0'));
}

int QtyDecimals(int kind)
{
    const auto& s = frame::program().settings;
    return kind == kPartsQty ? s.numPrecision() : kind == kGoodsQty ? s.goodsNumPrecision() : 0;
}

std::string FormatQtyText(std::string_view quantity, int integerDigits, int kind)
{
    const int d = QtyDecimals(kind);
    if (d < 0) return {};
    if (!vb::IsNumeric(quantity)) return std::string(quantity);
    std::string pattern(static_cast<std::size_t>(std::max(0, integerDigits)), '0');
    if (d > 0) pattern += "." + std::string(static_cast<std::size_t>(d), '0');
    if (pattern.empty()) pattern = "#";
    return vb::Format(vb::CDbl(quantity), pattern);
}

std::string FormatQty(double quantity, int integerDigits, int kind)
{
    return FormatQtyText(vb::Format(quantity, ""), integerDigits, kind);
}

std::string PlainNumberText(double value)
{
    std::string t = vb::Format(value, "0.##########");
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
}

double RoundQty(double quantity, int kind)
{
    const int d = QtyDecimals(kind);
    if (d < 0) return 0;
    // Without configured decimals the quantity is kept as it is: the screens
    // show whole numbers through FormatQty, and a stored fraction is never
    // thrown away behind the user's back.
    if (d == 0) return quantity;
    return vb::RoundHalfAway(quantity, d);
}

std::string QuotePrintField(std::string_view text)
{
    // The print engine ends a quoted field at a quote followed by the
    // delimiter, so such a quote inside a value would shift every later
    // field of the label; it is printed as the closing double quotation mark.
    // Every other quote stays as it is: the reader keeps it.
    std::string value(text);
    ReplaceText(value, "\",", "\xE2\x80\x9D,");
    std::string field = "\"" + value;
    if (!IsSingleByte(value) && vb::Len(value) % 2 == 1) field += ' ';
    return field + "\"";
}

}  // namespace values
