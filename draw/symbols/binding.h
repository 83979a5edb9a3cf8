// Cubemark bound by name: the library handle and one slot per entry point.
#pragma once

#include "platform/memory.h"

#include <cstdint>

namespace draw::symbols {

struct CubemarkEntries {
    std::int32_t (*createObject)(void) = nullptr;
    std::int32_t (*deleteObject)(std::int32_t) = nullptr;
    std::int32_t (*drawQr)(const void*) = nullptr;
    std::int32_t (*qrVersion)(void) = nullptr;
    std::int32_t (*drawPdf)(const void*) = nullptr;
    std::int32_t (*drawDataMatrix)(const void*) = nullptr;
    std::int32_t (*drawMaxiCode)(const void*) = nullptr;
    std::int32_t (*drawCode93)(const void*) = nullptr;
    platform::HGLOBAL (*takeSymbol)(void) = nullptr;
};

// The bound entry points, or null while Cubemark is not bound.
const CubemarkEntries* cubemark();
// Which binding the entry points are of, counted from 1: what a symbol maker
// made is the maker's of that binding alone.
std::uint64_t cubemarkBinding();

}  // namespace draw::symbols
