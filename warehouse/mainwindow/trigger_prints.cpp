// The two prints of a box-list request: the destination's box list (head,
// two items a data record, foot) and its container label, each from the
// rows its query wrote into the service's result file.
#include "warehouse/mainwindow/print_triggers.h"

#include "platform/text.h"
#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"
#include "warehouse/values/files.h"
#include "warehouse/values/text.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace mainwindow {
namespace {

// Columns of the box-list rows.
constexpr std::size_t kItemCode = 9, kItemType = 10, kItemName = 11, kQuantity = 12;
constexpr std::size_t kListColumns = 18;
constexpr std::array<std::size_t, 5> kHeadColumns{0, 1, 2, 3, 4};
// Columns of the address row, in the container label's field order: order,
// destination, name, person, postal code, address, telephone, fax, date,
// highest group.
constexpr std::array<std::size_t, 10> kLabelColumns{0, 1, 2, 5, 6, 7, 8, 9, 4, 3};
constexpr std::size_t kLabelRowColumns = 10;

// A field of a print record, in double quotes as it stands. The engine ends
// a quoted field at a quote followed by the delimiter, so that sequence
// inside a value (a name or an address from a host file) would shift every
// later field; it is printed with the closing double quotation mark, as in
// every other print record of the program.
std::string field(const std::string& value)
{
    std::string text = value;
    values::ReplaceText(text, "\",", "\xE2\x80\x9D,");
    return "\"" + text + "\"";
}

std::string cell(const std::vector<std::string>& row, std::size_t column)
{
    return column < row.size() ? row[column] : std::string();
}

std::string fieldsOf(const std::vector<std::string>& row, const auto& columns)
{
    std::string record;
    for (std::size_t c : columns) record += (record.empty() ? "" : ",") + field(cell(row, c));
    return record;
}

// Decimals of a number as its shortest text writes it.
int decimalsOf(const std::string& number)
{
    const std::size_t dot = number.find('.');
    if (dot == std::string::npos) return 0;
    return static_cast<int>(std::min<std::size_t>(number.size() - dot - 1, 10));
}

// An item's four fields, its quantity read as the leading number of the
// column and written without trailing zeros (12.50 -> 12.5, 3.0 -> 3).
struct Item {
    std::string fields;
    double quantity = 0;
    int decimals = 0;
};
Item itemOf(const std::vector<std::string>& row)
{
    Item item;
    item.quantity = platform::vb::Val(cell(row, kQuantity));
    const std::string quantity = platform::vb::Format(item.quantity, "");
    item.decimals = decimalsOf(quantity);
    item.fields = field(cell(row, kItemCode)) + "," + field(cell(row, kItemType)) + "," + field(cell(row, kItemName)) +
                  "," + field(quantity);
    return item;
}

// The data rows of a result file, each split at its tabs.
std::vector<std::vector<std::string>> resultRows(const std::string& resultFile)
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : frame::QueryResultLines(resultFile)) {
        // The splitter fills from index 1, up to the vector's last index.
        std::vector<std::string> fields(static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t')) + 2);
        const int stored = frame::SplitFields(line, fields, true);
        fields.erase(fields.begin());
        fields.resize(static_cast<std::size_t>(std::max(stored, 0)));
        rows.push_back(std::move(fields));
    }
    return rows;
}

// The engine and the format of a print, loaded; false after the box that
// says what is missing.
bool ready(const char* formatKey, bool listEntries)
{
    const frame::PrintEngine& engine = frame::printEngine();
    const bool entries = engine.canPrint() &&
                         (!listEntries || (engine.entries().YvSetPrintHeadData && engine.entries().YvSetPrintFootData));
    if (!entries) {
        frame::ErrorBox("印刷エンジンが読み込まれていません。");
        return false;
    }
    return values::LoadFormatFile(TriggerFormatPath(formatKey), true) != -1;
}

PrintOutcome printed()
{
    return frame::printEngine().YvPrintLabel() == -1 ? PrintOutcome::Failed : PrintOutcome::Printed;
}

}  // namespace

std::string TriggerResultFile()
{
    return frame::program().paths.tmp + "TriggerTemp.txt";
}

std::string UnprintedFolder()
{
    return frame::program().paths.ini + "Unprinted/";
}

std::string TriggerFormatPath(const char* key)
{
    const frame::Program& p = frame::program();
    return p.paths.rft + frame::ReadSetting("Format", key, frame::kTextMode, p.paths.settingsFile).text();
}

DestinationListRecords DestinationList(const std::vector<std::vector<std::string>>& rows)
{
    DestinationListRecords list;
    if (rows.empty()) return list;
    list.head = fieldsOf(rows.front(), kHeadColumns);
    // The total is summed exactly and written once: rounding it after every
    // item would lose the fractions of small quantities (three of 0.4 would
    // total 0).
    double total = 0;
    int decimals = 0;
    for (std::size_t r = 0; r < rows.size(); r += 2) {
        Item first = itemOf(rows[r]);
        std::string record = first.fields;
        total += first.quantity;
        decimals = std::max(decimals, first.decimals);
        if (r + 1 < rows.size()) {
            Item second = itemOf(rows[r + 1]);
            record += "," + second.fields;
            total += second.quantity;
            decimals = std::max(decimals, second.decimals);
        } else {
            record += ",\"\",\"\",\"\",\"\"";
        }
        list.data.push_back(std::move(record));
    }
    list.foot =
        std::to_string(rows.size()) + "," + platform::vb::Format(platform::vb::RoundHalfAway(total, decimals), "");
    return list;
}

std::string ContainerLabelRecord(const std::vector<std::string>& row)
{
    return fieldsOf(row, kLabelColumns);
}

PrintOutcome PrintDestinationList(const std::string& resultFile)
{
    if (!ready("ItemDetail", true)) return PrintOutcome::Failed;
    const auto rows = resultRows(resultFile);
    if (rows.empty()) return PrintOutcome::Nothing;
    for (const auto& row : rows)
        if (row.size() < kListColumns) {
            frame::LogLine(frame::kLogError, "箱明細の結果ファイルの行が " + std::to_string(row.size()) + " 列で、" +
                                                 std::to_string(kListColumns) + " 列に足りません: " + resultFile);
            return PrintOutcome::Failed;
        }
    const DestinationListRecords list = DestinationList(rows);
    const frame::PrintEngine& engine = frame::printEngine();
    engine.YvSetPrintHeadData(list.head);
    for (std::size_t i = 0; i < list.data.size(); ++i) engine.YvSetPrintData(list.data[i], i == 0 ? 1 : 0);
    engine.entries().YvSetPrintFootData(platform::text::cp932(list.foot).c_str());
    return printed();
}

PrintOutcome PrintContainerLabel(const std::string& resultFile)
{
    if (!ready("ItemDetailRZ", false)) return PrintOutcome::Failed;
    const auto rows = resultRows(resultFile);
    if (rows.empty()) return PrintOutcome::Nothing;
    if (rows.front().size() < kLabelRowColumns) {
        frame::LogLine(frame::kLogError, "荷札の結果ファイルの行が " + std::to_string(rows.front().size()) + " 列で、" +
                                             std::to_string(kLabelRowColumns) + " 列に足りません: " + resultFile);
        return PrintOutcome::Failed;
    }
    frame::printEngine().YvSetPrintData(ContainerLabelRecord(rows.front()), 1);
    return printed();
}

}  // namespace mainwindow
