// The CSV files the report screens write: CP932 text, each line ending in
// CR LF, with the progress window while the lines go out.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace kit {

// Writes lines 0 to count - 1 (line(i) gives each, UTF-8, without its end)
// to path, replacing what it held. False after an error box when the file
// cannot be opened (the file slot's) or written (naming the path).
bool WriteCsvFile(QWidget* owner, const std::string& path, int count, const std::function<std::string(int)>& line);

}  // namespace kit
