/*
 * Rewrites drive and backslash paths as text, looks names up on disk regardless of ASCII case, and
 * finds the folder of a loaded module. Only findIgnoringCase and moduleFolder consult the system;
 * localPath, which labelPictureFolder also uses, never checks that its result exists.
 */
#include "platform/paths.h"

#include "platform/text.h"

#include <dlfcn.h>

namespace platform::paths {

std::filesystem::path labelPictureFolder(const std::filesystem::path& root, std::string_view named)
{
    return named.empty() ? root / "Tmp" / "Print" : localPath(named, root, root);
}

std::filesystem::path localPath(std::string_view path, const std::filesystem::path& root,
                                const std::filesystem::path& base)
{
    bool drive = path.size() >= 2 && path[1] == ':' &&
                 ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (drive) path.remove_prefix(2);
    std::string local;
    for (std::size_t pos = 0; pos < path.size();) {
        // Stepping by whole characters keeps a 0x5C second byte from being seen as a separator.
        std::size_t n = text::charBytes(path, pos);
        if (n == 1 && path[pos] == '\\')
            local += '/';
        else
            local.append(path.substr(pos, n));
        pos += n;
    }
    // Appending an absolute path would discard root, so leading slashes go first: "C:\dir" becomes
    // "/dir", then "dir", then root/dir.
    if (drive) {
        while (!local.empty() && local.front() == '/') local.erase(0, 1);
        return (root / local).lexically_normal();
    }
    std::filesystem::path p(local);
    if (p.is_absolute()) return p.lexically_normal();
    return (base / p).lexically_normal();
}

std::optional<std::filesystem::path> findIgnoringCase(const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(path, ec)) return path;
    // Empty for a relative path, in which case the search starts in ".".
    fs::path found = path.root_path();
    for (const fs::path& part : path.relative_path()) {
        fs::path exact = found / part;
        if (part == "." || part == ".." || fs::exists(exact, ec)) {
            found = exact;
            continue;
        }
        const std::string want = text::upperAscii(part.string());
        // Directory order is unspecified, so every entry is compared and the smallest matching
        // name is kept.
        std::optional<std::string> match;
        for (const fs::directory_entry& entry : fs::directory_iterator(found.empty() ? "." : found, ec)) {
            std::string name = entry.path().filename().string();
            if (text::upperAscii(name) == want && (!match || name < *match)) match = name;
        }
        if (!match) return std::nullopt;
        found /= *match;
    }
    return found;
}

std::filesystem::path moduleFolder(const void* address)
{
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname) return {};
    std::error_code ec;
    // Symbolic links are resolved, so the folder is that of the real file; if that fails, the
    // loader's name is used.
    std::filesystem::path file = std::filesystem::weakly_canonical(info.dli_fname, ec);
    if (ec) file = info.dli_fname;
    return file.parent_path();
}

}  // namespace platform::paths
