// The QKD control and status exchange: control reads and writes, the
// status read, the job buffer, the firmware version, and the readiness
// and finish tests built on them.
#include "qkd_exchange.h"
#include "common/yvlib.h"
#include "link_seams.h"
#include "output_state.h"
#include "qkd.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace printengine {
namespace proto = protocols::qkd;
namespace net = platform::net;
using Udp = net::BlockUdp;

namespace {

// The ConfirmMessageFnSW answer with which QKD3000_IsPrintReady goes on despite a refused buffer.
constexpr std::int16_t kYes = 6;
// Big enough for any reply of the printer, so that a long status is
// never cut: what it says beyond the kept 16 bytes is counted, not kept.
constexpr std::size_t kReplyCapacity = proto::kMaxRequest + 16;
// Receive time-out for the status datagram itself, set once the printer has acknowledged the
// request.
constexpr std::uint16_t kStatusTimeoutAfterRequest = 10000;
// Pause in milliseconds between writing a status request to the parallel port and reading the
// answer.
constexpr std::uint32_t kLptSettle = 20;

QkdContext* orDefault(QkdContext* c)
{
    return c ? c : QKD3K_GetDefaultContext();
}

// Both fields have to go: with message at 0, a leftover systemError would still be shown by
// QKD3000GetPrintErrorFnUW.
void clearErrors(QkdContext* c)
{
    c->message = 0;
    c->systemError = 0;
}

// An empty final block with the opcode: acknowledges or rejects the
// datagram taken last.
long answerBlock(QkdContext* c, std::uint16_t opcode)
{
    return QKD3K_UdpTransfer(c, opcode, {}, Udp::LastPiece | Udp::NoReply);
}

// Both tests are needed to tell a bare acknowledgement from a reply: the datagram must be nothing
// but a header, and its opcode must be kAck.
bool acceptedAck(const QkdContext* c)
{
    return c->udp.acceptedLength() == Udp::kHeader && c->udp.acceptedOpcode() == Udp::kAck;
}

// Sends one request and takes the reply datagram (after an acknowledgement
// when the printer sends one first), or writes it to the port and reads
// the reply. Bytes received, or -1.
long requestAndReply(QkdContext* c, std::span<const std::uint8_t> request, std::span<std::uint8_t> reply,
                     const char* who)
{
    if (c->udpProtocol()) {
        if (!QKD3K_OpenSocket(c, 0)) return -1;
        // Throws away datagrams still waiting, so that a late answer to an earlier request is not
        // taken for the answer to this one.
        c->udp.drain();
        long got = QKD3K_UdpTransfer(c, Udp::kData, request, Udp::NewMessage | Udp::LastPiece, &reply);
        // If the first datagram was only the acknowledgement, a second transfer that sends nothing
        // fetches the reply. Otherwise the first datagram already is the reply and must not be
        // waited for again.
        if (got >= 0 && acceptedAck(c)) got = QKD3K_UdpTransfer(c, Udp::kData, {}, Udp::ReceiveOnly, &reply);
        return got;
    }
    const long wrote = QKD3K_WritePort(c, request);
    if (wrote < 0) {
        LogFnV("IF", "%s() send data failed.  ret=%li", who, wrote);
        return -1;
    }
    const long got = QKD3K_ReadPort(c, reply);
    // On a port, zero bytes count as failure too, so the callers get either data or -1.
    if (got <= 0) {
        LogFnV("IF", "%s() recv data failed.  ret=%li", who, got);
        return -1;
    }
    return got;
}

// A reply the exchange cannot use: rejected on UDP, 40327.
std::int16_t refuseReply(QkdContext* c)
{
    // The rejection goes out before the message is set, because a failed send would put its own
    // message in place of BadControl.
    if (c->udpProtocol()) answerBlock(c, Udp::kError);
    c->message = proto::msg::BadControl;
    return -1;
}

}  // namespace

