// The access codes of the printer maintenance: the QKD printers' code
// (five digits), the maintenance code and the high-level code (three
// digits each). Each is a setting of the installation kept in the settings
// file as a salted hash; none is built into the program, and with none set
// the gate says which setting to set. After a wrong try the wait before the
// next one doubles.
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>

namespace designer {

enum class AccessCode : std::uint8_t { Qkd, Maintenance, HighLevel };

// Section and key of a code in the settings file, and its digit count.
inline constexpr const char* kAccessSection = "Maintenance Access";
const char* accessKey(AccessCode which);
int accessDigits(AccessCode which);

// Keeps a new code (only digits, as many as the code has) as a salted
// hash; false for any other text or when the file cannot be written. ini:
// the suite's settings file when empty.
bool setAccessCode(AccessCode which, const std::string& code, const std::string& ini = {});
bool accessCodeSet(AccessCode which, const std::string& ini = {});

// The tries at one code. A try before the wait has run out is refused
// unchecked; each wrong try doubles the wait (one second first, at most
// kLongestWait); a right one clears it.
enum class AccessAnswer : std::uint8_t { Open, Wrong, Wait, NotSet };
class AccessGate {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kFirstWait{1}, kLongestWait{64};

    explicit AccessGate(AccessCode which, std::string ini = {}) : which_(which), ini_(std::move(ini)) {}
    AccessAnswer tryCode(const std::string& typed, Clock::time_point now);
    // What is left of the wait at now (zero when a try is allowed).
    std::chrono::seconds waitLeft(Clock::time_point now) const;
    AccessCode which() const { return which_; }

private:
    AccessCode which_;
    std::string ini_;
    std::chrono::seconds wait_{0};
    Clock::time_point allowedFrom_{};
};

// The way a site sets a code: the program YvAccessCode with the code's
// name ("qkd", "maintenance" or "highlevel"). It reads the current code
// first when one is set, then the new code twice, one a line, from in.
// 0 when the new code was kept; 1 refused (said on err); 2 a wrong call.
int accessCodeCommand(std::span<const std::string> args, std::istream& in, std::ostream& out, std::ostream& err,
                      const std::string& ini = {});

}  // namespace designer
