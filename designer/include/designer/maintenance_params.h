// The printer maintenance parameters as the settings file keeps them: the
// 109 values of a printer model under a key of section "Maintenance" that
// follows the printer type and number, and the head-resistance value as
// the first number of "ParaEx%d" of section "Printer Data".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>

namespace designer {

inline constexpr std::size_t kMaintenanceValues = 109;
// Position n (1 to 109) at index n - 1.
using MaintenanceParams = std::array<std::uint32_t, kMaintenanceValues>;
inline constexpr std::size_t kHeadResistancePosition = 93, kPositionOffsetPosition = 95;

// The key for the type and printer number; empty for the types that keep
// none (14, and any outside 3 to 15).
std::string maintenanceKey(int printerType, int printerNumber);
// The values separated by single blanks, each "%u" except positions 95,
// 98, 99 and 105, which are signed.
std::string maintenanceText(const MaintenanceParams& p);

// SaveMaintenanceParamFnV: "ParaEx%d" gets position 93 as its number (the
// text behind it kept), then the values go under the type's key. False
// when the type keeps none or the file could not be written. ini: the
// suite's settings file when empty.
bool SaveMaintenanceParamFnV(const MaintenanceParams& p, int printerType, int printerNumber,
                             const std::string& ini = {});

// The maintenance dialogs are tables of rows naming the positions their
// controls edit, so that showing and storing are one walk each. A number
// shows "%u" (signed rows "%d"); a flag row is a check box over one bit of
// its position.
enum class ParamField : std::uint8_t { Number, Signed, Flag };
struct ParamRow {
    int id;
    std::size_t position;  // 1 to 109
    ParamField field = ParamField::Number;
    std::uint32_t bit = 0;  // a flag row's bit
};
inline constexpr std::size_t kMaintenanceFlagsPosition = 22;
// "DIALOG_MAINTENANCE" (its lists of the head resistance and the position
// offset apart) and "DIALOG_RZ53RS".
std::span<const ParamRow> maintenanceRows();
std::span<const ParamRow> rz53RsRows();
// "DIALOG_HIGHLEVEL" and "DIALOG_TORQUE". The torque dialog has two
// controls for position 19 (20249 for type 9, 20247 for the others); the
// dialog reads the enabled one only.
std::span<const ParamRow> highLevelRows();
std::span<const ParamRow> torqueRows();

// A row's caption says what its field sets (UTF-8); its place is the
// position in the technician's numbering ("No.19", "No.22 bit 3"), which
// the tooltip shows with a note on how the print engine uses the value.
std::string paramCaption(const ParamRow& row);
std::string paramPlace(const ParamRow& row);
std::string paramTip(const ParamRow& row);

// The controls' texts by id: a number as text, a flag "1" or "0".
using ParamTexts = std::map<int, std::string>;
ParamTexts shownParams(std::span<const ParamRow> rows, const MaintenanceParams& p);
// Takes the typed texts into the rows' positions (a flag sets or clears its
// bit alone); the id of the first text that is no number of its row, and
// nothing stored then; 0 when all were taken. Ids without a text keep
// their positions.
int storeParams(std::span<const ParamRow> rows, const ParamTexts& typed, MaintenanceParams& p);

}  // namespace designer
