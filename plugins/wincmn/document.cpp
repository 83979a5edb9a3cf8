/*
 * Turns a label format and a job request into one PDF file and hands that to the queue. make opens
 * the queue, settles the paper, fills the job's options and creates the page context, in that
 * order, since later steps use what earlier ones found. The host then draws on the context; send
 * decides how kept repeats become copies, completes the file and prints it. The destructor
 * releases the context and removes the file, whatever the outcome.
 */
#include "document.h"

#include "common/yvlib.h"

#include "platform/gdi/pdf.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace wincmn {
namespace spool = platform::spool;
namespace gdi = platform::gdi;

std::unique_ptr<spool::Printer> openQueue(const std::string& name)
{
    std::string why;
    auto printer = spool::Printer::open(name, &why);
    if (!printer) LogFnV("PR", "Windows printer not reached: %s", why.c_str());
    return printer;
}

std::unique_ptr<Document> Document::make(const FormatFields& format, const DocumentRequest& request,
                                         std::uint32_t* failure)
{
    std::unique_ptr<Document> d(new Document);
    d->printer_ = openQueue(format.printerName);
    if (!d->printer_) {
        *failure = kMsgNoContext;
        return nullptr;
    }
    const spool::Capabilities& caps = d->printer_->capabilities();
    const auto page = pageSetup(format, request.setLabelSize, caps.mediaWidth, caps.mediaLength);
    if (!page) {
        LogFnV("PR", "no paper for the label: %u x %u (0.1 mm), paper choice %u", format.width, format.length,
               format.paperChoice);
        *failure = kMsgNoContext;
        return nullptr;
    }
    spool::JobOptions& o = d->options_;
    // The user's own settings of the queue go with every job; the label's
    // paper, orientation and copies come after them and win.
    o.more = spool::userOptions(d->printer_->name());
    o.title = request.title;
    o.copies = std::max<int>(request.copies, 1);
    o.mediaName = page->mediaName;
    o.mediaWidth = page->mediaWidth;
    o.mediaLength = page->mediaLength;
    o.orientation = page->orientation;
    char path[260] = "";
    if (!GetTempFileNameFnPUB(path)) {
        LogFnV("PR", "no temporary file for the document");
        *failure = kMsgStartDocFailed;
        return nullptr;
    }
    // Set before the context is made, so the destructor removes the temporary file even when
    // createPdfDC gives nothing.
    d->file_ = path;
    // Dots per mm from dots per 10 mm: 236 gives 23.6, so a margin of 500 hundredths of a mm (5
    // mm) becomes 118 dots.
    const double dpm = request.density / 10.0;
    const auto dots = [dpm](std::int32_t hundredths) {
        return static_cast<std::int32_t>(std::lround(hundredths / 100.0 * dpm));
    };
    d->dc_ = gdi::createPdfDC(
        d->file_, {page->widthMm, page->heightMm, dpm, dots(caps.margins.left), dots(caps.margins.top), request.title});
    if (!d->dc_) {
        LogFnV("PR", "the paper %.1f x %.1f mm leaves nothing to print on", page->widthMm, page->heightMm);
        *failure = kMsgStartDocFailed;
        return nullptr;
    }
    return d;
}

Document::~Document()
{
    if (dc_) gdi::deleteDC(dc_);
    if (!file_.empty()) ::unlink(file_.c_str());
}

bool Document::settleRepeats()
{
    // Counted down only after a page is written, so after a failure repeats_ still holds the pages
    // that are missing.
    for (; repeats_ > 0; --repeats_)
        if (!gdi::repeatPage(dc_)) return false;
    return true;
}

bool Document::send(spool::StopAsked stop, std::string* why)
{
    const int pages = gdi::pdfPageCount(dc_);
    if (pages == 0) return true;
    // With 2 copies and 3 kept repeats, 2 x 4 = 8 are wanted. A printer that can make 8 gets that
    // count, and the repeats are cleared so they do not become pages as well; otherwise 3 pages
    // are added and the count stays 2.
    const long copies = long{options_.copies} * (repeats_ + 1);
    if (pages == 1 && copies <= printer_->capabilities().mostCopies) {
        options_.copies = static_cast<std::int32_t>(copies);
        repeats_ = 0;
    }
    if (!settleRepeats()) {
        *why = "the copies of the document's last page could not be written";
        return false;
    }
    if (!gdi::endDoc(dc_)) {
        *why = "the document " + file_ + " could not be completed";
        return false;
    }
    return printer_->print(file_, options_, stop, why) > 0;
}

}  // namespace wincmn
