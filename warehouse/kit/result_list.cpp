/*
 * Prints the last query result as a list through the print engine. PrintResultList drives the
 * work: it checks the row count, asks for confirmation, reads the result file whole, loads the
 * layout, then sends one head record and one record per row. ResultListHead and ResultListRecord
 * only build comma-separated text and never call the engine, so the layout of a record can change
 * apart from the printing.
 */
#include "warehouse/kit/result_list.h"

#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/kit/messages.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/files.h"
#include "warehouse/values/text.h"

#include <QPushButton>
#include <array>

namespace kit {
namespace {

constexpr const char* kNothingToList = "印刷対象データがありません！";

// The list query's columns as the record takes them, in order; kQuantity
// and kWorkState are the two fields made from their column.
constexpr int kQuantity = -1, kWorkState = -2;
// The negative entries cannot clash with a column index. The sixth field of the record is thus the
// formatted quantity and the eighth the work state.
constexpr std::array<int, 22> kListFields{6, 7,  0,  1,  2,  kQuantity, 11, kWorkState, 5,  4,  8,
                                          9, 10, 12, 13, 14, 15,        16, 18,         25, 24, 26};
constexpr int kStatusColumn = 17;
constexpr std::size_t kListColumns = 27;

}  // namespace

std::string ResultListRecord(const std::string& row)
{
    // One slot more than there are columns, as slot 0 is not read: column 26, the highest listed,
    // comes from slot 27.
    std::vector<std::string> columns(kListColumns + 1);
    frame::SplitFields(row, columns, true);
    // The fields count from 1.
    const auto column = [&](int c) {
        const auto at = static_cast<std::size_t>(c) + 1;
        // A column beyond the split fields gives empty text, so the record keeps its 22 fields.
        return at < columns.size() ? columns[at] : std::string();
    };
    std::string record;
    for (const int c : kListFields) {
        std::string field;
        if (c == kQuantity)
            field = values::FormatQtyText(column(3), 1, values::kPartsQty);
        else if (c == kWorkState)
            field = column(kStatusColumn) == "3" ? "作業済" : "未作業";
        else
            field = column(c);
        if (!record.empty()) record += ",";
        record += values::QuotePrintField(field);
    }
    return record;
}

std::string ResultListHead(const ResultList& list, const std::string& orderText)
{
    std::string record = "\"" + orderText + "\"";
    for (int n = 1; n <= 4; ++n) record += ",\"" + values::NumberedMemoWord(list.memoBase, n) + "\"";
    return record;
}

void PrintResultList(const ResultList& list, const std::string& orderText, std::int32_t count, QPushButton& button)
{
    if (count < 1) {
        frame::WarningBox(kNothingToList);
        return;
    }
    if (!frame::ConfirmBox(kPrintList)) return;
    // The rows are read whole before the engine is called: nothing that
    // runs meanwhile can rewrite them.
    const std::vector<std::string> rows = frame::QueryResultLines(frame::program().paths.queryResultFile);
    // From here on every way out has to enable the button again; the returns above leave before it
    // is disabled.
    button.setEnabled(false);
    const std::optional<std::string> format = FormatFileOfKey(list.formatKey);
    if (!format || values::LoadFormatFile(*format, true) == -1) {
        button.setEnabled(true);
        return;
    }
    const frame::PrintEngine& engine = frame::printEngine();
    engine.YvSetPrintHeadData(ResultListHead(list, orderText));
    // Only the first row carries the flag 1. Without rows the head is still handed over, but no
    // label is printed.
    for (std::size_t i = 0; i < rows.size(); ++i) engine.YvSetPrintData(ResultListRecord(rows[i]), i == 0 ? 1 : 0);
    if (!rows.empty()) engine.YvPrintLabel();
    button.setEnabled(true);
}

}  // namespace kit
