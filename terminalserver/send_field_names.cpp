#include "terminalserver/send_field_names.h"

#include "platform/text.h"

#include <algorithm>

namespace terminalserver {

namespace {

constexpr std::size_t kLongestName =
    std::ranges::max(kSendFieldNames, {}, [](const SendFieldName& f) { return f.name.size(); }).name.size();

}  // namespace

const SendFieldName* FindSendFieldName(std::string_view name)
{
    if (name.size() > kLongestName) return nullptr;
    for (const SendFieldName& f : kSendFieldNames)
        if (platform::text::equalsNoCase(f.name, name)) return &f;
    return nullptr;
}

}  // namespace terminalserver