// statusCount holds the full length while the array holds what fits: a status of 20 bytes gives a
// count of 20 and 16 kept bytes. The array is zeroed first, so a shorter status leaves no bytes of
// the previous one.
void qkdKeepStatus(QkdContext* c, std::span<const std::uint8_t> bytes)
{
    c->statusCount = static_cast<std::uint32_t>(bytes.size());
    c->status = {};
    std::copy_n(bytes.begin(), std::min(bytes.size(), c->status.size()), c->status.begin());
}

std::span<const std::uint8_t> qkdKeptStatus(const QkdContext* c)
{
    // The count can exceed the array, so it is limited here: with a count of 20 the span covers 16
    // bytes.
    return std::span<const std::uint8_t>(c->status).first(std::min<std::size_t>(c->statusCount, c->status.size()));
}

// Returns the length of the whole packet, header included, and leaves the packet in reply for the
// caller to take apart. A status reply is not a failure here: the result is still the length, and
// message carries the translated error. Callers therefore have to look at the packet type as well.
std::int16_t QKD3000_DoControlRead(QkdContext* c, std::uint16_t command, std::span<const std::uint8_t> data,
                                   std::span<std::uint8_t> reply)
{
    LogFnV("IF", "QKD3000_DoControlRead(Cmd=%04X)...", command);
    const auto request = proto::request(proto::kRead, command, data);
    if (!request) {
        c->message = proto::msg::DataTooLong;
        return -1;
    }
    const long got = requestAndReply(c, *request, reply, "QKD3000_DoControlRead");
    if (got < 0) return -1;
    const auto packet = proto::controlPacket(reply.first(std::size_t(got)));
    // A reply whose length or check byte is wrong is refused whatever its
    // type: its data would be taken for the printer's.
    if (!packet) return refuseReply(c);
    // Acknowledged only after the packet has passed its check, since a bad one must be rejected
    // instead.
    if (c->udpProtocol() && answerBlock(c, Udp::kAck) < 0) return -1;
    if (packet->type == proto::type::Status) {
        qkdKeepStatus(c, packet->data);
        c->message = proto::errorFromStatus(proto::type::Control, command, qkdKeptStatus(c));
    }
    LogFnV("IF", "[QKD3000][QKD3000_DoControlRead] ends, %li read.", got);
    return static_cast<std::int16_t>(got);
}

std::int16_t QKD3000_DoControlWrite(QkdContext* c, std::uint16_t command, std::span<const std::uint8_t> data,
                                    std::span<std::uint8_t> reply)
{
    const auto request = proto::request(proto::kWrite, command, data);
    if (!request) {
        c->message = proto::msg::DataTooLong;
        return -1;
    }
    const long got = requestAndReply(c, *request, reply, "QKD3000_DoControlWrite");
    if (got < 0) return -1;
    const auto packet = proto::controlPacket(reply.first(std::size_t(got)));
    // A write is answered by a status and nothing else, so even a well-formed packet of another
    // type is refused.
    if (!packet || packet->type != proto::type::Status) return refuseReply(c);
    // Kept without being judged: 0 from this function means that a status arrived, not that the
    // printer accepted the write. QKD3K_ControlWrite translates the status into a message.
    qkdKeepStatus(c, packet->data);
    if (c->udpProtocol() && answerBlock(c, Udp::kAck) < 0) return -1;
    return 0;
}

std::int16_t QKD3K_ControlWrite(QkdContext* c, std::uint16_t command, std::span<const std::uint8_t> data)
{
    c = orDefault(c);
    if (data.size() > proto::kMaxControlData) {
        c->message = proto::msg::DataTooLong;
        return -1;
    }
    if (c->udpProtocol()) QKD3K_SetRecvTimeout(c, c->t(1));
    std::vector<std::uint8_t> reply(kReplyCapacity);
    if (QKD3000_DoControlWrite(c, command, data, reply) < 0) return -1;
    // A message already present is kept and makes the call return -1. The function does not clear
    // it on entry, so a caller that relies on the result starts with message 0, as
    // QKD3000_SendConfig does.
    if (!c->message) c->message = proto::errorFromStatus(proto::type::Control, command, qkdKeptStatus(c));
    return c->message ? -1 : 0;
}

