/*
 * Keeps a fixed number of format paths, the latest first, and carries them between an INI section
 * and a menu. Loading and saving go through the same section and keys, with UTF-8 in memory and
 * code page 932 bytes in the file. Adding and removing change the entries in memory alone, so the
 * file follows at the next save. Menu ids and entries differ by kFirstRecent.
 */
#include "designer/recent_formats.h"

#include "common/yvlib.h"
#include "platform/text.h"

#include <algorithm>
#include <cctype>

namespace designer {

namespace {

constexpr const char* kSection = "MRU Format List";
constexpr std::size_t kMostBytes = 255;

// For a named file the pointer reaches into the caller's string, which must outlive its use.
const char* iniOf(const std::string& ini)
{
    return ini.empty() ? MQLGetIniFileName() : ini.c_str();
}

// "File1" to "File5": the text "File0" with its digit raised.
std::string keyOf(std::size_t entry)
{
    std::string key = "File0";
    key.back() = static_cast<char>('1' + entry);
    return key;
}

bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// An id outside the range gives kRecentCount, one past the last index, which callers must test for
// before indexing.
std::size_t entryOf(int id)
{
    return id >= kFirstRecent && id <= kLastRecent ? static_cast<std::size_t>(id - kFirstRecent) : kRecentCount;
}

}  // namespace

std::string recentItemText(std::size_t entry, const std::string& path)
{
    // "(&0)" with its digit raised.
    std::string text = "(&0)";
    text[2] = static_cast<char>('1' + entry);
    return text + path;
}

void RecentFormats::LoadMruFormatsFnV(const std::string& ini)
{
    for (std::size_t i = 0; i < kRecentCount; ++i) {
        char buffer[kMostBytes + 1] = {};
        GetPrivateProfileString(kSection, keyOf(i).c_str(), "", buffer, sizeof buffer, iniOf(ini));
        entries_[i] = platform::text::utf8(buffer);
    }
}

bool RecentFormats::SaveMruFormatsFnV(const std::string& ini) const
{
    bool ok = true;
    for (std::size_t i = 0; i < kRecentCount; ++i) {
        const std::string bytes = platform::text::cp932(entries_[i]).substr(0, kMostBytes);
        // The write stands before "&& ok", so a failed entry does not keep the later ones from
        // being written.
        ok = WritePrivateProfileString(kSection, keyOf(i).c_str(), bytes.c_str(), iniOf(ini)) != 0 && ok;
    }
    return ok;
}

void RecentFormats::AddMruFormatFnV(const std::string& path)
{
    if (path.empty()) return;
    std::size_t n = kRecentCount;
    for (std::size_t i = 0; i < kRecentCount; ++i)
        if (sameIgnoringCase(entries_[i], path)) {
            n = i;
            break;
        }
    // With no match in the list n drops to the last index and the oldest path is pushed out. A
    // match at 2 moves entries 0 and 1 to 1 and 2, overwriting the old copy.
    n = std::min(n, kRecentCount - 1);
    std::move_backward(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(n),
                       entries_.begin() + static_cast<std::ptrdiff_t>(n) + 1);
    entries_[0] = path;
}

int RecentFormats::RemoveMruFormatFnSW(int id)
{
    const std::size_t at = entryOf(id);
    if (at == kRecentCount) return -1;
    std::move(entries_.begin() + static_cast<std::ptrdiff_t>(at) + 1, entries_.end(),
              entries_.begin() + static_cast<std::ptrdiff_t>(at));
    entries_.back().clear();
    return 0;
}

const std::string& RecentFormats::GetMruFormatNameFnPUB(int id) const
{
    static const std::string none;
    const std::size_t at = entryOf(id);
    return at == kRecentCount ? none : entries_[at];
}

std::vector<RecentMenuItem> RecentFormats::BuildMruMenuFnV() const
{
    std::vector<RecentMenuItem> items;
    // The first empty entry ends the menu.
    for (std::size_t i = 0; i < kRecentCount && !entries_[i].empty(); ++i)
        items.push_back({kFirstRecent + static_cast<int>(i), recentItemText(i, entries_[i])});
    if (!items.empty()) items.insert(items.begin(), RecentMenuItem{kRecentSeparator, {}});
    return items;
}

}  // namespace designer
