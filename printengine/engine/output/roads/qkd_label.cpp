// QKD label output: the print condition, the label image as regions
// (header "BP", rows, check byte), the end of image, and print, feed and
// stop.
#include "common/yvlib.h"
#include "link_seams.h"
#include "output_state.h"
#include "qkd.h"
#include "qkd_exchange.h"

#include <algorithm>
#include <vector>

namespace printengine {
namespace gdi = platform::gdi;
namespace proto = protocols::qkd;
using Udp = platform::net::BlockUdp;

namespace {

// The only answer to the buffer question that lets QKD3000Start go on; anything else ends it with
// -1.
constexpr std::int16_t kYes = 6;
constexpr std::uint32_t kRegionRetryPause = 1000;

// One counter for the whole process, shared by all contexts. It is handed out by reference so that
// sendImageData can advance it and qkdResetImageSequence can zero it.
std::uint32_t& imageSequence()
{
    static std::uint32_t sequence = 0;
    return sequence;
}

QkdContext* orDefault(QkdContext* c)
{
    return c ? c : QKD3K_GetDefaultContext();
}

// Callers test c->message after an exchange as well as its return value, so a message left from an
// earlier call would turn a good exchange into a failure.
void clearErrors(QkdContext* c)
{
    c->message = 0;
    c->systemError = 0;
}

const labelformat::FmtHeader& header()
{
    return outputState().format.file.header;
}

// The engine's condition with the loaded label's size, as the printer takes it.
void conditionOfJob(QkdContext* c)
{
    proto::QKD3000_CondConvFromMQL(c->cond, outputState().condition);
    proto::QKD3K_SetCondLabelSize(c->cond, header().sheetWidth, header().sheetHeight, c->dotsPerMm, 1);
}

void showMessage(QkdContext* c, const char* extra)
{
    ErrorMessageBFnV(outputState().hParentWnd, QKD3000GetPrintErrorFnUW(c), extra ? YvText(extra) : 0);
}

// Sends one region as header, rows and check byte, then waits for the printer's status; 0 when
// accepted, -1 otherwise. Region x and width are in dots and become whole bytes here: x 16 and
// width 80 give from 2 and bytesPerRow 10, and a remainder below 8 dots is dropped.
std::int16_t sendImageData(QkdContext* c, const proto::PreparedImage& image, const proto::Region& r,
                           std::uint16_t copies)
{
    if (image.bits.empty()) return -1;
    const std::size_t bytesPerRow = r.width / 8, from = r.x / 8;
    // The region must lie inside the image, as image.row and subspan below are used without
    // further tests. With 100 bytes per row, x 16 and width 800 need 2 + 100 = 102 bytes and are
    // refused, before a sequence number is used or anything is sent.
    if (from + bytesPerRow > image.bytesPerRow || std::size_t(r.y) + r.height > image.rows) {
        c->message = proto::msg::BadStatus;
        return -1;
    }
    const auto headerBytes = proto::imageHeader(proto::ImageHeader{.sequence = imageSequence()++,
                                                                   .bytesPerRow = std::uint16_t(bytesPerRow),
                                                                   .x = r.x,
                                                                   .y = r.y,
                                                                   .rows = r.height,
                                                                   .copies = copies});
    const bool udp = c->udpProtocol();
    // Over UDP the header is a message's first block, closed at once by LastPiece. The drain comes
    // before it, so that input still waiting from earlier is not read as the answer to this
    // region.
    if (udp) {
        if (!QKD3K_OpenSocket(c, 0)) return -1;
        QKD3K_SetRecvTimeout(c, c->t(0));
        c->udp.drain();
        if (QKD3K_UdpTransfer(c, Udp::kData, headerBytes, Udp::NewMessage | Udp::LastPiece) < 0) return -1;
    } else if (QKD3K_WritePort(c, headerBytes) < 0) {
        return -1;
    }
    std::uint8_t check = 0;
    std::size_t inBlock = 0;
    std::vector<std::uint8_t> rows;  // the port roads write the rows at once
    for (std::size_t row = 0; row < r.height; ++row) {
        const auto bytes = image.row(r.y + row).subspan(from, bytesPerRow);
        // The check byte covers the row bytes sent, not the header, and is built alike for UDP and
        // port. Row sums of 5A and 0F, for example, combine to 55.
        check ^= proto::checkSum(bytes);
        if (!udp) {
            rows.insert(rows.end(), bytes.begin(), bytes.end());
            continue;
        }
        // inBlock counts the bytes of the earlier rows in the open block, without the current one.
        // Rows of 100 bytes make it 0, 100, 200 and so on until a row closes the block, when it
        // starts again at 0.
        const bool end = proto::udp::endsBlockAfterRow(inBlock, bytesPerRow, row + 1 == r.height);
        if (QKD3K_UdpTransfer(c, Udp::kData, bytes, end ? Udp::LastPiece : 0u) < 0) return -1;
        inBlock = end ? 0 : inBlock + bytesPerRow;
    }
    LogFnV("IF", "QKD3000SendImageData... checksum=%02x", check);
    const std::uint8_t checkByte[1] = {check};
    if (udp) {
        if (QKD3K_UdpTransfer(c, Udp::kData, checkByte, Udp::LastPiece) < 0) return -1;
    } else {
        // The check byte must follow the last row directly, so it joins the same write: 100 rows
        // of 10 bytes go out as 1001 bytes.
        rows.push_back(check);
        if (QKD3K_WritePort(c, rows) < 0) return -1;
    }
    LogFnV("IF", "QKD3000SendImageData... checksum=%02x sent", check);
    if (QKD3K_ReadStatus(c, 1, c->t(1)) < 0 || c->message) return -1;
    return 0;
}

// One region, once more after a pause when it fails.
bool sendRegion(QkdContext* c, const proto::PreparedImage& image, const proto::Region& r, std::uint16_t copies)
{
    if (sendImageData(c, image, r, copies) == 0) return true;
    linkClock().sleep(kRegionRetryPause);
    // The second try starts again from the header. If the first got that far, the sequence number
    // has moved on, so a region first sent as 4 goes again as 5.
    return sendImageData(c, image, r, copies) == 0;
}

// Copies the bitmap's bits and prepares them for sending; the handle stays the caller's. A null
// handle, a bitmap that is not 1 bit in one plane, or a short read gives nothing, with BadStatus
// in the context.
std::optional<proto::PreparedImage> preparedLabel(QkdContext* c, gdi::HBITMAP label)
{
    gdi::BitmapDesc d;
    if (!label || !gdi::getBitmap(label, &d) || d.bitsPixel != 1 || d.planes != 1) {
        c->message = proto::msg::BadStatus;
        return std::nullopt;
    }
    const long total = long(d.widthBytes) * d.height;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(total));
    if (gdi::getBitmapBits(label, total, bits.data()) != total) {
        c->message = proto::msg::BadStatus;
        return std::nullopt;
    }
    return proto::prepareImage(bits.data(), std::size_t(d.widthBytes), std::size_t(d.width), std::size_t(d.height));
}

}  // namespace

