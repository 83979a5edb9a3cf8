// The record of a callout (kind 13): the 128-byte text record, then the
// kind part with up to five key object numbers, the result column, the
// DBS path and the key column names. The value pool sizes a callout's
// buffer by it, the callouts read it.
#pragma once

#include "labelformat/fmt.h"

#include <cstddef>
#include <cstdint>

namespace printengine {

// The most key objects a callout names, and so the most keys of a look-up.
inline constexpr std::size_t kMostKeys = 5;

}  // namespace printengine

namespace printengine::callout_record {

inline constexpr std::size_t kKindPart = 128;
inline constexpr std::size_t kSumWidthAt = 68, kSumDecimalsAt = 69, kKeyCountAt = 70;
inline constexpr std::size_t kResultAt = kKindPart + 10, kResultArea = 31;
inline constexpr std::size_t kPathAt = kKindPart + 41, kPathArea = 260;
inline constexpr std::size_t kKeyNameBytes = 32, kLeastKeyedRecord = 172;
inline constexpr std::uint8_t kKeyCountMask = 0x07;

inline std::size_t keyCount(const labelformat::RecordView& r)
{
    return r.u8(kKeyCountAt) & kKeyCountMask;
}

// Bytes behind a callout's value that keep its key objects' values from
// the last look-up (each key's data length + 1).
inline std::size_t keyCopyBytes(const labelformat::FormatFile& f, std::size_t object)
{
    const labelformat::FmtObjectEntry& e = f.entries[object];
    const labelformat::RecordView r(f.data, e.recordOffset, e.recordSize);
    const std::size_t keys = keyCount(r);
    if (keys > kMostKeys) return 0;
    std::size_t bytes = 0;
    for (std::size_t k = 0; k < keys; ++k) {
        const std::uint16_t number = r.u16(kKindPart + 2 * k);
        if (number >= 1 && number <= f.entries.size()) bytes += f.entries[number - 1u].dataLength + 1u;
    }
    return bytes;
}

}  // namespace printengine::callout_record