std::int16_t QKD3K_ControlRead(QkdContext* c, std::uint16_t command, std::span<const std::uint8_t> data,
                               std::span<std::uint8_t> out)
{
    c = orDefault(c);
    clearErrors(c);
    std::vector<std::uint8_t> reply(kReplyCapacity);
    const std::int16_t got = QKD3000_DoControlRead(c, command, data, reply);
    if (got < 0) return -1;
    const auto packet = proto::controlPacket(std::span(reply).first(std::size_t(got)));
    if (!packet) return -1;
    if (packet->type == proto::type::Status) {
        // A refusal without a code of its own still says the read failed.
        if (!c->message) c->message = proto::msg::BadControl;
        return -1;
    }
    // Copies only what fits and returns that count, data bytes without the header: 10 bytes of
    // data for a 6-byte out give 6.
    const std::size_t n = std::min(packet->data.size(), out.size());
    std::copy_n(packet->data.begin(), n, out.begin());
    return static_cast<std::int16_t>(n);
}

// With receiveOnly it first listens for a status the printer sends unasked and requests one only
// if that fails; otherwise it requests at once. Returns the printed count and status bytes, or
// nothing with the errors set. Fault codes inside the status are left for the caller to translate.
std::optional<QkdStatusReply> QKD3K_GetStatus(QkdContext* c, int receiveOnly)
{
    clearErrors(c);
    std::vector<std::uint8_t> buffer(kReplyCapacity);
    std::span<std::uint8_t> into(buffer);
    long got = -1;
    if (receiveOnly)
        got =
            c->udpProtocol() ? QKD3K_UdpTransfer(c, Udp::kData, {}, Udp::ReceiveOnly, &into) : QKD3K_ReadPort(c, into);
    if (got < 0) {
        // Nothing came of itself: ask.
        clearErrors(c);
        const auto request = proto::request(proto::kRead, proto::cmd::Status);
        if (c->udpProtocol()) {
            if (!QKD3K_OpenSocket(c, 0)) return std::nullopt;
            c->udp.drain();
            if (QKD3K_UdpTransfer(c, Udp::kData, *request, Udp::NewMessage | Udp::LastPiece, &into) < 0)
                return std::nullopt;
            // After a status request the printer must acknowledge first. A rejection from the
            // printer is not answered with another one; any other unexpected datagram is rejected.
            // Both end in BadStatus.
            const bool refused = c->udp.acceptedLength() == Udp::kHeader && c->udp.acceptedOpcode() == Udp::kError;
            if (refused || !acceptedAck(c)) {
                if (!refused) answerBlock(c, Udp::kError);
                c->message = proto::msg::BadStatus;
                return std::nullopt;
            }
            QKD3K_SetRecvTimeout(c, kStatusTimeoutAfterRequest);
            got = QKD3K_UdpTransfer(c, Udp::kData, {}, Udp::ReceiveOnly, &into);
        } else {
            if (QKD3K_WritePort(c, *request) < 0) return std::nullopt;
            if (c->protocol == proto::protocol::Lpt) linkClock().sleep(kLptSettle);
            got = QKD3K_ReadPort(c, into);
        }
        if (got < 0) return std::nullopt;
    }
    const auto found = proto::findStatus(into.first(std::size_t(got)), buffer.size());
    const auto packet =
        found ? proto::statusPacket(into.subspan(found->offset, found->size)) : std::optional<proto::Packet>{};
    if (!packet) {
        if (c->udpProtocol()) answerBlock(c, Udp::kError);
        c->message = proto::msg::BadStatus;
        LogFnV("IF", "[QKD3K][GetStatus]check status packed failed.");
        return std::nullopt;
    }
    // During a fast wait the status is taken without an acknowledgement. In the normal case a
    // failed acknowledgement discards the status just received.
    if (c->udpProtocol() && !(c->flags & qkd_flag::FastStatusWait) && answerBlock(c, Udp::kAck) < 0)
        return std::nullopt;
    c->message = 0;
    QkdStatusReply r{.printed = packet->word, .bytes = {packet->data.begin(), packet->data.end()}};
    // One busy byte anywhere in the status sets the flag, and a status without it clears the flag.
    // The finish tests depend on this being renewed with each status.
    const bool busy = std::find(r.bytes.begin(), r.bytes.end(), proto::kStatusBusy) != r.bytes.end();
    c->flags = busy ? c->flags | qkd_flag::Busy : c->flags & ~qkd_flag::Busy;
    return r;
}

