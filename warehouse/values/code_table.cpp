#include "warehouse/values/code_table.h"

#include "platform/vb.h"

namespace values {

std::string ComboCode(std::string_view text)
{
    if (platform::vb::Trim(text).empty()) return {};
    const std::size_t colon = text.find(kComboColon);
    return platform::vb::Trim(colon == std::string_view::npos ? text : text.substr(0, colon));
}

std::string ComboName(std::string_view text)
{
    if (platform::vb::Trim(text).empty()) return {};
    const std::size_t colon = text.find(kComboColon);
    return colon == std::string_view::npos ? std::string(text)
                                           : platform::vb::Trim(text.substr(colon + kComboColon.size()));
}

CHashArray::CHashArray() : slots_(kGrowth) {}

const CHashArray::Slot* CHashArray::find(std::string_view key) const
{
    for (const Slot& s : slots_)
        if (s.used && s.key == key) return &s;
    return nullptr;
}

std::int32_t CHashArray::AddElement(std::string_view key, std::string_view value)
{
    if (static_cast<std::size_t>(count_) == slots_.size()) slots_.resize(slots_.size() + kGrowth);
    if (auto* s = const_cast<Slot*>(find(key))) {
        s->value = value;
        return 1;
    }
    for (Slot& s : slots_) {
        if (s.used) continue;
        s = {true, std::string(key), std::string(value)};
        ++count_;
        break;
    }
    return 1;
}

std::int32_t CHashArray::DeleteElement(std::string_view key)
{
    auto* s = const_cast<Slot*>(find(key));
    if (!s) return 0;
    *s = {};
    --count_;
    return 1;
}

std::string CHashArray::GetValueNoEmpty(std::string_view key) const
{
    const Slot* s = find(key);
    return s ? s->value : std::string(key);
}

bool CHashArray::GetValue(std::string_view key, std::string& value) const
{
    const Slot* s = find(key);
    value = s ? s->value : std::string();
    return s != nullptr;
}

std::int32_t CHashArray::SetHashData(std::int32_t data)
{
    const std::int32_t previous = data_;
    data_ = data;
    return previous;
}

std::string CHashArray::Value(std::string_view key) const
{
    const Slot* s = find(key);
    return s ? s->value : std::string();
}

std::int32_t CHashArray::ImportElement(std::int32_t data, std::string_view list)
{
    slots_.assign(kGrowth, Slot{});
    count_ = 0;
    std::int32_t items = 0;
    for (std::size_t start = 0; !list.empty();) {
        const std::size_t comma = list.find(',', start);
        const std::string_view item =
            list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (item.find(kComboColon) == std::string_view::npos)
            AddElement(item, item);
        else
            AddElement(ComboCode(item), ComboName(item));
        ++items;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    data_ = data;
    return items - 1;
}

}  // namespace values
