// The kinds that give a format its structure: the sub-label (24) with the
// member objects (30) that mirror its sub-format's return data, the
// inserted label (31) that splits the object table, and the repeat range
// (28). Records are written at their offsets; the rules stand apart from
// the dialogs.
#pragma once

#include "designer/edit.h"
#include "labelformat/fmt.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace designer {

// The sub-label's record.
inline constexpr std::size_t kSubWidth = 12, kSubHeight = 14, kSubTurn = 16, kSubInputCount = 18, kSubInputs = 20,
                             kSubPath = 40, kSubPathArea = 264, kSubRecord = 304, kSubMostInputs = 10,
                             kSubPathMost = 256;
// The inserted label's record: the counting object, then its path.
inline constexpr std::size_t kInsertedCounter = 0, kInsertedPath = 2, kInsertedPathMost = 256;
// The repeat range's record.
inline constexpr std::size_t kRepeatFirst = 2, kRepeatLast = 4, kRepeatPitch = 6, kRepeatCount = 8,
                             kRepeatDirection = 10, kRepeatEntryFlags = 11, kRepeatKindByte = 12, kRepeatRecord = 14;
inline constexpr int kRepeatMostPitch = 1000, kRepeatMostCount = 99;

// The prompt of an object with the input data source (a split cell's at
// 28 of its record, another kind's at the start of its data-source part);
// empty for any other object.
std::string inputPrompt(const labelformat::FmtObjectEntry& e, std::string_view rec);

// The prompts of the sub-format's inputs a sub-label lists: input objects
// of mode 0 in table order, at most ten (a split cell's prompt at 28).
std::vector<std::string> subLabelInputs(const labelformat::FormatFile& sub);

// Mirrors the return-data objects of the loaded sub-format as members
// directly behind the sub-label at row, refreshing those that stand and
// deleting those left over. -1 when the table cannot take a member.
int RefreshMembersFnSW(labelformat::FormatDocument& doc, std::size_t subLabelRow);

// The sub-format a sub-label would name leads back into itself: the
// format being edited (own, empty for an untitled one), or any format on
// the way through the sub-labels of the formats it names. The path that
// closes the circle, in the records' coding; none when every way ends.
// Files that cannot be read end their way (the loader reports them).
std::optional<std::string> subLabelCycleFnST(const std::filesystem::path& own, const std::string& subPathCp932);

// The typed repeat range's first refusal: 50017 first or last 0, 40910
// last below first, 40911 no pitch, 40912 no count; with the field. A
// first or last number beyond the objects the table holds once the range
// is stored has no numbered message: refused with message 0 and its field.
enum class RepeatField { None, First, Last, Pitch, Count };
struct RepeatRefusal {
    std::uint16_t message = 0;
    RepeatField field = RepeatField::None;
    bool refused() const { return field != RepeatField::None; }
};
RepeatRefusal CheckRepeatFnST(int first, int last, int pitch, int count, int objects);
// The designer's own texts of the refusals the message table has none
// for (user interface language, UTF-8).
inline constexpr int kTextRepeatPastTable = 3530, kTextSubLabelCycle = 3531;

// The format already has an inserted label (a second is refused, 40022).
bool HasInsertedLabelFnBL(const labelformat::FormatDocument& doc);

void loadSubLabelObject(EditSession& s);
void storeSubLabelObject(EditSession& s);
void loadInsertedLabelObject(EditSession& s);
void storeInsertedLabelObject(EditSession& s);
void loadRepeatObject(EditSession& s);
void storeRepeatObject(EditSession& s);

// The openers: the shared steps, then the sub-label's members, or the
// inserted label's row.
int EditSubLabelObjectFnSW(EditProtocol& p, std::size_t row, bool isNew);
int EditInsertedLabelObjectFnSW(EditProtocol& p, std::size_t row, bool isNew);

}  // namespace designer
