// The raster output of type 170 for an ordinary print job: with no raster
// request of the caller, each label goes to a file of its own in the
// installation's print folder.
#pragma once

#include "platform/gdi/gdi.h"
#include "printengine/builtin.h"

#include <cstdint>
#include <filesystem>

namespace printengine {

// The caller's raster request when there is one (RasterOutputFnSW);
// otherwise the label to a new numbered file in rasterPrintFolder(), never
// over an earlier label: a job of many pages keeps every page.
std::int16_t RasterPrintOneFnSW(std::uint16_t copies, platform::gdi::HBITMAP label);

// Where a raster file's writer stands: half of the picture written to its
// temporary file; the temporary linked under its name, not yet renamed
// over the file.
enum class RasterWriteStep { Writing, Named };
// What tests put in the writer's way: a call at each step (to stop a
// process there), and the named temporary of file systems without files of
// no name taken on every file system.
struct RasterWriteSeams {
    void (*at)(RasterWriteStep step) = nullptr;
    bool namedOnly = false;
};
RasterWriteSeams& rasterWriteSeams();

}  // namespace printengine
