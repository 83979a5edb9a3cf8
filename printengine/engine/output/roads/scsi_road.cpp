/*
 * Drives the printer with six-byte SCSI commands sent through the bus relay, and reduces each
 * failure to a message number kept in one static state. A label travels as a condition block, its
 * image blocks and a print command; a feed sends a condition and a print command, then polls until
 * the printer is idle. The relay's own status is judged first in execWith, the printer's status
 * afterwards in ScsiCheckStatus. Initialisation must come first because it stores the address, and
 * the ready check must follow because it derives the target that later commands copy.
 */
#include "scsi_road.h"

#include "bus_relay.h"
#include "common/yvlib.h"
#include "dispatch.h"
#include "draw/bitmap.h"
#include "imaging/dib.h"
#include "later_steps.h"
#include "link_seams.h"
#include "output_state.h"
#include "peel_frame.h"
#include "printengine/protocols/rzlan/frame.h"
#include "printengine/protocols/rzlan/image.h"
#include "road.h"
#include "scsi/busrelay.h"
#include "text_helpers.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace printengine {

namespace proto = protocols::rzlan;
namespace gdi = platform::gdi;

namespace {

constexpr std::uint8_t kTestUnitReady = 0x00, kRequestSense = 0x03, kCondition = 0x04, kImageRows = 0x09, kPrint = 0x0A,
                       kStop = 0x1B;
constexpr std::uint8_t kFeedByte = 0x80, kCutByte = 0x81, kBusyCode = 21;
// The standard SCSI status byte for a busy target. It is separate from kBusyCode, which arrives
// inside the sense data of a command that was itself accepted.
constexpr std::uint8_t kTargetBusy = 8;
// kCutBits contains kEndOfJobCutBit (0x180 is 0x100 plus 0x80), so clearing the first also clears
// the second.
constexpr std::uint16_t kCutBits = 0x180, kEndOfJobCutBit = 0x80, kCompressedFlag = 0x2;
constexpr std::uint16_t kMsgNoMemory = 40003, kMsgBitsUnread = 40069, kMsgBusy = 40070, kMsgUnknown = 40071;

struct StatusRow {
    std::uint8_t status;
    std::uint16_t message;
};
// Relay statuses with a message of their own. Zero is success and never looked up; a status not
// listed becomes kMsgUnknown.
constexpr StatusRow kRelayStatuses[] = {{1, 40070},   {6, 40090},   {35, 40088}, {128, 40062},
                                        {129, 40063}, {130, 40064}, {131, 40065}};

// The transport's state from one initialisation to the next.
struct ScsiState {
    // Copied from the print data at initialisation; sendLabel reads both to decide on compression.
    std::uint16_t type = 0, flags = 0;
    std::uint8_t address = 0;
    // Stays 0 until ScsiCheckPrinterFnBL derives it from the address.
    std::uint8_t target = 0;
    // 0 means no error. Several operations return this value as their result, so they clear it
    // before sending anything.
    std::uint16_t lastMessage = 0;
};

ScsiState& st()
{
    static ScsiState state;
    return state;
}

void* owner()
{
    return outputState().hParentWnd;
}

std::uint16_t dots(std::uint16_t tenthsMm)
{
    // A negative conversion result is raised to 0 before the unsigned cast; otherwise -1 would
    // become 65535 dots.
    return static_cast<std::uint16_t>(std::max<std::int16_t>(PrtMmToDotFnSW(static_cast<std::int16_t>(tenthsMm)), 0));
}

// One command with its 6 command bytes and its data.
struct Command {
    // The block points into this array, which is why copying is deleted: a copy's block would
    // still point at the original's bytes. The data buffer is only borrowed and must outlive the
    // command.
    std::uint8_t cdb[6] = {};
    ScsiCommandBlock block{};
    Command(std::uint8_t opcode, std::uint8_t* data = nullptr, std::uint16_t length = 0)
    {
        cdb[0] = opcode;
        // Taken at construction, so a later change of the target does not reach a command already
        // built.
        block.target = st().target;
        block.cdbLength = 6;
        block.cdb = cdb;
        block.dataLength = length;
        block.data = data;
    }
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
};

// Returns 0 when the relay accepted the command, leaving lastMessage as it was, or -1 with
// lastMessage set. Listed statuses are left for the caller to show; an unlisted one is shown here
// with its number unless quiet. Status 6 gives 40090 silently, while status 7 gives 40071 and the
// text "Error Code = 007".
int execWith(ScsiCommandBlock& block, bool quiet)
{
    const std::uint8_t status = busRelay().W95ExecScsiCmdFnUB(block);
    if (status == 0) return 0;
    for (const StatusRow& r : kRelayStatuses)
        if (r.status == status) {
            st().lastMessage = r.message;
            return -1;
        }
    st().lastMessage = kMsgUnknown;
    if (!quiet) {
        char text[32];
        std::snprintf(text, sizeof text, "Error Code = %03d", int(status));
        ErrorMessageBFnV(owner(), kMsgUnknown, YvText(text));
    }
    return -1;
}

int run(Command& c)
{
    // The target status is worth reading only once the relay has carried the command, so a relay
    // failure returns first and keeps its own message.
    if (ScsiExecCommand(c.block) == -1) return -1;
    return ScsiCheckStatus(c.block);
}

// Sends the label's size, copies and print settings ahead of the image or feed. The block is a
// local vector that the command points into, so the command must be run before this returns.
int runCondition(std::uint16_t copies, std::uint16_t width, std::uint16_t length, std::uint16_t option)
{
    const PrintCondition& c = outputState().condition;
    std::vector<std::uint8_t> block = proto::scsiCondition({.copies = copies,
                                                            .width = width,
                                                            .length = length,
                                                            .feedGap = dots(outputState().format.file.header.labelGap),
                                                            .speed = c.speed,
                                                            .contrast = c.contrast,
                                                            .option = option,
                                                            .cutCount = c.cutNum,
                                                            .override1 = c.override1,
                                                            .override2 = c.override2,
                                                            .override3 = 0});
    Command cmd(kCondition, block.data(), static_cast<std::uint16_t>(block.size()));
    cmd.cdb[4] = static_cast<std::uint8_t>(block.size());
    return run(cmd);
}

// One label: condition, image, print. 0, or -1 with the last message set.
int sendLabel(gdi::HBITMAP mono, std::uint16_t copies, std::uint16_t option)
{
    // Cleared so that a message found after a failure comes from this label and not from an
    // earlier command.
    st().lastMessage = 0;
    gdi::BitmapDesc d;
    if (!gdi::getBitmap(mono, &d)) {
        st().lastMessage = kMsgBitsUnread;
        return -1;
    }
    const std::size_t bpr = static_cast<std::size_t>(d.widthBytes), rows = static_cast<std::size_t>(d.height);
    std::vector<std::uint8_t> bits;
    try {
        bits.resize(bpr * rows);
    } catch (const std::bad_alloc&) {
        st().lastMessage = kMsgNoMemory;
        return -1;
    }
    const long total = static_cast<long>(bits.size());
    // A short read counts as failure, since the rest of the buffer would print as zero bits.
    if (gdi::getBitmapBits(mono, total, bits.data()) != total) {
        st().lastMessage = kMsgBitsUnread;
        return -1;
    }
    const std::uint32_t flags = outputState().format.file.header.formatFlags;
    // Mirroring works in place on the buffer, before any row is sent. With both flags set, the
    // second pass works on the result of the first.
    if (flags & 0x1) MirrorImageFnV(std::uint16_t(d.width), std::uint16_t(rows), 0, bits.data(), std::uint16_t(bpr));
    if (flags & 0x2) MirrorImageFnV(std::uint16_t(d.width), std::uint16_t(rows), 1, bits.data(), std::uint16_t(bpr));
    // The width sent is that of the stored row, padding included, so that it agrees with the bytes
    // that follow: rows of 14 bytes are announced as 112 dots whatever the bitmap's own width.
    if (runCondition(copies, static_cast<std::uint16_t>(bpr * 8), static_cast<std::uint16_t>(rows), option) == -1)
        return -1;
    // Type 0 gets plain rows even when its flag asks for compression.
    const bool compress = st().type != 0 && (st().flags & kCompressedFlag);
    const proto::Image image{bits.data(), bpr, bpr, rows};
    const bool sent = proto::scsiImageBlocks(image, compress, [](std::uint8_t f, std::span<const std::uint8_t> b) {
        Command cmd(kImageRows, const_cast<std::uint8_t*>(b.data()), static_cast<std::uint16_t>(b.size()));
        // Bytes 3 and 4 carry the block length, low byte first: 32000 is 0x7D00, so byte 3 is 0x00
        // and byte 4 is 0x7D.
        cmd.cdb[2] = f;
        cmd.cdb[3] = static_cast<std::uint8_t>(b.size());
        cmd.cdb[4] = static_cast<std::uint8_t>(b.size() >> 8);
        return run(cmd) == 0;
    });
    if (!sent) return -1;
    // Sent only after every image block was accepted, so a broken transfer does not start a print.
    Command print(kPrint);
    return run(print);
}

// Works out which cuts this label may ask for. With option 0x180, a label without LabelCutBL gets
// 0, one with LabelCutBL but not EndOfJobBL gets 0x100, and one with both keeps 0x180. A reprint
// drops only the end-of-job bit and ignores both switches, so it gets 0x100.
std::uint16_t labelOption(bool reprint)
{
    const OutputState& e = outputState();
    std::uint16_t option = e.condition.option;
    if (reprint) return static_cast<std::uint16_t>(option & ~kEndOfJobCutBit);
    if (!e.LabelCutBL) option &= static_cast<std::uint16_t>(~kCutBits);
    if (!e.EndOfJobBL) option &= static_cast<std::uint16_t>(~kEndOfJobCutBit);
    return option;
}

// The finish wait: 0 done, else the message (shown when asked).
std::uint16_t pollFinished(bool quiet)
{
    std::uint8_t sense[8] = {};
    const std::uint32_t start = linkClock().ticks();
    auto show = [&](std::uint16_t m) {
        if (!quiet && m) ErrorMessageBFnV(owner(), m, 0);
        return m;
    };
    // Each round waits, then asks for sense data. Busy may come back as a relay status or as the
    // sense code, and both lead to another round until the time limit. Any other answer ends the
    // loop.
    for (;;) {
        linkClock().busyWait(100);
        Command c(kRequestSense, sense, sizeof sense);
        c.cdb[4] = sizeof sense;
        // Measured before the request goes out, so the round that passes the limit still gets its
        // answer: a printer that has just finished counts as done, and only a busy one gives up
        // with 40070.
        const bool busyTooLong = linkClock().ticks() - start >= kScsiLongestBusyMs;
        // Called directly instead of through run, which would show an unknown status even in a
        // quiet wait.
        if (execWith(c.block, quiet) == -1) {
            if (st().lastMessage == kMsgBusy && !busyTooLong) continue;
            return show(st().lastMessage);
        }
        if (sense[3] == kBusyCode) {
            if (!busyTooLong) continue;
            st().lastMessage = kMsgBusy;
            return show(kMsgBusy);
        }
        // Overwrites lastMessage with this code's message, so 0 afterwards means the sense data
        // reported no error and a busy message from earlier rounds is gone.
        ScsiSetSenseError(sense[3]);
        if (st().lastMessage) return show(st().lastMessage);
        if (ScsiCheckStatus(c.block) == 0) return 0;
        return show(st().lastMessage);
    }
}

// Feeds by sending a condition with zero copies and no image, then a print command marked with the
// feed byte. Returns 0 or the message number. A format without a sheet size returns 0 before
// anything is sent.
std::uint16_t feed(bool quiet)
{
    const labelformat::FmtHeader& h = outputState().format.file.header;
    if (h.sheetWidth == 0 || h.sheetHeight == 0) return 0;
    st().lastMessage = 0;
    auto fail = [&] {
        if (!quiet) ErrorMessageBFnV(owner(), st().lastMessage, 0);
        return st().lastMessage;
    };
    if (runCondition(0, dots(h.sheetWidth), dots(h.sheetHeight),
                     static_cast<std::uint16_t>(outputState().condition.option & ~kEndOfJobCutBit)) == -1)
        return fail();
    Command c(kPrint);
    c.cdb[1] = kFeedByte;
    if (execWith(c.block, quiet) == -1) return fail();
    return pollFinished(quiet);
}

}  // namespace

