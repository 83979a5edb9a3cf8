#include "terminalserver/send_field_names.h"

#include "platform/text.h"

#include <algorithm>

namespace terminalserver {

namespace {

constexpr std::size_t kLongestName =
    std::ranges::max(kSendFieldNames, {}, [](const SendFieldName& f) { return f.name.size(); }).name.size();

}  // namespace

StoredSendList ReadStoredSendList(std::string_view text)
{
    StoredSendList list;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of(",\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view name = text.substr(at, end - at);
        at = end + 1;
        if (name.empty()) continue;
        const SendFieldName* f = FindSendFieldName(name);
        if (!f || list.fields.size() == kMaxSendFields) {
            list.leftOut = true;
            continue;
        }
        list.fields.emplace_back(name, f);
    }
    return list;
}

const SendFieldName* FindSendFieldName(std::string_view name)
{
    if (name.size() > kLongestName) return nullptr;
    for (const SendFieldName& f : kSendFieldNames)
        if (platform::text::equalsNoCase(f.name, name)) return &f;
    return nullptr;
}

}  // namespace terminalserver