void qkdResetImageSequence()
{
    imageSequence() = 0;
}

// Sends the condition passed in, which need not be c->cond. A failed write returns with the
// message the write left; after a good one the printer's kept status decides.
std::int16_t QKD3000_SendPrintCond(QkdContext* c, const proto::QkdPrintCond& cond)
{
    c = orDefault(c);
    clearErrors(c);
    LogFnV("IF", "\t\t\t\tQKD3000_SendPrintCond...FEED:%i, PEEL=%i", (cond.flags & proto::cond::Feed) ? 1 : 0,
           cond.peelMode);
    std::vector<std::uint8_t> reply(proto::kMaxRequest + 16);
    if (QKD3000_DoControlWrite(c, proto::cmd::PrintCond, proto::conditionBytes(cond), reply) < 0) return -1;
    // The verdict comes from the status kept during the write, not from the reply buffer, so it
    // has to be read before another exchange replaces it.
    c->message = proto::errorFromStatus(proto::type::Control, proto::cmd::PrintCond, qkdKeptStatus(c));
    return c->message ? -1 : 0;
}

// Reads the printer's condition into *cond, which stays untouched when the read fails. The size in
// it is then replaced by the loaded label's.
std::int16_t QKD3000_LoadPrintCond(QkdContext* c, proto::QkdPrintCond* cond)
{
    c = orDefault(c);
    clearErrors(c);
    std::uint8_t out[proto::kPrintCondSize] = {};
    const std::int16_t n = QKD3K_ControlRead(c, proto::cmd::PrintCond, {}, out);
    if (n < 0) return -1;
    *cond = proto::conditionFromBytes(std::span(out, std::size_t(n)));
    proto::QKD3K_SetCondLabelSize(*cond, header().sheetWidth, header().sheetHeight, c->dotsPerMm, 1);
    return 0;
}

