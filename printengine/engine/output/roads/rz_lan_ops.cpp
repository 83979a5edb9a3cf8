// The network printers' operations on the link of rz_lan.cpp.
#include "common/yvlib.h"
#include "dispatch.h"
#include "draw/bitmap.h"
#include "imaging/dib.h"
#include "link_seams.h"
#include "output_state.h"
#include "printengine/protocols/rzlan/frame.h"
#include "printengine/protocols/rzlan/image.h"
#include "rz_lan.h"
#include "settings.h"
#include "text_helpers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace printengine {

namespace proto = protocols::rzlan;
namespace gdi = platform::gdi;

namespace {

constexpr const char* kSection = "RZ72Ze Info";
constexpr std::uint32_t kBarAdjustFlag = 0x80000;  // CondFlagDW
constexpr std::uint16_t kBarAdjustBit = 0x200, kCutBits = 0x180, kEndOfJobCutBit = 0x80;
constexpr std::uint8_t kPrinterError14 = 14, kPrinterError22 = 22;

RzLan* orDefault(RzLan* lan)
{
    return lan ? lan : RZL_GetDefaultLan();
}

// The request and reply buffers of one operation, set on the record.
struct Buffers {
    std::vector<std::uint8_t> send, receive;
    RzLan* lan_;
    Buffers(RzLan* lan, std::size_t sendBytes, std::size_t receiveBytes)
        : send(sendBytes), receive(receiveBytes), lan_(lan)
    {
        lan->sendBuffer = send.data();
        lan->sendCapacity = static_cast<std::uint32_t>(send.size());
        lan->receiveBuffer = receive.data();
        lan->receiveCapacity = static_cast<std::uint32_t>(receive.size());
    }
    ~Buffers()
    {
        if (lan_->sendBuffer == send.data()) lan_->sendBuffer = nullptr;
        if (lan_->receiveBuffer == receive.data()) lan_->receiveBuffer = nullptr;
    }
    Buffers(const Buffers&) = delete;
    Buffers& operator=(const Buffers&) = delete;
    std::uint8_t* data(const RzLan* lan) { return send.data() + proto::headerSize(lan->udpFlag != 0); }
    const std::uint8_t* reply(const RzLan* lan) const { return receive.data() + proto::headerSize(lan->udpFlag != 0); }
};

void request(RzLan* lan, std::uint8_t command, std::uint16_t dataLength, std::uint16_t replyDataLength)
{
    lan->command = command;
    lan->dataLength = dataLength;
    lan->replyDataLength = replyDataLength;
}

void clearErrors(RzLan* lan)
{
    lan->wError = 0;
    lan->lastSocketError = 0;
}

void drain(RzLan* lan)
{
    lan->leftover.clear();
    if (lan->socket.isOpen()) lan->socket.drain();
}

bool bytesWaiting(const RzLan* lan)
{
    return !lan->leftover.empty() || (lan->socket.isOpen() && lan->socket.pendingBytes() > 0);
}

void* owner()
{
    return outputState().hParentWnd;
}

const labelformat::FmtHeader& header()
{
    return outputState().format.file.header;
}

std::uint16_t dots(std::uint16_t tenthsMm)
{
    return static_cast<std::uint16_t>(std::max<std::int16_t>(PrtMmToDotFnSW(static_cast<std::int16_t>(tenthsMm)), 0));
}

std::uint16_t labelTime()
{
    return static_cast<std::uint16_t>(
        std::min<std::uint32_t>(RZL_LabelTimeMs(header().sheetHeight, outputState().condition.speed), 0xFFFF));
}

std::uint16_t withBarAdjust(std::uint16_t option)
{
    const bool adjust = (outputState().CondFlagDW & kBarAdjustFlag) && settings::integer(kSection, "BARADJUST", 0);
    return static_cast<std::uint16_t>(adjust ? option | kBarAdjustBit : option & ~kBarAdjustBit);
}

// The condition block from the current condition, with the geometry and
// option flags the operation gives.
std::vector<std::uint8_t> conditionBlock(std::uint16_t copies, std::uint16_t width, std::uint16_t length,
                                         std::uint16_t option)
{
    const PrintCondition& c = outputState().condition;
    return proto::networkCondition({.copies = copies,
                                    .width = width,
                                    .length = length,
                                    .feedGap = dots(header().labelGap),
                                    .speed = c.speed,
                                    .contrast = c.contrast,
                                    .option = withBarAdjust(option),
                                    .cutCount = c.cutNum,
                                    .override1 = c.override1,
                                    .override2 = c.override2,
                                    .override3 = c.override3});
}

// The format's own label size in dots, the width a multiple of 16.
std::uint16_t formatWidthDots()
{
    return static_cast<std::uint16_t>((dots(header().sheetWidth) + 15) / 16 * 16);
}

// Sends the condition block; false on a failed exchange or a refusal
// (then mapped).
bool sendCondition(RzLan* lan, Buffers& b, const std::vector<std::uint8_t>& block)
{
    std::memcpy(b.data(lan), block.data(), block.size());
    request(lan, proto::kCondition, static_cast<std::uint16_t>(block.size()), 1);
    if (RzLan_SendRecv(lan) < 0) return false;
    if (const std::uint8_t refusal = b.reply(lan)[0]) {
        lan->wError = refusal;
        RZL_GetErrorInfo(lan, nullptr, nullptr);
        return false;
    }
    return true;
}

bool sendPrintByte(RzLan* lan, Buffers& b, std::uint8_t what)
{
    b.data(lan)[0] = what;
    request(lan, proto::kPrint, 1, 1);
    return RzLan_SendRecv(lan) >= 0;
}

}  // namespace