// Returns 0 as soon as a status was read, even one that reports a fault; the fault is in message.
// Callers need both tests, as QKD3000_IsPrintReady shows. The time-out applies to UDP only, as the
// ports use T1.
std::int16_t QKD3K_ReadStatus(QkdContext* c, int receiveOnly, std::uint16_t timeoutMs)
{
    if (c->udpProtocol()) QKD3K_SetRecvTimeout(c, timeoutMs);
    const auto r = QKD3K_GetStatus(c, receiveOnly);
    if (!r) return -1;
    c->printedCount = r->printed;
    qkdKeepStatus(c, r->bytes);
    if (!r->bytes.empty())
        c->message = proto::errorFromStatus(proto::type::Control, proto::cmd::Status, qkdKeptStatus(c));
    return 0;
}

namespace {

// Judges the status kept last without asking the printer, so a status read should come first.
// Returns 1 when nothing stands against printing, otherwise 0 with the reason in message.
int statusClear(QkdContext* c, bool loose)
{
    c = orDefault(c);
    const auto refusal = proto::statusRefusal(qkdKeptStatus(c), loose);
    if (!refusal) return 1;
    c->message = *refusal;
    return 0;
}

}  // namespace

int QKD3K_StatusIsClear(QkdContext* c)
{
    return statusClear(c, false);
}

int QKD3K_StatusIsClearLoose(QkdContext* c)
{
    return statusClear(c, true);
}

// Opens or releases the printer's job buffer. Opening returns 1 when the printer grants the handle
// asked for, 0 when it grants another, and -1 on failure; releasing returns 0 or -1. A null handle
// asks with 0.
int QKD3K_JobBuffer(QkdContext* c, int close, std::uint32_t* handle, std::uint8_t parameter)
{
    c = orDefault(c);
    if (c->udpProtocol()) QKD3K_SetRecvTimeout(c, c->t(4));
    const std::uint32_t sent = handle ? *handle : 0;
    if (close) {
        std::uint8_t data[4];
        proto::put32(data, sent);
        const std::int16_t r = QKD3K_ControlWrite(c, proto::cmd::JobBuffer, data);
        // Cleared even when the release failed, so that a later close does not try again.
        c->flags &= ~qkd_flag::JobBufferOpen;
        return r < 0 || c->message ? -1 : 0;
    }
    clearErrors(c);
    std::uint8_t out[6] = {};
    const auto data = proto::jobBufferOpen(parameter, sent);
    const std::int16_t n = QKD3K_ControlRead(c, proto::cmd::JobBuffer, data, out);
    if (n < 0 || c->message) return -1;
    const auto grant = proto::parseJobBufferGrant(std::span(out, std::size_t(n)));
    if (!grant || grant->state > 1) {
        c->message = proto::msg::BufferRefused;
        return -1;
    }
    // Written only after a grant, so a refusal leaves the caller's handle as it was. Asked for 7
    // and granted 7, the result is 1; granted 9, the handle becomes 9 and the result 0.
    if (handle) *handle = grant->handle;
    c->flags |= qkd_flag::JobBufferOpen;
    return grant->handle == sent ? 1 : 0;
}

std::int16_t QKD3K_GetVer(QkdContext* c, char* text, std::size_t capacity)
{
    c = orDefault(c);
    clearErrors(c);
    if (c->udpProtocol()) {
        if (!QKD3K_OpenSocket(c, 0)) return -1;
        c->udp.drain();
    }
    std::vector<std::uint8_t> reply(kReplyCapacity);
    const std::int16_t got = QKD3000_DoControlRead(c, proto::cmd::Firmware, {}, reply);
    if (got < 0) return -1;
    const auto packet = proto::controlPacket(std::span(reply).first(std::size_t(got)));
    if (!packet || packet->type == proto::type::Status) {
        if (!c->message) c->message = proto::msg::BadControl;
        return -1;
    }
    if (capacity == 0) return 0;
    // Leaves room for the closing zero: a capacity of 33 takes up to 32 characters, and longer
    // text is cut.
    const std::size_t n = std::min(packet->data.size(), capacity - 1);
    std::memcpy(text, packet->data.data(), n);
    text[n] = '\0';
    c->firmware.assign(text, n);
    LogFnV("IF", "[QKD3K][GetVer]%s", text);
    return 0;
}

