// The order summary both instruction screens print: a head of every
// warehouse number, then per order its line counts in the first ten
// warehouses and in all, one job of the print engine.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace goodslines {

// The fields of a summary record: the order number, ten warehouse counts
// and the total.
inline constexpr int kOrderSummaryFields = 12;

// The head record: each warehouse number between plain double quotes,
// joined by commas; empty without a warehouse.
std::string OrderSummaryHead(const std::vector<std::string>& stockNumbers);

// One row of the summary query (tab-separated) as its record: columns 0
// to 11, each through QuotePrintField.
std::string OrderSummaryRecord(const std::string& row);

// The summary once its format is loaded: stockNumbers and orders each
// leave their rows in the query result file; the head goes to the engine,
// then each order's record (method 1 for the first, 0 after), and the job
// prints only when there was an order.
void PrintOrderSummary(const std::function<void()>& stockNumbers, const std::function<void()>& orders);

}  // namespace goodslines
