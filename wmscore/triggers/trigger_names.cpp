/*
 * Builds, parses and creates trigger files whose names carry the request: a two-letter prefix for
 * the kind, then an order number or destination code, then an extension. The builders and the
 * parser share one prefix table, so both directions agree on the letters. Text going into a built
 * name must pass the plain-name check, and a refused or unparsable name comes back as an empty
 * optional. Creation repeats that check on the whole name before touching the disk.
 */
#include "wmscore/triggers/trigger_names.h"

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace triggers {

namespace {

struct PrefixRow {
    Kind kind;
    std::string_view prefix;
};
constexpr std::array<PrefixRow, 5> kPrefixes{{
    {Kind::InResultLabel, "NY"},
    {Kind::UrgentInResultLabel, "EN"},
    {Kind::OutResultLabel, "SH"},
    {Kind::UrgentOutResultLabel, "ES"},
    {Kind::BoxList, "MP"},
}};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool allDigits(std::string_view s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (!isDigit(c)) return false;
    return true;
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

std::string_view trimRight(std::string_view s)
{
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

std::string_view prefixOf(Kind kind)
{
    for (const PrefixRow& r : kPrefixes)
        if (r.kind == kind) return r.prefix;
    // A kind without a table row yields an empty view, not an error.
    return {};
}

std::optional<Kind> kindOfPrefix(std::string_view prefix)
{
    if (prefix.size() != 2) return std::nullopt;
    // Windows names are case-free; a lower-case "ny" file asks the same.
    for (const PrefixRow& r : kPrefixes)
        if (upper(prefix[0]) == r.prefix[0] && upper(prefix[1]) == r.prefix[1]) return r.kind;
    return std::nullopt;
}

// Keeps a name inside its folder by refusing separators, control characters, a leading dot and any
// "..". A single dot further in passes.
bool isPlainNamePart(std::string_view part)
{
    if (part.empty() || part.front() == '.') return false;
    if (part.find("..") != std::string_view::npos) return false;
    // Unsigned matters here: with a signed char, bytes from 0x80 up would be negative and fail the
    // 0x20 test.
    for (unsigned char c : part)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
    return true;
}

std::optional<std::string> lineTriggerName(Kind kind, std::string_view orderNo, int index)
{
    std::string_view order = trimRight(orderNo);
    // Box lists are refused because their names are built from a destination code instead.
    if (kind == Kind::BoxList || index < 0 || !isPlainNamePart(order)) return std::nullopt;
    char ext[16];
    std::snprintf(ext, sizeof ext, ".%03d", index);
    return std::string(prefixOf(kind)) + std::string(order) + ext;
}

std::optional<std::string> boxFullName(std::string_view destCode, int box)
{
    if (box < 0 || !isPlainNamePart(destCode)) return std::nullopt;
    char ext[16];
    // The zero is literal, so box 7 gives ".007" and box 12 gives ".012".
    std::snprintf(ext, sizeof ext, ".0%02d", box);
    return "MP" + std::string(destCode) + ext;
}

// Strips leading zeros, then pads numeric codes to three digits: "7" and "0007" become "007",
// "0000" becomes "000", "01234" becomes "1234". Other codes, including an empty one, return
// unchanged.
std::string destinationCode000(std::string_view code)
{
    if (!allDigits(code)) return std::string(code);
    std::size_t first = code.find_first_not_of('0');
    std::string value = first == std::string_view::npos ? std::string() : std::string(code.substr(first));
    return value.size() >= 3 ? value : std::string(3 - value.size(), '0') + value;
}

std::optional<std::string> containerLabelName(std::string_view destCode)
{
    std::string code = destinationCode000(destCode);
    if (!isPlainNamePart(code)) return std::nullopt;
    return "MP" + code + ".199";
}

std::optional<TriggerName> parseTriggerName(std::string_view fileName)
{
    if (fileName.size() < 2) return std::nullopt;
    std::optional<Kind> kind = kindOfPrefix(fileName.substr(0, 2));
    std::size_t dot = fileName.find('.');
    if (!kind || dot == std::string_view::npos || dot < 2) return std::nullopt;
    return TriggerName{*kind, std::string(fileName.substr(2, dot - 2)), std::string(fileName.substr(dot + 1))};
}

std::optional<int> lineIndexOf(std::string_view extension)
{
    // An all-digit extension counts in full, so "1000" is 1000; otherwise only the first three
    // characters are read, so "001x5" gives 1.
    std::string_view digits = allDigits(extension) ? extension : extension.substr(0, 3);
    std::size_t n = 0;
    while (n < digits.size() && isDigit(digits[n])) ++n;
    // Nine digits at most keep the sum below within a 32-bit int.
    if (n == 0 || n > 9) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < n; ++i) value = value * 10 + (digits[i] - '0');
    return value;
}

// Swaps the first character for a zero, so "112" and "012" both name box "012".
std::string boxOf(std::string_view extension)
{
    return "0" + std::string(extension.empty() ? extension : extension.substr(1));
}

bool asksForLabels(std::string_view extension)
{
    return !extension.empty() && extension.front() == '1';
}

Created createTriggerFile(const std::filesystem::path& folder, const std::string& name)
{
    Created made;
    made.path = folder / name;
    if (!isPlainNamePart(name)) {
        made.error = "not a plain file name";
        return made;
    }
    // An existing file is emptied, and a symbolic link as the last path component makes the open
    // fail.
    int fd = ::open(made.path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        made.error = std::strerror(errno);
        return made;
    }
    made.ok = ::close(fd) == 0;
    if (!made.ok) made.error = std::strerror(errno);
    return made;
}

}  // namespace triggers
