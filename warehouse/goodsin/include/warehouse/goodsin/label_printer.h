// The print seam of the goods-in result labels: the one both sides share.
#pragma once

#include "warehouse/goodslines/result_labels.h"

namespace goodsin {

using goodslines::engineLabelPrinter;
using goodslines::LabelPrinter;

}  // namespace goodsin
