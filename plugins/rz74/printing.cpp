// The entries that print: the label as a print request followed by its
// image (whole, or the bands changed since the label before), feeding,
// stopping, and the progress reports of the status connection.
#include "printing.h"

#include "mono_image.h"
#include "requests.h"

#include "common/yvlib.h"
#include "imaging/dib.h"
#include "platform/gdi/gdi.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace rz74 {
namespace {

namespace gdi = platform::gdi;
using namespace std::chrono_literals;

// Returned by printLabel in two cases: the format is wider than the build allows, or the bitmap's
// rows are longer than the head's row slot.
constexpr std::uint32_t kWiderThanPrinter = 40019;

// Lets a unique_ptr own a GDI bitmap, so that each return of printLabel frees it unless release()
// has handed it to the port.
struct BitmapDeleter {
    void operator()(gdi::HBITMAP b) const
    {
        if (b) gdi::deleteObject(b);
    }
};
using OwnedBitmap = std::unique_ptr<std::remove_pointer_t<gdi::HBITMAP>, BitmapDeleter>;

// Clears the pointer after freeing, so a second call does nothing. Without a kept label
// changedBands gives -1 and the next label goes whole.
void dropKept(Port& p)
{
    if (p.keptBitmap) gdi::deleteObject(static_cast<gdi::HBITMAP>(p.keptBitmap));
    p.keptBitmap = nullptr;
}

// A missing flag counts as 0, so printLabel treats it like a flag that is present and cleared.
std::uint32_t pointee(const std::uint32_t* p)
{
    return p ? *p : 0;
}

std::string_view headerOf()
{
    return thisBuild().head.header;
}

// An image frame answered, with its failure flag.
LinkResult sendBlock(Port& p, proto::Code code, const std::string& fields, std::size_t flagAt)
{
    std::string reply;
    LinkResult r;
    const std::string frame = proto::request(headerOf(), code, fields);
    // A negative exchange has to end as a failure even when the transport left no error, hence the
    // 60303 with detail 300; an error it did set goes through unchanged.
    if (p.transport->exchange(0, Which::Command, frame, reply, 100, r) < 0) return r.ok() ? LinkResult{60303, 300} : r;
    if (flagAt < reply.size() && reply[flagAt] == '1') return {60303, plugins::kNoError};
    return {};
}

// Sends the blocks in the order wholeImageBlocks gives them; the first failure ends the transfer,
// so no later block follows a refused one.
LinkResult sendWhole(Port& p, const proto::LabelImage& im, int widthDots, int rows)
{
    for (const std::string& block : proto::wholeImageBlocks(thisBuild().head, im, widthDots, rows))
        if (LinkResult r = sendBlock(p, proto::Code::DTI, block, 14); !r.ok()) return r;
    return {};
}

// Each band is a DSS frame with its number and the count, followed by its DBI blocks. Two bands go
// as DSS 1 of 2, its blocks, DSS 2 of 2, its blocks.
LinkResult sendBands(Port& p, const proto::LabelImage& im, std::span<const proto::Band> bands, int rows)
{
    const int count = static_cast<int>(bands.size());
    for (int k = 0; k < count; ++k) {
        const proto::Band& b = bands[static_cast<std::size_t>(k)];
        // The frame numbers bands from 1 while k runs from 0. The failure flag is at offset 16 in
        // a DSS reply and at 14 in a DBI reply.
        if (LinkResult r =
                sendBlock(p, proto::Code::DSS, proto::bandStart(thisBuild().head, count, k + 1, b, rows), 16);
            !r.ok())
            return r;
        for (const std::string& block : proto::bandBlocks(im, b))
            if (LinkResult r = sendBlock(p, proto::Code::DBI, block, 14); !r.ok()) return r;
    }
    return {};
}

// A label equal to the kept one still takes two frames: a DSS naming one band of one, and a single
// DBI block.
LinkResult sendUnchanged(Port& p, const proto::LabelImage& im, int rows)
{
    if (LinkResult r =
            sendBlock(p, proto::Code::DSS, proto::bandStart(thisBuild().head, 1, 1, proto::unchangedBand(), rows), 16);
        !r.ok())
        return r;
    return sendBlock(p, proto::Code::DBI, proto::unchangedBlock(im), 14);
}

// The bands in which the label differs from the one kept: -1 for the
// whole label.
int changedBands(Port& p, gdi::HBITMAP next, std::vector<proto::Band>& bands)
{
    // With nothing to compare, or band transfer switched off in the settings, the caller has to
    // send the whole label.
    if (!p.keptBitmap || !p.bandTransfer) return -1;
    ChangedRect* rects = nullptr;
    const int n = CompareBitmapFnSW(static_cast<gdi::HBITMAP>(p.keptBitmap), next, &rects);
    for (int i = 0; rects && i < n; ++i)
        bands.push_back({.x = rects[i].x, .y = rects[i].y, .width = rects[i].width, .height = rects[i].height});
    if (n > 0 && rects) std::free(rects);
    // A positive count without rectangles cannot be sent as bands, so it falls back to the whole
    // label. A count of 0 goes back as it is and means unchanged.
    if (n > 0 && bands.empty()) return -1;
    return n;
}

// Step 6: the gap stands at the hand cutter; printing from there needs
// the user's yes.
LinkResult confirmHandCutter(Port& p, const PrintCondition& c)
{
    const Build& b = thisBuild();
    // The user is asked only if parameter 76 is "0", option bits 3 and 10 are both set and the
    // stop position is 2. The position comes from p.status, so RzGetStatus must have run just
    // before.
    if (p.settings.param(b.head, 76) != "0" || !proto::optionBit(c, 3) || !proto::optionBit(c, 10) ||
        p.status.stopPosition != 2)
        return {};
    if (!questionBox(text(60406))) return {60416, plugins::kNoError};
    return {};
}

}  // namespace

