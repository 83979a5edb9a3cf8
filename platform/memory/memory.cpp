/*
 * Splits a block into a heap-allocated record and a separate byte buffer; the handle points to the
 * record, so the buffer can move while the handle stays the same. Locking hands out the raw buffer
 * address, and a lock count above zero makes both resizing and freeing refuse, which keeps that
 * address good. The count is a plain integer, so threads that share a handle must synchronise
 * themselves.
 */
#include "platform/memory.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace platform {

struct GlobalBlock {
    unsigned char* data = nullptr;
    std::size_t size = 0;
    unsigned locks = 0;
};

HGLOBAL globalAlloc(unsigned flags, std::size_t size)
{
    auto* block = new (std::nothrow) GlobalBlock;
    if (!block) return nullptr;
    // One byte at least, so that a zero-sized block still has an address.
    block->data = static_cast<unsigned char*>((flags & kGlobalZeroInit) ? std::calloc(size ? size : 1, 1)
                                                                        : std::malloc(size ? size : 1));
    if (!block->data) {
        delete block;
        return nullptr;
    }
    block->size = size;
    return block;
}

void* globalLock(HGLOBAL block)
{
    if (!block) return nullptr;
    ++block->locks;
    return block->data;
}

bool globalUnlock(HGLOBAL block)
{
    if (!block || block->locks == 0) return false;
    return --block->locks > 0;
}

std::size_t globalSize(HGLOBAL block)
{
    return block ? block->size : 0;
}
unsigned globalLockCount(HGLOBAL block)
{
    return block ? block->locks : 0;
}

bool globalReAlloc(HGLOBAL block, std::size_t size, unsigned flags)
{
    if (!block || block->locks > 0) return false;
    // A failed realloc leaves the old buffer in place, so data and size change only after the
    // check.
    auto* data = static_cast<unsigned char*>(std::realloc(block->data, size ? size : 1));
    if (!data) return false;
    // Growing from 16 to 32 clears bytes 16 to 31; size must still hold the old length here.
    if ((flags & kGlobalZeroInit) && size > block->size) std::memset(data + block->size, 0, size - block->size);
    block->data = data;
    block->size = size;
    return true;
}

HGLOBAL globalFree(HGLOBAL block)
{
    if (!block) return nullptr;
    if (block->locks > 0) return block;
    std::free(block->data);
    delete block;
    return nullptr;
}

}  // namespace platform
