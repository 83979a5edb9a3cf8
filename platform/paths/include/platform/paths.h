// Paths as settings files and formats write them (drive letters and
// backslashes) made into paths of this machine.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform::paths {

// "X:\dir\file" becomes root/dir/file: a drive stands for the installation
// root. Other backslashes become '/', except a 0x5C that is the second byte
// of a double-byte character. A relative path is taken relative to base.
std::filesystem::path localPath(std::string_view path, const std::filesystem::path& root,
                                const std::filesystem::path& base);

// The folder an installation's printer-less label jobs write their
// pictures to: the one the print settings name (a drive or a relative path
// stands for the root), else Tmp/Print of the root.
std::filesystem::path labelPictureFolder(const std::filesystem::path& root, std::string_view named);

// The file or folder that path names when each of its parts is compared
// without regard to ASCII case, as Windows compares names: the exact name
// wins, else the first match in name order. Parts that already exist as
// written are taken as they are; nullopt when some part matches nothing.
std::optional<std::filesystem::path> findIgnoringCase(const std::filesystem::path& path);

// The folder that holds the shared library (or program) containing address.
std::filesystem::path moduleFolder(const void* address);

}  // namespace platform::paths
