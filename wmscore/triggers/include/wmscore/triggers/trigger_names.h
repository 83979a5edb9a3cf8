// Print-trigger files: the empty files that ask the warehouse program's
// main window to print something. The terminal server writes them after a
// result, the goods-out result screen writes container-label requests, and
// the main window's tick reads, serves and deletes them. Only the name
// carries information, so the naming and reading rules live here, once,
// for every writer and the reader.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace triggers {

// What a trigger file asks for, by the first two letters of its name.
enum class Kind {
    InResultLabel,         // "NY": goods-in result label of a line
    UrgentInResultLabel,   // "EN": the same for an urgent goods-in line
    OutResultLabel,        // "SH": goods-out result label of a line
    UrgentOutResultLabel,  // "ES": the same for an urgent goods-out line
    BoxList,               // "MP": a destination's box list (and labels)
};

// The name's prefix of a kind ("NY", "EN", "SH", "ES", "MP").
std::string_view prefixOf(Kind kind);
// The kind a prefix names; nullopt for anything else.
std::optional<Kind> kindOfPrefix(std::string_view prefix);

// Whether a text may stand inside a file name of the folder: not empty,
// no path separator, no "..", no control character, not beginning with
// '.'. A code that fails this would name a file elsewhere (or none), so a
// writer makes no file for it.
bool isPlainNamePart(std::string_view part);

// "NY" + order number (trailing spaces removed) + "." + line index with at
// least three digits. nullopt when the order number is no plain name part
// or the index is negative.
std::optional<std::string> lineTriggerName(Kind kind, std::string_view orderNo, int index);
// A box-full notice: "MP" + destination + ".0" + box with two digits.
std::optional<std::string> boxFullName(std::string_view destCode, int box);
// A container-label request: "MP" + destination as "000" + ".199".
std::optional<std::string> containerLabelName(std::string_view destCode);
// A destination code formatted as the number format "000": a code of
// digits becomes its value with leading zeros up to three digits ("1" ->
// "001", "0012" -> "012"); any other code stays as it is.
std::string destinationCode000(std::string_view code);

// A trigger file's name read back.
struct TriggerName {
    Kind kind;
    std::string code;       // before the first '.', from the third character
    std::string extension;  // after the first '.'
};
// nullopt for a name of no known prefix or without a '.'.
std::optional<TriggerName> parseTriggerName(std::string_view fileName);
// The line index a line trigger's extension names. A writer gives at least
// three digits, so an extension of digits is read whole (a line above 999
// keeps its number); otherwise its first three characters, as far as they
// are digits. nullopt when there is no digit.
std::optional<int> lineIndexOf(std::string_view extension);
// The box a box-list extension names: "0" and the extension from its
// second character ("002" gives "002", "199" gives "099").
std::string boxOf(std::string_view extension);
// Whether a box-list request also asks for the destination's labels (its
// extension begins with "1").
bool asksForLabels(std::string_view extension);

// Creates the empty file name in folder anew (an existing one is emptied).
// Answers the path made, or the reason it could not be.
struct Created {
    bool ok = false;
    std::filesystem::path path;
    std::string error;
};
Created createTriggerFile(const std::filesystem::path& folder, const std::string& name);

}  // namespace triggers