std::uint32_t RZL_LabelTimeMs(std::uint16_t lengthTenthsMm, std::uint16_t speed)
{
    if (speed == 0) return 0;
    return lengthTenthsMm / 10 * 1000u / speed;
}

// The error report: the message with the printer's address, or the code
// itself when no message stands for it.
static void report(RzLan* lan)
{
    char ip[32] = "";
    const std::uint16_t unmapped = RZL_GetErrorInfo(lan, ip, nullptr);
    if (unmapped || rzLastMessage() == 0) {
        char text[96];
        std::snprintf(text, sizeof text, "Error Code is %d.\r\n%s", int(unmapped), ip);
        ErrorMessageBFnV(owner(), 0, YvText(text));
    } else {
        ErrorMessageBFnV(owner(), rzLastMessage(), YvText(ip));
    }
}

// Maps the link's error, reporting it when asked: the last message number.
static std::uint16_t mapError(RzLan* lan, int showErrors)
{
    if (showErrors)
        report(lan);
    else
        RZL_GetErrorInfo(lan, nullptr, nullptr);
    return rzLastMessage();
}

std::int16_t RZL_OpenPrinterFnSW(RzLan* lan)
{
    if (!lan) return -1;
    SetWaitCursorFnV(1);
    lan->flags = 0;
    lan->started = true;
    LoadMaintenanceParamFnV(15, lan->settings.printerNo);
    auto fail = [&] {
        report(lan);
        SetWaitCursorFnV(0);
        return std::int16_t{-1};
    };
    if (RZL_CreateSocket(lan, 1) == -1) return fail();
    RZL_SetTimeouts(lan, 2000, 2000);
    {
        Buffers b(lan, 100, 100);
        request(lan, proto::kLinkCheck, 0, 0);
        if (RzLan_SendRecv(lan) < 0) {
            RZL_CloseSocket(lan);
            return fail();
        }
    }
    RZL_SetTimeouts(lan, 10000, 10000);
    clearErrors(lan);
    RZL_ClosePrinter(lan);
    SetWaitCursorFnV(0);
    return 0;
}

std::int16_t RZL_ReopenPrinterFnSW(RzLan* lan)
{
    lan = orDefault(lan);
    lan->flags &= ~kRzPreviousLabel;
    RZL_CloseSocket(lan);
    RZL_LoadSettingsFnBL(&lan->settings, outputState().condition.printerNo);
    RZL_GetDefaultLan()->udpFlag = lan->settings.protocol;
    return RZL_OpenPrinterFnSW(lan);
}

