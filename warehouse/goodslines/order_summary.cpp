/*
 * Prints a summary of orders from two queries the caller supplies. Both leave their rows in the
 * same query result file, so the stock numbers are read into the head before the order query runs.
 * Each order row then becomes one record, and the label is printed once after the last.
 */
#include "warehouse/goodslines/order_summary.h"

#include "warehouse/frame/database.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/frame/program.h"
#include "warehouse/values/text.h"

namespace goodslines {

// Numbers A1 and B2 give "A1","B2", and an empty list gives an empty head.
std::string OrderSummaryHead(const std::vector<std::string>& stockNumbers)
{
    std::string head;
    for (const std::string& no : stockNumbers) {
        if (!head.empty()) head += ",";
        head += "\"" + no + "\"";
    }
    return head;
}

std::string OrderSummaryRecord(const std::string& row)
{
    // The fields count from 1.
    std::vector<std::string> columns(kOrderSummaryFields + 1);
    frame::SplitFields(row, columns, true);
    std::string record;
    for (int c = 1; c <= kOrderSummaryFields; ++c) {
        if (c > 1) record += ",";
        record += values::QuotePrintField(columns[static_cast<std::size_t>(c)]);
    }
    return record;
}

void PrintOrderSummary(const std::function<void()>& stockNumbers, const std::function<void()>& orders)
{
    const std::string& resultFile = frame::program().paths.queryResultFile;
    const frame::PrintEngine& engine = frame::printEngine();
    stockNumbers();
    engine.YvSetPrintHeadData(OrderSummaryHead(frame::QueryResultLines(resultFile)));
    orders();
    // The rows are read whole before the engine gets the first of them.
    const std::vector<std::string> rows = frame::QueryResultLines(resultFile);
    // Only the first record goes with 1: three rows send 1, 0, 0.
    for (std::size_t i = 0; i < rows.size(); ++i) engine.YvSetPrintData(OrderSummaryRecord(rows[i]), i == 0 ? 1 : 0);
    if (!rows.empty()) engine.YvPrintLabel();
}

}  // namespace goodslines
