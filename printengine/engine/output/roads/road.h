// An output road: the operations of one way of getting labels to a printer,
// each handed the road's context instead of reading the engine's state, so
// that a road runs alone on a context of its own (a test's). A road states
// only the operations that do something; the rest keep the answers of a
// road that hands the whole label over at once (nothing to wait for,
// restart, stop or close, and always ready).
#pragma once

#include "platform/gdi/gdi.h"
#include "printengine/plugin_entries.h"
#include "printengine/records.h"

#include <cstdint>

namespace printengine {

// Shows a text in an item of the print window (the ui stage installs the
// writer; without a window or a writer nothing is shown).
using StatusTextWriter = void (*)(void* window, int item, const char* text);

struct RoadContext {
    YvPrPrintData& printData;
    PrintCondition& condition;
    const PlugInEntries& plugIn;  // the bound plug-in's entry points (the plug-in road)
    YvPrJobInfo job;
    platform::gdi::HBITMAP label;   // the engine's label bitmap of the job
    void* statusWindow;             // the print window, or null
    std::uint32_t& stopRequest;     // set when the printer asks the job to stop
    YvPrDrawCallback drawCallback;  // handed to driver plug-ins, or null
    StatusTextWriter showStatus = nullptr;
};

// What the printer test before a job found: ready, or a message number.
struct ReadyAnswer {
    bool ready = false;
    std::uint16_t message = 0;
};

namespace road_defaults {
inline std::int16_t rePrintNothing(RoadContext&, platform::gdi::HBITMAP)
{
    return 0;
}
inline std::uint16_t nothingToReport(RoadContext&)
{
    return 0;
}
inline std::int16_t cannotRestart(RoadContext&, std::uint16_t)
{
    return -1;
}
inline std::int16_t cannotStop(RoadContext&)
{
    return -1;
}
inline std::int32_t neverReports(RoadContext&, std::uint16_t*, std::uint32_t*)
{
    return 0;
}
inline std::int16_t nothingToPrepare(RoadContext&, YvPrPrintData&)
{
    return 0;
}
inline ReadyAnswer alwaysReady(RoadContext&, std::uint16_t)
{
    return {true, 0};
}
}  // namespace road_defaults

// One road's operations; a null close does nothing.
struct RoadOps {
    std::int16_t (*printOne)(RoadContext&, std::uint16_t copies, platform::gdi::HBITMAP label) = nullptr;
    std::int16_t (*rePrintOne)(RoadContext&, platform::gdi::HBITMAP label) = road_defaults::rePrintNothing;
    std::uint16_t (*feed)(RoadContext&) = road_defaults::nothingToReport;  // 0 fed, else a message number
    std::int16_t (*start)(RoadContext&, std::uint16_t copies) = road_defaults::cannotRestart;
    std::int16_t (*stop)(RoadContext&) = road_defaults::cannotStop;
    std::int32_t (*isFinished)(RoadContext&, std::uint16_t* remaining,
                               std::uint32_t* progress) = road_defaults::neverReports;
    std::uint16_t (*waitFinished)(RoadContext&) = road_defaults::nothingToReport;  // 0 finished, else a message
    std::uint16_t (*lastError)(RoadContext&) = road_defaults::nothingToReport;
    std::int16_t (*init)(RoadContext&, YvPrPrintData& data) = road_defaults::nothingToPrepare;
    void (*close)(RoadContext&) = nullptr;
    ReadyAnswer (*ready)(RoadContext&, std::uint16_t kind) = road_defaults::alwaysReady;
    // Cuts now: 0 or a message number. Null: the road cannot cut, and the
    // cut answers the printer type.
    std::int16_t (*cut)(RoadContext&) = nullptr;
    // Closes the connection to the printer; the next use opens it again.
    void (*closeLink)(RoadContext&) = nullptr;
    // Feeds one label, showing its errors itself. Null: feed, then the
    // message it gives is shown.
    void (*feedShowing)(RoadContext&) = nullptr;
};

// The roads built here, one file each; the dispatch's road table lists them.
extern const RoadOps kPlugInRoad;
extern const RoadOps kRasterRoad;
extern const RoadOps kDriverRoad;
extern const RoadOps kMakerLibraryRoad;
extern const RoadOps kScsiRoad;
extern const RoadOps kRzLanRoad;
extern const RoadOps kQkdRoad;
// The QKD road's last label is forgotten: the next one goes whole.
void qkdForgetPreviousLabel();

// What the driver plug-ins call between their pages.
std::int32_t PrintAbortProc(void* dc, std::int32_t code);

}  // namespace printengine
