// The engine built into a program of the suite (the label designer): what
// such a program may use of it beside the exports of yvbprdll.h. The print
// condition and its dialog, the printer list, the printer plug-ins, and
// printing and feeding one label on the engine's current condition,
// printer data and bound plug-in. Everything else of the engine stays its
// own.
#pragma once

#include "labelformat/fmt.h"
#include "platform/gdi/gdi.h"
#include "printengine/plugin_entries.h"
#include "printengine/port_params.h"
#include "printengine/records.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace printengine {

// One bound plug-in. An entry the library lacks stays null; every caller
// tests `module` first, because releasing leaves the entry addresses.
struct PrinterPlugIn {
    void* module = nullptr;
    std::string path;
    PlugInEntries entries;
    YvPrDriverSpec driverSpec{};
    std::vector<YvPrPrinterSpec> models;  // 344 bytes apart, key at 280

    bool bound() const { return module != nullptr; }
    bool servesType(std::uint32_t type) const;
};

// Which output road prints a type.
enum class Road : std::uint8_t {
    None,
    Scsi,
    Parallel,
    Card,
    PciCard,
    Qkd,
    RzLan,
    Postek,
    WindowsDriver,
    Raster,
    PlugIn
};

// What the program sees of the engine's state, one per process: the
// current condition, the current printer data, the bound plug-in and the
// port printers' tuning values.
struct BuiltInState {
    PrintCondition& condition;
    YvPrPrintData& printData;
    PrinterPlugIn& plugIn;
    PortPrinterParams& portParams;
};
BuiltInState& builtInState();

// --- The print condition and its dialog ---------------------------------

PrintCondition* LoadPrintCondFnPV(PrintCondition* condition);
void SavePrintCondFnV(const PrintCondition* condition);
std::int32_t GetDefaultCondFnSL(std::uint16_t type, std::uint8_t printerNo, const PrinterPlugIn* plugIn,
                                PrintCondition* condition);
int QueryCondItem21FnBL(std::uint16_t type, const PrinterPlugIn* plugIn);
int QueryCondItem22FnBL(std::uint16_t type, const PrinterPlugIn* plugIn);
void WarnOptionConflictFnV(void* window, std::uint16_t type);

// The condition dialog. `dialog` is the caller's QWidget*; its controls
// carry the item ids below.
namespace cond_item {
inline constexpr int kPrinter = 20714, kPrinterNo = 20505, kSpeed = 20701, kContrast = 20702, kCutNum = 20703;
inline constexpr int kBit2 = 20704, kBit3 = 20705, kPeel = 20706, kBit5 = 20707, kBit6 = 20708, kBit7 = 20713;
inline constexpr int kBit0Clear = 20709, kBit0Set = 20710, kBit1Clear = 20711, kBit1Set = 20712;
inline constexpr int kBits89None = 20716, kBit8 = 20717, kBit9 = 20718, kBit10Clear = 20525, kBit10Set = 20526;
inline constexpr int kOverride1 = 20107, kOverride2 = 20118, kOverride3 = 20117;
inline constexpr int kDefault1 = 20731, kDefault2 = 20732, kDefault3 = 20741;
inline constexpr int kWinPrinter = 20719, kWinPrinterLabel = 21120, kGroupAnchor = 21122;
}  // namespace cond_item

std::int32_t LayoutCondDialogFnSL(void* dialog, std::uint16_t type, const PrintCondition* condition,
                                  const PrinterPlugIn* plugIn);
void SetCondDialogOptionsFnV(void* dialog, const PrintCondition* condition, const PrinterPlugIn* plugIn);
std::int16_t ReadCondDialogFnSW(void* dialog, PrintCondition* condition, char* printerName, int keep,
                                std::int32_t plugInCount, std::int32_t item, PrinterPlugIn* plugIns);
// The printer combo's keys of the built-in types (combo item number + 1),
// beside the offered type ids, as the caller filled its combo.
void SetBuiltInTypeKeyFnV(std::uint16_t type, std::uint16_t key);
// The QKD printers' group of the dialog (types 14 and 16): filled from the
// condition, and its load and store commands (1 handled, 0 not).
void QKD3000_SetCondDlgControls(void* dialog, const PrintCondition& c);
int QKD3000_CondDlgCommand(void* dialog, int item);
// The dialog's list of printers (combo 20719): the default queue first,
// after text 4476, then the others; without any queue, message 40272. -1
// in every case.
std::int32_t FillWinPrinterListFnSL(void* dialog);

