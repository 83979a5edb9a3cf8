// Movable global memory blocks: the way the suite's libraries hand over a
// packed DIB, a raster or a text block. The sender allocates, the receiver
// frees through globalFree; a block is reached by locking it.
#pragma once

#include "platform/export.h"

#include <cstddef>

namespace platform {

struct GlobalBlock;  // opaque; the HGLOBAL of the exported interfaces
using HGLOBAL = GlobalBlock*;

enum GlobalFlags : unsigned {
    kGlobalFixed = 0x0000,
    kGlobalMoveable = 0x0002,
    kGlobalZeroInit = 0x0040,
};

// A block of size bytes (zero-filled with kGlobalZeroInit); nullptr when
// no memory is left.
WMS_EXPORT HGLOBAL globalAlloc(unsigned flags, std::size_t size);
// The block's bytes, counting one more lock; nullptr for a null handle.
WMS_EXPORT void* globalLock(HGLOBAL block);
// One lock fewer; true while locks remain.
WMS_EXPORT bool globalUnlock(HGLOBAL block);
WMS_EXPORT std::size_t globalSize(HGLOBAL block);
WMS_EXPORT unsigned globalLockCount(HGLOBAL block);
// Grows or shrinks the block, keeping its bytes; the handle stays valid.
// False when the block is locked or no memory is left.
WMS_EXPORT bool globalReAlloc(HGLOBAL block, std::size_t size, unsigned flags);
// Frees the block; nullptr on success, the handle itself when it is still
// locked (nothing is freed then).
WMS_EXPORT HGLOBAL globalFree(HGLOBAL block);

}  // namespace platform
