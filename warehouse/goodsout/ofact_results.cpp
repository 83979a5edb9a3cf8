// The goods-out result screen's writing: the changed lines saved as
// results and the ticked lines confirmed out of stock by the record, each
// command over the lines read whole first.
#include "ofact_tables.h"
#include "warehouse/goodslines/entered_results.h"

namespace goodsout {

using namespace ofact;

kit::ResultCommand::Run Frm_OFact::writeResults(bool tickedOnly, bool confirm)
{
    resultLines_.clear();
    const auto read = [this, tickedOnly](int row) { return readResultLine(row, tickedOnly); };
    const auto entered = [this] {
        goodslines::EnteredResults results{.orderNo = LoadedOrderNo(), .realDate = actualDate(), .lines = {}};
        for (const Line& line : resultLines_) {
            const double real = values::ToDoubleOrZero(values::FormatQtyText(line.cells[kReal], 1, values::kPartsQty));
            results.lines.push_back(goodslines::enteredLine<ofact::Col, &LotEntry::Counted>(line, kDestCode, real));
        }
        return results;
    };
    return goodslines::runResults(*results_, *record_, confirm, read, entered);
}

}  // namespace goodsout