void RZL_ClosePrinter(RzLan* lan)
{
    lan = orDefault(lan);
    if (lan->socket.isOpen()) RZL_CloseSocket(lan);
    lan->flags &= ~(kRzPrinting | kRzStopped);
}

int RZL_GetStatusEx(RzLan* lan, int wait)
{
    lan = orDefault(lan);
    Buffers b(lan, 100, 100);
    request(lan, proto::kStatus, 0, 6);
    clearErrors(lan);
    OutputDebugStringEx("RZL_GetStatusEx...(lpRzLan->wError=%i)...\r\n", lan->wError);
    const bool udp = lan->udpFlag != 0;
    std::optional<proto::Sense> sense;
    for (int round = 0; round < 3 && !sense; ++round) {
        const int n = RzLan_SendRecvEx(lan, wait ? kRzReceiveOnly | kRzNoResetRetry : kRzNoResetRetry);
        OutputDebugStringEx("RzLan_SendRecvEx end(ret=%i, lpRzLan->wError=%i)...\r\n", n, lan->wError);
        if (n < 0) return n;
        const std::uint8_t command = b.receive[udp ? 2 : 1];
        const std::size_t length = proto::get16(&b.receive[udp ? 4 : 3]);
        const auto read = proto::parseSense({b.reply(lan), length});
        if (wait && command != proto::kStatus) continue;  // another packet: passed over
        if (!read) continue;
        if (read->printing)
            lan->flags |= kRzPrinting;
        else
            lan->flags &= ~kRzPrinting;
        OutputDebugStringEx("Sense: Flag_%i, Remain_%i, code_%i\r\n", int(read->printing), int(read->remaining),
                            int(read->error));
        sense = read;
    }
    if (!sense) return -1;
    lan->wError = sense->error;
    lan->lastStatusTime = linkClock().ticks();
    return sense->remaining;
}

int RZL_GetStatus(RzLan* lan)
{
    return RZL_GetStatusEx(lan, 0);
}

int RZL_IsPrintReadyFnBL(RzLan* lan)
{
    lan = orDefault(lan);
    if (RZL_CreateSocket(lan, 1) == -1) return 0;
    drain(lan);
    const int status = RZL_GetStatus(lan);
    if (status < 0 || (lan->wError != 0 && lan->wError != kPrinterError14)) {
        RZL_CloseSocket(lan);  // the error stays in the record for the ready check
        return 0;
    }
    lan->wError = 0;
    return 1;
}

namespace {

gdi::HBITMAP& keptImage()
{
    static gdi::HBITMAP kept = nullptr;
    return kept;
}

void keep(gdi::HBITMAP mono)
{
    if (keptImage() && keptImage() != mono) gdi::deleteObject(keptImage());
    keptImage() = mono;
}

// The UDP frame's acknowledgement rule and the printer's pause and resend
// requests; the next row and block through the references.
bool sendUdpFrame(RzLan* lan, Buffers& b, std::size_t rows, std::size_t& row, std::uint16_t& block, bool& reduced)
{
    std::uint8_t& flags = b.data(lan)[0];
    const std::uint16_t window = std::max<std::uint16_t>(1, lan->settings.ackWindow);
    const bool ack = (flags & (proto::kFirstFrame | proto::kLastFrame)) || block % window == 0;
    flags = static_cast<std::uint8_t>(ack ? flags & ~proto::kNoAck : flags | proto::kNoAck);
    clearErrors(lan);
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (RzLan_SendRecvEx(lan, ack ? 0 : kRzNoReceive) >= 0) {
            if (bytesWaiting(lan)) RzLan_SendRecvEx(lan, kRzReceiveOnly);
            break;
        }
        if (lan->lastSocketError != platform::net::kLinkTimedOut) break;
        linkClock().sleep(100);
    }
    if (lan->wError == 0 && lan->lastSocketError == 0) return true;
    if (lan->wError == rz_msg::kPause) {
        lan->wError = 0;
        RzLan_SendRecvEx(lan, kRzReceiveOnly);
        if (lan->wError != rz_msg::kResend) return false;
    }
    if (lan->wError != rz_msg::kResend) return false;
    lan->settings.ackWindow = std::max<std::uint16_t>(1, static_cast<std::uint16_t>(window * 7 / 10));
    reduced = true;
    const std::uint16_t fromLast = proto::get16(b.reply(lan)), next = proto::get16(b.reply(lan) + 2);
    if (fromLast >= rows) return false;
    row = rows - 1 - fromLast;
    block = next;
    lan->wError = 0;
    return false;
}

