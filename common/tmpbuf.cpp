// The table of temporary work buffers: at most ten at a time, each a
// movable global block, zero-filled and one byte longer than asked.
#include "catalogue.h"
#include "internal.h"

#include <array>

namespace yvlib {
namespace {

struct Entry {
    platform::HGLOBAL block = nullptr;  // nullptr: a free entry
    void* address = nullptr;
};

std::array<Entry, 10> g_table;

Entry* entryOf(const void* address)
{
    if (!address) return nullptr;
    for (Entry& e : g_table)
        if (e.block && e.address == address) return &e;
    return nullptr;
}

void noBuffer()
{
    ErrorMessageBFnV(nullptr, catalogue::kNoTmpBuffer, 0);
}

}  // namespace

void resetTmpBuffers()
{
    for (Entry& e : g_table) FreeTmpBufFnV(e.address);
}

}  // namespace yvlib

using namespace yvlib;

extern "C" {

void* GetTmpBufFnPV(std::uint32_t size)
{
    Entry* free = nullptr;
    for (Entry& e : g_table)
        if (!e.block) {
            free = &e;
            break;
        }
    platform::HGLOBAL block =
        free ? platform::globalAlloc(platform::kGlobalMoveable | platform::kGlobalZeroInit, std::size_t{size} + 1)
             : nullptr;
    if (!block) {
        noBuffer();
        return nullptr;
    }
    free->block = block;
    free->address = platform::globalLock(block);
    return free->address;
}

void FreeTmpBufFnV(void* buffer)
{
    Entry* e = entryOf(buffer);
    if (!e) return;
    platform::globalUnlock(e->block);
    platform::globalFree(e->block);
    *e = {};
}

std::int16_t AdjustBufSizeFnSW(void** buffer, std::uint32_t size)
{
    Entry* e = buffer ? entryOf(*buffer) : nullptr;
    if (!e) {
        noBuffer();
        return -1;
    }
    platform::globalUnlock(e->block);
    bool resized = platform::globalReAlloc(e->block, std::size_t{size} + 1, platform::kGlobalZeroInit);
    // The table follows the block wherever it moved, so that FreeTmpBufFnV
    // still finds it and the entry is not lost.
    e->address = platform::globalLock(e->block);
    if (!resized) {
        noBuffer();
        return -1;
    }
    *buffer = e->address;
    return 0;
}

}  // extern "C"
