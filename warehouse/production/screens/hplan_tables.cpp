// The mixing instruction screen's look-ups over its tables.
#include "hplan_tables.h"

#include "platform/vb.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/line_checks.h"
#include "warehouse/values/text.h"

#include <cctype>

namespace production::hplan {

namespace {

// The leading whole number of a code, 0 when it has none.
int LeadingNumber(std::string_view code)
{
    const std::string text = platform::vb::Trim(code);
    int n = 0;
    for (std::size_t i = 0; i < text.size() && i < 9 && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        n = n * 10 + (text[i] - '0');
    return n;
}

struct Choices {
    const char* status;
    const char* const items[2];
};
constexpr Choices kChoices[] = {
    {"1", {"0：未処理", "1：送信済"}},
    {"4", {"3：出庫済", "4：検品中"}},
};

}  // namespace

const StatusLook* LookOf(std::string_view status, std::string_view workFlag)
{
    const int code = LeadingNumber(status);
    const int flag = LeadingNumber(workFlag);
    // A flag that is no number matches only a look for any flag.
    const std::string trimmedFlag = platform::vb::Trim(workFlag);
    const bool flagIsNumber = trimmedFlag.empty() || std::isdigit(static_cast<unsigned char>(trimmedFlag[0]));
    for (const StatusLook& look : kStatusLooks)
        if (look.status == code && (look.workFlag == kAnyFlag || (flagIsNumber && look.workFlag == flag)))
            return &look;
    return nullptr;
}

std::span<const char* const> StatusChoices(std::string_view status)
{
    for (const Choices& c : kChoices)
        if (status == c.status) return c.items;
    return {};
}

EditorKind CellEditor(int col, std::string_view status, bool entryRow)
{
    if (col == kHStatusWord) return StatusChoices(status).empty() ? EditorKind::None : EditorKind::Status;
    if (col == kHTarget && !entryRow && !status.empty() && LeadingNumber(status) == 0)
        return EditorKind::Text;
    return EditorKind::None;
}

kit::TextCheck CheckQuantity(const std::string& typed)
{
    kit::TextCheck check = kit::CheckQuantity(typed);
    if (!check.refused && !platform::vb::Trim(typed).empty())
        check.value = values::FormatQtyText(platform::vb::Trim(typed), 1, values::kGoodsQty);
    return check;
}

std::string EditedQuantity(const std::string& cell)
{
    return values::FormatQtyText(cell, 1, values::kGoodsQty);
}

std::string ListedQuantity(const std::string& stored)
{
    return platform::vb::Format(values::ToDoubleOrZero(stored),
                                kit::NumberPattern(values::QtyDecimals(values::kGoodsQty)));
}

}  // namespace production::hplan
