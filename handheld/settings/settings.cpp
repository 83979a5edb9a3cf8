/*
 * Reads and writes the INI values behind the settings keys and turns them into numbers, socket
 * options, addresses, folders and ports. Typed reads go through text, which fetches the value from
 * the INI file on each call, so nothing read is kept here. The only changeable state is the pair
 * of ports.
 */
#include "handheld/settings.h"

#include "common/yvlib.h"
#include "handheld/protocol.h"
#include "log/tracelet.h"
#include "platform/handheld/device.h"

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace handheld::settings {
namespace {

struct FamilyFolder {
    long family;
    std::string_view folder;
};
constexpr std::array<FamilyFolder, 3> kFamilyFolders = {{
    {.family = 0, .folder = "\\PALLEXOII\\RZFMT\\"},
    {.family = 1, .folder = "\\PALLEXOII\\FJFMT\\"},
    {.family = 2, .folder = "\\PALLEXOII\\STFMT\\"},
}};

// Atomic so that one thread can read a port while setPorts runs in another; the two ports are
// stored one after the other, not as a pair.
std::atomic<std::uint16_t> g_clientPort{protocol::kClientPort};
std::atomic<std::uint16_t> g_pushPort{protocol::kPushPort};

long parseNumber(const std::string& s, long fallback)
{
    const char* p = s.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    // Only a blank value gets the fallback; text without leading digits goes to strtol and gives
    // 0.
    if (!*p) return fallback;
    return std::strtol(p, nullptr, 10);
}

}  // namespace

std::string text(const Key& key)
{
    std::string section(key.section), name(key.key), fallback(key.fallback);
    std::string value(key.size + 1, '\0');
    // The buffer has one character more than the key allows, for the terminating zero; n does not
    // count that zero, so resize cuts it off.
    std::uint32_t n = GetPrivateProfileString(section.c_str(), name.c_str(), fallback.c_str(), value.data(),
                                              static_cast<std::uint32_t>(value.size()), MQLGetIniFileName());
    value.resize(n);
    return value;
}

long number(const Key& key)
{
    // The default can come in twice: text supplies it for a missing key, and the parsed fallback
    // covers a key that is present but blank. LINGER_TIME gives -1 either way.
    return parseNumber(text(key), parseNumber(std::string(key.fallback), 0));
}

bool write(const Key& key, std::string_view value)
{
    std::string section(key.section), name(key.key), v(value);
    return WritePrivateProfileString(section.c_str(), name.c_str(), v.c_str(), MQLGetIniFileName()) != 0;
}

SocketOptions socketOptions()
{
    return {.lingerOn = number(kLingerOn) != 0,
            .lingerTime = number(kLingerTime),
            .noDelay = number(kNoDelay) != 0,
            .sendTimeoutMs = number(kSendTimeout),
            .recvTimeoutMs = number(kRecvTimeout)};
}

std::optional<std::uint32_t> ipv4(std::string_view dotted)
{
    std::uint32_t address = 0;
    std::size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= dotted.size() || dotted[pos] != '.') return std::nullopt;
            ++pos;
        }
        std::size_t digits = 0;
        unsigned value = 0;
        // Three digits at most keep value below 1000; in "1234" the fourth digit then stands where
        // a dot or the end must be, and the address is refused.
        while (pos < dotted.size() && dotted[pos] >= '0' && dotted[pos] <= '9' && digits < 3) {
            value = value * 10 + static_cast<unsigned>(dotted[pos++] - '0');
            ++digits;
        }
        if (digits == 0 || value > 255) return std::nullopt;
        address = address << 8 | value;
    }
    if (pos != dotted.size()) return std::nullopt;
    return address;
}

std::optional<std::string_view> formatFolder(long family)
{
    for (const FamilyFolder& f : kFamilyFolders)
        if (f.family == family) return f.folder;
    return std::nullopt;
}

std::filesystem::path localPath(std::string_view devicePath)
{
    return platform::handheld::devicePathIgnoringCase(devicePath);
}

std::uint16_t clientPort()
{
    return g_clientPort;
}
std::uint16_t pushPort()
{
    return g_pushPort;
}
void setPorts(std::uint16_t client, std::uint16_t push)
{
    g_clientPort = client;
    g_pushPort = push;
}

void trace(const char* tag, const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The finished text goes through "%s", so a percent sign in it is not taken as a format again.
    // Lines are cut at 1023 characters.
    LogFnV(tag, "%s", text);
}

}  // namespace handheld::settings
