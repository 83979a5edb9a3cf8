// The goods-out result inquiry's record class: the combo lists of the
// inquiry, and the shared search, lots and memo corrections on t_output
// and t_output_detail.
#pragma once

#include "warehouse/goodslines/result_correction.h"

#include <cstdint>
#include <string>

namespace goodsout {

class Cls_SOInput : public goodslines::ResultCorrection {
public:
    Cls_SOInput();
    Cls_SOInput(const Cls_SOInput&) = delete;
    Cls_SOInput& operator=(const Cls_SOInput&) = delete;

    std::string Dest_Code;

    // code, name of every destination in code order into the result file.
    // The count, -1 refused, 0 after a fault.
    std::int32_t GetDest();

protected:
    std::string& partnerCode() override { return Dest_Code; }
};

}  // namespace goodsout
