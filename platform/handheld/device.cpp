#include "platform/handheld/device.h"

#include "platform/paths.h"
#include "platform/text.h"

#include <cstdlib>
#include <mutex>
#include <optional>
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

std::filesystem::path devicePathIgnoringCase(std::string_view path)
{
    std::filesystem::path local = devicePath(path);
    if (path.empty() || path.front() != '\\') return local;
    const std::filesystem::path root = deviceRoot();
    std::error_code ec;
    std::filesystem::path found = root;
    bool missing = false;
    for (const std::filesystem::path& part : local.lexically_relative(root)) {
        if (missing || part == "." || part == ".." || std::filesystem::exists(found / part, ec)) {
            found /= part;
            continue;
        }
        const std::string want = text::upperAscii(part.string());
        std::optional<std::string> match;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(found, ec)) {
            std::string name = entry.path().filename().string();
            if (text::upperAscii(name) == want && (!match || name < *match)) match = name;
        }
        missing = !match;
        found /= match ? std::filesystem::path(*match) : part;
    }
    return found;
}

}  // namespace platform::handheld
