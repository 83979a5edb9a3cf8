// The network label printers (type 15): the link record RzLan and its
// settings, the connection, one exchange of a request and its reply, the
// mapping of every failure to a message number, and the operations built
// on them (open, print one label whole or as its changed bands, status and
// the finish wait, further copies, stop, feed, cut, the text command).
// The framing is printengine/protocols/rzlan; the socket platform/net.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/net/socket_ops.h"

#include <cstdint>
#include <vector>

namespace printengine {

struct RzLanSettings {
    std::uint8_t printerNo = 1;
    std::uint8_t packetId = 1;
    std::uint16_t port = 10000;
    std::uint16_t protocol = 1;  // 1 UDP, 0 TCP
    std::uint32_t address = 0;   // IPv4, host order; 0 not set
    std::uint16_t statusSpeed = 180;
    std::uint16_t ackWindow = 20;  // UDP image frames per acknowledged frame, 1-99
};

// RzLan flags.
inline constexpr std::uint32_t kRzPreviousLabel = 0x1, kRzPrinting = 0x10000, kRzStopped = 0x20000;
// RzLan_SendRecvEx flags.
inline constexpr std::uint32_t kRzReceiveOnly = 0x1, kRzNoReceive = 0x2, kRzNoResetRetry = 0x4;

struct RzLan {
    platform::net::LinkSocket socket;
    std::uint32_t flags = 0;
    std::uint16_t udpFlag = 0;
    std::int32_t lastSocketError = 0;
    std::uint16_t wError = 0;
    RzLanSettings settings;
    std::uint8_t command = 0;
    std::uint8_t* sendBuffer = nullptr;
    std::uint32_t sendCapacity = 0;
    std::uint8_t* receiveBuffer = nullptr;
    std::uint32_t receiveCapacity = 0;
    std::uint32_t requestLength = 0, expectedReplyLength = 0;
    std::uint16_t dataLength = 0, replyDataLength = 0;
    std::uint32_t lastCloseTime = 0, lastStatusTime = 0;
    // Set by the first open: a link never opened answers 40358.
    bool started = false;
    // TCP: bytes read behind the packet taken, which begin the next one.
    std::vector<std::uint8_t> leftover;
    // TCP: trailer bytes of the packet taken that had not come with it; the
    // next packet drops them when they come first.
    std::size_t trailerOwed = 0;
    // The kinds of wrong trailer (bits by proto::Trailer) logged for the
    // printer at this address, so that a printer whose every reply carries
    // one fills no log.
    std::uint32_t trailersNoted = 0, trailersNotedFor = 0;
};

// Message numbers of the link.
namespace rz_msg {
inline constexpr std::uint16_t kNoMemory = 40003, kBitsUnread = 40069, kWidthZero = 40019, kLengthZero = 40020,
                               kSendFailed = 40355, kReceiveFailed = 40356, kNotStarted = 40358, kNoAddress = 40360,
                               kSocketError = 40361, kTimedOut = 40362, kRefused = 40363, kCorrupt = 40366,
                               kUnknownReply = 40367, kNoMatchingReply = 40368, kPause = 40371, kResend = 40372,
                               kPrinterError22 = 40365, kTooWide = 40019;
}

RzLan* RZL_GetDefaultLan();
int RZL_CreateSocket(RzLan* lan, int reconnect);
void RZL_CloseSocket(RzLan* lan);
int RzLan_SendRecvEx(RzLan* lan, std::uint32_t flags);
int RzLan_SendRecv(RzLan* lan);
std::uint16_t RZL_MapSocketError(std::int32_t socketError);
int RZL_SetTimeouts(RzLan* lan, int receiveMs, int sendMs);
// ipText holds 32 characters.
std::uint16_t RZL_GetErrorInfo(RzLan* lan, char* ipText, std::uint16_t* messageOut);
// The last message number of the link's operations.
std::uint16_t rzLastMessage();
void setRzLastMessage(std::uint16_t message);

bool RZL_LoadSettingsFnBL(RzLanSettings* settings, int printerNo);
void RZL_SaveSettingsFnV(RzLanSettings* settings, int printerNo);
// The settings of a printer into the process-wide record, protocol flag
// into its UDP flag (the printer data of type 15 loads them so).
void RZL_LoadLinkSettings(int printerNo);
std::int16_t RZL_OpenPrinterFnSW(RzLan* lan);
std::int16_t RZL_ReopenPrinterFnSW(RzLan* lan);
void RZL_ClosePrinter(RzLan* lan);
int RZL_IsPrintReadyFnBL(RzLan* lan);
int RZL_GetStatusEx(RzLan* lan, int wait);
int RZL_GetStatus(RzLan* lan);
std::int16_t RZL_P1L(RzLan* lan, std::uint16_t copies, platform::gdi::HBITMAP label, int reprint, int allowBands);
int RZL_IsPrintFinishedFnBL(RzLan* lan, std::uint16_t* countOut, int longWait, int showErrors,
                            std::uint16_t* messageOut, std::uint32_t* countValidOut);
std::uint16_t RZL_WaitPrintFinishedFnUW(RzLan* lan);
std::int16_t RZL_StartPrintFnSW(std::uint16_t count);
int RZL_StopPrtFnBL(RzLan* lan);
std::uint16_t RZL_FeedLabelFnUW(RzLan* lan, int showErrors);
std::uint16_t RZL_CutLabelFnUW(RzLan* lan, int showErrors);
std::uint16_t RZL_GetPrintErrorFnUW(RzLan* lan);
int RZL_SendCommand(RzLan* lan, std::uint8_t command, const std::uint8_t* data, std::uint16_t dataLength,
                    std::uint32_t flags);
int RZL_SendTextCommandFnBL(RzLan* lan, const char* text, std::uint16_t textLength, char* buffer,
                            std::uint32_t bufferSize, std::uint32_t* lengthOut);
int RZL_ExitLan(RzLan* lan);

// The time one label takes to print, from its length (0.1 mm) and speed;
// 0 for speed 0, which lengthens no time-out.
std::uint32_t RZL_LabelTimeMs(std::uint16_t lengthTenthsMm, std::uint16_t speed);
// The longest the finish wait goes without a status reply when the
// format's speed is above the status time-out speed.
inline constexpr std::uint32_t kRzLongestSilenceMs = 120000;

// Forgets the kept image of the last label (a test's fresh start).
void RZL_ForgetKeptImage();

}  // namespace printengine
