// A list or label print of a list screen: the format named by a [Format]
// key of KSB.ini loaded from the Rft folder, an optional head record, the
// records in order (the first starting the format's repeated fields
// afresh), and one print at the end.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QPushButton;

namespace platform::ui {
class FlexGrid;
}  // namespace platform::ui

namespace kit {

// The method of the first record: bit 0 set starts the repeated fields.
inline constexpr int kFirstRecordMethod = -1;

// The path of the format file the [Format] key names in the Rft folder;
// nothing, after a box that names the key, when it names no plain file
// name or no file that is there.
std::optional<std::string> FormatFileOfKey(const char* formatKey);

// Loads the format named by the [Format] key for the jobs that follow;
// false after its box when the key names no plain file name, the format is
// missing or refused, or no engine is loaded.
bool LoadFormatOfKey(const char* formatKey);

// Runs the print; false when nothing was printed (the format key names no
// plain file name, the format is missing or refused, or no engine is
// loaded), each said in a box. Records are UTF-8; the engine gets CP932.
// firstMethod is the first record's method, the others' 0.
bool PrintFormatRecords(const char* formatKey, const std::optional<std::string>& headRecord,
                        const std::vector<std::string>& records, int firstMethod = kFirstRecordMethod);

// A print record: the fields in order, each quoted, joined by commas.
std::string PrintRecord(std::initializer_list<std::string> fields);

// The last record of a list that ends with its total: blankFields empty
// fields, then the total's caption and the total, each quoted.
std::string TotalRecord(int blankFields, const std::string& caption, const std::string& total);

// A grid row's print record: the cells of the columns in order, each as
// field gives it from its column and shown text (as shown without one),
// quoted and joined by commas.
std::string GridRowRecord(const platform::ui::FlexGrid& grid, int row, std::span<const int> columns,
                          const std::function<std::string(int col, const std::string& shown)>& field = {});

// A grid screen's list print through its button: a grid without rows is
// said in a box and prints nothing; else, once the user agrees, the record
// of each row from row 1 on and the last record, if any, print on the
// format of formatKey with the button off meanwhile (and as it was after,
// so that a refused format can be tried again).
void PrintGridList(const platform::ui::FlexGrid& grid, QPushButton& button, const char* formatKey,
                   const std::function<std::string(int row)>& record,
                   const std::optional<std::string>& lastRecord = std::nullopt);

}  // namespace kit
