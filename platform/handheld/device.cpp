#include "platform/handheld/device.h"

#include "platform/text.h"

#include <cstdlib>
#include <mutex>
#include <string>

namespace platform::handheld {
namespace {

std::mutex g_lock;
std::filesystem::path g_root;  // empty: the environment's choice

}  // namespace

std::filesystem::path deviceRoot()
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_root.empty()) return g_root;
    const char* env = std::getenv("WMS_DEVICE_ROOT");
    return env && *env ? std::filesystem::path(env) : std::filesystem::path("/");
}

void setDeviceRoot(const std::filesystem::path& root)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_root = root;
}

std::filesystem::path devicePath(std::string_view path)
{
    if (path.empty() || path.front() != '\\') return std::filesystem::path(std::string(path));
    std::string local;
    for (std::size_t pos = 0; pos < path.size();) {
        std::size_t n = text::charBytes(path, pos);
        if (n == 1 && path[pos] == '\\')
            local += '/';
        else
            local.append(path.substr(pos, n));
        pos += n;
    }
    while (!local.empty() && local.front() == '/') local.erase(0, 1);
    return (deviceRoot() / local).lexically_normal();
}

}  // namespace platform::handheld