// Works in a fixed order: size checks, status, print request, image. A request the printer refuses
// ends the job before any image frame goes out. Only a complete transfer records the copies, the
// time and JobKind::Print, which the later polling relies on.
LinkResult printLabel(Port& p, std::uint32_t copies, void* bitmap, const YvPrJobInfo& job)
{
    const Build& b = thisBuild();
    const HeadModel& m = b.head;
    OutputDebugStringEx("YvPrPOL(%i, %i)...\r\n", p.index + 1, int(copies));
    if (!bitmap) return {60314, plugins::kNoError};
    const proto::JobFields fields = [&] {
        proto::JobFields f = proto::jobFieldsOf(job.fmtHeader, job.condition);
        f.lowestSpeed = b.lowestSpeed;
        f.highestSpeed = b.highestSpeed;
        return f;
    }();
    // largestWidth is in tenths of a millimetre, as the settings dialog divides it by 10 to show
    // millimetres, so the format's width has to be in tenths too.
    if (fields.labelWidth > b.largestWidth) return {kWiderThanPrinter, plugins::kNoError};
    std::optional<proto::LabelImage> image = monoImage(static_cast<gdi::HBITMAP>(bitmap));
    if (!image) return {60314, plugins::kNoError};
    // A bitmap wider than the head's row slot would overrun it.
    if (image->rowBytes > m.rowSlot()) return {kWiderThanPrinter, plugins::kNoError};
    const auto fail = [&](LinkResult r) {
        p.transport->close(Which::Command);
        return r;
    };
    if (LinkResult r = p.transport->open(Which::Status, false); !r.ok()) return r;
    // Bytes left unread from an earlier job could otherwise be taken by printFinished for reports
    // on this one.
    if (!b.usb()) p.transport->drain(Which::Status);
    if (LinkResult r = RzGetStatus(p); !r.ok()) return fail(r);
    // The controller version is in hundredths: 90 stands for 0.90, and anything lower is refused
    // with 60405.
    if (p.status.controller < 90) return fail({60405, plugins::kNoError});
    if (LinkResult r = confirmHandCutter(p, fields.condition); !r.ok()) return r;

    std::string block = proto::RzBuildPrintParams(m, fields, p.settings);
    // Overrides what RzBuildPrintParams wrote at this place: it becomes '0' when option bit 3 is
    // set while parameter 76 is "0", or when the cut flag is missing or 0.
    if ((proto::optionBit(fields.condition, 3) && p.settings.param(m, 76) == "0") || pointee(job.cutFlag) == 0)
        block[static_cast<std::size_t>(m.at(24))] = '0';
    // One non-zero flag of the two is enough to keep the character that was built; with both
    // missing or 0 it becomes '0'.
    if (pointee(job.endOfJobFlag) == 0 && pointee(job.lastLabelFlag) == 0)
        block[static_cast<std::size_t>(m.at(46))] = '0';
    proto::setCopies(m, block, copies);
    const Reply prr = send(p, proto::Code::PRS, block, Which::Command, 100, true);
    if (!prr.ok()) return fail(prr.result);
    // Three digits at offset 13 give the printer's own error, 0 meaning accepted. A negative value
    // cannot be such an error and is reported as 60302.
    const long v = prr.number(13, 3);
    if (v != 0) {
        const LinkResult printerError{static_cast<std::uint32_t>(v < 0 ? 60302 : v), plugins::kNoError};
        stopPrint(p);
        return printerError;
    }

    // The image as sent: mirrored as the format asks and, on the fine head,
    // with its protection dots; compared with the label kept in the same
    // form, so that the bands name the places of what the printer holds.
    mirrorByFormat(*image, job.fmtHeader ? job.fmtHeader[28] : 0);
    // The descriptor points at the image's own pixels, so this step has to come before the bitmap
    // is made from them.
    if (m.headWidth > 1536) {
        YvBitmapDesc desc{.type = 0,
                          .width = image->width,
                          .height = image->height,
                          .widthBytes = static_cast<std::int32_t>(image->rowBytes),
                          .planes = 1,
                          .bitsPixel = 1,
                          .bits = image->bits.data()};
        PrintHeadProtectFnV(image->bits.data(), desc);
    }
    OwnedBitmap sent(gdi::createBitmap(image->width, image->height, 1, 1, image->bits.data()));
    if (!sent) return fail({60313, plugins::kNoError});
    std::vector<proto::Band> bands;
    const bool keep = job.errorBoxFlag != 0;
    // The comparison has to come before the kept label is replaced below, or the label would be
    // compared with itself.
    const int count = keep && plugins::portState(p.index).keptBitmap ? changedBands(p, sent.get(), bands) : -1;
    if (keep) {
        dropKept(p);
        // The port owns the bitmap from here and dropKept frees it; the sending below uses the
        // pixels in image.
        p.keptBitmap = sent.release();
    }
    const int widthDots = proto::RzScale(fields.labelWidth, m.scale);
    const int rows = proto::RzScale(fields.labelLength, m.scale);
    LinkResult r;
    // Counts from 1 to 9 go as bands. A count of 10 or more goes as the whole label, and so does
    // -1, which stands for no comparison.
    if (count < 0 || count > 9)
        r = sendWhole(p, *image, widthDots, rows);
    else if (count == 0)
        r = sendUnchanged(p, *image, rows);
    else
        r = sendBands(p, *image, bands, rows);
    if (!r.ok()) {
        // After a broken transfer the kept label no longer tells what the printer holds, so the
        // next one must not be sent as differences from it.
        dropKept(p);
        return r;
    }
    p.remaining = copies;
    p.lastReport = Clock::now();
    p.jobKind = JobKind::Print;
    OutputDebugStringEx("YvPrPOL ends(0).\r\n");
    return {};
}

