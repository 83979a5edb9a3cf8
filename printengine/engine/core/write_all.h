// Writing a whole block to a descriptor, and reading one up to its end,
// carrying on after interruptions and partial transfers.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

namespace printengine {

inline bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Everything up to the end of the file, or its first limit bytes.
inline std::string readUpTo(int fd, std::size_t limit = std::string::npos)
{
    std::string bytes;
    char block[65536];
    while (bytes.size() < limit) {
        const std::size_t want = std::min(sizeof block, limit - bytes.size());
        const ssize_t n = ::read(fd, block, want);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(block, static_cast<std::size_t>(n));
    }
    return bytes;
}

}  // namespace printengine
