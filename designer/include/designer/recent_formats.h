// The five formats opened or saved last, newest first, kept in section
// "MRU Format List" of the settings file (File1 to File5, CP932) and shown
// at the end of the file menu: commands 2031 to 2035 behind separator
// 2030, each item "&n" and the path.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace designer {

inline constexpr int kRecentSeparator = 2030, kFirstRecent = 2031, kLastRecent = 2035;
inline constexpr std::size_t kRecentCount = 5;

struct RecentMenuItem {
    int id;
    std::string text;  // UTF-8
};

// The menu text of entry (0-4): "(&1)" to "(&5)" directly followed by the
// path.
std::string recentItemText(std::size_t entry, const std::string& path);

class RecentFormats {
public:
    // ini empty: the installation's settings file.
    void LoadMruFormatsFnV(const std::string& ini = {});
    bool SaveMruFormatsFnV(const std::string& ini = {}) const;
    // Puts the path (UTF-8) first; one already listed (in any case) moves
    // up, else the oldest falls out.
    void AddMruFormatFnV(const std::string& path);
    // Removes the entry of command 2031 to 2035 (the others move up): 0,
    // or -1 for another id.
    int RemoveMruFormatFnSW(int id);
    // The path of command 2031 to 2035; empty for another id or place.
    const std::string& GetMruFormatNameFnPUB(int id) const;
    // The menu's items: the separator and one per entry up to the first
    // empty one; nothing for an empty list.
    std::vector<RecentMenuItem> BuildMruMenuFnV() const;

    const std::array<std::string, kRecentCount>& entries() const { return entries_; }

private:
    std::array<std::string, kRecentCount> entries_;
};

}  // namespace designer
