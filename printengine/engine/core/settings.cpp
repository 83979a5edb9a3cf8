#include "settings.h"

#include "common/yvlib.h"
#include "platform/text.h"

#include <algorithm>
#include <vector>

namespace printengine::settings {
namespace {

// The settings layer keeps values up to 1023 bytes.
constexpr std::uint32_t kMostValue = 1023;

}  // namespace

std::string text(const char* section, const char* key, const char* fallback, std::uint32_t capacity)
{
    // Read whole, then cut: a double-byte character stays whole. A caller
    // that keeps longer values (a printer model's 109 maintenance values)
    // reads them whole.
    const std::uint32_t room = std::max(kMostValue, capacity) + 1;
    std::vector<char> buffer(room, '\0');
    GetPrivateProfileString(section, key, fallback, buffer.data(), room, MQLGetIniFileName());
    return std::string(platform::text::cutBytes(buffer.data(), capacity ? capacity - 1 : 0));
}

std::int32_t integer(const char* section, const char* key, std::int32_t fallback)
{
    return GetPrivateProfileInt(section, key, fallback, MQLGetIniFileName());
}

void write(const char* section, const char* key, const std::string& value)
{
    WritePrivateProfileString(section, key, value.c_str(), MQLGetIniFileName());
}

void show(const char* section, const char* key, const std::string& value)
{
    platform::ini::writeString(MQLGetIniFileName(), section, key, value, platform::ini::Flush::Lazy);
}

bool update(const char* section, const char* key, const platform::ini::Update& fn)
{
    return platform::ini::update(MQLGetIniFileName(), section, key, fn);
}

}  // namespace printengine::settings
