// Paths as settings files and formats write them (drive letters and
// backslashes) made into paths of this machine.
#pragma once

#include <filesystem>
#include <string_view>

namespace platform::paths {

// "X:\dir\file" becomes root/dir/file: a drive stands for the installation
// root. Other backslashes become '/', except a 0x5C that is the second byte
// of a double-byte character. A relative path is taken relative to base.
std::filesystem::path localPath(std::string_view path, const std::filesystem::path& root,
                                const std::filesystem::path& base);

// The folder that holds the shared library (or program) containing address.
std::filesystem::path moduleFolder(const void* address);

}  // namespace platform::paths
