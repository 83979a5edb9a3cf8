/*
 * Checks what a user typed into a quantity or expiry field and builds short texts for processing
 * flags and missing shelves. The functions keep no state and show no box themselves; they hand the
 * message back.
 */
#include "warehouse/kit/line_checks.h"

#include "platform/vb.h"
#include "warehouse/kit/messages.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

#include <optional>

namespace kit {

namespace {

// A plain decimal number with an optional sign and point, blanks around.
std::optional<double> PlainNumber(const std::string& typed)
{
    const std::string t = platform::vb::Trim(typed);
    if (t.empty()) return std::nullopt;
    // The scan comes before std::stod, which would take the "12" of "12abc" and throw on a lone
    // sign. "-3.5", "12." and ".5" pass; "1e5" and "1,000" do not.
    std::size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    bool digit = false, point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9')
            digit = true;
        else if (t[i] == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (!digit) return std::nullopt;
    return std::stod(t);
}

}  // namespace

TextCheck CheckQuantity(const std::string& typed)
{
    if (platform::vb::Trim(typed).empty()) return {false, "", "0", ""};
    const std::optional<double> n = PlainNumber(typed);
    if (!n) return {true, kDigitsOnly, "", ""};
    if (*n > kLargestQuantity) return {true, kTooLarge, "", ""};
    // A negative number is refused without a message; the last member carries "0" instead.
    if (*n < 0) return {true, "", "", "0"};
    return {false, "", values::FormatQtyText(typed, 1, values::kPartsQty), ""};
}

const char* QuantityRefusal(const std::string& typed)
{
    // A null result means no refusal. The sign is not looked at here, unlike in CheckQuantity.
    if (!platform::vb::IsNumeric(typed)) return kDigitsOnly;
    return values::ToDoubleOrZero(typed) > kLargestQuantity ? kTooLarge : nullptr;
}

TextCheck CheckExpiry(const std::string& typed)
{
    // Work on a copy, so that a refusal can hand back the text just as it was typed.
    std::string t = platform::vb::Trim(typed);
    if (t.empty()) return {false, "", typed, ""};
    if (!values::NormalizeDateText(t, false)) return {true, "日付に不正な文字が含まれています！", "", typed};
    return {false, "", t, ""};
}

std::string ProcWord(const std::string& code)
{
    return code == "1" ? "する" : code == "0" ? "しない" : "";
}

std::string NoCellText(const std::string& stockNo, int cellFlag, int mixFlag)
{
    static constexpr const char* kCellKinds[] = {"固定棚、", "フリー棚、"};
    static constexpr const char* kMixing[] = {"混載しない。", "混載する。", "混載する（ロット）。"};
    std::string text = "利用可能の棚はありません！　倉庫番号「" + stockNo + "」、";
    // A flag outside its table leaves its phrase out. Flags 1 and 2 give "フリー棚、" and "混載する（ロット）。".
    if (cellFlag >= 0 && cellFlag < 2) text += kCellKinds[cellFlag];
    if (mixFlag >= 0 && mixFlag < 3) text += kMixing[mixFlag];
    return text;
}

}  // namespace kit
