// A list or label print of a list screen: the format named by a [Format]
// key of KSB.ini loaded from the Rft folder, an optional head record, the
// records in order (the first starting the format's repeated fields
// afresh), and one print at the end.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kit {

// The method of the first record: bit 0 set starts the repeated fields.
inline constexpr int kFirstRecordMethod = -1;

// Loads the format named by the [Format] key for the jobs that follow;
// false after its box when the key names no plain file name, the format is
// missing or refused, or no engine is loaded.
bool LoadFormatOfKey(const char* formatKey);

// Runs the print; false when nothing was printed (the format key names no
// plain file name, the format is missing or refused, or no engine is
// loaded), each said in a box. Records are UTF-8; the engine gets CP932.
// firstMethod is the first record's method, the others' 0.
bool PrintFormatRecords(const char* formatKey, const std::optional<std::string>& headRecord,
                        const std::vector<std::string>& records, int firstMethod = kFirstRecordMethod);

}  // namespace kit
