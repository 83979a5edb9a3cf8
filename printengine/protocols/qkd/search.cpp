/*
 * Collects the printers that answer a network search and converts IPv4 addresses between numbers
 * and dotted text, the first part in the top byte. The table reduces an answer to a printer name,
 * then turns away empty names, names that differ from a wanted identity, repeats, and newcomers
 * once it is full.
 */
#include "printengine/protocols/qkd/search.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace printengine::protocols::qkd {

namespace {

bool sameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string answerName(std::string_view text)
{
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    const std::size_t at = text.find("Name:");
    if (at == std::string_view::npos) return std::string(text.substr(0, kNameLength));
    std::string_view rest = text.substr(at + 5);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    // Without a further space find gives npos and substr keeps the whole rest, so "Name: P1 x" and
    // "Name:P1" both give "P1".
    rest = rest.substr(0, rest.find(' '));
    return std::string(rest.substr(0, kNameLength));
}

bool FoundTable::take(std::uint32_t address, std::string_view text)
{
    const std::string name = answerName(text);
    if (name.empty()) return false;
    if (!identity_.empty() && !sameText(name, identity_)) return false;
    // One address under two names counts as two printers; letter case makes no difference.
    const bool known = std::any_of(printers_.begin(), printers_.end(), [&](const FoundPrinter& p) {
        return p.address == address && sameText(p.name, name);
    });
    if (known || full()) return false;
    printers_.push_back(FoundPrinter{.address = address, .name = name});
    return true;
}

std::string dottedAddress(std::uint32_t a)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", a >> 24, (a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF);
    return text;
}

std::uint32_t parseDottedAddress(std::string_view text)
{
    std::uint32_t address = 0;
    int parts = 0;
    std::size_t at = 0;
    while (parts < 4) {
        std::size_t digits = 0;
        unsigned value = 0;
        // A fourth digit is read only so that a part such as "0192" is refused below; the limit
        // also keeps value from overflowing.
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && digits < 4) {
            value = value * 10 + unsigned(text[at++] - '0');
            ++digits;
        }
        if (digits == 0 || digits > 3 || value > 255) return 0;
        address = address << 8 | value;
        if (++parts < 4) {
            if (at >= text.size() || text[at] != '.') return 0;
            ++at;
        }
    }
    return at == text.size() ? address : 0;
}

}  // namespace printengine::protocols::qkd