int ScsiExecCommand(ScsiCommandBlock& block)
{
    return execWith(block, false);
}

int ScsiExecCommandQuiet(ScsiCommandBlock& block)
{
    return execWith(block, true);
}

// A zero target status leaves lastMessage alone. For other statuses, busy aside, the sense code
// decides: if it maps to message 0, the command still counts as successful.
int ScsiCheckStatus(const ScsiCommandBlock& block)
{
    if (block.targetStatus == 0) return 0;
    if (block.targetStatus == kTargetBusy) {
        st().lastMessage = kMsgBusy;
        return -1;
    }
    ScsiSetSenseError(block.sense3);
    return st().lastMessage ? -1 : 0;
}

void ScsiSetSenseError(std::uint8_t code)
{
    st().lastMessage = proto::scsiSenseMessage(code);
}

std::uint16_t ScsiGetPrintErrorFnUW()
{
    return st().lastMessage;
}

// Stores the type, flags and address before calling the relay, so they are kept even when
// initialisation fails. The failure is shown here and also left in lastMessage.
std::int16_t ScsiInitPrinterFnSW(YvPrPrintData& printData)
{
    st().type = printData.type;
    st().flags = printData.flags;
    st().address = printData.address;
    const std::uint8_t status = busRelay().W95InitScsiFnUB(printData);
    if (status == 0) return 0;
    // Statuses 128 to 134 map in sequence onto 40062 to 40068, so 130 gives 40064. Everything else
    // is unknown.
    st().lastMessage =
        status >= 128 && status <= 134 ? static_cast<std::uint16_t>(40062 + (status - 128)) : kMsgUnknown;
    ErrorMessageBFnV(owner(), st().lastMessage, 0);
    return -1;
}

