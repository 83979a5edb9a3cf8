/*
 * Keeps short numeric access codes in the settings file as salted hashes, checks typed codes
 * against them and offers a line-driven command that replaces one. Setting a code draws a new
 * salt, hashes salt and code together and writes both as one text; checking reads that text back
 * and hashes the typed code with the stored salt. The gate reads the stored text again at each try
 * and puts a growing wait between wrong answers. The command asks for the current code through
 * such a gate, but only when one is already set.
 */
#include "designer/access_codes.h"

#include "common/yvlib.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <istream>
#include <optional>
#include <ostream>

namespace designer {

namespace {

constexpr std::size_t kSaltBytes = 16;

// An empty path selects the default settings file. Otherwise the result points into the caller's
// string and must not outlive it.
const char* iniOf(const std::string& ini)
{
    return ini.empty() ? MQLGetIniFileName() : ini.c_str();
}

// "salt$hash", both in hexadecimal; the hash is SHA-256 of the salt's bytes
// and the code.
QByteArray hashOf(const QByteArray& salt, const std::string& code)
{
    return QCryptographicHash::hash(salt + QByteArray::fromStdString(code), QCryptographicHash::Sha256);
}

// A missing key gives an empty text, which has no '$' and so counts as not set. The text written
// by setAccessCode has 32 hex digits of salt, the '$' and 64 digits of hash, 97 characters in all,
// so it fits the buffer.
std::string storedOf(AccessCode which, const std::string& ini)
{
    char buffer[256] = {};
    GetPrivateProfileString(kAccessSection, accessKey(which), "", buffer, sizeof buffer, iniOf(ini));
    return buffer;
}

// Compares all bytes, so that the time taken tells nothing of the code.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // Gathers the differing bits of every pair instead of leaving at the first difference; diff
    // stays 0 only when all bytes agree.
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// A text without the '$', or with no salt in front of it, matches nothing, whatever was typed.
bool matches(AccessCode which, const std::string& typed, const std::string& ini)
{
    const std::string stored = storedOf(which, ini);
    const std::size_t mark = stored.find('$');
    if (mark == std::string::npos) return false;
    const QByteArray salt = QByteArray::fromHex(QByteArray::fromStdString(stored.substr(0, mark)));
    const QByteArray hash = QByteArray::fromHex(QByteArray::fromStdString(stored.substr(mark + 1)));
    return !salt.isEmpty() && sameBytes(hashOf(salt, typed), hash);
}

}  // namespace

const char* accessKey(AccessCode which)
{
    // The enumerator's value is the index, so the names must stand in the order of AccessCode.
    constexpr std::array kKeys{"QkdCode", "MaintenanceCode", "HighLevelCode"};
    return kKeys[static_cast<std::size_t>(which)];
}

int accessDigits(AccessCode which)
{
    return which == AccessCode::Qkd ? 5 : 3;
}

// Refuses a bad code before the file is touched. The code is hashed as text, so leading zeros
// count: "012" is a full three-digit code. An empty code passes the digit test and fails on its
// length.
bool setAccessCode(AccessCode which, const std::string& code, const std::string& ini)
{
    const bool digits = std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || static_cast<int>(code.size()) != accessDigits(which)) return false;
    // Drawn anew for each call, so setting the same code twice stores two different texts.
    QByteArray salt(kSaltBytes, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray stored = salt.toHex() + '$' + hashOf(salt, code).toHex();
    return WritePrivateProfileString(kAccessSection, accessKey(which), stored.constData(), iniOf(ini)) != 0;
}

bool accessCodeSet(AccessCode which, const std::string& ini)
{
    return storedOf(which, ini).find('$') != std::string::npos;
}

// A try during the wait is turned away before the code is compared, and it neither lengthens the
// wait nor counts as wrong. The right code clears the wait, so the next wrong one starts again at
// kFirstWait.
AccessAnswer AccessGate::tryCode(const std::string& typed, Clock::time_point now)
{
    if (!accessCodeSet(which_, ini_)) return AccessAnswer::NotSet;
    if (now < allowedFrom_) return AccessAnswer::Wait;
    if (matches(which_, typed, ini_)) {
        wait_ = std::chrono::seconds{0};
        allowedFrom_ = {};
        return AccessAnswer::Open;
    }
    // The wait doubles with each further wrong code: kFirstWait, then 2 and 4 times that, until
    // kLongestWait caps it.
    wait_ = wait_.count() == 0 ? kFirstWait : std::min(wait_ * 2, kLongestWait);
    allowedFrom_ = now + wait_;
    return AccessAnswer::Wrong;
}

std::chrono::seconds AccessGate::waitLeft(Clock::time_point now) const
{
    if (now >= allowedFrom_) return std::chrono::seconds{0};
    // Rounded up, so that a wait still running never shows as 0: 1.2 seconds left give 2.
    return std::chrono::ceil<std::chrono::seconds>(allowedFrom_ - now);
}

namespace {

struct CodeName {
    const char* name;
    AccessCode which;
};
constexpr CodeName kCodeNames[] = {
    {"qkd", AccessCode::Qkd}, {"maintenance", AccessCode::Maintenance}, {"highlevel", AccessCode::HighLevel}};

// Gives nullopt at the end of the input, which callers can tell from an empty line. The '\r' goes
// so that input with CR LF line ends gives the same code.
std::optional<std::string> lineOf(std::istream& in)
{
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

int accessCodeCommand(std::span<const std::string> args, std::istream& in, std::ostream& out, std::ostream& err,
                      const std::string& ini)
{
    // A wrong number of arguments and an unknown name both end up at the end of the table and get
    // the usage text.
    const auto named = args.size() == 1 ? std::find_if(std::begin(kCodeNames), std::end(kCodeNames),
                                                       [&](const CodeName& c) { return args[0] == c.name; })
                                        : std::end(kCodeNames);
    if (named == std::end(kCodeNames)) {
        err << "Usage: YvAccessCode qkd|maintenance|highlevel (the codes are read from the input, one a line)\n";
        return 2;
    }
    const AccessCode which = named->which;
    if (accessCodeSet(which, ini)) {
        out << "Current code: " << std::flush;
        const std::optional<std::string> current = lineOf(in);
        AccessGate gate(which, ini);
        // The end of the input counts as a wrong code here; nothing has been written yet.
        if (!current || gate.tryCode(*current, AccessGate::Clock::now()) != AccessAnswer::Open) {
            err << "The current code is wrong: the code was not changed.\n";
            return 1;
        }
    }
    out << "New code (" << accessDigits(which) << " digits): " << std::flush;
    const std::optional<std::string> code = lineOf(in);
    out << "Again: " << std::flush;
    const std::optional<std::string> again = lineOf(in);
    if (!code || !again || *code != *again) {
        err << "The two codes differ: the code was not changed.\n";
        return 1;
    }
    // The result is a plain bool, so the message has to name both possible causes, a malformed
    // code and a file that can't be written.
    if (!setAccessCode(which, *code, ini)) {
        err << "The code must be " << accessDigits(which) << " digits, and " << iniOf(ini)
            << " must be writable: the code was not changed.\n";
        return 1;
    }
    out << "The code of " << named->name << " is set.\n";
    return 0;
}

}  // namespace designer