// Returns 1 with the connection open and a status free of faults. Every 0 means that the
// connection could not be opened or has been closed again.
int QKD3000_IsPrintReady(QkdContext* c, int openJob)
{
    c = orDefault(c);
    clearErrors(c);
    LogFnV("IF", "QKD3000_IsPrintReady...");
    if (!(c->flags & qkd_flag::Open) && QKD3K_OnInit(c, c->printerType, c->printerIndex) != 0) return 0;
    if (c->udpProtocol()) {
        // Asks for a new socket rather than the existing one, then drains it before the first
        // exchange.
        if (!QKD3K_OpenSocket(c, 1)) {
            LogFnV("IF", "OnIsPrinterReady failed.");
            QKD3K_ClosePort(c);
            return 0;
        }
        c->udp.drain();
    }
    c->flags &= ~qkd_flag::Printing;
    if (openJob) {
        const int r = QKD3K_JobBuffer(c, 0, &c->jobBuffer, proto::kBufferReadyTest);
        if (r < 0) {
            // Only a refused buffer can be overruled by the user; a failed exchange ends the test
            // without a question. The refusal's message does not spoil the result, because the
            // status read below clears the errors first.
            const bool goOn = c->message == proto::msg::BufferRefused &&
                              ConfirmMessageFnSW(outputState().hParentWnd, kAskBufferRefused, "", 0) == kYes;
            if (!goOn) {
                QKD3K_ClosePort(c);
                return 0;
            }
        } else if (r == 0) {
            // A buffer other than the one asked for does not contain the image sent earlier, so
            // the image no longer counts as held.
            c->flags &= ~qkd_flag::HoldsImage;
        }
    }
    if (QKD3K_ReadStatus(c, 0, c->t(4)) == 0 && !c->message) {
        if (c->udpProtocol()) QKD3K_SetRecvTimeout(c, c->t(2));
        return 1;
    }
    qkdCloseKeepingError(c, QKD3K_ClosePort);
    return 0;
}

std::uint16_t QKD3K_GetRemainingCopies(QkdContext* c)
{
    c = orDefault(c);
    // Guards the unsigned subtraction: 5 requested and 3 printed leave 2, while 6 printed of 5
    // give 0 and not a huge number.
    return c->requestedCopies > c->printedCount ? static_cast<std::uint16_t>(c->requestedCopies - c->printedCount) : 0;
}

