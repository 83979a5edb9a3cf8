// The history object (kind 14) and the return-data object (kind 29): one
// 33-byte record naming an object and the history column its value is
// written to, or the name the calling program reads it back under. Neither
// is printed; each takes its object's character type and data length.
#pragma once

#include "designer/edit.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace designer {

inline constexpr std::size_t kHistObject = 0, kHistName = 2, kHistNameArea = 31, kHistNameMost = 30, kHistRecord = 33;
inline constexpr std::uint16_t kReturnDataBit = 0x1;

// The name at 2 (without its NUL).
std::string historyName(const std::string& rec);
// Writes object and name (cut to 30 bytes) into the 33-byte record.
void setHistory(std::string& rec, std::uint16_t object, const std::string& name);
// The entry of a history (returnData false) or return-data object naming
// an object of these entry flags and data length.
void setHistoryEntry(ObjectEditRec& e, bool returnData, std::uint16_t objectFlags, std::uint16_t objectLength);

void loadHistoryObject(EditSession& s);
void storeHistoryObject(EditSession& s);

}  // namespace designer
