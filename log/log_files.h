// What the two log libraries share: the line end of their text files and
// the way a message is cut into pieces.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace wmslog {

constexpr std::string_view kLineEnd = "\r\n";

// Pieces of at most pieceBytes bytes; a double-byte character is never cut
// in two, the piece before it is one byte shorter instead.
std::vector<std::string_view> pieces(std::string_view text, int pieceBytes);

// Whether the file's first line begins with the 10-character date text.
// The caller has the file open for reading at any position.
bool firstLineHasDate(std::FILE* file, std::string_view date, std::size_t readLimit);

bool writeAll(std::FILE* file, std::string_view bytes);

}  // namespace wmslog