bool sendWholeImage(RzLan* lan, Buffers& b, const proto::Image& image)
{
    const bool udp = lan->udpFlag != 0;
    RZL_SetTimeouts(lan, 500, 10000);
    std::uint8_t flags = proto::kFirstFrame;
    std::uint16_t block = 0;
    bool reduced = false;
    bool ok = true;
    for (std::size_t row = 0; row < image.rows;) {
        std::size_t n = 0;
        const std::size_t next = proto::imageFrame(udp, image, row, flags, block,
                                                   {b.data(lan), b.send.size() - proto::headerSize(udp) - 2}, &n);
        request(lan, proto::kImageRows, static_cast<std::uint16_t>(n), next >= image.rows ? 1 : 0);
        if (!udp) {
            if (RzLan_SendRecv(lan) < 0) return false;
        } else if (!sendUdpFrame(lan, b, image.rows, row, block, reduced)) {
            if (lan->wError || lan->lastSocketError) {
                ok = false;
                break;
            }
            continue;  // resend from the row the printer asked for
        } else {
            ++block;
        }
        row = next;
        flags = 0;
    }
    if (udp && reduced) RZL_SaveSettingsFnV(&lan->settings, lan->settings.printerNo);
    return ok;
}

// A band inside the image, on whole bytes.
proto::Band bandOf(const ChangedRect& r, const proto::Image& image)
{
    const std::uint32_t widthDots = static_cast<std::uint32_t>(image.bytesPerRow * 8);
    const std::uint32_t left =
        static_cast<std::uint32_t>(std::clamp<std::int32_t>(r.x, 0, std::int32_t(widthDots))) / 8 * 8;
    const std::uint32_t right = std::min<std::uint32_t>(
        widthDots, (static_cast<std::uint32_t>(std::max<std::int32_t>(r.x + r.width, 0)) + 7) / 8 * 8);
    const std::uint32_t top = static_cast<std::uint32_t>(std::clamp<std::int32_t>(r.y, 0, std::int32_t(image.rows)));
    const std::uint32_t bottom = static_cast<std::uint32_t>(
        std::clamp<std::int32_t>(r.y + r.height, std::int32_t(top), std::int32_t(image.rows)));
    return {.left = left, .top = top, .width = right > left ? right - left : 0, .height = bottom - top};
}

bool sendBands(RzLan* lan, Buffers& b, const proto::Image& image, const ChangedRect* rects, int count)
{
    if (linkUi().beep) linkUi().beep();
    for (int i = 0; i < count; ++i) {
        const proto::Band band = bandOf(rects[i], image);
        if (band.width == 0 || band.height == 0) continue;
        const std::size_t per = proto::bandFrameRows(band.width);
        for (std::uint32_t done = 0; done < band.height; done += static_cast<std::uint32_t>(per)) {
            const std::uint32_t rows = std::min<std::uint32_t>(static_cast<std::uint32_t>(per), band.height - done);
            const std::size_t n =
                proto::bandFrame(image, band, band.top + done, rows, {b.data(lan), proto::kSendBuffer});
            request(lan, proto::kBands, static_cast<std::uint16_t>(n), 1);
            if (done > 0 && RzLan_SendRecvEx(lan, kRzReceiveOnly) < 0) return false;
            if (RzLan_SendRecvEx(lan, kRzNoReceive) < 0) return false;
        }
        if (RzLan_SendRecvEx(lan, kRzReceiveOnly) < 0) return false;
    }
    return true;
}

}  // namespace

void RZL_ForgetKeptImage()
{
    keep(nullptr);
}

