// The goods-in result inquiry's record class: the combo lists of the
// inquiry, the lots of an order, and the shared search, lots and memo
// corrections on t_input and t_input_detail.
#pragma once

#include "warehouse/goodslines/result_correction.h"

#include <cstdint>
#include <string>

namespace goodsin {

class Cls_SIInput : public goodslines::ResultCorrection {
public:
    Cls_SIInput();
    Cls_SIInput(const Cls_SIInput&) = delete;
    Cls_SIInput& operator=(const Cls_SIInput&) = delete;

    std::string Supply_Code;

    // code, name of every supplier in code order into the result file. The
    // count, -1 refused, 0 after a fault.
    std::int32_t GetSupply();

protected:
    std::string& partnerCode() override { return Supply_Code; }
    // Every received lot of the order, whatever its status, once per set
    // of values, 19 columns: code, type, part name, supplier code and name,
    // warehouse, cell, reason code and name, "", expiry, memo1 to memo4,
    // slot, line, "", lot tracking; by line.
    std::string orderLots() const override;
};

}  // namespace goodsin