// --- The printer list ----------------------------------------------------

// The model groups whose built-in tuning values SetPrinterTypeParamFnV writes.
enum class ParamGroup : std::uint8_t { None, Rz7, Rz53, Rz8, Rz7_400, Rz53R, Rz7_600 };

struct PrinterType {
    std::uint16_t id;
    std::uint16_t nameText;  // 0: no name
    std::uint16_t density;   // dots per 10 mm of the built-in default; 0 none
    std::uint16_t width;     // largest print width of the default, 0.1 mm; 0 none
    Road road;
    ParamGroup group;
    const char* maintenanceKey;  // [Maintenance] key, "%d" = printer number; null none
};

// The table's row of a type; nothing for a type the engine has no row for.
const PrinterType* findPrinterType(std::uint16_t id);

void LoadPrinterDataFnV(YvPrPrintData* data);
void LoadMaintenanceParamFnV(std::uint16_t type, std::uint16_t printerNo);
// The model's own tuning values into the port printers' set (the
// maintenance dialog's model defaults).
void SetPrinterTypeParamFnV(std::uint16_t type);
int GetPrinterTypeNameFnB(std::uint16_t type, char* buffer, std::uint16_t size);
// array: room for kMostOfferedTypes ids.
inline constexpr int kMostOfferedTypes = 64;
std::uint16_t LoadPrinterTypeListFnSW(std::uint16_t* array);
int IsColorOutputFnB(std::uint16_t type);
// The road of a type: the table's, and the plug-in road from 256 up.
Road roadOfType(std::uint16_t type);

// --- The printer plug-ins ------------------------------------------------

// Where plug-ins are looked for: the engine's own folder, unless a test or
// a benchmark points the search elsewhere.
std::filesystem::path plugInFolder();
void setPlugInFolder(const std::filesystem::path& folder);
// The plug-in files of the folder that may be loaded: names matching
// libYVPR*.so in any case, regular files that nobody but their owner and
// group may write, in name order. Refused files are logged with the reason.
std::vector<std::filesystem::path> plugInFiles(const std::filesystem::path& folder);
int BindPrinterPlugInFnBL(PrinterPlugIn* record);
int FindPrinterPlugInFnBL(std::uint32_t type, PrinterPlugIn* record);
int FreePrinterPlugInFnBL(PrinterPlugIn* record);
// The engine's plug-in for a printer type: the bound one is kept when it
// serves the type, else the one that does is searched.
void BindPlugInForFnV(std::uint16_t type);
// Fills the job record (zeroed by the caller) from the engine state.
void InitPrintJobInfoFnV(YvPrJobInfo* info);

// --- Printing and feeding ------------------------------------------------

std::int16_t InitPrintDeviceFnSW(YvPrPrintData& data);
void ClosePrintDeviceFnV(std::uint16_t type);
// Before a job: the lock (unless flags bit 0) and the printer's own test,
// with the error confirmation between tries. 1 ready with the lock taken,
// 0 not.
int CheckPrinterReadyExFnBL(std::uint16_t kind, std::uint32_t flags);
// True while another process holds the print lock; its id goes to holder.
bool PrintLockHeldElsewhereFnBL(std::uint32_t* holder = nullptr);
// Gives the lock back and shows "0" as the status; at the end of every job.
void ReleasePrintLockFnV();
std::uint16_t GetPrintErrorCodeFnUW();
// A printer error: the numbered message for the built-in types, the bound
// plug-in's own text for plug-in types.
void ShowPrinterErrorMsgFnV(void* window, std::uint16_t number, std::uintptr_t extra);
void FeedLabelFnV();
// The roads read the sheet size, the printer name and the layout of the
// label from this header: a job of one label with one copy, cut after it.
void primeSingleLabel(const labelformat::FmtHeader& header);
// The label given as copies copies to the current printer; every label a
// road took counts in labelsSent.
std::int16_t printLabelCopies(std::uint16_t copies, platform::gdi::HBITMAP label);
std::uint16_t WaitPrintFinishedFnUW();
// The end of a QKD job and of a network printer's job on the engine's own
// link to it.
std::uint16_t waitQkdFinished();
std::uint16_t waitRzLanFinished();
// --- The card printers' maintenance ---------------------------------------