bool stopPrint(Port& p)
{
    OutputDebugStringEx("YvPrSP(%i)...\r\n", p.index + 1);
    // Outside the USB builds the label after a stop goes whole.
    if (!thisBuild().usb()) dropKept(p);
    p.transport->setTimeout(Which::Command, thisBuild().usb() ? 5000ms : 200ms);
    Reply r = send(p, proto::Code::PSP, "", Which::Command, 100, true);
    bool ok = r.ok();
    if (ok && r.at(13) == '1') {
        // Setting the result makes r.ok() false below, so that 60304 reaches the port's error.
        r.result = {60304, plugins::kNoError};
        ok = false;
    }
    p.transport->setTimeout(Which::Command, 10000ms);
    plugins::portState(p.index).error = r.ok() ? plugins::kNoError : r.result.error;
    plugins::portState(p.index).detail = r.result.detail;
    OutputDebugStringEx("YvPrSP ends(%i).\r\n", ok ? 1 : 0);
    return ok;
}

// Uses the same parameter block as a print, with one copy and the code FES. JobKind::Feed later
// makes waitJobEnd poll with mode 1 instead of 0.
LinkResult feedLabel(Port& p, const YvPrJobInfo& job)
{
    LogFnV("IF", "%s", "DLL FEED");
    if (LinkResult r = p.transport->open(Which::Status, false); !r.ok()) return r;
    proto::JobFields fields = proto::jobFieldsOf(job.fmtHeader, job.condition);
    fields.lowestSpeed = thisBuild().lowestSpeed;
    fields.highestSpeed = thisBuild().highestSpeed;
    std::string block = proto::RzBuildPrintParams(thisBuild().head, fields, p.settings);
    proto::setCopies(thisBuild().head, block, 1);
    Reply r = send(p, proto::Code::FES, block, Which::Command, 100, false);
    // Without the lower limit a negative number would turn into a huge unsigned detail: -1 would
    // become 4294967295.
    if (r.ok() && r.at(16) == '1') r.result = {60301, static_cast<std::uint32_t>(std::max(0L, r.number(17, 3)))};
    p.jobKind = JobKind::Feed;
    p.lastReport = Clock::now();
    return r.ok() ? LinkResult{} : r.result;
}