std::int16_t RZL_P1L(RzLan* lan, std::uint16_t copies, gdi::HBITMAP label, int reprint, int allowBands)
{
    lan = orDefault(lan);
    OutputState& e = outputState();
    gdi::HBITMAP mono = ToMonoBitmapFnHB(label);
    if (!mono) {
        setRzLastMessage(rz_msg::kNoMemory);
        return -1;
    }
    if (RZL_CreateSocket(lan, 0) == -1) {
        gdi::deleteObject(mono);
        if (!reprint) return -1;
        RZL_GetErrorInfo(lan, nullptr, nullptr);
        return static_cast<std::int16_t>(rzLastMessage());
    }
    if (!allowBands) lan->flags &= ~kRzPreviousLabel;
    int changed = -1;
    ChangedRect* rects = nullptr;
    if (keptImage() && (lan->flags & kRzPreviousLabel)) {
        changed = CompareBitmapFnSW(keptImage(), mono, &rects);
    } else {
        lan->flags |= kRzPreviousLabel;
    }
    const bool udp = lan->udpFlag != 0;
    for (;;) {
        SetWaitCursorFnV(1);
        setRzLastMessage(0);
        std::uint16_t failure = 0;
        Buffers b(lan, proto::kSendBuffer, 200);
        clearErrors(lan);
        drain(lan);
        gdi::BitmapDesc d;
        gdi::getBitmap(mono, &d);
        const std::size_t bpr = static_cast<std::size_t>(d.widthBytes), rows = static_cast<std::size_t>(d.height);
        std::vector<std::uint8_t> bits(bpr * rows + 1414);
        const long total = static_cast<long>(bpr * rows);
        bool ok = gdi::getBitmapBits(mono, total, bits.data()) == total;
        if (!ok) failure = rz_msg::kBitsUnread;
        if (ok && !proto::rowFitsFrame(udp, bpr)) {
            // Wider than one frame can carry: refused before anything goes.
            failure = rz_msg::kTooWide;
            ok = false;
        }
        if (ok) {
            const std::uint32_t flags = header().formatFlags;
            if (flags & 0x1)
                MirrorImageFnV(std::uint16_t(d.width), std::uint16_t(rows), 0, bits.data(), std::uint16_t(bpr));
            if (flags & 0x2)
                MirrorImageFnV(std::uint16_t(d.width), std::uint16_t(rows), 1, bits.data(), std::uint16_t(bpr));
            std::uint16_t option = static_cast<std::uint16_t>(e.condition.option & 0x7FF);
            if (!e.LabelCutBL && !reprint) option &= static_cast<std::uint16_t>(~kCutBits);
            ok = sendCondition(
                lan, b,
                conditionBlock(copies, static_cast<std::uint16_t>(bpr * 8), static_cast<std::uint16_t>(rows), option));
        }
        const proto::Image image{bits.data(), bpr, bpr, rows};
        if (ok && changed != 0)
            ok = changed > 0 && rects ? sendBands(lan, b, image, rects, changed) : sendWholeImage(lan, b, image);
        if (ok) {
            linkClock().sleep(50);
            ok = sendPrintByte(lan, b, proto::kPrintHeld);
        }
        if (ok) {
            lan->flags = (lan->flags | kRzPrinting) & ~kRzStopped;
            lan->lastStatusTime = linkClock().ticks();
            SetWaitCursorFnV(0);
            keep(mono);
            std::free(rects);
            return 0;
        }
        if (failure) setRzLastMessage(failure);
        if (rzLastMessage()) lan->wError = rzLastMessage();
        RZL_CloseSocket(lan);
        SetWaitCursorFnV(0);
        if (reprint) break;
        if (confirmJobError(lan->wError) != 1) break;
        if (linkUi().enableStop) linkUi().enableStop(false);
    }
    keep(mono);
    std::free(rects);
    if (!reprint) return -1;
    // A failure without a message of its own (a pause or resend request
    // the image could not follow) still answers non-zero: its code.
    const std::uint16_t unmapped = RZL_GetErrorInfo(lan, nullptr, nullptr);
    if (rzLastMessage()) return static_cast<std::int16_t>(rzLastMessage());
    return unmapped ? static_cast<std::int16_t>(unmapped) : std::int16_t{-1};
}

int RZL_SendCommand(RzLan* lan, std::uint8_t command, const std::uint8_t* data, std::uint16_t dataLength,
                    std::uint32_t flags)
{
    lan = orDefault(lan);
    Buffers b(lan, 1460, 1460);
    const std::uint16_t n = std::min<std::uint16_t>(dataLength, 1460 - 9);
    if (data && n) std::memcpy(b.data(lan), data, n);
    request(lan, command, n, 0);
    return RzLan_SendRecvEx(lan, flags);
}

