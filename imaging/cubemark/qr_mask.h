// The mask of a QR Code symbol, chosen here rather than by libzint. libzint
// scores each of the eight masks by building and scanning a whole symbol
// for it, which is more than nine tenths of its time for a label's symbol;
// made with mask 0 given, the symbol is taken back to its unmasked modules
// and scored for the eight masks by the same rules, and the one libzint
// would have chosen (the lowest score, the first of equal scores) is laid
// on. The symbol drawn is the one libzint's own choice makes.
#pragma once

#include "cubemark/encoder.h"

namespace cubemark::qr {

// The libzint option that makes a symbol with mask 0.
int maskZeroOption();

// matrix: a model 2 symbol made with mask 0 at level; on return it carries
// the mask libzint's choice gives. False (matrix unchanged) when its size
// is not a model 2 size.
bool applyBestMask(ModuleMatrix& matrix, QrLevel level);

}  // namespace cubemark::qr