// Sends nothing: it takes what has arrived on the status connection and turns it into an outcome.
// When nothing arrives, the peel setting and the time since lastReport decide between waiting on
// and an error.
int printFinished(Port& p, std::uint32_t mode, std::int32_t& remaining, LinkResult& result)
{
    const bool usb = thisBuild().usb();
    OutputDebugStringEx("YvPrIPF(%i, %i, %i, %i)...\r\n", p.index + 1, int(remaining), int(mode), 0);
    const bool peel = plugins::portState(p.index).peel;
    const auto wait = usb ? (mode == 0 ? 500ms : 5000ms) : 200ms;
    if (mode == 0 || usb) {
        if (LinkResult r = p.transport->open(Which::Status, false); !r.ok()) {
            result = r;
            return -1;
        }
        p.transport->setTimeout(Which::Status, wait);
    }
    std::string data;
    LinkResult r;
    const int n = p.transport->exchange(kNoSend, Which::Status, {}, data, 512, r);
    int outcome = -1;
    if (n > 0) {
        p.lastReport = Clock::now();
        p.transport->setTimeout(Which::Status, usb ? 5000ms : 10000ms);
        const auto report = proto::lastReport(data, static_cast<int>(mode));
        if (!report) {
            result = {60404, plugins::kNoError};
            return -1;
        }
        p.remaining = report->remaining;
        remaining = static_cast<std::int32_t>(report->remaining);
        result = {report->code == 0 ? plugins::kNoError : static_cast<std::uint32_t>(report->code), plugins::kNoError};
        if (report->code == 999) {
            plugins::portState(p.index).error = 999;
            plugins::showPortError(p.index);
            // The pause has just been shown to the user, so the result is cleared; -3 still tells
            // the caller.
            result = {};
            outcome = -3;
        } else if (report->code == 998) {
            outcome = -4;
        } else if (report->code != 0) {
            outcome = -1;
        } else if (report->remaining > 0) {
            return 0;
        } else {
            // The test-print dialog goes on polling after a finished report and needs this
            // connection.
            if (!p.keepStatusOpen) p.transport->close(Which::Status);
            p.transport->close(Which::Command);
            return 1;
        }
        if (!usb) p.transport->close(Which::Command);
        return outcome;
    }
    const bool timedOut = r.detail == kTimedOut;
    // Silence counts from the last report. On the network 15 seconds of it give 2, keep waiting,
    // while 21 seconds give -1 with an error.
    const auto window = usb ? 9999ms : 20000ms;
    // When peeling, silence is taken to mean a label not yet removed, so no time limit applies and
    // the count of the last report is repeated.
    if (peel && timedOut) {
        result = {60315, plugins::kNoError};
        remaining = static_cast<std::int32_t>(p.remaining);
        outcome = -2;
    } else if (!peel && timedOut && Clock::now() - p.lastReport <= window) {
        result = {};
        outcome = 2;
    } else {
        result = r.ok() ? LinkResult{60404, kTimedOut} : r;
    }
    if (mode == 0 && peel) p.transport->setTimeout(Which::Status, 10000ms);
    return outcome;
}

void closePort(Port& p)
{
    dropKept(p);
    p.transport->closeAll();
}

}  // namespace rz74
