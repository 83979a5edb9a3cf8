// The output stage's part of the engine's state: what is being sent, the
// repeat slots the data records fill, the raster request, and the bound
// plug-in, port parameters and scale ports of the printer.
#pragma once

#include "plugin_host.h"
#include "printengine/port_params.h"
#include "render_state.h"
#include "scale.h"

#include <cstdint>
#include <string>

namespace printengine {

struct OutputState : RenderState {
    std::uint16_t RemainNumUW = 0;
    std::uint16_t ItemNumUW = 0;      // repeat slots filled on the label
    std::int16_t RepSlotTopSW = 0;    // first row of the slot filled last
    std::uint8_t DataMethodUB = 0;    // bit 0 a record came, bit 1 it began the job
    std::uint32_t SpoolMaxLenUL = 0;  // the longest record spooled
    std::uint32_t LastSetBL = 0, LabelCutBL = 0, LastLabelBL = 0;
    std::uint32_t EndOfJobBL = 0;  // set only before each set of a job
    std::uint32_t StopReqBL = 0;   // the user stopped, or an error was not resumed
    // An image render's request (mode 1 a file whose path the buffer holds,
    // 2 the caller's memory) and what went wrong with it (0 nothing).
    struct RasterRequest {
        std::int32_t mode = 0;
        void* buffer = nullptr;
        std::int32_t size = 0;
    } DelImgReq;
    std::uint32_t DelImgErrDW = 0;
    // Labels the roads took since the engine was loaded: a job that adds
    // none made no label.
    std::uint32_t labelsSent = 0;
    // What the last failed send of a road without a printer of its own
    // (the raster output) went wrong with: the message number, 0 none, and
    // the file and the reason, which the printer error shows with it.
    std::uint16_t RasterErrUW = 0;
    std::string RasterErrText;
    char SpoolNamePUB[kPathSize] = {};  // records of a format with repeat slots, until the job
    // The initialised printer's plug-in.
    PrinterPlugIn plugIn;
    PortPrinterParams portParams;
    std::uint32_t extraValue = 0;  // the engine-wide extra value of the card and parallel transports
    ScalePorts scalePorts;         // open from a run's start to its end
};

inline OutputState& outputState()
{
    return static_cast<OutputState&>(sharedState());
}

}  // namespace printengine
