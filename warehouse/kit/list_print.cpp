/*
 * Prints lists through the print engine: finds the format file named in the settings, loads it,
 * and sends comma-separated records. PrintGridList is the full path from a grid, with question and
 * button lock; PrintFormatRecords does the same job for records that are ready. The record
 * builders all join their fields through appendField.
 */
#include "warehouse/kit/list_print.h"

#include "platform/ui/flex_grid.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"
#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/messages.h"
#include "warehouse/values/files.h"
#include "warehouse/values/text.h"

#include <QPushButton>

namespace kit {
namespace {

// A format is a file of the Rft folder: a setting that names a folder or
// leaves it loads nothing.
bool plainFileName(const std::string& name)
{
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

}  // namespace

std::optional<std::string> FormatFileOfKey(const char* formatKey)
{
    const frame::Program& p = frame::program();
    const std::string name = frame::ReadSetting("Format", formatKey, frame::kTextMode, p.paths.settingsFile).text();
    const std::string setting = "[Format] " + std::string(formatKey) + "=" + name;
    // The name is checked before it is joined to the Rft folder, so a setting such as "..\x.rft"
    // never becomes a path. Both warnings show the setting line, so that the user can find the
    // entry to correct.
    if (!plainFileName(name)) {
        frame::WarningBox("フォーマットファイルの設定が正しくありません！\r" + setting);
        return std::nullopt;
    }
    const std::string path = p.paths.rft + name;
    if (!values::PathExists(path)) {
        frame::WarningBox("フォーマットファイルが存在しません！\r" + path + "\r" + setting);
        return std::nullopt;
    }
    return path;
}

bool LoadFormatOfKey(const char* formatKey)
{
    const std::optional<std::string> path = FormatFileOfKey(formatKey);
    // FormatFileOfKey has already shown its warning when it returns nothing, so this only passes
    // the failure on.
    if (!path || values::LoadFormatFile(*path, true) == -1) return false;
    if (!frame::printEngine().canPrint()) {
        frame::ErrorBox("印刷エンジンが読み込まれていません。");
        return false;
    }
    return true;
}

bool PrintFormatRecords(const char* formatKey, const std::optional<std::string>& headRecord,
                        const std::vector<std::string>& records, int firstMethod)
{
    if (!LoadFormatOfKey(formatKey)) return false;
    const frame::PrintEngine& engine = frame::printEngine();
    // The head data goes in before the first record. Only that first record carries firstMethod;
    // with three records and firstMethod 1 the methods are 1, 0, 0.
    if (headRecord) engine.YvSetPrintHeadData(*headRecord);
    for (std::size_t i = 0; i < records.size(); ++i) engine.YvSetPrintData(records[i], i == 0 ? firstMethod : 0);
    engine.YvPrintLabel();
    // True says that the format was loaded and the records were handed over; the result of
    // YvPrintLabel is not part of it.
    return true;
}

namespace {

void appendField(std::string& record, std::string_view field)
{
    // The comma goes in front of a field, and only once the record holds text, so no record ends
    // with one.
    if (!record.empty()) record += ",";
    record += values::QuotePrintField(field);
}

}  // namespace

std::string PrintRecord(std::initializer_list<std::string> fields)
{
    std::string record;
    for (const std::string& f : fields) appendField(record, f);
    return record;
}

std::string TotalRecord(int blankFields, const std::string& caption, const std::string& total)
{
    std::string record;
    // Empty fields push the caption to its column: blankFields 3 appends three empty fields, then
    // the caption, then the total.
    for (int i = 0; i < blankFields; ++i) appendField(record, "");
    appendField(record, caption);
    appendField(record, total);
    return record;
}

std::string GridRowRecord(const platform::ui::FlexGrid& grid, int row, std::span<const int> columns,
                          const std::function<std::string(int col, const std::string& shown)>& field)
{
    std::string record;
    for (const int col : columns) {
        const std::string shown = grid.textMatrix(row, col);
        // Without a field function the cell's text is printed as shown; with one, its result takes
        // the place of that text.
        appendField(record, field ? field(col, shown) : shown);
    }
    return record;
}

void PrintGridList(const platform::ui::FlexGrid& grid, QPushButton& button, const char* formatKey,
                   const std::function<std::string(int row)>& record, const std::optional<std::string>& lastRecord)
{
    if (grid.rows() < 2) {
        frame::WarningBox(kNoDataToPrint);
        return;
    }
    if (!frame::ConfirmBox(kPrintList)) return;
    // Made after the question, so a "no" never touches the button. It lives until the function
    // returns and so covers both the building of the records and the printing.
    const OffWhileRunning running(button);
    std::vector<std::string> records;
    // Row 0 is the title row. lastRecord, usually absent or a total, follows the rows as one more
    // record.
    for (int r = 1; r < grid.rows(); ++r) records.push_back(record(r));
    if (lastRecord) records.push_back(*lastRecord);
    PrintFormatRecords(formatKey, std::nullopt, records, 1);
}

}  // namespace kit
