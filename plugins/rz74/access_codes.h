#pragma once

#include "designer/access_codes.h"

#include <chrono>
#include <string>

namespace rz74 {

// Maintenance access codes: the installation's, set with the program
// YvAccessCode and kept as salted hashes in the settings file, the same
// codes and the same checks as the designer's; none is built in. Each code
// has one gate a settings file, whose wait doubles after each wrong try.
enum class AccessCode { Maintenance, Advanced };
bool accessCodeSet(AccessCode which);
// A try at the code: Open, Wrong (the wait starts or doubles), Wait (a try
// before the wait ran out, not checked) or NotSet.
designer::AccessAnswer tryAccessCode(AccessCode which, const std::string& typed);
// What is left of the wait before the next try.
std::chrono::seconds accessWaitLeft(AccessCode which);
bool setAccessCode(AccessCode which, const std::string& code);

// The Japanese texts of the gate's answers: how to set a missing code,
// and how long to wait after a wrong one.
std::string codeNotSetText(AccessCode which);
std::string codeWaitText(AccessCode which, bool justWrong);

}  // namespace rz74
