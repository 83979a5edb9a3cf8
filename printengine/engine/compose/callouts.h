// Callouts (kind 13): one column of the DBS row whose key columns equal
// the current values of up to five key objects, or that column's sum over
// the matching rows. A callout looks up only when a key changed since its
// last look-up, and the later callouts of the range with the same table
// and keys are served by the first one's single look-up.
//
// Conditional references (kind 25): the value of one of two objects,
// chosen by comparing two operands as numbers or as texts.
#pragma once

#include "dbs_access.h"
#include "labelformat/fmt.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace printengine {

inline constexpr std::uint32_t kCalloutSumMode = 0x10000;  // leading flags of the record

struct CalloutKeyInfo {
    std::size_t keyCount = 0;
    std::array<std::uint16_t, kMostKeys> keyObjects{};  // object numbers from 1
    std::string resultColumn;
    std::string path;  // as the record holds it
    std::vector<std::string> keyColumns;
};

// Looks up and stores the value of the callout at object row and of the
// later callouts of the range [first, end) that share its table and keys.
void ComposeCalloutFnV(std::size_t object, std::size_t first, std::size_t end);
// 1 when a key object's value differs from its saved copy (the copies are
// brought up to date), else 0; 0 after message 40117 for a key number
// outside the table.
int CalloutKeysChangedFnB(std::size_t object);
// The callout's DBS path (kPathSize bytes); a path beginning with a single
// '\' names a file of the temporary folder.
void GetCalloutDbsPathFnV(std::size_t object, char* buffer);
// 0 when the object is no callout, has more than 5 keys or a record too
// short for its keys.
int GetCalloutKeyInfoFnB(std::size_t object, CalloutKeyInfo& info);
// 1 when both callouts have the same key count, DBS path, key objects and
// key column names.
int SameCalloutKeysFnB(std::size_t a, std::size_t b);
// 1 when a key object's value is empty.
int CalloutKeyEmptyFnB(std::size_t object);
// The column's sum over the matching rows (every row of a side file) as
// text of width and decimals: 0, or -1 when nothing could be summed.
std::int16_t SumCalloutColumnFnSW(const DbsFile& file, const DbsHeader& header, const std::vector<DbsColumn>& columns,
                                  bool sideFile, std::size_t column, std::size_t callout, std::string& out, int width,
                                  int decimals);
// Clears the callouts after object up to end that share its table and keys.
void ClearSameCalloutsFnV(std::size_t object, std::size_t end, const char* path);
// Stores the conditional reference's value.
void ComposeConditionFnV(std::size_t object);

}  // namespace printengine
