// The table look-up (kind 13): a printed text whose value is the cell of
// a DBS table file's column (its data name) in the row whose key columns
// equal the current values of up to five key objects. Its record is the
// 128-byte text record, the five key object numbers, the data name, the
// table file's path and one 32-byte column name for each key.
#pragma once

#include "designer/edit.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace designer {

inline constexpr std::size_t kLookIntDigits = 68, kLookDecimals = 69, kLookKeyCount = 70, kLookKeys = 128,
                             kLookDataName = 138, kLookDataNameArea = 31, kLookDataNameMost = 30, kLookPath = 169,
                             kLookPathMost = 256, kLookKeyNameArea = 32, kLookKeyNameMost = 31, kLookKeyRows = 5,
                             kLookRecord = 170;
inline constexpr std::uint8_t kLookKeyCountMask = 0x7;
// The text flags' look-up option (stored only), stretch and number format.
inline constexpr std::uint32_t kLookOption = 0x1, kLookStretch = 0x2, kLookNumberFormat = 0x10000;

struct LookupKey {
    std::uint16_t object = 0;
    std::string column;  // CP932
};
using LookupKeys = std::array<LookupKey, kLookKeyRows>;

// What follows the text record (CP932 texts).
struct LookupRec {
    LookupKeys keys;
    std::string dataName, path;
};

// Read from a record: the key objects at 128, the key names behind the
// path as many as byte 70 counts (each within the record).
LookupRec decodeLookup(const std::string& rec);
// The record of the text part (its first 128 bytes) and the look-up: the
// leading key rows with an object number are counted into byte 70 and
// only their names written. 170 + the path + 32 n bytes.
std::string encodeLookup(const std::string& textPart, const LookupRec& r);

// A key row is complete with an object number and a column name that is
// not blank.
bool keyRowComplete(const LookupKey& k);
// Behind the leading complete rows some row still holds a number or a
// name.
bool keyRowsHaveGaps(const LookupKeys& keys);
// The complete rows moved up in their order, every other row emptied.
LookupKeys compactedKeyRows(const LookupKeys& keys);

// The number format's integer digits: the characters less the decimals,
// at least 0.
std::uint8_t lookupIntDigits(int characters, int decimals);

void loadLookupObject(EditSession& s);
void storeLookupObject(EditSession& s);

}  // namespace designer