namespace {

void endNotice(RzLan* lan)
{
    RZL_SendCommand(lan, proto::kEndNotice, nullptr, 0, kRzNoReceive | kRzNoResetRetry);
}

std::uint32_t sinceLastStatus(const RzLan* lan)
{
    return linkClock().ticks() - lan->lastStatusTime;
}

int finishErrorEnd(RzLan* lan, int showErrors, std::uint16_t* messageOut)
{
    OutputDebugStringEx("_ERROR...\r\n");
    if (!(lan->flags & kRzPrinting)) {
        const std::uint16_t w = lan->wError;
        const std::int32_t e = lan->lastSocketError;
        endNotice(lan);
        linkClock().sleep(1000);
        if (!lan->wError) lan->wError = w;
        if (!lan->lastSocketError) lan->lastSocketError = e;
    }
    RZL_CloseSocket(lan);
    if (messageOut)
        *messageOut = mapError(lan, showErrors);
    else
        mapError(lan, showErrors);
    return 1;
}

}  // namespace

int RZL_IsPrintFinishedFnBL(RzLan* lan, std::uint16_t* countOut, int longWait, int showErrors,
                            std::uint16_t* messageOut, std::uint32_t* countValidOut)
{
    lan = orDefault(lan);
    if (countValidOut) *countValidOut = 0;
    OutputDebugStringEx("RZL_IsPrintFinishedFnBL(lpRzLan->wError=%i)...\r\n", lan->wError);
    const std::uint32_t time = labelTime();
    if (lan->socket.isOpen())
        RZL_SetTimeouts(lan, longWait || (lan->flags & kRzStopped) ? 10000 : 700, static_cast<int>(time + 10000));
    for (;;) {
        const int status = RZL_GetStatusEx(lan, 1);
        if (status < 0) {
            OutputDebugStringEx("RZL_GetStatusEx failed.\r\n");
            if (lan->lastSocketError == platform::net::kLinkTimedOut) {
                const std::uint32_t silent = sinceLastStatus(lan), allowance = 2 * time + 10000;
                // A fast format keeps the printer silent longer, but not
                // for ever: past the longest silence it is an error.
                const bool fast = header().condition.speed > lan->settings.statusSpeed;
                if ((!longWait && silent < allowance) || (fast && silent < allowance + kRzLongestSilenceMs)) {
                    lan->lastSocketError = 0;
                    return 0;
                }
                return finishErrorEnd(lan, showErrors, messageOut);
            }
            if (lan->wError == kPrinterError22) {
                mapError(lan, showErrors);
                lan->lastStatusTime = linkClock().ticks();
                return 0;
            }
            return finishErrorEnd(lan, showErrors, messageOut);
        }
        OutputDebugStringEx("RZL_GetStatusEx OK(lpRzLan->wError=%i), num=%i.\r\n", lan->wError, status);
        if (countOut) *countOut = static_cast<std::uint16_t>(status);
        if (countValidOut) *countValidOut = 1;
        if (bytesWaiting(lan) && (lan->flags & kRzPrinting)) continue;
        if (lan->wError) {
            OutputDebugStringEx("lpRzLan->wError=%i.\r\n", lan->wError);
            RZL_SetTimeouts(lan, 10000, 10000);
            if (lan->wError != kPrinterError22) return finishErrorEnd(lan, showErrors, messageOut);
            mapError(lan, showErrors);
        }
        OutputDebugStringEx("_EXIT...\r\n");
        RZL_SetTimeouts(lan, 10000, 10000);
        if (status > 0 && (lan->flags & kRzPrinting)) return 0;
        endNotice(lan);
        linkClock().sleep(30);
        return 1;
    }
}

std::uint16_t RZL_WaitPrintFinishedFnUW(RzLan* lan)
{
    std::uint16_t message = 0;
    for (int i = 0; i < 12; ++i) {
        if (i) linkClock().sleep(500);
        if (RZL_IsPrintFinishedFnBL(lan, nullptr, 0, 0, &message, nullptr) == 1) return message;
    }
    return message;
}

