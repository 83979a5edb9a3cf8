// What the writers of received lines and results share inside the module:
// the trimmed text of a field and a column with the value it receives.
#pragma once

#include "warehouse/frame/database.h"

#include <string>

namespace exchange::received {

// Without leading and trailing spaces.
inline std::string trimmed(const std::string& s)
{
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// A column and the value it receives.
struct Column {
    const char* name;
    frame::SqlValue value;
};

}  // namespace exchange::received
