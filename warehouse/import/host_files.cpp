/*
 * Finds the table entry of an import kind and builds two texts the imports share: a message with
 * its line number in front and a backup name with the day in front.
 */
#include "warehouse/import/host_files.h"

#include <cstdio>
#include <stdexcept>

namespace hostimport {

const HostImportFile& HostImportFileOf(ImportKind kind)
{
    for (const HostImportFile& f : kHostImportFiles)
        if (f.kind == kind) return f;
    throw std::logic_error("unknown host import kind");
}

std::string RecordMessage(std::int32_t lineNumber, std::string_view reason)
{
    char tag[24];
    std::snprintf(tag, sizeof tag, "[#%04d]", static_cast<int>(lineNumber));
    return tag + std::string(reason);
}

std::string ImportBackupName(std::string_view path, const platform::LocalTime& today)
{
    const std::size_t sep = path.find_last_of("\\/");
    const std::size_t nameAt = sep == std::string_view::npos ? 0 : sep + 1;
    // A path ending in a separator has no name to date and gives an empty result; in/a.csv on the
    // 7th gives in/07a.csv.
    if (nameAt >= path.size()) return {};
    char day[4];
    std::snprintf(day, sizeof day, "%02d", today.day);
    return std::string(path.substr(0, nameAt)) + day + std::string(path.substr(nameAt));
}

}  // namespace hostimport
