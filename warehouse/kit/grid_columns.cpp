/*
 * Turns column descriptions into what a grid shows: header text and width, whether a column is
 * hidden, and cell values to and from text. Header texts and hide rules can depend on the
 * settings; ShownText and KeptText are the two directions between a kept value and its shown cell.
 */
#include "warehouse/kit/grid_columns.h"

#include "platform/vb.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/grid_screen.h"
#include "warehouse/values/code_table.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

namespace kit::columns {

std::string HeaderText(const char* header, const char* headerKey, const char* headerTail)
{
    if (!headerKey) return header ? header : "";
    return frame::program().settings.text("MEMOSET", headerKey) + (headerTail ? headerTail : "");
}

// A header of 8 bytes gets 8 * 100 + 120 = 920 twips.
int HeaderWidthTwips(std::string_view header)
{
    return static_cast<int>(values::ByteLength(header)) * 100 + 120;
}

bool Hidden(HideRule rule, const char* key, const ScreenContext& context)
{
    const auto& settings = frame::program().settings;
    switch (rule) {
        case HideRule::Never:
            return false;
        case HideRule::Always:
            return true;
        case HideRule::WithoutTrack:
            return platform::vb::Val(settings.text("SYSTEM", "TRACK")) == 0;
        case HideRule::PerEdition: {
            // Commas around both list and key keep edition 1 from matching inside "12,3". An empty
            // edition key hides the column.
            const std::string editions = std::string(",") + (key ? key : "") + ",";
            return context.editionKey.empty() || editions.find("," + context.editionKey + ",") == std::string::npos;
        }
        case HideRule::PerIniKey:
        case HideRule::UnlessZero: {
            // The key reads "section/name"; without a slash the column shows. The two rules differ
            // on other texts: an empty value shows under PerIniKey and hides under UnlessZero.
            const std::string_view k = key ? key : "";
            const std::size_t slash = k.find('/');
            if (slash == std::string_view::npos) return false;
            const std::string value = settings.text(std::string(k.substr(0, slash)), std::string(k.substr(slash + 1)));
            return rule == HideRule::PerIniKey ? value == "1" : value != "0";
        }
    }
    return false;
}

int Decimals(int decimals)
{
    return decimals == kQuantityDecimals ? values::QtyDecimals(values::kPartsQty) : decimals;
}

// A quantity column shows what the lines show elsewhere (FormatQty); other
// decimals as the fill formats them.
std::string NumberText(double value, int decimals)
{
    if (decimals == kQuantityDecimals) return values::FormatQty(value, 1, values::kPartsQty);
    if (decimals < 0) return platform::vb::Format(value, "");
    return platform::vb::Format(value, NumberPattern(decimals));
}

// Blank counts as 0, while text that is no number gives no value, so callers can tell the two
// apart.
std::optional<double> CellNumber(std::string_view text)
{
    if (platform::vb::Trim(text).empty()) return 0.0;
    if (!platform::vb::IsNumeric(text)) return std::nullopt;
    return platform::vb::CDbl(text);
}

std::string ShownText(CellForm form, const std::string& kept)
{
    if (form != CellForm::Date) return kept;
    std::string shown = kept;
    values::NormalizeDateText(shown, false);
    return shown;
}

std::string KeptText(CellForm form, const std::string& shown)
{
    switch (form) {
        case CellForm::AsShown:
            return shown;
        case CellForm::Code:
            return values::ComboCode(shown);
        // Only the separators go: "2024/01/05" becomes "20240105"; the date itself is not checked.
        case CellForm::Date: {
            std::string kept = shown;
            std::erase(kept, '/');
            std::erase(kept, '-');
            return kept;
        }
    }
    return shown;
}

}  // namespace kit::columns
