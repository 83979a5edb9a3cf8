// The engine's state: everything the engine knows, in one object per
// process. Items keep the names and widths under which every part of the
// engine reads and writes them.
#pragma once

#include "batch.h"
#include "composition.h"
#include "counters.h"
#include "dbbridge/dbs_file.h"
#include "draw/datetime.h"
#include "history.h"
#include "loaded_format.h"
#include "plugin_host.h"
#include "port_params.h"
#include "printengine/records.h"
#include "scale.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace printengine {

inline constexpr std::size_t kPathSize = 256;  // 255 characters and a NUL
inline constexpr std::uint16_t kNoPrinterType = 0xFFFF;
inline constexpr std::uint32_t kDatabaseModeBit = 0x40000000u;  // CondFlagDW: the current file is a .dbs

struct EngineState {
    // Job settings and counts.
    std::uint32_t CondFlagDW = 0;
    std::uint16_t CopyNumUW = 0;
    std::int16_t InsNumSW = 1;
    double UnitPercentDB = 0;
    std::int32_t PrintNumSL = 0;
    std::uint32_t UnitNumUL = 0;
    std::uint16_t RemainNumUW = 0;
    std::uint16_t PrintStatusUW = 0;  // 0 idle, 1/2 sending, 3 stopped, 4 ended
    std::uint32_t PrintingBL = 0;
    std::int32_t ItemCounterSL = 0;
    std::uint16_t ItemNumUW = 0;      // repeat slots filled on the label
    std::int16_t RepSlotTopSW = 0;    // first row of the slot filled last
    std::uint8_t DataMethodUB = 0;    // bit 0 a record came, bit 1 it began the job
    std::uint32_t SpoolMaxLenUL = 0;  // the longest record spooled
    std::uint32_t SysFlagDW = 0;
    std::uint32_t LastSetBL = 0, LabelCutBL = 0, LastLabelBL = 0;
    std::uint32_t EndOfJobBL = 0;     // set only before each set of a job
    std::uint32_t InsertModeBL = 0;   // the inserted label is being composed and printed
    std::uint32_t FmtKindFlagDW = 0;  // the kinds of objects the loaded format holds
    std::uint16_t SheetSizeUW = 1;    // labels per multi-up sheet
    std::uint16_t SheetCountUW = 0;   // labels buffered on the current multi-up sheet
    std::int16_t SheetRestSW = 0;     // correction of the remaining count on a multi-up sheet
    DateTimeRec printDate{};          // the moment every date and period of the label starts from
    std::uint32_t StopReqBL = 0;      // the user stopped, or an error was not resumed
    std::uint32_t LoopEndBL = 0;      // the print window's loop may return
    std::uint16_t SetNumUW = 0;       // sets (labels) of the current run
    std::uint16_t SetDoneUW = 0;      // sets printed so far
    std::uint16_t SetIndexUW = 0;     // the set being sent
    std::int32_t BatchRecNoSL = -1;   // the batch row printing, -1 none
    // The current row of each of the three database links, -1 none.
    std::array<std::int32_t, 3> LinkRecNoSL{-1, -1, -1};
    // An image render's request (mode 1 a file whose path the buffer holds,
    // 2 the caller's memory) and what went wrong with it (0 nothing).
    struct RasterRequest {
        std::int32_t mode = 0;
        void* buffer = nullptr;
        std::int32_t size = 0;
    } DelImgReq;
    std::uint32_t DelImgErrDW = 0;
    // What the last failed send of a road without a printer of its own
    // (the raster output) went wrong with: the message number, 0 none, and
    // the file and the reason, which the printer error shows with it.
    std::uint16_t RasterErrUW = 0;
    std::string RasterErrText;
    // A preview in progress and the picture it asks for.
    std::uint32_t PreviewBL = 0;
    struct PreviewRequest {
        std::uint16_t width = 0, height = 0;  // pixels; 0 follows the label
        std::string path;                     // the BMP file written
    } PreviewReq;

    // Files and windows.
    char FmtNamePUB[kPathSize] = {};
    char DbsNamePUB[kPathSize] = {};
    char SpoolNamePUB[kPathSize] = {};   // records of a format with repeat slots, until the job
    char HstNamePUB[kPathSize] = {};     // the loaded format's history file
    char HstTmpNamePUB[kPathSize] = {};  // its rows of labels waiting on a sheet
    char szBthName[kPathSize] = {};      // the batch file of the coming job, empty: none
    BatchState batch;
    // The batch file of a job, open with its header and columns while the
    // job runs; batch printing opens it.
    std::unique_ptr<dbbridge::dbs::DbsFile> batchDbs;
    void* hParentWnd = nullptr;
    void* hPrtWnd = nullptr;
    std::uint8_t ShowModeUB = 0;
    void* ForceDispPV = nullptr;
    void* hDrawDC = nullptr;
    void* hLabelBmp = nullptr;  // the drawing surface's bitmap, selected into hDrawDC

    // The loaded format, and its header as the plug-ins read it (all zero
    // until a format is loaded; PublishFmtHeaderFnV keeps the two alike).
    LoadedFormat format;
    std::array<std::uint8_t, 1024> fmtHeader{};
    CompositionState composition;
    CounterStore counters;  // the seven counter slots
    HistoryState history;

    // The current print condition, the initialised printer and its plug-in.
    PrintCondition condition{};
    YvPrPrintData printData{};
    PrinterPlugIn plugIn;
    PortPrinterParams portParams;
    std::uint32_t extraValue = 0;  // the engine-wide extra value of the card and parallel transports
    ScalePorts scalePorts;         // open from a run's start to its end
};

EngineState& state();

// CondFlagDW bit 0x1, 0x2, 0x4 or 0x8 (index 0-3): mode 0 clears, 1 sets,
// 2 toggles; anything else does nothing.
void SetCondBitFnV(int index, int mode);
// The current file: the DBS path in database mode, else the format path.
const char* GetFmtDbsNameFnPCH();
// The settings read when the engine loads.
void ReadEngineSettingsFnV();

}  // namespace printengine
