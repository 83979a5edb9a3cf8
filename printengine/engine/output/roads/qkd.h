// The QKD printers (types 14 QKD3000 and 16 QKD3100), driven by the engine
// itself: the one process-wide QkdContext with its connection settings,
// opening and closing, the control and status exchange, the job buffer,
// the readiness and finish tests, and the label output (condition, image
// regions, end of image, print, feed, stop). The packets and settings keys
// are printengine/protocols/qkd; the datagram blocks platform/net; a
// printer on a USB node or a parallel port is a byte channel.
#pragma once

#include "imaging/dib.h"
#include "platform/channel.h"
#include "platform/device/ieee1284.h"
#include "platform/gdi/gdi.h"
#include "platform/net/block_udp.h"
#include "platform/net/socket_ops.h"
#include "printengine/protocols/qkd/condition.h"
#include "printengine/protocols/qkd/config.h"
#include "printengine/protocols/qkd/packet.h"
#include "printengine/protocols/qkd/settings.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace printengine {

namespace qkd_flag {
inline constexpr std::uint32_t Busy = 0x01, Stopped = 0x02, HoldsImage = 0x04, Printing = 0x08, FastStatusWait = 0x10,
                               Open = 0x20, DocumentStarted = 0x80, JobBufferOpen = 0x100;
}  // namespace qkd_flag

namespace qkd_msg {
inline constexpr std::uint16_t TooWide = 40019, NoLength = 40020, SpoolerOpen = 40197, PortOpen = 40198,
                               SystemError = 40322, UdpSend = 40323, UdpSocket = 40324, UdpReply = 40325,
                               NoUdpSettings = 40334, NotFound = 40340, PortRead = 40812, PortWrite = 40813,
                               LptMode = 40814, OtherType = 40815, Ecp = 40818;
}  // namespace qkd_msg
// The question when the printer no longer holds the last job buffer, and
// when it refused the buffer during the readiness test.
inline constexpr std::uint16_t kAskBufferLost = 50039, kAskBufferRefused = 50043;

struct QkdContext {
    std::uint16_t printerType = 0;
    std::uint16_t protocol = 0;
    std::uint16_t printerIndex = 0;
    std::unique_ptr<platform::Channel> port;  // the USB node or parallel port, null when closed
    void* ownerWindow = nullptr;
    std::string spoolerPrinterName;
    std::int32_t systemError = 0;
    std::uint16_t message = 0;
    std::uint32_t flags = 0;
    std::uint32_t jobBuffer = protocols::qkd::kNoJobBuffer;
    std::uint32_t lastStartTime = 0;
    std::uint16_t requestedCopies = 0;
    std::uint16_t printedCount = 0;
    platform::net::BlockUdp udp;
    std::uint32_t udpOptions = 0;
    std::uint16_t printerPort = 0;
    std::uint32_t printerAddress = 0;
    std::uint16_t localPort = 0;
    std::uint32_t localAddress = 0;
    std::uint32_t subnetMask = 0;
    std::uint32_t foundAddress = 0;
    std::string identity;
    std::uint32_t receiveTimeout = 10000;
    std::uint32_t ecpPort = 0;
    std::array<std::uint16_t, 5> timeouts = protocols::qkd::kDefaultTimeouts;
    std::uint32_t lptMode = 0;
    protocols::qkd::QkdPrintCond cond;
    protocols::qkd::QkdConfigRec config;  // as last read from or sent to the printer
    std::string firmware;
    std::uint32_t statusCount = 0;
    std::array<std::uint8_t, protocols::qkd::kKeptStatusBytes> status{};
    std::uint16_t dotsPerMm = 0;
    std::uint16_t minimumWidth = 0;  // mm
    std::uint16_t maximumWidth = 0;

    QkdContext();
    bool udpProtocol() const { return protocol == protocols::qkd::protocol::Udp; }
    std::uint16_t t(int i) const { return timeouts[std::size_t(i)]; }
};

// The USB printer nodes (and parallel ports) whose IEEE 1284 device ID,
// as the kernel reports it, names the type's model: the printer's name
// (the type's driver name) and its node.
struct QkdPortPrinter {
    std::string name;
    std::string port;
};
std::vector<QkdPortPrinter> QKD3K_GetPortPrinters(std::uint16_t type, std::uint16_t protocol);
// "%s [%s]": name and node, as the lists show an entry.
std::string qkdPortPrinterText(const QkdPortPrinter& p);
// Where the nodes are looked for (tests: trees of their own): sysfs and
// the USB printer nodes, /proc and the parallel ports' nodes.
void setQkdDeviceRoots(std::string sysfsRoot, std::string usbDevRoot, std::string procRoot = "/proc",
                       std::string parportDevRoot = "/dev");
// The parallel ports' control calls (tests: the port driver's answers).
void setQkdParallelIoctl(platform::device::IoctlSeam seam);  // empty: the system's
// Sets the parallel port's modes: 0-2 the LPT modes, -1 none asked, -2 the
// port's own; false with 40814 when the port refuses.
bool QKD3K_SetLptMode(QkdContext* c, int mode);

// Opens the byte channel of a USB or LPT printer by the name the settings
// choose; null when it cannot. Empty: the nodes above.
using QkdPortOpener = std::function<std::unique_ptr<platform::Channel>(QkdContext&)>;
void setQkdPortOpener(QkdPortOpener opener);

