// The broadcast search for QKD printers: the printer's name in its
// answer, and the table of printers found (at most 128, each name and
// sender once).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace printengine::protocols::qkd {

inline constexpr const char* kDefaultQuery = "Broadcasting message for QKD3000.  From: MARQUILL.";
inline constexpr std::uint16_t kDefaultQueryPort = 192;
inline constexpr std::uint32_t kDefaultSearchTimeout = 3000;
inline constexpr std::uint16_t kSearchPortOffset = 111;  // the search binds the local port + 111
inline constexpr std::size_t kMaxFound = 128, kNameLength = 63;

// The word after the first "Name:" (blanks before it skipped), or the
// whole text without one; at most 63 characters.
std::string answerName(std::string_view text);

struct FoundPrinter {
    std::uint32_t address = 0;  // host order
    std::string name;
};

// Collects the answers: an identity keeps only names equal to it without
// regard to case; a name from an address already listed is not listed
// twice; the table stops growing at 128. Whether the answer was kept.
class FoundTable {
public:
    explicit FoundTable(std::string identity = {}) : identity_(std::move(identity)) {}
    bool take(std::uint32_t address, std::string_view text);
    const std::vector<FoundPrinter>& printers() const { return printers_; }
    bool full() const { return printers_.size() >= kMaxFound; }

private:
    std::string identity_;
    std::vector<FoundPrinter> printers_;
};

// "a.b.c.d" of an address in host order, and back (nothing but digits and
// three dots; 0 when it is not an address).
std::string dottedAddress(std::uint32_t address);
std::uint32_t parseDottedAddress(std::string_view text);

}  // namespace printengine::protocols::qkd