int ScsiCheckPrinterFnBL()
{
    // Only the low three bits count, so address 12 selects target 4. This must come before the
    // command below, whose constructor copies the target.
    st().target = st().address & 0x7;
    Command c(kTestUnitReady);
    if (run(c) == -1) {
        ErrorMessageBFnV(owner(), st().lastMessage, 0);
        return 0;
    }
    return 1;
}

std::int16_t ScsiPrintOneLabelFnSW(std::uint16_t copies, gdi::HBITMAP label)
{
    gdi::HBITMAP mono = ToMonoBitmapFnHB(label);
    if (!mono) {
        st().lastMessage = kMsgNoMemory;
        return -1;
    }
    // Sends the whole label again from the condition onwards after each failure, for as long as
    // the answer to the error prompt is 1. Any other answer asks the job to stop. The mono bitmap
    // is reused between attempts and freed on both ways out; the caller's label is not deleted
    // here.
    for (;;) {
        SetWaitCursorFnV(1);
        const int sent = sendLabel(mono, copies, labelOption(false));
        SetWaitCursorFnV(0);
        if (sent == 0) break;
        if (confirmJobError(st().lastMessage) != 1) {
            outputState().StopReqBL = 1;
            gdi::deleteObject(mono);
            return -1;
        }
        if (linkUi().enableStop) linkUi().enableStop(false);
    }
    gdi::deleteObject(mono);
    return 0;
}

