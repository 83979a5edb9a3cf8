// The format stage's part of the engine's state: the loaded format, its
// header as the plug-ins read it, its sheet layout and kinds, and the print
// condition it brought.
#pragma once

#include "loaded_format.h"
#include "shared_state.h"

#include <array>
#include <cstdint>

namespace printengine {

struct FormatState : SharedState {
    std::uint32_t InsertModeBL = 0;   // the inserted label is being composed and printed
    std::uint32_t FmtKindFlagDW = 0;  // the kinds of objects the loaded format holds
    std::uint16_t SheetSizeUW = 1;    // labels per multi-up sheet
    std::uint16_t SheetCountUW = 0;   // labels buffered on the current multi-up sheet
    // The current row of each of the three database links, -1 none.
    std::array<std::int32_t, 3> LinkRecNoSL{-1, -1, -1};
    char szBthName[kPathSize] = {};  // the batch file of the coming job, empty: none
    // The loaded format, and its header as the plug-ins read it (all zero
    // until a format is loaded; PublishFmtHeaderFnV keeps the two alike).
    LoadedFormat format;
    std::array<std::uint8_t, 1024> fmtHeader{};
    // The current print condition.
    PrintCondition condition{};
};

inline FormatState& formatState()
{
    return static_cast<FormatState&>(sharedState());
}

}  // namespace printengine
