#pragma once

#include <string>

namespace rz74 {

// Maintenance access codes: a setting of the plug-in kept as a salted hash
// in MARQUILL.INI; the built-in codes stand until one is set.
enum class AccessCode { Maintenance, Advanced };
bool accessCodeMatches(AccessCode which, const std::string& typed);
bool setAccessCode(AccessCode which, const std::string& code);

}  // namespace rz74