// Closes the image after its last region. Printing is cleared first and set again only once the
// status is accepted, so each failure leaves it clear.
std::int16_t QKD3000SendBmpEip(QkdContext* c)
{
    c = orDefault(c);
    LogFnV("IF", "QKD3000SendBmpEip...");
    c->flags &= ~(qkd_flag::Stopped | qkd_flag::Printing);
    const auto end = proto::imageEnd();
    if (c->udpProtocol()) {
        if (QKD3K_UdpTransfer(c, Udp::kData, end, Udp::NewMessage | Udp::LastPiece) < 0) return -1;
    } else if (QKD3K_WritePort(c, end) < 0) {
        return -1;
    }
    if (QKD3K_ReadStatus(c, 1, c->t(1)) < 0) return -1;
    c->message = proto::errorFromStatus(proto::type::ImageEnd, 0, qkdKeptStatus(c));
    if (c->message) return -1;
    c->flags |= qkd_flag::Printing;
    return 0;
}

// Sends a label by its bands: count 0 means nothing changed and only starts a print, a negative
// count or null rects sends the whole image, and a positive count sends that many rectangles. The
// image end follows only when each region got through.
std::int16_t QKD3000SendLabel(QkdContext* c, gdi::HBITMAP label, int reprint, std::uint16_t copies, QkdBands bands)
{
    c = orDefault(c);
    clearErrors(c);
    // A reprint is one copy whatever was passed (the road passes 0), and the counters of the label
    // before are not reset here.
    if (reprint) {
        copies = 1;
    } else {
        c->requestedCopies = copies;
        c->printedCount = 0;
    }
    c->flags &= ~(qkd_flag::Stopped | qkd_flag::Printing);
    // A refused buffer is not fatal here. Its message does not linger, since both QKD3000Start and
    // QKD3000_SendPrintCond clear the errors before their own exchange.
    const int granted = QKD3K_JobBuffer(c, 0, &c->jobBuffer, proto::kBufferBeforePrint);
    if (granted < 0 && c->message != proto::msg::BufferRefused) return -1;
    if (granted == 0) {
        LogFnV("IF", "Old buffer is not available now.  Transfer whole image data.");
        // This also overrides a count of 0: an identical label cannot just be started again when
        // the old image is gone, so it goes out in full.
        bands.count = -1;
    }
    // The job buffer was already asked for above, so the start is told not to ask again.
    if (bands.count == 0) return QKD3000Start(c, copies, 0, 0);
    if (c->udpProtocol() && !QKD3K_OpenSocket(c, 0)) return -1;
    conditionOfJob(c);
    if (QKD3000_SendPrintCond(c, c->cond) < 0) return -1;
    const auto image = preparedLabel(c, label);
    if (!image) return -1;
    // From the first region on, the printer's image no longer matches the previous label. Clearing
    // the mark beforehand means that a failure part way makes the road send the next label whole.
    c->flags &= ~qkd_flag::HoldsImage;
    bool sent = true;
    if (bands.count < 0 || !bands.rects) {
        sent = sendRegion(
            c, *image,
            proto::Region{
                .x = 0, .y = 0, .width = std::uint16_t(image->bytesPerRow * 8), .height = std::uint16_t(image->rows)},
            copies);
    } else {
        for (int i = 0; i < bands.count && sent; ++i) {
            const ChangedRect& b = bands.rects[i];
            sent = sendRegion(c, *image,
                              proto::bandRegion(std::uint16_t(b.x), std::uint16_t(b.y), std::uint16_t(b.width),
                                                std::uint16_t(b.height), image->rows),
                              copies);
        }
    }
    if (!sent) return -1;
    // Set only after the last region. Should the image end below fail, the mark stays, but the
    // road then drops its previous label, which also forces a whole image.
    if (qkdUsePartBmp()) c->flags |= qkd_flag::HoldsImage;
    const std::int16_t r = QKD3000SendBmpEip(c);
    c->lastStartTime = linkClock().ticks();
    return r;
}

