// fontconfig's own lister as the tests' oracle of the installed fonts.
#pragma once

#include <cstdio>
#include <set>
#include <string>

namespace platform::gdi::testing {

// The first family name of every line `fc-list pattern family` prints.
inline std::set<std::string> fcListFirstNames(const char* pattern)
{
    std::set<std::string> names;
    const std::string command = std::string("fc-list '") + pattern + "' family 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return names;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string s(line);
        s = s.substr(0, s.find_first_of(",\n"));
        if (!s.empty()) names.insert(s);
    }
    pclose(pipe);
    return names;
}

}  // namespace platform::gdi::testing