// Makes one attempt without a prompt and returns the message number on failure. Numbers above
// 32767 turn negative in the signed result: 40071 comes back as -25465, and a cast to unsigned 16
// bits restores it.
std::int16_t ScsiRePrintOneLabelFnSW(gdi::HBITMAP label)
{
    gdi::HBITMAP mono = ToMonoBitmapFnHB(label);
    if (!mono) {
        st().lastMessage = kMsgNoMemory;
        return -1;
    }
    const int sent = sendLabel(mono, 1, labelOption(true));
    gdi::deleteObject(mono);
    return sent == 0 ? 0 : static_cast<std::int16_t>(st().lastMessage);
}

int ScsiIsPrintFinishedFnBL(std::uint16_t* countOut)
{
    std::uint8_t sense[8] = {};
    Command c(kRequestSense, sense, sizeof sense);
    c.cdb[4] = sizeof sense;
    // A failed request reports finished with nothing remaining, so a caller polling for the end
    // does not wait forever; the reason stays in lastMessage.
    if (ScsiExecCommand(c.block) == -1) {
        if (countOut) *countOut = 0;
        return 1;
    }
    // The first two sense bytes hold the count, which is filled in while the printer is still busy
    // too.
    if (countOut) *countOut = proto::get16(sense);
    if (c.block.targetStatus == kTargetBusy || sense[3] == kBusyCode) return 0;
    ScsiSetSenseError(sense[3]);
    return 1;
}

