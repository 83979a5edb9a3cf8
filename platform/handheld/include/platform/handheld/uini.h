// The handheld maker's INI library as the handheld programs import it, by
// ordinal: ordinal 3 reads a value, ordinal 5 writes one. Files are named by
// device paths (device.h) and read and written through platform/ini, so they
// keep the Windows profile-file form and semantics.
#pragma once

#include <cstdint>

namespace platform::handheld::uini {

enum Ordinal : int { kReadOrdinal = 3, kWriteOrdinal = 5 };

// Ordinal 3. Copies the value (the default when the section or key is
// missing; a null default counts as empty) into the buffer, cut to
// capacity - 1 bytes and ended with a NUL, and returns the number of bytes
// copied. A null key lists the section's keys and a null section the
// file's sections, each name ended with a NUL and the list with one more.
// Nothing is copied for a null buffer or a capacity of 0.
std::uint32_t readProfileString(const char* section, const char* key, const char* fallback, char* buffer,
                                std::uint32_t capacity, const char* file);

// Ordinal 5. Stores the value under the section and key; a null value
// removes the key and a null key the whole section. False when the file
// cannot be written or an argument is missing.
bool writeProfileString(const char* section, const char* key, const char* value, const char* file);

}  // namespace platform::handheld::uini
