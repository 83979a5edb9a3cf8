#include "warehouse/kit/grid_columns.h"

#include "platform/vb.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/grid_screen.h"
#include "warehouse/values/text.h"

namespace kit::columns {

std::string HeaderText(const char* header, const char* headerKey, const char* headerTail)
{
    if (!headerKey) return header ? header : "";
    return frame::program().settings.text("MEMOSET", headerKey) + (headerTail ? headerTail : "");
}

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
            const std::string editions = std::string(",") + (key ? key : "") + ",";
            return context.editionKey.empty() || editions.find("," + context.editionKey + ",") == std::string::npos;
        }
        case HideRule::PerIniKey: {
            const std::string_view k = key ? key : "";
            const std::size_t slash = k.find('/');
            if (slash == std::string_view::npos) return false;
            return settings.text(std::string(k.substr(0, slash)), std::string(k.substr(slash + 1))) == "1";
        }
    }
    return false;
}

int Decimals(int decimals)
{
    return decimals == kQuantityDecimals ? values::QtyDecimals(values::kPartsQty) : decimals;
}

}  // namespace kit::columns
