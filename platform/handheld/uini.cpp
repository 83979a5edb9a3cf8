#include "platform/handheld/uini.h"

#include "platform/handheld/device.h"
#include "platform/ini.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace platform::handheld::uini {
namespace {

// A list of names, each ended with a NUL and the whole with one more, cut
// so that both final NULs fit.
std::uint32_t copyList(const std::vector<std::string>& names, char* buffer, std::uint32_t capacity)
{
    std::string list;
    for (const std::string& name : names) list.append(name).push_back('\0');
    if (capacity < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::size_t n = std::min<std::size_t>(list.size(), capacity - 2);
    std::memcpy(buffer, list.data(), n);
    buffer[n] = '\0';
    buffer[n + 1] = '\0';
    return static_cast<std::uint32_t>(n);
}

std::string localFile(const char* file)
{
    return devicePath(file).string();
}

}  // namespace

std::uint32_t readProfileString(const char* section, const char* key, const char* fallback, char* buffer,
                                std::uint32_t capacity, const char* file)
{
    if (!buffer || capacity == 0) return 0;
    if (!file) {
        buffer[0] = '\0';
        return 0;
    }
    const std::shared_ptr<const ini::Document> doc = ini::cachedDocument(localFile(file));
    if (!section) return copyList(doc->sections(), buffer, capacity);
    if (!key) return copyList(doc->keys(section), buffer, capacity);
    std::string value = doc->value(section, key, fallback ? fallback : "");
    std::size_t n = std::min<std::size_t>(value.size(), capacity - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return static_cast<std::uint32_t>(n);
}

bool writeProfileString(const char* section, const char* key, const char* value, const char* file)
{
    if (!section || !file) return false;
    std::string path = localFile(file);
    if (!key) return ini::deleteSection(path, section);
    if (!value) return ini::deleteKey(path, section, key);
    return ini::writeString(path, section, key, value);
}

}  // namespace platform::handheld::uini
