// The object list apart from its window: the texts of one row for every
// object of the format (number, kind, data source and a one-line
// description, all CP932 bytes), the list's resource texts, the way the
// list's selection and the canvas's selected flags follow each other, and
// the jump commands' target rows.
#pragma once

#include "designer/workspace.h"
#include "draw/datetime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace designer {

// The most bytes each text of a row holds (the row's areas less the NUL).
inline constexpr std::size_t kRowNumberBytes = 3, kRowKindBytes = 10, kRowSourceBytes = 7, kRowDescriptionBytes = 263;

// Icons of the list's image list.
enum ObjectListIcon : std::uint32_t {
    kIconInsertedLabel = 22,
    kIconPrinted = 24,
    kIconPrintedJapanese = 25,
    kIconNotPrinted = 26,
};

struct ObjectListRow {
    std::uint32_t printed = 0;
    std::uint32_t icon = kIconNotPrinted;
    std::string number, kind, source, description;  // CP932
    bool operator==(const ObjectListRow&) const = default;
};

// What a description depends on beside the format.
struct DescribeSettings {
    std::uint16_t uiLanguage = 1041;   // 1041 gives printed objects icon 25
    std::uint16_t keyLanguage = 1041;  // 1033 reads scale type 7 with the models of type 6
    DateTimeRec sampleTime{1, 1, 2000, 6, 0, 0, 0};
};

// The row's texts; row -1 is the none row, row n (the object count) the
// final row. Describing never changes the format: a repeat range or an
// item-jump target that the format holds out of place is shown as the
// object's dialog will store it.
void DescribeObjectFnV(const labelformat::FormatDocument& doc, int row, ObjectListRow& out,
                       const DescribeSettings& settings = {});

// The list's resource texts (column titles, kind, source and mode names,
// description formats) by number, CP932; empty for an unknown number.
const std::string& objectListText(int number);

// Mode 1: one row per object and the final row; any other mode: the none
// row first, then one row per object.
std::vector<ObjectListRow> objectListRows(const labelformat::FormatDocument& doc, int mode,
                                          const DescribeSettings& settings = {});

// The canvas's flags from the rows the user selected in the list: the
// final row dropped when more rows are selected, sub-label members never
// flagged; the current row becomes the first selected row (the object
// count when none). Gives whether the inserted label lies between the old
// and the new current row, so that the other part of the label is shown.
bool applyListSelection(Workspace& w, std::vector<std::size_t> rows);

// The rows the list shows selected: every row whose canvas flag is set.
std::vector<std::size_t> canvasSelectedRows(const Workspace& w);

// The jump commands.
inline constexpr int kJumpMainLabel = 2100, kJumpInsertedLabel = 2101, kJumpFirst = 2130, kJumpLast = 2131,
                     kJumpByNumber = 2132;
// Switches between the main and the inserted label (also tool button 3043).
inline constexpr int kSwitchLabelPart = 2815;
// The canvas shows the inserted label's part of the format.
bool showsInsertedLabel(const labelformat::FormatDocument& doc);
inline constexpr std::uint16_t kMsgJumpBeyondLast = 40194, kMsgJumpNoObjects = 40195, kMsgJumpNotANumber = 40419;

// The target row of a jump command; numberTyped is what DIALOG_JUMP gave
// for 2132 (none when cancelled). No target for an empty format (40195).
struct JumpTarget {
    std::size_t row = 0;
    std::uint16_t message = 0;  // 40194 or 40195 to show first, else 0
    bool valid = false;
};
JumpTarget jumpTarget(const labelformat::FormatDocument& doc, int command,
                      std::optional<long> numberTyped = std::nullopt);
// Makes the target the only selected row and the current object; gives
// whether the inserted label lies between the old current row and the
// target (the label is then drawn again, its other part shown).
bool jumpTo(Workspace& w, std::size_t row);

// DIALOG_JUMP's number field: a whole number above 0, or none (40419).
std::optional<long> jumpNumber(const std::string& typed);

}  // namespace designer