std::int16_t RZL_StartPrintFnSW(std::uint16_t count)
{
    RzLan* lan = RZL_GetDefaultLan();
    OutputState& e = outputState();
    Buffers b(lan, proto::kSendBuffer, 200);
    std::uint16_t option = static_cast<std::uint16_t>(e.condition.option & 0x7FF);
    if (!e.LabelCutBL) option &= static_cast<std::uint16_t>(~kCutBits);
    const std::vector<std::uint8_t> block =
        conditionBlock(count, formatWidthDots(), dots(header().sheetHeight), option);
    clearErrors(lan);
    linkClock().sleep(lan->udpFlag ? 500 : 1000);
    std::memcpy(b.data(lan), block.data(), block.size());
    request(lan, proto::kCondition, static_cast<std::uint16_t>(block.size()), 1);
    if (RzLan_SendRecv(lan) < 0) {
        RZL_CloseSocket(lan);
        return -1;
    }
    if (const std::uint8_t refusal = b.reply(lan)[0]) {
        lan->wError = refusal;
        RZL_GetErrorInfo(lan, nullptr, nullptr);
        return -1;
    }
    if (!sendPrintByte(lan, b, proto::kPrintHeld)) {
        RZL_CloseSocket(lan);
        return -1;
    }
    lan->flags = (lan->flags | kRzPrinting) & ~kRzStopped;
    lan->lastStatusTime = linkClock().ticks();
    return 0;
}

int RZL_StopPrtFnBL(RzLan* lan)
{
    lan = orDefault(lan);
    Buffers b(lan, 100, 100);
    request(lan, proto::kStopPrinting, 0, 0);
    drain(lan);
    OutputDebugStringEx("RZL_StopPrtFnBL(lpRzLan->wError=%i)...\r\n", lan->wError);
    if (lan->socket.isOpen()) RZL_SetTimeouts(lan, static_cast<int>(labelTime() + 12000), 500);
    if (RzLan_SendRecv(lan) < 0) {
        OutputDebugStringEx("RZL_StopPrtFnBL return failure(lpRzLan->wError).\r\n");
        RZL_CloseSocket(lan);
        return 0;
    }
    OutputDebugStringEx("RZL_StopPrtFnBL OK(lpRzLan->wError=%i).\r\n", lan->wError);
    lan->flags |= kRzStopped;
    return 1;
}

namespace {

// The longest a feed or cut waits for the printer to stop printing.
constexpr std::uint32_t kLongestFeedMs = kRzLongestSilenceMs;

// The wait at the end of a feed or cut: the unmapped code, 0 when none.
std::uint16_t waitForFeedEnd(RzLan* lan, std::uint32_t afterNotice)
{
    const std::uint32_t start = linkClock().ticks();
    for (;;) {
        linkClock().busyWait(100);
        if (RZL_GetStatus(lan) < 0) return RZL_GetErrorInfo(lan, nullptr, nullptr);
        if ((lan->flags & kRzPrinting) && linkClock().ticks() - start < kLongestFeedMs) continue;
        if (lan->flags & kRzPrinting) {
            lan->wError = rz_msg::kTimedOut;
            return RZL_GetErrorInfo(lan, nullptr, nullptr);
        }
        std::uint16_t unmapped = RZL_GetErrorInfo(lan, nullptr, nullptr);
        if (!unmapped && !rzLastMessage() && RZL_GetStatus(lan) == 0) {
            endNotice(lan);
            linkClock().sleep(afterNotice);
            unmapped = RZL_GetErrorInfo(lan, nullptr, nullptr);
        }
        return unmapped;
    }
}

// A failure of a feed or cut: mapped always, shown when asked.
std::uint16_t feedFailed(RzLan* lan, int showErrors, bool close)
{
    if (close) RZL_CloseSocket(lan);
    return mapError(lan, showErrors);
}

std::uint16_t feedEnd(RzLan* lan, int showErrors, std::uint32_t afterNotice)
{
    const std::uint16_t unmapped = waitForFeedEnd(lan, afterNotice);
    const std::uint16_t message = rzLastMessage();
    RZL_CloseSocket(lan);
    if (showErrors && (message || unmapped)) {
        if (message)
            ErrorMessageBFnV(owner(), message, 0);
        else
            report(lan);
    }
    return message;
}

}  // namespace

