// The part of the engine's process-wide state that every stage reads: the
// job's condition flags and copy settings, the current file names, the
// owner window and the initialised printer's data. Each stage keeps its own
// part on top of the parts below it (FormatState, ComposeState, ...), so
// that a stage sees only its own items and those of the stages below; the
// engine holds the one object of all the parts. Items keep the names and
// widths under which every part of the engine reads and writes them.
#pragma once

#include "printengine/records.h"

#include <cstdint>

namespace printengine {

inline constexpr std::size_t kPathSize = 256;  // 255 characters and a NUL
inline constexpr std::uint16_t kNoPrinterType = 0xFFFF;
inline constexpr std::uint32_t kDatabaseModeBit = 0x40000000u;  // CondFlagDW: the current file is a .dbs

struct SharedState {
    std::uint32_t CondFlagDW = 0;
    std::uint16_t CopyNumUW = 0;
    std::int16_t InsNumSW = 1;
    double UnitPercentDB = 0;
    std::uint32_t SysFlagDW = 0;
    char FmtNamePUB[kPathSize] = {};
    char DbsNamePUB[kPathSize] = {};
    void* hParentWnd = nullptr;
    // The initialised printer.
    YvPrPrintData printData{};
};

namespace detail {
inline SharedState* registeredState = nullptr;
[[noreturn]] void noEngineState();
}  // namespace detail

// The engine's state, as the engine registers it when it is loaded. Read
// on every step of composing and drawing, so it is a plain pointer read.
inline SharedState& sharedState()
{
    if (!detail::registeredState) [[unlikely]]
        detail::noEngineState();
    return *detail::registeredState;
}
void setSharedState(SharedState& state);

// CondFlagDW bit 0x1, 0x2, 0x4 or 0x8 (index 0-3): mode 0 clears, 1 sets,
// 2 toggles; anything else does nothing.
void SetCondBitFnV(int index, int mode);
// The current file: the DBS path in database mode, else the format path.
const char* GetFmtDbsNameFnPCH();

}  // namespace printengine
