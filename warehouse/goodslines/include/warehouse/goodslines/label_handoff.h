// The hand-off files the label suite's back-printing program reads: its
// folders found through its settings file, values made safe for its
// unquoted lines, and a file that appears whole under its final name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace goodslines {

// The label suite's folder, [PATH] MARQUILL of the program's settings,
// ending with a slash; empty when the key is not set.
std::string LabelSuiteFolder();

// The back-printing data folder: DATADIR of [BACKPRINTING] in the label
// suite's settings file, found in its folder whatever the case of
// "Marquill.ini". nullopt after an error box naming the file or folder
// missing.
std::optional<std::string> BackPrintFolder();

// A value of an unquoted hand-off line: CR, LF and tab become a blank and
// a comma a full-width one, so that no value shifts a field or starts a
// line of its own.
std::string HandoffValue(std::string_view value);

// How a hand-off file is named by the program clock's time of day.
enum class HandoffName {
    TimeOfDay,     // hhmmss.csv
    DayAndTime,    // DDhhmmss.csv
};

// lines (UTF-8) written in CP932 with CR LF into folder under a temporary
// name and given their final name once whole; a final name already there
// waits for the next second. The file's path, or nullopt after an error box
// naming what failed (no partial file is left).
std::optional<std::string> WriteHandoffFile(const std::string& folder, const std::vector<std::string>& lines,
                                            HandoffName naming);

// The whole back-printing file of the item labels: "_@" and the format
// path, the label lines, "_@feed".
std::vector<std::string> BackPrintFile(const std::string& formatPath, const std::vector<std::string>& labelLines);

}  // namespace goodslines
