// The result entry screen's writing: the changed lines saved as results
// and the chosen lines confirmed into stock by the record, each command
// over the lines read whole first.
#include "ifact_tables.h"
#include "warehouse/goodslines/entered_results.h"

namespace goodsin {

using namespace ifact;

kit::ResultCommand::Run Frm_IFact::writeResults(bool chosenOnly, bool confirm)
{
    resultLines_.clear();
    return goodslines::runResults(
        *results_, *record_, confirm, [this, chosenOnly](int row) { return readResultLine(row, chosenOnly); },
        [this] {
            goodslines::EnteredResults results{.orderNo = LoadedOrderNo(), .realDate = actualDate(), .lines = {}};
            for (const Line& line : resultLines_)
                results.lines.push_back(goodslines::enteredLine<ifact::Col, &LotEntry::Counted>(
                    line, kSupCode, values::ToDoubleOrZero(line.cells[kReal])));
            return results;
        });
}

}  // namespace goodsin