// On the card printer InitPrintDeviceFnSW opened: its eight status words,
// its distance counter, its head temperature (0.1 degrees), its sensor
// gain; a printer command and the upload of the current parameters (0
// sent, -1 not). Nothing when the printer does not answer.
std::optional<std::array<std::int16_t, 8>> cardStatusWords();
std::optional<std::uint32_t> cardDistance();
std::optional<int> cardTemperature();
std::optional<int> cardSensorGain();
int cardCommand(std::uint8_t command);
int cardSendParams();
// The printers 1 to 8 that answer on the card's chain, after the card's
// select; nothing when the card does not take it. The current printer
// number is selected again at the end.
std::optional<std::vector<int>> cardScanChain();

// --- The parallel printers' delay count (types 3, 6, 9) -------------------

// The record's delay count found from the loop speed (its address and
// printer-number bytes) and the rate it gives (highestSpeed), under the
// notice; the rate of the type with delay count d (0 and message 40031
// for a negative count).
void CalibratePortDelay(YvPrPrintData& record);
std::uint16_t MeasurePortSpeedFnUW(std::uint8_t type, std::int16_t d);

// --- The network printer's link (type 15) -------------------------------

// The link settings of a printer number as the settings file keeps them.
struct NetworkLinkSettings {
    std::uint16_t port = 0;
    std::uint32_t address = 0;  // IPv4, host order
    std::uint16_t statusSpeed = 0;
    std::uint16_t ackWindow = 0;
    bool udp = true;
};
NetworkLinkSettings loadNetworkLinkSettings(int printerNo);
void saveNetworkLinkSettings(const NetworkLinkSettings& link, int printerNo);
// The printer's answer to "getversion" (at most 99 characters) on the
// engine's link to it; nothing when it does not answer.
std::optional<std::string> networkPrinterVersion(int printerNo);

// --- The QKD printers' communication page (types 14 and 16) -------------

// The page inside a host dialog, started on the settings of the printer
// (index = number - 1) of the type; its controls serve themselves. Store:
// 1 stored, 0 refused (the page said why, nothing written). End before the
// host goes.
QWidget* startQkdCommPage(QWidget* host, std::uint16_t printerIndex, std::uint16_t type);
int storeQkdCommPage(QWidget* page);
void endQkdCommPage(QWidget* page);
// Closes the engine's own link to a QKD printer, as before its page opens.
void closeQkdLink();

// A link of its own to the page's printer on the settings the page shows,
// nothing stored; null when the page refuses them (it said why). Its port
// is closed when the last holder lets it go.
struct QkdContext;
std::shared_ptr<QkdContext> qkdContextOfCommPage(QWidget* page);
// Whom a context talks to.
struct QkdLinkTarget {
    std::uint16_t type = 0, printerIndex = 0, protocol = 0, printerPort = 0;
    std::uint32_t printerAddress = 0;  // IPv4, host order
};
QkdLinkTarget qkdLinkTarget(const QkdContext& c);
// The printer's configuration dialog on the context's link; 1 when it was
// shown (a printer that cannot be opened is said so).
int qkdConfigDialog(QWidget* owner, QkdContext* c);

// The folder the labels of ordinary type-170 jobs are written to:
// [PRINTER DATA] "RasterFolder" of the settings file (a relative path or a
// drive stands for the installation root), else Tmp/Print in the root.
std::filesystem::path rasterPrintFolder();
// The drawing callback that driver plug-ins call between their pages;
// rendering registers it. Without one no callback is handed over.
void setDrawLabelCallback(YvPrDrawCallback callback);
// One page of the primed label's size on the queue of the current
// condition, drawn by drawPage; a failure is shown to owner. True when the
// page went to the queue.
bool printPageByDriver(void* owner, const std::function<void(platform::gdi::HDC)>& drawPage);

}  // namespace printengine
