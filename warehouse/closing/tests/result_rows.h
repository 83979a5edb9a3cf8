// The query result file's data lines as rows of fields, split at TAB with
// the padding after each field dropped, as the closing tests read them.
#pragma once

#include <string>
#include <vector>

namespace closing::testing {

inline std::vector<std::vector<std::string>> resultRows(const std::vector<std::string>& lines)
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string& l : lines) {
        std::vector<std::string> r;
        for (std::size_t at = 0;;) {
            const std::size_t tab = l.find('\t', at);
            std::string f = l.substr(at, tab == std::string::npos ? std::string::npos : tab - at);
            f.erase(f.find_last_not_of(' ') + 1);
            r.push_back(f);
            if (tab == std::string::npos) break;
            at = tab + 1;
        }
        rows.push_back(r);
    }
    return rows;
}

}  // namespace closing::testing
