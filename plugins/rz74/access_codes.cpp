#include "access_codes.h"

#include "settings_file.h"

#include <crypt.h>

namespace rz74 {
namespace {

const char* codeKey(AccessCode which)
{
    return which == AccessCode::Maintenance ? "MAINTCODE" : "ADVANCEDCODE";
}

// The codes a new installation has.
const char* builtInCode(AccessCode which)
{
    return which == AccessCode::Maintenance ? "731" : "527";
}

}  // namespace

bool accessCodeMatches(AccessCode which, const std::string& typed)
{
    const std::string stored = readKey(codeKey(which), "");
    if (stored.empty()) return typed == builtInCode(which);
    crypt_data data{};
    const char* hashed = crypt_r(typed.c_str(), stored.c_str(), &data);
    return hashed && hashed[0] != '*' && stored == hashed;
}

bool setAccessCode(AccessCode which, const std::string& code)
{
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn("$6$", 0, nullptr, 0, salt, sizeof salt)) return false;
    crypt_data data{};
    const char* hashed = crypt_r(code.c_str(), salt, &data);
    if (!hashed || hashed[0] == '*') return false;
    writeKey(codeKey(which), hashed);
    return true;
}

}  // namespace rz74