// Prints without sending image data. With openJob the job buffer is asked for first, and the user
// may be asked whether to go on without it.
std::int16_t QKD3000Start(QkdContext* c, std::uint16_t copies, int openJob, int showMessages)
{
    c = orDefault(c);
    LogFnV("IF", "QKD3000Start...");
    if (!(c->flags & qkd_flag::Open) && QKD3K_OnInit(c, c->printerType, c->printerIndex) != 0) {
        if (showMessages) showMessage(c, "(Feed)");
        return -1;
    }
    clearErrors(c);
    if (openJob) {
        const int r = QKD3K_JobBuffer(c, 0, &c->jobBuffer, proto::kBufferBeforePrint);
        if (r != 1) {
            if (c->message && c->message != proto::msg::BufferRefused) {
                if (showMessages) showMessage(c, nullptr);
                return -1;
            }
            // Gives a caller that reads the last error a reason when the user declines.
            if (!c->message) c->message = proto::msg::BufferLost;
            if (ConfirmMessageFnSW(outputState().hParentWnd, kAskBufferLost, "", 0) != kYes) return -1;
            // Yes prints the printer's image anyway: the start then answers
            // as the print does, so that a retry does not print twice.
            clearErrors(c);
        }
    }
    // With CopiesKept the command asks for one copy and the running counters stay; otherwise
    // counting starts anew.
    if (c->cond.flags & proto::cond::CopiesKept) {
        copies = 1;
    } else {
        c->printedCount = 0;
        c->requestedCopies = copies;
    }
    std::uint8_t data[2];
    proto::put16(data, copies);
    SetWaitCursorFnV(1);
    const std::int16_t r = QKD3K_ControlWrite(c, proto::cmd::Print, data);
    // Restored before the result is tested, so that a failed write does not leave the wait cursor
    // on.
    SetWaitCursorFnV(0);
    if (r < 0 || c->message) return -1;
    c->flags &= ~qkd_flag::Stopped;
    c->flags |= qkd_flag::Printing;
    c->lastStartTime = linkClock().ticks();
    return 0;
}

// Checks the label size, sends the condition, feeds and waits for the end. Each failure after the
// open closes the printer and returns -1.
std::int16_t QKD3000FeedLabelFnSW(QkdContext* c, int showMessages)
{
    c = orDefault(c);
    LogFnV("IF", "QKD3000FeedLabelFnSW...");
    if (!(c->flags & qkd_flag::Open) && QKD3K_OnInit(c, c->printerType, c->printerIndex) != 0) {
        if (showMessages) showMessage(c, "(Feed)");
        return -1;
    }
    clearErrors(c);
    c->flags &= ~qkd_flag::Printing;
    const std::uint16_t width = header().sheetWidth;
    // The label's width is in tenths of the context's unit, limits included: a minimum of 20 and a
    // maximum of 104 accept 200 to 1040. TooWide also stands for a label that is too narrow.
    if (width < c->minimumWidth * 10 || width > c->maximumWidth * 10) {
        c->message = qkd_msg::TooWide;
        if (showMessages) showMessage(c, nullptr);
    } else if (header().sheetHeight == 0) {
        c->message = qkd_msg::NoLength;
        if (showMessages) showMessage(c, nullptr);
    } else {
        conditionOfJob(c);
        // Each step runs only if the one before succeeded: no feed under a refused condition, and
        // no wait for a feed that was not taken.
        if (QKD3000_SendPrintCond(c, c->cond) == 0 && QKD3K_ControlWrite(c, proto::cmd::Feed) == 0 && !c->message)
            QKD3000WaitPrintFinishedFnUW(c);
        // The wait's own result is not used; an error from any of the steps shows up here.
        if (!QKD3000GetPrintErrorFnUW(c)) return 0;
    }
    // The road reads the error after this returns, so closing must not wipe it.
    qkdCloseKeepingError(c, QKD3000ClosePrinter);
    return -1;
}

// The flags change only when the printer accepts the stop; after a refusal Printing stays as it
// was.
std::int16_t QKD3000StopPrintFnSW(QkdContext* c)
{
    c = orDefault(c);
    clearErrors(c);
    std::vector<std::uint8_t> reply(proto::kMaxRequest + 16);
    if (QKD3000_DoControlWrite(c, proto::cmd::Stop, {}, reply) < 0) return -1;
    c->message = proto::errorFromStatus(proto::type::Control, proto::cmd::Stop, qkdKeptStatus(c));
    if (c->message) return -1;
    c->flags |= qkd_flag::Stopped;
    c->flags &= ~qkd_flag::Printing;
    return 0;
}

}  // namespace printengine
