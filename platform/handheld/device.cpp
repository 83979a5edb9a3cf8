#include "platform/handheld/device.h"

#include "platform/paths.h"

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
    // Below the root: what follows the leading backslashes, as a relative
    // path from the device's root.
    while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
    std::filesystem::path root = deviceRoot();
    return paths::localPath(path, root, root);
}

}  // namespace platform::handheld