std::uint16_t RZL_FeedLabelFnUW(RzLan* lan, int showErrors)
{
    lan = orDefault(lan);
    for (const auto& [size, message] :
         {std::pair{header().sheetWidth, rz_msg::kWidthZero}, std::pair{header().sheetHeight, rz_msg::kLengthZero}}) {
        if (size) continue;
        if (showErrors) ErrorMessageBFnV(owner(), message, 0);
        return message;
    }
    clearErrors(lan);
    setRzLastMessage(0);
    if (RZL_CreateSocket(lan, 1) == -1) return feedFailed(lan, showErrors, false);
    Buffers b(lan, 100, 100);
    const std::uint16_t option = static_cast<std::uint16_t>(outputState().condition.option & ~kEndOfJobCutBit);
    if (!sendCondition(lan, b, conditionBlock(0, formatWidthDots(), dots(header().sheetHeight), option)))
        return feedFailed(lan, showErrors, lan->wError > 0xFF || lan->wError == 0);
    lan->lastStatusTime = linkClock().ticks();
    if (!sendPrintByte(lan, b, proto::kFeedOne)) return feedFailed(lan, showErrors, true);
    return feedEnd(lan, showErrors, 1000);
}

std::uint16_t RZL_CutLabelFnUW(RzLan* lan, int showErrors)
{
    lan = orDefault(lan);
    setRzLastMessage(0);
    Buffers b(lan, 100, 100);
    lan->lastStatusTime = linkClock().ticks();
    if (!sendPrintByte(lan, b, proto::kCutNow)) return feedFailed(lan, showErrors, true);
    return feedEnd(lan, showErrors, 600);
}

std::uint16_t RZL_GetPrintErrorFnUW(RzLan* lan)
{
    RZL_GetErrorInfo(orDefault(lan), nullptr, nullptr);
    return rzLastMessage();
}

int RZL_SendTextCommandFnBL(RzLan* lan, const char* text, std::uint16_t textLength, char* buffer,
                            std::uint32_t bufferSize, std::uint32_t* lengthOut)
{
    lan = orDefault(lan);
    Buffers b(lan, 512, 512);
    const std::uint16_t n = std::min<std::uint16_t>(textLength, 512 - 8 - 2 - 1);
    proto::put16(b.data(lan), n);
    if (text) std::memcpy(b.data(lan) + 2, text, n);
    request(lan, proto::kTextCommand, static_cast<std::uint16_t>(n + 2), 0);
    const int got = RzLan_SendRecv(lan);
    if (got < 0) {
        RZL_CloseSocket(lan);
        return 0;
    }
    if (buffer && bufferSize) {
        const std::size_t data = proto::get16(&b.receive[lan->udpFlag ? 4 : 3]);
        const std::size_t said = data >= 2 ? proto::get16(b.reply(lan)) : 0;
        const std::size_t copied = std::min<std::size_t>({said, data >= 2 ? data - 2 : 0, bufferSize});
        std::memcpy(buffer, b.reply(lan) + 2, copied);
        if (lengthOut) *lengthOut = static_cast<std::uint32_t>(copied);
    }
    return 1;
}

int RZL_ExitLan(RzLan* lan)
{
    lan = orDefault(lan);
    RZL_CloseSocket(lan);
    lan->socket.abandon();
    lan->flags = 0;
    lan->udpFlag = 0;
    lan->lastSocketError = 0;
    lan->wError = 0;
    lan->settings = RzLanSettings{};
    lan->command = 0;
    lan->sendBuffer = lan->receiveBuffer = nullptr;
    lan->sendCapacity = lan->receiveCapacity = 0;
    lan->requestLength = lan->expectedReplyLength = 0;
    lan->dataLength = lan->replyDataLength = 0;
    lan->lastCloseTime = lan->lastStatusTime = 0;
    lan->trailersNoted = 0;
    lan->started = false;
    return 1;
}

}  // namespace printengine
