// The JIS field converter: in every line of a text file, a field given by
// its 1-based start column and a byte count turns from JIS X 0208 pairs to
// Shift_JIS pairs; every other byte stays as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace glyphmend {

struct Pair {
    std::uint8_t first, second;
    friend bool operator==(Pair, Pair) = default;
};

// One pair, by the byte arithmetic of the host files' JIS fields: two
// half-width blanks become the full-width blank, a blank lead byte or a
// control trail byte is shifted as a one-byte code, everything else takes
// the JIS X 0208 to Shift_JIS rule (bytes outside the JIS range included).
Pair ConvertPair(std::uint8_t high, std::uint8_t low);

// The field of one line (its bytes without the line end), changed in place.
// Pairs are taken from the field's start; the first pair holding a 0 byte
// (the line's end, or a NUL in it) and the rest of the field become blanks.
// Bytes past the line's end are never written: the line keeps its length.
void ConvertField(std::span<char> line, unsigned start, unsigned count);

// The field limits: start at least 1, start + count at most 4096, count at
// most 1024.
bool FieldAllowed(unsigned start, unsigned count);

// Bytes done of all; called from the converting thread.
using Progress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// Converts the file: 0 on success, -1 when it is refused (missing, empty,
// a field out of the limits) or cannot be read or written whole. The
// converted text goes to a new file beside the original, which then takes
// its place with the original's mode: a failure at any point leaves the
// original as it was.
int ConvertFile(const std::string& path, unsigned start, unsigned count, const Progress& progress = {});

}  // namespace glyphmend