// One poll of the printer: 0 means ask again, 1 means the wait is over, whether the job is done or
// has failed. Message and systemError tell the two apart. With remaining null, the first printed
// label already counts as finished.
int QKD3K_IsPrintFinished(QkdContext* c, std::uint16_t* remaining, int wait)
{
    c = orDefault(c);
    LogFnV("IF", "QKD-IPF(%i, %i)", remaining ? 1 : 0, wait);
    const std::uint32_t labelTime = proto::labelPrintTime(c->cond);
    if (c->udpProtocol()) QKD3K_SetRecvTimeout(c, wait ? labelTime + 5000 : c->t(3));
    // Listening for an unasked status makes sense only while a UDP job is printing with FastStatus
    // on. The flag set for it is cleared right after the read, so that later transfers are
    // acknowledged normally.
    const bool fast = c->udpProtocol() && (c->cond.flags & proto::cond::FastStatus) && (c->flags & qkd_flag::Printing);
    if (fast) c->flags |= qkd_flag::FastStatusWait;
    const auto st = QKD3K_GetStatus(c, fast ? 1 : 0);
    c->flags &= ~qkd_flag::FastStatusWait;
    if (!st) {
        LogFnV("IF", "QKD-IPF_GSerr, wErr=%i, dwLErr=%li", c->message, long(c->systemError));
        // A missing status is forgiven for T2 plus one label's printing time since lastStartTime,
        // as the printer may be too busy to answer. The unsigned difference stays right when the
        // tick counter wraps: from 4294967196 to 100 is 200.
        if (linkClock().ticks() - c->lastStartTime < std::uint32_t(c->t(2)) + labelTime) {
            c->systemError = 0;
            return 0;
        }
        if (!c->systemError) c->systemError = net::kLinkTimedOut;
        c->flags &= ~qkd_flag::Busy;
        return 1;
    }
    c->printedCount = st->printed;
    if (!st->bytes.empty()) {
        qkdKeepStatus(c, st->bytes);
        c->message = proto::errorFromStatus(proto::type::Status, proto::cmd::Print, qkdKeptStatus(c));
    }
    if (st->printed != 0 && !remaining) {
        c->message = 0;
        c->flags &= ~qkd_flag::Busy;
        return 1;
    }
    const bool copiesKept = c->cond.flags & proto::cond::CopiesKept;
    std::uint16_t rem = 0;
    // With CopiesKept the caller receives the number printed so far, otherwise the number still to
    // come.
    if (remaining) *remaining = rem = copiesKept ? st->printed : QKD3K_GetRemainingCopies(c);
    const std::uint32_t now = linkClock().ticks();
    bool over = false;
    if (c->message == 0) {
        // Each status without a fault, or with one tolerated below, restarts the time allowed for
        // a silent printer.
        c->lastStartTime = now;
    } else if (c->message == 40312 && c->cond.peelMode == 1) {
        c->message = 0;  // the printer waits for the label to be taken
        c->lastStartTime = now;
    } else if (c->message == proto::msg::NoAcknowledge && ((c->flags & qkd_flag::Stopped) || !remaining || rem == 0)) {
        c->message = 0;
        c->lastStartTime = now;
    } else {
        over = true;
    }
    if (over) {
        LogFnV("IF", "QKD-IPF__END with error.  Rem=%i, Err=%i", rem, c->message);
        c->flags &= ~qkd_flag::Busy;
        return 1;
    }
    if (copiesKept) return 0;  // the job ends only by a stop
    LogFnV("IF", "QKD-IPF__END Rem=%i, Err=%i", rem, c->message);
    if (!remaining) return 1;
    // The printer's busy byte decides, not the number of copies left; rem is only reported.
    return (c->flags & qkd_flag::Busy) ? 0 : 1;
}

int QKD3000IsPrintFinishedFnBL(std::uint16_t* remaining, int wait)
{
    return QKD3K_IsPrintFinished(QKD3K_GetDefaultContext(), remaining, wait);
}

std::uint16_t QKD3000WaitPrintFinishedFnUW(QkdContext* c)
{
    c = orDefault(c);
    const std::uint32_t start = linkClock().ticks();
    // One limit for the whole wait: T2 plus the printing time of a single label. Unlike the
    // allowance in QKD3K_IsPrintFinished, a good status does not extend it.
    const std::uint32_t limit = std::uint32_t(c->t(2)) + proto::labelPrintTime(c->cond);
    const std::uint32_t pause = c->udpProtocol() && (c->cond.flags & proto::cond::FastStatus) ? 100 : 200;
    for (;;) {
        if (linkClock().ticks() - start > limit) {
            // Giving up is no success: the time-out shows as a system error.
            if (!c->message && !c->systemError) c->systemError = net::kLinkTimedOut;
            return QKD3000GetPrintErrorFnUW(c);
        }
        // Passing a counter, though its value is not used here, keeps QKD3K_IsPrintFinished from
        // reporting the end at the first printed label.
        std::uint16_t remaining = 0;
        if (QKD3K_IsPrintFinished(c, &remaining, 1) == 1 && !(c->flags & qkd_flag::Busy))
            return QKD3000GetPrintErrorFnUW(c);
        linkClock().sleep(pause);
    }
}

}  // namespace printengine
