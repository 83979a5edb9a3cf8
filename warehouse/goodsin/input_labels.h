// The goods-in result labels both result screens print: the stored lots of
// an order's lines, one label each through the print engine.
#pragma once

#include "warehouse/goodsin/input.h"

#include <cstdint>
#include <string>

namespace goodsin {

// The labels of order orderNo: of line (above 0), of the lines listed in
// the record's IIndexArray (-1) or of every line (otherwise); emergent: its
// urgent lines. Nothing stored gives its warning; else the question, and on
// Yes one label per lot with the [Format] InputResultLabel format.
void PrintInputLabels(Cls_Input& input, const std::string& orderNo, std::int32_t line, bool emergent);

}  // namespace goodsin