// Engine-wide switch: labels after the first send only their changed bands.
bool qkdUsePartBmp();

QkdContext* QKD3K_GetDefaultContext();
void QKD3K_LoadSettingsFnSW(protocols::qkd::QkdPortSettings* s, std::uint16_t printerIndex, std::uint16_t type);
void QKD3K_SaveSettingsFnV(const protocols::qkd::QkdPortSettings* s, std::uint16_t printerIndex, std::uint16_t type);
void QKD3K_ApplySettings(QkdContext* c, protocols::qkd::QkdPortSettings* s);
void QKD3K_ReloadSettings(QkdContext* c);
std::int16_t QKD3000_OnInitEx(QkdContext* c, std::uint16_t type, std::uint16_t printerIndex, int notLoadConfig);
std::int16_t QKD3K_OnInit(QkdContext* c, std::uint16_t type, std::uint16_t printerIndex);
std::int16_t QKD3000InitPrinterFnSW(std::uint16_t type, std::uint16_t printerNo);
void QKD3000ClosePrinter(QkdContext* c);
void QKD3K_ClosePort(QkdContext* c);
int QKD3K_ExitContext(QkdContext* c);
std::uint16_t QKD3000GetPrintErrorFnUW(QkdContext* c);
// Closes with close, the failure's message and system error kept for the caller.
void qkdCloseKeepingError(QkdContext* c, void (*close)(QkdContext*));

// Transports.
bool QKD3K_OpenSocket(QkdContext* c, int recreate);
void QKD3K_CloseSocket(QkdContext* c);
bool QKD3K_SetRecvTimeout(QkdContext* c, std::uint32_t ms);
// Flags of platform::net::BlockUdp; with reply the reply's data length.
long QKD3K_UdpTransfer(QkdContext* c, std::uint16_t opcode, std::span<const std::uint8_t> data, unsigned flags,
                       std::span<std::uint8_t>* reply = nullptr);
long QKD3K_WritePort(QkdContext* c, std::span<const std::uint8_t> bytes);
long QKD3K_ReadPort(QkdContext* c, std::span<std::uint8_t> into);

// Control and status.
std::int16_t QKD3000_DoControlRead(QkdContext* c, std::uint16_t command, std::span<const std::uint8_t> data,
                                   std::span<std::uint8_t> reply);
std::int16_t QKD3000_DoControlWrite(QkdContext* c, std::uint16_t command, std::span<const std::uint8_t> data,
                                    std::span<std::uint8_t> reply);
std::int16_t QKD3K_ControlWrite(QkdContext* c, std::uint16_t command, std::span<const std::uint8_t> data = {});
std::int16_t QKD3K_ControlRead(QkdContext* c, std::uint16_t command, std::span<const std::uint8_t> data,
                               std::span<std::uint8_t> out);
std::int16_t QKD3K_ReadStatus(QkdContext* c, int receiveOnly, std::uint16_t timeoutMs);
int QKD3K_StatusIsClear(QkdContext* c);
int QKD3K_StatusIsClearLoose(QkdContext* c);
int QKD3K_JobBuffer(QkdContext* c, int close, std::uint32_t* handle, std::uint8_t parameter);
std::int16_t QKD3K_GetVer(QkdContext* c, char* text, std::size_t capacity);
int QKD3000_IsPrintReady(QkdContext* c, int openJob);
int QKD3K_IsPrintFinished(QkdContext* c, std::uint16_t* remaining, int wait);
int QKD3000IsPrintFinishedFnBL(std::uint16_t* remaining, int wait);
std::uint16_t QKD3K_GetRemainingCopies(QkdContext* c);
std::uint16_t QKD3000WaitPrintFinishedFnUW(QkdContext* c);

// Label output.
std::int16_t QKD3000_SendPrintCond(QkdContext* c, const protocols::qkd::QkdPrintCond& cond);
std::int16_t QKD3000_LoadPrintCond(QkdContext* c, protocols::qkd::QkdPrintCond* cond);

// The printer's configuration record "PS": 0, or -1 with the context's
// message (a refusal by status included). Null context: the process-wide one.
std::int16_t QKD3000_LoadConfig(QkdContext* c, protocols::qkd::QkdConfigRec* rec);
std::int16_t QKD3000_SendConfig(QkdContext* c, const protocols::qkd::QkdConfigRec& rec);
// The changed bands: -1 the whole image, 0 nothing changed, n bands.
struct QkdBands {
    int count = -1;
    const ChangedRect* rects = nullptr;
};
std::int16_t QKD3000SendLabel(QkdContext* c, platform::gdi::HBITMAP label, int reprint, std::uint16_t copies,
                              QkdBands bands);
std::int16_t QKD3000SendBmpEip(QkdContext* c);
std::int16_t QKD3000Start(QkdContext* c, std::uint16_t copies, int openJob, int showMessages);
std::int16_t QKD3000FeedLabelFnSW(QkdContext* c, int showMessages);
std::int16_t QKD3000StopPrintFnSW(QkdContext* c);
// The image sequence number starts again at 0 (a test's fresh process).
void qkdResetImageSequence();

}  // namespace printengine
