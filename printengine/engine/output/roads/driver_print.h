// Printing through printer drivers, here CUPS queues (printer types 128 to
// 169): the label drawn straight onto a page of the queue's paper through
// the drawing layer's PDF device and sent as one job, with the copies made
// by the printer when it can make them, else as pages.
#pragma once

#include "dispatch.h"

#include "platform/gdi/gdi.h"
#include "platform/spool/spool.h"
#include "printengine/builtin.h"

#include <cstdint>
#include <memory>
#include <string>

namespace printengine {

inline constexpr std::uint16_t kFirstSpoolerType = 128, kLastSpoolerType = 169;
inline constexpr std::uint16_t kMsgNoPrinterContext = 40131;

// What failed on the way of a document, one bit per step; bit n is
// reported with text 30201 + n.
inline constexpr std::uint32_t kFlagNoBitmap = 0x1, kFlagNoContext = 0x2, kFlagCopyFailed = 0x10,
                               kFlagStartDocFailed = 0x40, kFlagStartPageFailed = 0x100, kFlagEndPageFailed = 0x200,
                               kFlagNoAbortProc = 0x20000;
// Also: the job did not reach the printer.
inline constexpr std::uint32_t kFlagEndDocFailed = 0x400;

// The queue, a page context on it and the job's settings: what a driver's
// printer context is on the spooler's side. The document goes to a private
// temporary file until it is sent.
struct PrinterJob {
    std::unique_ptr<platform::spool::Printer> printer;
    platform::gdi::HDC dc = nullptr;
    std::string file;
    platform::spool::JobOptions options;
    PrinterJob() = default;
    ~PrinterJob();
    PrinterJob(const PrinterJob&) = delete;
    PrinterJob& operator=(const PrinterJob&) = delete;
    // The ended document as one job; false with the reason.
    bool send(std::string* why);
};

// The page size of a label, width then height, in 0.1 mm.
struct PageSize {
    std::int32_t width = 0, height = 0;
};

// The job on the queue of the current condition: for type 128 the format's
// printer, else the default one. With a page size, the paper is the
// label's plus the printer's margins on both sides, or for type 128 the
// format's standard paper; without one, or where the type keeps the
// queue's paper, the queue's own. driverCopies (when given) becomes true
// when the printer makes the copies itself. Null when the queue cannot be
// reached; why says what failed.
std::unique_ptr<PrinterJob> CreatePrinterDcFnH(const PageSize* size, std::uint16_t copies, bool* driverCopies,
                                               std::string* why = nullptr);
// A refusal of the spooler road, shown, and kept in the settings file for
// YvGetErrorMessage: the numbered message with its cause on one line.
void refuseDriverJob(void* owner, std::uint16_t message, const std::string& why);
// The spooler's types above 169 have no printer behind them: message
// 40990 naming the type, -1.
std::int32_t SpoolerTypeNotAvailableFnSW(std::uint16_t type);
// One page holding the bitmap's rectangle (printer dots), sent as a job:
// the print error flags, 0 on success.
std::uint32_t PrintDibPageFnUL(platform::gdi::HBITMAP label, const platform::gdi::Rect& rect, const char* document);
// Each flag as its own message (30201 + bit), detail on a new line; no
// flag at all shows 30200.
void ShowPrintErrorFlagsFnV(void* owner, std::uint32_t flags, const std::string& detail = {});
// The name check of the default printer for the condition's type: 0 when
// it passes (or the type has none), else the message it shows.
std::uint16_t DefaultPrinterMismatchFnUW(std::uint16_t conditionType, const std::string& printerInfo);

// Turns every object of the loaded format by 180 degrees inside the page of
// the driver line (printer type); a second call gives the format back.
void TurnLabelObjectsFnV(std::uint16_t type);
// A turn undone when the scope ends, however it ends.
class LabelTurn {
public:
    LabelTurn(std::uint16_t type, bool active);
    ~LabelTurn();
    LabelTurn(const LabelTurn&) = delete;
    LabelTurn& operator=(const LabelTurn&) = delete;

private:
    std::uint16_t type_;
    bool active_;
};

// The road's operations for the dispatch table.
std::int16_t DriverPrintOneLabelFnSW(std::uint16_t copies, platform::gdi::HBITMAP label);
std::int16_t DriverInitFnSW(YvPrPrintData& data);

}  // namespace printengine