std::int16_t ScsiStartPrintFnSW(std::uint16_t count)
{
    // Here the condition command carries nothing but the two-byte count, unlike the full block of
    // runCondition, and a print command follows only if it was accepted.
    std::uint8_t copies[2];
    proto::put16(copies, count);
    Command c(kCondition, copies, sizeof copies);
    c.cdb[4] = sizeof copies;
    if (run(c) == -1) return -1;
    Command print(kPrint);
    return static_cast<std::int16_t>(run(print));
}

std::int16_t ScsiStopPrintFnSW()
{
    Command c(kStop);
    return static_cast<std::int16_t>(run(c));
}

void ScsiFeedLabelFnV()
{
    feed(false);
}

std::uint16_t ScsiFeedLabelFnUW()
{
    return feed(true);
}

void ScsiPollPrintFinishedFnV()
{
    pollFinished(false);
}

std::uint16_t ScsiPollPrintFinishedFnUW()
{
    return pollFinished(true);
}

void ScsiCutLabel()
{
    // The cut wrapper returns lastMessage as its result, so an older error must not survive to
    // here.
    st().lastMessage = 0;
    Command c(kPrint);
    c.cdb[1] = kCutByte;
    if (ScsiExecCommand(c.block) == -1) ErrorMessageBFnV(owner(), st().lastMessage, 0);
}

// The road of types 0-2.
namespace {

std::int16_t printOne(RoadContext& c, std::uint16_t copies, gdi::HBITMAP label)
{
    PeelFrame peel(c);
    return ScsiPrintOneLabelFnSW(copies, label);
}

std::int16_t rePrintOne(RoadContext&, gdi::HBITMAP label)
{
    return ScsiRePrintOneLabelFnSW(label);
}

std::uint16_t feedQuiet(RoadContext&)
{
    return ScsiFeedLabelFnUW();
}

void feedShowing(RoadContext&)
{
    ScsiFeedLabelFnV();
}

std::int16_t cut(RoadContext&)
{
    ScsiCutLabel();
    return static_cast<std::int16_t>(st().lastMessage);
}

std::int16_t start(RoadContext&, std::uint16_t copies)
{
    return ScsiStartPrintFnSW(copies);
}

std::int16_t stop(RoadContext&)
{
    return ScsiStopPrintFnSW();
}

std::int32_t isFinished(RoadContext&, std::uint16_t* remaining, std::uint32_t* progress)
{
    // This road has no progress figure of its own, so a caller that asks for one gets a constant
    // 1.
    if (progress) *progress = 1;
    return ScsiIsPrintFinishedFnBL(remaining);
}

std::uint16_t waitFinished(RoadContext&)
{
    return ScsiPollPrintFinishedFnUW();
}

std::uint16_t lastError(RoadContext&)
{
    return ScsiGetPrintErrorFnUW();
}

std::int16_t init(RoadContext&, YvPrPrintData& data)
{
    return ScsiInitPrinterFnSW(data);
}

ReadyAnswer ready(RoadContext&, std::uint16_t)
{
    // Message 0 goes with either answer, because the check has already shown its error.
    return {ScsiCheckPrinterFnBL() == 1, 0};
}

}  // namespace

// close and closeLink are null, so a caller must test those slots before calling through them.
const RoadOps kScsiRoad{.printOne = printOne,
                        .rePrintOne = rePrintOne,
                        .feed = feedQuiet,
                        .start = start,
                        .stop = stop,
                        .isFinished = isFinished,
                        .waitFinished = waitFinished,
                        .lastError = lastError,
                        .init = init,
                        .close = nullptr,
                        .ready = ready,
                        .cut = cut,
                        .closeLink = nullptr,
                        .feedShowing = feedShowing};

}  // namespace printengine
