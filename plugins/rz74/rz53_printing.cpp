// The RZ53RSE V2's print control: a print request with the copies and the
// port's parameters, the whole image as DTI blocks of five rows every
// time, the finish reports of the status connection, feeding and stopping.
#include "boxes.h"
#include "mono_image.h"
#include "rz53_port.h"
#include "texts.h"

#include "common/yvlib.h"
#include "printengine/protocols/rz74/image.h"

#include <algorithm>

namespace rz53 {
namespace {

namespace gdi = platform::gdi;
using namespace std::chrono_literals;

// Returned for a label wider than the build allows, for an image row longer than the head's row
// slot, and for a head width parameter that is not positive.
constexpr std::uint32_t kWiderThanPrinter = 40019;
constexpr int kHeadWidthField = 49, kForcedIssueField = 46;
// The printer refuses labels from controllers of 0.89 and below and from
// first-generation application programs (1.99 and below).
constexpr int kLeastController = 90, kLeastProgram = 200;
// Counted from lastReport, which a print, a feed and each answer on the status connection set
// anew. With polls of 500 ms, about twenty silent ones pass before 60404.
constexpr auto kReportSilence = 10000ms;

std::uint32_t pointee(const std::uint32_t* p)
{
    return p ? *p : 0;
}

// The speed limits come from the build, not from the job, so they are filled in after the job's
// own fields.
proto::JobFields jobFields(const YvPrJobInfo& job)
{
    proto::JobFields f = family::jobFieldsOf(job.fmtHeader, job.condition);
    f.lowestSpeed = rz74::thisBuild().lowestSpeed;
    f.highestSpeed = rz74::thisBuild().highestSpeed;
    return f;
}

// Printing from where the gap stands at the hand cutter needs the user's yes.
LinkResult confirmHandCutter(const Port& p, const PrintCondition& c)
{
    // The question comes up only when parameter 46 is "0", option bit 3 is set and the status just
    // read gives stop position 2; otherwise printing goes on unasked.
    if (p.settings.param(kForcedIssueField) != "0" || !family::optionBit(c, 3) || p.status.stopPosition != 2) return {};
    if (!rz74::questionBox(rz74::text(60406))) return {60416, plugins::kNoError};
    return {};
}

// The image as the printer takes it: rows of the head width's slot, five
// to a block, from the bottom row up; rows past the label's top go blank.
LinkResult sendImage(Port& p, family::LabelImage& im, const YvPrJobInfo& job, const proto::JobFields& fields)
{
    // Byte 28 of the format header selects the mirroring, 0 without a header. It must be done
    // before the image is cut into blocks.
    rz74::mirrorByFormat(im, job.fmtHeader ? job.fmtHeader[28] : 0);
    family::HeadModel head = proto::imageHead();
    head.headWidth = int(p.settings.paramValue(kHeadWidthField));
    // Checked before the first block, so an image that does not fit sends no image data at all.
    if (head.headWidth <= 0 || im.rowBytes > head.rowSlot()) return {kWiderThanPrinter, plugins::kNoError};
    const int widthDots = family::RzScale(fields.labelWidth, proto::kScale);
    const int rows = family::RzScale(fields.labelLength, proto::kScale);
    for (const std::string& block : family::wholeImageBlocks(head, im, widthDots, rows)) {
        const Reply r = send(p, proto::Code::DTI, block, Which::Command, true);
        // A negative length with an error set is a failure of the link and keeps its own error;
        // every other unusable reply becomes 60303.
        if (!r.ok()) return r.length < 0 && !r.result.ok() ? r.result : LinkResult{60303, plugins::kNoError};
        if (r.at(14) == '1') return {60303, plugins::kNoError};
    }
    return {};
}

}  // namespace

// Checks that need no printer come first, then status, print request and image. After success the
// command connection stays open: stopPrint can still use it, and printFinished closes it when the
// job ends or fails.
LinkResult printLabel(Port& p, std::uint32_t copies, void* bitmap, const YvPrJobInfo& job)
{
    OutputDebugStringEx("YvPrPOL(%i, %i)...\r\n", p.index + 1, int(copies));
    if (!bitmap) return {60314, plugins::kNoError};
    const proto::JobFields fields = jobFields(job);
    if (fields.labelWidth > rz74::thisBuild().largestWidth) return {kWiderThanPrinter, plugins::kNoError};
    std::optional<family::LabelImage> image = rz74::monoImage(static_cast<gdi::HBITMAP>(bitmap));
    if (!image) return {60314, plugins::kNoError};
    // For failures once the command connection is in use; the status connection is left as it is.
    const auto fail = [&](LinkResult r) {
        p.transport->close(Which::Command);
        return r;
    };
    if (LinkResult r = p.transport->open(Which::Status, false); !r.ok()) return r;
    // Reports left over from an earlier job are thrown away here, or printFinished could take one
    // for this job's end.
    p.transport->drain(Which::Status);
    if (LinkResult r = RzGetStatus(p); !r.ok()) return fail(r);
    // The version is a whole number in hundredths: 90 passes, 89 is refused.
    if (p.status.controller < kLeastController) return fail({60405, plugins::kNoError});
    if (p.status.program < kLeastProgram) return fail({60413, plugins::kNoError});
    // No closing is needed here, as the status request has already closed the command connection.
    if (LinkResult r = confirmHandCutter(p, fields.condition); !r.ok()) return r;

    const std::string body =
        proto::requestFields(proto::Body::Print, fields, copies, pointee(job.cutFlag) != 0, p.settings);
    const Reply prr = send(p, proto::Code::PRS, body, Which::Command, true);
    if (!prr.ok()) return fail(prr.result);
    // Three digits at offset 13 hold the printer's error: 0 goes on to the image, a negative
    // number becomes 60302, and any other is returned as it is.
    if (const long v = prr.number(13, 3); v != 0) {
        const LinkResult printerError{std::uint32_t(v < 0 ? 60302 : v), plugins::kNoError};
        // The error was copied before this call because stopPrint writes its own result into the
        // port's state.
        stopPrint(p);
        return fail(printerError);
    }
    if (LinkResult r = sendImage(p, *image, job, fields); !r.ok()) return fail(r);
    // Gives printFinished a count to hand back before the first report has come.
    p.remaining = copies;
    p.lastReport = Clock::now();
    p.jobKind = JobKind::Print;
    OutputDebugStringEx("YvPrPOL ends(0).\r\n");
    return {};
}

// The answer is awaited for half a second only, then the usual ten seconds are set again. The
// result replaces the port's error even on success, so a caller who needs the earlier error must
// keep a copy.
bool stopPrint(Port& p)
{
    OutputDebugStringEx("YvPrSP(%i)...\r\n", p.index + 1);
    p.transport->setTimeout(Which::Command, 500ms);
    Reply r = sendChecked(p, proto::Code::PSP, "", 13, 60304, Which::Command, true);
    p.transport->setTimeout(Which::Command, 10000ms);
    plugins::portState(p.index).error = r.result.error;
    plugins::portState(p.index).detail = r.result.detail;
    OutputDebugStringEx("YvPrSP ends(%i).\r\n", r.ok() ? 1 : 0);
    return r.ok();
}

LinkResult feedLabel(Port& p, const YvPrJobInfo& job)
{
    LogFnV("IF", "%s", "DLL FEED");
    // Opened before the request so that the connection is there when the finish report comes.
    if (LinkResult r = p.transport->open(Which::Status, false); !r.ok()) return r;
    const std::string body = proto::requestFields(proto::Body::Feed, jobFields(job), 1, false, p.settings);
    Reply r = send(p, proto::Code::FES, body);
    if (r.ok() && r.at(16) == '1') r.result = {60301, std::uint32_t(std::max(0L, r.number(17, 3)))};
    p.jobKind = JobKind::Feed;
    p.lastReport = Clock::now();
    return r.ok() ? LinkResult{} : r.result;
}

// Returns 0 with labels remaining, 1 when finished, 2 without news, -2 for a silent poll in peel
// mode, -3 for code 999, -4 for code 998 and -1 for other failures.
int printFinished(Port& p, std::uint32_t mode, std::int32_t& remaining, LinkResult& result)
{
    OutputDebugStringEx("YvPrIPF(%i, %i, %i, %i)...\r\n", p.index + 1, int(remaining), int(mode), 0);
    const bool peel = plugins::portState(p.index).peel;
    if (mode == 0) {
        if (LinkResult r = p.transport->open(Which::Status, false); !r.ok()) {
            result = r;
            return -1;
        }
        // A poll without news comes back within half a second; the host
        // polls again.
        p.transport->setTimeout(Which::Status, 500ms);
    }
    std::string data;
    LinkResult r;
    const int n = p.transport->exchange(rz74::kNoSend, Which::Status, {}, data, 512, r);
    if (n <= 0) {
        const bool timedOut = r.detail == rz74::kTimedOut;
        int outcome = -1;
        if (peel && timedOut) {
            // In peel mode a timeout has no time limit of its own: the last known count goes back
            // with 60315.
            result = {60315, plugins::kNoError};
            remaining = std::int32_t(p.remaining);
            outcome = -2;
        } else if (!peel && timedOut && Clock::now() - p.lastReport < kReportSilence) {
            result = {};
            outcome = 2;
        } else {
            result = r.ok() ? LinkResult{60404, rz74::kTimedOut} : r;
        }
        if (mode == 0 && peel) p.transport->setTimeout(Which::Status, 10000ms);
        return outcome;
    }
    p.lastReport = Clock::now();
    if (mode == 0) p.transport->setTimeout(Which::Status, 10000ms);
    const auto report = proto::lastReport(data);
    if (!report) {
        result = {60404, plugins::kNoError};
        return -1;
    }
    p.remaining = report->remaining;
    remaining = std::int32_t(report->remaining);
    result = {report->code == 0 ? plugins::kNoError : std::uint32_t(report->code), plugins::kNoError};
    if (report->code == 0 && report->remaining > 0) return 0;
    if (report->code == 0) {
        // The flag spares only the status connection; the command connection is closed in both
        // cases.
        if (!p.keepStatusOpen) p.transport->close(Which::Status);
        p.transport->close(Which::Command);
        return 1;
    }
    int outcome = -1;
    if (report->code == 999) {
        plugins::portState(p.index).error = 999;
        plugins::showPortError(p.index);
        // The error box has just been shown, so the result goes back empty and -3 alone marks the
        // failure.
        result = {};
        outcome = -3;
    } else if (report->code == 998) {
        outcome = -4;
    }
    p.transport->close(Which::Command);
    return outcome;
}

}  // namespace rz53
